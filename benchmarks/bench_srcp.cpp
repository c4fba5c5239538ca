// Speed of the SRCP client: information lines handled per second (from a
// stand-in link), and command round trips per second through the scripted
// server on this machine.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tests/support/nepsrcp.cpp"
#include "../tests/support/nepsrcp.h"
#include "ToviComm.h"
#include "benchmain.h"
#include "verbinding.h"

using namespace ToviComm;

// 1000 information lines: feedback, accessory outputs off and power.
static std::string SrcpInfoStroom(int& aantal) {
  std::string s;
  aantal = 0;
  for (int i = 0; i < 250; ++i) {
    // The pass number gives both address and state: pass 0 reports feedback 1 as 0, pass 249
    // reports feedback 250 as 1.
    s += "1000000000.000 100 INFO 8 FB " + std::to_string(i % 1984 + 1) + " " + std::to_string(i & 1) + "\n";
    s += "1000000000.001 100 INFO 6 GA " + std::to_string(i + 1) + " 1 0\n";
    s += "1000000000.002 100 INFO 5 GA " + std::to_string(i + 1) + " 0 1\n";
    s += "1000000000.003 100 INFO 1 POWER " + std::string(i & 1 ? "ON" : "OFF") + "\n";
    aantal += 4;
  }
  return s;
}

static void BM_SrcpInfoRegels(benchmark::State& state) {
  // Filled in by the factory below when com makes its link. From then on com owns the object and
  // this pointer only borrows it, so it is usable only while com keeps that link.
  platform::TNepVerbinding* client = nullptr;
  TToviCom com([&client](platform::TVerbindingSoort) {
    auto v = std::make_unique<platform::TNepVerbinding>();
    client = v.get();
    return std::unique_ptr<platform::TVerbinding>(std::move(v));
  });
  com.SetDigitaalSysteem(13);
  com.OpenVerbinding();
  // The greeting flag and start letters are set by hand, since the stream fed below holds only
  // INFO lines and no greeting.
  com.SRCPGegroet = true;
  com.SRCPStartLetters = "J";
  int events = 0;
  com.OnDDWDoeIets = [&events](TDDWActie, uint16_t, uint16_t, uint16_t) { ++events; };
  int aantal = 0;
  const std::string stroom = SrcpInfoStroom(aantal);
  for (auto _ : state) client->Ontvang(stroom);
  benchmark::DoNotOptimize(events);
  state.SetItemsProcessed(state.iterations() * aantal);
}
BENCHMARK(BM_SrcpInfoRegels);

// One accessory command and its answer through the scripted 0.8 server.
static void BM_SrcpRondreis(benchmark::State& state) {
  // Declared before com, so it is destroyed after com and the client does not outlive its server.
  stationtest::TNepSrcp server(stationtest::TNepSrcp::TGroet::V08);
  TToviCom com;
  com.SetDigitaalSysteem(13);
  com.SRCPZetHost("127.0.0.1");
  com.SRCPZetPoort(server.Poort());
  com.OpenVerbinding();
  com.InitSysteem();
  // Start-up must be over before the timed loop begins, or its traffic would count in the first
  // round trips.
  if (!stationtest::SrcpWachtOp([&] { return com.SRCPOptiesAan() && !com.SRCPIsBezig(); }, 10000)) {
    state.SkipWithError("SRCP start-up did not complete");
    return;
  }
  uint16_t adres = 1;
  for (auto _ : state) {
    com.SRCPWissel(adres, true, true, 0);
    // Waiting until the client is idle again puts the answer inside the iteration; without it only
    // the sending would be timed.
    stationtest::SrcpWachtOp([&] { return !com.SRCPIsBezig(); }, 5000);
    // Runs from 1 to 2000 and then starts again: 2000 % 2000 + 1 = 1.
    adres = static_cast<uint16_t>(adres % 2000 + 1);
  }
  state.SetItemsProcessed(state.iterations());
  com.SluitVerbinding();
}
BENCHMARK(BM_SrcpRondreis);

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, false); }
