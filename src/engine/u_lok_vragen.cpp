// Queries on a run record that the rest of the system calls.
#include <algorithm>
#include <cmath>

#include "u_lok_centrale.h"
#include "u_lok_diensten.h"
#include "u_lok_rij.h"

namespace u_lok {

namespace {

// A fixed route may be followed one index past its last step when it ends
// in a stop or when it stops automatic running after its last block.
bool MagEindigenNaLaatsteStap(const u_varfil::TFileDvhe& Route) {
  return Route.eindstop || Route.eindactie == 3;
}

}  // namespace

u_varrdn::TBlok* GeefHuidigBlok(const TLokRij* Rij) { return Rij ? Rij->HuidigBlok : nullptr; }

u_varrdn::TBlok* GeefVorigBlok(const TLokRij* Rij) { return Rij ? Rij->VorigBlok : nullptr; }

u_varrdn::TBlok* GeefVolgendBlok(const TLokRij* Rij) { return Rij ? Rij->VolgendBlok : nullptr; }

u_varrdn::TBlok* GeefBestemming(const TLokRij* Rij) {
  if (!Rij) return nullptr;
  // On a fixed route AltBestemming goes before the route's own entry 1. Off it, NaarBlok goes
  // before VarRouteBlok.
  if (IsOpVasteTreinroute(Rij)) return Rij->AltBestemming ? Rij->AltBestemming : Rij->VasteRouteBlokken[1];
  return Rij->NaarBlok ? Rij->NaarBlok : Rij->VarRouteBlok;
}

u_varrdn::TBlok* GeefLaatsteGereserveerdBlok(const TLokRij* Rij) {
  if (!Rij) return nullptr;
  // Reserved blocks lie beyond VolgendBlok in travel order, so the back of the list is the
  // farthest one.
  if (!Rij->GereserveerdeBlokken.empty()) return Rij->GereserveerdeBlokken.back();
  return Rij->VolgendBlok ? Rij->VolgendBlok : Rij->HuidigBlok;
}

u_varrdn::TBlok* GeefVoorlaatsteBlok(const TLokRij* Rij) {
  if (!Rij) return nullptr;
  const auto& gereserveerd = Rij->GereserveerdeBlokken;
  // With A and B reserved the answer is A. With only A reserved, the block before it is
  // VolgendBlok, which is not in the list itself.
  if (gereserveerd.size() >= 2) return gereserveerd[gereserveerd.size() - 2];
  if (gereserveerd.size() == 1) return Rij->VolgendBlok;
  return Rij->VolgendBlok ? Rij->HuidigBlok : Rij->VorigBlok;
}

u_varrdn::TBlok* GeefBlokVoor(const TLokRij* Rij, const u_varrdn::TBlok* Blok) {
  if (!Rij) return nullptr;
  const auto& gereserveerd = Rij->GereserveerdeBlokken;
  auto it = Blok ? std::find(gereserveerd.begin(), gereserveerd.end(), Blok) : gereserveerd.end();
  // The first reserved block follows VolgendBlok. A null Blok, or one that is not reserved, is not
  // looked up further: the answer is then the block before VolgendBlok or, without one, before
  // HuidigBlok.
  if (it != gereserveerd.end()) return it == gereserveerd.begin() ? Rij->VolgendBlok : *std::prev(it);
  if (Rij->VolgendBlok) return Rij->HuidigBlok;
  return Rij->HuidigBlok ? Rij->VorigBlok : nullptr;
}

bool HeeftVasteTreinroute(const TLokRij* Rij) { return Rij && Rij->VasteRoute; }

bool IsOpVasteTreinroute(const TLokRij* Rij, int32_t Index, int32_t* GebruikteIndex) {
  if (!Rij) return false;
  const int32_t index = Index == kHuidigeStap ? int32_t{Rij->VasteRouteIndex} : Index;
  // Written before the route is checked, so the caller gets the index even when the answer is
  // false; a null Rij leaves it untouched.
  if (GebruikteIndex) *GebruikteIndex = index;
  if (!Rij->VasteRoute || !Rij->VasteRouteStappen) return false;
  // With 5 steps the indexes 0 to 4 are on the route, and 5 is too when MagEindigenNaLaatsteStap
  // allows it.
  const auto aantal = static_cast<int64_t>(Rij->VasteRouteStappen->size());
  if (index >= 0 && index < aantal) return true;
  return index == aantal && MagEindigenNaLaatsteStap(*Rij->VasteRoute);
}

bool IsAutomatisch(const TLokRij* Rij) { return Rij && Rij->Automatisch && Rij->TractieRol != 2; }

int GeefStapSnelheid(const TLokRij* Rij, int Stap) {
  if (!Rij || Stap < 0 || Stap >= static_cast<int>(Rij->Snelheid.size())) return 0;
  return Rij->Snelheid[static_cast<size_t>(Stap)];
}

int GeefAantalStappen(const TLokRij* Rij) {
  if (!Rij) return 0;
  return std::clamp(CentraleDiensten().GetStapAant(Rij->Protocol), 0, 31);
}

int GeefSnelheidsStap(TLokRij* Rij, int Soort) {
  if (!Rij || Soort < 1 || Soort > 3) return 0;
  if (Rij->SnelheidsModus == 1) {
    // km/h mode: the stop parameters of the kinds 5, 6 and 7.
    double stap = LokDiensten().BepaalStopParameter(*Rij, Rij->HuidigBlok, Soort + 4);
    // Rounds to the nearest step; under the default rounding mode a half goes to the even one, so
    // 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(stap));
  }
  // Outside km/h mode the steps are stored per direction, the Ac fields for running with Vooruit
  // off.
  if (Rij->Vooruit) return Soort == 1 ? Rij->StapMin : Soort == 2 ? Rij->StapGem : Rij->StapMax;
  return Soort == 1 ? Rij->StapMinAc : Soort == 2 ? Rij->StapGemAc : Rij->StapMaxAc;
}

TLokFunc* ZoekFunctie(const TLokRij* Rij, const std::string& Sleutel) {
  if (!Rij) return nullptr;
  auto it = Rij->Functies.find(Sleutel);
  // The map keeps ownership, so the pointer is good only as long as the entry stays in Functies.
  return it == Rij->Functies.end() ? nullptr : it->second.get();
}

std::string GeefRijwindowNaam(const TLokRij* Rij) {
  return "f_lory_" + std::to_string(Rij ? Rij->LokId : 0);
}

}  // namespace u_lok
