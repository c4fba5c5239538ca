// DINAMO: commands per second through the encoders and frames per second
// through the frame cutter on a recorded stream of the unit's answers.
#include <benchmark/benchmark.h>

#include <string>

#include "ToviComm.h"

using namespace ToviComm;

static void BM_DinMagneetFrame(benchmark::State& state) {
  uint16_t n = 1;
  uint8_t toggle = 0;
  for (auto _ : state) {
    const TDinBerichten r = DinMagneetBerichten(false, n, true, 500);
    benchmark::DoNotOptimize(DinFrame(r.Berichten.front(), false, toggle));
    n = static_cast<uint16_t>(n % 128 + 1);
    toggle ^= 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DinMagneetFrame);

static void BM_DinStuurBlokFrame(benchmark::State& state) {
  uint16_t blok = 1;
  for (auto _ : state) {
    const TDinBerichten r = DinStuurBlokBerichten(true, blok, 300, false, 12, true, 0);
    benchmark::DoNotOptimize(DinFrame(r.Berichten.front(), true, 0));
    blok = static_cast<uint16_t>(blok % 256 + 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DinStuurBlokFrame);

// A recorded stream: empty answers, input reports, turnout feedback and the
// odd byte with bit 7 set, as a 3.0 unit sends them.
static std::string Opname() {
  auto frame = [](const std::string& m, int bits) {
    std::string f(1, static_cast<char>(m.size() | bits));
    f += m;
    return f + static_cast<char>(DinControleByte(f));
  };
  std::string s;
  for (int i = 0; i < 256; ++i) {
    s += frame("", i % 7 == 0 ? 0x10 : 0);
    s += frame(std::string{static_cast<char>(0x50 | (i & 0x0F)), static_cast<char>(i & 0x7F)}, 0);
    s += frame(std::string{static_cast<char>(0x14), static_cast<char>(i & 0x7F)}, 0);
    if (i % 16 == 0) s += static_cast<char>(0xF0);
  }
  return s;
}

static void BM_DinKnipFrames(benchmark::State& state) {
  const std::string opname = Opname();
  int64_t frames = 0;
  for (auto _ : state) {
    std::string ontvangst = opname;
    frames += static_cast<int64_t>(DinKnipFrames(ontvangst, true).size());
  }
  state.SetItemsProcessed(frames);
}
BENCHMARK(BM_DinKnipFrames);

BENCHMARK_MAIN();
