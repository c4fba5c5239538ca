#pragma once
// The model clock as the run records read it for the departure minute of a
// fixed-route step. The program's clock window installs its answer; without
// one no minute is known.
#include <functional>
#include <string>

namespace u_lok {

// The first minute of a ","-list above the present model minute, else the
// list's first number; 9999 when the list has none.
using TKlokVolgendeWaarde = std::function<int(const std::string& Lijst)>;

// Installs the clock's answer; an empty function restores "no clock" (9999).
void ZetKlokVolgendeWaarde(TKlokVolgendeWaarde Bron);
int KlokVolgendeWaarde(const std::string& Lijst);
// A clock has installed its answer (the clock window exists).
bool IsKlokIngesteld();

}  // namespace u_lok
