#pragma once
// Small helpers that many of the main window's source files use.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "u_tick.h"
#include "u_varia.h"

namespace u_f_mdi::hulp {

inline int64_t Nu() { return u_tick::GeefTickCount(); }
inline uint8_t DS() { return u_varia::DigitaalSysteem; }
inline uint8_t SI() { return u_varia::IngesteldDigitaalSysteem; }
// A wide count held in a 32-bit field: cut off at its limits.
inline int32_t NaarInt32(int64_t Waarde) {
  return static_cast<int32_t>(std::clamp<int64_t>(Waarde, INT32_MIN, INT32_MAX));
}
// Log category of messages that fit no other.
inline constexpr uint32_t kLogOverig = 0x40;

}  // namespace u_f_mdi::hulp
