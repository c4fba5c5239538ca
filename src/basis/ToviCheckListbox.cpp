/*
 * Keeps a list in which each item has a tick box and can carry a pointer to the record it stands
 * for. The pointer is held as an integer in the item's own data, so the list does not own the
 * record; ticking finds its item by index, by that pointer or by its text.
 */
#include "ToviCheckListbox.h"

#include "ansi.h"

namespace {
constexpr int kObjectRol = Qt::UserRole + 1;
}

TToviCheckListbox::TToviCheckListbox(QWidget* parent) : QListWidget(parent) {}

// The items and their tick data go before the widget does.
TToviCheckListbox::~TToviCheckListbox() { clear(); }

int TToviCheckListbox::VoegToe(const std::string& tekst, const void* object) {
  auto* item = new QListWidgetItem(platform::NaarQString(tekst), this);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  // GeefObject casts this back, so both have to use the same role and integer type.
  item->setData(kObjectRol, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
  return count() - 1;
}

const void* TToviCheckListbox::GeefObject(int index) const {
  const QListWidgetItem* it = item(index);
  // QListWidget::item gives null for an index outside the list, so such an index yields null, as
  // an item without an object does.
  return it ? reinterpret_cast<const void*>(it->data(kObjectRol).value<quintptr>()) : nullptr;
}

bool TToviCheckListbox::IsAangevinkt(int index) const {
  const QListWidgetItem* it = item(index);
  return it && it->checkState() == Qt::Checked;
}

void TToviCheckListbox::ZetAangevinkt(int index, bool aan) {
  if (QListWidgetItem* it = item(index)) it->setCheckState(aan ? Qt::Checked : Qt::Unchecked);
}

void TToviCheckListbox::VinkAllesUit() {
  for (int i = 0; i < count(); ++i) item(i)->setCheckState(Qt::Unchecked);
}

void TToviCheckListbox::VinkObjectAan(const void* object) {
  for (int i = 0; i < count(); ++i) {
    if (GeefObject(i) == object) {
      item(i)->setCheckState(Qt::Checked);
      return;
    }
  }
}

uint16_t TToviCheckListbox::TelAangevinkt() const {
  uint16_t n = 0;
  // Stops at 65535 so that the 16-bit count cannot wrap round to 0.
  for (int i = 0; i < count() && n < 65535; ++i)
    if (item(i)->checkState() == Qt::Checked) ++n;
  return n;
}

namespace ToviCheckListbox {

void VinkTekstAan(QListWidget* Lijst, const std::string& Tekst) {
  if (!Lijst) return;
  QString gezocht = platform::NaarQString(Tekst);
  for (int i = 0; i < Lijst->count(); ++i) {
    QListWidgetItem* it = Lijst->item(i);
    if (it->text().compare(gezocht, Qt::CaseInsensitive) == 0) {
      it->setCheckState(Qt::Checked);
      return;
    }
  }
}

}  // namespace ToviCheckListbox
