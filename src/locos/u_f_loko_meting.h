#pragma once
// The speed measurement of the locomotive editor: a locomotive runs between
// two occupancy detectors at a known distance and the time between reaching
// the first and the second gives its scale speed for the step it runs at.
// The measurement lives in the control cycle: every cycle it sends at most
// one queued command, looks at the two detectors and starts or ends a run.
// It knows no window and no command station: the editor hands it its seams.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>

namespace u_f_loko {

// The settings of the measurement (section "Instellingen" of zorv.ini).
struct TMeetInstellingen {
  int Bztm1 = 0;        // "snel-bztm1": detector 1 (user number)
  int Bztm2 = 0;        // "snel-bztm2": detector 2
  int Lengte = 0;       // "snel-lengte": mm between the detectors
  int Keer = 1000;      // "snel-keer": ms after stopping before reversing
  int Neut = 0;         // "snel-neut": ms after the reverse command
  int Meting = 0;       // "snel-meting": 0 to and fro, 1 forward only, 2 backward only, 3 averaged
  int Kmpu = 85;        // "snel-kmpu": a series measures up to this speed
};

class TSnelheidsMeting {
 public:
  // Step states of a run.
  enum TStapStand : int {
    kRichtingZoeken = 0,  // finding the direction
    kWachtStart = 1,      // waiting for the start detector
    kTijdMeten = 2,       // timing
    kGemeten = 3,         // measured
    kMelderGezien = 4,    // a detector reached while finding the direction
    kRust = 5,            // idle
    kVolgendeRit = 6,     // next run of a series
    kPositioneren = 7,    // positioning run, not measured
    kTweedeRit = 8,       // second run of an averaged pair
  };
  static constexpr int kKeren = 255;  // the reverse command in the queue

  // ---- Seams ----
  std::function<int64_t()> Nu;
  // The occupancy of a detector (user number).
  std::function<bool(int Nummer)> IsBezet;
  // A simulated report of a detector (no command station connected).
  std::function<void(int Nummer)> SimuleerMelding;
  // The command station is connected (else the detectors are simulated).
  std::function<bool()> Verbonden;
  // Sends a step in a direction; the function text is Functies().
  std::function<void(int Stap, bool Vooruit)> ZendStap;
  // Sends the reverse command.
  std::function<void()> ZendKeer;
  // The measured value of the measuring step (the window shows and stores it).
  std::function<void(int Stap, int Waarde)> Gemeten;
  // The measuring step changed (a series steps up or down).
  std::function<void(int Stap)> StapGewijzigd;
  // The text of the last measurement.
  std::function<void(const std::string& Tekst)> ToonMeting;
  // A detector changed: "1 bezet", "2 vrij" ...
  std::function<void(int Melder, bool Bezet)> ToonMelder;
  // The measurement stands idle again: the window enables its choices.
  std::function<void()> Klaar;
  // A queued message for the operator.
  std::function<void(const std::string& Tekst)> Melding;
  std::function<void()> Piep;

  // ---- What the window sets ----
  TMeetInstellingen Inst;
  int Schaal = 87;           // 1 : Schaal
  int Stappen = 28;          // S of the format
  int Stap = 1;              // the measuring step ("Digitaal")
  bool MetingenTot = false;  // "Metingen tot" chosen (else "1 meting")
  int Doel = 85;             // the target of a series
  // Märklin / EDiTS and EDiTS-Pro "EPO": the locomotive reverses by command.
  bool KeerCommando = false;

  // ---- The measuring period ----
  // Starts it afresh (also after the emergency stop): standing, idle.
  void Begin();
  // Ends it: the queue goes and a stop is sent at once (the cycle that sends
  // queued commands no longer runs).
  void Einde();
  bool Actief() const { return actief_; }
  // "Bepaal richting": runs at the initial step until a detector is seen.
  // False when no initial step is chosen.
  bool BepaalRichting();
  // "Start 1 of meer metingen"; only while standing.
  bool StartMetingen();
  // "Noodstop" of the measurement: stop, and idle as after the start.
  void Noodstop();
  // One turn of the control cycle.
  void Cyclus();
  // The function text changed: the current step is sent again.
  void ZetFuncties(const std::string& Tekst);
  const std::string& Functies() const { return functies_; }

  // ---- State (read by the window and the tests) ----
  int RitStand() const { return ritStand_; }  // 0 standing, 1 measuring step, 2 initial step
  int StapStand() const { return stapStand_; }
  int Reeks() const { return reeks_; }        // 2 none or finished, 0 up, 1 down
  int Fase() const { return fase_; }
  bool Richting() const { return richting_; }
  bool Rijdt() const { return actief_ && ritStand_ != 0; }
  bool WachtrijLeeg() const { return wachtrij_.empty(); }

  // The scale speed for a run of Ms milliseconds over the distance.
  static double Snelheid(int Schaal, int LengteMm, int64_t Ms);

 private:
  struct TMelder {
    bool bezet = false;
    int64_t stop = INT64_MAX;
    int64_t volgende = INT64_MAX;
  };
  int64_t NuTick() const { return Nu ? Nu() : 0; }
  int Nummer(int Melder) const { return Melder == 1 ? Inst.Bztm1 : Inst.Bztm2; }
  int StartMelder() const { return ritFase_ == 1 ? 1 : 2; }
  void ZetWacht(int StapOfKeer, int Wacht) { wachtrij_.emplace_back(StapOfKeer, Wacht); }
  void ZetRijStap();  // the step of the run state, without wait
  void ZendVolgende();
  void PasMelderToe(int Melder, bool Bezet);
  void BerekenSnelheid(int64_t Eind);
  void EindeRit(int Melder);
  void StartRit();
  void Simuleer(int Melder, int64_t Wanneer);

  bool actief_ = false;
  int ritStand_ = 0;
  bool richting_ = false;
  int fase_ = 0;
  int ritFase_ = 0;
  int stapStand_ = kRust;
  int reeks_ = 2;
  bool telt_ = false;
  bool gehouden_ = false;
  double gehoudenSnelheid_ = 0;
  int gemetenWaarde_ = 0;
  int beginStap_ = 0;
  int64_t startTick_ = 0;
  int64_t laatsteEind_ = -1;
  TMelder melders_[2];
  std::deque<std::pair<int, int>> wachtrij_;
  int64_t volgendeZend_ = 0;
  std::deque<std::pair<int64_t, int>> simulatie_;
  std::string functies_;
};

}  // namespace u_f_loko
