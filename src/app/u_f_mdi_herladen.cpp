// What a reload of the database and the editors of train types and logical
// actions ask of the rest of the program: the function settings of a kept
// run record read anew and the windows whose choices depend on those tables.
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <vector>

#include "ansi.h"
#include "u_f_child.h"
#include "u_f_mdi.h"
#include "u_f_mdi_opbouw.h"
#include "u_lok.h"
#include "u_lok_functies.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace u_f_mdi {

void Tf_mdi::TOpbouwVenster::LeesLokFunctieBestand(u_lok::TLokRij* Rij) {
  if (!Rij) return;
  const u_varfil::TFileLoko* loko = u_varfil::ZoekRecord(Rij->LokId, u_varfil::LijstLoko);
  if (!loko) return;
  // The functions by key (a function that stays keeps its state), then the
  // rules of the locomotive's rule file, which refer to them.
  u_lok::LeesFuncties(*Rij, *loko);
  u_lok::LeesFunctieRegels(*Rij);
  Rij->FunctiesGewijzigd = true;
}

void Tf_mdi::TOpbouwVenster::LeesLokFuncties() {
  for (u_lok::TLokRij* rij : mdi_.LokRijen) LeesLokFunctieBestand(rij);
}

QAction* Tf_mdi::OnderhoudenMenu() const { return m_onderhouden ? m_onderhouden->menuAction() : nullptr; }

void Tf_mdi::BijwerkenAfhankelijkeWindows(const QObject* Venster) {
  if (!Venster) return;
  const QString naam = Venster->objectName();
  const bool treintypes = naam == "f_type";
  if (!treintypes && naam != "f_aclo") return;
  // The windows are asked one by one; one may close another meanwhile.
  // Tf_child has no meta-object of its own: the type is checked here.
  std::vector<QPointer<u_f_child::Tf_child>> kinderen;
  for (QWidget* w : findChildren<QWidget*>())
    if (auto* kind = dynamic_cast<u_f_child::Tf_child*>(w)) kinderen.emplace_back(kind);
  for (const QPointer<u_f_child::Tf_child>& kind : kinderen) {
    if (!kind || kind->WordtVernietigd() || kind == Venster) continue;
    const QString soort = kind->objectName();
    if (soort == "f_dvhe")
      platform::SendMessage(kind, WM_KeuzesBijwerken, treintypes ? kKeuzeTreintypes : kKeuzeLogischeActies);
    else if (treintypes && soort == "f_spst")
      platform::SendMessage(kind, WM_KeuzesBijwerken, kKeuzeTreintypes);
  }
}

}  // namespace u_f_mdi
