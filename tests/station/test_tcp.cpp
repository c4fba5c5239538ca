// The TCP link against a server on this machine.
#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <chrono>
#include <functional>

#include "stationhulp.h"

using namespace stationtest;

namespace {
using Klok = std::chrono::steady_clock;


// Gathers bytes until at least aantal are in, or three seconds have passed. It waits only when
// nothing is buffered, because waitForReadyRead waits for new data. readAll may take more than
// aantal, so a surplus shows up in the caller's comparison.
std::string LeesAlles(QTcpSocket* peer, std::size_t aantal) {
  std::string s;
  const auto tot = Klok::now() + std::chrono::seconds(3);
  while (s.size() < aantal && Klok::now() < tot) {
    if (peer->bytesAvailable() == 0) peer->waitForReadyRead(100);
    s += peer->readAll().toStdString();
  }
  return s;
}

// The server and the link share one thread. The server owns peer, the accepted socket, so the
// fixture does not delete it.
struct TcpProef : ::testing::Test {
  QTcpServer server;
  std::unique_ptr<platform::TVerbinding> v = platform::MaakVerbinding(platform::TVerbindingSoort::Tcp);
  QTcpSocket* peer = nullptr;

  void Verbind() {
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    v->Instellingen.Host = "127.0.0.1";
    v->Instellingen.TcpPoort = std::to_string(server.serverPort());
    // Open can finish before the server accepts: the listening socket's backlog completes the
    // connection without any server code running.
    v->Open();
    ASSERT_TRUE(server.waitForNewConnection(3000));
    peer = server.nextPendingConnection();
    ASSERT_NE(peer, nullptr);
  }
};
}  // namespace

TEST_F(TcpProef, WritesAndReadsWithDeadlines) {
  Verbind();
  EXPECT_TRUE(v->IsOpen());
  EXPECT_EQ(v->Schrijf("queryObjects(10)\n", 1000), 17u);
  EXPECT_EQ(LeesAlles(peer, 17), "queryObjects(10)\n");

  // Nothing arrives: the read ends at its deadline.
  const auto begin = Klok::now();
  EXPECT_EQ(v->Lees(1, 150), "");
  const auto duur = std::chrono::duration_cast<std::chrono::milliseconds>(Klok::now() - begin).count();
  // The bounds lie wide around the 150 ms deadline, for timers that wake early and for a busy
  // machine.
  EXPECT_GE(duur, 100);
  EXPECT_LT(duur, 2500);

  peer->write("<REPLY get(1)>\n");
  peer->flush();
  EXPECT_EQ(v->Lees(15, 3000), "<REPLY get(1)>\n");
  EXPECT_TRUE(v->CTS());
  EXPECT_FALSE(v->ZendenGehouden());

  peer->write("ab");
  peer->flush();
  // Both bytes must be in before the buffers are cleared; a late one would make the count below
  // nonzero.
  ASSERT_TRUE(WachtOp([&] { return v->Wachtend() == 2; }));
  v->WisBuffers(true, true);
  EXPECT_EQ(v->Wachtend(), 0u);

  // Bytes arriving outside a read are reported.
  int gemeld = 0;
  v->OnOntvangen = [&] { ++gemeld; };
  peer->write("x");
  peer->flush();
  ASSERT_TRUE(WachtOp([&] { return gemeld > 0; }));
  EXPECT_EQ(v->Lees(1, 100), "x");
  // The link belongs to the fixture and outlives gemeld, which the handler holds by reference.
  v->OnOntvangen = {};
}

TEST_F(TcpProef, APeerThatLeavesBreaksTheLinkAndEveryOperationRaises) {
  Verbind();
  std::string fout;
  v->OnFout = [&](const std::string& t) { fout = t; };
  peer->write("laatste");
  peer->flush();
  peer->disconnectFromHost();
  bool geraised = false;
  const auto tot = Klok::now() + std::chrono::seconds(3);
  std::string ontvangen;
  // A read may give nothing or a part at its deadline, so the pieces are added up until the broken
  // link raises or three seconds are over.
  while (!geraised && Klok::now() < tot) {
    try {
      ontvangen += v->Lees(7, 50);
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } catch (const platform::EVerbindingsFout&) {
      geraised = true;
    }
  }
  EXPECT_TRUE(geraised);
  EXPECT_EQ(ontvangen, "laatste");  // what came before the end is handed over
  EXPECT_TRUE(v->IsOpen());         // broken, not closed: the owner must see it
  EXPECT_THROW(v->Schrijf("x", 100), platform::EVerbindingsFout);
  EXPECT_THROW(v->Wachtend(), platform::EVerbindingsFout);
  v->Sluit();
  EXPECT_FALSE(v->IsOpen());
  EXPECT_THROW(v->Lees(1, 10), platform::EVerbindingsFout);  // closed
}

TEST_F(TcpProef, ConnectingWhereNobodyListensRaises) {
  // Listening on port 0 yields a free port number; after close nobody listens there.
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  const quint16 poort = server.serverPort();
  server.close();
  v->Instellingen.Host = "127.0.0.1";
  v->Instellingen.TcpPoort = std::to_string(poort);
  EXPECT_THROW(v->Open(), platform::EVerbindingsFout);
  EXPECT_FALSE(v->IsOpen());
  // A port that is not a number raises too.
  v->Instellingen.TcpPoort = "geen";
  EXPECT_THROW(v->Open(), platform::EVerbindingsFout);
}

TEST_F(TcpProef, TheComponentConnectsItsSrcpClient) {
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  platform::BerichtVanger vanger;
  ToviComm::TToviCom com;
  com.SetDigitaalSysteem(13);
  com.SRCPZetHost("127.0.0.1");
  com.SRCPZetPoort(server.serverPort());
  com.OpenVerbinding();
  // The component already reports its connection before the server has accepted it.
  EXPECT_TRUE(com.IsVerbonden());
  EXPECT_TRUE(com.GetVerbindingOke());
  ASSERT_TRUE(server.waitForNewConnection(3000));
  com.SluitVerbinding();
  EXPECT_FALSE(com.IsVerbonden());
}
