#pragma once
// The run's mode as the "&Rijden" menu shows it: communication on, the stop
// and waiting times ignored, and the driving mode (one of four radio items).
// The model host asks these for every loco in every cycle: each answer reads
// one menu item, with no virtual call on the way.
#include <QAction>
#include <cstdint>

namespace u_rijmodus {

// The window's fields that hold the menu items; each is read at every
// question, so an item made or replaced later is seen (nil: answers false).
struct TRijmodusItems {
  QAction* const* Centrale = nullptr;        // "&Centrale eenheid"
  QAction* const* NegeerStop = nullptr;      // "Negeer &stop- en wachttijden"
  QAction* const* NietRijden = nullptr;      // the four driving modes
  QAction* const* Automatisch = nullptr;
  QAction* const* Bestemming = nullptr;
  QAction* const* Opstelblokken = nullptr;
};

class TRijmodus {
 public:
  explicit TRijmodus(const TRijmodusItems& Items) : items_(Items) {}

  bool IsCommunicatieAan() const { return Aan(items_.Centrale); }
  bool IsNegeerStopTijden() const { return Aan(items_.NegeerStop); }
  bool IsNietRijden() const { return Aan(items_.NietRijden); }
  bool IsGeheelAutomatisch() const { return Aan(items_.Automatisch); }
  bool IsVolgensBestemming() const { return Aan(items_.Bestemming); }
  bool IsNaarOpstelblokken() const { return Aan(items_.Opstelblokken); }

  // The driving mode as a number: 0 not driving, 1 automatic, 2 by
  // destination, 3 to the sidings.
  uint8_t GeefSoortRijden() const;
  // The item of a driving mode numbered so; any other number gives "Niet rijden".
  QAction* RijdenItem(uint8_t Soort) const;

 private:
  static bool Aan(QAction* const* Item) { return Item && *Item && (*Item)->isChecked(); }
  static QAction* Item(QAction* const* Veld) { return Veld ? *Veld : nullptr; }

  TRijmodusItems items_;
};

}  // namespace u_rijmodus
