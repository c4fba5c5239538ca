// Märklin 6050 / EDiTS and EDiTS-Pro on a real serial port: the central
// units played on a pseudo-terminal. A run (connection test, power, a loco,
// a turnout with its release, feedback), and the faults of the line
// (silence, stray and surplus bytes, a babbling unit, the device
// vanishing). Every wait is bounded.
#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <functional>

#include "nepmarklin.h"
#include "stationhulp.h"

using namespace ToviComm;
using namespace stationtest;

namespace {
using Klok = std::chrono::steady_clock;


int64_t MsSinds(Klok::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Klok::now() - t).count();
}

// A component of the given system on the fake's pseudo-terminal, opened
// through the serial set-up as the main window does it.
template <class Nep>
struct PtyProef : ::testing::Test {
  Nep centrale;
  platform::BerichtVanger vanger;
  TToviCom com;
  std::vector<std::vector<int>> events;

  void Open(uint8_t systeem) {
    ASSERT_TRUE(centrale.Gereed());
    setenv("ZORV_COM8", centrale.Pad().c_str(), 1);
    com.OnEPDoeIets = [this](TEPAktie a, uint16_t d1, uint16_t d2, uint16_t, uint16_t) {
      events.push_back({a, d1, d2});
    };
    com.SetDigitaalSysteem(systeem);
    com.Poort().Instellingen.Poort = "com8";
    com.OpenVerbinding();
    ASSERT_TRUE(com.IsVerbonden());
  }
  ~PtyProef() override {
    try {
      com.SluitVerbinding();
    } catch (const platform::EVerbindingsFout&) {
    }
    unsetenv("ZORV_COM8");
  }

  // The device vanishes: the next command raises the link's error (the main
  // window then stops the run once), and closing still closes.
  template <class Opdracht>
  void Ophangen(Opdracht opdracht) {
    centrale.Verdwijn();
    bool geraised = false;
    const auto tot = Klok::now() + std::chrono::seconds(3);
    while (!geraised && Klok::now() < tot) {
      try {
        opdracht();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      } catch (const platform::EVerbindingsFout&) {
        geraised = true;
      }
    }
    EXPECT_TRUE(geraised);
    EXPECT_TRUE(com.IsVerbonden());  // broken, not closed
    EXPECT_THROW(opdracht(), platform::EVerbindingsFout);
    try {
      com.SluitVerbinding();
    } catch (const platform::EVerbindingsFout&) {
    }
    EXPECT_FALSE(com.IsVerbonden());
  }
};

using MarklinPoort = PtyProef<TNepMarklin>;
using EditsProPoort = PtyProef<TNepEditsPro>;
}  // namespace

