// The speed measurement between two detectors: one run timed on a scripted
// pair of detectors, and whole measuring periods on a small simulated track
// where the locomotive moves at the speed its step gives, in the direction
// of its last command, on the test's own clock.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "u_f_loko_meting.h"

namespace {

using u_f_loko::TMeetInstellingen;
using u_f_loko::TSnelheidsMeting;

// A straight track: detector 1 at 1000 mm, detector 2 at 2000 mm, each
// reporting while the locomotive is within 25 mm of it.
struct Baan {
  int64_t nu = 0;
  double positie = 1500;   // mm
  int stap = 0;
  bool vooruit = true;     // forward runs from detector 1 towards detector 2
  bool omgekeerd = false;  // the reverse command turned the locomotive
  // Scale speed per step forward and backward.
  std::map<int, int> kmpuVooruit, kmpuAchteruit;
  int schaal = 87;
  std::vector<std::string> commandos;  // "<tick> s<step> V|A" / "<tick> keer"
  std::vector<std::string> meldingen;
  std::map<int, int> gemeten;          // step -> last stored value
  std::vector<std::string> teksten;

  int Kmpu() const {
    const auto& t = RijdtVooruit() ? kmpuVooruit : kmpuAchteruit;
    auto i = t.find(stap);
    return stap == 0 ? 0 : i == t.end() ? stap * 10 : i->second;
  }
  bool RijdtVooruit() const { return vooruit != omgekeerd; }
  bool Bezet(int melder) const { return std::abs(positie - (melder == 1 ? 1000.0 : 2000.0)) <= 25; }
  void Beweeg(int ms) {
    // mm per ms at scale speed v: v / schaal km/h real.
    const double mmPerMs = Kmpu() / static_cast<double>(schaal) * 1e6 / 3.6e6;
    positie += (RijdtVooruit() ? 1 : -1) * mmPerMs * ms;
  }

  void Haak(TSnelheidsMeting& m) {
    m.Nu = [this] { return nu; };
    m.IsBezet = [this](int n) { return Bezet(n == 11 ? 1 : 2); };
    m.Verbonden = [] { return true; };
    m.ZendStap = [this](int s, bool v) {
      stap = s;
      vooruit = v;
      commandos.push_back(std::to_string(nu) + " s" + std::to_string(s) + (v ? " V" : " A"));
    };
    m.ZendKeer = [this] {
      omgekeerd = !omgekeerd;
      commandos.push_back(std::to_string(nu) + " keer");
    };
    m.Gemeten = [this](int s, int w) { gemeten[s] = w; };
    m.ToonMeting = [this](const std::string& t) { teksten.push_back(t); };
    m.Melding = [this](const std::string& t) { meldingen.push_back(t); };
    m.Inst = TMeetInstellingen{11, 12, 1000, 1000, 0, 0, 85};
    m.Schaal = schaal;
    m.Stappen = 28;
  }
  // Runs the cycle every 2 ms until Klaar holds or Ms passed.
  template <class F>
  bool Tot(TSnelheidsMeting& m, F Klaar, int Ms = 120000) {
    for (int t = 0; t < Ms; t += 2) {
      nu += 2;
      Beweeg(2);
      m.Cyclus();
      if (Klaar()) return true;
    }
    return false;
  }
};

class MeetRit : public ::testing::Test {
 protected:
  void SetUp() override { baan.Haak(m); }
  // A period started, the direction found with step 3 from the middle, the
  // locomotive standing beyond a detector.
  void Gevonden(int Meetwijze) {
    m.Inst.Meting = Meetwijze;
    m.Begin();
    m.Stap = 3;
    ASSERT_TRUE(m.BepaalRichting());
    ASSERT_TRUE(baan.Tot(m, [&] { return m.StapStand() == TSnelheidsMeting::kRust && m.RitStand() == 0; }));
    ASSERT_NE(m.Fase(), 0);
    // The stop and the reverse are sent, and the locomotive stands.
    ASSERT_TRUE(baan.Tot(m, [&] { return m.WachtrijLeeg(); }));
  }
  // Starts the measurements at Stap and waits until the period is idle.
  void Meet(int Stap, bool Tot = false, int Doel = 85) {
    m.Stap = Stap;
    m.MetingenTot = Tot;
    m.Doel = Doel;
    ASSERT_TRUE(m.StartMetingen());
    ASSERT_TRUE(baan.Tot(m, [&] { return m.StapStand() == TSnelheidsMeting::kRust && m.RitStand() == 0; }, 600000));
    ASSERT_TRUE(baan.Tot(m, [&] { return m.WachtrijLeeg(); }));
  }

