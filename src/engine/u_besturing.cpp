#include "u_besturing.h"

#include <QObject>
#include <exception>
#include <string>

#include "berichten.h"
#include "u_tick.h"
#include "u_varia.h"

namespace u_besturing {

namespace {
// Set by the cycle under way; only the main thread reads or writes it.
bool beurtKlaar = false;
}  // namespace

void MeldSlaap() { beurtKlaar = true; }
void MeldVerbinding() { beurtKlaar = true; }

int VoerBeurt(const std::function<void()>& Cyclus, const std::function<bool()>& Loopt) {
  const int64_t begin = u_tick::GeefTickCount();
  int n = 0;
  do {
    beurtKlaar = false;
    Cyclus();
    ++n;
  } while (!beurtKlaar && n < kMaxBeurtCycli && u_tick::GeefTickCount() - begin < kBeurtMs && Loopt());
  beurtKlaar = false;
  return n;
}

// Lives on the main thread; the thread's calls are carried out here. Only the
// main thread reads or clears the target, so no lock is needed for it.
class TBesturing::TOntvanger : public QObject {
 public:
  explicit TOntvanger(TBesturingDoel* d) : doel(d) {}

  void Voer(void (TBesturingDoel::*Stap)(), const char* Naam) {
    if (!doel) return;
    // Nothing may leave a call that Qt made for us.
    try {
      (doel->*Stap)();
    } catch (const std::exception& e) {
      platform::LogRegel(std::string("TBesturing.") + Naam + ": " + e.what());
    } catch (...) {
      platform::LogRegel(std::string("TBesturing.") + Naam + ": onbekende fout");
    }
  }

  // The cycles of one hand-off; Afgebroken is the thread's cut-off flag.
  void VoerCycli(const std::atomic<bool>& Afgebroken) {
    if (!doel) return;
    try {
      VoerBeurt([this] { doel->BVerwerkRun(); },
                [this, &Afgebroken] { return doel && u_varia::BesturingLoopt && !Afgebroken; });
    } catch (const std::exception& e) {
      platform::LogRegel(std::string("TBesturing.VerwerkRun: ") + e.what());
    } catch (...) {
      platform::LogRegel("TBesturing.VerwerkRun: onbekende fout");
    }
  }

  TBesturingDoel* doel;
};

TBesturing::TBesturing(TBesturingDoel* Doel) : ontvanger_(new TOntvanger(Doel)) {
  // The name the system shows for the thread (profilers, /proc).
  setObjectName("TBesturing");
  start(QThread::NormalPriority);
}

TBesturing::~TBesturing() {
  Ontkoppel();
  // The owner deletes the object once the thread has made its last call;
  // what is left of the body then ends at once.
  if (klaar_) wait();
  delete ontvanger_;
}

void TBesturing::Ontkoppel() {
  afgebroken_ = true;
  ontvanger_->doel = nullptr;
}

void TBesturing::RoepAan(void (TBesturingDoel::*Stap)(), const char* Naam) {
  if (afgebroken_) return;
  TOntvanger* o = ontvanger_;
  QMetaObject::invokeMethod(
      o, [o, Stap, Naam] { o->Voer(Stap, Naam); }, Qt::BlockingQueuedConnection);
}

void TBesturing::InitProgramma() { RoepAan(&TBesturingDoel::BInitProgramma, "InitProgramma"); }
void TBesturing::VerwerkRun() {
  if (afgebroken_) return;
  TOntvanger* o = ontvanger_;
  const std::atomic<bool>* afgebroken = &afgebroken_;
  QMetaObject::invokeMethod(
      o, [o, afgebroken] { o->VoerCycli(*afgebroken); }, Qt::BlockingQueuedConnection);
}
void TBesturing::StopProgramma() { RoepAan(&TBesturingDoel::BStopProgramma, "StopProgramma"); }

void TBesturing::run() {
  InitProgramma();
  while (u_varia::BesturingLoopt && !afgebroken_) VerwerkRun();
  StopProgramma();
  // Tell the main thread without waiting for it; the receiver outlives the
  // body, and a call posted to it is dropped when it goes.
  TOntvanger* o = ontvanger_;
  QMetaObject::invokeMethod(
      o, [o] { o->Voer(&TBesturingDoel::BesturingBeeindigd, "BesturingBeeindigd"); }, Qt::QueuedConnection);
  // From here on the object is not touched any more: its owner may delete it.
  klaar_ = true;
  u_varia::ThreadKlaarEvent.Zet();
}

}  // namespace u_besturing
