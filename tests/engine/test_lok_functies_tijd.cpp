// Time codes, planning and carrying out the timed function switches.
#include <gtest/gtest.h>

#include "functiehulp.h"

namespace {

using u_lok::CodeerTijd;
using u_lok::LeesTijdCode;

// Checks the timed switches from time code to execution. An entry is a letter, a mode and a time
// code of fixed width; the entries stand back to back in one string without separators, so the
// width is all that keeps them apart. PlanFunctieSchakeling adds entries,
// VerwerkFunctieSchakelingen carries out those whose tick has come and keeps the others. Mode a
// switches on, u switches off, and the letter 0 stands for the light or, with mode *, for a
// recomputation.
class FunctieTijd : public testhulp::FunctieTest {};

TEST(TijdCode, KeepsEveryTickAtOneWidth) {
  // The values lie on both sides of 2^16 and 2^32, where a code without leading zero bytes would
  // grow by a byte, and end at the largest tick that the type holds.
  const int64_t ticks[] = {0, 1, 300, 65535, 65536, (int64_t{1} << 32) - 1, int64_t{1} << 32,
                           (int64_t{1} << 32) + 5, (int64_t{1} << 40) + 7, INT64_MAX};
  for (int64_t t : ticks) {
    const std::string code = CodeerTijd(t);
    EXPECT_EQ(code.size(), u_lok::kTijdCodeLengte) << t;
    EXPECT_EQ(LeesTijdCode(code), t) << t;
  }
  // Least significant byte first: 300 = 44 + 1 * 256.
  EXPECT_EQ(CodeerTijd(300), std::string("\x2C\x01", 2) + std::string(6, '\0'));
  // A negative tick is stored as 0 and does not come back as it was.
  EXPECT_EQ(LeesTijdCode(CodeerTijd(-5)), 0);
  // A short code reads as far as it goes.
  EXPECT_EQ(LeesTijdCode(std::string("\x2C\x01", 2)), 300);
}

TEST_F(FunctieTijd, TimeCodesCountFromTheTickCounter) {
  // Both sides read the clock separately, so the equality holds only while the tick stays the same
  // between the two calls.
  EXPECT_EQ(LeesTijdCode(u_lok::MaakTijdCode(2500)), u_tick::GeefTickCount() + 2500);
  // The default of the engine's hook is the real code.
  u_lok::ZetLokDiensten(nullptr);
  EXPECT_EQ(u_lok::LokDiensten().MaakTijdCode(0), u_lok::MaakTijdCode(0));
}

TEST_F(FunctieTijd, PlanningReplacesTheSameLetterUnlessKept) {
  u_lok::TLokRij rij;
  u_lok::PlanFunctieSchakeling(rij, "Au" + u_lok::MaakTijdCode(100), false);
  u_lok::PlanFunctieSchakeling(rij, "Bu" + u_lok::MaakTijdCode(200), false);
  // The letter alone decides what is replaced: "Ba" removes "Bu" although the mode differs, so a
  // function does not keep two contrary switches.
  u_lok::PlanFunctieSchakeling(rij, "Ba" + u_lok::MaakTijdCode(300), false);
  EXPECT_EQ(Gepland(rij), (std::vector<std::string>{"Au+100", "Ba+300"}));
  // With true the older entry for A stays and the new one goes to the end, so one letter can have
  // several switches waiting.
  u_lok::PlanFunctieSchakeling(rij, "Au" + u_lok::MaakTijdCode(400), true);
  EXPECT_EQ(Gepland(rij), (std::vector<std::string>{"Au+100", "Ba+300", "Au+400"}));
  // An entry of another width would shift every entry behind it.
  u_lok::PlanFunctieSchakeling(rij, "Ca\x01\x02\x03\x04", false);
  // The refused entry has 2 + 4 characters where the others have 2 + 8.
  EXPECT_EQ(Gepland(rij).size(), 3u);
}

TEST_F(FunctieTijd, SwitchesComeDueAtTheirTickPastTwoToTheThirtyTwo) {
  // The clock has run longer than 2^32 ms: a time code of four bytes would
  // have grown and shifted the entries behind it.
  Verder((int64_t{1} << 32) + 10);
  ASSERT_GT(Nu(), int64_t{1} << 32);
  u_lok::TLokRij rij;
  Functie(rij, 'A', 0);
  Functie(rij, 'B', 0);
  u_lok::PlanFunctieSchakeling(rij, "Aa" + u_lok::MaakTijdCode(1000), false);
  u_lok::PlanFunctieSchakeling(rij, "Ba" + u_lok::MaakTijdCode(2000), false);
  // Nothing is due yet, so this call must leave both entries as they were, with their full delays.
  u_lok::VerwerkFunctieSchakelingen(rij);
  EXPECT_FALSE(rij.Functies["A"]->Gewenst());
  EXPECT_EQ(Gepland(rij), (std::vector<std::string>{"Aa+1000", "Ba+2000"}));
  // This lands exactly on the tick of A, which counts as due, while B still has 1000 ms to go.
  Verder(1000);
  u_lok::VerwerkFunctieSchakelingen(rij);
  EXPECT_TRUE(rij.Functies["A"]->Gewenst());
  EXPECT_FALSE(rij.Functies["B"]->Gewenst());
  EXPECT_EQ(Gepland(rij), (std::vector<std::string>{"Ba+1000"}));
  Verder(1000);
  u_lok::VerwerkFunctieSchakelingen(rij);
  EXPECT_TRUE(rij.Functies["B"]->Gewenst());
  EXPECT_TRUE(rij.FunctieSchakelingen().empty());
}

TEST_F(FunctieTijd, DueSwitchesAreCarriedOutAndTheRestKeepsItsOrder) {
  u_lok::TLokRij rij;
  Functie(rij, 'A', 0);
  Functie(rij, 'B', 0).Gewenst() = true;
  Functie(rij, 'C', 0);
  // The string is filled directly, because planning would replace the first "Ca" and refuse the
  // torn tail.
  auto& s = rij.FunctieSchakelingen();
  s = "Ca" + u_lok::MaakTijdCode(500);    // later
  s += "Aa" + u_lok::MaakTijdCode(0);     // due exactly now
  s += "Zx" + u_lok::MaakTijdCode(0);     // unknown letter: dropped
  s += "Bu" + u_lok::MaakTijdCode(-10);   // overdue
  s += "Ca" + u_lok::MaakTijdCode(100);   // later, after the first later one
  s += "Ab";                              // a torn-off tail
  // One pass has to look at the whole string: the first entry is not due, yet two behind it must
  // be carried out. The two characters at the end are too short for an entry and disappear.
  u_lok::VerwerkFunctieSchakelingen(rij);
  EXPECT_TRUE(rij.Functies["A"]->Gewenst());
  EXPECT_FALSE(rij.Functies["B"]->Gewenst());
  EXPECT_FALSE(rij.Functies["C"]->Gewenst());
  EXPECT_TRUE(rij.FunctiesGewijzigd);
  // What remains keeps its place and is not sorted by time, so +500 still stands before +100.
  EXPECT_EQ(Gepland(rij), (std::vector<std::string>{"Ca+500", "Ca+100"}));
}

TEST_F(FunctieTijd, TheLightIsSwitchedOnlyWhenItChanges) {
  u_lok::TLokRij rij;
  rij.LichtAansturen = true;
  struct Geval {
    bool aanVooraf;
    char stand;
    bool aanNa;
    bool verstuurd;
  };
  const Geval gevallen[] = {
      {false, 'a', true, true},
      {true, 'a', true, false},    // already on: nothing to send
      {true, 'u', false, true},
      {false, 'u', false, false},
  };
  for (const Geval& g : gevallen) {
    // The starting state is set through ZetLicht so that state and output agree. This may itself
    // ask for sending, which is why the flag is cleared right after it.
    u_lok::ZetLicht(rij, g.aanVooraf);
    rij.Versturen() = false;
    // The std::string is needed: adding a char to a bare literal would move the pointer instead of
    // joining the text.
    rij.FunctieSchakelingen() = std::string("0") + g.stand + u_lok::MaakTijdCode(0);
    u_lok::VerwerkFunctieSchakelingen(rij);
    EXPECT_EQ(rij.LichtStand, g.aanNa) << g.aanVooraf << g.stand;
    EXPECT_EQ(rij.LichtUitgang(), g.aanNa) << g.aanVooraf << g.stand;
    EXPECT_EQ(rij.Versturen(), g.verstuurd) << g.aanVooraf << g.stand;
  }
}

TEST_F(FunctieTijd, MuteDropsOnlyToggleSoundSwitches) {
  mdi_.geenGeluid = true;
  u_lok::TLokRij rij;
  auto& toggle = Functie(rij, 'A', 0);
  toggle.Geluid() = true;
  toggle.Toggle() = true;
  Functie(rij, 'B', 0).Geluid() = true;
  // Both entries are due now, so the difference between A and B comes from the toggle mark alone.
  rij.FunctieSchakelingen() = "Aa" + u_lok::MaakTijdCode(0) + "Ba" + u_lok::MaakTijdCode(0);
  u_lok::VerwerkFunctieSchakelingen(rij);
  // The switch of A is used up without effect; it is not kept for the time when sound returns.
  EXPECT_FALSE(rij.Functies["A"]->Gewenst());
  // A plain sound function still takes its new wanted state under mute.
  EXPECT_TRUE(rij.Functies["B"]->Gewenst());
  EXPECT_TRUE(rij.FunctieSchakelingen().empty());
}

TEST_F(FunctieTijd, RecomputeEntriesRecomputeTheStates) {
  u_lok::TLokRij rij;
  // A momentary function switched on: the recomputation plans its switch-off.
  auto& knop = Functie(rij, 'A', 1, 3);
  knop.Gewenst() = true;
  Functie(rij, 'B', 2);
  // Two recomputations are due in the same pass, one exactly now and one overdue.
  rij.FunctieSchakelingen() = "0*" + u_lok::MaakTijdCode(0) + "0*" + u_lok::MaakTijdCode(-1);
  u_lok::VerwerkFunctieSchakelingen(rij);
  EXPECT_EQ(rij.FunctieUitgangen(), "A1B1");
  // The recomputation plans a switch while the list is being worked through. The new entry must
  // survive when the carried-out ones are removed, and it must appear once although two
  // recomputations were due.
  EXPECT_EQ(Gepland(rij), (std::vector<std::string>{"Au+3000"}));
}

}  // namespace
