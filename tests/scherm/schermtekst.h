#pragma once
// Reading a text back from the X server's screen: the text is drawn here in
// the font of the widget that shows it, and its glyphs are looked for among
// the pixels that stand out where the widget stands on the screen. A few
// pixels may differ where the smoothing of the edges falls otherwise.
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

// Whether the text, in Letter, stands in Beeld in any colour on any plain
// background: the pixels that stand out from the picture's most common grey
// value are compared with the glyphs' pixels, box by box.
inline bool StaatIn(const QImage& Beeld, const QString& Tekst, const QFont& Letter) {
  const QFontMetrics maat(Letter);
  QImage tekst(maat.horizontalAdvance(Tekst) + 4, maat.height() + 4, QImage::Format_RGB32);
  tekst.fill(Qt::white);
  {
    QPainter p(&tekst);
    p.setFont(Letter);
    p.setPen(Qt::black);
    p.drawText(2, 2 + maat.ascent(), Tekst);
  }
  const TGrijsBeeld t = NaarGrijsBeeld(tekst);
  const TGrijsBeeld s = NaarGrijsBeeld(Beeld);
  if (s.waarde.empty()) return false;
  int aantal[256] = {};
  for (unsigned char w : s.waarde) ++aantal[w];
  const int achtergrond = static_cast<int>(std::max_element(aantal, aantal + 256) - aantal);
  // Halfway between the background and the strongest contrast, as the
  // glyphs drawn here are cut halfway between white and black.
  int contrast = 0;
  for (unsigned char w : s.waarde) contrast = std::max(contrast, std::abs(w - achtergrond));
  if (contrast < 64) return false;
  const auto opvallend = [&](int x, int y) { return 2 * std::abs(s.Waarde(x, y) - achtergrond) > contrast; };
  const auto glyph = [&](int x, int y) { return t.Waarde(x, y) < 128; };
  int links = t.breedte, rechts = -1, boven = t.hoogte, onder = -1;
  for (int y = 0; y < t.hoogte; ++y)
    for (int x = 0; x < t.breedte; ++x)
      if (glyph(x, y)) {
        links = std::min(links, x);
        rechts = std::max(rechts, x);
        boven = std::min(boven, y);
        onder = std::max(onder, y);
      }
  if (rechts < 0) return false;
  const int b = rechts - links + 1, h = onder - boven + 1;
  const int toegestaan = b * h / 12;
  for (int y = 0; y + h <= s.hoogte; ++y)
    for (int x = 0; x + b <= s.breedte; ++x) {
      int fout = 0;
      for (int ty = 0; ty < h && fout <= toegestaan; ++ty)
        for (int tx = 0; tx < b && fout <= toegestaan; ++tx)
          fout += glyph(links + tx, boven + ty) != opvallend(x + tx, y + ty);
      if (fout <= toegestaan) return true;
    }
  return false;
}

// Whether the screen shows the text inside the widget, in the widget's font.
inline bool ToontTekst(const QWidget* w, const QString& Tekst) { return StaatIn(SchermVan(w), Tekst, w->font()); }

}  // namespace schermtekst
