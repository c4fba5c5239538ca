#pragma once
// The editors of the locomotive data (locomotives, train types, hand
// controllers, cab-control cars, function kinds) and the cranes window,
// made for the main window through the register of window makers.
namespace u_lokvensters {

// Registers the table windows "loko", "type", "stuu", "hand", "lofu" and the
// window "extr" that exist so far.
void RegistreerLokVensters();

}  // namespace u_lokvensters
