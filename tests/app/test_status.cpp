// The status bar of the main window: the panels each writer fills, the
// network indicator, the run counters with their wrap and reset rules, the
// averages of the cycle rate, the start-page moment and the test panel.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <climits>

#include "u_besturingsloop.h"
#include "u_loopstatistiek.h"
#include "ansi.h"
#include "mdihulp.h"

namespace {

// A main window whose loco overview and network menu the test plays.
struct StatusMdi : TestMdi {
  // The running count as the cycle hands it to the window.
  void ZetAantalRijdend(int n) { LokHaken().ZetAantalRijdend(n); }
  // Pairs of panel number and text in the order written, so a test can see both what was sent and
  // how often.
  std::vector<std::pair<int, std::string>> overzicht;  // the overview's panel writes
  bool laden = false;
  bool netwerkActief = false;

 protected:
  // Records the write instead of passing it on, so no overview window is needed.
  void LokOverzichtStatus(int Paneel, const std::string& Tekst) override { overzicht.emplace_back(Paneel, Tekst); }
  bool IsBezigMetLaden() override { return laden; }
  bool NetwerkActief() override { return netwerkActief; }
};

class Status : public ::testing::Test {
 protected:
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  // Declared after the settings, the clock and the catcher, so it is built when they are in place
  // and destroyed before they go.
  StatusMdi mdi;
  // Read after instellingen has been built, because members are initialised in order of
  // declaration. The destructor puts this value back, so a test may change the global freely.
  const bool statNietNul_ = u_varia::StatNietNul;

  ~Status() override { u_varia::StatNietNul = statNietNul_; }

  std::string LabelTekst(int Paneel) {
    // Reads the label on the screen and not the text stored in the panel, so the tests can check
    // that the two agree. A panel without a label gives a marker text, which fails a comparison
    // instead of following a null pointer.
    QLabel* label = mdi.StatusPaneel[Paneel].Label();
    return label ? platform::NaarAnsi(label->text()) : std::string("<geen label>");
  }
};

}  // namespace

// ---- Panels ----

TEST_F(Status, SevenPanelsShowTheirTextsAndTheNetworkPanelIsDrawnNotWritten) {
  ASSERT_NE(mdi.StatusBar1, nullptr);
  EXPECT_EQ(mdi.StatusBar1, mdi.statusBar());
  // Panel 5 is left out: it has no label, and its place is taken by the drawn network panel.
  for (int i : {0, 1, 2, 3, 4, 6}) {
    SCOPED_TRACE(i);
    ASSERT_NE(mdi.StatusPaneel[i].Label(), nullptr);
    mdi.StatusPaneel[i] = "paneel " + std::to_string(i);
    EXPECT_EQ(LabelTekst(i), "paneel " + std::to_string(i));
  }
  EXPECT_EQ(mdi.StatusPaneel[5].Label(), nullptr);
  ASSERT_NE(mdi.NetwerkPaneel, nullptr);
  // The same width as the rectangle that the drawing test further on passes in.
  EXPECT_EQ(mdi.NetwerkPaneel->width(), 20);
  // The texts the cycle clears go from the label too.
  mdi.StatusPaneel[6].clear();
  EXPECT_TRUE(mdi.StatusPaneel[6].empty());
  EXPECT_EQ(LabelTekst(6), "");
}

// The widths were chosen for a narrow font: a text that needs more room
// widens its panel instead of being cut off, and a short one later does not
// make it jump back.
TEST_F(Status, APanelGrowsToItsWholeTextAndKeepsItsWidth) {
  QLabel* label = mdi.StatusPaneel[1].Label();
  ASSERT_NE(label, nullptr);
  const int eigen = label->minimumWidth();
  mdi.StatusPaneel[1] = "Database: Een database met een heel lange naam";
  // Measured after the text was set, so it is the room this text asks for in the font in use,
  // whatever that font is.
  const int nodig = label->sizeHint().width();
  // The premise of the test: if the long text already fitted the original width, the checks after
  // it would prove nothing.
  ASSERT_GT(nodig, eigen);
  EXPECT_EQ(label->minimumWidth(), nodig);
  // The minimum and the maximum are equal, so the layout can neither squeeze nor stretch the
  // panel.
  EXPECT_EQ(label->maximumWidth(), nodig);
  mdi.StatusPaneel[1] = "Database: A";
  EXPECT_EQ(label->minimumWidth(), nodig);
  // The last panel stretches and is left as it is.
  QLabel* laatste = mdi.StatusPaneel[6].Label();
  const int max6 = laatste->maximumWidth();
  mdi.StatusPaneel[6] = std::string(300, 'x');
  EXPECT_EQ(laatste->maximumWidth(), max6);
}

TEST_F(Status, TheQueuedAccessoryCommandsShowInPanelFourAndANumberRestartsWhenNoneRemain) {
  struct Geval {
    uint16_t aantal;
    const char* tekst;
    uint16_t volgnummer;  // after the call, from 7
  };
  const Geval gevallen[] = {{3, "Te verwerken: 3", 7}, {3, "Te verwerken: 3", 7}, {12, "Te verwerken: 12", 7},
                            {0, "", 0}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.aantal);
    // Set again for each row, so that the 0 in the last row comes from that call and the 7 in the
    // others shows the number was left alone.
    mdi.OpdrachtVolgnummer = 7;
    mdi.ZetTeVerwerken(g.aantal);
    EXPECT_EQ(mdi.StatusPaneel[4], g.tekst);
    EXPECT_EQ(LabelTekst(4), g.tekst);
    EXPECT_EQ(mdi.OpdrachtVolgnummer, g.volgnummer);
  }
}

TEST_F(Status, RunningLocosShowOncePerChangeButEveryCountIsSummedIntoTheSecond) {
  struct Geval {
    int aantal;
    const char* paneel;
    size_t overzichtRegels;  // the overview's writes so far
    bool centraleVrij;
    // The rows share one window, so the sum and the number of measurements run on: 2, then 2+2=4,
    // 4+0=4 and 4+5=9, after four measurements.
    int32_t som;
    int32_t metingen;
  };
  const Geval gevallen[] = {
      {2, "Rijdend: 2", 1, false, 2, 1},
      {2, "Rijdend: 2", 1, false, 4, 2},  // the same number: not written again, still summed
      {0, "Rijdend: -", 2, true, 4, 3},   // never "Rijdend: 0"
      {5, "Rijdend: 5", 3, false, 9, 4},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.aantal);
    mdi.ZetAantalRijdend(g.aantal);
    EXPECT_EQ(mdi.StatusPaneel[3], g.paneel);
    EXPECT_EQ(LabelTekst(3), g.paneel);
    // The size shows whether a write took place: the repeated 2 leaves it at 1, and the change to
    // 0 makes it 2.
    ASSERT_EQ(mdi.overzicht.size(), g.overzichtRegels);
    EXPECT_EQ(mdi.overzicht.back(), std::make_pair(1, std::string(g.paneel)));
    // Both the start/stop action and the network menu are free only while no loco runs.
    EXPECT_EQ(mdi.ma_centrale->isEnabled(), g.centraleVrij);
    EXPECT_EQ(mdi.m_netwerk->isEnabled(), g.centraleVrij);
    EXPECT_EQ(mdi.Loopstatistiek().AantalRijdend, g.aantal);
    EXPECT_EQ(mdi.Loopstatistiek().StatRijdendSom, g.som);
    EXPECT_EQ(mdi.Loopstatistiek().StatCycli, g.metingen);
  }
}

TEST_F(Status, TheDayKilometresReachTheOverviewWhenChangedOrWhileADatabaseLoads) {
  // A new window already stands at zero, so this is no change and nothing is written.
  mdi.ZetDagKilometers(0.0);
  EXPECT_TRUE(mdi.overzicht.empty());
  mdi.ZetDagKilometers(12.46);
  mdi.ZetDagKilometers(12.46);
  ASSERT_EQ(mdi.overzicht.size(), 1u);
  // Shown with one decimal, 12.46 becoming 12.5, while the statistics keep the unrounded value.
  // The second call with the same distance added no line.
  EXPECT_EQ(mdi.overzicht[0], std::make_pair(2, std::string("Kilometers:  12.5")));
  EXPECT_DOUBLE_EQ(mdi.Loopstatistiek().DagKilometers, 12.46);
  mdi.laden = true;
  // The distance has not changed, but while a database loads it is written all the same.
  mdi.ZetDagKilometers(12.46);
  ASSERT_EQ(mdi.overzicht.size(), 2u);
  mdi.laden = false;
  mdi.ZetDagKilometers(123456.0);
  // Large distances get no thousands separator.
  EXPECT_EQ(mdi.overzicht.back().second, "Kilometers:  123456.0");
}

