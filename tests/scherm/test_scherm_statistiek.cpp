// The statistics window after a scripted run, the day statistics of three
// locos and the export dialog on a real X server (Xvfb). The screens are
// kept beside the test program as "scherm_stat.png", "scherm_dsta.png" and
// "scherm_prke.png".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QChartView>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QThread>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "ToviGraph.h"
#include "inifile.h"
#include "schermhulp.h"
#include "tijdelijkemap.h"
#include "u_f_dsta.h"
#include "u_f_prke.h"
#include "u_f_stat.h"
#include "u_lok_rij.h"
#include "u_varia.h"

namespace {

// Feeds three windows fixed data and judges them by a grab of the whole screen, so the checks
// cover what was really painted as well as widget state. Each test shows its window, runs events
// until it is visible, runs them a fixed time longer so that painting can finish, and only then
// grabs, saves and measures the image. Colours are checked by counting exact pixels inside a
// widget's screen area, captions by searching for a rendered text image. For the length of each
// test the fixture puts a settings file from a temporary directory in the global's place.
bool StatSchermPomp(const std::function<bool()>& Klaar, int Grens = 10000) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < Grens) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (Klaar()) return true;
    QThread::msleep(20);
  }
  // One last look, so a condition met during the final sleep still counts. A condition that is
  // always false makes this a plain wait of Grens milliseconds in which events keep running.
  return Klaar();
}

// Window 0 means the whole screen, so a point from mapToGlobal can index the image directly,
// provided the primary screen starts at 0,0 with a pixel ratio of 1.
QImage StatSchermBeeld() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

void StatSchermBewaar(const QImage& beeld, const char* naam) {
  beeld.save(QFileInfo(QCoreApplication::applicationFilePath()).dir().filePath(naam));
}

// The pixels of exactly one colour inside a widget's place on the screen,
// and the rows they stand on.
struct TKleurTelling {
  int aantal = 0;
  // Distinct rows counted from the widget's top, 0 being the highest; compare them only between
  // counts over the same widget.
  std::set<int> rijen;
};
TKleurTelling StatTelKleur(const QImage& scherm, const QWidget* w, QRgb kleur) {
  TKleurTelling t;
  const QPoint o = w->mapToGlobal(QPoint(0, 0));
  for (int y = 0; y < w->height(); ++y)
    for (int x = 0; x < w->width(); ++x) {
      const QPoint p = o + QPoint(x, y);
      // Points outside the grab are skipped before the pixel is read. The mask drops the alpha
      // byte, so 0xFFFFFF00 matches 0xFFFF00, while blended edge pixels do not count.
      if (!scherm.rect().contains(p) || (scherm.pixel(p) & 0xFFFFFF) != (kleur & 0xFFFFFF)) continue;
      ++t.aantal;
      t.rijen.insert(y);
    }
  return t;
}

class SchermStatistiek : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "zonder X-server (xvfb-run) heeft deze test geen zin";
    oudIni_ = std::move(u_varia::IniFile);
    u_varia::IniFile = std::make_unique<platform::TIniFile>(map_.Pad() + "zorv.dba");
    u_varia::IniFile->WriteInteger("FStat", "updsnl", 0);
  }
  void TearDown() override { u_varia::IniFile = std::move(oudIni_); }
  testhulp::TijdelijkeMap map_;
  std::unique_ptr<platform::TIniFile> oudIni_;
};

TEST_F(SchermStatistiek, StatisticsAfterARunShowMovingTrainsInTheirGraph) {
  // Three minutes of a run: the number of running trains rises and falls.
  std::vector<u_f_stat::TMeting> metingen;
  for (int s = 0; s < 180; ++s) {
    u_f_stat::TMeting m;
    // Swings between 1 and 7 trains in waves of about 94 samples: s = 0 gives 4, s = 24 gives 7, s
    // = 70 gives 1.
    const int treinen = static_cast<int>(std::lround(4 + 3 * std::sin(s / 15.0)));
    m.Cycli = 600;
    // A sum over the cycles, so dividing by Cycli gives the number of trains back: 4 trains make
    // 2400 over 600 cycles.
    m.RijdendSom = treinen * m.Cycli;
    m.Snelheid = 10.0 * treinen;
    m.CycliPerSeconde = 600;
    m.Geheugen = 50000;
    m.Bezetmeldingen = s % 4;
    m.LocOpdrachten = treinen;
    m.WisselOpdrachten = s % 3;
    metingen.push_back(m);
  }
  u_f_stat::Tf_stat w(nullptr, nullptr);
  // The window gets a pointer to the local vector, which must outlive it; being declared first, it
  // is destroyed last.
  w.Metingen = [&metingen] { return &metingen; };
  w.Toon();
  w.resize(700, 560);
  ASSERT_TRUE(StatSchermPomp([&] { return w.isVisible() && w.gra_rijdend->isVisible(); }));
  StatSchermPomp([] { return false; }, 500);
  const QImage scherm = StatSchermBeeld();
  StatSchermBewaar(scherm, "scherm_stat.png");
  // The graph's caption stands on the screen.
  const QRect venster(w.mapToGlobal(QPoint(0, 0)), w.size());
  EXPECT_TRUE(schermhulp::Zoek(schermhulp::NaarGrijs(scherm),
                               schermhulp::TekstBeeld("Rijdende treinen", QApplication::font("QGroupBox")), venster)
                  .Gevonden());
  // The values: a yellow line that goes up and down over the green grid.
  const TKleurTelling lijn = StatTelKleur(scherm, w.gra_rijdend->GrafiekPaneel(), QColor(Qt::yellow).rgb());
  const TKleurTelling raster = StatTelKleur(scherm, w.gra_rijdend->GrafiekPaneel(), QColor(Qt::green).rgb());
  EXPECT_GT(lijn.aantal, 100);
  // A flat line could also pass 100 pixels, but it would fill only a few rows.
  EXPECT_GE(lijn.rijen.size(), 10u);
  EXPECT_GT(raster.aantal, 100);
  EXPECT_EQ(w.gra_rijdend->Waarden.size(), metingen.size());
}

TEST_F(SchermStatistiek, DayStatisticsShowTheDistanceSharesAsBars) {
  std::vector<std::unique_ptr<u_lok::TLokRij>> lokken;
  for (auto [naam, km, stap] : {std::tuple {"Alpha", 10.0, 0}, std::tuple {"Bravo", 30.0, 5}}) {
    auto l = std::make_unique<u_lok::TLokRij>();
    l->LokId = static_cast<int32_t>(lokken.size() + 1);
    l->Naam = naam;
    l->DagKilometers = km;
    // Kept apart from the day's distance: shares taken from this field would be 130 to 110 instead
    // of 30 to 10 and fail the bar comparison.
    l->Kilometers = km + 100;
    // Step 0 makes Alpha the standing loco and 5 makes Bravo the running one, which decides the
    // bar colours expected below.
    l->Stap = static_cast<uint8_t>(stap);
    l->SnelheidsModus = 1;
    l->StatusTekst = "Onderweg";
    lokken.push_back(std::move(l));
  }
  u_f_dsta::TDagBron bron;
  bron.LokRijen = [&lokken] {
    std::vector<u_lok::TLokRij*> v;
    for (auto& l : lokken) v.push_back(l.get());
    return v;
  };
  bron.Types = [] { return std::vector<u_varfil::TFileType*> {}; };
  // The sum of both day distances, 10 + 30, so the shares are 25% and 75%.
  bron.TotaalKm = [] { return 40.0; };
  bron.StatistiekTijd = [] { return int64_t {1800000}; };
  bron.CycliPerSeconde = [] { return int64_t {600}; };
  bron.StatistiekBestand = [] { return std::string(); };
  bron.Vandaag = [] { return std::string("20260331"); };
  u_f_dsta::Tf_dsta w(nullptr, nullptr, bron);
  w.resize(700, 500);
  w.cmb_type->setCurrentIndex(0);
  w.VerwerkDagStatistiek();
  w.Toon();
  w.resize(700, 500);
  ASSERT_TRUE(StatSchermPomp([&] { return w.isVisible() && w.Chart1->isVisible(); }));
  StatSchermPomp([] { return false; }, 800);
  const QImage scherm = StatSchermBeeld();
  StatSchermBewaar(scherm, "scherm_dsta.png");
  ASSERT_EQ(w.Staven.size(), 2u);
  // Bravo was added second, so finding it first shows that the bars do not simply follow the order
  // of the list.
  EXPECT_EQ(w.Staven[0].Label, "Bravo");
  // The running loco's share is a green bar three times as long as the
  // standing loco's blue one.
  const TKleurTelling groen = StatTelKleur(scherm, w.Chart1, QColor(Qt::green).rgb());
  const TKleurTelling blauw = StatTelKleur(scherm, w.Chart1, QColor(Qt::blue).rgb());
  EXPECT_GT(blauw.aantal, 100);
  // The true ratio is 3; asking for more than 2 leaves room for pixels lost to edges or drawn
  // elsewhere in the chart.
  EXPECT_GT(groen.aantal, 2 * blauw.aantal);
  // The largest share stands at the top.
  if (!groen.rijen.empty() && !blauw.rijen.empty())
    EXPECT_LT(*groen.rijen.begin(), *blauw.rijen.begin()) << "Bravo's bar stands above Alpha's";
}

TEST_F(SchermStatistiek, ExportDialogOffersTheWhereUsedLists) {
  // The fixture swaps only the settings file, so the test keeps these two globals itself. The
  // inner block destroys the dialog while the test's values still apply.
  const uint8_t oudSysteem = u_varia::DigitaalSysteem;
  const bool oudBlok = u_varia::BlokSysteem;
  u_varia::DigitaalSysteem = 0;
  u_varia::BlokSysteem = false;
  {
    u_f_prke::Tf_prke d(nullptr, nullptr);
    d.ZetExportSoort(1);
    d.rbt_watwaar->setChecked(true);
    // setChecked sends no clicked signal, so the handler is called directly.
    d.RbtClick();
    d.chk_watwaar_fun->setChecked(true);
    d.chk_watwaar_bzt->setChecked(true);
    d.show();
    // The card list must be visible even though it is disabled, so the last check concerns a box
    // the user can see.
    ASSERT_TRUE(StatSchermPomp([&] { return d.isVisible() && d.chk_watwaar_bka->isVisible(); }));
    StatSchermPomp([] { return false; }, 500);
    const QImage scherm = StatSchermBeeld();
    StatSchermBewaar(scherm, "scherm_prke.png");
    const schermhulp::TGrijs grijs = schermhulp::NaarGrijs(scherm);
    const QRect venster(d.mapToGlobal(QPoint(0, 0)), d.size());
    for (const char* tekst : {"Uitgangen functiedecoder(s)", "Variabele treinroutes"})
      EXPECT_TRUE(
          schermhulp::Zoek(grijs, schermhulp::TekstBeeld(tekst, QApplication::font("QCheckBox")), venster).Gevonden())
          << tekst;
    EXPECT_EQ(d.windowTitle(), "Exporteer naar Html");
    EXPECT_TRUE(d.but_oke->isEnabled());
    // Without block cards the card list stays off.
    EXPECT_FALSE(d.chk_watwaar_bka->isEnabled());
  }
  u_varia::DigitaalSysteem = oudSysteem;
  u_varia::BlokSysteem = oudBlok;
}

}  // namespace
