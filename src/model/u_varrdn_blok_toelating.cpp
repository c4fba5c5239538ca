// TBlok: whether a train may enter a block, how much room is left in it
// (with the pair of a dynamic-block rule and a station track), which next
// blocks a train coming from a given block may take and in which order, the
// exit conditions towards a next block, and the sort keys the engine uses to
// choose between candidate blocks.
#include <algorithm>
#include <climits>
#include <optional>

#include "U_basis.h"
#include "ansi.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_lok.h"
#include "u_varrdn_wisselstraat.h"
#include "u_varrdn_hulp.h"

namespace u_varrdn {

namespace {

using hulp::Tekst;

// A whole number, or nothing for a missing or bad one.
std::optional<int64_t> ToelatingGetal(const std::string& Waarde) {
  // An empty result lets callers tell a bad number from a real 0; StriktGetal itself would throw.
  try {
    return platform::StriktGetal(Waarde);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// No locomotive counts as length 0, so a length test without one passes for any free length from 0
// up.
int Treinlengte(TLokRij* Loc) { return Loc ? LokDiensten->GeefTreinlengte(Loc) : 0; }

// Appends an item to a comma text unless the text already holds that whole item.
void VoegUniekToe(std::string& Lijst, const std::string& Item) {
  // Compares whole items, so "1" is still added to "12,3", where a plain text search would find
  // it.
  for (const std::string& x : platform::Splits(Lijst, ','))
    if (x == Item) return;
  if (!Lijst.empty()) Lijst += ",";
  Lijst += Item;
}

int NaarInt(int64_t Waarde) { return static_cast<int>(std::clamp<int64_t>(Waarde, INT32_MIN, INT32_MAX)); }

}  // namespace

// The main window's free length of a block: the block's own.
int TMdiModel::GeefVrijeLengteLok(TBlok* Blok, u_lok::TLokRij* Lok, int Vlag) {
  return Blok ? Blok->GeefVrijeLengteLok(Lok, Vlag) : 0;
}

// ---- Admission

std::string TBlok::ControleerToelating(TLokRij* Loc) {
  // The first objection decides the message: overhead line, then length, then the ban on the
  // block. An empty text means admitted.
  if (!Bovenleiding && Loc && LokDiensten->HeeftBovenleidingNodig(Loc))
    return "Een elektrische locomotief mag niet naar een blok zonder bovenleiding!";
  // A train that is too long still passes when the block is exempt or admits without a length
  // check; only then is the ban looked at. Without a locomotive there is no ban to check.
  if (GeefVrijeLengteZonderLok() >= Treinlengte(Loc) || GeefLengteVrijstelling() != 0 || IsZonderLengteToelating()) {
    if (!Loc || LokDiensten->ControleerBlokVerbod(Loc, this, nullptr, 1)) return {};
    return "De locomotief mag niet komen in dit blok!";
  }
  return "De trein is te lang voor dit blok!";
}

bool TBlok::ToonFout(TLokRij* Loc) {
  // Returns true when there is nothing to object to, and false after the message has been offered
  // to the main window.
  const std::string fout = ControleerToelating(Loc);
  if (fout.empty()) return true;
  if (f_mdi) f_mdi->ToonMelding(fout);
  return false;
}

bool TBlok::IsVrijVoorLok(TLokRij* Loc, int Vlaggen) {
  // Vlaggen takes checks away: 1 skips the block ban and the overhead line, 2 skips the manual
  // route test, 4 accepts a locomotive that has a current block. The status test can't be skipped:
  // 0, or 1 with no locomotive in the block.
  if (!(Status == 0 || (Status == 1 && !Lok))) return false;
  const bool regels = Loc && !(Vlaggen & 1);
  if (regels && !LokDiensten->ControleerBlokVerbod(Loc, this, nullptr, 1)) return false;
  TBlok* huidig = Loc ? LokDiensten->GeefHuidigBlok(Loc) : nullptr;
  if (u_varia::BlokSysteem && !(Vlaggen & 2) && huidig != this && HandWisselstraat) return false;
  if (regels && !Bovenleiding && LokDiensten->HeeftBovenleidingNodig(Loc)) return false;
  // Without flag 4 any current block is a reason to refuse, even this one.
  if (!(Vlaggen & 4) && huidig) return false;
  return true;
}

// ---- Free length

int TBlok::GeefTotaleLengte() const { return Lengte + (PartnerBlok ? PartnerBlok->Lengte : 0); }

int TBlok::GeefPaarBezetting() const {
  // 255 means no pair at all, which keeps it apart from an empty pair with 0. A locomotive that
  // stands in both blocks counts once, so a pair gives 0, 1 or 2.
  if (!PartnerBlok) return 255;
  int n = Lok ? 1 : 0;
  if (PartnerBlok->Lok && PartnerBlok->Lok != Lok) ++n;
  return n;
}

int TBlok::GeefPaarTreinlengte() const {
  // One train over both blocks counts once. The margin is added only between two different trains:
  // 100 and 80 with a margin of 10 give 190.
  int64_t som = Treinlengte(Lok);
  if (PartnerBlok && PartnerBlok->Lok && PartnerBlok->Lok != Lok) {
    som += Treinlengte(PartnerBlok->Lok);
    if (Lok && DynBlok) som += DynBlok->margecm;
  }
  return NaarInt(som);
}

uint8_t TBlok::GeefLengteVrijstelling() const {
  if (StopverbodTeLang) return 1;
  return StationSpoor && StationSpoor->stopverbod ? 1 : 0;
}

bool TBlok::IsZonderLengteControle() const { return LangerBezetVorigBlok || StationSpoor; }

bool TBlok::IsZonderLengteToelating() const { return LangerBezetWisselstraat || StationSpoor; }

int TBlok::GeefVrijeLengte(TLokRij* Loc, TBlok* Ander, int Vlaggen) {
  // Counts in 64 bits and goes back to int at the end. VrijVanafNul starts at 0 instead of the
  // total, so that the part for role 1 below can add up the occupied length.
  int64_t vrij = (Vlaggen & VrijVanafNul) ? 0 : GeefTotaleLengte();
  if (PartnerBlok && DynBlok) {
    const int marge = DynBlok->margecm;
    if (Vlaggen & VrijPaarLengte) {
      vrij -= GeefPaarTreinlengte();
      // GeefPaarTreinlengte already holds the margin for two trains, so it is taken off here only
      // for one. With a total of 400, one train of 150 and a margin of 10, 240 is left.
      if (GeefPaarBezetting() == 1) vrij -= marge;
    } else if (GeefDynRol() == 1) {
      if (Vlaggen & VrijVanafNul) {
        // The answer here is the length taken up by the pair, not the free length.
        vrij += GeefPaarTreinlengte();
      } else if (!PartnerBlok->IsVrij() && !PartnerBlok->HeeftBezetMelding()) {
        // A locomotive asked about that already stands in the partner takes
        // no room from itself.
        if (PartnerBlok->Lok) {
          if (PartnerBlok->Lok != Loc) vrij -= marge + Treinlengte(PartnerBlok->Lok);
        } else if (PartnerBlok->IsAlleenBewaard()) {
          // A partner that holds only a kept length gives up that length plus the margin; any
          // other state without a locomotive leaves no room at all.
          vrij -= marge + PartnerBlok->BewaardeLengte;
        } else {
          vrij = 0;
        }
      }
    } else if (Vlaggen & VrijPaarBezetting) {
      // One train leaves the rest minus the margin, two leave nothing. The default is a pair
      // without locomotives, since PartnerBlok is known to be set and 255 can't occur; what counts
      // then is this block's own state.
      switch (GeefPaarBezetting()) {
        case 1:
          vrij -= marge + Treinlengte(Lok ? Lok : PartnerBlok->Lok);
          break;
        case 2:
          vrij = 0;
          break;
        default:
          if (!IsVrij()) {
            if (IsAlleenBewaard())
              vrij -= marge + BewaardeLengte;
            else
              vrij = 0;
          }
      }
    }
  }
  // When the two blocks are the ends of one station track, in either order, the track between them
  // and the other block's free length are added. With 200 here, a track of 50 and 300 there, the
  // result is 550.
  if (Ander && Loc && StationSpoor &&
      ((StationSpoor->blok1 == Id && StationSpoor->blok2 == Ander->Id) ||
       (StationSpoor->blok2 == Id && StationSpoor->blok1 == Ander->Id)))
    vrij += StationSpoor->lengte + static_cast<int64_t>(Ander->GeefVrijeLengteLok(Loc, 0));
  // The floor of 0 comes after the addition, so a shortage in this block first eats into the room
  // added by the station track.
  return NaarInt(std::max<int64_t>(vrij, 0));
}

// ---- Entries and exits

bool TBlok::KiesWisselstraat(TBlok* Van, int Modus, TLokRij* Loc) {
  // Modus 0 asks only whether an exit of Van leads here, 1 also chooses and sets a usable route,
  // and any other value tests for such a route without setting it.
  if (!Van) return false;
  for (auto& h : Van->Herkomsten) {
    for (auto& u : h->Uitgangen) {
      if (u->Naar != this) continue;
      // The ban is checked for the locomotive standing in Van; Loc is used for the search and the
      // setting of the route.
      if (Van->Lok && !LokDiensten->ControleerBlokVerbod(Van->Lok, this, Van, 1)) continue;
      if (Modus == 0) return true;
      std::string zetTekst, weigerTekst;
      const int32_t vanId = h->Van ? h->Van->Id : -1;
      const int32_t index = ZoekBruikbareWisselstraat(u.get(), zetTekst, weigerTekst, nullptr, Loc, vanId);
      // Negative values and INT32_MAX are answers without a usable route, and an index past the
      // list is refused too. The search then goes on with the next exit.
      if (index < 0 || index == INT32_MAX || index >= static_cast<int32_t>(u->Wisselstraten.size())) continue;
      if (f_mdi && f_mdi->HeeftVrijgaveRegel(Van, this)) continue;
      if (Modus == 1) {
        // Gekozen is one byte, so higher indexes are stored as 127. It is filled in before
        // ZetWisselstraat is called with this exit.
        u->Gekozen = static_cast<int8_t>(std::min<int32_t>(index, INT8_MAX));
        ZetWisselstraat(u.get(), Loc, h->Van, false, 2);
      }
      return true;
    }
  }
  return false;
}

int VergelijkKans(const TBlokUitgang* A, const TBlokUitgang* B) {
  // Compares instead of subtracting, so that large weights can't overflow. Lower weights come
  // first.
  if (A->Kans < B->Kans) return -1;
  return A->Kans > B->Kans ? 1 : 0;
}

void TBlok::ZetVolgKansen(TBlokHerkomst* Herkomst, const u_varfil::TFileType* Treintype) {
  if (!Herkomst) return;
  TVolgRegel* regel = nullptr;
  if (Treintype && VolgRegelIndex && Herkomst->Van) {
    // The key joins the train type and the previous block, for example "4|17" for type 4 coming
    // from block 17.
    const std::string sleutel = Tekst(Treintype->id) + "|" + Tekst(Herkomst->Van->Id);
    for (const auto& [s, r] : *VolgRegelIndex)
      if (s == sleutel) {
        regel = r;
        break;
      }
  }
  Herkomst->Volgorde = regel ? regel->Volgorde : Herkomst->VolgordeStandaard;
  for (auto& u : Herkomst->Uitgangen) {
    // Goes back to the standard weight first; otherwise the weight of the previous train type
    // would linger on exits this rule doesn't name. A bad number in the rule also leaves the
    // standard weight.
    u->Kans = u->KansStandaard;
    if (!regel) continue;
    for (const auto& [waarde, naar] : regel->Waarden)
      if (naar == u->Naar) {
        if (const auto kans = ToelatingGetal(waarde)) u->Kans = NaarInt(*kans);
        break;
      }
  }
  // Asked on every reservation while the weights seldom change: a stable
  // sort leaves an ordered list as it is, so only an unordered one is sorted
  // (which spares the sort's buffer).
  const auto lager = [](const auto& a, const auto& b) { return VergelijkKans(a.get(), b.get()) < 0; };
  // With a Volgorde set, the exits keep their present order.
  if (!Herkomst->Volgorde && !std::is_sorted(Herkomst->Uitgangen.begin(), Herkomst->Uitgangen.end(), lager))
    std::stable_sort(Herkomst->Uitgangen.begin(), Herkomst->Uitgangen.end(), lager);
}

std::string TBlok::GeefHerkomstenNaar(int Modus, TBlok* Van, TBlok* Naar) {
  // Notes whether the way from Van to Naar reverses. If that way is unknown, the comparison below
  // uses 0.
  uint8_t referentie = 0;
  if (Van && Naar)
    if (TBlokHerkomst* h = ZoekHerkomst(Van->Id))
      for (auto& u : h->Uitgangen)
        if (u->Naar == Naar) {
          referentie = u->Keren;
          break;
        }
  std::string lijst;
  for (auto& h : Herkomsten) {
    if (!h->Van) continue;
    const size_t n = h->Uitgangen.size();
    // An origin with one exit, or any origin with VertrekEenRichting, is listed without looking at
    // Naar. With more exits, one must lead to Naar with the same reversing.
    bool mee = n == 1 || VertrekEenRichting;
    if (!mee && Naar && n >= 2)
      mee = std::any_of(h->Uitgangen.begin(), h->Uitgangen.end(),
                        [&](const auto& u) { return u->Naar == Naar && u->Keren == referentie; });
    if (mee) {
      if (!lijst.empty()) lijst += ",";
      // Modus 1 gives the Ids, any other value the numbers shown to the user.
      lijst += Tekst(Modus == 1 ? h->Van->Id : h->Van->Nummer);
    }
  }
  return lijst;
}

bool TBlok::HeeftHerkomstNaar(TBlok* Van, TBlok* Naar) { return !GeefHerkomstenNaar(1, Van, Naar).empty(); }

std::string TBlok::GeefVolgendeBlokken(TBlok* Van, TBlok* Naar, bool AlleenPassend, bool MetKeren) {
  // 0 is an unknown way from Van to Naar, 1 one without reversing, 2 one with reversing. Once
  // known, only exits of the same kind are listed; with 0 all kinds are.
  int soort = 0;
  if (Van && Naar)
    if (TBlokHerkomst* h = ZoekHerkomst(Van->Id))
      for (auto& u : h->Uitgangen)
        if (u->Naar == Naar) {
          soort = u->Keren ? 2 : 1;
          break;
        }
  std::string lijst;
  // AlleenPassend wants a known way, and one that reverses only with MetKeren; otherwise the list
  // stays empty.
  if (AlleenPassend && soort != 1 && !(soort == 2 && MetKeren)) return lijst;
  auto neem = [&](const TBlokHerkomst& h) {
    for (auto& u : h.Uitgangen)
      if (u->Naar && (soort == 0 || (u->Keren ? 2 : 1) == soort)) VoegUniekToe(lijst, Tekst(u->Naar->Id));
  };
  if (Van) {
    if (TBlokHerkomst* h = ZoekHerkomst(Van->Id)) neem(*h);
  } else {
    for (auto& h : Herkomsten) neem(*h);
  }
  return lijst;
}

// ---- Exit conditions. Per next block: "b" + id, the first and last index
// of the all-free range in UitrijBlokken, the minimum count (-1 none) and,
// with a count, the first and last index of its range.

uint8_t TBlok::ControleerUitrij(TBlok* Naar, TLokRij* Loc) {
  // Returns 0 when departure is allowed or no condition exists, 1 when a block of the all-free
  // range is not usable, and 2 when the minimum is not reached.
  if (!Naar || !UitrijVoorwaarden || !UitrijBlokken) return 0;
  const auto& regels = *UitrijVoorwaarden;
  const auto& blokken = *UitrijBlokken;
  const std::string sleutel = "b" + Tekst(Naar->Id);
  const auto it = std::find(regels.begin(), regels.end(), sleutel);
  if (it == regels.end()) return 0;
  // With "b12", 0, 2, 1, 3, 4 the blocks at 0 to 2 must all be usable for a departure to block 12,
  // and at least one of those at 3 and 4.
  const size_t i = static_cast<size_t>(it - regels.begin());
  auto regel = [&](size_t k) { return k < regels.size() ? ToelatingGetal(regels[k]) : std::nullopt; };
  auto bereik = [&](size_t k) -> std::optional<std::pair<size_t, size_t>> {
    const auto eerste = regel(k), laatste = regel(k + 1);
    // A missing, reversed or too large range counts as no condition, so bad data doesn't hold the
    // train and never indexes outside the list.
    if (!eerste || !laatste || *eerste < 0 || *laatste < *eerste || *laatste >= static_cast<int64_t>(blokken.size()))
      return std::nullopt;
    return std::pair<size_t, size_t>(static_cast<size_t>(*eerste), static_cast<size_t>(*laatste));
  };
  auto bruikbaar = [&](TBlok* b) { return b && b->IsVrij() && !b->IsGeclaimdDoorAnder(Loc); };
  if (const auto alle = bereik(i + 1))
    for (size_t k = alle->first; k <= alle->second; ++k)
      if (!bruikbaar(blokken[k])) return 1;
  const auto aantal = regel(i + 3);
  if (!aantal || *aantal < 1) return 0;
  const auto minimaal = bereik(i + 4);
  if (!minimaal) return 0;
  int64_t vrij = 0;
  // Stops as soon as the minimum is reached. A minimum larger than its range can't be met and
  // gives 2.
  for (size_t k = minimaal->first; k <= minimaal->second; ++k)
    if (bruikbaar(blokken[k]) && ++vrij >= *aantal) return 0;
  return 2;
}

std::string TBlok::EersteUitrijVoorwaardeTekst() {
  // Puts the reading position at the start; further calls of GeefUitrijVoorwaardeTekst then give
  // the next conditions one by one until an empty text.
  UitrijIndex = 0;
  return GeefUitrijVoorwaardeTekst();
}

std::string TBlok::GeefUitrijVoorwaardeTekst() {
  if (!UitrijVoorwaarden) return {};
  const auto& regels = *UitrijVoorwaarden;
  // Gives the reference something lasting to bind to when there are no blocks; every range is then
  // refused.
  static const std::vector<TBlok*> geen;
  const auto& blokken = UitrijBlokken ? *UitrijBlokken : geen;
  auto regel = [&](size_t k) { return k < regels.size() ? ToelatingGetal(regels[k]) : std::nullopt; };
  auto nummers = [&](size_t k) -> std::optional<std::string> {
    const auto eerste = regel(k), laatste = regel(k + 1);
    if (!eerste || !laatste || *eerste < 0 || *laatste < *eerste || *laatste >= static_cast<int64_t>(blokken.size()))
      return std::nullopt;
    std::string t;
    for (int64_t n = *eerste; n <= *laatste; ++n) {
      if (!t.empty()) t += ", ";
      t += Tekst(blokken[static_cast<size_t>(n)]->Nummer);
    }
    return t;
  };
  for (size_t i = UitrijIndex; i < regels.size(); ++i) {
    if (regels[i].empty() || regels[i][0] != 'b') continue;
    // Moves on before the block is looked up, so a condition for an unknown block is skipped and
    // the next call doesn't meet this one again.
    UitrijIndex = static_cast<uint16_t>(std::min<size_t>(i + 1, UINT16_MAX));
    const auto id = ToelatingGetal(regels[i].substr(1));
    TBlok* naar = id && f_mdi ? f_mdi->ZoekBlok(static_cast<int32_t>(*id)) : nullptr;
    if (!naar) continue;
    std::string t = Tekst(naar->Nummer);
    if (const auto alle = nummers(i + 1)) t += "\tAlle blokken moeten vrij zijn\t" + *alle;
    const auto aantal = regel(i + 3);
    if (aantal && *aantal >= 1)
      if (const auto minimaal = nummers(i + 4))
        t += "\tMinimaal .. blok(ken) vrij\t" + Tekst(*aantal) + " vrij uit " + *minimaal;
    return t;
  }
  // Parks the position at the end, so that repeated calls keep giving an empty text.
  UitrijIndex = static_cast<uint16_t>(std::min<size_t>(regels.size(), UINT16_MAX));
  return {};
}

// ---- Sort keys

std::string TBlok::GeefSorteerSleutel(int32_t VanId, int Diepte, int Opgeteld) {
  if (!IsVrij() || GeefLengteVrijstelling() == 0) return {};
  // Only the first block, with nothing added up yet, may qualify through the admission rule;
  // blocks further on need the exemption from the length check.
  if (!(IsZonderLengteControle() || (Opgeteld == 0 && IsZonderLengteToelating()))) return {};
  const int64_t som = static_cast<int64_t>(Opgeteld) + Lengte;
  // A longer chain gives a smaller key: 300 and 200 together give 98999500. Subtracting from a
  // large number also keeps ordinary keys at eight digits.
  if (Diepte <= 1) return Tekst(99000000 - som);
  TBlokHerkomst* h = ZoekHerkomst(VanId);
  // The chain goes on only where the way is unambiguous, with exactly one exit; a choice, or an
  // unfit block further on, makes the whole key empty.
  if (!h || h->Uitgangen.size() != 1 || !h->Uitgangen.front()->Naar) return {};
  return h->Uitgangen.front()->Naar->GeefSorteerSleutel(Id, Diepte - 1, NaarInt(som));
}

std::string TBlok::GeefLengteSleutel(int32_t VanId, int Diepte, const std::string& Voorvoegsel, int Marge,
                                     int Nodig) {
  std::string t = Voorvoegsel;
  // Puts each length in front, so the farthest block comes first: 200 here and 300 in the next
  // block give "300,200".
  auto zetVoor = [&t](int Lengte) { t = Tekst(Lengte) + (t.empty() ? "" : "," + t); };
  if (IsVrij()) {
    if (PartnerBlok && DynBlok) {
      const int vrij = GeefVrijeLengteZonderLok();
      // A pair without room is left out instead of being listed as 0.
      if (vrij != 0) zetVoor(vrij);
    } else {
      zetVoor(GeefVrijeLengteZonderLok());
      if (Diepte >= 2) {
        TBlokHerkomst* h = ZoekHerkomst(VanId);
        // Continues only through a single exit that doesn't reverse. Passing 0 for Nodig makes the
        // deeper call return the bare list; only the outer call turns it into a key.
        if (h && h->Uitgangen.size() == 1 && !h->Uitgangen.front()->Keren && h->Uitgangen.front()->Naar)
          t = h->Uitgangen.front()->Naar->GeefLengteSleutel(Id, Diepte - 1, t, 0, 0);
      }
    }
  }
  if (Nodig <= 0) return t;
  int64_t som = 0, blokken = 0;
  bool eerste = true;
  // Takes lengths from the front until the need is met. "300,200" for a need of 400 uses both and
  // gives 2000100: two blocks and 100 to spare. With OptLngMrBlk only the first is counted, which
  // gives 1000100.
  while (som < Nodig && !t.empty()) {
    const std::string item = U_basis::KnipEersteItem(t, ",");
    som += ToelatingGetal(item).value_or(0);
    if (eerste || !u_varia::OptLngMrBlk) ++blokken;
    eerste = false;
  }
  if (som < Nodig) return {};
  // A pair is one item in the list, but counts as an extra block when its full length is used and
  // the margins no longer fit beside the needed length.
  if (PartnerBlok && DynBlok && DynBlok->controle && blokken < 2 && som == GeefTotaleLengte() &&
      static_cast<int64_t>(GeefTotaleLengte()) - Marge - DynBlok->margecm < Nodig)
    ++blokken;
  // The number of blocks weighs heaviest; among equal numbers the smaller surplus gives the lower
  // key.
  return Tekst(blokken * 1000000 + (som - Nodig));
}

// ---- Other questions

bool TBlok::IsVanEigenLok() {
  // A block without a locomotive also answers true.
  if (!Lok) return true;
  return LokDiensten->ControleerFunctieVoorwaarde(Lok) || LokDiensten->GeefLaatsteGereserveerdBlok(Lok) == this;
}

bool TBlok::IsLokFunctieVrij() {
  return Lok && LokDiensten->IsAutomatisch(Lok) && LokDiensten->ControleerFunctieVoorwaarde(Lok);
}

bool TBlok::IsOpstelGroepKlaar() {
  if (!Lok || !OpstelSpoor || !f_mdi) return false;
  // The locomotive must have this block as its current one, not just be noted in it, and must have
  // no destination yet.
  if (LokDiensten->GeefHuidigBlok(Lok) != this || LokDiensten->GeefBestemming(Lok)) return false;
  return f_mdi->OpstelSpoorControleerVertrek(OpstelSpoor, Lok, false, 1, this) == 0;
}

bool TBlok::IsPartnerLangVrij() const {
  // The partner's StatusTijd must lie more than 1500 ticks back, so a partner that has just become
  // free doesn't count yet.
  return PartnerBlok && PartnerBlok->StatusTijd + 1500 < u_varia::TickNu && PartnerBlok->IsVrij();
}

bool TBlok::IsDynamischActief() const { return DynBlok && DynBlok->dynamisch; }

uint8_t TBlok::GeefDynRol() const {
  if (!DynBlok) return 0;
  // 1 is the block the rule starts from, 2 the one it leads to. GeefVrijeLengte relies on role 1
  // to take the partner's occupation into account.
  if (DynBlok->BlokIdVan == Id) return 1;
  return DynBlok->BlokIdNaar == Id ? 2 : 0;
}

void TBlok::VoegRichtingToe(TBlok* Blok, bool Rechts) {
  if (!Blok) return;
  if (!BlokRichtingen.empty()) BlokRichtingen += ",";
  // Builds a list such as "12R,7L", which GeefRichting reads; the letter must stay a single last
  // character.
  BlokRichtingen += Tekst(Blok->Id) + (Rechts ? "R" : "L");
}

uint8_t TBlok::GeefRichting(const TBlok* Blok) const {
  if (!Blok || BlokRichtingen.empty()) return 0;
  // Whole items only: block 1 is not item "12R".
  const std::string id = Tekst(Blok->Id);
  // The size test allows exactly one letter after the Id. The first match decides: 2 for R, 3
  // otherwise, and 0 when the block is not listed.
  for (const std::string& item : platform::Splits(BlokRichtingen, ','))
    if (item.size() == id.size() + 1 && item.compare(0, id.size(), id) == 0) return item.back() == 'R' ? 2 : 3;
  return 0;
}

}  // namespace u_varrdn
