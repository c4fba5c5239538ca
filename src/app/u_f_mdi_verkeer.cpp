// The main window and the station traffic windows: the CTS watch writes its
// lines into the open traffic window.
#include "u_f_ecos.h"
#include "u_f_mdi.h"

namespace u_f_mdi {

bool Tf_mdi::CentraleVensterOpen() { return !EcosWindow.isNull(); }

void Tf_mdi::CentraleVensterRegel(uint8_t Soort, const std::string& Tekst) {
  if (auto* venster = dynamic_cast<u_f_ecos::Tf_ecos*>(EcosWindow.data()))
    venster->VerwerkRegel(static_cast<ToviComm::TComLog>(Soort), Tekst);
}

}  // namespace u_f_mdi
