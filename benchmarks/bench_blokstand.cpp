// Speed of saving and restoring the state of the blocks on the large
// generated database of grotebaan.h (500 blocks): every block has something
// to keep (blocked by hand, a stored train with its type, a claim), so each
// writes its BSAV line. Each iteration writes "save.txt", clears the blocks
// and restores them from the file.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <string>

#include "benchmain.h"
#include "berichten.h"
#include "grotedatabase.h"
#include "u_f_baov.h"
#include "u_f_mdi.h"
#include "u_loopstand.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"

namespace {

void GeefBlokkenStand(u_f_mdi::Tf_mdi& mdi) {
  int i = 0;
  for (u_varrdn::TBlok* b : mdi.Blokken) {
    b->HandBlok = i % 3 == 0;
    b->BewaardeLengte = static_cast<uint16_t>(50 + i % 400);
    b->BewaardTreintype = i % 7;
    b->Claims = {std::to_string(i % 100 + 1)};
    ++i;
  }
}

void WisBlokken(u_f_mdi::Tf_mdi& mdi) {
  for (u_varrdn::TBlok* b : mdi.Blokken) {
    b->HandBlok = false;
    b->BewaardeLengte = 0;
    b->BewaardTreintype = -1;
    b->Claims.clear();
  }
}

void BM_BewaarEnHerstelBlokken(benchmark::State& state) {
  QTemporaryDir tijdelijk;
  platform::BerichtVanger vanger;  // messages are caught, never shown
  grotebaan::OpenDatabase(tijdelijk.path().toStdString(), false);
  u_f_baov::RegistreerBaanoverzicht();
  {
    u_f_mdi::Tf_mdi mdi;
    mdi.BaanGeladen = true;
    mdi.Aanmaken_Blokgegevens();
    mdi.Aanmaken_Locomotieven();
    GeefBlokkenStand(mdi);
    int hersteld = 0;
    for (auto _ : state) {
      mdi.Loopstand().BewaarStand();
      state.PauseTiming();
      WisBlokken(mdi);
      state.ResumeTiming();
      mdi.Loopstand().LeesVorigeStand(false);
      hersteld = 0;
      for (const u_varrdn::TBlok* b : mdi.Blokken) hersteld += b->BewaardeLengte != 0;
    }
    state.counters["blokken"] = static_cast<double>(mdi.Blokken.size());
    state.counters["hersteld"] = hersteld;
    state.counters["meldingen"] = static_cast<double>(vanger.berichten.size());
  }
  u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
  u_varfil::SluitAlleFiles();
}
BENCHMARK(BM_BewaarEnHerstelBlokken)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }
