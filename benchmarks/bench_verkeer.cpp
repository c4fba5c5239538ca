// Traffic window speed: lines per second through Tf_ecos.VerwerkRegel as a
// busy station produces them, shown in hexadecimal in a list capped at 500
// lines and written to the log file.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QSpinBox>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "benchmain.h"
#include "inifile.h"
#include "u_f_ecos.h"
#include "u_varia.h"

static void BM_EcosVerwerkRegelHexMetBestand(benchmark::State& state) {
  QTemporaryDir map;
  u_varia::DatabaseNaam = "Bench";
  u_f_ecos::Tf_ecos venster(nullptr, nullptr);
  venster.cmb_vertaal->setCurrentIndex(u_f_ecos::evHex);
  venster.spn_maxlines->setValue(500);
  venster.det_indirAfterDialog(map.path().toStdString());
  venster.chk_log->setChecked(true);
  const std::string ontvangen("\x01\x04\x05\x42\x05\x52\x15\x44\x00\x41\x01\x5C\x58\x61\x01\x60", 16);
  const std::string gezonden("\x52\x05\x81\xD6", 4);
  int64_t regels = 0;
  for (auto _ : state) {
    venster.VerwerkRegel(ToviComm::clOntvangen, ontvangen);
    venster.VerwerkRegel(ToviComm::clZenden, gezonden);
    regels += 2;
  }
  if (!venster.BestandOpen()) state.SkipWithError("log file not open");
  state.SetItemsProcessed(regels);
  state.counters["regels/s"] = benchmark::Counter(static_cast<double>(regels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EcosVerwerkRegelHexMetBestand);

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }
