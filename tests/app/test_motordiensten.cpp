// What the engine asks of the live model and of the program while the main
// window lives, on the ring database (one loco "Arend", blocks 101..104 in a
// ring): the block questions of the departure check, of stopping and of
// giving blocks back, the release distance on a fixed route, and the
// model-car services (service route, side function, function condition) and
// the route speed points that a release rule ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Sein.h"
#include "Wissels.h"
#include "ringmodel.h"
#include "u_lok_automatisch.h"
#include "u_lok_diensten.h"
#include "u_lok_positie.h"
#include "u_lok_stop.h"
#include "u_lok_stoppen.h"
#include "u_lok_vasteroute.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace {

class MotorMdi : public u_f_mdi::Tf_mdi {
 public:
};

class MotorDiensten : public testhulp::RingModelTest<MotorMdi> {
 protected:
  const bool wdq_ = u_varia::IsWdqDatabase, netwerk_ = u_varia::NetwerkModus;
  const int drgl_ = u_varia::VexlyDrgl, mtijd_ = u_varia::VexlyMTijd, mafst_ = u_varia::VexlyMAfst,
            wisExtra_ = u_varia::WisExtraCm;
  const std::string alt0_ = u_varia::VexlyDrglAlt[0];

  void TearDown() override {
    if (mdi && Arend()) {
      // The records below live in the test: the run record lets go of them.
      u_lok::TLokRij& r = *Arend();
      r.VasteRoute = nullptr;
      r.VasteRouteStap = nullptr;
      r.VasteRouteStappen.reset();
      r.Stuurstand = nullptr;
      r.WachtObjecten.clear();
    }
    u_varia::IsWdqDatabase = wdq_;
    u_varia::NetwerkModus = netwerk_;
    u_varia::VexlyDrgl = drgl_;
    u_varia::VexlyMTijd = mtijd_;
    u_varia::VexlyMAfst = mafst_;
    u_varia::WisExtraCm = wisExtra_;
    u_varia::VexlyDrglAlt[0] = alt0_;
    RingModelTest::TearDown();
  }
  // Arend stands in block 1 with block 2 as next block and 3 and 4 reserved
  // beyond it.
  void ReserveerTot4() {
    Plaats();
    u_lok::TLokRij& r = *Arend();
    u_lok::ZetVolgendBlok(&r, Blok(2));
    for (int n : {3, 4}) {
      r.GereserveerdeBlokken.push_back(Blok(n));
      Blok(n)->PlaatsLok(&r, false);
    }
  }
};

