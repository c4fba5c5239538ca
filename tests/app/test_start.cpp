// The start of a run: the checks of the start click, the checks of the
// start step against the command station, the arming of the feedback
// reading and the start-up handshake's deadline.
#include <gtest/gtest.h>

#include <QAction>

#include "u_besturingsloop.h"
#include "mdihulp.h"
#include "u_f_child.h"
#include "u_f_childini.h"

namespace {

// Each test gets its own settings, clock and message catcher, built in that order before the body
// runs and torn down in reverse. The table tests add a catcher of their own for every row, so that
// a message of one row is not counted in the next.
class Start : public ::testing::Test {
 protected:
  StandaardInstellingen instellingen;
  LopendeKlok klok{5};
  platform::BerichtVanger vanger;
};

TEST_F(Start, TheClickRefusesAStartForEachBlockingState) {
  struct Geval {
    const char* naam;
    // Puts one blocking state in place. Some rows change the window they are given, others write
    // the global StartBlokkade, which outlives that window; this is why the loop calls Zet() again
    // at the top of each pass.
    std::function<void(TestMdi&)> zet;
    const char* melding;  // "" when nothing is shown
  };
  const Geval gevallen[] = {
      {"layout not loaded", [](TestMdi& m) { m.BaanGeladen = false; },
       "Eerst alle programma's inzake het baanonderhoud afsluiten. \nPas hierna kan de communicatie worden "
       "gestart!"},
      {"overview out of date", [](TestMdi& m) { m.BaanoverzichtOud = true; },
       "Het baanoverzicht dient eerst nog opnieuw opgebouwd te worden."},
      {"converted database", [](TestMdi& m) { m.CommStartMogelijk = false; },
       "Zorvalen MOET afgesloten worden in verband met conversie van de database!"},
      {"blocks to be saved", [](TestMdi&) { u_varia::StartBlokkade = "1"; },
       "In verband met een conversie moet je eerst onderhouden blokken opstarten"},
      {"digital parts changed", [](TestMdi&) { u_varia::StartBlokkade = "2"; },
       "Er is iets gewijzigd in onderhouden digitale onderdelen."},
      {"block without type", [](TestMdi&) { u_varia::StartBlokkade = "3"; }, ""},
      {"too soon after a stop", [](TestMdi& m) { m.StartNietVoor = u_tick::GeefTickCount() + 100000; },
       "Te snel weer communicatie gestart! Probeer opnieuw..."},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    StandaardInstellingen::Zet();
    platform::BerichtVanger v;
    TestMdi mdi;
    g.zet(mdi);
    // Unchecked beforehand, so that finding it checked after the click shows that the refusal
    // itself set the button back.
    mdi.tbb_centraleUit->setChecked(false);
    mdi.ma_centraleClick(nullptr);
    // No loop object exists, so the start was refused in the click and not begun and then broken
    // off.
    EXPECT_EQ(mdi.Besturingsloop().Besturing, nullptr);
    EXPECT_FALSE(mdi.ma_centrale->isChecked());
    EXPECT_TRUE(mdi.tbb_centraleUit->isChecked());
    EXPECT_EQ(mdi.CentraleTag(), 0);
    if (*g.melding) {
      // An ASSERT leaves the whole test, so the rows after a failing one do not run. It is needed
      // here because the next line reads element 0.
      ASSERT_EQ(v.berichten.size(), 1u);
      EXPECT_NE(v.berichten[0].tekst.find(g.melding), std::string::npos) << v.berichten[0].tekst;
    } else {
      EXPECT_TRUE(v.berichten.empty());
    }
  }
}

TEST_F(Start, WhichOpenWindowsCountAsLayoutMaintenance) {
  struct Geval {
    const char* naam;
    bool tabel;      // a table window (else a plain child window)
    bool getoond;    // a table window: shown, not kept hidden
    uint8_t status;  // a table window: its edit state
    // The expected answer of IsBaanonderhoudOpen(true); the next field is that of
    // IsBaanonderhoudOpen(false). A shown f_kpnt in kStatusWijzigen, for example, gives false for
    // the first and true for the second, while in kStatusGeen it gives false for both.
    bool alleen;     // the answer when only the layout's own windows count
    bool alles;      // the answer at the start of communication
  };
  const Geval gevallen[] = {
      {"f_blok", false, false, u_f_childini::kStatusGeen, true, true},
      {"f_bzom", false, false, u_f_childini::kStatusGeen, true, true},
      {"f_btyp", false, false, u_f_childini::kStatusGeen, false, true},
      {"f_wlbk", false, false, u_f_childini::kStatusGeen, false, true},
      {"f_tabl", true, true, u_f_childini::kStatusGeen, true, true},
      // Made in advance and kept hidden: no maintenance going on.
      {"f_tabl", true, false, u_f_childini::kStatusGeen, false, false},
      {"f_lseq", true, false, u_f_childini::kStatusGeen, false, false},
      {"f_kpnt", true, true, u_f_childini::kStatusWijzigen, false, true},
      {"f_kpnt", true, true, u_f_childini::kStatusNieuw, false, true},
      {"f_kpnt", true, true, u_f_childini::kStatusGeen, false, false},
      {"f_log", false, false, u_f_childini::kStatusGeen, false, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::string(g.naam) + (g.getoond ? " getoond" : "") + " " + std::to_string(g.status));
    TestMdi mdi;
    mdi.MaakMdiArea();
    // The baseline: an MDI area without child windows counts as no maintenance, so a later true
    // comes from the window added by the row.
    EXPECT_FALSE(mdi.IsBaanonderhoudOpen(false));
    // Another window that does not count lies before it.
    auto* ander = new u_f_child::Tf_child(mdi.MdiArea);
    ander->setObjectName("f_info");
    u_f_child::Tf_child* kind = nullptr;
    if (g.tabel) {
      auto* t = new u_f_childini::Tf_childini(mdi.MdiArea);
      // Set by hand instead of showing the window, so a row can combine shown or hidden with any
      // edit state.
      t->Getoond = g.getoond;
      t->Status = g.status;
      kind = t;
    } else {
      kind = new u_f_child::Tf_child(mdi.MdiArea);
    }
    // The object name is what tells the plain windows apart: f_blok and f_btyp are built the same
    // way here, yet give different answers for the layout's own windows.
    kind->setObjectName(g.naam);
    EXPECT_EQ(mdi.IsBaanonderhoudOpen(true), g.alleen);
    EXPECT_EQ(mdi.IsBaanonderhoudOpen(false), g.alles);
    // Both windows go before mdi does at the end of the pass. A deleted QObject takes itself out
    // of its parent's list, so the parent does not delete it a second time.
    delete kind;
    delete ander;
  }
}

TEST_F(Start, StartStepChecksTheCommandStationAndStopsWithItsText) {
  struct Geval {
    const char* naam;
    uint8_t ds;
    std::string initFout;
    double lenz;
    // In tenths, while lenz holds the version as a decimal number: 36 stands for 3.6, and a
    // reported 3.1 is then too low.
    int lenzIngesteld;
    const char* melding;
  };
  const Geval gevallen[] = {
      {"station start-up fails", 0, "COM1 bestaat niet", 3.0, 0, "COM1 bestaat niet"},
      {"Lenz below 2.0", 4, "", 1.9, 0, "Zorvalen heeft minimaal een Lenzversie 2.0 nodig!"},
      {"Lenz below the set version", 4, "", 3.1, 36,
       "In Zorvalen is opgegeven dat Lenz met versienummer 3.6 wordt gebruikt. Het gebruikte systeem heeft echter "
       "versienummer 3.1!"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    StandaardInstellingen::Zet();
    u_varia::CommPort = 1;
    u_varia::DigitaalSysteem = g.ds;
    u_varia::LenzVersie = g.lenzIngesteld;
    platform::BerichtVanger v;
    TestMdi mdi;
    mdi.Verbonden = true;
    mdi.InitFout = g.initFout;
    mdi.LenzVersie = g.lenz;
    mdi.ma_centraleClick(nullptr);
    // The wait ends when the loop has stopped by itself; the test gives no second click. The
    // results below can be judged only after that.
    ASSERT_TRUE(PompTot([&] { return !mdi.BesturingBezig(); }));
    // The station is checked before the first cycle, so a refused start has done no cycle at all.
    EXPECT_EQ(mdi.Cycli, 0);
    EXPECT_FALSE(mdi.ma_centrale->isChecked());
    EXPECT_EQ(mdi.CentraleTag(), 0);
    ASSERT_EQ(v.berichten.size(), 1u);
    EXPECT_EQ(v.berichten[0].soort, platform::BerichtSoort::Fout);
    EXPECT_NE(v.berichten[0].tekst.find(g.melding), std::string::npos) << v.berichten[0].tekst;
  }
}

TEST_F(Start, ALenzVersionEqualToTheSetOneIsAccepted) {
  // 2.3 reported and 23 tenths set: equal, although 2.3 x 10 is below 23 in
  // binary floating point.
  u_varia::CommPort = 1;
  u_varia::DigitaalSysteem = 4;
  u_varia::LenzVersie = 23;
  TestMdi mdi;
  mdi.Verbonden = true;
  mdi.LenzVersie = 2.3;
  mdi.ma_centraleClick(nullptr);
  // The second condition ends the wait early when the version is refused after all; the next check
  // then prints the message that was shown.
  ASSERT_TRUE(PompTot([&] { return mdi.Cycli >= 2 || !mdi.BesturingBezig(); }));
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  EXPECT_TRUE(mdi.ma_centrale->isChecked());
  // The same menu action also stops a run. The loop is idle as soon as the click returns, so no
  // wait is needed before the check.
  mdi.ma_centraleClick(nullptr);
  EXPECT_FALSE(mdi.BesturingBezig());
}

TEST_F(Start, ARunArmsTheFeedbackReadingByCommandStationKind) {
  struct Geval {
    uint8_t ds;
    bool gereed;
    // Compared with whether PollMoment still equals kNietGewapend after three cycles. Of the three
    // rows this holds for system 4; systems 0 and 6 have a moment set for the next reading.
    bool leesMomentGewapend;  // read only when the station sends
  };
  const Geval gevallen[] = {{0, true, false}, {4, true, true}, {6, true, false}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(static_cast<int>(g.ds));
    StandaardInstellingen::Zet();
    u_varia::DigitaalSysteem = g.ds;
    u_varia::TestModus = true;  // no demo-mode message
    platform::BerichtVanger v;
    TestMdi mdi;
    mdi.ma_centraleClick(nullptr);
    ASSERT_TRUE(PompTot([&] { return mdi.Cycli >= 3; }));
    EXPECT_EQ(mdi.CommGereed, g.gereed);
    EXPECT_EQ(mdi.PollMoment == u_tick::kNietGewapend, g.leesMomentGewapend);
    // The deadline of the handshake is withdrawn once communication is ready, or it could still
    // end a run that is going well.
    EXPECT_EQ(mdi.CommStartLimiet, u_tick::kNietGewapend);
    EXPECT_FALSE(mdi.EersteRun);
    // A run begins in the mode without driving.
    EXPECT_TRUE(mdi.mr_nietrijden->isChecked());
    mdi.ma_centraleClick(nullptr);
    EXPECT_FALSE(mdi.BesturingBezig());
    EXPECT_TRUE(v.logregels.empty() || v.Teksten().find("demo") == std::string::npos);
  }
}

TEST_F(Start, AHandshakeThatNeverCompletesStopsAtItsDeadline) {
  u_varia::CommPort = 1;
  u_varia::DigitaalSysteem = 10;
  TestMdi mdi;
  mdi.Verbonden = true;
  mdi.ma_centraleClick(nullptr);
  // The loop has to end by its own deadline here, so the wait is given an explicit limit of 5000
  // instead of the default one.
  ASSERT_TRUE(PompTot([&] { return !mdi.BesturingBezig(); }, 5000));
  EXPECT_FALSE(mdi.CommGereed);
  EXPECT_EQ(mdi.Cycli, 0);  // the model work never began
  EXPECT_TRUE(vanger.Bevat("Er is geen communicatie met het digitale systeem!"));
  EXPECT_FALSE(mdi.ma_centrale->isChecked());
}

TEST_F(Start, WithoutAPortTheHandshakeCountsAsCompleteAtOnce) {
  u_varia::DigitaalSysteem = 12;
  u_varia::TestModus = true;
  TestMdi mdi;
  mdi.ma_centraleClick(nullptr);
  ASSERT_TRUE(PompTot([&] { return mdi.Cycli >= 2; }));
  EXPECT_TRUE(mdi.CommGereed);
  // The choice of driving mode is open to the operator once the handshake counts as complete.
  EXPECT_TRUE(mdi.mr_soortrijden->isEnabled());
  mdi.ma_centraleClick(nullptr);
  EXPECT_FALSE(mdi.BesturingBezig());
  // The stop sets the moment that the start click compares with the clock; a click before it gets
  // the "Te snel weer communicatie gestart" refusal of the first test.
  EXPECT_GT(mdi.StartNietVoor, 0);  // SRCP: no new start within 2500 ms
}

}  // namespace
