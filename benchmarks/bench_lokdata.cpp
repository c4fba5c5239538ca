// Speed of the locomotive-data windows on a database of 500 locomotives,
// each with every function described (28 locomotive and 4 cab-car lines, all
// of one function kind) and 20 entries of extended functions:
// - BM_LokoWissel: the locomotive editor moves to the next record (fields,
//   functions, extended functions read from the side file, grid rebuilt);
// - BM_LofuWaar: the page "Waar" of the function kinds over all locomotives;
// - BM_TypeVulLokLijst: the train type window's list of its locomotives.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "benchmain.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_lofu.h"
#include "u_f_loko.h"
#include "u_centralelink.h"
#include "u_f_mdi.h"
#include "u_f_type.h"
#include "u_lokf.h"
#include "u_lokfunctie.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "veilig.h"

namespace {

constexpr int kLokken = 500;

// The database "lokken" in a temporary folder, its tables read.
class LokData {
 public:
  LokData() {
    u_varia::BasisDir = map_.path().toStdString() + "/databases";
    u_varia::DatabaseNaam = "lokken";
    u_varia::DemoDatabase = false;
    u_varia::DatabaseGeldig = true;
    u_varia::DigitaalSysteem = 0;
    const std::string db = u_varia::BasisDir + "/lokken/";
    QDir().mkpath(QString::fromStdString(db + "locdb"));
    std::string zord = "TYPE1\tGoederen\t\r\nTYPE2\tSneltrein\t\r\n";
    for (int i = 1; i <= kLokken; ++i)
      zord += "LOKO" + std::to_string(i) + "\tLok " + std::to_string(i) + "\tL" + std::to_string(i) + "\t\t" +
              std::to_string(i % 2 + 1) + "\t" + std::to_string(i) + "\t0\t0\t1\t\r\n";
    platform::SchrijfBestandVeilig(db + "zord.dba", zord);
    u_varia::IniFile = std::make_unique<platform::TIniFile>(db + "zorv.ini");
    u_varfil::LeesAlleFiles();
    u_lokfunctie::TFunctieLijsten f = u_lokfunctie::MaakLijsten(28, 4);
    for (auto* lijst : {&f.Lok, &f.Stuur})
      for (size_t i = 0; i < lijst->size(); ++i) {
        (*lijst)[i].Omschrijving = "Functie " + std::to_string(i + 1);
        (*lijst)[i].Aansturen = true;
        (*lijst)[i].Gedrag = i % 2 ? u_lokfunctie::kUitgebreid : u_lokfunctie::kRijwindowAanUit;
        (*lijst)[i].Soort = 1;
      }
    const std::string func = u_lokfunctie::SchrijfFuncties(f);
    for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i) u_varfil::LijstLoko->Records(i)->func = func;
    // Twenty entries: every block and nineteen of blocks that the (absent)
    // block file does not contradict, each with actions in every row.
    std::string acties;
    for (int rij = 1; rij <= u_lokf::kRijen; ++rij)
      acties += std::string(acties.empty() ? "" : ",") + u_lokf::RijTeken(rij) + ":BADTFU";
    for (int i = 1; i <= kLokken; ++i) {
      u_varfil::TLokfLijst lf(20);
      for (size_t e = 0; e < lf.size(); ++e) {
        lf[e].BlokIdIn = e == 0 ? 0 : static_cast<int32_t>(100 + e);
        lf[e].BlokIdUit = -1;
        lf[e].LocFunc = acties;
        lf[e].Geluid = std::string(1, u_lokf::RijTeken(1)) + ":fluit.wav$50";
      }
      u_varfil::SchrijfLokf(i, lf);
    }
  }
  ~LokData() {
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
  }

 private:
  QTemporaryDir map_;
};

void BM_LokoWissel(benchmark::State& state) {
  platform::BerichtVanger vanger;
  LokData data;
  u_f_mdi::Tf_mdi mdi;
  mdi.MaakMdiArea();
  mdi.Centralelink().MaxLocFuncties = 28;
  auto* venster = new u_f_loko::Tf_loko(mdi.MdiArea);
  mdi.f_loko = venster;
  venster->ZetLijst(u_varfil::LijstLoko.get());
  venster->Toon();
  venster->PageControl1->setCurrentWidget(venster->tab_fuitgebreid);
  int rij = 0;
  for (auto _ : state) {
    rij = (rij + 1) % venster->lst_records->count();
    venster->lst_records->setCurrentRow(rij);
    benchmark::DoNotOptimize(venster->BlokRegels().size());
  }
  state.counters["regels"] = static_cast<double>(venster->BlokRegels().size());
  state.counters["kolommen"] = static_cast<double>(venster->FunctieKolommen().size());
}
BENCHMARK(BM_LokoWissel)->Unit(benchmark::kMicrosecond);

void BM_LofuWaar(benchmark::State& state) {
  platform::BerichtVanger vanger;
  LokData data;
  size_t regels = 0;
  for (auto _ : state) {
    regels = u_f_lofu::Tf_lofu::WaarRegels(1).size();
    benchmark::DoNotOptimize(regels);
  }
  state.counters["regels"] = static_cast<double>(regels);
}
BENCHMARK(BM_LofuWaar)->Unit(benchmark::kMillisecond);

void BM_TypeVulLokLijst(benchmark::State& state) {
  platform::BerichtVanger vanger;
  LokData data;
  u_f_mdi::Tf_mdi mdi;
  mdi.MaakMdiArea();
  auto* venster = new u_f_type::Tf_type(mdi.MdiArea);
  mdi.f_type = venster;
  venster->ZetLijst(u_varfil::LijstType.get());
  venster->Toon();
  venster->lst_records->setCurrentRow(0);
  for (auto _ : state) venster->VulLokLijst();
  state.counters["regels"] = static_cast<double>(venster->lst_loko->count());
}
BENCHMARK(BM_TypeVulLokLijst)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }
