#pragma once
// Locomotive operations that the network and display code call but that
// come with later work on the engine: the position snapshot and restore of
// the saved state, and the crash-protection line. Until then they do
// nothing and answer safely (see each).
#include <string>

namespace u_lok {

class TLokRij;
struct TFileLsav;

// Copies the position part of the run record into the LSAV record.
// For now: leaves the record as it is.
void BewaarPositie(TLokRij* Rij, TFileLsav& Record);
// Puts the position part of the LSAV record back into the run record.
// For now: leaves the run record as it is.
void HerstelPositie(TLokRij* Rij, const TFileLsav& Record);
// Restores the whole saved state of one locomotive (Record null: nothing);
// Voorrang receives its place in the raised-priority list ("%4d") or empty.
// For now: Voorrang is cleared and nothing is restored.
void HerstelAllePosities(TLokRij* Rij, const TFileLsav* Record, bool NieuweDag, std::string& Voorrang);
// Writes the run record's line of the crash-protection file.
// For now: writes nothing.
void SchrijfCrashprotectie(TLokRij* Rij);

}  // namespace u_lok
