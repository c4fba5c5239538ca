// Speed of saving and restoring the running state (Tf_mdi::BewaarStand and
// Tf_mdi::LeesVorigeStand) on the large generated database of grotebaan.h:
// 500 blocks, 100 active locomotives, each standing in its own block. Each
// iteration writes "save.txt" (and the locomotive table and "Snel.dba"),
// clears every position, and restores them from the file; the crash
// protection rewrites "locr.dba" for every locomotive placed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <string>

#include "benchmain.h"
#include "berichten.h"
#include "grotedatabase.h"
#include "inifile.h"
#include "u_f_baov.h"
#include "u_f_mdi.h"
#include "u_loopstand.h"
#include "u_lok.h"
#include "u_lok_positie.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace {

void BM_BewaarEnHerstelStand(benchmark::State& state) {
  QTemporaryDir tijdelijk;
  platform::BerichtVanger vanger;  // messages are caught, never shown
  grotebaan::OpenDatabase(tijdelijk.path().toStdString(), true);
  u_f_baov::RegistreerBaanoverzicht();
  {
    u_f_mdi::Tf_mdi mdi;
    mdi.BaanGeladen = true;
    mdi.Aanmaken_Blokgegevens();
    mdi.Aanmaken_Locomotieven();
    // Every locomotive in its own block, come from the block before it.
    for (size_t i = 0; i < mdi.LokRijen.size() && 5 * i + 5 < mdi.Blokken.size(); ++i) {
      u_lok::ZetVorigBlok(mdi.LokRijen[i], mdi.Blokken[5 * i]);
      u_lok::ZetInBlok(mdi.LokRijen[i], mdi.Blokken[5 * i + 1]);
    }
    int geplaatst = 0;
    for (auto _ : state) {
      mdi.Loopstand().BewaarStand();
      state.PauseTiming();
      mdi.Loopstand().SchoonAlleStanden();
      state.ResumeTiming();
      mdi.Loopstand().LeesVorigeStand(false);
      geplaatst = 0;
      for (const u_lok::TLokRij* r : mdi.LokRijen) geplaatst += r->HuidigBlok != nullptr;
    }
    state.counters["blokken"] = static_cast<double>(mdi.Blokken.size());
    state.counters["lokken"] = static_cast<double>(mdi.LokRijen.size());
    state.counters["geplaatst"] = geplaatst;
    state.counters["meldingen"] = static_cast<double>(vanger.berichten.size());
  }
  u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
  u_varfil::SluitAlleFiles();
}
BENCHMARK(BM_BewaarEnHerstelStand)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }
