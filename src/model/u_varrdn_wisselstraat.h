#pragma once
// Choosing and setting the routes of a block exit, and the route release
// rules that hold a set route's elements until the train has passed.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "u_varrdn_blok.h"

namespace u_lok { class TLokRij; }
namespace Wissels { class TSein; }

namespace u_varrdn {

struct TBlokUitgang;
class TBlok;
class TVrijgevenWisselstraat;

// Model-car databases: the locomotives (with their blocks) that keep a
// turnout from being used.
using TBlokkaartVerzameling = std::vector<std::pair<u_lok::TLokRij*, TBlok*>>;

// The index of the first usable route of Uitgang for Lok coming from the
// block with id VanId: -1 when the exit has no routes, INT32_MAX when none is
// usable. ZetTekst (in and out) collects the turnouts of the planned path;
// WeigerTekst tells why the last route was refused.
int32_t ZoekBruikbareWisselstraat(TBlokUitgang* Uitgang, std::string& ZetTekst,
                                  std::string& WeigerTekst,
                                  TBlokkaartVerzameling* Verzamel, u_lok::TLokRij* Lok,
                                  int32_t VanId);

// Sets (mode 0), claims for the network (1), withdraws the network claim (3)
// or claims for Lok (2) the chosen route of Uitgang. Modes 1 and 3 act as 0
// unless the next block is shared over the network. Vlag is read by
// turntables only. Returns, under DINAMO, the smallest release number of the
// elements linked (254 only release rules), else and when none 255.
uint8_t ZetWisselstraat(TBlokUitgang* Uitgang, u_lok::TLokRij* Lok, TBlok* Blok, bool Vlag,
                        int Modus);

// " (bk<n>)" for the first block-card module of the chosen route that an
// active locomotive's module chain uses; empty otherwise.
std::string GeefBlokkaartTekst(TBlokUitgang* Uitgang, u_lok::TLokRij* Lok);

// The release rule for Blok -> Naar: Huidig (the rule of this route
// setting) when given, else the first rule of the model with this block and
// next block, else a new one added to the model's list (null without a main
// window, which would own it). Element joins its items.
TVrijgevenWisselstraat* ZoekVrijgaveRegel(TBlok* Blok, TBlok* Naar, const std::string& Tekst,
                                          const TGekoppeldItem& Element, u_lok::TLokRij* Lok,
                                          TVrijgevenWisselstraat* Huidig);

// Opens a signal of a route: Blok is the exit's block, Naar the next block.
void ZetRouteSein(Wissels::TSein* Sein, int Stand, bool Markering, bool Laatste, TBlok* Naar, TBlok* Blok);

}  // namespace u_varrdn
