/*
 * Opens a joystick device, reads its event records and passes positions and button sets to the
 * owner's callbacks. The notifier runs LeesInvoer, which drains the descriptor through
 * LeesBeschikbaar and Verwerk into nu_ and then lets Peil compare nu_ with gemeld_; the timer runs
 * Peil alone, for positions held back by the period. fd_ doubles as the running flag: a callback
 * may stop the capture, so the loops test it again before they go on. Klok must be set before
 * Start, which already reads it.
 */
#include "joystick.h"

#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>
#include <type_traits>

namespace platform {

namespace {

// Bytes from the device are copied straight into a TJsEvent, so its size must equal the kernel's
// record.
static_assert(sizeof(js_event) == sizeof(TJsEvent), "js_event layout");
static_assert(JS_EVENT_BUTTON == kJsKnop && JS_EVENT_AXIS == kJsAs && JS_EVENT_INIT == kJsBegin,
              "js_event kinds");

// The system's joysticks: /dev/input/js<n>.
class TSysteemJoyBron : public TJoyBron {
 public:
  TJoyResultaat Open(int Nummer, int& Fd, TJoyCaps& Caps) override {
    // Stays -1 on every failure path, so a caller can tell whether there is a descriptor to close.
    Fd = -1;
    const std::string pad = "/dev/input/js" + std::to_string(Nummer);
    const int fd = ::open(pad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      const int fout = errno;
      struct stat st {};
      // ENOENT alone is ambiguous: without /dev/input there is no joystick interface, with it only
      // this js<n> is absent. errno was saved first because stat may overwrite it.
      if (fout == ENOENT && ::stat("/dev/input", &st) != 0) return {TJoyUitkomst::GeenDriver, fout};
      if (fout == ENOENT || fout == ENODEV || fout == ENXIO) return {TJoyUitkomst::NietVerbonden, fout};
      return {TJoyUitkomst::Anders, fout};
    }
    int versie = 0;
    unsigned char assen = 0, knoppen = 0;
    if (::ioctl(fd, JSIOCGVERSION, &versie) < 0 || ::ioctl(fd, JSIOCGAXES, &assen) < 0 ||
        ::ioctl(fd, JSIOCGBUTTONS, &knoppen) < 0) {
      // Not a joystick device: the system has no joystick interface there.
      const int fout = errno;
      ::close(fd);
      return {TJoyUitkomst::GeenDriver, fout};
    }
    // Axes are counted, not identified: the first three become X, Y and Z in order. A device with
    // two axes keeps ZMax 0.
    Caps = TJoyCaps{};
    if (assen >= 1) Caps.XMax = 65535;
    if (assen >= 2) Caps.YMax = 65535;
    if (assen >= 3) Caps.ZMax = 65535;
    Caps.Knoppen = knoppen;
    Fd = fd;
    return {};
  }
};

std::mutex& BronSlot() {
  static std::mutex m;
  return m;
}
std::shared_ptr<TJoyBron>& BronPlek() {
  static std::shared_ptr<TJoyBron> bron;
  return bron;
}

int JoyAfstand(uint16_t a, uint16_t b) { return a > b ? a - b : b - a; }

// The notifier and the timer may be ended from inside their own signal (a
// receiver that stops the capture): they go when the event loop is back.
template <class T>
void JoyLaatGaan(std::unique_ptr<T>& o) {
  if (!o) return;
  // Silenced first, because the deletion is deferred and a late signal would still reach the
  // capture.
  if constexpr (std::is_same_v<T, QSocketNotifier>) o->setEnabled(false);
  else o->stop();
  o.release()->deleteLater();
}

}  // namespace

// The returned copy keeps a source alive for a caller still inside Open while ZetJoyBron replaces
// it. The system's source is made on first use, and again after a null was set.
std::shared_ptr<TJoyBron> JoyBron() {
  std::lock_guard<std::mutex> slot(BronSlot());
  if (!BronPlek()) BronPlek() = std::make_shared<TSysteemJoyBron>();
  return BronPlek();
}

void ZetJoyBron(std::shared_ptr<TJoyBron> Bron) {
  std::lock_guard<std::mutex> slot(BronSlot());
  BronPlek() = std::move(Bron);
}

// Caps is written only on success; on failure the caller's values stay.
TJoyResultaat LeesJoyCaps(int Nummer, TJoyCaps& Caps) {
  int fd = -1;
  TJoyCaps caps;
  const TJoyResultaat r = JoyBron()->Open(Nummer, fd, caps);
  if (fd >= 0) ::close(fd);
  if (r.Goed()) Caps = caps;
  return r;
}

// -32768 has no positive counterpart and is clamped to -32767. The centre 0 gives 32767 * 65535 /
// 65534 = 32767.5, which lround makes 32768, the same value Start fills in for axes that have not
// reported.
uint16_t JoyNaarBereik(int16_t Waarde) {
  const int v = Waarde < -32767 ? -32767 : Waarde;
  return static_cast<uint16_t>(std::lround((v + 32767) * 65535.0 / 65534.0));
}

TJoyInvoer::TJoyInvoer() = default;

// Unlike Stop, this deletes the notifier and timer at once, so the object must not be destroyed
// from inside one of its own callbacks.
TJoyInvoer::~TJoyInvoer() {
  notifier_.reset();
  wekker_.reset();
  if (fd_ >= 0) ::close(fd_);
}

// A running capture is closed first, so none is left running when the new device fails to open.
TJoyResultaat TJoyInvoer::Start(int Nummer, int Periode) {
  SluitFd();
  int fd = -1;
  TJoyCaps caps;
  const TJoyResultaat r = JoyBron()->Open(Nummer, fd, caps);
  if (!r.Goed()) {
    if (fd >= 0) ::close(fd);
    return r;
  }
  fd_ = fd;
  caps_ = caps;
  periode_ = Periode < 0 ? 0 : Periode;
  rest_.clear();
  knoppen_ = 0;
  // The device's present state: its starting records (and whatever is
  // already waiting) count as the position last reported.
  nu_.fill(32768);
  // With Begin true the records fill nu_ and knoppen_ without calling OpKnoppen. Nothing waiting
  // (EAGAIN) counts as success.
  if (!LeesBeschikbaar(true)) {
    const int fout = errno;
    SluitFd();
    return {TJoyUitkomst::NietVerbonden, fout};
  }
  gemeld_ = nu_;
  const int64_t nu = Klok ? Klok() : 0;
  // Set back one period so that the first movement goes out without delay: clock 1000 and period
  // 50 store 950, and Peil then finds 950 + 50 - 1000 = 0 left to wait.
  laatste_.fill(nu - periode_);
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { LeesInvoer(); });
  wekker_ = std::make_unique<QTimer>();
  wekker_->setSingleShot(true);
  wekker_->setTimerType(Qt::PreciseTimer);
  QObject::connect(wekker_.get(), &QTimer::timeout, wekker_.get(), [this] { Peil(); });
  return {};
}

TJoyResultaat TJoyInvoer::Stop() {
  JoyLaatGaan(notifier_);
  JoyLaatGaan(wekker_);
  if (fd_ < 0) return {TJoyUitkomst::OngeldigApparaat, EBADF};
  const int fd = fd_;
  // Cleared before the close, so the capture counts as ended even when close reports an error.
  fd_ = -1;
  if (::close(fd) != 0) return {TJoyUitkomst::Anders, errno};
  return {};
}

void TJoyInvoer::SluitFd() {
  JoyLaatGaan(notifier_);
  JoyLaatGaan(wekker_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void TJoyInvoer::LeesInvoer() {
  if (fd_ < 0) return;
  if (!LeesBeschikbaar(false)) {
    Verloren(errno);
    return;
  }
  // Runs after all waiting records are applied, so a burst of axis records leads to one report of
  // the latest position, not one per record.
  Peil();
}

// Reads every record waiting; false when the device went away (errno tells
// why, 0 for the end of the stream).
bool TJoyInvoer::LeesBeschikbaar(bool Begin) {
  char buf[8 * 64];
  for (;;) {
    ++leesbeurten_;
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) {
      rest_.append(buf, static_cast<size_t>(n));
      size_t p = 0;
      // Only whole records are taken: of 20 bytes two records are handled and 4 bytes stay in
      // rest_ for the next read to complete.
      for (; p + sizeof(TJsEvent) <= rest_.size(); p += sizeof(TJsEvent)) {
        TJsEvent e;
        std::memcpy(&e, rest_.data() + p, sizeof e);
        Verwerk(e, Begin);
        if (fd_ < 0) return true;  // the receiver ended the capture
      }
      rest_.erase(0, p);
      // A read that did not fill the buffer has emptied the queue for now; a full one may have
      // left more.
      if (static_cast<size_t>(n) < sizeof buf) return true;
      continue;
    }
    if (n == 0) {
      errno = 0;
      return false;
    }
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
}

void TJoyInvoer::Verwerk(const TJsEvent& e, bool Begin) {
  // Without the start flag, starting records and later changes take the same path; only Begin
  // decides whether buttons are reported.
  const uint8_t soort = e.Soort & static_cast<uint8_t>(~kJsBegin);
  if (soort == kJsAs) {
    if (e.Nummer < 3) nu_[e.Nummer] = JoyNaarBereik(e.Waarde);
  } else if (soort == kJsKnop && e.Nummer < 32) {
    const uint32_t bit = 1u << e.Nummer;
    const uint32_t oud = knoppen_;
    knoppen_ = e.Waarde ? (knoppen_ | bit) : (knoppen_ & ~bit);
    if (!Begin && knoppen_ != oud && OpKnoppen) OpKnoppen(knoppen_);
  }
}

void TJoyInvoer::Peil() {
  if (fd_ < 0) return;
  const int64_t nu = Klok ? Klok() : 0;
  int64_t wacht = -1;
  // Group 0: X and Y together; group 1: Z.
  for (int groep = 0; groep < 2; ++groep) {
    const bool bewogen = groep == 0 ? JoyAfstand(nu_[0], gemeld_[0]) > drempel_ || JoyAfstand(nu_[1], gemeld_[1]) > drempel_
                                    : JoyAfstand(nu_[2], gemeld_[2]) > drempel_;
    if (!bewogen) continue;
    // Last report at 1000, period 50 and now 1020 leave 30 ms: the group stays unreported and the
    // shortest such wait goes to the timer.
    const int64_t rest = laatste_[groep] + periode_ - nu;
    if (rest > 0) {
      if (wacht < 0 || rest < wacht) wacht = rest;
      continue;
    }
    laatste_[groep] = nu;
    const int van = groep == 0 ? 0 : 2, tot = groep == 0 ? 2 : 3;
    // The whole group is stored before the first callback, so a receiver that calls Peil again
    // does not get the same move twice.
    for (int a = van; a < tot; ++a) gemeld_[a] = nu_[a];
    for (int a = van; a < tot; ++a) {
      if (fd_ < 0) return;  // the receiver ended the capture
      if (OpAs) OpAs(static_cast<uint8_t>(a + 1), gemeld_[a]);
    }
  }
  // wekker_ is null when a receiver stopped the capture in the last callback of the loop.
  if (wacht > 0 && wekker_ && !wekker_->isActive()) wekker_->start(static_cast<int>(wacht));
}

void TJoyInvoer::Verloren(int Fout) {
  // The descriptor is no longer watched: an ended stream stays readable and
  // would wake the loop for ever.
  if (notifier_) notifier_->setEnabled(false);
  if (wekker_) wekker_->stop();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // Called last, when Actief() already answers false; a later Stop then gives OngeldigApparaat.
  if (OpVerloren) OpVerloren({TJoyUitkomst::NietVerbonden, Fout});
}

}  // namespace platform
