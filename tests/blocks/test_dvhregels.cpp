// Which block may follow which in a fixed train route, on small layouts.
#include <map>
#include <set>

#include "u_dvhregels.h"

using namespace u_dvhregels;

namespace {

// A layout as a table: entering block b from block v, the train may go on
// to the listed blocks (kind 1 normal, 2 shunting). Block numbers are the
// ids plus 100, so that a mix-up of the two shows.
class NepGraaf : public TBlokGraaf {
 public:
  // Naar is a block id. Soort is what lets VolgendeBlokken and HerkomstenNaar tell two moves over
  // the same block apart.
  struct Uitgang {
    int32_t Naar;
    int Soort;
  };
  // Returns the graph itself so that calls can be chained. Every id named is registered as a
  // block, and the exits are appended, so a second call for the same pair adds to the first
  // instead of replacing it.
  NepGraaf& Rijd(int32_t Van, int32_t Blok, std::vector<int32_t> Naar, int Soort = 1) {
    blokken_.insert(Van);
    blokken_.insert(Blok);
    auto& lijst = herkomsten_[Blok][Van];
    for (int32_t n : Naar) {
      blokken_.insert(n);
      lijst.push_back({n, Soort});
    }
    return *this;
  }
  // Registers a block without any entry or exit.
  NepGraaf& Blok(int32_t Id) {
    blokken_.insert(Id);
    return *this;
  }
  bool IsBlok(int32_t Id) const override { return blokken_.count(Id) > 0; }
  // 0 stands for an unknown block; 2 gives 102.
  int Nummer(int32_t Id) const override { return IsBlok(Id) ? Id + 100 : 0; }
  // Vorig 0 takes the exits of every entry. When Referentie is among the exits found, only exits
  // of its kind remain; when it is 0 or not among them, all kinds do. A block reached from two
  // entries is listed once, at its first place.
  std::vector<int32_t> VolgendeBlokken(int32_t B, int32_t Vorig, int32_t Referentie) const override {
    ++vragen;
    std::vector<int32_t> uit;
    auto it = herkomsten_.find(B);
    if (it == herkomsten_.end()) return uit;
    std::vector<Uitgang> uitgangen;
    for (const auto& [van, lijst] : it->second)
      if (!Vorig || van == Vorig) uitgangen.insert(uitgangen.end(), lijst.begin(), lijst.end());
    int soort = 0;
    for (const Uitgang& u : uitgangen)
      if (Referentie && u.Naar == Referentie) soort = u.Soort;
    for (const Uitgang& u : uitgangen)
      if ((!soort || u.Soort == soort) && std::find(uit.begin(), uit.end(), u.Naar) == uit.end()) uit.push_back(u.Naar);
    return uit;
  }
  // Returns block numbers, not ids, and Van itself can be among them. The kind is read from the
  // exit Van -> B -> Naar. An entry counts when it has an exit to Naar of that kind, or when it
  // has just one exit, wherever that leads.
  std::vector<int> HerkomstenNaar(int32_t B, int32_t Van, int32_t Naar) const override {
    ++vragen;
    std::vector<int> uit;
    auto it = herkomsten_.find(B);
    if (it == herkomsten_.end()) return uit;
    int soort = 0;
    if (auto h = it->second.find(Van); h != it->second.end())
      for (const Uitgang& u : h->second)
        if (u.Naar == Naar) soort = u.Soort;
    for (const auto& [van, lijst] : it->second) {
      bool mee = lijst.size() == 1;
      for (const Uitgang& u : lijst) mee = mee || (u.Naar == Naar && u.Soort == soort);
      if (mee) uit.push_back(Nummer(van));
    }
    return uit;
  }
  // Counts the questions to the graph, so that the cache test can see whether an answer was looked
  // up again. It is mutable because both queries are const.
  mutable int vragen = 0;

 private:
  std::set<int32_t> blokken_;
  // Block, then the block it is entered from, then the exits. The ordered maps make the entries
  // come out by rising id, on which the expected lists rely.
  std::map<int32_t, std::map<int32_t, std::vector<Uitgang>>> herkomsten_;
};

// 9 -> 1 -> 2 -> 3 -> 4 -> {5, 6} -> 7 -> 8: a chain of single exits up to 4.
NepGraaf Lijn() {
  // Block 8 appears only as an exit, so a walk that arrives there finds nothing further.
  NepGraaf g;
  g.Rijd(9, 1, {2}).Rijd(1, 2, {3}).Rijd(2, 3, {4}).Rijd(3, 4, {5, 6}).Rijd(4, 5, {7}).Rijd(4, 6, {7});
  g.Rijd(5, 7, {8}).Rijd(6, 7, {8});
  return g;
}

// A ring of single exits 21 -> 22 -> 23 -> 21.
NepGraaf Ring() {
  // Each block has an entry from one side only: 21 entered from 23 goes on to 22, while 21 entered
  // from 22 has no exits at all.
  NepGraaf g;
  g.Rijd(21, 22, {23}).Rijd(22, 23, {21}).Rijd(23, 21, {22});
  return g;
}

// 31 splits into 32 and 33 (33 runs on through 35), both meet again in 34;
// 38 is a dead end, 40 and 41 a ring off 31.
NepGraaf Splitsing() {
  NepGraaf g;
  g.Rijd(29, 30, {31}).Rijd(30, 31, {32, 33, 38, 40}).Rijd(31, 32, {34}).Rijd(31, 33, {35}).Rijd(33, 35, {34});
  // Block 34 can be entered from 32 and from 35, so both branches of 31 join here and run on to
  // 36.
  g.Rijd(32, 34, {36}).Rijd(35, 34, {36}).Rijd(34, 36, {37});
  // Block 40 needs two entries, from 31 and from 41; without the second one the walk would end
  // after 41 instead of going round.
  g.Rijd(31, 40, {41}).Rijd(40, 41, {40}).Rijd(41, 40, {41});
  g.Blok(38);
  return g;
}

// Row n of the route is Rijen[n - 1]. Only the block is filled in; the other fields of a row keep
// their defaults until a test sets them.
TRoute Route(int32_t Richting, std::vector<int32_t> Blokken, uint8_t Eindactie = 0) {
  TRoute r;
  r.Richtingsblok = Richting;
  r.Eindactie = Eindactie;
  for (int32_t b : Blokken) {
    TRij rij;
    rij.Blok = b;
    r.Rijen.push_back(rij);
  }
  return r;
}

std::vector<int32_t> Blokken(const std::vector<TKandidaat>& k) {
  std::vector<int32_t> uit;
  for (const auto& c : k) uit.push_back(c.Blok);
  return uit;
}

}  // namespace

// Here c is the block the train is in and p the one it came from; doel 0 means no target. From 2,
// entered from 1, the single exits lead to 3 and 4. Block 4 has two exits, so 5 and 6 are both
// listed and the walk ends. In the ring it ends once 21 has been listed and 22 would come again.
TEST(VasteRouteVolgorde, CandidatesFollowChainsToTheTargetOrABranch) {
  const NepGraaf lijn = Lijn(), ring = Ring();
  struct Geval {
    const char* naam;
    const NepGraaf* graaf;
    int32_t c, p;
    bool ketens;
    int32_t doel;
    std::vector<int32_t> verwacht;
  } gevallen[] = {
      {"direct only", &lijn, 2, 1, false, 0, {3}},
      {"chain up to the branch", &lijn, 2, 1, true, 0, {3, 4, 5, 6}},
      {"chain stops at the target", &lijn, 2, 1, true, 3, {3}},
      {"target inside the chain", &lijn, 2, 1, true, 4, {3, 4}},
      {"no block", &lijn, 0, 0, true, 0, {}},
      {"wrong entry gives nothing", &lijn, 2, 9, true, 0, {}},
      {"ring lists each block once", &ring, 21, 23, true, 0, {22, 23, 21}},
  };
  for (const Geval& g : gevallen) {
    EXPECT_EQ(Blokken(Kandidaten(*g.graaf, g.c, g.p, g.ketens, 0, g.doel)), g.verwacht) << g.naam;
  }
  // In the paired form each block carries the block it is entered from.
  const auto k = Kandidaten(lijn, 2, 1, true, 0, 0);
  // Must stop the test on failure, as the lines below index four elements.
  ASSERT_EQ(k.size(), 4u);
  EXPECT_EQ(k[0].Vanuit, 2);
  EXPECT_EQ(k[1].Vanuit, 3);
  EXPECT_EQ(k[2].Vanuit, 4);
  // Blocks 5 and 6 are both exits of 4, so they share the block they are entered from.
  EXPECT_EQ(k[3].Vanuit, 4);
}

