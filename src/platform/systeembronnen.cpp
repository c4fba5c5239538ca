/*
 * Measures processor load and memory use and provides a sleep, each replaceable by a function of
 * the caller. A replacement, once set, is asked first and the system is then not consulted;
 * setting an empty function brings the real measurement back. The parsers work on text handed to
 * them, apart from any file, and GeheugenInGebruik feeds them the contents of /proc files. The
 * replacements are shared by the whole process and have no lock.
 */
#include "systeembronnen.h"

#include "u_usagecpu.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>

namespace platform {
namespace {

std::function<void(int)>& SlaapSeam() {
  static std::function<void(int)> f;
  return f;
}
std::function<uint8_t()>& ProcessorSeam() {
  static std::function<uint8_t()> f;
  return f;
}
std::function<int32_t()>& GeheugenSeam() {
  static std::function<int32_t()> f;
  return f;
}

// A file that cannot be opened gives an empty text, in which LeesKilobytes finds no key and
// answers -1.
std::string LeesBestand(const char* Pad) {
  std::ifstream in(Pad);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

bool LeesProcessorTijden(const char* Tekst, uint64_t& Bezig, uint64_t& Totaal) {
  if (!Tekst) return false;
  const char* p = Tekst;
  // The summary line is "cpu" followed by blanks (the per-core lines carry a number).
  while (p && *p) {
    if (std::strncmp(p, "cpu", 3) == 0 && (p[3] == ' ' || p[3] == '\t')) break;
    p = std::strchr(p, '\n');
    if (p) ++p;
  }
  if (!p || !*p) return false;
  p += 3;
  uint64_t velden[10] = {};
  int n = 0;
  while (n < 10) {
    while (*p == ' ' || *p == '\t') ++p;
    // A newline is not a blank, so reading stops at the end of the summary line.
    if (*p < '0' || *p > '9') break;
    char* eind = nullptr;
    velden[n++] = std::strtoull(p, &eind, 10);
    p = eind;
  }
  // Idle is the fourth field; with fewer, busy and idle time cannot be told apart. The outputs are
  // then left untouched.
  if (n < 4) return false;
  // user nice system idle iowait irq softirq steal (guest is counted in user).
  uint64_t totaal = 0;
  for (int i = 0; i < n && i < 8; ++i) totaal += velden[i];
  // Iowait counts as rest. "cpu 100 0 50 800 50" gives a total of 1000, a rest of 850 and so 150
  // busy.
  const uint64_t rust = velden[3] + (n > 4 ? velden[4] : 0);
  Totaal = totaal;
  Bezig = totaal - rust;
  return true;
}

uint8_t ProcessorPercentage(uint64_t BezigVoor, uint64_t TotaalVoor, uint64_t BezigNa, uint64_t TotaalNa) {
  // Counters that stood still or ran back give 0, which also keeps the unsigned subtractions from
  // wrapping and the division from a zero divisor.
  if (TotaalNa <= TotaalVoor || BezigNa < BezigVoor) return 0;
  const uint64_t totaal = TotaalNa - TotaalVoor;
  const uint64_t bezig = BezigNa - BezigVoor;
  if (bezig >= totaal) return 100;
  // Half the divisor is added to round to the nearest: 2 busy of 3 gives (200 + 1) / 3 = 67.
  return static_cast<uint8_t>((bezig * 100 + totaal / 2) / totaal);
}

// Finds the key only at the start of a line; -1 means no such line or no number behind the key.
int64_t LeesKilobytes(const char* Tekst, const char* Sleutel) {
  if (!Tekst || !Sleutel) return -1;
  const size_t lengte = std::strlen(Sleutel);
  const char* p = Tekst;
  while (p && *p) {
    if (std::strncmp(p, Sleutel, lengte) == 0) {
      p += lengte;
      while (*p == ' ' || *p == '\t') ++p;
      if (*p < '0' || *p > '9') return -1;
      char* eind = nullptr;
      const unsigned long long waarde = std::strtoull(p, &eind, 10);
      // strtoull answers its maximum on overflow, so a number too long for 64 bits ends here too.
      if (waarde > static_cast<unsigned long long>(std::numeric_limits<int64_t>::max())) return -1;
      return static_cast<int64_t>(waarde);
    }
    p = std::strchr(p, '\n');
    if (p) ++p;
  }
  return -1;
}

void Slaap(int ms) {
  // A replacement gets every value, also zero and negative ones, for which the real sleep does
  // nothing.
  if (SlaapSeam()) {
    SlaapSeam()(ms);
    return;
  }
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

uint8_t ProcessorGebruik() {
  if (ProcessorSeam()) return ProcessorSeam()();
  // A reading that fails after the start counts as 0.
  try {
    return u_usagecpu::GeefCPUGebruik();
  } catch (const std::exception&) {
    return 0;
  }
}

// Takes one reading and drops its value, to tell a meter that fails from a load of 0, which
// ProcessorGebruik cannot.
bool ProbeerProcessorMeter() {
  if (ProcessorSeam()) {
    ProcessorSeam()();
    return true;
  }
  try {
    u_usagecpu::GeefCPUGebruik();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

int32_t GeheugenInGebruik() {
  if (GeheugenSeam()) return GeheugenSeam()();
  int64_t kb = LeesKilobytes(LeesBestand("/proc/self/status").c_str(), "VmRSS:");
  if (kb < 0) {
    // Without the process's own figure: what the machine as a whole uses.
    const std::string info = LeesBestand("/proc/meminfo");
    const int64_t totaal = LeesKilobytes(info.c_str(), "MemTotal:");
    const int64_t vrij = LeesKilobytes(info.c_str(), "MemAvailable:");
    // If either figure is missing or they contradict each other, the answer is 0.
    kb = totaal >= 0 && vrij >= 0 && totaal >= vrij ? totaal - vrij : 0;
  }
  // Capped, because a larger number of kilobytes would not fit the 32-bit result.
  return kb > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(kb);
}

void ZetSlaapFunctie(std::function<void(int)> f) { SlaapSeam() = std::move(f); }
void ZetProcessorMeter(std::function<uint8_t()> f) { ProcessorSeam() = std::move(f); }
void ZetGeheugenMeter(std::function<int32_t()> f) { GeheugenSeam() = std::move(f); }

}  // namespace platform
