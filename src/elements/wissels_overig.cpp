// The smaller elements: uncoupler, buffer stop, switch, platform and arrow.
#include <QPainter>
#include <cmath>

#include "Wissels.h"
#include "berichten.h"
#include "u_f_ontk.h"
#include "u_f_stbl.h"
#include "u_tick.h"

namespace Wissels {

namespace {

// The visibility step shared by the painted elements: Enabled follows the
// visibility; a hidden element shows no hint and goes to the back once.
// Returns whether the element is to be drawn.
bool ZichtbaarheidsStap(TWisselPre& e, bool& getekend) {
  const bool zichtbaar = e.IsZichtbaar();
  if (zichtbaar != e.isEnabled()) e.setEnabled(zichtbaar);
  if (!zichtbaar) {
    e.ShowHint = e.ParentShowHint = false;
    // getekend remembers that the element was drawn since it was last hidden, so lower() runs once
    // per hiding and not at each paint.
    if (getekend) {
      getekend = false;
      e.lower();
    }
    return false;
  }
  e.ParentShowHint = true;
  getekend = true;
  return true;
}

// A filled ellipse in the bounding box (x1, y1)-(x2, y2), right and bottom excluded.
void Ellips(QPainter& p, int x1, int y1, int x2, int y2) {
  // A QRect made from two corner points includes both of them, hence the -1: the box (3, 0)-(10,
  // 6) covers x 3 to 9 and y 0 to 5.
  p.drawEllipse(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
}

QImage MaakLamp(bool aan) {
  QImage img(12, 12, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so it must be filled before the disc is drawn on it.
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setPen(QColor(64, 64, 64));
  p.setBrush(aan ? QColor(255, 255, 0) : QColor(128, 128, 128));
  p.drawEllipse(QRect(1, 1, 9, 9));
  return img;
}
}  // namespace

// ======================================================================
// TOntkoppel
// ======================================================================

TOntkoppel::TOntkoppel(QWidget* parent) : TWisselBasis(parent) {
  TypeString = "O1";
  BepaalHint();
}

// The number is part of both the hint and the log text, so they are rebuilt with it.
void TOntkoppel::SetOntkoppelNummer(uint16_t n) {
  OntkoppelNummer = n;
  BepaalHint();
}

// Texts other than O1 to O4 are ignored without a message, which lets the last branch in Teken
// stand for O4.
void TOntkoppel::SetOntkoppelTypeString(const std::string& Tekst) {
  if (Tekst == TypeString) return;
  if (Tekst != "O1" && Tekst != "O2" && Tekst != "O3" && Tekst != "O4") return;
  TypeString = Tekst;
  update();
}

void TOntkoppel::ZetToonBezet(bool Waarde) {
  if (Waarde == ToonBezet) return;
  ToonBezet = Waarde;
  update();
}

// The base class has to flip the state first; ToonBezet then follows the new value read through
// Getbezet.
void TOntkoppel::KeerBezetOm() {
  TWisselBasis::KeerBezetOm();
  ZetToonBezet(Getbezet());
}

// A left click sends the operating value directly, so the one-second limit of StuurOntkoppel
// neither holds for it nor is restarted by it.
void TOntkoppel::VoerMuisActieUit(QObject*, TMouseButton Button, TShiftState, int, int, QPoint CursorPos) {
  if (Button == TMouseButton::mbLeft && !OntwerpModus)
    ZendOpdracht(OntkoppelNummer, 1, false, false, RechtOfAfbuigend, 0, 0, 0, false);
  else if (Button == TMouseButton::mbRight)
    ToonPopup(CursorPos);
}

void TOntkoppel::MeldAanEditor() {
  if (OntwerpModus || IsRunTime()) return;
  Stuur(WM_OntkoppelGekozen, Id, 0);
}

// With Beperkt, a repeat within 1000 ticks of the last command sent here is dropped: after a send
// at tick 5000, calls up to 5999 do nothing and one at 6000 sends again. Calls without Beperkt get
// through at once but restart the limit too.
void TOntkoppel::StuurOntkoppel(bool Beperkt) {
  const int64_t nu = u_tick::GeefTickCount();
  if (Beperkt && nu < VolgendeOpdracht) return;
  ZendOpdracht(OntkoppelNummer, 1, false, false, RechtOfAfbuigend, 0, InCentraleGedefinieerd ? 11 : 0, 0, false);
  VolgendeOpdracht = nu + 1000;
}

// Plans the command that ends the uncoupling by adding it to Lijst with its due tick. The
// element's own Ontkoppeltijd goes before StandaardTijd, but the standard time is used only for an
// uncoupler defined in the command station; another one without its own time gets no planned
// command. A missing list or a time of 0 or less plans nothing.
void TOntkoppel::ZetTerugOpdracht(TGetimedeOpdrachten* Lijst) {
  if (!InCentraleGedefinieerd && Ontkoppeltijd == 0) return;
  const int64_t tijd = Ontkoppeltijd != 0 ? Ontkoppeltijd : StandaardTijd;
  if (!Lijst || tijd <= 0) return;
  auto r = std::make_unique<TWisselOpdracht>();
  r->Decoder = GeefDecoder(1);
  r->Nummer = OntkoppelNummer;
  r->Prioriteit = 1;
  r->IsOntkoppel = true;
  r->Code = 255;
  r->EcosSoort = 0;
  if (InCentraleGedefinieerd) {
    // The command station switches back itself at its uncoupling time.
    r->Stand = RechtOfAfbuigend != 0 ? 1 : 0;
    r->EcosStand = 0;
  } else {
    r->Stand = RechtOfAfbuigend == 0 ? 1 : 0;   // the opposite of the operating value
    r->EcosStand = 255;                          // none
  }
  // Called at tick 10000 with a time of 500, this stores "10500"; ownership of the record moves to
  // the list.
  Lijst->emplace_back(std::to_string(u_tick::GeefTickCount() + tijd), std::move(r));
}

// Both texts contain the direction, so code that changes RechtOfAfbuigend or the number has to
// call this again. The hint separates its lines with \r, the log text with \n.
void TOntkoppel::BepaalHint() {
  const std::string richting = RechtOfAfbuigend != 0 ? " (afbuigend)" : " (rechtdoor)";
  std::string H = "Nummer " + std::to_string(OntkoppelNummer) + richting;
  std::string L = "Ontkoppelaar: " + TekenUitgangNummer(OntkoppelNummer) + richting;
  MakeHintFunctieSoort(H, "\r");
  MakeHintFunctieSoort(L, "\n");
  LogTekst = L;
  ZetHintVolgensModus(H);
}

// In design mode only another uncoupler is accepted, because the drop takes over its type; in the
// other modes the base class decides.
bool TOntkoppel::VerwerkSlepenOver(QObject* Bron) {
  if (!OntwerpModus) return TWisselPre::VerwerkSlepenOver(Bron);
  auto* o = dynamic_cast<TOntkoppel*>(Bron);
  return o && o != this;
}

// The dropped uncoupler serves as a pattern: this element keeps its page and position and takes
// only the type. Equal types change nothing and send no message.
void TOntkoppel::VerwerkNeerzetten(TWisselPre* Bron) {
  auto* o = dynamic_cast<TOntkoppel*>(Bron);
  if (!o || o->TypeString == TypeString) return;
  WijzigPlaatsing(Pagina, x(), y(), o->TypeString, false, true);
  Stuur(WM_ElementVerplaatst);
}

QDialog* TOntkoppel::MaakEigenschappenDialoog() { return new u_f_ontk::Tf_ontk(this); }

// The type turns the symbol: the line is vertical for O1 and O3 and horizontal for O2 and O4, with
// the disc at its top, right, bottom or left end for O1 to O4 in turn. The coordinates are fixed
// for a 12 by 12 element.
void TOntkoppel::Teken(QPainter& p) {
  if (!ZichtbaarheidsStap(*this, Getekend)) return;
  p.setPen(QPen(platform::NaarQColor(KleurLijn), 1));
  p.setBrush(platform::NaarQColor(ToonBezet ? KleurBezet : KleurVrij));
  const std::string& t = TypeString;
  if (t == "O1" || t == "O3")
    p.drawLine(6, 0, 6, 12);
  else
    p.drawLine(0, 6, 12, 6);
  if (t == "O1") Ellips(p, 3, 0, 10, 6);
  else if (t == "O2") Ellips(p, 6, 3, 12, 10);
  else if (t == "O3") Ellips(p, 3, 6, 10, 12);
  else Ellips(p, 0, 3, 6, 10);
  if (Geselecteerd) TekenSelectieKader(p);
}

// ======================================================================
// TStootBlok
// ======================================================================

TStootBlok::TStootBlok(QWidget* parent) : TWisselPre(parent) { BerekenPunten(); }

void TStootBlok::SetLijnDikte(TWisselLijnDikte Waarde) {
  if (Waarde == LijnDikte) return;
  LijnDikte = Waarde;
  GrootteGezien = QSize(0, 0);
  update();
}

void TStootBlok::SetRichting(TStootBlokRichting Waarde) {
  if (Waarde == Richting) return;
  Richting = Waarde;
  BerekenPunten();
  update();
}

void TStootBlok::ZetKleur(TColor Waarde) {
  if (Waarde == Kleur) return;
  Kleur = Waarde;
  update();
}

// Derives the ends of the bar from the present size with integer division, starting at about a
// quarter and ending a little past three quarters. At 12 by 12 the horizontal bar runs from (3, 7)
// to (11, 7). sbrUnknown leaves the earlier points as they are.
void TStootBlok::BerekenPunten() {
  const int W = width(), H = height();
  switch (Richting) {
    case sbrHorizontaal:
      BeginPunt = {W / 4, H / 2 + 1};
      EindPunt = {W - W / 4 + 2, H / 2 + 1};
      break;
    case sbrVerticaal:
      BeginPunt = {W / 2 + 1, H / 4};
      EindPunt = {W / 2 + 1, H - H / 4 + 2};
      break;
    // Diagonal from upper left to lower right: (4, 4) to (10, 10) at 12 by 12. The next case
    // mirrors it, from (10, 4) to (4, 10).
    case sbrLBRO:
      BeginPunt = {W / 4 + 1, H / 4 + 1};
      EindPunt = {W - (W / 4 + 1) + 2, H - (H / 4 + 1) + 2};
      break;
    case sbrRBLO:
      BeginPunt = {W - (W / 4 + 1) + 2, H / 4 + 1};
      EindPunt = {W / 4 + 1, H - (H / 4 + 1) + 2};
      break;
    case sbrUnknown:
      break;
  }
}

// Outside design mode a buffer stop refuses each drag itself, without asking the base class as
// TOntkoppel does.
bool TStootBlok::VerwerkSlepenOver(QObject* Bron) {
  if (!OntwerpModus) return false;
  auto* s = dynamic_cast<TStootBlok*>(Bron);
  return s && s != this;
}

void TStootBlok::VerwerkNeerzetten(TWisselPre* Bron) {
  auto* s = dynamic_cast<TStootBlok*>(Bron);
  if (!s || s->Richting == Richting) return;
  SetRichting(s->Richting);
  Stuur(WM_ElementVerplaatst);
}

QDialog* TStootBlok::MaakEigenschappenDialoog() { return new u_f_stbl::Tf_stbl(this); }

void TStootBlok::Teken(QPainter& p) {
  // A hidden buffer stop is merely not drawn; its enabled state and stacking order are not touched
  // here.
  if (!IsZichtbaar()) return;
  // The size may have changed since the points were last set, so they are derived again at each
  // paint.
  BerekenPunten();
  GrootteGezien = size();
  // Only a LijnDikte of 2 gives the thin pen; every other value draws 3 wide. The flat cap keeps
  // the bar from growing beyond its end points.
  p.setPen(QPen(platform::NaarQColor(Kleur), LijnDikte == 2 ? 2 : 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  p.drawLine(BeginPunt, EindPunt);
  if (Geselecteerd) TekenSelectieKader(p);
}

// ======================================================================
// TSchakelaar
// ======================================================================

TSchakelaar::TSchakelaar(QWidget* parent) : TWisselBasis(parent) {
  ToonLamp();
  BepaalHint();
}

// Renders the lamp once per change, so that Teken only has to copy the image. Code that sets Aan
// directly must call this afterwards.
void TSchakelaar::ToonLamp() {
  lamp_ = MaakLamp(Aan);
  update();
}

// Changes the state, redraws the lamp, reports the logical action and sends the command, in that
// order. An unchanged value goes through only when AltijdZenden, SchakelAltijd or InitZenden is
// set.
void TSchakelaar::SetAan(bool Waarde) {
  if (Waarde == Aan && !AltijdZenden && !SchakelAltijd && !InitZenden) return;
  Aan = Waarde;
  ToonLamp();
  // A switch with DinPuls set does nothing beyond the lamp when it goes off: neither the action
  // nor the output hears of it, unless InitZenden is still set.
  if (DinPuls != 0 && !Aan && !InitZenden) return;
  // Invert turns the reported value round: Aan true with Invert true reports 0.
  if (LogActie > 0) Stuur(WM_LogischeActie, LogActie, (Aan != Invert) ? 1 : 0);
  TWisselOpdracht* r;
  // Here the position travels as 11 for on or 10 for off, and FoutAangesloten is not passed on.
  // The other branch sends 1 or 0 together with that flag.
  if (FunctieDecoderSoort == 11 && InCentraleGedefinieerd)
    r = ZendOpdracht(SchakelNr, 1, false, false, 0, 0, static_cast<uint16_t>(Aan ? 11 : 10), 0, false);
  else
    r = ZendOpdracht(SchakelNr, 1, FoutAangesloten, false, Aan ? 1 : 0, 0, 0, 0, false);
  // Without a record InitZenden stays set, so the next SetAan tries again even if the value is
  // unchanged.
  if (r) InitZenden = false;
}

void TSchakelaar::SetHintTekst(const std::string& Tekst) {
  if (Tekst == HintTekst) return;
  HintTekst = Tekst;
  BepaalHint();
}

// Packs four flags into bits 0 to 3, in the order ZetSamenGesteld unpacks them: SchakelAltijd with
// Invert gives 1 + 8 = 9.
uint8_t TSchakelaar::GeefSamenGesteld() const {
  return static_cast<uint8_t>((SchakelAltijd ? 1 : 0) | (OnZichtbaar ? 2 : 0) | (UitNaStraat ? 4 : 0) |
                              (Invert ? 8 : 0));
}

// Overwrites all four flags, a clear bit turning its flag off. Higher bits are ignored, and
// nothing is redrawn or sent.
void TSchakelaar::ZetSamenGesteld(uint8_t Waarde) {
  SchakelAltijd = Waarde & 1;
  OnZichtbaar = Waarde & 2;
  UitNaStraat = Waarde & 4;
  Invert = Waarde & 8;
}

// Shows an action's outcome without going through SetAan, which could report an action or send a
// command in turn. Invert works both ways: outcome true with Invert set makes Aan false, and
// MeldLogischeActie would report that as 1 again.
void TSchakelaar::ToonActieUitkomst(bool Waarde) {
  const bool v = Waarde != Invert;
  if (v == Aan) return;
  Aan = v;
  ToonLamp();
}

void TSchakelaar::MeldLogischeActie() {
  if (LogActie > 0) Stuur(WM_LogischeActie, LogActie, (Aan != Invert) ? 1 : 0);
}

void TSchakelaar::VerwerkTerugmelding(uint8_t Waarde, uint16_t) {
  bool stand = Waarde & 1;
  // For decoder kinds other than 11, a reversed connection turns the reported bit round, so a 0
  // then means on.
  if (FunctieDecoderSoort != 11 && FoutAangesloten) stand = !stand;
  if (stand == Aan) return;
  // The output already has this state, so permission to send is withdrawn while SetAan updates the
  // lamp and the logical action. It must be given back before returning.
  ZendenToegestaan = false;
  SetAan(stand);
  ZendenToegestaan = true;
}

// Borrows AltijdZenden because SetAan may otherwise return at once for an unchanged value, then
// restores the setting. A switch with DinPuls that is off is still held back there.
void TSchakelaar::StuurStandOpnieuw() {
  const bool was = AltijdZenden;
  AltijdZenden = true;
  SetAan(Aan);
  AltijdZenden = was;
}

void TSchakelaar::VoerMuisActieUit(QObject*, TMouseButton Button, TShiftState Shift, int, int, QPoint CursorPos) {
  // The comparison is exact: with a further key held, this is treated as an ordinary click.
  if (Shift == (platform::ssShift | platform::ssLeft)) {
    BeginSlepen();
    return;
  }
  if (Button == TMouseButton::mbLeft) {
    if (LogActieToon > 0) {
      platform::Bericht(
          "Deze schakelaar toont de uitkomst van een logische actie. De stand kan hier niet worden gewijzigd!");
      return;
    }
    SetAan(!Aan);
    // In the route editor an occupied switch is reported after the click, when Aan already has its
    // new value.
    if (!OntwerpModus && !IsRunTime() && Getbezet()) MeldAanEditor();
  } else if (Button == TMouseButton::mbRight) {
    if (LogActieToon > 0) {
      platform::Bericht(
          "Deze schakelaar toont de uitkomst van een logische actie. Opnemen in een wisselstraat is niet "
          "toegestaan!");
      return;
    }
    ToonPopup(CursorPos);
  }
}

void TSchakelaar::MeldAanEditor() {
  if (OntwerpModus || IsRunTime()) return;
  ZetGeselecteerd(false);
  Stuur(WM_SchakelaarGeklikt, Id, 0);
}

void TSchakelaar::BepaalHint() {
  LogTekst.clear();
  std::string T;
  // A switch with a logical action and no number is described by that action alone, and LogTekst
  // then stays empty.
  const bool nummer = SchakelNr != 0 || LogActie == 0;
  if (nummer) {
    T = "Nummer " + std::to_string(SchakelNr);
    LogTekst = "Schakelaar: " + TekenUitgangNummer(SchakelNr);
  } else {
    T = "Logische actie";
  }
  if (!IsRunTime() && FoutAangesloten) T += "(fout)";
  if (nummer) {
    MakeHintFunctieSoort(T, "\r");
    MakeHintFunctieSoort(LogTekst, "\n");
  }
  std::string hint = (!IsRunTime() || ToonHint) ? T : "";
  // The user's own text comes first and is shown at run time even when ToonHint is off; a blank
  // line separates it from the generated part, as in "Lamp\r\rNummer 5".
  if (!HintTekst.empty()) hint = HintTekst + (hint.empty() ? "" : "\r\r" + hint);
  ZetHint(hint);
}

void TSchakelaar::Teken(QPainter& p) {
  if (!ZichtbaarheidsStap(*this, Getekend)) return;
  if (width() != 12 || height() != 12) resize(12, 12);
  p.drawImage(0, 0, lamp_);
  if (Geselecteerd) TekenSelectieKader(p);
}

// ======================================================================
// TPerron
// ======================================================================

TPerron::TPerron(QWidget* parent) : TWisselPre(parent) { SetPunten("0,0,18,0,18,16,0,16"); }

// Reads "x,y,x,y,..." into Punten and fits the element around the points. The old points are
// dropped first, so an empty text leaves none.
void TPerron::SetPunten(const std::string& Tekst) {
  AantalPunten = 0;
  int maxX = 0, maxY = 0;
  std::string rest = Tekst;
  // Cuts the next piece off rest. A piece that is not wholly a number gives -1: "12a" parses as 12
  // but stops at position 2 of 3. Negative coordinates are refused by the same test below.
  auto volgend = [&rest]() {
    size_t k = rest.find(',');
    std::string stuk = rest.substr(0, k);
    rest = k == std::string::npos ? std::string() : rest.substr(k + 1);
    try {
      size_t pos = 0;
      int v = std::stoi(stuk, &pos);
      return pos == stuk.size() ? v : -1;
    } catch (...) {
      return -1;
    }
  };
  // At most 25 points are taken; text beyond them is ignored.
  while (!rest.empty() && AantalPunten < 25) {
    const int x = volgend();
    if (x < 0) continue;
    // A last x without a y makes no point.
    if (rest.empty()) break;
    const int y = volgend();
    if (y < 0) continue;
    Punten[AantalPunten++] = QPoint(x, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  // The extra 2 leaves room for the border: the constructor's points reach 18 and 16, giving 20 by
  // 18. If one of the maxima is 0 the size stays as it was.
  if (maxX != 0 && maxY != 0) resize(maxX + 2, maxY + 2);
  update();
}

std::string TPerron::GetPunten() const {
  std::string s;
  for (int i = 0; i < AantalPunten; ++i) {
    if (i) s += ",";
    s += std::to_string(Punten[i].x()) + "," + std::to_string(Punten[i].y());
  }
  return s;
}

void TPerron::SetKleurRand(TColor Waarde) {
  if (Waarde == KleurRand) return;
  KleurRand = Waarde;
  update();
}

void TPerron::SetKleurOpvul(TColor Waarde) {
  if (Waarde == KleurOpvul) return;
  KleurOpvul = Waarde;
  update();
}

void TPerron::SetLijnDikte(uint8_t Waarde) {
  if (Waarde == LijnDikte) return;
  LijnDikte = Waarde;
  update();
}

void TPerron::Teken(QPainter& p) {
  const bool zichtbaar = IsZichtbaar();
  if (zichtbaar != isEnabled()) setEnabled(zichtbaar);
  // A platform goes to the back when it reappears, not when it is hidden: NaarAchter notes the
  // hidden spell and the next visible paint calls lower() once.
  if (!zichtbaar) {
    NaarAchter = true;
    return;
  }
  if (NaarAchter) {
    NaarAchter = false;
    lower();
  }
  p.setPen(QPen(platform::NaarQColor(KleurRand), LijnDikte));
  p.setBrush(platform::NaarQColor(KleurOpvul));
  p.drawPolygon(Punten.data(), AantalPunten);
  if (Geselecteerd) TekenSelectieKader(p);
}

// ======================================================================
// TPijl
// ======================================================================

TPijl::TPijl(QWidget* parent) : TWisselPre(parent) {}

// A negative Pagina means every page. ToonAltijd overrides only the occupied condition, not
// Getoond or the page.
bool TPijl::IsZichtbaar() const {
  return Getoond && (Pagina < 0 || IsOpPagina(Pagina)) && (!ToonAlleenBezet || Bezet || ToonAltijd);
}

void TPijl::SetBezet(bool Waarde) {
  if (Waarde == Bezet) return;
  Bezet = Waarde;
  // Mirroring lasts no longer than the occupation, so the next one starts in the direction of
  // Graden again.
  if (!Waarde) Spiegelen = false;
  update();
}

void TPijl::SetGraden(int Waarde) {
  // Angles are not wrapped: 360 is ignored and does not become 0.
  if (Waarde < 0 || Waarde > 359 || Waarde == Graden) return;
  Graden = static_cast<uint16_t>(Waarde);
  update();
}

void TPijl::SetGrootte(int Waarde) {
  if (Waarde < 1 || Waarde > 3 || Waarde == GetGrootte()) return;
  // Sizes 1 to 3 are stored as a radius of 3 to 5 pixels, which Hoeken uses around the centre of
  // the 12 by 12 element.
  InterneGrootte = static_cast<uint8_t>(Waarde + 2);
  resize(12, 12);
  update();
}

void TPijl::SetPijlkleurBzt(TColor Waarde) {
  if (Waarde == PijlkleurBzt) return;
  PijlkleurBzt = Waarde;
  update();
}

void TPijl::SetPijlkleurVrij(TColor Waarde) {
  if (Waarde == PijlkleurVrij) return;
  PijlkleurVrij = Waarde;
  update();
}

void TPijl::SetSpiegelen(bool Waarde) {
  if (Waarde == Spiegelen) return;
  Spiegelen = Waarde;
  update();
}

void TPijl::SetToonAlleenBezet(bool Waarde) {
  if (Waarde == ToonAlleenBezet) return;
  ToonAlleenBezet = Waarde;
  update();
}

void TPijl::ZetBlokNummer(uint16_t Nummer) {
  BlokNummer = Nummer;
  HeeftBlok = Nummer != 0;
}

// Places the tip and the two rear corners on a circle around the centre. In punt, 0 degrees is
// straight down and 90 is right, so 180 - Graden makes Graden run clockwise from the top. With
// radius 5 at 12 by 12, Graden 90 puts the tip at (11, 6); Spiegelen turns it to the opposite
// side.
std::array<QPoint, 3> TPijl::Hoeken() const {
  const int cx = width() / 2, cy = height() / 2, r = InterneGrootte;
  auto punt = [&](int a) {
    const double rad = a * M_PI / 180.0;
    return QPoint(cx + Rond(std::sin(rad) * r), cy + Rond(std::cos(rad) * r));
  };
  int a = Spiegelen ? 360 - Graden : 180 - Graden;
  while (a < 0) a += 360;
  const QPoint p1 = punt(a);
  // The rear corners lie 135 degrees to either side of the tip: first 135 on, then 270 back.
  a += 135;
  while (a > 359) a -= 360;
  const QPoint p2 = punt(a);
  a -= 270;
  while (a < 0) a += 360;
  return {p1, p2, punt(a)};
}

void TPijl::VoerMuisActieUit(QObject*, TMouseButton, TShiftState Shift, int, int, QPoint) {
  if (Shift == (platform::ssLeft | platform::ssDouble)) Stuur(WM_PijlDubbelklik, BlokNummer, Id);
}

void TPijl::Teken(QPainter& p) {
  if (!ZichtbaarheidsStap(*this, Getekend)) return;
  // Outline and fill end in the colour of the present state.
  const QColor kleur = platform::NaarQColor(Bezet ? PijlkleurBzt : PijlkleurVrij);
  const auto h = Hoeken();
  p.setPen(QPen(kleur, 1));
  p.setBrush(kleur);
  p.drawPolygon(h.data(), 3);
  if (Geselecteerd) TekenSelectieKader(p);
}

}  // namespace Wissels
