#pragma once
// The control step of one active locomotive: its timers, the hand
// controller, the per-system housekeeping, the sub-steps in their fixed
// order (timed functions, wait countdown and departure, detector progress,
// next block, speed), the wait text and the locomotive command.
#include <cstdint>

#include "u_lok_rij.h"

namespace u_varfil { struct TFileHand; }

namespace u_lok {

// The run-time state of a hand controller as the control step reads it:
// what the controller reports (step, direction, light, buttons) and the
// marks the step keeps on it.
struct THandStand {
  bool Gewijzigd = false;       // the controller reported a change
  int Stap = 0;                 // the controller's step
  bool Vooruit = true;
  bool Licht = false;
  bool F1 = false;              // the F1 button (game port, digital system)
  bool F1Gezien = false;        // its state the step last saw
  bool RichtingKnop = false;    // the direction button
  bool RichtingKnopGezien = false;
  // The inputs of an HCCM IO card or of 4/5 detector inputs.
  bool Rijden = false, Remmen = false, Shift = false, Stoppen = false, Actieknop = false;
  bool ActieknopGezien = false;
  bool ShiftGrendel = false;    // a Stoppen+Shift press may reverse once
};

// Hand-controller kinds ("Type regelaar") and F1 actions that the rules use.
constexpr uint8_t kHandDigitaal = 0;
constexpr uint8_t kHandHccm = 1;
constexpr uint8_t kHandGamepoort = 2;
constexpr uint8_t kHandMeldingangen = 3;
constexpr uint8_t kF1Licht = 1;
constexpr uint8_t kF1Noodstop = 2;
constexpr uint8_t kF1Stopophef = 4;

// One control step. True when the locomotive counts as a moving train in
// this cycle.
bool VerwerkLok(TLokRij& Lok);

// Applies the bound hand controller (Regelaar, its state Stand) to the
// locomotive.
void VerwerkHandregelaar(TLokRij& Lok, const u_varfil::TFileHand& Regelaar, THandStand& Stand);

}  // namespace u_lok
