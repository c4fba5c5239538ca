// The component on a real serial port: an XpressNet station played on a
// pseudo-terminal. A start-up, a run with power, a loco, an accessory and
// feedback, and the faults of a link: a frame cut off, garbage, a station
// that falls silent and a device that vanishes. Every wait is bounded.
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>

#include "neplenz.h"
#include "stationhulp.h"

using namespace ToviComm;
using namespace stationtest;

namespace {
using Klok = std::chrono::steady_clock;
using Regels = std::vector<std::string>;

struct LenzPoort : ::testing::Test {
  TNepLenz centrale;
  platform::BerichtVanger vanger;
  TToviCom com;
  Regels events;

  LenzPoort() {
    setenv("ZORV_COM23", centrale.Pad().c_str(), 1);
    com.OnLenzDoeIets = [this](TLenzAktie a, uint16_t d1, uint16_t d2, uint8_t d3, double) {
      events.push_back(std::to_string(a) + ":" + std::to_string(d1) + "," + std::to_string(d2) + "," +
                       std::to_string(d3));
    };
    com.SetDigitaalSysteem(3);
    com.Poort().Instellingen.Poort = "com23";
    // A pseudo-terminal has no modem lines: CTS cannot hold the transmitter.
    com.Poort().Instellingen.HardwareHandshake = false;
  }
  ~LenzPoort() override {
    try {
      com.SluitVerbinding();
    } catch (const platform::EVerbindingsFout&) {
    }
    unsetenv("ZORV_COM23");
  }

