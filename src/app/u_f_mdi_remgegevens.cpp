// The main window's burn-out guard of the parallel-port output cards and the
// save buttons of the editors.
#include <QAction>

#include <algorithm>
#include <chrono>
#include <thread>

#include "u_f_mdi.h"
#include "u_lok_snelheid.h"
#include "u_varia.h"
#include "u_varrdn_dec.h"

namespace u_f_mdi {

// The step control's "hold" mark must never read as another tick mark.
static_assert(u_lok::kStapVasthouden != u_cyclusstappen::kResetGemeld && u_lok::kStapVasthouden != u_tick::kNietGewapend);

void Tf_mdi::VoorkomDoorbranden() {
  if (u_varia::CommPort == 0 || u_varia::NoCommPrt) return;
  SchrijfLog(16, "voorkom doorbranden-1");
  std::vector<int> kaarten;
  for (const u_varrdn::TWisselDec* d : WisselDecoders)
    if (d && d->Soort == 6 && d->Aansluiting == "P" && d->Adres >= 1 && d->Adres <= 4 &&
        std::find(kaarten.begin(), kaarten.end(), d->Adres) == kaarten.end())
      kaarten.push_back(d->Adres);
  if (kaarten.empty()) return;
  SchrijfLog(16, "voorkom doorbranden-2");
  const int ms = std::max({u_varia::WisInterval, u_varia::SeinInterval, 0});
  if (WachtZonderBerichten)
    WachtZonderBerichten(ms);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  for (int kaart : kaarten)
    if (IsParallelKaartOpen(kaart)) Model().StuurParallelOpdracht(static_cast<uint16_t>(kaart), 0, 0);
}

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
