#pragma once
// The database administration windows (back-up and restore, new, choose and
// delete databases, loco transfer, detector renumbering) register their openers with the main window here.

namespace u_beheervensters {

// Registers "bare", "bare_auto", "nwdb", "datk", "dldb", "inex" and "hs88".
void RegistreerBeheerVensters();

}  // namespace u_beheervensters
