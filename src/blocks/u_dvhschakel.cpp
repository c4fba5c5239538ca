// Switching actions of fixed train routes.
#include "u_dvhschakel.h"

#include <algorithm>
#include <cctype>

#include "veldlezer.h"

namespace u_dvhschakel {

namespace {

// Turns the flat text of switching actions into a list, edits that list and describes its lines.
// Lees and Schrijf convert between text and list, and the edit functions change the list in place,
// refusing or merging an action whose key another one already has. TMomentKeuze holds the dialog's
// choices; its setters run PasRegelsToe after storing their value, so the order of the calls
// matters, and Letter, Stoptijd and Extra give back the parts of an action.
char Groot(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool IsKlein(char c) { return std::islower(static_cast<unsigned char>(c)) != 0; }

// Compares keys with their case, so a claim "b12" and a setting "B12" can stand side by side.
// Behalve is the action being changed, which may keep its own key.
bool SleutelBestaat(const std::vector<TActie>& Acties, const std::string& Sleutel, size_t Behalve) {
  for (size_t i = 0; i < Acties.size(); ++i)
    if (i != Behalve && Acties[i].Sleutel == Sleutel) return true;
  return false;
}

}  // namespace

std::vector<TActie> Lees(const std::string& Tekst) {
  std::vector<TActie> uit;
  if (Tekst.empty()) return uit;
  const std::vector<std::string> items = veldlezer::SplitsItems(Tekst, ',');
  for (size_t i = 0; i < items.size(); i += 4) {
    // A last group of fewer than four items is filled up with empty strings, so its Stoptijd is
    // then empty and not the "0" of the struct.
    auto item = [&](size_t k) { return i + k < items.size() ? items[i + k] : std::string(); };
    uit.push_back({item(0), item(1), item(2), item(3)});
  }
  return uit;
}

std::string Schrijf(const std::vector<TActie>& Acties) {
  std::string uit;
  for (const TActie& a : Acties) {
    // The text can't be empty after the first action, since even an action of empty fields writes
    // three commas.
    if (!uit.empty()) uit += ',';
    uit += a.Sleutel + "," + a.Code + "," + a.Stoptijd + "," + a.Extra;
  }
  return uit;
}

bool HeeftEindeStoptijdActie(const std::string& Tekst) {
  for (const TActie& a : Lees(Tekst))
    if (!a.Sleutel.empty() && Groot(a.Sleutel[0]) == 'E') return true;
  return false;
}

int StoptijdSeconden(const std::string& Stoptijd) {
  std::string_view s = Stoptijd;
  // The mark has to go before the conversion: "C45" gives 45, and a value without a number gives
  // 0.
  if (!s.empty() && s[0] == 'C') s.remove_prefix(1);
  const auto g = veldlezer::AlsGetal(s);
  return g ? *g : 0;
}

bool StoptijdAltijd(const std::string& Stoptijd) { return !Stoptijd.empty() && Stoptijd[0] == 'C'; }

std::vector<TActie> NormaalVorm(const std::vector<TActie>& Acties, const TObjectZoeker& Zoek) {
  std::vector<TActie> uit;
  for (const TActie& a : Acties) {
    // A key needs the moment letter and at least one character of object reference.
    if (a.Code.empty() || a.Sleutel.size() < 2) continue;
    // Without a lookup function all actions are dropped; calling an empty std::function would
    // throw.
    if (!Zoek || Zoek(a.Sleutel.substr(1)).Soort == 0) continue;
    TActie n = a;
    n.Stoptijd = (StoptijdAltijd(a.Stoptijd) ? "C" : "") + std::to_string(StoptijdSeconden(a.Stoptijd));
    uit.push_back(std::move(n));
  }
  return uit;
}

std::string StandTekst(const TActie& Actie) {
  const char code = Actie.Code.empty() ? '\0' : Actie.Code[0];
  const bool claim = !Actie.Sleutel.empty() && IsKlein(Actie.Sleutel[0]);
  const std::string altijd = StoptijdAltijd(Actie.Stoptijd) ? " altijd" : "";
  switch (code) {
    case 'B':
      return "claim" + altijd + (Actie.Extra == "M" ? " (maak plaats)" : "");
    case 'S':
      return Actie.Code.size() > 1 && Actie.Code[1] == '1' ? "aan" : "uit";
    case 'V':
      return "claim" + altijd;
    case 'W': {
      // A claim has no position to show, so the case of the key decides before the turnout
      // position is read.
      if (claim) return "claim" + altijd;
      // The code holds at least the "W" here, so substr(1) stays in range; "W5" gives 5 and so
      // "afbuigend".
      const auto stand = veldlezer::AlsGetal(std::string_view(Actie.Code).substr(1));
      switch (stand.value_or(-1)) {
        case 0: case 3: case 4: return "rechtdoor";
        case 1: case 5: case 6: return "afbuigend";
        case 2: return "drieweg";
        default: return "???";
      }
    }
    default:
      return "";
  }
}

std::string MomentTekst(const TActie& Actie, bool Start) {
  const char m = Actie.Sleutel.empty() ? '\0' : Groot(Actie.Sleutel[0]);
  switch (m) {
    case 'B': return Start ? "Start route" : "Binnenkomst";
    case 'S': return "Gestopt";
    case 'V': return "Gaat weer rijden (gewenst)";
    case 'W': return "Gaat weer rijden (werkelijk)";
    case 'E': {
      const int sec = StoptijdSeconden(Actie.Stoptijd);
      // The seconds are shown without the claim mark: "C30" gives "Einde stoptijd (-30sec)".
      return sec ? "Einde stoptijd (-" + std::to_string(sec) + "sec)" : "Einde stoptijd";
    }
    case 'M': return "Mag vertrekken";
    default: return "??";
  }
}

std::string RegelTekst(const TActie& Actie, const std::string& ObjectTekst, bool Start) {
  std::string uit = ObjectTekst;
  const std::string stand = StandTekst(Actie);
  // An uncoupler has no state text, so its line goes straight from object to moment.
  if (!stand.empty()) uit += " / " + stand;
  return uit + " / " + MomentTekst(Actie, Start);
}

void VoegToe(std::vector<TActie>& Acties, const TActie& Nieuw) {
  for (TActie& a : Acties)
    if (a.Sleutel == Nieuw.Sleutel) {
      // The existing action keeps its place in the list; only its other three fields are replaced.
      a.Code = Nieuw.Code;
      a.Stoptijd = Nieuw.Stoptijd;
      a.Extra = Nieuw.Extra;
      return;
    }
  Acties.push_back(Nieuw);
}

bool Wijzig(std::vector<TActie>& Acties, size_t Index, char Letter, const std::string& Stoptijd,
            const std::string& Extra) {
  if (Index >= Acties.size() || Acties[Index].Sleutel.empty()) return false;
  std::string sleutel = Acties[Index].Sleutel;
  sleutel[0] = Letter;
  // Checked before anything is written, so a refused change leaves the action as it was.
  if (SleutelBestaat(Acties, sleutel, Index)) return false;
  Acties[Index].Sleutel = sleutel;
  Acties[Index].Stoptijd = Stoptijd;
  Acties[Index].Extra = Extra;
  return true;
}

bool ZetMoment(std::vector<TActie>& Acties, size_t Index, char Moment) {
  if (Index >= Acties.size() || Acties[Index].Sleutel.empty()) return false;
  std::string sleutel = Acties[Index].Sleutel;
  const char groot = Groot(Moment);
  // Takes the case from the old key and not from Moment: "b12" with 'E' becomes "e12".
  sleutel[0] = IsKlein(sleutel[0]) ? static_cast<char>(std::tolower(static_cast<unsigned char>(groot))) : groot;
  if (SleutelBestaat(Acties, sleutel, Index)) return false;
  Acties[Index].Sleutel = sleutel;
  if (groot != 'E') Acties[Index].Stoptijd = "0";
  return true;
}

int Verwijder(std::vector<TActie>& Acties, size_t Index) {
  // An index past the end removes nothing and still gives a line that can be selected.
  if (Index >= Acties.size()) return Acties.empty() ? -1 : static_cast<int>(std::min(Index, Acties.size() - 1));
  Acties.erase(Acties.begin() + static_cast<std::ptrdiff_t>(Index));
  if (Acties.empty()) return -1;
  // The next action moves up into Index; after the last one is removed, the new last is chosen:
  // index 2 of three gives 1.
  return static_cast<int>(std::min(Index, Acties.size() - 1));
}

// ---- The moment dialog's choices ----

void TMomentKeuze::ZetStart(bool Aan) {
  Start = Aan;
  if (Start) Moment = 0;
  PasRegelsToe();
}

void TMomentKeuze::ZetObjectLetter(char Letter) {
  // Only for a turnout can the user choose between setting and claiming, so 'W' leaves Claimen as
  // it is.
  KindVast = Letter != 'W';
  if (Letter == 'B' || Letter == 'V') Claimen = true;
  if (Letter == 'S' || Letter == 'O') Claimen = false;
  MaakPlaatsMogelijk = Letter == 'B';
  PasRegelsToe();
}

void TMomentKeuze::ZetSleutelLetter(char Letter) {
  // Searches the six letters without the terminator; an unknown letter falls back to the first
  // moment.
  const char* p = std::char_traits<char>::find(kMomenten, 6, Groot(Letter));
  Moment = p ? static_cast<int>(p - kMomenten) : 0;
  Claimen = IsKlein(Letter);
  KindVast = true;
  PasRegelsToe();
}

void TMomentKeuze::ZetStoptijd(const std::string& Waarde) {
  // Needs the moment and Claimen set beforehand, because PasRegelsToe clears the seconds outside
  // "E" and the mark outside a claim.
  Altijd = StoptijdAltijd(Waarde);
  Seconden = StoptijdSeconden(Waarde);
  PasRegelsToe();
}

void TMomentKeuze::PasRegelsToe() {
  if (Start) Moment = 0;
  // Must come before the lookup in kMomenten, which has indices 0 to 5.
  if (Moment < 0 || Moment > 5) Moment = 0;
  const bool einde = kMomenten[Moment] == 'E';
  if (!einde) Seconden = 0;
  Seconden = std::clamp(Seconden, 0, 9999);
  if (!einde || !Claimen) Altijd = false;
  if (!MaakPlaatsMogelijk) MaakPlaats = false;
}

char TMomentKeuze::Letter() const {
  // The fields are public and can be set without PasRegelsToe, so the index is limited here again.
  const char m = kMomenten[std::clamp(Moment, 0, 5)];
  return Claimen ? static_cast<char>(std::tolower(static_cast<unsigned char>(m))) : m;
}

std::string TMomentKeuze::Stoptijd() const {
  if (kMomenten[std::clamp(Moment, 0, 5)] != 'E') return "0";
  return (Altijd && Claimen ? "C" : "") + std::to_string(Seconden);
}

}  // namespace u_dvhschakel
