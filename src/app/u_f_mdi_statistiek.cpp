// What the running statistics ask of the main window and its statistics windows.
#include "u_f_mdi_statistiek.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

#include "u_besturingsloop.h"
#include "u_stathaken.h"

namespace u_f_mdi {

using TStatistiekVanMdi = Tf_mdi::TStatistiekOmgeving;

// The checked menu action is itself the record of the driving mode, so no separate copy can get
// out of step with it.
bool TStatistiekVanMdi::IsNietRijden() { return mdi_.mr_nietrijden->isChecked(); }
bool TStatistiekVanMdi::IsNoodstopAan() { return mdi_.ma_noodstop->isChecked(); }
int64_t TStatistiekVanMdi::CycliVorigeSeconde() { return mdi_.Besturingsloop().CycliVorigeSeconde; }
uint8_t TStatistiekVanMdi::CpuGebruik() { return mdi_.Besturingsloop().CpuGebruik; }
int64_t TStatistiekVanMdi::GeefCycliPerSeconde() { return mdi_.Besturingsloop().GeefCycliPerSeconde(); }

// Count and time are cleared as a pair, so that neither total covers a longer period than the
// other.
void TStatistiekVanMdi::WisAutomatischeTotalen() {
  mdi_.Besturingsloop().CycliAutomatisch = 0;
  mdi_.Besturingsloop().TijdAutomatisch = 0;
}

bool TStatistiekVanMdi::StatistiekVensterVraagt() {
  return u_stathaken::StatistiekVraagt(mdi_.StatWindow, mdi_.DagstatWindow);
}

// The speed is passed on unchanged, including the -1 for unknown, which the receiver must handle.
void TStatistiekVanMdi::StatistiekVensterGemiddelde(double GemKmPerUur) {
  u_stathaken::StatistiekGemiddelde(mdi_.StatWindow, GemKmPerUur);
}

void TStatistiekVanMdi::VerwerkDagStatistiek() { u_stathaken::DagStatistiek(mdi_.DagstatWindow); }

// Qt returns null when there is no screen, hence the fallback. The width is that of the whole
// screen, including space taken by task bars.
int TStatistiekVanMdi::SchermBreedte() {
  const QScreen* scherm = QGuiApplication::primaryScreen();
  return scherm ? scherm->geometry().width() : 1024;
}

}  // namespace u_f_mdi
