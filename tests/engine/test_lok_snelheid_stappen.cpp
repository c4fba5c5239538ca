// The step operations of a run record: the wanted step with maximum,
// minimum and correction, the current step with hold and hand controller,
// standing still, detaching a hand controller, a speed in km/h.
#include <gtest/gtest.h>

#include "snelheidhulp.h"
#include "u_lok_stappen.h"
#include "u_varfil.h"

namespace {

using snelheidhulp::SnelheidTest;

// Tests the small operations through which other code reads and changes the steps of a run record.
// GewensteStap is what the loco should reach and Stap what it does now; ZetGewensteStap arms
// VolgendeStapTijd when the two have to meet, and GeefHuidigeStap lets a hold or a hand controller
// override the stored step. Changes that reach outside the record go through the registered
// services, where the fake diensten notes the calls, or to the fake centrale, which collects the
// commands for a cab car.
class Stappen : public SnelheidTest {};

// The return value tells only whether the maximum cut the step down; raising 3 to the minimum 5
// gives false, and so does a step equal to the maximum. The maximum follows the direction: 20
// forwards, 18 backwards. Without the limit 25 passes unchanged.
TEST_F(Stappen, TheWantedStepIsCappedByTheMaximumAndRaisedToTheMinimum) {
  struct Geval {
    int stap;
    bool begrenzen;
    uint8_t startStap;
    bool vooruit;
    int verwacht;
    bool begrensd;
  } gevallen[] = {
      {3, true, 5, true, 5, false},    // below the minimum step
      {0, true, 5, true, 0, false},    // no step stays none
      {25, true, 0, true, 20, true},   // the forward maximum
      {25, true, 0, false, 18, true},  // the maximum of the other direction
      {25, false, 0, true, 25, false},
      {18, true, 0, false, 18, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.stap);
    u_lok::TLokRij r;
    Decoderlok(r);
    r.MaxStap = 20;
    r.MaxStapAc = 18;
    r.StartStap = g.startStap;
    r.Vooruit = g.vooruit;
    EXPECT_EQ(u_lok::ZetGewensteStap(r, g.stap, g.begrenzen), g.begrensd);
    EXPECT_EQ(r.GewensteStap, g.verwacht);
    EXPECT_EQ(r.VolgendeStapTijd, g.verwacht == 0 ? u_tick::kNietGewapend : 0) << "the ramp starts at once";
  }
}

// The traction maximum of 12 replaces the loco's own, so 16 comes back as 12 and is reported as
// cut down.
TEST_F(Stappen, ALeaderInMultipleTractionTakesTheTractionMaximum) {
  u_lok::TLokRij partner;
  rij.TractieRol = 1;
  rij.Leider = &partner;
  rij.TractieMaxStap = 12;
  EXPECT_TRUE(u_lok::ZetGewensteStap(rij, 16, true));
  EXPECT_EQ(rij.GewensteStap, 12);
}

// Only the change from no wanted step to some wanted step switches the light on, so going from 6
// to 8 adds no call.
TEST_F(Stappen, TheFirstWantedStepOfAnAutomaticLocoSwitchesItsLightOn) {
  u_lok::ZetGewensteStap(rij, 6, true);
  u_lok::ZetGewensteStap(rij, 8, true);
  EXPECT_EQ(std::count(diensten.oproepen.begin(), diensten.oproepen.end(), "licht aan"), 1);
  rij.Automatisch = false;
  // Back to 0, so the loco would qualify again and only the missing automatic mode keeps the light
  // alone.
  rij.GewensteStap = 0;
  u_lok::ZetGewensteStap(rij, 6, true);
  EXPECT_EQ(std::count(diensten.oproepen.begin(), diensten.oproepen.end(), "licht aan"), 1);
}

// The correction applies to what is sent, not to the stored step. The sum stays between 1 and 28:
// 1 - 2 becomes 1 and 27 + 3 becomes 28. A wanted step of 0 ignores the correction, otherwise a
// loco told to stop would be sent step 3.
TEST_F(Stappen, TheSentWantedStepKeepsTheCorrectionWithinTheStepCount) {
  struct Geval {
    uint8_t gewenst;
    int8_t correctie;
    int verwacht;
  } gevallen[] = {{1, -2, 1}, {27, 3, 28}, {10, -2, 8}, {0, 3, 0}, {12, 0, 12}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.gewenst) + " " + std::to_string(g.correctie));
    rij.GewensteStap = g.gewenst;
    rij.ZetGewensteStapCorrectie(g.correctie);
    EXPECT_EQ(u_lok::GeefGewensteStap(rij), g.verwacht);
    EXPECT_EQ(u_lok::LokDiensten().GeefGewensteStap(rij), g.verwacht) << "the hook reads the same";
  }
}

// A hold wins over everything and gives 0. With a controller the lower of the two steps counts,
// here 12 against 20. The exception is an automatic loco with points expected and an unlimited
// controller, which runs at the controller's 20.
TEST_F(Stappen, TheCurrentStepWithHoldAndHandController) {
  u_varfil::TFileHand regelaar;
  regelaar.Stap = 20;
  struct Geval {
    const char* naam;
    bool vast, metRegelaar, begrens, automatisch, punten;
    uint8_t startStap;
    int verwacht;
  } gevallen[] = {
      {"vastgehouden", true, false, false, true, true, 0, 0},
      {"geen regelaar", false, false, false, true, true, 0, 12},
      {"begrensd", false, true, true, true, true, 0, 12},
      {"niet begrensd, punten verwacht", false, true, false, true, true, 0, 20},
      {"niet begrensd, geen punten", false, true, false, true, false, 0, 12},
      {"niet automatisch", false, true, false, false, true, 0, 12},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_lok::TLokRij r;
    Decoderlok(r);
    r.Stap = 12;
    r.Vastgehouden = g.vast;
    r.Automatisch = g.automatisch;
    regelaar.begrensmaxsnel = g.begrens;
    r.Handregelaar = g.metRegelaar ? &regelaar : nullptr;
    if (g.punten) r.VerwachtePunten = {"4"};
    EXPECT_EQ(u_lok::GeefHuidigeStap(r), g.verwacht);
  }
  // A controller step below the minimum step is raised to it.
  u_lok::TLokRij r;
  Decoderlok(r);
  r.Stap = 12;
  r.StartStap = 6;
  regelaar.Stap = 2;
  r.Handregelaar = &regelaar;
  // The lower step, 2, would win here, but the minimum of 6 still applies to it.
  EXPECT_EQ(u_lok::GeefHuidigeStap(r), 6);
  r.Handregelaar = nullptr;
}

// Each condition is set alone and undone before the next, so every refusal has a single cause. The
// wanted step stays set at the end to show that the hook gives the same answer.
TEST_F(Stappen, StandingStillNeedsNoStepNoHoldNoPointAndNothingWanted) {
  EXPECT_TRUE(u_lok::StaatStil(rij));
  rij.Vastgehouden = true;
  EXPECT_FALSE(u_lok::StaatStil(rij));
  rij.Vastgehouden = false;
  rij.VerwachtePunten = {"3"};
  EXPECT_FALSE(u_lok::StaatStil(rij));
  rij.VerwachtePunten.clear();
  rij.GewensteStap = 4;
  EXPECT_FALSE(u_lok::StaatStil(rij));
  EXPECT_FALSE(u_lok::LokDiensten().StaatStil(rij));
}

// Only an automatic loco with a wanted step goes on driving; the others stop at 0. An unlimited
// controller passes on its own step, 18. A limited one passes on the lower of the two: 8 against
// 12 gives 8, and 18 against 12 gives 12.
TEST_F(Stappen, DetachingAHandControllerKeepsAMovingAutomaticLocoAtTheControllersStep) {
  u_varfil::TFileHand regelaar;
  struct Geval {
    const char* naam;
    bool automatisch, begrens;
    uint8_t gewenst, stap, regelaarStap;
    int verwacht;
  } gevallen[] = {
      {"automatisch rijdend", true, false, 10, 12, 18, 18},
      {"begrensd en lager", true, true, 10, 12, 8, 8},
      {"begrensd en hoger", true, true, 10, 12, 18, 12},
      {"niet automatisch", false, false, 10, 12, 18, 0},
      {"niets gewenst", true, false, 0, 12, 18, 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_lok::TLokRij r;
    Decoderlok(r);
    r.Automatisch = g.automatisch;
    r.GewensteStap = g.gewenst;
    r.Stap = g.stap;
    regelaar.Stap = g.regelaarStap;
    regelaar.begrensmaxsnel = g.begrens;
    // Controller and loco point at each other, so detaching has to clear both sides.
    regelaar.Lok = &r;
    r.Handregelaar = &regelaar;
    // Not a real block: any address other than null will do to show that the field is cleared. It
    // must not be dereferenced.
    r.AankoppelBlok = reinterpret_cast<u_varrdn::TBlok*>(&regelaar);
    u_lok::OntkoppelHandregelaar(r);
    EXPECT_EQ(r.Stap, g.verwacht);
    EXPECT_EQ(r.Handregelaar, nullptr);
    EXPECT_EQ(r.AankoppelBlok, nullptr);
    EXPECT_EQ(regelaar.Lok, nullptr);
    EXPECT_EQ(r.LaatsteHandStap, 255);
    EXPECT_TRUE(r.Zenden);
    // When the step kept differs from the wanted one, the ramp towards it is due at once;
    // otherwise the record stays idle.
    EXPECT_EQ(r.VolgendeStapTijd, u_lok::GeefGewensteStap(r) != r.Stap ? 0 : u_tick::kNietGewapend);
  }
}

// The services decide whether the binding goes through. After a refusal the record has no
// controller, but HandregelaarVerwerken is still set. After an agreement both sides are linked,
// and passing null breaks both links again.
TEST_F(Stappen, BindingAHandControllerTheModelRefusesLeavesNone) {
  struct Weigeraar : snelheidhulp::Diensten {
    bool akkoord = false;
    bool KoppelHandregelaar(u_lok::TLokRij&, u_varfil::TFileHand*) override { return akkoord; }
  } weigeraar;
  u_lok::ZetLokDiensten(&weigeraar);
  u_varfil::TFileHand regelaar;
  u_lok::ZetHandregelaar(rij, &regelaar);
  EXPECT_EQ(rij.Handregelaar, nullptr);
  EXPECT_TRUE(rij.HandregelaarVerwerken());
  weigeraar.akkoord = true;
  u_lok::ZetHandregelaar(rij, &regelaar);
  EXPECT_EQ(rij.Handregelaar, &regelaar);
  EXPECT_EQ(regelaar.Lok, &rij);
  u_lok::ZetHandregelaar(rij, nullptr);
  EXPECT_EQ(rij.Handregelaar, nullptr);
  EXPECT_EQ(regelaar.Lok, nullptr);
  // The replacement lives only inside this test while its registration is global, so the fixture's
  // services must be put back before it goes out of scope.
  u_lok::ZetLokDiensten(&diensten);
}

// The speed is turned into the nearest step of the calibrated table: 52 km/h gives step 5. The
// function states are sent only when the loco changes between standing and moving, so going from
// 52 to 61 km/h sends none.
TEST_F(Stappen, ASpeedInKmhSetsBothStepsAndTheMovingMoment) {
  GeijkteLok(rij);
  rij.LichtAansturen = true;  // the light is driven
  u_lok::ZetSnelheid(rij, 52, true);
  EXPECT_EQ(rij.Stap, 5);
  EXPECT_EQ(rij.GewensteStap, 5);
  EXPECT_EQ(rij.RijdtSinds, u_varia::TickNu);
  EXPECT_TRUE(rij.LichtStand);
  EXPECT_TRUE(diensten.Bevat("functiestanden")) << "from standing to moving";
  // Emptied so that the next checks see only calls made after this point.
  diensten.oproepen.clear();
  u_lok::ZetSnelheid(rij, 61, true);
  EXPECT_FALSE(diensten.Bevat("functiestanden"));
  u_lok::ZetSnelheid(rij, 0, false);
  EXPECT_EQ(rij.Stap, 0);
  EXPECT_EQ(rij.RijdtSinds, u_tick::kNietGewapend);
  EXPECT_TRUE(diensten.Bevat("functiestanden"));
  rij.Telex() = true;
  u_lok::ZetSnelheid(rij, 30, true);
  EXPECT_FALSE(rij.LichtStand) << "a telex coupler on function 0 keeps the light as it is";
}

// Four calls give three commands. The second is dropped because it would repeat the first,
// StuurstandVersturen forces the same command out once more, and RichtingAndersom turns the
// direction from "a" to "v", which makes the last one different.
TEST_F(Stappen, TheCabCarFollowsTheLocoAndIsNotToldTheSameTwice) {
  u_varfil::TFileStuu stuur;
  stuur.adres = 77;
  stuur.snelheid = 9;
  stuur.lichtaansturen = true;
  rij.Stuurstand = &stuur;
  rij.StuurstandFuncties = "1A";
  rij.LichtGemeld = true;
  rij.Vooruit = false;
  u_lok::StuurStapNaarStuurstand(&rij, nullptr);
  u_lok::StuurStapNaarStuurstand(&rij, nullptr);
  rij.StuurstandVersturen = true;
  u_lok::StuurStapNaarStuurstand(&rij, nullptr);
  rij.RichtingAndersom() = true;
  u_lok::StuurStapNaarStuurstand(&rij, nullptr);
  EXPECT_EQ(centrale.opdrachten, (std::vector<std::string>{"77 |1A|a licht 9", "77 |1A|a licht 9", "77 |1A|v licht 9"}));
}

// With alleenrijdend set, the cleaner's own speed 3 is sent only while the loco moves; at a stand
// it gets 0 and faces forward. The change of the loco's step from 0 to 6 is what makes the second
// command differ.
TEST_F(Stappen, ATrackCleanerGrindsBackwardsWithLightWhileTheLocoMoves) {
  u_varfil::TFileStuu stuur;
  stuur.adres = 5;
  stuur.snelheid = 3;
  stuur.alleenrijdend = true;
  stuur.richtwanneer = 4;  // "Zuigen en slijpen"
  rij.Stuurstand = &stuur;
  u_lok::StuurStapNaarStuurstand(&rij, nullptr);
  rij.Stap = 6;
  u_lok::StuurStapNaarStuurstand(&rij, nullptr);
  // Detaching sends the rest state: forward, light on for grinding, speed 0.
  u_lok::VerwijderStuurstand(rij);
  EXPECT_EQ(rij.Stuurstand, nullptr);
  EXPECT_EQ(centrale.opdrachten,
            (std::vector<std::string>{"5 ||v licht 0", "5 ||a licht 3", "5 ||v licht 0"}));
}

}  // namespace

// The services' own answer: a trailing unit runs at the step nearest to its
// leader's speed (it did nothing, so the unit's decoder never got a step).
TEST_F(Stappen, ATrailingUnitTakesTheStepOfItsLeadersSpeed) {
  GeijkteLok(rij);
  u_lok::TLokDiensten standaard;
  // Called on the base class itself, not on the fixture's fake, so this tests the default answer.
  // It has to set both steps, as ZetSnelheid does: 52 km/h gives 5, and 0 brings the unit to a
  // stand.
  standaard.ZetTractieStap(rij, 52, true);
  EXPECT_EQ(rij.Stap, 5);
  EXPECT_EQ(rij.GewensteStap, 5);
  standaard.ZetTractieStap(rij, 0, false);
  EXPECT_EQ(rij.Stap, 0);
}