TEST_F(Status, TheNetworkPanelShowsItsPictureOnlyWhileTheNetworkIsActiveOrEveryPcAnswers) {
  struct Geval {
    bool allePcsOk;
    bool actief;
    const char* naam;  // empty: nothing drawn
  };
  // The state in which every PC answers goes before activity: with both true the picture is
  // NETWERK and not NETWERK_1.
  const Geval gevallen[] = {{false, false, ""}, {false, true, "NETWERK_1"}, {true, false, "NETWERK"},
                            {true, true, "NETWERK"}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::string(g.naam) + (g.actief ? " actief" : ""));
    mdi.NetwerkClient().AllePcsOk = g.allePcsOk;
    mdi.netwerkActief = g.actief;
    // Cleared so that a name left by the previous row cannot pass for the result of this one.
    mdi.NetwerkBitmapNaam.clear();
    QImage beeld(40, 20, QImage::Format_ARGB32);
    // The image starts fully transparent, so every pixel with some alpha afterwards was drawn by
    // the call.
    beeld.fill(Qt::transparent);
    {
      // The painter lives in its own block because it must have finished with the image before the
      // pixels are read.
      QPainter p(&beeld);
      // The panel starts at x = 10 and is 20 wide, so a 16 wide picture starts at 10 + (20 - 16) /
      // 2 = 12. Starting away from zero shows that the offset of the panel is taken into account.
      mdi.StatusBar1DrawPanel(p, QRect(10, 0, 20, 20));
    }
    EXPECT_EQ(mdi.NetwerkBitmapNaam, g.naam);
    // Centred in the panel: the 16 by 16 picture covers 12..27, 2..17.
    int getekend = 0, buiten = 0;
    for (int y = 0; y < beeld.height(); ++y)
      for (int x = 0; x < beeld.width(); ++x)
        if (qAlpha(beeld.pixel(x, y)) != 0) (x >= 12 && x < 28 && y >= 2 && y < 18 ? getekend : buiten)++;
    EXPECT_EQ(getekend > 0, *g.naam != '\0');
    EXPECT_EQ(buiten, 0);
  }
  // The picture is made again only when its name changes.
  QImage beeld(20, 20, QImage::Format_ARGB32);
  QPainter p(&beeld);
  mdi.StatusBar1DrawPanel(p, beeld.rect());
  // Qt gives a picture a new cache key when its contents are replaced or altered, so an equal key
  // means that the second draw reused it.
  const qint64 sleutel = mdi.NetwerkBitmap.cacheKey();
  mdi.StatusBar1DrawPanel(p, beeld.rect());
  EXPECT_EQ(mdi.NetwerkBitmap.cacheKey(), sleutel);
  // netwerkActief is still true from the last row, so the picture now changes from NETWERK to
  // NETWERK_1 instead of vanishing.
  mdi.NetwerkClient().AllePcsOk = false;
  mdi.StatusBar1DrawPanel(p, beeld.rect());
  EXPECT_NE(mdi.NetwerkBitmap.cacheKey(), sleutel);
}

// ---- Counters ----

TEST_F(Status, EveryCounterWrapsToZeroAtMaxIntWhileTheOtherOfItsPairCountsOn) {
  struct Geval {
    const char* naam;
    // Pointers to members let one loop handle the three pairs: the total, the count of the current
    // interval and the function that raises both.
    int32_t u_loopstatistiek::TLoopstatistiek::*totaal;
    int32_t u_loopstatistiek::TLoopstatistiek::*interval;
    void (*tel)(StatusMdi&);
  };
  using u_loopstatistiek::TLoopstatistiek;
  const Geval gevallen[] = {
      {"loc", &TLoopstatistiek::AantalLocOpdrachten, &TLoopstatistiek::StatLocOpdrachten,
       [](StatusMdi& m) { m.Model().TelLocOpdracht(); }},
      {"wissel", &TLoopstatistiek::AantalWisselOpdrachten, &TLoopstatistiek::StatWisselOpdrachten,
       [](StatusMdi& m) { m.Model().TelWisselOpdracht(); }},
      {"bezet", &TLoopstatistiek::AantalBezetmeldingen, &TLoopstatistiek::StatBezetmeldingen,
       [](StatusMdi& m) { m.Model().TelMelding(true); }},
  };
  // Every occupancy change counts in the second here.
  u_varia::StatNietNul = false;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // One call must take the total from INT32_MAX to 0 while the interval goes from 4 to 5. The
    // roles are then swapped: the total goes from 0 to 1 and the interval wraps. Adding one to
    // INT32_MAX without a test would be signed overflow, which C++ leaves undefined.
    mdi.Loopstatistiek().*g.totaal = INT32_MAX;
    mdi.Loopstatistiek().*g.interval = 4;
    g.tel(mdi);
    EXPECT_EQ(mdi.Loopstatistiek().*g.totaal, 0);
    EXPECT_EQ(mdi.Loopstatistiek().*g.interval, 5);
    mdi.Loopstatistiek().*g.interval = INT32_MAX;
    g.tel(mdi);
    EXPECT_EQ(mdi.Loopstatistiek().*g.totaal, 1);
    EXPECT_EQ(mdi.Loopstatistiek().*g.interval, 0);
  }
}

