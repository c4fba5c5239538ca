#pragma once
// The run-time model of the layout: the live objects built from the database
// when it is opened (blocks, feedback modules, occupancy points, accessory
// decoders, the switching queue) and the main window's face towards them.
//
// The program's model host (u_modelhouder::TModelHouder, in app/, owned by the
// main window) holds every model list. The model and the engine sit below the
// main window, so they reach the program through TMdiModel: the lists
// themselves, plus the services the program offers them as virtual calls. The
// model host derives from TMdiModel and overrides the services; a test makes a
// TMdiModel (or a small subclass) of its own and points f_mdi at it.
#include <cstdint>
#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

// ---- Accessory decoders and the switching queue: includes ----
#include "wisselopdracht.h"
// ---- Route release rules: the items they hold
#include "u_varrdn_blok.h"

namespace u_lok { class TLokRij; }
namespace Wissels {
class TWisselBasis;
class TWissel;
class TOntkoppel;
class TSchakelaar;
class TDraaischijf;
class TPijl;
class TSein;
}  // namespace Wissels
namespace u_bnvar { class TLijnen; }
namespace u_varfil { struct TFileDvhe; struct TFileType; }
namespace u_varfilsnel { struct TFileSnel; }
namespace u_varfil { struct TFileDvhe; struct TFileType; struct TFileStuu; struct TFileAclo; }
namespace u_varfil { struct TFileHand; }  // hand controllers

namespace u_varrdn {

class TBlok;
class TBezetmelder;
class TBezet;
class TFunctieDec;
class TWisselDec;
// ---- Blocks, feedback modules and occupancy points
class TOpstelSpoor;
class TExternTableau;
class TActiObject;
class TStartLoc;
// ---- end blocks, feedback modules and occupancy points

// ---- Accessory decoders and the switching queue: declarations ----
class TCentraleKoppeling;   // the command-station component as the decoders drive it
class TOpstelSpoor;         // a siding group
class TTweeRichtingsGroep;  // a two-direction group

// The run-time control of one signal: the signal, the block it stands at
// (nil: none), the value byte of its record and the blocks that control it.
// The diagram makes one per signal outside model-car databases; the model
// keeps and frees them.
class TSeinBesturing {
 public:
  ::Wissels::TSein* Sein = nullptr;
  TBlok* Blok = nullptr;
  uint8_t Waarde = 0;
  std::vector<TBlok*> Blokken;
  // ---- Two-direction groups: the follower's place in its group, set when
  // the groups are built (0 when the signal follows no group), and the
  // group's direction and distance as last handed to it.
  uint8_t EigenRichting = 0;       // 1 in the group's list order, 2 against it
  int Positie = 0;                 // counted in its own direction, from 1
  int BlokkenTotEinde = 0;         // chain blocks from its block to the end in its direction
  uint8_t GroepRichting = 0;
  int GroepAfstand = -1;
  // ---- signal aspects in the cycle (u_seinstanden) ----
  // The layout's "Default seinstand" (Waarde) is "Veilig".
  bool StandaardVeilig() const { return Waarde == 1; }
  // The signal ahead as the last cycle found it; the block a route through
  // the signal leads into (set with the route, read while its block holds a
  // train).
  ::Wissels::TSein* VolgendSein = nullptr;
  TBlok* VolgendBlok = nullptr;
  // ---- end signal aspects ----
};

// A route release rule (Tf_mdi.VrijgaveWisselstraten holds them): the
// elements of a route stay occupied until every condition (one or more
// occupancy detectors) has been occupied and free again and the route delay
// "strvertraag" has passed since the start or the last occupation.
// Completing a rule (the cycle frees it once Controleer answers true) or
// removing it (VerwijderVrijgaveWisselstraat) releases its items.
class TVrijgevenWisselstraat {
 public:
  TVrijgevenWisselstraat() = default;
  // One condition per "|"-item of Tekst ("*" counts as empty); without a
  // connected command station each item is also a simulation text of Naar.
  TVrijgevenWisselstraat(TBlok* Blok, const std::string& Tekst, u_lok::TLokRij* Lok, TBlok* Naar);
  // Releases every item and ends the route restriction that ends with the
  // rule. The model's list, the blocks, the exits and the run records are
  // cleared of the rule by whoever frees it (VerwerkWisselstraatVrijgaven,
  // VerwijderVrijgaveWisselstraat).
  virtual ~TVrijgevenWisselstraat();
  TVrijgevenWisselstraat(const TVrijgevenWisselstraat&) = delete;
  TVrijgevenWisselstraat& operator=(const TVrijgevenWisselstraat&) = delete;

  int64_t VrijMoment = INT64_MAX;     // tick; INT64_MAX until started or occupied
  bool BezetGemarkeerd = false;
  TBlok* Blok = nullptr;
  TBlok* Naar = nullptr;
  u_lok::TLokRij* Lok = nullptr;
  // Two lines per condition: the detector text and its state letter:
  // "C" created, "B" seen occupied, "V" free again after that.
  std::vector<std::string> Voorwaarden;
  std::vector<TGekoppeldItem> Items;
  bool Gestart = false;
  // The engine's route restriction that ends with the rule; null none.
  void* RouteBeperking = nullptr;

