#include "U_basis.h"

namespace U_basis {

// ---- Text lists, fields, wait and formatters ----

// (end of text lists, fields, wait and formatters)

// ---- Numbering per command-station kind ----

// (end of numbering per command-station kind)

// ---- Folders, program-wide settings and versions ----

// (end of folders, program-wide settings and versions)

// ---- Database folder utilities, info texts and system queries ----

// (end of database folder utilities, info texts and system queries)

}  // namespace U_basis
