/*
 * Edits the type, number, direction, switching time and decoder kind of an uncoupler. The
 * constructor only builds the widgets; FormShow fills them from eigenaar_ at the first show. A
 * click on one of the four samples moves the selection frame and stores the type in Ontkoppel1.
 * Nothing reaches eigenaar_ until OKBtnClick, so cancelling needs no undo.
 */
#include "u_f_ontk.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "Wissels.h"
#include "ansi.h"
#include "berichten.h"
#include "elementdialoog.h"

namespace u_f_ontk {

using elementdialoog::ZetHelp;
using Wissels::TOntkoppel;

namespace {
QString Q(const char* s) { return platform::NaarQString(s); }
}  // namespace

// A null eigenaar is accepted here, but FormShow and OKBtnClick use the pointer unchecked, so it
// must be set before the dialog is shown.
Tf_ontk::Tf_ontk(TOntkoppel* eigenaar, QWidget* parent)
    : QDialog(parent ? parent : (eigenaar ? eigenaar->window() : nullptr)), eigenaar_(eigenaar) {
  setWindowTitle(Q("Ontkoppel eigenschappen"));
  setModal(true);
  ZetHelp(this, HelpContext);
  setFixedSize(330, 230);

  GroupBox5 = new QGroupBox(Q("Type ontkoppelrails"), this);
  GroupBox5->setGeometry(8, 8, 314, 56);
  ZetHelp(GroupBox5, 22410);
  bev_selectie = new QFrame(GroupBox5);
  bev_selectie->setFrameStyle(QFrame::Box | QFrame::Raised);
  bev_selectie->hide();
  // Makes the samples "O1" to "O4" at x 24, 64, 104 and 144. The index starts at 1 to match the
  // type string.
  for (int i = 1; i <= 4; ++i) {
    auto* o = new TOntkoppel(GroupBox5);
    o->setObjectName(QString("ont_bas%1").arg(i));
    o->SetOntkoppelTypeString("O" + std::to_string(i));
    o->move(24 + (i - 1) * 40, 28);
    o->OnMouseDown = [this](Wissels::TWisselPre* s, platform::TMouseButton, platform::TShiftState, int, int) {
      ont_basMouseDown(s);
    };
    ont_bas[i] = o;
  }
  Ontkoppel1 = new TOntkoppel(this);
  // Placed outside the visible area: the dialog uses it to hold the chosen type, not to show it.
  Ontkoppel1->move(-100, -100);

  Label1 = new QLabel(Q("&Ontkopppelnummer"), this);
  Label1->setGeometry(8, 72, 140, 16);
  spn_ontknummer = new QSpinBox(this);
  spn_ontknummer->setRange(0, 9999);
  spn_ontknummer->setGeometry(8, 90, 70, 22);
  Label1->setBuddy(spn_ontknummer);
  ZetHelp(spn_ontknummer, 22415);

  rbt_rechtdoor = new QRadioButton(Q("&Rechtdoor"), this);
  rbt_rechtdoor->setGeometry(160, 72, 140, 20);
  rbt_rechtdoor->setChecked(true);
  ZetHelp(rbt_rechtdoor, 22420);
  rbt_afbuigend = new QRadioButton(Q("&Afbuigend"), this);
  rbt_afbuigend->setGeometry(160, 94, 140, 20);
  ZetHelp(rbt_afbuigend, 22425);

  Label39 = new QLabel(Q("&Bekrachtigingstijd"), this);
  Label39->setGeometry(8, 120, 140, 16);
  spn_krachttijd = new QDoubleSpinBox(this);
  // The upper limit of 5 seconds becomes 5000 ms, which fits the 16 bits used in OKBtnClick.
  spn_krachttijd->setRange(0, 5.0);
  spn_krachttijd->setSingleStep(0.05);
  spn_krachttijd->setDecimals(2);
  spn_krachttijd->setGeometry(8, 138, 70, 22);
  Label39->setBuddy(spn_krachttijd);
  ZetHelp(spn_krachttijd, 22430);
  Label2 = new QLabel(Q("sec"), this);
  Label2->setGeometry(82, 142, 30, 16);

  Label5 = new QLabel(Q("&Functiedecoder"), this);
  Label5->setGeometry(160, 120, 160, 16);
  cmb_functiedecsrt = new QComboBox(this);
  cmb_functiedecsrt->setGeometry(160, 138, 162, 22);
  Label5->setBuddy(cmb_functiedecsrt);
  ZetHelp(cmb_functiedecsrt, 22435);

  OKBtn = new QPushButton(Q("OK"), this);
  OKBtn->setGeometry(86, 196, 75, 25);
  OKBtn->setDefault(true);
  ZetHelp(OKBtn, elementdialoog::HelpOk);
  CancelBtn = new QPushButton(Q("Annuleren"), this);
  CancelBtn->setGeometry(166, 196, 75, 25);
  ZetHelp(CancelBtn, elementdialoog::HelpCancel);
  HelpBtn = new QPushButton(Q("&Help"), this);
  HelpBtn->setGeometry(246, 196, 75, 25);

  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
}

Tf_ontk::~Tf_ontk() = default;

// A dialog can get more than one show event; the flag prevents a later one from overwriting what
// the user has entered.
void Tf_ontk::showEvent(QShowEvent* e) {
  if (!getoond_) {
    getoond_ = true;
    FormShow();
  }
  QDialog::showEvent(e);
}

void Tf_ontk::FormShow() {
  // Fills both the combo box and codes_, so it must run before KiesDecoderSoort below uses them.
  elementdialoog::VulDecoderSoorten(cmb_functiedecsrt, codes_, eigenaar_);
  // Marks the sample with the owner's type. If none matches, no frame appears.
  for (int i = 1; i <= 4; ++i)
    if (ont_bas[i]->OntkoppelTypeString() == eigenaar_->OntkoppelTypeString()) {
      ont_basMouseDown(ont_bas[i]);
      break;
    }
  spn_ontknummer->setValue(eigenaar_->OntkoppelNummer);
  elementdialoog::KiesDecoderSoort(cmb_functiedecsrt, codes_, eigenaar_->FunctieDecoderSoort);
  if (eigenaar_->RechtOfAfbuigend != 0)
    rbt_afbuigend->setChecked(true);
  else
    rbt_rechtdoor->setChecked(true);
  // The owner keeps milliseconds and the field shows seconds: 250 becomes 0.25.
  spn_krachttijd->setValue(eigenaar_->GeefBekrachtigingsTijd() * 0.001);
  // Also covers a type without a sample, so that OK then writes the old type back.
  Ontkoppel1->SetOntkoppelTypeString(eigenaar_->OntkoppelTypeString());
  Ontkoppel1->ZetOntwerpModus(false);
}

void Tf_ontk::ont_basMouseDown(Wissels::TWisselPre* Sender) {
  auto* s = dynamic_cast<TOntkoppel*>(Sender);
  if (!s) return;
  bev_selectie->setParent(s->parentWidget());
  // Leaves 3 pixels at the left and top and 4 at the right and bottom: a sample at (24, 28) gets a
  // frame at (21, 25).
  bev_selectie->setGeometry(s->x() - 3, s->y() - 3, s->width() + 7, s->height() + 7);
  bev_selectie->show();
  // The frame goes behind the samples, otherwise it would cover the chosen one and catch its mouse
  // clicks.
  bev_selectie->lower();
  Ontkoppel1->Tag = s->Tag;
  Ontkoppel1->SetOntkoppelTypeString(s->OntkoppelTypeString());
}

void Tf_ontk::OKBtnClick() {
  // An empty list is let through, since the user would have nothing to select and could never
  // leave with OK.
  if (cmb_functiedecsrt->currentIndex() < 0 && cmb_functiedecsrt->count() > 0) {
    platform::Bericht("Selecteer nog een functiedecodersoort", platform::BerichtSoort::Fout, platform::mbOK);
    cmb_functiedecsrt->setFocus();
    return;
  }
  eigenaar_->SetOntkoppelNummer(static_cast<uint16_t>(spn_ontknummer->value()));
  // Page and position are passed unchanged; only the type string can differ.
  eigenaar_->WijzigPlaatsing(eigenaar_->Pagina, eigenaar_->x(), eigenaar_->y(), Ontkoppel1->OntkoppelTypeString(),
                             false, true);
  eigenaar_->ZetBekrachtigingsTijd(static_cast<uint16_t>(Wissels::Rond(spn_krachttijd->value() * 1000)));
  eigenaar_->ZetFunctieDecoderSoort(elementdialoog::GekozenCode(cmb_functiedecsrt, codes_));
  eigenaar_->RechtOfAfbuigend = rbt_rechtdoor->isChecked() ? 0 : 1;
  // Comes after all the properties have been written, so the hint is worked out from the new
  // values.
  eigenaar_->BepaalHint();
  accept();
}

}  // namespace u_f_ontk
