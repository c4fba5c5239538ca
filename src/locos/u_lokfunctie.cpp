/*
 * Converts a locomotive's function table between its stored text and two in-memory lists, and
 * checks the result. MaakLijsten sets the keys and lengths; LeesFuncties then resets and fills
 * those records, and SchrijfFuncties turns them back into text. Every lookup by key goes through
 * LokIndex and StuurIndex, which count on the order MaakLijsten builds: MaxLok letter keys, then
 * four digit keys. The remaining functions convert follow-up keys or inspect filled lists, where a
 * blank description means that the function does not exist.
 */
#include "u_lokfunctie.h"

#include <algorithm>
#include <set>

#include "ansi.h"
#include "veldlezer.h"

namespace u_lokfunctie {

// Indexed by the behaviour code, 0 to 6, the range to which LeesFuncties clamps.
const char* const kGedragTeksten[7] = {"Rijwindow (aan/uit)", "Rijwindow (knop)", "Aan",      "Uit",
                                       "Rijdend",             "Stilstand",        "Uitgebreid"};
const char* const kOntkoppelTeksten[4] = {"N.v.t.", "Beide kanten", "Voorkant ", "Achterkant"};

namespace {

TFuncRec MetSleutel(char k) {
  TFuncRec f;
  f.Sleutel = k;
  return f;
}

std::string RechtsGetrimd(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// A description as it may stand in the text: no separators, no line breaks.
std::string VeiligeOmschrijving(std::string s) {
  for (char& c : s)
    if (c == kEntryScheiding || c == kVeldScheiding || c == '\t' || c == '\r' || c == '\n') c = ' ';
  return s;
}

// Index of key k in L.Lok. -2 means a valid letter beyond MaxLok, -1 no locomotive key at all;
// LeesFuncties needs the difference. With MaxLok 10, 'C' gives 2, '4' gives 10 and 'K' gives -2.
int LokIndex(const TFunctieLijsten& L, char k) {
  const auto u = static_cast<unsigned char>(k);
  if (u >= 'A' && u < 'A' + 28) return u - 'A' < L.MaxLok ? u - 'A' : -2;
  if (u >= '4' && u <= '7') return L.MaxLok + (u - '4');
  return -1;
}

// Same result codes as LokIndex, but measured against the actual length of L.Stuur.
int StuurIndex(const TFunctieLijsten& L, char k) {
  const auto u = static_cast<unsigned char>(k);
  if (u >= 'a' && u < 'a' + 28) return u - 'a' < static_cast<int>(L.Stuur.size()) ? u - 'a' : -2;
  return -1;
}

}  // namespace

bool TFuncRec::Bestaat() const { return Omschrijving.find_first_not_of(" \t") != std::string::npos; }

uint8_t TFuncRec::Vlaggen() const {
  // Bits 2 and 3 hold Ontkoppel, the others one flag each: Aansturen, Geluid and Ontkoppel 2 give
  // 1 + 32 + 8 = 41. The byte is full, so RangeerUit travels as a text field of its own.
  return static_cast<uint8_t>((Aansturen ? 0x01 : 0) | (Toggle ? 0x02 : 0) | ((Ontkoppel & 3) << 2) |
                              (RangeerAan ? 0x10 : 0) | (Geluid ? 0x20 : 0) | (Rook ? 0x40 : 0) | (Motor ? 0x80 : 0));
}

// Inverse of Vlaggen; RangeerUit keeps its value.
void TFuncRec::ZetVlaggen(uint8_t v) {
  Aansturen = v & 0x01;
  Toggle = v & 0x02;
  Ontkoppel = static_cast<uint8_t>((v >> 2) & 3);
  RangeerAan = v & 0x10;
  Geluid = v & 0x20;
  Rook = v & 0x40;
  Motor = v & 0x80;
}

TFunctieLijsten MaakLijsten(int MaxLok, int StuurRegels) {
  TFunctieLijsten L;
  // The cap of 28 equals the key range that LokIndex and StuurIndex accept; a longer list would
  // hold keys they cannot find.
  L.MaxLok = std::max(0, std::min(MaxLok, 28));
  for (int i = 0; i < L.MaxLok; ++i) L.Lok.push_back(MetSleutel(static_cast<char>('A' + i)));
  for (int i = 0; i < 4; ++i) L.Lok.push_back(MetSleutel(static_cast<char>('4' + i)));
  for (int i = 0; i < std::max(0, std::min(StuurRegels, 28)); ++i)
    L.Stuur.push_back(MetSleutel(static_cast<char>('a' + i)));
  return L;
}

TFuncRec* GeefFunctie(TFunctieLijsten& L, char Sleutel) {
  // The cast is sound because L itself is not const here; the const overload does the search.
  return const_cast<TFuncRec*>(GeefFunctie(static_cast<const TFunctieLijsten&>(L), Sleutel));
}

const TFuncRec* GeefFunctie(const TFunctieLijsten& L, char Sleutel) {
  const int lok = LokIndex(L, Sleutel);
  if (lok >= 0) return lok < static_cast<int>(L.Lok.size()) ? &L.Lok[static_cast<size_t>(lok)] : nullptr;
  const int stuur = StuurIndex(L, Sleutel);
  if (stuur >= 0) return &L.Stuur[static_cast<size_t>(stuur)];
  return nullptr;
}

int LeesFuncties(const std::string& Tekst, TFunctieLijsten& L) {
  // Only the key survives the reset, so a function absent from the text ends up empty instead of
  // keeping old values.
  for (auto* lijst : {&L.Lok, &L.Stuur})
    for (TFuncRec& f : *lijst) f = MetSleutel(f.Sleutel);
  int onbekend = 0;
  for (const std::string& entry : platform::Splits(Tekst, kEntryScheiding)) {
    // An empty text or a doubled separator does not count as an unknown entry.
    if (entry.empty()) continue;
    const std::vector<std::string> v = platform::Splits(entry, kVeldScheiding);
    // Fields are numbered from 1, and one missing at the end reads as empty, so short entries fall
    // back to the defaults below.
    auto veld = [&v](size_t n) { return n <= v.size() ? v[n - 1] : std::string(); };
    auto getal = [&veld](size_t n, int32_t standaard) { return veldlezer::AlsGetal(veld(n)).value_or(standaard); };
    const std::string sleutel = veld(1);
    if (sleutel.size() != 1) {
      ++onbekend;
      continue;
    }
    const char k = sleutel[0];
    // Only -1 from both lookups counts as unknown. A key that is merely out of range gives -2 and
    // is dropped uncounted further down.
    if (LokIndex(L, k) == -1 && StuurIndex(L, k) == -1) {
      ++onbekend;
      continue;
    }
    TFuncRec* f = GeefFunctie(L, k);
    if (!f) continue;  // beyond the lines of this command station
    // Clamped before the cast: 300 would otherwise wrap to 44 in a byte.
    f->Gedrag = static_cast<uint8_t>(std::clamp(getal(2, 0), 0, 6));
    f->Tijdsduur = static_cast<uint8_t>(std::clamp(getal(3, 0), 0, 99));
    f->Vervolg = veld(4).empty() ? 0 : veld(4)[0];
    f->ZetVlaggen(static_cast<uint8_t>(getal(5, 0)));
    f->Omschrijving = RechtsGetrimd(veld(6));
    f->Soort = getal(7, -1);
    f->RangeerUit = getal(8, 0) != 0;
  }
  return onbekend;
}

std::string SchrijfFuncties(const TFunctieLijsten& L) {
  std::string uit;
  for (const auto* lijst : {&L.Lok, &L.Stuur})
    for (const TFuncRec& f : *lijst) {
      // Whatever else is set on a function without description is not stored.
      if (!f.Bestaat()) continue;
      if (!uit.empty()) uit += kEntryScheiding;
      const char s = kVeldScheiding;
      // The field order must match the numbers LeesFuncties passes to veld and getal, 1 to 8.
      uit += std::string(1, f.Sleutel) + s + std::to_string(f.Gedrag) + s + std::to_string(f.Tijdsduur) + s +
             (f.Vervolg ? std::string(1, f.Vervolg) : std::string()) + s + std::to_string(f.Vlaggen()) + s +
             VeiligeOmschrijving(f.Omschrijving) + s + std::to_string(f.Soort) + s + (f.RangeerUit ? "1" : "0");
    }
  return uit;
}

// Numbers count from 1 within each list, with the extra functions after MaxLok: at MaxLok 28, '4'
// gives 29. A key outside the lists gives 0, like no follow-up.
int VervolgNummer(const TFunctieLijsten& L, char Sleutel, bool& Stuur) {
  Stuur = false;
  if (!Sleutel) return 0;
  const int stuur = StuurIndex(L, Sleutel);
  if (stuur >= 0) {
    Stuur = true;
    return stuur + 1;
  }
  const int lok = LokIndex(L, Sleutel);
  return lok >= 0 ? lok + 1 : 0;
}

// Reverses VervolgNummer for the same MaxLok: 29 at MaxLok 28 gives '4' again.
char VervolgSleutel(const TFunctieLijsten& L, int v, bool Stuur) {
  if (v <= 0) return 0;
  if (Stuur) return static_cast<char>('a' + v - 1);
  if (v > L.MaxLok) return static_cast<char>('4' + (v - 1 - L.MaxLok));
  return static_cast<char>('A' + v - 1);
}

std::string ControleerVervolg(const TFunctieLijsten& L) {
  auto start = [&L](bool stuur, size_t i) {
    const int n = static_cast<int>(i) + 1;
    if (stuur) return "stuurstand nr: " + std::to_string(n);
    if (n > L.MaxLok) return "locomotief nr: " + std::to_string(n) + " (E" + std::to_string(n - L.MaxLok) + ")";
    return "locomotief nr: " + std::to_string(n);
  };
  for (bool stuur : {false, true}) {
    const auto& lijst = stuur ? L.Stuur : L.Lok;
    for (size_t i = 0; i < lijst.size(); ++i) {
      if (!lijst[i].Bestaat()) continue;
      // The start key counts as seen, so a function that follows itself is caught at once.
      std::set<char> gezien{lijst[i].Sleutel};
      char k = lijst[i].Vervolg;
      while (k) {
        // Each round adds a new key or returns, so the walk ends even on a circular chain such as
        // A, B, A.
        if (!gezien.insert(k).second)
          return "Bij de definitie van vervolgfunctie(s) is een fout gemaakt. Na 1 of meer vervolgfunctie(s) "
                 "komt\neen functie tegen die al een keer als vervolg is gedefinieerd.\n\nHet startpunt is bij "
                 "functie: " +
                 start(stuur, i);
        const TFuncRec* volgend = GeefFunctie(L, k);
        // A follow-up that is not in the lists or has no description ends the chain without a
        // message.
        k = volgend && volgend->Bestaat() ? volgend->Vervolg : 0;
      }
    }
  }
  return {};
}

int EersteBovenFormaat(const TFunctieLijsten& L, int F) {
  // Index F is function F + 1, the first one beyond the format. The loop stops at MaxLok, so the
  // four extra functions are not looked at.
  for (int i = std::max(F, 0); i < L.MaxLok; ++i)
    if (L.Lok[static_cast<size_t>(i)].Bestaat()) return i;
  return -1;
}

std::string BovenFormaatMelding(int F) {
  return std::string("Bij het gekozen decodertype ") +
         (F == 1 ? std::string("is slechts 1 functie") : "zijn slechts " + std::to_string(F) + " functies") +
         " beschikbaar!";
}

bool HeeftMotorgeluid(const TFunctieLijsten& L) {
  for (const TFuncRec& f : L.Lok)
    if (f.Bestaat() && f.Motor) return true;
  return false;
}

bool ToggleToegestaan(uint8_t Gedrag) { return Gedrag == kRijwindowKnop || Gedrag == kUitgebreid; }
// The upper bound also refuses codes beyond the known behaviours.
bool GeluidToegestaan(uint8_t Gedrag) { return Gedrag != kUit && Gedrag <= kUitgebreid; }
bool RangeerToegestaan(uint8_t Gedrag) {
  return Gedrag == kRijwindowAanUit || Gedrag == kRijwindowKnop || Gedrag == kUitgebreid;
}
bool SoortToegestaan(uint8_t Gedrag) { return RangeerToegestaan(Gedrag); }

}  // namespace u_lokfunctie
