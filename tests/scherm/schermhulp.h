#pragma once
// Reading the screen of a real X server back: a picture in grey values, a
// text drawn in the font of the widget that shows it, and the best place of
// that text on the screen. A text counts as shown when its glyphs stand on
// the screen as dark pixels in nearly the same grey values.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <vector>

namespace schermhulp {

// Lets the program work until Klaar holds, at most Grens milliseconds;
// Klaar's last answer.
inline bool Pomp(const std::function<bool()>& Klaar, int Grens = 10000) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < Grens) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (Klaar()) return true;
    QThread::msleep(20);
  }
  return Klaar();
}

// The whole screen as it stands.
inline QImage Beeld() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

// Keeps a screen beside the test program under Naam.
inline void Bewaar(const QImage& beeld, const QString& Naam) {
  beeld.save(QFileInfo(QCoreApplication::applicationFilePath()).dir().filePath(Naam));
}

// A picture in grey values.
struct TGrijs {
  int breedte = 0, hoogte = 0;
  std::vector<unsigned char> waarde;
  int Waarde(int x, int y) const { return waarde[static_cast<size_t>(y) * breedte + x]; }
  bool Donker(int x, int y) const { return Waarde(x, y) < 110; }
};

inline TGrijs NaarGrijs(const QImage& beeld) {
  const QImage grijs = beeld.convertToFormat(QImage::Format_Grayscale8);
  TGrijs uit{grijs.width(), grijs.height(), {}};
  uit.waarde.resize(static_cast<size_t>(uit.breedte) * uit.hoogte);
  for (int y = 0; y < uit.hoogte; ++y) {
    const uchar* regel = grijs.constScanLine(y);
    std::copy(regel, regel + uit.breedte, uit.waarde.begin() + static_cast<std::ptrdiff_t>(y) * uit.breedte);
  }
  return uit;
}

// The text as the program draws it: black on a light background (or the
// background given), in the given font. Verschuiving moves it by a part of
// a pixel: a centred text starts where the centring puts it, which need not
// be a whole pixel, and its edges are smoothed otherwise there.
inline TGrijs TekstBeeld(const QString& tekst, const QFont& letter, QColor achter = QColor(0xef, 0xef, 0xef),
                         qreal verschuiving = 0) {
  const QFontMetrics maat(letter);
  QImage beeld(maat.horizontalAdvance(tekst) + 5, maat.height() + 4, QImage::Format_RGB32);
  beeld.fill(achter);
  QPainter p(&beeld);
  p.setFont(letter);
  p.setPen(Qt::black);
  p.drawText(QPointF(2 + verschuiving, 2 + maat.ascent()), tekst);
  p.end();
  return NaarGrijs(beeld);
}

// In the font of a kind of widget ("QMenuBar", "QLabel", ...).
inline TGrijs TekstBeeld(const QString& tekst, const char* soort) { return TekstBeeld(tekst, QApplication::font(soort)); }

// The best place of the text: the box around its glyphs in nearly the same
// grey values. Fouten counts the pixels that differ clearly; a few do where
// the smoothing of the edges falls otherwise.
struct TTreffer {
  QPoint plek;
  int fouten = INT_MAX;
  int toegestaan = 0;
  bool Gevonden() const { return fouten <= toegestaan; }
};

// Searches the whole screen, or only Gebied when it is given.
inline TTreffer Zoek(const TGrijs& scherm, const TGrijs& tekst, QRect gebied = {}) {
  TTreffer beste;
  int links = tekst.breedte, rechts = -1, boven = tekst.hoogte, onder = -1, aantal = 0;
  for (int y = 0; y < tekst.hoogte; ++y)
    for (int x = 0; x < tekst.breedte; ++x)
      if (tekst.Donker(x, y)) {
        links = std::min(links, x);
        rechts = std::max(rechts, x);
        boven = std::min(boven, y);
        onder = std::max(onder, y);
        ++aantal;
      }
  if (aantal == 0) return beste;
  const int b = rechts - links + 1, h = onder - boven + 1;
  beste.toegestaan = b * h / 20;
  const QRect alles(0, 0, scherm.breedte, scherm.hoogte);
  gebied = gebied.isNull() ? alles : gebied.intersected(alles);
  for (int y = gebied.top(); y + h <= gebied.bottom() + 1; ++y)
    for (int x = gebied.left(); x + b <= gebied.right() + 1; ++x) {
      int fout = 0;
      for (int ty = 0; ty < h && fout < beste.fouten; ++ty)
        for (int tx = 0; tx < b; ++tx)
          if (std::abs(tekst.Waarde(links + tx, boven + ty) - scherm.Waarde(x + tx, y + ty)) > 64 &&
              ++fout >= beste.fouten)
            break;
      if (fout < beste.fouten) beste = {QPoint(x, y), fout, beste.toegestaan};
    }
  return beste;
}

// A centred text: the best place of the text drawn at four quarters of a
// pixel apart.
inline TTreffer ZoekGecentreerd(const TGrijs& scherm, const QString& tekst, const char* soort, QRect gebied = {}) {
  TTreffer beste;
  for (qreal verschuiving : {0.0, 0.25, 0.5, 0.75}) {
    const TTreffer t = Zoek(scherm, TekstBeeld(tekst, QApplication::font(soort), QColor(0xef, 0xef, 0xef), verschuiving), gebied);
    if (t.fouten < beste.fouten) beste = t;
  }
  return beste;
}

}  // namespace schermhulp
