// The wanted states and outputs of the functions and the timed switches a
// change plans.
#include <gtest/gtest.h>

#include "functiehulp.h"

namespace {

// Builds run records with functions under a letter, has BepaalFunctieStanden work them out and
// compares wanted states, outputs and planned switches. Behaviour number, speed steps, stop time,
// menu, block and direction all feed the result. FunctieUitgangen shows it as letter plus 0 or 1,
// so "A1B0" means A on and B off. A difference between VorigGewenst and Gewenst is what plans a
// timed switch, which Gepland lists as letter, a for on or u for off, and milliseconds from now.
// Tests move the clock themselves with Verder.
class FunctieStanden : public testhulp::FunctieTest {};

TEST_F(FunctieStanden, BehaviourDecidesTheWantedState) {
  struct Geval {
    uint8_t gedrag;
    bool vooraf;
    int stap;             // wanted and current step
    int64_t moment;       // Schakelmoment relative to now; 0 none
    bool gewenst;
  };
  const Geval gevallen[] = {
      {0, true, 0, 0, true},          // drive-window functions keep their state
      {1, false, 5, 0, false},
      {6, true, 0, 0, true},
      {2, false, 0, 0, true},         // "Aan"
      {3, true, 5, 0, false},         // "Uit"
      {4, false, 5, 0, true},         // "Rijdend" while moving
      {4, true, 0, 0, false},
      {4, false, 0, 10000, true},     // still on after the stop
      {5, false, 0, 0, true},         // "Stilstand" while standing
      {5, true, 0, 10000, false},     // not yet after the stop
      {5, true, 3, 0, false},
  };
  for (const Geval& g : gevallen) {
    u_lok::TLokRij rij;
    auto& f = Functie(rij, 'A', g.gedrag);
    // Previous and wanted state start equal, so the call sees no switch-over and the result comes
    // from the behaviour alone.
    f.Gewenst() = f.VorigGewenst() = g.vooraf;
    rij.GewensteStap = static_cast<uint8_t>(g.stap);
    rij.HuidigeStap() = static_cast<uint8_t>(g.stap);
    // The table holds offsets because the clock's value is not known there. Zero has to stay zero,
    // as it means that no moment is set; adding Nu() to it would turn it into a moment that is due
    // now.
    f.Schakelmoment() = g.moment ? Nu() + g.moment : 0;
    u_lok::BepaalFunctieStanden(rij);
    EXPECT_EQ(f.Gewenst(), g.gewenst) << int(g.gedrag) << " stap " << g.stap << " moment " << g.moment;
    EXPECT_EQ(rij.FunctieUitgangen(), std::string("A") + (g.gewenst ? '1' : '0')) << int(g.gedrag);
  }
}

TEST_F(FunctieStanden, RunningAndStandingFunctionsFollowTheStopTime) {
  u_lok::TLokRij rij;
  auto& rijdend = Functie(rij, 'A', 4, 10);
  auto& stil = Functie(rij, 'B', 5, 10);
  // The locomotive stopped just now.
  rijdend.Schakelmoment() = stil.Schakelmoment() = Nu() + 10000;
  u_lok::BepaalFunctieStanden(rij);
  EXPECT_EQ(rij.FunctieUitgangen(), "A1B0");
  // One millisecond past the planned moment of 10000, so the stop time has run out for both
  // functions.
  Verder(10001);
  // Cleared here so that the flag found below can only come from the second call, in which both
  // outputs change.
  rij.Versturen() = false;
  u_lok::BepaalFunctieStanden(rij);
  EXPECT_EQ(rij.FunctieUitgangen(), "A0B1");
  EXPECT_TRUE(rij.Versturen());
  // A moment that has passed is reset to 0, the value for none, so it cannot count again at a
  // later stop.
  EXPECT_EQ(rijdend.Schakelmoment(), 0);
  // A step is wanted: the standing function goes off at once.
  rij.GewensteStap = 4;
  // Only the wanted step is 4, the current step was not touched. Wanting to move is enough to turn
  // both functions round, without waiting for a new moment.
  u_lok::BepaalFunctieStanden(rij);
  EXPECT_EQ(rij.FunctieUitgangen(), "A1B0");
}

TEST_F(FunctieStanden, SoundAndSmokeSwitchesOfMenuAndBlock) {
  struct Geval {
    bool menuGeluid, menuRook, blokDempt, blokRookUit;
    std::string uitgangen;   // A sound, B toggle sound, C smoke, D plain
  };
  const Geval gevallen[] = {
      {false, false, false, false, "A1B1C1D1"},
      {true, false, false, false, "A0B1C1D1"},   // a toggle sound function keeps its output
      {false, true, false, false, "A1B1C0D1"},
      {false, false, true, false, "A0B1C1D1"},
      {false, false, false, true, "A1B1C0D1"},
  };
  for (const Geval& g : gevallen) {
    // The menu switches live in the fixture and outlast a row, so both are written again for each
    // row.
    mdi_.geenGeluid = g.menuGeluid;
    mdi_.geenRook = g.menuRook;
    // The next free number gives each row its own block, so the switches of an earlier row's block
    // play no part.
    u_varrdn::TBlok* blok = Blok(static_cast<int>(mdi_.Blokken.size()) + 1);
    blok->GeluidDempen = g.blokDempt;
    blok->RookUit = g.blokRookUit;
    u_lok::TLokRij rij;
    rij.HuidigBlok = blok;
    // Behaviour 2 wants the function on, so a 0 in the outputs can only come from one of the four
    // switches. D carries no sound or smoke mark and stays 1 throughout as the control.
    Functie(rij, 'A', 2).Geluid() = true;
    auto& b = Functie(rij, 'B', 2);
    b.Geluid() = b.Toggle() = true;
    Functie(rij, 'C', 2).Rook() = true;
    Functie(rij, 'D', 2);
    u_lok::BepaalFunctieStanden(rij);
    EXPECT_EQ(rij.FunctieUitgangen(), g.uitgangen) << g.menuGeluid << g.menuRook << g.blokDempt << g.blokRookUit;
  }
}

TEST_F(FunctieStanden, ATrailingUnitWithoutBlockFollowsItsLeadersBlock) {
  u_varrdn::TBlok* blok = Blok(1);
  blok->RookUit = true;
  u_lok::TLokRij leider, volger;
  leider.HuidigBlok = blok;
  volger.TractieRol = 2;
  // The trailing unit gets no HuidigBlok of its own. RookUit can reach it only through Leider,
  // whose block has smoke switched off, and that turns the "A1" of behaviour 2 into "A0".
  volger.Leider = &leider;
  Functie(volger, 'A', 2).Rook() = true;
  u_lok::BepaalFunctieStanden(volger);
  EXPECT_EQ(volger.FunctieUitgangen(), "A0");
  // Not driven by the program: never an output.
  u_lok::TLokRij los;
  Functie(los, 'A', 2).Aansturen() = false;
  u_lok::BepaalFunctieStanden(los);
  EXPECT_EQ(los.FunctieUitgangen(), "A0");
}

// Binding 1 gives an output in the starting direction, binding 2 after reversing and binding 3 in
// neither. The third pass is back in the first direction and must give the first outputs again.
TEST_F(FunctieStanden, DirectionBindingFollowsReversing) {
  u_lok::TLokRij rij;
  Functie(rij, 'A', 2).Richting() = 1;
  Functie(rij, 'B', 2).Richting() = 2;
  Functie(rij, 'C', 2).Richting() = 3;
  const char* verwacht[] = {"A1B0C0", "A0B1C0", "A1B0C0"};
  for (const char* v : verwacht) {
    // Each pass changes at least one output, so the flag must be raised anew every time; without
    // this reset the first pass would answer for the others.
    rij.Versturen() = false;
    u_lok::BepaalFunctieStanden(rij);
    EXPECT_EQ(rij.FunctieUitgangen(), v);
    EXPECT_TRUE(rij.Versturen());
    rij.Vooruit = !rij.Vooruit;
  }
}

TEST_F(FunctieStanden, AMomentaryFunctionPlansItsSwitchOffAndReplacesIt) {
  u_lok::TLokRij rij;
  auto& knop = Functie(rij, 'A', 1, 3);
  // Going from off to on starts the duration of 3 seconds, hence a switch-off at +3000.
  knop.Gewenst() = true;
  u_lok::BepaalFunctieStanden(rij);
  EXPECT_EQ(Gepland(rij), (std::vector<std::string>{"Au+3000"}));
  // Switched on again before it went off: the pending switch-off is replaced.
  knop.Gewenst() = false;
  // The off state has to pass through a call of its own, otherwise the next switching on would not
  // be seen as a change.
  u_lok::BepaalFunctieStanden(rij);
  Verder(1000);
  knop.Gewenst() = true;
  u_lok::BepaalFunctieStanden(rij);
  // After 1000 ms the first switch-off would stand at +2000. Finding just +3000 shows that it was
  // replaced and the full duration runs again.
  EXPECT_EQ(Gepland(rij), (std::vector<std::string>{"Au+3000"}));
  // Nothing is planned without a duration, nor for behaviour 6 switched on.
  u_lok::TLokRij zonder;
  Functie(zonder, 'A', 1, 0).Gewenst() = true;
  Functie(zonder, 'B', 6, 5).Gewenst() = true;
  u_lok::BepaalFunctieStanden(zonder);
  EXPECT_TRUE(zonder.FunctieSchakelingen().empty());
}

TEST_F(FunctieStanden, FollowUpFunctions) {
  struct Geval {
    const char* naam;
    bool fToggle;
    bool fAanNa;          // F switched on (else off)
    bool vToggle;
    bool vGeluid;
    bool vGewenst;
    bool geenGeluid;
    std::vector<std::string> gepland;
  };
  // A momentary F plans only its own switch-off when it goes on; its going off then plans V 75 ms
  // later. A toggle F plans V after its duration of 2000 ms at either change. If V is a toggle
  // too, it is sent to the opposite of its present state: on gives "Vu", off gives "Va". A muted
  // toggle sound is not planned at all.
  const Geval gevallen[] = {
      {"knop uit", false, false, false, false, false, false, {"Va+75"}},
      {"knop aan", false, true, false, false, false, false, {"Fu+2000"}},
      {"toggle, vervolg gewoon", true, true, false, false, false, false, {"Va+2000"}},
      {"toggle, vervolg toggle aan", true, false, true, false, true, false, {"Vu+2000"}},
      {"toggle, vervolg toggle uit", true, true, true, false, false, false, {"Va+2000"}},
      {"toggle, vervolg toggle geluid gedempt", true, true, true, true, false, true, {}},
  };
  for (const Geval& g : gevallen) {
    mdi_.geenGeluid = g.geenGeluid;
    u_lok::TLokRij rij;
    auto& f = Functie(rij, 'F', 1, 2);
    f.Toggle() = g.fToggle;
    f.Vervolg() = 'V';
    // The previous state is the opposite of the wanted one, so the call sees F change in the
    // direction of the row.
    f.VorigGewenst() = !g.fAanNa;
    f.Gewenst() = g.fAanNa;
    auto& v = Functie(rij, 'V', 0);
    v.Toggle() = g.vToggle;
    v.Geluid() = g.vGeluid;
    // V gets equal states and behaviour 0, so it plans nothing by itself and every entry found
    // stems from F.
    v.Gewenst() = v.VorigGewenst() = g.vGewenst;
    u_lok::BepaalFunctieStanden(rij);
    EXPECT_EQ(Gepland(rij), g.gepland) << g.naam;
  }
}

TEST_F(FunctieStanden, WantedStateByNumber) {
  u_lok::TLokRij rij;
  Functie(rij, 'C', 0);
  // Numbers count the letters from A = 1, so 3 reaches function C.
  u_lok::ZetFunctieGewenst(rij, 3, true);
  EXPECT_TRUE(rij.Functies["C"]->Gewenst());
  u_lok::ZetFunctieGewenst(rij, 4, true);   // no function D: nothing happens
  // The size is checked because a lookup that inserts a missing letter would leave an empty D
  // behind and give 2.
  EXPECT_EQ(rij.Functies.size(), 1u);
}

}  // namespace
