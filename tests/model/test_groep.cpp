// Two-direction groups: the direction and distance found per cycle from the
// locomotives on the stretch, handing them to the followers only on a change,
// and the followers' with/against tests, also on a stretch longer than 127
// blocks.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "u_varrdn_groep.h"

#include "modelhulp.h"

using u_varrdn::TBlok;
using u_varrdn::TSeinBesturing;
using u_varrdn::TTweeRichtingsGroep;

namespace {

struct GroepLok : FakeLok {
  bool automatisch = false;
};

// The engine as the groups ask it: which locomotive runs from which block
// into which, and which runs automatically.
class GroepDiensten : public FakeLokDiensten {
 public:
  std::set<std::tuple<TLokRij*, TBlok*, TBlok*>> ritten;
  bool IsAutomatisch(TLokRij* r) override { return static_cast<GroepLok&>(L(r)).automatisch; }
  bool RijdtVanNaar(TLokRij* r, TBlok* Van, TBlok* Naar) override { return ritten.count({r, Van, Naar}) > 0; }
};

class Groep : public ::testing::Test {
 protected:
  // A group of n blocks with a follower for each direction at every block:
  // vooruit[i] leads in list order from block i, terug[i] against it.
  void Maak(int n) {
    for (int i = 0; i < n; ++i) groep.VoegBlokToe(mdi.NieuwBlok(100 + i, static_cast<uint16_t>(i + 1)));
    for (int i = 0; i < n; ++i) {
      vooruit.push_back(Volger(1, i + 1, n - i));
      terug.push_back(Volger(2, n - i, i + 1));
    }
    for (auto& v : vooruit) groep.VoegVolgerToe(v.get());
    for (auto& v : terug) groep.VoegVolgerToe(v.get());
  }
  static std::unique_ptr<TSeinBesturing> Volger(uint8_t Richting, int Positie, int TotEinde) {
    auto v = std::make_unique<TSeinBesturing>();
    v->EigenRichting = Richting;
    v->Positie = Positie;
    v->BlokkenTotEinde = TotEinde;
    return v;
  }
  TBlok* B(int i) { return groep.Blokken[static_cast<size_t>(i)]; }
  void Rijdt(GroepLok& l, int Van, int Naar) { diensten.ritten.insert({l.Rij(), B(Van), B(Naar)}); }

