#pragma once
// Locomotive functions by train event, block and time: the time codes of
// planned function switches, the planning itself, and carrying out the
// locomotive's function rules when a train event happens.
//
// A planned switch is the function letter ("0" the light), "a" (on), "u"
// (off) or "*" (recompute every function state), and the time code of the
// moment it is due. The time code holds the whole 64-bit tick, least
// significant byte first, one byte per character, always kTijdCodeLengte
// characters: a code that grew with the tick would shift every entry behind
// it once the tick passes 2^32.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "u_lok_rij.h"

namespace u_lok {

constexpr size_t kTijdCodeLengte = 8;
constexpr size_t kSchakelingLengte = 2 + kTijdCodeLengte;

// The first and the last code of the train events (131 "Arriveert in blok en
// stopt" .. 141 "Verandering van rijrichting").
constexpr int kEersteGebeurtenis = 131;
constexpr int kLaatsteGebeurtenis = 141;

// The time code of a tick (a negative tick counts as 0).
std::string CodeerTijd(int64_t Tick);
// The time code of the tick counter (u_tick::GeefTickCount) plus Ms.
std::string MaakTijdCode(int64_t Ms);
// The tick of a time code; characters beyond kTijdCodeLengte are ignored.
int64_t LeesTijdCode(const std::string& Code);

// Adds a planned switch (letter, "a"/"u"/"*", time code). Without Houden the
// first pending switch of the same letter is replaced in place; with Houden,
// or when there is none, the switch is appended. An entry of the wrong
// length is refused (it would shift every entry behind it).
void PlanFunctieSchakeling(TLokRij& Rij, const std::string& Opdracht, bool Houden);

// Carries out the function rules of the locomotive for a train event (Code
// 131..141) in Blok (null: its current block) coming from VanBlok (null: its
// previous block): the rules of that transition, of the block and of every
// block, merged in that order (the first that names something wins); plays
// the sound by its chance, plans the light and function switches, sends the
// DINAMO kickstart and queues the accessory command. A leader does the same
// for each of its coupled locomotives.
void VoerTreinGebeurtenisUit(TLokRij& Rij, int Code, u_varrdn::TBlok* Blok = nullptr,
                             u_varrdn::TBlok* VanBlok = nullptr);

// The rules of the locomotive merged from the three keys (transition,
// block, every block), as VoerTreinGebeurtenisUit uses them. Plaatsen
// receives per event the place text of the source whose sound was taken
// (empty when none).
using TPlaatsTeksten = std::array<std::string, 11>;
TUitFunctie VoegFunctieRegelsSamen(const TLokRij& Rij, u_varrdn::TBlok* Blok, u_varrdn::TBlok* VanBlok,
                                   TPlaatsTeksten* Plaatsen = nullptr);

}  // namespace u_lok
