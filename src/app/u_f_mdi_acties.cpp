// Special actions as the main window builds, runs and saves them.
#include "u_f_mdi.h"
#include "u_varfilbaan.h"

namespace u_f_mdi {

void Tf_mdi::Aanmaken_Acties() { KoppelLogischeTabellen(); }

void Tf_mdi::BewaarActieStanden() {}
void Tf_mdi::HerstelActieStand(const u_varfilbaan::TFileASav&) {}

}  // namespace u_f_mdi
