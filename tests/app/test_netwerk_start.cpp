// The server's remote commands around the start of communication (code
// 101): the start ends by choosing "Niet rijden", so a driving mode the
// server chose while the start still ran must be set again when it ends,
// and only for that start.
#include <gtest/gtest.h>

#include <QAction>

#include "netwerkhulp.h"
#include "u_varnet.h"

namespace {

class NetwerkStart : public NetwerkTest {
 protected:
  // The start command and then a driving-mode command in one write: the
  // second is handled while the start has not ended yet.
  void StartMetModus(int Opdracht) {
    server.StuurRuw(1, u_varnet::MaakBericht(101, B({6})) + u_varnet::MaakBericht(101, B({Opdracht})));
  }
  // The run is under way: its start has ended and cycles run.
  void WachtOpCycli() {
    const int cycli = mdi->Cycli;
    ASSERT_TRUE(PompTot([&] { return mdi->ma_centrale->isChecked() && mdi->Cycli > cycli + 3; }))
        << vanger.Teksten();
  }
  void Stop() {
    mdi->ma_centraleClick(nullptr);
    ASSERT_TRUE(PompTot([&] { return !mdi->BesturingBezig(); }));
  }
  // The driving mode this PC last reported to the server (code 15).
  std::string GemeldeModus() {
    const std::vector<TNepNetwerk::TFrame> standen = server.Van(15, 1);
    return standen.empty() ? std::string() : standen.back().Data;
  }
  platform::BerichtVanger vanger;
};

}  // namespace

TEST_F(NetwerkStart, ADrivingModeChosenWhileCommunicationStartsHoldsWhenTheStartEnds) {
  Verbind();
  struct Geval {
    int opdracht;
    QAction* NetMdi::*item;
    std::string gemeld;
  };
  const Geval gevallen[] = {
      {4, &NetMdi::mr_automatisch, std::string(1, '\0')},
      {2, &NetMdi::mr_opstelblokken, std::string(1, '\0')},
      {3, &NetMdi::mr_bestemming, std::string(1, '\0')},
      {1, &NetMdi::mr_nietrijden, std::string(1, '\1')},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.opdracht);
    StartMetModus(g.opdracht);
    ASSERT_NO_FATAL_FAILURE(WachtOpCycli());
    EXPECT_TRUE(((*mdi).*(g.item))->isChecked());
    EXPECT_EQ(GemeldeModus(), g.gemeld);
    ASSERT_NO_FATAL_FAILURE(Stop());
    EXPECT_TRUE(mdi->mr_nietrijden->isChecked());
  }
}

TEST_F(NetwerkStart, AModeSentWhileCommunicationIsOffIsNotKeptForTheNextStart) {
  Verbind();
  server.Stuur(1, 101, B({4}));
  Barriere();
  EXPECT_TRUE(mdi->mr_nietrijden->isChecked());
  server.Stuur(1, 101, B({6}));
  ASSERT_NO_FATAL_FAILURE(WachtOpCycli());
  EXPECT_TRUE(mdi->mr_nietrijden->isChecked());
  // A mode sent once the run is under way is taken at once, and stays.
  server.Stuur(1, 101, B({4}));
  Barriere();
  ASSERT_NO_FATAL_FAILURE(WachtOpCycli());
  EXPECT_TRUE(mdi->mr_automatisch->isChecked());
  EXPECT_EQ(GemeldeModus(), std::string(1, '\0'));
  ASSERT_NO_FATAL_FAILURE(Stop());
}

TEST_F(NetwerkStart, AModeChosenWhileAStartThatFailsRunsIsForgotten) {
  Verbind();
  struct PoortTerug {
    ~PoortTerug() { u_varia::CommPort = 0; }
  } terug;
  u_varia::CommPort = 1;  // a real port, but the ports do not open
  StartMetModus(4);
  ASSERT_TRUE(PompTot([&] { return vanger.Bevat("Communicatie kan niet worden gestart!") && !mdi->BesturingBezig(); }));
  EXPECT_FALSE(mdi->ma_centrale->isChecked());
  EXPECT_TRUE(mdi->mr_nietrijden->isChecked());
  u_varia::CommPort = 0;
  server.Stuur(1, 101, B({6}));
  ASSERT_NO_FATAL_FAILURE(WachtOpCycli());
  EXPECT_TRUE(mdi->mr_nietrijden->isChecked());
  EXPECT_EQ(GemeldeModus(), std::string(1, '\1'));
  ASSERT_NO_FATAL_FAILURE(Stop());
}
