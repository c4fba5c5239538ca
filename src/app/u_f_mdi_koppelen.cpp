// Wiring the model after a load: what the tables hand to each other once the
// run-time model exists.
#include "u_f_mdi.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"

namespace u_f_mdi {

void Tf_mdi::BijwerkenTreintypeLijsten() {
  // The start value of a logical action: 0 none, 1 the stored value,
  // 2/4 true/false at loading (only before the first start of communication),
  // 3/5 true/false at every load.
  if (u_varfil::LijstAclo)
    for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i) {
      u_varfil::TFileAclo* actie = u_varfil::LijstAclo->Records(i);
      switch (actie->startwaarde) {
        case 2: if (VoorEersteStart) actie->waarde = true; break;
        case 4: if (VoorEersteStart) actie->waarde = false; break;
        case 3: actie->waarde = true; break;
        case 5: actie->waarde = false; break;
        default: break;
      }
    }
  // The run lists of the actions, the switches of the layout overview and
  // the road-crossing controls come with their own run-time objects.
  Aanvullen("BijwerkenTreintypeLijsten");
}

}  // namespace u_f_mdi
