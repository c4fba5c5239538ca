#pragma once
// Small helpers that many of the model's source files use.
#include <algorithm>
#include <cstdint>
#include <string>

#include "u_varrdn.h"

namespace u_varrdn::hulp {

inline std::string Tekst(int64_t n) { return std::to_string(n); }

// The run record still belongs to the running locomotives.
inline bool IsActieveLok(u_lok::TLokRij* Loc) {
  if (!Loc || !f_mdi) return false;
  const auto& rijen = f_mdi->LokRijen;
  return std::find(rijen.begin(), rijen.end(), Loc) != rijen.end();
}

inline u_lok::TLokRij* ZoekLok(int32_t Id) { return f_mdi && Id >= 0 ? f_mdi->ZoekLok(Id) : nullptr; }

}  // namespace u_varrdn::hulp
