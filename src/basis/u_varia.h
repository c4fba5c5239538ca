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

// The command-station kinds in the order of their chosen-kind number, as the
// settings dialog and the new-database wizard offer them (Windows-1252).
extern const std::string DigitaalSystemen;

// Decoder kinds: element and action records store the index, windows show
// the caption, digital-part records carry the code.
struct TDecoderSoort {
  std::string Naam;
  std::string Code;
};
extern const TDecoderSoort DecoderSoorten[16];

// The train events on which locomotive functions switch, index 0 to 10.
extern const std::string TreinGebeurtenisTeksten[11];

// Settings of the open database that the numbering reads (loaded with the
// other per-database settings):
// old naming of s88-style and Massoth detectors (a sequential number).
extern bool BztNaamOld;
// Version of the Lenz interface (20 limits addresses to 0..99).
extern int LenzVersie;
// Version of the DINAMO system (30 and above: the TM-H/RM-H/PM32 generation).
extern int DinVersie;
// The database is a model-car database.
extern bool IsWdqDatabase;
// HCCM input/output and latch cards may drive turnouts.
extern bool HccmWisProt;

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

// (end of run-time settings)

}  // namespace u_varia
