// The component on a real serial port: a DINAMO unit and an OM32 module
// played on pseudo-terminals. Every wait is bounded.
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "nepdinamo.h"
#include "stationhulp.h"

using namespace ToviComm;
using namespace stationtest;

namespace {
using Klok = std::chrono::steady_clock;
using Regels = std::vector<std::string>;
using TGedrag = TNepDinamo::TGedrag;

// Each test gets a fresh fixture. The callbacks turn what com reports into plain strings, so a
// test compares whole lists and checks order and count at once.
struct DinamoPoort : ::testing::Test {
  platform::BerichtVanger vanger;
  TToviCom com;
  Regels events, fouten;

  DinamoPoort() {
    com.OnDinDoeIets = [this](TDinAktie a, uint16_t d1, uint16_t d2, uint16_t, uint16_t) {
      events.push_back(std::to_string(a) + " " + std::to_string(d1) + " " + std::to_string(d2));
    };
    com.OnAlgTekst = [this](TAlgAct s, const std::string& t) {
      // Other kinds of text are dropped, so an empty fouten means that no error text came, not
      // that com was silent.
      if (s == aaFout) fouten.push_back(t);
    };
  }
  // Closing a link that a test has broken can raise, and an exception leaving a destructor would
  // end the whole test program.
  ~DinamoPoort() override {
    try {
      com.SluitVerbinding();
    } catch (const platform::EVerbindingsFout&) {
    }
    unsetenv("ZORV_COM8");
  }

  // The serial set-up of the main window: version, system, port, open.
  void Open(TNepDinamo& eenheid, uint8_t systeem, uint8_t versie) {
    // A failed ASSERT leaves only Open, not the test that called it.
    ASSERT_TRUE(eenheid.Gereed());
    // The 1 overwrites an earlier value: the version loop opens a second unit on another path
    // under the same port name.
    setenv("ZORV_COM8", eenheid.Pad().c_str(), 1);
    com.ZetDinVersie(versie);
    com.SetDigitaalSysteem(systeem);
    com.Poort().Instellingen.Poort = "com8";
    com.OpenVerbinding();
    ASSERT_TRUE(com.IsVerbonden());
  }

