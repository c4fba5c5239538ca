#pragma once
// The signal step of the control cycle: the aspects of the controlled signals
// and, in a model-car database, the timed road-crossing lights. The signal
// controls and two-direction groups it works on are the model's; a crossing
// control keeps its run state in its own record.
#include "u_varrdn.h"

namespace u_seinstanden {

class TSeinstanden {
 public:
  explicit TSeinstanden(u_varrdn::TMdiModel& Model) : model_(Model) {}
  TSeinstanden(const TSeinstanden&) = delete;
  TSeinstanden& operator=(const TSeinstanden&) = delete;

  // Every controlled signal gets its aspect from the blocks, the routes and
  // the trains (once per control cycle).
  void BepaalSeinstanden();
  // The road-crossing light controls run their timed macros and hand their
  // colours to the signals of their blocks (once per control cycle).
  void VerwerkVerkeerslichten();
  // The road-crossing lights start afresh (the start of a run).
  void ResetOverwegen();
  // A route through Sein leads into Blok: kept with the signal's control.
  void ZetSeinVolgendBlok(::Wissels::TSein* Sein, u_varrdn::TBlok* Blok);

 private:
  u_varrdn::TMdiModel& model_;
};

}  // namespace u_seinstanden
