// Hand-driven locomotives: the command station's state reports per system,
// the step setter and the shown step, the report operations of the hand
// throttles, the network state of another PC, hand routes and showing a
// locomotive on the layout.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "modelblok.h"
#include "u_f_baov.h"
#include "u_lok_centrale.h"
#include "u_lok_diensten.h"
#include "u_lok_handrijden.h"
#include "u_lok_rij.h"
#include "u_systemen.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varnet.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace {

using namespace u_systemen;
using u_lok::TLokRij;

// Collects what the engine writes instead of showing it. Log entries keep their category as a
// "category:" prefix, and boxes go to a separate list, so a test can prove that a message was
// logged without a box appearing.
class HandrMdi : public u_varrdn::TMdiModel {
 public:
  std::vector<std::string> logs;
  std::vector<std::string> meldingen;
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override {
    logs.push_back(std::to_string(Categorie) + ":" + Tekst);
  }
  void ToonMelding(const std::string& Tekst) override { meldingen.push_back(Tekst); }
};

// Gives the same step count for whatever protocol is asked, so a test picks the decoder's step
// range by setting stappen before the call. The starting value of 28 holds where a test does not
// change it.
class HandrCentrale : public u_lok::TCentraleDiensten {
 public:
  int stappen = 28;
  int GetStapAant(const std::string&) const override { return stappen; }
};

// The light goes straight to LichtAan; reversals, function states, function
// wishes and restriction rebuilds are counted.
class HandrLokDiensten : public u_lok::TLokDiensten {
 public:
  // Keeps the calls in order with the unit concerned, so an empty list proves that the light
  // service was not called at all.
  std::vector<std::pair<TLokRij*, bool>> licht;
  std::vector<TLokRij*> gekeerd;
  // Holds the last wish per function number without telling locomotives apart. A function missing
  // from the map got no wish, which differs from one that was wished off. Tests clear it between
  // reports.
  std::map<int, bool> functies;
  int functieStanden = 0;
  int beperkingen = 0;
  int stuurstand = 0;
  void ZetLicht(TLokRij& Rij, bool Aan) override {
    licht.emplace_back(&Rij, Aan);
    Rij.LichtAan = Aan;
  }
  // Really flips the unit, so a coupled unit that was reversed exactly once ends with the opposite
  // Vooruit. A second call for the same report would turn it back and show up in gekeerd.
  void KeerRichting(TLokRij& Rij) override {
    gekeerd.push_back(&Rij);
    Rij.Vooruit = !Rij.Vooruit;
  }
  // Only counts. It leaves Versturen as it is, so any change to that flag seen in a test comes
  // from the engine code itself.
  void BepaalFunctieStanden(TLokRij&) override { ++functieStanden; }
  void ZetFunctieGewenst(TLokRij&, int Nummer, bool Aan) override { functies[Nummer] = Aan; }
  void BouwBeperkingen(TLokRij&) override { ++beperkingen; }
  void StuurStapNaarStuurstand(TLokRij&) override { ++stuurstand; }
};

class HandrijdenTest : public ::testing::Test {
 protected:
  // The engine reaches its services through global pointers and reads its mode from globals. The
  // old values are saved before a test changes them, so that TearDown can put them back and tests
  // do not depend on their order.
  void SetUp() override {
    u_varrdn::f_mdi = &mdi;
    u_lok::ZetCentraleDiensten(&centrale);
    u_lok::ZetLokDiensten(&diensten);
    // Which undecoded kinds have been logged is remembered outside the fixture. Without clearing
    // it, a kind reported by an earlier test would stay silent here and the log counts would be
    // too low.
    u_lok::WisGemeldeMeldingSoorten();
    oudSysteem = u_varia::DigitaalSysteem;
    oudTick = u_varia::TickNu;
    oudBlok = u_varia::BlokSysteem;
    oudNetwerk = u_varia::NetwerkModus;
    // A fixed clock makes times exact: a locomotive that starts running now must get 5000 in
    // RijdtSinds.
    u_varia::TickNu = 5000;
    lok.Vooruit = true;
  }
  // The global pointers refer to members of this fixture, so they must be cleared before those
  // members are destroyed. The hand route services are cleared here too, although only the derived
  // fixture installs them.
  void TearDown() override {
    u_lok::ZetLokDiensten(nullptr);
    u_lok::ZetCentraleDiensten(nullptr);
    u_lok::ZetHandrouteDiensten(nullptr);
    u_lok::WisGemeldeMeldingSoorten();
    u_varrdn::f_mdi = nullptr;
    u_varia::DigitaalSysteem = oudSysteem;
    u_varia::TickNu = oudTick;
    u_varia::BlokSysteem = oudBlok;
    u_varia::NetwerkModus = oudNetwerk;
  }
  // Appends the values one char at a time, so zero bytes stay part of the report. A C string
  // literal converted to std::string would stop at the first one.
  static std::string Bytes(std::initializer_list<int> Waarden) {
    std::string s;
    for (int w : Waarden) s += static_cast<char>(w);
    return s;
  }
  // Counts entries that contain the text, not occurrences. The category prefix therefore does not
  // get in the way.
  int AantalLogs(const std::string& Deel) const {
    int n = 0;
    for (const std::string& l : mdi.logs) n += l.find(Deel) != std::string::npos ? 1 : 0;
    return n;
  }

  HandrMdi mdi;
  HandrCentrale centrale;
  HandrLokDiensten diensten;
  // Declared after the service objects, so it is destroyed before them.
  TLokRij lok;
  uint8_t oudSysteem = 0;
  int64_t oudTick = 0;
  bool oudBlok = false;
  bool oudNetwerk = false;
};

// ---------------------------------------------------------------------------
// The station's report per system

