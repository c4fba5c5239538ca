// The day statistics on scripted run records and train types, and the day
// charts read from a statistics file of a fixture.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLocale>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "ansi.h"
#include "inifile.h"
#include "tijdelijkemap.h"
#include "u_f_dsta.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace stat_dag_test {

using u_f_dsta::Tf_dsta;

// Fixture that gives the window a source of callbacks instead of the running program. The
// callbacks read the members at the moment of the call, so a test can change a loco, a time or a
// total and then refresh to see the effect.
class StatDag : public ::testing::Test {
 protected:
  void SetUp() override {
    // The global settings file is moved aside and replaced by one in the temporary directory, so
    // that choices stored by the window stay out of the real settings.
    oudIni_ = std::move(u_varia::IniFile);
    u_varia::IniFile = std::make_unique<platform::TIniFile>(map_.Pad() + "zorv.dba");
    oudMinKm_ = u_varia::StatMinKm;
    oudPeri_ = u_varia::StatPeri;
  }
  void TearDown() override {
    // This destroys the temporary settings file object while its directory map_ still exists,
    // since members go after TearDown.
    u_varia::IniFile = std::move(oudIni_);
    u_varia::StatMinKm = oudMinKm_;
    u_varia::StatPeri = oudPeri_;
  }
  // The total distance is the day distance plus 100, so a chart that mixes up the two gives a
  // wrong value. The returned pointer stays valid when more locos are added, because the vector
  // holds pointers and not the records themselves.
  u_lok::TLokRij* Lok(int id, const std::string& naam, double km, int stap, bool geijkt = true) {
    auto l = std::make_unique<u_lok::TLokRij>();
    l->LokId = id;
    l->Naam = naam;
    l->DagKilometers = km;
    l->Kilometers = km + 100;
    l->Stap = static_cast<uint8_t>(stap);
    l->SnelheidsModus = geijkt ? 1 : 0;
    // Speed is four times the step, so step 6 reads as 24.
    for (size_t i = 0; i < l->Snelheid.size(); ++i) l->Snelheid[i] = static_cast<int16_t>(i * 4);
    l->StatusTekst = "Onderweg naar blok";
    lokken_.push_back(std::move(l));
    return lokken_.back().get();
  }
  std::unique_ptr<Tf_dsta> Maak() {
    u_f_dsta::TDagBron bron;
    bron.LokRijen = [this] {
      std::vector<u_lok::TLokRij*> v;
      for (auto& l : lokken_) v.push_back(l.get());
      return v;
    };
    bron.Types = [this] {
      std::vector<u_varfil::TFileType*> v;
      // These are addresses inside the vector itself; resizing types_ makes them invalid, so the
      // tests size it before making the window.
      for (auto& t : types_) v.push_back(&t);
      return v;
    };
    bron.TotaalKm = [this] { return totaalKm_; };
    bron.StatistiekTijd = [this] { return tijdMs_; };
    bron.CycliPerSeconde = [] { return int64_t {321}; };
    bron.StatistiekBestand = [this] { return bestand_; };
    bron.Vandaag = [this] { return vandaag_; };
    bron.ToonRijwindow = [this](u_lok::TLokRij* L) { geopend_.push_back(L); };
    // The callbacks hold this fixture's address, so the window must not outlive the test.
    auto w = std::make_unique<Tf_dsta>(nullptr, nullptr, bron);
    w->resize(600, 600);
    return w;
  }
  // Choosing another kind refreshes once; the same kind again is a refresh of its own.
  void Kies(Tf_dsta& w, int soort) {
    // A Qt combo box emits no change signal when it is set to the index it already has, hence the
    // direct call in that case.
    if (w.cmb_type->currentIndex() == soort)
      w.VerwerkDagStatistiek();
    else
      w.cmb_type->setCurrentIndex(soort);
  }
  std::vector<std::string> Labels(const Tf_dsta& w) {
    std::vector<std::string> v;
    for (const auto& s : w.Staven) v.push_back(s.Label);
    return v;
  }

  testhulp::TijdelijkeMap map_;
  std::vector<std::unique_ptr<u_lok::TLokRij>> lokken_;
  std::vector<u_varfil::TFileType> types_;
  std::vector<u_lok::TLokRij*> geopend_;
  double totaalKm_ = 0;
  int64_t tijdMs_ = 0;
  std::string bestand_;
  std::string vandaag_ = "20260331";
  std::unique_ptr<platform::TIniFile> oudIni_;
  int oudMinKm_ = 0;
  uint8_t oudPeri_ = 3;
};

TEST_F(StatDag, DistanceSharesLargestFirstWithTheirColours) {
  Lok(1, "Alpha", 10, 0);
  Lok(2, "Bravo", 30, 5);
  // The status text decides the colour here: a loco reported as standing still is yellow, even
  // with step 3.
  Lok(3, "Charlie", 0, 3)->StatusTekst = "Loc STAAT STIL voor sein";
  auto w = Maak();
  Kies(*w, 0);
  ASSERT_EQ(w->Staven.size(), 3u);
  EXPECT_EQ(Labels(*w), (std::vector<std::string> {"Bravo", "Alpha", "Charlie"}));
  // Shares are percentages of the day total: 30 of 10 + 30 + 0 km is 75, and 10 is 25.
  EXPECT_NEAR(w->Staven[0].Waarde, 75.0, 1e-6);
  EXPECT_NEAR(w->Staven[1].Waarde, 25.0, 1e-6);
  EXPECT_DOUBLE_EQ(w->Staven[2].Waarde, 0.0);  // nothing driven: bottom
  EXPECT_EQ(w->Staven[0].Kleur, QColor(Qt::green));
  EXPECT_EQ(w->Staven[1].Kleur, QColor(Qt::blue));
  EXPECT_EQ(w->Staven[2].Kleur, QColor(Qt::yellow));  // yellow although its step is above 0
  EXPECT_FALSE(w->Rustig);
  // The extra text: the value, then the train type.
  w->cmb_toon->setCurrentIndex(2);
  // The decimal sign comes from the locale, so it is not written out here. The loco has no train
  // type, which leaves the closing space at the end.
  EXPECT_EQ(w->Staven[0].Label, "Bravo (30" + platform::NaarAnsi(QLocale().decimalPoint()) + "00) ");
  EXPECT_EQ(u_varia::IniFile->ReadInteger("dsta", "toon", -1), 2);
}

TEST_F(StatDag, SpeedsPutLocosUnderWayFirstAndUncalibratedLast) {
  Lok(1, "Delta", 0, 0);
  Lok(2, "Echo", 0, 6);
  Lok(3, "Alpha", 0, 2, false);
  Lok(4, "Bravo", 0, 3);
  auto w = Maak();
  Kies(*w, 2);
  // Bravo and Echo have a step above 0 and come first, by name rather than by speed. Delta stands
  // still. Alpha is not calibrated and goes last, although its step is 2 and its name would sort
  // first.
  EXPECT_EQ(Labels(*w), (std::vector<std::string> {"Bravo", "Echo", "Delta", "Alpha"}));
  EXPECT_DOUBLE_EQ(w->Staven[1].Waarde, 24);
  EXPECT_EQ(w->Staven[1].WaardeTekst, "24");
  EXPECT_DOUBLE_EQ(w->Staven[3].Waarde, 0);
  EXPECT_EQ(w->Staven[3].WaardeTekst, "");
  EXPECT_DOUBLE_EQ(w->MaxSnelheid[0], 24);
  // The maximum of the axis only grows.
  lokken_[1]->Stap = 1;
  // Echo now runs at 4 and Bravo at 12, yet the axis keeps the 24 reached before.
  w->VerwerkDagStatistiek();
  EXPECT_DOUBLE_EQ(w->MaxSnelheid[0], 24);
  // Total distance: uncalibrated shows 0 and "nvt".
  Kies(*w, 5);
  EXPECT_EQ(w->Staven.back().Label, "Alpha");
  EXPECT_EQ(w->Staven.back().WaardeTekst, "nvt");
  EXPECT_DOUBLE_EQ(w->Staven.front().Waarde, 100);
}

TEST_F(StatDag, TrainTypesAreGreenWhileTheirDayTimeGrows) {
  types_.resize(2);
  types_[0].id = 7;
  types_[0].omschrijving = "Goederen";
  types_[0].totaalTijd = 30;
  types_[1].id = 8;
  types_[1].omschrijving = "Reizigers";
  types_[1].totaalTijd = 90;
  auto w = Maak();
  Kies(*w, 7);
  EXPECT_EQ(Labels(*w), (std::vector<std::string> {"Reizigers", "Goederen"}));
  // 90 of 30 + 90 seconds.
  EXPECT_NEAR(w->Staven[0].Waarde, 75.0, 1e-6);
  EXPECT_EQ(w->Staven[0].WaardeTekst, "0:01:30");
  EXPECT_EQ(w->Staven[0].Kleur, QColor(Qt::green));
  EXPECT_FALSE(w->Rustig);
  // Refreshing with unchanged times turns the bar blue and reports rest; the colour compares with
  // the previous refresh, not with zero.
  w->VerwerkDagStatistiek();
  EXPECT_EQ(w->Staven[0].Kleur, QColor(Qt::blue));
  EXPECT_TRUE(w->Rustig);
  types_[1].totaalTijd = 91;
  w->VerwerkDagStatistiek();
  EXPECT_EQ(w->Staven[0].Kleur, QColor(Qt::green));
  EXPECT_EQ(w->Staven[1].Kleur, QColor(Qt::blue));
  // A double click on a train type opens nothing.
  w->Chart1ClickSeries(0);
  EXPECT_TRUE(geopend_.empty());
}

TEST_F(StatDag, DoubleClickFindsTheLocoByIdAndNothingAfterItWent) {
  Lok(1, "Alpha", 10, 0);
  Lok(2, "Bravo", 30, 5);
  auto w = Maak();
  Kies(*w, 0);
  // Bar 0 is Bravo, the largest share, and not the first loco added.
  w->Chart1ClickSeries(0);
  ASSERT_EQ(geopend_.size(), 1u);
  EXPECT_EQ(geopend_[0]->Naam, "Bravo");
  // A reload frees the run records; the bars stand still until the next refresh.
  lokken_.clear();
  Lok(1, "Alpha", 10, 0);
  w->Chart1ClickSeries(0);  // Bravo is gone
  w->Chart1ClickSeries(1);  // Alpha has a new run record
  ASSERT_EQ(geopend_.size(), 2u);
  // The first entry now points to a freed record, so it must not be read any more; the second is
  // compared by address to prove that the new record was opened.
  EXPECT_EQ(geopend_[1], lokken_[0].get());
  w->Chart1ClickSeries(5);
  EXPECT_EQ(geopend_.size(), 2u);
}

TEST_F(StatDag, DayChartsFromTheStatisticsFile) {
  // The distances are in tenths of a kilometre and the times in milliseconds: 900 with 3600000 is
  // 90 km in one hour, so 90 per hour. The path is set before Maak(), because the day charts are
  // already filled when the window has been made.
  bestand_ = map_.Schrijf("zorvg.dba",
                          "[datum]\r\n20260215=400\r\n20260301=900\r\n20260310=1\r\n20260330=500\r\n"
                          "[datumtijd]\r\n20260301=3600000\r\n20260310=0\r\n20260330=1\r\n"
                          "[datumcycli]\r\n20260215=10\r\n20260301=40\r\n20260310=0\r\n20260330=50\r\n");
  u_varia::StatMinKm = 50;
  // 20260231 is no real date, but it works as a limit: 20260301 lies after it and 20260215 before
  // it.
  u_varia::StatPeri = 1;  // one month: from 20260231 on
  auto w = Maak();
  std::vector<std::string> km, cycli;
  for (const auto& p : w->DagKm) km.push_back(p.Label);
  for (const auto& p : w->DagCycli) cycli.push_back(p.Label);
  // Today first (always, red), then the days of at least 50 km.
  EXPECT_EQ(km, (std::vector<std::string> {"31-03-2026", "30-03-2026", "01-03-2026"}));
  EXPECT_EQ(w->DagKm[0].Kleur, QColor(Qt::red));
  EXPECT_EQ(w->DagKm[1].Kleur, QColor(Qt::blue));
  EXPECT_DOUBLE_EQ(w->DagPerUur[1].Waarde, 9999.9);  // 50 km in 1 ms
  EXPECT_DOUBLE_EQ(w->DagPerUur[2].Waarde, 90.0);
  // The 0.1 km day is left out of the kilometres, its cycles below 1 too.
  EXPECT_EQ(cycli, (std::vector<std::string> {"31-03-2026", "30-03-2026", "01-03-2026"}));
  // Today's points follow the running values; the per-hour speed is capped too.
  totaalKm_ = 12;
  tijdMs_ = 1;
  Kies(*w, 4);
  EXPECT_DOUBLE_EQ(w->DagKm[0].Waarde, 12);
  // 12 km in 1 ms is 43,200,000 km per hour, far above the cap.
  EXPECT_DOUBLE_EQ(w->DagPerUur[0].Waarde, 9999.9);
  Kies(*w, 8);
  EXPECT_DOUBLE_EQ(w->DagCycli[0].Waarde, 321);
  // All: the February day comes in.
  w->cmb_peri->setCurrentIndex(0);
  // Today, 30 March, 1 March and 15 February. The minimum distance does not apply to the cycles,
  // as February has 40 km against a minimum of 50; 10 March stays out with 0 cycles.
  EXPECT_EQ(w->DagCycli.size(), 4u);
}

TEST_F(StatDag, MonthsBackKeepTheDayAndPassTheYear) {
  struct Geval {
    int periode;
    std::string vandaag, eerste;
  } gevallen[] = {{1, "20260331", "20260231"}, {2, "20260115", "20251015"}, {5, "20260229", "20240229"},
                  {0, "20260331", "19981228"}};
  // The period is an index of a choice, not a number of months: 1 goes back one month, 2 three and
  // 5 twenty-four, while 0 gives a fixed early date. For January 2026 less three months, month 1 -
  // 3 = -2 becomes 10 and the year 2025. The day is copied unchanged.
  for (const Geval& c : gevallen) EXPECT_EQ(Tf_dsta::EersteDatum(c.periode, c.vandaag), c.eerste) << c.vandaag;
}

TEST_F(StatDag, PagesOfTheBarChartAndCtrlGoesToTheEnd) {
  for (int i = 0; i < 40; ++i) Lok(i + 1, "Lok" + std::to_string(100 + i), i, 0);
  auto w = Maak();
  w->resize(600, 300);
  w->show();
  Kies(*w, 0);
  const int perPagina = w->PuntenPerPagina();
  // Checked with ASSERT because the next line divides by it.
  ASSERT_GT(perPagina, 0);
  // Rounds up: with 15 bars a page, 39 / 15 + 1 gives 3 pages for 40 locos.
  EXPECT_EQ(w->AantalPaginas, (40 - 1) / perPagina + 1);
  EXPECT_EQ(w->Pagina(), 1);
  EXPECT_FALSE(w->but_prev->isEnabled());
  w->but_nextClick();
  EXPECT_EQ(w->Pagina(), 2);
  // The mouse-down call comes before the click and passes on whether Ctrl is held; the click then
  // jumps to the last or first page instead of moving one page.
  w->but_prevnextMouseDown(true);
  w->but_nextClick();
  EXPECT_EQ(w->Pagina(), w->AantalPaginas);
  EXPECT_FALSE(w->but_next->isEnabled());
  w->but_prevnextMouseDown(true);
  w->but_prevClick();
  EXPECT_EQ(w->Pagina(), 1);
}

TEST_F(StatDag, StoredKindOutOfRangeReadsTheDefault) {
  Lok(1, "Alpha", 10, 3);
  // Both stored values lie outside their lists, so Toon() has to fall back to 0 for the kind as
  // well as the extra text.
  u_varia::IniFile->WriteInteger("dsta", "type", 12);
  u_varia::IniFile->WriteInteger("dsta", "toon", 9);
  auto w = Maak();
  w->Toon();
  EXPECT_EQ(w->Soort, 0);
  EXPECT_EQ(w->cmb_toon->currentIndex(), 0);
  w->cmb_type->setCurrentIndex(3);
  EXPECT_EQ(u_varia::IniFile->ReadInteger("dsta", "type", -1), 3);
  EXPECT_DOUBLE_EQ(w->Staven[0].Waarde, 3);
  // A second window on the same settings file must come up with the kind stored by the first.
  auto terug = Maak();
  terug->Toon();
  EXPECT_EQ(terug->Soort, 3);
}

}  // namespace stat_dag_test
