// Speed of the locomotives' control step (u_lok::VerwerkLok): one pass over
// 100 locomotives running by themselves ("Geheel automatisch") on the large
// generated layout of 500 blocks in a ring, without a port, so the detector
// reports are the simulated ones the runs give. Each iteration is 10 ms of
// layout time: every locomotive takes its step, then the simulated reports
// are applied, as the control cycle and the test timer do.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <string>

#include "benchmain.h"
#include "berichten.h"
#include "grotebaan.h"
#include "u_f_mdi.h"
#include "u_lok.h"
#include "u_lok_automatisch.h"
#include "u_lok_positie.h"
#include "u_lok_stap.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"

namespace {

uint32_t klok = 1000;

void BM_VerwerkLok(benchmark::State& state) {
  u_tick::ZetSysteemTeller([] { return klok; });
  QTemporaryDir tijdelijk;
  u_varia::BasisDir = tijdelijk.path().toStdString() + "/databases";
  u_varia::DatabaseNaam = "groot";
  u_varia::IniFile.reset();
  u_varia::DigitaalSysteem = 0;
  u_varia::CommPort = 0;
  u_varia::Uitgebreid = false;
  u_varia::BlokSysteem = false;
  u_varia::AdresControle = false;
  const std::string map = u_varia::BasisDir + "/groot/";
  QDir().mkpath(QString::fromStdString(map));
  grotebaan::MaakDatabase(map);
  platform::BerichtVanger vanger;
  u_varfil::LeesAlleFiles();
  {
    u_f_mdi::Tf_mdi mdi;
    mdi.BaanGeladen = true;
    mdi.Aanmaken_Blokgegevens();
    mdi.Aanmaken_Locomotieven();
    mdi.SoortRijdenClick(mdi.mr_automatisch);
    // Every fifth block holds a locomotive, come from the block before it.
    const int afstand = grotebaan::kBlokken / grotebaan::kLokken;
    int i = 0, automatisch = 0;
    for (u_lok::TLokRij* rij : mdi.LokRijen) {
      const int b = (i++ * afstand) % grotebaan::kBlokken;
      u_varrdn::TBlok* blok = mdi.ZoekBlok(1000 + b);
      u_varrdn::TBlok* vorig = mdi.ZoekBlok(1000 + (b + grotebaan::kBlokken - 1) % grotebaan::kBlokken);
      if (!blok || !vorig) continue;
      u_lok::ZetVorigBlok(rij, vorig);
      u_lok::ZetInBlok(rij, blok);
      if (u_lok::StartAutomatischRijden(rij, 0, 0, "")) ++automatisch;
    }
    for (auto _ : state) {
      klok += 10;
      u_varia::TickNu = u_tick::GeefTickCount();
      for (u_lok::TLokRij* rij : mdi.LokRijen) u_lok::VerwerkLok(*rij);
      mdi.Simulatie().VerwerkSimulatieMeldingen();
    }
    state.counters["lokken"] = static_cast<double>(mdi.LokRijen.size());
    state.counters["automatisch"] = static_cast<double>(automatisch);
    state.counters["blokken"] = static_cast<double>(mdi.Blokken.size());
  }
  u_varfil::SluitAlleFiles();
  u_tick::ZetSysteemTeller({});
}
BENCHMARK(BM_VerwerkLok)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }
