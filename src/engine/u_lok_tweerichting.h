#pragma once
// Two-direction groups: stretches of blocks that trains use both ways.
#include <string>

namespace u_varrdn { class TBlok; }

namespace u_lok {

class TLokRij;

// True when the train coming from Van may enter Naar: walking the stretch
// ahead in the direction of travel, it can get through or stand in a free
// block of the stretch without meeting an oncoming train. AlleenBezet and
// Pad belong to the walk (false and empty at the outermost call). A refusal
// may set Lok.WachtReden.
bool ControleerTweeRichtingsGroep(TLokRij& Lok, u_varrdn::TBlok* Van, u_varrdn::TBlok* Naar, bool AlleenBezet = false,
                                  const std::string& Pad = {});

}  // namespace u_lok
