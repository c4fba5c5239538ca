// The model build's two-direction groups and station tracks on a small
// hand-made layout: the chain order from any start block, the signal
// controls that lead along it with their direction, position and blocks to
// the end, broken and circular chains, a junction, a long chain, and the
// checks of the station tracks with their messages.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mdihulp.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_groep.h"

namespace {

using u_varrdn::TBlok;
using u_varrdn::TSeinBesturing;
using u_varrdn::TTweeRichtingsGroep;

class GroepMdi : public u_f_mdi::Tf_mdi {};

// Tests fill the window's block and signal lists by hand, run one step of the model build and
// compare what it leaves with the bare pointers they kept.
class GroepOpbouw : public ::testing::Test {
 public:   // the layouts of a table build through the fixture
  // The station-track list is a global, so it is emptied here to keep one test's tracks out of the
  // next.
  void TearDown() override { u_varfil::LijstSpst.reset(); }

  // A block with its group number and the ids of its neighbours (the blocks
  // its entries come from), number = 10 x id.
  TBlok* Blok(int32_t Id, int Groep, const std::vector<int32_t>& Buren) {
    // Blocks enter the list in the order of these calls. Tests rely on that for indexes such as
    // mdi.Blokken[1] and for the direction of a chain.
    auto* b = new TBlok;
    b->Id = Id;
    b->Nummer = static_cast<uint16_t>(Id * 10);
    b->GroepNummer = static_cast<int16_t>(Groep);
    // An entry takes five strings, of which the first is K and the neighbour's id. Buren {10, 2}
    // thus gives ten strings with "K10" at 0 and "K2" at 5, and the order of the neighbours is
    // kept.
    for (int32_t n : Buren) b->Binnenkomsten.insert(b->Binnenkomsten.end(), {"K" + std::to_string(n), "1", "", "", ""});
    mdi.Blokken.push_back(b);
    return b;
  }
  TSeinBesturing* Sein(TBlok* In, std::vector<TBlok*> Naar) {
    auto* s = new TSeinBesturing;
    s->Blok = In;
    s->Blokken = std::move(Naar);
    mdi.SeinBesturingen.push_back(s);
    return s;
  }
  std::vector<TBlok*> Keten(TBlok* Start) {
    std::vector<TBlok*> k;
    mdi.Model().VolgTweeRichtingsKeten(k, nullptr, Start);
    return k;
  }
  std::string Berichten() const { return vanger.Teksten(); }

  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  GroepMdi mdi;
};

// x(10) - A(1) - B(2) - C(3) - y(11): A, B, C carry group 4.
TEST_F(GroepOpbouw, TheChainStartsAtAnEndFromAnyBlock) {
  TBlok* a = Blok(1, 4, {10, 2});
  TBlok* b = Blok(2, 4, {1, 3});
  TBlok* c = Blok(3, 4, {2, 11});
  Blok(10, 0, {1});
  Blok(11, 0, {3});
  EXPECT_EQ(Keten(a), (std::vector<TBlok*>{a, b, c}));
  EXPECT_EQ(Keten(c), (std::vector<TBlok*>{c, b, a}));
  EXPECT_EQ(Keten(b), (std::vector<TBlok*>{a, b, c}));   // the first step goes to the first neighbour
  // With the entries of B swapped, block 3 is its first neighbour. The search for an end now
  // reaches C, whose other neighbour 11 has group 0, and the chain is listed from there.
  b->Binnenkomsten = {"K3", "1", "", "", "", "K1", "1", "", "", ""};
  EXPECT_EQ(Keten(b), (std::vector<TBlok*>{c, b, a}));
  EXPECT_TRUE(Berichten().empty());
}

TEST_F(GroepOpbouw, SignalsAlongTheChainBecomeFollowersWithTheirPlace) {
  TBlok* a = Blok(1, 4, {10, 2});
  TBlok* b = Blok(2, 4, {1, 3});
  TBlok* c = Blok(3, 4, {2, 11});
  TBlok* x = Blok(10, 0, {1});
  Blok(11, 0, {3});
  TSeinBesturing* aNaarB = Sein(a, {b});
  TSeinBesturing* bNaarC = Sein(b, {c});
  TSeinBesturing* cNaarB = Sein(c, {b});
  // Leads out of the group on A's side, so it counts as running against the order a, b, c, with A
  // as the last block in that direction.
  TSeinBesturing* aNaarX = Sein(a, {x});
  // Neither this signal nor the next becomes a follower: this one has two target blocks, the next
  // stands in a block outside the group.
  TSeinBesturing* tweeDoelen = Sein(b, {a, c});
  TSeinBesturing* daarbuiten = Sein(x, {a});
  mdi.Model().MaakTweeRichtingsGroepen();
  ASSERT_EQ(mdi.TweeRichtingsGroepen.size(), 1u);
  const TTweeRichtingsGroep* g = mdi.TweeRichtingsGroepen[0];
  EXPECT_EQ(g->Blokken, (std::vector<TBlok*>{a, b, c}));
  EXPECT_EQ(g->AantalBlokken, 3);
  // Those leading in chain order first, then those leading against it, the
  // one nearest the far end first.
  EXPECT_EQ(g->Volgers, (std::vector<TSeinBesturing*>{aNaarB, bNaarC, cNaarB, aNaarX}));
  struct Plaats {
    TSeinBesturing* s;
    uint8_t richting;
    int positie, totEinde;
  };
  // The position counts from the end where the signal's direction starts, and the blocks to the
  // end include its own, so the two add up to the chain length plus one. For b to c that is 2 and
  // 2; for a to x, in direction 2, it is 3 and 1. Signals that are no followers hold zeros.
  for (const Plaats& p : {Plaats{aNaarB, 1, 1, 3}, Plaats{bNaarC, 1, 2, 2}, Plaats{cNaarB, 2, 1, 3},
                          Plaats{aNaarX, 2, 3, 1}, Plaats{tweeDoelen, 0, 0, 0}, Plaats{daarbuiten, 0, 0, 0}}) {
    EXPECT_EQ(p.s->EigenRichting, p.richting);
    EXPECT_EQ(p.s->Positie, p.positie);
    EXPECT_EQ(p.s->BlokkenTotEinde, p.totEinde);
  }
}

TEST_F(GroepOpbouw, TheFirstBlockOfANumberInTheBlockListSetsTheOrder) {
  // C comes first in the block list: the chain runs C, B, A.
  TBlok* c = Blok(3, 4, {2, 11});
  TBlok* b = Blok(2, 4, {1, 3});
  TBlok* a = Blok(1, 4, {10, 2});
  Blok(10, 0, {1});
  Blok(11, 0, {3});
  TSeinBesturing* aNaarB = Sein(a, {b});
  mdi.Model().MaakTweeRichtingsGroepen();
  ASSERT_EQ(mdi.TweeRichtingsGroepen.size(), 1u);
  EXPECT_EQ(mdi.TweeRichtingsGroepen[0]->Blokken, (std::vector<TBlok*>{c, b, a}));
  // In the order c, b, a this signal leads against the chain. Counting in direction 2 starts at A,
  // so its place is 1 with all three blocks ahead.
  EXPECT_EQ(aNaarB->EigenRichting, 2);
  EXPECT_EQ(aNaarB->Positie, 1);
  EXPECT_EQ(aNaarB->BlokkenTotEinde, 3);
}

TEST_F(GroepOpbouw, GroupsThatAreNotMade) {
  struct Geval {
    const char* naam;
    std::function<void(GroepOpbouw&)> baan;
    const char* bericht;   // part of the message shown; nullptr: none
  };
  const Geval gevallen[] = {
      {"a single block",
       [](GroepOpbouw& t) {
         TBlok* a = t.Blok(1, 4, {10});
         t.Blok(10, 0, {1});
         t.Sein(a, {t.mdi.Blokken[1]});
       },
       nullptr},
      {"a chain without signals along it",
       [](GroepOpbouw& t) {
         t.Blok(1, 4, {10, 2});
         t.Blok(2, 4, {1, 11});
         TBlok* x = t.Blok(10, 0, {1});
         // The signal stands outside the group and has two targets, so it is no follower, and a
         // chain without followers gives no group.
         t.Sein(x, {t.mdi.Blokken[0], t.mdi.Blokken[1]});
       },
       nullptr},
      {"a neighbour that does not exist",
       [](GroepOpbouw& t) {
         // Ids 99 and 98 belong to no block. The signal from a to b would do for a group, but the
         // unknown neighbours prevent it, without a message.
         TBlok* a = t.Blok(1, 4, {99, 2});
         TBlok* b = t.Blok(2, 4, {1, 98});
         t.Sein(a, {b});
       },
       nullptr},
      {"a ring of three",
       [](GroepOpbouw& t) {
         // Every block has both neighbours inside the group, so the chain has no end to start
         // from. The 20 in the message is the number of the block with id 2.
         TBlok* a = t.Blok(1, 4, {2, 3});
         TBlok* b = t.Blok(2, 4, {1, 3});
         t.Blok(3, 4, {2, 1});
         t.Sein(a, {b});
       },
       "Fout in definitie van tweerichtingsgroep 4. Het betreft oa. bloknummer 20!"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    GroepMdi eigen;
    // Hands the blocks and signals of the previous round to eigen, which lives until the end of
    // this round, so that the next layout starts with empty lists.
    std::swap(eigen.Blokken, mdi.Blokken);
    std::swap(eigen.SeinBesturingen, mdi.SeinBesturingen);
    vanger.berichten.clear();
    g.baan(*this);
    mdi.Model().MaakTweeRichtingsGroepen();
    EXPECT_TRUE(mdi.TweeRichtingsGroepen.empty());
    if (g.bericht) {
      ASSERT_EQ(vanger.berichten.size(), 1u);
      EXPECT_EQ(vanger.berichten[0].tekst, g.bericht);
    } else {
      EXPECT_TRUE(vanger.berichten.empty()) << Berichten();
    }
  }
}

TEST_F(GroepOpbouw, NoSignalControlsNoGroups) {
  Blok(1, 4, {10, 2});
  Blok(2, 4, {1, 11});
  mdi.Model().MaakTweeRichtingsGroepen();
  EXPECT_TRUE(mdi.TweeRichtingsGroepen.empty());
}

TEST_F(GroepOpbouw, AJunctionMetLaterEndsTheChain) {
  // A - B - C, where C also leads to D of the same group and to z.
  TBlok* a = Blok(1, 4, {10, 2});
  TBlok* b = Blok(2, 4, {1, 3});
  // Coming from B, two ways are left at C, to 4 and to 12. The walk does not choose between them:
  // C is the last block, though block 4 has the same group number.
  TBlok* c = Blok(3, 4, {2, 4, 12});
  Blok(4, 4, {3, 11});
  for (int32_t id : {10, 11, 12}) Blok(id, 0, {});
  EXPECT_EQ(Keten(a), (std::vector<TBlok*>{a, b, c}));
}

TEST_F(GroepOpbouw, EveryGroupNumberGetsItsOwnGroup) {
  TBlok* a = Blok(1, 4, {10, 2});
  TBlok* b = Blok(2, 4, {1, 3});
  TBlok* c = Blok(3, 7, {2, 4});
  TBlok* d = Blok(4, 7, {3, 11});
  Blok(10, 0, {1});
  Blok(11, 0, {4});
  Sein(a, {b});
  // This signal leads against the order c, d; one follower in either direction is enough for a
  // group.
  Sein(d, {c});
  mdi.Model().MaakTweeRichtingsGroepen();
  ASSERT_EQ(mdi.TweeRichtingsGroepen.size(), 2u);
  EXPECT_EQ(mdi.TweeRichtingsGroepen[0]->Blokken, (std::vector<TBlok*>{a, b}));
  EXPECT_EQ(mdi.TweeRichtingsGroepen[1]->Blokken, (std::vector<TBlok*>{c, d}));
}

// 130 blocks in a row: places beyond 127 are kept whole.
TEST_F(GroepOpbouw, ALongChainKeepsItsPlaces) {
  const int n = 130;
  for (int i = 1; i <= n; ++i) Blok(i, 9, {i - 1 > 0 ? i - 1 : 1000, i + 1 <= n ? i + 1 : 1001});
  Blok(1000, 0, {1});
  Blok(1001, 0, {n});
  TBlok* eerste = mdi.Blokken[0];
  TBlok* laatste = mdi.Blokken[n - 1];
  TSeinBesturing* vooraan = Sein(eerste, {mdi.Blokken[1]});
  TSeinBesturing* achteraan = Sein(laatste, {mdi.Blokken[n - 2]});
  TSeinBesturing* terugBijBegin = Sein(eerste, {mdi.Blokken[n]});   // towards block 1000
  mdi.Model().MaakTweeRichtingsGroepen();
  ASSERT_EQ(mdi.TweeRichtingsGroepen.size(), 1u);
  EXPECT_EQ(mdi.TweeRichtingsGroepen[0]->AantalBlokken, n);
  EXPECT_EQ(vooraan->Positie, 1);
  EXPECT_EQ(vooraan->BlokkenTotEinde, 130);
  EXPECT_EQ(achteraan->Positie, 1);
  EXPECT_EQ(achteraan->BlokkenTotEinde, 130);
  EXPECT_EQ(terugBijBegin->EigenRichting, 2);
  EXPECT_EQ(terugBijBegin->Positie, 130);
  EXPECT_EQ(terugBijBegin->BlokkenTotEinde, 1);
}

// ---- Station tracks ----

TEST_F(GroepOpbouw, StationTracks) {
  u_varfil::TFileBtyp perron, vrijeBaan;
  perron.omschrijving = "Perron";
  vrijeBaan.omschrijving = "Vrije baan";
  const std::string kop =
      "Bij een spoor van een station zijn fouten geconstateerd. Het gaat hier om de onderstaande fouten:\n\n";
  struct Geval {
    const char* naam;
    int32_t blok1, blok2;
    bool typeVerschilt;
    bool gekoppeld;
    std::string bericht;   // empty: none
  };
  // The missing-block lines name the place in the track, first or second, not the id: a track of 1
  // and 5 reports block 2. The line about types uses the block numbers, 10 and 20.
  const Geval gevallen[] = {
      {"both blocks, same type", 1, 2, false, true, ""},
      {"different block types", 1, 2, true, false,
       kop + "- De blokken hebben een verschillend bloktype.\n  - Blok 10: Perron\n  - Blok 20: Vrije baan"},
      {"second block deleted", 1, 5, false, false, kop + "- Blok 2 komt niet (meer) voor"},
      {"first block deleted", 5, 2, false, false, kop + "- Blok 1 komt niet (meer) voor"},
      {"both deleted", 5, 6, false, false, kop + "- Blok 1 komt niet (meer) voor\n- Blok 2 komt niet (meer) voor"},
  };
  TBlok* b1 = Blok(1, 0, {});
  TBlok* b2 = Blok(2, 0, {});
  u_varfil::TFileSpst oud;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    vanger.berichten.clear();
    b1->BlokType = &perron;
    b2->BlokType = g.typeVerschilt ? &vrijeBaan : &perron;
    b1->StationSpoor = &oud;   // left from an earlier build
    b2->StationSpoor = &oud;
    u_varfil::LijstSpst = std::make_unique<u_varfil::TLijst<u_varfil::TFileSpst>>();
    auto r = std::make_unique<u_varfil::TFileSpst>();
    r->blok1 = g.blok1;
    r->blok2 = g.blok2;
    u_varfil::TFileSpst* spoor = r.get();
    u_varfil::LijstSpst->Append("1", std::move(r));
    mdi.Model().ControleerStationsSporen();
    // Blocks that were found are filled in even when the track is refused.
    EXPECT_EQ(spoor->Blok1, g.blok1 == 1 ? b1 : nullptr);
    EXPECT_EQ(spoor->Blok2, g.blok2 == 2 ? b2 : nullptr);
    if (g.gekoppeld) {
      EXPECT_EQ(b1->StationSpoor, spoor);
      EXPECT_EQ(b2->StationSpoor, spoor);
    } else {
      // A block named by a refused track loses its old pointer, while one the track does not name
      // keeps it. For a track of 1 and 5, b1 ends at null and b2 still points to oud.
      EXPECT_EQ(b1->StationSpoor, g.blok1 == 1 ? nullptr : &oud);
      EXPECT_EQ(b2->StationSpoor, g.blok2 == 2 ? nullptr : &oud);
    }
    if (g.bericht.empty()) {
      EXPECT_TRUE(vanger.berichten.empty()) << Berichten();
    } else {
      ASSERT_EQ(vanger.berichten.size(), 1u);
      EXPECT_EQ(vanger.berichten[0].tekst, g.bericht);
    }
  }
}

TEST_F(GroepOpbouw, OneMessagePerFaultyStationTrack) {
  Blok(1, 0, {});
  Blok(2, 0, {});
  u_varfil::LijstSpst = std::make_unique<u_varfil::TLijst<u_varfil::TFileSpst>>();
  // The sound track in the middle gives no message, and the faulty ones report in list order: 1
  // and 7 lacks its second block, 8 and 2 its first.
  for (auto [x, y] : {std::pair{1, 7}, std::pair{1, 2}, std::pair{8, 2}}) {
    auto r = std::make_unique<u_varfil::TFileSpst>();
    r->blok1 = x;
    r->blok2 = y;
    u_varfil::LijstSpst->Append("1", std::move(r));
  }
  mdi.Model().ControleerStationsSporen();
  ASSERT_EQ(vanger.berichten.size(), 2u);
  EXPECT_NE(vanger.berichten[0].tekst.find("- Blok 2 komt niet"), std::string::npos);
  EXPECT_NE(vanger.berichten[1].tekst.find("- Blok 1 komt niet"), std::string::npos);
}

}  // namespace
