// The kept working list of the cycle's steps: each loan starts empty, a
// later loan gets the room of the earlier one, and a loan made during
// another has a list of its own.
#include <gtest/gtest.h>

#include <vector>

#include "u_leenlijst.h"

namespace {

using u_leenlijst::TLeenLijst;

TEST(LeenLijst, EachLoanStartsEmptyInTheRoomKept) {
  std::vector<int> bewaard;
  const int* ruimte = nullptr;
  {
    TLeenLijst<int> lijst(bewaard);
    EXPECT_TRUE(lijst->empty());
    lijst->assign({1, 2, 3, 4, 5, 6, 7, 8});
    ruimte = lijst->data();
    EXPECT_TRUE(bewaard.empty()) << "the kept list is lent out, not shared";
  }
  for (int keer = 0; keer < 3; ++keer) {
    TLeenLijst<int> lijst(bewaard);
    EXPECT_TRUE(lijst->empty()) << keer;
    lijst->assign({9, 10, 11});
    EXPECT_EQ(lijst->data(), ruimte) << "no new room for a list that fits";
    EXPECT_EQ(*lijst, (std::vector<int>{9, 10, 11}));
  }
}

TEST(LeenLijst, ALoanDuringALoanHasItsOwnList) {
  std::vector<int> bewaard;
  const int* buitenRuimte = nullptr;
  {
    TLeenLijst<int> buiten(bewaard);
    buiten->assign({1, 2, 3});
    buitenRuimte = buiten->data();
    {
      TLeenLijst<int> binnen(bewaard);
      EXPECT_TRUE(binnen->empty());
      binnen->assign({7, 8});
      EXPECT_NE(binnen->data(), buitenRuimte);
    }
    EXPECT_EQ(*buiten, (std::vector<int>{1, 2, 3})) << "the inner loan left the outer list alone";
    buiten->push_back(4);
    buitenRuimte = buiten->data();
  }
  // The outer list is the one kept: it was given back last.
  EXPECT_EQ(bewaard.data(), buitenRuimte);
  TLeenLijst<int> weer(bewaard);
  EXPECT_TRUE(weer->empty());
}

}  // namespace
