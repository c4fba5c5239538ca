/*
 * Keeps a locomotive's train length and moves a train, as a length with an optional train type and
 * cab car, between a locomotive and the block it stands in. BewaarTreinInBlok picks the direction
 * from the mode: Opslaan takes the length off the locomotive and its units and writes it to the
 * block, Ophalen reads it back and then sets the stored length to 0. A stored length of 0 means
 * there is nothing to collect, whatever else the block holds. Lengths are in cm but LengteLoc is
 * in mm, and the setting LengteIncLoc decides whether TreinLengte includes the locomotive itself.
 */
#include "u_lok_treinlengte.h"

#include <algorithm>
#include <cmath>

#include "u_lok_diensten.h"
#include "u_lok_rij.h"
#include "u_lok_treintype.h"
#include "u_lok_vasteroute.h"
#include "u_systemen.h"
#include "u_varfil.h"
#include "u_varfil_tabel.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace u_lok {

namespace {

constexpr int kMaxLengte = 999;

// Odd modes store and even ones collect. Mode 7 stores length, train type and cab car; mode 6
// collects length and cab car.
bool IsOpslaan(int Modus) { return Modus == 1 || Modus == 3 || Modus == 5 || Modus == 7; }
bool MetTreintype(int Modus) { return Modus == 3 || Modus == 4 || Modus == 7 || Modus == 8; }
bool MetStuurstand(int Modus) { return Modus >= 5 && Modus <= 8; }

// The cab-car position of the current step of the fixed route; 0 when the
// locomotive is not on its route or the step names no position.
int HuidigeStuurstandPositie(const TLokRij& Rij) {
  const u_varfil::TFileDvre* stap = GeefHuidigeStap(&Rij);
  return stap ? GeefStuurstandPositie(*stap) : 0;
}

void Opslaan(TLokRij& Rij, u_varrdn::TBlok& Blok, int Modus) {
  int totaal = WisTreinlengte(Rij);
  if (Rij.TractieRol == 1)
    for (TLokRij* t : Rij.Tractie)
      if (t && t != &Rij) totaal += WisTreinlengte(*t);
  // Written even when it is 0, which replaces an earlier stored length; type and cab car are then
  // left alone.
  Blok.BewaarLengte(totaal);
  if (totaal < 1) return;
  if (MetTreintype(Modus)) Blok.BewaarTreintype(Rij.TreintypeId);
  if (!MetStuurstand(Modus) || !Rij.Stuurstand) return;
  // Made while the cab car is still attached, since the text depends on how it stands to the
  // locomotive.
  const std::string tekst = MaakStandTekst(Rij, HuidigeStuurstandPositie(Rij));
  if (u_varia::StuurOpslaan == 1) {
    // The cab car stays with the train until it next moves on (the control
    // step stores it then).
    Rij.StuurstandOpslaan = true;
    Rij.StuurstandOpslaanTekst = tekst;
    return;
  }
  u_varfil::TFileStuu* stuurstand = Rij.Stuurstand;
  if (u_varrdn::f_mdi) u_varrdn::f_mdi->OntkoppelStuurstand(stuurstand);
  Blok.BewaarStuurstand(stuurstand->id);
  if (!tekst.empty()) Blok.BewaarStandTekst(tekst);
}

// The cab car stored in the block joins the locomotive.
void NeemStuurstand(TLokRij& Rij, u_varrdn::TBlok& Blok) {
  const int32_t id = Blok.GeefBewaardeStuurstand();
  if (id == -1) return;
  u_varfil::TFileStuu* stuurstand = u_varfil::ZoekRecord(id, u_varfil::LijstStuu);
  if (!stuurstand) return;
  const std::string tekst = Blok.GeefBewaardeStandTekst();
  if (u_varrdn::f_mdi) {
    u_varrdn::f_mdi->OntkoppelStuurstand(stuurstand);
    if (u_varia::DigitaalSysteem == u_systemen::kMassoth) u_varrdn::f_mdi->MassothLocOpdracht(stuurstand->adres, true);
  }
  Rij.Stuurstand = stuurstand;
  Rij.StuurstandGezet = true;
  Rij.StuurstandFuncties.clear();
  u_varfil::LeesLoSt(Rij.LokId, stuurstand->id, Rij.StuurstandFuncties);
  Rij.Wijzig = true;
  Rij.Wijzig2 = true;
  const int positie = HuidigeStuurstandPositie(Rij);
  if (positie >= 1 && tekst.size() >= 2 && tekst != "00") {
    const int eerste = tekst[0] - '0';
    const bool leidt = tekst[1] == '1';
    // Restores which end leads. With "11" and the current step also at position 1, a forward
    // locomotive gets false and the cab car leads again; at position 2 it gets true and the cab
    // car trails.
    Rij.StuurstandOmgekeerd = eerste == positie ? leidt == !Rij.Vooruit : leidt == Rij.Vooruit;
  } else {
    Rij.StuurstandOmgekeerd = Rij.Vooruit;
  }
}

void Ophalen(TLokRij& Rij, u_varrdn::TBlok& Blok, int Modus) {
  const int bewaard = Blok.GeefBewaardeLengte();
  if (bewaard == 0) return;
  if (Blok.IsVerlengBlok()) {
    u_varrdn::TBlok* verlengd = Blok.Verlengd;
    verlengd->KoppelLok(&Rij);
    Blok.VoegGekoppeldToe(0, verlengd);
  }
  if (MetTreintype(Modus)) {
    const int32_t type = Blok.GeefBewaardTreintype();
    if (type != -1) WijzigTreintype(Rij, type);
  }
  if (MetStuurstand(Modus)) NeemStuurstand(Rij, Blok);
  // ZetTreinlengte expects a length with the locomotive included. With 120 stored and 190 mm of
  // its own, 139 is passed: TreinLengte becomes 120 without LengteIncLoc and 139 with it.
  ZetTreinlengte(&Rij, bewaard + GeefEigenLengte(Rij), false);
  // Cleared last, so that the same train is not collected twice.
  Blok.BewaarLengte(0);
}

}  // namespace

