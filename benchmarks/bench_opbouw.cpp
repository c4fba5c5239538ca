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
#include <fstream>
#include <string>

#include "berichten.h"
#include "inifile.h"
#include "u_f_mdi.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace {

constexpr int kBlokken = 500;
constexpr int kModules = 250;   // 8 inputs each: 2,000 points
constexpr int kLokken = 100;

void Schrijf(const std::string& pad, const std::string& inhoud) {
  std::ofstream uit(pad, std::ios::binary);
  uit << inhoud;
}

// Writes zord.dba (locomotives, modules) and Blok.dba (blocks, exits, entries).
void MaakDatabase(const std::string& map) {
  std::string zord;
  for (int i = 1; i <= kLokken; ++i)
    zord += "LOKO" + std::to_string(i) + "\tLok " + std::to_string(i) + "\t\t\t\t" + std::to_string(i) +
            "\t\t\tTRUE\t" + std::to_string(i % 50) + "\t\r\n";
  for (int m = 1; m <= kModules; ++m)
    zord += "BZTM" + std::to_string(m) + "\t" + std::to_string(m) + "\t1\tTRUE\t\tB\t\r\n";
  Schrijf(map + "zord.dba", zord);

  std::string blok;
  auto id = [](int i) { return std::to_string(1000 + (i % kBlokken)); };
  for (int i = 0; i < kBlokken; ++i) {
    // The block's own detector: module inputs are numbered from 11 (module 1).
    const int m = i / 2 + 1, ingang = (i % 2) * 4 + 1;
    const std::string punt = std::to_string(m * 10 + ingang);
    blok += "BLOK\t0\t\t\t" + id(i) + "\t\t\t\t\t\t\t" + std::to_string(i + 1) +
            std::string(25, '\t') + "Blok " + std::to_string(i + 1) + "\t" + punt +
            "\t\t\r\n";
  }
  for (int i = 0; i < kBlokken; ++i) {
    // An exit line names where the train goes, where it came from, and the block.
    blok += "BLRI\t" + id(i + 1) + "\t" + id(i + kBlokken - 1) + "\t" + id(i) + "\tFALSE\t0\t1\t\t\r\n";
    blok += "BLVN\t\t" + id(i + 1) + "\t" + id(i) + "\t\t\t\t\t\t\t" + std::to_string((i / 2 + 1) * 10 + 2) +
            "\t\t\t\r\n";
  }
  Schrijf(map + "Blok.dba", blok);
}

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
  MaakDatabase(map);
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

int main(int argc, char** argv) {
  // The main window needs a window system; none has to be shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
