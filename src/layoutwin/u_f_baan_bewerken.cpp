// Editing in the designer: the edit modes, the pages, the mouse on the
// drawing, the line sets with their handles, the block panels, the element
// messages and the deletions that follow from them.
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

#include "Draaischijf.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "geometrie.h"
#include "u_f_baan.h"
#include "u_f_bntl.h"
#include "u_varia.h"

namespace u_f_baan {

namespace {

// Every drag that starts in the designer carries its payload under this one MIME type as a
// five-character prefix plus a number: "blok:", "sein:" or "hand:". The readers test the prefix
// and cut it off with mid(5), so a new kind needs a prefix of the same length.
const char* const kSleepType = kOntwerpSleepType;

// A grid of zero or less means no grid, and v comes back unchanged; this also keeps the division
// from running on zero. Otherwise v / g is rounded and multiplied back, so the result is a
// multiple of g: 47 on a grid of 20 hands 2.35 to Rond and returns 40.
int RondRaster(int v, int g) {
  if (g <= 0) return v;
  return Wissels::Rond(static_cast<double>(v) / g) * g;
}

// A lookup that holds the designer's busy flag while it fills controls.
struct KiesWstrHouder {
  // Holds a reference to the flag and its former value. Holders nest: OpbouwenBezetWisLijn keeps
  // one while SchoonAktieveLijn and WisStraatMarkeringen each open their own, and restoring the
  // old value instead of false keeps the flag up until the outermost holder ends. The handlers for
  // chosen turnouts, uncouplers and switches return at once while it is set.
  bool& vlag;
  bool oud;
  explicit KiesWstrHouder(bool& v) : vlag(v), oud(v) { vlag = true; }
  ~KiesWstrHouder() { vlag = oud; }
};

// Removes the first entry that equals the pointer and reports whether there was one. The object
// itself is not freed; callers do that separately, and an absent pointer is harmless.
template <class L, class T>
bool Neem(L& lijst, const T* x) {
  auto it = std::find(lijst.begin(), lijst.end(), x);
  if (it == lijst.end()) return false;
  lijst.erase(it);
  return true;
}

// Indexed directly with the mode value in SetSoortActie, so the order must follow the enumeration
// and a new mode needs its own entry here.
const char* const kModusTekst[] = {"",
                                   "Ontwerp tekenen",
                                   "Gegevens koppelen aan blok",
                                   "Wissel/Waar in blok/Lijn bezet bij ...",
                                   "Vastleggen wisselstraten",
                                   "Sein eigenschappen",
                                   "Vastleggen 'waar in blok'",
                                   "Vastleggen handmatige wisselstraten",
                                   "Vastleggen overloopwissels",
                                   "Ontkoppelrail eigenschappen",
                                   "Wissel eigenschappen",
                                   "Stootblok eigenschappen",
                                   "Schakelaar eigenschappen",
                                   "Perron eigenschappen",
                                   "Pijl eigenschappen"};

}  // namespace

// ---------------------------------------------------------------------------
// Modes

void Tf_baan::SetSoortActie(ohactie Actie) {
  // Choosing the current mode again does nothing: the selection, the copied objects and the tool
  // page stay as they are.
  if (Actie == SoortActie) return;
  // 1. Leave the old mode.
  switch (SoortActie) {
    // The leaving steps run while SoortActie still holds the old mode, because the methods called
    // here look at it. Moving the assignment of the new mode up would make them act for the wrong
    // mode.
    case oaLijnenInBlok:
      if (ActiefBlokWaarde) ActiefBlokWaarde->ZetToestand(false);
      ActiefBlokWaarde = nullptr;
      break;
    case oaWisselStraten: WisselStraatBlokGewijzigd(); break;
    case oaHandStraten:
      HandStraatPuntGewijzigd();
      AlleBlokkenUit();
      break;
    case oaSeinen:
    case oaOntkoppel:
    case oaWissel:
    case oaStootBlok:
    case oaSchakelaar:
    case oaPerron:
    case oaPijl:
      // All property pages are processed before any of them is emptied. Showing nullptr first
      // would take away the element that the pending values belong to.
      VerwerkWisselProperties();
      VerwerkStootblokProperties();
      VerwerkOntkoppelProperties();
      VerwerkSeinProperties();
      VerwerkSchakelaarProperties();
      VerwerkPerronProperties();
      VerwerkPijlProperties();
      if (FormTool) {
        FormTool->ToonSein(nullptr);
        FormTool->ToonOntkoppel(nullptr);
        FormTool->ToonWissel(nullptr);
        FormTool->ToonStootblok(nullptr);
        FormTool->ToonSchakelaar(nullptr);
        FormTool->ToonPerron(nullptr);
        FormTool->ToonPijl(nullptr);
      }
      // The selection may also be a hand point, a marker or a text, which are not TWisselPre; the
      // cast then gives null and only the pointer is cleared.
      if (auto* e = dynamic_cast<Wissels::TWisselPre*>(ActSeinWisselBlok)) e->ZetGeselecteerd(false);
      ActSeinWisselBlok = nullptr;
      break;
    default: break;
  }
  // 2.
  BewaarTekstEdit();
  // The selection is dropped while the old mode is still in force; after this the mode changes and
  // the copy sources are cleared.
  ClearItems();
  // 3. What was copied is forgotten.
  SoortActie = Actie;
  LaatstePaletBron = nullptr;
  GekopieerdeOpmaak = nullptr;
  GekopieerdObject = nullptr;
  GekopieerdeLijnen.clear();
  // 4. Caption.
  std::string t = kModusTekst[Actie];
  // Only the mode part is lowered; Titel keeps its own capitals. The cast to unsigned char is
  // needed because tolower is undefined for negative char values, which accented ANSI letters can
  // have.
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  setWindowTitle(platform::NaarQString(Titel + t));
  // 6. Outside the drawing the block and route line lists hold every line.
  if (Actie != oaTekenen && FormTool)
    for (QListWidget* l : {FormTool->lst_lijnnrs, FormTool->lst_lijnnrswissel}) {
      l->clear();
      for (int i = 0; i < FormTool->lst_lijnen->count(); ++i) l->addItem(FormTool->lst_lijnen->item(i)->text());
    }
  // 7. The tools page.
  if (FormTool) FormTool->ZetPaginaVoorActie(Actie);
  // 8, 9.
  WisselStraatOntwerp(Actie == oaBezetWisLijn || Actie == oaWisselStraten || Actie == oaHandStraten);
  for (u_bnvar::TLijnen* l : LijnLijst) l->ZetMetPunten(Actie == oaTekenen);
  // The same three modes show the markers in tab_paginaClick. Both places have to change together,
  // or markers would appear or vanish on a page change.
  const bool markers = Actie == oaTekenen || Actie == oaBezetWisLijn || Actie == oaInBlok;
  for (TInBlokOH* m : InBlokLijst) m->setVisible(markers && m->Pagina == HuidigePagina());
  // 10. Crossovers.
  if (Actie == oaOverloop && FormTool) {
    FormTool->WisOverloopLijsten();
    // Numbers that two plain turnouts of one decoder kind share.
    std::vector<Wissels::TWissel*> gewoon;
    // Number 0 is left out, as are turntables and every turnout type other than wtNormaal.
    for (Wissels::TWisselBasis* b : LijstMetWissels)
      if (auto* w = dynamic_cast<Wissels::TWissel*>(b); w && w->WisselType == Wissels::wtNormaal && w->WisselNummer != 0)
        gewoon.push_back(w);
    // Each pair is compared once, and a number already found is not added again. Three turnouts
    // numbered 5 with the same decoder kind give a single 5; two turnouts numbered 7 with
    // different decoder kinds give nothing.
    std::vector<int> dubbel;
    for (size_t i = 0; i < gewoon.size(); ++i)
      for (size_t j = i + 1; j < gewoon.size(); ++j)
        if (gewoon[i]->WisselNummer == gewoon[j]->WisselNummer &&
            gewoon[i]->FunctieDecoderSoort == gewoon[j]->FunctieDecoderSoort &&
            std::find(dubbel.begin(), dubbel.end(), gewoon[i]->WisselNummer) == dubbel.end())
          dubbel.push_back(gewoon[i]->WisselNummer);
    std::sort(dubbel.begin(), dubbel.end());
    for (int n : dubbel) FormTool->cmb_overgelijkenummers->addItem(QString::number(n));
    FormTool->StartOverloop();
  }
  // 11.
  if ((Actie == oaWisselStraten || Actie == oaInBlok) && FormTool && FormTool->cmb_vannaar->count() > 0) {
    // The change handler is called by hand because a Qt combo box emits no index change when index
    // 0 was already current; the page would then keep what it showed before.
    FormTool->cmb_vannaar->setCurrentIndex(0);
    FormTool->cmb_vannaarChange();
  }
  // 12.
  if (Actie == oaBezetWisLijn) OpbouwenBezetWisLijn();
  update();
}

// ---------------------------------------------------------------------------
// Pages

std::vector<Wissels::TWisselPre*> Tf_baan::AlleElementen() const {
  // Builds a fresh list on each call, so a caller can remove elements from the real lists while it
  // walks this one. Lines, block panels, markers, texts and hand points are not TWisselPre and are
  // handled apart wherever all objects of a page are meant.
  std::vector<Wissels::TWisselPre*> v(LijstMetWissels.begin(), LijstMetWissels.end());
  v.insert(v.end(), LijstMetSeinen.begin(), LijstMetSeinen.end());
  v.insert(v.end(), LijstMetOntkoppel.begin(), LijstMetOntkoppel.end());
  v.insert(v.end(), LijstMetStootblok.begin(), LijstMetStootblok.end());
  v.insert(v.end(), LijstMetPerrons.begin(), LijstMetPerrons.end());
  v.insert(v.end(), LijstMetPijlen.begin(), LijstMetPijlen.end());
  v.insert(v.end(), LijstMetSchakels.begin(), LijstMetSchakels.end());
  return v;
}

void Tf_baan::tab_paginaClick() {
  // The tab bar can still report a change while the window is being torn down; nothing on the page
  // may be touched then.
  if (vernietigd_) return;
  // An open inline edit is stored before its text can be hidden with the page.
  BewaarTekstEdit();
  const int p = HuidigePagina();
  // 2. A turnout or uncoupler being edited is let go.
  if (SoortActie == oaOntkoppel || SoortActie == oaWissel) {
    ReleaseActSeinWisselBlok();
    if (FormTool) {
      FormTool->ToonOntkoppel(nullptr);
      FormTool->ToonWissel(nullptr);
    }
  }
  for (auto* e : AlleElementen()) e->ToonOpPagina(static_cast<int16_t>(p));
  // Block panels, elements and hand points can be placed on several pages, so they get the page
  // number and decide themselves. Markers and texts have one page and are compared directly.
  for (TBlokBaanOH* b : BlokLijst) b->ToonOpPagina(p);
  for (u_bnvar::THandPunt* h : LijstMetHandPunt) h->ToonOpPagina(p);
  const bool markers = SoortActie == oaTekenen || SoortActie == oaBezetWisLijn || SoortActie == oaInBlok;
  for (TInBlokOH* m : InBlokLijst) m->setVisible(markers && m->Pagina == p);
  for (TTekst* t : Teksten) t->setVisible(t->Pagina == p);
  StapelPerrons();
  // The handles are shared by all lines and would otherwise stay on screen over the new page.
  VerbergLijnPunten();
  // 6. The selection of the page left goes.
  if (SoortActie == oaTekenen) {
    PaginaZelfGekozen = true;
    ClearItems();
  }
  // 7. What the mode shows is shown on the new page.
  switch (SoortActie) {
    // The highlights are rebuilt from the block, detector or route that is being edited, so the
    // part of it that lies on the new page shows up as well.
    case oaLijnenInBlok: OpbouwenLijnenPerBlok(); break;
    case oaBezetWisLijn: OpbouwenBezetWisLijn(); break;
    case oaWisselStraten:
      if (TWisselStr* s = GetWisselStraatObject(-1)) {
        ToonStraatLijnen(s);
        if (LijnenMeekleuren() && FormTool) FormTool->HerhaalBlokPaar();
      }
      break;
    case oaHandStraten:
      if (TWisselStr* s = GetWisselStraatObject(-1)) {
        ToonStraatLijnen(s);
        for (u_bnvar::TBlokBaan* b : s->HandBlokken) b->ZetToestand(true);
      }
      break;
    case oaInBlok:
      if (FormTool && FormTool->cmb_vannaar->currentIndex() >= 0) FormTool->cmb_vannaarChange();
      break;
    default: break;
  }
  update();
  for (TTekst* t : Teksten)
    if (t->isVisible() && t->Back) t->raise();
}

void Tf_baan::VulPaginaMenus() {
  if (!pop_blok) return;
  // Each submenu of the block menu is emptied and refilled with the tab names in tab order. Call
  // this after every insert or removal of a tab, or the position of a menu entry no longer matches
  // its page.
  for (QAction* a : pop_blok->actions())
    if (QMenu* m = a->menu()) {
      m->clear();
      for (int i = 0; i < tab_pagina->count(); ++i) m->addAction(tab_pagina->tabText(i));
    }
}

// Voor puts the new page before the current one, otherwise it comes after it. From page 2, true
// gives p = 2 and moves everything on pages 2 and up one further; false gives p = 3 and leaves
// page 2 alone. The caption uses the tab count from before the insert, so a fourth page is called
// "Pagina 4" wherever it lands.
void Tf_baan::pop_newpagClick(bool Voor) {
  const int p = Voor ? HuidigePagina() : HuidigePagina() + 1;
  tab_pagina->insertTab(p, platform::NaarQString("Pagina " + std::to_string(tab_pagina->count() + 1)));
  HernummerPaginas(p, 255, +1);
  VulPaginaMenus();
  tab_paginaClick();
  Gewijzigd();
}

void Tf_baan::pop_delpagClick() {
  const int p = HuidigePagina();
  // One block with a placement on the page stops the deletion before any question is asked. All
  // other objects go along with the page.
  for (TBlokBaanOH* b : BlokLijst)
    if (b->IsOpPagina(p)) {
      platform::ToonMelding("Er staan nog blokken op deze pagina!");
      return;
    }
  // The question runs its own event loop, in which the designer can be closed and freed. The
  // guarded pointer is tested before any member is used again.
  QPointer<Tf_baan> zelf(this);
  const TDialoogVlag vlag;
  const int a = platform::Bericht("Verwijder de actieve pagina ?", platform::BerichtSoort::Bevestiging,
                                  platform::mbYesNo);
  if (!zelf || a != platform::mrYes) return;
  // An inline edit goes into its text before anything on the page is freed.
  BewaarTekstEdit();
  ClearItems();
  // 3. Elements lose their placement; one left without any asks to go.
  std::vector<QPointer<Wissels::TWisselPre>> elementen;
  // Guarded pointers, because dealing with one element may free it or another that is still
  // waiting in this list.
  for (auto* e : AlleElementen()) elementen.emplace_back(e);
  for (auto& e : elementen) {
    if (!e || !e->IsOpPagina(static_cast<int16_t>(p))) continue;
    // Only the placement on this page is taken away. An element that also stands on another page
    // lives on there.
    e->WijzigPlaatsing(static_cast<int16_t>(p), 0, 0, "", true, false);
    if (e && e->Plaatsingen.empty()) e->VraagVerwijderen();
  }
  // 4. Lines.
  const std::vector<u_bnvar::TLijnen*> lijnen = LijnLijst;
  // The loop walks a copy, since VerwijderLijn erases from LijnLijst and would invalidate a loop
  // over the list itself. The markers, texts and hand points below are copied for the same reason.
  for (u_bnvar::TLijnen* l : lijnen)
    if (l->Pagina == p) VerwijderLijn(l);
  // 5. Markers, texts, hand points.
  const std::vector<TInBlokOH*> markers = InBlokLijst;
  for (TInBlokOH* m : markers)
    if (m->Pagina == p) VerwijderInBlok(m);
  const std::vector<TTekst*> teksten = Teksten;
  for (TTekst* t : teksten)
    if (t->Pagina == p) VerwijderTekst(t);
  const std::vector<u_bnvar::THandPunt*> punten = LijstMetHandPunt;
  for (u_bnvar::THandPunt* h : punten) {
    if (!h->IsOpPagina(p)) continue;
    // Takes away the placement on this page; the hand point, with the routes that begin or end at
    // it, is deleted only when no placement is left.
    h->ZetPlaatsing(p, 0, true, 0);
    if (h->Plaatsingen.Aantal() == 0) VerwijderHandPunt(h);
  }
  // 6.
  for (TTekst* t : Teksten)
    if (t->TabNaar == p) t->TabNaar = -1;
  // 7.
  HernummerPaginas(p, 255, -1);
  // The objects already carry their new page numbers when the tab goes, so the page that becomes
  // current finds the objects that belong to it.
  tab_pagina->removeTab(p);
  VulPaginaMenus();
  tab_paginaClick();
  Gewijzigd();
}

// Delta 0 moves everything from page Van to page Naar. Any other Delta shifts the pages from Van
// upward and leaves the lower ones: inserting at 2 turns 2 into 3 and keeps 1, while removing 2
// turns 3 into 2. On removal the objects of the page itself must be gone first, as pop_delpagClick
// sees to.
void Tf_baan::HernummerPaginas(int Van, int Naar, int Delta) {
  // Used for objects with a single page number and for the jump targets of texts. Elements, blocks
  // and hand points keep a set of placements and renumber those themselves.
  auto nieuw = [&](int pag) {
    if (Delta == 0) return pag == Van ? Naar : pag;
    if (pag < Van) return pag;
    if (pag == 0 && Delta < 0) return pag;
    return pag + Delta;
  };
  for (auto* e : AlleElementen()) {
    // Moved onto a page it already has: the target's own placement stays.
    if (Delta == 0 && e->IsOpPagina(static_cast<int16_t>(Van)) && e->IsOpPagina(static_cast<int16_t>(Naar)))
      e->WijzigPlaatsing(static_cast<int16_t>(Van), 0, 0, "", true, false);
    else if (Delta < 0 && Van == 0)
      continue;
    else
      e->HernummerPaginas(static_cast<uint8_t>(Van), static_cast<uint8_t>(Naar), static_cast<int8_t>(Delta));
    e->ForceerPlaatsing = true;
  }
  for (u_bnvar::TLijnen* l : LijnLijst) l->Pagina = static_cast<uint16_t>(nieuw(l->Pagina));
  for (TBlokBaanOH* b : BlokLijst) {
    // Merging two pages that both hold the block would leave two placements for one page, so the
    // one on Van is dropped and the one on Naar kept.
    if (Delta == 0 && b->IsOpPagina(Van) && b->IsOpPagina(Naar))
      b->ZetPlaatsing(Van, 0, true, 0);
    else if (!(Delta < 0 && Van == 0))
      b->Plaatsingen.Hernummer(Van, Naar, Delta);
    b->Pagina = 255;
  }
  for (TInBlokOH* m : InBlokLijst) m->Pagina = nieuw(m->Pagina);
  for (TTekst* t : Teksten) {
    t->Pagina = nieuw(t->Pagina);
    // A negative TabNaar means the text jumps nowhere and must stay negative.
    if (t->TabNaar >= 0) t->TabNaar = static_cast<int8_t>(nieuw(t->TabNaar));
  }
  for (u_bnvar::THandPunt* h : LijstMetHandPunt) {
    if (Delta == 0 && h->IsOpPagina(Van) && h->IsOpPagina(Naar))
      h->ZetPlaatsing(Van, 0, true, 0);
    else if (!(Delta < 0 && Van == 0))
      h->HernummerPaginas(Van, Naar, Delta);
    h->ForceerPlaatsing = true;
  }
  // The default page keeps marking the same page; a deleted default page
  // leaves none.
  if (Delta != 0 && DefaultPagina != 0) {
    // With page 4 as default, removing page 2 makes it 3, inserting at 2 makes it 5, and removing
    // page 4 itself gives 0. A move with Delta 0 leaves the default page as it is.
    if (Delta < 0 && DefaultPagina == Van)
      DefaultPagina = 0;
    else if (DefaultPagina >= Van)
      DefaultPagina = static_cast<uint8_t>(std::clamp(DefaultPagina + Delta, 0, 255));
  } else if (Delta > 0 && DefaultPagina == 0 && Van == 0 && tab_pagina->count() > 1) {
    // Page 0 itself may be the marked default: it moves up with its objects
    // only when it was marked, which a zero cannot tell; it stays unmarked.
  }
}

// ---------------------------------------------------------------------------
// Lines

u_bnvar::TLijnen* Tf_baan::VoegLijnPuntToe(int Nummer, int Pagina, int x, int y, bool Toon) {
  // Adds a point to the line with this number and creates the line if there is none. Pagina counts
  // only at creation: a line that exists keeps its own page.
  u_bnvar::TLijnen* l = ZoekLijnen(Nummer);
  if (!l) {
    l = new u_bnvar::TLijnen(this, tab_pagina);
    l->InEditor = true;
    l->Nummer = static_cast<uint16_t>(Nummer);
    l->Pagina = static_cast<uint16_t>(Pagina);
    l->ZetToestand(0);
    l->OnHertekenen = [this] { update(); };
    LijnLijst.push_back(l);
    if (FormTool) FormTool->VoegLijnToe(Nummer);
  }
  // The point lies two pixels right of and below the given position, the same offset that
  // ToonLijnPunten takes off again to place a handle. The sum is made in 64 bits so that it cannot
  // overflow before BegrensPositie limits it.
  const int index = l->AddPunt(platform::BegrensPositie(int64_t{x} + 2), platform::BegrensPositie(int64_t{y} + 2));
  // One pool of handles serves all lines, because only one line shows its points at a time. It
  // grows until it covers the line with the most points; ToonLijnPunten and this method index it
  // by point number and depend on that.
  size_t langste = 0;
  for (u_bnvar::TLijnen* a : LijnLijst) langste = std::max(langste, a->Punten.size());
  while (LijnPuntBeelden.size() < langste) {
    auto* h = new TLijnImagePunt(this);
    h->OnMuisNeer = [this](TLijnImagePunt* p, QMouseEvent* e) { LijnPuntMuisNeer(p, e); };
    h->OnMuisBeweging = [this](TLijnImagePunt* p, QMouseEvent* e) { LijnPuntMuisBeweging(p, e); };
    h->OnMuisOp = [this](TLijnImagePunt* p, QMouseEvent* e) { LijnPuntMuisOp(p, e); };
    LijnPuntBeelden.push_back(h);
  }
  if (Toon) {
    ToonLijnPunten(l);
    // When AddPunt returns no usable index, the last point of the line becomes the active one.
    const int i = (index >= 0 && index < static_cast<int>(l->Punten.size())) ? index
                                                                            : static_cast<int>(l->Punten.size()) - 1;
    if (i >= 0 && i < static_cast<int>(LijnPuntBeelden.size())) {
      AktLijnPunt = LijnPuntBeelden[i];
      l->ActiefPunt = i;
    }
    update();
  }
  Gewijzigd();
  return l;
}

u_bnvar::TLijnen* Tf_baan::NieuweLijn(int x, int y) {
  // One above the highest number in use: the list need not ascend.
  int nummer = 1;
  for (u_bnvar::TLijnen* l : LijnLijst) nummer = std::max(nummer, l->Nummer + 1);
  // With a grid the start lies at least one cell from the edges. The 2 taken off here is added
  // again by VoegLijnPuntToe: on a grid of 20 an x of 47 becomes 40, is passed as 38 and is stored
  // as 40.
  if (const int g = GetGridSize(); g > 0) {
    x = std::max(x, g);
    y = std::max(y, g);
    x = RondRaster(x, g) - 2;
    y = RondRaster(y, g) - 2;
  }
  const int s = RasterMaat;
  // The first call creates the line and the second finds it by number and adds the end point,
  // three raster steps to the right and down. A line thus starts with two points.
  VoegLijnPuntToe(nummer, HuidigePagina(), x, y, false);
  u_bnvar::TLijnen* l = VoegLijnPuntToe(nummer, HuidigePagina(), x + 3 * s, y + 3 * s, false);
  if (FormTool) FormTool->KiesLijn(nummer);
  // The old selection is cleared before the new line is made active, which leaves the new line as
  // the only one in ActieveLijn. Moving by key or mouse needs exactly one.
  ClearItems();
  VoegAktieveLijnToeAanBlok(nummer);
  return l;
}

// Ties handle i to point i of the line. Handles beyond its last point are hidden and lose their
// line, and a null line hides them all.
void Tf_baan::ToonLijnPunten(u_bnvar::TLijnen* Lijn) {
  for (size_t i = 0; i < LijnPuntBeelden.size(); ++i) {
    TLijnImagePunt* h = LijnPuntBeelden[i];
    if (Lijn && i < Lijn->Punten.size()) {
      h->Lijn = Lijn;
      h->PuntIndex = static_cast<int>(i);
      h->move(Lijn->Punten[i].x() - 2, Lijn->Punten[i].y() - 2);
      h->show();
      h->raise();
    } else {
      h->hide();
      h->Lijn = nullptr;
    }
  }
  // If the active handle is no longer in use, the last point of the line takes over, provided the
  // line has at least two points. Otherwise no point is active.
  if (AktLijnPunt && !AktLijnPunt->isVisible())
    AktLijnPunt = (Lijn && Lijn->Punten.size() > 1) ? LijnPuntBeelden[Lijn->Punten.size() - 1] : nullptr;
}

void Tf_baan::VerbergLijnPunten() {
  for (TLijnImagePunt* h : LijnPuntBeelden) {
    h->hide();
    h->Lijn = nullptr;
  }
  AktLijnPunt = nullptr;
}

// Nummer 0 stands for the line chosen in the tool window. The line lights up, joins ActieveLijn at
// most once, and is also added to the active block if there is one. Handles appear only while
// drawing.
void Tf_baan::VoegAktieveLijnToeAanBlok(int Nummer) {
  if (Nummer == 0 && FormTool) Nummer = FormTool->GekozenLijn();
  u_bnvar::TLijnen* l = ZoekLijnen(Nummer);
  if (!l) return;
  l->ZetAan();
  if (SoortActie == oaTekenen)
    ToonLijnPunten(l);
  else
    VerbergLijnPunten();
  if (std::find(ActieveLijn.begin(), ActieveLijn.end(), l) == ActieveLijn.end()) ActieveLijn.push_back(l);
  if (ActiefBlok()) ActiefBlok()->VoegLijnenToe(l);
  update();
}

void Tf_baan::VerwijderAktieveLijnUitBlok(int Nummer) {
  u_bnvar::TLijnen* l = ZoekLijnen(Nummer);
  if (!l) return;
  Neem(ActieveLijn, l);
  l->ZetUit();
  if (ActiefBlok()) ActiefBlok()->VerwijderLijnen(l);
  update();
}

// Takes away highlights only: blocks, detectors and routes keep their lines and elements. The
// handles stay on screen too; VerbergLijnPunten hides those. The busy flag covers the loop so that
// resetting the elements is not taken for a choice by the user.
void Tf_baan::SchoonAktieveLijn() {
  KiesWstrHouder h(KiesWstr);
  AktLijnPunt = nullptr;
  for (u_bnvar::TLijnen* l : ActieveLijn) l->ZetUit();
  ActieveLijn.clear();
  for (u_bnvar::THandPunt* p : LijstMetHandPunt) p->ZetGekozen(false);
  for (Wissels::TPijl* p : LijstMetPijlen) p->SetBezet(false);
  for (Wissels::TWisselBasis* b : LijstMetWissels)
    if (auto* d = dynamic_cast<Wissels::TDraaischijf*>(b)) d->Setbezet(false);
  update();
}

void Tf_baan::SchoonInBlok() {
  for (TInBlokOH* m : InBlokLijst) m->SetActief(false);
}

void Tf_baan::VerwijderLijnUitBlokken(const u_bnvar::TLijnen* Lijn) {
  for (TBlokBaanOH* b : BlokLijst) b->VerwijderLijnen(const_cast<u_bnvar::TLijnen*>(Lijn));
}

void Tf_baan::VerwijderElementUitBlokken(const QWidget* Element) {
  for (TBlokBaanOH* b : BlokLijst)
    if (b->HeeftElement(Element)) b->KoppelElement(false, const_cast<QWidget*>(Element));
}

void Tf_baan::VerwijderUitBezetmelders(const QObject* Object) {
  // A TBezetLink holds either a line in its first field or another object in its second, with the
  // other field null. Lines therefore have their own call in VerwijderLijn.
  if (FormTool) FormTool->VerwijderUitAlleBezetLijsten(u_f_bntl::TBezetLink{nullptr, const_cast<QObject*>(Object)});
}

// The line is freed at once at the end, so every list that holds its pointer has to be cleared
// first: blocks, routes, detectors, the active and copied lines, and the handles. A new place that
// stores line pointers must be added here.
void Tf_baan::VerwijderLijn(u_bnvar::TLijnen* Lijn) {
  VerwijderLijnUitBlokken(Lijn);
  VerwijderLijnUitStraten(Lijn);
  if (FormTool) FormTool->VerwijderUitAlleBezetLijsten(u_f_bntl::TBezetLink{Lijn, nullptr});
  Neem(ActieveLijn, Lijn);
  Neem(GekopieerdeLijnen, Lijn);
  for (TLijnImagePunt* h : LijnPuntBeelden)
    if (h->Lijn == Lijn) {
      h->hide();
      h->Lijn = nullptr;
    }
  // The loop above has cleared Lijn on the handles of this line, so an active handle without a
  // line was one of them.
  if (AktLijnPunt && !AktLijnPunt->Lijn) AktLijnPunt = nullptr;
  // Needs the line's number and so has to come before the delete.
  if (FormTool) FormTool->VerwijderLijnUitLijst(Lijn->Nummer);
  Neem(LijnLijst, Lijn);
  delete Lijn;
  update();
}

// Works on the first active line only. With an active point and more than two points, Yes removes
// that point and All the whole line; otherwise the line goes as a whole, since a line needs two
// points. Without Vraag the point is removed if there is one that qualifies, else the line.
void Tf_baan::VerwijderAktieveLijn(bool Vraag) {
  if (ActieveLijn.empty()) return;
  u_bnvar::TLijnen* l = ActieveLijn.front();
  const bool punt = AktLijnPunt && AktLijnPunt->Lijn == l && l->HeeftMeerDanTweePunten();
  int antwoord = punt ? platform::mrYes : platform::mrAll;
  if (Vraag) {
    QPointer<Tf_baan> zelf(this);
  const TDialoogVlag vlag;
    antwoord = punt ? platform::Bericht("Actief punt verwijderen (=Ja) of gehele lijn (=Alles)",
                                        platform::BerichtSoort::Informatie,
                                        platform::mbYes | platform::mbCancel | platform::mbAll)
                    : platform::Bericht("Lijn verwijderen", platform::BerichtSoort::Informatie, platform::mbYesNo);
    if (!zelf) return;
    // The line can have been deleted while the question was open. Only the pointer value is
    // compared with the list, so a freed line is not touched.
    if (std::find(LijnLijst.begin(), LijnLijst.end(), l) == LijnLijst.end()) return;
  }
  if (antwoord == platform::mrYes && punt) {
    l->VerwijderActiefPunt(AktLijnPunt->PuntIndex);
    ToonLijnPunten(l);
  } else if (antwoord == platform::mrYes || antwoord == platform::mrAll) {
    SchoonAktieveLijn();
    VerbergLijnPunten();
    VerwijderLijn(l);
  }
  update();
  Gewijzigd();
}

// Where lines on the current page cross, the one that comes first in LijnLijst wins.
u_bnvar::TLijnen* Tf_baan::LijnOpPunt(int x, int y) const {
  for (u_bnvar::TLijnen* l : LijnLijst)
    if (l->Pagina == HuidigePagina())
      if (l->LigtOpLijn(x, y)) return l;
  return nullptr;
}

void Tf_baan::LijnGeklikt(int x, int y, Qt::MouseButton Knop) {
  u_bnvar::TLijnen* l = LijnOpPunt(x, y);
  if (!l) return;
  switch (SoortActie) {
    case oaTekenen:
      ClearItems();
      if (FormTool) FormTool->KiesLijn(l->Nummer);
      VoegAktieveLijnToeAanBlok(l->Nummer);
      if (Knop == Qt::RightButton) ToonDeleteMenu(nullptr);
      break;
    case oaLijnenInBlok:
      if (!ActiefBlok()) break;
      // A line belongs to a block or to an occupancy detector, not to both. This check guards it
      // from the block side; the detector mode below makes the opposite check.
      if (const std::string d = BehoortLijnBijBezetpunt(l); !d.empty()) {
        platform::ToonMelding("Deze lijn is gekoppeld aan bezetmeldpunt " + d + "!");
        break;
      }
      if (ActiefBlok()->HeeftLijnen(l))
        VerwijderAktieveLijnUitBlok(l->Nummer);
      else
        VoegAktieveLijnToeAanBlok(l->Nummer);
      if (FormTool) FormTool->LijnInBlokGewijzigd();
      Gewijzigd();
      break;
    case oaBezetWisLijn: {
      if (const std::string b = BehoortLijnBijBlok(l); !b.empty()) {
        platform::ToonMelding("Deze lijn behoort bij blok " + b + "!");
        break;
      }
      if (!FormTool) break;
      // In this mode Aan shows whether the line is in the detector's list. The highlight and
      // ActieveLijn change only after ZetInBezetLijst has accepted the change, so screen and list
      // stay equal.
      if (l->Aan) {
        if (FormTool->ZetInBezetLijst(l, false)) {
          l->ZetUit();
          Neem(ActieveLijn, l);
          Gewijzigd();
        }
      } else if (FormTool->ZetInBezetLijst(l, true)) {
        l->ZetAan();
        ActieveLijn.push_back(l);
        Gewijzigd();
      }
      break;
    }
    case oaWisselStraten:
    case oaHandStraten: {
      // Lines of a block cannot be part of a route, so the click is refused and the block is
      // named.
      if (const std::string b = BehoortLijnBijBlok(l); !b.empty()) {
        platform::ToonMelding("Deze lijn behoort bij blok " + b + "!");
        break;
      }
      bool nieuw = false;
      TWisselStr* s = ActieveStraat(nieuw);
      if (!s) break;
      // A click toggles: a line already in the route leaves it, another is added by number.
      // Highlight and ActieveLijn follow the route each time.
      if (s->KomtLijnVoor(l->Nummer)) {
        s->VerwijderLijn(l->Nummer);
        l->ZetUit();
        Neem(ActieveLijn, l);
      } else {
        auto* sl = new TStraatLijn;
        sl->LijnNr = l->Nummer;
        s->StraatLijnen.push_back(sl);
        l->ZetAan();
        ActieveLijn.push_back(l);
      }
      if (FormTool) FormTool->LijnInStraatGewijzigd();
      Gewijzigd();
      // ActieveStraat sets nieuw when it has just made the route. The update waits until the line
      // has been put in, so that it does not see an empty route.
      if (nieuw) WisselStraatBlokGewijzigd();
      break;
    }
    default: break;
  }
  update();
}

// Moves the selection by a small step, or the whole page with Alles. One case applies at a time: a
// single active line goes first, then the selected marker, hand point or element.
void Tf_baan::SchuifOp(int dx, int dy, bool Alles) {
  if (SoortActie != oaTekenen) return;
  const int g = GetGridSize();
  if (g > 0) {
    // With a grid the step given counts only for its direction: a dx of 1 or 5 becomes one
    // RasterMaat, -1 becomes minus one RasterMaat, and 0 stays 0.
    if (dx) dx = dx > 0 ? RasterMaat : -RasterMaat;
    if (dy) dy = dy > 0 ? RasterMaat : -RasterMaat;
  }
  if (Alles) {
    SchuifPaginaOp(dx, dy);
    return;
  }
  if (ActieveLijn.size() == 1) {
    u_bnvar::TLijnen* l = ActieveLijn.front();
    if (AktLijnPunt && AktLijnPunt->Lijn == l && AktLijnPunt->PuntIndex >= 0 &&
        AktLijnPunt->PuntIndex < static_cast<int>(l->Punten.size())) {
      QPoint& p = l->Punten[AktLijnPunt->PuntIndex];
      // Both coordinates must stay at 2 or more, because a handle is placed two pixels left of and
      // above its point. A step that would go further is refused as a whole, with a beep.
      if (p.x() + dx > 1 && p.y() + dy > 1)
        p += QPoint(dx, dy);
      else
        QApplication::beep();
      // The handle still stands at the old position and is hidden. It remains the active one, so
      // the next step moves the same point again.
      AktLijnPunt->hide();
    } else {
      VerbergLijnPunten();
      l->SchuifOp(dx, dy);
    }
    update();
  } else if (auto* m = dynamic_cast<TInBlokOH*>(ActSeinWisselBlok)) {
    // MidLeft and MidTop hold the marker's centre and have to follow each move; InBlokMuis keeps
    // them up to date in the same way.
    m->move(std::max(-1, m->x() + dx), std::max(-1, m->y() + dy));
    m->MidLeft = m->x() + m->Zijde() / 2;
    m->MidTop = m->y() + m->Zijde() / 2;
  } else if (auto* h = dynamic_cast<u_bnvar::THandPunt*>(ActSeinWisselBlok)) {
    h->move(std::max(g - 2, h->x() + dx), std::max(g - 3, h->y() + dy));
    h->ZetPlaatsing(HuidigePagina(), h->x(), false, h->y());
  } else if (auto* e = dynamic_cast<Wissels::TWisselPre*>(ActSeinWisselBlok)) {
    const int min = dynamic_cast<Wissels::TStootBlok*>(e) ? -3 : -1;
    // The smallest position depends on the grid and the type. On a grid of 20 a stop block goes no
    // further than x 18 and y 17, any other element no further than 19 and 19.
    e->move(std::max(g + (min == -3 ? -2 : -1), e->x() + dx), std::max(g + min, e->y() + dy));
    // OpRaster is off just for the call to LijnUitOpRaster. It comes back only if it was on and
    // there is a grid, and not for signals and platforms.
    const bool raster = e->OpRaster;
    e->OpRaster = false;
    e->LijnUitOpRaster();
    e->OpRaster = raster && g > 0 && !dynamic_cast<TSeinPlus*>(e) && !dynamic_cast<Wissels::TPerron*>(e);
  } else {
    // Nothing was selected, so the design is not marked as changed.
    return;
  }
  Gewijzigd();
}

// ---------------------------------------------------------------------------
// The popup of new elements

void Tf_baan::pop_baanpopup(QAction* Item) {
  if (FormTool && FormTool->but_all) FormTool->but_all->setChecked(false);
  // Unpacks the place of the click that mousePressEvent and mouseDoubleClickEvent store as x *
  // 10000 + y: 3500420 gives X = 350 and Y = 420. The callers clamp both to 0..9999 so that they
  // cannot run into each other.
  const int X = PopupTag / 10000, Y = PopupTag % 10000;
  // Remembered so that Ctrl+double click can make the same kind of item again.
  LaatstePaletBron = Item;
  // The caption of the menu item decides what is made. A caption changed in the menu must be
  // changed here too, or the item does nothing.
  const std::string t = platform::NaarAnsi(Item->text());
  const int p = HuidigePagina();
  if (t == "Nieuwe lijn") {
    NieuweLijn(X, Y);
    return;
  }
  SchoonAktieveLijn();
  Wissels::TWisselPre* e = nullptr;
  try {
    if (t == "Nieuwe wissel")
      e = MaakWissel(0, p, nullptr, "35", nullptr, Y, X);
    else if (t == "Nieuw sein")
      e = MaakSein(0, p, nullptr, FormTool ? FormTool->GeefNieuwSeinLetter() : std::string(),
                   FormTool ? FormTool->GeefNieuwSeinId() : -1, nullptr, Y, X);
    else if (t == "Nieuwe ontkoppelrail")
      e = MaakOntkoppel(0, p, nullptr, "O1", nullptr, Y, X);
    else if (t == "Nieuw stootblok")
      e = MaakStootblok(p, Wissels::sbrVerticaal, nullptr, Y, X);
    else if (t == "Nieuw perron")
      e = MaakPerron(p, nullptr, nullptr, Y, X);
    else if (t == "Nieuwe schakelaar")
      e = MaakSchakelaar(0, p, nullptr, nullptr, Y, X);
    else if (t == "Nieuwe draaischijf")
      e = MaakDraaischijf(0, p, nullptr, nullptr, Y, X);
    else if (t == "Nieuwe pijl")
      e = MaakPijl(p, nullptr, nullptr, Y, X);
    else if (t == "Nieuw 'waar in blok'") {
      // Markers, texts and hand points are brought to the grid in their own branches, because they
      // leave e null and skip the common step at the end. Note that the Maak calls take Y before
      // X.
      const int g = GetGridSize();
      MaakInBlok(0, p, RondRaster(Y, g), RondRaster(X, g));
    } else if (t == "Nieuwe tekst") {
      if (TTekst* tk = MaakTekst(p, nullptr, nullptr, Y, X)) {
        const int g = GetGridSize();
        tk->move(RondRaster(tk->x(), g), RondRaster(tk->y(), g));
      }
    } else if (t == "Nieuw punt handm. wisselstraat") {
      u_bnvar::THandPunt* h = MaakHandPunt(0, p, {}, Y, X);
      h->GridSize = GetGridSize();
      h->LijnUitOpRaster();
    }
  } catch (const std::exception& ex) {
    // A failed creation ends with its message; no half-made element reaches the grid step below.
    platform::ToonMelding(ex.what());
    return;
  }
  if (e) {
    // The flag is on while a new element is aligned, whatever its type. After that it stays on
    // only with a grid, and signals and platforms may stand off it.
    e->OpRaster = true;
    e->LijnUitOpRaster();
    e->OpRaster = GetGridSize() > 0 && !dynamic_cast<TSeinPlus*>(e) && !dynamic_cast<Wissels::TPerron*>(e);
  }
}

// ---------------------------------------------------------------------------
// Mouse on the drawing

void Tf_baan::mousePressEvent(QMouseEvent* e) {
  BewaarTekstEdit();
  const QPoint pos = e->pos();
  const auto mods = e->modifiers();
  const Qt::MouseButton knop = e->button();
  if (FormTool && FormTool->but_all) FormTool->but_all->setChecked(false);
  auto opLijn = [&] { return LijnOpPunt(pos.x(), pos.y()) != nullptr; };
  // Shift+Ctrl+left while drawing only picks a line. It is tested first, because the next branch
  // would take the Shift as a request for a new point, and an empty spot leaves the selection
  // alone.
  if (SoortActie == oaTekenen && (mods & Qt::ShiftModifier) && (mods & Qt::ControlModifier) &&
      knop == Qt::LeftButton) {
    if (opLijn()) LijnGeklikt(pos.x(), pos.y(), knop);
  } else if (knop != Qt::LeftButton || (mods & (Qt::ShiftModifier | Qt::ControlModifier))) {
    // Shift+left adds a point at the mouse to the line chosen in the tool window.
    if ((mods & Qt::ShiftModifier) && knop == Qt::LeftButton && FormTool && FormTool->GekozenLijn() > 0) {
      VoegLijnPuntToe(FormTool->GekozenLijn(), HuidigePagina(), pos.x(), pos.y(), true);
    } else if (knop == Qt::RightButton) {
      if (opLijn()) {
        LijnGeklikt(pos.x(), pos.y(), knop);
      } else if (SoortActie == oaTekenen) {
        // Packs the click into one number for pop_baanpopup: x 350 and y 420 become 3500420.
        PopupTag = std::clamp(pos.x(), 0, 9999) * 10000 + std::clamp(pos.y(), 0, 9999);
        pop_newitems->popup(e->globalPosition().toPoint());
      } else if (SoortActie == oaWisselStraten) {
        pop_wisselstraat->popup(e->globalPosition().toPoint());
      }
    }
  } else if (SoortActie == oaTekenen || SoortActie == oaLijnenInBlok || SoortActie == oaBezetWisLijn ||
             SoortActie == oaWisselStraten || SoortActie == oaHandStraten) {
    if (opLijn()) {
      LijnGeklikt(pos.x(), pos.y(), knop);
      if (SoortActie == oaTekenen) {
        const int g = GetGridSize();
        // The drag starts from a position on the grid, so the first step in mouseMoveEvent is
        // measured from a grid point.
        LaatsteLijnPositie = QPoint(RondRaster(pos.x(), g), RondRaster(pos.y(), g));
        lijnSlepen_ = true;
      }
    } else if (SoortActie == oaTekenen) {
      ClearItems();
    }
  }
  // ToonLijnPunten raises the handles, so the visible texts are raised after the click has been
  // handled and end up on top.
  for (TTekst* t : Teksten)
    if (t->isVisible()) t->raise();
}

void Tf_baan::mouseMoveEvent(QMouseEvent* e) {
  // The slowed mouse ends once Ctrl and Shift are no longer both held, also
  // when their release went to another window.
  if (MuisTraag && (e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) !=
                       (Qt::ControlModifier | Qt::ShiftModifier)) {
    U_basis::ZetMuisSnelheid(0);
    MuisTraag = false;
  }
  if (!lijnSlepen_ || SoortActie != oaTekenen || e->buttons() != Qt::LeftButton || ActieveLijn.size() != 1 ||
      (AktLijnPunt && AktLijnPunt->isVisible() && AktLijnPunt->Lijn && AktLijnPunt == LijnPuntBeelden.front() && false))
    return;
  // Each axis waits until the mouse is a full cell away and then jumps to the grid. With g = 20
  // and the last x at 100, 115 is ignored and 125 becomes 120, a shift of 20. Without a grid every
  // pixel counts.
  const int g = GetGridSize();
  int x = e->pos().x(), y = e->pos().y();
  bool xWeg = false, yWeg = false;
  if (g) {
    if (std::abs(x - LaatsteLijnPositie.x()) < g)
      xWeg = true;
    else
      x = RondRaster(x, g);
    if (std::abs(y - LaatsteLijnPositie.y()) < g)
      yWeg = true;
    else
      y = RondRaster(y, g);
  }
  if (xWeg && yWeg) return;
  // An axis that has not moved far enough keeps its old value, which makes its shift zero while
  // the other one moves.
  if (xWeg) x = LaatsteLijnPositie.x();
  if (yWeg) y = LaatsteLijnPositie.y();
  // The handles do not follow the line during the drag, so they are hidden.
  VerbergLijnPunten();
  ActieveLijn.front()->SchuifOp(x - LaatsteLijnPositie.x(), y - LaatsteLijnPositie.y());
  // Stores the rounded position and not that of the mouse. The next shift is measured from it, so
  // what was rounded off is not lost.
  LaatsteLijnPositie = QPoint(x, y);
  update();
  Gewijzigd();
}

void Tf_baan::mouseReleaseEvent(QMouseEvent*) { lijnSlepen_ = false; }

void Tf_baan::LijnPuntMuisNeer(TLijnImagePunt* p, QMouseEvent* e) {
  // Pressing the active handle with a button other than the left one turns it off; any other press
  // makes this handle the active one.
  if (AktLijnPunt == p && !(e->buttons() & Qt::LeftButton))
    AktLijnPunt = nullptr;
  else
    AktLijnPunt = p;
  if (p->Lijn) p->Lijn->ActiefPunt = AktLijnPunt ? p->PuntIndex : -1;
  if (e->buttons() == Qt::LeftButton && e->modifiers() == Qt::NoModifier) puntGrijp_ = e->pos();
  lijnPuntSlepen_ = e->buttons() == Qt::LeftButton && e->modifiers() == Qt::NoModifier;
  for (TLijnImagePunt* h : LijnPuntBeelden) h->update();
}

void Tf_baan::LijnPuntMuisBeweging(TLijnImagePunt* p, QMouseEvent* e) {
  if (e->buttons() != Qt::LeftButton || e->modifiers() != Qt::NoModifier || !lijnPuntSlepen_ || AktLijnPunt != p)
    return;
  // Only the handle moves during the drag. The line's point gets its new place in LijnPuntMuisOp,
  // when the button is released.
  p->move(p->pos() + e->pos() - puntGrijp_);
}

void Tf_baan::LijnPuntMuisOp(TLijnImagePunt* p, QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || AktLijnPunt != p || !p->Lijn) return;
  int top = p->y(), left = p->x();
  if (const int g = GetGridSize(); g > 0) {
    // The corner is brought to the grid and moved back by 2, so that the point at corner + 2 lies
    // on the grid. On a grid of 20 a corner at 47 becomes 38 with its point at 40, and a corner at
    // 0 is first lifted to 20.
    top = RondRaster(std::max(top, g), g) - 2;
    left = RondRaster(std::max(left, g), g) - 2;
  }
  top = std::max(top, 0);
  left = std::max(left, 0);
  p->move(left, top);
  // The handle may carry an index beyond the end of a line that has lost points; it then changes
  // nothing.
  if (p->PuntIndex < 0 || p->PuntIndex >= static_cast<int>(p->Lijn->Punten.size())) return;
  QPoint& q = p->Lijn->Punten[p->PuntIndex];
  const QPoint nieuw(left + 2, top + 2);
  if (ActieveLijn.size() == 1) p->Lijn->CheckPuntenOpElkaar();
  if (q != nieuw) {
    q = nieuw;
    update();
    Gewijzigd();
  }
}

