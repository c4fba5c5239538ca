// Loading a fixed train route into a run record, starting and removing
// routes, and writing the locomotive's route and timetable lists back; with
// the engine hooks that reach them.
#include <algorithm>
#include <optional>

#include "U_basis.h"
#include "ansi.h"
#include "u_lok_diensten.h"
#include "u_lok_klok.h"
#include "u_lok_positie.h"
#include "u_lok_richting.h"
#include "u_lok_vasteroute.h"
#include "u_lok_wachten.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "veldlezer.h"

namespace u_lok {

namespace {

using u_varrdn::TBlok;

// Without a main-window model each lookup gives null, so a route with steps is then treated as one
// with unknown blocks.
TBlok* VasteRouteZoekBlok(int32_t Id) { return u_varrdn::f_mdi ? u_varrdn::f_mdi->ZoekBlok(Id) : nullptr; }

// The action entries of one step: its action text, its train-type / train
// data change ("S", on stopping) and its speed limit ("B", on entering).
std::vector<std::unique_ptr<TDvreActie>> MaakStapActies(const u_varfil::TFileDvre& Stap) {
  std::vector<std::unique_ptr<TDvreActie>> lijst;
  LeesRouteActies(Stap.Schakelacties, lijst, Stap.BlokID);
  // Train data modes outside 1..8 make no entry by themselves, but one is copied along unchanged
  // when the step also changes the train type.
  if (Stap.WijzigTreintype != 0 || (Stap.TreinlengteActie >= 1 && Stap.TreinlengteActie <= 8)) {
    auto a = std::make_unique<TDvreActie>();
    a->BlokId = Stap.BlokID;
    a->Sleutel = "S";
    a->TreintypeId = Stap.WijzigTreintype;
    a->TreindataModus = Stap.TreinlengteActie;
    lijst.push_back(std::move(a));
  }
  // The pair 999 and 0 means no speed limit: 999 with step value 1 still makes an entry, and so
  // does 80 with step value 0.
  if (Stap.MaxSnelheid != 999 || Stap.MaxSnelheidStap != 0) {
    auto a = std::make_unique<TDvreActie>();
    a->BlokId = Stap.BlokID;
    a->Sleutel = "B";
    a->DoorrijStap = static_cast<int16_t>(Stap.MaxSnelheid);
    a->DoorrijSoort = Stap.MaxSnelheidStap;
    a->DoorrijVlaggen = {Stap.MaxGeldigheid, Stap.MaxGeldigCm, Stap.MaxGeldigSec};
    lijst.push_back(std::move(a));
  }
  return lijst;
}

// An empty text gives no items at all, so callers can rely on size() when they compare signatures.
std::vector<std::string> VasteRouteKommaItems(const std::string& Tekst) {
  return Tekst.empty() ? std::vector<std::string>{} : platform::Splits(Tekst, ',');
}

}  // namespace

// The steps are always freed, but VasteRouteStap, which points into them, is reset only without
// Handtekening. A caller that keeps the position must therefore clear that pointer itself, as
// LeesVasteTreinroute does.
void WisVasteRouteItems(TLokRij& Lok, bool Handtekening, bool ClaimsWissen) {
  Lok.StapActies.clear();
  Lok.StapAlternatieven.clear();
  if (Lok.VasteRouteStappen) Lok.VasteRouteStappen->clear();
  if (!Handtekening) {
    Lok.VasteRouteIndex = 0;
    Lok.VasteRouteStap = nullptr;
    Lok.VasteRouteBlokken = {};
    Lok.WachtVoorwaardenActief = false;
    Lok.TreintypeVoorwaarde = 0;
    Lok.TreintypeAantal = 0;
    // The flag and the wanted direction are cleared whether or not the direction is turned back,
    // so a second call does not turn it again.
    if (Lok.OmgekeerdDoorTijd) {
      if (!IsAutomatisch(&Lok) || !IsWachtStap(&Lok)) LokDiensten().KeerRichting(Lok);
      Lok.OmgekeerdDoorTijd = false;
      Lok.GewensteRichting.clear();
    }
    // ClaimsWissen has effect only here, in the full reset; a reload that keeps the position
    // leaves the claims alone.
    if (ClaimsWissen && u_varrdn::f_mdi) u_varrdn::f_mdi->VerwijderClaims(Lok.LokId);
  }
  Lok.VasteRouteHandtekening.clear();
  Lok.RouteHerhaald = false;
}

// Reads the steps of Lok.VasteRoute, which the caller must have set. A null route still wipes the
// old steps and then returns false.
bool LeesVasteTreinroute(TLokRij& Lok, bool Melden, bool ClaimsWissen, const std::string& Handtekening) {
  u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
  // 1. An edited route.
  if (!Handtekening.empty() && Handtekening != "bijeinde" && Handtekening != Lok.VasteRouteHandtekening) {
    const std::vector<std::string> nieuw = VasteRouteKommaItems(Handtekening);
    const std::vector<std::string> oud = VasteRouteKommaItems(Lok.VasteRouteHandtekening);
    // With "5,7,9" loaded, an edit to "5,7,12" only sets the reload mark and an edit to "5,8,9" is
    // ignored; in both cases the running steps stay untouched.
    if (Lok.HerlaadVasteRoute == 0 && nieuw.size() >= 2 && oud.size() >= 2 && nieuw[0] == oud[0] && nieuw[1] == oud[1])
      Lok.HerlaadVasteRoute = 1;
    return false;
  }
  // True for "bijeinde" and for a signature equal to the loaded one: the steps are read again, but
  // the position, destination and claims are kept.
  const bool metHandtekening = !Handtekening.empty();
  // 2. The place of the current step.
  std::optional<size_t> positie;
  // The current step is remembered as an index, found by comparing addresses, because refilling
  // the list makes the old pointer invalid.
  if (metHandtekening && Lok.VasteRouteStap && Lok.VasteRouteStappen) {
    const auto& stappen = *Lok.VasteRouteStappen;
    for (size_t i = 0; i < stappen.size(); ++i)
      if (&stappen[i] == Lok.VasteRouteStap) positie = i;
  }
  // 3.
  Lok.VasteRouteStap = nullptr;
  WisVasteRouteItems(Lok, metHandtekening, ClaimsWissen);

  u_varfil::TFileDvhe* route = Lok.VasteRoute;
  bool geladen = false;
  if (!route) {
    Lok.Status() = "Onderweg naar blok";
  } else {
    Lok.Status() = "Treinrouteblok";
    Lok.WachtInBlok = false;
    if (!Lok.VasteRouteStappen) Lok.VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>();
    auto& stappen = *Lok.VasteRouteStappen;
    bool leesbaar = true;
    try {
      // ZoekRouteBestand is passed only for a negative route id. A read error is logged and leaves
      // the list empty, which ends the route further down just as an unknown block does.
      u_varfil::LeesDvre(route->id, &stappen, route->id < 0 ? Lok.ZoekRouteBestand : std::string());
    } catch (const std::exception& e) {
      stappen.clear();
      leesbaar = false;
      if (mdi) mdi->SchrijfLog(64, "Vaste treinroute " + route->omschrijving + ": " + e.what());
    }
    // A route without steps has no first block and so counts as unusable too.
    TBlok* doel = stappen.empty() ? nullptr : VasteRouteZoekBlok(stappen[0].BlokID);
    if (!leesbaar) doel = nullptr;
    if (!metHandtekening) Lok.RouteDoelBlok() = doel;
    // 6.
    for (const u_varfil::TFileDvre& stap : stappen) {
      // StapActies runs parallel to the steps, entry i belonging to step i; GeefStapActies depends
      // on that. One unknown block rejects the whole route and stops the loop, so the list can
      // then be shorter than the steps.
      Lok.StapActies.push_back(MaakStapActies(stap));
      if (!VasteRouteZoekBlok(stap.BlokID)) {
        doel = nullptr;
        if (!metHandtekening) Lok.RouteDoelBlok() = nullptr;
        break;
      }
    }
    if (doel) {
      // 7.
      Lok.AltBestemming = nullptr;
      // The signature is the start block followed by each step's main block: start 5 with steps 7
      // and 9 gives "5,7,9". Alternative blocks are not part of it, so a change in those alone
      // leaves the signature equal.
      std::string handtekening = std::to_string(route->blokidstart);
      for (const u_varfil::TFileDvre& stap : stappen) {
        handtekening += "," + std::to_string(stap.BlokID);
        std::vector<TBlok*> alternatieven;
        for (const std::string& id : VasteRouteKommaItems(stap.AlternatieveBlokken))
          if (auto n = veldlezer::AlsGetal(platform::Trim(id)))
            if (TBlok* b = VasteRouteZoekBlok(*n)) alternatieven.push_back(b);
        // Unreadable or unknown ids are left out, but a step without alternatives still gets an
        // empty entry, which keeps the indexes equal to those of the steps.
        Lok.StapAlternatieven.push_back(std::move(alternatieven));
      }
      Lok.VasteRouteHandtekening = handtekening;
      if (Melden && !metHandtekening && route->blokclaim && mdi) mdi->BewaarVasteRouteBlokken(route, &Lok);
      // When the reread route has become shorter than the old position, the current step stays
      // null.
      if (positie && *positie < stappen.size()) Lok.VasteRouteStap = &stappen[*positie];
      geladen = true;
    } else {
      // 8. A step names a block the layout does not have.
      const std::string naam = route->omschrijving;
      // The name was copied beforehand, so the message below does not need the route after it has
      // ended.
      BeeindigVasteTreinroute(Lok, kRouteVerwijderen);
      if (mdi)
        mdi->VoegMeldingToe("In vaste treinroute '" + naam +
                            "' komen onbekende blokken voor!\nHerstel deze fout in onderhouden vaste treinroute.");
    }
  }
  if (Lok.HuidigBlok) Lok.HuidigBlok->Herteken();
  return geladen;
}

void StartVasteTreinroute(TLokRij& Lok, u_varfil::TFileDvhe* Route) {
  if (!Route) return;
  const TVasteRouteCache* cache = GeefVasteRouteCache(Route->id);
  // A cached route whose blocks can no longer be found is prepared once more, and the cache is
  // then fetched again instead of using the earlier pointer.
  if (!cache || !VasteRouteZoekBlok(cache->Start) || !VasteRouteZoekBlok(cache->Eind)) {
    BereidVasteTreinrouteVoor(Route);
    cache = GeefVasteRouteCache(Route->id);
  }
  if (!cache) return;
  TBlok* start = VasteRouteZoekBlok(cache->Start);
  // Eind serves here as the block of the route's first step, as in the random choice in
  // BepaalVolgendBlok, not as the last block of the route.
  TBlok* eerste = VasteRouteZoekBlok(cache->Eind);
  if (!start || !eerste) return;
  TBlok* blok = GeefLaatsteGereserveerdBlok(&Lok);
  if (!blok) return;
  // The chain must end in the route's start block, or, for a route that allows alternatives, in
  // one of its cached blocks.
  if (blok != start && !(Route->alternatief && U_basis::ZoekItem(cache->Blokken, std::to_string(blok->Id)) != 0))
    return;
  if (!Route->eersteinrijbezet && !eerste->IsVrijVoorLok(&Lok, 4)) return;
  if (!eerste->KiesWisselstraat(blok, 2, &Lok)) return;
  if (u_varrdn::f_mdi && !u_varrdn::f_mdi->MagVasteRouteRijden(&Lok, Route)) return;
  // Only the destination is set; this function does not load the steps itself.
  ZetNaarBlok(&Lok, eerste, false);
}

void VerwijderVasteTreinroute(TLokRij& Lok, u_varfil::TFileDvhe* Route) {
  if (!Route) return;
  const auto voor = Lok.VasteRoutes.size();
  std::erase_if(Lok.VasteRoutes, [Route](const auto& item) { return item.Route == Route; });
  if (Lok.VasteRoutes.size() != voor) {
    SchrijfVasteTreinroutes(Lok, nullptr);
    Lok.FunctiesGewijzigd = true;
  }
  // Tested apart from the list, since the running route need not be in it.
  if (Lok.VasteRoute == Route) BeeindigVasteTreinroute(Lok, kRouteVerwijderen);
}

void HerberekenVertrektijd(TLokRij& Lok) {
  if (Lok.VertrekTijd.empty() || !IsKlokIngesteld() || !IsOpVasteTreinroute(&Lok) || !Lok.VasteRouteStap) return;
  // The minute is stored as the character code of a one-character string. Minute 0 is thus a
  // string of length 1, not an empty one, and empty means no departure minute. VerwerkVertrek
  // reads it back from the first character.
  const int minuut = KlokVolgendeWaarde(Lok.VasteRouteStap->VerderAls);
  if (minuut >= 0 && minuut <= 59)
    Lok.VertrekTijd = std::string(1, static_cast<char>(minuut));
  else
    Lok.VertrekTijd.clear();
}

bool IsHerhalendeVasteTreinroute(const TLokRij& Lok) {
  // The order matters: VasteRoute is dereferenced only once the locomotive is known to be on a
  // route.
  return IsOpVasteTreinroute(&Lok) && Lok.VasteRoute->eindactie == 2;
}

void SchrijfDienstregelingen(TLokRij& Lok, u_varfil::TFileLoko* Record) {
  std::string lijst;
  for (const std::string& id : Lok.Dienstregelingen) {
    auto n = veldlezer::AlsGetal(platform::Trim(id));
    const u_varfil::TFileDrgl* r = n ? u_varfil::ZoekRecord(*n, u_varfil::LijstDrgl) : nullptr;
    // Ids that are unreadable, unknown or of another kind are dropped from the written text only;
    // Lok.Dienstregelingen keeps them.
    if (!r || (r->soort != "R" && r->soort != "L" && r->soort != "C")) continue;
    lijst += (lijst.empty() ? "" : ",") + std::to_string(*n);
  }
  // With a Record only its field is filled in, and SchrijfLoko is not called here.
  if (Record) {
    Record->Dienstregeling = lijst;
    return;
  }
  // The record is written only when its list changes.
  if (u_varfil::TFileLoko* loko = u_varfil::ZoekRecord(Lok.LokId, u_varfil::LijstLoko);
      loko && loko->Dienstregeling != lijst) {
    loko->Dienstregeling = lijst;
    u_varfil::SchrijfLoko(loko);
  }
}

void SchrijfVasteTreinroutes(TLokRij& Lok, u_varfil::TFileLoko* Record) {
  std::string lijst;
  for (const auto& item : Lok.VasteRoutes) lijst += (lijst.empty() ? "" : ",") + item.Id;
  if (Record) {
    Record->TreinRouteVst = lijst;
    return;
  }
  // Without a locomotive record nothing is written, and an unchanged list causes no write.
  if (u_varfil::TFileLoko* loko = u_varfil::ZoekRecord(Lok.LokId, u_varfil::LijstLoko);
      loko && loko->TreinRouteVst != lijst) {
    loko->TreinRouteVst = lijst;
    u_varfil::SchrijfLoko(loko);
  }
}

void GeefUitgeslotenWissels(const TLokRij* Lok, std::string& Tekst) {
  // Cleared first, so that a reused string does not keep old turnouts when there is no locomotive.
  Tekst.clear();
  if (!Lok) return;
  Tekst = IsOpVasteTreinroute(Lok) ? Lok->UitgeslotenWissels2 : Lok->UitgeslotenWissels;
}

// ---- the engine hooks' defaults ----

void TLokDiensten::LeesVasteTreinroute(TLokRij& Rij, int Modus, bool Herladen) {
  // Herladen is passed on as ClaimsWissen. The empty signature makes this a fresh load that starts
  // again at step 0.
  u_lok::LeesVasteTreinroute(Rij, Modus != 0, Herladen, {});
}

void TLokDiensten::KiesVasteRouteBestemming(TLokRij& Rij, u_varfil::TFileDvhe* Route) {
  if (!Route) return;
  // The route must be set before loading, because LeesVasteTreinroute takes it from the run
  // record; after a failed load the locomotive is left without one.
  Rij.VasteRoute = Route;
  if (!u_lok::LeesVasteTreinroute(Rij, true, false, {})) Rij.VasteRoute = nullptr;
}

const std::vector<std::unique_ptr<TDvreActie>>* TLokDiensten::GeefStapActies(TLokRij& Rij,
                                                                            const u_varfil::TFileDvre& Stap) {
  if (!Rij.VasteRouteStappen) return nullptr;
  const auto& stappen = *Rij.VasteRouteStappen;
  // Steps are matched by address, so Stap must refer to an element of the loaded list; a copy with
  // equal contents gives null. The returned pointer lasts only until StapActies is refilled.
  for (size_t i = 0; i < stappen.size() && i < Rij.StapActies.size(); ++i)
    if (&stappen[i] == &Stap) return &Rij.StapActies[i];
  return nullptr;
}

std::string TLokDiensten::ControleerWachtVoorwaarden(TLokRij& Rij, int Modus) {
  std::string tekst;
  u_lok::ControleerWachtVoorwaarden(Rij, Modus != 0, tekst);
  return tekst;
}

void TLokDiensten::VoerStartActiesUit(TLokRij& Rij) { u_lok::VoerStartActiesUit(Rij); }

// The u_lok:: prefix is needed, since the bare name would find this member instead of the free
// function. The null record makes it save to the locomotive's own record.
void TLokDiensten::SchrijfDienstregelingen(TLokRij& Rij) { u_lok::SchrijfDienstregelingen(Rij, nullptr); }

void TLokDiensten::SchrijfVasteTreinroutes(TLokRij& Rij) { u_lok::SchrijfVasteTreinroutes(Rij, nullptr); }

void TLokDiensten::StartVasteTreinroute(TLokRij& Rij, u_varfil::TFileDvhe* Route) {
  u_lok::StartVasteTreinroute(Rij, Route);
}

void TLokDiensten::ControleerEindeVasteTreinroute(TLokRij& Rij) { ControleerEindeVasteRoute(Rij); }

}  // namespace u_lok
