#pragma once
// The program's millisecond clock. It counts the steps of the system's
// millisecond counter as a 64-bit total that never runs backwards: a counter
// set back adds nothing, and the wraps of the 32-bit counter (at 2^31 as a
// signed value and at 2^32) are counted as normal steps. The whole system
// measures elapsed time as the difference of two totals.
#include <cstdint>
#include <functional>

namespace u_tick {

int64_t GeefTickCount();

// Test seam: read the system counter through this function instead of the
// real one (an empty function restores the real one). The total starts
// again at 0 from the counter's current reading.
void ZetSysteemTeller(std::function<uint32_t()> teller);

// The real system counter: milliseconds since start-up, 32 bits wide.
uint32_t SysteemTeller();

}  // namespace u_tick
