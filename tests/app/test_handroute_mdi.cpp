// A hand-driven locomotive walking a hand route on the real live diagram
// through the main window's hand-route services: each step sets the manual
// route to the next point, a step toward a point whose route still waits
// only sounds, the last point starts the locomotive from the route's start
// block to its end block; showing a locomotive lets its block blink; a
// hand controller's start releases the manual route the locomotive holds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../layoutwin/baovhulp.h"
#include "mdihulp.h"
#include "u_f_mdi_delen.h"
#include "u_f_mdi_geluiden.h"
#include "tabelhulp.h"
#include "u_lok_handrijden.h"
#include "u_lok_positie.h"
#include "u_lok_rij.h"
#include "u_varfil_overig.h"

namespace {

using u_f_baov::THandPuntExtra;
using u_f_baov::Tf_baov;

// The main window with its beep and sounds recorded.
class HandrouteMdi : public u_f_mdi::Tf_mdi {
 public:
  int Piepjes = 0;
  std::vector<std::string> Geluiden;   // "file|flags|text"
  class PiepVenster : public THandroutesVenster {
   public:
    explicit PiepVenster(HandrouteMdi& Mdi) : THandroutesVenster(Mdi), piepjes_(Mdi.Piepjes) {}
    void Piep() override { ++piepjes_; }

   private:
    int& piepjes_;
  };
  class GeluidVenster : public TGeluidOmgeving {
   public:
    explicit GeluidVenster(HandrouteMdi& Mdi) : TGeluidOmgeving(Mdi), geluiden_(Mdi.Geluiden) {}
    void SpeelGeluid(const std::string& Bestand, uint8_t Vlaggen, const std::string& Tekst) override {
      geluiden_.push_back(Bestand + "|" + std::to_string(Vlaggen) + "|" + Tekst);
    }

   private:
    std::vector<std::string>& geluiden_;
  };
  HandrouteMdi() {
    ZetHandroutesVenster(std::make_unique<PiepVenster>(*this));
    ZetGeluidOmgeving(std::make_unique<GeluidVenster>(*this));
  }
  ~HandrouteMdi() override { ZetGeluidOmgeving(nullptr); }
};

// Hand points 1, 2, 3 in blocks 101, 102, 103 (numbers 1, 2, 3). Manual
// route 1-2 sets turnout 10 diverging and reserves block 102; route 2-3 sets
// turnout 11 diverging and reserves block 103. The hand route "Rangeren"
// walks 1, 2, 3 and then sends the locomotive from block 101 to block 103.
class HandrouteMdiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varia::BasisDir = map_.Pad() + "databases";
    u_varia::DatabaseNaam = "proef";
    u_varia::BztPntZicht = 0;
    u_varia::HwstrGesel.clear();
    u_varia::HwstrBezet.clear();
    u_varia::HwstrVrij.clear();
    QDir().mkpath(QString::fromStdString(u_varia::BasisDir + "/proef/"));
    mdi = std::make_unique<HandrouteMdi>();
    punten.clear();
    b1 = Blok(101, 1);
    b2 = Blok(102, 2);
    b3 = Blok(103, 3);
    u_varfilbaan::OpenBaan(1, "", u_varia::BasisDir + "/proef/");
    u_varfilbaan::SchrijfHblk(baovhulp::Handpunt(1, 10, 10));
    u_varfilbaan::SchrijfHblk(baovhulp::Handpunt(2, 50, 10));
    u_varfilbaan::SchrijfHblk(baovhulp::Handpunt(3, 90, 10));
    u_varfilbaan::SchrijfWiss(baovhulp::Wiss(10, "13", 1));
    u_varfilbaan::SchrijfWiss(baovhulp::Wiss(11, "13", 2));
    u_varfilbaan::TFileHwis h;
    h.VanHblk = 1;
    h.NaarHblk = 2;
    h.BlokID = 102;
    u_varfilbaan::SchrijfHwis(h);
    h.VanHblk = 2;
    h.NaarHblk = 3;
    h.BlokID = 103;
    u_varfilbaan::SchrijfHwis(h);
    u_varfilbaan::BevestigBaan();
    auto eigen = std::make_unique<Tf_baov>(&mdi->Model());
    baov = eigen.get();
    mdi->Baanoverzicht = std::move(eigen);
    baov->LeesPaginas();
    baov->BouwBaanoverzicht();
    baov->LeesHandStraatRegel(baovhulp::HandRegel(1, 2, 0, 10, 0, 1));
    baov->LeesHandStraatRegel(baovhulp::HandRegel(2, 3, 0, 11, 0, 1));
    baov->LeesHandStraatBlokken();
    for (int n : {1, 2, 3}) punten.push_back(static_cast<THandPuntExtra*>(baov->ZoekHandPunt(n)));
    ASSERT_TRUE(punten[0] && punten[1] && punten[2]);
    baov->ZetHandPuntBlok(punten[0], b1);
    baov->ZetHandPuntBlok(punten[1], b2);
    baov->ZetHandPuntBlok(punten[2], b3);
    w10 = baov->ZoekWisselOpId(10);
    w11 = baov->ZoekWisselOpId(11);
    ASSERT_TRUE(w10 && w11);

