// The component on a real serial port against a LocoNet station played on a
// pseudo-terminal: start, power, a loco, an accessory with its release,
// feedback, and the faults of the line. Every wait is bounded.
#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <functional>

#include "neploconet.h"
#include "stationhulp.h"

using namespace ToviComm;
using namespace stationtest;

namespace {
using Klok = std::chrono::steady_clock;
using Regels = std::vector<std::string>;

std::string PtyMsg(const std::string& hex) { return TNepLocoNet::MetControle(Bytes(hex)); }

struct LocoNetPoort : ::testing::Test {
  TNepLocoNet station;
  platform::BerichtVanger vanger;
  TToviCom com;
  Regels events;
  Regels teksten;

  LocoNetPoort() {
    setenv("ZORV_COM9", station.Pad().c_str(), 1);
    com.OnIBDoeIets = [this](TIBAktie a, uint16_t d1, uint16_t d2, uint16_t d3, uint16_t d4) {
      events.push_back(std::to_string(a) + " " + std::to_string(d1) + " " + std::to_string(d2) + " " +
                       std::to_string(d3) + " " + std::to_string(d4));
    };
    com.OnIBAddTekst = [this](const std::string& t) { teksten.push_back(t); };
    com.SetDigitaalSysteem(14);
    com.Poort().Instellingen.Poort = "com9";
  }
  ~LocoNetPoort() override {
    try {
      com.SluitVerbinding();
    } catch (const platform::EVerbindingsFout&) {
    }
    unsetenv("ZORV_COM9");
  }

