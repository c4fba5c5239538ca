// "Toon locomotieven": hidden rows of the loco overview to show again.
#include "u_f_hide.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ansi.h"
#include "u_f_over.h"
#include "u_lok_rij.h"
#include "u_varia.h"

namespace u_f_hide {

// Over_ may be null: the check box then starts off and the list stays empty. The list and check
// box handlers are connected before the first fill, so the initial check state has to be set
// without letting its signal through.
Tf_hide::Tf_hide(QWidget* Ouder, u_f_over::Tf_over* Overzicht) : QDialog(Ouder), over_(Overzicht) {
  setObjectName(QStringLiteral("f_hide"));
  setWindowTitle(platform::NaarQString("Toon locomotieven"));
  auto* lay = new QVBoxLayout(this);
  lbl_kopje = new QLabel(platform::NaarQString("Alle verborgen locomotieven"), this);
  lay->addWidget(lbl_kopje);
  lst_hide = new QListWidget(this);
  lst_hide->setSelectionMode(QAbstractItemView::MultiSelection);
  lay->addWidget(lst_hide, 1);
  chk_kenmerkdecoder = new QCheckBox(platform::NaarQString("&Decodernummer + kenmerk"), this);
  lay->addWidget(chk_kenmerkdecoder);
  auto* knoppen = new QHBoxLayout();
  but_ok = new QPushButton(QStringLiteral("OK"), this);
  but_cancel = new QPushButton(platform::NaarQString("Annuleer"), this);
  but_help = new QPushButton(platform::NaarQString("Help"), this);
  but_all = new QPushButton(platform::NaarQString("Alles"), this);
  for (QPushButton* b : {but_ok, but_cancel, but_help, but_all}) knoppen->addWidget(b);
  lay->addLayout(knoppen);
  but_ok->setDefault(true);
  QObject::connect(but_ok, &QPushButton::clicked, this, &QDialog::accept);
  QObject::connect(but_cancel, &QPushButton::clicked, this, &QDialog::reject);
  QObject::connect(but_all, &QPushButton::clicked, this, [this] { but_allClick(); });
  QObject::connect(lst_hide, &QListWidget::itemSelectionChanged, this, [this] { lst_hideClick(); });
  QObject::connect(chk_kenmerkdecoder, &QCheckBox::toggled, this, [this](bool) { VulLijst(); });
  // What showing does: the kind of text, the list, the heading.
  chk_kenmerkdecoder->blockSignals(true);
  // With signals blocked, ticking the box does not run VulLijst through toggled, so the list is
  // filled once, by the call below.
  chk_kenmerkdecoder->setChecked(over_ && over_->Sortering == u_f_over::TSortering::Nummer);
  chk_kenmerkdecoder->blockSignals(false);
  VulLijst();
  if (u_varia::FormOverAutoHide != 0) lbl_kopje->setText(platform::NaarQString("Alleen verborgen knechten"));
}

// Rebuilds from scratch, so toggling the check box also drops the selection made so far.
void Tf_hide::VulLijst() {
  lst_hide->clear();
  if (over_) {
    const bool autoVerbergen = u_varia::FormOverAutoHide != 0;
    for (u_f_over::TRegel* r : over_->Regels()) {
      if (!r->Verborgen || !r->Lok) continue;
      // While FormOverAutoHide is on, just the locos with TractieRol 2 are offered, which the
      // heading set in the constructor tells the operator.
      if (autoVerbergen && r->Lok->TractieRol != 2) continue;
      auto* item = new QListWidgetItem(
          platform::NaarQString(chk_kenmerkdecoder->isChecked() ? r->Lok->NaamAdres : r->Lok->KorteNaam), lst_hide);
      // The item carries the bare loco pointer as a number and does not own it. GekozenLokken
      // casts it back, so the loco must still exist when the choice is read.
      item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(reinterpret_cast<quintptr>(r->Lok)));
    }
  }
  // Sets the buttons for a list that came out empty too, where no selection signal need follow.
  lst_hideClick();
}

// With three items and one selected both buttons work; with three selected All goes off; an empty
// list disables both.
void Tf_hide::lst_hideClick() {
  const int gekozen = static_cast<int>(lst_hide->selectedItems().size());
  but_ok->setEnabled(gekozen > 0);
  but_all->setEnabled(gekozen < lst_hide->count());
}

void Tf_hide::but_allClick() {
  lst_hide->selectAll();
  lst_hideClick();
}

// Walks the rows from top to bottom, so the result has list order and not the order of clicking.
std::vector<u_lok::TLokRij*> Tf_hide::GekozenLokken() const {
  std::vector<u_lok::TLokRij*> r;
  for (int i = 0; i < lst_hide->count(); ++i)
    if (QListWidgetItem* it = lst_hide->item(i); it->isSelected())
      r.push_back(reinterpret_cast<u_lok::TLokRij*>(static_cast<quintptr>(it->data(Qt::UserRole).toULongLong())));
  return r;
}

}  // namespace u_f_hide
