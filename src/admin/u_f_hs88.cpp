// The rules of detector module renumbering.
#include "u_f_hs88.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ansi.h"

namespace u_f_hs88 {

namespace hs88_hulp {

// A plain whole number (an optional '-' and digits only); false otherwise.
bool LeesGetal(const std::string& t, int64_t& uit) {
  // At most twelve characters keep the value far inside 64 bits, so the loop below needs no
  // overflow check. A refusal leaves uit as it was.
  if (t.empty() || t.size() > 12) return false;
  size_t i = t[0] == '-' ? 1 : 0;
  if (i == t.size()) return false;
  int64_t v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
  }
  uit = t[0] == '-' ? -v : v;
  return true;
}

// An empty text counts as 'S'. ControleerKeuze judges a whole range by the first letter of its
// text.
char SoortVan(const std::string& tekst) { return !tekst.empty() && (tekst[0] == 'H' || tekst[0] == 'h') ? 'H' : 'S'; }

}  // namespace hs88_hulp

using namespace hs88_hulp;

int GeefModuleNummer(const std::string& Tekst, bool BztNaamOld) {
  // Cutting at the first space lets a whole range text through as well: "3.01 tot 3.16" is read as
  // "3.01".
  std::string t = platform::Trim(Tekst.substr(0, Tekst.find(' ')));
  bool hadH = false;
  while (!t.empty() && (t[0] == 'H' || t[0] == 'h')) {
    t.erase(0, 1);
    hadH = true;
  }
  int64_t n = 0;
  // A text with an H has its module before the point under the old numbering too, so "H2.05" gives
  // 2 either way.
  if (!BztNaamOld || hadH) {
    if (!LeesGetal(t.substr(0, t.find('.')), n)) return 0;
    return n > 0 && n <= std::numeric_limits<int>::max() ? static_cast<int>(n) : 0;
  }
  if (!LeesGetal(t, n) || n <= 0 || n > std::numeric_limits<int>::max()) return 0;
  // The old numbers run on through the modules: 33 gives 32 / 16 + 1 = 3.
  return static_cast<int>(std::llround(static_cast<double>(n - 1) / 16.0)) + 1;
}

// With module 3 in the source list and a Verschuiving of 400, 305 becomes 705, or -705 when the
// target kind is 'H'. The shift is a multiple of 100, so the input number stays the same.
int32_t HernummerBezetmelder(int32_t d, const THernummering& H) {
  if (d == 0) return d;
  if ((H.BronSoort == 'S') != (d > 0)) return d;
  // Widened before the sign is dropped, because the lowest int32 has no positive counterpart in 32
  // bits.
  const int64_t a = std::llabs(static_cast<int64_t>(d));
  const int64_t module = a / 100;
  if (std::find(H.BronModules.begin(), H.BronModules.end(), module) == H.BronModules.end()) return d;
  int64_t nieuw = a + H.Verschuiving;
  if (H.DoelSoort == 'H') nieuw = -nieuw;
  if (nieuw == 0 || nieuw > std::numeric_limits<int32_t>::max() || nieuw < -static_cast<int64_t>(std::numeric_limits<int32_t>::max()))
    return d;
  return static_cast<int32_t>(nieuw);
}

std::string HernummerTekst(const std::string& Tekst, const THernummering& H) {
  int64_t n = 0;
  if (!LeesGetal(Tekst, n) || n > std::numeric_limits<int32_t>::max() || n < std::numeric_limits<int32_t>::min())
    return Tekst;
  const int32_t oud = static_cast<int32_t>(n);
  const int32_t nieuw = HernummerBezetmelder(oud, H);
  // Handing back the text itself keeps its spelling (an untouched "0905" does not turn into "905")
  // and lets callers detect a change by comparing texts.
  return nieuw == oud ? Tekst : std::to_string(nieuw);
}

std::string HernummerLijst(const std::string& Tekst, char Scheiding, const THernummering& H) {
  std::string uit;
  size_t begin = 0;
  // Separators and empty items are copied as they stand: with a shift of 400 for module 3,
  // "301,,x" becomes "701,,x".
  while (true) {
    const size_t eind = Tekst.find(Scheiding, begin);
    uit += HernummerTekst(Tekst.substr(begin, eind == std::string::npos ? std::string::npos : eind - begin), H);
    if (eind == std::string::npos) break;
    uit += Scheiding;
    begin = eind + 1;
  }
  return uit;
}

