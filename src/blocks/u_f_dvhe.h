#pragma once
// The fixed train routes: the table window "Onderhouden vaste treinroute"
// (route heads of table DVHE, block rows of "dvre.dba"), its row dialog and
// the moment dialog of a switching action.
#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "u_dvhregels.h"
#include "u_dvhschakel.h"
#include "u_f_dvh1.h"
#include "u_f_childini.h"
#include "u_f_mdi.h"
#include "u_varfil.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace u_f_dvhe {

// "Wanneer actie uitvoeren": the moment and kind of a switching action.
class Tf_dvh3 : public QDialog {
 public:
  explicit Tf_dvh3(QWidget* Ouder);
  QRadioButton* rbt_moment[6] {};
  QRadioButton* rbt_zetten = nullptr;   // "Zetten/schakelen"
  QRadioButton* rbt_claimen = nullptr;  // "Claimen "
  QSpinBox* spn_seconden = nullptr;     // "Stoptijd minder dan" .. "sec"
  QCheckBox* chk_altijd = nullptr;      // "Claim altijd uitvoeren"
  QCheckBox* chk_maakplaats = nullptr;  // "Maak plaats bij claim"
  u_dvhschakel::TMomentKeuze Keuze;
  // The controls from Keuze and back, applying the dialog's rules.
  void Toon();
  void Lees();
};

// The row dialog lives in its own unit.
using u_f_dvh1::Tf_dvh1;

class Tf_dvhe : public u_f_childini::Tf_childini, public u_f_mdi::Tf_mdi::TNetwerkRouteLijsten {
 public:
  Tf_dvhe(QMdiArea* Area, u_f_mdi::Tf_mdi* Mdi);
  ~Tf_dvhe() override;

  // ---- Controls ----
  QLineEdit* edi_omschrijving = nullptr;
  QComboBox* cmb_blokidstart = nullptr;
  QRadioButton* rbt_automatisch = nullptr;
  QRadioButton* rbt_wachtinblok = nullptr;
  QRadioButton* rbt_herhaal = nullptr;
  QRadioButton* rbt_stopautom = nullptr;
  QCheckBox* chk_keernastop = nullptr;
  QCheckBox* chk_ophefclaim = nullptr;
  QCheckBox* chk_eenmalig = nullptr;
  QComboBox* cmb_aclo = nullptr;
  QComboBox* cmb_tractie = nullptr;
  QSpinBox* spn_blokaanvrij = nullptr;
  QCheckBox* chk_blokclaim = nullptr;
  QCheckBox* chk_inclwissels = nullptr;
  QCheckBox* chk_alternatief = nullptr;
  QCheckBox* chk_actief = nullptr;
  QCheckBox* chk_zwaailicht = nullptr;
  QListWidget* lst_blokken = nullptr;
  QPushButton* but_nieuw = nullptr;
  QPushButton* but_wijzig = nullptr;
  QPushButton* but_verwijder = nullptr;
  QPushButton* but_kopieer = nullptr;
  QPushButton* but_plak = nullptr;
  QRadioButton* rbt_blok = nullptr;    // "bij geselecteerd blok"
  QRadioButton* rbt_start = nullptr;   // "Bij start treinroute"
  QListWidget* lst_schakel = nullptr;
  QWidget* tab_locs = nullptr;         // "Voor locomotief"
  QRadioButton* rbt_allelocs = nullptr;
  QRadioButton* rbt_gekozenlocs = nullptr;
  QListWidget* chk_locs = nullptr;
  QWidget* tab_netwerk = nullptr;      // "Netwerk"
  QSpinBox* spn_netwerkid = nullptr;
  QSpinBox* spn_netwerkvervolg = nullptr;
  QListWidget* lst_netwerkid = nullptr;
  QListWidget* lst_netwerkvervolg = nullptr;

  // ---- State ----
  std::vector<u_varfil::TFileDvre> Rijen;  // the rows shown, a copy of the file's
  std::vector<int32_t> BlokIds;            // parallel to cmb_blokidstart
  std::vector<int32_t> LokIds;             // parallel to chk_locs
  std::string StartSchakel;                // the actions at the route start
  std::vector<int> KopieBuffer;            // row indices copied
  bool MeerdereKiezen = false;             // multi-select of the rows
  std::string VolgordeBijWijzigen;         // the block sequence when editing began
  std::string AlternatievenTekst;
  bool RijIsNieuw = false;

  // Seams of the modal dialogs (tests fill the dialog and answer).
  std::function<bool(Tf_dvh1&)> ToonRijDialoog;
  std::function<bool(Tf_dvh3&)> ToonMomentDialoog;

