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

namespace u_besturing {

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
  // waits. Called from the thread body only.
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
