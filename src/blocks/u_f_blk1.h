#pragma once
// "Eigenschappen van een blok": the modal dialog of one block of the block
// editor. It edits copies: its number, type, description and options, the
// two stop points, per incoming block which destinations may be taken and how
// one is chosen, the deadlock texts per destination, the expected detectors
// and alternative stop places per incoming block and (block-card systems and
// model-car databases) the default departure direction per destination.
//
// The dialog belongs to the block's panel. It keeps blocks by id: after it
// ran, the caller hands the results to the block only when the block still
// exists (NeemOver).
#include <QCheckBox>
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTabBar;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TToviCheckListbox;

namespace u_blkvar {
class TBlokOH;
}
namespace u_f_blok {
class Tf_blok;
}

namespace u_f_blk1 {

class Tf_blk1;

// One destination of one incoming block's tab.
struct TRijItem {
  int32_t NaarId = 0;
  uint16_t Nummer = 0;
  bool Aan = false;
  bool KeerLoc = false;
  int Waarde = 1;
  int Max = 1;
};

// The tab of one incoming block (or of the block itself).
struct TPaggeg {
  int32_t BlokId = 0;
  uint16_t Nummer = 0;
  uint8_t Keuze = 1;
  std::vector<TRijItem> Items;
};

// One row of the occupancy grid: one incoming block.
struct TBlvnRec {
  int32_t VanId = 0;
  uint16_t VanNummer = 0;
  std::string Bezetmelders;
  std::string Alternatieven;
  bool Ompolen = false;
};

// The row of one destination: allowed from the shown incoming block, its
// value, "Keer loc", the deadlock button and summary, and on the third page
// the default departure direction.
class TScherm : public QCheckBox {
 public:
  TScherm(Tf_blk1* Dialoog, int Rij, int32_t NaarId, uint16_t Nummer, QWidget* Items, QWidget* Richting);
  int32_t NaarId;
  uint16_t Nummer;
  std::string Deadlock;
  QSpinBox* spn_waarde = nullptr;
  QCheckBox* chk_keerloc = nullptr;
  QPushButton* but_blokken = nullptr;
  QLabel* lbl_deadlock = nullptr;
  QRadioButton* rbt_nvt = nullptr;
  QRadioButton* rbt_vooruit = nullptr;
  QRadioButton* rbt_achteruit = nullptr;
};

class Tf_blk1 : public QDialog {
 public:
  static constexpr int HelpContext = 14500;

  Tf_blk1(u_blkvar::TBlokOH* Blok, QWidget* Ouder);
  ~Tf_blk1() override;

  // ---- Controls ----
  QTabWidget* pag_blokken = nullptr;
  QSpinBox* spn_bloknr = nullptr;
  QComboBox* cmb_btyp = nullptr;
  QComboBox* cmb_hccmblokkaart = nullptr;
  QSpinBox* spn_tweegroep = nullptr;
  QLineEdit* edt_oms = nullptr;
  QCheckBox* chk_geenoke = nullptr;
  QCheckBox* chk_elektrisch = nullptr;
  QCheckBox* chk_netwerkovergang = nullptr;
  QComboBox* cmb_bztpunttableau = nullptr;
  QSpinBox* spn_klnummer = nullptr;
  QCheckBox* chk_klfout = nullptr;
  QComboBox* cmb_klfuncsrt = nullptr;
  QSpinBox* spn_kllengte = nullptr;
  QGroupBox* grp_richtingen = nullptr;
  QTabBar* tab_uit = nullptr;
  QComboBox* cmb_selectie = nullptr;
  QPushButton* but_kansen = nullptr;
  QPushButton* but_kopieer = nullptr;
  QPushButton* but_plak = nullptr;
  QLabel* lbl_volgkans = nullptr;
  QScrollArea* sbx_items = nullptr;
  QWidget* tab_bezet = nullptr;
  QTableWidget* grd_bezetmeld = nullptr;
  // The three editors laid over the current cell of grd_bezetmeld after a
  // mouse-up: the expected points (text with an ellipsis button), the
  // alternative stop places and the polarity reversal.
  QWidget* ced_bezetmeld = nullptr;
  QLineEdit* ced_bezetmeldTekst = nullptr;
  QToolButton* ced_bezetmeldKnop = nullptr;
  QPushButton* but_bezetstopplaats = nullptr;
  QComboBox* cmb_bezetompool = nullptr;
  TToviCheckListbox* chk_bezetbij = nullptr;
  QLabel* lbl_bezetbij = nullptr;
  QPushButton* but_hccmobvbloknr = nullptr;
  QWidget* tab_hccmstart = nullptr;
  QLabel* lbl_hccmuitleg = nullptr;       // what the page is for
  QLabel* lbl_vertrekrichting = nullptr;  // the heading over the choices
  QScrollArea* scr_hccmdefault = nullptr; // a row per destination
  QPushButton* but_oke = nullptr;
  QPushButton* but_cancel = nullptr;
  QPushButton* but_help = nullptr;

