#include "u_varrdn.h"

#include "berichten.h"
// ---- Blocks, feedback modules and occupancy points
#include <algorithm>
#include <climits>

#include "U_basis.h"
#include "ansi.h"
#include "u_prcfil.h"
#include "u_testvenster.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_groep.h"
#include "u_varfil_overig.h"
#include "u_varrdn_lok.h"
#include "u_varrdn_acti.h"
#include "u_varrdn_opstel.h"
#include "u_varrdn_tableau.h"
// ---- end blocks, feedback modules and occupancy points

namespace u_varrdn {

TMdiModel* f_mdi = nullptr;

TMdiModel::TMdiModel() = default;

TMdiModel::~TMdiModel() {
  VrijgevenModelLijsten();
  if (f_mdi == this) f_mdi = nullptr;
}

void TMdiModel::ToonMelding(const std::string& Tekst) { platform::ToonMelding(Tekst); }

void TMdiModel::VoegMeldingToe(const std::string& Tekst) { platform::LogRegel(Tekst); }

void TMdiModel::SchrijfLog(uint32_t, const std::string& Tekst) { platform::LogRegel(Tekst); }

// Services for the engine's run records: inert until the main window overrides them.
void TMdiModel::SorteerLokken(u_lok::TLokRij*) {}
void TMdiModel::VerversLokOverzicht(u_lok::TLokRij*) {}
int TMdiModel::GeefActieNummer(TActiObject* Actie) { return Actie ? Actie->Id : 0; }
std::string TMdiModel::GeefActieOmschrijving(TActiObject* Actie) { return Actie ? Actie->Naam : std::string(); }

void TMdiModel::VergeetLokRij(u_lok::TLokRij* Lok) {
  std::erase(VerhoogdeVoorrang, Lok);
  // Actions and siding groups keep run records of their own.
  for (TActiObject* a : Acties) a->VergeetLok(Lok);
  for (TActiObject* a : TijdActies) a->VergeetLok(Lok);
  for (TOpstelSpoor* g : Blokgroepen) g->VergeetLok(Lok);
  // ---- Siding groups: the blocks keep the record for a group, a preference
  // and a traction too (saved with the block state).
  for (TBlok* b : Blokken) {
    if (!b) continue;
    if (b->GroepLok == Lok) b->GroepLok = nullptr;
    if (b->VoorkeurLok == Lok) {
      b->VoorkeurLok = nullptr;
      b->VoorkeurRoute = -1;
    }
    if (b->Tractie == Lok) b->Tractie = nullptr;
  }
  // ---- end siding groups
}

// ---- toestand
void TMdiModel::MaakVoorrangMelding(u_lok::TLokRij* Rij, const std::string& Tekst) {
  if (!Rij) return;
  std::string regel = "Loc \"" + LokDiensten->GeefNaam(Rij) + "\" " + Tekst + " verhoogde voorrang";
  if (TBlok* blok = LokDiensten->GeefHuidigBlok(Rij)) regel += " (blok " + std::to_string(blok->Nummer) + ")";
  SchrijfLog(131072, regel);
}

void TMdiModel::VerwijderClaims(int32_t LokId) {
  for (TBlok* b : Blokken)
    if (b) b->VerwijderClaim(LokId);
}

void TMdiModel::BlokStopKnipperen(TBlok* Blok) {
  if (Blok) Blok->StopKnipperen();
}
// ---- end toestand

// ---- Fixed train routes, restrictions and train types of the run records
void TMdiModel::ZetVerhoogdeVoorrang(u_lok::TLokRij* Rij, bool Vooraan) {
  if (!Rij) return;
  auto it = std::find(VerhoogdeVoorrang.begin(), VerhoogdeVoorrang.end(), Rij);
  if (it == VerhoogdeVoorrang.end()) {
    if (Vooraan)
      VerhoogdeVoorrang.insert(VerhoogdeVoorrang.begin(), Rij);
    else
      VerhoogdeVoorrang.push_back(Rij);
  } else if (Vooraan && it != VerhoogdeVoorrang.begin()) {
    VerhoogdeVoorrang.erase(it);
    VerhoogdeVoorrang.insert(VerhoogdeVoorrang.begin(), Rij);
  }
}

void TMdiModel::RegistreerVasteRoute(u_varfil::TFileDvhe* Route) {
  if (Route) VerwijderVasteRouteBlokken(Route->id);
}

std::vector<std::string> TMdiModel::WerkAlternatievenUit(const std::string& Tekst) {
  if (Tekst.empty()) return {};
  std::vector<std::string> regels{""};
  bool eerste = true;
  for (const std::string& item : platform::Splits(Tekst, ',')) {
    std::vector<std::string> keuzes = platform::Splits(item, '|');
    std::vector<std::string> nieuw;
    nieuw.reserve(regels.size() * keuzes.size());
    for (const std::string& begin : regels)
      for (const std::string& keuze : keuzes) nieuw.push_back(eerste ? keuze : begin + "," + keuze);
    regels.swap(nieuw);
    eerste = false;
  }
  return regels;
}

void TMdiModel::VrijgevenModelLijsten() {
  // Each model unit frees its own objects here as it comes in.
  // Accessory decoders and the switching queue (first: the route releases
  // and the queued commands refer to blocks and decoders).
  VrijgevenDecoders();
  // ---- Blocks, feedback modules and occupancy points (the points first:
  // they point at blocks and modules).
  U_basis::LeegObjectLijst(Bezetmeldpunten);
  U_basis::LeegObjectLijst(Bezetmelders);
  // Actions, groups, panels and keypads point at blocks and points.
  LogischeKoppelingen.clear();
  U_basis::LeegObjectLijst(Acties);
  U_basis::LeegObjectLijst(TijdActies);
  U_basis::LeegObjectLijst(StartLokken);
  U_basis::LeegObjectLijst(ExterneTableaus);
  U_basis::LeegObjectLijst(Blokgroepen);
  // The groups point at blocks and signal controls.
  U_basis::LeegObjectLijst(TweeRichtingsGroepen);
  U_basis::LeegObjectLijst(SeinBesturingen);
  U_basis::LeegObjectLijst(Blokken);
  // The diagram's elements go with the diagram.
  Wissels.clear();
  Ontkoppelrails.clear();
  WisselsEigenRusttijd.clear();
  // ---- end blocks, feedback modules and occupancy points
  ParallelDecoders.clear();
  WisselDecoders.clear();
}

// ==== Blocks, feedback modules and occupancy points =======================

namespace {
void Aanvullen(const char* Naam) { platform::LogRegel(std::string("Tf_mdi.") + Naam + ": aanvullen!"); }
}  // namespace

int TMdiModel::GeefBezetOffset(int Nummer) const { return Nummer < 0 ? HsiBezetBasis : -static_cast<int>(EersteBezetNr); }

TBezet* TMdiModel::BezetVanNummer(int Nummer) const {
  if (Nummer == INT_MIN || (Nummer < 0 && Hsi88Actief == 0)) return nullptr;
  const int intern = U_basis::GetBezetNr(Nummer);
  // HSI-88 inputs count from 1: a negative number without module and input
  // (such as -3) would otherwise land on the last regular point.
  if (Nummer < 0 && intern < 1) return nullptr;
  const long long index = static_cast<long long>(GeefBezetOffset(Nummer)) + intern;
  if (index < 0 || index >= static_cast<long long>(Bezetmeldpunten.size())) return nullptr;
  return Bezetmeldpunten[static_cast<size_t>(index)];
}

TBezet* TMdiModel::GeefBezet(int Nummer, const std::string& Context) {
  if (Nummer == -1 || Nummer == 0 || Nummer == INT_MIN) return nullptr;
  TBezet* punt = BezetVanNummer(Nummer);
  if (punt && punt->Module) return punt;
  const std::string tekst = u_prcfil::BezetNaarString(Nummer);
  if (OnbekendeBezetmeldpunten)
    OnbekendeBezetmeldpunten->push_back(platform::Trim(tekst + " " + Context));
  else
    SchrijfLog(1024, "!! " + tekst + ": bezetmeldpunt onbekend!" + (Context.empty() ? "" : " (" + Context + ")"));
  return punt;
}

void TMdiModel::VerplaatsBezetLok(u_lok::TLokRij* Lok, const std::string& Oud, const std::string& Nieuw) {
  auto nummer = [](const std::string& Tekst) {
    try {
      return platform::StriktGetal(Tekst);
    } catch (const std::exception&) {
      return -999999;
    }
  };
  auto isPunt = [](const std::string& Tekst) { return !Tekst.empty() && Tekst.rfind("Rijden", 0) != 0; };
  if (isPunt(Oud))
    if (TBezet* punt = GeefBezet(nummer(Oud)); punt && punt->Lok == Lok) punt->Lok = nullptr;
  if (isPunt(Nieuw))
    if (TBezet* punt = GeefBezet(nummer(Nieuw))) punt->Lok = Lok;
}

int TMdiModel::GeefKleinsteTreinlengte() {
  int kleinste = 9999;
  for (u_lok::TLokRij* r : LokRijen)
    if (r) kleinste = std::min(kleinste, LokDiensten->GeefTreinlengte(r));
  return kleinste;
}

void TMdiModel::ZetBezetmeldpunt(int Nummer, bool Bezet) {
  if (TBezet* punt = BezetVanNummer(Nummer)) punt->ZetBezet(Bezet);
}

TBlok* TMdiModel::ZoekBlok(int32_t Id) const {
  for (TBlok* b : Blokken)
    if (b->Id == Id) return b;
  return nullptr;
}

TBezetmelder* TMdiModel::ZoekBezetmelder(int Nummer, int Soort) const {
  for (TBezetmelder* m : Bezetmelders) {
    if (m->Nummer != Nummer) continue;
    if (Soort == 0 && m->IsDBA()) continue;
    if (Soort == 1 && !m->IsBlokkaart()) continue;
    return m;
  }
  return nullptr;
}

bool TMdiModel::IsTestMeldingActief() { return TestMeldingActief; }

bool TMdiModel::IsRouteZoekenOnderdrukt() { return StandHerstellen(); }

void TMdiModel::TelMelding(bool) {}
bool TMdiModel::IsNoodstop() { return false; }
void TMdiModel::WisselNoodstop() { Aanvullen("WisselNoodstop"); }
bool TMdiModel::ControleerGemisteMelders(TBezet*) { return false; }
void TMdiModel::VerwerkTableauBlok(TBlok*, bool) { Aanvullen("VerwerkTableauBlok"); }
void TMdiModel::ControleerNoodstopKnop(int) { Aanvullen("ControleerNoodstopKnop"); }
void TMdiModel::ToonBlokkaartWaarde(TBezetmelder*, uint8_t, uint8_t, uint8_t) {}
// While the hardware test window is open it drives the block cards, whatever
// data it gives for this card.
bool TMdiModel::GeefBlokkaartTest(TBezetmelder* Module, uint8_t& Stap, uint8_t& Richting, uint8_t& Licht) {
  u_testvenster::TTestVensterDiensten* venster = u_testvenster::Open();
  if (!venster || !Module) return false;
  int snelheid = 0;
  bool vooruit = true, licht = false;
  venster->GeefBlokkaartRijData(Module->Nummer, snelheid, vooruit, licht);
  Stap = static_cast<uint8_t>(std::clamp(snelheid, 0, 255));
  Richting = vooruit ? 1 : 0;
  Licht = licht ? 1 : 0;
  return true;
}
void TMdiModel::ToonBlokkaartAntwoord(TBezetmelder* Module, const std::string& Antwoord) {
  if (u_testvenster::TTestVensterDiensten* venster = u_testvenster::Open(); venster && Module)
    venster->ZetHCCMMelding(Module->Nummer, Antwoord);
}
bool TMdiModel::GeefTestRit(uint8_t&, uint8_t&) { return false; }
bool TMdiModel::IsNetwerkPcActief() { return false; }
std::string TMdiModel::GeefInfoBezetmeldpunten(TBlok*, uint8_t) { return {}; }
Wissels::TWissel* TMdiModel::ZoekWissel(int) { return nullptr; }
Wissels::TOntkoppel* TMdiModel::ZoekOntkoppel(int) { return nullptr; }
Wissels::TSchakelaar* TMdiModel::ZoekSchakelaar(int) { return nullptr; }
Wissels::TDraaischijf* TMdiModel::ZoekDraaischijf(int) { return nullptr; }
Wissels::TPijl* TMdiModel::ZoekPijl(int) { return nullptr; }
u_bnvar::TLijnen* TMdiModel::ZoekLijn(int) { return nullptr; }
Wissels::TSein* TMdiModel::ZoekSeinBesturing(int, uint8_t) { return nullptr; }
bool TMdiModel::IsVerbonden() { return false; }
void TMdiModel::VraagBezetmelder(int, uint8_t, std::string& Antwoord, uint8_t, uint8_t) { Antwoord.clear(); }
void TMdiModel::DinZetBlokLicht(uint16_t, uint8_t) {}
void TMdiModel::DinZetBlokUit(uint16_t, uint8_t) {}
void TMdiModel::DinStuurBlok(uint16_t, uint16_t, const std::string&, uint8_t, bool, bool, const std::string&, uint8_t) {}
void TMdiModel::DinBlokPolling(uint16_t, bool) {}
void TMdiModel::DinOntkoppelBlokkaart(uint16_t, uint8_t) {}
void TMdiModel::EPLeesEvents(const std::string&) {}

// ==== end blocks, feedback modules and occupancy points ====================

// ---- Detector progress, stopping in a block and departure ----
bool TMdiModel::IsBezetmeldpuntBezet(int Nummer) {
  const TBezet* punt = BezetVanNummer(Nummer);
  return punt && punt->IsBezet();
}

}  // namespace u_varrdn

// ---- control step of the locomotives ----
namespace u_varrdn {

bool TMdiModel::HeeftLogischeActies() { return u_varfil::LijstAclo && u_varfil::LijstAclo->Count() > 0; }

void TMdiModel::ZetWijzigendeLok(int32_t LokId) {
  if (HeeftLogischeActies()) WijzigendeLok = LokId;
}

void TMdiModel::SimuleerBezetmelding(int32_t LokId, const std::string& Melder) {
  if (Melder.rfind("Rijden", 0) == 0) return;
  SimulatieMeldingen.push_back(std::to_string(LokId));
  SimulatieMeldingen.push_back(Melder);
}

}  // namespace u_varrdn
