// The control step of a locomotive: the stop decision in the last reserved
// block, taking the next block, the order of the sub-steps with the
// departure and running paths, the timers and texts of the step, and the
// hand-controller rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Draaischijf.h"
#include "staphulp.h"
#include "u_lok_stap.h"
#include "u_lok_vasteroute.h"
#include "u_lok_volgend.h"
#include "u_varfil_overig.h"
#include "Wissels.h"

namespace {

using testhulp::StapTest;
using u_varrdn::TBlok;
using Namen = std::vector<std::string>;

// ---- Stop decision ----

class StopBeslissing : public StapTest {
 protected:
  // Block 1 is the current block and block 2 the next one, with no reserved blocks beyond it. That
  // makes blok_ the last reserved block, the place where BepaalStopInBlok may decide on a stop,
  // with van_ as the block it is entered from.
  void SetUp() override {
    StapTest::SetUp();
    van_ = Blok(1);
    blok_ = Blok(2);
    Plaats(nullptr, van_);
    rij_.VolgendBlok = blok_;
  }
  // The locomotive on a fixed route whose current step is for blok_.
  void OpRoute(uint8_t Rijgedrag) {
    route_.eindactie = 0;
    rij_.VasteRoute = &route_;
    // One step with index 0 is enough: its BlokID equals that of blok_, so the Rijgedrag given
    // here is the one that counts for the block under decision.
    rij_.VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>(1);
    (*rij_.VasteRouteStappen)[0].BlokID = blok_->Id;
    (*rij_.VasteRouteStappen)[0].Rijgedrag = Rijgedrag;
    rij_.VasteRouteIndex = 0;
  }
  TBlok* van_ = nullptr;
  TBlok* blok_ = nullptr;
  // rij_.VasteRoute keeps a plain pointer to this object, so it is a member of the fixture and not
  // a local of OpRoute.
  u_varfil::TFileDvhe route_;
};

TEST_F(StopBeslissing, ChanceBehaviourAndTurntable) {
  Wissels::TDraaischijf schijf;
  // The rows set three sources against each other: the chance, the behaviour of the fixed route
  // step and a turntable. Behaviour 0 leaves the chance in force, 1 and 6 suppress even a chance
  // of 100, 2 and 3 stop with a chance of 0. negeerStop takes away the chance stop but not the
  // compulsory stop of a turntable or of behaviour 3.
  struct Geval {
    const char* naam;
    double kans;
    // Numbers the fake service hands out as draws. With a chance of 50 a draw of 49 stops and 50
    // does not, so the draw has to be below the chance. The row with chance 100 offers 99 but
    // expects no draw at all.
    std::deque<int> trekking;
    int gedrag;  // -1: no fixed route
    bool draaischijf;
    bool negeerStop;
    bool stopt;
    size_t trekkingen;
  } gevallen[] = {
      {"kans 0 stopt nooit en trekt niet", 0, {}, -1, false, false, false, 0},
      {"kans 100 stopt altijd", 100, {99}, -1, false, false, true, 0},
      {"kans 50, getrokken 49", 50, {49}, -1, false, false, true, 1},
      {"kans 50, getrokken 50", 50, {50}, -1, false, false, false, 1},
      {"gedrag 6 stopt nooit", 100, {}, 6, false, false, false, 0},
      {"gedrag 0 laat de kans beslissen", 100, {}, 0, false, false, true, 0},
      {"gedrag 2 stopt verplicht", 0, {}, 2, false, false, true, 0},
      {"gedrag 1 beslist niets", 100, {}, 1, false, false, false, 0},
      {"draaischijf stopt verplicht", 0, {}, -1, true, false, true, 0},
      {"negeer stoptijden: geen kansstop", 100, {}, -1, false, true, false, 0},
      {"negeer stoptijden: draaischijf stopt", 0, {}, -1, true, true, true, 0},
      {"negeer stoptijden: gedrag 3 stopt", 0, {}, 3, false, true, true, 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // A stop that has been set stays set in later calls, so a flag left by the previous row would
    // make a row that expects no stop fail.
    rij_.AutomatischeStop = rij_.VerplichteStop = false;
    rij_.VasteRoute = nullptr;
    rij_.VasteRouteStappen.reset();
    if (g.gedrag >= 0) OpRoute(static_cast<uint8_t>(g.gedrag));
    blok_->Draaischijf = g.draaischijf ? &schijf : nullptr;
    mdi_.negeerStop = g.negeerStop;
    diensten_.stopKans = g.kans;
    diensten_.trekkingen = g.trekking;
    diensten_.bereiken.clear();
    u_lok::BepaalStopInBlok(rij_, blok_, van_);
    EXPECT_EQ(rij_.AutomatischeStop, g.stopt);
    // Both flags are held against the same expectation: in these rows a stop by chance sets
    // VerplichteStop just as a compulsory one does.
    EXPECT_EQ(rij_.VerplichteStop, g.stopt);
    EXPECT_EQ(diensten_.bereiken.size(), g.trekkingen);
    // The draw is asked with bound 100, which lets the chance be read as a percentage.
    for (int b : diensten_.bereiken) EXPECT_EQ(b, 100);
  }
  // The block outlives the local schijf, so its pointer has to go before the test body ends.
  blok_->Draaischijf = nullptr;
  rij_.VasteRoute = nullptr;
}

TEST_F(StopBeslissing, OnlyTheLastReservedBlockAndOnlyOnce) {
  diensten_.stopKans = 100;
  // van_ is the current block while blok_ still lies ahead, so even a chance of 100 may not set a
  // stop here.
  u_lok::BepaalStopInBlok(rij_, van_, nullptr);
  EXPECT_FALSE(rij_.AutomatischeStop);
  u_lok::BepaalStopInBlok(rij_, blok_, van_);
  EXPECT_TRUE(rij_.AutomatischeStop);
  // Lowering the flag shows whether the second call does the work again. It has to stay low,
  // because the stop was already decided in the call before.
  rij_.FunctiesGewijzigd = false;
  u_lok::BepaalStopInBlok(rij_, blok_, van_);
  EXPECT_FALSE(rij_.FunctiesGewijzigd);
}

TEST_F(StopBeslissing, LiftedChancesAndDriveThroughDecideNothing) {
  // With a chance of 100 a stop would follow in each row if the condition set there did not hold
  // it back. Block ids are 100 plus the block number here, so the pair ">101|102<" is exactly the
  // transition from van_ to blok_.
  diensten_.stopKans = 100;
  struct Geval {
    const char* naam;
    std::function<void()> zet;
  } gevallen[] = {
      {"rijdt door", [&] { diensten_.doorrijden = 1; }},
      {"stopkans opgeheven", [&] { rij_.StopkansVrij = true; }},
      {"overgang opgeheven zonder voorwaarde", [&] { rij_.StopkansParen = ">101|102<"; }},
      {"volgens bestemming, ander doel", [&] {
         mdi_.volgensBestemming = true;
         rij_.NaarBlok = van_;
       }},
      {"in het doel wachten", [&] {
         // Here the destination is the block under decision itself. Waiting there is already
         // arranged by WachtInBlok, and the chance must not add an automatic stop.
         rij_.NaarBlok = blok_;
         rij_.WachtInBlok = true;
       }},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // The fields touched by the rows are put back first, so that one row's exemption cannot hide a
    // missing one in the next.
    diensten_.doorrijden = 0;
    rij_.StopkansVrij = false;
    rij_.StopkansParen.clear();
    mdi_.volgensBestemming = false;
    rij_.NaarBlok = nullptr;
    rij_.WachtInBlok = false;
    rij_.AutomatischeStop = false;
    g.zet();
    u_lok::BepaalStopInBlok(rij_, blok_, van_);
    EXPECT_FALSE(rij_.AutomatischeStop);
  }
}

// ---- Next block ----

class VolgendBlok : public StapTest {
 protected:
  void SetUp() override {
    StapTest::SetUp();
    // Index 0 stays null, so that b_[n] is block n with id 100 + n. The locomotive came from block
    // 4 and stands in block 1, which leaves 2 and 3 free to be reserved.
    for (int i = 1; i <= 4; ++i) b_[i] = Blok(i);
    Plaats(b_[4], b_[1]);
  }
  TBlok* b_[5] {};
};

TEST_F(VolgendBlok, WithoutNextBlockTheReservationRunsFromThePreviousBlock) {
  RouteData(b_[1], b_[2], "21,22", "0,0");
  // The blocks the fake service returns for the next reservation request; gevraagd records the
  // pair of blocks each request was made with.
  diensten_.reservering = {b_[2]};
  u_lok::BepaalVolgendBlok(rij_, true);
  ASSERT_EQ(diensten_.gevraagd.size(), 1u);
  // With no next block the last two blocks of the run are the previous and the current one, 4 and
  // 1, and that pair gives the request its direction.
  EXPECT_EQ(diensten_.gevraagd[0].first, b_[4]);
  EXPECT_EQ(diensten_.gevraagd[0].second, b_[1]);
  EXPECT_EQ(rij_.VolgendBlok, b_[2]);
  EXPECT_EQ(rij_.GereserveerdeBlokIds, "102");
  // The route data into the new next block are in place.
  EXPECT_EQ(rij_.VerwachtePunten, (Namen{"21", "22"}));
}

TEST_F(VolgendBlok, AReservedBlockIsPromotedEvenOutsideAProcessingMoment) {
  rij_.GereserveerdeBlokken = {b_[2], b_[3]};
  // The ids in BasisGereserveerd are put in front of the locomotive's own: "7", then next block
  // 102, then the still reserved 103. Promotion moves block 2 out of the list but keeps it in this
  // text.
  rij_.BasisGereserveerd = "7";
  u_lok::BepaalVolgendBlok(rij_, false);
  EXPECT_EQ(rij_.VolgendBlok, b_[2]);
  EXPECT_EQ(rij_.GereserveerdeBlokken, (std::vector<TBlok*>{b_[3]}));
  EXPECT_EQ(rij_.GereserveerdeBlokIds, "7,102,103");
  // Promotion uses what is already reserved, so it needs neither a processing moment nor a new
  // request.
  EXPECT_TRUE(diensten_.gevraagd.empty());
}

TEST_F(VolgendBlok, TheGateKeepsFurtherBlocks) {
  // The first row is the state in which a request is made; the others change something in it. A
  // next block closes the gate with SeinExtra 0 and leaves it open with 1. With a maximum of 1 and
  // one train moving the limit is reached, so equality already blocks.
  struct Geval {
    const char* naam;
    std::function<void()> zet;
    bool gevraagd;
  } gevallen[] = {
      {"geen volgend blok", [] {}, true},
      {"geen verwerkmoment", [&] { diensten_.verwerkMoment = false; }, false},
      {"niet automatisch", [&] { rij_.Automatisch = false; }, false},
      {"gestopt", [&] { rij_.HandmatigeStop = true; }, false},
      {"stopreeks loopt", [&] {
         rij_.StopReeks = "12";
         rij_.StopReeksFase = 1;
       }, false},
      {"volgend blok, seinextra 0", [&] { rij_.VolgendBlok = b_[2]; }, false},
      {"volgend blok, seinextra 1", [&] {
         rij_.VolgendBlok = b_[2];
         u_varia::SeinExtra = 1;
       }, true},
      {"teveel rijdende treinen", [&] {
         u_varia::MaxRijdendeTreinen = 1;
         mdi_.rijdend = 1;
       }, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    diensten_.verwerkMoment = true;
    rij_.Automatisch = true;
    rij_.HandmatigeStop = false;
    rij_.StopReeks.clear();
    rij_.StopReeksFase = 0;
    // The fields are restored for each row because a next block or a stop left behind would close
    // the gate for the rows after it.
    rij_.VolgendBlok = nullptr;
    rij_.VerwachtePunten = {"x"};  // no route data needed here
    u_varia::SeinExtra = 0;
    u_varia::MaxRijdendeTreinen = 999;
    mdi_.rijdend = 0;
    diensten_.gevraagd.clear();
    g.zet();
    u_lok::BepaalVolgendBlok(rij_, diensten_.verwerkMoment);
    // What counts is that a request was made. The test sets no block to be returned, so it does
    // not depend on a reservation succeeding.
    EXPECT_EQ(!diensten_.gevraagd.empty(), g.gevraagd);
  }
}

TEST_F(VolgendBlok, NoBlockAsksForPriorityOnceAndArrivalIsTold) {
  // One tick in the past makes the priority request due. The first call without a block sends it
  // and disarms the timer, and that disarming is what keeps the second call from asking again.
  rij_.VoorrangTijd = u_varia::TickNu - 1;
  u_lok::BepaalVolgendBlok(rij_, true);
  ASSERT_EQ(mdi_.voorrang.size(), 1u);
  EXPECT_EQ(rij_.VoorrangTijd, u_tick::kNietGewapend);
  u_lok::BepaalVolgendBlok(rij_, true);
  EXPECT_EQ(mdi_.voorrang.size(), 1u);
  EXPECT_TRUE(rij_.WachtReden.empty());

  // Arrived: the destination is the current block, nothing more is asked.
  diensten_.gevraagd.clear();
  rij_.NaarBlok = b_[1];
  u_lok::BepaalVolgendBlok(rij_, true);
  EXPECT_EQ(rij_.WachtReden, "Gearriveerd in 'naar' blok!");
  EXPECT_TRUE(diensten_.gevraagd.empty());
}

// With no fixed route that fits the last two blocks nothing is drawn.
TEST_F(VolgendBlok, NoFittingFixedRouteDrawsNothing) {
  u_varfil::TFileDvhe route;
  route.id = 9;
  rij_.VasteRoutes.push_back({"9", &route});
  diensten_.reservering = {b_[2]};
  // Any expected point will do: a filled list means no route data have to be present for the run
  // into block 2.
  rij_.VerwachtePunten = {"x"};
  u_lok::BepaalVolgendBlok(rij_, true);
  EXPECT_EQ(rij_.VolgendBlok, b_[2]);
  EXPECT_TRUE(diensten_.bereiken.empty());
}

// A fixed route is drawn when its start block and first block are the block
// before the new next block and that block (here 1 and 2); a route to be
// waited for in its last block ("kind" 1) is never drawn.
TEST_F(VolgendBlok, AFixedRouteIsDrawnWhenItsFirstTwoBlocksAreTheLastTwo) {
  struct Geval {
    const char* naam;
    int start, eerste;
    uint8_t eindactie;
    bool getrokken;
  };
  const Geval gevallen[] = {
      {"from 1 to 2", 1, 2, 0, true},
      {"from 1 to 2, waits in its last block", 1, 2, 1, false},
      {"from 1 to 3", 1, 3, 0, false},
      {"from 4 to 1, the blocks before", 4, 1, 0, false},
      {"from 2 to 1, the other way", 2, 1, 0, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_varfil::TFileDvhe route;
    route.id = 31;
    route.blokidstart = b_[g.start]->Id;
    route.eersteblok = b_[g.eerste]->Id;
    route.eindactie = g.eindactie;
    // The route is prepared before it is offered, and VergeetVasteRoute at the end of the loop
    // drops id 31 again. The next row reuses that id for another local object with other blocks.
    ASSERT_TRUE(u_lok::BereidVasteTreinrouteVoor(&route));
    Plaats(b_[4], b_[1]);
    rij_.VolgendBlok = nullptr;
    rij_.GereserveerdeBlokken.clear();
    rij_.VasteRoutes = {{"31", &route}};
    rij_.VerwachtePunten = {"x"};
    diensten_.reservering = {b_[2]};
    diensten_.gekozenRoutes.clear();
    u_lok::BepaalVolgendBlok(rij_, true);
    EXPECT_EQ(rij_.VolgendBlok, b_[2]);
    // The fake records the ids of the routes chosen. An empty list means the route was passed
    // over, although block 2 was still taken as the next block.
    EXPECT_EQ(diensten_.gekozenRoutes, g.getrokken ? std::vector<int32_t>{31} : std::vector<int32_t>{});
    // route is local to this pass of the loop, so the list pointing to it is emptied first. Block
    // 2 must forget the locomotive too, since the next row reserves it afresh.
    rij_.VasteRoutes.clear();
    b_[2]->VergeetLok(&rij_);
    u_lok::VergeetVasteRoute(31);
  }
}

// The new last block gets its stop decision, from the block before it.
TEST_F(VolgendBlok, TheNewLastBlockGetsItsStopDecision) {
  diensten_.stopKans = 100;
  rij_.VolgendBlok = b_[2];
  rij_.VerwachtePunten = {"x"};
  // With a next block already present a further block is requested when SeinExtra allows it. Block
  // 3 therefore goes into GereserveerdeBlokken and does not replace VolgendBlok.
  u_varia::SeinExtra = 1;
  diensten_.reservering = {b_[3]};
  u_lok::BepaalVolgendBlok(rij_, true);
  EXPECT_EQ(rij_.GereserveerdeBlokken, (std::vector<TBlok*>{b_[3]}));
  EXPECT_TRUE(rij_.SnelheidHerberekenen);
  // A chance of 100 turns the decision into a visible flag: it was taken for block 3, now the last
  // reserved block, entered from block 2.
  EXPECT_TRUE(rij_.AutomatischeStop);
  EXPECT_EQ(b_[3]->Status, 1);
}

TEST_F(VolgendBlok, TheOwnLengthOfALeaderCountsItsCoupledLocomotives) {
  u_lok::TLokRij tweede;
  tweede.LengteLoc = 120;
  rij_.LengteLoc = 200;
  EXPECT_EQ(u_lok::GeefLokLengte(rij_), 200);
  // Role 1 makes this the leader, whose length includes its coupled locomotives: 200 + 120 = 320.
  // In the call before, without that role, its own 200 is all that counts.
  rij_.TractieRol = 1;
  rij_.Tractie = {&tweede};
  EXPECT_EQ(u_lok::GeefLokLengte(rij_), 320);
  // Tractie points to the local tweede, so the link is removed before that object goes away.
  rij_.Tractie.clear();
  rij_.TractieRol = 0;
}

// ---- The control step ----

class Stap : public StapTest {
 protected:
  void SetUp() override {
    StapTest::SetUp();
    h_ = Blok(1);
    Plaats(Blok(4), h_);
    // A non-empty list of points spares the steps in these tests from needing route data.
    rij_.VerwachtePunten = {"x"};
  }
  TBlok* h_ = nullptr;
};

TEST_F(Stap, TheRunningPathCallsTheSubStepsInOrder) {
  // These fields bring in the sub-steps that have nothing to do on a bare run. Without them a step
  // shows just melders, reserveer and snelheid, as in
  // AnotherChangingLocomotiveKeepsNextBlockAndSpeed.
  rij_.TreinLengte = 300;
  rij_.GeplandeSchakelingen = "abcdef";
  rij_.Wachttijd2 = 3;
  rij_.Stap = 4;
  EXPECT_TRUE(u_lok::VerwerkLok(rij_));
  EXPECT_EQ(diensten_.oproepen,
            (Namen{"functies", "wachttijd", "melders", "beperkingen", "reserveer", "snelheid"}));
  EXPECT_FALSE(rij_.EersteStap);
}

TEST_F(Stap, DeparturePathOrRunningPath) {
  // The base state, standing with an automatic stop, takes the departure path. A running waiting
  // time or a departure time keeps it there even without the stop. An unfinished stop sequence, a
  // locomotive still moving or a reserved block leads to the running path although the stop is
  // set.
  struct Geval {
    const char* naam;
    std::function<void()> zet;
    const char* pad;
  } gevallen[] = {
      {"automatische stop, staat stil", [] {}, "vertrek"},
      {"wachttijd loopt", [&] {
         rij_.AutomatischeStop = false;
         rij_.Wachttijd = 2;
       }, "vertrek"},
      {"vertrektijd", [&] {
         rij_.AutomatischeStop = false;
         rij_.VertrekTijd = "12:00";
       }, "vertrek"},
      {"stopreeks nog bezig", [&] { rij_.StopReeks = "12"; }, "melders"},
      {"rijdt nog", [&] { rij_.Stap = 3; }, "melders"},
      {"gereserveerd blok", [&] { rij_.GereserveerdeBlokken = {Blok(3)}; }, "melders"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    rij_.AutomatischeStop = true;
    rij_.Wachttijd = 0;
    rij_.VertrekTijd.clear();
    rij_.StopReeks.clear();
    rij_.Stap = 0;
    rij_.GereserveerdeBlokken.clear();
    rij_.VolgendBlok = nullptr;
    diensten_.oproepen.clear();
    g.zet();
    u_lok::VerwerkLok(rij_);
    const bool vertrek = std::find(diensten_.oproepen.begin(), diensten_.oproepen.end(), "vertrek") !=
                         diensten_.oproepen.end();
    const bool melders = std::find(diensten_.oproepen.begin(), diensten_.oproepen.end(), "melders") !=
                         diensten_.oproepen.end();
    // Both names are checked in each row because the paths exclude each other: a step that ran
    // departure and detectors together would fail here.
    EXPECT_EQ(vertrek, std::string(g.pad) == "vertrek");
    EXPECT_EQ(melders, std::string(g.pad) == "melders");
  }
}

TEST_F(Stap, TheResultCountsOnlyAMovingLeadingLocomotive) {
  // A locomotive with step 5 counts when it runs alone (role 0) or leads (role 1), not when it is
  // coupled (role 2), or one train would count twice. In network mode it still counts with
  // NetwerkLok -1, but not with 3.
  struct Geval {
    int stap;
    uint8_t rol;
    bool netwerk;
    int32_t netwerkLok;
    bool rijdt;
  } gevallen[] = {
      {0, 0, false, -1, false}, {5, 0, false, -1, true},  {5, 2, false, -1, false},
      {5, 1, false, -1, true},  {5, 0, true, -1, true},   {5, 0, true, 3, false},
  };
  for (const Geval& g : gevallen) {
    rij_.Stap = static_cast<uint8_t>(g.stap);
    rij_.TractieRol = g.rol;
    u_varia::NetwerkModus = g.netwerk;
    rij_.NetwerkLok = g.netwerkLok;
    EXPECT_EQ(u_lok::VerwerkLok(rij_), g.rijdt) << g.stap << " " << int(g.rol) << " " << g.netwerkLok;
  }
  rij_.TractieRol = 0;
  u_varia::NetwerkModus = false;
}

TEST_F(Stap, OutsideAProcessingMomentTheWaitTextStaysAsItWas) {
  diensten_.verwerkMoment = false;
  // The old text shows that a step outside a processing moment leaves WachtReden alone, even
  // though a manual stop would give a new text.
  rij_.WachtReden = "oud";
  rij_.HandmatigeStop = true;
  u_lok::VerwerkLok(rij_);
  EXPECT_EQ(rij_.WachtReden, "oud");
  diensten_.verwerkMoment = true;
  u_lok::VerwerkLok(rij_);
  EXPECT_EQ(rij_.WachtReden, "Handmatig gestopt!");
}

TEST_F(Stap, AnotherChangingLocomotiveKeepsNextBlockAndSpeed) {
  // 99 stands for another locomotive that is being changed. The detectors are still processed, but
  // reserving and speed wait until no other locomotive holds WijzigendeLok; its own id does not
  // block it.
  mdi_.WijzigendeLok = 99;
  u_lok::VerwerkLok(rij_);
  EXPECT_EQ(diensten_.oproepen, (Namen{"melders"}));
  mdi_.WijzigendeLok = rij_.LokId;
  diensten_.oproepen.clear();
  u_lok::VerwerkLok(rij_);
  EXPECT_EQ(diensten_.oproepen, (Namen{"melders", "reserveer", "snelheid"}));
}

TEST_F(Stap, WaitTexts) {
  // Two turnouts of the route into block 2: number 7 at the head of the wait
  // list, number 9 behind it. One still being set carries the loco and block 2.
  Wissels::TWissel wissel, wissel9;
  wissel.WisselNummer = 7;
  wissel9.WisselNummer = 9;
  // IbLoconet is a global that the rows change, so its value is kept and put back after the loop.
  const bool ibLoconet = u_varia::IbLoconet;
  u_varrdn::TBlok* volgend = Blok(2);
  u_varrdn::TBlok* later = Blok(3);
  // Both fields must match for a turnout to hold the train up. Without ReserveringLok it counts as
  // set, and with block 3 as its ReserveringStraat it belongs to a later part of the run; in both
  // cases the text stays empty.
  auto wordtGezet = [&](Wissels::TWissel& w) {
    w.ReserveringLok = &rij_;
    w.ReserveringStraat = volgend;
  };
  // The number of the turnout is added for srcp, and for an Intellibox if it runs with LocoNet;
  // otherwise the general text has to do. The row with 5000 moving trains shows that a maximum of
  // 999 means no limit.
  struct Geval {
    const char* naam;
    std::function<void()> zet;
    const char* tekst;
  } gevallen[] = {
      {"automatische stop", [&] {
         rij_.AutomatischeStop = true;
         rij_.Stap = 2;
         rij_.VolgendBlok = Blok(2);
         rij_.RouteGezet = true;
       }, "Automatische stop"},
      {"handmatige stop rijdend", [&] {
         rij_.HandmatigeStop = true;
         // While moving the text is "Handmatige stop"; the same stop on a standing locomotive
         // reads "Handmatig gestopt!", as the tests around this one expect.
         rij_.Stap = 2;
       }, "Handmatige stop"},
      {"niet startklaar", [&] {
         rij_.VolgendBlok = Blok(2);
         rij_.RouteGezet = true;
         diensten_.startKlaar = false;
       }, "Netwerk pc nog niet gereed!"},
      {"teveel rijdende treinen", [&] {
         u_varia::MaxRijdendeTreinen = 1;
         mdi_.rijdend = 1;
       }, "Teveel rijdende treinen!"},
      {"999 is geen grens", [&] { mdi_.rijdend = 5000; }, ""},
      {"wissels", [&] {
         rij_.VolgendBlok = volgend;
         rij_.WachtObjecten = {&wissel};
         wordtGezet(wissel);
       }, "Wissels nog niet gezet!"},
      {"wissel al gezet", [&] {
         rij_.VolgendBlok = volgend;
         rij_.WachtObjecten = {&wissel};
       }, ""},
      {"wissel gezet voor een later blok", [&] {
         rij_.VolgendBlok = volgend;
         rij_.WachtObjecten = {&wissel};
         wordtGezet(wissel);
         wissel.ReserveringStraat = later;
       }, ""},
      {"srcp noemt het wissel", [&] {
         u_varia::DigitaalSysteem = 12;
         rij_.VolgendBlok = volgend;
         rij_.WachtObjecten = {&wissel};
         wordtGezet(wissel);
       }, "Wissels nog niet gezet! (7)"},
      {"srcp noemt het wissel dat nog gezet wordt", [&] {
         u_varia::DigitaalSysteem = 12;
         rij_.VolgendBlok = volgend;
         rij_.WachtObjecten = {&wissel, &wissel9};
         // Turnout 7 heads the list but is already set, so the text has to name 9. Reporting the
         // head of the list would send the user to the wrong turnout.
         wordtGezet(wissel9);
       }, "Wissels nog niet gezet! (9)"},
      {"intellibox met loconet", [&] {
         u_varia::DigitaalSysteem = 6;
         u_varia::IbLoconet = true;
         rij_.VolgendBlok = volgend;
         rij_.WachtObjecten = {&wissel};
         wordtGezet(wissel);
       }, "Wissels nog niet gezet! (7)"},
      {"intellibox zonder loconet", [&] {
         u_varia::DigitaalSysteem = 6;
         rij_.VolgendBlok = volgend;
         rij_.WachtObjecten = {&wissel};
         wordtGezet(wissel);
       }, "Wissels nog niet gezet!"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    rij_.AutomatischeStop = rij_.HandmatigeStop = false;
    rij_.Stap = 0;
    rij_.VolgendBlok = nullptr;
    rij_.RouteGezet = false;
    diensten_.startKlaar = true;
    u_varia::MaxRijdendeTreinen = 999;
    mdi_.rijdend = 0;
    rij_.WachtObjecten.clear();
    u_varia::DigitaalSysteem = 1;
    u_varia::IbLoconet = false;
    // The turnouts are shared by the rows, so a reservation left on one of them would produce a
    // text in a row that expects none.
    for (Wissels::TWissel* w : {&wissel, &wissel9}) {
      w->ReserveringLok = nullptr;
      w->ReserveringStraat = nullptr;
    }
    g.zet();
    u_lok::VerwerkLok(rij_);
    EXPECT_EQ(rij_.WachtReden, g.tekst);
  }
  // The list points to turnouts that are local to this test, so it is emptied before they go out
  // of scope.
  rij_.WachtObjecten.clear();
  u_varia::IbLoconet = ibLoconet;
}

TEST_F(Stap, TheStatusBarFollowsItsSetting) {
  rij_.HandmatigeStop = true;
  rij_.RijTekst = "rijdt 40 km/h";
  rij_.Automatisch = false;
  // Setting 0 shows the wait text and 1 the running text. Setting 2 picks by movement: the wait
  // text at step 0, the running text at step 3.
  struct Geval {
    int instelling;
    int stap;
    const char* tekst;
  } gevallen[] = {{0, 0, "Handmatig gestopt!"}, {1, 0, "rijdt 40 km/h"}, {2, 0, "Handmatig gestopt!"},
                  {2, 3, "rijdt 40 km/h"}};
  for (const Geval& g : gevallen) {
    u_varia::StatusBalk = g.instelling;
    rij_.Stap = static_cast<uint8_t>(g.stap);
    rij_.StatusbalkTekst.clear();
    u_lok::VerwerkLok(rij_);
    EXPECT_EQ(rij_.StatusbalkTekst, g.tekst) << g.instelling << " " << g.stap;
  }
}

// Whole seconds while standing; a pause of more than 1.5 s restarts the
// count from now instead of catching up.
TEST_F(Stap, TheStandingCounterCountsWholeSeconds) {
  mdi_.geheelAutomatisch = true;
  rij_.Automatisch = false;
  const int64_t begin = u_varia::TickNu;
  // The first step just arms the counter for one second later; nothing is counted yet.
  u_lok::VerwerkLok(rij_);
  EXPECT_EQ(rij_.StilstandTijd, begin + 1000);
  // The rows build on each other. At 2400 the deadline of 2000 is 400 late, so one second is
  // counted and the next deadline stays on the grid at 3000. At 5000 that deadline is 2000 late,
  // more than 1500: again one second is counted, but the next deadline becomes 5000 + 1000 = 6000.
  struct Geval {
    int64_t na;
    int teller;
    int64_t volgende;
  } gevallen[] = {{999, 0, 1000}, {1000, 1, 2000}, {2400, 2, 3000}, {5000, 3, 6000}, {6000, 4, 7000}};
  for (const Geval& g : gevallen) {
    u_varia::TickNu = begin + g.na;
    u_lok::VerwerkLok(rij_);
    EXPECT_EQ(rij_.StilstandTeller, g.teller) << g.na;
    EXPECT_EQ(rij_.StilstandTijd, begin + g.volgende) << g.na;
  }
}

// A Massoth locomotive not released to the program only asks for it, every
// 2.5 s, and never counts as moving.
TEST_F(Stap, MassothWaitsForTheRelease) {
  u_varia::DigitaalSysteem = 15;
  mdi_.verbonden = true;
  rij_.Stap = 5;
  // The request goes out at 0 and again at 2501. At 2500 the interval has not yet passed, which
  // makes two requests in four steps.
  for (int64_t na : {0, 1000, 2500, 2501}) {
    u_varia::TickNu = 100000 + na;
    EXPECT_FALSE(u_lok::VerwerkLok(rij_));
  }
  EXPECT_EQ(diensten_.oproepen, (Namen{"massoth", "massoth"}));
  // With status 2 the locomotive is still on the hand controller, so step 5 does not count as
  // moving. Status 1 releases it, and the same step 5 then gives true.
  rij_.MassothStatus = 2;
  EXPECT_FALSE(u_lok::VerwerkLok(rij_));
  EXPECT_EQ(rij_.WachtReden, "Nog op handregelaar Massoth");
  rij_.MassothStatus = 1;
  EXPECT_TRUE(u_lok::VerwerkLok(rij_));
}

// Released network blocks are forgotten once due, however late the step.
TEST_F(Stap, ReleasedBlocksAreClearedOnceDue) {
  u_varia::NetwerkModus = true;
  // A release time equal to the present tick is already due, and one of a minute ago still clears
  // the list, so no narrow time window may be missed. An unarmed timer leaves the list as it is.
  struct Geval {
    int64_t vrijgave;
    bool gewist;
  } gevallen[] = {{100000 + 10, false}, {100000, true}, {100000 - 4000, true}, {100000 - 60000, true},
                  {u_tick::kNietGewapend, false}};
  for (const Geval& g : gevallen) {
    rij_.VrijgegevenBlokken = "101,102";
    rij_.VrijgaveTijd = g.vrijgave;
    u_lok::VerwerkLok(rij_);
    EXPECT_EQ(rij_.VrijgegevenBlokken.empty(), g.gewist) << g.vrijgave;
  }
}

TEST_F(Stap, AFailedNetworkServerReleasesTheLastBlock) {
  u_varia::NetwerkModus = true;
  u_varia::NetwerkServerControle = 1;
  mdi_.netwerkActief = false;
  rij_.NetwerkStatus = 1;
  rij_.KorteNaam = "AREND";
  u_lok::VerwerkLok(rij_);
  EXPECT_EQ(model_.laatsteVrijgegeven, 1);
  // The message must be the sole one and carries the short name in lower case. The log may hold
  // other lines as well, so there the text is searched for, with 256 in front of it.
  EXPECT_EQ(mdi_.meldingen, (Namen{"Loc arend: netwerkserver uitgevallen!"}));
  EXPECT_NE(std::find(mdi_.log.begin(), mdi_.log.end(), "256:Loc arend: netwerkserver uitgevallen!"), mdi_.log.end());
  // With the network back the next step must not release anything further.
  mdi_.netwerkActief = true;
  u_lok::VerwerkLok(rij_);
  EXPECT_EQ(model_.laatsteVrijgegeven, 1);
}

TEST_F(Stap, TimedDirectionAndLightOff) {
  rij_.GewensteRichting = "a";
  // The turn is tied to a value of the waiting time: at 6 nothing happens, at 5 the direction
  // changes. KeerMoment then goes to 0, so that the turn is not made again in the following steps.
  rij_.KeerMoment = 5;
  rij_.Wachttijd2 = 6;
  u_lok::VerwerkLok(rij_);
  EXPECT_TRUE(rij_.Vooruit);
  rij_.Wachttijd2 = 5;
  u_lok::VerwerkLok(rij_);
  EXPECT_FALSE(rij_.Vooruit);
  EXPECT_TRUE(rij_.OmgekeerdDoorTijd);
  EXPECT_EQ(rij_.KeerMoment, 0);

  diensten_.oproepen.clear();
  rij_.Wachttijd2 = 0;
  // A deadline equal to the present tick is due. The light goes off before the other sub-steps,
  // hence the check on the front of the calls, and the timer is disarmed.
  rij_.LichtUitTijd = u_varia::TickNu;
  u_lok::VerwerkLok(rij_);
  EXPECT_EQ(diensten_.oproepen.front(), "licht uit");
  EXPECT_EQ(rij_.LichtUitTijd, u_tick::kNietGewapend);
}

// ---- Hand controller ----

class Handregelaar : public StapTest {
 protected:
  void SetUp() override {
    StapTest::SetUp();
    regelaar_.handtype = u_lok::kHandHccm;
    rij_.Handregelaar = &regelaar_;
    // Steps 1 and 2 lie below the start step: driving off jumps from 0 to 3 and braking from 3
    // falls back to 0. The 200 ticks between two steps that the tests expect come from
    // StapTijden[1].
    rij_.StartStap = 3;
    rij_.MaxStap = rij_.MaxStapAc = 10;
    rij_.StapTijden[1] = {200, 200};
    rij_.StapTijden[2] = {300, 300};
  }
  u_varfil::TFileHand regelaar_;
  u_lok::THandStand stand_;
};

TEST_F(Handregelaar, InputsDriveTheWantedStepByHand) {
  struct Geval {
    const char* naam;
    int gewenst;
    bool rijden, remmen, shift, stoppen;
    int verwacht;
  } gevallen[] = {
      {"rijden vanaf 0: de startstap", 0, true, false, false, false, 3},
      {"rijden: een stap op", 5, true, false, false, false, 6},
      {"rijden met shift: maximum", 5, true, false, true, false, 10},
      {"rijden op maximum", 10, true, false, false, false, 10},
      {"remmen: een stap af", 5, false, true, false, false, 4},
      {"remmen onder de startstap: 0", 3, false, true, false, false, 0},
      {"remmen met shift: 0", 7, false, true, true, false, 0},
      {"stoppen wint van rijden; stilstaand blijft de stap", 7, true, false, false, true, 7},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    rij_.GewensteStap = static_cast<uint8_t>(g.gewenst);
    // Disarmed timers let each row act at once. A deadline set by the row before would hold back
    // the change of step, since the clock stands still in this loop.
    rij_.OptrekTijd = rij_.AfremTijd = u_tick::kNietGewapend;
    stand_ = {};
    stand_.Rijden = g.rijden;
    stand_.Remmen = g.remmen;
    stand_.Shift = g.shift;
    stand_.Stoppen = g.stoppen;
    u_lok::VerwerkHandregelaar(rij_, regelaar_, stand_);
    EXPECT_EQ(rij_.GewensteStap, g.verwacht);
  }
}

// The mass simulation paces the steps: one per interval.
TEST_F(Handregelaar, AcceleratingWaitsForTheInterval) {
  stand_.Rijden = true;
  rij_.GewensteStap = 4;
  u_lok::VerwerkHandregelaar(rij_, regelaar_, stand_);
  EXPECT_EQ(rij_.GewensteStap, 5);
  EXPECT_EQ(rij_.OptrekTijd, u_varia::TickNu + 200);
  u_lok::VerwerkHandregelaar(rij_, regelaar_, stand_);
  EXPECT_EQ(rij_.GewensteStap, 5);
  // One tick past the interval of 200, so the held button gives its next step.
  u_varia::TickNu += 201;
  u_lok::VerwerkHandregelaar(rij_, regelaar_, stand_);
  EXPECT_EQ(rij_.GewensteStap, 6);
}

// Stoppen brakes a moving locomotive; with Shift a standing one reverses,
// once per press.
TEST_F(Handregelaar, StopAndReverseOncePerPress) {
  rij_.Stap = 6;
  stand_.Stoppen = true;
  u_lok::VerwerkHandregelaar(rij_, regelaar_, stand_);
  // Stopping goes to step 1 and not straight to 0, and the deadline for the next step is cleared.
  EXPECT_EQ(rij_.Stap, 1);
  EXPECT_EQ(rij_.VolgendeStapTijd, 0);
  rij_.Stap = 0;
  stand_.Shift = true;
  // Two calls with the same input stand for a button held down. They may give one reversal, or the
  // direction would flip in each control step.
  u_lok::VerwerkHandregelaar(rij_, regelaar_, stand_);
  u_lok::VerwerkHandregelaar(rij_, regelaar_, stand_);
  EXPECT_EQ(diensten_.oproepen, (Namen{"keren"}));
  // Letting go of Shift is enough to end the press, even with Stoppen still held; pressing it
  // again reverses once more.
  stand_.Shift = false;
  u_lok::VerwerkHandregelaar(rij_, regelaar_, stand_);
  stand_.Shift = true;
  u_lok::VerwerkHandregelaar(rij_, regelaar_, stand_);
  EXPECT_EQ(diensten_.oproepen, (Namen{"keren", "keren"}));
}

TEST_F(Handregelaar, AutomaticRunningSetsTheControllersStep) {
  rij_.Automatisch = true;
  stand_.Stap = 4;
  stand_.Rijden = true;
  u_lok::VerwerkHandregelaar(rij_, regelaar_, stand_);
  // Under automatic running the press moves the controller's own step from 4 to 5 and marks it for
  // sending. The step wanted by hand stays 0, so the controller does not interfere with the
  // automatic speed.
  EXPECT_EQ(stand_.Stap, 5);
  EXPECT_TRUE(rij_.Zenden);
  EXPECT_EQ(rij_.GewensteStap, 0);
}

TEST_F(Handregelaar, ADigitalControllerGivesDirectionAndLightByHand) {
  regelaar_.handtype = u_lok::kHandDigitaal;
  stand_.Vooruit = false;
  stand_.Licht = true;
  // The change flag makes the rules take over direction and light from the controller, and it is
  // lowered once that is done.
  rij_.HandGewijzigd = true;
  u_lok::VerwerkHandregelaar(rij_, regelaar_, stand_);
  EXPECT_FALSE(rij_.Vooruit);
  EXPECT_TRUE(rij_.LichtStand);
  EXPECT_TRUE(rij_.SnelheidHerberekenen);
  EXPECT_FALSE(rij_.HandGewijzigd);

  // A push-button direction: a press reverses a standing locomotive, stops
  // a moving one; holding it does nothing more.
  regelaar_.kbwdrukricht = true;
  diensten_.oproepen.clear();
  stand_.RichtingKnop = true;
  u_lok::VerwerkHandregelaar(rij_, regelaar_, stand_);
  u_lok::VerwerkHandregelaar(rij_, regelaar_, stand_);
  // The locomotive starts moving while the button is still held. It has to be released first,
  // which does nothing by itself, before the next press can count and give the stop.
  rij_.Stap = 4;
  stand_.RichtingKnop = false;
  u_lok::VerwerkHandregelaar(rij_, regelaar_, stand_);
  stand_.RichtingKnop = true;
  u_lok::VerwerkHandregelaar(rij_, regelaar_, stand_);
  EXPECT_EQ(diensten_.oproepen, (Namen{"keren", "stop5"}));
}

TEST_F(Handregelaar, TheStepRunsTheRulesOfABoundController) {
  // Through this pointer the fake service supplies the controller's inputs to VerwerkLok. The
  // wanted step then goes from 0 to start step 3, which shows that the full step applies the same
  // rules as the direct calls above.
  diensten_.hand = &stand_;
  stand_.Rijden = true;
  rij_.VerwachtePunten = {"x"};
  u_lok::VerwerkLok(rij_);
  EXPECT_EQ(rij_.GewensteStap, 3);
}

}  // namespace
