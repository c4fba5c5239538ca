// Speed of building the run-time model (Tf_mdi::Aanmaken_Blokgegevens) from a
// large generated Selectrix database: 500 blocks in a ring, each with its own
// detector, an exit to the next block and entry data from the previous one;
// 250 feedback modules of 8 inputs (2,000 occupancy points); 100 active
// locomotives. No diagram and no port. Each iteration frees the model and
// builds it again, as a reload does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <string>

#include "benchmain.h"
#include "berichten.h"
#include "grotebaan.h"
#include "inifile.h"
#include "u_f_mdi.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace {

void BM_Aanmaken_Blokgegevens(benchmark::State& state) {
  QTemporaryDir tijdelijk;
  u_varia::BasisDir = tijdelijk.path().toStdString() + "/databases";
  u_varia::DatabaseNaam = "groot";
  u_varia::IniFile.reset();
  u_varia::DigitaalSysteem = 0;
  u_varia::Uitgebreid = false;
  u_varia::BlokSysteem = false;
  u_varia::AdresControle = false;
  const std::string map = u_varia::BasisDir + "/groot/";
  QDir().mkpath(QString::fromStdString(map));
  grotebaan::MaakDatabase(map);
  // Messages of the build are caught, never shown.
  platform::BerichtVanger vanger;
  u_varfil::LeesAlleFiles();
  {
    u_f_mdi::Tf_mdi mdi;
    for (auto _ : state) {
      mdi.VrijgevenModel();
      mdi.Aanmaken_Blokgegevens();
    }
    state.counters["blokken"] = static_cast<double>(mdi.Blokken.size());
    state.counters["punten"] = static_cast<double>(mdi.Bezetmeldpunten.size());
    state.counters["meldingen"] = static_cast<double>(vanger.berichten.size());
  }
  u_varfil::SluitAlleFiles();
}
BENCHMARK(BM_Aanmaken_Blokgegevens)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }
