#include "u_prcfil.h"

namespace u_prcfil {

// ---- Numbering per command-station kind ----

// (end of numbering per command-station kind)

// ---- Number lists of the digital parts ----

// (end of number lists of the digital parts)

// ---- Lookups and list fillers ----

// (end of lookups and list fillers)

}  // namespace u_prcfil
