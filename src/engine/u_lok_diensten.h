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
  // Sets LichtAan and LichtModus. Default: u_lok::BepaalLichtModus.
  virtual void BepaalLichtModus(TLokRij& Rij);
  // Sets the state of every function from its mode. Default: nothing.
  virtual void BepaalFunctieStanden(TLokRij& Rij) {}
  // Lets the direction-dependent functions follow the direction. Default: nothing.
  virtual void VolgRichtingFuncties(TLokRij& Rij) {}
  // Checks and completes the km/h table. Default: u_lok::ControleerSnelheden.
  virtual void ControleerSnelheden(TLokRij& Rij);
  // The step whose speed is nearest to Kmh; with NietBoven never a step
  // faster than Kmh. Default: u_lok::BepaalStapBijSnelheid.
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

  // ==== Position of a run record and the locomotive command ==============
  // What placing a locomotive, setting its next block and sending its
  // command ask of the control step, the fixed routes, the restrictions, the
  // crash protection and the siding groups. Defaults noted per method.

  // The current step (limited by the hand controller, raised to the
  // minimum, 0 while held). Default: Stap.
  virtual uint8_t GeefHuidigeStap(const TLokRij& Rij) const;
  // The wanted step plus the correction, within the step range. Default:
  // GewensteStap.
  virtual uint8_t GeefGewensteStap(const TLokRij& Rij) const;
  // The train length in cm with the coupled locomotives. Default: TreinLengte.
  virtual int GeefTreinlengte(const TLokRij& Rij) const;
  // The locomotive may reverse: it is a unit that can (its own setting) and,
  // when a block is given, that block allows it.
  virtual bool MagKeren(TLokRij& Rij, u_varrdn::TBlok* Blok);
  // The locomotive stands still. Default: the current step is 0.
  virtual bool StaatStil(const TLokRij& Rij) const { return GeefHuidigeStap(Rij) == 0; }
  // The locomotive, or a coupled one of a leader, is electric. Default:
  // Elektrisch of the record.
  virtual bool HeeftBovenleidingNodig(const TLokRij& Rij) const;
  // The restrictions allow the way from Van into Naar (mode as the caller
  // gives; Uitgang the exit when known). Default: allowed.
  virtual bool ControleerBlokVerbod(TLokRij& Rij, u_varrdn::TBlok* Naar, u_varrdn::TBlok* Van, int Modus,
                                    const void* Uitgang);
  // Searches a route to the destination. Default: none is searched.
  virtual void ZoekRoute(TLokRij& Rij, u_varrdn::TBlok* Naar, int MaxBlokken, const std::string* Lijst) {}
  // Works off the pending actions with that key ("B", "s", "E"). Default: nothing.
  virtual void VoerActiesUit(TLokRij& Rij, const std::string& Sleutel, int Merk, bool Vlag);
  // Writes the crash-protection line of the locomotive. Default: nothing.
  virtual void SchrijfCrashRegel(TLokRij& Rij) {}
  // Brings the siding groups that hold Blok up to date. Default: nothing.
  virtual void WerkOpstelGroepenBij(TLokRij& Rij, u_varrdn::TBlok* Blok) {}
  // The "standing" restriction flag. Default: nothing.
  virtual void ZetStilstaandVlag(TLokRij& Rij, bool Waarde);
  // Plans the direction function of a model-car step. Default: nothing.
  virtual void PlanRichtingFunctie(TLokRij& Rij) {}
  // Sends the current step and direction to the cab car. Default: nothing.
  virtual void StuurStapNaarStuurstand(TLokRij& Rij) {}
  // Sets a coupled locomotive's step from a speed and sends it. Default: nothing.
  virtual void ZetTractieStap(TLokRij& Rij, int Kmh, bool Licht) {}
  // The model-car service value of a kind (1 route id, 2 interval on
  // Teller2, 3 interval on Kilometers); below 1 none. Default: 0.
  virtual double GeefWdqOnderhoud(TLokRij& Rij, int Soort) { return 0; }
  // Writes Dienstregelingen back into the locomotive record. Default: nothing.
  virtual void SchrijfDienstregelingen(TLokRij& Rij) {}
  // The current fixed-route step carries its stop mark (it ends in a stop
  // at its block), respectively a stop kind. Default: false.
  virtual bool HeeftStapStopMerk(const TLokRij& Rij) const { return false; }
  virtual bool HeeftStapStopSoort(const TLokRij& Rij) const { return false; }
  // ==== end position of a run record and the locomotive command ==========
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
  // The locomotive's function condition holds. Default: true.
  virtual bool ControleerFunctieVoorwaarde(TLokRij& Rij) { return true; }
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

  // ---- Detector progress, stopping in a block and departure ----
  // Operations of the other parts of the control step that passing points,
  // stopping and departing call. Defaults are neutral (noted per method).

  // Carries out the train event Code (131..141) of the function rules.
  // Default: nothing.
  virtual void VoerTreinGebeurtenisUit(TLokRij& Rij, int Code, u_varrdn::TBlok* Blok, u_varrdn::TBlok* VanBlok) {}
  // The current block becomes the previous one, the next block the current
  // one. Default: nothing moves.
  virtual void NaarVolgendBlok(TLokRij& Rij) {}
  // Stops the locomotive (Vlaggen as the caller gives). Default: nothing.
  virtual void StopLok(TLokRij& Rij, int Vlaggen) {}
  // Reverses the running direction. Default: nothing.
  virtual void KeerRichting(TLokRij& Rij) {}
  // Probe of the reservation ahead: the block it would take from VanBlok
  // (Modus 1: nothing is claimed). Default: none.
  virtual u_varrdn::TBlok* ReserveerBlokken(TLokRij& Rij, int Modus, u_varrdn::TBlok* VanBlok,
                                            u_varrdn::TBlok* Blok) {
    return nullptr;
  }
  // Braking records: clears the record of the approach and its timing.
  virtual void StopRemmenLeren(TLokRij& Rij);
  // The locomotive learns braking (its own flag, no hand controller).
  virtual bool MagRemmenLeren(const TLokRij& Rij) const;
  // Counts a stop; true when the learned time may be adjusted. Default: true.
  virtual bool TelGoedGeremd(TLokRij& Rij, bool Goed, const std::string& Tekst) { return true; }
  // Looks up or creates the braking record of the approach. Default: none.
  virtual void ZoekRemgegevenVoorLok(TLokRij& Rij, u_varrdn::TBlok* VanBlok, const std::string& Achtervoegsel) {}
  // Makes the braking faster. Default: nothing.
  virtual void VerhoogRemsnelheid(TLokRij& Rij) {}
  // A braking log line. Default: nothing.
  virtual void LogRemmen(TLokRij& Rij, const std::string& Tekst) {}
  // ms between two speed steps (Soort 0 accelerating, 3 braking). Default:
  // the mass interval of that kind for the running direction.
  virtual int GeefStapInterval(TLokRij& Rij, int Soort);
  // The minimum (1), average (2) or maximum (3) step for the current block.
  // Default: the locomotive's own step of that kind.
  virtual int GeefBlokStap(TLokRij& Rij, int Soort);
  // On a fixed route whose step waits for coupling. Default: false.
  virtual bool IsKoppelStap(const TLokRij& Rij) const { return false; }
  // Ends a fixed route that runs once after its last step. Default: nothing.
  virtual void ControleerEindeVasteTreinroute(TLokRij& Rij) {}
  // The locomotive drives through block groups. Default: false (no group).
  virtual bool RijdtDoorInBlokgroep(const TLokRij& Rij) const { return false; }
  // The locomotive was stopped (automatically or by hand) and need not run
  // on into a partner block. Default: the two stop flags.
  virtual bool IsGestopt(const TLokRij& Rij) const;
  // Modus 1: the current block has only reversing exits for the train; 2:
  // only non-reversing ones. Default: false.
  virtual bool KanKerenInBlok(TLokRij& Rij, int Modus) { return false; }
  // Model-car databases: plans the side indicator for the next move.
  // Default: nothing.
  virtual void PlanWdqKantFunctie(TLokRij& Rij) {}
  // DINAMO: empties the block-module chain. Default: nothing.
  virtual void WisBlokModuleKeten(TLokRij& Rij) {}
  // Splits a multiple traction. Default: nothing.
  virtual void WisBlokgegevens(TLokRij& Rij) {}
  // The block carries the stop time of its pair over to the other block.
  // Default: false.
  virtual bool NeemtStoptijdOver(u_varrdn::TBlok* Blok) { return false; }
  // ---- end detector progress, stopping in a block and departure ----
};

TLokDiensten& LokDiensten();
// Installs Diensten (not owned); null restores the defaults.
void ZetLokDiensten(TLokDiensten* Diensten);

}  // namespace u_lok
