#include "u_lok_diensten.h"

#include <cstdlib>

#include "u_lok_blok.h"
#include "u_lok_centrale.h"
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
  // Walk the steps from 0 up (never beyond the table); a later step wins a
  // tie, an exact match ends the walk, and with NietBoven the first faster
  // step ends it too.
  int hoogste = GeefAantalStappen(&Rij);
  int beste = 0;
  int besteAfstand = -1;
  for (int stap = 0; stap <= hoogste && stap < static_cast<int>(Rij.Snelheid.size()); ++stap) {
    int snelheid = Rij.Snelheid[static_cast<size_t>(stap)];
    if (NietBoven && snelheid > Kmh) break;
    int afstand = std::abs(snelheid - Kmh);
    if (besteAfstand < 0 || afstand <= besteAfstand) {
      beste = stap;
      besteAfstand = afstand;
    }
    if (afstand == 0) break;
  }
  if (Kmh != 0 && beste < 1) beste = 1;
  return static_cast<uint8_t>(beste);
}

double TLokDiensten::BepaalStopParameter(TLokRij& Rij, u_varrdn::TBlok* Blok, int Soort) {
  return BepaalStopParameters(Rij, Blok, Soort);
}

void TLokDiensten::ZetTreintype(TLokRij& Rij, int32_t TypeId) { u_lok::ZetTreintype(Rij, TypeId); }

void TLokDiensten::BouwBeperkingen(TLokRij& Rij) { u_lok::BouwBeperkingen(Rij); }

int TLokDiensten::GeefTreinlengte(TLokRij& Rij) { return Rij.TreinLengte; }

bool TBlokDiensten::HeeftVariabeleMinimum(u_varrdn::TBlok* Blok) { return Blok && Blok->BerekendeStopplaats; }

int TBlokDiensten::GeefVrijeLengteZonderLok(u_varrdn::TBlok* Blok) { return Blok ? Blok->Lengte : 0; }

void TLokDiensten::OntkoppelHandregelaar(TLokRij& Rij) {
  Rij.WachtendeHandregelaar = nullptr;
  Rij.Handregelaar = nullptr;
  Rij.KoppelBlok1 = nullptr;
  Rij.KoppelBlok2 = nullptr;
}

}  // namespace u_lok
