// Every window the menus and toolbars open, walked on a real screen of
// 1280 x 1024 (the checks of allevensters.h), and what only a real screen
// shows: the designer's tools window stands beside the drawing, never over
// it and never taller than the screen; every toolbar button stands in view
// at that width, none behind the overflow arrow, and the screen shows its
// picture.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "../app/allevensters.h"
#include "ansi.h"
#include "schermhulp.h"
#include "u_f_baan.h"
#include "u_f_bntl.h"

namespace {

using allevensters::AlleVensters;

// The buttons of the shown toolbars of the main window that do not stand
// whole in their bar (behind the overflow arrow, or cut at its edge).
std::vector<std::string> KnoppenBuitenBeeld(QWidget* Hoofd) {
  std::vector<std::string> uit;
  for (QToolBar* balk : Hoofd->findChildren<QToolBar*>()) {
    if (!balk->isVisible()) continue;
    for (QAction* a : balk->actions()) {
      if (a->isSeparator() || !a->isVisible()) continue;
      QWidget* knop = balk->widgetForAction(a);
      if (!knop || !knop->isVisible() || !balk->rect().contains(knop->geometry()))
        uit.push_back(platform::NaarAnsi(balk->windowTitle()) + ": " + platform::NaarAnsi(a->toolTip()));
    }
  }
  return uit;
}

// How far the screen at Knop shows the picture of its action: the mean
// difference of the picture's opaque pixels with the screen at the best
// place inside the button (0: the same; a blank button differs by the
// picture's contrast with the button's face).
double IcoonVerschil(QToolButton* Knop, const QImage& Scherm) {
  const QImage icoon = Knop->icon()
                           .pixmap(Knop->iconSize(), 1.0, Knop->isEnabled() ? QIcon::Normal : QIcon::Disabled,
                                   Knop->isChecked() ? QIcon::On : QIcon::Off)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32);
  const QRect knop(Knop->mapToGlobal(QPoint(0, 0)), Knop->size());
  double beste = 1e9;
  for (int dy = 0; dy + icoon.height() <= knop.height(); ++dy)
    for (int dx = 0; dx + icoon.width() <= knop.width(); ++dx) {
      double som = 0;
      int n = 0;
      for (int y = 0; y < icoon.height(); ++y)
        for (int x = 0; x < icoon.width(); ++x) {
          const QRgb p = icoon.pixel(x, y);
          if (qAlpha(p) < 255) continue;
          const QRgb s = Scherm.pixel(knop.x() + dx + x, knop.y() + dy + y);
          som += std::abs(qRed(p) - qRed(s)) + std::abs(qGreen(p) - qGreen(s)) + std::abs(qBlue(p) - qBlue(s));
          ++n;
        }
      if (n > 0) beste = std::min(beste, som / (3.0 * n));
    }
  return beste;
}

// The mean difference of the picture's opaque pixels with a plain face: how
// far a blank button would be from the picture.
double IcoonContrast(QToolButton* Knop) {
  const QImage icoon =
      Knop->icon().pixmap(Knop->iconSize(), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
  const QRgb vlak = Knop->palette().color(QPalette::Button).rgb();
  double som = 0;
  int n = 0;
  for (int y = 0; y < icoon.height(); ++y)
    for (int x = 0; x < icoon.width(); ++x) {
      const QRgb p = icoon.pixel(x, y);
      if (qAlpha(p) < 255) continue;
      som += std::abs(qRed(p) - qRed(vlak)) + std::abs(qGreen(p) - qGreen(vlak)) + std::abs(qBlue(p) - qBlue(vlak));
      ++n;
    }
  return n ? som / (3.0 * n) : 0;
}

class SchermVensters : public AlleVensters {
 protected:
  QString MapNaam() const override { return "schermvensters"; }

  void ExtraKeur(QWidget* Venster, QWidget* Kader) override {
    // With the designer or the block editor their toolbar shows too.
    EXPECT_EQ(KnoppenBuitenBeeld(mdi.get()), std::vector<std::string>{}) << "toolbar buttons out of view";
    auto* ontwerp = dynamic_cast<u_f_baan::Tf_baan*>(Venster);
    if (!ontwerp) return;
    ++ontwerpen_;
    u_f_bntl::Tf_bntl* gereedschap = ontwerp->FormTool;
    ASSERT_NE(gereedschap, nullptr);
    ASSERT_TRUE(gereedschap->isVisible());
    const QRect tekening(Kader->mapToGlobal(QPoint(0, 0)), Kader->frameGeometry().size());
    const QRect tools = gereedschap->frameGeometry();
    const QRect scherm = gereedschap->screen()->availableGeometry();
    EXPECT_FALSE(tools.intersects(tekening)) << "the tools window " << tools.x() << "," << tools.y() << " "
                                             << tools.width() << "x" << tools.height() << " over the drawing "
                                             << tekening.x() << "," << tekening.y() << " " << tekening.width()
                                             << "x" << tekening.height();
    EXPECT_TRUE(scherm.contains(tools)) << tools.x() << "," << tools.y() << " " << tools.width() << "x"
                                        << tools.height();
    EXPECT_LE(tools.height(), scherm.height());
  }

  int ontwerpen_ = 0;
};

TEST_F(SchermVensters, EveryWindowOpensWholeOnAScreenOf1280By1024) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1280, 1024));
  WandelAlleCentrales();
  EXPECT_GE(gekeurd_.size(), 50u);
  // The lists and drawings that offer a menu of their own.
  EXPECT_GE(menus_.size(), 3u);
  EXPECT_GE(baovBlokMenus_, 1) << "the live diagram's block menu was not looked at";
  EXPECT_GE(ontwerpen_, 1) << "the designer was not among the windows";
}

