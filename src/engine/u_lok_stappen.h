#pragma once
// The speed steps of a run record: the step being sent (HuidigeStap, the
// field Stap) and the step it moves toward (GewensteStap), read and set with
// the locomotive's maximum, minimum and correction; standing still; binding
// and detaching a hand controller; a speed in km/h; the cab car's decoder.
#include <cstdint>

#include "u_lok_rij.h"

namespace u_lok {

// The maximum step for the running direction: of the whole multiple
// traction for its leader, else the locomotive's own.
uint8_t GeefMaxStap(const TLokRij& Rij);
// Sets the wanted step (raised to StartStap when above 0); with Begrenzen
// capped by GeefMaxStap. True when that maximum cut it. Starts the mass
// simulation at once when the step is idle and now differs.
bool ZetGewensteStap(TLokRij& Rij, int Stap, bool Begrenzen);
// The wanted step as sent: with the correction, within 1..the step count;
// 0 when none is wanted.
uint8_t GeefGewensteStap(const TLokRij& Rij);
// The step the locomotive runs at as every other part reads it: 0 while
// held; a bound hand controller on an automatic moving locomotive decides,
// limited as the controller says.
uint8_t GeefHuidigeStap(const TLokRij& Rij);
// Current step 0, not held, no point expected, no step wanted.
bool StaatStil(const TLokRij& Rij);
// Sets current and wanted step to the step nearest Kmh, switches the light
// (unless function 0 is a telex coupler) and sends the command.
void ZetSnelheid(TLokRij& Rij, int Kmh, bool Licht);
// Binds Regelaar to the locomotive; null detaches the locomotive's controller.
void ZetHandregelaar(TLokRij& Rij, u_varfil::TFileHand* Regelaar);
// Detaches the locomotive's hand controller; an automatic locomotive that
// wants a step keeps the controller's speed.
void OntkoppelHandregelaar(TLokRij& Rij);
// Sends the locomotive's state (direction, light, functions, moving) to
// its cab car's decoder, unless it equals what was sent last and no resend
// is asked; without a locomotive, the rest state to Stuurstand.
void StuurStapNaarStuurstand(TLokRij* Rij, u_varfil::TFileStuu* Stuurstand);
// Detaches the cab car (its decoder gets the rest state first when it has
// a speed value).
void VerwijderStuurstand(TLokRij& Rij);
// Checks the decoder's step count against the command station (Intellibox
// and LocoNet: asks the state, at most every 100 ms while unanswered, and
// queues a message on a mismatch; ECoS: binds the station's locomotive
// object, FunctieAdres for the function decoder; Massoth: claims the
// locomotive, then sets the station's step mode when it differs).
void ControleerAantalStappen(TLokRij& Rij, bool FunctieAdres);
// Recomputes the step intervals (decoder steps) or applies the train type
// in force again (calibrated speeds).
void HerberekenSnelheden(TLokRij& Rij);

}  // namespace u_lok
