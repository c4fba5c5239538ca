// Every window the menus and toolbars open, walked offscreen: each opens
// whole, inside the area, with whole captions and no stray "&" (the checks
// are those of allevensters.h).
#include <gtest/gtest.h>

#include "allevensters.h"

namespace {

using allevensters::AlleVensters;
using AlleVenstersMetCommunicatie = allevensters::MetCommunicatie<AlleVensters>;

TEST_F(AlleVensters, EveryWindowOfTheMenusAndToolbarsOpensWholeWithWholeCaptions) {
  WandelAlleCentrales();
  // The demo in advanced mode reaches the greater part of the windows.
  EXPECT_GE(gekeurd_.size(), 50u);
  // The lists and drawings that offer a menu of their own.
  EXPECT_GE(menus_.size(), 3u);
  // The live diagram with its block menu among them.
  EXPECT_GE(baovBlokMenus_, 1);
}

// The windows that only communication with the station offers, each with
// communication on with a fake station of its kind.
TEST_F(AlleVenstersMetCommunicatie, TheStationsOwnWindowsOpenWholeWithCommunicationOn) {
  WandelMetCommunicatie();
  EXPECT_TRUE(gedaan_.count(mdi->ma_massoth)) << "Programmering Massoth onderdelen";
  EXPECT_GE(gekeurd_.size(), 1u);
}

}  // namespace