  Baan baan;
  TSnelheidsMeting m;
};

TEST(MetingSnelheid, ScaleSpeedOfARun) {
  EXPECT_DOUBLE_EQ(TSnelheidsMeting::Snelheid(87, 1000, 3480), 90.0);
  EXPECT_NEAR(TSnelheidsMeting::Snelheid(160, 500, 1000), 288.0, 1e-9);
  EXPECT_EQ(TSnelheidsMeting::Snelheid(87, 1000, 0), 0);
}

// One run on scripted detectors: 3480 ms between reaching detector 1 and
// detector 2 at scale 87 over 1000 mm is 90 km/h.
TEST(MetingSnelheid, ScriptedRunStoresAndShowsTheSpeed) {
  TSnelheidsMeting m;
  int64_t nu = 0;
  bool bezet[3] = {false, false, false};
  std::map<int, int> gemeten;
  std::string tekst;
  int piep = 0;
  m.Nu = [&] { return nu; };
  m.IsBezet = [&](int n) { return bezet[n - 10]; };
  m.Verbonden = [] { return true; };
  m.ZendStap = [](int, bool) {};
  m.Gemeten = [&](int s, int w) { gemeten[s] = w; };
  m.ToonMeting = [&](const std::string& t) { tekst = t; };
  m.Piep = [&] { ++piep; };
  m.Inst = TMeetInstellingen{11, 12, 1000, 1000, 0, 0, 85};
  m.Begin();
  m.Stap = 5;
  ASSERT_TRUE(m.BepaalRichting());
  auto zet = [&](int d, bool b, int64_t t) {
    nu = t;
    bezet[d] = b;
    m.Cyclus();
  };
  // Direction found at detector 1: the run ends 2 s after it is free.
  zet(1, true, 100);
  EXPECT_EQ(m.StapStand(), TSnelheidsMeting::kMelderGezien);
  zet(1, false, 200);
  zet(1, false, 2200);
  EXPECT_EQ(m.Fase(), 1);
  EXPECT_EQ(m.StapStand(), TSnelheidsMeting::kRust);
  ASSERT_TRUE(m.StartMetingen());
  zet(1, true, 10000);
  EXPECT_EQ(m.StapStand(), TSnelheidsMeting::kTijdMeten);
  zet(1, false, 10500);
  zet(2, true, 13480);
  EXPECT_EQ(m.StapStand(), TSnelheidsMeting::kGemeten);
  EXPECT_EQ(gemeten[5], 90);
  EXPECT_EQ(tekst, "Laatste meting: 5 (digitaal) = 90.00 km/uur");
  EXPECT_EQ(piep, 1);
  // Detector 1 freed long ago does not end the run: it is the start.
  EXPECT_EQ(m.RitStand(), 1);
  zet(2, false, 14000);
  zet(2, false, 16000);
  EXPECT_EQ(m.RitStand(), 0);
  EXPECT_EQ(m.Fase(), 2);
  EXPECT_EQ(m.StapStand(), TSnelheidsMeting::kRust);
}

TEST_F(MeetRit, DirectionFindingStopsBeyondADetectorAndTurns) {
  Gevonden(0);
  // Forward from the middle reaches detector 2; the next run starts there.
  EXPECT_EQ(m.Fase(), 2);
  EXPECT_EQ(baan.stap, 0);
  EXPECT_GT(baan.positie, 2025);
  EXPECT_FALSE(baan.vooruit) << "the stop after the run already points back";
  EXPECT_TRUE(baan.gemeten.empty());
}

TEST_F(MeetRit, ToAndFroMeasuresEachRun) {
  Gevonden(0);
  Meet(9);
  EXPECT_EQ(baan.gemeten[9], 90);
  EXPECT_EQ(m.Fase(), 1);
  EXPECT_LT(baan.positie, 975);
  baan.kmpuVooruit[9] = 70;
  Meet(9);
  EXPECT_EQ(baan.gemeten[9], 70) << "the run back forward again";
  EXPECT_EQ(m.Fase(), 2);
}

TEST_F(MeetRit, AveragedWayMeasuresBothDirectionsOfAStep) {
  baan.kmpuAchteruit[9] = 80;
  Gevonden(3);
  m.Stap = 9;
  ASSERT_TRUE(m.StartMetingen());
  // First run (backward from detector 2): its own rounded speed.
  ASSERT_TRUE(baan.Tot(m, [&] { return m.StapStand() == TSnelheidsMeting::kTweedeRit; }));
  EXPECT_EQ(baan.gemeten[9], 80);
  // The run back measures forward and stores the mean.
  ASSERT_TRUE(baan.Tot(m, [&] { return m.StapStand() == TSnelheidsMeting::kRust; }, 300000));
  EXPECT_EQ(baan.gemeten[9], 85);
}

TEST_F(MeetRit, ForwardOnlyBringsTheLocomotiveBackUnmeasured) {
  baan.kmpuAchteruit[9] = 30;
  Gevonden(1);
  // Way 1 starts backward to find the direction, so the first run is forward.
  const size_t voor = baan.commandos.size();
  Meet(9);
  EXPECT_EQ(baan.gemeten[9], 90);
  bool terug = false;
  for (size_t i = voor; i < baan.commandos.size(); ++i)
    if (baan.commandos[i].find(" s3 A") != std::string::npos) terug = true;
  EXPECT_TRUE(terug) << "the positioning run goes back at the initial step";
  EXPECT_EQ(m.Fase(), 1) << "back at detector 1, ready for the next forward run";
}

TEST_F(MeetRit, SeriesStepsUntilTheTarget) {
  struct Geval {
    const char* naam;
    int start, doel;
    std::map<int, int> verwacht;
    int eindStap;
  };
  const Geval gevallen[] = {
      {"up from 60 to at least 85", 6, 85, {{6, 60}, {7, 70}, {8, 80}, {9, 90}}, 9},
      {"down from 90 while above 65", 9, 65, {{9, 90}, {8, 80}, {7, 70}, {6, 60}}, 6},
      {"already there", 9, 90, {{9, 90}}, 9},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    baan = Baan{};
    m = TSnelheidsMeting{};
    baan.Haak(m);
    Gevonden(0);
    Meet(g.start, true, g.doel);
    EXPECT_EQ(baan.gemeten, g.verwacht);
    EXPECT_EQ(m.Stap, g.eindStap);
    EXPECT_EQ(m.Reeks(), 2);
    EXPECT_TRUE(baan.meldingen.empty());
  }
}

TEST_F(MeetRit, SeriesThatCannotReachItsTargetSaysSo) {
  m.Stappen = 4;
  Gevonden(0);
  Meet(3, true, 85);
  EXPECT_EQ(baan.gemeten, (std::map<int, int>{{3, 30}, {4, 40}}));
  ASSERT_EQ(baan.meldingen.size(), 1u);
  EXPECT_EQ(baan.meldingen[0], "De maximum te meten snelheid kan niet worden bereikt!");
}

TEST_F(MeetRit, ReversingByCommandSpacesStopReverseStop) {
  m.KeerCommando = true;
  m.Inst.Keer = 1000;
  m.Inst.Neut = 300;
  m.Begin();
  m.Stap = 3;
  ASSERT_TRUE(m.BepaalRichting());
  ASSERT_TRUE(baan.Tot(m, [&] { return m.Fase() != 0; }));
  ASSERT_TRUE(baan.Tot(m, [&] { return m.WachtrijLeeg(); }));
  baan.Tot(m, [] { return false; }, 400);
  ASSERT_GE(baan.commandos.size(), 4u);
  const size_t n = baan.commandos.size();
  auto tick = [&](size_t i) { return std::stoll(baan.commandos[i]); };
  EXPECT_NE(baan.commandos[n - 3].find(" s0 "), std::string::npos);
  EXPECT_NE(baan.commandos[n - 2].find(" keer"), std::string::npos);
  EXPECT_NE(baan.commandos[n - 1].find(" s0 "), std::string::npos);
  EXPECT_GE(tick(n - 2) - tick(n - 3), 1000);
  EXPECT_GE(tick(n - 1) - tick(n - 2), 300);
  EXPECT_TRUE(baan.omgekeerd);
}

TEST_F(MeetRit, EmergencyStopAndEndStopTheLocomotive) {
  Gevonden(0);
  m.Stap = 9;
  ASSERT_TRUE(m.StartMetingen());
  baan.Tot(m, [] { return false; }, 500);
  ASSERT_EQ(baan.stap, 9);
  m.Noodstop();
  EXPECT_EQ(m.RitStand(), 0);
  EXPECT_EQ(m.StapStand(), TSnelheidsMeting::kRust);
  EXPECT_EQ(m.Fase(), 0) << "the direction is to be found again";
  m.Cyclus();
  EXPECT_EQ(baan.stap, 0);

  // Ending a period while running: the stop goes at once, not into a queue
  // that no cycle empties any more.
  m.Stap = 3;
  ASSERT_TRUE(m.BepaalRichting());
  m.Cyclus();
  ASSERT_EQ(baan.stap, 3);
  m.Einde();
  EXPECT_EQ(baan.stap, 0);
  EXPECT_FALSE(m.Actief());
  const size_t n = baan.commandos.size();
  m.Cyclus();
  EXPECT_EQ(baan.commandos.size(), n) << "an ended period sends nothing";
}

TEST_F(MeetRit, WithoutAStationTheDetectorsAreSimulated) {
  std::vector<std::pair<int64_t, int>> gemeld;
  m.Verbonden = [] { return false; };
  m.SimuleerMelding = [&](int n) { gemeld.emplace_back(baan.nu, n); };
  m.Begin();
  m.Stap = 9;
  ASSERT_TRUE(m.BepaalRichting());
  ASSERT_EQ(gemeld.size(), 1u);
  EXPECT_EQ(gemeld[0].second, 11) << "direction finding reports detector 1";
  // The locomotive passes detector 1 and stands; 2 s later the run ends there.
  m.ZendStap = [](int, bool) {};
  for (auto [tijd, positie] : {std::pair{10, 1000.0}, std::pair{20, 1500.0}, std::pair{2100, 1500.0}}) {
    baan.nu = tijd;
    baan.positie = positie;
    m.Cyclus();
  }
  ASSERT_EQ(m.Fase(), 1);
  gemeld.clear();
  const int64_t begin = baan.nu;
  ASSERT_TRUE(m.StartMetingen());
  // 87 x 1 m at 9 x 4 km/h (more than 19 steps): 8700 ms.
  baan.Tot(m, [&] { return gemeld.size() == 2; }, 20000);
  ASSERT_EQ(gemeld.size(), 2u);
  EXPECT_EQ(gemeld[0], std::make_pair(begin, 11));
  EXPECT_EQ(gemeld[1].second, 12);
  EXPECT_EQ(gemeld[1].first - begin, 8700);
}

TEST_F(MeetRit, FunctionChangeSendsTheStepAgain) {
  m.Begin();
  m.ZetFuncties("A1B0");
  m.Cyclus();
  ASSERT_FALSE(baan.commandos.empty());
  EXPECT_EQ(baan.commandos.back(), "0 s0 V");
  EXPECT_EQ(m.Functies(), "A1B0");
  const size_t n = baan.commandos.size();
  m.ZetFuncties("A1B0");
  baan.Tot(m, [] { return false; }, 20);
  EXPECT_EQ(baan.commandos.size(), n) << "an unchanged text sends nothing";
}

}  // namespace
