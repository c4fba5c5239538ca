// The block position of a run record: the blocks' states as the engine
// moves a train, the reservation chain, and the edge cases of placing,
// destinations and departing.
#include <gtest/gtest.h>

#include <map>

#include "posities.h"

namespace {

using testhulp::PositieTest;
using u_varrdn::TBlok;

// Adds nothing to the base fixture, which supplies Blok(), Buren() and the recording members mdi_,
// lok_, blok_, centrale_ and frames_. Those members keep their contents through a whole test, so a
// loop over cases has to clear the list or counter it checks at the start of each round.
class LokPositie : public PositieTest {};

// One train twice round a four-block ring, moved as the control step moves
// it: reserve the next block, enter it, free the block behind, and the
// delayed release cleans the freed block. Every block goes 1 -> 2 -> 9 -> 0.
TEST_F(LokPositie, EveryBlockOfTheRingGoesReservedOccupiedFreedClean) {
  std::vector<TBlok*> ring = {Blok(1), Blok(2), Blok(3), Blok(4)};
  std::map<TBlok*, std::vector<int>> standen;
  // Appends a block's status only when it differs from the last one noted, so the lists hold
  // transitions and not samples. Two changes between two calls would show as one, so it is called
  // after each step of the move.
  auto noteer = [&] {
    for (TBlok* b : ring) {
      auto& lijst = standen[b];
      if (lijst.empty() || lijst.back() != b->Status) lijst.push_back(b->Status);
    }
  };
  u_lok::TLokRij rij;
  rij.GeenAutoStart = false;
  u_lok::ZetInBlok(&rij, ring[0]);
  ASSERT_EQ(ring[0]->Lok, &rij);
  standen.clear();
  // Notes the starting point after the placing, so the list of block 1 begins with 2 and those of
  // the others with 0.
  noteer();

  // Eight steps make two laps. The indexes wrap by % 4: step 4 goes from ring[3] to ring[0] and
  // step 5 from ring[0] to ring[1]. Step 8 ends in ring[0] again, which the part after the loop
  // relies on.
  for (int stap = 1; stap <= 8; ++stap) {
    TBlok* huidig = ring[static_cast<size_t>((stap - 1) % 4)];
    TBlok* volgend = ring[static_cast<size_t>(stap % 4)];
    u_lok::ZetVolgendBlok(&rij, volgend);
    noteer();
    EXPECT_EQ(volgend->Lok, &rij);
    EXPECT_EQ(u_lok::GeefLaatsteGereserveerdBlok(&rij), volgend);
    EXPECT_TRUE(u_lok::IsAutomatisch(&rij));

    // The previous block is set before the entering because ZetInBlok looks at it, for instance
    // for the short/long switching. The next block is cleared last; with nullptr only the field
    // changes, so the block just entered keeps status 2.
    u_lok::ZetVorigBlok(&rij, huidig);
    u_lok::ZetInBlok(&rij, volgend);
    u_lok::ZetVolgendBlok(&rij, nullptr);
    noteer();
    EXPECT_EQ(rij.HuidigBlok, volgend);
    EXPECT_EQ(rij.VolgendBlok, nullptr);

    // MaakVrij brings the block to 9 and MaakSchoon, a second later, to 0. Without the noteer
    // between them the 9 would be missing from the list.
    huidig->MaakVrij();
    noteer();
    u_varia::TickNu += 1000;
    huidig->MaakSchoon();  // the delayed release
    noteer();
  }
  // Block 1 is left in steps 1 and 5 and entered in steps 4 and 8, so its list starts and ends
  // with 2. Each other block is reserved, entered and freed once per lap, which gives 1, 2, 9, 0
  // twice after the first 0.
  for (size_t i = 0; i < ring.size(); ++i) {
    // Block 1 started occupied; the others start free.
    std::vector<int> verwacht = i == 0 ? std::vector<int>{2, 9, 0, 1, 2, 9, 0, 1, 2}
                                       : std::vector<int>{0, 1, 2, 9, 0, 1, 2, 9, 0};
    EXPECT_EQ(standen[ring[i]], verwacht) << "block " << i + 1;
  }
  // One block is freed per step, hence 8. There were nine placings, the first one and eight in the
  // loop, hence 9 crash lines. They ran 1,2,3,4,1,2,3,4,1 and the history holds the last five of
  // these.
  EXPECT_EQ(mdi_.vrijgemeld.size(), 8u);
  EXPECT_EQ(rij.BlokHistorie, "1,2,3,4,1");
  EXPECT_EQ(lok_.crashRegels, 9);

  // Off the layout: the block is blocked by hand and cleaned, the info
  // service hears of it, the history goes.
  mdi_.infoPoort = true;
  u_lok::ZetInBlok(&rij, nullptr);
  EXPECT_EQ(rij.HuidigBlok, nullptr);
  EXPECT_EQ(ring[0]->Status, 0);
  EXPECT_EQ(ring[0]->Lok, nullptr);
  EXPECT_TRUE(ring[0]->HandBlok);
  EXPECT_EQ(rij.BlokHistorie, "");
  // Exactly one message, because infoPoort was switched on only just before the train left the
  // layout; the placings on the ring have left nothing here.
  ASSERT_EQ(mdi_.lokStanden.size(), 1u);
  EXPECT_EQ(mdi_.lokStanden[0].first, -1);
}

// Entering the same block twice in a row adds one item (1,1,2,2 gives "1,2"), but a block visited
// again after another is listed again (7,8,7 stays). Above MaxAfgelegdeRoute the oldest item drops
// off: with 3, the blocks 1,2,3,4 leave "2,3,4".
TEST_F(LokPositie, TheHistoryKeepsTheLastBlocksOnce) {
  struct Geval {
    int maximum;
    std::vector<int> blokken;
    std::string historie;
  };
  const std::vector<Geval> gevallen = {
      {3, {1, 2, 3, 4}, "2,3,4"},
      {5, {1, 1, 2, 2}, "1,2"},
      {5, {7, 8, 7}, "7,8,7"},
      {2, {5}, "5"},
  };
  std::map<int, TBlok*> blokken;
  for (int n = 1; n <= 8; ++n) blokken[n] = Blok(n);
  for (const Geval& g : gevallen) {
    u_varia::MaxAfgelegdeRoute = static_cast<uint8_t>(g.maximum);
    // A new record per case, so that every history starts empty.
    u_lok::TLokRij rij;
    for (int n : g.blokken) u_lok::ZetInBlok(&rij, blokken[n]);
    EXPECT_EQ(rij.BlokHistorie, g.historie) << g.maximum;
  }
}

// Each field gets a value that differs from the one expected after the placing, so an expectation
// can only hold if ZetInBlok wrote the field. A field added to the reset needs such a value here
// as well.
TEST_F(LokPositie, PlacingResetsTheStayAndHandsTheBlockToTheLocomotive) {
  TBlok* a = Blok(1);
  u_lok::TLokRij rij;
  rij.Keren = true;
  rij.KeerTekst1 = "k";
  rij.KortLang = true;
  rij.RemStand1 = 4;
  rij.DoorrijStap = 12;
  rij.DoorrijVlaggen = {1, 1, 1, 1, 1, 1, 1, 1};
  rij.AfgelopenRoutes = "3,4";
  rij.StuurstandOpslaan = true;
  rij.RegelVlaggen[2] = false;
  u_lok::ZetInBlok(&rij, a);
  EXPECT_FALSE(rij.Keren);
  EXPECT_EQ(rij.KeerTekst1, "");
  EXPECT_FALSE(rij.KortLang);
  EXPECT_EQ(rij.RemStand1, 0);
  EXPECT_EQ(rij.DoorrijStap, 999);
  // Not a plain clearing: the flags at index 5 and 6 become 255 and the other six 0.
  // RegelVlaggen[2] likewise goes to true, not to false.
  EXPECT_EQ(rij.DoorrijVlaggen, (std::array<uint8_t, 8>{0, 0, 0, 0, 0, 255, 255, 0}));
  EXPECT_EQ(rij.AfgelopenRoutes, "");
  EXPECT_FALSE(rij.StuurstandOpslaan);
  EXPECT_TRUE(rij.RegelVlaggen[2]);
  EXPECT_TRUE(rij.BlokBinnen);
  EXPECT_EQ(a->Lok, &rij);
  EXPECT_EQ(a->Status, 2);
  // The pending actions of entering, and the siding groups of a hand-driven train.
  EXPECT_EQ(lok_.acties, std::vector<std::string>{"B"});
  EXPECT_EQ(lok_.opstelGroepen, 1);
}

TEST_F(LokPositie, HandBlockingIsLiftedOnlyForAHandDrivenTrain) {
  for (bool automatisch : {false, true}) {
    TBlok* a = Blok(1);
    // Set again in each round, since the first round, with the train driven by hand, lifts it. The
    // expected value is then the Automatisch flag itself.
    a->HandBlok = true;
    u_lok::TLokRij rij;
    rij.Automatisch = automatisch;
    u_lok::ZetInBlok(&rij, a);
    EXPECT_EQ(a->HandBlok, automatisch) << automatisch;
  }
}

TEST_F(LokPositie, AfterARestoreTheFirstPlacingWritesNoCrashLine) {
  TBlok* a = Blok(1);
  u_lok::TLokRij rij;
  // The flag works for one placing: false skips the crash line, and the placing itself puts it
  // back to true. The second placing therefore writes a line, even though the block is the same.
  rij.CrashSchrijven = false;
  u_lok::ZetInBlok(&rij, a);
  EXPECT_EQ(lok_.crashRegels, 0);
  EXPECT_TRUE(rij.CrashSchrijven);
  u_lok::ZetInBlok(&rij, a);
  EXPECT_EQ(lok_.crashRegels, 1);
}

// VarRouteId 1 is looked up as the text "1" in Dienstregelingen; a search within the items would
// also have hit "12" and "21". VarRouteNaar decides whether the block just reached becomes the
// destination too.
TEST_F(LokPositie, EnteringTheVariableRouteBlockEndsTheRoute) {
  TBlok* a = Blok(1);
  for (bool naar : {false, true}) {
    u_lok::TLokRij rij;
    rij.VarRouteBlok = a;
    rij.VarRouteId = 1;
    rij.VarRouteNaar = naar;
    rij.Dienstregelingen = {"12", "1", "21"};
    // Counted per round; without the reset the second round would find 2.
    lok_.beperkingen = 0;
    u_lok::ZetInBlok(&rij, a);
    // Only the whole item "1" goes.
    EXPECT_EQ(rij.Dienstregelingen, (std::vector<std::string>{"12", "21"}));
    EXPECT_EQ(rij.VarRouteBlok, nullptr);
    EXPECT_EQ(rij.VarRouteId, 0);
    EXPECT_EQ(rij.NaarBlok, naar ? a : nullptr);
    EXPECT_EQ(rij.NaarGezet, naar);
    EXPECT_EQ(lok_.beperkingen, 1);
  }
}

TEST_F(LokPositie, AnAutomaticTrainFromABlockSwitchesShortOrLong) {
  TBlok* a = Blok(1);
  TBlok* b = Blok(2);
  u_lok::TLokRij rij;
  u_lok::ZetInBlok(&rij, a);  // no previous block: no switching
  EXPECT_TRUE(blok_.kortLang.empty());
  rij.Automatisch = true;
  rij.VorigBlok = a;
  u_lok::ZetInBlok(&rij, b);
  ASSERT_EQ(blok_.kortLang.size(), 1u);
  // The switching is asked for the block being entered, not for the one the train comes from.
  EXPECT_EQ(blok_.kortLang[0].first, b);
}

TEST_F(LokPositie, TheNextBlockStartsTheRunAfresh) {
  // VolgFase 0 means no sequence is under way, so the follow text and flag are cleared; with 1
  // both stay. All the other resets are the same in both rounds.
  for (uint8_t fase : {0, 1}) {
    TBlok* b = Blok(2);
    u_lok::TLokRij rij;
    rij.Keren = true;
    rij.RemWaarde = 12;
    rij.RemTeller = 3;
    rij.TijdMarkeringen = {5, 6, 7};
    rij.VolgFase = fase;
    rij.VolgTekst = "12";
    rij.VolgVlag = true;
    lok_.automatisch.clear();
    u_lok::ZetVolgendBlok(&rij, b);
    EXPECT_EQ(rij.VolgendBlok, b);
    EXPECT_EQ(b->Status, 1);
    EXPECT_EQ(lok_.automatisch, std::vector<bool>{true});
    EXPECT_FALSE(rij.Keren);
    EXPECT_EQ(rij.RemWaarde, 2147483647.0);
    EXPECT_EQ(rij.RemTeller, 0);
    // Only the first mark becomes "not armed"; the other two become 0, so the three cannot be
    // reset with one value.
    EXPECT_EQ(rij.TijdMarkeringen, (std::array<int64_t, 3>{u_tick::kNietGewapend, 0, 0}));
    // The follow text of a sequence in progress stays.
    EXPECT_EQ(rij.VolgTekst, fase == 0 ? "" : "12");
    EXPECT_EQ(rij.VolgVlag, fase != 0);
  }
  // Without a block only the field changes.
  u_lok::TLokRij rij;
  rij.Keren = true;
  u_lok::ZetVolgendBlok(&rij, nullptr);
  EXPECT_TRUE(rij.Keren);
  // Still the one entry of the last round: ZetVolgendBlok with nullptr does not start automatic
  // running.
  EXPECT_EQ(lok_.automatisch.size(), 1u);
}

TEST_F(LokPositie, ANextBlockFromASharedBlockIsToldToTheServer) {
  u_varia::NetwerkModus = true;
  TBlok* a = Blok(1);
  TBlok* b = Blok(2);
  // What counts is that the current block is shared; the next block is not marked as shared
  // anywhere in this test, and the message still goes out.
  a->Netwerk = true;
  u_lok::TLokRij rij;
  rij.HuidigBlok = a;
  rij.DecoderAdres = 0x0102;
  rij.NetwerkLok = 7;
  u_lok::ZetVolgendBlok(&rij, b);
  ASSERT_EQ(frames_.size(), 1u);
  // The decoder address goes out as two bytes, high byte first (0x0102 gives 01 02), followed by
  // NetwerkLok as text. The explicit length 2 states the size of the binary part instead of
  // leaving it to a terminator.
  EXPECT_EQ(frames_[0], u_varnet::MaakBericht(29, std::string("\x01\x02", 2) + "7"));
  // Not shared: nothing to tell.
  a->Netwerk = false;
  u_lok::ZetVolgendBlok(&rij, b);
  EXPECT_EQ(frames_.size(), 1u);
}

// The first row allows the search and each following row takes away one single condition, so a
// failing row points at the check that was lost. A new condition needs its own row.
TEST_F(LokPositie, ADestinationSearchesARouteOnlyWhenEverythingAllows) {
  TBlok* a = Blok(1);
  TBlok* b = Blok(2);
  TBlok* c = Blok(3);
  struct Geval {
    const char* naam;
    bool zoek;
    int autoZoek;
    bool vorig;
    TBlok* naar;
    bool onderdrukt;
    bool gezocht;
  };
  const std::vector<Geval> gevallen = {
      {"all allow", true, 1, true, c, false, true},
      {"no search asked", false, 1, true, c, false, false},
      {"setting off", true, 0, true, c, false, false},
      {"no previous block", true, 1, false, c, false, false},
      {"already there", true, 1, true, b, false, false},
      {"suppressed", true, 1, true, c, true, false},
      {"no destination", true, 1, true, nullptr, false, false},
  };
  for (const Geval& g : gevallen) {
    u_varia::AutoZoekAuto = static_cast<uint8_t>(g.autoZoek);
    mdi_.zoekenOnderdrukt = g.onderdrukt;
    lok_.routes.clear();
    u_lok::TLokRij rij;
    rij.HuidigBlok = b;
    rij.VorigBlok = g.vorig ? a : nullptr;
    // Starts as true so that the last row can show it being cleared: a destination leaves the flag
    // alone, and only nullptr resets it, whether a route was searched or not.
    rij.RouteZoeken = true;
    u_lok::ZetNaarBlok(&rij, g.naar, g.zoek);
    EXPECT_EQ(rij.NaarBlok, g.naar) << g.naam;
    EXPECT_EQ(lok_.routes.size(), g.gezocht ? 1u : 0u) << g.naam;
    EXPECT_EQ(rij.RouteZoeken, g.naar != nullptr) << g.naam;
  }
}

TEST_F(LokPositie, TheDestinationStartsAutomaticRunningUnlessHeld) {
  TBlok* a = Blok(1);
  for (bool geenAutoStart : {false, true}) {
    lok_.automatisch.clear();
    u_lok::TLokRij rij;
    rij.GeenAutoStart = geenAutoStart;
    // Called without a search, so that only the start of automatic running is looked at.
    u_lok::ZetNaarBlok(&rij, a, false);
    EXPECT_EQ(lok_.automatisch.size(), geenAutoStart ? 0u : 1u);
  }
}

// The chain runs previous, current, next, then the reserved blocks in order. GeefVoorlaatsteBlok
// gives the one before its end and moves back as the chain gets shorter: r1, then v, then h, then
// vorig.
TEST_F(LokPositie, TheBlockBeforeFollowsTheReservationChain) {
  TBlok* h = Blok(1);
  TBlok* v = Blok(2);
  TBlok* r1 = Blok(3);
  TBlok* r2 = Blok(4);
  TBlok* vorig = Blok(5);
  TBlok* vreemd = Blok(6);
  u_lok::TLokRij rij;
  rij.VorigBlok = vorig;
  rij.HuidigBlok = h;
  rij.VolgendBlok = v;
  rij.GereserveerdeBlokken = {r1, r2};
  EXPECT_EQ(u_lok::GeefBlokVoor(&rij, r1), v);  // the first reserved: the next block
  EXPECT_EQ(u_lok::GeefBlokVoor(&rij, r2), r1);
  // A block outside the reservations falls back on the train itself: the current block while there
  // is a next one, the previous block when there is none.
  EXPECT_EQ(u_lok::GeefBlokVoor(&rij, vreemd), h);
  EXPECT_EQ(u_lok::GeefVoorlaatsteBlok(&rij), r1);
  rij.GereserveerdeBlokken = {r1};
  EXPECT_EQ(u_lok::GeefVoorlaatsteBlok(&rij), v);
  rij.GereserveerdeBlokken.clear();
  EXPECT_EQ(u_lok::GeefVoorlaatsteBlok(&rij), h);
  rij.VolgendBlok = nullptr;
  EXPECT_EQ(u_lok::GeefVoorlaatsteBlok(&rij), vorig);
  EXPECT_EQ(u_lok::GeefBlokVoor(&rij, vreemd), vorig);
  rij.HuidigBlok = nullptr;
  // Without a current block the answer is nullptr, although VorigBlok is still filled in.
  EXPECT_EQ(u_lok::GeefBlokVoor(&rij, vreemd), nullptr);
}

TEST_F(LokPositie, TheOnlyUsableNeighbourIsFound) {
  TBlok* h = Blok(1);
  TBlok* a = Blok(2);
  TBlok* b = Blok(3);
  Buren(h, {a, b});
  b->Bovenleiding = false;
  a->Bovenleiding = true;
  u_lok::TLokRij rij;
  rij.HuidigBlok = h;
  // Starts as a real block, so that the nullptr below proves that a failed search overwrites the
  // argument instead of leaving the old value.
  TBlok* gevonden = h;
  // Two usable neighbours: no single choice.
  EXPECT_FALSE(u_lok::ZoekEnigVervolgblok(&rij, gevonden));
  EXPECT_EQ(gevonden, nullptr);
  // An electric train cannot use the block without overhead wire.
  rij.Elektrisch = true;
  EXPECT_TRUE(u_lok::ZoekEnigVervolgblok(&rij, gevonden));
  EXPECT_EQ(gevonden, a);
  // Refused by the restrictions: none left.
  lok_.verboden = {a};
  EXPECT_FALSE(u_lok::ZoekEnigVervolgblok(&rij, gevonden));
  lok_.verboden.clear();
  rij.Elektrisch = false;
  // Too short for the train, both of them.
  blok_.vrijeLengte = 50;
  // The free length of 50 holds for both neighbours, so an 80 long train leaves none. Zero usable
  // blocks and two usable blocks both give false.
  rij.TreinLengte = 80;
  EXPECT_FALSE(u_lok::ZoekEnigVervolgblok(&rij, gevonden));
  blok_.vrijeLengte = 2147483647;
  // A shared block counts only while the network PC is active.
  b->Netwerk = true;
  mdi_.netwerkPc = false;
  EXPECT_TRUE(u_lok::ZoekEnigVervolgblok(&rij, gevonden));
  EXPECT_EQ(gevonden, a);

  // Starting by itself: standing, not automatic, no previous block or destination.
  EXPECT_TRUE(u_lok::KanAutomatischStarten(&rij));
  rij.Stap = 3;
  EXPECT_FALSE(u_lok::KanAutomatischStarten(&rij));
  // Back to 0, so that the destination alone is the reason for the next refusal.
  rij.Stap = 0;
  rij.NaarBlok = b;
  EXPECT_FALSE(u_lok::KanAutomatischStarten(&rij));
}

// True only when the usable exits are of just one kind and that kind is the one asked for: bit 0
// asks for exits marked Keren, bit 1 for unmarked ones. With 3, bit 0 wins: only the marked exit
// usable gives true, as with 1.
TEST_F(LokPositie, TheChoicesAfterReversingAreCounted) {
  TBlok* vorig = Blok(1);
  TBlok* h = Blok(2);
  TBlok* gemerkt = Blok(3);
  TBlok* ongemerkt = Blok(4);
  auto herkomst = std::make_unique<u_varrdn::TBlokHerkomst>();
  // The exits hang under the block the train came from, so Van has to be the same block as
  // rij.VorigBlok below.
  herkomst->Van = vorig;
  for (auto [naar, keren] : {std::pair{gemerkt, 1}, std::pair{ongemerkt, 0}}) {
    auto u = std::make_unique<u_varrdn::TBlokUitgang>();
    u->Blok = h;
    u->Naar = naar;
    u->Keren = static_cast<uint8_t>(keren);
    herkomst->Uitgangen.push_back(std::move(u));
  }
  // The block takes over the ownership here; herkomst is empty afterwards and may not be used
  // again.
  h->Herkomsten.push_back(std::move(herkomst));
  u_lok::TLokRij rij;
  rij.VorigBlok = vorig;
  rij.HuidigBlok = h;

  struct Geval {
    const char* naam;
    std::vector<TBlok*> verboden;
    int vlaggen;
    bool uitkomst;
  };
  const std::vector<Geval> gevallen = {
      {"both usable, bit 0", {}, 1, false},
      {"both usable, bit 1", {}, 2, false},
      {"only marked, bit 0", {ongemerkt}, 1, true},
      {"only marked, bit 1", {ongemerkt}, 2, false},
      {"only unmarked, bit 1", {gemerkt}, 2, true},
      {"only unmarked, bit 0", {gemerkt}, 1, false},
      {"only marked, both bits as bit 0", {ongemerkt}, 3, true},
      {"both usable, both bits as bit 0", {}, 3, false},
      {"none usable", {gemerkt, ongemerkt}, 1, false},
      {"no bits", {ongemerkt}, 0, false},
  };
  for (const Geval& g : gevallen) {
    lok_.verboden = g.verboden;
    EXPECT_EQ(u_lok::TelVervolgKeuzes(&rij, g.vlaggen), g.uitkomst) << g.naam;
  }
  // Takes the row that gave true, "only marked, bit 0", and lets magKeren and then Gestopt each
  // turn it to false. magKeren is put back in between so that Gestopt is tested alone.
  lok_.verboden = {ongemerkt};
  lok_.magKeren = false;
  EXPECT_FALSE(u_lok::TelVervolgKeuzes(&rij, 1));
  lok_.magKeren = true;
  rij.Gestopt = true;
  EXPECT_FALSE(u_lok::TelVervolgKeuzes(&rij, 1));
}

TEST_F(LokPositie, DepartureTimeAndStandstill) {
  TBlok* h = Blok(1);
  h->VoorrangNa = 4000;
  u_lok::TLokRij rij;
  rij.HuidigBlok = h;
  rij.Automatisch = true;
  rij.Vertrek = 5;
  rij.Doorrijden = true;
  rij.StatusTekst2 = "wacht";
  rij.VolgGetallen = {1, 2, 3};
  u_lok::ZetVertrektijd(&rij);
  EXPECT_EQ(rij.WachtEinde, u_varia::TickNu + 4000);
  EXPECT_EQ(rij.Vertrek, 0);
  EXPECT_FALSE(rij.Doorrijden);  // no next block to run on to
  EXPECT_EQ(rij.StatusTekst2, "");
  // Only the middle number is cleared; the first and the last stay.
  EXPECT_EQ(rij.VolgGetallen, (std::array<int32_t, 3>{1, 0, 3}));

  // The rows fix the order of precedence. StilTijd 0 gives 0 even against a block value of 9; then
  // the block's own value wins (7); then DynStilTijd in phase 2 (5); otherwise the general setting
  // of 90 remains.
  struct Geval {
    int stil, dyn, blok;
    uint8_t fase;
    bool volgVlag;
    int32_t uitkomst;
  };
  const std::vector<Geval> gevallen = {
      {0, 5, 9, 2, false, 0},   // the setting off: never
      {90, 0, 0, 2, false, 90},
      {90, 5, 0, 2, false, 5},  // a stop sequence in phase 2
      {90, 5, 0, 1, false, 90},
      {90, 5, 0, 3, true, 90},  // made by a wait condition
      {90, 5, 7, 3, false, 7},  // the block's own value wins
  };
  for (const Geval& g : gevallen) {
    u_varia::StilTijd = g.stil;
    u_varia::DynStilTijd = g.dyn;
    blok_.stilTijd = g.blok;
    rij.VolgFase = g.fase;
    rij.VolgVlag = g.volgVlag;
    EXPECT_EQ(u_lok::GeefStilTijd(&rij), g.uitkomst);
  }
  u_lok::TLokRij stil;
  u_varia::StilTijd = 0;
  u_lok::StartStilstand(&stil);
  EXPECT_FALSE(stil.StilStaan);
  u_varia::StilTijd = 90;
  // The last row left a block value of 7 and a DynStilTijd of 5. Both go to 0, so that the general
  // 90 is what StartStilstand takes over.
  blok_.stilTijd = 0;
  u_varia::DynStilTijd = 0;
  u_lok::StartStilstand(&stil);
  EXPECT_TRUE(stil.StilStaan);
  EXPECT_EQ(stil.StilTijd, 90);
  // The start of the standstill lies one second ahead of the present tick.
  EXPECT_EQ(stil.StilSinds, u_varia::TickNu + 1000);
}

// Setting the departure time of a loco driven by hand ends every wait to
// depart, so that the control step follows the wanted step; an automatic
// loco keeps its countdown.
TEST_F(LokPositie, DepartureTimeEndsTheDepartureWaitOnlyOfALocoDrivenByHand) {
  struct Geval {
    bool automatisch;
    int32_t wachttijd;
    const char* vertrekMinuut;
  };
  // By hand, the seconds and the departure minute are tried one at a time and then together.
  // VertrekTijd holds the minute as a single character code, so "\x07" is minute 7; an empty
  // string means there is none.
  const Geval gevallen[] = {{false, 13, ""}, {false, 0, "\x07"}, {false, 13, "\x07"}, {true, 13, "\x07"}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.automatisch) + " " + std::to_string(g.wachttijd));
    u_lok::TLokRij rij;
    rij.HuidigBlok = Blok(1);
    rij.Automatisch = g.automatisch;
    rij.Wachttijd = g.wachttijd;
    rij.VertrekTijd = g.vertrekMinuut;
    u_lok::ZetVertrektijd(&rij);
    EXPECT_EQ(rij.Wachttijd, g.automatisch ? g.wachttijd : 0);
    EXPECT_EQ(rij.VertrekTijd, g.automatisch ? std::string(g.vertrekMinuut) : std::string());
  }
}

