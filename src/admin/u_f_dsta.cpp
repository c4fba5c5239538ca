/*
 * Shows run statistics as bars per locomotive or train type and as charts per day. Soort selects
 * the view: the bar views rebuild Staven from live records at each refresh, while views 4 and 8
 * use day lists that LeesDagen reads from the statistics file. VerwerkDagStatistiek ties it
 * together by building the bars, putting the running totals in the newest day, computing averages,
 * drawing the visible chart and updating the page controls. The data comes in through the
 * callbacks of bron_, which the constructor completes from the main window. Handlers change the
 * choice or page first and then ask for a refresh.
 */
#include "u_f_dsta.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "U_basis.h"
#include "ansi.h"
#include "inifile.h"
#include "u_besturingsloop.h"
#include "u_f_mdi.h"
#include "u_loopstatistiek.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace u_f_dsta {

namespace {

// The index in this table is the value of Soort, the row in cmb_type and the number stored under
// "type" in the ini file. Changing the order would give stored choices another meaning and break
// the tests on Soort.
const char* const kSoortTeksten[] = {"Loc: Percentage gereden afstand",
                                     "Loc: Percentage gereden tijd",
                                     "Loc:  Actuele snelheid (km/uur)",
                                     "Loc: Actuele snelheid (decoderstap)",
                                     "Totaal gereden per dag",
                                     "Totaal gereden per locomotief",
                                     "Type: Percentage gereden afstand",
                                     "Type: Percentage gereden tijd",
                                     "Informatie cycli per dag"};
// Must equal the number of texts above; it bounds both the stored choice and the index used for
// the chart title.
constexpr int kAantalSoorten = 9;
const char* const kSectie = "dsta";
// Ceiling for the average per hour, so that a tiny running time does not stretch the axis: 1 km in
// 100 ms would give 36000 and is drawn as 9999.9.
constexpr double kMaxPerUur = 9999.9;

// Views whose bars stand for a locomotive; a double click on a bar opens its run window only in
// these.
bool dsta_IsLokSoort(int Soort) { return Soort <= 3 || Soort == 5; }
bool dsta_IsTypeSoort(int Soort) { return Soort == 6 || Soort == 7; }
bool dsta_IsStaafSoort(int Soort) { return Soort != 4 && Soort != 8; }

// Only in this mode do the bars use the speed table and the total kilometres; otherwise they show
// 0, with no text or "nvt".
bool dsta_Geijkt(const u_lok::TLokRij& L) { return L.SnelheidsModus == 1; }

// Under way: a speed step above 0, or a stop sequence pending while not stopped.
bool dsta_IsOnderweg(const u_lok::TLokRij& L) { return L.Stap > 0 || (!L.StopReeks.empty() && !L.Gestopt); }

// Removes spaces only, at both ends; a text of nothing but spaces becomes empty.
std::string dsta_Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t b = 0;
  while (b < s.size() && s[b] == ' ') ++b;
  return s.substr(b);
}

std::string dsta_Format(const char* Patroon, double Waarde) {
  char buf[64];
  std::snprintf(buf, sizeof buf, Patroon, Waarde);
  std::string t = buf;
  // The decimal separator of the default locale, as FormatteerGetal writes it.
  const std::string punt = platform::NaarAnsi(QLocale().decimalPoint());
  if (const size_t p = t.find('.'); p != std::string::npos) t.replace(p, 1, punt);
  return dsta_Trim(t);
}

std::string dsta_FormatInt(int Waarde) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%4d", Waarde);
  return dsta_Trim(buf);
}

// A share key read back with the locale that wrote it.
double dsta_LeesGetal(const std::string& Tekst) {
  bool ok = false;
  const double v = QLocale().toDouble(platform::NaarQString(Tekst), &ok);
  if (ok) return v;
  // Second try with a decimal point; text that is no number in either form yields 0.
  return QLocale::c().toDouble(platform::NaarQString(Tekst));
}

// Compares byte by byte, so numeric keys sort by value only when they have the same width. The
// cast to unsigned char is needed because tolower is undefined for negative values, which ANSI
// letters above 127 can have.
bool dsta_KleinerZonderCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

// The label format of a distance axis from 0 to Hoogste km with Streepjes
// ticks: as many decimals as the step between two ticks needs (none for a
// step of 1 km or more), so that short distances do not all read "0".
std::string dsta_AfstandFormaat(double Hoogste, int Streepjes) {
  // Written as a negation so that NaN is caught along with zero and negative values. Fewer than
  // two ticks would make the divisor below zero or negative.
  if (!(Hoogste > 0) || Streepjes < 2) return "%.0f";
  const double stap = Hoogste / (Streepjes - 1);
  // For 2 km and 5 ticks the step is 0.5, -log10 is 0.30 and rounding up gives one decimal. A step
  // of 0.05 gives two, and a step of 5 a negative number that the clamp turns into none.
  const int decimalen = std::clamp(static_cast<int>(std::ceil(-std::log10(stap))), 0, 3);
  return "%." + std::to_string(decimalen) + "f";
}

// The view owns its chart and the parent owns the view, so neither needs deleting by hand.
QChartView* dsta_MaakChart(QWidget* Parent) {
  auto* chart = new QChart;
  chart->legend()->hide();
  auto* view = new QChartView(chart, Parent);
  view->setRenderHint(QPainter::Antialiasing);
  return view;
}

}  // namespace

// Callbacks given in Bron win; the empty ones are filled from Mdi. Without a main window some stay
// empty, which is why the other methods test them before calling. The steps have an order: bron_
// and the period choice must be ready before LeesDagen runs at the end.
Tf_dsta::Tf_dsta(QMdiArea* Area, u_f_mdi::Tf_mdi* Mdi, TDagBron Bron) : Tf_child(Area), mdi_(Mdi), bron_(std::move(Bron)) {
  setObjectName("f_dsta");
  setWindowTitle(platform::NaarQString("Dagstatistiek locomotieven & treintypes"));
  HeeftToonNaLaden = true;
  BewaarGrootte = true;
  if (Mdi) {
    // The callbacks can outlive the main window. The QPointer then becomes null and they return
    // empty or zero values instead of reaching a destroyed object.
    QPointer<u_f_mdi::Tf_mdi> m = Mdi;
    if (!bron_.LokRijen)
      bron_.LokRijen = [m] { return m ? m->LokRijen : std::vector<u_lok::TLokRij*> {}; };
    if (!bron_.TotaalKm) bron_.TotaalKm = [m] { return m ? m->Loopstatistiek().DagAfstand : 0.0; };
    if (!bron_.StatistiekTijd) bron_.StatistiekTijd = [m] { return m ? m->Loopstatistiek().DagTijd : int64_t {0}; };
    if (!bron_.CycliPerSeconde) bron_.CycliPerSeconde = [m] { return m ? m->Besturingsloop().GeefCycliPerSeconde() : int64_t {0}; };
    if (!bron_.StatistiekBestand)
      bron_.StatistiekBestand = [m] { return m && m->Loopstatistiek().StatistiekIni ? m->Loopstatistiek().StatistiekIni->FileName() : std::string(); };
    if (!bron_.ToonRijwindow)
      bron_.ToonRijwindow = [m](u_lok::TLokRij* L) {
        if (m) m->ToonRijwindow(L, 0);
      };
  }
  if (!bron_.Types)
    bron_.Types = [] {
      std::vector<u_varfil::TFileType*> v;
      if (u_varfil::LijstType)
        for (int i = 0; i < u_varfil::LijstType->Count(); ++i) v.push_back(u_varfil::LijstType->Records(i));
      return v;
    };
  // Vandaag gets a default even without a main window, because LeesDagen calls it without a test.
  if (!bron_.Vandaag) bron_.Vandaag = [] { return U_basis::GeefDatumTekst(); };

  Chart1 = dsta_MaakChart(this);
  Chart2 = dsta_MaakChart(this);
  Chart3 = dsta_MaakChart(this);
  pan_basis = new QWidget(this);
  // Puts the given widgets side by side in a new panel. Combo boxes, buttons and labels created
  // without a parent get their owner here.
  auto groep = [this](std::initializer_list<QWidget*> Delen) {
    auto* w = new QWidget(pan_basis);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(4, 2, 4, 2);
    for (QWidget* d : Delen) {
      d->setParent(w);
      l->addWidget(d);
    }
    w->adjustSize();
    return w;
  };
  cmb_type = new QComboBox;
  for (const char* t : kSoortTeksten) cmb_type->addItem(platform::NaarQString(t));
  cmb_peri = new QComboBox;
  // The row number indexes the month table in EersteDatum, so the two must keep the same order.
  // \xE9 is the ANSI code for an accented e.
  for (const char* t : {"Alles", "E\xE9n maand", "Drie maanden", "Half jaar", "E\xE9n jaar", "Twee jaren"})
    cmb_peri->addItem(platform::NaarQString(t));
  cmb_toon = new QComboBox;
  for (const char* t : {"Niets", "Treintype", "Waarde"}) cmb_toon->addItem(platform::NaarQString(t));
  but_prev = new QPushButton("<");
  but_next = new QPushButton(">");
  for (QPushButton* b : {but_prev, but_next}) b->setMaximumWidth(30);
  lbl_page = new QLabel;
  auto* lblType = new QLabel(platform::NaarQString("T&oon"));
  lblType->setBuddy(cmb_type);
  pan_deel1 = groep({lblType, cmb_type});
  pan_deel2 = groep({new QLabel(platform::NaarQString("Periode")), cmb_peri});
  pan_deel3 = groep({new QLabel(platform::NaarQString("Blader")), but_prev, but_next, lbl_page,
                     new QLabel(platform::NaarQString("Extra")), cmb_toon});
  QObject::connect(cmb_type, &QComboBox::currentIndexChanged, this, [this] { cmb_typeChange(); });
  QObject::connect(cmb_toon, &QComboBox::currentIndexChanged, this, [this] { cmb_toonChange(); });
  QObject::connect(cmb_peri, &QComboBox::currentIndexChanged, this, [this] { cmb_periChange(); });
  // Qt emits pressed before clicked. The Ctrl state is therefore handed over at mouse down, before
  // the click handler decides between one page and the far end.
  QObject::connect(but_prev, &QPushButton::pressed, this,
                   [this] { but_prevnextMouseDown(QGuiApplication::keyboardModifiers() & Qt::ControlModifier); });
  QObject::connect(but_next, &QPushButton::pressed, this,
                   [this] { but_prevnextMouseDown(QGuiApplication::keyboardModifiers() & Qt::ControlModifier); });
  QObject::connect(but_prev, &QPushButton::clicked, this, [this] { but_prevClick(); });
  QObject::connect(but_next, &QPushButton::clicked, this, [this] { but_nextClick(); });

  // The handlers are already connected; blocking them until the constructor ends prevents drawing
  // and ini writes while the window is half built. Soort and VorigePeriode are set by hand for the
  // same reason.
  const QSignalBlocker b1(cmb_type), b2(cmb_toon), b3(cmb_peri);
  cmb_type->setCurrentIndex(0);
  Soort = 0;
  cmb_toon->setCurrentIndex(0);
  // A setting beyond the six rows falls back to row 3, half a year.
  const int peri = u_varia::StatPeri < 6 ? u_varia::StatPeri : 3;
  cmb_peri->setCurrentIndex(peri);
  VorigePeriode = peri;
  ZetMinimaleHoogte(201);
  ZetMinimaleBreedte(245);
  resize(600, 450);
  LeesDagen();
}