// The block questions of the departure check, stopping and giving blocks
// back, answered from the live blocks.
TEST_F(MotorDiensten, TheBlocksAnswerTheEngine) {
  u_lok::TLokRij& r = *Arend();
  struct Geval {
    const char* naam;
    std::string uitkomst, verwacht;
  };
  std::vector<Geval> gevallen;

  // A model car in block 2 whose crossing has an emergency vehicle on it
  // stops for the traffic light; the light's colour decides the text.
  {
    u_varia::IsWdqDatabase = true;
    mdi->mr_automatisch->setChecked(true);
    u_lok::ZetVorigBlok(&r, Blok(1));
    u_lok::ZetInBlok(&r, Blok(2));
    auto* licht = new Wissels::TSein(mdi.get());
    u_varfil::TFileKpnt kruising;
    Blok(2)->Sein = licht;
    Blok(2)->Overweg = &kruising;
    auto vertrek = [&] {
      r.VerbodMelding.clear();
      return u_lok::MagVertrekken(r) ? std::string("vertrekt") : r.VerbodMelding;
    };
    gevallen.push_back({"green light, crossing clear", vertrek(), "vertrekt"});
    kruising.vlaggen[0] = true;
    Blok(2)->ZetOverwegStand();
    gevallen.push_back({"green light, emergency vehicle", vertrek(), "Stop voor verkeerslicht! (zwaailicht)"});
    Blok(2)->ZetSeinStand(4);
    gevallen.push_back({"amber light, emergency vehicle", vertrek(), "Stop voor verkeerslicht!"});
    Blok(2)->Overweg = nullptr;
    Blok(2)->Sein = nullptr;
    u_varia::IsWdqDatabase = wdq_;
    u_lok::ZetInBlok(&r, nullptr);
  }

  // A block asked of another PC goes back together with the one after it.
  {
    ReserveerTot4();
    Blok(3)->NetwerkWijziging = true;
    const std::vector<u_varrdn::TBlok*> terug = u_lok::VrijgevenLaatsteBlok(&r);
    gevallen.push_back({"network request", std::to_string(terug.size()), "2"});
    Blok(3)->NetwerkWijziging = false;
    u_lok::StopLok(&r, 5);
  }

  // A shared turnout refused by the other side gives the blocks back down to
  // the block it lies in.
  {
    ReserveerTot4();
    auto* wissel = new Wissels::TWissel(mdi.get());
    wissel->ReserveringLok = &r;
    r.WachtObjecten.push_back(wissel);
    Blok(3)->VoegGekoppeldToe(0, static_cast<Wissels::TWisselBasis*>(wissel));
    u_lok::VrijgevenTotWissel(&r, wissel);
    gevallen.push_back({"turnout's block given back", std::to_string(r.GereserveerdeBlokken.size()), "0"});
    gevallen.push_back({"next block kept", r.VolgendBlok == Blok(2) ? "ja" : "nee", "ja"});
    r.WachtObjecten.clear();
    wissel->ReserveringLok = nullptr;
    u_lok::StopLok(&r, 5);
  }

  // Moving on, the cab car stays with the train left in block 1; a block
  // without a stored train does not take it.
  {
    u_varfil::TFileStuu stuurstand;
    stuurstand.id = 7;
    stuurstand.omschrijving = "Stuurstand";
    for (bool bewaard : {false, true}) {
      Plaats();
      r.Stuurstand = &stuurstand;
      Blok(1)->BewaarLengte(bewaard ? 120 : 0);
      u_lok::ZetVolgendBlok(&r, Blok(2));
      u_lok::NaarVolgendBlok(&r);
      gevallen.push_back({bewaard ? "cab car left with the stored train" : "cab car kept without a stored train",
                          std::to_string(Blok(1)->GeefBewaardeStuurstand()), bewaard ? "7" : "-1"});
      Blok(1)->BewaarLengte(0);
      r.Stuurstand = nullptr;
      u_lok::StopLok(&r, 5);
    }
  }

  // A pause of a train running by its km/h table clears the release
  // distances of its block and of the block linked behind it.
  {
    Plaats();
    r.SnelheidsModus = 1;
    u_lok::ZetAutomatisch(&r, true, false, false);
    Blok(1)->VoegGekoppeldToe(-1, Blok(4));
    Blok(1)->VrijgaveAfstand = 0.3;
    Blok(4)->VrijgaveAfstand = 0.5;
    u_lok::StopLok(&r, 2);
    gevallen.push_back({"release distances after a pause",
                        std::to_string(Blok(1)->VrijgaveAfstand) + " " + std::to_string(Blok(4)->VrijgaveAfstand),
                        std::to_string(0.0) + " " + std::to_string(0.0)});
    Blok(1)->VerwijderGekoppeld(Blok(4));
  }

  for (const Geval& g : gevallen) EXPECT_EQ(g.uitkomst, g.verwacht) << g.naam;
}

// A fixed-route step whose waiting condition holds the train in its block
// keeps the blocks behind it: no release distance while it is in force.
TEST_F(MotorDiensten, AWaitingStepKeepsTheBlocksBehind) {
  u_lok::TLokRij& r = *Arend();
  Plaats();
  r.SnelheidsModus = 1;
  u_varia::WisExtraCm = 20;
  Blok(1)->Lengte = 200;
  u_varfil::TFileDvhe route;
  route.id = 3;
  u_varfil::TFileDvre stap;
  stap.BlokID = Blok(1)->Id;
  r.VasteRoute = &route;
  r.VasteRouteStap = &stap;
  struct Geval {
    const char* naam;
    bool geldig;
    int32_t blok;
    bool afstand;
  } gevallen[] = {
      {"waiting step of the block", true, Blok(1)->Id, false},
      {"step without a waiting condition", false, Blok(1)->Id, true},
      {"waiting step of another block", true, Blok(2)->Id, true},
  };
  for (const Geval& g : gevallen) {
    r.VasteRouteGeldig = g.geldig;
    stap.BlokID = g.blok;
    Blok(1)->ZetVrijgaveAfstand(&r);
    EXPECT_EQ(Blok(1)->VrijgaveAfstand > 0, g.afstand) << g.naam;
  }
  r.VasteRouteGeldig = false;
}

