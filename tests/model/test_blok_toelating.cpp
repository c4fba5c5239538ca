// Blocks: admission texts, room for a locomotive, the free length (flags x
// dynamic pair x station track), the choice of a route into the block,
// exit order and the from/next-block lists, exit conditions and their
// texts, the sort keys, and the small questions about the block's
// locomotive, pair and direction list.
#include <gtest/gtest.h>

#include <functional>

#include "toelatinghulp.h"

using u_varrdn::TBlok;

namespace {

const std::string kBovenleiding = "Een elektrische locomotief mag niet naar een blok zonder bovenleiding!";
const std::string kVerboden = "De locomotief mag niet komen in dit blok!";
const std::string kTeLang = "De trein is te lang voor dit blok!";

// Block i has id i and number 10 * i, so a 3 in a list is an id and a 30 a number; blok[0] stays
// null. Locomotive x is 60 cm and y 80 cm, the lengths used in the sums of the tables.
class Toelating : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 1; i <= 6; ++i) blok[i] = mdi.NieuwBlok(i, static_cast<uint16_t>(10 * i));
    x.id = 7;
    x.treinlengte = 60;
    y.id = 12;
    y.treinlengte = 80;
    mdi.LokRijen = {x.Rij(), y.Rij()};
  }
  // x and y are declared after mdi and so destroyed before it; the list of their rows is emptied
  // while they still exist. OptLngMrBlk is global, and putting it back here also covers a test
  // that stops halfway.
  void TearDown() override {
    mdi.LokRijen.clear();
    u_varia::OptLngMrBlk = true;
  }
  // Blocks 1 (100 cm) and 2 (150 cm) as a dynamic pair with a 10 cm margin,
  // block 1 the rule's first block.
  void MaakPaar() {
    // Both blocks share this one rule, so a test that changes regel afterwards changes the pair.
    // Together they measure 100 + 150 = 250 cm, where the sums below start.
    regel.BlokIdVan = 1;
    regel.BlokIdNaar = 2;
    regel.margecm = 10;
    blok[1]->Lengte = 100;
    blok[2]->Lengte = 150;
    blok[1]->ZetPartner(blok[2], &regel);
    blok[2]->ZetPartner(blok[1], &regel);
  }

  Instellingen inst;
  ModelKlok klok;
  ToelatingMdi mdi;
  ToelatingDiensten diensten;
  ToelatingLok x, y;
  u_varfil::TFileBdyn regel;
  TBlok* blok[7] = {};
};

}  // namespace

// ---- Admission

TEST_F(Toelating, AdmissionTexts) {
  // The first objection that applies gives the text, in the order wire, length, prohibition. A 60
  // cm electric locomotive facing a 10 cm block without wire therefore hears about the wire. The
  // stop ban, the longer route and the station track each waive the length rule; the last row
  // shows that the prohibition still holds then.
  struct Geval {
    const char* naam;
    bool bovenleiding, elektrisch;
    int lengte;
    bool stopverbod, langerWisselstraat, stationSpoor, verboden;
    std::string tekst;
  };
  const std::vector<Geval> gevallen = {
      {"fits", false, false, 100, false, false, false, false, ""},
      {"exactly as long as the block", false, false, 60, false, false, false, false, ""},
      {"one cm too long", false, false, 59, false, false, false, false, kTeLang},
      {"electric without wire, even when too long", false, true, 10, false, false, false, false, kBovenleiding},
      {"electric under wire", true, true, 100, false, false, false, false, ""},
      {"stop ban in the block admits any length", false, false, 10, true, false, false, false, ""},
      {"longer over the route admits any length", false, false, 10, false, true, false, false, ""},
      {"station track admits any length", false, false, 10, false, false, true, false, ""},
      {"prohibited", false, false, 100, false, false, false, true, kVerboden},
      {"prohibited and too long", false, false, 10, false, false, false, true, kTeLang},
      {"prohibited but exempt", false, false, 10, true, false, false, true, kVerboden},
  };
  u_varfil::TFileSpst spoor;
  spoor.stopverbod = false;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TBlok& b = *blok[1];
    b.Bovenleiding = g.bovenleiding;
    b.Lengte = static_cast<int16_t>(g.lengte);
    b.StopverbodTeLang = g.stopverbod;
    b.LangerBezetWisselstraat = g.langerWisselstraat;
    b.StationSpoor = g.stationSpoor ? &spoor : nullptr;
    x.elektrisch = g.elektrisch;
    x.verboden.clear();
    if (g.verboden) x.verboden.insert(&b);
    EXPECT_EQ(b.ControleerToelating(x.Rij()), g.tekst);
    // Cleared after ControleerToelating, so the list holds just what ToonFout adds: one message
    // for an objection, none when it returns true.
    mdi.meldingen.clear();
    EXPECT_EQ(b.ToonFout(x.Rij()), g.tekst.empty());
    EXPECT_EQ(mdi.meldingen, g.tekst.empty() ? std::vector<std::string>{} : std::vector<std::string>{g.tekst});
  }
}

