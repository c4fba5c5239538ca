// The saved run state of blocks (BSAV) and route release rules (WSTS): what a
// block and a rule write, that writing leaves them as they were, and how the
// lines come back into a fresh block or rule.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>

#include "u_varfilbaan.h"

#include "routehulp.h"

using u_varfilbaan::TFileBsav;
using u_varfilbaan::TFileWsts;
using u_varrdn::TBlok;
using u_varrdn::TGekoppeldItem;
using u_varrdn::TVrijgevenWisselstraat;

namespace {

// The arrows of the diagram, found by number.
class StandMdi : public RouteMdi {
 public:
  // Points at arrows owned by the fixture; the map itself owns nothing.
  std::map<int, Wissels::TPijl*> pijlen;
  // An unknown number gives null. The lookup uses find rather than the index operator, which would
  // add an empty entry to the map.
  Wissels::TPijl* ZoekPijl(int Nummer) override {
    auto it = pijlen.find(Nummer);
    return it == pijlen.end() ? nullptr : it->second;
  }
};

// Every field of a BSAV record as one text, for comparing whole records.
std::string Velden(const TFileBsav& r) {
  // A field that is left out here escapes every whole-record comparison in the tests, so a new
  // field of the record has to be added. The bars keep neighbouring numbers apart: 1 and 12 would
  // otherwise read the same as 11 and 2.
  return std::to_string(r.BlokId) + "|" + std::to_string(r.Polariteit) + std::to_string(r.Bezetmelding) +
         std::to_string(r.GeenSpook) + "|" + r.GekoppeldeLokken + "|" + std::to_string(r.BewaardeLengte) + "|" +
         r.Claims + "|" + r.BezettePijlen + "|" + std::to_string(r.WachtTijd) + "|" + std::to_string(r.OpstelGenomen) +
         "|" + std::to_string(r.BewaardTreintype) + "|" + std::to_string(r.BewaardeStuurstand) + "|" +
         std::to_string(r.ClaimLok) + "|" + std::to_string(r.ClaimLok2) + "|" + std::to_string(r.ClaimLok2Waarde) +
         "|" + r.StandTekst + "|" + std::to_string(r.VerwachteLok) + "|" + std::to_string(r.VerwachtVan) + "|" +
         std::to_string(r.VorigeLok);
}

// Block 1 is filled and saved, block 3 receives the record, and block 2 is the one that links and
// expectations refer to. The record names locomotives, blocks and arrows by number, so the ids
// given in SetUp are the values the tests look for.
class BlokStand : public ::testing::Test {
 protected:
  void SetUp() override {
    blok = mdi.NieuwBlok(1, 10);
    ander = mdi.NieuwBlok(2, 20);
    doel = mdi.NieuwBlok(3, 30);
    lok.id = 7;
    lok2.id = 12;
    lok3.id = 15;
    mdi.LokRijen = {lok.Rij(), lok2.Rij(), lok3.Rij()};
    pijl5.Id = 5;
    pijl7.Id = 7;
    pijl9.Id = 9;
    mdi.pijlen = {{5, &pijl5}, {7, &pijl7}, {9, &pijl9}};
    // Blocks 1 and 3 each get their own list holding the same two arrows, so a record written by
    // one can be restored into the other. Arrow 9 can be found by number but belongs to neither
    // list, which the out-of-range test relies on.
    for (TBlok* b : {blok, doel}) b->Pijlen = std::make_unique<std::vector<QWidget*>>();
    blok->Pijlen->assign({&pijl5, &pijl7});
    doel->Pijlen->assign({&pijl5, &pijl7});
  }
  // The locomotives are declared after mdi and therefore destroyed before it. Emptying the list
  // here keeps mdi from holding their rows after they are gone.
  void TearDown() override { mdi.LokRijen.clear(); }

  // A block with something in every field, lok2 standing in the linked block.
  void VulBlok() {
    blok->HandBlok = true;
    blok->SpookStatus = 0;
    ander->KoppelLok(lok2.Rij());
    // The 4 is the release number that opens the saved link: with block 2 and locomotive 12 it
    // becomes "4|2|12".
    blok->VoegGekoppeldToe(4, ander);
    blok->VoegGekoppeldToe(3, doel);   // holds no locomotive: not written
    blok->BewaardeLengte = 140;
    blok->BewaardTreintype = 6;
    blok->BewaardeStuurstand = 1;
    blok->BewaardeStandTekst = "10";
    blok->Claims = {"12", "7"};
    pijl5.SetBezet(true);
    // Only arrow 5 is mirrored, so the record must tell the two occupied arrows apart.
    pijl5.SetSpiegelen(true);
    pijl7.SetBezet(true);
    // An absolute tick. The record holds the time that remains, so 4000 comes out as long as the
    // clock stands still between this line and the save.
    blok->VrijNa = u_varia::TickNu + 4000;
    blok->OpstelblokGenomen = true;
    blok->GroepLok = lok.Rij();
    blok->VoorkeurLok = lok3.Rij();
    blok->VoorkeurRoute = 2;
    blok->VerwachteLok = lok.Rij();
    blok->VerwachtNaar = ander;
    blok->Tractie = lok3.Rij();
  }

  Instellingen inst;
  ModelKlok klok;
  StandMdi mdi;
  RouteLokDiensten diensten;
  RouteLok lok, lok2, lok3;
  Wissels::TPijl pijl5, pijl7, pijl9;
  TBlok *blok = nullptr, *ander = nullptr, *doel = nullptr;
};

}  // namespace

TEST_F(BlokStand, EveryFieldIsWrittenAndSavingChangesNothing) {
  VulBlok();
  TFileBsav r;
  ASSERT_TRUE(blok->GeefStand(r));
  EXPECT_EQ(r.BlokId, 1);
  EXPECT_TRUE(r.Bezetmelding);
  EXPECT_TRUE(r.GeenSpook);   // "spookminder" off
  // The link to block 3 is missing from the text but stays in the block, as the size check further
  // down shows.
  EXPECT_EQ(r.GekoppeldeLokken, "4|2|12");
  EXPECT_EQ(r.BewaardeLengte, 140);
  EXPECT_EQ(r.Claims, "12,7");
  // An occupied arrow gives its number and a comma, and a mirrored one adds "j,". Arrow 5 becomes
  // "5,j," and arrow 7 just "7,".
  EXPECT_EQ(r.BezettePijlen, "5,j,7,");
  EXPECT_EQ(r.WachtTijd, 4000);
  EXPECT_TRUE(r.OpstelGenomen);
  EXPECT_EQ(r.BewaardTreintype, 6);
  EXPECT_EQ(r.BewaardeStuurstand, 1);
  EXPECT_EQ(r.StandTekst, "10");
  EXPECT_EQ(r.ClaimLok, 7);
  // The preferred locomotive and its route travel as a pair, 15 here and 2 in the next field.
  EXPECT_EQ(r.ClaimLok2, 15);
  EXPECT_EQ(r.ClaimLok2Waarde, 2);
  EXPECT_EQ(r.VerwachteLok, 7);
  // The block set as VerwachtNaar is saved under VerwachtVan, by its number.
  EXPECT_EQ(r.VerwachtVan, 2);
  EXPECT_EQ(r.VorigeLok, 15);
  // The block keeps its links; a second save writes the same record.
  EXPECT_EQ(blok->Gekoppeld.size(), 2u);
  TFileBsav tweede;
  ASSERT_TRUE(blok->GeefStand(tweede));
  EXPECT_EQ(Velden(tweede), Velden(r));
}

TEST_F(BlokStand, RestoredBlockWritesTheSameRecord) {
  VulBlok();
  TFileBsav r;
  ASSERT_TRUE(blok->GeefStand(r));
  // The arrows are shared by both blocks. Without clearing them, the occupied checks below would
  // pass even if the restore did nothing.
  pijl5.SetBezet(false);
  pijl7.SetBezet(false);
  doel->HerstelStand(r);
  EXPECT_TRUE(doel->HandBlok);
  EXPECT_EQ(ander->Lok, lok2.Rij());
  EXPECT_TRUE(doel->IsGekoppeld(ander, false));
  EXPECT_EQ(doel->VrijNa, u_varia::TickNu + 4000);
  EXPECT_TRUE(pijl5.Bezet && pijl5.Spiegelen);
  EXPECT_TRUE(pijl7.Bezet && !pijl7.Spiegelen);
  TFileBsav terug;
  ASSERT_TRUE(doel->GeefStand(terug));
  // The records come from blocks 3 and 1, so the block number is the one field that has to differ.
  // It is made equal before the rest is compared.
  terug.BlokId = r.BlokId;
  EXPECT_EQ(Velden(terug), Velden(r));
}

