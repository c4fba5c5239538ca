// The line graph drawn into an image, and the processor meter on texts of
// the kernel's processor times.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "ToviGraph.h"
#include "u_usagecpu.h"

namespace stat_grafiek_test {

using ToviGraph::TSoortMax;
using ToviGraph::TToonGemiddelde;
using ToviGraph::TToviGraph;

constexpr int kW = 100;
constexpr int kH = 60;

QImage Teken(TToviGraph& g) {
  QImage beeld(kW, kH, QImage::Format_RGB32);
  beeld.fill(Qt::black);
  QPainter p(&beeld);
  g.TekenGrafiek(p, kW, kH);
  return beeld;
}

bool IsGroen(const QImage& b, int x, int y) { return b.pixel(x, y) == QColor(Qt::green).rgb(); }
bool IsGeel(const QImage& b, int x, int y) { return b.pixel(x, y) == QColor(Qt::yellow).rgb(); }

// The columns of the image's top row that hold a vertical grid line.
std::vector<int> RasterKolommen(const QImage& b, int y) {
  std::vector<int> k;
  for (int x = 0; x < kW; ++x)
    if (IsGroen(b, x, y)) k.push_back(x);
  return k;
}

TEST(StatGrafiek, ValuesAreStoredInUnitsOfTheDecimalsRoundedHalfToEven) {
  struct Geval {
    uint8_t decimals;
    double x;
    int64_t opgeslagen;
  } gevallen[] = {{1, 0.25, 2}, {1, 0.75, 8}, {0, 2.5, 2}, {0, 3.5, 4}, {2, 1.234, 123}, {0, -1.4, -1}};
  for (const Geval& c : gevallen) {
    TToviGraph g;
    g.SetDecimals(c.decimals);
    g.VoegWaardeToe(c.x);
    ASSERT_EQ(g.Waarden.size(), 1u);
    EXPECT_EQ(g.Waarden.back(), c.opgeslagen) << c.x << " with " << int(c.decimals);
  }
}

TEST(StatGrafiek, StepAndLineWidthOutsideTheirRangeAreIgnored) {
  TToviGraph g;
  for (int s : {1, 13, 0}) {
    g.SetStap(static_cast<uint8_t>(s));
    EXPECT_EQ(g.Stap(), 2);
  }
  g.SetStap(12);
  EXPECT_EQ(g.Stap(), 12);
  for (int d : {0, 4}) {
    g.SetLijnDikte(static_cast<uint8_t>(d));
    EXPECT_EQ(g.LijnDikte(), 1);
  }
  g.SetLijnDikte(3);
  EXPECT_EQ(g.LijnDikte(), 3);
}

TEST(StatGrafiek, VerticalGridIsAMultipleOfTheStepAndScrollsWithTheValues) {
  TToviGraph g;
  g.Raster = 15;
  g.SetStap(4);
  g.SetToonGemiddelde(TToonGemiddelde::tgNee);
  // Phase 0: the first line at W - 16, then every 16 pixels.
  std::vector<int> kolommen = RasterKolommen(Teken(g), 0);
  EXPECT_EQ(kolommen, (std::vector<int> {4, 20, 36, 52, 68, 84}));
  // Each value moves the lines 4 pixels to the left; from phase 12 the next goes back to 0.
  std::vector<int> fases;
  for (int i = 0; i < 5; ++i) {
    g.VoegWaardeToe(0);
    fases.push_back(g.RasterFase);
  }
  EXPECT_EQ(fases, (std::vector<int> {4, 8, 12, 0, 4}));
  kolommen = RasterKolommen(Teken(g), 0);
  EXPECT_EQ(kolommen.back(), kW - 4);
}

TEST(StatGrafiek, ValuesStandAtTheirHeightAndAboveMaxAboveTheTop) {
  TToviGraph g;
  g.SetToonGemiddelde(TToonGemiddelde::tgNee);
  g.Max = 10;
  g.VoegWaardeToe(5);
  g.VoegWaardeToe(5);
  QImage b = Teken(g);
  // Half of Max: half way up, at the newest value's column.
  EXPECT_TRUE(IsGeel(b, kW - 1, kH - 30));
  EXPECT_TRUE(IsGeel(b, kW - 3, kH - 30));
  // Negative and zero values lie on the bottom edge (below the image).
  TToviGraph n;
  n.SetToonGemiddelde(TToonGemiddelde::tgNee);
  n.VoegWaardeToe(-3);
  n.VoegWaardeToe(0);
  b = Teken(n);
  for (int y = 0; y < kH; ++y) EXPECT_FALSE(IsGeel(b, kW - 1, y)) << y;
  // A value above Max under the scale of "what is shown" after a clear of Max.
  TToviGraph o;
  o.SetToonGemiddelde(TToonGemiddelde::tgNee);
  o.VoegWaardeToe(20);  // Max becomes 20
  o.Max = 10;
  b = Teken(o);
  EXPECT_EQ(o.HuidigeWaarde, 20);
}

TEST(StatGrafiek, AverageOfVisibleValuesOrOfAllSinceTheClear) {
  TToviGraph g;
  g.SetStap(12);
  // 100 px at 12 px a value: 9 values visible.
  for (int i = 0; i < 9; ++i) g.VoegWaardeToe(100);
  for (int i = 0; i < 9; ++i) g.VoegWaardeToe(10);
  g.SetToonGemiddelde(TToonGemiddelde::tgJa);
  Teken(g);
  EXPECT_DOUBLE_EQ(g.GetoondGemiddelde, 10);
  g.SetToonGemiddelde(TToonGemiddelde::tgGeheel);
  Teken(g);
  EXPECT_DOUBLE_EQ(g.GetoondGemiddelde, 55);
  // After a clear the whole average starts again; Max stays.
  g.Wis();
  EXPECT_EQ(g.AantalAlles, 0);
  EXPECT_DOUBLE_EQ(g.Max, 100);
  g.VoegWaardeToe(4);
  Teken(g);
  EXPECT_DOUBLE_EQ(g.GetoondGemiddelde, 4);
  // An average from outside (display units of one decimal) wins.
  g.ZetGemiddelde(1.5);
  Teken(g);
  EXPECT_DOUBLE_EQ(g.GetoondGemiddelde, 15);
}

TEST(StatGrafiek, ScaleModes) {
  TToviGraph g;
  g.SetStap(12);
  g.VoegWaardeToe(50);
  for (int i = 0; i < 12; ++i) g.VoegWaardeToe(8);  // 50 scrolls out of sight
  EXPECT_DOUBLE_EQ(g.Max, 50);
  g.SetSoortMax(TSoortMax::smToon);
  Teken(g);
  EXPECT_DOUBLE_EQ(g.ZichtbaarMax, 8);
  Teken(g);  // one paint late
  EXPECT_DOUBLE_EQ(g.Max, 8);
  // Back to all values: the highest ever added.
  g.SetSoortMax(TSoortMax::smAlles);
  EXPECT_DOUBLE_EQ(g.Max, 50);
  // Without a positive visible value the shown scale becomes 0, nothing divides by it.
  TToviGraph n;
  n.SetSoortMax(TSoortMax::smToon);
  n.VoegWaardeToe(0);
  Teken(n);
  Teken(n);
  EXPECT_DOUBLE_EQ(n.Max, 0);
}

TEST(StatGrafiek, RestoredMaximumFollowsTheStoredValuesAtTheNextValue) {
  TToviGraph g;
  g.VoegWaardeToe(40);
  g.VoegWaardeToe(12);
  g.HerstelMaximum();
  EXPECT_DOUBLE_EQ(g.Max, 0);
  g.VoegWaardeToe(3);
  EXPECT_DOUBLE_EQ(g.Max, 40);
  EXPECT_FALSE(g.HerberekenMax);
}

TEST(StatGrafiek, UpdateLockPaintsNothingUntilTheLastEnd) {
  TToviGraph g;
  g.SetToonGemiddelde(TToonGemiddelde::tgNee);
  g.BeginBijwerken();
  g.BeginBijwerken();
  g.VoegWaardeToe(3);
  QImage b = Teken(g);
  EXPECT_EQ(g.HuidigeWaarde, 0);  // the paint did not run
  EXPECT_TRUE(RasterKolommen(b, 0).empty());
  g.EindeBijwerken();
  EXPECT_EQ(g.BijwerkTeller, 1);
  g.EindeBijwerken();
  g.EindeBijwerken();  // at 0: nothing
  EXPECT_EQ(g.BijwerkTeller, 0);
  EXPECT_TRUE(g.GrafiekAangevraagd);
  Teken(g);
  EXPECT_EQ(g.HuidigeWaarde, 3);
}

TEST(StatGrafiek, ValueTextsAndHintUseTheFactor) {
  TToviGraph g;
  g.SetDecimals(1);
  EXPECT_EQ(g.FormatteerWaarde(1, 123), "12.3");
  EXPECT_EQ(g.FormatteerWaarde(2, 5), "0.50");
  g.VoegWaardeToe(2.0);
  g.VoegWaardeToe(4.0);
  Teken(g);
  EXPECT_EQ(g.ActueelHint().toStdString(), "Gemiddeld: 3.00\nMaximum: 4.0");
}

TEST(StatGrafiek, KeepsHalfTheWidthOfValues) {
  TToviGraph g;
  const int n = g.MaxAantal();
  for (int i = 0; i < n + 10; ++i) g.VoegWaardeToe(i);
  EXPECT_EQ(static_cast<int>(g.Waarden.size()), n);
  EXPECT_EQ(g.Waarden.front(), 10);
}

// ---- The processor meter ----

std::string ProcStat(uint64_t b0, uint64_t t0, uint64_t b1, uint64_t t1) {
  // Total line, then two processors; idle is the fourth column.
  auto regel = [](const std::string& naam, uint64_t bezig, uint64_t totaal) {
    return naam + " " + std::to_string(bezig) + " 0 0 " + std::to_string(totaal - bezig) + "\n";
  };
  return regel("cpu ", b0 + b1, t0 + t1) + regel("cpu0", b0, t0) + regel("cpu1", b1, t1) + "intr 5\n";
}

TEST(StatCpu, UsagePerProcessorAndOfTheWholeMachineBetweenTwoReadings) {
  std::vector<std::string> teksten = {ProcStat(100, 1000, 100, 1000), ProcStat(150, 1100, 200, 1100)};
  size_t n = 0;
  u_usagecpu::TProcessorMeter m([&] { return teksten[std::min(n++, teksten.size() - 1)]; });
  EXPECT_EQ(m.GeefCPUGebruik(), 0);  // the first reading only takes a sample
  EXPECT_EQ(m.GeefAantalCPU(), 3);
  EXPECT_EQ(m.GeefCPUGebruik(), 75);  // 150 of 200
  EXPECT_DOUBLE_EQ(m.GeefGebruikCPU(0), 0.5);
  EXPECT_DOUBLE_EQ(m.GeefGebruikCPU(1), 1.0);
  EXPECT_THROW(m.GeefGebruikCPU(3), u_usagecpu::EUsageCPU);
  EXPECT_THROW(m.GeefGebruikCPU(-1), u_usagecpu::EUsageCPU);
}

TEST(StatCpu, MissingFileOrLineRaisesAndABackwardsCounterReadsZero) {
  u_usagecpu::TProcessorMeter zonder([] { return std::string("cpu0 1 2 3 4\nintr 1\n"); });
  EXPECT_THROW(zonder.GeefCPUGebruik(), u_usagecpu::EUsageCPU);
  u_usagecpu::TProcessorMeter leeg([]() -> std::string { throw u_usagecpu::EUsageCPU("geen bestand"); });
  EXPECT_THROW(leeg.GeefCPUGebruik(), u_usagecpu::EUsageCPU);
  std::vector<std::string> teksten = {ProcStat(500, 1000, 0, 1000), ProcStat(400, 1100, 0, 1100)};
  size_t n = 0;
  u_usagecpu::TProcessorMeter terug([&] { return teksten[std::min(n++, teksten.size() - 1)]; });
  terug.GeefCPUGebruik();
  EXPECT_EQ(terug.GeefCPUGebruik(), 0);
}

}  // namespace stat_grafiek_test
