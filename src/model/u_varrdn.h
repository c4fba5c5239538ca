#pragma once
// The run-time model of the layout: the live objects built from the database
// when it is opened (blocks, feedback modules, occupancy points, accessory
// decoders, the switching queue) and the main window's face towards them.
//
// The main window (Tf_mdi, in app/) owns every model list. The model and the
// engine sit below the main window, so they reach it through TMdiModel: the
// lists themselves, plus the services the main window offers them as virtual
// calls. Tf_mdi derives from TMdiModel and overrides the services; a test
// makes a TMdiModel (or a small subclass) of its own and points f_mdi at it.
#include <cstdint>
#include <climits>
#include <memory>
#include <string>
#include <vector>

// ---- Accessory decoders and the switching queue: includes ----
#include "wisselopdracht.h"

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
// ---- end blocks, feedback modules and occupancy points

// ---- Accessory decoders and the switching queue: declarations ----
class TCentraleKoppeling;   // the command-station component as the decoders drive it
class TOpstelSpoor;         // a siding group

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
};

// A pending route release. The route setting derives the real release rule
// from it; the cycle asks Controleer once per cycle and frees a rule that
// answers true, which releases what it holds.
class TVrijgevenWisselstraat {
 public:
  TVrijgevenWisselstraat() = default;
  virtual ~TVrijgevenWisselstraat() = default;
  TVrijgevenWisselstraat(const TVrijgevenWisselstraat&) = delete;
  TVrijgevenWisselstraat& operator=(const TVrijgevenWisselstraat&) = delete;
  // True when the release may be carried out.
  virtual bool Controleer() { return false; }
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

  // ---- Feedback modules and occupancy points
  std::vector<TBezetmelder*> Bezetmelders;     // owned
  std::vector<TBezet*> Bezetmeldpunten;        // owned

  // ---- Accessory decoders and the switching queue
  std::vector<TWisselDec*> WisselDecoders;     // owned
  std::vector<TWisselDec*> ParallelDecoders;   // not owned (also in WisselDecoders)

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
  // Stand-in until the siding groups are here: TOpstelSpoor::OpdrachtKlaar.
  virtual void OpstelSpoorOpdrachtKlaar(TOpstelSpoor* Groep) {}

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
  virtual bool IsSpookMinder() { return false; }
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
  // Stand-in until the release of linked items is here: everything linked
  // to the block is released when the block is freed.
  virtual void VrijOphefBlok(TBlok* Blok) {}
  // Stand-ins until the siding groups are here: a locomotive entered a block
  // of the group; the group's FIFO option, departure-delay kind and
  // "vrijer vertrek" option; the group has a block list holding the block.
  virtual void OpstelSpoorLokBinnen(TOpstelSpoor* Groep, u_lok::TLokRij* Lok) {}
  virtual bool IsOpstelFifo(TOpstelSpoor* Groep) { return false; }
  virtual int GeefOpstelVertraagSoort(TOpstelSpoor* Groep) { return 0; }
  virtual bool IsOpstelVrijerVertrekOptie(TOpstelSpoor* Groep) { return false; }
  virtual bool IsBlokInOpstelGroep(TOpstelSpoor* Groep, TBlok* Blok) { return false; }
  // Stand-ins until the external panels are here: the panel holds the
  // locomotive in the block (mode as the caller gives); the panel is active
  // and not in its first mode.
  virtual bool IsTableauBlokVast(TExternTableau* Tableau, TBlok* Blok, u_lok::TLokRij* Lok, int Modus) {
    return false;
  }
  virtual bool IsTableauActiefBuitenEersteModus(TExternTableau* Tableau) { return false; }
  // Stand-ins until the special actions are here: an action's number and description.
  virtual int GeefActieNummer(TActiObject* Actie) { return 0; }
  virtual std::string GeefActieOmschrijving(TActiObject* Actie) { return {}; }
  // Stand-in until the free length of a block is here: its free length for a
  // locomotive (cm) with the caller's flag. Default: unlimited.
  virtual int GeefVrijeLengteLok(TBlok* Blok, u_lok::TLokRij* Lok, int Vlag) { return INT32_MAX; }

  // ---- Services the engine's run records ask of the main window.
  // Defaults: nothing happens.
  // Re-sort LokRijen by the train-type order setting (a locomotive's train
  // type changed; Rij is that locomotive).
  virtual void SorteerLokken(u_lok::TLokRij* Rij);
  // Refresh the locomotive overview's row of a changed locomotive.
  virtual void VerversLokOverzicht(u_lok::TLokRij* Rij);
  // ---- Controls of the layout overview that the run walks (not owned: the
  // overview window owns them). Inside classes derived from TMdiModel the
  // element namespace is written ::Wissels.
  std::vector<::Wissels::TWissel*> Wissels;
  std::vector<::Wissels::TOntkoppel*> Ontkoppelrails;
  // Turnouts with a rest time of their own (worked off every 500 ms).
  std::vector<::Wissels::TWissel*> WisselsEigenRusttijd;
  // The signal controls (owned by the model).
  std::vector<TSeinBesturing*> SeinBesturingen;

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
