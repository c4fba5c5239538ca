// Automatic running on and off, the start of an automatic journey, the
// running questions, and readiness to depart.
#include <gtest/gtest.h>

#include "toestandhulp.h"

namespace {

using testhulp::ToestandTest;
using u_varrdn::TBlok;

class LokAutomatisch : public ToestandTest {};

TEST_F(LokAutomatisch, SwitchingOnResetsTheRunStateOnceAndRaisesThePriority) {
  TBlok* blok = Blk(1);
  u_lok::TLokRij& r = Rij();
  u_lok::ZetInBlok(&r, blok);
  blok->Knipperen = true;
  r.VirtueelAfstand = 12;
  r.StapLimiet = 3;
  r.BlokAfstand = 5;
  r.VolgendeLocUitlezing = 0;
  u_varia::DigitaalSysteem = 15;
  tmdi_.communicatie = true;

  u_lok::ZetAutomatisch(&r, true, false, false);
  EXPECT_TRUE(r.Automatisch);
  EXPECT_TRUE(r.FunctiesGewijzigd);
  EXPECT_EQ(r.VirtueelAfstand, -1.0);
  EXPECT_EQ(r.StapLimiet, 255);
  EXPECT_EQ(r.BlokAfstand, 0);
  EXPECT_EQ(r.VolgendeLocUitlezing, u_tick::kNietGewapend);
  EXPECT_FALSE(blok->Knipperen);
  EXPECT_EQ(tmdi_.VerhoogdeVoorrang, std::vector<u_lok::TLokRij*>{&r});
  ASSERT_EQ(tmdi_.massoth.size(), 1u);
  EXPECT_EQ(tmdi_.massoth[0], std::make_pair(uint16_t{7}, true));

  // Already automatic: nothing at all, no second priority entry or claim.
  tmdi_.VerhoogdeVoorrang.clear();
  r.VirtueelAfstand = 40;
  u_lok::ZetAutomatisch(&r, true, false, false);
  EXPECT_TRUE(tmdi_.VerhoogdeVoorrang.empty());
  EXPECT_EQ(tmdi_.massoth.size(), 1u);
  EXPECT_EQ(r.VirtueelAfstand, 40);
}

TEST_F(LokAutomatisch, ARestoreLeavesThePriorityAlone) {
  u_lok::TLokRij& r = Rij();
  tmdi_.herstellen = true;
  u_lok::ZetAutomatisch(&r, true, false, false);
  EXPECT_TRUE(r.Automatisch);
  EXPECT_TRUE(tmdi_.VerhoogdeVoorrang.empty());
}

TEST_F(LokAutomatisch, SwitchingOffClearsTheJourneyAndReportsThePriorityOff) {
  TBlok* huidig = Blk(1);
  TBlok* doel = Blk(3);
  u_lok::TLokRij& r = Rij();
  u_lok::ZetInBlok(&r, huidig);
  u_lok::ZetNaarBlok(&r, doel, false);
  ASSERT_TRUE(r.Automatisch);
  ASSERT_EQ(tmdi_.VerhoogdeVoorrang.size(), 1u);
  r.VerplichteStop = r.AutomatischeStop = r.HandmatigeStop = true;
  r.VirtuelePunten.push_back(std::make_unique<u_lok::TLokObject>());
  r.VirtueleSnelheidspunten.push_back(std::make_unique<u_lok::TLokObject>());
  r.MassothStatus = 1;
  u_varia::DigitaalSysteem = 15;
  tmdi_.log.clear();

  u_lok::ZetAutomatisch(&r, false, false, false);
  EXPECT_FALSE(r.Automatisch);
  EXPECT_EQ(r.NaarBlok, nullptr);
  EXPECT_FALSE(r.VerplichteStop);
  EXPECT_FALSE(r.AutomatischeStop);
  EXPECT_FALSE(r.HandmatigeStop);
  EXPECT_TRUE(r.Versturen());
  EXPECT_EQ(r.VolgendeLocUitlezing, 0);  // read back at once
  EXPECT_TRUE(r.VirtuelePunten.empty());
  EXPECT_TRUE(r.VirtueleSnelheidspunten.empty());
  EXPECT_EQ(tlok_.virtueelVrij, 2);
  EXPECT_TRUE(tmdi_.VerhoogdeVoorrang.empty());
  ASSERT_EQ(tmdi_.log.size(), 1u);
  EXPECT_EQ(tmdi_.log[0].first, 131072u);
  EXPECT_EQ(tmdi_.log[0].second, "Loc \"Loc7\" uit verhoogde voorrang (blok 1)");
  ASSERT_EQ(tmdi_.massoth.size(), 1u);
  EXPECT_EQ(tmdi_.massoth[0], std::make_pair(uint16_t{7}, false));
}

TEST_F(LokAutomatisch, ShuntingEndsUnlessSwitchedOffInAShuntingTypeOnTheKmhTable) {
  struct Geval {
    bool aan;
    int32_t rangeerType;
    uint8_t rijdenMet;
    bool blijftRangeren;
  };
  const Geval gevallen[] = {
      {true, 9, 1, false},   // switching on always ends shunting
      {false, 0, 1, false},  // no shunting train type
      {false, 9, 2, false},  // decoder steps
      {false, 9, 1, true},   // off, with a shunting type, on the km/h table
  };
  for (const Geval& g : gevallen) {
    u_lok::TLokRij& r = Rij();
    r.Automatisch = !g.aan;
    r.Rangeren = true;
    r.TreintypeLok = 4;
    r.SnelheidsModus = g.rijdenMet;
    u_varia::Rangeer = g.rangeerType;
    tlok_.treintypes.clear();
    u_lok::ZetAutomatisch(&r, g.aan, false, false);
    EXPECT_EQ(r.Rangeren, g.blijftRangeren) << g.aan << " " << g.rangeerType << " " << int(g.rijdenMet);
    EXPECT_EQ(tlok_.treintypes, g.blijftRangeren ? std::vector<int32_t>{} : std::vector<int32_t>{4});
  }
}

TEST_F(LokAutomatisch, RunningAndBusyQuestions) {
  TBlok* volgend = Blk(2);
  u_lok::TLokRij& r = Rij();
  EXPECT_FALSE(u_lok::IsRijdend(&r, 0));
  EXPECT_FALSE(r.IsRijdendBewaard);
  r.Stap = 3;
  EXPECT_TRUE(u_lok::IsRijdend(&r, 2));
  EXPECT_FALSE(r.IsRijdendBewaard);  // kind 2 does not remember
  EXPECT_TRUE(u_lok::IsRijdend(&r, 1));  // not running at the last remembering
  EXPECT_TRUE(u_lok::IsRijdend(&r, 0));
  EXPECT_TRUE(r.IsRijdendBewaard);
  EXPECT_FALSE(u_lok::IsRijdend(&r, 1));  // already running then
  EXPECT_FALSE(u_lok::IsRijdend(&r, 3));
  r.Stap = 0;
  r.VolgendBlok = volgend;
  EXPECT_TRUE(u_lok::IsRijdend(&r, 2));
  r.VolgendBlok = nullptr;
  r.StopReeks = "x";
  EXPECT_FALSE(u_lok::IsRijdend(&r, 2));  // phase 0
  r.StopReeksFase = 2;
  EXPECT_TRUE(u_lok::IsRijdend(&r, 2));

  EXPECT_FALSE(u_lok::IsBezig(nullptr));
  EXPECT_TRUE(u_lok::IsBezig(&r));  // a stop sequence, no point watched
  r.PuntControle = true;
  EXPECT_FALSE(u_lok::IsBezig(&r));
  r.Stap = 1;
  EXPECT_TRUE(u_lok::IsBezig(&r));
}

TEST_F(LokAutomatisch, ReadyToDepartNeedsTheRouteAndNothingHolding) {
  TBlok* volgend = Blk(2);
  struct Geval {
    const char* naam;
    void (*zet)(u_lok::TLokRij&);
    bool klaar;
  };
  const Geval gevallen[] = {
      {"klaar", [](u_lok::TLokRij&) {}, true},
      {"geen route", [](u_lok::TLokRij& r) { r.RouteGezet = false; }, false},
      {"opstelselectie", [](u_lok::TLokRij& r) { r.HccmOpstelSelectie = true; }, false},
      {"overweg", [](u_lok::TLokRij& r) { r.OverwegTijd = u_varia::TickNu + 1; }, false},
      {"overweg voorbij", [](u_lok::TLokRij& r) { r.OverwegTijd = u_varia::TickNu; }, true},
      {"netwerk", [](u_lok::TLokRij& r) { r.NetwerkWacht = true; }, false},
      {"punt", [](u_lok::TLokRij& r) { r.PuntControle = true; }, false},
      {"kruising zonder netwerk", [](u_lok::TLokRij& r) { r.WachtOpKruising = true; }, true},
  };
  for (const Geval& g : gevallen) {
    u_lok::TLokRij& r = Rij();
    r.RouteGezet = true;
    r.VolgendBlok = volgend;
    g.zet(r);
    EXPECT_EQ(u_lok::IsStartKlaar(&r), g.klaar) << g.naam;
  }
  u_varia::NetwerkModus = true;
  u_lok::TLokRij& r = Rij();
  r.RouteGezet = true;
  r.VolgendBlok = volgend;
  r.WachtOpKruising = true;
  EXPECT_FALSE(u_lok::IsStartKlaar(&r));
  r.WachtOpKruising = false;
  volgend->NetwerkBezet = true;
  EXPECT_FALSE(u_lok::IsStartKlaar(&r));
  r.NetwerkStatus = 2;
  EXPECT_TRUE(u_lok::IsStartKlaar(&r));
}

// ---- the start of an automatic journey

class LokStart : public ToestandTest {
 protected:
  void SetUp() override {
    ToestandTest::SetUp();
    start_ = Blk(1);
    for (int n = 2; n <= 4; ++n) doelen_.push_back(Blk(n));
    // Trains entering the start block may leave it for each of the blocks.
    auto herkomst = std::make_unique<u_varrdn::TBlokHerkomst>();
    for (TBlok* doel : doelen_) {
      auto uitgang = std::make_unique<u_varrdn::TBlokUitgang>();
      uitgang->Blok = start_;
      uitgang->Naar = doel;
      herkomst->Uitgangen.push_back(std::move(uitgang));
    }
    start_->Herkomsten.push_back(std::move(herkomst));
    u_varfil::LijstDvhe = std::make_unique<u_varfil::TLijst<u_varfil::TFileDvhe>>();
  }
  u_varfil::TFileDvhe* Route(int32_t Id, uint16_t NetId, int32_t EersteBlok) {
    auto route = std::make_unique<u_varfil::TFileDvhe>();
    route->id = Id;
    route->netwerkid = NetId;
    route->eersteblok = EersteBlok;
    u_varfil::TFileDvhe* p = route.get();
    u_varfil::LijstDvhe->Add(std::to_string(Id), std::move(route));
    return p;
  }
  // Starts with the draws scripted to Trek; returns the destination and the
  // sizes of the lists drawn from.
  TBlok* Start(int Trek, uint16_t Net1 = 0, uint16_t Net2 = 0, const std::string& Uit = {}) {
    getrokken_.clear();
    u_willekeur::ZetScript([this, Trek](int n) {
      getrokken_.push_back(n);
      return Trek;
    });
    if (r_) u_lok::ZetInBlok(r_, nullptr);
    r_ = &Rij();
    u_lok::ZetInBlok(r_, start_);
    u_lok::StartAutomatischRijden(r_, Net1, Net2, Uit);
    return r_->NaarBlok;
  }
  TBlok* start_ = nullptr;
  std::vector<TBlok*> doelen_;
  std::vector<int> getrokken_;
  u_lok::TLokRij* r_ = nullptr;
};

TEST_F(LokStart, RandomAmongTheFreeCandidatesElseAmongAllAllowed) {
  doelen_[0]->ZetStatus(2);  // block 2 occupied
  EXPECT_EQ(Start(1), doelen_[2]);
  EXPECT_EQ(getrokken_, std::vector<int>{2});
  EXPECT_TRUE(r_->Automatisch);
  EXPECT_TRUE(r_->FunctiesGewijzigd);

  for (TBlok* b : doelen_) b->ZetStatus(2);
  EXPECT_EQ(Start(0), doelen_[0]);
  EXPECT_EQ(getrokken_, std::vector<int>{3});
}

TEST_F(LokStart, ExcludedWireAndRestrictedBlocksAreNeverChosen) {
  // The excluded block is the only free one: the loose filter keeps it out.
  doelen_[1]->ZetStatus(2);
  doelen_[2]->ZetStatus(2);
  EXPECT_EQ(Start(0, 0, 0, "102"), doelen_[1]);
  EXPECT_EQ(getrokken_, std::vector<int>{2});

  // Only blocks with overhead wire for an electric locomotive.
  for (TBlok* b : doelen_) b->ZetStatus(0);
  doelen_[1]->Bovenleiding = true;
  tlok_.elektrisch = true;
  EXPECT_EQ(Start(0), doelen_[1]);
  EXPECT_EQ(getrokken_, std::vector<int>{1});
  tlok_.elektrisch = false;

  // Nothing allowed: no destination and no draw.
  tlok_.verboden = doelen_;
  EXPECT_EQ(Start(0), nullptr);
  EXPECT_TRUE(getrokken_.empty());
  EXPECT_FALSE(r_->Automatisch);

  // Too short for the train.
  tlok_.verboden.clear();
  tblok_.vrijeLengte = 50;
  EXPECT_EQ(Start(0), nullptr);
}

TEST_F(LokStart, APreferredRouteChoosesItsFirstBlock) {
  Route(1, 0, 104);   // no network number: never preferred
  Route(2, 8, 103);
  Route(3, 8, 102);   // the last route with the second number counts
  Route(4, 5, 999);
  doelen_[0]->ZetStatus(2);  // occupied: the loose filter still offers it

  EXPECT_EQ(Start(0, 9, 8), doelen_[0]);
  EXPECT_TRUE(getrokken_.empty());
  EXPECT_EQ(r_->VolgendeVasteTreinroute, 3);
  ASSERT_EQ(r_->VasteRoutes.size(), 1u);
  EXPECT_EQ(r_->VasteRoutes[0].Id, "3");
  EXPECT_EQ(tlok_.routesGeschreven, 1);

  // The first number wins over the second; its first block is not a
  // candidate, so the destination is drawn from the loose list.
  EXPECT_EQ(Start(2, 5, 8), doelen_[2]);
  EXPECT_EQ(getrokken_, std::vector<int>{3});
  EXPECT_EQ(r_->VolgendeVasteTreinroute, 4);
}

}  // namespace
