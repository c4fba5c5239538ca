/*
 * Draws a rolling line graph and, beside it, a bar with the newest value, each on a black panel in
 * its own group box. VoegWaardeToe stores values as whole numbers, scaled by Factor, and asks for
 * a repaint. TekenGrafiek walks them from newest to oldest and on the way works out what the bar
 * needs: the current value, the visible maximum and the average. When one of these changes it asks
 * for TekenActueel, so the bar follows the graph. Between BeginBijwerken and EindeBijwerken both
 * painters return without drawing.
 */
#include "ToviGraph.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

#include "ansi.h"

namespace ToviGraph {

namespace {

constexpr int kBoxTop = 13;
constexpr int kBoxLinks = 6;
constexpr int kWaardeBreedte = 78;
constexpr int kPaneelTop = 10;
constexpr int kPaneelLinks = 6;

// Round half to even, as the stored values are made.
int64_t tovigraph_Rond(double x) { return static_cast<int64_t>(std::nearbyint(x)); }

// A paint box: calls its owner's paint with its own size.
class TTekenvlak : public QWidget {
 public:
  TTekenvlak(QWidget* Parent, std::function<void(QPainter&, int, int)> Teken)
      : QWidget(Parent), teken_(std::move(Teken)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    teken_(p, width(), height());
  }

 private:
  // Holds a lambda with a bare pointer to the control; that is sound because this widget is a
  // descendant of the control and is destroyed with it.
  std::function<void(QPainter&, int, int)> teken_;
};

QWidget* tovigraph_ZwartPaneel(QWidget* Parent) {
  auto* paneel = new QWidget(Parent);
  // Without this Qt does not paint the palette's Window colour on a child widget, and the panel
  // would not be black.
  paneel->setAutoFillBackground(true);
  QPalette pal = paneel->palette();
  pal.setColor(QPalette::Window, Qt::black);
  paneel->setPalette(pal);
  paneel->move(kPaneelLinks, kPaneelTop);
  return paneel;
}

}  // namespace

TToviGraph::TToviGraph(QWidget* Parent) : QGroupBox(Parent) {
  resize(380, 170);
  waardeBox_ = new QGroupBox(this);
  waardeBox_->setGeometry(kBoxLinks, kBoxTop, kWaardeBreedte, 10);
  grafiekBox_ = new QGroupBox(this);
  grafiekBox_->move(kBoxLinks + kWaardeBreedte + 5, kBoxTop);
  waardePaneel_ = tovigraph_ZwartPaneel(waardeBox_);
  grafiekPaneel_ = tovigraph_ZwartPaneel(grafiekBox_);
  waardeTekenvlak_ = new TTekenvlak(waardePaneel_, [this](QPainter& p, int w, int h) { TekenActueel(p, w, h); });
  grafiekTekenvlak_ = new TTekenvlak(grafiekPaneel_, [this](QPainter& p, int w, int h) { TekenGrafiek(p, w, h); });
  // Qt holds back the resize event of a hidden widget until it is shown, so the first layout is
  // done by hand, once all parts exist.
  PlaatsOnderdelen();
}

// ---- Properties ----

void TToviGraph::SetDecimals(uint8_t Waarde) {
  if (Waarde == decimals_) return;
  decimals_ = Waarde;
  // For 2 decimals this is 100, so 12.34 is stored as 1234. Values, sums and maxima already stored
  // are not converted, so the decimals belong before the first value.
  Factor = static_cast<int>(std::lround(std::pow(10.0, Waarde)));
}

void TToviGraph::SetLijnDikte(uint8_t Waarde) {
  if (Waarde < 1 || Waarde > 3) return;
  lijnDikte_ = Waarde;
  HertekenGrafiek();
}

void TToviGraph::SetSoortMax(TSoortMax Waarde) {
  if (Waarde == soortMax_) return;
  soortMax_ = Waarde;
  // Only the change to smAlles acts at once, by taking the highest value so far as scale; another
  // choice takes effect at a later paint or value.
  if (Waarde == TSoortMax::smAlles) {
    Max = HoogsteWaarde;
    ZichtbaarMax = HoogsteWaarde;
    HertekenGrafiek();
    HertekenActueel();
  }
}

void TToviGraph::SetStap(uint8_t Waarde) {
  if (Waarde < 2 || Waarde > 12 || Waarde == stap_) return;
  stap_ = Waarde;
  HertekenGrafiek();
}

void TToviGraph::SetTekstActueel(const std::string& Tekst) {
  if (Tekst == tekstActueel_) return;
  tekstActueel_ = Tekst;
  HertekenActueel();
}

void TToviGraph::SetToonActueel(bool Aan) {
  toonActueel_ = Aan;
  waardeBox_->setVisible(Aan);
  // The move must come before PlaatsOnderdelen, which derives the graph's width from its left
  // edge.
  grafiekBox_->move(Aan ? kBoxLinks + kWaardeBreedte + 5 : kBoxLinks, kBoxTop);
  PlaatsOnderdelen();
}

void TToviGraph::SetToonGemiddelde(TToonGemiddelde Waarde) {
  if (Waarde == toonGemiddelde_) return;
  toonGemiddelde_ = Waarde;
  HertekenGrafiek();
  HertekenActueel();
}

void TToviGraph::SetToonWaarden(bool Aan) {
  if (Aan == toonWaarden_) return;
  toonWaarden_ = Aan;
  HertekenGrafiek();
  HertekenActueel();
}

// ---- Operations ----

int TToviGraph::MaxAantal() const {
  int breedte = 0;
  if (const QScreen* scherm = QGuiApplication::primaryScreen()) breedte = scherm->geometry().width();
  // The main window, when the control stands in a window of its own.
  if (const QWidget* venster = window(); venster && venster != this) breedte = std::max(breedte, venster->width());
  // Two pixels is the smallest step SetStap accepts, so half the width is enough to fill the
  // graph: 1920 pixels need 960 values.
  return std::max(1, breedte / 2);
}

void TToviGraph::VoegWaardeToe(double x) {
  const int64_t n = decimals_ > 0 ? tovigraph_Rond(x * Factor) : tovigraph_Rond(x);
  // Shifts the vertical grid along with the curve. The phase returns to 0 after as many values as
  // fit in the line distance of TekenGrafiek: with a Raster of 20 and a step of 3 it runs 0, 3 up
  // to 18 and then 0, a cycle of 21 pixels.
  if (RasterFase < Raster - stap_)
    RasterFase = static_cast<uint8_t>(RasterFase + stap_);
  else
    RasterFase = 0;
  if (static_cast<double>(n) > Max) {
    Max = static_cast<double>(n);
    // Max can have been lowered by HerstelMaximum or by a paint, so a new Max need not be a new
    // highest value.
    if (static_cast<double>(n) > HoogsteWaarde) HoogsteWaarde = static_cast<double>(n);
  }
  // Count and sum keep the values that later drop out of Waarden, for the average over everything.
  ++AantalAlles;
  SomAlles += static_cast<double>(n);
  Waarden.push_back(n);
  // Done after the new value is stored, so that it counts too. Max starts from 0, so negative
  // values never set the scale.
  if (HerberekenMax) {
    Max = 0;
    for (int64_t v : Waarden)
      if (static_cast<double>(v) > Max) Max = static_cast<double>(v);
    HerberekenMax = false;
  }
  HertekenGrafiek();
  const size_t maxAantal = static_cast<size_t>(MaxAantal());
  while (Waarden.size() > maxAantal) Waarden.pop_front();
}

void TToviGraph::ZetGemiddelde(double x) {
  ExternGemiddelde = x;
  // Raises the scale so that the average line stays inside the graph. TekenGrafiek uses the same
  // factor 10: an average of 12.5 lies at 125.
  if (x * 10 > Max) Max = x * 10;
}

// Empties the values and the average but leaves the scale alone; HerstelMaximum is the call for
// that.
void TToviGraph::Wis() {
  Waarden.clear();
  GetoondGemiddelde = 0;
  SomAlles = 0;
  AantalAlles = 0;
  HertekenGrafiek();
  HertekenActueel();
}

void TToviGraph::BeginBijwerken() {
  // Stops at 255 instead of wrapping to 0, which would switch painting on again in the middle of
  // an update.
  if (BijwerkTeller < 255) ++BijwerkTeller;
}

void TToviGraph::EindeBijwerken() {
  // Calls may be nested: only the last one repaints, and one without a matching BeginBijwerken
  // does nothing.
  if (BijwerkTeller > 1) {
    --BijwerkTeller;
  } else if (BijwerkTeller == 1) {
    BijwerkTeller = 0;
    HertekenGrafiek();
    HertekenActueel();
  }
}

void TToviGraph::HerstelMaximum() {
  Max = ExternGemiddelde != kGeenGemiddelde && ExternGemiddelde > 0 ? ExternGemiddelde : 0;
  // The stored values are searched at the next VoegWaardeToe, not here.
  HerberekenMax = true;
}

std::string TToviGraph::FormatteerWaarde(uint8_t Decimalen, double x) const {
  char buf[400];
  const double waarde = x / Factor;
  auto [eind, fout] = std::to_chars(buf, buf + sizeof buf, waarde, std::chars_format::fixed, Decimalen);
  std::string tekst = fout == std::errc() ? std::string(buf, eind) : std::string("0");
  // to_chars writes a point whatever the locale, so it is replaced here: 1234 with Factor 100 and
  // 2 decimals becomes "12,34" where the comma is used.
  if (const size_t p = tekst.find('.'); p != std::string::npos)
    tekst.replace(p, 1, platform::NaarAnsi(QLocale().decimalPoint()));
  return tekst;
}

// ---- Painting ----

void TToviGraph::HertekenGrafiek() {
  GrafiekAangevraagd = true;
  if (grafiekTekenvlak_) grafiekTekenvlak_->update();
}

void TToviGraph::HertekenActueel() {
  ActueelAangevraagd = true;
  if (waardeTekenvlak_) waardeTekenvlak_->update();
}

QString TToviGraph::ActueelHint() const { return waardeTekenvlak_ ? waardeTekenvlak_->toolTip() : QString(); }

void TToviGraph::TekenGrafiek(QPainter& Canvas, int W, int H) {
  GrafiekAangevraagd = false;
  // The request is already marked as handled here, so it would be lost if EindeBijwerken did not
  // ask again.
  if (BijwerkTeller > 0) return;
  const double m0 = Max;
  // The scale is the visible maximum of the previous paint, while the loop below collects the new
  // one. A fresh peak therefore sets the scale from the next paint on.
  if (soortMax_ == TSoortMax::smToon) Max = ZichtbaarMax;
  ZichtbaarMax = 0;

  Canvas.setPen(QPen(Qt::green, 1, Qt::SolidLine));
  // Vertical grid: the smallest multiple of the step that is at least Raster.
  int g = stap_;
  while (g < Raster) g += stap_;
  for (int x = RasterFase == 0 ? W - g : W - RasterFase; x >= 0; x -= g) Canvas.drawLine(x, 0, x, H);
  // Horizontal grid: a multiple of the height of one display unit.
  const double bereik = std::nearbyint(Max / Factor);
  int u = Max == 0 || bereik == 0 ? 0 : static_cast<int>(tovigraph_Rond(H / bereik));
  // Happens when Max is 0 or the range is so large that one unit rounds to 0 pixels. With u at 0
  // the loop below would never end.
  if (u <= 0) u = Raster;
  int h = u;
  while (h < Raster) h += u;
  for (int y = H - h; y > 0; y -= h) Canvas.drawLine(0, y, W, y);

  double som = 0;
  int64_t aantal = 0;
  // The totals are ready for tgGeheel; for tgJa the loop below adds up only the values it draws.
  if (toonGemiddelde_ == TToonGemiddelde::tgGeheel) {
    som = SomAlles;
    aantal = AantalAlles;
  }
  bool actueelOpnieuw = false;
  Canvas.setPen(QPen(Qt::yellow, lijnDikte_));
  int x = W - 1;
  QPoint vorig;
  bool eerste = true;
  for (auto it = Waarden.rbegin(); it != Waarden.rend() && x >= 0; ++it) {
    const int64_t v = *it;
    const double dv = static_cast<double>(v);
    if (soortMax_ == TSoortMax::smToon && dv > ZichtbaarMax) ZichtbaarMax = dv;
    if (eerste && v != HuidigeWaarde) {
      HuidigeWaarde = v;
      actueelOpnieuw = true;
    }
    if (toonGemiddelde_ == TToonGemiddelde::tgJa) {
      som += dv;
      ++aantal;
    }
    // Height counts from the bottom: 50 with Max 200 in 100 pixels gives y = 75. Zero, negative
    // values and an empty scale land on the bottom line.
    const int y = v > 0 && Max != 0 ? H - static_cast<int>(tovigraph_Rond(dv / Max * H)) : H;
    const QPoint punt(x, y);
    if (!eerste) Canvas.drawLine(vorig, punt);
    vorig = punt;
    eerste = false;
    x -= stap_;
  }

  if (toonGemiddelde_ != TToonGemiddelde::tgNee) {
    double a = 0;
    bool geenWaarden = false;
    // A given average goes before the computed one; with neither, the hint is cleared and the line
    // is drawn at 0.
    if (ExternGemiddelde != kGeenGemiddelde)
      a = ExternGemiddelde * 10;
    else if (aantal > 0)
      a = som / static_cast<double>(aantal);
    else
      geenWaarden = true;
    if (waardeTekenvlak_) {
      if (geenWaarden)
        waardeTekenvlak_->setToolTip(QString());
      else
        waardeTekenvlak_->setToolTip(platform::NaarQString("Gemiddeld: " + FormatteerWaarde(2, a) + "\nMaximum: " +
                                                           FormatteerWaarde(decimals_, Max)));
    }
    if (a != GetoondGemiddelde) {
      GetoondGemiddelde = a;
      actueelOpnieuw = true;
    }
    Canvas.setPen(QPen(Qt::white, 1));
    const int y = Max != 0 ? H - static_cast<int>(tovigraph_Rond(GetoondGemiddelde / Max * H)) : H;
    // The loop left x one step past the oldest drawn point, so adding the step makes the line
    // start where the curve starts.
    Canvas.drawLine(x + stap_, y, W, y);
    if (toonWaarden_) {
      const QString label = platform::NaarQString(" " + FormatteerWaarde(2, GetoondGemiddelde) + " ");
      const QFontMetrics fm = Canvas.fontMetrics();
      const int th = fm.height();
      int top = y - th / 2;
      // Keeps the label inside the graph when the average lies near the bottom or top edge.
      if (top > H - th - 2) top = H - th - 2;
      if (top <= 0) top = 1;
      const int links = std::max(0, x - fm.horizontalAdvance(label));
      Canvas.drawText(QRect(links, top, fm.horizontalAdvance(label), th), Qt::AlignLeft | Qt::AlignTop, label);
    }
  }
  if ((soortMax_ == TSoortMax::smToon && Max != ZichtbaarMax) || Max != m0 || actueelOpnieuw) HertekenActueel();
}

void TToviGraph::TekenActueel(QPainter& Canvas, int W, int H) {
  ActueelAangevraagd = false;
  if (BijwerkTeller > 0) return;
  const QFontMetrics fm = Canvas.fontMetrics();
  std::string t = FormatteerWaarde(decimals_, static_cast<double>(HuidigeWaarde)) + " " + tekstActueel_;
  while (!t.empty() && t.back() == ' ') t.pop_back();
  while (!t.empty() && t.front() == ' ') t.erase(0, 1);
  const QString tekst = platform::NaarQString(t);
  const int yt = H - fm.height() - 2;
  Canvas.setPen(Qt::yellow);
  Canvas.drawText(QRect((W - fm.horizontalAdvance(tekst)) / 2, yt, fm.horizontalAdvance(tekst), fm.height()),
                  Qt::AlignLeft | Qt::AlignTop, tekst);
  // In smToon mode Max can lag one paint behind ZichtbaarMax; the larger of the two keeps a new
  // peak within the bar.
  const double s = std::max(ZichtbaarMax, Max);
  Canvas.setPen(QPen(Qt::green, 1, Qt::SolidLine));
  for (int y = yt - 2; y > 3; y -= 4) Canvas.drawLine(10, y, W - 10, y);
  if (HuidigeWaarde > 0 && s != 0) {
    // The bar has yt - 4 pixels for the full scale: with yt at 84, 50 out of 200 becomes 20 pixels
    // high. The average marks below use the same measure.
    const int b = static_cast<int>(tovigraph_Rond(static_cast<double>(HuidigeWaarde) / s * (yt - 4)));
    Canvas.setPen(Qt::yellow);
    Canvas.setBrush(Qt::yellow);
    Canvas.drawRect(QRect(QPoint(10, yt - b), QPoint(W - 10, yt)));
  }
  if (toonGemiddelde_ != TToonGemiddelde::tgNee && s != 0) {
    const int y = yt - static_cast<int>(tovigraph_Rond(GetoondGemiddelde / s * (yt - 4)));
    Canvas.setPen(Qt::white);
    Canvas.setBrush(Qt::white);
    Canvas.drawLine(0, y, 9, y);
    Canvas.drawLine(W, y, W - 9, y);
  }
  if (toonWaarden_) {
    Canvas.setBrush(Qt::black);
    Canvas.setPen(Qt::white);
    const QString schaal = platform::NaarQString(" " + FormatteerWaarde(decimals_, s) + " ");
    Canvas.drawText(QRect((W - fm.horizontalAdvance(schaal)) / 2, 1, fm.horizontalAdvance(schaal), fm.height()),
                    Qt::AlignLeft | Qt::AlignTop, schaal);
  }
}

// ---- Layout ----

void TToviGraph::resizeEvent(QResizeEvent* e) {
  QGroupBox::resizeEvent(e);
  PlaatsOnderdelen();
}

void TToviGraph::PlaatsOnderdelen() {
  // Negative sizes are cut to 0 here and below, for a very small control. At the starting size of
  // 380 by 170 the boxes become 152 high and the graph panel 273 by 136.
  const int boxHoogte = std::max(0, height() - 2 * kBoxTop + 8);
  waardeBox_->resize(kWaardeBreedte, boxHoogte);
  grafiekBox_->resize(std::max(0, width() - 6 - grafiekBox_->x()), boxHoogte);
  grafiekPaneel_->resize(std::max(0, grafiekBox_->width() - 2 * kPaneelLinks),
                         std::max(0, boxHoogte - 2 * kPaneelTop + 4));
  waardePaneel_->resize(std::max(0, kWaardeBreedte - 2 * kPaneelLinks), std::max(0, boxHoogte - 2 * kPaneelTop + 4));
  // The paint boxes copy the panel sizes, so they come after the panels.
  grafiekTekenvlak_->resize(grafiekPaneel_->size());
  waardeTekenvlak_->resize(waardePaneel_->size());
}

}  // namespace ToviGraph