// ---------------------------------------------------------------------------
// Block panels

void Tf_baan::KoppelBlokHandlers(TBlokBaanOH* b) {
  // The panels have no mouse code of the designer in them: presses, moves, drags and drops reach
  // it through eventFilter, which tests the panel against BlokLijst.
  b->installEventFilter(this);
  b->setAcceptDrops(true);
}

// Handles press, move and release of a hand point; what the left button does depends on the mode.
// While drawing it selects and moves the point, in the block and detector modes it toggles the
// link, and in the hand route mode it starts a drag.
void Tf_baan::HandPuntMuis(u_bnvar::THandPunt* h, QMouseEvent* e) {
  // For a release Qt no longer counts the released button in buttons(), so links is false then;
  // the release branch tests button() instead.
  const bool links = e->buttons() == Qt::LeftButton && e->modifiers() == Qt::NoModifier;
  if (e->type() == QEvent::MouseButtonPress) {
    BewaarTekstEdit();
    if (e->button() == Qt::RightButton && SoortActie == oaTekenen) {
      if (e->buttons() == Qt::RightButton && e->modifiers() == Qt::NoModifier) {
        ClearItems();
        ActSeinWisselBlok = h;
        h->ZetGekozen(true);
      }
      pop_handpuntPopup(h);
      pop_handpunt->popup(e->globalPosition().toPoint());
      return;
    }
    if (links && SoortActie == oaTekenen) {
      puntGrijp_ = e->pos();
      ClearItems();
      ActSeinWisselBlok = h;
      h->ZetGekozen(true);
    } else if (links && SoortActie == oaLijnenInBlok && ActiefBlok()) {
      const std::string ander = BehoortBijBlok(h);
      // A point belongs to at most one block. Uncoupling is always possible, and coupling is
      // refused if another block number holds it.
      if (!h->Gekozen && !ander.empty() && ander != std::to_string(ActiefBlok()->BlokNummer)) {
        platform::ToonMelding("Dit punt is al gekoppeld aan blok " + ander);
        return;
      }
      h->ZetGekozen(!h->Gekozen);
      ActiefBlok()->KoppelElement(h->Gekozen, h);
      Gewijzigd();
    } else if (links && SoortActie == oaBezetWisLijn && FormTool) {
      const u_f_bntl::TBezetLink l{nullptr, h};
      const int ander = FormTool->ZoekAndereBezetmelding(l);
      // The same rule for detectors: ander is the index of another detector that has the point,
      // negative if there is none. A chosen point can always be taken out.
      if (h->Gekozen || ander < 0) {
        h->ZetGekozen(!h->Gekozen);
        FormTool->ZetInBezetLijst(l, h->Gekozen);
        Gewijzigd();
      } else {
        const TDialoogVlag vlag;
        platform::Bericht("Bij bezetmelder " + platform::NaarAnsi(FormTool->cmb_bezetnummer->itemText(ander)) +
                              " komt dit punt 'handmatige wisselstraat' ook reeds voor!",
                          platform::BerichtSoort::Waarschuwing, platform::mbOK, 96185);
      }
    } else if (links && SoortActie == oaHandStraten) {
      // A hand route is chosen by dragging one end onto the other; the drag
      // begins once the mouse has moved a little.
      handSleepStart_ = e->pos();
      handSleepBron_ = h;
    }
  } else if (e->type() == QEvent::MouseMove) {
    if (links && SoortActie == oaTekenen && ActSeinWisselBlok == h) {
      h->move(h->pos() + e->pos() - puntGrijp_);
      Gewijzigd();
    } else if (links && SoortActie == oaHandStraten && handSleepBron_ == h &&
               (e->pos() - handSleepStart_).manhattanLength() >= QApplication::startDragDistance()) {
      // Cleared before exec, which does not return until the drop and handles events meanwhile. A
      // further move would otherwise start a second drag.
      handSleepBron_ = nullptr;
      auto* drag = new QDrag(h);
      auto* mime = new QMimeData;
      mime->setData(kSleepType, QByteArray("hand:") + QByteArray::number(h->Nummer));
      drag->setMimeData(mime);
      drag->exec(Qt::MoveAction);
    }
  } else if (e->type() == QEvent::MouseButtonRelease) {
    handSleepBron_ = nullptr;
    if (e->button() == Qt::LeftButton && SoortActie == oaTekenen && ActSeinWisselBlok == h) {
      const int g = GetGridSize();
      // The same lower limits as in SchuifOp, g - 2 and g - 3. The place is stored for the current
      // page first and then aligned.
      h->move(std::max(h->x(), g - 2), std::max(h->y(), g - 3));
      h->ZetPlaatsing(HuidigePagina(), h->x(), false, h->y());
      h->GridSize = g;
      h->LijnUitOpRaster();
      Gewijzigd();
    }
  }
}

