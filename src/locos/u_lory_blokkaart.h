#pragma once
// The DINAMO block-card texts of the driving window's status bar: the chain
// of cards that drives the loco, and the cards that hold it.
#include <string>
#include <vector>

namespace u_lok {
class TLokRij;
}
namespace u_varrdn {
class TBezetmelder;
}

namespace u_f_lory {

// Each card of the loco's chain as its number, "j" or "n" (a detector of the
// card reports occupied) and "(A)" reversed or "(=)" equal polarity, joined by
// " -> "; with a card of its own in the current block, its polarity after
// "Extra informatie:".
std::string BlokkaartKeten(const u_lok::TLokRij& Lok);

// The numbers of the block cards among Modules that hold the loco.
std::string BlokkaartenVanLok(const std::vector<u_varrdn::TBezetmelder*>& Modules, const u_lok::TLokRij& Lok);

}  // namespace u_f_lory
