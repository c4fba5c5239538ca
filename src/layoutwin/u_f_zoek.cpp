/*
 * Asks for a decoder address and, if wanted, a kind of function decoder. The constructor fills the
 * list and Codes in step, so a row in the list is also the index of its code. OK closes the dialog
 * only with an address above 0.
 */
#include "u_f_zoek.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <cstdlib>

#include "ansi.h"
#include "berichten.h"
#include "u_prcfil.h"

namespace u_f_zoek {

Tf_zoek::Tf_zoek(QWidget* Ouder) : QDialog(Ouder) {
  setObjectName("f_zoek");
  setWindowTitle(platform::NaarQString("Opzoeken"));
  auto* f = new QFormLayout(this);
  TvSpin1 = new QSpinBox;
  TvSpin1->setRange(0, 99999);
  f->addRow(platform::NaarQString("&Zoek naar adres"), TvSpin1);
  cmb_functiedec = new QComboBox;
  f->addRow(platform::NaarQString("&Functiedecoder"), cmb_functiedec);
  std::vector<std::string> namen, codes;
  u_prcfil::BepaalFunctieDecTypes(&namen, &codes);
  cmb_functiedec->addItem(platform::NaarQString("N.v.t."));
  // Row 0 pairs with "N.v.t."; add to the list and to Codes together, or the rows shift.
  Codes.push_back(-1);
  // Stops at the shorter of the two lists. A code that is not a number becomes 0 through atoi.
  for (size_t i = 0; i < namen.size() && i < codes.size(); ++i) {
    cmb_functiedec->addItem(platform::NaarQString(namen[i]));
    Codes.push_back(std::atoi(codes[i].c_str()));
  }
  cmb_functiedec->setCurrentIndex(0);
  auto* knoppen = new QHBoxLayout;
  but_oke = new QPushButton(platform::NaarQString("OK"));
  but_cancel = new QPushButton(platform::NaarQString("Annuleren"));
  but_oke->setDefault(true);
  knoppen->addWidget(but_oke);
  knoppen->addWidget(but_cancel);
  f->addRow(knoppen);
  QObject::connect(but_oke, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  QObject::connect(but_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

int Tf_zoek::GeefAdres() const { return TvSpin1->value(); }

int Tf_zoek::GeefFunctieSoort() const {
  const int i = cmb_functiedec->currentIndex();
  if (i < 0 || i >= static_cast<int>(Codes.size())) return -1;
  return Codes[i];
}

void Tf_zoek::OKBtnClick() {
  // The spin box starts at 0, which therefore means that no address was entered.
  if (GeefAdres() <= 0) {
    platform::Bericht("Er is nog geen adres opgegeven!", platform::BerichtSoort::Fout, platform::mbOK);
    return;
  }
  accept();
}

}  // namespace u_f_zoek
