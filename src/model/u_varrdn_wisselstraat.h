#pragma once
// Choosing and setting the routes of a block exit.
#include <cstdint>
#include <string>
#include <vector>

namespace u_lok { class TLokRij; }

namespace u_varrdn {

struct TBlokUitgang;
class TBlok;

// The index of the first usable route of Uitgang for Lok coming from the
// block with id VanId: -1 when the exit has no routes, INT32_MAX when none is
// usable. ZetTekst (in and out) collects the turnouts of the planned path;
// WeigerTekst tells why the last route was refused.
int32_t ZoekBruikbareWisselstraat(TBlokUitgang* Uitgang, std::string& ZetTekst,
                                  std::string& WeigerTekst,
                                  std::vector<std::string>* Verzamel, u_lok::TLokRij* Lok,
                                  int32_t VanId);

// Sets (mode 0), claims for the network (1), withdraws the network claim (3)
// or claims for Lok (2) the chosen route of Uitgang. Returns the smallest
// release number of the elements linked (255 none).
uint8_t ZetWisselstraat(TBlokUitgang* Uitgang, u_lok::TLokRij* Lok, TBlok* Blok, bool Vlag,
                        int Modus);

}  // namespace u_varrdn
