// Releasing what a block holds: thresholds, distances, collect lists, the
// blocks behind a train, and walks over links that form a cycle.
#include <gtest/gtest.h>

#include "routehulp.h"

using u_varrdn::TBlok;
using u_varrdn::TGekoppeldItem;
using u_varrdn::TVrijgevenWisselstraat;

namespace {

// Each test starts from three unlinked blocks with the numbers 10, 20 and 30, and one loco with id
// 7 and address 3 that the main window already knows.
class BlokVrij : public ::testing::Test {
 protected:
  void SetUp() override {
    a = mdi.NieuwBlok(1, 10);
    b = mdi.NieuwBlok(2, 20);
    c = mdi.NieuwBlok(3, 30);
    lok.id = 7;
    lok.adres = 3;
    mdi.LokRijen = {lok.Rij()};
  }
  // The rules are swapped into a local vector first, so the loop walks a list that nothing reached
  // through mdi can change. A second run finds the list empty and does nothing, which lets the
  // test with the rules call this itself between its rounds.
  void TearDown() override {
    std::vector<TVrijgevenWisselstraat*> regels;
    regels.swap(mdi.VrijgaveWisselstraten);
    for (TVrijgevenWisselstraat* v : regels) delete v;
    mdi.LokRijen.clear();
  }
  // Gives the texts in link order, so a comparison checks the order of the links as well as which
  // ones are left.
  std::vector<std::string> Teksten(const TBlok* blok) {
    std::vector<std::string> t;
    for (const auto& g : blok->Gekoppeld) t.push_back(g.Tekst);
    return t;
  }

  Instellingen inst;
  ModelKlok klok;
  RouteMdi mdi;
  RouteLokDiensten diensten;
  RouteLok lok;
  TBlok *a = nullptr, *b = nullptr, *c = nullptr;
  Wissels::TWissel w1, w2, w3;
};

}  // namespace

TEST_F(BlokVrij, LinkingKeepsOneEntryPerItem) {
  a->VoegGekoppeldToe(3, &w1);
  // w1 is linked already, so this second call adds nothing and the first text, 3, stays. Removing
  // goes by the item and needs no text.
  a->VoegGekoppeldToe(5, &w1);
  a->VoegGekoppeldToe(0, b);
  EXPECT_EQ(Teksten(a), (std::vector<std::string>{"3", "0"}));
  a->VerwijderGekoppeld(&w1);
  EXPECT_EQ(Teksten(a), (std::vector<std::string>{"0"}));
}

// An item is released when its number is equal to or above the threshold. With threshold 4 the
// item at "4" goes while "-1" and "0" stay; threshold -1 therefore empties the whole list.
TEST_F(BlokVrij, Thresholds) {
  struct Geval {
    int drempel;
    std::vector<bool> bezetNa;   // w1 ("-1"), w2 ("0"), w3 ("4")
    std::vector<std::string> over;
  };
  const std::vector<Geval> gevallen = {
      {-1, {false, false, false}, {}},
      {0, {true, false, false}, {"-1"}},
      {4, {true, true, false}, {"-1", "0"}},
      {5, {true, true, true}, {"-1", "0", "4"}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.drempel);
    // The round before has released items and cleared their occupied flags, so list and flags are
    // set up anew.
    a->Gekoppeld = {{"-1", &w1}, {"0", &w2}, {"4", &w3}};
    for (auto* w : {&w1, &w2, &w3}) w->Setbezet(true);
    EXPECT_FALSE(a->VrijOphef(g.drempel, nullptr, 0, false));
    EXPECT_EQ(w1.Getbezet(), g.bezetNa[0]);
    EXPECT_EQ(w2.Getbezet(), g.bezetNa[1]);
    EXPECT_EQ(w3.Getbezet(), g.bezetNa[2]);
    EXPECT_EQ(Teksten(a), g.over);
  }
}

TEST_F(BlokVrij, BlockStillHeldByItsLocomotiveStaysAndMovesToTheFront) {
  b->Lok = lok.Rij();
  b->Status = 2;
  // This holds b: its loco has b as its current block. c also has status 2 but no loco, so the
  // same call frees it. b stood second in the list and ends up first, with its text unchanged.
  lok.huidig = b;
  c->Status = 2;
  a->Gekoppeld = {{"2", &w1}, {"3", b}, {"1", c}};
  a->VrijOphef(-1, nullptr, 0, false);
  ASSERT_EQ(a->Gekoppeld.size(), 1u);
  EXPECT_TRUE(a->Gekoppeld[0].Item == TGekoppeldItem(b));
  EXPECT_EQ(a->Gekoppeld[0].Tekst, "3");
  EXPECT_EQ(b->Status, 2);
  EXPECT_EQ(c->Status, 9);   // freed behind the train
}

TEST_F(BlokVrij, FreeingTheLocomotivesPreviousBlockResetsItsReleaseDistance) {
  b->Lok = lok.Rij();
  // b still names the loco, but the loco now stands in c and has b only as its previous block. So
  // b is freed here, unlike a block the loco still stands in.
  lok.vorig = b;
  lok.huidig = c;
  c->VrijgaveOpAfstand = true;
  a->Gekoppeld = {{"1", b}};
  a->VrijOphef(0, nullptr, 0, false);
  EXPECT_EQ(lok.vrijgaveAfstand, 0);
  EXPECT_EQ(b->Status, 9);
}

// With a collect list, the items at or above the threshold move to the caller's list in link order
// and leave the block. Their own state is untouched: w1 stays occupied, the line keeps state 1 and
// b is not given status 9.
TEST_F(BlokVrij, CollectListTakesTheItemsWithoutFreeingThem) {
  u_bnvar::TLijnen lijn(nullptr);
  lijn.Toestand = 1;
  w1.Setbezet(true);
  a->Gekoppeld = {{"5", &w1}, {"5", &lijn}, {"5", b}, {"1", &w2}};
  std::vector<TGekoppeldItem> lijst;
  a->VrijOphef(3, &lijst, 0, false);
  EXPECT_EQ(lijst, (std::vector<TGekoppeldItem>{&w1, &lijn, b}));
  EXPECT_TRUE(w1.Getbezet());
  EXPECT_EQ(lijn.Toestand, 1);
  EXPECT_EQ(b->Status, 0);
  EXPECT_EQ(Teksten(a), std::vector<std::string>{"1"});
}

// Threshold -2 releases by distance travelled instead of by number. An item goes as soon as the
// distance is reached, so 0.5 frees w1 at exactly 0.5. The result stays true while an item with a
// distance is still waiting; w3 has none and does not count.
TEST_F(BlokVrij, ByDistance) {
  a->Lok = lok.Rij();
  a->Gekoppeld = {{"3", &w1, 0.5}, {"3", &w2, 1.0}, {"3", &w3}};
  for (auto* w : {&w1, &w2, &w3}) w->Setbezet(true);
  // Nothing travelled: nothing released, but distances are pending.
  EXPECT_TRUE(a->VrijOphef(-2, nullptr, 0, false));
  EXPECT_EQ(a->Gekoppeld.size(), 3u);
  EXPECT_TRUE(a->VrijOphef(-2, nullptr, 0.5, false));
  EXPECT_FALSE(w1.Getbezet());
  EXPECT_TRUE(w2.Getbezet());
  EXPECT_FALSE(a->VrijOphef(-2, nullptr, 2.0, false));
  EXPECT_FALSE(w2.Getbezet());
  EXPECT_TRUE(w3.Getbezet());   // no distance: not released this way
  EXPECT_TRUE(mdi.log.empty());  // logged only in the test modes
}

TEST_F(BlokVrij, DistanceLogWithScaleZeroCountsAs87) {
  u_varia::TestModus = true;
  // 0.0087 km is 870 cm, and 870 / 87 gives the 10.0 cm in the log. Scale 0 must give the same
  // text, as it cannot be divided by. Two items freed in one call make one log line.
  for (uint8_t schaal : {0, 87}) {
    SCOPED_TRACE(schaal);
    u_varia::SnelSchaal = schaal;
    mdi.log.clear();
    a->Lok = lok.Rij();
    a->Gekoppeld = {{"3", &w1, 0.0087}, {"3", &w2, 0.0087}};
    a->VrijOphef(-2, nullptr, 0.0087, false);
    EXPECT_EQ(mdi.log, std::vector<std::string>{"Loc 3 10.0 cm: item(s) vrijgegeven"});
  }
}

TEST_F(BlokVrij, SingleLinkedBlockAndFixedLinks) {
  EXPECT_EQ(a->GeefEnigGekoppeldBlok(), nullptr);
  // The turnout does not count: b is the only block among the links, so it is the answer. With no
  // block or with two, the answer is a null pointer.
  a->Gekoppeld = {{"1", &w1}, {"-1", b}};
  EXPECT_EQ(a->GeefEnigGekoppeldBlok(), b);
  EXPECT_FALSE(a->IsVastMetGekoppeld());   // length control
  a->LangerBezetVorigBlok = true;
  EXPECT_TRUE(a->IsVastMetGekoppeld());
  a->Gekoppeld.push_back({"0", c});
  EXPECT_EQ(a->GeefEnigGekoppeldBlok(), nullptr);
}

TEST_F(BlokVrij, LoweringStopsAtZeroAndKeepsTheMark) {
  // 5 - 3 gives 2. 2 - 3 would give -1, which is the mark for an item that stays, so lowering ends
  // at 0. An entry that is -1 already is left alone.
  a->Gekoppeld = {{"5", &w1}, {"2", &w2}, {"-1", &w3}};
  a->VerlaagGekoppeld(3);
  EXPECT_EQ(Teksten(a), (std::vector<std::string>{"2", "0", "-1"}));
}

