// The hand-route services: answered through the live diagram (its hand
// points and manual routes) and the program around them.
#include "u_handroutes.h"

#include "u_baanoverzicht.h"
#include "u_lok.h"
#include "u_lok_automatisch.h"
#include "u_lok_positie.h"
#include "u_lok_rij.h"
#include "u_lok_stappen.h"
#include "u_lok_stoppen.h"
#include "u_varrdn_blok.h"

namespace u_handroutes {

namespace {

// The end of the hand route of a locomotive without a controller: the
// route's own locomotive goes. Asking the controllers, as a start by a
// controller does, would send another controller's standing locomotive to
// the end block instead (or give up on two of them). From the choice on it
// is a controller's start.
void HandrouteStartEigenLok(u_baanoverzicht::TBaanoverzicht* Baan, u_lok::TLokRij& Lok, u_varrdn::TBlok* Start,
                            u_varrdn::TBlok* Doel, bool VerwijderHandregelaar) {
  if (!Start || u_lok::IsAutomatisch(&Lok)) return;
  if (u_lok::GeefHuidigBlok(&Lok) != Start && !Start->IsVrijVoorLok(&Lok, 2)) return;
  if (Baan) Baan->GeefHandStraatVanLokVrij(&Lok);
  if (VerwijderHandregelaar) u_lok::ZetHandregelaar(Lok, nullptr);
  u_lok::StopLok(&Lok, 4);
  u_lok::ZetInBlok(&Lok, Start);
  if (Doel)
    u_lok::ZetNaarBlok(&Lok, Doel, false);
  else
    u_lok::StartAutomatischRijden(&Lok, 0, 0, {});
}

}  // namespace

void THandroutes::Koppel() { u_lok::ZetHandrouteDiensten(this); }

void THandroutes::Ontkoppel() {
  if (&u_lok::HandrouteDiensten() == this) u_lok::ZetHandrouteDiensten(nullptr);
}

u_f_baov::THandPuntExtra* THandroutes::GeefHandpunt(const std::string& Nummer) {
  u_baanoverzicht::TBaanoverzicht* baan = omgeving_->Baanoverzicht();
  return baan ? baan->AlsHandPuntExtra(omgeving_->GeefHandpunt(Nummer)) : nullptr;
}

bool THandroutes::IsHandpuntBezet(u_f_baov::THandPuntExtra* Punt) {
  u_baanoverzicht::TBaanoverzicht* baan = omgeving_->Baanoverzicht();
  return Punt && baan && baan->IsHandPuntBezet(Punt);
}

void THandroutes::ZetHandpuntRoute(u_f_baov::THandPuntExtra* Punt, u_varfil::TFileHatr* Route) {
  u_baanoverzicht::TBaanoverzicht* baan = omgeving_->Baanoverzicht();
  if (Punt && baan) baan->ZetHandPuntRoute(Punt, Route);
}

void THandroutes::KiesHandmatigeRoute(u_f_baov::THandPuntExtra* Van, u_f_baov::THandPuntExtra* Naar) {
  if (u_baanoverzicht::TBaanoverzicht* baan = omgeving_->Baanoverzicht()) baan->KiesHandmatigeRoute(Van, Naar, true);
}

void THandroutes::StartLok(u_lok::TLokRij& Lok, u_varrdn::TBlok* Start, u_varrdn::TBlok* Doel,
                           bool VerwijderHandregelaar) {
  // A locomotive on a hand controller names its own: the standing
  // locomotive of another controller must not be the one that goes, nor
  // make the start give up as a second candidate.
  if (Lok.Handregelaar)
    omgeving_->StartLokHandregelaar(Lok.Handregelaar, &Lok, Start, Doel, VerwijderHandregelaar);
  else
    HandrouteStartEigenLok(omgeving_->Baanoverzicht(), Lok, Start, Doel, VerwijderHandregelaar);
}

}  // namespace u_handroutes
