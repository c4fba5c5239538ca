#pragma once
// Locomotive operations that filling and freeing a run record call but that
// belong to the control step, the light and function handling, the train
// type, the restriction tables and the hand controllers. They are reached
// through one hook class so that those parts can be plugged in as they come;
// the defaults are safe stand-ins (noted per method).
#include <cstdint>
#include <string>

namespace u_varrdn { class TBlok; }

namespace u_lok {

class TLokRij;

class TLokDiensten {
 public:
  virtual ~TLokDiensten() = default;

  // Switches automatic running on or off and resets the run state that
  // belongs to it. Default: only the automatic flag.
  virtual void ZetAutomatisch(TLokRij& Rij, bool Aan, int Optie, bool Vlag);
  // Switches the light by the light mode and direction. Default: only the
  // light state.
  virtual void ZetLicht(TLokRij& Rij, bool Aan);
  // Sets LichtAan and LichtModus. Default: nothing.
  virtual void BepaalLichtModus(TLokRij& Rij) {}
  // Sets the state of every function from its mode. Default: nothing.
  virtual void BepaalFunctieStanden(TLokRij& Rij) {}
  // Lets the direction-dependent functions follow the direction. Default: nothing.
  virtual void VolgRichtingFuncties(TLokRij& Rij) {}
  // Checks and completes the km/h table. Default: nothing.
  virtual void ControleerSnelheden(TLokRij& Rij) {}
  // The step whose speed is nearest to Kmh; with NietBoven never a step
  // faster than Kmh. Default: the walk over the locomotive's step table.
  virtual uint8_t BepaalStapBijSnelheid(const TLokRij& Rij, int Kmh, bool NietBoven) const;
  // The stop parameter of a kind (5, 6, 7: minimum, average, maximum step)
  // for a block. Default: 0.
  virtual double BepaalStopParameter(TLokRij& Rij, u_varrdn::TBlok* Blok, int Soort) { return 0; }
  // Applies a train type. Default: nothing.
  virtual void ZetTreintype(TLokRij& Rij, int32_t TypeId) {}
  // Rebuilds the restriction tables. Default: nothing.
  virtual void BouwBeperkingen(TLokRij& Rij) {}
  // The time code of the tick counter plus Ms. Default: empty.
  virtual std::string MaakTijdCode(int64_t Ms) { return {}; }
  // Adds or replaces a planned function switch. Default: nothing.
  virtual void PlanFunctieSchakeling(TLokRij& Rij, const std::string& Opdracht, bool Houden) {}
  // Detaches the hand controller. Default: the run record's side only.
  virtual void OntkoppelHandregelaar(TLokRij& Rij);
};

TLokDiensten& LokDiensten();
// Installs Diensten (not owned); null restores the defaults.
void ZetLokDiensten(TLokDiensten* Diensten);

}  // namespace u_lok