TEST_F(HandrijdenTest, ReportBytesGiveStepDirectionLightAndProtocolPerSystem) {
  // One report with the state it must lead to. The table needs both the kind and the step count
  // because the same byte reads differently per system and kind.
  struct Geval {
    const char* naam;
    uint8_t systeem;
    int soort;
    std::string bytes;
    int stappen;          // the protocol's step count
    bool snelheidGemeld;  // Intellibox: the locomotive reports speeds
    int stap;             // expected
    bool vooruit;
    bool licht;
    const char* protocol;  // expected protocol ("" unchanged)
  };
  // Worked examples: Selectrix 0x43 is 0100 0011, so bit 6 gives the light, bit 5 clear means
  // forwards and the low five bits give step 3. Lenz kind 3 with 0x8A, 0x50 has bit 7 set for
  // forwards, 0x0A for step 10, bit 4 of the second byte for the light and bits 5 and 6 for mode
  // 2.
  const Geval gevallen[] = {
      {"Selectrix 0x25: step 5, backwards, dark", kSelectrix, 0, Bytes({0x25}), 28, false, 5, false, false, ""},
      {"Selectrix light bit 6, forwards", kSelectrix2000, 0, Bytes({0x43}), 28, false, 3, true, true, ""},
      {"Selectrix step above the count is cut", kSelectrix, 0, Bytes({0x1F}), 14, false, 14, true, false, ""},
      {"Lenz kind 2: bit 6 forwards", kLenz, 2, Bytes({0x45}), 28, false, 5, true, false, ""},
      {"Lenz kind 3: mode 2 is 28 steps, light bit 4", kLenz, 3, Bytes({0x8A, 0x50}), 28, false, 10, true, true,
       "28"},
      {"Lenz kind 3: mode 0 is 14 steps, backwards", kLenz, 3, Bytes({0x06, 0x00}), 28, false, 6, false, false, "14"},
      {"Lenz kind 3: mode 3 keeps the step", kLenz, 3, Bytes({0x8A, 0x70}), 28, false, 7, true, true, ""},
      {"Intellibox: light bit 0, forward bit 1", kIntellibox, 0, Bytes({12, 0x03}), 28, false, 12, true, true, ""},
      {"Intellibox speed 100 is step 23 of 28", kIntellibox, 0, Bytes({100, 0x02}), 28, true, 23, true, false, ""},
      {"Intellibox speed 2 is step 1", kIntellibox, 0, Bytes({2, 0x02}), 28, true, 1, true, false, ""},
      {"LocoNet backwards", kLoconet, 0, Bytes({3, 0x00}), 28, false, 3, false, false, ""},
      {"ECoS one byte keeps the direction", kEcos, 0, Bytes({4}), 28, false, 4, true, false, ""},
      {"Massoth kind 0 with direction", kMassoth, 0, Bytes({6, 0x00}), 28, false, 6, false, false, ""},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TLokRij r;
    r.Vooruit = true;
    // The starting step 7 and protocol "27" differ from what the other rows report, so a row that
    // must keep the step or protocol is told apart from one that sets it.
    r.HuidigeStap() = 7;
    r.GewensteStap = 7;
    r.Protocol = "27";
    r.SnelheidGemeld = g.snelheidGemeld;
    u_varia::DigitaalSysteem = g.systeem;
    centrale.stappen = g.stappen;
    u_lok::VerwerkDigitaleWaarde(r, g.bytes, static_cast<uint8_t>(g.soort));
    EXPECT_EQ(r.HuidigeStap(), g.stap);
    // The wished step must move along with the current one; otherwise the two would disagree after
    // a report from the station.
    EXPECT_EQ(r.GewensteStap, g.stap);
    EXPECT_EQ(r.Vooruit, g.vooruit);
    EXPECT_EQ(r.LichtAan, g.licht);
    // An empty expected protocol means that the starting "27" must survive, and then
    // ProtocolGewijzigd must stay false as well.
    EXPECT_EQ(r.Protocol, *g.protocol ? g.protocol : "27");
    EXPECT_EQ(r.ProtocolGewijzigd, *g.protocol != 0);
    EXPECT_EQ(r.LaatsteLocStand, g.bytes);
    EXPECT_EQ(r.VolgendeStapTijd, 0);
  }
  // Checked once after the loop, because the log is shared by the rows: none of these kinds may
  // end up in the branch for undecoded reports.
  EXPECT_TRUE(mdi.logs.empty());
}

TEST_F(HandrijdenTest, SelectrixBitSevenSwitchesFunctionAOnlyInModesZeroAndSix) {
  u_varia::DigitaalSysteem = kSelectrix;
  for (int modus : {0, 6, 2}) {
    SCOPED_TRACE(modus);
    TLokRij r;
    auto f = std::make_unique<u_lok::TLokFunc>();
    f->Letter = 'A';
    f->Gedrag() = static_cast<uint8_t>(modus);
    // The raw pointer is taken before the move, since the map owns the function afterwards and f
    // is empty.
    u_lok::TLokFunc* a = f.get();
    r.Functies.emplace("A", std::move(f));
    // 0x83 is 1000 0011: bit 7 asks for function A and the low bits give step 3. Only the
    // behaviour mode differs between the rounds.
    u_lok::VerwerkDigitaleWaarde(r, Bytes({0x83}), 0);
    EXPECT_EQ(a->Gewenst(), modus != 2);
  }
}

TEST_F(HandrijdenTest, LenzKindTwoTakesTheLightOutputFromBitFiveAndMassothKindOneOnlyTheLight) {
  u_varia::DigitaalSysteem = kLenz;
  // 0x25 is 0010 0101: bit 5 switches the light output on and bit 6 is clear, which means
  // backwards. SetUp put the locomotive forwards, so the direction really has to change.
  u_lok::VerwerkDigitaleWaarde(lok, Bytes({0x25}), 2);
  EXPECT_TRUE(lok.LichtUitgang());
  EXPECT_FALSE(lok.Vooruit);

  TLokRij m;
  // A step other than the reported byte 1 shows that kind 1 is read as light and not as a speed.
  m.HuidigeStap() = 9;
  u_varia::DigitaalSysteem = kMassoth;
  u_lok::VerwerkDigitaleWaarde(m, Bytes({1}), 1);
  EXPECT_EQ(m.HuidigeStap(), 9);
  EXPECT_TRUE(m.LichtAan);
}

