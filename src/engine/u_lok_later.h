#pragma once
// The position part of a run record's saved state (the LSAV record of
// "save.txt") and its restore, and the crash-protection line. The rest of the
// saved state is in u_lok_stand.h.
#include <string>

namespace u_lok {

class TLokRij;
struct TFileLsav;

// Copies the position part of the run record into the LSAV record: its four
// blocks, the reserved blocks, its state byte, occupancy points, automatic
// mode with the reversal it waits for, the wait still to run and its fixed
// route.
void BewaarPositie(TLokRij* Rij, TFileLsav& Record);
// Puts the position part of the LSAV record back into the run record. A
// value out of range is reported (NeemHerstelMeldingen) and its default used.
void HerstelPositie(TLokRij* Rij, const TFileLsav& Record);
// Restores the whole saved state of one locomotive (Record null: nothing);
// Voorrang receives its place in the raised-priority list ("%4d") or empty.
// Never throws for a bad value: it is reported and its default used.
void HerstelAllePosities(TLokRij* Rij, const TFileLsav* Record, bool NieuweDag, std::string& Voorrang);
// Writes the run record's line of the crash-protection file "locr.dba"
// (nothing while crash protection is off, the file is paused or no database
// is open). Errors go to the communication log; the run goes on.
void SchrijfCrashprotectie(TLokRij* Rij);

}  // namespace u_lok
