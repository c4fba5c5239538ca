/*
 * Checks the text GeefBezetPuntenTekst builds to show points, each with its notes in brackets.
 */
#include <gtest/gtest.h>

#include "u_bztvar.h"
#include "u_prcfil.h"
#include "u_varfilbaan.h"
#include "u_varia.h"

TEST(BezetPunten, TheDisplayTextNamesEveryShownEntryWithItsNote) {
  std::string d1 = u_prcfil::BezetNaarString(1);
  std::string d2 = u_prcfil::BezetNaarString(2);
  std::string uit;
  // The header letters give places: B marks the second entry as Blok, C the third as Gem.
  u_bztvar::GeefBezetPuntenTekst("BC@1#0#1|2#-3|Rijden#0#0#20", uit);
  EXPECT_EQ(uit, d1 + " (=Vrijkomen)  " + d2 + " (=-3, Blok)  R20 (=Gem)  ");

  // An entry that is neither a number nor "Rijden" is not shown but counts.
  u_bztvar::GeefBezetPuntenTekst("AB@x|1#130#1", uit);
  // 130 is shown as a signed byte: 130 - 256 = -126.
  EXPECT_EQ(uit, d1 + " (=Vrijkomen,-126, Gem)  ");

  u_varia::Uitgebreid = true;
  // Min and Wis come from the third and fourth letters.
  u_bztvar::GeefBezetPuntenTekst("AAAB@1#2|2", uit);
  EXPECT_EQ(uit, d1 + " (=+2, Min)  " + d2 + " (=Wis)  ");
  u_varia::Uitgebreid = false;
  u_bztvar::GeefBezetPuntenTekst("AAAB@1#2|2", uit);
  EXPECT_EQ(uit, d1 + " (=+2)  " + d2 + "  ");

  u_bztvar::GeefBezetPuntenTekst("", uit);
  EXPECT_EQ(uit, "");
}