using SchermVenstersMetCommunicatie = allevensters::MetCommunicatie<SchermVensters>;

TEST_F(SchermVenstersMetCommunicatie, TheStationsOwnWindowsOpenWholeWithCommunicationOn) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1280, 1024));
  WandelMetCommunicatie();
  EXPECT_TRUE(gedaan_.count(mdi->ma_massoth)) << "Programmering Massoth onderdelen";
  EXPECT_GE(gekeurd_.size(), 1u);
}

TEST_F(SchermVensters, EveryToolbarButtonStandsInViewAndShowsItsPicture) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1280, 1024));
  // The buttons of Balk whose picture the screen shows (a picture that
  // hardly differs from the button's face proves nothing and is not
  // counted).
  auto getoond = [](QToolBar* Balk, const QImage& Beeld) {
    int knoppen = 0;
    for (QAction* a : Balk->actions()) {
      auto* knop = qobject_cast<QToolButton*>(Balk->widgetForAction(a));
      if (a->isSeparator() || !a->isVisible() || !knop) continue;
      SCOPED_TRACE(platform::NaarAnsi(Balk->windowTitle()) + ": " + platform::NaarAnsi(a->toolTip()));
      EXPECT_FALSE(a->icon().isNull()) << "a button without a picture";
      EXPECT_EQ(knop->toolButtonStyle(), Qt::ToolButtonIconOnly) << "the caption shows on the button";
      EXPECT_EQ(a->toolTip(), a->text()) << "the caption is not the tooltip";
      if (a->icon().isNull()) continue;
      const double contrast = IcoonContrast(knop);
      if (contrast < 30) continue;
      EXPECT_LT(IcoonVerschil(knop, Beeld), contrast / 3) << "the screen does not show the picture";
      ++knoppen;
    }
    return knoppen;
  };
  auto zichtbaar = [&](QToolBar* Balk) {
    return schermhulp::Pomp(
        [&] { return Balk->isVisible() && mdi->windowHandle() && mdi->windowHandle()->isExposed(); }, 5000);
  };
  // Both everyday bars shown, as with a table window active.
  mdi->tb_onderhouden->show();
  ASSERT_TRUE(zichtbaar(mdi->tb_onderhouden));
  // The bars laid out and painted.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(KnoppenBuitenBeeld(mdi.get()), std::vector<std::string>{});
  const QImage beeld = schermhulp::Beeld();
  schermhulp::Bewaar(beeld, "scherm_werkbalken.png");
  int knoppen = 0;
  for (QToolBar* balk : {mdi->tb_algemeen, mdi->tb_onderhouden, mdi->tb_vensters}) {
    ASSERT_NE(balk, nullptr);
    if (balk->isVisible()) knoppen += getoond(balk, beeld);
  }
  EXPECT_GE(knoppen, 10);

  // The block editor's and the designer's bar (never shown together) along
  // the left side, each as its editor shows it.
  for (QToolBar* balk : {mdi->tb_blokken, mdi->tb_baanontwerp}) {
    ASSERT_NE(balk, nullptr);
    SCOPED_TRACE(platform::NaarAnsi(balk->windowTitle()));
    balk->show();
    ASSERT_TRUE(zichtbaar(balk));
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(KnoppenBuitenBeeld(mdi.get()), std::vector<std::string>{});
    const QImage links = schermhulp::Beeld();
    schermhulp::Bewaar(links, "scherm_werkbalk_" + balk->objectName() + ".png");
    // Most of the buttons show a picture that stands out from the face.
    EXPECT_GE(getoond(balk, links), static_cast<int>(balk->actions().size()) / 2);
    balk->hide();
  }
}

}  // namespace
