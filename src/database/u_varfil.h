#pragma once
// The main database file "zord.dba" with one sorted list per table, and the
// side files of fixed-route steps, locomotive functions, crane macros and
// locomotive states.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace u_varfil {

// ---- Main database file ----

// (end of main database file)

// ---- Side files ----

// (end of side files)

}  // namespace u_varfil
