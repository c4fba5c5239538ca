/*
 * Offers the blocks that a given block leads to as a tick list and hands the ticked ones back as
 * id text. A caller fills the list with ZetBlokken, restores earlier ticks with ZetNietNaar, runs
 * the dialog and reads GeefNietNaar after OK. The list box holds the choice itself, so filling has
 * to come before ticking.
 */
#include "u_f_acnn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ToviCheckListbox.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_actievensters.h"
#include "u_f_mdi.h"
#include "u_varrdn_blok.h"

namespace u_f_acnn {

// Walks the exits under each origin of the block. Two origins can share a target, so an id goes in
// only when it is not there yet; the block itself is left out, and a null block gives an empty
// list.
std::vector<int32_t> GeefBestemmingen(const u_varrdn::TBlok* Blok) {
  std::vector<int32_t> uit;
  if (!Blok) return uit;
  for (const auto& h : Blok->Herkomsten)
    if (h)
      for (const auto& u : h->Uitgangen)
        if (u && u->Naar && u->Naar != Blok && std::find(uit.begin(), uit.end(), u->Naar->Id) == uit.end())
          uit.push_back(u->Naar->Id);
  return uit;
}

Tf_acnn::Tf_acnn(QWidget* Owner, u_f_mdi::Tf_mdi* Mdi) : QDialog(Owner), mdi_(Mdi) {
  setObjectName("f_acnn");
  setWindowTitle(platform::NaarQString("Niet starten naar blokken"));
  setModal(true);
  auto* laag = new QVBoxLayout(this);
  chk_nietnaar = new TToviCheckListbox(this);
  lbl_nietnaar = new QLabel(platform::NaarQString("&Naar welke blokken niet automatisch starten"), this);
  lbl_nietnaar->setBuddy(chk_nietnaar);
  laag->addWidget(lbl_nietnaar);
  laag->addWidget(chk_nietnaar);
  auto* knoppen = new QHBoxLayout;
  but_oke = new QPushButton(platform::NaarQString("OK"), this);
  but_cancel = new QPushButton(platform::NaarQString("Annuleren"), this);
  knoppen->addWidget(but_oke);
  knoppen->addWidget(but_cancel);
  laag->addLayout(knoppen);
  connect(chk_nietnaar, &QListWidget::itemChanged, this, [this] { chk_nietnaarClickCheck(); });
  connect(but_oke, &QPushButton::clicked, this, [this] { but_okeClick(); });
  connect(but_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The number comes first in each pair, so the sort follows block numbers and not ids: block 12 (id
// 3) and block 7 (id 9) are listed as 7, 12. An unknown block leaves the list empty.
void Tf_acnn::ZetBlokken(int32_t BlokId) {
  std::vector<std::pair<int, int32_t>> blokken;  // number, id
  const u_varrdn::TBlok* blok = mdi_ ? mdi_->ZoekBlok(BlokId) : nullptr;
  for (int32_t id : GeefBestemmingen(blok))
    if (const u_varrdn::TBlok* b = mdi_->ZoekBlok(id)) blokken.emplace_back(b->Nummer, id);
  std::sort(blokken.begin(), blokken.end());
  std::vector<std::pair<std::string, int32_t>> items;
  for (const auto& [nr, id] : blokken) items.emplace_back(std::to_string(nr), id);
  u_actievensters::VulMetIds(chk_nietnaar, items);
}

void Tf_acnn::ZetNietNaar(const std::string& Ids) {
  u_actievensters::VinkIds(chk_nietnaar, Ids);
  chk_nietnaarClickCheck();
}

std::string Tf_acnn::GeefNietNaar() const { return u_actievensters::AangevinkteIds(chk_nietnaar); }

void Tf_acnn::chk_nietnaarClickCheck() { U_basis::ZetLabelAangevinkt(chk_nietnaar, false, lbl_nietnaar); }

void Tf_acnn::but_okeClick() {
  if (chk_nietnaar->TelAangevinkt() == chk_nietnaar->count()) {
    platform::Bericht(
        "Alle blokken zijn uitgesloten. Minimaal \xE9\xE9n blok moet niet zijn uitgesloten om naar toe te kunnen "
        "rijden.",
        platform::BerichtSoort::Fout);
    // Leaving without accept() keeps the dialog open with its ticks.
    return;
  }
  accept();
}

}  // namespace u_f_acnn
