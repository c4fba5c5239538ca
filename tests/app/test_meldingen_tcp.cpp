// Reports of ECoS-protocol stations, of an SRCP server and of a Massoth
// station, the Massoth loco requests they answer, and taking a locomotive
// out of running.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "u_centralestappen.h"
#include "test_meldingen_hulp.h"

using namespace meldtest;
using namespace ToviComm;

namespace {

// ECoS, SRCP and Massoth report codes as the component raises them.
TEcosActie Ecos(int c) { return static_cast<TEcosActie>(c); }
TDDWActie Ddw(int c) { return static_cast<TDDWActie>(c); }

// Declared ahead because the two classes need each other: the hook object keeps a reference to the
// window, and the window's constructor creates the hook object.
class TcpMdi;

// Adds the ECoS, SRCP and Massoth hooks to the recorded ones.
class TcpOpname : public MeldOpname {
 public:
  // The bodies follow after TcpMdi, since they reach into its members and need the complete type.
  explicit TcpOpname(TcpMdi& Mdi);
  void EcosLokMelding(u_lok::TLokRij* r, PEcosLoc l) override;
  void EcosLocLijstOntvangen() override;
  void StopCommunicatieUitMelding() override;
  bool IsTestVensterOpen() override;
  void MassothLokRijden(u_lok::TLokRij* r, uint8_t s, bool v) override;
  void MassothLokFunctie(u_lok::TLokRij* r, uint8_t n, bool a) override;
  void MassothZetLocStappen(const std::string& f, uint16_t a) override;

 private:
  TcpMdi& t_;
};

class TcpMdi : public MeldMdi {
 public:
  // The hook object gets a reference to this window. The constructor body runs after the member
  // initialisers, so the counters and lists below already exist when that reference is handed out.
  TcpMdi() { ZetOpname(std::make_unique<TcpOpname>(*this)); }
  int stops = 0;
  int locLijsten = 0;
  bool testVensterOpen = false;
  std::vector<std::string> stappen;  // MassothZetLocStappen "formaat adres"

  void NietActief(u_lok::TLokRij* r) { CentraleMeldingen().ZetLokNietActief(r); }
};

TcpOpname::TcpOpname(TcpMdi& Mdi) : MeldOpname(Mdi), t_(Mdi) {}
// Reads the step through the pointer without a check, so a report that ends here must carry a loco
// record. Step 7 for address 3 is recorded as "Ecos(3,7)".
void TcpOpname::EcosLokMelding(u_lok::TLokRij* r, PEcosLoc l) {
  t_.lokMeldingen.push_back("Ecos(" + AdresVan(r) + "," + std::to_string(l->Stap) + ")");
}
void TcpOpname::EcosLocLijstOntvangen() { ++t_.locLijsten; }
void TcpOpname::StopCommunicatieUitMelding() { ++t_.stops; }
bool TcpOpname::IsTestVensterOpen() { return t_.testVensterOpen; }
// std::to_string turns the step into digits and the bool into 1 or 0, so step 14 with v true ends
// as ",14,1)".
void TcpOpname::MassothLokRijden(u_lok::TLokRij* r, uint8_t s, bool v) {
  t_.lokMeldingen.push_back("MassothRijden(" + AdresVan(r) + "," + std::to_string(s) + "," + std::to_string(v) + ")");
}
void TcpOpname::MassothLokFunctie(u_lok::TLokRij* r, uint8_t n, bool a) {
  t_.lokMeldingen.push_back("MassothFunctie(" + AdresVan(r) + "," + std::to_string(n) + "," + std::to_string(a) + ")");
}
void TcpOpname::MassothZetLocStappen(const std::string& f, uint16_t a) {
  t_.stappen.push_back(f + " " + std::to_string(a));
}

// Members are built in this order and destroyed in reverse: the settings, the clock and the
// message catcher exist before the window and outlive it.
class TcpMeldingen : public ::testing::Test {
 protected:
  MeldInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  TcpMdi mdi;
};

// ---- ECoS ----

TEST_F(TcpMeldingen, AnEcosLocoReportFollowsItsOwnerAsOwnersComeAndGo) {
  // Loco reports are applied only once this is true; the end of the test repeats the report with
  // it false.
  mdi.CommGereed = true;
  u_lok::TLokRij* rij = mdi.Lok(3);
  // A loco and a hand controller share number 3 here. The first report must go to the loco, which
  // shows that a run record goes before a controller.
  mdi.Hand(3);
  TEcosLoc loc;
  loc.Adres = 3;
  loc.Stap = 7;
  loc.Licht = true;
  loc.Functies = "10";

  // The record is input and output at once: the handler reads address and step from it and writes
  // back who owns it. EigenaarSoort becomes 1 for a run record, 2 for a hand controller and 0 when
  // neither matches.
  mdi.CentraleMeldingen().com_digitaalEcosDoeIets(Ecos(3), 0, 0, 0, &loc);
  EXPECT_EQ(mdi.lokMeldingen, std::vector<std::string>{"Ecos(3,7)"});
  EXPECT_EQ(loc.EigenaarSoort, 1);

  // The run record is freed: its cached pointer is not used; the hand
  // controller of that number takes the report.
  mdi.LokRijen.clear();
  // The same loc is used again below, so it still carries the owner found by the first report. The
  // row leaves LokRijen before it is freed, so that a new search cannot find it either.
  u_lok::VernietigLokRij(rij);
  mdi.CentraleMeldingen().com_digitaalEcosDoeIets(Ecos(3), 0, 0, 0, &loc);
  EXPECT_EQ(loc.EigenaarSoort, 2);
  EXPECT_EQ(mdi.handMeldingen, std::vector<std::string>{"hand 3: 7 1 1 1"});

  // The controller goes too: nothing matches any more.
  mdi.handregelaars.clear();
  mdi.CentraleMeldingen().com_digitaalEcosDoeIets(Ecos(3), 0, 0, 0, &loc);
  EXPECT_EQ(loc.EigenaarSoort, 0);
  EXPECT_EQ(loc.Eigenaar, nullptr);
  EXPECT_EQ(mdi.handMeldingen.size(), 1u);

  // Before the start-up handshake ended nothing is applied.
  mdi.Lok(3);
  // Loco 3 exists again at this point, so only the missing handshake can keep the list at its
  // single earlier entry.
  mdi.CommGereed = false;
  mdi.CentraleMeldingen().com_digitaalEcosDoeIets(Ecos(3), 0, 0, 0, &loc);
  EXPECT_EQ(mdi.lokMeldingen.size(), 1u);
}

TEST_F(TcpMeldingen, EcosStopAndGoFollowTheEmergencyStop) {
  struct Geval {
    int code;
    bool gereed, centrale, nood;
    int wissels, centraleMeldingen;
  };
  // Code 1 counts once for the turnouts and once for the command station, but only with the
  // handshake done, the station item checked and no stop in force. Code 2 needs a stop in force
  // and counts for the turnouts alone.
  const Geval gevallen[] = {
      {1, true, true, false, 1, 1},  {1, false, true, false, 0, 0}, {1, true, false, false, 0, 0},
      {1, true, true, true, 0, 0},   {2, true, true, true, 1, 0},   {2, true, true, false, 0, 0},
  };
  for (const Geval& g : gevallen) {
    // The trace packs the case into one number: code 2 with all three flags set reads 2111, and
    // the first row reads 1110.
    SCOPED_TRACE(g.code * 1000 + g.gereed * 100 + g.centrale * 10 + g.nood);
    // One window serves all rows, so the counters start again at 0 for each. They are cleared
    // before ZetNoodstop; the fourth row, which sets the stop and expects 0 and 0, shows that
    // setting the state counts nothing by itself.
    mdi.noodstopWissels = mdi.noodstopCentrale = 0;
    mdi.CommGereed = g.gereed;
    mdi.ma_centrale->setChecked(g.centrale);
    mdi.ZetNoodstop(g.nood);
    mdi.CentraleMeldingen().com_digitaalEcosDoeIets(Ecos(g.code), 0, 0, 0, nullptr);
    EXPECT_EQ(mdi.noodstopWissels, g.wissels);
    EXPECT_EQ(mdi.noodstopCentrale, g.centraleMeldingen);
  }
}

TEST_F(TcpMeldingen, AnEcosTurnoutReportReachesTheElementOfItsAddress) {
  // The element must be found whichever of the three drive positions holds address 40. The report
  // for 41 must add nothing, so one entry remains in each pass.
  for (Aandrijving hoe : {Aandrijving::Eerste, Aandrijving::Tweede, Aandrijving::Ander}) {
    TcpMdi m;
    OpnameWissel w;
    m.Element(&w, 40, 11, m.Decoder(1, 11), hoe);
    m.CentraleMeldingen().com_digitaalEcosDoeIets(Ecos(4), 40, 1, 0, nullptr);
    m.CentraleMeldingen().com_digitaalEcosDoeIets(Ecos(4), 41, 1, 0, nullptr);
    EXPECT_EQ(w.meldingen, (std::vector<std::pair<int, int>>{{1, 40}}));
  }
}

TEST_F(TcpMeldingen, EcosFeedbackAndTheLocoListNeedTheirTargets) {
  // Without a feedback module the report is dropped before it reaches even the test window.
  mdi.CentraleMeldingen().com_digitaalEcosDoeIets(Ecos(0), 2, 1, 0, nullptr);
  EXPECT_TRUE(mdi.testVenster.empty());  // no feedback module
  mdi.Module(0, "B", 1);
  mdi.CentraleMeldingen().com_digitaalEcosDoeIets(Ecos(0), 2, 1, 0, nullptr);
  EXPECT_EQ(mdi.testVenster, std::vector<std::string>{"Ecos 2 1 0"});
  ASSERT_EQ(mdi.punten.size(), 16u);  // module 2: points 201 .. 216
  // Points are numbered module times 100 plus the input: 2 * 100 + 1 = 201 for the first. The
  // reported value 1 has only its lowest bit set, so 201 is occupied and 202 is free.
  EXPECT_EQ(mdi.punten[0], (std::pair<int, bool>{201, true}));
  EXPECT_EQ(mdi.punten[1], (std::pair<int, bool>{202, false}));
  mdi.CentraleMeldingen().com_digitaalEcosDoeIets(Ecos(6), 0, 0, 0, nullptr);
  EXPECT_EQ(mdi.locLijsten, 1);
}

// ---- SRCP ----

TEST_F(TcpMeldingen, SrcpTurnoutReportsClearTheReservationOfTheirKind) {
  // gemeld is the address in the report, adres the one the turnout is defined with; they differ
  // when a correction applies.
  struct Geval {
    int code;
    uint8_t correctie;
    uint16_t gemeld;
    int soort;
    uint16_t adres;
    bool gewist;
  };
  // Code 4 goes with decoder kind 13 and code 5 with kind 12. With correction 4 a reported 10
  // means turnout 6, so a turnout at 10 keeps its reservation. A reported 2 lies below the
  // correction and must not end up at turnout 0.
  const Geval gevallen[] = {
      {4, 0, 10, 13, 10, true},
      {5, 4, 10, 12, 6, true},   // Motorola: minus the address correction
      {5, 4, 10, 12, 10, false},
      {4, 0, 10, 12, 10, false},  // a DCC report does not touch a Motorola turnout
      {5, 4, 2, 12, 0, false},    // below the correction: nothing
  };
  for (const Geval& g : gevallen) {
    // Rows that differ only in kind or turnout address share a trace number: the second and third
    // both give 5 * 100 + 10 = 510.
    SCOPED_TRACE(g.code * 100 + g.gemeld);
    TcpMdi m;
    OpnameWissel w;
    w.ReserveringStraat = &w;  // a route holds it
    m.Element(&w, g.adres, static_cast<uint8_t>(g.soort), m.Decoder(1, static_cast<uint8_t>(g.soort)));
    m.CentraleMeldingen().SrcpAdresCorrectie = g.correctie;
    m.CentraleMeldingen().com_digitaalDDWDoeIets(Ddw(g.code), g.gemeld, 0, 0);
    EXPECT_EQ(w.ReserveringStraat == nullptr, g.gewist);
  }
  // With the test window open the reports are left alone.
  OpnameWissel w;
  // Address, kind and code equal those of the first row, which did clear the reservation, so the
  // open test window is the only difference that can keep it.
  w.ReserveringStraat = &w;  // a route holds it
  mdi.Element(&w, 10, 13, mdi.Decoder(1, 13));
  mdi.testVensterOpen = true;
  mdi.CentraleMeldingen().com_digitaalDDWDoeIets(Ddw(4), 10, 0, 0);
  EXPECT_NE(w.ReserveringStraat, nullptr);
}

TEST_F(TcpMeldingen, ASrcpRefusalQueuesItsMessageAndStopsOnceAfterTheHandler) {
  const std::pair<int, const char*> gevallen[] = {
      {1, "De S88 kon niet worden geinitieerd door de DDW server. Controleer of het aantal juist staat ingesteld."},
      {2, "De DDW-server is niet ingericht op verwerking van Motorola wissel/seindecoders."},
      {3, "De DDW-server is niet ingericht op verwerking van DCC wissel/seindecoders."},
  };
  for (const auto& [code, tekst] : gevallen) {
    mdi.CentraleMeldingen().com_digitaalDDWDoeIets(Ddw(code), 0, 0, 0);
    EXPECT_EQ(mdi.wachtrij.back(), tekst);
  }
  // The stop has not run inside the handlers; it runs once afterwards.
  EXPECT_EQ(mdi.stops, 0);
  // Runs the stop that the handlers left for the event loop. Three refusals came before this
  // point, yet they lead to one stop.
  QCoreApplication::processEvents();
  EXPECT_EQ(mdi.stops, 1);
  // A refusal after the stop has run must lead to a stop again, so the guard against doubles may
  // not stay set.
  mdi.CentraleMeldingen().com_digitaalDDWDoeIets(Ddw(1), 0, 0, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(mdi.stops, 2);
}

TEST_F(TcpMeldingen, SrcpFeedbackAndPowerReports) {
  // Here the number is the point itself: 17 is reported as 17, with no module needed and no
  // conversion from module and input.
  mdi.CentraleMeldingen().com_digitaalDDWDoeIets(Ddw(0), 17, 1, 0);
  mdi.CentraleMeldingen().com_digitaalDDWDoeIets(Ddw(0), 17, 0, 0);
  EXPECT_EQ(mdi.punten, (std::vector<std::pair<int, bool>>{{17, true}, {17, false}}));
  // Power off switches the stop on and tells the logical actions; power
  // on lifts it; a report matching the state does nothing.
  mdi.CentraleMeldingen().com_digitaalDDWDoeIets(Ddw(7), 0, 0, 0);
  EXPECT_TRUE(mdi.IsNoodstop());
  EXPECT_EQ(mdi.noodstopCentrale, 1);
  // The stop is already on, so this repeat leaves the turnout count at 1; lifting the stop
  // afterwards brings it to 2.
  mdi.CentraleMeldingen().com_digitaalDDWDoeIets(Ddw(7), 0, 0, 0);
  EXPECT_EQ(mdi.noodstopWissels, 1);
  mdi.CentraleMeldingen().com_digitaalDDWDoeIets(Ddw(6), 0, 0, 0);
  EXPECT_FALSE(mdi.IsNoodstop());
  EXPECT_EQ(mdi.noodstopWissels, 2);
}

// ---- Massoth ----

class MassothMeldingen : public TcpMeldingen {
 protected:
  // Read while the fixture is being built, before SetUp overwrites the global, so TearDown can put
  // the earlier value back for later tests.
  uint8_t ds = u_varia::DigitaalSysteem;
  void SetUp() override {
    u_varia::DigitaalSysteem = 15;
    u_varia::CommPort = 1;
  }
  void TearDown() override {
    u_varia::DigitaalSysteem = ds;
    u_varia::CommPort = 0;
  }
};

TEST_F(MassothMeldingen, AnAnswerClosesOnlyTheOutstandingRequest) {
  // The queue keeps addresses as text, with a minus sign when the flag is false. "5" and "-5" are
  // therefore separate entries, and the third call finds "5" already waiting.
  mdi.CentraleStappen().MassothLocOpdracht(5, true);
  mdi.CentraleStappen().MassothLocOpdracht(5, false);
  mdi.CentraleStappen().MassothLocOpdracht(5, true);  // once
  EXPECT_EQ(mdi.CentraleStappen().MassothLocOpdrachten, (std::vector<std::string>{"5", "-5"}));
  mdi.CentraleStappen().MassothLaatsteOpdracht = 5;
  u_lok::TLokRij* rij = mdi.Lok(8);
  // A report for another address leaves the queue but sets the hold state.
  mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msLocEigenaar, 8, 1, 255);
  EXPECT_EQ(mdi.CentraleStappen().MassothLocOpdrachten.size(), 2u);
  EXPECT_EQ(rij->MassothStatus, 2);
  // Address 5 matches the outstanding request, so "5" leaves the queue, "-5" stays and the last
  // request returns to 0. No loco 5 was made, yet its log line is written.
  mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msLocEigenaar, 5, 255, 1);
  EXPECT_EQ(mdi.CentraleStappen().MassothLocOpdrachten, std::vector<std::string>{"-5"});
  EXPECT_EQ(mdi.CentraleStappen().MassothLaatsteOpdracht, 0);
  EXPECT_EQ(mdi.logRegels, (std::vector<std::string>{"64:Massoth: lok 8: op handregelaar",
                                                       "64:Massoth: lok 5: door Zorvalen in gebruik"}));
}

TEST_F(MassothMeldingen, TheHoldStateKeepsTheOtherOwner) {
  u_lok::TLokRij* rij = mdi.Lok(4);
  struct Geval {
    uint8_t voor;
    uint16_t hand, gebruik;
    uint8_t na;
  };
  // Columns are the state before, the hand report, the use report and the state after. A hand
  // report of 1 turns 0 into 2 but leaves 1 alone; a use report of 1 turns 0 into 1 but leaves 2
  // alone. A report of 0 clears the state its own half had set.
  const Geval gevallen[] = {
      {0, 1, 255, 2}, {1, 1, 255, 1}, {2, 0, 255, 0}, {0, 255, 1, 1}, {2, 255, 1, 2}, {1, 255, 0, 0},
  };
  for (const Geval& g : gevallen) {
    rij->MassothStatus = g.voor;
    mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msLocEigenaar, 4, g.hand, g.gebruik);
    // The cast makes the old state print as a number; a uint8_t would be streamed as a character.
    EXPECT_EQ(rij->MassothStatus, g.na) << int(g.voor) << " " << g.hand << " " << g.gebruik;
  }
}

TEST_F(MassothMeldingen, ARefusedRequestActsByItsReason) {
  // The protocol has to be set first, because the step request takes its format from the record:
  // "DCC28 6".
  mdi.Lok(6)->Protocol = "DCC28";
  mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msLocGeweigerd, 6, 0, 0);
  mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msLocGeweigerd, 6, 1, 0);
  mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msLocGeweigerd, 6, 3, 0);
  mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msLocGeweigerd, 6, 2, 0);
  // The results are checked after all four refusals together: one loco made inactive, one step
  // request and three log lines. The log lines must keep the order of the calls.
  EXPECT_EQ(mdi.lokMeldingen, std::vector<std::string>{"NietActief(6)"});
  EXPECT_EQ(mdi.stappen, std::vector<std::string>{"DCC28 6"});
  EXPECT_EQ(mdi.ZoekLokOpAdres(6)->MassothStatus, 2);
  EXPECT_EQ(mdi.logRegels, (std::vector<std::string>{"64:Massoth: maximale aantal locs bereikt!",
                                                       "64:Massoth: adres 6 is onbekend",
                                                       "64:Massoth: maximale opslag ruimte bereikt!"}));
}

TEST_F(MassothMeldingen, DrivingAndFunctionReportsReachLocoOrController) {
  mdi.Lok(2);
  // The light starts on so that the driving report, which does not mention it, can show that it is
  // kept.
  mdi.Hand(9)->Licht = true;
  mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msLocRijden, 2, 14, 1);
  mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msLocFuncties, 2, 3, 1);
  EXPECT_EQ(mdi.lokMeldingen, (std::vector<std::string>{"MassothRijden(2,14,1)", "MassothFunctie(2,3,1)"}));
  mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msLocRijden, 9, 14, 0);   // light and button kept
  mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msLocFuncties, 9, 1, 1);  // function 1 is the button
  mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msLocFuncties, 9, 0, 0);  // function 0 the light
  mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msLocFuncties, 9, 2, 1);  // others: nothing
  // A function report has no step, so 255 stands where the driving report has 14. Function 2 adds
  // no fourth entry.
  EXPECT_EQ(mdi.handMeldingen, (std::vector<std::string>{"hand 9: 14 1 0 0", "hand 9: 255 1 1 1",
                                                           "hand 9: 255 0 0 1"}));
  // This report only marks the run record for a check of its steps.
  mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msLocStappen, 2, 0, 0);
  EXPECT_TRUE(mdi.ZoekLokOpAdres(2)->ControleerStap);
}

TEST_F(MassothMeldingen, StatusAndProgrammingReports) {
  mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msStatus, 1, 2, 3);
  EXPECT_EQ(mdi.CentraleMeldingen().MassothStatus, (std::array<uint8_t, 3>{1, 2, 3}));
  mdi.CentraleMeldingen().CVNummer = 29;
  // The answer is for CV 28 while 29 was asked, so the value stays 0 and no log line is written.
  mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msCVWaarde, 28, 6, 0);
  EXPECT_EQ(mdi.CentraleMeldingen().CVWaarde, 0);
  mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msCVWaarde, 29, 6, 0);
  EXPECT_EQ(mdi.CentraleMeldingen().CVWaarde, 6);
  mdi.CentraleMeldingen().CVSchrijfWaarde = 7;
  // The results run in one go, and their log lines follow in the same order after the line of the
  // value read. Result 4 confirms the written value 7; the unknown result 5 after it must leave
  // CVSchrijfOk true.
  for (uint16_t r : {0, 1, 2, 4, 5}) mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msProgResultaat, r, 0, 0);
  EXPECT_TRUE(mdi.CentraleMeldingen().CVAntwoord);
  EXPECT_TRUE(mdi.CentraleMeldingen().CVSchrijfOk);
  EXPECT_EQ(mdi.logRegels, (std::vector<std::string>{
                               "64:Massoth: CV nummer: 29 heeft waarde 6",
                               "64:Massoth: CV nummer: 29 geen of foutieve informatie",
                               "64:Massoth: CV nummer: 29 programmeerrail overbelast",
                               "64:Massoth: CV nummer: 29 extern voltage op programmeerrail",
                               "64:Massoth: CV nummer: 29  heeft nu waarde: 7",
                               "64:Massoth: CV nummer: 29 onbekende fout",
                           }));
}

