#pragma once
// Colour schemes of the layout display (u_f_mdi_kleuren.cpp): the main
// window's reader of a scheme, the step that applies the colour tables to
// the running model and the layout view, and the conversion of the colour
// section of older versions. They act on the main window given.
#include <cstdint>
#include <string>

#include "u_varia.h"
#include "wm.h"

namespace platform { class TIniFile; }

namespace u_f_mdi {

class Tf_mdi;

// Sent to the layout view after the colour tables changed: its elements
// take the new colours (and the energize settings) and it repaints.
constexpr int WM_KleurenOvernemen = platform::WM_USER + 0x71;

// Bevel codes as the settings file stores them (1 lowered, 2 none, 3
// raised) and as the program keeps them (1 lowered, 0 none, 2 raised).
uint8_t CodeNaarRand(int Code);
int RandNaarCode(int Rand);

// Loads scheme Naam (empty: the scheme without a name, section "Kleuren";
// else "Kleuren-" and the name) of an open settings file into the given
// tables; nothing without a file. A missing key gives its default; a look
// whose value has fewer than five items keeps its value, as does one whose
// items are no numbers (then the operator is told through Mdi, when given).
void LeesKleurenschema(Tf_mdi* Mdi, platform::TIniFile* Ini, const std::string& Naam,
                       std::string (&TekstKleuren)[u_varia::AantalTekstKleuren],
                       uint32_t (&Kleuren)[u_varia::AantalKleuren], uint8_t& KleurTl, int32_t& KleurIbg,
                       bool& KleurKl);

// The program-wide colour tables and block settings go to every block,
// turnout and uncoupler of the model and to the layout view.
void PasKleurenToe(Tf_mdi& Mdi);

// The colour section of older versions ("kleuren" with long key names) of
// the open settings file becomes the scheme "eigen", which is then in use.
// When the new scheme cannot be written the old section stays.
void ConverteerKleuren(Tf_mdi& Mdi);

}  // namespace u_f_mdi
