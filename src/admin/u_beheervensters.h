#pragma once
// The database administration windows (back-up and restore, new, choose and
// delete databases) register their openers with the main window here.

namespace u_beheervensters {

// Registers "bare", "bare_auto", "nwdb", "datk" and "dldb".
void RegistreerBeheerVensters();

}  // namespace u_beheervensters
