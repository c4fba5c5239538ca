#pragma once
// The control run: the control thread and the hand-off of its three steps,
// the frame of every cycle (its timing, counting, sleep and the errors that
// repeat), the delayed-job list and the switching of the emergency stop.
// What a cycle does on the layout and what a stop switches are asked of the
// rest of the program through TBesturingsOmgeving.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "u_besturing.h"
#include "u_tick.h"
#include "wisselopdracht.h"

namespace u_varrdn { class TActiObject; }
namespace u_varfil { struct TFileAclo; }

namespace u_besturingsloop {

// What the run needs of the rest of the program.
class TBesturingsOmgeving {
 public:
  virtual ~TBesturingsOmgeving() = default;
  virtual void SchrijfLog(uint32_t Categorie, const std::string& Tekst) = 0;
  virtual void SchrijfTestLog(const std::string& Tekst) = 0;
  virtual void VoegMeldingToe(const std::string& Tekst) = 0;
  // The start and the end of a run, and a cycle's work between its timing
  // and its counting (Werk) and after its 30-second log (Afronden).
  virtual void StartRun() = 0;
  virtual void StopRun() = 0;
  virtual void CyclusWerk() = 0;
  virtual void CyclusAfronden() = 0;
  // A link of the ports broke during a cycle.
  virtual void VerbindingVerbroken(const std::string& Fout) = 0;
  virtual void ZetMeldingTimer() = 0;
  // "&Centrale eenheid" is checked.
  virtual bool IsCentraleAan() = 0;
  // A port, the network or the crossing link is in use.
  virtual bool HeeftVerbindingen() = 0;
  // The thread ended after a stop click that came inside one of its steps,
  // and after closing asked for the model to go.
  virtual void StopKlikAfronden() = 0;
  virtual void VrijgevenModel() = 0;

  // ---- The cycle's timing ----
  // "&Noodstop" is checked; "Niet rijden"; automatic or to the sidings.
  virtual bool IsNoodstopAan() = 0;
  virtual bool IsNietRijden() = 0;
  virtual bool IsAutomatischRijden() = 0;
  virtual int GeefAantalRijdend() = 0;
  // The once-per-second steps of the information and statistics windows.
  virtual void VernieuwInfo() = 0;
  virtual void BijwerkenStatistiek() = 0;
  virtual bool LogVensterOpen() = 0;
  // The cycle sleeps even without a sleep setting (the NT line), and the
  // SRCP server runs on this computer.
  virtual bool IsNT() = 0;
  virtual bool IsSrcpLokaal() = 0;

  // ---- The delayed jobs ----
  virtual void SpeelGeluid(const std::string& Bestand, uint8_t Vlaggen, const std::string& Omschrijving) = 0;
  virtual void VerwerkLogischeActie(u_varfil::TFileAclo* Actie, bool Waarde) = 0;
  // False when the "Extra functies" window refused the command.
  virtual bool VoerExtraFunctieUit(const std::string& Tekst) = 0;
  // Chooses a driving mode by its job number (9 to the sidings, 10
  // automatic, 11 not driving, 12 by destination) unless it is chosen.
  virtual void KiesSoortRijden(int Nummer) = 0;
  virtual void ZetWisselsDefect(bool Defect) = 0;
  // A special action's letter routine (A a B C D E P Q T W Y).
  virtual void VoerActieLetterUit(char Letter, u_varrdn::TActiObject* Actie) = 0;
  virtual void VoegWisselOpdrachtToe(std::unique_ptr<TWisselOpdracht> Opdracht) = 0;

