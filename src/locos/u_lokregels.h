#pragma once
// What the editors of the locomotive tables that take records from the other
// PCs share: refreshing the record list without touching the record being
// edited, and the info text received for the record shown.
#include <QListWidget>
#include <QVariant>
#include <cstdint>
#include <string>

#include "u_f_childini.h"
#include "u_netrec.h"

namespace u_lokregels {

// Refills the record list and selects the record shown again. While a record
// is edited the list is only marked stale (Verouderd); the editor refreshes
// it when the edit ends.
template <class R>
void VernieuwRecordLijst(u_f_childini::Tf_childini& Venster, const R* Getoond, bool& Verouderd) {
  if (Venster.Status != u_f_childini::kStatusBladeren) {
    Verouderd = true;
    return;
  }
  Verouderd = false;
  const int32_t id = Getoond ? Getoond->id : 0;
  Venster.VulLijst();
  for (int i = 0; id && i < Venster.lst_records->count(); ++i) {
    auto* r = reinterpret_cast<const R*>(Venster.lst_records->item(i)->data(Qt::UserRole).value<quintptr>());
    if (r && r->id == id) {
      Venster.lst_records->setCurrentRow(i);
      break;
    }
  }
}

// The id of the record a received info text belongs to, when that record is
// the one shown and nothing is edited; 0 otherwise.
template <class R>
int32_t InfoVoorGetoond(const u_f_childini::Tf_childini& Venster, const std::string& Data, R* (*Zoek)(int),
                        const R* Getoond) {
  char soort = 0;
  int nummer = 0;
  std::string tekst;
  if (Venster.Status != u_f_childini::kStatusBladeren || !u_netrec::LeesInfo(Data, soort, nummer, tekst)) return 0;
  const R* r = Zoek(nummer);
  return r && r == Getoond ? r->id : 0;
}

}  // namespace u_lokregels
