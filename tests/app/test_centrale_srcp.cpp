// A run of the main window against a scripted SRCP server on this machine,
// reached through the settings "ip" and "poort": the start waits for the
// server's start-up, a server that is not a DDW server ends the start at its
// limit, and the stop ends the session without switching the power.
#include <gtest/gtest.h>

#include <QAction>
#include <memory>
#include <string>

#include "mdihulp.h"
#include "nepsrcp.h"

using stationtest::TNepSrcp;

namespace {

struct SrcpInstellingen {
  std::string ip = u_varia::DdwIp;
  int poort = u_varia::DdwPoort;
  explicit SrcpInstellingen(quint16 Poort) {
    u_varia::CommPort = 1;
    u_varia::DigitaalSysteem = 12;
    u_varia::IngesteldDigitaalSysteem = 12;
    u_varia::DdwIp = "127.0.0.1";
    u_varia::DdwPoort = Poort;
  }
  ~SrcpInstellingen() {
    u_varia::CommPort = 0;
    u_varia::DdwIp = ip;
    u_varia::DdwPoort = poort;
  }
};

struct SrcpRun : ::testing::Test {
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  std::unique_ptr<TNepSrcp> server;
  std::unique_ptr<SrcpInstellingen> instellingen;
  std::unique_ptr<u_f_mdi::Tf_mdi> mdi;

  void Maak(TNepSrcp::TGroet groet) {
    server = std::make_unique<TNepSrcp>(groet);
    instellingen = std::make_unique<SrcpInstellingen>(server->Poort());
    mdi = std::make_unique<u_f_mdi::Tf_mdi>();
    mdi->BaanGeladen = true;
  }
  void TearDown() override {
    if (mdi && mdi->BesturingBezig() && mdi->ma_centrale->isChecked()) Stop();
    mdi.reset();
  }
  void Stop() {
    mdi->ma_centraleClick(mdi->ma_centrale);
    PompTot([&] { return !mdi->BesturingBezig(); }, 10000);
  }
};

}  // namespace

TEST_F(SrcpRun, TheRunWaitsForTheStartUpAndTheStopEndsTheSession) {
  Maak(TNepSrcp::TGroet::V07);
  mdi->ma_centraleClick(mdi->ma_centrale);
  ASSERT_TRUE(PompTot([&] { return mdi->CommGereed || !mdi->BesturingBezig(); }, 10000)) << vanger.Teksten();
  ASSERT_TRUE(mdi->CommGereed) << vanger.Teksten();
  EXPECT_TRUE(mdi->com_digitaal->SRCPOptiesAan());
  ASSERT_TRUE(PompTot([&] { return server->HeeftOntvangen("SET 1 POWER ON"); }));

  Stop();
  EXPECT_FALSE(mdi->BesturingBezig());
  EXPECT_FALSE(server->HeeftOntvangen("SET 1 POWER OFF"));  // the stop leaves the layout's power as it is
  EXPECT_TRUE(server->HeeftOntvangen("TERM 0 SESSION"));
  EXPECT_FALSE(mdi->com_digitaal->IsVerbonden());
}

TEST_F(SrcpRun, AServerWithoutDdwEndsTheStartAtItsLimit) {
  Maak(TNepSrcp::TGroet::GeenDDW);
  mdi->ma_centraleClick(mdi->ma_centrale);
  ASSERT_TRUE(PompTot([&] { return !mdi->ma_centrale->isChecked(); }, 10000)) << vanger.Teksten();
  PompTot([&] { return !mdi->BesturingBezig(); }, 10000);
  EXPECT_FALSE(mdi->CommGereed);
  EXPECT_NE(vanger.Teksten().find("Er is geen communicatie met het digitale systeem!"), std::string::npos)
      << vanger.Teksten();
  EXPECT_TRUE(server->Ontvangen.empty());
}
