#pragma once
// The block and route table windows as the main window makes them: block
// types, data per train type and block type, block additions, fixed and
// variable train routes, and the priority window.
namespace u_tabelvensters {

void RegistreerTabelVensters();

}  // namespace u_tabelvensters
