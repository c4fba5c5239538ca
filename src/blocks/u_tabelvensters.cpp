#include "u_tabelvensters.h"

#include "u_f_btyp.h"
#include "u_f_dvhe.h"
#include "u_f_mdi.h"
#include "u_vensterfabriek.h"

namespace u_tabelvensters {

void RegistreerTabelVensters() {
  u_vensterfabriek::RegistreerTabelWindow(
      "dvhe", [](u_f_mdi::Tf_mdi& Mdi) { return new u_f_dvhe::Tf_dvhe(Mdi.MdiArea, &Mdi); });
  u_vensterfabriek::RegistreerTabelWindow(
      "btyp", [](u_f_mdi::Tf_mdi& Mdi) { return new u_f_btyp::Tf_btyp(Mdi.MdiArea, &Mdi); });
}

}  // namespace u_tabelvensters
