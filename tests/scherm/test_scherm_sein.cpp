// The signal-types window, the Dutch picture chooser and the results of the
// logical actions on a real X server (Xvfb): a generated Dutch signal type
// shows its lit lamps in pure red, green and yellow; the chooser frames the
// preselected picture, and the one clicked next; the results window shows
// its group box with the groups in use. The screens are kept beside the test
// program as "scherm_sein.png", "scherm_seke.png", "scherm_seke_klik.png" and
// "scherm_loac.png".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QScreen>
#include <QThread>
#include <functional>
#include <memory>

#include "Sein.h"
#include "SeinBeeld.h"
#include "berichten.h"
#include "inifile.h"
#include "schermhulp.h"
#include "schermtekst.h"
#include "tijdelijkemap.h"
#include "ToviCheckListbox.h"
#include "u_f_loac.h"
#include "u_f_seaa.h"
#include "u_f_seke.h"
#include "u_f_sein.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "veilig.h"

namespace {

// A database of its own with the three default aspects of a new database.
class SchermSein : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "zonder X-server (xvfb-run) heeft deze test geen zin";
    u_varia::BasisDir = map_.Pad() + "databases";
    u_varia::DatabaseNaam = "seinen";
    // An earlier test may have left the program on its demo: this database is our own.
    u_varia::DemoDatabase = false;
    const std::string db = u_varia::BasisDir + "/seinen/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(db)));
    ASSERT_TRUE(platform::SchrijfBestandVeilig(db + "zord.dba", ""));
    u_varfil::LeesAlleFiles();
    u_varia::IniFile = std::make_unique<platform::TIniFile>(db + "zorv.dba");
    u_varia::DigitaalSysteem = 0;
    const char* namen[] = {"rood", "groen", "geel"};
    const char* oms[] = {"Rood", "Groen", "Geel"};
    const uint8_t betekenis[] = {0, 2, 1};
    for (int i = 0; i < 3; ++i) {
      u_varfil::TFileSeBe* r = u_varfil::LeesSebe("");
      r->oms = oms[i];
      r->betekenis = betekenis[i];
      ASSERT_TRUE(u_varfil::SchrijfSebe(r, u_prcfil::GeefSeinStandNaam(r)));
      u_varia::IniFile->WriteInteger("Seinen", namen[i], r->id);
    }
  }
  void TearDown() override {
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    u_varia::BasisDir = basisDir_;
    u_varia::DatabaseNaam = databaseNaam_;
    u_varia::DigitaalSysteem = digitaal_;
    u_varia::DemoDatabase = demo_;
  }
  // The screen pixel of the lit lamp of a colour in a picture.
  static QRgb LampOpScherm(const QImage& scherm, const Wissels::TSein* p, unsigned kleur, bool& gevonden) {
    gevonden = false;
    for (const SeinBeeld::Lamp& l : SeinBeeld::Lampen(p->GeladenBeeld))
      if (l.aan && l.kleur == kleur) {
        gevonden = true;
        const QPoint plek = p->mapToGlobal(QPoint(l.x + 1, l.y));
        return scherm.pixel(plek) & 0xFFFFFF;
      }
    return 0;
  }
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map_;
  const std::string basisDir_ = u_varia::BasisDir, databaseNaam_ = u_varia::DatabaseNaam;
  const uint8_t digitaal_ = u_varia::DigitaalSysteem;
  const bool demo_ = u_varia::DemoDatabase;
};

