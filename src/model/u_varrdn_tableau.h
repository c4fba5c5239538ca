#pragma once
// External panels and start keypads: push-button hardware at the layout,
// wired to occupancy-detector inputs, with which an operator starts trains.
// The model keeps one TExternTableau per row of the TABL table in
// ExterneTableaus and one TStartLoc per row of STRT in StartLokken.
#include <cstdint>

#include "u_varrdn_bezet.h"

namespace u_varfil { struct TFileTabl; struct TFileStrt; }
namespace u_varfilbaan { struct TFileTaba; }

namespace u_varrdn {

class TBlok;

class TExternTableau : public TBezetVolger {
 public:
  explicit TExternTableau(u_varfil::TFileTabl* Record);
  ~TExternTableau() override;
  TExternTableau(const TExternTableau&) = delete;
  TExternTableau& operator=(const TExternTableau&) = delete;

  int32_t Id = 0;

  TSoort GeefBezetSoort() const override { return TSoort::Tableau; }
  void BezetWijziging(TBezet* Punt, bool Bezet) override;

  // The run state: the TABA line, and restoring it.
  void BewaarStand();
  void HerstelStand(const u_varfilbaan::TFileTaba& Record);
};

class TStartLoc : public TBezetVolger {
 public:
  explicit TStartLoc(u_varfil::TFileStrt* Record);
  ~TStartLoc() override;
  TStartLoc(const TStartLoc&) = delete;
  TStartLoc& operator=(const TStartLoc&) = delete;

  TSoort GeefBezetSoort() const override { return TSoort::StartLoc; }
  void BezetWijziging(TBezet* Punt, bool Bezet) override;
};

}  // namespace u_varrdn
