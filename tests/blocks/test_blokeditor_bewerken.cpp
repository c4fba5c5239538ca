// Editing in the block editor: connecting, moving and snapping, pages and
// "Zichtbaar op:", keyboard navigation, deleting, new blocks and their
// numbers, and the deadlock texts when a block goes.
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTabBar>
#include <QPointer>
#include <QTest>

#include "blokeditorhulp.h"

using blokhulp::BlokEditorTest;
using u_f_blok::TBlokOH;

namespace {

using BlokEditorBewerken = BlokEditorTest;

}  // namespace

TEST(BlokDeadlock, ABlockLeavesTheTextAndTheMinimumFollowsTheIdsLeft) {
  struct Geval {
    const char* tekst;
    int weg;
    const char* uit;
  };
  const Geval gevallen[] = {
      {"12,14|2~20,21,22", 14, "12|2~20,21,22"},
      {"12,14|2~20,21,22", 22, "12,14|2~20,21"},
      {"|3~21,22,23", 23, "|2~21,22"},          // three of two ids can never be free
      {"|1~21", 21, "|"},                       // nothing left: the caller drops it
      {"5|", 5, "|"},
      {"5|2~6,7", 8, "5|2~6,7"},                // untouched when the block is not named
      {"|3~21,22,23", 9, "|3~21,22,23"},
      {"7,17,70|1~17", 17, "7,70|"},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(u_blkvar::DeadlockZonder(g.tekst, g.weg), g.uit) << g.tekst << " - " << g.weg;
}

TEST_F(BlokEditorBewerken, ConnectingTwiceMakesOneArrowAndKeepsTheEntry) {
  Database();
  auto& e = Open();
  TBlokOH* west = Blok(1);
  TBlokOH* brug = Blok(3);
  EXPECT_FALSE(brug->VerbindVan(brug));
  EXPECT_FALSE(brug->VerbindVan(nullptr));
  EXPECT_FALSE(e.IsGewijzigd());
  ASSERT_TRUE(brug->VerbindVan(west));
  EXPECT_TRUE(e.IsGewijzigd());
  ASSERT_TRUE(west->GeefNaar(brug));
  ASSERT_TRUE(brug->GeefVanNaar(west));
  EXPECT_EQ(brug->GeefVanNaar(west)->Bezetmelders, "AA@");
  brug->GeefVanNaar(west)->Bezetmelders = "AB@121#0";
  ASSERT_TRUE(brug->VerbindVan(west));
  EXPECT_EQ(west->Naars.size(), 2u);
  EXPECT_EQ(brug->VanNaars.size(), 2u);
  EXPECT_EQ(brug->GeefVanNaar(west)->Bezetmelders, "AB@121#0");
}

TEST_F(BlokEditorBewerken, MovingOneBlockSnapsToTheGridAndStoresThePlacement) {
  Database();
  auto& e = Open();
  e.Knoppen.tbb_moveblok->setChecked(true);
  TBlokOH* brug = Blok(3);
  ASSERT_EQ(brug->pos(), QPoint(160, 80));
  QTest::mousePress(brug, Qt::LeftButton, {}, QPoint(5, 5));
  QMouseEvent beweeg(QEvent::MouseMove, QPointF(5 + 23, 5 + 11), brug->mapToGlobal(QPointF(28, 16)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(brug, &beweeg);
  EXPECT_EQ(brug->pos(), QPoint(183, 91));
  QTest::mouseRelease(brug, Qt::LeftButton, {}, QPoint(28, 16));
  EXPECT_EQ(brug->pos(), QPoint(185, 90));
  EXPECT_EQ(brug->GeefPlaatsingen(), "0,185,90");
  EXPECT_EQ(e.GeselecteerdBlok, brug);
  EXPECT_TRUE(e.IsGewijzigd());
}

TEST_F(BlokEditorBewerken, OpRasterNeverGoesLeftOfOrAboveTheOrigin) {
  Database();
  Open();
  TBlokOH* b = Blok(3);
  const std::pair<QPoint, QPoint> gevallen[] = {{{0, 0}, {0, 0}}, {{2, 3}, {0, 5}}, {{7, 12}, {5, 10}}, {{8, 13}, {10, 15}}};
  for (const auto& [in, uit] : gevallen) {
    b->move(in);
    b->OpRaster();
    EXPECT_EQ(b->pos(), uit) << in.x() << "," << in.y();
    EXPECT_EQ(b->GeefPlaatsing(0)->X, uit.x());
  }
}

TEST_F(BlokEditorBewerken, PagesAddRenameAndDelete) {
  Database();
  auto& e = Open();
  TBlokOH* west = Blok(1);
  TBlokOH* oost = Blok(2);
  // Page 1 holds West, which is on page 0 as well: it can go.
  e.pop_newpagClick();
  EXPECT_EQ(e.PaginaNaam(2), "Pagina 3");
  EXPECT_EQ(e.mnu_zichtbaar->actions().size(), 3);
  oost->ZetPlaatsing(2, 5, 5, false);
  // Deleting page 0 is refused: Brug is on no other page.
  e.tab_pagina->setCurrentIndex(0);
  EXPECT_FALSE(e.pop_delpagClick());
  EXPECT_TRUE(vanger_->Bevat("Blok 3 staat niet op een andere pagina!"));
  EXPECT_EQ(e.AantalPaginas(), 3);
  // Deleting page 1 moves the placements of page 2 to page 1.
  e.tab_pagina->setCurrentIndex(1);
  vanger_->antwoorden.push_back(platform::mrYes);
  ASSERT_TRUE(e.pop_delpagClick());
  EXPECT_TRUE(vanger_->Bevat("Verwijder de actieve pagina ?"));
  EXPECT_EQ(e.AantalPaginas(), 2);
  EXPECT_EQ(west->GeefPlaatsingen(), "0,40,80");
  EXPECT_EQ(oost->GeefPlaatsingen(), "0,100,80,1,5,5");
  EXPECT_EQ(e.PaginaNaam(1), "Pagina 3");
  // "Nee" keeps the page.
  vanger_->antwoorden.push_back(platform::mrNo);
  e.tab_pagina->setCurrentIndex(1);
  EXPECT_FALSE(e.pop_delpagClick());
  EXPECT_EQ(e.AantalPaginas(), 2);
}

TEST_F(BlokEditorBewerken, ZichtbaarOpAddsAndRemovesPlacementsButNeverTheLast) {
  Database();
  auto& e = Open();
  TBlokOH* brug = Blok(3);
  e.tab_pagina->setCurrentIndex(1);
  EXPECT_FALSE(brug->isVisible());
  // Adding the page shown shows the block at once, at its position.
  e.ZichtbaarOpClick(brug, 1);
  EXPECT_TRUE(brug->isVisible());
  EXPECT_EQ(brug->GeefPlaatsingen(), "0,160,80,1,160,80");
  e.ZichtbaarOpClick(brug, 1);
  EXPECT_FALSE(brug->isVisible());
  EXPECT_EQ(brug->GeefPlaatsingen(), "0,160,80");
  e.ZichtbaarOpClick(brug, 0);
  EXPECT_EQ(brug->GeefPlaatsingen(), "0,160,80");
}

TEST_F(BlokEditorBewerken, NavigationRunsThroughBlocksAndTheirArrows) {
  Database();
  auto& e = Open();
  TBlokOH* west = Blok(1);
  TBlokOH* oost = Blok(2);
  TBlokOH* brug = Blok(3);
  auto ctrlTab = [&](bool terug) {
    QKeyEvent k(QEvent::KeyPress, terug ? Qt::Key_Backtab : Qt::Key_Tab,
                terug ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    QApplication::sendEvent(&e, &k);
  };
  ctrlTab(false);
  EXPECT_EQ(e.GeselecteerdBlok, west);
  ctrlTab(false);
  EXPECT_EQ(e.GeselecteerdeNaar, west->GeefNaar(oost));
  EXPECT_TRUE(west->GeefNaar(oost)->IsGeselecteerd());
  EXPECT_EQ(west->GeefNaar(oost)->Kleur, QColor(Qt::white));
  ctrlTab(false);
  EXPECT_EQ(e.GeselecteerdBlok, oost);
  EXPECT_FALSE(west->GeefNaar(oost)->IsGeselecteerd());
  ctrlTab(true);
  EXPECT_EQ(e.GeselecteerdeNaar, oost->GeefNaar(brug));  // a block's last arrow
  ctrlTab(true);
  EXPECT_EQ(e.GeselecteerdBlok, west);  // before the first arrow: the previous block
  ctrlTab(true);
  EXPECT_EQ(e.GeselecteerdeNaar, west->GeefNaar(oost));
  e.SelecteerItem(brug);
  ctrlTab(false);
  ctrlTab(false);
  EXPECT_EQ(e.GeselecteerdBlok, west);  // after the last block's arrows: the first block
  e.SelecteerItem(nullptr);
  ctrlTab(true);
  EXPECT_EQ(e.GeselecteerdBlok, brug);
  // While a properties dialog is open the keys are ignored.
  e.GeenDialoog = false;
  ctrlTab(false);
  EXPECT_EQ(e.GeselecteerdBlok, brug);
}

TEST_F(BlokEditorBewerken, DeletingABlockRemovesEveryReferenceAndMovesToTheNextBlock) {
  Database();
  auto& e = Open();
  TBlokOH* west = Blok(1);
  TBlokOH* oost = Blok(2);
  TBlokOH* brug = Blok(3);
  oost->ZetDeadlock(brug, "1,3|2~1,4,5");
  e.SelecteerItem(west);
  QTest::keyClick(&e, Qt::Key_Delete);
  EXPECT_EQ(e.GeselecteerdBlok, oost);
  ASSERT_EQ(e.Blokken.size(), 2u);
  EXPECT_FALSE(e.ZoekBlok(1));
  EXPECT_TRUE(brug->Naars.empty());
  EXPECT_FALSE(oost->GeefVanNaar(west));
  EXPECT_EQ(*oost->GeefDeadlock(brug), "3|2~4,5");
  EXPECT_TRUE(e.IsGewijzigd());
  // Deleting the last block's arrow: its incoming entry and directions go.
  e.SelecteerItem(nullptr, oost->GeefNaar(brug));
  e.VerwijderGeselecteerd();
  EXPECT_FALSE(oost->GeefNaar(brug));
  EXPECT_FALSE(brug->GeefVanNaar(oost));
  EXPECT_FALSE(e.GeselecteerdeNaar);
  ASSERT_TRUE(e.SchrijfBlokken());
  const std::string geschreven = Lees("Blok.dba");
  EXPECT_EQ(geschreven.find("DLCK"), std::string::npos) << geschreven;  // no arrow left to guard
  EXPECT_EQ(geschreven.find("BLVN"), std::string::npos);
  EXPECT_FALSE(u_varfil::ZoekRecord(1, u_varfil::LijstBlav));
}

TEST_F(BlokEditorBewerken, NewBlocksAreNumberedWithinTheDialogsRange) {
  Database();
  auto& e = Open();
  e.Klik = QPoint(52, 148);
  TBlokOH* nieuw = e.pop_newblokClick();
  ASSERT_TRUE(nieuw);
  EXPECT_EQ(nieuw->Nummer, 4);
  EXPECT_GE(nieuw->Id, 4);
  EXPECT_EQ(nieuw->BlokType, e.StandaardType);
  EXPECT_EQ(nieuw->GeefPlaatsingen(), "0,50,150");
  EXPECT_TRUE(nieuw->isVisible());
  // Past 9999 the lowest free number; never a number the dialog cannot show.
  Blok(2)->ZetNummer(9999);
  nieuw = e.pop_newblokClick();
  ASSERT_TRUE(nieuw);
  EXPECT_EQ(nieuw->Nummer, 2);
  EXPECT_EQ(e.pop_newblokClick()->Nummer, 5);
}

TEST_F(BlokEditorBewerken, OneBlockViewShowsOnlyTheFocusedBlocksArrows) {
  Database();
  auto& e = Open();
  e.ZetAllePijlen(false);
  EXPECT_EQ(e.FocusBlok, Blok(1));  // nothing was selected: the first block
  e.grab();                         // paints
  EXPECT_TRUE(Blok(1)->GeefNaar(Blok(2))->Stip->isVisibleTo(e.Canvas));
  EXPECT_TRUE(Blok(3)->GeefNaar(Blok(1))->Stip->isVisibleTo(e.Canvas));
  EXPECT_FALSE(Blok(2)->GeefNaar(Blok(3))->Stip->isVisibleTo(e.Canvas));
  e.ZetAllePijlen(true);
  e.grab();
  EXPECT_TRUE(Blok(2)->GeefNaar(Blok(3))->Stip->isVisibleTo(e.Canvas));
}

TEST_F(BlokEditorBewerken, ClosingAsksAndTheDatabaseClosingOffersNoCancel) {
  Database();
  auto& e = Open();
  Blok(1)->ZetOmschrijving("Anders");
  e.MarkeerGewijzigd();
  // The operator closes: Cancel keeps the window open and modified.
  vanger_->antwoorden.push_back(platform::mrCancel);
  e.close();
  EXPECT_TRUE(vanger_->Bevat("Wijzigingen wegschrijven ?"));
  EXPECT_TRUE(e.isVisible());
  EXPECT_TRUE(e.IsGewijzigd());
  // The database closes: Yes and No only; Yes writes before the window goes.
  vanger_->berichten.clear();
  e.setProperty("SluitDoorProgramma", true);
  vanger_->antwoorden.push_back(platform::mrYes);
  QPointer<u_f_blok::Tf_blok> venster(editor_.release());
  venster->close();
  ASSERT_FALSE(vanger_->berichten.empty());  // the question, then what the tables report
  EXPECT_NE(vanger_->berichten[0].tekst.find("Wijzigingen in blokken wegschrijven ?"), std::string::npos);
  EXPECT_EQ(vanger_->berichten[0].knoppen, static_cast<unsigned>(platform::mbYesNo));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(venster);
  EXPECT_NE(Lees("Blok.dba").find("\tAnders\t"), std::string::npos);
}
