// The readers behind the processor and memory meters, on sample texts of
// /proc/stat and /proc/self/status, and the replaceable sleep.
#include <gtest/gtest.h>

#include "systeembronnen.h"

namespace {

TEST(Systeembronnen, TheProcessorTimesComeFromTheSummaryLine) {
  uint64_t bezig = 0, totaal = 0;
  const char* stat =
      "cpu  100 20 30 800 50 0 0 0 0 0\n"
      "cpu0 50 10 15 400 25 0 0 0 0 0\n"
      "intr 12345\n";
  ASSERT_TRUE(platform::LeesProcessorTijden(stat, bezig, totaal));
  // 100 + 20 + 30 + 800 + 50 = 1000; taking off 800 idle and 50 iowait leaves 150 busy.
  EXPECT_EQ(totaal, 1000u);
  EXPECT_EQ(bezig, 150u);  // idle and iowait are rest
  // A line for a single core does not stand in for the summary line, and a summary with too few
  // fields is refused as well.
  EXPECT_FALSE(platform::LeesProcessorTijden("cpu0 1 2 3 4\n", bezig, totaal));
  EXPECT_FALSE(platform::LeesProcessorTijden("cpu  1 2\n", bezig, totaal));
  EXPECT_FALSE(platform::LeesProcessorTijden("", bezig, totaal));
}

TEST(Systeembronnen, TheUsageIsThePartOfTheTimeBetweenTwoReadingsThatWasBusy) {
  // Busy and total of the first reading, then of the second. From 100/1000 to 150/1100, 50 of 100
  // ticks were busy: 50%. Equal totals give 0 instead of a division by zero, a busy count that
  // falls gives 0, and 200 busy in 100 is held at 100.
  struct Geval {
    uint64_t bv, tv, bn, tn;
    int procent;
  } gevallen[] = {
      {100, 1000, 150, 1100, 50}, {0, 0, 0, 0, 0},        {100, 1000, 100, 1000, 0},
      {100, 1000, 300, 1100, 100}, {100, 1000, 90, 1100, 0}, {0, 0, 1, 3, 33},
  };
  for (const Geval& g : gevallen)
    EXPECT_EQ(platform::ProcessorPercentage(g.bv, g.tv, g.bn, g.tn), g.procent) << g.bn << "/" << g.tn;
}

TEST(Systeembronnen, KilobytesAreReadFromTheirLine) {
  const char* status = "Name:\tzorvalen\nVmPeak:\t  9000 kB\nVmRSS:\t  4321 kB\n";
  EXPECT_EQ(platform::LeesKilobytes(status, "VmRSS:"), 4321);
  // -1 means no value, both for an absent label and for a label without a number; 0 stays a real
  // reading.
  EXPECT_EQ(platform::LeesKilobytes(status, "VmSwap:"), -1);
  EXPECT_EQ(platform::LeesKilobytes("VmRSS: kB\n", "VmRSS:"), -1);
  // The real meters answer something sensible on this machine.
  EXPECT_GT(platform::GeheugenInGebruik(), 0);
  EXPECT_LE(platform::ProcessorGebruik(), 100);
}

TEST(Systeembronnen, TheSleepCanBeReplaced) {
  std::vector<int> slapen;
  platform::ZetSlaapFunctie([&](int ms) { slapen.push_back(ms); });
  platform::Slaap(7);
  platform::Slaap(0);
  // An empty function takes the recorder out, so the next call adds nothing to slapen. It also has
  // to go because the lambda refers to a local of this test.
  platform::ZetSlaapFunctie({});
  platform::Slaap(0);
  EXPECT_EQ(slapen, (std::vector<int>{7, 0}));
}

}  // namespace