void Tf_baan::InBlokMuis(TInBlokOH* m, QMouseEvent* e) {
  if (SoortActie != oaTekenen) return;
  const bool links = e->buttons() == Qt::LeftButton && e->modifiers() == Qt::NoModifier;
  if (e->type() == QEvent::MouseButtonPress && links) {
    puntGrijp_ = e->pos();
  } else if (e->type() == QEvent::MouseMove && links && ActSeinWisselBlok == m) {
    m->move(m->pos() + e->pos() - puntGrijp_);
    m->MidLeft = m->x() + m->Zijde() / 2;
    m->MidTop = m->y() + m->Zijde() / 2;
    Gewijzigd();
  } else if (e->type() == QEvent::MouseButtonRelease && ActSeinWisselBlok == m) {
    const int g = GetGridSize();
    m->move(std::max(m->x(), g), std::max(m->y(), g));
    m->MidLeft = m->x() + m->Zijde() / 2;
    m->MidTop = m->y() + m->Zijde() / 2;
    // The marker's centre is put on the grid and not its corner, so markers line up whatever their
    // size; Plaats is called once the new centre is set.
    if (g != 0) {
      m->MidLeft = RondRaster(m->MidLeft, g);
      m->MidTop = RondRaster(m->MidTop, g);
      m->Plaats();
      Gewijzigd();
    }
  }
}

