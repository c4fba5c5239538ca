#pragma once
// A train that stands in its block waits there (a number of seconds, until a
// minute of the model clock, until its waiting condition clears or its
// siding group lets it go): the once-a-second countdown of the waits and the
// departure step of the control step. Main thread only.
#include "u_lok_rij.h"

namespace u_lok {

// The wait countdown: once per second of cycle time while a countdown or a
// departure minute is pending. An unarmed VolgendeSeconde counts as due.
void VerwerkWachttijd(TLokRij* Lok);
// The departure step: shows how long the train still waits, gives way to a
// train expected in its block, and lets it go when the wait is over and its
// siding group agrees.
void VerwerkVertrek(TLokRij* Lok);

}  // namespace u_lok