Tf_dsta::~Tf_dsta() { VoorVrijgeven(); }

// ---- The bar chart ----

void Tf_dsta::BouwStaven() {
  // Cleared before the test on Soort, so Staven is empty while a day chart is shown. Rustig stays
  // true unless a bar below turns out to be moving.
  Staven.clear();
  Rustig = true;
  // The record pointers live only during this call. Staven keeps just the id, because a locomotive
  // record may disappear between two refreshes.
  struct TItem {
    TStaaf staaf;
    u_lok::TLokRij* lok = nullptr;
    u_varfil::TFileType* type = nullptr;
  };
  std::vector<TItem> lijst;
  if (!dsta_IsStaafSoort(Soort)) return;
  const std::vector<u_lok::TLokRij*> lokken = bron_.LokRijen ? bron_.LokRijen() : std::vector<u_lok::TLokRij*> {};
  const std::vector<u_varfil::TFileType*> types = bron_.Types ? bron_.Types() : std::vector<u_varfil::TFileType*> {};
  // Rijtijd keeps counting over the days; subtracting the value from the start of the day leaves
  // today's running time.
  auto rijtijd = [](u_lok::TLokRij* L) { return L->Rijtijd() - L->RijtijdDagStart; };
  double totaalAfstand = 0, totaalTijd = 0;
  // The totals must be complete before the first share can be computed, hence a separate pass over
  // the records.
  if (Soort == 0 || Soort == 1)
    for (u_lok::TLokRij* L : lokken) {
      totaalAfstand += L->DagKilometers;
      totaalTijd += rijtijd(L);
    }
  if (dsta_IsTypeSoort(Soort))
    for (u_varfil::TFileType* t : types) {
      totaalAfstand += t->totaalAfstand;
      totaalTijd += t->totaalTijd;
    }
  // Gives the share as text that serves both as sort key and as source of the bar length. A
  // quarter of the total is 25 percent, stored as 0.0025 and multiplied by 10000 again further
  // down. A total of zero gives 0 instead of a division by zero.
  auto aandeel = [](double deel, double totaal, bool iets) {
    const double procent = iets && totaal > 0 ? deel / totaal * 100.0 : 0.0;
    return U_basis::FormatteerGetal(10, 10, procent * 0.0001);
  };
  if (dsta_IsTypeSoort(Soort)) {
    for (u_varfil::TFileType* t : types) {
      TItem it;
      it.type = t;
      it.staaf.IsType = true;
      it.staaf.Id = t->id;
      it.staaf.Sleutel = Soort == 6 ? aandeel(t->totaalAfstand, totaalAfstand, t->totaalAfstand != 0)
                                    : aandeel(t->totaalTijd, totaalTijd, t->totaalTijd > 0);
      lijst.push_back(std::move(it));
    }
  } else {
    for (u_lok::TLokRij* L : lokken) {
      TItem it;
      it.lok = L;
      it.staaf.Id = L->LokId;
      switch (Soort) {
        case 0: it.staaf.Sleutel = aandeel(L->DagKilometers, totaalAfstand, L->DagKilometers != 0); break;
        case 1: it.staaf.Sleutel = aandeel(rijtijd(L), totaalTijd, rijtijd(L) > 0); break;
        case 2:
          // The leading digit groups the bars: 1 for under way, 2 for standing still, 3 for not
          // calibrated. The name orders each group, so "1Zug" comes before "2Adler".
          it.staaf.Sleutel = std::string(!dsta_Geijkt(*L) ? "3" : dsta_IsOnderweg(*L) ? "1" : "2") + L->Naam;
          break;
        case 3: it.staaf.Sleutel = std::string(dsta_IsOnderweg(*L) ? "1" : "2") + L->Naam; break;
        case 5: it.staaf.Sleutel = U_basis::FormatteerGetal(10, 10, dsta_Geijkt(*L) ? L->Kilometers : 0.0); break;
        default: break;
      }
      lijst.push_back(std::move(it));
    }
  }
  // A stable sort keeps bars with equal keys, such as several shares of 0, in the order of the
  // source list, so they do not swap places at a refresh.
  std::stable_sort(lijst.begin(), lijst.end(),
                   [](const TItem& a, const TItem& b) { return dsta_KleinerZonderCase(a.staaf.Sleutel, b.staaf.Sleutel); });
  const int n = static_cast<int>(lijst.size());
  Staven.resize(lijst.size());
  const int extra = cmb_toon->currentIndex();
  for (int i = n; i >= 1; --i) {
    TItem& it = lijst[static_cast<size_t>(i - 1)];
    // The speed views keep the ascending order of their keys; the others put the highest key
    // first. With three bars, i = 3 goes to position 0 for a share, but to position 2 for a speed.
    const int p = Soort == 2 || Soort == 3 ? i - 1 : n - i;
    TStaaf& s = it.staaf;
    if (it.type) {
      // A type has no speed of its own, so a change in its total time since the previous build
      // counts as moving. An id not seen before is compared with 0.
      const double vorige = VorigeDagTijd.count(s.Id) ? VorigeDagTijd[s.Id] : 0.0;
      if (it.type->totaalTijd != vorige) {
        VorigeDagTijd[s.Id] = it.type->totaalTijd;
        s.Kleur = Qt::green;
        Rustig = false;
      } else {
        s.Kleur = Qt::blue;
      }
    } else if (it.lok) {
      const u_lok::TLokRij& L = *it.lok;
      // The status text goes before the speed step: a locomotive reported as standing still is
      // yellow even with a step above 0. TekenStaven has bar sets for just yellow, green and blue;
      // a bar in another colour would be drawn with length 0.
      s.Kleur = L.StatusTekst.find("STAAT STIL") != std::string::npos ? QColor(Qt::yellow)
                : L.Stap > 0                                         ? QColor(Qt::green)
                                                                     : QColor(Qt::blue);
      if (L.Stap > 0) Rustig = false;
    }
    switch (Soort) {
      case 0:
      case 1:
      case 6:
      case 7: s.Waarde = dsta_LeesGetal(s.Sleutel) * 10000.0; break;
      case 2: {
        const u_lok::TLokRij& L = *it.lok;
        const bool geijkt = dsta_Geijkt(L);
        // The step is an index into the speed table. A step beyond the table counts as 0 km/h
        // rather than reading past its end.
        const int kmh = geijkt && L.Stap < L.Snelheid.size() ? L.Snelheid[L.Stap] : 0;
        s.Waarde = kmh;
        // Without calibration the text stays empty, which also suppresses the tooltip and the
        // addition to the label.
        s.WaardeTekst = geijkt ? dsta_FormatInt(kmh) : std::string();
        break;
      }
      case 3:
        s.Waarde = it.lok->Stap;
        s.WaardeTekst = dsta_FormatInt(it.lok->Stap);
        break;
      case 5:
        s.Waarde = dsta_LeesGetal(s.Sleutel.substr(1));
        s.WaardeTekst = dsta_Geijkt(*it.lok) ? dsta_Format("%6.2f", it.lok->Kilometers) : std::string("nvt");
        break;
      default: break;
    }
    // In the share views the bar length is a percentage, while the text gives the distance or time
    // itself.
    if (Soort == 0) s.WaardeTekst = dsta_Format("%4.2f", it.lok->DagKilometers);
    if (Soort == 1) s.WaardeTekst = U_basis::GeefUurMinSec(rijtijd(it.lok));
    if (Soort == 6) s.WaardeTekst = dsta_Format("%4.2f", it.type->totaalAfstand);
    if (Soort == 7) s.WaardeTekst = U_basis::GeefUurMinSec(it.type->totaalTijd);
    std::string extraTekst;
    // The choice "Treintype" adds something only for a locomotive that has a type; type bars keep
    // their plain description.
    if (extra == 1 && it.lok && it.lok->Treintype) extraTekst = dsta_Trim(it.lok->Treintype->omschrijving);
    if (extra == 2) extraTekst = s.WaardeTekst;
    s.Label = it.lok ? it.lok->Naam : it.type ? it.type->omschrijving : std::string("???");
    if (!extraTekst.empty()) s.Label += " (" + extraTekst + ") ";
    if (Soort == 2 || Soort == 3) {
      // The maximum is only raised here, one for km/h and one for decoder steps, so the speed axis
      // does not shrink whenever a fast locomotive slows down.
      double& max = MaxSnelheid[static_cast<size_t>(Soort - 2)];
      if (s.Waarde > max) max = s.Waarde;
    }
    Staven[static_cast<size_t>(p)] = std::move(s);
  }
}

void Tf_dsta::VerwerkDagStatistiek() {
  // A failing refresh leaves the charts as they were; the next second tries again.
  try {
    // Building comes first because drawing and page count use the new Staven; Bereken follows the
    // update of the newest day, so that the average lines include it.
    BouwStaven();
    if (Soort == 4 && !DagKm.empty()) {
      const double km = bron_.TotaalKm ? bron_.TotaalKm() : 0.0;
      const int64_t ms = bron_.StatistiekTijd ? bron_.StatistiekTijd() : 0;
      // LeesDagen stores the days newest first, so the running totals go into the front entry.
      // With 2.5 km in 1800000 ms the hourly figure becomes 5.
      DagKm.front().Waarde = km;
      if (!DagPerUur.empty() && DagPerUur.front().Sleutel == DagKm.front().Sleutel)
        DagPerUur.front().Waarde = ms == 0 ? 0.0 : std::min(kMaxPerUur, km * 3600000.0 / static_cast<double>(ms));
    }
    if (Soort == 8 && !DagCycli.empty())
      DagCycli.front().Waarde = static_cast<double>(bron_.CycliPerSeconde ? bron_.CycliPerSeconde() : 0);
    Bereken();
    if (dsta_IsStaafSoort(Soort))
      TekenStaven();
    else
      TekenDagen();
    ToonPaginaInfo();
  } catch (...) {
  }
}

void Tf_dsta::Bereken() {
  // Averages over all loaded days, not only those on the visible page; an empty list gives 0.
  auto gemiddelde = [](const std::vector<TDagPunt>& v) {
    if (v.empty()) return 0.0;
    double som = 0;
    for (const TDagPunt& p : v) som += p.Waarde;
    return som / static_cast<double>(v.size());
  };
  GemiddeldeKm = gemiddelde(DagKm);
  GemiddeldeCycli = gemiddelde(DagCycli);
}

int Tf_dsta::PuntenPerPagina() const {
  // Sets 60 pixels aside and counts 18 per bar: a height of 420 gives 20 bars. The day charts use
  // 33 pixels of width per day. A very small window gives 0, which callers must handle before
  // dividing or stepping by it.
  if (ZichtbareChart() == Chart1) return std::max(0, static_cast<int>(std::lround((Chart1->height() - 60) / 18.0)));
  return std::max(0, static_cast<int>(std::lround((ZichtbareChart()->width() - 60) / 33.0)));
}

int Tf_dsta::Pagina() const {
  const QChartView* c = ZichtbareChart();
  // Pages count from 1 and are kept per chart, so the bar views share one page number while each
  // day chart has its own.
  return pagina_[c == Chart1 ? 0 : c == Chart2 ? 1 : 2];
}

// Derived from Soort and not from the widgets' visibility, so the answer also holds before the
// window is on screen.
QChartView* Tf_dsta::ZichtbareChart() const { return Soort == 4 ? Chart2 : Soort == 8 ? Chart3 : Chart1; }

int Tf_dsta::AantalPunten() const {
  return static_cast<int>(Soort == 4 ? DagKm.size() : Soort == 8 ? DagCycli.size() : Staven.size());
}

void Tf_dsta::ZetPagina(int Nieuw) {
  const QChartView* c = ZichtbareChart();
  // Only the lower bound is enforced here. The upper one depends on the window size and is applied
  // by ToonPaginaInfo.
  pagina_[c == Chart1 ? 0 : c == Chart2 ? 1 : 2] = std::max(1, Nieuw);
}

void Tf_dsta::TekenStaven() {
  QChart* chart = Chart1->chart();
  // Removing the series also deletes them, together with their bar sets and connections. An axis
  // is handed back to the caller by removeAxis and has to be deleted separately, otherwise each
  // refresh would leave some behind.
  chart->removeAllSeries();
  for (QAbstractAxis* as : chart->axes()) {
    chart->removeAxis(as);
    delete as;
  }
  auto* reeks = new QHorizontalStackedBarSeries;
  // Colour belongs to a bar set, not to a single bar. There is therefore one set per colour,
  // stacked: each bar puts its value in the set of its own colour and 0 in the others.
  const QColor kleuren[] = {Qt::blue, Qt::green, Qt::yellow};
  QBarSet* sets[3];
  for (int k = 0; k < 3; ++k) {
    sets[k] = new QBarSet(QString());
    sets[k]->setColor(kleuren[k]);
    reeks->append(sets[k]);
  }
  const int perPagina = std::max(1, PuntenPerPagina());
  const int begin = (Pagina() - 1) * perPagina;
  // With 25 bars, 10 per page and page 3, begin is 20 and eind stops at 25 instead of 30.
  const int eind = std::min(static_cast<int>(Staven.size()), begin + perPagina);
  // A horizontal bar chart puts its first category at the bottom: the bars
  // go in from the page's last, so that its first stands at the top.
  QStringList labels;
  for (int i = eind - 1; i >= begin; --i) {
    const TStaaf& s = Staven[static_cast<size_t>(i)];
    for (int k = 0; k < 3; ++k) *sets[k] << (s.Kleur == kleuren[k] ? s.Waarde : 0.0);
    labels << platform::NaarQString(s.Label);
  }
  // Converts a position in the chart back to Staven. For bars 20 to 24 laatste is 24, so position
  // 0 at the bottom is bar 24 and position 4 at the top is bar 20.
  const int laatste = eind - 1;
  for (int k = 0; k < 3; ++k) {
    QObject::connect(sets[k], &QBarSet::doubleClicked, this,
                     [this, laatste](int i) { Chart1ClickSeries(laatste - i); });
    QObject::connect(sets[k], &QBarSet::hovered, this, [this, laatste](bool aan, int i) {
      // Staven may have been rebuilt with fewer bars since the chart was drawn, so the index is
      // tested at the moment of hovering. A negative result becomes a huge size_t and fails the
      // same test.
      const size_t n = static_cast<size_t>(laatste - i);
      if (aan && n < Staven.size() && !Staven[n].WaardeTekst.empty())
        QToolTip::showText(QCursor::pos(), platform::NaarQString(Staven[n].WaardeTekst), Chart1);
    });
  }
  // Series and axes must both belong to the chart before attachAxis can link them.
  chart->addSeries(reeks);
  auto* categorie = new QBarCategoryAxis;
  categorie->append(labels);
  chart->addAxis(categorie, Qt::AlignLeft);
  reeks->attachAxis(categorie);
  auto* waarden = new QValueAxis;
  if (Soort == 5) {
    double hoogste = 0;
    // Looks at all bars and not just this page, so the number of decimals stays the same while
    // paging.
    for (const TStaaf& s : Staven) hoogste = std::max(hoogste, s.Waarde);
    waarden->setLabelFormat(QString::fromStdString(dsta_AfstandFormaat(hoogste, waarden->tickCount())));
  } else {
    waarden->setLabelFormat(Soort == 2 || Soort == 3 ? "%d" : "%.1f%%");
  }
  chart->addAxis(waarden, Qt::AlignBottom);
  reeks->attachAxis(waarden);
  if (Soort == 2 || Soort == 3)
    waarden->setRange(0, MaxSnelheid[static_cast<size_t>(Soort - 2)]);
  std::string titel = kSoortTeksten[Soort];
  if ((Soort == 0 && u_varia::VoorrangType == 2) || (Soort == 1 && u_varia::VoorrangType == 3)) titel += " (actueel)";
  chart->setTitle(platform::NaarQString(titel));
}

void Tf_dsta::TekenDagen() {
  const bool km = Soort == 4;
  QChartView* view = km ? Chart2 : Chart3;
  QChart* chart = view->chart();
  chart->removeAllSeries();
  for (QAbstractAxis* as : chart->axes()) {
    chart->removeAxis(as);
    delete as;
  }
  const std::vector<TDagPunt>& punten = km ? DagKm : DagCycli;
  const int perPagina = std::max(1, PuntenPerPagina());
  // The lists run from new to old, so page 1 starts with the latest day at the left.
  const int begin = (Pagina() - 1) * perPagina;
  const int eind = std::min(static_cast<int>(punten.size()), begin + perPagina);
  QStringList labels;
  auto* categorie = new QBarCategoryAxis;
  auto* waarden = new QValueAxis;
  chart->addAxis(categorie, Qt::AlignBottom);
  chart->addAxis(waarden, Qt::AlignLeft);
  auto* gemiddelde = new QLineSeries;
  gemiddelde->setName(platform::NaarQString(km ? "Gemiddelde" : "Gemiddelde waarde"));
  gemiddelde->setColor(km ? Qt::green : Qt::red);
  const double gem = km ? GemiddeldeKm : GemiddeldeCycli;
  if (km) {
    auto* staven = new QStackedBarSeries;
    staven->setName(platform::NaarQString("Gegevens per dag"));
    // Two stacked sets give the red day its own colour: each day has its value in one set and 0 in
    // the other. LeesDagen marks today with red.
    auto* vandaag = new QBarSet(QString());
    vandaag->setColor(Qt::red);
    auto* ouder = new QBarSet(QString());
    ouder->setColor(Qt::blue);
    staven->append(vandaag);
    staven->append(ouder);
    auto* perUur = new QLineSeries;
    perUur->setName(platform::NaarQString("Gemiddeld per uur"));
    perUur->setColor(Qt::yellow);
    perUur->setPointsVisible(true);
    perUur->setPointLabelsVisible(true);
    for (int i = begin; i < eind; ++i) {
      const TDagPunt& p = punten[static_cast<size_t>(i)];
      const bool rood = p.Kleur == QColor(Qt::red);
      *vandaag << (rood ? p.Waarde : 0.0);
      *ouder << (rood ? 0.0 : p.Waarde);
      labels << platform::NaarQString(p.Label);
      // The hourly figure is matched by date key. Its x value is the position on the page, because
      // the category axis counts from 0 at the first label.
      for (const TDagPunt& u : DagPerUur)
        if (u.Sleutel == p.Sleutel) perUur->append(i - begin, u.Waarde);
    }
    for (QBarSet* set : {vandaag, ouder})
      QObject::connect(set, &QBarSet::hovered, this, [this, set, view](bool Aan, int Index) {
        if (Aan && set->at(Index) != 0)
          QToolTip::showText(QCursor::pos(), QLocale().toString(set->at(Index), 'f', 1), view);
      });
    QObject::connect(perUur, &QLineSeries::hovered, this, [view](const QPointF& Punt, bool Aan) {
      if (Aan) QToolTip::showText(QCursor::pos(), QLocale().toString(Punt.y(), 'f', 1), view);
    });
    chart->addSeries(staven);
    staven->attachAxis(categorie);
    staven->attachAxis(waarden);
    chart->addSeries(perUur);
    perUur->attachAxis(categorie);
    perUur->attachAxis(waarden);
  } else {
    auto* cycli = new QLineSeries;
    cycli->setName(platform::NaarQString("Gemiddeld aantal cycli"));
    cycli->setColor(Qt::yellow);
    cycli->setPointLabelsVisible(true);
    for (int i = begin; i < eind; ++i) {
      const TDagPunt& p = punten[static_cast<size_t>(i)];
      cycli->append(i - begin, p.Waarde);
      labels << platform::NaarQString(p.Label);
    }
    QObject::connect(cycli, &QLineSeries::hovered, this, [view](const QPointF& Punt, bool Aan) {
      if (Aan) QToolTip::showText(QCursor::pos(), QLocale().toString(Punt.y(), 'f', 0), view);
    });
    chart->addSeries(cycli);
    cycli->attachAxis(categorie);
    cycli->attachAxis(waarden);
  }
  // The average is a flat line from the first to the last day on the page: five days run from 0 to
  // 4. An empty page gets no points, since its end would lie before its start.
  if (eind > begin) {
    gemiddelde->append(0, gem);
    gemiddelde->append(eind - begin - 1, gem);
  }
  chart->addSeries(gemiddelde);
  gemiddelde->attachAxis(categorie);
  gemiddelde->attachAxis(waarden);
  categorie->append(labels);
  chart->setTitle(platform::NaarQString(kSoortTeksten[Soort]));
}

// ---- Day charts ----

std::string Tf_dsta::MaandenTerug(const std::string& Datum, int Maanden) {
  // A text too short for yyyymmdd comes back unchanged; the substr calls below need all eight
  // characters.
  if (Datum.size() < 8) return Datum;
  int jaar = std::atoi(Datum.substr(0, 4).c_str());
  int maand = std::atoi(Datum.substr(4, 2).c_str());
  // Steps back month by month, so the year changes at January: three months before 20240315 is
  // 20231215. The day is copied without a check, and 20240331 less one month gives 20240231. That
  // still works as a lower bound, because dates are compared as text.
  for (int i = 0; i < Maanden; ++i) {
    if (--maand < 1) {
      maand = 12;
      --jaar;
    }
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d", jaar, maand);
  return buf + Datum.substr(6, 2);
}

std::string Tf_dsta::EersteDatum(int Periode, const std::string& Vandaag) {
  static const int maanden[] = {0, 1, 3, 6, 12, 24};
  // "Alles", and also a combo box without a selection, uses a fixed early date. Entry 0 of the
  // table is therefore never read.
  if (Periode <= 0 || Periode > 5) return "19981228";
  return MaandenTerug(Vandaag, maanden[Periode]);
}

void Tf_dsta::LeesDagen() {
  // Today has its points also before the statistics file holds a day (a
  // new database keeps its first day only when communication stops): the
  // refresh fills them from the running totals.
  const std::string pad = bron_.StatistiekBestand ? bron_.StatistiekBestand() : std::string();
  // The file is read twice: first line by line to learn which dates exist, then through TIniFile
  // for the values under those dates.
  std::ifstream in;
  if (!pad.empty()) in.open(pad, std::ios::binary);
  const bool bestand = in.is_open();
  const std::string vandaag = bron_.Vandaag();
  const std::string eerste = EersteDatum(cmb_peri->currentIndex(), vandaag);
  std::set<std::string> sleutels;
  std::string regel;
  bool inSectie = false;
  while (bestand && std::getline(in, regel)) {
    // Binary mode leaves the carriage return of a Windows line ending in place; with it the
    // section name would not match.
    if (!regel.empty() && regel.back() == '\r') regel.pop_back();
    if (!regel.empty() && regel[0] == '[') {
      inSectie = regel == "[datum]";
      continue;
    }
    // Accepts lines such as "20240315=123", with an eight-character key. For dates in this form
    // text order equals date order, so a plain comparison selects the period.
    if (inSectie && regel.size() > 8 && regel[8] == '=') {
      const std::string sleutel = regel.substr(0, 8);
      if (!(sleutel < eerste)) sleutels.insert(sleutel);
    }
  }
  // Today is added even if the file has no line for it; the set drops the duplicate if it has one.
  sleutels.insert(vandaag);
  DagKm.clear();
  DagPerUur.clear();
  DagCycli.clear();
  std::unique_ptr<platform::TIniFile> ini;
  if (bestand) ini = std::make_unique<platform::TIniFile>(pad);
  for (auto it = sleutels.rbegin(); it != sleutels.rend(); ++it) {
    const std::string& k = *it;
    // The length test protects the substr calls for the label, which throw when they start beyond
    // the end of the text.
    if (k < eerste || k.size() < 8) continue;
    // Distance is stored as a whole number of tenths: 123 means 12.3 km. Without a file the values
    // start at 0.
    const double km = ini ? ini->ReadInteger("datum", k, 0) * 0.1 : 0.0;
    const int ms = ini ? ini->ReadInteger("datumtijd", k, 0) : 0;
    const int cycli = ini ? ini->ReadInteger("datumcycli", k, 0) : 0;
    const std::string label = k.substr(6, 2) + "-" + k.substr(4, 2) + "-" + k.substr(0, 4);
    const bool isVandaag = k == vandaag;
    // Days below the minimum distance are left out, except today, whose entry the refresh has to
    // fill. Both lists are extended together so that their keys match; the cycles below are
    // filtered separately and may cover other days.
    if (isVandaag || u_varia::StatMinKm <= km) {
      DagKm.push_back({k, label, km, isVandaag ? QColor(Qt::red) : QColor(Qt::blue)});
      DagPerUur.push_back({k, label, ms == 0 ? 0.0 : std::min(kMaxPerUur, km * 3600000.0 / ms), QColor(Qt::yellow)});
    }
    if (isVandaag || cycli >= 1) DagCycli.push_back({k, label, static_cast<double>(cycli), QColor(Qt::yellow)});
  }
  Bereken();
}

// ---- Handlers ----

void Tf_dsta::cmb_typeChange() {
  Soort = cmb_type->currentIndex();
  if (Soort < 0 || Soort >= kAantalSoorten) Soort = 0;
  // Choosing the same view again does nothing. FormShow sets VorigeSoort to -1 to get past this
  // test.
  if (Soort == VorigeSoort) return;
  Chart1->setVisible(dsta_IsStaafSoort(Soort));
  Chart2->setVisible(Soort == 4);
  Chart3->setVisible(Soort == 8);
  // The extra label text applies to bars only, and the period to the day charts only.
  cmb_toon->setEnabled(dsta_IsStaafSoort(Soort));
  cmb_peri->setEnabled(!dsta_IsStaafSoort(Soort));
  VerwerkDagStatistiek();
  // A previous value of -1 means the window is opening: the choice was just read from the ini file
  // and need not be written back.
  if (VorigeSoort != -1 && u_varia::IniFile) u_varia::IniFile->WriteInteger(kSectie, "type", Soort);
  VorigeSoort = Soort;
}

void Tf_dsta::cmb_toonChange() {
  const int i = cmb_toon->currentIndex();
  if (u_varia::IniFile && i != VorigeToon) {
    VorigeToon = i;
    u_varia::IniFile->WriteInteger(kSectie, "toon", i);
  }
  VerwerkDagStatistiek();
}

void Tf_dsta::cmb_periChange() {
  const int i = cmb_peri->currentIndex();
  if (i != VorigePeriode) {
    // Another period means another number of days, so both day charts return to page 1 before the
    // lists are read again.
    pagina_[1] = pagina_[2] = 1;
    LeesDagen();
    VerwerkDagStatistiek();
  }
  VorigePeriode = i;
}

void Tf_dsta::ToonPaginaInfo() {
  const int n = AantalPunten();
  const int c = std::min(n, PuntenPerPagina());
  // With 25 points and 10 per page this is 24 / 10 + 1 = 3 pages. No points, or no room for any,
  // gives 0 pages and avoids a division by zero.
  AantalPaginas = c <= 0 ? 0 : (n - 1) / c + 1;
  // The number of pages can shrink through a larger window or fewer records; the current page then
  // moves back to the last one.
  if (Pagina() > AantalPaginas && AantalPaginas > 0) ZetPagina(AantalPaginas);
  lbl_page->setText(QString::number(Pagina()) + " van " + QString::number(AantalPaginas));
  but_prev->setEnabled(Pagina() > 1);
  but_next->setEnabled(Pagina() < AantalPaginas);
}

void Tf_dsta::but_nextClick() {
  // With Ctrl held at mouse down the jump goes to the last page, otherwise one page on. The flag
  // is cleared afterwards so that the next plain click moves a single page again.
  ZetPagina(NaarEinde ? AantalPaginas : std::min(AantalPaginas, Pagina() + 1));
  NaarEinde = false;
  VerwerkDagStatistiek();
}

void Tf_dsta::but_prevClick() {
  // Going below page 1 is prevented by ZetPagina.
  ZetPagina(NaarEinde ? 1 : Pagina() - 1);
  NaarEinde = false;
  VerwerkDagStatistiek();
}

void Tf_dsta::Chart1ClickSeries(int Index) {
  // Index is a position in Staven as it is now, which may be shorter than when the chart was
  // drawn.
  if (Index < 0 || static_cast<size_t>(Index) >= Staven.size() || !dsta_IsLokSoort(Soort)) return;
  const TStaaf& s = Staven[static_cast<size_t>(Index)];
  if (s.IsType) return;
  // The run record is looked up now: it may have gone since the last refresh.
  const int32_t id = s.Id;
  if (!bron_.LokRijen || !bron_.ToonRijwindow) return;
  for (u_lok::TLokRij* L : bron_.LokRijen())
    if (L && L->LokId == id) {
      bron_.ToonRijwindow(L);
      return;
    }
}

// ---- Showing and layout ----

void Tf_dsta::FormShow() {
  {
    // Restoring the choices must not trigger their handlers: each would draw and could write to
    // the ini file. cmb_typeChange is called once below instead.
    const QSignalBlocker b1(cmb_type), b2(cmb_toon);
    if (u_varia::IniFile) {
      const int type = u_varia::IniFile->ReadInteger(kSectie, "type", 0);
      cmb_type->setCurrentIndex(type >= 0 && type < kAantalSoorten ? type : 0);
      const int toon = u_varia::IniFile->ReadInteger(kSectie, "toon", 0);
      cmb_toon->setCurrentIndex(toon >= 0 && toon < 3 ? toon : 0);
    }
  }
  // Forces cmb_typeChange to set up the charts even if the view is unchanged, without storing it
  // again. VorigeToon is set to the restored row for the same purpose.
  VorigeSoort = -1;
  VorigeToon = cmb_toon->currentIndex();
  cmb_typeChange();
  Tf_child::FormShow();
  FormResize();
  // Drawn again because the layout step may have changed the chart size, and with it the number of
  // points per page.
  VerwerkDagStatistiek();
}

void Tf_dsta::FormActivate() {
  Tf_child::FormActivate();
  cmb_type->setFocus();
}

void Tf_dsta::FormDestroy() {
  // A main window that is being destroyed has already left f_mdi and is no
  // longer a Tf_mdi; its own pointer to this window clears itself.
  if (u_f_mdi::f_mdi && mdi_ == u_f_mdi::f_mdi) mdi_->VergeetDagstatWindow();
  Staven.clear();
  Tf_child::FormDestroy();
}

void Tf_dsta::resizeEvent(QResizeEvent* e) {
  Tf_child::resizeEvent(e);
  FormResize();
}

void Tf_dsta::FormResize() {
  Tf_child::FormResize();
  // A resize can arrive before the constructor has made the panels.
  if (!pan_basis) return;
  const int w = width();
  const QSize d1 = pan_deel1->sizeHint(), d2 = pan_deel2->sizeHint(), d3 = pan_deel3->sizeHint();
  int hoogte = 0;
  // The controls go in one row if they fit: widths of 150, 120 and 250 need 520 pixels. Otherwise
  // they are spread over two rows, or three in the narrowest case, and hoogte records the space
  // used.
  if (d1.width() + d2.width() + d3.width() <= w) {
    pan_deel1->setGeometry(0, 0, d1.width(), d1.height());
    pan_deel2->setGeometry(d1.width(), 0, d2.width(), d2.height());
    pan_deel3->setGeometry(d1.width() + d2.width(), 0, d3.width(), d3.height());
    hoogte = std::max({d1.height(), d2.height(), d3.height()});
  } else if (d1.width() + d2.width() <= w) {
    pan_deel1->setGeometry(0, 0, d1.width(), d1.height());
    // In the middle layout pan_deel2 moves below pan_deel1, and pan_deel3 stands to the right of
    // the wider of those two.
    pan_deel3->setGeometry(std::max(d1.width(), d2.width()), 0, d3.width(), d3.height());
    pan_deel2->setGeometry(0, d1.height(), d2.width(), d2.height());
    hoogte = std::max(d1.height() + d2.height(), d3.height());
  } else {
    pan_deel1->setGeometry(0, 0, d1.width(), d1.height());
    pan_deel2->setGeometry(0, d1.height(), d2.width(), d2.height());
    pan_deel3->setGeometry(0, d1.height() + d2.height(), d3.width(), d3.height());
    hoogte = d1.height() + d2.height() + d3.height();
  }
  pan_basis->setGeometry(0, height() - hoogte, w, hoogte);
  // The three charts share the same rectangle above the panel, so changing the view only has to
  // switch visibility. In a very low window the height stops at 0.
  for (QChartView* c : {Chart1, Chart2, Chart3}) c->setGeometry(0, 0, w, std::max(0, height() - hoogte));
  // The new size changes how many points fit on a page, so page count and buttons are updated at
  // once; the chart itself follows at the next refresh.
  ToonPaginaInfo();
}

}  // namespace u_f_dsta
