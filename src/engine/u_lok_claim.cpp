// Claimed objects of a run record and the block-membership tests.
#include "u_lok_claim.h"

#include <algorithm>

#include "Wissels.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"

namespace u_lok {

namespace {

// Compares addresses only and does not read through Object, so the caller can find out what kind
// of thing a void pointer is by trying one list after another. The match relies on Object having
// been stored from a pointer of the same type T, since a pointer to another base of the same
// object may hold a different address.
template <class T>
T* ZoekIn(const std::vector<T*>& Lijst, const void* Object) {
  for (T* x : Lijst)
    if (x && static_cast<const void*>(x) == Object) return x;
  return nullptr;
}

bool IsGereserveerd(const TLokRij& Lok, const u_varrdn::TBlok* Blok) {
  return std::find(Lok.GereserveerdeBlokken.begin(), Lok.GereserveerdeBlokken.end(), Blok) !=
         Lok.GereserveerdeBlokken.end();
}

}  // namespace

void VrijgevenObjecten(TLokRij& Lok) {
  // The list is taken over first: a release may ask the run record to drop
  // an object it still holds.
  std::vector<void*> lijst;
  lijst.swap(Lok.Geclaimd);
  auto* mdi = u_varrdn::f_mdi;
  for (void* object : lijst) {
    if (!object || !mdi) continue;
    if (auto* w = ZoekIn(mdi->Wissels, object)) {
      w->Setbezet(false);
    } else if (auto* m = ZoekIn(mdi->Bezetmelders, object)) {
      // A module that meanwhile drives another locomotive is left as it is; releasing it here
      // would take it from that locomotive.
      if (m->Lok == &Lok) m->ZetVrijgegeven(true);
    } else if (auto* v = ZoekIn(mdi->VrijgaveWisselstraten, object)) {
      mdi->VerwijderVrijgaveWisselstraat(v, &Lok);
    } else if (auto* b = ZoekIn(mdi->Blokken, object)) {
      if (b != Lok.HuidigBlok) b->MaakVrij();
    }
  }
}

void VoegSeinToe(TLokRij& Lok, Wissels::TSein* Sein) {
  if (!Sein) return;
  if (std::find(Lok.GezetteSeinen.begin(), Lok.GezetteSeinen.end(), Sein) == Lok.GezetteSeinen.end())
    Lok.GezetteSeinen.push_back(Sein);
}

void VoegWachtObjectToe(TLokRij& Lok, Wissels::TWisselBasis* Object, u_varrdn::TBlok* Naar) {
  if (!Object) return;
  auto* mdi = u_varrdn::f_mdi;
  auto* wissel = Object->GeefSoort() == Wissels::TElementSoort::Wissel ? dynamic_cast<Wissels::TWissel*>(Object) : nullptr;
  const bool kruising = wissel && mdi && mdi->IsKruisingWissel(wissel);
  // A turnout shared with the companion is not waited for while the link is down.
  if (kruising && u_varia::WdqComb && !mdi->IsKruisingVerbonden()) return;
  if (std::find(Lok.WachtObjecten.begin(), Lok.WachtObjecten.end(), Object) == Lok.WachtObjecten.end())
    Lok.WachtObjecten.push_back(Object);
  // A turnout further along the way is waited for but leaves RouteGezet alone: with next block B2
  // and Naar B3 the flag stays, with Naar B2 or null it is cleared. Elements of other kinds always
  // clear it.
  if (wissel && Lok.VolgendBlok && Naar && Naar != Lok.VolgendBlok) return;
  Lok.RouteGezet = false;
  if (kruising) Lok.WachtOpKruising = true;
}

Wissels::TWisselBasis* GeefWisselInUitvoering(const TLokRij& Lok) {
  // Both marks must match, so an element whose reservation has passed to another locomotive or
  // block may remain in the list without counting.
  for (Wissels::TWisselBasis* w : Lok.WachtObjecten)
    if (w && w->ReserveringLok == &Lok && w->ReserveringStraat == Lok.VolgendBlok) return w;
  return nullptr;
}

bool IsBlokVanLok(const TLokRij* Lok, const u_varrdn::TBlok* Blok, bool OokHuidig) {
  if (!Lok || !Blok) return false;
  if (Lok->VolgendBlok == Blok || IsGereserveerd(*Lok, Blok)) return true;
  return OokHuidig && Lok->HuidigBlok == Blok;
}

// With current block B1, next block B2 and reserved blocks B3, B4, the pairs B1-B2, B2-B3 and
// B3-B4 are accepted; B1-B3 skips a block and B4 has no successor, so both fail. The order of
// GereserveerdeBlokken is therefore the order of travel.
bool IsBlokpaarVanLok(const TLokRij* Lok, const u_varrdn::TBlok* Van, const u_varrdn::TBlok* Naar, bool NegeerWacht) {
  if (!Lok || !Van || !Naar) return false;
  // Stands before the NegeerWacht test, so it also refuses the pair for callers that ignore
  // waiting.
  if (Naar->Netwerk && Lok->NetwerkStatus == 1) return false;
  if (!NegeerWacht) {
    const bool netwerkWacht = Naar->WachtendeWisselstraten && !Naar->WachtendeWisselstraten->empty();
    if (netwerkWacht || Lok->WachtOpKruising) return false;
  }
  if (Van == Lok->HuidigBlok && Naar == Lok->VolgendBlok) return true;
  const auto& res = Lok->GereserveerdeBlokken;
  if (res.empty()) return false;
  const auto plek = std::find(res.begin(), res.end(), Van);
  if (plek == res.end()) return Van == Lok->VolgendBlok && Naar == res.front();
  // The end test comes first because the last reserved block has no successor to read.
  return std::next(plek) != res.end() && *std::next(plek) == Naar;
}

bool IsBlokpaarOfVorigVanLok(const TLokRij* Lok, const u_varrdn::TBlok* Van, const u_varrdn::TBlok* Naar) {
  if (Lok && Van && Van == Lok->VorigBlok && Naar == Lok->HuidigBlok) return true;
  return IsBlokpaarVanLok(Lok, Van, Naar, true);
}

bool IsBlokpaarVoorSein(const TLokRij* Lok, const u_varrdn::TBlok* Van, const u_varrdn::TBlok* Naar) {
  if (!Lok || !Van) return false;
  if (IsBlokpaarVanLok(Lok, Van, Naar, true)) return true;
  // From the current block any next block is enough, even when Naar is not that block; without
  // one, only the way back to the previous block counts.
  if (Van == Lok->HuidigBlok && (Lok->VolgendBlok || (Naar && Naar == Lok->VorigBlok))) return true;
  if (Lok->Gestopt || Van != GeefLaatsteGereserveerdBlok(Lok)) return false;
  // With SeinExtra 2, two reserved blocks satisfy the test and one does not. With SeinExtra 0, or
  // a block that ignores the extra reservation, having a next block is enough.
  if (u_varia::SeinExtra > 0 && !Van->NegeerExtraReservering)
    return static_cast<int64_t>(Lok->GereserveerdeBlokken.size()) >= u_varia::SeinExtra;
  return Lok->VolgendBlok != nullptr;
}

void VergeetBloktype(TLokRij& Lok) { Lok.StopBloktype() = nullptr; }

bool IsBlokModuleInKeten(const TLokRij* Lok, const u_varrdn::TBezetmelder* Module) {
  if (!Lok || !Module) return false;
  const auto& keten = Lok->DinamoModules;
  return std::find(keten.begin(), keten.end(), Module) != keten.end();
}

void BijwerkenBlokmoduleKeten(TLokRij& Lok, u_varrdn::TBezetmelder* Module, bool OokVoorgaande) {
  auto& keten = Lok.BlokModuleKeten();
  if (keten.empty()) return;
  const auto plek = std::find(keten.begin(), keten.end(), Module);
  if (plek != keten.end()) {
    for (auto it = OokVoorgaande ? keten.begin() : plek; it != std::next(plek); ++it)
      if (*it) (*it)->Gepasseerd = true;
  }
  // Keeps at least one module in the chain. As the last module is present and not passed, the loop
  // below stops there at the latest, and front() is a valid, non-null head after the erase.
  if (!keten.back() || keten.back()->Gepasseerd) return;
  size_t weg = 0;
  // Only an unbroken run of passed modules at the head is dropped. In a chain M1, M2, M3, marking
  // M2 alone removes nothing while M1 is not passed; once M1 is marked too, both go and M3 becomes
  // the head.
  while (weg < keten.size() && (!keten[weg] || keten[weg]->Gepasseerd)) {
    if (keten[weg]) {
      // The mark is cleared on leaving the chain, otherwise the module would count as passed at
      // once when it joins a chain again.
      keten[weg]->Gepasseerd = false;
      keten[weg]->WisLok(&Lok);
    }
    ++weg;
  }
  if (weg == 0) return;
  keten.erase(keten.begin(), keten.begin() + static_cast<std::ptrdiff_t>(weg));
  u_varrdn::TBezetmelder* kop = keten.front();
  if (u_varrdn::f_mdi) u_varrdn::f_mdi->DinOntkoppelBlokkaart(static_cast<uint16_t>(kop->Nummer), 0);
  Lok.BlokModule = kop;
}

}  // namespace u_lok
