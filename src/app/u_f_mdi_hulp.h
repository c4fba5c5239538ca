#pragma once
// Small helpers that many of the main window's source files use.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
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
// The whole text as a decimal number; Standaard when it is none or leaves
// the range of an int.
inline int GeheelGetal(const std::string& Tekst, int Standaard) {
  if (Tekst.empty()) return Standaard;
  try {
    size_t gebruikt = 0;
    const long long waarde = std::stoll(Tekst, &gebruikt);
    if (gebruikt != Tekst.size() || waarde < INT_MIN || waarde > INT_MAX) return Standaard;
    return static_cast<int>(waarde);
  } catch (const std::exception&) {
    return Standaard;
  }
}
// Log category of messages that fit no other.
inline constexpr uint32_t kLogOverig = 0x40;

}  // namespace u_f_mdi::hulp
