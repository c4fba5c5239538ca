/*
 * Checks how LeesBlokOpties splits an option text into points, offsets and a four-byte header.
 */
#include <gtest/gtest.h>

#include "u_varfilbaan.h"
#include "u_varia.h"

using u_varfilbaan::LeesBlokOpties;

TEST(BezetPunten, SplittingGivesPointsOffsetsAndTheHeaderPositions) {
  struct Geval {
    const char* tekst;
    bool uitgebreid;
    const char* punten;
    const char* offsets;
    std::string kop;
  };
  // Letters before the "@" become their place in the alphabet: "BCDE" gives 2 and 3, and 4 and 5
  // only with Uitgebreid set. A missing letter gives 1 in the first two places and 0xFF in the
  // last two.
  const std::vector<Geval> gevallen = {
      {"12#3#1", false, "B12", "3", std::string("\x01\x01\xFF\xFF", 4)},
      {"C@0#5|7", false, "7", "0", std::string("\x03\x01\xFF\xFF", 4)},
      {"Rijden#0#0#0#0", false, "Rijden0#0#", "0", std::string("\x01\x01\xFF\xFF", 4)},
      {"BCDE@1|2", false, "1,2", "0,0", std::string("\x02\x03\xFF\xFF", 4)},
      {"BCDE@1|2", true, "1,2", "0,0", std::string("\x02\x03\x04\x05", 4)},
      {"BC\xFF@x|-4#-2|0", true, "-4", "-2", std::string("\x02\x03\xFF\xFF", 4)},
      {"@", false, "", "", std::string("\x01\x01\xFF\xFF", 4)},
  };
  for (const Geval& g : gevallen) {
    u_varia::Uitgebreid = g.uitgebreid;
    // Both lists start filled, so "@" proves that old text is cleared.
    std::string punten = "oud", offsets = "oud", kop;
    LeesBlokOpties(g.tekst, punten, offsets, kop);
    EXPECT_EQ(punten, g.punten) << g.tekst;
    EXPECT_EQ(offsets, g.offsets) << g.tekst;
    EXPECT_EQ(kop, g.kop) << g.tekst;
  }
  u_varia::Uitgebreid = false;
}
