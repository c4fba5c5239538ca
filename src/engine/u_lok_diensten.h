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

namespace u_varrdn { class TBlok; class TOpstelSpoor; }
namespace u_varfil { struct TFileDvhe; struct TFileDrgl; struct TFileDvre; struct TFileHand; }
namespace u_varrdn { class TBlok; class TBezet; }
namespace u_varfil { struct TFileDvhe; struct TFileDrgl; struct TFileDvre; }

namespace u_lok {

class TLokRij;
class TLokObject;
struct TDvreActie;
struct THandStand;

class TLokDiensten {
 public:
  virtual ~TLokDiensten() = default;

  // Switches automatic running on or off and resets the run state that
  // belongs to it (Optie non-zero: the block polarity too; Vlag: an active
  // fixed route leaves the list). Default: u_lok::ZetAutomatisch.
  virtual void ZetAutomatisch(TLokRij& Rij, bool Aan, int Optie, bool Vlag);
  // Switches the light by the light mode and direction. Default:
  // u_lok::ZetLicht.
  virtual void ZetLicht(TLokRij& Rij, bool Aan);
  // Sets LichtAan and LichtModus. Default: u_lok::BepaalLichtModus.
  virtual void BepaalLichtModus(TLokRij& Rij);
  // Sets the state of every function from its mode. Default:
  // u_lok::BepaalFunctieStanden.
  virtual void BepaalFunctieStanden(TLokRij& Rij);
  // Lets the direction-dependent functions follow the direction. Default:
  // u_lok::BepaalFunctieStanden (it applies each function's direction).
  virtual void VolgRichtingFuncties(TLokRij& Rij);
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
  // The time code of the tick counter plus Ms. Default: u_lok::MaakTijdCode.
  virtual std::string MaakTijdCode(int64_t Ms);
  // Adds or replaces a planned function switch. Default:
  // u_lok::PlanFunctieSchakeling.
  virtual void PlanFunctieSchakeling(TLokRij& Rij, const std::string& Opdracht, bool Houden);
  // Detaches the hand controller. Default: u_lok::OntkoppelHandregelaar.
  virtual void OntkoppelHandregelaar(TLokRij& Rij);

  // ==== Position of a run record and the locomotive command ==============
  // What placing a locomotive, setting its next block and sending its
  // command ask of the control step, the fixed routes, the restrictions, the
  // crash protection and the siding groups. Defaults noted per method.

