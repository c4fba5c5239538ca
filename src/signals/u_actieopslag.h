#pragma once
// Storing and deleting a record of the action and logic windows. The window
// fills the record in edit; only a record whose line reached the file keeps
// the new values. The deletion after the operator's question goes on only
// with the record asked about, looked up again by its id: the question ran
// a loop of its own in which the record may have gone.
#include <QListWidget>
#include <QVariant>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "berichten.h"
#include "u_f_childini.h"
#include "u_varfil.h"

namespace u_actieopslag {

// r holds the values filled in, Oud those it had before. A new record (the
// one Nieuw holds) joins the list and is written; when that fails it leaves
// the list again and Nieuw holds it with its old values, still in edit. A
// stored record that cannot be written gets Oud back; Behoud then takes the
// run-time values over from what the record held. True when the line is in
// the file.
template <class R, class Schrijver>
bool Bewaar(u_f_childini::Tf_childini& Venster, u_varfil::TLijst<R>& Lijst, std::unique_ptr<R>& Nieuw, R* r,
            const R& Oud, Schrijver Schrijf, const std::function<void(R& Terug, const R& Nu)>& Behoud = {}) {
  if (Nieuw && Nieuw.get() == r) {
    Lijst.Add(r->omschrijving, std::move(Nieuw));
    if (Schrijf(r)) return true;
    Nieuw = std::make_unique<R>(Oud);
    Lijst.Delete(Lijst.IndexOf(r));
    Venster.HuidigRecord = Nieuw.get();
    if (QListWidgetItem* regel = Venster.lst_records->currentItem())
      regel->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(Nieuw.get())));
    return false;
  }
  if (Schrijf(r)) return true;
  R terug = Oud;
  if (Behoud) Behoud(terug, *r);
  *r = std::move(terug);
  return false;
}

// The deletion check's answer: with a reason the refusal (Kop and the
// reason) is shown and false returned; else the id is kept in TeVerwijderen
// for after the question.
inline bool MagWeg(const std::string& Kop, const std::string& Bezwaar, int32_t Id, int32_t& TeVerwijderen) {
  TeVerwijderen = -1;
  if (!Bezwaar.empty()) {
    platform::Bericht("Verwijderen niet toegestaan. " + Kop + Bezwaar, platform::BerichtSoort::Fout);
    return false;
  }
  TeVerwijderen = Id;
  return true;
}

// After the question: the record in edit when it is still the one asked
// about (TeVerwijderen, which is used up), else nullptr.
template <class R>
R* NogTeVerwijderen(void* Huidig, int32_t& TeVerwijderen, const std::unique_ptr<u_varfil::TLijst<R>>& Lijst) {
  R* r = static_cast<R*>(Huidig);
  const int32_t id = std::exchange(TeVerwijderen, -1);
  // (r is only compared until it is found again: it may have gone.)
  return r && id >= 0 && u_varfil::ZoekRecord(id, Lijst) == r ? r : nullptr;
}

}  // namespace u_actieopslag
