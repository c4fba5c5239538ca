// The statistics window on a list of records of its own: points per window
// of records, layout of the graphs, menus, popup and stored settings.
#include <gtest/gtest.h>

#include <QAction>
#include <memory>
#include <vector>

#include "inifile.h"
#include "tijdelijkemap.h"
#include "u_f_stat.h"
#include "u_varia.h"

namespace stat_venster_test {

using u_f_stat::TMeting;
using u_f_stat::Tf_stat;

// Builds a record from bare numbers. Geheugen is fixed at 1000, so an average below 1000 shows
// that empty records were counted in the window.
TMeting Meting(int rijdend, int cycli, double km, int perSeconde, int cpu, int bezet, int loc, int wissel) {
  TMeting m;
  m.RijdendSom = rijdend;
  m.Cycli = cycli;
  m.Snelheid = km;
  m.CycliPerSeconde = perSeconde;
  m.Processor = static_cast<uint8_t>(cpu);
  m.Geheugen = 1000;
  m.Bezetmeldingen = bezet;
  m.LocOpdrachten = loc;
  m.WisselOpdrachten = wissel;
  return m;
}

// Gives each test its own settings file and record list. The globals it replaces are kept in the
// members and put back in TearDown, so a test can change them without touching the next one.
class StatVenster : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old settings object is parked before the new one takes its place; assigning straight
    // away would destroy it and leave TearDown nothing to restore.
    oudIni_ = std::move(u_varia::IniFile);
    u_varia::IniFile = std::make_unique<platform::TIniFile>(map_.Pad() + "zorv.dba");
    oudCpu_ = u_varia::CpuMonitorActief;
    oudSysteem_ = u_varia::DigitaalSysteem;
    u_varia::CpuMonitorActief = true;
    u_varia::DigitaalSysteem = 0;
  }
  void TearDown() override {
    // This also destroys the temporary settings object, while map_ with its folder still exists:
    // members go only after TearDown.
    u_varia::IniFile = std::move(oudIni_);
    u_varia::CpuMonitorActief = oudCpu_;
    u_varia::DigitaalSysteem = oudSysteem_;
  }
  std::unique_ptr<Tf_stat> Maak() {
    auto w = std::make_unique<Tf_stat>(nullptr, nullptr);
    // The hook hands out a pointer to the fixture's list, so records added after this call are
    // seen as well. The window must not outlive the fixture.
    w->Metingen = [this] { return &metingen_; };
    return w;
  }
  testhulp::TijdelijkeMap map_;
  std::vector<TMeting> metingen_;
  std::unique_ptr<platform::TIniFile> oudIni_;
  bool oudCpu_ = false;
  uint8_t oudSysteem_ = 0;
};

TEST_F(StatVenster, PointsSummariseTheRecordsOfTheirWindow) {
  // Slow: a point every third record, over the last three.
  metingen_ = {TMeting {}, Meting(30, 10, 6.0, 40, 30, 1, 2, 3), Meting(0, 10, 3.0, 50, 60, 4, 0, 1)};
  auto w = Maak();
  w->Frequentie = 2;
  // The counter already stands at Frequentie, so the first call makes a point instead of being
  // skipped.
  w->OverslaanTeller = 2;
  // Index -1 takes the newest record as the end of the window: here records 0 to 2.
  w->VerwerkMeting(-1, 12.5);
  // Trains per cycle 30/20 (integer); km, cycles and cpu over three records
  // (the empty one counts); the three counters summed.
  EXPECT_EQ(w->gra_rijdend->Waarden.back(), 1);
  // (0 + 6.0 + 3.0) / 3 = 3.0, held as the integer 30.
  EXPECT_EQ(w->gra_km->Waarden.back(), 30);  // 3.0 km/h with one decimal
  EXPECT_EQ(w->gra_cycli->Waarden.back(), 30);
  EXPECT_EQ(w->gra_cpu->Waarden.back(), 30);
  // Two records of 1000 and an empty one: 2000 / 3 = 666, the fraction cut off.
  EXPECT_EQ(w->gra_mem->Waarden.back(), 666);
  EXPECT_EQ(w->gra_bezetmeld->Waarden.back(), 5);
  EXPECT_EQ(w->gra_locopdr->Waarden.back(), 2);
  EXPECT_EQ(w->gra_wisopdr->Waarden.back(), 4);
  EXPECT_FALSE(w->LaatsteMetingLeeg);
  EXPECT_DOUBLE_EQ(w->gra_km->ExternGemiddelde, 12.5);
  // The next two measurements are skipped, the third makes a point.
  w->VerwerkMeting(-1, 1);
  w->VerwerkMeting(-1, 1);
  EXPECT_EQ(w->gra_rijdend->Waarden.size(), 1u);
  w->VerwerkMeting(-1, -1);
  EXPECT_EQ(w->gra_rijdend->Waarden.size(), 2u);
  EXPECT_DOUBLE_EQ(w->gra_km->ExternGemiddelde, 0);  // unknown day average reads 0
}

TEST_F(StatVenster, AWindowOfEmptyRecordsAddsNoPointButCountsForTheSkipping) {
  // Only the third record holds anything, and that is cycles alone: no trains, kilometres or
  // reports.
  metingen_ = {TMeting {}, TMeting {}, Meting(0, 5, 0, 10, 0, 0, 0, 0)};
  auto w = Maak();
  w->Frequentie = 1;
  w->VerwerkMeting(0, -1);  // skipped
  w->VerwerkMeting(1, -1);  // records 0 and 1: empty, no point
  EXPECT_TRUE(w->gra_rijdend->Waarden.empty());
  // The counter starts again although no point was added, so the next call is a skipped one.
  EXPECT_EQ(w->OverslaanTeller, 0);
  w->VerwerkMeting(2, -1);  // skipped
  w->VerwerkMeting(2, -1);
  ASSERT_EQ(w->gra_cycli->Waarden.size(), 1u);
  EXPECT_EQ(w->gra_cycli->Waarden.back(), 5);  // 10 over a window of two
  // A point was drawn, yet the measurement still reads as empty: cycles alone are no activity.
  EXPECT_TRUE(w->LaatsteMetingLeeg);
}

TEST_F(StatVenster, ShowingDrawsTheHistoryAndTheGraphsShareTheHeight) {
  for (int i = 0; i < 5; ++i) metingen_.push_back(Meting(i, 1, 0, 20, 0, 0, 0, 0));
  // 0 skips nothing, so five records give five points.
  u_varia::IniFile->WriteInteger("FStat", "updsnl", 0);
  auto w = Maak();
  w->Toon();
  EXPECT_EQ(w->gra_rijdend->Waarden.size(), 5u);
  EXPECT_EQ(w->gra_rijdend->BijwerkTeller, 0);
  // "items" 3: trains and kilometres; the last takes the rest.
  w->resize(500, 401);
  w->PlaatsGrafieken();
  EXPECT_TRUE(w->gra_rijdend->isVisible());
  EXPECT_TRUE(w->gra_km->isVisible());
  EXPECT_FALSE(w->gra_cycli->isVisible());
  const int boven = w->gra_rijdend->y();
  // The integer division can leave a pixel over. That is why the next check looks at the bottom
  // edge of the last graph and not at its height.
  EXPECT_EQ(w->gra_rijdend->height(), (401 - boven) / 2);
  EXPECT_EQ(w->gra_km->y() + w->gra_km->height(), 401);
  // The minimum counts the visible graphs only: two of 90 plus 13 is 193, on top of the space
  // above the first graph.
  EXPECT_EQ(w->MinHoogte, 2 * 90 + 13 + boven);
}

TEST_F(StatVenster, TheLastVisibleGraphCannotBeHiddenAndCpuNeedsItsMonitor) {
  u_varia::CpuMonitorActief = false;
  // "items" is a bit set: 1 is the trains graph and 8 the cpu graph. With the monitor off bit 8
  // must be ignored, which leaves trains as the only visible graph.
  u_varia::IniFile->WriteInteger("FStat", "items", 1 + 8);
  auto w = Maak();
  EXPECT_FALSE(w->mb_cpu->isChecked());
  w->ma_bewerkenClick();
  EXPECT_FALSE(w->mb_rijdend->isEnabled());
  EXPECT_FALSE(w->mb_cpu->isEnabled());
  EXPECT_TRUE(w->mb_cycli->isEnabled());
  w->mb_bewerkenClick(w->mb_cycli);
  // Ticking cycles adds 16. The stored 8 is gone, since saving writes what is really ticked: 17
  // and not 25.
  EXPECT_EQ(u_varia::IniFile->ReadInteger("FStat", "items", 0), 1 + 16);
  // Which items may be clicked is worked out when the menu opens, so it is opened again: with two
  // graphs visible, trains may be hidden.
  w->ma_bewerkenClick();
  EXPECT_TRUE(w->mb_rijdend->isEnabled());
}

TEST_F(StatVenster, KilometresAreHiddenForStationsWithoutSpeeds) {
  struct Geval {
    uint8_t systeem;
    int dinVersie;
    bool km;
  } gevallen[] = {{3, 0, false}, {7, 29, false}, {7, 30, true}, {0, 0, true}};
  // The fixture does not save DinVersie, so this test does. The checks in the loop are EXPECTs,
  // which do not leave the function, so the line that restores it is reached.
  const int oudeVersie = u_varia::DinVersie;
  for (const Geval& c : gevallen) {
    u_varia::DigitaalSysteem = c.systeem;
    u_varia::DinVersie = c.dinVersie;
    u_varia::IniFile->WriteInteger("FStat", "items", 2);
    auto w = Maak();
    w->Toon();
    // The cast is for the failure text: a uint8_t would be printed as a character.
    EXPECT_EQ(w->mb_km->isVisible(), c.km) << int(c.systeem);
    EXPECT_EQ(w->mb_km->isChecked(), c.km) << int(c.systeem);
  }
  u_varia::DinVersie = oudeVersie;
}

TEST_F(StatVenster, WholeAverageSwitchesTheDynamicScaleOffAndStoresIt) {
  auto w = Maak();
  // The dynamic scale goes with this kind of average; under the whole average its menu item is
  // disabled, as the end of the test shows.
  w->pop_statClick(w->pop_gemiddelde[0]);
  w->pop_statClick(w->pop_stat_dyna);
  EXPECT_TRUE(w->pop_stat_dyna->isChecked());
  EXPECT_EQ(w->gra_cpu->SoortMax(), ToviGraph::TSoortMax::smToon);
  w->pop_statClick(w->pop_gemiddelde[1]);
  EXPECT_FALSE(w->pop_stat_dyna->isChecked());
  // The default given is the opposite of what is expected, so a key that was never written fails
  // the check.
  EXPECT_FALSE(u_varia::IniFile->ReadBool("FStat", "dynamisch", true));
  EXPECT_EQ(u_varia::IniFile->ReadInteger("FStat", "toongem", -1), 1);
  EXPECT_EQ(w->gra_cpu->SoortMax(), ToviGraph::TSoortMax::smAlles);
  EXPECT_EQ(w->gra_cpu->ToonGemiddelde(), ToviGraph::TToonGemiddelde::tgGeheel);
  w->pop_statPopup();
  EXPECT_FALSE(w->pop_stat_dyna->isEnabled());
}

