// The fixed route under way in the saved state of a run record: written with
// its step, read back through the LSAV line, loaded again and resumed there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "u_lok_lsav.h"
#include "u_lok_routestand.h"
#include "u_lok_vasteroute.h"
#include "wachthulp.h"

namespace {

using u_varrdn::TBlok;

// Saves the fixed route of one run record and restores it into another, to check what survives.
// BewaarVasteRoute fills a TFileLsav with the route's id and the position of its step, DoorDeRegel
// takes that through the text line, and HerstelVasteRoute looks up the route and its steps again.
// The steps are stored separately under the route's id by Stappen, so a test can change them
// between saving and restoring.
class RouteStandTest : public testhulp::WachtTest {
 protected:
  void SetUp() override {
    WachtTest::SetUp();
    // Block ids start at 1 and the list at 0, so blokken_[2] is block 3.
    for (int id = 1; id <= 5; ++id) blokken_.push_back(mdi2_.Blok(id));
    route_ = u_varfil::LeesDvhe("");
    route_->omschrijving = "Pendel";
    route_->blokidstart = 1;
    route_->eersteblok = 2;
  }
  void Stappen(const std::vector<int32_t>& Blokken) {
    u_varfil::TDvreLijst stappen(Blokken.size());
    // Only the block of each step matters here; the other fields keep their defaults.
    for (size_t i = 0; i < Blokken.size(); ++i) stappen[i].BlokID = Blokken[i];
    u_varfil::SchrijfDvre(route_->id, stappen);
  }
  // A record in block 1 without a route.
  u_lok::TLokRij* Lok() {
    // The id follows from the number of records made so far, so the old and the new record of one
    // test differ.
    u_lok::TLokRij* rij = OpStap(0, "", blokken_[0], static_cast<int32_t>(rijen_.size() + 1));
    // OpStap leaves a route step in the record. VasteRouteStap may point into this list, so it is
    // cleared together with it and does not outlive the steps.
    rij->VasteRouteStappen.reset();
    rij->VasteRouteStap = nullptr;
    rij->VasteRouteIndex = 0;
    rij->VasteRoute = nullptr;
    return rij;
  }
  // The record as the LSAV line writes and reads it.
  static u_lok::TFileLsav DoorDeRegel(const u_lok::TFileLsav& Rec) {
    std::string regel = u_lok::GeefLsavRegel(Rec);
    while (!regel.empty() && (regel.back() == '\n' || regel.back() == '\r')) regel.pop_back();
    // The fields begin after the first five characters. The line end is stripped before this, so
    // it cannot end up in the last field.
    return u_lok::LeesLsavVelden(regel.substr(5));
  }

  std::vector<TBlok*> blokken_;
  u_varfil::TFileDvhe* route_ = nullptr;
};

TEST_F(RouteStandTest, ARouteUnderWayIsResumedAtItsStep) {
  Stappen({2, 3, 4});
  u_lok::TLokRij* oud = Lok();
  oud->VasteRoute = route_;
  ASSERT_TRUE(u_lok::LeesVasteTreinroute(*oud, false, false, ""));
  // The record is put on the second step, block 3, with index 2 for the step after it, block 4.
  // The saved position counts from 0 and so becomes 1.
  oud->VasteRouteStap = &(*oud->VasteRouteStappen)[1];
  oud->VasteRouteIndex = 2;
  oud->VasteRouteBlokken = {blokken_[2], blokken_[3]};
  oud->VasteRouteGeldig = true;
  u_lok::TFileLsav rec;
  u_lok::BewaarVasteRoute(*oud, rec);
  EXPECT_EQ(rec.VasteRoute, route_->id);
  EXPECT_EQ(rec.RoutePositie, 1);
  const u_lok::TFileLsav terug = DoorDeRegel(rec);

  u_lok::TLokRij* nieuw = Lok();
  u_lok::HerstelVasteRoute(*nieuw, terug);
  ASSERT_EQ(nieuw->VasteRoute, route_);
  ASSERT_NE(nieuw->VasteRouteStappen, nullptr);
  ASSERT_EQ(nieuw->VasteRouteStappen->size(), 3u);
  // The step must point into the new record's own list; a pointer into the old record's list would
  // hang on that record's lifetime.
  EXPECT_EQ(nieuw->VasteRouteStap, &(*nieuw->VasteRouteStappen)[1]);
  EXPECT_EQ(nieuw->VasteRouteIndex, 2);
  EXPECT_EQ(nieuw->VasteRouteBlokken[0], blokken_[2]);
  EXPECT_EQ(nieuw->VasteRouteBlokken[1], blokken_[3]);
  EXPECT_TRUE(nieuw->VasteRouteGeldig);
  // A resumed route is not offered in the list as well.
  EXPECT_TRUE(nieuw->VasteRoutes.empty());
}

TEST_F(RouteStandTest, ARouteThatCannotBeResumedIsOfferedAgainOrDropped) {
  struct Geval {
    const char* naam;
    std::vector<int32_t> stappen;   // of the route as it is now
    int32_t routeId;                // 0: the route of the fixture
    int32_t positie;
    bool aangeboden;                // in the locomotive's list afterwards
  };
  // Block 77 does not exist in the fixture. The saved position 0 points at block 2, which does, so
  // one missing block further on is enough to give up resuming. Route 9999 cannot be found, so
  // there is nothing to offer.
  const std::vector<Geval> gevallen = {
      {"no step was saved", {2, 3}, 0, -1, true},
      {"a step block was deleted since", {2, 77}, 0, 0, true},
      {"the route was deleted", {2, 3}, 9999, 0, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Stappen(g.stappen);
    u_lok::TFileLsav rec;
    // The fixture's id is known only at run time, so the table uses 0 for it.
    rec.VasteRoute = g.routeId != 0 ? g.routeId : route_->id;
    rec.RoutePositie = g.positie;
    rec.VolgendeStap = 1;
    u_lok::TLokRij* rij = Lok();
    u_lok::HerstelVasteRoute(*rij, rec);
    EXPECT_EQ(rij->VasteRoute, nullptr);
    EXPECT_EQ(rij->VasteRouteStap, nullptr);
    EXPECT_EQ(rij->VasteRouteIndex, 0);
    // This must stop the test on a wrong size, because the first element is read next.
    ASSERT_EQ(rij->VasteRoutes.size(), g.aangeboden ? 1u : 0u);
    if (g.aangeboden) {
      EXPECT_EQ(rij->VasteRoutes[0].Route, route_);
    }
  }
}

TEST_F(RouteStandTest, WithoutARouteNothingIsWritten) {
  u_lok::TLokRij* rij = Lok();
  u_lok::TFileLsav rec;
  // Filled in beforehand, so the zeros below show that saving without a route clears old values
  // and does not merely skip them.
  rec.RoutePositie = 5;
  rec.StapBlok = 3;
  u_lok::BewaarVasteRoute(*rij, rec);
  EXPECT_EQ(rec.VasteRoute, 0);
  EXPECT_EQ(rec.RoutePositie, 0);
  EXPECT_EQ(rec.StapBlok, 0);
  EXPECT_EQ(rec.VolgendeStap, 0);
}

}  // namespace
