#pragma once
// Direction and light of a locomotive: reversing it with everything that
// depends on the direction, whether it may reverse, its light by light mode
// and direction, and bringing the decoders of the command stations that can
// only toggle the direction into a known state at the start and the end of a
// run.
//
// The wanted light is TLokRij::LichtStand, the light output as sent
// TLokRij::LichtUitgang().
#include <cstdint>
#include <functional>

#include "u_lok_rij.h"

namespace u_lok {

// Reverses the locomotive (and the coupled ones of a leader).
void KeerRichting(TLokRij& Rij);

// May the locomotive reverse (in Blok when given, towards Volgend when given).
bool MagKeren(TLokRij& Rij, u_varrdn::TBlok* Blok, u_varrdn::TBlok* Volgend);

// Sets the wanted light and the light output by light mode and direction;
// marks the command when the output changed.
void ZetLicht(TLokRij& Rij, bool Aan);

// Switches the light on again when the locomotive starts moving (not when an
// action switched it in this cycle, nor while a hand controller drives a
// locomotive that does not run automatically).
void LichtAanBijRijden(TLokRij& Rij);

// At the start (Start) or the end of a run, for a locomotive in reverse on a
// command station that can only toggle the direction: brings the decoder to
// forward at the end and back at the start. True when commands were sent.
// The run record keeps its direction.
bool ZetRichtingBijStartStop(TLokRij& Rij, bool Start);

// How long a command may stay pending while it is sent again and again at the
// start or end of a run (ms); past it the attempt is logged and given up.
constexpr int64_t kStartStopDeadline = 2000;
// The step of the waits (ms).
constexpr int kWachtStap = 2;

// The waits of this unit: Ms milliseconds of real time. Replaceable (tests
// let it move a fake clock); an empty function restores the real sleep.
void ZetWachtFunctie(std::function<void(int Ms)> Wacht);

// The minimum time between two direction toggles of the present command
// station (ms): "mintkeer" of Märklin, "minkeer" of the Intellibox or of
// EDiTS-Pro, else 100.
int64_t GeefMinKeertijd();

}  // namespace u_lok
