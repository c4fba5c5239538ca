// The block editor's canvas under the mouse: it always fills the window and
// reaches past it as far as the blocks do, a right click anywhere on the
// empty window offers "Nieuw blok" (also after new blocks), and a block's
// own menu is the only one its right click opens. The occupancy page of the
// block properties: a mouse-up puts the cell's editor over the cell, and
// the points editor's ellipsis button opens the points dialog, which shows
// all its columns.
#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "blokeditorhulp.h"
#include "u_f_blk1.h"
#include "u_f_blkbzt.h"

using blokhulp::BlokEditorTest;

namespace {

using BlokEditorDoek = BlokEditorTest;

// The popup menu showing now, if any.
QMenu* ZichtbaarMenu() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) return m;
  return nullptr;
}

void SluitMenus() {
  while (QMenu* m = ZichtbaarMenu()) m->close();
}

}  // namespace

TEST_F(BlokEditorDoek, TheCanvasFillsTheWindowAfterNewBlocksAndGrowsPastIt) {
  Database();
  auto& e = Open();
  e.resize(900, 700);
  QApplication::processEvents();
  const QSize zicht = e.Scroll->viewport()->size();
  EXPECT_GE(e.Canvas->width(), zicht.width());
  EXPECT_GE(e.Canvas->height(), zicht.height());
  // A right click far from the three blocks, in the window's lower right.
  const QPoint ver(zicht.width() - 40, zicht.height() - 30);
  ASSERT_EQ(e.Canvas->childAt(ver), nullptr);
  QTest::mouseClick(e.Canvas, Qt::RightButton, Qt::NoModifier, ver);
  QMenu* m = ZichtbaarMenu();
  ASSERT_EQ(m, e.pop_fblok);
  SluitMenus();
  ASSERT_TRUE(e.pop_newblokClick());
  // Still the whole window, not the blocks' bounding box.
  EXPECT_GE(e.Canvas->width(), e.Scroll->viewport()->width());
  EXPECT_GE(e.Canvas->height(), e.Scroll->viewport()->height());
  QTest::mouseClick(e.Canvas, Qt::RightButton, Qt::NoModifier, QPoint(20, zicht.height() - 20));
  EXPECT_EQ(ZichtbaarMenu(), e.pop_fblok);
  SluitMenus();
  // A window made larger: the canvas follows.
  e.resize(1100, 800);
  QApplication::processEvents();
  EXPECT_GE(e.Canvas->width(), e.Scroll->viewport()->width());
  EXPECT_GE(e.Canvas->height(), e.Scroll->viewport()->height());
  // A block placed beyond the window: the canvas reaches it, the bars scroll.
  e.Klik = QPoint(e.Canvas->width() + 300, 40);
  TBlokOH* ver2 = e.pop_newblokClick();
  ASSERT_TRUE(ver2);
  QApplication::processEvents();
  EXPECT_GE(e.Canvas->width(), ver2->x() + ver2->width());
  EXPECT_GT(e.Scroll->horizontalScrollBar()->maximum(), 0);
}

TEST_F(BlokEditorDoek, ARightClickOnABlockOpensOnlyItsOwnMenu) {
  Database();
  auto& e = Open();
  TBlokOH* b = Blok(1);
  ASSERT_TRUE(b);
  // The block's menu, when it shows, gets "Verwijder" clicked; any other
  // menu that shows meanwhile is noted.
  std::vector<QMenu*> gezien;
  QTimer kijk;
  kijk.setInterval(10);
  QObject::connect(&kijk, &QTimer::timeout, [&] {
    QMenu* m = ZichtbaarMenu();
    if (!m) return;
    if (std::find(gezien.begin(), gezien.end(), m) == gezien.end()) gezien.push_back(m);
    if (m != e.pop_blok) {
      m->close();
      return;
    }
    for (QAction* a : m->actions())
      if (a->objectName() == "pop_verwijder") QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, m->actionGeometry(a).center());
  });
  kijk.start();
  QTest::mousePress(b, Qt::RightButton, Qt::NoModifier, b->rect().center());
  QTest::mouseRelease(b, Qt::RightButton, Qt::NoModifier, b->rect().center());
  QApplication::processEvents();
  if (Blok(1)) {
    // The platform sends no menu request of its own: as the window system does.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, b->rect().center(), b->mapToGlobal(b->rect().center()));
    QApplication::sendEvent(b, &menu);
  }
  for (int i = 0; i < 10; ++i) {
    QApplication::processEvents();
    QTest::qWait(10);
  }
  kijk.stop();
  EXPECT_EQ(Blok(1), nullptr);
  ASSERT_EQ(gezien.size(), 1u);
  EXPECT_EQ(gezien[0], e.pop_blok);
  SluitMenus();
}

TEST_F(BlokEditorDoek, AMouseUpPutsTheCellsEditorOverTheCell) {
  Database();
  Open();
  // Oost (2): one incoming block, West, with expected points "AB@121#0|...".
  u_f_blk1::Tf_blk1 d(Blok(2), Blok(2));
  d.resize(700, 600);
  d.show();
  d.pag_blokken->setCurrentWidget(d.tab_bezet);
  QApplication::processEvents();
  QTableWidget* g = d.grd_bezetmeld;
  auto klik = [&](int rij, int kolom) {
    const QRect vak = g->visualRect(g->model()->index(rij, kolom));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, vak.center());
    QApplication::processEvents();
    return vak;
  };
  struct Geval {
    int kolom;
    QWidget* editor;
  };
  const Geval gevallen[] = {{1, d.ced_bezetmeld}, {2, d.but_bezetstopplaats}};
  for (const Geval& c : gevallen) {
    SCOPED_TRACE(c.kolom);
    const QRect vak = klik(0, c.kolom);
    EXPECT_TRUE(c.editor->isVisible());
    EXPECT_EQ(c.editor->geometry(), vak);
    for (QWidget* ander : {d.ced_bezetmeld, static_cast<QWidget*>(d.but_bezetstopplaats), static_cast<QWidget*>(d.cmb_bezetompool)})
      if (ander != c.editor) EXPECT_FALSE(ander->isVisible());
  }
  // The incoming block's own column and, without a block system, the
  // polarity column give no editor.
  for (int kolom : {0, 3}) {
    klik(0, kolom);
    EXPECT_FALSE(d.ced_bezetmeld->isVisible() || d.but_bezetstopplaats->isVisible() || d.cmb_bezetompool->isVisible())
        << kolom;
  }
  // The points editor shows the row's text and refuses typing.
  klik(0, 1);
  EXPECT_FALSE(d.ced_bezetmeldTekst->text().isEmpty());
  const QString voor = d.ced_bezetmeldTekst->text();
  QTest::keyClick(d.ced_bezetmeldTekst, Qt::Key_X);
  EXPECT_TRUE(vanger_->Bevat("Handmatige ingave niet toegestaan; maak gebruik van aanvullend scherm!"));
  EXPECT_EQ(d.ced_bezetmeldTekst->text(), voor);
  // Its ellipsis button opens the points dialog on the row; OK stores the text.
  std::string gekregen, titel;
  u_f_blk1::Tf_blk1::BezetmeldDialoog() = [&](std::string& Tekst, const std::string& Titel) {
    gekregen = Tekst;
    titel = Titel;
    Tekst = "AA@121#0";
    return true;
  };
  QTest::mouseClick(d.ced_bezetmeldKnop, Qt::LeftButton);
  u_f_blk1::Tf_blk1::BezetmeldDialoog() = nullptr;
  EXPECT_EQ(gekregen, "AB@121#0|Rijden#0#0#20");
  EXPECT_EQ(titel, " van blok 1 naar blok 2");
  EXPECT_EQ(d.BlvnRecs[0].Bezetmelders, "AA@121#0");
  // Scrolling hides the editor.
  g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
  g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
  if (g->verticalScrollBar()->maximum() > 0 || g->horizontalScrollBar()->maximum() > 0)
    EXPECT_FALSE(d.ced_bezetmeld->isVisible());
}

TEST_F(BlokEditorDoek, ThePointsDialogShowsEveryColumn) {
  Database();
  u_f_blkbzt::Tf_blkbzt d(nullptr, {});
  d.LeesPunten("AB@121#0|122#0|Rijden#0#0#20");
  d.show();
  QApplication::processEvents();
  QTableWidget* g = d.StringGrid1;
  ASSERT_GE(g->columnCount(), 3);
  for (int k = 0; k < g->columnCount(); ++k) {
    SCOPED_TRACE(k);
    const QRect vak = g->visualRect(g->model()->index(0, k));
    EXPECT_TRUE(g->viewport()->rect().contains(vak));
  }
  EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
}
