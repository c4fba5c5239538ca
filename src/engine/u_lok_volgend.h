#pragma once
// The next block of a locomotive: when it may take a further block, taking
// it (promoting the first reserved block or asking the reservation), booking
// it with the fixed train route, the stop decision for the new last block,
// the route data into the next block and the arrival in the destination.
#include "u_lok_rij.h"

namespace u_lok {

// The next-block sub-step of the control step. Verwerkmoment: the step is a
// processing moment (outside one only a reserved block is promoted).
void BepaalVolgendBlok(TLokRij& Lok, bool Verwerkmoment);
// Decides a stop in Blok (the last reserved block), entered from VanBlok
// (may be null).
void BepaalStopInBlok(TLokRij& Lok, u_varrdn::TBlok* Blok, u_varrdn::TBlok* VanBlok);
// Advances the fixed train route when Blok is its current step's block.
void VolgVasteTreinroute(TLokRij& Lok, u_varrdn::TBlok* Blok);
// The locomotive's own length, for a leader of a multiple traction with the
// own lengths of the locomotives coupled to it.
int GeefLokLengte(const TLokRij& Lok);

}  // namespace u_lok
