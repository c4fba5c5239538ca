/*
 * Builds a small dialog for a page name and a default tick, which two methods switch between
 * layout pages and block pages.
 */
#include "u_f_nawy.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "ansi.h"

namespace u_f_nawy {

Tf_nawy::Tf_nawy(QWidget* Ouder) : QDialog(Ouder) {
  setObjectName("f_nawy");
  setWindowTitle(platform::NaarQString("Eigenschappen tabblad"));
  auto* f = new QFormLayout(this);
  edt_naam = new QLineEdit;
  f->addRow(platform::NaarQString("&Omschrijving pagina"), edt_naam);
  chk_default = new QCheckBox(platform::NaarQString("&Default pagina"));
  f->addRow(chk_default);
  auto* knoppen = new QHBoxLayout;
  but_oke = new QPushButton(platform::NaarQString("OK"));
  but_cancel = new QPushButton(platform::NaarQString("Annuleren"));
  but_help = new QPushButton(platform::NaarQString("Help"));
  but_oke->setDefault(true);
  knoppen->addWidget(but_oke);
  knoppen->addWidget(but_cancel);
  knoppen->addWidget(but_help);
  f->addRow(knoppen);
  QObject::connect(but_oke, &QPushButton::clicked, this, [this] { accept(); });
  QObject::connect(but_cancel, &QPushButton::clicked, this, [this] { reject(); });
  // Layout pages are the starting state; for a block page VoorBlokPagina must be called
  // afterwards.
  VoorBaanPagina();
}

// Sets everything VoorBlokPagina changes, so one dialog can switch back and forth.
void Tf_nawy::VoorBaanPagina() {
  chk_default->setVisible(true);
  chk_default->setEnabled(true);
  HelpContext = 20000;
  edt_naam->setProperty("helpcontext", 20047);
  chk_default->setProperty("helpcontext", 20048);
}

// Only hides and disables the tick box; its tick stays as it was. The fields keep the same
// offsets, 47 and 48, from the page's base help number.
void Tf_nawy::VoorBlokPagina() {
  chk_default->setVisible(false);
  chk_default->setEnabled(false);
  HelpContext = 14000;
  edt_naam->setProperty("helpcontext", 14000 + 47);
  chk_default->setProperty("helpcontext", 14000 + 48);
}

}  // namespace u_f_nawy