// The flags switch off separate rules: 1 the prohibition and the wire, 2 the hand-set route under
// the block system, 4 standing in another block. With all three off (7) an occupied or just freed
// block is still refused. Status 1 refuses when a locomotive goes with it, not on its own.
TEST_F(Toelating, RoomForALocomotive) {
  struct Geval {
    const char* naam;
    std::function<void(TBlok&)> zet;
    int vlaggen;
    bool vrij;
  };
  const std::vector<Geval> gevallen = {
      {"free", [](TBlok&) {}, 0, true},
      {"reserved without locomotive", [](TBlok& b) { b.Status = 1; }, 0, true},
      {"reserved for a locomotive", [this](TBlok& b) { b.Status = 1; b.Lok = y.Rij(); }, 0, false},
      {"occupied", [](TBlok& b) { b.Status = 2; }, 7, false},
      {"just freed", [](TBlok& b) { b.Status = 9; }, 7, false},
      {"prohibited", [this](TBlok& b) { x.verboden.insert(&b); }, 0, false},
      {"prohibited, rules skipped", [this](TBlok& b) { x.verboden.insert(&b); }, 1, true},
      {"electric, no wire", [this](TBlok&) { x.elektrisch = true; }, 0, false},
      {"electric, no wire, rules skipped", [this](TBlok&) { x.elektrisch = true; }, 1, true},
      {"electric under wire", [this](TBlok& b) { x.elektrisch = true; b.Bovenleiding = true; }, 0, true},
      {"stands in another block", [this](TBlok&) { x.huidig = blok[3]; }, 0, false},
      {"stands in another block, flag 4", [this](TBlok&) { x.huidig = blok[3]; }, 4, true},
      {"hand route, block system",
       [](TBlok& b) { u_varia::BlokSysteem = true; b.HandWisselstraat = true; }, 0, false},
      {"hand route, block system, flag 2",
       [](TBlok& b) { u_varia::BlokSysteem = true; b.HandWisselstraat = true; }, 2, true},
      {"hand route, block system, its own block",
       [this](TBlok& b) { u_varia::BlokSysteem = true; b.HandWisselstraat = true; x.huidig = &b; }, 4, true},
      {"hand route outside a block system", [](TBlok& b) { b.HandWisselstraat = true; }, 0, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TBlok b;
    b.Id = 50;
    // A new locomotive per row, also because huidig and verboden may still point at the previous
    // row's block, which no longer exists.
    x = ToelatingLok{};
    u_varia::BlokSysteem = false;
    g.zet(b);
    EXPECT_EQ(b.IsVrijVoorLok(x.Rij(), g.vlaggen), g.vrij);
  }
  u_varia::BlokSysteem = false;
}

// ---- Free length

TEST_F(Toelating, FreeLengthWithoutPartner) {
  TBlok& b = *blok[1];
  b.Lengte = 100;
  b.Lok = x.Rij();
  b.Status = 2;
  EXPECT_EQ(b.GeefTotaleLengte(), 100);
  // 255 tells a block without a partner from an empty pair, which gives 0 in
  // PairOccupationAndTrainLength.
  EXPECT_EQ(b.GeefPaarBezetting(), 255);
  EXPECT_EQ(b.GeefPaarTreinlengte(), 60);
  // Whatever stands in it, the full length; from nothing, 0.
  for (int vlaggen : {0, 1, 4, 5}) EXPECT_EQ(b.GeefVrijeLengte(x.Rij(), nullptr, vlaggen), 100) << vlaggen;
  EXPECT_EQ(b.GeefVrijeLengte(nullptr, nullptr, 2), 0);
  EXPECT_EQ(b.GeefVrijeLengteZonderLok(), 100);
}

// Without flags the first block gets the total minus the partner's train and the margin, 250 - 80
// - 10 = 160, unless that train is the asking locomotive's own. Flag 1, on the second block, takes
// off a train in either block and gives 0 for two. Flag 2 is the room the trains take, 60 + 80 +
// 10 = 150. Flag 4 is the total minus that room, 100, with the margin also taken off for a single
// train.
TEST_F(Toelating, FreeLengthOfADynamicPair) {
  MaakPaar();
  struct Geval {
    const char* naam;
    int blokNr;                                // 1 first block, 2 second
    std::function<void(TBlok&, TBlok&)> zet;   // first, second
    ToelatingLok* gevraagd;
    int vlaggen;
    int vrij;
  };
  // A stored train counts by its length without a locomotive, a detector report alone takes
  // nothing, and a hand block on block 2 leaves 0 from either side. The 400 cm train would give
  // 250 - 400 - 10 = -160, which is raised to 0.
  const std::vector<Geval> gevallen = {
      {"first, partner free", 1, [](TBlok&, TBlok&) {}, nullptr, 0, 250},
      {"first, partner holds another", 1, [this](TBlok&, TBlok& b) { b.Status = 2; b.Lok = y.Rij(); },
       &x, 0, 250 - 10 - 80},
      {"first, partner holds the asking locomotive", 1,
       [this](TBlok&, TBlok& b) { b.Status = 2; b.Lok = y.Rij(); }, &y, 0, 250},
      {"first, partner holds only a stored train", 1, [](TBlok&, TBlok& b) { b.BewaardeLengte = 70; },
       nullptr, 0, 250 - 10 - 70},
      {"first, partner only reports a detector", 1, [](TBlok&, TBlok& b) { b.ZetMelder(true, 5); },
       nullptr, 0, 250},
      {"first, partner blocked by hand", 1, [](TBlok&, TBlok& b) { b.ZetHandBlok(true); }, nullptr, 0, 0},
      {"first, from nothing, both hold locomotives", 1,
       [this](TBlok& a, TBlok& b) { a.Lok = x.Rij(); b.Lok = y.Rij(); }, nullptr, 2, 60 + 80 + 10},
      {"first, pair length, one locomotive", 1, [this](TBlok& a, TBlok&) { a.Lok = x.Rij(); }, nullptr, 4,
       250 - 60 - 10},
      {"first, pair length, two locomotives", 1,
       [this](TBlok& a, TBlok& b) { a.Lok = x.Rij(); b.Lok = y.Rij(); }, nullptr, 4, 250 - (60 + 80 + 10)},
      {"pair length never below 0", 1, [this](TBlok& a, TBlok&) { x.treinlengte = 400; a.Lok = x.Rij(); },
       nullptr, 4, 0},
      {"second, occupation, own locomotive", 2, [this](TBlok&, TBlok& b) { b.Lok = x.Rij(); }, nullptr, 1,
       250 - 10 - 60},
      {"second, occupation, partner's locomotive", 2, [this](TBlok& a, TBlok&) { a.Lok = y.Rij(); }, nullptr, 1,
       250 - 10 - 80},
      {"second, occupation, two locomotives", 2,
       [this](TBlok& a, TBlok& b) { a.Lok = x.Rij(); b.Lok = y.Rij(); }, nullptr, 1, 0},
      {"second, occupation, stored train", 2, [](TBlok&, TBlok& b) { b.BewaardeLengte = 40; }, nullptr, 1,
       250 - 10 - 40},
      {"second, occupation, blocked by hand", 2, [](TBlok&, TBlok& b) { b.ZetHandBlok(true); }, nullptr, 1, 0},
      {"second, occupation, free", 2, [](TBlok&, TBlok&) {}, nullptr, 1, 250},
      {"second, no flags", 2, [this](TBlok& a, TBlok& b) { a.Lok = x.Rij(); b.Lok = y.Rij(); }, nullptr, 0,
       250},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // The rows share these blocks and x, so both blocks are emptied and x gets back its 60 cm,
    // which one row stretches to 400.
    for (int i : {1, 2}) {
      blok[i]->Status = 0;
      blok[i]->Lok = nullptr;
      blok[i]->BewaardeLengte = 0;
      blok[i]->ZetHandBlok(false);
      blok[i]->BezetMelders.clear();
    }
    x.treinlengte = 60;
    g.zet(*blok[1], *blok[2]);
    EXPECT_EQ(blok[g.blokNr]->GeefVrijeLengte(g.gevraagd ? g.gevraagd->Rij() : nullptr, nullptr, g.vlaggen), g.vrij);
  }
}

// The steps build on each other, so their order matters. GeefPaarBezetting counts different
// locomotives, not occupied blocks: x in both blocks is one train of 60 cm, where x and y are two
// and take 150 with the margin between them.
TEST_F(Toelating, PairOccupationAndTrainLength) {
  MaakPaar();
  EXPECT_EQ(blok[1]->GeefTotaleLengte(), 250);
  EXPECT_EQ(blok[1]->GeefPaarBezetting(), 0);
  EXPECT_EQ(blok[1]->GeefPaarTreinlengte(), 0);
  blok[2]->Lok = y.Rij();
  EXPECT_EQ(blok[1]->GeefPaarBezetting(), 1);
  EXPECT_EQ(blok[1]->GeefPaarTreinlengte(), 80);   // no margin with one train
  blok[1]->Lok = x.Rij();
  EXPECT_EQ(blok[1]->GeefPaarBezetting(), 2);
  EXPECT_EQ(blok[1]->GeefPaarTreinlengte(), 60 + 80 + 10);
  blok[2]->Lok = x.Rij();   // one train over both blocks
  EXPECT_EQ(blok[1]->GeefPaarBezetting(), 1);
  EXPECT_EQ(blok[1]->GeefPaarTreinlengte(), 60);
}

// The track adds its own 15 cm and the other block when a locomotive asks and the given block is
// the track's other end: 100 + 15 + 120 = 235. Which of the two is blok1 makes no difference. In
// the remaining rows block 3 offers its own 100.
TEST_F(Toelating, FreeLengthOverAStationTrack) {
  blok[3]->Lengte = 100;
  blok[4]->Lengte = 120;
  u_varfil::TFileSpst spoor;
  spoor.lengte = 15;
  struct Geval {
    const char* naam;
    int32_t blok1, blok2;
    int ander;
    bool metLok;
    int vrij;
  };
  for (const Geval& g : std::vector<Geval>{{"joins the two", 3, 4, 4, true, 100 + 15 + 120},
                                           {"joins them in the other order", 4, 3, 4, true, 100 + 15 + 120},
                                           {"without locomotive", 3, 4, 4, false, 100},
                                           {"another block", 3, 4, 5, true, 100},
                                           {"no other block", 3, 4, 0, true, 100}}) {
    SCOPED_TRACE(g.naam);
    spoor.blok1 = g.blok1;
    spoor.blok2 = g.blok2;
    blok[3]->StationSpoor = &spoor;
    EXPECT_EQ(blok[3]->GeefVrijeLengte(g.metLok ? x.Rij() : nullptr, g.ander ? blok[g.ander] : nullptr, 0), g.vrij);
  }
  // The other block's own free length counts: an occupied partner pair.
  MaakPaar();
  spoor.blok1 = 3;
  spoor.blok2 = 1;
  // Block 2 is the partner of block 1, so with this hand block block 1 has 0 to offer and 115
  // remains.
  blok[2]->ZetHandBlok(true);
  EXPECT_EQ(blok[3]->GeefVrijeLengte(x.Rij(), blok[1], 0), 100 + 15 + 0);
}

TEST_F(Toelating, TheMainWindowsFreeLengthIsTheBlocks) {
  MaakPaar();
  blok[2]->Lok = y.Rij();
  blok[2]->Status = 2;
  u_varrdn::TMdiModel& model = mdi;
  // The qualified call bypasses an override in ToelatingMdi, so the base class answers. The result
  // is that of the block, 250 - 10 - 80 = 160, and 0 without a block.
  EXPECT_EQ(model.TMdiModel::GeefVrijeLengteLok(blok[1], x.Rij(), 0), 160);
  EXPECT_EQ(model.TMdiModel::GeefVrijeLengteLok(nullptr, x.Rij(), 0), 0);
}

// ---- Routes into the block

TEST_F(Toelating, ChoosingARouteIntoTheBlock) {
  // Block 2, entered from 1, has an exit to block 3 (no routes in it).
  u_varrdn::TBlokUitgang* u = VoegUitgangToe(blok[2], blok[1], blok[3]);
  u->Gekozen = 5;
  // Mode 0 needs no route, just an exit of the from-block that leads to this block. Block 2 has
  // none to block 4, and without a from-block there is nothing to search.
  EXPECT_TRUE(blok[3]->KiesWisselstraat(blok[2], 0, x.Rij()));
  EXPECT_FALSE(blok[4]->KiesWisselstraat(blok[2], 0, x.Rij()));
  EXPECT_FALSE(blok[3]->KiesWisselstraat(nullptr, 0, x.Rij()));
  // An exit without a usable route refuses the modes that need one.
  for (int modus : {1, 2}) {
    SCOPED_TRACE(modus);
    EXPECT_FALSE(blok[3]->KiesWisselstraat(blok[2], modus, x.Rij()));
    EXPECT_EQ(u->Gekozen, 5);
  }
  // The from-block's locomotive may not go there.
  blok[2]->Lok = y.Rij();
  // The prohibition that counts is that of y, which stands in the from-block, although the call
  // passes x.
  y.verboden.insert(blok[3]);
  EXPECT_FALSE(blok[3]->KiesWisselstraat(blok[2], 0, x.Rij()));
  y.verboden = {blok[4]};
  EXPECT_TRUE(blok[3]->KiesWisselstraat(blok[2], 0, x.Rij()));
}

// ---- Exit order and the block lists

TEST_F(Toelating, ExitOrderByTrainType) {
  TBlok& b = *blok[1];
  // The last argument is the exit's default weight. 30, 10 and 20 are not in rising order, so
  // sorting becomes visible.
  VoegUitgangToe(&b, blok[2], blok[4], 0, 30);
  VoegUitgangToe(&b, blok[2], blok[5], 0, 10);
  VoegUitgangToe(&b, blok[2], blok[6], 0, 20);
  u_varrdn::TBlokHerkomst* h = b.ZoekHerkomst(2);
  // Used when no rule fits: true leaves the exits where they are, false sorts them by rising
  // weight.
  h->VolgordeStandaard = true;
  b.VolgRegels = std::make_unique<std::vector<std::unique_ptr<u_varrdn::TVolgRegel>>>();
  b.VolgRegelIndex = std::make_unique<std::vector<std::pair<std::string, u_varrdn::TVolgRegel*>>>();
  auto regelVast = std::make_unique<u_varrdn::TVolgRegel>();
  regelVast->Volgorde = false;
  // New weights per next block. A text that is not a number is ignored, so block 6 keeps its
  // default.
  regelVast->Waarden = {{"5", blok[4]}, {"x", blok[6]}};
  // The key is the train type, a bar and the id of the from-block. The index holds a bare pointer
  // while VolgRegels owns the rule, so the address is taken before the move, which does not change
  // it.
  b.VolgRegelIndex->emplace_back("7|2", regelVast.get());
  b.VolgRegels->push_back(std::move(regelVast));
  auto regelKans = std::make_unique<u_varrdn::TVolgRegel>();
  regelKans->Volgorde = true;
  regelKans->Waarden = {{"1", blok[5]}};
  b.VolgRegelIndex->emplace_back("8|2", regelKans.get());
  b.VolgRegels->push_back(std::move(regelKans));
  u_varfil::TFileType type7, type8, type9;
  type7.id = 7;
  type8.id = 8;
  type9.id = 9;

  auto volgorde = [&] {
    std::vector<std::pair<int32_t, int32_t>> r;
    for (auto& u : h->Uitgangen) r.emplace_back(u->Naar->Id, u->Kans);
    return r;
  };
  using V = std::vector<std::pair<int32_t, int32_t>>;
  // Type 7: a fixed order; block 4 gets 5, the bad value keeps 20.
  b.ZetVolgKansen(h, &type7);
  EXPECT_FALSE(h->Volgorde);
  EXPECT_EQ(volgorde(), (V{{4, 5}, {5, 10}, {6, 20}}));
  // Type 8: chances, unsorted; the others back to their defaults.
  b.ZetVolgKansen(h, &type8);
  EXPECT_TRUE(h->Volgorde);
  EXPECT_EQ(volgorde(), (V{{4, 30}, {5, 1}, {6, 20}}));
  // No rule for type 9, and no type: the entry's own order.
  for (const u_varfil::TFileType* t : {static_cast<const u_varfil::TFileType*>(&type9),
                                       static_cast<const u_varfil::TFileType*>(nullptr)}) {
    b.ZetVolgKansen(h, t);
    EXPECT_TRUE(h->Volgorde);
    EXPECT_EQ(volgorde(), (V{{4, 30}, {5, 10}, {6, 20}}));
  }
  h->VolgordeStandaard = false;
  b.ZetVolgKansen(h, nullptr);
  EXPECT_EQ(volgorde(), (V{{5, 10}, {6, 20}, {4, 30}}));
  // The weights change from call to call while the list may already be in
  // order: every call leaves the exits ordered by the weights it just set.
  const struct {
    const u_varfil::TFileType* type;
    V verwacht;
  } stappen[] = {
      {&type7, V{{4, 5}, {5, 10}, {6, 20}}},
      {nullptr, V{{5, 10}, {6, 20}, {4, 30}}},
      {nullptr, V{{5, 10}, {6, 20}, {4, 30}}},
      {&type8, V{{5, 1}, {6, 20}, {4, 30}}},
      {&type7, V{{4, 5}, {5, 10}, {6, 20}}},
  };
  // Each step starts with the order the step before left, so the rows are not independent. The
  // repeated null meets a list already sorted; type 8 then lowers block 5 to 1, and the weights 1,
  // 20, 30 still fit the order 5, 6, 4.
  for (size_t i = 0; i < std::size(stappen); ++i) {
    SCOPED_TRACE(i);
    b.ZetVolgKansen(h, stappen[i].type);
    EXPECT_EQ(volgorde(), stappen[i].verwacht);
  }
}

// The expected lists hold the entries with an exit to the next block, plus entry 3 in every row:
// its single exit leads to 6, yet it is listed for 4 and 5 too. Without a next block just 3 is
// left, and one-way departure lists all three. Modus 1 gives ids, 0 gives numbers.
TEST_F(Toelating, FromBlocksTowardsANextBlock) {
  // Block 1 entered from 2 (exits to 4 and 5, reversing to 5), from 3 (one
  // exit, to 6) and from 4 (exits to 5 reversing and 6).
  TBlok& b = *blok[1];
  VoegUitgangToe(&b, blok[2], blok[4]);
  VoegUitgangToe(&b, blok[2], blok[5], 1);
  VoegUitgangToe(&b, blok[3], blok[6]);
  VoegUitgangToe(&b, blok[4], blok[5], 1);
  VoegUitgangToe(&b, blok[4], blok[6]);
  struct Geval {
    const char* naam;
    int modus, van, naar;
    bool eenRichting;
    std::string tekst;
  };
  for (const Geval& g : std::vector<Geval>{
           {"reversing to 5 from 2", 1, 2, 5, false, "2,3,4"},
           {"straight to 4 from 2", 1, 2, 4, false, "2,3"},
           {"numbers", 0, 2, 5, false, "20,30,40"},
           {"no from-block: straight to 6", 1, 0, 6, false, "3,4"},
           {"no next block: single exits only", 1, 0, 0, false, "3"},
           {"one-way departure", 1, 2, 4, true, "2,3,4"},
       }) {
    SCOPED_TRACE(g.naam);
    b.VertrekEenRichting = g.eenRichting;
    TBlok* van = g.van ? blok[g.van] : nullptr;
    TBlok* naar = g.naar ? blok[g.naar] : nullptr;
    EXPECT_EQ(b.GeefHerkomstenNaar(g.modus, van, naar), g.tekst);
    // The yes-or-no question must agree with the list. All rows expect a filled one, so the false
    // answer is tested below on block 6, which has no entries.
    EXPECT_EQ(b.HeeftHerkomstNaar(van, naar), !g.tekst.empty());
  }
  b.VertrekEenRichting = false;
  TBlok& leeg = *blok[6];
  EXPECT_FALSE(leeg.HeeftHerkomstNaar(blok[1], blok[2]));
}

// The exit from the from-block to the given next block sets the kind, and the exits of that kind
// are listed: towards 4 that is 4 and 5, not the reversing 6. With alleenPassend a reversing kind
// also needs metKeren. A next block that is no exit sets no kind: the whole entry is listed, or
// nothing with alleenPassend.
TEST_F(Toelating, NextBlocksByKindOfExit) {
  // Block 1 entered from 2: straight to 4 and 5, reversing to 6; from 3:
  // straight to 4, reversing to 5.
  TBlok& b = *blok[1];
  VoegUitgangToe(&b, blok[2], blok[4]);
  VoegUitgangToe(&b, blok[2], blok[5]);
  VoegUitgangToe(&b, blok[2], blok[6], 1);
  VoegUitgangToe(&b, blok[3], blok[4]);
  VoegUitgangToe(&b, blok[3], blok[5], 1);
  struct Geval {
    const char* naam;
    int van, naar;
    bool alleenPassend, metKeren;
    std::string tekst;
  };
  for (const Geval& g : std::vector<Geval>{
           {"straight kind", 2, 4, true, false, "4,5"},
           {"reversing kind, without reversal", 2, 6, true, false, ""},
           {"reversing kind, with reversal", 2, 6, true, true, "6"},
           {"reversing kind, not only matching", 2, 6, false, false, "6"},
           {"unknown next block: every exit of the entry", 2, 1, false, false, "4,5,6"},
           {"unknown next block, only matching", 2, 1, true, true, ""},
           {"no from-block: every entry, each block once", 0, 0, false, false, "4,5,6"},
       }) {
    SCOPED_TRACE(g.naam);
    EXPECT_EQ(b.GeefVolgendeBlokken(g.van ? blok[g.van] : nullptr, g.naar ? blok[g.naar] : nullptr, g.alleenPassend,
                                    g.metKeren),
              g.tekst);
  }
}

TEST_F(Toelating, NextBlockIdsAreListedOnceAsWholeItems) {
  // Ids 1 and 12: 1 must still be listed after 12.
  TBlok* b12 = mdi.NieuwBlok(12, 120);
  TBlok& b = *blok[3];
  VoegUitgangToe(&b, blok[2], b12);
  // A plain text search for 1 would find it inside 12 and drop it, so items have to be compared
  // whole. The third exit repeats 12 and adds nothing.
  VoegUitgangToe(&b, blok[4], blok[1]);
  VoegUitgangToe(&b, blok[5], b12);
  EXPECT_EQ(b.GeefVolgendeBlokken(nullptr, nullptr, false, false), "12,1");
}

// ---- Exit conditions

TEST_F(Toelating, ExitConditions) {
  TBlok& b = *blok[1];
  // Towards 2: 3 and 4 must be free; towards 5: at least 2 of 3, 4 and 6.
  b.VoegUitrijVoorwaardeToe(blok[2], "3,4|");
  b.VoegUitrijVoorwaardeToe(blok[5], "|2~3,4,6");
  struct Geval {
    const char* naam;
    std::function<void()> zet;
    // The answer tells which part fails: 0 none, 1 the blocks that must all be free, 2 the minimum
    // number.
    int naar2, naar5;
  };
  // The asking locomotive's own claim does no harm, another's does. Unlike in IsVrijVoorLok,
  // status 1 without a locomotive already counts as taken. In the last row 6 is claimed and 3 has
  // status 1, so just block 4 is left, one against the two needed.
  const std::vector<Geval> gevallen = {
      {"all free", [] {}, 0, 0},
      {"a block to be free is occupied", [this] { blok[4]->Status = 2; }, 1, 0},
      {"a block to be free is claimed by another", [this] { blok[3]->ClaimVoorLok(y.Rij()); }, 1, 0},
      {"a block to be free is claimed by this one", [this] { blok[3]->ClaimVoorLok(x.Rij()); }, 0, 0},
      {"two of three free, one claimed by another", [this] { blok[6]->ClaimVoorLok(y.Rij()); }, 0, 0},
      {"only one of three free", [this] { blok[6]->ClaimVoorLok(y.Rij()); blok[3]->Status = 1; }, 1, 2},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    for (int i = 1; i <= 6; ++i) {
      blok[i]->Status = 0;
      blok[i]->WisClaims();
    }
    g.zet();
    EXPECT_EQ(b.ControleerUitrij(blok[2], x.Rij()), g.naar2);
    EXPECT_EQ(b.ControleerUitrij(blok[5], x.Rij()), g.naar5);
    EXPECT_EQ(b.ControleerUitrij(blok[6], x.Rij()), 0);   // no condition
  }
}

// The block remembers how far the texts have come: EersteUitrijVoorwaardeTekst starts again at the
// first condition, GeefUitrijVoorwaardeTekst gives the next and ends with an empty text. A
// condition with both parts comes as one text. Conditions are entered with ids, the texts show
// numbers.
TEST_F(Toelating, ExitConditionTextsFollowEachOther) {
  TBlok& b = *blok[1];
  b.VoegUitrijVoorwaardeToe(blok[2], "3,4|");
  b.VoegUitrijVoorwaardeToe(blok[5], "6|2~3,4");
  b.VoegUitrijVoorwaardeToe(blok[6], "|1~4");
  EXPECT_EQ(b.EersteUitrijVoorwaardeTekst(), "20\tAlle blokken moeten vrij zijn\t30, 40");
  EXPECT_EQ(b.GeefUitrijVoorwaardeTekst(),
            "50\tAlle blokken moeten vrij zijn\t60\tMinimaal .. blok(ken) vrij\t2 vrij uit 30, 40");
  EXPECT_EQ(b.GeefUitrijVoorwaardeTekst(), "60\tMinimaal .. blok(ken) vrij\t1 vrij uit 40");
  EXPECT_EQ(b.GeefUitrijVoorwaardeTekst(), "");
  EXPECT_EQ(b.EersteUitrijVoorwaardeTekst(), "20\tAlle blokken moeten vrij zijn\t30, 40");
  // A next block that no longer exists is passed over.
  mdi.Blokken.erase(std::find(mdi.Blokken.begin(), mdi.Blokken.end(), blok[5]));
  // The restart above left the position at the first condition, so the one for block 5 would be
  // next; the text goes straight on to block 6.
  EXPECT_EQ(b.GeefUitrijVoorwaardeTekst(), "60\tMinimaal .. blok(ken) vrij\t1 vrij uit 40");
  mdi.Blokken.push_back(blok[5]);
}

// ---- Sort keys

TEST_F(Toelating, SortKeys) {
  // The key is 99000000 minus the length and what was already accumulated: 120 gives 98999880, 120
  // + 30 gives 98999850. A longer total is a smaller number and so comes first in rising order.
  // The key is empty unless the block is free and has the stop ban and a length exemption; the one
  // over the route counts only while nothing is accumulated.
  TBlok& b = *blok[1];
  struct Geval {
    const char* naam;
    bool vrij, stopverbod, langerVorig, langerWisselstraat;
    int opgeteld;
    std::string sleutel;
  };
  for (const Geval& g : std::vector<Geval>{
           {"stop ban, longer over the previous block", true, true, true, false, 0, "98999880"},
           {"accumulated", true, true, true, false, 30, "98999850"},
           {"no stop ban", true, false, true, false, 0, ""},
           {"not free", false, true, true, false, 0, ""},
           {"longer over the route, nothing accumulated", true, true, false, true, 0, "98999880"},
           {"longer over the route, accumulated", true, true, false, true, 30, ""},
           {"no length exemption", true, true, false, false, 0, ""},
       }) {
    SCOPED_TRACE(g.naam);
    b.Lengte = 120;
    b.Status = g.vrij ? 0 : 2;
    b.StopverbodTeLang = g.stopverbod;
    b.LangerBezetVorigBlok = g.langerVorig;
    b.LangerBezetWisselstraat = g.langerWisselstraat;
    EXPECT_EQ(b.GeefSorteerSleutel(2, 1, g.opgeteld), g.sleutel);
    EXPECT_EQ(b.GeefSorteerSleutel(2, 0, g.opgeteld), g.sleutel);
  }
}

TEST_F(Toelating, SortKeyFollowsASingleExit) {
  // 1 (120 cm) entered from 2 leads only to 3 (80 cm).
  for (int i : {1, 3}) {
    blok[i]->StopverbodTeLang = true;
    blok[i]->LangerBezetVorigBlok = true;
  }
  blok[1]->Lengte = 120;
  blok[3]->Lengte = 80;
  VoegUitgangToe(blok[1], blok[2], blok[3]);
  // Depth 2 follows the single exit, so 120 + 80 = 200 is taken off.
  EXPECT_EQ(blok[1]->GeefSorteerSleutel(2, 2, 0), std::to_string(99000000 - 200));
  EXPECT_EQ(blok[1]->GeefSorteerSleutel(4, 2, 0), "");   // no entry from 4
  VoegUitgangToe(blok[1], blok[2], blok[4]);
  // With two exits there is no single way on, and the key is empty rather than based on block 1
  // alone.
  EXPECT_EQ(blok[1]->GeefSorteerSleutel(2, 2, 0), "");   // two exits
}

// With nodig 0 the answer is the list of free lengths, the farthest block in front. Otherwise it
// is the number of blocks used times 1000000 plus the room lost, counted from the front of the
// list. For 150, 80 + 100 leaves 30: 2000030, or 1000030 with OptLngMrBlk on, when the two count
// as one. For 200 the 180 falls short and the key is empty.
TEST_F(Toelating, LengthKeys) {
  // 1 (100 cm) entered from 2 leads only to 3 (80 cm).
  blok[1]->Lengte = 100;
  blok[3]->Lengte = 80;
  u_varrdn::TBlokUitgang* u = VoegUitgangToe(blok[1], blok[2], blok[3]);
  struct Geval {
    const char* naam;
    int diepte, nodig;
    bool meerBlokken;   // "optlngmrblk"
    std::string sleutel;
  };
  for (const Geval& g : std::vector<Geval>{
           {"the text", 2, 0, true, "80,100"},
           {"one block deep", 1, 0, true, "100"},
           {"first item alone suffices", 2, 50, true, "1000030"},
           {"two items, least lost room", 2, 150, true, "1000030"},
           {"two items, counted as two blocks", 2, 150, false, "2000030"},
           {"exactly", 2, 180, false, "2000000"},
           {"not enough", 2, 200, true, ""},
       }) {
    SCOPED_TRACE(g.naam);
    u_varia::OptLngMrBlk = g.meerBlokken;
    EXPECT_EQ(blok[1]->GeefLengteSleutel(2, g.diepte, "", 0, g.nodig), g.sleutel);
  }
  u_varia::OptLngMrBlk = true;
  // A reversing exit is not followed; an occupied block adds nothing.
  u->Keren = 1;
  EXPECT_EQ(blok[1]->GeefLengteSleutel(2, 2, "", 0, 0), "100");
  u->Keren = 0;
  blok[3]->Status = 2;
  EXPECT_EQ(blok[1]->GeefLengteSleutel(2, 2, "", 0, 0), "100");
  blok[1]->Status = 2;
  // The third argument is the text collected so far; an occupied block hands it back unchanged.
  EXPECT_EQ(blok[1]->GeefLengteSleutel(2, 2, "7", 0, 0), "7");
}

// The pair offers 250 cm, and with controle the room left must also cover the margins. 230 leaves
// 20, which is enough; 245 leaves 5, too little, and is counted as one block more. A caller's
// margin of 15 makes the 20 too little as well.
TEST_F(Toelating, LengthKeyOfADynamicPair) {
  MaakPaar();
  regel.controle = true;
  struct Geval {
    const char* naam;
    int marge, nodig;
    bool controle;
    std::string sleutel;
  };
  for (const Geval& g : std::vector<Geval>{
           {"fits with both margins", 0, 230, true, "1000020"},
           {"margins leave too little: one block more", 0, 245, true, "2000005"},
           {"the caller's margin counts too", 15, 230, true, "2000020"},
           {"without the check", 0, 245, false, "1000005"},
       }) {
    SCOPED_TRACE(g.naam);
    regel.controle = g.controle;
    EXPECT_EQ(blok[1]->GeefLengteSleutel(3, 1, "", g.marge, g.nodig), g.sleutel);
  }
  // A pair block with no room left puts nothing in front.
  blok[2]->ZetHandBlok(true);
  // The hand block brings the free length to 0, and no "0," appears before the 40.
  EXPECT_EQ(blok[1]->GeefLengteSleutel(3, 1, "40", 0, 0), "40");
}

// ---- Other questions

TEST_F(Toelating, QuestionsAboutTheBlocksLocomotive) {
  // IsVanEigenLok accepts an empty block, a locomotive whose function condition holds, or one that
  // reserved this block last. IsLokFunctieVrij wants a locomotive with both the condition and
  // automatic driving. The steps change one thing at a time to show this.
  TBlok& b = *blok[1];
  EXPECT_TRUE(b.IsVanEigenLok());   // no locomotive
  EXPECT_FALSE(b.IsLokFunctieVrij());
  EXPECT_FALSE(b.IsOpstelGroepKlaar());
  b.Lok = x.Rij();
  x.functieVoorwaarde = false;
  EXPECT_FALSE(b.IsVanEigenLok());
  x.laatsteGereserveerd = &b;
  EXPECT_TRUE(b.IsVanEigenLok());
  x.laatsteGereserveerd = nullptr;
  x.functieVoorwaarde = true;
  EXPECT_TRUE(b.IsVanEigenLok());
  EXPECT_FALSE(b.IsLokFunctieVrij());   // not automatic
  x.automatisch = true;
  EXPECT_TRUE(b.IsLokFunctieVrij());

  // Ready as first of its siding group.
  b.OpstelSpoor = NepGroep();
  // Besides the group, ready needs x standing in this block, departure code 0 and no destination.
  // The checks below break these three in turn, restoring one before breaking the next.
  x.huidig = &b;
  EXPECT_TRUE(b.IsOpstelGroepKlaar());
  mdi.opstelVertrekCode = 3;
  EXPECT_FALSE(b.IsOpstelGroepKlaar());
  mdi.opstelVertrekCode = 0;
  x.bestemming = blok[2];
  EXPECT_FALSE(b.IsOpstelGroepKlaar());
  x.bestemming = nullptr;
  x.huidig = blok[2];
  EXPECT_FALSE(b.IsOpstelGroepKlaar());
  b.OpstelSpoor = nullptr;
}

TEST_F(Toelating, PairQuestions) {
  EXPECT_FALSE(blok[1]->HeeftPartnerBlok());
  EXPECT_EQ(blok[1]->GeefDynRol(), 0);
  EXPECT_FALSE(blok[1]->IsDynamischActief());
  EXPECT_FALSE(blok[1]->IsPartnerLangVrij());
  MaakPaar();
  EXPECT_TRUE(blok[1]->HeeftPartnerBlok());
  // The role comes from the shared rule: 1 for the block in BlokIdVan, 2 for the one in
  // BlokIdNaar.
  EXPECT_EQ(blok[1]->GeefDynRol(), 1);
  EXPECT_EQ(blok[2]->GeefDynRol(), 2);
  regel.dynamisch = true;
  EXPECT_TRUE(blok[2]->IsDynamischActief());
  // The partner changed state: free for more than 1500 ms only later.
  blok[2]->ZetStatus(9);
  // Block 2 was at 0 already, so it goes by way of 9 to make this a real change; the 1500 ms count
  // from here, and exactly 1500 is not yet enough.
  blok[2]->ZetStatus(0);
  klok.Verder(1500);
  EXPECT_FALSE(blok[1]->IsPartnerLangVrij());
  klok.Verder(1);
  EXPECT_TRUE(blok[1]->IsPartnerLangVrij());
  // A hand block ends the answer at once, however long the partner's status has been 0.
  blok[2]->ZetHandBlok(true);
  EXPECT_FALSE(blok[1]->IsPartnerLangVrij());
}

// The list is text: an id with R when added with true and L with false, while a null block adds
// nothing. GeefRichting reads it back as 2 for R, 3 for L and 0 for a null block or one not in the
// list.
TEST_F(Toelating, DirectionsMatchWholeItems) {
  TBlok* b12 = mdi.NieuwBlok(12, 120);
  TBlok& b = *blok[3];
  b.VoegRichtingToe(b12, true);
  b.VoegRichtingToe(blok[2], false);
  b.VoegRichtingToe(nullptr, true);
  EXPECT_EQ(b.BlokRichtingen, "12R,2L");
  EXPECT_EQ(b.GeefRichting(b12), 2);
  EXPECT_EQ(b.GeefRichting(blok[2]), 3);
  EXPECT_EQ(b.GeefRichting(blok[1]), 0);   // 1 is not 12
  EXPECT_EQ(b.GeefRichting(nullptr), 0);
  b.VoegRichtingToe(blok[1], true);
  EXPECT_EQ(b.GeefRichting(blok[1]), 2);
}