  void Start();
  // True when the release may be carried out.
  virtual bool Controleer();
  // Adds an item once.
  void VoegItemToe(const TGekoppeldItem& Item);
  // The run record is about to be freed: the rule forgets it and the
  // restriction that went with it (TMdiModel::VrijgavenVergeetLok).
  void VergeetLok(u_lok::TLokRij* Loc);

  // ---- Saved run state (u_varrdn_blok_stand.cpp)
  // The WSTS record of the rule; the turnouts it holds, with the other
  // turnouts of their sets, join Bewaard (when given). The rule stays as it is.
  u_varfilbaan::TFileWsts GeefStand(std::vector<Wissels::TWisselBasis*>* Bewaard) const;
  void BewaarStand(std::vector<Wissels::TWisselBasis*>* Bewaard) const;
  // A rule the model build made for the record's blocks and locomotive takes
  // over the saved conditions and items.
  void HerstelStand(const u_varfilbaan::TFileWsts& Record);
  // The close, after the save: the rule lets go of its conditions and items
  // without releasing them, so that they stay as saved.
  void LaatLos();
  // ---- end saved run state

 private:
  // The detector numbers of a condition text; empty when it is no number.
  static std::vector<int> Melders(const std::string& Tekst, bool& Geldig);
};

class TMdiModel {
 public:
  TMdiModel();
  virtual ~TMdiModel();
  TMdiModel(const TMdiModel&) = delete;
  TMdiModel& operator=(const TMdiModel&) = delete;

  // ---- Messages to the operator. Defaults: the platform message layer.
  // A message box at once.
  virtual void ToonMelding(const std::string& Tekst);
  // A message queued for the message timer.
  virtual void VoegMeldingToe(const std::string& Tekst);
  // A line for the communication log; Categorie is the category bit mask.
  virtual void SchrijfLog(uint32_t Categorie, const std::string& Tekst);

  // ---- Blocks
  std::vector<TBlok*> Blokken;            // owned
  // Every block takes its per-cycle turn (TBlok::Cyclus), in list order.
  void BlokkenCyclus();
  // Every block shows its state again (TBlok::ToonStatus).
  void ToonBlokStatussen();
  // The number of the first block without a block type; 0 when every block has one.
  int EersteBlokZonderType() const;
  // Some block is shared with the other PCs of the network.
  bool HeeftNetwerkBlok() const;

  // ---- Feedback modules and occupancy points
  std::vector<TBezetmelder*> Bezetmelders;     // owned
  std::vector<TBezet*> Bezetmeldpunten;        // owned
  // The start of a run: every point of the comma list of detector numbers
  // takes the state Bezet as it stands, without passing it on.
  void ZetBezetStatusBijStart(const std::string& Punten, bool Bezet);
  // The start of a run on a block-controlled system: every module sets up its block card.
  void InitBlokkaarten();
  // The emergency stop was lifted: every module starts afresh (a pending
  // short circuit forgotten, a pending unbinding moved on) and applies its
  // next reply even when unchanged.
  void HerstartBezetmelders();

  // ---- Accessory decoders and the switching queue
  std::vector<TWisselDec*> WisselDecoders;     // owned
  std::vector<TWisselDec*> ParallelDecoders;   // not owned (also in WisselDecoders)
  // The emergency stop: every Decoder63 card output that is held on is
  // switched off.
  void ZetParallelleUitgangenUit();

  // ==== Blocks, feedback modules and occupancy points ====================
  // The model parts below are kept by the model; the hooks are the main
  // window's services and the command station's operations that the blocks,
  // modules and points call. Every hook has a safe default.

  // ---- Detector numbering. The point list holds one point per internal
  // number from EersteBezetNr up, then 16 points per HSI-88 module; the list
  // index of a user number n is GeefBezetOffset(n) + U_basis::GetBezetNr(n).
  uint16_t EersteBezetNr = 0;
  int HsiBezetBasis = 0;
  // The number of HSI-88 modules (left, middle and right chain together).
  uint8_t Hsi88Actief = 0;
  // Exists only while the model is built: unknown detector references are
  // collected here instead of logged.
  std::unique_ptr<std::vector<std::string>> OnbekendeBezetmeldpunten;
  // The run controls are locked (no ghost reports are judged then).
  bool BedieningGeblokkeerd = false;

  int GeefBezetOffset(int Nummer) const;
  // The occupancy point of a user detector number; nullptr for -1, 0 and a
  // number outside the list. An unknown reference (no point, or a point
  // without module) is reported with the context; a point without module is
  // still returned.
  TBezet* GeefBezet(int Nummer, const std::string& Context = {});
  // Moves the locomotive link of the points from the old detector text to
  // the new one (texts of virtual points, "Rijden...", name no point).
  virtual void VerplaatsBezetLok(u_lok::TLokRij* Lok, const std::string& Oud, const std::string& Nieuw);
  // Applies a reported state to the point of a user detector number; a
  // number outside the list is ignored.
  virtual void ZetBezetmeldpunt(int Nummer, bool Bezet);
  // The point of a user detector number without any report; nullptr when none.
  TBezet* BezetVanNummer(int Nummer) const;
  TBlok* ZoekBlok(int32_t Id) const;
  // The first module with that number; Soort 0: no DBA card, 1: a block card.
  TBezetmelder* ZoekBezetmelder(int Nummer, int Soort) const;