  TestMdi mdi;
  GroepDiensten diensten;
  TTweeRichtingsGroep groep;
  std::vector<std::unique_ptr<TSeinBesturing>> vooruit, terug;
  GroepLok lok, lok2;
};

TEST_F(Groep, BlocksComeFirstInTrackOrder) {
  Maak(3);
  EXPECT_EQ(groep.AantalBlokken, 3);
  EXPECT_EQ(groep.Blokken, (std::vector<TBlok*>{mdi.Blokken[0], mdi.Blokken[1], mdi.Blokken[2]}));
  EXPECT_EQ(groep.Volgers.size(), 6u);
  EXPECT_EQ(groep.Richting, 0);
  EXPECT_EQ(groep.Afstand, -1);
}

// Direction and distance for a locomotive in the blocks of a 5-block group:
// its block, the block it runs into, whether it runs automatically.
TEST_F(Groep, DirectionAndDistanceFromTheRunningLocomotive) {
  struct Geval {
    const char* naam;
    int in;           // block index holding the locomotive (-1 none)
    int van, naar;    // it runs from .. into (-1 none)
    bool automatisch;
    int vorig;        // its previous block (-1 none)
    uint8_t richting;
    int afstand;
  };
  const Geval gevallen[] = {
      {"nobody", -1, -1, -1, false, -1, 0, -1},
      {"in order from 1 into 2", 1, 1, 2, false, -1, 1, 3},
      {"in order from 3 into 4", 3, 3, 4, false, -1, 1, 1},
      {"against order from 3 into 2", 3, 3, 2, false, -1, 2, 3},
      {"against order from 1 into 0", 1, 1, 0, false, -1, 2, 1},
      {"standing at the start, automatic", 0, -1, -1, true, -1, 1, 5},
      {"standing at the far end, automatic", 4, -1, -1, true, -1, 2, 5},
      {"standing at the start, manual", 0, -1, -1, false, -1, 0, -1},
      {"standing at the start, came from block 1", 0, -1, -1, true, 1, 0, -1},
      {"standing inside, automatic, not moving", 2, -1, -1, true, -1, 0, -1},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    groep.Blokken.clear();
    groep.AantalBlokken = 0;
    groep.Volgers.clear();
    vooruit.clear();
    terug.clear();
    diensten.ritten.clear();
    for (TBlok* b : mdi.Blokken) delete b;
    mdi.Blokken.clear();
    groep.Richting = 0;
    groep.Afstand = -1;
    Maak(5);
    lok.automatisch = g.automatisch;
    lok.vorig = g.vorig >= 0 ? B(g.vorig) : nullptr;
    if (g.in >= 0) B(g.in)->Lok = lok.Rij();
    if (g.van >= 0) Rijdt(lok, g.van, g.naar);
    groep.Bepaal();
    EXPECT_EQ(groep.Richting, g.richting);
    EXPECT_EQ(groep.Afstand, g.afstand);
    if (g.in >= 0) B(g.in)->Lok = nullptr;
  }
}

TEST_F(Groep, TheLocomotiveOfAPairIsThatOfTheSecondBlockWhenTheFirstIsEmpty) {
  Maak(4);
  // Entering block 2 from block 1: the locomotive is already bound to block 2.
  B(2)->Lok = lok.Rij();
  Rijdt(lok, 1, 2);
  groep.Bepaal();
  EXPECT_EQ(groep.Richting, 1);
  EXPECT_EQ(groep.Afstand, 2);
}

TEST_F(Groep, ASingleBlockNeverFindsADirection) {
  Maak(1);
  lok.automatisch = true;
  B(0)->Lok = lok.Rij();
  groep.Bepaal();
  EXPECT_EQ(groep.Richting, 0);
  EXPECT_EQ(groep.Afstand, -1);
}

TEST_F(Groep, ATrainInListOrderWinsOverOneRunningBack) {
  Maak(6);
  B(4)->Lok = lok.Rij();
  Rijdt(lok, 4, 3);            // against list order
  B(1)->Lok = lok2.Rij();
  Rijdt(lok2, 1, 2);           // in list order
  groep.Bepaal();
  EXPECT_EQ(groep.Richting, 1);
  EXPECT_EQ(groep.Afstand, 4);
}

TEST_F(Groep, FollowersGetTheDirectionOnlyWhenItChanges) {
  Maak(3);
  B(0)->Lok = lok.Rij();
  Rijdt(lok, 0, 1);
  groep.Bepaal();
  for (auto& v : vooruit) {
    EXPECT_EQ(v->GroepRichting, 1);
    EXPECT_EQ(v->GroepAfstand, 2);
  }
  // A follower's copy that was changed by hand stays while nothing changes.
  vooruit[0]->GroepAfstand = 77;
  groep.Bepaal();
  EXPECT_EQ(vooruit[0]->GroepAfstand, 77);
  // The train is gone: every follower hears "no direction".
  B(0)->Lok = nullptr;
  diensten.ritten.clear();
  groep.Bepaal();
  for (auto* lijst : {&vooruit, &terug})
    for (auto& v : *lijst) {
      EXPECT_EQ(v->GroepRichting, 0);
      EXPECT_EQ(v->GroepAfstand, -1);
    }
}

TEST_F(Groep, WithAndAgainstTestsOfTheFollowers) {
  struct Geval {
    uint8_t eigen;
    int positie, totEinde;
    uint8_t groepRichting;
    int afstand;
    bool tegen, mee;
  };
  const Geval gevallen[] = {
      {1, 1, 5, 0, -1, false, false},    // no direction
      {1, 1, 5, 1, 5, false, true},      // own direction, distance reaches the end
      {1, 1, 5, 1, 4, false, false},     // own direction, distance short of the end
      {2, 2, 4, 1, 3, true, false},      // other direction, position below the distance
      {2, 3, 3, 1, 3, false, false},     // other direction, position at the distance
      {2, 4, 2, 1, 3, false, false},     // other direction, beyond the distance
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(testing::Message() << int(g.eigen) << " " << g.positie << " " << int(g.groepRichting) << " "
                                    << g.afstand);
    TSeinBesturing v;
    v.EigenRichting = g.eigen;
    v.Positie = g.positie;
    v.BlokkenTotEinde = g.totEinde;
    v.GroepRichting = g.groepRichting;
    v.GroepAfstand = g.afstand;
    EXPECT_EQ(TTweeRichtingsGroep::IsTegen(&v), g.tegen);
    EXPECT_EQ(TTweeRichtingsGroep::IsMee(&v), g.mee);
  }
  EXPECT_FALSE(TTweeRichtingsGroep::IsTegen(nullptr));
  EXPECT_FALSE(TTweeRichtingsGroep::IsMee(nullptr));
}

// 130 blocks: the distance of a train setting off from the first block is
// 130, and every signal against it, up to position 129, shows "against".
TEST_F(Groep, ALongGroupKeepsItsFullDistance) {
  Maak(130);
  lok.automatisch = true;
  B(0)->Lok = lok.Rij();
  groep.Bepaal();
  EXPECT_EQ(groep.Richting, 1);
  EXPECT_EQ(groep.Afstand, 130);
  for (auto& v : terug) EXPECT_EQ(TTweeRichtingsGroep::IsTegen(v.get()), v->Positie < 130) << v->Positie;
  EXPECT_TRUE(TTweeRichtingsGroep::IsTegen(terug[1].get()));   // position 129
  for (auto& v : vooruit) EXPECT_TRUE(TTweeRichtingsGroep::IsMee(v.get())) << v->Positie;

  // Running back from block 129 into 128: 129 blocks ahead of it.
  B(0)->Lok = nullptr;
  B(129)->Lok = lok.Rij();
  Rijdt(lok, 129, 128);
  groep.Bepaal();
  EXPECT_EQ(groep.Richting, 2);
  EXPECT_EQ(groep.Afstand, 129);
  EXPECT_TRUE(TTweeRichtingsGroep::IsTegen(vooruit[127].get()));    // position 128
  EXPECT_FALSE(TTweeRichtingsGroep::IsTegen(vooruit[128].get()));   // position 129 is not below 129
  EXPECT_FALSE(TTweeRichtingsGroep::IsTegen(vooruit[129].get()));
}

}  // namespace
