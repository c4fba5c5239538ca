// The block editor on a generated graph of 2,000 blocks (a ring over two
// pages, each block with its incoming entry and exit line): loading it into
// the editor, writing it back through SchrijfBlokken, and painting the whole
// first page with its panels and arrows. And the digital components window
// listing 500 feedback modules.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "benchmain.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_blok.h"
#include "u_f_bztm.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "veilig.h"

namespace {

constexpr int kGrafBlokken = 2000;
constexpr int kPerRij = 40;
constexpr int kModules = 500;

// One BLOK line as the editor writes it; the second half of the blocks stands
// on page 1 as well.
std::string GrafBlokRegel(int i) {
  const int id = i + 1, x = 40 + (i % kPerRij) * 60, y = 40 + (i / kPerRij) * 60;
  std::string plek = "0," + std::to_string(x) + "," + std::to_string(y);
  if (i >= kGrafBlokken / 2) plek += ",1," + std::to_string(x) + "," + std::to_string(y - 1500);
  return "BLOK\t0\tFALSE\tFALSE\t" + std::to_string(id) + "\t1\tTRUE\t" + std::to_string(x) +
         "\tFALSE\t0\t0\t" + std::to_string(id) + "\t0\t0\t" + std::to_string(y) +
         "\t0\t7\t0\t0\t\tTRUE\t0\tFALSE\t0\t0\t999\tFALSE\t-1\tFALSE\tFALSE\tFALSE\tFALSE\tTRUE\tFALSE\tFALSE\tTRUE\t"
         "Blok " + std::to_string(id) + "\t0\t" + plek + "\t\r\n";
}

// A ring: block i leads into i + 1, so each block has one entry and one exit.
std::string GrafBlokBestand() {
  auto id = [](int i) { return std::to_string((i + kGrafBlokken) % kGrafBlokken + 1); };
  std::string s = "BLKT\tT\tHoofdbaan\t\r\nBLKT\tT\tSchaduwstation\t\r\n";
  for (int i = 0; i < kGrafBlokken; ++i) {
    s += GrafBlokRegel(i);
    s += "BLVN\t0\t" + id(i) + "\t" + id(i - 1) + "\t0\t0\t0\t0\t\tAA@\t0\t1\t\r\n";
    s += "BLRI\t" + id(i + 1) + "\t" + id(i - 1) + "\t" + id(i) + "\tFALSE\t0\t1\tTRUE\t\r\n";
  }
  return s;
}

std::string GrafZord() {
  std::string s = "BTYP1\tNormaal blok\t\r\nBTYP2\tStation\t\r\n";
  for (int m = 1; m <= kModules; ++m)
    s += "BZTM" + std::to_string(m) + "\t" + std::to_string(m % 100 + 1) + "\t1\tTRUE\tFALSE\t" +
         (m % 3 == 0 ? "F" : "B") + "\t\r\n";
  return s;
}

// The generated database as the current one, in a folder of its own.
class GrafDatabase {
 public:
  GrafDatabase() {
    u_varia::BasisDir = map_.path().toStdString() + "/databases";
    u_varia::DatabaseNaam = "graaf";
    u_varia::DemoDatabase = false;
    u_varia::DigitaalSysteem = 0;
    u_varia::BlokSysteem = false;
    u_varia::BaanOh = 2;
    db = u_varia::BasisDir + "/graaf/";
    QDir().mkpath(QString::fromStdString(db));
    platform::SchrijfBestandVeilig(db + "zord.dba", GrafZord());
    platform::SchrijfBestandVeilig(db + "Blok.dba", GrafBlokBestand());
    u_varia::IniFile = std::make_unique<platform::TIniFile>(db + "zorv.ini");
    u_varfil::LeesAlleFiles();
  }
  ~GrafDatabase() {
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
  }
  platform::BerichtVanger vanger;
  std::string db;

 private:
  QTemporaryDir map_;
};

void BM_BlokEditorLaden(benchmark::State& state) {
  GrafDatabase d;
  for (auto _ : state) {
    u_f_blok::Tf_blok e(nullptr, nullptr, d.db);
    if (static_cast<int>(e.Blokken.size()) != kGrafBlokken) state.SkipWithError("niet alle blokken geladen");
    benchmark::DoNotOptimize(e.Blokken.data());
  }
  state.SetItemsProcessed(state.iterations() * kGrafBlokken);
}
BENCHMARK(BM_BlokEditorLaden)->Unit(benchmark::kMillisecond);

void BM_BlokEditorSchrijven(benchmark::State& state) {
  GrafDatabase d;
  u_f_blok::Tf_blok e(nullptr, nullptr, d.db);
  for (auto _ : state)
    if (!e.SchrijfBlokken()) state.SkipWithError(d.vanger.Teksten().c_str());
  state.SetItemsProcessed(state.iterations() * kGrafBlokken);
}
BENCHMARK(BM_BlokEditorSchrijven)->Unit(benchmark::kMillisecond);

// The whole canvas of the first page (2,000 panels, 2,000 arrows) painted
// into a picture, as a grab of the window does.
void BM_BlokEditorTekenen(benchmark::State& state) {
  GrafDatabase d;
  u_f_blok::Tf_blok e(nullptr, nullptr, d.db);
  e.resize(800, 600);
  e.show();
  QApplication::processEvents();
  const QSize maat = e.Canvas->size();
  QImage beeld(maat, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    beeld.fill(Qt::white);
    QPainter p(&beeld);
    e.Canvas->render(&p);
  }
  state.counters["breedte"] = maat.width();
  state.counters["hoogte"] = maat.height();
}
BENCHMARK(BM_BlokEditorTekenen)->Unit(benchmark::kMillisecond);

// What a window of 800 x 600 shows of it: the part a repaint has to draw.
void BM_BlokEditorTekenenVenster(benchmark::State& state) {
  GrafDatabase d;
  u_f_blok::Tf_blok e(nullptr, nullptr, d.db);
  e.resize(800, 600);
  e.show();
  QApplication::processEvents();
  QImage beeld(800, 600, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    beeld.fill(Qt::white);
    QPainter p(&beeld);
    e.Canvas->render(&p, QPoint(), QRegion(0, 0, 800, 600));
  }
}
BENCHMARK(BM_BlokEditorTekenenVenster)->Unit(benchmark::kMillisecond);

// Filling the list of 500 feedback modules and decoders, descriptions
// recomputed as before every fill.
void BM_DigitaleOnderdelenLijst(benchmark::State& state) {
  GrafDatabase d;
  u_f_bztm::Tf_bztm w(nullptr, nullptr);
  for (auto _ : state) {
    w.ZetLijst(u_varfil::LijstBztm.get());
    if (w.lst_records->count() != kModules) state.SkipWithError("niet alle onderdelen in de lijst");
  }
  state.SetItemsProcessed(state.iterations() * kModules);
  w.Gereed = true;
  w.VoorVrijgeven();
}
BENCHMARK(BM_DigitaleOnderdelenLijst)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }
