#pragma once
// Colour schemes of the layout display: the message that hands new colours
// to the layout view. The schemes themselves are u_kleurenschema's.
#include <cstdint>
#include <string>

#include "u_varia.h"
#include "wm.h"

namespace platform { class TIniFile; }

namespace u_f_mdi {

class Tf_mdi;

// Sent to the layout view after the colour tables changed: its elements
// take the new colours (and the energize settings) and it repaints.
constexpr int WM_KleurenOvernemen = platform::WM_USER + 0x71;

}  // namespace u_f_mdi