  // ---- State ----
  std::vector<TPaggeg> UitTabs;
  std::vector<TScherm*> Rijen;
  std::vector<TBlvnRec> BlvnRecs;
  std::vector<int32_t> TypeIds;
  std::vector<int> SoortCodes;
  int OrigNummer = 0;
  int OrigKaart = 0;
  int GekopieerdeTab = -1;
  int GekopieerdeRij = 0;
  int HuidigeRij = 0;

  // Stands in for the occupancy-points dialog when set (edits Tekst, true on
  // OK); empty, Tf_blkbzt is shown.
  static std::function<bool(std::string& Tekst, const std::string& TitelAchtervoegsel)>& BezetmeldDialoog();

  // ---- Handlers ----
  void tab_uitChange(int Tab);
  void cmb_selectieChange(int Keuze);
  void but_kansenClick();
  void but_kopieerClick();
  void but_plakClick();
  void RijAangevinkt(TScherm* Rij);
  void but_blokkenClick(TScherm* Rij);
  void spn_bloknrChange();
  void spn_kllengteExit();
  void spn_klnummerChange();
  void cmb_hccmblokkaartChange();
  void chk_netwerkovergangClick();
  void but_hccmobvbloknrClick();
  void chk_bezetbijClickCheck();
  void but_bezetstopplaatsClick(int Rij);
  void ced_bezetmeldButtonClick(int Rij);
  // A mouse-up over the grid: the editor of the current cell's column over
  // that cell.
  void grd_bezetmeldMouseUp();
  void VerbergBezetEditors();
  // A key in the points editor: true when it was taken (a copy, a paste, a
  // reversal or the refusal of typing).
  bool ced_bezetmeldKeyDown(QKeyEvent* e);
  // The popup of a row: "Kopieer regel", "Plak regel", "Omkeren volgorde".
  void ToonRegelMenu(int Rij, const QPoint& Globaal);
  bool eventFilter(QObject* o, QEvent* e) override;
  void KopieerRegel(int Rij);
  void PlakRegel(int Rij);
  void KeerOm(int Rij);
  // The checks of OK in their order; true when the dialog may close.
  bool but_okeClick();
  // Hands the edited values to the block (after the dialog closed with OK).
  void NeemOver(u_blkvar::TBlokOH* Blok) const;

  int HuidigeTab() const { return huidigeTab_; }
  // Stores the rows into the shown tab's items.
  void BewaarRijen();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void MaakPaginaAlgemeen(QWidget* Pagina);
  void MaakPaginaBezet(QWidget* Pagina);
  void LaadRijen();
  void PasModusToe(TPaggeg& Tab, bool DoorGebruiker);
  void ToonModus();
  void VulGrid();
  void ZetGeenOke();
  std::string Samenvatting(const std::string& Tekst) const;

  QPointer<u_f_blok::Tf_blok> editor_;
  int32_t blokId_ = 0;
  int huidigeTab_ = -1;
  bool laden_ = false;
  std::vector<std::string> melders_;  // the detector texts of "Bezet bij ...."
  std::vector<std::string> kaarten_;  // the block cards offered, after "Geen"
};

// Opens the dialog of a block; true when OK changed it. Registered as the
// editor's properties dialog.
bool ToonEigenschappen(u_blkvar::TBlokOH* Blok);
void RegistreerBlokDialoog();

}  // namespace u_f_blk1
