#pragma once
// What the readers of the field texts share: the value being built, the
// caption tables and the display helpers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "u_varfil.h"
#include "u_varfillees.h"

namespace u_varfillees::intern {

// A reader leaves the value unset for a key it has no text for.
using TWaarde = std::optional<std::string>;
using TLezer = void (*)(const void* Record, const std::string& Sleutel, const TExtra& Extra, TWaarde& Waarde);

struct TKop {
  std::string_view Sleutel;
  std::string_view Tekst;
};
// The caption of a key from a reader's table; unset when the key is not there.
template <size_t N>
TWaarde Kop(const TKop (&Koppen)[N], const std::string& Sleutel) {
  for (const TKop& k : Koppen)
    if (k.Sleutel == Sleutel) return std::string(k.Tekst);
  return std::nullopt;
}

// The readers, one per table code.
void LeesAclo(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesActi(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesLseq(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesSebe(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesSein(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesTelf(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesBdyn(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesBlar(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesBlav(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesBttt(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesBtyp(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesBztm(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesCont(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesKpnt(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesLmet(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesOpst(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesSpkb(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesSpst(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesStrt(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesTabl(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesDrgl(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesDvhe(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesHatr(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesHand(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesLoko(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesLofu(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesStuu(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesType(const void*, const std::string&, const TExtra&, TWaarde&);
void LeesWlbk(const void*, const std::string&, const TExtra&, TWaarde&);

// ---- Display helpers ----
std::string JaNee(bool Ja);
std::string Getal(int64_t Waarde);
// A real number in the shortest form ("2.5", "10").
std::string Reeel(double Waarde);
// Fixed decimals in the C manner ("%*.*f"), whatever the program's locale.
std::string Vast(double Waarde, int Decimalen, int Breedte = 0);
// Milliseconds as seconds.
std::string Seconden(int64_t Ms);
// The number of a stored list item; a text that is no number reads 0.
int64_t NaarGetal(std::string_view Tekst);
// The items of a list; none for the empty text.
std::vector<std::string> Splits(std::string_view Tekst, char Scheiding);
// Trims spaces at both ends.
std::string Trim(std::string_view Tekst);
// Item n (from 0) of a table of texts; "-" outside it.
template <size_t N>
std::string Uit(const char* const (&Teksten)[N], int64_t n, const char* Anders = "-") {
  return n >= 0 && n < static_cast<int64_t>(N) ? std::string(Teksten[n]) : std::string(Anders);
}

// A stored block id as the block's number; "" when no block has it.
std::string BlokNr(int64_t Id);
std::string BlokNr(std::string_view Id);
// The numbers of a ","-list of block ids, joined by ", " (unknown ids give "").
std::string BlokNrs(const std::string& Lijst);
// A stored detector number as its display text.
std::string Bezet(int64_t Nummer);
// "a|b" block pair: number of a + Tussen + number of b.
std::string VanNaar(const std::string& Paar, const std::string& Tussen);
// Joined lines: every line after the first on a line of its own, empty lines
// kept (columns of one record line up line by line).
std::string Regels(const std::vector<std::string>& Lijst);
std::string Samen(const std::vector<std::string>& Lijst, const std::string& Tussen);

// Names of records. A train type reads its description, a locomotive its
// name, the other tables their first text.
inline const std::string& Naam(const u_varfil::TFileLoko& r) { return r.naam; }
inline const std::string& Naam(const u_varfil::TFileSeBe& r) { return r.oms; }
template <class R>
const std::string& Naam(const R& r) { return r.omschrijving; }

// The record's name; Anders when the id names no record.
template <class R>
std::string NaamVan(int64_t Id, const std::unique_ptr<u_varfil::TLijst<R>>& Lijst, const std::string& Anders) {
  if (Id < INT32_MIN || Id > INT32_MAX) return Anders;
  const R* r = u_varfil::ZoekRecord(static_cast<int32_t>(Id), Lijst);
  return r ? Naam(*r) : Anders;
}
// The names of the records of a ","-list of ids, one a line; an id without
// record gives Anders, or is left out when Anders is not given.
template <class R>
std::string Namen(const std::string& Ids, const std::unique_ptr<u_varfil::TLijst<R>>& Lijst,
                  const std::optional<std::string>& Anders = std::nullopt, char Scheiding = ',') {
  std::vector<std::string> namen;
  for (const std::string& id : Splits(Ids, Scheiding)) {
    if (id.empty()) continue;
    const R* r = u_varfil::ZoekRecord(static_cast<int32_t>(NaarGetal(id)), Lijst);
    if (r)
      namen.push_back(Naam(*r));
    else if (Anders)
      namen.push_back(*Anders);
  }
  return Regels(namen);
}

}  // namespace u_varfillees::intern
