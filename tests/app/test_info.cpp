// The loco position info service on 127.0.0.1: the record and its length,
// the picture on connecting and on "stand", the port setting, and the bounds
// of the service (client count, a client that never reads).
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

#include "ToviKlok.h"
#include "mdihulp.h"
#include "nepkruising.h"
#include "u_infodienst.h"
#include "u_lok_rij.h"
#include "u_varfil_overig.h"
#include "u_varrdn_blok.h"

namespace {

class InfoMdi : public TestMdi {
 public:
  using Tf_mdi::SluitInfoDienst;
  std::vector<std::string> logs;
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override {
    if (Categorie == 256) logs.push_back(Tekst);
  }
  bool Gelogd(const std::string& t) const { return std::find(logs.begin(), logs.end(), t) != logs.end(); }
};

const char kEsc = 27;

// A client of the service that splits what it receives into records.
class InfoLezer {
 public:
  explicit InfoLezer(quint16 poort) {
    socket_.connectToHost(QHostAddress::LocalHost, poort);
    verbonden_ = socket_.waitForConnected(3000);
  }
  bool Verbonden() const { return verbonden_; }
  void Stuur(const std::string& t) {
    socket_.write(t.data(), static_cast<qint64>(t.size()));
    socket_.flush();
  }
  // Waits until n records are in.
  bool Wacht(std::size_t n) {
    return PompTot([&] {
      Lees();
      return records.size() >= n;
    });
  }
  void Lees() {
    const QByteArray b = socket_.readAll();
    buffer_.append(b.constData(), static_cast<std::size_t>(b.size()));
    while (!buffer_.empty() && buffer_.size() >= static_cast<uint8_t>(buffer_[0])) {
      const std::size_t n = static_cast<uint8_t>(buffer_[0]);
      if (n == 0) break;
      records.push_back(buffer_.substr(0, n));
      buffer_.erase(0, n);
    }
  }
  bool Gesloten() {
    return PompTot([&] { return socket_.state() == QAbstractSocket::UnconnectedState; });
  }
  std::vector<std::string> records;

 private:
  QTcpSocket socket_;
  std::string buffer_;
  bool verbonden_ = false;
};

// The fields of a record (without its length byte).
std::vector<std::string> Velden(const std::string& record) {
  std::vector<std::string> v;
  std::string veld;
  for (std::size_t i = 1; i < record.size(); ++i) {
    if (record[i] == kEsc) {
      v.push_back(veld);
      veld.clear();
    } else {
      veld += record[i];
    }
  }
  return v;
}

class Info : public ::testing::Test {
 protected:
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  Lokken lokken{"Ae 6/6", "Re 4/4"};
  u_varrdn::TBlok blok;
  u_varfil::TFileDvhe route;
  std::unique_ptr<InfoMdi> mdi = std::make_unique<InfoMdi>();

