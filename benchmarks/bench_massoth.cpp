// Speed of the Massoth message builder and receive parser and of the HCCM
// latch selection bytes, without a port.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ToviComm.h"
#include "verbinding.h"

using namespace ToviComm;

static void BM_MassothBericht(benchmark::State& state) {
  uint16_t adres = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(MassothBericht(1, MassothAdresBytes(adres) + B(0x85)));
    // The mask keeps the address within 14 bits: after 16383 it starts again at 0.
    adres = static_cast<uint16_t>((adres + 1) & 0x3FFF);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MassothBericht);

static void BM_HCCMLKKBytes(benchmark::State& state) {
  int n = 1;
  for (auto _ : state) {
    const THCCMLKKPlek p = HCCMLKKPlek(n);
    benchmark::DoNotOptimize(HCCMLKKDataByte(p.Sub, n * 7));
    // Runs n through 1 to 256 and back to 1, so the second argument above goes from 7 to 1792.
    n = n % 256 + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HCCMLKKBytes);

// A recorded stream: feedback, loco drive, function and accessory reports
// and a status report, 1000 messages.
static std::string MassothStroom(int& aantal) {
  // The first four messages are framed by MassothBericht; the fifth is written out as its four raw
  // bytes.
  const std::string soorten[] = {
      MassothBericht(11, B(0x00) + B(0x24)), MassothBericht(1, B(0x00) + B(0x03) + B(0x85)),
      MassothBericht(2, B(0x00) + B(0x03) + B(0x23)), MassothBericht(10, B(0x04) + B(0xB1)),
      B(0x00) + B(0x01) + B(0x01) + B(0x00)};
  std::string s;
  aantal = 0;
  for (int i = 0; i < 200; ++i)
    for (const std::string& m : soorten) {
      s += m;
      ++aantal;
    }
  return s;
}

static void BM_MassothOntvang(benchmark::State& state) {
  platform::TNepVerbinding* poort = nullptr;
  TToviCom com([&poort](platform::TVerbindingSoort) {
    auto v = std::make_unique<platform::TNepVerbinding>();
    // The component takes ownership of the link, so this raw pointer is the benchmark's only way
    // to feed it input. It may be used only while com keeps that link.
    poort = v.get();
    return std::unique_ptr<platform::TVerbinding>(std::move(v));
  });
  com.SetDigitaalSysteem(16);
  com.OpenVerbinding();
  int events = 0;
  com.OnMassothDoeIets = [&events](TMassothActie, uint16_t, uint16_t, uint16_t) { ++events; };
  int aantal = 0;
  const std::string stroom = MassothStroom(aantal);
  for (auto _ : state) {
    // Assigning replaces whatever input is left, so each pass starts with exactly one copy of the
    // stream.
    poort->Invoer = stroom;
    com.MassothOntvang();
  }
  benchmark::DoNotOptimize(events);
  // Counts the messages offered, 200 * 5 = 1000 per pass, and not the callbacks counted in events.
  state.SetItemsProcessed(state.iterations() * aantal);
}
BENCHMARK(BM_MassothOntvang);

BENCHMARK_MAIN();
