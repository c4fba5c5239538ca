// The live track diagram of the demo on a real X server (Xvfb). The program
// runs inside the test process: the same windows the program body makes
// (u_programma::MaakVensters, then the main window's first showing, which
// loads the demo), so that the test can put a train into a block and give it
// a destination. What the X server shows is read back from the screen and
// judged by telling pixels at the places of the widgets: the page tabs' names,
// the colours of a block panel in its look, the position leg of a turnout.
// The last screen is kept beside the test program as "scherm_baan.png".
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTabBar>
#include <QThread>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "../app/demohulp.h"
#include "../app/demomaker.h"
#include "Wissels.h"
#include "berichten.h"
#include "schermhulp.h"
#include "nieuwproces.h"
#include "tijdelijkemap.h"
#include "u_f_baov.h"
#include "u_f_blbl.h"
#include "u_f_lory.h"
#include "u_f_mdi.h"
#include "u_f_over.h"
#include "u_lok.h"
#include "u_programma.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_blokbeeld.h"

namespace {

// Pumps the events until Klaar holds, at most Grens ms; the X server gets the
// time to show what was painted.
bool BaanSchermPomp(const std::function<bool()>& Klaar, int Grens = 60000) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < Grens) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (Klaar()) return true;
    QThread::msleep(20);
  }
  return Klaar();
}

QImage BaanSchermBeeld() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

// The program started on the demo, as the program body starts it, in a data
// and program folder of the test's own.
class SchermBaan : public ::testing::Test {
 protected:
  testhulp::TijdelijkeMap map;
  platform::BerichtVanger vanger;
  u_programma::TVensters vensters;
  u_f_mdi::Tf_mdi* mdi = nullptr;
  u_f_baov::Tf_baov* baov = nullptr;
  std::string basisDir_ = u_varia::BasisDir, databaseNaam_ = u_varia::DatabaseNaam;

  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "zonder X-server (xvfb-run) heeft deze test geen zin";
    testhulp::AlsNieuwProces(map);
    for (const auto& [naam, inhoud] : demo::Bestanden(demo::BronMap())) map.Schrijf("programma/DemoDB/" + naam, inhoud);
    u_programma::ZetStandaardOpties();
    // The windows the program body registers.
    u_f_baov::RegistreerBaanoverzicht();
    u_f_lory::RegistreerRijwindow();
    u_f_over::RegistreerOverzicht();
    u_f_blbl::RegistreerBlokDialogen();
    vensters = u_programma::MaakVensters();
    mdi = vensters.Mdi.get();
    ASSERT_NE(mdi, nullptr);
    mdi->show();
    baov = dynamic_cast<u_f_baov::Tf_baov*>(mdi->Baanoverzicht.get());
    ASSERT_NE(baov, nullptr) << "the demo's diagram was not made";
    ASSERT_TRUE(BaanSchermPomp([this] { return baov->isVisible() && baov->tab_pagina->isVisible(); }))
        << "the diagram is not shown";
  }

  void TearDown() override {
    if (!laatste_.isNull()) laatste_.save(QFileInfo(QString(ZORV_SCHERMBEELD)).dir().filePath("scherm_baan.png"));
    if (mdi) {
      mdi->close();
      mdi->FormDestroy(mdi);
    }
    vensters.Voortgang.reset();
    vensters.Mdi.reset();
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    platform::ZetGebruikersDataMap("");
    platform::ZetProgrammaMap("");
    u_programma::ZetStandaardOpties();
    u_varia::BasisDir = basisDir_;
    u_varia::DatabaseNaam = databaseNaam_;
    u_varia::DatabaseGeldig = false;
  }

  u_varrdn::TBlok* Blok(int nummer) { return mdi->ZoekBlok(demo::Id(nummer)); }

  // The screen once Klaar holds on it (or the last one read when it never does).
  QImage Scherm(const std::function<bool(const QImage&)>& Klaar) {
    BaanSchermPomp([&] {
      laatste_ = BaanSchermBeeld();
      return Klaar(laatste_);
    });
    return laatste_;
  }

  // The colour of a panel's inside on the screen: the most common one within
  // its bevels (the caption may fill the narrow panel of the demo's width
  // from side to side, so no single pixel is sure to be beside it).
  static QColor Binnen(const QImage& beeld, const u_varrdn::TBlok* b) {
    const QRect r = b->Paneel->contentsRect().adjusted(2, 2, -2, -2);
    std::map<QRgb, int> tel;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QPoint p = b->Paneel->mapToGlobal(QPoint(x, y));
        if (beeld.rect().contains(p)) ++tel[beeld.pixel(p)];
      }
    QRgb meest = 0;
    int n = -1;
    for (const auto& [kleur, aantal] : tel)
      if (aantal > n) meest = kleur, n = aantal;
    return QColor::fromRgb(meest);
  }
  // A pixel of a panel's frame on the screen.
  static QPoint Rand(const u_varrdn::TBlok* b) { return b->Paneel->mapToGlobal(QPoint(b->Paneel->width() / 2, 0)); }

  QImage laatste_;
};

TEST_F(SchermBaan, ThePagesTabsShowTheDemosPageNames) {
  QTabBar* tabs = baov->tab_pagina;
  ASSERT_EQ(tabs->count(), 2);
  const QString namen[] = {"Station", "Binnenbaan"};
  schermhulp::TTreffer plek[2];
  Scherm([&](const QImage& beeld) {
    const schermhulp::TGrijs scherm = schermhulp::NaarGrijs(beeld);
    for (int i = 0; i < 2; ++i) {
      const QRect tab(tabs->mapToGlobal(tabs->tabRect(i).topLeft()), tabs->tabRect(i).size());
      // The text stands on the tab's own shade, taken at the middle of its left part.
      const QColor achter = beeld.pixelColor(tab.left() + 4, tab.center().y());
      plek[i] = schermhulp::Zoek(scherm, schermhulp::TekstBeeld(namen[i], tabs->font(), achter), tab);
    }
    return plek[0].Gevonden() && plek[1].Gevonden();
  });
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(plek[i].Gevonden()) << namen[i].toStdString() << " not on its tab (" << plek[i].fouten
                                    << " pixels differ)";
  // The tabs lie under the drawing, in the diagram's own window.
  EXPECT_GT(tabs->mapToGlobal(QPoint(0, 0)).y(), Blok(3)->Paneel->mapToGlobal(QPoint(0, 0)).y());
}

TEST_F(SchermBaan, BlockPanelsShowTheLookOfTheirState) {
  // The look "plb" of its own, so that it cannot pass for "pb".
  u_varia::TekstKleuren[3] = "16711680,16777215,1,1,2";
  u_varrdn::TBlok* vrij = Blok(4);
  u_varrdn::TBlok* bezet = Blok(1);
  u_lok::TLokRij* lok = bezet->Lok;
  ASSERT_NE(lok, nullptr) << "the demo's run state puts a train into block 1";
  EXPECT_EQ(bezet->Status, 2);
  EXPECT_EQ(bezet->StatusIndex, 2) << "the panel of a block the run state filled shows it";
  struct Geval {
    const char* naam;
    u_varrdn::TBlok* blok;
    bool doel;
    int index;
  } gevallen[] = {{"free block: pv", vrij, false, 0},
                  {"train without destination: pb", bezet, false, 2},
                  {"train with destination: plb", bezet, true, 3}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    if (g.doel) u_lok::ZetNaarBlok(lok, vrij, true);
    g.blok->ToonStatus();
    ASSERT_EQ(g.blok->StatusIndex, g.index);
    const u_varrdn::TBlokStijl stijl = u_varrdn::GeefBlokStijl(g.index);
    const QColor kleur = platform::NaarQColor(stijl.Kleur);
    const QImage beeld = Scherm([&](const QImage& b) { return Binnen(b, g.blok) == kleur; });
    EXPECT_EQ(Binnen(beeld, g.blok).name().toStdString(), kleur.name().toStdString());
    if (g.index == 0) {
      // "pv" has the colour of the background: its raised frame (outer bevel
      // stored as 3) tells the panel, lit along the top edge.
      const QColor licht = g.blok->Paneel->palette().color(QPalette::Light);
      EXPECT_EQ(stijl.BevelBuiten, 2);
      EXPECT_EQ(beeld.pixelColor(Rand(g.blok)).name().toStdString(), licht.name().toStdString());
    }
  }
  u_varia::TekstKleuren[3].clear();
}

