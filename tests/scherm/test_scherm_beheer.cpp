// The administration windows on a real X server (Xvfb):
// - the hardware test window's feedback page, run against a Selectrix
//   station played on a pseudo-terminal whose feedback addresses have inputs
//   set: the inputs lit stand on the screen in the highlight colour, the
//   others not, each with its number;
// - the new-database wizard's last page after a Lenz database was made.
// The screens are kept beside the test program as "scherm_testvenster.png"
// and "scherm_nwdb.png".
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "../app/mdihulp.h"
#include "U_basis.h"
#include "mappen.h"
#include "nepcentrale.h"
#include "schermhulp.h"
#include "schermtekst.h"
#include "tijdelijkemap.h"
#include "u_f_nwdb.h"
#include "u_f_test.h"
#include "u_testvenster.h"
#include "u_varia.h"
#include "stillespelers.h"

namespace {

// The screen pixel a few pixels inside the label's top left corner, where
// its background shows and no glyph stands.
QRgb BeheerAchtergrond(const QImage& scherm, const QLabel* l) {
  return scherm.pixel(l->mapToGlobal(QPoint(2, 2))) & 0xFFFFFF;
}

// The main window without its sounds: the test machines have
// no sound device.
class BeheerStilleMdi : public u_f_mdi::Tf_mdi {
 public:
  BeheerStilleMdi() { Geluiden().ZetSpelers(std::make_unique<testhulp::StilleSpelers>()); }
};

class SchermBeheer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "zonder X-server (xvfb-run) heeft deze test geen zin";
  }
  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
};

TEST_F(SchermBeheer, FeedbackPageShowsTheStationsInputsLit) {
  SelectrixInstellingen selectrix{60000};
  LopendeKlok klok;
  stationtest::TNepCentrale centrale;
  ASSERT_TRUE(centrale.Gereed());
  // Address 2: inputs 1 and 2; address 3: inputs 4 and 8.
  centrale.ZetWaarde(2, 0x03);
  centrale.ZetWaarde(3, 0x88);
  setenv("ZORV_COM7", centrale.Pad().c_str(), 1);
  u_f_test::RegistreerTestVenster();
  std::unique_ptr<u_f_mdi::Tf_mdi> mdi = std::make_unique<BeheerStilleMdi>();
  mdi->BaanGeladen = true;
  mdi->resize(1200, 900);
  mdi->show();
  mdi->ma_centraleClick(mdi->ma_centrale);
  ASSERT_TRUE(PompTot([&] { return mdi->CommGereed || !mdi->BesturingBezig(); }, 10000)) << vanger.Teksten();
  ASSERT_TRUE(mdi->CommGereed) << vanger.Teksten();
  mdi->ma_testClick();
  QPointer<u_f_test::Tf_test> v = qobject_cast<u_f_test::Tf_test*>(u_varia::TestVenster.data());
  ASSERT_TRUE(v) << vanger.Teksten();
  v->PageControl1->setCurrentIndex(u_f_test::kBezetmelders);
  ASSERT_EQ(v->PageControl1->currentIndex(), u_f_test::kBezetmelders);
  ASSERT_EQ(v->PageControl1->tabText(u_f_test::kBezetmelders), "Bezetmelder(s)");
  ASSERT_EQ(v->lbl_bztnr.size(), 128u);
  // A value counts once it was read twice alike.
  v->tim_testTimer();
  v->tim_testTimer();
  ASSERT_TRUE(schermhulp::Pomp([&] { return v && v->isVisible() && v->lbl_bztnr[16]->isVisible(); }));
  schermhulp::Pomp([] { return false; }, 500);
  const QImage scherm = schermhulp::Beeld();
  schermhulp::Bewaar(scherm, "scherm_testvenster.png");

  const QRgb licht = QApplication::palette().color(QPalette::Highlight).rgb() & 0xFFFFFF;
  struct Geval {
    size_t index;
    const char* tekst;
    bool aan;
  };
  const Geval gevallen[] = {
      {16, "2.1", true},  {17, "2.2", true},  {18, "2.3", false}, {23, "2.8", false},
      {24, "3.1", false}, {27, "3.4", true},  {31, "3.8", true},  {0, "0.1", false},
  };
  const QRgb lichtTekst = QApplication::palette().color(QPalette::HighlightedText).rgb() & 0xFFFFFF;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.tekst);
    QLabel* l = v->lbl_bztnr[g.index];
    ASSERT_EQ(l->text(), g.tekst);
    if (g.aan) {
      // Highlighted, its number in the light highlighted text colour (the
      // glyphs' smoothed edges come near it).
      EXPECT_EQ(BeheerAchtergrond(scherm, l), licht);
      const QImage vak = schermtekst::SchermVan(l);
      int tekstPixels = 0;
      for (int y = 0; y < vak.height(); ++y)
        for (int x = 0; x < vak.width(); ++x) tekstPixels += qGray(vak.pixel(x, y)) >= qGray(lichtTekst) - 40;
      EXPECT_GE(tekstPixels, 8);
    } else {
      EXPECT_NE(BeheerAchtergrond(scherm, l), licht);
      EXPECT_TRUE(schermtekst::StaatIn(schermtekst::SchermVan(l), g.tekst, l->font()));
    }
  }

  vanger.antwoorden.push_back(platform::mrNo);
  delete v.data();
  mdi->ma_centraleClick(mdi->ma_centrale);
  PompTot([&] { return !mdi->BesturingBezig(); });
  mdi.reset();
  unsetenv("ZORV_COM7");
}

