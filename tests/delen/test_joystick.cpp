// The game-port joystick on its own, with a recording stand-in for the rest
// of the program and a fake joystick source: the axes and buttons it reports
// are kept for the hand controllers, its third axis switches the emergency
// stop (not lifted before the control run allows it), and the capture is
// only started when a game-port controller is configured.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../app/runhulp.h"
#include "ToviJoy.h"
#include "berichten.h"
#include "mappen.h"
#include "nepjoystick.h"
#include "tijdelijkemap.h"
#include "u_joystick.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace {

class JoyOmgeving : public u_joystick::TJoystickOmgeving {
 public:
  bool noodstop = false;
  int64_t opheffenVanaf = 0;
  bool gemeld = false;
  std::vector<std::string> meldingen, log;
  void VoegMeldingToe(const std::string& Tekst) override { meldingen.push_back(Tekst); }
  void SchrijfLog(uint32_t, const std::string& Tekst) override { log.push_back(Tekst); }
  bool IsNoodstop() override { return noodstop; }
  void WisselNoodstop() override { noodstop = !noodstop; }
  int64_t NoodstopOpheffenVanaf() override { return opheffenVanaf; }
  bool GamepoortGemeld() override { return gemeld; }
  void ZetGamepoortGemeld() override { gemeld = true; }
};

class Joystick : public ::testing::Test {
 protected:
  Joystick() {
    platform::ZetGebruikersDataMap(map.Pad());
    bron->caps.Knoppen = 2;
  }
  ~Joystick() override {
    u_varfil::LijstHand.reset();
    u_varia::BesturingLoopt = false;
    platform::ZetGebruikersDataMap("");
  }
  // The table HAND with one controller of each kind given.
  void Handen(const std::vector<uint8_t>& Soorten) {
    u_varfil::LijstHand = std::make_unique<u_varfil::TLijst<u_varfil::TFileHand>>();
    int id = 0;
    for (uint8_t s : Soorten) {
      auto h = std::make_unique<u_varfil::TFileHand>();
      h->id = ++id;
      h->handtype = s;
      u_varfil::LijstHand->Append("hand " + std::to_string(id), std::move(h));
    }
  }

  testhulp::TijdelijkeMap map;
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  testhulp::NepJoystickBron bron;
  JoyOmgeving omgeving;
  u_joystick::TJoystick joystick{omgeving};
};

TEST_F(Joystick, ItsAxesAndButtonsAreKeptInRange) {
  joystick.ToviJoy1->VerwerkAs(1, 0);
  joystick.ToviJoy1->VerwerkAs(2, 32767);
  joystick.ToviJoy1->VerwerkKnoppen(0b10);
  EXPECT_EQ(joystick.GeefHandAs(1), 31);
  EXPECT_EQ(joystick.GeefHandAs(2), 16);
  EXPECT_EQ(joystick.GeefHandAs(0), 0);
  EXPECT_EQ(joystick.GeefHandAs(4), 0);
  EXPECT_FALSE(joystick.GeefHandKnop(1));
  EXPECT_TRUE(joystick.GeefHandKnop(2));
  EXPECT_FALSE(joystick.GeefHandKnop(5));
}

TEST_F(Joystick, TheThirdAxisSwitchesTheStopButLiftsItOnlyAfterTheGuard) {
  Handen({0, 2});
  u_varia::BesturingLoopt = true;
  auto drukZ = [&] {
    joystick.ToviJoy1->VerwerkAs(3, 0);      // 1: switch closed
    joystick.ToviJoy1->VerwerkAs(3, 65535);  // 0: open again
  };
  drukZ();
  EXPECT_TRUE(omgeving.noodstop);
  omgeving.opheffenVanaf = u_tick::GeefTickCount() + 1000;
  drukZ();
  EXPECT_TRUE(omgeving.noodstop);
  LopendeKlok::Verder(1001);
  drukZ();
  EXPECT_FALSE(omgeving.noodstop);
  // Without a game-port controller the axis switches nothing.
  Handen({0, 3});
  drukZ();
  EXPECT_FALSE(omgeving.noodstop);
}

TEST_F(Joystick, TheCaptureStartsOnlyWithAGamePortController) {
  Handen({0, 1, 3});
  joystick.StartJoystick();
  EXPECT_FALSE(joystick.ToviJoy1->Actief);
  Handen({2});
  joystick.StartJoystick();
  ASSERT_TRUE(joystick.ToviJoy1->Actief);
  bron->Knop(0, true);
  testhulp::PompJoystick();
  EXPECT_TRUE(joystick.GeefHandKnop(1));
  joystick.StopJoystick();
  EXPECT_FALSE(joystick.ToviJoy1->Actief);
  EXPECT_TRUE(omgeving.meldingen.empty());
  EXPECT_TRUE(omgeving.log.empty());
}

}  // namespace