TEST_F(LokPositie, AFinishedPairMovesToTheDoneList) {
  TBlok* a = Blok(1);
  TBlok* b = Blok(2);
  TBlok* c = Blok(3);
  u_lok::TLokRij rij;
  rij.HuidigBlok = a;
  rij.VolgendBlok = b;
  // Only the front of WachtLijst is compared with the current and next block. The pair {a, b} does
  // match them, but in second place it has to wait its turn.
  rij.WachtLijst = {{b, c}, {a, b}};
  u_lok::WerkWachtLijstBij(&rij);  // the first pair is not the present one
  EXPECT_EQ(rij.WachtLijst.size(), 2u);
  EXPECT_FALSE(rij.Bijwerken);
  rij.WachtLijst = {{a, b}, {b, c}};
  u_lok::WerkWachtLijstBij(&rij);
  EXPECT_EQ(rij.WachtLijst, (std::vector<u_lok::TBlokPaar>{{b, c}}));
  EXPECT_EQ(rij.KlaarLijst, (std::vector<u_lok::TBlokPaar>{{a, b}}));
  EXPECT_TRUE(rij.Bijwerken);
}

TEST_F(LokPositie, AServiceRouteEndsAndArmsTheNextService) {
  u_varia::IsWdqDatabase = true;
  struct Diensten : testhulp::PositieLokDiensten {
    // Soort 2 gives the interval in time, 3 the interval in kilometres and the others the number
    // of the service route, 44.
    double GeefWdqOnderhoud(u_lok::TLokRij&, int Soort) override { return Soort == 2 ? 3600 : Soort == 3 ? 0 : 44; }
  } diensten;
  // Replaces the fixture's services with a local object. They must be put back before the test
  // returns, or the engine would keep a pointer to a destroyed object. Keep to EXPECT in between:
  // a failing ASSERT returns at once and skips that step.
  u_lok::ZetLokDiensten(&diensten);
  u_lok::TLokRij rij;
  rij.Teller2 = 100.4;
  rij.Kilometers = 12;
  rij.WdqVarRoute = 44;
  rij.WdqVarRouteVlag = true;
  rij.Dienstregelingen = {"4", "44"};
  u_lok::WdqOnderhoudKlaar(&rij);
  // Only the whole item "44" goes; "4" stays.
  EXPECT_EQ(rij.Dienstregelingen, std::vector<std::string>{"4"});
  EXPECT_FALSE(rij.WdqVarRouteVlag);
  EXPECT_EQ(rij.WdqVarRoute, 0);
  // 3600 is added to the counter without its fraction: 100 + 3600 = 3700. An interval of 0, as for
  // the kilometres below, gives the largest 32-bit value, a limit that is not reached.
  EXPECT_EQ(rij.WdqTijdGrens, 3700);
  EXPECT_EQ(rij.WdqKmGrens, 2147483647.0);  // no interval on the kilometres

  // Needed again: the route of the service is taken up.
  u_varia::VexlyDrgl = 1;
  u_lok::WdqOnderhoudNodig(&rij);
  EXPECT_EQ(rij.Dienstregelingen, (std::vector<std::string>{"4", "44"}));
  EXPECT_TRUE(rij.WdqVarRouteVlag);
  EXPECT_EQ(rij.WdqVarRoute, 44);
  u_varia::VexlyDrgl = 0;
  u_lok::ZetLokDiensten(&lok_);
}

TEST_F(LokPositie, TheModelPlacesThroughTheEngine) {
  TBlok* a = Blok(1);
  TBlok* b = Blok(2);
  u_lok::TLokRij rij;
  u_varrdn::LokDiensten->ZetInBlok(&rij, a);
  u_varrdn::LokDiensten->ZetVolgendBlok(&rij, b);
  u_varia::AutoZoekAuto = 1;
  // With the setting on, a previous block and a destination other than the current block, the
  // conditions for a route search are set up. That makes the empty route list at the end tell
  // something.
  rij.VorigBlok = b;
  u_varrdn::LokDiensten->ZetNaarBlok(&rij, b);
  EXPECT_EQ(rij.HuidigBlok, a);
  EXPECT_EQ(a->Lok, &rij);
  EXPECT_EQ(rij.VolgendBlok, b);
  EXPECT_EQ(b->Status, 1);
  EXPECT_EQ(rij.NaarBlok, b);
  EXPECT_TRUE(lok_.routes.empty());  // the model never searches a route
}

// DINAMO: the block cards follow the train; taken off the layout they are
// uncoupled.
TEST_F(LokPositie, TheBlockCardsFollowTheTrain) {
  u_varia::DigitaalSysteem = 7;
  u_varia::DinVersie = 30;
  TBlok* a = Blok(1);
  TBlok* b = Blok(2);
  auto* ma = new u_varrdn::TBezetmelder;
  auto* mb = new u_varrdn::TBezetmelder;
  ma->Nummer = 11;
  mb->Nummer = 12;
  ma->Soort = mb->Soort = "DBA";
  mdi_.Bezetmelders = {ma, mb};
  a->BlokModule = ma;
  b->BlokModule = mb;
  u_lok::TLokRij rij;
  rij.Protocol = "DD";
  u_lok::ZetInBlok(&rij, a);
  EXPECT_EQ(rij.EersteModule, ma);
  EXPECT_EQ(rij.DinamoModules, std::vector<u_varrdn::TBezetmelder*>{ma});
  EXPECT_TRUE(rij.Zenden);
  u_lok::ZetVolgendBlok(&rij, b);
  EXPECT_EQ(rij.LaatsteModule, mb);
  EXPECT_EQ(rij.DinamoModules, (std::vector<u_varrdn::TBezetmelder*>{ma, mb}));
  // The placing alone sent no command; only the next block does, coupling the card of the current
  // block (11) to that of the next one (12).
  ASSERT_EQ(centrale_.oproepen.size(), 1u);
  EXPECT_EQ(centrale_.oproepen[0].soort, "koppel");
  EXPECT_EQ(centrale_.oproepen[0].adres, 11);
  EXPECT_EQ(centrale_.oproepen[0].extra, "12");
  u_lok::ZetInBlok(&rij, nullptr);
  EXPECT_TRUE(rij.DinamoModules.empty());
  EXPECT_EQ(rij.EersteModule, nullptr);
  EXPECT_EQ(rij.LaatsteModule, nullptr);
  // One coupling plus one uncoupling per card, in the order of the train: 11, then 12.
  ASSERT_EQ(centrale_.oproepen.size(), 3u);
  EXPECT_EQ(centrale_.oproepen[1].soort, "ontkoppel");
  EXPECT_EQ(centrale_.oproepen[1].adres, 11);
  EXPECT_EQ(centrale_.oproepen[2].adres, 12);
  // The record is a local of this test, so each card has to let go of it before it disappears.
  for (auto* m : {ma, mb}) m->WisLok(&rij);
  u_varia::DinVersie = 0;
}

