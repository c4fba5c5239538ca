#pragma once
// The database administration windows (back-up and restore, new, choose and
// delete databases, loco transfer) register their openers with the main window here.

namespace u_beheervensters {

// Registers "bare", "bare_auto", "nwdb", "datk", "dldb" and "inex".
void RegistreerBeheerVensters();

}  // namespace u_beheervensters