TEST_F(SchermSein, GeneratedDutchSignalShowsItsLampsInPureColours) {
  {
    u_f_seaa::Tf_seaa d(nullptr);
    d.chk_nederlands->setChecked(true);
    d.but_okeClick();
  }
  ASSERT_TRUE(u_varia::IniFile->ReadString("Seinen", "stelsel", "").find(">0<") != std::string::npos)
      << vanger.Teksten();
  u_f_sein::Tf_sein w(nullptr, nullptr);
  w.ZetLijst(u_varfil::LijstSein.get());
  const QList<QListWidgetItem*> regels = w.lst_records->findItems("NL: + cijfer 3Bits", Qt::MatchExactly);
  ASSERT_EQ(regels.size(), 1);
  w.lst_records->setCurrentItem(regels.front());
  w.lst_recordsClick();
  w.resize(1100, 620);
  w.show();
  ASSERT_TRUE(schermhulp::Pomp([&] { return w.isVisible() && w.sei_plaat[3]->isVisible(); }));
  schermhulp::Pomp([] { return false; }, 500);
  const QImage scherm = schermhulp::Beeld();
  schermhulp::Bewaar(scherm, "scherm_sein.png");
  struct Geval {
    int rij;
    unsigned kleur;
  };
  const Geval gevallen[] = {{0, 0xFF0000}, {1, 0x00FF00}, {3, 0xFFFF00}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.rij);
    bool gevonden = false;
    const QRgb pixel = LampOpScherm(scherm, w.sei_plaat[static_cast<size_t>(g.rij)], g.kleur, gevonden);
    ASSERT_TRUE(gevonden) << w.sei_plaat[static_cast<size_t>(g.rij)]->GeladenBeeld;
    EXPECT_EQ(pixel, g.kleur);
  }
}

TEST_F(SchermSein, DutchChooserFramesThePreselectedPicture) {
  u_f_seke::Tf_seke1 k;
  k.ZetGekozenPlaatje("N8BGE");
  k.show();
  ASSERT_TRUE(schermhulp::Pomp([&] { return k.isVisible() && k.Bevel1->isVisible(); }));
  schermhulp::Pomp([] { return false; }, 500);
  const QImage scherm = schermhulp::Beeld();
  schermhulp::Bewaar(scherm, "scherm_seke.png");
  // The frame's top line, half-way, stands dark on the screen.
  const schermhulp::TGrijs grijs = schermhulp::NaarGrijs(scherm);
  const QPoint boven = k.Bevel1->mapToGlobal(QPoint(k.Bevel1->width() / 2, 0));
  EXPECT_TRUE(grijs.Donker(boven.x(), boven.y())) << grijs.Waarde(boven.x(), boven.y());
  // The preview shows the yellow lamp lit.
  bool gevonden = false;
  EXPECT_EQ(LampOpScherm(scherm, k.Sein00, 0xFFFF00, gevonden), 0xFFFF00u);
  EXPECT_TRUE(gevonden);
  // The frame surrounds the picture chosen.
  const Wissels::TSein* geel = k.Zoek("N8BGE");
  EXPECT_EQ(k.Bevel1->parentWidget(), geel->parentWidget());
  EXPECT_TRUE(k.Bevel1->geometry().contains(geel->geometry()));
}

TEST_F(SchermSein, DutchChooserMovesTheFrameToThePictureClicked) {
  u_f_seke::Tf_seke1 k;
  k.ZetGekozenPlaatje("N8BGE");
  k.show();
  ASSERT_TRUE(schermhulp::Pomp([&] { return k.isVisible() && k.Bevel1->isVisible(); }));
  Wissels::TSein* groen = k.Zoek("N8BGR");
  ASSERT_NE(groen, nullptr);
  QTest::mouseClick(groen, Qt::LeftButton, {}, QPoint(groen->width() / 2, groen->height() / 2));
  schermhulp::Pomp([] { return false; }, 500);
  const QImage scherm = schermhulp::Beeld();
  schermhulp::Bewaar(scherm, "scherm_seke_klik.png");
  EXPECT_EQ(k.GekozenCode, "N8BGR");
  EXPECT_TRUE(k.BitBtn1->isEnabled());
  // The frame left the yellow picture for the green one, and stands dark on
  // the screen above it.
  EXPECT_EQ(k.Bevel1->parentWidget(), groen->parentWidget());
  EXPECT_TRUE(k.Bevel1->geometry().contains(groen->geometry()));
  EXPECT_NE(k.Bevel1->parentWidget(), k.Zoek("N8BGE")->parentWidget());
  const schermhulp::TGrijs grijs = schermhulp::NaarGrijs(scherm);
  const QPoint boven = k.Bevel1->mapToGlobal(QPoint(k.Bevel1->width() / 2, 0));
  EXPECT_TRUE(grijs.Donker(boven.x(), boven.y())) << grijs.Waarde(boven.x(), boven.y());
  // The preview now shows the green lamp lit, and no yellow one.
  bool gevonden = false;
  EXPECT_EQ(LampOpScherm(scherm, k.Sein00, 0x00FF00, gevonden), 0x00FF00u);
  EXPECT_TRUE(gevonden);
  LampOpScherm(scherm, k.Sein00, 0xFFFF00, gevonden);
  EXPECT_FALSE(gevonden);
}

TEST_F(SchermSein, LogicalActionResultsShowTheGroupsInUse) {
  struct Actie {
    const char* naam;
    uint8_t soort;
    int8_t groep;
    bool waarde;
  };
  const Actie acties[] = {
      {"Sein vrij", 0, 1, true}, {"Overweg dicht", 0, 3, false}, {"Poort", 48, 3, false}, {"Los", 0, -1, false}};
  for (const Actie& a : acties) {
    u_varfil::TFileAclo* r = u_varfil::LeesAclo("");
    r->omschrijving = a.naam;
    r->actie = a.soort;
    r->groep = a.groep;
    r->waarde = a.waarde;
    ASSERT_TRUE(u_varfil::SchrijfAclo(r)) << vanger.Teksten();
  }
  u_f_loac::Tf_loac w(nullptr, nullptr);
  w.Toon();
  w.resize(420, 330);
  ASSERT_TRUE(schermhulp::Pomp([&] { return w.isVisible() && w.Filter.grb_groep->isVisible(); }));
  schermhulp::Pomp([] { return false; }, 500);
  schermhulp::Bewaar(schermhulp::Beeld(), "scherm_loac.png");
  // Only the boxes of groups 1 and 3 stand in the group box.
  for (int g = 0; g <= 9; ++g) {
    SCOPED_TRACE(g);
    EXPECT_EQ(w.Filter.chk_groep[static_cast<size_t>(g)]->isVisible(), g == 1 || g == 3);
  }
  EXPECT_TRUE(schermtekst::ToontTekst(w.Filter.grb_groep, "Toon groep"));
  EXPECT_TRUE(schermtekst::ToontTekst(w.Filter.grb_tekst, "Begint met"));
  // Every action has its line; the computed one is marked, the true one ticked.
  ASSERT_EQ(w.chk_actieslogisch->count(), 4);
  EXPECT_TRUE(schermtekst::ToontTekst(w.chk_actieslogisch, "(*) Poort"));
  EXPECT_TRUE(schermtekst::ToontTekst(w.chk_actieslogisch, "Overweg dicht"));
  const QList<QListWidgetItem*> vrij = w.chk_actieslogisch->findItems("Sein vrij", Qt::MatchExactly);
  ASSERT_EQ(vrij.size(), 1);
  EXPECT_TRUE(w.chk_actieslogisch->IsAangevinkt(w.chk_actieslogisch->row(vrij.front())));
  // Ticking group 3 leaves its two actions on the screen.
  QTest::mouseClick(w.Filter.chk_groep[3], Qt::LeftButton, {}, QPoint(4, w.Filter.chk_groep[3]->height() / 2));
  ASSERT_TRUE(schermhulp::Pomp([&] { return w.chk_actieslogisch->count() == 2; }));
  schermhulp::Pomp([] { return false; }, 300);
  EXPECT_TRUE(schermtekst::ToontTekst(w.chk_actieslogisch, "Overweg dicht"));
  EXPECT_FALSE(schermtekst::ToontTekst(w.chk_actieslogisch, "Sein vrij"));
}

}  // namespace
