// The running statistics on their own, with a stand-in for the control run
// and the windows: a second's counters become its record, the oldest records
// go once the screen's width is full, a quiet second leaves none, and the
// day's totals are written to the day file and read back from it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "inifile.h"
#include "tijdelijkemap.h"
#include "u_loopstatistiek.h"
#include "u_varia.h"

namespace {

namespace vl = u_varia;
using u_loopstatistiek::TLoopstatistiek;

class StatOmgeving : public u_loopstatistiek::TLoopstatistiekOmgeving {
 public:
  int breedte = 3;                     // pixels: six records are kept
  bool nietRijden = false;
  std::vector<double> gemiddelden;     // what the statistics window was given
  int dagVerwerkt = 0;
  int automatischGewist = 0;

  bool IsNietRijden() override { return nietRijden; }
  bool IsNoodstopAan() override { return false; }
  int64_t CycliVorigeSeconde() override { return 800; }
  uint8_t CpuGebruik() override { return 12; }
  int64_t GeefCycliPerSeconde() override { return 600; }
  void WisAutomatischeTotalen() override { ++automatischGewist; }
  bool StatistiekVensterVraagt() override { return false; }
  void StatistiekVensterGemiddelde(double GemKmPerUur) override { gemiddelden.push_back(GemKmPerUur); }
  void VerwerkDagStatistiek() override { ++dagVerwerkt; }
  int SchermBreedte() override { return breedte; }
};

class Loopstatistiek : public ::testing::Test {
 protected:
  void SetUp() override {
    vl::Statistiek = true;
    vl::StatNietNul = true;
    vl::StatNietNood = false;
    vl::TickNu = 10000;
    stat.StartCyclusTijd(10000);
  }
  void TearDown() override {
    vl::Statistiek = statistiek_;
    vl::StatNietNul = nietNul_;
    vl::StatNietNood = nietNood_;
    vl::TickNu = tick_;
    vl::IniFile = std::move(ini_);
  }
  // One second with Locs loco commands, run with two trains in three cycles.
  void Seconde(int Locs) {
    for (int i = 0; i < 3; ++i) stat.TelRijdend(2);
    for (int i = 0; i < Locs; ++i) stat.TelLocOpdracht();
    vl::TickNu += 1000;
    stat.BijwerkenStatistiek();
  }

  std::unique_ptr<StatOmgeving> eigenOmgeving_ = std::make_unique<StatOmgeving>();
  StatOmgeving& omgeving = *eigenOmgeving_;
  TLoopstatistiek stat{std::move(eigenOmgeving_)};
  testhulp::TijdelijkeMap map;

 private:
  bool statistiek_ = vl::Statistiek, nietNul_ = vl::StatNietNul, nietNood_ = vl::StatNietNood;
  int64_t tick_ = vl::TickNu;
  std::unique_ptr<platform::TIniFile> ini_ = std::move(vl::IniFile);
};

}  // namespace

TEST_F(Loopstatistiek, ASecondsCountersBecomeItsRecordAndStartAgain) {
  stat.TelWisselOpdracht();
  stat.TelMelding(true);
  stat.DagAfstand = 1.5;
  stat.AfstandStart = 1.0;
  stat.AfstandMoment = 10000;
  Seconde(2);

  ASSERT_EQ(stat.StatSeconden.size(), 6u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(stat.StatSeconden[i].RijdendSom, -1) << "filler " << i;
  const u_loopstatistiek::TStatSeconde& r = stat.StatSeconden.back();
  EXPECT_EQ(r.RijdendSom, 6);
  EXPECT_EQ(r.Cycli, 3);
  EXPECT_EQ(r.LocOpdrachten, 2);
  EXPECT_EQ(r.WisselOpdrachten, 1);
  EXPECT_EQ(r.Bezetmeldingen, 1);
  EXPECT_EQ(r.CycliPerSeconde, 800);
  EXPECT_EQ(r.Processor, 12);
  // Half a kilometre in a second.
  EXPECT_DOUBLE_EQ(r.Snelheid, 1800.0);
  EXPECT_DOUBLE_EQ(stat.AfstandStart, 1.5);
  EXPECT_EQ(stat.DagTijd, 1000);
  EXPECT_EQ(omgeving.gemiddelden, (std::vector<double>{5400.0}));
  EXPECT_EQ(omgeving.dagVerwerkt, 1);
  for (int32_t teller : {stat.StatRijdendSom, stat.StatCycli, stat.StatLocOpdrachten, stat.StatWisselOpdrachten,
                         stat.StatBezetmeldingen})
    EXPECT_EQ(teller, 0);
}

// Two records a pixel and the one just made: the oldest go first.
TEST_F(Loopstatistiek, OnceTheWidthIsFullTheOldestRecordGoes) {
  for (int s = 1; s <= 10; ++s) Seconde(s);
  ASSERT_EQ(stat.StatSeconden.size(), 7u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(stat.StatSeconden[i].LocOpdrachten, 4 + i);

  // A wider screen keeps more; a narrower one drops the surplus at once.
  omgeving.breedte = 1;
  Seconde(11);
  ASSERT_EQ(stat.StatSeconden.size(), 3u);
  EXPECT_EQ(stat.StatSeconden.front().LocOpdrachten, 9);
  EXPECT_EQ(stat.StatSeconden.back().LocOpdrachten, 11);
}

// Nothing ran and nothing was counted: no record, unless the statistics are
// also kept for quiet seconds; a report on a quiet layout is not counted.
TEST_F(Loopstatistiek, AQuietSecondLeavesNoRecord) {
  omgeving.nietRijden = true;
  stat.TelMelding(true);
  EXPECT_EQ(stat.StatBezetmeldingen, 0);
  vl::TickNu += 1000;
  stat.BijwerkenStatistiek();
  EXPECT_TRUE(stat.StatSeconden.empty());
  EXPECT_EQ(stat.StatMoment, vl::TickNu);

  vl::StatNietNul = false;
  vl::TickNu += 1000;
  stat.BijwerkenStatistiek();
  EXPECT_EQ(stat.StatSeconden.size(), 6u);
  EXPECT_EQ(stat.StatSeconden.back().RijdendSom, 0);
}

TEST_F(Loopstatistiek, TheDaysTotalsAreWrittenToTheDayFileAndReadBack) {
  const std::string pad = map.Pad() + "zorvg.dba";
  stat.StatistiekIni = std::make_unique<platform::TIniFile>(pad);
  stat.DagSleutel = "20240105";
  struct Geval {
    double afstand;
    int64_t tijd;
    bool geschreven;
    int tienden;
  };
  const Geval gevallen[] = {
      {12.34, 3600000, true, 123},
      {0.26, 10, true, 3},
      {0.0, 0, false, 0},             // nothing driven: the day's keys go
      {214748365.0, 1000, false, 0},  // more than the file's field holds
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.afstand);
    stat.DagAfstand = g.afstand;
    stat.DagTijd = g.tijd;
    stat.DagStatistiek();
    const platform::TIniFile terug(pad);
    EXPECT_EQ(terug.ValueExists("datum", "20240105"), g.geschreven);
    EXPECT_EQ(terug.ValueExists("datumtijd", "20240105"), g.geschreven);
    EXPECT_EQ(terug.ValueExists("datumcycli", "20240105"), g.geschreven);
    if (g.geschreven) {
      EXPECT_EQ(terug.ReadInteger("datum", "20240105", -1), g.tienden);
      EXPECT_EQ(terug.ReadInteger("datumtijd", "20240105", -1), g.tijd);
      EXPECT_EQ(terug.ReadInteger("datumcycli", "20240105", -1), 600);
    }
  }
}

// The restore marked a new day: the run starts its totals afresh, and its
// first second lasts one second from now.
TEST_F(Loopstatistiek, ANewDayStartsTheTotalsAfresh) {
  vl::IniFile = std::make_unique<platform::TIniFile>(map.Schrijf("zorv.ini", "[save]\r\nnieuwedag=1\r\n"));
  stat.DagTijd = 500;
  stat.NieuweStatistiekDag();
  EXPECT_FALSE(stat.DagSleutel.empty());
  EXPECT_TRUE(stat.NieuweDag);
  EXPECT_EQ(stat.NieuweDagTot, vl::TickNu + 1000);
  EXPECT_EQ(stat.DagTijd, 0);
  EXPECT_EQ(omgeving.automatischGewist, 1);
  EXPECT_FALSE(platform::TIniFile(vl::IniFile->FileName()).ReadBool("save", "nieuwedag", true));

  // The same day again: nothing starts afresh.
  stat.DagTijd = 500;
  stat.NieuweStatistiekDag();
  EXPECT_EQ(stat.NieuweDagTot, 0);
  EXPECT_EQ(stat.DagTijd, 500);
  EXPECT_EQ(omgeving.automatischGewist, 1);
}
