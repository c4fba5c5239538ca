// The mouse on the designer: the popup of new elements at the pressed
// place, a block panel dragged and set on half the grid, line clicks per
// mode, and a point handle dropped on the grid.
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTabBar>
#include <QTest>

#include "ontwerphulp.h"

namespace {

using namespace ontwerphulp;
using u_f_baan::Tf_baan;

class OntwerpMuis : public OntwerpTest {
 protected:
  Tf_baan& Tekening() {
    SchrijfBlokken([] { SchrijfBlok(Blok(101, 1)); });
    SchrijfBaanBestand([] {
      TFilePblk p;
      p.BlokID = 101;
      p.Left = 200;
      p.Top = 200;
      SchrijfPblk(p);
      // Line 1 of block 1, line 2 free.
      SchrijfLijn(Lijn(1, 0, 18, 48));
      SchrijfLijn(Lijn(1, 1, 98, 48));
      SchrijfLijn(Lijn(2, 0, 18, 98));
      SchrijfLijn(Lijn(2, 1, 98, 98));
      TFileLibl l;
      l.BlokID = 101;
      l.LijnNr = 1;
      SchrijfLibl(l);
    });
    Tf_baan& b = Laad();
    b.resize(400, 400);
    b.show();
    return b;
  }
};

TEST_F(OntwerpMuis, RechtsOpLegeTekeningOpentNieuweElementen) {
  Tf_baan& b = Tekening();
  b.SetSoortActie(u_f_baan::oaTekenen);
  QTest::mouseClick(&b, Qt::RightButton, Qt::NoModifier, QPoint(143, 171));
  EXPECT_EQ(b.PopupTag, 143 * 10000 + 171);
  b.pop_newitems->hide();
  // The new turnout stands at the pressed place, on the grid.
  b.pop_baanpopup(b.NieuwItems[1]);
  ASSERT_EQ(b.LijstMetWissels.size(), 1u);
  const int x = b.LijstMetWissels[0]->x(), y = b.LijstMetWissels[0]->y();
  EXPECT_EQ((x + 1) % 10, 0) << x;
  EXPECT_EQ((y + 1) % 10, 0) << y;
  EXPECT_LE(std::abs(x - 143), 10);
  EXPECT_LE(std::abs(y - 171), 10);
}

TEST_F(OntwerpMuis, BlokSlepenEnLosLatenOpHalfRaster) {
  Tf_baan& b = Tekening();
  b.SetSoortActie(u_f_baan::oaTekenen);
  u_f_baan::TBlokBaanOH* blok = b.BepaalBlok(101);
  ASSERT_TRUE(blok->isVisible());
  QTest::mousePress(blok, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  QMouseEvent beweeg(QEvent::MouseMove, QPointF(19, 14), QPointF(blok->mapToGlobal(QPoint(19, 14))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(blok, &beweeg);
  EXPECT_EQ(blok->pos(), QPoint(217, 212));
  QTest::mouseRelease(blok, Qt::LeftButton, Qt::NoModifier, QPoint(19, 14));
  // Half the pitch of 10: multiples of 5.
  EXPECT_EQ(blok->pos(), QPoint(215, 210));
  u_bnvar::TBlokBaan::TPlaatsingRecord p;
  ASSERT_TRUE(blok->GeefPlaatsing(0, p));
  EXPECT_EQ(p.Links, 215);
  EXPECT_EQ(p.Boven, 210);
  EXPECT_TRUE(bewaar->isEnabled());
  // Saved where it was dropped.
  Bewaar();
  EXPECT_EQ(Regels("PBLK"), std::vector<std::string>{"PBLK\t101\t215\t0\t210\t"});
}

// A block panel dragged over a page tab opens that page, to be dropped on a
// block there; the tab itself takes no drop, and other drags leave the page.
TEST_F(OntwerpMuis, BlokSlepenOverTabbladKiestDiePagina) {
  SchrijfBlokken([] { SchrijfBlok(Blok(101, 1)); });
  SchrijfBaanBestand([] {
    SchrijfBaan(Pagina("Een"));
    SchrijfBaan(Pagina("Twee"));
    SchrijfBaan(Pagina("Drie"));
  });
  Tf_baan& b = Laad();
  b.resize(400, 400);
  b.show();
  QTabBar* tabs = b.tab_pagina;
  ASSERT_EQ(tabs->count(), 3);
  ASSERT_EQ(b.HuidigePagina(), 0);
  struct Geval {
    const char* naam;
    const char* soort;
    QByteArray inhoud;
    int tab;
    int pagina;   // the page shown afterwards
    bool aangenomen;
  };
  const Geval gevallen[] = {
      {"blok naar drie", "application/x-zorvalen-ontwerp", "blok:101", 2, 2, true},
      {"blok terug naar een", "application/x-zorvalen-ontwerp", "blok:101", 0, 0, true},
      {"vreemde inhoud", "application/x-zorvalen-ontwerp", "iets:1", 1, 0, false},
      {"tekst van buiten", "text/plain", "blok:101", 1, 0, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    QMimeData data;
    data.setData(g.soort, g.inhoud);
    const QPoint plek = tabs->tabRect(g.tab).center();
    QDragEnterEvent binnen(plek, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tabs, &binnen);
    QDragMoveEvent over(plek, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tabs, &over);
    EXPECT_EQ(over.isAccepted(), g.aangenomen);
    EXPECT_EQ(b.HuidigePagina(), g.pagina);
    EXPECT_EQ(tabs->currentIndex(), g.pagina);
    QDropEvent los(QPointF(plek), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tabs, &los);
    EXPECT_FALSE(los.isAccepted());
  }
}

TEST_F(OntwerpMuis, LijnKlikPerModus) {
  Tf_baan& b = Tekening();
  // Linking to a detector: a line of a block is refused with its block.
  b.SetSoortActie(u_f_baan::oaBezetWisLijn);
  QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, QPoint(60, 50));
  EXPECT_TRUE(vanger.Bevat("Deze lijn behoort bij blok 1!"));
  QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, QPoint(60, 100));
  EXPECT_EQ(b.BehoortLijnBijBezetpunt(b.ZoekLijnen(2)), "1.1");
  EXPECT_TRUE(b.ZoekLijnen(2)->Aan);
  // The second click unlinks it.
  QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, QPoint(60, 100));
  EXPECT_EQ(b.BehoortLijnBijBezetpunt(b.ZoekLijnen(2)), "");
  // Drawing: a click selects the line with its handles.
  b.SetSoortActie(u_f_baan::oaTekenen);
  QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, QPoint(60, 100));
  ASSERT_EQ(b.ActieveLijn.size(), 1u);
  EXPECT_EQ(b.ActieveLijn[0]->Nummer, 2);
  EXPECT_TRUE(b.LijnPuntBeelden[0]->isVisible());
  EXPECT_EQ(b.LijnPuntBeelden[1]->pos(), QPoint(98, 98));
}

TEST_F(OntwerpMuis, LijnPuntLandtOpHetRaster) {
  Tf_baan& b = Tekening();
  b.SetSoortActie(u_f_baan::oaTekenen);
  QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, QPoint(60, 100));
  u_f_baan::TLijnImagePunt* h = b.LijnPuntBeelden[1];
  QTest::mousePress(h, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
  QMouseEvent beweeg(QEvent::MouseMove, QPointF(14, 23), QPointF(h->mapToGlobal(QPoint(14, 23))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(h, &beweeg);
  QTest::mouseRelease(h, Qt::LeftButton, Qt::NoModifier, QPoint(14, 23));
  // Handle at (111, 120) rounds to (108, 118); the point is 2 further.
  EXPECT_EQ(b.ZoekLijnen(2)->Punten[1], QPoint(110, 120));
}

}  // namespace

namespace {

using namespace ontwerphulp;

// In "Wissel/Waar in blok/Lijn bezet bij ..." the turnout's own popup item
// marks it, and the mark links it to the chosen detector.
TEST_F(OntwerpMuis, WisselBijBezetmelderViaZijnMenu) {
  SchrijfBaanBestand([] { SchrijfWiss(Wiss(10, "35", 3, "0,40,40,35")); });
  u_f_baan::Tf_baan& b = Laad();
  b.SetSoortActie(u_f_baan::oaBezetWisLijn);
  auto* w = dynamic_cast<Wissels::TWissel*>(b.WisselObject(10));
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->OntwerpModus);
  w->MaakPopupMenu();
  w->VerwerkMenuKlik(w->Items().Status);
  EXPECT_TRUE(w->Getbezet());
  EXPECT_EQ(b.FormTool->edt_telwis->text(), "1");
  // A second detector may not take the same turnout.
  b.FormTool->cmb_bezetnummer->setCurrentIndex(1);
  b.OpbouwenBezetWisLijn();
  w->VerwerkMenuKlik(w->Items().Status);
  EXPECT_FALSE(w->Getbezet());
  EXPECT_TRUE(vanger.Bevat("Bij bezetmelder 1.1 komt deze wissel ook al voor!"));
  Bewaar();
  EXPECT_EQ(Regels("BZWL"), std::vector<std::string>{"BZWL\t11\t10\t0\t0\t0\t"});
}

}  // namespace

namespace {

using namespace ontwerphulp;

TEST_F(OntwerpMuis, HandpuntSlepenEnKoppelen) {
  SchrijfBlokken([] { SchrijfBlok(Blok(101, 1)); });
  SchrijfBaanBestand([] {
    TFileHBlk h;
    h.HblkNr = 1;
    h.Plaatsing = "0,100,100";
    SchrijfHblk(h);
  });
  u_f_baan::Tf_baan& b = Laad();
  b.show();
  u_bnvar::THandPunt* h = b.BepaalHandPunt(1);
  ASSERT_TRUE(h);
  b.SetSoortActie(u_f_baan::oaTekenen);
  QTest::mousePress(h, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
  EXPECT_EQ(b.ActSeinWisselBlok, h);
  QMouseEvent beweeg(QEvent::MouseMove, QPointF(31, 21), QPointF(h->mapToGlobal(QPoint(31, 21))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(h, &beweeg);
  QTest::mouseRelease(h, Qt::LeftButton, Qt::NoModifier, QPoint(31, 21));
  // The centre lands on the grid; the placement follows.
  EXPECT_EQ((h->x() + h->width() / 2) % 10, 0) << h->x();
  int links = 0, boven = 0;
  ASSERT_TRUE(h->Plaatsingen.Geef(0, links, boven));
  EXPECT_EQ(links, h->x());
  // Linked to the detector chosen in its mode, and saved so.
  b.SetSoortActie(u_f_baan::oaBezetWisLijn);
  QTest::mousePress(h, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
  EXPECT_EQ(b.FormTool->edt_telhandpunt->text(), "1");
  Bewaar();
  EXPECT_EQ(Regels("BZWL"), std::vector<std::string>{"BZWL\t11\t0\t0\t0\t1\t"});
}

}  // namespace
