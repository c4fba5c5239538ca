// Speed of the per-database settings dialog and of a table export on a
// large database (the generated layout with 1,000 locos and 300 train
// types):
// - BM_InstOpenEnOk: Tf_inst made, shown (every tab filled, the lists of
//   train types and locos among them) and closed with OK, nothing changed.
// - BM_ExportLokken: the loco table's 2,000 records exported with six
//   columns; Arg 1 a web page, Arg 0 a spreadsheet.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QMdiArea>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "benchmain.h"
#include "berichten.h"
#include "grotedatabase.h"
#include "inifile.h"
#include "u_f_childini.h"
#include "u_f_inst.h"
#include "u_f_mdi.h"
#include "u_instellingen.h"
#include "u_varfil.h"
#include "u_varfillees.h"
#include "u_varia.h"

namespace {

// The generated database with Lokken locos and Typen train types, and a
// settings file read as the main window reads it.
std::string OpenGroot(const std::string& Basis, int Lokken, int Typen) {
  const std::string map = grotebaan::OpenDatabase(Basis, false);
  for (int i = u_varfil::LijstLoko->Count(); i < Lokken; ++i) {
    u_varfil::TFileLoko* r = u_varfil::LeesLoko("");
    r->naam = "Lok " + std::to_string(i + 1);
  }
  for (int i = 0; i < Typen; ++i) {
    u_varfil::TFileType* r = u_varfil::LeesType("");
    r->omschrijving = "Type " + std::to_string(i + 1);
  }
  u_varfil::SchrijfAlleLoko();
  u_varfil::SchrijfAlleType();
  u_varia::IniFile = std::make_unique<platform::TIniFile>(map + "zorv.ini");
  u_varia::IniFile->WriteString("Instellingen", "commport", "0");
  for (const auto& s : u_instellingen::InstellingSleutels()) u_instellingen::LeesSleutel(*u_varia::IniFile, s);
  return map;
}

void BM_InstOpenEnOk(benchmark::State& state) {
  platform::BerichtVanger vanger;
  QTemporaryDir tmp;
  OpenGroot(tmp.path().toStdString(), 1000, 300);
  u_f_mdi::Tf_mdi mdi;
  for (auto _ : state) {
    u_f_inst::Tf_inst d(mdi);
    d.SchrijfLoko = [](u_varfil::TFileLoko*) { return true; };
    d.FormShow();
    d.but_okeClick();
    benchmark::DoNotOptimize(d.result());
  }
  state.counters["lokken"] = static_cast<double>(u_varfil::LijstLoko->Count());
  state.counters["typen"] = static_cast<double>(u_varfil::LijstType->Count());
  u_varia::IniFile.reset();
  u_varfil::SluitAlleFiles();
}
BENCHMARK(BM_InstOpenEnOk)->Unit(benchmark::kMillisecond);

// The loco table as a table window shows it, its export opening nothing.
class LokTabel : public u_f_childini::Tf_childini {
 public:
  explicit LokTabel(QMdiArea* a) : Tf_childini(a) {
    setObjectName("f_loko");
    setWindowTitle("Onderhouden locomotieven");
    TabelCode = "loko";
    ExportKolommen = "naam,,kortoms,,typeid,,decodernr,r,loclengte,r,snelheid,,";
  }
  void OpenExport(const std::string&, bool) override {}
};

void BM_ExportLokken(benchmark::State& state) {
  platform::BerichtVanger vanger;
  QTemporaryDir tmp;
  OpenGroot(tmp.path().toStdString(), 2000, 300);
  const std::string uit = tmp.path().toStdString() + "/export";
  QDir().mkpath(QString::fromStdString(uit));
  u_varfillees::Registreer();
  u_varia::HtmlUniek = false;
  QMdiArea area;
  auto* tabel = new LokTabel(&area);
  tabel->ZetLijst(u_varfil::LijstLoko.get());
  const bool html = state.range(0) != 0;
  for (auto _ : state) benchmark::DoNotOptimize(tabel->Exporteer(uit, html, false));
  state.counters["records"] = static_cast<double>(u_varfil::LijstLoko->Count());
  delete tabel;
  u_f_childini::ZetVeldLezer(nullptr);
  u_varia::IniFile.reset();
  u_varfil::SluitAlleFiles();
}
BENCHMARK(BM_ExportLokken)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }
