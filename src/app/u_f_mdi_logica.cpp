// Logical actions, counting functions and sequences in the control cycle.
#include "u_f_mdi.h"
#include "u_varfilbaan.h"

namespace u_f_mdi {

void Tf_mdi::KoppelLogischeTabellen() {}

void Tf_mdi::BewaarLogischeActies() {}
void Tf_mdi::BewaarTelfuncties() {}
void Tf_mdi::BewaarSequensen() {}
void Tf_mdi::HerstelTelfunctie(const u_varfilbaan::TFileTels&) {}
void Tf_mdi::HerstelSequens(const u_varfilbaan::TFileSseq&) {}

}  // namespace u_f_mdi
