#pragma once
// Waiting conditions of a fixed-route step (detectors, a train type in
// blocks, a logical action, wagon loading, coupling and uncoupling), the
// start actions of a fixed route and the reader of a route's action text.
#include <memory>
#include <string>
#include <vector>

#include "u_lok_rij.h"

namespace u_varrdn { class TBlok; }

namespace u_lok {

// Evaluates the waiting condition of the locomotive's current step once.
// Tekst receives what the train waits for; empty means it may go. With
// Geforceerd the step is evaluated also when the locomotive is not on its
// route at the current index (a route just being started).
void ControleerWachtVoorwaarden(TLokRij& Lok, bool Geforceerd, std::string& Tekst);

// Runs the start actions of the locomotive's fixed route in its current block.
void VoerStartActiesUit(TLokRij& Lok);

// Parses an action text (groups of four comma-separated items: element,
// state, delay, mark) into entries for block BlokId appended to Lijst. A
// group whose element is unknown or whose delay is no number is skipped (the
// latter logged).
void LeesRouteActies(const std::string& Tekst, std::vector<std::unique_ptr<TDvreActie>>& Lijst, int32_t BlokId);

// What coupling and uncoupling at a step ask of the multiple traction. The
// traction itself is built beside this; these hooks keep the two apart. The
// defaults keep the run records' traction fields consistent on their own.
class TTractieHaak {
 public:
  virtual ~TTractieHaak() = default;
  // Joins Lok (taken off the layout) and Ander (standing) into one train.
  virtual void Koppel(TLokRij& Lok, TLokRij& Ander);
  // Splits the traction off Lok: Lok runs on alone, the others stay.
  virtual void Splits(TLokRij& Lok);
  // Clears Lok's block data: out of the traction and off the layout.
  virtual void WisBlokgegevens(TLokRij& Lok);
  // Partner takes over Lok's position and run state (and runs automatically
  // when it has a current block); Lok's block data are cleared.
  virtual void NeemPositieOver(TLokRij& Lok, TLokRij& Partner);
  // Starts the locomotive left behind from Start towards Doel, reversed
  // first when Keren: Start expects it and takes it up with Doel as its
  // destination once clean (at once when it already is).
  virtual void StartAfgekoppeldeLok(TLokRij& Lok, u_varrdn::TBlok* Start, u_varrdn::TBlok* Doel, bool Keren);
};
TTractieHaak& TractieHaak();
// Installs Haak (not owned); null restores the defaults.
void ZetTractieHaak(TTractieHaak* Haak);

}  // namespace u_lok
