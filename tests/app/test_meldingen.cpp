// Reports of Selectrix and Lenz stations, the general texts, and the
// binding of the components' events to the main window's handlers.
#include <gtest/gtest.h>

#include "test_meldingen_hulp.h"

using namespace meldtest;
using namespace ToviComm;

namespace {

// Members are built in the order written and destroyed in reverse, so the settings, the clock and
// the message catcher exist before the window and outlive it. Keep mdi last.
class Meldingen : public ::testing::Test {
 protected:
  MeldInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  MeldMdi mdi;
};

// Selectrix: two feedback modules at bus address 5 (points from 101 and
// 201), a Selectrix function decoder at 5, a locomotive at 5 and a hand
// controller 6.
class Selectrix : public Meldingen {
 protected:
  u_varrdn::TWisselDec* dec = nullptr;
  // Two modules share address 5 on purpose, so that a test can tell which of them receives a
  // value.
  void SetUp() override {
    u_varia::DigitaalSysteem = 0;
    mdi.Module(5, "B", 101);
    mdi.Module(5, "B", 201);
    dec = mdi.Decoder(5, 1);
    mdi.Lok(5);
    mdi.Hand(6);
  }
  // A module covers eight points from its first number, so 101 stands for 101 to 108 and cannot
  // overlap the module from 201.
  bool ModuleKreeg(int eersteNr) const {
    for (const auto& p : mdi.punten)
      if (p.first >= eersteNr && p.first < eersteNr + 8) return true;
    return false;
  }
};

TEST_F(Selectrix, EachRoleTakesThePairWhenItsBusMatches) {
  struct Geval {
    bool meerBussen;
    uint8_t bztBus, funBus, locBus;
    uint8_t adres;
    bool module, decoder, lok;
  };
  // With several buses the top bit of the address gives the bus and the lower seven the address:
  // 0x85 is address 5 on bus 1, 0x05 the same address on bus 0. Each role compares that bus with
  // its own setting, so one pair can reach some roles and miss others.
  const Geval gevallen[] = {
      {false, 0, 0, 0, 0x05, true, true, true},
      // Without several buses the top bit is not looked at.
      {false, 1, 1, 1, 0x85, true, true, true},
      // Feedback on bus 1: a pair of bus 0 reaches only decoders and locos.
      {true, 1, 0, 0, 0x05, false, true, true},
      {true, 1, 0, 0, 0x85, true, false, false},
      {true, 0, 1, 0, 0x85, false, true, false},
      {true, 0, 0, 1, 0x85, false, false, true},
      // A bus setting other than 0 or 1 takes nothing.
      {true, 2, 2, 2, 0x05, false, false, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(testing::Message() << "meer=" << g.meerBussen << " adres=" << int(g.adres) << " bzt/fun/loc="
                                    << int(g.bztBus) << int(g.funBus) << int(g.locBus));
    // A new window for each case, because recorded points and decoder values from an earlier case
    // would make the next one pass or fail wrongly.
    MeldMdi m;
    m.Module(5, "B", 101);
    auto* d = m.Decoder(5, 1);
    m.Lok(5);
    u_varia::SelMeerBussen = g.meerBussen;
    u_varia::SelBztBus = g.bztBus;
    u_varia::SelFunBus = g.funBus;
    u_varia::SelLocBus = g.locBus;
    m.CentraleMeldingen().com_digitaalSelDoeIets(g.adres, 0x21);
    EXPECT_EQ(!m.punten.empty(), g.module);
    EXPECT_EQ(d->Waarde == 0x21, g.decoder);
    // The loco gets the address without the bus bit (5, also for 0x85), while the test window gets
    // the raw number, 133 for 0x85. The test window also shows pairs that no role takes.
    EXPECT_EQ(m.lokMeldingen == std::vector<std::string>{"Sel(5,33)"}, g.lok);
    EXPECT_EQ(m.testVenster, std::vector<std::string>{"Selectrix " + std::to_string(g.adres) + " 33 0"});
  }
}

TEST_F(Selectrix, OnlyTheFirstModuleWithTheAddressReceivesTheValue) {
  // 0x03 has bits 0 and 1 set. Bit 0 belongs to the first point, so 101 and 102 become occupied
  // and 103 is reported as free; free points are passed on too.
  mdi.CentraleMeldingen().com_digitaalSelDoeIets(5, 0x03);
  EXPECT_TRUE(ModuleKreeg(101));
  EXPECT_FALSE(ModuleKreeg(201));
  EXPECT_EQ(mdi.punten[0], std::make_pair(101, true));
  EXPECT_EQ(mdi.punten[2], std::make_pair(103, false));
}

TEST_F(Selectrix, PairsAreIgnoredWhilePollingOrDuringTheStationsStop) {
  // The two flags are set one after the other, never together, so each has to block the pair by
  // itself. A blocked pair does not even reach the test window.
  mdi.PollNu = true;
  mdi.CentraleMeldingen().com_digitaalSelDoeIets(5, 0x03);
  mdi.PollNu = false;
  mdi.systeemNoodstop = true;
  mdi.CentraleMeldingen().com_digitaalSelDoeIets(5, 0x03);
  EXPECT_TRUE(mdi.punten.empty());
  EXPECT_EQ(dec->Waarde, 0);
  EXPECT_TRUE(mdi.lokMeldingen.empty());
  EXPECT_TRUE(mdi.testVenster.empty());
}

TEST_F(Selectrix, WithoutRunRecordTheHandControllerOfTheAddressTakesTheByte) {
  // Step 19, light (bit 6), function (bit 7), bit 5 clear: forward.
  mdi.CentraleMeldingen().com_digitaalSelDoeIets(6, 0xD3);
  // Bit 5 set: backward.
  mdi.CentraleMeldingen().com_digitaalSelDoeIets(6, 0x21);
  // No run record and no controller: nothing.
  mdi.CentraleMeldingen().com_digitaalSelDoeIets(7, 0x21);
  EXPECT_EQ(mdi.handMeldingen, (std::vector<std::string>{"hand 6: 19 1 1 1", "hand 6: 1 0 0 0"}));
  EXPECT_TRUE(mdi.lokMeldingen.empty());
}

// Lenz: module 3 takes nibbles; turnouts 10 and 11.
class Lenz : public Meldingen {
 protected:
  u_varrdn::TBezetmelder* module = nullptr;
  OpnameWissel w10, w11;
  OpnameSchakelaar s12;
  void SetUp() override {
    u_varia::DigitaalSysteem = 4;
    module = mdi.Module(3, "BL", 301);
  }
  // Uses at() so that an empty module value throws and fails the test instead of reading outside
  // the string.
  uint8_t Waarde() const { return static_cast<uint8_t>(module->LaatsteWaarde.at(0)); }
};

TEST_F(Lenz, ANibbleReplacesOneHalfOfTheModuleValue) {
  struct Geval {
    uint16_t helft;
    uint8_t nibble;
    uint8_t verwacht;
  };
  // The start value is 0xA5. Half 1 replaces the low nibble (0xA3) and half 2 the high one (0x35);
  // half 0 is handled as the high one too. A nibble of 0 clears its half and leaves the other as
  // it was.
  const Geval gevallen[] = {{1, 0x3, 0xA3}, {2, 0x3, 0x35}, {0, 0x3, 0x35}, {1, 0xF, 0xAF}, {2, 0x0, 0x05}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(testing::Message() << "helft " << g.helft << " nibble " << int(g.nibble));
    // Set again for each case, since the nibbles would otherwise pile up on the result of the case
    // before.
    module->ZetWaarde(std::string(1, '\xA5'));
    mdi.CentraleMeldingen().com_digitaalLenzDoeIets(laBezetmelding, 3, g.helft, g.nibble, 0);
    EXPECT_EQ(Waarde(), g.verwacht);
  }
  EXPECT_EQ(mdi.testVenster.size(), 5u);
  // An unknown module: nothing, not even the test window.
  mdi.CentraleMeldingen().com_digitaalLenzDoeIets(laBezetmelding, 4, 1, 3, 0);
  EXPECT_EQ(mdi.testVenster.size(), 5u);
}

TEST_F(Lenz, LocoReportsGoToTheRunRecordElseToTheHandController) {
  mdi.Lok(20);
  mdi.Hand(21);
  mdi.CentraleMeldingen().com_digitaalLenzDoeIets(laLocOpHand, 20, 0x45, 1, 0);
  mdi.CentraleMeldingen().com_digitaalLenzDoeIets(laLocInfo, 20, 0x85, 2, 0);
  // A run record gets the bytes undecoded, 0x45 as 69 and 0x85 as 133. The last number tells the
  // two kinds of report apart: 2 for on hand, 3 for info.
  EXPECT_EQ(mdi.lokMeldingen, (std::vector<std::string>{"Lenz(20,69,1,2)", "Lenz(20,133,2,3)"}));

  struct Geval {
    TLenzAktie aktie;
    uint16_t d2;
    uint8_t d3;
    const char* verwacht;
  };
  // The expected text reads step, light, function, forward. For on hand, 0x65 is 0110 0101: step 5
  // with bits 5 and 6 set. For info, either bit of 17 turns on the light but only bit 0 the
  // function, so 0x10 gives light without function and 0x0E gives neither.
  const Geval gevallen[] = {
      // On hand: step = d2 and 31, light bit 5, forward bit 6, function d3 bit 0.
      {laLocOpHand, 0x65, 0x01, "hand 21: 5 1 1 1"},
      {laLocOpHand, 0x1F, 0x00, "hand 21: 31 0 0 0"},
      // Info: step = d2 and 127, light when d3 and 17, forward bit 7.
      {laLocInfo, 0xFF, 0x10, "hand 21: 127 1 0 1"},
      {laLocInfo, 0x05, 0x01, "hand 21: 5 1 1 0"},
      {laLocInfo, 0x05, 0x0E, "hand 21: 5 0 0 0"},
  };
  for (const Geval& g : gevallen) {
    mdi.handMeldingen.clear();
    mdi.CentraleMeldingen().com_digitaalLenzDoeIets(g.aktie, 21, g.d2, g.d3, 0);
    EXPECT_EQ(mdi.handMeldingen, std::vector<std::string>{g.verwacht}) << int(g.aktie) << " " << g.d2;
  }
  mdi.handMeldingen.clear();
  // Address 22 has no run record and no hand controller, so the report ends without effect.
  mdi.CentraleMeldingen().com_digitaalLenzDoeIets(laLocInfo, 22, 1, 1, 0);
  EXPECT_TRUE(mdi.handMeldingen.empty());
}

TEST_F(Lenz, ATurnoutReportIsAppliedOnlyToElementsWhoseFirstDecoderIsALenzDecoder) {
  auto* lenz = mdi.Decoder(1, 3);
  auto* ander = mdi.Decoder(2, 2);
  mdi.Element(&w10, 10, 3, lenz);
  // Found as a Lenz element, but driven by a decoder of another kind.
  mdi.Element(&w11, 11, 3, ander);
  // Bits 0..1 for turnout 10, bits 2..3 for turnout 11.
  mdi.CentraleMeldingen().com_digitaalLenzDoeIets(laWisselMelding, 0, 10, 0x05, 0);
  EXPECT_EQ(w10.meldingen, (std::vector<std::pair<int, int>>{{0, 10}}));
  EXPECT_TRUE(w11.meldingen.empty());

  // The second element carries the report when the first is foreign.
  w10.Decoders[0] = ander;
  w11.Decoders[0] = lenz;
  w10.meldingen.clear();
  mdi.CentraleMeldingen().com_digitaalLenzDoeIets(laWisselMelding, 0, 10, 0x0A, 0);
  EXPECT_TRUE(w10.meldingen.empty());
  EXPECT_EQ(w11.meldingen, (std::vector<std::pair<int, int>>{{1, 11}}));
}

TEST_F(Lenz, TurnoutsAreFoundByFirstThenSecondDriveThenAsAnyElement) {
  auto* lenz = mdi.Decoder(1, 3);
  // Registered under its second drive only, while s12 below is under neither the first nor the
  // second, so each report has to pass the earlier lookups before it finds its element.
  mdi.Element(&w10, 10, 3, lenz, Aandrijving::Tweede);
  mdi.Element(&s12, 12, 3, lenz, Aandrijving::Ander);
  mdi.CentraleMeldingen().com_digitaalLenzDoeIets(laWisselMelding, 0, 10, 0x01, 0);
  mdi.CentraleMeldingen().com_digitaalLenzDoeIets(laTerugmelding, 12, 0, 0x01, 0);
  EXPECT_EQ(w10.meldingen, (std::vector<std::pair<int, int>>{{0, 10}}));
  EXPECT_EQ(s12.meldingen, (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST_F(Lenz, TurnoutReportsAreIgnoredWhileTheStartWaitsForTheTurnouts) {
  auto* lenz = mdi.Decoder(1, 3);
  mdi.Element(&w10, 10, 3, lenz);
  mdi.StartWachtOpWissels = true;
  // Both kinds of turnout report are tried, as the flag has to block the two of them.
  mdi.CentraleMeldingen().com_digitaalLenzDoeIets(laWisselMelding, 0, 10, 0x01, 0);
  mdi.CentraleMeldingen().com_digitaalLenzDoeIets(laTerugmelding, 10, 0, 0x01, 0);
  EXPECT_TRUE(w10.meldingen.empty());
  mdi.StartWachtOpWissels = false;
  mdi.CentraleMeldingen().com_digitaalLenzDoeIets(laTerugmelding, 10, 0, 0x01, 0);
  // Exactly one report shows that the earlier two were dropped and not kept until the flag was
  // cleared.
  EXPECT_EQ(w10.meldingen.size(), 1u);
}

TEST_F(Lenz, TheStationsStopAndResumeSwitchTheEmergencyStop) {
  mdi.com_digitaal->SetDigitaalSysteem(3);
  struct Geval {
    TLenzAktie aktie;
    bool communicatie, noodstop;
    int wissels, centrale;
    int stroom;   // the power state stored in the component; -1: left alone
  };
  // A stop acts only with communication on and no stop active yet, a resume only with a stop
  // active; a repeated report must not switch back. Only the stop also calls the station routine.
  // The power state in the component follows only when the report is acted on.
  const Geval gevallen[] = {
      {laNoodstop, true, false, 1, 1, 0},
      {laNoodstop, true, true, 0, 0, -1},
      {laNoodstop, false, false, 0, 0, -1},
      {laAllesAan, true, true, 1, 0, 1},
      {laAllesAan, true, false, 0, 0, -1},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(testing::Message() << int(g.aktie) << " comm " << g.communicatie << " nood " << g.noodstop);
    // Both starting values are tried, because with one alone "left alone" could not be told from
    // being set to that same value.
    for (bool stroomVoor : {false, true}) {
      mdi.ma_centrale->setChecked(g.communicatie);
      mdi.ZetNoodstop(g.noodstop);
      // Cleared after the state is prepared, so only calls caused by the report itself are
      // counted.
      mdi.noodstopWissels = mdi.noodstopCentrale = 0;
      mdi.com_digitaal->StroomAan = stroomVoor;
      mdi.CentraleMeldingen().com_digitaalLenzDoeIets(g.aktie, 0, 0, 0, 0);
      EXPECT_EQ(mdi.noodstopWissels, g.wissels);
      EXPECT_EQ(mdi.noodstopCentrale, g.centrale);
      // The state must flip exactly when the switch routine ran once. A stop from false with one
      // call gives true, a resume from true with one call gives false, and without a call it stays
      // as it was.
      EXPECT_EQ(mdi.IsNoodstop(), g.noodstop != (g.wissels == 1));
      EXPECT_EQ(mdi.com_digitaal->StroomAan, g.stroom < 0 ? stroomVoor : g.stroom == 1);
    }
  }
}

TEST_F(Lenz, ResumeWithoutCommunicationStartsItUnlessMaintenanceIsOpen) {
  mdi.ma_centrale->setChecked(false);
  // The start is refused at its own check; the message shows it was tried.
  mdi.CommStartMogelijk = false;
  mdi.BaanGeladen = false;   // a maintenance window counts as open
  mdi.CentraleMeldingen().com_digitaalLenzDoeIets(laAllesAan, 0, 0, 0, 0);
  // No message means that the start was not even tried; with the track loaded, the same report
  // below does reach the refusal.
  EXPECT_TRUE(mdi.getoond.empty());
  mdi.BaanGeladen = true;
  mdi.CentraleMeldingen().com_digitaalLenzDoeIets(laAllesAan, 0, 0, 0, 0);
  EXPECT_EQ(mdi.getoond, std::vector<std::string>{"Zorvalen MOET afgesloten worden in verband met conversie van de database!"});
  // A resume without communication leads to the start of communication and does not toggle the
  // emergency stop.
  EXPECT_EQ(mdi.noodstopWissels, 0);
}

TEST_F(Meldingen, GeneralTextsGoToTheLogTheTestListOrTheirChannel) {
  using Handler = void (u_meldingen::TMeldingen::*)(TAlgAct, const std::string&);
  // These two handlers share a signature and a class, so member pointers will do. The handler for
  // the digital system belongs to the model, hence the lambda above the loop, used when h is 2.
  const Handler handlers[] = {&u_meldingen::TMeldingen::com_hccmAlgTekst, &u_meldingen::TMeldingen::com_hsi88AlgTekst};
  auto digitaal = [](u_f_mdi::Tf_mdi& m, TAlgAct s, const std::string& t) { m.Model().com_digitaalAlgTekst(s, t); };
  for (int h = 0; h < 3; ++h) {
    SCOPED_TRACE(h);
    MeldMdi m;
    for (TAlgAct s : {aaLoc, aaWissel, aaFout, aaDivers, aaTest}) {
      // The text carries the number of its kind, so each expected list shows where that kind went:
      // errors to the log with code 64, test texts to the test list and the rest to the channel
      // with their own number.
      const std::string t = "t" + std::to_string(s);
      if (h == 2)
        digitaal(m, s, t);
      else
        (m.CentraleMeldingen().*handlers[h])(s, t);
    }
    EXPECT_EQ(m.logRegels, std::vector<std::string>{"64:t2"});
    EXPECT_EQ(m.testLog, std::vector<std::string>{"t4"});
    EXPECT_EQ(m.kanalen, (std::vector<std::string>{"0:t0", "1:t1", "3:t3"}));
  }
}

TEST_F(Meldingen, P50XTextsAreLoggedInTestModeOrWhenTheyReportAnErrorOrInfo) {
  struct Geval {
    bool testModus;
    const char* tekst;
    bool gelogd;
  };
  // The mark has to stand at the very start of the text: with a space before "<FOUT>" it is not
  // logged. In test mode a text without a mark is logged as well.
  const Geval gevallen[] = {{false, "<FOUT> kapot", true},  {false, "<INFO> 9600", true},
                            {false, "Resultaat: ok", false}, {true, "Resultaat: ok", true},
                            {false, " <FOUT>", false},      {false, "", false}};
  for (const Geval& g : gevallen) {
    mdi.logRegels.clear();
    u_varia::TestModus = g.testModus;
    mdi.CentraleMeldingen().com_digitaalIBAddTekst(g.tekst);
    EXPECT_EQ(mdi.logRegels.size(), g.gelogd ? 1u : 0u) << g.tekst;
    if (g.gelogd) {
      EXPECT_EQ(mdi.logRegels[0], std::string("64:") + g.tekst);
    }
  }
}

// Unlike the tests above, this one fires the events on the components themselves, so it fails when
// an event is not bound or is bound to the wrong handler.
TEST_F(Meldingen, TheComponentsEventsReachTheHandlers) {
  mdi.Lok(9);
  mdi.Module(0, "B", 1);
  mdi.Module(-1, "HS", 1);
  // Three kinds of station report for the same loco 9; the list checked below also fixes their
  // order.
  mdi.com_digitaal->VuurSelDoeIets(9, 4);
  mdi.com_digitaal->VuurLenzDoeIets(laLocInfo, 9, 1, 2, 0);
  mdi.com_digitaal->VuurIBDoeIets(iaLNSnelheid, 9, 7, 0, 0);
  mdi.com_digitaal->VuurDinDoeIets(daIngang, 4000, 1, 0, 0);
  mdi.com_digitaal->VuurEPDoeIets(eaStroom, 1, 0, 0, 0);
  mdi.com_digitaal->AlgTekst(aaFout, "fout");
  mdi.com_digitaal->VuurIBAddTekst("<INFO> x");
  mdi.com_hccm->AlgTekst(aaTest, "hccm");
  mdi.com_hsi88->AlgTekst(aaDivers, "hsi");
  mdi.com_hsi88->VuurHSIDoeIets(haModule, 3, 0, 0, "");
  EXPECT_EQ(mdi.lokMeldingen, (std::vector<std::string>{"Sel(9,4)", "Lenz(9,1,2,3)", "Snelheid(9,7)"}));
  // The digital component adds three lines, in firing order: the input report with code 1024, then
  // the error text and the P50X text with code 64.
  EXPECT_EQ(mdi.logRegels, (std::vector<std::string>{"1024:Schakelaar: 4000: bezet", "64:fout", "64:<INFO> x"}));
  EXPECT_EQ(mdi.noodstopCentrale, 1);
  EXPECT_EQ(mdi.testLog, std::vector<std::string>{"hccm"});
  EXPECT_EQ(mdi.kanalen, std::vector<std::string>{"3:hsi"});
  // The module event stores its number, 3, as the highest module, which shows that the feedback
  // component's own event is bound too.
  EXPECT_EQ(mdi.HsiHoogsteModule, 3);
}

}  // namespace
