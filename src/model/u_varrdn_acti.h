#pragma once
// Special actions: an action couples a condition on the layout (occupancy
// points, logical actions, clock times) to something the program does. At
// run time every active action of the ACTI table is one TActiObject, kept by
// the model in Acties, or in TijdActies when clock times trigger it.
#include <cstdint>
#include <string>

#include "u_varrdn_bezet.h"

namespace u_lok { class TLokRij; }
namespace u_varfil { struct TFileActi; struct TFileAclo; }
namespace u_varfilbaan { struct TFileASav; }

namespace u_varrdn {

class TWisselDec;

class TActiObject : public TBezetVolger {
 public:
  TActiObject(u_varfil::TFileActi* Record, TWisselDec* Decoder);
  ~TActiObject() override;
  TActiObject(const TActiObject&) = delete;
  TActiObject& operator=(const TActiObject&) = delete;

  // ---- as a follower of its occupancy points
  TSoort GeefBezetSoort() const override { return TSoort::Actie; }
  void BezetWijziging(TBezet* Punt, bool Bezet) override;

  // A logical action among its conditions changed.
  void LogischeActieWijziging(u_varfil::TFileAclo* Record);
  // The per-cycle step, for every action of Acties.
  void VerwerkCyclus();
  // The run record is about to be freed: the action forgets it.
  void VergeetLok(u_lok::TLokRij* Rij);
  // The run state: the ASAV line, and restoring it.
  void BewaarStand();
  void HerstelStand(const u_varfilbaan::TFileASav& Record);
};

}  // namespace u_varrdn