  // The current step (limited by the hand controller, raised to the
  // minimum, 0 while held). Default: u_lok::GeefHuidigeStap.
  virtual uint8_t GeefHuidigeStap(const TLokRij& Rij) const;
  // The wanted step plus the correction, within the step range. Default:
  // u_lok::GeefGewensteStap.
  virtual uint8_t GeefGewensteStap(const TLokRij& Rij) const;
  // The train length in cm with the coupled locomotives. Default: TreinLengte.
  virtual int GeefTreinlengte(const TLokRij& Rij) const;
  // The locomotive may reverse (in Blok when given). Default:
  // u_lok::MagKeren without a next block.
  virtual bool MagKeren(TLokRij& Rij, u_varrdn::TBlok* Blok);
  // The locomotive stands still. Default: u_lok::StaatStil.
  virtual bool StaatStil(const TLokRij& Rij) const;
  // The locomotive, or a coupled one of a leader, is electric. Default:
  // Elektrisch of the record.
  virtual bool HeeftBovenleidingNodig(const TLokRij& Rij) const;
  // The restrictions allow the way from Van into Naar (mode as the caller
  // gives; Uitgang the exit when known). Default: allowed.
  virtual bool ControleerBlokVerbod(TLokRij& Rij, u_varrdn::TBlok* Naar, u_varrdn::TBlok* Van, int Modus,
                                    const void* Uitgang);
  // Searches a route to the destination (MaxBlokken non-zero: a panel's
  // search with its block list). Default: u_lok::ZoekRoute.
  virtual void ZoekRoute(TLokRij& Rij, u_varrdn::TBlok* Naar, int MaxBlokken, const std::string* Lijst);
  // Works off the pending actions with that key ("B", "s", "E"). Default: nothing.
  virtual void VoerActiesUit(TLokRij& Rij, const std::string& Sleutel, int Merk, bool Vlag);
  // Writes the crash-protection line of the locomotive. Default:
  // u_lok::SchrijfCrashprotectie.
  virtual void SchrijfCrashRegel(TLokRij& Rij);
  // Brings the siding groups that hold Blok up to date. Default: the
  // block's group registers the trains in its blocks (u_lok_opstel.cpp).
  virtual void WerkOpstelGroepenBij(TLokRij& Rij, u_varrdn::TBlok* Blok);
  // The "standing" restriction flag. Default: nothing.
  virtual void ZetStilstaandVlag(TLokRij& Rij, bool Waarde);
  // Plans the direction function of a model-car step. Default: nothing.
  virtual void PlanRichtingFunctie(TLokRij& Rij) {}
  // Sends the current step and direction to the cab car. Default:
  // u_lok::StuurStapNaarStuurstand.
  virtual void StuurStapNaarStuurstand(TLokRij& Rij);
  // Sets a coupled locomotive's step from a speed and sends it. Default:
  // u_lok::ZetSnelheid.
  virtual void ZetTractieStap(TLokRij& Rij, int Kmh, bool Licht);
  // The model-car service value of a kind (1 route id, 2 interval on
  // Teller2, 3 interval on Kilometers); below 1 none. Default: 0.
  virtual double GeefWdqOnderhoud(TLokRij& Rij, int Soort) { return 0; }
  // Writes Dienstregelingen back into the locomotive record. Default:
  // u_lok::SchrijfDienstregelingen.
  virtual void SchrijfDienstregelingen(TLokRij& Rij);
  // The current fixed-route step carries its stop mark (it ends in a stop
  // at its block), respectively a stop kind. Default: false.
  virtual bool HeeftStapStopMerk(const TLokRij& Rij) const { return false; }
  virtual bool HeeftStapStopSoort(const TLokRij& Rij) const { return false; }
  // ==== end position of a run record and the locomotive command ==========
  // ---- Operations of the control step that the fixed routes, the
  // restriction tables and the train types call ----
  // Loads the next fixed route of the locomotive (Modus as the caller gives;
  // Herladen: its claims are removed). Default: u_lok::LeesVasteTreinroute
  // with Modus as the report flag.
  virtual void LeesVasteTreinroute(TLokRij& Rij, int Modus, bool Herladen);
  // Loads Route as the locomotive's fixed route with its destination.
  // Default: the route is loaded (u_lok::LeesVasteTreinroute).
  virtual void KiesVasteRouteBestemming(TLokRij& Rij, u_varfil::TFileDvhe* Route);
  // Lifts the locomotive's stop in its block. Default: u_lok::OpheffenStop.
  virtual void OpheffenStop(TLokRij& Rij);
  // Stores the train data in the current block by mode 1..8. Default:
  // u_lok::BewaarTreinInBlok.
  virtual void BewaarTreinInBlok(TLokRij& Rij, int Modus);
  // The locomotive's function condition holds.
  virtual bool ControleerFunctieVoorwaarde(TLokRij& Rij);
  // The actions of a fixed-route step (made when the route is loaded).
  // Default: those LeesVasteTreinroute parsed; none for another step.
  virtual const std::vector<std::unique_ptr<TDvreActie>>* GeefStapActies(TLokRij& Rij,
                                                                        const u_varfil::TFileDvre& Stap);
  // The variable train route has an information text: its info file exists
  // in the open database.
  virtual bool HeeftRouteInfo(const u_varfil::TFileDrgl& Route);
  // A random index below Aantal (Aantal >= 1) from the engine's seeded random
  // source (u_willekeur); 0 when Aantal is below 1.
  virtual int KiesWillekeurig(int Aantal);
  // ---- control step (VerwerkLok, next block, route data) ----
  // The sub-steps and operations the control step calls; each is built
  // elsewhere and answers neutrally here until it is plugged in.
  // This step is a processing moment (cycle correction).
  virtual bool IsVerwerkMoment(TLokRij& Rij);
  // Checks the decoder's step count against the command station. Default:
  // u_lok::ControleerAantalStappen.
  virtual void ControleerAantalStappen(TLokRij& Rij, bool FunctieAdres);
  // Works off the due timed function switches.
  virtual void VerwerkFunctieSchakelingen(TLokRij& Rij);
  // Stops the locomotive (Soort: the flags of u_lok::StopLok).
  virtual void StopLok(TLokRij& Rij, int Soort);
  // The wait text of the waiting conditions of a fixed-route step (Modus
  // non-zero: also off the route's current index). Default:
  // u_lok::ControleerWachtVoorwaarden.
  virtual std::string ControleerWachtVoorwaarden(TLokRij& Rij, int Modus);
  // The wait countdown and the departure.
  virtual void VerwerkWachttijd(TLokRij& Rij);
  virtual void VerwerkVertrek(TLokRij& Rij);
  // Detector progress.
  virtual void VerwerkBezetmeldingen(TLokRij& Rij);
  // The speed choice and step control.
  virtual void BepaalSnelheid(TLokRij& Rij);
  // The locomotive is busy (coupling, reversing...).
  virtual bool IsBezig(const TLokRij& Rij) const;
  // Checks that the expected point is occupied.
  virtual void ControleerPuntBezet(TLokRij& Rij);
  // The locomotive is ready to depart.
  virtual bool IsStartKlaar(TLokRij& Rij);
  // The locomotive has stopped (automatically or by hand), unless it must
  // still run on into its partner block. Default: a decided or hand stop.
  virtual bool IsGestopt(const TLokRij& Rij) const;
  // It must still run on into the partner block of its stop. Default: false.
  virtual bool DoorrijdenNaarPartnerblok(TLokRij& Rij) { return false; }
  // It may ask for a new block now (else the reason is in WachtReden).
  // Default: not while a route search runs for it.
  virtual bool MagReserveren(TLokRij& Rij);
  // The block reservation (see u_lok_reserveer.h).
  virtual u_varrdn::TBlok* ReserveerBlokken(TLokRij& Rij, int Modus, u_varrdn::TBlok* VanBlok,
                                            u_varrdn::TBlok* Doel, int32_t StapIndex, bool RouteGestart,
                                            uint8_t NogDoorrijden, const std::string& Keten,
                                            const std::string& Gepasseerd, u_varrdn::TBlok* Blok);
  // The start actions of a newly loaded fixed route. Default:
  // u_lok::VoerStartActiesUit.
  virtual void VoerStartActiesUit(TLokRij& Rij);
  // Moves the locomotive on to its next block.
  virtual void NaarVolgendBlok(TLokRij& Rij);
  // The follow-up of a restored position. Default: nothing.
  virtual void NaHerstelPositie(TLokRij& Rij) {}
  // Sets EersteEchtePunt from the expected points.
  virtual void ZoekEersteEchtePunt(TLokRij& Rij);
  // The stop restrictions (kind 1, on a fixed route 2) allow a stop in
  // Blok, and the block transition Sleutel ("van|naar" ids) is allowed
  // (kind 10, on a fixed route 5). Defaults: allowed.
  virtual bool IsNietBeperkt(TLokRij& Rij, u_varrdn::TBlok* Blok, int Soort) { return true; }
  virtual bool IsOvergangNietBeperkt(TLokRij& Rij, const std::string& Sleutel, int Soort) { return true; }
  // The block is a siding reached by the locomotive. Default: false (no group).
  virtual bool IsOpstelblokBereikt(u_varrdn::TBlok* Blok, TLokRij& Rij) { return false; }
  // The overview window hides or shows the locomotive's row. Default: nothing.
  virtual void ZetRegelVerborgen(TLokRij& Rij, bool Verborgen) {}
  // The drive window flashes its caption once. Default: nothing.
  virtual void KnipperRijVenster(TLokRij& Rij) {}
  // The run-time state of the bound hand controller; null when no
  // controller state is kept (the rules then do nothing). Default: the
  // controller record's last report (u_lok_hand.cpp).
  virtual THandStand* GeefHandStand(TLokRij& Rij);
  // The command station's step-count check is active. Default: while the
  // main window's command station is connected.
  virtual bool IsStapControleActief();
  // Massoth: asks the station to release the locomotive (claim) through the
  // main window, which queues it only when a Massoth station is connected.
  virtual void MassothLocOpdracht(TLokRij& Rij, bool Claim);
  // ECoS: the station controls the locomotives; gives a loco object free.
  // Defaults: not controlled, nothing.
  virtual bool IsEcosLocBesturing() { return false; }
  virtual void EcosGeefLocVrij(int32_t Object) {}
  // Reads the locomotive's state back from the command station. Default: nothing.
  virtual void LeesLocStand(TLokRij& Rij) {}
  // ---- end control step ----
  // ---- Block reservation: what it asks of the other parts of the engine
  // and of the model parts still to come. Defaults noted per method. ----
  // Carries out train event Code (131 + the index of the event text).
  virtual void VoerTreinGebeurtenisUit(TLokRij& Rij, int Code, u_varrdn::TBlok* Blok = nullptr,
                                       u_varrdn::TBlok* VanBlok = nullptr);
  // Switches the functions whose condition holds now. Default: nothing.
  virtual void SchakelVoorwaardeFuncties(TLokRij& Rij) {}
  // Reverses the locomotive.
  virtual void KeerRichting(TLokRij& Rij);
  // The two-direction group between Blok and Naar lets the train in.
  // Default: u_lok::ControleerTweeRichtingsGroep.
  virtual bool ControleerTweeRichtingsGroep(TLokRij& Rij, u_varrdn::TBlok* Blok, u_varrdn::TBlok* Naar);
  // The shortest train length of the active locomotives (cm). Default: 0.
  virtual int GeefKleinsteTreinlengte() { return 0; }
  // Blok's refusal list holds Naar; Tekst receives its refusal text.
  // Default: no refusals.
  virtual bool IsDoorgangGeweigerd(u_varrdn::TBlok* Blok, u_varrdn::TBlok* Naar, std::string& Tekst) {
    return false;
  }
  // The siding group holds its maximum number of trains. Default: the
  // group's answer (u_lok_opstel.cpp).
  virtual bool IsOpstelSpoorVol(u_varrdn::TOpstelSpoor* Groep);
  // ---- end block reservation ----

