// The train type of a locomotive.
#include "u_lok_treintype.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "U_basis.h"
#include "u_lok_diensten.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn.h"

namespace u_lok {

namespace {

bool InLijst(const std::vector<std::string>& Lijst, const std::string& Id) {
  return std::find(Lijst.begin(), Lijst.end(), Id) != Lijst.end();
}

// Compares ids as text, the form in which VulTypeRoutes stores them.
bool InTypeRoutes(const TLokRij& Rij, const std::string& Id) {
  return std::any_of(Rij.TypeVarRoutes.begin(), Rij.TypeVarRoutes.end(),
                     [&Id](const auto& item) { return item.Id == Id; });
}

// The routes of the previous application: a route the locomotive still
// lists is remembered in TypeVarRouteIds, one it no longer lists is forgotten.
void BoekVorigeRoutes(TLokRij& Rij) {
  // Works on the routes that the last call of VulTypeRoutes left in TypeVarRoutes, so it has to
  // run before that list is filled for the new type.
  for (const auto& item : Rij.TypeVarRoutes) {
    if (InLijst(Rij.Dienstregelingen, item.Id))
      U_basis::VoegItemToe(Rij.TypeVarRouteIds, item.Id);
    else
      U_basis::VerwijderItemWaarde(Rij.TypeVarRouteIds, item.Id);
  }
  // VulTypeRoutes only appends. Old entries left here would still count as brought by the new
  // type, and VolgTypeRoutes would never take them out.
  Rij.TypeVarRoutes.clear();
}

// Without a type or a timetable list TypeVarRoutes stays empty, and VolgTypeRoutes then takes out
// every remembered route that is still listed.
void VulTypeRoutes(TLokRij& Rij, const u_varfil::TFileType* RouteType) {
  if (!RouteType || !u_varfil::LijstDrgl) return;
  for (int i = 0; i < u_varfil::LijstDrgl->Count(); ++i) {
    u_varfil::TFileDrgl* route = u_varfil::LijstDrgl->Records(i);
    const std::string id = std::to_string(route->id);
    // The drgl field is searched per item, with the route id as text; a listed route of another
    // kind than "R" is passed over.
    if (route->soort == "R" && U_basis::ZoekItem(RouteType->drgl, id) != 0)
      Rij.TypeVarRoutes.push_back({id, route});
  }
}

// Brings Dienstregelingen in line with the remembered type routes; true
// when it changed.
bool VolgTypeRoutes(TLokRij& Rij) {
  bool gewijzigd = false;
  // The loop cuts items off a copy, because TypeVarRouteIds has to stay as it is for the next
  // change of type.
  std::string lijst = Rij.TypeVarRouteIds;
  while (!lijst.empty()) {
    const std::string id = U_basis::KnipEersteItem(lijst);
    if (id.empty()) continue;
    const bool vanType = InTypeRoutes(Rij, id);
    auto it = std::find(Rij.Dienstregelingen.begin(), Rij.Dienstregelingen.end(), id);
    const bool inLijst = it != Rij.Dienstregelingen.end();
    // Only remembered ids are moved. With "4,7" remembered, 4 in the list and a type that brings
    // 7, route 7 is added and 4 removed. A route that the type brings but that was not remembered
    // is not added here.
    if (vanType && !inLijst) {
      Rij.Dienstregelingen.push_back(id);
      gewijzigd = true;
    } else if (!vanType && inLijst) {
      Rij.Dienstregelingen.erase(it);
      gewijzigd = true;
    }
  }
  return gewijzigd;
}

// Whole milliseconds per step, rounded to the nearest: 5 seconds over 14 steps gives 357. Stap
// must not be 0; the caller raises it to at least 1.
int32_t MsPerStap(double Seconden, int Stap) {
  return static_cast<int32_t>(std::nearbyint(Seconden / Stap * 1000.0));
}

// km/h mode: the step times from the type's times over the steps up to
// 50 km/h, and the braking distance reached from every step.
void ZetKmhWaarden(TLokRij& Rij, const u_varfil::TFileType* Type) {
  Rij.Stap50 = LokDiensten().BepaalStapBijSnelheid(Rij, 50, false);
  const int s = std::max<int>(Rij.Stap50, 1);
  auto& t = Rij.StapTijden;
  // Rows 0 and 3 come from the type and must be filled first, since rows 1 and 2 fall back on them
  // when MasOptijk or MasAfRijk is negative. A setting of 0 is a real value and gives a step time
  // of 0.
  t[0][1] = Type ? MsPerStap(Type->optrekken, s) : 0;
  t[3][1] = Type ? MsPerStap(Type->stoppen, s) : 0;
  t[1][1] = u_varia::MasOptijk >= 0 ? MsPerStap(u_varia::MasOptijk, s) : t[0][1];
  t[2][1] = u_varia::MasAfRijk >= 0 ? MsPerStap(u_varia::MasAfRijk, s) : t[3][1];
  // Both columns start out equal; the calculated value is in column 1.
  for (auto& soort : t) soort[0] = soort[1];

  Rij.Afstanden[1] = 0;
  // With at most 31 the loop ends at i = 30, so the last entry written is Afstanden[31], the
  // highest one that Snelheidsstap reads.
  const int aantal = std::min(GeefAantalStappen(&Rij), 31);
  const long double schaal = u_varia::SnelSchaalDeler();
  for (int i = 1; i < aantal; ++i) {
    const auto n = static_cast<size_t>(i);
    // Speed in km/h divided by 3.6 is m/s, and times milliseconds that gives millimetres, brought
    // to scale by the divider. At 36 km/h, 500 ms per step and a divider of 100 this step adds 50.
    // The sum runs on, so each entry holds the braking distance through all lower steps as well.
    const long double erbij = static_cast<long double>(Rij.Snelheid[n]) * t[3][1] / 3.6L / schaal;
    Rij.Afstanden[n + 1] = static_cast<double>(Rij.Afstanden[n] + erbij);
  }
}

}  // namespace

// Two ids are followed from here on: gewenst selects the type that gives speeds and waits, routeId
// the type that gives the routes. They differ only while the locomotive shunts.
void ZetTreintype(TLokRij& Rij, int32_t Id) {
  Rij.Wijzig = true;
  Rij.Bijwerken = true;
  int32_t gewenst = Id;
  int32_t routeId = Id;
  const bool rangeren = Rij.Rangeren && u_varia::Rangeer != 0 && Rij.SnelheidsModus != 2;
  if (rangeren) {
    gewenst = u_varia::Rangeer;
    routeId = Rij.TreintypeLok;
  }

  // Has to come before VulTypeRoutes, because it reads the routes of the type applied before and
  // then empties the list.
  BoekVorigeRoutes(Rij);

  Rij.Treintype = u_varfil::ZoekRecord(gewenst, u_varfil::LijstType);
  // When the wanted type is not found, the first record replaces it for the routes too, so speeds
  // and routes come from the same type.
  if (!Rij.Treintype && u_varfil::LijstType && u_varfil::LijstType->Count() > 0) {
    Rij.Treintype = u_varfil::LijstType->Records(0);
    routeId = Rij.Treintype->id;
  }
  const u_varfil::TFileType* type = Rij.Treintype;

  const u_varfil::TFileType* routeType =
      type && type->id == routeId ? type : u_varfil::ZoekRecord(routeId, u_varfil::LijstType);
  VulTypeRoutes(Rij, routeType);
  // The timetables are written only when the list really changed; applying the same type again
  // normally causes no write here.
  if (VolgTypeRoutes(Rij)) {
    LokDiensten().BouwBeperkingen(Rij);
    LokDiensten().SchrijfDienstregelingen(Rij);
  }

  Rij.Wijzig = true;
  // Without any train type nothing gives a speed: the locomotive does not run
  // by type.
  Rij.TreintypeId = type ? type->id : 0;
  // These entries hold speeds for the moment; the loop below replaces each by a step. Without a
  // type they stay 0.
  Rij.TypeStappen[1] = static_cast<int16_t>(type ? type->minsnlhd : 0);
  Rij.TypeStappen[2] = static_cast<int16_t>(type ? type->gemsnlhd : 0);
  Rij.TypeStappen[3] = static_cast<int16_t>(type ? type->maxsnlhd : 0);
  Rij.WachttijdKeren = type ? type->wtijdkeren : 0;
  Rij.OptrekVertraging = type ? type->optrekvertrag : 0;
  // While shunting, TreintypeLok keeps the locomotive's own type, which a later call needs as its
  // routeId.
  if (!rangeren) Rij.TreintypeLok = Rij.TreintypeId;

  if (type) {
    for (size_t i = 1; i <= 3; ++i) {
      int stap = LokDiensten().BepaalStapBijSnelheid(Rij, Rij.TypeStappen[i], type->snelheidismax);
      // A start step of 2 or more is the lower limit: with StartStap 5 a computed step 3 becomes
      // 5. Values 0 and 1 set no limit.
      if (Rij.StartStap >= 2 && stap < Rij.StartStap) stap = Rij.StartStap;
      Rij.TypeStappen[i] = static_cast<int16_t>(stap);
    }
  }
  if (Rij.SnelheidsModus == 1) ZetKmhWaarden(Rij, type);

  LokDiensten().BouwBeperkingen(Rij);
  // The stop data are kept per pair of block type and train type, so a new train type makes the
  // loaded ones out of date.
  Rij.LaatsteBloktype = nullptr;
  if (u_varrdn::f_mdi) u_varrdn::f_mdi->VerversLokOverzicht(&Rij);

  if (Rij.Treintype && Rij.Treintype->totaliseren)
    VoegLokAanTypeToe(Rij.Treintype, u_varfil::ZoekRecord(Rij.LokId, u_varfil::LijstLoko));
}

void WijzigTreintype(TLokRij& Rij, int32_t Id) {
  if (u_varrdn::f_mdi && u_varrdn::f_mdi->LokInBewerking(Rij.LokId)) return;
  u_varfil::TFileType* type = u_varfil::ZoekRecord(Id, u_varfil::LijstType);
  u_varfil::TFileLoko* loko = u_varfil::ZoekRecord(Rij.LokId, u_varfil::LijstLoko);
  if (!type || !loko) return;
  // With the same type nothing is written or applied again, but the locomotive is still added to
  // the type's list below when totaliseren is set.
  if (loko->TypeID != Id) {
    loko->TypeID = Id;
    u_varfil::SchrijfLoko(loko);
    LokDiensten().ZetTreintype(Rij, Id);
    if (u_varrdn::f_mdi) u_varrdn::f_mdi->PostTreintypeGewijzigd();
    Rij.Wijzig = true;
    if (u_varrdn::f_mdi) u_varrdn::f_mdi->VerversLokOverzicht(&Rij);
  }
  if (type->totaliseren) VoegLokAanTypeToe(type, loko);
}

void VoegLokAanTypeToe(u_varfil::TFileType* Type, u_varfil::TFileLoko* Loko) {
  if (!Type || !Loko) return;
  u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
  if (mdi && mdi->TypeInBewerking(Type->id)) return;
  const std::string id = std::to_string(Loko->id);
  // A whole-item search, so locomotive 1 is not taken for present in "12,3". The comma goes in
  // only between items: "5" becomes "5,8".
  if (U_basis::ZoekItem(Type->lokos, id) == 0) {
    if (!Type->lokos.empty()) Type->lokos += ",";
    Type->lokos += id;
    u_varfil::SchrijfType(Type);
  }
  // Also runs when the locomotive was already in the list.
  if (mdi) mdi->BijwerkenTreintypeLokken(Type);
}

// BepaalStopParameters compares the block's type with this pointer; null differs from every real
// type, so the next request loads the data again.
void VergeetStopParameters(TLokRij& Rij) { Rij.LaatsteBloktype = nullptr; }

}  // namespace u_lok
