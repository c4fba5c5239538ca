/*
 * Turns switch and detector events into orders for locomotives, for panels on which blocks are
 * selected and for keypads on which an address is typed. VerwerkTableauBlok offers a block event
 * to the panels in turn; in the panels' one-button and two-button modes an accepted press runs
 * Bedien, which looks for a next block for each selected locomotive. A keypad translates a point
 * number into a position in Punten, and the digits gathered in Invoer name the locomotive its keys
 * act on. Both reach the locomotives through the shared TableauDiensten. A block's Tableau pointer
 * records the active panel that owns it, and activation is refused while another panel owns one of
 * the blocks.
 */
#include "u_varrdn_tableau.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "U_basis.h"
#include "u_tick.h"
#include "u_varfil_overig.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_lok.h"

namespace u_varrdn {

namespace {

// Built at the first call, so the initialiser of TableauDiensten below gets a finished object, and
// ZetTableauDiensten(nullptr) returns to that same object.
TTableauDiensten& StandaardTableauDiensten() {
  static TTableauDiensten d;
  return d;
}

// A list item read as a number; anything else counts as 0.
int64_t TableauGetal(const std::string& Tekst) {
  // from_chars does not skip spaces itself, so " 12 " would fail without this trimming. Spaces
  // inside the text still make it 0.
  std::string t = Tekst;
  while (!t.empty() && t.front() == ' ') t.erase(t.begin());
  while (!t.empty() && t.back() == ' ') t.pop_back();
  int64_t w = 0;
  const char* eind = t.data() + t.size();
  auto [p, fout] = std::from_chars(t.data(), eind, w);
  // Both tests are needed: "12a" is read as 12 without an error but stops at the letter, and a
  // number too large for 64 bits gives an error. Either way the result is 0.
  return (fout != std::errc() || p != eind) ? 0 : w;
}

// Keeps empty parts, so positions stay right: "1,,3" gives three items and "1," gives two. An
// empty list gives none rather than one empty item.
std::vector<std::string> Items(const std::string& Lijst, char Sep) {
  std::vector<std::string> uit;
  if (Lijst.empty()) return uit;
  size_t begin = 0;
  for (;;) {
    const size_t p = Lijst.find(Sep, begin);
    uit.push_back(Lijst.substr(begin, p == std::string::npos ? std::string::npos : p - begin));
    if (p == std::string::npos) break;
    begin = p + 1;
  }
  return uit;
}

// Text that is no number is looked up as id 0. The range test comes before the cast, so a large
// number cannot wrap round to the id of another block.
TBlok* Blok(const std::string& Item) {
  const int64_t id = TableauGetal(Item);
  return (f_mdi && id >= INT32_MIN && id <= INT32_MAX) ? f_mdi->ZoekBlok(static_cast<int32_t>(id)) : nullptr;
}

template <typename T>
bool BevatWaarde(const std::vector<T>& Lijst, const T& Waarde) {
  return std::find(Lijst.begin(), Lijst.end(), Waarde) != Lijst.end();
}

int64_t Nu() { return u_tick::GeefTickCount(); }

}  // namespace

TTableauDiensten* TableauDiensten = &StandaardTableauDiensten();
void ZetTableauDiensten(TTableauDiensten* Diensten) { TableauDiensten = Diensten ? Diensten : &StandaardTableauDiensten(); }

TBlok* TTableauDiensten::GeefHuidigBlok(TLokRij* Lok) { return LokDiensten->GeefHuidigBlok(Lok); }
TBlok* TTableauDiensten::GeefLaatsteGereserveerdBlok(TLokRij* Lok) {
  return LokDiensten->GeefLaatsteGereserveerdBlok(Lok);
}
TBlok* TTableauDiensten::GeefVoorlaatsteBlok(TLokRij* Lok) { return LokDiensten->GeefVoorlaatsteBlok(Lok); }
TBlok* TTableauDiensten::GeefBestemming(TLokRij* Lok) { return LokDiensten->GeefBestemming(Lok); }
void TTableauDiensten::ZetInBlok(TLokRij* Lok, TBlok* Blok) { LokDiensten->ZetInBlok(Lok, Blok); }
void TTableauDiensten::ZetNaarBlok(TLokRij* Lok, TBlok* Blok) { LokDiensten->ZetNaarBlok(Lok, Blok); }
bool TTableauDiensten::IsAutomatisch(TLokRij* Lok) { return LokDiensten->IsAutomatisch(Lok); }
bool TTableauDiensten::HeeftBovenleidingNodig(TLokRij* Lok) { return LokDiensten->HeeftBovenleidingNodig(Lok); }
void TTableauDiensten::KeerRichting(TLokRij* Lok) { LokDiensten->KeerRichting(Lok); }
bool TTableauDiensten::StaatStil(TLokRij* Lok) { return LokDiensten->GeefHuidigeStap(Lok) == 0; }

// ---------------------------------------------------------------------------
// External panels

TExternTableau::TExternTableau(u_varfil::TFileTabl* Record) {
  // Without a record the fields keep their defaults: an inactive panel without blocks.
  if (!Record) return;
  Omschrijving = Record->omschrijving;
  Bediening = Record->bediening;
  // The record holds seconds and the panel counts in milliseconds: 5 becomes 5000.
  ResetTijd = static_cast<uint32_t>(Record->resettijd) * 1000u;
  Id = Record->id;
  Treinroutes = Record->treinroute;
  MaxBlokken = Record->maxblok;
  BlokkenTekst = Record->blokken;
  // A block listed here also gets a key of its id alone, so IsBlokVast holds it whatever block the
  // locomotive comes from. Unknown and repeated blocks are passed over.
  for (const std::string& item : Items(Record->blokken, ',')) {
    TBlok* b = Blok(item);
    if (!b || BevatWaarde(AlleBlokken, b)) continue;
    AlleBlokken.push_back(b);
    const std::string sleutel = std::to_string(b->Id);
    if (!BevatWaarde(Sleutels, sleutel)) Sleutels.push_back(sleutel);
  }
  // These blocks join the panel and can be selected, but get no key here.
  for (const std::string& item : Items(Record->blkextra, ','))
    if (TBlok* b = Blok(item); b && !BevatWaarde(AlleBlokken, b)) AlleBlokken.push_back(b);
  // An item "12|15" adds only block 15 to the panel. The item text itself becomes the key, and
  // IsBlokVast builds the same form from two ids, so both places must keep this layout.
  for (const std::string& item : Items(Record->blokkenuit, ',')) {
    const auto delen = Items(item, '|');
    if (delen.size() != 2) continue;
    TBlok* van = Blok(delen[0]);
    TBlok* naar = Blok(delen[1]);
    if (!van || !naar) continue;
    if (!BevatWaarde(AlleBlokken, naar)) AlleBlokken.push_back(naar);
    if (!BevatWaarde(Sleutels, item)) Sleutels.push_back(item);
  }
}

TExternTableau::~TExternTableau() {
  // An active panel leaves no block pointing at it.
  for (TBlok* b : AlleBlokken)
    if (b->Tableau == this) b->Tableau = nullptr;
}

// The null block tells VerwerkBlok that the activation switch changed, not a block switch.
void TExternTableau::BezetWijziging(TBezet*, bool Bezet) { VerwerkBlok(nullptr, Bezet); }

// A panel with a switch is no longer hand-activated: GeefStand then reports nothing to store, and
// a refused activation gives only a beep.
void TExternTableau::ZetMeldpunt(TBezet* Punt) {
  Meldpunt = Punt;
  HandActivering = false;
}

void TExternTableau::Activeer(bool Aan) {
  if (Aan == Actief) return;
  if (Aan) {
    // All blocks are checked before one is claimed, so a refusal leaves no block pointing at this
    // panel and Actief stays false.
    const bool bezet = std::any_of(AlleBlokken.begin(), AlleBlokken.end(),
                                   [this](TBlok* b) { return b->Tableau && b->Tableau != this; });
    if (bezet) {
      TableauDiensten->Piep();
      if (HandActivering && f_mdi)
        f_mdi->ToonMelding(
            "E\xE9n van de blokken komt ook voor in een andere actief extern tableau. Dit tableau kan niet worden "
            "geactiveerd.");
      return;
    }
    for (TBlok* b : AlleBlokken) b->Tableau = this;
    Actief = true;
  } else {
    for (TBlok* b : AlleBlokken)
      if (b->Tableau == this) b->Tableau = nullptr;
    Actief = false;
  }
  // Reached only when Actief really changed; the early returns above skip it.
  TableauDiensten->ZetUitgeschakeldeTreinroutes();
}

bool TExternTableau::IsGeselecteerd(TBlok* Blok) const { return BevatWaarde(Geselecteerd, Blok); }

// The switch and the list change together. Bedien counts on the block being gone from Geselecteerd
// afterwards, because it then stays at the same index.
void TExternTableau::Deselecteer(TBlok* Blok) {
  Blok->ZetTableauSchakelaar(false);
  Geselecteerd.erase(std::remove(Geselecteerd.begin(), Geselecteerd.end(), Blok), Geselecteerd.end());
}

// True ends the offering in VerwerkTableauBlok, so an inactive panel and one without this block
// must answer false. The activation switch also gives false, since no block was handled.
bool TExternTableau::VerwerkBlok(TBlok* Blok, bool Ingedrukt) {
  if (!Blok) {
    Activeer(Ingedrukt);
    return false;
  }
  if (!Actief || !BevatWaarde(AlleBlokken, Blok)) return false;
  const int64_t nu = Nu();
  // One-button mode: a press toggles the block and a release leaves the selection alone. Each
  // block added restarts the reset time for the whole selection: with ResetTijd 5000 a press at
  // tick 20000 gives 25000. Taking a block out does not extend it.
  if (Bediening == 1) {
    if (Ingedrukt) {
      if (IsGeselecteerd(Blok)) {
        Geselecteerd.erase(std::remove(Geselecteerd.begin(), Geselecteerd.end(), Blok), Geselecteerd.end());
      } else {
        Geselecteerd.push_back(Blok);
        ResetMoment = nu + ResetTijd;
      }
    }
  } else if (Ingedrukt) {
    // In the other modes the selection follows the button: in on a press, at most once, and out on
    // the release.
    if (!IsGeselecteerd(Blok)) Geselecteerd.push_back(Blok);
  } else {
    Geselecteerd.erase(std::remove(Geselecteerd.begin(), Geselecteerd.end(), Blok), Geselecteerd.end());
  }
  // The switch shows the selection, not the button, so in one-button mode it stays on after the
  // release.
  Blok->ZetTableauSchakelaar(IsGeselecteerd(Blok));

  if (Bediening != 0 && Ingedrukt) {
    if (Blok == LaatsteBlok && nu <= LaatsteTijd) {
      if (Blok->Lok && !TableauDiensten->IsAutomatisch(Blok->Lok)) TableauDiensten->KeerRichting(Blok->Lok);
      LaatsteBlok = nullptr;
    } else {
      LaatsteBlok = Blok;
    }
    LaatsteTijd = LaatsteBlok ? nu + 3000 : 0;
  } else {
    LaatsteBlok = nullptr;
    LaatsteTijd = 0;
  }

  // In mode 0 a press only withdraws the locomotive's "no destination" flag. The other modes try
  // at once to send locomotives on, with no blocks from outside the panel.
  if (Ingedrukt) {
    if (Bediening == 0) {
      if (Blok->Lok) TableauDiensten->ZetGeenBestemming(Blok->Lok, false);
    } else {
      Bedien(nullptr);
    }
  }
  return true;
}

// Handles each selected block whose locomotive ends its reservation there and has no destination
// yet. Three attempts follow in a fixed order: a candidate among the next blocks, a planned route,
// and for a standing locomotive a candidate with a route from this block.
void TExternTableau::Bedien(const std::vector<TBlok*>* Extra) {
  TTableauDiensten& d = *TableauDiensten;
  // The walk goes by position: a removed block lets the next take its place.
  size_t i = 0;
  while (i < Geselecteerd.size()) {
    TBlok* b = Geselecteerd[i];
    u_lok::TLokRij* lok = b->Lok;
    if (!lok || d.GeefLaatsteGereserveerdBlok(lok) != b || d.GeefBestemming(lok)) {
      ++i;
      continue;
    }
    // The candidates: the selected blocks after B, then the extra blocks.
    std::vector<TBlok*> kandidaten(Geselecteerd.begin() + static_cast<std::ptrdiff_t>(i) + 1, Geselecteerd.end());
    // The extra blocks come last, so the panel's own selection has precedence. Blocks selected
    // earlier than b are no candidates: pressing A and then B sends from A to B and not back. The
    // list is a copy and stays whole if the selection changes during the route search.
    if (Extra) kandidaten.insert(kandidaten.end(), Extra->begin(), Extra->end());

    TBlok* doel = nullptr;
    TBlok* van = d.GeefVoorlaatsteBlok(lok);
    const bool keren = d.MagKeren(lok, d.GeefLaatsteGereserveerdBlok(lok));
    for (TBlok* x : kandidaten) {
      // ZoekItem gives 0 when the id is not in the list. The first candidate found wins, so the
      // order of pressing decides between several reachable blocks.
      const std::string volgende = b->GeefVolgendeBlokken(van, x, true, keren);
      if (U_basis::ZoekItem(volgende, std::to_string(x->Id)) != 0) {
        doel = x;
        break;
      }
    }
    // The search aims only at the next selected block, never at an extra one, and MaxBlokken 0
    // turns it off. It leaves doel empty, so the last attempt below can still follow.
    if (!doel && MaxBlokken > 0 && !d.IsOpVasteTreinroute(lok) && i + 1 < Geselecteerd.size()) {
      d.ZoekRoute(lok, Geselecteerd[i + 1], MaxBlokken, BlokkenTekst);
      // The search lets messages through: the locomotive may have gone
      // meanwhile, and its record with it.
      if (b->Lok != lok) {
        ++i;
        continue;
      }
    }
    // Only for a locomotive that stands still, is not automatic and has a current block; that
    // block itself is left out as a target.
    if (!doel && d.StaatStil(lok) && !d.IsAutomatisch(lok) && d.GeefHuidigBlok(lok)) {
      for (TBlok* x : kandidaten)
        if (x != d.GeefHuidigBlok(lok) && x->KiesWisselstraat(b, 0, nullptr)) {
          doel = x;
          break;
        }
    }
    if (doel) {
      // An empty text is the permission; any other text is the reason, and goes into the message
      // instead of an order.
      const std::string reden = doel->ControleerToelating(lok);
      if (!reden.empty()) {
        if (f_mdi)
          f_mdi->VoegMeldingToe("Fout tijdens bediening extern tableau: \n\nLocomotief: " + d.GeefKorteNaam(lok) +
                                "\nVan blok " + std::to_string(b->Nummer) + " naar blok " +
                                std::to_string(doel->Nummer) + "\n\n" + reden);
      } else {
        d.ZetNaarBlok(lok, doel);
        d.ZetNaarDoorTableau(lok, true);
      }
      // In one-button mode the block is used up once a target was found, also when permission was
      // refused. The index stays put because the next block moves into this place: with A, B and C
      // selected, B is at index 0 after A.
      if (Bediening == 1) {
        Deselecteer(b);
        continue;
      }
    }
    ++i;
  }
}

// In mode 0 the panel holds blocks only for a caller that passes Modus true. A key "15" holds
// block 15 for everyone; "12|15" holds it only when the locomotive's block before its last one is
// 12, so that check needs a locomotive.
bool TExternTableau::IsBlokVast(TBlok* Blok, u_lok::TLokRij* Lok, bool Modus) const {
  if (!Actief || (Bediening == 0 && !Modus)) return false;
  if (Blok && BevatWaarde(Sleutels, std::to_string(Blok->Id))) return true;
  if (!Blok || !Lok) return false;
  TBlok* van = TableauDiensten->GeefVoorlaatsteBlok(Lok);
  return van && BevatWaarde(Sleutels, std::to_string(van->Id) + "|" + std::to_string(Blok->Id));
}

// Strictly later than ResetMoment counts as passed. INT64_MAX afterwards keeps this from running
// each cycle, until a new selection sets a moment again.
void TExternTableau::ControleerReset() {
  if (Bediening != 1 || Nu() <= ResetMoment) return;
  for (TBlok* b : Geselecteerd) b->ZetTableauSchakelaar(false);
  Geselecteerd.clear();
  ResetMoment = INT64_MAX;
}

// The record is filled only when the answer is true.
bool TExternTableau::GeefStand(u_varfilbaan::TFileTaba& Record) const {
  if (!HandActivering || !Actief) return false;
  Record.TableauId = Id;
  return true;
}

void TExternTableau::BewaarStand() {
  u_varfilbaan::TFileTaba r;
  if (GeefStand(r)) u_varfilbaan::SchrijfTaba(r);
}

// Activeer can still refuse when a panel restored earlier already owns one of the blocks, so the
// order of restoring decides which of two overlapping panels becomes active.
void TExternTableau::HerstelStand(const u_varfilbaan::TFileTaba& Record) {
  if (Record.TableauId == Id && !AlleBlokken.empty()) Activeer(true);
}

void VerwerkTableauBlok(TMdiModel& Model, TBlok* Blok, bool Ingedrukt) {
  if (!Blok) return;
  // The loop runs over a copy of the list, so its iterators stay valid if the model's list changes
  // while a panel works.
  for (TExternTableau* t : std::vector<TExternTableau*>(Model.ExterneTableaus))
    if (t->VerwerkBlok(Blok, Ingedrukt)) return;
  Blok->ZetTableauSchakelaar(Ingedrukt);
  if (!Ingedrukt) return;
  // Collected after the switch was set above, so the block just pressed can be among the extras
  // itself. A block owned by an active panel is left out.
  std::vector<TBlok*> extra;
  for (TBlok* b : Model.Blokken)
    if (!b->Bezetmeldpunt.empty() && !b->Tableau && b->TableauSchakelaar) extra.push_back(b);
  for (TExternTableau* t : std::vector<TExternTableau*>(Model.ExterneTableaus)) t->Bedien(&extra);
}

void VerwerkExterneTableaus(TMdiModel& Model) {
  for (TExternTableau* t : Model.ExterneTableaus) t->ControleerReset();
}

// ---------------------------------------------------------------------------
// Start keypads

TStartLoc::TStartLoc(u_varfil::TFileStrt* Record) {
  if (!Record) return;
  Omschrijving = Record->omschrijving;
  Volgnummer = Record->vlgnr;
  // The order of these calls fixes the positions VerwerkInput works with: reset 1, accept 2,
  // reverse 3, test 4, then the digits from 5 on, so digit 7 is at position 12.
  KoppelMeldpunt(Record->reset, true);
  KoppelMeldpunt(Record->akkoord);
  KoppelMeldpunt(Record->keren);
  KoppelMeldpunt(Record->test);
  for (int32_t c : Record->cijf) KoppelMeldpunt(c);
  // "12|15" gives the start block and the destination. A missing or unknown part stays null, and
  // without VanBlok Start refuses.
  const auto delen = Items(Record->vannaar, '|');
  if (!delen.empty()) VanBlok = Blok(delen[0]);
  if (delen.size() > 1) NaarBlok = Blok(delen[1]);
}

TStartLoc::~TStartLoc() = default;

void TStartLoc::KoppelMeldpunt(int32_t Detector, bool Eerste) {
  TBezet* punt = f_mdi ? f_mdi->GeefBezet(Detector, "Extern starten locomotef: " + Omschrijving) : nullptr;
  // Every key keeps its place in the list, also the first one without a
  // point: otherwise the next key would take over the reset key's place.
  if (!Eerste) Punten += ",";
  // Without a point the item stays empty, as in "100,,102", and no event can arrive for that key.
  if (punt) {
    punt->VoegActieToe(static_cast<TBezetVolger*>(this));
    Punten += std::to_string(punt->Nummer);
    punt->ZetGeenSpookControle();
  }
}

void TStartLoc::BezetWijziging(TBezet* Punt, bool Bezet) {
  if (Punt) VerwerkInput(Punt->Nummer, Bezet);
}

void TStartLoc::Log(const std::string& Tekst) {
  if (f_mdi) f_mdi->SchrijfLog(kLogCategorie, Tekst + " (" + Omschrijving + ")");
}

// With Volgnummer 0 the whole input is the address. With Volgnummer 3, "3,1205" gives address
// 1205, while "4,1205" is meant for another keypad and gives an empty address.
u_lok::TLokRij* TStartLoc::GeefLok(std::string& Adres) const {
  if (Volgnummer == 0)
    Adres = Invoer;
  else if (TableauGetal(U_basis::GeefItem(1, Invoer)) == Volgnummer)
    Adres = U_basis::GeefItem(2, Invoer);
  else
    Adres.clear();
  // Above 65535 no decoder has the address (it must not wrap round).
  const int64_t a = TableauGetal(Adres);
  if (a < 0 || a > 65535) return nullptr;
  return TableauDiensten->ZoekLokOpAdres(static_cast<uint16_t>(a));
}

std::string TStartLoc::Start(u_lok::TLokRij* Lok, const std::string& Adres) {
  TTableauDiensten& d = *TableauDiensten;
  if (!Lok) return "niet gestart; geen locomotief met adres " + Adres;
  TBlok* huidig = d.GeefHuidigBlok(Lok);
  const bool automatisch = d.IsAutomatisch(Lok);
  // Overhead wire counts only for a locomotive that needs it; then both blocks must be known and
  // have wire.
  const bool draad = !d.HeeftBovenleidingNodig(Lok) ||
                     (VanBlok && NaarBlok && VanBlok->Bovenleiding && NaarBlok->Bovenleiding);
  // Either the locomotive has no block yet, or it already stands in the start block and is not
  // automatic.
  const bool plaats = !huidig || (huidig == VanBlok && !automatisch);
  // The start block may be empty or hold this same locomotive.
  const bool vrij = VanBlok && (!VanBlok->Lok || VanBlok->Lok == Lok);
  if (draad && plaats && vrij) {
    if (u_varia::IsWdqDatabase) d.HefWdqGrenzenOp(Lok);
    d.ZetInBlok(Lok, VanBlok);
    d.ZetNaarBlok(Lok, NaarBlok);
    return "gestart";
  }
  // Only the first reason that fits is named, and without a fitting one the bare text remains.
  std::string t = "niet gestart";
  if (automatisch)
    t += "; rijdt al automatisch";
  else if (huidig && huidig != VanBlok)
    t += "; staat al in blok " + std::to_string(huidig->Nummer);
  else if (VanBlok && !VanBlok->IsVrij())
    t += "; blok " + std::to_string(VanBlok->Nummer) + " is niet vrij";
  else if (!draad)
    t += "; elektrisch en geen bovenleiding";
  return t;
}

// Finds the key by its place in Punten, counted from 1, where 0 means that the point is not one of
// this keypad's. Releases are ignored except for the test key, whose release must stop the
// locomotive.
void TStartLoc::VerwerkInput(int Nummer, bool Ingedrukt) {
  const int p = U_basis::ZoekItem(Punten, std::to_string(Nummer));
  if (p == 0 || (!Ingedrukt && p != 4)) return;
  TTableauDiensten& d = *TableauDiensten;
  std::string adres;
  u_lok::TLokRij* lok = (p >= 2 && p <= 4) ? GeefLok(adres) : nullptr;
  switch (p) {
    case 1:
      Log("Reset input");
      Invoer.clear();
      break;
    case 2:
      // With a sequence number the accept key works twice. The first press closes the number: "3"
      // becomes "3,", and the digits after it form the address. The second press starts. Only the
      // keypad whose number matches logs the selection.
      if (Volgnummer != 0 && U_basis::TelItems(Invoer) < 2) {
        if (!Invoer.empty()) {
          if (TableauGetal(Invoer) == Volgnummer) Log("Akkoord: selecteer volgnummer " + Invoer);
          Invoer += ",";
        } else {
          Log("Akkoord: nog geen volgnummer geselecteerd");
        }
      } else {
        const std::string resultaat = Start(lok, adres);
        // The input is cleared when it was meant for this keypad and had an address. After "3,"
        // alone it stays, so the address can still be typed.
        if (Volgnummer == 0 || (!adres.empty() && TableauGetal(U_basis::GeefItem(1, Invoer)) == Volgnummer)) {
          Log("Akkoord: locomotief " + resultaat);
          Log("Akkoord: reset input");
          Invoer.clear();
        }
      }
      break;
    case 3:
      // The input is kept after reversing and testing, so the same address can be used for the
      // next key.
      if (lok && !d.IsAutomatisch(lok)) {
        d.KeerRichting(lok);
        Log("Keer locomotief");
      }
      break;
    case 4:
      if (lok && !d.IsAutomatisch(lok)) {
        // Stays 0 on the release, so the log line shows the stop as speed 0.
        int s = 0;
        if (Ingedrukt) {
          s = d.GeefTestStap(lok);
          d.ZetGewensteStap(lok, s);
        } else {
          d.StopLok(lok, 7);
        }
        Log("Test locomotief met snelheid " + std::to_string(s));
      }
      break;
    default: {
      // Position 5 is digit 0 and position 14 is digit 9. The limit of nine characters includes
      // the comma, so "123,65535" just fits.
      const int cijfer = p - 5;
      // A stuck key or a wrong wiring must not grow the input without end.
      if (Invoer.size() >= kMaxInvoer) {
        Log("Input cijfer " + std::to_string(cijfer) + " genegeerd, invoer vol (totaal " + Invoer + ")");
        break;
      }
      Invoer += std::to_string(cijfer);
      // Digits meant for another sequence number are still added to the input, but not logged
      // here.
      const int n = U_basis::TelItems(Invoer);
      if (Volgnummer == 0 || n <= 1 || (n == 2 && TableauGetal(U_basis::GeefItem(1, Invoer)) == Volgnummer))
        Log("Input cijfer " + std::to_string(cijfer) + " (totaal " + Invoer + ")");
      break;
    }
  }
}

}  // namespace u_varrdn