// Marking rewrites an item's text to "-1", which is below threshold 0, so a later release with
// that threshold passes it by. The turnout is marked in each row and the signal in none; the
// settings decide about the block and the arrow.
TEST_F(BlokVrij, MarkingItemsToStay) {
  Wissels::TSein sein;
  Wissels::TPijl pijl;
  struct Geval {
    const char* naam;
    bool alles, zonderLengte;
    int pijlVrijgeven;
    std::vector<std::string> na;   // w1, block b, signal, arrow
  };
  const std::vector<Geval> gevallen = {
      {"blocks stay under length control", false, false, 0, {"-1", "4", "4", "-1"}},
      {"all marks blocks too", true, false, 0, {"-1", "-1", "4", "-1"}},
      {"no length control marks blocks", false, true, 0, {"-1", "-1", "4", "-1"}},
      {"arrows stay with pijlvrijgeven 1", false, false, 1, {"-1", "4", "4", "4"}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    a->LangerBezetVorigBlok = g.zonderLengte;
    u_varia::PijlVrijgeven = g.pijlVrijgeven;
    a->Gekoppeld = {{"4", &w1}, {"4", b}, {"4", static_cast<Wissels::TWisselBasis*>(&sein)}, {"4", &pijl}};
    a->GeefItemsVrij(g.alles);
    EXPECT_EQ(Teksten(a), g.na);
  }
  // A linked block keeps its number for a length release only with "blokextracm".
  EXPECT_EQ(b->VrijgaveNummer, 255);
  // With this setting on and a length set, the linked block b takes over the number 4 from its
  // link.
  u_varia::BlokExtraCm = true;
  b->Lengte = 300;
  a->Gekoppeld = {{"4", b}};
  a->GeefItemsVrij(false);
  EXPECT_EQ(b->VrijgaveNummer, 4);
}

// The "254" entries act on a rule: they start it, or remove it when the last argument is true. v1
// is linked twice with w1 in between, so removing it takes out entries both at and beyond the
// point the walk has reached, and w1, v2 and w2 must still get their turn.
TEST_F(BlokVrij, RulesStartOrAreRemovedWhileTheWalkGoesOn) {
  for (bool verwijder : {false, true}) {
    SCOPED_TRACE(verwijder);
    auto* v1 = new TVrijgevenWisselstraat(a, "5", lok.Rij(), b);
    auto* v2 = new TVrijgevenWisselstraat(a, "6", lok.Rij(), b);
    mdi.VrijgaveWisselstraten = {v1, v2};
    v1->VoegItemToe(&w3);
    w3.Setbezet(true);
    // Removing a rule also takes it out of this very list.
    a->Gekoppeld = {{"254", v1}, {"3", &w1}, {"-1", v1}, {"254", v2}, {"3", &w2}};
    c->Gekoppeld = {{"254", v1}};
    w1.Setbezet(true);
    w2.Setbezet(true);
    a->VrijOphef(0, nullptr, 0, verwijder);
    EXPECT_EQ(Teksten(a), verwijder ? std::vector<std::string>{} : std::vector<std::string>{"-1"});
    EXPECT_FALSE(w1.Getbezet());
    EXPECT_FALSE(w2.Getbezet());
    if (verwijder) {
      EXPECT_TRUE(mdi.VrijgaveWisselstraten.empty());
      // Removing a rule also clears its link in another block and frees the items the rule held,
      // here w3.
      EXPECT_TRUE(c->Gekoppeld.empty());
      EXPECT_FALSE(w3.Getbezet());
    } else {
      EXPECT_TRUE(v1->Gestart);
      EXPECT_TRUE(v2->Gestart);
      EXPECT_EQ(c->Gekoppeld.size(), 1u);
      // The started rules still exist and are deleted here, before the next round fills the list
      // with new ones.
      TearDown();
    }
  }
}

TEST_F(BlokVrij, SignalIsGivenFreeAndLeavesItsBlock) {
  Wissels::TSein sein;
  sein.Blok = b;
  b->VertrekSein = &sein;
  a->Gekoppeld = {{"2", static_cast<Wissels::TWisselBasis*>(&sein)}};
  std::vector<TGekoppeldItem> lijst;
  // The collect list stays empty: a signal is given free at once instead of being handed to the
  // caller, and the tie between signal and block is cut on both sides.
  a->VrijOphef(0, &lijst, 0, false);   // also with a collect list
  EXPECT_TRUE(lijst.empty());
  EXPECT_EQ(b->VertrekSein, nullptr);
  EXPECT_EQ(sein.Blok, nullptr);
}

// ---- Behind the train

TEST_F(BlokVrij, ReleaseByLengthBehindTheTrain) {
  // a (train) <- b <- c: the train of 250 cm reaches into b.
  a->Lok = lok.Rij();
  lok.huidig = a;
  lok.treinlengte = 250;
  a->Lengte = 200;
  b->Lengte = 100;
  c->Status = 2;
  b->Status = 9;
  a->Gekoppeld = {{"-1", b}};
  // a and b together measure 300 cm, which covers the 250 cm train, so what b holds is no longer
  // needed. Even the "-1" link to c goes, which threshold 0 by itself would leave.
  b->Gekoppeld = {{"-1", c}, {"7", &w1}};
  w1.Setbezet(true);
  a->VrijOphef(0, nullptr, 0, false);
  EXPECT_EQ(Teksten(a), std::vector<std::string>{"-1"});
  EXPECT_TRUE(b->Gekoppeld.empty());
  EXPECT_EQ(c->Status, 9);
  EXPECT_FALSE(w1.Getbezet());
}

TEST_F(BlokVrij, WalksEndOnACycleOfLinks) {
  // a and b link each other: every walk must end.
  a->Gekoppeld = {{"-1", b}};
  b->Gekoppeld = {{"-1", a}};
  EXPECT_FALSE(a->IsGekoppeld(&w1, true));
  a->Lok = lok.Rij();
  lok.huidig = a;
  lok.treinlengte = 100000;   // never reached
  a->VrijOphef(0, nullptr, 0, false);
  EXPECT_EQ(a->Gekoppeld.size(), 1u);
  a->VrijgaveAfstand = 5;
  b->VrijgaveAfstand = 5;
  // Both distances go from 5 to 4. A walk that came round to a again would have taken off 1 twice
  // and left 3.
  a->GeefVorigeBlokkenVrij(1);
  EXPECT_EQ(a->VrijgaveAfstand, 4);
  EXPECT_EQ(b->VrijgaveAfstand, 4);
}

TEST_F(BlokVrij, ReleaseDistanceOfTheBlocksBehind) {
  struct Geval {
    const char* naam;
    int lengte;
    uint8_t modus;
    int extra;
    bool vasteStap, metLok;
    double afstand;
  };
  // (100 + 20) cm x 87 x 0.00001 = 0.1044 km.
  const std::vector<Geval> gevallen = {
      {"km/h table with extra length", 300, 1, 20, false, true, 0.1044},
      {"unknown block length", 999, 1, 20, false, true, 0},
      {"fixed steps", 300, 2, 20, false, true, 0},
      {"no extra length", 300, 1, 0, false, true, 0},
      {"fixed route step for this block", 300, 1, 20, true, true, 0},
      {"no locomotive", 300, 1, 20, false, false, 0},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Starts at 9, so the rows that expect 0 show that the distance is written and not just left
    // alone. Each row after the first changes one condition of the first.
    a->VrijgaveAfstand = 9;
    a->Lengte = static_cast<int16_t>(g.lengte);
    lok.snelheidsModus = g.modus;
    lok.vasteRouteStap = g.vasteStap;
    u_varia::WisExtraCm = g.extra;
    a->ZetVrijgaveAfstand(g.metLok ? lok.Rij() : nullptr);
    EXPECT_NEAR(a->VrijgaveAfstand, g.afstand, 1e-12);
  }
}

TEST_F(BlokVrij, PreviousBlocksAreReleasedOnceTheirDistanceIsUsedUp) {
  a->Lok = lok.Rij();
  a->Gekoppeld = {{"0", b}};
  b->Gekoppeld = {{"0", c}, {"3", &w1}};
  b->VrijgaveAfstand = 0.5;
  c->Status = 2;
  w1.Setbezet(true);
  // 0.5 - 0.3 leaves 0.2, so b keeps its links. The second call would go below zero: the distance
  // stops at 0 and b releases c and w1. The log names b's number, 20, with the loco of a.
  a->GeefVorigeBlokkenVrij(0.3);
  EXPECT_NEAR(b->VrijgaveAfstand, 0.2, 1e-12);
  EXPECT_TRUE(w1.Getbezet());
  a->GeefVorigeBlokkenVrij(0.3);
  EXPECT_EQ(b->VrijgaveAfstand, 0);
  EXPECT_FALSE(w1.Getbezet());
  EXPECT_EQ(c->Status, 9);
  EXPECT_EQ(lok.opgeheven, 1);
  EXPECT_TRUE(mdi.LogBevat("Blok: 20 / loc: 3: geeft vorig blok(ken) vrij"));
}

TEST_F(BlokVrij, NetworkReleaseMessage) {
  ServerVanger server;
  u_varia::NetwerkModus = true;
  a->Lok = lok.Rij();
  lok.huidig = a;
  a->NetwerkBlokken = std::make_unique<std::vector<TBlok*>>(std::vector<TBlok*>{b});
  b->Id = 0x0102;
  a->VrijOphef(-1, nullptr, 0, true);
  ASSERT_EQ(server.berichten.size(), 1u);
  EXPECT_EQ(server.berichten[0].code, 14);
  // The length 5 is given because the data holds a zero byte, at which a plain C string would end.
  // The id 0x0102 is b's and goes high byte first.
  EXPECT_EQ(server.berichten[0].data, std::string("\x01\x02\x00\xFE\x01", 5));
}

TEST_F(BlokVrij, SimulationTextsAreTakenOnce) {
  a->VoegVrijgaveToe("5");
  a->VoegVrijgaveToe("121");
  // The texts come back in the order they were added, joined by commas, and taking them empties
  // the store.
  EXPECT_EQ(a->NeemVrijgaven(), "5,121");
  EXPECT_EQ(a->NeemVrijgaven(), "");
}
