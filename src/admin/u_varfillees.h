#pragma once
// The display texts of the fields of the main database's tables, as the
// exports of the table windows and the where-used lists read them: per table
// code (four letters) and field key the column caption, and per record the
// value a person reads. Only reads; changes no record, list or setting.
#include <cstdint>
#include <functional>
#include <string>

#include "u_varfil.h"

namespace Wissels { class TWisselBasis; class TWissel; }

namespace u_varfillees {

// What a record carries besides itself: the steps of a fixed train route and
// the function-control entries of a locomotive (null when not given).
struct TExtra {
  const u_varfil::TDvreLijst* Stappen = nullptr;
  const u_varfil::TLokfLijst* Functies = nullptr;
};

// The field text. Record null: the caption of the key; else the value of the
// field of Record (a record of table Tabel). Code and key are matched without
// regard to letter case. A code or key without text gives "" (with a record,
// and a line in the test log). True when a reader gave the text.
bool GeefVeld(const void* Record, const std::string& Tabel, const std::string& Sleutel, std::string& Waarde,
              const TExtra& Extra = {});

// The display name of a digital component's kind code.
std::string GeefOnderdeelSoortNaam(const std::string& Soort);
// "licht" for slot "0"; else "functie " + the description of the locomotive's
// first function item of that slot; "" when there is none.
std::string GeefFunctieNaam(const u_varfil::TFileLoko& Lok, char Slot);

// What the texts read of the running program. The defaults ask the main
// window; a test puts its own in.
struct TOmgeving {
  std::function<void(const std::string&)> TestLog;
  std::function<int()> MaxLocFuncties;
  // The description and the step count of a decoder-format code.
  std::function<std::string(const std::string&)> StapOmschrijving;
  std::function<int(const std::string&)> StapAantal;
  // A switch, uncoupler or turnout by number; any layout object by number.
  std::function<Wissels::TWisselBasis*(int)> ZoekSchakelObject;
  std::function<Wissels::TWisselBasis*(int)> ZoekObject;
  // A turnout by number.
  std::function<Wissels::TWissel*(int)> ZoekWissel;
};
TOmgeving& Omgeving();
// Back to the main window's services.
void HerstelOmgeving();

// Gives the table windows' exports these texts; the steps and function
// entries of a record are read from the database.
void Registreer();

}  // namespace u_varfillees
