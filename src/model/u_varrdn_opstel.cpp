#include "u_varrdn_opstel.h"

namespace u_varrdn {

TOpstelSpoor::TOpstelSpoor(u_varfil::TFileOpst*) {}
TOpstelSpoor::~TOpstelSpoor() = default;
uint8_t TOpstelSpoor::ControleerVertrek(u_lok::TLokRij*, bool, int, TBlok*) { return 0; }
std::string TOpstelSpoor::GeefRedenTekst(uint8_t, u_lok::TLokRij*) { return {}; }
void TOpstelSpoor::KiesVolgendeTrein() {}
void TOpstelSpoor::ZetLok(u_lok::TLokRij*, TBlok*, bool) {}
void TOpstelSpoor::GeefLokken(std::vector<u_lok::TLokRij*>&) {}
void TOpstelSpoor::LaatEersteVertrekken() {}
void TOpstelSpoor::VergeetLok(u_lok::TLokRij*) {}
void TOpstelSpoor::BewaarStand() {}
void TOpstelSpoor::HerstelStand(const u_varfilbaan::TFileOpsv&) {}

}  // namespace u_varrdn
