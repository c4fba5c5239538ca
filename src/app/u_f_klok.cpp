/*
 * Shows the program's clock in a small window that stays on top, as a dial or as six digits, with
 * PC time or model time. ToviKlok1 keeps the time: its tick callback fills the digits, its time
 * events go on to the main window, and most time queries and settings here are handed straight to
 * it. One index from 0 to 3 holds the chosen kind and drives the menu marks, the visible face and
 * the time source. Place, kind and the save-on-close choice live in the ini file; the place is
 * read back no later than the first show. The constructor registers the window in f_klok and the
 * destructor withdraws it.
 */
#include "u_f_klok.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QShowEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLCDNumber>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>

#include "ansi.h"
#include "inifile.h"
#include "u_f_mdi.h"
#include "u_lok_klok.h"
#include "u_varia.h"

namespace u_f_klok {

Tf_klok* f_klok = nullptr;

namespace {

const char* const kSectie = "Forms";
constexpr uint8_t kCmdOpslaan = 100, kCmdBewaar = 101;

// A whole number, or false.
bool LeesGetal(const std::string& t, int& w) {
  // StriktGetal throws before the assignment happens, so on false w keeps the value the caller
  // gave it. LeesPositie counts on that for its fallback coordinates.
  try {
    w = platform::StriktGetal(t);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

Tf_klok::Tf_klok(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("f_klok");
  setWindowTitle("Klok");
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);

  ToviKlok1 = new ToviKlok::TToviKlok(this);
  ToviKlok1->resize(85, 85);
  ToviKlok1->move(0, 0);
  pan_digitaal = new QWidget(this);
  auto* l = new QHBoxLayout(pan_digitaal);
  l->setContentsMargins(2, 2, 2, 2);
  l->setSpacing(1);
  // The layout order is the index order: Leds[0] and Leds[1] are the hours, then the minutes, then
  // the seconds, as ToviKlok1EventTik fills them.
  for (auto*& led : Leds) {
    led = new QLCDNumber(1, pan_digitaal);
    led->setSegmentStyle(QLCDNumber::Flat);
    QPalette p = led->palette();
    p.setColor(QPalette::WindowText, Qt::yellow);
    p.setColor(QPalette::Window, Qt::black);
    led->setPalette(p);
    led->setAutoFillBackground(true);
    l->addWidget(led);
  }
  // 112 pixels wide: six digits of 18 plus the margins of 2 on both sides. pop_soort_Click takes
  // the window size from this panel.
  pan_digitaal->resize(6 * 18 + 4, 30);
  pan_digitaal->move(0, 0);

  pop_soort = new QMenu(this);
  soortGroep_ = new QActionGroup(this);
  const char* teksten[4] = {"PC: analoog", "Pc: digitaal", "Model: analoog", "Model: digitaal"};
  for (int i = 0; i < 4; ++i) {
    pop_soort_[i] = pop_soort->addAction(teksten[i]);
    pop_soort_[i]->setObjectName(QString("pop_soort_%1").arg(i));
    pop_soort_[i]->setCheckable(true);
    soortGroep_->addAction(pop_soort_[i]);
    connect(pop_soort_[i], &QAction::triggered, this, [this, i] { pop_soort_Click(i); });
  }
  // The window's own "Positie venster" choices.
  pop_soort->addSeparator();
  PositieMenu = pop_soort->addMenu("Positie venster");
  OpslaanItem = PositieMenu->addAction("Opslaan bij afsluiten");
  OpslaanItem->setCheckable(true);
  BewaarItem = PositieMenu->addAction("Bewaar huidige positie");
  connect(OpslaanItem, &QAction::triggered, this, [this] { VerwerkSysteemCommando(kCmdOpslaan); });
  connect(BewaarItem, &QAction::triggered, this, [this] { VerwerkSysteemCommando(kCmdBewaar); });

  platform::TIniFile* ini = u_varia::IniFile.get();
  // Without an ini file saving on close is off. The menu items must exist by now, because the
  // setter changes them.
  ZetOpslaanBijAfsluiten(ini ? ini->ReadBool(kSectie, "f_klok_sav", false) : false);

  ToviKlok1->OnEventTik = [this](uint8_t u, uint8_t m, uint8_t s) { ToviKlok1EventTik(u, m, s); };
  ToviKlok1->OnEventTijd = [this](const std::string& k, int id) { ToviKlok1EventTijd(k, id); };
  ToviKlok1->ZetTijdToon(ToviKlok::TTijdToon::ttModel);
  MagVerbergen = true;
  pop_soort_Click(1);
  f_klok = this;
  // The run records read the departure minute of a route step from here.
  u_lok::ZetKlokVolgendeWaarde([](const std::string& Lijst) { return f_klok ? f_klok->GeefVolgendeWaarde(Lijst) : 9999; });
}

Tf_klok::~Tf_klok() {
  // Only the clock that is still registered may clear the global and the hook; a clock made later
  // has put itself there.
  if (f_klok == this) {
    f_klok = nullptr;
    u_lok::ZetKlokVolgendeWaarde({});
  }
  // ToviKlok1 is a child widget and is deleted only after this destructor body, so its callbacks
  // to this object are cut first.
  ToviKlok1->OnEventTik = nullptr;
  ToviKlok1->OnEventTijd = nullptr;
}

// Keeps flag, check mark and ini file equal. Saving by hand is disabled while closing already
// saves.
void Tf_klok::ZetOpslaanBijAfsluiten(bool Aan) {
  OpslaanBijAfsluiten = Aan;
  OpslaanItem->setChecked(Aan);
  BewaarItem->setEnabled(!Aan);
  if (platform::TIniFile* ini = u_varia::IniFile.get()) ini->WriteBool(kSectie, "f_klok_sav", Aan);
}

void Tf_klok::VerwerkSysteemCommando(uint8_t Commando) {
  // Toggles the flag, not the check mark: Qt has already flipped the mark on a click, and the
  // setter then puts it equal to the flag.
  if (Commando == kCmdOpslaan)
    ZetOpslaanBijAfsluiten(!OpslaanBijAfsluiten);
  else if (Commando == kCmdBewaar)
    BewaarPositie();
}

int Tf_klok::GekozenSoort() const {
  for (int i = 0; i < 4; ++i)
    if (pop_soort_[i]->isChecked()) return i;
  // No kind checked; LeesPositie reads a stored 4 as kind 1.
  return 4;
}

void Tf_klok::BewaarPositie() {
  platform::TIniFile* ini = u_varia::IniFile.get();
  if (!ini || isMinimized()) return;
  // The order is top, left, kind: "120,300,3" means y 120, x 300, digital model time. LeesPositie
  // reads the same order.
  ini->WriteString(kSectie, "f_klok",
                   std::to_string(y()) + "," + std::to_string(x()) + "," + std::to_string(GekozenSoort()));
}

void Tf_klok::LeesPositie() {
  platform::TIniFile* ini = u_varia::IniFile.get();
  int soort = 1;
  bool opgeslagen = false;
  const auto items = platform::Splits(ini ? ini->ReadString(kSectie, "f_klok", "") : std::string(), ',');
  // Two stars in place of the coordinates count as no stored place; the kind then stays 1.
  if (ini && items.size() >= 2 && items[0] + items[1] != "**") {
    const QScreen* scherm = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize s = scherm ? scherm->geometry().size() : QSize(1024, 768);
    const QWidget* hoofd = parentWidget() ? parentWidget()->window() : nullptr;
    const QSize h = hoofd ? hoofd->frameGeometry().size() : s;
    // At least half the window stays on the screen (or the main window).
    auto begrens = [](int w, int scherm, int hoofd, int eigen) {
      // The larger of screen and main window sets the limit. With a screen height of 1080, a main
      // window of 700 and a clock of 30, the limit is 1080 - 15 = 1065, so a stored 1200 becomes
      // 1065. Negative values become 0.
      const int grens = (hoofd < scherm ? scherm : hoofd) - eigen / 2;
      if (w > grens) w = grens;
      return w < 0 ? 0 : w;
    };
    // The current place is the fallback: a coordinate that is not a number leaves that direction
    // as it is.
    int top = y(), links = x();
    if (LeesGetal(items[0], top)) top = begrens(top, s.height(), h.height(), height());
    if (LeesGetal(items[1], links)) links = begrens(links, s.width(), h.width(), width());
    move(links, top);
    opgeslagen = true;
    if (items.size() >= 3 && !items[2].empty()) {
      // Only the first character counts; the letters p and m are also accepted, for kinds 0 and 2.
      switch (items[2][0]) {
        case '0': case 'p': soort = 0; break;
        case '2': case 'm': soort = 2; break;
        case '3': soort = 3; break;
        default: soort = 1; break;
      }
    }
  }
  pop_soort_Click(soort);
  HoudMenuVrij(opgeslagen);
}

void Tf_klok::HoudMenuVrij(bool Opgeslagen) {
  // The clock stays on top: at the screen's corner it would hide the main
  // window's menu bar. Without a stored place it stands at the top right of
  // the main area; a place the operator stored is his.
  if (Opgeslagen) {
    geplaatst_ = true;
    return;
  }
  auto* hoofd = qobject_cast<QMainWindow*>(parentWidget() ? parentWidget()->window() : nullptr);
  QWidget* midden = hoofd ? hoofd->centralWidget() : nullptr;
  // Leaves geplaatst_ false, so showEvent tries again at the next show.
  if (!midden || !hoofd->isVisible()) return;
  const QRect gebied(midden->mapToGlobal(QPoint(0, 0)), midden->size());
  // QRect::right() is the last pixel inside, hence the + 1: an area from 0 with width 1000 and a
  // frame of 120 give x = 880.
  move(gebied.right() + 1 - frameGeometry().width(), gebied.top());
  geplaatst_ = true;
}

void Tf_klok::showEvent(QShowEvent* e) {
  // A clock made after the settings were read, or placed while the main
  // window did not show yet, takes its place when it first shows: never
  // the screen's corner over the menu bar.
  if (!geplaatst_) LeesPositie();
  QWidget::showEvent(e);
}

void Tf_klok::pop_soort_Click(int Index) {
  if (Index < 0 || Index > 3) return;
  // setChecked does not emit triggered, so this does not call itself again; the exclusive group
  // unchecks the previous kind.
  pop_soort_[Index]->setChecked(true);
  const bool analoog = Index == 0 || Index == 2;
  ToviKlok1->setVisible(analoog);
  pan_digitaal->setVisible(!analoog);
  setFixedSize(analoog ? ToviKlok1->size() : pan_digitaal->size());
  ToviKlok1->ZetTijdToon(Index >= 2 ? ToviKlok::TTijdToon::ttModel : ToviKlok::TTijdToon::ttReal);
}

// Hides the two model kinds and moves a chosen one to its PC counterpart with the same face: 2 to
// 0, 3 to 1. Switching off shows them again but does not bring back the earlier choice.
void Tf_klok::AlleenPcTijd(bool Aan) {
  pop_soort_[2]->setVisible(!Aan);
  pop_soort_[3]->setVisible(!Aan);
  if (!Aan) return;
  if (pop_soort_[2]->isChecked())
    pop_soort_Click(0);
  else if (pop_soort_[3]->isChecked())
    pop_soort_Click(1);
}

int Tf_klok::GeefSeconden() const {
  uint16_t u, m, s;
  ToviKlok1->GeefTijd(u, m, s);
  return u * 3600 + m * 60 + s;
}

void Tf_klok::ZetSeconden(int n) {
  // A count beyond a day is taken within the day.
  n = ((n % 86400) + 86400) % 86400;
  ToviKlok1->ZetTijd(static_cast<uint8_t>(n / 3600), static_cast<uint8_t>(n % 3600 / 60),
                     static_cast<uint8_t>(n % 60));
}

void Tf_klok::ZetGestopt(bool Aan) { ToviKlok1->Stil = Aan; }

bool Tf_klok::IsGestopt() const { return ToviKlok1->Stil; }

// Takes the first item in list order above the current minute, so the list should ascend.
// "10,25,40" gives 40 at minute 30; at minute 45 nothing is later and the first number, 10, is
// returned for the next hour. A list without numbers gives 9999.
int Tf_klok::GeefVolgendeWaarde(const std::string& Lijst) const {
  const int minuut = ToviKlok1->GeefKlokDeel(1);
  const auto items = platform::Splits(Lijst, ',');
  int gevonden = -1;
  for (const auto& item : items) {
    int w = 9999;
    // An unreadable item counts as 9999 and so ends the search; the result then comes from the
    // second loop.
    if (!LeesGetal(item, w)) w = 9999;
    if (w > minuut) {
      gevonden = w;
      break;
    }
  }
  if (gevonden >= 0 && gevonden != 9999) return gevonden;
  for (const auto& item : items) {
    int w;
    if (LeesGetal(item, w)) return w;
  }
  return 9999;
}

std::string Tf_klok::WisAlsZelfdeMinuut(const std::string& Tekst) const {
  // The minute is held as the code of a single character, not as digits: a character with code 15
  // is cleared at minute 15. Other texts come back unchanged.
  if (Tekst.size() == 1 && static_cast<unsigned char>(Tekst[0]) == ToviKlok1->GeefKlokDeel(1)) return {};
  return Tekst;
}

void Tf_klok::VoegTijdEventToe(int Minuut, int Id, const std::string& Letter, std::string& Sleutel) {
  ToviKlok1->VoegTijdEventToe(Minuut, Id, Letter, Sleutel);
}

void Tf_klok::SorteerTijdEvents() { ToviKlok1->SorteerTijdEvents(); }

void Tf_klok::WisTijdEvents() { ToviKlok1->WisTijdEvents(); }

int Tf_klok::MinutenTot(const std::string& Minuut) const { return ToviKlok1->MinutenTot(Minuut); }

void Tf_klok::ToviKlok1EventTik(uint8_t Uur, uint8_t Min, uint8_t Sec) {
  // Each value is split into tens and units, so 14:07:32 shows as 1 4 0 7 3 2.
  const int waarden[3] = {Uur, Min, Sec};
  for (int i = 0; i < 3; ++i) {
    Leds[static_cast<size_t>(2 * i)]->display(waarden[i] / 10);
    Leds[static_cast<size_t>(2 * i + 1)]->display(waarden[i] % 10);
  }
}

void Tf_klok::ToviKlok1EventTijd(const std::string& Sleutel, int ActieId) {
  // Without a main window the event is dropped.
  if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->KlokTijdEvent(Sleutel, ActieId);
}

void Tf_klok::closeEvent(QCloseEvent* e) {
  // Saved before the hide action runs, while the window still has its place.
  if (OpslaanBijAfsluiten) BewaarPositie();
  // Closing the window while the program runs counts as hiding the clock.
  if (VerbergItem && !VerbergItem->isChecked() && MagVerbergen) VerbergItem->trigger();
  e->accept();
}

void Tf_klok::contextMenuEvent(QContextMenuEvent* e) { pop_soort->popup(e->globalPos()); }

}  // namespace u_f_klok