  // Runs the send queue and the main thread's events, as the control cycle
  // does, until the condition holds or the time is up.
  bool Pomp(const std::function<bool()>& voorwaarde, int maxMs = 3000) {
    const auto tot = Klok::now() + std::chrono::milliseconds(maxMs);
    while (!voorwaarde()) {
      if (Klok::now() >= tot) return false;
      com.LNVerwerkZendrij();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
  }
  bool HeeftEvent(const std::string& e) const {
    for (const std::string& x : events)
      if (x == e) return true;
    return false;
  }

  void Start() {
    ASSERT_TRUE(station.Gereed());
    com.OpenVerbinding();
    ASSERT_TRUE(com.IsVerbonden());
    ASSERT_TRUE(com.GetVerbindingOke());
    ASSERT_TRUE(com.InitSysteem());
    com.LNWisStatus();
    com.LNVraagSlot0();
    ASSERT_TRUE(Pomp([&] { return com.LNVersie != 0 && com.LNZendrij.empty(); }));
  }
};
}  // namespace

TEST_F(LocoNetPoort, StartPowerLocoAccessoryAndFeedback) {
  Start();
  EXPECT_TRUE(com.IsIntelliboxLN());
  EXPECT_EQ(com.LNVersie, 1500);
  ASSERT_TRUE(Pomp([&] { return com.LNIsGereed(); }));

  // Power on: the echo of 0x83 is the station's word for it.
  EXPECT_TRUE(com.SysteemAan());
  ASSERT_TRUE(Pomp([&] { return HeeftEvent("17 0 0 0 0"); }));
  EXPECT_TRUE(station.Stroom());

  // A loco: its slot is asked for first, then it is driven.
  EXPECT_EQ(com.LNVraagLocSlot(3), 1);
  ASSERT_TRUE(Pomp([&] { return com.LNVraagLocSlot(0) == 0 || com.LNAantalSlotVragen() == 0; }));
  const int slot = station.SlotVan(3);
  ASSERT_GE(slot, 1);
  EXPECT_EQ(com.LNZendSlotVraag(3, false), slot);
  std::string resultaat;
  com.Locomotief("LN28", 3, 28, true, true, "", "", resultaat);
  EXPECT_EQ(resultaat, "");
  const std::string snelheid = TNepLocoNet::MetControle(B(0xA0) + B(slot) + B(124));
  ASSERT_TRUE(Pomp([&] { return station.Ontvangen(snelheid) && com.LNZendrij.empty(); }));
  // The program's own loco messages do not come back as reports.
  for (const std::string& e : events) EXPECT_NE(e.substr(0, 2), "3 ") << e;

  // An accessory on, then its release before the next one.
  EXPECT_TRUE(com.LNWissel(200, false, true));
  ASSERT_TRUE(Pomp([&] { return HeeftEvent("15 200 0 1 1"); }));
  EXPECT_TRUE(com.GeefWisselVrij());
  ASSERT_TRUE(Pomp([&] { return station.Ontvangen(PtyMsg("B0 47 01")) && com.LNZendrij.empty(); }));
  EXPECT_EQ(com.WisselVrijAdres, 0);

  // Feedback from the layout: module 1 contact 2 occupied.
  station.Meld(Bytes("B2 00 30"));
  ASSERT_TRUE(Pomp([&] { return HeeftEvent("1 102 1 0 0"); }));

  // Power off.
  com.SysteemUit();
  ASSERT_TRUE(Pomp([&] { return HeeftEvent("16 0 0 0 0"); }));
  EXPECT_FALSE(station.Stroom());
}

TEST_F(LocoNetPoort, AFullStationRefusesTheSlot) {
  TNepLocoNet vol(0);
  setenv("ZORV_COM9", vol.Pad().c_str(), 1);
  Start();
  EXPECT_EQ(com.LNVraagLocSlot(3), 1);
  ASSERT_TRUE(Pomp([&] { return HeeftEvent("14 3 0 0 0"); }));
  EXPECT_EQ(com.LNAantalSlotVragen(), 0);
  EXPECT_EQ(com.LNZendSlotVraag(3, true), 255);
}

TEST_F(LocoNetPoort, WithoutEchoTheQueueGivesUpOnAMessageAndSaysSo) {
  Start();
  station.ZetEcho(false);
  // The 2000 ms between the sends pass at once on this clock.
  TLopendeKlok klok;
  com.LNVolgendeZend = 0;
  com.LNZend(B(0x83));
  ASSERT_TRUE(Pomp([&] { return com.LNZendrij.empty(); }));
  EXPECT_EQ(teksten, (Regels{"<FOUT> geen echo na 3 pogingen; bericht vervallen: 83 7C"}));
  auto keer = [&] {
    int n = 0;
    for (const std::string& b : station.Berichten()) n += b == PtyMsg("83");
    return n;
  };
  EXPECT_TRUE(Pomp([&] { return keer() == 3; }));
  EXPECT_EQ(keer(), 3);
}

TEST_F(LocoNetPoort, GarbageAndHalfMessagesOnTheLineApplyNothingTwice) {
  Start();
  station.StuurRauw(Bytes("05 80 E7 04 01 1D") + PtyMsg("B2 00 10").substr(0, 2));
  ASSERT_TRUE(Pomp([&] { return !com.LNRestant.empty(); }));
  EXPECT_TRUE(events.empty());
  station.StuurRauw(PtyMsg("B2 00 10").substr(2) + Bytes("B2 00 10 00") + PtyMsg("B2 00 20"));
  ASSERT_TRUE(Pomp([&] { return events.size() >= 2; }));
  QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(events, (Regels{"1 101 1 0 0", "1 102 0 0 0"}));
  EXPECT_EQ(teksten, (Regels{"<FOUT> checksum fout in bericht"}));
}

TEST_F(LocoNetPoort, TheStationVanishingRaisesFromTheNextCycle) {
  Start();
  station.Verdwijn();
  bool geraised = false;
  const auto tot = Klok::now() + std::chrono::seconds(3);
  while (!geraised && Klok::now() < tot) {
    try {
      // Nothing to send: the hang-up is seen on the receiving side.
      com.LNVerwerkZendrij();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } catch (const platform::EVerbindingsFout&) {
      geraised = true;
    }
  }
  EXPECT_TRUE(geraised);
  EXPECT_TRUE(com.IsVerbonden());  // broken, not closed: the cycle's guard stops the run
  EXPECT_THROW(com.LNVerwerkZendrij(), platform::EVerbindingsFout);
  try {
    com.SluitVerbinding();
  } catch (const platform::EVerbindingsFout&) {
  }
  EXPECT_FALSE(com.IsVerbonden());
}