    route.id = 1;
    route.omschrijving = "Rangeren";
    route.punten = "1\x1C" "Rij naar de wissel\x1B" "2\x1C" "Terug naar spoor 3\x1B" "3\x1C" "Afkoppelen";
    route.vannaar = "101|103";
    route.verwijderhandregelaar = true;

    lok = u_lok::MaakLokRij();
    lok->Naam = "Rangeerlok";
    mdi->LokRijen.push_back(lok);
    u_lok::ZetInBlok(lok, b1);
  }
  void TearDown() override {
    mdi->Baanoverzicht.reset();
    mdi->LokRijen.clear();
    mdi.reset();
    u_lok::VernietigLokRij(lok);
    u_varfilbaan::SluitBaan();
  }

  u_varrdn::TBlok* Blok(int32_t id, uint16_t nummer) {
    auto* b = new u_varrdn::TBlok();
    b->Id = id;
    b->Nummer = nummer;
    b->Plaatsingen = {"P0", "0", "0"};
    mdi->Blokken.push_back(b);
    return b;
  }
  THandPuntExtra* Punt(int n) const { return punten[static_cast<size_t>(n - 1)]; }

  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map_;
  std::unique_ptr<HandrouteMdi> mdi;
  Tf_baov* baov = nullptr;
  u_varrdn::TBlok *b1 = nullptr, *b2 = nullptr, *b3 = nullptr;
  std::vector<THandPuntExtra*> punten;
  Wissels::TWissel *w10 = nullptr, *w11 = nullptr;
  u_varfil::TFileHatr route;
  u_lok::TLokRij* lok = nullptr;
};

TEST_F(HandrouteMdiTest, TheMainWindowAnswersTheEngineWhileItExists) {
  u_lok::THandrouteDiensten& hd = u_lok::HandrouteDiensten();
  EXPECT_EQ(hd.GeefHandpunt("2"), Punt(2));
  EXPECT_EQ(hd.GeefHandpunt("7"), nullptr);
  EXPECT_EQ(hd.GeefHandpunt("twee"), nullptr);
  mdi->Baanoverzicht.reset();
  baov = nullptr;
  EXPECT_EQ(hd.GeefHandpunt("2"), nullptr);
  u_lok::ZetInBlok(lok, nullptr);
  mdi->LokRijen.clear();
  mdi.reset();
  // The window is gone: the engine is back on its inert defaults.
  EXPECT_NE(&u_lok::HandrouteDiensten(), &hd);
  EXPECT_EQ(u_lok::HandrouteDiensten().GeefHandpunt("2"), nullptr);
  mdi = std::make_unique<HandrouteMdi>();
}

