// The occupancy points dialog: columns per point, a header move applied to
// the points, refusals of the mandatory flags and of equal points.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>

#include "ansi.h"
#include "berichten.h"
#include "u_f_blkbzt.h"

using u_f_blkbzt::Tf_blkbzt;

TEST(BezetmeldpuntenDialoog, ColumnsFollowThePointsInTheirStoredOrder) {
  platform::BerichtVanger vanger;
  Tf_blkbzt d(nullptr, {});
  d.LeesPunten("AB\xFF\xFF@101#0#0#0#0|102#1#1#0#0");
  d.ZetTitel(" blok 7");
  EXPECT_EQ(platform::NaarAnsi(d.windowTitle()), "Bezetmeldpunten blok 7");
  ASSERT_EQ(d.StringGrid1->columnCount(), 3);  // two points and one for the next
  EXPECT_EQ(platform::NaarAnsi(d.StringGrid1->horizontalHeaderItem(2)->text()), "3e punt");
  EXPECT_EQ(platform::NaarAnsi(d.StringGrid1->item(1, 1)->text()), "Ja");

  // Dragging the second header onto the first moves the point; the grid's
  // own move is undone.
  d.StringGrid1->horizontalHeader()->moveSection(1, 0);
  EXPECT_EQ(d.StringGrid1->horizontalHeader()->visualIndex(0), 0);
  EXPECT_EQ(d.Punten[0].Melder, "102");
  EXPECT_EQ(d.GeefPunten(), "BA\xFF\xFF@102#1#1#0#0|101#0#0#0#0");

  // "Geef vorig blok vrij" cannot be switched off where it is held.
  d.StringGrid1MouseUp(3, 2);
  d.cmb_janee->setCurrentIndex(1);
  d.PasToe();
  EXPECT_TRUE(vanger.Bevat("Deze optie mag niet op deze manier worden uitgezet."));
  EXPECT_TRUE(d.Punten[1].GeefVorigVrij);

  // Two equal points in a row cannot be confirmed.
  d.LeesPunten("101#0#0#0#0|101#0#0#0#0");
  EXPECT_FALSE(d.but_okeClick());
  EXPECT_TRUE(vanger.Bevat("Punt 2 is gelijk aan het vorige punt."));
}
