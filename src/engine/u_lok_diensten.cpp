/*
 * Keeps the three service objects through which engine code reaches the blocks, the command
 * station and the locomotive operations, and supplies default behaviour for two of them. Each
 * service has a pointer that starts at a built-in default object and can be redirected by its Zet
 * function, so the accessors can hand out a reference without a null test. The locomotive defaults
 * largely pass the call on to the free functions of u_lok, adapting argument types and filling in
 * fixed arguments on the way. The block defaults put the question to the block itself and give a
 * fixed answer when there is no block. Defaults that need the main window read u_varrdn::f_mdi at
 * each call and do without it while it is null.
 */
#include "u_lok_diensten.h"

#include "U_basis.h"

#include "u_lok_functies.h"
#include "u_lok_gebeurtenis.h"
#include "u_lok_richting.h"

#include "u_lok_automatisch.h"
#include "u_lok_klein.h"
#include "u_lok_melders.h"
#include "u_lok_remmen.h"
#include "u_lok_reserveer.h"
#include "u_lok_routedata.h"
#include "u_lok_snelheid.h"
#include "u_lok_stop.h"
#include "u_lok_vertrek.h"
#include "u_varrdn_bezet.h"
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
#include "u_lok_tractie.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace u_lok {

namespace {
TBlokDiensten standaardBlok;
TCentraleDiensten standaardCentrale;
TLokDiensten standaardLok;
// These pointers take the address of a static object, so they are set before any constructor of a
// global object runs and are not null at any moment.
TBlokDiensten* blokDiensten = &standaardBlok;
TCentraleDiensten* centraleDiensten = &standaardCentrale;
TLokDiensten* lokDiensten = &standaardLok;
}  // namespace

// The reference is to the object installed at this moment. A caller that stores it keeps using
// that object after another one is installed, so it is better fetched anew for each use.
TBlokDiensten& BlokDiensten() { return *blokDiensten; }
// Only the pointer is kept. Whoever installs an object must call this with null, or with a
// successor, before destroying it, or later calls would go through a dangling pointer.
void ZetBlokDiensten(TBlokDiensten* Diensten) { blokDiensten = Diensten ? Diensten : &standaardBlok; }

TCentraleDiensten& CentraleDiensten() { return *centraleDiensten; }
void ZetCentraleDiensten(TCentraleDiensten* Diensten) {
  centraleDiensten = Diensten ? Diensten : &standaardCentrale;
}

TLokDiensten& LokDiensten() { return *lokDiensten; }
void ZetLokDiensten(TLokDiensten* Diensten) { lokDiensten = Diensten ? Diensten : &standaardLok; }

void TLokDiensten::ZetAutomatisch(TLokRij& Rij, bool Aan, int Optie, bool Vlag) {
  // The u_lok:: prefix is needed here and in the methods below that share their name with a free
  // function: without it the lookup stops at the member itself. Optie is reduced to yes or no, so
  // 1 and 2 have the same effect.
  u_lok::ZetAutomatisch(&Rij, Aan, Optie != 0, Vlag);
}

void TLokDiensten::ZetLicht(TLokRij& Rij, bool Aan) { u_lok::ZetLicht(Rij, Aan); }

bool TLokDiensten::HeeftRouteInfo(const u_varfil::TFileDrgl& Route) {
  return U_basis::LeesTreinrouteInfo(Route.id, nullptr);
}

void TLokDiensten::BepaalFunctieStanden(TLokRij& Rij) { u_lok::BepaalFunctieStanden(Rij); }

// Runs the same routine as BepaalFunctieStanden, so the function states are determined as a whole
// and a change to that routine affects both methods.
void TLokDiensten::VolgRichtingFuncties(TLokRij& Rij) { u_lok::BepaalFunctieStanden(Rij); }

std::string TLokDiensten::MaakTijdCode(int64_t Ms) { return u_lok::MaakTijdCode(Ms); }

void TLokDiensten::PlanFunctieSchakeling(TLokRij& Rij, const std::string& Opdracht, bool Houden) {
  u_lok::PlanFunctieSchakeling(Rij, Opdracht, Houden);
}

// Without a main window the answer is false, as if no station were linked.
bool TLokDiensten::IsCentraleActief() { return u_varrdn::f_mdi && u_varrdn::f_mdi->CentraleKoppeling; }

uint8_t TLokDiensten::BepaalStapBijSnelheid(const TLokRij& Rij, int Kmh, bool NietBoven) const {
  return u_lok::BepaalStapBijSnelheid(&Rij, Kmh, NietBoven);
}

void TLokDiensten::BepaalLichtModus(TLokRij& Rij) { u_lok::BepaalLichtModus(&Rij); }

void TLokDiensten::ControleerSnelheden(TLokRij& Rij) { u_lok::ControleerSnelheden(&Rij); }

uint8_t TLokDiensten::GeefHuidigeStap(const TLokRij& Rij) const { return u_lok::GeefHuidigeStap(Rij); }

uint8_t TLokDiensten::GeefGewensteStap(const TLokRij& Rij) const { return u_lok::GeefGewensteStap(Rij); }

int TLokDiensten::GeefTreinlengte(const TLokRij& Rij) const { return u_lok::GeefTreinlengte(Rij); }

bool TLokDiensten::MagKeren(TLokRij& Rij, u_varrdn::TBlok* Blok) { return u_lok::MagKeren(Rij, Blok, nullptr); }

bool TLokDiensten::ControleerBlokVerbod(TLokRij& Rij, u_varrdn::TBlok* Naar, u_varrdn::TBlok* Van, int Modus,
                                        const void* Uitgang) {
  // Any Modus other than 0 makes conditional restrictions count. The remaining arguments are
  // fixed: the current fixed-route step, no destination-only blocks, and an empty path text, which
  // leaves the combined bans out. Uitgang must really point to a TBlokUitgang or be null, because
  // the cast from a void pointer checks nothing.
  return u_lok::ControleerBlokVerbod(Rij, Naar, Van, Modus != 0, kHuidigeStap, false, {},
                                     static_cast<const u_varrdn::TBlokUitgang*>(Uitgang), Rij.VorigBlok);
}

void TLokDiensten::VoerActiesUit(TLokRij& Rij, const std::string& Sleutel, int Merk, bool Vlag) {
  u_lok::VoerActiesUit(Rij, Sleutel, Merk, Vlag);
}

void TLokDiensten::ZetStilstaandVlag(TLokRij& Rij, bool Waarde) { u_lok::ZetStilstaandVlag(Rij, Waarde); }

bool TLokDiensten::HeeftBovenleidingNodig(const TLokRij& Rij) const { return u_lok::HeeftBovenleidingNodig(Rij); }
double TLokDiensten::BepaalStopParameter(TLokRij& Rij, u_varrdn::TBlok* Blok, int Soort) {
  return BepaalStopParameters(Rij, Blok, Soort);
}

void TLokDiensten::ZetTreintype(TLokRij& Rij, int32_t TypeId) { u_lok::ZetTreintype(Rij, TypeId); }

// Uses the default mode without an overview, so the text returned by the free function is empty
// and can be dropped.
void TLokDiensten::BouwBeperkingen(TLokRij& Rij) { u_lok::BouwBeperkingen(Rij); }


bool TBlokDiensten::HeeftVariabeleMinimum(u_varrdn::TBlok* Blok) { return Blok && Blok->BerekendeStopplaats; }

bool TBlokDiensten::SchakelKortLang(u_varrdn::TBlok* Blok, int Lengte, bool Kort) {
  return Blok && Blok->SchakelKortLang(Lengte, Kort);
}

int TBlokDiensten::GeefVrijeLengteLok(u_varrdn::TBlok* Blok, TLokRij& Rij) {
  return Blok ? Blok->GeefVrijeLengteLok(&Rij, 0) : 0;
}

bool TBlokDiensten::HeeftHerkomstNaar(u_varrdn::TBlok* Eind, u_varrdn::TBlok* Start, u_varrdn::TBlok* Via) {
  // The block's own method takes Via before Start, the reverse of this signature. Both are TBlok
  // pointers, so the compiler would not notice a swap.
  return Eind && Eind->HeeftHerkomstNaar(Via, Start);
}

std::string TBlokDiensten::GeefHerkomstenNaar(u_varrdn::TBlok* Eind, u_varrdn::TBlok* Start, u_varrdn::TBlok* Via) {
  // The 1 asks for the first from-block only; here too Via goes before Start.
  return Eind ? Eind->GeefHerkomstenNaar(1, Via, Start) : std::string();
}

// The run record is left unnamed because the block's own answer does not depend on it; an
// installed service can take it into account.
bool TBlokDiensten::IsMinSnelheidVariabel(u_varrdn::TBlok* Blok, TLokRij&) {
  return Blok && Blok->IsMinSnelheidVariabel();
}

// Here a missing block gives true, unlike the yes/no defaults above, which give false: no block
// means that no other locomotive can hold it.
bool TBlokDiensten::IsVanEigenLok(u_varrdn::TBlok* Blok, TLokRij&) { return !Blok || Blok->IsVanEigenLok(); }

// Without a block the length is 0 cm, so a train of any length above 0 does not fit.
int TBlokDiensten::GeefVrijeLengteZonderLok(u_varrdn::TBlok* Blok) { return Blok ? Blok->GeefVrijeLengteZonderLok() : 0; }

void TLokDiensten::OntkoppelHandregelaar(TLokRij& Rij) { u_lok::OntkoppelHandregelaar(Rij); }

void TLokDiensten::StuurStapNaarStuurstand(TLokRij& Rij) { u_lok::StuurStapNaarStuurstand(&Rij, nullptr); }

void TLokDiensten::ZetMeetrit(TLokRij& Rij, bool Aan) { u_lok::ZetMeetrit(&Rij, Aan); }

bool TLokDiensten::StaatStil(const TLokRij& Rij) const { return u_lok::StaatStil(Rij); }

// ---- control step ----
bool TLokDiensten::IsGestopt(const TLokRij& Rij) const { return Rij.AutomatischeStop || Rij.HandmatigeStop; }

bool TLokDiensten::MagReserveren(TLokRij& Rij) { return !Rij.RouteZoeken; }
// ---- end control step ----

// ---- Detector progress, stopping in a block and departure ----

void TLokDiensten::StopRemmenLeren(TLokRij& Rij) { u_lok::StopRemmenLeren(Rij); }

void TLokDiensten::VerwijderStuurstand(TLokRij& Rij) { u_lok::VerwijderStuurstand(Rij); }

bool TLokDiensten::MagRemmenLeren(const TLokRij& Rij) const { return u_lok::MagRemmenLeren(Rij); }

int TLokDiensten::GeefStapInterval(TLokRij& Rij, int Soort) { return u_lok::GeefStapInterval(Rij, Soort); }

int TLokDiensten::GeefBlokStap(TLokRij& Rij, int Soort) { return u_lok::GeefBlokStap(Rij, Soort); }
// ---- toestand
void TLokDiensten::ZetGewensteStap(TLokRij& Rij, uint8_t Stap, bool Direct) {
  u_lok::ZetGewensteStap(Rij, Stap, true);
  // Copies the stored GewensteStap and not the argument, so the current and the desired step are
  // equal afterwards even if the call above stored another value than Stap. The order matters for
  // that reason.
  if (Direct) Rij.Stap = Rij.GewensteStap;
}

void TLokDiensten::WisBlokModuleKeten(TLokRij& Rij) { u_lok::WisBlokModuleKeten(Rij); }

void TLokDiensten::StartBlokModuleKeten(TLokRij& Rij) { u_lok::StartBlokModuleKeten(Rij); }

