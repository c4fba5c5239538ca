#include "u_lokvensters.h"

#include "u_f_hand.h"
#include "u_f_lofu.h"
#include "u_f_loko.h"
#include "u_f_mdi.h"
#include "u_f_stuu.h"
#include "u_f_type.h"
#include "u_vensterfabriek.h"

namespace u_lokvensters {

void RegistreerLokVensters() {
  u_vensterfabriek::RegistreerTabelWindow("hand", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    return new u_f_hand::Tf_hand(Mdi.MdiArea);
  });
  u_vensterfabriek::RegistreerTabelWindow("stuu", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    auto* venster = new u_f_stuu::Tf_stuu(Mdi.MdiArea);
    Mdi.f_stuu = venster;
    return venster;
  });
  u_vensterfabriek::RegistreerTabelWindow("lofu", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    return new u_f_lofu::Tf_lofu(Mdi.MdiArea);
  });
  u_vensterfabriek::RegistreerTabelWindow("loko", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    auto* venster = new u_f_loko::Tf_loko(Mdi.MdiArea);
    Mdi.f_loko = venster;
    return venster;
  });
  u_vensterfabriek::RegistreerTabelWindow("type", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    auto* venster = new u_f_type::Tf_type(Mdi.MdiArea);
    Mdi.f_type = venster;
    return venster;
  });
}

}  // namespace u_lokvensters