  // Works the link as the control cycle does until the condition holds or
  // the time is up.
  bool Werk(const std::function<bool()>& klaar, int maxMs = 4000) {
    const auto tot = Klok::now() + std::chrono::milliseconds(maxMs);
    // The condition is tested before the clock, so one that already holds gives true without any
    // work on the link. A connection fault raised by the send queue passes through to the caller.
    while (!klaar()) {
      if (Klok::now() >= tot) return false;
      com.DinVerwerkZendrij();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
};

Regels HexLijst(const Regels& r) {
  Regels h;
  for (const std::string& b : r) h.push_back(Hex(b));
  return h;
}
}  // namespace

TEST_F(DinamoPoort, RunsAgainstTheUnitInBothVersions) {
  struct Geval {
    uint8_t versie;
    std::string melding;  // an occupied input 5 as the unit reports it
    Regels berichten;     // what the unit carried out, in order
  };
  // Numbers go out counted from zero with the top bit set: output 5 becomes 84. Loco address 300
  // is split as 2 * 128 + 44, giving 82 AC.
  const std::vector<Geval> gevallen = {
      {21, Bytes("06 04"), {"94", "90", "C2 8A", "82 80 9E", "8A 84", "88 84"}},
      {30, Bytes("50 04"),
       {"81 80", "81 82", "81 83 82", "81 83 9F", "86 82 AC 97", "87 82 AC 83 80", "90 80 9E", "8A 84", "88 84"}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.versie);
    TNepDinamo eenheid(g.versie >= 30);
    if (g.versie >= 30) eenheid.ZetVersie(0x18, 0x00);
    Open(eenheid, 7, g.versie);
    // Cleared before InitSysteem, so the event of the start-up belongs to the expected list below.
    events.clear();

    EXPECT_TRUE(com.GetVerbindingOke());
    ASSERT_TRUE(com.InitSysteem()) << com.InitFout();
    EXPECT_DOUBLE_EQ(com.GeefDinamoVersie(), g.versie >= 30 ? 3.0 : 2.1);
    EXPECT_TRUE(com.SysteemAan());
    if (g.versie >= 30)
      com.DinLocomotief(300, 7, true, true, 9, "A1");
    else
      com.DinStuurBlok(3, 0, "DA", 10, true, true, "", 0);
    com.DinMagneet(1, true, 500);
    com.DinDigitaleUitgang(5, 1, 0);
    com.DinDigitaleUitgang(5, 0, 0);
    eenheid.Meld(g.melding);
    ASSERT_TRUE(Werk([&] { return com.DinZendrij.empty() && !events.empty(); }));
    EXPECT_EQ(HexLijst(eenheid.Berichten()), g.berichten);
    EXPECT_EQ(events, (Regels{"3 0 0", "0 5 1"}));  // the fault of power-up cleared, then the report
    EXPECT_EQ(com.DinVersieVlag(), g.versie >= 30 ? 5 : 1);
    EXPECT_TRUE(fouten.empty());

    com.DinWachtOpBevestiging();
    EXPECT_EQ(com.DinToggle, 0);
    // The unit is destroyed at the end of this pass while com lives on, so the link is closed
    // first and the next pass can open its own.
    com.SluitVerbinding();
    EXPECT_FALSE(com.IsVerbonden());
  }
}

TEST_F(DinamoPoort, LostGarbledAndDoubledAnswersApplyEverythingOnce) {
  TNepDinamo eenheid(false);
  Open(eenheid, 7, 21);
  ASSERT_TRUE(com.InitSysteem()) << com.InitFout();
  events.clear();
  // Set only after InitSysteem has succeeded, so the disturbed answers fall on the four commands
  // below and not on the start-up.
  eenheid.Gedrag({TGedrag::Stil, TGedrag::HalfStil, TGedrag::Verminkt, TGedrag::Rommel, TGedrag::Dubbel,
                  TGedrag::Stil});
  eenheid.Meld(Bytes("06 04"));
  eenheid.Meld(Bytes("03 09"));
  com.DinMagneet(1, true, 0);
  com.DinMagneet(2, false, 0);
  com.DinSchakelAdres(7, true);
  com.DinVraagIngang(9);
  ASSERT_TRUE(Werk([&] { return com.DinZendrij.empty() && events.size() >= 2; }));
  // Let the link run on a while: nothing more may come of it.
  Werk([] { return false; }, 600);
  // The 94 comes from the start-up; the other four are the commands, each once and in the order
  // given. Input 9 is asked for as 88, and the report 03 09 comes back as input 10.
  EXPECT_EQ(HexLijst(eenheid.Berichten()), (Regels{"94", "82 80", "83 81", "86 86", "8C 88"}));
  EXPECT_EQ(events, (Regels{"0 5 1", "1 10 1"}));
  // A lower bound, since a slow machine may cause extra repeats.
  EXPECT_GE(eenheid.Herhalingen(), 4);
  // Only the start of the text is compared, because what follows the bracket varies.
  EXPECT_NE(std::find_if(fouten.begin(), fouten.end(),
                         [](const std::string& t) { return t.rfind("DINAMO: opnieuw zenden bericht (", 0) == 0; }),
            fouten.end());
}

TEST_F(DinamoPoort, AUnitThatNeverAnswersFailsTheConnectionTest) {
  TNepDinamo eenheid(false);
  // Set before the link opens, so that even the first question of InitSysteem stays unanswered.
  eenheid.Gedrag(std::vector<TGedrag>(40, TGedrag::Stil));
  Open(eenheid, 7, 21);
  const auto begin = Klok::now();
  EXPECT_FALSE(com.InitSysteem());
  EXPECT_EQ(com.InitFout(), "Geen communicatie met DINAMO mogelijk!");
  EXPECT_LT(Klok::now() - begin, std::chrono::seconds(4));
}

TEST_F(DinamoPoort, TheUnitVanishingMidRunRaisesFromTheLink) {
  TNepDinamo eenheid(true);
  Open(eenheid, 7, 30);
  ASSERT_TRUE(com.InitSysteem()) << com.InitFout();
  com.DinMagneet(3, true, 0);
  eenheid.Verdwijn();
  bool geraised = false;
  const auto tot = Klok::now() + std::chrono::seconds(3);
  // Werk would let the exception out, so this loop catches it itself and stops at the first one.
  while (!geraised && Klok::now() < tot) {
    try {
      com.DinVerwerkZendrij();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } catch (const platform::EVerbindingsFout&) {
      geraised = true;
    }
  }
  EXPECT_TRUE(geraised);
  EXPECT_TRUE(com.IsVerbonden());  // broken, not closed
  // The fault is lasting: every further call raises until the link is closed.
  EXPECT_THROW(com.DinVerwerkZendrij(), platform::EVerbindingsFout);
  // Closing may raise as well, but must still leave com unconnected.
  try {
    com.SluitVerbinding();
  } catch (const platform::EVerbindingsFout&) {
  }
  EXPECT_FALSE(com.IsVerbonden());
}

TEST_F(DinamoPoort, OutputModuleOnItsSidePort) {
  TNepDinamo module(false, true);
  Open(module, 10, 21);
  com.OM32Opdracht(5, 2, 3, 1, 10);
  const std::string verwacht = OM32Frames(Bytes("07 8C 96 80 07 A4 90 85 07 89 97 8A"));
  const auto tot = Klok::now() + std::chrono::seconds(3);
  // No Qt events are processed here, so the frames have to leave without help from the event loop.
  // Too many bytes also end the wait and then fail the comparison.
  while (module.Ruw().size() < verwacht.size() && Klok::now() < tot)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(Hex(module.Ruw()), Hex(verwacht));

  // The module vanishes: the next write raises.
  module.Verdwijn();
  bool geraised = false;
  const auto stop = Klok::now() + std::chrono::seconds(3);
  // Writing is repeated because the first write after the loss may still be accepted.
  while (!geraised && Klok::now() < stop) {
    try {
      com.OM32Opdracht(0, 2, 3, 0, 0);
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } catch (const platform::EVerbindingsFout&) {
      geraised = true;
    }
  }
  EXPECT_TRUE(geraised);
}
