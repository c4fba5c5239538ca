// Blocks: loading the block line and the block properties, exits, exit
// order rules, routes (with the skipped line of a bad signal text), entry
// data, exit conditions, detectors and the chain end.
#include <gtest/gtest.h>

#include "Sein.h"
#include "Wissels.h"
#include "berichten.h"
#include "u_bnvar.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"

#include "modelhulp.h"

// The element headers declare a u_varrdn::TBlok of their own at file level, so the
// block is named with its namespace here.
using u_varrdn::TBlokHerkomst;

namespace {

// One exit line: a train that entered block blok from block van may go on to block naar. With
// basis 1 the value is a chance, with basis 0 it is a rank in a fixed order.
u_varfilbaan::TFileBlri Blri(int32_t blok, int32_t van, int32_t naar, uint8_t basis, int32_t waarde,
                             bool keer = false) {
  u_varfilbaan::TFileBlri r;
  r.BlokID = blok;
  r.UitBlokID = van;
  r.NaarBlokID = naar;
  r.Basis = basis;
  r.Waarde = waarde;
  r.KeerLoc = keer;
  return r;
}

// The ids come in stored order, because the order of the exits is part of what the tests check.
std::vector<int32_t> NaarIds(const TBlokHerkomst* h) {
  std::vector<int32_t> ids;
  for (const auto& u : h->Uitgangen) ids.push_back(u->Naar->Id);
  return ids;
}

// A small layout: blocks 1 .. 6 (number = 10 x id), block 1 reached from 2 and 3.
class BlokFixture : public ::testing::Test {
 protected:
  // The array index equals the block id, so slot 0 stays null. Numbers differ from ids on purpose:
  // block 4 has number 40, and a mix-up of the two shows up in messages and lookups.
  void SetUp() override {
    for (int i = 1; i <= 6; ++i) blok[i] = mdi.NieuwBlok(i, static_cast<uint16_t>(10 * i));
  }
  // Members are built in this order and destroyed in reverse, so the settings are in place before
  // the model is built and outlast it.
  Instellingen inst;
  TestMdi mdi;
  u_varrdn::TBlok* blok[7] = {};
};

}  // namespace

TEST(Blok, CreationDefaults) {
  Instellingen inst;
  u_varrdn::TBlok b;
  EXPECT_EQ(b.Lengte, 999);
  EXPECT_EQ(b.MaxSnelheid, 120);
  EXPECT_EQ(b.BewaardeStandTekst, "00");
  EXPECT_EQ(b.BewaardeStuurstand, -1);
  EXPECT_EQ(b.BewaardTreintype, -1);
  // In these fields -1 means that nothing has been chosen or stored yet, since 0 can be a real
  // value.
  EXPECT_EQ(b.VoorkeurRoute, -1);
  EXPECT_EQ(b.SeinStand, 1);
  EXPECT_EQ(b.WdqWaarde, -1);
  EXPECT_TRUE(b.WdqVrij && b.NetwerkVrijGetoond && b.ToonLokNummer && b.RouteSnelheidVlag);
  EXPECT_EQ(b.DynSnelheid[3], 999);
  EXPECT_EQ(b.TypeSnelheid[0], 999);
  EXPECT_EQ(b.Pagina, 255);
  EXPECT_EQ(b.VrijgaveNummer, 255);
  EXPECT_EQ(b.Herkomsten.size(), 0u);
  EXPECT_EQ(b.UitrijVoorwaarden, nullptr);
}

TEST(Blok, BlockLineSetsItsFieldsAndResetsTheProperties) {
  Instellingen inst;
  // The type list is global and must be filled before LeesBlok, which looks up the record for
  // BtypID 4 in it.
  u_varfil::LijstBtyp = std::make_unique<u_varfil::TLijst<u_varfil::TFileBtyp>>();
  auto type = std::make_unique<u_varfil::TFileBtyp>();
  type->id = 4;
  // The plain pointer is taken before the move, after which the unique_ptr is empty. The record
  // itself stays at the same address in the list.
  const u_varfil::TFileBtyp* typePtr = type.get();
  u_varfil::LijstBtyp->Append("Station", std::move(type));
  u_varfilbaan::TFileBlok r;
  r.BlokID = 33;
  r.BlokNr = 7;
  r.BtypID = 4;
  r.Omschrijving = "Station";
  r.Blokkaart = 12;
  r.Elektrisch = true;
  r.RichtingGroep = 2;
  r.NetwerkOvergang = true;
  r.StopAdres = 40;
  r.StopFout = true;
  r.MaxKort = 60;
  r.GeenOke = true;
  r.ExternBezet = 205;
  u_varrdn::TBlok b;
  // Values other than the defaults, to show that reading a block line puts the properties back to
  // 120 and false. The properties therefore have to be read after the block line.
  b.MaxSnelheid = 40;
  b.Opstelblok = true;
  b.LeesBlok(r);
  EXPECT_EQ(b.Id, 33);
  EXPECT_EQ(b.Nummer, 7);
  EXPECT_EQ(b.BlokType, typePtr);
  EXPECT_EQ(b.GeefNaam(), "Station (=bloknummer 7)");
  EXPECT_EQ(b.BlokkaartNummer, 12);
  EXPECT_TRUE(b.Bovenleiding && b.Netwerk && b.KortLangOmgekeerd);
  EXPECT_EQ(b.GroepNummer, 2);
  EXPECT_EQ(b.KortLangUitgang, 40);
  EXPECT_EQ(b.KortLangLengte, 60);
  EXPECT_FALSE(b.DinamoBlokkaart);   // only under DINAMO
  EXPECT_EQ(b.Bezetmeldpunt, "205");
  EXPECT_EQ(b.MaxSnelheid, 120);
  EXPECT_FALSE(b.Opstelblok);
  EXPECT_FALSE(b.BerekendeStopplaats);
  // Reading the block line leaves the block in its loading state. LeesBlokEigenschappen ends that
  // state.
  EXPECT_TRUE(b.Laden);
  // The same record is read again under other settings: the card flag and the computed stopping
  // place depend on these globals at the time of reading, so changing them later needs a new read.
  u_varia::DigitaalSysteem = 7;
  u_varia::VarMinSnel = 1;
  r.ExternBezet = -1;
  b.LeesBlok(r);
  EXPECT_TRUE(b.DinamoBlokkaart);
  EXPECT_TRUE(b.BerekendeStopplaats);
  EXPECT_EQ(b.Bezetmeldpunt, "");
  u_varfil::LijstBtyp.reset();
}

TEST(Blok, PropertiesAndRunOnCorrections) {
  Instellingen inst;
  TestMdi mdi;
  u_varrdn::TBlok b;
  u_varfil::TFileBlav r;
  r.bloklengte = 140;
  r.vrijetijd = 12;
  r.voorrangnasec = 30;
  r.minwtijdkeren = 8;
  r.voorrangsindi = 3;
  r.opstelblok = true;
  r.netstop = false;
  // Entries are split by commas and their fields by bars: a key, centimetres before and after,
  // then seconds before and after. "L12*3|40|20|2|1" thus has 20 in CmAchter and 1 in SecAchter,
  // and its kind is the first letter of the key. The comma at the end adds no third entry, and the
  // second entry may leave out its seconds.
  r.doorrijden = "L12*3|40|20|2|1,A*-1|x|5,";
  b.StartLaden();
  // The result tells whether the priority indication changed, here to 3. It does not say that
  // loading succeeded: the second read below gives false and still stores its values.
  EXPECT_TRUE(b.LeesBlokEigenschappen(r));
  EXPECT_FALSE(b.Laden);
  EXPECT_EQ(b.Lengte, 140);
  // Seconds in the record become milliseconds in the block, 12 becoming 12000, but the reversing
  // delay keeps its value of 8.
  EXPECT_EQ(b.MinVrijeTijd, 12000);
  EXPECT_EQ(b.VoorrangNa, 30000);
  EXPECT_EQ(b.KeerVertraging, 8);
  EXPECT_TRUE(b.Opstelblok);
  EXPECT_FALSE(b.NetjesAfremmen);
  ASSERT_NE(b.Doorrijden, nullptr);
  ASSERT_EQ(b.Doorrijden->size(), 2u);
  EXPECT_EQ((*b.Doorrijden)[0].first, "L12*3");
  EXPECT_EQ((*b.Doorrijden)[0].second.Soort, "L");
  EXPECT_EQ((*b.Doorrijden)[0].second.CmAchter, 20);
  EXPECT_EQ((*b.Doorrijden)[0].second.SecAchter, 1);
  EXPECT_EQ((*b.Doorrijden)[1].second.CmVoor, 0);   // a bad number reads as 0
  EXPECT_EQ((*b.Doorrijden)[1].second.CmAchter, 5);
  // The same indication again is no change; a huge number of seconds stays in range.
  r.voorrangnasec = 5000000;
  EXPECT_FALSE(b.LeesBlokEigenschappen(r));
  EXPECT_EQ(b.VoorrangNa, INT32_MAX);
}

