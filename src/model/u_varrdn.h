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
#include <memory>
#include <string>
#include <vector>

// ---- Accessory decoders and the switching queue: includes ----
#include "wisselopdracht.h"

namespace u_lok { class TLokRij; }
namespace Wissels {
class TWisselBasis;
class TWissel;
}  // namespace Wissels

namespace u_varrdn {

class TBlok;
class TBezetmelder;
class TBezet;
class TFunctieDec;
class TWisselDec;

// ---- Accessory decoders and the switching queue: declarations ----
class TCentraleKoppeling;   // the command-station component as the decoders drive it
class TLokDienstenDec;      // engine services of the queue and the route releases
class TOpstelSpoor;         // a siding group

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
  // The engine's services for the queue and the route releases (not owned).
  TLokDienstenDec* LokDienstenDec = nullptr;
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
  void VerwijderControlUitBlokken(const void* Object);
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
  // Stand-in until the blocks are here: TBlok::VerwijderGekoppeld, which
  // removes every entry of the item from the block's linked items.
  virtual void BlokVerwijderGekoppeld(TBlok* Blok, const void* Item) {}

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
