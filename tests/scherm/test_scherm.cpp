// The program on a real X server (Xvfb): it is started as a process and the
// screen it drew is read back. A text counts as shown when its glyphs, drawn
// here in the same font, stand on the screen as dark pixels. The last screen
// is kept beside the test program as "scherm_hoofdvenster.png".
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "tijdelijkemap.h"

namespace {

// A picture in grey values.
struct TGrijs {
  int breedte = 0, hoogte = 0;
  std::vector<unsigned char> waarde;
  int Waarde(int x, int y) const { return waarde[static_cast<size_t>(y) * breedte + x]; }
  bool Donker(int x, int y) const { return Waarde(x, y) < 110; }
};

TGrijs NaarGrijs(const QImage& beeld) {
  const QImage grijs = beeld.convertToFormat(QImage::Format_Grayscale8);
  TGrijs uit{grijs.width(), grijs.height(), {}};
  uit.waarde.resize(static_cast<size_t>(uit.breedte) * uit.hoogte);
  for (int y = 0; y < uit.hoogte; ++y) {
    const uchar* regel = grijs.constScanLine(y);
    std::copy(regel, regel + uit.breedte, uit.waarde.begin() + static_cast<std::ptrdiff_t>(y) * uit.breedte);
  }
  return uit;
}

// The text as the program draws it: dark on light, in the font of the kind
// of widget that shows it.
TGrijs TekstBeeld(const QString& tekst, const char* soort) {
  const QFont letter = QApplication::font(soort);
  const QFontMetrics maat(letter);
  QImage beeld(maat.horizontalAdvance(tekst) + 4, maat.height() + 4, QImage::Format_RGB32);
  beeld.fill(QColor(0xef, 0xef, 0xef));
  QPainter p(&beeld);
  p.setFont(letter);
  p.setPen(Qt::black);
  p.drawText(2, 2 + maat.ascent(), tekst);
  p.end();
  return NaarGrijs(beeld);
}

// The best place of the text on the screen: the box around its glyphs in
// nearly the same grey values. Fouten counts the pixels that differ clearly;
// a few do where the smoothing of the edges falls otherwise.
struct TTreffer {
  QPoint plek;
  int fouten = INT_MAX;
  int toegestaan = 0;
  bool Gevonden() const { return fouten <= toegestaan; }
};

TTreffer Zoek(const TGrijs& scherm, const TGrijs& tekst) {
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
  for (int y = 0; y + h <= scherm.hoogte; ++y)
    for (int x = 0; x + b <= scherm.breedte; ++x) {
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

TEST(Scherm, TheMainWindowShowsItsMenuBarAndTheDemoDatabase) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "zonder X-server (xvfb-run) heeft deze test geen zin";
  testhulp::TijdelijkeMap thuis;
  QProcess programma;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", QString::fromStdString(thuis.Pad()));
  env.insert("XDG_DATA_HOME", QString::fromStdString(thuis.Pad() + ".local/share"));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(thuis.Pad() + ".config"));
  programma.setProcessEnvironment(env);
  programma.start(ZORV_PROGRAMMA, {});
  ASSERT_TRUE(programma.waitForStarted(10000)) << programma.errorString().toStdString();

  // "&Algemeen": the line under its letter A, where the style draws one, is
  // among the few pixels allowed to differ.
  const TGrijs menu = TekstBeeld("Algemeen", "QMenuBar");
  const TGrijs database = TekstBeeld("Database: Demo", "QLabel");
  QImage laatste;
  TTreffer menuPlek, databasePlek;
  // Under the sanitizers on a small machine the start takes long: the wait
  // ends as soon as both texts stand on the screen.
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 300000 && programma.state() == QProcess::Running &&
         !(menuPlek.Gevonden() && databasePlek.Gevonden())) {
    QThread::msleep(1000);
    laatste = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const TGrijs scherm = NaarGrijs(laatste);
    menuPlek = Zoek(scherm, menu);
    databasePlek = Zoek(scherm, database);
  }
  laatste.save(QString(ZORV_SCHERMBEELD));
  SCOPED_TRACE(std::string("scherm na ") + std::to_string(t.elapsed() / 1000) + " s: " + ZORV_SCHERMBEELD);
  const std::string uitvoer = programma.readAllStandardError().toStdString();
  EXPECT_TRUE(menuPlek.Gevonden()) << "het menu \"Algemeen\" staat niet op het scherm (beste plek "
                                    << menuPlek.fouten << " pixels anders); " << uitvoer;
  EXPECT_TRUE(databasePlek.Gevonden()) << "\"Database: Demo\" staat niet op het scherm (beste plek "
                                       << databasePlek.fouten << " pixels anders); " << uitvoer;
  if (menuPlek.Gevonden() && databasePlek.Gevonden()) {
    EXPECT_LT(menuPlek.plek.y(), databasePlek.plek.y()) << "the menu bar stands above the status bar";
  }
  programma.kill();
  programma.waitForFinished(10000);
}

}  // namespace
