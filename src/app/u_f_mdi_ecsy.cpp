// The menu command "Synchronisatie digitaal systeem": the ECoS
// synchronisation window, shown modally.
#include "u_f_ecsy.h"
#include "u_f_mdi.h"
#include "u_f_mdi_opbouw.h"

namespace u_f_mdi {

void Tf_mdi::ma_ecsyClick() {
  {
    u_f_ecsy::Tf_ecsy venster(this, this, com_digitaal.get());
    ToonModaal(venster);
  }
  // The maintenance windows of locomotives, cab cars and hand controllers
  // show what changed.
  OpbouwVenster().VernieuwWindowLijsten();
}

}  // namespace u_f_mdi
