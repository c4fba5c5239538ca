// The control thread and the run: start without a port, cycles, stop, errors
// inside a cycle, a stop click from inside a cycle's wait, and closing while
// the thread still runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QMetaObject>
#include <atomic>
#include <memory>
#include <numeric>
#include <stdexcept>

#include "u_besturingsloop.h"
#include "U_basis.h"
#include "mdihulp.h"
#include "u_besturing.h"

namespace {

int TelRegels(const platform::BerichtVanger& v, const std::string& deel) {
  int n = 0;
  for (const auto& r : v.logregels) n += r.find(deel) != std::string::npos;
  return n;
}

// ---- The thread on its own ----

struct NepDoel : u_besturing::TBesturingDoel {
  std::vector<std::string> stappen;
  int rondes = 0;
  int gooiInRonde = -1;
  int beeindigd = 0;
  void BInitProgramma() override {
    stappen.push_back("init");
    u_varia::BesturingLoopt = true;
  }
  void BVerwerkRun() override {
    ++rondes;
    if (rondes == gooiInRonde) throw std::runtime_error("kapot");
    if (rondes == 5) u_varia::BesturingLoopt = false;
  }
  void BStopProgramma() override { stappen.push_back("stop"); }
  void BesturingBeeindigd() override { ++beeindigd; }
};

TEST(Besturing, RunsInitThenCyclesUntilToldThenStopAndSetsTheEndEvent) {
  StandaardInstellingen instellingen;
  platform::BerichtVanger vanger;
  u_varia::ThreadKlaarEvent.Reset();
  NepDoel doel;
  doel.gooiInRonde = 2;  // an exception inside a call never leaves it
  u_besturing::TBesturing t(&doel);
  ASSERT_TRUE(PompTot([&] { return t.IsKlaar(); }));
  EXPECT_TRUE(u_varia::ThreadKlaarEvent.IsGezet());
  EXPECT_EQ(doel.stappen, (std::vector<std::string>{"init", "stop"}));
  EXPECT_EQ(doel.rondes, 5);
  EXPECT_EQ(TelRegels(vanger, "kapot"), 1);
  ASSERT_TRUE(PompTot([&] { return doel.beeindigd == 1; }));
}

TEST(Besturing, OnceCutOffItsCallsDoNothingAndTheLoopEnds) {
  StandaardInstellingen instellingen;
  struct Eindeloos : NepDoel {
    void BVerwerkRun() override { ++rondes; }
  } doel;
  u_besturing::TBesturing t(&doel);
  ASSERT_TRUE(PompTot([&] { return doel.rondes >= 3; }));
  t.Ontkoppel();
  const int rondes = doel.rondes;
  ASSERT_TRUE(PompTot([&] { return t.IsKlaar(); }));
  EXPECT_LE(doel.rondes, rondes);
  EXPECT_EQ(doel.stappen, (std::vector<std::string>{"init"}));
  EXPECT_EQ(doel.beeindigd, 0);
}

// ---- Cycles per hand-off ----

TEST(Besturing, AHandOffRunsCyclesUntilOneSleepsTalksOutsideTheTimeIsUpOrTheRunEnds) {
  struct Geval {
    const char* naam;
    int slaaptIn;          // the cycle that sleeps (0 none)
    int verbindingIn;      // the cycle that uses a port (0 none)
    int looptTot;          // the run ends after this cycle (0 never)
    uint32_t msPerCyclus;  // tick-clock time each cycle takes
    int cycli;             // cycles of the hand-off
  };
  const Geval gevallen[] = {
      {"slaap", 3, 0, 0, 0, 3},
      {"poort", 0, 1, 0, 0, 1},
      {"einde run", 0, 0, 4, 0, 4},
      {"tijd op", 0, 0, 0, 1, static_cast<int>(u_besturing::kBeurtMs)},
      {"lange cyclus", 0, 0, 0, 7, 1},
      {"klok staat stil", 0, 0, 0, 0, u_besturing::kMaxBeurtCycli},
  };
  LopendeKlok klok(0);
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // What a cycle reported outside a hand-off does not end the next one.
    u_besturing::MeldSlaap();
    int n = 0;
    const int cycli = u_besturing::VoerBeurt(
        [&] {
          ++n;
          LopendeKlok::Verder(g.msPerCyclus);
          if (n == g.slaaptIn) u_besturing::MeldSlaap();
          if (n == g.verbindingIn) u_besturing::MeldVerbinding();
        },
        [&] { return g.looptTot == 0 || n < g.looptTot; });
    EXPECT_EQ(cycli, g.cycli);
    EXPECT_EQ(n, g.cycli);
  }
}

// ---- A run of the main window ----

class Run : public ::testing::Test {
 protected:
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;

