#pragma once
// Following a running train along the detector points it must pass next
// (TLokRij::VerwachtePunten): the standstill watch, the guard on a detector
// passed twice, the occupancy display, and everything that hangs on a
// passage (entering the next block, releasing what lies behind, train
// events, the learned braking adjustment at the stop detector, step
// corrections, the stop at the braking detector, network announcements).
// Main thread only.
#include <cstdint>

#include "u_lok_rij.h"

namespace u_lok {

// The detector-progress sub-step of the control step; once per step.
void VerwerkBezetmeldingen(TLokRij* Lok);

// Arms the watch of the next expected point: StilSeconden := the watch
// time, its first second one second from now (nothing when the time is 0).
void ZetPuntBewaking(TLokRij* Lok);

// The correction (ms) of the learned drive-on time for a stop that took
// Duur ms from the start of the timing to the stop detector: 0 when the stop
// was good or no correction can be worked out. Counts the stop with the
// braking record (TelGoedGeremd) and adjusts the record's late step.
int64_t BerekenRemCorrectie(TLokRij* Lok, int64_t Duur);
// The learned braking adjustment at the stop detector: measures the time
// since RemStartTijd and moves the record's drive-on time by the correction.
void PasDoorrijtijdAan(TLokRij* Lok);

}  // namespace u_lok
