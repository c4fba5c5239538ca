// The game-port joystick: scaling of the axes to steps, the hold-back of a
// first small change, buttons the device does not have, the capture through
// a pipe of kernel records (period, threshold, a device that goes away,
// failures to open) and the calibration file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ToviJoy.h"
#include "inifile.h"
#include "nepjoystick.h"
#include "tijdelijkemap.h"
#include "u_tick.h"

namespace {

using ToviJoy::TToviJoy;

// The tick clock stands still unless the test moves it.
class JoyKlok {
 public:
  // The constructor puts the time back to 5000, so no test sees milliseconds added by an earlier
  // one. The lambda needs no capture because the value it reads is static.
  JoyKlok() {
    stand_ = 5000;
    u_tick::ZetSysteemTeller([] { return stand_; });
  }
  // An empty function takes the lambda out again, so the stopped clock does not outlast the test.
  ~JoyKlok() { u_tick::ZetSysteemTeller({}); }
  static void Verder(uint32_t ms) { stand_ += ms; }

 private:
  // One value for the whole class: the installed function reads it and Verder moves it without
  // needing the object in the fixture.
  static inline uint32_t stand_ = 0;
};

// A joystick whose calibration file lives in a temporary folder, with its
// reports recorded.
struct JoyOpname {
  std::vector<std::pair<int, int>> assen;     // axis, value
  std::vector<std::pair<int, bool>> knoppen;  // button, pressed
  std::vector<std::pair<int, int>> kalibratie;
  std::vector<std::string> meldingen;
  // The callbacks keep a pointer to this recorder, so it must stay where it is and exist as long
  // as the joystick reports. Reports from before this call are not recorded, which some tests use
  // to leave out their preparation.
  void Koppel(TToviJoy& j) {
    j.OnAsChange = [this](uint8_t a, int w) { assen.emplace_back(a, w); };
    j.OnButtonChange = [this](uint8_t n, bool p) { knoppen.emplace_back(n, p); };
    j.OnCalibreerEvent = [this](uint8_t a, int w) { kalibratie.emplace_back(a, w); };
    j.OnMelding = [this](const std::string& t) { meldingen.push_back(t); };
  }
};

class Joystick : public ::testing::Test {
 protected:
  JoyKlok klok;
  testhulp::TijdelijkeMap map;
  // The name is pasted straight onto the folder. Each call within a test gives the same path, so a
  // second joystick made with it reads what the first one stored.
  std::string Bestand() const { return map.Pad() + "testjoy.ini"; }
};

// Only the last extension goes, so "zorv.2.bin" keeps "zorv.2". The folder of the program is
// dropped, a missing slash after the data folder is added, and lower case applies to the name
// alone: "Piet" and "Data" keep their capitals.
TEST(JoystickBestand, NameIsTheProgramNameWithoutExtensionInLowerCaseInTheDataFolder) {
  struct Geval {
    const char* map;
    const char* programma;
    const char* verwacht;
  };
  const Geval gevallen[] = {
      {"/home/Piet/Data/", "Zorvalen", "/home/Piet/Data/zorvalenjoy.ini"},
      {"/home/Piet/Data", "ZORVALEN.EXE", "/home/Piet/Data/zorvalenjoy.ini"},
      {"/d/", "/opt/Prog/zorvalen", "/d/zorvalenjoy.ini"},
      {"/d/", "zorv.2.bin", "/d/zorv.2joy.ini"},
  };
  for (const Geval& g : gevallen)
    EXPECT_EQ(ToviJoy::KalibratieBestandsNaam(g.map, g.programma), g.verwacht) << g.programma;
}

// The value runs against the raw position: with 31 steps raw 0 gives 31 and raw 65535 gives 0. Min
// narrows the range but does not shift the position: with min 30000 a raw 30000 gives 4, where a
// subtracted minimum would give the top step. As a switch the axis turns over between raw 34000
// (on) and 36000 (off).
TEST_F(Joystick, AxisValueFollowsStepsRangeAndSwitchMode) {
  struct Geval {
    const char* naam;
    uint8_t as;
    uint16_t stappen;
    uint16_t max, min;
    bool zAsBool;
    int ruw;
    int verwacht;
  };
  const Geval gevallen[] = {
      {"raw 0 gives the top step", 1, 31, 65535, 0, false, 0, 31},
      {"full scale gives 0", 1, 31, 65535, 0, false, 65535, 0},
      {"centre", 2, 31, 65535, 0, false, 32767, 16},
      {"28 steps near the top", 2, 28, 65535, 0, false, 4000, 28},
      {"range 0 gives 0", 1, 31, 40000, 40000, false, 1000, 0},
      {"0 steps gives the raw position", 1, 0, 65535, 0, false, 12345, 12345},
      {"min is not subtracted", 1, 31, 65535, 30000, false, 30000, 4},
      {"switch on", 3, 31, 65535, 0, true, 0, 1},
      {"switch off", 3, 31, 65535, 0, true, 65535, 0},
      {"switch at half the steps", 3, 31, 65535, 0, true, 34000, 1},
      {"switch below half the steps", 3, 31, 65535, 0, true, 36000, 0},
      {"third axis without switch", 3, 31, 65535, 0, false, 0, 31},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // A new joystick for each case, so no reported or held value of the previous case decides
    // whether this one is reported.
    TToviJoy j(Bestand());
    j.ZAsBool = g.zAsBool;
    // Steps and range are set directly, without a device. The arrays are indexed by the axis
    // number, which starts at 1.
    j.Stappen[g.as] = g.stappen;
    j.Max[g.as] = g.max;
    j.Min[g.as] = g.min;
    // Twice: a first change of one step waits for its second reading.
    j.VerwerkAs(g.as, g.ruw);
    j.VerwerkAs(g.as, g.ruw);
    EXPECT_EQ(j.Gemeld[g.as], g.verwacht);
    // The raw position is kept as it came in, also where the range makes the reported value 0.
    EXPECT_EQ(j.Ruw[g.as], g.ruw);
  }
}

// A change of one step is held until the next position confirms it or goes further, which keeps an
// axis trembling between two steps silent. From 10, the positions 11 and 10 report nothing, while
// 11 and 12 report only 12. Reaching 0 is the exception: 1 to 0 is one step as well, yet it is
// reported at once.
TEST_F(Joystick, AFirstChangeOfOneStepWaitsForTheNextPosition) {
  struct Geval {
    const char* naam;
    std::vector<int> posities;  // after settling on 10
    std::vector<int> gemeld;
  };
  const Geval gevallen[] = {
      {"10 to 11 waits for a second 11", {11, 11}, {11}},
      {"10 to 11 and back to 10 reports nothing", {11, 10}, {}},
      {"10 to 9 waits as well", {9, 9}, {9}},
      {"10 to 12 at once", {12}, {12}},
      {"10 to 0 at once", {0}, {0}},
      {"1 to 0 at once", {1, 1, 0}, {1, 0}},
      {"a step on from a held value is reported", {11, 12}, {12}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TToviJoy j(Bestand());
    JoyOpname op;
    // Settling comes before the recorder is connected, so the jump to 10 is not among the recorded
    // reports.
    j.VerwerkAs(1, 10);  // 0 steps: the value is the position
    op.Koppel(j);
    for (int p : g.posities) j.VerwerkAs(1, p);
    std::vector<int> gemeld;
    for (auto [as, w] : op.assen) {
      EXPECT_EQ(as, 1);
      gemeld.push_back(w);
    }
    EXPECT_EQ(gemeld, g.gemeld);
  }
}

// A switch only knows 0 and 1, so every change is one step. Held back like other axes, it would
// report each turn one position late.
TEST_F(Joystick, TheSwitchAxisIsNeverHeldBack) {
  TToviJoy j(Bestand());
  JoyOpname op;
  op.Koppel(j);
  j.ZAsBool = true;
  j.Stappen[3] = 31;
  j.Max[3] = 65535;
  for (int p : {0, 65535, 0}) j.VerwerkAs(3, p);
  EXPECT_EQ(op.assen, (std::vector<std::pair<int, int>>{{3, 1}, {3, 0}, {3, 1}}));
}

// Bit 0 is button 1. With two buttons, bits 2 and 3 of 0b1111 are passed over. Going to 0b0110
// clears bit 0 and leaves bit 1 set, so only the release of button 1 follows.
TEST_F(Joystick, ButtonsTheDeviceDoesNotHaveStaySilent) {
  TToviJoy j(Bestand());
  JoyOpname op;
  op.Koppel(j);
  j.Caps.Knoppen = 2;
  j.VerwerkKnoppen(0b1111);
  j.VerwerkKnoppen(0b1111);  // no change
  j.VerwerkKnoppen(0b0110);
  EXPECT_EQ(op.knoppen, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {1, false}}));
}

TEST_F(Joystick, ActivationReportsEveryButtonOnceAndTheCaptureDeliversMoves) {
  testhulp::NepJoystickBron bron;
  bron->caps.Knoppen = 3;
  // The records number buttons and axes from 0: button 1 here is reported as button 2, and axis 0
  // is X, which is axis 1 in the reports.
  bron->begin = {{0, 1, platform::kJsKnop, 1}, {0, -32767, platform::kJsAs, 0}};
  TToviJoy j(Bestand());
  JoyOpname op;
  op.Koppel(j);
  j.SetGamePort(ToviJoy::Gameport2);
  // Without a period, positions need not wait for the clock, which stands still in this test.
  j.SetInterval(0);
  for (uint8_t a = 1; a <= 3; ++a) j.ZetAsStappen(a, 31);
  ASSERT_TRUE(j.Activeer()) << j.Fout;
  EXPECT_TRUE(j.Actief);
  // The second game port opens device number 1, as devices count from 0.
  EXPECT_EQ(bron->laatsteNummer, 1);
  EXPECT_EQ(op.knoppen, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}, {3, false}}));
  EXPECT_TRUE(op.assen.empty());  // the position at the start is not a move

  op.knoppen.clear();
  bron->Knop(0, true);
  bron->As(1, -32767);  // Y moves: X travels with it
  testhulp::PompJoystick();
  EXPECT_EQ(op.knoppen, (std::vector<std::pair<int, bool>>{{1, true}}));
  // X has stood at its end since activation without a report. The move of Y makes both axes be
  // evaluated, so X now reports its 31 too.
  EXPECT_EQ(op.assen, (std::vector<std::pair<int, int>>{{1, 31}, {2, 31}}));

  // A change of the steps evaluates the last position again.
  op.assen.clear();
  // X still stands at its end, so its value becomes the new top step, 14. Y keeps its own steps
  // and stays silent.
  j.ZetAsStappen(1, 14);
  EXPECT_EQ(op.assen, (std::vector<std::pair<int, int>>{{1, 14}}));

  EXPECT_TRUE(j.Deactiveer());
  EXPECT_FALSE(j.Actief);
  EXPECT_FALSE(j.Invoer().Actief());
}

