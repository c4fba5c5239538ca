// Upkeep of the active-loco list: its priority order by train type, the
// raised-priority list, run records that follow their locomotive records or
// leave running, the active locomotives of train types with a fixed loco set,
// and letting go of cab cars and hand controllers that are changed or deleted.
#include "u_lokrijen.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "U_basis.h"
#include "Wissels.h"
#include "ansi.h"
#include "u_lok.h"
#include "u_lok_diensten.h"
#include "u_lok_opdracht.h"
#include "u_lok_tractie.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_acti.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_lok.h"

namespace u_lokrijen {

namespace {

constexpr uint32_t kLogVoorrang = 131072;
// A train type keeps at most this many active locomotives.
constexpr size_t kMaxTypeLokken = 255;

template <typename T>
bool Bevat(const std::vector<T*>& Lijst, const T* Item) {
  return std::find(Lijst.begin(), Lijst.end(), Item) != Lijst.end();
}

// The whole text as a decimal number; nullopt when it is not one.
std::optional<int> Getal(const std::string& Tekst) {
  const std::string t = platform::Trim(Tekst);
  if (t.empty()) return std::nullopt;
  try {
    size_t gebruikt = 0;
    const long long waarde = std::stoll(t, &gebruikt);
    if (gebruikt != t.size() || waarde < INT_MIN || waarde > INT_MAX) return std::nullopt;
    return static_cast<int>(waarde);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The train type a locomotive is ordered by: while shunting its own type
// when it has one, else the type in force.
int32_t SorteerType(u_lok::TLokRij* Rij) {
  if (Rij->Rangeren && Rij->TreinTypeId() >= 1) return Rij->TreinTypeId();
  return Rij->TreinType() ? Rij->TreinType()->id : 0;
}

}  // namespace

void TLokRijen::SorteerLokken(u_lok::TLokRij* Rij) {
  if (omgeving_->IsVolledigHerladen()) return;
  std::vector<u_lok::TLokRij*>& LokRijen = model_.LokRijen;
  bool gewijzigd = true;
  if (!u_varia::VoorrangTreintype.empty()) {
    // The wished order, completed with the types it does not name.
    std::string ids = u_varia::VoorrangTreintype;
    if (u_varfil::LijstType)
      for (int i = 0; i < u_varfil::LijstType->Count(); ++i) {
        const std::string id = std::to_string(u_varfil::LijstType->Records(i)->id);
        if (U_basis::ZoekItem(ids, id) == 0) ids += "," + id;
      }
    gewijzigd = false;
    auto it = std::find(LokRijen.begin(), LokRijen.end(), Rij);
    if (Rij && it != LokRijen.end() && it + 1 != LokRijen.end()) {
      LokRijen.erase(it);
      LokRijen.push_back(Rij);
      gewijzigd = true;
    }
    // Stable: the locomotives of one type keep their order.
    size_t plaats = 0;
    for (const std::string& item : platform::Splits(ids, ',')) {
      if (plaats + 1 >= LokRijen.size()) break;
      const std::optional<int> type = Getal(item);
      if (!type) continue;
      for (size_t j = plaats; j < LokRijen.size(); ++j) {
        if (!LokRijen[j] || SorteerType(LokRijen[j]) != *type) continue;
        if (j != plaats) {
          u_lok::TLokRij* r = LokRijen[j];
          LokRijen.erase(LokRijen.begin() + static_cast<std::ptrdiff_t>(j));
          LokRijen.insert(LokRijen.begin() + static_cast<std::ptrdiff_t>(plaats), r);
          gewijzigd = true;
        }
        ++plaats;
      }
    }
  }
  if (gewijzigd || !Rij) omgeving_->PostVoorrangVolgorde();
}

void TLokRijen::BijwerkenLokRij(u_varfil::TFileLoko* Record) {
  if (!Record) return;
  const auto vul = [Record](u_lok::TLokRij* Rij) {
    try {
      return u_lok::LokRijInitData(Rij, Record);
    } catch (const std::exception&) {
      return false;
    }
  };
  if (u_lok::TLokRij* rij = model_.ZoekLok(Record->id)) {
    if (!Record->actief || !vul(rij)) omgeving_->VerwijderActieveLok(rij);
    return;
  }
  if (!Record->actief) return;
  u_lok::TLokRij* rij = u_lok::MaakLokRij();
  if (!rij) return;
  if (!vul(rij)) {
    u_lok::VernietigLokRij(rij);
    return;
  }
  model_.LokRijen.push_back(rij);
  SorteerLokken(nullptr);
  omgeving_->LokOverzichtRegel(rij);
  omgeving_->VulTreinroutesLok(rij, false);
  if (u_varia::Uitgebreid && u_varfil::LijstType)
    for (int i = 0; i < u_varfil::LijstType->Count(); ++i)
      if (u_varfil::TFileType* type = u_varfil::LijstType->Records(i); type->totaliseren)
        BijwerkenTreintypeLokken(type);
}

void TLokRijen::BijwerkenTreintypeLokken(u_varfil::TFileType* Type) {
  if (!Type) return;
  std::vector<u_lok::TLokRij*>& lijst = Type->ActieveLokken;
  if (!Type->totaliseren) {
    std::vector<u_lok::TLokRij*>().swap(lijst);
    Type->lokos.clear();
    return;
  }
  std::erase_if(lijst, [this](u_lok::TLokRij* r) { return !Bevat(model_.LokRijen, r); });
  for (const std::string& item : platform::Splits(Type->lokos, ',')) {
    const std::optional<int> id = Getal(item);
    if (!id) continue;
    u_lok::TLokRij* rij = model_.ZoekLok(*id);
    if (rij && !Bevat(lijst, rij) && lijst.size() < kMaxTypeLokken) lijst.push_back(rij);
  }
}

void TLokRijen::ZetVerhoogdeVoorrang(u_lok::TLokRij* Rij, bool Vooraan) {
  if (!Rij) return;
  const bool nieuw = !Bevat(model_.VerhoogdeVoorrang, Rij);
  const bool eerste = !nieuw && model_.VerhoogdeVoorrang.front() == Rij;
  model_.u_varrdn::TMdiModel::ZetVerhoogdeVoorrang(Rij, Vooraan);
  if (nieuw) {
    std::string regel = "Loc \"" + Rij->Naam + "\" in verhoogde voorrang";
    if (u_varrdn::TBlok* blok = u_lok::GeefHuidigBlok(Rij)) regel += " (blok " + std::to_string(blok->Nummer) + ")";
    omgeving_->SchrijfLog(kLogVoorrang, regel);
    omgeving_->MaakVoorrangMelding();
  } else if (Vooraan && !eerste) {
    omgeving_->MaakVoorrangMelding();
  }
}

void TLokRijen::OntkoppelStuurstand(u_varfil::TFileStuu* Stuurstand) {
  if (!Stuurstand) return;
  for (u_lok::TLokRij* r : std::vector<u_lok::TLokRij*>(model_.LokRijen)) {
    if (!r || !Bevat(model_.LokRijen, r) || r->Stuurstand != Stuurstand) continue;
    if (!omgeving_->KiesGeenStuurstand(r)) u_lok::LokDiensten().VerwijderStuurstand(*r);
  }
  for (u_varrdn::TBlok* b : model_.Blokken)
    if (b && b->GeefBewaardeStuurstand() == Stuurstand->id) b->BewaarStuurstand(-1);
}

void TLokRijen::OntkoppelHandregelaarOveral(u_varfil::TFileHand* Hand) {
  if (!Hand) return;
  for (u_lok::TLokRij* r : std::vector<u_lok::TLokRij*>(model_.LokRijen))
    if (r && Bevat(model_.LokRijen, r) && (r->Handregelaar == Hand || r->Handregelaar2 == Hand))
      u_lok::LokDiensten().OntkoppelHandregelaar(*r);
}

void TLokRijen::VulStuurstandsRijwindows() {
  omgeving_->VulRijwindowsStuurstands();
  for (u_lok::TLokRij* r : model_.LokRijen) {
    if (!r || !r->Stuurstand) continue;
    r->FunctiesGewijzigd = true;
    // Compared by address only: a deleted record is not read.
    if (!u_varfil::LijstStuu || u_varfil::LijstStuu->IndexOf(r->Stuurstand) < 0) {
      r->Stuurstand = nullptr;
      r->StuurstandFuncties.clear();
    }
  }
}

void TLokRijen::VerwijderActieveLok(u_lok::TLokRij* Rij) {
  if (!Rij || !Bevat(model_.LokRijen, Rij)) return;
  // 1. No drive window shows it any more.
  omgeving_->LaatRijwindowsLos(Rij);
  // 2. Off the layout: a trailing unit goes with its leader, and the leader's
  // multiple traction comes apart.
  u_lok::TLokRij* leider = Rij;
  if (Rij->TractieRol == 2 && Rij->Leider && Bevat(model_.LokRijen, Rij->Leider)) leider = Rij->Leider;
  if (u_varrdn::LokDiensten) u_varrdn::LokDiensten->HaalLokVanBaan(leider);
  if (leider->TractieRol != 0) u_lok::WisBlokgegevens(leider, nullptr, 0, 0);
  // 3. The locomotive stops; the ECoS lets go of it.
  Rij->HuidigeStap() = 0;
  omgeving_->StopEnGeefLokVrij(Rij);
  // 4. Out of every list that names it, then freed.
  std::erase(model_.LokRijen, Rij);
  VergeetLokMarkeringen(Rij);
  // Also while the window goes: no row may keep the freed record.
  omgeving_->LokOverzichtVerwijder(Rij);
  for (u_varrdn::TActiObject* a : model_.Acties)
    if (a) a->VergeetLok(Rij);
  for (u_varrdn::TActiObject* a : model_.TijdActies)
    if (a) a->VergeetLok(Rij);
  omgeving_->WisLokUitBezetmelders(Rij);
  for (u_varrdn::TBlok* b : model_.Blokken)
    if (b) b->WisVerwachteLok(Rij);
  // No element still being set may keep the freed record as its locomotive.
  for (::Wissels::TWisselBasis* w : Rij->WachtObjecten)
    if (w && w->ReserveringLok == Rij) w->WisReservering();
  for (::Wissels::TWissel* w : model_.Wissels)
    if (w && w->ReserveringLok == Rij) w->WisReservering();
  u_lok::VernietigLokRij(Rij);
}

void TLokRijen::ZetMarkering(const u_lok::TLokRij* Rij, uint8_t Markering, bool Aan) {
  if (!Rij) return;
  uint8_t& m = lokMarkeringen_[Rij->LokId];
  m = Aan ? (m | Markering) : (m & ~Markering);
}

}  // namespace u_lokrijen
