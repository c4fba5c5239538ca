// The menu commands that open the programming wizards modally (the Massoth's
// CV read and write are the station steps', u_centralestappen).
#include <QDialog>

#include "u_f_edits.h"
#include "u_f_mdi.h"
#include "u_f_mdi_hulp.h"
#include "u_f_pmas.h"
#include "systeembronnen.h"
#include "u_systemen.h"
#include "u_varia.h"

namespace u_f_mdi {

using namespace hulp;

namespace {
bool CVEchtePoort() { return u_varia::CommPort != 0 && !u_varia::NoCommPrt; }
}  // namespace

// ---- The programming wizards ----

int Tf_mdi::ToonModaalVenster(QWidget& Venster) {
  auto* dialoog = qobject_cast<QDialog*>(&Venster);
  return dialoog ? dialoog->exec() : QDialog::Rejected;
}


void Tf_mdi::ma_massothClick() {
  u_f_pmas::Tf_pmas venster(this, this);
  ToonModaal(venster);
}

void Tf_mdi::ma_editsClick() {
  // The wizard speaks to the central unit directly: a link that is set but
  // closed is opened first.
  if (CVEchtePoort() && !com_digitaal->IsVerbonden()) InitCommPoorten(true);
  u_f_edits::Tf_edits venster(*com_digitaal, this);
  ToonModaal(venster);
}

}  // namespace u_f_mdi
