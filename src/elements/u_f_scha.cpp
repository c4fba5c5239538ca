/*
 * Edits one switch: its number, the wrongly-connected flag, the energising time, the decoder kind
 * and the hint text. Widgets are built empty in the constructor and filled from the switch at the
 * first show event. OK first checks the decoder choice, then writes every field back and accepts.
 * The decoder combo works together with codes_: the combo shows the kinds, and the code that
 * belongs to the chosen row is looked up through that list.
 */
#include "u_f_scha.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "Wissels.h"
#include "ansi.h"
#include "berichten.h"
#include "elementdialoog.h"

namespace u_f_scha {

using elementdialoog::ZetHelp;
using Wissels::TSchakelaar;

namespace {
QString Q(const char* s) { return platform::NaarQString(s); }
}  // namespace

// eigenaar has to be non-null by the time the dialog is shown, because FormShow reads through it.
// The null test here only concerns the choice of a parent.
Tf_scha::Tf_scha(TSchakelaar* eigenaar, QWidget* parent)
    : QDialog(parent ? parent : (eigenaar ? eigenaar->window() : nullptr)), eigenaar_(eigenaar) {
  setWindowTitle(Q("Schakelaar eigenschappen"));
  setModal(true);
  ZetHelp(this, HelpContext);
  setFixedSize(394, 124);

  GroupBox1 = new QGroupBox(this);
  GroupBox1->setGeometry(6, 2, 296, 116);
  Label1 = new QLabel(Q("&Schakelaarnummer"), GroupBox1);
  Label1->setGeometry(8, 10, 130, 16);
  spn_schakelnr = new QSpinBox(GroupBox1);
  spn_schakelnr->setRange(0, 9999);
  spn_schakelnr->setGeometry(8, 26, 70, 22);
  Label1->setBuddy(spn_schakelnr);
  ZetHelp(spn_schakelnr, 22610);
  chk_foutaangesloten = new QCheckBox(Q("F&out aangesloten"), GroupBox1);
  chk_foutaangesloten->setGeometry(150, 28, 140, 20);
  ZetHelp(chk_foutaangesloten, 22615);
  Label3 = new QLabel(Q("&Bekrachtigingstijd"), GroupBox1);
  Label3->setGeometry(8, 52, 130, 16);
  spn_krachttijd = new QDoubleSpinBox(GroupBox1);
  // The upper limit of 5 seconds becomes 5000 when saved, which fits the uint16_t that OKBtnClick
  // casts to.
  spn_krachttijd->setRange(0, 5.0);
  spn_krachttijd->setSingleStep(0.05);
  spn_krachttijd->setDecimals(2);
  spn_krachttijd->setGeometry(8, 68, 70, 22);
  Label3->setBuddy(spn_krachttijd);
  ZetHelp(spn_krachttijd, 22620);
  Label4 = new QLabel(Q("sec"), GroupBox1);
  Label4->setGeometry(82, 72, 30, 16);
  Label5 = new QLabel(Q("&Functiedecoder"), GroupBox1);
  Label5->setGeometry(150, 52, 140, 16);
  cmb_functiedecsrt = new QComboBox(GroupBox1);
  cmb_functiedecsrt->addItem(Q("Decoder63"));
  cmb_functiedecsrt->addItem(Q("Trix functiedecoder"));
  cmb_functiedecsrt->setGeometry(150, 68, 140, 22);
  Label5->setBuddy(cmb_functiedecsrt);
  ZetHelp(cmb_functiedecsrt, 22625);
  Label6 = new QLabel(Q("&Hinttekst"), GroupBox1);
  Label6->setGeometry(8, 94, 60, 16);
  edt_hint = new QLineEdit(GroupBox1);
  edt_hint->setGeometry(70, 92, 220, 20);
  Label6->setBuddy(edt_hint);
  ZetHelp(edt_hint, 22630);

  but_oke = new QPushButton(Q("OK"), this);
  but_oke->setGeometry(310, 8, 75, 25);
  but_oke->setDefault(true);
  ZetHelp(but_oke, elementdialoog::HelpOk);
  but_cancel = new QPushButton(Q("Annuleren"), this);
  but_cancel->setGeometry(310, 40, 75, 25);
  ZetHelp(but_cancel, elementdialoog::HelpCancel);
  but_help = new QPushButton(Q("&Help"), this);
  but_help->setGeometry(310, 72, 75, 25);

  connect(but_oke, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(but_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

Tf_scha::~Tf_scha() = default;

void Tf_scha::showEvent(QShowEvent* e) {
  if (!getoond_) {
    getoond_ = true;
    FormShow();
  }
  QDialog::showEvent(e);
}

void Tf_scha::FormShow() {
  // The list has to be filled before a row is chosen, since KiesDecoderSoort works on the combo
  // and codes_ that this call is given.
  elementdialoog::VulDecoderSoorten(cmb_functiedecsrt, codes_, eigenaar_);
  elementdialoog::KiesDecoderSoort(cmb_functiedecsrt, codes_, eigenaar_->FunctieDecoderSoort);
  spn_schakelnr->setValue(eigenaar_->SchakelNr);
  chk_foutaangesloten->setChecked(eigenaar_->FoutAangesloten);
  edt_hint->setText(platform::NaarQString(eigenaar_->HintTekst));
  // The switch keeps the time in thousandths of a second and the field shows seconds: 250 becomes
  // 0.25. With two decimals the field holds steps of 10 thousandths.
  spn_krachttijd->setValue(eigenaar_->GeefBekrachtigingsTijd() * 0.001);
}

void Tf_scha::OKBtnClick() {
  // A filled list without a chosen row is refused and the dialog stays open with nothing written
  // yet. An empty list does not block OK, as there would be nothing to choose.
  if (cmb_functiedecsrt->currentIndex() < 0 && cmb_functiedecsrt->count() > 0) {
    platform::Bericht("Selecteer nog een functiedecodersoort", platform::BerichtSoort::Fout, platform::mbOK);
    return;
  }
  eigenaar_->SchakelNr = static_cast<uint16_t>(spn_schakelnr->value());
  eigenaar_->FoutAangesloten = chk_foutaangesloten->isChecked();
  eigenaar_->SetHintTekst(platform::NaarAnsi(edt_hint->text()));
  // Back from seconds to thousandths, so 0.25 gives 250. The product is a double that may lie just
  // beside the whole number, hence Rond before the cast, which by itself would cut off the
  // fraction.
  eigenaar_->ZetBekrachtigingsTijd(static_cast<uint16_t>(Wissels::Rond(spn_krachttijd->value() * 1000)));
  eigenaar_->ZetFunctieDecoderSoort(elementdialoog::GekozenCode(cmb_functiedecsrt, codes_));
  accept();
}

}  // namespace u_f_scha

QDialog* Wissels::TSchakelaar::MaakEigenschappenDialoog() { return new u_f_scha::Tf_scha(this); }