TEST_F(Status, OnAQuietLayoutOccupancyChangesRaiseTheTotalButNotTheSecond) {
  u_varia::StatNietNul = true;
  // Quiet here means all of these together: StatNietNul is on, this mode is chosen and no train
  // runs. The steps below lift the last two in turn.
  mdi.mr_nietrijden->setChecked(true);
  mdi.Model().TelMelding(true);
  mdi.Model().TelMelding(true);
  EXPECT_EQ(mdi.Loopstatistiek().AantalBezetmeldingen, 2);
  EXPECT_EQ(mdi.Loopstatistiek().StatBezetmeldingen, 0);
  // Driving, or a train running, counts them in the second again.
  mdi.mr_automatisch->setChecked(true);
  mdi.Model().TelMelding(true);
  mdi.mr_nietrijden->setChecked(true);
  // Back in the mode without driving, a single running train is enough to make the next change
  // count. The totals end at 2 + 1 + 1 = 4 and the interval at 2.
  mdi.ZetAantalRijdend(1);
  mdi.Model().TelMelding(true);
  EXPECT_EQ(mdi.Loopstatistiek().AantalBezetmeldingen, 4);
  EXPECT_EQ(mdi.Loopstatistiek().StatBezetmeldingen, 2);
}

TEST_F(Status, ResettingClearsTheTotalsAndTheCommandCountersButNotTheRunningSums) {
  mdi.Model().TelLocOpdracht();
  mdi.Model().TelWisselOpdracht();
  mdi.Model().TelMelding(true);
  mdi.ZetAantalRijdend(3);
  mdi.Loopstatistiek().SchoonTellers();
  const auto& stat = mdi.Loopstatistiek();
  for (int32_t teller : {stat.AantalLocOpdrachten, stat.AantalWisselOpdrachten, stat.AantalBezetmeldingen,
                         stat.StatLocOpdrachten, stat.StatWisselOpdrachten, stat.StatBezetmeldingen})
    EXPECT_EQ(teller, 0);
  // The sum and the number of measurements together make the average of running locos, so a reset
  // of the counters leaves both alone.
  EXPECT_EQ(mdi.Loopstatistiek().StatRijdendSom, 3);
  EXPECT_EQ(mdi.Loopstatistiek().StatCycli, 1);
}

TEST_F(Status, TrimmingTheStatisticsDropsTheOldestRecords) {
  struct Geval {
    size_t voor, grens, na;
  };
  for (const Geval& g : {Geval{5, 3, 3}, Geval{2, 3, 2}, Geval{4, 0, 0}, Geval{0, 0, 0}}) {
    SCOPED_TRACE(std::to_string(g.voor) + " tot " + std::to_string(g.grens));
    mdi.Loopstatistiek().StatSeconden.clear();
    for (size_t i = 0; i < g.voor; ++i) {
      mdi.Loopstatistiek().StatSeconden.emplace_back();
      // The index serves as a mark, so the checks can tell which records were kept. From 5 records
      // cut to 3, those marked 2, 3 and 4 remain.
      mdi.Loopstatistiek().StatSeconden.back().Cycli = static_cast<int32_t>(i);
    }
    mdi.Loopstatistiek().KortStatistiekIn(g.grens);
    ASSERT_EQ(mdi.Loopstatistiek().StatSeconden.size(), g.na);
    // The newest stay.
    if (g.na > 0) {
      EXPECT_EQ(mdi.Loopstatistiek().StatSeconden.back().Cycli, static_cast<int32_t>(g.voor - 1));
      EXPECT_EQ(mdi.Loopstatistiek().StatSeconden.front().Cycli, static_cast<int32_t>(g.voor - g.na));
    }
  }
}

