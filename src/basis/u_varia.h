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

// Layout colour tables of the colour profile (section "Kleuren" of the
// per-database settings). The main window's colour-profile reader fills them;
// until then they hold the defaults. Placed here for the track elements; they
// belong with the main window's settings.
constexpr int AantalKleuren = 17;
extern const char* const KleurSleutels[AantalKleuren];   // "lv", "lb", ... "lpb"
extern uint32_t Kleuren[AantalKleuren];                   // colours, red in the low byte
uint32_t StandaardKleur(int index);
constexpr int AantalTekstKleuren = 10;
extern const char* const TekstKleurSleutels[AantalTekstKleuren];   // "pv" ... "ps"
// Block-panel styles: colour, font colour, bevel width, inner and outer bevel code.
extern std::string TekstKleuren[AantalTekstKleuren];
extern uint8_t KleurTl;   // key "i-tl"

// (end of run-time settings)

}  // namespace u_varia
