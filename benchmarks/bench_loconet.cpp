// LocoNet: messages built per second, messages parsed per second from a
// recorded stream, and echo round trips per second through the station
// played on a pseudo-terminal.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdlib>
#include <memory>

#include "../tests/support/neploconet.h"
#include "ToviComm.h"
#include "benchmain.h"
#include "verbinding.h"

using ToviComm::B;

static void BM_LNBerichtBouwen(benchmark::State& state) {
  uint16_t adres = 1;
  for (auto _ : state) {
    std::string bericht;
    ToviComm::LNVoegControleToe(ToviComm::LNWisselBericht(adres, (adres & 1) != 0, true), bericht);
    benchmark::DoNotOptimize(bericht);
    adres = static_cast<uint16_t>(adres % 2048 + 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LNBerichtBouwen);

// A stream as the bus carries it: sensor reports, switch requests, slot
// messages of other throttles and contact reports of an Intellibox.
static std::string OpgenomenStroom(int& aantal) {
  std::string stroom;
  aantal = 0;
  auto voeg = [&](const std::string& b) {
    std::string m;
    ToviComm::LNVoegControleToe(b, m);
    stroom += m;
    ++aantal;
  };
  for (int i = 0; i < 200; ++i) {
    voeg(B(0xB2) + B(i & 0x7F) + B(0x10 | (i & 0x20)));
    voeg(B(0xB0) + B(i & 0x7F) + B(0x30));
    voeg(B(0xA0) + B(1 + i % 119) + B(i & 0x7F));
    voeg(B(0xE5) + B(0x10) + B(0) + B(0) + B(0) + B(0x11) + B(0x60) + B(i % 8) + std::string(6, '\0') + B(0x40) +
         B(0x01) + B(0));
  }
  return stroom;
}

static void BM_LNParser(benchmark::State& state) {
  platform::TNepVerbinding* poort = nullptr;
  ToviComm::TToviCom com([&](platform::TVerbindingSoort) {
    auto v = std::make_unique<platform::TNepVerbinding>();
    poort = v.get();
    return std::unique_ptr<platform::TVerbinding>(std::move(v));
  });
  com.SetDigitaalSysteem(14);
  com.OpenVerbinding();
  int meldingen = 0;
  com.OnIBDoeIets = [&](ToviComm::TIBAktie, uint16_t, uint16_t, uint16_t, uint16_t) { ++meldingen; };
  int aantal = 0;
  const std::string stroom = OpgenomenStroom(aantal);
  for (auto _ : state) {
    // In chunks of 64 bytes, as a serial port hands them over.
    for (std::size_t i = 0; i < stroom.size(); i += 64) poort->Ontvang(stroom.substr(i, 64));
  }
  benchmark::DoNotOptimize(meldingen);
  state.SetItemsProcessed(state.iterations() * aantal);
}
BENCHMARK(BM_LNParser);

static void BM_LNEchoRondgang(benchmark::State& state) {
  stationtest::TNepLocoNet station;
  if (!station.Gereed()) {
    state.SkipWithError("geen pseudo-terminal");
    return;
  }
  auto poort = platform::MaakVerbinding(platform::TVerbindingSoort::Serieel);
  poort->Instellingen.Poort = station.Pad();
  poort->Instellingen.Baud = 19200;
  poort->Instellingen.StopBits = 1;
  poort->Open();
  std::string bericht;
  ToviComm::LNVoegControleToe(B(0xB0) + B(0x47) + B(0x11), bericht);
  for (auto _ : state) {
    poort->Schrijf(bericht, 1000);
    const std::string echo = poort->Lees(bericht.size(), 1000);
    if (echo != bericht) {
      state.SkipWithError("geen echo");
      break;
    }
  }
  poort->Sluit();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LNEchoRondgang);

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, false); }
