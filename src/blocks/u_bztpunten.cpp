// Ordered occupancy points of a run into the next block.
#include "u_bztpunten.h"

#include <algorithm>

#include "veldlezer.h"

namespace u_bztpunten {

namespace {

using TVlag = bool TBezetmeldPunt::*;

// A pointer to member lets Houder and ZetVlag work on whichever flag a row stands for, without a
// branch per flag. Other rows give nullptr, which has to be tested before the pointer is applied
// to a point.
TVlag VlagVanRij(int Rij) {
  switch (Rij) {
    case 3: return &TBezetmeldPunt::GeefVorigVrij;
    case 5: return &TBezetmeldPunt::AfremGemiddeld;
    case 6: return &TBezetmeldPunt::AfremMinimum;
    case 7: return &TBezetmeldPunt::StartWisselstraat;
    default: return nullptr;
  }
}

// Gives the index, from 0, of the first point that has the flag, or -1 when there is none.
int Houder(const std::vector<TBezetmeldPunt>& Punten, TVlag Vlag) {
  for (size_t i = 0; i < Punten.size(); ++i)
    if (Punten[i].*Vlag) return static_cast<int>(i);
  return -1;
}

// The point a header letter names: -1 when it names none of the points read.
int PuntVanLetter(char Letter, size_t Aantal) {
  // The cast keeps bytes above 127 positive: 255 gives 255 - 65 = 190, which lies past the count
  // and so becomes -1. 'C' gives 2 and needs at least three points.
  const int i = static_cast<unsigned char>(Letter) - 'A';
  return i >= 0 && static_cast<size_t>(i) < Aantal ? i : -1;
}

// Keeps a mandatory flag held by some point: a present holder is left alone, and an empty list
// stays as it is.
void GeefAanEersteAlsVrij(std::vector<TBezetmeldPunt>& Punten, TVlag Vlag) {
  if (!Punten.empty() && Houder(Punten, Vlag) < 0) Punten[0].*Vlag = true;
}

}  // namespace

std::vector<TBezetmeldPunt> Lees(const std::string& Invoer, const TOpties& Opties) {
  std::string tekst = Invoer;
  // With one point, the 'B' of this header points past the end and falls back to point 1, so the
  // "Rijden" point ends up with both mandatory flags.
  if (Opties.WdqDatabase && Opties.Virtueel && tekst == "AA@") tekst = "BA@Rijden#0#0#0#0";
  // Text without "@" is read as points alone, under the header "AA".
  std::string kop = "AA", lijst = tekst;
  if (const size_t at = tekst.find('@'); at != std::string::npos) {
    kop = tekst.substr(0, at);
    lijst = tekst.substr(at + 1);
    // The added byte lies below 'A' and is raised to 'A' further down, so a one-letter header
    // gives the second mandatory flag to point 1.
    if (kop.size() == 1) kop += '\x01';
  }
  std::vector<TBezetmeldPunt> punten;
  for (const std::string& item : veldlezer::SplitsItems(lijst, '|')) {
    // Counts the points kept, so items that are passed over do not use up one of the ten places.
    if (punten.size() >= kMaxPunten) break;
    const auto velden = veldlezer::SplitsItems(item, '#');
    // Short items are accepted: a field past the end reads as empty text, and a numeric field that
    // yields no number counts as 0.
    auto veld = [&](size_t i) { return i < velden.size() ? velden[i] : std::string(); };
    auto getal = [&](size_t i) { return veldlezer::AlsGetal(veld(i)).value_or(0); };
    TBezetmeldPunt p;
    if (veld(0) == kRijden) {
      p.Melder = kRijden;
    } else {
      const auto nr = veldlezer::AlsGetal(veld(0));
      // An item passed over takes no position. The header letters count the points kept, so after
      // one such item 'A' names the second item of the text.
      if (!nr) continue;
      p.Melder = Opties.NaarTekst ? Opties.NaarTekst(*nr) : std::to_string(*nr);
    }
    p.Stap = getal(1);
    p.Vrij = veld(2) == "1";
    p.Afstand = std::clamp(getal(3), 0, 999);
    p.Tijd = std::clamp(getal(4), 0, 600);
    punten.push_back(std::move(p));
  }
  // A letter that names no point read counts as "A" for the two mandatory
  // flags and as none for the other two.
  auto letter = [&](size_t i, bool Verplicht) -> int {
    if (i >= kop.size()) return Verplicht ? 0 : -1;
    // Bytes below 'A' are raised to 'A' and so name point 1, for the optional flags too. The
    // comparison is unsigned, which leaves 255 high enough to mean none.
    const unsigned char c = std::max(static_cast<unsigned char>(kop[i]), static_cast<unsigned char>('A'));
    const int p = PuntVanLetter(static_cast<char>(c), punten.size());
    return p >= 0 ? p : (Verplicht ? 0 : -1);
  };
  if (!punten.empty()) {
    const int l1 = letter(0, true);
    const int l2 = letter(1, true);
    punten[static_cast<size_t>(l1)].GeefVorigVrij = true;
    punten[static_cast<size_t>(l2)].AfremGemiddeld = true;
    if (Opties.Uitgebreid) {
      if (const int l3 = letter(2, false); l3 >= 0)
        punten[static_cast<size_t>(l3)].AfremMinimum = true;
      if (const int l4 = letter(3, false); l4 >= 0)
        punten[static_cast<size_t>(l4)].StartWisselstraat = true;
    }
  }
  return punten;
}

std::string Schrijf(const std::vector<TBezetmeldPunt>& Punten, const TOpties& Opties) {
  // Points without a real detector are left out, and the letters count positions in this filtered
  // list, as Lees will count them. With "-" as the first of two points, a flag on the second is
  // written as 'A'. The pointers hold as long as Punten is not changed here.
  std::vector<const TBezetmeldPunt*> echt;
  for (const TBezetmeldPunt& p : Punten)
    if (p.Melder != "-" && !p.Melder.empty()) echt.push_back(&p);
  auto letter = [&](TVlag Vlag, char Standaard) {
    for (size_t i = 0; i < echt.size(); ++i)
      if (echt[i]->*Vlag) return static_cast<char>('A' + i);
    return Standaard;
  };
  std::string uit;
  uit += letter(&TBezetmeldPunt::GeefVorigVrij, 'A');
  uit += letter(&TBezetmeldPunt::AfremGemiddeld, 'A');
  uit += Opties.Uitgebreid ? letter(&TBezetmeldPunt::AfremMinimum, kGeen) : kGeen;
  uit += Opties.Uitgebreid ? letter(&TBezetmeldPunt::StartWisselstraat, kGeen) : kGeen;
  uit += '@';
  for (size_t i = 0; i < echt.size(); ++i) {
    const TBezetmeldPunt& p = *echt[i];
    if (i) uit += '|';
    const bool rijden = p.Melder == kRijden;
    uit += rijden ? std::string(kRijden)
                  : std::to_string(Opties.NaarNummer ? Opties.NaarNummer(p.Melder)
                                                     : veldlezer::AlsGetal(p.Melder).value_or(0));
    uit += "#" + std::to_string(p.Stap) + "#" + (p.Vrij ? "1" : "0") + "#";
    // Distance and time keep their place as zeros for other points, so the number of fields stays
    // at five.
    if (Opties.Uitgebreid && rijden)
      uit += std::to_string(p.Afstand) + "#" + std::to_string(p.Tijd);
    else
      uit += "0#0";
  }
  return uit;
}

// Choosing "-" removes the point and passes its mandatory flags on. An index beyond the count, or
// a new point past the tenth place, is ignored.
void ZetMelder(std::vector<TBezetmeldPunt>& Punten, size_t Index, const std::string& Melder) {
  if (Melder == "-") {
    Verwijder(Punten, Index, true);
    return;
  }
  if (Index > Punten.size() || Index >= kMaxPunten) return;
  if (Index == Punten.size()) Punten.emplace_back();
  TBezetmeldPunt& p = Punten[Index];
  // A sole point has to hold both mandatory flags, since there is no other that could.
  if (Punten.size() == 1) {
    p.GeefVorigVrij = true;
    p.AfremGemiddeld = true;
  }
  p.Melder = Melder;
  // Clears the fields that do not apply to the chosen kind, so that values from an earlier choice
  // do not linger: "Rijden" has no free indication, a detector no distance or time.
  if (Melder == kRijden) {
    p.Vrij = false;
  } else {
    p.Afstand = 0;
    p.Tijd = 0;
  }
}

void Verwijder(std::vector<TBezetmeldPunt>& Punten, size_t Index, bool Herstel) {
  if (Index >= Punten.size()) return;
  Punten.erase(Punten.begin() + static_cast<std::ptrdiff_t>(Index));
  // Without Herstel the list may be left with no holder for a mandatory flag; the caller then has
  // to provide one. The two optional flags are not handed on in either case.
  if (!Herstel) return;
  GeefAanEersteAlsVrij(Punten, &TBezetmeldPunt::GeefVorigVrij);
  GeefAanEersteAlsVrij(Punten, &TBezetmeldPunt::AfremGemiddeld);
}

// The point takes its flags along and ends at index Naar of the finished list. Moving 0 to 2 in a,
// b, c, d first leaves b, c, d and then gives b, c, a, d.
void Verplaats(std::vector<TBezetmeldPunt>& Punten, size_t Van, size_t Naar) {
  if (Van >= Punten.size() || Naar >= Punten.size() || Van == Naar) return;
  TBezetmeldPunt p = Punten[Van];
  Punten.erase(Punten.begin() + static_cast<std::ptrdiff_t>(Van));
  Punten.insert(Punten.begin() + static_cast<std::ptrdiff_t>(Naar), std::move(p));
}

bool ZetVlag(std::vector<TBezetmeldPunt>& Punten, size_t Index, int Rij, bool Aan) {
  const TVlag vlag = VlagVanRij(Rij);
  if (!vlag || Index >= Punten.size()) return true;
  const bool verplicht = Rij == 3 || Rij == 5;
  const int houder = Houder(Punten, vlag);
  if (Aan) {
    // Clearing the flag everywhere before setting it keeps it on one point at most, which the
    // single header letter per flag relies on.
    for (auto& p : Punten) p.*vlag = false;
    Punten[Index].*vlag = true;
    return true;
  }
  // A mandatory flag moves by being switched on elsewhere; on a point that does not hold it,
  // switching off is accepted as already done.
  if (verplicht) return houder != static_cast<int>(Index);
  for (auto& p : Punten) p.*vlag = false;
  return true;
}

std::string Controleer(const std::vector<TBezetmeldPunt>& Punten, bool Uitgebreid) {
  // Starts at the second point: the first has no predecessor to compare with and may be "Rijden"
  // without distance or time.
  for (size_t i = 1; i < Punten.size(); ++i) {
    const TBezetmeldPunt& p = Punten[i];
    const std::string nr = std::to_string(i + 1);
    if (p.Melder == kRijden) {
      if (!Uitgebreid) return "Bij punt " + nr + " mag niet gekozen zijn voor \"Rijden\"!";
      if (p.Afstand == 0) return "Bij punt " + nr + " ontbreekt \"Afstand in cm\"!";
      if (p.Tijd == 0) return "Bij punt " + nr + " ontbreekt \"Gereden tijd in sec\"!";
      continue;
    }
    // Looks at the direct neighbour only. The same detector may follow itself when one of the two
    // reacts to it becoming free.
    if (p.Melder == Punten[i - 1].Melder && p.Vrij == Punten[i - 1].Vrij)
      return "Punt " + nr +
             " is gelijk aan het vorige punt. Hierdoor kan er geen onderscheid worden gemaakt tussen deze "
             "punten.\nOf het bezetmeldpunt moet anders zijn of de indicatie 'vrijkomen bezetmelder' moet "
             "verschillen.";
  }
  const int min = Houder(Punten, &TBezetmeldPunt::AfremMinimum);
  const int gem = Houder(Punten, &TBezetmeldPunt::AfremGemiddeld);
  // Both flags on the same point pass, and so does a list without a minimum point.
  if (min >= 0 && gem >= 0 && min < gem)
    return "Het punt van afremmen naar minimum snelheid mag niet eerder komen dan het punt voor afremmen naar "
           "gemiddelde snelheid.";
  return {};
}

}  // namespace u_bztpunten
