#pragma once
// Locomotive operations that filling and freeing a run record call but that
// belong to the control step, the light and function handling, the train
// type, the restriction tables and the hand controllers. They are reached
// through one hook class so that those parts can be plugged in as they come;
// the defaults are safe stand-ins (noted per method).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace u_varrdn { class TBlok; }
namespace u_varfil { struct TFileDvhe; struct TFileDrgl; struct TFileDvre; }

namespace u_lok {

class TLokRij;
struct TDvreActie;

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
  // The stop parameter of a kind (0..9) for a block. Default:
  // BepaalStopParameters.
  virtual double BepaalStopParameter(TLokRij& Rij, u_varrdn::TBlok* Blok, int Soort);
  // Applies a train type. Default: ZetTreintype.
  virtual void ZetTreintype(TLokRij& Rij, int32_t TypeId);
  // Rebuilds the restriction tables without overview. Default: BouwBeperkingen.
  virtual void BouwBeperkingen(TLokRij& Rij);
  // The time code of the tick counter plus Ms. Default: empty.
  virtual std::string MaakTijdCode(int64_t Ms) { return {}; }
  // Adds or replaces a planned function switch. Default: nothing.
  virtual void PlanFunctieSchakeling(TLokRij& Rij, const std::string& Opdracht, bool Houden) {}
  // Detaches the hand controller. Default: the run record's side only.
  virtual void OntkoppelHandregelaar(TLokRij& Rij);

  // ---- Operations of the control step that the fixed routes, the
  // restriction tables and the train types call ----
  // Loads the next fixed route of the locomotive (Modus as the caller gives;
  // Herladen: the whole list again). Default: nothing is loaded.
  virtual void LeesVasteTreinroute(TLokRij& Rij, int Modus, bool Herladen) {}
  // Loads Route as the locomotive's fixed route with its destination.
  // Default: nothing is loaded, so no destination appears.
  virtual void KiesVasteRouteBestemming(TLokRij& Rij, u_varfil::TFileDvhe* Route) {}
  // Lifts the locomotive's stop in its block. Default: nothing.
  virtual void OpheffenStop(TLokRij& Rij) {}
  // Stores the train data in the current block by mode 1..8. Default: nothing.
  virtual void BewaarTreinInBlok(TLokRij& Rij, int Modus) {}
  // Writes Dienstregelingen back to the locomotive record. Default: nothing.
  virtual void SchrijfDienstregelingen(TLokRij& Rij) {}
  // The locomotive may reverse (without a block). Default: true.
  virtual bool MagKeren(TLokRij& Rij) { return true; }
  // The train length in cm. Default: the run record's TreinLengte.
  virtual int GeefTreinlengte(TLokRij& Rij);
  // The locomotive's function condition holds. Default: true.
  virtual bool ControleerFunctieVoorwaarde(TLokRij& Rij) { return true; }
  // The locomotive's choice of siding-group priority: non-zero for a high
  // priority. Default: 0.
  virtual int GeefOpstelKeuze(TLokRij& Rij) { return 0; }
  // The actions of a fixed-route step (made when the route is loaded).
  // Default: none.
  virtual const std::vector<std::unique_ptr<TDvreActie>>* GeefStapActies(TLokRij& Rij,
                                                                        const u_varfil::TFileDvre& Stap) {
    return nullptr;
  }
  // The variable train route has an information text. Default: false.
  virtual bool HeeftRouteInfo(const u_varfil::TFileDrgl& Route) { return false; }
  // A random index below Aantal (Aantal >= 1) from the engine's seeded random
  // source. Default: 0, the first.
  virtual int KiesWillekeurig(int Aantal) { return 0; }
};

TLokDiensten& LokDiensten();
// Installs Diensten (not owned); null restores the defaults.
void ZetLokDiensten(TLokDiensten* Diensten);

}  // namespace u_lok