  void Start(TestMdi& mdi, int cycli = 20) {
    mdi.ma_centrale->trigger();
    ASSERT_TRUE(PompTot([&] { return mdi.Cycli >= cycli; })) << vanger.Teksten();
  }
};

TEST_F(Run, WithoutAPortStartsInDemoModeCyclesAndStops) {
  TestMdi mdi;
  std::vector<int64_t> tijden;
  mdi.OpCyclus = [&] { tijden.push_back(u_varia::TickNu); };
  Start(mdi, 50);
  EXPECT_TRUE(mdi.ma_centrale->isChecked());
  EXPECT_EQ(mdi.CentraleTag(), 0);
  EXPECT_TRUE(mdi.CommGereed);
  EXPECT_TRUE(mdi.tbb_centraleAan->isChecked());
  EXPECT_EQ(TelRegels(vanger, "helpid=96285Deze sessie draait in demo mode. Er is geen communicatie met je "
                              "digitale systeem!"),
            1);
  // The cycle time is taken once per cycle from the tick clock.
  for (size_t i = 1; i < tijden.size(); ++i) EXPECT_GT(tijden[i], tijden[i - 1]);
  EXPECT_LE(tijden.back(), u_tick::GeefTickCount());

  QElapsedTimer t;
  t.start();
  mdi.ma_centraleClick(nullptr);
  EXPECT_LT(t.elapsed(), 2000);
  EXPECT_FALSE(mdi.BesturingBezig());
  EXPECT_EQ(mdi.Besturingsloop().Besturing, nullptr);
  EXPECT_FALSE(mdi.ma_centrale->isChecked());
  EXPECT_TRUE(mdi.ma_centrale->isEnabled());
  EXPECT_EQ(mdi.CentraleTag(), 0);
  EXPECT_TRUE(mdi.tbb_centraleUit->isChecked());
  EXPECT_EQ(mdi.EventsVanaf, u_tick::kNietGewapend);
  EXPECT_EQ(mdi.StatusPaneel[3], "Rijdend: -");
  // No message box but the demo notice the message timer shows, at most once.
  EXPECT_LE(vanger.berichten.size(), 1u) << vanger.Teksten();
  for (const auto& b : vanger.berichten)
    EXPECT_EQ(b.tekst, "Deze sessie draait in demo mode. Er is geen communicatie met je digitale systeem!");

  // A second run starts again on the same window.
  const int cycli = mdi.Cycli;
  Start(mdi, cycli + 10);
  mdi.ma_centraleClick(nullptr);
  EXPECT_FALSE(mdi.BesturingBezig());
}

TEST_F(Run, CyclesRunInOneHandOffUpToTheSleepAndOneByOneWhileAPortIsConnected) {
  // The clock stands still: only the sleep or the port ends a hand-off.
  LopendeKlok::ZetStap(0);
  for (bool verbonden : {false, true}) {
    SCOPED_TRACE(verbonden);
    TestMdi mdi;
    mdi.Verbonden = verbonden;
    // A message posted by a cycle is handled only between two hand-offs:
    // cycles that see the same count ran in one hand-off.
    int tussen = 0;
    std::vector<int> perBeurt;
    int gezien = -1;
    mdi.OpCyclus = [&] {
      if (tussen != gezien) perBeurt.push_back(0);
      gezien = tussen;
      ++perBeurt.back();
      QMetaObject::invokeMethod(&mdi, [&] { tussen = gezien + 1; }, Qt::QueuedConnection);
    };
    Start(mdi, 200);
    mdi.ma_centraleClick(nullptr);
    ASSERT_GE(perBeurt.size(), 4u);
    // The first and the last hand-off may be cut short by the start and the stop.
    const std::vector<int> midden(perBeurt.begin() + 1, perBeurt.end() - 1);
    // With the defaults a cycle sleeps once every 26 cycles.
    EXPECT_EQ(midden, std::vector<int>(midden.size(), verbonden ? 1 : u_varia::SlaapElkeCycli + 1));
    EXPECT_EQ(mdi.Cycli, std::accumulate(perBeurt.begin(), perBeurt.end(), 0));
  }
}

TEST_F(Run, AFailedStartRunsNoCycleAndTheThreadEnds) {
  u_varia::CommPort = 1;  // a real port, but the ports do not open
  TestMdi mdi;
  mdi.ma_centrale->trigger();
  ASSERT_TRUE(PompTot([&] { return !mdi.BesturingBezig(); }));
  EXPECT_EQ(mdi.Cycli, 0);
  EXPECT_TRUE(vanger.Bevat("Communicatie kan niet worden gestart!"));
  EXPECT_FALSE(mdi.ma_centrale->isChecked());
  EXPECT_EQ(mdi.CentraleTag(), 0);
  EXPECT_EQ(mdi.Besturingsloop().Besturing, nullptr);
  EXPECT_EQ(TelRegels(vanger, "demo mode"), 0);
}

