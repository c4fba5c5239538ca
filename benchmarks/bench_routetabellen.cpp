// Speed of the route tables on a large generated Selectrix database (500
// blocks in a ring, see grotebaan.h):
// - BM_DrglLijsten: the variable-route window building its block, pair and
//   triple lists with their key indexes (Tf_drgl::BouwLijsten). Above 500 ms
//   the window is made in advance at start-up, so the aim is well below that.
// - BM_ControleerVolgorde: the sequence check of a fixed route of 100 rows
//   that follows the ring (u_dvhregels::ControleerVolgorde on the model).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <QListWidget>
#include <memory>
#include <string>

#include "benchmain.h"
#include "berichten.h"
#include "grotebaan.h"
#include "u_dvhregels.h"
#include "u_f_drgl.h"
#include "u_f_mdi.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace {

// The model of the large database, built once per benchmark.
class GroteRouteBaan {
 public:
  GroteRouteBaan() {
    u_varia::BasisDir = tijdelijk_.path().toStdString() + "/databases";
    u_varia::DatabaseNaam = "groot";
    u_varia::IniFile.reset();
    u_varia::DigitaalSysteem = 0;
    u_varia::Uitgebreid = false;
    u_varia::BlokSysteem = false;
    u_varia::AdresControle = false;
    const std::string map = u_varia::BasisDir + "/groot/";
    QDir().mkpath(QString::fromStdString(map));
    grotebaan::MaakDatabase(map);
    u_varfil::LeesAlleFiles();
    mdi = std::make_unique<u_f_mdi::Tf_mdi>();
    mdi->Aanmaken_Blokgegevens();
    mdi->BouwNamenLijsten(true);
  }
  ~GroteRouteBaan() {
    mdi.reset();
    u_varfil::SluitAlleFiles();
  }
  platform::BerichtVanger vanger;  // messages of the build are caught, never shown
  std::unique_ptr<u_f_mdi::Tf_mdi> mdi;

 private:
  QTemporaryDir tijdelijk_;
};

void BM_DrglLijsten(benchmark::State& state) {
  GroteRouteBaan baan;
  u_f_drgl::Tf_drgl venster(nullptr, baan.mdi.get());
  for (auto _ : state) venster.BouwLijsten();
  state.counters["blokken"] = static_cast<double>(venster.lst_uitgesloten->count());
  state.counters["paren"] = static_cast<double>(venster.chk_stopvannaar->count());
  state.counters["drietallen"] = static_cast<double>(venster.chk_vanvianaar->count());
}
BENCHMARK(BM_DrglLijsten)->Unit(benchmark::kMillisecond);

void BM_ControleerVolgorde(benchmark::State& state) {
  GroteRouteBaan baan;
  u_f_mdi::Tf_mdi* mdi = baan.mdi.get();
  u_dvhregels::TModelGraaf graaf([mdi](int32_t Id) { return mdi->ZoekBlok(Id); });
  // Block ids are 1000 + index: the route runs from block 0 along the ring.
  u_dvhregels::TRoute route;
  route.Richtingsblok = 1000;
  for (int i = 1; i <= state.range(0); ++i) {
    u_dvhregels::TRij rij;
    rij.Blok = 1000 + i;
    route.Rijen.push_back(rij);
  }
  u_dvhregels::TFout fout;
  for (auto _ : state) {
    fout = u_dvhregels::ControleerVolgorde(graaf, route);
    benchmark::DoNotOptimize(fout.Regel);
  }
  state.counters["rijen"] = static_cast<double>(route.Rijen.size());
  state.counters["goed"] = fout.Goed() ? 1 : 0;
  state.counters["foutregel"] = fout.Regel;
}
BENCHMARK(BM_ControleerVolgorde)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }
