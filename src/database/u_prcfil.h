#pragma once
// Numbering of detectors and decoders per command-station kind, the number
// lists of the digital parts, and the lookups and list fillers over the
// database tables.
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;
namespace platform { class TIniFile; }
namespace u_varfil {
struct TFileSeBe;
struct TFileSpkb;
}  // namespace u_varfil

namespace u_prcfil {

// ---- Numbering per command-station kind ----

// A detector number has three forms: the display text that windows show, the
// stored number that records hold and the module number (U_basis::GetBezetNr).
// HSI-88 contacts are stored negative and shown as "H<module>.<contact>".

// Display text to stored number for command-station kind `digsys`. A text that
// is not empty, not "H" with a number and not a number once its dots are
// removed raises std::invalid_argument.
int BezetNaarNummerDigsys(const std::string& tekst, uint8_t digsys);
// The same for the effective kind.
int BezetNaarNummer(const std::string& tekst);

// Stored number to display text for command-station kind `digsys`.
std::string BezetNaarStringDigsys(int nummer, uint8_t digsys);
// The same for the effective kind.
std::string BezetNaarString(int nummer);

// ---- Number lists of the digital parts ----

// The lists that windows offer instead of free detector and output numbers,
// built from the digital parts (u_varfil::LijstBztm) in list order. None of
// them clears the list it adds to. A missing list shows "<routine> is
// aangeroepen met ongeldige argumenten!" and ends the operation with the
// silent abort (platform::EAbort).

// The display texts of all detector numbers for command-station kind `soort`.
// aantalPerModule 0 takes the kind's default; zonderBusModules leaves out the
// modules on the command station's own bus (s88-style and HSI-88 stay).
void BepaalBezetmeldingsNummers(uint8_t soort, std::vector<std::string>* lijst, uint16_t aantalPerModule,
                                bool zonderBusModules);
// The numbers of the blocks driven by block cards (HCCM 2BK, DINAMO DBA).
void BepaalBlokAansturing(uint8_t soort, std::vector<std::string>* lijst);
// The addresses of the DINAMO switch-input modules, comma-joined; empty on other kinds.
std::string GeefDblNummers();
// The decoder kinds present and allowed: captions, and their indices as
// decimal texts. Moves u_varia::DefFuncType to the first of them when it is
// not among them.
void BepaalFunctieDecTypes(std::vector<std::string>* bijschriften, std::vector<std::string>* indices);

// The output-number lists, one per decoder code, in this order.
enum TUitgangLijst { ulF, ulW, ulWP, ulWM, ulIOK, ulLKK, ulWL, ulDRM, ulDOM, ulDBS, ulSOM, ulWE, ulWO, ulWD, ulWLC, ulWMS };
using TUitgangLijsten = std::array<std::vector<std::string>, 16>;
// Adds the output numbers of every decoder to the list of its code.
void BepaalFunctieUitgangen(TUitgangLijsten& lijsten);
// Refills a combo box with the outputs of a decoder kind (index into
// u_varia::DecoderSoorten; 255 none) and selects the current output; does
// nothing unless the control is a combo box and the kind differs from the
// remembered one, which it then remembers.
void BijwerkenFuncList(QWidget* control, uint8_t soort, int huidig, uint8_t& onthouden,
                       const TUitgangLijsten& lijsten);

// ---- Lookups and list fillers ----

// Lookups and list fillers over the tables of the open database and the
// block file. Every routine runs on the main thread.

// A missing list ends the current operation with platform::EAbort, after
// the routine has shown its own message.

// A text with the record or object it stands for.
struct TTekstObject {
  std::string tekst;
  const void* object = nullptr;
};
using TTekstLijst = std::vector<TTekstObject>;

// One block pair of BepaalBlokVanNaar.
struct TRecVanNaar {
  std::string sleutel;  // "<van id>|<naar id>"
  int32_t BlokIdVan = 0;
  int32_t BlokIdNaar = 0;
  int32_t BlokNrVan = 0;
  int32_t BlokNrNaar = 0;
};
// One block triple of BepaalBlokVanNaarUit.
struct TRecVanViaNaar {
  std::string sleutel;  // "<van id>|<naar id>|<uit id>"
  int32_t BlokIdUit = 0;
  int32_t BlokIdVan = 0;
  int32_t BlokIdNaar = 0;
  int32_t BlokNrUit = 0;
  int32_t BlokNrVan = 0;
  int32_t BlokNrNaar = 0;
  const void* BlokUit = nullptr;  // the run-time blocks (TBlok)
  const void* BlokVan = nullptr;
  const void* BlokNaar = nullptr;
};
template <class R>
struct TRecItem {
  std::string tekst;
  std::unique_ptr<R> rec;
};
using TVanNaarLijst = std::vector<TRecItem<TRecVanNaar>>;
using TVanViaNaarLijst = std::vector<TRecItem<TRecVanViaNaar>>;

// The block of the run-time model with that identifier: its number and the
// block object. Set by the main window (its ZoekBlok); while it is not set the
// blocks of the block file stand in for the model.
extern std::function<bool(int32_t id, int32_t& nummer, const void*& blok)> ZoekBlok;

// List fillers. The control is a combo box, a check-list box
// (TToviCheckListbox) or a list box; combo and check-list boxes are cleared
// first. Each item carries its record as object (data role Qt::UserRole + 1).
void VulFunctieSoorten(QWidget* control, bool metNvt);
void VulStuurstanden(QWidget* control);
// vlaggen bit 0: "N.v.t." first.
void VulTelfuncties(QWidget* control, uint8_t vlaggen);
void VulTreintypes(QWidget* control);
void VulBlokgroepen(QWidget* control);
void VulVariabeleTreinroutes(QWidget* control);
void VulVasteTreinroutes(QWidget* control);
void VulHandregelaars(QWidget* control);
void VulLocomotieven(QWidget* control);
// vlaggen bit 1: "N.v.t." first; bit 0: only logical actions of kind 0.
void VulLogischeActies(TTekstLijst* lijst, uint8_t vlaggen);

// Block numbers of the block file in ascending order (texts), with their
// identifiers at the same positions; the lists are not cleared first. A
// missing list shows a message and raises EAbort.
void BepaalBlokNummers(std::vector<std::string>* lijst, std::vector<std::string>* ids);
// The block types in table order; one letter per type ("j" open line, "n").
void BepaalBlokTypes(TTekstLijst* lijst, std::vector<std::string>* ids, std::string& vlaggen);
// The display names of the aspects of one signal system (128 or more: all).
void BepaalSeinBeelden(std::vector<std::string>* lijst, std::vector<std::string>* ids, uint8_t stelsel);
// The block pairs of the block file, by from number then to number ("5 -> 7"),
// or with perBestemming by to number then from number ("7 (uit 5)").
void BepaalBlokVanNaar(TVanNaarLijst& lijst, bool perBestemming);
// The block triples of the block file ("5 -> 7 (uit 3)"), sorted.
void BepaalBlokVanNaarUit(TVanViaNaarLijst& lijst);
// Sorts block triples by from, to and previous block number.
void SorteerVanNaarUit(TVanViaNaarLijst& lijst);

// "(" + system letter + ") " + description.
std::string GeefSeinStandNaam(const u_varfil::TFileSeBe* r);
// The display text of the record's detector number.
std::string GeefSpookmeldingBezetTekst(const u_varfil::TFileSpkb* r);

// Block-number cache: block identifier (text) to block number (text).
void LeesBlokNummers();
// Empty when the block file does not hold the identifier.
std::string GeefBlokNummer(const std::string& blokId);
// Drops the cache, so the next lookup reads the block file again. Whoever
// writes the block file calls it once the new file is in place; a lookup also
// notices on its own when the block file changed on disk since it was read.
void WisBlokNummers();

// Is there a block group with a departure choice other than 0?
bool HeeftBlokgroepMetVolgorde();

}  // namespace u_prcfil
