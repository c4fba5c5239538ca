// The main window's side of the block editor and the layout-maintenance
// windows: which of them is open or active, and the commands the toolbar and
// the menus hand to them. The windows themselves live in a higher folder and
// are reached through the window register.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "u_f_childini.h"
#include "u_f_mdi.h"
#include "u_vensterfabriek.h"

namespace u_f_mdi {

bool Tf_mdi::BlokOnderhoudActief() {
  QMdiSubWindow* sub = MdiArea ? MdiArea->activeSubWindow() : nullptr;
  QWidget* kind = sub ? sub->widget() : nullptr;
  return kind && kind->objectName() == "f_blok";
}

void Tf_mdi::SchrijfBlokken() {
  if (auto o = u_vensterfabriek::ZoekOpener("blok_schrijven"))
    o(*this);
  else
    SchrijfLog(64, "Tf_blok.SchrijfBlokken: aanvullen!");
}

void Tf_mdi::OpenDigitaleOnderdelen() {
  if (auto o = u_vensterfabriek::ZoekOpener("bztm"))
    o(*this);
  else
    mo_bztmClick();  // the table window "bztm" through the register
}

bool Tf_mdi::IsOnderhoudVensterOpen(bool Alleen) {
  // These windows change what a running layout is built from.
  static const char* const kAltijd[] = {"f_bztm", "f_blok", "f_blar", "f_bdyn", "f_baan", "f_acti", "f_aclo",
                                        "f_sein", "f_sebe", "f_spkm", "f_tabl", "f_strt", "f_bzom"};
  // These count only when everything is asked for (the start of communication).
  static const char* const kOok[] = {"f_btyp", "f_opst", "f_spkb", "f_spst", "f_lmet",
                                     "f_lseq", "f_telf", "f_cont", "f_wlbk"};
  // A table window made in advance and kept hidden (network mode, "createall")
  // is no maintenance going on.
  auto open = [this](const char* naam) {
    u_f_child::Tf_child* kind = ZoekKindWindow(naam);
    if (!kind) return false;
    auto* tabel = dynamic_cast<u_f_childini::Tf_childini*>(kind);
    return !tabel || tabel->Getoond;
  };
  for (const char* naam : kAltijd)
    if (open(naam)) return true;
  if (Alleen) return false;
  for (const char* naam : kOok)
    if (open(naam)) return true;
  // The road crossings only while one of them is edited.
  if (auto* kpnt = dynamic_cast<u_f_childini::Tf_childini*>(ZoekKindWindow("f_kpnt")))
    return kpnt->Status == u_f_childini::kStatusWijzigen || kpnt->Status == u_f_childini::kStatusNieuw;
  return false;
}

}  // namespace u_f_mdi
