#pragma once
// Program-wide variables and name tables that the units reach directly.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform { class TIniFile; }

namespace u_varia {

// ---- Name tables and command-station kinds ----

// The chosen command-station kind (position in DigitaalSystemen) and the
// effective kind that nearly every part reads.
extern uint8_t IngesteldDigitaalSysteem;
extern uint8_t DigitaalSysteem;

// (end of name tables and command-station kinds)

// ---- Folders and program-wide settings ----

// The databases folder, without a trailing '/'.
extern std::string BasisDir;
// The name of the open database, and whether it is the demo database.
extern std::string DatabaseNaam;
extern bool DemoDatabase;

// (end of folders and program-wide settings)

// ---- Run-time settings ----

// The open per-database settings file "zorv.ini" (null while none is open).
extern std::unique_ptr<platform::TIniFile> IniFile;

// Priority rule among the running trains ("Voorrang"/"type"): 0 random,
// 1 by the priority list, 2 least distance, 3 least time.
extern uint8_t VoorrangType;
// Durations under a minute as "SS sec" (1) or "0:SS min" (0) ("toonsec").
extern uint8_t ToonSec;

// (end of run-time settings)

}  // namespace u_varia
