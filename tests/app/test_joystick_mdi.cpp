// The main window and the game-port joystick: axes and buttons kept for the
// hand controllers, the third axis switching the emergency stop (not lifted
// within 5000 ms of its start), and the capture bound to the start and stop
// of the communication.
#include <gtest/gtest.h>

#include <QAction>

#include "ToviJoy.h"
#include "mappen.h"
#include "mdihulp.h"
#include "nepjoystick.h"
#include "tijdelijkemap.h"
#include "u_joystick.h"
#include "u_varfil.h"

namespace {

// A table HAND with one controller of each kind given.
struct HandTabel {
  // Replaces the global list, numbering the controllers from 1: {0, 2, 2} gives ids 1 to 3, of
  // which the last two have handtype 2. The tests declare the table before their window, so
  // destruction in reverse order keeps the list alive until the window is gone.
  explicit HandTabel(const std::vector<uint8_t>& soorten) {
    u_varfil::LijstHand = std::make_unique<u_varfil::TLijst<u_varfil::TFileHand>>();
    int id = 0;
    for (uint8_t s : soorten) {
      auto h = std::make_unique<u_varfil::TFileHand>();
      h->id = ++id;
      h->handtype = s;
      // Kept in its own string because the move of h in the same call as the name may be evaluated
      // first, leaving h empty.
      const std::string naam = "hand " + std::to_string(id);
      h->omschrijving = naam;
      u_varfil::LijstHand->Append(naam, std::move(h));
    }
  }
  ~HandTabel() { u_varfil::LijstHand.reset(); }
};

struct JoyMdi : TestMdi {
  std::vector<std::string> meldingen, log;
  void VoegMeldingToe(const std::string& t) override { meldingen.push_back(t); }
  // Keeps only the lines written with 0x40, so an empty log in a test says nothing about other log
  // lines.
  void SchrijfLog(uint32_t c, const std::string& t) override {
    if (c == 0x40) log.push_back(t);
  }
};

class JoystickMdi : public ::testing::Test {
 protected:
  JoystickMdi() {
    platform::ZetGebruikersDataMap(map.Pad());
    bron->caps.Knoppen = 2;
  }
  // The destructor body runs before the members go, so the data folder setting is cleared while
  // the temporary folder object still exists.
  ~JoystickMdi() override { platform::ZetGebruikersDataMap(""); }
  testhulp::TijdelijkeMap map;
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  testhulp::NepJoystickBron bron;
};

TEST_F(JoystickMdi, TheWindowsJoystickHasThirtyOneStepsAndItsReportsAreKept) {
  JoyMdi mdi;
  ASSERT_TRUE(mdi.Joystick().ToviJoy1);
  EXPECT_EQ(mdi.Joystick().ToviJoy1->Interval(), 50);
  EXPECT_TRUE(mdi.Joystick().ToviJoy1->ZAsBool);
  for (uint8_t a = 1; a <= 3; ++a) EXPECT_EQ(mdi.Joystick().ToviJoy1->Stappen[a], 31);

  // The scale runs backwards: raw 0 reads as the top step 31, and 32767, about half of 65535, as
  // 16. In the button mask bit 1 stands for button 2, so button 1 stays up. Axis numbers outside 1
  // to 3 read as 0.
  mdi.Joystick().ToviJoy1->VerwerkAs(1, 0);
  mdi.Joystick().ToviJoy1->VerwerkAs(2, 32767);
  mdi.Joystick().ToviJoy1->VerwerkKnoppen(0b10);
  EXPECT_EQ(mdi.Joystick().GeefHandAs(1), 31);
  EXPECT_EQ(mdi.Joystick().GeefHandAs(2), 16);
  EXPECT_EQ(mdi.Joystick().GeefHandAs(0), 0);
  EXPECT_EQ(mdi.Joystick().GeefHandAs(4), 0);
  EXPECT_FALSE(mdi.Joystick().GeefHandKnop(1));
  EXPECT_TRUE(mdi.Joystick().GeefHandKnop(2));
  EXPECT_FALSE(mdi.Joystick().GeefHandKnop(5));
}

TEST_F(JoystickMdi, TheThirdAxisTogglesTheStopButCannotLiftItWithinFiveSeconds) {
  struct Geval {
    const char* naam;
    std::vector<uint8_t> handen;
    bool loopt;
    int wachtMs;          // after switching on, before the next press
    bool aanNaEerste, aanNaTweede;
  };
  // The stop reacts only in the cases that have a controller of handtype 2 and a running control.
  // The waits lie on either side of the 5000 ms guard: after 5001 the second press lifts the stop,
  // after 4000 it stays on.
  const Geval gevallen[] = {
      {"lifted after the guard", {0, 2, 2}, true, 5001, true, false},
      {"not lifted within the guard", {2}, true, 4000, true, true},
      {"without a game-port controller", {0, 3}, true, 6000, false, false},
      {"while the control does not cycle", {2}, false, 6000, false, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    HandTabel tabel(g.handen);
    JoyMdi mdi;
    mdi.CommGereed = true;
    u_varia::BesturingLoopt = g.loopt;
    // A press is a close followed by an open and must switch the stop once: after the first press
    // it is still on although the axis reads 0 again.
    auto drukZ = [&] {
      mdi.Joystick().ToviJoy1->VerwerkAs(3, 0);      // 1: switch closed
      mdi.Joystick().ToviJoy1->VerwerkAs(3, 65535);  // 0: open again
    };
    drukZ();
    EXPECT_EQ(mdi.ma_noodstop->isChecked(), g.aanNaEerste);
    EXPECT_EQ(mdi.Joystick().GeefHandAs(3), 0);
    LopendeKlok::Verder(static_cast<uint32_t>(g.wachtMs));
    drukZ();
    EXPECT_EQ(mdi.ma_noodstop->isChecked(), g.aanNaTweede);
    // This flag is global and outlives the window, so it is put back for the next case.
    u_varia::BesturingLoopt = false;
  }
}

TEST_F(JoystickMdi, TheCaptureRunsFromTheStartOfTheCommunicationToItsStop) {
  HandTabel tabel({2});
  JoyMdi mdi;
  mdi.Joystick().StartJoystick();
  EXPECT_TRUE(mdi.Joystick().ToviJoy1->Actief);
  EXPECT_TRUE(mdi.meldingen.empty());
  // The source counts buttons from 0 and the window from 1, so button 0 here is read as 1 below,
  // after the pump has passed the report on.
  bron->Knop(0, true);
  testhulp::PompJoystick();
  EXPECT_TRUE(mdi.Joystick().GeefHandKnop(1));
  mdi.Joystick().StopJoystick();
  EXPECT_FALSE(mdi.Joystick().ToviJoy1->Actief);
  EXPECT_TRUE(mdi.log.empty());
}

TEST_F(JoystickMdi, AFailedStartIsToldOnceAndLoggedEveryTime) {
  HandTabel tabel({2});
  bron->weigering = {platform::TJoyUitkomst::NietVerbonden, ENOENT};
  JoyMdi mdi;
  mdi.Joystick().StartJoystick();
  mdi.Joystick().StartJoystick();
  ASSERT_EQ(mdi.meldingen.size(), 1u);
  // rfind from position 0 compared with 0 is a prefix test; the text after the last word is left
  // unchecked.
  EXPECT_EQ(mdi.meldingen[0].rfind("helpid=96290De handregelaar (KbW) obv van gamepoort werkt niet goed onder ", 0), 0u);
  EXPECT_TRUE(mdi.GamepoortGemeld);
  EXPECT_EQ(mdi.log, (std::vector<std::string>{"Joystick enable: De joystick is niet verbonden aan de computer!",
                                               "Joystick enable: De joystick is niet verbonden aan de computer!"}));
}

TEST_F(JoystickMdi, WithoutAGamePortControllerTheJoystickIsNotStarted) {
  HandTabel tabel({0, 1, 3});
  JoyMdi mdi;
  // Counted after the window is built, so that only an opening by StartJoystick would change it.
  const int geopend = bron->geopend;
  mdi.Joystick().StartJoystick();
  EXPECT_FALSE(mdi.Joystick().ToviJoy1->Actief);
  EXPECT_EQ(bron->geopend, geopend);
  EXPECT_TRUE(mdi.log.empty());
}

}  // namespace