  u_varfil::TFileDvhe* Route() const { return static_cast<u_varfil::TFileDvhe*>(HuidigRecord); }
  // The rows and direction block as the rules read them.
  u_dvhregels::TRoute RouteVoorRegels() const;
  const u_dvhregels::TBlokGraaf& Graaf() const { return *graaf_; }
  int BlokNummer(int32_t Id) const;
  int32_t BlokIdVanNummer(int Nummer) const;
  // The block sequence: direction block id and row block ids joined by ",".
  std::string Volgorde() const;

  // ---- Rows ----
  void but_nieuwClick();
  void but_wijzigClick();
  void but_verwijderClick();
  void SelecteerClick();
  void KopieerClick();
  void PlakClick();
  void lst_blokkenClick();
  // A block of the live diagram dropped on the rows or the direction block.
  void BlokOpRijen(int32_t BlokId);
  void BlokOpRichting(int32_t BlokId);
  // Moves row Van to the place of row Naar, with its actions and stop
  // settings; only while the record is edited.
  void VerplaatsRij(int Van, int Naar);
  // What the drag of row Rij carries: the route being edited, the row and
  // its block, so that a drop finds out whether the row is still there.
  std::unique_ptr<QMimeData> RijMime(int Rij) const;
  // The row a drag carries when it may move now; -1 otherwise.
  int GesleepteRij(const QMimeData* Data) const;
  // A row dragged over (or dropped on, Neerzetten) the place Plek of the
  // rows' viewport: true when it may go to the row there.
  bool RijSleep(const QMimeData* Data, const QPoint& Plek, bool Neerzetten);
  // Runs the drag of row Rij (the default a QDrag; a test takes its data).
  virtual void StartRijSleep(int Rij);
  void VulRijenLijst();
  void BerekenAlternatieven();

  // ---- Switching actions ----
  // The list lst_schakel shows: the selected row's or the route start's.
  std::string& SchakelTekst();
  void ToonSchakel();
  // A turnout, switch or uncoupler (by number) or a block (by id) dropped.
  void ObjectOpSchakel(bool IsBlok, int32_t Nummer);
  void lst_schakelDblClick();
  void VerwijderSchakelRegel();
  void ZetSchakelMoment(char Moment);

  // ---- Hooks ----
  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  void VerwijderRecord() override;
  bool MagVerwijderen() override;
  void InitGegevens() override;
  void* GeefVolgendExportRecord() override;
  bool IsRecordJuist(int Index) override;
  void ActieToonWindow() override;
  void ActieVerbergWindow() override;
  void ZetFocus() override;
  void ZetInvoerVelden() override;
  void NaZetLijst() override;
  // The rows of the record last given by GeefVolgendExportRecord.
  const u_varfil::TDvreLijst& ExportRijen() const { return exportRijen_; }

  // ---- Network lists ----
  void LeegNetwerkLijst(uint8_t Lijst) override;
  void VoegNetwerkRegelToe(uint8_t Lijst, const std::string& Regel) override;
  void LeesNetwerkIdsOpnieuw() override;
  int OpgeslagenNetwerkId() const override;
  int GevraagdNetwerkId() const override;

  // A drag over or a drop on the rows (lst_blokken's viewport), the
  // direction block or the switching actions; false for other targets.
  bool SleepOp(QObject* Doel, QEvent* e);

  // Refreshes the row dialog's choices after the train types changed.
  void VernieuwKeuzes();

 protected:
  bool event(QEvent* e) override;
  // Blocks dragged from the live diagram onto the rows, the direction block
  // or the switching actions.
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  // Shows the record again once a rebuild of the model is done.
  void WachtOpModel();
  void ZetRegels();
  void MaakMenus();
  void ZetKnoppen();
  void VulBlokken();
  void VulLokken();
  bool Bewerken() const;
  bool Fout(const std::string& Melding, QWidget* Control, int Pagina = 0);
  std::string schakelRef(const std::string& Referentie, u_dvhschakel::TObject& Object) const;

  u_f_mdi::Tf_mdi* mdi_;
  std::unique_ptr<u_dvhregels::TBlokGraaf> graaf_;
  u_dvhregels::TAlternatievenCache altCache_;
  std::unique_ptr<Tf_dvh1> dvh1_;
  std::unique_ptr<Tf_dvh3> dvh3_;
  u_varfil::TDvreLijst exportRijen_;
  bool vullen_ = false;
  bool modelStaat_ = true;
  int sleepRij_ = -1;  // the row under the mouse when the left button went down
  QPoint sleepStart_;
  std::string oudeLokken_;
};

}  // namespace u_f_dvhe
