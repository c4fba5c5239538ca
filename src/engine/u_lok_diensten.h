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

namespace u_varrdn { class TBlok; class TBezet; }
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

  // ---- mdi: what the main window's upkeep of the active locomotives calls ----
  // Detaches the driving trailer from the locomotive. Default: the run
  // record's side only (no rest state is sent to the trailer's decoder).
  virtual void VerwijderStuurstand(TLokRij& Rij);
  // WDQ: the reported point is one of the detectors the locomotive missed on
  // its way ahead. Default: false.
  virtual bool ControleerGemistePunten(TLokRij& Rij, u_varrdn::TBezet* Punt) { return false; }
  // The locomotive is ready to depart. Default: false.
  virtual bool IsStartKlaar(TLokRij& Rij) { return false; }
  // ---- end mdi ----
};

TLokDiensten& LokDiensten();
// Installs Diensten (not owned); null restores the defaults.
void ZetLokDiensten(TLokDiensten* Diensten);

}  // namespace u_lok