  // ---- Speed steps, speed choice and learned braking ----
  // What the step operations and the speed choice ask of the direction and
  // light, the function events, the stop in a block, automatic running and
  // the hand-controller upkeep. Defaults noted per method.

  // Switches the light on again when an automatic train starts.
  virtual void LichtAanBijRijden(TLokRij& Rij);
  // Runs the fixed-route actions of trigger Trigger ("W" departing). Default: nothing.
  virtual void VoerDvreActiesUit(TLokRij& Rij, const std::string& Trigger) {}
  // Fires the uncoupler functions of one side of Rij.
  virtual void Ontkoppelen(TLokRij& Rij, bool Richting);
  // One of the departure-signal functions is on.
  virtual bool IsVertrekSignaalAan(TLokRij& Rij);
  // Starts or ends a speed measuring run.
  virtual void ZetMeetrit(TLokRij& Rij, bool Aan);
  // One phase of the stop in the current block.
  virtual void StopLokInBlok(TLokRij& Rij);
  // Marks the locomotive standing (Aan) or moving. Default: nothing.
  virtual void ZetStilstand(TLokRij& Rij, bool Aan) {}
  // Arms the watch on the expected points.
  virtual void ZetPuntBewaking(TLokRij& Rij);
  // Activates the pending route speed points. Default:
  // u_lok::ActiveerSnelheidspunt.
  virtual void ActiveerSnelheidspunt(TLokRij& Rij);
  // Lifts the speed restriction of the route just driven.
  virtual void OpheffenWisselstraatBeperking(TLokRij& Rij);
  // Model-car databases: sends the vehicle to its pick-up point. Default: nothing.
  virtual void StartNaarAfnamepunt(TLokRij& Rij) {}
  // The detector (number as text, without prefix) is occupied; an unknown
  // one is not.
  virtual bool IsBezetmeldpuntBezet(const std::string& Punt);
  // Detaches Regelaar from every locomotive it drives. Default: nothing.
  virtual void OntkoppelHandregelaarOveral(u_varfil::TFileHand* Regelaar) {}
  // The model accepts the coupling of Regelaar to Rij (asking the operator
  // where a check fails). Default: the main window's coupling with its check.
  virtual bool KoppelHandregelaar(TLokRij& Rij, u_varfil::TFileHand* Regelaar);
  // ---- end speed steps, speed choice and learned braking ----

