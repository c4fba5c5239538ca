/*
 * Edits the corner points, colours and border thickness of a platform, with each change applied to
 * eigenaar_ immediately. FormShow first takes a copy of the old values, and done() passes the
 * result to FormClose, which keeps the changes or puts that copy back. The list box is the working
 * data: each row is a text "x,y", and PasPuntenToe joins the rows into the string for the
 * platform. Klaar is false while code fills the widgets, so their change signals are not taken for
 * user input.
 */
#include "u_f_perr.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include "ChooseColor.h"
#include "Wissels.h"
#include "ansi.h"
#include "berichten.h"
#include "elementdialoog.h"

namespace u_f_perr {

using elementdialoog::ZetHelp;
using Wissels::TPerron;

namespace {
QString Q(const char* s) { return platform::NaarQString(s); }

// A list whose items can be dragged onto one another.
class PuntenLijst : public QListWidget {
 public:
  PuntenLijst(QWidget* p, Tf_perr* f) : QListWidget(p), f_(f) {
    setDragDropMode(QAbstractItemView::InternalMove);
  }

 protected:
  void dropEvent(QDropEvent* e) override {
    const int van = currentRow();
    QListWidgetItem* doel = itemAt(e->position().toPoint());
    // The base class is not called and the event is ignored, so Qt does not move the row itself;
    // lst_coorDragDrop does that and updates the platform as well.
    e->ignore();
    // A drop on the empty part of the list does nothing.
    if (!doel || van < 0) return;
    const int naar = row(doel);
    if (naar != van) f_->lst_coorDragDrop(van, naar);
  }