// The axis moved here is number 2 in the records and 3 in the reports. Its steps are left at 0, so
// the values are positions.
TEST_F(Joystick, TheLayerPassesOnePositionPerPeriodAndIgnoresMovesWithinTheThreshold) {
  testhulp::NepJoystickBron bron;
  TToviJoy j(Bestand());
  JoyOpname op;
  op.Koppel(j);
  j.SetGamePort(ToviJoy::Gameport1);
  j.SetInterval(50);
  ASSERT_TRUE(j.Activeer());
  // 65535 * 0.002 = 131.07, cut off to 131. The move of 50 below stays under it.
  EXPECT_EQ(j.Invoer().Drempel(), 131);  // 0.2 % of the X range

  // Within the threshold: nothing.
  bron->As(2, 50);
  testhulp::PompJoystick();
  EXPECT_TRUE(op.assen.empty());

  bron->As(2, 20000);
  testhulp::PompJoystick();
  ASSERT_EQ(op.assen.size(), 1u);
  const int eerste = op.assen[0].second;

  // Within the period the next position waits, also when asked early.
  JoyKlok::Verder(10);
  bron->As(2, -20000);
  testhulp::PompJoystick();
  // Only 10 of the 50 ms have passed, so asking early gives nothing. The position must be kept,
  // not lost: after another 40 ms the same call delivers it.
  j.Invoer().Peil();
  EXPECT_EQ(op.assen.size(), 1u);
  JoyKlok::Verder(40);
  j.Invoer().Peil();
  ASSERT_EQ(op.assen.size(), 2u);
  EXPECT_EQ(op.assen[1].first, 3);
  EXPECT_NE(op.assen[1].second, eerste);
  EXPECT_EQ(j.Ruw[3], platform::JoyNaarBereik(-20000));
}

TEST_F(Joystick, ADeviceThatGoesAwayEndsTheCaptureWithoutABusyLoop) {
  testhulp::NepJoystickBron bron;
  TToviJoy j(Bestand());
  j.SetGamePort(ToviJoy::Gameport1);
  ASSERT_TRUE(j.Activeer());
  bron->Verbreek();
  testhulp::PompJoystick();
  EXPECT_FALSE(j.Actief);
  EXPECT_EQ(j.Fout, "De joystick is niet verbonden aan de computer!");
  EXPECT_FALSE(j.Invoer().Luistert());
  // A pipe whose writer is gone stays readable, so a listener left on it would be called without
  // end. An unchanged count of read turns shows that it was taken off.
  const int beurten = j.Invoer().Leesbeurten();
  testhulp::PompJoystick();
  EXPECT_EQ(j.Invoer().Leesbeurten(), beurten);
  // Activating again works once the device is back.
  EXPECT_TRUE(j.Activeer());
  EXPECT_TRUE(j.Fout.empty());
}