void TLokDiensten::ZetFunctieGewenst(TLokRij& Rij, int Nummer, bool Aan) {
  // The range is tested before the narrowing cast; without it 256 would switch function 0 and -1
  // would switch function 255.
  if (Nummer >= 0 && Nummer <= 255) u_lok::ZetFunctieGewenst(Rij, static_cast<uint8_t>(Nummer), Aan);
}

void TLokDiensten::ZetFunctieLetterGewenst(TLokRij& Rij, const std::string& Letter, bool Aan) {
  // An unknown letter is ignored. For a known one only the Aan field of the function changes;
  // nothing is sent from here.
  if (TLokFunc* f = ZoekFunctie(&Rij, Letter)) f->Aan = Aan;
}

int TLokDiensten::GeefOpstelVertraagSoort(u_varrdn::TBlok* Blok) {
  // Code 0 covers three cases alike: no block, a block outside any siding group, and no main
  // window to ask.
  if (!Blok || !Blok->OpstelSpoor || !u_varrdn::f_mdi) return 0;
  return u_varrdn::f_mdi->GeefOpstelVertraagSoort(Blok->OpstelSpoor);
}

void TLokDiensten::OpheffenStop(TLokRij& Rij) { u_lok::OpheffenStop(&Rij); }
// ---- end toestand

// ---- The control step's operations, each the engine's own routine ----

bool TLokDiensten::IsVerwerkMoment(TLokRij& Rij) { return u_lok::IsVerwerkMoment(&Rij); }

void TLokDiensten::ControleerAantalStappen(TLokRij& Rij, bool FunctieAdres) {
  u_lok::ControleerAantalStappen(Rij, FunctieAdres);
}

bool TLokDiensten::IsStapControleActief() { return u_varrdn::f_mdi && u_varrdn::f_mdi->IsVerbonden(); }

void TLokDiensten::MassothLocOpdracht(TLokRij& Rij, bool Claim) {
  // Decoder address 0 is treated as having no decoder, so neither a claim nor a release is sent
  // for it.
  if (u_varrdn::f_mdi && Rij.DecoderAdres != 0) u_varrdn::f_mdi->MassothLocOpdracht(Rij.DecoderAdres, Claim);
}

void TLokDiensten::VerwerkFunctieSchakelingen(TLokRij& Rij) { u_lok::VerwerkFunctieSchakelingen(Rij); }

// The cast keeps the low eight bits only, so Soort must lie within 0 to 255; 257 would arrive as
// 1.
void TLokDiensten::StopLok(TLokRij& Rij, int Soort) { u_lok::StopLok(&Rij, static_cast<uint8_t>(Soort)); }

// Routines that take a pointer receive the address of the reference, so from this class they are
// not handed a null run record.
void TLokDiensten::VerwerkWachttijd(TLokRij& Rij) { u_lok::VerwerkWachttijd(&Rij); }

void TLokDiensten::VerwerkVertrek(TLokRij& Rij) { u_lok::VerwerkVertrek(&Rij); }

void TLokDiensten::VerwerkBezetmeldingen(TLokRij& Rij) { u_lok::VerwerkBezetmeldingen(&Rij); }

void TLokDiensten::BepaalSnelheid(TLokRij& Rij) { u_lok::BepaalSnelheid(Rij); }

bool TLokDiensten::IsBezig(const TLokRij& Rij) const { return u_lok::IsBezig(&Rij); }

void TLokDiensten::ControleerPuntBezet(TLokRij& Rij) { u_lok::ControleerPuntBezet(&Rij); }

bool TLokDiensten::IsStartKlaar(TLokRij& Rij) { return u_lok::IsStartKlaar(&Rij); }