  // ---- The emergency stop's steps ----
  virtual void NoodstopAan(std::vector<std::string>& Fouten) = 0;
  // False when the stop may not be lifted now (Reden: why).
  virtual bool NoodstopUit(std::vector<std::string>& Fouten, std::string& Reden) = 0;
  virtual void NoodstopPerLok(bool Aan, std::vector<std::string>& Fouten) = 0;
  // After a switch every feedback module has to report again.
  virtual void NaNoodstopWissel() = 0;
};

// Jobs that producers want done later: a line "<due tick>" with an
// accessory command, or "<due tick>\t<letter><arguments>" with the object
// its letter needs. The control cycle works off the jobs that are due.
struct TVertraagdeActie {
  std::string Regel;
  std::unique_ptr<TWisselOpdracht> Opdracht;     // lines without a TAB (owned)
  u_varrdn::TActiObject* Actie = nullptr;        // the special action of a letter job
  u_varfil::TFileAclo* LogischeActie = nullptr;  // the logical action of an "L" job
  int Weigeringen = 0;                           // refusals of a "K" job so far
};

class TVertraagdeActies {
 public:
  void Add(std::string Regel);
  void AddObject(std::string Regel, u_varrdn::TActiObject* Actie);
  void AddObject(std::string Regel, u_varfil::TFileAclo* LogischeActie);
  void AddObject(std::string Regel, std::unique_ptr<TWisselOpdracht> Opdracht);
  size_t Count() const { return regels_.size(); }
  bool Leeg() const { return regels_.empty(); }
  TVertraagdeActie& operator[](size_t i) { return *regels_[i]; }
  // The index of the first line with that object; -1 when none.
  int IndexOfObject(const void* Object) const;
  void Delete(size_t i) { regels_.erase(regels_.begin() + static_cast<std::ptrdiff_t>(i)); }
  // Where the line itself now stands; -1 when it is gone.
  int IndexOf(const TVertraagdeActie* Regel) const;
  // Empties the list; the accessory commands are freed.
  void Clear() { regels_.clear(); }

 private:
  std::vector<std::unique_ptr<TVertraagdeActie>> regels_;
};

class TBesturingsloop : public u_besturing::TBesturingDoel {
 public:
  explicit TBesturingsloop(TBesturingsOmgeving& Omgeving);
  ~TBesturingsloop() override;
  TBesturingsloop(const TBesturingsloop&) = delete;
  TBesturingsloop& operator=(const TBesturingsloop&) = delete;

  // ---- The control thread ----
  // The running thread, or nil (cleared by the end of a run).
  u_besturing::TBesturing* Besturing = nullptr;
  // Deadline of a wait for the end of the thread (set on closing).
  int64_t WachtDeadline = u_tick::kNietGewapend;
  // A stop click came inside a step of the thread: the click ends once the
  // thread has; closing asked for the model to go once the thread has ended.
  bool StopAfrondenBijEinde = false;
  bool VrijgevenNaBesturing = false;
  // The thread object exists and has not ended.
  bool BesturingBezig() const;
  // Depth of the thread's calls under way (a click inside one must not wait).
  int InBesturingStap() const { return inStap_; }
  // A new thread; its steps come to this run.
  void StartBesturing();
  // Waits with messages running until the thread has made its last call;
  // true when it has. The deadline is also cut short by WachtDeadline.
  bool WachtOpBesturing(int Ms);
  // Frees a thread object that has ended.
  void RuimBesturingOp();
  // No call of the thread reaches the run any more.
  void OntkoppelBesturing();
  // Closing: cuts the thread off, waits at most Ms; a thread that did not
  // end is left to run out (it makes no more calls).
  void SluitBesturing(int Ms);

  // The three steps of the thread and its end (on the main thread).
  void BInitProgramma() override;
  void BVerwerkRun() override;
  void BStopProgramma() override;
  void BesturingBeeindigd() override;

  // ---- The cycle's errors ----
  // An exception in a cycle: the emergency stop and the queued message, once
  // while the same message repeats (again within a second).
  void FoutInCyclus(const std::string& Omschrijving);
  // Logs how often the repeating message came, once it stopped repeating
  // (Altijd: at the end of a run, whatever the time).
  void MeldHerhaaldeFout(bool Altijd);