  // ---- Services of the main window
  // Counts a detector report; RijMelding also as a driving report.
  virtual void TelMelding(bool RijMelding);
  // The emergency stop is on ("&Noodstop" checked), and switching it over.
  virtual bool IsNoodstop();
  virtual void WisselNoodstop();
  // WDQ: a vehicle claims the report as a detector further along its way.
  virtual bool ControleerGemisteMelders(TBezet* Punt);
  // A block-switch event for the external panels.
  virtual void VerwerkTableauBlok(TBlok* Blok, bool Bezet);
  // A set HSI-88 input while the emergency stop is on.
  virtual void ControleerNoodstopKnop(int Nummer);
  // The values of a block card on the card monitor.
  virtual void ToonBlokkaartWaarde(TBezetmelder* Module, uint8_t Stap, uint8_t Richting, uint8_t Licht);
  // The block-card test window: true while it is open, with the values it
  // supplies; a reply read from the card is passed to it.
  virtual bool GeefBlokkaartTest(TBezetmelder* Module, uint8_t& Stap, uint8_t& Richting, uint8_t& Licht);
  virtual void ToonBlokkaartAntwoord(TBezetmelder* Module, const std::string& Antwoord);
  // The locomotive maintenance window in test drive: its step and direction.
  virtual bool GeefTestRit(uint8_t& Stap, uint8_t& Richting);
  virtual bool IsNetwerkPcActief();
  // The detector points of a block as text (Soort 1: the export form).
  virtual std::string GeefInfoBezetmeldpunten(TBlok* Blok, uint8_t Soort);
  // A siding group with both its FIFO option and "vrijer vertrek" set.
  virtual bool IsOpstelVrijerVertrek(TOpstelSpoor* Groep);
  // The block-card number of a siding group's shadow output record; -1 none.
  virtual int GeefOpstelBlokkaart(TOpstelSpoor* Groep);
  // A siding group whose blocks may share occupancy points.
  virtual bool IsOpstelGedeeldeMelders(TOpstelSpoor* Groep);
  // Elements of the layout overview; nullptr when none.
  virtual Wissels::TWissel* ZoekWissel(int Nummer);
  virtual Wissels::TOntkoppel* ZoekOntkoppel(int Nummer);
  virtual Wissels::TSchakelaar* ZoekSchakelaar(int Nummer);
  virtual Wissels::TDraaischijf* ZoekDraaischijf(int Nummer);
  virtual Wissels::TPijl* ZoekPijl(int Nummer);
  virtual u_bnvar::TLijnen* ZoekLijn(int Nummer);
  // Modus 0: the signal with that number (nullptr in a model-car database).
  virtual Wissels::TSein* ZoekSeinBesturing(int Nummer, uint8_t Modus);

  // ---- Operations of the command station (its component "com_digitaal")
  virtual bool IsVerbonden();
  virtual void VraagBezetmelder(int Nummer, uint8_t Waarde, std::string& Antwoord, uint8_t Richting,
                                uint8_t Aantal);
  virtual void DinZetBlokLicht(uint16_t Blok, uint8_t Soort);
  virtual void DinZetBlokUit(uint16_t Blok, uint8_t Soort);
  virtual void DinStuurBlok(uint16_t Blok, uint16_t Adres, const std::string& Modus, uint8_t Snelheid,
                            bool Vooruit, bool Licht, const std::string& Functies, uint8_t Extra);
  virtual void DinBlokPolling(uint16_t Kaart, bool Gelijk);
  virtual void DinOntkoppelBlokkaart(uint16_t Kaart, uint8_t Soort);
  virtual void EPLeesEvents(const std::string& Adressen);
  // ==== end blocks, feedback modules and occupancy points ================

  // ---- Run records of the active locomotives, ordered by priority
  std::vector<u_lok::TLokRij*> LokRijen;       // owned; freed by the engine

  // ==== Accessory decoders and the switching queue ====
  // The switching queue: every producer appends its commands with an empty
  // text; VerwerkWisselOpdrachten orders it by priority and arrival and lets
  // the decoder with the turn work its head.
  TWisselOpdrachtRij WisselOpdrachten;
  TWisselDec* ActieveDecoder = nullptr;        // the decoder with the turn
  uint16_t OpdrachtVolgnummer = 0;             // next arrival number; 0 again when the queue is empty
  uint16_t TeVerwerkenAantal = 0;              // queue length last shown
  bool EersteOpdrachtBezig = false;            // the head command makes its decoder give up its turn
  bool WisselsVrijMaken = false;               // while set, arrival order alone counts
  // A full send of turnout and signal states is due; cleared once the queue
  // is empty.
  bool InitNaOpbouw = true;
  bool InitNaLaden = true;
  // HCCM IO cards (kind 4) and latch selection cards (kind 5) are refreshed.
  bool VernieuwIoKaarten = false;
  bool VernieuwLatchKaarten = false;
  std::vector<TWisselDec*> WachtendeDecoders;  // not owned: waiting for a timed end of their command
  bool HeeftMarklinDraaischijf = false;        // the layout holds a Märklin-type turntable
  // The command-station component (not owned). Null: nothing is sent and
  // the port does not count as real.
  TCentraleKoppeling* CentraleKoppeling = nullptr;
  // Pending route releases.
  std::vector<TVrijgevenWisselstraat*> VrijgaveWisselstraten;   // owned

  // ---- Special actions, siding groups, external panels and start keypads
  std::vector<TActiObject*> Acties;            // owned: triggered by points and logical actions
  std::vector<TActiObject*> TijdActies;        // owned: triggered by clock times
  std::vector<TOpstelSpoor*> Blokgroepen;      // owned
  std::vector<TExternTableau*> ExterneTableaus;  // owned
  std::vector<TStartLoc*> StartLokken;         // owned

