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

const char* const KleurSleutels[AantalKleuren] = {"lv", "lb", "lg", "lgs", "lbb", "lhb", "lbf", "ls", "ba",
                                                  "sib", "hpv", "hpb", "lc", "ld", "lr", "lpv", "lpb"};

uint32_t StandaardKleur(int index) {
  // Black, red, yellow, as "lg", blue, white, as "lv", green, silver, yellow,
  // blue, yellow, fuchsia, as "lbb", aqua, as "lr", as "lg".
  static const uint32_t standaard[AantalKleuren] = {
      0x000000, 0x0000FF, 0x00FFFF, 0x00FFFF, 0xFF0000, 0xFFFFFF, 0x000000, 0x008000, 0xC0C0C0,
      0x00FFFF, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFF0000, 0xFFFF00, 0xFFFF00, 0x00FFFF};
  return index >= 0 && index < AantalKleuren ? standaard[index] : 0;
}

uint32_t Kleuren[AantalKleuren] = {0x000000, 0x0000FF, 0x00FFFF, 0x00FFFF, 0xFF0000, 0xFFFFFF,
                                   0x000000, 0x008000, 0xC0C0C0, 0x00FFFF, 0xFF0000, 0x00FFFF,
                                   0xFF00FF, 0xFF0000, 0xFFFF00, 0xFFFF00, 0x00FFFF};

const char* const TekstKleurSleutels[AantalTekstKleuren] = {"pv", "pg", "pb", "plb", "pf",
                                                            "pc", "pd", "pbb", "phb", "ps"};
std::string TekstKleuren[AantalTekstKleuren] = {"12632256,0,1,2,3", "", "65535,16711680,1,1,2"};
uint8_t KleurTl = 0;

// (end of run-time settings)

}  // namespace u_varia