  // ---- Cycle timing and rate tuning (ticks are u_tick totals) ----
  int64_t CyclusNummer = 0;
  int CycliDezeSeconde = 0;
  int SlaapAftelling = 0;               // cycles until the next sleep
  uint8_t SlaapCorrectie = 0;           // ms added to the sleep by the tuning
  int64_t CycliVorigeSeconde = 0;       // cycles in the last whole second
  int64_t TotaalCycli = 0;              // summed per second since the start (0 again at 2146483647)
  int64_t CycliAutomatisch = 0;         // the same, only while driving automatically or to the sidings
  int64_t TijdAutomatisch = 0;          // ms spent in those two modes
  int64_t VolgendeSeconde = 0;          // tick of the next once-per-second step
  int64_t VolgendeCycliLog = 0;         // tick of the next 30-second log
  int64_t StartMoment = 0;              // tick of the start of the run
  uint8_t CyclusCorrectie = 0;          // 0..250: ms between two cycles with heavy work
  uint8_t CorrectieOmhoog = 0;          // seconds in a row below CyclusMin
  uint8_t CorrectieOmlaag = 0;          // seconds in a row above CyclusMax
  int16_t SlaapTeller = 0;              // seconds in a row above (+) or below (-) the range
  int64_t VolgendeZwareVerwerking = 0;  // tick from which heavy work may run again
  uint8_t CpuGebruik = 0;               // processor usage in percent

  // Sets the counters of a run to 0 and its start to Start.
  void StartCyclusTijd(int64_t Start);
  // The once-per-second step and the heavy-work throttle.
  void CyclusTijdStappen();
  // The 30-second log.
  void CycliLog();
  // Cycles per second since the start of the run; 0 within its first second.
  int64_t GeefGemiddeldeCycli() const;
  // Cycles per second while driving automatically; 0 within its first second.
  int64_t GeefCycliPerSeconde() const;
  // The cycle's sleep.
  void Slaap();

  // ---- Delayed jobs ----
  TVertraagdeActies VertraagdeActies;
  // A refused "Extra functies" command is tried again this many times at most.
  static constexpr int kMaxWeigeringen = 30;
  void VoegVertraagdeOpdrachtToe(const std::string& Regel, std::unique_ptr<TWisselOpdracht> Opdracht);
  bool HeeftVertraagdeActies() const { return !VertraagdeActies.Leeg(); }
  // Carries out the jobs that are due, in list order.
  void CyclusActieVertraag();

  // ---- The emergency stop ----
  // The stop cuts the power and pauses the model work of the cycle. A switch
  // runs every one of its steps, also when an earlier one failed, and
  // queues what failed.
  int NoodstopBezig = 0;                         // nesting of WisselNoodstop
  // The state asked for at the end of the cycle (VraagNoodstop).
  enum class TNoodstopVerzoek { Geen, Aan, Uit };
  TNoodstopVerzoek NoodstopVerzoek = TNoodstopVerzoek::Geen;
  bool BedieningWasGeblokkeerd = false;          // remembered at the stop
  // The driving mode before the stop: 1 automatic, 2 by destination,
  // 3 to the sidings, 0 not driving.
  uint8_t RijdenVoorNoodstop = 0;
  int64_t NoodstopOpheffenVanaf = 0;             // no detector lifts the stop before this
  int64_t NoodstopOpgeheven = 0;                 // when the stop was last lifted
  int64_t NoodstopPulsTot = u_tick::kNietGewapend;
  int64_t SysteemNoodstopControle = u_tick::kNietGewapend;  // next check of the station's own stop

  // Switches the emergency stop over (on when off, off when on).
  void WisselNoodstop();
  // Brings the stop into the state Aan; nothing when it is in it already.
  void ZetNoodstop(bool Aan);
  // The state asked for at the end of the running cycle (see NoodstopVerzoek).
  void VraagNoodstop(bool Aan);
  // Carries out the request of the cycle (its very last step).
  void VoerNoodstopVerzoekUit();
  // The emergency stop of the command station itself is on.
  bool IsSysteemNoodstopAan() const { return SysteemNoodstopControle != u_tick::kNietGewapend; }

 private:
  // The rate tuning of the once-per-second step.
  void StemCyclusAf();
  // Carries out one due job; false when the line is to be kept.
  bool VoerVertraagdeActieUit(TVertraagdeActie& Regel, int64_t Nu);

  TBesturingsOmgeving& omgeving_;
  std::unique_ptr<u_besturing::TBesturing> besturing_;
  int inStap_ = 0;
  // The cycle's error message that repeats, and how often it came.
  std::string herhaaldeFout_;
  int64_t herhaaldeFoutAantal_ = 0;
  int64_t herhaaldeFoutLaatst_ = 0;
};

}  // namespace u_besturingsloop
