#include "u_varrdn_acti.h"

namespace u_varrdn {

TActiObject::TActiObject(u_varfil::TFileActi*, TWisselDec*) {}
TActiObject::~TActiObject() = default;
void TActiObject::BezetWijziging(TBezet*, bool) {}
void TActiObject::LogischeActieWijziging(u_varfil::TFileAclo*) {}
void TActiObject::VerwerkCyclus() {}
void TActiObject::VergeetLok(u_lok::TLokRij*) {}
void TActiObject::BewaarStand() {}
void TActiObject::HerstelStand(const u_varfilbaan::TFileASav&) {}

}  // namespace u_varrdn
