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
std::string BasisDirSleutel = "basisdir";

bool AutoStart = false;
bool NoScrnSave = true;
bool CreateAll = false;
bool AutoOpb = false;
bool BaanFg = true;
bool NoCommPrt = false;
bool MeldWin = false;
bool PrScale = false;
bool MarkInactief = false;
bool RecCount = false;
bool CyclusTune = false;
bool RijWinOpen = false;
bool ZetPcUit = false;
bool OpstelNegeer = false;
std::string AutoBck;
bool BckUniek = true;
bool BckStand = false;
std::string HtmlExport;
bool HtmlUniek = true;
int HtmlClear = 1;
bool StartDrgl = false;

bool NetwerkModus = false;

// (end of folders and program-wide settings)

// ---- Run-time settings ----

std::unique_ptr<platform::TIniFile> IniFile;

std::string PlaatjesDir;
uint8_t VoorrangType = 1;
uint8_t ToonSec = 0;

// (end of run-time settings)

}  // namespace u_varia