TEST(VasteRouteVolgorde, EntryBlocksAndOffersFollowTheRoute) {
  const NepGraaf lijn = Lijn();
  const TRoute r = Route(1, {2, 4, 5});
  // The row asked for is the one to be filled, and the answer is the block from which the row
  // before it is entered. Row 1 has no row before it, hence no answer.
  EXPECT_FALSE(Inrijblok(lijn, r, 1));
  EXPECT_EQ(Inrijblok(lijn, r, 2), 1);  // row 1 is entered from the direction block
  EXPECT_EQ(Inrijblok(lijn, r, 3), 3);  // row 2 (4) through the chain block 3
  // Row 4 is one past the last row, which is allowed: it gives the entry of row 3, block 5.
  EXPECT_EQ(Inrijblok(lijn, r, 4), 4);
  EXPECT_FALSE(Inrijblok(lijn, Route(1, {3, 4}), 3));  // row 1 cannot be followed

  // Row 1 offers only the direct successors, later rows the chain too; the
  // alternatives of a middle row are the direct successors of the same kind.
  EXPECT_EQ(AanbodVoorRegel(lijn, r, 1).Blokken, (std::vector<int>{102}));
  // The train is in 2 and came from 1. Blokken holds block numbers, Alternatieven holds ids: 103
  // in the one is 3 in the other.
  const TAanbod tweede = AanbodVoorRegel(lijn, r, 2);
  EXPECT_EQ(tweede.Blokken, (std::vector<int>{103, 104, 105, 106}));
  EXPECT_EQ(Blokken(tweede.Alternatieven), (std::vector<int32_t>{3}));
  EXPECT_EQ(Blokken(AanbodVoorRegel(lijn, r, 3).Alternatieven), (std::vector<int32_t>{5, 6}));
  EXPECT_FALSE(AanbodVoorRegel(lijn, Route(1, {3, 4}), 3).Gevolgd);
}

// Covers the first row, later rows, the repeat of the route and the texts in a row. Block 8 is
// refused in row 3 because the chain from 4 ends at its branch to 5 and 6. The ring may repeat,
// since 23 leads through 21 back to its first row, 22; from 5 the line runs to 7 and 8 and does
// not return.
TEST(VasteRouteVolgorde, SequenceCheckReportsTheFirstFailingRow) {
  const NepGraaf lijn = Lijn(), ring = Ring();
  // Takes the route by value, so each case gets its own changed copy. The index i counts from 0,
  // while the reported row counts from 1.
  auto metRij = [](TRoute r, size_t i, uint8_t stop, std::string vertrek, std::string schakel = {}) {
    r.Rijen[i].Stopgedrag = stop;
    r.Rijen[i].Vertrek = std::move(vertrek);
    r.Rijen[i].Schakelacties = std::move(schakel);
    return r;
  };
  struct Geval {
    const char* naam;
    const NepGraaf* graaf;
    TRoute route;
    // Counts from 1; 0 means that the message does not belong to a row.
    int regel;
    std::string begin;  // the message begins so; empty: passes
  } gevallen[] = {
      {"chain without rows passes", &lijn, Route(1, {2, 4, 5}), 0, ""},
      {"row 1 must be a direct successor", &lijn, Route(1, {3, 4}), 1, "Blok overgang onjuist!"},
      {"unknown direction block", &lijn, Route(77, {2}), 0, "Startblok kan niet juist worden bepaalt!"},
      {"wrong transition later", &lijn, Route(1, {2, 4, 8}), 3, "Blok overgang onjuist!"},
      {"repeat through a chain", &ring, Route(21, {22, 23}, 2), 0, ""},
      {"repeat from the wrong side", &lijn, Route(1, {2, 4, 5}, 2), 3, "Herhaling route niet mogelijk."},
      {"end-of-stop action needs a stop", &lijn, metRij(Route(1, {2, 4}), 1, 0, "", "EB4,B,5,"), 2,
       "In blok 104 op regel 2 is bij de diverse opties een actie geselecteerd"},
      {"end-of-stop action with a stop", &lijn, metRij(Route(1, {2, 4}), 1, 2, "", "eB4,B,C5,M"), 0, ""},
      {"coupling only in the last row", &lijn, metRij(Route(1, {2, 4, 5}), 1, 11, "A|12|0|-1|1"), 2,
       "In blok 104 / regelnummer 2 wordt aangekoppeld"},
      {"waiting to be coupled not last", &lijn, metRij(Route(1, {2, 4}), 1, 11, "W|0|1|3|4|0|0|0|0"), 2,
       "In blok 104 / regelnummer 2 wordt gewacht op aangekoppeld met een andere  locomotief"},
  };
  for (const Geval& g : gevallen) {
    const TFout f = ControleerVolgorde(*g.graaf, g.route);
    EXPECT_EQ(f.Melding.substr(0, g.begin.size()), g.begin) << g.naam << ": " << f.Melding;
    // Needed beside the comparison above: an empty begin cuts the message to nothing, so that
    // comparison would accept any message.
    EXPECT_EQ(f.Melding.empty(), g.begin.empty()) << g.naam << ": " << f.Melding;
    if (!g.begin.empty()) {
      EXPECT_EQ(f.Regel, g.regel) << g.naam;
    }
  }
}

