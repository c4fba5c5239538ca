// The hand controllers (u_handregelaars) made by the window, and what they
// reach of it.
#include "u_f_mdi_handregelaars.h"
#include "u_f_mdi_onderdelen.h"

#include <memory>
#include <string>

#include "Wissels.h"
#include "u_baanoverzicht.h"
#include "u_centralestappen.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_mdi_lokhaken.h"
#include "u_f_log.h"
#include "u_joystick.h"
#include "u_lok_handrijden.h"
#include "u_lok_klein.h"
#include "u_lok_rij.h"
#include "u_lok_stap.h"
#include "u_meldingen.h"

namespace u_f_mdi {

// The controllers own the object that answers them, and that object holds a reference to this
// window, so the window must outlive them. Calling this again replaces the earlier controllers.
void Tf_mdi::MaakHandregelaars() {
  onderdelen_->handregelaars_ = std::make_unique<u_handregelaars::THandregelaars>(
      std::make_unique<THandregelaarsOmgeving>(*this),
      u_handregelaars::THandBronnen{LokRijen, WisselDecoders, com_digitaal, Joystick()});
}

using THandVanMdi = Tf_mdi::THandregelaarsOmgeving;

void THandVanMdi::ToonMelding(const std::string& Tekst) { mdi_.ToonMelding(Tekst); }

// The station steps' own answer, as the window gives it.
bool THandVanMdi::GetSysteemNoodstop() { return mdi_.CentraleStappen().GetSysteemNoodstop(); }

// Without the log window, controller 1 answers 1 and the others answer 0.
int THandVanMdi::GeefTestHandregelaar(int Nummer) {
  return mdi_.LogWindow ? mdi_.LogWindow->GeefTestWaarde(Nummer) : (Nummer == 1 ? 1 : 0);
}

// The class name in the call picks the model's own version, passing by an override in a derived
// class.
bool THandVanMdi::IsBezetmeldpuntBezet(int Nummer) {
  return mdi_.Model().u_varrdn::TMdiModel::IsBezetmeldpuntBezet(Nummer);
}

u_varrdn::TBlok* THandVanMdi::ZoekBlok(int Nummer) { return mdi_.ZoekBlok(Nummer); }

// The three station requests from here on go to different parts: the window's side of the steps,
// the steps themselves and the station's reports.
bool THandVanMdi::MassothInitLoc(uint16_t Adres, const std::string& Formaat) {
  return mdi_.CentraleHaken().MassothInitLoc(Adres, Formaat);
}

void THandVanMdi::MassothLocOpdracht(uint16_t Adres, bool Reserveer) {
  mdi_.CentraleStappen().MassothLocOpdracht(Adres, Reserveer);
}

void THandVanMdi::EcosZetHandProtocol(uint16_t Adres, const std::string& Protocol) {
  mdi_.CentraleMeldingen().EcosZetHandProtocol(Adres, Protocol);
}

void THandVanMdi::OntkoppelHandregelaarOveral(u_varfil::TFileHand* Regelaar) {
  mdi_.LokRijenDeel().OntkoppelHandregelaarOveral(Regelaar);
}

bool THandVanMdi::IsLokAutomatisch(u_lok::TLokRij* Lok) { return u_lok::IsAutomatisch(Lok); }

int THandVanMdi::GeefAantalLokStappen(u_lok::TLokRij* Lok) { return u_lok::GeefAantalStappen(Lok); }

// Stopping, and lifting a stop below, go through the window's locomotive hooks, unlike the
// neighbours that call u_lok directly.
void THandVanMdi::StopLok(u_lok::TLokRij* Lok, int Vlaggen) { mdi_.LokHaken().StopLok(Lok, Vlaggen); }

void THandVanMdi::OpheffenStop(u_lok::TLokRij* Lok) { mdi_.LokHaken().OpheffenStop(Lok); }

void THandVanMdi::StuurOntkoppelaar(::Wissels::TOntkoppel* Ontkoppelaar) {
  if (Ontkoppelaar) Ontkoppelaar->StuurOntkoppel(false);
}

// The u_lok qualifier is needed: the bare name would find this method and call itself without end.
void THandVanMdi::VerwerkHandmatigeRoute(u_lok::TLokRij* Lok) { u_lok::VerwerkHandmatigeRoute(Lok); }

void THandVanMdi::StartOntkoppelfuncties(u_lok::TLokRij* Lok, bool Achterkant) { u_lok::Ontkoppelen(Lok, Achterkant); }

// Passes null for the locomotive, so the start has to find it through the controller and the
// blocks; a hand route, by contrast, names its own. The true stands where the hand route passes
// VerwijderHandregelaar.
void THandVanMdi::StartLokHandregelaar(u_varfil::TFileHand* Regelaar, u_varrdn::TBlok* Start, u_varrdn::TBlok* Naar) {
  mdi_.Handregelaars().StartLokHandregelaar(Regelaar, nullptr, Start, Naar, false, false, true, {});
}

// Without a layout overview no manual route is released and the call does nothing.
void THandVanMdi::GeefHandStraatVanLokVrij(u_lok::TLokRij* Lok) {
  if (mdi_.Baanoverzicht) mdi_.Baanoverzicht->GeefHandStraatVanLokVrij(Lok);
}

}  // namespace u_f_mdi
