// Speed of one signal step of the cycle (TSeinstanden::BepaalSeinstanden) on a
// generated model: a ring of 500 blocks, 300 controlled two-aspect signals
// (half clear by default, half at danger; every third has two targets, the
// next block and the one after) and 100 automatic trains, every other one
// about to leave with its next block reserved. No database, no port.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Sein.h"
#include "benchmain.h"
#include "u_f_mdi.h"
#include "u_lok_rij.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_seinstanden.h"

namespace {

constexpr int kSeinBlokken = 500;
constexpr int kSeinen = 300;
constexpr int kSeinTreinen = 100;

struct SeinBenchModel {
  // The signals outlive the window that holds their controls.
  std::vector<std::unique_ptr<Wissels::TSein>> seinen;
  u_f_mdi::Tf_mdi mdi;
  std::vector<u_lok::TLokRij*> rijen;

  SeinBenchModel() {
    for (int i = 0; i < kSeinBlokken; ++i) {
      auto* b = new u_varrdn::TBlok;
      b->Id = 1000 + i;
      b->Nummer = static_cast<uint16_t>(i + 1);
      mdi.Blokken.push_back(b);
    }
    auto blok = [&](int i) { return mdi.Blokken[static_cast<size_t>(i % kSeinBlokken)]; };
    for (int i = 0; i < kSeinen; ++i) {
      seinen.push_back(std::make_unique<Wissels::TSein>());
      Wissels::TSein* s = seinen.back().get();
      uint8_t slot = 0;
      for (uint8_t betekenis : {0, 2}) {
        Wissels::TNieuweStand n;
        n.Slot = slot;
        n.Id = ++slot;
        n.Betekenis = betekenis;
        n.Plaatje = "N2B";
        s->VoegStandToe(n);
      }
      auto* c = new u_varrdn::TSeinBesturing;
      const int plaats = i * kSeinBlokken / kSeinen;
      c->Sein = s;
      c->Blok = blok(plaats);
      c->Blokken = {blok(plaats + 1)};
      if (i % 3 == 0) c->Blokken.push_back(blok(plaats + 2));
      c->Waarde = i % 2 ? 1 : 0;
      mdi.SeinBesturingen.push_back(c);
    }
    for (int i = 0; i < kSeinTreinen; ++i) {
      u_lok::TLokRij* r = u_lok::MaakLokRij();
      if (!r) continue;
      r->HuidigBlok = blok(i * kSeinBlokken / kSeinTreinen);
      r->Automatisch = true;
      r->HuidigBlok->Lok = r;
      r->HuidigBlok->Status = 2;
      if (i % 2 == 0) {
        r->VolgendBlok = blok(i * kSeinBlokken / kSeinTreinen + 1);
        r->RouteGezet = true;
        r->VolgendBlok->Status = 1;
      }
      rijen.push_back(r);
      mdi.LokRijen.push_back(r);
    }
  }
  ~SeinBenchModel() {
    mdi.LokRijen.clear();
    for (u_varrdn::TBlok* b : mdi.Blokken) b->Lok = nullptr;
    for (u_lok::TLokRij* r : rijen) {
      r->HuidigBlok = r->VolgendBlok = nullptr;
      r->GereserveerdeBlokken.clear();
      u_lok::VernietigLokRij(r);
    }
  }
};

void BM_BepaalSeinstanden(benchmark::State& state) {
  u_varia::NetwerkModus = false;
  u_varia::TickNu = 100000;
  SeinBenchModel model;
  for (auto _ : state) {
    u_varia::TickNu += 50;
    model.mdi.Seinstanden().BepaalSeinstanden();
  }
  int veilig = 0;
  for (const auto& s : model.seinen) veilig += s->SeinStand == Wissels::ssVeilig;
  state.counters["seinen"] = kSeinen;
  state.counters["veilig"] = veilig;
}
BENCHMARK(BM_BepaalSeinstanden)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }
