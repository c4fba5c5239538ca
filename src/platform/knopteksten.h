#pragma once
// The captions of the message boxes' buttons, by button of the set. A
// message that tells the operator which button to press names it by this
// caption (without the accelerator "&").
#include <string>

namespace platform {

// The caption of one button (a single bit of Knoppen); empty for none.
std::string KnopTekst(unsigned Knop);

}  // namespace platform