TEST_F(StatVenster, AnotherFrequencyRedrawsEveryRecord) {
  for (int i = 0; i < 6; ++i) metingen_.push_back(Meting(1, 1, 0, 10, 0, 0, 0, 0));
  auto w = Maak();
  w->pop_statClick(w->pop_frequentie[2]);
  EXPECT_EQ(w->Frequentie, 2);
  // Frequentie 2 makes one point per three records: 6 / 3 = 2. The points drawn earlier are
  // replaced, not added to.
  EXPECT_EQ(w->gra_rijdend->Waarden.size(), 2u);
  EXPECT_EQ(u_varia::IniFile->ReadInteger("FStat", "updsnl", -1), 2);
  w->pop_statClick(w->pop_punten[3]);
  // Choice 3 means a step of 5, as choice 0 means 2 and choice 2 means 4. The last graph is
  // checked because the step is meant for all graphs.
  EXPECT_EQ(w->gra_wisopdr->Stap(), 5);
}

TEST_F(StatVenster, StoredSettingsComeBackAndOutOfRangeReadsTheDefault) {
  {
    // This window is gone at the closing brace, so the next one can know the choices only from the
    // settings file.
    auto w = Maak();
    w->pop_statClick(w->pop_punten[0]);
    w->pop_statClick(w->pop_frequentie[2]);
    w->pop_statClick(w->pop_gemiddelde[0]);
    w->pop_statClick(w->pop_stat_dyna);
  }
  auto terug = Maak();
  terug->Toon();
  EXPECT_EQ(terug->gra_rijdend->Stap(), 2);
  EXPECT_EQ(terug->Frequentie, 2);
  EXPECT_TRUE(terug->pop_frequentie[2]->isChecked());
  EXPECT_EQ(terug->gra_rijdend->ToonGemiddelde(), ToviGraph::TToonGemiddelde::tgJa);
  EXPECT_EQ(terug->gra_rijdend->SoortMax(), ToviGraph::TSoortMax::smToon);
  // None of these three values is a valid choice. Each falls back by itself: points to choice 2
  // (step 4), the average to the whole one and the frequency to 1.
  u_varia::IniFile->WriteInteger("FStat", "punten", 7);
  u_varia::IniFile->WriteInteger("FStat", "toongem", 3);
  u_varia::IniFile->WriteInteger("FStat", "updsnl", 5);
  auto fout = Maak();
  fout->Toon();
  EXPECT_EQ(fout->gra_rijdend->Stap(), 4);
  EXPECT_TRUE(fout->pop_punten[2]->isChecked());
  EXPECT_EQ(fout->gra_rijdend->ToonGemiddelde(), ToviGraph::TToonGemiddelde::tgGeheel);
  EXPECT_EQ(fout->Frequentie, 1);
}

}  // namespace stat_venster_test

namespace stat_venster_test {

// The main window's statistics step reaches the open windows through the
// hooks: a window that showed activity asks for every second's record, the
// newest record becomes a point.
TEST_F(StatVenster, TheMainWindowsStepReachesTheOpenWindowOnly) {
  metingen_ = {Meting(4, 2, 0, 10, 0, 0, 0, 0)};
  auto w = Maak();
  // The reference follows the window without owning it, so it turns empty by itself when the
  // window is destroyed further down.
  u_stathaken::TVensterRef stat(w.get());
  const u_stathaken::TVensterRef geen;
  EXPECT_FALSE(u_stathaken::StatistiekVraagt(stat, geen));  // nothing drawn yet: empty
  u_stathaken::StatistiekGemiddelde(stat, 7.5);
  ASSERT_EQ(w->gra_rijdend->Waarden.size(), 1u);
  // Four trains over two cycles: 4 / 2 = 2.
  EXPECT_EQ(w->gra_rijdend->Waarden.back(), 2);
  EXPECT_DOUBLE_EQ(w->gra_km->ExternGemiddelde, 7.5);
  EXPECT_TRUE(u_stathaken::StatistiekVraagt(stat, geen));
  // Gone: nothing is asked and nothing is called.
  w.reset();
  EXPECT_FALSE(u_stathaken::StatistiekVraagt(stat, geen));
  u_stathaken::StatistiekGemiddelde(stat, 1.0);
  // An empty reference must simply be accepted; there is no result to compare, the call only has
  // to return.
  u_stathaken::DagStatistiek(geen);
}

}  // namespace stat_venster_test
