#include "u_varia.h"

#include "inifile.h"

namespace u_varia {

// ---- Name tables and command-station kinds ----

// (end of name tables and command-station kinds)

// ---- Folders and program-wide settings ----

// (end of folders and program-wide settings)

// ---- Run-time settings ----

// (end of run-time settings)

}  // namespace u_varia
