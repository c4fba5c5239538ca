/*
 * Edits the four settings of one arrow: its direction in degrees, its size and two on/off options.
 * The constructor only builds the widgets; the first show event copies the arrow's values into
 * them, and OK copies them back before closing. Cancel just rejects, so the arrow keeps its old
 * values. The dialog holds a bare pointer to the arrow, which has to stay alive while the dialog
 * is in use.
 */
#include "u_f_pijl.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "Wissels.h"
#include "ansi.h"
#include "elementdialoog.h"

namespace u_f_pijl {

using elementdialoog::ZetHelp;
using Wissels::TPijl;

namespace {
QString Q(const char* s) { return platform::NaarQString(s); }
}  // namespace

Tf_pijl::Tf_pijl(TPijl* eigenaar, QWidget* parent)
    : QDialog(parent ? parent : (eigenaar ? eigenaar->window() : nullptr)), eigenaar_(eigenaar) {
  setWindowTitle(Q("Pijl eigenschappen"));
  setModal(true);
  ZetHelp(this, HelpContext);
  setFixedSize(295, 109);
  GroupBox1 = new QGroupBox(this);
  GroupBox1->setGeometry(6, 2, 200, 102);
  Label1 = new QLabel(Q("&Richting van de pijl"), GroupBox1);
  Label1->setGeometry(8, 10, 120, 16);
  spn_pijlgraden = new QSpinBox(GroupBox1);
  spn_pijlgraden->setRange(0, 359);
  // The step buttons move by 45, but any whole degree from 0 to 359 can be typed, such as 30.
  spn_pijlgraden->setSingleStep(45);
  spn_pijlgraden->setGeometry(132, 8, 60, 20);
  Label1->setBuddy(spn_pijlgraden);
  ZetHelp(spn_pijlgraden, 23110);
  Label2 = new QLabel(Q("&Hoe groot pijl tekenen"), GroupBox1);
  Label2->setGeometry(8, 34, 120, 16);
  spn_pijlgrootte = new QSpinBox(GroupBox1);
  spn_pijlgrootte->setRange(1, 3);
  spn_pijlgrootte->setGeometry(132, 32, 60, 20);
  Label2->setBuddy(spn_pijlgrootte);
  ZetHelp(spn_pijlgrootte, 23115);
  chk_pijltoonalleenbezet = new QCheckBox(Q("&Alleen zichtbaar als geselecteerd"), GroupBox1);
  chk_pijltoonalleenbezet->setGeometry(8, 56, 190, 20);
  ZetHelp(chk_pijltoonalleenbezet, 23120);
  chk_pijlvrijmetblok = new QCheckBox(Q("&Vrijgave gelijk met gekoppeld blok"), GroupBox1);
  chk_pijlvrijmetblok->setGeometry(8, 78, 190, 20);
  ZetHelp(chk_pijlvrijmetblok, 23125);

  but_oke = new QPushButton(Q("OK"), this);
  but_oke->setGeometry(212, 8, 75, 25);
  but_oke->setDefault(true);
  ZetHelp(but_oke, elementdialoog::HelpOk);
  but_cancel = new QPushButton(Q("Annuleren"), this);
  but_cancel->setGeometry(212, 40, 75, 25);
  ZetHelp(but_cancel, elementdialoog::HelpCancel);
  but_help = new QPushButton(Q("&Help"), this);
  but_help->setGeometry(212, 72, 75, 25);
  connect(but_oke, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(but_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

Tf_pijl::~Tf_pijl() = default;

void Tf_pijl::showEvent(QShowEvent* e) {
  // Loading happens once, so edits survive when the dialog is hidden and shown again.
  if (!getoond_) {
    getoond_ = true;
    FormShow();
  }
  QDialog::showEvent(e);
}

void Tf_pijl::FormShow() {
  spn_pijlgraden->setValue(eigenaar_->Graden);
  // QSpinBox clamps to its range, so a size of 5 would be shown as 3.
  spn_pijlgrootte->setValue(eigenaar_->GetGrootte());
  chk_pijltoonalleenbezet->setChecked(eigenaar_->ToonAlleenBezet);
  chk_pijlvrijmetblok->setChecked(eigenaar_->VrijMetBlok);
}

// accept() comes last, so the arrow is already up to date when the caller sees the result.
void Tf_pijl::OKBtnClick() {
  eigenaar_->SetGraden(spn_pijlgraden->value());
  eigenaar_->SetGrootte(spn_pijlgrootte->value());
  eigenaar_->SetToonAlleenBezet(chk_pijltoonalleenbezet->isChecked());
  eigenaar_->VrijMetBlok = chk_pijlvrijmetblok->isChecked();
  accept();
}

}  // namespace u_f_pijl

// The new dialog gets the arrow's window as its Qt parent, which deletes it along with itself if
// nobody did so earlier.
QDialog* Wissels::TPijl::MaakEigenschappenDialoog() { return new u_f_pijl::Tf_pijl(this); }
