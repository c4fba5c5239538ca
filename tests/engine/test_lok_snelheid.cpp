// The step control of the speed choice: ramps one step per interval with
// missed intervals caught up, jumps when the interval is below 1, the coupler
// command, the departure moment with its delay and spread, the start of a
// journey, and the drive-on hold.
#include <gtest/gtest.h>

#include "U_basis.h"
#include "snelheidhulp.h"
#include "u_lok_snelheid.h"
#include "u_lok_stappen.h"

namespace {

using snelheidhulp::SnelheidTest;
using u_tick::kNietGewapend;

// Drives the speed control of one run record by hand: a test fills the record, calls RegelStap,
// BepaalSnelheid or TelRijden, moves the clock with Verder and calls again. Nothing runs between
// calls, so a step, a deadline or a counted distance appears only at the next call.
// VolgendeStapTijd carries the state across calls: 0 is due at once, a tick is a deadline,
// kNietGewapend is idle and kStapVasthouden is a hold that TelRijden ends. The clock in
// u_varia::TickNu is shared by the rows of a loop.
class StapRegeling : public SnelheidTest {};

// Missed time is turned into whole steps and the remainder is dropped. At 100 ms per step a call
// after 350 ms owes three steps, so 2 becomes 5, and the next deadline lies 100 ms after that
// call, not 50. The wanted step cuts off any overshoot: 1000 ms at 80 ms is twelve steps, yet 10
// stops at 4.
TEST_F(StapRegeling, AcceleratingAndBrakingTakeOneStepPerIntervalAndCatchUpMissedOnes) {
  struct Geval {
    const char* naam;
    uint8_t van, naar;
    int interval;
    std::vector<int64_t> wachten;  // ms before each further call
    std::vector<int> stappen;      // the step after each call (the first at once)
  } gevallen[] = {
      {"optrekken", 0, 6, 100, {100, 100, 100}, {1, 2, 3, 4}},
      {"optrekken, 3.5 intervallen gemist", 0, 9, 100, {100, 350}, {1, 2, 5}},
      {"optrekken tot het doel", 0, 3, 100, {100, 100, 100, 100}, {1, 2, 3, 3, 3}},
      {"afremmen", 12, 4, 80, {80, 80}, {11, 10, 9}},
      {"afremmen, gemist tot voorbij het doel", 12, 4, 80, {80, 1000}, {11, 10, 4}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_lok::TLokRij r;
    Decoderlok(r);
    // Both directions get the same interval, so the outcome does not depend on which way the loco
    // faces.
    for (auto& soort : r.StapTijden) soort = {g.interval, g.interval};
    r.Stap = g.van;
    r.GewensteStap = g.naar;
    r.StapSoort = g.van > g.naar ? 3 : 0;
    r.VolgendeStapTijd = 0;
    r.VerwachtePunten = {"12"};  // no immediate stop at the minimum
    std::vector<int> stappen;
    u_lok::RegelStap(r);
    stappen.push_back(r.Stap);
    for (int64_t w : g.wachten) {
      Verder(w);
      u_lok::RegelStap(r);
      stappen.push_back(r.Stap);
    }
    EXPECT_EQ(stappen, g.stappen);
    if (r.Stap != g.naar) {
      EXPECT_EQ(r.VolgendeStapTijd, u_varia::TickNu + g.interval) << "the next change one interval on";
    } else {
      EXPECT_EQ(r.VolgendeStapTijd, kNietGewapend) << "idle once the wanted step is reached";
      EXPECT_EQ(r.StapTikTijd, kNietGewapend);
    }
    EXPECT_TRUE(r.Zenden);
    // Puts the clock back, so that the waits of one row do not shift the start of the next.
    u_varia::TickNu = kStart;
  }
}

// An interval of 0 cannot pace a ramp, so the whole difference is taken in one call. The second
// half writes GewensteStap directly and does not rearm VolgendeStapTijd; the jump down must happen
// all the same, and RegelStap itself must set the kind to braking (3).
TEST_F(StapRegeling, AnIntervalBelowOneJumpsToTheWantedStep) {
  for (auto& soort : rij.StapTijden) soort = {0, 0};
  rij.GewensteStap = 17;
  rij.VolgendeStapTijd = 0;
  u_lok::RegelStap(rij);
  EXPECT_EQ(rij.Stap, 17);
  rij.VerwachtePunten = {"5"};
  rij.GewensteStap = 4;
  u_lok::RegelStap(rij);
  EXPECT_EQ(rij.Stap, 4);
  EXPECT_EQ(rij.StapSoort, 3);
}

TEST_F(StapRegeling, NothingChangesBeforeTheNextStepMomentNorDuringAMeasuringRun) {
  rij.Stap = 5;
  rij.GewensteStap = 9;
  rij.VolgendeStapTijd = u_varia::TickNu + 50;
  u_lok::RegelStap(rij);
  EXPECT_EQ(rij.Stap, 5);
  // The deadline is now due, so the measuring run alone holds the step. Clearing Meetrit
  // afterwards releases the step without a new deadline.
  Verder(50);
  rij.Meetrit = true;
  u_lok::RegelStap(rij);
  EXPECT_EQ(rij.Stap, 5);
  rij.Meetrit = false;
  u_lok::RegelStap(rij);
  EXPECT_EQ(rij.Stap, 6);
}

// The command is consumed from the front, field by field: wait 500 ms at coupler step 3, then "s"
// stops, then "k" reverses. StartStap 2 makes that step 2 + 3 - 1 = 4. Stopping and reversing are
// each followed by 1000 ms, which gives the deadlines begin + 500, + 1500 and + 2500.
TEST_F(StapRegeling, ACouplerCommandWaitsAtItsStepThenStopsThenReverses) {
  rij.StartStap = 2;
  rij.StapSoort = 3;  // it braked to a stand at the coupler
  u_lok::ZetGewensteStap(rij, 2, true);
  rij.OntkoppelOpdracht = "500|3|s|k";
  const int64_t begin = u_tick::GeefTickCount();
  u_lok::RegelStap(rij);
  EXPECT_EQ(rij.Stap, 4) << "StartStap + 3 - 1";
  EXPECT_EQ(rij.VolgendeStapTijd, begin + 500);
  EXPECT_EQ(rij.OntkoppelOpdracht, "s|k");
  // One millisecond short of the deadline, to pin down that the wait is not cut short.
  Verder(499);
  u_lok::RegelStap(rij);
  EXPECT_EQ(rij.Stap, 4);
  Verder(1);
  u_lok::RegelStap(rij);
  EXPECT_EQ(rij.Stap, 0);
  EXPECT_EQ(rij.VolgendeStapTijd, begin + 1500);
  EXPECT_FALSE(diensten.Bevat("keer"));
  Verder(1000);
  const bool vooruit = rij.Vooruit;
  // Armed by hand, so that the check for kNietGewapend below proves that finishing the command
  // clears it.
  rij.StapTikTijd = u_varia::TickNu;
  u_lok::RegelStap(rij);
  EXPECT_TRUE(diensten.Bevat("keer"));
  EXPECT_NE(rij.Vooruit, vooruit);
  EXPECT_TRUE(rij.OntkoppelOpdracht.empty());
  EXPECT_EQ(rij.StapTikTijd, kNietGewapend) << "the command is done";
  EXPECT_EQ(rij.VolgendeStapTijd, begin + 2500);
}

// The result is held between 1 and 28. With StartStap 20 and coupler step 30 the sum is 49, which
// becomes 28; with StartStap 0 and the default step the sum is 0, which becomes 1.
TEST_F(StapRegeling, TheCouplerStepStaysWithinTheDecodersSteps) {
  struct Geval {
    uint8_t startStap;
    const char* opdracht;
    int stap;
    int64_t wacht;
  } gevallen[] = {
      {0, "500|0", 1, 500},   // 0 + 0 - 1 would wrap to 255
      {0, "250", 1, 250},     // the step defaults to 1
      {20, "700|30", 28, 700},
      {3, "x|2", 4, 500},     // not a number: 500 ms
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.opdracht);
    u_lok::TLokRij r;
    Decoderlok(r);
    r.StartStap = g.startStap;
    r.GewensteStap = 1;
    r.VolgendeStapTijd = 0;
    r.OntkoppelOpdracht = g.opdracht;
    u_lok::RegelStap(r);
    EXPECT_EQ(r.Stap, g.stap);
    EXPECT_EQ(r.VolgendeStapTijd, u_tick::GeefTickCount() + g.wacht);
  }
}

class Vertrek : public SnelheidTest {
 protected:
  // The record gets a current and a next block and startKlaar is set, so BepaalSnelheid can let
  // the standing loco depart. The derived tests then vary only the delay and what goes with the
  // departure.
  void SetUp() override {
    SnelheidTest::SetUp();
    diensten.startKlaar = true;
    rij.HuidigBlok = &huidig;
    rij.VolgendBlok = &volgend;
  }
  // The record holds plain pointers to these blocks, so they must outlive every call that uses it.
  u_varrdn::TBlok huidig, volgend;
};

// The moment is 1 ms plus the delay: 2 s gives 2001 ms. That fraction above 2 s is why the waiting
// text is built with 3. A call after 2000 ms must still find the loco standing, and the one a
// millisecond later takes the first step.
TEST_F(Vertrek, AFixedDelayWithoutSpreadGivesExactlyItsMomentAndDrawsNothing) {
  int trekkingen = 0;
  // Counts the draws, because a drawn 0 would give the same moment and go unnoticed.
  u_willekeur::ZetScript([&](int) {
    ++trekkingen;
    return 0;
  });
  rij.VertrekVertraging() = 2;
  diensten.stop[4] = 0;
  u_lok::BepaalSnelheid(rij);
  EXPECT_EQ(rij.VolgendeStapTijd, u_varia::TickNu + 2001);
  EXPECT_EQ(trekkingen, 0);
  EXPECT_EQ(rij.Stap, 0);
  EXPECT_EQ(rij.GewensteStap, 20);
  EXPECT_EQ(rij.SnelheidNiveau, u_lok::kNiveauMaximum);
  EXPECT_EQ(rij.WachtReden, "Vertrekvertraging: " + U_basis::GeefDuurTekst("", 3, 0));
  EXPECT_TRUE(diensten.Bevat("functiestanden"));
  Verder(2000);
  u_lok::BepaalSnelheid(rij);
  EXPECT_EQ(rij.Stap, 0);
  Verder(1);
  u_lok::BepaalSnelheid(rij);
  EXPECT_EQ(rij.Stap, 1);
}

TEST_F(Vertrek, TheSpreadDrawsFromTheEngineSource) {
  std::vector<int> bereik;
  // Returns the highest value the range allows and records the range. A spread of 3 s asks for
  // 3000 values, so the largest addition is 2999 ms and the moment is 1 + 2000 + 2999 = 5000 ms
  // away.
  u_willekeur::ZetScript([&](int n) {
    bereik.push_back(n);
    return n - 1;
  });
  rij.VertrekVertraging() = 2;
  diensten.stop[4] = 3;
  u_lok::BepaalSnelheid(rij);
  EXPECT_EQ(bereik, std::vector<int>{3000});
  EXPECT_EQ(rij.VolgendeStapTijd, u_varia::TickNu + 1 + 2000 + 2999);
}

TEST_F(Vertrek, ADirectDepartureOrAHandControllerHasNoDelay) {
  struct Geval {
    const char* naam;
    bool direct;
    uint8_t wacht;
  } gevallen[] = {{"direct", true, 0}, {"wachttoestand 5", false, 5}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // The previous row left a departure planned; these three fields bring the record back to a
    // loco that has yet to depart.
    rij.VolgendeStapTijd = kNietGewapend;
    rij.GewensteStap = 0;
    rij.SnelheidNiveau = 0;
    rij.DirectVertrek = g.direct;
    rij.WachtToestand = g.wacht;
    // A delay and a spread are set on purpose: if they were applied, the moment would be at least
    // 4001 ms away instead of 1.
    rij.VertrekVertraging() = 4;
    diensten.stop[4] = 2;
    u_lok::BepaalSnelheid(rij);
    EXPECT_EQ(rij.VolgendeStapTijd, u_varia::TickNu + 1) << "no delay, no draw";
    // The direct departure counts for one departure only, so the flag is gone once it has been
    // used.
    EXPECT_FALSE(rij.DirectVertrek);
  }
}

// Two calls are needed: the first plans the departure 1 ms ahead, the second takes step 1 and does
// the work of the start. Delays in seconds become milliseconds, so 4 gives "3u<4000>" and
// TelExTime 5 gives "0u<5000>". The list and the light flag are emptied, so a later step cannot
// plan them again.
TEST_F(Vertrek, TheStartOfAJourneyPlansTheStartFunctionsAndTheLight) {
  rij.VertrekVertraging() = 0;
  rij.StartFuncties = {{"3", false, 4}};
  rij.LichtBijVertrek = true;
  rij.Omschrijving() = "Koploper";
  u_varia::TelExTime = 5;
  u_lok::BepaalSnelheid(rij);
  Verder(1);
  u_lok::BepaalSnelheid(rij);
  ASSERT_EQ(rij.Stap, 1);
  EXPECT_EQ(diensten.gepland, (std::vector<std::string>{"3u<4000>", "0u<5000>"}));
  EXPECT_TRUE(rij.StartFuncties.empty());
  EXPECT_FALSE(rij.LichtBijVertrek);
  EXPECT_TRUE(diensten.Bevat("gebeurtenis 139"));
  EXPECT_TRUE(diensten.Bevat("acties W"));
  EXPECT_TRUE(rij.AfwijkendOptrekken);
  EXPECT_EQ(rij.RijdtSinds, u_varia::TickNu);
  EXPECT_EQ(mdi.Teksten(524288), std::vector<std::string>{"Loc \"Koploper\" gaat rijden"});
}

TEST_F(StapRegeling, TheHoldOfADriveOnDistanceIsNeverDueAndEndsWithTheDistance) {
  GeijkteLok(rij);
  rij.Stap = 3;
  rij.GewensteStap = 0;
  rij.StapSoort = 3;
  rij.StopAfstand = 10;  // mm
  rij.StopAfstandGereden = 0;
  rij.VolgendeStapTijd = u_lok::kStapVasthouden;
  rij.RijdtSinds = u_varia::TickNu;
  // If the two values were equal, a held record could not be told from an idle one.
  EXPECT_NE(u_lok::kStapVasthouden, kNietGewapend);
  u_lok::RegelStap(rij);
  EXPECT_EQ(rij.Stap, 3) << "held";
  // 30 km/h for 100 ms is 833 mm of the prototype, 9.6 mm at 1:87: not yet.
  Verder(100);
  u_lok::TelRijden(rij);
  EXPECT_EQ(rij.VolgendeStapTijd, u_lok::kStapVasthouden);
  // The second 100 ms brings the total to about 19.2 mm, past the 10 mm asked for. TelRijden then
  // ends the hold, and only the next RegelStap lowers the step.
  Verder(100);
  u_lok::TelRijden(rij);
  EXPECT_EQ(rij.StopAfstand, 0);
  EXPECT_EQ(rij.StopAfstandGereden, u_lok::kAfstandTeltNiet);
  u_lok::RegelStap(rij);
  EXPECT_LT(rij.Stap, 3) << "released once the distance is driven";
}

// A gap that is too short leaves RijdtSinds alone, so its 5 ms stay in the next measurement. A gap
// that is too long adds nothing but does move RijdtSinds, so the clock jump is not counted later
// either.
TEST_F(StapRegeling, CountingAddsDistanceAndTimeOnlyForPlausibleGaps) {
  GeijkteLok(rij);
  struct Geval {
    const char* naam;
    int64_t ms;
    double km, s;
    bool geteld;
  } gevallen[] = {
      {"5 ms: nog niet", 5, 0, 0, false},
      {"100 ms bij 30 km/h", 100, 30.0 * 100 / 3600000, 0.1, true},
      {"klokssprong van 13000 s", 13000000, 0, 0, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    rij.Stap = 3;
    rij.Kilometers = 0;
    rij.BlokAfstand = 0;
    rij.Rijtijd() = 0;
    rij.BlokTijd = 0;
    rij.RijdtSinds = u_varia::TickNu;
    // Kept apart because TelRijden may overwrite the field; the 5 ms row compares with it.
    const int64_t sinds = rij.RijdtSinds;
    Verder(g.ms);
    u_lok::TelRijden(rij);
    EXPECT_DOUBLE_EQ(rij.Kilometers, g.km);
    EXPECT_DOUBLE_EQ(rij.BlokAfstand, g.km);
    EXPECT_DOUBLE_EQ(rij.Rijtijd(), g.s);
    EXPECT_DOUBLE_EQ(rij.BlokTijd, g.s);
    EXPECT_EQ(rij.RijdtSinds, g.geteld ? u_varia::TickNu : sinds);
  }
  // Standing: the moment is not armed.
  rij.Stap = 0;
  rij.RijdtSinds = u_tick::kNietGewapend;
  u_lok::TelRijden(rij);
  EXPECT_EQ(rij.RijdtSinds, u_tick::kNietGewapend);
}

// The 9.6 mm driven exceed the 5 mm left, and the rest becomes 0 rather than negative. TelRijden
// lifts the limit to 999 but leaves the step alone; it only raises SnelheidHerberekenen for a
// later speed choice.
TEST_F(StapRegeling, TheEndOfARouteActionLimitByDistanceAsksForANewSpeed) {
  GeijkteLok(rij);
  rij.Stap = 3;
  rij.ActieMaxSnelheid = 40;
  rij.ActieSnelheidActief = 1;
  rij.LimietRestAfstand = 5;  // mm
  rij.RijdtSinds = u_varia::TickNu;
  Verder(100);  // 9.6 mm at 1:87
  u_lok::TelRijden(rij);
  EXPECT_EQ(rij.LimietRestAfstand, 0);
  EXPECT_EQ(rij.ActieMaxSnelheid, 999);
  EXPECT_EQ(rij.ActieSnelheidActief, 0);
  EXPECT_TRUE(rij.SnelheidHerberekenen);
}

}  // namespace
