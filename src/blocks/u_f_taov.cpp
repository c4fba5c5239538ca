/*
 * Shows the external panels of the running model as a list with ticks and passes a changed tick
 * straight on to the panel. Each line carries the panel's id, which is looked up in the model
 * again at each change. Because the model may refuse a switch, the tick is afterwards set to the
 * panel's real state, with vullen_ keeping that correction from counting as a new click.
 */
#include "u_f_taov.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ToviCheckListbox.h"
#include "ansi.h"
#include "u_f_mdi.h"
#include "u_varrdn.h"
#include "u_varrdn_tableau.h"
#include "u_vensterfabriek.h"

namespace u_f_taov {

Tf_taov::Tf_taov(u_varrdn::TMdiModel* Model, QMdiArea* Area) : Tf_child(Area), model_(Model) {
  setObjectName("f_taov");
  PositieNaam = "f_taov";
  OpslaanBijAfsluiten = true;
  setWindowTitle(platform::NaarQString("Aan/uitzetten extern tableau"));
  auto* laag = new QVBoxLayout(this);
  laag->addWidget(new QLabel(platform::NaarQString("Welke externe tableaus actief?"), this));
  chk_tableaus = new TToviCheckListbox(this);
  chk_tableaus->setObjectName("chk_tableaus");
  laag->addWidget(chk_tableaus, 1);
  auto* knoppen = new QHBoxLayout;
  but_oke = new QPushButton(platform::NaarQString("&OK"), this);
  knoppen->addStretch(1);
  knoppen->addWidget(but_oke);
  laag->addLayout(knoppen);
  connect(but_oke, &QPushButton::clicked, this, [this] { close(); });
  // itemChanged also comes when the code itself adds or ticks a line; without the test on vullen_
  // filling the list would switch panels.
  connect(chk_tableaus, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!vullen_) chk_tableausClickCheck(chk_tableaus->row(item));
  });
  VulLijst();
}

// Gives nullptr when there is no model or no panel with this id; empty places in the model's list
// are skipped.
u_varrdn::TExternTableau* Tf_taov::Zoek(int32_t Id) const {
  if (!model_) return nullptr;
  for (u_varrdn::TExternTableau* t : model_->ExterneTableaus)
    if (t && t->Id == Id) return t;
  return nullptr;
}

void Tf_taov::VulLijst() {
  vullen_ = true;
  chk_tableaus->clear();
  if (model_)
    for (u_varrdn::TExternTableau* t : model_->ExterneTableaus) {
      if (!t) continue;
      const int i = chk_tableaus->VoegToe(t->Omschrijving);
      // The row cannot serve as index in ExterneTableaus, since skipped empty places shift the
      // rows.
      chk_tableaus->item(i)->setData(Qt::UserRole + 1, t->Id);
      chk_tableaus->ZetAangevinkt(i, t->Actief);
    }
  vullen_ = false;
}

// vullen_ is set before the panel is switched, so changes to the list made during that call are
// not taken for clicks either.
void Tf_taov::chk_tableausClickCheck(int Index) {
  if (Index < 0 || Index >= chk_tableaus->count()) return;
  u_varrdn::TExternTableau* t = Zoek(chk_tableaus->item(Index)->data(Qt::UserRole + 1).toInt());
  vullen_ = true;
  if (t) {
    t->Activeer(chk_tableaus->IsAangevinkt(Index));
    chk_tableaus->ZetAangevinkt(Index, t->Actief);  // a refused activation springs back
  } else {
    chk_tableaus->ZetAangevinkt(Index, false);  // the panel is gone with its model
  }
  vullen_ = false;
}

void RegistreerTableauSchakelaar() {
  u_vensterfabriek::RegistreerWindow("taov", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_child::Tf_child* {
    // The window borrows the model; it does not own it.
    return new Tf_taov(&Mdi.Model(), Mdi.MdiArea);
  });
}

}  // namespace u_f_taov
