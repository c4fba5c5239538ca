#include "u_lokvensters.h"

#include "u_f_extr.h"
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
  // The main window hands the train-type routes to an open train-type window.
  u_vensterfabriek::RegistreerOpener("vul_type_treinroutes", [](u_f_mdi::Tf_mdi& Mdi) {
    auto* venster = dynamic_cast<u_f_type::Tf_type*>(Mdi.f_type.data());
    if (!venster || venster->WordtVernietigd()) return;
    std::vector<std::string> teksten;
    std::vector<int32_t> ids;
    for (const auto& keuze : Mdi.TreintypeTreinroutes) {
      teksten.push_back(keuze.Tekst);
      ids.push_back(keuze.Id);
    }
    venster->ZetTreinroutes(teksten, ids);
  });
  // The crane window; communication start and the emergency stop put its
  // cranes in their start state, "kkma" edits the macro named in it.
  u_vensterfabriek::RegistreerWindow("extr", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_child::Tf_child* {
    return new u_f_extr::Tf_extr(Mdi.MdiArea);
  });
  u_vensterfabriek::RegistreerOpener("extr_beginstand", [](u_f_mdi::Tf_mdi& Mdi) {
    for (auto* kind : Mdi.findChildren<u_f_child::Tf_child*>())
      if (auto* venster = dynamic_cast<u_f_extr::Tf_extr*>(kind); venster && !venster->WordtVernietigd())
        venster->ZetBeginStand();
  });
  u_vensterfabriek::RegistreerOpener("kkma", [](u_f_mdi::Tf_mdi& Mdi) {
    if (auto* venster = dynamic_cast<u_f_extr::Tf_extr*>(Mdi.ZoekKindWindow("f_extr"))) venster->but_wijzigClick();
  });
}

}  // namespace u_lokvensters
