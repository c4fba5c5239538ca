/*
 * Leaves both run record and save record untouched; the full restore only empties Voorrang.
 */
#include "u_lok_later.h"

namespace u_lok {

void BewaarPositie(TLokRij*, TFileLsav&) {}

void HerstelPositie(TLokRij*, const TFileLsav&) {}

void HerstelAllePosities(TLokRij*, const TFileLsav*, bool, std::string& Voorrang) { Voorrang.clear(); }

void SchrijfCrashprotectie(TLokRij*) {}

}  // namespace u_lok
