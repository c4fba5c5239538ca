/*
 * Rebuilds the locomotive list of each totalising train type item by item against LijstLoko and
 * writes back only the records whose text changed.
 */
#include "u_varrdn_typen.h"

#include <exception>
#include <string>

#include "ansi.h"
#include "u_varfil.h"

namespace u_varrdn {

void OpschonenTreintypeLokken() {
  if (!u_varfil::LijstType) return;
  for (int i = 0; i < u_varfil::LijstType->Count(); ++i) {
    u_varfil::TFileType* type = u_varfil::LijstType->Records(i);
    if (!type || !type->totaliseren || type->lokos.empty()) continue;
    std::string over;
    for (const std::string& item : platform::Splits(type->lokos, ',')) {
      int32_t id = 0;
      try {
        id = platform::StriktGetal(item);
      } catch (const std::exception&) {
        continue;
      }
      if (u_varfil::ZoekRecord(id, u_varfil::LijstLoko)) {
        if (!over.empty()) over += ",";
        over += item;
      }
    }
    // With 4 and 7 known, "4,x,7" becomes "4,7" and is stored; an unchanged list costs no write.
    if (over == type->lokos) continue;
    type->lokos = over;
    u_varfil::SchrijfType(type);
  }
}

}  // namespace u_varrdn
