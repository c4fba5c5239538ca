/*
 * Drives u_tick with a fake system counter and checks the running 64-bit total. Installing the
 * counter sets the starting point, so each test sets waarde before Zet and its total begins at
 * zero.
 */
#include <gtest/gtest.h>

#include "u_tick.h"

namespace {
struct NepTeller {
  uint32_t waarde;
  void Zet() {
    u_tick::ZetSysteemTeller([this] { return waarde; });
  }
  // The installed lambda holds this, so it must be removed before the object goes.
  ~NepTeller() { u_tick::ZetSysteemTeller({}); }
};
}  // namespace

TEST(Tick, CountsForwardStepsAcrossBothWrapsAndIgnoresBackwardSteps) {
  struct Stap { uint32_t teller; int64_t totaal; };
  NepTeller t{0x7FFFFF00u};
  t.Zet();
  // 0x80000005 to 0xFFFFFFF0 is 0x7FFFFFEB, just under 2^31, so it still counts as forward.
  const Stap stappen[] = {
      {0x7FFFFF10u, 0x10},           // forward
      {0x80000010u, 0x110},          // past 2^31: signed value turns negative
      {0x80000000u, 0x110},          // set back: nothing
      {0x80000005u, 0x115},
      {0xFFFFFFF0u, 0x115 + int64_t{0x7FFFFFEB}},
      {0x00000010u, 0x115 + int64_t{0x7FFFFFEB} + 0x20},  // wrap of the counter past 2^32
      {0x00000010u, 0x115 + int64_t{0x7FFFFFEB} + 0x20},  // no step
  };
  for (const Stap& s : stappen) {
    t.waarde = s.teller;
    EXPECT_EQ(u_tick::GeefTickCount(), s.totaal) << std::hex << s.teller;
  }
}

TEST(Tick, TotalGrowsPastTheSignedThirtyTwoBitRange) {
  NepTeller t{0};
  t.Zet();
  int64_t vorige = 0;
  for (int i = 1; i <= 40; ++i) {  // 40 steps of 2^28 ms: about 124 days
    t.waarde += 1u << 28;
    int64_t nu = u_tick::GeefTickCount();
    EXPECT_GT(nu, vorige);
    vorige = nu;
  }
  EXPECT_EQ(vorige, int64_t{40} << 28);
}
