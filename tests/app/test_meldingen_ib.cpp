// Reports of the P50X family and LocoNet, DINAMO, EDiTS-Pro and HSI-88.
#include <gtest/gtest.h>

#include "test_meldingen_hulp.h"

using namespace meldtest;
using namespace ToviComm;

namespace {

// Feeds station reports to the entry points of mdi.CentraleMeldingen(), one call per report, and
// compares what came of them with the lists and counters MeldMdi keeps and with fields of the
// model itself. Settings, the emergency stop and the communication switch are put in place before
// the call, because the outcome of a report depends on them. Tests that loop over a table share
// one mdi, so each round first clears the recordings it compares. IBWissel adds a turnout and a
// switch for the turnout reports, and Dinamo adds points, a block card and a block.
class MeldingenIB : public ::testing::Test {
 protected:
  // Declared first because members are built in order and destroyed in reverse: the global
  // settings are put back before mdi exists and again after it is gone.
  MeldInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  MeldMdi mdi;
};

// Works through the combinations of the reed setting, the stop and an already waiting report. A
// deferred report must leave the points untouched; one that goes through sets all sixteen points
// of the module.
TEST_F(MeldingenIB, ModuleReportsWaitDuringTheEmergencyStopWhenReedIsOn) {
  mdi.Module(0, "B", 1);
  struct Geval {
    bool reed, noodstop;
    bool alWachtend;
    bool uitgesteld;
  };
  const Geval gevallen[] = {
      {false, true, false, false},
      {true, false, false, false},
      {true, true, false, true},
      // Once one waits, later ones queue behind it also without the stop.
      {true, false, true, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(testing::Message() << "reed " << g.reed << " nood " << g.noodstop << " wachtend " << g.alWachtend);
    u_varia::IbReed = g.reed;
    mdi.ZetNoodstop(g.noodstop);
    // Without this a report deferred in one case would still wait in the next, and that case would
    // then queue as well.
    mdi.IbMeldingen.clear();
    // Any waiting entry will do here. The new report must end up behind it, which is why the check
    // below looks at the back of the queue.
    if (g.alWachtend) mdi.IbMeldingen.push_back("1,0,0");
    mdi.punten.clear();
    mdi.testVenster.clear();
    // Module 3 starts at point 3 * 100 + 1 = 301. 0x80 has only its top bit set, so point 301 is
    // occupied; 0x01 has only its lowest bit set, so point 316, the last of the second byte, is
    // occupied.
    mdi.CentraleMeldingen().com_digitaalIBDoeIets(iaBezetmelding, 3, 0x80, 0x01, 0);
    if (g.uitgesteld) {
      // The report is kept as text in decimals, module and then both data bytes, so 0x80 appears
      // as 128.
      EXPECT_EQ(mdi.IbMeldingen.back(), "3,128,1");
      EXPECT_TRUE(mdi.punten.empty());
    } else {
      // Points 301..316: the top bit of the first byte is the first point.
      ASSERT_EQ(mdi.punten.size(), 16u);
      EXPECT_EQ(mdi.punten[0], std::make_pair(301, true));
      EXPECT_EQ(mdi.punten[15], std::make_pair(316, true));
      // Clear bits are passed on as free points, not skipped.
      EXPECT_EQ(mdi.punten[1].second, false);
    }
    // The test window gets the report in every case, deferred or not.
    EXPECT_EQ(mdi.testVenster, std::vector<std::string>{"IB 3 128 1"});
  }
}

TEST_F(MeldingenIB, ModuleReportsWithoutTheS88ModuleAreDropped) {
  // Module 5 in place of the module 0 used above: a module of kind B is present, but the report is
  // still dropped, before it even reaches the test window.
  mdi.Module(5, "B", 1);
  mdi.CentraleMeldingen().com_digitaalIBDoeIets(iaBezetmelding, 3, 0xFF, 0xFF, 0);
  EXPECT_TRUE(mdi.punten.empty());
  EXPECT_TRUE(mdi.testVenster.empty());
}

TEST_F(MeldingenIB, PointReportsDuringTheEmergencyStopWaitForItsEnd) {
  // With communication off the report is lost altogether: it is neither applied nor queued, and it
  // is missing from the count of the test window at the end.
  mdi.ma_centrale->setChecked(false);
  mdi.CentraleMeldingen().com_digitaalIBDoeIets(iaLNMelder, 1203, 1, 0, 0);
  EXPECT_TRUE(mdi.punten.empty());
  mdi.ma_centrale->setChecked(true);
  mdi.ZetNoodstop(true);
  mdi.CentraleMeldingen().com_digitaalIBDoeIets(iaLNMelder, 1203, 1, 0, 0);
  // Single points wait in a list of their own, apart from the module reports, as number and state.
  EXPECT_EQ(mdi.IbPuntMeldingen, std::vector<std::string>{"1203,1"});
  EXPECT_TRUE(mdi.punten.empty());
  mdi.ZetNoodstop(false);
  // Unlike module reports, a point report is applied at once although an older one still waits.
  // Switching the stop off replays nothing by itself, so exactly these two reports reach the
  // points.
  mdi.CentraleMeldingen().com_digitaalIBDoeIets(iaLNMelder, 1203, 1, 0, 0);
  mdi.CentraleMeldingen().com_digitaalIBDoeIets(iaLNMelder, 1204, 0, 0, 0);
  EXPECT_EQ(mdi.punten, (std::vector<std::pair<int, bool>>{{1203, true}, {1204, false}}));
  // The deferred report and the two applied ones; the one without communication does not count.
  EXPECT_EQ(mdi.testVenster.size(), 3u);
}

// An address is matched against the run records first by main address, then by second address, and
// after that against the hand controllers. An address known to none of them has no effect.
TEST_F(MeldingenIB, LocoReportsReachRunRecordSecondAddressOrHandController) {
  mdi.Lok(3, 0, "Sik");
  mdi.Lok(4, 40);
  mdi.Hand(5);
  struct Geval {
    TIBAktie aktie;
    uint16_t adres, d2, d3, d4;
    std::vector<std::string> lok;
    std::vector<std::string> hand;
  };
  // Both expected lists are compared for each row, so an empty one states that nothing was called
  // there. In the row for 0x3A the low nibble is 10, and the call names main address 4, not 40.
  // For iaLNF12F20F28 the value 5 is binary 101: function 12 on, 20 off and 28 on, passed as three
  // calls of one function each.
  const std::vector<Geval> gevallen = {
      {iaLoc, 3, 10, 3, 1, {"IB(3,10,3,1)"}, {}},
      // The second address carries functions 5 to 8 in the low nibble of d4.
      {iaLoc, 40, 10, 3, 0x3A, {"Functies(4,10,5,4)"}, {}},
      {iaLoc, 5, 10, 0x01, 0x01, {}, {"hand 5: 10 1 1 0"}},
      {iaLoc, 5, 12, 0x02, 0x00, {}, {"hand 5: 12 0 0 1"}},
      {iaLoc, 6, 12, 0x02, 0x00, {}, {}},
      // A second address of 0 means none: address 0 finds no run record.
      {iaLoc, 0, 12, 0x02, 0x3A, {}, {}},
      {iaLNSnelheid, 3, 20, 0, 0, {"Snelheid(3,20)"}, {}},
      // The controller keeps its flags (light and function on, backward).
      {iaLNSnelheid, 5, 20, 0, 0, {}, {"hand 5: 20 1 1 0"}},
      {iaLNRichtingF0F4, 3, 0x31, 0, 0, {"RichtingLicht(3,49)"}, {}},
      // Step kept (255), light bit 4, function bit 0, forward when bit 5 is clear.
      {iaLNRichtingF0F4, 5, 0x11, 0, 0, {}, {"hand 5: 255 1 1 1"}},
      {iaLNRichtingF0F4, 5, 0x20, 0, 0, {}, {"hand 5: 255 0 0 0"}},
      {iaLNF5F8, 3, 0x0F, 0, 0, {"Functies(3,15,5,4)"}, {}},
      {iaLNF5F8, 5, 0x0F, 0, 0, {}, {}},
      {iaLNF9F12, 3, 5, 0, 0, {"Functies(3,5,9,4)"}, {}},
      {iaLNF9F11, 3, 5, 0, 0, {"Functies(3,5,9,3)"}, {}},
      {iaLNF12F20F28, 3, 5, 0, 0, {"Functies(3,1,12,1)", "Functies(3,0,20,1)", "Functies(3,1,28,1)"}, {}},
      {iaLNFunctieOverig, 3, 5, 0, 0, {}, {}},
      {iaLNF13F19, 3, 5, 0, 0, {"Functies(3,5,13,7)"}, {}},
      {iaLNF21F27, 3, 5, 0, 0, {"Functies(3,5,21,8)"}, {}},
      {iaLNF13F20, 3, 5, 0, 0, {"Functies(3,5,13,8)"}, {}},
      {iaLNF21F28, 3, 5, 0, 0, {"Functies(3,5,21,8)"}, {}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(testing::Message() << "code " << int(g.aktie) << " adres " << g.adres);
    mdi.lokMeldingen.clear();
    mdi.handMeldingen.clear();
    mdi.CentraleMeldingen().com_digitaalIBDoeIets(g.aktie, g.adres, g.d2, g.d3, g.d4);
    EXPECT_EQ(mdi.lokMeldingen, g.lok);
    EXPECT_EQ(mdi.handMeldingen, g.hand);
  }
}

TEST_F(MeldingenIB, LocoNetFunctionGroupsNeedLocoNetFunctions) {
  mdi.Lok(3);
  // The fixture switches this setting on, so the table test above sees these same groups arrive.
  u_varia::LnFuncties = false;
  for (TIBAktie a : {iaLNF9F12, iaLNF9F11, iaLNF12F20F28, iaLNF13F19, iaLNF21F27, iaLNF13F20, iaLNF21F28})
    mdi.CentraleMeldingen().com_digitaalIBDoeIets(a, 3, 1, 0, 0);
  EXPECT_TRUE(mdi.lokMeldingen.empty());
  // Functions 5 to 8 are not LocoNet's own.
  mdi.CentraleMeldingen().com_digitaalIBDoeIets(iaLNF5F8, 3, 1, 0, 0);
  EXPECT_EQ(mdi.lokMeldingen, std::vector<std::string>{"Functies(3,1,5,4)"});
}

TEST_F(MeldingenIB, NoFreeSlotMakesTheLocoInactiveWithAMessage) {
  mdi.Lok(3, 0, "Sik");
  mdi.CentraleMeldingen().com_digitaalIBDoeIets(iaGeenSlot, 3, 0, 0, 0);
  // No run record has address 8, so this report adds neither a message nor a call; the lists below
  // hold the result for address 3 alone.
  mdi.CentraleMeldingen().com_digitaalIBDoeIets(iaGeenSlot, 8, 0, 0, 0);
  EXPECT_EQ(mdi.wachtrij, std::vector<std::string>{
                              "Het digitale systeem kan adres 3 niet besturen. Mogelijke oorzaken:\n"
                              "- Er is geen adresruimte (slots) meer vrij\n"
                              "- Het adres van de decoder valt buiten de toegestane reeks\n"
                              "Locomotief \"Sik\" is op niet actief gezet!"});
  EXPECT_EQ(mdi.lokMeldingen, std::vector<std::string>{"NietActief(3)"});
}

// Turnout 20 and switch 21 on decoders of kind 2 (LocoNet: 14).
class IBWissel : public MeldingenIB {
 protected:
  // mdi keeps plain pointers to these two elements once Bouw has placed them, so they must exist
  // for as long as reports are fed.
  OpnameWissel wissel;
  OpnameSchakelaar schakelaar;
  u_varrdn::TWisselDec* dec = nullptr;
  // Both elements hang on one decoder. The turnout is found through its first drive, the switch
  // only by the search for other elements, so address 21 exercises the fallback of the handler.
  // Call it before Opdracht, which needs dec.
  void Bouw(uint8_t soort) {
    dec = mdi.Decoder(1, soort);
    mdi.Element(&wissel, 20, soort, dec);
    mdi.Element(&schakelaar, 21, soort, dec, Aandrijving::Ander);
  }
  // Puts a turnout command in the queue of the window, as if it had been sent and its echo is
  // still awaited. The queue takes ownership; the returned pointer only serves to look at the
  // entry afterwards.
  TWisselOpdracht* Opdracht(uint16_t nummer, int64_t tijd, u_varrdn::TWisselDec* d) {
    auto r = std::make_unique<TWisselOpdracht>();
    r->Decoder = d;
    r->Nummer = nummer;
    r->Tijdstip = tijd;
    return mdi.WisselOpdrachten.Voeg(std::move(r));
  }
};

TEST_F(IBWissel, TheEchoOfTheQueuedCommandConfirmsItAndNothingMore) {
  u_varia::DigitaalSysteem = 13;
  Bouw(14);
  TWisselOpdracht* c = Opdracht(20, 5000, dec);
  // Merely a recognisable non-null value for the reservation. The test compares the pointer and
  // never reads a loco through it.
  auto* lok = reinterpret_cast<u_lok::TLokRij*>(&wissel);
  wissel.ReserveringLok = lok;
  // Address, decoder kind and a switched-on output all match the waiting command, so it is taken
  // as the echo. The command is disarmed, while the turnout gets no report and keeps its
  // reservation.
  mdi.CentraleMeldingen().com_digitaalIBDoeIets(iaWissel, 20, 1, 1, 0);
  EXPECT_EQ(c->Tijdstip, u_tick::kNietGewapend);
  EXPECT_TRUE(wissel.meldingen.empty());
  EXPECT_EQ(wissel.ReserveringLok, lok);
}

TEST_F(IBWissel, AReportThatIsNoEchoIsATurnoutThrownByHand) {
  u_varia::DigitaalSysteem = 6;
  Bouw(2);
  auto* ander = mdi.Decoder(2, 14);
  struct Geval {
    uint16_t nummer;
    int64_t tijd;
    bool eigenDecoder;
    uint16_t aan;
  };
  // Each differs from an echo in one respect: address, time, decoder kind,
  // output off.
  const Geval gevallen[] = {{19, 5000, true, 1}, {20, 0, true, 1}, {20, 5000, false, 1}, {20, 5000, true, 0}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(testing::Message() << g.nummer << " " << g.tijd << " " << g.eigenDecoder << " " << g.aan);
    // Leaves just one command in the queue per case, so that the single difference of that case
    // decides the outcome.
    mdi.WisselOpdrachten.Wis();
    wissel.meldingen.clear();
    TWisselOpdracht* c = Opdracht(g.nummer, g.tijd, g.eigenDecoder ? dec : ander);
    // Position 1, output as given, no extra bit: state 1 or 3.
    mdi.CentraleMeldingen().com_digitaalIBDoeIets(iaWissel, 20, 1, g.aan, 0);
    // An unchanged time shows that the command was not confirmed and still waits.
    EXPECT_EQ(c->Tijdstip, g.tijd);
    // The value handed to the turnout is the reverse of the reported position: position 1 arrives
    // as 0. The switch test further on shows the other side, position 0 arriving as 1.
    EXPECT_EQ(wissel.meldingen, (std::vector<std::pair<int, int>>{{0, 20}}));
  }
  // The extra bit (own echo of LocoNet) leaves the position alone; with the
  // output off the reservation is cleared.
  wissel.meldingen.clear();
  wissel.ReserveringLok = reinterpret_cast<u_lok::TLokRij*>(&wissel);
  // The last command of the loop, for address 20, is still queued, but a report with the output
  // off does not confirm it.
  mdi.CentraleMeldingen().com_digitaalIBDoeIets(iaWissel, 20, 0, 0, 1);
  EXPECT_TRUE(wissel.meldingen.empty());
  EXPECT_EQ(wissel.ReserveringLok, nullptr);
}

TEST_F(IBWissel, WithoutTurnoutAnotherElementOfTheAddressTakesItAsASwitch) {
  u_varia::DigitaalSysteem = 6;
  Bouw(2);
  mdi.CentraleMeldingen().com_digitaalIBDoeIets(iaWissel, 21, 0, 0, 0);
  EXPECT_EQ(schakelaar.meldingen, (std::vector<std::pair<int, int>>{{1, 21}}));
  // On LocoNet the elements of kind 2 are not looked at.
  u_varia::DigitaalSysteem = 13;
  // The chosen system decides which decoder kind is searched: system 6 finds these elements of
  // kind 2, system 13 looks for kind 14. Neither address gives a new report, so the switch stays
  // at one.
  mdi.CentraleMeldingen().com_digitaalIBDoeIets(iaWissel, 21, 0, 0, 0);
  mdi.CentraleMeldingen().com_digitaalIBDoeIets(iaWissel, 20, 0, 0, 0);
  EXPECT_EQ(schakelaar.meldingen.size(), 1u);
  EXPECT_TRUE(wissel.meldingen.empty());
}

TEST_F(IBWissel, AnElementDrivenByAnotherDecoderKindIsLeftAlone) {
  u_varia::DigitaalSysteem = 6;
  Bouw(2);
  auto* ander = mdi.Decoder(2, 3);
  // Both elements keep kind 2 as their own kind, so the search still finds them. The handler
  // itself has to look at the first decoder, which is now of kind 3 for the turnout and absent for
  // the switch.
  wissel.Decoders[0] = ander;
  schakelaar.Decoders[0] = nullptr;
  mdi.CentraleMeldingen().com_digitaalIBDoeIets(iaWissel, 20, 0, 0, 0);
  mdi.CentraleMeldingen().com_digitaalIBDoeIets(iaWissel, 21, 0, 0, 0);
  EXPECT_TRUE(wissel.meldingen.empty());
  EXPECT_TRUE(schakelaar.meldingen.empty());
}

TEST_F(MeldingenIB, StopAndGoOfTheStationSwitchTheEmergencyStop) {
  struct Geval {
    uint8_t ingesteld;   // the chosen station kind
    bool startGelezen, communicatie, noodstop;
    TIBAktie aktie;
    // Expected number of calls of WisselNoodstop and of MeldNoodstopCentrale.
    int wissels, centrale;
  };
  // A report that asks for the state already in force does nothing. Only iaStop also raises the
  // event of the station; iaGo and the status flags merely switch. The flags work without
  // communication too, where iaStop is ignored.
  const Geval gevallen[] = {
      {6, true, true, false, iaStop, 1, 1},
      {6, true, true, true, iaStop, 0, 0},
      // An Intellibox before the first event read of the start has ended.
      {6, false, true, false, iaStop, 0, 0},
      {6, false, true, true, iaGo, 0, 0},
      // Easy Control, MRdirect and LocoNet at once.
      {9, false, true, false, iaStop, 1, 1},
      {14, false, true, false, iaStop, 1, 1},
      {13, false, true, true, iaGo, 1, 0},
      {6, true, false, false, iaStop, 0, 0},
      {6, true, true, true, iaGo, 1, 0},
      {6, true, true, false, iaGo, 0, 0},
      // Status flags: only once the start read, only to switch the stop on.
      {6, true, true, false, iaVlaggen2Bit0, 1, 0},
      {6, true, false, false, iaVlaggen2Bit5, 1, 0},
      {6, false, true, false, iaVlaggen2Bit1, 0, 0},
      {6, true, true, true, iaVlaggen2Bit2, 0, 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(testing::Message() << int(g.ingesteld) << " gelezen " << g.startGelezen << " comm "
                                    << g.communicatie << " nood " << g.noodstop << " code " << int(g.aktie));
    u_varia::IngesteldDigitaalSysteem = g.ingesteld;
    mdi.CentraleMeldingen().IBStartGelezen = g.startGelezen;
    mdi.ma_centrale->setChecked(g.communicatie);
    // Sets the action directly. Going through WisselNoodstop would toggle the stop and count as a
    // switch.
    mdi.ZetNoodstop(g.noodstop);
    mdi.noodstopWissels = mdi.noodstopCentrale = 0;
    mdi.CentraleMeldingen().com_digitaalIBDoeIets(g.aktie, 0, 0, 0, 0);
    EXPECT_EQ(mdi.noodstopWissels, g.wissels);
    EXPECT_EQ(mdi.noodstopCentrale, g.centrale);
  }
}

// DINAMO: points 1..50; block card 4 names block 12.
class Dinamo : public MeldingenIB {
 protected:
  u_varrdn::TBlok* blok = nullptr;
  void SetUp() override {
    u_varia::DigitaalSysteem = 7;
    u_varia::BztNaamOld = true;
    mdi.Punten(50, mdi.Module(1, "B", 1));
    // A fatal failure in SetUp skips the test body, so the tests do not run on a layout where user
    // number 7 is not point 7.
    ASSERT_NE(mdi.BezetVanNummer(7), nullptr);
    ASSERT_EQ(mdi.BezetVanNummer(7)->Nummer, 7);
    auto* kaart = mdi.Module(4, "DBA", 0);
    kaart->BlokNummer = 12;
    blok = new u_varrdn::TBlok;
    // Id and Nummer differ on purpose of the lookup: the card refers to 12, which is the Nummer of
    // the block, not its Id.
    blok->Id = 1;
    blok->Nummer = 12;
    mdi.Blokken.push_back(blok);
  }
};

// The state of the point follows each report at once, also during the stop. Only an occupied
// report during the stop is remembered, and the second one for the same point adds no second
// entry.
TEST_F(Dinamo, AnInputSetsItsPointAndIsRememberedOnceDuringTheEmergencyStop) {
  u_varrdn::TBezet* p = mdi.BezetVanNummer(7);
  mdi.CentraleMeldingen().com_digitaalDinDoeIets(daIngang, 7, 1, 0, 0);
  EXPECT_TRUE(p->Bezet);
  EXPECT_TRUE(mdi.GemisteBezetmeldingen.empty());
  mdi.ZetNoodstop(true);
  mdi.CentraleMeldingen().com_digitaalDinDoeIets(daIngang, 7, 0, 0, 0);
  EXPECT_FALSE(p->Bezet);
  EXPECT_TRUE(mdi.GemisteBezetmeldingen.empty());
  mdi.CentraleMeldingen().com_digitaalDinDoeIets(daIngang, 7, 1, 0, 0);
  mdi.CentraleMeldingen().com_digitaalDinDoeIets(daIngang, 7, 0, 0, 0);
  mdi.CentraleMeldingen().com_digitaalDinDoeIets(daIngang, 7, 1, 0, 0);
  EXPECT_EQ(mdi.GemisteBezetmeldingen, std::vector<u_varrdn::TBezet*>{p});
  EXPECT_EQ(mdi.testVenster.back(), "Dinamo 7 1 0");
}

TEST_F(Dinamo, AnInputWithoutPointIsLoggedAsASwitch) {
  // The layout has points 1 to 50, so input 300 has none. Both states are logged under category
  // 1024 and still reach the test window.
  mdi.CentraleMeldingen().com_digitaalDinDoeIets(daIngang, 300, 1, 0, 0);
  mdi.CentraleMeldingen().com_digitaalDinDoeIets(daIngang, 300, 0, 0, 0);
  EXPECT_EQ(mdi.logRegels, (std::vector<std::string>{"1024:Schakelaar: 300: bezet", "1024:Schakelaar: 300: vrij"}));
  EXPECT_EQ(mdi.testVenster.size(), 2u);
}

TEST_F(Dinamo, ATurnoutReportClearsTheReservationOfADinamoTurnout) {
  OpnameWissel w, ander;
  auto* d = mdi.Decoder(1, 7);
  // Placed on its second drive, so the report for address 30 must also try the second drive of a
  // turnout before it gives up.
  mdi.Element(&w, 30, 7, d, Aandrijving::Tweede);
  // Kind 3 is no Dinamo kind: the report for address 31 does not find this turnout and its
  // reservation stays.
  mdi.Element(&ander, 31, 3, d);
  w.ReserveringLok = ander.ReserveringLok = reinterpret_cast<u_lok::TLokRij*>(&w);
  mdi.CentraleMeldingen().com_digitaalDinDoeIets(daWisselMelding, 30, 1, 0, 0);
  mdi.CentraleMeldingen().com_digitaalDinDoeIets(daWisselMelding, 31, 1, 0, 0);
  EXPECT_EQ(w.ReserveringLok, nullptr);
  EXPECT_NE(ander.ReserveringLok, nullptr);
}

TEST_F(Dinamo, AShortCircuitBlinksTheBlockAndReportsAsSet) {
  struct Geval {
    uint8_t mldKort;
    bool meldwin;
    uint16_t kaart, kort;
    bool knippert;
    std::vector<std::string> getoond, wachtrij;
  };
  const std::string kort = "Er is kortsluiting geconstateerd door blokkaart 4 van bloknummer 12!";
  const std::string op = "De kortsluiting door blokkaart 4 van bloknummer 12 is opgeheven!";
  // With DinMldKort 0 a short circuit blinks the block and gives a message, with 1 it only blinks,
  // with 2 it still gives the message. MeldWin shows the message directly instead of queueing it.
  // The end of a short circuit is announced only when MeldWin is on and DinMldKort is 0.
  const std::vector<Geval> gevallen = {
      {0, false, 4, 1, true, {}, {kort}},
      {0, true, 4, 1, true, {kort}, {}},
      {1, true, 4, 1, true, {}, {}},
      {2, false, 4, 1, false, {}, {kort}},
      {0, true, 4, 0, false, {op}, {}},
      {0, false, 4, 0, false, {}, {}},
      {1, true, 4, 0, false, {}, {}},
      // A card without block still reports, without the block part.
      {0, false, 5, 1, false, {}, {"Er is kortsluiting geconstateerd door blokkaart 5!"}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(testing::Message() << "MldKort " << int(g.mldKort) << " meldwin " << g.meldwin << " kaart "
                                    << g.kaart << " kort " << g.kort);
    u_varia::DinMldKort = g.mldKort;
    u_varia::MeldWin = g.meldwin;
    // Starts the block in the opposite state of what the report should bring about, so an
    // untouched block fails the check.
    blok->Knipperen = g.kort == 0;
    mdi.getoond.clear();
    mdi.wachtrij.clear();
    mdi.CentraleMeldingen().com_digitaalDinDoeIets(daKortsluiting, g.kaart, g.kort, 0, 0);
    // Card 5 has no block, and for DinMldKort 2 the blinking is not checked.
    if (g.kaart == 4 && g.mldKort < 2) {
      EXPECT_EQ(blok->Knipperen, g.knippert);
    }
    EXPECT_EQ(mdi.getoond, g.getoond);
    EXPECT_EQ(mdi.wachtrij, g.wachtrij);
  }
  // DinLogAll was off during the whole loop. Once on, the log gets the full text even with
  // DinMldKort 1, which gives no message.
  EXPECT_TRUE(mdi.logRegels.empty());
  u_varia::DinLogAll = true;
  u_varia::DinMldKort = 1;
  mdi.CentraleMeldingen().com_digitaalDinDoeIets(daKortsluiting, 4, 1, 0, 0);
  EXPECT_EQ(mdi.logRegels, std::vector<std::string>{"64:" + kort});
}

TEST_F(MeldingenIB, EditsProEventsAndPower) {
  mdi.Module(0, "B", 1);
  // Event 3: the first half of hundred 2.
  mdi.CentraleMeldingen().com_digitaalEPDoeIets(eaEvent, 3, 0x81, 0, 0);
  ASSERT_EQ(mdi.punten.size(), 8u);
  EXPECT_EQ(mdi.punten.front(), std::make_pair(201, true));
  EXPECT_EQ(mdi.punten.back(), std::make_pair(208, true));
  EXPECT_EQ(mdi.testVenster, std::vector<std::string>{"EditsPro 3 129 0"});

  struct Geval {
    uint16_t d1;
    bool noodstop;
    int wissels, centrale;
  };
  // Value 1 switches the stop on and raises the event of the station, 0 switches it off without
  // the event, and 2 is ignored. Nothing happens when the stop is already in the requested state.
  const Geval gevallen[] = {{1, false, 1, 1}, {1, true, 0, 0}, {0, true, 1, 0}, {0, false, 0, 0}, {2, false, 0, 0}};
  for (const Geval& g : gevallen) {
    mdi.ZetNoodstop(g.noodstop);
    mdi.noodstopWissels = mdi.noodstopCentrale = 0;
    mdi.CentraleMeldingen().com_digitaalEPDoeIets(eaStroom, g.d1, 0, 0, 0);
    EXPECT_EQ(mdi.noodstopWissels, g.wissels) << g.d1 << " " << g.noodstop;
    EXPECT_EQ(mdi.noodstopCentrale, g.centrale) << g.d1 << " " << g.noodstop;
  }
}

TEST_F(MeldingenIB, Hsi88ModulesAreAppliedAndRaiseTheHighestModule) {
  mdi.Module(-1, "HS", 1);
  // HSI-88 points are negative: module 2 runs from -201 to -216. The bits count from the lowest
  // up, the reverse of the module reports above, so 0x01 sets the first point and 0x80 in the
  // second byte the last.
  mdi.CentraleMeldingen().com_hsi88HSIDoeIets(haModule, 2, 0x01, 0x80, "");
  ASSERT_EQ(mdi.punten.size(), 16u);
  EXPECT_EQ(mdi.punten.front(), std::make_pair(-201, true));
  EXPECT_EQ(mdi.punten.back(), std::make_pair(-216, true));
  EXPECT_EQ(mdi.testVenster, std::vector<std::string>{"HSI88 2 1 128"});
  EXPECT_EQ(mdi.HsiHoogsteModule, 2);
  EXPECT_EQ(mdi.HsiHoogsteModuleOoit, 2);

  // During the emergency stop only the set inputs are checked.
  mdi.ZetNoodstop(true);
  mdi.punten.clear();
  // 0x02 is the second input of module 1, point -102. It goes to the check for an emergency stop
  // button, while no point is set and the test window gets nothing.
  mdi.CentraleMeldingen().com_hsi88HSIDoeIets(haModule, 1, 0x02, 0x00, "");
  EXPECT_TRUE(mdi.punten.empty());
  EXPECT_EQ(mdi.noodKnoppen, std::vector<int>{-102});
  EXPECT_EQ(mdi.testVenster.size(), 1u);

  // A lower number leaves both; after a restart only the first is lowered.
  EXPECT_EQ(mdi.HsiHoogsteModule, 2);
  // Stands for a restart. The stop is still on here, so the next two reports also show that the
  // highest module is tracked during the stop.
  mdi.HsiHoogsteModule = 0;
  mdi.CentraleMeldingen().com_hsi88HSIDoeIets(haModule, 1, 0, 0, "");
  EXPECT_EQ(mdi.HsiHoogsteModule, 1);
  EXPECT_EQ(mdi.HsiHoogsteModuleOoit, 2);
  mdi.CentraleMeldingen().com_hsi88HSIDoeIets(haModule, 3, 0, 0, "");
  EXPECT_EQ(mdi.HsiHoogsteModuleOoit, 3);

  // Without communication nothing at all.
  mdi.ma_centrale->setChecked(false);
  // The stop goes off so that the missing communication alone explains the result: module 9 sets
  // no points and the highest module stays 3.
  mdi.ZetNoodstop(false);
  mdi.CentraleMeldingen().com_hsi88HSIDoeIets(haModule, 9, 0xFF, 0xFF, "");
  EXPECT_TRUE(mdi.punten.empty());
  EXPECT_EQ(mdi.HsiHoogsteModule, 3);
}

}  // namespace
