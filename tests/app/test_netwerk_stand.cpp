// The speed state of a locomotive that another PC has accepted (code 24):
// every command the engine sends for it here also goes to that PC, through
// the scripted server, which delivers it with this PC's number in place of
// the addressee. A bare socket plays the other PC (number 2).
#include <gtest/gtest.h>

#include <QTcpSocket>
#include <functional>
#include <memory>

#include "netwerkhulp.h"
#include "u_lok.h"
#include "u_lok_opdracht.h"
#include "u_lok_stoppen.h"
#include "u_varnet.h"

namespace {

class NetwerkStand : public NetwerkTest {
 protected:
  std::unique_ptr<u_lok::TLokRij> lok{u_lok::MaakLokRij()};
  QTcpSocket anderePc;
  std::string ontvangen;  // bytes the other PC received

  void SetUp() override {
    NetwerkTest::SetUp();
    lok->DecoderAdres = 3;
    lok->KorteNaam = "BR 23";
    lok->MaxStap = 28;
    lok->TreinLengte = 120;
    mdi->LokRijen.push_back(lok.get());
    Verbind();
    anderePc.connectToHost(QHostAddress::LocalHost, server.Poort());
    ASSERT_TRUE(PompTot([&] { return server.AantalClients() == 2; }));
    QObject::connect(&anderePc, &QTcpSocket::readyRead, [this] {
      const QByteArray b = anderePc.readAll();
      ontvangen.append(b.constData(), static_cast<std::size_t>(b.size()));
    });
  }
  void TearDown() override {
    anderePc.abort();
    mdi->LokRijen.clear();
    NetwerkTest::TearDown();
  }
  // What the other PC received as code 24, in order.
  std::vector<std::string> Standen() {
    std::vector<std::string> uit;
    std::string buffer = ontvangen, bericht;
    while (u_varnet::NeemBericht(buffer, bericht) == u_varnet::TNeem::Genomen)
      if (static_cast<uint8_t>(bericht[0]) == 24) uit.push_back(bericht.substr(1));
    return uit;
  }
  // The other PC speaks about the loco (its frames reach this PC as from 2).
  void VanAnderePc(int Code) {
    const std::string frame = u_varnet::MaakBericht(Code, u_varnet::CodeerWoord(3) + "1");
    anderePc.write(frame.data(), static_cast<qint64>(frame.size()));
    anderePc.flush();
    Barriere();
  }
  // One command of the engine; afterwards everything it sent has been
  // relayed once the server answered a later frame of the other PC.
  void Opdracht() {
    u_lok::StuurRijOpdracht(lok.get(), 0);
    const std::size_t voor = server.Van(103, 1).size();
    server.Stuur(1, 102, "");
    ASSERT_TRUE(PompTot([&] { return server.Van(103, 1).size() > voor; }));
    const std::string kenmerk = u_varnet::MaakBericht(13, u_varnet::CodeerWoord(0) + "0");
    server.Stuur(2, 13, u_varnet::CodeerWoord(0) + "0");  // a frame after the relay, to the other PC
    ASSERT_TRUE(PompTot([&] { return ontvangen.find(kenmerk) != std::string::npos; }));
    ontvangen.erase(ontvangen.rfind(kenmerk), kenmerk.size());
  }
};

}  // namespace

TEST_F(NetwerkStand, OnlyALocoAcceptedByAnotherPcTellsItItsState) {
  struct Geval {
    const char* naam;
    bool communicatie;
    std::vector<int> codes;  // what the other PC said before the command
    bool verzonden;
  };
  const Geval gevallen[] = {
      {"not handed over", true, {}, false},
      {"refused (22)", true, {22}, false},
      {"accepted (21)", true, {21}, true},
      {"accepted, then no longer driven from here (26)", true, {21, 26}, false},
      {"accepted, communication off", false, {21}, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    lok->NetwerkVolgendePc = -1;
    ontvangen.clear();
    mdi->ma_centrale->setChecked(g.communicatie);
    for (int code : g.codes) VanAnderePc(code);
    ASSERT_NO_FATAL_FAILURE(Opdracht());
    EXPECT_EQ(Standen().size(), g.verzonden ? 1u : 0u);
  }
  mdi->ma_centrale->setChecked(false);
}

TEST_F(NetwerkStand, TheStateCarriesStepLightDirectionAndLengthToThePcThatAccepted) {
  mdi->ma_centrale->setChecked(true);
  VanAnderePc(21);
  EXPECT_EQ(lok->NetwerkVolgendePc, 2);
  struct Geval {
    uint8_t stap;
    bool licht, vooruit;
    uint16_t lengte;
    int vlaggen;
  };
  const Geval gevallen[] = {
      {12, true, true, 120, 3},
      {0, false, true, 120, 2},
      {5, true, false, 300, 1},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(testing::Message() << int(g.stap) << "/" << g.licht << g.vooruit << "/" << g.lengte);
    ontvangen.clear();
    lok->HuidigeStap() = g.stap;
    lok->LichtStand = g.licht;
    lok->Vooruit = g.vooruit;
    lok->TreinLengte = g.lengte;
    ASSERT_NO_FATAL_FAILURE(Opdracht());
    const std::vector<std::string> standen = Standen();
    ASSERT_EQ(standen.size(), 1u);
    // The server put this PC's number (1) in place of the addressee.
    EXPECT_EQ(standen[0], u_varnet::CodeerWoord(3) + static_cast<char>(g.stap) + static_cast<char>(g.vlaggen) +
                              u_varnet::CodeerWoord(g.lengte) + "1");
  }
  ASSERT_EQ(server.Van(24, 1).size(), 3u);
  EXPECT_EQ(server.Van(24, 1)[0].Data.substr(6), "2");  // as this PC sent it: for PC 2
  mdi->ma_centrale->setChecked(false);
}

TEST_F(NetwerkStand, StoppingTheLocoHereEndsTheStateReports) {
  mdi->ma_centrale->setChecked(true);
  VanAnderePc(21);
  ASSERT_EQ(lok->NetwerkVolgendePc, 2);
  lok->HuidigeStap() = 9;
  ontvangen.clear();
  u_lok::StopLok(lok.get(), 1);
  ASSERT_NO_FATAL_FAILURE(Opdracht());
  // The stop is rolled back on the other PC (23) and from then on nothing
  // more goes there.
  EXPECT_EQ(lok->NetwerkVolgendePc, -1);
  EXPECT_EQ(server.Van(23, 1).size(), 1u);
  ontvangen.clear();
  lok->HuidigeStap() = 4;
  ASSERT_NO_FATAL_FAILURE(Opdracht());
  EXPECT_TRUE(Standen().empty());
  mdi->ma_centrale->setChecked(false);
}
