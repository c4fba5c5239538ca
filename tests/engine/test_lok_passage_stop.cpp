// Stopping a train in its block: one phase of a stop sequence per call, the
// drawn wait, the carried-over stop time of a block pair, the end of
// automatic running where the way ends, light, and the processing throttle.
#include <gtest/gtest.h>

#include "passagehulp.h"
#include "u_lok_stop.h"
#include "u_varfil_overig.h"

namespace {

using testhulp::PassageTest;

class LokStop : public PassageTest {
 protected:
  // An automatic train that stopped by itself in block 3, nothing ahead.
  u_varrdn::TBlok* Gestopt() {
    auto* b3 = Blok(3);
    rij_.HuidigBlok = b3;
    rij_.Automatisch = true;
    rij_.Stap = 4;
    rij_.VerplichteStop = true;
    rij_.AutomatischeStop = true;
    return b3;
  }
};

// With points still expected only the step goes to 0.
TEST_F(LokStop, WithPointsAheadOnlyTheStepChanges) {
  Gestopt();
  rij_.VerwachtePunten = {"12"};
  rij_.RijdtSinds = 5;
  diensten_.stopMin = diensten_.stopMax = 5;
  u_lok::StopLokInBlok(&rij_);
  EXPECT_EQ(rij_.Stap, 0);
  EXPECT_TRUE(rij_.FunctiesGewijzigd);
  EXPECT_EQ(rij_.RijdtSinds, 5);
  EXPECT_EQ(rij_.Wachttijd, 0);
  EXPECT_TRUE(diensten_.gebeurtenissen.empty());
}

// Wait = min + a draw in [0, max - min) + 1 s: stop times 5..10 give 6..10.
// An empty or reversed range draws nothing.
TEST_F(LokStop, TheDrawnWait) {
  struct Geval {
    int min, max, trek;
    int32_t wacht;
    int gevraagd;  // the range asked of the random source; 0 none
  };
  const Geval gevallen[] = {
      {5, 10, 0, 6, 5}, {5, 10, 4, 10, 5}, {5, 5, 0, 6, 0}, {10, 5, 0, 11, 0}, {0, 0, 0, 1, 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.min) + ".." + std::to_string(g.max));
    Gestopt();
    diensten_.stopMin = g.min;
    diensten_.stopMax = g.max;
    int gevraagd = 0;
    u_willekeur::ZetScript([&](int n) {
      gevraagd = n;
      return g.trek;
    });
    u_lok::StopLokInBlok(&rij_);
    EXPECT_EQ(rij_.Wachttijd, g.wacht);
    EXPECT_EQ(gevraagd, g.gevraagd);
    EXPECT_FALSE(rij_.VerplichteStop);
  }
}

// The first stop of a pair carries its standing time to the second block:
// a covered wait departs at once and only an armed priority time moves
// earlier, by the covered wait in ms.
TEST_F(LokStop, ACarriedStopTimeCoversTheWait) {
  struct Geval {
    int32_t teller;
    int64_t voorrang;
    int32_t wacht;
    int64_t nieuweVoorrang;
  };
  const int64_t t = 5000000;
  const Geval gevallen[] = {
      {20, t, 0, t - 6000},
      {20, u_tick::kNietGewapend, 0, u_tick::kNietGewapend},
      {4, t, 2, t},
  };
  diensten_.stoptijdOver = true;
  diensten_.stopMin = diensten_.stopMax = 5;  // wait 6
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.teller);
    Gestopt();
    rij_.VorigBlok = Blok(2);
    diensten_.probe = rij_.VorigBlok;  // the way goes on
    rij_.StilstandTeller = g.teller;
    rij_.VoorrangTijd = g.voorrang;
    u_lok::StopLokInBlok(&rij_);
    EXPECT_EQ(rij_.Wachttijd, g.wacht);
    EXPECT_EQ(rij_.VoorrangTijd, g.nieuweVoorrang);
    EXPECT_EQ(rij_.StilstandTeller, 0);
    EXPECT_EQ(rij_.StilstandTijd, u_varia::TickNu + 1000);
  }
}

