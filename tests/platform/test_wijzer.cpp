// The pointer speed: the acceleration is read once before the first change
// and given back on restore; where the display gives no controls nothing
// changes. On an X server (DISPLAY set, as under xvfb-run) the real pointer
// controls are changed and read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "wijzer.h"

namespace {

using platform::TWijzerVersnelling;

// Pointer controls that answer Lees as told and record every Zet.
class ProefWijzer : public platform::TWijzerRegeling {
 public:
  ProefWijzer(bool Leesbaar, int* Gelezen, std::vector<TWijzerVersnelling>* Gezet)
      : leesbaar_(Leesbaar), gelezen_(Gelezen), gezet_(Gezet) {}
  bool Lees(TWijzerVersnelling& V) override {
    ++*gelezen_;
    V = {2, 1, 4};
    return leesbaar_;
  }
  bool Zet(const TWijzerVersnelling& V) override {
    gezet_->push_back(V);
    return true;
  }

 private:
  bool leesbaar_;
  int* gelezen_;
  std::vector<TWijzerVersnelling>* gezet_;
};

class WijzerSnelheid : public ::testing::Test {
 protected:
  void TearDown() override { platform::ZetWijzerRegeling(nullptr); }
};

TEST_F(WijzerSnelheid, TheSpeedBeforeTheFirstChangeIsWhatARestoreGivesBack) {
  const TWijzerVersnelling begin{2, 1, 4};
  struct Geval {
    const char* naam;
    bool leesbaar;
    std::vector<int> snelheden;
    int gelezen;
    std::vector<TWijzerVersnelling> gezet;
  };
  const Geval gevallen[] = {
      {"traag en terug", true, {1, 0}, 1, {{1, 10, 0}, begin}},
      {"tweemaal traag, eenmaal gelezen", true, {1, 1, 0, 0}, 1, {{1, 10, 0}, {1, 10, 0}, begin}},
      {"terug zonder verandering", true, {0}, 0, {}},
      {"snelste, en buiten het bereik is terug", true, {20, 21, -3}, 1, {{20, 10, 0}, begin}},
      {"onleesbaar: niets veranderd", false, {1, 0}, 1, {}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    int gelezen = 0;
    std::vector<TWijzerVersnelling> gezet;
    platform::ZetWijzerRegeling(std::make_unique<ProefWijzer>(g.leesbaar, &gelezen, &gezet));
    for (int s : g.snelheden) platform::ZetWijzerSnelheid(s);
    EXPECT_EQ(gelezen, g.gelezen);
    EXPECT_EQ(gezet, g.gezet);
  }
}

TEST_F(WijzerSnelheid, OffscreenThereAreNoPointerControls) {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (!qpa || std::string(qpa) != "offscreen") GTEST_SKIP() << "alleen zonder scherm";
  EXPECT_EQ(platform::WijzerRegeling(), nullptr);
  platform::ZetWijzerSnelheid(1);  // nothing to change, nothing breaks
  platform::ZetWijzerSnelheid(0);
}

TEST_F(WijzerSnelheid, AnXServerTakesAndGivesBackTheAcceleration) {
  const char* scherm = std::getenv("DISPLAY");
  if (!scherm || !*scherm) GTEST_SKIP() << "geen X-server (DISPLAY)";
  std::unique_ptr<platform::TWijzerRegeling> x = platform::OpenX11WijzerRegeling(scherm);
  ASSERT_NE(x, nullptr) << "X-server " << scherm << " niet te openen";
  TWijzerVersnelling voor;
  ASSERT_TRUE(x->Lees(voor));
  // The program's own control on a connection of its own to the same server.
  platform::ZetWijzerRegeling(platform::OpenX11WijzerRegeling(scherm));
  platform::ZetWijzerSnelheid(platform::kWijzerTraagst);
  TWijzerVersnelling traag;
  ASSERT_TRUE(x->Lees(traag));
  EXPECT_EQ(traag, platform::VersnellingVanSnelheid(platform::kWijzerTraagst));
  platform::ZetWijzerSnelheid(0);
  TWijzerVersnelling na;
  ASSERT_TRUE(x->Lees(na));
  EXPECT_EQ(na, voor);
}

}  // namespace