TEST_F(LokPositie, TheDirectionFollowsTheKindOfTheBlockPair) {
  u_varia::BlokSysteem = true;
  u_varia::DigitaalSysteem = 4;
  TBlok* h = Blok(1);
  TBlok* b = Blok(2);
  auto* module = new u_varrdn::TBezetmelder;
  mdi_.Bezetmelders = {module};
  struct Geval {
    int soort;
    bool omgekeerd;
    bool vooruit;
    bool forceer;
    bool metVorig;
    bool uitkomst;
  };
  const std::vector<Geval> gevallen = {
      {2, false, true, true, false, false},   // kind 2 runs backwards
      {1, false, false, true, false, true},   // kind 1 runs forwards
      {1, true, true, true, false, false},    // an inverted module swaps the kinds
      {0, false, true, true, false, true},    // no kind: unchanged
      {2, false, true, false, true, true},    // a previous block without force: unchanged
      {2, false, true, false, false, false},
  };
  for (const Geval& g : gevallen) {
    mdi_.blokPaarSoort = g.soort;
    module->RichtingOmgekeerd = g.omgekeerd;
    h->BlokModule = module;
    u_lok::TLokRij rij;
    rij.HuidigBlok = h;
    rij.VorigBlok = g.metVorig ? b : nullptr;
    rij.Vooruit = g.vooruit;
    // Starts as false, so that afterwards it tells whether this call turned the direction. A call
    // that leaves the direction as it was may not raise it.
    rij.Wijzig = false;
    u_lok::BepaalRichtingUitBlokpaar(&rij, b, g.forceer);
    EXPECT_EQ(rij.Vooruit, g.uitkomst) << g.soort << g.omgekeerd;
    EXPECT_EQ(rij.Wijzig, g.vooruit != g.uitkomst);
  }
  u_varia::BlokSysteem = false;
}