// A stop sequence: phase 0 holds the step, phases 1 and 5 reverse, one
// phase per call; a free detector at phase 1 ends it at once. The stop is
// completed in the call that ends the sequence.
TEST_F(LokStop, TheStopSequenceRunsOnePhasePerCall) {
  for (bool bezet : {true, false}) {
    SCOPED_TRACE(bezet);
    diensten_.keren = 0;
    diensten_.gebeurtenissen.clear();
    Gestopt();
    rij_.StopReeks = "B31";
    rij_.StopReeksFase = 0;
    mdi_.bezet = bezet ? std::set<int>{31} : std::set<int>{};
    u_lok::StopLokInBlok(&rij_);
    EXPECT_EQ(rij_.VolgendeStapTijd, u_varia::TickNu + 500);
    int oproepen = 1;
    while (!rij_.StopReeks.empty() && oproepen < 10) {
      EXPECT_TRUE(diensten_.gebeurtenissen.empty()) << "not stopped during the sequence";
      u_lok::StopLokInBlok(&rij_);
      ++oproepen;
    }
    EXPECT_EQ(oproepen, bezet ? 6 : 2);
    EXPECT_EQ(diensten_.keren, bezet ? 2 : 0);
    EXPECT_EQ(rij_.StopReeksFase, 0);
    EXPECT_FALSE(diensten_.gebeurtenissen.empty());
    EXPECT_EQ(diensten_.gebeurtenissen.front(), 137);
  }
}

// The stop is logged and, where the way ends (no block ahead of the previous
// block and no destination), automatic running goes off and the drive
// window opens.
TEST_F(LokStop, WhereTheWayEndsAutomaticRunningGoesOff) {
  auto* b3 = Gestopt();
  rij_.VorigBlok = Blok(2);
  u_lok::StopLokInBlok(&rij_);
  EXPECT_EQ(mdi_.log.front(), (std::pair<uint32_t, std::string>{524288, "Loc \"Loc 3\" is gestopt"}));
  EXPECT_EQ(diensten_.automatisch, std::vector<bool>{false});
  EXPECT_EQ(rij_.VorigBlok, nullptr);
  EXPECT_EQ(mdi_.rijwindows, std::vector<int>{3});
  EXPECT_EQ(rij_.HuidigBlok, b3);
  EXPECT_EQ(diensten_.gebeurtenissen, std::vector<int>{137}) << "no longer automatic: no 135/136";
}

// A fixed route that ends in "stop automatic running" ends it after its
// last step, and carries the route's reverse-after-stop flag; before its
// end the train stays automatic.
TEST_F(LokStop, AFixedRouteEndingInAStopEndsAutomaticRunning) {
  u_varfil::TFileDvhe route;
  route.eindactie = 3;
  route.keernastop = true;
  for (bool einde : {false, true}) {
    SCOPED_TRACE(einde);
    diensten_.automatisch.clear();
    Gestopt();
    rij_.VasteRoute = &route;
    rij_.RouteEindeBereikt = einde;
    rij_.KerenBijStilstand = false;
    u_lok::StopLokInBlok(&rij_);
    EXPECT_EQ(diensten_.automatisch, einde ? std::vector<bool>{false} : std::vector<bool>{});
    EXPECT_EQ(rij_.KerenBijStilstand, einde);
  }
  rij_.VasteRoute = nullptr;
}

// An automatic train that goes on: event 135 after a mandatory stop; the
// light goes off at once or after "wanneerlichtuit".
TEST_F(LokStop, EventsAndLightAtTheStop) {
  for (int uit : {0, 500}) {
    SCOPED_TRACE(uit);
    u_varia::WanneerLichtUit = uit;
    diensten_.gebeurtenissen.clear();
    diensten_.licht.clear();
    auto* b3 = Gestopt();
    b3->LichtUit = true;
    rij_.VorigBlok = Blok(2);
    diensten_.probe = rij_.VorigBlok;
    rij_.LichtUitTijd = u_tick::kNietGewapend;
    u_lok::StopLokInBlok(&rij_);
    EXPECT_EQ(diensten_.gebeurtenissen, (std::vector<int>{137, 135}));
    EXPECT_EQ(diensten_.licht, uit == 0 ? std::vector<bool>{false} : std::vector<bool>{});
    EXPECT_EQ(rij_.LichtUitTijd, uit == 0 ? u_tick::kNietGewapend : u_varia::TickNu + 500);
  }
}

