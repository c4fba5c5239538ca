// What the block editor paints: arrows in black, the selected one in white on
// top with its marker lit, a second page with its own blocks. The pictures of
// the editor and of the properties dialog are kept beside the test program.
#include <QDir>
#include <QImage>
#include <QTabBar>

#include "blokeditorhulp.h"
#include "u_f_blk1.h"

using blokhulp::BlokEditorTest;
using u_f_blok::TBlokOH;

namespace {

using BlokEditorBeeld = BlokEditorTest;

void Bewaar(QWidget& w, const char* naam) {
  w.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(naam));
}

}  // namespace

TEST_F(BlokEditorBeeld, TheSelectedArrowIsWhiteOnTop) {
  Database();
  auto& e = Open();
  // West (40,80) -> Oost (100,80): the line runs at the panels' centre height.
  const QPoint opLijn(75, 80 + TBlokOH::kHoogte / 2);
  QImage voor = e.Canvas->grab().toImage();
  EXPECT_EQ(voor.pixelColor(opLijn), QColor(Qt::black));
  e.SelecteerItem(nullptr, Blok(1)->GeefNaar(Blok(2)));
  QImage na = e.Canvas->grab().toImage();
  EXPECT_EQ(na.pixelColor(opLijn), QColor(Qt::white));
  // The other arrows stay black.
  const QPoint andere(140, 80 + TBlokOH::kHoogte / 2);  // Oost -> Brug
  EXPECT_EQ(na.pixelColor(andere), QColor(Qt::black));
  Bewaar(e, "scherm_blokeditor.png");
  // The second page shows only West, where it stands on that page.
  e.tab_pagina->setCurrentIndex(1);
  QImage pagina2 = e.Canvas->grab().toImage();
  EXPECT_NE(pagina2.pixelColor(opLijn), QColor(Qt::white));
  EXPECT_TRUE(Blok(1)->isVisible());
  Bewaar(e, "scherm_blokeditor_pagina2.png");
}

TEST_F(BlokEditorBeeld, PropertiesDialogPicture) {
  Database();
  Open();
  u_f_blk1::Tf_blk1 d(Blok(2), Blok(2));
  d.resize(760, 560);
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(d.Rijen.size(), 1u);
  EXPECT_TRUE(d.Rijen[0]->isVisible());
  Bewaar(d, "scherm_blk1.png");
}
