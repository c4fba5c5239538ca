// Hand controllers: a report applied to the locomotive (steps per station,
// the held locomotive, the stop button, the limit and the direction),
// coupling with the station's check, reading the controllers and the
// uncoupler of a controller.
#include <gtest/gtest.h>

#include <set>

#include "Wissels.h"
#include "mdihulp.h"
#include "u_f_mdi_handregelaars.h"
#include "u_lok_centrale.h"
#include "u_lok_diensten.h"
#include "u_lok_rij.h"
#include "u_lok_stap.h"
#include "u_varfil_overig.h"
#include "u_meldingen.h"
#include "u_handregelaars.h"

namespace {

// The station's answers the coupling and the Intellibox steps ask for.
class HandCentrale : public u_lok::TCentraleDiensten {
 public:
  int stappen = 28;                 // GetStapAant of every code
  bool ibAntwoord = false;
  int ibStappen = 28;
  uint32_t massothStatus = 0;
  int GetStapAant(const std::string&) const override { return stappen; }
  // The step count is written whatever the return value is, so ibAntwoord alone decides whether
  // the caller may count on it.
  bool IBVraagLocStatus(uint16_t, TIbLocStand& s) override {
    s.Stappen = ibStappen;
    return ibAntwoord;
  }
  uint32_t GeefMassothLocStatus(uint16_t) override { return massothStatus; }
};

// Main window double that records instead of acting. The hooks append to gedaan in call order, so
// comparing the whole vector proves which operations ran and also that none ran twice.
class HandMdi : public TestMdi {
 public:
  std::set<u_lok::TLokRij*> automatisch;
  std::set<int> bezettePunten;
  int aantalStappen = 28;
  std::vector<std::string> gedaan;   // operations the buttons started
  std::vector<std::string> getoond;  // ToonMelding
  std::array<int, 8> testPaneel{0, 1, 0, 0, 0, 0, 0, 0};
  bool massothInit = false;          // MassothInitLoc makes the state known

  // The fields above are ready before this body runs, so the hooks can keep a reference to this
  // object. Ownership of both hook objects passes to the window.
  HandMdi() {
    Handregelaars().ZetOmgeving(std::make_unique<Omgeving>(*this));
    ZetLokHaken(std::make_unique<Lokken>(*this));
  }

  // The controllers' hooks answer from the test's state.
  struct Omgeving : THandregelaarsOmgeving {
    explicit Omgeving(HandMdi& m) : THandregelaarsOmgeving(m), t(m) {}
    HandMdi& t;
    bool IsLokAutomatisch(u_lok::TLokRij* r) override { return t.automatisch.count(r) != 0; }
    int GeefAantalLokStappen(u_lok::TLokRij*) override { return t.aantalStappen; }
    bool MassothInitLoc(uint16_t, const std::string&) override { return t.massothInit; }
    void StuurOntkoppelaar(::Wissels::TOntkoppel*) override { t.gedaan.push_back("Ontkoppel"); }
    void VerwerkHandmatigeRoute(u_lok::TLokRij*) override { t.gedaan.push_back("HandRoute"); }
    void StartOntkoppelfuncties(u_lok::TLokRij*, bool a) override {
      t.gedaan.push_back(std::string("Ontkoppelfuncties ") + (a ? "shift" : "normaal"));
    }
    bool IsBezetmeldpuntBezet(int n) override { return t.bezettePunten.count(n) != 0; }
    // The number indexes the panel directly without a range check, so it has to lie within 0 to 7.
    int GeefTestHandregelaar(int n) override { return t.testPaneel[static_cast<size_t>(n)]; }
  };
  // The stop and its lift that the buttons give a locomotive.
  struct Lokken : TestLokHaken {
    explicit Lokken(HandMdi& m) : TestLokHaken(m), t(m) {}
    HandMdi& t;
    // The argument is part of the recorded text, so a test that expects "StopLok 7" also pins the
    // value passed along.
    void StopLok(u_lok::TLokRij*, int v) override { t.gedaan.push_back("StopLok " + std::to_string(v)); }
    void OpheffenStop(u_lok::TLokRij*) override { t.gedaan.push_back("OpheffenStop"); }
  };

 protected:
  void ToonMelding(const std::string& t) override { getoond.push_back(t); }
};

// Members are built in the order written: regelaars refers into mdi and lok comes from lokken, so
// each has to stay below its source. The controller hand is a plain member and not an entry of the
// global controller list; tests that need that list build it themselves.
class Handregelaar : public ::testing::Test {
 protected:
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  HandMdi mdi;
  u_handregelaars::THandregelaars& regelaars = mdi.Handregelaars();
  HandCentrale centrale;
  Lokken lokken{"Br 218"};
  u_lok::TLokRij* lok = lokken[0];
  u_varfil::TFileHand hand;
  // Taken when the fixture is built and put back in TearDown, because the flag is global and
  // outlives the test.
  bool rautenhaus = u_varia::RautenhausAuto;

  // The run record has to be in LokRijen before a report is applied: a controller whose locomotive
  // is not in that list lets go of it.
  void SetUp() override {
    u_lok::ZetCentraleDiensten(&centrale);
    lok->DecoderAdres = 3;
    lok->MaxStap = 28;
    lok->MaxStapAc = 28;
    mdi.LokRijen.push_back(lok);
    hand.adres = 3;
    hand.stapid = "DCC28";
    hand.begrensmaxsnel = false;
  }
  // The station pointer is global while centrale dies with the fixture, so it is withdrawn first.
  // Clearing LokRijen only drops the pointer; lokken still holds the record.
  void TearDown() override {
    u_lok::ZetCentraleDiensten(nullptr);
    mdi.LokRijen.clear();
    u_varia::DigitaalSysteem = 0;
    u_varia::RautenhausAuto = rautenhaus;
  }
  // Links both ways: the coupling fills hand.Lok, and the pointer back from the run record is set
  // here.
  void Koppel() {
    ASSERT_TRUE(regelaars.KoppelHandregelaar(&hand, lok, true));
    lok->Handregelaar = &hand;
  }
};

TEST_F(Handregelaar, AReportOfEachStationBecomesTheWantedStep) {
  struct Geval {
    const char* naam;
    uint8_t ds;
    int codeStappen;
    uint8_t gemeld;
    int stap;
    // High enough to leave the other rows uncut. The last row sets 28, so its report of 31 ends as
    // 28.
    int lokStappen = 126;
  };
  // Under system 6 a 28-step code is shifted down by one: report 1 becomes 0 and 29 becomes 28.
  // With 31 or 15 steps the same system passes the report on as it is, so 29 stays 29.
  const Geval gevallen[] = {
      {"Selectrix takes the step as reported", 0, 28, 10, 10},
      {"Intellibox counts from 1", 6, 28, 1, 0},
      {"Intellibox top step", 6, 28, 29, 28},
      {"Intellibox 31-step code unchanged", 6, 31, 29, 29},
      {"Intellibox 15-step code unchanged", 6, 15, 7, 7},
      {"above the locomotive's steps", 0, 28, 31, 28, 28},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_varia::DigitaalSysteem = g.ds;
    mdi.aantalStappen = g.lokStappen;
    centrale.stappen = g.codeStappen;
    // A fresh record for each row. The step left by the row before, 10 after the first, would
    // otherwise count as a throttle coupled above zero and hold the locomotive at 0.
    hand = {};
    hand.adres = 3;
    hand.stapid = "X";
    hand.begrensmaxsnel = false;
    Koppel();
    regelaars.HandRegelaarChanged(&hand, g.gemeld, false, false, true);
    EXPECT_EQ(hand.Stap, g.stap);
    EXPECT_EQ(lok->GewensteStap, g.stap);
  }
}

TEST_F(Handregelaar, TheSelectrixByteGivesStepLightButtonAndDirection) {
  u_varia::DigitaalSysteem = 0;
  // The station's report carries only an address, so the controller is looked for in the global
  // list, where the fixture's own hand does not stand.
  u_varfil::LijstHand = std::make_unique<u_varfil::TLijst<u_varfil::TFileHand>>();
  u_varfil::TFileHand* h = u_varfil::LeesHand("");
  ASSERT_TRUE(h);
  h->adres = 9;  // no run record at 9: the controller takes the byte
  // The byte is 106: the low bits give step 10, 32 means backward and 64 is the light. The button
  // stays up.
  mdi.CentraleMeldingen().com_digitaalSelDoeIets(9, 10 | 32 | 64);
  EXPECT_EQ(h->Stap, 10);
  EXPECT_TRUE(h->Licht);
  EXPECT_FALSE(h->Knop);
  EXPECT_FALSE(h->Vooruit);
  EXPECT_TRUE(h->RichtingKnop);
  u_varfil::LijstHand.reset();
}

// Coupling at step 5 raises StopGevraagd, and while that is set reports leave the wanted step at
// 0. The reported 0 clears it, after which the same 5 is obeyed. This keeps a locomotive from
// driving off because the throttle happened to be open.
TEST_F(Handregelaar, AThrottleCoupledAboveZeroHoldsTheLocomotiveUntilItIsBackAtZero) {
  hand.Stap = 5;
  Koppel();
  EXPECT_TRUE(hand.StopGevraagd);
  // The same 255 that means "keep" in a report: the throttle's 5 is not handed to the run record
  // at coupling.
  EXPECT_EQ(lok->HandStap, 255);
  regelaars.HandRegelaarChanged(&hand, 5, false, false, true);
  EXPECT_EQ(lok->GewensteStap, 0);
  regelaars.HandRegelaarChanged(&hand, 255, false, false, true);  // "keep" does not release it
  EXPECT_EQ(lok->GewensteStap, 0);
  regelaars.HandRegelaarChanged(&hand, 0, false, false, true);
  EXPECT_FALSE(hand.StopGevraagd);
  regelaars.HandRegelaarChanged(&hand, 5, false, false, true);
  EXPECT_EQ(lok->GewensteStap, 5);
  EXPECT_EQ(lok->VolgendeStapTijd, 0);  // the control step acts in its next turn
}

TEST_F(Handregelaar, TheStopButtonStopsAMovingLocomotiveAndHoldsItWhilePressed) {
  hand.f1actie = 2;
  Koppel();
  lok->Stap = 12;
  // The press wins over the step in the same report: 12 is reported, yet the controller ends at 0
  // with the hold set.
  regelaars.HandRegelaarChanged(&hand, 12, false, true, true);
  EXPECT_EQ(mdi.gedaan, std::vector<std::string>{"StopLok 7"});
  EXPECT_TRUE(hand.StopGevraagd);
  EXPECT_EQ(hand.Stap, 0);
  // Held: every step counts as 0.
  regelaars.HandRegelaarChanged(&hand, 20, false, true, true);
  EXPECT_EQ(hand.Stap, 0);
  // Released and back at 0, then the throttle drives again.
  regelaars.HandRegelaarChanged(&hand, 0, false, false, true);
  regelaars.HandRegelaarChanged(&hand, 8, false, false, true);
  EXPECT_EQ(hand.Stap, 8);
  // Still one entry, because the action belongs to the press; the second report with the button
  // down did not stop the locomotive again.
  EXPECT_EQ(mdi.gedaan.size(), 1u);

  // An automatic locomotive that stands has its stop lifted instead.
  mdi.gedaan.clear();
  mdi.automatisch.insert(lok);
  // Standstill is set by hand, since the recorded StopLok leaves the run record's step at 12.
  lok->Stap = 0;
  regelaars.HandRegelaarChanged(&hand, 0, false, true, true);
  EXPECT_EQ(mdi.gedaan, std::vector<std::string>{"OpheffenStop"});
}

TEST_F(Handregelaar, TheLimitAndTheStartStepShapeTheWantedStep) {
  struct Geval {
    bool begrens;
    bool vooruit;
    uint8_t gemeld;
    int gewenst;
  };
  lok->MaxStap = 20;
  lok->MaxStapAc = 14;
  lok->StartStap = 3;
  // Forward the limit is MaxStap, so 28 becomes 20; backward it is MaxStapAc, so 28 becomes 14.
  // Without the limit 28 passes. A report of 1 is lifted to the start step 3, but 0 stays 0, or
  // the throttle could not stop the locomotive.
  const Geval gevallen[] = {
      {true, true, 28, 20}, {true, false, 28, 14}, {false, true, 28, 28}, {true, true, 1, 3}, {true, true, 0, 0},
  };
  Koppel();
  for (const Geval& g : gevallen) {
    hand.begrensmaxsnel = g.begrens;
    lok->Vooruit = g.vooruit;  // a standing locomotive follows the throttle's direction
    regelaars.HandRegelaarChanged(&hand, g.gemeld, false, false, g.vooruit);
    EXPECT_EQ(lok->GewensteStap, g.gewenst) << g.begrens << g.vooruit << int(g.gemeld);
  }
}

TEST_F(Handregelaar, AMovingLocomotiveIsNotReversedFromTheThrottle) {
  Koppel();
  lok->Stap = 10;
  lok->Vooruit = true;
  // The locomotive runs forward at step 10, so the reported backward is dropped and the controller
  // is set to forward as well.
  regelaars.HandRegelaarChanged(&hand, 10, false, false, false);
  EXPECT_TRUE(hand.Vooruit);
  // With a direction push button the report is kept.
  hand.kbwdrukricht = true;
  regelaars.HandRegelaarChanged(&hand, 10, false, false, false);
  EXPECT_FALSE(hand.Vooruit);
}

TEST_F(Handregelaar, OnlyAChangedReportMarksTheLocomotive) {
  Koppel();
  regelaars.HandRegelaarChanged(&hand, 4, true, false, true);
  EXPECT_TRUE(lok->HandGewijzigd);
  // An identical report clears the mark again, so it speaks for the latest report only.
  regelaars.HandRegelaarChanged(&hand, 4, true, false, true);
  EXPECT_FALSE(lok->HandGewijzigd);
}

TEST_F(Handregelaar, TheFunctionButtonStartsItsActionOnAPress) {
  struct Geval {
    uint8_t actie;
    bool shift;
    const char* gedaan;
  };
  const Geval gevallen[] = {
      {6, false, "HandRoute"},
      {7, false, "Ontkoppelfuncties normaal"},
      {7, true, "Ontkoppelfuncties shift"},
  };
  Koppel();
  for (const Geval& g : gevallen) {
    mdi.gedaan.clear();
    hand.f1actie = g.actie;
    hand.Shift = g.shift;
    // Step 255 leaves the throttle's step alone, so the three calls differ only in the button. One
    // entry in gedaan then proves that neither holding nor releasing starts the action.
    regelaars.HandRegelaarChanged(&hand, 255, false, true, true);   // press
    regelaars.HandRegelaarChanged(&hand, 255, false, true, true);   // held: nothing more
    regelaars.HandRegelaarChanged(&hand, 255, false, false, true);  // release
    EXPECT_EQ(mdi.gedaan, std::vector<std::string>{g.gedaan});
  }
  // The uncoupler action without an uncoupler, and the stop lift of a
  // manual locomotive, do nothing.
  mdi.gedaan.clear();
  // Action 3 needs hand.Ontkoppelaar, which is null here; action 4 needs a locomotive that is in
  // automatisch. The release after each press makes the next one count as a new press.
  for (uint8_t actie : {3, 4}) {
    hand.f1actie = actie;
    regelaars.HandRegelaarChanged(&hand, 255, false, true, true);
    regelaars.HandRegelaarChanged(&hand, 255, false, false, true);
  }
  EXPECT_TRUE(mdi.gedaan.empty());
  // An unknown action is reported and the report still stored.
  hand.f1actie = 9;
  regelaars.HandRegelaarChanged(&hand, 6, true, true, true);
  EXPECT_EQ(mdi.getoond, std::vector<std::string>{"u_varrdn.HandRegelaarChanged: aanvullen!"});
  EXPECT_EQ(hand.Stap, 6);
  EXPECT_TRUE(hand.Licht);
}

TEST_F(Handregelaar, AFreedLocomotiveIsForgottenNotUsed) {
  Koppel();
  // Only the list entry goes. The record lives on in lokken, so its wanted step can still be read
  // below to show that the report did not reach it.
  mdi.LokRijen.clear();  // the run record left the live list
  regelaars.HandRegelaarChanged(&hand, 7, false, false, true);
  EXPECT_EQ(hand.Lok, nullptr);
  EXPECT_EQ(hand.Stap, 7);
  EXPECT_EQ(lok->GewensteStap, 0);
}

TEST_F(Handregelaar, CouplingChecksTheStationsStateOfTheAddress) {
  // Intellibox: a step mode that differs refuses the coupling.
  u_varia::DigitaalSysteem = 6;
  centrale.ibAntwoord = true;
  centrale.ibStappen = 128;  // read as 28
  centrale.stappen = 14;
  hand.omschrijving = "Links";
  // The station's 128 counts as 28 while the controller's code gives 14, so the coupling is
  // refused and hand.Lok stays empty. With 28 on both sides it succeeds.
  EXPECT_FALSE(regelaars.KoppelHandregelaar(&hand, lok, true));
  EXPECT_EQ(hand.Lok, nullptr);
  ASSERT_EQ(mdi.getoond.size(), 1u);
  EXPECT_NE(mdi.getoond[0].find("Bij handregelaar Links komt het aantal stappen niet overeen"), std::string::npos);
  EXPECT_NE(mdi.getoond[0].find("(28)."), std::string::npos);
  centrale.stappen = 28;
  EXPECT_TRUE(regelaars.KoppelHandregelaar(&hand, lok, true));
  EXPECT_EQ(hand.Lok, lok);
  // Without the check nothing is asked.
  centrale.stappen = 14;
  EXPECT_TRUE(regelaars.KoppelHandregelaar(&hand, lok, false));

  // Massoth: a state that never becomes known refuses with a message that
  // names the controller and the address (no port: nothing is queued).
  mdi.getoond.clear();
  u_varia::DigitaalSysteem = 15;
  // The Intellibox part left the controller coupled, so it is freed before the next station is
  // tried.
  hand.Lok = nullptr;
  // The status is 0 and MassothInitLoc answers false, so no state of the address can be had.
  EXPECT_FALSE(regelaars.KoppelHandregelaar(&hand, lok, true));
  ASSERT_EQ(mdi.getoond.size(), 1u);
  EXPECT_NE(mdi.getoond[0].find("Links"), std::string::npos);
  EXPECT_NE(mdi.getoond[0].find("adres 3"), std::string::npos);
  EXPECT_EQ(mdi.getoond[0].find("bla"), std::string::npos);
  centrale.massothStatus = 0x1C01;
  EXPECT_TRUE(regelaars.KoppelHandregelaar(&hand, lok, true));
}

// Push buttons have no throttle position to start from, so the coupling copies the run record's
// step 9 into the controller.
TEST_F(Handregelaar, AButtonControllerOfAnAutomaticLocomotiveStartsAtItsStep) {
  hand.handtype = 3;
  mdi.automatisch.insert(lok);
  lok->Stap = 9;
  Koppel();
  EXPECT_EQ(hand.Stap, 9);
  EXPECT_TRUE(hand.StopGevraagd);
}

TEST_F(Handregelaar, DetectorInputsGiveTheButtonsAndFewerThanFourGiveNone) {
  struct Geval {
    const char* ingangen;
    std::set<int> bezet;
    bool rijden, remmen, shift, stoppen, actie;
  };
  // The numbers stand for drive, brake, shift, stop and, optionally, action, in that order.
  // Occupied points 11 and 13 of the first row therefore press drive and shift. With three numbers
  // no button is down, although all three points are occupied.
  const Geval gevallen[] = {
      {"11,12,13,14,", {11, 13}, true, false, true, false, false},
      {"11,12,13,14,15", {12, 14, 15}, false, true, false, true, true},
      {"11,12,13", {11, 12, 13}, false, false, false, false, false},
      {"x,12,13,14,", {0, 12}, true, true, false, false, false},  // no number counts as 0
  };
  hand.handtype = 3;
  Koppel();
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.ingangen);
    hand.ingangen = g.ingangen;
    mdi.bezettePunten = g.bezet;
    regelaars.LeesHandregelaar(&hand, false);
    EXPECT_EQ(hand.Rijden, g.rijden);
    EXPECT_EQ(hand.Remmen, g.remmen);
    EXPECT_EQ(hand.Shift, g.shift);
    EXPECT_EQ(hand.Stoppen, g.stoppen);
    EXPECT_EQ(hand.Actieknop, g.actie);
  }
  // The station's own stop leaves them as they are.
  mdi.bezettePunten = {};
  hand.ingangen = "11,12,13,14,";
  hand.Rijden = true;
  regelaars.LeesHandregelaar(&hand, true);
  EXPECT_TRUE(hand.Rijden);
}