TEST_F(Run, AnExceptionInACycleSwitchesTheEmergencyStopOnQueuesOneMessageAndTheLoopGoesOn) {
  TestMdi mdi;
  int gegooid = 0;
  mdi.OpCyclus = [&] {
    if (mdi.Cycli == 5) {
      ++gegooid;
      throw std::runtime_error("kapot");
    }
  };
  Start(mdi, 30);
  EXPECT_EQ(gegooid, 1);
  EXPECT_TRUE(mdi.ma_noodstop->isChecked());
  EXPECT_EQ(mdi.EventsVanaf, u_tick::kNietGewapend);
  EXPECT_EQ(TelRegels(vanger, "helpid=00080Er is een onbekende fout opgetreden in Zorvalen."), 1);
  EXPECT_EQ(TelRegels(vanger, "De foutomschrijving is: kapot"), 1);
  EXPECT_EQ(TelRegels(vanger, "Noodstop systeem aan"), 1);
  mdi.ma_centraleClick(nullptr);
  EXPECT_FALSE(mdi.BesturingBezig());
}

TEST_F(Run, AnErrorRepeatingInEveryCycleIsQueuedOnceAndItsCountLogged) {
  TestMdi mdi;
  // 300 cycles error A, 200 cycles error B, then none.
  mdi.OpCyclus = [&] {
    if (mdi.Cycli <= 300) throw std::runtime_error("USB weg");
    if (mdi.Cycli <= 500) throw std::runtime_error("poort dicht");
  };
  Start(mdi, 1);
  // Without the error the count is logged once a second passed.
  ASSERT_TRUE(PompTot([&] { return TelRegels(vanger, "keer achter elkaar: poort dicht") == 1; }))
      << vanger.logregels.size();
  EXPECT_EQ(TelRegels(vanger, "helpid=00080"), 2);
  EXPECT_EQ(TelRegels(vanger, "De foutomschrijving is: USB weg"), 1);
  EXPECT_EQ(TelRegels(vanger, "De foutomschrijving is: poort dicht"), 1);
  EXPECT_EQ(TelRegels(vanger, "Fout in de besturingscyclus 300 keer achter elkaar: USB weg"), 1);
  EXPECT_EQ(TelRegels(vanger, "Fout in de besturingscyclus 200 keer achter elkaar: poort dicht"), 1);
  mdi.ma_centraleClick(nullptr);
}

TEST_F(Run, AnErrorStillRepeatingAtTheStopHasItsCountLoggedThen) {
  TestMdi mdi;
  mdi.OpCyclus = [&] {
    if (mdi.Cycli >= 3) throw std::runtime_error("USB weg");
  };
  Start(mdi, 40);
  mdi.ma_centraleClick(nullptr);
  EXPECT_EQ(TelRegels(vanger, "helpid=00080"), 1);
  EXPECT_EQ(TelRegels(vanger, "Fout in de besturingscyclus " + std::to_string(mdi.Cycli - 2) +
                                  " keer achter elkaar: USB weg"),
            1);
}

TEST_F(Run, AStopClickFromInsideACyclesWaitReturnsAndTheRunEnds) {
  TestMdi mdi;
  mdi.mr_nostop->setChecked(true);
  bool klikTerug = false;
  int tagNaKlik = -1;
  mdi.OpCyclus = [&] {
    if (mdi.Cycli != 10) return;
    // A click that arrives while the cycle waits with messages running.
    QMetaObject::invokeMethod(
        &mdi, [&] { mdi.ma_centraleClick(nullptr); klikTerug = true; }, Qt::QueuedConnection);
    U_basis::Wacht(50, true);
    tagNaKlik = mdi.CentraleTag();
  };
  Start(mdi, 10);
  ASSERT_TRUE(PompTot([&] { return !mdi.BesturingBezig() && mdi.CentraleTag() == 0; }));
  EXPECT_TRUE(klikTerug);
  EXPECT_EQ(tagNaKlik, 1);  // inside the cycle the click only unchecked
  EXPECT_EQ(TelRegels(vanger, "Einde besturing niet afgewacht"), 0);
  EXPECT_EQ(mdi.Cycli, 10);
  EXPECT_FALSE(mdi.ma_centrale->isChecked());
  EXPECT_TRUE(mdi.ma_centrale->isEnabled());
  EXPECT_FALSE(mdi.mr_nostop->isChecked());
  EXPECT_TRUE(mdi.StatusPaneel[6].empty());
  EXPECT_TRUE(mdi.tbb_centraleUit->isChecked());
  EXPECT_EQ(mdi.Besturingsloop().Besturing, nullptr);
}

