#include "u_lok_diensten.h"

#include "u_lok_functies.h"
#include "u_lok_gebeurtenis.h"
#include "u_lok_richting.h"

#include "u_lok_automatisch.h"
#include "u_lok_blok.h"
#include "u_lok_centrale.h"
#include "u_lok_opdracht.h"
#include "u_lok_positie.h"
#include "u_lok_beperking.h"
#include "u_lok_rij.h"
#include "u_lok_stappen.h"
#include "u_lok_treintype.h"
#include "u_lok_vasteroute.h"
#include "u_lok_stoppen.h"
#include "u_varrdn.h"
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

void TLokDiensten::ZetAutomatisch(TLokRij& Rij, bool Aan, int Optie, bool Vlag) {
  u_lok::ZetAutomatisch(&Rij, Aan, Optie != 0, Vlag);
}

void TLokDiensten::ZetLicht(TLokRij& Rij, bool Aan) { u_lok::ZetLicht(Rij, Aan); }

void TLokDiensten::BepaalFunctieStanden(TLokRij& Rij) { u_lok::BepaalFunctieStanden(Rij); }

void TLokDiensten::VolgRichtingFuncties(TLokRij& Rij) { u_lok::BepaalFunctieStanden(Rij); }

std::string TLokDiensten::MaakTijdCode(int64_t Ms) { return u_lok::MaakTijdCode(Ms); }

void TLokDiensten::PlanFunctieSchakeling(TLokRij& Rij, const std::string& Opdracht, bool Houden) {
  u_lok::PlanFunctieSchakeling(Rij, Opdracht, Houden);
}

bool TLokDiensten::IsCentraleActief() { return u_varrdn::f_mdi && u_varrdn::f_mdi->CentraleKoppeling; }

uint8_t TLokDiensten::BepaalStapBijSnelheid(const TLokRij& Rij, int Kmh, bool NietBoven) const {
  return u_lok::BepaalStapBijSnelheid(&Rij, Kmh, NietBoven);
}

void TLokDiensten::BepaalLichtModus(TLokRij& Rij) { u_lok::BepaalLichtModus(&Rij); }

void TLokDiensten::ControleerSnelheden(TLokRij& Rij) { u_lok::ControleerSnelheden(&Rij); }

uint8_t TLokDiensten::GeefHuidigeStap(const TLokRij& Rij) const { return u_lok::GeefHuidigeStap(Rij); }

uint8_t TLokDiensten::GeefGewensteStap(const TLokRij& Rij) const { return u_lok::GeefGewensteStap(Rij); }

int TLokDiensten::GeefTreinlengte(const TLokRij& Rij) const { return Rij.TreinLengte; }

bool TLokDiensten::MagKeren(TLokRij& Rij, u_varrdn::TBlok* Blok) { return u_lok::MagKeren(Rij, Blok, nullptr); }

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

void TLokDiensten::OntkoppelHandregelaar(TLokRij& Rij) { u_lok::OntkoppelHandregelaar(Rij); }

void TLokDiensten::StuurStapNaarStuurstand(TLokRij& Rij) { u_lok::StuurStapNaarStuurstand(&Rij, nullptr); }

void TLokDiensten::ZetMeetrit(TLokRij& Rij, bool Aan) { Rij.Meetrit = Aan; }

bool TLokDiensten::StaatStil(const TLokRij& Rij) const { return u_lok::StaatStil(Rij); }

// ---- control step ----
bool TLokDiensten::IsGestopt(const TLokRij& Rij) const { return Rij.AutomatischeStop || Rij.HandmatigeStop; }

bool TLokDiensten::MagReserveren(TLokRij& Rij) { return !Rij.RouteZoeken; }
// ---- end control step ----

// ---- Detector progress, stopping in a block and departure ----

void TLokDiensten::StopRemmenLeren(TLokRij& Rij) {
  Rij.Remgegeven = nullptr;
  Rij.RemStartTijd = u_tick::kNietGewapend;
  Rij.RemTeller = 0;
}

void TLokDiensten::VerwijderStuurstand(TLokRij& Rij) {
  if (!Rij.Stuurstand) return;
  Rij.Stuurstand = nullptr;
  Rij.StuurstandFuncties.clear();
  Rij.FunctiesGewijzigd = true;
}

bool TLokDiensten::MagRemmenLeren(const TLokRij& Rij) const { return Rij.LeerRemmen && !Rij.Handregelaar; }

int TLokDiensten::GeefStapInterval(TLokRij& Rij, int Soort) {
  if (Soort < 0 || Soort > 3) return 0;
  return Rij.StapTijden[static_cast<size_t>(Soort)][Rij.Vooruit ? 1 : 0];
}

int TLokDiensten::GeefBlokStap(TLokRij& Rij, int Soort) { return GeefSnelheidsStap(&Rij, Soort); }
// ---- toestand
void TLokDiensten::ZetGewensteStap(TLokRij& Rij, uint8_t Stap, bool) { Rij.GewensteStap = Stap; }

void TLokDiensten::WisBlokModuleKeten(TLokRij& Rij) { Rij.BlokModuleKeten().clear(); }

void TLokDiensten::ZetFunctieGewenst(TLokRij&, int, bool) {}

void TLokDiensten::ZetFunctieLetterGewenst(TLokRij& Rij, const std::string& Letter, bool Aan) {
  if (TLokFunc* f = ZoekFunctie(&Rij, Letter)) f->Aan = Aan;
}

int TLokDiensten::GeefOpstelVertraagSoort(u_varrdn::TBlok* Blok) {
  if (!Blok || !Blok->OpstelSpoor || !u_varrdn::f_mdi) return 0;
  return u_varrdn::f_mdi->GeefOpstelVertraagSoort(Blok->OpstelSpoor);
}

void TLokDiensten::OpheffenStop(TLokRij& Rij) { u_lok::OpheffenStop(&Rij); }
// ---- end toestand

}  // namespace u_lok
