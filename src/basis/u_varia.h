#pragma once
// Program-wide variables and name tables that the units reach directly.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform { class TIniFile; }

namespace u_varia {

// ---- Name tables and command-station kinds ----

// (end of name tables and command-station kinds)

// ---- Folders and program-wide settings ----

// (end of folders and program-wide settings)

// ---- Run-time settings ----

// (end of run-time settings)

}  // namespace u_varia