TEST_F(SchermBeheer, NewDatabaseWizardEndsOnItsLastPage) {
  testhulp::TijdelijkeMap map;
  const std::string basisDir = u_varia::BasisDir;
  platform::ZetGebruikersDataMap(map.Pad() + "data/");
  u_varia::BasisDir = map.Pad() + "databases";
  U_basis::MaakMap(u_varia::BasisDir);
  {
    u_f_nwdb::Tf_nwdb w({"COM1", "COM3"});
    w.resize(560, 400);
    w.show();
    ASSERT_TRUE(schermhulp::Pomp([&] { return w.isVisible() && w.Pagina() == 0; }));
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 1);
    w.edt_dbnaam->setText("Lenzbaan");
    w.cmb_digsys->setCurrentIndex(w.cmb_digsys->findText("Lenz"));
    ASSERT_GE(w.cmb_digsys->currentIndex(), 0);
    w.cmb_commport->setCurrentIndex(1);
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 2) << vanger.Teksten();
    schermhulp::Pomp([] { return false; }, 500);
    const QImage scherm = schermhulp::Beeld();
    schermhulp::Bewaar(scherm, "scherm_nwdb.png");

    // The last page stands on the screen: its text, the way back and on
    // closed, the button that ends the wizard.
    const QWidget* pagina = w.nbk_pagina->currentWidget();
    ASSERT_TRUE(pagina->isVisible());
    const QLabel* tekst = pagina->findChild<QLabel*>();
    ASSERT_NE(tekst, nullptr);
    EXPECT_TRUE(tekst->text().startsWith("De database is aangemaakt."));
    EXPECT_TRUE(schermtekst::StaatIn(schermtekst::SchermVan(tekst), "De database is aangemaakt.", tekst->font()));
    EXPECT_FALSE(w.but_next->isEnabled());
    EXPECT_FALSE(w.but_prev->isEnabled());
    EXPECT_EQ(w.but_annuleer->text(), "&Einde");
    // The "E" stands underlined as the button's key: the rest of the word.
    EXPECT_TRUE(schermtekst::StaatIn(schermtekst::SchermVan(w.but_annuleer), "inde", w.but_annuleer->font()));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(u_varia::BasisDir + "/Lenzbaan/zorv.ini")));
  }
  u_varia::BasisDir = basisDir;
  platform::ZetGebruikersDataMap("");
}

}  // namespace