  void SetUp() override {
    ToviKlok::ZetPcNu([] { return QDateTime(QDate(2026, 12, 16), QTime(13, 45, 7)); });
    lokken.rijen[0]->Adres() = 3;
    lokken.rijen[1]->Adres() = 1234;
    blok.Nummer = 12;
    lokken.rijen[1]->HuidigBlok = &blok;
    route.omschrijving = "Rondje dorp";
    lokken.rijen[1]->VasteRoute = &route;
    mdi->LokRijen = lokken.rijen;
    u_varia::TcpPoortInfo = TNepKruising::VrijePoort();
    mdi->Infodienst().ZetInfoDienst();
  }
  void TearDown() override {
    mdi->SluitInfoDienst();
    mdi.reset();
    for (u_lok::TLokRij* r : lokken.rijen) {
      r->HuidigBlok = nullptr;
      r->VasteRoute = nullptr;
    }
    u_varia::TcpPoortInfo = 0;
    ToviKlok::ZetPcNu({});
  }
};

TEST(InfoRecord, TheRecordCarriesItsLengthAndALongDescriptionIsCut) {
  const std::string r = u_infodienst::TInfoDienst::MaakLokStand(3, 0, "10:02:03", "13:45:07", "Route onbekend");
  EXPECT_EQ(r, std::string(1, static_cast<char>(r.size())) + "3\x1b" "0\x1b" "10:02:03\x1b" "13:45:07\x1b" +
                   "Route onbekend\x1b");
  // Every length of description: the record never passes 255 bytes and the
  // length byte always tells its size.
  for (std::size_t lengte : {200u, 220u, 240u, 250u, 300u, 1000u}) {
    SCOPED_TRACE(lengte);
    const std::string lang = u_infodienst::TInfoDienst::MaakLokStand(10239, 65535, "10:02:03", "13:45:07",
                                                                     std::string(lengte, 'x'));
    EXPECT_LE(lang.size(), 255u);
    EXPECT_EQ(static_cast<uint8_t>(lang[0]), lang.size());
    EXPECT_EQ(lang.back(), kEsc);
    EXPECT_EQ(Velden(lang).size(), 5u);
  }
}

TEST_F(Info, ANewClientGetsEveryLocoAndStandInCapitalsAsksAgain) {
  InfoLezer lezer(u_varia::TcpPoortInfo);
  ASSERT_TRUE(lezer.Verbonden());
  ASSERT_TRUE(lezer.Wacht(2));
  EXPECT_EQ(Velden(lezer.records[0]),
            (std::vector<std::string>{"3", "0", "00:00:00", "13:45:07", "Route onbekend"}));
  EXPECT_EQ(Velden(lezer.records[1]), (std::vector<std::string>{"1234", "12", "00:00:00", "13:45:07", "Rondje dorp"}));
  EXPECT_TRUE(mdi->Gelogd("Cli\xEBnt \"127.0.0.1\" meldt zich aan"));
  // With a line end the word is not the whole text: nothing. In capitals: the picture.
  lezer.Stuur("stand\r\n");
  PompTot([&] { return false; }, 50);
  lezer.Stuur("STAND");
  ASSERT_TRUE(lezer.Wacht(4));
  PompTot([&] { return false; }, 50);
  lezer.Lees();
  EXPECT_EQ(lezer.records.size(), 4u);
  EXPECT_TRUE(mdi->Gelogd("Cli\xEBnt \"127.0.0.1\" vraagt stand op"));
}

// The service listens from the reading of the settings on, before the locos
// are made: a client that came, or asked, while the database loaded gets
// the whole picture once the load ends, and only then.
TEST_F(Info, AClientThatCameWhileTheDatabaseLoadedGetsEveryLocoWhenTheLoadEnds) {
  mdi->LokRijen.clear();
  mdi->ZetLaden(true);
  InfoLezer vroeg(u_varia::TcpPoortInfo), vrager(u_varia::TcpPoortInfo);
  ASSERT_TRUE(vroeg.Verbonden() && vrager.Verbonden());
  ASSERT_TRUE(PompTot([&] { return mdi->Infodienst().InfoClientNummers().size() == 2; }));
  vrager.Stuur("stand");
  ASSERT_TRUE(PompTot([&] { return mdi->Gelogd("Cli\xEBnt \"127.0.0.1\" vraagt stand op"); }));
  vroeg.Lees();
  vrager.Lees();
  EXPECT_TRUE(vroeg.records.empty());
  EXPECT_TRUE(vrager.records.empty());

  mdi->LokRijen = lokken.rijen;
  mdi->ZetLaden(false);
  for (InfoLezer* l : {&vroeg, &vrager}) {
    ASSERT_TRUE(l->Wacht(2));
    EXPECT_EQ(Velden(l->records[0])[0], "3");
    EXPECT_EQ(Velden(l->records[1])[0], "1234");
    EXPECT_EQ(Velden(l->records[1])[1], "12");
  }
  // A later load (a re-read of the tables) sends them nothing again; a
  // client that comes after the load has its picture on connecting.
  InfoLezer laat(u_varia::TcpPoortInfo);
  ASSERT_TRUE(laat.Wacht(2));
  mdi->ZetLaden(true);
  mdi->ZetLaden(false);
  for (InfoLezer* l : {&vroeg, &laat}) {
    l->Stuur("stand");
    ASSERT_TRUE(l->Wacht(4));
    PompTot([&] { return false; }, 50);
    l->Lees();
    EXPECT_EQ(l->records.size(), 4u);
  }
}

TEST_F(Info, AMoveGoesToEveryClientOrToTheOneNamed) {
  InfoLezer a(u_varia::TcpPoortInfo), b(u_varia::TcpPoortInfo);
  ASSERT_TRUE(a.Wacht(2));
  ASSERT_TRUE(b.Wacht(2));
  ASSERT_TRUE(PompTot([&] { return mdi->Infodienst().InfoClientNummers().size() == 2; }));
  mdi->Model().StuurLokStand(-1, lokken.rijen[0], &blok);
  ASSERT_TRUE(a.Wacht(3));
  ASSERT_TRUE(b.Wacht(3));
  EXPECT_EQ(Velden(a.records[2])[1], "12");
  mdi->Model().StuurLokStand(mdi->Infodienst().InfoClientNummers()[1], lokken.rijen[0], nullptr);
  mdi->Model().StuurLokStand(-1, nullptr, &blok);  // no loco: nothing
  mdi->Model().StuurLokStand(mdi->Infodienst().InfoClientNummers()[0], lokken.rijen[1], nullptr);
  ASSERT_TRUE(b.Wacht(4));
  ASSERT_TRUE(a.Wacht(4));
  EXPECT_EQ(Velden(b.records[3])[0], "3");
  EXPECT_EQ(Velden(a.records[3])[0], "1234");
  EXPECT_EQ(Velden(a.records[3])[1], "0");
}

TEST_F(Info, ThePortSettingStartsMovesAndStopsTheService) {
  EXPECT_TRUE(mdi->Model().HeeftInfoPoort());
  ASSERT_TRUE(mdi->Infodienst().TCPServerInfo->isListening());
  EXPECT_EQ(mdi->Infodienst().TCPServerInfo->serverPort(), u_varia::TcpPoortInfo);
  InfoLezer oud(u_varia::TcpPoortInfo);
  ASSERT_TRUE(oud.Wacht(2));
  const uint16_t nieuw = TNepKruising::VrijePoort();
  u_varia::TcpPoortInfo = nieuw;
  mdi->Infodienst().ZetInfoDienst();
  EXPECT_EQ(mdi->Infodienst().TCPServerInfo->serverPort(), nieuw);
  EXPECT_TRUE(oud.Gesloten());
  u_varia::TcpPoortInfo = 0;
  mdi->Infodienst().ZetInfoDienst();
  EXPECT_FALSE(mdi->Model().HeeftInfoPoort());
  EXPECT_FALSE(mdi->Infodienst().TCPServerInfo->isListening());
  QTcpSocket s;
  s.connectToHost(QHostAddress::LocalHost, nieuw);
  EXPECT_FALSE(s.waitForConnected(1000));
}

TEST_F(Info, AClientThatLeavesIsLoggedAndTheSeventeenthIsRefused) {
  std::vector<std::unique_ptr<InfoLezer>> lezers;
  for (int i = 0; i < u_infodienst::TInfoDienst::kInfoMaxClients; ++i) {
    lezers.push_back(std::make_unique<InfoLezer>(u_varia::TcpPoortInfo));
    ASSERT_TRUE(lezers.back()->Wacht(2));
  }
  InfoLezer teVeel(u_varia::TcpPoortInfo);
  EXPECT_TRUE(teVeel.Gesloten());
  EXPECT_EQ(mdi->Infodienst().InfoClientNummers().size(), 16u);
  lezers.pop_back();
  ASSERT_TRUE(PompTot([&] { return mdi->Gelogd("Cli\xEBnt \"127.0.0.1\" meldt verbreekt verbinding"); }));
  EXPECT_EQ(mdi->Infodienst().InfoClientNummers().size(), 15u);
  // Numbers are never given out twice.
  const int hoogste = mdi->Infodienst().InfoClientNummers().back();
  InfoLezer later(u_varia::TcpPoortInfo);
  ASSERT_TRUE(later.Wacht(2));
  EXPECT_GT(mdi->Infodienst().InfoClientNummers().back(), hoogste + 1);
}

TEST_F(Info, AClientThatNeverReadsIsDroppedBeforeItsOutputPassesOneMebibyte) {
  InfoLezer traag(u_varia::TcpPoortInfo);
  ASSERT_TRUE(PompTot([&] { return mdi->Infodienst().InfoClientNummers().size() == 1; }));
  // Sent without the event loop running: the output waits in the socket.
  for (int i = 0; i < 40000 && !mdi->Infodienst().InfoClientNummers().empty(); ++i)
    mdi->Infodienst().StuurAlleLokStanden(-1);
  EXPECT_TRUE(mdi->Infodienst().InfoClientNummers().empty());
  EXPECT_TRUE(mdi->Gelogd("Cli\xEBnt \"127.0.0.1\" leest niet, verbinding verbroken"));
  EXPECT_TRUE(traag.Gesloten());
}

}  // namespace
