// The tidy-up of the block type x train type table.
#include <string>
#include <vector>

#include "Sein.h"
#include "ansi.h"
#include "Wissels.h"
#include "u_f_mdi.h"
#include "u_f_mdi_runwerk.h"
#include "u_lok.h"
#include "u_lok_rij.h"
#include "u_lok_stappen.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_opstel.h"
#include "u_logica.h"

namespace u_f_mdi {

// ---- Tables ---------------------------------------------------------------

void Tf_mdi::VerwijderBtttRecords(int32_t TypeId, int32_t BlokTypeId) {
  if (!u_varfil::LijstBttt) return;
  const bool opruimen = TypeId == 0 && BlokTypeId == 0;
  if (opruimen && (!u_varia::DatabaseGeldig || !u_varfil::LijstType || !u_varfil::LijstBtyp)) return;
  for (int i = u_varfil::LijstBttt->Count() - 1; i >= 0; --i) {
    u_varfil::TFileBttt* r = u_varfil::LijstBttt->Records(i);
    bool weg;
    if (opruimen)
      weg = !u_varfil::ZoekRecord(r->TypeID, u_varfil::LijstType) || !u_varfil::ZoekRecord(r->btypid, u_varfil::LijstBtyp);
    else
      weg = (TypeId != 0 && r->TypeID == TypeId) || (BlokTypeId != 0 && r->btypid == BlokTypeId);
    if (weg) u_varfil::VerwijderBttt(r);
  }
}

}  // namespace u_f_mdi
