// Fixed train routes, stop parameters and the departure check.
#include "u_lok_automatisch.h"
#include "u_lok_vasteroute.h"
#include "u_lok_positie.h"

#include <algorithm>
#include <map>

#include "U_basis.h"
#include "Wissels.h"
#include "ansi.h"
#include "u_lok_beperking.h"
#include "u_lok_blok.h"
#include "u_lok_diensten.h"
#include "u_lok_treintype.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "veldlezer.h"

namespace u_lok {

namespace {

using u_varrdn::TBlok;

// Log category of route errors.
constexpr uint32_t kLogVasteRoute = 64;

// Step kinds (driving behaviour of the step).
constexpr uint8_t kStapLogischeActie = 9;
constexpr uint8_t kRouteStapTractie = 11;

// One map for all functions here, made at first use. Entries are replaced or erased by route id,
// so a pointer from GeefVasteRouteCache must not be kept across a new preparation or a Vergeet
// call.
std::map<int32_t, TVasteRouteCache>& Caches() {
  static std::map<int32_t, TVasteRouteCache> caches;
  return caches;
}

// Id 0 stands for no block and is not looked up.
TBlok* ZoekRouteBlok(int32_t Id) { return u_varrdn::f_mdi && Id != 0 ? u_varrdn::f_mdi->ZoekBlok(Id) : nullptr; }

// Index counts from 0; outside the list the answer is null. The pointer goes into the step list
// itself and is valid only as long as that list stays unchanged.
u_varfil::TFileDvre* Stap(const TLokRij* Rij, int32_t Index) {
  if (!Rij || !Rij->VasteRouteStappen || Index < 0) return nullptr;
  if (static_cast<size_t>(Index) >= Rij->VasteRouteStappen->size()) return nullptr;
  return &(*Rij->VasteRouteStappen)[static_cast<size_t>(Index)];
}

// Loads the stop data for one pair of block type and train type into StopParameters, which the
// caller must have created. The speeds are stored unconverted here; Omgerekend turns them into
// steps at the first request.
void BewaarBlokType(TLokRij& Rij, const u_varfil::TFileBtyp* Type) {
  TTreinBlokType& p = *Rij.StopParameters;
  // Block type 12 with train type 3 gives the key "12|3".
  const std::string sleutel = std::to_string(Type->id) + "|" + std::to_string(Rij.TreintypeId);
  u_varfil::TFileBttt* record = u_varfil::ZoekSleutel(sleutel, u_varfil::LijstBttt);
  bool opslaan = !record;
  if (!record && u_varfil::LijstBttt) record = u_varfil::LeesBttt(sleutel);
  p = TTreinBlokType{};
  if (record) {
    // A block type with vrijebaan keeps no waits or stop chance: values still in the record are
    // cleared and written back.
    if (Type->vrijebaan && (record->wtmin != 0 || record->wtmax != 0 || record->stopkans != 0)) {
      record->wtmin = record->wtmax = 0;
      record->stopkans = 0;
      opslaan = true;
    }
    if (opslaan) u_varfil::SchrijfBttt(record);
    p.MinWacht = record->wtmin;
    p.MaxWacht = record->wtmax;
    p.StopKans = record->stopkans;
    p.ExtraVertraging = record->extravert;
  }
  // Every speed filled in below is still a speed, not a step, so all three are marked for
  // conversion.
  p.MinOmrekenen = p.GemOmrekenen = p.MaxOmrekenen = true;
  p.Herbereken = true;
  // Set before the return for a missing record, so the search is not repeated at each request for
  // the same block type.
  Rij.LaatsteBloktype = const_cast<u_varfil::TFileBtyp*>(Type);
  // Goes over the record's values and therefore has to come after them: a certain stop with a wait
  // of 1, also when there is no record.
  if (Type->vrijebaan && Type->altijdstop) {
    p.MinWacht = p.MaxWacht = 1;
    p.StopKans = 100;
    p.ExtraVertraging = 0;
  }
  if (!record) return;
  if (Rij.SnelheidsModus == 2) {
    // The record's steps count one lower than GeefSnelheidsStap expects: a maxstap of 4 asks for
    // step 5.
    p.DecoderStap8 = static_cast<uint8_t>(GeefSnelheidsStap(&Rij, record->maxstap + 1));
    p.DecoderStap9 = static_cast<uint8_t>(GeefSnelheidsStap(&Rij, record->minstap + 1));
  } else if (Rij.SnelheidsModus == 1) {
    // The three speeds are taken as a set from one source. A maximum of 0 marks the record as not
    // filled in; then the block type counts if its minimum is not 0. Otherwise they stay unset and
    // Snelheidsstap uses the train type.
    if (record->maxsnelheid != 0) {
      p.MinSnelheid = static_cast<int16_t>(record->minsnelheid);
      p.GemSnelheid = static_cast<int16_t>(record->gemsnelheid);
      p.MaxSnelheid = static_cast<int16_t>(record->maxsnelheid);
      p.Bron = "trein-/bloktype";
    } else if (Type->minsnlhd != 0) {
      p.MinSnelheid = static_cast<int16_t>(Type->minsnlhd);
      p.GemSnelheid = static_cast<int16_t>(Type->gemsnlhd);
      p.MaxSnelheid = static_cast<int16_t>(Type->maxsnlhd);
      p.Bron = "bloktype";
    }
  }
}

// A speed still in km/h becomes the nearest step.
int16_t Omgerekend(TLokRij& Rij, int16_t& Waarde, bool& Omrekenen) {
  // Value and flag are changed in place, so a second request does not convert a step as if it were
  // a speed. 0 stays 0, because callers read it as "no speed of its own".
  if (Omrekenen) {
    const bool nietBoven = Rij.Treintype && Rij.Treintype->snelheidismax;
    Waarde = Waarde == 0 ? int16_t{0} : static_cast<int16_t>(LokDiensten().BepaalStapBijSnelheid(Rij, Waarde, nietBoven));
    Omrekenen = false;
  }
  return Waarde;
}

// Soort 5 is the minimum, 6 the average and 7 the maximum; the pointers choose the value together
// with its own conversion flag.
double Snelheidsstap(TLokRij& Rij, TBlok* Blok, int Soort) {
  TTreinBlokType& p = *Rij.StopParameters;
  int16_t* waarde = &p.MinSnelheid;
  bool* omrekenen = &p.MinOmrekenen;
  if (Soort == 6) {
    waarde = &p.GemSnelheid;
    omrekenen = &p.GemOmrekenen;
  } else if (Soort == 7) {
    waarde = &p.MaxSnelheid;
    omrekenen = &p.MaxOmrekenen;
  }
  if (Soort == 5)
    if (const u_varfil::TFileDvre* stap = GeefHuidigeStap(&Rij);
        stap && Blok && stap->BlokID == Blok->Id && stap->MinSnelheid != 0) {
      // For the minimum only, a speed on the current route step for this very block goes before
      // that of the block type. It is written as a speed, so the flag must be set again.
      p.MinSnelheid = static_cast<int16_t>(stap->MinSnelheid);
      p.MinOmrekenen = true;
      p.Bron = "vaste treinroute";
    }
  int antwoord = Omgerekend(Rij, *waarde, *omrekenen);
  // A nonzero answer also names its source. At 0 the train type's step is used: Soort 5, 6 and 7
  // read TypeStappen 1, 2 and 3, and the source stays "treintype".
  if (antwoord != 0) p.AntwoordBron = p.Bron;
  else antwoord = Rij.TypeStappen[static_cast<size_t>(Soort - 4)];
  if (Soort != 5) return antwoord;

  if (Rij.SnelheidsModus == 1 && p.Herbereken && Blok && !Blok->Draaischijf &&
      BlokDiensten().HeeftVariabeleMinimum(Blok) && BlokDiensten().IsMinSnelheidVariabel(Blok, Rij) &&
      u_varia::VarMinSnel >= 1 && u_varia::VarMinSnel == Rij.VasteStopWaarde) {
    // Finds the lowest step whose braking distance reaches VarMinSnel. With distances 0, 40 and 90
    // in entries 1 to 3 and a setting of 80, entry 3 is the first that suffices, so i = 2 becomes
    // the step. If none reaches it, MinStapRemweg is left alone.
    for (size_t i = 0; i <= 30; ++i) {
      if (Rij.Afstanden[i + 1] >= u_varia::VarMinSnel) {
        if (i > 0) p.MinStapRemweg = static_cast<int16_t>(i);
        break;
      }
    }
    // Prevents a new search at each request; another block or newly loaded stop data sets it
    // again.
    p.Herbereken = false;
  }
  // The braking distance can only raise the minimum, not lower it.
  return std::max<int>(antwoord, p.MinStapRemweg);
}

// Loads fixed routes at random until one gives a destination.
void KiesVasteRoute(TLokRij& Rij) {
  // First gathers the routes that can be used: prepared already or prepared now, and permitted by
  // the model.
  std::vector<u_varfil::TFileDvhe*> keuze;
  for (const auto& item : Rij.VasteRoutes) {
    u_varfil::TFileDvhe* route = item.Route;
    if (!route) continue;
    if (!GeefVasteRouteCache(route->id) && !BereidVasteTreinrouteVoor(route)) continue;
    if (u_varrdn::f_mdi && !u_varrdn::f_mdi->MagVasteRouteRijden(&Rij, route)) continue;
    keuze.push_back(route);
  }
  // Each route drawn leaves the list, so none is tried twice and the loop ends even when no route
  // yields a destination. The clamp keeps the drawn number within the list.
  while (!keuze.empty() && !GeefBestemming(&Rij)) {
    const int n = static_cast<int>(keuze.size());
    const int i = std::clamp(LokDiensten().KiesWillekeurig(n), 0, n - 1);
    u_varfil::TFileDvhe* route = keuze[static_cast<size_t>(i)];
    keuze.erase(keuze.begin() + i);
    LokDiensten().KiesVasteRouteBestemming(Rij, route);
  }
}

// Returns false so that a check can store its reason and refuse in one statement.
bool Weiger(TLokRij& Rij, const std::string& Reden) {
  Rij.VerbodMelding = Reden;
  return false;
}

}  // namespace

u_varfil::TFileDvre* GeefHuidigeStap(const TLokRij* Rij) {
  int32_t index = 0;
  if (!IsOpVasteTreinroute(Rij, kHuidigeStap, &index)) return nullptr;
  return Stap(Rij, index);
}

// The index already points past the step taken up, hence the minus one. The address comparison
// makes sure that the remembered step still is the one at that place; after a change of the list
// the answer is null.
u_varfil::TFileDvre* GeefOpgenomenStap(const TLokRij* Rij) {
  if (!Rij || !Rij->VasteRoute || !Rij->VasteRouteStap || Rij->VasteRouteIndex < 1) return nullptr;
  u_varfil::TFileDvre* stap = Stap(Rij, Rij->VasteRouteIndex - 1);
  return stap == Rij->VasteRouteStap ? stap : nullptr;
}

bool IsWachtStap(const TLokRij* Rij) {
  // The step the train stands at, not the next one the index names: the
  // same step whose condition holds it (ControleerWachtVoorwaarden).
  const u_varfil::TFileDvre* stap = GeefOpgenomenStap(Rij);
  // GeefOpgenomenStap gives null for a null record, so Rij can be used once stap is known to
  // exist. The test for empty must stay ahead of the look at the first character.
  return stap && stap->Rijgedrag == kRouteStapTractie && !stap->VerderAls.empty() && stap->VerderAls[0] == 'W' &&
         Rij->TractieRol == 0;
}

bool KwamUitWachtStap(const TLokRij* Rij) {
  // The index points past the step taken up (the current one): the step the
  // train came from lies one before that, and there is none at the first.
  if (!Rij || Rij->Stap == 0 || !IsOpVasteTreinroute(Rij) || Rij->VasteRouteIndex < 2) return false;
  // With index 3 the step taken up is at place 2 and the train came from the one at place 1.
  const u_varfil::TFileDvre* vorige = Stap(Rij, Rij->VasteRouteIndex - 2);
  return vorige && vorige->Rijgedrag == kRouteStapTractie;
}

void ControleerEindeVasteRoute(TLokRij& Rij) {
  if (!IsOpVasteTreinroute(&Rij) || Rij.AltBestemming) return;
  // The index equals the size once the last step has been taken up. Routes without eindstop are
  // not ended here, nor is one with an alternative destination set.
  if (Rij.VasteRouteIndex == Rij.VasteRouteStappen->size() && Rij.VasteRoute->eindstop)
    BeeindigVasteTreinroute(Rij, kRouteVerwijderen);
}

// Opties is a set of bits: kRouteVerwijderen removes the route from the train's list, but only a
// one-time route, and kRouteOnthouden adds its id to AfgelopenRoutes.
void BeeindigVasteTreinroute(TLokRij& Rij, int Opties) {
  u_varfil::TFileDvhe* route = Rij.VasteRoute;
  if ((Opties & kRouteVerwijderen) && route && route->eenmalig) {
    std::erase_if(Rij.VasteRoutes, [route](const auto& item) { return item.Route == route; });
    u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
    if (mdi && mdi->IsNetwerkPcActief() && route->netwerkid != 0)
      mdi->StuurVasteRouteStap(route->netwerkid, Rij.DecoderAdres, 0);
  }
  // Whole items: route 1 is not in "12,3".
  if ((Opties & kRouteOnthouden) && route) U_basis::VoegItemToe(Rij.AfgelopenRoutes, std::to_string(route->id));
  // Must be determined before VasteRoute is cleared: LeesVasteTreinroute is told whether there was
  // no route to end.
  const bool herladen = !route;
  Rij.VasteRoute = nullptr;
  Rij.AltBestemming = nullptr;
  LokDiensten().LeesVasteTreinroute(Rij, 1, herladen);
  Rij.Wijzig = true;
}

// Builds the cache entry of a route from its blocks and registers the route with the model.
// Returns false, leaving no entry, when the start or end block cannot be found; a missing via
// block does not stop it.
bool BereidVasteTreinrouteVoor(u_varfil::TFileDvhe* Route) {
  if (!Route) return false;
  u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
  TVasteRouteCache cache;
  cache.Start = Route->blokidstart;
  cache.Eind = Route->eersteblok;
  cache.Via = Route->tweedeblok;
  TBlok* start = ZoekRouteBlok(cache.Start);
  TBlok* eind = ZoekRouteBlok(cache.Eind);
  TBlok* via = ZoekRouteBlok(cache.Via);
  cache.Actie = Route->aclo == -1 ? 0 : Route->aclo;
  // Dropped before the checks, so a failed preparation does not leave the data of an earlier one
  // behind.
  Caches().erase(Route->id);
  if (!start || !eind) {
    if (mdi) mdi->SchrijfLog(kLogVasteRoute, "Fout in vaste treinroute: " + Route->omschrijving);
    return false;
  }
  if (BlokDiensten().HeeftHerkomstNaar(eind, start, via)) {
    std::string lijst = BlokDiensten().GeefHerkomstenNaar(eind, start, via);
    // The list of blocks should not contain the start itself.
    U_basis::VerwijderItemWaarde(lijst, std::to_string(start->Id));
    cache.Blokken = lijst;
  }
  if (mdi) {
    mdi->RegistreerVasteRoute(Route);
    if (!Route->blokken.empty()) {
      std::vector<std::pair<std::string, TBlok*>> lijst;
      for (const std::string& groep : veldlezer::SplitsItems(Route->blokken, ',')) {
        // Each known alternative carries how many of its step remain from it
        // on (k, k - 1, ..., 1): the admission walk skips by it to the next step.
        std::vector<TBlok*> bekend;
        for (const std::string& id : platform::Splits(groep, '|'))
          if (auto n = veldlezer::AlsGetal(platform::Trim(id)))
            if (TBlok* b = ZoekRouteBlok(*n)) bekend.push_back(b);
        // Unknown or unreadable ids were left out before counting. "5|6|7,8" gives 3 for block 5,
        // 2 for 6, 1 for 7 and 1 for 8; if 6 is unknown, block 5 gets 2 and block 7 gets 1.
        for (size_t i = 0; i < bekend.size(); ++i) lijst.emplace_back(std::to_string(bekend.size() - i), bekend[i]);
      }
      // One entry per route: a second preparation replaces the first.
      mdi->VasteRouteBlokken[Route->id] = std::move(lijst);
    }
  }
  Caches()[Route->id] = cache;
  return true;
}

const TVasteRouteCache* GeefVasteRouteCache(int32_t RouteId) {
  auto it = Caches().find(RouteId);
  return it == Caches().end() ? nullptr : &it->second;
}

// Routes are prepared again when needed: KiesVasteRoute does so for any route without an entry.
void VergeetVasteRoutes() { Caches().clear(); }

void VergeetVasteRoute(int32_t RouteId) { Caches().erase(RouteId); }

// Carries out the waiting actions that belong to the current block and to the moment Sleutel, and
// removes them. The others stay in the list in their order.
void VoerActiesUit(TLokRij& Rij, const std::string& Sleutel, int Merk, bool Vlag) {
  TBlok* huidig = Rij.HuidigBlok;
  if (!huidig) return;
  bool blokActie = false;
  for (size_t i = 0; i < Rij.PendingActies.size();) {
    TDvreActie& a = *Rij.PendingActies[i];
    // The counter moves on only when an action stays; after a removal the next action has taken
    // the same place.
    if (a.BlokId != huidig->Id) {
      ++i;
      continue;
    }
    const bool past = a.Sleutel == Sleutel;
    if (Rij.ActiesBijBlok && past) Rij.ActiesBijBlok = false;
    // For most moments the key alone decides. At "E" the action's StapMerk must also be at least
    // Merk, and with Vlag set it must be a claim with a nonzero ClaimMerk.
    const bool uitvoeren =
        past && (Sleutel != "E" || (a.StapMerk >= Merk && (!Vlag || (a.Claim && a.ClaimMerk != 0))));
    if (!uitvoeren) {
      ++i;
      continue;
    }
    // Out of the list before it works: what it calls may change the list.
    std::unique_ptr<TDvreActie> actie = std::move(Rij.PendingActies[i]);
    Rij.PendingActies.erase(Rij.PendingActies.begin() + static_cast<std::ptrdiff_t>(i));

    // The real type of the element decides what is operated. Without an element all three casts
    // give null and the action's block, if it has one, is handled.
    if (auto* ontkoppel = dynamic_cast<Wissels::TOntkoppel*>(actie->Element)) {
      ontkoppel->StuurOntkoppel(false);
    } else if (auto* schakelaar = dynamic_cast<Wissels::TSchakelaar*>(actie->Element)) {
      schakelaar->SetAan(actie->Stand != 0);
    } else if (auto* wissel = dynamic_cast<Wissels::TWissel*>(actie->Element)) {
      // A claim only registers this locomotive with the turnout; the position is set only for an
      // action that is not a claim.
      if (actie->Claim) wissel->VoegClaimToe(Rij.LokId);
      else wissel->ZetStand(actie->Stand);
    } else if (TBlok* blok = actie->Blok) {
      blok->ClaimVoorLok(&Rij);
      if (actie->OpheffenStop && blok->Lok) {
        LokDiensten().OpheffenStop(*blok->Lok);
        VerwijderUitVoorrang(blok->Lok);  // it loses its raised priority
      }
      blokActie = true;
    }
    // These parts do not depend on the element above: one action can set a turnout and also handle
    // train data, train type and passing values.
    if (actie->TreindataModus >= 1 && actie->TreindataModus <= 8)
      LokDiensten().BewaarTreinInBlok(Rij, actie->TreindataModus);
    if (actie->TreintypeId != 0) WijzigTreintype(Rij, actie->TreintypeId);
    // Outside 1 to 998 the step is not taken over, though a nonzero DoorrijSoort still passes on
    // the flags.
    const bool doorrijStap = actie->DoorrijStap >= 1 && actie->DoorrijStap <= 998;
    if (doorrijStap || actie->DoorrijSoort != 0) {
      if (doorrijStap) Rij.DoorrijStap = actie->DoorrijStap;
      if (actie->DoorrijSoort != 0) Rij.DoorrijVlaggen[0] = actie->DoorrijSoort;
      Rij.DoorrijVlaggen[1] = actie->DoorrijVlaggen[0];
      // Only with the value 3 do the two following flags come along; otherwise the record keeps
      // its earlier ones.
      if (Rij.DoorrijVlaggen[1] == 3) {
        Rij.DoorrijVlaggen[2] = actie->DoorrijVlaggen[1];
        Rij.DoorrijVlaggen[3] = actie->DoorrijVlaggen[2];
      }
    }
  }
  // Done after the loop, so the train loses its raised priority once, however many blocks were
  // claimed.
  if (Sleutel == "s" && blokActie) VerwijderUitVoorrang(&Rij);
}

// The step keeps its own actions for a next run; the train gets copies that it owns and that
// VoerActiesUit can use up. A copy is tied to Blok, and gets another key only if one is given.
void KopieerStapActies(TLokRij& Rij, const std::vector<std::unique_ptr<TDvreActie>>* Acties, TBlok* Blok,
                       const std::string& Sleutel) {
  if (!Acties) return;
  for (const auto& bron : *Acties) {
    if (!bron) continue;
    auto kopie = std::make_unique<TDvreActie>(*bron);
    kopie->BlokId = Blok ? Blok->Id : 0;
    if (!Sleutel.empty()) kopie->Sleutel = Sleutel;
    Rij.PendingActies.push_back(std::move(kopie));
  }
}

// Puts the actions of the new step in the waiting list and sets up its waiting conditions.
void NeemStapOp(TLokRij& Rij, TBlok* Blok) {
  // The step just taken up (the index has already moved past it).
  u_varfil::TFileDvre* stap = Rij.VasteRouteStap ? Rij.VasteRouteStap : GeefHuidigeStap(&Rij);
  if (!stap) return;
  KopieerStapActies(Rij, LokDiensten().GeefStapActies(Rij, *stap), Blok);
  const uint8_t soort = stap->Rijgedrag;
  // Only these step kinds use VerderAls as a waiting condition, and only when it is filled in.
  Rij.VasteRouteGeldig =
      (soort == 4 || soort == 5 || soort == 8 || soort == 10 || soort == 11) && !stap->VerderAls.empty();
  Rij.StapTekst.clear();
  // The waiting conditions are checked while WachtVoorwaardenActief is set.
  Rij.WachtVoorwaardenActief = Rij.VasteRouteGeldig;
  Rij.WachtBezetmelders.clear();
  if (Rij.VasteRouteGeldig && soort == 4) {
    // The mark is put into the step itself, so the test for '*' keeps a later pass from adding it
    // twice: "12,5" becomes "*1,12,5" and then stays so.
    if (stap->VerderAls[0] != '*') stap->VerderAls = "*1," + stap->VerderAls;
    Rij.StapTekst = "NEW";
    Rij.WachtBezetmelders = "NEW";
  }
}

// Answers one question about stopping at Blok, chosen by Soort: 0 to 4 for waits, stop chance and
// extra delay, 5 to 7 for speeds as steps, 8 and 9 for the decoder steps. Data are loaded only
// when the block type differs from the last one.
double BepaalStopParameters(TLokRij& Rij, TBlok* Blok, int Soort) {
  if (!Rij.StopParameters) Rij.StopParameters = std::make_unique<TTreinBlokType>();
  TTreinBlokType& p = *Rij.StopParameters;
  const u_varfil::TFileBtyp* type = Blok ? Blok->BlokType : nullptr;
  if (type && type != Rij.LaatsteBloktype) BewaarBlokType(Rij, type);

  // Only the starting value; Snelheidsstap replaces it when the speed comes from somewhere else.
  p.AntwoordBron = "treintype";
  // The step based on braking distance belongs to one block, so it is dropped here and worked out
  // again.
  if (p.Blok != Blok) {
    p.Herbereken = true;
    p.Blok = Blok;
    p.MinStapRemweg = 0;
  }
  // With stop times ignored, fixed answers replace the loaded ones: waits from 1 to 3, no stop
  // chance and no extra delay. Speeds and decoder steps are still answered normally.
  if (Soort >= 0 && Soort <= 4 && u_varrdn::f_mdi && u_varrdn::f_mdi->IsNegeerStopTijden()) {
    static constexpr double kZonderWachten[] = {1, 1, 3, 0, 0};
    return kZonderWachten[Soort];
  }
  switch (Soort) {
    // Answers 1 when no wait is set at all, otherwise 0.
    case 0: return p.MinWacht == 0 && p.MaxWacht == 0 ? 1 : 0;
    case 1: return p.MinWacht;
    case 2: return p.MaxWacht;
    case 3: return p.StopKans;
    case 4: return p.ExtraVertraging;
    case 5:
    case 6:
    case 7: return Snelheidsstap(Rij, Blok, Soort);
    case 8: return p.DecoderStap8;
    case 9: return p.DecoderStap9;
    default: return 0;
  }
}

// Goes through the conditions from general to specific and stops at the first refusal. The early
// ones refuse without a message; the later ones store one through Weiger. It does more than look:
// it can set GroepVertraging and load a fixed route.
bool MagVertrekken(TLokRij& Rij) {
  u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
  if (!mdi || mdi->IsNietRijden() || Rij.Blokkade || Rij.Blokkade2) return false;
  TBlok* laatste = GeefLaatsteGereserveerdBlok(&Rij);
  const bool opRoute = IsOpVasteTreinroute(&Rij);
  if (mdi->IsGeheelAutomatisch() || mdi->IsNaarOpstelblokken()) {
    // The last reserved block already is the destination. This also refuses a train that has
    // neither, since both are then null.
    if (laatste == GeefBestemming(&Rij)) return false;
  } else if (mdi->IsVolgensBestemming()) {
    if (opRoute) {
      if (Rij.NaarGezet) return false;
    } else if (!GeefBestemming(&Rij) || GeefBestemming(&Rij) == laatste) {
      return false;
    }
  } else {
    return false;
  }

  if (opRoute) {
    if (Rij.RouteEindeBereikt && Rij.VasteRouteIndex == 0)
      return Weiger(Rij, "Vaste treinroute: gestopt na laatste item");
    if (const u_varfil::TFileDvre* stap = GeefHuidigeStap(&Rij)) {
      // VerderAls holds the id of a logical action and a state. With "7,1" the train is held while
      // action 7 is on, but only if its last reserved block is the step's block or one of the
      // alternatives. Unreadable items or an unknown action do not hold it.
      if (stap->Rijgedrag == kStapLogischeActie && !stap->VerderAls.empty()) {
        auto actieId = veldlezer::AlsGetal(platform::Trim(U_basis::GeefItem(1, stap->VerderAls)));
        auto stand = veldlezer::AlsGetal(platform::Trim(U_basis::GeefItem(2, stap->VerderAls)));
        const u_varfil::TFileAclo* actie = actieId ? u_varfil::ZoekRecord(*actieId, u_varfil::LijstAclo) : nullptr;
        const bool inLijst = laatste && (laatste->Id == stap->BlokID ||
                                         U_basis::ZoekItem(stap->AlternatieveBlokken, std::to_string(laatste->Id)) != 0);
        if (actie && stand && actie->waarde == (*stand != 0) && inLijst)
          return Weiger(Rij, "LA: " + actie->omschrijving);
      }
      // Such a step waits until all sensor points have been passed and no next block is set.
      if (stap->ReserveerLaat && (!Rij.Meldpunten.empty() || Rij.VolgendBlok))
        return Weiger(Rij, "Laatste meldpunt nog niet bereikt!");
    }
  }

  if (TBlok* b = laatste) {
    if (u_varia::IsWdqDatabase) {
      const int licht = BlokDiensten().GeefVerkeerslichtSoort(b);
      const bool voorwaarde = BlokDiensten().HeeftFunctieVoorwaarde(b);
      // The condition is evaluated only if the block has one; without one it cannot fail.
      const bool faalt = voorwaarde && !LokDiensten().ControleerFunctieVoorwaarde(Rij);
      if (licht == 0 || licht == 3 || licht == 4 || faalt) {
        // A failed condition goes before the check on the block's own train. The addition to the
        // text appears only for light kinds other than 0, 3 and 4.
        if (faalt)
          return Weiger(Rij, std::string("Stop voor verkeerslicht!") +
                                 (licht != 0 && licht != 3 && licht != 4 ? " (zwaailicht)" : ""));
        if (!BlokDiensten().IsVanEigenLok(b, Rij)) return Weiger(Rij, "Wacht op vrijmaken kruispunt!");
      }
    }
    if (b->IsVastgehoudenExtern(&Rij, 0) && (!GeefBestemming(&Rij) || GeefBestemming(&Rij) == b))
      return Weiger(Rij, "Geen bestemming!");
    if (b->OpstelSpoor && !GeefOpstelKeuze(&Rij)) {
      const int code = BlokDiensten().ControleerVertrek(b->OpstelSpoor, Rij);
      // Written for every code, also 0, so a delay from an earlier check does not remain.
      Rij.GroepVertraging = code == 3 || code == 4;
      if (code != 0) return Weiger(Rij, BlokDiensten().GeefRedenTekst(b->OpstelSpoor, code));
    }
    if (!Rij.VasteRoute || Rij.VasteRoute->id >= 1) {
      TBlok* p = GeefVoorlaatsteBlok(&Rij);
      if (p && p != b) {
        // The pair runs from the last block but one to the last: from block 5 to block 8 it is
        // "5|8".
        const std::string paar = std::to_string(p->Id) + "|" + std::to_string(b->Id);
        if (!ControleerVerbodTekst(Rij, 8, paar, true)) {
          // A pair refused by the first check can still pass through list 9, but then a
          // destination is required. If there is none, KiesVasteRoute first tries to provide it.
          bool mag = Rij.VerbodTekst(9).count(paar) != 0;
          if (mag && !GeefBestemming(&Rij)) KiesVasteRoute(Rij);
          if (mag && !GeefBestemming(&Rij)) mag = false;
          if (!mag) return Weiger(Rij, "Geen vertrek: variabele treinroute!");
        }
      }
    }
  }
  return true;
}

// Kinds 3 and 4 follow the direction and mirror each other: running forward, kind 3 gives mode 1
// and kind 4 mode 2; running backward it is the other way round.
void ZetStapLichtModus(TLokRij& Rij, int Soort) {
  if (!Rij.LichtAansturen || Soort < 1 || Soort > 4) return;
  // Saved before the comparison below, so HerstelLichtModus has a mode to return to even when this
  // step changes nothing.
  Rij.BewaardeLichtModus = Rij.LichtModus;
  uint8_t modus = 0;
  switch (Soort) {
    case 1: modus = 0; break;
    case 2: modus = 3; break;
    case 3: modus = Rij.Vooruit ? 1 : 2; break;
    default: modus = Rij.Vooruit ? 2 : 1; break;
  }
  if (modus == Rij.LichtModus) return;
  Rij.LichtModus = modus;
  LokDiensten().BepaalLichtModus(Rij);
  LokDiensten().ZetLicht(Rij, Rij.LichtStand);
}

void HerstelLichtModus(TLokRij& Rij) {
  // Modes run from 0 to 3; anything higher means that nothing is saved. Writing 255 after
  // restoring makes a second call do nothing.
  if (Rij.BewaardeLichtModus >= 4) return;
  Rij.LichtModus = Rij.BewaardeLichtModus;
  Rij.BewaardeLichtModus = 255;
  LokDiensten().BepaalLichtModus(Rij);
  LokDiensten().ZetLicht(Rij, Rij.LichtStand);
}

}  // namespace u_lok
