// Copying and pasting in the designer, its keys, Ctrl+Tab through the
// objects of the edit mode, and shifting a whole page.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <algorithm>
#include <cmath>

#include "Draaischijf.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_baan.h"
#include "u_f_bntl.h"
#include "u_varia.h"

namespace u_f_baan {

namespace {

// x · 10000 + y of a popup's tag, both clamped to 0..9999.
int PakPositie(int x, int y) { return std::clamp(x, 0, 9999) * 10000 + std::clamp(y, 0, 9999); }

// Under the default rounding mode a half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes
// 4.
int RondHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// The number of an element in the Ctrl+Tab order of its mode.
int StapNummer(const Wissels::TWisselPre* e) {
  // A signal counts by its first output. Zero stands for "no number", and TabSchuifOp sorts such
  // elements to the front.
  if (auto* s = dynamic_cast<const TSeinPlus*>(e)) return s->GeefUitgangNummer(1);
  if (auto* o = dynamic_cast<const Wissels::TOntkoppel*>(e)) return o->OntkoppelNummer;
  if (auto* w = dynamic_cast<const Wissels::TWissel*>(e)) return w->WisselNummer;
  if (auto* c = dynamic_cast<const Wissels::TSchakelaar*>(e)) return c->SchakelNr;
  return 0;
}

// The next (or previous) entry of a combo, staying at its ends; its handler runs.
bool StapCombo(QComboBox* c, bool Vooruit) {
  // False tells the caller that there was nothing to step through, so it leaves its own handler
  // out.
  if (!c || c->count() == 0) return false;
  const int i = c->currentIndex();
  // With three entries, index 2 stays 2 going forward and 0 stays 0 going back. With nothing
  // chosen the index is -1, and both directions land on 0. The result is true even when the index
  // did not move, so the caller's handler still runs.
  const int n = Vooruit ? std::min(i + 1, c->count() - 1) : std::max(i - 1, 0);
  c->setCurrentIndex(n);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Copying

void Tf_baan::ToonDeleteMenu(QObject* Element) {
  // The menu is built on first use and kept. It is a child of this window, which therefore also
  // deletes it.
  if (!pop_delete) {
    pop_delete = new QMenu(this);
    QObject::connect(pop_delete->addAction(platform::NaarQString("Kopieer")), &QAction::triggered, this,
                     [this] { pop_deletekopieerClick(); });
    QObject::connect(pop_delete->addAction(platform::NaarQString("Verwijder")), &QAction::triggered, this,
                     [this] { pop_deleteitemClick(); });
  }
  // A null Element means the menu was opened for a line; both menu actions then fall back to
  // ActieveLijn.
  PopDeleteObject = Element;
  const QPoint c = QCursor::pos();
  // The tag holds global screen coordinates: 1280, 45 is packed as 12800045. Negative coordinates,
  // possible with a second screen on the left, are stored as 0.
  PopDeleteTag = PakPositie(c.x(), c.y());
  pop_delete->popup(c);
}

// An object and a line exclude each other as the copied thing: choosing one empties the other.
// Plakken depends on this to know which to paste.
void Tf_baan::pop_deletekopieerClick() {
  if (PopDeleteObject) {
    // Only a reference is kept. The new object is made from the source as it is at the moment of
    // pasting, not as it was when copied.
    GekopieerdObject = PopDeleteObject.data();
    GekopieerdeLijnen.clear();
    return;
  }
  if (ActieveLijn.empty()) return;
  GekopieerdObject = nullptr;
  // Of several active lines just the first is copied.
  GekopieerdeLijnen = {ActieveLijn.front()};
  // The tag is unpacked and brought into window coordinates, because Plakken shifts the line by
  // the distance between this point and the paste point.
  KopieerPositie = mapFromGlobal(QPoint(PopDeleteTag / 10000, PopDeleteTag % 10000));
}

void Tf_baan::pop_deleteitemClick() {
  if (PopDeleteObject)
    VerwijderActiefGeval(PopDeleteObject.data());
  else if (!ActieveLijn.empty())
    VerwijderAktieveLijn(true);
}

void Tf_baan::PlakOp(QPoint Positie) {
  // A cursor left of or above the drawing pastes at its edge.
  const int x = std::clamp(Positie.x(), 0, std::max(0, std::min(width() - 1, 9999)));
  // In a window without height, height() - 1 is -1. The max with 0 keeps the upper bound from
  // falling below the lower one, which std::clamp does not allow.
  const int y = std::clamp(Positie.y(), 0, std::max(0, std::min(height() - 1, 9999)));
  // Plakken takes no arguments and reads its position from PopupTag, so the tag must be filled
  // before the call.
  PopupTag = PakPositie(x, y);
  Plakken();
}

// A copied line is handled first and completely. Objects follow by type: signals, texts, in-block
// markers and hand points finish within their branch, and the rest go through the common alignment
// and selection at the end.
void Tf_baan::Plakken() {
  if (SoortActie != oaTekenen) return;
  // A tag of 1230045 gives x = 123 and y = 45.
  const int px = PopupTag / 10000, py = PopupTag % 10000;
  const int pagina = HuidigePagina();
  if (!GekopieerdObject && !GekopieerdeLijnen.empty()) {
    u_bnvar::TLijnen* bron = GekopieerdeLijnen.front();
    // One above the highest line number in use: the list need not ascend.
    int nummer = 1;
    for (u_bnvar::TLijnen* l : LijnLijst) nummer = std::max(nummer, l->Nummer + 1);
    // Without a grid RasterMaat takes over, because the points are divided by g below.
    const int g = GetGridSize() > 0 ? GetGridSize() : RasterMaat;
    const int dx = px - KopieerPositie.x(), dy = py - KopieerPositie.y();
    std::vector<QPoint> punten;
    for (const QPoint& p : bron->Punten) punten.emplace_back(p.x() + dx, p.y() + dy);
    // The whole shifted line is tested before its first point is added, so a refused paste leaves
    // no partial line behind. A point nearer than one grid step to the left or top edge is enough
    // to refuse.
    if (std::any_of(punten.begin(), punten.end(), [g](const QPoint& p) { return p.x() < g || p.y() < g; })) {
      platform::Bericht("Lijn mag niet buiten venster komen!", platform::BerichtSoort::Fout, platform::mbOK);
      return;
    }
    // Points land on a grid multiple less 2. With g = 10, an x of 47 gives 4.7, rounds to 5, and
    // becomes 50 - 2 = 48.
    for (const QPoint& p : punten)
      VoegLijnPuntToe(nummer, pagina, RondHalfEven(static_cast<double>(p.x()) / g) * g - 2,
                      RondHalfEven(static_cast<double>(p.y()) / g) * g - 2, false);
    if (FormTool) FormTool->KiesLijn(nummer);
    // The old selection is cleared before the new line is made active; in the other order the
    // clearing would come after the line had been added.
    ClearItems();
    VoegAktieveLijnToeAanBlok(nummer);
    Gewijzigd();
    update();
    return;
  }
  QObject* bron = GekopieerdObject.data();
  // Nothing has been copied, or the copied object no longer exists.
  if (!bron) return;
  Wissels::TWisselPre* e = nullptr;
  bool selecteer = true, uitNaRaster = false;
  try {
    // A pasted signal is left where MaakSein puts it: OpRaster goes off, and the return skips both
    // the alignment and the selection. Its SeinID is carried over from the source.
    if (auto* s = dynamic_cast<TSeinPlus*>(bron)) {
      TSeinPlus* n = MaakSein(0, pagina, s, {}, s->SeinID, nullptr, py, px);
      if (n) n->OpRaster = false;
      ClearItems();
      return;
    } else if (auto* w = dynamic_cast<Wissels::TWissel*>(bron)) {
      e = MaakWissel(0, pagina, w, {}, nullptr, py, px);
    } else if (auto* d = dynamic_cast<Wissels::TDraaischijf*>(bron)) {
      e = MaakDraaischijf(0, pagina, d, nullptr, py, px);
      selecteer = false;
    } else if (auto* o = dynamic_cast<Wissels::TOntkoppel*>(bron)) {
      e = MaakOntkoppel(0, pagina, o, {}, nullptr, py, px);
    } else if (auto* b = dynamic_cast<Wissels::TStootBlok*>(bron)) {
      // A buffer is made afresh from the direction alone; the source itself is not handed over.
      e = MaakStootblok(pagina, b->Richting, nullptr, py, px);
    } else if (auto* c = dynamic_cast<Wissels::TSchakelaar*>(bron)) {
      e = MaakSchakelaar(0, pagina, c, nullptr, py, px);
    } else if (auto* p = dynamic_cast<Wissels::TPerron*>(bron)) {
      e = MaakPerron(pagina, p, nullptr, py, px);
      uitNaRaster = true;
    } else if (auto* a = dynamic_cast<Wissels::TPijl*>(bron)) {
      e = MaakPijl(pagina, a, nullptr, py, px);
      uitNaRaster = true;
    } else if (auto* t = dynamic_cast<TTekst*>(bron)) {
      if (TTekst* n = MaakTekst(pagina, t, nullptr, py, px)) {
        const int g = GetGridSize();
        // The text is aligned from the position it has after creation, not from the paste point.
        // Without a grid it stays there.
        if (g > 0) n->move(RondHalfEven(static_cast<double>(n->x()) / g) * g, RondHalfEven(static_cast<double>(n->y()) / g) * g);
      }
      return;
    } else if (dynamic_cast<TInBlokOH*>(bron)) {
      const int g = GetGridSize();
      // A grid of zero returns the value as it is and so avoids dividing by zero.
      auto rond = [g](int v) { return g > 0 ? RondHalfEven(static_cast<double>(v) / g) * g : v; };
      if (TInBlokOH* m = MaakInBlok(0, pagina, rond(py), rond(px))) InBlokActief(m);
      return;
    } else if (dynamic_cast<u_bnvar::THandPunt*>(bron)) {
      // The source only tells that a hand point is wanted; none of its values are passed on.
      // Number 0 and the empty placement list are the same arguments the palette uses for a new
      // one.
      u_bnvar::THandPunt* h = MaakHandPunt(0, pagina, {}, py, px);
      if (h) {
        h->GridSize = GetGridSize();
        h->LijnUitOpRaster();
        ClearItems();
        ActSeinWisselBlok = h;
        h->ZetGekozen(true);
      }
      return;
    }
  } catch (const std::exception& ex) {
    // An exception from one of the Maak functions ends the paste with a message, before the common
    // steps can touch an unfinished element.
    platform::ToonMelding(ex.what());
    return;
  }
  if (!e) return;
  // Same sequence as for a drop from the palette: OpRaster on for the alignment, then its lasting
  // value, which is false for platforms and arrows.
  e->OpRaster = true;
  e->LijnUitOpRaster();
  e->OpRaster = !uitNaRaster && GetGridSize() > 0;
  if (selecteer) {
    // ClearItems has to precede the assignment, so that it works on the old selection and not on
    // the pasted element.
    ClearItems();
    ActSeinWisselBlok = e;
    e->ZetGeselecteerd(true);
  }
}

// ---------------------------------------------------------------------------
// Keys

void Tf_baan::keyPressEvent(QKeyEvent* e) {
  // A true result means the key has been used up; only other keys reach the base class.
  if (!FormKeyDown(e->key(), e->modifiers())) Tf_child::keyPressEvent(e);
}

void Tf_baan::keyReleaseEvent(QKeyEvent* e) {
  FormKeyUp(e->modifiers());
  Tf_child::keyReleaseEvent(e);
}

bool Tf_baan::FormKeyDown(int Toets, Qt::KeyboardModifiers Mods) {
  // Other modifier bits, such as the one Qt sets for the numeric keypad, are masked out. Otherwise
  // the exact comparisons with m below would fail on them.
  const Qt::KeyboardModifiers m = Mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  // Qt usually reports Shift+Tab as Key_Backtab, so both key codes are accepted, and either the
  // code or the Shift modifier turns the direction around.
  if ((Toets == Qt::Key_Tab || Toets == Qt::Key_Backtab) && (m & Qt::ControlModifier)) {
    TabSchuifOp(Toets != Qt::Key_Backtab && !(m & Qt::ShiftModifier));
    return true;
  }
  if (SoortActie == oaTekenen) {
    switch (Toets) {
      // The arrows are taken whatever modifiers are held, so Ctrl+Shift with an arrow returns
      // before the mouse speed step below.
      case Qt::Key_Left: SchuifOp(-1, 0, false); return true;
      case Qt::Key_Up: SchuifOp(0, -1, false); return true;
      case Qt::Key_Right: SchuifOp(1, 0, false); return true;
      case Qt::Key_Down: SchuifOp(0, 1, false); return true;
      default: break;
    }
    // While the text field is open, Delete and Ctrl+X belong to the text being edited and must not
    // remove the selected elements.
    const bool tekstOpen = edt_tekst && edt_tekst->isVisible();
    if ((Toets == Qt::Key_Delete || (Toets == Qt::Key_X && m == Qt::ControlModifier)) && !tekstOpen) {
      VerwijderGeselecteerd();
      return true;
    }
    if (Toets == Qt::Key_V && m == Qt::ControlModifier) {
      PlakOp(mapFromGlobal(QCursor::pos()));
      return true;
    }
  }
  // MuisTraag makes the speed change happen once, although a held key keeps repeating. The
  // function still returns false, so the key press travels on to the base class.
  if (m == (Qt::ControlModifier | Qt::ShiftModifier) && !MuisTraag) {
    U_basis::ZetMuisSnelheid(1);
    MuisTraag = true;
  }
  return false;
}

// The normal speed returns as soon as the modifiers are no longer exactly Ctrl+Shift, so letting
// go of one of the two is enough. Without MuisTraag set nothing is changed.
void Tf_baan::FormKeyUp(Qt::KeyboardModifiers Mods) {
  const Qt::KeyboardModifiers m = Mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (m != (Qt::ControlModifier | Qt::ShiftModifier) && MuisTraag) {
    U_basis::ZetMuisSnelheid(0);
    MuisTraag = false;
  }
}

// ---------------------------------------------------------------------------
// Ctrl+Tab

void Tf_baan::TabSchuifOp(bool Vooruit) {
  // What Ctrl+Tab steps through depends on the mode: a combo of the tools window, a sorted list of
  // elements, the blocks, or the pairs of hand points. A step beyond either end stays at that end
  // instead of wrapping round.
  if (!FormTool) return;
  switch (SoortActie) {
    case oaWisselStraten:
    case oaInBlok:
      if (StapCombo(FormTool->cmb_vannaar, Vooruit)) FormTool->cmb_vannaarChange();
      return;
    case oaBezetWisLijn:
      if (StapCombo(FormTool->cmb_bezetnummer, Vooruit)) OpbouwenBezetWisLijn();
      return;
    case oaOverloop:
      if (StapCombo(FormTool->cmb_overgelijkenummers, Vooruit)) FormTool->cmb_overgelijkenummersChange();
      return;
    case oaSeinen:
    case oaOntkoppel:
    case oaWissel:
    case oaSchakelaar: {
      // The four kinds are gathered under their common base so that one sort and one StapNaar call
      // serve them all. From LijstMetWissels only real turnouts are taken, which leaves the
      // turntables out.
      std::vector<Wissels::TWisselPre*> lijst;
      if (SoortActie == oaSeinen)
        lijst.assign(LijstMetSeinen.begin(), LijstMetSeinen.end());
      else if (SoortActie == oaOntkoppel)
        lijst.assign(LijstMetOntkoppel.begin(), LijstMetOntkoppel.end());
      else if (SoortActie == oaSchakelaar)
        lijst.assign(LijstMetSchakels.begin(), LijstMetSchakels.end());
      else
        for (Wissels::TWisselBasis* b : LijstMetWissels)
          if (dynamic_cast<Wissels::TWissel*>(b)) lijst.push_back(b);
      if (lijst.empty()) return;
      // Without a number first (by id), then ascending numbers.
      std::stable_sort(lijst.begin(), lijst.end(), [](const Wissels::TWisselPre* a, const Wissels::TWisselPre* b) {
        // Numbers 5, 0, 2, 0 with ids 8, 9, 3, 4 end up as ids 4, 9, 3, 8: first the two without a
        // number by id, then number 2, then number 5.
        const int na = StapNummer(a), nb = StapNummer(b);
        if ((na == 0) != (nb == 0)) return na == 0;
        if (na == 0) return a->Id < b->Id;
        return na < nb;
      });
      StapNaar(lijst, Vooruit, true);
      return;
    }
    case oaLijnenInBlok: {
      if (FormTool->lst_blok->count() == 0 || BlokLijst.empty()) return;
      std::vector<TBlokBaanOH*> blokken(BlokLijst.begin(), BlokLijst.end());
      std::stable_sort(blokken.begin(), blokken.end(),
                       [](const TBlokBaanOH* a, const TBlokBaanOH* b) { return a->BlokNummer < b->BlokNummer; });
      QListWidgetItem* gekozen = FormTool->lst_blok->currentItem();
      // Used when no row is chosen, or when its number matches no block: forward begins at the
      // first block, backward at the last.
      size_t i = Vooruit ? 0 : blokken.size() - 1;
      if (gekozen) {
        // The row's text is the block number itself, which is why the block can be found by number
        // here and the row by text further on.
        const int nr = gekozen->text().toInt();
        const auto it = std::find_if(blokken.begin(), blokken.end(), [nr](const TBlokBaanOH* b) { return b->BlokNummer == nr; });
        if (it != blokken.end()) {
          const size_t k = static_cast<size_t>(it - blokken.begin());
          i = Vooruit ? std::min(k + 1, blokken.size() - 1) : (k > 0 ? k - 1 : 0);
        }
        ClearItems();
      }
      TBlokBaanOH* b = blokken[i];
      // Before moving to another block, lst_lijnnrs is refilled from lst_lijnen if the two differ
      // in length. Equal lengths are taken to mean that they already agree.
      if (FormTool->lst_lijnnrs->count() != FormTool->lst_lijnen->count()) {
        FormTool->lst_lijnnrs->clear();
        for (int j = 0; j < FormTool->lst_lijnen->count(); ++j) FormTool->lst_lijnnrs->addItem(FormTool->lst_lijnen->item(j)->text());
      }
      // Switching the old block off comes first: at the end of the list b can be that same block,
      // and the reverse order would leave it off.
      if (ActiefBlokWaarde) ActiefBlokWaarde->ZetToestand(false);
      ActiefBlokWaarde = b;
      b->ZetToestand(true);
      const auto items = FormTool->lst_blok->findItems(QString::number(b->BlokNummer), Qt::MatchExactly);
      if (!items.isEmpty()) FormTool->lst_blok->setCurrentItem(items.first());
      OpbouwenLijnenPerBlok();
      return;
    }
    case oaHandStraten: {
      // One entry per pair of hand points, by the numbers of the two points.
      std::vector<std::pair<u_bnvar::THandPunt*, u_bnvar::THandPunt*>> paren;
      for (TWisselStr* s : WisselStraat) {
        if (!s->IsHandStraat || s->IsLeeg()) continue;
        auto* a = dynamic_cast<u_bnvar::THandPunt*>(s->VanObject);
        auto* b = dynamic_cast<u_bnvar::THandPunt*>(s->NaarObject);
        if (!a || !b) continue;
        // The lower number goes first, so a route from 7 to 3 and one from 3 to 7 both give the
        // pair 3, 7 and are stepped through once.
        if (b->Nummer < a->Nummer) std::swap(a, b);
        if (std::find(paren.begin(), paren.end(), std::make_pair(a, b)) == paren.end()) paren.emplace_back(a, b);
      }
      if (paren.empty()) return;
      std::stable_sort(paren.begin(), paren.end(), [](const auto& x, const auto& y) {
        return x.first->Nummer != y.first->Nummer ? x.first->Nummer < y.first->Nummer : x.second->Nummer < y.second->Nummer;
      });
      const auto huidig = std::find(paren.begin(), paren.end(),
                                    std::make_pair(FormTool->HandPunt1.data(), FormTool->HandPunt2.data()));
      // If the two chosen points form no pair in the list, both directions start at the first
      // pair.
      size_t i = 0;
      if (huidig != paren.end()) {
        const size_t k = static_cast<size_t>(huidig - paren.begin());
        i = Vooruit ? std::min(k + 1, paren.size() - 1) : (k > 0 ? k - 1 : 0);
      }
      FormTool->KiesHandPunten(paren[i].first, paren[i].second);
      HandStraatPuntGewijzigd();
      const int p = HuidigePagina();
      // The page changes only when at least one of the points is absent from the page on view.
      // Without a usable common page the view stays as it is.
      if (!paren[i].first->IsOpPagina(p) || !paren[i].second->IsOpPagina(p)) {
        const int n = paren[i].first->GemeenschappelijkePagina(paren[i].second);
        if (n >= 0 && n < tab_pagina->count()) {
          // The flag is set before the tab changes, because setCurrentIndex emits its signal at
          // once and the connected code runs within that call.
          PaginaZelfGekozen = true;
          tab_pagina->setCurrentIndex(n);
        }
      }
      return;
    }
    case oaPerron: {
      // Platforms and arrows have no number to sort by here, so they are visited in the order of
      // their lists.
      std::vector<Wissels::TWisselPre*> lijst(LijstMetPerrons.begin(), LijstMetPerrons.end());
      StapNaar(lijst, Vooruit, false);
      return;
    }
    case oaPijl: {
      std::vector<Wissels::TWisselPre*> lijst(LijstMetPijlen.begin(), LijstMetPijlen.end());
      StapNaar(lijst, Vooruit, true);
      return;
    }
    default: return;
  }
}

void Tf_baan::StapNaar(const std::vector<Wissels::TWisselPre*>& Lijst, bool Vooruit, bool Knipper) {
  if (Lijst.empty()) return;
  // Null when nothing is active or the active object is no such element. The search then finds
  // nothing and the step starts at the first entry, in either direction.
  auto* actief = dynamic_cast<Wissels::TWisselPre*>(ActSeinWisselBlok);
  const auto it = std::find(Lijst.begin(), Lijst.end(), actief);
  size_t i = 0;
  if (it != Lijst.end()) {
    const size_t k = static_cast<size_t>(it - Lijst.begin());
    i = Vooruit ? std::min(k + 1, Lijst.size() - 1) : (k > 0 ? k - 1 : 0);
  }
  Wissels::TWisselPre* e = Lijst[i];
  // KnipperStopPosten is off for as long as the selection and the page are being exchanged, and
  // goes on again as the last step.
  KnipperStopPosten = false;
  ClearItems();
  // An element that is not on the page in view brings its first placement into view. The page is
  // the first comma-separated field, with an optional P: "P2" gives page 2.
  if (!e->IsOpPagina(static_cast<int16_t>(HuidigePagina()))) {
    const std::vector<std::string> d = platform::Splits(e->GeefPlaatsingTekst(), ',');
    if (!d.empty()) {
      std::string p = d[0];
      if (!p.empty() && (p[0] == 'P' || p[0] == 'p')) p.erase(0, 1);
      try {
        // std::stoi throws on a field without a leading number. The page then stays as it was, and
        // the element is still selected below.
        const int n = std::stoi(p);
        if (n >= 0 && n < tab_pagina->count()) {
          PaginaZelfGekozen = true;
          tab_pagina->setCurrentIndex(n);
          tab_paginaClick();
        }
      } catch (const std::exception&) {
      }
    }
  }
  if (Knipper) e->Knippert = true;
  e->ZetGeselecteerd(true);
  // The next Ctrl+Tab continues from this element, since StapNaar looks up its starting point in
  // ActSeinWisselBlok.
  ActSeinWisselBlok = e;
  ToonElementPagina(e);
  KnipperStopPosten = true;
}

// ---------------------------------------------------------------------------
// Shifting a whole page

bool Tf_baan::SchuifPaginaOp(int dx, int dy) {
  // Works in two passes: first everything on the page is tested against the left and top limits,
  // then everything is moved. One object over a limit thus stops the whole shift before anything
  // has moved.
  const int16_t pagina = static_cast<int16_t>(HuidigePagina());
  // A placement is a run of text fields starting at k: the page, then x, then y. Elements that are
  // not on this page, or whose coordinates are no numbers, give false and are passed over in both
  // passes.
  auto plaats = [pagina](const Wissels::TWisselPre* e, int& x, int& y) {
    const int k = e->ZoekPagina(pagina);
    if (k < 0 || k + 2 >= static_cast<int>(e->Plaatsingen.size())) return false;
    try {
      x = std::stoi(e->Plaatsingen[k + 1]);
      y = std::stoi(e->Plaatsingen[k + 2]);
    } catch (const std::exception&) {
      return false;
    }
    return true;
  };
  // Only a shift to the left or upwards can cross these limits, so moving right or down goes
  // straight to the second pass.
  if (dx < 0 || dy < 0) {
    bool past = true;
    auto toets = [&](int x, int y, int grens) {
      // With dx = -4, an x of 3 ends at -1: refused at a limit of 0 but accepted at -1.
      if (x + dx < grens || y + dy < grens) past = false;
    };
    for (Wissels::TWisselPre* e : AlleElementen()) {
      int x = 0, y = 0;
      if (!plaats(e, x, y)) continue;
      const bool laag = dynamic_cast<Wissels::TStootBlok*>(e) || dynamic_cast<Wissels::TPerron*>(e) ||
                        dynamic_cast<Wissels::TPijl*>(e);
      toets(x, y, laag ? -1 : 0);
    }
    // A hidden block does not hold back the shift here, yet the second pass moves it along with
    // the page.
    for (TBlokBaanOH* b : BlokLijst)
      if (b->isVisible() && b->IsOpPagina(pagina)) toets(b->x(), b->y(), 0);
    for (u_bnvar::THandPunt* h : LijstMetHandPunt)
      if (h->IsOpPagina(pagina)) toets(h->x(), h->y(), 0);
    for (TInBlokOH* m : InBlokLijst)
      if (m->Pagina == pagina) toets(m->x(), m->y(), -1);
    for (TTekst* t : Teksten)
      if (t->Pagina == pagina) toets(t->x(), t->y(), -1);
    for (u_bnvar::TLijnen* l : LijnLijst)
      if (l->Pagina == pagina && !l->Punten.empty()) {
        // The smallest x and the smallest y of the line are tested together, even if they come
        // from different points. The limit of 2 matches SchrijfRegels, which stores each
        // coordinate less 2 and so still writes at least 0.
        int mx = l->Punten[0].x(), my = l->Punten[0].y();
        for (const QPoint& p : l->Punten) {
          mx = std::min(mx, p.x());
          my = std::min(my, p.y());
        }
        toets(mx, my, 2);
      }
    if (!past) {
      QApplication::beep();
      return false;
    }
  }
  for (Wissels::TWisselPre* e : AlleElementen()) {
    int x = 0, y = 0;
    if (!plaats(e, x, y)) continue;
    const int k = e->ZoekPagina(pagina);
    // The optional fourth field is read first and passed back, so the move does not lose it.
    const std::string extra = k + 3 < static_cast<int>(e->Plaatsingen.size()) ? e->Plaatsingen[k + 3] : std::string();
    e->WijzigPlaatsing(pagina, x + dx, y + dy, extra, false, true);
  }
  for (u_bnvar::TLijnen* l : LijnLijst)
    if (l->Pagina == pagina) l->SchuifOp(dx, dy);
  for (TBlokBaanOH* b : BlokLijst)
    if (b->IsOpPagina(pagina)) b->Verplaats(b->x() + dx, b->y() + dy);
  for (TInBlokOH* m : InBlokLijst)
    if (m->Pagina == pagina) {
      // A marker is kept by its middle, so both middle values change before Plaats puts the widget
      // there.
      m->MidLeft += dx;
      m->MidTop += dy;
      m->Plaats();
    }
  for (TTekst* t : Teksten)
    if (t->Pagina == pagina) t->move(t->x() + dx, t->y() + dy);
  for (u_bnvar::THandPunt* h : LijstMetHandPunt)
    if (h->IsOpPagina(pagina)) h->ZetPlaatsing(pagina, h->x() + dx, false, h->y() + dy);
  update();
  // Reached only after a real shift; a refused one has returned earlier and does not mark the
  // drawing as changed.
  Gewijzigd();
  return true;
}

}  // namespace u_f_baan