// One reason at a time makes a free block write its line.
TEST_F(BlokStand, AFreeBlockWritesOnlyWithSomethingToKeep) {
  u_varrdn::TBezetmelder kaart;
  // One row of the table: zet changes a bare block in one respect, and schrijft is the result
  // GeefStand must then give.
  struct Geval {
    const char* naam;
    std::function<void()> zet;
    bool schrijft;
  };
  // Two limits are worth noting. Free time counts only while it lies ahead: TickNu + 1 writes the
  // line, TickNu itself does not. With SpookMinder on, ghost state 0 is worth a line and state 1
  // is not.
  const std::vector<Geval> gevallen = {
      {"nothing", [] {}, false},
      {"hand blocked", [&] { blok->HandBlok = true; }, true},
      {"ghost state with spookminder", [&] { u_varia::SpookMinder = true; blok->SpookStatus = 0; }, true},
      {"ghost state 1 with spookminder", [&] { u_varia::SpookMinder = true; blok->SpookStatus = 1; }, false},
      {"block card only", [&] { blok->BlokModule = &kaart; }, true},
      {"linked block with a locomotive", [&] { ander->Lok = lok.Rij(); blok->VoegGekoppeldToe(1, ander); }, true},
      {"linked block without one", [&] { blok->VoegGekoppeldToe(1, ander); }, false},
      {"occupied arrow", [&] { pijl7.SetBezet(true); }, true},
      {"stored length", [&] { blok->BewaardeLengte = 50; }, true},
      {"claim", [&] { blok->Claims = {"7"}; }, true},
      {"free time left", [&] { blok->VrijNa = u_varia::TickNu + 1; }, true},
      {"free time over", [&] { blok->VrijNa = u_varia::TickNu; }, false},
      {"group locomotive", [&] { blok->GroepLok = lok.Rij(); }, true},
      {"preferred locomotive", [&] { blok->VoorkeurLok = lok.Rij(); }, true},
      {"expected locomotive", [&] { blok->VerwachteLok = lok.Rij(); }, true},
      {"expected from", [&] { blok->VerwachtNaar = ander; }, true},
      {"traction", [&] { blok->Tractie = lok.Rij(); }, true},
      {"siding block taken", [&] { blok->OpstelblokGenomen = true; }, true},
  };
  // Each round first undoes whatever an earlier row may have set, so a line can only be written
  // for the reason under test. A row that touches another field needs a matching reset here.
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    blok->HandBlok = false;
    blok->SpookStatus = 0;
    u_varia::SpookMinder = false;
    blok->BlokModule = nullptr;
    blok->Gekoppeld.clear();
    // The row with a linked locomotive comes just before the row without one. If the locomotive
    // stayed in block 2, that second row would write a line too.
    ander->Lok = nullptr;
    pijl7.SetBezet(false);
    blok->BewaardeLengte = 0;
    blok->Claims.clear();
    blok->VrijNa = 0;
    blok->GroepLok = blok->VoorkeurLok = blok->VerwachteLok = blok->Tractie = nullptr;
    blok->VerwachtNaar = nullptr;
    blok->OpstelblokGenomen = false;
    g.zet();
    TFileBsav r;
    EXPECT_EQ(blok->GeefStand(r), g.schrijft);
  }
  // SpookMinder is global and outlives the fixture. This keeps it off for later tests even if a
  // ghost state row becomes the last of the table.
  u_varia::SpookMinder = false;
}

TEST_F(BlokStand, ModuleDirectionAndGhostState) {
  u_varrdn::TBezetmelder kaart;
  kaart.RichtingOmgekeerd = true;
  blok->BlokModule = &kaart;
  // The switch is on only while the record is written, which makes GeenSpook false. It is off
  // again before the restore.
  u_varia::SpookMinder = true;
  blok->SpookStatus = 0;
  TFileBsav r;
  ASSERT_TRUE(blok->GeefStand(r));
  u_varia::SpookMinder = false;
  EXPECT_TRUE(r.Polariteit);
  EXPECT_FALSE(r.GeenSpook);
  // A second card, so the reversed direction checked below has to come from the record and not
  // from the card that was saved.
  u_varrdn::TBezetmelder kaart2;
  doel->BlokModule = &kaart2;
  doel->HerstelStand(r);
  EXPECT_TRUE(kaart2.RichtingOmgekeerd);
  // The ghost state does not return as it was: 0 was saved, and the restore sets 2.
  EXPECT_EQ(doel->SpookStatus, 2);
}

// Values out of range and references to what no longer exists.
TEST_F(BlokStand, RestoreSkipsWhatIsOutOfRangeOrGone) {
  // One row of the table: zet spoils an otherwise default record, and controleer looks at what the
  // restore made of it.
  struct Geval {
    const char* naam;
    std::function<void(TFileBsav&)> zet;
    std::function<void()> controleer;
  };
  // The limit for free time is inclusive: 9999000 is taken and 9999001 is skipped. A refused
  // length of 1000 also keeps the train type 4 that came with it from being stored. An expected
  // locomotive and its origin need each other: if either is missing, no locomotive is expected.
  const std::vector<Geval> gevallen = {
      {"length 1000", [](TFileBsav& r) { r.BewaardeLengte = 1000; r.BewaardTreintype = 4; },
       [&] { EXPECT_EQ(doel->BewaardeLengte, 0); EXPECT_EQ(doel->BewaardTreintype, -1); }},
      {"free time above the limit", [](TFileBsav& r) { r.WachtTijd = 9999001; },
       [&] { EXPECT_EQ(doel->VrijNa, 0); }},
      {"free time at the limit", [](TFileBsav& r) { r.WachtTijd = 9999000; },
       [&] { EXPECT_EQ(doel->VrijNa, u_varia::TickNu + 9999000); }},
      {"linked locomotive not running", [](TFileBsav& r) { r.GekoppeldeLokken = "4|2|99,5|1|7"; },
       [&] {
         // Locomotive 99 does not exist, so the first link is dropped. Reading goes on with
         // "5|1|7", which links block 1 and puts locomotive 7 in it.
         EXPECT_FALSE(doel->IsGekoppeld(ander, false));
         EXPECT_TRUE(doel->IsGekoppeld(blok, false));
         EXPECT_EQ(blok->Lok, lok.Rij());
       }},
      {"linked item not of three parts", [](TFileBsav& r) { r.GekoppeldeLokken = "4|2,4|2|7|1,x|2|7"; },
       [&] { EXPECT_TRUE(doel->Gekoppeld.empty()); }},
      {"arrow not of the block", [](TFileBsav& r) { r.BezettePijlen = "9,j,7,"; },
       [&] { EXPECT_FALSE(pijl9.Bezet); EXPECT_TRUE(pijl7.Bezet); }},
      {"preferred locomotive gone", [](TFileBsav& r) { r.ClaimLok2 = 99; r.ClaimLok2Waarde = 3; },
       [&] { EXPECT_EQ(doel->VoorkeurLok, nullptr); EXPECT_EQ(doel->VoorkeurRoute, -1); }},
      {"expected locomotive gone", [](TFileBsav& r) { r.VerwachteLok = 99; r.VerwachtVan = 2; },
       [&] { EXPECT_EQ(doel->VerwachteLok, nullptr); EXPECT_EQ(doel->VerwachtNaar, nullptr); }},
      {"expected without origin", [](TFileBsav& r) { r.VerwachteLok = 7; },
       [&] { EXPECT_EQ(doel->VerwachteLok, nullptr); }},
      {"traction gone", [](TFileBsav& r) { r.VorigeLok = 99; }, [&] { EXPECT_EQ(doel->Tractie, nullptr); }},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    doel->Gekoppeld.clear();
    doel->BewaardeLengte = 0;
    doel->BewaardTreintype = -1;
    doel->VrijNa = 0;
    // These start out filled on purpose. The null and -1 checks then prove that the restore clears
    // an old value when the record has no usable one.
    doel->VoorkeurLok = doel->VerwachteLok = doel->Tractie = lok.Rij();
    doel->VerwachtNaar = ander;
    doel->VoorkeurRoute = 1;
    // Block 1 must start empty, otherwise finding locomotive 7 in it would say nothing about the
    // restored link.
    blok->Lok = ander->Lok = nullptr;
    for (auto* p : {&pijl5, &pijl7, &pijl9}) p->SetBezet(false);
    TFileBsav r;
    r.BlokId = 3;
    g.zet(r);
    doel->HerstelStand(r);
    g.controleer();
  }
}