int GeefEigenLengte(const TLokRij& Rij) { return static_cast<int>(std::nearbyint(Rij.LengteLoc / 10.0)); }

// Lengte is the whole train; a value below 1 is ignored. With Tractie, a leader's units are taken
// off too: 300 less 19 of its own and 17 for a unit leaves 264.
void ZetTreinlengte(TLokRij* Rij, int Lengte, bool Tractie) {
  if (!Rij || Lengte < 1) return;
  int64_t l = Lengte;
  const int eigen = GeefEigenLengte(*Rij);
  if (!u_varia::LengteIncLoc) {
    l -= eigen;
    if (Tractie && Rij->TractieRol == 1)
      for (TLokRij* t : Rij->Tractie)
        if (t && t != Rij) l -= LokDiensten().GeefTreinlengte(*t);
  }
  if (l < 0) l = u_varia::LengteIncLoc ? eigen : 0;
  l = std::min<int64_t>(l, kMaxLengte);
  if (l == Rij->TreinLengte) return;
  Rij->TreinLengte = static_cast<uint16_t>(l);
  Rij->Wijzig = true;
  if (Rij->LengteAfhankelijk) LokDiensten().BouwBeperkingen(*Rij);
}

// Returns the length without the locomotive. With LengteIncLoc, 139 and 19 of its own returns 120
// and leaves 19.
int WisTreinlengte(TLokRij& Rij) {
  int weg;
  if (u_varia::LengteIncLoc) {
    const int eigen = GeefEigenLengte(Rij);
    weg = std::max(static_cast<int>(Rij.TreinLengte) - eigen, 0);
    Rij.TreinLengte = static_cast<uint16_t>(std::clamp(eigen, 0, kMaxLengte));
  } else {
    weg = Rij.TreinLengte;
    Rij.TreinLengte = 0;
  }
  Rij.Wijzig = true;
  return weg;
}

std::string MaakStandTekst(const TLokRij& Rij, int Positie) {
  if (Positie < 1) return {};
  // The cab car leads when exactly one of the two flags is set; at position 1 that gives "11",
  // otherwise "12".
  const bool leidt = Rij.Vooruit != Rij.StuurstandOmgekeerd;
  return std::to_string(Positie) + (leidt ? "1" : "2");
}

int GeefStuurstandPositie(const u_varfil::TFileDvre& Stap) { return Stap.VanuitKant; }

void BewaarTreinInBlok(TLokRij& Rij, int Modus) {
  if (Modus <= kTreinNiets || Modus > kTreinMaxModus) return;
  u_varrdn::TBlok* blok = GeefHuidigBlok(&Rij);
  if (!blok) return;
  if (IsOpslaan(Modus))
    Opslaan(Rij, *blok, Modus);
  else
    Ophalen(Rij, *blok, Modus);
}

}  // namespace u_lok

namespace u_lok {

void TLokDiensten::BewaarTreinInBlok(TLokRij& Rij, int Modus) { u_lok::BewaarTreinInBlok(Rij, Modus); }

}  // namespace u_lok
