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

// Marks in tick fields. Files keep the 32-bit forms (2147483647 for "not
// armed"); in memory the 64-bit constants are used, so that a mark that is
// not armed never comes due, however long the program runs.
constexpr int64_t kNietGewapend = INT64_MAX;      // not armed / none
constexpr int64_t kMeteen = INT64_MIN + 1;        // at once
constexpr int32_t kNietGewapendBestand = 2147483647;
// A tick mark as a file holds it, and back.
constexpr int32_t kMeteenBestand = INT32_MIN + 1;
inline int64_t TickUitBestand(int32_t w) {
  return w == kNietGewapendBestand ? kNietGewapend : w == kMeteenBestand ? kMeteen : w;
}
inline int32_t TickNaarBestand(int64_t t) {
  if (t >= kNietGewapendBestand) return kNietGewapendBestand;
  if (t <= kMeteenBestand) return kMeteenBestand;
  return static_cast<int32_t>(t);
}

// Test seam: read the system counter through this function instead of the
// real one (an empty function restores the real one). The total starts
// again at 0 from the counter's current reading.
void ZetSysteemTeller(std::function<uint32_t()> teller);

// The real system counter: milliseconds since start-up, 32 bits wide.
uint32_t SysteemTeller();

}  // namespace u_tick
