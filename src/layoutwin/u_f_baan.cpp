// The track-plan designer: its window, its objects, the creators of every
// kind of element and the lookups the tools window relies on.
#include "u_f_baan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QGuiApplication>
#include <QScreen>
#include <QLayout>
#include <QStyle>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <climits>
#include <memory>

#include "Draaischijf.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "geometrie.h"
#include "inifile.h"
#include "u_f_bntl.h"
#include "u_f_bnwb.h"
#include "u_f_mdi.h"
#include "u_f_wisf.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varfil_tabel.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_vensterfabriek.h"

namespace u_f_baan {

// Remembers the value it found instead of assuming false, so these objects can be nested: an inner
// one ends by putting back true, and the outermost restores the state from before any dialog.
TDialoogVlag::TDialoogVlag() {
  if (u_f_mdi::f_mdi) {
    oud_ = u_f_mdi::f_mdi->DialoogActief;
    u_f_mdi::f_mdi->DialoogActief = true;
  }
}

// The main window is looked up again here, since it may have gone while the dialog ran.
TDialoogVlag::~TDialoogVlag() {
  if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->DialoogActief = oud_;
}

namespace {

// The index is used unchecked, so callers must pass an existing palette entry; the code here
// passes fixed numbers from 0 to 16.
platform::TColor KleurNr(int i) { return static_cast<platform::TColor>(u_varia::Kleuren[i]); }

// Frees a half-made control when its making fails.
template <class T>
struct Bouwer {
  T* e;
  explicit Bouwer(QWidget* ouder) : e(new T(ouder)) {}
  ~Bouwer() { delete e; }
  // Hands the control over and empties the guard, whose destructor then deletes a null pointer,
  // which does nothing. A creator calls this as its last step; until then a throw destroys the
  // control.
  T* Geef() {
    T* t = e;
    e = nullptr;
    return t;
  }
};

// Takes every occurrence of x out of the list and keeps the order of the rest. The object itself
// is not deleted; that stays with the caller.
template <class L, class T>
void Haal(L& lijst, const T* x) {
  lijst.erase(std::remove(lijst.begin(), lijst.end(), x), lijst.end());
}

}  // namespace

// ---------------------------------------------------------------------------
// Small objects

TSeinPlus::TSeinPlus(QWidget* Ouder) : Wissels::TSein(Ouder) { IsVertakking = true; }

TInBlokOH::TInBlokOH(QWidget* Ouder) : QWidget(Ouder) {
  // The side is 6 or 7 pixels plus the setting, held between 0 and 40. With KleurTl 0 and KleurIbg
  // 3 the marker is 9 pixels; with KleurTl set and KleurIbg 100 it is 7 + 40 = 47.
  zijde_ = (u_varia::KleurTl ? 7 : 6) + static_cast<int>(std::clamp<int32_t>(u_varia::KleurIbg, 0, 40));
  resize(zijde_, zijde_);
  KleurAan = KleurNr(9);
  KleurUit = KleurNr(8);
}

void TInBlokOH::SetActief(bool Waarde) {
  // An unchanged state returns early, so repeated calls while a group is selected cause no
  // repaint.
  if (Actief == Waarde) return;
  Actief = Waarde;
  update();
}

void TInBlokOH::ZetHint(const std::string& Tekst) {
  Hint = Tekst;
  setToolTip(platform::NaarQString(Tekst));
}

// The marker is stored by its middle, while Qt places a widget by its top left corner. With a side
// of 9 and a middle of 100 the corner lands at 96. The subtraction is done in 64 bits, so a middle
// near the integer limits cannot overflow before it is bounded.
void TInBlokOH::Plaats() {
  move(platform::BegrensPositie(int64_t{MidLeft} - zijde_ / 2), platform::BegrensPositie(int64_t{MidTop} - zijde_ / 2));
}

void TInBlokOH::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(platform::NaarQColor(Actief ? KleurAan : KleurUit));
  p.setPen(Qt::black);
  // The one-pixel outline falls on the right and bottom edge of the given rectangle, so both sizes
  // are one less than the widget; with the full size those edges would be cut off.
  p.drawEllipse(0, 0, width() - 1, height() - 1);
}

void TInBlokOH::mousePressEvent(QMouseEvent* e) {
  if (OnMuisNeer) OnMuisNeer(this, e->button(), e->modifiers(), e->pos());
}

void TBlokBaanOH::ZetCaption(const std::string& Tekst) {
  Caption = Tekst;
  setToolTip(platform::NaarQString(Tekst));
  update();
}

void TBlokBaanOH::paintEvent(QPaintEvent* e) {
  // The base class paints first, so that the caption lies on top of the block's own colours.
  u_bnvar::TBlokBaan::paintEvent(e);
  QPainter p(this);
  p.setPen(platform::NaarQColor(FontKleur));
  p.drawText(contentsRect(), Qt::AlignCenter, platform::NaarQString(Caption));
}

TTekst::TTekst(QWidget* Ouder) : ALabel::TALabel(Ouder) {}

void TTekst::PasFontToe() {
  QFont f = font();
  f.setFamily(platform::NaarQString(FontNaam));
  // Qt refuses a point size of zero or less, so a stored size of 0 becomes 1.
  f.setPointSize(std::max<int>(1, FontGrootte));
  f.setItalic(Italic);
  f.setBold(Bold);
  f.setStrikeOut(StrikeOut);
  f.setUnderline(Underline);
  setFont(f);
  QPalette pal = palette();
  // The colour goes into a copy of the widget's own palette, which leaves its other roles as they
  // were.
  pal.setColor(QPalette::WindowText, platform::NaarQColor(FontKleur));
  setPalette(pal);
}

void TTekst::mousePressEvent(QMouseEvent* e) {
  if (OnMuisNeer) OnMuisNeer(this, e);
}
void TTekst::mouseMoveEvent(QMouseEvent* e) {
  if (OnMuisBeweging) OnMuisBeweging(this, e);
}
void TTekst::mouseReleaseEvent(QMouseEvent* e) {
  if (OnMuisOp) OnMuisOp(this, e);
}
void TTekst::mouseDoubleClickEvent(QMouseEvent*) {
  if (OnDubbelKlik) OnDubbelKlik(this);
}

TLijnImagePunt::TLijnImagePunt(QWidget* Ouder) : QWidget(Ouder) {
  resize(5, 5);
  hide();
}

void TLijnImagePunt::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The cast is unchecked: these points may only be made with a Tf_baan as parent. The active
  // point is drawn with its colours swapped, white with a black edge, so changing AktLijnPunt
  // calls for a repaint of both the old and the new point.
  const bool actief = parentWidget() && static_cast<Tf_baan*>(parentWidget())->AktLijnPunt == this;
  p.fillRect(rect(), actief ? Qt::white : Qt::black);
  p.setPen(actief ? Qt::black : Qt::white);
  p.drawRect(0, 0, width() - 1, height() - 1);
}
void TLijnImagePunt::mousePressEvent(QMouseEvent* e) {
  if (OnMuisNeer) OnMuisNeer(this, e);
}
void TLijnImagePunt::mouseMoveEvent(QMouseEvent* e) {
  if (OnMuisBeweging) OnMuisBeweging(this, e);
}
void TLijnImagePunt::mouseReleaseEvent(QMouseEvent* e) {
  if (OnMuisOp) OnMuisOp(this, e);
}

// ---------------------------------------------------------------------------
// The window

Tf_baan::Tf_baan(QMdiArea* Area) : u_f_child::Tf_child(Area) {
  setObjectName("f_baan");
  setWindowTitle(platform::NaarQString("Baanoverzicht"));
  if (u_varia::HerstelModus && SubWindow()) SubWindow()->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setAcceptDrops(true);
  // Moves without a button count too: they end a slowed mouse.
  setMouseTracking(true);
  // NieuwId puts its candidate to this function before giving it out. When the function is empty,
  // NieuwId uses the candidate as it is.
  UniekNr = [](int Kandidaat, const std::string& Sleutel) { return u_varfil::GeefUniekNr(Kandidaat, Sleutel); };
  if (u_f_mdi::f_mdi) {
    tbb_saveba = u_f_mdi::f_mdi->BewaarKnopBaan();
    u_f_mdi::f_mdi->Ontwerpen.push_back(this);
  }
  tab_pagina = new QTabBar(this);
  tab_pagina->setShape(QTabBar::RoundedSouth);
  // A click on the tab that is already current gives no currentChanged, so the click is handled
  // here as well. It is queued to run after the tab bar has finished its own mouse handling. A
  // click on another tab therefore reaches tab_paginaClick twice.
  QObject::connect(tab_pagina, &QTabBar::tabBarClicked, this, [this](int) {
    QMetaObject::invokeMethod(this, [this] { tab_paginaClick(); }, Qt::QueuedConnection);
  });
  QObject::connect(tab_pagina, &QTabBar::currentChanged, this, [this](int) { tab_paginaClick(); });
  tab_pagina->setAcceptDrops(true);
  tab_pagina->installEventFilter(this);
  edt_tekst = new QLineEdit(this);
  edt_tekst->hide();
  // Enter makes a line edit emit returnPressed and then editingFinished, while losing the focus
  // emits just the latter. BewaarTekstEdit can thus run twice for one Enter and has to cope with
  // the second call.
  QObject::connect(edt_tekst, &QLineEdit::returnPressed, this, [this] { BewaarTekstEdit(); });
  QObject::connect(edt_tekst, &QLineEdit::editingFinished, this, [this] { BewaarTekstEdit(); });
  // The setting as it was on opening is kept, because FormDestroy reports this value to the main
  // window and not the one in force by then.
  BaanOhBijOpenen = u_varia::BaanOh;
  Titel = "Baanoverzicht: ";
  // The grid pitch: the width of a plain turnout less 2.
  {
    // A turnout without a parent that lives only in this block, made to be measured. If it does
    // not come out as a normal turnout wider than 2 pixels, RasterMaat keeps its earlier value, so
    // the pitch cannot become zero or negative here.
    Wissels::TWissel proef;
    proef.SetWisselTypeString("35");
    if (proef.WisselType == Wissels::wtNormaal && proef.width() > 2) RasterMaat = proef.width() - 2;
  }
  MaakMenus();
}

