// What runs while the route search processes window messages: a removal of
// the locomotive, a stop, a reload of the model or a second search. The
// search must neither load a route then nor touch what was freed.
#include <functional>
#include <string>

#include "zoekroutehulp.h"

namespace {

using testhulp::ZoekRouteTest;
using u_varrdn::TBlok;

class ZoekRouteHerintredeTest : public ZoekRouteTest {
 public:
  void SetUp() override {
    ZoekRouteTest::SetUp();
    // Messages are processed at the first visited block.
    u_varia::AutoZoekMessage = 0;
    a_ = B(2);
    doel_ = B(3);
    Keten({vorig_, start_, a_, doel_});
    lok_->NaarBlok = doel_;
  }
  TBlok* a_ = nullptr;
  TBlok* doel_ = nullptr;
};

TEST_F(ZoekRouteHerintredeTest, StopOrRemovalDuringTheSearchLoadsNoRoute) {
  struct Geval {
    const char* naam;
    std::function<void(ZoekRouteHerintredeTest&)> actie;
  };
  const Geval gevallen[] = {
      {"stop", [](ZoekRouteHerintredeTest& t) { t.lok_->RouteZoekenActief() = false; }},
      {"destination cleared", [](ZoekRouteHerintredeTest& t) { u_lok::ZetNaarBlok(t.lok_, nullptr, false); }},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    baan_.log.clear();
    zoek_.bijBericht = [this, &g] { g.actie(*this); };
    EXPECT_EQ(Zoek(doel_), "");
    EXPECT_EQ(lok_->VasteRoute, nullptr);
    EXPECT_FALSE(lok_->RouteZoekenActief());
    EXPECT_TRUE(Gelogd("Route: zoeken afgebroken."));
    EXPECT_FALSE(u_lok::IsRouteZoekenBezig());
    lok_->NaarBlok = doel_;
  }
}

TEST_F(ZoekRouteHerintredeTest, RemovedLocomotiveIsFreedWhenTheSearchReturns) {
  baan_.LokRijen.push_back(lok_);
  LokNietMeerEigen();
  bool vastgehouden = false;
  zoek_.bijBericht = [this, &vastgehouden] {
    std::erase(baan_.LokRijen, lok_);
    u_lok::VernietigLokRij(lok_);
    // Still readable: the search holds it.
    vastgehouden = lok_->RouteZoekenActief() && u_lok::IsRouteZoekenBezig(lok_);
  };
  u_lok::ZoekRoute(lok_, doel_, 0, {});
  EXPECT_TRUE(vastgehouden);
  EXPECT_FALSE(u_lok::IsRouteZoekenBezig());
  EXPECT_FALSE(Gelogd("Route: bestaat uit"));
  lok_ = nullptr;  // freed by the search (ASan reports a leak or a second free)
}

TEST_F(ZoekRouteHerintredeTest, ModelReloadDuringTheSearchIsNotTouched) {
  baan_.LokRijen.push_back(lok_);
  LokNietMeerEigen();
  zoek_.bijBericht = [this] {
    u_lok::VrijgevenLokRijen(baan_);
    for (TBlok* b : baan_.Blokken) delete b;
    baan_.Blokken.clear();
  };
  u_lok::ZoekRoute(lok_, doel_, 0, {});
  EXPECT_FALSE(u_lok::IsRouteZoekenBezig());
  EXPECT_FALSE(Gelogd("Route: bestaat uit"));
  lok_ = nullptr;
}

TEST_F(ZoekRouteHerintredeTest, SecondSearchForTheSameLocomotiveReturnsAtOnce) {
  int tweede = 0;
  zoek_.bijBericht = [this, &tweede] {
    if (tweede++ == 0) u_lok::ZoekRoute(lok_, doel_, 0, {});
    // The first search still runs for it.
    EXPECT_TRUE(lok_->RouteZoekenActief());
  };
  EXPECT_EQ(Zoek(doel_), std::to_string(a_->Id) + "," + std::to_string(doel_->Id));
  EXPECT_TRUE(Gelogd("zoekt al een route"));
  EXPECT_EQ(zoek_.berichten, 1);
  EXPECT_FALSE(lok_->RouteZoekenActief());
}

TEST_F(ZoekRouteHerintredeTest, SearchForAnotherLocomotiveInsideRunsOnItsOwn) {
  u_lok::TLokRij* ander = Rij(8);
  TBlok* vanB = B(10);
  TBlok* startB = B(11);
  TBlok* doelB = B(12);
  ander->VorigBlok = vanB;
  ander->HuidigBlok = startB;
  Uitgang(startB, vanB, doelB);
  zoek_.bijBericht = [&] { u_lok::ZoekRoute(ander, doelB, 0, {}); };
  EXPECT_EQ(Zoek(doel_), std::to_string(a_->Id) + "," + std::to_string(doel_->Id));
  ASSERT_NE(ander->VasteRoute, nullptr);
  EXPECT_EQ(ander->VasteRouteStappen->front().BlokID, doelB->Id);
  EXPECT_NE(ander->VasteRoute, lok_->VasteRoute);
}

}  // namespace
