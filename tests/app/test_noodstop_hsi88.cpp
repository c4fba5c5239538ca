// The HSI-88 interface on its side port across an emergency stop: once the
// stop is lifted the interface is asked for its whole feedback state again,
// so that what changed while the power was off is seen. The LocoNet station
// and the interface are played on pseudo-terminals; every wait is bounded.
#include <gtest/gtest.h>

#include <QAction>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "mdihulp.h"
#include "neploconet.h"
#include "nepp50x.h"
#include "u_systemen.h"
#include "u_varfil.h"
#include "u_varrdn_bezet.h"
#include "u_varia.h"

namespace {

struct NoodstopHsi88 : ::testing::Test {
  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  stationtest::TNepLocoNet centrale;
  stationtest::TNepHsi88 hsi;
  std::unique_ptr<u_f_mdi::Tf_mdi> mdi;
  const int baud = u_varia::BaudRate;

  void SetUp() override {
    ASSERT_TRUE(centrale.Gereed());
    ASSERT_TRUE(hsi.Gereed());
    setenv("ZORV_COM9", centrale.Pad().c_str(), 1);
    setenv("ZORV_COM12", hsi.Pad().c_str(), 1);
    u_varia::CommPort = 9;
    u_varia::IngesteldDigitaalSysteem = u_systemen::kLoconet;
    u_varia::DigitaalSysteem = u_systemen::kLoconet;
    u_varia::BaudRate = 19200;
    mdi = std::make_unique<u_f_mdi::Tf_mdi>();
    mdi->BaanGeladen = true;
    mdi->EersteBezetNr = 0;
    for (int n = 0; n < 40; ++n) {
      auto* p = new u_varrdn::TBezet;
      p->Nummer = n;
      p->ZetGeenSpookControle();
      mdi->Bezetmeldpunten.push_back(p);
    }
    u_varfil::TFileBztm record;
    record.Soort = "HS";
    record.Nummer = 12;
    record.hsil = 1;
    auto* module = new u_varrdn::TBezetmelder;
    module->InitData(record, 0);
    mdi->Bezetmelders.push_back(module);
    mdi->com_hsi88->SetDigitaalSysteem(9);
    mdi->com_hsi88->Poort().Instellingen.Poort = "com12";
    mdi->com_hsi88->HSIZetModules(1, 0, 0);
    mdi->Hsi88Actief = 1;
  }
  void TearDown() override {
    if (mdi && mdi->BesturingBezig() && mdi->ma_centrale->isChecked()) {
      mdi->ma_centraleClick(mdi->ma_centrale);
      PompTot([&] { return !mdi->BesturingBezig(); }, 8000);
    }
    mdi.reset();
    unsetenv("ZORV_COM9");
    unsetenv("ZORV_COM12");
    u_varia::BaudRate = baud;
  }
  // The state requests ("m") the interface received.
  size_t StandVragen() {
    const std::vector<std::string> o = hsi.Opdrachten();
    return static_cast<size_t>(std::count_if(o.begin(), o.end(), [](const std::string& s) { return s[0] == 'm'; }));
  }
};

}  // namespace

TEST_F(NoodstopHsi88, LiftingTheStopAsksTheInterfaceForItsStateAgain) {
  mdi->ma_centraleClick(mdi->ma_centrale);
  ASSERT_TRUE(PompTot([&] { return mdi->CommGereed || !mdi->BesturingBezig(); }, 8000)) << vanger.Teksten();
  ASSERT_TRUE(mdi->CommGereed) << vanger.Teksten();
  ASSERT_TRUE(mdi->com_hsi88->IsVerbonden());

  mdi->WisselNoodstop();
  ASSERT_TRUE(mdi->ma_noodstop->isChecked());
  const size_t voor = StandVragen();
  mdi->WisselNoodstop();
  ASSERT_FALSE(mdi->ma_noodstop->isChecked()) << vanger.Teksten();
  EXPECT_TRUE(PompTot([&] { return StandVragen() > voor; }, 3000)) << StandVragen();
}
