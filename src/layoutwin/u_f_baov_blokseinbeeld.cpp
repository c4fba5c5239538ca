// The signal picture a block shows for a network signal that another PC
// reports in it (network code 80): a signal made on the diagram from a
// layout record with default values and the first signal type of the
// reported signal system; the other PC's aspect reaches it through code 82.
#include <algorithm>

#include "Sein.h"
#include "u_f_baov.h"
#include "u_varfil_overig.h"
#include "u_varfil_tabel.h"
#include "u_varfilbaan.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace u_f_baov {

namespace {

// The signal system of a signal type: its own when set, else that of its
// first aspect, the way a signal made from the type lists its systems (an
// aspect without a record counts as system 0). -1: the type has no aspect.
int BlokSeinTypeStelsel(const u_varfil::TFileSein& Type) {
  if (Type.seinstelsel != 255) return Type.seinstelsel;
  for (int32_t beeld : Type.seinbeeld) {
    if (beeld < 1) continue;
    const u_varfil::TFileSeBe* b = u_varfil::LijstSebe ? u_varfil::ZoekRecord(beeld, u_varfil::LijstSebe) : nullptr;
    return b ? b->typestelsel : 0;
  }
  return -1;
}

// The id of the first signal type of system Soort, in list order; -1 none.
int32_t BlokSeinEersteType(int Soort) {
  if (!u_varfil::LijstSein) return -1;
  for (int i = 0; i < u_varfil::LijstSein->Count(); ++i) {
    const u_varfil::TFileSein* t = u_varfil::LijstSein->Records(i);
    if (t && BlokSeinTypeStelsel(*t) == Soort) return t->id;
  }
  return -1;
}

}  // namespace

QWidget* Tf_baov::MaakBlokSeinBeeld(u_varrdn::TBlok* Blok, int Soort) {
  if (!Blok) return nullptr;
  u_varfilbaan::TFileWiss r;
  r.TypeString = "S**";
  r.SeinID = BlokSeinEersteType(Soort);
  const size_t voor = elementen_.size();
  MaakElement(r);
  if (elementen_.size() == voor) return nullptr;
  auto* sein = dynamic_cast<Wissels::TSein*>(elementen_.back());
  if (!sein) return nullptr;
  // The picture only mirrors what the other PC shows: it gets no control of
  // its own, which would set it from this PC's blocks every cycle over the
  // aspect the other PC reported.
  if (model_) {
    auto& lijst = model_->SeinBesturingen;
    for (auto it = lijst.begin(); it != lijst.end();) {
      if ((*it)->Sein == sein) {
        delete *it;
        it = lijst.erase(it);
      } else {
        ++it;
      }
    }
  }
  // The block frees its picture when another system is reported: it leaves
  // the element list then. Once drawing is off the diagram is closing down
  // and frees its elements while walking that list: the entry is only
  // blanked there.
  Wissels::TWisselPre* element = sein;
  connect(sein, &QObject::destroyed, this, [this, element] {
    auto it = std::find(elementen_.begin(), elementen_.end(), element);
    if (it == elementen_.end()) return;
    if (TekenenAan)
      elementen_.erase(it);
    else
      *it = nullptr;
  });
  return sein;
}

}  // namespace u_f_baov
