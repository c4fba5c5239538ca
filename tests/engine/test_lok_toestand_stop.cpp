// Stopping a locomotive, taking it off the layout, the emergency stop per
// locomotive, blockades and lifting them, giving reserved blocks back and
// moving on into the next block.
#include <gtest/gtest.h>

#include "Wissels.h"
#include "toestandhulp.h"

namespace {

using testhulp::ToestandTest;
using u_varrdn::TBlok;

// Follows a locomotive that loses its journey, or parts of it: by a stop, by removal from the
// layout, by an emergency stop, or by giving reserved blocks back. The fixture makes five blocks,
// where blok_[i] is block i + 1 with id 101 + i, and Rijdend() lays a running automatic journey
// over them. Giving back works from the far end of the reserved blocks towards the train and ends
// at the block it stands in. Tests therefore look at both sides of a reservation, the lists in the
// record and Lok and Status in the block.
class LokStoppen : public ToestandTest {
 protected:
  void SetUp() override {
    ToestandTest::SetUp();
    for (int n = 1; n <= 5; ++n) blok_.push_back(Blk(n));
  }
  // Rij in block 1, next block 2, blocks 3 and 4 reserved, at step 14.
  u_lok::TLokRij& Rijdend() {
    u_lok::TLokRij& r = Rij();
    ZetOpWeg(r, blok_[0], blok_[1], {blok_[2], blok_[3]});
    // Giving a destination also switches automatic running on. The tests below rely on that and do
    // not set it themselves.
    u_lok::ZetNaarBlok(&r, blok_[4], false);
    r.Stap = 14;
    r.GewensteStap = 14;
    return r;
  }
  std::vector<TBlok*> blok_;
};

TEST_F(LokStoppen, APauseKeepsTheJourneyAFullStopGivesEverythingBack) {
  u_lok::TLokRij& r = Rijdend();
  r.StapMoment = u_varia::TickNu + 300;
  // 7 is 1 + 2 + 4. The value 2 asks for a pause and outweighs the other two, so next block,
  // reserved blocks and destination all stay. The step goes to 1, not 0, while the desired step
  // does become 0.
  u_lok::StopLok(&r, 7);
  EXPECT_EQ(r.Stap, 1);
  EXPECT_EQ(r.GewensteStap, 0);
  EXPECT_TRUE(r.Automatisch);
  EXPECT_TRUE(r.PuntControle);
  EXPECT_EQ(r.VolgendBlok, blok_[1]);
  EXPECT_EQ(r.GereserveerdeBlokken, (std::vector<TBlok*>{blok_[2], blok_[3]}));
  EXPECT_EQ(r.NaarBlok, blok_[4]);
  EXPECT_EQ(r.StapMoment, u_tick::kNietGewapend);

  // 5 is 1 + 4, without the pause: 1 gives the next block back, 4 gives up the reserved blocks and
  // ends automatic running.
  u_lok::StopLok(&r, 5);
  EXPECT_FALSE(r.Automatisch);
  EXPECT_EQ(r.VolgendBlok, nullptr);
  EXPECT_TRUE(r.GereserveerdeBlokken.empty());
  EXPECT_EQ(r.NaarBlok, nullptr);
  EXPECT_FALSE(r.PuntControle);
  EXPECT_EQ(r.HuidigBlok, blok_[0]);
  EXPECT_EQ(blok_[0]->Lok, &r);  // the train still stands in its block
  // These indexes are blocks 2 to 4, the ones that were held ahead of the train.
  for (int i : {1, 2, 3}) {
    EXPECT_EQ(blok_[static_cast<size_t>(i)]->Status, 0) << "block " << i + 1;
    EXPECT_EQ(blok_[static_cast<size_t>(i)]->Lok, nullptr) << "block " << i + 1;
  }
  EXPECT_TRUE(r.StilstandVlag);

  // Bit 3: a pause without detector watch.
  u_lok::TLokRij& s = Rijdend();
  u_lok::StopLok(&s, 2 | 8);
  EXPECT_FALSE(s.PuntControle);
  EXPECT_TRUE(s.Automatisch);
}

TEST_F(LokStoppen, WithoutBitZeroTheNextBlockStays) {
  u_lok::TLokRij& r = Rijdend();
  // Just the value 4: the reserved blocks go and automatic running ends, but the next block needs
  // the value 1 as well.
  u_lok::StopLok(&r, 4);
  EXPECT_FALSE(r.Automatisch);
  EXPECT_EQ(r.VolgendBlok, blok_[1]);
  EXPECT_TRUE(r.GereserveerdeBlokken.empty());
}

TEST_F(LokStoppen, ATrailingUnitStopsItsLeaderWithThePauseBit) {
  u_lok::TLokRij& leider = Rijdend();
  u_lok::TLokRij& volger = Rij(8);
  volger.TractieRol = 2;
  volger.Leider = &leider;
  volger.Stap = 14;
  // The stop is passed on to the leader as 5 + 2 = 7, the same pause as in the first test.
  u_lok::StopLok(&volger, 5);
  EXPECT_EQ(volger.Stap, 14);  // not stopped itself
  EXPECT_EQ(leider.Stap, 1);
  EXPECT_TRUE(leider.Automatisch);  // 5 + pause: the journey stays
  EXPECT_EQ(leider.VolgendBlok, blok_[1]);
}

TEST_F(LokStoppen, NetworkMessagesOfAStop) {
  u_varia::NetwerkModus = true;
  u_lok::TLokRij& r = Rijdend();
  r.NetwerkLok = 5;
  r.NetwerkVolgendePc = 3;
  r.StapMoment = u_varia::TickNu + 300;
  // The length has to be given, because the address starts with a zero byte at which a plain
  // literal would end. The two bytes are number 7, high byte first.
  const std::string adres("\x00\x07", 2);
  // Laying out the journey in network mode may send messages too; they must not count as those of
  // the stop.
  frames_.clear();
  u_lok::StopLok(&r, 7);
  // 27 only; the step moments stay.
  EXPECT_EQ(frames_, std::vector<std::string>{u_varnet::MaakBericht(27, adres + "5")});
  EXPECT_EQ(r.StapMoment, u_varia::TickNu + 300);
  frames_.clear();
  u_lok::StopLok(&r, 5);
  ASSERT_GE(frames_.size(), 2u);
  // The number 5 is sent again, so the pause before has not cleared NetwerkLok. The full stop
  // sends 27 before 23 and resets both numbers to -1 afterwards.
  EXPECT_EQ(frames_[0], u_varnet::MaakBericht(27, adres + "5"));
  EXPECT_EQ(frames_[1], u_varnet::MaakBericht(23, adres + "3"));
  EXPECT_EQ(r.NetwerkLok, -1);
  EXPECT_EQ(r.NetwerkVolgendePc, -1);
  EXPECT_TRUE(r.NetwerkTestKlaar);
}

TEST_F(LokStoppen, TakenOffTheLayout) {
  u_lok::TLokRij& r = Rijdend();
  u_varia::FormOverAutoHide = 1;
  r.Verborgen() = true;
  // The journey has to put the locomotive in the priority list first, otherwise the empty list at
  // the end would prove nothing.
  ASSERT_EQ(tmdi_.VerhoogdeVoorrang.size(), 1u);
  u_lok::HaalLokVanBaan(&r);
  EXPECT_EQ(r.HuidigBlok, nullptr);
  EXPECT_EQ(r.VolgendBlok, nullptr);
  EXPECT_EQ(r.NaarBlok, nullptr);
  EXPECT_FALSE(r.Automatisch);
  // Unlike after a full stop, the block under the train is given up as well.
  EXPECT_EQ(blok_[0]->Lok, nullptr);
  EXPECT_FALSE(r.Verborgen());
  EXPECT_EQ(tmdi_.verborgen.size(), 1u);
  EXPECT_EQ(tmdi_.claimsWeg, std::vector<int32_t>{7});
  EXPECT_EQ(tmdi_.baanoverzicht, std::vector<std::string>{""});
  EXPECT_TRUE(tmdi_.VerhoogdeVoorrang.empty());
}

TEST_F(LokStoppen, EmergencyStopPerLocomotive) {
  struct Geval {
    const char* naam;
    bool nulNood, initWisOpn;
    uint8_t systeem;
    uint8_t stap, gewenst;
    bool vastgehouden;
    uint8_t stapNa;
  };
  // A moving locomotive is held, with its step kept, when InitWisOpn is on and NulNood is off.
  // NulNood sets the step to 0 instead, and system 8 does so even without it. A desired step of 0
  // prevents that: in the last case step 14 stays.
  const Geval gevallen[] = {
      {"vasthouden", false, true, 1, 14, 14, true, 14},
      {"vasthouden, stil", false, true, 1, 0, 0, false, 0},
      {"gewoon", false, false, 1, 14, 14, false, 14},
      {"nulnood", true, true, 1, 14, 14, false, 0},
      {"EDiTS-Pro", false, false, 8, 14, 14, false, 0},
      {"DINAMO zonder nulnood", false, false, 7, 14, 14, false, 14},
      {"nulnood, gewenst 0", true, false, 1, 14, 0, false, 14},
  };
  for (const Geval& g : gevallen) {
    u_varia::NulNood = g.nulNood;
    u_varia::InitWisOpn = g.initWisOpn;
    u_varia::DigitaalSysteem = g.systeem;
    u_lok::TLokRij& r = Rij();
    r.Stap = g.stap;
    r.GewensteStap = g.gewenst;
    // These values are set so that the checks can see them being cleared, which happens in all
    // cases, also where the step stays.
    r.RijdtSinds = 5;
    r.Meetrit = true;
    r.TijdMarkeringen = {1, 2, 3};
    u_lok::VerwerkNoodstop(&r, true);
    EXPECT_EQ(r.Vastgehouden, g.vastgehouden) << g.naam;
    EXPECT_EQ(r.Stap, g.stapNa) << g.naam;
    EXPECT_FALSE(r.Meetrit) << g.naam;
    EXPECT_EQ(r.RijdtSinds, u_tick::kNietGewapend) << g.naam;
    EXPECT_EQ(r.TijdMarkeringen[0], u_tick::kNietGewapend) << g.naam;

    u_lok::VerwerkNoodstop(&r, false);
    EXPECT_FALSE(r.Vastgehouden) << g.naam;
    // Running time starts afresh at the current tick. This also goes for the case that stood
    // still, since the release does not look at the step.
    EXPECT_EQ(r.RijdtSinds, u_varia::TickNu) << g.naam;
  }
}

// ---- blockades and lifting them

TEST_F(LokStoppen, WhatHoldsALocomotiveTheOperatorMayLift) {
  struct Geval {
    const char* naam;
    void (*zet)(u_lok::TLokRij&, TBlok*);
    bool blokkade;
  };
  // An automatic stop counts as a blockade just as long as there is no next block. A train that is
  // ready, with next block and route set, is held by a step moment 100 ticks ahead but not by one
  // a single tick ahead.
  const Geval gevallen[] = {
      {"niets", [](u_lok::TLokRij&, TBlok*) {}, false},
      {"punt", [](u_lok::TLokRij& r, TBlok*) { r.PuntControle = true; }, true},
      {"automatisch gestopt", [](u_lok::TLokRij& r, TBlok*) { r.AutomatischeStop = true; }, true},
      {"automatisch gestopt, volgend blok",
       [](u_lok::TLokRij& r, TBlok* b) {
         r.AutomatischeStop = true;
         r.VolgendBlok = b;
       },
       false},
      {"wachttijd bij keren",
       [](u_lok::TLokRij& r, TBlok*) {
         r.Wachttijd2 = 3;
         r.Automatisch = true;
       },
       true},
      {"klaar maar staptijd ver",
       [](u_lok::TLokRij& r, TBlok* b) {
         r.VolgendBlok = b;
         r.RouteGezet = true;
         r.StapMoment = u_varia::TickNu + 100;
       },
       true},
      {"klaar, staptijd nu",
       [](u_lok::TLokRij& r, TBlok* b) {
         r.VolgendBlok = b;
         r.RouteGezet = true;
         r.StapMoment = u_varia::TickNu + 1;
       },
       false},
      {"blokgroep", [](u_lok::TLokRij& r, TBlok*) { r.BlokgroepWacht() = true; }, true},
  };
  for (const Geval& g : gevallen) {
    u_lok::TLokRij& r = Rij();
    r.HuidigBlok = blok_[0];
    g.zet(r, blok_[1]);
    EXPECT_EQ(u_lok::HeeftBlokkade(&r), g.blokkade) << g.naam;
  }
}

TEST_F(LokStoppen, LiftingAStop) {
  u_lok::TLokRij& r = Rij();
  r.HuidigBlok = blok_[0];
  r.PuntControle = true;
  r.Wachttijd2 = 4;
  // One call lifts one reason. The watched point goes first, and the waiting time needs a second
  // call.
  EXPECT_TRUE(u_lok::OpheffenStop(&r));
  EXPECT_FALSE(r.PuntControle);
  EXPECT_TRUE(r.SnelheidHerberekenen);
  EXPECT_EQ(r.Wachttijd2, 4);  // the watched point was the one thing lifted

  r.StapMoment = u_tick::kNietGewapend;
  EXPECT_TRUE(u_lok::OpheffenStop(&r));
  EXPECT_EQ(r.Wachttijd2, 0);
  // The step moment was not armed and would not have come by itself; lifting sets it to 0 along
  // with the waiting time.
  EXPECT_EQ(r.StapMoment, 0);
  EXPECT_FALSE(u_lok::HeeftBlokkade(&r));
}

TEST_F(LokStoppen, LiftingIsRefusedWhileACouplingStepIsCurrent) {
  u_varfil::TFileDvhe route;
  u_lok::TLokRij& r = Rij();
  r.VasteRoute = &route;
  r.VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>(2);
  // It stands at its coupling step: the step taken up, the index at the next.
  (*r.VasteRouteStappen)[0].Rijgedrag = 11;
  (*r.VasteRouteStappen)[0].VerderAls = "W";
  // This points into the step list, so the list must not be resized after it.
  r.VasteRouteStap = &(*r.VasteRouteStappen)[0];
  r.VasteRouteIndex = 1;
  r.Wachttijd2 = 4;
  // Rijgedrag 11 in the current step makes the call refuse, and the waiting time has to survive
  // the refusal. The watched point below is looked at before this check.
  EXPECT_FALSE(u_lok::OpheffenStop(&r));
  EXPECT_EQ(r.Wachttijd2, 4);
  // A watched point is lifted even then.
  r.PuntControle = true;
  EXPECT_TRUE(u_lok::OpheffenStop(&r));
  EXPECT_FALSE(r.PuntControle);
}

TEST_F(LokStoppen, AnActionStopsByHandOrRunsTheRestoreFollowUp) {
  u_lok::TLokRij& hand = Rij();
  u_lok::ZetHandmatigeStopDoorActie(&hand, true, false);
  EXPECT_FALSE(hand.HandmatigeStop);  // not automatic: left alone

  u_lok::TLokRij& r = Rij();
  r.Automatisch = true;
  r.NaHerstel = true;
  // A stop without the follow-up also drops a follow-up that was still pending.
  u_lok::ZetHandmatigeStopDoorActie(&r, true, false);
  EXPECT_TRUE(r.HandmatigeStop);
  EXPECT_FALSE(r.NaHerstel);
  // Switching off releases the stop even with the follow-up flag set, and does not run the
  // follow-up.
  u_lok::ZetHandmatigeStopDoorActie(&r, false, true);
  EXPECT_FALSE(r.HandmatigeStop);

  // With the follow-up: it stays pending while it did not stop the train.
  r.FunctiesGewijzigd = false;
  u_lok::ZetHandmatigeStopDoorActie(&r, true, true);
  EXPECT_TRUE(r.NaHerstel);
  EXPECT_FALSE(r.HandmatigeStop);
  EXPECT_FALSE(r.FunctiesGewijzigd);
  tlok_.herstelStopt = true;
  u_lok::ZetHandmatigeStopDoorActie(&r, true, true);
  EXPECT_TRUE(r.HandmatigeStop);
  EXPECT_FALSE(r.NaHerstel);
  EXPECT_TRUE(r.FunctiesGewijzigd);
  u_lok::ZetHandmatigeStopDoorActie(&r, true, true);  // already stopped: nothing
  // The two calls with herstelStopt off and then on each ran the follow-up once. The release
  // before them and the repeat on a stopped train did not.
  EXPECT_EQ(tlok_.herstelAanroepen, 2);
}

// ---- giving blocks back

TEST_F(LokStoppen, TheLastBlockGoesBackWithItsIdNeverTheBlockUnderTheTrain) {
  u_lok::TLokRij& r = Rij();
  ZetOpWeg(r, blok_[0], blok_[1], {blok_[2], blok_[3]});
  // Kept apart because TickNu is moved on below, while the expected time still counts from the
  // first release.
  const int64_t t0 = u_varia::TickNu;

  EXPECT_EQ(u_lok::VrijgevenLaatsteBlok(&r), std::vector<TBlok*>{blok_[3]});
  EXPECT_EQ(r.VrijgegevenBlokken, "104");
  EXPECT_EQ(r.VrijgaveTijd, t0 + 500);
  EXPECT_EQ(blok_[3]->Lok, nullptr);
  // Had the second release set the time anew, it would be t0 + 600.
  u_varia::TickNu += 100;
  EXPECT_EQ(u_lok::VrijgevenLaatsteBlok(&r), std::vector<TBlok*>{blok_[2]});
  EXPECT_EQ(u_lok::VrijgevenLaatsteBlok(&r), std::vector<TBlok*>{blok_[1]});
  EXPECT_EQ(r.VrijgegevenBlokken, "104,103,102");
  EXPECT_EQ(r.VrijgaveTijd, t0 + 500);  // set by the first only
  EXPECT_EQ(r.VolgendBlok, nullptr);

  // Nothing ahead: nothing is given back, the train keeps its block.
  EXPECT_TRUE(u_lok::VrijgevenLaatsteBlok(&r).empty());
  EXPECT_EQ(r.HuidigBlok, blok_[0]);
  EXPECT_EQ(blok_[0]->Lok, &r);
  EXPECT_EQ(blok_[0]->Status, 2);
  EXPECT_EQ(r.VrijgegevenBlokken, "104,103,102");
}

TEST_F(LokStoppen, BlocksWithTheNetworkRequestMarkGoAlongAndTheLoopEnds) {
  u_lok::TLokRij& r = Rij();
  ZetOpWeg(r, blok_[0], blok_[1], {blok_[2], blok_[3]});
  // Every block ahead and the one under the train carry the mark.
  tblok_.netwerkAanvraag = {blok_[0], blok_[1], blok_[2]};
  // Block 4 goes as the last one. Blocks 3 and 2 carry the mark and follow in the same call. Block
  // 1 carries it too, but the train stands there, so the loop has to end on that and not on a
  // missing mark.
  EXPECT_EQ(u_lok::VrijgevenLaatsteBlok(&r), (std::vector<TBlok*>{blok_[3], blok_[2], blok_[1]}));
  EXPECT_EQ(r.HuidigBlok, blok_[0]);
  EXPECT_EQ(blok_[0]->Lok, &r);
}

TEST_F(LokStoppen, AGivenBackWatchBlockBecomesTheDestinationAgain) {
  u_lok::TLokRij& r = Rij();
  ZetOpWeg(r, blok_[0], blok_[1]);
  // The case is meant for a train without a previous block, so the setup is checked first.
  ASSERT_EQ(r.VorigBlok, nullptr);
  u_lok::VrijgevenLaatsteBlok(&r);
  EXPECT_EQ(r.NaarBlok, blok_[1]);
}

TEST_F(LokStoppen, GivingBackTheStepBlockAtTheSecondStepEndsTheRoute) {
  u_varfil::TFileDvhe route;
  u_lok::TLokRij& r = Rij();
  ZetOpWeg(r, blok_[0], blok_[1], {blok_[2]});
  r.VasteRoute = &route;
  r.VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>(3);
  r.VasteRouteIndex = 1;
  // Block 3 is both the last reserved block and the block of the current step, and the index 1
  // stands for the second step. The route is a local object, so ending it must just drop the
  // pointer and not delete it.
  r.VasteRouteStapBlok() = blok_[2];
  u_lok::VrijgevenLaatsteBlok(&r);
  EXPECT_EQ(r.VasteRoute, nullptr);
}

TEST_F(LokStoppen, GivingBackDownToABlock) {
  u_lok::TLokRij& r = Rij();
  ZetOpWeg(r, blok_[0], blok_[1], {blok_[2], blok_[3]});
  // The last argument tells whether the named block goes as well: false stops before block 3, true
  // in the call below gives it back too. The next block stays in both cases.
  u_lok::VrijgevenGereserveerdTot(&r, blok_[2], false);
  EXPECT_EQ(r.GereserveerdeBlokken, std::vector<TBlok*>{blok_[2]});
  EXPECT_TRUE(r.SnelheidHerberekenen);
  u_lok::VrijgevenGereserveerdTot(&r, blok_[2], true);
  EXPECT_TRUE(r.GereserveerdeBlokken.empty());
  EXPECT_EQ(r.VolgendBlok, blok_[1]);

  // A block that is not reserved: everything ahead goes, the train stays.
  u_lok::TLokRij& s = Rij(8);
  // Blocks 3 and 4 can be used again because the first locomotive has just given them back. Block
  // 1, named in the call below, is still under that locomotive and not on this journey.
  ZetOpWeg(s, blok_[4], blok_[3], {blok_[2]});
  u_lok::VrijgevenGereserveerdTot(&s, blok_[0], false);
  EXPECT_TRUE(s.GereserveerdeBlokken.empty());
  EXPECT_EQ(s.VolgendBlok, nullptr);
  EXPECT_EQ(s.HuidigBlok, blok_[4]);
  EXPECT_EQ(blok_[4]->Lok, &s);
}

TEST_F(LokStoppen, GivingBackDownToASharedTurnout) {
  Wissels::TWissel wissel;
  u_lok::TLokRij& r = Rij();
  ZetOpWeg(r, blok_[0], blok_[1], {blok_[2], blok_[3]});
  tblok_.wisselBlokken[&wissel] = blok_[2];
  wissel.ReserveringLok = &r;
  // Holding the reservation of the turnout is not enough; it also has to be in WachtObjecten.
  u_lok::VrijgevenTotWissel(&r, &wissel);  // not waited for: nothing
  EXPECT_EQ(r.GereserveerdeBlokken.size(), 2u);
  r.WachtObjecten.push_back(&wissel);
  u_lok::VrijgevenTotWissel(&r, &wissel);
  // The turnout belongs to block 3, and that block is given back too: first 104, then 103. The
  // next block stays.
  EXPECT_TRUE(r.GereserveerdeBlokken.empty());
  EXPECT_EQ(r.VolgendBlok, blok_[1]);
  EXPECT_EQ(r.VrijgegevenBlokken, "104,103");
}

TEST_F(LokStoppen, OnIntoTheNextBlockWithoutAReport) {
  u_lok::TLokRij& r = Rij();
  ZetOpWeg(r, blok_[0], blok_[1]);
  // The marked block lies outside the journey. Its own flag and the pointer in the record have to
  // be cleared together, or one of them would keep a mark the other no longer knows.
  blok_[3]->Markeer(true);
  r.GemarkeerdBlok = blok_[3];
  u_lok::NaarVolgendBlok(&r);
  // Previous, current and next block all move up one place, which leaves no next block.
  EXPECT_EQ(r.VorigBlok, blok_[0]);
  EXPECT_EQ(r.HuidigBlok, blok_[1]);
  EXPECT_EQ(r.VolgendBlok, nullptr);
  EXPECT_EQ(blok_[1]->Lok, &r);
  EXPECT_FALSE(blok_[3]->Gemarkeerd);
  EXPECT_EQ(r.GemarkeerdBlok, nullptr);
}

}  // namespace