// The search looks beyond the last block of the train's way, here the next block opstel, whose
// only neighbour is verder. While verder is free the choice stays open; once taken, GeenBestemming
// is set and TypeVlag is dropped.
TEST_F(LokPositie, ASidingAtTheEndWithoutASingleFreeSidingStopsTheChoice) {
  TBlok* h = Blok(1);
  TBlok* opstel = Blok(2);
  TBlok* verder = Blok(3);
  opstel->Opstelblok = true;
  verder->Opstelblok = true;
  Buren(opstel, {verder});
  u_lok::TLokRij rij;
  rij.HuidigBlok = h;
  rij.VolgendBlok = opstel;
  rij.TypeVlag = true;
  u_lok::ControleerEindOpstelblok(&rij);  // one free siding beyond: the choice goes on
  EXPECT_FALSE(rij.GeenBestemming);
  verder->OpstelblokGenomen = true;
  u_lok::ControleerEindOpstelblok(&rij);
  EXPECT_TRUE(rij.GeenBestemming);
  EXPECT_FALSE(rij.TypeVlag);

  // The siding choice needs a previous block, and it is off again as soon as naarOpstelblokken is
  // set. HogePrioriteit stays on throughout, so the three answers differ only by those two.
  rij.HogePrioriteit = true;
  EXPECT_FALSE(u_lok::GeefOpstelKeuze(&rij));  // no previous block
  rij.VorigBlok = verder;
  EXPECT_TRUE(u_lok::GeefOpstelKeuze(&rij));
  mdi_.naarOpstelblokken = true;
  EXPECT_FALSE(u_lok::GeefOpstelKeuze(&rij));

  // Running on: no destination counts as running on.
  u_lok::TLokRij door;
  EXPECT_FALSE(u_lok::GeefDoorrijden(&door));
  door.GeenBestemming = true;
  EXPECT_TRUE(u_lok::GeefDoorrijden(&door));
}

}  // namespace
