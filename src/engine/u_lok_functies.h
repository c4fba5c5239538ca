#pragma once
// The functions of a locomotive: their wanted states and outputs, the timed
// switches the control step carries out, and loading the locomotive's
// function rules (per block transition and train event) from its rule file.
//
// The behaviours of a function (TLokFunc::Gedrag): 0 "Rijwindow (aan/uit)",
// 1 "Rijwindow (knop)", 2 "Aan", 3 "Uit", 4 "Rijdend", 5 "Stilstand",
// 6 "Uitgebreid".
#include <cstdint>
#include <string>
#include <vector>

#include "u_lok_rij.h"

namespace u_lok {

// Carries out the planned switches (FunctieSchakelingen) that are due at
// u_varia::TickNu and keeps the others in their order. A "*" entry makes one
// recomputation of every function state after the loop.
void VerwerkFunctieSchakelingen(TLokRij& Rij);

// Recomputes the wanted state and the output of every function from its
// behaviour, the movement, the direction and the sound and smoke switches of
// the main menu and the block; plans the timed switches a change brings;
// stores the state text (FunctieUitgangen) and marks the command when it
// changed.
void BepaalFunctieStanden(TLokRij& Rij);

// Sets the wanted state of function Nummer (letter chr(Nummer + 64)) when the
// locomotive has it.
void ZetFunctieGewenst(TLokRij& Rij, uint8_t Nummer, bool Stand);

// (Re)loads the function rules of the locomotive from its rule file. A
// faulty item is skipped and reported; the rest is loaded and the light
// settings are derived again in any case.
void LeesFunctieRegels(TLokRij& Rij);
// The rule entry of a key, created empty when there is none.
TUitFunctie& GeefUitFunctie(TLokRij& Rij, const std::string& Sleutel);
// The items of an action list: "," ends an item only where a key stands,
// so the codes "," and "/" (kick-start steps 12 and 15) stay in their item.
std::vector<std::string> SplitsActieItems(const std::string& Tekst);
// The parts of LeesFunctieRegels: one comma list each.
void LeesFunctieItems(TLokRij& Rij, const std::string& Sleutel, const std::string& Tekst);
void LeesGeluidItems(TLokRij& Rij, const std::string& Sleutel, const std::string& Tekst);
void LeesSchakelItems(TLokRij& Rij, const std::string& Sleutel, const std::string& Tekst);
// Disposes every rule entry.
void WisFunctieRegels(TLokRij& Rij);

// The train-event slot (1..11) of an item's event character: a character of
// code 130 or more gives code - 130, the digits 1 to 8 their value and 9 the
// slot 10. 0 when the character gives no slot in 1..11 (the digit 0, code
// 130, codes above 141); -1 when it is no event character at all.
int GeefGebeurtenisSlot(char Teken);

}  // namespace u_lok