  // The run-time links of a logical action (the record is the database's),
  // made by the model build and kept per record until the model goes.
  struct TLogischeKoppeling {
    std::vector<TActiObject*> Acties;          // special actions that list it
    std::vector<TOpstelSpoor*> Blokgroepen;    // siding groups it lets depart
    TExternTableau* Tableau = nullptr;         // "Extern tableau (aan/uit)": the panel
  };
  std::map<const u_varfil::TFileAclo*, TLogischeKoppeling> LogischeKoppelingen;
  TLogischeKoppeling& Koppeling(const u_varfil::TFileAclo* Actie) { return LogischeKoppelingen[Actie]; }

  // Once per cycle: orders the queue, gives the head command's decoder the
  // turn and lets the decoder with the turn work.
  void VerwerkWisselOpdrachten();
  // Gives the new entries at the end their sort texts.
  void NummerOpdrachten();
  // Stores and shows the queue length.
  void ZetTeVerwerken(uint16_t Aantal);
  // HCCM refresh of the kinds whose refresh flag is set.
  void VernieuwWisseldecoders(bool Geforceerd);
  // Every decoder of the kind refreshes its data; false when there is none.
  bool VernieuwDecodersVanSoort(uint8_t Soort, bool Geforceerd);
  // Once per cycle: frees the route releases that are complete.
  void VerwerkWisselstraatVrijgaven();
  // Removes a route release from the list, the blocks and the claims of
  // every run record but that of Behalve, and frees it.
  void VerwijderVrijgaveWisselstraat(TVrijgevenWisselstraat* Vrijgave, u_lok::TLokRij* Behalve);
  // Removes every link of the release from every block.
  void VerwijderControlUitBlokken(TVrijgevenWisselstraat* Object);
  // The link to the command station is real: a port is set, running without
  // a port is off, and there is a component.
  bool IsEchtePoort() const;

  // -- Services of the main window for the decoders (safe defaults) --
  // Counts one accessory command.
  virtual void TelWisselOpdracht() {}
  // Writes a command to a Decoder63 parallel card; false when refused.
  virtual bool StuurParallelOpdracht(uint16_t Poort, uint8_t Serie, uint8_t Opdracht) { return true; }
  // The handler of the command station's general texts (Soort: 0 loco
  // traffic, 1 accessory traffic, 2 error, 3 other, 4 test list).
  virtual void com_digitaalAlgTekst(int Soort, const std::string& Tekst) {}
  // A text in a panel of the status bar.
  virtual void ZetStatusPaneel(int Paneel, const std::string& Tekst) {}
  // The turnout whose first (respectively second) drive has this output
  // number on this decoder of this kind.
  virtual Wissels::TWissel* ZoekWisselOpAdres(uint16_t Adres, TWisselDec* Decoder, int Soort) { return nullptr; }
  virtual Wissels::TWissel* ZoekWisselOpAdres2(uint16_t Adres, TWisselDec* Decoder, int Soort) { return nullptr; }
  // Any other element with this output number on this decoder of this kind.
  virtual Wissels::TWisselBasis* ZoekElementVanDecoder(uint16_t Adres, TWisselDec* Decoder, int Soort) {
    return nullptr;
  }
  // A delayed accessory command for the delayed-job list (Regel: the due
  // tick). The default has no such list and drops the command.
  virtual void VoegVertraagdeOpdrachtToe(const std::string& Regel, std::unique_ptr<TWisselOpdracht> Opdracht) {}
  // The siding group's command is done (TOpstelSpoor::OpdrachtKlaar).
  virtual void OpstelSpoorOpdrachtKlaar(TOpstelSpoor* Groep);

  // ---- Services the blocks' occupation and per-cycle step ask of the main
  // window and of the parts around it. Defaults: nothing happens; the menu
  // items read unchecked.
  // "Negeer &stop- en wachttijden" (mr_nostop), "Naar opstelblokken"
  // (mr_opstelblokken) and "Trein volgen" (mr_volgen) are checked.
  virtual bool IsNegeerStopTijden() { return false; }
  virtual bool IsNaarOpstelblokken() { return false; }
  virtual bool IsTreinVolgen() { return false; }
  // The locomotive of the current driving window; null when none.
  virtual u_lok::TLokRij* GeefRijvensterLok() { return nullptr; }
  // The setting "spookminder".
  virtual bool IsSpookMinder();
  // An info-service port is set ("tcppoortinfo"), and the position message to it.
  virtual bool HeeftInfoPoort() { return false; }
  virtual void StuurLokStand(int Soort, u_lok::TLokRij* Lok, TBlok* Blok) {}
  // The ordered block pair is a fixed block pair.
  virtual bool IsBlokPaarVastgelegd(TBlok* Van, TBlok* Naar) { return false; }
  // A freed block for the delayed releases, due at now + "staarttijd".
  virtual void MeldBlokVrij(TBlok* Blok) {}
  // The run record of the active locomotive with that id; null when none.
  // Default: LokRijen through the engine's services.
  virtual u_lok::TLokRij* ZoekLok(int32_t LokId);
  // Siding groups (u_varrdn_opstel.cpp): a locomotive entered a block of
  // the group; the group's FIFO option, departure-delay kind and
  // "vrijer vertrek" option; the group has a block list holding the block.
  virtual void OpstelSpoorLokBinnen(TOpstelSpoor* Groep, u_lok::TLokRij* Lok);
  virtual bool IsOpstelFifo(TOpstelSpoor* Groep);
  virtual int GeefOpstelVertraagSoort(TOpstelSpoor* Groep);
  virtual bool IsOpstelVrijerVertrekOptie(TOpstelSpoor* Groep);
  virtual bool IsBlokInOpstelGroep(TOpstelSpoor* Groep, TBlok* Blok);
  // Stand-ins until the external panels are here: the panel holds the
  // locomotive in the block (mode as the caller gives); the panel is active
  // and not in its first mode.
  virtual bool IsTableauBlokVast(TExternTableau* Tableau, TBlok* Blok, u_lok::TLokRij* Lok, int Modus) {
    return false;
  }
  virtual bool IsTableauActiefBuitenEersteModus(TExternTableau* Tableau) { return false; }
  // A special action's number and description.
  virtual int GeefActieNummer(TActiObject* Actie);
  virtual std::string GeefActieOmschrijving(TActiObject* Actie);
  // The free length of a block for a locomotive (cm) with the caller's flag.
  // Default: the block's own TBlok::GeefVrijeLengteLok.
  virtual int GeefVrijeLengteLok(TBlok* Blok, u_lok::TLokRij* Lok, int Vlag);

  // ---- Services block admission and the exit choice ask of the main window
  // and the parts around it.
  // A route release rule is pending for the route from Blok to Naar.
  // Default: none.
  virtual bool HeeftVrijgaveRegel(TBlok* Blok, TBlok* Naar);
  // The siding group's departure check (0 = the locomotive may go).
  virtual uint8_t OpstelSpoorControleerVertrek(TOpstelSpoor* Groep, u_lok::TLokRij* Lok, bool HandRoute, int Modus,
                                               TBlok* Blok);

  // ---- Services the engine's run records ask of the main window.
  // Defaults: nothing happens.
  // Re-sort LokRijen by the train-type order setting (a locomotive's train
  // type changed; Rij is that locomotive).
  virtual void SorteerLokken(u_lok::TLokRij* Rij);
  // Refresh the locomotive overview's row of a changed locomotive.
  virtual void VerversLokOverzicht(u_lok::TLokRij* Rij);

  // ==== Position of a run record and the locomotive command ==============
  // Communication runs ("&Centrale eenheid" checked). Default: false.
  virtual bool IsCommunicatieAan() { return false; }
  // Counts one locomotive command. Default: nothing.
  virtual void TelLocOpdracht() {}
  // The kind of the ordered block pair: 0 none, 1 or 2. Default: 0.
  virtual int GeefBlokPaarSoort(TBlok* Van, TBlok* Naar) { return 0; }
  // The main window suppresses route searching now: while it restores the
  // running state (the restore sets the destination before the reserved
  // blocks and the fixed route are back, and then resets the fixed route).
  virtual bool IsRouteZoekenOnderdrukt();
  // ==== end position of a run record and the locomotive command ==========
  // ---- Controls of the layout overview that the run walks (not owned: the
  // overview window owns them). Inside classes derived from TMdiModel the
  // element namespace is written ::Wissels.
  std::vector<::Wissels::TWissel*> Wissels;
  std::vector<::Wissels::TOntkoppel*> Ontkoppelrails;
  // Turnouts with a rest time of their own (worked off every 500 ms).
  std::vector<::Wissels::TWissel*> WisselsEigenRusttijd;
  // The signal controls (owned by the model).
  std::vector<TSeinBesturing*> SeinBesturingen;

