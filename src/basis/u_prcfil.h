#pragma once
// Numbering of detectors and decoders per command-station kind, the number
// lists of the digital parts, and the lookups and list fillers over the
// database tables.
#include <cstdint>
#include <string>
#include <vector>

namespace u_prcfil {

// ---- Numbering per command-station kind ----

// (end of numbering per command-station kind)

// ---- Number lists of the digital parts ----

// (end of number lists of the digital parts)

// ---- Lookups and list fillers ----

// (end of lookups and list fillers)

}  // namespace u_prcfil
