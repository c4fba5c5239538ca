// XpressNet speed: commands built and framed per second, frames parsed per
// second from a recorded stream, and command/acknowledge round trips per
// second through the station played on a pseudo-terminal.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <string>

#include "../tests/support/neplenz.h"
#include "ToviComm.h"
#include "benchmain.h"
#include "verbinding.h"

using namespace ToviComm;

namespace {

std::unique_ptr<platform::TVerbinding> NepPoort(platform::TVerbindingSoort) {
  return std::make_unique<platform::TNepVerbinding>();
}

// A stream as a station sends it during a run: acknowledges, feedback
// broadcasts of one and two modules, turnout reports and loco answers.
std::string OpgenomenStroom(int herhalingen) {
  const std::string blok = std::string("\x01\x04\x05", 3) + std::string("\x42\x05\x52\x15", 4) +
                           std::string("\x44\x00\x41\x01\x5C\x58", 6) + std::string("\x42\x02\x25\x65", 4) +
                           std::string("\xA4\x05\x6A\x03\x02\xCA", 6) + std::string("\x61\x01\x60", 3);
  std::string s;
  for (int i = 0; i < herhalingen; ++i) s += blok;
  return s;
}
constexpr int kFramesPerBlok = 6;

}  // namespace

static void BM_LenzCommandos(benchmark::State& state) {
  uint16_t n = 0;
  for (auto _ : state) {
    ++n;
    const TLenzWisselOpdracht w = LenzWisselOpdracht(static_cast<uint8_t>(n), static_cast<uint8_t>(n % 4 + 1),
                                                     (n & 1) != 0, false);
    benchmark::DoNotOptimize(LenzFrame(w.Aan));
    benchmark::DoNotOptimize(LenzFrame(w.Vrij));
    benchmark::DoNotOptimize(LenzFrame(LenzLocInfoOpdracht(n % 9999, 28, true)));
    benchmark::DoNotOptimize(LenzFrame(B(0xE4) + B(0x12) + LenzAdresBytes(n % 9999) + B(0x96)));
  }
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_LenzCommandos);

static void BM_LenzParser(benchmark::State& state) {
  TToviCom com(NepPoort);
  com.SetDigitaalSysteem(3);
  int64_t events = 0;
  com.OnLenzDoeIets = [&events](TLenzAktie, uint16_t, uint16_t, uint8_t, double) { ++events; };
  const std::string stroom = OpgenomenStroom(100);
  for (auto _ : state) {
    // Fed in chunks of 7 bytes, as a serial port delivers them.
    for (std::size_t p = 0; p < stroom.size(); p += 7) com.LenzSimuleerOntvangst(stroom.substr(p, 7));
  }
  benchmark::DoNotOptimize(events);
  state.SetItemsProcessed(state.iterations() * 100 * kFramesPerBlok);
}
BENCHMARK(BM_LenzParser);

static void BM_LenzRondgang(benchmark::State& state) {
  stationtest::TNepLenz centrale;
  if (!centrale.Gereed()) {
    state.SkipWithError("geen pseudo-terminal");
    return;
  }
  TToviCom com;
  com.SetDigitaalSysteem(3);
  com.Poort().Instellingen.Poort = centrale.Pad();
  com.LenzIoMin = 0;
  com.OpenVerbinding();
  com.LenzSimuleerOntvangst(std::string("\x61\x01\x60", 3));  // the station runs
  for (auto _ : state) {
    // A loco command out, the station's 01 04 05 back.
    com.LenzZend(B(0xE4) + B(0x12) + B(0x00) + B(0x03) + B(0x96));
    const auto tot = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (com.LenzZend("") && std::chrono::steady_clock::now() < tot)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  state.SetItemsProcessed(state.iterations());
  com.SluitVerbinding();
}
BENCHMARK(BM_LenzRondgang)->UseRealTime();

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, false); }
