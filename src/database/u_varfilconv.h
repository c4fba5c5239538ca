#pragma once
// One-time conversion of a database kept in the old form, one INI file per
// table, into the main database file "zord.dba"; and of the older single
// locomotive-function file "lokf.dba" into one function file per locomotive.
#include <string>

namespace u_varfilconv {

// Converts the old table files of the open database into "zord.dba". The
// records are written into a new main file in a working folder ("conv.new"),
// which takes the place of "zord.dba" only when every table converted; only
// then are the old files moved into the next numbered folder under "old/".
// A failure shows its message and leaves the old files where they were and no
// "zord.dba", so the next loading converts again. True when "zord.dba" was made.
bool ConverteerDB();

// Converts "lokf.dba" into the files "locdb/loko<id>.dba" (section "Func").
void ConverteerFuncties();

// An old function text: of each ","-item the first two characters stay, then
// pairs of a digit and a character: "0" stays, "1".."4" become "A".."D",
// "5".."8" become "a".."d"; other pairs are dropped.
std::string HerschrijfFunctieTekst(const std::string& oud);

}  // namespace u_varfilconv
