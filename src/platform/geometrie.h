#pragma once
// Positions read from files, kept within what a widget can take: nothing
// beyond Qt's largest widget size can be shown anyway, and Qt's geometry
// sums (left + width) must stay inside int.
#include <QWidget>
#include <algorithm>
#include <cstdint>

namespace platform {

inline int BegrensPositie(int64_t Waarde) {
  return static_cast<int>(std::clamp<int64_t>(Waarde, -int64_t{QWIDGETSIZE_MAX}, int64_t{QWIDGETSIZE_MAX}));
}

}  // namespace platform
