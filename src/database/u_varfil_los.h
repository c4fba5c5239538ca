#pragma once
// Reading a line into a record that stays outside the table's list, for the
// tables whose parse operation also hands out such records for other texts
// than the default-record line (DVHE, BTTT). It walks the table's own field
// description, exactly as the table's reader does.
#include <memory>
#include <string_view>
#include <vector>

#include "u_varfil_tabel.h"

namespace u_varfil {

// The tables of each file of u_varfil_overig.h, gathered by OverigeTabellen.
std::vector<TTabelBasis*> TabellenSein();
std::vector<TTabelBasis*> TabellenLogica();
std::vector<TTabelBasis*> TabellenHand();
std::vector<TTabelBasis*> TabellenOpstel();

// Null when the line is unreadable. An absent key gives a new identifier (or,
// for a text-keyed table, sleutelStandaard; empty fails). negatief: a negative
// identifier is accepted.
template <class R>
std::unique_ptr<R> LeesLos(TTabel<R>& tabel, std::string_view regel, const R* sjabloon, bool negatief,
                           std::string_view sleutelStandaard = {}) {
  const auto& b = tabel.Beschrijving();
  auto r = std::make_unique<R>();
  TVeldLezer lezer(regel);
  bool ok = true;
  auto sleutel = lezer.Volgend(ok);
  if (!ok) return nullptr;
  if constexpr (TTabel<R>::kTekstSleutel) {
    std::string_view k = sleutel ? (sleutel->size() > 4 ? sleutel->substr(4, 999) : std::string_view())
                                 : sleutelStandaard;
    if (k.empty()) return nullptr;
    r->sleutel = std::string(k);
  } else if (sleutel) {
    std::string_view k = sleutel->size() > 4 ? sleutel->substr(4, 999) : std::string_view();
    int32_t id = -1;
    if (!TekstNaarGeheel(k, id) || (id < 0 && !negatief)) return nullptr;
    r->id = id;
  } else {
    r->id = tabel.NieuwId();
  }
  for (const auto& v : b.velden)
    if (!lezer.Lees(v, *r)) return nullptr;
  if (b.naLaatsteVeld && !b.naLaatsteVeld(*r)) return nullptr;
  if (sjabloon) {
    R eigen = *r;
    *r = *sjabloon;
    if constexpr (TTabel<R>::kTekstSleutel)
      r->sleutel = eigen.sleutel;
    else
      r->id = eigen.id;
    if (b.naSjabloon && !b.naSjabloon(*r)) return nullptr;
  }
  return r;
}

}  // namespace u_varfil
