#include "u_lok_volgend.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ansi.h"
#include "u_lok_blok.h"
#include "u_lok_claim.h"
#include "u_lok_diensten.h"
#include "u_lok_positie.h"
#include "u_lok_routedata.h"
#include "u_lok_vasteroute.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_lok.h"
#include "u_varrdn_opstel.h"
#include "Wissels.h"

namespace u_lok {

namespace {

u_varrdn::TMdiModel* VolgendMdi() { return u_varrdn::f_mdi; }

bool InAlternatieven(const std::string& Lijst, int32_t Id) {
  const std::string id = std::to_string(Id);
  for (const std::string& item : platform::Splits(Lijst, ','))
    if (item == id) return true;
  return false;
}

// The fixed-route step the locomotive is at, when it is on its route at a
// valid step.
u_varfil::TFileDvre* VolgendRouteStap(const TLokRij& Lok) {
  return IsOpVasteTreinroute(&Lok) ? GeefHuidigeStap(&Lok) : nullptr;
}

bool IsStapBlok(const u_varfil::TFileDvre* Stap, const TLokRij& Lok, const u_varrdn::TBlok* Blok) {
  if (!Stap || !Blok) return false;
  return Blok == Lok.VasteRouteBlokken[1] || Stap->BlokID == Blok->Id ||
         InAlternatieven(Stap->AlternatieveBlokken, Blok->Id);
}

bool IsStopGedrag(int Gedrag) {
  switch (Gedrag) {
    case 2: case 3: case 4: case 5: case 7: case 8: case 10: case 11: return true;
    default: return false;
  }
}

// The blocks held ahead as ids: the base part, then the next block and
// every reserved block.
void ZetGereserveerdeIds(TLokRij& Lok) {
  std::string ids;
  auto voeg = [&](const u_varrdn::TBlok* b) {
    if (!b) return;
    if (!ids.empty()) ids += ',';
    ids += std::to_string(b->Id);
  };
  voeg(Lok.VolgendBlok);
  for (const u_varrdn::TBlok* b : Lok.GereserveerdeBlokken) voeg(b);
  if (Lok.BasisGereserveerd.empty())
    Lok.GereserveerdeBlokIds = ids;
  else if (ids.empty())
    Lok.GereserveerdeBlokIds = Lok.BasisGereserveerd;
  else
    Lok.GereserveerdeBlokIds = Lok.BasisGereserveerd + "," + ids;
}

std::string Nummer(const u_varrdn::TBlok* Blok) { return Blok ? std::to_string(Blok->Nummer) : std::string(); }

}  // namespace

int GeefLokLengte(const TLokRij& Lok) {
  int lengte = Lok.LengteLoc;
  if (Lok.TractieRol == 1)
    for (const TLokRij* ander : Lok.Tractie)
      if (ander && ander != &Lok) lengte += ander->LengteLoc;
  return lengte;
}

void BepaalStopInBlok(TLokRij& Lok, u_varrdn::TBlok* Blok, u_varrdn::TBlok* VanBlok) {
  TLokDiensten& diensten = LokDiensten();
  u_varrdn::TMdiModel* mdi = VolgendMdi();
  // 1.
  if (!Blok || Lok.AutomatischeStop || GeefLaatsteGereserveerdBlok(&Lok) != Blok) return;
  u_varrdn::TBlok* bestemming = GeefBestemming(&Lok);
  // 2. Held by its own external panel.
  if (Blok->IsVastgehoudenDoorTableau() && !(Blok == bestemming && Lok.WachtInBlok)) {
    Lok.HandmatigeStop = true;
    return;
  }
  const bool opRoute = IsOpVasteTreinroute(&Lok);
  u_varfil::TFileDvre* stap = opRoute ? GeefHuidigeStap(&Lok) : nullptr;
  const bool stapBlok = IsStapBlok(stap, Lok, Blok);
  // 3. "Gedrag als 'vrije baan' blok" never stops.
  if (stapBlok && stap->Rijgedrag == 6) return;
  // 4. Forced stops.
  bool verplicht = Blok->Draaischijf != nullptr || (stapBlok && IsStopGedrag(stap->Rijgedrag));
  // 5. A siding group stops every train that does not drive through block
  // groups, once it fits into the block (free length and the group's
  // minimum train length); a train that does not fit gets no stop here.
  bool groepStop = false;
  if (!verplicht && Blok->OpstelSpoor && !diensten.RijdtDoorInBlokgroep(Lok)) {
    const int vrij = mdi ? mdi->GeefVrijeLengteLok(Blok, &Lok, 0) : Blok->GeefVrijeLengteLok(&Lok, 0);
    if (!Blok->OpstelSpoor->PastTrein(vrij, diensten.GeefTreinlengte(Lok))) return;
    groepStop = true;
  }
  // 6. The stop chance.
  if (!verplicht && !groepStop) {
    if (diensten.BepaalStopParameter(Lok, Blok, 0) != 0) return;
    bool magStoppen = true;
    if (stapBlok) {
      if (stap->Rijgedrag != 0 && stap->Rijgedrag != 6) return;
      magStoppen = stap->Rijgedrag == 0;
    }
    const int kans = static_cast<int>(diensten.BepaalStopParameter(Lok, Blok, 3));
    // A chance of 0 never stops and needs no draw; 100 always stops.
    bool stoppen = false;
    if (magStoppen && kans > 0) stoppen = kans >= 100 || diensten.KiesWillekeurig(100) < kans;
    if (!stoppen) return;
    if (!diensten.IsNietBeperkt(Lok, Blok, opRoute ? 2 : 1)) return;
    if (VanBlok) {
      if (opRoute ? Lok.StopkansVrijOok : Lok.StopkansVrij) return;
      const std::string sleutel = std::to_string(VanBlok->Id) + "|" + std::to_string(Blok->Id);
      if (!diensten.IsOvergangNietBeperkt(Lok, sleutel, opRoute ? 5 : 10)) return;
      const std::string gemerkt = ">" + sleutel + "<";
      const std::string& opgeheven = opRoute ? Lok.StopkansParen2 : Lok.StopkansParen;
      if (opgeheven.find(gemerkt) != std::string::npos) {
        auto [van, tot] = Lok.BlokVoorwaarden.equal_range("7:" + gemerkt);
        if (van == tot) return;
        for (auto it = van; it != tot; ++it)
          if (it->second && it->second->waarde) return;
      }
    }
    if (mdi && mdi->IsVolgensBestemming() && bestemming && Blok != bestemming) return;
  }
  // 7. Final checks.
  if (Blok == bestemming && Lok.WachtInBlok) return;
  if (!opRoute && Blok->IsVastgehoudenExtern(&Lok, 0)) return;
  if (mdi && mdi->IsNegeerStopTijden() && !verplicht) return;
  Lok.VerplichteStop = true;
  Lok.AutomatischeStop = true;
  Lok.FunctiesGewijzigd = true;
}

void VolgVasteTreinroute(TLokRij& Lok, u_varrdn::TBlok* Blok) {
  u_varrdn::TMdiModel* mdi = VolgendMdi();
  if (!Blok || !Lok.VasteRoute || !Lok.VasteRouteStappen) return;
  auto& stappen = *Lok.VasteRouteStappen;
  // 1.
  if (Lok.VasteRouteIndex >= stappen.size()) {
    if (mdi) mdi->SchrijfLog(64, "Loc: " + Lok.KorteNaam + " heeft ongeldige vaste treinroute!");
    BeeindigVasteTreinroute(Lok, kRouteVerwijderen);
    return;
  }
  // 2.
  u_varfil::TFileDvre* stap = &stappen[Lok.VasteRouteIndex];
  if (stap->BlokID != Blok->Id && !InAlternatieven(stap->AlternatieveBlokken, Blok->Id)) return;
  if (u_varia::NetwerkModus && Lok.NetwerkStatus != 0) return;
  // 3.
  Lok.RouteItemBlok = Blok;
  Lok.VasteRouteStap = stap;
  ++Lok.VasteRouteIndex;
  NeemStapOp(Lok, Blok);
  if (!Lok.VasteRoute || !Lok.VasteRouteStappen) return;
  auto zoekBlok = [&](size_t Index) -> u_varrdn::TBlok* {
    return Index < stappen.size() && mdi ? mdi->ZoekBlok(stappen[Index].BlokID) : nullptr;
  };
  // 4.
  if (Lok.VasteRouteIndex >= stappen.size()) {
    const int soort = Lok.VasteRoute->eindactie;
    if (soort == 2) {
      Lok.RouteHerhaald = true;
      Lok.VasteRouteIndex = 0;
      Lok.VasteRouteBlokken[0] = Blok;
      Lok.VasteRouteBlokken[1] = zoekBlok(0);
    } else {
      // A route that ends in a stop (its last step waits for a condition,
      // couples or uncouples) goes on at its last step until that step lets
      // the train go (ControleerWachtVoorwaarden ends it then): ended here,
      // the step's condition would never be asked.
      const bool doorgaan = soort == 3 || Lok.VasteRoute->eindstop;
      u_varrdn::TBlok* bestemming = GeefBestemming(&Lok);
      if (doorgaan) {
        Lok.VasteRouteBlokken[0] = Blok;
        if (soort == 3 && Blok != bestemming) Lok.VasteRouteEindBlok = Blok;
      } else {
        BeeindigVasteTreinroute(Lok, kRouteVerwijderen);
      }
      if (soort == 1 || soort == 3 || Blok->Netwerk) {
        ZetNaarBlok(&Lok, Blok, false);
        if (!Blok->Netwerk) Lok.WachtInBlok = true;
      }
      return;
    }
  } else {
    Lok.VasteRouteBlokken[0] = Blok;
    Lok.VasteRouteBlokken[1] = zoekBlok(Lok.VasteRouteIndex);
  }
  // 5.
  if (Lok.WachtVoorwaardenActief) Lok.FunctiesGewijzigd = true;
  if (Lok.VasteRouteIndex < stappen.size() && mdi) {
    for (const std::string& id : platform::Splits(stappen[Lok.VasteRouteIndex].AlternatieveBlokken, ',')) {
      if (id.empty()) continue;
      int32_t waarde = 0;
      try {
        waarde = platform::StriktGetal(id);
      } catch (const std::exception&) {
        continue;
      }
      u_varrdn::TBlok* alt = mdi->ZoekBlok(waarde);
      if (alt && !alt->Claims.empty() && !alt->IsGeclaimdVoorLok(&Lok)) {
        Lok.VasteRouteBlokken[1] = alt;
        break;
      }
    }
  }
}

void BepaalVolgendBlok(TLokRij& Lok, bool Verwerkmoment) {
  TLokDiensten& diensten = LokDiensten();
  u_varrdn::TMdiModel* mdi = VolgendMdi();

  // 1. Waiting elements and the route state. An element now claimed for
  // another locomotive no longer holds this one; the route into the next
  // block is set once none of them is still being set for it (the switching
  // queue clears an element's reservation when its command is out, or the
  // command station's report does).
  std::erase_if(Lok.WachtObjecten, [&](Wissels::TWisselBasis* w) {
    return !w || (w->ReserveringLok && w->ReserveringLok != &Lok);
  });
  bool routeGezet = GeefWisselInUitvoering(Lok) == nullptr;
  if (u_varia::SeinVertrekBij0 && Lok.Stap == 0 && mdi && mdi->GeefTeVerwerkenOpdrachten() > 0) routeGezet = false;
  Lok.RouteGezet = routeGezet && !(mdi && mdi->IsOpstartFaseActief()) && !Lok.HccmOpstelSelectie;

  // 2. The extra block.
  u_varrdn::TBlok* L = GeefLaatsteGereserveerdBlok(&Lok);
  u_varrdn::TBlok* P = GeefVoorlaatsteBlok(&Lok);
  // No block carries the "reserve further" mark yet: the extra block is
  // never asked for by it.
  const bool extraBlok = false;
  (void)P;

  // 3. The gate.
  const bool automatisch = IsAutomatisch(&Lok);
  const bool rijdt = !diensten.StaatStil(Lok);
  const size_t gereserveerd = Lok.GereserveerdeBlokken.size();
  const bool gestopt = diensten.IsGestopt(Lok);
  bool poort = (Verwerkmoment || (!Lok.VolgendBlok && gereserveerd > 0)) &&
               (Lok.StopReeks.empty() || Lok.StopReeksFase == 0) && automatisch &&
               (rijdt || u_varia::MaxRijdendeTreinen == 999 ||
                (mdi ? mdi->GeefRijdendeTreinen() : 0) < u_varia::MaxRijdendeTreinen) &&
               (!gestopt || gereserveerd > 0);
  if (poort && Lok.VolgendBlok) {
    const bool meer = (static_cast<int>(gereserveerd) < u_varia::SeinExtra || diensten.DoorrijdenNaarPartnerblok(Lok)) &&
                      !(L && L->NegeerExtraReservering) && !gestopt;
    poort = extraBlok || Lok.TableauVrijgave || meer;
  }
  // A locomotive whose destination is the end of its chain takes nothing more.
  if (poort && gereserveerd == 0 && L && GeefBestemming(&Lok) == L) poort = false;

  if (poort) {
    // 4. Taking the block.
    const size_t N = gereserveerd;
    u_varrdn::TBlok* B = nullptr;
    bool promotie = false;
    u_varrdn::TBlok* T = nullptr;
    if (gereserveerd > 0 && !Lok.VolgendBlok) {
      B = Lok.GereserveerdeBlokken.front();
      if (B)
        Lok.GereserveerdeBlokken.erase(Lok.GereserveerdeBlokken.begin());
      else
        Lok.GereserveerdeBlokken.clear();
      promotie = true;
      T = B;
    } else if (diensten.MagReserveren(Lok) && !gestopt) {
      if (Lok.NieuwInBlok) {
        Lok.NieuwInBlok = false;
        if (HeeftVasteTreinroute(&Lok)) diensten.VoerActiesUit(Lok, "M", 0, false);
      }
      u_varrdn::TBlok* F;
      if (gereserveerd == 0) {
        F = Lok.VolgendBlok ? Lok.HuidigBlok : Lok.VorigBlok;
        T = Lok.VolgendBlok ? Lok.VolgendBlok : Lok.HuidigBlok;
      } else {
        F = gereserveerd == 1 ? Lok.VolgendBlok : Lok.GereserveerdeBlokken[gereserveerd - 2];
        T = Lok.GereserveerdeBlokken.back();
      }
      u_varrdn::TBlok* bestemming = GeefBestemming(&Lok);
      B = diensten.ReserveerBlokken(Lok, 0, F, bestemming, Lok.VasteRouteIndex, false, 0, "",
                                    Lok.GereserveerdeBlokIds, T);
      // A fixed-route step with alternative blocks tries them in turn.
      if (!B) {
        if (u_varfil::TFileDvre* stap = VolgendRouteStap(Lok); stap && !stap->AlternatieveBlokken.empty() && mdi &&
                                                                 (!bestemming || !bestemming->IsGeclaimdVoorLok(&Lok))) {
          for (const std::string& id : platform::Splits(stap->AlternatieveBlokken, ',')) {
            int32_t waarde = 0;
            try {
              waarde = platform::StriktGetal(id);
            } catch (const std::exception&) {
              continue;
            }
            u_varrdn::TBlok* alt = mdi->ZoekBlok(waarde);
            if (!alt) continue;
            B = diensten.ReserveerBlokken(Lok, 0, F, alt, Lok.VasteRouteIndex, false, 0, "",
                                          Lok.GereserveerdeBlokIds, T);
            if (B) break;
          }
        }
      }
      // Start next to the destination: a locomotive put into its block.
      if (!B && bestemming && !Lok.VorigBlok && Lok.HuidigBlok) {
        const bool nietRijden = mdi && mdi->IsNietRijden();
        if (bestemming->IsVrijNaWachttijd() && !nietRijden) {
          if (bestemming->KiesWisselstraat(Lok.HuidigBlok, 2, &Lok)) {
            // From standing: no block it came from; the exits examined are
            // those of the block it stands in.
            B = diensten.ReserveerBlokken(Lok, 4, nullptr, bestemming, Lok.VasteRouteIndex, false, 0, "",
                                          Lok.GereserveerdeBlokIds, Lok.HuidigBlok);
            if (B && !B->Netwerk) ZetNaarBlok(&Lok, nullptr, false);
          }
          if (!B && Lok.WachtReden.empty() && bestemming->KiesWisselstraat(Lok.HuidigBlok, 0, nullptr)) {
            if (BlokDiensten().GeefVrijeLengteLok(bestemming, Lok) < diensten.GeefTreinlengte(Lok))
              Lok.WachtReden = "Te lang voor blok " + Nummer(bestemming) + "!";
            else if (diensten.HeeftBovenleidingNodig(Lok) && !bestemming->Bovenleiding)
              Lok.WachtReden = "Elektrische loc kan niet zonder bovenleiding";
            else
              Lok.WachtReden = "Wisselstraat naar " + Nummer(bestemming) + " bezet!";
          }
        } else if (!nietRijden && bestemming->KiesWisselstraat(Lok.HuidigBlok, 0, nullptr)) {
          Lok.WachtReden = bestemming->IsVrijeTijdActief() ? "'Onderweg naar blok' niet vrij (vrije tijd)!"
                                                           : "'Onderweg naar blok' bezet!";
        }
      }
    }

    if (B) {
      // 5. Booking the block.
      const u_varrdn::TBlok* oudLaatste = L;
      if (Lok.VolgendBlok) {
        const size_t plek = std::min(N, Lok.GereserveerdeBlokken.size());
        Lok.GereserveerdeBlokken.insert(Lok.GereserveerdeBlokken.begin() + static_cast<std::ptrdiff_t>(plek), B);
        if (plek == 0 || (u_varia::IsWdqDatabase && u_varia::VexlySnelh == 1)) Lok.SnelheidHerberekenen = true;
        B->PlaatsLok(&Lok, false);
        if (plek == 0 && u_varia::IsWdqDatabase) diensten.PlanWdqKantFunctie(Lok);
      } else {
        // Running onto its own tail (DINAMO): the train standing in the tail
        // block gets its block cards released and set up again first, so
        // that the new chain starts from its own block.
        if (!Lok.StaartBlokken.empty() && Lok.StaartBlok && Lok.StaartBlok->Lok) {
          diensten.WisBlokModuleKeten(*Lok.StaartBlok->Lok);
          diensten.StartBlokModuleKeten(*Lok.StaartBlok->Lok);
        }
        ZetVolgendBlok(&Lok, B);
      }
      u_varrdn::TBlok* bestemming = GeefBestemming(&Lok);
      if (!B->Netwerk && B == bestemming && !Lok.WachtInBlok && !IsOpVasteTreinroute(&Lok))
        ZetNaarBlok(&Lok, nullptr, false);
      // A random fixed train route whose first two blocks are the last two.
      if (!IsOpVasteTreinroute(&Lok) && static_cast<int>(Lok.GereserveerdeBlokken.size()) <= u_varia::SeinExtra &&
          mdi) {
        u_varrdn::TBlok* laatste = GeefLaatsteGereserveerdBlok(&Lok);
        u_varrdn::TBlok* ervoor = GeefVoorlaatsteBlok(&Lok);
        std::vector<u_varfil::TFileDvhe*> kandidaten;
        for (const auto& item : Lok.VasteRoutes) {
          u_varfil::TFileDvhe* route = item.Route;
          if (!route || route->eindactie == 1) continue;
          const TVasteRouteCache* cache = GeefVasteRouteCache(route->id);
          // The route's first two blocks: its start block and its first row's block.
          if (!cache || !ervoor || !laatste || cache->Start != ervoor->Id || cache->Eind != laatste->Id) continue;
          if (!mdi->MagVasteRouteRijden(&Lok, route)) continue;
          kandidaten.push_back(route);
        }
        // No candidate: nothing to draw.
        if (!kandidaten.empty()) {
          const int keuze =
              kandidaten.size() == 1 ? 0 : diensten.KiesWillekeurig(static_cast<int>(kandidaten.size()));
          diensten.KiesVasteRouteBestemming(Lok, kandidaten[static_cast<size_t>(
                                                     std::clamp(keuze, 0, static_cast<int>(kandidaten.size()) - 1))]);
          if (HeeftVasteTreinroute(&Lok)) {
            Lok.FunctiesGewijzigd = true;
            diensten.VoerStartActiesUit(Lok);
            ZetNaarBlok(&Lok, nullptr, false);
            promotie = false;
          }
        }
      }
      // Stop decisions along the chain (a promoted block had them when it
      // was reserved).
      const bool voorLaatsteStap = IsOpVasteTreinroute(&Lok) && Lok.VasteRouteStappen &&
                                   Lok.VasteRouteIndex + 1u < Lok.VasteRouteStappen->size();
      if (!promotie || voorLaatsteStap) {
        std::vector<u_varrdn::TBlok*> keten;
        if (Lok.VorigBlok && Lok.HuidigBlok) keten.push_back(Lok.HuidigBlok);
        if (Lok.HuidigBlok && Lok.VolgendBlok) keten.push_back(Lok.VolgendBlok);
        for (u_varrdn::TBlok* b : Lok.GereserveerdeBlokken) keten.push_back(b);
        size_t begin = 0;
        if (IsOpVasteTreinroute(&Lok) && !(Lok.VasteRouteIndex == 0 && !Lok.RouteHerhaald)) {
          u_varrdn::TBlok* beslist = Lok.RouteItemBlok ? Lok.RouteItemBlok : Lok.HuidigBlok;
          auto it = std::find(keten.begin(), keten.end(), beslist);
          if (it != keten.end()) begin = static_cast<size_t>(it - keten.begin()) + 1;
        }
        u_varrdn::TBlok* voorganger = begin == 0 ? Lok.VorigBlok : keten[begin - 1];
        u_varrdn::TBlok* laatste = GeefLaatsteGereserveerdBlok(&Lok);
        for (size_t i = begin; i < keten.size(); ++i) {
          u_varrdn::TBlok* blok = keten[i];
          if (blok == laatste) BepaalStopInBlok(Lok, blok, voorganger);
          VolgVasteTreinroute(Lok, blok);
          voorganger = blok;
        }
      }
      // Repaint.
      for (u_varrdn::TBlok* b : {Lok.VorigBlok, Lok.HuidigBlok, Lok.VolgendBlok, B})
        if (b) b->Herteken();
      for (u_varrdn::TBlok* b : Lok.GereserveerdeBlokken)
        if (b) b->Herteken();
      (void)oudLaatste;
      ZetGereserveerdeIds(Lok);
      // Running over its own tail.
      while (!Lok.StaartBlokken.empty() && Lok.HuidigBlok && Lok.VolgendBlok) {
        const std::string paar = std::to_string(Lok.HuidigBlok->Id) + "," + std::to_string(Lok.VolgendBlok->Id);
        if (Lok.StaartBlokken.find(paar) == std::string::npos) {
          Lok.StaartBlokken.clear();
          break;
        }
        u_varrdn::TBlok* oud = Lok.HuidigBlok;
        diensten.VoerTreinGebeurtenisUit(Lok, 140);
        diensten.NaarVolgendBlok(Lok);
        if (Lok.HuidigBlok == oud) break;  // the locomotive did not move on: no endless walk
        if (Lok.HuidigBlok) {
          Lok.HuidigBlok->VerwijderGekoppeld(u_varrdn::TGekoppeldItem(oud));
          Lok.HuidigBlok->VoegGekoppeldToe(0, u_varrdn::TGekoppeldItem(oud));
          Lok.HuidigBlok->GeefItemsVrij(false);
        }
        const bool stopt = Lok.AutomatischeStop && Lok.GereserveerdeBlokken.empty();
        diensten.VoerTreinGebeurtenisUit(Lok, stopt ? 131 : 132);
        diensten.VoerTreinGebeurtenisUit(Lok, 133);
        Lok.SnelheidHerberekenen = true;
      }
      if (Lok.NaHerstel) diensten.NaHerstelPositie(Lok);
    } else if (u_varia::TickNu >= Lok.VoorrangTijd) {
      // 6. No block taken: ask for raised priority once.
      if (mdi) mdi->ZetVerhoogdeVoorrang(&Lok, false);  // at the end
      Lok.VoorrangTijd = u_tick::kNietGewapend;
    }
  }

  // 7. Running into the next block.
  if (Lok.VolgendBlok && Lok.VerwachtePunten.empty() && !(Lok.VolgendBlok->Netwerk && Lok.NetwerkElders) &&
      !Lok.WachtOpKruising) {
    BouwRouteGegevens(Lok);
  } else if (!IsOpVasteTreinroute(&Lok) && Lok.HuidigBlok && GeefBestemming(&Lok) == Lok.HuidigBlok) {
    // 8. Arrival.
    Lok.WachtReden = "Gearriveerd in 'naar' blok!";
  }

  // 9. Free length ahead.
  Lok.VrijeLengteVooruit = 0;
  if (u_varia::IsWdqDatabase && u_varia::VexlySnelh == 1 && Lok.VolgendBlok) {
    int vrij = BlokDiensten().GeefVrijeLengteZonderLok(Lok.VolgendBlok);
    for (u_varrdn::TBlok* b : Lok.GereserveerdeBlokken)
      if (b) vrij += BlokDiensten().GeefVrijeLengteZonderLok(b);
    Lok.VrijeLengteVooruit = vrij;
  }

  // 10. A blocking locomotive is sent away.
  if (Lok.BlokkerendBlok) {
    if (Lok.VolgendBlok) {
      Lok.BlokkerendBlok = nullptr;
      Lok.WeggestuurdeLok = nullptr;
    } else if (TLokRij* ander = Lok.BlokkerendBlok->Lok;
               ander && ander != Lok.WeggestuurdeLok && !u_varrdn::LokDiensten->IsRijdend(ander, 2)) {
      Lok.WeggestuurdeLok = ander;
      ZetVertrektijd(ander);
      LokDiensten().OpheffenStop(*ander);
      if (mdi) mdi->ZetVerhoogdeVoorrang(ander, false);  // at the end
    }
  }
}

}  // namespace u_lok
