// Blocks: the occupation state and its queries, placing, binding, freeing
// and cleaning on the fake clock, claims, forgetting a freed run record,
// stored trains with the spanning of a station track, the minimum free time,
// the switch-off actions and the network messages.
#include <gtest/gtest.h>

#include "u_varrdn_acti.h"

#include <functional>

#include "u_varfil.h"
#include "u_varfil_overig.h"

#include "blokhulp.h"

using u_varrdn::TBlok;

namespace {

// Fixture with two blocks and two locomotives on a fake clock. The first argument of NieuwBlok is
// the id that claims and station tracks refer to, the second the number that appears in the log
// texts, so blok is id 1 and logs as "10".
class BlokBezet : public ::testing::Test {
 protected:
  // The ids 7 and 12 are chosen with care: 12 contains the digit 1, so a claim test with id 1 can
  // tell whole ids from partial matches. LokRijen is the list of active run records; a locomotive
  // left out of it counts as no longer active.
  void SetUp() override {
    blok = mdi.NieuwBlok(1, 10);
    ander = mdi.NieuwBlok(2, 20);
    lok.id = 7;
    lok.naamAdres = "Loc 7 (3)";
    lok2.id = 12;
    lok2.naamAdres = "Loc 12 (4)";
    mdi.LokRijen = {lok.Rij(), lok2.Rij()};
  }
  // Members are destroyed in reverse order, so lok and lok2 go before mdi. Emptying the list here
  // keeps mdi from holding pointers to destroyed run records in between.
  void TearDown() override { mdi.LokRijen.clear(); }
  std::string Tekst(const ServerVanger::Bericht& b) { return b.data; }

  // The declaration order matters: settings and clock are built before the services and the
  // locomotives, and outlive them.
  Instellingen inst;
  ModelKlok klok;
  BlokMdi mdi;
  BlokLokDiensten diensten;
  BlokLok lok, lok2;
  TBlok* blok = nullptr;
  TBlok* ander = nullptr;
};

}  // namespace

// Each row puts one default block into a state and checks all six queries on it, so a change made
// for one query also shows what it does to the other five.
TEST_F(BlokBezet, QueriesOverTheBlockStates) {
  // The rows fill this struct by position, so the order of the six flags must stay equal to the
  // order of the checks in the loop.
  struct Geval {
    const char* naam;
    std::function<void(TBlok&)> zet;
    bool vrij, vrijOfLos, bezet, bezetMelding, alleenMelding, alleenBewaard;
  };
  // Some results are not what the names suggest. IsBezet is false in state 2 and true for a hand
  // block or a stored length. A detector report takes a block out of IsVrij but not out of
  // IsVrijOfLos, and in state 1 it no longer counts as a report. The network conditions affect
  // IsVrij, while IsVrijOfLos stays true in all three network rows.
  const std::vector<Geval> gevallen = {
      {"free", [](TBlok&) {}, true, true, false, false, false, false},
      {"reserved", [](TBlok& b) { b.Status = 1; }, false, false, false, false, false, false},
      {"occupied", [](TBlok& b) { b.Status = 2; }, false, false, false, false, false, false},
      {"just freed", [](TBlok& b) { b.Status = 9; }, false, true, false, false, false, false},
      {"hand blocked", [](TBlok& b) { b.HandBlok = true; }, false, false, true, false, false, false},
      {"detector", [](TBlok& b) { b.ZetMelder(true, 5); }, false, true, false, true, true, false},
      {"detector while reserved", [](TBlok& b) { b.Status = 1; b.ZetMelder(true, 5); },
       false, false, false, false, false, false},
      {"stored train", [](TBlok& b) { b.BewaardeLengte = 80; }, false, false, true, false, true, true},
      {"stored train, just freed", [](TBlok& b) { b.Status = 9; b.BewaardeLengte = 80; },
       false, false, true, false, false, false},
      {"closed group", [](TBlok& b) { b.GroepDicht = true; }, false, false, false, false, false, false},
      {"network block, no network", [](TBlok& b) { b.Netwerk = true; }, false, true, false, false, false, false},
      {"network block in network mode", [](TBlok& b) { b.Netwerk = true; u_varia::NetwerkModus = true; },
       true, true, false, false, false, false},
      {"network block held by another PC",
       [](TBlok& b) { b.Netwerk = true; u_varia::NetwerkModus = true; b.NetwerkBezet = true; },
       false, true, false, false, false, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // The network mode is global and some rows switch it on; without this reset it would leak into
    // the rows after them.
    u_varia::NetwerkModus = false;
    TBlok b;
    g.zet(b);
    EXPECT_EQ(b.IsVrij(), g.vrij);
    EXPECT_EQ(b.IsVrijOfLos(), g.vrijOfLos);
    EXPECT_EQ(b.IsBezet(), g.bezet);
    EXPECT_EQ(b.HeeftBezetMelding(), g.bezetMelding);
    EXPECT_EQ(b.IsAlleenMelding(), g.alleenMelding);
    EXPECT_EQ(b.IsAlleenBewaard(), g.alleenBewaard);
  }
}

// Detectors are kept as one text in which each number stands between ">" and "*". These marks are
// what keeps 1 from being found inside 12.
TEST_F(BlokBezet, DetectorsAndTheBlockCardChain) {
  u_varia::DigitaalSysteem = 7;
  u_varrdn::TBezetmelder module;
  // The chain update is reported to the locomotive of the module, so lok must be set here although
  // it is not placed in the block.
  module.Lok = lok.Rij();
  blok->BlokModule = &module;
  blok->ZetMelder(true, 12);
  blok->ZetMelder(true, 10001);
  blok->ZetMelder(true, 12);   // once only
  EXPECT_EQ(blok->BezetMelders, ">12*>10001*");
  EXPECT_TRUE(blok->HeeftEchteMelder());
  blok->ZetMelder(false, 1);   // not registered (and not a part of 12): nothing
  EXPECT_EQ(blok->BezetMelders, ">12*>10001*");
  blok->ZetMelder(false, 12);
  // 10001 is still registered at this point, so it does not count as a real detector. The chain is
  // not updated yet either: that waits until the last detector has gone.
  EXPECT_FALSE(blok->HeeftEchteMelder());
  EXPECT_TRUE(lok.ketenBijgewerkt.empty());
  // Cleared first, so that the check below proves that removing the last detector asks for a
  // redraw.
  blok->Hertekenen = false;
  blok->ZetMelder(false, 10001);
  EXPECT_TRUE(blok->Hertekenen);
  ASSERT_EQ(lok.ketenBijgewerkt.size(), 1u);
  EXPECT_EQ(lok.ketenBijgewerkt[0], &module);
  // A removal that changes nothing must not update the chain a second time, so the count stays 1.
  blok->ZetMelder(false, 10001);   // already gone
  EXPECT_EQ(lok.ketenBijgewerkt.size(), 1u);
}

// PlaatsLok takes the block to state 1 and KoppelLok to state 2. The test walks one block through
// both, with a second locomotive and then without any, so each step builds on the state left by
// the one before.
TEST_F(BlokBezet, PlacingAndBindingOnTheClock) {
  blok->ZetMelder(true, 3);
  // Both locomotives claim the block, to show that placing lok drops its own claim "7" and leaves
  // "12" alone.
  blok->ClaimVoorLok(lok.Rij());
  blok->ClaimVoorLok(lok2.Rij());
  EXPECT_TRUE(blok->IsStatusGewijzigd() == false);
  // Moving the clock makes the time of placing differ from the time of set-up, so StatusTijd can
  // match only if PlaatsLok writes it.
  klok.Verder(250);
  blok->PlaatsLok(lok.Rij(), false);
  EXPECT_EQ(blok->Status, 1);
  EXPECT_EQ(blok->StatusTijd, u_tick::GeefTickCount());
  EXPECT_EQ(blok->Lok, lok.Rij());
  EXPECT_TRUE(blok->HeeftLok);
  EXPECT_TRUE(blok->BezetBijPlaatsen);   // a detector of the free block
  EXPECT_EQ(blok->Claims, std::vector<std::string>{"12"});
  // The query also resets what it reports: the first call after a change returns true, the next
  // one false. An extra call in between would swallow the change.
  EXPECT_TRUE(blok->IsStatusGewijzigd());
  EXPECT_FALSE(blok->IsStatusGewijzigd());
  // A second locomotive placed into the block: the first becomes its traction.
  blok->PlaatsLok(lok2.Rij(), false);
  EXPECT_EQ(blok->Tractie, lok.Rij());
  EXPECT_EQ(blok->GeefTractie(), lok.Rij());
  EXPECT_FALSE(blok->BezetBijPlaatsen);   // the detector counts only in state 0
  // Unchanged state: changed while its running locomotive stands in it.
  lok2.rijdend = true;
  EXPECT_FALSE(blok->IsStatusGewijzigd());
  lok2.huidig = blok;
  EXPECT_TRUE(blok->IsStatusGewijzigd());

  // The block is held for the same locomotive that is bound next, and binding must clear that.
  blok->GroepLok = lok2.Rij();
  mdi.infoPoort = true;
  blok->KoppelLok(lok2.Rij());
  EXPECT_EQ(blok->Status, 2);
  EXPECT_EQ(blok->GroepLok, nullptr);
  EXPECT_EQ(mdi.log.back(), "Blok: 10 bezet door \"Loc 12 (4)\"");
  ASSERT_EQ(mdi.lokStanden.size(), 1u);
  EXPECT_EQ(mdi.lokStanden[0].second, blok);
  // Being bound to the block is not enough: the locomotive must also be allowed to start by
  // itself. lok, which is not the block's bound locomotive, is refused either way.
  EXPECT_TRUE(blok->IsVrijVoorLokStatus(lok2.Rij()) == false);   // no auto start
  lok2.geenAutoStart = false;
  EXPECT_TRUE(blok->IsVrijVoorLokStatus(lok2.Rij()));
  EXPECT_FALSE(blok->IsVrijVoorLokStatus(lok.Rij()));

  // Occupied without a run record, and reserved for a route set by hand.
  blok->KoppelLok(nullptr);
  EXPECT_EQ(blok->Status, 2);
  EXPECT_EQ(blok->Lok, nullptr);
  EXPECT_EQ(mdi.log.back(), "Blok: 10 vrij van \"Loc 12 (4)\"");
  // With no locomotive given, the block still goes to state 1; the second argument sets
  // HandWisselstraat, and HeeftLok is false because there is no run record.
  blok->PlaatsLok(nullptr, true);
  EXPECT_EQ(blok->Status, 1);
  EXPECT_TRUE(blok->HandWisselstraat);
  EXPECT_FALSE(blok->HeeftLok);
}

// The detector reports before the locomotive is placed, which is what marks the block as
// unprotected. With a siding group set, placing also reports the locomotive as entered in that
// group.
TEST_F(BlokBezet, PlacingWithADetectorMarksItUnprotected) {
  blok->ZetMelder(true, 3);
  blok->OpstelSpoor = NepGroep();
  blok->PlaatsLok(lok.Rij(), false);
  EXPECT_TRUE(blok->BezetBijPlaatsen);
  EXPECT_TRUE(blok->IsOnbeveiligd());
  EXPECT_EQ(mdi.groepBinnen, std::vector<u_lok::TLokRij*>{lok.Rij()});
}

// Release takes two steps: MaakVrij leads to state 9, where the free time runs and IsVrij is still
// false, and MaakSchoon leads to state 0. The locomotive data goes in the first step, an expected
// locomotive is handled in the second.
TEST_F(BlokBezet, FreeingThenCleaning) {
  blok->MinVrijeTijd = 4000;
  blok->PlaatsLok(lok.Rij(), false);
  blok->KoppelLok(lok.Rij());
  blok->RouteSnelheid = 40;
  blok->Vastgezet = true;
  // A block linked behind the train is released with it.
  TBlok* achter = ander;
  achter->Status = 2;
  blok->Gekoppeld.push_back({"3", u_varrdn::TGekoppeldItem(achter)});
  blok->MaakVrij();
  EXPECT_EQ(blok->Status, 9);
  EXPECT_EQ(blok->Lok, nullptr);
  // The free time is in milliseconds and counts from the moment of freeing: 4000 after the current
  // tick.
  EXPECT_EQ(blok->VrijNa, u_varia::TickNu + 4000);
  EXPECT_EQ(blok->RouteSnelheid, 0);
  EXPECT_FALSE(blok->Vastgezet);
  EXPECT_EQ(mdi.log.back(), "Blok: 10 vrij van \"Loc 7 (3)\"");
  // The order counts: the linked block is reported free before the block it was linked to.
  EXPECT_EQ(mdi.vrijgemeld, (std::vector<TBlok*>{achter, blok}));
  EXPECT_TRUE(blok->Gekoppeld.empty());
  EXPECT_EQ(achter->Status, 9);
  EXPECT_TRUE(blok->IsVrijOfLos());
  EXPECT_FALSE(blok->IsVrij());
  EXPECT_TRUE(blok->IsVrijeTijdActief());
  EXPECT_EQ(blok->GeefVrijeTijdTekst(), "(0:04 min)");
  klok.Verder(3500);
  // After 3500 of the 4000 ms there are 500 left, shown as 0:01, so the text rounds up to whole
  // seconds. At exactly 4000 the time is over and the text is empty.
  EXPECT_EQ(blok->GeefVrijeTijdTekst(), "(0:01 min)");
  klok.Verder(500);
  EXPECT_FALSE(blok->IsVrijeTijdActief());
  EXPECT_EQ(blok->GeefVrijeTijdTekst(), "");

  // A locomotive waiting for the block is put into it when it is cleaned.
  blok->ZetVerwachteLok(lok2.Rij(), ander);
  EXPECT_TRUE(blok->HeeftVerwachteLok());
  blok->MaakSchoon();
  EXPECT_EQ(blok->Status, 0);
  EXPECT_EQ(blok->VrijgaveNummer, 255);
  EXPECT_EQ(lok2.gezetInBlok, blok);
  EXPECT_EQ(lok2.naarBlok, ander);
  EXPECT_FALSE(blok->HeeftVerwachteLok());
  EXPECT_TRUE(blok->IsVrij());
}

// VrijNa gets the current tick and not 0. A free time that ends now is already over, so it is not
// active.
TEST_F(BlokBezet, FreeingWithStopTimesIgnoredStartsNoFreeTime) {
  blok->MinVrijeTijd = 4000;
  mdi.negeerStop = true;
  blok->MaakVrij();
  EXPECT_EQ(blok->VrijNa, u_varia::TickNu);
  EXPECT_FALSE(blok->IsVrijeTijdActief());
}

// An expected locomotive is put in when it is active, not automatic, has no block and is not a
// trailing unit. Each refusing row breaks one of these conditions, and the expectation is dropped
// in every row, put in or not.
TEST_F(BlokBezet, ExpectedLocomotiveIsPutOnlyWhenItMay) {
  struct Geval {
    const char* naam;
    bool automatisch;
    bool heeftBlok;
    uint8_t rol;
    bool actief;
    bool gezet;
  };
  for (const Geval& g : std::vector<Geval>{{"manual", false, false, 0, true, true},
                                           {"automatic", true, false, 0, true, false},
                                           {"has a block", false, true, 0, true, false},
                                           {"trailing unit", false, false, 2, true, false},
                                           {"no longer active", false, false, 0, false, false}}) {
    SCOPED_TRACE(g.naam);
    BlokLok l;
    l.automatisch = g.automatisch;
    l.huidig = g.heeftBlok ? ander : nullptr;
    l.tractieRol = g.rol;
    // The list is built anew in each round, because the locomotive of the round before no longer
    // exists.
    mdi.LokRijen = {lok.Rij()};
    if (g.actief) mdi.LokRijen.push_back(l.Rij());
    // State 9 keeps ZetVerwachteLok from putting the locomotive in at once, so that MaakSchoon has
    // to decide.
    blok->Status = 9;
    blok->ZetVerwachteLok(l.Rij(), ander);
    blok->MaakSchoon();
    EXPECT_EQ(l.gezetInBlok == blok, g.gezet);
    EXPECT_EQ(blok->VerwachteLok, nullptr);
  }
  // In a free block the locomotive is put at once.
  BlokLok l;
  // MaakSchoon left the block in state 0. This locomotive is not in the active list and is still
  // put in: the direct path does not ask for it, unlike cleaning.
  blok->ZetVerwachteLok(l.Rij(), ander);
  EXPECT_EQ(l.gezetInBlok, blok);
  EXPECT_EQ(l.naarBlok, ander);
  EXPECT_FALSE(blok->HeeftVerwachteLok());
  // Clearing: only the stored locomotive or any.
  blok->Status = 1;
  blok->ZetVerwachteLok(l.Rij(), ander);
  blok->WisVerwachteLok(lok.Rij());
  EXPECT_TRUE(blok->HeeftVerwachteLok());
  blok->WisVerwachteLok(nullptr);
  EXPECT_FALSE(blok->HeeftVerwachteLok());
}

// Claims are ids stored as text, each id once. Every check on them must compare whole ids: with 12
// claimed, 1 has no claim of its own and sees one from another.
TEST_F(BlokBezet, ClaimsMatchWholeIds) {
  BlokLok een;
  een.id = 1;
  een.naamAdres = "Loc 1";
  mdi.LokRijen.push_back(een.Rij());
  blok->ClaimVoorLok(lok2.Rij());   // id 12
  blok->ClaimVoorLok(lok2.Rij());
  EXPECT_EQ(blok->Claims.size(), 1u);
  EXPECT_TRUE(blok->IsGeclaimdVoorLok(lok2.Rij()));
  EXPECT_FALSE(blok->IsGeclaimdVoorLok(een.Rij()));
  EXPECT_TRUE(blok->IsGeclaimdDoorAnder(een.Rij()));
  EXPECT_FALSE(blok->IsGeclaimdDoorAnder(lok2.Rij()));
  // Without a locomotive to compare with, any claim counts as someone else's.
  EXPECT_TRUE(blok->IsGeclaimdDoorAnder(nullptr));
  blok->VerwijderClaim(1);   // not 12
  EXPECT_TRUE(blok->IsGeclaimdVoorLok(lok2.Rij()));

  blok->ClaimVoorLok(lok.Rij());
  blok->ClaimVoorLok(een.Rij());
  // The claims came in as 12, 7, 1 but are kept in text order, so "12" stands before "7".
  EXPECT_EQ(blok->Claims, (std::vector<std::string>{"1", "12", "7"}));
  // The text lists claims in their stored order and skips locomotives that are not active, so 12
  // keeps its claim but is not named.
  mdi.LokRijen = {lok.Rij(), een.Rij()};   // 12 no longer active
  EXPECT_EQ(blok->GeefClaimTekst(), "- De volgende locomotieven hebben dit blok geclaimd:\n  Loc 1\n  Loc 7 (3)");

  // Removing a claim also clears the group hold and the preference when they point to the same
  // locomotive; the preferred route then returns to -1, meaning none.
  blok->GroepLok = lok.Rij();
  blok->VoorkeurLok = lok.Rij();
  blok->VoorkeurRoute = 2;
  blok->VerwijderClaim(7);
  EXPECT_EQ(blok->GroepLok, nullptr);
  EXPECT_EQ(blok->VoorkeurLok, nullptr);
  EXPECT_EQ(blok->VoorkeurRoute, -1);
  EXPECT_EQ(blok->Claims, (std::vector<std::string>{"1", "12"}));

  // Both partner blocks are held for the same locomotive. The check is on blok itself: its hold
  // and its claim "1" go, the claim of 12 stays.
  ander->GroepLok = een.Rij();
  blok->PartnerBlok = ander;
  blok->GroepLok = een.Rij();
  blok->VerwijderClaimPartner(1);
  EXPECT_EQ(blok->GroepLok, nullptr);
  EXPECT_EQ(blok->Claims, std::vector<std::string>{"12"});

  blok->VoorkeurLok = lok2.Rij();
  // -1 stands for every locomotive: all claims go, and so does the preference for 12.
  blok->VerwijderClaim(-1);
  EXPECT_TRUE(blok->Claims.empty());
  EXPECT_EQ(blok->VoorkeurLok, nullptr);
  EXPECT_EQ(blok->GeefClaimTekst(), "");
}

// Blocks keep bare pointers to run records, so all of them must be cleared when a record is freed,
// or they would point to freed memory. The set-up gives lok a role in each of these fields, spread
// over two blocks, and one call has to clear them in both.
TEST_F(BlokBezet, AFreedRunRecordIsForgottenByEveryBlock) {
  blok->PlaatsLok(lok.Rij(), false);
  blok->PlaatsLok(lok2.Rij(), false);   // lok becomes the traction
  blok->ClaimVoorLok(lok.Rij());
  ander->VerwachteLok = lok.Rij();
  // The destination belongs to the expected locomotive, so it is cleared with it although blok
  // itself stays.
  ander->VerwachtNaar = blok;
  ander->GroepLok = lok.Rij();
  ander->VoorkeurLok = lok.Rij();
  ander->VoorkeurRoute = 1;
  ander->ClaimVoorLok(lok2.Rij());
  ander->ClaimVoorLok(lok.Rij());
  u_varrdn::BlokkenVergeetLok(lok.Rij());
  EXPECT_EQ(blok->Tractie, nullptr);
  EXPECT_EQ(blok->Lok, lok2.Rij());
  EXPECT_TRUE(blok->Claims.empty());
  EXPECT_EQ(ander->VerwachteLok, nullptr);
  EXPECT_EQ(ander->VerwachtNaar, nullptr);
  EXPECT_EQ(ander->GroepLok, nullptr);
  EXPECT_EQ(ander->VoorkeurLok, nullptr);
  EXPECT_EQ(ander->VoorkeurRoute, -1);
  EXPECT_EQ(ander->Claims, std::vector<std::string>{"12"});   // the other's claim stays
  // The block's own locomotive goes too.
  blok->VergeetLok(lok2.Rij());
  EXPECT_EQ(blok->Lok, nullptr);
  EXPECT_FALSE(blok->HeeftLok);
}

// A length of 1000 or more spans both blocks of the station track; 999 does not. The two then
// point to each other through Verlengd, and the second block counts as occupied without a length
// of its own.
TEST_F(BlokBezet, StoredTrainSpansTheStationTrack) {
  u_varfil::TFileSpst spoor;
  spoor.blok1 = 1;
  spoor.blok2 = 2;
  blok->StationSpoor = &spoor;
  ander->StationSpoor = &spoor;
  struct Stap {
    int lengte;
    bool gespannen;
  };
  // The steps go up and down on the same blocks: 1000 to 300 and 1200 to 0 check that an existing
  // span is undone, not just that a new one is made.
  for (const Stap& s : std::vector<Stap>{{1, false}, {999, false}, {1000, true}, {300, false}, {1200, true}, {0, false}}) {
    SCOPED_TRACE(s.lengte);
    blok->BewaarLengte(s.lengte);
    EXPECT_EQ(blok->BewaardeLengte, s.lengte);
    EXPECT_EQ(blok->Verlengd, s.gespannen ? ander : nullptr);
    EXPECT_EQ(ander->Verlengd, s.gespannen ? blok : nullptr);
    EXPECT_EQ(ander->IsVerlengBlok(), s.gespannen);
    EXPECT_EQ(ander->IsBezet(), s.gespannen);
    EXPECT_EQ(blok->IsBezet(), s.lengte != 0);
    EXPECT_EQ(mdi.log.back(), "Blok 10 bewaart lengte " + std::to_string(s.lengte));
  }
}

// The data lives in the block that stores the length. While the track is spanned, the extension
// block passes reads and writes on to it, so there is one copy and the two cannot differ.
TEST_F(BlokBezet, StoredDataPassesToTheSpanningBlock) {
  u_varfil::TFileSpst spoor;
  spoor.blok1 = 1;
  spoor.blok2 = 2;
  blok->StationSpoor = &spoor;
  // Without a stored length nothing is kept.
  blok->BewaarTreintype(5);
  blok->BewaarStuurstand(1);
  EXPECT_EQ(blok->GeefBewaardTreintype(), -1);
  EXPECT_EQ(blok->GeefBewaardeStuurstand(), -1);
  // 1500 is over the spanning limit, so ander becomes the extension block. The rest of the test
  // depends on this link, hence the assertion.
  blok->BewaarLengte(1500);
  ASSERT_EQ(ander->Verlengd, blok);
  // Written through the extension block, read from both.
  ander->BewaarTreintype(5);
  ander->BewaarStuurstand(1);
  ander->BewaarStandTekst("12");
  EXPECT_EQ(blok->BewaardTreintype, 5);
  // The extension block's own field stays at -1, which shows that the value was passed on and not
  // copied.
  EXPECT_EQ(ander->BewaardTreintype, -1);
  EXPECT_EQ(ander->GeefBewaardeLengte(), 1500);
  EXPECT_EQ(ander->GeefBewaardTreintype(), 5);
  EXPECT_EQ(ander->GeefBewaardeStuurstand(), 1);
  EXPECT_EQ(ander->GeefBewaardeStandTekst(), "12");
  EXPECT_TRUE(mdi.LogBevat("Blok 10 bewaart treintype 5"));
  EXPECT_TRUE(mdi.LogBevat("Blok 10 bewaart stuurstand 1"));
  // Clearing the cab also resets the stored text, from "12" to "00".
  ander->BewaarStuurstand(-1);
  EXPECT_EQ(blok->BewaardeStandTekst, "00");
  // Storing 0 through the extension block unspans both and resets the data.
  ander->BewaarLengte(0);
  EXPECT_EQ(blok->BewaardeLengte, 0);
  EXPECT_EQ(blok->Verlengd, nullptr);
  EXPECT_EQ(ander->Verlengd, nullptr);
  EXPECT_EQ(blok->BewaardTreintype, -1);
  EXPECT_EQ(blok->BewaardeStuurstand, -1);
  // A negative length stores nothing.
  blok->BewaarLengte(-5);
  EXPECT_EQ(blok->BewaardeLengte, 0);
}

// The values of a block type go before those of the block, and -1 in the type means not set. Free
// time and priority are in seconds in the type and in milliseconds in the block, so 3 gives 3000
// against the block's own 2000.
TEST_F(BlokBezet, MinimumFreeTimeAndWaitingTimes) {
  u_varfil::TFileBtyp type;
  blok->MinVrijeTijd = 2000;
  EXPECT_EQ(blok->GeefMinVrijeTijd(), 2000);
  type.vrijetijd = 3;
  type.voorrangnasec = 4;
  type.minwtijdkeren = 6;
  blok->BlokType = &type;
  EXPECT_EQ(blok->GeefMinVrijeTijd(), 3000);
  blok->VoorrangNa = 1500;
  EXPECT_EQ(blok->GeefVoorrangNa(), 4000);
  EXPECT_EQ(blok->GeefKeerVertraging(), 6);
  type.vrijetijd = type.voorrangnasec = type.minwtijdkeren = -1;
  EXPECT_EQ(blok->GeefMinVrijeTijd(), 2000);
  EXPECT_EQ(blok->GeefVoorrangNa(), 1500);
  // The turning delay has no block value behind it here: with -1 in the type it falls back to 5,
  // in the same unit as the 6 above.
  EXPECT_EQ(blok->GeefKeerVertraging(), 5);

  // The free time runs until VrijNa, unless a menu item or its action stops it.
  u_varfil::TFileAclo actie;
  blok->VrijNa = u_varia::TickNu + 100;
  EXPECT_TRUE(blok->IsVrijeTijdActief());
  // Attaching an action changes nothing by itself; the free time stops once its value is true.
  blok->ActieGeenVrijeTijd = &actie;
  EXPECT_TRUE(blok->IsVrijeTijdActief());
  actie.waarde = true;
  EXPECT_FALSE(blok->IsVrijeTijdActief());
  EXPECT_EQ(blok->GeefVrijeTijdTekst(), "");
  actie.waarde = false;
  mdi.naarOpstel = true;
  EXPECT_FALSE(blok->IsVrijeTijdActief());
  mdi.naarOpstel = false;
  EXPECT_FALSE(blok->IsVrijNaWachttijd());
  // VrijNa lies 100 ms ahead, so 101 ms takes the clock just past it.
  klok.Verder(101);
  EXPECT_TRUE(blok->IsVrijNaWachttijd());
  blok->ActieGeenVrijeTijd = nullptr;
}

// The result is either the block's 1500 or 0. Without a group a true action gives 0. With a group,
// free departure keeps the 1500 in these rows; without it, a true action or a delay in the group
// gives 0.
TEST_F(BlokBezet, PriorityRaiseWithSidingGroupsAndItsAction) {
  u_varfil::TFileAclo actie;
  struct Geval {
    const char* naam;
    bool groep, actieGezet, actieWaar, fifo, vrijer;
    int vertraag;
    int32_t verwacht;
  };
  for (const Geval& g : std::vector<Geval>{
           {"plain", false, false, false, false, false, 0, 1500},
           {"action true, no group", false, true, true, false, false, 0, 0},
           {"action true, fifo group with free departure", true, true, true, true, true, 0, 1500},
           {"action true, group without free departure", true, true, true, true, false, 0, 0},
           {"action false, delaying group without free departure", true, true, false, false, false, 2, 0},
           {"no action, delaying group with free departure", true, false, false, false, true, 2, 1500},
           {"no action, group without delay", true, false, false, false, false, 0, 1500}}) {
    SCOPED_TRACE(g.naam);
    blok->VoorrangNa = 1500;
    blok->OpstelSpoor = g.groep ? NepGroep() : nullptr;
    // No action and an action that is false are different set-ups, so the pointer and the value
    // are set apart from each other.
    blok->ActieGeenVoorrangNa = g.actieGezet ? &actie : nullptr;
    actie.waarde = g.actieWaar;
    mdi.opstelFifo = g.fifo;
    mdi.opstelVrijerOptie = g.vrijer;
    mdi.opstelVertraag = g.vertraag;
    EXPECT_EQ(blok->GeefVoorrangNa(), g.verwacht);
  }
}

// The same call is made twice, first with all four actions attached but false, then with all of
// them true. The first sets the normal priority time, the second switches off priority, turning
// wait and free time and sets the departure time.
TEST_F(BlokBezet, SwitchOffActionsForTheStandingLocomotive) {
  u_varfil::TFileAclo voorrang, keer, vrij, wacht;
  blok->ActieGeenVoorrangNa = &voorrang;
  blok->ActieGeenKeerVertraging = &keer;
  blok->ActieGeenVrijeTijd = &vrij;
  blok->ActieGeenWachttijd = &wacht;
  blok->VoorrangNa = 3000;
  blok->VrijNa = u_varia::TickNu + 5000;
  lok.automatisch = true;
  lok.huidig = blok;
  blok->PasActiesToe(lok.Rij());
  EXPECT_EQ(lok.voorrangTijd, u_varia::TickNu + 3000);
  // The three are call counters, so a sum of 0 shows that none of the switch-offs was called.
  EXPECT_EQ(lok.voorrangUit + lok.keerWachtGewist + lok.vertrektijdGezet, 0);
  EXPECT_NE(blok->VrijNa, 0);
  EXPECT_FALSE(blok->IsWachttijdUit());

  voorrang.waarde = keer.waarde = vrij.waarde = wacht.waarde = true;
  blok->PasActiesToe(lok.Rij());
  EXPECT_EQ(lok.voorrangUit, 1);
  EXPECT_EQ(lok.keerWachtGewist, 1);
  EXPECT_EQ(lok.vertrektijdGezet, 1);
  EXPECT_EQ(blok->VrijNa, 0);
  // A true action gives a turning delay of 0 in place of the default 5.
  EXPECT_EQ(blok->GeefKeerVertraging(), 0);
  EXPECT_TRUE(blok->IsWachttijdUit());

  // The wait ends of the block's locomotive, unless it is held.
  blok->KoppelLok(lok.Rij());
  lok.vertrekVertraging = 2;
  blok->ZetWachtEinde(700);
  EXPECT_EQ(lok.wacht1, u_varia::TickNu + 700);
  EXPECT_EQ(lok.wacht2, u_varia::TickNu + 2700);
  lok.vastgehouden = true;
  blok->ZetWachtEinde(100);
  EXPECT_EQ(lok.wacht1, u_varia::TickNu + 700);
}

// A siding block stops being free once it is bound and taken, and taking it sets the departure
// time of its locomotive.
TEST_F(BlokBezet, SidingBlocksAndWaitSwitchOffByTheGroup) {
  blok->Opstelblok = true;
  EXPECT_TRUE(blok->IsVrijOpstelblok());
  blok->KoppelLok(lok.Rij());
  blok->NeemOpstelblok();
  EXPECT_FALSE(blok->IsVrijOpstelblok());
  EXPECT_EQ(lok.vertrektijdGezet, 1);
  // Its partner is a free siding block that the locomotive does not stand in.
  EXPECT_FALSE(blok->IsVrijOpstelblokPartner());
  blok->PartnerBlok = ander;
  ander->Opstelblok = true;
  EXPECT_TRUE(blok->IsVrijOpstelblokPartner());
  lok.huidig = ander;
  EXPECT_FALSE(blok->IsVrijOpstelblokPartner());

  // No action is attached here: the delay of the group alone switches the wait off, and a fifo
  // group switches it on again.
  blok->OpstelSpoor = NepGroep();
  mdi.opstelVertraag = 1;
  EXPECT_TRUE(blok->IsWachttijdUit());
  mdi.opstelFifo = true;
  EXPECT_FALSE(blok->IsWachttijdUit());
}

// A holder is identified by a key of block id, "@" and action id, so ander with record 0 gives
// "2@0". Adding the same pair again does not add a second entry, and removal must name the same
// pair.
TEST_F(BlokBezet, ActionHoldersAndHolding) {
  u_varfil::TFileActi record;  // id 0
  u_varrdn::TActiObject echte(&record, nullptr);
  auto* actie = &echte;
  ander->Omschrijving = "Perron";
  blok->ZetActieHouder(true, ander, actie);
  blok->ZetActieHouder(true, ander, actie);   // the key once
  ASSERT_TRUE(blok->ActieHouders);
  EXPECT_EQ(blok->ActieHouders->size(), 1u);
  EXPECT_EQ(blok->ActieHouders->front().Sleutel, "2@0");
  EXPECT_TRUE(blok->HeeftActieHouder(ander));
  EXPECT_TRUE(blok->HeeftActieHouder(actie));
  EXPECT_FALSE(blok->HeeftActieHouder(blok));
  EXPECT_EQ(blok->GeefActieHouderTekst(blok), "SA:");
  // A holder without block and action is allowed and gets the key "0@".
  blok->ZetActieHouder(true, nullptr, nullptr);
  EXPECT_EQ(blok->GeefActieHouderTekst(actie), "SA:");   // the next holder has no block
  blok->ZetActieHouder(false, ander, actie);
  EXPECT_FALSE(blok->HeeftActieHouder(ander));
  EXPECT_EQ(blok->ActieHouders->front().Sleutel, "0@");

  // The remaining "0@" entry does not hold the train. The departure rule of the block does, and it
  // leaves the panel hold false.
  EXPECT_FALSE(blok->IsVastgehoudenExtern(lok.Rij(), 1));
  blok->AlleenVertrekBijBestemming = true;
  EXPECT_TRUE(blok->IsVastgehoudenExtern(lok.Rij(), 1));
  EXPECT_FALSE(blok->IsVastgehoudenDoorTableau());
}

// A block state is sent as the id in two bytes, high byte first, followed by "0" or "1". The block
// remembers what it sent last and stays silent when nothing changed, unless the argument true
// forces a message.
TEST_F(BlokBezet, NetworkBlockStateIsSentOnChange) {
  ServerVanger server;
  u_varia::NetwerkModus = true;
  blok->Id = 0x0102;
  blok->Netwerk = true;
  blok->StuurBlokStand(false);   // "0" equals the initial state
  EXPECT_TRUE(server.berichten.empty());
  // The setter sends by itself, so the repeated call and the StuurBlokStand after it must add
  // nothing: one message in all.
  blok->ZetHandBlok(true);
  blok->ZetHandBlok(true);
  blok->StuurBlokStand(false);
  ASSERT_EQ(server.berichten.size(), 1u);
  EXPECT_EQ(server.berichten[0].code, 13);
  // The literal is split because a hex escape takes every hex digit that follows; unsplit, the "1"
  // would become part of the second byte.
  EXPECT_EQ(server.berichten[0].data, std::string("\x01\x02" "1"));
  blok->StuurBlokStand(true);
  EXPECT_EQ(server.berichten.size(), 2u);
  // Shown free when not blocked: occupied only in states 2 and 9.
  blok->ZetHandBlok(false);
  EXPECT_EQ(server.berichten.back().data, std::string("\x01\x02" "0"));
  blok->Status = 9;
  blok->StuurBlokStand(false);
  EXPECT_EQ(server.berichten.back().data, std::string("\x01\x02" "1"));
  blok->Status = 1;
  // State 1 alone would be shown as "0", but a block not shown free is reported as "1". That
  // equals the last message, so the count stays 4; allowing it to be shown free again then sends
  // the "0".
  blok->ZetNetwerkVrij(false);   // not shown free: always occupied
  EXPECT_EQ(server.berichten.size(), 4u);
  blok->ZetNetwerkVrij(true);
  EXPECT_EQ(server.berichten.back().data, std::string("\x01\x02" "0"));
}

// Placing a locomotive into a network block sends one record of fixed layout. The values differ as
// far as possible, so that swapped fields or bytes show up in the comparison.
TEST_F(BlokBezet, LocomotivePlacedIntoANetworkBlockIsSent) {
  ServerVanger server;
  u_varia::NetwerkModus = true;
  blok->Id = 9;
  blok->Netwerk = true;
  auto& n = lok.netwerk;
  n.DecoderAdres = 0x0203;
  n.RichtingStand = 0x06;   // low bits 2
  n.Vooruit = true;
  n.TractieRol = 1;
  n.Elektrisch = true;
  n.TractieVlag = true;
  n.TractieVlag2 = true;
  n.Stuurstand = true;
  n.StuurstandOmgekeerd = true;
  n.StuurstandNummer = 5;
  n.TreinLengte = 300;
  // The length is given explicitly because the text starts with a zero byte, which would otherwise
  // end it at once.
  n.TractieTekst = std::string("\x00\x04\x01", 3);
  n.VasteRoute1 = 1;
  n.VasteRoute2 = 2;
  blok->PlaatsLok(lok.Rij(), false);
  blok->PlaatsLok(lok.Rij(), false);   // the same locomotive: sent once
  ASSERT_EQ(server.berichten.size(), 1u);
  EXPECT_EQ(lok.netwerkVerzonden, 1);
  // Numbers go high byte first: 300 is 01 2C. The flag byte adds up to 110, with 2 from the low
  // bits of the direction. The 3 byte traction text is filled with 9 zero bytes to 12, and the
  // record ends with both routes and block id 9.
  const std::string verwacht = std::string("\x02\x03", 2) + char(2 + 4 + 8 + 32 + 64) + char(1) +
                               std::string("\x01\x2C", 2) + std::string("\x00\x05", 2) +
                               std::string("\x00\x04\x01", 3) + std::string(9, '\0') +
                               std::string("\x00\x01\x00\x02\x00\x09", 6);
  EXPECT_EQ(server.berichten[0].code, 20);
  EXPECT_EQ(server.berichten[0].data, verwacht);
  // Not in network mode: nothing is sent.
  u_varia::NetwerkModus = false;
  blok->PlaatsLok(lok2.Rij(), false);
  EXPECT_EQ(server.berichten.size(), 1u);
}

// The message is sent for the network blocks attached to a block, not for the block itself, so it
// carries id 2 of ander and not id 1. ander has none attached and sends nothing.
TEST_F(BlokBezet, SharedSignalControlReportsForEachNetworkBlock) {
  ServerVanger server;
  blok->VoegNetwerkBlokToe(ander);
  TBlok::MeldNetwerk(blok, nullptr, "A", false);
  TBlok::MeldNetwerk(blok, nullptr, "", true);
  TBlok::MeldNetwerk(ander, nullptr, "A", false);   // no network blocks
  ASSERT_EQ(server.berichten.size(), 2u);
  EXPECT_EQ(server.berichten[0].code, 80);
  // Split for the same reason as above, since "A" is a hex digit too; the length is needed because
  // of the leading zero byte.
  EXPECT_EQ(server.berichten[0].data, std::string("\x00\x02" "A", 3));
  EXPECT_EQ(server.berichten[1].code, 82);
  EXPECT_EQ(server.berichten[1].data, std::string("\x00\x02\x01\x00\x00\x00", 6));
}
