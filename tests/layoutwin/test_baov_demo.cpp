// The live track diagram of the demo database as the program makes it: a
// child window in the main window's MDI area, its pages' tabs along the
// bottom, the block panels on the page shown, the track lines painted, and a
// block holding a train in the look of its state.
#include <gtest/gtest.h>

#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "../app/demohulp.h"
#include "../app/demomaker.h"
#include "../app/demotreinen.h"
#include "../app/mdihulp.h"
#include "Sein.h"
#include "berichten.h"
#include "u_f_baov.h"
#include "u_f_mdi_centralestappen.h"
#include "u_lok.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_blokbeeld.h"

namespace {

class BaovDemoMdi : public u_f_mdi::Tf_mdi {
 public:
};

class BaovDemo : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  demo::OpenDemo database;
  std::unique_ptr<BaovDemoMdi> mdi;
  u_f_baov::Tf_baov* baov = nullptr;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(database.Open());
    u_f_baov::RegistreerBaanoverzicht();
    mdi = std::make_unique<BaovDemoMdi>();
    mdi->MaakMdiArea();
    mdi->resize(1200, 900);
    ASSERT_TRUE(mdi->CentraleHaken().InitCommPoorten(false));
    mdi->BaanGeladen = true;
    mdi->Aanmaken_Blokgegevens();
    mdi->Aanmaken_Locomotieven();
    baov = dynamic_cast<u_f_baov::Tf_baov*>(mdi->Baanoverzicht.get());
    ASSERT_NE(baov, nullptr);
    mdi->show();
    baov->Toon();
  }
  void TearDown() override {
    mdi.reset();
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
  }

  u_varrdn::TBlok* Blok(int nummer) { return mdi->ZoekBlok(demo::Id(nummer)); }
  bool Getoond(int nummer) {
    u_varrdn::TBlok* b = Blok(nummer);
    return b && b->Paneel && b->Paneel->isVisibleTo(baov);
  }
};

TEST_F(BaovDemo, TheDiagramIsAChildWindowOfTheAreaWithItsPagesTabsAlongTheBottom) {
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  QMdiSubWindow* sub = baov->SubWindow();
  ASSERT_NE(sub, nullptr) << "the diagram stands outside the main window";
  EXPECT_TRUE(mdi->MdiArea->subWindowList().contains(sub));
  EXPECT_FALSE(baov->isWindow());
  EXPECT_TRUE(sub->isVisible());

  // The frame is fitted around the client size building asked for.
  EXPECT_EQ(baov->size(), QSize(baov->ClientBreedte, baov->ClientHoogte));

  QTabBar* tabs = baov->tab_pagina;
  ASSERT_TRUE(tabs->isVisibleTo(baov));
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), "Station");
  EXPECT_EQ(tabs->tabText(1), "Binnenbaan");
  EXPECT_EQ(tabs->geometry().bottom(), baov->height() - 1);
  EXPECT_EQ(tabs->width(), baov->width());
  // No block panel lies under the tabs.
  for (u_varrdn::TBlok* b : mdi->Blokken)
    if (b->Paneel) EXPECT_LE(b->Paneel->geometry().bottom(), tabs->y()) << b->Nummer;
}

TEST_F(BaovDemo, EverySignalShowsAPictureOfTheLibrary) {
  ASSERT_EQ(mdi->SeinBesturingen.size(), 6u);
  for (auto* b : mdi->SeinBesturingen) {
    ASSERT_NE(b->Sein, nullptr);
    SCOPED_TRACE(b->Sein->GeefUitgangNummer(1));
    // "ONB" is the picture of a signal whose aspect names no known picture.
    EXPECT_NE(b->Sein->GeladenBeeld, "ONB");
    EXPECT_TRUE(b->Sein->isVisibleTo(baov));
  }
}

TEST_F(BaovDemo, BlockPanelsShowOnTheirPageAlsoAfterSwitchingPagesBackAndForth) {
  // Blocks 1..6 and 12 lie on "Station", 7..11 on "Binnenbaan".
  const std::vector<int> station = {1, 2, 3, 4, 5, 6, 12}, binnen = {7, 8, 9, 10, 11};
  auto verwacht = [&](const std::vector<int>& zichtbaar, const std::vector<int>& verborgen) {
    for (int n : zichtbaar) EXPECT_TRUE(Getoond(n)) << "blok " << n;
    for (int n : verborgen) EXPECT_FALSE(Getoond(n)) << "blok " << n;
  };
  {
    SCOPED_TRACE("after building");
    verwacht(station, binnen);
  }
  for (int pagina : {0, 1, 0}) {
    SCOPED_TRACE("page " + std::to_string(pagina));
    // Showing the page shown again (as the main window does when it brings
    // the diagram forward) first hides every panel.
    baov->WisselNaarPagina(pagina);
    if (pagina == 0)
      verwacht(station, binnen);
    else
      verwacht(binnen, station);
    baov->tab_pagina->setCurrentIndex(1 - pagina);
    baov->tab_pagina->setCurrentIndex(pagina);
    if (pagina == 0)
      verwacht(station, binnen);
    else
      verwacht(binnen, station);
  }
  // At its place on the page.
  EXPECT_EQ(Blok(4)->Paneel->pos(), QPoint(demo::Blokken()[3].left, demo::Blokken()[3].top));
}

TEST_F(BaovDemo, TheTrackLinesOfThePageShownArePainted) {
  const QColor lijn = platform::NaarQColor(u_f_baov::Kleur("lv"));
  const QColor achter = platform::NaarQColor(u_f_baov::Kleur("ba"));
  ASSERT_NE(lijn, achter);
  // Line set 45 (page 0) is the east curve, up at x 640 from y 88 to 48;
  // set 78 (page 1) runs along y 208 from x 500 to 580.
  const QPoint opLijn45(640, 68), opLijn78(540, 208), ernaast(630, 68);
  auto beeld = [&] { return baov->grab().toImage(); };
  QImage p0 = beeld();
  EXPECT_EQ(p0.pixelColor(opLijn45), lijn);
  EXPECT_EQ(p0.pixelColor(ernaast), achter);
  EXPECT_EQ(p0.pixelColor(opLijn78), achter);
  baov->tab_pagina->setCurrentIndex(1);
  QImage p1 = beeld();
  EXPECT_EQ(p1.pixelColor(opLijn78), lijn);
  EXPECT_EQ(p1.pixelColor(opLijn45), achter);
}

TEST_F(BaovDemo, ABlockHoldingATrainShowsTheLookOfItsState) {
  std::vector<std::pair<u_lok::TLokRij*, u_varrdn::TBlok*>> geplaatst;
  ASSERT_NO_FATAL_FAILURE(demo::PlaatsTreinen(*mdi, geplaatst));
  ASSERT_FALSE(geplaatst.empty());
  auto [lok, bezet] = geplaatst.front();
  u_varrdn::TBlok* vrij = Blok(4);
  // A look of its own for "plb", so that it cannot pass for "pb".
  u_varia::TekstKleuren[3] = "16711680,16777215,1,1,2";
  struct Geval {
    const char* naam;
    u_varrdn::TBlok* blok;
    bool doel;
    int index;
  } gevallen[] = {{"free", vrij, false, 0}, {"train", bezet, false, 2}, {"train with destination", bezet, true, 3}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Putting the train into its block repaints the block by itself; a
    // destination shows at the block's next repaint.
    if (g.doel) {
      u_lok::ZetNaarBlok(lok, vrij, true);
      g.blok->ToonStatus();
    }
    EXPECT_EQ(g.blok->StatusIndex, g.index);
    const QImage beeld = baov->grab().toImage();
    // The panel's inside within the frame and the bevels: its most common
    // colour, as the caption may fill the narrow panel from side to side.
    const QRect binnen = g.blok->Paneel->contentsRect().adjusted(2, 2, -2, -2).translated(g.blok->Paneel->pos());
    std::map<QRgb, int> tel;
    for (int y = binnen.top(); y <= binnen.bottom(); ++y)
      for (int x = binnen.left(); x <= binnen.right(); ++x) ++tel[beeld.pixel(x, y)];
    const auto meest = std::max_element(tel.begin(), tel.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    ASSERT_NE(meest, tel.end());
    EXPECT_EQ(QColor::fromRgb(meest->first), platform::NaarQColor(u_varrdn::GeefBlokStijl(g.index).Kleur));
  }
  u_varia::TekstKleuren[3].clear();
}

}  // namespace