TEST_F(Status, TheCycleRatesDivideByWholeSecondsAndAreZeroWithinTheFirst) {
  struct Geval {
    int64_t verstreken;
    int64_t verwacht;
  };
  // With 900 cycles, 1999 ms counts as one whole second and gives 900, 2000 ms gives 450 and 9999
  // ms gives 900 / 9 = 100. Exactly 1000 ms still gives 0; the first rate appears at 1001.
  const Geval gevallen[] = {{0, 0}, {1000, 0}, {1001, 900}, {1999, 900}, {2000, 450}, {9999, 100}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.verstreken);
    // Since the start of communication.
    mdi.Besturingsloop().StartMoment = 50000;
    u_varia::TickNu = 50000 + g.verstreken;
    mdi.Besturingsloop().TotaalCycli = 900;
    EXPECT_EQ(mdi.Besturingsloop().GeefGemiddeldeCycli(), g.verwacht);
    // Over the day's automatic time.
    mdi.Besturingsloop().CycliAutomatisch = 900;
    // This rate takes a duration as it stands, where the one above subtracts StartMoment from the
    // clock; both must round in the same way.
    mdi.Besturingsloop().TijdAutomatisch = g.verstreken;
    EXPECT_EQ(mdi.Besturingsloop().GeefCycliPerSeconde(), g.verwacht);
  }
}

TEST_F(Status, TheOverviewReturnsToItsStartPageOnlyWithATimeSet) {
  u_varia::DefTijd = 0;
  // A moment already set must be withdrawn, not merely left unset, when there is no time
  // configured.
  mdi.DefTabMoment = 123;
  mdi.ZetDefaultTabTijd();
  EXPECT_EQ(mdi.DefTabMoment, u_tick::kNietGewapend);
  u_varia::DefTijd = 30000;
  const int64_t voor = u_tick::GeefTickCount();
  mdi.ZetDefaultTabTijd();
  // The moment must lie above voor + 30000 and less than 100 beyond it, so it is counted from the
  // call and not from an earlier moment.
  EXPECT_GT(mdi.DefTabMoment, voor + 30000);
  EXPECT_LT(mdi.DefTabMoment, voor + 30100);
}

// ---- The test panel ----

TEST(StatusTestPaneel, ShownOnlyInTestModeItsButtonsClearTheListAndFollowThePanelsWidth) {
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  {
    // Kept in a block so that this window is gone before the second one is made.
    TestMdi gewoon;
    ASSERT_NE(gewoon.spl_test, nullptr);
    // isVisibleTo() asks whether the panel would show if the main window did, so the window itself
    // need not be shown.
    EXPECT_FALSE(gewoon.spl_test->isVisibleTo(&gewoon));
  }
  // Set before the window is made, so that it is built in test mode.
  u_varia::TestModus = true;
  TestMdi mdi;
  EXPECT_TRUE(mdi.spl_test->isVisibleTo(&mdi));
  EXPECT_TRUE(mdi.lst_testlog->isVisibleTo(&mdi));
  EXPECT_GE(mdi.pan_test->minimumWidth(), 50);
  EXPECT_EQ(mdi.Panel2->height(), 125);
  EXPECT_EQ(mdi.SpinEdit1->value(), 515);

  mdi.lst_testlog->addItem("regel 1");
  mdi.lst_testlog->addItem("regel 2");
  mdi.but_divers->click();
  // The other button leaves the list alone; only but_clean empties it.
  EXPECT_EQ(mdi.lst_testlog->count(), 2);
  mdi.but_clean->click();
  EXPECT_EQ(mdi.lst_testlog->count(), 0);

  // A shown panel follows each resize.
  mdi.show();
  // The window is shown first because Qt holds back the resize event of a hidden widget until it
  // is shown.
  mdi.Panel2->resize(180, 125);
  // From the left edge of the button to the right edge of the panel. The other button and the edit
  // field must take the same width.
  const int breedte = 180 - mdi.but_clean->x();
  EXPECT_EQ(mdi.but_clean->width(), breedte);
  EXPECT_EQ(mdi.but_divers->width(), breedte);
  EXPECT_EQ(mdi.Edit1->width(), breedte);
}