  // ---- Two-direction groups (owned), in the order they were built; the
  // signal step lets each one find its direction first.
  std::vector<TTweeRichtingsGroep*> TweeRichtingsGroepen;
  // ==== Fixed train routes, restrictions and train types of the run records ====
  // Comma lists of variable-train-route ids: the routes of the general kinds,
  // the inverted routes, the routes of kind "O" and those the operator has
  // switched off.
  std::string AlgemeneVarRoutes;
  std::string OmgekeerdeVarRoutes;
  std::string OpstelVarRoutes;
  std::string UitgeschakeldeVarRoutes;
  // Per fixed route id: for each alternative group of the route, every known
  // block with the number of alternatives of its group as text. Preparing a
  // route replaces its entry.
  std::map<int32_t, std::vector<std::pair<std::string, TBlok*>>> VasteRouteBlokken;
  // The driving modes of the main menu: "Niet rijden", "Geheel automatisch"
  // and "Volgens bestemming" are checked ("Naar opstelblokken" above).
  virtual bool IsNietRijden() { return false; }
  virtual bool IsGeheelAutomatisch() { return false; }
  virtual bool IsVolgensBestemming() { return false; }
  // The main window may let the locomotive start the fixed route now.
  virtual bool MagVasteRouteRijden(u_lok::TLokRij* Rij, u_varfil::TFileDvhe* Route) { return true; }
  // A fixed route is being prepared: its entry of VasteRouteBlokken goes,
  // so that the preparation builds it anew from the route as it is now.
  virtual void RegistreerVasteRoute(u_varfil::TFileDvhe* Route);
  // Network message of a fixed-route step (number, locomotive address, flag).
  virtual void StuurVasteRouteStap(int Nummer, uint16_t Adres, int Vlag) {}
  // ---- fixed routes: block claims, and what waiting steps ask (vast) ----
  // Claims the blocks of the route's VasteRouteBlokken entry that are free
  // for the locomotive. Default: nothing is claimed.
  virtual void BewaarVasteRouteBlokken(u_varfil::TFileDvhe* Route, u_lok::TLokRij* Rij) {}
  // Drops the route's entry of VasteRouteBlokken.
  virtual void VerwijderVasteRouteBlokken(int32_t RouteId) { VasteRouteBlokken.erase(RouteId); }
  // Makes the logical action true for Ms milliseconds. Default: nothing.
  virtual void ZetWaarTot(u_varfil::TFileAclo* Actie, int Ms) {}
  // A switch, else an uncoupler, else a turnout with that number; null when
  // none. Default: none.
  virtual ::Wissels::TWisselBasis* ZoekSchakelElement(int Nummer) { return nullptr; }
  // ---- end fixed routes
  // Puts the locomotive into the raised-priority list: at the front with
  // Vooraan, else at the end; one already in it moves to the front only with
  // Vooraan. Default: the list alone (the main window also logs it).
  virtual void ZetVerhoogdeVoorrang(u_lok::TLokRij* Rij, bool Vooraan);
  // The locomotive editor / train-type editor is editing that record.
  virtual bool LokInBewerking(int32_t LokId) { return false; }
  virtual bool TypeInBewerking(int32_t TypeId) { return false; }
  // The list of the locomotives of a train type is rebuilt.
  virtual void BijwerkenTreintypeLokken(u_varfil::TFileType* Type) {}
  // Posts window message 1129 (a locomotive's train type changed) to the
  // main window.
  virtual void PostTreintypeGewijzigd() {}
  // Expands a comma list whose items hold alternatives separated by "|" into
  // one comma list per combination, in order (the first item varies slowest).
  virtual std::vector<std::string> WerkAlternatievenUit(const std::string& Tekst);
  // A freed restriction's logical action or route: every route release rule
  // drops its reference to it. Default: none are kept.
  virtual void VergeetRouteBeperking(const void* Beperking);
  // ==== end fixed train routes, restrictions and train types ====
  // ==== Routes and their release: services of the main window and of the
  // track elements that the route setting and the release call. Defaults
  // are safe stand-ins until those parts offer them.
  // Makes every route release rule forget a run record that is about to be
  // freed (called with BlokkenVergeetLok).
  void VrijgavenVergeetLok(u_lok::TLokRij* Loc);
  // A line for the test log.
  virtual void SchrijfTestLog(const std::string& Tekst) { SchrijfLog(0, Tekst); }
  // The free length of a block without its locomotive (cm). Default: its length.
  virtual int GeefVrijeLengteZonderLok(TBlok* Blok);
  // Selects a track of a turntable (default: the turntable's own selection).
  virtual void KiesDraaischijfSpoor(::Wissels::TDraaischijf* Schijf, int Spoor);
  // Turns a turntable's bridge to a track (Richting and Eind choose the end).
  virtual void DraaiNaarSpoor(::Wissels::TDraaischijf* Schijf, int Spoor, int Richting, int Eind);
  // The turntable is turning or still has a command pending.
  virtual bool MoetDraaischijfWachten(::Wissels::TDraaischijf* Schijf);
  // A signal: the block it leads into; the aspect of a kind-0 signal; it
  // never becomes a block's departure signal (its own flag).
  virtual void ZetSeinVolgendBlok(::Wissels::TSein* Sein, TBlok* Blok) {}
  virtual void ZetSeinStandSoort0(::Wissels::TSein* Sein, int Stand);
  // The signal's own flag: a separate distant signal never becomes a
  // block's departure signal.
  virtual bool IsSeinEigenVlag(::Wissels::TSein* Sein);
  // The crossing link: a turnout of its kind, the link is up, and message
  // Code with a number to the crossing.
  virtual bool IsKruisingWissel(::Wissels::TWissel* Wissel) { return false; }
  virtual bool IsKruisingVerbonden() { return false; }
  virtual void StuurNaarKruising(int Code, int Nummer) {}
  // A turnout held by hand (it rests after a throw and the rest also holds
  // against the mouse); a one-way switch ("Heen en weer": on, then off at
  // once); an arrow with both keep flags (shown only while occupied and
  // released with its block).
  virtual bool IsWisselHandVast(::Wissels::TWissel* Wissel);
  virtual bool IsEenrichtingSchakelaar(::Wissels::TSchakelaar* Schakelaar);
  virtual bool HoudtPijlVast(::Wissels::TPijl* Pijl);
  // Intellibox: turnout commands are waited for at once when the box runs
  // in LocoNet mode ("IB"/"loconet"), where the station reports each
  // accessory command back.
  virtual bool IsIbWachtOpWissel();
  // ==== end routes and their release ====================================
  // ==== Emergency-stop requests, raised priority, run records freed ====
  // The run records whose priority is raised for the time being, in their
  // order (not owned: the run records are LokRijen's).
  std::vector<u_lok::TLokRij*> VerhoogdeVoorrang;
  // Asks for the emergency stop on (Aan) or off at the end of the running
  // control cycle; nothing happens when it is already in that state then.
  // Default: nothing.
  virtual void VraagNoodstop(bool Aan) {}
  // A locomotive stands still wrongly: the message timer asks about it.
  // Default: nothing.
  virtual void MeldStilstaandeLok(u_lok::TLokRij* Lok) {}
  // A run record is about to be freed: every list of the main window
  // forgets it. Default: the raised-priority list.
  virtual void VergeetLokRij(u_lok::TLokRij* Lok);
  // ==== end emergency-stop requests, raised priority, run records freed ====
  // ---- Speed choice and learned braking: services of the main window ----
  // The learned braking record of a key (see the model host). Default: none.
  virtual u_varfilsnel::TFileSnel* ZoekRemgegeven(const std::string& Sleutel, bool Forceer, bool Aanmaken,
                                                  uint8_t Soort, const std::string& Extra) {
    return nullptr;
  }
  // Accessory commands still to be processed: the queue as it is now plus
  // the length the last pass over it left.
  virtual int GeefAantalTeVerwerken();
  // ---- end speed choice and learned braking ----

  // ---- control step of the locomotives ----
  // The locomotive that changed its next block or speed first in this
  // cycle (0 none); the cycle's locomotive loop resets it.
  int32_t WijzigendeLok = 0;
  // True when no locomotive changed yet or LokId is the one that did.
  bool MagLokWijzigen(int32_t LokId) const { return WijzigendeLok == 0 || WijzigendeLok == LokId; }
  // Marks LokId as the changing locomotive, but only while logical actions exist.
  void ZetWijzigendeLok(int32_t LokId);
  // The table of logical actions is not empty.
  virtual bool HeeftLogischeActies();
  // Simulated detector reports, two lines each: the locomotive id and the
  // detector as written; the simulation step applies them.
  std::vector<std::string> SimulatieMeldingen;
  // Queues a simulated report; a virtual point ("Rijden...") is no detector
  // and is not queued.
  virtual void SimuleerBezetmelding(int32_t LokId, const std::string& Melder);
  // Trains counted as running in this cycle. Default: none.
  virtual int GeefRijdendeTreinen() { return 0; }
  // Switching commands still waiting. Default: the queue length last shown.
  virtual int GeefTeVerwerkenOpdrachten() { return TeVerwerkenAantal; }
  // The start-up phase of a driving mode runs. Default: false.
  virtual bool IsOpstartFaseActief() { return false; }
  // "Tijdelijk niets verbergen" is checked; network "&Actief" is checked.
  virtual bool IsNietsVerbergen() { return false; }
  virtual bool IsNetwerkActiefGekozen() { return true; }
  // ---- end control step ----
  // ---- direction, light and functions ----
  // "Geen gel&uid of video's" (ma_mute) and "Geen rokende schoorstenen"
  // (ma_nosmoke) are checked. Default: not checked.
  virtual bool IsGeenGeluid() { return false; }
  virtual bool IsGeenRook() { return false; }
  // Plays a sound file with a description for the log. Default: nothing.
  virtual void SpeelGeluid(const std::string& Bestand, uint8_t Vlaggen, const std::string& Omschrijving) {}
  // ---- end direction, light and functions ----
  // ---- Detector progress, stopping in a block and departure: services of
  // the main window, the layout overview and the model clock. Defaults are
  // neutral (noted per method).
  // The detector with that user number reports occupied. Default: its
  // occupancy point, false for an unknown number.
  virtual bool IsBezetmeldpuntBezet(int Nummer);
  // A simulated occupancy report is being applied in this cycle
  // (TestMeldingActief, set while the simulation step applies one).
  virtual bool IsTestMeldingActief();
  // A simulated report is in force or queued for the locomotive. Default: false.
  virtual bool HeeftSimulatieMelding(u_lok::TLokRij* Lok) { return false; }
  // The layout-overview text of a detector, and showing a locomotive's
  // position text there. Defaults: empty, nothing.
  virtual std::string GeefBaanoverzichtLijst(int Nummer) { return {}; }
  virtual void ToonInBaanoverzicht(u_lok::TLokRij* Lok, const std::string& Tekst) {}
  // Opens the locomotive's drive window (Vlaggen as the caller gives).
  // Default: nothing.
  virtual void ToonRijwindow(u_lok::TLokRij* Lok, uint8_t Vlaggen) {}
  // The model clock: minutes until a minute of the hour, and clearing a
  // departure minute that equals the current one (true when cleared).
  // Defaults: 0, false.
  virtual int KlokMinutenTot(int Minuut) { return 0; }
  virtual bool KlokWisAlsZelfdeMinuut(std::string& Minuut) { return false; }
  // ---- end detector progress, stopping in a block and departure ----
  // ---- toestand: main-window services that switching automatic running,
  // stopping a locomotive and taking it off the layout call. Defaults are
  // safe stand-ins until the main window offers them.
  // The running state is being restored (the raised priority is left alone).
  virtual bool StandHerstellen() { return false; }
  // Massoth: queues a claim (true) or release (false) of a loco address.
  virtual void MassothLocOpdracht(uint16_t Adres, bool Claim) {}
  // Logs "Loc \"name\" <Tekst> verhoogde voorrang" (with the block) and
  // refreshes the priority window. Default: the log line.
  virtual void MaakVoorrangMelding(u_lok::TLokRij* Rij, const std::string& Tekst);
  // Every claim of the locomotive id goes from the turnouts and the blocks.
  // Default: the blocks' claims.
  virtual void VerwijderClaims(int32_t LokId);
  // Occupancy points forget a signal that a locomotive held.
  virtual void VerwijderSeinUitDetectoren(::Wissels::TSein* Sein) {}
  // Block systems: the block cards other than the current block's release
  // the locomotive (HccmPauze: HCCM keeps them on a pause).
  virtual void VerwijderLokUitBlokkaarten(u_lok::TLokRij* Rij, bool HccmPauze) {}
  // The block stops blinking. Default: its blink flag.
  virtual void BlokStopKnipperen(TBlok* Blok);
  // The loco overview shows or hides the locomotive's line.
  virtual void ZetRegelVerborgen(u_lok::TLokRij* Rij, bool Verborgen) {}
  // A driving trailer parked in Blok is detached from every locomotive.
  virtual void OntkoppelStuurstand(u_varfil::TFileStuu* Stuurstand) {}
  // ---- end toestand ----


  // ---- mdi: lookups, simulated reports and per-cycle limits ----
  // Services of the main window that the engine and the model ask for.
  // A simulated occupancy report is being applied: a standing locomotive may
  // pass the point it reports.
  bool TestMeldingActief = false;
  // The shortest train length of the active locomotives (cm), 9999 when
  // there are none. Default: computed at every call.
  virtual int GeefKleinsteTreinlengte();
  // An accessory decoder whose sent command the cycle follows up. Default: none kept.
  virtual void VoegVolgDecoderToe(TWisselDec* Decoder) {}
  // ---- end mdi ----

  // ==== Block dialogs (blocks/u_f_blbl.cpp, blocks/u_f_lask.cpp) ====
  // The modal block dialogs live above the model; the program hands them in
  // (u_f_blbl::RegistreerBlokDialogen). Unset, nothing is shown and the
  // answer is "nothing" (false, 0, nil).
  // The blockade dialog of a block; true when OK stored the choices.
  inline static bool (*BlokkadeDialoog)(TBlok* Blok) = nullptr;
  // How a locomotive leaves its block: 0 nothing, 1 out of the block,
  // 2 only stop driving automatically (offered when StopAutoMag).
  inline static int (*VerwijderLokDialoog)(bool StopAutoMag) = nullptr;
  // Which block a locomotive goes back into, Voorkeur chosen at first: a
  // block the model still holds, or nil.
  inline static TBlok* (*TerugplaatsDialoog)(const std::vector<TBlok*>& Blokken, TBlok* Voorkeur) = nullptr;
  // ==== end block dialogs ====
  // ==== Block display (u_varrdn_blokbeeld.cpp) ===========================
  // What a block's panel asks of the diagram and of the driving windows.
  // Defaults: no diagram, nothing happens.
  // A drop on a block is being handled (no mouse action starts meanwhile).
  bool BlokDropBezig = false;
  // The diagram marks the block for repainting.
  virtual void BlokGewijzigd(TBlok* Blok) {}
  // The diagram's current page; -1 when there is no diagram.
  virtual int GeefBaanoverzichtPagina() { return -1; }
  // The diagram switches its page tab to Pagina.
  virtual void KiesBaanoverzichtPagina(int Pagina) {}
  // A signal picture of a kind for the block, made on the diagram from a
  // turnout record with defaults and the first signal system of that kind;
  // the diagram owns it. Null when there is no diagram.
  virtual QWidget* MaakBlokSeinBeeld(TBlok* Blok, int Soort) { return nullptr; }
  // The driving window of the locomotive refreshes its start button and
  // labels and comes to the front.
  virtual void VerversRijwindowVan(u_lok::TLokRij* Lok) {}
  // Closes the other driving windows ("blok1lok").
  virtual void SluitAndereRijwindowsVoor(u_lok::TLokRij* Lok) {}
  // The run record's questions a drag onto a block asks: a fixed train
  // route is assigned; the record allows choosing its next block by hand.
  virtual bool HeeftVasteTreinroute(u_lok::TLokRij* Lok) { return false; }
  // The record is not held with its step answered as 0 (the caller's
  // stand-still test would pass a held, moving locomotive). Default: allowed;
  // the main window asks the run record.
  virtual bool MagVolgendBlokKiezen(u_lok::TLokRij* Lok) { return true; }
  // The destination of a locomotive set by a drop (a route to it may be
  // searched). Default: the engine's destination without a search.
  virtual void ZetBestemming(u_lok::TLokRij* Lok, TBlok* Blok);
  // An automatic locomotive dragged onto a destination runs on to it when
  // the setting asks for it. Neither that setting nor the run-record flag is
  // named, so the drop sets the destination only.
  virtual void ZetDoorrijdenNaarBestemming(u_lok::TLokRij* Lok) {}
  // ==== end block display ================================================

  // ==== Hand controllers ==================================================
  // Couples the controller to the locomotive (null: to none); false when
  // the command station's check refuses it, and then nothing is changed.
  // Default: accepted.
  virtual bool KoppelHandregelaar(u_varfil::TFileHand* Regelaar, u_lok::TLokRij* Lok, bool Controleer) {
    return true;
  }
  // ==== end hand controllers ==============================================

 protected:
  // Frees the model objects in the lists above that the model owns.
  void VrijgevenModelLijsten();

  // ---- Accessory decoders and the switching queue: frees the queue, the
  // route releases and the decoders.
  void VrijgevenDecoders();
};

// The main window as the model sees it; null when there is none.
extern TMdiModel* f_mdi;

}  // namespace u_varrdn
