#include "u_varrdn_tableau.h"

namespace u_varrdn {

TExternTableau::TExternTableau(u_varfil::TFileTabl*) {}
TExternTableau::~TExternTableau() = default;
void TExternTableau::BezetWijziging(TBezet*, bool) {}
void TExternTableau::BewaarStand() {}
void TExternTableau::HerstelStand(const u_varfilbaan::TFileTaba&) {}

TStartLoc::TStartLoc(u_varfil::TFileStrt*) {}
TStartLoc::~TStartLoc() = default;
void TStartLoc::BezetWijziging(TBezet*, bool) {}

}  // namespace u_varrdn