// ---- Route release rules

namespace {

// Adds three turnouts and a line that rules can hold as items, on top of the blocks and
// locomotives of the base fixture.
class RegelStand : public BlokStand {
 protected:
  void SetUp() override {
    BlokStand::SetUp();
    for (auto* w : {&w11, &w12, &w13}) w->WisselType = Wissels::wtNormaal;
    w11.WisselNummer = 11;
    w12.WisselNummer = 12;
    w13.WisselNummer = 13;
    // Turnout 12 is tied to 11 as a set member. It is never added to a rule itself, so it can only
    // reach the list of saved turnouts through 11.
    w11.VoegSetLidToe(&w12);
    lijn.Nummer = 34;
    mdi.wissels = {{11, &w11}, {12, &w12}, {13, &w13}};
    mdi.lijnen = {{34, &lijn}};
  }
  // The rules hold the fixture's elements: they go first.
  void TearDown() override {
    std::vector<TVrijgevenWisselstraat*> regels;
    // The list is emptied into a local one before the first delete, so nothing a destructor does
    // to the shared list can disturb the loop.
    regels.swap(mdi.VrijgaveWisselstraten);
    for (TVrijgevenWisselstraat* v : regels) delete v;
    BlokStand::TearDown();
  }
  Wissels::TWissel w11, w12, w13;
  u_bnvar::TLijnen lijn{nullptr};
};

}  // namespace

TEST_F(RegelStand, SavingWritesEverythingAndEmptiesNothing) {
  TVrijgevenWisselstraat v(blok, "5|6", lok.Rij(), ander);
  // Conditions are stored flat, as number and state in turn: "5|6" gives four strings, and index 1
  // is the state of 5. Changing it to "B" while 6 keeps "C" shows that each state is saved with
  // its own number.
  v.Voorwaarden[1] = "B";
  w11.ZetStand(1);
  w11.Setbezet(true);
  w11.ZetDefect(true);
  w13.Setbezet(true);
  for (TGekoppeldItem i : std::vector<TGekoppeldItem>{&w11, &lijn, doel, &w13}) v.VoegItemToe(i);
  v.Start();
  klok.Verder(300);

  std::vector<Wissels::TWisselBasis*> bewaard;
  const TFileWsts r = v.GeefStand(&bewaard);
  // The elapsed time counts from the moment of release, which lies StrVertraag after the start. It
  // is negative while that delay is still running.
  EXPECT_EQ(r.Verstreken, 300 - u_varia::StrVertraag);
  EXPECT_EQ(r.BlokVan, 1);
  EXPECT_EQ(r.BlokNaar, 2);
  EXPECT_EQ(r.LokId, 7);
  EXPECT_EQ(r.Punten, "5#B|6#C");
  // A turnout gives its number, a D if defective, and its position, followed by a last part. That
  // last part is 0 here although both turnouts are occupied, so it must not be read as the
  // occupied flag.
  EXPECT_EQ(r.Items, "W#11#D#1#0|L#34|W#13##0#0");   // the block item is dropped
  EXPECT_TRUE(r.Actief);
  // The turnouts with their set members, each once.
  EXPECT_EQ(bewaard, (std::vector<Wissels::TWisselBasis*>{&w11, &w12, &w13}));
  // The rule keeps its conditions and items: a second save writes the same.
  EXPECT_EQ(v.Voorwaarden.size(), 4u);
  EXPECT_EQ(v.Items.size(), 4u);
  // The list that is handed in already holds the three turnouts. It must not grow on a second
  // save.
  const TFileWsts tweede = v.GeefStand(&bewaard);
  EXPECT_EQ(tweede.Punten, r.Punten);
  EXPECT_EQ(tweede.Items, r.Items);
  EXPECT_EQ(bewaard.size(), 3u);

  // A rule that was never started has no release moment and writes INT_MAX instead. Without a
  // locomotive it writes -1, and the turnout list may be null.
  TVrijgevenWisselstraat nietGestart(blok, "", nullptr, ander);
  const TFileWsts leeg = nietGestart.GeefStand(nullptr);
  EXPECT_EQ(leeg.Verstreken, INT_MAX);
  EXPECT_EQ(leeg.LokId, -1);
  EXPECT_FALSE(leeg.Actief);
}

TEST_F(RegelStand, RestoreTakesConditionsAndItemsBack) {
  // Without a connection the restore reports its conditions to the simulation. The test after this
  // one has the connection and expects no reports.
  mdi.verbonden = false;
  TFileWsts r;
  r.BlokVan = 1;
  r.BlokNaar = 2;
  r.LokId = 7;
  // The middle part has no hash sign and is skipped, while the conditions on both sides of it are
  // kept.
  r.Punten = "5#B|zonder hekje|6#V";
  r.Items = "W#11#D#1#0|L#34|W#99##0#0|L#98|X#1|W#zes##1#0";
  r.Actief = false;
  TVrijgevenWisselstraat v(blok, "", lok.Rij(), ander);
  v.HerstelStand(r);
  EXPECT_EQ(v.Voorwaarden, (std::vector<std::string>{"5", "B", "6", "V"}));
  // Reports come in pairs of locomotive and condition: 7 with 5, then 7 with 6.
  EXPECT_EQ(mdi.SimulatieMeldingen, (std::vector<std::string>{"7", "5", "7", "6"}));
  EXPECT_EQ(v.Items, (std::vector<TGekoppeldItem>{static_cast<Wissels::TWisselBasis*>(&w11), &lijn}));
  EXPECT_EQ(w11.GeefStand(), 1);
  // Restoring an item claims the turnout again, even though its saved text ends in 0.
  EXPECT_TRUE(w11.Bezet);
  EXPECT_TRUE(w11.Defect);
  EXPECT_EQ(lijn.Toestand, 1);
  // Not started: the next block holds it with release number 2.
  EXPECT_FALSE(v.Gestart);
  ASSERT_EQ(ander->Gekoppeld.size(), 1u);
  EXPECT_EQ(ander->Gekoppeld[0].Tekst, "2");
  EXPECT_TRUE(ander->IsGekoppeld(&v, false));
  // The restored rule writes the same line again.
  const TFileWsts terug = v.GeefStand(nullptr);
  EXPECT_EQ(terug.Punten, "5#B|6#V");
  EXPECT_EQ(terug.Items, "W#11#D#1#0|L#34");
  // Block 2 outlives the local rule v, so its link to v has to go before v is destroyed.
  ander->Gekoppeld.clear();
}

// A started rule whose conditions were all passed releases after the delay:
// the due time is armed again, not left unset for good.
TEST_F(RegelStand, ARestoredStartedRuleStillReleases) {
  TFileWsts r;
  r.BlokVan = 1;
  r.BlokNaar = 2;
  r.LokId = 7;
  r.Punten = "5#V";
  r.Actief = true;
  TVrijgevenWisselstraat v(blok, "", lok.Rij(), ander);
  mdi.MaakPunten(0, 10, nullptr);
  v.HerstelStand(r);
  EXPECT_TRUE(v.Gestart);
  // Unlike a rule that has not started, a started one is not hung on the next block.
  EXPECT_TRUE(ander->Gekoppeld.empty());
  EXPECT_TRUE(mdi.SimulatieMeldingen.empty());   // the command station is connected
  // The clock has not moved since the restore, so the full delay is still ahead. After exactly
  // StrVertraag, and not a tick more, the rule releases.
  EXPECT_FALSE(v.Controleer());
  klok.Verder(static_cast<uint32_t>(u_varia::StrVertraag));
  EXPECT_TRUE(v.Controleer());
}

TEST_F(RegelStand, LettingGoAtTheCloseKeepsTheItemsAsSaved) {
  w11.Setbezet(true);
  // Made with new so that it can be deleted before the last check, which then covers the
  // destructor as well.
  auto* v = new TVrijgevenWisselstraat(blok, "5", lok.Rij(), ander);
  v->VoegItemToe(&w11);
  // Empties the rule without releasing what it held, so the delete that follows finds no items and
  // turnout 11 stays occupied.
  v->LaatLos();
  EXPECT_TRUE(v->Voorwaarden.empty());
  EXPECT_TRUE(v->Items.empty());
  delete v;
  EXPECT_TRUE(w11.Bezet);
}