 private:
  Tf_perr* f_;
};

// Returns false and leaves x and y alone unless there are exactly two parts. A part that is not a
// number reads as 0.
bool LeesPunt(const QString& s, int& x, int& y) {
  const QStringList d = s.split(',');
  if (d.size() != 2) return false;
  x = d[0].toInt();
  y = d[1].toInt();
  return true;
}
}  // namespace

Tf_perr::Tf_perr(TPerron* eigenaar, QWidget* parent)
    : QDialog(parent ? parent : (eigenaar ? eigenaar->window() : nullptr)), eigenaar_(eigenaar) {
  setWindowTitle(Q("Perron eigenschappen"));
  setModal(true);
  ZetHelp(this, HelpContext);
  setFixedSize(357, 216);
  Label1 = new QLabel(Q("Hoekpunten"), this);
  Label1->setGeometry(8, 4, 100, 16);
  lst_coor = new PuntenLijst(this, this);
  lst_coor->setGeometry(8, 20, 100, 150);
  ZetHelp(lst_coor, 23010);
  Label2 = new QLabel(Q("Horizontaal"), this);
  Label2->setGeometry(116, 4, 80, 16);
  spn_valx = new QSpinBox(this);
  spn_valx->setRange(0, 9999);
  spn_valx->setSingleStep(10);
  spn_valx->setGeometry(116, 20, 70, 22);
  ZetHelp(spn_valx, 23015);
  Label3 = new QLabel(Q("Verticaal"), this);
  Label3->setGeometry(196, 4, 80, 16);
  spn_valy = new QSpinBox(this);
  spn_valy->setRange(0, 9999);
  spn_valy->setSingleStep(10);
  spn_valy->setGeometry(196, 20, 70, 22);
  ZetHelp(spn_valy, 23020);
  but_voeg = new QPushButton(Q("Voeg toe"), this);
  but_voeg->setGeometry(116, 50, 70, 25);
  ZetHelp(but_voeg, 23025);
  but_delete = new QPushButton(Q("Verwijder"), this);
  but_delete->setGeometry(196, 50, 70, 25);
  ZetHelp(but_delete, 23030);
  Label4 = new QLabel(Q("Kleur van de rand"), this);
  Label4->setGeometry(116, 80, 150, 16);
  ccl_rand = new ChooseColor::TChooseColor(this);
  ccl_rand->setGeometry(116, 96, 150, 22);
  ZetHelp(ccl_rand, 23035);
  Label5 = new QLabel(Q("Opvulkleur"), this);
  Label5->setGeometry(116, 122, 150, 16);
  ccl_opvul = new ChooseColor::TChooseColor(this);
  ccl_opvul->setGeometry(116, 138, 150, 22);
  ZetHelp(ccl_opvul, 23040);
  Label6 = new QLabel(Q("Randdikte"), this);
  Label6->setGeometry(8, 176, 60, 16);
  spn_lijndikte = new QSpinBox(this);
  spn_lijndikte->setRange(1, 9);
  // Steps of 2 from 1 give the thicknesses 1, 3, 5, 7 and 9.
  spn_lijndikte->setSingleStep(2);
  spn_lijndikte->setReadOnly(false);
  // Blocks typing in the inner edit field while the arrows keep working, so an in-between value
  // cannot be typed.
  spn_lijndikte->findChild<QLineEdit*>()->setReadOnly(true);
  spn_lijndikte->setGeometry(70, 174, 40, 22);
  ZetHelp(spn_lijndikte, 23045);
  chk_opntekenen = new QCheckBox(Q("Altijd opnieuw tekenen"), this);
  chk_opntekenen->setGeometry(116, 176, 160, 20);

  but_oke = new QPushButton(Q("OK"), this);
  but_oke->setGeometry(276, 8, 75, 25);
  but_oke->setDefault(true);
  ZetHelp(but_oke, elementdialoog::HelpOk);
  but_cancel = new QPushButton(Q("Annuleren"), this);
  but_cancel->setGeometry(276, 40, 75, 25);
  ZetHelp(but_cancel, elementdialoog::HelpCancel);
  but_help = new QPushButton(Q("&Help"), this);
  but_help->setGeometry(276, 72, 75, 25);

  connect(but_oke, &QPushButton::clicked, this, [this] { accept(); });
  connect(but_cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(lst_coor, &QListWidget::currentRowChanged, this, [this] { lst_coorClick(); });
  connect(spn_valx, &QSpinBox::valueChanged, this, [this] { spn_valueChange(); });
  connect(spn_valy, &QSpinBox::valueChanged, this, [this] { spn_valueChange(); });
  connect(spn_lijndikte, &QSpinBox::valueChanged, this, [this] { spn_lijndikteChange(); });
  ccl_rand->OnChange = [this](QObject*, platform::TColor) { ccl_randChange(); };
  // Shares the handler of the border colour, because PasKleurenToe writes both colours and the
  // thickness together.
  ccl_opvul->OnChange = [this](QObject*, platform::TColor) { ccl_randChange(); };
  connect(but_voeg, &QPushButton::clicked, this, [this] { but_voegClick(); });
  connect(but_delete, &QPushButton::clicked, this, [this] { but_deleteClick(); });
}

Tf_perr::~Tf_perr() = default;

// Filling once matters here: a second FormShow would replace the saved old values with the edited
// ones, and Cancel could no longer restore the platform.
void Tf_perr::showEvent(QShowEvent* e) {
  if (!getoond_) {
    getoond_ = true;
    FormShow();
  }
  QDialog::showEvent(e);
}

// "10,20" returns 10 and leaves "20". A malformed part also gives -1 but is still taken off, so a
// loop over the text always ends. A negative number cannot be told apart from an error.
int Tf_perr::VolgendGetal(std::string& Tekst) {
  if (Tekst.empty()) return -1;
  const size_t k = Tekst.find(',');
  const std::string stuk = Tekst.substr(0, k);
  Tekst = k == std::string::npos ? std::string() : Tekst.substr(k + 1);
  try {
    size_t pos = 0;
    const int v = std::stoi(stuk, &pos);
    return pos == stuk.size() ? v : -1;
  } catch (...) {
    return -1;
  }
}

void Tf_perr::FormShow() {
  Klaar = false;
  Punten = eigenaar_->GetPunten();
  KleurRand = eigenaar_->KleurRand;
  KleurOpvul = eigenaar_->KleurOpvul;
  LijnDikte = eigenaar_->LijnDikte;
  lst_coor->clear();
  std::string rest = Punten;
  while (!rest.empty()) {
    const int x = VolgendGetal(rest);
    // An unusable part is skipped by itself and reading goes on with the next: "10,10,x,50,20"
    // gives the points 10,10 and 50,20.
    if (x < 0) continue;
    // A last x without a y is dropped.
    if (rest.empty()) break;
    const int y = VolgendGetal(rest);
    if (y < 0) continue;
    lst_coor->addItem(QString("%1,%2").arg(x).arg(y));
  }
  ccl_rand->SetColorValue(KleurRand);
  ccl_opvul->SetColorValue(KleurOpvul);
  spn_lijndikte->setValue(LijnDikte);
  chk_opntekenen->setChecked(eigenaar_->AltijdOpnieuwTekenen);
  // At least three corners must remain, so deleting needs a fourth.
  but_delete->setEnabled(lst_coor->count() > 3);
  Klaar = true;
}

// The rows "10,10" and "60,10" become "10,10,60,10", the flat form that FormShow reads back.
void Tf_perr::PasPuntenToe() {
  std::string s;
  for (int i = 0; i < lst_coor->count(); ++i) s += (i ? "," : "") + platform::NaarAnsi(lst_coor->item(i)->text());
  eigenaar_->SetPunten(s);
  but_delete->setEnabled(lst_coor->count() > 3);
}

void Tf_perr::PasKleurenToe() {
  if (!Klaar) return;
  eigenaar_->SetKleurOpvul(ccl_opvul->ColorValue);
  eigenaar_->SetKleurRand(ccl_rand->ColorValue);
  eigenaar_->SetLijnDikte(static_cast<uint8_t>(spn_lijndikte->value()));
}

// Setting spn_valx would otherwise trigger spn_valueChange and write the new x with the old y into
// the current row. The earlier value of Klaar is restored rather than set to true, so the method
// can also run while the form is being filled.
void Tf_perr::ToonPunt(int i) {
  int x = 0, y = 0;
  if (i < 0 || !LeesPunt(lst_coor->item(i)->text(), x, y)) return;
  const bool k = Klaar;
  Klaar = false;
  spn_valx->setValue(x);
  spn_valy->setValue(y);
  Klaar = k;
}

void Tf_perr::lst_coorClick() { ToonPunt(lst_coor->currentRow()); }

void Tf_perr::spn_valueChange() {
  if (!Klaar || lst_coor->currentRow() < 0) return;
  lst_coor->currentItem()->setText(QString("%1,%2").arg(spn_valx->value()).arg(spn_valy->value()));
  PasPuntenToe();
}

void Tf_perr::ccl_randChange() { PasKleurenToe(); }
void Tf_perr::spn_lijndikteChange() { PasKleurenToe(); }

void Tf_perr::but_voegClick() {
  // The list holds 25 points at most.
  if (lst_coor->count() >= 25) {
    platform::Bericht("Maximum aantal punten bereikt!");
    return;
  }
  const int i = lst_coor->currentRow();
  if (i < 0) {
    lst_coor->addItem("20,20");
  } else {
    int x = 0, y = 0;
    LeesPunt(lst_coor->item(i)->text(), x, y);
    // The new corner goes right behind the current one, moved by 20 both ways: after "40,60" comes
    // "60,80".
    lst_coor->insertItem(i + 1, QString("%1,%2").arg(x + 20).arg(y + 20));
    lst_coor->setCurrentRow(i + 1);
    ToonPunt(i + 1);
  }
  PasPuntenToe();
}

void Tf_perr::but_deleteClick() {
  const int i = lst_coor->currentRow();
  if (i < 0 || lst_coor->count() < 4) return;
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete lst_coor->takeItem(i);
  // The next corner moves up into row i. If the last of four rows is deleted, min(3, 2) selects
  // row 2.
  const int nieuw = std::min(i, lst_coor->count() - 1);
  lst_coor->setCurrentRow(nieuw);
  // Called directly so the spin boxes are right even if setCurrentRow sends no signal.
  ToonPunt(nieuw);
  PasPuntenToe();
}

// Naar is the final row, counted after the item has been taken out: in A, B, C, D moving 0 to 2
// gives B, C, A, D, and moving 3 to 1 gives A, D, B, C.
void Tf_perr::lst_coorDragDrop(int Van, int Naar) {
  if (Van < 0 || Naar < 0 || Van == Naar || Van >= lst_coor->count() || Naar >= lst_coor->count()) return;
  QListWidgetItem* it = lst_coor->takeItem(Van);
  lst_coor->insertItem(Naar, it);
  lst_coor->setCurrentRow(Naar);
  ToonPunt(Naar);
  PasPuntenToe();
}

void Tf_perr::FormClose(int Resultaat) {
  if (Resultaat == QDialog::Accepted) {
    // This setting is the only one not applied while editing, so it is written on OK and needs no
    // restoring on Cancel.
    eigenaar_->AltijdOpnieuwTekenen = chk_opntekenen->isChecked();
  } else {
    eigenaar_->SetPunten(Punten);
    eigenaar_->SetKleurRand(KleurRand);
    eigenaar_->SetKleurOpvul(KleurOpvul);
    eigenaar_->SetLijnDikte(LijnDikte);
  }
}

// accept(), reject(), Escape and the window's close button all end up here, so the restore cannot
// be bypassed by the way of closing.
void Tf_perr::done(int r) {
  FormClose(r);
  QDialog::done(r);
}

}  // namespace u_f_perr

// Each call makes a new dialog, parented to the platform's window because no parent is passed.
QDialog* Wissels::TPerron::MaakEigenschappenDialoog() { return new u_f_perr::Tf_perr(this); }
