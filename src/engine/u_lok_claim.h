#pragma once
// The run record's side of what the route setting claims for a locomotive:
// releasing every claimed object at once, the signals and turnouts the
// setting hands back, the tests that tell whether blocks belong to the
// locomotive's way, and the DINAMO chain of block modules it drives through.
#include "u_lok_rij.h"

namespace Wissels { class TWisselBasis; class TSein; }
namespace u_varrdn { class TBlok; class TBezetmelder; }

namespace u_lok {

// Releases every object of GeclaimdeObjecten by its kind and empties the
// list. The objects are recognised by the model's lists they are kept in:
// blocks (freed, except the current block), turnouts (no longer occupied),
// block-card outputs (marked free when they drive this locomotive) and route
// releases (removed); any other object is only dropped from the list.
void VrijgevenObjecten(TLokRij& Lok);
// Remembers a signal a route of the locomotive set (once).
void VoegSeinToe(TLokRij& Lok, Wissels::TSein* Sein);
// A track element the locomotive waits for before it departs; Naar is the
// block the route leads into (null when not known).
void VoegWachtObjectToe(TLokRij& Lok, Wissels::TWisselBasis* Object, u_varrdn::TBlok* Naar);
// The first element of the wait list that is still being set for the
// locomotive's next block (it still carries the locomotive's reservation for
// that block); nil when the route into the next block is set.
Wissels::TWisselBasis* GeefWisselInUitvoering(const TLokRij& Lok);
// The block is the next block or a reserved one; with OokHuidig also the current.
bool IsBlokVanLok(const TLokRij* Lok, const u_varrdn::TBlok* Blok, bool OokHuidig);
// Van and Naar follow each other on the way ahead.
bool IsBlokpaarVanLok(const TLokRij* Lok, const u_varrdn::TBlok* Van, const u_varrdn::TBlok* Naar, bool NegeerWacht);
// Also the pair previous block / current block.
bool IsBlokpaarOfVorigVanLok(const TLokRij* Lok, const u_varrdn::TBlok* Van, const u_varrdn::TBlok* Naar);
// The pair test of the signal aspects.
bool IsBlokpaarVoorSein(const TLokRij* Lok, const u_varrdn::TBlok* Van, const u_varrdn::TBlok* Naar);
// The stop parameters are determined again at the next block.
void VergeetBloktype(TLokRij& Lok);
bool IsBlokModuleInKeten(const TLokRij* Lok, const u_varrdn::TBezetmelder* Module);
// Marks Module (with OokVoorgaande every module before it too) as passed and
// drops the passed modules from the head of the chain; the new head is
// unlinked on the command station and drives the locomotive.
void BijwerkenBlokmoduleKeten(TLokRij& Lok, u_varrdn::TBezetmelder* Module, bool OokVoorgaande);

}  // namespace u_lok
