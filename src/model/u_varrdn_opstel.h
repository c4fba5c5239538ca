#pragma once
// Siding groups: a set of blocks (a storage yard, a shadow station) that
// trains enter, wait in and leave one at a time in the order the group
// decides. At run time every group of the OPST table is one TOpstelSpoor,
// kept by the model in Blokgroepen; each of its blocks points back to it.
#include <cstdint>
#include <string>
#include <vector>

namespace u_lok { class TLokRij; }
namespace u_varfil { struct TFileOpst; }
namespace u_varfilbaan { struct TFileOpsv; }

namespace u_varrdn {

class TBlok;

class TOpstelSpoor {
 public:
  explicit TOpstelSpoor(u_varfil::TFileOpst* Record);
  ~TOpstelSpoor();
  TOpstelSpoor(const TOpstelSpoor&) = delete;
  TOpstelSpoor& operator=(const TOpstelSpoor&) = delete;

  int32_t Id = 0;

  // The departure check (0: the locomotive may go) and the text of a refusal.
  uint8_t ControleerVertrek(u_lok::TLokRij* Lok, bool HandRoute, int Modus, TBlok* Blok);
  std::string GeefRedenTekst(uint8_t Code, u_lok::TLokRij* Lok);
  // Once a cycle: the group chooses its next train.
  void KiesVolgendeTrein();
  // A train enters or leaves a block of the group.
  void ZetLok(u_lok::TLokRij* Lok, TBlok* Blok, bool Forceer);
  // The locomotives of the group in the group's order.
  void GeefLokken(std::vector<u_lok::TLokRij*>& Lijst);
  // A logical action changed.
  void LaatEersteVertrekken();
  // The run record is about to be freed: the group forgets it.
  void VergeetLok(u_lok::TLokRij* Lok);
  // The run state: the OPSV line, and restoring it.
  void BewaarStand();
  void HerstelStand(const u_varfilbaan::TFileOpsv& Record);
};

}  // namespace u_varrdn