TEST_F(Handregelaar, TheTestPanelPlaysTheThrottleWithoutAPort) {
  u_varia::DigitaalSysteem = 4;
  u_varia::TickNu = 50000;
  // 17 is the step, and the two ones are the light and the button.
  mdi.testPaneel = {17, 0, 1, 1, 0, 0, 0, 0};
  Koppel();
  regelaars.LeesHandregelaar(&hand, false);
  EXPECT_EQ(hand.Stap, 17);
  EXPECT_TRUE(hand.Licht);
  EXPECT_TRUE(hand.Knop);
  EXPECT_FALSE(hand.Vooruit);
  EXPECT_GT(hand.VolgendeLeesTijd, 50000);
  EXPECT_LE(hand.VolgendeLeesTijd, 50500);
  // Kind 1 takes its four buttons from the panel.
  hand.handtype = 1;
  // Among the last four values only one is 0, matching the drive button as the only one expected
  // up.
  mdi.testPaneel = {0, 1, 0, 0, 1, 0, 1, 1};
  regelaars.LeesHandregelaar(&hand, false);
  EXPECT_TRUE(hand.Shift);
  EXPECT_FALSE(hand.Rijden);
  EXPECT_TRUE(hand.Remmen);
  EXPECT_TRUE(hand.Stoppen);
}