  // ---- direction, light and functions ----
  // What reversing, the light and the train events ask of the command
  // station and of the parts around the engine.
  // The command-station component is there (start/stop direction). Default:
  // the main window has a command-station link.
  virtual bool IsCentraleActief();
  // Sends the direction toggle of the systems that can only toggle.
  // Default: nothing is sent.
  virtual void KeerLocomotief(TLokRij& Rij) {}
  // The Intellibox's LocoNet mode is ready. Default: false.
  virtual bool IsLoconetModusGereed() { return false; }
  // Märklin: checks its interface around a toggle. Default: nothing.
  virtual void ControleerMarklinInterface() {}
  // Intellibox: works off its delayed commands. Default: nothing.
  virtual void VerwerkIbVertraagd() {}
  // The block mirrors its direction arrows. Default: nothing.
  virtual void SpiegelRichtingPijlen(u_varrdn::TBlok* Blok) {}
  // One of the locomotive's reversing-allowed restriction entries names the
  // pair of its restriction key and Volgend. Default: none does.
  virtual bool IsKerenToegestaan(TLokRij& Rij, u_varrdn::TBlok* Volgend) { return false; }
  // DINAMO: the kickstart value to a module. Default: nothing is sent.
  virtual void DinKickstart(uint16_t Adres, uint8_t Waarde) {}
  // ---- end direction, light and functions ----

