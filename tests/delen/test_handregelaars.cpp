// The hand controllers without the main window: a recording stand-in answers
// what they reach. A report applies to the locomotive (255 keeps the stored
// step, a throttle coupled above zero holds the locomotive until it is back at
// zero); a coupling the command station refuses leaves the controller
// uncoupled; the turn of every control cycle reads the button controllers
// from their occupancy points unless the station reported its own stop.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../app/runhulp.h"
#include "ToviComm.h"
#include "u_handregelaars.h"
#include "u_joystick.h"
#include "u_lok_centrale.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"

namespace {

class HandStandin : public u_handregelaars::THandregelaarsOmgeving {
 public:
  bool stationStop = false;
  bool massothInit = false;
  std::set<int> bezet;
  std::vector<std::string> gedaan, getoond;
  // Counted and not only answered, so that a test can tell one question per cycle from one per
  // controller.
  int stationGevraagd = 0;

  void ToonMelding(const std::string& Tekst) override { getoond.push_back(Tekst); }
  bool GetSysteemNoodstop() override {
    ++stationGevraagd;
    return stationStop;
  }
  int GeefTestHandregelaar(int Nummer) override { return Nummer == 1 ? 1 : 0; }
  bool IsBezetmeldpuntBezet(int Nummer) override { return bezet.count(Nummer) != 0; }
  u_varrdn::TBlok* ZoekBlok(int) override { return nullptr; }
  // The request is noted before the answer is given, so a refused address still leaves its line in
  // gedaan.
  bool MassothInitLoc(uint16_t Adres, const std::string&) override {
    gedaan.push_back("MassothInitLoc " + std::to_string(Adres));
    return massothInit;
  }
  void MassothLocOpdracht(uint16_t Adres, bool) override { gedaan.push_back("MassothLoc " + std::to_string(Adres)); }
  void EcosZetHandProtocol(uint16_t, const std::string&) override { gedaan.push_back("EcosProtocol"); }
  void OntkoppelHandregelaarOveral(u_varfil::TFileHand*) override { gedaan.push_back("Ontkoppel overal"); }
  bool IsLokAutomatisch(u_lok::TLokRij*) override { return false; }
  int GeefAantalLokStappen(u_lok::TLokRij*) override { return 28; }
  void StopLok(u_lok::TLokRij*, int) override { gedaan.push_back("StopLok"); }
  void OpheffenStop(u_lok::TLokRij*) override { gedaan.push_back("OpheffenStop"); }
  void StuurOntkoppelaar(::Wissels::TOntkoppel*) override { gedaan.push_back("Ontkoppelaar"); }
  void VerwerkHandmatigeRoute(u_lok::TLokRij*) override { gedaan.push_back("HandRoute"); }
  void StartOntkoppelfuncties(u_lok::TLokRij*, bool) override { gedaan.push_back("Ontkoppelfuncties"); }
  void StartLokHandregelaar(u_varfil::TFileHand*, u_varrdn::TBlok*, u_varrdn::TBlok*) override {
    gedaan.push_back("StartLok");
  }
  void GeefHandStraatVanLokVrij(u_lok::TLokRij*) override { gedaan.push_back("HandStraatVrij"); }
};

class StilJoystick : public u_joystick::TJoystickOmgeving {
 public:
  void VoegMeldingToe(const std::string&) override {}
  void SchrijfLog(uint32_t, const std::string&) override {}
  bool IsNoodstop() override { return false; }
  void WisselNoodstop() override {}
  int64_t NoodstopOpheffenVanaf() override { return 0; }
  bool GamepoortGemeld() override { return true; }
  void ZetGamepoortGemeld() override {}
};

// The station's answers the coupling asks for.
class HandStation : public u_lok::TCentraleDiensten {
 public:
  int stappen = 28;  // GetStapAant of every code
  bool ibAntwoord = false;
  int ibStappen = 28;
  uint32_t massothStatus = 0;
  int GetStapAant(const std::string&) const override { return stappen; }
  // The step count is filled in whatever the answer is; the return value alone says whether the
  // station replied.
  bool IBVraagLocStatus(uint16_t, TIbLocStand& s) override {
    s.Stappen = ibStappen;
    return ibAntwoord;
  }
  uint32_t GeefMassothLocStatus(uint16_t) override { return massothStatus; }
};

// The members depend on their order: lok comes from lokken, lokRijen from lok, and joystick is
// built on joyOmgeving. The controllers are declared after the sources they are built from and so
// are destroyed before them.
class Handregelaars : public ::testing::Test {
 protected:
  StandaardInstellingen instellingen;
  HandStation station;
  Lokken lokken{"Br 218"};
  u_lok::TLokRij* lok = lokken[0];
  std::vector<u_lok::TLokRij*> lokRijen{lok};
  std::vector<u_varrdn::TWisselDec*> decoders;
  std::unique_ptr<ToviComm::TToviCom> digitaal;
  StilJoystick joyOmgeving;
  u_joystick::TJoystick joystick{joyOmgeving};
  HandStandin* standin = nullptr;
  std::unique_ptr<u_handregelaars::THandregelaars> regelaars;
  u_varfil::TFileHand hand;

