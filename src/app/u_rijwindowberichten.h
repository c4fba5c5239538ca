#pragma once
// Messages the main window sends a driving window when a table it chooses
// from changed: fill the cab-car choice (table STUU), respectively the
// hand-controller choice (table HAND), again.
#include "wm.h"

namespace u_rijwindowberichten {

constexpr int WM_VulStuurstanden = platform::WM_USER + 0x90;
constexpr int WM_VulHandregelaars = platform::WM_USER + 0x91;

}  // namespace u_rijwindowberichten
