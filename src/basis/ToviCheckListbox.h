#pragma once
// The list with a tick box per item that many editing windows use: a text per
// item, the record it stands for as the item's object, and its ticked state.
#include <QListWidget>
#include <cstdint>
#include <string>

class TToviCheckListbox : public QListWidget {
  Q_OBJECT
 public:
  explicit TToviCheckListbox(QWidget* parent = nullptr);
  ~TToviCheckListbox() override;

  // Adds a tickable item (text in Windows-1252) with its object; returns its index.
  int VoegToe(const std::string& tekst, const void* object = nullptr);
  const void* GeefObject(int index) const;
  bool IsAangevinkt(int index) const;
  void ZetAangevinkt(int index, bool aan);

  void VinkAllesUit();
  // Ticks the first item whose object is object.
  void VinkObjectAan(const void* object);
  // The number of ticked items, at most 65535.
  uint16_t TelAangevinkt() const;
};

namespace ToviCheckListbox {
// Ticks the first item of Lijst whose text equals Tekst without regard to
// letter case; works on any list whose items have tick boxes.
void VinkTekstAan(QListWidget* Lijst, const std::string& Tekst);
}  // namespace ToviCheckListbox
