#pragma once
// The speed choice of the control step: what an automatic train drives at,
// and how its current step follows the wanted step (mass simulation).
#include <cstdint>
#include <string>

#include "u_lok_rij.h"

namespace u_lok {

// VolgendeStapTijd "hold": the step stays while a drive-on distance is
// counted. A mark of its own, apart from u_tick::kNietGewapend and from the
// main window's "reset reported" (kNietGewapend - 1); never due.
constexpr int64_t kStapVasthouden = u_tick::kNietGewapend - 2;
// StopAfstandGereden while no drive-on distance is counted.
constexpr double kAfstandTeltNiet = 2147483647.0;

// Speed levels (SnelheidNiveau).
constexpr uint8_t kNiveauStop = 0;
constexpr uint8_t kNiveauMinimum = 1;
constexpr uint8_t kNiveauGemiddeld = 2;
constexpr uint8_t kNiveauMaximum = 3;

// The last sub-step of the running path: counts distance and time, chooses
// and applies the speed level and moves the current step toward the wanted
// one. What it changes is sent by the control step (Versturen).
void BepaalSnelheid(TLokRij& Lok);

// The stages of BepaalSnelheid, in their order.
// Counts the distance and time driven since RijdtSinds.
void TelRijden(TLokRij& Lok);
// The outcome of the level choice.
struct TSnelheidKeuze {
  bool GeenSnelheid = false;   // the no-speed case: the level is not applied
  uint8_t Niveau = kNiveauStop;
  std::string Tekst;           // driving text ("@" still in it)
  uint8_t KortNiveau = 0;      // model cars: level for a short free length; 0 none
  bool WdqVast = false;        // model cars: held at the stop while points remain
};
// The level for the train where it is.
TSnelheidKeuze KiesSnelheidNiveau(TLokRij& Lok);
// Applies the level (when it changed or must be chosen again) with the
// block, route and action limits, and arms the departure moment.
void PasSnelheidNiveauToe(TLokRij& Lok, TSnelheidKeuze Keuze);
// Moves the current step one step per interval toward the wanted step
// (missed intervals caught up), works off a coupler command, starts and ends
// a journey.
void RegelStap(TLokRij& Lok);

// The step of a level: 0 for stop, else the minimum, average or maximum step.
int GeefBlokStap(TLokRij& Lok, int Niveau);

}  // namespace u_lok
