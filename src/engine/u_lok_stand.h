#pragma once
// The saved state of a run record: the LSAV line written at an orderly close
// (SchrijfStand) and the crash-protection file "locr.dba" kept during a run,
// with one line per locomotive that stands in a block, so that positions can
// be put back after a crash (HerstelCrashRegel). The position part of the
// LSAV record and its restore are in u_lok_later.h.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "u_lok_later.h"
#include "u_lok_lsav.h"

namespace u_lok {

class TLokRij;

// "j" and "true" in any letter case; everything else is false.
bool IsTrue(std::string_view Tekst);

// ---- The LSAV line ----

// The whole LSAV record of a run record: the position part (BewaarPositie)
// and the rest of its run state.
TFileLsav GeefStand(TLokRij& Lok);
// Writes the LSAV line of the run record into the open run-state file and,
// unless the database was just restored from a back-up (DatabaseHersteld),
// brings the locomotive's database record up to date in memory. Throws when
// the line cannot be written.
void SchrijfStand(TLokRij& Lok, bool DatabaseHersteld);
// The function states text: per function its letter, then 128 + its
// direction binding + 4 when wanted on.
std::string GeefFunctieStanden(const TLokRij& Lok);

// ---- Multiple traction ----
// Couples Volger behind Leider. Refused (false) for the locomotive itself,
// for a Volger that is coupled already or leads others, and for a Leider
// that is itself a trailing unit, so that a traction never runs in a circle.
bool KoppelTractie(TLokRij& Leider, TLokRij& Volger);
// Uncouples the locomotive from its multiple traction (a leader lets go of
// every coupled unit).
void OntkoppelTractie(TLokRij& Lok);

// ---- The crash-protection file ----
// The path of "locr.dba" of the open database; empty while no database is
// open (nothing is written then).
std::string GeefCrashBestand();
// Set while the main window resets every state: no line is written.
extern bool CrashPauze;
// The line of a locomotive (CR LF included): every field followed by a TAB;
// a locomotive without a block gets only its key and id.
std::string GeefCrashRegel(const TLokRij& Lok);
// Field 9 of the line: per coupled unit its id, its direction (1 forward)
// and its front mark, then the leader's own front mark; empty unless the
// locomotive leads a multiple traction.
std::string GeefCrashTractie(const TLokRij& Lok);
struct TCrashTractieItem {
  int32_t LokId = 0;
  bool Vooruit = true;
  bool Voor = false;
};
// Reads field 9 as GeefCrashTractie writes it. Items whose id is not a
// number are skipped; EigenVoor gets the final front mark.
std::vector<TCrashTractieItem> LeesCrashTractie(std::string_view Tekst, bool& EigenVoor);

// The lines of the file that count: per locomotive key the last line of at
// least 4 fields, in order of first appearance; a shorter later line (the
// locomotive left the layout) cancels it.
std::vector<std::string> KiesCrashRegels(std::string_view Inhoud);
// Applies one line. True when the locomotive was placed; false when the line
// does not apply (unknown locomotive or block, block occupied, no previous
// block field). A field that is no number leaves the line unapplied and
// puts the reason in Fout.
bool HerstelCrashRegel(const std::string& Regel, std::string* Fout = nullptr);

// ---- Reports of a restore ----
// What a restore had to skip or replace by a default, one text per item,
// collected until taken.
std::vector<std::string> NeemHerstelMeldingen();

}  // namespace u_lok