TEST(Blok, DynamicLimitsInAdvancedModeAndTheBlockTypeChange) {
  Instellingen inst;
  u_varia::Uitgebreid = true;
  TestMdi mdi;
  FakeLokDiensten diensten;
  u_varfil::LijstAclo = std::make_unique<u_varfil::TLijst<u_varfil::TFileAclo>>();
  u_varfil::LijstBtyp = std::make_unique<u_varfil::TLijst<u_varfil::TFileBtyp>>();
  u_varfil::TFileAclo* aclo[4];
  // Actions 20 to 23 sit in aclo[0] to aclo[3]: the first for the block's own limit, the second
  // for no waiting time, and the last two for block types 1 and 2.
  for (int i = 0; i < 4; ++i) {
    auto a = std::make_unique<u_varfil::TFileAclo>();
    a->id = 20 + i;
    aclo[i] = a.get();
    u_varfil::LijstAclo->Append("a", std::move(a));
  }
  for (int id : {1, 2}) {
    auto t = std::make_unique<u_varfil::TFileBtyp>();
    t->id = id;
    t->acloid = {id == 1 ? 22 : 23, -1, -1, -1};
    t->aclomax = {60, 999, 999, 999};
    u_varfil::LijstBtyp->Append("t", std::move(t));
  }
  u_varrdn::TBlok* b = mdi.NieuwBlok(1, 1);
  FakeLok lok;
  // A locomotive stands in the block so that the test can count how often it is told that the
  // block data changed.
  b->Lok = lok.Rij();
  u_varfil::TFileBlav r;
  r.btypid = 1;
  // The block's own limit (action 20, at most 40) and that of its type (action 22, at most 60) are
  // kept side by side, and neither overwrites the other. A slot with id -1 has no action and keeps
  // 999.
  r.acloid = {20, -1, -1, -1};
  r.aclomax = {40, 999, 999, 999};
  r.acloidoptgeenwachttijd = 21;
  b->StartLaden();
  b->LeesBlokEigenschappen(r);
  EXPECT_EQ(b->DynSnelheidActie[0], aclo[0]);
  EXPECT_EQ(b->DynSnelheid[0], 40);
  EXPECT_EQ(b->DynSnelheid[1], 999);
  EXPECT_EQ(b->TypeSnelheidActie[0], aclo[2]);
  EXPECT_EQ(b->TypeSnelheid[0], 60);
  EXPECT_EQ(b->ActieGeenWachttijd, aclo[1]);
  // Each action can also list the blocks that use it. These lists have to follow every change of
  // the block, or an action would go on influencing a block that no longer refers to it.
  EXPECT_EQ(u_varrdn::GeefActieBlokken(aclo[0]), std::vector<u_varrdn::TBlok*>{b});
  EXPECT_EQ(u_varrdn::GeefActieBlokken(aclo[2]), std::vector<u_varrdn::TBlok*>{b});
  // The locomotive is told once per load, however many limits changed in it.
  EXPECT_EQ(lok.blokGegevensGewijzigd, 1);
  // The block type changes while the locomotive stands in the block.
  r.btypid = 2;
  r.acloid = {-1, -1, -1, -1};
  b->LeesBlokEigenschappen(r);
  EXPECT_EQ(b->DynSnelheidActie[0], nullptr);
  EXPECT_EQ(b->TypeSnelheidActie[0], aclo[3]);
  // Both old links must be gone: the block's own action 20, now -1 in the record, and action 22,
  // which came in through the former type.
  EXPECT_TRUE(u_varrdn::GeefActieBlokken(aclo[0]).empty());
  EXPECT_TRUE(u_varrdn::GeefActieBlokken(aclo[2]).empty());
  EXPECT_EQ(u_varrdn::GeefActieBlokken(aclo[3]), std::vector<u_varrdn::TBlok*>{b});
  EXPECT_EQ(lok.blokGegevensGewijzigd, 2);
  // A freed block leaves the actions' lists.
  mdi.Blokken.clear();
  delete b;
  // A block that stayed listed here would be a dangling pointer, so deleting a block has to take
  // it out of the lists of its actions.
  EXPECT_TRUE(u_varrdn::GeefActieBlokken(aclo[3]).empty());
  u_varfil::LijstAclo.reset();
  u_varfil::LijstBtyp.reset();
}

TEST_F(BlokFixture, ExitsOfOrderedAndUnorderedEntries) {
  // From block 2 by chance (basis 1): the exits in reverse line order.
  blok[1]->LeesUitgang(Blri(1, 2, 4, 1, 10));
  // By chance, each new exit goes to the front whatever its value, so reading 4, 5, 6 gives 6, 5,
  // 4. The value is only stored as the default chance.
  blok[1]->LeesUitgang(Blri(1, 2, 5, 1, 5));
  blok[1]->LeesUitgang(Blri(1, 2, 6, 1, 20, true));
  // From block 3 by fixed order (basis 0): ascending, a later equal one first.
  blok[1]->LeesUitgang(Blri(1, 3, 4, 0, 2));
  // Fixed order sorts on the value: exit 5 has rank 1 and goes before 4 with rank 2. Exit 6, also
  // rank 2, is put in front of the equal one already there, which gives 5, 6, 4.
  blok[1]->LeesUitgang(Blri(1, 3, 5, 0, 1));
  blok[1]->LeesUitgang(Blri(1, 3, 6, 0, 2));
  // A from-block that does not exist makes no entry; a missing next block no exit.
  blok[1]->LeesUitgang(Blri(1, 99, 4, 0, 1));
  blok[1]->LeesUitgang(Blri(1, 2, 99, 1, 1));
  ASSERT_EQ(blok[1]->Herkomsten.size(), 2u);
  TBlokHerkomst* van2 = blok[1]->ZoekHerkomst(2);
  TBlokHerkomst* van3 = blok[1]->ZoekHerkomst(3);
  ASSERT_TRUE(van2 && van3);
  EXPECT_TRUE(van2->Volgorde && van2->VolgordeStandaard);
  EXPECT_FALSE(van3->Volgorde);
  EXPECT_EQ(NaarIds(van2), (std::vector<int32_t>{6, 5, 4}));
  EXPECT_EQ(NaarIds(van3), (std::vector<int32_t>{5, 6, 4}));
  EXPECT_EQ(van2->Uitgangen[0]->Keren, 1);
  EXPECT_EQ(van2->Uitgangen[0]->KansStandaard, 20);
  // An exit points back to the block it leaves, not to the block the train came from.
  EXPECT_EQ(van2->Uitgangen[0]->Blok, blok[1]);
  EXPECT_EQ(blok[1]->ZoekHerkomst(99), nullptr);
  std::vector<u_varrdn::TBlok*> herkomsten;
  // The id -2 is no block: it asks for all from-blocks, which are added to the given list in the
  // order of the entries.
  blok[1]->ZoekHerkomst(-2, &herkomsten);
  EXPECT_EQ(herkomsten, (std::vector<u_varrdn::TBlok*>{blok[2], blok[3]}));
  EXPECT_TRUE(blok[1]->IsUitgangObject(blok[5]));
  EXPECT_FALSE(blok[1]->IsUitgangObject(blok[1]));
}

TEST_F(BlokFixture, ExitOrderRules) {
  u_varfil::TFileBlar r;
  r.BlokId = 1;
  r.types = "7,8";
  // Commas separate pairs of a from-block and its rule. The rule for 2 starts with its order flag
  // 1, followed by pairs of a next block and a value whose first character is dropped: "4|x30"
  // gives block 4 with "30". Next block 99 does not exist and is left out, as is the whole rule
  // for from-block 99. The final 3 has no rule text and adds nothing.
  r.regels = "2,1|4|x30|99|x5|5|y10,99,0|4|x1,3";
  blok[1]->LeesVolgRegels(r);
  ASSERT_EQ(blok[1]->VolgRegels->size(), 1u);
  const auto& regel = *(*blok[1]->VolgRegels)[0];
  EXPECT_TRUE(regel.Volgorde);
  ASSERT_EQ(regel.Waarden.size(), 2u);
  EXPECT_EQ(regel.Waarden[0], (std::pair<std::string, u_varrdn::TBlok*>{"30", blok[4]}));
  EXPECT_EQ(regel.Waarden[1], (std::pair<std::string, u_varrdn::TBlok*>{"10", blok[5]}));
  ASSERT_EQ(blok[1]->VolgRegelIndex->size(), 2u);
  // The index key is the train type and the from-block. Types 7 and 8 both lead to the same rule
  // object, so a change to that rule holds for both.
  EXPECT_EQ((*blok[1]->VolgRegelIndex)[0].first, "7|2");
  EXPECT_EQ((*blok[1]->VolgRegelIndex)[1].first, "8|2");
  EXPECT_EQ((*blok[1]->VolgRegelIndex)[1].second, &regel);
}

// Routes from block 1 to block 4, reached from blocks 2 and 3.
class Routes : public BlokFixture {
 protected:
  void SetUp() override {
    // The blocks must exist before the exits, and the exits before any route line is read, because
    // routes are stored in the exits. The extra exit towards block 5 is there to show that it gets
    // no routes to 4.
    BlokFixture::SetUp();
    blok[1]->LeesUitgang(Blri(1, 2, 4, 1, 1));
    blok[1]->LeesUitgang(Blri(1, 3, 4, 1, 1));
    blok[1]->LeesUitgang(Blri(1, 3, 5, 1, 1));
    mdi.wissels[11] = &wissel11;
    mdi.wissels[12] = &wissel12;
    mdi.seinen[50] = &sein50;
    mdi.seinen[51] = &sein51;
    mdi.lijnen[3] = &lijn3;
  }
  // A route line names only the block it leaves and the block it leads to, not where the train
  // came from. LeesWisselstraten therefore stores the route with every entry that has an exit to
  // block 4.
  u_varfilbaan::TFileWstr Regel(uint16_t straat, int32_t element, int32_t lijn = 0) {
    u_varfilbaan::TFileWstr r;
    r.VanBlokID = 1;
    r.NaarBlokID = 4;
    r.StraatNr = straat;
    r.WisselID = element;
    r.LijnNr = lijn;
    return r;
  }
  // The exit from block 1 towards Naar for trains coming from Van.
  u_varrdn::TBlokUitgang* Uitgang(int van, int naar = 4) {
    // The from-block must have an entry in block 1, since the result of ZoekHerkomst is used
    // unchecked. A missing exit gives nullptr.
    for (auto& u : blok[1]->ZoekHerkomst(van)->Uitgangen)
      if (u->Naar == blok[naar]) return u.get();
    return nullptr;
  }
  Wissels::TWissel wissel11, wissel12;
  Wissels::TSein sein50, sein51;
  u_bnvar::TLijnen lijn3{nullptr};
};

TEST_F(Routes, LinesOfOneRouteAddElementsAndRoutesAscend) {
  auto r = Regel(2, 11);
  // Stand and BezetSpoor become the two positions of the element. The speed, its release point and
  // the following signal belong to the route as a whole.
  r.Stand = 1;
  r.BezetSpoor = 2;
  r.Waarde1 = 300;   // above 255: no release number
  r.Waarde2 = 45;
  r.Snelheid = 40;
  r.OpheffenBij = 254;
  r.SnelheidKeuze = 1;
  r.Toepassing = false;
  r.BelgischKeper = true;
  r.VolgendSein = 50;
  blok[1]->LeesWisselstraten(r, 3);
  // A second line with route number 2 adds an item instead of a new route. It refers to a line
  // rather than an element, and the speed of 40 from the first line stays.
  auto r2 = Regel(2, 0, 3);
  r2.Waarde1 = 7;
  blok[1]->LeesWisselstraten(r2, 3);
  // Route 1 is read after route 2 but has to come before it in the list.
  blok[1]->LeesWisselstraten(Regel(1, 12), 3);
  blok[1]->LeesWisselstraten(Regel(3, 99), 3);   // no such element: skipped
  for (int van : {2, 3}) {
    auto& routes = Uitgang(van)->Wisselstraten;
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_EQ(routes[0]->Nummer, 1);
    EXPECT_EQ(routes[1]->Nummer, 2);
    const auto& straat = *routes[1];
    ASSERT_EQ(straat.Items.size(), 2u);
    EXPECT_EQ(straat.Items[0]->Element, &wissel11);
    EXPECT_EQ(straat.Items[0]->Stand, 1);
    EXPECT_EQ(straat.Items[0]->Stand2, 2);
    EXPECT_EQ(straat.Items[0]->Vrijgave, 0);
    EXPECT_EQ(straat.Items[0]->Lengte, 45);
    EXPECT_EQ(straat.Items[1]->Lijn, &lijn3);
    EXPECT_EQ(straat.Items[1]->Vrijgave, 7);
    EXPECT_EQ(straat.Snelheid, 40);
    EXPECT_EQ(straat.SnelheidPunt, 254);
    EXPECT_EQ(straat.SnelheidSoort, 1);
    EXPECT_FALSE(straat.SnelheidVlag);
    EXPECT_TRUE(straat.Vlag1);
    EXPECT_EQ(straat.Sein, &sein50);
  }
  // The exit towards block 5 got nothing.
  EXPECT_TRUE(Uitgang(3, 5)->Wisselstraten.empty());
}

TEST_F(Routes, SignalTextReleaseValuesByFormatVersion) {
  auto r = Regel(1, 11);
  // Signals are split by commas, each with number, release value, aspect and a J/N flag. In format
  // version 1 the minus sign of the release value has no meaning, so -3 is stored as release
  // number 3, while the text keeps "-3".
  r.Rangeer = "50|-3|2|J,77|4|1|N,51|-1|255|N";
  blok[1]->LeesWisselstraten(r, 1);
  const auto& seinen1 = Uitgang(2)->Wisselstraten[0]->Seinen;
  ASSERT_EQ(seinen1.size(), 2u);   // signal 77 does not exist
  EXPECT_EQ(seinen1[0]->Sein, &sein50);
  EXPECT_EQ(seinen1[0]->Vrijgave, 3);
  EXPECT_EQ(seinen1[0]->Melder, nullptr);
  EXPECT_EQ(seinen1[0]->SeinStand, 2);
  EXPECT_TRUE(seinen1[0]->Vlag);
  EXPECT_EQ(seinen1[0]->Tekst, "-3");
  EXPECT_EQ(seinen1[1]->Sein, &sein51);
  EXPECT_EQ(seinen1[1]->Vrijgave, 1);
  EXPECT_FALSE(mdi.LogBevat("bezetmeldpunt onbekend"));

  // Version 2: -3 names an occupancy point (looked up with its context).
  blok[2]->LeesUitgang(Blri(2, 1, 4, 1, 1));
  auto r2 = r;
  r2.VanBlokID = 2;
  // From version 2 on, a negative value is an occupancy point, except below -10000, where it is a
  // release number again: -10002 gives 2.
  r2.Rangeer = "50|-3|2|J,51|-10002|255|N";
  blok[2]->LeesWisselstraten(r2, 2);
  const auto& seinen2 = blok[2]->ZoekHerkomst(1)->Uitgangen[0]->Wisselstraten[0]->Seinen;
  ASSERT_EQ(seinen2.size(), 2u);
  // An unknown point does not drop the signal. It stays in the route with release 0, and the log
  // names the blocks by number, 20 and 40, not by id.
  EXPECT_EQ(seinen2[0]->Vrijgave, 0);
  EXPECT_TRUE(mdi.LogBevat("!! H0.03: bezetmeldpunt onbekend! (Vrijgave wisselstraat van 20 -> 40)"));
  EXPECT_EQ(seinen2[1]->Vrijgave, 2);
}

TEST_F(Routes, BadNumberInTheSignalTextSkipsOnlyThatLine) {
  auto slecht = Regel(1, 11);
  slecht.Rangeer = "50|12a|2|J";
  // "12a" must not be read as 12, because the signal would then be released at the wrong place.
  blok[1]->LeesWisselstraten(slecht, 3);
  // Two exits lead to block 4, yet the user gets one message, and neither exit keeps a half-built
  // route.
  ASSERT_EQ(mdi.meldingen.size(), 1u);
  EXPECT_EQ(mdi.meldingen[0], "Blok 10, wisselstraat 1 naar blok 40: de waarde '12a' in de seinen is geen getal. "
                              "Deze regel van de wisselstraat is overgeslagen.");
  EXPECT_TRUE(Uitgang(2)->Wisselstraten.empty());
  EXPECT_TRUE(Uitgang(3)->Wisselstraten.empty());
  // A bad signal number, and the lines after it still build.
  auto seinFout = Regel(2, 11);
  seinFout.Rangeer = "5x|1|2|J";
  blok[1]->LeesWisselstraten(seinFout, 3);
  EXPECT_TRUE(mdi.MeldingBevat("de waarde '5x' in de seinen"));
  // Route 1 can still be built from a later good line, although an earlier line of the same route
  // was skipped.
  blok[1]->LeesWisselstraten(Regel(1, 12), 3);
  auto goed = Regel(3, 11);
  // This is release number 1 in the coding used from version 2 on, so it needs no occupancy point
  // to exist.
  goed.Rangeer = "50|-10001|1|N";
  blok[1]->LeesWisselstraten(goed, 3);
  for (int van : {2, 3}) {
    auto& routes = Uitgang(van)->Wisselstraten;
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_EQ(routes[0]->Items[0]->Element, &wissel12);
    EXPECT_EQ(routes[1]->Seinen.size(), 1u);
  }
  EXPECT_EQ(mdi.meldingen.size(), 2u);
}

TEST_F(Routes, ReleaseListAndBlockCards) {
  // Occupancy points for Selectrix user numbers 11 .. 18.
  u_varrdn::TBezetmelder module;
  // Selectrix has eight points per module, so internal number 9 is the first point of module 1,
  // which the user sees as 11.
  mdi.MaakPunten(9, 16, &module);
  auto r = Regel(1, 11);
  // "ALTIJD" becomes a flag and disappears from the text. Point 99 does not exist and is logged as
  // 9.9, which leaves "12|17".
  r.Vrijgave = "ALTIJD|12|99|17";
  blok[1]->LeesWisselstraten(r, 3);
  const auto& straat = *Uitgang(2)->Wisselstraten[0];
  EXPECT_TRUE(straat.Altijd);
  EXPECT_EQ(straat.VrijgaveTekst, "12|17");
  EXPECT_TRUE(mdi.LogBevat("!! 9.9: bezetmeldpunt onbekend! (Vrijgave wisselstraat van 10 -> 40)"));

  // HCCM, a block-controlled system: release items "<module>1*" and the block cards.
  u_varia::DigitaalSysteem = 3;
  u_varia::BlokSysteem = true;
  // The cards are not set up with InitData: the route code is given only a kind and a number to
  // find them by. The model's list frees them.
  auto kaart = [&](const std::string& soort, int nummer) {
    auto* m = new u_varrdn::TBezetmelder;
    m->Soort = soort;
    m->Nummer = static_cast<int16_t>(nummer);
    mdi.Bezetmelders.push_back(m);
    return m;
  };
  auto* eigen = kaart("2BK", 5);
  auto* k7 = kaart("2BK", 7);
  auto* k8 = kaart("2BK", 8);
  kaart("B", 3);
  // The block's own card must be known before the route line is read, because each link starts
  // from it.
  blok[1]->BlokkaartNummer = 5;
  auto h = Regel(4, 11);
  // Modules 3 and 5 exist, so "31*" and "51*" stay. Module 4 does not exist and "9" is not in the
  // block-card form, so both are left out.
  h.Vrijgave = "31*|41*|51*|9";
  // The bar divides the cards over the first and second part of the route. Card 7 belongs to the
  // first part, 8 to the second, and 9 is dropped because there is no such module.
  h.Blokkaarten = "7,9|8";
  blok[1]->LeesWisselstraten(h, 3);
  const auto& hccm = *Uitgang(2)->Wisselstraten[1];
  EXPECT_EQ(hccm.VrijgaveTekst, "31*|51*");
  const auto& links = Uitgang(2)->Blokkaarten;
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].Module, eigen);
  EXPECT_EQ(links[0].Gekoppeld, k7);
  EXPECT_FALSE(links[0].TweedeDeel);
  EXPECT_EQ(links[1].Gekoppeld, k8);
  EXPECT_TRUE(links[1].TweedeDeel);
  // The links of all routes share one list in the exit, so each link carries the number of its
  // route.
  EXPECT_EQ(links[1].Route, 4);
  auto ster = Regel(5, 11);
  ster.Vrijgave = "*";
  blok[1]->LeesWisselstraten(ster, 3);
  EXPECT_EQ(Uitgang(2)->Wisselstraten[2]->VrijgaveTekst, "*");
  EXPECT_EQ(Uitgang(2)->Blokkaarten.size(), 2u);   // no card text of its own
}

TEST_F(BlokFixture, EntryDataAndEntryItems) {
  // A stored length 0 is the short stop point's length of the block entered,
  // never the one of the block the train comes from.
  blok[1]->KortLangLengte = 70;
  blok[2]->KortLangLengte = 30;
  u_varfilbaan::TFileBlvn r;
  r.NaarBlokID = 1;
  r.VanBlokID = 2;
  // The 0 after the comma is replaced by the 70 of block 1, giving "5,70". A result of "5,30"
  // would mean that the length of block 2 was used.
  r.Getallen = "5,0";
  r.BezetPunten = "BCDE@11|12";
  blok[1]->LeesBinnenkomst(r);
  blok[1]->KortLangLengte = 0;   // without a short stop point: no alternative
  r.VanBlokID = 3;
  blok[1]->LeesBinnenkomst(r);
  r.VanBlokID = 4;
  // With two alternatives in the text, the numbers are stored as they are, zeros included.
  r.Getallen = "5,0|6,0";
  r.BezetPunten = "";
  blok[1]->LeesBinnenkomst(r);
  const auto& k = blok[1]->Binnenkomsten;
  // Each entry takes five strings in a row, so three entries make 15. The key "K" with the
  // from-block's id is at 0, 5 and 10, the detector points come one place after it and the numbers
  // three places after it. Code that searches this list must step by five.
  ASSERT_EQ(k.size(), 15u);
  EXPECT_EQ(k[0], "K2");
  EXPECT_EQ(k[1], "11,12");
  EXPECT_EQ(k[3], "5,70");
  EXPECT_EQ(k[4].size(), 4u);
  EXPECT_EQ(k[5], "K3");
  EXPECT_EQ(k[8], "");
  EXPECT_EQ(k[13], "5,0|6,0");
  // Block 4 has an entry without detector points and is not listed as a neighbour, although
  // HeeftBinnenkomst does find it.
  EXPECT_EQ(blok[1]->GeefBuurblokken(), (std::vector<int32_t>{2, 3}));
  EXPECT_TRUE(blok[1]->HeeftBinnenkomst(4));
  EXPECT_FALSE(blok[1]->HeeftBinnenkomst(5));

  u_varfilbaan::TFileInbv i;
  i.BlokID = 1;
  i.BlokIDNaast = 3;
  i.Groepen = "1,2|4";
  blok[1]->LeesInrijden(i);
  // Empty groups add nothing at all, not even a second "B3" header.
  i.Groepen = "";
  blok[1]->LeesInrijden(i);
  EXPECT_EQ(blok[1]->Inrijden, (std::vector<std::string>{"B3", "1,2", "4"}));
}

TEST_F(BlokFixture, ExitConditions) {
  struct Geval {
    std::string tekst;
    std::vector<std::string> regels;
  };
  // The text needs exactly one bar, otherwise nothing is stored. In "2,3|2~4,99,5" the blocks 2
  // and 3 take positions 0 to 1, the number before the tilde is 2, and blocks 4 and 5 take
  // positions 2 to 3. Unknown block 99 uses no position. A side without valid blocks gives -1.
  const std::vector<Geval> gevallen = {
      {"2,3|2~4,99,5", {"b6", "0", "1", "2", "2", "3"}},
      {"99|", {"b6", "-1", "-1", "-1"}},
      {"4|1~", {"b6", "0", "0", "1", "-1", "-1"}},
      {"2,3", {}},
      {"2|3|4", {}},
  };
  for (const Geval& g : gevallen) {
    // A new block for each case, since a rejected text is recognised by the list never having been
    // made.
    u_varrdn::TBlok b;
    b.VoegUitrijVoorwaardeToe(blok[6], g.tekst);
    if (g.regels.empty()) {
      EXPECT_EQ(b.UitrijVoorwaarden, nullptr) << g.tekst;
    } else {
      ASSERT_NE(b.UitrijVoorwaarden, nullptr) << g.tekst;
      EXPECT_EQ(*b.UitrijVoorwaarden, g.regels) << g.tekst;
    }
  }
}

TEST_F(BlokFixture, DetectorsOfTheBlock) {
  u_varrdn::TBlok& b = *blok[1];
  b.SpookStatus = 2;
  b.ZetMelder(true, 12);
  b.ZetMelder(true, 1);
  // A detector that reports twice is stored once, so that one free report is enough to remove it.
  b.ZetMelder(true, 12);
  // Each number stands between ">" and "*". Without these marks, removing detector 1 would also
  // hit the 1 in 12.
  EXPECT_EQ(b.BezetMelders, ">12*>1*");
  EXPECT_EQ(b.SpookStatus, 0);
  EXPECT_TRUE(b.HeeftBezetMelding());
  EXPECT_FALSE(b.IsVrij());
  // The detectors are still listed, but with a status other than 0 they no longer count as an
  // occupancy report.
  b.Status = 1;
  EXPECT_FALSE(b.HeeftBezetMelding());
  b.Status = 0;
  b.ZetMelder(false, 1);
  // A free report for a detector that is not in the list has no effect.
  b.ZetMelder(false, 2);
  EXPECT_EQ(b.BezetMelders, ">12*");
  b.ZetMelder(false, 12);
  EXPECT_TRUE(b.IsVrij());
  b.Netwerk = true;
  EXPECT_FALSE(b.IsVrij());   // a shared block is free only in the network
}

TEST_F(BlokFixture, DinamoCardChainAdvancesWhenTheLastDetectorGoesFree) {
  u_varia::DigitaalSysteem = 7;
  struct Diensten : FakeLokDiensten {
    int keten = 0;
    void BijwerkenBlokmoduleKeten(TLokRij*, u_varrdn::TBezetmelder*) override { ++keten; }
  } diensten;
  u_varrdn::TBezetmelder kaart;
  FakeLok lok;
  kaart.Lok = lok.Rij();
  // The chain can only advance when the block has a card and that card has a locomotive, so both
  // links are laid before the detectors report.
  blok[1]->BlokModule = &kaart;
  blok[1]->ZetMelder(true, 3);
  blok[1]->ZetMelder(true, 4);
  // Detector 4 is still occupied, so the train has not left the block yet and the chain must wait.
  blok[1]->ZetMelder(false, 3);
  EXPECT_EQ(diensten.keten, 0);
  blok[1]->ZetMelder(false, 4);
  EXPECT_EQ(diensten.keten, 1);
}

TEST_F(BlokFixture, SidingGroupPriorityAndLinkedItems) {
  auto* groep = reinterpret_cast<u_varrdn::TOpstelSpoor*>(&mdi);   // a token: the group is only passed on
  // The priority time of 500 needs both a siding group and this setting. Taking the group away,
  // with the setting off, puts it back to 0.
  mdi.opstelVrijerVertrek = true;
  blok[1]->ZetOpstelSpoor(groep);
  EXPECT_EQ(blok[1]->VoorrangNa, 500);
  mdi.opstelVrijerVertrek = false;
  blok[1]->ZetOpstelSpoor(nullptr);
  EXPECT_EQ(blok[1]->VoorrangNa, 0);

  blok[1]->Gekoppeld.push_back({"-1", blok[2]});
  blok[2]->Gekoppeld.push_back({"-1", blok[3]});
  // Links run 1 to 2 to 3 and back to 1. The search for block 4 below finds no match, so it would
  // go round for ever if it did not notice blocks already visited.
  blok[3]->Gekoppeld.push_back({"-1", blok[1]});   // a loop ends
  blok[2]->Gekoppeld.push_back({"4", blok[5]});
  blok[5]->Gekoppeld.push_back({"-1", blok[6]});
  EXPECT_TRUE(blok[1]->IsGekoppeld(blok[2], false));
  EXPECT_FALSE(blok[1]->IsGekoppeld(blok[3], false));
  EXPECT_TRUE(blok[1]->IsGekoppeld(blok[3], true));
  // A numbered link counts as a link itself but is not followed further: block 5 is found through
  // 2, while block 6 behind it is not.
  EXPECT_TRUE(blok[1]->IsGekoppeld(blok[5], true));
  EXPECT_FALSE(blok[1]->IsGekoppeld(blok[6], true));   // behind a numbered link
  EXPECT_FALSE(blok[1]->IsGekoppeld(blok[4], true));
}

// The info text is split into two literals because the hex escape would otherwise take the "B" and
// "e" of "Bezet" as further hex digits.
TEST_F(BlokFixture, ChainEndFollowsSingleExitBlocksBackwards) {
  // 3 -> 2 -> 1, where 2 and 3 have one next block each; 4 -> 3 has two.
  mdi.infoBezetmeldpunten = "Uit blok\t20\tBezetmeldpunten\t11\x1B" "Bezet bij\tNiets";
  blok[1]->LeesUitgang(Blri(1, 2, 5, 1, 1));
  blok[2]->LeesUitgang(Blri(2, 3, 1, 1, 1));
  blok[3]->LeesUitgang(Blri(3, 4, 2, 1, 1));
  blok[3]->LeesUitgang(Blri(3, 5, 2, 1, 1));
  blok[4]->LeesUitgang(Blri(4, 6, 3, 1, 1));
  blok[4]->LeesUitgang(Blri(4, 6, 5, 1, 1));
  // Block 1 is reached only from 2, and 2 leads only to 1, so the walk steps back to 2 and in the
  // same way to 3.
  blok[1]->BepaalEindeKeten();
  // Block 4, before block 3, leads to two different blocks: the walk stops.
  EXPECT_EQ(blok[1]->EindeKeten, blok[3]);
  // Block 5 has no entries of its own, so the chain ends where it starts.
  blok[5]->BepaalEindeKeten();
  EXPECT_EQ(blok[5]->EindeKeten, blok[5]);
  // Two detector points: no chain.
  mdi.infoBezetmeldpunten = "a\nb";
  // The earlier result, block 3, must be replaced by the block itself, because a chain end left
  // over from before would no longer hold.
  blok[1]->BepaalEindeKeten();
  EXPECT_EQ(blok[1]->EindeKeten, blok[1]);
}

TEST(Blok, ServiceMarksOfModelCarDatabases) {
  Instellingen inst;
  u_varrdn::TBlok b;
  b.Id = 12;
  u_varia::VexlyBlokken = "3,12";
  u_varia::VexlyBlokkenAct = "4";
  // The block is in the list, but without the database flag the lists are ignored and no mark is
  // set.
  u_varrdn::ZetWdqMarkeringen(&b);
  EXPECT_FALSE(b.WdqOnderhoud);
  u_varia::IsWdqDatabase = true;
  u_varrdn::ZetWdqMarkeringen(&b);
  EXPECT_TRUE(b.WdqOnderhoud);
  EXPECT_FALSE(b.WdqOnderhoudAct);
  // These lists are global, so they are emptied here to keep them from marking blocks in later
  // tests.
  u_varia::VexlyBlokken.clear();
  u_varia::VexlyBlokkenAct.clear();
}

TEST(Blok, TheModelFreesItsBlocksModulesAndPoints) {
  Instellingen inst;
  struct Mdi : TestMdi {
    // Makes the clean-up of the base class callable from the test, which can then look at the
    // lists before the model itself is destroyed.
    void Vrijgeven() { VrijgevenModelLijsten(); }
  } mdi;
  u_varrdn::TBlok* b = mdi.NieuwBlok(1, 1);
  auto* m = new u_varrdn::TBezetmelder;
  mdi.Bezetmelders.push_back(m);
  mdi.MaakPunten(1, 3, m);
  // The objects refer to each other: the point to the block and the module, and the block to
  // itself as from-block and next block. The clean-up must free each of them once without
  // following a pointer to something already gone.
  mdi.Bezetmeldpunten[0]->VoegItemToe(b, false);
  b->LeesUitgang(Blri(1, 1, 1, 0, 1));
  mdi.Vrijgeven();
  EXPECT_TRUE(mdi.Blokken.empty());
  EXPECT_TRUE(mdi.Bezetmelders.empty());
  EXPECT_TRUE(mdi.Bezetmeldpunten.empty());
}
