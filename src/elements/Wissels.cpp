// The element bases TWisselPre and TWisselBasis and the unit routines.
#include "Wissels.h"
#include "geometrie.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMenu>
#include <QPainter>
#include <QTabBar>
#include <algorithm>
#include <cmath>

#include "ansi.h"
#include "berichten.h"
#include "u_tick.h"

namespace Wissels {

int Teken(int n) { return n > 0 ? 1 : (n < 0 ? -1 : 0); }

// Keeps the last four digits of the number taken as unsigned 16-bit: 7 gives "0007" and 12345
// gives "2345".
std::string TekenUitgangNummer(int n) {
  std::string s = "0000" + std::to_string(static_cast<uint16_t>(n));
  return s.substr(s.size() - 4);
}

int Rond(double x) { return static_cast<int>(std::nearbyint(x)); }

namespace {
// Reads the leading number and ignores what follows, so "12x" gives 12. Empty text, text without a
// number and a number too large for int make stoi throw, which gives 0.
int AlsGetal(const std::string& s) {
  try {
    size_t pos = 0;
    int v = std::stoi(s, &pos);
    return v;
  } catch (...) {
    return 0;
  }
}
}  // namespace

// ======================================================================
// TWisselPre
// ======================================================================

TWisselPre::TWisselPre(QWidget* parent) : QWidget(parent) {
  resize(12, 12);
  setMouseTracking(false);
}

TWisselPre::~TWisselPre() = default;   // the popup is a child widget

intptr_t TWisselPre::Stuur(int msg, intptr_t wParam, intptr_t lParam) {
  return platform::SendMessage(parent(), msg, wParam, lParam);
}

void TWisselPre::Post(int msg, intptr_t wParam, intptr_t lParam) {
  platform::PostMessage(parent(), msg, wParam, lParam);
}

// Plaatsingen is a flat list with four strings per page: "P" plus the page number, left, top and
// an extra text. The P keeps a page number from matching a coordinate of the same value. The
// result is the position of the P entry, so the other fields lie at +1, +2 and +3.
int TWisselPre::ZoekPagina(int16_t Page) const {
  const std::string sleutel = "P" + std::to_string(Page);
  for (size_t i = 0; i < Plaatsingen.size(); ++i)
    if (Plaatsingen[i] == sleutel) return static_cast<int>(i);
  return -1;
}

bool TWisselPre::IsOpPagina(int16_t Page) const { return ZoekPagina(Page) >= 0; }

// Adds, changes or removes the placement on one page. Negative coordinates become 0. With an empty
// Extra an existing placement keeps its text, while a new one gets StandaardExtra(). Removing the
// element from a page it is not on does nothing and sends no message.
void TWisselPre::ZetPlaatsing(int16_t Page, int Left, int Top, const std::string& Extra, bool Verwijder,
                              bool Tonen) {
  if (Left < 0) Left = 0;
  if (Top < 0) Top = 0;
  const int i = ZoekPagina(Page);
  if (Verwijder) {
    if (i < 0) return;
    Plaatsingen.erase(Plaatsingen.begin() + i, Plaatsingen.begin() + std::min<size_t>(i + 4, Plaatsingen.size()));
    if (Page == Pagina) ZetZichtbaar(false);
    Stuur(WM_ElementVerplaatst);
    return;
  }
  if (i < 0) {
    Plaatsingen.push_back("P" + std::to_string(Page));
    Plaatsingen.push_back(std::to_string(Left));
    Plaatsingen.push_back(std::to_string(Top));
    Plaatsingen.push_back(!Extra.empty() ? Extra : StandaardExtra());
    // The first placement also supplies the type string of an element that has none yet.
    if (TypeString.empty() && Plaatsingen.size() >= 4) ZetTypeString(Plaatsingen[3]);
  } else {
    Plaatsingen[i + 1] = std::to_string(Left);
    Plaatsingen[i + 2] = std::to_string(Top);
    if (!Extra.empty()) Plaatsingen[i + 3] = Extra;
  }
  if (Tonen) {
    // Needed because ToonOpPagina otherwise returns at once for the page already shown. It is
    // called with the current page, not with Page, so a change on another page is stored without
    // bringing that page up.
    ForceerPlaatsing = true;
    ToonOpPagina(Pagina);
  }
  Stuur(WM_ElementVerplaatst);
}

bool TWisselPre::WijzigPlaatsing(int16_t Page, int Left, int Top, const std::string& Extra, bool Verwijder,
                                 bool Tonen) {
  ZetPlaatsing(Page, Left, Top, Extra, Verwijder, Tonen);
  return !Plaatsingen.empty();
}

// Puts the element in the state stored for Page. An element without a placement there is not
// hidden as a widget, but marked through Getoond and moved behind the others. The same happens at
// run time to an element with OnZichtbaar set, as long as ToonOnZichtbaar is off.
void TWisselPre::ToonOpPagina(int16_t Page) {
  if (Page == Pagina && !ForceerPlaatsing) return;
  ForceerPlaatsing = false;
  Pagina = Page;
  const int i = ZoekPagina(Page);
  if (i < 0 || (OnZichtbaar && !OntwerpModus && IsRunTime() && !ToonOnZichtbaar)) {
    Getoond = false;
    lower();
  } else {
    // Comes before setGeometry, which reads width() and height(), so that a size set by
    // ZetTypeString is kept.
    ZetTypeString(Plaatsingen[i + 3]);
    setGeometry(platform::BegrensPositie(AlsGetal(Plaatsingen[i + 1])), platform::BegrensPositie(AlsGetal(Plaatsingen[i + 2])),
                width(), height());
    Getoond = true;
    if (GeefSoort() == TElementSoort::Perron || GeefSoort() == TElementSoort::Pijl) raise();
  }
  update();
}

// Parses "page,left,top,extra" groups joined by commas. "0,120,60,**R,2,30,40,**L" on a signal
// gives page 0 with R at (120, 60) and page 2 with L at (30, 40), because a signal keeps the last
// character of the extra text. A tail with fewer than two commas is dropped. Placements on pages
// not named in the text stay. The element is placed on the screen once, after the loop.
void TWisselPre::ZetPlaatsingTekst(const std::string& Tekst) {
  std::string rest = Tekst;
  while (!rest.empty()) {
    size_t k1 = rest.find(',');
    if (k1 == std::string::npos) break;
    size_t k2 = rest.find(',', k1 + 1);
    if (k2 == std::string::npos) break;
    const int page = AlsGetal(rest.substr(0, k1));
    const int left = AlsGetal(rest.substr(k1 + 1, k2 - k1 - 1));
    rest = rest.substr(k2 + 1);
    size_t k3 = rest.find(',');
    const int top = AlsGetal(rest.substr(0, k3));
    rest = k3 == std::string::npos ? std::string() : rest.substr(k3 + 1);
    size_t k4 = rest.find(',');
    std::string extra = rest.substr(0, k4);
    rest = k4 == std::string::npos ? std::string() : rest.substr(k4 + 1);
    if (GeefSoort() == TElementSoort::Sein && !extra.empty()) extra = extra.substr(extra.size() - 1);
    WijzigPlaatsing(static_cast<int16_t>(page), left, top, extra, false, false);
  }
  ForceerPlaatsing = true;
  ToonOpPagina(Pagina);
}

std::string TWisselPre::GeefPlaatsingTekst() const {
  std::string s;
  for (size_t i = 0; i + 3 < Plaatsingen.size(); i += 4) {
    if (!s.empty()) s += ",";
    s += Plaatsingen[i].substr(1) + "," + Plaatsingen[i + 1] + "," + Plaatsingen[i + 2] + "," + Plaatsingen[i + 3];
  }
  return s;
}

// With a shift, the pages from Van upwards move: Van 3 and shift 1 turn page 3 into 4 and 5 into
// 6, and Naar is ignored. With shift 0, page Van becomes Naar. Nothing changes on the screen yet;
// ForceerPlaatsing makes the next ToonOpPagina do that.
void TWisselPre::HernummerPaginas(uint8_t Van, uint8_t Naar, int8_t Verschuiving) {
  for (size_t i = 0; i < Plaatsingen.size(); i += 4) {
    const int page = AlsGetal(Plaatsingen[i].substr(1));
    if (Verschuiving != 0 && page >= Van) {
      Plaatsingen[i] = "P" + std::to_string(page + Verschuiving);
      ForceerPlaatsing = true;
    } else if (Verschuiving == 0 && page == Van) {
      Plaatsingen[i] = "P" + std::to_string(Naar);
      ForceerPlaatsing = true;
    }
  }
}

// Start picks the field: 1 gives the largest left, 2 the largest top. Without placements the
// result is 0.
int TWisselPre::GeefMaxPlaatsing(int Start) const {
  int m = 0;
  for (size_t i = Start; i < Plaatsingen.size(); i += 4) m = std::max(m, AlsGetal(Plaatsingen[i]));
  return m;
}

// Snaps to a grid of 10 pixels shifted by one: left 47 gives round(4.7) * 10 - 1 = 49. StootBlok
// and Pijl are snapped 6 pixels further off, so there 47 gives round(5.3) * 10 - 7 = 43. The lower
// limits of 12 and 6 are applied first, so the smallest results are 9 and 3. Rond takes halves to
// even by default: 25 goes to 19, 35 to 39.
void TWisselPre::LijnUitOpRaster() {
  int top = y(), left = x();
  if (top < -1) top = -1;
  if (left < -1) left = -1;
  if (OpRaster) {
    const TElementSoort s = GeefSoort();
    if (s == TElementSoort::StootBlok || s == TElementSoort::Pijl) {
      top = std::max(top, 6);
      left = std::max(left, 6);
      top = Rond((top + 6) / 10.0) * 10 - 1 - 6;
      left = Rond((left + 6) / 10.0) * 10 - 1 - 6;
    } else {
      top = std::max(top, 12);
      left = std::max(left, 12);
      top = Rond(top / 10.0) * 10 - 1;
      left = Rond(left / 10.0) * 10 - 1;
    }
  }
  WijzigPlaatsing(Pagina, left, top, "", false, true);
}

// A null pointer clears the tab bar; an object that is not a QTabBar leaves the earlier one in
// place.
void TWisselPre::ZetTabSet(QObject* TabSet) {
  if (!TabSet) {
    Paginas = nullptr;
    return;
  }
  if (auto* t = qobject_cast<QTabBar*>(TabSet)) Paginas = t;
}

void TWisselPre::ZetInBedrijf(TWisselOpdrachtRij* Rij) {
  Opdrachtenrij = Rij;
  ForceerPlaatsing = true;
  ToonOpPagina(Pagina);
}

// Couples visibility to the enabled state, so an element hidden this way takes no mouse input. If
// that state already matches, setEnabled would change nothing and cause no repaint, hence the
// separate update().
void TWisselPre::ZetZichtbaar(bool Waarde) {
  if (Waarde == Getoond) return;
  Getoond = Waarde;
  if (isEnabled() == Waarde)
    update();
  else
    setEnabled(Waarde);
}

// With a negative Pagina there is no page to check, and Getoond alone decides.
bool TWisselPre::IsZichtbaar() const { return Getoond && (Pagina < 0 || IsOpPagina(Pagina)); }

void TWisselPre::ZetGeselecteerd(bool Waarde) {
  if (Waarde == Geselecteerd) return;
  Geselecteerd = Waarde;
  update();
}

void TWisselPre::TekenSelectieKader(QPainter& p) const {
  p.save();
  p.setPen(QPen(platform::NaarQColor(platform::clGray), 1));
  p.setBrush(Qt::NoBrush);
  const int w = width() - 1, h = height() - 1;
  p.drawLine(0, 0, w, 0);
  p.drawLine(w, 0, w, h);
  p.drawLine(w, h, 0, h);
  p.drawLine(0, h, 0, 0);
  p.restore();
}

void TWisselPre::ZetOntwerpModus(bool Waarde) {
  OntwerpModus = Waarde;
  if (GeefSoort() == TElementSoort::Sein) setEnabled(Waarde);
}

void TWisselPre::ZetGeometrischePen(QPainter& p) {
  QPen pen = p.pen();
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
}

void TWisselPre::ZetHint(const std::string& h) {
  Hint = h;
  // The hint separates its lines with CR; the tool tip wants line feeds.
  std::string regels = h;
  std::replace(regels.begin(), regels.end(), '\r', '\n');
  setToolTip(platform::NaarQString(regels));
}

void TWisselPre::paintEvent(QPaintEvent*) {
  QPainter p(this);
  Teken(p);
}

// The messages arrive as Qt events whose type is the message number, and the casts to TBericht
// rely on that. They return true even if the element does nothing with them, so they do not reach
// QWidget.
bool TWisselPre::event(QEvent* e) {
  const int t = static_cast<int>(e->type());
  if (t == WM_ZichtbaarGroep) {
    auto* b = static_cast<platform::TBericht*>(e);
    if (OnZichtbaar) {
      const bool aan = (b->WParam & 0xFF) != 0;
      if (aan != ToonOnZichtbaar) {
        ToonOnZichtbaar = aan;
        ForceerPlaatsing = true;
        ToonOpPagina(Pagina);
      }
    }
    return true;
  }
  // Blinking only toggles Getoond; the stop message below sets it back to true, so the element
  // does not stay in its dark phase.
  if (t == WM_KnipperZichtbaar) {
    auto* b = static_cast<platform::TBericht*>(e);
    if (Knippert) {
      Getoond = b->WParam == 1;
      update();
    }
    return true;
  }
  if (t == WM_KnipperStop) {
    if (Knippert) {
      Getoond = true;
      update();
      Knippert = false;
    }
    return true;
  }
  return QWidget::event(e);
}

void TWisselPre::mousePressEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  // A handler in OnMouseDown replaces the normal treatment entirely, including its checks.
  if (OnMouseDown)
    OnMouseDown(this, platform::KnopVan(e), platform::ShiftVan(e), pt.x(), pt.y());
  else
    VerwerkMuisNeer(platform::KnopVan(e), platform::ShiftVan(e), pt.x(), pt.y());
}

