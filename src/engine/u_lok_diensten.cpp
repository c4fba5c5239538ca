#include "u_lok_diensten.h"

#include "u_lok_blok.h"
#include "u_lok_centrale.h"
#include "u_lok_opdracht.h"
#include "u_lok_positie.h"
#include "u_lok_beperking.h"
#include "u_lok_rij.h"
#include "u_lok_treintype.h"
#include "u_lok_vasteroute.h"
#include "u_varrdn_blok.h"

namespace u_lok {

namespace {
TBlokDiensten standaardBlok;
TCentraleDiensten standaardCentrale;
TLokDiensten standaardLok;
TBlokDiensten* blokDiensten = &standaardBlok;
TCentraleDiensten* centraleDiensten = &standaardCentrale;
TLokDiensten* lokDiensten = &standaardLok;
}  // namespace

TBlokDiensten& BlokDiensten() { return *blokDiensten; }
void ZetBlokDiensten(TBlokDiensten* Diensten) { blokDiensten = Diensten ? Diensten : &standaardBlok; }

TCentraleDiensten& CentraleDiensten() { return *centraleDiensten; }
void ZetCentraleDiensten(TCentraleDiensten* Diensten) {
  centraleDiensten = Diensten ? Diensten : &standaardCentrale;
}

TLokDiensten& LokDiensten() { return *lokDiensten; }
void ZetLokDiensten(TLokDiensten* Diensten) { lokDiensten = Diensten ? Diensten : &standaardLok; }

void TLokDiensten::ZetAutomatisch(TLokRij& Rij, bool Aan, int, bool) { Rij.Automatisch = Aan; }

void TLokDiensten::ZetLicht(TLokRij& Rij, bool Aan) { Rij.LichtStand = Aan; }

uint8_t TLokDiensten::BepaalStapBijSnelheid(const TLokRij& Rij, int Kmh, bool NietBoven) const {
  return u_lok::BepaalStapBijSnelheid(&Rij, Kmh, NietBoven);
}

void TLokDiensten::BepaalLichtModus(TLokRij& Rij) { u_lok::BepaalLichtModus(&Rij); }

void TLokDiensten::ControleerSnelheden(TLokRij& Rij) { u_lok::ControleerSnelheden(&Rij); }

uint8_t TLokDiensten::GeefHuidigeStap(const TLokRij& Rij) const { return Rij.Stap; }

uint8_t TLokDiensten::GeefGewensteStap(const TLokRij& Rij) const { return Rij.GewensteStap; }

int TLokDiensten::GeefTreinlengte(const TLokRij& Rij) const { return Rij.TreinLengte; }

bool TLokDiensten::MagKeren(TLokRij& Rij, u_varrdn::TBlok* Blok) {
  return Rij.Keren && (!Blok || Blok->MagKeren());
}

bool TLokDiensten::ControleerBlokVerbod(TLokRij& Rij, u_varrdn::TBlok* Naar, u_varrdn::TBlok* Van, int Modus,
                                        const void* Uitgang) {
  return u_lok::ControleerBlokVerbod(Rij, Naar, Van, Modus != 0, kHuidigeStap, false, {},
                                     static_cast<const u_varrdn::TBlokUitgang*>(Uitgang), Rij.VorigBlok);
}

void TLokDiensten::VoerActiesUit(TLokRij& Rij, const std::string& Sleutel, int Merk, bool Vlag) {
  u_lok::VoerActiesUit(Rij, Sleutel, Merk, Vlag);
}

void TLokDiensten::ZetStilstaandVlag(TLokRij& Rij, bool Waarde) { u_lok::ZetStilstaandVlag(Rij, Waarde); }

bool TLokDiensten::HeeftBovenleidingNodig(const TLokRij& Rij) const { return Rij.Elektrisch; }
double TLokDiensten::BepaalStopParameter(TLokRij& Rij, u_varrdn::TBlok* Blok, int Soort) {
  return BepaalStopParameters(Rij, Blok, Soort);
}

void TLokDiensten::ZetTreintype(TLokRij& Rij, int32_t TypeId) { u_lok::ZetTreintype(Rij, TypeId); }

void TLokDiensten::BouwBeperkingen(TLokRij& Rij) { u_lok::BouwBeperkingen(Rij); }


bool TBlokDiensten::HeeftVariabeleMinimum(u_varrdn::TBlok* Blok) { return Blok && Blok->BerekendeStopplaats; }

bool TBlokDiensten::SchakelKortLang(u_varrdn::TBlok* Blok, int Lengte, bool Kort) {
  return Blok && Blok->SchakelKortLang(Lengte, Kort);
}

int TBlokDiensten::GeefVrijeLengteLok(u_varrdn::TBlok* Blok, TLokRij& Rij) {
  return Blok ? Blok->GeefVrijeLengteLok(&Rij, 0) : 0;
}

bool TBlokDiensten::HeeftHerkomstNaar(u_varrdn::TBlok* Eind, u_varrdn::TBlok* Start, u_varrdn::TBlok* Via) {
  return Eind && Eind->HeeftHerkomstNaar(Via, Start);
}

std::string TBlokDiensten::GeefHerkomstenNaar(u_varrdn::TBlok* Eind, u_varrdn::TBlok* Start, u_varrdn::TBlok* Via) {
  return Eind ? Eind->GeefHerkomstenNaar(1, Via, Start) : std::string();
}

bool TBlokDiensten::IsMinSnelheidVariabel(u_varrdn::TBlok* Blok, TLokRij&) {
  return Blok && Blok->IsMinSnelheidVariabel();
}

bool TBlokDiensten::IsVanEigenLok(u_varrdn::TBlok* Blok, TLokRij&) { return !Blok || Blok->IsVanEigenLok(); }

int TBlokDiensten::GeefVrijeLengteZonderLok(u_varrdn::TBlok* Blok) { return Blok ? Blok->GeefVrijeLengteZonderLok() : 0; }

void TLokDiensten::VerwijderStuurstand(TLokRij& Rij) {
  if (!Rij.Stuurstand) return;
  Rij.Stuurstand = nullptr;
  Rij.StuurstandFuncties.clear();
  Rij.FunctiesGewijzigd = true;
}

void TLokDiensten::OntkoppelHandregelaar(TLokRij& Rij) {
  Rij.WachtendeHandregelaar = nullptr;
  Rij.Handregelaar = nullptr;
  Rij.KoppelBlok1 = nullptr;
  Rij.KoppelBlok2 = nullptr;
}

}  // namespace u_lok
