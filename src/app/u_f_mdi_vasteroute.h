#pragma once
// Fixed train routes in the main window: the free test of a start block.
namespace u_lok { class TLokRij; }
namespace u_varrdn { class TBlok; }

namespace u_f_mdi {

// The block is free and unclaimed, has overhead wire when the locomotive
// needs it, and is long enough for the train (a free length above 998
// counts as unlimited; a block without length control is long enough).
bool BlokVrijVoorVasteRoute(u_lok::TLokRij* Rij, u_varrdn::TBlok* Blok);

}  // namespace u_f_mdi
