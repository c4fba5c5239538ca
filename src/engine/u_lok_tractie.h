#pragma once
// Multiple traction: several locomotives run as one train. The leader (role
// 1) carries the run state and is driven by the engine; the trailing units
// (role 2) follow it. Coupling, uncoupling, the role and what follows from it,
// the questions the engine asks of a traction (train length, overhead wire),
// restoring the coupling after a start and the traction text exchanged with
// the other PCs.
//
// Fields (TLokRij): TractieRol (0 alone, 1 leader, 2 trailing unit), Leider
// (for a leader the record itself, for a unit its leader; null alone),
// Tractie (the units of a leader in coupling order), VoorsteLoc (runs at the
// front), InOpzending (electric, hauled with the pantograph down).
#include <cstdint>
#include <string>
#include <vector>

namespace u_varrdn { class TBlok; }

namespace u_lok {

class TLokRij;

// Flags of WisBlokgegevens.
constexpr int kTractieHoudMerken = 1;       // keep the front and pantograph marks
constexpr int kTractieGeenMelding = 2;      // no message; a leader keeps its place and automatic running
constexpr int kTractieOpSnelheid = 4;       // the faster locomotive (km/h per step) leads
constexpr int kTractieStil = 8;             // no message
// Flags of ZetDubbeltractieRol.
constexpr int kRolHoudMerken = 1;
constexpr int kRolHoudAutomatisch = 2;

// The message shown when an automatic leader is uncoupled.
extern const char* const kTractieBlokgegevensVerwijderd;

bool IsInDubbeltractie(const TLokRij* Lok);
// Electric and not hauled with the pantograph down; for a leader also any of
// its units.
bool HeeftBovenleidingNodig(const TLokRij& Lok);
// The train length in cm: without the setting "lengteincloc" the
// locomotive's own length (mm, rounded up to cm) and, for a leader, the
// length of every unit are added. At most 999.
int GeefTreinlengte(const TLokRij& Lok);
// Couples Ander with Lok (Rol 1: Lok leads, Ander behind it; 2 or more: Lok
// becomes a unit behind Ander) or, without Ander, uncouples Lok and every
// unit it leads. Flags above.
void WisBlokgegevens(TLokRij* Lok, TLokRij* Ander, int Rol, int Vlaggen);
// Sets the role and what follows from it (flags kRol...).
void ZetDubbeltractieRol(TLokRij* Lok, int Rol, int Vlaggen);
// A new leader without a block takes the place of its last unit; returns its
// current block.
u_varrdn::TBlok* NeemPositieOver(TLokRij* Lok);
// After a start: a leader couples its units again; a locomotive alone joins
// Lijst. Without a list a lone locomotive that may not reverse gets light in
// both directions.
void HerstelKoppeling(TLokRij* Lok, std::vector<TLokRij*>* Lijst);
// True when the locomotive is alone; a traction whose leader has no current
// block is dissolved first.
bool IsVrijVoorTractie(TLokRij* Lok);
// Appends the traction text: three characters per unit (address as a word,
// a state byte: bits 0-1 light mode, 2 forward, 3 pantograph down, 4 front),
// filled with NUL to 12 characters, so at most four units.
void GeefTractieTekst(const TLokRij* Lok, std::string& Tekst);
// Checks, and with Toepassen applies, a traction text from another PC.
bool ZetTractieUitTekst(TLokRij* Lok, const std::string& Tekst, bool Toepassen);

}  // namespace u_lok