TEST_F(MarklinPoort, ARunDrivesSwitchesAndReadsFeedback) {
  Open(2);
  com.MarklinLocVrij = 80;
  EXPECT_TRUE(com.GetVerbindingOke());
  EXPECT_TRUE(com.InitSysteem());
  EXPECT_TRUE(com.SysteemAan());
  ASSERT_TRUE(WachtOp([&] { return centrale.Stroom(); }));

  // Right after power on the loco waits out the half second in the queue.
  std::string resultaat;
  com.Locomotief("", 5, 10, true, true, "A1", "", resultaat);
  EXPECT_EQ(Hex(resultaat), "1A");
  EXPECT_EQ(com.MarklinRij.size(), 2u);
  EXPECT_FALSE(com.CheckMarklin(false));
  ASSERT_TRUE(WachtOp([&] { return centrale.Heeft(Bytes2(0x41, 5)); }));
  EXPECT_TRUE(centrale.Heeft(Bytes2(0x1A, 5)));

  // A turnout and its release, which waits for the turnout gap.
  EXPECT_TRUE(com.MarklinWissel(12, true));
  ASSERT_TRUE(WachtOp([&] { return com.MarklinWissel(0, true) && !com.MarklinSolenoideAan; }, 1000));
  ASSERT_TRUE(WachtOp([&] { return centrale.Heeft(std::string(1, '\x20')); }));
  EXPECT_TRUE(centrale.Heeft(Bytes2(0x21, 12)));

  // The module read returns the contacts of the layout.
  centrale.ZetModule(2, 0x80, 0x01);
  std::string data;
  com.VraagBezetmelder(2, 0, false, false, data);
  EXPECT_EQ(Hex(data), "80 01");
  com.VraagBezetmelder(2, 0, true, false, data);
  EXPECT_EQ(Hex(data), "00 00 80 01");

  // After a second without loco commands the free-loco address is driven.
  ASSERT_TRUE(WachtOp([&] {
    com.CheckMarklin(true);
    return centrale.Heeft(Bytes2(0, 80));
  }));

  com.SysteemUit();
  ASSERT_TRUE(WachtOp([&] { return !centrale.Stroom(); }));
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

TEST_F(MarklinPoort, FeedbackRepliesCutShortSplitOrTooLong) {
  Open(2);
  centrale.ZetModule(1, 0x12, 0x34);
  centrale.ZetModule(3, 0x56, 0x78);
  std::string data;

  // Byte by byte: the read collects the whole reply.
  centrale.ZetGedrag(TNepMarklin::TGedrag::Stukjes);
  com.VraagBezetmelder(3, 0, true, false, data);
  EXPECT_EQ(Hex(data), "12 34 00 00 56 78");

  // Silence mid-reply: the read ends at its deadline and nothing is used.
  centrale.ZetGedrag(TNepMarklin::TGedrag::HalfStil);
  const auto begin = Klok::now();
  com.VraagBezetmelder(3, 0, false, false, data);
  EXPECT_EQ(data, "");
  EXPECT_LT(MsSinds(begin), 2000);

  // A byte too many stays behind, and the next read does not take it.
  centrale.ZetGedrag(TNepMarklin::TGedrag::TeLang);
  com.VraagBezetmelder(1, 0, false, false, data);
  EXPECT_EQ(Hex(data), "12 34");
  centrale.ZetGedrag(TNepMarklin::TGedrag::Goed);
  com.VraagBezetmelder(3, 0, false, false, data);
  EXPECT_EQ(Hex(data), "56 78");
}

TEST_F(MarklinPoort, TheDeviceVanishingMidRunRaises) {
  Open(2);
  ASSERT_TRUE(com.SysteemAan());
  Ophangen([&] {
    std::string data;
    com.VraagBezetmelder(1, 0, false, false, data);
  });
}

TEST_F(EditsProPoort, ARunDrivesSwitchesAndReportsEvents) {
  Open(8);
  EXPECT_TRUE(com.GetVerbindingOke());
  EXPECT_TRUE(com.InitSysteem());
  EXPECT_TRUE(com.SysteemAan());
  EXPECT_FALSE(com.GetSysteemNoodstop());

  std::string resultaat;
  com.Locomotief("EPB", 5, 3, true, true, "A1", "", resultaat);
  EXPECT_TRUE(centrale.Heeft(std::string{'\x04', '\x05', '\x27'}));
  EXPECT_TRUE(centrale.Heeft(std::string{'\x03', '\x05', '\x0B'}));

  EXPECT_TRUE(com.MarklinWissel(12, false));
  EXPECT_TRUE(com.MarklinSolenoideAan);
  EXPECT_TRUE(com.MarklinWissel(0, false));
  EXPECT_FALSE(com.MarklinSolenoideAan);
  EXPECT_TRUE(centrale.Heeft(Bytes2(0x22, 12)));
  EXPECT_TRUE(centrale.Heeft(std::string(1, '\x20')));

  // Feedback: the unit's queue, and the modules asked at the start.
  centrale.ZetEvent(3, 0x81);
  centrale.ZetEvent(4, 0x02);
  com.EPLeesEvents("");
  EXPECT_EQ(events, (std::vector<std::vector<int>>{{eaEvent, 3, 0x81}, {eaEvent, 4, 0x02}}));
  events.clear();
  com.EPLeesEvents("");
  EXPECT_TRUE(events.empty());

  // A hand controller gets a new address.
  TEPHandregelaar r;
  com.EPProgrammeerHandregelaar(false, 2, 1, 44, r);
  EXPECT_TRUE(r.Gelukt);
  EXPECT_EQ(centrale.HandregelaarAdres(2), 44);
  com.EPProgrammeerHandregelaar(true, 2, 1, 0, r);
  EXPECT_TRUE(r.Gelukt);
  EXPECT_EQ(r.Adres, 44);

  // The stop button on the unit: reported once, and again when it runs.
  centrale.ZetGestopt(true);
  EXPECT_TRUE(com.GetSysteemNoodstop());
  EXPECT_TRUE(com.GetSysteemNoodstop());
  centrale.ZetGestopt(false);
  EXPECT_FALSE(com.GetSysteemNoodstop());
  EXPECT_EQ(events, (std::vector<std::vector<int>>{{eaStroom, 1, 0}, {eaStroom, 0, 0}}));
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

TEST_F(EditsProPoort, SilenceStrayBytesAndBabbleAreBounded) {
  Open(8);
  // A unit that answers nothing fails the connection test in bounded time.
  centrale.ZetGedrag(TNepEditsPro::TGedrag::Stil);
  auto begin = Klok::now();
  EXPECT_FALSE(com.GetVerbindingOke());
  EXPECT_LT(MsSinds(begin), 2000);

  // An event whose data byte never comes is not reported.
  centrale.ZetGedrag(TNepEditsPro::TGedrag::GeenData);
  centrale.ZetEvent(6, 0xFF);
  com.EPLeesEvents("");
  EXPECT_TRUE(events.empty());

  // A surplus byte behind every answer is never read as the next answer:
  // no event appears from it, and a real one comes once.
  centrale.ZetGedrag(TNepEditsPro::TGedrag::TeLang);
  com.EPLeesEvents("");
  EXPECT_TRUE(events.empty());
  centrale.ZetEvent(9, 0x40);
  com.EPLeesEvents("");
  EXPECT_EQ(events, (std::vector<std::vector<int>>{{eaEvent, 9, 0x40}}));
  EXPECT_TRUE(com.GetVerbindingOke());

  // A babbling unit holds one poll no longer than the cap.
  events.clear();
  centrale.ZetGedrag(TNepEditsPro::TGedrag::Babbel);
  com.EPMaxEvents = 8;
  begin = Klok::now();
  com.EPLeesEvents("");
  EXPECT_EQ(events.size(), 8u);
  EXPECT_LT(MsSinds(begin), 2000);
}

TEST_F(EditsProPoort, TheDeviceVanishingMidRunRaises) {
  Open(8);
  ASSERT_TRUE(com.GetVerbindingOke());
  Ophangen([&] { com.EPLeesEvents(""); });
}
