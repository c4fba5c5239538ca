#pragma once
// "Exporteer gegevens": the definitions of all blocks side by side, to a
// spreadsheet or to a web page in the export folder.
//
// What goes out is described as pair texts: labels and values alternating,
// separated by TAB. A label is a column caption with a two-character section
// prefix (" 0", " 1", ...), so that equal captions of different sections are
// different columns; the prefix is never shown.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace u_f_mdi {
class Tf_mdi;
}
namespace u_varrdn {
class TBlok;
class TMdiModel;
}
namespace Wissels {
class TWisselBasis;
class TWisselPre;
}

namespace u_f_prke {

// Where the rows of one export run go: a spreadsheet (cells by row and
// column, from 1) or a web page (cells in order, rows and heads).
struct TUitvoer {
  bool Html = false;
  std::function<void(int Rij, int Kolom, const std::string& Tekst, bool IsKop)> ExcelCel;
  std::function<void(bool IsData, const std::string& Tekst, int Kolommen)> HtmlCel;
  std::function<void()> HtmlRij;
};

// Writes pair texts into shared columns. Values of one pair text that carry
// different labels share an output row; the k-th repetition of a label goes
// to the k-th row.
class TParenSchrijver {
 public:
  explicit TParenSchrijver(TUitvoer Uitvoer) : uitvoer_(std::move(Uitvoer)) {}

  // Kop: the header line (web page only).
  void SchrijfParen(bool Kop, const std::string& Tekst);

  // The prefixed labels in order of first appearance.
  std::vector<std::string> Kolommen;
  // Web page: every value one plain cell in pair order, no gaps, no padding
  // (the where-used lists).
  bool ZonderGaten = false;
  // The next spreadsheet row; row 1 holds the captions.
  int Rij = 2;
  // A sheet holds at most this many rows.
  static constexpr int kMaxRijen = 1048576;

 private:
  int ZoekKolom(const std::string& Label);
  TUitvoer uitvoer_;
  std::vector<bool> kopGeschreven_;
};

// The label's caption without its section prefix.
std::string Kopje(const std::string& Label);

// One where-used list: its title (the box's caption), its captions and its
// entries (a sort key and the row's pair text).
struct TWatWaarLijst {
  std::string Titel;
  std::vector<std::string> Kopjes;
  std::vector<std::pair<std::string, std::string>> Regels;
  // Sorts the entries by key, without regard to case (ESC before digits).
  void Sorteer();
};

// Folds entries of equal key into the kept one (web page): the key is the
// first Sleutellengte characters of the first field, or the first field, or
// with Sleutelvelden 2 or more the first two fields; every field from number
// Sleutelvelden + 1 on (with TAB only the values of the pairs) gets a line
// break and the later entry's field; AlleenNaGevuld: no break while the kept
// field is empty.
void VoegRegelsSamen(std::vector<std::string>& Lijst, int Sleutellengte, int Sleutelvelden, bool AlleenNaGevuld,
                     char Scheiding);

// "Blokkaarten": cards of the blocks, of the routes of the layout file and
// of the block groups, by card; on the web page one row per card. Map: the
// folder of the layout file (empty: the open database's). A card in a route
// that is no number ends the list with an error.
TWatWaarLijst LijstBlokkaarten(const std::vector<u_varrdn::TBlok*>& Blokken,
                               const std::function<u_varrdn::TBlok*(int32_t)>& ZoekBlok, bool Html,
                               const std::string& Map = {});

// Where the lists find the running layout: the model (blocks, occupancy
// points, special actions, block groups, external panels), the elements of
// the layout overview and the blocks whose signal control names a signal.
// Each part may be missing: its sources then give nothing.
struct TWatWaarBron {
  u_varrdn::TMdiModel* Model = nullptr;
  const std::vector<Wissels::TWisselPre*>* Elementen = nullptr;
  std::function<std::string(const Wissels::TWisselBasis*)> SeinBlokken;
};

// "Logische acties": where the layout and the tables use each logical action
// (switches, special actions, variable and fixed train routes, counting
// functions, block groups, other logical actions, loco function rules, block
// properties and types, sequences), sorted by the action's name; on the web
// page one row per logical action.
TWatWaarLijst LijstLogischeActies(bool Html, const TWatWaarBron& Bron = {});

// "Uitgangen functiedecoder(s)": every decoder output of the layout
// overview's elements, the short/long switching of blocks, special actions,
// shadow-station outputs, loco function rules and OM32 couplings, by decoder
// kind, number and direction; on the web page one row per output.
TWatWaarLijst LijstUitgangen(const TWatWaarBron& Bron, bool Html);

// "Bezetmeldpunten": where every existing occupancy point is used, by point
// and kind of use; on the web page one row per point.
TWatWaarLijst LijstBezetmeldpunten(const TWatWaarBron& Bron, bool Html);

// "Variabele treinroutes": every route in table order, each followed by the
// train types and locos that use it.
TWatWaarLijst LijstTreinroutes();

// "Locomotief adressen": locos, their extra addresses, cab cars, digital
// hand controllers and the free Märklin address, by address then letter.
TWatWaarLijst LijstLocAdressen();

class Tf_prke : public QDialog {
 public:
  Tf_prke(QWidget* Ouder, u_f_mdi::Tf_mdi* Mdi);

