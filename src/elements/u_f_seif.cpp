/*
 * Edits one signal: drawing direction, number, wrongly-connected flag, energising time and decoder
 * kind. The first show event loads the signal and decides from its Aansturing which fields can be
 * used. After that, a change of decoder kind can lock or unlock the number field. OK refuses a
 * missing decoder kind or direction, and otherwise writes all fields back, the disabled ones
 * included, so a locked field must already hold the value that should be stored.
 */
#include "u_f_seif.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "Sein.h"

#include <cstring>
#include "ansi.h"
#include "berichten.h"
#include "elementdialoog.h"

namespace u_f_seif {

using elementdialoog::ZetHelp;
using Wissels::TSein;

namespace {
QString Q(const char* s) { return platform::NaarQString(s); }
// The position of each letter equals the row in cmb_richting: B is 0 for Boven, R is 1, O is 2 and
// L is 3. Both FormShow and OKBtnClick convert through this string, so it has to change together
// with the items of the combo.
const char kRichtingen[] = "BROL";
}  // namespace

Tf_seif::Tf_seif(TSein* eigenaar, QWidget* parent)
    : QDialog(parent ? parent : (eigenaar ? eigenaar->window() : nullptr)), eigenaar_(eigenaar) {
  setWindowTitle(Q("Sein eigenschappen"));
  setModal(true);
  ZetHelp(this, HelpContext);
  setFixedSize(379, 128);

  GroupBox1 = new QGroupBox(this);
  GroupBox1->setGeometry(6, 2, 280, 120);
  Label1 = new QLabel(Q("&Top van sein"), GroupBox1);
  Label1->setGeometry(8, 10, 120, 16);
  cmb_richting = new QComboBox(GroupBox1);
  for (const char* s : {"Boven", "Rechts", "Onder", "Links"}) cmb_richting->addItem(Q(s));
  cmb_richting->setGeometry(8, 26, 120, 22);
  Label1->setBuddy(cmb_richting);
  ZetHelp(cmb_richting, 22310);

  Label2 = new QLabel(Q("&Seinnummer"), GroupBox1);
  Label2->setGeometry(140, 10, 120, 16);
  spn_seinnummer = new QSpinBox(GroupBox1);
  spn_seinnummer->setRange(0, 9999);
  spn_seinnummer->setGeometry(140, 26, 70, 22);
  Label2->setBuddy(spn_seinnummer);
  ZetHelp(spn_seinnummer, 22315);

  chk_foutaangesloten = new QCheckBox(Q("F&out aangesloten"), GroupBox1);
  chk_foutaangesloten->setGeometry(140, 54, 136, 20);
  ZetHelp(chk_foutaangesloten, 22320);

  Label3 = new QLabel(Q("&Bekrachtigingstijd"), GroupBox1);
  Label3->setGeometry(8, 54, 120, 16);
  spn_krachttijd = new QDoubleSpinBox(GroupBox1);
  spn_krachttijd->setRange(0, 5.0);
  spn_krachttijd->setSingleStep(0.05);
  spn_krachttijd->setDecimals(2);
  spn_krachttijd->setGeometry(8, 70, 70, 22);
  Label3->setBuddy(spn_krachttijd);
  ZetHelp(spn_krachttijd, 22325);
  Label4 = new QLabel(Q("sec"), GroupBox1);
  Label4->setGeometry(82, 74, 30, 16);

  Label5 = new QLabel(Q("&Functiedecoder"), GroupBox1);
  Label5->setGeometry(140, 76, 130, 14);
  cmb_functiedecsrt = new QComboBox(GroupBox1);
  cmb_functiedecsrt->addItem(Q("Decoder63"));
  cmb_functiedecsrt->addItem(Q("Trix functiedecoder"));
  cmb_functiedecsrt->setGeometry(140, 92, 136, 22);
  Label5->setBuddy(cmb_functiedecsrt);
  ZetHelp(cmb_functiedecsrt, 22330);

  but_oke = new QPushButton(Q("OK"), this);
  but_oke->setGeometry(296, 8, 75, 25);
  but_oke->setDefault(true);
  ZetHelp(but_oke, elementdialoog::HelpOk);
  but_cancel = new QPushButton(Q("Annuleren"), this);
  but_cancel->setGeometry(296, 40, 75, 25);
  ZetHelp(but_cancel, elementdialoog::HelpCancel);
  but_help = new QPushButton(Q("&Help"), this);
  but_help->setGeometry(296, 72, 75, 25);

  connect(but_oke, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(but_cancel, &QPushButton::clicked, this, [this] { reject(); });
  // Filling and preselecting the combo in FormShow also emits this signal. The getoond_ test keeps
  // the handler from running until loading has finished; it then reacts to later changes.
  connect(cmb_functiedecsrt, &QComboBox::currentIndexChanged, this, [this] {
    if (getoond_) cmb_functiedecsrtChange();
  });
}

Tf_seif::~Tf_seif() = default;

void Tf_seif::showEvent(QShowEvent* e) {
  if (!getoond_) {
    FormShow();
    // Set after FormShow and not before it, because the combo handler treats this flag as the sign
    // that the fields are loaded.
    getoond_ = true;
  }
  QDialog::showEvent(e);
}

void Tf_seif::FormShow() {
  elementdialoog::VulDecoderSoorten(cmb_functiedecsrt, codes_, eigenaar_);
  elementdialoog::KiesDecoderSoort(cmb_functiedecsrt, codes_, eigenaar_->FunctieDecoderSoort);
  spn_seinnummer->setValue(eigenaar_->GeefUitgangNummer(1));
  chk_foutaangesloten->setChecked(eigenaar_->FoutAangesloten);
  // The zero test is needed because strchr also finds the terminating zero of the string, which
  // would give index 4, past the last row. An unknown letter gives a null pointer and so row -1,
  // no choice.
  const char* p = eigenaar_->Richting ? std::strchr(kRichtingen, eigenaar_->Richting) : nullptr;
  cmb_richting->setCurrentIndex(p ? static_cast<int>(p - kRichtingen) : -1);
  spn_krachttijd->setValue(eigenaar_->GeefBekrachtigingsTijd() * 0.001);
  chk_foutaangesloten->setEnabled(eigenaar_->Aansturing == 1);
  // At load time the decoder kind stored in the signal decides; after that cmb_functiedecsrtChange
  // goes by the row chosen in the combo. The two tests on code 10 have to stay in step.
  spn_seinnummer->setEnabled(eigenaar_->Aansturing < 2 || eigenaar_->FunctieDecoderSoort == 10);
  // A disabled checkbox would otherwise keep its mark, and OK would write it back to the signal.
  if (!chk_foutaangesloten->isEnabled() && chk_foutaangesloten->isChecked()) chk_foutaangesloten->setChecked(false);
}

// With Aansturing below 2 the number does not depend on the decoder kind and stays as it is.
// Otherwise only code 10 leaves the field open; another kind, or no row at all, locks it and sets
// it to 0, which OK then stores. Going back to code 10 unlocks the field but does not bring the
// old number back.
void Tf_seif::cmb_functiedecsrtChange() {
  if (eigenaar_->Aansturing < 2) return;
  const bool om32 = elementdialoog::GekozenCode(cmb_functiedecsrt, codes_) == 10 && cmb_functiedecsrt->currentIndex() >= 0;
  spn_seinnummer->setEnabled(om32);
  if (!om32) spn_seinnummer->setValue(0);
}

void Tf_seif::OKBtnClick() {
  if (cmb_functiedecsrt->currentIndex() < 0 && cmb_functiedecsrt->count() > 0) {
    platform::Bericht("Selecteer nog een functiedecodersoort", platform::BerichtSoort::Fout, platform::mbOK);
    return;
  }
  // This check also protects the lookup below, where row -1 would read before the start of
  // kRichtingen.
  if (cmb_richting->currentIndex() < 0) {
    platform::Bericht("Welke richting moet het sein op worden getekend", platform::BerichtSoort::Fout,
                      platform::mbOK);
    cmb_richting->setFocus();
    return;
  }
  eigenaar_->ZetUitgangNummer(1, static_cast<uint16_t>(spn_seinnummer->value()));
  // Page and position are passed on unchanged; only the direction is new, as a string of one
  // letter. Row 1, for instance, gives "R".
  eigenaar_->WijzigPlaatsing(eigenaar_->Pagina, eigenaar_->x(), eigenaar_->y(),
                             std::string(1, kRichtingen[cmb_richting->currentIndex()]), false, true);
  eigenaar_->FoutAangesloten = chk_foutaangesloten->isChecked();
  eigenaar_->ZetBekrachtigingsTijd(static_cast<uint16_t>(Wissels::Rond(spn_krachttijd->value() * 1000)));
  eigenaar_->ZetFunctieDecoderSoort(elementdialoog::GekozenCode(cmb_functiedecsrt, codes_));
  accept();
}

}  // namespace u_f_seif

QDialog* Wissels::TSein::MaakEigenschappenDialoog() { return new u_f_seif::Tf_seif(this); }
