// The designer's part of the palette: samples dropped from the tools window
// become new objects, and the designer's colours of one element.
#include <QComboBox>
#include <QLabel>
#include <algorithm>

#include "Draaischijf.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_baan.h"
#include "u_f_bntl.h"
#include "u_varia.h"

namespace u_f_baan {

namespace {

// With g = 10, a v of 47 gives 4.7, rounds to 5 and returns 50. A g of zero or less means no grid:
// v comes back unchanged and the division is never reached.
int PaletRaster(int v, int g) {
  if (g <= 0) return v;
  return Wissels::Rond(static_cast<double>(v) / g) * g;
}

platform::TColor PaletKleur(int i) { return static_cast<platform::TColor>(u_varia::Kleuren[i]); }

// Climbs the parent chain starting at Bron itself, so the window counts as its own source and a
// nested child is found at whatever depth. A null Bron gives false.
bool IsVanVenster(const QObject* Bron, const QObject* Venster) {
  for (const QObject* o = Bron; o; o = o->parent())
    if (o == Venster) return true;
  return false;
}

}  // namespace

// Only the drawing mode accepts a drag, and only from a widget inside the tools window.
// FormDragDrop does not repeat the mode test; it relies on IsPaletBron.
bool Tf_baan::FormDragOver(QObject* Bron) const {
  if (SoortActie != oaTekenen || !Bron || !FormTool || !IsVanVenster(Bron, FormTool)) return false;
  return dynamic_cast<Wissels::TWisselPre*>(Bron) || qobject_cast<QComboBox*>(Bron) || qobject_cast<QLabel*>(Bron) ||
         dynamic_cast<u_f_bntl::TPaletTekening*>(Bron);
}

// The kind of sample decides which Maak function runs. Branches that leave e null have finished
// their object themselves; the others share the grid and selection steps at the end.
void Tf_baan::FormDragDrop(QObject* Bron, int X, int Y) {
  if (!FormTool || !FormTool->IsPaletBron(Bron)) return;
  u_f_bntl::Tf_bntl& t = *FormTool;
  ClearItems();
  // Turnouts and turntables both derive from TWisselBasis, so this one test covers both. It stands
  // after ClearItems, so the selection is gone even when the drop is refused.
  if (dynamic_cast<Wissels::TWisselBasis*>(Bron) && !t.HeeftFunctieSoorten()) {
    platform::Bericht("Er zijn nog geen functiedecoders gedefinieerd!", platform::BerichtSoort::Fout, platform::mbOK,
                      96055);
    return;
  }
  const int p = HuidigePagina();
  const int g = GetGridSize();
  Wissels::TWisselPre* e = nullptr;
  // uitNaRaster switches OpRaster off once the element has been aligned, eigenRaster keeps the
  // OpRaster value the element was made with, and selecteer decides on the simulated mouse press
  // at the end.
  bool selecteer = true, uitNaRaster = false, eigenRaster = false;
  try {
    if (auto* w = dynamic_cast<Wissels::TWissel*>(Bron)) {
      e = MaakWissel(0, p, nullptr, w->WisselTypeString(), nullptr, Y, X);
    } else if (dynamic_cast<Wissels::TDraaischijf*>(Bron)) {
      e = MaakDraaischijf(0, p, nullptr, nullptr, Y, X);
      selecteer = false;
    } else if (Bron == t.sei_drag) {
      e = MaakSein(0, p, nullptr, t.GeefNieuwSeinLetter(), t.GeefNieuwSeinId(), nullptr, Y, X);
      uitNaRaster = true;
    } else if (auto* s = dynamic_cast<Wissels::TStootBlok*>(Bron)) {
      e = MaakStootblok(p, s->Richting, nullptr, Y, X);
    } else if (auto* o = dynamic_cast<Wissels::TOntkoppel*>(Bron)) {
      e = MaakOntkoppel(0, p, nullptr, o->OntkoppelTypeString(), nullptr, Y, X);
    } else if (Bron == t.pbo_lijn) {
      NieuweLijn(X, Y);
    } else if (Bron == t.lbl_punthandstraat) {
      // A hand point takes the grid size as a field of its own and aligns itself, so e stays null.
      if (u_bnvar::THandPunt* h = MaakHandPunt(0, p, {}, Y, X)) {
        h->GridSize = g;
        h->LijnUitOpRaster();
      }
    } else if (Bron == t.shp_waarinblok) {
      // The top comes before the left here, as in the Y, X order of the other Maak calls. The
      // position is rounded beforehand because this marker skips the alignment below.
      MaakInBlok(0, p, PaletRaster(Y, g), PaletRaster(X, g));
    } else if (Bron == t.sch_schakel) {
      e = MaakSchakelaar(0, p, nullptr, nullptr, Y, X);
      eigenRaster = true;
      selecteer = false;
    } else if (Bron == t.lbl_tekst) {
      if (TTekst* tk = MaakTekst(p, nullptr, nullptr, Y, X)) tk->move(PaletRaster(tk->x(), g), PaletRaster(tk->y(), g));
    } else if (dynamic_cast<Wissels::TPerron*>(Bron)) {
      e = MaakPerron(p, nullptr, nullptr, Y, X);
      uitNaRaster = true;
    } else if (dynamic_cast<Wissels::TPijl*>(Bron)) {
      e = MaakPijl(p, nullptr, nullptr, Y, X);
      uitNaRaster = true;
    }
  } catch (const std::exception& ex) {
    platform::ToonMelding(ex.what());
    return;
  }
  // Not reached after an exception, so a failed drop leaves the previous source remembered. Lines,
  // hand points, markers and texts are remembered too, since the null test on e comes after it.
  LaatstePaletBron = Bron;
  if (!e) return;
  if (eigenRaster) {
    e->LijnUitOpRaster();
  } else {
    // OpRaster is on during the alignment and then gets its lasting value: false for signals,
    // platforms and arrows, and false for all of them when the grid size is zero.
    e->OpRaster = true;
    e->LijnUitOpRaster();
    e->OpRaster = !uitNaRaster && g > 0;
  }
  // As a left press on the new element in the drawing mode.
  if (selecteer && e->OnMouseDown) e->OnMouseDown(e, platform::TMouseButton::mbLeft, platform::ssLeft, 0, 0);
}

void Tf_baan::KleurWissel(Wissels::TWisselPre* Element) {
  auto* w = dynamic_cast<Wissels::TWissel*>(Element);
  if (!w) return;
  w->ZetKleur(w->Color, PaletKleur(0));
  w->ZetKleur(w->ColorStand, PaletKleur(14));
  w->ZetKleur(w->ColorBezet, PaletKleur(3));
  w->ZetKleur(w->ColorBezetBezet, PaletKleur(3));
  // The width follows KleurTl within 2 to 4: a KleurTl of 0 gives 2, 1 gives 3, and 5 is held at
  // 4. KleurStootblok uses the same sum, so buffers and turnouts keep equal widths.
  w->SetLijnDikte(static_cast<Wissels::TWisselLijnDikte>(std::clamp(u_varia::KleurTl + 2, 2, 4)));
}

void Tf_baan::KleurDraaischijf(Wissels::TWisselPre* Element) {
  auto* d = dynamic_cast<Wissels::TDraaischijf*>(Element);
  if (!d) return;
  d->SetColor(PaletKleur(0));
  d->SetBackColor(PaletKleur(14));
}

void Tf_baan::KleurOntkoppel(Wissels::TWisselPre* Element) {
  auto* o = dynamic_cast<Wissels::TOntkoppel*>(Element);
  if (!o) return;
  o->KleurLijn = PaletKleur(0);
  o->KleurBezet = PaletKleur(3);
  o->KleurVrij = PaletKleur(1);
  // The three colours above are plain field assignments, so the repaint has to be requested here.
  o->update();
}

void Tf_baan::KleurStootblok(Wissels::TWisselPre* Element) {
  auto* s = dynamic_cast<Wissels::TStootBlok*>(Element);
  if (!s) return;
  s->ZetKleur(PaletKleur(0));
  s->SetLijnDikte(static_cast<Wissels::TWisselLijnDikte>(std::clamp(u_varia::KleurTl + 2, 2, 4)));
}

void Tf_baan::KleurPijl(Wissels::TWisselPre* Element) {
  auto* a = dynamic_cast<Wissels::TPijl*>(Element);
  if (!a) return;
  a->SetPijlkleurBzt(PaletKleur(16));
  a->SetPijlkleurVrij(PaletKleur(15));
}

}  // namespace u_f_baan