TEST_F(HandrouteMdiTest, EachStepSetsTheRouteToTheNextPointAndTheLastStartsTheLocomotive) {
  u_lok::StartHandmatigeRoute(lok, &route);
  // First step: the route 1-2 is set and takes the locomotive along.
  EXPECT_EQ(lok->VorigHandpunt, Punt(1));
  EXPECT_EQ(lok->VolgendHandpunt, Punt(2));
  EXPECT_EQ(lok->HandrouteOpdracht, "Terug naar spoor 3");
  EXPECT_EQ(Punt(1)->HandStraat, Punt(2)->HandStraat);
  ASSERT_NE(Punt(2)->HandStraat, nullptr);
  EXPECT_EQ(Punt(2)->HandStraat->Lok, lok);
  EXPECT_TRUE(w10->Getbezet());
  EXPECT_EQ(w10->GeefStand(), 1);

  // Second step: route 2-3 replaces it.
  u_lok::VerwerkHandmatigeRoute(lok);
  EXPECT_EQ(lok->VorigHandpunt, Punt(2));
  EXPECT_EQ(lok->VolgendHandpunt, Punt(3));
  EXPECT_EQ(lok->HandrouteOpdracht, "Afkoppelen");
  EXPECT_EQ(Punt(1)->HandStraat, nullptr);
  ASSERT_NE(Punt(3)->HandStraat, nullptr);
  EXPECT_EQ(Punt(3)->HandStraat->Lok, lok);
  EXPECT_FALSE(w10->Getbezet());
  EXPECT_TRUE(w11->Getbezet());

  // Last point: the route is released, the locomotive goes from the start
  // block toward the end block and leaves its hand controller. Another
  // controller's standing locomotive is not the one that goes.
  TabelVervanger<u_varfil::TFileHand> hand{u_varfil::LijstHand};
  u_varfil::TFileHand* eigen = hand.Voeg(1);
  eigen->Lok = lok;
  lok->Handregelaar = eigen;
  u_lok::TLokRij* ander = u_lok::MaakLokRij();
  mdi->LokRijen.push_back(ander);
  u_varfil::TFileHand* tweede = hand.Voeg(2);
  tweede->Lok = ander;
  ander->Handregelaar = tweede;
  u_lok::VerwerkHandmatigeRoute(lok);
  EXPECT_EQ(u_lok::GeefBestemming(ander), nullptr);
  ander->Handregelaar = nullptr;
  mdi->LokRijen.pop_back();
  u_lok::VernietigLokRij(ander);
  EXPECT_EQ(Punt(2)->HandStraat, nullptr);
  EXPECT_EQ(Punt(3)->HandStraat, nullptr);
  EXPECT_FALSE(w11->Getbezet());
  EXPECT_EQ(lok->Handroute, nullptr);
  EXPECT_EQ(lok->VorigHandpunt, nullptr);
  EXPECT_EQ(lok->VolgendHandpunt, nullptr);
  EXPECT_EQ(lok->HandrouteOpdracht, "");
  EXPECT_EQ(u_lok::GeefHuidigBlok(lok), b1);
  EXPECT_EQ(u_lok::GeefBestemming(lok), b3);
  EXPECT_EQ(lok->Handregelaar, nullptr);
  EXPECT_EQ(mdi->Piepjes, 0);
}

TEST_F(HandrouteMdiTest, AStepTowardAPointWhoseRouteWaitsOnlySounds) {
  struct Geval {
    const char* naam;
    const char* geluidfout;
    std::vector<std::string> geluiden;   // after the route to 3 waits and the step is tried
    int piepjes;
  };
  for (const Geval& g :
       {Geval{"met geluid", "bezet.wav",
              {"bezet.wav|0|Handmatige treinroute Rangeren", "bezet.wav|1|Handmatige route (fout)"}, 0},
        Geval{"zonder geluid", "", {}, 1}}) {
    SCOPED_TRACE(g.naam);
    TearDown();
    SetUp();
    route.geluidfout = g.geluidfout;
    // Block 103 is held by another train: the route to point 3 cannot be set.
    b3->PlaatsLok(nullptr, true);
    u_lok::StartHandmatigeRoute(lok, &route);
    u_lok::VerwerkHandmatigeRoute(lok);
    EXPECT_TRUE(Punt(3)->Wachtend);
    EXPECT_EQ(Punt(3)->AanvraagNaam, "Rangeren");
    EXPECT_EQ(lok->VolgendHandpunt, Punt(3));
    const int piepjesVoor = mdi->Piepjes;

    // The next step must wait for that route: nothing moves on.
    u_lok::VerwerkHandmatigeRoute(lok);
    EXPECT_EQ(lok->VorigHandpunt, Punt(2));
    EXPECT_EQ(lok->VolgendHandpunt, Punt(3));
    EXPECT_EQ(lok->Handroute, &route);
    EXPECT_EQ(mdi->Geluiden, g.geluiden);
    EXPECT_EQ(mdi->Piepjes - piepjesVoor, g.piepjes);

    // Block 103 comes free: the waiting route is set by the cycle, and the
    // step goes on to the end of the route.
    b3->MaakSchoon();
    baov->VerwerkWachtendeHandStraten();
    EXPECT_FALSE(Punt(3)->Wachtend);
    EXPECT_EQ(Punt(3)->AanvraagNaam, "");
    u_lok::VerwerkHandmatigeRoute(lok);
    EXPECT_EQ(lok->Handroute, nullptr);
    EXPECT_EQ(u_lok::GeefBestemming(lok), b3);
  }
}

TEST_F(HandrouteMdiTest, ARouteWhoseFirstPointIsGoneDoesNotStart) {
  route.punten = "9\x1C" "Nergens\x1B" "2\x1C";
  u_lok::StartHandmatigeRoute(lok, &route);
  EXPECT_EQ(lok->Handroute, nullptr);
  EXPECT_EQ(lok->VolgendHandpunt, nullptr);
  EXPECT_EQ(Punt(2)->HandStraat, nullptr);
  EXPECT_EQ(u_lok::GeefHuidigBlok(lok), b1);
}

