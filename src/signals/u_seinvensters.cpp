#include "u_seinvensters.h"

#include "u_f_mdi.h"
#include "u_f_seaa.h"
#include "u_f_sebe.h"
#include "u_f_sein.h"
#include "u_vensterfabriek.h"

namespace u_seinvensters {

void RegistreerSeinVensters() {
  u_vensterfabriek::RegistreerTabelWindow(
      "sein", [](u_f_mdi::Tf_mdi& Mdi) { return new u_f_sein::Tf_sein(Mdi.MdiArea, &Mdi); });
  u_vensterfabriek::RegistreerTabelWindow(
      "sebe", [](u_f_mdi::Tf_mdi& Mdi) { return new u_f_sebe::Tf_sebe(Mdi.MdiArea, &Mdi); });
  u_vensterfabriek::RegistreerOpener("seaa", [](u_f_mdi::Tf_mdi& Mdi) {
    u_f_seaa::Tf_seaa dialoog(&Mdi, &Mdi);
    Mdi.ToonModaal(dialoog);
  });
  // The conversion of older databases adds what later versions added to the
  // German and the Dutch system, on a dialog that is never shown.
  u_vensterfabriek::RegistreerOpener("seaa_duits", [](u_f_mdi::Tf_mdi& Mdi) {
    u_f_seaa::Tf_seaa dialoog(&Mdi, &Mdi);
    dialoog.VulDuitsStelselAan();
  });
  u_vensterfabriek::RegistreerOpener("seaa_nl", [](u_f_mdi::Tf_mdi& Mdi) {
    u_f_seaa::Tf_seaa dialoog(&Mdi, &Mdi);
    dialoog.MeldSeinstelselUitbreiding();
  });
}

}  // namespace u_seinvensters