TEST_F(HandrijdenTest, AnUndecodedKindKeepsTheStateAndIsLoggedOncePerKindAndRun) {
  lok.HuidigeStap() = 4;
  lok.LichtUitgang() = true;
  u_varia::DigitaalSysteem = kMarklin;
  // Three identical reports must leave one log entry, because a station can repeat its report over
  // and over.
  for (int i = 0; i < 3; ++i) u_lok::VerwerkDigitaleWaarde(lok, Bytes({9, 3}), 0);
  EXPECT_EQ(lok.HuidigeStap(), 4);
  EXPECT_TRUE(lok.LichtAan);
  EXPECT_EQ(AantalLogs("u_lok.VerwerkDigitaleWaarde: aanvullen!"), 1);

  u_varia::DigitaalSysteem = kLenz;
  // Kind 5 twice and kind 6 once make two entries: the memory works per kind, not per system or
  // per call.
  u_lok::VerwerkDigitaleWaarde(lok, Bytes({9}), 5);
  u_lok::VerwerkDigitaleWaarde(lok, Bytes({9}), 5);
  u_lok::VerwerkDigitaleWaarde(lok, Bytes({9}), 6);
  EXPECT_EQ(lok.HuidigeStap(), 4);
  EXPECT_EQ(AantalLogs("u_f_lok.VerwerkdigitaleWaarde: aanvullen!"), 2);
  EXPECT_TRUE(mdi.meldingen.empty());  // no box inside the control cycle

  // Clearing the memory makes kind 5 count as new again, which brings the total from two to three.
  u_lok::WisGemeldeMeldingSoorten();
  u_lok::VerwerkDigitaleWaarde(lok, Bytes({9}), 5);
  EXPECT_EQ(AantalLogs("u_f_lok.VerwerkdigitaleWaarde: aanvullen!"), 3);
}

TEST_F(HandrijdenTest, AnEmptyReportDoesNothing) {
  u_varia::DigitaalSysteem = kIntellibox;
  lok.HuidigeStap() = 3;
  // Set beforehand because a handled report can clear this flag. That it is still set shows that
  // an empty report returns before any of its effects.
  lok.Versturen() = true;
  u_lok::VerwerkDigitaleWaarde(lok, "", 0);
  EXPECT_EQ(lok.HuidigeStap(), 3);
  EXPECT_TRUE(lok.Versturen());
  EXPECT_TRUE(diensten.licht.empty());
}

TEST_F(HandrijdenTest, NothingIsSentUnlessTheFunctionStatesWereDeterminedAgain) {
  // Selectrix: the state came from the station.
  u_varia::DigitaalSysteem = kSelectrix;
  // The step changes from 0 to 5, yet the flag must be cleared: the station already knows this
  // state, and sending it back would only repeat it.
  lok.Versturen() = true;
  u_lok::VerwerkDigitaleWaarde(lok, Bytes({0x05}), 0);
  EXPECT_FALSE(lok.Versturen());
  // Intellibox start from standstill: the command must still go out.
  TLokRij ib;
  // The same 0 to 5 change on an Intellibox determines the function states again, and that keeps
  // the command pending. The count of 1 below also shows that the Selectrix report did not
  // determine them.
  ib.Versturen() = true;
  u_varia::DigitaalSysteem = kIntellibox;
  u_lok::VerwerkDigitaleWaarde(ib, Bytes({5, 2}), 0);
  EXPECT_TRUE(ib.Versturen());
  EXPECT_EQ(diensten.functieStanden, 1);
}

TEST_F(HandrijdenTest, ADrivingTrailerGetsTheStep) {
  u_varia::DigitaalSysteem = kLoconet;
  u_varfil::TFileStuu stuurstand;
  lok.Stuurstand = &stuurstand;
  u_lok::VerwerkDigitaleWaarde(lok, Bytes({5, 2}), 0);
  EXPECT_EQ(diensten.stuurstand, 1);
  // The trailer is local to this test while the locomotive belongs to the fixture, so the pointer
  // must not outlive it.
  lok.Stuurstand = nullptr;
}

TEST_F(HandrijdenTest, ALeaderPassesAReversalAndItsLightToTheCoupledUnits) {
  u_varia::DigitaalSysteem = kLoconet;
  TLokRij a, b;
  a.Vooruit = b.Vooruit = true;
  lok.TractieRol = 1;
  lok.Leider = &lok;
  // Role 2 marks a trailing unit and role 1 the leader. The leader points to itself through Leider
  // but is not in its own Tractie list, so it does not show up among the reversed units.
  for (TLokRij* u : {&a, &b}) {
    u->TractieRol = 2;
    u->Leider = &lok;
    lok.Tractie.push_back(u);
  }
  // Bit 1 set means forwards, which is the current direction, so nothing may be passed on as a
  // reversal.
  u_lok::VerwerkDigitaleWaarde(lok, Bytes({0, 0x02}), 0);  // same direction, dark
  EXPECT_TRUE(diensten.gekeerd.empty());
  // 0x01 has the light bit set and the forward bit clear. Each unit must be reversed once, in the
  // order of the list, and receive the light.
  u_lok::VerwerkDigitaleWaarde(lok, Bytes({0, 0x01}), 0);  // backwards, light on
  EXPECT_EQ(diensten.gekeerd, (std::vector<TLokRij*>{&a, &b}));
  EXPECT_FALSE(a.Vooruit);
  EXPECT_TRUE(a.LichtAan);
  EXPECT_TRUE(b.LichtAan);
  // The coupled units are locals of this test, so the list is emptied before they disappear.
  lok.Tractie.clear();
  lok.Leider = nullptr;
}

