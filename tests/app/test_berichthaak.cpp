// The main window's application message hook: Tab on the live diagram and
// the wheel over the loco overview, in whichever widget the event arrives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>
#include <memory>

#include "mdihulp.h"
#include "nepbaanoverzicht.h"

namespace {

// Hands key and wheel events made by the tests straight to the main window's eventFilter, which
// HaakMdi makes public, so the hook is tested without real input. The fixture fills the child area
// with two windows: a fake diagram with three tabs and an overview with a long scrolling list. A
// test makes one of them active, sends events and looks at the tab index or the scroll position.
// The hook's result counts too: true means that the event is used up, false that it goes on to its
// widget.
class HaakMdi : public TestMdi {
 public:
  using Tf_mdi::eventFilter;
};

class BerichtHaak : public ::testing::Test {
 protected:
  HaakMdi mdi;
  QTabBar* tabs = nullptr;
  QMdiSubWindow* diagram = nullptr;
  QMdiSubWindow* overzicht = nullptr;
  QScrollArea* lijst = nullptr;
  QLabel* cel = nullptr;

  void SetUp() override {
    mdi.MaakMdiArea();
    mdi.resize(800, 600);
    auto fake = std::make_unique<NepBaanoverzicht>(nullptr);
    tabs = new QTabBar(fake->Venster());
    // The first tab added to an empty bar becomes the current one, so a test starts at index 0 of
    // 0 to 2.
    for (const char* p : {"Station", "Berg", "Haven"}) tabs->addTab(p);
    diagram = mdi.MdiArea->addSubWindow(fake->Venster());
    // Moved only after the last use of fake, which is empty from here on.
    mdi.Baanoverzicht = std::move(fake);

    auto* over = new QWidget;
    over->setObjectName("f_over");
    lijst = new QScrollArea(over);
    lijst->resize(200, 100);
    cel = new QLabel("regels");
    // 2000 pixels high in a list of 100 leaves a scroll range of many pages.
    cel->setFixedSize(180, 2000);
    lijst->setWidget(cel);
    overzicht = mdi.MdiArea->addSubWindow(over);
    mdi.show();
    diagram->show();
    overzicht->show();
    // Lets the pending show and layout events run, so that the scroll bar has its range before a
    // test reads it.
    QApplication::processEvents();
  }
  // The area frees the windows; the fake diagram only points at its own.
  void TearDown() override { mdi.Baanoverzicht.reset(); }

  void Tab(Qt::Key toets, Qt::KeyboardModifiers mod = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, toets, mod);
    // Without a focus widget the main window itself is the target, so the hook never gets a null
    // object.
    QWidget* doel = QApplication::focusWidget() ? QApplication::focusWidget() : &mdi;
    mdi.eventFilter(doel, &e);
  }
  bool Wiel(QObject* doel, int dy, Qt::KeyboardModifiers mod = Qt::NoModifier) {
    // The angle counts in eighths of a degree: 120 is one notch of a common wheel, and a negative
    // value scrolls down.
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, dy), Qt::NoButton, mod, Qt::NoScrollPhase, false);
    return mdi.eventFilter(doel, &e);
  }
};

TEST_F(BerichtHaak, TabStepsTheActiveDiagramThroughItsPagesUnlessADialogOrCtrlStandsInTheWay) {
  mdi.MdiArea->setActiveSubWindow(diagram);
  ASSERT_EQ(mdi.MdiArea->activeSubWindow(), diagram);
  struct Geval {
    const char* wat;
    Qt::Key toets;
    Qt::KeyboardModifiers mod;
    bool dialoog;
    int verwacht;
  };
  // The cases build on each other, so their order matters: the index goes 0, 1, 2, wraps to 0,
  // wraps back to 2 and then has to stay at 2.
  const Geval gevallen[] = {
      {"Tab", Qt::Key_Tab, Qt::NoModifier, false, 1},
      {"Tab", Qt::Key_Tab, Qt::NoModifier, false, 2},
      {"Tab past the last page", Qt::Key_Tab, Qt::NoModifier, false, 0},
      {"Shift+Tab before the first", Qt::Key_Backtab, Qt::ShiftModifier, false, 2},
      {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, false, 2},
      {"a dialog of the menu shows", Qt::Key_Tab, Qt::NoModifier, true, 2},
  };
  for (const Geval& g : gevallen) {
    mdi.DialoogActief = g.dialoog;
    Tab(g.toets, g.mod);
    EXPECT_EQ(tabs->currentIndex(), g.verwacht) << g.wat;
  }
  // Cleared so that only the other active window can be what keeps the page below.
  mdi.DialoogActief = false;
  // Another child window active: the diagram keeps its page.
  mdi.MdiArea->setActiveSubWindow(overzicht);
  Tab(Qt::Key_Tab);
  EXPECT_EQ(tabs->currentIndex(), 2);
}

TEST_F(BerichtHaak, TheWheelOverTheOverviewScrollsItsListByLineOrPage) {
  mdi.MdiArea->setActiveSubWindow(overzicht);
  QScrollBar* balk = lijst->verticalScrollBar();
  // Makes sure that the line and page steps below cannot run into the end of the range.
  ASSERT_GT(balk->maximum(), 3 * balk->pageStep());
  EXPECT_TRUE(Wiel(cel, -120));
  EXPECT_EQ(balk->value(), balk->singleStep());
  EXPECT_TRUE(Wiel(cel, -120, Qt::ControlModifier));
  EXPECT_EQ(balk->value(), balk->singleStep() + balk->pageStep());
  // One notch up without Ctrl takes off a single step, so a line plus a page becomes exactly one
  // page. The viewport as target shows that the label is not the only widget that works.
  EXPECT_TRUE(Wiel(lijst->viewport(), 120));
  EXPECT_EQ(balk->value(), balk->pageStep());
  // Over another window the wheel is that window's.
  EXPECT_FALSE(Wiel(mdi.Baanoverzicht->Venster(), -120));
  EXPECT_EQ(balk->value(), balk->pageStep());
  // With the diagram active the overview's list is not scrolled either.
  mdi.MdiArea->setActiveSubWindow(diagram);
  EXPECT_FALSE(Wiel(cel, -120));
  EXPECT_EQ(balk->value(), balk->pageStep());
}

}  // namespace
