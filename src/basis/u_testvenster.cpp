/*
 * Returns the tracked window's service interface by cross-cast, or null without a match.
 */
#include "u_testvenster.h"

namespace u_varia {
QPointer<QObject> TestVenster;
}

namespace u_testvenster {

TTestVensterDiensten* Open() {
  QObject* venster = u_varia::TestVenster.data();
  return venster ? dynamic_cast<TTestVensterDiensten*>(venster) : nullptr;
}

}  // namespace u_testvenster
