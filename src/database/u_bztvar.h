#pragma once
// The display text of a detector-point list: the way from one block to the
// next as the block properties window, the fixed-route windows and the table
// export show it.
#include <string>

namespace u_bztvar {

// One line: every shown entry (a detector's display text, or "R" and a count
// for a stretch without detector), its note in " (=...)" when it has one
// ("Vrijkomen", the offset, "Blok", "Gem", "Min", "Wis"), and two blanks.
void GeefBezetPuntenTekst(const std::string& Tekst, std::string& Uit);

}  // namespace u_bztvar
