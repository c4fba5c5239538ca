#pragma once
// Short operations on one run record that command-station report handlers,
// hand controllers, the action engine and the menus call.
#include <cstdint>
#include <string>

namespace u_varrdn { class TBlok; class TBezet; }
namespace u_varfil { struct TFileDvhe; struct TFileStuu; }

namespace u_lok {

class TLokRij;

// What an ECoS loco object reports, and the direction and light it last
// passed on.
struct TEcosLokStatus {
  std::string Protocol;      // "DCC128", "MFX", ...
  int Snelheid = 0;          // 0..126 for DCC128 and MFX, else the step
  bool Vooruit = true;
  bool Licht = false;
  std::string Functies;      // one character per function, "1" = on
  bool GemeldVooruit = true;
  bool GemeldLicht = false;
};

// The measuring run: set only while the locomotive moves.
void ZetMeetrit(TLokRij* Rij, bool Aan);
// ECoS: the state of a hand-driven locomotive as its loco object reports it.
void VerwerkEcosLocStatus(TLokRij* Rij, TEcosLokStatus& Status);
// WDQ: the detector Punt was reported occupied; the expected points up to it
// (and the detectors of the routes ahead when it was not expected) count as
// reached for 5 s, and those passed over are logged as missed.
void ControleerGemistePunten(TLokRij* Rij, u_varrdn::TBezet* Punt, bool& Gevonden);
// Massoth reports for a hand-driven locomotive.
void VerwerkMassothRijstand(TLokRij* Rij, uint8_t Stap, bool Vooruit);
void VerwerkMassothFunctie(TLokRij* Rij, uint8_t Nummer, bool Aan);
void ZetMassothHandregelaar(TLokRij* Rij, bool OpHandregelaar);
void ZetMassothVrij(TLokRij* Rij, bool Vrij);
// Fires the uncoupler functions of one side (Achterkant: the rear).
void Ontkoppelen(TLokRij* Rij, bool Achterkant);
// A fixed route an action offers: added and started when the train type
// (>= 0), the block (when given) and the route's locomotive list allow it.
void VoegVasteTreinrouteToe(TLokRij* Rij, u_varfil::TFileDvhe* Route, int32_t TreintypeId, u_varrdn::TBlok* Blok);
// Gives reserved blocks back from the end down to Blok (OokBlok: Blok too).
void VrijgevenGereserveerdTot(TLokRij* Rij, u_varrdn::TBlok* Blok, bool OokBlok);
// One item of the function condition holds ("-" + letter: the output off).
bool ControleerFunctieVoorwaarde(const TLokRij* Rij);
// WDQ: the functions named in the function condition are switched so that
// the condition holds while the move from the current block runs with its
// flashing light ("Naar volgend blok: zwaailicht aan" of the fixed-route
// step of that block, or "Zwaailicht (gehele route)"), and back otherwise.
void SchakelVoorwaardeFuncties(TLokRij& Rij);
// WDQ: plans the side function for the move into the next block, or from
// the next block into the first reserved one: the function numbered by the
// direction code of that block pair (TBlok::GeefRichting), kept in
// WdqKantFunctie; none when the pair has no direction.
void PlanWdqKantFunctie(TLokRij& Rij);
// One of the departure-signal functions has its output on.
bool IsVertrekSignaalAan(const TLokRij* Rij);
// Massoth: a driving trailer claimed by the program is released.
void GeefStuurstandMassothVrij(u_varfil::TFileStuu* Stuurstand);
// "Opnieuw wachttijd": a new waiting time for a standing automatic train.
void HerberekenWachttijd(TLokRij* Rij);
// Clears the front-loco mark of Rij and its coupled locomotives, except Behalve.
void WisVoorsteLoc(TLokRij* Rij, const TLokRij* Behalve);
// A hand controller may take the locomotive (Vrij) and it moves (Rijdt).
void IsHandregelaarVrij(const TLokRij* Rij, bool& Vrij, bool& Rijdt);
// Whether a train length is kept in the block (Bewaard) and whether it is
// to be stored (Opslaan); only with P set and Q not.
bool BepaalTreinlengteOpslag(const TLokRij* Rij, bool P, bool Q, bool& Bewaard, bool& Opslaan);

// The new waiting time of HerberekenWachttijd: Min + a draw 0 .. Max - Min - 1,
// + 1. An empty or negative range draws 0.
int32_t TrekWachttijd(int32_t Min, int32_t Max);

}  // namespace u_lok
