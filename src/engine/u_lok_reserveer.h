#pragma once
// Block reservation: where an automatic locomotive goes next. From the
// frontmost block its train holds, the exits of the block's entry are tested
// against the rules of the layout and of the locomotive, one is chosen and
// its route set; through blocks the train may not stop in, the chain goes on
// in the same call. What refuses is left, as one text, in WachtReden.
#include <cstdint>
#include <string>

#include "u_lok_rij.h"

namespace u_varrdn {
class TBlok;
struct TBlokUitgang;
}  // namespace u_varrdn

namespace u_lok {

// Modes of ReserveerBlokken.
enum TReserveerModus : int {
  kReserveer = 0,      // reserve and set
  kProbe = 1,          // find the block that would follow; nothing is reserved or set
  kKeten = 3,          // continuation inside a chain (the operation's own)
  kVanafStilstand = 4, // towards Doel from a standing position without previous block
};

// The state one call shares with its nested tests; they may change Doel,
// StapIndex, RouteGestart and NogDoorrijden.
struct TReserveerAanroep {
  TLokRij* Lok = nullptr;
  int Modus = kReserveer;
  u_varrdn::TBlok* VanBlok = nullptr;
  u_varrdn::TBlok* Blok = nullptr;
  u_varrdn::TBlok* Doel = nullptr;
  int32_t StapIndex = 0;
  bool RouteGestart = false;
  uint8_t NogDoorrijden = 0;
  std::string Keten;       // "B" id "<" per block, "W" address "<" per turnout
  std::string Gepasseerd;  // comma list of the block ids added in this chain
};

// The next block chosen (modes 0, 1 and 4; null when none). Gepasseerd of
// the outermost call: the ids of the locomotive's reserved blocks.
u_varrdn::TBlok* ReserveerBlokken(TLokRij& Lok, int Modus, u_varrdn::TBlok* VanBlok, u_varrdn::TBlok* Doel,
                                  int32_t StapIndex, bool RouteGestart, uint8_t NogDoorrijden,
                                  const std::string& Keten, const std::string& Gepasseerd, u_varrdn::TBlok* Blok);
// The same with the exit chosen (the continuation's answer, mode 3 included).
u_varrdn::TBlokUitgang* ReserveerUitgang(TReserveerAanroep& A);

// The pass-through test: true when the train may not stop in T, entered
// from Blok. VolgendDoel receives the next target of a fixed route.
bool MoetDoorrijden(TReserveerAanroep& A, u_varrdn::TBlok* T, u_varrdn::TBlok* Blok,
                    u_varrdn::TBlok*& VolgendDoel);

// The other locomotive waits, on a waiting step of its fixed route, for a
// train to couple to it.
bool WachtOpAankoppelen(const TLokRij* Ander);

}  // namespace u_lok
