// Märklin 6050 / EDiTS and EDiTS-Pro: commands per second through the byte
// layouts and through the component on a stand-in link (no gaps), and event
// pairs per second read from a recorded EDiTS-Pro answer stream.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ToviComm.h"
#include "verbinding.h"

namespace {

std::unique_ptr<ToviComm::TToviCom> MaakCom(uint8_t systeem, platform::TNepVerbinding*& poort) {
  auto com = std::make_unique<ToviComm::TToviCom>([&poort](platform::TVerbindingSoort) {
    auto v = std::make_unique<platform::TNepVerbinding>();
    poort = v.get();
    return std::unique_ptr<platform::TVerbinding>(std::move(v));
  });
  com->SetDigitaalSysteem(systeem);
  com->OpenVerbinding();
  return com;
}

void BM_MarklinWisselOpdracht(benchmark::State& state) {
  uint16_t adres = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ToviComm::MarklinWisselOpdracht(adres, (adres & 1) != 0));
    adres = static_cast<uint16_t>(adres % 1024 + 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MarklinWisselOpdracht);

void BM_EPRijtuigWaarde(benchmark::State& state) {
  const std::string functies = "A1B0C1D1";
  for (auto _ : state) benchmark::DoNotOptimize(ToviComm::EPRijtuigWaarde(functies, true, false));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EPRijtuigWaarde);

// Loco commands through the component: the CTS check, the queue test and
// the write to the link.
void BM_MarklinLoc(benchmark::State& state) {
  platform::TNepVerbinding* poort = nullptr;
  auto com = MaakCom(2, poort);
  com->StroomAan = true;
  com->MarklinMintLoc = 0;
  com->MarklinMintAll = 0;
  uint8_t adres = 1;
  for (auto _ : state) {
    com->MarklinLoc(static_cast<uint8_t>(adres & 0x0F), adres);
    adres = static_cast<uint8_t>(adres % 80 + 1);
    if (poort->Geschreven.size() > 4096) {
      poort->Geschreven.clear();
      poort->Schrijfacties.clear();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MarklinLoc);

// One event poll: 0xBE / 0xBF + n pairs answered from a recorded stream of
// eight events, then "none".
void BM_EPLeesEvents(benchmark::State& state) {
  platform::TNepVerbinding* poort = nullptr;
  auto com = MaakCom(8, poort);
  com->EPZendPauze = 0;
  uint64_t paren = 0;
  com->OnEPDoeIets = [&paren](ToviComm::TEPAktie, uint16_t, uint16_t, uint16_t, uint16_t) { ++paren; };
  const std::string opname = "\x05\x81\x06\x00\x07\x10\x08\x11\x09\x40\x0A\x01\x0B\x02\x0C\x03\x40";
  std::size_t plek = 0;
  poort->Antwoorder = [&](const std::string&) {
    const std::string a(1, opname[plek]);
    plek = (plek + 1) % opname.size();
    return a;
  };
  for (auto _ : state) {
    com->EPLeesEvents("");
    poort->Geschreven.clear();
    poort->Schrijfacties.clear();
    poort->Leesacties.clear();
  }
  state.counters["paren/s"] = benchmark::Counter(static_cast<double>(paren), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EPLeesEvents);

}  // namespace

BENCHMARK_MAIN();
