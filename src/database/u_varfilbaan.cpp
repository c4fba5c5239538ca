#include "u_varfilbaan.h"

namespace u_varfilbaan {

// ---- Tagged file access, layout and block files ----

// (end of tagged file access, layout and block files)

// ---- Run-state file ----

// (end of run-state file)

}  // namespace u_varfilbaan
