// Speed of the exports and the statistics windows on the large generated
// database of grotebaan.h (500 blocks, 2,000 occupancy points, 100 locos):
// the block definitions with every section and all where-used lists, each to
// a web page and to a workbook; the statistics window's rebuild of two screen
// widths of records; the day statistics' refresh with 200 locos (done every
// second while it is open).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "benchmain.h"
#include "berichten.h"
#include "grotedatabase.h"
#include "inifile.h"
#include "u_f_baov.h"
#include "u_f_dsta.h"
#include "u_f_mdi.h"
#include "u_f_prke.h"
#include "u_f_stat.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace {

// The main window of the large layout with its blocks and locos, for one
// benchmark.
class ExportBaan {
 public:
  ExportBaan() {
    grotebaan::OpenDatabase(tijdelijk_.path().toStdString(), false);
    u_f_baov::RegistreerBaanoverzicht();
    mdi_ = std::make_unique<u_f_mdi::Tf_mdi>();
    mdi_->BaanGeladen = true;
    mdi_->Aanmaken_Blokgegevens();
    mdi_->Aanmaken_Locomotieven();
    u_f_prke::Tf_prke::ToonBestand() = [](const std::string&) {};
  }
  ~ExportBaan() {
    u_f_prke::Tf_prke::ToonBestand() = nullptr;
    mdi_.reset();
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
    u_varfil::SluitAlleFiles();
  }
  u_f_mdi::Tf_mdi& Mdi() { return *mdi_; }
  std::string Uit() const {
    const std::string map = tijdelijk_.path().toStdString() + "/uit";
    QDir().mkpath(QString::fromStdString(map));
    return map;
  }

 private:
  QTemporaryDir tijdelijk_;
  platform::BerichtVanger vanger_;  // messages are caught, never shown
  std::unique_ptr<u_f_mdi::Tf_mdi> mdi_;
};

// range(0): 0 workbook, 1 web page.
void BM_ExportBlokken(benchmark::State& state) {
  ExportBaan baan;
  u_f_prke::Tf_prke d(nullptr, &baan.Mdi());
  d.ZetExportSoort(static_cast<uint8_t>(state.range(0)));
  d.rbt_blokken->setChecked(true);
  d.RbtClick();
  for (QCheckBox* c : {d.chk_blok_basis, d.chk_blok_kl, d.chk_blok_richt, d.chk_blok_dead, d.chk_blok_bezet})
    c->setChecked(true);
  for (auto _ : state) d.VoerUit(baan.Uit());
  state.counters["blokken"] = static_cast<double>(baan.Mdi().Blokken.size());
}
BENCHMARK(BM_ExportBlokken)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WatWaarLijsten(benchmark::State& state) {
  ExportBaan baan;
  u_f_prke::Tf_prke d(nullptr, &baan.Mdi());
  d.ZetExportSoort(static_cast<uint8_t>(state.range(0)));
  d.rbt_watwaar->setChecked(true);
  d.RbtClick();
  for (QCheckBox* c : {d.chk_watwaar_fun, d.chk_watwaar_bzt, d.chk_watwaar_loc, d.chk_watwaar_log,
                       d.chk_watwaar_drgl, d.chk_watwaar_bka})
    if (c->isEnabled()) c->setChecked(true);
  for (auto _ : state) d.VoerUit(baan.Uit());
  u_f_prke::TWatWaarBron bron;
  bron.Model = &baan.Mdi().Model();
  state.counters["punten"] = static_cast<double>(u_f_prke::LijstBezetmeldpunten(bron, false).Regels.size());
}
BENCHMARK(BM_WatWaarLijsten)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Two screen widths of per-second records, the graphs drawn again from them.
void BM_StatistiekHerbouw(benchmark::State& state) {
  const int breedte = QGuiApplication::primaryScreen()->geometry().width();
  std::vector<u_f_stat::TMeting> metingen(static_cast<size_t>(2 * breedte));
  for (size_t i = 0; i < metingen.size(); ++i) {
    u_f_stat::TMeting& m = metingen[i];
    m.RijdendSom = static_cast<int32_t>(i % 40);
    m.Cycli = 10;
    m.Snelheid = static_cast<double>(i % 90);
    m.CycliPerSeconde = 500 + static_cast<int32_t>(i % 300);
    m.Processor = static_cast<uint8_t>(i % 100);
    m.Geheugen = 100000;
    m.Bezetmeldingen = static_cast<int32_t>(i % 7);
    m.LocOpdrachten = static_cast<int32_t>(i % 11);
    m.WisselOpdrachten = static_cast<int32_t>(i % 5);
  }
  QTemporaryDir tijdelijk;
  auto oudIni = std::move(u_varia::IniFile);
  u_varia::IniFile = std::make_unique<platform::TIniFile>(tijdelijk.path().toStdString() + "/zorv.dba");
  {
    u_f_stat::Tf_stat w(nullptr, nullptr);
    w.Metingen = [&metingen] { return &metingen; };
    w.resize(800, 900);
    // Another frequency draws every record again: a point a second, then
    // one every other second.
    int keer = 0;
    for (auto _ : state) {
      w.pop_statClick(w.pop_frequentie[static_cast<size_t>(keer++ % 2)]);
      benchmark::DoNotOptimize(w.gra_rijdend->Waarden.size());
    }
  }
  u_varia::IniFile = std::move(oudIni);
  state.counters["records"] = static_cast<double>(metingen.size());
}
BENCHMARK(BM_StatistiekHerbouw)->Unit(benchmark::kMillisecond);

// The day statistics' refresh of one kind with 200 locos under way.
void BM_DagStatistiek(benchmark::State& state) {
  std::vector<std::unique_ptr<u_lok::TLokRij>> lokken;
  for (int i = 0; i < 200; ++i) {
    auto l = std::make_unique<u_lok::TLokRij>();
    l->LokId = i + 1;
    l->Naam = "Lok " + std::to_string(i + 1);
    l->DagKilometers = 0.5 * (i % 37);
    l->Kilometers = 100 + i;
    l->Stap = static_cast<uint8_t>(i % 14);
    l->SnelheidsModus = 1;
    for (size_t s = 0; s < l->Snelheid.size(); ++s) l->Snelheid[s] = static_cast<int16_t>(s * 4);
    l->StatusTekst = i % 5 == 0 ? "Loc STAAT STIL" : "Onderweg";
    lokken.push_back(std::move(l));
  }
  u_f_dsta::TDagBron bron;
  bron.LokRijen = [&lokken] {
    std::vector<u_lok::TLokRij*> v;
    for (auto& l : lokken) v.push_back(l.get());
    return v;
  };
  bron.Types = [] { return std::vector<u_varfil::TFileType*> {}; };
  bron.TotaalKm = [] { return 1234.5; };
  bron.StatistiekTijd = [] { return int64_t {3600000}; };
  bron.CycliPerSeconde = [] { return int64_t {600}; };
  bron.StatistiekBestand = [] { return std::string(); };
  bron.Vandaag = [] { return std::string("20260331"); };
  u_f_dsta::Tf_dsta w(nullptr, nullptr, bron);
  w.resize(800, 700);
  w.cmb_type->setCurrentIndex(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The locos move on between two refreshes.
    for (auto& l : lokken) l->DagKilometers += 0.01;
    w.VerwerkDagStatistiek();
  }
  state.counters["staven"] = static_cast<double>(w.Staven.size());
}
BENCHMARK(BM_DagStatistiek)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }
