#pragma once
// The locomotive overview: one row per active locomotive with its picture,
// numbers, train type, speed, blocks, counters, status and fixed route, and
// buttons and check boxes to stop it, lift its stop and set "Stop loc" and
// "Eind loop". The operator picks and sizes the 20 columns, sorts the rows,
// hides rows, opens driving windows from a row, acts on all locos from the
// header and exports the overview as an HTML table.
//
// One instance lives from start-up to close-down (closing minimises it). A
// row refers to its run record by pointer and loco id; a row whose record
// left the main window's list is dropped before anything touches it.
#include <QFrame>
#include <QPointer>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "berichten.h"
#include "u_f_child.h"
#include "u_f_mdi.h"
#include "u_f_mdi_lokvensters.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QHeaderView;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QStandardItemModel;
class QStatusBar;

namespace u_lok { class TLokRij; }

namespace u_f_over {

constexpr int kAantalKolommen = 20;

// Column indexes.
enum TKolom : int {
  kPlaatje = 0, kDecoderNr, kKenmerk, kDecnrKenmerk, kTreintype, kSnelheid, kSnelheidBerekend, kBlok,
  kAfstand, kTijd, kServiceKm, kServiceTijd, kFoutmelding, kLengte, kStatus, kVasteRoute, kNoodstop,
  kOpheffen, kStopLoc, kEindLoop
};

// The sort orders: "Op kenmerk", "Op decodernummer", "Op meeste foutmeldingen".
enum class TSortering { Naam, Nummer, Aantal };

// The sort key of a loco: the address as "%6d", after the trimmed short
// description (Naam) or after 999999 - error count as "%6d" (Aantal).
std::string GeefSorteerSleutel(const u_lok::TLokRij& Lok, TSortering Sortering);

// The stored column set brought up to 20 items ("V45|-65|..."); a set of
// another length than the known older ones comes back unchanged.
std::string MigreerKolommen(std::string Geg);

// The default column set.
extern const char* const kStandaardKolommen;

// One row: 20 controls copied from the template row.
class TRegel : public QFrame {
 public:
  TRegel(QWidget* Ouder, u_lok::TLokRij* Lok);
  u_lok::TLokRij* Lok = nullptr;
  int32_t LokId = 0;
  std::string Sleutel;
  bool Verborgen = false;
  QLabel* ima_lok = nullptr;
  std::array<QLineEdit*, kAantalKolommen> Cellen {};  // the text cells (1..15), nil elsewhere
  QPushButton* but_stop = nullptr;
  QPushButton* but_ophef = nullptr;
  QCheckBox* chk_handstop = nullptr;
  QCheckBox* chk_eindedienst = nullptr;
  QWidget* Control(int Kolom) const;
  // The cell's text as set (check boxes "Ja"/"Nee").
  std::string CelTekst(int Kolom) const;
  // Writes a text cell only when its text changed; true when it did.
  bool ZetTekst(int Kolom, const std::string& Tekst);
  // How often a cell was written (what the refresh costs).
  int Schrijfacties = 0;

 private:
  std::array<std::string, kAantalKolommen> teksten_;

 public:
};

class Tf_over : public u_f_child::Tf_child, public u_f_mdi::Tf_mdi::TLokOverzicht {
 public:
  explicit Tf_over(QMdiArea* Area);
  ~Tf_over() override;

  // The column table.
  struct THeadItem {
    std::string Titel;
    bool Getoond = false;
    int Breedte = 0;
    std::string MenuTekst;
  };
  std::array<THeadItem, kAantalKolommen> Koppen;
  TSortering Sortering = TSortering::Naam;

  // ---- As the main window knows it ----
  QWidget* Venster() override { return this; }
  void ZetRegel(u_lok::TLokRij* Lok, bool Schikken) override;
  void VerwijderRegel(u_lok::TLokRij* Lok) override;
  void WisRegels() override;
  void VerversLokken(u_lok::TLokRij* Lok) override;
  void ZetRegelVerborgen(u_lok::TLokRij* Lok, bool Verbergen) override;
  void VerversRegels(bool Forceer) override;
  void ZetZichtbaar(bool Tonen) override;
  void ToonRegels() override;
  bool IsRegelGebiedVerborgen() const override;
  void HersorteerRegels() override { pop_hSorteerClick(nullptr); }
  void ZetStatusTekst(int Paneel, const std::string& Tekst) override;
  bool IsSnelheidZichtbaar() const override { return Koppen[kSnelheid].Getoond; }
  void ExporteerHtml() override;
  void HefAlleStopsOp() override;

  // ---- Rows ----
  // In list order (sorted by key).
  std::vector<TRegel*> Regels() const;
  TRegel* ZoekRegel(const u_lok::TLokRij* Lok) const;
  int AantalZichtbaar() const { return aantalZichtbaar_; }
  int AantalVerborgen() const { return aantalVerborgen_; }
  void SchikRegels();
  void ToonAlleRegels();
  // Hides every row (the popup's "Verberg alle locomotieven").
  void VerbergAlleRegels();
  // The operator's row actions.
  void HandStopKlik(TRegel* Regel, bool Aan);
  void EindLoopKlik(TRegel* Regel, bool Aan);
  void NoodstopKlik(TRegel* Regel);
  void OpheffenKlik(TRegel* Regel);
  // Popup items on a row ("Onderhoudsbeurt gegeven", "Reset teller
  // foutmelding", "Verwijder remgegevens"): each asks first.
  void ServiceGegeven(TRegel* Regel);
  void ResetFoutmeldingen(TRegel* Regel);
  void VerwijderRemgegevens(TRegel* Regel);

