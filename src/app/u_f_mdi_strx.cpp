// The main menu's "Programmering SelecTrix": the Selectrix programming
// wizard on a link whose replies come at once.
#include <exception>

#include "berichten.h"
#include "u_f_mdi.h"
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

}  // namespace u_f_mdi