  QRadioButton *rbt_blokken = nullptr, *rbt_watwaar = nullptr;
  QCheckBox *chk_blok_basis = nullptr, *chk_blok_kl = nullptr, *chk_blok_richt = nullptr, *chk_blok_dead = nullptr,
            *chk_blok_bezet = nullptr, *chk_blok_defricht = nullptr;
  QCheckBox *chk_watwaar_fun = nullptr, *chk_watwaar_bzt = nullptr, *chk_watwaar_loc = nullptr,
            *chk_watwaar_log = nullptr, *chk_watwaar_drgl = nullptr, *chk_watwaar_bka = nullptr;
  QPushButton *but_oke = nullptr, *but_cancel = nullptr, *but_help = nullptr;

  uint8_t ExportSoort = 0;  // 0 spreadsheet, 1 web page
  void ZetExportSoort(uint8_t Soort);
  void FormShow();
  void RbtClick();
  void but_okeClick();

  // Runs the chosen export into Uitvoer; throws with the reason on failure.
  void ExporteerBlokken(TParenSchrijver& Schrijver);
  // The where-used lists of the ticked boxes. NieuweTabel starts the web
  // page's table of a list with entries (the first one opens the page).
  void ExporteerWatWaar(TParenSchrijver& Schrijver, const std::function<void(const std::string&)>& NieuweTabel);
  // ", " becomes a line break on the web page.
  std::string KommaNaarRegel(const std::string& Tekst) const;
  // The data line of one block (its sections as ticked) and, for the first
  // block, the header line.
  std::string BlokRegel(u_varrdn::TBlok& Blok, std::string* Kop);

  // The export after the dialog closed with OK: opens the output, runs,
  // closes and shows it. An error is reported in a box and the log; what
  // was written is kept. Map: the export folder.
  void VoerUit(const std::string& Map);
  // The blocks to export (empty: the main window's).
  std::function<std::vector<u_varrdn::TBlok*>()> Blokken;
  // Where the where-used lists look (empty: the main window).
  std::function<TWatWaarBron()> Bron;
  // Test seam: shows a finished file (empty: the desktop).
  static std::function<void(const std::string&)>& ToonBestand();

 private:
  QCheckBox* Vink(const char* Tekst);
  u_f_mdi::Tf_mdi* mdi_;
  int sectie_ = 0;
  bool metTableau_ = false;  // some block has a panel's occupancy point
  void VoegParenToe(std::string& Regel, const std::string& Tekst);
};

// The opener "prke" of the main window.
void OpenExport(u_f_mdi::Tf_mdi& Mdi);

}  // namespace u_f_prke
