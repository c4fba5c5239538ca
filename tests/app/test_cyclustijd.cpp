// Cycle timing: the rate tuning and the sleep on a fixed clock, the
// heavy-work throttle, a run past 23 days, the once-per-second counts (and
// the automatic time of a run's first second), the 30-second log, the
// statistics of the second and the day statistics file.
#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>
#include <climits>
#include <fstream>

#include "u_besturingsloop.h"
#include "u_f_mdi_runwerk.h"
#include "u_f_mdi_statistiek.h"
#include "u_loopstatistiek.h"
#include "mdihulp.h"
#include "u_f_mdi_cyclusvenster.h"
#include "systeembronnen.h"

namespace {

// The timing steps of the main window, called one by one.
class TijdMdi : public TestMdi {
 public:
  // The running count as the cycle hands it to the window.
  void ZetAantalRijdend(int n) { LokHaken().ZetAantalRijdend(n); }
  // The main window's own end-of-run step (the fixture counts its calls).
  void SchrijfDagStatistiek() { Loopstatistiek().DagStatistiek(); }
  // LogOpen and Breedte are inputs that a test sets; Gemiddelden and DagVerwerkt collect what the
  // statistics step hands out. The nested classes below reach all four through their reference t.
  bool LogOpen = false;
  // Three pixels keep the record list short: at two records a pixel it fills up at 6, so a test
  // reaches the limit within a few seconds.
  int Breedte = 3;
  std::vector<double> Gemiddelden;
  int DagVerwerkt = 0;

  // The statistics windows and the screen, as the test sets them.
  struct StatistiekBuren : TStatistiekOmgeving {
    // The window is passed twice: the base class takes it for its own use, and t keeps the TijdMdi
    // type so that the overrides can reach the test's fields.
    explicit StatistiekBuren(TijdMdi& m) : TStatistiekOmgeving(m), t(m) {}
    TijdMdi& t;
    int SchermBreedte() override { return t.Breedte; }
    void StatistiekVensterGemiddelde(double v) override { t.Gemiddelden.push_back(v); }
    void VerwerkDagStatistiek() override { ++t.DagVerwerkt; }
  };
  // The communication log window, as the test opens it.
  struct Cyclus : TCyclusVenster {
    explicit Cyclus(TijdMdi& m) : TCyclusVenster(m), t(m) {}
    TijdMdi& t;
    bool LogVensterOpen() override { return t.LogOpen; }
  };
  // Both objects hold a reference to this window, so they must not be used after it is gone.
  // Installing them here puts the overrides in place before a test takes its first step.
  TijdMdi() {
    Loopstatistiek().ZetOmgeving(std::make_unique<StatistiekBuren>(*this));
    ZetCyclusVenster(std::make_unique<Cyclus>(*this));
  }
};

// The settings of the cycle timing at their defaults for the test's life.
struct TijdInstellingen {
  // The settings are globals shared by the whole test program, so they are set on entry and again
  // on exit; otherwise a changed value would leak into the next test.
  TijdInstellingen() { Zet(); }
  ~TijdInstellingen() {
    Zet();
    // The functions a test installs must go with it. The sleep test's lambda, for one, holds a
    // reference to a local vector that no longer exists once the test body ends.
    platform::ZetSlaapFunctie({});
    platform::ZetProcessorMeter({});
    platform::ZetGeheugenMeter({});
  }
  static void Zet() {
    u_varia::CyclusSlaap = 1;
    u_varia::SlaapElkeCycli = 25;
    u_varia::CyclusTune = false;
    // With the range 500 to 800, the tests use 400 cycles for a slow second, 900 for a fast one
    // and 600 for one that calls for no correction.
    u_varia::CyclusMin = 500;
    u_varia::CyclusMax = 800;
    u_varia::ZwareVerwerking = true;
    u_varia::Statistiek = true;
    u_varia::StatNietNul = true;
    u_varia::StatNietNood = false;
    u_varia::CpuMonitorActief = false;
    u_varia::TickNu = 0;
  }
};

class CyclusTijd : public ::testing::Test {
 protected:
  // Member order matters: the settings are in place before the window is built, and as the last
  // member the window is destroyed first, while the settings and the message catcher still exist.
  StandaardInstellingen instellingen;
  TijdInstellingen tijd;
  platform::BerichtVanger vanger;
  TijdMdi mdi;

