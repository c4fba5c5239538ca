// What a locomotive driven along a hand route (table HATR) asks of the live
// track diagram: its hand points, whether the route to a point still waits,
// the route's name and sounds riding with the request, selecting the route
// between two points, and releasing the route a locomotive holds.
#include <algorithm>

#include "u_f_baov.h"
#include "u_varfil_overig.h"

namespace u_f_baov {

THandPuntExtra* Tf_baov::AlsHandPuntExtra(u_bnvar::THandPunt* Punt) {
  auto* p = dynamic_cast<THandPuntExtra*>(Punt);
  return p && std::find(HandPunten.begin(), HandPunten.end(), p) != HandPunten.end() ? p : nullptr;
}

bool Tf_baov::IsHandPuntBezet(THandPuntExtra* Punt) { return Punt && Punt->Wachtend; }

void Tf_baov::ZetHandPuntRoute(THandPuntExtra* Punt, u_varfil::TFileHatr* Route) {
  if (!Punt) return;
  Punt->WisAanvraag();
  if (!Route) return;
  Punt->AanvraagNaam = Route->omschrijving;
  Punt->AanvraagVrijgeven = Route->vrij;
  Punt->AanvraagGeluidGekozen = Route->geluid;
  Punt->AanvraagGeluidBezet = Route->geluidfout;
}

void Tf_baov::KiesHandmatigeRoute(THandPuntExtra* Van, THandPuntExtra* Naar, bool Automatisch) {
  KiesHandStraat(Van, Naar, Automatisch);
}

bool Tf_baov::GeefHandStraatVanLokVrij(u_lok::TLokRij* Lok) {
  if (!Lok) return false;
  // A route tested free for the locomotive names it too: only a set route
  // is the one it holds.
  for (const auto& s : HandStraten)
    if (s->Lok == Lok && s->IsGezet()) {
      VrijgevenHandStraatStil(s.get());
      return true;
    }
  return false;
}

}  // namespace u_f_baov
