// The component on a real serial port against a Massoth station and an HCCM
// rack played on pseudo-terminals: start, power, a loco, an accessory with
// its release, feedback, and the station misbehaving (silence mid-message,
// rubbish, over-long messages, vanishing). Every wait is bounded.
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>

#include "nepmassoth.h"
#include "stationhulp.h"

using namespace ToviComm;
using namespace stationtest;

namespace {
using Klok = std::chrono::steady_clock;
using Regels = std::vector<std::string>;

bool Bevat(const Regels& r, const std::string& s) { return std::find(r.begin(), r.end(), s) != r.end(); }

struct MassothPoort : ::testing::Test {
  TNepMassoth centrale;
  platform::BerichtVanger vanger;
  TToviCom com;
  Regels events;

  MassothPoort() {
    setenv("ZORV_COM16", centrale.Pad().c_str(), 1);
    com.OnMassothDoeIets = [this](TMassothActie a, uint16_t d1, uint16_t d2, uint16_t d3) {
      events.push_back(std::to_string(a) + " " + std::to_string(d1) + " " + std::to_string(d2) + " " +
                       std::to_string(d3));
    };
    com.SetDigitaalSysteem(16);
    com.Poort().Instellingen.Poort = "com16";
  }
  ~MassothPoort() override {
    try {
      com.SluitVerbinding();
    } catch (const platform::EVerbindingsFout&) {
    }
    unsetenv("ZORV_COM16");
  }

  // Runs the pump, as the control cycle does, until the condition holds or
  // the time is up.
  bool Pomp(const std::function<bool()>& voorwaarde, int maxMs = 3000) {
    const auto tot = Klok::now() + std::chrono::milliseconds(maxMs);
    while (!voorwaarde()) {
      if (Klok::now() >= tot) return false;
      com.MassothVerwerkZendrij();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
  }
  bool Ontvangen(const std::string& hex) {
    return Pomp([&] { return centrale.Aantal(Bytes(hex)) > 0; });
  }
  bool Event(const std::string& e) {
    return Pomp([&] { return Bevat(events, e); });
  }
  void Begin() {
    ASSERT_TRUE(centrale.Gereed());
    com.OpenVerbinding();
    ASSERT_TRUE(com.IsVerbonden());
    ASSERT_TRUE(com.GetVerbindingOke());
    ASSERT_TRUE(com.InitSysteem());
    // The first mode command asks for status messages; the status report
    // names the version.
    ASSERT_TRUE(Pomp([&] { return com.MassothVersie == "2.3"; }));
  }
};

struct HccmPoort : ::testing::Test {
  // Input cards 5 and 69, latch selection card 2, the rest IO cards.
  TNepHccm rek{{5, 69}, {2}};
  platform::BerichtVanger vanger;
  TToviCom com;

