#include "u_varfil.h"

namespace u_varfil {

// ---- Main database file ----

// (end of main database file)

// ---- Side files ----

// (end of side files)

}  // namespace u_varfil
