#pragma once
// The command-station kinds by their index in u_varia::DigitaalSystemen, the
// numbers that u_varia::DigitaalSysteem holds.
#include <cstdint>

namespace u_systemen {

constexpr uint8_t kSelectrix = 0, kSelectrix2000 = 1, kMarklin = 2, kHccm = 3, kLenz = 4, kDecoder63 = 5,
                  kIntellibox = 6, kDinamo = 7, kEditsPro = 8, kTams = 9, kEcos = 10, kMarklinCs = 11, kSrcp = 12,
                  kLoconet = 13, kMrDirect = 14, kMassoth = 15;

}  // namespace u_systemen