// Qt sends a double click in place of the second press; passing it on keeps that click from
// getting lost.
void TWisselPre::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void TWisselPre::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  VerwerkMuisBeweging(platform::ShiftVan(e), pt.x(), pt.y());
}

void TWisselPre::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  TShiftState s = platform::ShiftVan(e);
  VerwerkMuisOp(platform::KnopVan(e), s, pt.x(), pt.y());
}

void TWisselPre::RoepMuisActie(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y,
                               QPoint CursorPos) {
  QPoint kopie = CursorPos;
  VoerMuisActieUit(Sender, Button, Shift, X, Y, kopie);
}

// Decides what a press means. Members of a set, previews and invisible elements do nothing, though
// a set member explains why. In the editor the right button opens the menu and the left one
// prepares a drag. Otherwise the action of the element runs, except for a turnout with NetwerkRol
// 1 at run time.
void TWisselPre::VerwerkMuisNeer(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (SetLid || Voorbeeld || !IsZichtbaar()) {
    if (SetLid)
      platform::Bericht("Behoort bij set van wissels met gelijk nummer.\nDoe de wijzigingen bij de andere wissel!");
    return;
  }
  const QPoint cursor = QCursor::pos();
  if (OntwerpModus && !IsRunTime()) {
    if (Shift == platform::ssRight && IsZichtbaar()) {
      MaakPopupMenu();
      ToonPopup(cursor);
    } else if (Shift == platform::ssLeft) {
      // The grab point inside the element. VerwerkMuisBeweging subtracts it, so that the element
      // does not jump to the pointer: standing at 100, grabbed at 4 and dragged to 9, it goes to
      // 105.
      SleepX = X;
      SleepY = Y;
    }
    return;
  }
  if (GeefSoort() == TElementSoort::Wissel && IsRunTime() &&
      static_cast<TWisselBasis*>(this)->NetwerkRol == 1)
    return;
  VoerMuisActieUit(this, Button, Shift, X, Y, cursor);
}

