// Choosing and setting the routes of a block exit.
#include "u_varrdn_wisselstraat.h"

#include <climits>

namespace u_varrdn {

int32_t ZoekBruikbareWisselstraat(TBlokUitgang*, std::string&, std::string& WeigerTekst,
                                  std::vector<std::string>*, u_lok::TLokRij*, int32_t) {
  WeigerTekst.clear();
  return -1;
}

uint8_t ZetWisselstraat(TBlokUitgang*, u_lok::TLokRij*, TBlok*, bool, int) { return 255; }

}  // namespace u_varrdn
