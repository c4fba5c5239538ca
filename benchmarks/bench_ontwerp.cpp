// Speed of the track-plan designer on a generated drawing of 2,000 elements
// on one page (1,000 turnouts and 1,000 signals of a three-aspect type, a
// line set per twenty elements, 50 blocks): one Ctrl+Tab step through the
// signals, filling the signal page of the tools window for a signal, and
// shifting the whole page by one step. Loading and writing the drawing run
// on the same elements with 1,000 line sets and 300 routes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "benchmain.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_baan.h"
#include "u_f_bntl.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varfilbaan.h"
#include "u_varia.h"

namespace {

constexpr int kOntwerpElementen = 2000;
constexpr int kOntwerpPerRij = 50;
constexpr int kOntwerpBlokken = 50;

// PerLijn: elements per line set; Routes: routes between neighbouring
// blocks, each with three turnouts and two line sets.
void SchrijfOntwerp(const std::string& map, int PerLijn, int Routes) {
  u_varfilbaan::OpenBlok(1, "", map);
  for (int i = 0; i < kOntwerpBlokken; ++i) {
    u_varfilbaan::TFileBlok b;
    b.BlokID = 1000 + i;
    b.BlokNr = i + 1;
    u_varfilbaan::SchrijfBlok(b);
  }
  for (int i = 0; i + 1 < kOntwerpBlokken; ++i) {
    u_varfilbaan::TFileBlvn r;
    r.VanBlokID = 1000 + i;
    r.NaarBlokID = 1001 + i;
    r.Formaat = 1;
    u_varfilbaan::SchrijfBlvn(r);
  }
  u_varfilbaan::BevestigBlok();
  u_varfilbaan::OpenBaan(1, "", map);
  u_varfilbaan::TFileBaan pagina;
  pagina.Soort = "T";
  pagina.Tekst = "Alles";
  u_varfilbaan::SchrijfBaan(pagina);
  for (int i = 0; i < kOntwerpElementen; ++i) {
    const int x = 20 + (i % kOntwerpPerRij) * 24, y = 20 + (i / kOntwerpPerRij) * 24;
    u_varfilbaan::TFileWiss r;
    r.WisselID = i + 1;
    r.Nummer = static_cast<uint16_t>(i / 2 + 1);
    r.OudeStand = false;
    if (i % 2 == 0) {
      r.TypeString = "35";
      r.Plaatsing = "0," + std::to_string(x) + "," + std::to_string(y) + ",35";
    } else {
      r.TypeString = "S1B00";
      r.SeinID = 1;
      r.Waarde10 = 1000 + (i / 2) % kOntwerpBlokken;
      r.Plaatsing = "0," + std::to_string(x) + "," + std::to_string(y) + ",B";
    }
    u_varfilbaan::SchrijfWiss(r);
    if (i % PerLijn == 0)
      for (int p = 0; p < 2; ++p) {
        u_varfilbaan::TFileLijn l;
        l.LijnNr = static_cast<uint16_t>(i / PerLijn + 1);
        l.Index = static_cast<uint16_t>(p);
        l.X = x + p * 100;
        l.Y = y + 6;
        u_varfilbaan::SchrijfLijn(l);
      }
  }
  const int lijnSets = (kOntwerpElementen + PerLijn - 1) / PerLijn;
  for (int r = 0; r < Routes; ++r) {
    const int paar = r % (kOntwerpBlokken - 1);
    for (int k = 0; k < 5; ++k) {
      u_varfilbaan::TFileWstr w;
      w.VanBlokID = 1000 + paar;
      w.NaarBlokID = 1001 + paar;
      w.StraatNr = static_cast<uint16_t>(r / (kOntwerpBlokken - 1));
      w.Volgnummer = static_cast<uint16_t>(k);
      if (k < 3) {
        w.WisselID = 2 * ((r * 3 + k) % (kOntwerpElementen / 2)) + 1;   // a turnout
        w.Stand = static_cast<uint8_t>(k % 2);
      } else {
        w.LijnNr = (r * 2 + k) % lijnSets + 1;
      }
      u_varfilbaan::SchrijfWstr(w);
    }
  }
  u_varfilbaan::BevestigBaan();
}

struct GrootOntwerp {
  QTemporaryDir tijdelijk;
  std::string map;
  platform::BerichtVanger vanger;
  std::unique_ptr<u_f_baan::Tf_baan> baan;

  explicit GrootOntwerp(int PerLijn = 20, int Routes = 0) {
    map = tijdelijk.path().toStdString() + "/";
    u_varia::DigitaalSysteem = 0;
    u_varia::DefFuncType = 0;
    u_varfil::LijstBztm = std::make_unique<u_varfil::TLijst<u_varfil::TFileBztm>>();
    auto d = std::make_unique<u_varfil::TFileBztm>();
    d->Soort = "B";
    d->Nummer = 1;
    u_varfil::LijstBztm->Append("", std::move(d));
    u_varfil::LijstSebe = std::make_unique<u_varfil::TLijst<u_varfil::TFileSeBe>>();
    for (int32_t id : {1, 2, 3}) {
      auto b = std::make_unique<u_varfil::TFileSeBe>();
      b->id = id;
      u_varfil::LijstSebe->Append("", std::move(b));
    }
    u_varfil::LijstSein = std::make_unique<u_varfil::TLijst<u_varfil::TFileSein>>();
    auto s = std::make_unique<u_varfil::TFileSein>();
    s->id = 1;
    s->oms = "Hoofdsein";
    s->aansturing = 1;
    s->seinbeeld = {1, 2, 3};
    s->plaatje[0] = "N2BRO0";
    u_varfil::LijstSein->Append("", std::move(s));
    u_varia::IniFile = std::make_unique<platform::TIniFile>(map + "zorv.ini");
    u_varfilbaan::ZetConv("wstr", 3);
    SchrijfOntwerp(map, PerLijn, Routes);
    baan = std::make_unique<u_f_baan::Tf_baan>();
    baan->Map = map;
    baan->Laad();
    baan->resize(1300, 1100);
  }
  ~GrootOntwerp() {
    baan.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    u_varfilbaan::SluitBaan();
    u_varfilbaan::SluitBlok();
    u_varfil::LijstBztm.reset();
    u_varfil::LijstSein.reset();
    u_varfil::LijstSebe.reset();
    u_varia::IniFile.reset();
  }
};

// Ctrl+Tab in the signal mode: the next signal by number blinks, is selected
// and fills the signal page.
void BM_OntwerpCtrlTabStap(benchmark::State& state) {
  GrootOntwerp g;
  g.baan->SetSoortActie(u_f_baan::oaSeinen);
  for (auto _ : state) {
    g.baan->TabSchuifOp(true);
    // At the last signal the step stays: go back to the start now and then.
    if (g.baan->ActSeinWisselBlok == g.baan->LijstMetSeinen.back()) g.baan->ClearItems();
  }
  state.counters["seinen"] = static_cast<double>(g.baan->LijstMetSeinen.size());
}
BENCHMARK(BM_OntwerpCtrlTabStap)->Unit(benchmark::kMicrosecond);

// The signal page filled for a signal (block list, destinations, next
// signals, aspects), alternating between two signals.
void BM_OntwerpToonSein(benchmark::State& state) {
  GrootOntwerp g;
  g.baan->SetSoortActie(u_f_baan::oaSeinen);
  u_f_baan::TSeinPlus* a = g.baan->LijstMetSeinen[10];
  u_f_baan::TSeinPlus* b = g.baan->LijstMetSeinen[500];
  bool om = false;
  for (auto _ : state) {
    om = !om;
    g.baan->FormTool->ToonSein(om ? a : b);
  }
  state.counters["seinen"] = static_cast<double>(g.baan->LijstMetSeinen.size());
}
BENCHMARK(BM_OntwerpToonSein)->Unit(benchmark::kMicrosecond);

// The whole page one step right and back (the check of the lower bounds runs
// on the step back).
void BM_OntwerpSchuifPaginaOp(benchmark::State& state) {
  GrootOntwerp g;
  g.baan->SetSoortActie(u_f_baan::oaTekenen);
  bool rechts = false;
  for (auto _ : state) {
    rechts = !rechts;
    benchmark::DoNotOptimize(g.baan->SchuifPaginaOp(rechts ? 1 : -1, 0));
  }
  state.counters["elementen"] = static_cast<double>(g.baan->AlleElementen().size());
}
BENCHMARK(BM_OntwerpSchuifPaginaOp)->Unit(benchmark::kMillisecond);

// Loading the drawing into a fresh designer (tools window, blocks, elements,
// lines, routes) with 1,000 line sets and 300 routes.
void BM_OntwerpLaadOntwerp(benchmark::State& state) {
  GrootOntwerp g(2, 300);
  size_t routes = 0;
  for (auto _ : state) {
    auto b = std::make_unique<u_f_baan::Tf_baan>();
    b->Map = g.map;
    b->Laad();
    routes = b->WisselStraat.size();
    state.PauseTiming();
    b.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  state.counters["elementen"] = static_cast<double>(g.baan->AlleElementen().size());
  state.counters["lijnsets"] = static_cast<double>(g.baan->LijnLijst.size());
  state.counters["routes"] = static_cast<double>(routes);
}
BENCHMARK(BM_OntwerpLaadOntwerp)->Unit(benchmark::kMillisecond);

// Writing the whole layout file through its one rename.
void BM_OntwerpWegSchrijven(benchmark::State& state) {
  GrootOntwerp g(2, 300);
  for (auto _ : state) {
    g.baan->Gewijzigd();
    if (!g.baan->WegSchrijven()) state.SkipWithError("niet geschreven");
  }
  state.counters["routes"] = static_cast<double>(g.baan->WisselStraat.size());
}
BENCHMARK(BM_OntwerpWegSchrijven)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }
