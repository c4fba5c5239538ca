// The hand-route services on their own, without a main window: a live
// diagram that records the manual routes it is asked for, a program that
// records the starts by hand controller, and the engine's installed
// services.
#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "../app/nepbaanoverzicht.h"
#include "u_bnvar.h"
#include "u_handroutes.h"
#include "u_lok.h"
#include "u_lok_handrijden.h"
#include "u_varfil.h"
#include "u_varrdn_blok.h"

namespace {

// Hand point 2 is the diagram's only point with a route marker.
class HandrouteBaan : public NepBaanoverzicht {
 public:
  explicit HandrouteBaan(QWidget* ouder) : NepBaanoverzicht(ouder) {}
  u_f_baov::THandPuntExtra* AlsHandPuntExtra(u_bnvar::THandPunt* Punt) override {
    gevraagd.push_back(Punt);
    return nullptr;
  }
  void KiesHandmatigeRoute(u_f_baov::THandPuntExtra*, u_f_baov::THandPuntExtra*, bool Automatisch) override {
    routes.push_back(Automatisch);
  }
  std::vector<u_bnvar::THandPunt*> gevraagd;
  std::vector<bool> routes;
};

class HandrouteProgramma : public u_handroutes::THandroutesOmgeving {
 public:
  u_baanoverzicht::TBaanoverzicht* baan = nullptr;
  u_bnvar::THandPunt* punt = nullptr;
  std::vector<std::string> gedaan;

  u_baanoverzicht::TBaanoverzicht* Baanoverzicht() override { return baan; }
  u_bnvar::THandPunt* GeefHandpunt(const std::string& Nummer) override {
    gedaan.push_back("punt " + Nummer);
    return Nummer == "2" ? punt : nullptr;
  }
  void Piep() override { gedaan.push_back("piep"); }
  void StartLokHandregelaar(u_varfil::TFileHand* Hand, u_lok::TLokRij* Lok, u_varrdn::TBlok* Start,
                            u_varrdn::TBlok* Doel, bool VerwijderHandregelaar) override {
    gedaan.push_back("start " + std::to_string(Hand->id) + " " + Lok->Naam + " " + std::to_string(Start->Nummer) +
                     "->" + std::to_string(Doel->Nummer) + (VerwijderHandregelaar ? " los" : ""));
  }
  void ToonKnipperendBlok() override { gedaan.push_back("knipper"); }
  void StuurNaarServer(int Code, const std::string& Data) override {
    gedaan.push_back(std::to_string(Code) + " " + Data);
  }
};

TEST(HandroutesDeel, TheServicesAreTheEnginesOnlyWhileTheyAreInstalled) {
  HandrouteProgramma programma;
  u_lok::THandrouteDiensten& standaard = u_lok::HandrouteDiensten();
  {
    u_handroutes::THandroutes eerste(programma);
    EXPECT_EQ(&u_lok::HandrouteDiensten(), &standaard) << "made, not yet installed";
    eerste.Koppel();
    EXPECT_EQ(&u_lok::HandrouteDiensten(), &eerste);
    {
      u_handroutes::THandroutes tweede(programma);
      tweede.Koppel();
      eerste.Ontkoppel();  // no longer the installed ones: nothing changes
      EXPECT_EQ(&u_lok::HandrouteDiensten(), &tweede);
    }
    // The second went while installed: the engine is back on its defaults.
    EXPECT_EQ(&u_lok::HandrouteDiensten(), &standaard);
    eerste.Koppel();
  }
  EXPECT_EQ(&u_lok::HandrouteDiensten(), &standaard);
}

TEST(HandroutesDeel, HandPointsAndManualRoutesNeedTheLiveDiagram) {
  QWidget ouder;
  HandrouteBaan baan(&ouder);
  u_bnvar::THandPunt punt;
  HandrouteProgramma programma;
  programma.punt = &punt;
  u_handroutes::THandroutes diensten(programma);

  // Without a diagram the model's points are not even looked up.
  EXPECT_EQ(diensten.GeefHandpunt("2"), nullptr);
  diensten.KiesHandmatigeRoute(nullptr, nullptr);
  EXPECT_TRUE(programma.gedaan.empty());

  programma.baan = &baan;
  diensten.GeefHandpunt("2");
  diensten.GeefHandpunt("7");
  diensten.KiesHandmatigeRoute(nullptr, nullptr);
  EXPECT_EQ(programma.gedaan, (std::vector<std::string>{"punt 2", "punt 7"}));
  EXPECT_EQ(baan.gevraagd, (std::vector<u_bnvar::THandPunt*>{&punt, nullptr}));
  EXPECT_EQ(baan.routes, std::vector<bool>{true}) << "the route is set without asking";
}

TEST(HandroutesDeel, TheEndOfARouteStartsALocoOnAControllerThroughItsController) {
  HandrouteProgramma programma;
  u_handroutes::THandroutes diensten(programma);
  u_varfil::TFileHand hand;
  hand.id = 5;
  u_varrdn::TBlok start, doel;
  start.Nummer = 101;
  doel.Nummer = 103;
  u_lok::TLokRij* lok = u_lok::MaakLokRij();
  lok->Naam = "Arend";
  lok->Handregelaar = &hand;
  diensten.StartLok(*lok, &start, &doel, true);
  // Without a controller and without a start block nothing starts.
  lok->Handregelaar = nullptr;
  diensten.StartLok(*lok, nullptr, &doel, false);
  EXPECT_EQ(programma.gedaan, std::vector<std::string>{"start 5 Arend 101->103 los"});
  EXPECT_EQ(lok->HuidigBlok, nullptr);
  u_lok::VernietigLokRij(lok);
}

}  // namespace