TEST_F(SchermBaan, ATurnoutShowsItsPositionLegInTheColourLr) {
  ASSERT_FALSE(mdi->Wissels.empty());
  Wissels::TWissel* wissel = mdi->Wissels.front();
  const QColor lr = platform::NaarQColor(u_f_baov::Kleur("lr"));
  const QRect plek(wissel->mapToGlobal(QPoint(0, 0)), wissel->size());
  auto tel = [&](const QImage& beeld) {
    int n = 0;
    for (int y = plek.top(); y <= plek.bottom(); ++y)
      for (int x = plek.left(); x <= plek.right(); ++x) n += beeld.pixelColor(x, y) == lr;
    return n;
  };
  const QImage beeld = Scherm([&](const QImage& b) { return tel(b) >= 3; });
  EXPECT_GE(tel(beeld), 3) << "no leg in \"lr\" at turnout " << wissel->WisselNummer;
  // Beside the turnout the diagram's background.
  EXPECT_EQ(beeld.pixelColor(plek.topLeft() - QPoint(3, 3)).name().toStdString(),
            platform::NaarQColor(u_f_baov::Kleur("ba")).name().toStdString());
}

// The demo's track runs from panel to panel through the turnouts, and a
// block's own lines take the colour of its state: the lines of a station
// track that holds a train in the colour "lb", those of the free block 4 in
// "lv", and between two panels the track is drawn without a gap.
TEST_F(SchermBaan, TheTrackOfABlockThatHoldsATrainTakesItsColour) {
  u_varrdn::TBlok* bezet = Blok(1);
  u_varrdn::TBlok* vrij = Blok(4);
  ASSERT_NE(bezet->Lok, nullptr) << "the run state puts a train in station track 1";
  ASSERT_EQ(vrij->Lok, nullptr);
  ASSERT_FALSE(bezet->Lijnen.empty());
  ASSERT_FALSE(vrij->Lijnen.empty());
  const QColor lb = platform::NaarQColor(u_f_baov::Kleur("lb"));
  const QColor lv = platform::NaarQColor(u_f_baov::Kleur("lv"));
  ASSERT_NE(lb, lv);
  // Between the panel of track 1 and turnout 4, and right of the panel of
  // block 4 (both on the panels' middle line).
  const QPoint opBezet = baov->mapToGlobal(QPoint(400, 108));
  const QPoint opVrij = baov->mapToGlobal(QPoint(600, 108));
  const QImage beeld = Scherm([&](const QImage& b) { return b.pixelColor(opBezet) == lb && b.pixelColor(opVrij) == lv; });
  EXPECT_EQ(beeld.pixelColor(opBezet).name().toStdString(), lb.name().toStdString());
  EXPECT_EQ(beeld.pixelColor(opVrij).name().toStdString(), lv.name().toStdString());
  // Track 1's line runs on from the panel's right edge to turnout 4.
  const QPoint rand = bezet->Paneel->mapToGlobal(QPoint(bezet->Paneel->width(), bezet->Paneel->height() / 2));
  for (int x = rand.x() + 1; x < baov->mapToGlobal(QPoint(440, 0)).x(); ++x)
    ASSERT_EQ(beeld.pixelColor(x, rand.y()).name().toStdString(), lb.name().toStdString()) << "gap at x " << x;
}

}  // namespace
