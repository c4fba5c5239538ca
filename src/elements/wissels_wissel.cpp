// TWissel: the turnout's state, its drive commands, claims, sets, timers,
// hint and mouse action. Its geometry and painting are in
// wissels_wisseltekening.cpp.
#include <QApplication>
#include <algorithm>

#include "Wissels.h"
#include "berichten.h"
#include "u_f_wisf.h"
#include "u_tick.h"

namespace Wissels {

namespace {

// Drive letters of a double-slip position: false = R (0), true = A (1).
std::pair<bool, bool> Patroon(uint8_t stand, char letter) {
  // Position 3 and any value outside 4 to 6 keep both drives at R.
  std::pair<bool, bool> p{false, false};
  switch (stand) {
    case 4: p = {true, true}; break;
    case 5: p = {false, true}; break;
    case 6: p = {true, false}; break;
    default: break;
  }
  // Type W has its two drives the other way round: position 5 is R A for the other letters but A R
  // for W.
  if (letter == 'W' && (stand == 5 || stand == 6)) std::swap(p.first, p.second);
  return p;
}

// Inverse of Patroon for positions 3 to 6. For W, position 5 became A R; that reads as 6 here and
// is swapped back to 5.
uint8_t StandVanPatroon(std::pair<bool, bool> p, char letter) {
  uint8_t s = 3;
  if (p.first && p.second) s = 4;
  else if (!p.first && p.second) s = 5;
  else if (p.first && !p.second) s = 6;
  if (letter == 'W' && (s == 5 || s == 6)) s = s == 5 ? 6 : 5;
  return s;
}

// Reduces a reported value to bit 0 and turns it round for a reversed connection, so 1 with inv
// gives 0.
uint8_t D(uint8_t x, bool inv) { return inv ? static_cast<uint8_t>(1 - (x & 1)) : static_cast<uint8_t>(x & 1); }
}  // namespace

TWissel::TWissel(QWidget* parent) : TWisselBasis(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

TWissel::~TWissel() = default;

// One character names a three-way (1 to 8), a crossing (A to J) or a double slip (W to Z). Two
// characters must combine one of 3 and 4 with one of 1, 2, 5 and 6, in either order: "46" is
// valid, "34" is not.
bool TWissel::IsGeldigeTypeString(const std::string& t) {
  if (t.size() == 1) {
    const char c = t[0];
    return (c >= '1' && c <= '8') || (c >= 'A' && c <= 'J') || (c >= 'W' && c <= 'Z');
  }
  if (t.size() == 2) {
    const char a = t[0], b = t[1];
    auto rand = [](char c) { return c == '1' || c == '2' || c == '5' || c == '6'; };
    auto diag = [](char c) { return c == '3' || c == '4'; };
    return (diag(a) && rand(b)) || (rand(a) && diag(b));
  }
  return false;
}

// Letters E to J have no position to switch; StuurStand returns at once for them.
bool TWissel::IsVasteKruising() const {
  const char l = Letter();
  return TypeString.size() == 1 && l >= 'E' && l <= 'J';
}

bool TWissel::IsEngels() const {
  const char l = Letter();
  return TypeString.size() == 1 && l >= 'W' && l <= 'Z';
}

// The type text is the leading value: WisselType and BeenCodes are derived from it. Invalid text
// gives a message and changes nothing.
void TWissel::SetWisselTypeString(const std::string& Tekst) {
  if (Tekst == TypeString) return;
  if (!IsGeldigeTypeString(Tekst)) {
    platform::Bericht("Ongeldig wisseltypestring " + Tekst);
    return;
  }
  TypeString = Tekst;
  // Must be cleared first: SetWisselType would otherwise see a change between two known types and
  // put its default text in place of this one.
  WisselType = wtGeen;
  if (Tekst.size() == 1 && Tekst[0] >= '1' && Tekst[0] <= '8') {
    SetWisselType(wtDrieweg);
  } else if (Tekst.size() == 2) {
    BeenCodes = Tekst;
    SetWisselType(wtNormaal);
  } else {
    SetWisselType(wtKruising);
  }
  if (OntwerpModus && !IsRunTime()) {
    if (IsEngels())
      StuurStand(wsKrRecht1);
    else if (WisselType != wtKruising || (Letter() >= 'A' && Letter() <= 'D'))
      StuurStand(wsRechtdoor);
  }
  // A double slip uses positions 3 to 6, so 0 has to be replaced outside design mode too.
  if (IsEngels() && Stand == 0) StuurStand(wsKrRecht1);
}

// Changing between known types also replaces the type text by a default. The nested
// SetWisselTypeString clears WisselType and calls back here, where the first test then fails, so
// the recursion ends after one round.
void TWissel::SetWisselType(TWisselType Type) {
  if (WisselType != wtGeen && Type != WisselType) {
    if (Type == wtNormaal) SetWisselTypeString("46");
    else if (Type == wtDrieweg) SetWisselTypeString("1");
    else if (Type == wtKruising) SetWisselTypeString("A");
    else KruisingVariant = 0;
  }
  WisselType = Type;
  BerekenLijnen();
  BepaalHint();
  update();
}

void TWissel::SetLijnDikte(TWisselLijnDikte Waarde) {
  if (Waarde == LijnDikte) return;
  LijnDikte = Waarde;
  GeomBreedte = GeomHoogte = 0;
  BerekenLijnen();
  update();
}

void TWissel::ZetKleur(TColor& Veld, TColor Waarde) {
  if (Veld == Waarde) return;
  Veld = Waarde;
  update();
}

void TWissel::ZetWisselNummer(uint16_t n) {
  WisselNummer = n;
  BepaalHint();
}

void TWissel::ZetNummerDrieweg(uint16_t n) {
  NummerDrieweg = n;
  BepaalHint();
}

void TWissel::ZetDubbelEnkel(bool Waarde) {
  if (Waarde == DubbelEnkel) return;
  DubbelEnkel = Waarde;
  BerekenLijnen();
  update();
}

// Only a double slip has a variant; any other type gets 0 whatever is asked.
void TWissel::ZetDubbeleKruisingVariant(uint8_t v) {
  if (!IsEngels()) {
    KruisingVariant = 0;
    return;
  }
  if (v == KruisingVariant) return;
  KruisingVariant = v;
  update();
}

// ---- positions and commands ----

void TWissel::ZetStand(uint8_t s) {
  // The network claim and the sent mark are dropped before the position is checked, so even a
  // refused position clears them. Accepted are 0 and 1 for any type, 2 for a three-way and 3 to 6
  // for a double slip.
  ZetNetwerkClaim(false);
  Verzonden = false;
  const bool ok = s <= 1 || (s == 2 && WisselType == wtDrieweg) || (s >= 3 && s <= 6 && IsEngels());
  if (!ok) return;
  StuurStand(s);
}

// Sets the position fields without sending or drawing. For a double slip the position also fixes
// the track: 6 gives KruisingSpoor 1 and BezetSpoor 2.
void TWissel::ZetStandVeld(uint8_t s) {
  Stand = s;
  KruisingSpoor = s;
  if (IsEngels()) {
    switch (s) {
      case 3: KruisingSpoor = 0; BezetSpoor = 1; break;
      case 4: KruisingSpoor = 0; BezetSpoor = 2; break;
      case 5: KruisingSpoor = 1; BezetSpoor = 1; break;
      case 6: KruisingSpoor = 1; BezetSpoor = 2; break;
      default: break;
    }
  }
}

// Each drive has its own number and its own reversal flag; anything but 1 selects the second
// drive.
void TWissel::StuurAandrijving(int Aandrijving, uint8_t Waarde) {
  if (Aandrijving == 1)
    ZendOpdracht(WisselNummer, 1, FoutAangesloten, false, Waarde, 0, 0, 0, false);
  else
    ZendOpdracht(NummerDrieweg, 2, FoutAangesloten2, false, Waarde, 0, 0, 0, false);
}

// Clicks, feedback, network states and timed returns all pass through here. The request is adapted
// first, then the fields and the set members are updated, then the needed drive commands are sent
// and the state is reported. Stand therefore already holds the new position while commands are
// made, and oud is kept for comparison.
void TWissel::StuurStand(uint8_t s) {
  if (IsVasteKruising()) return;
  const char l = Letter();
  // In these variants one of positions 5 and 6 is not available: for W and Z variants 1 and 3
  // exclude 6 and variants 2 and 4 exclude 5, for X and Y it is the reverse. A request for the
  // excluded one switches between 3 and 4 instead.
  if (KruisingVariant >= 1 && KruisingVariant <= 4 && IsEngels()) {
    const bool v13 = KruisingVariant == 1 || KruisingVariant == 3;
    const bool wz = l == 'W' || l == 'Z';
    if ((wz && s == 6 && v13) || (wz && s == 5 && !v13) || (!wz && s == 5 && v13) || (!wz && s == 6 && !v13))
      s = Stand == 3 ? 4 : 3;
  }
  const uint8_t oud = Stand;
  const bool altijd = AltijdZenden || InitZenden;
  // A crossing still updates its set here, because BezetSpoor can change while Stand stays the
  // same.
  if (s == oud || (s == 2 && WisselType != wtDrieweg)) {
    if (WisselType == wtKruising) WerkSetBij();
  } else {
    if (IsEngels()) {
      if (s == 0) s = 3;
      else if (s == 1) s = 4;
    }
    ZetStandVeld(s);
    update();
    WerkSetBij();
  }
  const uint8_t nieuw = Stand;
  // Compared after 0 and 1 were mapped to 3 and 4: a double slip at 3 that is asked for 0 ends at
  // 3 again and sends nothing unless altijd is set.
  const bool veranderd = nieuw != oud;
  const bool ecos = FunctieDecoderSoort == 11 && InCentraleGedefinieerd;
  if (veranderd || altijd) {
    if (WisselType == wtDrieweg) {
      if (ecos) {
        ZendOpdracht(WisselNummer, 1, false, false, 0, 0, static_cast<uint16_t>(nieuw + 10), 0, false);
      } else {
        // The order returns one drive to straight before the other diverges: going from 1 to 2
        // sends 0 to drive 1 and then 1 to drive 2. With altijd both drives get a command even if
        // they already stand right.
        if ((nieuw == 0 || nieuw == 2) && (oud == 1 || altijd)) StuurAandrijving(1, 0);
        if ((nieuw == 0 || nieuw == 1) && (oud == 2 || altijd)) StuurAandrijving(2, 0);
        if (nieuw == 1 && (oud != 1 || altijd)) StuurAandrijving(1, 1);
        if (nieuw == 2 && (oud != 2 || altijd)) StuurAandrijving(2, 1);
      }
    } else if (IsEngels()) {
      if (ecos) {
        // Adding 7 turns positions 3 to 6 into 10 to 13. Type W at position 3 is first swapped to
        // 4 and so sends 11.
        if (GeefEcosStand(nieuw) != GeefEcosStand(oud) || altijd)
          ZendOpdracht(WisselNummer, 1, false, false, 0, 0, static_cast<uint16_t>(GeefEcosStand(nieuw) + 7), 0,
                       false);
      } else {
        // Only a drive whose letter changes gets a command: type X going from 3 (R R) to 5 (R A)
        // moves drive 2 alone.
        const auto po = Patroon(oud, l), pn = Patroon(nieuw, l);
        if (po.first != pn.first || altijd) StuurAandrijving(1, pn.first ? 1 : 0);
        if (po.second != pn.second || altijd) StuurAandrijving(2, pn.second ? 1 : 0);
      }
    } else {
      if (ecos)
        ZendOpdracht(WisselNummer, 1, false, false, 0, 0, static_cast<uint16_t>(nieuw + 10), 0, false);
      else
        StuurAandrijving(1, nieuw);
    }
    InitZenden = false;
  }
  MeldNetwerkStand();
}

// Swaps 3 and 4 for W and Y, or 5 and 6 for X and Z. The swap is its own inverse, so
// VerwerkTerugmelding uses it to translate back. Without a command station definition the position
// passes unchanged.
uint8_t TWissel::GeefEcosStand(uint8_t s) const {
  if (!IsEngels() || !(FunctieDecoderSoort == 11 && InCentraleGedefinieerd)) return s;
  const char l = Letter();
  if (l == 'W' || l == 'Y') {
    if (s == 3) return 4;
    if (s == 4) return 3;
  } else {
    if (s == 5) return 6;
    if (s == 6) return 5;
  }
  return s;
}

// Sends the present position again by borrowing AltijdZenden, since StuurStand sends nothing for
// an unchanged position by itself. A defective turnout is left alone.
void TWissel::StuurStandOpnieuw() {
  if (Defect) return;
  const bool was = AltijdZenden;
  AltijdZenden = true;
  StuurStand(Stand);
  AltijdZenden = was;
}

// Turns a report into a position. A report from a plain decoder covers one drive only, so the
// other drive's part is taken from the present Stand.
void TWissel::VerwerkTerugmelding(uint8_t Waarde, uint16_t Nummer) {
  const bool ecos = FunctieDecoderSoort == 11 && InCentraleGedefinieerd;
  uint8_t nieuw;
  if (IsEngels()) {
    if (ecos) {
      // The reported value counts from 0, so 3 is added before the swap: 1 on type W becomes 4 and
      // then position 3.
      nieuw = GeefEcosStand(static_cast<uint8_t>(Waarde + 3));
    } else {
      auto p = Patroon(Stand, Letter());
      if (Nummer == WisselNummer)
        p.first = D(Waarde, FoutAangesloten) == 1;
      else
        p.second = D(Waarde, FoutAangesloten2) == 1;
      nieuw = StandVanPatroon(p, Letter());
    }
  } else if (WisselType == wtDrieweg) {
    // Equal results mean both numbers lie in the same output pair: 5 and 6 both give 2, while 6
    // and 7 give 2 and 3.
    if (NegeerPaarTerugmelding && (WisselNummer - 1) / 2 == (NummerDrieweg - 1) / 2) return;
    if (FunctieDecoderSoort == 11) {
      nieuw = Waarde;
    } else if (Nummer == WisselNummer) {
      // Drive 1 reporting straight does not cancel position 2, which drive 2 holds; only from
      // another position does it mean 0.
      nieuw = D(Waarde, FoutAangesloten) == 1 ? 1 : (Stand == 2 ? 2 : 0);
    } else {
      nieuw = D(Waarde, FoutAangesloten2) == 1 ? 2 : (Stand == 1 ? 1 : 0);
    }
  } else {
    nieuw = FunctieDecoderSoort == 11 ? Waarde : D(Waarde, FoutAangesloten);
  }
  if (nieuw == Stand) return;
  // An occupied turnout is driven back to its old position. The reported position is stored first,
  // because StuurStand(oud) would otherwise see no difference and send nothing.
  if (Getbezet()) {
    const uint8_t oud = Stand;
    ZetStandVeld(nieuw);
    StuurStand(oud);
    return;
  }
  // A three-way with separate drives may need a command for the other drive: at position 2, a
  // report that drive 1 diverges gives position 1, so drive 2 must go straight. For the other
  // types the reported state is complete and sending is withheld.
  const bool blijftZenden = WisselType == wtDrieweg && !ecos;
  if (!blijftZenden) ZendenToegestaan = false;
  StuurStand(nieuw);
  ZendenToegestaan = true;
}

// ---- occupied, sets and pairs ----

bool TWissel::Getbezet() const { return TWisselBasis::Getbezet() || NetwerkClaim; }

void TWissel::Setbezet(bool Waarde) {
  // With the number forgotten, VoegClaimToe accepts that claim again.
  if (!Waarde) ClaimBezetter = -1;
  TWisselBasis::Setbezet(Waarde);
}

void TWissel::ZetBezetSpoor(uint8_t n) {
  if (WisselType != wtKruising || n == BezetSpoor) return;
  BezetSpoor = n;
  if (Getbezet()) update();
}

void TWissel::ZetBlokBezet() {
  BlokBezet = true;
  update();
  if (HeeftBezetUitzonderingen()) WerkSetBij();
}

bool TWissel::GeefBezetBezet() const { return BezetBezet && !Bezet && !NetwerkClaim; }

// Members of a set share their occupation unless BezetParen lists the two as an exception for this
// position and decoder kind. The pair counts in either order.
bool TWissel::DeeltBezetting(const TWissel* Ander, uint8_t s) const {
  if (!BezetParen) return true;
  for (const TBezetPaar& p : *BezetParen) {
    if (p.Stand != s || p.DecoderSoort != FunctieDecoderSoort) continue;
    if ((p.Eerste == this && p.Tweede == Ander) || (p.Eerste == Ander && p.Tweede == this)) return false;
  }
  return true;
}

bool TWissel::IsSetBezet() const {
  if (!SetLeden) return false;
  for (TWisselBasis* lid : *SetLeden)
    if (lid->Getbezet()) return true;
  return false;
}

// Copies the fields directly and not through StuurStand, so a set member sends no command and does
// not start a round through its own set.
void TWissel::NeemStandOver(const TWissel* Bron) {
  Stand = Bron->Stand;
  KruisingSpoor = Bron->KruisingSpoor;
  Defect = Bron->Defect;
  if (DeeltBezetting(Bron, Bron->Stand)) {
    Bezet = Bron->Bezet;
    BlokBezet = Bron->BlokBezet;
  }
  // Comes after the occupation was copied, since it depends on this turnout's own result; a free
  // member outside design mode gets track 0.
  BezetSpoor = (Getbezet() || OntwerpModus) ? Bron->BezetSpoor : 0;
  if (IsZichtbaar()) update();
}

// The vector belongs to this turnout, but the members are plain pointers it does not own.
void TWissel::VoegSetLidToe(TWissel* Lid) {
  if (!SetLeden) SetLeden = std::make_unique<std::vector<TWisselBasis*>>();
  SetLeden->push_back(Lid);
}

void TWissel::WerkSetBij() {
  if (!SetLeden) return;
  for (TWisselBasis* lid : *SetLeden)
    if (auto* w = dynamic_cast<TWissel*>(lid)) w->NeemStandOver(this);
}

// Tells whether a route can use the turnout in position s. Route -1 skips this turnout's own
// occupied, defect and time checks, and a negative Claim skips the claim checks; occupied set
// members can refuse the request in any case.
bool TWissel::IsBeschikbaarVoor(uint8_t s, int Route, int Claim) {
  const int64_t nu = u_tick::GeefTickCount();
  bool ok = true;
  if (Route != -1) {
    if (Getbezet()) {
      ok = false;
    } else if (Defect || nu < RustTot) {
      // A defective or resting turnout may still be used in the position it already has, or by a
      // route marked in its defect text: route 12 looks for "I12B".
      ok = s == Stand ||
           (Route > 0 && DefectTekst.find("I" + std::to_string(Route) + "B") != std::string::npos);
    }
    if (ok && nu < NietVoor) ok = false;
  }
  // Dereferences Claims without a test, so HeeftClaims has to be checked first, as both uses do.
  auto heeftClaim = [](const TWissel* w, int c) {
    return std::find(w->Claims->begin(), w->Claims->end(), std::to_string(c)) != w->Claims->end();
  };
  if (ok && Claim >= 0 && HeeftClaims() && !heeftClaim(this, Claim)) ok = false;
  if (ok && SetLeden) {
    // Positions outside 1 to 6 are looked up as 0 in the exceptions. An occupied member blocks the
    // route unless such an exception separates the two.
    const uint8_t ps = (s >= 1 && s <= 6) ? s : 0;
    for (TWisselBasis* lid : *SetLeden) {
      auto* w = dynamic_cast<TWissel*>(lid);
      if (!w) continue;
      if (w->Getbezet() && DeeltBezetting(w, ps)) return false;
      if (Claim >= 0 && w->HeeftClaims() && !heeftClaim(w, Claim)) return false;
    }
  }
  return ok;
}

// ---- claims and defect text ----

void TWissel::VoegClaimToe(int n) {
  // Negative numbers and the claim stored in ClaimBezetter are ignored.
  if (n < 0 || n == ClaimBezetter) return;
  if (!Claims) Claims = std::make_unique<std::vector<std::string>>();
  const std::string s = std::to_string(n);
  // The list stays sorted as text, which lower_bound relies on, so "10" comes before "9".
  // Duplicates are not inserted.
  auto it = std::lower_bound(Claims->begin(), Claims->end(), s);
  if (it != Claims->end() && *it == s) return;
  Claims->insert(it, s);
  update();
}

// The number -1 stands for all claims and also resets ClaimBezetter; any other number removes just
// its own entry.
void TWissel::VerwijderClaim(int n) {
  if (n == -1) {
    WisClaims();
    return;
  }
  if (Claims) {
    auto it = std::find(Claims->begin(), Claims->end(), std::to_string(n));
    if (it != Claims->end()) Claims->erase(it);
  }
  update();
}

void TWissel::WisClaims() {
  if (Claims) Claims->clear();
  update();
  ClaimBezetter = -1;
}

std::string TWissel::GeefClaimTekst() const {
  std::string s;
  if (Claims)
    for (size_t i = 0; i < Claims->size(); ++i) s += (i ? "," : "") + (*Claims)[i];
  return s;
}

// Adds the listed claims to those already present. Unreadable pieces become -1, which VoegClaimToe
// ignores, so "3,x,7" adds 3 and 7.
void TWissel::ZetClaimTekst(const std::string& Tekst) {
  size_t b = 0;
  while (b <= Tekst.size() && !Tekst.empty()) {
    size_t e = Tekst.find(',', b);
    const std::string stuk = Tekst.substr(b, e == std::string::npos ? std::string::npos : e - b);
    int n = -1;
    try {
      size_t pos = 0;
      n = std::stoi(stuk, &pos);
      if (pos != stuk.size()) n = -1;
    } catch (...) {
      n = -1;
    }
    VoegClaimToe(n);
    if (e == std::string::npos) break;
    b = e + 1;
  }
}

void TWissel::ZetNetwerkClaim(bool Waarde) {
  if (Waarde == NetwerkClaim) return;
  NetwerkClaim = Waarde;
  BepaalHint();
  update();
}

void TWissel::VoegDefectTekstToe(const std::string* Tekst) {
  // A null text clears the collected texts, and so does a turnout that is not defective; set
  // Defect before adding a text.
  if (!Tekst || !Defect) {
    DefectTekst.clear();
    return;
  }
  if (DefectTekst.find(*Tekst) == std::string::npos) DefectTekst += *Tekst;
}

// ---- timers, network, editor ----

void TWissel::VerwerkTijden() {
  const int64_t nu = u_tick::GeefTickCount();
  if (RustTot > 0 && RustTot < nu) {
    RustTot = 0;
    update();
  }
  // TerugOp is cleared only when the return can be carried out. If the turnout is occupied or
  // defective at the due tick, a later call does it once that has ended.
  if (TerugOp > 0 && TerugOp < nu && !Defect && !Bezet && !BezetBezet && StandaardStand >= 0) {
    TerugOp = 0;
    if (Stand != StandaardStand) ZetStand(static_cast<uint8_t>(StandaardStand));
  }
}

// Bits 0 to 2 hold the position, 8 means occupied and 16 defective, the layout MeldNetwerkStand
// writes: 13 is position 5, occupied.
void TWissel::ZetNetwerkStand(uint8_t Toestand) {
  StuurStand(Toestand & 7);
  Setbezet((Toestand & 8) != 0);
  ZetDefect((Toestand & 16) != 0);
}

void TWissel::MeldNetwerkStandOpnieuw() {
  // A real state is at most 7 + 8 + 16 = 31, so 255 never matches and the report is not suppressed
  // as unchanged.
  LaatsteNetwerkStand = 255;
  MeldNetwerkStand();
}

void TWissel::MeldNetwerkStand() {
  if (NetwerkId == 0 || NetwerkRol != 0) return;
  const uint8_t toestand = static_cast<uint8_t>((Stand & 7) + (Bezet ? 8 : 0) + (Defect ? 16 : 0));
  if (toestand == LaatsteNetwerkStand) return;
  LaatsteNetwerkStand = toestand;   // an unchanged state is not reported twice
  Stuur(WM_NetwerkWisselStand, toestand, NetwerkId);
}

void TWissel::MeldAanEditor() {
  if (OntwerpModus || IsRunTime() || SetLid) return;
  Stuur(WM_WisselGekozen, Id, BezetSpoor);
}

void TWissel::ZetNietVoor(TWissel* Wissel) {
  // IsBeschikbaarVoor refuses the given turnout to a route until these 500 ticks are over, even in
  // the right position.
  if (Wissel) Wissel->NietVoor = u_tick::GeefTickCount() + 500;
}

// ---- hint and description ----

void TWissel::BepaalHint() {
  std::string H, L;
  if (IsRunTime() && NetwerkId != 0 && NetwerkRol == 1) setCursor(Qt::ForbiddenCursor);
  if (!TypeString.empty()) {
    if (NetwerkRol == 1) {
      L = "Netwerk wissel volgt " + std::to_string(NetwerkId);
    } else if (IsVasteKruising()) {
      H = "Vaste kruiswissel! \rComputernummer: " + std::to_string(Id);
      L = "Vaste kruiswissel (computer: " + TekenUitgangNummer(Id) + ")";
    } else {
      H = "Nummer " + std::to_string(WisselNummer);
      L = "Wissel: " + TekenUitgangNummer(WisselNummer);
      if (!IsRunTime() && FoutAangesloten) H += "(fout)";
      if (HeeftMeerDanTweeStanden()) {
        H += "/" + std::to_string(NummerDrieweg);
        if (!IsRunTime() && FoutAangesloten2) H += "(fout)";
        L += "/" + TekenUitgangNummer(NummerDrieweg);
      }
      MakeHintFunctieSoort(H, "\r");
      MakeHintFunctieSoort(L, "\n");
    }
    if (NetwerkId != 0 && (NetwerkRol == 0 || NetwerkRol == 2)) H += "\rNetwerk identificatie: " + std::to_string(NetwerkId);
  }
  std::string hint = (!IsRunTime() || ToonHint) ? H : "";
  // Added after the ToonHint choice, so the defect and claim warnings show at run time even when
  // the ordinary hint is off.
  if (IsRunTime() && NetwerkRol != 1) {
    if (Defect) hint += (hint.empty() ? "" : "\r\r") + std::string("Wissel is defect!");
    if (NetwerkClaim) hint += (hint.empty() ? "" : "\r\r") + std::string("Wissel is geclaimd voor netwerk!");
  }
  LogTekst = L;
  ZetHint(hint);
}

std::string TWissel::GeefOmschrijving() const {
  if (IsVasteKruising()) return "Vaste kruiswissel! -> Computernummer: " + std::to_string(Id);
  std::string s = "Nummer " + std::to_string(WisselNummer);
  if (HeeftMeerDanTweeStanden()) s += "/" + std::to_string(NummerDrieweg);
  return s + " -> " + FunctieSoortNaam(FunctieDecoderSoort);
}

// ---- mouse and dragging ----

void TWissel::VoerMuisActieUit(QObject*, TMouseButton Button, TShiftState Shift, int X, int Y, QPoint CursorPos) {
  if (Button == TMouseButton::mbRight) {
    ToonPopup(CursorPos);
    return;
  }
  if (Button != TMouseButton::mbLeft) return;
  if (Shift == (platform::ssShift | platform::ssLeft)) {
    BeginSlepen();
    return;
  }
  // With RustHand a click during the rest time is refused with a beep; other callers of StuurStand
  // are not held back by this.
  if (IsRunTime() && RustHand && u_tick::GeefTickCount() <= RustTot) {
    QApplication::beep();
    return;
  }
  // Every path below must reach the end of the method, where Bezig is cleared, so an early return
  // may not be added after this line.
  Bezig = true;
  // Occupation blocks the click in design mode and at run time. In the route editor an occupied
  // turnout can still be operated, as it may be part of the route being recorded.
  const bool bezetBlok = Getbezet() && (OntwerpModus || IsRunTime());
  const char l = Letter();
  bool veranderd = false;
  if (IsEngels()) {
    if (!bezetBlok && IsZichtbaar()) {
      int h, p, w, q;
      if (l == 'W' || l == 'X') {
        h = height() / 2; p = Y; w = width() / 2; q = X;
      } else {
        h = width() / 2; p = X; w = height() / 2; q = Y;
      }
      uint8_t s = Stand;
      // The half of the picture that is clicked decides between positions 5 and 6, the other axis
      // whether the click toggles. On type W at position 3 a click at the upper right gives 5 and
      // a second one there returns to 3, while the upper left gives 5 each time.
      if (((l == 'W' || l == 'Z') && p < h) || ((l == 'X' || l == 'Y') && p > h)) {
        if (q > w) s = s == 3 ? 5 : s == 5 ? 3 : s == 4 ? 6 : s == 6 ? 4 : s;
        else s = 5;
      } else {
        if (q < w) s = s == 3 ? 6 : s == 4 ? 5 : s == 5 ? 4 : s == 6 ? 3 : s;
        else s = 6;
      }
      StuurStand(s);
      veranderd = true;
    }
  } else if (WisselType == wtNormaal || WisselType == wtKruising) {
    const bool niets = (IsVasteKruising() && IsRunTime()) || !IsZichtbaar() || bezetBlok || IsSetBezet();
    if (!niets) {
      veranderd = true;
      if (WisselType == wtKruising && Getbezet() && !OntwerpModus && !IsRunTime()) {
        // Route recording in the editor: cycle the track the route uses.
        if (l >= 'A' && l <= 'D' && DubbelEnkel) {
          // Tracks 1 to 3 go with position 0 and 4 to 6 with position 1. The first click starts at
          // the present position's group; later ones step on, from 6 back to 1.
          if (BezetSpoor == 0)
            BezetSpoor = KruisingSpoor == 0 ? 1 : 4;
          else
            BezetSpoor = BezetSpoor >= 6 ? 1 : BezetSpoor + 1;
          StuurStand(BezetSpoor >= 4 ? 1 : 0);
          update();
        } else if (BezetSpoor == 1) {
          BezetSpoor = 2;
          update();
        } else {
          // Leaving track 2 on types A to D also changes the position, so four clicks run through
          // both tracks in both positions.
          if (((l >= 'A' && l <= 'D') || (l >= 'W' && l <= 'Z')) && BezetSpoor == 2)
            StuurStand(Stand == 0 ? 1 : 0);
          BezetSpoor = 1;
          update();
        }
      } else if (!IsVasteKruising()) {
        StuurStand(Stand == 0 ? 1 : 0);
      }
    }
  } else if (WisselType == wtDrieweg) {
    if (!bezetBlok && IsZichtbaar() && !TypeString.empty()) {
      int gebied = 2;
      if (l >= '1' && l <= '4') {
        const bool hoog = l == '1' || l == '2';
        const int lengte = hoog ? height() : width();
        const int c = hoog ? Y : X;
        // Types 1 to 4 divide their long side into thirds: at a height of 30, type 1 has zone 1 up
        // to 10, zone 3 from 20 and zone 2 between. Types 2 and 4 are mirrored, so the outer zones
        // change places.
        const int t = lengte / 3;
        gebied = c <= t ? 1 : (c >= 2 * t ? 3 : 2);
        if (l == '2' || l == '4') gebied = gebied == 1 ? 3 : gebied == 3 ? 1 : 2;
      } else {
        const bool rechts = X >= width() / 2, onder = Y >= height() / 2;
        // Quadrants count clockwise from the upper left. The table has a row for each of types 5
        // to 8 and a column for each quadrant: type 5 clicked at the upper right gives zone 2.
        const int kwadrant = !onder ? (rechts ? 2 : 1) : (rechts ? 3 : 4);
        static const int tabel[4][4] = {{1, 2, 3, 2}, {2, 1, 2, 3}, {3, 2, 1, 2}, {2, 3, 2, 1}};
        gebied = tabel[l - '5'][kwadrant - 1];
      }
      // The middle zone means straight; zone 1 selects position 2 and zone 3 position 1.
      StuurStand(gebied == 1 ? 2 : gebied == 2 ? 0 : 1);
      veranderd = true;
    }
  }
  if (veranderd && Getbezet()) MeldAanEditor();
  Bezig = false;
}

// Crossings are also compared by letter group: A and C are alike, A and E are not. For the other
// types an equal WisselType is enough.
bool TWissel::TypeVerschilt(const std::string& Tekst, TWisselType OudType) const {
  if (OudType != WisselType) return true;
  if (WisselType != wtKruising) return false;
  auto groep = [](char c) {
    if (c >= 'A' && c <= 'D') return 1;
    if (c >= 'E' && c <= 'H') return 2;
    if (c >= 'W' && c <= 'Z') return 3;
    return 0;
  };
  const int a = groep(Tekst.empty() ? '\0' : Tekst[0]), b = groep(Letter());
  return !(a != 0 && a == b);
}

bool TWissel::VerwerkSlepenOver(QObject* Bron) {
  if (!OntwerpModus) return TWisselPre::VerwerkSlepenOver(Bron);
  auto* w = dynamic_cast<TWissel*>(Bron);
  if (!w || w == this || w->WisselType != WisselType) return false;
  if (WisselType == wtKruising) return !TypeVerschilt(w->TypeString, w->WisselType);
  return true;
}

void TWissel::VerwerkNeerzetten(TWisselPre* Bron) {
  auto* w = dynamic_cast<TWissel*>(Bron);
  if (!w || w->TypeString == TypeString) return;
  // Leaving a known type for wtGeen also sets KruisingVariant to 0, so the old letter's variant is
  // not carried over to the new type.
  SetWisselType(wtGeen);
  WijzigPlaatsing(Pagina, x(), y(), w->TypeString, false, true);
  Stuur(WM_ElementVerplaatst);
}

QDialog* TWissel::MaakEigenschappenDialoog() { return new u_f_wisf::Tf_wisf(this); }

}  // namespace Wissels