  void SetUp() override {
    u_lok::ZetCentraleDiensten(&station);
    auto s = std::make_unique<HandStandin>();
    standin = s.get();
    regelaars = std::make_unique<u_handregelaars::THandregelaars>(
        std::move(s), u_handregelaars::THandBronnen{lokRijen, decoders, digitaal, joystick});
    // The locomotive and the controller share address 3 and 28 steps, the number the station also
    // gives by default, so a coupling with the check on succeeds unless a test changes an answer.
    lok->DecoderAdres = 3;
    lok->MaxStap = 28;
    lok->MaxStapAc = 28;
    lok->StartStap = 0;
    hand.adres = 3;
    hand.stapid = "DCC28";
    hand.omschrijving = "Links";
    hand.begrensmaxsnel = false;
  }
  void TearDown() override {
    // The station is a member of the fixture, so the engine must let go of it before the fixture
    // is destroyed.
    u_lok::ZetCentraleDiensten(nullptr);
    u_varfil::LijstHand.reset();
  }
};

TEST_F(Handregelaars, AReportAppliesToTheLocomotiveAnd255KeepsTheStep) {
  ASSERT_TRUE(regelaars->KoppelHandregelaar(&hand, lok, true));
  struct Geval {
    uint8_t gemeld;
    bool licht;
    int stap;  // the controller's and the locomotive's wanted step after it
  };
  // The rows run in order on one controller, and each starts from the step the row before left.
  // That is why the first 255 gives 9, while the second gives 28, the step that the report of 40
  // was cut down to.
  const Geval gevallen[] = {
      {9, false, 9},
      {255, true, 9},  // keeps the step, takes the flags
      {40, true, 28},  // no more than the locomotive's steps
      {255, false, 28},
      {0, false, 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(int(g.gemeld));
    regelaars->HandRegelaarChanged(&hand, g.gemeld, g.licht, false, true);
    EXPECT_EQ(hand.Stap, g.stap);
    EXPECT_EQ(hand.Licht, g.licht);
    EXPECT_EQ(lok->GewensteStap, g.stap);
  }
  // The button and the direction start as the opposite of what is expected, so the call has to
  // write them for the checks to hold.
  bool licht = false, knop = true, vooruit = false;
  regelaars->HandRegelaarStand(&hand, licht, knop, vooruit);
  EXPECT_FALSE(licht);
  EXPECT_FALSE(knop);
  EXPECT_TRUE(vooruit);
}

TEST_F(Handregelaars, AThrottleCoupledAboveZeroHoldsTheLocomotiveUntilItIsBackAtZero) {
  // Set before the coupling: a stored step above zero at that moment is what makes the controller
  // hold the locomotive.
  hand.Stap = 6;
  ASSERT_TRUE(regelaars->KoppelHandregelaar(&hand, lok, true));
  // The 6 is held back, and 255 repeats that stored 6, so it does not release either. The 0
  // releases the hold, and only then does the same 6 reach the locomotive.
  const uint8_t gemeld[] = {6, 255, 0, 6};
  const int gewenst[] = {0, 0, 0, 6};
  for (size_t i = 0; i < std::size(gemeld); ++i) {
    regelaars->HandRegelaarChanged(&hand, gemeld[i], false, false, true);
    EXPECT_EQ(lok->GewensteStap, gewenst[i]) << i;
  }
}

TEST_F(Handregelaars, ACouplingTheStationRefusesLeavesTheControllerUncoupled) {
  struct Geval {
    const char* naam;
    uint8_t systeem;
    const char* melding;  // part of the message shown
    const char* gevraagd;  // what the station was asked besides
  };
  // The first row is refused because the station reports 14 steps against the locomotive's 28, the
  // second because MassothInitLoc answers false.
  const Geval gevallen[] = {
      {"Intellibox with other steps", 6, "komt het aantal stappen niet overeen", ""},
      {"Massoth without the address's state", 15, "adres 3", "MassothInitLoc 3"},
  };
  station.ibAntwoord = true;
  station.ibStappen = 14;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_varia::DigitaalSysteem = g.systeem;
    standin->getoond.clear();
    standin->gedaan.clear();
    // The row before ended with a successful coupling, which has to be undone for the check on a
    // null Lok to mean anything.
    hand.Lok = nullptr;
    EXPECT_FALSE(regelaars->KoppelHandregelaar(&hand, lok, true));
    EXPECT_EQ(hand.Lok, nullptr);
    ASSERT_EQ(standin->getoond.size(), 1u);
    EXPECT_NE(standin->getoond[0].find("Links"), std::string::npos);
    EXPECT_NE(standin->getoond[0].find(g.melding), std::string::npos);
    // An empty text in the row stands for no request at all, not for one empty line.
    EXPECT_EQ(standin->gedaan, *g.gevraagd ? std::vector<std::string>{g.gevraagd} : std::vector<std::string>{});
    // Without the check the same coupling is made.
    EXPECT_TRUE(regelaars->KoppelHandregelaar(&hand, lok, false));
    EXPECT_EQ(hand.Lok, lok);
  }
}

TEST_F(Handregelaars, EachCycleReadsTheButtonControllersUnlessTheStationStopped) {
  u_varfil::LijstHand = std::make_unique<u_varfil::TLijst<u_varfil::TFileHand>>();
  // The place in the list decides the button: 11 is first in its list and sets Rijden, 24 is
  // fourth in its list and sets Stoppen.
  const char* ingangen[] = {"11,12,13,14,", "21,22,23,24,"};
  std::vector<u_varfil::TFileHand*> h;
  for (const char* i : ingangen) {
    auto r = std::make_unique<u_varfil::TFileHand>();
    r->handtype = 3;
    r->ingangen = i;
    // The plain pointer is kept before the list takes ownership in the next step; it stays valid
    // until TearDown empties the list.
    h.push_back(r.get());
    u_varfil::LijstHand->Append(i, std::move(r));
  }
  standin->bezet = {11, 24};
  regelaars->HandregelaarsPerCyclus();
  EXPECT_TRUE(h[0]->Rijden);
  EXPECT_FALSE(h[0]->Stoppen);
  EXPECT_FALSE(h[1]->Rijden);
  EXPECT_TRUE(h[1]->Stoppen);
  // One question serves the whole cycle, although two controllers are read.
  EXPECT_EQ(standin->stationGevraagd, 1);
  // The station's own stop leaves the buttons as they were read.
  standin->stationStop = true;
  // All points go free together with the stop, so the flags checked below can only come from the
  // earlier cycle.
  standin->bezet = {};
  regelaars->HandregelaarsPerCyclus();
  EXPECT_TRUE(h[0]->Rijden);
  EXPECT_TRUE(h[1]->Stoppen);
}

}  // namespace
