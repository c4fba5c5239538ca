#pragma once
// A block for the engine tests: id 100 + its number, owned by the model.
#include <cstdint>

#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace testhulp {

inline u_varrdn::TBlok* ModelBlok(u_varrdn::TMdiModel& Model, int Nummer) {
  auto* b = new u_varrdn::TBlok;
  b->Id = 100 + Nummer;
  b->Nummer = static_cast<uint16_t>(Nummer);
  Model.Blokken.push_back(b);
  return b;
}

}  // namespace testhulp