Tf_baan::~Tf_baan() {
  vernietigd_ = true;
  VoorVrijgeven();
  // The tools window and the objects go first: Qt frees the children only
  // after this destructor, and they must not meet a half-gone designer.
  delete FormTool;
  FormTool = nullptr;
  for (TWisselStr* s : WisselStraat) delete s;
  WisselStraat.clear();
  for (u_bnvar::TLijnen* l : LijnLijst) delete l;
  LijnLijst.clear();
  ActieveLijn.clear();
  // Deleting a child widget also takes it off its parent's list of children, so Qt does not free
  // it a second time afterwards. Each list is emptied once its objects are gone and holds no stale
  // pointers while the next list is freed.
  auto vrij = [](auto& lijst) {
    for (auto* x : lijst) delete x;
    lijst.clear();
  };
  vrij(LijstMetWissels);
  vrij(LijstMetSeinen);
  vrij(LijstMetOntkoppel);
  vrij(LijstMetStootblok);
  vrij(LijstMetPerrons);
  vrij(LijstMetPijlen);
  vrij(LijstMetSchakels);
  vrij(LijstMetHandPunt);
  vrij(InBlokLijst);
  vrij(Teksten);
  vrij(BlokLijst);
  vrij(LijnPuntBeelden);
}

void Tf_baan::FormShow() {
  // Shared by all designers and raised while one is opening, because the question about decoders
  // below runs an event loop in which FormShow can arrive again. Such a call goes straight to the
  // base class. Each way out has to lower the flag, or a later designer would skip its whole
  // opening.
  static bool bezig = false;
  if (FormTool || bezig) {
    Tf_child::FormShow();
    return;
  }
  bezig = true;
  // 1. Position.
  if (u_varia::IniFile) {
    // The place is stored as top, then left, the order in which FormDestroy writes it. The default
    // "234,23" therefore becomes move(23, 234).
    const std::string pos = u_varia::IniFile->ReadString("Forms", "f_baan", "234,23");
    const auto d = platform::Splits(pos, ',');
    if (d.size() == 2) {
      // A part that is not a number makes stoi throw; the window then stays where it is and the
      // opening goes on.
      try {
        if (SubWindow()) SubWindow()->move(std::stoi(d[1]), std::stoi(d[0]));
      } catch (const std::exception&) {
      }
    }
    // 2. Grid colour.
    RasterKleur = static_cast<platform::TColor>(u_varia::IniFile->ReadInteger("Toolbars", "rasterkleur", 0x808080));
  }
  // 3 to 5. The tools window, the drawing, the block pairs.
  Laad();
  // 6.
  if (tbb_saveba) tbb_saveba->setEnabled(false);
  // The creators call Gewijzigd for the elements they make, which switches the save button on.
  // That is why the button and this flag are reset after Laad and not before it; otherwise a
  // freshly opened drawing would look changed.
  BaanGeschreven = false;
  // 7.
  if (!FormTool->HeeftFunctieSoorten())
    for (QAction* a : NieuwItems) {
      // The items are recognised by their text, which must equal the strings in MaakMenus letter
      // for letter. A text changed in one place alone leaves its item enabled without any error.
      const std::string t = platform::NaarAnsi(a->text());
      if (t == "Nieuwe wissel" || t == "Nieuw sein" || t == "Nieuwe ontkoppelrail" || t == "Nieuwe draaischijf" ||
          t == "Nieuwe schakelaar")
        a->setEnabled(false);
    }
  // 8, 9: the main window's toolbar and the live diagram.
  if (u_f_mdi::f_mdi) {
    u_f_mdi::f_mdi->ToonToolbarBaan(true);
    if (auto* o = u_f_mdi::f_mdi->Baanoverzicht.get()) {
      if (QWidget* w = dynamic_cast<QWidget*>(o)) {
        // In the main window's area the parent is the frame around the diagram, and it is the
        // frame that has to be minimised. Without a parent the diagram itself is taken.
        // FormDestroy makes the same choice, and restores it only if it was not minimised at this
        // moment.
        QWidget* k = w->parentWidget() ? w->parentWidget() : w;
        OverzichtWasZichtbaar = !k->isMinimized();
        k->showMinimized();
      }
    }
  }
  // 10. Decoder kinds the command station does not offer.
  bool onbekend = false;
  // This pass only notes that an unknown kind exists and changes nothing, so a single question
  // covers all elements and a refusal leaves them untouched.
  auto controle = [&](Wissels::TWisselBasis* e) {
    if (e && !FormTool->KentFunctieSoort(e->FunctieDecoderSoort)) onbekend = true;
  };
  for (auto* e : LijstMetWissels) controle(e);
  for (auto* e : LijstMetSeinen) controle(e);
  for (auto* e : LijstMetOntkoppel) controle(e);
  for (auto* e : LijstMetSchakels) controle(e);
  if (onbekend && FormTool->HeeftFunctieSoorten()) {
    // The message box runs an event loop in which this window can be destroyed. After it, the
    // pointer is tested before any member is touched; when the window is gone, only the static
    // flag may still be reset.
    QPointer<Tf_baan> zelf(this);
  const TDialoogVlag vlag;
    const int a = platform::Bericht(
        "Er zijn wissels/seinen/schakelaars met een onbekende functiedecoder. Aanpassen van onbekende "
        "functiedecoders naar de huidige default funtiedecoder?",
        platform::BerichtSoort::Bevestiging, platform::mbYesNo);
    if (!zelf) {
      bezig = false;
      return;
    }
    if (a == platform::mrYes) {
      const uint8_t d = FormTool->GeefDefaultFunctieSoort();
      // Elements whose kind the tools window knows keep it; only the unknown ones get the default.
      auto pas = [&](Wissels::TWisselBasis* e) {
        if (!FormTool->KentFunctieSoort(e->FunctieDecoderSoort)) e->ZetFunctieDecoderSoort(d);
      };
      for (auto* e : LijstMetWissels) pas(e);
      for (auto* e : LijstMetSeinen) pas(e);
      for (auto* e : LijstMetOntkoppel) pas(e);
      for (auto* e : LijstMetSchakels) pas(e);
      FormTool->ControleerOverloopSoorten();
      Gewijzigd();
    }
  }
  // 11.
  FormTool->FormShow();
  // The order matters. The tools window gets its size first and is then shown, so that
  // PlaatsOntwerp can reckon with its width. PlaatsGereedschap comes last, after the base class,
  // because it measures where the drawing has ended up.
  MaatGereedschap();
  FormTool->show();
  PlaatsOntwerp();
  bezig = false;
  Tf_child::FormShow();
  PlaatsGereedschap();
}

void Tf_baan::PlaatsOntwerp() {
  QMdiSubWindow* sub = SubWindow();
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  if (!sub || !area) return;
  // The drawing gets the area, less room for the tools window beside it
  // when the area is wide enough: a small drawing has room to grow, a
  // large one is seen as far as the area goes.
  const QSize vak = area->viewport()->size();
  // The width is the largest of four measures plus 24 pixels, so one that is still too small at
  // this moment does not count. Without a tools window it stays 0 and the drawing gets the full
  // width.
  int gereedschap = 0;
  // The window's frame and its layout's least width may still be coming.
  if (FormTool)
    gereedschap = std::max({FormTool->frameGeometry().width(), FormTool->width(), FormTool->minimumSizeHint().width(),
                            GereedschapMaat().width()}) + 24;
  // Room for the tools window is given up only when at least 300 pixels remain. With 324 for the
  // tools, an area of 1200 gives a drawing of 876, an area of 500 leaves 176 and so gives the full
  // 500, and an area of 250 gives the least width of 300.
  const int b = std::max(300, vak.width() - (vak.width() - gereedschap >= 300 ? gereedschap : 0));
  const int h = std::max(200, vak.height());
  // With their minimums b and h can exceed the area. The move below therefore limits its upper
  // bounds to at least 0, since std::clamp is undefined when the upper bound lies under the lower
  // one.
  sub->resize(b, h);
  // Its stored place when it still fits, else as far up and left as needed.
  sub->move(std::clamp(sub->x(), 0, std::max(0, vak.width() - b)), std::clamp(sub->y(), 0, std::max(0, vak.height() - h)));
}

QSize Tf_baan::GereedschapMaat() const {
  // The empty result is an invalid QSize of -1 by -1, no usable size; PlaatsOntwerp and
  // MaatGereedschap both test FormTool before they ask.
  if (!FormTool) return {};
  // The pages' own size with the window's margins and room for a scroll bar.
  const QMargins m = FormTool->layout() ? FormTool->layout()->contentsMargins() : QMargins();
  // The scroll bar is added to the width alone: when the height is cut to the screen, a vertical
  // bar appears and would otherwise cover part of the pages.
  const int balk = FormTool->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const QSize paginas = FormTool->Notebook1->sizeHint();
  return {paginas.width() + m.left() + m.right() + balk + 2, paginas.height() + m.top() + m.bottom() + 2};
}

void Tf_baan::MaatGereedschap() {
  if (!FormTool) return;
  const QScreen* scherm = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!scherm) return;
  const QRect vrij = scherm->availableGeometry();
  // As large as its pages need, but never taller than the screen: its
  // pages scroll where they need more.
  const int frameH = std::max(0, FormTool->frameGeometry().height() - FormTool->height());
  const QSize nodig = GereedschapMaat();
  // Before its first show the window has no frame yet and frameH is 0, so at least 30 pixels are
  // kept free for the title bar. Pages of 900 on a screen of 768 give 738; on a screen of 1040
  // they keep their 900.
  const int h = std::min(nodig.height(), vrij.height() - std::max(frameH, 30));
  FormTool->resize(std::min(nodig.width(), vrij.width()), std::max(100, h));
}

void Tf_baan::PlaatsGereedschap() {
  if (!FormTool) return;
  QWidget* k = Kader();
  const QScreen* scherm = k->screen() ? k->screen() : QGuiApplication::primaryScreen();
  if (!scherm) return;
  const QRect vrij = scherm->availableGeometry();
  const QRect tekening(k->mapToGlobal(QPoint(0, 0)), k->size());
  QRect eigen = FormTool->frameGeometry();
  eigen.moveTopLeft(FormTool->pos());
  // A tools window that lies clear of the drawing and wholly on the screen stays where it is; it
  // is moved only when it overlaps the drawing or sticks out.
  if (!eigen.intersects(tekening) && vrij.contains(eigen)) return;
  // Beside the drawing: right of it, else left of it, else at the screen's edge.
  const int b = eigen.width();
  // QRect::right() is the last pixel inside, hence the + 1 against the screen's edge. With pixels
  // 0 to 1919 and a tools window of 400, a drawing ending at 1500 gives x = 1504. Ending at 1700
  // the right side is too narrow, and a left edge at 500 gives 96. With a left edge at 200 neither
  // side fits, so x becomes 1520 and the two overlap.
  int x = tekening.right() + 4;
  if (x + b > vrij.right() + 1) x = tekening.left() - 4 - b;
  if (x < vrij.left()) x = vrij.right() + 1 - b;
  // The upper bound is kept at or above the screen's top, so a tools window taller than the screen
  // is put at the top instead of giving clamp a reversed range.
  const int y = std::clamp(tekening.top(), vrij.top(), std::max(vrij.top(), vrij.bottom() + 1 - eigen.height()));
  FormTool->move(x, y);
}

void Tf_baan::Laad() {
  // The tools window has to exist before the drawing is loaded, because KoppelElement asks it for
  // the decoder kinds and skips that step without it. An existing one is kept, so loading again
  // does not make a second. The block pairs are read after the drawing they belong to.
  if (!FormTool) FormTool = new u_f_bntl::Tf_bntl(this);
  LaadOntwerp();
  QPalette pal = palette();
  pal.setColor(QPalette::Window, platform::NaarQColor(KleurNr(8)));
  setPalette(pal);
  setAutoFillBackground(true);
  KiesWstr = false;
  StapelPerrons();
  FormTool->LeesBlokParen();
}

bool Tf_baan::MagSluitenBijAfsluiten() {
  // Set before the question and left on when closing is allowed: FormDestroy then knows that the
  // whole program is ending and does not send its "$$" message. On a refusal it is lowered again,
  // unless the window has gone in the meantime.
  Sluitend = true;
  QPointer<Tf_baan> zelf(this);
  const TDialoogVlag vlag;
  const bool mag = FormCloseQuery();
  if (zelf && !mag) Sluitend = false;
  return mag;
}

void Tf_baan::FormDestroy() {
  // A pointer slowed by this window gets its speed back.
  if (MuisTraag) {
    U_basis::ZetMuisSnelheid(0);
    MuisTraag = false;
  }
  if (u_f_mdi::f_mdi) {
    // The constructor put this window in the list as a TBaanOntwerp, so it is compared as that
    // type. It has to leave the list here, since the opener would otherwise hand the focus to a
    // window that no longer exists.
    auto& l = u_f_mdi::f_mdi->Ontwerpen;
    l.erase(std::remove(l.begin(), l.end(), static_cast<u_baanontwerp::TBaanOntwerp*>(this)), l.end());
  }
  if (u_varia::IniFile && SubWindow())
    u_varia::IniFile->WriteString("Forms", "f_baan",
                                  std::to_string(SubWindow()->y()) + "," + std::to_string(SubWindow()->x()));
  if (u_f_mdi::f_mdi) {
    // A setting of 0 or 1 at the opening is sent back as "$$0" or "$$1"; from 2 upwards, or while
    // the program ends, nothing is sent.
    if (BaanOhBijOpenen < 2 && !Sluitend) u_f_mdi::f_mdi->VoegMeldingToe("$$" + std::to_string(BaanOhBijOpenen));
    if (auto* o = u_f_mdi::f_mdi->Baanoverzicht.get())
      if (QWidget* w = dynamic_cast<QWidget*>(o))
        if (OverzichtWasZichtbaar) (w->parentWidget() ? w->parentWidget() : w)->showNormal();
    u_f_mdi::f_mdi->ToonToolbarBaan(false);
  }
  Tf_child::FormDestroy();
}

void Tf_baan::MaakMenus() {
  pop_newitems = new QMenu(this);
  // Items made here also go into NieuwItems and share one handler, which is told which action was
  // chosen. The other entries of this menu are added directly with a handler of their own, so they
  // are not in that list.
  auto item = [this](const char* t) {
    QAction* a = pop_newitems->addAction(platform::NaarQString(t));
    NieuwItems.push_back(a);
    QObject::connect(a, &QAction::triggered, this, [this, a] { pop_baanpopup(a); });
    return a;
  };
  for (const char* t : {"Nieuwe lijn", "Nieuwe wissel", "Nieuw sein", "Nieuw 'waar in blok'", "Nieuwe tekst",
                        "Nieuw punt handm. wisselstraat", "Nieuwe ontkoppelrail", "Nieuw stootblok", "Nieuw perron",
                        "Nieuwe schakelaar", "Nieuwe draaischijf", "Nieuwe pijl"})
    item(t);
  pop_newitems->addSeparator();
  pop_newpaste = pop_newitems->addAction(platform::NaarQString("Plakken"));
  QObject::connect(pop_newpaste, &QAction::triggered, this, [this] { Plakken(); });
  pop_newzoek = pop_newitems->addAction(platform::NaarQString("Zoek adres"));
  QObject::connect(pop_newzoek, &QAction::triggered, this, [this] { ZoekAdres(); });
  // The designer's own "&Bewerken": the main window shows it in its bar
  // while the designer is the active window.
  {
    auto* m_edit = new QMenu(platform::NaarQString("&Bewerken"), this);
    m_edit->setObjectName("m_edit");
    QAction* me_zoek = m_edit->addAction(platform::NaarQString("Zoeken adres"));
    me_zoek->setObjectName("me_zoek");
    QObject::connect(me_zoek, &QAction::triggered, this, [this] { ZoekAdres(); });
  }
  QObject::connect(pop_newitems, &QMenu::aboutToShow, this, [this] {
    // Worked out each time the menu opens, because mode and clipboard change in between: pasting
    // needs the drawing mode and a copied element or copied lines, searching just the drawing
    // mode.
    pop_newpaste->setEnabled(SoortActie == oaTekenen && (GekopieerdObject || !GekopieerdeLijnen.empty()));
    pop_newzoek->setEnabled(SoortActie == oaTekenen);
  });
  pop_newitems->addSeparator();
  pop_newlogact = pop_newitems->addAction(platform::NaarQString("Logische acties waar"));
  pop_newlogact->setCheckable(true);
  QObject::connect(pop_newlogact, &QAction::triggered, this, [this] { pop_newlogactClick(); });
  pop_tab = new QMenu(this);
  QObject::connect(pop_tab->addAction(platform::NaarQString("Nieuw tabblad  (na actieve tab)")), &QAction::triggered,
                   this, [this] { pop_newpagClick(false); });
  QObject::connect(pop_tab->addAction(platform::NaarQString("Nieuw tabblad  (voor actieve tab)")),
                   &QAction::triggered, this, [this] { pop_newpagClick(true); });
  QObject::connect(pop_tab->addAction(platform::NaarQString("Verwijder tabblad")), &QAction::triggered, this,
                   [this] { pop_delpagClick(); });
  QObject::connect(pop_tab->addAction(platform::NaarQString("Eigenschappen")), &QAction::triggered, this,
                   [this] { pop_wijzomsClick(); });
  mnu_verplaatstab = pop_tab->addMenu(platform::NaarQString("Verplaats naar tabblad"));
  QObject::connect(pop_tab, &QMenu::aboutToShow, this, [this] { pop_tabsetPopup(); });
  tab_pagina->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(tab_pagina, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // Tabs can be added, removed or moved from this menu in the drawing mode alone; in the other
    // modes the right click does nothing.
    if (SoortActie == oaTekenen) pop_tab->popup(tab_pagina->mapToGlobal(p));
  });
  pop_pijl = new QMenu(this);
  pop_pijl_gesel = pop_pijl->addAction(platform::NaarQString("Geselecteerd"));
  pop_pijl_spiegel = pop_pijl->addAction(platform::NaarQString("Spiegelen"));
  for (QAction* a : {pop_pijl_gesel, pop_pijl_spiegel}) {
    a->setCheckable(true);
    QObject::connect(a, &QAction::triggered, this, [this, a] { pop_pijl_geselClick(a); });
  }
  pop_blok = new QMenu(this);
  // VulBlokPopup finds these two submenus by their order and not by their text, so "Zichtbaar op:"
  // has to stay the first and "Verplaats naar:" the second.
  pop_blok->addMenu(platform::NaarQString("Zichtbaar op:"));
  pop_blok->addMenu(platform::NaarQString("Verplaats naar:"));
  QObject::connect(pop_blok->addAction(platform::NaarQString("Info bezetmelder(s)")), &QAction::triggered, this,
                   [this] {
                     // The block was noted when the menu was filled and can be gone by the time of
                     // the click; then nothing happens.
                     if (PopBlok) Infobezetmelders1Click(PopBlok.data());
                   });
  pop_wisselstraat = new QMenu(this);
  pop_lijnentijdenswis = pop_wisselstraat->addAction(platform::NaarQString("Lijnen van blok meekleuren tijdens wisselstraat"));
  pop_lijnentijdenswis->setCheckable(true);
  // The tick itself is the setting while the window is open: LijnenMeekleuren reads it from here.
  // Without an ini file it starts off.
  pop_lijnentijdenswis->setChecked(u_varia::IniFile && u_varia::IniFile->ReadBool("baan", "ltwstr", false));
  QObject::connect(pop_lijnentijdenswis, &QAction::triggered, this, [this] { pop_lijnentijdenswisClick(); });
  pop_newitems->addSeparator();
  QObject::connect(pop_newitems->addAction(platform::NaarQString("Verwijder blokken")), &QAction::triggered, this,
                   [this] { pop_newdelblokClick(); });
  QObject::connect(pop_newitems->addAction(platform::NaarQString("Kleur rasterlijnen")), &QAction::triggered, this,
                   [this] { Kleurrasterlijnen1Click(); });
}

void Tf_baan::VulBlokPopup(TBlokBaanOH* Blok) {
  PopBlok = Blok;
  QMenu* z = nullptr;
  QMenu* v = nullptr;
  // The first action with a submenu fills z and the next fills v; actions without one are skipped.
  // The menu is filled only when both were found.
  for (QAction* a : pop_blok->actions())
    if (QMenu* m = a->menu()) (z ? v : z) = m;
  if (z && v) VulPlaatsingMenu(z, v, Blok);
}

// ---------------------------------------------------------------------------
// Lookups

TBlokBaanOH* Tf_baan::BepaalBlok(int32_t Id) const {
  for (TBlokBaanOH* b : BlokLijst)
    if (b->BlokId == Id) return b;
  return nullptr;
}

// A block has two keys: the id, by which records and block pairs refer to it, and this number,
// which is its caption. MaakBlok checks neither for duplicates, and with equal numbers the first
// in the list is returned.
TBlokBaanOH* Tf_baan::BepaalBlokObvNr(int32_t Nr) const {
  for (TBlokBaanOH* b : BlokLijst)
    if (b->BlokNummer == Nr) return b;
  return nullptr;
}

// The seven lists can be searched with one id because their elements all draw it from the same
// counter in NieuwId. Turntables are found among the turnouts. Markers and hand points have a
// numbering of their own and are not looked up here. An unknown id gives null.
Wissels::TWisselPre* Tf_baan::WisselObject(int64_t Id) const {
  for (auto* e : LijstMetWissels)
    if (e->Id == Id) return e;
  for (auto* e : LijstMetSeinen)
    if (e->Id == Id) return e;
  for (auto* e : LijstMetOntkoppel)
    if (e->Id == Id) return e;
  for (auto* e : LijstMetStootblok)
    if (e->Id == Id) return e;
  for (auto* e : LijstMetPerrons)
    if (e->Id == Id) return e;
  for (auto* e : LijstMetPijlen)
    if (e->Id == Id) return e;
  for (auto* e : LijstMetSchakels)
    if (e->Id == Id) return e;
  return nullptr;
}

u_bnvar::TLijnen* Tf_baan::ZoekLijnen(int Nr) const {
  for (u_bnvar::TLijnen* l : LijnLijst)
    if (l->Nummer == Nr) return l;
  return nullptr;
}

u_bnvar::THandPunt* Tf_baan::BepaalHandPunt(int Nr) const {
  for (u_bnvar::THandPunt* h : LijstMetHandPunt)
    if (h->Nummer == Nr) return h;
  return nullptr;
}

TInBlokOH* Tf_baan::GetInBlokOH(int Id) const {
  for (TInBlokOH* m : InBlokLijst)
    if (m->InblID == Id) return m;
  return nullptr;
}

// Gives the number of the first block that holds the line, or an empty string when the line is
// still free.
std::string Tf_baan::BehoortLijnBijBlok(const u_bnvar::TLijnen* Lijn) const {
  for (TBlokBaanOH* b : BlokLijst)
    if (b->HeeftLijnen(Lijn)) return std::to_string(b->BlokNummer);
  return {};
}

std::string Tf_baan::BehoortLijnBijBezetpunt(const u_bnvar::TLijnen* Lijn) const {
  if (!FormTool) return {};
  // Row i of the detector list box names group i of BezetLijsten, so the two must be kept in the
  // same order; otherwise the wrong detector is reported.
  for (size_t i = 0; i < FormTool->BezetLijsten.size(); ++i)
    for (const auto& l : FormTool->BezetLijsten[i])
      if (l.Lijn == Lijn) return platform::NaarAnsi(FormTool->cmb_bezetnummer->itemText(static_cast<int>(i)));
  return {};
}

std::string Tf_baan::BehoortBijBlok(const QObject* Control) const {
  // The cast is unchecked, so the object passed in has to be a widget.
  for (TBlokBaanOH* b : BlokLijst)
    if (b->HeeftElement(static_cast<const QWidget*>(Control))) return std::to_string(b->BlokNummer);
  return {};
}

// The pitch when the grid box is ticked; 0 when it is not, or when there is no tools window, and 0
// then means no grid.
int Tf_baan::GetGridSize() const {
  return FormTool && FormTool->chk_raster && FormTool->chk_raster->isChecked() ? RasterMaat : 0;
}

// An empty tab bar has current index -1; callers then get page 0.
int Tf_baan::HuidigePagina() const { return std::max(0, tab_pagina->currentIndex()); }

bool Tf_baan::ToonLijnNummers() const {
  // The box must also be visible: a tick that stays behind in a hidden box does not count.
  return FormTool && FormTool->chk_lijnnummers && FormTool->chk_lijnnummers->isChecked() &&
         FormTool->chk_lijnnummers->isVisible();
}

// ---------------------------------------------------------------------------
// State

void Tf_baan::Gewijzigd() {
  if (tbb_saveba) tbb_saveba->setEnabled(true);
}

void Tf_baan::ClearItems() {
  // Switches the active block off but leaves ActiefBlokWaarde pointing at it, so the block remains
  // the active one after the selection has been cleared.
  if (ActiefBlokWaarde) ActiefBlokWaarde->ZetToestand(false);
  ReleaseActSeinWisselBlok();
  SchoonAktieveLijn();
  SchoonInBlok();
  VerbergLijnPunten();
  AktLijnPunt = nullptr;
  SelekteerBlokken(-1, -1);
  if (FormTool) {
    FormTool->WisHandPuntVelden();
    FormTool->lst_lijnen->clearSelection();
  }
}

// Ends the blinking and then deselects the chosen object. Depending on KnipperStopPosten the stop
// message is posted, and handled later, or sent, and handled before the next line runs.
void Tf_baan::ReleaseActSeinWisselBlok() {
  // A page the designer chose itself keeps what it found blinking once.
  if (PaginaZelfGekozen)
    PaginaZelfGekozen = false;
  else if (KnipperStopPosten)
    platform::PostMessage(this, Wissels::WM_KnipperStop);
  else
    platform::SendMessage(this, Wissels::WM_KnipperStop);
  WisGekozenInBlokken();
  QObject* a = ActSeinWisselBlok;
  // The member is emptied before the object is dealt with, so a call that comes back here while
  // its properties are processed finds no selection and stops at the test below.
  ActSeinWisselBlok = nullptr;
  if (!a) return;
  // The order of the tests matters: signals, switches, uncouplers and arrows are TWisselPre too,
  // so the general test has to follow theirs or their properties would not be processed. A chosen
  // text matches none of them and needs no more than the emptied pointer.
  if (auto* s = dynamic_cast<TSeinPlus*>(a)) {
    VerwerkSeinProperties();
    s->ZetGeselecteerd(false);
  } else if (auto* sc = dynamic_cast<Wissels::TSchakelaar*>(a)) {
    VerwerkSchakelaarProperties();
    sc->ZetGeselecteerd(false);
  } else if (auto* o = dynamic_cast<Wissels::TOntkoppel*>(a)) {
    VerwerkOntkoppelProperties();
    o->ZetGeselecteerd(false);
  } else if (auto* p = dynamic_cast<Wissels::TPijl*>(a)) {
    p->ZetGeselecteerd(false);
    p->Knippert = false;
  } else if (auto* e = dynamic_cast<Wissels::TWisselPre*>(a)) {
    e->ZetGeselecteerd(false);
  } else if (auto* m = dynamic_cast<TInBlokOH*>(a)) {
    m->SetActief(false);
  } else if (auto* h = dynamic_cast<u_bnvar::THandPunt*>(a)) {
    h->ZetGekozen(false);
  }
}

// ClearItems goes first because it also drops ActSeinWisselBlok; the other way round the new
// choice would be lost at once. InBlokActief keeps the same order.
void Tf_baan::InTekstActief(TTekst* Tekst) {
  ClearItems();
  ActSeinWisselBlok = Tekst;
}

void Tf_baan::InBlokActief(TInBlokOH* Marker) {
  ClearItems();
  ActSeinWisselBlok = Marker;
  Marker->SetActief(true);
}

bool Tf_baan::LijnenMeekleuren() const { return pop_lijnentijdenswis && pop_lijnentijdenswis->isChecked(); }

// Marks up to two blocks and first undoes the previous marks, giving those blocks their number
// back as caption. A negative id means no block, so SelekteerBlokken(-1, -1) only clears. An id
// without a block is skipped.
void Tf_baan::SelekteerBlokken(int VanId, int NaarId) {
  for (TBlokBaanOH* b : GemarkeerdeBlokken) {
    b->ZetToestand(false);
    b->ZetCaption(std::to_string(b->BlokNummer));
  }
  GemarkeerdeBlokken.clear();
  auto markeer = [this](TBlokBaanOH* b, bool MetLijnen, const char* Teken) {
    if (!b) return;
    if (MetLijnen)
      b->ZetToestand(true);
    else
      b->ZetAanZonderLijnen();
    b->ZetCaption(Teken);
    GemarkeerdeBlokken.push_back(b);
  };
  // The two blocks differ in when their lines light up as well. In the mode oaInBlok the first
  // never lights its lines and the second does so whatever the menu setting; in other modes the
  // setting decides for both.
  if (VanId >= 0) markeer(BepaalBlok(VanId), SoortActie != oaInBlok && LijnenMeekleuren(), "V");
  if (NaarId >= 0) markeer(BepaalBlok(NaarId), SoortActie == oaInBlok || LijnenMeekleuren(), "N");
  update();
}

void Tf_baan::WisGekozenInBlokken() {
  // Markers deleted since they were chosen have become null pointers here and are skipped.
  for (const QPointer<TInBlokOH>& m : GekozenInBlokken)
    if (m) m->SetActief(false);
  GekozenInBlokken.clear();
}

// Replaces the whole selection by the markers named in a comma list. From "3,x,9" markers 3 and 9
// are chosen: the part that is no number is caught by itself and the loop goes on. Ids without a
// marker are passed over, and an empty text only clears.
void Tf_baan::InBlokSelekteer(const std::string& Groep) {
  WisGekozenInBlokken();
  int n = 0;
  for (const std::string& d : platform::Splits(Groep, ',')) {
    if (++n > 255) break;
    try {
      if (TInBlokOH* m = GetInBlokOH(std::stoi(d))) {
        m->SetActief(true);
        GekozenInBlokken.emplace_back(m);
      }
    } catch (const std::exception&) {
    }
  }
}

