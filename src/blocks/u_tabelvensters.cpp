/*
 * Ties six short window keys to the code that builds each window, so that the window factory can
 * make a window from its key. The lambdas capture nothing: the main window comes in as an argument
 * when one runs, and supplies both the MDI area and the pointer the new window gets.
 */
#include "u_tabelvensters.h"

#include "u_f_blav.h"
#include "u_f_btyp.h"
#include "u_f_drgl.h"
#include "u_f_bttt.h"
#include "u_f_dvhe.h"
#include "u_f_volg.h"
#include "u_f_mdi.h"
#include "u_vensterfabriek.h"

namespace u_tabelvensters {

void RegistreerTabelVensters() {
  u_vensterfabriek::RegistreerTabelWindow(
      "dvhe", [](u_f_mdi::Tf_mdi& Mdi) { return new u_f_dvhe::Tf_dvhe(Mdi.MdiArea, &Mdi); });
  u_vensterfabriek::RegistreerTabelWindow(
      "btyp", [](u_f_mdi::Tf_mdi& Mdi) { return new u_f_btyp::Tf_btyp(Mdi.MdiArea, &Mdi); });
  // The priority window is registered with RegistreerWindow, the other five with
  // RegistreerTabelWindow.
  u_vensterfabriek::RegistreerWindow(
      "volg", [](u_f_mdi::Tf_mdi& Mdi) { return new u_f_volg::Tf_volg(Mdi.MdiArea, &Mdi); });
  u_vensterfabriek::RegistreerTabelWindow(
      "blav", [](u_f_mdi::Tf_mdi& Mdi) { return new u_f_blav::Tf_blav(Mdi.MdiArea, &Mdi); });
  u_vensterfabriek::RegistreerTabelWindow(
      "drgl", [](u_f_mdi::Tf_mdi& Mdi) { return new u_f_drgl::Tf_drgl(Mdi.MdiArea, &Mdi); });
  u_vensterfabriek::RegistreerTabelWindow(
      "bttt", [](u_f_mdi::Tf_mdi& Mdi) { return new u_f_bttt::Tf_bttt(Mdi.MdiArea, &Mdi); });
}

}  // namespace u_tabelvensters
