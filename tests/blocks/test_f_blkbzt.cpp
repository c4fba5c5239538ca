// The occupancy points dialog: columns per point, a header move applied to
// the points, refusals of the mandatory flags and of equal points.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <map>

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

TEST(BezetmeldpuntenDialoog, TheDetectorPopupCopiesOnePointsDetectorOntoAnother) {
  platform::BerichtVanger vanger;
  u_bztpunten::TOpties opties;
  opties.Virtueel = true;  // the list offers "Rijden" without a database
  Tf_blkbzt d(nullptr, opties);
  d.show();
  d.LeesPunten("Rijden#0#0#0#0|101#0#0#0#0");
  ASSERT_EQ(d.Punten.size(), 2u);
  auto klikCel = [&d](int kolom) {
    QTableWidget* g = d.StringGrid1;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, kolom)).center());
  };
  // A right click on the detector list; the popup that opens, its items by text.
  auto rechtsKlik = [&d]() {
    QComboBox* c = d.cmb_bezetmeld;
    QContextMenuEvent rechts(QContextMenuEvent::Mouse, QPoint(5, 5), c->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(c, &rechts);
    std::map<std::string, QAction*> items;
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
      for (QAction* a : menu->actions()) items[platform::NaarAnsi(a->text())] = a;
    return items;
  };
  auto kies = [](QAction* a) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
  };

  klikCel(0);
  ASSERT_TRUE(d.cmb_bezetmeld->isVisible());
  auto items = rechtsKlik();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(items["Kopieer"]->isEnabled());
  EXPECT_FALSE(items["Plakken"]->isEnabled());  // nothing copied yet
  kies(items["Kopieer"]);

  klikCel(1);
  items = rechtsKlik();
  ASSERT_TRUE(items["Plakken"]->isEnabled());
  kies(items["Plakken"]);
  EXPECT_EQ(d.Punten[1].Melder, "Rijden");
  EXPECT_EQ(platform::NaarAnsi(d.StringGrid1->item(0, 1)->text()), "Rijden");

  // Points read anew forget the copy.
  d.LeesPunten("101#0#0#0#0");
  klikCel(0);
  items = rechtsKlik();
  EXPECT_FALSE(items["Plakken"]->isEnabled());
  if (QWidget* p = QApplication::activePopupWidget()) p->close();
}
