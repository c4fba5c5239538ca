#pragma once
// The running statistics: it owns the counters of the running second, the
// record of every second as the statistics window draws it, and the totals of
// the statistics day with their file "zorvg.dba". The control run feeds it:
// once per cycle with the running trains, once per second for the record.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "inifile.h"

namespace u_loopstatistiek {

// One second of running, as the statistics window draws it.
struct TStatSeconde {
  int32_t RijdendSom = -1;       // sum over the cycles of the running trains
  double Snelheid = -1.0;        // km/h of all locos together
  int32_t Cycli = -1;            // the cycles summed in RijdendSom
  int32_t CycliPerSeconde = -1;
  uint8_t Processor = 0;         // percent
  int32_t Geheugen = -1;         // kilobytes in use
  int32_t Bezetmeldingen = -1;
  int32_t LocOpdrachten = -1;
  int32_t WisselOpdrachten = -1;
};

// What the statistics ask of the rest of the program.
class TLoopstatistiekOmgeving {
 public:
  virtual ~TLoopstatistiekOmgeving() = default;
  // The driving mode is "Niet rijden"; the emergency stop is on.
  virtual bool IsNietRijden() = 0;
  virtual bool IsNoodstopAan() = 0;
  // The control run's figures: the cycles of the last second, the processor's
  // use (percent) and the cycles per second of the run.
  virtual int64_t CycliVorigeSeconde() = 0;
  virtual uint8_t CpuGebruik() = 0;
  virtual int64_t GeefCycliPerSeconde() = 0;
  // A new statistics day: the control run forgets the totals of automatic running.
  virtual void WisAutomatischeTotalen() = 0;
  // A statistics window asks for every second's record.
  virtual bool StatistiekVensterVraagt() = 0;
  // An open statistics window gets the day's average speed (-1: unknown).
  virtual void StatistiekVensterGemiddelde(double GemKmPerUur) = 0;
  // An open day-statistics window updates itself.
  virtual void VerwerkDagStatistiek() = 0;
  // Width of the screen in pixels (two records are kept a pixel).
  virtual int SchermBreedte() = 0;
};

class TLoopstatistiek {
 public:
  explicit TLoopstatistiek(std::unique_ptr<TLoopstatistiekOmgeving> Omgeving) : omgeving_(std::move(Omgeving)) {}
  // Other surroundings (a test's, which stand in for the windows).
  void ZetOmgeving(std::unique_ptr<TLoopstatistiekOmgeving> Omgeving) { omgeving_ = std::move(Omgeving); }

  // Adds Erbij; 0 again instead of passing MaxInt.
  static void TelBij(int32_t& Teller, int64_t Erbij);

  // The counters of the second to 0 and the start of the run's first second.
  void StartCyclusTijd(int64_t Start);
  // The per-second step: the second's record, the speed and the day's time.
  void BijwerkenStatistiek();
  // The counting routines: a total since the last reset and the counter of
  // the running second.
  void TelMelding(bool RijMelding);
  void TelWisselOpdracht();
  void TelLocOpdracht();
  // Once per cycle with the number of running trains.
  void TelRijdend(int Aantal);
  // The three totals and the three counters of the second to 0.
  void SchoonTellers();
  // Drops the oldest records until at most Aantal remain.
  void KortStatistiekIn(size_t Aantal);
  // The start of a run: the day it is counted under, and whether a new day
  // began ("save"/"nieuwedag").
  void NieuweStatistiekDag();
  // The end of a run: the day's totals written to "zorvg.dba".
  void DagStatistiek();

  int AantalRijdend = 0;                // running trains, as last counted
  // Totals since the last reset, as the status bar and the information
  // window show them (each 0 again instead of passing MaxInt).
  int32_t AantalLocOpdrachten = 0;
  int32_t AantalWisselOpdrachten = 0;
  int32_t AantalBezetmeldingen = 0;
  // The counters of the running second (each 0 again instead of passing MaxInt).
  int32_t StatRijdendSom = 0;
  int32_t StatCycli = 0;
  int32_t StatBezetmeldingen = 0;
  int32_t StatLocOpdrachten = 0;
  int32_t StatWisselOpdrachten = 0;
  // Oldest first; lives as long as the window (a default record is a filler).
  std::vector<TStatSeconde> StatSeconden;
  // The day statistics ("zorvg.dba", kept open; none: not kept).
  std::unique_ptr<platform::TIniFile> StatistiekIni;
  std::string DagSleutel;          // the date key of the statistics day
  double DagAfstand = 0.0;         // km driven by all locos
  double DagKilometers = 0.0;      // the same as the loco overview last showed it
  int64_t DagTijd = 0;             // ms of running time on that day
  int64_t StatMoment = 0;          // tick of the last per-second step
  bool NieuweDag = false;          // a new statistics day began with this run
  int64_t NieuweDagTot = 0;        // the tick until which its first second lasts
  // The distance and tick the speed of the next record is measured from
  // (AfstandOnbekend: not measured yet).
  static constexpr double AfstandOnbekend = 2147483647.0;
  double AfstandStart = AfstandOnbekend;
  int64_t AfstandMoment = 0;

 private:
  std::unique_ptr<TLoopstatistiekOmgeving> omgeving_;
};

}  // namespace u_loopstatistiek