// The model-car services of the program: the service values with a car's
// own route alternative, the service route taken when the time is up, the
// side function of the next move and the function condition that follows
// the flashing light of a fixed-route step; and a route speed point freed
// with automatic running lets go of the release rule that ends it.
TEST_F(MotorDiensten, TheProgramServesTheModelCars) {
  u_lok::TLokRij& r = *Arend();
  u_lok::TLokDiensten& ld = u_lok::LokDiensten();
  u_varia::IsWdqDatabase = true;
  u_varia::VexlyDrgl = 12;
  u_varia::VexlyMTijd = 1800;
  u_varia::VexlyMAfst = 40;
  struct Geval {
    const char* naam;
    std::string uitkomst, verwacht;
  };
  std::vector<Geval> gevallen;
  const auto getal = [](double v) { return std::to_string(static_cast<long long>(v)); };

  // A finished service sets the next one from the settings, or from the
  // alternative that names the car.
  r.Teller2 = 100;
  r.Kilometers = 2;
  u_lok::WdqOnderhoudKlaar(&r);
  gevallen.push_back({"service limits from the settings", getal(r.WdqTijdGrens) + " " + getal(r.WdqKmGrens), "1900 42"});
  u_varia::VexlyDrglAlt[0] = "D15,ONacht\x1b" "600\x1b" "5,99," + std::to_string(r.LokId);
  u_lok::WdqOnderhoudKlaar(&r);
  gevallen.push_back({"service limits of the car's alternative", getal(r.AfnameRijtijd) + " " + getal(r.AfnameAfstand),
                      "700 7"});

  // The driving time is up: the car takes its service route.
  ld.StartNaarAfnamepunt(r);
  gevallen.push_back({"service route taken", r.NaarAfnamepunt && !r.Dienstregelingen.empty()
                                                 ? r.Dienstregelingen.back()
                                                 : std::string("geen"),
                      "15"});
  u_lok::WdqOnderhoudKlaar(&r);

  // The side function of the move from block 1 into block 2 ("R": the
  // function with code 2, "B").
  Plaats();
  u_lok::ZetVolgendBlok(&r, Blok(2));
  Blok(1)->BlokRichtingen = std::to_string(Blok(2)->Id) + "R";
  r.FunctieSchakelingen().clear();
  ld.PlanWdqKantFunctie(r);
  gevallen.push_back({"side function", std::to_string(r.WdqKantFunctie) + " " + r.FunctieSchakelingen().substr(0, 2),
                      "2 Ba"});
  Blok(1)->BlokRichtingen.clear();
  u_lok::StopLok(&r, 5);

  // The function condition "A" is switched on for the move from a block
  // whose fixed-route step has its flashing light, and off again after.
  Plaats();
  auto functie = std::make_unique<u_lok::TLokFunc>();
  functie->Letter = 'A';
  r.Functies["A"] = std::move(functie);
  r.FunctieVoorwaarde = "A";
  u_varfil::TFileDvhe route;
  r.VasteRoute = &route;
  r.VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>(2);
  (*r.VasteRouteStappen)[0].BlokID = Blok(1)->Id;
  (*r.VasteRouteStappen)[0].Rangeer = true;
  (*r.VasteRouteStappen)[1].BlokID = Blok(2)->Id;
  r.VasteRouteIndex = 1;
  r.FunctieSchakelingen().clear();
  ld.SchakelVoorwaardeFuncties(r);
  gevallen.push_back({"flashing light on", r.FunctieSchakelingen().substr(0, 2), "Aa"});
  r.Functies["A"]->Aan = true;
  (*r.VasteRouteStappen)[0].Rangeer = false;
  r.FunctieSchakelingen().clear();
  ld.SchakelVoorwaardeFuncties(r);
  gevallen.push_back({"flashing light off", r.FunctieSchakelingen().substr(0, 2), "Au"});
  r.FunctieVoorwaarde.clear();
  r.VasteRoute = nullptr;
  r.VasteRouteStappen.reset();

  // A route speed point that a release rule ends: switching automatic
  // running off frees the point, and the rule no longer refers to it.
  u_varrdn::TVrijgevenWisselstraat regel;
  u_lok::ZetAutomatisch(&r, true, false, false);
  u_lok::TSnelheidsPunt* punt = u_lok::VoegSnelheidsbeperkingToe(&r, 30, 2, Blok(2), Blok(1), 0, 0, 0);
  ASSERT_NE(punt, nullptr);
  punt->Eigenaar = &regel;
  regel.RouteBeperking = punt;
  u_lok::ZetAutomatisch(&r, false, false, false);
  gevallen.push_back({"rule lets go of the freed point", regel.RouteBeperking ? "verwijst" : "los", "los"});
  regel.RouteBeperking = nullptr;

  for (const Geval& g : gevallen) EXPECT_EQ(g.uitkomst, g.verwacht) << g.naam;
}

}  // namespace
