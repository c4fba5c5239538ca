#include "u_varia.h"

#include "inifile.h"

namespace u_varia {

// ---- Name tables and command-station kinds ----

uint8_t IngesteldDigitaalSysteem = 0;
uint8_t DigitaalSysteem = 0;

// (end of name tables and command-station kinds)

// ---- Folders and program-wide settings ----

std::string BasisDir;
std::string DatabaseNaam;
bool DemoDatabase = false;

// (end of folders and program-wide settings)

// ---- Run-time settings ----

std::unique_ptr<platform::TIniFile> IniFile;

uint8_t VoorrangType = 1;
uint8_t ToonSec = 0;

// (end of run-time settings)

}  // namespace u_varia
