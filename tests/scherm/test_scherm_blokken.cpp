// The block editor and two of its windows on a real X server (Xvfb): the
// editor with its two pages and a selected arrow drawn white, the block
// properties dialog and the block groups window with their texts on the
// screen. The screens are kept beside the test program as
// "scherm_blokeditor.png", "scherm_blokeditor_pagina2.png",
// "scherm_blk1.png" and "scherm_opst.png".
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <functional>
#include <memory>
#include <string>

#include "berichten.h"
#include "inifile.h"
#include "schermhulp.h"
#include "schermtekst.h"
#include "tijdelijkemap.h"
#include "u_blkvar.h"
#include "u_f_blk1.h"
#include "u_f_blok.h"
#include "u_f_childini.h"
#include "u_f_opst.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "veilig.h"

namespace {

// The block editor's test database (two pages "Station" and "Opstel";
// West 1 -> Oost 2 -> Brug 3 -> West), found beside this program's own data.
std::string BlokSchermFixture(const std::string& Naam) {
  std::string map = ZORV_TEST_DATA;
  map = map.substr(0, map.rfind("/scherm/data")) + "/blocks/data/editor/";
  return platform::LeesBestand(map + Naam).value_or("");
}

class SchermBlokken : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "zonder X-server (xvfb-run) heeft deze test geen zin";
    u_varia::BasisDir = map_.Pad() + "databases";
    u_varia::DatabaseNaam = "blokken";
    u_varia::DemoDatabase = false;
    u_varia::DigitaalSysteem = 0;
    u_varia::BlokSysteem = false;
    u_varia::IsWdqDatabase = false;
    u_varia::BaanOh = 2;
    db_ = u_varia::BasisDir + "/blokken/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(db_)));
    const std::string zord = BlokSchermFixture("zord.dba"), blok = BlokSchermFixture("Blok.dba");
    ASSERT_FALSE(zord.empty() || blok.empty()) << "fixture of the block editor tests not found";
    ASSERT_TRUE(platform::SchrijfBestandVeilig(db_ + "zord.dba", zord));
    ASSERT_TRUE(platform::SchrijfBestandVeilig(db_ + "Blok.dba", blok));
    u_varia::IniFile = std::make_unique<platform::TIniFile>(db_ + "zorv.ini");
    u_varfil::LeesAlleFiles();
  }
  void TearDown() override {
    editor_.reset();
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    u_varia::BasisDir = basisDir_;
    u_varia::DatabaseNaam = databaseNaam_;
    u_varia::DigitaalSysteem = digitaal_;
    u_varia::DemoDatabase = demo_;
    u_varia::BaanOh = baanOh_;
  }
  u_f_blok::Tf_blok& OpenEditor() {
    editor_ = std::make_unique<u_f_blok::Tf_blok>(nullptr, nullptr, db_);
    editor_->resize(640, 420);
    editor_->move(20, 20);
    editor_->show();
    EXPECT_TRUE(schermhulp::Pomp([&] { return editor_->isVisible() && editor_->Canvas->isVisible(); }));
    return *editor_;
  }
  // The screen pixel at a point of the editor's canvas.
  QColor OpScherm(const QImage& scherm, QPoint OpCanvas) const {
    return scherm.pixelColor(editor_->Canvas->mapToGlobal(OpCanvas));
  }
  // Whether the tab shows text: dark glyph pixels in its middle, away from
  // its frame.
  static bool TabToont(const QImage& scherm, QTabBar* tabs, int i) {
    const QRect tab(tabs->mapToGlobal(tabs->tabRect(i).topLeft()), tabs->tabRect(i).size());
    const QRect midden(tab.center().x() - tab.width() / 4, tab.top() + 4, tab.width() / 2, tab.height() - 8);
    int donker = 0;
    for (int y = midden.top(); y <= midden.bottom(); ++y)
      for (int x = midden.left(); x <= midden.right(); ++x) donker += qGray(scherm.pixel(x, y)) < 110;
    return donker >= 20;
  }

  platform::BerichtVanger vanger_;
  testhulp::TijdelijkeMap map_;
  std::string db_;
  std::unique_ptr<u_f_blok::Tf_blok> editor_;
  const std::string basisDir_ = u_varia::BasisDir, databaseNaam_ = u_varia::DatabaseNaam;
  const uint8_t digitaal_ = u_varia::DigitaalSysteem;
  const bool demo_ = u_varia::DemoDatabase;
  const uint8_t baanOh_ = u_varia::BaanOh;
};