void TWisselPre::VerwerkMuisBeweging(TShiftState Shift, int X, int Y) {
  if (Shift != platform::ssLeft || !Verplaatsbaar || !OntwerpModus) return;
  const int top = y() + Y - SleepY;
  const int left = x() + X - SleepX;
  WijzigPlaatsing(Pagina, left, top, "", false, true);
  Stuur(WM_ElementVerplaatst);
}

void TWisselPre::VerwerkMuisOp(TMouseButton Button, TShiftState Shift, int, int) {
  if (OntwerpModus) {
    const int min = GeefSoort() == TElementSoort::StootBlok ? 5 : -1;
    int top = std::max(y(), min), left = std::max(x(), min);
    if (top != y() || left != x()) move(left, top);
    // The shift state of a release no longer holds the released button.
    if (Button == TMouseButton::mbLeft && Shift == 0 && GeefSoort() != TElementSoort::Sein && OpRaster)
      LijnUitOpRaster();
    // Runs after any grid alignment, whose result x() and y() already hold, and so also records
    // positions that were not aligned, such as those of signals.
    WijzigPlaatsing(Pagina, x(), y(), "", false, true);
  } else if (GeefSoort() == TElementSoort::Schakelaar) {
    auto* s = static_cast<TSchakelaar*>(this);
    // A switch with DinPuls set goes off as soon as the button is released.
    if (s->DinPuls != 0 && s->Aan) s->SetAan(false);
  }
}

bool TWisselPre::VerwerkSlepenOver(QObject* Bron) {
  if (!OntwerpModus) {
    // inherits() compares Qt class names, so the block class itself need not be known here.
    if (GeefSoort() == TElementSoort::Wissel && Defect && Bron && Bron->inherits("TBlok")) return true;
    return false;
  }
  return false;
}

void TWisselPre::VerwerkNeerzetten(TWisselPre*) {}

bool TWisselPre::TypeVerschilt(const std::string&, TWisselType) const { return false; }

void TWisselPre::VraagVerwijderen() { Stuur(WM_WisselVerwijderd, Id); }

void TWisselPre::BeginSlepen() {
  if (OnBeginSlepen) OnBeginSlepen(this);
}

// ---- popup menu ----

void TWisselPre::MaakPopupMenu() {
  // The menu is built once and kept, so which items exist depends on the mode at the first call.
  // VoorbereidenPopup adapts visibility, ticks and texts each time it opens.
  if (popup_) return;
  popup_ = new QMenu(this);
  auto nieuw = [this](const char* tekst) {
    QAction* a = popup_->addAction(platform::NaarQString(tekst));
    QObject::connect(a, &QAction::triggered, this, [this, a] { VerwerkMenuKlik(a); });
    return a;
  };
  const TElementSoort soort = GeefSoort();
  const bool basis = dynamic_cast<TWisselBasis*>(this) != nullptr;
  if (basis) {
    const char* c = IsRunTime() ? "Bezet"
                    : soort == TElementSoort::Draaischijf ? "Aanvullend voor wisselstraat"
                                                          : "Geselecteerd";
    items_.Status = nieuw(c);
    items_.Status->setCheckable(true);
  }
  if (IsRunTime() && soort == TElementSoort::Wissel) {
    const char l = GeefTypeString().empty() ? '\0' : GeefTypeString()[0];
    const bool vast = l >= 'E' && l <= 'J';
    if (!vast) {
      items_.Defect = nieuw("Defect");
      items_.Defect->setCheckable(true);
    }
    items_.Claims = nieuw("Opheffen claim(s)");
    if (!vast) {
      items_.Blokken = nieuw("");
      items_.Blokken->setVisible(false);
    }
  }
  if (IsRunTime() && basis) {
    items_.SepLogboek = popup_->addSeparator();
    items_.Logboek = nieuw("Logboek");
  }
  if (OntwerpModus || !IsRunTime()) {
    items_.ZichtbaarOp = popup_->addMenu(platform::NaarQString("Zichtbaar op:"));
    items_.VerplaatsNaar = popup_->addMenu(platform::NaarQString("Verplaats naar:"));
    items_.Eigenschappen = nieuw("Eigenschappen");
    items_.Kopieer = nieuw("Kopieer");
    items_.SepVerwijder = popup_->addSeparator();
    items_.Verwijder = nieuw("Verwijder");
  }
  QObject::connect(popup_, &QMenu::aboutToShow, this, [this] { VoorbereidenPopup(); });
}

void TWisselPre::VoorbereidenPopup() {
  if (!popup_) return;
  const TElementSoort soort = GeefSoort();
  auto* basis = dynamic_cast<TWisselBasis*>(this);
  auto* wissel = dynamic_cast<TWissel*>(this);
  if (items_.Eigenschappen) items_.Eigenschappen->setVisible(OntwerpModus);
  bool zichtbaarOp = false;
  if (items_.ZichtbaarOp) {
    zichtbaarOp = OntwerpModus && soort != TElementSoort::StootBlok;
    items_.ZichtbaarOp->menuAction()->setVisible(zichtbaarOp);
    items_.VerplaatsNaar->menuAction()->setVisible(zichtbaarOp && Versie >= 90002);
  }
  if (zichtbaarOp) {
    // The page submenus are refilled from the tab bar on each opening. Their order must stay the
    // tab order, because VerwerkMenuKlik uses the position in the submenu as the page number.
    items_.ZichtbaarOp->clear();
    items_.VerplaatsNaar->clear();
    const int n = Paginas ? Paginas->count() : 0;
    for (int i = 0; i < n; ++i) {
      QAction* a = items_.ZichtbaarOp->addAction(Paginas->tabText(i));
      a->setCheckable(true);
      a->setChecked(IsOpPagina(static_cast<int16_t>(i)));
      // The tick cannot be removed from the only page, which would leave the element nowhere.
      a->setEnabled(!a->isChecked() || IsOpMeerPaginas());
      QObject::connect(a, &QAction::triggered, this, [this, a] { VerwerkMenuKlik(a); });
      QAction* b = items_.VerplaatsNaar->addAction(Paginas->tabText(i));
      b->setEnabled(i != Paginas->currentIndex());
      QObject::connect(b, &QAction::triggered, this, [this, b] { VerwerkMenuKlik(b); });
    }
  }
  if (items_.SepVerwijder) items_.SepVerwijder->setVisible(OntwerpModus);
  if (items_.Verwijder) items_.Verwijder->setVisible(OntwerpModus);
  if (items_.Kopieer) items_.Kopieer->setVisible(OntwerpModus);
  if (items_.Status) {
    bool zicht = !OntwerpModus;
    if (IsRunTime() && (soort == TElementSoort::Schakelaar || soort == TElementSoort::Sein ||
                        soort == TElementSoort::Ontkoppel))
      zicht = false;
    if (soort == TElementSoort::Draaischijf && VerbergStatusItem()) zicht = false;
    items_.Status->setVisible(zicht);
    items_.Status->setChecked(soort == TElementSoort::Draaischijf && basis ? basis->Getbezet() : Bezet);
  }
  if (items_.Defect) {
    items_.Defect->setVisible(!OntwerpModus && soort != TElementSoort::Schakelaar);
    items_.Defect->setChecked(Defect);
  }
  if (items_.Claims && wissel) items_.Claims->setVisible(wissel->NetwerkClaim || wissel->HeeftClaims());
  if (items_.Blokken && wissel) {
    items_.Blokken->setVisible(false);
    std::string c;
    const std::string& d = wissel->DefectTekst;
    // Takes the text from a B up to the next comma: "B12,B7" becomes "Blok(ken): 12 7". Without a
    // B the item stays hidden.
    for (size_t i = 0; i < d.size(); ++i) {
      if (d[i] != 'B') continue;
      size_t e = d.find(',', i + 1);
      std::string stuk = d.substr(i + 1, e == std::string::npos ? std::string::npos : e - i - 1);
      c += c.empty() ? "Blok(ken): " + stuk : " " + stuk;
    }
    items_.Blokken->setText(platform::NaarQString(c));
    items_.Blokken->setVisible(!c.empty());
  }
  if (items_.Logboek) {
    items_.Logboek->setVisible(!OntwerpModus);
    bool ander = false;
    for (QAction* a : popup_->actions())
      if (a != items_.Logboek && a != items_.SepLogboek && !a->isSeparator() && a->isVisible()) ander = true;
    items_.SepLogboek->setVisible(ander);
  }
}

// Finds the item by comparing pointers. Items that were not made are null, but Item itself is not,
// so they cannot match by accident.
void TWisselPre::VerwerkMenuKlik(QAction* Item) {
  if (!Item) return;
  auto* wissel = dynamic_cast<TWissel*>(this);
  if (Item == items_.Status) {
    if (GeefSoort() == TElementSoort::Draaischijf && !IsRunTime())
      KiesDraaischijfSpoor();
    else
      KeerBezetOm();
  } else if (Item == items_.Defect) {
    KeerDefectOm();
  } else if (Item == items_.Logboek) {
    Post(WM_ElementLogboek, Id);
  } else if (Item == items_.Claims) {
    if (wissel) {
      wissel->ZetNetwerkClaim(false);
      wissel->WisClaims();
    }
  } else if (Item == items_.Blokken) {
    if (wissel &&
        platform::Bericht("Blokken verwijderen?\n\nWissel kan dan alleen nog in de huidige stand worden bereden",
                          platform::BerichtSoort::Bevestiging, platform::mbYesNo) == platform::mrYes)
      wissel->DefectTekst.clear();
  } else if (Item == items_.Eigenschappen) {
    ToonEigenschappen();
  } else if (Item == items_.Kopieer) {
    Stuur(WM_ElementKopieer, Id);
  } else if (Item == items_.Verwijder) {
    Stuur(WM_WisselVerwijderd, Id);
  } else if (items_.ZichtbaarOp && items_.ZichtbaarOp->actions().contains(Item)) {
    const int page = static_cast<int>(items_.ZichtbaarOp->actions().indexOf(Item));
    // Works as a toggle: if the element is already on the page, Verwijder is true and the
    // placement goes.
    WijzigPlaatsing(static_cast<int16_t>(page), x(), y(), "", IsOpPagina(static_cast<int16_t>(page)), true);
  } else if (items_.VerplaatsNaar && items_.VerplaatsNaar->actions().contains(Item)) {
    const int page = static_cast<int>(items_.VerplaatsNaar->actions().indexOf(Item));
    const int left = x(), top = y();
    // Dropping all placements first is what makes this a move; the new one gets its extra text
    // from StandaardExtra().
    Plaatsingen.clear();
    WijzigPlaatsing(static_cast<int16_t>(page), left, top, "", false, true);
  }
}

void TWisselPre::ToonPopup(QPoint Waar) {
  MaakPopupMenu();
  popup_->popup(Waar);
}

// Remembers the type before the dialog opens, because the dialog may change it. If TypeVerschilt
// then reports a difference, the new type string is copied to all pages. Signals are left out,
// since their text can differ per page. Cancelling sends no messages.
void TWisselPre::ToonEigenschappen() {
  const std::string oudType = TypeString;
  TWisselType oudWisselType = wtGeen;
  if (auto* w = dynamic_cast<TWissel*>(this)) oudWisselType = w->WisselType;
  std::unique_ptr<QDialog> dlg(MaakEigenschappenDialoog());
  if (!dlg) return;
  if (dlg->exec() == QDialog::Accepted) {
    if (IsOpMeerPaginas() && GeefSoort() != TElementSoort::Sein && TypeVerschilt(oudType, oudWisselType)) {
      for (size_t i = 3; i < Plaatsingen.size(); i += 4) Plaatsingen[i] = TypeString;
    }
    Stuur(WM_ElementVerplaatst);
    Stuur(WM_ElementEigenschappen, Id);
  }
}

// ======================================================================
// TWisselBasis
// ======================================================================

TWisselBasis::TWisselBasis(QWidget* parent) : TWisselPre(parent) { setCursor(Qt::PointingHandCursor); }

TWisselBasis::~TWisselBasis() = default;

void TWisselBasis::ZetInBedrijf(TWisselOpdrachtRij* Rij) {
  TWisselPre::ZetInBedrijf(Rij);
  BepaalHint();   // the hint differs between the editor and run time
}

bool TWisselBasis::Getbezet() const { return Bezet || BezetBezet; }

void TWisselBasis::KeerBezetOm() {
  Setbezet(!Bezet);
  // Bezet is read again because Setbezet(false) can set it back to true for a party waiting on the
  // network; the release is reported only if the element really became free.
  if (!Bezet && !OntwerpModus && IsRunTime()) Stuur(WM_ElementVrijgegeven, Id);
}

void TWisselBasis::KeerDefectOm() { ZetDefect(!Defect); }

// Sets the occupied flag and passes the change on to the network, the editor and the set. The
// early return on an unchanged value also leaves NetwerkMelden untouched.
void TWisselBasis::Setbezet(bool Waarde) {
  if (Waarde == Bezet) return;
  Bezet = Waarde;
  if (!Waarde && !OntwerpModus && WisSpoorBijVrij) BezetSpoor = 0;
  if (Waarde) {
    if (NetwerkId != 0 && NetwerkRol == 2 && NetwerkWachtend <= 0 && NetwerkVolgend <= 0 && !ReserveringLok &&
        IsRunTime() && NetwerkMelden)
      Stuur(WM_NetwerkBezet, 0, NetwerkId);
  } else {
    BlokBezet = false;
    // A return time that was already set starts afresh at the release.
    if (TerugOp > 0) TerugOp = u_tick::GeefTickCount() + TerugDuur;
    if (NetwerkId != 0 && NetwerkRol == 2 && NetwerkMelden) {
      // With a next party in line the element is not freed: if NetwerkVolgend is 3, Bezet goes
      // back to true, NetwerkWachtend becomes 3 and NetwerkVolgend 0, and WM_NetwerkVrijWachtend
      // goes out in place of WM_NetwerkVrij.
      if (NetwerkVolgend != 0) {
        Bezet = true;
        NetwerkWachtend = NetwerkVolgend;
        NetwerkVolgend = 0;
        Stuur(WM_NetwerkVrijWachtend, 0, NetwerkId);
      } else {
        Stuur(WM_NetwerkVrij, 0, NetwerkId);
        NetwerkWachtend = 0;
      }
    }
  }
  update();
  MeldAanEditor();
  WerkSetBij();
  MeldNetwerkStand();
  // Switching off the network messages lasts for one change; afterwards they are on again.
  NetwerkMelden = true;
}

void TWisselBasis::ZetDefect(bool Waarde) {
  if (Waarde == Defect) return;
  Defect = Waarde;
  // Clearing the defect also drops DefectTekst, so blocks listed there do not carry over into a
  // next defect.
  if (!Waarde)
    if (auto* w = dynamic_cast<TWissel*>(this)) w->DefectTekst.clear();
  BepaalHint();
  WerkSetBij();
  update();
  MeldNetwerkStand();
}

void TWisselBasis::ZetFunctieDecoderSoorten(const std::vector<std::string>& Namen,
                                            const std::vector<std::string>& Codes) {
  auto voeg = [](const std::vector<std::string>& l) {
    std::string s;
    for (size_t i = 0; i < l.size(); ++i) s += (i ? "\r" : "") + l[i];
    return s;
  };
  DecoderNamen = voeg(Namen);
  DecoderCodes = voeg(Codes);
}

void TWisselBasis::ZetFunctieDecoderSoort(uint8_t Soort) {
  FunctieDecoderSoort = Soort;
  BepaalHint();
}

// The index is FunctieDecoderSoort, so new names belong at the end, and the limit of 16 has to
// grow with the table. The escape \xE4 is a single byte, not UTF-8.
std::string TWisselBasis::FunctieSoortNaam(uint8_t Soort) {
  static const char* namen[16] = {"Selectrix & Decoder63",
                                  "Selectrix functiedecoder",
                                  "Wisseldecoder aan M\xE4rklin",
                                  "Lenz wisseldecoder",
                                  "HCCM io-kaart",
                                  "HCCM Latch Keuze Kaart",
                                  "Decoder63 parallel",
                                  "RM51: Dinamo magneet artikelen",
                                  "OM: Dinamo digitale output",
                                  "RM51: schakelaar gebeurtenis",
                                  "OM32 Serial",
                                  "Wisseldecoder aan Ecos",
                                  "Motorola wisseldecoder via SRCP",
                                  "Dcc wisseldecoder via SRCP",
                                  "Loconet wisseldecoder",
                                  "Massoth wisseldecoder"};
  if (Soort < 16) return namen[Soort];
  return "TWisselBasis.MakeHintFunctieSoort aanvullen";
}

void TWisselBasis::MakeHintFunctieSoort(std::string& Tekst, const std::string& Scheiding) const {
  Tekst += Scheiding + FunctieSoortNaam(FunctieDecoderSoort);
}

void TWisselBasis::ZetToonHint(bool Waarde) {
  if (Waarde == ToonHint) return;
  ToonHint = Waarde;
  BepaalHint();
}

// In the editor the hint is set regardless; at run time an empty text clears it unless ToonHint is
// on.
void TWisselBasis::ZetHintVolgensModus(const std::string& H) { ZetHint(!IsRunTime() || ToonHint ? H : ""); }

// Outputs count from 1. An output without its own decoder falls back on that of output 1, which
// can itself be null.
u_varrdn::TWisselDec* TWisselBasis::GeefDecoder(int Uitgang) const {
  if (Uitgang < 1 || Uitgang > 5) return nullptr;
  u_varrdn::TWisselDec* d = Decoders[Uitgang - 1];
  return d ? d : Decoders[0];
}

void TWisselBasis::ZetDecoder(int Uitgang, u_varrdn::TWisselDec* Decoder) {
  if (Uitgang < 1 || Uitgang > 5) return;
  Decoders[Uitgang - 1] = Decoder;
}

void TWisselBasis::ZetBezetBezet(bool Waarde) {
  if (Waarde == BezetBezet) return;
  BezetBezet = Waarde;
  update();
}

void TWisselBasis::WisReservering() {
  ReserveringLok = nullptr;
  ReserveringStraat = nullptr;
  if (SetLeden)
    for (TWisselBasis* lid : *SetLeden) {
      lid->ReserveringLok = nullptr;
      lid->ReserveringStraat = nullptr;
    }
}

void TWisselBasis::GeefSetLeden(std::vector<TWisselBasis*>* Lijst) const {
  if (!Lijst || !SetLeden) return;
  for (TWisselBasis* lid : *SetLeden) Lijst->push_back(lid);
}

// Finds commands by their owner. ZendOpdracht gives the owner to the last copy only, so of a
// command sent twice the second copy is the one that counts here.
bool TWisselBasis::HeeftOpdrachtInRij() const {
  if (!Opdrachtenrij) return false;
  const TWisselOpdrachtRij& rij = *Opdrachtenrij;
  for (size_t i = 0; i < rij.Aantal(); ++i)
    if (rij[i].Eigenaar.Element() == this) return true;
  return false;
}

bool TWisselBasis::IsBeschikbaarVoor(uint8_t, int Route, int) { return Route == -1 || !Getbezet(); }

// Checks whether a command may be sent, builds one or two copies and puts them in the queue.
// Returns null if nothing was queued, otherwise what the queue returned for the last copy.
// Ownership goes to the queue, so the caller must not delete the result.
TWisselOpdracht* TWisselBasis::ZendOpdracht(uint16_t Nummer, uint8_t Uitgang, bool Inverteer, bool KortePuls,
                                            uint8_t Waarde, uint16_t Tijd, uint16_t Extra, uint8_t Modus,
                                            bool Gewoon) {
  const TElementSoort soort = GeefSoort();
  const bool wissel = soort == TElementSoort::Wissel;
  // The rest and return times start even if the checks below then stop the command, for instance
  // for lack of a decoder.
  if (wissel && IsRunTime() && ZendenToegestaan) {
    const int64_t nu = u_tick::GeefTickCount();
    if (RustTijd > 0) RustTot = nu + RustTijd;
    if (TerugDuur > 0) TerugOp = nu + TerugDuur;
  }
  if (!IsRunTime() || !ZendenToegestaan || !Decoders[0]) return nullptr;
  // Number 0 is refused, except on output 1 in mode 2.
  if (!(Nummer > 0 || (Nummer == 0 && Uitgang == 1 && Modus == 2))) return nullptr;
  const int aantal = wissel && TweemaalZenden ? 2 : 1;
  if (Inverteer) Waarde = Waarde == 0 ? 1 : 0;
  TWisselOpdracht* laatste = nullptr;
  for (int i = 0; i < aantal; ++i) {
    auto r = std::make_unique<TWisselOpdracht>();
    r->Decoder = (Uitgang == 1 || !GeefDecoder(Uitgang)) ? Decoders[0] : GeefDecoder(Uitgang);
    r->Nummer = Nummer;
    r->Code = 255;
    if (soort == TElementSoort::Sein && FunctieDecoderSoort == 10 && Extra < 255)
      r->Code = static_cast<uint8_t>(Extra);
    r->Stand = Waarde;
    if (soort == TElementSoort::Schakelaar && GeefPuls() != 0) r->Stand = wsPuls;
    // The first matching case counts: Gewoon gives 0 for any kind, then uncouplers get 1, signals
    // without a special kind 2, and the rest, turnouts included, 3.
    r->Prioriteit = Gewoon                               ? 0
                    : soort == TElementSoort::Ontkoppel  ? 1
                    : soort == TElementSoort::Sein && SeinZonderSpecialeSoort() ? 2
                                                         : 3;
    r->IsSein = soort == TElementSoort::Sein;
    r->Enkel = Gewoon;
    r->IsOntkoppel = soort == TElementSoort::Ontkoppel;
    r->Tijdstip = 0;
    r->Modus1 = Modus != 0;
    r->Modus2 = Modus == 2;
    // Order of preference: 5 for a short pulse in mode 1, then a given Tijd, then the element's
    // own time. KortePuls has no effect in other modes.
    r->PulsTijd = (Modus == 1 && KortePuls) ? 5 : (Tijd != 0 ? Tijd : GeefBekrachtigingsTijd());
    r->ExtraWaarde = soort == TElementSoort::Schakelaar ? GeefPuls() : 0;
    if (i == aantal - 1 && ElementInOpdracht()) r->Eigenaar = this;
    r->Schakelaar = nullptr;
    r->EcosStand = 255;
    // Extra carries the value raised by 10, so that 0 can mean not given: 11 becomes 1. Without it
    // EcosStand stays 255.
    if (FunctieDecoderSoort == 11 && Extra != 0 &&
        (wissel || soort == TElementSoort::Schakelaar || soort == TElementSoort::Ontkoppel))
      r->EcosStand = static_cast<uint8_t>(Extra - 10);
    r->EcosSoort = 0;
    if ((soort == TElementSoort::Sein || soort == TElementSoort::Draaischijf) &&
        Protocol.find("DM") != std::string::npos)
      r->EcosSoort = Protocol[0] == 'D' ? 2 : Protocol[0] == 'M' ? 1 : 0;
    if (wissel) static_cast<TWissel*>(this)->Verzonden = true;
    laatste = Opdrachtenrij->Voeg(std::move(r));
  }
  return laatste;
}

// Brings the real element into line with the stored position by sending it through another
// position first and ending on the stored one. A defective turnout and an element without a number
// are skipped.
void TWisselBasis::InitStand() {
  if (auto* w = dynamic_cast<TWissel*>(this)) {
    if (w->Defect || w->WisselNummer == 0) return;
    const uint8_t s = w->Stand;
    if (w->WisselType == wtDrieweg) {
      // The other positions come before the stored one: stored 0 gives 1, 2, 0 and stored 1 gives
      // 2, 1.
      if (s == 0) {
        w->StuurStand(1); w->StuurStand(2); w->StuurStand(0);
      } else if (s == 1) {
        w->StuurStand(2); w->StuurStand(1);
      } else {
        w->StuurStand(1); w->StuurStand(2);
      }
    } else if (w->IsEngels()) {
      // Pairs 3 with 4 and 5 with 6: stored 5 sends 6 and then 5. Values outside 3..6 send
      // nothing.
      static const uint8_t ander[7] = {0, 0, 0, 4, 3, 6, 5};
      if (s >= 3 && s <= 6) {
        w->StuurStand(ander[s]);
        w->StuurStand(s);
      }
    } else {
      // Stored 1 sends 1, 0, 1, or just 0, 1 with OverslaanEersteStand set. Gewoon is false, which
      // gives these commands priority 3, and Tijd 0 leaves the pulse time to the element.
      if (!OverslaanEersteStand) ZendOpdracht(w->WisselNummer, 1, FoutAangesloten, true, s, 0, 0, 0, false);
      ZendOpdracht(w->WisselNummer, 1, FoutAangesloten, true, s == 0 ? 1 : 0, 0, 0, 0, false);
      ZendOpdracht(w->WisselNummer, 1, FoutAangesloten, true, s, 0, 0, 0, false);
    }
  } else if (auto* sch = dynamic_cast<TSchakelaar*>(this)) {
    if (sch->SchakelNr == 0) return;
    const uint8_t a = sch->Aan ? 1 : 0;
    if (!OverslaanEersteStand) ZendOpdracht(sch->SchakelNr, 1, FoutAangesloten, true, a, 0, 0, 0, false);
    ZendOpdracht(sch->SchakelNr, 1, FoutAangesloten, true, a ? 0 : 1, 0, 0, 0, false);
    ZendOpdracht(sch->SchakelNr, 1, FoutAangesloten, true, a, 0, 0, 0, false);
  }
}

}  // namespace Wissels
