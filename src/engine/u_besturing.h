#pragma once
// The control thread. It does no work of its own: it has the main thread run
// the start of a run once, then one control cycle after another while the
// run goes on, then the end of the run, each as a call that the thread waits
// for. Every step therefore runs on the main thread, between its window
// messages, and no two steps overlap.
//
// The thread ends when the main window stops the run (BesturingLoopt false
// after a cycle) or cuts it off (Ontkoppel). Its very last act is setting
// u_varia::ThreadKlaarEvent.
#include <QThread>
#include <atomic>
#include <functional>

namespace u_besturing {

// ---- Cycles per hand-off ----
// A hand-off of the thread to the main thread costs two thread switches and a
// pass of the main thread's message loop: far more than a control cycle of a
// small layout. So one hand-off runs cycles one after the other until
// - a cycle has slept (MeldSlaap): the sleep gives the processor back, and
//   the messages that came meanwhile are handled before the next cycle;
// - a cycle talks to a port or the network (MeldVerbinding): their messages
//   are handled between every two cycles, as the protocols expect;
// - kBeurtMs of the tick clock have passed since the hand-off began, so that
//   the windows and timers are never kept waiting longer;
// - the run ends (Loopt answers false);
// - kMaxBeurtCycli cycles ran, should the tick clock stand still.
// The cycles themselves, their sleep and their counting do not change.

constexpr int64_t kBeurtMs = 2;
constexpr int kMaxBeurtCycli = 1000;

// Called by a cycle on the main thread: this hand-off ends after the cycle.
void MeldSlaap();
void MeldVerbinding();

// Runs Cyclus once, then again while none of the ends above holds. Returns
// the number of cycles run.
int VoerBeurt(const std::function<void()>& Cyclus, const std::function<bool()>& Loopt);

// What the thread drives: the main window.
class TBesturingDoel {
 public:
  virtual ~TBesturingDoel() = default;
  virtual void BInitProgramma() = 0;
  virtual void BVerwerkRun() = 0;
  virtual void BStopProgramma() = 0;
  // Delivered on the main thread after the thread made its last call and set
  // the end event (a queued call: it runs when the main thread next
  // processes its messages).
  virtual void BesturingBeeindigd() {}
};

class TBesturing : public QThread {
 public:
  // Create on the main thread: the calls run on the thread that created the
  // object. The thread starts at once.
  explicit TBesturing(TBesturingDoel* Doel);
  // Only once the thread has ended (IsKlaar); the owner waits for that.
  ~TBesturing() override;
  TBesturing(const TBesturing&) = delete;
  TBesturing& operator=(const TBesturing&) = delete;

  // Main thread only: later calls of the thread do nothing, and the cycle
  // loop ends after the call under way.
  void Ontkoppel();
  bool IsOntkoppeld() const { return afgebroken_; }
  // The thread has made its last call and set the end event.
  bool IsKlaar() const { return klaar_; }

  // The three calls, each carried out on the main thread while the thread
  // waits (VerwerkRun: the cycles of one hand-off, VoerBeurt). Called from
  // the thread body only.
  void InitProgramma();
  void VerwerkRun();
  void StopProgramma();

 protected:
  void run() override;

 private:
  class TOntvanger;
  // Runs one call of the target on the main thread and waits for it.
  void RoepAan(void (TBesturingDoel::*Stap)(), const char* Naam);

  TOntvanger* ontvanger_;
  std::atomic<bool> afgebroken_{false};
  std::atomic<bool> klaar_{false};
};

}  // namespace u_besturing