namespace hs88_hulp {

// Entries separated by "|", each a detector up to the first KopEinde.
std::string HernummerKoppen(const std::string& Tekst, char KopEinde, const THernummering& H) {
  std::string uit;
  size_t begin = 0;
  while (true) {
    const size_t eind = Tekst.find('|', begin);
    const std::string entry = Tekst.substr(begin, eind == std::string::npos ? std::string::npos : eind - begin);
    const size_t kop = entry.find(KopEinde);
    // Only the head is renumbered and the rest of the entry follows unread: with the same shift
    // "301#5|302" becomes "701#5|702".
    uit += HernummerTekst(entry.substr(0, kop), H);
    if (kop != std::string::npos) uit += entry.substr(kop);
    if (eind == std::string::npos) break;
    uit += '|';
    begin = eind + 1;
  }
  return uit;
}

}  // namespace hs88_hulp

std::string HernummerBezetpunten(const std::string& Tekst, const THernummering& H) {
  const size_t at = Tekst.find('@');
  if (at == std::string::npos) return Tekst;
  return Tekst.substr(0, at + 1) + hs88_hulp::HernummerKoppen(Tekst.substr(at + 1), '#', H);
}

std::string HernummerAlternatieven(const std::string& Tekst, const THernummering& H) {
  return hs88_hulp::HernummerKoppen(Tekst, ',', H);
}

std::vector<std::string> MaakReeksen(const std::vector<std::string>& Teksten) {
  std::vector<std::string> reeksen;
  // The bound adds 16 to i, since subtracting 16 from the unsigned size would wrap for a short
  // list. Of 40 texts the first 32 give two ranges.
  for (size_t i = 0; i + 16 <= Teksten.size(); i += 16) reeksen.push_back(Teksten[i] + " tot " + Teksten[i + 15]);
  return reeksen;
}

std::string ControleerKeuze(const std::vector<std::string>& Reeksen, const std::vector<bool>& Gekozen, int DoelIndex,
                            bool BztNaamOld, THernummering& H) {
  // H starts empty on each call. After a refusal it may be partly filled, so it counts only when
  // the returned message is empty.
  H = THernummering();
  if (std::none_of(Gekozen.begin(), Gekozen.end(), [](bool b) { return b; }))
    return "Geen item geselecteerd in: \"welke reeks verplaatsen\"!";
  const std::string doelTekst =
      DoelIndex >= 1 && DoelIndex <= static_cast<int>(Reeksen.size()) ? Reeksen[DoelIndex - 1] : std::string("...");
  bool begonnen = false, onderbroken = false;
  int aantal = 0;
  for (size_t i = 0; i < Reeksen.size() && i < Gekozen.size(); ++i) {
    if (!Gekozen[i]) {
      // A gap is an error only once another chosen range follows it; unchosen ranges at the end
      // are fine.
      if (begonnen) onderbroken = true;
      continue;
    }
    if (onderbroken) return "Geen aaneengesloten serie in de reeks te verplaatsen!";
    const char soort = SoortVan(Reeksen[i]);
    if (!begonnen) {
      begonnen = true;
      H.BronSoort = soort;
      if (Reeksen[i] == doelTekst) return "Overzetten naar zelfde beginpunt heeft geen nut!";
    } else if (soort != H.BronSoort) {
      return "Er kan slechts 1 type S88 tegelijk worden geconverteerd!";
    }
    ++aantal;
    const int module = GeefModuleNummer(Reeksen[i], BztNaamOld);
    if (module != 0) H.BronModules.push_back(module);
  }
  if (DoelIndex <= 0 || doelTekst == "...") return "Selecteer nog het nieuwe beginpunt!";
  // With 10 ranges and 2 chosen, DoelIndex 9 just fits (11 is not above 11) and 10 is refused.
  // This also keeps the index in the loop below within Reeksen.
  if (DoelIndex + aantal > static_cast<int>(Reeksen.size()) + 1) return "Er zijn te weinig plaatsen in de reeks naar";
  H.DoelSoort = SoortVan(doelTekst);
  for (int i = DoelIndex; i < DoelIndex + aantal; ++i)
    if (SoortVan(Reeksen[i - 1]) != H.DoelSoort)
      return "Bij het hernummeren in de nieuwe reeks kom je uit op een ander type S88!";
  H.DoelStart = GeefModuleNummer(doelTekst, BztNaamOld);
  const int eerste = H.BronModules.empty() ? 0 : H.BronModules.front();
  // From source module 3 to target module 7 this is (7 - 3) * 100 = 400, one shift shared by all
  // chosen modules.
  H.Verschuiving = (static_cast<int64_t>(H.DoelStart) - eerste) * 100;
  return {};
}

}  // namespace u_f_hs88