u_varrdn::TBlok* TLokDiensten::ReserveerBlokken(TLokRij& Rij, int Modus, u_varrdn::TBlok* VanBlok,
                                                u_varrdn::TBlok* Doel, int32_t StapIndex, bool RouteGestart,
                                                uint8_t NogDoorrijden, const std::string& Keten,
                                                const std::string& Gepasseerd, u_varrdn::TBlok* Blok) {
  // The arguments go on in the same order. Keten and Gepasseerd are both strings, and VanBlok,
  // Doel and Blok are all block pointers, so an exchange would compile without a warning.
  return u_lok::ReserveerBlokken(Rij, Modus, VanBlok, Doel, StapIndex, RouteGestart, NogDoorrijden, Keten, Gepasseerd,
                                 Blok);
}

void TLokDiensten::NaarVolgendBlok(TLokRij& Rij) { u_lok::NaarVolgendBlok(&Rij); }

void TLokDiensten::ZoekEersteEchtePunt(TLokRij& Rij) { u_lok::ZoekEersteEchtePunt(&Rij); }

void TLokDiensten::VoerTreinGebeurtenisUit(TLokRij& Rij, int Code, u_varrdn::TBlok* Blok, u_varrdn::TBlok* VanBlok) {
  u_lok::VoerTreinGebeurtenisUit(Rij, Code, Blok, VanBlok);
}

void TLokDiensten::KeerRichting(TLokRij& Rij) { u_lok::KeerRichting(Rij); }

void TLokDiensten::LichtAanBijRijden(TLokRij& Rij) { u_lok::LichtAanBijRijden(Rij); }

void TLokDiensten::Ontkoppelen(TLokRij& Rij, bool Richting) { u_lok::Ontkoppelen(&Rij, Richting); }

bool TLokDiensten::IsVertrekSignaalAan(TLokRij& Rij) { return u_lok::IsVertrekSignaalAan(&Rij); }

void TLokDiensten::StopLokInBlok(TLokRij& Rij) { u_lok::StopLokInBlok(&Rij); }

void TLokDiensten::ZetPuntBewaking(TLokRij& Rij) { u_lok::ZetPuntBewaking(&Rij); }

void TLokDiensten::OpheffenWisselstraatBeperking(TLokRij& Rij) { u_lok::OpheffenWisselstraatBeperking(&Rij); }

void TLokDiensten::ActiveerSnelheidspunt(TLokRij& Rij) { u_lok::ActiveerSnelheidspunt(&Rij); }

bool TLokDiensten::IsBezetmeldpuntBezet(const std::string& Punt) {
  // Number 0 stands for a text that yields no point. That case, a missing main window and a number
  // the model does not know are all reported as not occupied.
  const int nummer = GeefPuntNummer(Punt);
  if (nummer == 0 || !u_varrdn::f_mdi) return false;
  const u_varrdn::TBezet* punt = u_varrdn::f_mdi->BezetVanNummer(nummer);
  return punt && punt->Bezet;
}

bool TLokDiensten::TelGoedGeremd(TLokRij& Rij, bool Goed, const std::string& Tekst) {
  return u_lok::TelGoedGeremd(Rij, Goed, Tekst);
}

void TLokDiensten::ZoekRemgegevenVoorLok(TLokRij& Rij, u_varrdn::TBlok* VanBlok, const std::string& Achtervoegsel) {
  u_lok::ZoekRemgegevenVoorLok(Rij, VanBlok, Achtervoegsel);
}

void TLokDiensten::VerhoogRemsnelheid(TLokRij& Rij) { u_lok::VerhoogRemsnelheid(Rij); }

void TLokDiensten::LogRemmen(TLokRij& Rij, const std::string& Tekst) { u_lok::LogRemmen(Rij, Tekst); }

bool TLokDiensten::ControleerFunctieVoorwaarde(TLokRij& Rij) { return u_lok::ControleerFunctieVoorwaarde(&Rij); }

bool TLokDiensten::ControleerGemistePunten(TLokRij& Rij, u_varrdn::TBezet* Punt) {
  // The free function reports through its third argument, a reference. Starting at false gives a
  // defined answer when it returns without writing to it.
  bool gevonden = false;
  u_lok::ControleerGemistePunten(&Rij, Punt, gevonden);
  return gevonden;
}

}  // namespace u_lok
