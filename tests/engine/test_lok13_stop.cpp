// The rest of stopping a train in its block: a second hand controller that
// waited for the stop, wagon loading at a fixed-route step, another train
// that waits for the block, the wait before reversing of a coupling step,
// the direction change a DINAMO block card asks for, and the activation of
// a route speed limit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "passagehulp.h"
#include "u_lok_stop.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varrdn_bezet.h"

namespace {

using testhulp::PassageTest;

// The stand-ins of the hand-controller upkeep.
class HandDiensten : public testhulp::PassageDiensten {
 public:
  bool koppelen = true;
  std::vector<u_varfil::TFileHand*> overalOntkoppeld;
  std::vector<u_varfil::TFileHand*> gekoppeld;
  void OntkoppelHandregelaarOveral(u_varfil::TFileHand* Regelaar) override { overalOntkoppeld.push_back(Regelaar); }
  bool KoppelHandregelaar(u_lok::TLokRij&, u_varfil::TFileHand* Regelaar) override {
    gekoppeld.push_back(Regelaar);
    return koppelen;
  }
};

class LokStopRest : public PassageTest {
 protected:
  void SetUp() override {
    PassageTest::SetUp();
    u_lok::ZetLokDiensten(&hand_);
  }
  void TearDown() override {
    u_varia::BlokSysteem = false;
    u_varia::DinVersie = 0;
    rij_.VasteRoute = nullptr;
    rij_.VasteRouteStap = nullptr;
    PassageTest::TearDown();
  }
  // An automatic train that stopped by itself in block 3, nothing ahead;
  // the way behind it goes on, so it stays automatic.
  u_varrdn::TBlok* Gestopt() {
    auto* b3 = Blok(3);
    rij_.HuidigBlok = b3;
    rij_.VorigBlok = Blok(2);
    hand_.probe = rij_.VorigBlok;
    rij_.Automatisch = true;
    rij_.Stap = 4;
    rij_.VerplichteStop = true;
    rij_.AutomatischeStop = true;
    return b3;
  }
  // The train stands at the one step of a fixed route.
  void OpRouteStap(uint8_t Gedrag) {
    rij_.VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>(1);
    rij_.VasteRouteIndex = 0;
    rij_.VasteRoute = &route_;
    rij_.VasteRouteStap = &rij_.VasteRouteStappen->front();
    rij_.VasteRouteStap->Rijgedrag = Gedrag;
    rij_.VasteRouteStap->StopTijdMin = 20;
    rij_.VasteRouteStap->StopTijdMax = 20;
  }

  HandDiensten hand_;
  u_varfil::TFileDvhe route_;
};

// A second hand controller waiting for the locomotive takes over at the
// stop: it is detached everywhere first, then coupled; a refused coupling
// leaves the locomotive without a controller. Either way it no longer waits.
TEST_F(LokStopRest, ASecondHandControllerTakesOverAtTheStop) {
  u_varfil::TFileHand eerste, tweede;
  for (bool koppelen : {true, false}) {
    SCOPED_TRACE(koppelen);
    hand_.koppelen = koppelen;
    hand_.overalOntkoppeld.clear();
    hand_.gekoppeld.clear();
    Gestopt();
    rij_.Handregelaar = &eerste;
    rij_.Handregelaar2 = &tweede;
    rij_.Zenden = false;
    rij_.HandGewijzigd = false;
    u_lok::StopLokInBlok(&rij_);
    EXPECT_EQ(hand_.overalOntkoppeld, std::vector<u_varfil::TFileHand*>{&tweede});
    EXPECT_EQ(hand_.gekoppeld, std::vector<u_varfil::TFileHand*>{&tweede});
    EXPECT_EQ(rij_.Handregelaar, koppelen ? &tweede : nullptr);
    EXPECT_EQ(rij_.Handregelaar2, nullptr);
    EXPECT_EQ(rij_.Zenden, koppelen);
    EXPECT_EQ(rij_.HandGewijzigd, koppelen);
  }
  // Without a waiting controller the bound one stays untouched.
  hand_.gekoppeld.clear();
  Gestopt();
  rij_.Handregelaar = &eerste;
  rij_.Handregelaar2 = nullptr;
  u_lok::StopLokInBlok(&rij_);
  EXPECT_EQ(rij_.Handregelaar, &eerste);
  EXPECT_TRUE(hand_.gekoppeld.empty());
}

// At a wagon-loading step the mandatory stop starts the loading instead of
// drawing a wait; a loading that already runs, and other stopping steps,
// draw the wait from the step's stop times.
TEST_F(LokStopRest, AWagonLoadingStepStartsTheLoading) {
  struct Geval {
    uint8_t gedrag;
    uint8_t toestand;
    uint8_t nieuweToestand;
    int32_t wacht;
    bool verplicht;
  };
  const Geval gevallen[] = {
      {10, 0, 1, 0, true},    // loading starts; the stop stays mandatory
      {10, 9, 9, 21, false},  // loading finished: the step's wait
      {2, 0, 0, 21, false},   // an ordinary stopping step
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(static_cast<int>(g.gedrag) * 10 + g.toestand);
    Gestopt();
    OpRouteStap(g.gedrag);
    rij_.WachtToestand = g.toestand;
    rij_.Wachttijd = 0;
    u_lok::StopLokInBlok(&rij_);
    EXPECT_EQ(rij_.WachtToestand, g.nieuweToestand);
    EXPECT_EQ(rij_.Wachttijd, g.wacht);
    EXPECT_EQ(rij_.VerplichteStop, g.verplicht);
  }
}

// A train that waits for this block and has no next block is let go: its
// stop is lifted and it goes to the front of the raised-priority list. One
// that has a block ahead, or the stopping train itself, is left alone.
TEST_F(LokStopRest, AnotherTrainWaitingForTheBlockIsLetGo) {
  u_varrdn::TBlok* verder = Blok(7);
  for (int geval = 0; geval < 3; ++geval) {
    SCOPED_TRACE(geval);
    hand_.opgeheven = 0;
    mdi_.voorrang.clear();
    u_lok::TLokRij ander;
    ander.Automatisch = true;
    auto* b3 = Gestopt();
    if (geval == 1) ander.VolgendBlok = verder;
    b3->VerwachteLok = geval == 2 ? &rij_ : &ander;
    u_lok::StopLokInBlok(&rij_);
    const bool losgelaten = geval == 0;
    EXPECT_EQ(hand_.opgeheven, losgelaten ? 1 : 0);
    EXPECT_EQ(mdi_.voorrang.size(), losgelaten ? 1u : 0u);
    if (losgelaten) EXPECT_EQ(mdi_.voorrang.front(), std::make_pair(&ander, true));
    b3->VerwachteLok = nullptr;
  }
}

// Phase 1 of the stop sequence of a coupling step reverses after the step's
// own wait before reversing; without one (9999) after "dynkeertijd".
TEST_F(LokStopRest, ACouplingStepWaitsItsOwnTimeBeforeReversing) {
  struct Geval {
    uint8_t keer;
    uint16_t wacht;
    int64_t na;
  };
  const Geval gevallen[] = {{1, 7, 7000}, {1, 9999, 2000}, {0, 7, 2000}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wacht);
    Gestopt();
    OpRouteStap(11);
    rij_.VasteRouteStap->RunWoord1 = g.wacht;
    rij_.StopReeks = "B31";
    rij_.StopReeksFase = 1;
    rij_.StopReeksKeer = g.keer;
    mdi_.bezet = {31};
    u_lok::StopLokInBlok(&rij_);
    EXPECT_EQ(rij_.VolgendeStapTijd, u_varia::TickNu + g.na);
    EXPECT_EQ(rij_.StopReeksFase, 2);
  }
}

// The direction change a DINAMO block card asks for (it drives its
// locomotive the other way round): the locomotive's direction flips and the
// card drives it as it is; from DINAMO 3.0 a "DD" locomotive keeps its
// direction (the card's polling is set). Other cards, cards of another
// locomotive and cards without the request change nothing.
TEST_F(LokStopRest, TheBlockCardsDirectionChange) {
  struct Geval {
    const char* naam;
    const char* soort;
    bool eigenLok;
    bool omgekeerd;
    int versie;
    const char* protocol;
    bool vooruitNa;
    bool omgekeerdNa;
  };
  const Geval gevallen[] = {
      {"asks", "DBA", true, true, 21, "DA", false, false},
      {"DD from 3.0", "DBA", true, true, 30, "DD", true, false},
      {"DA from 3.0", "DBA", true, true, 30, "DA", false, false},
      {"no request", "DBA", true, false, 21, "DA", true, false},
      {"other loco", "DBA", false, true, 21, "DA", true, true},
      {"not DINAMO", "2BK", true, true, 21, "DA", true, true},
  };
  u_lok::TLokRij ander;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    auto* b3 = Blok(3);
    u_varrdn::TBezetmelder kaart;
    kaart.Soort = g.soort;
    kaart.Nummer = 12;
    kaart.Lok = g.eigenLok ? &rij_ : &ander;
    kaart.RichtingOmgekeerd = g.omgekeerd;
    b3->BlokModule = &kaart;
    rij_.HuidigBlok = b3;
    rij_.Vooruit = true;
    rij_.Protocol = g.protocol;
    rij_.FunctiesGewijzigd = false;
    u_varia::DinVersie = g.versie;
    u_lok::VerwerkBlokRichtingswissel(&rij_);
    EXPECT_EQ(rij_.Vooruit, g.vooruitNa);
    EXPECT_EQ(kaart.RichtingOmgekeerd, g.omgekeerdNa);
    EXPECT_EQ(rij_.FunctiesGewijzigd, g.omgekeerd != g.omgekeerdNa);
    b3->BlokModule = nullptr;
  }
}

// Where automatic running ends on a block-controlled system, the card's
// direction change is applied before the train is handed to the operator.
TEST_F(LokStopRest, TheEndOfAutomaticRunningAppliesTheCardsDirectionChange) {
  u_varia::BlokSysteem = true;
  u_varia::DinVersie = 21;
  auto* b3 = Gestopt();
  hand_.probe = nullptr;  // the way ends here
  u_varrdn::TBezetmelder kaart;
  kaart.Soort = "DBA";
  kaart.Lok = &rij_;
  kaart.RichtingOmgekeerd = true;
  b3->BlokModule = &kaart;
  rij_.Vooruit = true;
  u_lok::StopLokInBlok(&rij_);
  EXPECT_EQ(hand_.automatisch, std::vector<bool>{false});
  EXPECT_FALSE(rij_.Vooruit);
  EXPECT_FALSE(kaart.RichtingOmgekeerd);
  b3->BlokModule = nullptr;
}

// A route speed limit becomes active when the train runs from its from-block
// into its to-block; only the head of the pending list is looked at.
TEST_F(LokStopRest, ARouteSpeedLimitBecomesActiveOnItsOwnWay) {
  auto* b1 = Blok(1);
  auto* b2 = Blok(2);
  auto* b3 = Blok(3);
  struct Geval {
    u_varrdn::TBlok* huidig;
    u_varrdn::TBlok* volgend;
    bool actief;
  };
  const Geval gevallen[] = {{b1, b2, true}, {b2, b3, false}, {b1, b3, false}, {nullptr, nullptr, false}};
  for (const Geval& g : gevallen) {
    rij_.VirtuelePunten.clear();
    rij_.VirtueleSnelheidspunten.clear();
    u_lok::TSnelheidsPunt* punt = u_lok::VoegSnelheidsbeperkingToe(&rij_, 40, 2, b2, b1, 0, 0, 0);
    ASSERT_NE(punt, nullptr);
    u_lok::VoegSnelheidsbeperkingToe(&rij_, 60, 2, b3, b2, 0, 0, 0);
    rij_.HuidigBlok = g.huidig;
    rij_.VolgendBlok = g.volgend;
    rij_.SnelheidHerberekenen = false;
    u_lok::ActiveerSnelheidspunt(&rij_);
    EXPECT_EQ(rij_.VirtueleSnelheidspunten.size(), g.actief ? 1u : 0u);
    EXPECT_EQ(rij_.VirtuelePunten.size(), g.actief ? 1u : 2u);
    if (g.actief) EXPECT_EQ(rij_.VirtueleSnelheidspunten.front().get(), punt);
    EXPECT_EQ(rij_.SnelheidHerberekenen, g.actief);
  }
  rij_.VirtuelePunten.clear();
  rij_.VirtueleSnelheidspunten.clear();
}

}  // namespace
