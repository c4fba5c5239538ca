#pragma once
// The train length of a run record and the train data kept in blocks: wagons
// left behind in the current block (with their train type and cab car) and
// picked up again.
#include <cstdint>
#include <string>

namespace u_varfil { struct TFileDvre; }

namespace u_lok {

class TLokRij;

// Modes of BewaarTreinInBlok: odd modes store, even modes take; 3/4 also the
// train type, 5/6 also the cab car, 7/8 both. 0 and above 8 do nothing.
constexpr int kTreinNiets = 0;
constexpr int kTreinOpslaan = 1;
constexpr int kTreinOphalen = 2;
constexpr int kTreinMaxModus = 8;

// The locomotive's own length in whole length units (LengteLoc is in tenths;
// rounded to the nearest, halves to even).
int GeefEigenLengte(const TLokRij& Rij);

// Sets TreinLengte from a measured or computed total Lengte. With the
// setting LengteIncLoc off the locomotive's own length is taken off, and with
// Tractie also the train lengths of the coupled locomotives of a leader.
// Kept within 0 (own length with the setting on) .. 999. A change marks the
// record and rebuilds length-dependent restrictions. Nothing for a null
// record or a length below 1.
void ZetTreinlengte(TLokRij* Rij, int Lengte, bool Tractie);

// Takes the wagons away: returns their length; TreinLengte becomes the own
// length (setting on) or 0.
int WisTreinlengte(TLokRij& Rij);

// The orientation text of the cab car ("<position><1|2>") for a step with
// cab-car position Positie (empty below 1).
std::string MaakStandTekst(const TLokRij& Rij, int Positie);
// The cab-car position number of a fixed-route step.
int GeefStuurstandPositie(const u_varfil::TFileDvre& Stap);

// Stores the train part in the current block or takes it from there (mode
// table above). Nothing without a current block.
void BewaarTreinInBlok(TLokRij& Rij, int Modus);

}  // namespace u_lok