// Only the unspecified failure shows its error number in the text, here 13 for EACCES.
TEST_F(Joystick, FailuresToOpenGiveTheirTexts) {
  struct Geval {
    platform::TJoyResultaat fout;
    const char* tekst;
  };
  const Geval gevallen[] = {
      {{platform::TJoyUitkomst::NietVerbonden, ENOENT}, "De joystick is niet verbonden aan de computer!"},
      {{platform::TJoyUitkomst::GeenDriver, ENOTTY}, "Er is geen joystickdriver aanwezig!"},
      {{platform::TJoyUitkomst::Anders, EACCES}, "Niet nader gespecificeerde fout (13) bij joystick!"},
  };
  for (const Geval& g : gevallen) {
    testhulp::NepJoystickBron bron;
    TToviJoy j(Bestand());
    j.SetGamePort(ToviJoy::Gameport1);
    // The refusal is set after the port is chosen, because a port whose capabilities cannot be
    // read is not taken over.
    bron->weigering = g.fout;
    EXPECT_FALSE(j.Activeer());
    EXPECT_FALSE(j.Actief);
    EXPECT_EQ(j.Fout, g.tekst);
  }
}

TEST_F(Joystick, SetGamePortTakesTheDeviceRangeOnlyWithoutCalibration) {
  testhulp::NepJoystickBron bron;
  // The numbers are min and max for X, Y and Z, then the button count. Y offers 100 to 50000,
  // which must lose to the 2000 to 40000 set below.
  bron->caps = {0, 60000, 100, 50000, 0, 0, 2};
  TToviJoy j(Bestand());
  j.Max[2] = 40000;
  j.Min[2] = 2000;
  // A value left from the previous port, to show that choosing a port sets the reported value back
  // to 0.
  j.Gemeld[1] = 7;
  j.SetGamePort(ToviJoy::Gameport2);
  EXPECT_EQ(j.GamePort(), ToviJoy::Gameport2);
  EXPECT_EQ(j.Max[1], 60000);
  EXPECT_EQ(j.Max[2], 40000);
  EXPECT_EQ(j.Min[2], 2000);
  EXPECT_EQ(j.Gemeld[1], 0);
  EXPECT_EQ(j.Caps.Knoppen, 2);

  // A port whose capabilities cannot be read changes nothing.
  bron->weigering = {platform::TJoyUitkomst::NietVerbonden, ENOENT};
  j.SetGamePort(ToviJoy::Gameport1);
  EXPECT_EQ(j.GamePort(), ToviJoy::Gameport2);
}

TEST_F(Joystick, CalibrationIsStoredAndReadBackPerAxis) {
  testhulp::NepJoystickBron bron;
  {
    // This joystick lives in its own block, so the later one can only get the range from the file.
    TToviJoy j(Bestand());
    JoyOpname op;
    op.Koppel(j);
    j.SetGamePort(ToviJoy::Gameport1);
    j.Stappen[1] = 31;
    const auto voorY = std::make_pair(j.Max[2], j.Min[2]);
    EXPECT_FALSE(j.HeeftKalibratie());
    j.StartKalibratie();
    // The extremes, 1200 and 64000, are neither the first nor the last position, so the range must
    // follow the lowest and highest seen.
    for (int p : {30000, 1200, 64000, 20000}) j.VerwerkAs(1, p);
    j.VerwerkAs(2, 5000);  // one position only: no range
    EXPECT_TRUE(op.assen.empty());  // calibrating reports no moves
    EXPECT_EQ(op.kalibratie.size(), 5u);
    EXPECT_TRUE(j.StopKalibratie());
    EXPECT_TRUE(j.HeeftKalibratie());
    EXPECT_EQ(j.Max[1], 64000);
    EXPECT_EQ(j.Min[1], 1200);
    // Axes without a range keep the one they had; the never-moved Z axis
    // does not read its top step everywhere.
    EXPECT_EQ(std::make_pair(j.Max[2], j.Min[2]), voorY);
    EXPECT_EQ(j.Max[3], 65535);
    EXPECT_EQ(j.Min[3], 0);
  }
  const platform::TIniFile ini(Bestand());
  // Only the calibrated axis is written. Keys for Y would make its device range count as a
  // calibration at the next start.
  EXPECT_EQ(ini.ReadSection("range"), (std::vector<std::string>{"max1", "min1"}));
  EXPECT_EQ(ini.ReadInteger("range", "max1", 0), 64000);

  // The constructor reads the file itself, before a port is chosen.
  TToviJoy opnieuw(Bestand());
  EXPECT_EQ(opnieuw.Max[1], 64000);
  EXPECT_EQ(opnieuw.Min[1], 1200);
  opnieuw.SetGamePort(ToviJoy::Gameport1);
  EXPECT_EQ(opnieuw.Max[1], 64000);  // the calibration wins over the device
  EXPECT_EQ(opnieuw.Max[2], 65535);

  opnieuw.WisKalibratie();
  EXPECT_FALSE(opnieuw.HeeftKalibratie());
  EXPECT_EQ(opnieuw.Max[1], 65535);
  EXPECT_EQ(opnieuw.Min[1], 0);
  // Deleting a calibration that does not exist changes nothing.
  opnieuw.Max[1] = 500;
  // The 500 is a mark: had the call put the device range back without a calibration to delete, it
  // would have become 65535.
  opnieuw.WisKalibratie();
  EXPECT_EQ(opnieuw.Max[1], 500);
}

