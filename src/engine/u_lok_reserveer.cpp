// Block reservation: the walk over the exits of a block's entry, the tests
// per exit, the choice among the candidates, the setting of the chosen chain
// and the reason left when nothing could be reserved.
#include "u_lok_reserveer.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "U_basis.h"
#include "ansi.h"
#include "u_lok_beperking.h"
#include "u_lok_blok.h"
#include "u_lok_diensten.h"
#include "u_lok_vasteroute.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_wisselstraat.h"
#include "u_willekeur.h"

namespace u_lok {

// The engine's draws all come from its one seeded source.
int TLokDiensten::KiesWillekeurig(int Aantal) { return Aantal < 1 ? 0 : u_willekeur::Random(Aantal); }


namespace {

using u_varrdn::TBlok;
using u_varrdn::TBlokHerkomst;
using u_varrdn::TBlokUitgang;

// Kinds of an entry: how its exits are chosen.
enum TKeuzeSoort { kVolgorde = 0, kKans = 1, kLengte = 2 };
// Larger than a real fit is expected to be, so in KiesOpLengte a candidate whose length key is not
// a number loses to one with a lower value.
constexpr int64_t kGeenPassing = 99999999;

std::string Tekst(int64_t n) { return std::to_string(n); }
std::string Nr(const TBlok* Blok) { return Tekst(Blok->Nummer); }
// The letter in front and the "<" behind make a plain text search exact: "B1<" is not found inside
// "B12<" and neither is "B2<".
std::string Merk(const TBlok* Blok) { return "B" + Tekst(Blok->Id) + "<"; }

// An entry without the Volgorde flag is taken in the order of its exits. With the flag, Basis 2
// chooses by length and another value by chance.
int GeefSoort(const TBlokHerkomst& H) {
  if (!H.Volgorde) return kVolgorde;
  return H.Basis == kLengte ? kLengte : kKans;
}

// Compares whole items, so "1" does not match in "12,13".
bool BevatItem(const std::string& Lijst, const std::string& Item) {
  for (const std::string& x : platform::Splits(Lijst, ','))
    if (x == Item) return true;
  return false;
}

// Turns the exception of the strict number conversion into an empty result, so a badly formed text
// in the settings does not end the walk.
std::optional<int64_t> ReserveerGetal(const std::string& Waarde) {
  try {
    return platform::StriktGetal(Waarde);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A negative StapIndex means that the walk is off the fixed route, whatever the locomotive itself
// is doing. MoetDoorrijden sets -1 when the route ends within the chain.
bool OpRoute(const TReserveerAanroep& A) { return A.StapIndex >= 0 && IsOpVasteTreinroute(A.Lok, A.StapIndex); }

int Treinlengte(const TLokRij& Lok) { return LokDiensten().GeefTreinlengte(Lok); }

int VrijeLengte(TLokRij& Lok, TBlok* T, TBlok* Van) { return T->GeefVrijeLengte(&Lok, Van, 0); }

bool DraadOk(TLokRij& Lok, const TBlok* T) { return T->Bovenleiding || !LokDiensten().HeeftBovenleidingNodig(Lok); }

// A candidate exit with its order value (the fit of a "Lengte" entry).
struct TKandidaat {
  // Points into the Uitgangen of the entry being walked and does not own the exit.
  TBlokUitgang* Uitgang = nullptr;
  int64_t Orde = kGeenPassing;
};

// The target of the first exit whose block is claimed for this locomotive
// and that it may take.
TBlok* ZoekGeclaimdVolgblok(TReserveerAanroep& A, TBlokHerkomst& H, TBlok* Vorig) {
  TLokRij& lok = *A.Lok;
  for (auto& u : H.Uitgangen) {
    TBlok* t = u ? u->Naar : nullptr;
    if (!t || !t->IsGeclaimdVoorLok(&lok)) continue;
    // A block already in the chain is skipped, since going to it would close a loop.
    if (A.Keten.find(Merk(t)) != std::string::npos) continue;
    if (u->Keren && !LokDiensten().MagKeren(lok, A.Blok)) continue;
    if (!DraadOk(lok, t)) continue;
    if (!ControleerBlokVerbod(lok, t, A.Blok, true, kHuidigeStap, false, {}, u.get(), Vorig)) continue;
    return t;
  }
  return nullptr;
}

// The first usable exit of the entry towards Doel.
TBlokUitgang* ZoekWisselstraatNaarDoel(TReserveerAanroep& A, TBlokHerkomst& H, bool Geclaimd, TBlok* Vorig,
                                       bool VanStilstand) {
  TLokRij& lok = *A.Lok;
  for (auto& u : H.Uitgangen) {
    TBlok* t = u ? u->Naar : nullptr;
    if (!t || t != A.Doel) continue;
    // On a fixed route the step has already named the target, so the first exit towards it is
    // taken without the tests below. ReserveerUitgang still applies its own tests to this exit.
    if (OpRoute(A) || A.RouteGestart) return u.get();
    if (u->Keren && !VanStilstand && !LokDiensten().MagKeren(lok, A.Blok)) continue;
    if (!DraadOk(lok, t)) continue;
    // A train that is too long is accepted when the target was found through its claim or when the
    // block waives the length test.
    const bool past = Geclaimd || t->GeefLengteVrijstelling() != 0 || t->IsZonderLengteToelating() ||
                      VrijeLengte(lok, t, A.Blok) >= Treinlengte(lok);
    if (!past) continue;
    if (!ControleerBlokVerbod(lok, t, A.Blok, true, kHuidigeStap, false, {}, u.get(), Vorig)) continue;
    return u.get();
  }
  return nullptr;
}

// The weighted draw of a "Kans" entry: negative weights count 0 and the
// sums are wide; without any weight no draw is made and the first wins.
TBlokUitgang* KiesOpKans(const std::vector<TKandidaat>& Kandidaten) {
  // Weights 2, 0 and 3 give the sums 2, 2 and 5, and r runs from 1 to 5. Draws 1 and 2 take the
  // first exit and 3 to 5 the third. The exit with weight 0 is never hit, because its sum equals
  // the one before it. Kandidaten must not be empty.
  int64_t som = 0;
  std::vector<int64_t> cumulatief;
  for (const TKandidaat& k : Kandidaten) {
    som += std::max<int32_t>(k.Uitgang->Kans, 0);
    cumulatief.push_back(som);
  }
  if (som <= 0) return Kandidaten.front().Uitgang;
  const int bereik = static_cast<int>(std::min<int64_t>(som, INT_MAX));
  // The clamp keeps r within 1 to bereik whatever the draw returns, so r starts above the sum of
  // any leading exits with weight 0.
  const int64_t r = std::clamp(LokDiensten().KiesWillekeurig(bereik), 0, bereik - 1) + int64_t{1};
  for (size_t i = 0; i < Kandidaten.size(); ++i)
    if (cumulatief[i] >= r) return Kandidaten[i].Uitgang;
  return Kandidaten.back().Uitgang;
}

// The best fit of a "Lengte" entry; a preferred block wins over the others.
TBlokUitgang* KiesOpLengte(const std::vector<TKandidaat>& Kandidaten) {
  // The strict comparison lets the earlier exit win a tie. Kandidaten must not be empty, as beste
  // is dereferenced at the end.
  const TKandidaat* beste = nullptr;
  const TKandidaat* besteVoorkeur = nullptr;
  for (const TKandidaat& k : Kandidaten) {
    if (!beste || k.Orde < beste->Orde) beste = &k;
    if (k.Uitgang->Naar->EersteBijKeuzeLengte && (!besteVoorkeur || k.Orde < besteVoorkeur->Orde)) besteVoorkeur = &k;
  }
  return (besteVoorkeur ? besteVoorkeur : beste)->Uitgang;
}

// Sets the chosen chain from Blok: the departure of a standing train, the
// first route, the direction and every following route.
void ZetKeten(TReserveerAanroep& A, TBlokUitgang* R, bool VanStilstand) {
  TLokRij& lok = *A.Lok;
  TLokDiensten& d = LokDiensten();
  // The departure belongs to a train that stands in the block the chain starts from. It is handled
  // before the routes are set and before a possible change of direction.
  if (d.GeefHuidigeStap(lok) == 0 && lok.HuidigBlok == A.Blok) {
    d.VoerTreinGebeurtenisUit(lok, 138);  // "Gaat weer rijden (gewenst)"
    d.VoerActiesUit(lok, "V", 0, false);
    d.SchakelVoorwaardeFuncties(lok);
  }
  // The routes of the chain in order; the loop guard of the walk keeps it
  // free of cycles, the bound only guards against a corrupted link.
  std::vector<TBlokUitgang*> keten;
  // Follows the Volgende links that the nested ReserveerUitgang calls left in the exits. R itself
  // is keten[0], so the list is never empty and netwerk[0] is valid.
  for (TBlokUitgang* p = R; p && keten.size() < 10000; p = p->Volgende) keten.push_back(p);
  // Over the network from the first shared target on.
  std::vector<bool> netwerk(keten.size(), false);
  if (u_varia::NetwerkModus) {
    bool aan = false;
    for (size_t i = 0; i < keten.size(); ++i) {
      // The flag stays on once it is set. Targets local, shared, local give false, true, true,
      // after which the first entry is raised as well. Targets local, local, shared end as true,
      // false, true.
      aan = aan || keten[i]->Naar->Netwerk;
      netwerk[i] = aan;
    }
    if (aan) netwerk[0] = true;
  }
  // The network-route mark: the route into the first block goes over the
  // network when any block of the chain is shared.
  if (u_varia::NetwerkModus && R->Naar) R->Naar->NetwerkWijziging = netwerk[0];
  u_varrdn::ZetWisselstraat(R, &lok, A.Blok, R->Keren != 0, netwerk[0] ? 1 : 0);

  if (!VanStilstand && !lok.VolgendBlok) {
    // The departure direction is filled in once and then serves as the reference for the turning
    // rule below.
    if (lok.VertrekRichting.empty()) lok.VertrekRichting = lok.Vooruit ? "v" : "a";
    bool keren;
    if (!lok.GewensteRichting.empty() && R->Keren) {
      // A wished direction turns the train when it now faces the other way. "draai" matches
      // neither test, so no turn is made here and the wish is cleared.
      keren = (lok.GewensteRichting == "v" && !lok.Vooruit) || (lok.GewensteRichting == "a" && lok.Vooruit);
      if (lok.GewensteRichting == "draai") lok.GewensteRichting.clear();
    } else {
      const std::string letter = lok.Vooruit ? "v" : "a";
      // Without a wish, a turning exit reverses a train that still has its departure direction,
      // and an ordinary exit brings back a train that has left it. With departure "v" and the
      // train now in "a", an ordinary exit turns it.
      keren = (R->Keren && letter == lok.VertrekRichting) || (!R->Keren && letter != lok.VertrekRichting);
    }
    if (keren) d.KeerRichting(lok);
  }

  TBlok* vorig = R->Naar;
  // Starts at 1 because the first target is not put in GereserveerdeBlokken here; the list
  // receives the blocks behind it.
  for (size_t i = 1; i < keten.size(); ++i) {
    TBlokUitgang* p = keten[i];
    if (u_varia::BlokSysteem)
      lok.BlokOvergangen.push_back({vorig, p->Naar, p, static_cast<uint8_t>(p->Gekozen), nullptr, -1});
    // Tested before the push, so the speed is marked for recalculation when the first block enters
    // an empty list.
    if (lok.GereserveerdeBlokken.empty()) lok.SnelheidHerberekenen = true;
    lok.GereserveerdeBlokken.push_back(p->Naar);
    if (lok.GereserveerdeBlokken.size() == 1 && u_varia::IsWdqDatabase) d.PlanWdqKantFunctie(lok);
    lok.StopReeks.clear();
    lok.StopReeksFase = 0;
    lok.StopReeksKeer = 0;
    u_varrdn::ZetWisselstraat(p, &lok, vorig, false, netwerk[i] ? 1 : 0);
    // A block whose onward route goes over the network is given back
    // together with the one before it.
    if (u_varia::NetwerkModus && vorig) vorig->NetwerkWijziging = netwerk[i] && (p->PadVlag != 0 || p->Naar->Netwerk);
    vorig = p->Naar;
  }
  // Runs after all the routes of the chain are set and covers the whole list, including blocks
  // that were in it before this call.
  for (TBlok* b : lok.GereserveerdeBlokken)
    if (b) b->PlaatsLok(&lok, false);
}

// The reason left when a reservation from Blok chose nothing.
void ZetReden(TReserveerAanroep& A, bool VervolgGeprobeerd, bool TeWeinigVrij, bool NietAllesVrij,
              TBlokUitgang* GekozenRoute) {
  TLokRij& lok = *A.Lok;
  auto* mdi = u_varrdn::f_mdi;
  // The causes are tested from specific to general. A continuation that was tried and failed comes
  // first, then the two deadlock flags, and after those a probe has to find out what lies ahead.
  if (VervolgGeprobeerd) {
    if (mdi && mdi->IsNetwerkPcActief() && !lok.NetwerkReden.empty()) {
      // With WachtNaBlok 12 the text starts with "12>Pc ". Setting the number to 0 afterwards
      // keeps the closing steps of ReserveerUitgang from adding " (na 12)" as well.
      lok.WachtReden = (lok.WachtNaBlok ? Tekst(lok.WachtNaBlok) + ">Pc " : std::string()) + lok.NetwerkReden;
      lok.WachtNaBlok = 0;
    } else {
      lok.WachtReden = lok.VorigBlok ? "Vervolg blok/wisselstraat bezet!" : "Kan onvoldoende blokken reserveren!";
    }
    return;
  }
  if (TeWeinigVrij) {
    lok.WachtReden = "Deadlock: te weinig vrije blokken!";
    return;
  }
  if (NietAllesVrij) {
    lok.WachtReden = "Deadlock: niet alle blokken vrij!";
    return;
  }
  // A probe ignores occupation, so it returns the block that would have followed, and its state
  // then explains the refusal. Being a probe, it does not come back into ZetReden.
  TBlok* b = ReserveerBlokken(lok, kProbe, A.VanBlok, nullptr, 0, false, 0, A.Keten, A.Gepasseerd,
                              GeefLaatsteGereserveerdBlok(&lok));
  if (!lok.VorigBlok) return;
  bool geven = true;
  // Without a following block a reason is given when the destination can still be reached from the
  // current block; b is then null and the text is the general one.
  if (!b) {
    TBlok* bestemming = GeefBestemming(&lok);
    geven = bestemming && lok.HuidigBlok && bestemming->KiesWisselstraat(lok.HuidigBlok, 2, &lok);
  }
  if (geven) {
    const bool opstel = mdi && mdi->IsNaarOpstelblokken();
    // The first match wins, so the order decides which text is shown for a block that meets
    // several conditions.
    if (b && b->Status == 0 && b->GroepNummer != 0 && b->GroepNummer != A.Blok->GroepNummer)
      lok.WachtReden = "Tegemoetkomende trein!";
    else if (b && b->Netwerk) {
      if (!(mdi && mdi->IsNetwerkPcActief()))
        lok.WachtReden = "Netwerk NIET actief!";
      else if (!b->IsVrij())
        lok.WachtReden = "Blok " + Nr(b) + " bezet!";
      else
        lok.WachtReden = lok.NetwerkReden.empty() ? "Vervolg pc niet ok!" : lok.NetwerkReden;
    } else if (b && b->IsVrijeTijdActief())
      lok.WachtReden = "Vervolg blok bezet (vrije tijd)!";
    else if (b && opstel && b->IsVrijOpstelblok() && A.Blok->IsVrijOpstelblok())
      lok.WachtReden = "Opstelspoor bereikt!";
    else if (b && b->IsVrijNaWachttijd())
      lok.WachtReden = "Geen volgend blok beschikbaar!";
    else if (b && b->GroepDicht)
      lok.WachtReden = "Blokgroep: rijdt al een loc";
    else
      lok.WachtReden = "Vervolg blok bezet!";
  }
  // With a known route to the target, the text above is replaced by one that names the block
  // concerned.
  if (GekozenRoute && GekozenRoute->Naar) {
    TBlok* t = GekozenRoute->Naar;
    const std::string voor = "'" + lok.StatusTekst + "' ";
    if (!t->IsVrij())
      lok.WachtReden = voor + Nr(t) + " bezet!";
    else if (t->IsVrijeTijdActief())
      lok.WachtReden = voor + Nr(t) + " bezet (vrije tijd)!";
    else if (!GekozenRoute->Keren || LokDiensten().MagKeren(lok, A.Blok))
      lok.WachtReden = voor + Nr(t) + " niet toegestaan!";
    else
      lok.WachtReden = voor + Nr(A.Blok) + " kan niet keren!";
  }
}

}  // namespace

// The other train must be automatic, standing, not held, without a next block and at a waiting
// step of its fixed route. Null gives false.
bool WachtOpAankoppelen(const TLokRij* Ander) {
  if (!Ander || !IsAutomatisch(Ander) || Ander->VolgendBlok || Ander->Vastgehouden) return false;
  if (!LokDiensten().StaatStil(*Ander)) return false;
  return IsOpVasteTreinroute(Ander) && IsWachtStap(Ander);
}

// Tells whether the train must go on through T instead of stopping there. It also moves
// A.StapIndex to the next step when T belongs to the current one, and it can raise
// A.NogDoorrijden. Both values travel on to the nested call for T, so this must run before that
// call.
bool MoetDoorrijden(TReserveerAanroep& A, TBlok* T, TBlok* Blok, TBlok*& VolgendDoel) {
  TLokRij& lok = *A.Lok;
  // eigen means that the restriction lists decide; k1 and k2 say which block list and which
  // transition list are consulted.
  bool eigen = true, stopEinde = false, r = false;
  int k1 = 1, k2 = 10;
  // On a fixed route the step decides, unless T is not its block: then the
  // route's own restriction lists count.
  const auto* stappen = lok.VasteRouteStappen.get();
  if ((OpRoute(A) || A.RouteGestart) && stappen && A.StapIndex >= 0 &&
      static_cast<size_t>(A.StapIndex) < stappen->size()) {
    const u_varfil::TFileDvre& stap = (*stappen)[static_cast<size_t>(A.StapIndex)];
    const bool alternatief = T && BevatItem(stap.AlternatieveBlokken, Tekst(T->Id));
    // T is neither the block of the step nor one of its alternatives, so the step index stays
    // where it is and the train keeps waiting for this step's block.
    if (!T || (T->Id != stap.BlokID && !alternatief)) {
      k1 = 2;
      k2 = 5;
    } else {
      eigen = false;
      r = (stap.Rijgedrag == 1 && !stap.MagKeren) || (stap.StopverbodAlternatief && alternatief);
      // These two driving modes leave the decision to the lists, although the step itself is used
      // up below.
      if (!r && (stap.Rijgedrag == 0 || stap.Rijgedrag == 6)) {
        eigen = true;
        k1 = 2;
        k2 = 5;
      }
      // The step is used up as soon as its block is reached in the walk, whether the train stops
      // there or not.
      ++A.StapIndex;
      if (static_cast<size_t>(A.StapIndex) >= stappen->size()) {
        const uint8_t einde = lok.VasteRoute ? lok.VasteRoute->eindactie : 1;
        if (einde == 2) {
          // "Herhaal route": on from its first step.
          A.StapIndex = 0;
          if (lok.StopBijHerhaling) r = eigen = false;
        } else {
          // "Wacht in dit blok", "Stop automatisch rijden" and, without a
          // coupling at the end, "Automatisch verder rijden".
          if (einde == 1 || einde == 3) r = eigen = false;
          // Remembers that the route ends in T, so the length rule at the end of the function
          // cannot send the train on.
          stopEinde = einde == 1 || einde == 3;
          A.StapIndex = -1;
        }
      }
      if (A.StapIndex >= 0 && u_varrdn::f_mdi)
        VolgendDoel = u_varrdn::f_mdi->ZoekBlok((*stappen)[static_cast<size_t>(A.StapIndex)].BlokID);
    }
  }
  // A station track whose pass list names this transition: pass that many blocks.
  if (eigen && T && Blok && Blok->StationSpoor && Blok->StationSpoor != T->StationSpoor) {
    // Items alternate between a transition and a count. "5|7,2" sends a train from block 5 to
    // block 7 through two blocks: T itself through r, and one more because the nested call lowers
    // the count to 1 before testing it.
    const auto items = platform::Splits(Blok->StationSpoor->stopverboden, ',');
    const std::string paar = Tekst(Blok->Id) + "|" + Tekst(T->Id);
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i] == paar) {
        const int64_t n = i + 1 < items.size() ? ReserveerGetal(items[i + 1]).value_or(0) : 0;
        // The larger of the running count and the new one is kept, within the range of the
        // uint8_t.
        A.NogDoorrijden = static_cast<uint8_t>(std::clamp<int64_t>(std::max<int64_t>(A.NogDoorrijden, n), 0, 255));
        r = true;
        break;
      }
  }
  if (eigen && !r && T && Blok) {
    // The transition is written as "5|7". For a standing train a second form is tried that
    // includes the block it came from, such as "S5|7|3". The list tests return false when an entry
    // forbids the stop.
    const std::string paar = Tekst(Blok->Id) + "|" + Tekst(T->Id);
    if (A.NogDoorrijden > 0)
      r = true;
    else if (!ControleerVerbodLijst(lok, k1, T, false))
      r = true;
    else if (!ControleerVerbodTekst(lok, k2, paar, false))
      r = true;
    else if (LokDiensten().StaatStil(lok) && lok.VorigBlok && lok.HuidigBlok == Blok &&
             !ControleerVerbodTekst(lok, k2, "S" + paar + "|" + Tekst(lok.VorigBlok->Id), false))
      r = true;
    else if (T->StationSpoor && T->StationSpoor->geendubbelestop && lok.HuidigBlok == Blok &&
             (T->StationSpoor->Blok1 == Blok || T->StationSpoor->Blok2 == Blok))
      r = true;
  }
  // A block that waives the length test may be entered by a train that does not fit, but such a
  // train does not stop there unless its route ends in it.
  if (!r && T && !stopEinde && T->GeefLengteVrijstelling() != 0 && VrijeLengte(lok, T, Blok) < Treinlengte(lok))
    r = true;
  return r;
}

// Wraps ReserveerUitgang for callers that need the target block alone. The changes to the step
// index, the target and the pass count remain in the local call record.
TBlok* ReserveerBlokken(TLokRij& Lok, int Modus, TBlok* VanBlok, TBlok* Doel, int32_t StapIndex, bool RouteGestart,
                        uint8_t NogDoorrijden, const std::string& Keten, const std::string& Gepasseerd, TBlok* Blok) {
  TReserveerAanroep a;
  a.Lok = &Lok;
  a.Modus = Modus;
  a.VanBlok = VanBlok;
  a.Blok = Blok;
  a.Doel = Doel;
  a.StapIndex = StapIndex;
  a.RouteGestart = RouteGestart;
  a.NogDoorrijden = NogDoorrijden;
  a.Keten = Keten;
  a.Gepasseerd = Gepasseerd;
  TBlokUitgang* u = ReserveerUitgang(a);
  return u ? u->Naar : nullptr;
}

// Walks the exits of one entry and calls itself for a block the train may not stop in, until a
// stopping place is found. Nested calls run as kKeten and merely link exits through Volgende; the
// outermost kReserveer call sets the whole chain. A probe follows the same walk but skips the
// occupation and route tests and leaves the exits unchanged.
TBlokUitgang* ReserveerUitgang(TReserveerAanroep& A) {
  if (!A.Lok) return nullptr;
  TLokRij& lok = *A.Lok;
  TLokDiensten& d = LokDiensten();
  auto* mdi = u_varrdn::f_mdi;

  bool vervolgGeprobeerd = false, teWeinigVrij = false, nietAllesVrij = false, geclaimdDoel = false;
  bool vanStilstand = false;
  TBlokUitgang* gekozenRoute = nullptr;
  TBlok* partnerDoel = nullptr;
  TBlokUitgang* resultaat = nullptr;
  std::vector<std::string> kandidaatNummers;
  TBlok* eersteKandidaat = nullptr;

  // Closing steps, on every way out.
  auto afsluiten = [&]() -> TBlokUitgang* {
    // Adds the number of the block behind which the chain got stuck, such as " (na 12)", and
    // clears it so that an outer call does not add it again.
    if (!lok.WachtReden.empty() && vervolgGeprobeerd && lok.WachtNaBlok) {
      lok.WachtReden += " (na " + Tekst(lok.WachtNaBlok) + ")";
      lok.WachtNaBlok = 0;
    }
    if (A.Modus == kProbe || lok.WachtReden.empty() || kandidaatNummers.empty()) return resultaat;
    const size_t n = kandidaatNummers.size();
    // When exits fell away through claims, none was usable and the current block is itself
    // claimed, claims are ignored in the following walks. This breaks a circle of trains waiting
    // for each other's claims.
    if (lok.AantalGeclaimd > 0 && lok.AantalKandidaten == 0 && u_varia::OplosClaim && lok.HuidigBlok &&
        lok.HuidigBlok->IsGeclaimdDoorAnder(nullptr))
      lok.NegeerClaims = true;
    if (lok.VolgendBlok || !d.StaatStil(lok)) return resultaat;
    // Claims the one possible next block for a train with raised priority. ClaimGedaan keeps this
    // from being repeated for the same wait.
    if (!lok.ClaimGedaan && n == 1 && eersteKandidaat && lok.HuidigBlok == A.Blok && A.Blok->ClaimEnigVervolg &&
        A.Blok->BlokType && !A.Blok->BlokType->vrijebaan && A.Blok->BlokType == eersteKandidaat->BlokType && mdi &&
        std::find(mdi->VerhoogdeVoorrang.begin(), mdi->VerhoogdeVoorrang.end(), &lok) != mdi->VerhoogdeVoorrang.end()) {
      if (!eersteKandidaat->IsGeclaimdVoorLok(&lok)) eersteKandidaat->ClaimVoorLok(&lok);
      lok.ClaimGedaan = true;
    }
    // Steps through the candidates for the display, at most once per 1000 ticks unless the index
    // no longer fits. With three candidates the index runs 1, 2, 3, 1.
    if (lok.KandidaatIndex == 0 || n < lok.KandidaatIndex || (lok.KandidaatTijd < u_varia::TickNu && n >= 2)) {
      size_t volgende = size_t{lok.KandidaatIndex} + 1;
      if (volgende > n || volgende > 255) volgende = 1;
      lok.KandidaatIndex = static_cast<uint8_t>(volgende);
      lok.KandidaatTijd = u_varia::TickNu + 1000;
    }
    lok.KandidaatTekst = "B: " + kandidaatNummers[std::clamp<size_t>(lok.KandidaatIndex, 1, n) - 1];
    return resultaat;
  };

  if (!A.Blok || (!A.VanBlok && A.Modus != kVanafStilstand)) return afsluiten();
  // From here on the mode is an ordinary reservation and vanStilstand alone carries the
  // difference, so the tests on kReserveer below hold for both.
  if (A.Modus == kVanafStilstand) {
    A.Modus = kReserveer;
    vanStilstand = true;
  }
  const bool probe = A.Modus == kProbe;
  // Each block walked uses up one of the blocks still to be passed, the nested calls included.
  if (A.NogDoorrijden) --A.NogDoorrijden;
  // A nested call must leave these alone: the outer call has just set WachtNaBlok, and the list of
  // tail blocks grows along the chain.
  if (A.Modus != kKeten) {
    lok.WachtNaBlok = 0;
    lok.StaartBlokken.clear();
    lok.StaartBlok = nullptr;
  }
  if (lok.PuntControle && !probe) return afsluiten();
  // Fixed before the walk, because MoetDoorrijden can move A.StapIndex while the exits are tested.
  const bool opRoute = OpRoute(A);
  // A train standing at a fixed-route step that waits for something takes
  // no further block until the step lets it go: its stop may already be
  // over (a step without stop time departs at once), the condition is not.
  if (!probe && lok.VasteRouteStap && lok.WachtVoorwaardenActief && (opRoute || A.RouteGestart)) {
    std::string wacht = d.ControleerWachtVoorwaarden(lok, A.RouteGestart ? 1 : 0);
    if (!wacht.empty()) {
      lok.WachtReden = std::move(wacht);
      return afsluiten();
    }
  }
  // The current step of the fixed route, when the train follows it.
  const u_varfil::TFileDvre* stap = nullptr;
  if ((opRoute || A.RouteGestart) && lok.VasteRouteStappen && A.StapIndex >= 0 &&
      static_cast<size_t>(A.StapIndex) < lok.VasteRouteStappen->size())
    stap = &(*lok.VasteRouteStappen)[static_cast<size_t>(A.StapIndex)];
  // A coupling step: its continue condition "A|<block id>" names its own block.
  const bool koppelStap = stap && stap->Rijgedrag == 11 && !stap->VerderAls.empty() && stap->VerderAls[0] == 'A' && [&] {
    // With BlokID 25, "A|25" makes this a coupling step and "A|26" does not. A text that is not a
    // number compares unequal.
    const auto items = platform::Splits(stap->VerderAls, '|');
    return items.size() >= 2 && ReserveerGetal(items[1]) == int64_t{stap->BlokID};
  }();
  const bool naarOpstel = mdi && mdi->IsNaarOpstelblokken();
  // Unless running is fully automatic or towards the sidings, a reservation needs the destination
  // mode together with a target or a fixed route.
  if (!probe && mdi && !mdi->IsGeheelAutomatisch() && !naarOpstel &&
      !(mdi->IsVolgensBestemming() && (A.Doel || opRoute || A.RouteGestart)))
    return afsluiten();

  // The entry: the one for the block the train came from; from standing
  // the first that leads to Doel, unless the siding group holds the train.
  TBlokHerkomst* h = nullptr;
  if (A.VanBlok) {
    h = A.Blok->ZoekHerkomst(A.VanBlok->Id);
  } else if (!(A.Blok->OpstelSpoor && BlokDiensten().ControleerVertrek(A.Blok->OpstelSpoor, lok) != 0)) {
    for (auto& x : A.Blok->Herkomsten) {
      if (!x) continue;
      if (std::any_of(x->Uitgangen.begin(), x->Uitgangen.end(), [&](const auto& u) { return u && u->Naar == A.Doel; })) {
        h = x.get();
        break;
      }
    }
  }
  if (!h) return afsluiten();
  A.Blok->ZetVolgKansen(h, lok.Treintype);
  const int soort = GeefSoort(*h);
  const int32_t vanId = h->Van ? h->Van->Id : -1;

  // Without a target, a claimed block attracts the train.
  if (!A.Doel && !opRoute) {
    A.Doel = ZoekGeclaimdVolgblok(A, *h, A.VanBlok);
    if (A.Doel) {
      geclaimdDoel = true;
      // A claimed block with a partner is not made the single target. Instead the exits are
      // limited below to blocks that have a partner, and the claim is removed after the choice.
      if (A.Doel->HeeftPartnerBlok()) {
        partnerDoel = A.Doel;
        A.Doel = nullptr;
        geclaimdDoel = false;
      }
    }
  }
  if (A.Doel && (A.Modus == kReserveer || A.Modus == kKeten)) {
    gekozenRoute = ZoekWisselstraatNaarDoel(A, *h, geclaimdDoel, A.VanBlok, vanStilstand);
    // The route to the old target is known now, so A.Doel is handed on to the part of the chain
    // behind it. On a fixed route it becomes null, and the next step fills it in when the chain
    // goes on.
    if (gekozenRoute) A.Doel = opRoute ? nullptr : lok.AltBestemming;
  }
  // A departure from standstill needs a route to the requested target and does not fall back on
  // another exit.
  if (vanStilstand && !gekozenRoute) return afsluiten();

  std::vector<TKandidaat> kandidaten, uitgesteld;
  const int lengte = Treinlengte(lok);
  for (auto& up : h->Uitgangen) {
    TBlokUitgang* R = up.get();
    if (!R || !R->Naar) continue;
    if (gekozenRoute && R != gekozenRoute) continue;
    if (partnerDoel && !R->Naar->HeeftPartnerBlok()) continue;
    TBlok* t = R->Naar;
    // ok tells whether the block can be had now, afgewezen below whether the exit is out of the
    // question. The difference matters because an exit that is not ok still counts among the
    // candidates shown to the user.
    bool ok = probe || t->IsVrijNaWachttijd();
    bool staart = false;

    // The train's own tail.
    if (!ok && A.Modus == kKeten) {
      // A chain may run over blocks that the train itself still occupies, provided an outer call
      // has started the list of tail blocks.
      if (t->Lok == &lok && !lok.StaartBlokken.empty()) {
        lok.StaartBlokken += "," + Tekst(t->Id);
        ok = staart = true;
      }
    } else if (!ok && A.Modus == kReserveer) {
      // A standing train that may turn goes back into the block it came from while its own tail is
      // still there. This starts the list of tail blocks that nested calls extend.
      if (R->Keren && d.MagKeren(lok, A.Blok) && d.StaatStil(lok) && t == A.VanBlok && t->Lok == &lok) {
        lok.WachtReden = "Niet over staart";
        ok = staart = true;
        if (u_varia::DigitaalSysteem == 7) lok.StaartBlok = A.Blok;
        lok.StaartBlokken = Tekst(A.Blok->Id) + "," + Tekst(t->Id);
      }
    }
    if (stap && !probe) {
      const bool wachtend = t->Status == 2 && t->Lok && WachtOpAankoppelen(t->Lok);
      // A coupling step needs a waiting train in the target, so here a free block is refused and,
      // with InrijBezet, the occupied one is accepted.
      if (ok && koppelStap && !wachtend) {
        lok.WachtReden = "Treinrouteblok " + Nr(t) + " is nog leeg";
        ok = false;
      } else if (!ok && stap->InrijBezet) {
        // Occupied without a known locomotive: there are detectors or a stored length, and the
        // block is neither set by hand nor closed by its group.
        const bool zonderLok = !t->HandBlok && !t->GroepDicht &&
                               (!t->BezetMelders.empty() || (t->Status == 0 && t->BewaardeLengte != 0));
        if (zonderLok || (koppelStap && wachtend)) ok = true;
      }
    }
    if (ok && !probe && t->OpstelSpoor) {
      const int code = BlokDiensten().ControleerVertrek(t->OpstelSpoor, lok);
      // Assigned for both outcomes, so a wait noted for an earlier exit is cleared when this block
      // group gives another code.
      lok.BlokgroepWacht() = code == 3 || code == 4;
      if (code != 0) {
        lok.WachtReden = BlokDiensten().GeefRedenTekst(t->OpstelSpoor, code);
        ok = false;
      }
    }
    if (ok && !probe && !lok.NegeerClaims && t->IsGeclaimdDoorAnder(&lok)) {
      lok.WachtReden = "Blok " + Nr(t) + " is al geclaimd";
      // Counted for the closing steps, which decide from it whether claims should be ignored.
      if (lok.AantalGeclaimd < 255) ++lok.AantalGeclaimd;
      ok = false;
    }
    // Keeps the chain free of cycles, on which ZetKeten relies when it follows the links.
    if (ok && !probe && !(A.Modus == kKeten && R->Keren) && A.Keten.find(Merk(t)) != std::string::npos) {
      lok.WachtReden = "Blok " + Nr(t) + " reeds gereserveerd";
      ok = false;
    }
    std::string weiger;
    if (ok && !probe && d.IsDoorgangGeweigerd(A.Blok, t, weiger)) {
      lok.WachtReden = weiger;
      ok = false;
    }

    // A turning exit inside a chain is rejected, since the train would have to reverse in a block
    // where it may not stop. At the start of a chain it needs permission and a standing train.
    bool afgewezen = !vanStilstand && R->Keren && (A.Modus == kKeten || !d.MagKeren(lok, A.Blok) || !d.StaatStil(lok));
    if (!afgewezen) {
      const bool verbod = ControleerBlokVerbod(lok, t, A.Blok, !probe, A.StapIndex, false, A.Gepasseerd, gekozenRoute,
                                               A.VanBlok);
      const bool lijst3 = A.RouteGestart || opRoute || ControleerVerbodLijst(lok, 3, t, !probe) ||
                          (gekozenRoute && t == gekozenRoute->Naar);
      afgewezen = !(DraadOk(lok, t) && verbod && lijst3);
    }
    if (!afgewezen && !probe && t->Netwerk) {
      // Blocks this locomotive just gave back are kept by their ids.
      afgewezen = !(mdi && mdi->IsNetwerkPcActief()) ||
                  (u_varia::NetwerkModus && BevatItem(lok.VrijgegevenBlokken, Tekst(t->Id)));
    }
    if (afgewezen) {
      if (!vanStilstand && R->Keren && d.GeefHuidigeStap(lok) != 0 && d.MagKeren(lok, A.Blok) && !d.StaatStil(lok))
        lok.WachtReden = "Stop eerst; keer dan!";
      continue;
    }

    // Noted before the ok test, so that the display also names the blocks the train is waiting
    // for.
    kandidaatNummers.push_back(Nr(t));
    if (!eersteKandidaat) eersteKandidaat = t;
    if (!ok) continue;
    if (lok.AantalKandidaten < 255) ++lok.AantalKandidaten;
    TBlok* volgendDoel = nullptr;
    // A probe does not use whether the train would go on through t; it only
    // needs the walk along a fixed route's steps, which that test advances.
    const bool routeStap = lok.VasteRouteStappen && A.StapIndex >= 0 &&
                           static_cast<size_t>(A.StapIndex) < lok.VasteRouteStappen->size();
    // staart comes last in the condition, so that the walk along the route steps also advances
    // over a tail block.
    const bool door = ((!probe || routeStap) && MoetDoorrijden(A, t, A.Blok, volgendDoel)) || staart;
    const int vrij = VrijeLengte(lok, t, A.Blok);

    // Length.
    std::string pas;
    // "nvt" means that no length key applies. It is not a number, so it gets the lowest rank in a
    // choice by length. An empty key means that the train does not fit.
    if ((A.Modus != kReserveer && A.Modus != kKeten) || soort != kLengte) {
      pas = "nvt";
    } else {
      pas = t->GeefLengteSleutel(A.Blok->Id, 1, "", d.GeefKleinsteTreinlengte(), lengte);
      if (pas.empty()) pas = t->GeefSorteerSleutel(A.Blok->Id, 1, 0);
      if (pas.empty() && stap && t->IsZonderLengteControle() &&
          (t->Id == stap->BlokID || BevatItem(stap->AlternatieveBlokken, Tekst(t->Id))))
        pas = "nvt";
    }
    bool geenVariant = false;
    if (pas.empty()) {
      geenVariant = true;
      lok.WachtReden = std::string("Past niet in (reeks) blokken!") + (geclaimdDoel ? " (claim)" : "");
    } else if ((A.Modus == kReserveer || A.Modus == kKeten) && soort != kLengte && vrij < lengte &&
               ((!door && !t->IsZonderLengteToelating()) || t->NooitLangerDanBlok)) {
      geenVariant = true;
      lok.WachtReden = "Te lang voor blok " + Nr(t) + "!";
    }

    // The route variant.
    int32_t variant = -1;
    // Works on a copy, so that the next exit starts again from the chain as it came in.
    std::string ketenKopie = A.Keten;
    if (!geenVariant && !probe && !staart) {
      std::string reden;
      const int32_t v = u_varrdn::ZoekBruikbareWisselstraat(R, ketenKopie, reden, nullptr, &lok, vanId);
      // INT32_MAX stands for no usable variant. The general text is given at the start of the
      // chain, where A.Keten is empty; a nested call leaves the reason as it was.
      if (v == INT32_MAX) {
        geenVariant = true;
        if (gekozenRoute && gekozenRoute->Naar)
          lok.WachtReden = "Wisselstraat naar " + Nr(gekozenRoute->Naar) + " bezet!" + reden;
        else if (A.Keten.empty())
          lok.WachtReden = "Wisselstraat bezet!" + reden;
      } else if (mdi && mdi->HeeftVrijgaveRegel(A.Blok, t)) {
        // A variant was found, but a release rule for this transition still exists, so the exit
        // has to wait.
        geenVariant = true;
        lok.WachtReden = "Wisselstraat(lijnen) bezet!";
      } else {
        variant = v;
      }
    }
    // Turning also has to wait until the train stands at step 0 and Wachttijd2 has run down.
    if (geenVariant || (R->Keren && (lok.Wachttijd2 != 0 || d.GeefHuidigeStap(lok) != 0) && !probe)) {
      if (A.Modus == kReserveer && !geenVariant && R->Keren && lok.Wachttijd2 >= 1 && d.GeefHuidigeStap(lok) == 0)
        lok.WachtReden = "Keren pas na " + U_basis::GeefDuurTekst("", lok.Wachttijd2, 0);
      continue;
    }

    TBlokUitgang* volgende = nullptr;
    if (!probe) {
      const uint8_t uitrij = A.Blok->ControleerUitrij(t, &lok);
      if (uitrij == 2) {
        // The two flags are not a reason yet. ZetReden turns them into a deadlock text if no other
        // exit is chosen and no reason was noted.
        teWeinigVrij = true;
        continue;
      }
      if (uitrij != 0) {
        nietAllesVrij = true;
        continue;
      }
      if (t->GroepNummer != 0 && (A.Blok->GroepNummer != t->GroepNummer || A.Blok->Netwerk) &&
          !d.ControleerTweeRichtingsGroep(lok, A.Blok, t))
        continue;
      if (t->OpstelSpoor && t->OpstelSpoor != A.Blok->OpstelSpoor && d.IsOpstelSpoorVol(t->OpstelSpoor)) {
        lok.WachtReden = "Blokgroep: max. aantal treinen";
        continue;
      }
      // A block the train may not stop in: the chain goes on from it.
      if (door && (!lok.WachtInBlok || !gekozenRoute || t != gekozenRoute->Naar)) {
        // Set before the nested call, so a failure further on is reported as a blocked
        // continuation behind t.
        vervolgGeprobeerd = true;
        lok.WachtNaBlok = t->Nummer;
        // On a fixed route the next step gives the target of the nested call, unless a target is
        // already set.
        if (!A.Doel && opRoute) A.Doel = volgendDoel;
        TReserveerAanroep b;
        b.Lok = &lok;
        b.Modus = kKeten;
        b.VanBlok = A.Blok;
        b.Blok = t;
        b.Doel = A.Doel;
        b.StapIndex = A.StapIndex;
        b.RouteGestart = A.RouteGestart;
        b.NogDoorrijden = A.NogDoorrijden;
        // Adds t to the loop guard and, below, to the list of passed blocks, for example "7" and
        // then "7,9". The first is used by the cycle test, the second by the block restrictions.
        b.Keten = ketenKopie + Merk(t);
        b.Gepasseerd = A.Gepasseerd.empty() ? Tekst(t->Id) : A.Gepasseerd + "," + Tekst(t->Id);
        volgende = ReserveerUitgang(b);
        // The train may not stop in t and cannot get beyond it, so this exit is dropped and the
        // next one is tried.
        if (!volgende) {
          if (gekozenRoute && t == gekozenRoute->Naar) {
            if (vrij < lengte)
              lok.WachtReden = "Te lang voor blok " + Nr(t) + "!";
            else
              lok.WachtReden = "Mag niet stoppen in blok " + Nr(t) + "!";
          }
          continue;
        }
      }
      // These fields carry the result to ZetKeten. They are written for each usable exit, chosen
      // or not, and the clamp keeps the variant within int8_t.
      R->Gekozen = static_cast<int8_t>(std::clamp<int32_t>(variant, -1, INT8_MAX));
      R->Volgende = volgende;
      R->PadVlag = door ? 1 : 0;
    }
    TKandidaat k {R, kGeenPassing};
    if (soort == kLengte) k.Orde = ReserveerGetal(pas).value_or(kGeenPassing);
    // Exits chosen by length, and exits into a block that is too short when BlkLngOke is on, are
    // put aside. They come into play when nothing better is found or when the train is heading for
    // the sidings.
    const bool uitstellen = (soort == kLengte || (u_varia::BlkLngOke && vrij < lengte)) && !gekozenRoute;
    if (uitstellen) {
      if (soort != kVolgorde || uitgesteld.empty()) uitgesteld.push_back(k);
    } else {
      kandidaten.push_back(k);
      // In fixed order the first usable exit wins, so the rest need no test. Towards the sidings
      // the walk goes on, as a later exit may lead to a free siding block.
      if (gekozenRoute || (soort == kVolgorde && !naarOpstel)) break;
    }
  }

  // The choice.
  if (kandidaten.empty() || naarOpstel) kandidaten.insert(kandidaten.end(), uitgesteld.begin(), uitgesteld.end());
  auto vrijOpstel = [](const TKandidaat& k) { return k.Uitgang->Naar->IsVrijOpstelblok(); };
  if (!probe && A.Modus != kKeten && naarOpstel && A.Blok->IsVrijOpstelblok() && !kandidaten.empty()) {
    // A train already in a free siding block moves on to another such block without turning, or
    // else stays. Clearing vervolgGeprobeerd keeps the closing steps from adding a block number to
    // the text.
    std::erase_if(kandidaten, [&](const TKandidaat& k) { return !vrijOpstel(k) || k.Uitgang->Keren; });
    if (kandidaten.empty()) {
      lok.WachtReden = "Opstelspoor bereikt!";
      vervolgGeprobeerd = false;
    }
  }
  TBlokUitgang* gekozen = nullptr;
  if (kandidaten.size() == 1) {
    gekozen = kandidaten.front().Uitgang;
  } else if (kandidaten.size() >= 2 && probe) {
    // A probe only asks whether a block would follow: the first will do, and
    // it draws no chance. Answering none here would end automatic running in
    // every block with two free ways on.
    gekozen = kandidaten.front().Uitgang;
  } else if (kandidaten.size() >= 2) {
    if (naarOpstel && std::any_of(kandidaten.begin(), kandidaten.end(), vrijOpstel)) {
      // In fixed order it is enough to drop the exits before the first free siding block, because
      // the front one is taken. For chance and length the others must all go, or they would take
      // part in the choice.
      if (soort == kVolgorde)
        kandidaten.erase(kandidaten.begin(), std::find_if(kandidaten.begin(), kandidaten.end(), vrijOpstel));
      else
        std::erase_if(kandidaten, [&](const TKandidaat& k) { return !vrijOpstel(k); });
    }
    if (soort == kKans)
      gekozen = KiesOpKans(kandidaten);
    else if (soort == kLengte)
      gekozen = KiesOpLengte(kandidaten);
    else
      gekozen = kandidaten.front().Uitgang;
  }
  resultaat = gekozen;
  // The claim has served its purpose once this walk is done, and it is removed even when nothing
  // was chosen.
  if (partnerDoel && (A.Modus == kReserveer || A.Modus == kKeten)) partnerDoel->VerwijderClaim(lok.LokId);

  // A nested call does not come here, so routes are set once, when the complete chain is known.
  if (A.Modus == kReserveer && gekozen) ZetKeten(A, gekozen, vanStilstand);
  // A reason noted during the walk is kept, as it is more precise than what ZetReden can work out
  // afterwards.
  if (A.Modus == kReserveer && !gekozen && lok.WachtReden.empty())
    ZetReden(A, vervolgGeprobeerd, teWeinigVrij, nietAllesVrij, gekozenRoute);
  return afsluiten();
}

}  // namespace u_lok