  void SetUp() override {
    platform::ZetGeheugenMeter([] { return 4096; });
    // The run starts at the same tick the clock is set to, so elapsed time begins at zero. At tick
    // 25000, for example, the run is 15 seconds old.
    mdi.RunWerk().StartCyclusTijd(10000);
    u_varia::TickNu = 10000;
  }
  // One whole second in which the cycle ran n times.
  void Seconde(int64_t n) {
    // No cycles are really run; the counter is filled in directly and the timing step then closes
    // the second with that count.
    mdi.Besturingsloop().CycliDezeSeconde = static_cast<int>(n);
    // The clock moves at least 1000 ms and at least up to VolgendeSeconde, the first tick at which
    // the second is due. From 10000 it goes to 11000, or further if the next second is planned
    // later.
    u_varia::TickNu = std::max(u_varia::TickNu + 1000, mdi.Besturingsloop().VolgendeSeconde);
    mdi.Besturingsloop().CyclusTijdStappen();
  }
  // Counts the log lines that contain the text anywhere, so a short text also matches longer
  // lines: "Cycli correctie: 5" would match a line ending in 50 too.
  int Regels(const std::string& deel) const {
    int n = 0;
    for (const auto& r : vanger.logregels) n += r.find(deel) != std::string::npos;
    return n;
  }
};

// ---- Rate tuning ----

TEST_F(CyclusTijd, SlowSecondsSpaceTheHeavyWorkFurtherApartByFiveEveryTenSecondsUpTo250) {
  u_varia::CyclusTune = true;
  u_varia::TestModus = true;
  mdi.mr_automatisch->setChecked(true);
  // 400 lies under CyclusMin. Nine such seconds only fill the counter; the tenth makes the step of
  // 5 and sets the counter back to 0.
  for (int i = 0; i < 9; ++i) Seconde(400);
  EXPECT_EQ(mdi.Besturingsloop().CyclusCorrectie, 0);
  EXPECT_EQ(mdi.Besturingsloop().CorrectieOmhoog, 9);
  Seconde(400);
  EXPECT_EQ(mdi.Besturingsloop().CyclusCorrectie, 5);
  EXPECT_EQ(mdi.Besturingsloop().CorrectieOmhoog, 0);
  EXPECT_EQ(Regels("Cycli correctie: 5"), 1);
  for (int i = 0; i < 10; ++i) Seconde(400);
  EXPECT_EQ(mdi.Besturingsloop().CyclusCorrectie, 10);
  // 600 seconds are 60 steps of 5, which would take the correction from 10 to 310. It has to stop
  // at 250, a value reached after 480 of them.
  for (int i = 0; i < 600; ++i) Seconde(400);
  EXPECT_EQ(mdi.Besturingsloop().CyclusCorrectie, 250);
  // Slowness never touches the sleep while the heavy work is corrected.
  EXPECT_EQ(mdi.Besturingsloop().SlaapCorrectie, 0);
  // Fast again: back down by five after ten seconds.
  for (int i = 0; i < 10; ++i) Seconde(900);
  EXPECT_EQ(mdi.Besturingsloop().CyclusCorrectie, 245);
}

TEST_F(CyclusTijd, FastSecondsWithoutCorrectionLengthenTheSleepByTenUpTo100) {
  u_varia::CyclusTune = true;
  mdi.mr_automatisch->setChecked(true);
  // 900 lies above CyclusMax. There is no heavy-work correction to take back, so the tenth fast
  // second adds 10 ms to the sleep instead.
  for (int i = 0; i < 10; ++i) Seconde(900);
  EXPECT_EQ(mdi.Besturingsloop().SlaapCorrectie, 10);
  EXPECT_EQ(mdi.Besturingsloop().SlaapTeller, 0);
  // Twenty more steps would give 210 ms; the limit holds it at 100.
  for (int i = 0; i < 200; ++i) Seconde(900);
  EXPECT_EQ(mdi.Besturingsloop().SlaapCorrectie, 100);
  EXPECT_EQ(mdi.Besturingsloop().CyclusCorrectie, 0);
  // Slow again: the sleep goes first, ten seconds per step.
  for (int i = 0; i < 9; ++i) Seconde(400);
  // SlaapTeller carries a sign: fast seconds count up and slow ones down, and a step follows when
  // it reaches ten on either side.
  EXPECT_EQ(mdi.Besturingsloop().SlaapTeller, -9);
  Seconde(400);
  EXPECT_EQ(mdi.Besturingsloop().SlaapCorrectie, 90);
  // The heavy work is still untouched, because slowness is first answered by giving back sleep
  // time, here from 100 to 90.
  EXPECT_EQ(mdi.Besturingsloop().CyclusCorrectie, 0);
}

TEST_F(CyclusTijd, ASecondInTheRangeResetsTheSleepCounterAndKeepsTheCorrections) {
  u_varia::CyclusTune = true;
  mdi.mr_automatisch->setChecked(true);
  for (int i = 0; i < 10; ++i) Seconde(900);
  // The first ten seconds used up the counter for one step. These five leave it halfway to the
  // next, so that the reset below can be seen.
  for (int i = 0; i < 5; ++i) Seconde(900);
  EXPECT_EQ(mdi.Besturingsloop().SlaapTeller, 5);
  Seconde(600);
  EXPECT_EQ(mdi.Besturingsloop().SlaapTeller, 0);
  EXPECT_EQ(mdi.Besturingsloop().SlaapCorrectie, 10);
  // A run of slow seconds counts from its start again.
  Seconde(400);
  EXPECT_EQ(mdi.Besturingsloop().SlaapTeller, -1);
  Seconde(900);
  // The counter goes from -1 to 1 and not to 0: a change of direction drops the old count and
  // begins with the new second. Alternating slow and fast seconds therefore never add up to a
  // step.
  EXPECT_EQ(mdi.Besturingsloop().SlaapTeller, 1);
}

TEST_F(CyclusTijd, NoTuningDuringTheEmergencyStopOrWithoutADrivingMode) {
  u_varia::CyclusTune = true;
  mdi.mr_nietrijden->setChecked(true);
  for (int i = 0; i < 20; ++i) Seconde(400);
  mdi.mr_automatisch->setChecked(true);
  mdi.ma_noodstop->setChecked(true);
  // Twenty slow seconds would be two full steps, after which CorrectieOmhoog is back at 0 by
  // itself. That is why the correction is checked as well: it would stand at 10.
  for (int i = 0; i < 20; ++i) Seconde(400);
  EXPECT_EQ(mdi.Besturingsloop().CyclusCorrectie, 0);
  EXPECT_EQ(mdi.Besturingsloop().CorrectieOmhoog, 0);
}

TEST_F(CyclusTijd, WithoutTuningOrWithHccmEveryCorrectionIsZeroAndNoCorrectionIsLogged) {
  // The first pass has tuning off; the second has it on but with DigitaalSysteem 3. Either
  // condition alone must be enough to clear the corrections.
  for (int tune : {0, 1}) {
    u_varia::CyclusTune = tune != 0;
    u_varia::DigitaalSysteem = tune ? 3 : 0;
    mdi.mr_automatisch->setChecked(true);
    // All values start away from their expected result, so one step has to clear them itself.
    // ZwareVerwerking starts false because, with the correction gone, heavy work must be on again.
    mdi.Besturingsloop().CyclusCorrectie = 50;
    mdi.Besturingsloop().SlaapCorrectie = 30;
    mdi.Besturingsloop().SlaapTeller = 4;
    mdi.Besturingsloop().CorrectieOmhoog = 3;
    u_varia::ZwareVerwerking = false;
    Seconde(400);
    EXPECT_EQ(mdi.Besturingsloop().CyclusCorrectie, 0) << tune;
    EXPECT_EQ(mdi.Besturingsloop().SlaapCorrectie, 0) << tune;
    EXPECT_EQ(mdi.Besturingsloop().SlaapTeller, 0) << tune;
    EXPECT_EQ(mdi.Besturingsloop().CorrectieOmhoog, 0) << tune;
    EXPECT_TRUE(u_varia::ZwareVerwerking) << tune;
  }
  // The settings of the second pass still hold here: tuning is on, yet the correction line stays
  // out of the log because of DigitaalSysteem 3.
  mdi.LogOpen = true;
  mdi.Besturingsloop().CycliLog();
  EXPECT_EQ(Regels("Cycli correctie getal: "), 0);
}

TEST_F(CyclusTijd, WithACorrectionHeavyWorkRunsOnlyOnceEveryCorrectionMilliseconds) {
  u_varia::CyclusTune = true;
  mdi.Besturingsloop().CyclusCorrectie = 20;
  // Without a planned next second the steps below exercise the throttle by itself, and the
  // correction stays at the 20 set above.
  mdi.Besturingsloop().VolgendeSeconde = u_tick::kNietGewapend;
  std::vector<bool> zwaar;
  for (int64_t t : {20000, 20005, 20019, 20020, 20021, 20045}) {
    u_varia::TickNu = t;
    mdi.Besturingsloop().CyclusTijdStappen();
    zwaar.push_back(u_varia::ZwareVerwerking);
  }
  // The gap is measured from the last heavy cycle. After 20000 the ticks 20005 and 20019 are too
  // early and 20020 is exactly on time; 20021 is again too early, and 20045 comes 25 ms after
  // 20020.
  EXPECT_EQ(zwaar, (std::vector<bool>{true, false, false, true, false, true}));
  u_varia::DigitaalSysteem = 3;
  // The clock still stands at 20045, when heavy work has just run, so the throttle would answer
  // false. True shows that the correction is passed over with this DigitaalSysteem.
  mdi.Besturingsloop().CyclusTijdStappen();
  EXPECT_TRUE(u_varia::ZwareVerwerking);
}

// ---- The sleep at the end of a cycle ----

TEST_F(CyclusTijd, TheCycleSleepsOnceEvery26CyclesAndTheSleepCorrectionLengthensIt) {
  LopendeKlok klok(0);
  std::vector<int> slapen;
  // The sleep is recorded instead of carried out, so the test takes no real time and can compare
  // the exact lengths.
  platform::ZetSlaapFunctie([&](int ms) { slapen.push_back(ms); });
  mdi.CommGereed = true;
  // SlaapElkeCycli is 25 and the countdown includes zero, which makes a period of 26 cycles; 52
  // cycles hold two of them.
  for (int i = 0; i < 52; ++i) mdi.Besturingsloop().BVerwerkRun();
  EXPECT_EQ(slapen, (std::vector<int>{1, 1}));

  // Tuning adds its sleep correction; without tuning it does not count.
  slapen.clear();
  mdi.Besturingsloop().SlaapCorrectie = 10;
  // A countdown at 0 makes the very next cycle sleep, so one run is enough to see the length: 1 ms
  // without tuning, and 1 + 10 = 11 ms with it.
  mdi.Besturingsloop().SlaapAftelling = 0;
  mdi.Besturingsloop().BVerwerkRun();
  u_varia::CyclusTune = true;
  mdi.Besturingsloop().SlaapAftelling = 0;
  mdi.Besturingsloop().BVerwerkRun();
  EXPECT_EQ(slapen, (std::vector<int>{1, 11}));

  // The settings: ms per sleep and cycles between sleeps.
  slapen.clear();
  u_varia::CyclusTune = false;
  u_varia::CyclusSlaap = 4;
  u_varia::SlaapElkeCycli = 2;
  mdi.Besturingsloop().SlaapAftelling = 0;
  // With 2 cycles in between the period is 3. Starting from 0, the first and fourth of the six
  // cycles sleep.
  for (int i = 0; i < 6; ++i) mdi.Besturingsloop().BVerwerkRun();
  EXPECT_EQ(slapen, (std::vector<int>{4, 4}));
}

// ---- A long run ----

// The clock is 64 bits wide: past 23 days and past 2^31 ms the chosen
// driving mode stays and nothing is reported.
TEST_F(CyclusTijd, PastTwentyThreeDaysAndTwoToTheThirtyOneTheDrivingModeStays) {
  mdi.Besturingsloop().VolgendeSeconde = u_tick::kNietGewapend;
  mdi.mr_automatisch->setChecked(true);
  // The first value is 23 days of 86400000 ms plus 1. The second is one more than a signed 32-bit
  // number can hold, and the third would wrap to 5 in 32 bits. The shifts start from an int64_t
  // because shifting a plain int that far would not fit.
  for (int64_t nu : {int64_t{1987200001}, int64_t{1} << 31, (int64_t{1} << 32) + 5}) {
    SCOPED_TRACE(nu);
    u_varia::TickNu = nu;
    mdi.Besturingsloop().CyclusTijdStappen();
    EXPECT_TRUE(mdi.mr_automatisch->isChecked());
  }
  EXPECT_EQ(Regels("Zorvalen heeft meer dan 23 dagen achter elkaar aangestaan!"), 0);
}

// ---- The once-per-second step ----

TEST_F(CyclusTijd, EachSecondSumsTheCyclesAndTheAutomaticTimeCountsFromTheRunsStart) {
  // A run started automatically an hour after the machine started.
  mdi.mr_automatisch->setChecked(true);
  // This replaces the start set in SetUp. Time counted from machine start instead of from here
  // would put a whole hour into the first second.
  mdi.RunWerk().StartCyclusTijd(3600000);
  u_varia::TickNu = 3600000;
  mdi.Besturingsloop().CyclusTijdStappen();
  EXPECT_EQ(mdi.Besturingsloop().TijdAutomatisch, 0);
  EXPECT_EQ(mdi.Besturingsloop().VolgendeSeconde, 3601000);
  mdi.Besturingsloop().CycliDezeSeconde = 700;
  u_varia::TickNu = 3601000;
  mdi.Besturingsloop().CyclusTijdStappen();
  EXPECT_EQ(mdi.Besturingsloop().TijdAutomatisch, 1000);
  // A late second counts in full.
  mdi.Besturingsloop().CycliDezeSeconde = 900;
  u_varia::TickNu = 3602500;
  mdi.Besturingsloop().CyclusTijdStappen();
  // The late second lasted from 3601000 to 3602500, so 1500 ms are added to the first 1000.
  EXPECT_EQ(mdi.Besturingsloop().TijdAutomatisch, 2500);
  EXPECT_EQ(mdi.Besturingsloop().CycliAutomatisch, 1600);
  EXPECT_EQ(mdi.Besturingsloop().TotaalCycli, 1600);
  EXPECT_EQ(mdi.Besturingsloop().CycliVorigeSeconde, 900);
  EXPECT_EQ(mdi.Besturingsloop().CycliDezeSeconde, 0);
  // The averages divide by whole seconds: 2500 ms count as 2, and 1600 / 2 = 800. Dividing by 2.5
  // would give 640.
  EXPECT_EQ(mdi.Besturingsloop().GeefCycliPerSeconde(), 800);
  EXPECT_EQ(mdi.Besturingsloop().GeefGemiddeldeCycli(), 800);
  // Without an automatic mode only the total grows.
  mdi.mr_nietrijden->setChecked(true);
  Seconde(300);
  EXPECT_EQ(mdi.Besturingsloop().TotaalCycli, 1900);
  EXPECT_EQ(mdi.Besturingsloop().CycliAutomatisch, 1600);
  EXPECT_EQ(mdi.Besturingsloop().TijdAutomatisch, 2500);
}

TEST_F(CyclusTijd, TheSumsStartAgainAtZeroAndTheAveragesAreZeroWithinTheFirstSecond) {
  mdi.mr_opstelblokken->setChecked(true);
  // No whole second has passed yet, so the divisor would be zero; both averages answer 0 instead.
  EXPECT_EQ(mdi.Besturingsloop().GeefGemiddeldeCycli(), 0);
  EXPECT_EQ(mdi.Besturingsloop().GeefCycliPerSeconde(), 0);
  // This is one million below the largest 32-bit value. Ten more cycles already send both sums
  // back to 0, so they restart well before they could overflow.
  mdi.Besturingsloop().TotaalCycli = 2146483647;
  mdi.Besturingsloop().CycliAutomatisch = 2146483647;
  Seconde(10);
  EXPECT_EQ(mdi.Besturingsloop().TotaalCycli, 0);
  EXPECT_EQ(mdi.Besturingsloop().CycliAutomatisch, 0);
}

TEST_F(CyclusTijd, TheProcessorUsageIsMeasuredOnlyWhileTheMonitorRuns) {
  platform::ZetProcessorMeter([] { return uint8_t{37}; });
  Seconde(10);
  // The meter would have answered 37, so 0 shows that its value was not taken while the monitor is
  // off.
  EXPECT_EQ(mdi.Besturingsloop().CpuGebruik, 0);
  u_varia::CpuMonitorActief = true;
  Seconde(10);
  EXPECT_EQ(mdi.Besturingsloop().CpuGebruik, 37);
}

// ---- The 30-second log ----

TEST_F(CyclusTijd, TheThirtySecondLogIsWrittenOnlyWhileTheLogWindowIsOpen) {
  u_varia::TickNu = 25000;
  mdi.Besturingsloop().CycliVorigeSeconde = 640;
  mdi.Besturingsloop().TotaalCycli = 9000;
  mdi.Besturingsloop().CycliLog();
  EXPECT_TRUE(vanger.logregels.empty());
  // A closed window also leaves the next log time alone, so the first log follows at once when the
  // window opens and not up to 30 seconds later.
  EXPECT_EQ(mdi.Besturingsloop().VolgendeCycliLog, 0);

  mdi.LogOpen = true;
  u_varia::CyclusTune = true;
  mdi.Besturingsloop().CyclusCorrectie = 15;
  mdi.ZetAantalRijdend(4);
  mdi.Besturingsloop().CycliLog();
  // The average is the 9000 cycles over the 15 seconds since the start at 10000, which gives 600.
  // The lines are compared as a whole, so their order counts too.
  EXPECT_EQ(vanger.logregels,
            (std::vector<std::string>{"Cycli: 640", "Cycli gemiddeld:  600", "Cycli correctie getal: 15",
                                      "Rijdende treinen: 4", "Systeembronnen vrij:  100%"}));
  EXPECT_EQ(mdi.Besturingsloop().VolgendeCycliLog, 55000);
  vanger.logregels.clear();
  u_varia::TickNu = 55000;
  // At exactly 55000 nothing is written yet; the log needs a tick past the planned time, unlike
  // the second, which is due on its exact tick.
  mdi.Besturingsloop().CycliLog();
  EXPECT_TRUE(vanger.logregels.empty());
  u_varia::TickNu = 55001;
  mdi.ma_noodstop->setChecked(true);
  mdi.Besturingsloop().CycliLog();
  EXPECT_EQ(Regels("Rijdende treinen: NOODSTOP"), 1);
}

// ---- The statistics of the second ----

TEST_F(CyclusTijd, ASecondWithTrafficMakesARecordOfItsCountersAndTheCountersStartAgain) {
  mdi.mr_automatisch->setChecked(true);
  // Each call stands for one cycle: the record gets the sum 2 + 3 = 5 together with the count of
  // 2, from which an average can be made.
  mdi.ZetAantalRijdend(2);
  mdi.ZetAantalRijdend(3);
  mdi.Model().TelMelding(true);
  mdi.Model().TelLocOpdracht();
  mdi.Model().TelLocOpdracht();
  mdi.Model().TelWisselOpdracht();
  u_varia::CpuMonitorActief = true;
  platform::ZetProcessorMeter([] { return uint8_t{12}; });
  // The distance went from 1.0 to 1.5 km between tick 10000 and the end of this second at 11000.
  // Half a kilometre in 1000 ms gives 0.5 * 3600 = 1800 km/h.
  mdi.Loopstatistiek().AfstandStart = 1.0;
  mdi.Loopstatistiek().AfstandMoment = 10000;
  mdi.Loopstatistiek().DagAfstand = 1.5;
  Seconde(650);
  // The first record fills the list to its full width of 2 * 3. The check is an ASSERT because the
  // lines below index into the list.
  ASSERT_EQ(mdi.Loopstatistiek().StatSeconden.size(), 6u);
  // Fillers in front, the new record last.
  for (size_t i = 0; i < 5; ++i) {
    // The -1 sets a filler apart from a real second without traffic, whose sum would be 0.
    EXPECT_EQ(mdi.Loopstatistiek().StatSeconden[i].RijdendSom, -1);
    EXPECT_EQ(mdi.Loopstatistiek().StatSeconden[i].Snelheid, -1.0);
    EXPECT_EQ(mdi.Loopstatistiek().StatSeconden[i].Processor, 0);
  }
  const auto& r = mdi.Loopstatistiek().StatSeconden.back();
  EXPECT_EQ(r.RijdendSom, 5);
  EXPECT_EQ(r.Cycli, 2);
  EXPECT_EQ(r.Bezetmeldingen, 1);
  EXPECT_EQ(r.LocOpdrachten, 2);
  EXPECT_EQ(r.WisselOpdrachten, 1);
  EXPECT_EQ(r.CycliPerSeconde, 650);
  EXPECT_EQ(r.Processor, 12);
  EXPECT_EQ(r.Geheugen, 4096);
  // Half a kilometre in a second.
  EXPECT_DOUBLE_EQ(r.Snelheid, 1800.0);
  // The start distance moves up with the record, so the next second measures only its own part.
  EXPECT_DOUBLE_EQ(mdi.Loopstatistiek().AfstandStart, 1.5);
  EXPECT_EQ(mdi.Loopstatistiek().DagTijd, 1000);
  EXPECT_EQ(mdi.Loopstatistiek().StatRijdendSom, 0);
  EXPECT_EQ(mdi.Loopstatistiek().StatCycli, 0);
  EXPECT_EQ(mdi.Loopstatistiek().StatLocOpdrachten, 0);
  ASSERT_EQ(mdi.Gemiddelden.size(), 1u);
  // This average covers the whole day and not the last second: all 1.5 km over the 1000 ms of
  // DagTijd, so 5400 against the 1800 above.
  EXPECT_DOUBLE_EQ(mdi.Gemiddelden[0], 1.5 * 3600.0);
  EXPECT_EQ(mdi.DagVerwerkt, 1);

  // The list keeps two records a pixel of the screen.
  for (int i = 0; i < 7; ++i) {
    mdi.Model().TelWisselOpdracht();
    Seconde(650);
  }
  EXPECT_LE(mdi.Loopstatistiek().StatSeconden.size(), 7u);
  // Seven calls were made over seven seconds, yet the last record holds 1, because the counter is
  // cleared after each second.
  EXPECT_EQ(mdi.Loopstatistiek().StatSeconden.back().WisselOpdrachten, 1);
  EXPECT_NE(mdi.Loopstatistiek().StatSeconden.front().WisselOpdrachten, -1);
}

TEST_F(CyclusTijd, AQuietSecondIsSkippedUnlessAskedAndTheEmergencyStopCanKeepNoRecord) {
  Seconde(650);
  EXPECT_TRUE(mdi.Loopstatistiek().StatSeconden.empty());
  // A skipped second still moves StatMoment along, so the next one is not measured over a longer
  // stretch.
  EXPECT_EQ(mdi.Loopstatistiek().StatMoment, u_varia::TickNu);
  // The first second of a new statistics day is always kept.
  mdi.Loopstatistiek().NieuweDag = true;
  Seconde(650);
  EXPECT_EQ(mdi.Loopstatistiek().StatSeconden.size(), 6u);
  EXPECT_FALSE(mdi.Loopstatistiek().NieuweDag);
  // Also every second when quiet seconds are not skipped.
  u_varia::StatNietNul = false;
  Seconde(650);
  // Seven is one over the limit of 6: the list is cut back in a following second and may stand one
  // higher just after a record is added.
  EXPECT_EQ(mdi.Loopstatistiek().StatSeconden.size(), 7u);
  // No record during the emergency stop when so set; the counters still start again.
  u_varia::StatNietNood = true;
  mdi.ma_noodstop->setChecked(true);
  mdi.Model().TelLocOpdracht();
  const int64_t dagTijd = mdi.Loopstatistiek().DagTijd;
  Seconde(650);
  // No record was added, but the list was still cut from 7 to 6. Trimming does not depend on
  // whether the second is kept.
  EXPECT_EQ(mdi.Loopstatistiek().StatSeconden.size(), 6u);
  // The order counted during the stop is dropped, so it cannot turn up in the record of a later
  // second.
  EXPECT_EQ(mdi.Loopstatistiek().StatLocOpdrachten, 0);
  EXPECT_EQ(mdi.Loopstatistiek().DagTijd, dagTijd);
  // Statistics off: nothing at all.
  u_varia::Statistiek = false;
  mdi.ma_noodstop->setChecked(false);
  const int64_t moment = mdi.Loopstatistiek().StatMoment;
  Seconde(650);
  EXPECT_EQ(mdi.Loopstatistiek().StatMoment, moment);
}

TEST_F(CyclusTijd, DetectorReportsOfAQuietLayoutAreNotCountedAndCountersStartAgainAtMaxInt) {
  mdi.mr_nietrijden->setChecked(true);
  // With driving off and no running trains the report is ignored. One running train, set below, is
  // enough to have it counted even in this mode.
  mdi.Model().TelMelding(false);
  EXPECT_EQ(mdi.Loopstatistiek().StatBezetmeldingen, 0);
  mdi.ZetAantalRijdend(1);
  mdi.Model().TelMelding(false);
  EXPECT_EQ(mdi.Loopstatistiek().StatBezetmeldingen, 1);
  // Signed overflow is undefined in C++, so a full counter goes to 0 on the next count instead of
  // being raised.
  mdi.Loopstatistiek().StatBezetmeldingen = INT32_MAX;
  mdi.Model().TelMelding(false);
  EXPECT_EQ(mdi.Loopstatistiek().StatBezetmeldingen, 0);
  mdi.Loopstatistiek().StatWisselOpdrachten = INT32_MAX;
  mdi.Model().TelWisselOpdracht();
  EXPECT_EQ(mdi.Loopstatistiek().StatWisselOpdrachten, 0);
  // Adding 5 would pass the maximum. The sum restarts at 0 and the 5 is lost with it, so the
  // result is not 5.
  mdi.Loopstatistiek().StatRijdendSom = INT32_MAX - 1;
  mdi.ZetAantalRijdend(5);
  EXPECT_EQ(mdi.Loopstatistiek().StatRijdendSom, 0);
}

// ---- The statistics day ----

TEST_F(CyclusTijd, ANewStatisticsDayClearsTheDayTotalsOnceAndWritesTheKeyBack) {
  QTemporaryDir map;
  u_varia::IniFile = std::make_unique<platform::TIniFile>(map.filePath("zorv.ini").toStdString());
  u_varia::TickNu = 5000;
  // The key is not in the file yet, which counts as no new day: neither the flag nor the end time
  // is set.
  mdi.Loopstatistiek().NieuweStatistiekDag();
  EXPECT_EQ(mdi.Loopstatistiek().NieuweDagTot, 0);
  EXPECT_FALSE(mdi.Loopstatistiek().NieuweDag);
  u_varia::IniFile->WriteBool("save", "nieuwedag", true);
  // The totals are given values first, so that the zeros below can come only from the new day.
  mdi.Loopstatistiek().DagTijd = 500;
  mdi.Besturingsloop().TijdAutomatisch = 7000;
  mdi.Besturingsloop().CycliAutomatisch = 300;
  mdi.Loopstatistiek().NieuweStatistiekDag();
  EXPECT_TRUE(mdi.Loopstatistiek().NieuweDag);
  // The new-day period ends 1000 ms after the current tick of 5000.
  EXPECT_EQ(mdi.Loopstatistiek().NieuweDagTot, 6000);
  EXPECT_EQ(mdi.Loopstatistiek().DagTijd, 0);
  EXPECT_EQ(mdi.Besturingsloop().TijdAutomatisch, 0);
  EXPECT_EQ(mdi.Besturingsloop().CycliAutomatisch, 0);
  // The default is true, so false can come only from a key that was really written back. Without
  // that, the totals would be cleared again at the next call.
  EXPECT_FALSE(u_varia::IniFile->ReadBool("save", "nieuwedag", true));
  // The file object is a global, while the temporary directory ends with this test, so it is
  // released first.
  u_varia::IniFile.reset();
}

TEST_F(CyclusTijd, TheDayTotalsAreWrittenAtTheEndOfARunOrTheirKeysDeleted) {
  QTemporaryDir map;
  mdi.Loopstatistiek().StatistiekIni = std::make_unique<platform::TIniFile>(map.filePath("zorvg.dba").toStdString());
  mdi.Loopstatistiek().DagSleutel = "20240105";
  struct Geval {
    double afstand;
    int64_t tijd;
    bool geschreven;
    int tienden;
  };
  // 12.25 km is 122.5 tenths and rounds to the even 122. A distance or a time alone is enough to
  // write; with both zero the keys go. The last two rows reach the 32-bit maximum, one by its
  // tenths and one by its time, and that value itself is already refused.
  const Geval gevallen[] = {
      {12.25, 3600000, true, 122}, {0.0, 5000, true, 0},       {3.0, 0, true, 30},
      {0.0, 0, false, 0},          {214748364.7, 10, false, 0}, {1.0, INT_MAX, false, 0},
  };
  for (const Geval& g : gevallen) {
    // The key is put there before each case, so a missing key afterwards proves that it was
    // deleted and not merely left unwritten.
    mdi.Loopstatistiek().StatistiekIni->WriteInteger("datum", mdi.Loopstatistiek().DagSleutel, 1);
    mdi.Loopstatistiek().DagAfstand = g.afstand;
    mdi.Loopstatistiek().DagTijd = g.tijd;
    // The stored rate comes from these two and not from the row's time: 6000 cycles in 10 seconds
    // is 600, even in the row where DagTijd is 0.
    mdi.Besturingsloop().CycliAutomatisch = 6000;
    mdi.Besturingsloop().TijdAutomatisch = 10000;
    mdi.SchrijfDagStatistiek();
    const std::string wat = std::to_string(g.afstand) + " " + std::to_string(g.tijd);
    EXPECT_EQ(mdi.Loopstatistiek().StatistiekIni->ValueExists("datum", mdi.Loopstatistiek().DagSleutel), g.geschreven) << wat;
    EXPECT_EQ(mdi.Loopstatistiek().StatistiekIni->ValueExists("datumtijd", mdi.Loopstatistiek().DagSleutel), g.geschreven) << wat;
    EXPECT_EQ(mdi.Loopstatistiek().StatistiekIni->ValueExists("datumcycli", mdi.Loopstatistiek().DagSleutel), g.geschreven) << wat;
    if (g.geschreven) {
      // The default of -1 keeps a missing key apart from a stored 0, which is the right answer in
      // the second row.
      EXPECT_EQ(mdi.Loopstatistiek().StatistiekIni->ReadInteger("datum", mdi.Loopstatistiek().DagSleutel, -1), g.tienden) << wat;
      EXPECT_EQ(mdi.Loopstatistiek().StatistiekIni->ReadInteger("datumtijd", mdi.Loopstatistiek().DagSleutel, -1), g.tijd) << wat;
      EXPECT_EQ(mdi.Loopstatistiek().StatistiekIni->ReadInteger("datumcycli", mdi.Loopstatistiek().DagSleutel, -1), 600) << wat;
    }
  }
  // Tenths of a kilometre, halves to even.
  mdi.Loopstatistiek().DagAfstand = 0.25;
  mdi.Loopstatistiek().DagTijd = 10;
  mdi.SchrijfDagStatistiek();
  EXPECT_EQ(mdi.Loopstatistiek().StatistiekIni->ReadInteger("datum", mdi.Loopstatistiek().DagSleutel, -1), 2);
}

}  // namespace
