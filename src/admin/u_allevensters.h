#pragma once
// Every window maker of the program, registered at once: the live track
// diagram, the designer, the locomotive, block, signal, table, statistics,
// administration and test windows. The program does this at its start,
// before the main window builds its model; whatever else builds the program's
// windows (a test of the whole program) calls the same routine.

namespace u_allevensters {

void RegistreerAlleVensters();

}  // namespace u_allevensters
