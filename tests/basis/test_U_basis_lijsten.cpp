/*
 * Checks the list functions of U_basis, where a list is one string and items are numbered from 1.
 * The tests mostly push a table of cases through one function and print the list of a failing row.
 * Functions that change the list in place get a copy, so the row stays intact for that message. An
 * empty string is a list without items, while a separator at the end adds one empty item. In the
 * functions that compare values, "case" in front of the separator makes letter case count.
 */
#include <gtest/gtest.h>

#include "U_basis.h"

using namespace U_basis;

namespace {
// Lijst(3) gives "1,2,3": item n has the text n, so a result shows which item was reached. No
// separator follows the last item, as that would count as one more empty item.
std::string Lijst(int aantal, const std::string& sep = ",") {
  std::string s;
  for (int i = 1; i <= aantal; ++i) s += (i > 1 ? sep : "") + std::to_string(i);
  return s;
}
}  // namespace

TEST(Lijsten, TelItemsCountsSeparatorsPlusOne) {
  struct Geval { std::string lijst, sep; int aantal; };
  // An empty separator works as a comma: "a,b" then has 2 items. The literal "a\xff" "b\xff" is
  // split because b is a hex digit and would otherwise be read as part of the escape.
  const Geval gevallen[] = {
      {"", ",", 0},       {"a", ",", 1},     {"a,b,", ",", 3},    {",", ",", 2},
      {"a,,b", ",", 3},   {"a|b|c", "|", 3}, {"a,b", "", 2},      {"a,b", "|", 1},
      {"x\x1by", "\x1b", 2}, {"a\xff" "b\xff", "\xff", 3},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(TelItems(g.lijst, g.sep), g.aantal) << g.lijst;
}

// A missing item and an empty one give the same answer: item 3 of "a,b," exists and is empty, item
// 4 of "a,b" does not exist, and both return "". Callers that must tell them apart need TelItems.
TEST(Lijsten, GeefItemReturnsItemOrEmpty) {
  struct Geval { int n; std::string lijst, sep, item; };
  const Geval gevallen[] = {
      {3, "a,b,", ",", ""}, {0, "a,b", ",", ""},   {2, "a,b", ",", "b"},
      {1, "a,b", ",", "a"}, {2, "a,,b", ",", ""},  {3, "a,,b", ",", "b"},
      {4, "a,b", ",", ""},  {1, "", ",", ""},      {2, "p|q", "|", "q"},
      {1, "a,b", "", "a"},  {1, "a,b", "|", "a,b"},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(GeefItem(g.n, g.lijst, g.sep), g.item) << g.n << " " << g.lijst;
}

// GeefItem and ZetItem take numbers from 0 to 255 and throw beyond that, also when the list does
// have such an item. TelItems has no such limit and counts 300.
TEST(Lijsten, ItemNumbersAreBytes) {
  const std::string lijst = Lijst(300);
  EXPECT_EQ(GeefItem(255, lijst), "255");
  EXPECT_THROW(GeefItem(256, lijst), std::out_of_range);
  EXPECT_THROW(GeefItem(-1, lijst), std::out_of_range);
  std::string l = "a";
  EXPECT_THROW(ZetItem(256, l, ",", "x"), std::out_of_range);
  // The throw comes before the list is touched.
  EXPECT_EQ(l, "a");
  EXPECT_THROW(VerwijderItem(l, 65536), std::out_of_range);
  EXPECT_EQ(TelItems(lijst), 300);
}

TEST(Lijsten, RebuildingKeepsItemsBeyond255) {
  std::string l = Lijst(300);
  ZetItem(2, l, ",", "x");
  EXPECT_EQ(TelItems(l), 300);
  // GeefItem cannot reach item 300, so the last item is read with KnipLaatsteItem, where false
  // leaves the list whole.
  EXPECT_EQ(KnipLaatsteItem(l, ",", false), "300");
  VerwijderItem(l, 1);
  EXPECT_EQ(TelItems(l), 299);
  EXPECT_EQ(GeefItem(1, l), "x");
  // The list is now x,3,4,...,300 with 299 items, so item 299 is the text "300" and "299" becomes
  // the last.
  VerwijderItem(l, 299);  // numbers above 255 reach the item too
  EXPECT_EQ(KnipLaatsteItem(l, ",", false), "299");
  EXPECT_TRUE(VerwijderItemWaarde(l, "3"));
  EXPECT_EQ(TelItems(l), 297);
}

// "b" and "a," both leave an empty rest, so after the cut a trailing empty item can no longer be
// told from the end of the list.
TEST(Lijsten, KnipEersteItem) {
  struct Geval { std::string lijst, item, rest; };
  const Geval gevallen[] = {
      {"a,b", "a", "b"}, {"b", "b", ""}, {"a,", "a", ""}, {",b", "", "b"},
      {"", "", ""},      {"a,b,c", "a", "b,c"},
  };
  for (const Geval& g : gevallen) {
    std::string l = g.lijst;
    EXPECT_EQ(KnipEersteItem(l), g.item) << g.lijst;
    EXPECT_EQ(l, g.rest) << g.lijst;
  }
  std::string l = "a|b,c";
  EXPECT_EQ(KnipEersteItem(l, "|"), "a");
  EXPECT_EQ(l, "b,c");
}

TEST(Lijsten, KnipLaatsteItem) {
  struct Geval { std::string lijst; bool knip; std::string item, rest; };
  const Geval gevallen[] = {
      {"a,b,c", true, "c", "a,b"}, {"a,b,c", false, "c", "a,b,c"},
      {"a", true, "a", ""},        {"a", false, "a", "a"},
      {"a,", true, "", "a"},       {"", true, "", ""},
  };
  for (const Geval& g : gevallen) {
    std::string l = g.lijst;
    EXPECT_EQ(KnipLaatsteItem(l, ",", g.knip), g.item) << g.lijst;
    EXPECT_EQ(l, g.rest) << g.lijst;
  }
  std::string lang = "a," + std::string(12000, 'z');
  // The returned item stops at 9999 characters, yet the full 12000 are cut from the list.
  EXPECT_EQ(KnipLaatsteItem(lang, ",", true).size(), 9999u);
  EXPECT_EQ(lang, "a");
}

// Gives the number of the first match, or 0. An empty item is found in the middle ("a,,b" gives 2)
// but not at the end ("a,b," gives 0).
TEST(Lijsten, ZoekItem) {
  struct Geval { std::string lijst, waarde, sep; int nummer; };
  const Geval gevallen[] = {
      {"a,b", "B", ",", 2},     {"a,b", "B", "case,", 0},  {"a,B", "B", "case,", 2},
      {"a,,b", "", ",", 2},     {"a,b,", "", ",", 0},      {"a,b", "c", ",", 0},
      {"", "", ",", 0},         {"x|Y|z", "y", "|", 2},    {"a,b,a", "A", ",", 1},
      {"\xc9", "\xe9", ",", 0},  // only A to Z are lowered
  };
  for (const Geval& g : gevallen)
    EXPECT_EQ(ZoekItem(g.lijst, g.waarde, g.sep), g.nummer) << g.lijst << " " << g.waarde << " " << g.sep;
}

// A number past the end pads with empty items: "a" with item 4 set becomes "a,,,x". Number 0
// changes nothing.
TEST(Lijsten, ZetItem) {
  struct Geval { std::string lijst; int n; std::string waarde, sep, uit; };
  const Geval gevallen[] = {
      {"", 3, "x", ",", ",,x"},   {"a", 4, "x", ",", "a,,,x"}, {"a,b,c", 2, "x", ",", "a,x,c"},
      {"a,b,", 3, "x", ",", "a,b,x"}, {"a,b", 0, "x", ",", "a,b"}, {"a|b", 1, "", "|", "|b"},
  };
  for (const Geval& g : gevallen) {
    std::string l = g.lijst;
    ZetItem(g.n, l, g.sep, g.waarde);
    EXPECT_EQ(l, g.uit) << g.lijst << " " << g.n;
  }
}

// One separator goes along with the item, so no empty item stays behind. Numbers 0 and past the
// end leave the list alone.
TEST(Lijsten, VerwijderItem) {
  struct Geval { std::string lijst; int n; std::string uit; };
  const Geval gevallen[] = {
      {"a,b,c", 2, "a,c"}, {"a,b,c", 1, "b,c"}, {"a,b,c", 3, "a,b"}, {"a", 1, ""},
      {"a,b", 0, "a,b"},   {"a,b", 5, "a,b"},   {"a,,b", 2, "a,b"},  {"a,b,", 3, "a,b"},
  };
  for (const Geval& g : gevallen) {
    std::string l = g.lijst;
    VerwijderItem(l, g.n);
    EXPECT_EQ(l, g.uit) << g.lijst << " " << g.n;
  }
}

// Removes each match, not just the first: "a,b,a" without "A" becomes "b". The result tells
// whether something was removed.
TEST(Lijsten, VerwijderItemWaarde) {
  struct Geval { std::string lijst, waarde, uit; bool veranderd; };
  const Geval gevallen[] = {
      {"a,b,a", "A", "b", true}, {"a,b,a", "c", "a,b,a", false}, {"a,,b", "", "a,b", true},
      {"", "a", "", false},      {"a", "a", "", true},
  };
  for (const Geval& g : gevallen) {
    std::string l = g.lijst;
    EXPECT_EQ(VerwijderItemWaarde(l, g.waarde), g.veranderd) << g.lijst;
    EXPECT_EQ(l, g.uit) << g.lijst;
  }
}

TEST(Lijsten, VoegItemToeAddsOnlyMissingValues) {
  std::string l;
  VoegItemToe(l, "a");
  VoegItemToe(l, "b");
  VoegItemToe(l, "A");
  EXPECT_EQ(l, "a,b");
  std::string p = "x";
  VoegItemToe(p, "y", "|");
  VoegItemToe(p, "Y", "case|");  // differs in case: added with the bare separator
  EXPECT_EQ(p, "x|y|Y");
}

TEST(Lijsten, VerwijderItemOveralCountsWithoutChangingTheList) {
  struct Geval { std::string lijst, waarde, sep; int aantal; };
  const Geval gevallen[] = {
      {"a,b,a,A", "a", ",", 3}, {"a,b", "c", ",", 0}, {"a,b,A", "a", "case,", 1},
      {",,", "", ",", 2},  // the trailing empty item is never found
      {"", "", ",", 0},
  };
  for (const Geval& g : gevallen) {
    const std::string l = g.lijst;
    EXPECT_EQ(VerwijderItemOveral(l, g.waarde, g.sep), g.aantal) << g.lijst;
  }
}

// Parts are split at "|", trimmed and compared without regard to case. One matching "!" part
// blocks the line; otherwise one plain part must match, unless there are only "!" parts. So
// "trein|!stop" blocks "loc 3", while "!stop" lets it through. A marker line passes "sein" without
// containing it.
TEST(Lijsten, Filter) {
  struct Geval { std::string filter, regel; bool door; };
  const Geval gevallen[] = {
      {"trein|!stop", "Trein 5 vertrekt", true},
      {"trein|!stop", "trein stopt", false},
      {"trein|!stop", "loc 3", false},
      {"!stop", "loc 3", true},
      {"!stop", "STOP", false},
      {"*", "wat dan ook", true},
      {"", "loc 3", false},
      {" | ", "loc 3", false},
      {"!", "loc 3", true},             // an empty exclusion excludes nothing
      {"loc|!", "loc 3", true},
      {" loc 3 | sein", "LOC 3 rijdt", true},
      {"! stop |loc", "loc stopt", false},
      {"sein", "--- Markering ---", true},
      {"*|!stop", "stop", false},       // only exactly "*" passes everything
  };
  for (const Geval& g : gevallen)
    EXPECT_EQ(VoldoetAanFilter(g.filter, g.regel), g.door) << g.filter << " / " << g.regel;
}
