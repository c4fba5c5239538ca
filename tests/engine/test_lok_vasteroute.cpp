// Fixed train routes, pending step actions, stop parameters and the
// departure check of a run record.
#include <gtest/gtest.h>

#include <functional>

#include "routehulp.h"
#include "u_varrdn_lok.h"

namespace {

using testhulp::RouteTest;

// The model's view of a run record: only its id (claims are keyed by it).
class IdDiensten : public u_varrdn::TLokDiensten {
 public:
  int32_t GeefLokId(u_lok::TLokRij* Rij) override { return Rij ? Rij->LokId : -1; }
};

// Sets up everything the fixed route tests share. The registered service points to a member of the
// fixture, so it is set after the base set-up and withdrawn before the base is torn down.
class VasteRouteTest : public RouteTest {
 protected:
  void SetUp() override {
    RouteTest::SetUp();
    u_varrdn::ZetLokDiensten(&ids_);
  }
  void TearDown() override {
    u_varrdn::ZetLokDiensten(nullptr);
    RouteTest::TearDown();
  }

  // A route of n steps on the blocks 1..n, loaded into rij at step index.
  u_varfil::TFileDvhe* Laad(u_lok::TLokRij& rij, size_t n, uint16_t index = 0) {
    u_varfil::TFileDvhe* route = u_varfil::LeesDvhe("");
    rij.VasteRoute = route;
    rij.VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>(n);
    // The step at index i lies on block i + 1, so index 0 is block 1. Tests that compare a step
    // with a block rely on this shift.
    for (size_t i = 0; i < n; ++i) (*rij.VasteRouteStappen)[i].BlokID = static_cast<int32_t>(i + 1);
    rij.VasteRouteIndex = index;
    // The route also goes into the locomotive's list, so that a test can see whether ending it
    // removes the entry or keeps it.
    rij.VasteRoutes.push_back({std::to_string(route->id), route});
    return route;
  }
  // Builds an action with just a block and a key; the other fields keep their defaults and are set
  // by the test. Moving it into a list hands over ownership, so the local pointer may not be used
  // afterwards.
  std::unique_ptr<u_lok::TDvreActie> StapActie(int32_t BlokId, const std::string& Sleutel) {
    auto a = std::make_unique<u_lok::TDvreActie>();
    a->BlokId = BlokId;
    a->Sleutel = Sleutel;
    return a;
  }

  IdDiensten ids_;
};

// With five steps, index 4 is the last step and 5 lies just past it. Index 5 counts only when
// eindstop is set or eindactie is not zero; 6 and -1 are refused even with eindstop.
TEST_F(VasteRouteTest, TheIndexJustPastTheLastStepCountsOnlyForARouteThatMayEndThere) {
  u_lok::TLokRij* rij = Rij();
  u_varfil::TFileDvhe* route = Laad(*rij, 5);
  struct Geval {
    bool eindstop;
    uint8_t eindactie;
    int32_t index;
    bool op;
  };
  const Geval gevallen[] = {{false, 0, 0, true},  {false, 0, 4, true}, {false, 0, 5, false}, {true, 0, 5, true},
                            {false, 3, 5, true},  {true, 0, 6, false}, {true, 0, -1, false}};
  for (const Geval& g : gevallen) {
    route->eindstop = g.eindstop;
    route->eindactie = g.eindactie;
    EXPECT_EQ(u_lok::IsOpVasteTreinroute(rij, g.index), g.op) << g.eindstop << int(g.eindactie) << g.index;
  }
}

// Index 5 of five steps is the end, index 4 is not. An alternative destination holds the ending
// back, so the third case keeps both the route and its list entry although the index is past the
// last step.
TEST_F(VasteRouteTest, ARouteThatReachedItsEndIsEndedAndAOneTimeRouteRemoved) {
  struct Geval {
    uint16_t index;
    bool alternatief;
    bool beeindigd;
  };
  for (const Geval& g : {Geval{5, false, true}, Geval{4, false, false}, Geval{5, true, false}}) {
    SCOPED_TRACE(testing::Message() << g.index << g.alternatief);
    u_lok::TLokRij* rij = Rij();
    u_varfil::TFileDvhe* route = Laad(*rij, 5, g.index);
    route->eindstop = true;
    route->eenmalig = true;
    if (g.alternatief) rij->AltBestemming = model_.Blok(50);
    // Cleared so that only reads caused by the check below are counted.
    route_.gelezen.clear();
    u_lok::ControleerEindeVasteRoute(*rij);
    EXPECT_EQ(rij->VasteRoute == nullptr, g.beeindigd);
    EXPECT_EQ(rij->VasteRoutes.empty(), g.beeindigd);
    EXPECT_EQ(route_.gelezen.size(), g.beeindigd ? 1u : 0u);
    if (g.beeindigd) {
      EXPECT_EQ(route_.gelezen[0], std::make_pair(1, false));
      EXPECT_EQ(rij->AltBestemming, nullptr);
    }
  }
}

TEST_F(VasteRouteTest, AnEndedRouteIsRememberedOnceAsAWholeItem) {
  u_lok::TLokRij* rij = Rij();
  u_varfil::TFileDvhe* route = Laad(*rij, 2);
  ASSERT_EQ(route->id, 1);
  // The remembered ids already contain the character 1 inside 12, so route 1 is added only if
  // whole items are compared.
  rij->AfgelopenRoutes = "12,3";
  u_lok::BeeindigVasteTreinroute(*rij, u_lok::kRouteOnthouden);
  EXPECT_EQ(rij->AfgelopenRoutes, "12,3,1");
  EXPECT_EQ(rij->VasteRoutes.size(), 1u);  // kept: not asked to remove
  // Ending the route cleared it, so it is set again to show that a second ending does not add the
  // id twice.
  rij->VasteRoute = route;
  u_lok::BeeindigVasteTreinroute(*rij, u_lok::kRouteOnthouden);
  EXPECT_EQ(rij->AfgelopenRoutes, "12,3,1");
  // Without a route the whole list is read again.
  u_lok::BeeindigVasteTreinroute(*rij, u_lok::kRouteOnthouden);
  EXPECT_EQ(route_.gelezen.back(), std::make_pair(1, true));
}

TEST_F(VasteRouteTest, PreparingNeedsTheStartAndEndBlockAndReplacesTheAlternatives) {
  u_varfil::TFileDvhe* route = u_varfil::LeesDvhe("");
  route->omschrijving = "Pendel";
  route->blokidstart = 1;
  route->eersteblok = 2;
  route->blokken = "2|3,4,99";
  // The model has no blocks yet, so preparing fails, logs one message with the route's description
  // and leaves no cache entry.
  EXPECT_FALSE(u_lok::BereidVasteTreinrouteVoor(route));
  ASSERT_EQ(model_.log.size(), 1u);
  EXPECT_EQ(model_.log[0], std::make_pair(uint32_t{64}, std::string("Fout in vaste treinroute: Pendel")));
  EXPECT_EQ(u_lok::GeefVasteRouteCache(route->id), nullptr);

  u_varrdn::TBlok* b1 = model_.Blok(1);
  u_varrdn::TBlok* b2 = model_.Blok(2);
  u_varrdn::TBlok* b3 = model_.Blok(3);
  u_varrdn::TBlok* b4 = model_.Blok(4);
  route->aclo = -1;
  // Preparing twice shows that the alternatives are replaced instead of piling up, while the
  // registration happens on each call. The first block comes first under "2", blocks 3 and 4
  // follow under "1", and 99 is dropped because the model has no such block.
  for (int keer = 0; keer < 2; ++keer) {
    EXPECT_TRUE(u_lok::BereidVasteTreinrouteVoor(route));
    ASSERT_EQ(model_.VasteRouteBlokken.size(), 1u);
    const auto verwacht = std::vector<std::pair<std::string, u_varrdn::TBlok*>>{{"2", b2}, {"1", b3}, {"1", b4}};
    EXPECT_EQ(model_.VasteRouteBlokken[route->id], verwacht);
  }
  EXPECT_EQ(model_.geregistreerd.size(), 2u);
  const u_lok::TVasteRouteCache* cache = u_lok::GeefVasteRouteCache(route->id);
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->Start, b1->Id);
  EXPECT_EQ(cache->Eind, 2);
  // The route's aclo of -1 means no action and is cached as 0.
  EXPECT_EQ(cache->Actie, 0);
}

