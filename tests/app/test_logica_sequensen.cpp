// Sequences of logical actions: steps and their delays, starting and
// stopping by their three logical actions, repeating, faulty steps, a
// sequence without steps, and the restored run state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logicahulp.h"
#include "u_logica.h"

namespace {

using u_varfil::TFileAclo;
using u_varfil::TFileLseq;

std::string Stap(int32_t Id, const std::string& Letter, const std::string& Wacht) {
  return std::to_string(Id) + '\x1b' + Letter + '\x1b' + Wacht;
}

// Logical actions 1 (start), 2 and 3 (set by the steps), 4 (the "while").
class Sequensen : public ::testing::Test {
 protected:
  Sequensen() {
    start = w.Aclo(1, 0);
    uit = w.Aclo(2, 0);
    uit2 = w.Aclo(3, 0);
    zolang = w.Aclo(4, 0);
    s = w.Lseq(1);
    s->acloid_in1 = 1;
  }
  using SequensStand = u_logica::TSequensStand;
  SequensStand& Stand() { return w.mdi.LogischeActies().SequensStanden[s]; }

  LogicaWereld w;
  TFileAclo* start = nullptr;
  TFileAclo* uit = nullptr;
  TFileAclo* uit2 = nullptr;
  TFileAclo* zolang = nullptr;
  TFileLseq* s = nullptr;
};

TEST_F(Sequensen, StepsRunAfterTheirDelays) {
  s->sequens = Stap(2, "W", "0") + "|" + Stap(3, "W", "500") + "|" + Stap(2, "T", "");
  w.Koppel();
  ASSERT_EQ(Stand().Stappen.size(), 3u);
  EXPECT_EQ(Stand().Stappen[1].Tekst, "W500");
  w.Cyclus();
  EXPECT_EQ(Stand().Index, -1);            // not started yet
  w.mdi.VerwerkLogischeActie(start, true);
  EXPECT_EQ(Stand().Index, 0);
  w.Cyclus();
  EXPECT_TRUE(uit->waarde);                // step 1 at once
  EXPECT_FALSE(uit2->waarde);
  w.Tijd(499);
  w.Cyclus();
  EXPECT_FALSE(uit2->waarde);
  w.Tijd(1);
  w.Cyclus();
  EXPECT_TRUE(uit2->waarde);               // step 2 after 500 ms
  w.Tijd(999);                             // step 3 has no number: 1000 ms
  w.Cyclus();
  EXPECT_TRUE(uit->waarde);
  w.Tijd(1);
  w.Cyclus();
  EXPECT_FALSE(uit->waarde);               // toggled
  EXPECT_EQ(Stand().Index, -1);            // no repeat: stopped
}

TEST_F(Sequensen, AStalledCycleIsNotCounted) {
  s->sequens = Stap(2, "W", "500");
  w.Koppel();
  w.mdi.VerwerkLogischeActie(start, true);
  w.Tijd(1500);                            // longer than a second: not counted
  w.Cyclus();
  EXPECT_FALSE(uit->waarde);
  EXPECT_EQ(Stand().Resterend, 500);
  w.Tijd(500);
  w.Cyclus();
  EXPECT_TRUE(uit->waarde);
}

TEST_F(Sequensen, RepeatsWhileTheStartActionKeepsItsState) {
  s->sequens = Stap(2, "T", "100");
  s->herhalend = true;
  w.Koppel();
  w.mdi.VerwerkLogischeActie(start, true);
  for (int i = 0; i < 3; ++i) {
    w.Tijd(100);
    w.Cyclus();
  }
  EXPECT_TRUE(uit->waarde);                // three toggles
  EXPECT_EQ(Stand().Index, 0);
  w.mdi.VerwerkLogischeActie(start, false);
  w.Tijd(100);
  w.Cyclus();
  EXPECT_FALSE(uit->waarde);
  EXPECT_EQ(Stand().Index, -1);            // the start condition went: stopped after the step
}

TEST_F(Sequensen, TheSecondStartActionStartsAtItsOwnState) {
  s->sequens = Stap(2, "W", "0");
  s->acloid_in2 = 3;
  s->aclo_waar2 = false;
  uit2->waarde = true;
  w.Koppel();
  w.mdi.VerwerkLogischeActie(uit2, false);
  w.Cyclus();
  EXPECT_TRUE(uit->waarde);
}

TEST_F(Sequensen, TheWhileActionStopsARepeatingSequenceAtItsEnd) {
  s->sequens = Stap(2, "T", "100") + "|" + Stap(3, "T", "100");
  s->herhalend = true;
  s->acloid_af = 4;
  w.Koppel();
  w.mdi.VerwerkLogischeActie(start, true);
  w.Tijd(100);
  w.Cyclus();
  w.mdi.VerwerkLogischeActie(zolang, true);
  EXPECT_TRUE(Stand().StopMerk);
  EXPECT_EQ(Stand().Index, 1);             // runs on to its end
  w.Tijd(100);
  w.Cyclus();
  EXPECT_TRUE(uit2->waarde);
  EXPECT_EQ(Stand().Index, -1);
  EXPECT_FALSE(Stand().StopMerk);
}

TEST_F(Sequensen, FaultyStepsAreLeftOutAndLogged) {
  TFileAclo* geen0 = w.Aclo(5, 12);
  (void)geen0;
  s->sequens = Stap(99, "W", "0") + "|" + Stap(5, "W", "0") + "|" + Stap(2, "W", "0") + "|x";
  w.Koppel();
  ASSERT_EQ(Stand().Stappen.size(), 1u);
  EXPECT_EQ(Stand().Stappen[0].Actie, uit);
  int regels = 0;
  for (const auto& r : w.mdi.Log)
    regels += r == "64 Bij sequens \"Sequens 1\": foutieve/onjuiste logische actie";
  EXPECT_EQ(regels, 3);
}

// A step delay that is no number waits the default second.
TEST_F(Sequensen, ADelayThatIsNoNumberIsOneSecond) {
  EXPECT_EQ(u_logica::TLogischeActies::GeefStapWachttijd("W"), 1000);
  EXPECT_EQ(u_logica::TLogischeActies::GeefStapWachttijd("Wabc"), 1000);
  EXPECT_EQ(u_logica::TLogischeActies::GeefStapWachttijd("W12x"), 1000);
  EXPECT_EQ(u_logica::TLogischeActies::GeefStapWachttijd("N250"), 250);
}

TEST_F(Sequensen, ASequenceWithoutStepsDoesNotStart) {
  w.Koppel();
  w.mdi.VerwerkLogischeActie(start, true);
  EXPECT_EQ(Stand().Index, -1);
  w.Cyclus();
  EXPECT_EQ(Stand().Index, -1);
  s->sequens = Stap(99, "W", "0");         // nothing but faulty steps
  w.Koppel();
  w.mdi.VerwerkLogischeActie(start, false);
  w.mdi.VerwerkLogischeActie(start, true);
  EXPECT_EQ(Stand().Index, -1);
}

TEST_F(Sequensen, RestoreTakesOnlyAStepTheSequenceHas) {
  s->sequens = Stap(2, "W", "0") + "|" + Stap(3, "W", "300");
  w.Koppel();
  w.mdi.LogischeActies().HerstelSequens({1, 300, 1, true});
  EXPECT_EQ(Stand().Index, 1);
  EXPECT_EQ(Stand().Resterend, 300);
  EXPECT_TRUE(Stand().StopMerk);
  w.Tijd(300);
  w.Cyclus();
  EXPECT_TRUE(uit2->waarde);
  EXPECT_FALSE(uit->waarde);
  w.mdi.LogischeActies().HerstelSequens({1, 300, 2, false});  // the file knew a step more
  EXPECT_EQ(Stand().Index, -1);
  w.mdi.LogischeActies().HerstelSequens({7, 300, 0, false});  // an unknown sequence
  EXPECT_EQ(w.mdi.LogischeActies().SequensStanden.size(), 1u);
}

// The first cycle of a run passes an action's start setting 3 on to its
// sequences only.
TEST_F(Sequensen, StartSettingThreeStartsTheSequenceInTheFirstCycle) {
  s->sequens = Stap(2, "W", "0");
  start->startwaarde = 3;
  w.Koppel();
  w.mdi.ResetLogischeActies();
  w.Cyclus();
  w.Cyclus();
  EXPECT_TRUE(uit->waarde);
}

}  // namespace
