// Claimed objects of a run record, the tests whether blocks belong to the
// locomotive's way, and the DINAMO module chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reserveerhulp.h"
#include "u_lok_claim.h"
#include "u_varrdn_bezet.h"

namespace {

using testhulp::ReserveerTest;
using u_varrdn::TBlok;

// The way: previous V, current H, next N, reserved A then B; X elsewhere.
class WegLokTest : public ReserveerTest {
 public:
  // The way exists in the run record alone; the blocks get no status or locomotive here. A test
  // that depends on those has to set them itself, as the release test does.
  void SetUp() override {
    ReserveerTest::SetUp();
    v_ = B(1);
    h_ = B(2);
    n_ = B(3);
    a_ = B(4);
    b_ = B(5);
    x_ = B(6);
    lok_->VorigBlok = v_;
    lok_->HuidigBlok = h_;
    lok_->VolgendBlok = n_;
    lok_->GereserveerdeBlokken = {a_, b_};
  }
  TBlok *v_ = nullptr, *h_ = nullptr, *n_ = nullptr, *a_ = nullptr, *b_ = nullptr, *x_ = nullptr;
};

// A pair has to be adjacent and in driving order. N to B skips A and B to A runs backwards, so
// both fail. V to H lies behind the train and is accepted solely by the variant that includes the
// previous block. A null on either side gives false.
TEST_F(WegLokTest, BlockPairsOnTheWayAhead) {
  struct Geval {
    TBlok* van;
    TBlok* naar;
    bool paar;      // IsBlokpaarVanLok (waits ignored)
    bool ofVorig;   // IsBlokpaarOfVorigVanLok
  };
  const std::vector<Geval> gevallen = {
      {h_, n_, true, true},   {n_, a_, true, true},    {a_, b_, true, true},   {n_, b_, false, false},
      {b_, a_, false, false}, {v_, h_, false, true},   {b_, x_, false, false}, {nullptr, n_, false, false},
      {h_, nullptr, false, false},
  };
  for (size_t i = 0; i < gevallen.size(); ++i) {
    SCOPED_TRACE(i);
    const Geval& g = gevallen[i];
    EXPECT_EQ(u_lok::IsBlokpaarVanLok(lok_, g.van, g.naar, true), g.paar);
    EXPECT_EQ(u_lok::IsBlokpaarOfVorigVanLok(lok_, g.van, g.naar), g.ofVorig);
  }
}

TEST_F(WegLokTest, WaitsKeepAPairOffTheWay) {
  // The pair itself does not change; the wait takes it off the way. The last argument set to true
  // looks past this wait, but not past the wait for the server tested below.
  lok_->WachtOpKruising = true;
  EXPECT_FALSE(u_lok::IsBlokpaarVanLok(lok_, h_, n_, false));
  EXPECT_TRUE(u_lok::IsBlokpaarVanLok(lok_, h_, n_, true));
  lok_->WachtOpKruising = false;
  // A network block while the locomotive waits for the server: not even ignoring waits.
  n_->Netwerk = true;
  lok_->NetwerkStatus = 1;
  EXPECT_FALSE(u_lok::IsBlokpaarVanLok(lok_, h_, n_, true));
  lok_->NetwerkStatus = 0;
  EXPECT_TRUE(u_lok::IsBlokpaarVanLok(lok_, h_, n_, false));
}

// The current block counts only when the caller asks for it. The previous block never counts here,
// even though the train has just come from it.
TEST_F(WegLokTest, BlockOfTheLocomotive) {
  struct Geval {
    TBlok* blok;
    bool zonderHuidig, metHuidig;
  };
  for (const Geval& g : std::vector<Geval> {
           {n_, true, true}, {a_, true, true}, {b_, true, true}, {h_, false, true}, {v_, false, false}, {x_, false, false}})
  {
    SCOPED_TRACE(g.blok->Id);
    EXPECT_EQ(u_lok::IsBlokVanLok(lok_, g.blok, false), g.zonderHuidig);
    EXPECT_EQ(u_lok::IsBlokVanLok(lok_, g.blok, true), g.metHuidig);
  }
}

// The signal at the end of the reserved way opens towards X, a block not reserved yet. With
// SeinExtra at 2, having A alone is too little and A with B is enough; with 0, A alone will do. A
// stopped train keeps it closed even with both reserved.
TEST_F(WegLokTest, SignalPairForTheLastReservedBlock) {
  struct Geval {
    const char* naam;
    int seinExtra;
    size_t gereserveerd;   // how many of A, B are reserved
    bool negeerExtra;
    bool gestopt;
    bool sein;
  };
  const std::vector<Geval> gevallen = {
      {"seinextra 2, one reserved", 2, 1, false, false, false},
      {"seinextra 2, two reserved", 2, 2, false, false, true},
      {"seinextra 0: the next block suffices", 0, 1, false, false, true},
      {"seinextra 2 ignored by the block", 2, 1, true, false, true},
      {"stopped", 0, 2, false, true, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_varia::SeinExtra = g.seinExtra;
    // The list is filled again and then cut to length, so with one reserved the last block is A,
    // and with two it is B.
    lok_->GereserveerdeBlokken.assign({a_, b_});
    lok_->GereserveerdeBlokken.resize(g.gereserveerd);
    lok_->Gestopt = g.gestopt;
    TBlok* laatste = lok_->GereserveerdeBlokken.back();
    laatste->NegeerExtraReservering = g.negeerExtra;
    EXPECT_EQ(u_lok::IsBlokpaarVoorSein(lok_, laatste, x_), g.sein);
    // The blocks are shared by all cases, so the mark is taken off before it can open the signal
    // in a later one.
    laatste->NegeerExtraReservering = false;
  }
  lok_->Gestopt = false;
  u_varia::SeinExtra = 0;
  // From the current block the signal opens as soon as there is a next block.
  EXPECT_TRUE(u_lok::IsBlokpaarVoorSein(lok_, h_, x_));
  // With no next block and nothing reserved, the signal from the current block still opens towards
  // the previous block V, but not towards X.
  lok_->VolgendBlok = nullptr;
  lok_->GereserveerdeBlokken.clear();
  EXPECT_TRUE(u_lok::IsBlokpaarVoorSein(lok_, h_, v_));
  EXPECT_FALSE(u_lok::IsBlokpaarVoorSein(lok_, h_, x_));
}

TEST_F(WegLokTest, ReleasingClaimedObjectsKeepsTheCurrentBlockAndOtherTrainsCards) {
  h_->Lok = lok_;
  h_->Status = 2;
  x_->Lok = lok_;
  x_->Status = 1;
  u_lok::TLokRij* ander = Rij(9);
  auto* eigenKaart = new u_varrdn::TBezetmelder;
  auto* andereKaart = new u_varrdn::TBezetmelder;
  eigenKaart->Lok = lok_;
  andereKaart->Lok = ander;
  baan_.Bezetmelders = {eigenKaart, andereKaart};
  // The claimed list holds untyped pointers to blocks and cards alike. This address belongs to
  // neither and stands for an object the track does not know: it has to be dropped from the list
  // without being used as a block or card.
  int onbekend = 0;
  lok_->Geclaimd = {h_, x_, eigenKaart, andereKaart, &onbekend};
  u_lok::VrijgevenObjecten(*lok_);
  // The list is emptied completely, also of the entries that were not released. H keeps its status
  // and locomotive because the train stands in it, and the other card is left alone because its
  // Lok is another train.
  EXPECT_TRUE(lok_->Geclaimd.empty());
  EXPECT_EQ(h_->Status, 2);
  EXPECT_EQ(h_->Lok, lok_);
  EXPECT_EQ(x_->Status, 9);
  EXPECT_TRUE(eigenKaart->Vrijgegeven);
  EXPECT_FALSE(andereKaart->Vrijgegeven);
}

TEST_F(WegLokTest, ModuleChainMovesOnPastPassedModules) {
  std::vector<u_varrdn::TBezetmelder*> m;
  for (int16_t i = 1; i <= 3; ++i) {
    auto* kaart = new u_varrdn::TBezetmelder;
    kaart->Nummer = static_cast<int16_t>(20 + i);
    baan_.Bezetmelders.push_back(kaart);
    m.push_back(kaart);
  }
  // A reference to the chain in the run record, so assigning to it below resets the record's own
  // chain.
  auto& keten = lok_->BlokModuleKeten();
  // The last module passed changes nothing.
  keten = m;
  u_lok::BijwerkenBlokmoduleKeten(*lok_, m[2], false);
  EXPECT_EQ(keten, m);
  EXPECT_TRUE(baan_.ontkoppeld.empty());
  // The call above marked this module as passed. The mark is cleared so that it does not count in
  // the part that follows.
  m[2]->Gepasseerd = false;
  // The second without the first: the head stays until the first is passed.
  u_lok::BijwerkenBlokmoduleKeten(*lok_, m[1], false);
  EXPECT_EQ(keten, m);
  // Once the head is passed, the earlier mark on the second module counts too, and both leave the
  // chain together. Module 23 becomes the head, and a single action is recorded, for that new head
  // and not for the two dropped.
  u_lok::BijwerkenBlokmoduleKeten(*lok_, m[0], false);
  EXPECT_EQ(keten, std::vector<u_varrdn::TBezetmelder*> {m[2]});
  EXPECT_EQ(lok_->BlokModule, m[2]);
  EXPECT_EQ(baan_.ontkoppeld, (std::vector<std::pair<uint16_t, uint8_t>> {{23, 0}}));
  // With the ones before it: the second drops the first two at once.
  keten = m;
  baan_.ontkoppeld.clear();
  u_lok::BijwerkenBlokmoduleKeten(*lok_, m[1], true);
  EXPECT_EQ(keten, std::vector<u_varrdn::TBezetmelder*> {m[2]});
  EXPECT_EQ(lok_->BlokModule, m[2]);
  // Two modules dropped in one call still give one recorded action.
  EXPECT_EQ(baan_.ontkoppeld.size(), 1u);
  EXPECT_TRUE(u_lok::IsBlokModuleInKeten(lok_, m[2]));
  EXPECT_FALSE(u_lok::IsBlokModuleInKeten(lok_, m[0]));
}

}  // namespace
