#pragma once
// Moving locomotives between databases: the export file (LOKO, TYPE and
// LINF lines in the main database file's format) and the import of chosen
// locos from such a file or from another database's "zord.dba".
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "u_varfil.h"

namespace u_f_inex {

struct TExport {
  std::vector<int32_t> Lokos;  // ids of the open database, in list order
  bool MetTypes = false;       // "Inclusief treintype(s)"
  bool MetInfo = false;        // "Inclusief locomotief 'info'"
  std::string Bestand;
};

// Writes the export file; empty when done, else the message (the file is
// then left as it was). An existing file of a database folder is refused.
std::string Exporteer(const TExport& Export);

// What an import file holds, read without touching the open database.
struct TImportBestand {
  std::vector<std::unique_ptr<u_varfil::TFileLoko>> Lokos;  // under their old ids
  std::vector<std::string> LokoRegels;                      // the lines, parallel
  std::vector<std::unique_ptr<u_varfil::TFileType>> Types;
  std::vector<std::string> TypeRegels;
  std::vector<std::string> Linf;  // "LINF" + old loco id + ESC + text
};
bool LeesImportBestand(const std::string& Pad, TImportBestand& Uit);

struct TImportKeuze {
  std::set<int32_t> Gekozen;     // old loco ids
  int32_t DefaultType = 0;       // 0: none
  bool AltijdToekennen = false;  // every loco gets the default type
  bool Activeren = true;
  // Brings the run-time loco list in line with a saved record.
  std::function<void(u_varfil::TFileLoko*)> BijwerkenLokRij;
};

// Adds the chosen locos (and the train types they use) to the open database
// under new ids; the number of locos added. Lines of locos and types that are
// not imported are not read into the database at all.
int Importeer(const std::string& Pad, const TImportBestand& Bestand, const TImportKeuze& Keuze);

}  // namespace u_f_inex
