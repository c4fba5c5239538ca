#pragma once
// The administration windows the main window opens by name: the statistics
// window "stat", the day statistics "dsta" and the export dialog "prke".

namespace u_statvensters {

void RegistreerStatistiekVensters();

}  // namespace u_statvensters
