#pragma once
// The route data for the run from the current block into the next block:
// the detector points the train will pass with their step corrections and
// overview texts, the short/long stop choice, simulated reports when no
// command station is connected, the stop sequence, the drive-on after the
// stop detector and the point counts at which it brakes, reaches the
// braking detector and releases what lies behind it.
#include <cstdint>
#include <string>

#include "u_lok_rij.h"
#include "u_lok_snelheid.h"  // kStapVasthouden

namespace u_lok {

// Builds the route data from HuidigBlok into VolgendBlok. Both blocks must be
// set; without route data for the pair only the condition functions switch.
void BouwRouteGegevens(TLokRij& Lok);

// The detector number of a point text ("B12", "V7", "12"); 0 for a virtual
// point ("Rijden...") or a text that is no number.
int GeefPuntNummer(const std::string& Punt);
// The user number of a detector for messages: the occupancy point's own
// number when the model knows it, else the number as written.
std::string GeefPuntTekst(const std::string& Punt);

}  // namespace u_lok