// The next read time stays on the grid of the previous one in steps of 125 and lies strictly after
// now. From 0 with now at 1000, itself a multiple, it becomes 1125; from 49000 or 50000 with now
// at 50000 it becomes 50125.
TEST_F(Handregelaar, TheReadTimeJumpsToTheFirstIntervalPastNow) {
  struct Geval {
    int64_t vorige, nu;
  };
  const Geval gevallen[] = {
      {0, 1000},
      {49000, 50000},
      {0, int64_t{3} << 31},        // far past the 32-bit range: one step, no loop
      {50000, 50000},
  };
  u_varia::DigitaalSysteem = 0;  // Selectrix: I = 125
  Koppel();
  for (const Geval& g : gevallen) {
    hand.VolgendeLeesTijd = g.vorige;
    u_varia::TickNu = g.nu;
    regelaars.LeesHandregelaar(&hand, false);
    EXPECT_GT(hand.VolgendeLeesTijd, g.nu);
    EXPECT_LE(hand.VolgendeLeesTijd, g.nu + 125);
    EXPECT_EQ((hand.VolgendeLeesTijd - g.vorige) % 125, 0);
  }
  // The tick is global and the last row left it at 50000.
  u_varia::TickNu = 0;
}

TEST_F(Handregelaar, AnUncouplerGoesToOneControllerWithTheUncouplerAction) {
  // Giving the uncoupler to one controller takes it from another, so both have to stand in the
  // shared list.
  u_varfil::LijstHand = std::make_unique<u_varfil::TLijst<u_varfil::TFileHand>>();
  auto* a = u_varfil::LeesHand("");
  auto* b = u_varfil::LeesHand("");
  ASSERT_TRUE(a && b);
  ::Wissels::TOntkoppel ontkoppel;
  a->f1actie = 3;
  b->f1actie = 1;
  regelaars.ZetHandOntkoppelaar(b, &ontkoppel);
  EXPECT_EQ(b->Ontkoppelaar, nullptr);
  regelaars.ZetHandOntkoppelaar(a, &ontkoppel);
  EXPECT_EQ(a->Ontkoppelaar, &ontkoppel);
  b->f1actie = 3;
  regelaars.ZetHandOntkoppelaar(b, &ontkoppel);
  EXPECT_EQ(b->Ontkoppelaar, &ontkoppel);
  EXPECT_EQ(a->Ontkoppelaar, nullptr);
  u_varfil::LijstHand.reset();
}