// Receives the events of the child widgets before they do; returning true means they do not see
// them. Hand points, markers and block panels are handled only while they are in the designer's
// lists, so one that has been removed but not yet freed falls through to the base class.
bool Tf_baan::eventFilter(QObject* o, QEvent* e) {
  const QEvent::Type t = e->type();
  // The designer's frame in the main window stops being the active one.
  if (t == QEvent::WindowStateChange && o == Kader() && o != this &&
      (static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowActive) &&
      !(Kader()->windowState() & Qt::WindowActive))
    FormDeactivate();
  const bool muis = t == QEvent::MouseButtonPress || t == QEvent::MouseMove || t == QEvent::MouseButtonRelease;
  // Releasing a drawn element: it keeps to the grid exactly while the grid
  // is on, and a signal or arrow stays inside the drawing.
  if (t == QEvent::MouseButtonRelease && SoortActie == oaTekenen && !elementLos_)
    if (auto* el = dynamic_cast<Wissels::TWisselPre*>(o);
        el && el->parent() == this && !dynamic_cast<Wissels::TPerron*>(el)) {
      const bool sein = dynamic_cast<TSeinPlus*>(el) != nullptr;
      const bool pijl = dynamic_cast<Wissels::TPijl*>(el) != nullptr;
      if (!sein) el->OpRaster = GetGridSize() != 0;
      // Other elements get the release in the normal way, now with OpRaster set. Signals and
      // arrows go on, since their position has to be checked after their own handling.
      if (!sein && !pijl) return false;
      QPointer<Wissels::TWisselPre> w(el);
      // The element handles its release here, and the flag stops this branch from running again if
      // a release comes through in the meantime. The cast is needed because event is public in
      // QObject and protected in QWidget.
      elementLos_ = true;
      static_cast<QObject*>(el)->event(e);
      elementLos_ = false;
      if (w && (w->x() < 0 || w->y() < 0)) {
        // Their own handling may have left the element at a negative position, which is corrected
        // to 0. The guarded pointer covers an element that was freed during that handling.
        w->WijzigPlaatsing(w->Pagina, std::max(w->x(), 0), std::max(w->y(), 0), "", false, true);
        Gewijzigd();
      }
      // The element has already had this event and must not get it twice.
      return true;
    }
  if (t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::Drop)
    if (auto* h = dynamic_cast<u_bnvar::THandPunt*>(o);
        h && std::find(LijstMetHandPunt.begin(), LijstMetHandPunt.end(), h) != LijstMetHandPunt.end()) {
      // One cast serves all three kinds, because the Qt enter and move events derive from
      // QDropEvent.
      auto* d = static_cast<QDropEvent*>(e);
      if (t == QEvent::Drop) {
        if (HandPuntDragDrop(h, d->mimeData())) d->acceptProposedAction();
      } else if (HandPuntDragOver(h, d->mimeData())) {
        d->acceptProposedAction();
      } else {
        d->ignore();
      }
      return true;
    }
  if (muis) {
    if (auto* h = dynamic_cast<u_bnvar::THandPunt*>(o);
        h && std::find(LijstMetHandPunt.begin(), LijstMetHandPunt.end(), h) != LijstMetHandPunt.end()) {
      HandPuntMuis(h, static_cast<QMouseEvent*>(e));
      return true;
    }
    if (auto* m = dynamic_cast<TInBlokOH*>(o);
        m && std::find(InBlokLijst.begin(), InBlokLijst.end(), m) != InBlokLijst.end()) {
      // The press itself goes on to the marker's own handling.
      InBlokMuis(m, static_cast<QMouseEvent*>(e));
      // Moves and releases stop here, as InBlokMuis has already placed the marker.
      return t != QEvent::MouseButtonPress;
    }
  }
  if (o == tab_pagina && tab_pagina) {
    if (t == QEvent::DragEnter || t == QEvent::DragMove) {
      auto* d = static_cast<QDragMoveEvent*>(e);
      if (tab_paginaDragOver(d->mimeData(), d->position().toPoint()))
        d->accept();
      else
        d->ignore();
      return true;
    }
    if (t == QEvent::Drop) {
      // Nothing is dropped on a tab.
      e->ignore();
      return true;
    }
  }
  auto* b = dynamic_cast<TBlokBaanOH*>(o);
  if (b && std::find(BlokLijst.begin(), BlokLijst.end(), b) != BlokLijst.end()) {
    switch (e->type()) {
      case QEvent::MouseButtonPress: BlokMuisNeer(b, static_cast<QMouseEvent*>(e)); return true;
      case QEvent::MouseMove: BlokMuisBeweging(b, static_cast<QMouseEvent*>(e)); return true;
      case QEvent::MouseButtonRelease: BlokMuisOp(b, static_cast<QMouseEvent*>(e)); return true;
      case QEvent::DragEnter: {
        auto* d = static_cast<QDragEnterEvent*>(e);
        const QByteArray a = d->mimeData()->data(kSleepType);
        // The payload holds the block's id and not its pointer: "blok:12" looks up block 12, and a
        // block that no longer exists gives null and no drop.
        if (a.startsWith("blok:")) {
          TBlokBaanOH* bron = BepaalBlok(a.mid(5).toInt());
          if (bron && BlokSleepOver(b, bron)) d->acceptProposedAction();
        }
        return true;
      }
      case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        const QByteArray a = d->mimeData()->data(kSleepType);
        if (a.startsWith("blok:"))
          if (TBlokBaanOH* bron = BepaalBlok(a.mid(5).toInt())) BlokSleepLos(b, bron);
        return true;
      }
      default: break;
    }
  }
  return Tf_child::eventFilter(o, e);
}

void Tf_baan::BlokMuisNeer(TBlokBaanOH* Blok, QMouseEvent* e) {
  BewaarTekstEdit();
  const bool links = e->buttons() == Qt::LeftButton;
  if (e->button() == Qt::RightButton && SoortActie == oaTekenen) {
    VulBlokPopup(Blok);
    pop_blok->popup(e->globalPosition().toPoint());
    return;
  }
  if (!links) return;
  QPointer<TBlokBaanOH> b(Blok);
  // Starts a drag with the id of this block; exec returns only when the drag has ended.
  auto sleep = [&] {
    auto* drag = new QDrag(Blok);
    auto* mime = new QMimeData;
    mime->setData(kSleepType, QByteArray("blok:") + QByteArray::number(Blok->BlokId));
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
  };
  if (SoortActie == oaTekenen) {
    // While drawing, Shift starts a drag with a payload, and a plain press only notes where the
    // panel was grabbed so that BlokMuisBeweging can move it.
    if (e->modifiers() & Qt::ShiftModifier)
      sleep();
    else
      BlokGrijp = e->pos();
  } else if (SoortActie == oaLijnenInBlok) {
    // The old selection is cleared before the new active block is set. The tool window's list then
    // follows by id, and the highlights are rebuilt from the block.
    ClearItems();
    ActiefBlokWaarde = Blok;
    Blok->ZetToestand(true);
    if (FormTool) {
      for (int i = 0; i < FormTool->lst_blok->count(); ++i)
        if (FormTool->lst_blok->item(i)->data(Qt::UserRole).toInt() == Blok->BlokId)
          FormTool->lst_blok->setCurrentRow(i);
    }
    OpbouwenLijnenPerBlok();
  } else if (SoortActie == oaHandStraten) {
    bool nieuw = false;
    if (TWisselStr* s = ActieveStraat(nieuw)) {
      // ToggleBlok returns whether the block is now in the route, and the panel shows just that.
      if (s->ToggleBlok(Blok)) Blok->ZetToestand(true);
      else Blok->ZetToestand(false);
      Gewijzigd();
    }
  } else if (SoortActie == oaWisselStraten || SoortActie == oaSeinen || SoortActie == oaInBlok) {
    sleep();
  }
}

void Tf_baan::BlokMuisBeweging(TBlokBaanOH* Blok, QMouseEvent* e) {
  if (e->buttons() != Qt::LeftButton || SoortActie != oaTekenen) return;
  // HernummerPaginas leaves Pagina at 255, so it is set to the current page before each Verplaats.
  Blok->Pagina = static_cast<uint8_t>(HuidigePagina());
  Blok->Verplaats(Blok->x() + e->pos().x() - BlokGrijp.x(), Blok->y() + e->pos().y() - BlokGrijp.y());
  Gewijzigd();
}

void Tf_baan::BlokMuisOp(TBlokBaanOH* Blok, QMouseEvent*) {
  if (SoortActie != oaTekenen) return;
  // Panels go to half grid steps. On a grid of 20 half is 10 and a top of 42 becomes 40; with no
  // grid, or a grid of 1, half is 0 and nothing is rounded.
  const int half = GetGridSize() / 2;
  int top = Blok->y(), left = Blok->x();
  if (half > 0) {
    top = Wissels::Rond(static_cast<double>(top) / half) * half;
    left = Wissels::Rond(static_cast<double>(left) / half) * half;
  }
  top = std::max(top, 0);
  left = std::max(left, 0);
  if (top != Blok->y() || left != Blok->x()) {
    Blok->Pagina = static_cast<uint8_t>(HuidigePagina());
    Blok->Verplaats(left, top);
    Gewijzigd();
  }
}

bool Tf_baan::BlokSleepOver(TBlokBaanOH* Doel, TBlokBaanOH* Bron) const {
  // A block cannot be dropped on itself. In the route and marker modes KiesBlokPaar is asked with
  // false whether the pair from Bron to Doel can be chosen; BlokSleepLos makes the same call with
  // true to choose it.
  if (!Bron || Bron == Doel) return false;
  if (SoortActie == oaSeinen) return true;
  return (SoortActie == oaWisselStraten || SoortActie == oaInBlok) && FormTool &&
         FormTool->KiesBlokPaar(Bron->BlokId, Doel->BlokId, false);
}

void Tf_baan::BlokSleepLos(TBlokBaanOH* Doel, TBlokBaanOH* Bron) {
  if ((SoortActie == oaWisselStraten || SoortActie == oaInBlok) && FormTool)
    FormTool->KiesBlokPaar(Bron->BlokId, Doel->BlokId, true);
}

// Shift with the left button on a signal while signals are edited: the
// signal is dragged at once; the drop looks it up again by its id.
void Tf_baan::SleepSein(TSeinPlus* Sein) {
  if (!Sein) return;
  auto* drag = new QDrag(Sein);
  auto* mime = new QMimeData;
  mime->setData(kSleepType, QByteArray("sein:") + QByteArray::number(Sein->Id));
  drag->setMimeData(mime);
  drag->setPixmap(Sein->grab());
  drag->exec(Qt::MoveAction);
}

// Turns a payload back into its object. An id that is not a number, as with data from elsewhere,
// gives null before any lookup. "hand:7" finds hand point 7, and an id no longer in use gives null
// as well.
QObject* Tf_baan::SleepBron(const QMimeData* Data) const {
  if (!Data) return nullptr;
  const QByteArray a = Data->data(kSleepType);
  bool goed = false;
  const int id = a.mid(5).toInt(&goed);
  if (!goed) return nullptr;
  if (a.startsWith("sein:"))
    for (TSeinPlus* s : LijstMetSeinen)
      if (s->Id == id) return s;
  if (a.startsWith("blok:")) return BepaalBlok(id);
  if (a.startsWith("hand:")) return BepaalHandPunt(id);
  return nullptr;
}

bool Tf_baan::HandPuntDragOver(u_bnvar::THandPunt* Doel, const QMimeData* Data) const {
  auto* bron = dynamic_cast<u_bnvar::THandPunt*>(SleepBron(Data));
  return Doel && bron && bron != Doel;
}

bool Tf_baan::HandPuntDragDrop(u_bnvar::THandPunt* Doel, const QMimeData* Data) {
  // Everything is checked again at the drop, as the data and the mode need not be those of the
  // last drag event.
  if (!HandPuntDragOver(Doel, Data) || SoortActie != oaHandStraten || !FormTool) return false;
  auto* bron = dynamic_cast<u_bnvar::THandPunt*>(SleepBron(Data));
  FormTool->KiesHandPunten(Doel, bron);
  HandStraatPuntGewijzigd();
  return true;
}

bool Tf_baan::tab_paginaDragOver(const QMimeData* Data, QPoint Positie) {
  if (!Data) return false;
  const QByteArray a = Data->data(kSleepType);
  if (!a.startsWith("blok:") && !a.startsWith("hand:")) return false;
  const int p = tab_pagina->tabAt(Positie);
  // Holding a block or hand point over a tab brings that page forward during the drag, so the
  // other end can lie on another page. tabAt gives -1 beside the tabs, and the page then stays.
  if (p >= 0 && p != tab_pagina->currentIndex()) tab_pagina->setCurrentIndex(p);
  return true;
}

void Tf_baan::AlleBlokkenUit() {
  for (TBlokBaanOH* b : BlokLijst) b->ZetToestand(false);
}

void Tf_baan::dragEnterEvent(QDragEnterEvent* e) {
  if (FormTool && FormDragOver(FormTool->PaletBron(e->mimeData()))) e->acceptProposedAction();
}

void Tf_baan::dragMoveEvent(QDragMoveEvent* e) {
  if (FormTool && FormDragOver(FormTool->PaletBron(e->mimeData())))
    e->acceptProposedAction();
  else
    e->ignore();
}

void Tf_baan::dropEvent(QDropEvent* e) {
  if (!FormTool) return;
  QObject* bron = FormTool->PaletBron(e->mimeData());
  if (!FormDragOver(bron)) return;
  e->acceptProposedAction();
  const QPoint p = e->position().toPoint();
  FormDragDrop(bron, p.x(), p.y());
}

void Tf_baan::mouseDoubleClickEvent(QMouseEvent* e) {
  // Ctrl+double click repeats the last new item or palette drop here.
  if (!(e->modifiers() & Qt::ControlModifier) || e->button() != Qt::LeftButton) {
    // Qt reports the second press of a quick pair as a double click. It is passed on as a plain
    // press, or every second quick click on the drawing would be lost.
    mousePressEvent(e);
    return;
  }
  if (SoortActie != oaTekenen) return;
  const QPoint p = e->pos();
  // The last source is a menu item or a palette control. A menu item needs its place in PopupTag,
  // which is where pop_baanpopup reads it.
  if (auto* a = qobject_cast<QAction*>(LaatstePaletBron.data())) {
    PopupTag = std::clamp(p.x(), 0, 9999) * 10000 + std::clamp(p.y(), 0, 9999);
    pop_baanpopup(a);
  } else if (LaatstePaletBron) {
    FormDragDrop(LaatstePaletBron.data(), p.x(), p.y());
  }
}

// ---------------------------------------------------------------------------
// Element presses of the block and route modes

void Tf_baan::KoppelAanActiefBlok(Wissels::TWisselPre* Element) {
  TBlokBaanOH* blok = ActiefBlok();
  if (!blok || !Element) return;
  if (auto* d = dynamic_cast<Wissels::TDraaischijf*>(Element)) {
    // A block has at most one turntable.
    if (!d->Bezet && !blok->BevatGeenDraaischijf()) {
      const TDialoogVlag vlag;
      platform::ToonMelding("Er is al een draaischijf gekoppeld aan dit blok!");
      return;
    }
    // The state is flipped first and then passed to the block, so the highlight and the link
    // agree: true couples and false uncouples.
    d->Setbezet(!d->Bezet);
    blok->KoppelElement(d->Bezet, d);
    Gewijzigd();
  } else if (auto* p = dynamic_cast<Wissels::TPijl*>(Element)) {
    const std::string ander = BehoortBijBlok(p);
    // An arrow belongs to at most one block; uncoupling it is always allowed.
    if (!p->Bezet && !ander.empty() && ander != std::to_string(blok->BlokNummer)) {
      const TDialoogVlag vlag;
      platform::ToonMelding("Deze pijl is al gekoppeld aan blok " + ander);
      return;
    }
    p->SetBezet(!p->Bezet);
    blok->KoppelElement(p->Bezet, p);
    Gewijzigd();
  }
}

// Shift puts the arrow in the route or takes it out, and a double click turns the direction of an
// arrow that is in it. Taking it out also resets the mirroring, so it starts unmirrored next time.
// Other clicks return before the route is touched.
void Tf_baan::PijlInRouteMuis(Wissels::TPijl* Pijl, platform::TShiftState Shift) {
  if (!Pijl) return;
  if (Shift & platform::ssShift) {
    Pijl->SetBezet(!Pijl->Bezet);
    if (!Pijl->Bezet) Pijl->SetSpiegelen(false);
  } else if ((Shift & platform::ssDouble) && Pijl->Bezet) {
    Pijl->SetSpiegelen(!Pijl->Spiegelen);
  } else {
    return;
  }
  PijlInStraat(Pijl);
}

// ---------------------------------------------------------------------------
// Displays

void Tf_baan::OpbouwenLijnenPerBlok() {
  SchoonAktieveLijn();
  TBlokBaanOH* b = ActiefBlok();
  if (!b) return;
  if (FormTool) FormTool->lbl_bloknr->setText(platform::NaarQString("Blok: " + std::to_string(b->BlokNummer)));
  for (u_bnvar::TLijnen* l : LijnLijst)
    if (b->HeeftLijnen(l)) {
      l->ZetAan();
      ActieveLijn.push_back(l);
    }
  // Hand points, arrows and turntables are the kinds that SchoonAktieveLijn switches off, so this
  // display is fully undone by the next clearing.
  for (QWidget* w : b->Elementen) {
    if (auto* h = dynamic_cast<u_bnvar::THandPunt*>(w)) h->ZetGekozen(true);
    if (auto* p = dynamic_cast<Wissels::TPijl*>(w)) p->SetBezet(true);
    if (auto* d = dynamic_cast<Wissels::TDraaischijf*>(w)) d->Setbezet(true);
  }
  update();
}

void Tf_baan::OpbouwenBezetWisLijn() {
  // The flag stays up for the whole rebuild. Without it, a turnout reporting its new state would
  // come back through WM_WisselGekozen and change the list that is being shown.
  KiesWstrHouder h(KiesWstr);
  SchoonAktieveLijn();
  WisStraatMarkeringen();
  SchoonInBlok();
  if (!FormTool) return;
  if (const auto* lijst = FormTool->GekozenBezetLijst())
    for (const u_f_bntl::TBezetLink& l : *lijst) {
      if (l.Lijn) {
        l.Lijn->ZetAan();
        ActieveLijn.push_back(l.Lijn);
      } else if (auto* w = dynamic_cast<Wissels::TWissel*>(l.Object)) {
        w->Setbezet(true);
      } else if (auto* m = dynamic_cast<TInBlokOH*>(l.Object)) {
        m->SetActief(true);
      } else if (auto* hp = dynamic_cast<u_bnvar::THandPunt*>(l.Object)) {
        hp->ZetGekozen(true);
      } else {
        platform::ToonMelding("Nog object toevoegen (1)!");
      }
    }
  FormTool->TelBezetLijst();
  update();
}

void Tf_baan::WisStraatMarkeringen() {
  KiesWstrHouder h(KiesWstr);
  // While detectors are edited, the selection in the route lists is left alone; in other modes it
  // goes together with the markings.
  if (SoortActie != oaBezetWisLijn && FormTool) {
    FormTool->lst_straten->clearSelection();
    FormTool->lst_handstraten->clearSelection();
  }
  for (Wissels::TWisselBasis* b : LijstMetWissels) {
    b->Setbezet(false);
    b->ZetGeselecteerd(false);
    if (auto* w = dynamic_cast<Wissels::TWissel*>(b)) {
      w->SetLid = false;
      w->ZetDefect(false);
      w->ToonNummer = 0;
    }
  }
  for (Wissels::TOntkoppel* o : LijstMetOntkoppel) {
    o->ZetToonBezet(false);
    o->Setbezet(false);
    o->ZetGeselecteerd(false);
    o->SetLid = false;
    o->ZetDefect(false);
  }
  for (Wissels::TSchakelaar* s : LijstMetSchakels) {
    s->SetAan(false);
    s->Setbezet(false);
    s->ZetGeselecteerd(false);
  }
}

// ---------------------------------------------------------------------------
// Element messages and deletions

bool Tf_baan::event(QEvent* e) {
  const int t = static_cast<int>(e->type());
  if (e->type() == QEvent::WindowDeactivate) FormDeactivate();
  if (t == Wissels::WM_Knipper || t == Wissels::WM_KnipperZichtbaar || t == Wissels::WM_KnipperStop) {
    auto* b = static_cast<platform::TBericht*>(e);
    // Blink messages go on to the child widgets, as the elements are the ones that blink. The
    // event is not consumed and still reaches the base class.
    for (QObject* c : children())
      if (c->isWidgetType()) platform::SendMessage(c, t, b->WParam, b->LParam);
  }
  if (t >= platform::WM_USER && t <= platform::WM_USER + 18) {
    // The event number alone does not prove the type, so an event of another class in this range
    // goes on to the base class.
    auto* b = dynamic_cast<platform::TBericht*>(e);
    if (b) {
      // Elements report with their id and not a pointer. The message may arrive after the element
      // has gone; the lookup then gives null and nothing happens.
      const int64_t id = b->WParam;
      switch (t - platform::WM_USER) {
        case 0: Gewijzigd(); return true;
        case 1: WM_WisselVerwijderd(id); return true;
        case 2: WM_WisselGekozen(id); return true;
        case 3: WM_OntkoppelGekozen(id); return true;
        case 6: WM_SchakelaarGekozen(id); return true;
        case 8:
          if (Wissels::TWisselPre* el = WisselObject(id)) {
            Gewijzigd();
            if (auto* w = dynamic_cast<Wissels::TWissel*>(el)) SynchroniseerGelijkeWissels(w);
          }
          return true;
        case 18:
          if (Wissels::TWisselPre* el = WisselObject(id)) GekopieerdObject = el;
          return true;
        default: break;
      }
    }
  }
  if (e->type() == QEvent::MouseButtonPress) BewaarTekstEdit();
  return Tf_child::event(e);
}

// Clears each single pointer the designer keeps to an object about to go. If its text is being
// edited, the edit box is hidden too, so that its contents are not written into a freed text.
void Tf_baan::VergeetKopie(const QObject* Object) {
  if (GekopieerdObject == Object) GekopieerdObject = nullptr;
  if (GekopieerdeOpmaak == Object) GekopieerdeOpmaak = nullptr;
  if (ActSeinWisselBlok == Object) ActSeinWisselBlok = nullptr;
  if (TekstInBewerking == Object) {
    TekstInBewerking = nullptr;
    edt_tekst->hide();
  }
}

// Takes an element out of whatever may refer to it and then out of its own list. What has to be
// cleared differs per type, so a new element type needs its own branch here.
void Tf_baan::VerwijderElement(Wissels::TWisselPre* e) {
  VergeetKopie(e);
  if (auto* b = dynamic_cast<Wissels::TWisselBasis*>(e)) {
    if (dynamic_cast<Wissels::TWissel*>(b) || dynamic_cast<Wissels::TDraaischijf*>(b)) {
      VerwijderElementUitStraten(e);
      VerwijderUitBezetmelders(e);
      if (FormTool) FormTool->VerwijderOverloopRegels(e);
      // Of the elements, only turntables and arrows can be coupled to a block, as
      // KoppelAanActiefBlok shows; turnouts need no removal there.
      if (dynamic_cast<Wissels::TDraaischijf*>(b)) VerwijderElementUitBlokken(e);
      Neem(LijstMetWissels, b);
    } else if (auto* s = dynamic_cast<TSeinPlus*>(b)) {
      VerwijderSeinUitStraten(s);
      // Other signals can point to this one through Koppeling or DuitsHoofd and would keep a
      // dangling pointer.
      for (TSeinPlus* a : LijstMetSeinen) {
        if (a->Koppeling == s) a->Koppeling = nullptr;
        if (a->DuitsHoofd == s) a->DuitsHoofd = nullptr;
      }
      Neem(LijstMetSeinen, s);
    } else if (auto* o = dynamic_cast<Wissels::TOntkoppel*>(b)) {
      VerwijderElementUitStraten(e);
      Neem(LijstMetOntkoppel, o);
    } else if (auto* sc = dynamic_cast<Wissels::TSchakelaar*>(b)) {
      VerwijderElementUitStraten(e);
      Neem(LijstMetSchakels, sc);
    }
  } else if (auto* p = dynamic_cast<Wissels::TPijl*>(e)) {
    VerwijderElementUitStraten(e);
    VerwijderElementUitBlokken(e);
    Neem(LijstMetPijlen, p);
  } else if (auto* sb = dynamic_cast<Wissels::TStootBlok*>(e)) {
    Neem(LijstMetStootblok, sb);
  } else if (auto* pr = dynamic_cast<Wissels::TPerron*>(e)) {
    Neem(LijstMetPerrons, pr);
  }
  // The request came from inside the element: it goes once control is back.
  e->hide();
  e->deleteLater();
}

void Tf_baan::WM_WisselVerwijderd(int64_t Id) {
  Wissels::TWisselPre* e = WisselObject(Id);
  if (!e) return;
  if (ActSeinWisselBlok == e) ReleaseActSeinWisselBlok();
  if (GekopieerdObject == e) GekopieerdObject = nullptr;
  // Only the placement on the current page goes. An element on pages 0 and 2 that is deleted on
  // page 2 stays on page 0, and it is removed for good only when its last placement is gone.
  e->WijzigPlaatsing(static_cast<int16_t>(HuidigePagina()), 0, 0, "", true, false);
  if (e->Plaatsingen.empty()) VerwijderElement(e);
  Gewijzigd();
}

void Tf_baan::WM_WisselGekozen(int64_t Id) {
  if (KiesWstr) return;
  Wissels::TWisselPre* e = WisselObject(Id);
  if (!e) return;
  if (SoortActie == oaBezetWisLijn && FormTool) {
    auto* w = dynamic_cast<Wissels::TWissel*>(e);
    if (!w) return;
    const u_f_bntl::TBezetLink l{nullptr, w};
    const int ander = FormTool->ZoekAndereBezetmelding(l);
    // The turnout has already changed its own state when the message comes. If it is now on but
    // belongs to another detector, it is switched off again.
    if (w->Getbezet() && ander >= 0) {
      {
        // The inner block ends the busy flag before the message is shown. Were it still set while
        // the message waits, other choices would be ignored.
        KiesWstrHouder h(KiesWstr);
        w->Setbezet(false);
      }
      platform::Bericht("Bij bezetmelder " + platform::NaarAnsi(FormTool->cmb_bezetnummer->itemText(ander)) +
                            " komt deze wissel ook al voor!",
                        platform::BerichtSoort::Waarschuwing, platform::mbOK, 96000);
      return;
    }
    FormTool->ZetInBezetLijst(l, w->Getbezet());
    Gewijzigd();
  } else if (SoortActie == oaWisselStraten || SoortActie == oaHandStraten) {
    bool nieuw = false;
    TWisselStr* s = ActieveStraat(nieuw);
    if (!s) return;
    // The route takes over the element first; the turnouts that follow it and the status are
    // worked out from the route after that.
    s->ZetElement(e);
    if (FormTool) {
      FormTool->VolgGelijkeWissels(e);
      FormTool->VerwerkWisselsInStraat(s);
      FormTool->ToonStraatStatus(s);
    }
    Gewijzigd();
    if (nieuw) WisselStraatBlokGewijzigd();
  } else if (SoortActie == oaOverloop && FormTool) {
    FormTool->KiesOverloopGroep(dynamic_cast<Wissels::TWissel*>(e));
  }
}

void Tf_baan::WM_OntkoppelGekozen(int64_t Id) {
  // Uncouplers can be chosen only for ordinary routes; the switches below are also accepted in
  // hand routes.
  if (KiesWstr || SoortActie != oaWisselStraten) return;
  Wissels::TOntkoppel* o = nullptr;
  for (auto* a : LijstMetOntkoppel)
    if (a->Id == Id) o = a;
  if (!o) return;
  bool nieuw = false;
  TWisselStr* s = ActieveStraat(nieuw);
  if (!s) return;
  s->ZetElement(o);
  if (FormTool) FormTool->VerwerkWisselsInStraat(s);
  Gewijzigd();
  if (nieuw) WisselStraatBlokGewijzigd();
}

void Tf_baan::WM_SchakelaarGekozen(int64_t Id) {
  if (KiesWstr || (SoortActie != oaWisselStraten && SoortActie != oaHandStraten)) return;
  Wissels::TSchakelaar* sc = nullptr;
  for (auto* a : LijstMetSchakels)
    if (a->Id == Id) sc = a;
  if (!sc) return;
  bool nieuw = false;
  TWisselStr* s = ActieveStraat(nieuw);
  if (!s) return;
  s->ZetElement(sc);
  if (FormTool) FormTool->VerwerkWisselsInStraat(s);
  Gewijzigd();
  if (nieuw) WisselStraatBlokGewijzigd();
}

void Tf_baan::VerwijderHandPunt(u_bnvar::THandPunt* Punt) {
  VergeetKopie(Punt);
  Neem(LijstMetHandPunt, Punt);
  VerwijderElementUitBlokken(Punt);
  VerwijderUitBezetmelders(Punt);
  if (FormTool) {
    if (FormTool->HandPunt1 == Punt || FormTool->HandPunt2 == Punt) FormTool->WisHandPuntVelden();
  }
  // A route that begins or ends at this point cannot exist without it and is deleted as well.
  // erase returns the next valid position, so the iterator moves on only when nothing was erased.
  for (auto it = WisselStraat.begin(); it != WisselStraat.end();) {
    if ((*it)->VanObject == Punt || (*it)->NaarObject == Punt) {
      delete *it;
      it = WisselStraat.erase(it);
    } else {
      ++it;
    }
  }
  Punt->hide();
  // Freed later, because the request can come from the point's own mouse handling or menu.
  Punt->deleteLater();
  Gewijzigd();
}

void Tf_baan::VerwijderInBlok(TInBlokOH* Marker) {
  VergeetKopie(Marker);
  VerwijderUitBezetmelders(Marker);
  Neem(InBlokLijst, Marker);
  Marker->hide();
  Marker->deleteLater();
  Gewijzigd();
}

void Tf_baan::VerwijderTekst(TTekst* Tekst) {
  VergeetKopie(Tekst);
  Neem(Teksten, Tekst);
  Tekst->hide();
  Tekst->deleteLater();
  Gewijzigd();
}

void Tf_baan::VerwijderActiefGeval(QObject* Object) {
  if (auto* h = dynamic_cast<u_bnvar::THandPunt*>(Object))
    VerwijderHandPunt(h);
  else if (auto* m = dynamic_cast<TInBlokOH*>(Object))
    VerwijderInBlok(m);
  else if (auto* t = dynamic_cast<TTekst*>(Object))
    VerwijderTekst(t);
  else if (auto* e = dynamic_cast<Wissels::TWisselPre*>(Object))
    e->VraagVerwijderen();
}

void Tf_baan::VerwijderGeselecteerd() {
  GekopieerdObject = nullptr;
  if (SoortActie != oaTekenen) return;
  if (!ActieveLijn.empty()) {
    // The lines are handled first, with a question in which the window can be closed. The selected
    // object is read after that and not before, as it may have changed in the meantime.
    QPointer<Tf_baan> zelf(this);
    VerwijderAktieveLijn(true);
    if (!zelf) return;
  }
  // Take the selection as it is after the question above.
  QObject* actief = ActSeinWisselBlok;
  if (!actief) return;
  if (auto* t = dynamic_cast<TTekst*>(actief)) {
    if (TekstInBewerking) return;   // the edit box has the key
    ActSeinWisselBlok = nullptr;
    VerwijderTekst(t);
  } else if (auto* s = dynamic_cast<TSeinPlus*>(actief)) {
    // The selection is released before the element is asked to go, so ActSeinWisselBlok does not
    // point to something that is being deleted.
    ReleaseActSeinWisselBlok();
    s->VraagVerwijderen();
    // The signal page shows no signal: the one it showed may be gone.
    if (FormTool) FormTool->ToonSein(nullptr);
  } else if (auto* e = dynamic_cast<Wissels::TWisselPre*>(actief)) {
    ReleaseActSeinWisselBlok();
    e->VraagVerwijderen();
  } else {
    // What remains are hand points and markers. They are not TWisselPre, so the pointer is cleared
    // directly.
    ActSeinWisselBlok = nullptr;
    VerwijderActiefGeval(actief);
  }
}

// ---------------------------------------------------------------------------
// Painting and closing

void Tf_baan::paintEvent(QPaintEvent*) {
  if (vernietigd_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, false);
  // A RasterMaat below 1 must not get through: with 0 the loop below would never end.
  if (SoortActie == oaTekenen && FormTool && FormTool->chk_toonraster->isChecked() && RasterMaat >= 1) {
    p.setPen(QPen(platform::NaarQColor(RasterKleur), 1));
    const int w = width(), h = height();
    // One loop draws both directions up to the longer side. In a drawing of 300 by 200 the
    // horizontal lines stop at 200 and the vertical ones go on to 300.
    for (int f = 0; f < std::max(w, h); f += RasterMaat) {
      if (f < h) p.drawLine(0, f, w, f);
      if (f < w) p.drawLine(f, 0, f, h);
    }
  }
  for (u_bnvar::TLijnen* l : LijnLijst) {
    // Set again for each line at every paint, so a change of the option shows at the next update.
    // The lines are drawn after the raster and lie on top of it.
    l->ToonLijnNummers = ToonLijnNummers();
    l->TekenLijnen(p);
  }
}

}  // namespace u_f_baan
