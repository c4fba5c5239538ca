// The menu command "Synchronisatie digitaal systeem": the ECoS
// synchronisation window, shown modally.
#include <QDialog>

#include "u_f_ecsy.h"
#include "u_f_mdi.h"

namespace u_f_mdi {

void Tf_mdi::ma_ecsyClick() {
  // ModaalOpen is cleared however the window ends.
  struct EcsyModaal {
    bool& vlag;
    explicit EcsyModaal(bool& v) : vlag(v) { vlag = true; }
    ~EcsyModaal() { vlag = false; }
  };
  {
    EcsyModaal modaal(ModaalOpen);
    u_f_ecsy::Tf_ecsy venster(this, this, com_digitaal.get());
    if (ModaalTonen)
      ModaalTonen(venster);
    else
      venster.exec();
  }
  // The maintenance windows of locomotives, cab cars and hand controllers
  // show what changed.
  VernieuwWindowLijsten();
}

}  // namespace u_f_mdi
