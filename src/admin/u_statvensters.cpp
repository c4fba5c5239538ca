/*
 * Hands the window factory three names: two come with a lambda that creates a new child window for
 * the given main window, the third with a function that opens the export.
 */
#include "u_statvensters.h"

#include "u_f_dsta.h"
#include "u_f_mdi.h"
#include "u_f_prke.h"
#include "u_f_stat.h"
#include "u_vensterfabriek.h"

namespace u_statvensters {

void RegistreerStatistiekVensters() {
  u_vensterfabriek::RegistreerWindow(
      "stat", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_child::Tf_child* { return new u_f_stat::Tf_stat(Mdi.MdiArea, &Mdi); });
  u_vensterfabriek::RegistreerWindow(
      "dsta", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_child::Tf_child* { return new u_f_dsta::Tf_dsta(Mdi.MdiArea, &Mdi); });
  u_vensterfabriek::RegistreerOpener("prke", u_f_prke::OpenExport);
}

}  // namespace u_statvensters
