#pragma once
// The keys of the per-database settings file "zorv.ini" that the main window
// reads into the variables of u_varia: one table, read in its order by one
// loop (Tf_mdi::LeesInifile). The order matters where a default or a
// condition depends on a value read before ("digsys", "autoappl",
// "wisselsvrij", "snelh", "drgl").
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform { class TIniFile; }

namespace u_f_mdi {

// The width of a setting: values outside it are brought to its nearest bound.
enum class TInstSoort : uint8_t { Boolean, Byte, SignedByte, Word, Integer, Tekst };

struct TInstSleutel {
  const char* Sectie;
  const char* Sleutel;
  TInstSoort Soort;
  int Standaard;                // numbers and Booleans
  const char* StandaardTekst;   // texts
  std::variant<bool*, uint8_t*, int8_t*, uint16_t*, int*, std::string*> Variabele;
  // The default when it depends on values read before.
  int (*StandaardFn)() = nullptr;
  // Read only when this holds; otherwise the variable gets Anders, or the
  // default when Anders is not given.
  bool (*Voorwaarde)() = nullptr;
  std::optional<int> Anders = std::nullopt;
  // Turns the file value (after the width) into the variable's value.
  int (*Omzetten)(int) = nullptr;
  std::string (*OmzettenTekst)(const std::string&) = nullptr;
};

// Every key that the reading fills, in reading order.
const std::vector<TInstSleutel>& InstellingSleutels();

// Reads one key into its variable (Ini: the open settings file).
void LeesSleutel(const platform::TIniFile& Ini, const TInstSleutel& Sleutel);

// The effective default of a key (its function, else its fixed value).
int StandaardVan(const TInstSleutel& Sleutel);

}  // namespace u_f_mdi
