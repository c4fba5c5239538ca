// Speed of one control cycle (the control run's BVerwerkRun) on a large layout:
// 500 blocks, 2,000 occupancy points on s88 modules of 16 inputs, 100 run
// records. The model is put into the main window's lists by hand (no
// database, no port); communication counts as ready, so every cycle runs the
// main work. The cycle's sleep that gives the processor back is left out:
// it would measure the sleep, not the work.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>

#include "benchmain.h"
#include "u_besturingsloop.h"
#include "u_f_mdi.h"
#include "u_lok.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"

namespace {

constexpr int kBlokken = 500;
constexpr int kPunten = 2000;
constexpr int kPuntenPerModule = 16;
constexpr int kLokken = 100;

// Fills the model lists of the window: blocks, modules with their points
// (every point also the block's), and run records standing in blocks.
void BouwModel(u_f_mdi::Tf_mdi& mdi) {
  for (int i = 0; i < kBlokken; ++i) {
    auto* b = new u_varrdn::TBlok;
    b->Id = 1000 + i;
    b->Nummer = static_cast<uint16_t>(i + 1);
    mdi.Blokken.push_back(b);
  }
  mdi.EersteBezetNr = 1;
  u_varrdn::TBezetmelder* module = nullptr;
  for (int n = 0; n < kPunten; ++n) {
    if (n % kPuntenPerModule == 0) {
      module = new u_varrdn::TBezetmelder;
      module->Nummer = static_cast<int16_t>(n / kPuntenPerModule + 1);
      module->Soort = "B";
      module->EersteNr = static_cast<uint16_t>(n + 1);
      module->Aantal = 1;
      mdi.Bezetmelders.push_back(module);
    }
    auto* p = new u_varrdn::TBezet;
    p->Nummer = n + 1;
    p->Module = module;
    p->Blok = mdi.Blokken[static_cast<size_t>(n % kBlokken)];
    mdi.Bezetmeldpunten.push_back(p);
  }
  for (int i = 0; i < kLokken; ++i) {
    u_lok::TLokRij* rij = u_lok::MaakLokRij();
    if (!rij) continue;
    rij->HuidigBlok = mdi.Blokken[static_cast<size_t>(i * (kBlokken / kLokken))];
    rij->HuidigBlok->Lok = rij;
    rij->HuidigBlok->Status = 2;
    mdi.LokRijen.push_back(rij);
  }
  mdi.HeeftBezetmelders = true;
}

void BM_BVerwerkRun(benchmark::State& state) {
  u_varia::CyclusSlaap = 0;
  u_varia::NetwerkModus = false;
  u_varia::IsWdqDatabase = false;
  u_varia::DigitaalSysteem = 3;
  u_f_mdi::Tf_mdi mdi;
  BouwModel(mdi);
  mdi.IsNT = false;       // no sleep at the end of the cycle
  mdi.CommGereed = true;  // the handshake is done: the main work runs
  mdi.EventsVanaf = 0;    // the feedback is read from the first cycle on
  for (auto _ : state) mdi.Besturingsloop().BVerwerkRun();
  state.counters["blokken"] = static_cast<double>(mdi.Blokken.size());
  state.counters["punten"] = static_cast<double>(mdi.Bezetmeldpunten.size());
  state.counters["lokken"] = static_cast<double>(mdi.LokRijen.size());
}
BENCHMARK(BM_BVerwerkRun)->Unit(benchmark::kNanosecond);

// The same cycle with the locos ordered by least distance (the sort of
// every cycle) and 50 route releases that stay pending.
constexpr int kVrijgaven = 50;

void BM_BVerwerkRunVoorrang2(benchmark::State& state) {
  u_varia::CyclusSlaap = 0;
  u_varia::NetwerkModus = false;
  u_varia::IsWdqDatabase = false;
  u_varia::DigitaalSysteem = 3;
  const uint8_t voorrang = u_varia::VoorrangType;
  u_varia::VoorrangType = 2;
  u_f_mdi::Tf_mdi mdi;
  BouwModel(mdi);
  int i = 0;
  for (u_lok::TLokRij* rij : mdi.LokRijen) {
    // Distances that differ, so that the sort has work to do.
    rij->KilometersStart = 0;
    rij->Kilometers = static_cast<double>((i++ * 37) % kLokken) + 0.5;
  }
  for (int v = 0; v < kVrijgaven; ++v) mdi.VrijgaveWisselstraten.push_back(new u_varrdn::TVrijgevenWisselstraat());
  mdi.IsNT = false;
  mdi.CommGereed = true;
  mdi.EventsVanaf = 0;
  for (auto _ : state) mdi.Besturingsloop().BVerwerkRun();
  state.counters["lokken"] = static_cast<double>(mdi.LokRijen.size());
  state.counters["vrijgaven"] = static_cast<double>(mdi.VrijgaveWisselstraten.size());
  u_varia::VoorrangType = voorrang;
}
BENCHMARK(BM_BVerwerkRunVoorrang2)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }
