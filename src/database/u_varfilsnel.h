#pragma once
// The braking-data file "Snel.dba": one "snel" line per combination of
// locomotive, train type, block, way out and speed step, with the values the
// running engine has learned.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "u_varfilbaan.h"

namespace u_varfilsnel {

struct TFileSnel {
  // "~"-separated: locomotive id, train type id or 0, block id, way out
  // (block id or "bz" first@last detector), speed step 1..128, a text of the
  // running engine, "v" or "a".
  std::string Sleutel;
  int32_t Waarde = 0;          // learned value; older files held it in thousands
  uint8_t Leer1 = 0;           // its presence marks the current format
  uint8_t Leer2 = 100;
  bool Geleerd = false;
  uint8_t Leer3 = 0;           // 0 to 3
  // Kept in memory only, not in the file; a reader sets them to 0.
  uint8_t Vrij1 = 0;
  uint8_t Vrij2 = 0;

  // ---- Learned braking: the names the running engine uses for the fields
  // above, and the step at which the braking point was passed (memory only).
  uint8_t Stap = 0;
  int32_t& DoorrijTijd() { return Waarde; }      // ms of drive-on after the braking point
  uint8_t& TeHardTeller() { return Leer1; }      // arrivals too fast counted (up to 250)
  uint8_t& Percentage() { return Leer2; }        // scale of the braking step interval
  uint8_t& GoedTeller() { return Leer3; }        // good stops in a row (0..3)
  uint8_t& LaatStap() { return Vrij1; }          // scratch of the detector progress
  uint8_t& Nieuw() { return Vrij2; }             // 1: just made, first values not set
  // ---- end learned braking
};

// The buffer record while the file is open.
extern std::unique_ptr<TFileSnel> RecSnel;

// As u_varfilbaan::VolgendVeld.
void VolgendVeld(std::string& Regel, u_varfilbaan::TVeld& Veld);

// Open and close as the tagged files (empty Naam "Snel.dba", empty Map the
// database folder). Writing goes into "snel.new" and SluitSnelNieuw(True)
// puts it in place; SluitSnel on a file open for writing drops it.
void OpenSnel(uint8_t Modus, const std::string& Naam = {}, const std::string& Map = {});
void SluitSnel();
void SchrijfSnel(const TFileSnel& Record);
bool LeesSnel();

// A "snel" line whose fields do not convert: its line number in the file,
// its text and the reason.
struct TSnelFout {
  int Regel = 0;
  std::string Tekst;
  std::string Reden;
};
// As LeesSnel, but a line whose fields do not convert does not end the
// reading: it comes back in Fout (RecSnel then holds a cleared record) and
// the file stays open for the next line. Fout is empty for a good line. An
// error of the file itself closes it and passes on.
bool LeesSnelOfFout(std::optional<TSnelFout>& Fout);

// True: opens the file of folder Map for writing (into "snel.new"). False:
// opens it for reading (Map empty: the database folder); a missing file is
// created empty unless a left-over "snel.new" can take its place.
void OpenSnelNieuw(bool Nieuw, const std::string& Map);
// True: puts the written file in place of "Snel.dba" with one rename and
// closes; the old file stays when that fails (platform::EInOutError).
// False: closes.
void SluitSnelNieuw(bool Nieuw, const std::string& Map);

}  // namespace u_varfilsnel
