// Block sequence rules of fixed train routes.
#include "u_dvhregels.h"

#include <algorithm>
#include <set>

#include "u_dvhschakel.h"
#include "u_varrdn_blok.h"
#include "veldlezer.h"

namespace u_dvhregels {

namespace {

bool Bevat(const std::vector<int32_t>& Lijst, int32_t Id) {
  return std::find(Lijst.begin(), Lijst.end(), Id) != Lijst.end();
}

const TKandidaat* ZoekKandidaat(const std::vector<TKandidaat>& Lijst, int32_t Blok) {
  for (const TKandidaat& k : Lijst)
    if (k.Blok == Blok) return &k;
  return nullptr;
}

std::string NummerTekst(const TBlokGraaf& Graaf, int32_t Id) { return std::to_string(Graaf.Nummer(Id)); }

// The entry blocks of the rows, as far as the route can be followed: row i
// (from 1) at index i-1.
std::vector<int32_t> Inrijblokken(const TBlokGraaf& Graaf, const TRoute& Route, size_t Tot, int32_t DoelLaatste) {
  // Stops at the first row that cannot be reached, so a result shorter than Tot tells the caller
  // that the route breaks off. Each step needs the entry block found by the one before, because
  // that decides which exits are usable. With single exits 10 to 11 to 12 and rows 10 and 12, row
  // 2 is entered from 11, not from 10.
  std::vector<int32_t> uit;
  int32_t c = Route.Richtingsblok, p = 0;
  for (size_t i = 1; i <= Tot && i <= Route.Rijen.size(); ++i) {
    const int32_t blok = Route.Rijen[i - 1].Blok;
    // The target applies to the last row asked for; the rows before it are followed without one.
    const int32_t doel = i == Tot ? DoelLaatste : 0;
    const auto kand = Kandidaten(Graaf, c, p, i > 1, 0, doel);
    const TKandidaat* gevonden = ZoekKandidaat(kand, blok);
    if (!gevonden) break;
    const int32_t in = i == 1 ? Route.Richtingsblok : gevonden->Vanuit;
    uit.push_back(in);
    p = in;
    c = blok;
  }
  return uit;
}

}  // namespace

// ---- The model's blocks ----

bool TModelGraaf::IsBlok(int32_t Id) const { return Id != 0 && zoek_(Id) != nullptr; }

int TModelGraaf::Nummer(int32_t Id) const {
  u_varrdn::TBlok* b = Id ? zoek_(Id) : nullptr;
  return b ? b->Nummer : 0;
}

std::vector<int32_t> TModelGraaf::VolgendeBlokken(int32_t Blok, int32_t Vorig, int32_t Referentie) const {
  u_varrdn::TBlok* b = Blok ? zoek_(Blok) : nullptr;
  if (!b) return {};
  u_varrdn::TBlok* van = Vorig ? zoek_(Vorig) : nullptr;
  // An unknown previous block gives no successors. Passing it on as null would turn it into "every
  // route". An unknown reference block, by contrast, simply counts as none.
  if (Vorig && !van) return {};
  u_varrdn::TBlok* ref = Referentie ? zoek_(Referentie) : nullptr;
  return IdsVan(b->GeefVolgendeBlokken(van, ref, false, false));
}

std::vector<int> TModelGraaf::HerkomstenNaar(int32_t Blok, int32_t Van, int32_t Naar) const {
  u_varrdn::TBlok* b = Blok ? zoek_(Blok) : nullptr;
  if (!b) return {};
  u_varrdn::TBlok* van = Van ? zoek_(Van) : nullptr;
  u_varrdn::TBlok* naar = Naar ? zoek_(Naar) : nullptr;
  // Asks first whether there is such an origin at all; the list is fetched only after a yes.
  if (!b->HeeftHerkomstNaar(van, naar)) return {};
  std::vector<int> uit;
  // IdsVan serves here as a plain parser of a comma list; the values are block numbers, not ids.
  for (int32_t n : IdsVan(b->GeefHerkomstenNaar(0, van, naar))) uit.push_back(n);
  return uit;
}

// ---- Rules ----

std::vector<int32_t> IdsVan(const std::string& Lijst) {
  std::vector<int32_t> uit;
  for (const std::string& s : veldlezer::SplitsItems(Lijst, ','))
    if (auto g = veldlezer::AlsGetal(s)) uit.push_back(*g);
  return uit;
}

// Codes outside the list, among them 255 for "no choice", count as not stopping.
// ControleerVolgorde and the row rules in u_dvhrij both depend on this set.
bool IsStoppend(uint8_t Stopgedrag) {
  switch (Stopgedrag) {
    case 2: case 3: case 4: case 5: case 7: case 8: case 10: case 11:
      return true;
    default:
      return false;
  }
}

std::vector<TKandidaat> Kandidaten(const TBlokGraaf& Graaf, int32_t C, int32_t P, bool Ketens, int32_t Referentie,
                                   int32_t Doel) {
  std::vector<TKandidaat> uit;
  if (!C) return uit;
  // C is not put in the set at the start, so a ring can lead back to it. In a ring 1, 2, 3 seen
  // from 1, the candidates are 2, 3 and 1; the chain ends when 2 turns up again.
  std::set<int32_t> keten;
  int32_t huidig = C, vorig = P, ref = Referentie;
  // A chain runs through blocks with a single exit; it ends at the target,
  // at a block with several exits, or where it would go round a second time.
  for (;;) {
    const std::vector<int32_t> direct = Graaf.VolgendeBlokken(huidig, vorig, ref);
    // The target is not followed on: it falls through to the loop below, which adds it as the last
    // candidate.
    if (Ketens && direct.size() == 1 && direct[0] != Doel) {
      const int32_t s = direct[0];
      // A repeated block is not added again. Without this test a closed ring of single exits would
      // never end.
      if (!keten.insert(s).second) break;
      uit.push_back({s, huidig});
      // Moving both along keeps the direction of travel, since the next successors depend on the
      // side from which the block is entered.
      vorig = huidig;
      huidig = s;
      // The reference block describes the exit of C, so it limits the first step only.
      ref = 0;
      continue;
    }
    // Takes in a target, all exits of a branching block, or nothing at a dead end.
    for (int32_t d : direct) uit.push_back({d, huidig});
    break;
  }
  return uit;
}

// Walks rows 1 to Regel-1 and takes the last entry block; a shorter walk means a break above. For
// Regel 3, two entries are needed and the second is returned.
std::optional<int32_t> Inrijblok(const TBlokGraaf& Graaf, const TRoute& Route, int Regel) {
  if (Regel <= 1) return std::nullopt;
  const size_t tot = static_cast<size_t>(Regel - 1);
  if (tot > Route.Rijen.size()) return std::nullopt;
  const auto in = Inrijblokken(Graaf, Route, tot, Route.Rijen[tot - 1].Blok);
  if (in.size() < tot) return std::nullopt;
  return in.back();
}

TAanbod AanbodVoorRegel(const TBlokGraaf& Graaf, const TRoute& Route, int Regel) {
  TAanbod a;
  if (Regel < 1) return a;
  int32_t c = Route.Richtingsblok, p = 0;
  if (Regel > 1) {
    // A row further down than the first free one gets an empty offer, with Gevolgd still true;
    // false is kept for a break in the rows above.
    if (static_cast<size_t>(Regel - 1) > Route.Rijen.size()) return a;
    const auto in = Inrijblok(Graaf, Route, Regel);
    if (!in) {
      a.Gevolgd = false;
      return a;
    }
    c = Route.Rijen[static_cast<size_t>(Regel - 2)].Blok;
    p = *in;
  }
  // Chains are followed from row 2 on, so blocks further along a stretch of single exits are
  // offered too.
  for (const TKandidaat& k : Kandidaten(Graaf, c, p, Regel > 1, 0, 0)) a.Blokken.push_back(Graaf.Nummer(k.Blok));
  if (Regel > 1) {
    const bool laatste = static_cast<size_t>(Regel) >= Route.Rijen.size();
    // The block now chosen in this row serves as reference and limits the alternatives to the same
    // kind of route. The last row and a new one have no such limit. Alternatives are direct
    // successors, without chains.
    const int32_t ref = !laatste ? Route.Rijen[static_cast<size_t>(Regel - 1)].Blok : 0;
    a.Alternatieven = Kandidaten(Graaf, c, p, false, ref, 0);
  }
  return a;
}

std::string ControleerAlternatieven(const TBlokGraaf& Graaf, const TRoute& Route, int Regel) {
  const size_t n = static_cast<size_t>(Regel);
  // The first and the last row are not checked. An alternative is judged by whether it rejoins the
  // route at the following row, and the last row has none.
  if (Regel <= 1 || n >= Route.Rijen.size()) return {};
  const TRij& rij = Route.Rijen[n - 1];
  if (rij.Alternatieven.empty()) return {};
  if (!Route.Rijen[n].Alternatieven.empty())
    return "Het is niet toegestaan om bij twee opeenvolgende blokken alternatieven vast te leggen. Deze en de "
           "volgende regel bevatten beide alternatieve blokken!";
  // Regel + 1 asks for the block from which this row's own block is entered; the alternatives are
  // tried from that same block. When the rows above cannot be followed it becomes 0, which means
  // every route.
  const auto inrij = Inrijblok(Graaf, Route, Regel + 1);
  const int32_t p = inrij.value_or(0);
  const int32_t naar = Route.Rijen[n].Blok;
  std::vector<int32_t> daarna;
  if (n + 1 < Route.Rijen.size()) {
    const TRij& volgende = Route.Rijen[n + 1];
    int32_t x = volgende.Blok;
    // When the next row's block has a single exit, that exit is what has to be reached, even if
    // the row after it names a block further along.
    const auto enkel = Graaf.VolgendeBlokken(naar, rij.Blok, 0);
    if (enkel.size() == 1) x = enkel[0];
    daarna.push_back(x);
    // The alternatives of the row after next must be reachable as well, because either choice may
    // be driven there.
    for (int32_t alt : volgende.Alternatieven) daarna.push_back(alt);
  }
  const std::string kop = "In regel " + std::to_string(Regel) + "(= blok " + NummerTekst(Graaf, rij.Blok);
  for (int32_t a : rij.Alternatieven) {
    if (!Graaf.IsBlok(a)) return kop + " is een onbekend alternatief blok geselecteerd!";
    // From the alternative block on through single exits until the next
    // row's block is among the successors; a block met again ends it.
    int32_t huidig = a, vorig = p, eind = 0;
    std::set<int32_t> gezien{a};
    for (;;) {
      const auto volg = Graaf.VolgendeBlokken(huidig, vorig, 0);
      if (Bevat(volg, naar)) {
        eind = huidig;
        break;
      }
      // Gives up at a dead end, at a branch that does not lead straight to the next row's block,
      // or in a ring. From alternative 21 with single exits 21 to 22 to 30 and next row 30, eind
      // becomes 22.
      if (volg.size() != 1 || !gezien.insert(volg[0]).second) break;
      vorig = huidig;
      huidig = volg[0];
    }
    const std::string route = " van " + NummerTekst(Graaf, p) + " via " + NummerTekst(Graaf, a) + " naar " +
                              NummerTekst(Graaf, naar);
    const std::string midden = ") is als alternatief blok " + NummerTekst(Graaf, a) + " aangegeven.\n\n";
    if (!eind) return kop + midden + "Voor dit alternatieve blok is er geen mogelijkheid om te rijden" + route + "!";
    // Coming in through eind may open other exits than the normal route does, so what follows is
    // checked again from that side.
    const auto kand = Kandidaten(Graaf, naar, eind, true, 0, 0);
    for (int32_t x : daarna)
      if (!ZoekKandidaat(kand, x))
        return kop + midden + "Voor dit alternatieve blok is er wel een mogelijkheid om te rijden" + route +
               ". Echter het eerstvolgende blok (= " +
               (Graaf.IsBlok(x) ? NummerTekst(Graaf, x) : std::string("onbekend")) +
               ") na deze route kan niet worden bereikt (let op: dit blok kan ook alternatief zijn)!";
  }
  return {};
}

TFout ControleerVolgorde(const TBlokGraaf& Graaf, const TRoute& Route) {
  TFout f;
  if (!Graaf.IsBlok(Route.Richtingsblok)) {
    f.Melding = "Startblok kan niet juist worden bepaalt!";
    return f;
  }
  int32_t c = Route.Richtingsblok, p = 0;
  const size_t aantal = Route.Rijen.size();
  for (size_t n = 1; n <= aantal; ++n) {
    const TRij& rij = Route.Rijen[n - 1];
    const std::string nr = NummerTekst(Graaf, rij.Blok);
    // Set before the checks of this row, so that each message returned from the loop carries its
    // row number.
    f.Regel = static_cast<int>(n);
    if (u_dvhschakel::HeeftEindeStoptijdActie(rij.Schakelacties) && !IsStoppend(rij.Stopgedrag)) {
      f.Melding = "In blok " + nr + " op regel " + std::to_string(n) +
                  " is bij de diverse opties een actie geselecteerd die alleen kan functioneren als de trein zeker "
                  "stopt in dit blok.";
      return f;
    }
    // Checked before the alternatives, so that ControleerAlternatieven finds the rows up to and
    // including this one connected.
    const auto kand = Kandidaten(Graaf, c, p, n > 1, 0, 0);
    const TKandidaat* k = ZoekKandidaat(kand, rij.Blok);
    if (!k) {
      f.Melding = "Blok overgang onjuist!";
      return f;
    }
    const int32_t in = n == 1 ? Route.Richtingsblok : k->Vanuit;
    if (n > 1) {
      const std::string alt = ControleerAlternatieven(Graaf, Route, static_cast<int>(n));
      if (!alt.empty()) {
        f.Melding = alt + "\n\nVoor verdere omschrijving zie de helpfile!";
        f.MetHelp = true;
        return f;
      }
    }
    // Only the first letter of the departure condition counts; empty text gives a character that
    // matches neither test below.
    const char eerste = rij.Vertrek.empty() ? '\0' : rij.Vertrek[0];
    if (rij.Stopgedrag == 11 && eerste == 'A' && n < aantal) {
      f.Melding = "In blok " + nr + " / regelnummer " + std::to_string(n) +
                  " wordt aangekoppeld met een andere locomotief voor tractie rijden.\nDit moet moet het laatste "
                  "blok zijn van de route!";
      return f;
    }
    if (rij.Stopgedrag == 11 && eerste == 'W' && n == aantal) {
      f.Melding = "In blok " + nr + " / regelnummer " + std::to_string(n) +
                  " wordt gewacht op aangekoppeld met een andere  locomotief voor tractie rijden.\nDit mag niet het "
                  "laatste blok zijn van de route!";
      return f;
    }
    p = in;
    c = rij.Blok;
  }
  if (Route.Eindactie == 2 && aantal > 0) {
    // To repeat, the first row's block must be reachable from the last block in the direction in
    // which the train enters it; c and p still hold that last step.
    if (!ZoekKandidaat(Kandidaten(Graaf, c, p, true, 0, 0), Route.Rijen[0].Blok)) {
      f.Regel = static_cast<int>(aantal);
      f.Melding =
          "Herhaling route niet mogelijk. De locomotief komt van de verkeerde kant aangereden om de route opnieuw te "
          "kunnen herhalen!";
      return f;
    }
  }
  // Returns a fresh result, because f still has the number of the last row although nothing
  // failed.
  return {};
}

std::string AlternatieveRichtingsblokken(const TBlokGraaf& Graaf, int32_t Richtingsblok, int32_t Eerste,
                                         int32_t Tweede) {
  if (!Richtingsblok || !Eerste) return {};
  std::vector<int> lijst = Graaf.HerkomstenNaar(Eerste, Richtingsblok, Tweede);
  const int eigen = Graaf.Nummer(Richtingsblok);
  const auto it = std::find(lijst.begin(), lijst.end(), eigen);
  // If the direction block itself is not among the origins, the others are not offered either.
  // With origins 4, 7, 9 and own number 7 the result is "4,9".
  if (it == lijst.end()) return {};
  lijst.erase(it);
  std::string uit;
  for (int n : lijst) uit += (uit.empty() ? "" : ",") + std::to_string(n);
  return uit;
}

std::string TAlternatievenCache::Geef(const TBlokGraaf& Graaf, const TRoute& Route) {
  if (!Route.Richtingsblok || Route.Rijen.empty()) {
    geldig_ = false;
    return {};
  }
  const int32_t eerste = Route.Rijen[0].Blok;
  const int32_t tweede = Route.Rijen.size() > 1 ? Route.Rijen[1].Blok : 0;
  // The key is the direction block and the first two rows; changes further down keep the stored
  // text. A change in the graph behind the same ids goes unnoticed until Wis is called.
  if (geldig_ && eerste == eerste_ && tweede == tweede_ && Route.Richtingsblok == richting_) return tekst_;
  tekst_ = AlternatieveRichtingsblokken(Graaf, Route.Richtingsblok, eerste, tweede);
  eerste_ = eerste;
  tweede_ = tweede;
  richting_ = Route.Richtingsblok;
  geldig_ = true;
  return tekst_;
}

}  // namespace u_dvhregels