// Toggles a marker in the chosen group of the tools window. Whether it is added or removed follows
// from the markers now lit, so GekozenInBlokken has to match that group. The text goes to the
// tools window and the lit markers are then rebuilt from it.
void Tf_baan::KiesInBlokPunt(TInBlokOH* Marker) {
  if (!Marker || !FormTool) {
    InBlokSelekteer({});
    return;
  }
  const std::string oud = FormTool->GeefPuntGroep();
  std::string groep = oud;
  const std::string id = std::to_string(Marker->InblID);
  if (std::find(GekozenInBlokken.begin(), GekozenInBlokken.end(), Marker) == GekozenInBlokken.end())
    U_basis::VoegItemToe(groep, id);
  else
    U_basis::VerwijderItemWaarde(groep, id);   // every occurrence
  // Without a real change the drawing is not reported as changed and the save button stays as it
  // is.
  if (groep == oud) return;
  FormTool->ZetPuntGroep(groep);
  InBlokSelekteer(groep);
  Gewijzigd();
}

// Fills the marker's menu with one item per row of the group list, ticked where that group holds
// the marker, and tells whether there is anything to show. Actions are reused between calls: those
// left over from a longer list are hidden, not removed.
bool Tf_baan::pop_inblokPopup(TInBlokOH* Marker) {
  PopInBlok = Marker;
  if (!pop_inblok) pop_inblok = new QMenu(this);
  for (QAction* a : pop_inblok->actions()) a->setVisible(false);
  if (SoortActie != oaInBlok || !Marker || !FormTool) return false;
  const u_f_bntl::TRecHlp* paar = FormTool->GeefBlokPaar();
  if (!paar) return false;
  const std::vector<std::string> groepen = platform::Splits(paar->InBlokGroepen, '|');
  const std::string id = std::to_string(Marker->InblID);
  const int n = FormTool->lst_inbvlijst->count();
  while (pop_inblok->actions().size() < n) {
    QAction* a = pop_inblok->addAction(QString());
    a->setCheckable(true);
    // Actions are only appended here, so the position at creation stays valid as the row number
    // passed to pop_inblokClick.
    const int i = static_cast<int>(pop_inblok->actions().size()) - 1;
    QObject::connect(a, &QAction::triggered, this, [this, i] { pop_inblokClick(i); });
  }
  for (int i = 0; i < n; ++i) {
    QAction* a = pop_inblok->actions()[i];
    a->setText(FormTool->lst_inbvlijst->item(i)->text());
    bool lid = false;
    // With the groups "3,7|5", marker 5 and three rows, row 0 is unticked, row 1 ticked, and row 2
    // has no group yet and is unticked.
    if (i < static_cast<int>(groepen.size()))
      for (const std::string& d : platform::Splits(groepen[i], ','))
        if (platform::GelijkZonderCase(platform::Trim(d), id)) lid = true;
    a->setChecked(lid);
    a->setVisible(true);
  }
  return n > 0;
}

void Tf_baan::pop_inblokClick(int Index) {
  if (!FormTool || Index < 0 || Index >= FormTool->lst_inbvlijst->count()) {
    InBlokSelekteer({});
    return;
  }
  // Choosing the row from code is not a click, so the click handler is called by hand. This has to
  // precede the toggle, which works on the group then chosen.
  if (FormTool->lst_inbvlijst->currentRow() != Index) {
    FormTool->lst_inbvlijst->setCurrentRow(Index);
    FormTool->lst_inbvlijstClick();
  }
  // If the marker has been deleted since the menu opened, this passes null and KiesInBlokPunt only
  // clears the selection.
  KiesInBlokPunt(PopInBlok.data());
}


// The drawing's size can only grow here: smaller values leave it as it was. The edges come in as
// 64 bits, so a sum made by the caller does not wrap, and the result is cut off at the largest
// size a Qt widget can have.
void Tf_baan::Groei(int64_t Rechts, int64_t Onder) {
  Breedte = static_cast<int>(std::clamp<int64_t>(std::max<int64_t>(Breedte, Rechts), 0, QWIDGETSIZE_MAX));
  Hoogte = static_cast<int>(std::clamp<int64_t>(std::max<int64_t>(Hoogte, Onder), 0, QWIDGETSIZE_MAX));
}

// ---------------------------------------------------------------------------
// Creators

int64_t Tf_baan::NieuwId() {
  // Summed wide: after the highest id of the type no next id exists.
  const int64_t kandidaat = HoogsteId + 1;
  // Tested before the number is narrowed, because elements hold their id in 32 bits. The exception
  // passes through KoppelElement to the creator, whose Bouwer then frees the half-made element.
  if (kandidaat > INT32_MAX) throw std::overflow_error("Er is geen nieuw elementnummer meer vrij");
  const int id = UniekNr ? UniekNr(static_cast<int>(kandidaat), "baov") : static_cast<int>(kandidaat);
  // An answer that is not above the highest id could belong to an existing element, so it is
  // refused. With 41 as the highest, 42 is proposed; an answer of 45 is accepted and becomes the
  // new highest.
  if (id <= HoogsteId) throw std::overflow_error("Er is geen nieuw elementnummer meer vrij");
  HoogsteId = id;
  return id;
}

// The part that all kinds of elements share: design mode, mouse handling, id, placement and
// decoder kinds. It can throw when no id is left, which is why the creators call it before they
// put the element in its list; the list then holds no element that the guard is about to delete.
void Tf_baan::KoppelElement(Wissels::TWisselPre* e, int Pagina, int Top, int Left,
                            const u_varfilbaan::TFileWiss* Rec) {
  e->ZetOntwerpModus(true);
  e->ZetInBedrijf(nullptr);
  e->ZetTabSet(tab_pagina);
  e->installEventFilter(this);
  e->Verplaatsbaar = true;   // drawn elements are dragged while drawing
  e->OnMouseDown = [this](Wissels::TWisselPre* el, platform::TMouseButton b, platform::TShiftState s, int x, int y) {
    // The element's own handling further down can delete it, for instance from a popup; this
    // pointer shows that, and the handler then stops without touching it.
    QPointer<Wissels::TWisselPre> w(el);
    const bool links = b == platform::TMouseButton::mbLeft;
    const bool rechts = b == platform::TMouseButton::mbRight;
    auto* sein = dynamic_cast<TSeinPlus*>(el);
    auto* pijl = dynamic_cast<Wissels::TPijl*>(el);
    auto* draai = dynamic_cast<Wissels::TDraaischijf*>(el);
    const bool ontkoppel = dynamic_cast<Wissels::TOntkoppel*>(el) != nullptr;
    const bool wissel = dynamic_cast<Wissels::TWissel*>(el) != nullptr;
    const bool schakelaar = dynamic_cast<Wissels::TSchakelaar*>(el) != nullptr;
    // While routes are designed a press on a turnout, turntable, switch or
    // uncoupler shows the route's items, one on a signal its signals.
    if (SoortActie == oaWisselStraten && FormTool && !sein && (wissel || draai || schakelaar || ontkoppel) &&
        FormTool->rbt_straatohwissel->isEnabled() && !FormTool->rbt_straatohwissel->isChecked())
      FormTool->rbt_straatohwissel->setChecked(true);
    // The radio button is set before the press is handled, so what follows already works with the
    // matching list. A disabled button is left alone.
    if ((SoortActie == oaWisselStraten || SoortActie == oaHandStraten) && FormTool && sein && links &&
        FormTool->rbt_straatohrangeer->isEnabled() && !FormTool->rbt_straatohrangeer->isChecked())
      FormTool->rbt_straatohrangeer->setChecked(true);
    // The element's own handling: arranging in the drawing mode, its own
    // click and popup while routes or occupancy links are edited.
    const bool eigen = SoortActie == oaTekenen ||
                       (SoortActie == oaWisselStraten && (wissel || draai || schakelaar || ontkoppel)) ||
                       (SoortActie == oaHandStraten && (wissel || draai || schakelaar)) ||
                       (wissel && SoortActie == oaBezetWisLijn && rechts);
    if (eigen) {
      // The mode is set at each press, since the same element is arranged while drawing and
      // operated while routes are edited.
      el->OntwerpModus = SoortActie == oaTekenen;
      el->VerwerkMuisNeer(b, s, x, y);
    }
    if (!w) return;
    // Signals being edited: Shift drags one to the tools window's lists.
    if (SoortActie == oaSeinen && links && (s & platform::ssShift) && sein) {
      SleepSein(sein);
      return;
    }
    // A turntable is chosen or coupled only with exactly the left button.
    const bool alleenLinks = links && (s & ~platform::ssDouble) == platform::ssLeft;
    // Double is masked out of the shift state, so a left press counts for a turntable whether
    // single or double, while left with Shift or Ctrl does not. Arrows need the left button but
    // ignore such keys.
    if (SoortActie == oaLijnenInBlok && (draai ? alleenLinks : links && pijl)) {
      KoppelAanActiefBlok(el);
      return;
    }
    if (SoortActie == oaWisselStraten && pijl && links) {
      PijlInRouteMuis(pijl, s);
      return;
    }
    // While drawing any element can be chosen; in the other modes only the kind that belongs to
    // the mode. A turntable again needs the left button alone.
    if (links && (!draai || alleenLinks) &&
        (SoortActie == oaTekenen || (SoortActie == oaWissel && wissel) || (SoortActie == oaSeinen && sein) ||
         (SoortActie == oaOntkoppel && ontkoppel) || (SoortActie == oaSchakelaar && schakelaar) ||
         (SoortActie == oaStootBlok && dynamic_cast<Wissels::TStootBlok*>(el)) ||
         (SoortActie == oaPerron && dynamic_cast<Wissels::TPerron*>(el)) || (SoortActie == oaPijl && pijl))) {
      // The previous choice is released first, which also processes its properties; doing this
      // after the assignment would deselect the new element.
      ClearItems();
      ActSeinWisselBlok = el;
      el->ZetGeselecteerd(true);
      ToonElementPagina(el);
    }
    if (SoortActie == oaOverloop && FormTool)
      if (auto* t = dynamic_cast<Wissels::TWissel*>(el)) FormTool->KiesOverloopWissel(t, rechts);
    if (SoortActie == oaWisselStraten && rechts && pijl) {
      pop_pijlPopup(pijl);
      pop_pijl->popup(QCursor::pos());
    }
  };
  // A stored element keeps its id, and the counter is raised along with it. After loading 12, 40
  // and 7 the highest is 40, so the next new element is offered 41. The places come from the
  // record's text and not from Pagina, Top and Left.
  if (Rec) {
    e->Id = Rec->WisselID;
    HoogsteId = std::max<int64_t>(HoogsteId, Rec->WisselID);
    e->ZetPlaatsingTekst(Rec->Plaatsing);
    e->ToonOpPagina(0);
  } else {
    e->Id = static_cast<int32_t>(NieuwId());
    e->WijzigPlaatsing(static_cast<int16_t>(Pagina), Left, Top, "", false, false);
    e->ForceerPlaatsing = true;
    e->ToonOpPagina(static_cast<int16_t>(HuidigePagina()));
  }
  // Only elements with a decoder get the list of kinds. The names and codes come from the tools
  // window, so an element made without one goes without them.
  if (auto* b = dynamic_cast<Wissels::TWisselBasis*>(e); b && FormTool) {
    std::vector<std::string> codes = FormTool->DecoderCodes;
    b->ZetFunctieDecoderSoorten(FormTool->GeefFunctieSoortNamen(), codes);
  }
  e->show();
}

Wissels::TWissel* Tf_baan::MaakWissel(int Nummer, int Pagina, Wissels::TWissel* Kopie, const std::string& Type,
                                      const u_varfilbaan::TFileWiss* Rec, int Top, int Left) {
  Bouwer<Wissels::TWissel> m(this);
  Wissels::TWissel* w = m.e;
  w->ZetWisselNummer(static_cast<uint16_t>(Nummer));
  // A record goes before a copy and a copy before the type asked for; "35", the plain turnout that
  // also sets the grid pitch, is the last resort.
  w->SetWisselTypeString(Rec ? platform::Trim(Rec->TypeString) : Kopie ? Kopie->WisselTypeString()
                                                                 : (Type.empty() ? "35" : Type));
  w->ZetKleur(w->Color, KleurNr(0));
  w->ZetKleur(w->ColorStand, KleurNr(14));
  w->ZetKleur(w->ColorBezet, KleurNr(3));
  w->ZetKleur(w->ColorBezetBezet, KleurNr(3));
  // KleurTl 0, 1 and 2 give a thickness of 2, 3 and 4; any other value is held within that range.
  w->SetLijnDikte(static_cast<Wissels::TWisselLijnDikte>(std::clamp(u_varia::KleurTl + 2, 2, 4)));
  if (Rec) {
    w->ZetNummerDrieweg(static_cast<uint16_t>(Rec->Nummer2));
    w->ZetFunctieDecoderSoort(U_basis::CorrigeerDecoderSoort(Rec->FuncType));
    w->FoutAangesloten2 = Rec->Aandrijving2Fout;
    w->FoutAangesloten = Rec->FoutAangesloten;
    w->ZetBekrachtigingsTijd(Rec->Bekrachtiging);
    w->AltijdInitialiseren = Rec->AltijdInit;
    w->HeenEnWeer = Rec->HeenEnWeer;
    w->ZetDubbelEnkel(Rec->DubbelEenUitgang);
    w->ZetDubbeleKruisingVariant(Rec->EngelsSoort);
    w->NetwerkId = Rec->NetwerkID;
    w->NetwerkRol = Rec->NetwerkRol;
    if (Rec->NetwerkID != 0) NetwerkWissels = true;
    // The stored default position is kept only when the setting for it is on; otherwise -1 is
    // used.
    w->StandaardStand = u_varia::WisselsTerugDef != 0 ? Rec->DefaultStand : -1;
  } else if (Kopie) {
    // A copy takes over just the drive time and the decoder kind, besides its type. Its number
    // comes from the caller, and wrong-way connections and network data are not carried along.
    w->ZetBekrachtigingsTijd(Kopie->GeefBekrachtigingsTijd());
    w->ZetFunctieDecoderSoort(Kopie->FunctieDecoderSoort);
  } else {
    w->ZetFunctieDecoderSoort(u_varia::DefFuncType);
    w->ZetBekrachtigingsTijd(0);
  }
  KoppelElement(w, Pagina, Top, Left, Rec);
  LijstMetWissels.push_back(w);
  Gewijzigd();
  return m.Geef();
}

Wissels::TDraaischijf* Tf_baan::MaakDraaischijf(int Nummer, int Pagina, Wissels::TDraaischijf* Kopie,
                                                const u_varfilbaan::TFileWiss* Rec, int Top, int Left) {
  Bouwer<Wissels::TDraaischijf> m(this);
  Wissels::TDraaischijf* d = m.e;
  d->SetColor(KleurNr(0));
  d->SetBackColor(KleurNr(14));
  if (Rec) {
    // In a turntable's record several fields carry something other than their name says: Top holds
    // the type, Koppeling the simulation interval and DrieStands the numbers text. Both numbers
    // come from the record as well, so Nummer is not used here.
    d->ZetNummer1(Rec->Nummer);
    d->ZetNummer2(static_cast<uint16_t>(Rec->Nummer2));
    d->ZetFunctieDecoderSoort(U_basis::CorrigeerDecoderSoort(Rec->FuncType));
    d->FoutAangesloten2 = Rec->Aandrijving2Fout;
    d->FoutAangesloten = Rec->FoutAangesloten;
    d->NummersTekst = Rec->DrieStands;
    d->MarklinAdres15 = Rec->Basis != 14;
    d->MarklinEDiTS = Rec->Veld28;
    d->Puls180 = static_cast<uint16_t>(Rec->Waarde10);
    d->SimulatieInterval = static_cast<uint16_t>(Rec->Koppeling);
    d->DraaischijfType = static_cast<Wissels::TDraaischijfType>(std::clamp(Rec->Top, 0, 4));
    d->ZetBekrachtigingsTijd(Rec->Bekrachtiging);
    d->FleischmannAdres = Rec->DuitsHoofd;
    d->ZetProtocol(Rec->Protocol);
    // Detector numbers of the track list and the settings are shown as texts.
    std::vector<std::string> sporen = platform::Splits(Rec->Tekst9, '|');
    for (std::string& item : sporen) {
      std::vector<std::string> v = platform::Splits(item, '\x1B');
      // A track is a row of parts split by the escape character, the fourth being the detector
      // number. A "12" there is replaced by the text of detector 12. Zero, an empty part or
      // something that is no number stays as it is, and the parts are joined again with the same
      // separator.
      if (v.size() >= 4 && !v[3].empty()) {
        try {
          const int n = std::stoi(v[3]);
          if (n != 0) v[3] = u_prcfil::BezetNaarString(n);
        } catch (const std::exception&) {
        }
        std::string s;
        for (size_t i = 0; i < v.size(); ++i) s += (i ? "\x1B" : "") + v[i];
        item = s;
      }
    }
    std::string sp;
    for (size_t i = 0; i < sporen.size(); ++i) sp += (i ? "|" : "") + sporen[i];
    d->ZetSporenTekst(Rec->Tekst9.empty() ? std::string() : sp);
    std::vector<std::string> inst = platform::Splits(Rec->Instellingen, '|');
    // The settings hold a detector number too, here as the second part, and it is treated in the
    // same way.
    if (inst.size() >= 4 && !inst[1].empty()) {
      try {
        const int n = std::stoi(inst[1]);
        if (n != 0) inst[1] = u_prcfil::BezetNaarString(n);
      } catch (const std::exception&) {
      }
    }
    std::string in;
    for (size_t i = 0; i < inst.size(); ++i) in += (i ? "|" : "") + inst[i];
    d->LeesInstellingen(Rec->Instellingen.empty() ? std::string() : in);
  } else if (Kopie) {
    // The copy gets its own first number; the second is not set, so it does not silently share
    // that address with the original.
    d->ZetNummer1(static_cast<uint16_t>(Nummer));
    d->ZetFunctieDecoderSoort(Kopie->FunctieDecoderSoort);
    d->FoutAangesloten = Kopie->FoutAangesloten;
    d->FoutAangesloten2 = Kopie->FoutAangesloten2;
    d->NummersTekst = Kopie->NummersTekst;
    d->MarklinAdres15 = Kopie->MarklinAdres15;
    d->MarklinEDiTS = Kopie->MarklinEDiTS;
    d->Puls180 = Kopie->Puls180;
    d->SimulatieInterval = Kopie->SimulatieInterval;
    d->DraaischijfType = Kopie->DraaischijfType;
    d->ZetBekrachtigingsTijd(Kopie->GeefBekrachtigingsTijd());
    d->FleischmannAdres = Kopie->FleischmannAdres;
    d->ZetProtocol(Kopie->Protocol);
    std::string t;
    Kopie->GeefSporenTekst(t);
    d->ZetSporenTekst(t);
    Kopie->GeefInstellingen(t);
    d->LeesInstellingen(t);
  } else {
    d->ZetNummer1(static_cast<uint16_t>(Nummer));
    d->ZetFunctieDecoderSoort(u_varia::DefFuncType);
    d->ZetBekrachtigingsTijd(0);
    d->MarklinAdres15 = true;
    d->MarklinEDiTS = false;
  }
  KoppelElement(d, Pagina, Top, Left, Rec);
  LijstMetWissels.push_back(d);
  Gewijzigd();
  return m.Geef();
}

TSeinPlus* Tf_baan::MaakSein(int Nummer, int Pagina, TSeinPlus* Kopie, const std::string& Type, int32_t SeinDefId,
                             const u_varfilbaan::TFileWiss* Rec, int Top, int Left) {
  Bouwer<TSeinPlus> m(this);
  TSeinPlus* s = m.e;
  s->IsLosVoorSein = false;
  // The constructor of TSeinPlus sets this to true, so it has to be lowered before a definition or
  // copy decides.
  s->IsVertakking = false;
  s->KoppelStandVoor = 1;
  s->ZetUitgangNummer(1, static_cast<uint16_t>(Nummer));
  const int32_t defId = Rec ? Rec->SeinID : Kopie ? Kopie->SeinID : SeinDefId;
  const u_varfil::TFileSein* def = defId >= 0 ? u_varfil::ZoekRecord(defId, u_varfil::LijstSein) : nullptr;
  // The code is stored only after it has been read without error, so SeinCode cannot hold a text
  // the signal does not follow.
  auto pasCodeToe = [s](const std::string& code) {
    try {
      s->LeesSeinCode(code);
      s->SeinCode = code;
    } catch (const std::exception& e) {
      // A code that does not read keeps the signal with the type it had.
      platform::LogRegel("Baanontwerp: seincode '" + code + "' van sein " + std::to_string(s->Id) +
                         " is ongeldig (" + e.what() + "); het sein houdt zijn type.");
    }
  };
  // The definition comes first, because the record or copy below overrules part of what it sets.
  if (def) s->PasDefinitieToe(*def);
  if (Rec) {
    // KoppelElement sets the same id later, but pasCodeToe may need it before then to name the
    // signal in the log.
    s->Id = Rec->WisselID;
    s->SeinID = Rec->SeinID;
    s->SetSeinTypeString(platform::Trim(Rec->TypeString));
    s->Cijferbak = Rec->Cijferbak;
    s->InBlokId = Rec->Waarde10;
    s->KoppelingId = Rec->Koppeling;
    s->ZetFunctieDecoderSoort(U_basis::CorrigeerDecoderSoort(Rec->FuncType));
    s->FoutAangesloten = Rec->FoutAangesloten;
    s->ZetBekrachtigingsTijd(Rec->Bekrachtiging);
    s->Netwerk = Rec->Netwerk;
    s->ZetKoppelStandVoor(Rec->KoppelStandVoor);
    s->ZetKnipperend(Rec->Tegenspoor);
    s->ZetProtocol(Rec->Protocol);
    s->DuitsHoofdId = (def && (def->islosvoor || def->isvertakking)) ? Rec->DuitsHoofd : 0;
    uint8_t stand = static_cast<uint8_t>(Rec->Nummer2);
    // Old records without a definition count the position differently: 0 and 3 become 1, and all
    // others become 0.
    if (Rec->OudeStand && !def) stand = (Rec->Nummer2 == 0 || Rec->Nummer2 == 3) ? 1 : 0;
    s->SeinDefSTand = stand;
    s->DrieStands = u_varia::DigitaalSysteem == 3 ? std::string() : Rec->DrieStands;
    // The record names blocks by id and the signal keeps their numbers, so the blocks have to
    // exist before the signals are made. Ids without a block and parts that are no number are
    // dropped.
    for (const std::string& d : platform::Splits(Rec->Tekst9, ';')) {
      try {
        if (TBlokBaanOH* b = BepaalBlok(std::stoi(d))) s->BlokNaar.push_back(std::to_string(b->BlokNummer));
      } catch (const std::exception&) {
      }
    }
  } else if (Kopie) {
    s->SeinDefSTand = Kopie->SeinDefSTand;
    s->Cijferbak = Kopie->Cijferbak;
    s->SeinID = Kopie->SeinID;
    s->ZetBekrachtigingsTijd(Kopie->GeefBekrachtigingsTijd());
    s->ZetKnipperend(Kopie->Tegenspoor);
    s->ZetProtocol(Kopie->Protocol);
    s->ZetFunctieDecoderSoort(Kopie->FunctieDecoderSoort);
    if (!Kopie->SeinCode.empty()) pasCodeToe(Kopie->SeinCode);
    s->SetSeinTypeString(Kopie->SeinTypeString());
    s->DrieStands = Kopie->DrieStands;
    s->KoppelStandVoor = Kopie->KoppelStandVoor;
    s->IsLosVoorSein = Kopie->IsLosVoorSein;
    s->IsVertakking = Kopie->IsVertakking;
  } else {
    s->SeinID = SeinDefId;
    if (!def) {
      // A text of four or more characters is read as a full signal code; a shorter one is a type
      // string.
      if (Type.size() >= 4)
        pasCodeToe(Type);
      else
        s->SetSeinTypeString(Type);
    }
    s->SeinDefSTand = 0;
    s->Cijferbak = 0;
    s->ZetBekrachtigingsTijd(0);
    s->ZetProtocol(" ");
    s->ZetFunctieDecoderSoort(u_varia::DefFuncType);
  }
  // Reading the definition's code can change the type that was set above, so the type from the
  // record, or the single orientation letter, is set once more afterwards. A copy is left out, as
  // it already took its code from the original.
  if (def && !Kopie) {
    const std::string code = TSeinPlus::DefinitieCode(*def);
    if (!code.empty()) pasCodeToe(code);
    if (Rec)
      s->SetSeinTypeString(platform::Trim(Rec->TypeString));
    else if (Type.size() == 1)
      s->SetSeinTypeString(Type);   // the template's orientation
  }
  if (s->SeinOms.empty())
    s->SeinOms = s->HeeftMeerDanTweeStanden() ? "Sein kan 3 standen tonen" : "Sein kan 2 standen tonen";
  KoppelElement(s, Pagina, Top, Left, Rec);
  if (!Rec && !Type.empty()) {
    // The template's orientation letter is the extra of the new placement.
    const int i = s->ZoekPagina(static_cast<int16_t>(Pagina));
    // The placement searched for is made by KoppelElement, so this cannot be done earlier. Its
    // fields lie one after another from i, and the fourth takes the last character of Type.
    if (i >= 0) s->Plaatsingen[i + 3] = Type.substr(Type.size() - 1);
  }
  s->BepaalHint();
  LijstMetSeinen.push_back(s);
  Gewijzigd();
  return m.Geef();
}

Wissels::TOntkoppel* Tf_baan::MaakOntkoppel(int Nummer, int Pagina, Wissels::TOntkoppel* Kopie,
                                            const std::string& Type, const u_varfilbaan::TFileWiss* Rec, int Top,
                                            int Left) {
  Bouwer<Wissels::TOntkoppel> m(this);
  Wissels::TOntkoppel* o = m.e;
  o->SetOntkoppelNummer(static_cast<uint16_t>(Nummer));
  o->KleurLijn = KleurNr(0);
  o->KleurBezet = KleurNr(3);
  o->KleurVrij = KleurNr(1);
  if (Rec) {
    o->SetOntkoppelTypeString(platform::Trim(Rec->TypeString));
    o->ZetFunctieDecoderSoort(U_basis::CorrigeerDecoderSoort(Rec->FuncType));
    o->ZetBekrachtigingsTijd(Rec->Bekrachtiging);
    // The uncoupling time is kept in the record field DuitsHoofd, and Nummer2 holds the position:
    // 1 is straight on, anything else diverging.
    o->Ontkoppeltijd = Rec->DuitsHoofd;
    o->RechtOfAfbuigend = Rec->Nummer2 == 1 ? Wissels::wsRechtdoor : Wissels::wsAfbuigend;
  } else if (Kopie) {
    o->SetOntkoppelTypeString(Kopie->OntkoppelTypeString());
    o->ZetFunctieDecoderSoort(Kopie->FunctieDecoderSoort);
    o->ZetBekrachtigingsTijd(Kopie->GeefBekrachtigingsTijd());
    o->Ontkoppeltijd = Kopie->Ontkoppeltijd;
  } else {
    o->SetOntkoppelTypeString(Type.empty() ? "O1" : Type);
    o->ZetFunctieDecoderSoort(u_varia::DefFuncType);
    o->ZetBekrachtigingsTijd(0);
    o->Ontkoppeltijd = 0;
  }
  KoppelElement(o, Pagina, Top, Left, Rec);
  LijstMetOntkoppel.push_back(o);
  Gewijzigd();
  return m.Geef();
}

Wissels::TSchakelaar* Tf_baan::MaakSchakelaar(int Nummer, int Pagina, Wissels::TSchakelaar* Kopie,
                                              const u_varfilbaan::TFileWiss* Rec, int Top, int Left) {
  Bouwer<Wissels::TSchakelaar> m(this);
  Wissels::TSchakelaar* s = m.e;
  s->SchakelNr = static_cast<uint16_t>(Nummer);
  if (Rec) {
    // A switch uses record fields under other names: Nummer2 for DinPuls, Basis for the logical
    // action, SeinID for LogActieToon and Cijferbak for the composite setting. Whatever writes the
    // record must use the same mapping.
    s->DinPuls = static_cast<uint8_t>(Rec->Nummer2);
    s->LogActie = Rec->Basis;
    s->SetHintTekst(Rec->Tekst9);
    s->ZetFunctieDecoderSoort(U_basis::CorrigeerDecoderSoort(Rec->FuncType));
    s->FoutAangesloten = Rec->FoutAangesloten;
    s->LogActieToon = Rec->SeinID;
    s->ZetSamenGesteld(Rec->Cijferbak);
    s->ZetBekrachtigingsTijd(Rec->Bekrachtiging);
    s->AltijdInitialiseren = Rec->AltijdInit;
    s->HeenEnWeer = Rec->HeenEnWeer;
  } else if (Kopie) {
    s->DinPuls = Kopie->DinPuls;
    s->LogActie = Kopie->LogActie;
    s->SetHintTekst(Kopie->HintTekst);
    s->ZetFunctieDecoderSoort(Kopie->FunctieDecoderSoort);
    s->LogActieToon = Kopie->LogActieToon;
    s->ZetSamenGesteld(Kopie->GeefSamenGesteld());
    s->ZetBekrachtigingsTijd(Kopie->GeefBekrachtigingsTijd());
  } else {
    s->ZetFunctieDecoderSoort(u_varia::DefFuncType);
    s->LogActieToon = -1;
  }
  KoppelElement(s, Pagina, Top, Left, Rec);
  LijstMetSchakels.push_back(s);
  Gewijzigd();
  return m.Geef();
}

Wissels::TStootBlok* Tf_baan::MaakStootblok(int Pagina, Wissels::TStootBlokRichting Richting,
                                            const u_varfilbaan::TFileWiss* Rec, int Top, int Left) {
  Bouwer<Wissels::TStootBlok> m(this);
  Wissels::TStootBlok* s = m.e;
  s->ZetKleur(KleurNr(0));
  s->SetLijnDikte(static_cast<Wissels::TWisselLijnDikte>(std::clamp(u_varia::KleurTl + 2, 2, 4)));
  // The direction comes from the caller, for a stored buffer stop as well, since the record is not
  // consulted for it. Unknown becomes vertical.
  s->SetRichting(Richting == Wissels::sbrUnknown ? Wissels::sbrVerticaal : Richting);
  KoppelElement(s, Pagina, Top, Left, Rec);
  LijstMetStootblok.push_back(s);
  Gewijzigd();
  return m.Geef();
}

Wissels::TPerron* Tf_baan::MaakPerron(int Pagina, Wissels::TPerron* Kopie, const u_varfilbaan::TFileWiss* Rec,
                                      int Top, int Left) {
  Bouwer<Wissels::TPerron> m(this);
  Wissels::TPerron* p = m.e;
  if (Rec) {
    // For a platform the record holds the corner points in Tekst9, the two colours in Waarde10 and
    // Koppeling, and the line width in Cijferbak.
    p->SetPunten(Rec->Tekst9);
    p->SetKleurOpvul(static_cast<platform::TColor>(Rec->Waarde10));
    p->SetKleurRand(static_cast<platform::TColor>(Rec->Koppeling));
    p->SetLijnDikte(Rec->Cijferbak);
    p->AltijdOpnieuwTekenen = Rec->Veld28;
  } else if (Kopie) {
    p->SetPunten(Kopie->GetPunten());
    p->SetKleurOpvul(Kopie->KleurOpvul);
    p->SetKleurRand(Kopie->KleurRand);
    p->SetLijnDikte(Kopie->LijnDikte);
    p->AltijdOpnieuwTekenen = Kopie->AltijdOpnieuwTekenen;
  } else {
    p->SetKleurOpvul(KleurNr(1));
    p->SetKleurRand(KleurNr(0));
    // A new platform is a rectangle of two grid steps by one, written as pairs of x and y. With a
    // pitch of 16 the text is "0,0,32,0,32,16,0,16".
    const int s = RasterMaat;
    p->SetPunten("0,0," + std::to_string(2 * s) + ",0," + std::to_string(2 * s) + "," + std::to_string(s) + ",0," +
                 std::to_string(s));
  }
  KoppelElement(p, Pagina, Top, Left, Rec);
  LijstMetPerrons.push_back(p);
  Gewijzigd();
  return m.Geef();
}

Wissels::TPijl* Tf_baan::MaakPijl(int Pagina, Wissels::TPijl* Kopie, const u_varfilbaan::TFileWiss* Rec, int Top,
                                  int Left) {
  Bouwer<Wissels::TPijl> m(this);
  Wissels::TPijl* p = m.e;
  p->SetPijlkleurBzt(KleurNr(16));
  p->SetPijlkleurVrij(KleurNr(15));
  if (Rec) {
    p->SetGraden(Rec->Nummer);
    p->SetGrootte(Rec->Cijferbak);
    p->SetToonAlleenBezet(Rec->AltijdInit);
    p->VrijMetBlok = Rec->HeenEnWeer;
  } else if (Kopie) {
    p->SetGraden(Kopie->Graden);
    p->SetGrootte(Kopie->GetGrootte());
    p->SetToonAlleenBezet(Kopie->ToonAlleenBezet);
    p->VrijMetBlok = Kopie->VrijMetBlok;
  }
  KoppelElement(p, Pagina, Top, Left, Rec);
  // The hint shows the id, which is known only after KoppelElement.
  p->ZetHint("Pijlnummer: " + std::to_string(p->Id));
  LijstMetPijlen.push_back(p);
  Gewijzigd();
  return m.Geef();
}

u_bnvar::THandPunt* Tf_baan::MaakHandPunt(int Nummer, int Pagina, const std::string& Plaatsing, int Top,
                                          int Left) {
  auto* h = new u_bnvar::THandPunt(this);
  // Zero or less asks for a new number: one above the highest in use. With 1, 2 and 5 present it
  // becomes 6, so gaps are not filled. A positive number is taken unchecked.
  if (Nummer <= 0) {
    int hoogste = 0;
    for (auto* a : LijstMetHandPunt) hoogste = std::max(hoogste, a->Nummer);
    Nummer = hoogste + 1;
  }
  h->ZetNummer(Nummer);
  h->setText(QString::number(Nummer));
  h->adjustSize();
  const bool groot = u_varia::KleurTl != 0;
  h->ZetGroot(groot);
  h->setProperty("groot", groot);
  // A stored placement text takes the place of page, top and left, which are then ignored.
  if (!Plaatsing.empty())
    h->ZetPlaatsingTekst(Plaatsing);
  else
    h->ZetPlaatsing(Pagina, Left, false, Top);
  h->GridSize = GetGridSize();
  h->OnGewijzigd = [this] { Gewijzigd(); };
  h->installEventFilter(this);
  h->setAcceptDrops(true);
  h->ToonOpPagina(HuidigePagina());
  LijstMetHandPunt.push_back(h);
  Gewijzigd();
  return h;
}

TInBlokOH* Tf_baan::MaakInBlok(int Id, int Pagina, int MidTop, int MidLeft) {
  auto* m = new TInBlokOH(this);
  // Markers count in a series of their own. The highest id is raised by given ids too, so a new
  // marker does not repeat one that was loaded.
  if (Id <= 0) {
    Id = HoogsteInBlokId + 1;
  }
  HoogsteInBlokId = std::max(HoogsteInBlokId, Id);
  m->InblID = Id;
  m->Pagina = Pagina;
  m->MidTop = MidTop;
  m->MidLeft = MidLeft;
  m->Plaats();
  m->setVisible(Pagina == HuidigePagina());
  m->installEventFilter(this);
  m->OnMuisNeer = [this](TInBlokOH* mk, Qt::MouseButton b, Qt::KeyboardModifiers Mods, QPoint) {
    if (b == Qt::RightButton && Mods == Qt::NoModifier) {
      if (SoortActie == oaTekenen) {
        InBlokActief(mk);
        ToonDeleteMenu(mk);
      } else if (pop_inblokPopup(mk)) {
        pop_inblok->popup(QCursor::pos());
      }
      return;
    }
    // Only exactly the left button: Shift or Ctrl with it do nothing here.
    if (b != Qt::LeftButton || Mods != Qt::NoModifier) return;
    if (SoortActie == oaTekenen) {
      InBlokActief(mk);
    } else if (SoortActie == oaInBlok) {
      PopInBlok = mk;
      KiesInBlokPunt(mk);
    } else if (SoortActie == oaBezetWisLijn && FormTool) {
      // A link names either a line or a marker; for a marker the line is null. The search gives
      // the row of another detector that already holds this marker, or a negative number.
      const u_f_bntl::TBezetLink l{nullptr, mk};
      const int ander = FormTool->ZoekAndereBezetmelding(l);
      // Switching a marker off is always possible, switching it on only when no other detector has
      // it, so that it does not come under two detectors. The state is flipped first, because
      // ZetInBezetLijst is passed the new state.
      if (mk->Actief || ander < 0) {
        mk->SetActief(!mk->Actief);
        FormTool->ZetInBezetLijst(l, mk->Actief);
        Gewijzigd();
      } else {
        platform::Bericht("Bij bezetmelder " + platform::NaarAnsi(FormTool->cmb_bezetnummer->itemText(ander)) +
                              " komt dit punt 'waar in blok' ook al voor!",
                          platform::BerichtSoort::Waarschuwing, platform::mbOK, 96185);
      }
    }
  };
  InBlokLijst.push_back(m);
  Gewijzigd();
  return m;
}

// Unlike the other creators here this one does not report a change, so a caller that adds a block
// to the drawing has to call Gewijzigd itself.
TBlokBaanOH* Tf_baan::MaakBlok(int32_t Id, int32_t Nr, bool NetwerkOvergang) {
  auto* b = new TBlokBaanOH(this);
  b->BlokId = Id;
  b->BlokNummer = Nr;
  b->NetwerkOvergang = NetwerkOvergang;
  b->ZetCaption(std::to_string(Nr));
  b->resize(b->width(), 15);
  // The width fits the set number of characters, or the number itself when that is longer: with a
  // setting of 3, block 12345 gets room for 5.
  b->ZetBreedteVoorTekens(std::max<int>(u_varia::BlokBreed, static_cast<int>(b->Caption.size())));
  b->ZetToestand(false);
  KoppelBlokHandlers(b);
  BlokLijst.push_back(b);
  return b;
}

// ---------------------------------------------------------------------------
// Opener

void RegistreerBaanontwerp() {
  // There is one designer at a time: an open one gets the focus and a new one is made only when
  // the list yields no window. The constructor adds the new designer to the list, which is how the
  // next call finds it.
  u_vensterfabriek::RegistreerOpener("baan", [](u_f_mdi::Tf_mdi& Mdi) {
    for (u_baanontwerp::TBaanOntwerp* o : Mdi.Ontwerpen)
      if (QWidget* w = o->OntwerpVenster()) {
        w->setFocus();
        return;
      }
    auto* b = new Tf_baan(Mdi.MdiArea);
    b->Toon();
  });
  u_vensterfabriek::RegistreerBlokkaartKiezer([](QWidget* Ouder, uint8_t Systeem, std::string& Kaarten) {
    // The owner may go while the dialog runs (a reload frees the settings
    // dialog): then the dialog went with it and nothing is chosen.
    QPointer<u_f_bnwb::Tf_bnwb> dialoog = new u_f_bnwb::Tf_bnwb(Ouder);
    dialoog->ZetSnelheidsmeting();
    dialoog->ZetSysteem(Systeem);
    dialoog->ZetSelectie(Kaarten);
    const int uitslag = dialoog->exec();
    if (!dialoog) return false;
    // Owned only after the test that the dialog still exists; deleting one that went with its
    // owner would free it twice. From here it is deleted on both ways out.
    const std::unique_ptr<u_f_bnwb::Tf_bnwb> weg(dialoog.data());
    if (uitslag != QDialog::Accepted) return false;
    // The caller's text is changed only after the dialog was accepted; on a false result it still
    // holds the old choice.
    Kaarten = dialoog->GeefSelectie();
    return true;
  });
}

}  // namespace u_f_baan
