#pragma once
// Numbering of detectors and decoders per command-station kind, the number
// lists of the digital parts, and the lookups and list fillers over the
// database tables.
#include <cstdint>
#include <string>
#include <vector>

namespace u_prcfil {

// ---- Numbering per command-station kind ----

// A detector number has three forms: the display text that windows show, the
// stored number that records hold and the module number (U_basis::GetBezetNr).
// HSI-88 contacts are stored negative and shown as "H<module>.<contact>".

// Display text to stored number for command-station kind `digsys`. A text that
// is not empty, not "H" with a number and not a number once its dots are
// removed raises std::invalid_argument.
int BezetNaarNummerDigsys(const std::string& tekst, uint8_t digsys);
// The same for the effective kind.
int BezetNaarNummer(const std::string& tekst);

// Stored number to display text for command-station kind `digsys`.
std::string BezetNaarStringDigsys(int nummer, uint8_t digsys);
// The same for the effective kind.
std::string BezetNaarString(int nummer);

// (end of numbering per command-station kind)

// ---- Number lists of the digital parts ----

// (end of number lists of the digital parts)

// ---- Lookups and list fillers ----

// (end of lookups and list fillers)

}  // namespace u_prcfil
