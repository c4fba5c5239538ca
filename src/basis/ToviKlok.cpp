/*
 * Runs and draws an analogue clock with two times: a model time that advances by measured tick
 * milliseconds scaled by Factor, and the computer's time read through PcNu. The timer calls Tik,
 * which moves the model time, reports the schedule entries of a newly reached minute and stores
 * the time that paintEvent later draws. The schedule is a vector kept sorted on a text key, and
 * heeftSchema_ has to follow its contents because reporting is skipped while it is false.
 */
#include "ToviKlok.h"

#include <QApplication>
#include <QPainter>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "u_tick.h"

namespace ToviKlok {

namespace {

constexpr int64_t kMsPerDag = 86400000;

std::function<QDateTime()>& PcBron() {
  // Made on first use, so it exists whenever ZetPcNu or PcNu is first called. While it is empty
  // PcNu reads the system clock.
  static std::function<QDateTime()> bron;
  return bron;
}

// Delphi's Round: halves to the even neighbour.
int64_t Afronden(double w) { return static_cast<int64_t>(std::nearbyint(w)); }

}  // namespace

int MsVanDag(double Tijd) {
  // Only the fraction counts and its sign is dropped: 2.25 and -0.25 both give 21600000 ms, 06:00.
  // A fraction just below 1 can round up to 86400000, which the remainder below turns into 0
  // instead of an hour 24.
  double frac = std::fabs(Tijd - std::trunc(Tijd));
  int64_t ms = Afronden(frac * static_cast<double>(kMsPerDag));
  return static_cast<int>(ms % kMsPerDag);
}

QDateTime PcNu() { return PcBron() ? PcBron()() : QDateTime::currentDateTime(); }

void ZetPcNu(std::function<QDateTime()> Bron) { PcBron() = std::move(Bron); }

int TToviKlok::PcTijdMs() { return PcNu().time().msecsSinceStartOfDay(); }

TToviKlok::TToviKlok(QWidget* parent) : QWidget(parent) {
  resize(90, 90);
  // The first tick after 500 ms, then one every 50 ms.
  connect(&tikker_, &QTimer::timeout, this, [this] {
    // Setting the interval of a running QTimer restarts it, so this is done once, at the first
    // tick.
    if (tikker_.interval() != 50) tikker_.setInterval(50);
    Tik();
  });
  tikker_.start(500);
}

TToviKlok::~TToviKlok() {
  // Set before anything is taken down, so that a tick or paint arriving late returns at once.
  vernietigen_ = true;
  tikker_.stop();
  WisTijdEvents();
}

void TToviKlok::ZetTijdToon(TTijdToon Waarde) {
  if (Waarde == tijdToon_) return;
  tijdToon_ = Waarde;
  Tik();
}

void TToviKlok::Tik() {
  if (vernietigen_) return;
  const int64_t nu = u_tick::GeefTickCount();
  // LaatsteTik moves only while the clock runs. After a gap of, say, 2001 ms it is brought up to
  // date while ModelTijd stays as it was.
  if (nu > LaatsteTik && !Stil) {
    const int64_t d = nu - LaatsteTik;
    // A longer gap (the clock stood still, the program hung) is skipped,
    // not caught up.
    if (d > 0 && d <= 2000) {
      const int oud = MsVanDag(ModelTijd) / 60000;
      // With Factor 4 a gap of 50 ms adds 250 ms of model time, with Factor -4 it adds 10 ms.
      double stap = EenSeconde * static_cast<double>(d) * 0.001;
      if (Factor > 0)
        stap *= Factor + 1;
      else if (Factor < 0)
        stap /= std::fabs(Factor) + 1;
      ModelTijd += stap;
      if (ModelTijd >= 1.0) ModelTijd -= std::floor(ModelTijd);
      const int nieuw = MsVanDag(ModelTijd) / 60000;
      // Only the minute reached is reported, not those passed within one tick.
      if (nieuw != oud) MeldSchema("m", nieuw);
    }
    LaatsteTik = nu;
  }
  const int pcMs = PcTijdMs();
  const int toonMs = tijdToon_ == TTijdToon::ttReal ? pcMs : MsVanDag(ModelTijd);
  const auto uur = static_cast<uint8_t>(toonMs / 3600000);
  const auto min = static_cast<uint8_t>(toonMs / 60000 % 60);
  const auto sec = static_cast<uint8_t>(toonMs / 1000 % 60);
  if (uur != ToonUur || min != ToonMin || sec != ToonSec) {
    ToonUur = uur;
    ToonMin = min;
    ToonSec = sec;
    update();
    if (OnEventTik) OnEventTik(uur, min, sec);
  }
  const int pcMinuut = pcMs / 60000;
  // Checked while Stil is set too, since the computer's minute does not depend on the model time.
  // LaatsteMinuut stands still without a schedule, so a schedule added later gets the current
  // minute reported at the next tick if the two differ.
  if (heeftSchema_ && pcMinuut != LaatsteMinuut) {
    MeldSchema("p", pcMinuut);
    LaatsteMinuut = pcMinuut;
  }
}

void TToviKlok::ZetTijd(uint8_t Uur, uint8_t Min, uint8_t Sec) {
  const double tijd = (Uur * 3600.0 + Min * 60.0 + Sec) / 86400.0;
  if (tijd == ModelTijd) return;
  // 24:00:00 gives exactly 1.0 and wraps to 0. The hands follow at the next Tik, which fills the
  // Toon fields.
  ModelTijd = tijd - std::floor(tijd);
  if (tijdToon_ == TTijdToon::ttModel) update();
}

void TToviKlok::GeefTijd(uint16_t& Uur, uint16_t& Min, uint16_t& Sec) const {
  const int ms = MsVanDag(ModelTijd);
  Uur = static_cast<uint16_t>(ms / 3600000);
  Min = static_cast<uint16_t>(ms / 60000 % 60);
  Sec = static_cast<uint16_t>(ms / 1000 % 60);
}

uint16_t TToviKlok::GeefKlokDeel(uint8_t Soort) const {
  uint16_t u, m, s;
  GeefTijd(u, m, s);
  switch (Soort) {
    case 0: return s;
    case 1: return m;
    case 2: return u;
    default: return 0;
  }
}

void TToviKlok::GeefKlokTekst(std::string& Tekst) const {
  uint16_t u, m, s;
  GeefTijd(u, m, s);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%.2d:%.2d:%.2d", u, m, s);
  Tekst = buf;
}

int TToviKlok::MinutenTot(const std::string& Minuut) const {
  if (Minuut.size() != 1) return 0;
  uint16_t u, m, s;
  GeefTijd(u, m, s);
  const int t = static_cast<unsigned char>(Minuut[0]);
  if (t == m) return 0;
  // At minute 50 a wanted minute 10 lies in the next hour: 60 - 50 + 10 = 20 minutes. With 30
  // seconds gone that leaves 1170 model seconds, which is 234 real seconds at Factor 4 and 2340 at
  // Factor -1.
  const int k = t > m ? t - m : 60 - m + t;
  const double r = k * 60.0 - s;
  if (Factor == 0) return static_cast<int>(r);
  if (Factor < 0) return static_cast<int>(Afronden(r * (std::fabs(Factor) + 1)));
  return static_cast<int>(Afronden(r / (std::fabs(Factor) + 1)));
}

bool TToviKlok::Voor(const TTijdEvent& a, const TTijdEvent& b) {
  if (a.Sleutel != b.Sleutel) return a.Sleutel < b.Sleutel;
  // The ids compare as texts, so 10 comes before 9.
  return a.IdTekst < b.IdTekst;
}

void TToviKlok::VoegTijdEventToe(int Minuut, int Id, const std::string& Letter, std::string& Sleutel) {
  // Four digits make the text order equal to the order of the minutes: 605 becomes "0000605" and
  // then "0605".
  const std::string cijfers = "0000" + std::to_string(Minuut);
  Sleutel = Letter + cijfers.substr(cijfers.size() - 4);
  TTijdEvent e{Sleutel, Id, std::to_string(Id)};
  // Behind the equal ones, so that the order of adding is kept among them.
  schema_.insert(std::upper_bound(schema_.begin(), schema_.end(), e, Voor), std::move(e));
  heeftSchema_ = true;
}

void TToviKlok::SorteerTijdEvents() { std::stable_sort(schema_.begin(), schema_.end(), Voor); }

void TToviKlok::WisTijdEvents() {
  schema_.clear();
  heeftSchema_ = false;
}

std::vector<std::pair<std::string, int>> TToviKlok::TijdEvents() const {
  std::vector<std::pair<std::string, int>> r;
  r.reserve(schema_.size());
  for (const auto& e : schema_) r.emplace_back(e.Sleutel, e.Id);
  return r;
}

void TToviKlok::MeldSchema(const std::string& Letter, int MinuutVanDag) {
  if (!heeftSchema_ || !OnEventTijd) return;
  const std::string cijfers = "0000" + std::to_string(MinuutVanDag);
  const std::string sleutel = Letter + cijfers.substr(cijfers.size() - 4);
  // A handler may change the schedule: the matching pairs are taken first.
  std::vector<int> ids;
  for (const auto& e : schema_)
    if (e.Sleutel == sleutel) ids.push_back(e.Id);
  for (int id : ids) OnEventTijd(sleutel, id);
}

void TToviKlok::paintEvent(QPaintEvent*) {
  if (vernietigen_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::white);
  const double cx = width() / 2.0, cy = height() / 2.0;
  const double straal = std::min(width(), height()) / 2.0;
  const double buiten = straal - std::round(straal * 0.05);
  for (int i = 0; i < 60; ++i) {
    const bool vijf = i % 5 == 0;
    QPen pen(Qt::black, vijf ? 2 : 1);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    // Six degrees per mark, with the sine for x and the negated cosine for y, puts mark 0 at the
    // top and runs clockwise.
    const double hoek = i * 6.0 * M_PI / 180.0;
    const double binnen = buiten - (vijf ? 6 : 2);
    p.drawLine(QPointF(cx + buiten * std::sin(hoek), cy - buiten * std::cos(hoek)),
               QPointF(cx + binnen * std::sin(hoek), cy - binnen * std::cos(hoek)));
  }
  if (!QApplication::closingDown() && isVisible()) TekenWijzers(p);
}

void TToviKlok::TekenWijzers(QPainter& p) const {
  const double cx = width() / 2.0, cy = height() / 2.0;
  QFont f = p.font();
  f.setPointSize(8);
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawText(rect().adjusted(0, 0, -2, -2), Qt::AlignRight | Qt::AlignBottom, ToonUur > 11 ? "PM" : "AM");
  // Each hand from a quarter of its length behind the centre to its tip.
  auto wijzer = [&](double deel, double lengte, int dikte, const QColor& kleur) {
    QPen pen(kleur, dikte);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    const double hoek = deel * 2 * M_PI;
    const double dx = std::sin(hoek), dy = -std::cos(hoek);
    p.drawLine(QPointF(cx - dx * lengte / 4, cy - dy * lengte / 4), QPointF(cx + dx * lengte, cy + dy * lengte));
  };
  // The hour hand creeps with the minutes: 15:30 gives (3 * 60 + 30) / 720, or 105 degrees.
  wijzer(((ToonUur % 12) * 60 + ToonMin) / 720.0, width() / 3.0 - 10, 2, Qt::black);
  wijzer(ToonMin / 60.0, width() / 2.0 - 10, 2, Qt::black);
  wijzer(ToonSec / 60.0, width() / 2.0 - 10, 1, Qt::red);
}

}  // namespace ToviKlok
