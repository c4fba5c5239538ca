// TDraaischijf: tracks, texts, drawing and turning of a turntable.
#include "Draaischijf.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "ansi.h"
#include "berichten.h"
#include "u_f_draa.h"
#include "u_f_drac.h"
#include "u_f_drad.h"
#include "u_tick.h"
#include "wisselopdracht.h"

namespace Wissels {

namespace {

int Strikt(const std::string& s) { return platform::StriktGetal(s); }

// True only when the number runs to the end of the text. "12a" puts 12 in v and still returns
// false, so callers must use v only after true; empty or too large a text ends in the catch.
bool Getal(const std::string& s, int& v) {
  try {
    size_t pos = 0;
    v = std::stoi(s, &pos);
    return pos == s.size();
  } catch (...) {
    return false;
  }
}

using platform::Splits;

// A position brought into 1..48.
int Rond48(int p) {
  while (p > 48) p -= 48;
  while (p < 1) p += 48;
  // There is no position 0: 0 comes out as 48 and 50 as 2. A full circle is 48 steps of 7.5
  // degrees.
  return p;
}

int RondAf(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// ---------------------------------------------------------------------------
// Track ends
// ---------------------------------------------------------------------------

TDraaiEind::TDraaiEind(QWidget* parent, bool rond) : QWidget(parent), Rond(rond) {
  // An end starts hidden because its place is not known yet. TekenSpoor places and shows the track
  // ends; MaakBrugMarkeringen decides whether the bridge markers are visible.
  resize(9, 9);
  setCursor(Qt::PointingHandCursor);
  hide();
}

void TDraaiEind::ZetKleuren(TColor p, TColor b) {
  Pen = p;
  Brush = b;
  update();
}

void TDraaiEind::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(platform::NaarQColor(Pen));
  p.setBrush(platform::NaarQColor(Brush));
  if (Rond)
    p.drawEllipse(0, 0, width() - 1, height() - 1);
  else
    p.drawRect(0, 0, width() - 1, height() - 1);
}

namespace {
// The MIME data carries only this type and no content; which marker is moving is known from
// gesleeptEind alone.
const char* const kBrugMime = "application/x-zorvalen-brugmarkering";
TDraaiEind* gesleeptEind = nullptr;   // the marker being dragged
}  // namespace

void TDraaiEind::mousePressEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  if (Sleepbaar && e->button() == Qt::LeftButton) {
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(kBrugMime, QByteArray());
    drag->setMimeData(mime);
    gesleeptEind = this;
    // exec returns after the drag has ended, so dropEvent of the target has run by then and could
    // still read gesleeptEind. Clearing it afterwards makes later drags from elsewhere fail the
    // tests in dragEnterEvent and dropEvent.
    drag->exec(Qt::MoveAction);
    gesleeptEind = nullptr;
    return;
  }
  if (OnMuisNeer) OnMuisNeer(this, platform::KnopVan(e), platform::ShiftVan(e), pt.x(), pt.y());
}

// An end without OnNeerzetten refuses the marker, while an unset OnSlepenOver counts as consent.
void TDraaiEind::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasFormat(kBrugMime) && gesleeptEind && OnNeerzetten && (!OnSlepenOver || OnSlepenOver()))
    e->acceptProposedAction();
  else
    e->ignore();
}

void TDraaiEind::dropEvent(QDropEvent* e) {
  if (!gesleeptEind || !OnNeerzetten) return;
  e->acceptProposedAction();
  OnNeerzetten(this, gesleeptEind);
}

// ---------------------------------------------------------------------------
// Construction and settings
// ---------------------------------------------------------------------------

TDraaischijf::TDraaischijf(QWidget* parent) : TWisselBasis(parent) {
  QFont f("Small Fonts");
  f.setPointSize(7);
  setFont(f);
}

// The track ends and bridge markers are children of the parent widget when there is one, so
// deleting the turntable would not remove them by itself. The flag is set first because
// VerwerkDraaiTimer tests it.
TDraaischijf::~TDraaischijf() {
  wordtVernietigd_ = true;
  if (DraaiTimer) DraaiTimer->stop();
  for (TItem* t : Sporen) {
    delete t->EindBasis;
    delete t->EindOverkant;
    delete t;
  }
  Sporen.clear();
  delete BrugVoor;
  delete BrugAchter;
  delete Besturing;
}

void TDraaischijf::SetColor(TColor c) {
  if (c == Color) return;
  Color = c;
  update();
}

void TDraaischijf::SetBackColor(TColor c) {
  if (c == backColor) return;
  backColor = c;
  update();
}

// Grootte is a factor of 11 pixels: 3 gives a disc of 33 by 33.
void TDraaischijf::SetGrootte(uint8_t g) {
  if (g == Grootte) return;
  Grootte = g;
  resize(11 * g, 11 * g);
  update();
}

// Five fields separated by bars, in the order that GeefInstellingen writes. An empty field keeps
// the present value and an unreadable number gives the default: "5||x||3" sets ExtraTeRijden to 5,
// NaVrijgaveTijd to 3000 and the size to 3, and leaves the other two alone.
void TDraaischijf::LeesInstellingen(const std::string& Tekst) {
  std::string rest = Tekst;
  auto volgend = [&rest](bool& er) {
    er = !rest.empty();
    const size_t k = rest.find('|');
    std::string v = rest.substr(0, k);
    rest = k == std::string::npos ? std::string() : rest.substr(k + 1);
    return v;
  };
  bool er = false;
  int v = 0;
  std::string f = volgend(er);
  if (!f.empty()) ExtraTeRijden = Getal(f, v) ? static_cast<uint16_t>(v) : 0;
  f = volgend(er);
  if (!f.empty()) ActiefBezetmeldpunt = f;
  f = volgend(er);
  if (!f.empty()) NaVrijgaveTijd = Getal(f, v) ? static_cast<uint16_t>(v) : 3000;
  f = volgend(er);
  if (!f.empty()) NaDraaiTijd = Getal(f, v) ? static_cast<uint16_t>(v) : 2000;
  f = rest;
  if (!f.empty()) SetGrootte(Getal(f, v) ? static_cast<uint8_t>(v) : 1);
}

void TDraaischijf::GeefInstellingen(std::string& Tekst) const {
  Tekst = std::to_string(ExtraTeRijden) + "|" + ActiefBezetmeldpunt + "|" + std::to_string(NaVrijgaveTijd) + "|" +
          std::to_string(NaDraaiTijd) + "|" + std::to_string(Grootte);
}

// Reading from text allows more than adding by hand: Roco without Roco24 accepts 24 tracks from
// text but 20 by hand, and a type outside the list 1000 against 0.
int TDraaischijf::MaxSporen(bool UitTekst) const {
  switch (DraaischijfType) {
    case dtDraai15: return 15;
    case dtMarklin: return 24;
    case dtRoco: return UitTekst || Roco24 ? 24 : 20;
    case dtFleischmann: return 24;
    default: return UitTekst ? 1000 : 0;
  }
}

// Each entry is a track number, with * when the track also has an opposite end, followed by the
// text, the opposite text and the occupancy point, each after an ESC. Outside the drawing window
// the entries are added to the tracks already present.
void TDraaischijf::ZetSporenTekst(const std::string& Tekst) {
  if (Tekenvenster) {
    for (TItem* t : Sporen) {
      delete t->EindBasis;
      delete t->EindOverkant;
      delete t;
    }
    Sporen.clear();
    // Both pointers refer to objects just deleted, so they have to be cleared with the list.
    GekozenSpoor = nullptr;
    GeselecteerdEind = nullptr;
  }
  for (std::string e : Splits(Tekst, '|')) {
    if (e.empty()) continue;
    if (static_cast<int>(Sporen.size()) >= MaxSporen(true)) break;
    // The added ESC and the resize make d[0] to d[3] exist, so an entry of just "5" gives track 5
    // with empty texts.
    e += '\x1B';
    std::vector<std::string> d = Splits(e, '\x1B');
    d.resize(std::max<size_t>(d.size(), 4));
    std::string nummer = d[0];
    bool overkant = false;
    if (!nummer.empty() && nummer.back() == '*') {
      overkant = true;
      nummer.pop_back();
    }
    if (nummer.empty()) continue;
    const int n = Strikt(nummer);
    TItem* t = MaakSpoor();
    t->Spoornummer = static_cast<uint8_t>(n);
    t->Overkant = overkant;
    t->Tekst = d[1];
    t->TekstOverkant = d[2];
    t->Bezetmeldpunt = d[3];
  }
  update();
}

void TDraaischijf::GeefSporenTekst(std::string& Tekst) const {
  Tekst.clear();
  for (size_t i = 0; i < Sporen.size(); ++i) {
    const TItem* t = Sporen[i];
    if (i) Tekst += "|";
    Tekst += std::to_string(t->Spoornummer) + (t->Overkant ? "*" : "") + '\x1B' + t->Tekst + '\x1B' +
             t->TekstOverkant + '\x1B' + t->Bezetmeldpunt + '\x1B';
  }
}

// Item i of the text goes to index i + 1, so index 0 stays 0. "12r|13g" gives number 12 with stand
// 0 and number 13 with stand 1: the last character is the letter, and every letter but r means 1.
void TDraaischijf::LeesNummers() {
  Nummers.fill(0);
  Standen.fill(0);
  if (!NummersTekst.empty()) {
    const std::vector<std::string> d = Splits(NummersTekst, '|');
    // The arrays are already cleared when this throws. An empty item throws later, after the items
    // before it have been stored.
    if (d.size() > 7) throw std::out_of_range("Lijstindex valt buiten de grenzen (7)");
    for (size_t i = 0; i < d.size(); ++i) {
      const std::string& e = d[i];
      if (e.empty()) throw std::invalid_argument("'' is geen geldige integer waarde");
      Nummers[i + 1] = static_cast<uint16_t>(Strikt(e.substr(0, e.size() - 1)));
      Standen[i + 1] = e.back() == 'r' ? 0 : 1;
    }
  }
  if (DraaischijfType >= dtDraai15 && DraaischijfType <= dtFleischmann) {
    // The control window holds a turntable of its own, Draaischijf1. A turntable marked as such a
    // copy therefore makes no further window, but gets the bridge markers that are dragged there.
    if (!Besturing && !IsBesturingKopie) {
      Besturing = new u_f_drac::Tf_drac(this);
      Besturing->Toon(false);
    } else if (IsBesturingKopie && (!BrugVoor || !BrugAchter)) {
      MaakBrugMarkeringen();
    }
  }
  BepaalHint();
}

void TDraaischijf::ZetNummer1(uint16_t n) {
  Nummer1 = n;
  BepaalHint();
}

void TDraaischijf::ZetNummer2(uint16_t n) {
  Nummer2 = n;
  BepaalHint();
}

// Must be called before tracks are made, since MaakSpoor looks at Tekenvenster to decide on the
// opposite end and the drop handlers.
void TDraaischijf::ZetTekenvenster() {
  Tekenvenster = true;
  QFont f = font();
  f.setPointSize(6);
  setFont(f);
  setCursor(Qt::ArrowCursor);
}

void TDraaischijf::ZetIniFile(platform::TIniFile* Ini) {
  if (Besturing) Besturing->ZetIniFile(Ini);
}

// The copy in the control window carries out the turns. The result is null while there is no
// window, and callers then work on this object itself.
TDraaischijf* TDraaischijf::Kopie() const { return Besturing ? Besturing->Draaischijf1 : nullptr; }

// The copy gets the same command queue and decoders because Draai sends its commands from there.
// ZetDecoder counts from 1, Decoders from 0.
void TDraaischijf::ZetInBedrijf(TWisselOpdrachtRij* Rij) {
  TWisselPre::ZetInBedrijf(Rij);
  if (TDraaischijf* k = Kopie()) {
    k->Opdrachtenrij = Rij;
    k->FunctieDecoderSoort = FunctieDecoderSoort;
    for (int i = 1; i <= 5; ++i) k->ZetDecoder(i, Decoders[i - 1]);
  }
  BepaalHint();
}

uint16_t TDraaischijf::GeefBekrachtigingsTijd() const {
  if (TDraaischijf* k = Kopie()) return k->BekrachtigingsTijd;
  return BekrachtigingsTijd;
}

void TDraaischijf::ZetBekrachtigingsTijd(uint16_t ms) {
  BekrachtigingsTijd = ms;
  if (TDraaischijf* k = Kopie()) k->BekrachtigingsTijd = ms;
}

void TDraaischijf::ZetProtocol(const std::string& Tekst) {
  Protocol = Tekst;
  if (TDraaischijf* k = Kopie()) k->Protocol = Tekst;
}

// ---------------------------------------------------------------------------
// Tracks
// ---------------------------------------------------------------------------

TItem* TDraaischijf::MaakSpoor() {
  auto* t = new TItem;
  // Ends lie on the parent widget beside the turntable, which is why TekenSpoor adds x() and y()
  // when placing them.
  QWidget* ouder = parentWidget() ? parentWidget() : this;
  auto maakEind = [&](bool basis) {
    auto* e = new TDraaiEind(ouder);
    e->ZetKleuren(Color, backColor);
    e->OnMuisNeer = [this](TDraaiEind* s, TMouseButton b, TShiftState sh, int x, int y) {
      VerwerkEindKlik(s, b, sh, x, y);
    };
    if (!Tekenvenster) {
      e->setAcceptDrops(true);
      e->OnSlepenOver = [this] { return VerwerkSlepenOverEind(); };
      e->OnNeerzetten = [this](TDraaiEind* doel, QObject* bron) { VerwerkEindNeerzetten(doel, bron); };
    }
    (void)basis;
    return e;
  };
  t->EindBasis = maakEind(true);
  if (!Tekenvenster) t->EindOverkant = maakEind(false);
  Sporen.push_back(t);
  // The place in the list, counted from 1, is the connection number that Draai turns into
  // commands. The order of the tracks therefore decides which address is used.
  t->Aansluitnummer = static_cast<uint8_t>(Sporen.size());
  return t;
}

TItem* TDraaischijf::VoegSpoorToe() {
  if (static_cast<int>(Sporen.size()) >= MaxSporen(false)) return nullptr;
  TItem* t = MaakSpoor();
  GekozenSpoor = t;
  SelecteerEind(t->EindBasis);
  update();
  Post(WM_DraaischijfSpoor);
  return t;
}

void TDraaischijf::VerwijderSpoor() {
  if (!GekozenSpoor) return;
  auto it = std::find(Sporen.begin(), Sporen.end(), GekozenSpoor);
  if (it != Sporen.end()) Sporen.erase(it);
  // The selection goes first: SelecteerEind recolours the old end, which must still exist at that
  // moment.
  SelecteerEind(nullptr);
  delete GekozenSpoor->EindBasis;
  delete GekozenSpoor->EindOverkant;
  delete GekozenSpoor;
  GekozenSpoor = nullptr;
  // Renumbering closes the gap. After removing the second of three tracks, the third becomes
  // connection 2 and is addressed as such from then on.
  for (size_t i = 0; i < Sporen.size(); ++i) Sporen[i]->Aansluitnummer = static_cast<uint8_t>(i + 1);
  update();
}

bool TDraaischijf::HeeftSporen(bool SelecteerEerste) {
  if (Sporen.empty()) return false;
  // A simulated left click takes the same path as a real one, so the selection and the message to
  // the window come along.
  if (Tekenvenster && SelecteerEerste) VerwerkEindKlik(Sporen[0]->EindBasis, TMouseButton::mbLeft, platform::ssLeft, 0, 0);
  return true;
}

void TDraaischijf::SelecteerEind(TDraaiEind* Eind) {
  if (GeselecteerdEind) GeselecteerdEind->ZetKleuren(Color, backColor);
  GeselecteerdEind = Eind;
  if (Eind) Eind->ZetKleuren(backColor, Color);
}

// A track covers two positions, its own and the one 24 further: position 30 finds track 30 or
// track 6. With AlleenOverkant the second match needs a track that has an opposite end. The first
// match in list order wins.
TItem* TDraaischijf::ZoekSpoor(int p, bool AlleenOverkant) const {
  const int overkant = Rond48(p + 24);
  for (TItem* t : Sporen) {
    if (t->Spoornummer == p) return t;
    if (t->Spoornummer == overkant && (!AlleenOverkant || t->Overkant)) return t;
  }
  return nullptr;
}

TItem* TDraaischijf::ZoekSpoorBijEind(const QWidget* Eind) const {
  for (TItem* t : Sporen)
    if (Eind && (t->EindBasis == Eind || t->EindOverkant == Eind)) return t;
  return nullptr;
}

// Gives 0, which is outside 1..48, for an end that belongs to no track. The opposite end of track
// 30 gives 6.
int TDraaischijf::GeefEindPositie(const QWidget* Eind) const {
  for (TItem* t : Sporen) {
    if (Eind && t->EindBasis == Eind) return t->Spoornummer;
    if (Eind && t->EindOverkant == Eind) return Rond48(t->Spoornummer + 24);
  }
  return 0;
}

// With a control window the tracks are those of the copy, so occupancy is kept there.
std::vector<TItem*>& TDraaischijf::GeefSporen() {
  if (TDraaischijf* k = Kopie()) return k->Sporen;
  return Sporen;
}

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

uint16_t TDraaischijf::GetWisselNummer() const {
  switch (DraaischijfType) {
    case dtSimpel:
      return Nummer1;
    case dtDraai15:
    case dtRoco: {
      // While Nummers[1] is still 0, the first item is read from the text itself: "12r|13g" gives
      // 12. A text without a bar gives 0 in that case.
      if (Nummers[1] != 0 || NummersTekst.find('|') == std::string::npos) return Nummers[1];
      const std::string eerste = NummersTekst.substr(0, NummersTekst.find('|'));
      int v = 0;
      return !eerste.empty() && Getal(eerste.substr(0, eerste.size() - 1), v) ? static_cast<uint16_t>(v) : 0;
    }
    case dtMarklin:
      return static_cast<uint16_t>((MarklinAdres15 ? 225 : 209) + (MarklinEDiTS ? 3 : 0));
    case dtFleischmann:
      return FleischmannAdres;
  }
  platform::Bericht("TDraaischijf.GetWisselNummer nog aanvullen!");
  return 0;
}

// Writes pairs of number and letters, all separated by ESC: 12 ESC RA ESC 13 ESC R.
void TDraaischijf::GetDraaiNummersPlusRichting(std::string& Tekst) const {
  Tekst.clear();
  auto voeg = [&Tekst](uint16_t n, const std::string& letters) {
    if (!Tekst.empty()) Tekst += '\x1B';
    Tekst += std::to_string(n) + '\x1B' + letters;
  };
  switch (DraaischijfType) {
    case dtSimpel:
      if (GetWisselNummer() != 0 && Nummer2 != 0) {
        voeg(Nummer1, "RA");
        voeg(Nummer2, "RA");
      }
      return;
    case dtDraai15:
    case dtRoco: {
      const int n = DraaischijfType == dtDraai15 ? 7 : 4;
      std::vector<std::pair<uint16_t, std::string>> groep;
      for (int i = 1; i <= n; ++i) {
        if (Nummers[i] == 0) continue;
        const char l = Standen[i] == 0 ? 'R' : 'A';
        // One number may serve several functions. Its letters are then joined in one entry, so 12
        // with stand 0 and again with stand 1 becomes 12 with "RA".
        auto it = std::find_if(groep.begin(), groep.end(), [&](auto& g) { return g.first == Nummers[i]; });
        if (it == groep.end())
          groep.push_back({Nummers[i], std::string(1, l)});
        else if (it->second.find(l) == std::string::npos)
          it->second += l;
      }
      for (auto& g : groep) voeg(g.first, g.second);
      return;
    }
    case dtMarklin: {
      // Seventeen numbers cover all that Draai sends: connection 24 uses 212 + 1 + 11 = 224, which
      // is 208 + 16.
      const int basis = (MarklinAdres15 ? 224 : 208) + (MarklinEDiTS ? 3 : 0);
      for (int n = basis; n <= basis + 16; ++n) voeg(static_cast<uint16_t>(n), "RA");
      return;
    }
    case dtFleischmann:
      if (FleischmannAdres != 0) voeg(FleischmannAdres, "RA");
      return;
  }
  platform::Bericht("TDraaischijf.GetDraaiNummersPlusRichting nog aanvullen!");
}

void TDraaischijf::GeefStopPuntTekst(std::string& Tekst) const { Tekst = StopSpoor ? StopSpoor->Bezetmeldpunt : ""; }

// ---------------------------------------------------------------------------
// Hint, mouse, occupied state
// ---------------------------------------------------------------------------

void TDraaischijf::BepaalHint() {
  std::string t = "Nummer " + std::to_string(GetWisselNummer());
  MakeHintFunctieSoort(t, "\r");
  LogTekst = "Draaischijf: " + TekenUitgangNummer(Nummer1);
  MakeHintFunctieSoort(LogTekst, "\n");
  if (!IsRunTime()) {
    static const char* namen[5] = {"Aansturing: simpel", "Aansturing: Draai15", "Aansturing: M\xE4rklin", "",
                                   "Aansturing: Fleischmann"};
    if (DraaischijfType < 5 && namen[DraaischijfType][0]) t += std::string("\r") + namen[DraaischijfType];
  }
  // Outside run time the text is always shown, at run time only with ToonHint. The defect line is
  // added at run time even when the rest is hidden.
  std::string h = !IsRunTime() || ToonHint ? t : "";
  if (IsRunTime() && Defect) {
    if (!h.empty()) h += "\r\r";
    h += "Draaischijf is defect!";
  }
  ZetHint(h);
}

void TDraaischijf::VoerMuisActieUit(QObject*, TMouseButton Button, TShiftState Shift, int, int, QPoint CursorPos) {
  if (OntwerpModus || !IsRunTime()) {
    if (Button == TMouseButton::mbRight && !Tekenvenster && !IsRouteKopie) ToonPopup(CursorPos);
    return;
  }
  if (DraaischijfType == dtSimpel) {
    if (Button == TMouseButton::mbMiddle) return;
    // A click during a turn stops it, whichever of the two buttons is used. From rest the left
    // button starts stand 2 and the right one stand 1.
    if (DraaiStand != 0)
      ZetDraaiStand(0);
    else
      ZetDraaiStand(Button == TMouseButton::mbLeft ? 2 : 1);
    return;
  }
  // Shift is compared as a whole, so a double click with an extra key held does nothing. The arrow
  // cursor is the one ZetTekenvenster sets.
  if (Shift == (platform::ssLeft | platform::ssDouble) && cursor().shape() != Qt::ArrowCursor) {
    WerkBesturingBij(true);
  } else if (Shift == platform::ssRight && !IsBesturingKopie) {
    ToonPopup(CursorPos);
  }
}

void TDraaischijf::KeerBezetOm() {
  TWisselBasis::KeerBezetOm();
  if (Besturing) Besturing->ZetBezetVinkje(Bezet);
}

void TDraaischijf::Setbezet(bool Waarde) {
  TWisselBasis::Setbezet(Waarde);
  // Starts the hold after release: IsBezig keeps returning true until the tick count has passed
  // BezetTot.
  if (IsRunTime() && !Waarde) BezetTot = u_tick::GeefTickCount() + NaVrijgaveTijd;
}

void TDraaischijf::MeldAanEditor() {
  if (!OntwerpModus && !IsRunTime()) Stuur(WM_WisselGekozen, Id, 0);
}

void TDraaischijf::KiesDraaischijfSpoor() {
  u_f_drad::Tf_drad dlg(this);
  dlg.BeperkteKeuze = BeperkteKeuze;
  dlg.ZetKeuze(Gekozen);
  if (dlg.exec() == QDialog::Accepted) ZetGekozen(static_cast<uint8_t>(dlg.GeefKeuze()));
}

QDialog* TDraaischijf::MaakEigenschappenDialoog() { return new u_f_draa::Tf_draa(this); }

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

void TDraaischijf::MaakBrugMarkeringen() {
  // Makes only the markers that are still missing, so it may be called again. The round marker is
  // the front of the bridge and the square one the back.
  QWidget* ouder = parentWidget() ? parentWidget() : this;
  if (!BrugVoor) {
    BrugVoor = new TDraaiEind(ouder, true);
    BrugVoor->Sleepbaar = !Tekenvenster;
    BrugVoor->setVisible(!IsRouteKopie);
  }
  if (!BrugAchter && !Tekenvenster) {
    BrugAchter = new TDraaiEind(ouder, false);
    BrugAchter->Sleepbaar = true;
    BrugAchter->setVisible(!IsRouteKopie);
  }
}

void TDraaischijf::TekenBrug(QPainter& p) {
  // The angle runs counter-clockwise from the top, so positions run clockwise: 1 gives a full
  // circle and points up, 13 gives 270 degrees and points right.
  const double th = (49 - Positie) * M_PI / 24;
  const double s = std::sin(th), c = std::cos(th);
  // Centre and radius are stored here and read by TekenSpoor, so the bridge has to be drawn before
  // the tracks. The radius leaves 10 pixels at the edge and is kept from going below zero, since
  // it is stored unsigned.
  MiddenX = width() / 2;
  MiddenY = height() / 2;
  Straal = static_cast<uint16_t>(std::max(0, width() / 2 - 10));
  const int R = Straal;
  p.setBrush(QColor(255, 255, 0));
  p.setPen(QPen(QColor(0, 0, 0), 3));
  p.drawEllipse(QRect(QPoint(MiddenX - R / 2, MiddenY - R / 2), QPoint(MiddenX + R / 2, MiddenY + R / 2)));
  p.setPen(QPen(QColor(0, 0, 0), 4));
  const int b = R / 2 - 6;
  p.drawLine(MiddenX - RondAf(s * b), MiddenY - RondAf(c * b), MiddenX + RondAf(s * b), MiddenY + RondAf(c * b));
  if (!Tekenvenster) {
    if (!BrugVoor || !BrugAchter) MaakBrugMarkeringen();
    const int k = R / 3 - 5;
    BrugVoor->CentreerOp(x() + MiddenX - RondAf(s * k), y() + MiddenY - RondAf(c * k));
    BrugAchter->CentreerOp(x() + MiddenX + RondAf(s * k), y() + MiddenY + RondAf(c * k));
  }
}

void TDraaischijf::TekenSpoor(QPainter& p, int i) {
  TItem* t = Sporen[i];
  const int R = Straal;
  // Draws one leg from the edge of the pit at R / 2 to R, with the text on a white patch centred
  // on its outer point and the clickable end at five sixths of the radius.
  auto been = [&](int a, TDraaiEind* eind, const std::string& tekst) {
    const double th = a * M_PI / 24;
    const double s = std::sin(th), c = std::cos(th);
    p.setPen(QPen(platform::NaarQColor(Color), 2));
    const QPoint E(MiddenX - RondAf(s * R), MiddenY - RondAf(c * R));
    p.drawLine(QPoint(MiddenX - RondAf(s * (R / 2)), MiddenY - RondAf(c * (R / 2))), E);
    if (!tekst.empty()) {
      const QString q = QString::fromLatin1(tekst.c_str());
      const QFontMetrics fm(font());
      const QRect r(E.x() - fm.horizontalAdvance(q) / 2, E.y() - fm.height() / 2, fm.horizontalAdvance(q), fm.height());
      p.fillRect(r, Qt::white);
      p.drawText(r, q);
    }
    if (eind) {
      eind->CentreerOp(x() + MiddenX - RondAf(s * R * 5 / 6), y() + MiddenY - RondAf(c * R * 5 / 6));
      eind->show();
    }
  };
  const std::string tekst = Tekenvenster ? std::to_string(i + 1) + " " : (t->Tekst.empty() ? "" : t->Tekst + " ");
  been(49 - t->Spoornummer, t->EindBasis, tekst);
  if (t->Overkant) {
    // This equals 49 minus the opposite position: track 30 gives 43, which is 49 - 6, and track 6
    // gives 19, which is 49 - 30.
    const int a = t->Spoornummer >= 25 ? 73 - t->Spoornummer : 25 - t->Spoornummer;
    been(a, Tekenvenster ? nullptr : t->EindOverkant, t->TekstOverkant.empty() ? "" : t->TekstOverkant + " ");
  }
}

void TDraaischijf::Teken(QPainter& p) {
  if (!Getoond || (Pagina >= 0 && !IsOpPagina(Pagina))) return;
  if (DraaischijfType != dtSimpel && TekenUitgebreid) {
    TekenBrug(p);
    for (size_t i = 0; i < Sporen.size(); ++i) TekenSpoor(p, static_cast<int>(i));
    return;
  }
  // The two colours are swapped while the turntable is occupied, selected or active, so the plain
  // disc shows its state without a bridge.
  const bool omgekeerd = Bezet || Geselecteerd || IsDraaiend() || IsActief();
  p.setPen(QPen(platform::NaarQColor(omgekeerd ? backColor : Color), 1));
  p.setBrush(platform::NaarQColor(omgekeerd ? Color : backColor));
  p.drawEllipse(0, 0, width() - 1, height() - 1);
  if (Geselecteerd) TekenSelectieKader(p);
}

// ---------------------------------------------------------------------------
// Turning
// ---------------------------------------------------------------------------

void TDraaischijf::VerwerkEindKlik(QObject* Sender, TMouseButton, TShiftState Shift, int, int) {
  if (!(Shift & platform::ssLeft)) return;
  // The copy refuses a new goal while the original is occupied, turning or still in its hold time.
  if (IsBesturingKopie && Origineel && Origineel->IsBezig()) return;
  auto* eind = dynamic_cast<TDraaiEind*>(Sender);
  TItem* t = ZoekSpoorBijEind(eind);
  if (!t) return;
  if (Tekenvenster) {
    GekozenSpoor = t;
    SelecteerEind(eind);
    Post(WM_DraaischijfSpoor);
    return;
  }
  const int p = GeefEindPositie(eind);
  // The bridge already lies along this track with one of its ends. The goal becomes the present
  // position, so Draai starts no turn; for Draai15 it still sends the selection.
  if (p % 24 == Positie % 24) {
    DoelPositie = Positie;
  } else {
    // Takes the bridge end that has the shorter way. With the bridge at 1 and p 20 the front is 19
    // steps off, so the goal becomes 44, five steps the other way. The sum may exceed 48; Draai
    // brings it back into range.
    bool dichtbij = false;
    for (int d = 1; d <= 12; ++d)
      if (Positie == Rond48(p - d) || Positie == Rond48(p + d)) dichtbij = true;
    DoelPositie = static_cast<uint8_t>(dichtbij ? p : p + 24);
  }
  Draai(t);
  if (IsRouteKopie) {
    MeldAanEditor();
    SelecteerEind(eind);
  }
}

bool TDraaischijf::VerwerkSlepenOverEind() const {
  return !(IsBesturingKopie && Origineel && Origineel->IsBezig());
}

void TDraaischijf::VerwerkEindNeerzetten(QObject* Sender, QObject* Bron) {
  auto* eind = dynamic_cast<TDraaiEind*>(Sender);
  TItem* t = ZoekSpoorBijEind(eind);
  if (!t) return;
  // Front on the base end and back on the opposite end are the same bridge position. The other two
  // combinations need the bridge half a circle further.
  if ((Bron == BrugVoor && eind == t->EindBasis) || (Bron == BrugAchter && eind == t->EindOverkant))
    DoelPositie = t->Spoornummer;
  else
    DoelPositie = static_cast<uint8_t>(t->Spoornummer + 24);
  Draai(t);
}

// Works as a left click on the end at position p, so the bridge end with the shorter way goes
// there. A position without a track, or whose track lacks the opposite end, is ignored.
void TDraaischijf::KiesSpoor(int p) {
  if (TDraaischijf* k = Kopie()) {
    k->KiesSpoor(p);
    return;
  }
  TItem* t = ZoekSpoor(p, true);
  if (!t) return;
  ZetLaatsteKeuze(static_cast<uint8_t>(p));
  VerwerkEindKlik(t->Spoornummer == p ? t->EindBasis : t->EindOverkant, TMouseButton::mbLeft, platform::ssLeft, 0,
                  0);
}

void TDraaischijf::DraaiVoorStraat(bool a, bool b, int p) {
  if (TDraaischijf* k = Kopie()) {
    k->DraaiVoorStraat(a, b, p);
    return;
  }
  TItem* t = ZoekSpoor(p, true);
  if (!t) return;
  // Only the parity of v matters: odd brings the front to p, even the back. A false a or b each
  // flips the choice, so two of them cancel out. From 1, with only b false, v is 2 and the back is
  // taken.
  int v = GeefLaatsteKeuze() == Positie ? 2 : 1;
  if (!a) ++v;
  if (!b) ++v;
  if (!BrugVoor || !BrugAchter) MaakBrugMarkeringen();
  VerwerkEindNeerzetten(t->Spoornummer == p ? t->EindBasis : t->EindOverkant, v % 2 ? BrugVoor : BrugAchter);
}

void TDraaischijf::DraaiNaarSpoor(int Spoor, bool Richting, bool Eind) { DraaiVoorStraat(Richting, Eind, Spoor); }

// Besides a running turn, a command still waiting in the queue counts, whether it was placed by
// the element or by its copy.
bool TDraaischijf::MoetWachten() const {
  if (IsDraaiend()) return true;
  const TDraaischijf* k = Kopie();
  for (const TDraaischijf* d : {this, k}) {
    if (!d || !d->Opdrachtenrij) continue;
    const TWisselOpdrachtRij& rij = *d->Opdrachtenrij;
    for (size_t i = 0; i < rij.Aantal(); ++i)
      if (rij[i].Eigenaar.Element() == d) return true;
  }
  return false;
}

void TDraaischijf::DraaiVerder() {
  TItem* t = ZoekSpoor(DoelPositie, false);
  if (!t) return;
  // One step back against the direction makes Draai see a turn still to be made, so it sends the
  // commands again: with goal 10 reached clockwise, Positie becomes 9.
  Positie = static_cast<uint8_t>(Rond48(Positie - Richting));
  Draai(t);
}

bool TDraaischijf::IsHalveDraai() const {
  return DoelPositie == Positie || DoelPositie == Rond48(Positie + 24);
}

void TDraaischijf::ZendNummer(int i, uint16_t Puls) {
  ZendOpdracht(Nummers[i], 1, false, false, Standen[i], Puls, 0, 0, false);
  if (FunctieDecoderSoort == 5 && DraaischijfType == dtDraai15)
    ZendOpdracht(Nummers[i], 1, true, false, Standen[i], Puls, 0, 0, false);
}

void TDraaischijf::Draai(TItem* Spoor) {
  while (DoelPositie > 48) DoelPositie = static_cast<uint8_t>(DoelPositie - 48);
  // Differences below 24 are turned directly, others through the boundary between 48 and 1. From
  // 46 to 3 the difference is -43, so the direction is 1 and the bridge passes 47, 48, 1 and 2.
  // Exactly half a circle also takes the second branch: from 1 to 25 gives -1.
  const int d = DoelPositie - Positie;
  const int16_t vorige = Richting;
  if (std::abs(d) < 24)
    Richting = DoelPositie < Positie ? -1 : 1;
  else
    Richting = DoelPositie < Positie ? 1 : -1;
  const bool zelfde = DraaischijfType == dtDraai15 && DoelPositie == Positie;
  if (DoelPositie == Positie && !zelfde) return;
  // The original jumps to the goal at once. Its ZetPositie calls back into this copy, which at run
  // time returns early because DoelPositie already has that value, so the stepwise turn here keeps
  // its starting point.
  if (Origineel) Origineel->ZetPositie(DoelPositie);
  if (!DraaiTimer) {
    DraaiTimer = new QTimer(this);
    DraaiTimer->setInterval(250);
    QObject::connect(DraaiTimer, &QTimer::timeout, this, [this] { VerwerkDraaiTimer(); });
  }
  if (!zelfde) {
    // The step time must stay positive: a timer of 0 ms never ends the turn.
    if ((SimulatieInterval != 0 && SimulatieInterval != DraaiTimer->interval()) || !ActiefBezetmeldpunt.empty()) {
      if (SimulatieInterval > 0) DraaiTimer->setInterval(SimulatieInterval);
      if (DraaiTimer->interval() <= 0) DraaiTimer->setInterval(250);
    }
    DraaiTimer->start();
  }
  const int c = Spoor ? Spoor->Aansluitnummer : 0;
  switch (DraaischijfType) {
    case dtDraai15: {
      if (Nummers[1] == 0) return;
      ZendNummer(1, 0);
      // The connection number goes out in binary over numbers 2 to 5, between number 1 and the
      // direction. Connection 6 sends numbers 3 and 4; a bit that is zero sends nothing.
      const int bits[4] = {1, 2, 4, 8};
      for (int b = 0; b < 4; ++b)
        if ((c & bits[b]) && Nummers[2 + b] != 0) ZendNummer(2 + b, 0);
      if (zelfde) return;
      const uint16_t puls = Puls180 > 0 && IsHalveDraai() ? Puls180 : 0;
      if (Richting > 0) {
        if (Nummers[6] != 0) ZendNummer(6, puls);
      } else if (Nummers[7] != 0) {
        ZendNummer(7, puls);
      }
      break;
    }
    case dtMarklin: {
      const int B = (MarklinAdres15 ? 228 : 212) + (MarklinEDiTS ? 3 : 0);
      if (IsHalveDraai()) {
        ZendOpdracht(static_cast<uint16_t>(B - 2), 1, false, false, 0, 0, 0, 0, false);
        // The half-turn command carries no direction, so the drawn bridge keeps the direction of
        // the turn before, if there was one.
        if (vorige != 0) Richting = vorige;
      } else {
        ZendOpdracht(static_cast<uint16_t>(B), 1, false, false, Richting > 0 ? 1 : 0, 0, 0, 0, false);
        // Two connections share an address and differ in the stand: 5 and 6 both use 212 + 1 + 2 =
        // 215, with stand 1 for 5 and stand 0 for 6.
        ZendOpdracht(static_cast<uint16_t>(B + 1 + (c - 1) / 2), 1, false, false, c % 2 ? 1 : 0, 0, 0, 0, false);
      }
      break;
    }
    case dtRoco: {
      TDraaischijf* element = Origineel ? Origineel : this;
      // The stop track is the neighbour that the bridge passes just before its goal. The list is a
      // circle: a goal at place 0 with direction 1 gives -1, which becomes the last place.
      if (RocoVolgorde && !RocoVolgorde->empty()) {
        int plaats = 0;
        for (size_t k = 0; k < RocoVolgorde->size(); ++k)
          if ((*RocoVolgorde)[k].second == Spoor) plaats = static_cast<int>(k);
        int i = plaats - Richting;
        if (i < 0) i = static_cast<int>(RocoVolgorde->size()) - 1;
        if (i >= static_cast<int>(RocoVolgorde->size())) i = 0;
        element->StopSpoor = (*RocoVolgorde)[i].second;
      }
      if (Origineel) {
        platform::SendMessage(Origineel->parent(), WM_DraaischijfMelding, Origineel->Id, 0);
        // The wait starts afresh for each turn. The check right after it catches a stop track that
        // is occupied already, for which no new report would come.
        Origineel->StopWacht = false;
        Origineel->ControleerStopPunt();
        Origineel->DoelSpoor = Spoor;
      }
      // The direction, number 1 or 2, goes out before number 3. Number 4 follows from
      // ControleerStopPunt once the stop track has been passed.
      ZendNummer(Richting > 0 ? 1 : 2, 0);
      DoelSpoor = Spoor;
      ZetBezig(true);
      ZendNummer(3, 0);
      break;
    }
    case dtFleischmann: {
      if (FleischmannAdres == 0) return;
      if (IsHalveDraai()) {
        if (FleischmannAdres == 201) ZendOpdracht(200, 1, false, false, Richting == 1 ? 1 : 0, 0, 0, 0, false);
      } else {
        // The stand tells which end of the bridge goes to the track: 0 when the goal is the
        // track's own position. Connection 3 with address 201 uses 203.
        const bool voor = Spoor && DoelPositie == Spoor->Spoornummer;
        ZendOpdracht(static_cast<uint16_t>(FleischmannAdres + c - 1), 1, false, false, voor ? 0 : 1, 0, 0, 0, false);
      }
      break;
    }
    default:
      break;
  }
}

void TDraaischijf::VerwerkDraaiTimer() {
  if (wordtVernietigd_) return;
  // Each tick moves the drawn bridge one position. After arrival the ticks go on: the first one
  // that finds the turn finished sets EindTijd, and a tick after that time stops the timer and
  // releases the reservation of the original.
  if (Positie != DoelPositie) {
    Positie = static_cast<uint8_t>(Rond48(Positie + Richting));
    update();
    return;
  }
  // In simulation no feedback comes, so arrival of the drawn bridge is enough. Otherwise the pause
  // starts only when IsDraaiend has become false, and a needed reset holds it off.
  if ((IsDraaiend() && !Simulatie) || ResetNodig) return;
  const int64_t nu = u_tick::GeefTickCount();
  if (nu > EindTijd) {
    if (DraaiTimer) DraaiTimer->stop();
    EindTijd = GeenEind;
    if (!Origineel) return;
    Origineel->ReserveringLok = nullptr;
    Origineel->ReserveringStraat = nullptr;
    Origineel->update();
    if (Simulatie) Origineel->ZetBezig(false);
  } else if (EindTijd == GeenEind) {
    EindTijd = nu + (Origineel ? Origineel->NaDraaiTijd : NaDraaiTijd);
  }
}

// Places the bridge without turning or sending anything. The copy is set first, even when this
// object then returns because it already has that goal.
void TDraaischijf::ZetPositie(int p) {
  if (TDraaischijf* k = Kopie()) k->ZetPositie(p);
  if (p == DoelPositie && IsRunTime()) return;
  DoelPositie = static_cast<uint8_t>(p);
  Positie = static_cast<uint8_t>(p);
  if (IsRouteKopie) {
    if (TItem* t = ZoekSpoor(p, true)) SelecteerEind(t->Spoornummer == p ? t->EindBasis : t->EindOverkant);
  }
  update();
}

uint8_t TDraaischijf::GeefLaatsteKeuze() const {
  if (TDraaischijf* k = Kopie()) return k->LaatsteKeuze;
  return LaatsteKeuze;
}

void TDraaischijf::ZetLaatsteKeuze(uint8_t p) {
  LaatsteKeuze = p;
  if (TDraaischijf* k = Kopie()) k->LaatsteKeuze = p;
}

void TDraaischijf::ZetBezig(bool b) {
  if (TDraaischijf* k = Kopie()) k->ZetBezig(b);
  if (b != Bezig) {
    Bezig = b;
    update();
  }
  // A turn that has begun again cancels a running pause, so NaDraaiTijd counts from the end of the
  // last movement.
  if (IsDraaiend()) EindTijd = GeenEind;
}

bool TDraaischijf::IsDraaiend() const {
  bool r = Bezig || Positie != DoelPositie;
  // With a connection the feedback counts too: the turn lasts until the goal track reports
  // occupied and no stop track is pending.
  if (!Simulatie) r = r || (DoelSpoor && !DoelSpoor->SpoorBezet) || StopSpoor;
  if (!r)
    if (TDraaischijf* k = Kopie()) return k->IsDraaiend();
  return r;
}

// Stays true longer than IsDraaiend, because the timer of the copy also runs through the pause
// after arrival.
bool TDraaischijf::IsActief() const {
  if (IsDraaiend() || ResetNodig) return true;
  TDraaischijf* k = Kopie();
  return k && k->DraaiTimer && k->DraaiTimer->isActive();
}

bool TDraaischijf::IsBezig() const {
  if (Getbezet()) return true;
  if (!IsRunTime()) return false;
  // BezetTot 0 means no hold after freeing (WisNaloop clears it so).
  return (BezetTot > 0 && u_tick::GeefTickCount() <= BezetTot) || IsDraaiend() || ResetNodig;
}

void TDraaischijf::ZetBezetMetMelding(bool b) {
  // Changing the state through KeerBezetOm keeps the tick box in the control window in step.
  if (b != Getbezet()) KeerBezetOm();
}

void TDraaischijf::ZetResetNodig(bool b) {
  if (b == ResetNodig) return;
  ResetNodig = b;
  if (Besturing) Besturing->ZetResetNodig(b);
}

void TDraaischijf::ZetVerbinding(bool Verbonden) {
  if (DraaischijfType != dtRoco) return;
  if (TDraaischijf* k = Kopie()) {
    k->ZetVerbinding(Verbonden);
    // The tracks belong to the copy, so the goal track is taken from it and not searched for here.
    DoelSpoor = k->DoelSpoor;
    Simulatie = !Verbonden;
    return;
  }
  DoelSpoor = ZoekSpoor(DoelPositie, false);
  Simulatie = !Verbonden;
  if (!RocoVolgorde) RocoVolgorde = std::make_unique<std::vector<std::pair<std::string, TItem*>>>();
  for (TItem* t : Sporen) {
    int p = t->Spoornummer;
    while (p > 24) p -= 24;
    char sleutel[8];
    // Padding to two characters makes text order equal to number order: " 9" comes before "10".
    // Positions half a circle apart share a key, as 30 becomes 6, and only the first track with a
    // key is kept.
    std::snprintf(sleutel, sizeof sleutel, "%2d", p);
    auto it = std::lower_bound(RocoVolgorde->begin(), RocoVolgorde->end(), std::string(sleutel),
                               [](const auto& a, const std::string& s) { return a.first < s; });
    if (it != RocoVolgorde->end() && it->first == sleutel) continue;
    RocoVolgorde->insert(it, {sleutel, t});
  }
}

void TDraaischijf::VerwerkSpoorBezet(u_varrdn::TBezet* Punt, bool IsBezet) {
  std::vector<TItem*>& sporen = GeefSporen();
  for (TItem* t : sporen) {
    if (t->BezetObject != Punt) continue;
    // As long as no goal is known and nothing moves, the first report tells where the bridge is:
    // that track becomes the goal and the bridge is placed there.
    if (!DoelSpoor && !Bezig) {
      DoelSpoor = t;
      ZetPositie(t->Spoornummer);
    }
    t->SpoorBezet = IsBezet;
    // Comes after SpoorBezet is stored, since the check reads that field of the stop track.
    ControleerStopPunt();
    if (t == DoelSpoor) update();
    break;
  }
}

// Passing the stop track takes two reports: occupied sets StopWacht, and free after that ends the
// turn with number 4. StopSpoor is cleared before ZetBezig because IsDraaiend still counts it as
// turning.
void TDraaischijf::ControleerStopPunt() {
  if (!StopSpoor) return;
  if (StopWacht && !StopSpoor->SpoorBezet) {
    StopSpoor = nullptr;
    StopWacht = false;
    ZetBezig(false);
    ZendOpdracht(Nummers[4], 1, false, false, Standen[4], 0, 0, 0, true);
  } else if (!StopWacht && StopSpoor->SpoorBezet) {
    StopWacht = true;
  }
}

bool TDraaischijf::Noodstop() {
  if (!Decoders[0]) return false;
  TWisselOpdracht* r = nullptr;
  if (DraaischijfType == dtSimpel) {
    if (DraaiStand == 1) r = ZendOpdracht(Nummer1, 1, FoutAangesloten, false, 0, 0, 0, 0, true);
    if (DraaiStand == 2) r = ZendOpdracht(Nummer2, 2, FoutAangesloten2, false, 0, 0, 0, 0, true);
    DraaiStand = 0;
  } else if (DraaischijfType == dtDraai15) {
    if (Nummers[1] != 0 && IsActief()) {
      r = ZendOpdracht(Nummers[1], 1, false, false, Standen[1], 0, 0, 0, true);
      // ResetNodig keeps IsBezig and IsActief true and stops the timer from finishing, until it is
      // cleared. It is set only when the command was really created.
      if (r) ZetResetNodig(true);
    }
  }
  if (r && IsActief() && Besturing) Besturing->ToonKnipperend();
  return r != nullptr;
}

void TDraaischijf::ZetDraaiStand(uint8_t s) {
  const uint8_t o = DraaiStand;
  const bool A = AltijdZenden;
  if (s != o) {
    DraaiStand = s;
    update();
  } else if (!A) {
    return;
  }
  // Switching off comes before switching on: from stand 1 to 2, Nummer1 gets 0 first and then
  // Nummer2 gets 1. With AltijdZenden both numbers are sent even when the stand stays the same.
  if ((s == 0 || s == 2) && (o == 1 || A)) ZendOpdracht(Nummer1, 1, FoutAangesloten, false, 0, 0, 0, 0, false);
  if ((s == 0 || s == 1) && (o == 2 || A)) ZendOpdracht(Nummer2, 2, FoutAangesloten2, false, 0, 0, 0, 0, false);
  if (s == 1 && (o != 1 || A)) ZendOpdracht(Nummer1, 1, FoutAangesloten, false, 1, 0, 0, 0, false);
  if (s == 2 && (o != 2 || A)) ZendOpdracht(Nummer2, 2, FoutAangesloten2, false, 1, 0, 0, 0, false);
}

void TDraaischijf::WerkBesturingBij(bool) {
  if (Besturing) Besturing->Toon(true);
}

bool TDraaischijf::IsBesturingZichtbaar() const { return !Besturing || Besturing->Getoond; }

// Code 0 means no choice and frees the turntable; another code occupies it. The editor is told
// only when the code changes.
void TDraaischijf::ZetGekozen(uint8_t Code) {
  if (Code == Gekozen) return;
  Gekozen = Code;
  Setbezet(Code != 0);
  MeldAanEditor();
}

}  // namespace Wissels
