// The model's view of the link and a link that breaks mid-run. The steps on
// the command-station components themselves are the part u_centralestappen's.
//
#include <QAction>
#include <string>

#include "u_f_mdi.h"
#include "u_f_mdi_centralestappen.h"
#include "u_varia.h"
#include "u_varrdn_dec.h"

namespace u_f_mdi {

// ---- The model's questions ----

bool Tf_mdi::IsVerbonden() { return CentraleHaken().IsVerbonden(TPoort::Digitaal); }

bool Tf_mdi::IsCommunicatieAan() { return ma_centrale && ma_centrale->isChecked(); }


// ---- A link that breaks mid-run ----

void Tf_mdi::VerbindingVerbroken(const std::string& Fout) {
  // Every later command would raise again: the run ends, and the ports are
  // closed so that the next start opens them afresh.
  SchrijfLog(0x40, "Verbinding verbroken: " + Fout);
  CentraleHaken().SluitCommPoorten(false);
  std::string tekst = "De communicatie met de digitale centrale is verbroken!";
  if (!Fout.empty()) tekst += "\n\nDe foutomschrijving is: " + Fout;
  StopCommunicatieMetFout(tekst);
}

}  // namespace u_f_mdi