TEST_F(HandrouteMdiTest, ShowingALocomotiveLetsItsBlockBlinkAndEnablesStopBlinking) {
  ASSERT_FALSE(mdi->tbb_stopknipper->isEnabled());
  u_lok::TLokRij* zonderBlok = u_lok::MaakLokRij();
  // Without a block and outside network mode nothing happens.
  u_lok::ToonLokInBaanoverzicht(zonderBlok);
  EXPECT_FALSE(mdi->tbb_stopknipper->isEnabled());
  u_lok::VernietigLokRij(zonderBlok);

  u_lok::ToonLokInBaanoverzicht(lok);
  EXPECT_TRUE(b1->Knipperen);
  EXPECT_FALSE(b2->Knipperen);
  EXPECT_TRUE(mdi->tbb_stopknipper->isEnabled());
}

TEST_F(HandrouteMdiTest, StartingTheLocomotiveOfAHandControllerReleasesTheManualRouteItHolds) {
  // The operator set route 1-2 with the locomotive: it left block 101.
  ASSERT_TRUE(baov->KiesHandStraat(Punt(1), Punt(2), true));
  ASSERT_EQ(Punt(1)->HandStraat->Lok, lok);
  ASSERT_EQ(u_lok::GeefHuidigBlok(lok), nullptr);

  // A standing start of another locomotive leaves the route alone.
  u_lok::TLokRij* ander = u_lok::MaakLokRij();
  mdi->LokRijen.push_back(ander);
  mdi->Handregelaars().StartLokHandregelaar(nullptr, ander, b3, b1, false, false, false, {});
  EXPECT_NE(Punt(1)->HandStraat, nullptr);
  EXPECT_TRUE(w10->Getbezet());

  mdi->Handregelaars().StartLokHandregelaar(nullptr, lok, b2, b1, false, false, true, {});
  EXPECT_EQ(Punt(1)->HandStraat, nullptr);
  EXPECT_EQ(Punt(2)->HandStraat, nullptr);
  EXPECT_FALSE(w10->Getbezet());
  EXPECT_EQ(u_lok::GeefHuidigBlok(lok), b2);
  EXPECT_EQ(u_lok::GeefBestemming(lok), b1);
  mdi->LokRijen.pop_back();
  u_lok::VernietigLokRij(ander);
}

// The last point of the hand route of a locomotive without a controller:
// that locomotive goes, whatever standing locomotives other controllers
// drive (none, one, or two of them).
class HandrouteEindeZonderRegelaar : public HandrouteMdiTest, public ::testing::WithParamInterface<int> {};

TEST_P(HandrouteEindeZonderRegelaar, TheRoutesOwnLocomotiveGoesNotAStandingOneOfAController) {
  TabelVervanger<u_varfil::TFileHand> hand{u_varfil::LijstHand};
  std::vector<u_lok::TLokRij*> anderen;
  for (int i = 0; i < GetParam(); ++i) {
    u_lok::TLokRij* ander = u_lok::MaakLokRij();
    ander->Naam = "Ander " + std::to_string(i);
    mdi->LokRijen.push_back(ander);
    u_varfil::TFileHand* c = hand.Voeg(i + 1);
    c->Lok = ander;
    ander->Handregelaar = c;
    anderen.push_back(ander);
  }
  ASSERT_EQ(lok->Handregelaar, nullptr);
  u_lok::StartHandmatigeRoute(lok, &route);
  u_lok::VerwerkHandmatigeRoute(lok);
  u_lok::VerwerkHandmatigeRoute(lok);
  EXPECT_EQ(lok->Handroute, nullptr);
  EXPECT_EQ(Punt(3)->HandStraat, nullptr);
  EXPECT_EQ(u_lok::GeefHuidigBlok(lok), b1);
  EXPECT_EQ(u_lok::GeefBestemming(lok), b3);
  for (u_lok::TLokRij* ander : anderen) {
    EXPECT_EQ(u_lok::GeefBestemming(ander), nullptr) << ander->Naam;
    EXPECT_EQ(u_lok::GeefHuidigBlok(ander), nullptr) << ander->Naam;
    EXPECT_NE(ander->Handregelaar, nullptr) << ander->Naam;
    ander->Handregelaar = nullptr;
    std::erase(mdi->LokRijen, ander);
    u_lok::VernietigLokRij(ander);
  }
}

INSTANTIATE_TEST_SUITE_P(AndereRegelaars, HandrouteEindeZonderRegelaar, ::testing::Values(0, 1, 2));

}  // namespace
