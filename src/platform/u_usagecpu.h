#pragma once
// The processor usage of the machine, read from the kernel's processor times
// (/proc/stat). Every processor ("cpuN") is an instance, and the machine as a
// whole ("cpu") is the last one. A usage is the busy share of the time that
// passed between the last two readings, so the first reading gives 0.
// Failures raise EUsageCPU: the file cannot be read, it has no "cpu" line,
// or an index is out of bounds.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace u_usagecpu {

struct EUsageCPU : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One source of processor times: returns the text of /proc/stat, or throws.
using TBronLezer = std::function<std::string()>;

class TProcessorMeter {
 public:
  explicit TProcessorMeter(TBronLezer Lezer);

  // Takes a new reading of every instance.
  void LeesPrestatieGegevens();
  // Number of instances (processors plus the total); reads first when unknown.
  int GeefAantalCPU();
  // The busy share (0..1) of instance Index between the last two readings.
  double GeefGebruikCPU(int Index);
  // A new reading; the machine's usage in percent (0 outside 0..100).
  uint8_t GeefCPUGebruik();

 private:
  struct TInstantie {
    uint64_t BezigVorig = 0, TotaalVorig = 0;
    uint64_t Bezig = 0, Totaal = 0;
  };
  TBronLezer lezer_;
  int aantal_ = -1;
  std::vector<TInstantie> instanties_;
};

// The meter on the machine's own /proc/stat.
uint8_t GeefCPUGebruik();

}  // namespace u_usagecpu
