// DINAMO block cards of a train: emptying its module chain releases every
// card it held, and starting the chain again binds the card of the block the
// train stands in, so that the train is driven through it once more.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "posities.h"
#include "staphulp.h"
#include "u_lok_automatisch.h"
#include "u_lok_claim.h"
#include "u_lok_positie.h"
#include "u_lok_volgend.h"

namespace {

using u_varrdn::TBezetmelder;
using u_varrdn::TBlok;

class BlokmoduleKeten : public testhulp::PositieTest {
 protected:
  void SetUp() override {
    PositieTest::SetUp();
    u_varia::DigitaalSysteem = 7;
    u_varia::DinVersie = 30;
    u_varia::BlokSysteem = true;
  }
  void TearDown() override {
    for (TBezetmelder* m : mdi_.Bezetmelders) m->WisLok(nullptr);
    u_varia::DinVersie = 0;
    u_varia::BlokSysteem = false;
    PositieTest::TearDown();
  }
  // Block Nummer driven by block card Kaart (0: none).
  TBlok* KaartBlok(int Nummer, int Kaart) {
    TBlok* b = Blok(Nummer);
    if (Kaart > 0) {
      auto* m = new TBezetmelder;
      m->Nummer = Kaart;
      m->Soort = "DBA";
      mdi_.Bezetmelders.push_back(m);
      b->BlokModule = m;
    }
    return b;
  }
  std::vector<int> Ontkoppeld() const {
    std::vector<int> uit;
    for (const auto& o : centrale_.oproepen)
      if (o.soort == "ontkoppel") uit.push_back(o.adres);
    return uit;
  }
  // The cards now bound to the locomotive.
  std::vector<int> Gebonden(const u_lok::TLokRij& Rij) const {
    std::vector<int> uit;
    for (const TBezetmelder* m : mdi_.Bezetmelders)
      if (m->Lok == &Rij) uit.push_back(m->Nummer);
    return uit;
  }
  static std::vector<int> Keten(const u_lok::TLokRij& Rij) {
    std::vector<int> uit;
    for (const TBezetmelder* m : Rij.DinamoModules) uit.push_back(m ? m->Nummer : -1);
    return uit;
  }
};

TEST_F(BlokmoduleKeten, EmptiedAndStartedAgainFromTheCurrentBlock) {
  struct Geval {
    const char* naam;
    int systeem;
    // Places the locomotive and moves it; the blocks carry card 11, card 12
    // and no card.
    std::function<void(u_lok::TLokRij&, TBlok*, TBlok*, TBlok*)> zet;
    std::vector<int> ontkoppeld;   // cards the station uncouples
    std::vector<int> keten;        // the chain afterwards
    int blokModule;                // the card the train is driven through, 0 none
  };
  const std::vector<Geval> gevallen = {
      {"standing, the next block reserved: its card is let go", 7,
       [](u_lok::TLokRij& r, TBlok* a, TBlok* b, TBlok*) {
         u_lok::ZetInBlok(&r, a);
         u_lok::ZetVolgendBlok(&r, b);
       },
       {11, 12}, {11}, 11},
      {"entered the next block, its card at the head of the chain", 7,
       [](u_lok::TLokRij& r, TBlok* a, TBlok* b, TBlok*) {
         u_lok::ZetInBlok(&r, a);
         u_lok::ZetVolgendBlok(&r, b);
         u_lok::BijwerkenBlokmoduleKeten(r, a->BlokModule, false);
         u_lok::ZetVorigBlok(&r, a);
         r.HuidigBlok = b;
         r.VolgendBlok = nullptr;
       },
       {12}, {12}, 12},
      {"a block without card: nothing is bound", 7,
       [](u_lok::TLokRij& r, TBlok* a, TBlok*, TBlok* c) {
         u_lok::ZetInBlok(&r, a);
         r.HuidigBlok = c;
       },
       {11}, {}, 0},
      {"another system: the chain is only emptied", 1,
       [](u_lok::TLokRij& r, TBlok*, TBlok*, TBlok* c) {
         r.HuidigBlok = c;
         r.DinamoModules = {nullptr};
       },
       {}, {}, 0},
  };
  int basis = 0;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Fresh blocks for every case; the cards of earlier cases are let go.
    for (TBezetmelder* m : mdi_.Bezetmelders) m->WisLok(nullptr);
    basis += 10;
    u_varia::DigitaalSysteem = 7;
    TBlok* a = KaartBlok(basis + 1, 11);
    TBlok* b = KaartBlok(basis + 2, 12);
    TBlok* c = KaartBlok(basis + 3, 0);
    u_lok::TLokRij rij;
    rij.Protocol = "DD";
    g.zet(rij, a, b, c);
    u_varia::DigitaalSysteem = g.systeem;
    centrale_.oproepen.clear();

    u_lok::WisBlokModuleKeten(rij);
    EXPECT_TRUE(rij.DinamoModules.empty());
    EXPECT_EQ(rij.BlokModule, nullptr);
    EXPECT_EQ(Gebonden(rij), std::vector<int>{});
    EXPECT_EQ(Ontkoppeld(), g.ontkoppeld);

    rij.Zenden = rij.Zenden2 = false;
    u_lok::StartBlokModuleKeten(rij);
    EXPECT_EQ(Keten(rij), g.keten);
    EXPECT_EQ(Gebonden(rij), g.keten);
    EXPECT_EQ(rij.BlokModule ? rij.BlokModule->Nummer : 0, g.blokModule);
    EXPECT_EQ(rij.EersteModule ? rij.EersteModule->Nummer : 0, g.blokModule);
    // Bound again, the card gets the locomotive's command again.
    EXPECT_EQ(rij.Zenden, g.blokModule != 0);
    rij.HuidigBlok = nullptr;
    rij.VolgendBlok = nullptr;
  }
}

// Switched to hand driving, a train keeps being driven through the card of
// the block it stands in; the card of the block it had reserved is free.
TEST_F(BlokmoduleKeten, SwitchingAutomaticOffKeepsTheCurrentCard) {
  TBlok* a = KaartBlok(1, 11);
  TBlok* b = KaartBlok(2, 12);
  u_lok::TLokRij rij;
  rij.Protocol = "DD";
  u_lok::ZetInBlok(&rij, a);
  u_lok::ZetVolgendBlok(&rij, b);
  ASSERT_TRUE(rij.Automatisch);
  ASSERT_EQ(Keten(rij), (std::vector<int>{11, 12}));
  u_lok::ZetAutomatisch(&rij, false, false, false);
  EXPECT_EQ(Keten(rij), std::vector<int>{11});
  EXPECT_EQ(Gebonden(rij), std::vector<int>{11});
  EXPECT_EQ(rij.BlokModule, a->BlokModule);
  EXPECT_EQ(b->BlokModule->Lok, nullptr);
  rij.HuidigBlok = nullptr;
  rij.VolgendBlok = nullptr;
}

// A train that runs onto its own tail takes its next block with a chain
// that starts again from the card of its own block; the tail's cards go.
class StaartKaarten : public testhulp::StapTest {
 protected:
  void SetUp() override {
    StapTest::SetUp();
    u_varia::DigitaalSysteem = 7;
    u_varia::DinVersie = 30;
    u_varia::BlokSysteem = true;
    for (int i = 1; i <= 3; ++i) {
      b_[i] = Blok(i);
      auto* m = new TBezetmelder;
      m->Nummer = 10 + i;
      m->Soort = "DBA";
      mdi_.Bezetmelders.push_back(m);
      b_[i]->BlokModule = m_[i] = m;
    }
  }
  void TearDown() override {
    for (TBezetmelder* m : mdi_.Bezetmelders) m->WisLok(nullptr);
    u_varia::DinVersie = 0;
    u_varia::BlokSysteem = false;
    StapTest::TearDown();
  }
  TBlok* b_[4] {};
  TBezetmelder* m_[4] {};
};

TEST_F(StaartKaarten, TheChainStartsAgainFromTheOwnBlock) {
  struct Geval {
    const char* naam;
    bool staart;
    std::vector<int> ontkoppeld;
    std::vector<int> keten;
  };
  const std::vector<Geval> gevallen = {
      {"onto its own tail", true, {13, 11}, {11, 12}},
      {"no tail: the chain grows", false, {}, {13, 11, 12}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    for (TBezetmelder* m : mdi_.Bezetmelders) m->WisLok(nullptr);
    centrale_.oproepen.clear();
    rij_.Protocol = "DD";
    rij_.VolgendBlok = nullptr;
    Plaats(b_[3], b_[1]);
    b_[1]->Lok = &rij_;
    b_[2]->Lok = nullptr;
    b_[2]->Status = 0;
    // The chain still holds the card of the block it came from.
    rij_.DinamoModules = {m_[3], m_[1]};
    rij_.EersteModule = m_[3];
    rij_.LaatsteModule = m_[1];
    m_[3]->ZetLok(&rij_, false, false, false);
    m_[1]->ZetLok(&rij_, false, false, false);
    rij_.StaartBlokken = g.staart ? "101,103" : "";
    rij_.StaartBlok = g.staart ? b_[1] : nullptr;
    rij_.VerwachtePunten = {"x"};
    diensten_.reservering = {b_[2]};
    u_lok::BepaalVolgendBlok(rij_, true);
    ASSERT_EQ(rij_.VolgendBlok, b_[2]);
    std::vector<int> ontkoppeld, keten;
    for (const auto& o : centrale_.oproepen)
      if (o.soort == "ontkoppel") ontkoppeld.push_back(o.adres);
    for (const TBezetmelder* m : rij_.DinamoModules) keten.push_back(m->Nummer);
    EXPECT_EQ(ontkoppeld, g.ontkoppeld);
    EXPECT_EQ(keten, g.keten);
    EXPECT_EQ(m_[3]->Lok == &rij_, !g.staart);
    EXPECT_EQ(m_[2]->Lok, &rij_);
  }
}

}  // namespace
