/*
 * Turns the kernel's running processor counters into a usage. Each reading is parsed line by line
 * into instances that hold the counters of the last two readings, and a usage is the growth in
 * busy time divided by the growth in total time. GeefCPUGebruik takes a new reading itself;
 * GeefGebruikCPU works on the readings already held and takes one only when there is none.
 */
#include "u_usagecpu.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "systeembronnen.h"

namespace u_usagecpu {

namespace {

std::string usagecpu_LeesProcStat() {
  std::ifstream in("/proc/stat");
  if (!in) throw EUsageCPU("Unable to read performance data");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The times of one "cpu" or "cpuN" line, read by the machine-wide reader on
// the line with its number taken away.
bool usagecpu_LeesRegel(const std::string& Regel, uint64_t& Bezig, uint64_t& Totaal) {
  // Position 3 is just past "cpu", which the caller has already checked; "cpu12 5 0 3" becomes
  // "cpu 5 0 3".
  size_t p = 3;
  while (p < Regel.size() && Regel[p] >= '0' && Regel[p] <= '9') ++p;
  const std::string zonderNummer = "cpu" + Regel.substr(p);
  return platform::LeesProcessorTijden(zonderNummer.c_str(), Bezig, Totaal);
}

}  // namespace

TProcessorMeter::TProcessorMeter(TBronLezer Lezer) : lezer_(std::move(Lezer)) {}

void TProcessorMeter::LeesPrestatieGegevens() {
  const std::string tekst = lezer_ ? lezer_() : usagecpu_LeesProcStat();
  struct TLezing {
    uint64_t bezig, totaal;
  };
  std::vector<TLezing> processors;
  bool metTotaal = false;
  TLezing totaal {};
  std::istringstream in(tekst);
  std::string regel;
  while (std::getline(in, regel)) {
    if (regel.compare(0, 3, "cpu") != 0) continue;
    TLezing l {};
    if (!usagecpu_LeesRegel(regel, l.bezig, l.totaal)) continue;
    if (regel.size() > 3 && regel[3] >= '0' && regel[3] <= '9')
      processors.push_back(l);
    else if (!metTotaal) {
      totaal = l;
      metTotaal = true;
    }
  }
  // Thrown before the held readings are touched, so a failed reading leaves them as they were.
  if (!metTotaal) throw EUsageCPU("Unable to locate the \"Processor\" performance object");
  // The total goes last whatever its place in the text; GeefCPUGebruik relies on this when it asks
  // for index aantal_ - 1.
  processors.push_back(totaal);
  // The first reading fixes the number of instances; a later one that
  // differs (a processor taken off line) starts the counting again.
  if (aantal_ < 0 || static_cast<size_t>(aantal_) != processors.size()) {
    aantal_ = static_cast<int>(processors.size());
    instanties_.assign(processors.size(), TInstantie {});
    for (size_t i = 0; i < processors.size(); ++i) {
      // Old and new counters start equal, so usage is 0 until another reading follows.
      instanties_[i].Bezig = instanties_[i].BezigVorig = processors[i].bezig;
      instanties_[i].Totaal = instanties_[i].TotaalVorig = processors[i].totaal;
    }
    return;
  }
  for (size_t i = 0; i < processors.size(); ++i) {
    TInstantie& s = instanties_[i];
    s.BezigVorig = s.Bezig;
    s.TotaalVorig = s.Totaal;
    s.Bezig = processors[i].bezig;
    s.Totaal = processors[i].totaal;
  }
}

int TProcessorMeter::GeefAantalCPU() {
  if (aantal_ < 0) LeesPrestatieGegevens();
  return aantal_;
}

double TProcessorMeter::GeefGebruikCPU(int Index) {
  if (aantal_ < 0) LeesPrestatieGegevens();
  if (Index < 0 || Index >= aantal_) throw EUsageCPU("CPU index out of bounds");
  const TInstantie& s = instanties_[static_cast<size_t>(Index)];
  // The counters are unsigned: one that ran backwards would wrap to a huge difference, and an
  // unchanged total would divide by zero.
  if (s.Totaal <= s.TotaalVorig || s.Bezig < s.BezigVorig) return 0.0;
  // Busy from 100 to 150 and total from 1000 to 1200 gives 50 / 200 = 0.25, which GeefCPUGebruik
  // reports as 25.
  const double gebruik =
      static_cast<double>(s.Bezig - s.BezigVorig) / static_cast<double>(s.Totaal - s.TotaalVorig);
  return gebruik < 0 ? 0.0 : gebruik;
}

uint8_t TProcessorMeter::GeefCPUGebruik() {
  LeesPrestatieGegevens();
  const double procent = std::nearbyint(GeefGebruikCPU(aantal_ - 1) * 100.0);
  if (!(procent >= 0 && procent <= 100)) return 0;
  return static_cast<uint8_t>(procent);
}

uint8_t GeefCPUGebruik() {
  // Static, because the previous reading must survive from one call to the next.
  static TProcessorMeter meter {TBronLezer {}};
  return meter.GeefCPUGebruik();
}

}  // namespace u_usagecpu
