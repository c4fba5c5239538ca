// The wait countdown and the departure step of a standing train.
#include <gtest/gtest.h>

#include <vector>

#include "u_varfil_overig.h"

#include "u_varrdn_opstel.h"

#include "passagehulp.h"
#include "u_lok_vertrek.h"

namespace {

using testhulp::PassageTest;

class LokVertrek : public PassageTest {
 protected:
  u_varrdn::TBlok* Wachtend(int32_t Seconden) {
    auto* b = Blok(3);
    rij_.HuidigBlok = b;
    rij_.Automatisch = true;
    rij_.Wachttijd = Seconden;
    return b;
  }
  // Runs the countdown at the given ms after the start; the remaining wait.
  int32_t Op(int64_t Ms) {
    u_varia::TickNu = start_ + Ms;
    u_lok::VerwerkWachttijd(&rij_);
    return rij_.Wachttijd;
  }
  int64_t start_ = 1000000;
};

// A second that was never armed is due at once and restarts from now (it
// never advances from "not armed"); then exactly 1000 ms on, so short
// delays of the cycle are caught up without drift.
TEST_F(LokVertrek, TheCountdownRunsOncePerSecondWithoutDrift) {
  Wachtend(6);
  ASSERT_EQ(rij_.VolgendeSeconde, u_tick::kNietGewapend);
  EXPECT_EQ(Op(0), 5);
  EXPECT_EQ(rij_.VolgendeSeconde, start_ + 1000);
  EXPECT_EQ(Op(999), 5);
  EXPECT_EQ(Op(1300), 4);  // late by 300 ms
  EXPECT_EQ(rij_.VolgendeSeconde, start_ + 2000);
  EXPECT_EQ(Op(2000), 3);
  // A pause of more than 2 s counts as one second and restarts from now.
  EXPECT_EQ(Op(8000), 2);
  EXPECT_EQ(rij_.VolgendeSeconde, start_ + 9000);
  EXPECT_EQ(diensten_.acties.back(), (std::pair<std::string, int>{"E", 2}));
}

// The same far past 2^31 ms of running.
TEST_F(LokVertrek, TheCountdownRunsPastTwoToTheThirtyOne) {
  start_ = (int64_t{1} << 31) - 500;
  Wachtend(3);
  std::vector<int32_t> over;
  for (int64_t ms = 0; ms <= 3000; ms += 250) over.push_back(Op(ms));
  EXPECT_EQ(over.back(), 0);
  EXPECT_EQ(rij_.VolgendeSeconde, start_ + 3000);
}

// The wait reaching 0 departs at once: the departure time is set and the
// priority time armed from the block's departure wait.
TEST_F(LokVertrek, AWaitRunningOutDeparts) {
  auto* b = Wachtend(1);
  b->VoorrangNa = 4000;
  rij_.VerplichteStop = true;
  EXPECT_EQ(Op(0), 0);
  EXPECT_FALSE(rij_.VerplichteStop);
  EXPECT_EQ(rij_.VoorrangTijd, start_ + 4000);
  EXPECT_EQ(diensten_.eindeRoute, 1);
}

// What keeps the countdown from running: "Niet rijden" (no stop time reaches
// the route actions either), a coupling step, and a waiting condition, which
// counts down alone (not at all when without limit or stopped by hand).
TEST_F(LokVertrek, WhatHoldsTheCountdown) {
  struct Geval {
    const char* naam;
    bool nietRijden, koppel, hand;
    int32_t voorwaarde;
    int32_t wacht, voorwaardeNa;
    size_t acties;
  };
  const Geval gevallen[] = {
      {"niet rijden", true, false, false, 0, 5, 0, 0},
      {"koppelen", false, true, false, 0, 5, 0, 1},
      {"voorwaarde", false, false, false, 3, 5, 2, 1},
      {"zonder limiet", false, false, false, u_lok::kMaxInt, 5, u_lok::kMaxInt, 1},
      {"met de hand", false, false, true, 3, 5, 3, 1},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    diensten_.acties.clear();
    mdi_.nietRijden = g.nietRijden;
    diensten_.koppelStap = g.koppel;
    Wachtend(5);
    rij_.HandmatigeStop = g.hand;
    rij_.VoorwaardeWachttijd = g.voorwaarde;
    rij_.VolgendeSeconde = u_tick::kNietGewapend;
    rij_.WachtReden.clear();
    Op(0);
    EXPECT_EQ(rij_.Wachttijd, g.wacht);
    EXPECT_EQ(rij_.VoorwaardeWachttijd, g.voorwaardeNa);
    EXPECT_EQ(diensten_.acties.size(), g.acties);
    if (g.koppel) {
      EXPECT_EQ(rij_.WachtReden, "Wacht op dubbeltractie");
    }
  }
  mdi_.nietRijden = false;
  diensten_.koppelStap = false;
}

// The wait text follows every change of the count and of the seconds
// setting, for two trains waiting side by side that ask in turn.
TEST_F(LokVertrek, TheWaitTextFollowsTheCountAndTheSetting) {
  u_lok::TLokRij ander;
  ander.HuidigBlok = Blok(4);
  ander.Automatisch = true;
  struct Stap {
    int32_t seconden, anderSeconden;
    uint8_t toonSec;
    const char *tekst, *anderTekst;
  };
  const std::vector<Stap> stappen = {
      {6, 75, 1, "Vertrek over: 6 sec", "Vertrek over: 1:15 min"},
      {6, 75, 1, "Vertrek over: 6 sec", "Vertrek over: 1:15 min"},
      {5, 75, 1, "Vertrek over: 5 sec", "Vertrek over: 1:15 min"},
      {5, 5, 1, "Vertrek over: 5 sec", "Vertrek over: 5 sec"},
      {5, 5, 0, "Vertrek over: 0:05 min", "Vertrek over: 0:05 min"},
      {4, 75, 0, "Vertrek over: 0:04 min", "Vertrek over: 1:15 min"},
      {4, 3, 1, "Vertrek over: 4 sec", "Vertrek over: 3 sec"},
  };
  for (size_t i = 0; i < stappen.size(); ++i) {
    const Stap& s = stappen[i];
    SCOPED_TRACE(i);
    u_varia::ToonSec = s.toonSec;
    Wachtend(s.seconden);
    ander.Wachttijd = s.anderSeconden;
    rij_.WachtReden.clear();
    ander.WachtReden.clear();
    u_lok::VerwerkVertrek(&rij_);
    u_lok::VerwerkVertrek(&ander);
    EXPECT_EQ(rij_.WachtReden, s.tekst);
    EXPECT_EQ(ander.WachtReden, s.anderTekst);
  }
}

// The departure step while waiting shows how long; a departure minute shows
// the minute until the clock reaches it, then departs in the same step.
TEST_F(LokVertrek, TheWaitTexts) {
  Wachtend(6);
  u_lok::VerwerkVertrek(&rij_);
  EXPECT_EQ(rij_.WachtReden, "Vertrek over: 6 sec");
  rij_.Wachttijd = 0;
  rij_.VertrekTijd = std::string(1, static_cast<char>(7));
  rij_.WachtReden.clear();
  u_lok::VerwerkVertrek(&rij_);
  EXPECT_EQ(rij_.WachtReden, "Vertrekt op:  7 min");
  EXPECT_EQ(rij_.VoorrangTijd, u_tick::kNietGewapend) << "no departure yet";
  mdi_.klokZelfdeMinuut = true;
  rij_.VerplichteStop = true;
  u_lok::VerwerkVertrek(&rij_);
  EXPECT_TRUE(rij_.VertrekTijd.empty());
  EXPECT_EQ(diensten_.eindeRoute, 1);
  EXPECT_FALSE(rij_.VerplichteStop) << "departed in the same step";
}

// A siding group that refuses the departure arms the priority time from the
// block's departure wait; once that time has passed the train goes to the
// end of the raised-priority list and the time is disarmed.
TEST_F(LokVertrek, ARefusingSidingGroupRaisesThePriorityInTime) {
  auto* b = Wachtend(0);
  b->VoorrangNa = 3000;
  u_varfil::TFileOpst record;
  u_varrdn::TOpstelSpoor groep(&record);
  b->OpstelSpoor = &groep;
  mdi_.opstelCode = 3;
  u_lok::VerwerkVertrek(&rij_);
  EXPECT_TRUE(rij_.BlokgroepWacht());
  const int64_t gewapend = u_varia::TickNu + b->GeefVoorrangNa();
  EXPECT_EQ(rij_.VoorrangTijd, gewapend);
  u_varia::TickNu = gewapend;
  u_lok::VerwerkVertrek(&rij_);
  EXPECT_TRUE(mdi_.voorrang.empty()) << "not before the time has passed";
  u_varia::TickNu = gewapend + 1;
  u_lok::VerwerkVertrek(&rij_);
  EXPECT_EQ(mdi_.voorrang, (std::vector<std::pair<u_lok::TLokRij*, bool>>{{&rij_, false}}));
  EXPECT_EQ(rij_.VoorrangTijd, u_tick::kNietGewapend);
  mdi_.opstelCode = 0;
  u_lok::VerwerkVertrek(&rij_);
  EXPECT_FALSE(rij_.BlokgroepWacht());
}

}  // namespace
