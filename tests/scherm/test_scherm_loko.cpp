// The locomotive editor and the crane window on a real X server (Xvfb): the
// page "Algemeen" shows the locomotive's picture, "Functies" its functions,
// "Functies uitgebreid" the grid of train events with the action of an
// extended function, and "Extra functies" the crane page with its sliders.
// The screens are kept beside the test program as scherm_loko_*.png.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <functional>

#include "u_centralelink.h"
#include "../locos/lokdbhulp.h"
#include "ansi.h"
#include "schermhulp.h"
#include "schermtekst.h"
#include "u_f_extr.h"
#include "u_f_loko.h"
#include "u_lokfunctie.h"

namespace {

// Whether a text stands on the screen inside a widget, drawn in its font.
bool LokSchermToont(const QWidget* W, const std::string& Tekst) {
  return schermtekst::ToontTekst(W, platform::NaarQString(Tekst));
}

class SchermLoko : public LokDbTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "zonder X-server (xvfb-run) heeft deze test geen zin";
    demo_ = u_varia::DemoDatabase;
    u_varia::DemoDatabase = false;
    OpenDb({"TYPE1\tGoederen\t", "LOKO1\tBR 44\tBR44\tlok.bmp\t1\t3\t0\t0\t1\t"});
    ASSERT_TRUE(QFile::copy(QDir::cleanPath(ZORV_TEST_DATA "/../../locos/data/Blok.dba"),
                            QString::fromStdString(DbMap() + "Blok.dba")));
    geldig_ = u_varia::DatabaseGeldig;
    u_varia::DatabaseGeldig = true;
    plaatjes_ = u_varia::PlaatjesDir;
    u_varia::PlaatjesDir = DbMap() + "plaatjes";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(u_varia::PlaatjesDir)));
    // A picture in one pure colour, so that the screen can be read back.
    QImage beeld(160, 90, QImage::Format_RGB32);
    beeld.fill(QColor(0, 0, 255));
    ASSERT_TRUE(beeld.save(QString::fromStdString(u_varia::PlaatjesDir + "/lok.bmp")));
    mdi->Centralelink().MaxLocFuncties = 28;
    u_lokfunctie::TFunctieLijsten f = u_lokfunctie::MaakLijsten(28, 4);
    f.Lok[0].Omschrijving = "Frontlicht";
    f.Lok[0].Aansturen = true;
    f.Lok[3].Omschrijving = "Fluit";
    f.Lok[3].Gedrag = u_lokfunctie::kUitgebreid;
    f.Lok[3].Aansturen = true;
    u_varfil::TFileLoko* lok = u_varfil::ZoekRecord(1, u_varfil::LijstLoko);
    lok->func = u_lokfunctie::SchrijfFuncties(f);
    ASSERT_TRUE(u_varfil::SchrijfLoko(lok));
    u_varfil::TLokfLijst lf(1);
    lf[0].BlokIdUit = -1;
    lf[0].LocFunc = std::string("\x83:DA", 4);  // "Arriveert in blok en stopt": Fluit "Aan"
    u_varfil::SchrijfLokf(1, lf);
  }
  void TearDown() override {
    u_varia::DatabaseGeldig = geldig_;
    u_varia::PlaatjesDir = plaatjes_;
    u_varia::DemoDatabase = demo_;
    LokDbTest::TearDown();
  }
  u_f_loko::Tf_loko* Editor() {
    auto* w = new u_f_loko::Tf_loko(mdi->MdiArea);
    mdi->f_loko = w;
    w->ZetLijst(u_varfil::LijstLoko.get());
    w->Toon();
    // Room for the whole page "Algemeen".
    mdi->resize(1200, 1000);
    if (QWidget* kader = w->parentWidget()) kader->resize(900, 880);
    w->lst_records->setCurrentRow(0);
    return w;
  }
  bool geldig_ = false, demo_ = false;
  std::string plaatjes_;
};

TEST_F(SchermLoko, GeneralPageShowsThePicture) {
  u_f_loko::Tf_loko* w = Editor();
  ASSERT_TRUE(schermhulp::Pomp([&] { return w->ima_picture->isVisible() && !w->ima_picture->pixmap().isNull(); }));
  schermhulp::Pomp([] { return false; }, 400);
  const QImage scherm = schermhulp::Beeld();
  schermhulp::Bewaar(scherm, "scherm_loko_algemeen.png");
  const QPoint midden = w->ima_picture->mapToGlobal(w->ima_picture->rect().center());
  EXPECT_EQ(scherm.pixel(midden) & 0xFFFFFF, 0x0000FFu) << "the blue picture stands in its place";
  EXPECT_EQ(platform::NaarAnsi(w->edi_naam->text()), "BR 44");
  EXPECT_TRUE(LokSchermToont(w->edi_naam, "BR 44"));
}

TEST_F(SchermLoko, FunctionsPageListsTheFunctions) {
  u_f_loko::Tf_loko* w = Editor();
  w->PageControl1->setCurrentWidget(w->tab_functies);
  ASSERT_TRUE(schermhulp::Pomp([&] { return w->lst_funcloc->isVisible(); }));
  schermhulp::Pomp([] { return false; }, 400);
  const QImage scherm = schermhulp::Beeld();
  schermhulp::Bewaar(scherm, "scherm_loko_functies.png");
  const QString eerste = w->lst_funcloc->item(0)->text();
  EXPECT_TRUE(eerste.contains("Frontlicht")) << eerste.toStdString();
  // A whole line, as the list draws it (the first one runs past the edge).
  EXPECT_EQ(platform::NaarAnsi(w->lst_funcloc->item(3)->text()), "4: Fluit / Uitgebreid");
  EXPECT_TRUE(LokSchermToont(w->lst_funcloc->viewport(), "4: Fluit / Uitgebreid"));
}

TEST_F(SchermLoko, ExtendedFunctionsGridShowsTheAction) {
  u_f_loko::Tf_loko* w = Editor();
  w->PageControl1->setCurrentWidget(w->tab_fuitgebreid);
  ASSERT_TRUE(schermhulp::Pomp([&] { return w->grd_items->isVisible(); }));
  schermhulp::Pomp([] { return false; }, 400);
  const QImage scherm = schermhulp::Beeld();
  schermhulp::Bewaar(scherm, "scherm_loko_uitgebreid.png");
  ASSERT_EQ(w->grd_items->columnCount(), 3) << "event, Fluit, Licht";
  EXPECT_EQ(w->grd_items->horizontalHeaderItem(1)->text(), "Fluit");
  EXPECT_EQ(w->grd_items->item(0, 1)->text(), "Aan");
  EXPECT_EQ(platform::NaarAnsi(w->cmb_blokfunc->currentText()), "In ieder blok");
  // The first row's cell shows "Aan", the first column the event.
  EXPECT_TRUE(LokSchermToont(w->grd_items->viewport(), "Aan"));
  EXPECT_TRUE(LokSchermToont(w->grd_items->viewport(), "Arriveert in blok en stopt"));
}

TEST_F(SchermLoko, CraneWindowShowsItsPage) {
  u_varia::DigitaalSysteem = 10;  // Ecos
  u_varia::IngesteldDigitaalSysteem = 10;
  auto* w = new u_f_extr::Tf_extr(mdi->MdiArea);
  w->Toon();
  if (QWidget* kader = w->parentWidget()) kader->resize(760, 560);
  w->cmb_kraantype->setCurrentIndex(1);
  w->KiesKraanType(1);
  ASSERT_TRUE(schermhulp::Pomp([&] { return w->trb_hijs->isVisible(); }));
  schermhulp::Pomp([] { return false; }, 400);
  const QImage scherm = schermhulp::Beeld();
  schermhulp::Bewaar(scherm, "scherm_loko_extra.png");
  EXPECT_EQ(w->windowTitle(), "Extra functies");
  EXPECT_TRUE(w->trb_arm->isVisible());
  EXPECT_TRUE(LokSchermToont(w->but_richting, "Richting"));
  // Like the crane tests: no refusals when the window goes with the main window.
  w->Opnemen = w->Afspelen = false;
  w->VoorVrijgeven();
  delete w->Kader();
}

}  // namespace