  // Works the queue, as the control cycle does, and lets the main thread
  // handle the port until the condition holds or the time is up.
  bool Draai(const std::function<bool()>& voorwaarde, int maxMs = 3000) {
    const auto tot = Klok::now() + std::chrono::milliseconds(maxMs);
    while (!voorwaarde()) {
      if (Klok::now() >= tot) return false;
      com.LenzZend("");
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
  }
  bool Heeft(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
  bool Leeg() { return com.LenzZendrij.empty(); }

  void Start() {
    ASSERT_TRUE(centrale.Gereed());
    com.OpenVerbinding();
    ASSERT_TRUE(com.IsVerbonden());
    ASSERT_TRUE(com.GetVerbindingOke());
    ASSERT_TRUE(com.SysteemAan());
    ASSERT_TRUE(Draai([&] { return Leeg() && Heeft("7:0,0,0"); }));
    events.clear();
  }
};
}  // namespace

TEST_F(LenzPoort, StartPowerLocoAccessoryAndFeedback) {
  Start();
  EXPECT_DOUBLE_EQ(com.LenzCentraleVersie, 3.6);
  EXPECT_TRUE(centrale.StroomAan());
  EXPECT_TRUE(com.LenzCentraleLoopt);
  std::string tekst;
  com.GetLenzIFVersie(tekst);
  EXPECT_EQ(tekst, "Versienr: 3.0 / Codenr: 1");

  std::string resultaat;
  com.Locomotief("28", 3, 10, true, true, "A1", "", resultaat);
  EXPECT_EQ(Hex(resultaat), "E4 12 00 03 96");
  com.LenzFunctieDecoder(5, 2, false);
  com.LenzGeefWisselVrij();
  ASSERT_TRUE(Draai([&] { return Leeg(); }));
  const Regels verwacht = {"E4 12 00 03 96", "E4 20 00 03 11", "52 05 8B", "52 05 83"};
  Regels kreeg;
  for (const std::string& o : centrale.Opdrachten())
    if (o[0] == '\xE4' || o[0] == '\x52') kreeg.push_back(Hex(o));
  EXPECT_EQ(kreeg, verwacht);

  // The layout reports a module by itself, and answers a poll.
  centrale.ZetBezet(6, 0x21);
  ASSERT_TRUE(Draai([&] { return events.size() >= 2; }));
  EXPECT_EQ(events, (Regels{"0:6,1,1", "0:6,2,2"}));
  std::string data;
  com.VraagBezetmelder(7, 0, false, false, data);
  ASSERT_TRUE(Draai([&] { return Leeg(); }));
  EXPECT_EQ(centrale.Aantal(B(0x42) + B(0x06) + B(0x80)), 1);

  // A loco's state asked and answered.
  com.LenzLocInfo("28", 1000);
  ASSERT_TRUE(Draai([&] { return Leeg(); }));
  EXPECT_TRUE(Heeft("3:1000,145,80"));

  com.SysteemUit();
  ASSERT_TRUE(Draai([&] { return Leeg() && Heeft("6:0,0,0"); }));
  EXPECT_FALSE(centrale.StroomAan());
  EXPECT_FALSE(com.LenzCentraleLoopt);
  EXPECT_TRUE(vanger.berichten.empty());
}

TEST_F(LenzPoort, CutOffAndGarbledFramesApplyNothingTwice) {
  Start();
  // Half a frame, then nothing: nothing is applied. The next answer shows
  // the half frame wrong; it is dropped and the answer still counts.
  centrale.StuurRuw(Bytes("61 01"));
  Draai([] { return false; }, 100);
  com.LenzFunctieDecoder(1, 1, true);
  ASSERT_TRUE(Draai([&] { return Leeg(); }));
  EXPECT_TRUE(events.empty());

  // Garbage before a good frame: dropped, the frame applied once.
  centrale.StuurRuw(Bytes("00 07 FF 4F 4F 42 05 52 15"));
  ASSERT_TRUE(Draai([&] { return !events.empty(); }));
  // A header that claims more bytes than belong to it swallows the good
  // frame behind it until enough bytes came; its XOR then fails and the
  // frame is found again by resynchronising.
  centrale.StuurRuw(Bytes("4E 11 22 33 61 01 60"));
  com.LenzFunctieDecoder(1, 2, true);
  ASSERT_TRUE(Draai([&] { return events.size() >= 2 && Leeg(); }));
  Draai([] { return false; }, 100);
  EXPECT_EQ(events, (Regels{"0:6,2,2", "7:0,0,0"}));
  EXPECT_FALSE(com.LenzSynchroniseren);
}

TEST_F(LenzPoort, AStationThatFallsSilentBreaksTheLinkOnce) {
  Start();
  com.LenzStilteMs = 600;
  centrale.ZetStil(true);
  com.LenzFunctieDecoder(1, 1, true);
  bool geraised = false;
  const auto tot = Klok::now() + std::chrono::seconds(3);
  while (!geraised && Klok::now() < tot) {
    try {
      com.LenzZend("");
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } catch (const platform::EVerbindingsFout&) {
      geraised = true;
    }
  }
  EXPECT_TRUE(geraised);
  // Sent, repeated a few times, then given up; no retry loop after.
  const int keer = centrale.Aantal(B(0x52) + B(0x01) + B(0x88));
  EXPECT_GE(keer, 1);
  EXPECT_LE(keer, 1 + TToviCom::kLenzMaxHerhalingen);
  EXPECT_NO_THROW(com.LenzZend(""));
  com.SluitVerbinding();
  EXPECT_FALSE(com.IsVerbonden());
}

TEST_F(LenzPoort, ThePortVanishingMidRunRaises) {
  Start();
  centrale.Verdwijn();
  bool geraised = false;
  const auto tot = Klok::now() + std::chrono::seconds(3);
  while (!geraised && Klok::now() < tot) {
    try {
      std::string resultaat;
      com.Locomotief("28", 3, 5, false, true, "", "", resultaat);
      com.LenzZend("");
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } catch (const platform::EVerbindingsFout&) {
      geraised = true;
    }
  }
  EXPECT_TRUE(geraised);
  EXPECT_TRUE(com.IsVerbonden());  // broken, not closed
  try {
    com.SluitVerbinding();
  } catch (const platform::EVerbindingsFout&) {
  }
  EXPECT_FALSE(com.IsVerbonden());
}