  HccmPoort() {
    setenv("ZORV_COM4", rek.Pad().c_str(), 1);
    com.SetDigitaalSysteem(4);
    com.Poort().Instellingen.Poort = "com4";
    // The rack answers within 100 ms; on a busy test machine the fake's
    // thread may take longer.
    com.Poort().Instellingen.Tijden.LeesConstante = 500;
  }
  ~HccmPoort() override {
    try {
      com.SluitVerbinding();
    } catch (const platform::EVerbindingsFout&) {
    }
    unsetenv("ZORV_COM4");
  }
};
}  // namespace

TEST_F(MassothPoort, StartPowerLocoAccessoryFeedbackStop) {
  Begin();
  EXPECT_TRUE(Bevat(events, "10 1 34 5"));
  EXPECT_GE(centrale.Aantal(Bytes("B8 B5 01 00 00 00 0C")), 1);

  ASSERT_TRUE(com.SysteemAan());
  ASSERT_TRUE(Ontvangen("10 10"));
  ASSERT_TRUE(Event("1 0 0 0"));  // the station's power report
  EXPECT_TRUE(com.StroomAan);

  std::string resultaat;
  com.Locomotief("", 3, 5, true, true, "A1", "", resultaat);
  ASSERT_TRUE(Ontvangen("61 E7 00 03 85"));
  ASSERT_TRUE(Ontvangen("62 E1 00 03 80"));  // the light

  // An accessory with its release; the station reports the position.
  ASSERT_TRUE(com.MassothWissel(300, true, true));
  ASSERT_TRUE(com.GeefWisselVrij());
  ASSERT_TRUE(Ontvangen("4A FD 04 B3"));
  ASSERT_TRUE(Ontvangen("4A FF 04 B1"));
  EXPECT_TRUE(Event("9 300 1 0"));

  // Reservation and a CV read.
  com.MassothLocReservering(3, true);
  ASSERT_TRUE(Event("4 3 255 1"));
  EXPECT_EQ(com.MassothGeefLocRecord(3).Stappen, 28);
  centrale.ZetCV(29, 6);
  com.MassothLeesCV(29);
  ASSERT_TRUE(Event("11 29 6 0"));

  // A train on contact 9: module 2, contact 1.
  centrale.Stuur(MassothFrame(11, std::string{0x00, 0x24}));
  ASSERT_TRUE(Event("0 2 1 1"));

  com.SysteemUit();
  ASSERT_TRUE(Event("2 0 0 0"));
  EXPECT_FALSE(com.StroomAan);
  EXPECT_EQ(centrale.Aantal("XOR"), 0);
  com.SluitVerbinding();
  EXPECT_FALSE(com.IsVerbonden());
}

TEST_F(MassothPoort, SilenceRubbishAndOverlongMessages) {
  Begin();
  events.clear();
  const std::string melding = MassothFrame(11, std::string{0x00, 0x24});

  // Silence mid-message: the pump keeps returning, nothing is applied.
  centrale.Stuur(melding.substr(0, 2));
  const auto begin = Klok::now();
  EXPECT_FALSE(Pomp([&] { return !events.empty(); }, 300));
  EXPECT_LT(Klok::now() - begin, std::chrono::milliseconds(1500));
  EXPECT_EQ(com.MassothOntvangst.size(), 2u);
  centrale.Stuur(melding.substr(2));
  ASSERT_TRUE(Event("0 2 1 1"));

  // Rubbish, a message with a wrong XOR byte and an extended header that
  // announces 20 bytes, each followed by a good message: each good one is
  // applied once.
  events.clear();
  centrale.Stuur(Bytes("FF 13 00") + Bytes("11 11"));
  centrale.Stuur(Bytes("4B 00 00 24") + Bytes("10 10"));
  centrale.Stuur(Bytes("00 00 14") + melding);
  ASSERT_TRUE(Pomp([&] { return events.size() >= 3; }));
  Pomp([] { return false; }, 200);
  EXPECT_EQ(events, (Regels{"2 0 0 0", "1 0 0 0", "0 2 1 1"}));
  EXPECT_EQ(com.MassothOntvangst, "");

  // A station that stops answering holds the queue only for the reply wait.
  centrale.ZetStil(true);
  com.StroomAan = false;
  com.SysteemAan();
  std::string resultaat;
  com.Locomotief("", 4, 9, false, true, "", "", resultaat);
  ASSERT_TRUE(Ontvangen("61 EC 00 04 89"));
}

TEST_F(MassothPoort, TheStationVanishing) {
  Begin();
  ASSERT_TRUE(com.SysteemAan());
  centrale.Verdwijn();
  // The pump raises the link's error; nothing is sent as if it went out.
  bool geraised = false;
  const auto tot = Klok::now() + std::chrono::seconds(3);
  std::string resultaat;
  com.Locomotief("", 3, 5, false, true, "", "", resultaat);
  while (!geraised && Klok::now() < tot) {
    try {
      com.MassothVerwerkZendrij();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } catch (const platform::EVerbindingsFout&) {
      geraised = true;
    }
  }
  EXPECT_TRUE(geraised);
  EXPECT_TRUE(com.IsVerbonden());  // broken, not closed
  EXPECT_THROW(com.MassothVerwerkZendrij(), platform::EVerbindingsFout);
  try {
    com.SluitVerbinding();
  } catch (const platform::EVerbindingsFout&) {
  }
  EXPECT_FALSE(com.IsVerbonden());
}

TEST_F(HccmPoort, StartOutputsInputsAndKeepAlive) {
  ASSERT_TRUE(rek.Gereed());
  com.OpenVerbinding();
  ASSERT_TRUE(com.IsVerbonden());
  ASSERT_TRUE(com.GetVerbindingOke());  // starts the rack
  EXPECT_EQ(rek.Configuratie(), 7);
  EXPECT_TRUE(com.HCCMRekGevonden);
  EXPECT_TRUE(com.SysteemAan());

  // IO card 3, output 5 straight, and back.
  std::array<uint8_t, 4> io{};
  EXPECT_EQ(com.HCCMIOKaart(3, 999, 5, true, io), 0x05);
  EXPECT_EQ(rek.IOGroep(3, 3), 4);
  EXPECT_EQ(com.HCCMIOKaart(3, 999, 5, false, io), 0x05);
  EXPECT_EQ(rek.IOGroep(3, 3), 0);

  // Latch selection card 2, output 1 diverging, then straight again.
  std::array<int32_t, 16> lkk{};
  com.HCCMLatchKeuzeKaart(2, 999, 1, false, true, lkk);
  EXPECT_EQ(rek.LKKData(2, 0xC1), 0x3E);
  com.HCCMLatchKeuzeKaart(2, 999, 1, true, false, lkk);
  com.HCCMLatchKeuzeKaart(2, 9999, 0, true, true, lkk);
  EXPECT_EQ(rek.LKKData(2, 0xC1), 0x3F);
  EXPECT_EQ(rek.LKKSchrijfacties(), 2);

  // Inputs of cards 5 and 69.
  rek.ZetIngangen(5, 0, 0x81);
  rek.ZetIngangen(69, 1, 0x10);
  std::string data;
  com.VraagBezetmelder(5, 0, false, true, data);
  EXPECT_EQ(Hex(data), "81");
  com.VraagBezetmelder(69, 1, false, true, data);
  EXPECT_EQ(Hex(data), "10");

  // The keep-alive probes the rack.
  const std::size_t voor = rek.Ontvangen().size();
  com.HCCMHouBezigTijd = 0;
  com.HCCMHouBezig();
  EXPECT_EQ(rek.Ontvangen().substr(voor), B(0x80));

  com.SluitVerbinding();
  EXPECT_FALSE(com.IsVerbonden());
}

TEST_F(HccmPoort, SilenceWrongEchoAndVanishing) {
  ASSERT_TRUE(rek.Gereed());
  // A rack that echoes wrong is not started.
  rek.ZetFoutEcho(true);
  com.OpenVerbinding();
  EXPECT_FALSE(com.InitSysteem());
  EXPECT_FALSE(com.InitFout().empty());
  rek.ZetFoutEcho(false);
  ASSERT_TRUE(com.InitSysteem());

  // Silence: the card's status stays 0xFF, within the read deadlines.
  rek.ZetStil(true);
  std::array<uint8_t, 4> io{};
  const auto begin = Klok::now();
  EXPECT_EQ(com.HCCMIOKaart(3, 999, 1, true, io), 0xFF);
  EXPECT_LT(Klok::now() - begin, std::chrono::milliseconds(2500));
  std::string data;
  com.VraagBezetmelder(5, 0, false, true, data);
  EXPECT_EQ(Hex(data), "FF");
  rek.ZetStil(false);

  // Vanishing: the next command raises the link's error.
  rek.Verdwijn();
  bool geraised = false;
  const auto tot = Klok::now() + std::chrono::seconds(3);
  while (!geraised && Klok::now() < tot) {
    try {
      com.HCCMIOKaart(3, 999, 1, true, io);
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } catch (const platform::EVerbindingsFout&) {
      geraised = true;
    }
  }
  EXPECT_TRUE(geraised);
  try {
    com.SluitVerbinding();
  } catch (const platform::EVerbindingsFout&) {
  }
  EXPECT_FALSE(com.IsVerbonden());
}
