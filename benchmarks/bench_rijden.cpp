// What the running program costs: the program's windows on the demo
// database, the communication started and the demo's three trains running
// "Geheel automatisch" through the real control thread, measured over 30
// seconds of wall time (ZORV_BENCH_SECONDEN sets another length). Reported
// per wall second: processor seconds of the whole process and of the main
// thread (the rest is the control thread and Qt's own threads), and the
// control cycles run.
//
// Offscreen by default; run under xvfb-run with QT_QPA_PLATFORM=xcb to
// count the traffic with an X server as well. The shipped demo is found as
// in bench_demo (ZORV_DEMODB, else the build's "src/DemoDB").
#include <benchmark/benchmark.h>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "U_basis.h"
#include "benchmain.h"
#include "berichten.h"
#include "mappen.h"
#include "u_f_baov.h"
#include "u_f_mdi.h"
#include "u_programma.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace {

double Seconden(clockid_t Klok) {
  timespec t{};
  clock_gettime(Klok, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Runs the main thread's event loop for Ms of wall time, as the program
// does between its messages.
void Draai(int Ms) {
  QEventLoop lus;
  QTimer::singleShot(Ms, &lus, &QEventLoop::quit);
  lus.exec();
}

bool DraaiTot(const std::function<bool()>& Klaar, int Ms) {
  QElapsedTimer t;
  t.start();
  while (!Klaar()) {
    if (t.elapsed() > Ms) return false;
    Draai(20);
  }
  return true;
}

void BM_RijdendeDemo(benchmark::State& state) {
  const char* env = std::getenv("ZORV_DEMODB");
  const std::string verzonden = env ? env : platform::ProgrammaMap() + "../src/DemoDB";
  const char* duur = std::getenv("ZORV_BENCH_SECONDEN");
  const int seconden = duur && std::atoi(duur) > 0 ? std::atoi(duur) : 30;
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
  double proces = 0, hoofd = 0, muur = 0, cycli = 0, rijdend = 0;
  for (auto _ : state) {
    QDir(QString::fromStdString(U_basis::BepaalDataMap())).removeRecursively();
    u_programma::ZetStandaardOpties();
    u_programma::TVensters v = u_programma::MaakVensters();
    u_f_mdi::Tf_mdi& mdi = *v.Mdi;
    mdi.show();
    mdi.ma_centrale->trigger();
    if (!DraaiTot([&] { return mdi.Besturing && mdi.CommGereed; }, 10000)) {
      state.SkipWithError("de communicatie start niet");
      break;
    }
    mdi.mr_automatisch->trigger();
    // The trains set off.
    Draai(3000);
    const double p0 = Seconden(CLOCK_PROCESS_CPUTIME_ID), h0 = Seconden(CLOCK_THREAD_CPUTIME_ID);
    const int64_t c0 = mdi.CyclusNummer;
    QElapsedTimer klok;
    klok.start();
    Draai(seconden * 1000);
    muur = static_cast<double>(klok.nsecsElapsed()) / 1e9;
    proces = Seconden(CLOCK_PROCESS_CPUTIME_ID) - p0;
    hoofd = Seconden(CLOCK_THREAD_CPUTIME_ID) - h0;
    cycli = static_cast<double>(mdi.CyclusNummer - c0);
    rijdend = mdi.AantalRijdend;
    state.PauseTiming();
    mdi.ma_centrale->trigger();
    DraaiTot([&] { return !mdi.BesturingBezig(); }, 10000);
    mdi.close();
    v.Voortgang.reset();
    mdi.FormDestroy(v.Mdi.get());
    v.Mdi.reset();
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    state.ResumeTiming();
  }
  state.counters["cpu_per_s"] = muur > 0 ? proces / muur : 0;
  state.counters["hoofdthread_per_s"] = muur > 0 ? hoofd / muur : 0;
  state.counters["cycli_per_s"] = muur > 0 ? cycli / muur : 0;
  state.counters["rijdend"] = rijdend;
  u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
  platform::ZetProgrammaMap("");
  platform::ZetGebruikersDataMap("");
}
BENCHMARK(BM_RijdendeDemo)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }
