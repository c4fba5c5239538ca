// What the running program costs: the program's own start on the demo
// (offscreen, without a command station), "&Centrale eenheid" and
// "Geheel automatisch", so that the demo's three trains go round with the
// real control thread and the occupancy simulation of the demo mode. After a
// few seconds to get going, the program runs its message loop for the
// number of seconds the argument names (30 by default) and reports:
// - cpu_kern: processor seconds of the whole process per second of wall time
//   (1.0 is one core busy all the time);
// - hoofd_kern, besturing_kern: the same for the main thread, which runs
//   every cycle, and for the control thread, which only paces them;
// - cycli_per_s: control cycles per second of wall time;
// - blokwissels: how often a train entered another block (that the trains ran).
//
// The shipped files are found in ZORV_DEMODB when set, else in the build's
// "src/DemoDB" beside this program's folder.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

#include "U_basis.h"
#include "benchmain.h"
#include "berichten.h"
#include "u_f_baov.h"
#include "u_f_blbl.h"
#include "u_f_lory.h"
#include "u_besturingsloop.h"
#include "u_f_mdi.h"
#include "u_f_over.h"
#include "mappen.h"
#include "u_lok.h"
#include "u_programma.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"

namespace {

// Processor seconds of a clock of this process.
double CpuSeconden(clockid_t Klok) {
  timespec t{};
  clock_gettime(Klok, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Processor seconds of the thread of this process with the name Naam, read
// from /proc (user plus system time); -1 when there is no such thread.
double ThreadCpuSeconden(const std::string& Naam) {
  const QDir taken("/proc/self/task");
  for (const QString& tid : taken.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const std::string pad = "/proc/self/task/" + tid.toStdString();
    std::ifstream comm(pad + "/comm");
    std::string naam;
    std::getline(comm, naam);
    if (naam != Naam) continue;
    std::ifstream stat(pad + "/stat");
    std::string regel;
    std::getline(stat, regel);
    // The fields after the name in brackets; utime and stime are the 14th
    // and 15th of the line, the 12th and 13th after the name.
    const size_t haak = regel.rfind(')');
    if (haak == std::string::npos) return -1;
    std::istringstream rest(regel.substr(haak + 2));
    std::string veld;
    long long utime = 0, stime = 0;
    for (int i = 1; i <= 13 && rest >> veld; ++i) {
      if (i == 12) utime = std::stoll(veld);
      if (i == 13) stime = std::stoll(veld);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  return -1;
}

// Runs the message loop until Klaar holds or Ms milliseconds have passed;
// Klaar is asked every Elk ms. The loop waits for its messages as the
// program's own loop does, so it costs no processor time of its own.
bool DraaiTot(const std::function<bool()>& Klaar, int64_t Ms, int Elk = 20) {
  if (Klaar()) return true;
  QEventLoop lus;
  bool klaar = false;
  QTimer kijk;
  QObject::connect(&kijk, &QTimer::timeout, &lus, [&] {
    if (Klaar()) {
      klaar = true;
      lus.quit();
    }
  });
  kijk.start(Elk);
  QTimer::singleShot(static_cast<int>(Ms), &lus, &QEventLoop::quit);
  lus.exec();
  return klaar;
}

void BM_RijdendeDemo(benchmark::State& state) {
  const int64_t meetMs = state.range(0) * 1000;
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
  u_f_lory::RegistreerRijwindow();
  u_f_over::RegistreerOverzicht();
  u_f_blbl::RegistreerBlokDialogen();
  platform::BerichtVanger vanger;

  double kern = 0, hoofd = 0, besturing = 0, cycli = 0, blokwissels = 0, laatsteSeconde = 0;
  for (auto _ : state) {
    QDir(QString::fromStdString(U_basis::BepaalDataMap())).removeRecursively();
    u_programma::ZetStandaardOpties();
    u_programma::TVensters v = u_programma::MaakVensters();
    u_f_mdi::Tf_mdi* mdi = v.Mdi.get();
    mdi->show();
    if (!DraaiTot([&] { return mdi->isEnabled() && !mdi->OpstartBezig && mdi->LokRijen.size() == 3; }, 60000)) {
      state.SkipWithError("de demo is niet geladen");
      break;
    }
    mdi->ma_centrale->trigger();
    if (!DraaiTot([&] { return mdi->CommGereed && u_varia::BesturingLoopt; }, 10000)) {
      state.SkipWithError("de communicatie is niet gestart");
      break;
    }
    mdi->mr_automatisch->trigger();
    DraaiTot([] { return false; }, 3000);

    std::map<u_lok::TLokRij*, u_varrdn::TBlok*> blok;
    for (u_lok::TLokRij* r : mdi->LokRijen) blok[r] = r->HuidigBlok;
    int wissels = 0;
    const int64_t start = u_tick::GeefTickCount();
    const double proces0 = CpuSeconden(CLOCK_PROCESS_CPUTIME_ID);
    const double hoofd0 = CpuSeconden(CLOCK_THREAD_CPUTIME_ID);
    const double besturing0 = ThreadCpuSeconden("TBesturing");
    const int64_t cyclus0 = mdi->Besturingsloop().CyclusNummer;
    DraaiTot(
        [&] {
          for (u_lok::TLokRij* r : mdi->LokRijen)
            if (r->HuidigBlok != blok[r]) {
              blok[r] = r->HuidigBlok;
              ++wissels;
            }
          return false;
        },
        meetMs, 100);
    const double wand = static_cast<double>(u_tick::GeefTickCount() - start) / 1000.0;
    kern = (CpuSeconden(CLOCK_PROCESS_CPUTIME_ID) - proces0) / wand;
    hoofd = (CpuSeconden(CLOCK_THREAD_CPUTIME_ID) - hoofd0) / wand;
    besturing = besturing0 < 0 ? -1 : (ThreadCpuSeconden("TBesturing") - besturing0) / wand;
    cycli = static_cast<double>(mdi->Besturingsloop().CyclusNummer - cyclus0) / wand;
    laatsteSeconde = static_cast<double>(mdi->Besturingsloop().CycliVorigeSeconde);
    blokwissels = wissels;

    state.PauseTiming();
    mdi->ma_centrale->trigger();
    DraaiTot([&] { return !mdi->BesturingBezig(); }, 10000);
    mdi->close();
    v.Voortgang.reset();
    mdi->FormDestroy(mdi);
    v.Mdi.reset();
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    state.ResumeTiming();
  }
  state.counters["cpu_kern"] = kern;
  state.counters["hoofd_kern"] = hoofd;
  state.counters["besturing_kern"] = besturing;
  state.counters["cycli_per_s"] = cycli;
  state.counters["cycli_vorige_seconde"] = laatsteSeconde;
  state.counters["blokwissels"] = blokwissels;
  u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
  platform::ZetProgrammaMap("");
  platform::ZetGebruikersDataMap("");
}
BENCHMARK(BM_RijdendeDemo)->Arg(30)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }
