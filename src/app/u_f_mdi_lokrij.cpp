// Upkeep of the active-loco list: its priority order by train type, the
// raised-priority list, run records that follow their locomotive records,
// the active locomotives of train types with a fixed loco set, and letting
// go of cab cars and hand controllers that are changed or deleted.
#include <algorithm>
#include <climits>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "U_basis.h"
#include "Wissels.h"
#include "ansi.h"
#include "u_f_child.h"
#include "u_f_mdi.h"
#include "u_lok.h"
#include "u_lok_diensten.h"
#include "u_lok_opdracht.h"
#include "u_lok_tractie.h"
#include "u_varrdn_acti.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_lok.h"
#include "u_rijwindowberichten.h"

namespace u_f_mdi {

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

void Tf_mdi::SorteerLokken(u_lok::TLokRij* Rij) {
  if (VolledigHerladen) return;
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
  if (gewijzigd || !Rij) PostVoorrangVolgorde();
}

void Tf_mdi::BijwerkenLokRij(u_varfil::TFileLoko* Record) {
  if (!Record) return;
  const auto vul = [Record](u_lok::TLokRij* Rij) {
    try {
      return u_lok::LokRijInitData(Rij, Record);
    } catch (const std::exception&) {
      return false;
    }
  };
  if (u_lok::TLokRij* rij = ZoekLok(Record->id)) {
    if (!Record->actief || !vul(rij)) VerwijderActieveLok(rij);
    return;
  }
  if (!Record->actief) return;
  u_lok::TLokRij* rij = u_lok::MaakLokRij();
  if (!rij) return;
  if (!vul(rij)) {
    u_lok::VernietigLokRij(rij);
    return;
  }
  LokRijen.push_back(rij);
  SorteerLokken(nullptr);
  LokOverzichtRegel(rij);
  VulTreinroutesLok(rij, false);
  if (u_varia::Uitgebreid && u_varfil::LijstType)
    for (int i = 0; i < u_varfil::LijstType->Count(); ++i)
      if (u_varfil::TFileType* type = u_varfil::LijstType->Records(i); type->totaliseren)
        BijwerkenTreintypeLokken(type);
}

void Tf_mdi::BijwerkenTreintypeLokken(u_varfil::TFileType* Type) {
  if (!Type) return;
  std::vector<u_lok::TLokRij*>& lijst = Type->ActieveLokken;
  if (!Type->totaliseren) {
    std::vector<u_lok::TLokRij*>().swap(lijst);
    Type->lokos.clear();
    return;
  }
  std::erase_if(lijst, [this](u_lok::TLokRij* r) { return !Bevat(LokRijen, r); });
  for (const std::string& item : platform::Splits(Type->lokos, ',')) {
    const std::optional<int> id = Getal(item);
    if (!id) continue;
    u_lok::TLokRij* rij = ZoekLok(*id);
    if (rij && !Bevat(lijst, rij) && lijst.size() < kMaxTypeLokken) lijst.push_back(rij);
  }
}

void Tf_mdi::MaakVoorrangMelding() {
  if (auto* venster = dynamic_cast<TVoorrangVenster*>(ZoekKindWindow("f_volg"))) venster->VulVoorrangLijst();
}

void Tf_mdi::MaakVoorrangMelding(u_lok::TLokRij* Rij, const std::string& Tekst) {
  Model().u_varrdn::TMdiModel::MaakVoorrangMelding(Rij, Tekst);
  if (Rij) MaakVoorrangMelding();
}

void Tf_mdi::ZetVerhoogdeVoorrang(u_lok::TLokRij* Rij, bool Vooraan) {
  if (!Rij) return;
  const bool nieuw = !Bevat(VerhoogdeVoorrang, Rij);
  const bool eerste = !nieuw && VerhoogdeVoorrang.front() == Rij;
  Model().u_varrdn::TMdiModel::ZetVerhoogdeVoorrang(Rij, Vooraan);
  if (nieuw) {
    std::string regel = "Loc \"" + Rij->Naam + "\" in verhoogde voorrang";
    if (u_varrdn::TBlok* blok = u_lok::GeefHuidigBlok(Rij)) regel += " (blok " + std::to_string(blok->Nummer) + ")";
    SchrijfLog(kLogVoorrang, regel);
    MaakVoorrangMelding();
  } else if (Vooraan && !eerste) {
    MaakVoorrangMelding();
  }
}

void Tf_mdi::OntkoppelStuurstand(u_varfil::TFileStuu* Stuurstand) {
  if (!Stuurstand) return;
  for (u_lok::TLokRij* r : std::vector<u_lok::TLokRij*>(LokRijen)) {
    if (!r || !Bevat(LokRijen, r) || r->Stuurstand != Stuurstand) continue;
    auto w = std::find_if(Rijwindows.begin(), Rijwindows.end(), [r](TRijwindow* v) { return v && v->Lok == r; });
    if (w != Rijwindows.end())
      (*w)->KiesGeenStuurstand();
    else
      u_lok::LokDiensten().VerwijderStuurstand(*r);
  }
  for (u_varrdn::TBlok* b : Blokken)
    if (b && b->GeefBewaardeStuurstand() == Stuurstand->id) b->BewaarStuurstand(-1);
}

void Tf_mdi::OntkoppelHandregelaarOveral(u_varfil::TFileHand* Hand) {
  if (!Hand) return;
  for (u_lok::TLokRij* r : std::vector<u_lok::TLokRij*>(LokRijen))
    if (r && Bevat(LokRijen, r) && (r->Handregelaar == Hand || r->Handregelaar2 == Hand))
      u_lok::LokDiensten().OntkoppelHandregelaar(*r);
}

void Tf_mdi::VulHandregelaarsRijwindows() {
  // A window may close while an earlier one refills: each is looked up again.
  for (TRijwindow* w : std::vector<TRijwindow*>(Rijwindows))
    if (w && Bevat(Rijwindows, w)) platform::SendMessage(w, u_rijwindowberichten::WM_VulHandregelaars);
}

void Tf_mdi::VulStuurstandsRijwindows() {
  for (TRijwindow* w : std::vector<TRijwindow*>(Rijwindows))
    if (w && Bevat(Rijwindows, w)) VulStuurstands(w);
  for (u_lok::TLokRij* r : LokRijen) {
    if (!r || !r->Stuurstand) continue;
    r->FunctiesGewijzigd = true;
    // Compared by address only: a deleted record is not read.
    if (!u_varfil::LijstStuu || u_varfil::LijstStuu->IndexOf(r->Stuurstand) < 0) {
      r->Stuurstand = nullptr;
      r->StuurstandFuncties.clear();
    }
  }
}

void Tf_mdi::VerwijderActieveLok(u_lok::TLokRij* Rij) {
  if (!Rij || !Bevat(LokRijen, Rij)) return;
  // 1. No drive window shows it any more.
  if (ActiefRijwindow && ActiefRijwindow->Lok == Rij) ActiefRijwindow = nullptr;
  for (TRijwindow* w : Rijwindows)
    if (w && w->Lok == Rij) {
      w->ZetLok(nullptr);
      break;
    }
  // 2. Off the layout: a trailing unit goes with its leader, and the leader's
  // multiple traction comes apart.
  u_lok::TLokRij* leider = Rij;
  if (Rij->TractieRol == 2 && Rij->Leider && Bevat(LokRijen, Rij->Leider)) leider = Rij->Leider;
  if (u_varrdn::LokDiensten) u_varrdn::LokDiensten->HaalLokVanBaan(leider);
  if (leider->TractieRol != 0) u_lok::WisBlokgegevens(leider, nullptr, 0, 0);
  // 3. The locomotive stops; the ECoS lets go of it.
  Rij->HuidigeStap() = 0;
  if (!WordtVernietigd) {
    u_lok::StuurRijOpdracht(Rij, 0);
    if (u_varia::DigitaalSysteem == 10 && Rij->EcosId > 0 && com_digitaal && IsVerbonden(TPoort::Digitaal)) {
      com_digitaal->EcosGeefLocVrij(static_cast<uint16_t>(Rij->EcosId));
      com_digitaal->EcosStopVolgen(std::to_string(Rij->EcosId));
    }
  }
  // 4. Out of every list that names it, then freed.
  std::erase(LokRijen, Rij);
  // Also while the window goes: no row may keep the freed record.
  LokOverzichtVerwijder(Rij);
  for (u_varrdn::TActiObject* a : Acties)
    if (a) a->VergeetLok(Rij);
  for (u_varrdn::TActiObject* a : TijdActies)
    if (a) a->VergeetLok(Rij);
  WisLokUitBezetmelders(Rij);
  for (u_varrdn::TBlok* b : Blokken)
    if (b) b->WisVerwachteLok(Rij);
  // No element still being set may keep the freed record as its locomotive.
  for (::Wissels::TWisselBasis* w : Rij->WachtObjecten)
    if (w && w->ReserveringLok == Rij) w->WisReservering();
  for (::Wissels::TWissel* w : Wissels)
    if (w && w->ReserveringLok == Rij) w->WisReservering();
  u_lok::VernietigLokRij(Rij);
}

void Tf_mdi::ControleerAantalStappen(u_lok::TLokRij* Rij) {
  if (Rij) u_lok::ControleerAantalStappen(*Rij, false);
}

}  // namespace u_f_mdi
