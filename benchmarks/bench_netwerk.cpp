// Speed of the network frame loop: frames taken per second off a receive
// buffer that holds a mixed stream (short state frames, hand-over requests
// and locomotive records, cut at arbitrary places as a socket delivers them).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "u_varnet.h"

namespace {

std::string BenchGemengdeStroom(int Aantal) {
  std::string stroom;
  for (int i = 0; i < Aantal; ++i) {
    switch (i % 4) {
      case 0: stroom += u_varnet::MaakBericht(13, u_varnet::CodeerWoord(i & 0xFFFF) + "1"); break;
      case 1: stroom += u_varnet::MaakBericht(102, ""); break;
      case 2: stroom += u_varnet::MaakBericht(20, std::string(26, 'a') + "2"); break;
      default: stroom += u_varnet::MaakBericht(41, std::string(260, 'r')); break;
    }
  }
  return stroom;
}

}  // namespace

static void BM_NeemBerichtGemengd(benchmark::State& state) {
  const std::string stroom = BenchGemengdeStroom(4000);
  const std::size_t stuk = static_cast<std::size_t>(state.range(0));
  int64_t frames = 0;
  for (auto _ : state) {
    std::string buffer;
    std::string bericht;
    for (std::size_t pos = 0; pos < stroom.size(); pos += stuk) {
      buffer.append(stroom, pos, stuk);
      while (u_varnet::NeemBericht(buffer, bericht) == u_varnet::TNeem::Genomen) {
        benchmark::DoNotOptimize(bericht.data());
        ++frames;
      }
    }
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NeemBerichtGemengd)->Arg(1460)->Arg(65536);

BENCHMARK_MAIN();