TEST_F(SchermBlokken, EditorShowsTwoPagesAndTheSelectedArrowWhite) {
  u_f_blok::Tf_blok& e = OpenEditor();
  using u_blkvar::TBlokOH;
  // West (40,80) -> Oost (100,80) and Oost -> Brug (160,80) run at the
  // panels' centre height.
  const QPoint westOost(75, 80 + TBlokOH::kHoogte / 2), oostBrug(140, 80 + TBlokOH::kHoogte / 2);
  TBlokOH* west = e.ZoekBlok(1);
  TBlokOH* oost = e.ZoekBlok(2);
  ASSERT_TRUE(west && oost);
  e.SelecteerItem(nullptr, west->GeefNaar(oost));
  QImage scherm;
  ASSERT_TRUE(schermhulp::Pomp([&] {
    scherm = schermhulp::Beeld();
    return OpScherm(scherm, westOost) == QColor(Qt::white);
  })) << OpScherm(scherm, westOost).name().toStdString();
  schermhulp::Bewaar(scherm, "scherm_blokeditor.png");
  EXPECT_EQ(OpScherm(scherm, oostBrug), QColor(Qt::black));
  // Both pages as tabs, each with its name drawn on it.
  ASSERT_EQ(e.tab_pagina->count(), 2);
  EXPECT_EQ(e.tab_pagina->tabText(0).toStdString(), "Station");
  EXPECT_EQ(e.tab_pagina->tabText(1).toStdString(), "Opstel");
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(TabToont(scherm, e.tab_pagina, i)) << i;
  // The second page shows West alone, its caption on its panel; no arrow is drawn.
  e.tab_pagina->setCurrentIndex(1);
  ASSERT_TRUE(schermhulp::Pomp([&] { return !oost->isVisible() && west->isVisible(); }));
  schermhulp::Pomp([] { return false; }, 300);
  scherm = schermhulp::Beeld();
  schermhulp::Bewaar(scherm, "scherm_blokeditor_pagina2.png");
  EXPECT_NE(OpScherm(scherm, westOost), QColor(Qt::white));
  EXPECT_NE(OpScherm(scherm, westOost), QColor(Qt::black));
  EXPECT_TRUE(schermtekst::ToontTekst(west, west->text())) << west->text().toStdString();
}

TEST_F(SchermBlokken, PropertiesDialogShowsTheBlocksData) {
  u_f_blok::Tf_blok& e = OpenEditor();
  u_f_blk1::Tf_blk1 d(e.ZoekBlok(2), &e);
  d.resize(760, 560);
  d.move(40, 40);
  d.show();
  ASSERT_TRUE(schermhulp::Pomp([&] { return d.isVisible() && d.edt_oms->isVisible(); }));
  schermhulp::Pomp([] { return false; }, 300);
  schermhulp::Bewaar(schermhulp::Beeld(), "scherm_blk1.png");
  EXPECT_EQ(d.edt_oms->text().toStdString(), "Oost perron");
  EXPECT_TRUE(schermtekst::ToontTekst(d.edt_oms, "Oost perron"));
  // The first page's tab and the incoming block's tab ("1": West leads in).
  QTabBar* paginas = d.pag_blokken->tabBar();
  EXPECT_TRUE(schermtekst::ToontTekst(paginas, paginas->tabText(0)))
      << paginas->tabText(0).toStdString();
  ASSERT_EQ(d.tab_uit->count(), 1);
  EXPECT_EQ(d.tab_uit->tabText(0).toStdString(), "1");
}

TEST_F(SchermBlokken, BlockGroupsWindowShowsTheChosenGroup) {
  auto* w = new u_f_opst::Tf_opst(nullptr, nullptr);
  w->ZetLijst(u_varfil::LijstOpst.get());
  w->resize(760, 520);
  w->move(30, 30);
  w->Toon();
  const QList<QListWidgetItem*> regels = w->lst_records->findItems("Station", Qt::MatchStartsWith);
  ASSERT_EQ(regels.size(), 1);
  w->lst_records->setCurrentItem(regels.front());
  w->lst_recordsClick();
  ASSERT_TRUE(schermhulp::Pomp([&] { return w->isVisible() && w->edi_omschrijving->isVisible(); }));
  schermhulp::Pomp([] { return false; }, 300);
  const QImage scherm = schermhulp::Beeld();
  schermhulp::Bewaar(scherm, "scherm_opst.png");
  EXPECT_EQ(w->edi_omschrijving->text().toStdString(), "Station");
  // The list shows both groups, the chosen one marked; the page its tab.
  const QRect regel = w->lst_records->visualItemRect(regels.front());
  const QRect opScherm(w->lst_records->viewport()->mapToGlobal(regel.topLeft()), regel.size());
  EXPECT_TRUE(schermtekst::StaatIn(scherm.copy(opScherm), "Station", w->lst_records->font()));
  EXPECT_TRUE(schermtekst::ToontTekst(w->lst_records, "Opstel"));
  EXPECT_TRUE(schermtekst::ToontTekst(w->PageControl1->tabBar(), "Stamgegevens"));
  w->Gereed = true;
  w->Status = u_f_childini::kStatusBladeren;
  w->VoorVrijgeven();
  delete w;
}

}  // namespace
