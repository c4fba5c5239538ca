#pragma once
// Learned braking: the braking record of the present approach (looked up or
// made in the main window's list), its first values from the block length,
// the count of good stops, faster braking, the braking log line, and the
// interval between two speed steps that the step control uses.
#include <cstdint>
#include <string>

#include "u_lok_rij.h"

namespace u_lok {

// A number by a printf format, without leading spaces (log lines).
std::string Opmaak(const char* Formaat, double Waarde);

// Interval kinds of GeefStapInterval (the index of MassaIntervallen).
constexpr int kStapOptrekken = 0;
constexpr int kStapOptrekkenAfwijkend = 1;
constexpr int kStapAfremmenAfwijkend = 2;
constexpr int kStapAfremmen = 3;

// Looks up or makes the braking record of the present approach from VanBlok
// into the current block and keeps it in Remgegeven; clears the braking
// state when learning does not apply.
void ZoekRemgegevenVoorLok(TLokRij& Rij, u_varrdn::TBlok* VanBlok, const std::string& Achtervoegsel);
// Computes the first values of a new record from the free length of the
// current block (calibrated speeds).
void BerekenEersteRemwaarden(TLokRij& Rij);
// The locomotive learns braking and no hand controller drives it.
bool MagRemmenLeren(const TLokRij& Rij);
// Counts a stop (Goed: within the window); true when the learned time may
// be adjusted. Without a record: true.
bool TelGoedGeremd(TLokRij& Rij, bool Goed, const std::string& Tekst);
// Brakes faster after a late stop whose drive-on time is already 0.
void VerhoogRemsnelheid(TLokRij& Rij);
// Writes a braking line to the communication log (only with a record).
void LogRemmen(TLokRij& Rij, const std::string& Tekst);
// Milliseconds between two speed steps, accelerating (Soort 0) or braking
// (Soort 3); 0 means a jump to the wanted step.
int GeefStapInterval(TLokRij& Rij, int Soort);
// Forgets the braking record and disarms the braking timing.
void StopRemmenLeren(TLokRij& Rij);

}  // namespace u_lok
