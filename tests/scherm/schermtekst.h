#pragma once
// Reading a text back from the X server's screen: the text is drawn here in
// the font of the widget that shows it, and its glyphs are looked for among
// the screen's grey values where the widget stands. A few pixels may differ
// where the smoothing of the edges falls otherwise.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace schermtekst {

// A picture in grey values.
struct TGrijsBeeld {
  int breedte = 0, hoogte = 0;
  std::vector<unsigned char> waarde;
  int Waarde(int x, int y) const { return waarde[static_cast<size_t>(y) * breedte + x]; }
  bool Donker(int x, int y) const { return Waarde(x, y) < 110; }
};

inline TGrijsBeeld NaarGrijsBeeld(const QImage& beeld) {
  const QImage grijs = beeld.convertToFormat(QImage::Format_Grayscale8);
  TGrijsBeeld uit{grijs.width(), grijs.height(), {}};
  uit.waarde.resize(static_cast<size_t>(uit.breedte) * uit.hoogte);
  for (int y = 0; y < uit.hoogte; ++y) {
    const uchar* regel = grijs.constScanLine(y);
    std::copy(regel, regel + uit.breedte, uit.waarde.begin() + static_cast<std::ptrdiff_t>(y) * uit.breedte);
  }
  return uit;
}

// What the screen shows where the widget stands (the widget's own pixels
// are not asked: only what reached the X server counts).
inline QImage SchermVan(const QWidget* w) {
  const QPoint links = w->mapToGlobal(QPoint(0, 0));
  QScreen* scherm = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  const QPoint oorsprong = scherm->geometry().topLeft();
  return scherm->grabWindow(0, links.x() - oorsprong.x(), links.y() - oorsprong.y(), w->width(), w->height())
      .toImage();
}

// Whether the text, dark on light in Letter, stands in Beeld: the box round
// its dark pixels is compared with every place of the picture.
inline bool StaatIn(const QImage& Beeld, const QString& Tekst, const QFont& Letter) {
  const QFontMetrics maat(Letter);
  QImage tekst(maat.horizontalAdvance(Tekst) + 4, maat.height() + 4, QImage::Format_RGB32);
  tekst.fill(QColor(0xef, 0xef, 0xef));
  {
    QPainter p(&tekst);
    p.setFont(Letter);
    p.setPen(Qt::black);
    p.drawText(2, 2 + maat.ascent(), Tekst);
  }
  const TGrijsBeeld t = NaarGrijsBeeld(tekst);
  const TGrijsBeeld s = NaarGrijsBeeld(Beeld);
  int links = t.breedte, rechts = -1, boven = t.hoogte, onder = -1;
  for (int y = 0; y < t.hoogte; ++y)
    for (int x = 0; x < t.breedte; ++x)
      if (t.Donker(x, y)) {
        links = std::min(links, x);
        rechts = std::max(rechts, x);
        boven = std::min(boven, y);
        onder = std::max(onder, y);
      }
  if (rechts < 0) return false;
  const int b = rechts - links + 1, h = onder - boven + 1;
  const int toegestaan = b * h / 20;
  for (int y = 0; y + h <= s.hoogte; ++y)
    for (int x = 0; x + b <= s.breedte; ++x) {
      int fout = 0;
      for (int ty = 0; ty < h && fout <= toegestaan; ++ty)
        for (int tx = 0; tx < b && fout <= toegestaan; ++tx)
          fout += std::abs(t.Waarde(links + tx, boven + ty) - s.Waarde(x + tx, y + ty)) > 64;
      if (fout <= toegestaan) return true;
    }
  return false;
}

// Whether the screen shows the text inside the widget, in the widget's font.
inline bool ToontTekst(const QWidget* w, const QString& Tekst) { return StaatIn(SchermVan(w), Tekst, w->font()); }

}  // namespace schermtekst
