// Speed of the P50X family and the HSI-88 interface: commands per second
// through the byte layouts, messages per second through the HSI-88 cutter
// and the loco event decoder on a recorded stream, and accessory round trips
// per second through the scripted Intellibox on a pseudo-terminal.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdlib>
#include <memory>
#include <string>

#include "../tests/support/nepp50x.h"
#include "ToviComm.h"
#include "benchmain.h"

namespace {

void BM_IBWisselBytes(benchmark::State& state) {
  uint16_t adres = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ToviComm::IBWisselBytes(adres, (adres & 1) != 0, true));
    adres = static_cast<uint16_t>(adres % 2047 + 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IBWisselBytes);

void BM_IBOpdrachtBytes(benchmark::State& state) {
  const std::string loc = ToviComm::B(0x80) + ToviComm::B(3) + ToviComm::B(0) + ToviComm::B(43) + ToviComm::B(0xF1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ToviComm::IBOpdrachtBytes(loc, "", true, false));
    benchmark::DoNotOptimize(ToviComm::IBOpdrachtBytes("", ToviComm::B(5) + ToviComm::B(3), false, false));
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_IBOpdrachtBytes);

// A recorded stream: a state answer of 31 modules, then change reports.
std::string HsiStroom() {
  std::string s = "m" + stationtest::Byte(31);
  for (int m = 1; m <= 31; ++m) s += stationtest::Byte(m) + stationtest::Byte(m * 3) + stationtest::Byte(m * 5);
  s += "\r";
  for (int i = 0; i < 500; ++i)
    s += "i" + stationtest::Byte(1) + stationtest::Byte(1 + i % 31) + stationtest::Byte(i) + stationtest::Byte(~i) +
         "\r";
  return s;
}

void BM_HSIKnipBerichten(benchmark::State& state) {
  const std::string stroom = HsiStroom();
  std::size_t berichten = 0;
  for (auto _ : state) {
    // Delivered in chunks of 7 bytes, as a port hands them over.
    std::string ontvangst;
    for (std::size_t p = 0; p < stroom.size(); p += 7) {
      ontvangst += stroom.substr(p, 7);
      berichten += ToviComm::HSIKnipBerichten(ontvangst, 31).size();
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(berichten));
}
BENCHMARK(BM_HSIKnipBerichten);

void BM_IBLeesLocEvent(benchmark::State& state) {
  std::string stroom;
  for (int i = 0; i < 256; ++i)
    stroom += stationtest::Byte(i & 0x7F) + stationtest::Byte(i) + stationtest::Byte(i) + stationtest::Byte(i >> 2) +
              stationtest::Byte(1);
  for (auto _ : state)
    for (std::size_t p = 0; p < stroom.size(); p += 5)
      benchmark::DoNotOptimize(ToviComm::IBLeesLocEvent(stroom.substr(p, 5)));
  state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_IBLeesLocEvent);

// Accessory commands with their reply byte through the scripted interface.
void BM_IBWisselRondgang(benchmark::State& state) {
  stationtest::TNepP50X centrale;
  if (!centrale.Gereed()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  setenv("ZORV_COM8", centrale.Pad().c_str(), 1);
  ToviComm::TToviCom com;
  com.SetDigitaalSysteem(5);
  com.Poort().Instellingen.Poort = "com8";
  com.OpenVerbinding();
  if (!com.GetVerbindingOke()) {
    state.SkipWithError("interface not found");
    return;
  }
  uint16_t adres = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(com.IBWissel(adres, true, false));
    adres = static_cast<uint16_t>(adres % 200 + 1);
  }
  state.SetItemsProcessed(state.iterations());
  com.SluitVerbinding();
  unsetenv("ZORV_COM8");
}
BENCHMARK(BM_IBWisselRondgang)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, false); }