// Functions of modes 4 and 5 with a duration start their time at the stop.
TEST_F(LokStop, StandstillFunctionsStartTheirTime) {
  for (auto [sleutel, soort] : {std::pair<const char*, int>{"A", 4}, {"B", 5}, {"C", 1}}) {
    auto f = std::make_unique<u_lok::TLokFunc>();
    f->Soort = static_cast<uint8_t>(soort);
    f->Tijd = 3;
    rij_.Functies[sleutel] = std::move(f);
  }
  u_lok::StartStilstandFuncties(&rij_);
  EXPECT_EQ(rij_.Functies["A"]->TijdGrens, u_varia::TickNu + 3000);
  EXPECT_EQ(rij_.Functies["B"]->TijdGrens, u_varia::TickNu + 3000);
  EXPECT_EQ(rij_.Functies["C"]->TijdGrens, 0);
}

// With cycle tuning a train in a marked block is processed at most every
// 100 ms; without heavy processing never.
TEST_F(LokStop, TheProcessingThrottle) {
  auto* b3 = Gestopt();
  b3->CyclusCorrectie = true;
  u_varia::CyclusTune = true;
  u_varia::ZwareVerwerking = true;
  const int64_t t = u_varia::TickNu;
  std::vector<bool> uitslag;
  for (int64_t na : {0, 50, 99, 100, 150, 200}) {
    u_varia::TickNu = t + na;
    uitslag.push_back(u_lok::IsVerwerkMoment(&rij_));
  }
  EXPECT_EQ(uitslag, (std::vector<bool>{true, false, false, true, false, true}));
  b3->CyclusCorrectie = false;
  EXPECT_TRUE(u_lok::IsVerwerkMoment(&rij_));
  u_varia::ZwareVerwerking = false;
  EXPECT_FALSE(u_lok::IsVerwerkMoment(&rij_));
  u_varia::ZwareVerwerking = true;
  u_varia::CyclusTune = false;
}

// Limits into the current block are lifted; others stay.
TEST_F(LokStop, RouteLimitsIntoTheCurrentBlockAreLifted) {
  auto* b2 = Blok(2);
  auto* b3 = Gestopt();
  u_lok::VoegSnelheidsbeperkingToe(&rij_, 40, 1, b3, b2, 0, 0, 0);
  u_lok::VoegSnelheidsbeperkingToe(&rij_, 60, 1, b2, b3, 0, 0, 0);
  for (auto& p : rij_.VirtuelePunten) rij_.VirtueleSnelheidspunten.push_back(std::move(p));
  rij_.VirtuelePunten.clear();
  u_lok::OpheffenWisselstraatBeperking(&rij_);
  ASSERT_EQ(rij_.VirtueleSnelheidspunten.size(), 1u);
  EXPECT_EQ(static_cast<u_lok::TSnelheidsPunt*>(rij_.VirtueleSnelheidspunten[0].get())->Limiet, 60);
  EXPECT_EQ(mdi_.log.back(),
            (std::pair<uint32_t, std::string>{4096, "Loc 3: opheffen wisselstraatsnelheidsbeperking naar blok 3"}));
}

// A hand-over to another PC tells the old PC, stops the train and takes it
// out of its block.
TEST_F(LokStop, HandOverToAnotherPc) {
  u_varia::NetwerkModus = true;
  auto* b3 = Gestopt();
  rij_.NetwerkLok = 2;
  u_lok::VerwerkNetwerkOverdracht(&rij_);
  EXPECT_EQ(frames_, std::vector<std::string>{u_varnet::MaakBericht(26, u_varnet::CodeerWoord(3) + "2")});
  EXPECT_EQ(rij_.NetwerkLok, -1);
  EXPECT_EQ(diensten_.gestopt, std::vector<int>{4});
  EXPECT_EQ(rij_.HuidigBlok, nullptr);
  EXPECT_NE(b3->Lok, &rij_);
}

}  // namespace
