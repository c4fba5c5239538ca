// The route a search finds is loaded through the common fixed-route loader:
// its steps get their action lists and their alternative blocks resolved,
// the route its signature, and a later search replaces all of it.
#include <string>
#include <vector>

#include "zoekroutehulp.h"

namespace {

using testhulp::ZoekRouteTest;
using u_varrdn::TBlok;

std::string Ext21Id(const TBlok* b) { return std::to_string(b->Id); }

TEST_F(ZoekRouteTest, FoundRouteIsLoadedLikeAFixedRoute) {
  // start -> b1 -> b2 -> b3 -> b4; from b1 also b2x leads to b3.
  TBlok* b1 = B(2);
  TBlok* b2 = B(3);
  TBlok* b2x = B(4);
  TBlok* b3 = B(5);
  TBlok* b4 = B(6);
  Keten({vorig_, start_, b1, b2, b3, b4});
  Uitgang(b1, start_, b2x);
  Uitgang(b2x, b1, b3);
  lok_->AltBestemming = b2x;

  ASSERT_EQ(Zoek(b4), Ext21Id(b1) + "," + Ext21Id(b2) + "," + Ext21Id(b3) + "," + Ext21Id(b4));
  // Every step has its (empty) action list and its known alternatives.
  ASSERT_EQ(lok_->StapActies.size(), 4u);
  ASSERT_EQ(lok_->StapAlternatieven.size(), 4u);
  EXPECT_TRUE(lok_->StapAlternatieven[0].empty());
  EXPECT_EQ(lok_->StapAlternatieven[1], std::vector<TBlok*>{b2x});
  EXPECT_TRUE(lok_->StapAlternatieven[2].empty());
  EXPECT_EQ(lok_->VasteRouteHandtekening,
            "0," + Ext21Id(b1) + "," + Ext21Id(b2) + "," + Ext21Id(b3) + "," + Ext21Id(b4));
  EXPECT_EQ(lok_->AltBestemming, nullptr);
  EXPECT_EQ(lok_->RouteDoelBlok(), b1);
  EXPECT_EQ(lok_->VasteRouteStap, &lok_->VasteRouteStappen->front());
  EXPECT_EQ(lok_->VasteRoute->omschrijving, "!! Rijden naar blok " + std::to_string(b4->Nummer) + " via 4 blokken");
}

TEST_F(ZoekRouteTest, ASecondSearchReplacesTheWholeRoute) {
  TBlok* a = B(2);
  TBlok* b = B(3);
  TBlok* c = B(4);
  TBlok* ax = B(5);
  Keten({vorig_, start_, a, b, c});
  Uitgang(a, start_, ax);
  Uitgang(ax, a, b);
  ASSERT_EQ(Zoek(c), Ext21Id(a) + "," + Ext21Id(b) + "," + Ext21Id(c));
  ASSERT_EQ(lok_->StapAlternatieven.size(), 3u);

  ASSERT_EQ(Zoek(a), Ext21Id(a));
  ASSERT_NE(lok_->VasteRoute, nullptr);
  EXPECT_EQ(lok_->VasteRoute->omschrijving, "!! Rijden naar blok " + std::to_string(a->Nummer) + " via 1 blokken");
  EXPECT_EQ(lok_->StapActies.size(), 1u);
  EXPECT_EQ(lok_->StapAlternatieven.size(), 1u);
  EXPECT_EQ(lok_->VasteRouteHandtekening, "0," + Ext21Id(a));
  EXPECT_EQ(lok_->VasteRouteStap, &lok_->VasteRouteStappen->front());
}

}  // namespace
