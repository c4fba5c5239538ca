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
}

}  // namespace u_seinvensters