// An action with mark 3 waits while the given mark is 4 and runs at 3 or lower. When the flag is
// passed as true, reaching the mark is not enough: the action must also be a claim with a claim
// mark that is not zero, as in the last row.
TEST_F(VasteRouteTest, DepartureActionsRunFromTheirStepMark) {
  u_varrdn::TBlok* blok = model_.Blok(7);
  struct Geval {
    int16_t merkActie;
    int merk;
    bool vlag;
    bool claim;
    uint8_t claimMerk;
    bool uitgevoerd;
  };
  const Geval gevallen[] = {{3, 4, false, false, 0, false}, {3, 3, false, false, 0, true},
                            {3, 2, false, false, 0, true},  {3, 3, true, false, 0, false},
                            {3, 3, true, true, 0, false},   {3, 3, true, true, 1, true}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(testing::Message() << g.merkActie << "/" << g.merk << "/" << g.vlag << g.claim << int(g.claimMerk));
    u_lok::TLokRij* rij = Rij();
    rij->HuidigBlok = blok;
    auto a = StapActie(7, "E");
    a->StapMerk = g.merkActie;
    a->Claim = g.claim;
    a->ClaimMerk = g.claimMerk;
    // The step of 40 serves as a trace: it reaches the locomotive only when the action is carried
    // out, otherwise the value remains 999.
    a->DoorrijStap = 40;
    rij->PendingActies.push_back(std::move(a));
    u_lok::VoerActiesUit(*rij, "E", g.merk, g.vlag);
    EXPECT_EQ(rij->PendingActies.empty(), g.uitgevoerd);
    EXPECT_EQ(rij->DoorrijStap, g.uitgevoerd ? 40 : 999);
  }
}

TEST_F(VasteRouteTest, ActionsOfTheBlockAreCarriedOutInOrderAndOthersWait) {
  u_varrdn::TBlok* hier = model_.Blok(7);
  u_varrdn::TBlok* doel = model_.Blok(8);
  u_lok::TLokRij* rij = Rij(5);
  u_lok::TLokRij* ander = Rij(6);
  // The other locomotive stands in the claimed block, so lifting the stop concerns that one and
  // not the locomotive whose actions run.
  doel->Lok = ander;
  rij->HuidigBlok = hier;
  rij->ActiesBijBlok = true;

  auto claim = StapActie(7, "s");
  claim->Blok = doel;
  claim->OpheffenStop = true;
  claim->TreindataModus = 4;
  auto doorrij = StapActie(7, "s");
  doorrij->DoorrijSoort = 2;
  doorrij->DoorrijVlaggen = {3, 11, 12};
  auto elders = StapActie(9, "s");
  auto binnen = StapActie(7, "B");
  rij->PendingActies.push_back(std::move(claim));
  rij->PendingActies.push_back(std::move(elders));
  rij->PendingActies.push_back(std::move(doorrij));
  rij->PendingActies.push_back(std::move(binnen));

  model_.VerhoogdeVoorrang = {ander, rij};
  // Only actions for the current block 7 with key "s" run. The one for block 9 and the one with
  // key "B" stay behind in their old order, although they were mixed with the others in the list.
  u_lok::VoerActiesUit(*rij, "s", 0, false);
  // The flag is cleared by the run even though actions are still waiting.
  EXPECT_FALSE(rij->ActiesBijBlok);
  ASSERT_EQ(rij->PendingActies.size(), 2u);
  EXPECT_EQ(rij->PendingActies[0]->BlokId, 9);
  EXPECT_EQ(rij->PendingActies[1]->Sleutel, "B");
  EXPECT_EQ(doel->Claims.size(), 1u);  // claimed for this locomotive
  EXPECT_EQ(route_.stopOpgeheven, 1);
  EXPECT_EQ(route_.treindata, std::vector<int>{4});
  // The kind of passing through, 2, takes the first position and the action's three flags follow
  // it, giving 2, 3, 11, 12.
  EXPECT_EQ((std::array<uint8_t, 4>{rij->DoorrijVlaggen[0], rij->DoorrijVlaggen[1], rij->DoorrijVlaggen[2],
                                    rij->DoorrijVlaggen[3]}),
            (std::array<uint8_t, 4>{2, 3, 11, 12}));
  // The passing action gave no step of its own, so the locomotive keeps the value 999.
  EXPECT_EQ(rij->DoorrijStap, 999);
  // The stopped locomotive and then this one lose their raised priority.
  EXPECT_TRUE(model_.VerhoogdeVoorrang.empty());
  EXPECT_TRUE(model_.voorrang.empty());

  // Without a current block nothing happens.
  rij->HuidigBlok = nullptr;
  u_lok::VoerActiesUit(*rij, "B", 0, false);
  EXPECT_EQ(rij->PendingActies.size(), 2u);
  doel->Lok = nullptr;
}

TEST_F(VasteRouteTest, ATrainTypeActionChangesTheLocomotivesType) {
  u_varfil::TFileLoko* loko = NieuweLok("Mat 64", 4);
  u_varfil::TFileType* type = Type(10, 20, 30);
  u_varrdn::TBlok* hier = model_.Blok(7);
  // The run record carries the id of the stored locomotive. That link is needed here, because the
  // action must change the type both in the stored record and in the run record.
  u_lok::TLokRij* rij = Rij(loko->id);
  rij->HuidigBlok = hier;
  auto a = StapActie(7, "B");
  a->TreintypeId = type->id;
  rij->PendingActies.push_back(std::move(a));
  u_lok::VoerActiesUit(*rij, "B", 0, false);
  EXPECT_EQ(loko->TypeID, type->id);
  EXPECT_EQ(rij->TreintypeId, type->id);
}

TEST_F(VasteRouteTest, TakingUpAStepCopiesItsActionsAndMarksItsText) {
  u_varrdn::TBlok* blok = model_.Blok(1);
  u_lok::TLokRij* rij = Rij();
  Laad(*rij, 2);
  auto eigen = StapActie(0, "E");
  eigen->StapMerk = 2;
  route_.stapActies.push_back(std::move(eigen));
  route_.stapActies.push_back(StapActie(0, "B"));
  u_varfil::TFileDvre& stap = (*rij->VasteRouteStappen)[0];
  stap.Rijgedrag = 4;
  stap.VerderAls = "3,5";
  // The actions were made with block 0 and get the id of the block where the step is taken up,
  // here 1; their key and step mark are kept. With Rijgedrag 4 the text "3,5" also becomes
  // "*1,3,5".
  u_lok::NeemStapOp(*rij, blok);
  ASSERT_EQ(rij->PendingActies.size(), 2u);
  EXPECT_EQ(rij->PendingActies[0]->BlokId, 1);
  EXPECT_EQ(rij->PendingActies[0]->Sleutel, "E");
  EXPECT_EQ(rij->PendingActies[0]->StapMerk, 2);
  EXPECT_TRUE(rij->VasteRouteGeldig);
  EXPECT_EQ(stap.VerderAls, "*1,3,5");
  EXPECT_EQ(rij->StapTekst, "NEW");
  // Taking up the same step again must not put a second mark in front of the text.
  u_lok::NeemStapOp(*rij, blok);
  EXPECT_EQ(stap.VerderAls, "*1,3,5");

  // A given key replaces the actions' own.
  u_lok::KopieerStapActies(*rij, &route_.stapActies, blok, "s");
  EXPECT_EQ(rij->PendingActies.back()->Sleutel, "s");

  // With Rijgedrag 2 the route is no longer marked valid and the step text from the earlier call
  // is emptied.
  stap.Rijgedrag = 2;
  u_lok::NeemStapOp(*rij, blok);
  EXPECT_FALSE(rij->VasteRouteGeldig);
  EXPECT_EQ(rij->StapTekst, "");
}

// Adds block types and blocks for the tests of BepaalStopParameters. Its last argument selects the
// value: 0 to 4 are the stop values, 5 to 7 the minimum, average and maximum speed step, and 8 and
// 9 the decoder steps.
class StopParameterTest : public VasteRouteTest {
 protected:
  u_varfil::TFileBtyp* BlokType() {
    u_varfil::TFileBtyp* t = u_varfil::LeesBtyp("");
    return t;
  }
  u_varrdn::TBlok* BlokVan(int32_t Id, const u_varfil::TFileBtyp* Type) {
    u_varrdn::TBlok* b = model_.Blok(Id);
    b->BlokType = Type;
    return b;
  }
  // Collects values 0 to 4 in that order, so that one comparison covers them all; position 1 is
  // the minimum waiting time from the record.
  std::vector<double> Vijf(u_lok::TLokRij& rij, u_varrdn::TBlok* b) {
    std::vector<double> uit;
    for (int soort = 0; soort <= 4; ++soort) uit.push_back(u_lok::BepaalStopParameters(rij, b, soort));
    return uit;
  }
};

TEST_F(StopParameterTest, AMissingRecordIsCreatedWithDefaultsAndSaved) {
  u_varfil::TFileBtyp* type = BlokType();
  u_varrdn::TBlok* b = BlokVan(1, type);
  u_lok::TLokRij* rij = Rij();
  rij->TreintypeId = 4;
  EXPECT_EQ(Vijf(*rij, b), (std::vector<double>{0, 15, 60, 80, 5}));
  // The record is keyed by block type id and train type id with a bar between them. The lookup is
  // repeated after the tables are read again, which shows that the new record was stored and not
  // just kept in memory.
  const std::string sleutel = std::to_string(type->id) + "|4";
  EXPECT_NE(u_varfil::ZoekSleutel(sleutel, u_varfil::LijstBttt), nullptr);
  u_varfil::LeesAlleFiles();
  EXPECT_NE(u_varfil::ZoekSleutel(sleutel, u_varfil::LijstBttt), nullptr);
}

// An open line has no waiting times, so values 1 and 2 drop from 15 and 60 to 0. With altijdstop
// on top both become 1 and the first value returns to 0. Ignoring the stop times shortens the
// waits to 1 and 3 on an ordinary block type.
TEST_F(StopParameterTest, BlockTypeFlagsAndTheIgnoreOptionShapeTheWaits) {
  struct Geval {
    const char* naam;
    bool vrijeBaan, altijdStop, negeer;
    std::vector<double> verwacht;
  };
  const Geval gevallen[] = {
      {"plain", false, false, false, {0, 15, 60, 80, 5}},
      {"open line", true, false, false, {1, 0, 0, 0, 5}},
      {"open line with a short stop", true, true, false, {0, 1, 1, 100, 0}},
      {"stop times ignored", false, false, true, {1, 1, 3, 0, 0}},
  };
  int32_t id = 1;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_varfil::TFileBtyp* type = BlokType();
    type->vrijebaan = g.vrijeBaan;
    type->altijdstop = g.altijdStop;
    model_.negeerStop = g.negeer;
    u_lok::TLokRij* rij = Rij();
    EXPECT_EQ(Vijf(*rij, BlokVan(id++, type)), g.verwacht);
  }
}

TEST_F(StopParameterTest, ABlockOfTheSameTypeDoesNotReloadTheRecord) {
  u_varfil::TFileBtyp* a = BlokType();
  u_varfil::TFileBtyp* b = BlokType();
  u_varrdn::TBlok* a1 = BlokVan(1, a);
  u_varrdn::TBlok* a2 = BlokVan(2, a);
  u_varrdn::TBlok* b1 = BlokVan(3, b);
  u_lok::TLokRij* rij = Rij();
  EXPECT_EQ(u_lok::BepaalStopParameters(*rij, a1, 1), 15);
  u_varfil::TFileBttt* record = u_varfil::ZoekSleutel(std::to_string(a->id) + "|0", u_varfil::LijstBttt);
  ASSERT_NE(record, nullptr);
  // The change is made after the parameters were loaded. Block a2 has the same type and still
  // gives 15, although the parameters now refer to a2. Going to b1 and back to a1 forces a reload,
  // and only then does 33 appear.
  record->wtmin = 33;
  EXPECT_EQ(u_lok::BepaalStopParameters(*rij, a2, 1), 15);
  EXPECT_EQ(rij->StopParameters->Blok, a2);
  EXPECT_EQ(u_lok::BepaalStopParameters(*rij, b1, 1), 15);
  EXPECT_EQ(u_lok::BepaalStopParameters(*rij, a1, 1), 33);
}

TEST_F(StopParameterTest, SpeedStepsComeFromTheRecordTheBlockTypeTheRouteOrTheTrainType) {
  u_varfil::TFileBtyp* type = BlokType();
  u_varrdn::TBlok* blok = BlokVan(1, type);
  // Every stage asks for its run record through this helper, since a record that stays on one
  // block type would not load changed values. The table has 5 km/h per step, so 20, 40 and 60 km/h
  // are steps 4, 8 and 12, clearly apart from the train type's 2, 4 and 6.
  auto rij = [&]() {
    u_lok::TLokRij* r = Rij();
    r->SnelheidsModus = 1;
    for (size_t s = 0; s < r->Snelheid.size(); ++s) r->Snelheid[s] = static_cast<int16_t>(s * 5);
    r->TypeStappen = {0, 2, 4, 6};
    return r;
  };
  // No speeds anywhere: the train type's steps.
  u_lok::TLokRij* r1 = rij();
  EXPECT_EQ(u_lok::BepaalStopParameters(*r1, blok, 5), 2);
  EXPECT_EQ(u_lok::BepaalStopParameters(*r1, blok, 7), 6);
  EXPECT_EQ(r1->StopParameters->AntwoordBron, "treintype");

  // The block type's speeds.
  type->minsnlhd = 20;
  type->gemsnlhd = 40;
  type->maxsnlhd = 60;
  u_lok::TLokRij* r2 = rij();
  EXPECT_EQ(u_lok::BepaalStopParameters(*r2, blok, 5), 4);
  EXPECT_EQ(u_lok::BepaalStopParameters(*r2, blok, 6), 8);
  EXPECT_EQ(u_lok::BepaalStopParameters(*r2, blok, 7), 12);
  EXPECT_EQ(r2->StopParameters->AntwoordBron, "bloktype");

  // A record with a maximum overrides the block type.
  u_varfil::TFileBttt* record = u_varfil::ZoekSleutel(std::to_string(type->id) + "|0", u_varfil::LijstBttt);
  ASSERT_NE(record, nullptr);
  record->maxsnelheid = 100;
  record->gemsnelheid = 50;
  record->minsnelheid = 25;
  u_lok::TLokRij* r3 = rij();
  // The record's 100 km/h is step 20 and its 25 km/h is step 5, against 12 and 4 from the block
  // type.
  EXPECT_EQ(u_lok::BepaalStopParameters(*r3, blok, 7), 20);
  EXPECT_EQ(r3->StopParameters->AntwoordBron, "trein-/bloktype");
  EXPECT_EQ(u_lok::BepaalStopParameters(*r3, blok, 5), 5);

  // The fixed route's step for this block gives the minimum.
  Laad(*r3, 2);
  (*r3->VasteRouteStappen)[0].MinSnelheid = 35;
  EXPECT_EQ(u_lok::BepaalStopParameters(*r3, blok, 5), 7);
  EXPECT_EQ(r3->StopParameters->AntwoordBron, "vaste treinroute");
}

TEST_F(StopParameterTest, InFixedStepModeTheDecoderStepsFollowTheRecordsChoices) {
  u_varfil::TFileBtyp* type = BlokType();
  u_varrdn::TBlok* blok = BlokVan(1, type);
  u_lok::TLokRij* rij = Rij();
  rij->SnelheidsModus = 2;
  // Three different values make it visible which of them was chosen; in this mode they are
  // returned as steps without going through the speed table.
  rij->StapMin = 3;
  rij->StapGem = 5;
  rij->StapMax = 9;
  EXPECT_EQ(u_lok::BepaalStopParameters(*rij, blok, 8), 9);  // default choice 2: maximum
  EXPECT_EQ(u_lok::BepaalStopParameters(*rij, blok, 9), 3);  // default choice 0: minimum
}

TEST_F(StopParameterTest, TheBrakingDistanceRaisesTheMinimumStep) {
  u_varfil::TFileBtyp* type = BlokType();
  u_varrdn::TBlok* blok = BlokVan(1, type);
  blok->BerekendeStopplaats = true;
  struct Diensten : testhulp::TestBlokDiensten {
    bool variabel = true;
    bool IsMinSnelheidVariabel(u_varrdn::TBlok*, u_lok::TLokRij&) override { return variabel; }
  } blokken;
  // The local service replaces the fixture's and lives only as long as this test, so the fixture's
  // own is put back at the end.
  u_lok::ZetBlokDiensten(&blokken);
  u_varia::VarMinSnel = 30;
  for (bool variabel : {true, false}) {
    SCOPED_TRACE(variabel);
    blokken.variabel = variabel;
    u_lok::TLokRij* rij = Rij();
    rij->SnelheidsModus = 1;
    rij->VasteStopWaarde = 30;
    rij->TypeStappen = {0, 2, 4, 6};
    // The distances run -5, 5, 15, 25, 35. The step found is 3, above the train type's minimum of
    // 2, so it wins when the minimum may vary; otherwise the 2 stands.
    for (size_t i = 0; i < rij->Afstanden.size(); ++i) rij->Afstanden[i] = static_cast<double>(i) * 10 - 5;
    // Afstanden[4] = 35 is the first to reach 30: step 3.
    EXPECT_EQ(u_lok::BepaalStopParameters(*rij, blok, 5), variabel ? 3 : 2);
  }
  u_lok::ZetBlokDiensten(&blokDiensten_);
}

class VertrekTest : public VasteRouteTest {};

// Without a driving mode nothing leaves, and the ban on driving outranks the automatic mode. Being
// at the destination already or having Blokkade2 set also holds the locomotive, and driving by
// destination needs a destination to be set.
TEST_F(VertrekTest, TheDrivingModeAndTheDestinationDecide) {
  u_varrdn::TBlok* hier = model_.Blok(1);
  u_varrdn::TBlok* daar = model_.Blok(2);
  struct Geval {
    const char* naam;
    bool niet, geheel, volgens, blokkade;
    u_varrdn::TBlok* bestemming;
    bool mag;
  };
  const Geval gevallen[] = {
      {"no mode", false, false, false, false, daar, false},
      {"automatic", false, true, false, false, daar, true},
      {"automatic at the destination", false, true, false, false, hier, false},
      {"automatic and not driving", true, true, false, false, daar, false},
      {"automatic but blocked", false, true, false, true, daar, false},
      {"by destination", false, false, true, false, daar, true},
      {"by destination without one", false, false, true, false, nullptr, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // The model is shared by the rows, so each row sets all three modes; otherwise a mode from an
    // earlier row would decide the next one.
    model_.nietRijden = g.niet;
    model_.geheelAutomatisch = g.geheel;
    model_.volgensBestemming = g.volgens;
    u_lok::TLokRij* rij = Rij();
    rij->HuidigBlok = hier;
    rij->NaarBlok = g.bestemming;
    rij->Blokkade2 = g.blokkade;
    EXPECT_EQ(u_lok::MagVertrekken(*rij), g.mag);
  }
}

TEST_F(VertrekTest, AFixedRouteStepCanHoldTheLocomotiveWithAReason) {
  model_.geheelAutomatisch = true;
  u_varrdn::TBlok* b1 = model_.Blok(1);
  model_.Blok(2);
  u_varfil::TFileAclo* actie = Actie(true);
  actie->omschrijving = "Overweg dicht";
  struct Geval {
    const char* naam;
    // The change is stored as a function because some rows need the id of the logical action,
    // which is known only at run time. A null reden means that the locomotive may leave.
    std::function<void(u_lok::TLokRij&)> zet;
    const char* reden;
  };
  const std::vector<Geval> gevallen = {
      {"ended after the last item", [](u_lok::TLokRij& r) { r.RouteEindeBereikt = true; },
       "Vaste treinroute: gestopt na laatste item"},
      {"logical action", [&](u_lok::TLokRij& r) {
         auto& s = (*r.VasteRouteStappen)[0];
         s.Rijgedrag = 9;
         s.VerderAls = std::to_string(actie->id) + ",1";
       }, "LA: Overweg dicht"},
      {"logical action not in its state", [&](u_lok::TLokRij& r) {
         auto& s = (*r.VasteRouteStappen)[0];
         // With Rijgedrag 9 the text holds an action id and a state. The action is on, so state 1
         // matches and holds the locomotive, while state 0 in the next row does not match and lets
         // it go.
         s.Rijgedrag = 9;
         s.VerderAls = std::to_string(actie->id) + ",0";
       }, nullptr},
      {"last detector", [](u_lok::TLokRij& r) {
         (*r.VasteRouteStappen)[0].ReserveerLaat = true;
         // One detector still in the list is enough to hold the locomotive when the step has
         // ReserveerLaat set.
         r.Meldpunten = {"12"};
       }, "Laatste meldpunt nog niet bereikt!"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_lok::TLokRij* rij = Rij();
    Laad(*rij, 2);
    rij->HuidigBlok = b1;
    // The second entry is the block of the next step, so the route has somewhere to go and only
    // the row's own change can hold the locomotive.
    rij->VasteRouteBlokken = {nullptr, model_.ZoekBlok(2)};
    g.zet(*rij);
    EXPECT_EQ(u_lok::MagVertrekken(*rij), g.reden == nullptr);
    EXPECT_EQ(rij->VerbodMelding, g.reden ? g.reden : "");
  }
}

TEST_F(VertrekTest, ASidingGroupMayHoldTheLocomotive) {
  model_.geheelAutomatisch = true;
  u_varrdn::TBlok* hier = model_.Blok(1);
  // The address is made up and only has to differ from null. The replaced services ignore the
  // pointer, and it may not be dereferenced; the block gets null again at the end.
  auto* groep = reinterpret_cast<u_varrdn::TOpstelSpoor*>(0x40);
  hier->OpstelSpoor = groep;
  struct Diensten : testhulp::TestBlokDiensten {
    int code = 0;
    int ControleerVertrek(u_varrdn::TOpstelSpoor*, u_lok::TLokRij&) override { return code; }
    std::string GeefRedenTekst(u_varrdn::TOpstelSpoor*, int Code) override { return "wacht " + std::to_string(Code); }
  } blokken;
  u_lok::ZetBlokDiensten(&blokken);
  // Code 0 lets the locomotive go. Codes 2 and 3 both hold it and put the group's reason in the
  // message, but only 3 also marks it as a delay by the group.
  for (int code : {0, 2, 3}) {
    blokken.code = code;
    u_lok::TLokRij* rij = Rij();
    rij->HuidigBlok = hier;
    rij->NaarBlok = model_.Blok(10 + code);
    EXPECT_EQ(u_lok::MagVertrekken(*rij), code == 0) << code;
    EXPECT_EQ(rij->GroepVertraging, code == 3) << code;
    EXPECT_EQ(rij->VerbodMelding, code ? "wacht " + std::to_string(code) : "") << code;
  }
  u_lok::ZetBlokDiensten(&blokDiensten_);
  hier->OpstelSpoor = nullptr;
}

TEST_F(VertrekTest, ANoDepartureRouteHoldsUnlessAFixedRouteGivesADestination) {
  model_.geheelAutomatisch = true;
  u_varrdn::TBlok* van = model_.Blok(1);
  u_varrdn::TBlok* hier = model_.Blok(2);
  u_varrdn::TBlok* doel = model_.Blok(3);
  for (bool tweede : {false, true}) {
    SCOPED_TRACE(tweede);
    u_lok::TLokRij* rij = Rij();
    u_varfil::TFileDrgl* r = Route("L");
    // The pair is the previous and the current block, which is why the locomotive is placed in
    // block 2 coming from block 1.
    r->geenvertrek = "1|2";
    r->welvertrekdvhe = tweede;
    r->geldtwanneer = 4;
    rij->Dienstregelingen = {std::to_string(r->id)};
    // The restrictions are built from the route list, so this has to follow the assignment above;
    // otherwise the ban would not be known yet.
    u_lok::BouwBeperkingen(*rij);
    rij->VorigBlok = van;
    rij->HuidigBlok = hier;
    // Without a destination the fixed routes are tried: the first prepared
    // one that gives a destination lets it go.
    u_varfil::TFileDvhe* zonder = u_varfil::LeesDvhe("");
    u_varfil::TFileDvhe* met = u_varfil::LeesDvhe("");
    // Both routes start at block 1 and have first block 3, which exist in the model, so both can
    // be prepared. They differ only in that met is given a destination below.
    for (u_varfil::TFileDvhe* v : {zonder, met}) {
      v->blokidstart = 1;
      v->eersteblok = 3;
      rij->VasteRoutes.push_back({std::to_string(v->id), v});
    }
    route_.bestemmingen = {{met->id, doel}};
    route_.gekozen.clear();
    route_.keuze = 0;
    model_.geheelAutomatisch = true;
    EXPECT_EQ(u_lok::MagVertrekken(*rij), tweede);
    EXPECT_EQ(rij->VerbodMelding, tweede ? "" : "Geen vertrek: variabele treinroute!");
    // The routes are tried in list order: zonder gives nothing, so met comes next and lets the
    // locomotive go. When the restriction does not allow this way out, no fixed route is tried at
    // all.
    EXPECT_EQ(route_.gekozen, tweede ? (std::vector<u_varfil::TFileDvhe*>{zonder, met})
                                     : std::vector<u_varfil::TFileDvhe*>{});
  }
}

// Kinds 1 and 2 give modes 0 and 3 here while driving forward. Kinds 3 and 4 depend on the
// direction and mirror each other: forward they give 1 and 2, backward 2 and 1.
TEST_F(VasteRouteTest, AStepsLightModeIsSetAndRestored) {
  struct Geval {
    int soort;
    bool vooruit;
    uint8_t modus;
  };
  for (const Geval& g : {Geval{1, true, 0}, Geval{2, true, 3}, Geval{3, true, 1}, Geval{3, false, 2},
                         Geval{4, true, 2}, Geval{4, false, 1}}) {
    SCOPED_TRACE(testing::Message() << g.soort << g.vooruit);
    u_lok::TLokRij* rij = Rij();
    rij->LichtAansturen = true;
    rij->LichtModus = 3;
    rij->Vooruit = g.vooruit;
    u_lok::ZetStapLichtModus(*rij, g.soort);
    EXPECT_EQ(rij->LichtModus, g.modus);
    EXPECT_EQ(rij->BewaardeLichtModus, 3);
    u_lok::HerstelLichtModus(*rij);
    EXPECT_EQ(rij->LichtModus, 3);
    // The value 255 means that no light mode is saved. Restoring has to return to it, so that an
    // old mode is not taken for a saved one.
    EXPECT_EQ(rij->BewaardeLichtModus, 255);
  }
  u_lok::TLokRij* zonder = Rij();
  zonder->LichtAansturen = false;
  zonder->LichtModus = 3;
  route_.lichtGezet = 0;
  // A locomotive whose lights are not controlled keeps its mode through both calls, and no light
  // command is sent.
  u_lok::ZetStapLichtModus(*zonder, 1);
  u_lok::HerstelLichtModus(*zonder);
  EXPECT_EQ(zonder->LichtModus, 3);
  EXPECT_EQ(route_.lichtGezet, 0);
}

}  // namespace