TEST_F(Run, QueuesThatNeverDrainAtTheEndOfARunAreLeftAtTheirDeadline) {
  u_varia::DigitaalSysteem = 10;
  u_varia::TestModus = true;
  struct VolMdi : TestMdi {
    int rondes = 0;
    struct Haken : TestHaken {
      explicit Haken(VolMdi& m) : TestHaken(m), v(m) {}
      VolMdi& v;
      bool CentraleAfsluitStap() override { return ++v.rondes > 0; }
    };
    struct Werk : TestRunWerk {
      using TestRunWerk::TestRunWerk;
      bool EcosSluitBezig() override { return true; }
    };
    VolMdi() {
      ZetCentraleHaken(std::make_unique<Haken>(*this));
      ZetRunWerk(std::make_unique<Werk>(*this));
    }
  } mdi;
  mdi.Verbonden = true;
  Start(mdi, 5);
  QElapsedTimer t;
  t.start();
  mdi.ma_centraleClick(nullptr);
  EXPECT_LT(t.elapsed(), 3000);
  EXPECT_FALSE(mdi.BesturingBezig());
  EXPECT_EQ(mdi.CentraleTag(), 0);
  EXPECT_GT(mdi.rondes, 1);
  EXPECT_EQ(TelRegels(vanger, "Zendrij centrale: niet leeg na 5000 ms"), 1);
  EXPECT_EQ(TelRegels(vanger, "Ecos sluiten: niet leeg na 5000 ms"), 1);
}

TEST_F(Run, ClosingWhileTheStopIsUnderWayAsksAndFreesTheModelOnlyAfterTheThreadEnded) {
  struct Geval {
    int antwoord;
    bool gesloten;
  };
  for (Geval g : {Geval{platform::mrNo, true}, Geval{platform::mrYes, false}}) {
    SCOPED_TRACE(g.antwoord);
    platform::BerichtVanger v;
    v.antwoorden = {g.antwoord};
    TestMdi mdi;
    bool vrijBinnenCyclus = true;
    mdi.OpCyclus = [&] {
      if (mdi.Cycli != 10) return;
      mdi.ma_centraleClick(nullptr);  // the stop, from inside the cycle
      mdi.close();
      vrijBinnenCyclus = mdi.ModelVrijgegeven();
    };
    Start(mdi, 10);
    // The stop waits for the thread under the sanitizers: room for a busy machine.
    ASSERT_TRUE(PompTot([&] { return !mdi.BesturingBezig() && mdi.CentraleTag() == 0; }, 15000));
    ASSERT_TRUE(PompTot([&] { return mdi.ModelVrijgegeven() == g.gesloten; }, 15000));
    EXPECT_TRUE(v.Bevat("Wil je even wachten?"));
    EXPECT_FALSE(vrijBinnenCyclus);
    EXPECT_EQ(mdi.NaVrijgeven, 0);
    EXPECT_EQ(mdi.ModelVrijgegeven(), g.gesloten);
  }
}

TEST_F(Run, ClosingWhileTheStopClickWaitsFreesTheModelAfterTheThreadEnded) {
  platform::BerichtVanger v;
  v.antwoorden = {platform::mrNo};
  TestMdi mdi;
  Start(mdi, 10);
  // The close arrives while the stop click waits for the thread.
  QMetaObject::invokeMethod(&mdi, [&] { mdi.close(); }, Qt::QueuedConnection);
  mdi.ma_centraleClick(nullptr);
  EXPECT_TRUE(v.Bevat("Wil je even wachten?"));
  EXPECT_TRUE(mdi.ModelVrijgegeven());
  EXPECT_FALSE(mdi.BesturingBezig());
  EXPECT_EQ(mdi.NaVrijgeven, 0);
  EXPECT_EQ(mdi.CentraleTag(), 0);
}

TEST_F(Run, ClosingWithoutARunFreesTheModelAtOnceWithoutAQuestion) {
  TestMdi mdi;
  mdi.close();
  EXPECT_TRUE(mdi.ModelVrijgegeven());
  EXPECT_TRUE(vanger.berichten.empty());
}

TEST_F(Run, AClickWhileAStartOrStopIsUnderWayDoesNothing) {
  TestMdi mdi;
  mdi.ZetCentraleTag(1);
  mdi.ma_centraleClick(nullptr);
  EXPECT_FALSE(mdi.ma_centrale->isChecked());
  EXPECT_EQ(mdi.Besturingsloop().Besturing, nullptr);
}

TEST_F(Run, DestroyingTheWindowDuringARunEndsTheThreadFirst) {
  auto mdi = std::make_unique<TestMdi>();
  Start(*mdi, 5);
  u_besturing::TBesturing* t = mdi->Besturingsloop().Besturing;
  ASSERT_NE(t, nullptr);
  mdi.reset();  // must neither hang nor leave a running thread behind
  EXPECT_EQ(u_varrdn::f_mdi, nullptr);
}

}  // namespace