// ---------------------------------------------------------------------------
// The step setter

TEST_F(HandrijdenTest, ARepeatedStepReturnsFalseAndLeavesTheShownStep) {
  u_varia::DigitaalSysteem = kIntellibox;
  lok.HuidigeStap() = 6;
  // No decoder step count used here reaches 42, so a recalculated shown step would be noticed.
  lok.GetoondeStap = 42;
  EXPECT_FALSE(u_lok::ZetHuidigeStap(lok, 6));
  EXPECT_EQ(lok.GetoondeStap, 42);
  EXPECT_EQ(diensten.functieStanden, 0);
}

TEST_F(HandrijdenTest, OnlyAnIntelliboxStartOrStopDeterminesTheFunctionsAgain) {
  struct Geval {
    uint8_t systeem;
    int van, naar;
    bool verwacht;
  };
  // Only a change between zero and a running step counts. Going from 5 to 8 keeps the locomotive
  // running, and the other systems do not determine the functions again at all.
  const Geval gevallen[] = {{kIntellibox, 0, 5, true},  {kIntellibox, 5, 0, true}, {kIntellibox, 5, 8, false},
                            {kLoconet, 0, 5, false}, {kSelectrix, 5, 0, false}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.systeem) + ": " + std::to_string(g.van) + "->" + std::to_string(g.naar));
    u_varia::DigitaalSysteem = g.systeem;
    TLokRij r;
    r.HuidigeStap() = static_cast<uint8_t>(g.van);
    // The counter runs on across the rows, so each row compares the difference and not the total.
    const int voor = diensten.functieStanden;
    EXPECT_EQ(u_lok::ZetHuidigeStap(r, static_cast<uint8_t>(g.naar)), g.verwacht);
    EXPECT_EQ(diensten.functieStanden - voor, g.verwacht ? 1 : 0);
  }
}

TEST_F(HandrijdenTest, TheShownStepFollowsDecoderStepsOrCalibratedSpeeds) {
  struct Geval {
    const char* naam;
    int rijdenMet;
    int stappen;
    int kmh;  // km/h of the step (calibrated speeds)
    int stap;
    int verwacht;
  };
  // Decoder steps: start step 3, maximum of the direction 20, setting 18.
  const Geval gevallen[] = {
      {"decoder: below the start step", 2, 28, 0, 2, 1},
      {"decoder: counted from the start step", 2, 28, 0, 10, 8},
      {"decoder: capped by the setting", 2, 28, 0, 25, 16},
      {"kmh 28 steps: a fifth", 1, 28, 100, 10, 20},
      {"kmh 28 steps: above the count", 1, 28, 200, 10, 28},
      {"kmh 28 steps: below the start step", 1, 28, 5, 10, 1},
      {"kmh 14 steps: a tenth", 1, 14, 90, 10, 9},
      {"kmh 31 steps count 30", 1, 31, 200, 10, 30},
  };
  // Decoder steps count from start step 3: step 10 shows 10 - 3 + 1 = 8, and step 25 is first cut
  // to 18, which shows 16; the lower setting wins over the maximum of 20. With calibrated speeds,
  // 100 km/h divided by 5 shows 20, and 200 km/h would show 40 but is cut to 28, or to 30 with 31
  // steps.
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TLokRij r;
    r.Vooruit = true;
    r.StartStap = 3;
    r.MaxStap = 20;
    r.MaxStapInstelling(true) = 18;
    r.RijdenMet() = static_cast<uint8_t>(g.rijdenMet);
    // Only the speed of the step being set is filled in, so the shown step must come from that
    // entry of the table.
    r.SnelheidPerStap()[static_cast<size_t>(g.stap)] = static_cast<int16_t>(g.kmh);
    centrale.stappen = g.stappen;
    u_lok::ZetHuidigeStap(r, static_cast<uint8_t>(g.stap));
    EXPECT_EQ(r.GetoondeStap, g.verwacht);
  }
}

TEST_F(HandrijdenTest, RunningSinceIsSetOnTheFirstStepAndClearedAtStandstill) {
  u_varia::DigitaalSysteem = kLoconet;
  u_lok::ZetHuidigeStap(lok, 4);
  EXPECT_EQ(lok.RijdtSinds, 5000);
  // The clock moves on while the locomotive keeps running. A change from step 4 to 6 must not
  // restart the time, so 5000 stays until standstill.
  u_varia::TickNu = 9000;
  u_lok::ZetHuidigeStap(lok, 6);
  EXPECT_EQ(lok.RijdtSinds, 5000);
  u_lok::ZetHuidigeStap(lok, 0);
  EXPECT_EQ(lok.RijdtSinds, u_tick::kNietGewapend);
  EXPECT_EQ(lok.GewensteStap, 0);
}

TEST_F(HandrijdenTest, AnAutomaticLocomotiveKeepsItsShownStep) {
  u_varia::DigitaalSysteem = kLoconet;
  lok.Automatisch = true;
  // The step itself is taken, but the shown step of an automatic locomotive is left alone by the
  // setter; 77 would be overwritten otherwise.
  lok.GetoondeStap = 77;
  u_lok::ZetHuidigeStap(lok, 4);
  EXPECT_EQ(lok.HuidigeStap(), 4);
  EXPECT_EQ(lok.GetoondeStap, 77);
}

// ---------------------------------------------------------------------------
// Report operations of the hand throttles

