// Speed of expanding a block list with alternatives into all its lines
// (the train routes' WerkAlternatievenUit): 12 items of 2 alternatives each give 4,096
// lines of 12 blocks. The rule editor and the restriction builder of the
// engine expand such lists.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "benchmain.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_treinroutes.h"

namespace {

void BM_WerkAlternatievenUit(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  std::string tekst;
  for (int i = 1; i <= items; ++i) tekst += (i > 1 ? "," : "") + std::to_string(i) + "|" + std::to_string(100 + i);
  platform::BerichtVanger vanger;
  u_f_mdi::Tf_mdi mdi;
  std::string uit;
  for (auto _ : state) {
    mdi.Treinroutes().WerkAlternatievenUit(tekst, uit);
    benchmark::DoNotOptimize(uit.data());
  }
  state.counters["regels"] = static_cast<double>(std::count(uit.begin(), uit.end(), '\n') + 1);
  state.counters["tekens"] = static_cast<double>(uit.size());
}
BENCHMARK(BM_WerkAlternatievenUit)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }
