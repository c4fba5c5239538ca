/*
 * Splits a deadlock text into two lists of tickable block numbers and builds the text again from
 * the ticks. The constructor fills lijst_ and then both lists in the same order, so a row in
 * either list is also an index in lijst_, and GeefTekst depends on that. Stored ticks are set
 * before itemChanged is connected, after which both click checks run once by hand. Samenvatting
 * uses the same parser without a dialog and turns ids into numbers for display.
 */
#include "u_f_blk2.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "ToviCheckListbox.h"
#include "U_basis.h"
#include "ansi.h"

namespace u_f_blk2 {

namespace {

using platform::NaarQString;

// Keeps only pieces that are a whole integer after trimming: "12, x,7b,9" gives 12 and 9. For "7b"
// stoi stops at position 1 of 2, so the size test drops it; empty, non-numeric and overflowing
// pieces throw and are skipped. Duplicates stay.
std::vector<int32_t> DeadlockIds(const std::string& Lijst) {
  std::vector<int32_t> uit;
  for (const std::string& s : platform::Splits(Lijst, ','))
    try {
      size_t pos = 0;
      const std::string t = platform::Trim(s);
      const int v = std::stoi(t, &pos);
      if (pos == t.size()) uit.push_back(v);
    } catch (...) {
    }
  return uit;
}

// Numbers run down a column and then on to the next; the minimum width of 368 holds six columns of
// 60 plus 8.
void ZetDeadlockKolommen(QListWidget* l) {
  l->setFlow(QListView::TopToBottom);
  l->setWrapping(true);
  l->setResizeMode(QListView::Adjust);
  l->setGridSize(QSize(60, 18));
  l->setMinimumSize(6 * 60 + 8, 120);
}

}  // namespace

Tf_blk2::Tf_blk2(const std::vector<TBlokNr>& Blokken, TBlokNr B, TBlokNr C, const std::string& Tekst, QWidget* Ouder)
    : QDialog(Ouder) {
  setObjectName("f_blk2");
  setWindowTitle(NaarQString("Voorkom deadlock van blok " + std::to_string(B.Nummer) + " naar blok " +
                             std::to_string(C.Nummer)));
  auto* laag = new QVBoxLayout(this);
  lbl_allevrij = new QLabel(NaarQString("&Blokken: alle geselecteerde blokken moeten vrij zijn"), this);
  chk_allevrij = new TToviCheckListbox(this);
  chk_allevrij->setObjectName("chk_allevrij");
  lbl_allevrij->setBuddy(chk_allevrij);
  auto* rij = new QHBoxLayout;
  lbl_1vrij = new QLabel(NaarQString("Blo&kken: waarvan minimaal"), this);
  spn_aantvrij = new QSpinBox(this);
  spn_aantvrij->setObjectName("spn_aantvrij");
  spn_aantvrij->setRange(1, 1);
  lbl_1vrij2 = new QLabel(NaarQString("&sporen vrij moeten zijn"), this);
  chk_1vrij = new TToviCheckListbox(this);
  chk_1vrij->setObjectName("chk_1vrij");
  lbl_1vrij->setBuddy(chk_1vrij);
  lbl_1vrij2->setBuddy(spn_aantvrij);
  rij->addWidget(lbl_1vrij);
  rij->addWidget(spn_aantvrij);
  rij->addWidget(lbl_1vrij2);
  rij->addStretch(1);
  ZetDeadlockKolommen(chk_allevrij);
  ZetDeadlockKolommen(chk_1vrij);
  auto* knoppen = new QDialogButtonBox(this);
  but_oke = knoppen->addButton(NaarQString("&OK"), QDialogButtonBox::AcceptRole);
  but_cancel = knoppen->addButton(NaarQString("&Annuleren"), QDialogButtonBox::RejectRole);
  but_help = knoppen->addButton(NaarQString("&Help"), QDialogButtonBox::HelpRole);
  connect(knoppen, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(knoppen, &QDialogButtonBox::rejected, this, &QDialog::reject);
  laag->addWidget(lbl_allevrij);
  laag->addWidget(chk_allevrij);
  laag->addLayout(rij);
  laag->addWidget(chk_1vrij);
  laag->addWidget(knoppen);

  // B and C get no row, so a stored id of either finds nothing to tick and is gone from the text
  // GeefTekst returns.
  for (const TBlokNr& b : Blokken)
    if (b.Id != B.Id && b.Id != C.Id) lijst_.push_back(b);
  std::stable_sort(lijst_.begin(), lijst_.end(), [](const TBlokNr& a, const TBlokNr& b) { return a.Nummer < b.Nummer; });
  for (const TBlokNr& b : lijst_) {
    chk_allevrij->VoegToe(std::to_string(b.Nummer));
    chk_1vrij->VoegToe(std::to_string(b.Nummer));
  }
  // Ids without a row are passed over, and a repeated id just ticks the same row again.
  auto vink = [this](TToviCheckListbox* l, const std::vector<int32_t>& ids) {
    for (int32_t id : ids)
      for (size_t i = 0; i < lijst_.size(); ++i)
        if (lijst_[i].Id == id) l->ZetAangevinkt(static_cast<int>(i), true);
  };
  // Without a bar, find gives npos and substr takes the whole text as the first list.
  const size_t streep = Tekst.find('|');
  vink(chk_allevrij, DeadlockIds(Tekst.substr(0, streep)));
  if (streep != std::string::npos) {
    const std::string na = Tekst.substr(streep + 1);
    const size_t tilde = na.find('~');
    if (tilde != std::string::npos) {
      const std::vector<int32_t> ids = DeadlockIds(na.substr(tilde + 1));
      int n = 1;
      try {
        n = std::stoi(na.substr(0, tilde));
      } catch (...) {
      }
      // The range must grow before setValue, which clamps: for "3~5,6,7" it becomes 1 to 3 and 3
      // fits, while the starting range of 1 to 1 would turn it into 1. An unreadable count stays
      // 1.
      spn_aantvrij->setRange(1, std::max<int>(1, static_cast<int>(ids.size())));
      spn_aantvrij->setValue(n);
      vink(chk_1vrij, ids);
    }
  }
  // No signal is connected yet, so these calls set the first state. The second also lowers the
  // maximum to the rows really ticked: "3~5,6,7" with 7 unknown ends at 2.
  chk_allevrijClickCheck();
  chk_1vrijClickCheck();
  connect(chk_allevrij, &QListWidget::itemChanged, this, [this] { chk_allevrijClickCheck(); });
  connect(chk_1vrij, &QListWidget::itemChanged, this, [this] { chk_1vrijClickCheck(); });
}

void Tf_blk2::chk_allevrijClickCheck() { U_basis::ZetLabelAangevinkt(chk_allevrij, false, lbl_allevrij); }

void Tf_blk2::chk_1vrijClickCheck() {
  int aantal = 0;
  // Counting stops at nine, so the spin box never asks for more than nine free blocks.
  for (int i = 0; i < chk_1vrij->count() && aantal < 9; ++i)
    if (chk_1vrij->IsAangevinkt(i)) ++aantal;
  spn_aantvrij->setEnabled(aantal > 1);
  // Lowering the maximum also pulls down a value above it, so the count never exceeds the ticks.
  spn_aantvrij->setMaximum(std::max(1, aantal));
  U_basis::ZetLabelAangevinkt(chk_1vrij, false, lbl_1vrij);
  lbl_1vrij2->setPalette(lbl_1vrij->palette());
}

// Ids come out in order of block number, not in the order they were read. Ids 11 and 12 in the
// first list and 5 and 6 in the second with count 2 give "11,12|2~5,6". The bar is written even
// when nothing is ticked; the count and tilde only when the second list has a tick.
std::string Tf_blk2::GeefTekst() const {
  std::string voor, na;
  for (size_t i = 0; i < lijst_.size(); ++i) {
    if (chk_allevrij->IsAangevinkt(static_cast<int>(i))) voor += (voor.empty() ? "" : ",") + std::to_string(lijst_[i].Id);
    if (chk_1vrij->IsAangevinkt(static_cast<int>(i))) na += (na.empty() ? "" : ",") + std::to_string(lijst_[i].Id);
  }
  if (!na.empty()) na = std::to_string(spn_aantvrij->value()) + "~" + na;
  return voor + "|" + na;
}

// A negative result from Nummer leaves that id out, and a group with no numbers left is dropped
// with its heading. The count is copied as text, not parsed.
std::string Samenvatting(const std::string& Tekst, const std::function<int32_t(int32_t)>& Nummer) {
  auto nummers = [&](const std::string& Lijst) {
    std::string uit;
    for (int32_t id : DeadlockIds(Lijst))
      if (const int32_t n = Nummer(id); n >= 0) uit += (uit.empty() ? "" : ", ") + std::to_string(n);
    return uit;
  };
  if (Tekst.empty()) return {};
  const size_t streep = Tekst.find('|');
  std::string uit;
  const std::string voor = nummers(Tekst.substr(0, streep));
  if (!voor.empty()) uit = "alles vrij: " + voor;
  if (streep != std::string::npos) {
    const std::string na = Tekst.substr(streep + 1);
    const size_t tilde = na.find('~');
    if (tilde != std::string::npos) {
      const std::string ids = nummers(na.substr(tilde + 1));
      if (!ids.empty())
        uit += (uit.empty() ? "" : ", ") + std::string("minimaal ") + na.substr(0, tilde) + " vrij: " + ids;
    }
  }
  return uit;
}

}  // namespace u_f_blk2
