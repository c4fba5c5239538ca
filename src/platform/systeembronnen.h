#pragma once
// What the control cycle asks of the machine: giving the processor away for a
// while, the processor usage and the memory this program uses. Each is a
// small function that a test replaces, so that a cycle runs the same on
// every machine.
#include <cstdint>
#include <functional>

namespace platform {

// Gives the processor away for ms milliseconds (0 or less: returns at once).
void Slaap(int ms);
// Processor usage of the whole machine in percent (0..100) since the previous
// call; 0 at the first call and when it cannot be read.
uint8_t ProcessorGebruik();
// The first reading, at the main window's start: false when the processor
// times cannot be read on this machine (the monitor then stays off).
bool ProbeerProcessorMeter();
// Memory this program has in use, in kilobytes; 0 when it cannot be read.
int32_t GeheugenInGebruik();

// Test seams: an empty function restores the real one.
void ZetSlaapFunctie(std::function<void(int)> f);
void ZetProcessorMeter(std::function<uint8_t()> f);
void ZetGeheugenMeter(std::function<int32_t()> f);

// The readers behind the real meters, on the text of /proc/stat and of
// /proc/self/status (or /proc/meminfo).
// Busy and total jiffies of the "cpu" line; false when there is none.
bool LeesProcessorTijden(const char* Tekst, uint64_t& Bezig, uint64_t& Totaal);
// Usage in percent between two readings; 0 when no time passed.
uint8_t ProcessorPercentage(uint64_t BezigVoor, uint64_t TotaalVoor, uint64_t BezigNa, uint64_t TotaalNa);
// The kilobytes of the line that begins with Sleutel (such as "VmRSS:"); -1 none.
int64_t LeesKilobytes(const char* Tekst, const char* Sleutel);

}  // namespace platform
