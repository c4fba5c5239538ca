// Stand-ins of the settings, run-state and window routines that the start
// and the close call, until their own parts arrive.
#include <optional>

#include "U_basis.h"
#include "u_f_mdi.h"
#include "u_varia.h"

namespace u_f_mdi {

// The program-wide settings and the choice of the database, as the basis
// routines already give them.
void Tf_mdi::LeesAlgInstellingen() {
  U_basis::LeesAlgInstellingen();
  std::optional<std::string> naam;
  if (!u_varia::OptieDatabaseDir.empty()) naam = u_varia::OptieDatabaseDir;
  u_varia::DatabaseGeldig = U_basis::KiesDatabase(naam);
  EersteKeer = false;
}

bool Tf_mdi::IsDatabaseGeldig(const std::string& Naam, bool Demo, bool Meldingen) {
  return U_basis::IsGeldigeDatabaseNaam(Naam) && U_basis::TestDatabaseVersie(Naam, Demo, Meldingen);
}

void Tf_mdi::LeesInifile() {}
void Tf_mdi::NaLeesInifile() {}
void Tf_mdi::BewaarStand() {}
void Tf_mdi::LeesVorigeStand(bool) {}
void Tf_mdi::ZorgVoorCrashBestand() {}
void Tf_mdi::ZetLaden(bool) {}

}  // namespace u_f_mdi
