// The main menu's programming wizards, shown modally: "Programmering
// SelecTrix" on a link whose replies come at once, and the Massoth and
// EDiTS-Pro wizards (the Massoth's CV read and write are the station steps',
// u_centralestappen).
#include <QDialog>
#include <exception>

#include "berichten.h"
#include "u_f_edits.h"
#include "u_f_mdi.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_pmas.h"
#include "u_f_strx.h"
#include "u_varia.h"

namespace u_f_mdi {

namespace {

// Closes the link, sets the SLX852 options and opens it again. A port that
// will not open is said; the wizard then reads nothing stable and says so.
void StrxHeropen(ToviComm::TToviCom& Com, bool Rhaus, bool RhausAuto, bool Ontvangst) {
  try {
    if (Com.IsVerbonden()) Com.SluitVerbinding();
  } catch (const std::exception&) {
    // A link that broke is closed all the same.
  }
  Com.SelRhaus = Rhaus;
  Com.SelRhausAuto = RhausAuto;
  Com.SelZetOntvangst(Ontvangst);
  try {
    Com.OpenVerbinding();
  } catch (const std::exception& e) {
    platform::Bericht("Fout bij het openen van compoort! (" + Com.Poort().Instellingen.Poort + " \"" + e.what() +
                          "\")",
                      platform::BerichtSoort::Fout);
  }
}

}  // namespace

void Tf_mdi::ma_selectrixClick() {
  const bool echt = u_varia::EchtePoort();
  ToviComm::TToviCom& com = *com_digitaal;
  const bool ontvangst = com.SelOntvangstAan;
  // Without the automatic mode every read is answered at once, and no
  // report handler takes the replies away.
  if (echt) StrxHeropen(com, false, false, false);
  {
    u_f_strx::Tf_strx venster(this, &com);
    venster.FormShow();
    ToonModaal(venster);
  }
  if (echt) StrxHeropen(com, u_varia::SelRhaus, u_varia::SelRhausAuto, ontvangst);
}

// ---- The Massoth and EDiTS-Pro wizards ----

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
  if (u_varia::CommPort != 0 && !u_varia::NoCommPrt && !com_digitaal->IsVerbonden()) CentraleHaken().InitCommPoorten(true);
  u_f_edits::Tf_edits venster(*com_digitaal, this);
  ToonModaal(venster);
}

}  // namespace u_f_mdi