// Stopping without a single position counts as a success but leaves nothing to store.
TEST_F(Joystick, AnAbortedCalibrationKeepsEveryRangeAndStoresNothing) {
  testhulp::NepJoystickBron bron;
  TToviJoy j(Bestand());
  j.SetGamePort(ToviJoy::Gameport1);
  j.ZetAsStappen(3, 31);
  const auto max = j.Max, min = j.Min;
  j.StartKalibratie();
  EXPECT_TRUE(j.StopKalibratie());
  EXPECT_EQ(j.Max, max);
  EXPECT_EQ(j.Min, min);
  EXPECT_TRUE(platform::TIniFile(Bestand()).ReadSection("range").empty());
  // The axis still steps over its whole range.
  j.VerwerkAs(3, 65535);
  j.VerwerkAs(3, 0);
  // Had the axis been left with an empty range, this would read 0 at every position.
  EXPECT_EQ(j.Gemeld[3], 31);
}

// Axis 1 has max equal to min and axis 2 has max below min. Both are skipped and keep max 0, the
// sign of an axis without calibration, so the device range fills them in later. Axis 3 is valid
// and survives the choice of a port.
TEST_F(Joystick, EmptyOrReversedRangesInTheFileAreNotTaken) {
  map.Schrijf("testjoy.ini", "[range]\r\nmax1=100\r\nmin1=100\r\nmax2=20\r\nmin2=900\r\nmax3=50000\r\nmin3=10\r\n");
  TToviJoy j(Bestand());
  EXPECT_EQ(j.Max[1], 0);
  EXPECT_EQ(j.Max[2], 0);
  EXPECT_EQ(j.Max[3], 50000);
  EXPECT_EQ(j.Min[3], 10);
  testhulp::NepJoystickBron bron;
  j.SetGamePort(ToviJoy::Gameport1);
  EXPECT_EQ(j.Max[1], 65535);
  EXPECT_EQ(j.Max[2], 65535);
  EXPECT_EQ(j.Min[2], 0);
  EXPECT_EQ(j.Max[3], 50000);
}

TEST_F(Joystick, AFileThatCannotBeWrittenIsReported) {
  // An ordinary file takes the place of the folder, so creating the calibration file fails
  // whatever rights the test runs with.
  map.Schrijf("geenmap", "een bestand, geen map");
  TToviJoy j(map.Pad() + "geenmap/testjoy.ini");
  JoyOpname op;
  op.Koppel(j);
  j.Caps = {0, 65535, 0, 65535, 0, 65535, 4};
  j.StartKalibratie();
  j.VerwerkAs(1, 100);
  // Two different positions give axis 1 a real range; without one there would be nothing to save
  // and so no failure.
  j.VerwerkAs(1, 60000);
  EXPECT_FALSE(j.StopKalibratie());
  EXPECT_NE(j.Fout.find("kan niet worden opgeslagen"), std::string::npos) << j.Fout;
  ASSERT_EQ(op.meldingen.size(), 1u);
  EXPECT_EQ(op.meldingen[0], j.Fout);
  // A calibration that did not reach the file does not count as present.
  EXPECT_FALSE(j.HeeftKalibratie());
}

}  // namespace