TEST_F(MassothMeldingen, StopAndFeedbackReports) {
  mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msNoodstop, 0, 0, 0);
  // With the stop already on, the repeat must not be passed on, so both counters stay at 1.
  mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msNoodstop, 0, 0, 0);
  EXPECT_EQ(mdi.noodstopWissels, 1);
  EXPECT_EQ(mdi.noodstopCentrale, 1);
  mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msNormaal, 0, 0, 0);
  EXPECT_FALSE(mdi.IsNoodstop());
  mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msBezetmelding, 3, 2, 1);
  // No module is defined yet, so this report is dropped; the same report is shown once a module
  // exists.
  EXPECT_TRUE(mdi.testVenster.empty());
  mdi.Module(0, "B", 1);
  mdi.CentraleMeldingen().com_digitaalMassothDoeIets(msBezetmelding, 3, 2, 1);
  EXPECT_EQ(mdi.testVenster, std::vector<std::string>{"Massoth 3 2 1"});
}

TEST_F(TcpMeldingen, ALocomotiveMadeInactiveLeavesTheRunAndOnlyALiveOne) {
  u_lok::TLokRij* rij = mdi.Lok(11);
  // Being outside LokRijen, this row stays the test's own and is freed here after the call, which
  // must leave the live list at one entry.
  u_lok::TLokRij* los = u_lok::MaakLokRij();  // not in the live list
  mdi.NietActief(los);
  EXPECT_EQ(mdi.LokRijen.size(), 1u);
  u_lok::VernietigLokRij(los);
  mdi.NietActief(rij);
  // The check goes by address and not through rij, which is not touched again once the loco has
  // left the run.
  EXPECT_EQ(mdi.ZoekLokOpAdres(11), nullptr);
}

}  // namespace
