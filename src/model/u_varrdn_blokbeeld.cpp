/*
 * Shows a block as a small panel on the track diagram and turns mouse clicks and drags on it into
 * orders for locomotives. ToonStatus is the centre: it reduces the block's fields to one index,
 * and that index picks the look of the panel, the lines and the linked texts. Most setters change
 * a field and then call it, and the blink tick does the same. A drag carries only a source and an
 * id; BlokDragOver judges it while it hovers, and BlokDragDrop looks everything up again. Block
 * and panel point at each other, and either side must be able to disappear first.
 */
#include "u_varrdn_blokbeeld.h"
#include "geometrie.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <vector>

#include "Draaischijf.h"
#include "Wissels.h"
#include "ansi.h"
#include "berichten.h"
#include "u_bnvar.h"
#include "u_sleep.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_lok.h"
#include "wm.h"
#include "u_varrdn_hulp.h"

namespace u_varrdn {

namespace {

// The blink tick as the main window sends it (WM_USER + 0x400).
constexpr int kWmKnipper = platform::WM_USER + 0x400;
// The panel's height; its width follows the setting "blokbreed".
constexpr int kPaneelHoogte = 17;

using hulp::Tekst;

// A whole number, or nothing usable (false).
bool LeesBeeldGetal(const std::string& Tekst, int64_t& Waarde) {
  // Spaces are skipped in front but not behind: " 12" is read, while "12 ", "12a" and an empty
  // text fail. After "12a" Waarde already holds 12, so a caller may use it only when the result is
  // true.
  const char* begin = Tekst.data();
  const char* eind = begin + Tekst.size();
  while (begin < eind && *begin == ' ') ++begin;
  const auto [p, fout] = std::from_chars(begin, eind, Waarde);
  return fout == std::errc() && p == eind && begin != eind;
}

// The x and y of the placement on a page; false when there is none.
bool ZoekPlaatsing(const std::vector<std::string>& P, int Pagina, int& X, int& Y) {
  // The list holds triples of key, x and y. In "P0", "40", "60", "P2", "10", "20" page 2 is found
  // at 10, 20. X and Y are left untouched when the result is false.
  const std::string sleutel = "P" + Tekst(Pagina);
  for (size_t i = 0; i + 2 < P.size(); i += 3) {
    if (P[i] != sleutel) continue;
    int64_t x = 0, y = 0;
    if (!LeesBeeldGetal(P[i + 1], x) || !LeesBeeldGetal(P[i + 2], y)) return false;
    // Limited while still 64 bits wide, so that a huge number in the text cannot wrap when it is
    // narrowed to int.
    X = static_cast<int>(std::clamp<int64_t>(x, -16777215, 16777215));
    Y = static_cast<int>(std::clamp<int64_t>(y, -16777215, 16777215));
    return true;
  }
  return false;
}

// The blocks linked to a block, for the walks that must visit each once.
void BezoekGekoppeld(TBlok* Start, const std::function<void(TBlok*)>& Doe) {
  // A block is noted as visited when it is queued, not when it is handled, so one that is reached
  // along two paths or through a ring still gets a single call. Start itself is included. The
  // links of a block are read after Doe has run on it.
  std::vector<TBlok*> bezocht{Start};
  std::vector<TBlok*> rij{Start};
  while (!rij.empty()) {
    TBlok* b = rij.back();
    rij.pop_back();
    Doe(b);
    for (const TGekoppeld& g : b->Gekoppeld) {
      auto* ander = std::get_if<TBlok*>(&g.Item);
      if (!ander || !*ander) continue;
      if (std::find(bezocht.begin(), bezocht.end(), *ander) != bezocht.end()) continue;
      bezocht.push_back(*ander);
      rij.push_back(*ander);
    }
  }
}

// A number outside the enumeration becomes Geen, which ends in the default branch of both drag and
// drop switches.
u_sleep::TSleepBron AlsBron(int Bron) {
  return Bron >= 0 && Bron <= static_cast<int>(u_sleep::TSleepBron::HandPunt) ? static_cast<u_sleep::TSleepBron>(Bron)
                                                                               : u_sleep::TSleepBron::Geen;
}

using hulp::ZoekLok;

bool HeeftDoel(TLokRij* Loc) { return Loc && LokDiensten->GeefBestemming(Loc) != nullptr; }

}  // namespace

// ---------------------------------------------------------------------------
// The style table

TBlokStijl GeefBlokStijl(int Index) {
  // An index outside the table falls back to row 0, and an empty row gives the defaults of
  // TBlokStijl.
  if (Index < 0 || Index >= u_varia::AantalTekstKleuren) Index = 0;
  TBlokStijl s;
  const std::string& regel = u_varia::TekstKleuren[Index];
  if (regel.empty()) return s;
  int64_t v[5] = {s.Kleur, s.FontKleur, s.BevelBreedte, s.BevelBinnen, s.BevelBuiten};
  size_t begin = 0;
  for (int i = 0; i < 5; ++i) {
    const size_t eind = regel.find(',', begin);
    int64_t w = 0;
    // Read into w first, because a failed read can leave part of a number behind. A field that
    // cannot be read keeps its default: "255,,2" sets the colour and the bevel width, and leaves
    // the font colour and both bevel kinds as they were.
    if (LeesBeeldGetal(regel.substr(begin, eind == std::string::npos ? std::string::npos : eind - begin), w)) v[i] = w;
    if (eind == std::string::npos) break;
    begin = eind + 1;
  }
  s.Kleur = static_cast<platform::TColor>(std::clamp<int64_t>(v[0], 0, 0xFFFFFF));
  s.FontKleur = static_cast<platform::TColor>(std::clamp<int64_t>(v[1], 0, 0xFFFFFF));
  s.BevelBreedte = static_cast<int>(std::clamp<int64_t>(v[2], 0, 10));
  s.BevelBinnen = static_cast<int>(std::clamp<int64_t>(v[3], 0, 3));
  s.BevelBuiten = static_cast<int>(std::clamp<int64_t>(v[4], 0, 3));
  return s;
}

// ---------------------------------------------------------------------------
// TBlokPaneel

TBlokPaneel::TBlokPaneel(TBlok* B, QWidget* Ouder) : QFrame(Ouder), Blok(B) {
  // Without this Qt would not fill the panel with the Window colour that ZetStijl puts in the
  // palette.
  setAutoFillBackground(true);
  setAcceptDrops(true);
  resize(B ? B->PaneelBreedte : 45, kPaneelHoogte);
  QFont f = font();
  // ZetBreedte assumes the same 7 points when it measures for a block without a panel, so change
  // both together.
  f.setPointSize(7);
  setFont(f);
  ZetStijl(0);
}

TBlokPaneel::~TBlokPaneel() {
  // ToonStatus, the blink event and Accepteert test this flag, so that nothing works on a panel
  // that is halfway through its destruction.
  WordtVernietigd = true;
  // The block's QPointer clears itself; nothing of the block is touched.
}

void TBlokPaneel::ZetStijl(int Index) {
  const TBlokStijl s = GeefBlokStijl(Index);
  // The values are compared as well as the index, because the settings can change a table row
  // while the block stays in the same state. Skipping equal styles spares a repaint when
  // ToonStatus runs without a visible change.
  if (Index == stijl_ && s.Kleur == waarden_.Kleur && s.FontKleur == waarden_.FontKleur &&
      s.BevelBreedte == waarden_.BevelBreedte && s.BevelBinnen == waarden_.BevelBinnen &&
      s.BevelBuiten == waarden_.BevelBuiten)
    return;
  stijl_ = Index;
  waarden_ = s;
  QPalette pal = palette();
  pal.setColor(QPalette::Window, platform::NaarQColor(s.Kleur));
  pal.setColor(QPalette::WindowText, platform::NaarQColor(s.FontKleur));
  setPalette(pal);
  // The outer bevel is the frame; the inner bevel is painted inside it.
  const int schaduw = s.BevelBuiten == 1 ? QFrame::Sunken : s.BevelBuiten == 2 ? QFrame::Raised : QFrame::Plain;
  setFrameStyle(QFrame::Panel | schaduw);
  // An outer bevel takes at least one pixel even when the width is 0; kind 0 has no frame at all.
  // BlokStijlRand computes the border by the same rule.
  setLineWidth(s.BevelBuiten == 0 ? 0 : std::max(1, s.BevelBreedte));
  update();
}

void TBlokPaneel::ZetTekst(const std::string& Tekst, bool Onderstreept) {
  if (Tekst == tekst_ && Onderstreept == onderstreept_) return;
  tekst_ = Tekst;
  onderstreept_ = Onderstreept;
  QFont f = font();
  f.setUnderline(Onderstreept);
  setFont(f);
  update();
}

void TBlokPaneel::ZetHint(const std::string& Tekst) { setToolTip(platform::NaarQString(Tekst)); }

bool TBlokPaneel::event(QEvent* e) {
  // The cast below is unchecked, so only a TBericht may be sent with this event type.
  if (static_cast<int>(e->type()) == kWmKnipper) {
    if (Blok && !WordtVernietigd) Blok->WMKnipper(static_cast<platform::TBericht*>(e)->WParam);
    return true;
  }
  return QFrame::event(e);
}

void TBlokPaneel::paintEvent(QPaintEvent* e) {
  QFrame::paintEvent(e);
  QPainter p(this);
  QRect r = contentsRect();
  // Kind 1 looks sunken, with dark lines at the top and left and light ones at the bottom and
  // right; the other kinds swap the two. The lines lie one pixel inside the frame, which is why
  // BlokStijlRand counts two extra pixels.
  if (waarden_.BevelBinnen != 0 && waarden_.BevelBreedte > 0) {
    const QColor licht = palette().color(QPalette::Light), donker = palette().color(QPalette::Dark);
    const bool verlaagd = waarden_.BevelBinnen == 1;
    r.adjust(1, 1, -1, -1);
    p.setPen(verlaagd ? donker : licht);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(verlaagd ? licht : donker);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  }
  p.setPen(palette().color(QPalette::WindowText));
  p.setFont(font());
  // Centred on whole pixels: a caption as wide as the room left by the
  // bevels is cut by neither side (centring in fractions lost the last
  // pixel column of a number that just fits).
  const QRect binnen = contentsRect();
  const QString tekst = platform::NaarQString(tekst_);
  const QFontMetrics fm(font());
  // With 39 pixels of room and a text of 12 the offset is 13. A text that is too wide gets a
  // negative offset and loses a part on both sides through the clip below.
  const int x = binnen.left() + (binnen.width() - fm.horizontalAdvance(tekst)) / 2;
  // drawText expects the baseline and not the top of the text, hence the ascent.
  const int y = binnen.top() + (binnen.height() - fm.height()) / 2 + fm.ascent();
  p.setClipRect(binnen);
  p.drawText(QPoint(x, y), tekst);
}

void TBlokPaneel::mousePressEvent(QMouseEvent* e) {
  sleepKlaar_ = false;
  if (!Blok) return;
  const bool links = e->button() == Qt::LeftButton;
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  // True means that this press may grow into a drag; the drag itself starts in mouseMoveEvent,
  // once the mouse has moved far enough.
  if (Blok->BlokMouseDown(links, false, shift)) {
    sleepKlaar_ = true;
    sleepStart_ = e->position().toPoint();
  }
  e->accept();
}

void TBlokPaneel::mouseMoveEvent(QMouseEvent* e) {
  if (!sleepKlaar_ || !Blok || !(e->buttons() & Qt::LeftButton)) return;
  if ((e->position().toPoint() - sleepStart_).manhattanLength() < QApplication::startDragDistance()) return;
  // Cleared before exec, which runs its own event loop until the drop: the release of the button
  // may not reach this panel, and a later move must not start a second drag.
  sleepKlaar_ = false;
  auto* drag = new QDrag(this);
  // The drag takes ownership of the mime data, hence the release of the smart pointer. Qt disposes
  // of the QDrag itself after the drop.
  drag->setMimeData(u_sleep::MaakMime({u_sleep::TSleepBron::Blok, Blok->Id}).release());
  drag->exec(Qt::MoveAction | Qt::CopyAction);
}

void TBlokPaneel::mouseReleaseEvent(QMouseEvent*) { sleepKlaar_ = false; }

void TBlokPaneel::mouseDoubleClickEvent(QMouseEvent* e) {
  sleepKlaar_ = false;
  if (!Blok) return;
  Blok->BlokMouseDown(e->button() == Qt::LeftButton, true, e->modifiers() & Qt::ShiftModifier);
  e->accept();
}

bool TBlokPaneel::Accepteert(const QMimeData* Data) {
  if (!Blok || WordtVernietigd) return false;
  // Only the source and the id come along with the drag; whether they fit this block is decided
  // anew on each move, as the situation can change while the user hovers.
  const u_sleep::TSleep s = u_sleep::LeesMime(Data);
  if (s.Bron == u_sleep::TSleepBron::Geen) return false;
  return Blok->BlokDragOver(static_cast<int>(s.Bron), s.Id);
}

void TBlokPaneel::dragEnterEvent(QDragEnterEvent* e) {
  // Enter only tells Qt the drag is ours; the move event judges it.
  if (u_sleep::LeesMime(e->mimeData()).Bron != u_sleep::TSleepBron::Geen)
    e->acceptProposedAction();
  else
    e->ignore();
}

void TBlokPaneel::dragMoveEvent(QDragMoveEvent* e) {
  if (Accepteert(e->mimeData()))
    e->acceptProposedAction();
  else
    e->ignore();
}

void TBlokPaneel::dropEvent(QDropEvent* e) {
  const u_sleep::TSleep s = u_sleep::LeesMime(e->mimeData());
  if (!Blok || s.Bron == u_sleep::TSleepBron::Geen) {
    e->ignore();
    return;
  }
  // Accepted before the work starts, because BlokDragDrop can open message boxes. It makes its own
  // checks and does not rely on the last drag move.
  e->acceptProposedAction();
  Blok->BlokDragDrop(static_cast<int>(s.Bron), s.Id);
}

void PlaatsBlokPanelen(TMdiModel& Model, QWidget* Ouder) {
  if (!Ouder) return;
  for (TBlok* b : Model.Blokken)
    if (b && b->Plaatsingen.size() >= 3) b->MaakPaneel(Ouder);
}

void KnipperBlokken(TMdiModel& Model, intptr_t Fase) {
  // Walks a copy, since WMKnipper reaches the main window through ToonStatus and a change to the
  // list would break a loop over the original.
  for (TBlok* b : std::vector<TBlok*>(Model.Blokken))
    if (b) b->WMKnipper(Fase);
}

// ---------------------------------------------------------------------------
// TBlok: the panel

TBlokPaneel* TBlok::MaakPaneel(QWidget* Ouder) {
  // A block has one panel at most; a second call returns the existing one, whatever parent is
  // passed.
  if (Paneel) return Paneel.data();
  if (!Ouder) return nullptr;
  Paneel = new TBlokPaneel(this, Ouder);
  Paneel->hide();
  // The width follows the setting from the start (in the panel's own font),
  // not only after the settings change.
  ZetBreedte(BreedteTekens >= 0 ? BreedteTekens : u_varia::BlokBreed);
  // ZetPagina does nothing when the page is already the current one, so the page is first set to
  // "none" to make it place the new panel.
  Pagina = 255;
  const int pagina = f_mdi ? f_mdi->GeefBaanoverzichtPagina() : -1;
  ZetPagina(pagina < 0 ? 0 : pagina);
  ToonStatus();
  return Paneel.data();
}

void TBlok::VerwijderPaneel() {
  if (!Paneel) return;
  TBlokPaneel* p = Paneel.data();
  // Both pointers are cut before the delete, so that events during the destruction find no block,
  // and the block finds no panel.
  Paneel.clear();
  p->Blok = nullptr;
  delete p;
}

// ---------------------------------------------------------------------------
// TBlok: painting

void TBlok::ToonStatus() {
  TBlokPaneel* paneel = Paneel.data();
  if (paneel && paneel->WordtVernietigd) return;

  // 1. The state index and the first hint line.
  int index = Status;
  std::string eerste;
  // Only state 0 is refined, and the first match wins: an occupied detector comes before a blocked
  // block, that before a claim, and that before the minimum free time. Another state goes on with
  // its own number as index.
  if (Status == 0 && HeeftBezetMelding()) {
    index = 7;
    eerste = "Bezetmelder bezet!";
  } else if (Status == 0 && (IsBezet() || NetwerkBezet)) {
    index = 8;
    eerste = HandBlok ? "Handmatig geblokkeerd!"
                      : BewaardeLengte != 0 ? "Geblokkeerd door treinlengte!" : "Op andere PC geblokkeerd!";
  } else if (Status == 0 && !Claims.empty()) {
    index = 5;
    eerste = "Is geclaimd!";
  } else if (Status == 0 && IsVrijeTijdActief()) {
    index = 8;
    eerste = "Minimale vrije tijd nog niet verstreken!";
  }
  if (index < 0 || index >= u_varia::AantalTekstKleuren) index = 0;

  // 2-3. Blinking: with "i-kl" the lines blink too, else only the panel.
  const bool knipper = KnipperFase && (Knipperen || KnipperenLok);
  if (knipper && u_varia::KleurKl) index = 4;
  for (u_bnvar::TLijnen* l : Lijnen)
    if (l) l->ZetToestand(static_cast<uint8_t>(index));
  if (knipper) index = 4;

  // 4. A free or blocked block: ghost watching on, its block card released.
  if (index == 0 || index == 8) {
    if (SpookStatus == 0) SpookStatus = 1;
    // A module that still holds a locomotive is cleared here, except when it has a GetrokkenLok or
    // when it is an AutoLos module that has not been marked Vrijgegeven yet.
    if (u_varia::BlokSysteem && BlokModule && BlokModule->Lok && !BlokModule->GetrokkenLok &&
        (!BlokModule->AutoLos || BlokModule->Vrijgegeven))
      BlokModule->ZetLok(nullptr, false, false, false);
  }

  // 5. The external panel's switch, or a locomotive with a destination.
  if (TableauSchakelaar)
    index = 6;
  else if (index == 2 && HeeftDoel(Lok))
    index = 3;

  // 6. The other PCs learn whether the block shows free.
  if (u_varia::NetwerkModus && NetwerkBlokken)
    for (TBlok* b : *NetwerkBlokken)
      if (b) b->ZetNetwerkVrij(index == 0);

  StatusIndex = index;

  // 8. Caption.
  std::string opschrift = Tekst(Nummer);
  bool onderstreept = false;
  if (Status == 2 && ToonLokNummer && Lok) {
    // With the block system on, address 0 does not replace the caption. Otherwise block 12 with
    // locomotive 37 shows an underlined 37.
    const uint16_t adres = LokDiensten->GeefAdres(Lok);
    if (!u_varia::BlokSysteem || adres != 0) {
      opschrift = Tekst(adres);
      onderstreept = true;
    }
  }

  // 9. Hint.
  std::string hint;
  if (Lok) {
    hint = "Locomotief: " + LokDiensten->GeefNaamAdres(Lok);
    if (Tractie) hint += "\n- Tractie: " + LokDiensten->GeefNaamAdres(Tractie);
    hint += "\n" + (ToonLokNummer ? GeefNaam() : GeefOmschrijving());
  } else {
    // The first line is still empty here when none of the refinements of state 0 applied, so only
    // the state itself is left to tell occupied from free.
    if (eerste.empty()) eerste = Status != 0 ? "Blok is handmatig bezet!" : "Blok is vrij!";
    hint = eerste + "\n" + GeefOmschrijving();
  }
  if (u_varia::IsWdqDatabase) {
    const bool vrij = IsVrijNaWachttijd();
    // Only the change to free starts the period of 500 ticks; repaints that find the block still
    // free leave the time alone.
    if (vrij != WdqVrij) {
      WdqVrij = vrij;
      if (vrij) {
        WdqTijd = u_varia::TickNu + 500;
        WdqWaarde = -1;
      }
    }
  }
  if (TableauSchakelaar) hint += "\nSchakelaar extern tableau ingedrukt!";
  const int vrijeLengte = GeefVrijeLengteZonderLok();
  if (vrijeLengte >= 1 && vrijeLengte <= 998) hint += "\nBloklengte: " + Tekst(vrijeLengte) + " cm";
  // Kept in the block as well, so the hint exists even without a panel.
  Hint = hint;

  // 7, 8, 10. The panel.
  if (paneel) {
    paneel->ZetStijl(index);
    paneel->ZetTekst(opschrift, onderstreept);
    paneel->ZetHint(hint);
  }
  if (Pijlen)
    for (QWidget* w : *Pijlen)
      if (auto* e = dynamic_cast<Wissels::TWisselPre*>(w); e && e->IsZichtbaar()) e->update();

  // 11. The texts that follow the block: the diagram that holds them knows
  // which of the block's values and colours each one shows.
  if (Teksten)
    for (QWidget* t : std::vector<QWidget*>(*Teksten))
      if (t) platform::SendMessage(t, WM_BlokTekst, index);

  // 12. The diagram repaints the block.
  Hertekenen = false;
  if (f_mdi) f_mdi->BlokGewijzigd(this);
}

void TBlok::Herteken() {
  // Without a panel the mark stays set until something else calls ToonStatus, which clears it.
  Hertekenen = true;
  // A change of state shows on the panel at once: a mark alone was never
  // looked at, so a block the run state filled stayed in the look "free".
  if (Paneel && !Paneel->WordtVernietigd) ToonStatus();
}

// ---------------------------------------------------------------------------
// TBlok: blinking

void TBlok::WMKnipper(intptr_t Fase) {
  // Fase 2 is the lit half of the blink. When blinking has stopped during that half, the second
  // branch repaints once more to restore the normal look; StopKnipperen depends on this.
  if (Knipperen || KnipperenLok) {
    KnipperFase = Fase == 2;
    ToonStatus();
  } else if (KnipperFase) {
    KnipperFase = false;
    ToonStatus();
  }
}

void TBlok::StartKnipperen() {
  Knipperen = true;
  ToonStatus();
  ToonPagina();
}

void TBlok::StartKnipperenLok() {
  KnipperenLok = true;
  ToonStatus();
  ToonPagina();
}

// Reaches the linked blocks too, although StartKnipperen marks only one. KnipperenLok is a
// separate flag and stays as it is.
void TBlok::StopKnipperen() {
  // No repaint: the next blink tick repaints.
  BezoekGekoppeld(this, [](TBlok* b) { b->Knipperen = false; });
}

// The id ties a stop to its start: after a start with id 12, a stop with id 7 is ignored, while 12
// or 0 ends the blinking. A start with id 0 blinks but leaves the remembered id unchanged.
void TBlok::ZetKnipper(bool Aan, int32_t Id) {
  if (Aan) {
    if (!Knipperen) StartKnipperen();
    if (Id > 0) KnipperId = Id;
  } else if (Knipperen && (Id == 0 || Id == KnipperId)) {
    StopKnipperen();
    KnipperId = 0;
  }
}

// ---------------------------------------------------------------------------
// TBlok: pages and placement

void TBlok::ZetPlaatsing(const u_varfilbaan::TFilePblk* Record) {
  if (Record) {
    ZetPlaatsingOpPagina(Record->Pagina, Record->Left, Record->Top);
    return;
  }
  if (Paneel) {
    Paneel->move(-10, -10);
    Paneel->hide();
  }
}

void TBlok::ZetPlaatsingOpPagina(int P, int X, int Y) {
  // Overwrites the triple of this page or adds a new one at the end. Only the list changes: the
  // panel moves when ZetPagina next switches to the page.
  const std::string sleutel = "P" + Tekst(P);
  for (size_t i = 0; i + 2 < Plaatsingen.size(); i += 3)
    if (Plaatsingen[i] == sleutel) {
      Plaatsingen[i + 1] = Tekst(X);
      Plaatsingen[i + 2] = Tekst(Y);
      return;
    }
  Plaatsingen.push_back(sleutel);
  Plaatsingen.push_back(Tekst(X));
  Plaatsingen.push_back(Tekst(Y));
}

void TBlok::ZetPagina(int P) {
  // A page below 0 (or beyond the last one a byte holds) hides the panel and
  // is remembered as "no page" (255), so that showing page 0 after it puts
  // the panel back: taken as page 0, the next call for page 0 did nothing
  // and the panel stayed hidden.
  if (P < 0 || P >= 255) {
    Pagina = 255;
    if (Paneel) Paneel->hide();
    return;
  }
  // Because of this return a new placement on the current page has no effect on the panel by
  // itself.
  if (P == Pagina) return;
  Pagina = static_cast<uint8_t>(P);
  if (!Paneel) return;
  int x = 0, y = 0;
  if (!ZoekPlaatsing(Plaatsingen, P, x, y)) {
    Paneel->hide();
    return;
  }
  // The stored position can be far out of range, so it is limited before Qt gets it.
  Paneel->move(platform::BegrensPositie(x), platform::BegrensPositie(y));
  Paneel->show();
}

void TBlok::ToonPagina() {
  if (!f_mdi) return;
  const int huidig = f_mdi->GeefBaanoverzichtPagina();
  if (huidig < 0) return;
  int x = 0, y = 0;
  // Nothing to do when the block already stands on the page shown, or has no placement at all.
  // Otherwise the diagram turns to the page of the first triple, so "P3" selects page 3.
  if (ZoekPlaatsing(Plaatsingen, huidig, x, y) || Plaatsingen.empty()) return;
  int64_t eerste = 0;
  if (Plaatsingen[0].size() > 1 && LeesBeeldGetal(Plaatsingen[0].substr(1), eerste) && eerste >= 0 && eerste <= 255)
    f_mdi->KiesBaanoverzichtPagina(static_cast<int>(eerste));
}

void TBlok::ZetBreedte(int Tekens) {
  const int n = std::clamp(Tekens, 0, 1000);
  BreedteTekens = n;
  // The font decides the width, so the panel's own font is used when there is one.
  QFont f = Paneel ? Paneel->font() : QFont();
  if (!Paneel) f.setPointSize(7);
  PaneelBreedte = BlokPaneelBreedte(n, f);
  if (Paneel) Paneel->resize(PaneelBreedte, Paneel->height());
}

// The widest number that the panel must be able to show: two nines for a setting up to 1, three
// for 2 and four above that.
const char* BlokBreedteVoorbeeld(int Tekens) { return Tekens <= 1 ? "99" : Tekens == 2 ? "999" : "9999"; }

int BlokStijlRand() {
  int rand = 0;
  // Takes the widest border over styles 0 to 9, so that the panel keeps one width in these states
  // and the caption still fits in the heaviest bevel.
  for (int i = 0; i < 10; ++i) {
    const TBlokStijl s = GeefBlokStijl(i);
    int r = s.BevelBuiten == 0 ? 0 : std::max(1, s.BevelBreedte);
    if (s.BevelBinnen != 0 && s.BevelBreedte > 0) r += 2;
    rand = std::max(rand, r);
  }
  return rand;
}

int BlokPaneelBreedte(int Tekens, const QFont& Font) {
  const int n = std::clamp(Tekens, 0, 1000);
  const int tekst = QFontMetrics(Font).horizontalAdvance(QString::fromLatin1(BlokBreedteVoorbeeld(n)));
  // The larger of a fixed rule and the measured need. For a setting of 2 the rule gives 25; if
  // "999" measures 20 pixels and the border is 3, the text needs 20 + 2 * 4 = 28, and 28 is used.
  return std::max(15 + 5 * n, tekst + 2 * (BlokStijlRand() + 1));
}

int TBlok::GeefMaxX() const {
  // Looks at the placements on all pages. Starting from 0 means that negative and unreadable
  // positions do not count, and a block without placements gives 0.
  int64_t m = 0, w = 0;
  for (size_t i = 0; i + 2 < Plaatsingen.size(); i += 3)
    if (LeesBeeldGetal(Plaatsingen[i + 1], w)) m = std::max(m, w);
  return static_cast<int>(std::min<int64_t>(m, INT32_MAX));
}

int TBlok::GeefMaxY() const {
  int64_t m = 0, w = 0;
  for (size_t i = 0; i + 2 < Plaatsingen.size(); i += 3)
    if (LeesBeeldGetal(Plaatsingen[i + 2], w)) m = std::max(m, w);
  return static_cast<int>(std::min<int64_t>(m, INT32_MAX));
}

// ---------------------------------------------------------------------------
// TBlok: texts

std::string TBlok::GeefVrijeLengteTekst() {
  // The text exists only for a block that is half of a pair; other blocks give an empty one.
  if (!PartnerBlok) return {};
  if (GeefPaarBezetting() >= 2) {
    // Two trains share the pair: the free room as a share of the pair.
    const int totaal = GeefTotaleLengte();
    if (totaal <= 0) return {};
    // A free length of 100 in a pair of 300 gives "33%". The check above keeps a total of 0 out of
    // the division.
    const double deel = 100.0 * GeefVrijeLengte(nullptr, nullptr, VrijVanafNul) / totaal;
    const int64_t procent = std::clamp<int64_t>(std::llrint(deel), 0, 999);
    return Tekst(procent) + "%";
  }
  return Tekst(GeefVrijeLengte(nullptr, nullptr, VrijPaarLengte));
}

std::string TBlok::GeefRouteTekst() const {
  // Builds items of the form from*to*route*texts, separated by "#". Route index 0 from block 4 to
  // block 7 with the texts A and B becomes "4*7*1*A|B"; the route number is one higher than the
  // index.
  std::string uit;
  std::vector<std::pair<const TBlok*, int>> gehad;
  for (const auto& h : Herkomsten)
    for (const auto& u : h->Uitgangen) {
      if (!u->Naar) continue;
      for (const auto& w : u->Wisselstraten) {
        std::string teksten = w->VrijgaveTekst;
        for (const auto& s : w->Seinen)
          if (s && !s->Tekst.empty()) teksten += (teksten.empty() ? "" : "|") + s->Tekst;
        if (teksten.empty()) continue;
        // The same route can turn up under more than one origin; target and number together
        // identify it, and the first one that has texts is used. A route without texts does not
        // claim the key.
        const std::pair<const TBlok*, int> sleutel{u->Naar, w->Nummer};
        if (std::find(gehad.begin(), gehad.end(), sleutel) != gehad.end()) continue;
        gehad.push_back(sleutel);
        if (!uit.empty()) uit += "#";
        uit += Tekst(Nummer) + "*" + Tekst(u->Naar->Nummer) + "*" + Tekst(w->Nummer + 1) + "*" + teksten;
      }
    }
  return uit;
}

std::string TBlok::GeefBinnenkomstTekst() const {
  std::string uit;
  // The list holds groups of five, of which the first, second and fourth are used here. The key
  // loses its first character, and of the fourth field only the part before the comma of each
  // piece remains: "X12", "3", "", "5,a|8,b", "" becomes "12,3,5,8".
  for (size_t i = 0; i + 4 < Binnenkomsten.size(); i += 5) {
    const std::string& sleutel = Binnenkomsten[i];
    std::string item = (sleutel.size() > 1 ? sleutel.substr(1) : std::string()) + "," + Binnenkomsten[i + 1];
    const std::string& uitgang = Binnenkomsten[i + 3];
    if (!uitgang.empty())
      for (const std::string& deel : platform::Splits(uitgang, '|')) {
        const size_t komma = deel.find(',');
        item += "," + deel.substr(0, komma);
      }
    if (!uit.empty()) uit += '\x1B';
    uit += item;
  }
  return uit;
}

// ---------------------------------------------------------------------------
// TBlok: other display settings

void TBlok::ZetTableauSchakelaar(bool Waarde) {
  if (Waarde == TableauSchakelaar) return;
  TableauSchakelaar = Waarde;
  ToonStatus();
}

void TBlok::ZetToonLokNummer(bool Waarde) {
  if (Waarde == ToonLokNummer) return;
  ToonLokNummer = Waarde;
  // While the model is built there is no panel yet: nothing to repaint.
  if (Paneel) ToonStatus();
}

void TBlok::SpiegelPijlen() {
  // Each arrow is toggled and not set to a value, so the single visit per block matters: a second
  // one would turn its arrows back.
  BezoekGekoppeld(this, [](TBlok* b) {
    if (!b->Pijlen) return;
    for (QWidget* w : *b->Pijlen)
      if (auto* pijl = dynamic_cast<Wissels::TPijl*>(w)) pijl->SetSpiegelen(!pijl->Spiegelen);
  });
}

void TBlok::ZetModuleRichting() {
  if (!BlokModule) return;
  // A module linked through the second part of a block-card link runs the
  // other way.
  auto tweedeDeel = [this](const TBezetmelder* m) {
    for (const auto& h : Herkomsten)
      for (const auto& u : h->Uitgangen)
        for (const TBlokkaartLink& l : u->Blokkaarten)
          if (l.Gekoppeld == m && l.TweedeDeel) return true;
    return false;
  };
  // The direction flips relative to the block's own module when the link uses the second part.
  // With BlokModule reversed, a module on a second part therefore runs normally and the others run
  // reversed.
  for (const TGekoppeld& g : Gekoppeld) {
    auto* m = std::get_if<TBezetmelder*>(&g.Item);
    if (!m || !*m || *m == BlokModule) continue;
    (*m)->RichtingOmgekeerd = BlokModule->RichtingOmgekeerd != tweedeDeel(*m);
  }
}

void TBlok::MaakSeinBeeld(int Soort) {
  // An image of another kind is removed first; one of the same kind is kept, so repeated calls are
  // cheap.
  if (SeinBeeldElement && SeinBeeldSoort != Soort) {
    delete SeinBeeldElement.data();
    SeinBeeldElement.clear();
  }
  if (SeinBeeldElement || !f_mdi) return;
  QWidget* w = f_mdi->MaakBlokSeinBeeld(this, Soort);
  if (!w) return;
  SeinBeeldElement = w;
  SeinBeeldSoort = Soort;
  if (auto* e = dynamic_cast<Wissels::TWisselPre*>(w)) e->ZetZichtbaar(true);
}

// ---------------------------------------------------------------------------
// TBlok: mouse and drag and drop

bool TBlok::BlokMouseDown(bool Links, bool Dubbel, bool Shift) {
  // While a drop is being handled the block ignores the mouse, since a message box of that drop
  // lets events through.
  if (!Links || (f_mdi && f_mdi->BlokDropBezig)) return false;
  // A single press only prepares a drag and forgets the previous target. A double click acts and
  // returns false, so it never starts a drag.
  if (!Dubbel) {
    DragDoel = nullptr;
    return true;
  }
  // On a turntable block the first double click opens the controls; once they are visible, or with
  // Shift held, it goes on to the drive window.
  if (!Shift && Draaischijf && !Draaischijf->IsBesturingZichtbaar()) {
    Draaischijf->WerkBesturingBij(true);
    return false;
  }
  if (Lok && f_mdi) {
    TLokRij* lok = Lok;
    if (u_varia::Blok1Lok) f_mdi->SluitAndereRijwindowsVoor(lok);
    // Closing windows may have run the cycle: the block must still hold it.
    if (Lok == lok) f_mdi->ToonRijwindow(lok, Shift ? 1 : 0);
  }
  return false;
}

bool TBlok::BlokDragOver(int Bron, int32_t Id) {
  using u_sleep::TSleepBron;
  // The next block by hand: a route from the current block leads here and
  // the locomotive stands still.
  auto volgendMag = [this](TLokRij* loc) {
    TBlok* huidig = LokDiensten->GeefHuidigBlok(loc);
    if (!huidig || !(Netwerk || !huidig->Binnenkomsten.empty())) return false;
    if (!KiesWisselstraat(huidig, 0, nullptr)) return false;
    return LokDiensten->GeefHuidigeStap(loc) == 0 && (!f_mdi || f_mdi->MagVolgendBlokKiezen(loc));
  };
  auto regelsMag = [this](TLokRij* loc) {
    // A locomotive that needs overhead wire is refused by a block without it, before the other
    // prohibitions are checked.
    if (LokDiensten->HeeftBovenleidingNodig(loc) && !Bovenleiding) return false;
    return LokDiensten->ControleerBlokVerbod(loc, this, nullptr, 0);
  };
  switch (AlsBron(Bron)) {
    case TSleepBron::InBlok:
    case TSleepBron::OverzichtRij: {
      TLokRij* loc = ZoekLok(Id);
      return loc && IsVrijVoorLok(loc, 0);
    }
    case TSleepBron::VolgendBlok: {
      TLokRij* loc = ZoekLok(Id);
      return loc && volgendMag(loc);
    }
    case TSleepBron::NaarBlok: {
      TLokRij* loc = ZoekLok(Id);
      return loc && LokDiensten->GeefHuidigBlok(loc) != this && regelsMag(loc);
    }
    case TSleepBron::Blok: {
      TBlok* bron = f_mdi ? f_mdi->ZoekBlok(Id) : nullptr;
      if (!bron) return false;
      // The source block remembers the target even if the drag is refused further down.
      if (bron->Nummer != Nummer) bron->DragDoel = this;
      TLokRij* loc = bron->Lok;
      if (!loc || !LokDiensten->GeefHuidigBlok(loc)) return false;
      // With a previous block, the drag is judged as a choice of destination. Without one it must
      // satisfy the rules for a next block chosen by hand.
      if (LokDiensten->GeefVorigBlok(loc))
        return bron != this && regelsMag(loc) && !(f_mdi && f_mdi->HeeftVasteTreinroute(loc));
      return volgendMag(loc);
    }
    default:
      return false;
  }
}

void TBlok::BlokDragDrop(int Bron, int32_t Id) {
  using u_sleep::TSleepBron;
  if (!f_mdi) return;
  // Restores the old value on each of the many returns below, so a nested drop does not clear the
  // flag too early.
  struct TDropVlag {
    TMdiModel* m;
    bool oud;
    explicit TDropVlag(TMdiModel* M) : m(M), oud(M->BlokDropBezig) { m->BlokDropBezig = true; }
    ~TDropVlag() { m->BlokDropBezig = oud; }
  } vlag(f_mdi);

  switch (AlsBron(Bron)) {
    case TSleepBron::InBlok:
    case TSleepBron::OverzichtRij: {
      TLokRij* loc = ZoekLok(Id);
      if (!loc) return;
      // Checked again although BlokDragOver did so before: the block can have been taken between
      // the last move and the drop.
      if (!IsVrijVoorLok(loc, 0)) {
        platform::Bericht("Het blok is net bezet door een andere trein!", platform::BerichtSoort::Waarschuwing);
        return;
      }
      if (HandWisselstraat) {
        platform::Bericht("Blok is bezet door handmatige wisselstraat. Locomotief kan niet worden geplaatst in dit blok!",
                          platform::BerichtSoort::Waarschuwing);
        return;
      }
      LokDiensten->ZetInBlok(loc, this);
      if (AlsBron(Bron) == TSleepBron::InBlok)
        f_mdi->VerversRijwindowVan(loc);
      else
        f_mdi->VerversLokOverzicht(loc);
      return;
    }
    case TSleepBron::VolgendBlok: {
      TLokRij* loc = ZoekLok(Id);
      if (!loc || !ToonFout(loc)) return;
      // The message box may have run the cycle: the locomotive must still exist.
      if (ZoekLok(Id) != loc) return;
      LokDiensten->ZetNaarBlok(loc, this);
      f_mdi->VerversRijwindowVan(loc);
      return;
    }
    case TSleepBron::NaarBlok: {
      TLokRij* loc = ZoekLok(Id);
      // The order of the tests matters: the second lookup has to come after ToonFout, because a
      // message box can let the locomotive disappear.
      if (!loc || !ToonFout(loc) || ZoekLok(Id) != loc) return;
      f_mdi->ZetBestemming(loc, this);
      // A route search lets the cycle run: the locomotive must still exist.
      if (ZoekLok(Id) == loc) f_mdi->VerversRijwindowVan(loc);
      return;
    }
    case TSleepBron::Blok: {
      TBlok* bron = f_mdi->ZoekBlok(Id);
      TLokRij* loc = bron ? bron->Lok : nullptr;
      if (!loc || !ToonFout(loc)) return;
      // Look both up again after the message box.
      if (f_mdi->ZoekBlok(Id) != bron || bron->Lok != loc) return;
      if (f_mdi->HeeftVasteTreinroute(loc)) {
        platform::Bericht("Deze optie werkt niet als de locomotief volgens vaste treinroute rijdt!",
                          platform::BerichtSoort::Waarschuwing);
        return;
      }
      // Only for an automatic locomotive that still has a previous block; it is told to drive on
      // before the destination itself is set.
      if (LokDiensten->IsAutomatisch(loc) && LokDiensten->GeefVorigBlok(loc) && !AlleenVertrekBijBestemming)
        f_mdi->ZetDoorrijdenNaarBestemming(loc);
      f_mdi->ZetBestemming(loc, this);
      return;
    }
    default:
      return;
  }
}

// ---------------------------------------------------------------------------
// The main window's default

void TMdiModel::ZetBestemming(u_lok::TLokRij* Lok, TBlok* Blok) {
  // Without a route search the destination is passed on directly as the next block; a null
  // locomotive is ignored.
  if (Lok) LokDiensten->ZetNaarBlok(Lok, Blok);
}

}  // namespace u_varrdn
