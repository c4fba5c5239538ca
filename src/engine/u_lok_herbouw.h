#pragma once
// A run record kept over a rebuild of the model from the same database: the
// record stays (its functions, counters, names and routes lists), while the
// blocks, modules, elements and signals it pointed at are freed and made anew.
#include "u_lok_rij.h"

namespace u_lok {

// While the old model still stands: the locomotive is taken off the layout,
// releases what it claimed, leaves its multiple traction, and then forgets
// every pointer into the model (VergeetModel).
void HaalVanModel(TLokRij& Rij);

// Clears every field that points into the run-time model: blocks, feedback
// and block modules, track elements, signals, accessory decoders, hand-route
// points, braking records, claims, wait lists, the fixed route's steps and
// pending actions, virtual points and the hand controllers' bindings. The
// database records the record names (locomotive, train type, routes) stay.
void VergeetModel(TLokRij& Rij);

// After the new model is built: what the record keeps by id is looked up in
// it again (the restriction tables of its variable train routes). The
// positions come back through the restore of the running state.
void KoppelAanModel(TLokRij& Rij);

// True when no field of the record points into the model.
bool IsLosVanModel(const TLokRij& Rij);

}  // namespace u_lok
