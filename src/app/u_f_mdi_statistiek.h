#pragma once
// What the running statistics (u_loopstatistiek) ask of the program, answered
// by the main window: its driving mode and stop, the control run's figures,
// the two statistics windows and the screen. A test derives from it to stand
// in for the windows and the screen.
#include <cstdint>

#include "u_f_mdi.h"
#include "u_loopstatistiek.h"

namespace u_f_mdi {

class Tf_mdi::TStatistiekOmgeving : public u_loopstatistiek::TLoopstatistiekOmgeving {
 public:
  explicit TStatistiekOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}

  bool IsNietRijden() override;
  bool IsNoodstopAan() override;
  int64_t CycliVorigeSeconde() override;
  uint8_t CpuGebruik() override;
  int64_t GeefCycliPerSeconde() override;
  void WisAutomatischeTotalen() override;
  // A statistics window asks for every second's record.
  bool StatistiekVensterVraagt() override;
  // An open statistics window gets the day's average speed (-1: unknown).
  void StatistiekVensterGemiddelde(double GemKmPerUur) override;
  // An open day-statistics window updates itself.
  void VerwerkDagStatistiek() override;
  // The primary screen's width in pixels (1024 without a screen).
  int SchermBreedte() override;

 protected:
  Tf_mdi& mdi_;
};

}  // namespace u_f_mdi
