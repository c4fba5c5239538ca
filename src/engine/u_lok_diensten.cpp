#include "u_lok_diensten.h"

#include "u_lok_blok.h"
#include "u_lok_centrale.h"
#include "u_lok_opdracht.h"
#include "u_lok_rij.h"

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

bool TLokDiensten::HeeftBovenleidingNodig(const TLokRij& Rij) const { return Rij.Elektrisch; }

void TLokDiensten::OntkoppelHandregelaar(TLokRij& Rij) {
  Rij.WachtendeHandregelaar = nullptr;
  Rij.Handregelaar = nullptr;
  Rij.KoppelBlok1 = nullptr;
  Rij.KoppelBlok2 = nullptr;
}

}  // namespace u_lok
