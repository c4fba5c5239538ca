// Loading a fixed train route into a run record, reloading an edited one,
// starting and removing routes and writing the locomotive's lists back.
#include <gtest/gtest.h>

#include <functional>

#include "Wissels.h"
#include "u_lok_vasteroute.h"
#include "wachthulp.h"

namespace {

using u_varrdn::TBlok;

// The five blocks sit in blokken_ at index id minus one, so blokken_[1] is block 2. SetUp makes a
// route that starts in block 1 and has block 2 as its first block. Stappen stores the steps of
// that route and Lok gives a record that points to it with nothing loaded yet, so a test that
// loads the route stores its steps first.
class VasteRoute2Test : public testhulp::WachtTest {
 protected:
  void SetUp() override {
    WachtTest::SetUp();
    for (int id = 1; id <= 5; ++id) blokken_.push_back(mdi2_.Blok(id));
    // Registered under number 12, the number that the action text "B12,W1,0,," refers to; without
    // it that group would give no action.
    mdi2_.elementen[12] = &wissel_;
    route_ = u_varfil::LeesDvhe("");
    route_->omschrijving = "Pendel";
    route_->blokidstart = 1;
    route_->eersteblok = 2;
  }
  // Writes the route's steps (blocks in order) to "dvre.dba".
  void Stappen(const std::vector<int32_t>& Blokken, const std::function<void(u_varfil::TDvreLijst&)>& Pas = {}) {
    u_varfil::TDvreLijst stappen(Blokken.size());
    for (size_t i = 0; i < Blokken.size(); ++i) stappen[i].BlokID = Blokken[i];
    // An empty function tests false, so a call without Pas stores plain steps. Pas runs after the
    // block ids are filled in and before the write, so its edits reach the stored route.
    if (Pas) Pas(stappen);
    u_varfil::SchrijfDvre(route_->id, stappen);
  }
  u_lok::TLokRij* Lok() {
    u_lok::TLokRij* rij = OpStap(0, "", blokken_[0], 1);
    // The steps that OpStap put in the record are wiped, so whatever a test finds there afterwards
    // comes from LeesVasteTreinroute.
    rij->VasteRouteStappen.reset();
    rij->VasteRouteStap = nullptr;
    rij->VasteRouteIndex = 0;
    rij->VasteRoute = route_;
    return rij;
  }

  std::vector<TBlok*> blokken_;
  Wissels::TWissel wissel_;
  u_varfil::TFileDvhe* route_ = nullptr;
};

TEST_F(VasteRoute2Test, LoadingReadsTheStepsWithTheirActionsAndSignsTheRoute) {
  Stappen({2, 3, 4}, [](u_varfil::TDvreLijst& s) {
    s[0].Schakelacties = "B12,W1,0,,";
    s[1].WijzigTreintype = 7;
    s[1].TreinlengteActie = 2;
    s[2].MaxSnelheid = 40;
    s[2].MaxSnelheidStap = 1;
    s[2].AlternatieveBlokken = "5,88";
  });
  u_lok::TLokRij* rij = Lok();
  ASSERT_TRUE(u_lok::LeesVasteTreinroute(*rij, true, false, ""));
  // The signature is the start block followed by the step blocks: start 1 and steps 2, 3, 4 give
  // "1,2,3,4".
  EXPECT_EQ(rij->VasteRouteHandtekening, "1,2,3,4");
  EXPECT_EQ(rij->RouteDoelBlok(), blokken_[1]);
  EXPECT_EQ(rij->Status(), "Treinrouteblok");
  ASSERT_EQ(rij->VasteRouteStappen->size(), 3u);
  ASSERT_EQ(rij->StapActies.size(), 3u);
  ASSERT_EQ(rij->StapActies[0].size(), 1u);
  EXPECT_EQ(rij->StapActies[0][0]->Element, &wissel_);
  // This step has no action text: its type change and its length action together give one entry
  // with key "S", not two.
  ASSERT_EQ(rij->StapActies[1].size(), 1u);
  EXPECT_EQ(rij->StapActies[1][0]->Sleutel, "S");
  EXPECT_EQ(rij->StapActies[1][0]->TreintypeId, 7);
  EXPECT_EQ(rij->StapActies[1][0]->TreindataModus, 2);
  // A speed limit on a step also becomes an action: the 40 ends up in DoorrijStap of a "B" entry.
  ASSERT_EQ(rij->StapActies[2].size(), 1u);
  EXPECT_EQ(rij->StapActies[2][0]->Sleutel, "B");
  EXPECT_EQ(rij->StapActies[2][0]->DoorrijStap, 40);
  EXPECT_EQ(rij->StapAlternatieven[2], std::vector<TBlok*>{blokken_[4]});   // 88 is unknown
  // The engine's hook hands out the same list for the step.
  EXPECT_EQ(u_lok::LokDiensten().GeefStapActies(*rij, (*rij->VasteRouteStappen)[1]), &rij->StapActies[1]);
  EXPECT_TRUE(mdi2_.geclaimdeRoutes.empty());   // the route does not claim its blocks at once
}

TEST_F(VasteRoute2Test, ARouteThatClaimsAtOnceHandsItsBlocksToTheMainWindowOnlyOnAFreshLoad) {
  Stappen({2, 3});
  route_->blokclaim = true;
  u_lok::TLokRij* rij = Lok();
  ASSERT_TRUE(u_lok::LeesVasteTreinroute(*rij, true, false, ""));
  // This load passes the signature just stored, so it counts as a reload, and the next one has
  // false as its second argument. Neither may add a second claim to the list.
  ASSERT_TRUE(u_lok::LeesVasteTreinroute(*rij, true, false, rij->VasteRouteHandtekening));
  ASSERT_TRUE(u_lok::LeesVasteTreinroute(*rij, false, false, ""));
  EXPECT_EQ(mdi2_.geclaimdeRoutes, std::vector<u_varfil::TFileDvhe*>{route_});
}

TEST_F(VasteRoute2Test, ReloadingWithTheSameSignatureKeepsTheLocomotiveAtItsStep) {
  Stappen({2, 3, 4});
  u_lok::TLokRij* rij = Lok();
  ASSERT_TRUE(u_lok::LeesVasteTreinroute(*rij, true, false, ""));
  rij->VasteRouteStap = &(*rij->VasteRouteStappen)[1];
  // The index counts from one: element 1 of the step list goes with index 2.
  rij->VasteRouteIndex = 2;
  // The same blocks in the same order keep the signature equal, so only the content of the second
  // step differs.
  Stappen({2, 3, 4}, [](u_varfil::TDvreLijst& s) { s[1].Rijgedrag = 4; });
  ASSERT_TRUE(u_lok::LeesVasteTreinroute(*rij, true, false, "1,2,3,4"));
  EXPECT_EQ(rij->VasteRouteIndex, 2);
  // The address is taken again from the list after the reload, since the step pointer has to lie
  // in the list the record holds now.
  ASSERT_EQ(rij->VasteRouteStap, &(*rij->VasteRouteStappen)[1]);
  EXPECT_EQ(rij->VasteRouteStap->Rijgedrag, 4);   // the edited step is read
  EXPECT_EQ(rij->VasteRouteHandtekening, "1,2,3,4");
}

TEST_F(VasteRoute2Test, AnEditedRouteIsMarkedForAReloadAtItsEndOnlyWhenItStartsTheSameWay) {
  Stappen({2, 3, 4});
  struct Geval {
    const char* handtekening;
    uint8_t herladen;
  };
  // The stored route signs as "1,2,3,4". Only "1,2,5" shares both its start block and its first
  // step; "1,3,4" differs in the step, "2,2,3,4" in the start, and "1" has no step to compare.
  for (const Geval& g : {Geval{"1,2,5", 1}, Geval{"1,3,4", 0}, Geval{"2,2,3,4", 0}, Geval{"1", 0}}) {
    SCOPED_TRACE(g.handtekening);
    u_lok::TLokRij* rij = Lok();
    ASSERT_TRUE(u_lok::LeesVasteTreinroute(*rij, true, false, ""));
    EXPECT_FALSE(u_lok::LeesVasteTreinroute(*rij, true, false, g.handtekening));
    EXPECT_EQ(rij->HerlaadVasteRoute, g.herladen);
    EXPECT_EQ(rij->VasteRouteHandtekening, "1,2,3,4");   // nothing was loaded
  }
}

TEST_F(VasteRoute2Test, ARouteWithADeletedStepBlockEndsWithItsMessage) {
  // SetUp uses blocks 1 to 5 only, so 77 is unknown. One such step makes the whole load fail and
  // takes the route off the record.
  Stappen({2, 77, 4});
  u_lok::TLokRij* rij = Lok();
  EXPECT_FALSE(u_lok::LeesVasteTreinroute(*rij, true, false, ""));
  EXPECT_EQ(rij->VasteRoute, nullptr);
  EXPECT_EQ(rij->Status(), "Onderweg naar blok");
  ASSERT_EQ(mdi2_.meldingen.size(), 1u);
  EXPECT_EQ(mdi2_.meldingen[0],
            "In vaste treinroute 'Pendel' komen onbekende blokken voor!\nHerstel deze fout in onderhouden vaste "
            "treinroute.");
}

TEST_F(VasteRoute2Test, TheTimetableListKeepsOnlyExistingTimetablesOfTheRunningKinds) {
  u_lok::TLokRij* rij = Lok();
  std::vector<std::string> ids;
  for (const char* soort : {"R", "T", "L", "C"}) {
    u_varfil::TFileDrgl* d = u_varfil::LeesDrgl("");
    d->soort = soort;
    ids.push_back(std::to_string(d->id));
  }
  rij->Dienstregelingen = {ids[0], ids[1], "999", ids[2], ids[3]};
  u_varfil::TFileLoko record;
  u_lok::SchrijfDienstregelingen(*rij, &record);
  // The survivors keep their order. Kind "T" and the id 999, which has no timetable, drop out.
  EXPECT_EQ(record.Dienstregeling, ids[0] + "," + ids[2] + "," + ids[3]);

  // The route pointers are null on purpose: the list is written from the ids alone.
  rij->VasteRoutes = {{"4", nullptr}, {"9", nullptr}};
  u_lok::SchrijfVasteTreinroutes(*rij, &record);
  EXPECT_EQ(record.TreinRouteVst, "4,9");
}

TEST_F(VasteRoute2Test, StartingNeedsTheLocomotiveInTheStartBlockOrAnAlternative) {
  u_lok::TLokRij* rij = Lok();
  rij->VasteRoute = nullptr;
  rij->HuidigBlok = blokken_[2];   // neither block 1 nor an alternative
  u_lok::StartVasteTreinroute(*rij, route_);
  // A refused start shows in the destination, which stays empty.
  EXPECT_EQ(rij->NaarBlok, nullptr);
}

TEST_F(VasteRoute2Test, RemovingTheRunningRouteEndsItAndWritesTheList) {
  Stappen({2, 3});
  u_lok::TLokRij* rij = Lok();
  rij->VasteRoutes = {{std::to_string(route_->id), route_}};
  ASSERT_TRUE(u_lok::LeesVasteTreinroute(*rij, true, false, ""));
  EXPECT_FALSE(u_lok::IsHerhalendeVasteTreinroute(*rij));
  // The record reads the route through its pointer, so the changed end action counts at once,
  // without a reload.
  route_->eindactie = 2;
  EXPECT_TRUE(u_lok::IsHerhalendeVasteTreinroute(*rij));
  u_lok::VerwijderVasteTreinroute(*rij, route_);
  EXPECT_TRUE(rij->VasteRoutes.empty());
  EXPECT_TRUE(rij->FunctiesGewijzigd);
  EXPECT_EQ(rij->VasteRoute, nullptr);
  // The step list is emptied but not released, so the pointer can still be followed here.
  EXPECT_TRUE(rij->VasteRouteStappen->empty());
}

}  // namespace
