// Speed of the clock read in every control cycle.
#include <benchmark/benchmark.h>

#include "u_tick.h"

static void BM_GeefTickCount(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(u_tick::GeefTickCount());
}
BENCHMARK(BM_GeefTickCount);

BENCHMARK_MAIN();