  // ---- Columns and header ----
  void LeesKolommen();
  // The columns of the default set as wide as their titles and typical
  // texts need in the window's font.
  void VerbreedStandaardKolommen();
  void BewaarKolommen();
  void BouwKoppen();
  void ZetKolommen();
  // A column shown or hidden from the header menu; the last shown column
  // stays.
  void ZetKolomGetoond(int Kolom, bool Tonen);
  // nil: re-key and sort again under the current order.
  void pop_hSorteerClick(QAction* Item);
  void KiesSortering(TSortering Nieuw);
  // Header actions over all locos (noodstop, lift, "Stop loc", "Eind loop",
  // "Foutmelding"), each after its question.
  void hco_topSectionClick(int Kolom);
  void VoerUitBijAlleLokken(int Kolom, bool Aan);
  // Shift and Ctrl released on the header: active locos to non-active.
  void ZetLokkenNonActief();
  void TerugNaarStandaard();

  // ---- Typing a decoder number ----
  // One key (Qt key code, modifiers); true when it was used.
  bool FormKeyDown(int Key, Qt::KeyboardModifiers Modifiers);
  const std::string& GetypteTekst() const { return getypt_; }

  // ---- Automatic hiding ----
  void pop_hideClick(int Modus);
  void pop_hide_chooseClick();

  // ---- The status bar and its popup (pop_img_hide) ----
  // Panel 0 "Verborgen", 1 "Rijdende treinen", 2 "Kilometers": shown at the
  // width of its widest text, or left out; the choice is stored.
  void ZetStatusbalk(int Paneel, bool Aan);
  bool IsStatusPaneelAan(int Paneel) const;
  void ToonStatusMenu(const QPoint& Pos);

  QStatusBar* StatusBalk() const { return statusBalk_; }
  QHeaderView* Kop() const { return kop_; }
  QWidget* RegelGebied() const { return gebied_; }
  TRegel* Sjabloon() const { return pan_regel1; }

 protected:
  // Seams of the operator's side: the driving window of a loco, the beep of
  // a refused entry, the popup of a row. Tests replace them.
  virtual void OpenRijwindow(u_lok::TLokRij* Lok, bool Nieuw);
  virtual void Piep();
  // A question to the operator (a modal loop: the run goes on meanwhile).
  virtual int Vraag(const std::string& Tekst, platform::BerichtSoort Soort, unsigned Knoppen, int HelpContext = 0);
  // Tf_hide modally; true on OK with the chosen locos.
  virtual bool KiesVerborgenLokken(std::vector<u_lok::TLokRij*>& Gekozen);
  // Runs a popup menu at Pos: the chosen item, nil for none.
  virtual QAction* KiesUitMenu(QMenu& Menu, const QPoint& Pos);

  void FormClose(u_f_child::TSluitActie& Actie) override;
  void FormShow() override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;

 private:
  TRegel* MaakRegel(u_lok::TLokRij* Lok);
  void VulVasteTeksten(TRegel* Regel);
  void VerversRegel(TRegel* Regel);
  void VoegToe(TRegel* Regel);
  void SorteerLijst();
  // Drops the rows whose run record left the main window's list.
  void VerwijderWeesRegels();
  // The row's loco when it is still active and still that loco.
  u_lok::TLokRij* GeldigeLok(TRegel* Regel) const;
  bool IsGeldig(const u_lok::TLokRij* Lok, int32_t LokId) const;
  void KopieerSjabloon(TRegel* Regel);
  void ToonRegelMenu(TRegel* Regel, const QPoint& Pos);
  void ToonKopMenu(const QPoint& Pos);
  void StartSleep(TRegel* Regel);
  TRegel* RegelVan(QObject* o) const;
  bool MagActie(u_lok::TLokRij* Lok, int Kolom) const;
  bool IsHerhalend(u_lok::TLokRij* Lok) const;
  bool MagOpheffen(u_lok::TLokRij* Lok) const;

  TRegel* pan_regel1 = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* gebied_ = nullptr;
  QHeaderView* kop_ = nullptr;
  QStandardItemModel* kopModel_ = nullptr;
  QStatusBar* statusBalk_ = nullptr;
  std::array<QLabel*, 3> panelen_ {};
  std::array<bool, 3> panelAan_ {true, true, true};
  std::vector<int> kopKolom_;             // header section -> column
  std::vector<TRegel*> regels_;           // sorted by Sleutel
  int aantalZichtbaar_ = 0;
  int aantalVerborgen_ = -1;
  std::string getypt_;
  int64_t getyptTot_ = 0;                 // tick; the entry is open until then
  bool getyptOpen_ = false;
  int32_t sleepLok_ = 0;
  QPoint sleepStart_;
  bool bezigMetKoppen_ = false;
};

// The program's factory: the overview and the information window in the
// main window's area.
void RegistreerOverzicht();

}  // namespace u_f_over
