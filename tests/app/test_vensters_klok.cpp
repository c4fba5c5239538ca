// The model clock on an injected tick counter and an injected computer time:
// speed factors, standing still, setting and reading, the schedule and
// midnight.
#include <gtest/gtest.h>

#include <QDateTime>
#include <string>
#include <utility>
#include <vector>

#include "ToviKlok.h"
#include "u_tick.h"

namespace {

using ToviKlok::TToviKlok;

// The tick counter and the computer's time of day, both set by the test.
class KlokTest : public ::testing::Test {
 protected:
  void SetUp() override {
    teller_ = 0;
    pcMs_ = 12 * 3600000;
    u_tick::ZetSysteemTeller([] { return teller_; });
    ToviKlok::ZetPcNu([] { return QDateTime(QDate(2026, 3, 1), QTime::fromMSecsSinceStartOfDay(pcMs_)); });
    // Far from the clock's first LaatsteTik, so the first tick only syncs.
    teller_ = 100000;
  }
  void TearDown() override {
    u_tick::ZetSysteemTeller({});
    ToviKlok::ZetPcNu({});
  }
  static void Verder(uint32_t ms) { teller_ += ms; }
  // Runs the clock for ms in ticks of 50 ms.
  static void Loop(TToviKlok& k, int ms) {
    for (int t = 0; t < ms; t += 50) {
      Verder(50);
      k.Tik();
    }
  }
  // A running clock at a model time, synced to the tick counter.
  static void Start(TToviKlok& k, uint8_t u, uint8_t m, uint8_t s) {
    k.ZetTijd(u, m, s);
    k.Stil = false;
    k.Tik();
  }
  static int ModelMs(const TToviKlok& k) { return ToviKlok::MsVanDag(k.ModelTijd); }

  static inline uint32_t teller_ = 0;
  static inline int pcMs_ = 0;
};

TEST_F(KlokTest, TheFactorSetsTheSpeedOfTheModelTime) {
  struct Geval {
    int8_t factor;
    int verstreken;  // real ms
    int verwacht;    // model ms
  };
  for (const Geval& g : {Geval{0, 1000, 1000}, Geval{9, 1000, 10000}, Geval{-1, 1000, 500}, Geval{3, 2000, 8000},
                         Geval{-4, 2000, 400}}) {
    TToviKlok k;
    k.ZetFactor(g.factor);
    Start(k, 10, 0, 0);
    const int begin = ModelMs(k);
    Loop(k, g.verstreken);
    EXPECT_EQ(ModelMs(k) - begin, g.verwacht) << "factor " << int(g.factor);
  }
}

TEST_F(KlokTest, AStoppedClockKeepsItsTimeAndALongGapIsNotCaughtUp) {
  TToviKlok k;
  k.ZetTijd(8, 0, 0);
  k.Tik();
  Loop(k, 500);
  EXPECT_EQ(ModelMs(k), 8 * 3600000) << "a new clock stands still";
  Start(k, 8, 0, 0);
  Loop(k, 1000);
  EXPECT_EQ(ModelMs(k), 8 * 3600000 + 1000);
  k.Stil = true;
  Loop(k, 5000);
  EXPECT_EQ(ModelMs(k), 8 * 3600000 + 1000);
  k.Stil = false;
  Verder(50);
  k.Tik();
  EXPECT_EQ(ModelMs(k), 8 * 3600000 + 1000) << "the first tick after the stop only catches up the tick";
  Verder(50);
  k.Tik();
  EXPECT_EQ(ModelMs(k), 8 * 3600000 + 1050);
  // A gap of exactly 2 s still counts; one just above it does not.
  Verder(2000);
  k.Tik();
  EXPECT_EQ(ModelMs(k), 8 * 3600000 + 3050);
  Verder(2001);
  k.Tik();
  EXPECT_EQ(ModelMs(k), 8 * 3600000 + 3050);
}

TEST_F(KlokTest, SetAndReadTheModelTime) {
  TToviKlok k;
  k.ZetTijd(6, 5, 9);
  std::string tekst;
  k.GeefKlokTekst(tekst);
  EXPECT_EQ(tekst, "06:05:09");
  EXPECT_EQ(k.GeefKlokDeel(0), 9);
  EXPECT_EQ(k.GeefKlokDeel(1), 5);
  EXPECT_EQ(k.GeefKlokDeel(2), 6);
  EXPECT_EQ(k.GeefKlokDeel(3), 0);
  uint16_t u, m, s;
  k.ZetTijd(23, 59, 59);
  k.GeefTijd(u, m, s);
  EXPECT_EQ((std::vector<int>{u, m, s}), (std::vector<int>{23, 59, 59}));
}

TEST_F(KlokTest, SecondsUntilAMinuteFollowTheFactor) {
  struct Geval {
    int8_t factor;
    std::string minuut;
    int verwacht;
  };
  TToviKlok k;
  k.ZetTijd(10, 50, 30);
  for (const Geval& g : {Geval{0, std::string(1, char(5)), 870}, Geval{0, std::string(1, char(50)), 0},
                         Geval{0, std::string(1, char(51)), 30}, Geval{0, std::string(1, char(49)), 3510},
                         Geval{1, std::string(1, char(5)), 435}, Geval{-1, std::string(1, char(5)), 1740},
                         Geval{0, "", 0}, Geval{0, "05", 0}}) {
    k.ZetFactor(g.factor);
    EXPECT_EQ(k.MinutenTot(g.minuut), g.verwacht) << int(g.factor) << " '" << g.minuut << "'";
  }
}

TEST_F(KlokTest, ScheduleKeysAreTheLetterAndTheMinuteOfTheDay) {
  TToviKlok k;
  std::string sleutel;
  for (const auto& [minuut, letter, verwacht] : std::vector<std::tuple<int, std::string, std::string>>{
           {6 * 60 + 5, "m", "m0365"}, {0, "p", "p0000"}, {1439, "m", "m1439"}, {7, "x", "x0007"}}) {
    k.VoegTijdEventToe(minuut, 1, letter, sleutel);
    EXPECT_EQ(sleutel, verwacht);
  }
}

TEST_F(KlokTest, AModelMinuteFiresItsEntriesOnceInTheOrderOfTheirIdsAsText) {
  TToviKlok k;
  std::vector<std::pair<std::string, int>> gemeld;
  k.OnEventTijd = [&](const std::string& s, int id) { gemeld.emplace_back(s, id); };
  std::string sleutel;
  k.VoegTijdEventToe(10 * 60 + 1, 12, "m", sleutel);
  k.VoegTijdEventToe(10 * 60 + 1, 3, "m", sleutel);
  k.VoegTijdEventToe(10 * 60 + 2, 7, "m", sleutel);
  k.VoegTijdEventToe(10 * 60 + 1, 5, "x", sleutel);  // a letter the clock never reports
  k.SorteerTijdEvents();
  // Added after the sort, and a second sort: both must still fire.
  k.VoegTijdEventToe(10 * 60 + 1, 100, "m", sleutel);
  k.SorteerTijdEvents();
  EXPECT_EQ(k.TijdEvents(), (std::vector<std::pair<std::string, int>>{
                                {"m0601", 100}, {"m0601", 12}, {"m0601", 3}, {"m0602", 7}, {"x0601", 5}}));

  Start(k, 10, 0, 58);
  Loop(k, 1000);
  EXPECT_TRUE(gemeld.empty()) << "10:00:59 is no new minute";
  Loop(k, 1000);
  EXPECT_EQ(gemeld, (std::vector<std::pair<std::string, int>>{{"m0601", 100}, {"m0601", 12}, {"m0601", 3}}));
  gemeld.clear();
  Loop(k, 30000);
  EXPECT_TRUE(gemeld.empty()) << "each entry fires once, at its minute";
  Loop(k, 30000);
  EXPECT_EQ(gemeld, (std::vector<std::pair<std::string, int>>{{"m0602", 7}}));

  // A minute passed over within one tick is not reported, only the one reached.
  gemeld.clear();
  k.VoegTijdEventToe(10 * 60 + 3, 9, "m", sleutel);
  k.VoegTijdEventToe(10 * 60 + 5, 8, "m", sleutel);
  k.ZetFactor(127);
  Verder(2000);  // 2 s x 128: 10:02:00 -> 10:06:16
  k.Tik();
  EXPECT_TRUE(gemeld.empty());
  Loop(k, 1000);  // 2 min 8 s more, in steps of 6.4 s: 10:07 and 10:08 are reached
  k.VoegTijdEventToe(10 * 60 + 9, 6, "m", sleutel);  // added while the clock runs
  Loop(k, 500);  // 64 s more: 10:09 is reached
  EXPECT_EQ(gemeld, (std::vector<std::pair<std::string, int>>{{"m0609", 6}}));

  k.WisTijdEvents();
  EXPECT_FALSE(k.HeeftTijdEvents());
  EXPECT_TRUE(k.TijdEvents().empty());
}

TEST_F(KlokTest, MidnightWrapsTheModelTimeAndReportsMinuteZero) {
  TToviKlok k;
  std::vector<std::pair<std::string, int>> gemeld;
  k.OnEventTijd = [&](const std::string& s, int id) { gemeld.emplace_back(s, id); };
  std::string sleutel;
  k.VoegTijdEventToe(0, 4, "m", sleutel);
  Start(k, 23, 59, 59);
  Loop(k, 950);
  EXPECT_TRUE(gemeld.empty());
  Loop(k, 100);
  EXPECT_EQ(gemeld, (std::vector<std::pair<std::string, int>>{{"m0000", 4}}));
  EXPECT_LT(k.ModelTijd, 1.0);
  EXPECT_EQ(ModelMs(k), 50);
  EXPECT_EQ(k.GeefKlokDeel(2), 0);
}

TEST_F(KlokTest, ComputerMinutesFireTheirEntriesWhetherTheModelClockRunsOrNot) {
  TToviKlok k;
  std::vector<std::pair<std::string, int>> gemeld;
  k.OnEventTijd = [&](const std::string& s, int id) { gemeld.emplace_back(s, id); };
  std::string sleutel;
  k.VoegTijdEventToe(12 * 60 + 1, 2, "p", sleutel);
  k.VoegTijdEventToe(12 * 60, 1, "p", sleutel);
  k.Tik();  // first check: the present computer minute 12:00
  EXPECT_EQ(gemeld, (std::vector<std::pair<std::string, int>>{{"p0720", 1}}));
  k.Tik();
  EXPECT_EQ(gemeld.size(), 1u) << "the same minute again";
  pcMs_ += 60000;
  k.Tik();
  EXPECT_EQ(gemeld, (std::vector<std::pair<std::string, int>>{{"p0720", 1}, {"p0721", 2}}));
}

TEST_F(KlokTest, TheHandsFollowTheChosenTimeAndReportEachNewSecond) {
  TToviKlok k;
  std::vector<std::vector<int>> tikken;
  k.OnEventTik = [&](uint8_t u, uint8_t m, uint8_t s) { tikken.push_back({u, m, s}); };
  pcMs_ = (9 * 3600 + 30 * 60 + 15) * 1000;
  k.Tik();
  EXPECT_EQ(tikken, (std::vector<std::vector<int>>{{9, 30, 15}}));
  k.Tik();
  EXPECT_EQ(tikken.size(), 1u) << "no new second";
  k.ZetTijd(17, 45, 0);
  k.ZetTijdToon(ToviKlok::TTijdToon::ttModel);  // the switch ticks at once
  EXPECT_EQ(tikken.back(), (std::vector<int>{17, 45, 0}));
  EXPECT_EQ(k.ToonUur, 17);
}

}  // namespace
