// The ECoS side of the turnout check at the start of a run: which accessory
// addresses the station itself knows, and forgetting the ones the layout
// does not use.
#include "u_f_mdi_centralestappen.h"

#include "ToviComm.h"

namespace u_f_mdi {

bool Tf_mdi::TCentraleHaken::EcosMarkeerWissel(uint16_t Adres, uint8_t Kant) {
  return mdi_.com_digitaal && mdi_.com_digitaal->EcosMarkeerWissel(Adres, Kant);
}

void Tf_mdi::TCentraleHaken::EcosOpruimenWissels() {
  if (mdi_.com_digitaal) mdi_.com_digitaal->EcosOpruimenWissels();
}

}  // namespace u_f_mdi
