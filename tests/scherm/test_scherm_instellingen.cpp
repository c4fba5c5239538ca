// The per-database settings dialog on its tab "Kleuren" and the resets
// window on a real X server (Xvfb): the colour preview draws the scheme's
// free-line colour on its background colour, and the resets window shows its
// group's title. The screens are kept beside the test program as
// "scherm_kleuren.png" and "scherm_init.png".
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QThread>
#include <QWindow>
#include <functional>
#include <memory>

#include "berichten.h"
#include "inifile.h"
#include "kleur.h"
#include "schermhulp.h"
#include "tijdelijkemap.h"
#include "u_f_init.h"
#include "u_f_inst.h"
#include "u_f_mdi.h"
#include "u_instellingen.h"
#include "u_varia.h"

namespace {

class SchermInstellingen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "zonder X-server (xvfb-run) heeft deze test geen zin";
    oudePoorten_ = u_f_inst::SeriePoorten;
    u_f_inst::SeriePoorten = [] { return std::vector<std::string>{"COM1"}; };
    u_varia::DemoDatabase = false;
    u_varia::IniFile = std::make_unique<platform::TIniFile>(
        map_.Schrijf("zorv.ini", "[Instellingen]\r\ncommport=0\r\nwisinterval=200\r\n"));
    for (const auto& s : u_instellingen::InstellingSleutels()) u_instellingen::LeesSleutel(*u_varia::IniFile, s);
  }
  void TearDown() override {
    u_varia::IniFile.reset();
    u_f_inst::SeriePoorten = oudePoorten_;
    u_varia::DemoDatabase = demo_;
  }
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map_;
  decltype(u_f_inst::SeriePoorten) oudePoorten_;
  const bool demo_ = u_varia::DemoDatabase;
};

TEST_F(SchermInstellingen, TheColourTabPreviewDrawsTheFreeLineOnTheBackground) {
  u_f_mdi::Tf_mdi mdi;
  u_f_inst::Tf_inst dialoog(mdi);
  dialoog.FormShow();
  // Colours no style draws by itself: the preview's are the scheme's.
  dialoog.Bewerkt.Kleuren[8] = 0x00204060;  // background, stored as 00BBGGRR
  dialoog.Bewerkt.Kleuren[0] = 0x0000C8FF;  // free line
  dialoog.show();
  dialoog.pagecontrol1->setCurrentIndex(6);
  QWidget* voorbeeld = dialoog.findChild<QWidget*>("PaintBox1");
  ASSERT_NE(voorbeeld, nullptr);
  ASSERT_TRUE(schermhulp::Pomp([&] {
    return voorbeeld->isVisible() && dialoog.windowHandle() && dialoog.windowHandle()->isExposed();
  }));
  voorbeeld->update();
  QImage scherm;
  const QColor achter = platform::NaarQColor(dialoog.Bewerkt.Kleuren[8]);
  const QColor lijn = platform::NaarQColor(dialoog.Bewerkt.Kleuren[0]);
  // The free line runs beside its label "Vrije lijn".
  QLabel* label = dialoog.findChild<QLabel*>("lbl_lijnvrij");
  ASSERT_NE(label, nullptr);
  const int y = voorbeeld->mapFromGlobal(label->mapToGlobal(label->rect().center())).y();
  const QPoint opLijn = voorbeeld->mapToGlobal(QPoint(voorbeeld->width() - 3, y));
  const QPoint ernaast = voorbeeld->mapToGlobal(QPoint(voorbeeld->width() - 3, y + 5));
  const bool gezien = schermhulp::Pomp([&] {
    scherm = schermhulp::Beeld();
    return QColor(scherm.pixel(opLijn)) == lijn && QColor(scherm.pixel(ernaast)) == achter;
  });
  schermhulp::Bewaar(scherm, "scherm_kleuren.png");
  EXPECT_TRUE(gezien) << "line " << QColor(scherm.pixel(opLijn)).name().toStdString() << ", beside it "
                      << QColor(scherm.pixel(ernaast)).name().toStdString();
  EXPECT_EQ(dialoog.pagecontrol1->tabText(6).remove('&').toStdString(), "Kleuren");
}

TEST_F(SchermInstellingen, TheResetsWindowShowsItsButtons) {
  u_f_mdi::Tf_mdi mdi;
  // On its own on the screen, as a window the operator dragged out of the area.
  auto* init = new u_f_init::Tf_init(nullptr, mdi);
  init->Toon();
  init->resize(640, 520);
  ASSERT_TRUE(schermhulp::Pomp([&] { return init->isVisible() && init->but_clearall->isVisible(); }));
  const schermhulp::TGrijs titel = schermhulp::TekstBeeld("Diverse initialisaties", "QGroupBox");
  const QRect venster(init->mapToGlobal(QPoint(0, 0)), init->size());
  QImage scherm;
  schermhulp::TTreffer plek;
  schermhulp::Pomp([&] {
    scherm = schermhulp::Beeld();
    plek = schermhulp::Zoek(schermhulp::NaarGrijs(scherm), titel, venster);
    return plek.Gevonden();
  });
  schermhulp::Bewaar(scherm, "scherm_init.png");
  EXPECT_TRUE(plek.Gevonden()) << "the group's title: best place " << plek.fouten << " pixels differ";
  EXPECT_TRUE(init->but_clearall->isVisible());
  EXPECT_EQ(init->but_clearall->text().toStdString(), "Schoon alle standen");
  delete init;
}

}  // namespace
