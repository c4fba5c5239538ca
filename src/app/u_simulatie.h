#pragma once
// The simulated occupancy reports: while no command station is connected the
// engine queues the detectors a locomotive is to pass (the model's
// SimulatieMeldingen); this part applies a queued report once its locomotive
// is ready for it, keeps the reports in force and frees their points again
// once the locomotive has moved on. It also answers an external
// emergency-stop button's report.
#include <cstdint>
#include <vector>

namespace u_lok { class TLokRij; }
namespace u_varrdn { class TMdiModel; }

namespace u_simulatie {

// What the reports ask of the program around them.
class TSimulatieOmgeving {
 public:
  virtual ~TSimulatieOmgeving() = default;
  // The loco window measures a speed: every queued report goes through.
  virtual bool IsSnelheidsmeting() = 0;
  // The emergency stop is on; it may be lifted after NoodstopOpheffenVanaf
  // (tick time); the cycle is asked to switch it on or off.
  virtual bool IsNoodstop() = 0;
  virtual int64_t NoodstopOpheffenVanaf() = 0;
  virtual void VraagNoodstop(bool Aan) = 0;
};

class TSimulatie {
 public:
  TSimulatie(u_varrdn::TMdiModel& Model, TSimulatieOmgeving& Omgeving) : model_(Model), omgeving_(Omgeving) {}

  // Reports in force: the detector's index in Bezetmeldpunten (also one
  // outside the list) and the run record that caused it.
  struct TSimulatieMelding {
    int Index = 0;
    u_lok::TLokRij* Lok = nullptr;
  };
  std::vector<TSimulatieMelding> SimulatieBezig;

  // The simulation step (test timer and the button "Simuleer bezetmelding").
  void VerwerkSimulatieMeldingen();
  // The locomotive has a report queued or in force.
  bool HeeftSimulatieMelding(u_lok::TLokRij* Rij) const;
  // A locomotive leaves the run: its report in force is freed by the next step.
  void VergeetLok(u_lok::TLokRij* Lok);
  // An occupied report of a point that carries an active external
  // emergency-stop button asks the cycle to lift the stop (once the guard
  // time has passed).
  void ControleerNoodstopMelder(int Nummer, bool Bezet);

 private:
  u_varrdn::TMdiModel& model_;
  TSimulatieOmgeving& omgeving_;
};

}  // namespace u_simulatie
