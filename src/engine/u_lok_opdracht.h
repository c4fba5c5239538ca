#pragma once
// The locomotive command (speed step, direction, light and functions to the
// command station, passed on to coupled locomotives, the cab car, the
// block-card modules and the network) and the speed-step arithmetic the
// rest of the engine uses. The step count, the speed at a step and the
// minimum/average/maximum step are declared with the run record's queries.
#include <cstdint>
#include <string>

#include "u_lok_rij.h"

namespace u_lok {

// Flags of StuurRijOpdracht.
constexpr int kRijOpdrachtStuurstand = 1;  // the cab car must be told
constexpr int kRijOpdrachtAltijd = 2;      // functions always sent ("ALTIJD:")

// Sends the command of the locomotive now, or defers it (Zenden stays set
// and the control cycle asks again) on systems that must not be flooded.
void StuurRijOpdracht(TLokRij* Rij, int Vlaggen = 0);
// Passes a leader's speed on to its coupled locomotives.
void ZendTractieSnelheid(TLokRij* Rij);
// The step whose speed is nearest to Kmh (a later step wins a tie); with
// NietBoven never a faster step. At least 1 when Kmh is not 0.
uint8_t BepaalStapBijSnelheid(const TLokRij* Rij, int Kmh, bool NietBoven);
// The current step after the step correction (fixed-step mode); sets
// CorrectieTekst.
int GeefGecorrigeerdeStap(TLokRij* Rij);
// Checks and completes the km/h table Snelheid.
void ControleerSnelheden(TLokRij* Rij);
// Sets LichtAan and LichtModus.
void BepaalLichtModus(TLokRij* Rij);
// The text of the second decoder's functions: in the letter-state pairs,
// a digit letter d becomes the character of code d + 61.
std::string VertaalTweedeDecoderFuncties(const std::string& Tekst);

}  // namespace u_lok
