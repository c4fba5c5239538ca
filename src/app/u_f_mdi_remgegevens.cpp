// The main window's save buttons of the editors.
#include <QAction>

#include "u_f_mdi.h"
#include "u_lok_snelheid.h"
#include "u_varia.h"

namespace u_f_mdi {

// The step control's "hold" mark must never read as another tick mark.
static_assert(u_lok::kStapVasthouden != u_cyclusstappen::kResetGemeld && u_lok::kStapVasthouden != u_tick::kNietGewapend);

// The save of an editor's changes, refused in the demo database (the
// button is then disabled).
void Tf_mdi::SlaEditorOp(QAction* Knop, bool Blokken) {
  if (!u_varia::DemoDatabase) {
    ZetZandloper();
    if (Blokken)
      SchrijfBlokken();
    else
      SchrijfBaan();
    ZetNormaleCursor();
    return;
  }
  ToonMelding("In demo database mogen geen wijzigingen worden aangebracht!\nJe wijzigingen worden niet weggeschreven.");
  if (Knop) Knop->setEnabled(false);
}

void Tf_mdi::tbb_saveblClick(QObject*) {
  if (BlokOnderhoudActief()) SlaEditorOp(tbb_savebl, true);
}

void Tf_mdi::tbb_savebaClick(QObject*) {
  if (BaanEditorActief()) SlaEditorOp(tbb_saveba, false);
}

}  // namespace u_f_mdi
