// Speed of the loco overview's timer refresh (Tf_over::VerversRegels) with
// 100 active locos: Arg 0 nothing changed since the last refresh (every cell
// compared, none written), Arg 1 every loco's speed and block text changed.
#include <benchmark/benchmark.h>

#include <QMdiArea>
#include <string>

#include "benchmain.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_f_over.h"
#include "u_lok.h"
#include "u_lok_rij.h"
#include "u_varia.h"

namespace {

void BM_VerversRegels(benchmark::State& state) {
  platform::BerichtVanger vanger;
  u_varia::IniFile.reset();
  const bool wissel = state.range(0) != 0;
  u_f_mdi::Tf_mdi mdi;
  mdi.MaakMdiArea();
  auto* over = new u_f_over::Tf_over(mdi.MdiArea);
  mdi.f_over = over;
  for (int i = 0; i < 100; ++i) {
    u_lok::TLokRij* r = u_lok::MaakLokRij();
    r->LokId = i + 1;
    r->DecoderAdres = static_cast<uint16_t>(i + 1);
    r->KorteNaam = "Lok " + std::to_string(i + 1);
    r->NaamAdres = "(" + std::to_string(i + 1) + ") " + r->KorteNaam;
    r->SnelheidsModus = 1;
    // Step s runs at 5 * s, so each step has its own speed: step 1 gives 5 and step 14 gives 70.
    for (size_t s = 0; s < r->Snelheid.size(); ++s) r->Snelheid[s] = static_cast<int16_t>(5 * s);
    mdi.LokRijen.push_back(r);
    over->ZetRegel(r, false);
  }
  over->HersorteerRegels();
  // One refresh before timing brings the cells up to date, so that with Arg 0 the timed calls find
  // nothing to write.
  over->VerversRegels(false);
  uint8_t stap = 0;
  for (auto _ : state) {
    if (wissel) {
      // Runs 1 to 14 and round again (14 % 14 + 1 = 1), so the value differs from the previous
      // iteration's.
      stap = static_cast<uint8_t>(stap % 14 + 1);
      for (u_lok::TLokRij* r : mdi.LokRijen) {
        r->Stap = stap;
        // Mirrors the step within 1 to 14: step 1 asks for 14. These assignments are timed too,
        // for Arg 1 only.
        r->GewensteStap = static_cast<uint8_t>(15 - stap);
      }
    }
    over->VerversRegels(false);
  }
  state.counters["lokken"] = static_cast<double>(mdi.LokRijen.size());
  // The rows were made from these locos, so they go before the locos are destroyed; the list is
  // emptied last, leaving mdi no dangling pointers when it is destructed.
  over->WisRegels();
  for (u_lok::TLokRij* r : mdi.LokRijen) u_lok::VernietigLokRij(r);
  mdi.LokRijen.clear();
}
BENCHMARK(BM_VerversRegels)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }
