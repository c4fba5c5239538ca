// The live track diagram while the layout runs: repainting what changed,
// switching pages and coming back to the start page, the computed texts,
// the occupancy-point markers of a locomotive, the display settings of the
// window's own popup menu and the window messages of the element controls.
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <algorithm>
#include <cstdio>
#include <limits>

#include "U_basis.h"
#include "ansi.h"
#include "inifile.h"
#include "u_bnvar.h"
#include "u_f_baov.h"
#include "u_besturingsloop.h"
#include "u_f_mdi.h"
#include "u_loopstatistiek.h"
#include "u_f_mdi_kleuren.h"
#include "u_lok_automatisch.h"
#include "u_lok_diensten.h"
#include "u_lok_rij.h"
#include "u_prcfil.h"
#include "u_sleep.h"
#include "u_tick.h"
#include "u_varfil_overig.h"
#include "u_varfil_tabel.h"
#include "u_varia.h"
#include "u_varnet.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_blokbeeld.h"
#include "u_varrdn_opstel.h"
#include "wm.h"

namespace u_f_baov {

// Gate for ToonStartPagina, which leaves the shown page alone while this is false. The popup item
// flips it in memory without writing it to the ini file, unlike the other display settings.
bool BaovDefPag = true;

namespace {

// The messages the element controls send to the diagram.
constexpr int WM_ElementVrij = platform::WM_USER + 0x04;
constexpr int WM_SeinGekozen = platform::WM_USER + 0x05;
constexpr int WM_Draaischijf = platform::WM_USER + 0x0A;
constexpr int WM_LogischeActie = platform::WM_USER + 0x0B;
constexpr int WM_PijlDubbelklik = platform::WM_USER + 0x0C;
constexpr int WM_NetwerkStand = platform::WM_USER + 0x0D;
constexpr int WM_NetwerkVrij = platform::WM_USER + 0x0E;
constexpr int WM_NetwerkVrijWachtend = platform::WM_USER + 0x0F;
constexpr int WM_NetwerkBezet = platform::WM_USER + 0x10;
constexpr int WM_Logboek = platform::WM_USER + 0x11;
// This is also the upper bound of the range that event() hands to BehandelBericht. A message with
// a higher number would never get there, so a new one must stay at or below it.
constexpr int WM_Knipper = platform::WM_USER + 0x400;

// The longest time a text waits for its next refresh (ms of the tick clock).
constexpr int64_t kTekstInterval = 50;
// The largest int32 marks a group without a waiting time. BlokgroepWachttijd returns it for a null
// group and VerversGroepTekst shows it as "---".
constexpr int32_t kGeenWachttijd = 2147483647;

// The numbers of a comma list; items that are no number are left out.
std::vector<int> Nummers(const std::string& Tekst) {
  std::vector<int> lijst;
  size_t begin = 0;
  // The test is <= because begin is one past the last comma or the end. With "12,,7" (size 5)
  // begin runs 0, 3, 4 and then 6, which ends the loop; the empty item at 3 is skipped and the
  // result is 12 and 7.
  while (begin <= Tekst.size()) {
    size_t eind = Tekst.find(',', begin);
    if (eind == std::string::npos) eind = Tekst.size();
    const std::string deel = platform::Trim(Tekst.substr(begin, eind - begin));
    if (!deel.empty()) {
      // std::stol throws when there is no number at the front or when it does not fit in a long;
      // both cases simply drop the item and the rest of the list is still read.
      try {
        size_t pos = 0;
        const long n = std::stol(deel, &pos);
        // std::stol stops quietly at the first character that is no digit, so "12a" would give 12;
        // comparing pos with the size rejects it. The range test is needed where long is wider
        // than int.
        if (pos == deel.size() && n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
          lijst.push_back(static_cast<int>(n));
      } catch (const std::exception&) {
        // not a number: no marker
      }
    }
    begin = eind + 1;
  }
  return lijst;
}

// Passes the drags over the tab set to the diagram.
class TTabSleepFilter : public QObject {
 public:
  // The tab set becomes the Qt parent, so the filter is deleted together with it and nobody has to
  // keep the pointer.
  TTabSleepFilter(QTabBar* Tabs, Tf_baov* Baov) : QObject(Tabs), tabs_(Tabs), baov_(Baov) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o != tabs_) return false;
    if (e->type() != QEvent::DragEnter && e->type() != QEvent::DragMove) return false;
    // QDragEnterEvent derives from QDragMoveEvent, so this one cast serves both event types let
    // through above.
    auto* d = static_cast<QDragMoveEvent*>(e);
    // A drag that is not one of the diagram's own kinds goes on to the tab set as if there were no
    // filter.
    if (!baov_->SleepOverTabs(d->mimeData(), d->position().toPoint())) return false;
    // Nothing is dropped on the tab set itself.
    d->ignore();
    // True ends the handling here; otherwise the tab set would still process the event and could
    // change the answer just given.
    return true;
  }

 private:
  QTabBar* tabs_;
  Tf_baov* baov_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Setting up

void Tf_baov::MaakVerversing() {
  // This signal comes for a click by the user and for setCurrentIndex from code alike, and
  // KiesPagina and SleepOverTabs rely on it for the real switch. Qt sends -1 when no tab is left;
  // that must be kept out, because WisselNaarPagina takes a negative number as "refresh the
  // current page".
  QObject::connect(tab_pagina, &QTabBar::currentChanged, this, [this](int Index) {
    // Not while the window is taken down.
    if (TekenenAan && Index >= 0) WisselNaarPagina(Index);
  });
  tab_pagina->setAcceptDrops(true);
  // Moving the mouse over the window restarts the return time.
  setMouseTracking(true);
  tab_pagina->installEventFilter(new TTabSleepFilter(tab_pagina, this));

  pop_baov = new QMenu(this);
  auto item = [this](const char* Tekst) {
    QAction* a = pop_baov->addAction(platform::NaarQString(Tekst));
    // Qt flips the check mark itself on a click. The settings remain the source: pop_baovPopup
    // sets the marks from them again before each opening by contextMenuEvent.
    a->setCheckable(true);
    return a;
  };
  PopBaov.ToonNummers = item("Toon sein- en wisselnummers");
  PopBaov.ToonTabNummers = item("Toon nummer  bij tabbladen");
  PopBaov.ToonLokNummer = item("Toon locomotiefnummer in bezet blok");
  PopBaov.ToonVolgorde = item("Toon volgorde in tekstabel altijd");
  PopBaov.DefaultPagina = item("Selecteer automatisch default pagina");
  PopBaov.ToonInfo = item("Toon informatie tekst");
  PopBaov.ToonOnzichtbaar = item("Toon onzichtbare items");
  PopBaov.Scheiding = pop_baov->addSeparator();
  PopBaov.Logboek = pop_baov->addAction(platform::NaarQString("Logboek (algemeen)"));
  // One handler serves the whole menu and tells the items apart by their QAction pointer, so an
  // added item needs a field in PopBaov and a branch in pop_baovKlik.
  QObject::connect(pop_baov, &QMenu::triggered, this, [this](QAction* a) { pop_baovKlik(a); });
}

// ---------------------------------------------------------------------------
// Repainting

void Tf_baov::MeldWijziging(u_varrdn::TBlok* Blok) {
  // With painting off the change is not even noted. Code that turns painting on again must
  // therefore ask for a repaint itself, as the locomotive number item in pop_baovKlik does.
  if (!TekenenAan) return;
  TeTekenen = true;
  if (Blok)
    NoteerBlokPlekken(*Blok);
  else
    allesTekenen_ = true;
  // While communication is on the cycle repaints what changed; only without
  // it (and without maintenance going on) the change is painted at once.
  if (model_ && model_->IsCommunicatieAan()) return;
  auto* mdi = u_f_mdi::VensterVanModel(model_);
  if (mdi && mdi->IsBaanonderhoudOpen(false)) return;
  TekenGewijzigd();
}

// Collects the rectangles a block occupies now, in window coordinates, for the cheap branch of
// TekenGewijzigd. Overlaps and duplicates do no harm, since Qt merges the update areas.
void Tf_baov::NoteerBlokPlekken(const u_varrdn::TBlok& Blok) {
  auto voeg = [this](const QWidget* w) {
    // geometry() is relative to the parent widget, so only a direct child of the window gives a
    // rectangle that fits update() here. Hidden controls are left out because they have nothing to
    // paint.
    if (w && w->parentWidget() == this && w->isVisibleTo(this)) blokPlekken_.push_back(w->geometry());
  };
  voeg(Blok.Paneel.data());
  for (const u_bnvar::TLijnen* l : Blok.Lijnen)
    if (l && l->OpHuidigePagina()) blokPlekken_.push_back(LijnGebied(*l));
  if (Blok.Pijlen)
    for (const QWidget* w : *Blok.Pijlen) voeg(w);
  if (Blok.Teksten)
    for (const QWidget* w : *Blok.Teksten) voeg(w);
}

// Does the repainting that MeldWijziging has noted and, at most once per text interval, refreshes
// the computed texts. The texts do not depend on TeTekenen: a call without any change still keeps
// them current.
void Tf_baov::TekenGewijzigd() {
  if (TeTekenen && TekenenAan) {
    // The full pass is also the fallback when TeTekenen was set without noting any place, or when
    // the reported blocks have nothing visible on this page.
    if (allesTekenen_ || blokPlekken_.empty()) {
      // Every control to repaint adds its place to one area, and the window
      // repaints that area in one pass: Qt paints the controls in it from
      // the back to the front, so texts with a background come over the
      // elements. Thousands of separate small updates would cost far more.
      QRect gebied;
      const QObjectList& kinderen = children();
      for (auto it = kinderen.rbegin(); it != kinderen.rend(); ++it) {
        QObject* o = *it;
        QWidget* teTekenen = nullptr;
        if (auto* m = dynamic_cast<TInBlok*>(o)) {
          if (m->isVisibleTo(this)) teTekenen = m;
        } else if (auto* p = dynamic_cast<Wissels::TPerron*>(o)) {
          // A platform only when it asks for it: it lies under the rest.
          if (p->AltijdOpnieuwTekenen && p->IsZichtbaar()) teTekenen = p;
        } else if (auto* e = dynamic_cast<Wissels::TWisselPre*>(o)) {
          // An arrow answers IsZichtbaar with its own show rules.
          if (e->IsZichtbaar()) teTekenen = e;
        } else if (auto* t = dynamic_cast<TTekst*>(o)) {
          // Texts with neither Back nor OpnTekenen add no area of their own; they are repainted
          // only where they lie inside the area of the others.
          if (t->isVisibleTo(this) && (t->Back || t->OpnTekenen)) teTekenen = t;
        }
        // The |= on a QRect gives the bounding rectangle, not a set of pieces. Controls at (0,0)
        // and (90,90), both 10 by 10, give one area of 100 by 100, so what lies between them is
        // painted too.
        if (teTekenen) gebied |= teTekenen->geometry();
      }
      if (!gebied.isEmpty()) update(gebied);
    } else {
      // Only blocks reported a change. Every control repaints itself when
      // its own look changes, and Qt keeps the stacking where controls
      // overlap; so repainting the places of those blocks and the markers
      // gives the same pixels as repainting every control, at a fraction of
      // the cost on a large layout.
      for (const QRect& r : blokPlekken_) update(r);
      for (TInBlok* m : BezetMarkeringen)
        if (m->isVisibleTo(this)) m->update();
    }
  }
  // The notes are cleared even when painting was off, so changes noted earlier are dropped in that
  // case and do not wait for a later call.
  TeTekenen = false;
  allesTekenen_ = false;
  blokPlekken_.clear();
  const int64_t nu = u_tick::GeefTickCount();
  // With kTekstInterval at 50, a refresh at tick 1000 sets the next one to 1050: a call at 1020
  // skips the texts and a call at 1050 does them. There is no timer behind it, so the texts move
  // only as often as this method is called.
  if (nu >= VolgendeTekstTijd) {
    VerversTeksten();
    VolgendeTekstTijd = nu + kTekstInterval;
  }
}

// ---------------------------------------------------------------------------
// Pages

void Tf_baov::WisselNaarPagina(int Pagina) {
  // A switch that is asked for while one is running is ignored, not queued. The flag is cleared at
  // the very end, so an early return added in between would block every later switch.
  if (wisselBezig_) return;
  wisselBezig_ = true;
  // Zero or higher is a real switch: it restarts the return time and first gives the blocks page
  // -1, then the new page further down. A negative number rebuilds the current page without
  // touching the return time.
  if (Pagina >= 0) {
    if (auto* mdi = u_f_mdi::VensterVanModel(model_)) mdi->ZetDefaultTabTijd();
    ToonBlokkenOpPagina(-1);
  } else {
    Pagina = tab_pagina->currentIndex();
  }
  update();
  for (THandPuntExtra* h : HandPunten) h->ToonOpPagina(Pagina);
  for (TInBlok* m : BezetMarkeringen) m->SetPagTab(Pagina);
  ToonBlokkenOpPagina(Pagina);
  for (Wissels::TWisselPre* e : elementen_) e->ToonOpPagina(static_cast<int16_t>(Pagina));
  std::vector<TTekst*> voor;
  for (TTekst* t : Teksten) {
    // A text with SpecInfo needs both its own page and the ToonInfo setting; ZetWeergave applies
    // the same rule when only the setting changes.
    const bool zichtbaar = t->Pagina == Pagina && !(t->SpecInfo && !u_varia::ToonInfo);
    t->setVisible(zichtbaar);
    if (!zichtbaar) continue;
    // Plain texts go under the elements and texts with a background over them. Raising waits until
    // after the loop. With plain A and B and background texts C and D in this order, the stack
    // from bottom to top becomes B, A, the other controls, C, D.
    if (t->Back)
      voor.push_back(t);
    else
      t->lower();
  }
  for (TTekst* t : voor) t->raise();
  wisselBezig_ = false;
}

void Tf_baov::KiesPagina(int Index) {
  if (Index < 0 || Index >= tab_pagina->count()) return;
  // Qt sends no currentChanged when the index stays the same, so the page is then rebuilt
  // directly. In the other case the signal does the work; calling both would switch twice.
  if (Index == tab_pagina->currentIndex())
    WisselNaarPagina(Index);
  else
    tab_pagina->setCurrentIndex(Index);
}

void Tf_baov::ToonStartPagina() {
  if (!BaovDefPag) return;
  // A start page outside the tabs falls back to the first one: with 4 tabs, 5 or -1 becomes 0.
  // When there are no tabs at all KiesPagina refuses the 0 as well.
  KiesPagina((StartPagina >= 0 && StartPagina < tab_pagina->count()) ? StartPagina : 0);
}

// Gives -1 both before the tab set exists and when it holds no tabs.
int Tf_baov::HuidigePagina() const { return tab_pagina ? tab_pagina->currentIndex() : -1; }

void Tf_baov::ToonBlokkenOpPagina(int Pagina) {
  // Each block shows its panel on the page now shown, when it has a placement there.
  if (!model_) return;
  for (u_varrdn::TBlok* b : model_->Blokken) b->ZetPagina(Pagina);
}

void Tf_baov::mouseMoveEvent(QMouseEvent* e) {
  // While another tab than the start page is shown the return time restarts.
  if (tab_pagina->currentIndex() != StartPagina)
    if (auto* mdi = u_f_mdi::VensterVanModel(model_)) mdi->ZetDefaultTabTijd();
  QWidget::mouseMoveEvent(e);
}

// Lets the user drag to another page by hovering over its tab. The result tells whether the drag
// is of the diagram's own kinds, not whether the page changed.
bool Tf_baov::SleepOverTabs(const QMimeData* Data, QPoint Waar) {
  const u_sleep::TSleep s = u_sleep::LeesMime(Data);
  using B = u_sleep::TSleepBron;
  const bool ons = s.Bron == B::Blok || s.Bron == B::HandPunt || s.Bron == B::InBlok || s.Bron == B::VolgendBlok ||
                   s.Bron == B::NaarBlok || s.Bron == B::OverzichtRij;
  if (!ons) return false;
  // tabAt gives -1 beside the tabs. Skipping the current tab avoids a needless call for each mouse
  // move within it.
  const int tab = tab_pagina->tabAt(Waar);
  if (tab >= 0 && tab != tab_pagina->currentIndex()) tab_pagina->setCurrentIndex(tab);
  return true;
}

// ---------------------------------------------------------------------------
// Computed texts

void Tf_baov::KoppelTeksten() {
  // Adds an entry and blanks the text, so nothing old stays visible until the first refresh.
  auto voegToe = [this](TTekst* t) {
    GekoppeldeTeksten.push_back(t);
    t->ZetTekstOpties("", "", 0);
  };
  for (TTekst* t : Teksten) {
    // Texts linked by an earlier call are skipped, so this may run again after texts were added.
    // The test comes before the additions, which is why one text can still get several entries
    // within a single pass.
    if (std::find(GekoppeldeTeksten.begin(), GekoppeldeTeksten.end(), t) != GekoppeldeTeksten.end()) continue;
    // In the three id fields -1 means no link. An id that is not found leaves the pointer null,
    // and the text then gets no entry for that link.
    if (t->OpstIDWaarde != -1) {
      t->OpstID = ZoekBlokgroep(t->OpstIDWaarde);
      if (t->OpstID) voegToe(t);
    }
    if (t->TelfIDWaarde != -1) {
      t->TelfID = u_varfil::ZoekRecord(t->TelfIDWaarde, u_varfil::LijstTelf);
      if (t->TelfID) voegToe(t);
    }
    if (t->AcloIDWaarde != -1) {
      t->AcloID = u_varfil::ZoekRecord(t->AcloIDWaarde, u_varfil::LijstAclo);
      if (t->AcloID) voegToe(t);
    }
    const uint8_t k = t->ToonTekstVan;
    // These are the kinds VerversTekst computes without a linked object. Kinds 13, 16 and 17 are
    // missing on purpose in this test: they need a block group and come in through OpstID above.
    if ((k >= 4 && k <= 11) || k == 14 || k == 15) voegToe(t);
    if (t->BlokID && t->BlokText >= 4 && t->BlokText <= 8) voegToe(t);
  }
  // Fills the texts at once, without waiting for the interval in TekenGewijzigd.
  if (!GekoppeldeTeksten.empty()) VerversTeksten();
}

void Tf_baov::VerversTeksten() {
  // A text may stand in the list more than once; each entry is refreshed.
  for (TTekst* t : GekoppeldeTeksten) VerversTekst(t);
}

// The first link that is set decides, in the order group, counter, logical record, block;
// ToonTekstVan is used on its own only when none of them is set. A text with several links
// therefore shows just the first.
void Tf_baov::VerversTekst(TTekst* t) {
  if (t->OpstID) {
    VerversGroepTekst(t);
  } else if (t->TelfID) {
    const int32_t w = t->TelfID->huidig;
    // A counter at 0 gives an empty text when HideNoText is set and "0" otherwise.
    t->ZetTekstOpties(w == 0 && t->HideNoText ? std::string() : std::to_string(w), "", 0);
  } else if (t->AcloID) {
    // The escape character stands in a literal of its own: a digit written directly behind \x1B
    // would be read as part of the hexadecimal escape.
    t->ZetTekstOpties(std::string("\x1B") + (t->AcloID->waarde ? "1" : "2"), "", 0);
  } else if (t->BlokID) {
    VerversBlokTekst(t);
  } else {
    auto* mdi = u_f_mdi::VensterVanModel(model_);
    std::string s;
    switch (t->ToonTekstVan) {
      case 4: {
        // Without a main window the text keeps its last content, as the return skips
        // ZetTekstOpties. The cases below do the same when their source is absent.
        if (!mdi) return;
        char buf[64];
        // The width of 7 pads with spaces that Trim removes again: 12.34 becomes "   12.3" and
        // then "12.3".
        std::snprintf(buf, sizeof buf, "%7.1f", mdi->Loopstatistiek().DagAfstand);
        s = platform::Trim(buf);
        break;
      }
      case 5:
        if (!mdi) return;
        s = std::to_string(mdi->Besturingsloop().CpuGebruik) + "%";
        break;
      case 6:
        if (!mdi) return;
        s = std::to_string(mdi->Besturingsloop().CycliVorigeSeconde);
        break;
      case 7:
        if (!mdi) return;
        s = std::to_string(mdi->Remgegevens.size());
        break;
      case 8:
        if (!model_) return;
        s = std::to_string(model_->GeefRijdendeTreinen());
        break;
      case 9: {
        if (!model_) return;
        int n = 0;
        for (const u_varrdn::TBlok* b : model_->Blokken)
          if (b->IsBezet()) ++n;
        s = std::to_string(n);
        break;
      }
      case 10: {
        if (!model_) return;
        int n = 0;
        for (const u_lok::TLokRij* r : model_->LokRijen)
          if (r && r->HandmatigeStop) ++n;
        s = std::to_string(n);
        break;
      }
      case 11: {
        if (!model_) return;
        int n = 0;
        for (const Wissels::TWissel* w : model_->Wissels)
          if (w->Defect) ++n;
        s = std::to_string(n);
        break;
      }
      case 14:
        // Leaves directly because this text goes out with option 2, while the shared call after
        // the switch passes 0.
        t->ZetTekstOpties(U_basis::GeefRouteKeuzeTekst(), "", 2);
        return;
      case 15:
        if (!model_) return;
        s = std::to_string(model_->VerhoogdeVoorrang.size());
        break;
      default:
        return;
    }
    t->ZetTekstOpties(s, "", 0);
  }
}

void Tf_baov::VerversGroepTekst(TTekst* t) {
  u_varrdn::TOpstelSpoor* g = t->OpstID;
  switch (t->ToonTekstVan) {
    case 13: {
      std::string s;
      switch (BlokgroepVertraagSoort(g)) {
        case 0: s = U_basis::GeefRouteKeuzeTekst(); break;
        case 1: s = "Minste afstand"; break;
        case 2: s = "Minste tijd"; break;
        default: break;
      }
      t->ZetTekstOpties(s, "", 2);
      return;
    }
    case 16: {
      std::string s = BlokgroepLokTekst(g, 1);
      // The comparison uses the raw text, including a leading \x01. A name that only gains or
      // loses its strike-out thus counts as a change, so LaatsteTekst must be stored before that
      // character is removed.
      if (s == t->LaatsteTekst) return;
      t->LaatsteTekst = s;
      QFont f = t->font();
      // A leading \x01 is a marker for strike-out and not part of the name. It is erased before
      // showing, and the font is set only when the strike-out really changes.
      const bool doorhalen = !s.empty() && s[0] == '\x01';
      if (doorhalen) s.erase(0, 1);
      if (f.strikeOut() != doorhalen) {
        f.setStrikeOut(doorhalen);
        t->setFont(f);
      }
      t->ZetTekstOpties(s, "", 0);
      return;
    }
    case 17: {
      const std::string s = BlokgroepLokTekst(g, 2);
      if (s == t->LaatsteTekst) return;
      t->LaatsteTekst = s;
      t->ZetTekstOpties(s, "", 0);
      return;
    }
    // Any other kind shows the waiting time of the group. LaatsteWaarde keeps the raw number, so
    // the duration text is built only after a change.
    default: {
      const int32_t w = BlokgroepWachttijd(g);
      if (w == t->LaatsteWaarde) return;
      t->LaatsteWaarde = w;
      t->ZetTekstOpties(w == kGeenWachttijd ? std::string("---") : U_basis::GeefDuurTekst("", w, 1), "", 0);
      return;
    }
  }
}

void Tf_baov::VerversBlokTekst(TTekst* t) {
  u_varrdn::TBlok* b = t->BlokID;
  u_lok::TLokRij* lok = b->Lok;
  switch (t->BlokText) {
    case 4: {
      std::string s;
      if (lok) {
        u_varrdn::TOpstelSpoor* g = b->OpstelSpoor;
        if (IsLokRijdend(lok)) {
          // For a running locomotive the mark needs a block group and at least one reason to show
          // it: the general setting, a delay kind other than 0, or a departure based on a choice.
          // "(B)" then stands at the last block reserved for it and "(V)" at its other blocks.
          const bool toon =
              g && (u_varia::ToonVolgorde || BlokgroepVertraagSoort(g) != 0 || BlokgroepToontVolgorde(g));
          if (toon) s = LaatsteGereserveerdBlok(lok) == b ? "(B)" : "(V)";
        } else {
          // For a locomotive that is not running the group's own text goes first; the waiting time
          // is shown only when that is empty and the time is above zero.
          if (g) s = BlokgroepVolgorde(g, lok);
          if (s.empty() && lok->Wachttijd > 0) s = U_basis::GeefDuurTekst("", lok->Wachttijd, 2);
        }
      }
      t->ZetTekstOpties(s, "", 0);
      return;
    }
    case 5:
      t->ZetTekstOpties(BlokVrijeLengteTekst(b), "", 0);
      return;
    // Kind 6 is the train length, 7 the length stored in the block and 8 their sum. With a train
    // of 120 and a stored length of 80 they show 120, 80 and 200.
    case 6:
    case 7:
    case 8: {
      int lengte = 0;
      // With BlokHuidig set the train counts only in the block it is in now, so its length does
      // not appear again in other blocks that hold the same locomotive.
      if (t->BlokText != 7 && lok && !(t->BlokHuidig && lok->HuidigBlok != b))
        lengte = u_lok::LokDiensten().GeefTreinlengte(*lok);
      if (t->BlokText != 6) lengte += b->GeefBewaardeLengte();
      t->ZetTekstOpties(std::to_string(lengte), "", 0);
      return;
    }
    default:
      return;
  }
}

// ---- The block groups and the block display

u_varrdn::TOpstelSpoor* Tf_baov::ZoekBlokgroep(int32_t Id) {
  if (!model_) return nullptr;
  for (u_varrdn::TOpstelSpoor* g : model_->Blokgroepen)
    if (g && g->Id == Id) return g;
  return nullptr;
}
// This and the following group helpers accept a null group and return a neutral value, so the text
// code need not test for it.
int32_t Tf_baov::BlokgroepWachttijd(u_varrdn::TOpstelSpoor* Groep) {
  return Groep ? Groep->GeefWachttijd() : kGeenWachttijd;
}
int Tf_baov::BlokgroepVertraagSoort(u_varrdn::TOpstelSpoor* Groep) { return Groep ? Groep->GeefVertraagSoort() : 0; }
std::string Tf_baov::BlokgroepLokTekst(u_varrdn::TOpstelSpoor* Groep, int Welke) {
  if (!Groep) return {};
  // Only 1 selects the first name; any other number gives the second.
  return Welke == 1 ? Groep->GeefEersteNaam() : Groep->GeefTweedeNaam();
}
std::string Tf_baov::BlokgroepVolgorde(u_varrdn::TOpstelSpoor* Groep, u_lok::TLokRij* Lok) {
  return Groep ? Groep->GeefLokTekst(Lok) : std::string();
}
// The group's departure is based on a choice ("Vertrek op basis van").
bool Tf_baov::BlokgroepToontVolgorde(u_varrdn::TOpstelSpoor* Groep) { return Groep && Groep->VertrekObv != 0; }

std::string Tf_baov::BlokVrijeLengteTekst(u_varrdn::TBlok* Blok) { return Blok ? Blok->GeefVrijeLengteTekst() : std::string(); }

bool Tf_baov::IsLokRijdend(u_lok::TLokRij* Lok) { return u_lok::IsRijdend(Lok, 2); }
u_varrdn::TBlok* Tf_baov::LaatsteGereserveerdBlok(u_lok::TLokRij* Lok) {
  return u_lok::GeefLaatsteGereserveerdBlok(Lok);
}

void Tf_baov::ElementVrijgegeven(int32_t Id) { VerwerkVrijgegevenElement(Id); }

// ---------------------------------------------------------------------------
// Markers of a locomotive

void Tf_baov::ToonLokMarkeringen(u_lok::TLokRij* Lok, const std::string& Markeringen) {
  // At most one entry exists per locomotive. The old markers are found through the stored list, so
  // they must be switched off before the entry is erased; switching off first also lets a marker
  // in both lists end up active.
  auto oud = std::find_if(LokMarkeringen.begin(), LokMarkeringen.end(),
                          [Lok](const auto& e) { return e.second == Lok; });
  if (oud != LokMarkeringen.end()) {
    for (int n : Nummers(oud->first))
      if (TInBlok* m = ZoekInBlok(n)) m->SetActief(false);
    LokMarkeringen.erase(oud);
  }
  // Nothing is ever stored for a null locomotive, so such a call ends here without effect.
  if (!Lok) return;
  // An empty list, or a BztPntZicht of 2 or more, only removes the old markers and stores nothing,
  // after which GeefLokMarkeringen returns an empty text.
  if (!Markeringen.empty() && u_varia::BztPntZicht < 2) {
    for (int n : Nummers(Markeringen))
      if (TInBlok* m = ZoekInBlok(n)) m->SetActief(true);
    LokMarkeringen.emplace_back(Markeringen, Lok);
  }
  // The current block stops blinking unless the drive window shows this locomotive and is
  // following the train. This also runs when the markers were just cleared.
  const bool volgen = model_ && model_->GeefRijvensterLok() == Lok && model_->IsTreinVolgen();
  if (!volgen && Lok->HuidigBlok && model_) model_->BlokStopKnipperen(Lok->HuidigBlok);
}

std::string Tf_baov::GeefLokMarkeringen(const u_lok::TLokRij* Lok) const {
  for (const auto& e : LokMarkeringen)
    if (e.second == Lok) return e.first;
  return {};
}

// ---------------------------------------------------------------------------
// Display settings

void Tf_baov::ZetWeergave(bool AToonNummers) {
  for (Wissels::TWisselPre* e : elementen_) {
    // Only elements derived from TWisselBasis have the number hint, while the visibility message
    // below goes to each element.
    if (auto* b = dynamic_cast<Wissels::TWisselBasis*>(e)) b->ZetToonHint(AToonNummers);
    // Switches marked invisible follow "toononzicht".
    platform::SendMessage(e, Wissels::WM_ZichtbaarGroep, u_varia::ToonOnzicht ? 1 : 0);
  }
  // An empty tooltip text removes the tooltip, so the same call serves for switching the numbers
  // off.
  for (THandPuntExtra* h : HandPunten)
    h->setToolTip(AToonNummers ? QString("Nummer: %1").arg(h->Nummer) : QString());
  const int huidig = tab_pagina->currentIndex();
  for (TTekst* t : Teksten)
    if (t->SpecInfo) t->setVisible(t->Pagina == huidig && u_varia::ToonInfo);
  // The smallest of the three limits applies: with 10 tabs and 9 names the first 8 tabs get a
  // text, and the index stays within PaginaNamen. The shown number counts from 1, so page 0 named
  // "Station" becomes "1: Station".
  const int aantal = std::min({8, tab_pagina->count(), static_cast<int>(PaginaNamen.size())});
  for (int i = 0; i < aantal; ++i) {
    const std::string voor = u_varia::ToonTabNrs ? std::to_string(i + 1) + ": " : std::string();
    tab_pagina->setTabText(i, platform::NaarQString(voor + PaginaNamen[static_cast<size_t>(i)]));
  }
}

void Tf_baov::ResetWeergave() {
  for (auto& l : LijnGroepen) l->ZetToestand(0);
  for (Wissels::TPijl* p : Pijlen) p->SetBezet(false);
  GeefHandPuntenVrij();
}

void Tf_baov::GeefHandPuntenVrij() {
  // What a hand point shows; the routes behind them are the hand routes' own.
  for (THandPuntExtra* h : HandPunten) {
    h->ZetKnipperen(false);
    h->ZetGekozen(false);
    // Partner points to another hand point; it is cleared for all of them in the same loop, so no
    // half of a pair remains.
    h->Partner = nullptr;
  }
  HandPuntenWachtend.clear();
}

// ---------------------------------------------------------------------------
// The popup menu pop_baov

void Tf_baov::contextMenuEvent(QContextMenuEvent* e) {
  // Only on the window's background; the controls have menus of their own.
  if (childAt(e->pos())) {
    // The base class ignores the event, which lets Qt offer it to the parent widget; the diagram's
    // menu stays closed.
    QWidget::contextMenuEvent(e);
    return;
  }
  // popup() returns at once and does not wait for a choice, so marks and visibility have to be
  // right before it is called.
  pop_baovPopup();
  pop_baov->popup(e->globalPos());
}

void Tf_baov::pop_baovPopup() {
  PopBaov.ToonNummers->setChecked(u_varia::ToonNrs);
  PopBaov.ToonTabNummers->setChecked(u_varia::ToonTabNrs);
  PopBaov.ToonLokNummer->setChecked(u_varia::ToonLokNr);
  PopBaov.ToonVolgorde->setChecked(u_varia::ToonVolgorde);
  PopBaov.ToonVolgorde->setVisible(u_prcfil::HeeftBlokgroepMetVolgorde());
  PopBaov.DefaultPagina->setVisible(u_varia::DefTijd != 0);
  PopBaov.DefaultPagina->setChecked(BaovDefPag);
  PopBaov.Logboek->setVisible(!u_varia::NetwerkModus);
  // Must come after the two items around it have been set, because it reads their visibility; the
  // separator disappears only when both are hidden.
  PopBaov.Scheiding->setVisible(PopBaov.DefaultPagina->isVisible() || PopBaov.Logboek->isVisible());
  PopBaov.ToonInfo->setEnabled(HeeftInfoTekst);
  // Without any such text on the diagram the item is greyed and unchecked, even when the setting
  // itself is on.
  PopBaov.ToonInfo->setChecked(HeeftInfoTekst && u_varia::ToonInfo);
  PopBaov.ToonOnzichtbaar->setEnabled(HeeftOnzichtbaar);
  PopBaov.ToonOnzichtbaar->setChecked(HeeftOnzichtbaar && u_varia::ToonOnzicht);
}

void Tf_baov::SchrijfInstelling(const char* Sleutel, bool Waarde) {
  // Without an ini file the changed setting still works, but only in memory.
  if (u_varia::IniFile) u_varia::IniFile->WriteBool("Instellingen", Sleutel, Waarde);
}

void Tf_baov::pop_baovKlik(QAction* Item) {
  auto* mdi = u_f_mdi::VensterVanModel(model_);
  // Goes through the main window when there is one and otherwise applies the settings to this
  // diagram alone. Call it after flipping the setting, since ZetWeergave reads the new values.
  auto pasToe = [this, mdi] {
    if (mdi)
      mdi->BaovZetWeergave();
    else
      ZetWeergave(u_varia::ToonNrs);
  };
  if (Item == PopBaov.ToonNummers) {
    u_varia::ToonNrs = !u_varia::ToonNrs;
    pasToe();
    SchrijfInstelling("toonnrs", u_varia::ToonNrs);
  } else if (Item == PopBaov.ToonOnzichtbaar) {
    u_varia::ToonOnzicht = !u_varia::ToonOnzicht;
    pasToe();
    SchrijfInstelling("toononzicht", u_varia::ToonOnzicht);
  } else if (Item == PopBaov.ToonInfo) {
    u_varia::ToonInfo = !u_varia::ToonInfo;
    pasToe();
    SchrijfInstelling("tooninfo", u_varia::ToonInfo);
  } else if (Item == PopBaov.ToonTabNummers) {
    u_varia::ToonTabNrs = !u_varia::ToonTabNrs;
    pasToe();
    SchrijfInstelling("toontabnrs", u_varia::ToonTabNrs);
  } else if (Item == PopBaov.ToonVolgorde) {
    // No pasToe here: VerversBlokTekst reads this setting itself, so the texts follow at their
    // next refresh.
    u_varia::ToonVolgorde = !u_varia::ToonVolgorde;
    SchrijfInstelling("toonvolgorde", u_varia::ToonVolgorde);
  } else if (Item == PopBaov.ToonLokNummer) {
    // Painting is off while all blocks change, so that a MeldWijziging in the meantime does not
    // paint block by block. It goes on again after the catch, on success and on failure, and one
    // call to TekenGewijzigd then does the work.
    TekenenAan = false;
    try {
      u_varia::ToonLokNr = !u_varia::ToonLokNr;
      SchrijfInstelling("toonloknr", u_varia::ToonLokNr);
      HerstelBlokWeergave();
    } catch (const std::exception& ex) {
      platform::LogRegel(std::string("Baanoverzicht: locomotiefnummer tonen: ") + ex.what());
    }
    TekenenAan = true;
    TeTekenen = true;
    TekenGewijzigd();
  } else if (Item == PopBaov.DefaultPagina) {
    BaovDefPag = !BaovDefPag;
    // Switching the automatic return on starts its time anew.
    if (BaovDefPag && mdi) mdi->ZetDefaultTabTijd();
  } else if (Item == PopBaov.Logboek) {
    if (mdi) mdi->ToonLogboek(nullptr);
  }
}

void Tf_baov::HerstelBlokWeergave() {
  // The blocks show the locomotive number by their own flag; they repaint
  // through their display.
  if (!model_) return;
  for (u_varrdn::TBlok* b : model_->Blokken) {
    // The flag has to be set before Herteken, or the block would be redrawn with the old choice.
    b->ZetToonLokNummer(u_varia::ToonLokNr);
    b->Herteken();
  }
}

// ---------------------------------------------------------------------------
// Window messages

bool Tf_baov::event(QEvent* e) {
  const int t = static_cast<int>(e->type());
  // The range test keeps the cast away from ordinary events. The cast is still needed, because
  // another kind of event may carry a number in this range.
  if (t >= platform::WM_USER && t <= WM_Knipper)
    if (auto* b = dynamic_cast<platform::TBericht*>(e))
      if (BehandelBericht(b)) return true;
  return QWidget::event(e);
}

// True means the message ends here, also when there was nothing to do, for example without a
// model. False passes it on to QWidget::event.
bool Tf_baov::BehandelBericht(platform::TBericht* b) {
  auto* mdi = u_f_mdi::VensterVanModel(model_);
  switch (b->Msg) {
    case u_f_mdi::WM_KleurenOvernemen:
      // The main window applied a changed colour scheme.
      ZetKleuren(this);
      ZetBekrachtiging();
      TeTekenen = true;
      update();
      return true;
    case WM_ElementVrij:
      ElementVrijgegeven(static_cast<int32_t>(b->WParam));
      return true;
    case WM_SeinGekozen: {
      if (!model_) return true;
      // The first match on the signal's id ends the search, even when that signal has no block.
      // Only the low byte of LParam counts as on or off: 0x01 is on, 0x100 is off.
      for (u_varrdn::TSeinBesturing* s : model_->SeinBesturingen)
        if (s && s->Sein && s->Sein->Id == b->WParam) {
          if (s->Blok) u_varrdn::TBlok::MeldNetwerk(s->Blok, s->Sein, "", (b->LParam & 0xFF) != 0);
          break;
        }
      return true;
    }
    case WM_Draaischijf: {
      // An occupancy report is simulated only while there is no connection; with one this message
      // does nothing.
      if (!model_ || model_->IsVerbonden()) return true;
      Wissels::TDraaischijf* d = ZoekDraaischijf(static_cast<int>(b->WParam));
      if (!d) return true;
      // The chosen track goes first. Without it the track whose number equals the turntable's
      // position is taken, and a track without an occupancy point gives no report.
      const Wissels::TItem* spoor = d->GekozenSpoor;
      if (!spoor)
        for (const Wissels::TItem* i : d->Sporen)
          if (i && i->Spoornummer == d->Positie) {
            spoor = i;
            break;
          }
      if (spoor && !spoor->Bezetmeldpunt.empty()) model_->SimuleerBezetmelding(0, spoor->Bezetmeldpunt);
      return true;
    }
    case WM_LogischeActie: {
      u_varfil::TFileAclo* a = u_varfil::ZoekRecord(static_cast<int32_t>(b->WParam), u_varfil::LijstAclo);
      if (a && mdi) mdi->BaovLogischeActie(a, b->LParam != 0);
      return true;
    }
    case WM_PijlDubbelklik: {
      if (!model_) return true;
      u_lok::TLokRij* lok = nullptr;
      for (u_varrdn::TBlok* blok : model_->Blokken)
        if (blok->Nummer == b->WParam) {
          lok = blok->Lok;
          break;
        }
      // The second way also applies when the block was found but holds no locomotive: the arrow
      // number in LParam then leads to a block that has both that arrow and a locomotive.
      if (!lok && b->LParam >= 1)
        if (Wissels::TPijl* p = ZoekPijl(static_cast<int>(b->LParam)))
          for (u_varrdn::TBlok* blok : model_->Blokken)
            if (blok->Lok && blok->Pijlen &&
                std::find(blok->Pijlen->begin(), blok->Pijlen->end(), static_cast<QWidget*>(p)) != blok->Pijlen->end()) {
              lok = blok->Lok;
              break;
            }
      if (lok) model_->ToonRijwindow(lok, 0);
      return true;
    }
    case WM_NetwerkStand: {
      const int nummer = static_cast<int>(b->LParam);
      if (nummer == 0 || !mdi) return true;
      // The data is the encoded number followed by one byte, the low 8 bits of WParam; higher bits
      // are lost.
      mdi->BaovNaarServer(100, u_varnet::CodeerWoord(nummer) + std::string(1, static_cast<char>(b->WParam & 0xFF)));
      return true;
    }
    case WM_NetwerkVrij:
    case WM_NetwerkVrijWachtend:
    case WM_NetwerkBezet: {
      if (!model_) return true;
      const int code = b->Msg == WM_NetwerkVrij ? 203 : b->Msg == WM_NetwerkVrijWachtend ? 201 : 204;
      model_->StuurNaarKruising(code, static_cast<int>(b->LParam));
      return true;
    }
    case WM_Logboek: {
      if (!mdi) return true;
      // The element posts its own id, which names one element of any kind;
      // the main window's numbers are per kind (a turnout's address, a
      // signal's first output) and could name another object.
      const int id = static_cast<int>(b->WParam);
      Wissels::TWisselBasis* object = nullptr;
      for (Wissels::TWisselPre* e : elementen_)
        if (e && e->Id == id)
          if ((object = dynamic_cast<Wissels::TWisselBasis*>(e))) break;
      // Only when no element of the diagram has this id is the number tried with the main window.
      if (!object) object = mdi->ZoekObject(id);
      if (object) mdi->ToonLogboek(object);
      return true;
    }
    case WM_Knipper: {
      // Every control blinks by it (blocks, hand points, signals).
      const QObjectList kinderen = children();
      for (QObject* k : kinderen) platform::SendMessage(k, WM_Knipper, b->WParam, b->LParam);
      return false;
    }
    default:
      return false;
  }
}

}  // namespace u_f_baov
