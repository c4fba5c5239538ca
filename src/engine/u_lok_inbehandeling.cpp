#include "u_lok_inbehandeling.h"

#include <algorithm>
#include <vector>

namespace u_lok {

namespace {
// One entry per open mark (a record may be marked twice).
std::vector<const TLokRij*>& LokInBehandelingLijst() {
  static std::vector<const TLokRij*> lijst;
  return lijst;
}
}  // namespace

void ZetInBehandeling(const TLokRij* Rij, bool Aan) {
  if (!Rij) return;
  auto& lijst = LokInBehandelingLijst();
  if (Aan) {
    lijst.push_back(Rij);
  } else if (auto it = std::find(lijst.begin(), lijst.end(), Rij); it != lijst.end()) {
    lijst.erase(it);
  }
}

bool IsInBehandeling(const TLokRij* Rij) {
  const auto& lijst = LokInBehandelingLijst();
  return Rij && std::find(lijst.begin(), lijst.end(), Rij) != lijst.end();
}

}  // namespace u_lok