  // ---- Detector progress, stopping in a block and departure ----
  // Operations of the other parts of the control step that passing points,
  // stopping and departing call. Defaults are neutral (noted per method).

  // Braking records: clears the record of the approach and its timing.
  virtual void StopRemmenLeren(TLokRij& Rij);
  // The locomotive learns braking (its own flag, no hand controller).
  virtual bool MagRemmenLeren(const TLokRij& Rij) const;
  // Counts a stop; true when the learned time may be adjusted.
  virtual bool TelGoedGeremd(TLokRij& Rij, bool Goed, const std::string& Tekst);
  // Looks up or creates the braking record of the approach.
  virtual void ZoekRemgegevenVoorLok(TLokRij& Rij, u_varrdn::TBlok* VanBlok, const std::string& Achtervoegsel);
  // Makes the braking faster.
  virtual void VerhoogRemsnelheid(TLokRij& Rij);
  // A braking log line.
  virtual void LogRemmen(TLokRij& Rij, const std::string& Tekst);
  // ms between two speed steps (Soort 0 accelerating, 3 braking).
  virtual int GeefStapInterval(TLokRij& Rij, int Soort);
  // The minimum (1), average (2) or maximum (3) step for the current block.
  virtual int GeefBlokStap(TLokRij& Rij, int Soort);
  // On a fixed route whose step waits for coupling, not in a traction.
  // Default: u_lok::IsWachtStap.
  virtual bool IsKoppelStap(const TLokRij& Rij) const;
  // Ends a fixed route that runs once after its last step. Default:
  // u_lok::ControleerEindeVasteRoute.
  virtual void ControleerEindeVasteTreinroute(TLokRij& Rij);
  // The locomotive drives through block groups: its high priority while
  // "Naar opstelblokken" is off and it came from a block (u_lok_opstel.cpp).
  virtual bool RijdtDoorInBlokgroep(const TLokRij& Rij) const;
  // Modus 1: the current block has only reversing exits for the train; 2:
  // only non-reversing ones. Default: false.
  virtual bool KanKerenInBlok(TLokRij& Rij, int Modus) { return false; }
  // Model-car databases: plans the side indicator for the next move.
  // Default: nothing.
  virtual void PlanWdqKantFunctie(TLokRij& Rij) {}
  // Splits a multiple traction. Default: u_lok::WisBlokgegevens without a
  // partner, role 0 and no flags, for a locomotive in multiple traction.
  virtual void WisBlokgegevens(TLokRij& Rij);
  // The block carries the stop time of its pair over to the other block.
  // Default: false.
  virtual bool NeemtStoptijdOver(u_varrdn::TBlok* Blok) { return false; }
  // ---- end detector progress, stopping in a block and departure ----
  // ---- toestand: operations that switching automatic running, stopping,
  // lifting a stop and the small run-record operations call, built by the
  // speed, function, detector, fixed-route and restore parts. Defaults are
  // the neutral answers noted per method.
  // Sets the wanted step, capped by the locomotive's maximum (Direct: the
  // current step follows at once, without a ramp).
  virtual void ZetGewensteStap(TLokRij& Rij, uint8_t Stap, bool Direct);
  // Block systems: the block-module polarity towards Blok. Default: nothing.
  virtual void BepaalBlokPolariteit(TLokRij& Rij, u_varrdn::TBlok* Blok, bool PolariteitOok) {}
  // DINAMO: empties the block-module chain and releases the block module,
  // respectively binds the module of the current block again. Default:
  // u_lok::WisBlokModuleKeten / u_lok::StartBlokModuleKeten.
  virtual void WisBlokModuleKeten(TLokRij& Rij);
  virtual void StartBlokModuleKeten(TLokRij& Rij);
  // A pending virtual detector point forgets its owner before it is freed.
  // Default: nothing to forget.
  virtual void VrijgevenVirtueelPunt(TLokRij& Rij, TLokObject* Punt) {}
  // Writes the locomotive's fixed-route list into its database record.
  // Default: u_lok::SchrijfVasteTreinroutes.
  virtual void SchrijfVasteTreinroutes(TLokRij& Rij);
  // Starts a fixed route of the locomotive's list. Default:
  // u_lok::StartVasteTreinroute.
  virtual void StartVasteTreinroute(TLokRij& Rij, u_varfil::TFileDvhe* Route);
  // A state report of the command station for a hand-driven locomotive
  // (Soort 0 drive state, 1 the light). Default: u_lok::VerwerkDigitaleWaarde.
  virtual void VerwerkDigitaleWaarde(TLokRij& Rij, const std::string& Melding, int Soort);
  // Sets the wanted state of a function by number (Nummer) or letter.
  virtual void ZetFunctieGewenst(TLokRij& Rij, int Nummer, bool Aan);
  virtual void ZetFunctieLetterGewenst(TLokRij& Rij, const std::string& Letter, bool Aan);
  // The siding group of the block delays departures (its delay kind, 0 none).
  // Default: the main window's answer for the block's group.
  virtual int GeefOpstelVertraagSoort(u_varrdn::TBlok* Blok);
  // ---- end toestand ----

  // ---- mdi: what the main window's upkeep of the active locomotives calls ----
  // Detaches the driving trailer from the locomotive.
  virtual void VerwijderStuurstand(TLokRij& Rij);
  // WDQ: the reported point is one of the detectors the locomotive missed on
  // its way ahead.
  virtual bool ControleerGemistePunten(TLokRij& Rij, u_varrdn::TBezet* Punt);
  // ---- end mdi ----

  // ---- route search ----
  // Lets the window system process pending messages once (the route search
  // does so while it runs). Default: the model's message seam.
  virtual void VerwerkBerichten();
  // ---- end route search ----
};

TLokDiensten& LokDiensten();
// Installs Diensten (not owned); null restores the defaults.
void ZetLokDiensten(TLokDiensten* Diensten);

}  // namespace u_lok
