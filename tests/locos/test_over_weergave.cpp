// How the loco overview looks and takes the mouse: the header stays above
// its columns when the rows are scrolled sideways, a press-and-move on a
// cell neither selects text nor scrolls, and a loco without a picture shows
// the same stand-in as its driving window.
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "overhulp.h"
#include "u_f_lory.h"
#include "u_varrdn_blok.h"

namespace {

// Shows the overview at a chosen width and sends it hand-made mouse events. Tests that measure
// positions or scrolling make their locos first and then call Toon, because positions mean nothing
// until the window has been laid out.
class OverzichtWeergave : public OverzichtTest {
 protected:
  // Both the surrounding sub-window, if there is one, and the overview get the width. The events
  // are processed before returning, so that the layout and the scroll range are settled when the
  // test reads them.
  void Toon(int Breedte) {
    mdi->resize(900, 600);
    mdi->show();
    over->show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(over->parentWidget())) sub->resize(Breedte, 300);
    over->resize(Breedte, 300);
    QApplication::processEvents();
  }
  QScrollArea* Schuif() { return over->findChild<QScrollArea*>(); }
  // The columns in header order.
  std::vector<int> Kolommen() {
    // A hidden column has no section in the header, so the index in this list is the section
    // number and the value is the column number. With only columns 0 and 2 shown the list is {0,
    // 2}, and section 1 belongs to column 2.
    std::vector<int> k;
    for (int i = 0; i < u_f_over::kAantalKolommen; ++i)
      if (over->Koppen[static_cast<size_t>(i)].Getoond) k.push_back(i);
    return k;
  }
  void Muis(QWidget* w, QEvent::Type Soort, QPoint p, Qt::MouseButtons Knoppen) {
    // Qt reports no causing button for a move; which buttons are held down is passed separately in
    // Knoppen. For a release Knoppen must therefore no longer contain the left button.
    const Qt::MouseButton knop = Soort == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(Soort, QPointF(p), QPointF(w->mapToGlobal(p)), knop, Knoppen, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
};

TEST_F(OverzichtWeergave, TheHeaderMovesWithTheColumnsWhenScrolledSideways) {
  u_lok::TLokRij* a = Lok(1, 3, "a");
  Toon(320);
  QScrollBar* balk = Schuif()->horizontalScrollBar();
  // Without a scroll range the three positions below would all be 0 and the comparison would prove
  // nothing about scrolling.
  ASSERT_GT(balk->maximum(), 0) << "the rows are wider than the window";
  const std::vector<int> kolommen = Kolommen();
  ASSERT_EQ(over->Kop()->count(), static_cast<int>(kolommen.size()));
  u_f_over::TRegel* regel = over->ZoekRegel(a);
  for (int waarde : {0, balk->maximum() / 2, balk->maximum()}) {
    SCOPED_TRACE(waarde);
    balk->setValue(waarde);
    QApplication::processEvents();
    for (size_t s = 0; s < kolommen.size(); ++s) {
      const int k = kolommen[s];
      if (k == u_f_over::kStopLoc || k == u_f_over::kEindLoop) continue;  // centred boxes
      // The header and the cells sit in different widgets, so both left edges are converted to
      // screen coordinates before they are compared.
      const int kop = over->Kop()->mapToGlobal(QPoint(over->Kop()->sectionViewportPosition(static_cast<int>(s)), 0)).x();
      const int cel = regel->Control(k)->mapToGlobal(QPoint(0, 0)).x();
      EXPECT_EQ(kop, cel) << over->Koppen[static_cast<size_t>(k)].Titel;
    }
  }
}

TEST_F(OverzichtWeergave, APressAndMoveOnACellSelectsNothingAndDoesNotScroll) {
  u_lok::TLokRij* a = Lok(1, 3, "a");
  u_varrdn::TBlok blok;
  blok.Nummer = 4;
  a->HuidigBlok = &blok;  // a loco in a block: no drag either
  a->StatusbalkTekst = "Vertrek over: 0:07 min, daarna naar het opstelspoor";
  over->VerversRegels(false);
  Toon(320);
  QScrollBar* balk = Schuif()->horizontalScrollBar();
  const int voor = balk->value();
  QLineEdit* cel = over->ZoekRegel(a)->Cellen[u_f_over::kKenmerk];
  Muis(cel, QEvent::MouseButtonPress, QPoint(2, 5), Qt::LeftButton);
  // Fourteen moves, from x = 10 to x = 400 in steps of 30. The last ones lie beyond the window's
  // width of 320, where a drag that selects text would tend to scroll along.
  for (int x = 10; x <= 400; x += 30) Muis(cel, QEvent::MouseMove, QPoint(x, 5), Qt::LeftButton);
  Muis(cel, QEvent::MouseButtonRelease, QPoint(400, 5), Qt::NoButton);
  EXPECT_FALSE(cel->hasSelectedText()) << cel->selectedText().toStdString();
  EXPECT_EQ(balk->value(), voor);
  EXPECT_TRUE(over->Geopend.empty());
  // The block is local to this test and the row outlives it until TearDown, so the pointer must
  // not stay behind.
  a->HuidigBlok = nullptr;
}

TEST_F(OverzichtWeergave, ALocoWithoutAPictureShowsTheDrivingWindowsStandIn) {
  u_lok::TLokRij* zonder = Lok(1, 3, "a");
  u_lok::TLokRij* met = Lok(2, 4, "b");
  QImage plaatje(20, 10, QImage::Format_RGB32);
  plaatje.fill(Qt::blue);
  met->Plaatje = plaatje;
  over->VerversLokken(met);
  // The expected picture is asked from the driving window itself, so the test keeps holding when
  // that picture is replaced.
  const QImage standIn = u_f_lory::Tf_lory::Plaatje("tehuur").toImage();
  // QImage counts images of different pixel formats as unequal, even when they look the same.
  // Hence both sides are converted to one format first.
  EXPECT_EQ(over->ZoekRegel(zonder)->ima_lok->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
            standIn.convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(over->ZoekRegel(met)->ima_lok->pixmap().toImage().convertToFormat(QImage::Format_RGB32), plaatje);
}

}  // namespace