// ---- Each kind drives a locomotive through the control step's rules ----

TEST_F(Handregelaar, ADigitalThrottleDrivesAManualLocomotive) {
  // One report has to show on both sides: as the wanted step in the run record and in the stand
  // that the control step is given. Backward is accepted because the locomotive stands still.
  Koppel();
  regelaars.HandRegelaarChanged(&hand, 12, true, false, false);
  EXPECT_EQ(lok->GewensteStap, 12);
  u_lok::THandStand* stand = u_lok::TLokDiensten().GeefHandStand(*lok);
  ASSERT_NE(stand, nullptr);
  EXPECT_EQ(stand->Stap, 12);
  EXPECT_TRUE(stand->Licht);
  EXPECT_FALSE(stand->Vooruit);
}

TEST_F(Handregelaar, PushButtonControllersRaiseTheStepWhileDriveIsHeld) {
  for (uint8_t soort : {uint8_t{1}, uint8_t{3}}) {
    SCOPED_TRACE(int(soort));
    hand = {};
    hand.adres = 3;
    hand.handtype = soort;
    hand.ingangen = "21,22,23,24,";
    lok->GewensteStap = 0;
    lok->Stap = 0;
    lok->StartStap = 2;
    Koppel();
    // The two kinds differ only in where the buttons come from: kind 3 reads detector inputs, of
    // which 21 is the first and so means drive. From here on both follow the same path.
    if (soort == 3) {
      mdi.bezettePunten = {21};
      regelaars.LeesHandregelaar(&hand, false);
    } else {
      hand.Rijden = true;  // as the IO card reports it
    }
    ASSERT_TRUE(hand.Rijden);
    u_lok::THandStand* stand = u_lok::TLokDiensten().GeefHandStand(*lok);
    ASSERT_NE(stand, nullptr);
    EXPECT_TRUE(stand->Rijden);
    // With the tick at 100000 the time for raising the step is long past, so a single call may
    // raise it at once.
    lok->OptrekTijd = 0;
    u_varia::TickNu = 100000;
    u_lok::VerwerkHandregelaar(*lok, hand, *stand);
    EXPECT_EQ(lok->GewensteStap, 2);  // from standstill to the start step
  }
  u_varia::TickNu = 0;
}

}  // namespace
