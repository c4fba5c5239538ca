// The run's mode read from the "&Rijden" menu's items.
#include "u_rijmodus.h"

namespace u_rijmodus {

uint8_t TRijmodus::GeefSoortRijden() const {
  if (IsGeheelAutomatisch()) return 1;
  if (IsVolgensBestemming()) return 2;
  if (IsNaarOpstelblokken()) return 3;
  return 0;
}

QAction* TRijmodus::RijdenItem(uint8_t Soort) const {
  switch (Soort) {
    case 1: return Item(items_.Automatisch);
    case 2: return Item(items_.Bestemming);
    case 3: return Item(items_.Opstelblokken);
    default: return Item(items_.NietRijden);
  }
}

}  // namespace u_rijmodus
