// Speed of the live track diagram on a generated layout of 2,000 elements
// (turnouts, signals, arrows and buffer stops on one page, with a line set
// and a text per twenty elements): a full paint of the window into an image,
// the repaint after one block change (TekenGewijzigd: the block's places
// only), and the repaint of a change without a block (every control shown).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "benchmain.h"
#include "berichten.h"
#include "u_f_baov.h"
#include "u_f_mdi.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_blokbeeld.h"
#include "u_bnvar.h"

namespace {

constexpr int kElementen = 2000;
constexpr int kPerRij = 50;

// Writes Baan.dba with the generated layout into the database folder.
void SchrijfGroteBaan(const std::string& map) {
  u_varfilbaan::OpenBaan(1, "", map);
  u_varfilbaan::TFileBaan pagina;
  pagina.Soort = "T";
  pagina.Tekst = "Alles";
  u_varfilbaan::SchrijfBaan(pagina);
  static const char* const soorten[] = {"13", "S**R", "P", "BH"};
  for (int i = 0; i < kElementen; ++i) {
    const int x = 10 + (i % kPerRij) * 24, y = 10 + (i / kPerRij) * 24;
    u_varfilbaan::TFileWiss r;
    r.WisselID = i + 1;
    r.TypeString = soorten[i % 4];
    r.Nummer = static_cast<uint16_t>(i + 1);
    r.Plaatsing = "0," + std::to_string(x) + "," + std::to_string(y) + "," + r.TypeString;
    u_varfilbaan::SchrijfWiss(r);
    if (i % 20 == 0) {
      for (int p = 0; p < 2; ++p) {
        u_varfilbaan::TFileLijn l;
        l.LijnNr = static_cast<uint16_t>(i / 20 + 1);
        l.Index = static_cast<uint16_t>(p);
        l.X = x + p * 200;
        l.Y = y + 6;
        u_varfilbaan::SchrijfLijn(l);
      }
      u_varfilbaan::TFileBaan t;
      t.Soort = "L";
      t.Tekst = "Spoor " + std::to_string(i / 20 + 1);
      t.Left = x;
      t.Top = y + 12;
      t.Back = (i % 40) == 0;
      u_varfilbaan::SchrijfBaan(t);
    }
  }
  u_varfilbaan::BevestigBaan();
}

struct GroteBaan {
  QTemporaryDir tijdelijk;
  platform::BerichtVanger vanger;
  std::unique_ptr<u_f_mdi::Tf_mdi> mdi;
  u_f_baov::Tf_baov* baov = nullptr;

  GroteBaan() {
    u_varia::BasisDir = tijdelijk.path().toStdString() + "/databases";
    u_varia::DatabaseNaam = "groot";
    u_varia::IniFile.reset();
    const std::string map = u_varia::BasisDir + "/groot/";
    QDir().mkpath(QString::fromStdString(map));
    SchrijfGroteBaan(map);
    mdi = std::make_unique<u_f_mdi::Tf_mdi>();
    mdi->BaanGeladen = true;
    auto b = std::make_unique<u_f_baov::Tf_baov>(&mdi->Model());
    baov = b.get();
    mdi->Baanoverzicht = std::move(b);
    baov->LeesPaginas();
    baov->BouwBaanoverzicht();
    baov->ToonStartPagina();
  }
  ~GroteBaan() {
    mdi.reset();
    u_varfilbaan::SluitBaan();
  }
};

void BM_BaanoverzichtVolledigTekenen(benchmark::State& state) {
  GroteBaan g;
  QImage beeld(g.baov->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    beeld.fill(Qt::white);
    g.baov->render(&beeld);
    benchmark::DoNotOptimize(beeld.constBits());
  }
  state.counters["elementen"] = static_cast<double>(g.baov->Elementen().size());
  state.counters["breedte"] = g.baov->width();
  state.counters["hoogte"] = g.baov->height();
}
BENCHMARK(BM_BaanoverzichtVolledigTekenen)->Unit(benchmark::kMillisecond);

// One block turns occupied and free again, as the engine changes it: its
// panel and its line set take their new look, the block reports the change
// and the cycle's repaint follows.
void BM_TekenGewijzigdNaBlokWijziging(benchmark::State& state) {
  GroteBaan g;
  g.baov->show();
  u_varrdn::TBlok blok;
  blok.Nummer = 1;
  blok.Plaatsingen = {"P0", "300", "300"};
  if (u_bnvar::TLijnen* l = g.baov->ZoekLijnen(1)) blok.Lijnen.push_back(l);
  blok.MaakPaneel(g.baov);
  QCoreApplication::processEvents();
  bool bezet = false;
  for (auto _ : state) {
    bezet = !bezet;
    blok.Status = bezet ? 2 : 0;
    blok.ToonStatus();
    g.baov->TekenGewijzigd();
    // The updates it asked for are painted.
    QCoreApplication::processEvents();
  }
  state.counters["elementen"] = static_cast<double>(g.baov->Elementen().size());
}
BENCHMARK(BM_TekenGewijzigdNaBlokWijziging)->Unit(benchmark::kMillisecond);

// A change reported without its block (or marked by hand): every control
// shown is painted again.
void BM_TekenGewijzigdAlles(benchmark::State& state) {
  GroteBaan g;
  g.baov->show();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    g.baov->TeTekenen = true;
    g.baov->TekenGewijzigd();
    QCoreApplication::processEvents();
  }
  state.counters["elementen"] = static_cast<double>(g.baov->Elementen().size());
}
BENCHMARK(BM_TekenGewijzigdAlles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }
