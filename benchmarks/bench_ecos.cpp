// Speed of the ECoS client: cutting and applying a loco list of 1000 locos
// (lines per second), and round trips of one command and its reply over a
// loopback TCP connection to a minimal station.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <string>

#include "ToviComm.h"
#include "benchmain.h"
#include "verbinding.h"

using namespace ToviComm;

namespace {

// Builds the reply as one string: a header line, one line per loco and an end line, so aantal + 2
// lines. With i = 0 the line has id 1000, address 1 and the name field "Loc ""0""", whose doubled
// quotes make the parser deal with quotes inside a quoted text.
std::string BenchEcosLocLijst(int aantal) {
  std::string s = "<REPLY queryObjects(10,addr,name,protocol)>\r\n";
  for (int i = 0; i < aantal; ++i)
    s += std::to_string(1000 + i) + " addr[" + std::to_string(i + 1) + "] name[\"Loc \"\"" + std::to_string(i) +
         "\"\"\"] protocol[DCC28]\r\n";
  return s + "<END 0 (OK)>\r\n";
}

}  // namespace

static void BM_EcosLocLijst(benchmark::State& state) {
  // Borrowed pointer: ownership moves out through the factory's return value, so link may be used
  // only while com lives. It stays null until a Tcp connection is asked for.
  platform::TNepVerbinding* link = nullptr;
  TToviCom com([&link](platform::TVerbindingSoort soort) {
    auto v = std::make_unique<platform::TNepVerbinding>();
    if (soort == platform::TVerbindingSoort::Tcp) link = v.get();
    return std::unique_ptr<platform::TVerbinding>(std::move(v));
  });
  com.SetDigitaalSysteem(11);
  com.OpenVerbinding();
  const std::string lijst = BenchEcosLocLijst(1000);
  for (auto _ : state) {
    link->Ontvang(lijst);
    // Address 500 belongs to the loco with id 1499 (i = 499), halfway down the list.
    benchmark::DoNotOptimize(com.EcosZoekLocOpAdres(500));
  }
  // 1000 loco lines plus the header and the end line.
  state.SetItemsProcessed(state.iterations() * 1002);  // lines
}
BENCHMARK(BM_EcosLocLijst)->Unit(benchmark::kMillisecond);

static void BM_EcosRondreis(benchmark::State& state) {
  // The station answers every command with an empty OK reply.
  QTcpServer server;
  // Port 0 lets the system pick a free port, which the client gets below through serverPort().
  server.listen(QHostAddress::LocalHost, 0);
  QTcpSocket* peer = nullptr;
  std::string buffer;
  QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
    peer = server.nextPendingConnection();
    QObject::connect(peer, &QTcpSocket::readyRead, peer, [&] {
      buffer += peer->readAll().toStdString();
      std::size_t eind;
      // TCP keeps no message bounds: one read may hold part of a command or several, so text stays
      // in buffer until its closing bracket arrives.
      while ((eind = buffer.find(')')) != std::string::npos) {
        const std::string opdracht = buffer.substr(0, eind + 1);
        buffer.erase(0, eind + 1);
        const std::string antwoord = "<REPLY " + opdracht + ">\r\n<END 0 (OK)>\r\n";
        peer->write(antwoord.data(), static_cast<qint64>(antwoord.size()));
      }
    });
  });
  TToviCom com;
  com.SetDigitaalSysteem(11);
  com.EcosZetHost("127.0.0.1");
  com.EcosZetPoort(server.serverPort());
  com.OpenVerbinding();
  for (auto _ : state) {
    com.EcosOpdracht(3, 1, "status");
    // Station and client share this thread, so only processEvents lets either side move; the
    // deadline ends the wait after 2 seconds without a reply.
    QDeadlineTimer tot(2000);
    while (!com.EcosOpenOpdracht.empty() && !tot.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!com.EcosOpenOpdracht.empty()) {
      state.SkipWithError("geen antwoord");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  com.SluitVerbinding();
}
BENCHMARK(BM_EcosRondreis);

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, false); }
