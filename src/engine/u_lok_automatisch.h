#pragma once
// Automatic running of a locomotive switched on and off, the questions
// whether it runs, is busy or has a goal, and the start of an automatic
// journey by choosing a first destination.
#include <cstdint>
#include <string>
#include <vector>

namespace u_varrdn { class TBlok; }

namespace u_lok {

// The traction role (TLokRij::TractieRol) of a trailing unit, which never
// runs automatically by itself: its leader drives.
constexpr uint8_t kVolgLoc = 2;

class TLokRij;

// Switches automatic running on or off and sets the run state that belongs
// to each. PolariteitOok goes to the block-polarity update of block systems;
// RouteVerwijderen: switching off also removes an active fixed route from
// the locomotive's route list. Nothing happens when Aan is the state already.
void ZetAutomatisch(TLokRij* Rij, bool Aan, bool PolariteitOok, bool RouteVerwijderen);

// The locomotive counts as running: a next block, a current step, or a stop
// sequence in a phase other than 0. Soort 0 computes and remembers the
// answer, 1 answers false when the remembered answer was true (else
// computes), 2 computes without remembering; other kinds answer false.
bool IsRijdend(TLokRij* Rij, int Soort);

// A current step above 0, or a stop sequence pending while no detector point
// is watched. False for no record.
bool IsBezig(const TLokRij* Rij);

// Chooses a destination among the blocks reachable from the current block
// and sets it (which switches automatic running on). NetNummer1/2 name a
// preferred fixed route (0 none); Uitgesloten is a comma list of block ids
// that are never chosen. False when no block could be chosen.
bool StartAutomatischRijden(TLokRij* Rij, uint16_t NetNummer1, uint16_t NetNummer2, const std::string& Uitgesloten);

// Ready to depart: the route into the next block is set and nothing holds
// the locomotive (siding selection, level crossing, network, detector watch).
bool IsStartKlaar(const TLokRij* Rij);

// The block's status display: the locomotive has a goal of its own.
bool HeeftRijdoel(const TLokRij* Rij);

// Takes the locomotive off the raised-priority list when it is there and
// reports that with "uit".
void VerwijderUitVoorrang(TLokRij* Rij);

// The blocks reachable from Blok: the next blocks of its exits, each once,
// in the order of its entries and their exits.
std::vector<u_varrdn::TBlok*> GeefBereikbareBlokken(const u_varrdn::TBlok* Blok);

}  // namespace u_lok
