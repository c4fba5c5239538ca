// The component on a real serial port: a Selectrix central unit played on a
// pseudo-terminal. Every wait is bounded.
#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <functional>

#include "nepcentrale.h"
#include "stationhulp.h"

using namespace ToviComm;
using namespace stationtest;

namespace {
using Klok = std::chrono::steady_clock;

// Lets the main thread handle its events until the condition holds or the
// time is up.

bool HeeftFrame(TNepCentrale& c, const std::string& frame) {
  for (const std::string& f : c.Frames())
    if (f == frame) return true;
  return false;
}

struct SelectrixPoort : ::testing::Test {
  TNepCentrale centrale;
  platform::BerichtVanger vanger;
  TToviCom com;
  std::vector<std::pair<int, int>> paren;

  SelectrixPoort() {
    setenv("ZORV_COM9", centrale.Pad().c_str(), 1);
    com.OnSelDoeIets = [this](uint8_t a, uint8_t w) { paren.emplace_back(a, w); };
    com.SetDigitaalSysteem(1);
    com.Poort().Instellingen.Poort = "com9";
  }
  ~SelectrixPoort() override {
    try {
      com.SluitVerbinding();
    } catch (const platform::EVerbindingsFout&) {
    }
    unsetenv("ZORV_COM9");
  }
};
}  // namespace

TEST(Poortnaam, ComNumberBecomesADevicePathUnlessOverridden) {
  unsetenv("ZORV_COM3");
  EXPECT_EQ(platform::ApparaatPad("com1"), "/dev/ttyS0");
  EXPECT_EQ(platform::ApparaatPad("COM3"), "/dev/ttyS2");
  EXPECT_EQ(platform::ApparaatPad("/dev/ttyUSB0"), "/dev/ttyUSB0");
  setenv("ZORV_COM3", "/dev/ttyUSB1", 1);
  EXPECT_EQ(platform::ApparaatPad("com3"), "/dev/ttyUSB1");
  unsetenv("ZORV_COM3");
  EXPECT_EQ(platform::ApparaatPad("com0"), "com0");
  EXPECT_EQ(platform::ApparaatPad("comx"), "comx");
}

TEST_F(SelectrixPoort, StartDrivesAndStops) {
  ASSERT_TRUE(centrale.Gereed());
  com.OpenVerbinding();
  ASSERT_TRUE(com.IsVerbonden());
  EXPECT_TRUE(com.GetVerbindingOke());
  EXPECT_TRUE(com.InitSysteem());
  EXPECT_TRUE(com.SysteemAan());
  EXPECT_EQ(centrale.Waarde(127), 0xFF);
  // Read 127, power on, read 127 back: taken at once, so no second power frame.
  std::vector<std::string> verwacht = {B(0x7F) + B(0x20), B(0xFF) + B(0xFF), B(0x7F) + B(0x20)};
  EXPECT_EQ(centrale.Frames(), verwacht);
  EXPECT_FALSE(com.GetSysteemNoodstop());

  std::string resultaat;
  com.Locomotief("", 12, 10, true, true, "A1", "", resultaat);
  com.SelectrixFunctieDecoder(5, 0x05);
  ASSERT_TRUE(WachtOp([&] { return HeeftFrame(centrale, B(0x85) + B(0x05)); }));
  EXPECT_EQ(centrale.Waarde(12), 0xCA);
  EXPECT_EQ(centrale.Waarde(5), 0x05);

  // A feedback module read on the bus.
  centrale.ZetWaarde(20, 0x81);
  std::string data;
  com.VraagBezetmelder(20, 0, false, false, data);
  EXPECT_EQ(Hex(data), "81");

  com.SluitVerbinding();
  EXPECT_FALSE(com.IsVerbonden());
  ASSERT_TRUE(WachtOp([&] { return HeeftFrame(centrale, B(0xFF) + B(0x00)); }));
  EXPECT_EQ(centrale.Waarde(127), 0x00);
  EXPECT_FALSE(com.StroomAan);
}

TEST_F(SelectrixPoort, AutomaticModeReportsChangesAsEvents) {
  ASSERT_TRUE(centrale.Gereed());
  com.SelRhaus = true;
  com.SelRhausAuto = true;
  com.OpenVerbinding();
  EXPECT_TRUE(com.GetVerbindingOke());
  ASSERT_TRUE(WachtOp([&] { return centrale.Automatisch(); }));
  EXPECT_TRUE(com.SelOntvangstAan);

  // A module byte changes on the layout: the interface reports it.
  centrale.ZetWaarde(33, 0x10);
  ASSERT_TRUE(WachtOp([&] { return !paren.empty(); }));
  EXPECT_EQ(paren[0], (std::pair<int, int>{33, 0x10}));

  // A feedback read in automatic mode is answered through the handler too.
  centrale.ZetWaarde(40, 0x07);
  ASSERT_TRUE(WachtOp([&] { return paren.size() >= 2; }));
  std::string data;
  com.VraagBezetmelder(40, 0, false, false, data);
  EXPECT_EQ(data, "");
  ASSERT_TRUE(WachtOp([&] { return paren.size() >= 3; }));
  EXPECT_EQ(paren[2], (std::pair<int, int>{40, 0x07}));

  // The central unit's state arrives the same way.
  com.SelCheckNood = 250;
  EXPECT_TRUE(com.SysteemAan());
  com.GetSysteemNoodstop();
  ASSERT_TRUE(WachtOp([&] { return paren.back().first == 127; }));
  EXPECT_FALSE(com.SelNoodstop);
  EXPECT_FALSE(com.GetSysteemNoodstop());
}

TEST_F(SelectrixPoort, ThePortVanishingMidRunRaises) {
  ASSERT_TRUE(centrale.Gereed());
  com.OpenVerbinding();
  ASSERT_TRUE(com.GetVerbindingOke());
  ASSERT_TRUE(com.SysteemAan());
  centrale.Verdwijn();
  // The next commands of the control cycle raise; none is dropped silently.
  bool geraised = false;
  const auto tot = Klok::now() + std::chrono::seconds(3);
  while (!geraised && Klok::now() < tot) {
    try {
      std::string resultaat;
      com.Locomotief("", 3, 5, false, true, "", "", resultaat);
      com.GetSysteemNoodstop();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } catch (const platform::EVerbindingsFout&) {
      geraised = true;
    }
  }
  EXPECT_TRUE(geraised);
  EXPECT_TRUE(com.IsVerbonden());  // broken, not closed
  EXPECT_THROW(com.GetSysteemNoodstop(), platform::EVerbindingsFout);
  // Closing still closes.
  EXPECT_THROW(com.SluitVerbinding(), platform::EVerbindingsFout);
  EXPECT_FALSE(com.IsVerbonden());
}
