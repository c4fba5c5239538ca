#pragma once
// What the run records ask of the command-station component: one hook class
// with safe defaults, installed by the main window once the component exists.
#include <string>

namespace u_lok {

class TCentraleDiensten {
 public:
  virtual ~TCentraleDiensten() = default;

  // The speed steps of a decoder format code; for an unknown or empty code
  // the system's default. Default: 14, the component's fallback.
  virtual int GetStapAant(const std::string& Code) const { return 14; }
  // The number of locomotive functions of a decoder format; with an empty
  // code the system's default. Default: 28, so that no function is dropped
  // while no command station is known.
  virtual int GetMaxLocFuncties(const std::string& Formaat) const { return 28; }
};

TCentraleDiensten& CentraleDiensten();
// Installs Diensten (not owned); null restores the defaults.
void ZetCentraleDiensten(TCentraleDiensten* Diensten);

}  // namespace u_lok