TEST_F(HandrijdenTest, AutomaticLocomotivesAndTrailingUnitsIgnoreThrottleReports) {
  struct Geval {
    const char* naam;
    uint8_t systeem;
    // Takes a pointer because every report is also tried with nullptr at the end of the loop.
    std::function<void(TLokRij*)> meld;
    bool volgLocNeemt;  // a trailing unit takes it
  };
  const Geval gevallen[] = {
      {"Selectrix", kSelectrix, [](TLokRij* r) { u_lok::VerwerkSelectrixStand(r, 0x05); }, false},
      {"Intellibox state", kIntellibox, [](TLokRij* r) { u_lok::VerwerkIbLocStand(r, 6, 2, 0); }, false},
      {"speed alone", kLoconet, [](TLokRij* r) { u_lok::VerwerkSnelheidMelding(r, 5); }, false},
      {"direction byte", kLoconet, [](TLokRij* r) { u_lok::VerwerkRichtingFuncties(r, 0x20); }, false},
      {"function group", kLoconet, [](TLokRij* r) { u_lok::VerwerkFunctieGroep(r, 1, 5, 1); }, false},
      {"Lenz", kLenz, [](TLokRij* r) { u_lok::VerwerkLenzStand(r, 0x45, 1, 2); }, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_varia::DigitaalSysteem = g.systeem;
    TLokRij automatisch;
    automatisch.Automatisch = true;
    TLokRij volg;
    volg.TractieRol = 2;
    // The map does not tell locomotives apart, so it must be empty before each row and still empty
    // after the automatic locomotive, or the trailing unit would be judged on old wishes.
    diensten.functies.clear();
    g.meld(&automatisch);
    EXPECT_EQ(automatisch.HuidigeStap(), 0);
    EXPECT_TRUE(automatisch.Vooruit);
    EXPECT_TRUE(diensten.functies.empty());
    g.meld(&volg);
    // The reports touch different things: a speed changes the step, 0x20 the direction and a
    // function group only the wishes. Any one of the three counts as taken.
    const bool veranderd = volg.HuidigeStap() != 0 || !volg.Vooruit || !diensten.functies.empty();
    EXPECT_EQ(veranderd, g.volgLocNeemt);
    // There is nothing to compare here: a report without a locomotive simply has to return.
    g.meld(nullptr);
  }
}

TEST_F(HandrijdenTest, AReportOfAnotherSystemIsNotTaken) {
  u_varia::DigitaalSysteem = kLenz;
  // Each operation is called under a system it does not belong to. The bytes would give a step or
  // functions if they were read, so the untouched start values prove the refusal.
  u_lok::VerwerkSelectrixStand(&lok, 0x05);
  u_lok::VerwerkIbLocStand(&lok, 6, 2, 0xFF);
  u_lok::VerwerkSnelheidMelding(&lok, 5);
  u_varia::DigitaalSysteem = kIntellibox;
  u_lok::VerwerkLenzStand(&lok, 0x45, 0x0F, 2);
  EXPECT_EQ(lok.HuidigeStap(), 0);
  EXPECT_TRUE(diensten.functies.empty());
}

TEST_F(HandrijdenTest, AnIntelliboxSpeedOfOneIsStandstillExceptOnFourteenStepDecoders) {
  u_varia::DigitaalSysteem = kIntellibox;
  // The second number is the step expected for a reported speed of 1. Counts 15 and 31 keep it as
  // step 1, while 27 and 28 turn it into standstill.
  const std::pair<int, int> gevallen[] = {{28, 0}, {15, 1}, {31, 1}, {27, 0}};
  for (auto [stappen, verwacht] : gevallen) {
    SCOPED_TRACE(stappen);
    centrale.stappen = stappen;
    TLokRij r;
    u_lok::VerwerkIbLocStand(&r, 1, 2, 0);
    EXPECT_EQ(r.HuidigeStap(), verwacht);
  }
}

TEST_F(HandrijdenTest, AnIntelliboxStateSwitchesOnlyFourFunctionsWhenASecondDecoderCarriesSome) {
  u_varia::DigitaalSysteem = kIntellibox;
  lok.FunctieAdres() = 200;
  lok.FunctieTekstLengte = 8;
  lok.FunctieTekstLengte2 = 12;
  u_lok::VerwerkIbLocStand(&lok, 0, 2, 0x0F);
  // Comparing the whole map also proves that functions 5 to 8 get no wish at all, not even an off,
  // so the functions of the second decoder are not disturbed.
  EXPECT_EQ(diensten.functies, (std::map<int, bool>{{1, true}, {2, true}, {3, true}, {4, true}}));

  diensten.functies.clear();
  TLokRij een;  // one decoder: functions 1 to 8
  // 0x81 sets bit 0 and bit 7, so functions 1 and 8 go on and the six between them are explicitly
  // wished off.
  u_lok::VerwerkIbLocStand(&een, 0, 2, 0x81);
  ASSERT_EQ(diensten.functies.size(), 8u);
  EXPECT_TRUE(diensten.functies[1]);
  EXPECT_FALSE(diensten.functies[4]);
  EXPECT_TRUE(diensten.functies[8]);
}

TEST_F(HandrijdenTest, ALocoNetDirectionByteReversesWithoutChangingTheSpeed) {
  u_varia::DigitaalSysteem = kLoconet;
  lok.HuidigeStap() = 9;
  lok.Vooruit = true;
  // Together 0x35: bit 5 means backwards, bit 4 is the light, and the low bits 0101 switch
  // functions 1 and 3 on and 2 and 4 off.
  u_lok::VerwerkRichtingFuncties(&lok, 0x20 | 0x10 | 0x05);
  EXPECT_FALSE(lok.Vooruit);
  EXPECT_EQ(lok.HuidigeStap(), 9);
  EXPECT_TRUE(lok.LichtAan);
  EXPECT_EQ(diensten.functies, (std::map<int, bool>{{1, true}, {2, false}, {3, true}, {4, false}}));
}

TEST_F(HandrijdenTest, ASpeedAloneKeepsDirectionAndLightOutput) {
  u_varia::DigitaalSysteem = kIntellibox;
  // This report carries neither direction nor light, so both must come from the locomotive's own
  // state. Backwards with the light output on would be lost if defaults were filled in.
  lok.Vooruit = false;
  lok.LichtUitgang() = true;
  u_lok::VerwerkSnelheidMelding(&lok, 7);
  EXPECT_EQ(lok.HuidigeStap(), 7);
  EXPECT_FALSE(lok.Vooruit);
  EXPECT_TRUE(lok.LichtAan);
}

TEST_F(HandrijdenTest, FunctionGroupsSetTheirFunctionsFromBitZeroOn) {
  u_varia::DigitaalSysteem = kLoconet;
  // Bit 0 belongs to the first function number: 0x05 is 101, so 9 is on, 10 off and 11 on. The
  // last argument limits how many bits are read.
  u_lok::VerwerkFunctieGroep(&lok, 0x05, 9, 3);
  EXPECT_EQ(diensten.functies, (std::map<int, bool>{{9, true}, {10, false}, {11, true}}));
  diensten.functies.clear();
  u_lok::VerwerkFunctieGroep(&lok, 0xFF, 20, 0);
  EXPECT_TRUE(diensten.functies.empty());
}

TEST_F(HandrijdenTest, LenzStatesOfKindsTwoAndThreeCarryFunctionsOneToFour) {
  u_varia::DigitaalSysteem = kLenz;
  // The second byte is 0x59: its high part gives mode 2 and so protocol "28", its low bits 1001
  // give functions 1 and 4.
  u_lok::VerwerkLenzStand(&lok, 0x8A, 0x50 | 0x09, 3);
  EXPECT_EQ(lok.HuidigeStap(), 10);
  EXPECT_EQ(lok.Protocol, "28");
  EXPECT_EQ(diensten.functies, (std::map<int, bool>{{1, true}, {2, false}, {3, false}, {4, true}}));
  diensten.functies.clear();
  // Kind 4 must be dropped as a whole; read as kind 2, 0x45 would have given step 5.
  u_lok::VerwerkLenzStand(&lok, 0x45, 0x0F, 4);
  EXPECT_TRUE(diensten.functies.empty());
  EXPECT_EQ(lok.HuidigeStap(), 10);
}

// ---------------------------------------------------------------------------
// The network state of another PC

TEST_F(HandrijdenTest, TheNetworkStateIsTakenOnlyByAHandedOverLocoAndCapped) {
  // Builds a message in the order word, step byte, state byte, train length word. The state byte
  // holds the light in bit 0, forwards in bit 1 and the step offset from bit 2 up.
  const auto bericht = [](int Stap, int Stand, int Lengte) {
    return u_varnet::CodeerWoord(3) + Bytes({Stap, Stand}) + u_varnet::CodeerWoord(Lengte);
  };
  lok.HuidigeStap() = 2;
  // NetwerkLok is still at its start value, so the message must be ignored and step 2 stays.
  u_lok::ZetNetwerkStand(&lok, bericht(9, 3, 250));
  EXPECT_EQ(lok.HuidigeStap(), 2);

  lok.NetwerkLok = 2;
  lok.PuntControle = true;
  lok.Vooruit = false;
  // Step 255 is cut to the decoder's 28, and state 3 sets light and forwards. Vooruit and
  // PuntControle were set the other way just before, so both have to change.
  u_lok::ZetNetwerkStand(&lok, bericht(255, 3, 250));
  EXPECT_EQ(lok.HuidigeStap(), 28);
  EXPECT_EQ(lok.GewensteStap, 28);
  EXPECT_FALSE(lok.PuntControle);
  EXPECT_TRUE(lok.LichtAan);
  EXPECT_TRUE(lok.Vooruit);
  EXPECT_EQ(lok.TreinLengte, 250);
  EXPECT_TRUE(lok.FunctiesGewijzigd);
  EXPECT_TRUE(lok.Versturen());

  centrale.stappen = 14;
  u_lok::ZetNetwerkStand(&lok, bericht(20, 0, 250));
  EXPECT_EQ(lok.HuidigeStap(), 14);
  // Without its last part the message is refused entirely; otherwise the step would have become 9.
  u_lok::ZetNetwerkStand(&lok, bericht(9, 0, 250).substr(0, 5));  // too short
  EXPECT_EQ(lok.HuidigeStap(), 14);
}

TEST_F(HandrijdenTest, TheNetworkStateBitsGiveTheStepOffsetAndLeaveBlockSystemsAlone) {
  lok.NetwerkLok = 1;
  lok.RijdenMet() = 2;
  const std::string basis = u_varnet::CodeerWoord(3);
  u_lok::ZetNetwerkStand(&lok, basis + Bytes({4, 0}) + u_varnet::CodeerWoord(999));
  EXPECT_EQ(lok.StapAfwijking(), -5);
  // The offset is stored with 5 added so that it can be negative: 0 reads as -5 and 15 as 10.
  u_lok::ZetNetwerkStand(&lok, basis + Bytes({4, 15 << 2}) + u_varnet::CodeerWoord(999));
  EXPECT_EQ(lok.StapAfwijking(), 10);

  u_varia::BlokSysteem = true;
  lok.LichtAan = false;
  lok.Vooruit = true;
  // State 1 would mean light on and backwards. In a block system neither may be taken from the
  // message.
  u_lok::ZetNetwerkStand(&lok, basis + Bytes({4, 1}) + u_varnet::CodeerWoord(999));
  EXPECT_FALSE(lok.LichtAan);
  EXPECT_TRUE(lok.Vooruit);
}

TEST_F(HandrijdenTest, ANewTrainLengthRebuildsLengthDependentRestrictions) {
  lok.NetwerkLok = 1;
  // The length for which the restrictions were last built. The double does not update it, so it
  // stays 300 throughout the test.
  lok.BeperkingenLengte = 300;
  const std::string basis = u_varnet::CodeerWoord(3) + Bytes({0, 2});
  u_lok::ZetNetwerkStand(&lok, basis + u_varnet::CodeerWoord(400));
  EXPECT_EQ(diensten.beperkingen, 0);  // nothing depends on the length
  lok.LengteBeperkingen() = true;
  // The train length goes back from 400 to 300 here, yet nothing is rebuilt: the comparison is
  // with BeperkingenLengte and not with the previous train length.
  u_lok::ZetNetwerkStand(&lok, basis + u_varnet::CodeerWoord(300));
  EXPECT_EQ(diensten.beperkingen, 0);
  u_lok::ZetNetwerkStand(&lok, basis + u_varnet::CodeerWoord(400));
  EXPECT_EQ(diensten.beperkingen, 1);
}

// ---------------------------------------------------------------------------
// Hand routes and showing a locomotive

class HandrRouteDiensten : public u_lok::THandrouteDiensten {
 public:
  std::map<std::string, u_f_baov::THandPuntExtra*> punten;
  std::set<u_f_baov::THandPuntExtra*> bezet;
  std::vector<std::string> gedaan;
  std::map<u_f_baov::THandPuntExtra*, u_varfil::TFileHatr*> routes;
  // Looks a point up by address to get readable records. A null pointer gives "-", so "route 3>-"
  // means a route that has no next point.
  std::string Naam(u_f_baov::THandPuntExtra* p) const {
    for (const auto& [n, q] : punten)
      if (q == p) return n;
    return "-";
  }
  // An unknown number gives nullptr, which is how a deleted hand point appears to the engine.
  u_f_baov::THandPuntExtra* GeefHandpunt(const std::string& Nummer) override {
    auto it = punten.find(Nummer);
    return it == punten.end() ? nullptr : it->second;
  }
  bool IsHandpuntBezet(u_f_baov::THandPuntExtra* p) override { return bezet.count(p) != 0; }
  void ZetHandpuntRoute(u_f_baov::THandPuntExtra* p, u_varfil::TFileHatr* r) override { routes[p] = r; }
  void KiesHandmatigeRoute(u_f_baov::THandPuntExtra* Van, u_f_baov::THandPuntExtra* Naar) override {
    gedaan.push_back("route " + Naam(Van) + ">" + Naam(Naar));
  }
  void SpeelGeluid(const std::string& Bestand, uint8_t Vlaggen, const std::string& Oms) override {
    gedaan.push_back("geluid " + Bestand + "," + std::to_string(Vlaggen) + "," + Oms);
  }
  void Piep() override { gedaan.push_back("piep"); }
  // Also moves the locomotive, because the finishing test checks where it ends up. Block 0 in the
  // record stands for taking it out of its block.
  void ZetInBlok(TLokRij& Lok, u_varrdn::TBlok* Blok) override {
    gedaan.push_back("inblok " + std::to_string(Blok ? Blok->Nummer : 0));
    Lok.HuidigBlok = Blok;
  }
  void StartLok(TLokRij&, u_varrdn::TBlok* Start, u_varrdn::TBlok* Doel, bool Verwijder) override {
    gedaan.push_back("start " + std::to_string(Start ? Start->Nummer : 0) + ">" +
                     std::to_string(Doel ? Doel->Nummer : 0) + (Verwijder ? " los" : ""));
  }
  void ToonKnipperendBlok() override { gedaan.push_back("knipper"); }
  void StuurNaarServer(int Code, const std::string& Data) override {
    gedaan.push_back("server " + std::to_string(Code) + ":" + std::to_string(u_varnet::DecodeerWoord(Data)));
  }
};

class HandrouteTest : public HandrijdenTest {
 protected:
  // The base comes first, since it installs the model and services. The points live on the heap,
  // so the raw pointers in route.punten stay valid while the vector grows.
  void SetUp() override {
    HandrijdenTest::SetUp();
    for (const char* n : {"1", "2", "3"}) {
      eigen.push_back(std::make_unique<u_f_baov::THandPuntExtra>(nullptr));
      route.punten[n] = eigen.back().get();
    }
    u_lok::ZetHandrouteDiensten(&route);
    start = testhulp::ModelBlok(mdi, 4);
    eind = testhulp::ModelBlok(mdi, 5);
    ander = testhulp::ModelBlok(mdi, 6);
    // Steps are separated by 0x1B and split by 0x1C into a point number and an instruction. The
    // literals are cut after each escape because a following hex digit such as the A would
    // otherwise be read as part of it.
    hatr.punten = "1\x1C" "A\x1B" "2\x1C" "wissel 7 om\x1B" "3\x1C" "einde";
    hatr.vannaar = "104|105";
    hatr.geluidfout = "bezet.wav";
  }
  void TearDown() override {
    // The block pointer is dropped before the base detaches the model.
    lok.HuidigBlok = nullptr;
    HandrijdenTest::TearDown();
  }
  // Use it only with the numbers from SetUp: the index operator would add an unknown number to the
  // map with a null point.
  u_f_baov::THandPuntExtra* P(const char* n) { return route.punten[n]; }

  std::vector<std::unique_ptr<u_f_baov::THandPuntExtra>> eigen;
  HandrRouteDiensten route;
  u_varfil::TFileHatr hatr;
  u_varrdn::TBlok* start = nullptr;
  u_varrdn::TBlok* eind = nullptr;
  u_varrdn::TBlok* ander = nullptr;
};

TEST_F(HandrouteTest, AHandRouteWhoseFirstPointIsGoneDoesNotStart) {
  // Point 9 does not exist, while point 2 does. The start must be given up before the locomotive
  // or any service is touched.
  hatr.punten = "9\x1C" "A\x1B" "2\x1C" "B";
  u_lok::StartHandmatigeRoute(&lok, &hatr);
  EXPECT_EQ(lok.Handroute, nullptr);
  EXPECT_EQ(lok.VolgendHandpunt, nullptr);
  EXPECT_TRUE(lok.HandrouteRest.empty());
  EXPECT_TRUE(route.gedaan.empty());
}

TEST_F(HandrouteTest, TheStartTakesTheFirstStepAndEachStepSetsTheNextManualRoute) {
  u_lok::StartHandmatigeRoute(&lok, &hatr);
  EXPECT_EQ(lok.Handroute, &hatr);
  EXPECT_EQ(lok.VorigHandpunt, P("1"));
  EXPECT_EQ(lok.VolgendHandpunt, P("2"));
  // The instruction belongs to the point ahead, not to the one just left: the "A" of point 1 is
  // already skipped at the start.
  EXPECT_EQ(lok.HandrouteOpdracht, "wissel 7 om");
  EXPECT_EQ(route.routes[P("2")], &hatr);
  EXPECT_EQ(route.gedaan, (std::vector<std::string>{"route 1>2"}));

  u_lok::VerwerkHandmatigeRoute(&lok);
  EXPECT_EQ(lok.VorigHandpunt, P("2"));
  EXPECT_EQ(lok.VolgendHandpunt, P("3"));
  EXPECT_EQ(lok.HandrouteOpdracht, "einde");
  EXPECT_EQ(route.gedaan.back(), "route 2>3");
}

TEST_F(HandrouteTest, AStepTowardsATakenPointSoundsAndWaitsUntilItIsFree) {
  u_lok::StartHandmatigeRoute(&lok, &hatr);
  // With the next point taken, a step must leave both points as they are. The call can then be
  // repeated and goes on from the same place once the point is free.
  route.bezet.insert(P("2"));
  u_lok::VerwerkHandmatigeRoute(&lok);
  EXPECT_EQ(route.gedaan.back(), "geluid bezet.wav,1,Handmatige route (fout)");
  EXPECT_EQ(lok.VorigHandpunt, P("1"));
  EXPECT_EQ(lok.VolgendHandpunt, P("2"));

  // Without a sound file the refusal is still audible, through the plain beep.
  hatr.geluidfout.clear();
  u_lok::VerwerkHandmatigeRoute(&lok);
  EXPECT_EQ(route.gedaan.back(), "piep");

  route.bezet.clear();
  u_lok::VerwerkHandmatigeRoute(&lok);
  EXPECT_EQ(route.gedaan.back(), "route 2>3");
}

TEST_F(HandrouteTest, FinishingPutsTheLocoIntoTheStartBlockAndStartsItTowardsTheEnd) {
  // Starting in a third block makes it visible that the locomotive is first taken out of its old
  // block and only then put into block 4.
  lok.HuidigBlok = ander;
  u_lok::StartHandmatigeRoute(&lok, &hatr);
  u_lok::VerwerkHandmatigeRoute(&lok);
  route.gedaan.clear();
  // Point 3 is the last one, so this step sets a route without a next point and finishes at once:
  // out of the old block, into the start block, then started towards block 5.
  u_lok::VerwerkHandmatigeRoute(&lok);
  EXPECT_EQ(route.gedaan,
            (std::vector<std::string>{"route 3>-", "inblok 0", "inblok 4", "start 4>5 los"}));
  EXPECT_EQ(lok.HuidigBlok, start);
  EXPECT_EQ(lok.Handroute, nullptr);
  EXPECT_EQ(lok.VorigHandpunt, nullptr);
  EXPECT_EQ(lok.VolgendHandpunt, nullptr);
  EXPECT_TRUE(lok.HandrouteOpdracht.empty());

  // A further step of a finished route does nothing.
  route.gedaan.clear();
  u_lok::VerwerkHandmatigeRoute(&lok);
  EXPECT_TRUE(route.gedaan.empty());
}

TEST_F(HandrouteTest, FinishingWithoutTwoBlocksOnlyEndsTheRoute) {
  const std::pair<const char*, const char*> gevallen[] = {{"104", "one item"}, {"999|105", "unknown start"}};
  for (auto [vannaar, naam] : gevallen) {
    SCOPED_TRACE(naam);
    hatr.vannaar = vannaar;
    hatr.verwijderhandregelaar = false;
    lok.HuidigBlok = ander;
    route.gedaan.clear();
    // With a single point the route has no next one, so the start itself already finishes it. The
    // missing or unknown block then leaves the locomotive where it was.
    hatr.punten = "1\x1C" "A";
    u_lok::StartHandmatigeRoute(&lok, &hatr);
    EXPECT_EQ(route.gedaan, (std::vector<std::string>{"route 1>-"}));
    EXPECT_EQ(lok.HuidigBlok, ander);
    EXPECT_EQ(lok.Handroute, nullptr);
  }
}

TEST_F(HandrouteTest, ShowingALocoBlinksItsBlockOrAsksTheNetwork) {
  lok.DecoderAdres = 23;
  u_lok::ToonLokInBaanoverzicht(&lok);  // no block, no network
  u_lok::ToonLokInBaanoverzicht(nullptr);
  EXPECT_TRUE(route.gedaan.empty());

  // Without a block of its own to blink, the locomotive is asked for over the network: message 32
  // with decoder address 23 as a word.
  u_varia::NetwerkModus = true;
  u_lok::ToonLokInBaanoverzicht(&lok);
  EXPECT_EQ(route.gedaan, (std::vector<std::string>{"server 32:23"}));

  // Network mode is still on, but with a known block the blinking is done here.
  lok.HuidigBlok = start;
  u_lok::ToonLokInBaanoverzicht(&lok);
  EXPECT_TRUE(start->Knipperen);
  EXPECT_EQ(route.gedaan.back(), "knipper");
}

}  // namespace