// The alternatives of row 2 are entered from 31 and must reach 34, the block of row 3. Block 33
// gets there through 35, 38 has no exits, and 40 only circles with 41, so that case also depends
// on the walk ending in a ring.
TEST(VasteRouteVolgorde, AlternativeBlocksAreWalkedToTheNextRow) {
  const NepGraaf g = Splitsing();
  auto route = [](std::vector<int32_t> alt, std::vector<int32_t> altVier = {}, int32_t vierde = 36) {
    TRoute r = Route(30, {31, 32, 34, vierde});
    // Index 1 is row 2, the row under test; index 3 is row 4, which is the block after next seen
    // from it.
    r.Rijen[1].Alternatieven = std::move(alt);
    r.Rijen[3].Alternatieven = std::move(altVier);
    return r;
  };
  struct Geval {
    const char* naam;
    TRoute route;
    std::string verwacht;  // a part of the message; empty: passes
  } gevallen[] = {
      {"through a chain to the next row", route({33}), ""},
      {"unknown alternative", route({99}), "In regel 2(= blok 132 is een onbekend alternatief blok geselecteerd!"},
      {"dead end", route({38}),
       "Voor dit alternatieve blok is er geen mogelijkheid om te rijden van 131 via 138 naar 134!"},
      {"a ring never reaches the next row", route({40}), "geen mogelijkheid om te rijden van 131 via 140 naar 134!"},
      {"block after next unknown", route({33}, {77}), "Echter het eerstvolgende blok (= onbekend)"},
  };
  for (const Geval& c : gevallen) {
    const std::string m = ControleerAlternatieven(g, c.route, 2);
    if (c.verwacht.empty())
      EXPECT_EQ(m, "") << c.naam;
    else
      EXPECT_NE(m.find(c.verwacht), std::string::npos) << c.naam << ": " << m;
  }
  // Two rows in a row with alternatives.
  TRoute twee = route({33});
  // Row 3 now has alternatives as well, directly after those of row 2.
  twee.Rijen[2].Alternatieven = {35};
  EXPECT_EQ(ControleerAlternatieven(g, twee, 2).rfind("Het is niet toegestaan om bij twee opeenvolgende", 0), 0u);
  // First and last rows are not checked; the sequence check shows the
  // message with the help hint.
  EXPECT_EQ(ControleerAlternatieven(g, route({99}), 1), "");
  // The same dead end, now through the check of the whole route, which has to name the row and add
  // the help hint.
  const TFout f = ControleerVolgorde(g, route({38}));
  EXPECT_TRUE(f.MetHelp);
  EXPECT_EQ(f.Regel, 2);
  EXPECT_NE(f.Melding.find("\n\nVoor verdere omschrijving zie de helpfile!"), std::string::npos);
}

TEST(VasteRouteVolgorde, AlternativeDirectionBlocksAreCachedPerBlocks) {
  NepGraaf g;
  // From 51 and 53 the only exit of 50 is 52. From 54 it has two exits and neither is 52, so 54 is
  // no alternative.
  g.Rijd(51, 50, {52}).Rijd(53, 50, {52}).Rijd(54, 50, {55, 56}).Blok(57);
  // The direction block that was passed in is left out of its own alternatives, so 51 yields only
  // 153.
  EXPECT_EQ(AlternatieveRichtingsblokken(g, 51, 50, 52), "153");
  EXPECT_EQ(AlternatieveRichtingsblokken(g, 57, 50, 52), "");  // not among them: nothing
  EXPECT_EQ(AlternatieveRichtingsblokken(g, 0, 50, 52), "");

  TAlternatievenCache cache;
  TRoute r = Route(51, {50, 52});
  EXPECT_EQ(cache.Geef(g, r), "153");
  // An unchanged counter after the next call proves that the cache answered without asking the
  // graph.
  const int vragen = g.vragen;
  r.Rijen.push_back(TRij{});  // a third row does not count
  EXPECT_EQ(cache.Geef(g, r), "153");
  EXPECT_EQ(g.vragen, vragen);
  // The direction block is part of what the cache compares, so this change must lead to new
  // questions.
  r.Richtingsblok = 53;
  EXPECT_EQ(cache.Geef(g, r), "151");
  EXPECT_GT(g.vragen, vragen);
  EXPECT_EQ(cache.Geef(g, Route(51, {})), "");
}
