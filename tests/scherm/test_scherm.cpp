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

#include "schermhulp.h"
#include "tijdelijkemap.h"

namespace {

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
  const schermhulp::TGrijs menu = schermhulp::TekstBeeld("Algemeen", "QMenuBar");
  QImage laatste;
  schermhulp::TTreffer menuPlek, databasePlek;
  // Under the sanitizers on a small machine the start takes long: the wait
  // ends as soon as both texts stand on the screen.
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 300000 && programma.state() == QProcess::Running &&
         !(menuPlek.Gevonden() && databasePlek.Gevonden())) {
    QThread::msleep(1000);
    laatste = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const schermhulp::TGrijs scherm = schermhulp::NaarGrijs(laatste);
    menuPlek = schermhulp::Zoek(scherm, menu);
    databasePlek = schermhulp::ZoekGecentreerd(scherm, "Database: Demo", "QLabel");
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
