#pragma once
// The train type of a locomotive: applying it to the run record, changing it
// in the locomotive table and keeping the fixed locomotive list of a type.
#include <cstdint>

#include "u_lok_rij.h"

namespace u_lok {

// Applies the train type Id to Rij: the speeds the engine aims for (as
// steps), the waits, the routes of kind "R" that the type brings, and in
// km/h mode the step times and braking distances. While the locomotive
// shunts (and a shunting type is set, outside fixed-step mode) the shunting
// type gives the speeds and the locomotive's own type keeps giving the
// routes. An unknown id falls back to the first train type; without any
// train type the speeds are 0 and no routes apply.
void ZetTreintype(TLokRij& Rij, int32_t Id);
// The stop data of the next block are read anew from the pair of train type
// and block type (they were changed or a block type went).
void VergeetStopParameters(TLokRij& Rij);
// Changes the locomotive record's train type to Id (written) and applies it;
// nothing while the locomotive editor edits this locomotive or when the type
// or the record does not exist.
void WijzigTreintype(TLokRij& Rij, int32_t Id);
// Adds the locomotive to the type's fixed locomotive list (written) unless
// it is there already or the train-type editor edits the type.
void VoegLokAanTypeToe(u_varfil::TFileType* Type, u_varfil::TFileLoko* Loko);

}  // namespace u_lok
