// Speed of opening the demo database from start to a built model: the
// writable copy is filled from the shipped files, the database chosen, its
// settings file and tables read, the model built with the real track diagram
// and the run records made. Each iteration starts without a copy, as the
// first start of a user does.
//
// The shipped files are found in ZORV_DEMODB when set, else in the build's
// "src/DemoDB" beside this program's folder.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>

#include "U_basis.h"
#include "benchmain.h"
#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "u_f_baov.h"
#include "u_f_mdi.h"
#include "u_programma.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace {

void BM_OpenDemo(benchmark::State& state) {
  const char* env = std::getenv("ZORV_DEMODB");
  const std::string verzonden = env ? env : platform::ProgrammaMap() + "../src/DemoDB";
  QTemporaryDir programma, gebruiker;
  // The program folder as installed: the shipped demo beside the program.
  QDir().mkpath(programma.path());
  if (!QFile::link(QString::fromStdString(verzonden), programma.path() + "/DemoDB")) {
    state.SkipWithError("geen demodatabase");
    return;
  }
  platform::ZetProgrammaMap(programma.path().toStdString() + "/");
  platform::ZetGebruikersDataMap(gebruiker.path().toStdString() + "/");
  u_varia::BasisDir = gebruiker.path().toStdString() + "/db";
  u_varia::BasisDirSleutel = "basisdir";
  u_f_baov::RegistreerBaanoverzicht();
  // Messages are caught, never shown.
  platform::BerichtVanger vanger;
  size_t blokken = 0, lokken = 0;
  for (auto _ : state) {
    QDir(QString::fromStdString(U_basis::BepaalDataMap() + "DemoDB")).removeRecursively();
    U_basis::KiesDatabase(std::nullopt);
    const std::string map = U_basis::GeefDatabaseMap(u_varia::DatabaseNaam, u_varia::DemoDatabase);
    u_varia::IniFile = std::make_unique<platform::TIniFile>(map + "zorv.ini");
    u_varfil::LeesAlleFiles();
    {
      u_f_mdi::Tf_mdi mdi;
      mdi.BaanGeladen = true;
      mdi.Aanmaken_Blokgegevens();
      mdi.Aanmaken_Locomotieven();
      blokken = mdi.Blokken.size();
      lokken = mdi.LokRijen.size();
    }
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
  }
  state.counters["blokken"] = static_cast<double>(blokken);
  state.counters["lokken"] = static_cast<double>(lokken);
  state.counters["meldingen"] = static_cast<double>(vanger.berichten.size());
  u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
  platform::ZetProgrammaMap("");
  platform::ZetGebruikersDataMap("");
}
BENCHMARK(BM_OpenDemo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }

// From the start of the windows to the first paint of the main window: the
// program body makes the main window and the progress window (the main
// window's creation chooses the demo), the first showing loads the database,
// builds the model and the live diagram and restores the shipped state, and
// the window is painted once. Each iteration starts without a copy of the
// demo, as the first start of a user does, and closes the window again.
void BM_StartTotEersteTekening(benchmark::State& state) {
  const char* env = std::getenv("ZORV_DEMODB");
  const std::string verzonden = env ? env : platform::ProgrammaMap() + "../src/DemoDB";
  QTemporaryDir programma, gebruiker;
  if (!QFile::link(QString::fromStdString(verzonden), programma.path() + "/DemoDB")) {
    state.SkipWithError("geen demodatabase");
    return;
  }
  platform::ZetProgrammaMap(programma.path().toStdString() + "/");
  platform::ZetGebruikersDataMap(gebruiker.path().toStdString() + "/");
  u_varia::BasisDir.clear();
  u_varia::DatabaseNaam.clear();
  u_f_baov::RegistreerBaanoverzicht();
  platform::BerichtVanger vanger;
  size_t lokken = 0;
  int breedte = 0;
  for (auto _ : state) {
    QDir(QString::fromStdString(U_basis::BepaalDataMap())).removeRecursively();
    u_programma::ZetStandaardOpties();
    u_programma::TVensters v = u_programma::MaakVensters();
    v.Mdi->show();
    const QPixmap beeld = v.Mdi->grab();
    breedte = beeld.width();
    lokken = v.Mdi->LokRijen.size();
    state.PauseTiming();
    v.Mdi->close();
    v.Voortgang.reset();
    v.Mdi->FormDestroy(v.Mdi.get());
    v.Mdi.reset();
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    state.ResumeTiming();
  }
  state.counters["lokken"] = static_cast<double>(lokken);
  state.counters["breedte"] = breedte;
  u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
  platform::ZetProgrammaMap("");
  platform::ZetGebruikersDataMap("");
}
BENCHMARK(BM_StartTotEersteTekening)->Unit(benchmark::kMillisecond);
