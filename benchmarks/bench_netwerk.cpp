// Speed of the network frame loop: frames taken per second off a receive
// buffer that holds a mixed stream (short state frames, hand-over requests
// and locomotive records, cut at arbitrary places as a socket delivers them);
// and block states (code 13) per second from one main window to another
// through the scripted server's relay on this machine.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>
#include <string>
#include <vector>

#include "../tests/support/nepnetwerk.cpp"
#include "../tests/support/nepnetwerk.h"
#include "benchmain.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_f_mdi_netwerk.h"
#include "u_varia.h"
#include "u_varnet.h"
#include "u_varrdn_blok.h"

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

namespace {

// A main window of the network that counts the block states it took.
class BenchNetMdi : public u_f_mdi::Tf_mdi {
 public:
  int64_t standen = 0;
  int64_t fouten = 0;
  void SchrijfLog(uint32_t, const std::string& Tekst) override {
    if (Tekst.rfind("Blok ", 0) == 0)
      ++standen;
    else if (Tekst != "Server draait; stuur alle gegevens op")
      ++fouten;
  }
  // A box of the network counts as an error.
  class Venster : public u_f_mdi::Tf_mdi::TNetwerkVenster {
   public:
    explicit Venster(BenchNetMdi& Mdi) : TNetwerkVenster(Mdi), mdi_(Mdi) {}
    void ToonNetwerkBox(const std::string&) override { ++mdi_.fouten; }

   private:
    BenchNetMdi& mdi_;
  };
  BenchNetMdi() { ZetNetwerkVenster(std::make_unique<Venster>(*this)); }
};

bool BenchPompTot(const std::function<bool()>& Klaar, int Ms) {
  QElapsedTimer t;
  t.start();
  while (!Klaar()) {
    if (t.elapsed() > Ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

}  // namespace

// Code 13 from PC 1 to PC 2: sent by the first window, relayed by the
// server, framed and applied to a network block by the second.
static void BM_RelayBlokstand(benchmark::State& state) {
  platform::BerichtVanger vanger;
  TNepNetwerk server;
  u_varia::NetwerkModus = true;
  u_varia::NetwerkServer = "127.0.0.1";
  u_varia::NetwerkPoort = server.Poort();
  u_varia::NetwerkServerControle = 0;
  u_varia::DatabaseNaam = "Bank";
  {
    BenchNetMdi zender, ontvanger;
    auto* blok = new u_varrdn::TBlok;
    blok->Id = 7;
    blok->Nummer = 7;
    blok->Netwerk = true;
    ontvanger.Blokken.push_back(blok);
    zender.mn_actiefClick();
    if (!BenchPompTot([&] { return zender.NetwerkClient().ServerActief; }, 5000)) {
      state.SkipWithError("PC 1 kreeg geen verbinding");
      return;
    }
    ontvanger.mn_actiefClick();
    if (!BenchPompTot([&] { return ontvanger.NetwerkClient().ServerActief; }, 5000)) {
      state.SkipWithError("PC 2 kreeg geen verbinding");
      return;
    }
    const int64_t perRonde = state.range(0);
    int64_t verstuurd = 0;
    for (auto _ : state) {
      for (int64_t i = 0; i < perRonde; ++i)
        zender.StuurNaarServer(13, u_varnet::CodeerWoord(7) + ((i & 1) ? "1" : "0"));
      verstuurd += perRonde;
      if (!BenchPompTot([&] { return ontvanger.standen >= verstuurd; }, 10000)) {
        state.SkipWithError("berichten kwamen niet aan");
        break;
      }
    }
    state.counters["berichten/s"] = benchmark::Counter(static_cast<double>(ontvanger.standen), benchmark::Counter::kIsRate);
    state.counters["fouten"] = static_cast<double>(zender.fouten + ontvanger.fouten);
  }
  u_varnet::ZetServerZender({});
  u_varia::NetwerkModus = false;
  u_varia::NetwerkServer.clear();
}
BENCHMARK(BM_RelayBlokstand)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }
