#pragma once
// Game-port joysticks through the Linux joystick interface: game port 1 is
// /dev/input/js0, game port 2 /dev/input/js1. The device sends a record per
// change of an axis or a button; this layer turns that into what the
// joystick component expects of a game-port capture:
// - axes 1 (X), 2 (Y) and 3 (Z) on the scale 0..65535 (the device's
//   -32767..32767 moved up and stretched);
// - a position is passed on only when it moved more than the threshold since
//   the last one passed on, and at most once per period: X and Y travel
//   together (one move of the stick), Z on its own; a position held back by
//   the period follows when the period is over;
// - button changes at once, as the bit set of all buttons;
// - a device that goes away (unplugged, end of the stream) ends the capture
//   and is reported once; the reader then no longer watches the descriptor.
// Time comes from the owner's clock (Klok: the program's tick clock); the
// timer only wakes the layer up.
// Where the operating system is reached (opening a device and asking its
// capabilities) a test puts its own source (TJoyBron): a pipe that carries
// the kernel's records.
#include <QSocketNotifier>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// What a device offers: the range of each axis on the 0..65535 scale (0..0
// for an axis it does not have) and its number of buttons.
struct TJoyCaps {
  uint16_t XMin = 0, XMax = 0, YMin = 0, YMax = 0, ZMin = 0, ZMax = 0;
  int Knoppen = 0;
};

enum class TJoyUitkomst : uint8_t {
  Goed,
  GeenDriver,        // the system offers no joystick interface
  NietVerbonden,     // no device on that game port (or it went away)
  OngeldigApparaat,  // a release of a device that is not open
  Anders,            // any other failure; Fout holds the errno
};

struct TJoyResultaat {
  TJoyUitkomst Uitkomst = TJoyUitkomst::Goed;
  int Fout = 0;  // errno of the failure, 0 when none
  bool Goed() const { return Uitkomst == TJoyUitkomst::Goed; }
};

// One record of the kernel's joystick stream (struct js_event).
struct TJsEvent {
  uint32_t Tijd = 0;
  int16_t Waarde = 0;
  uint8_t Soort = 0;  // kJsKnop or kJsAs, with kJsBegin for the starting state
  uint8_t Nummer = 0;
};
static_assert(sizeof(TJsEvent) == 8, "the kernel's record is 8 bytes");
constexpr uint8_t kJsKnop = 0x01, kJsAs = 0x02, kJsBegin = 0x80;

// The operating system's side of the joysticks.
class TJoyBron {
 public:
  virtual ~TJoyBron() = default;
  // Opens game port Nummer (0 or 1) for reading without blocking: Fd (then
  // owned by the caller) and the device's capabilities.
  virtual TJoyResultaat Open(int Nummer, int& Fd, TJoyCaps& Caps) = 0;
};

// The source in use: /dev/input/js<n>, unless a test put its own in place
// (nil restores the system's).
std::shared_ptr<TJoyBron> JoyBron();
void ZetJoyBron(std::shared_ptr<TJoyBron> Bron);

// The capabilities of game port Nummer (the device is opened and closed).
TJoyResultaat LeesJoyCaps(int Nummer, TJoyCaps& Caps);

// A device position -32767..32767 on the scale 0..65535.
uint16_t JoyNaarBereik(int16_t Waarde);

// The capture of one game port.
class TJoyInvoer {
 public:
  TJoyInvoer();
  ~TJoyInvoer();
  TJoyInvoer(const TJoyInvoer&) = delete;
  TJoyInvoer& operator=(const TJoyInvoer&) = delete;

  std::function<void(uint8_t As, uint16_t Waarde)> OpAs;  // axis 1..3
  std::function<void(uint32_t Knoppen)> OpKnoppen;         // bit 0 = button 1
  std::function<void(const TJoyResultaat&)> OpVerloren;    // the device went away
  std::function<int64_t()> Klok;                           // milliseconds; required with a period

  // Starts the capture of game port Nummer; the position at the start is
  // taken as reported. Periode in ms (0: no hold-back).
  TJoyResultaat Start(int Nummer, int Periode);
  // Ends the capture; OngeldigApparaat when none runs.
  TJoyResultaat Stop();
  // Movement threshold on the 0..65535 scale.
  void ZetDrempel(int Drempel) { drempel_ = Drempel < 0 ? 0 : Drempel; }
  int Drempel() const { return drempel_; }

  bool Actief() const { return fd_ >= 0; }
  // The descriptor is watched (false after the device went away).
  bool Luistert() const { return notifier_ && notifier_->isEnabled(); }
  uint32_t Knoppen() const { return knoppen_; }
  const TJoyCaps& Caps() const { return caps_; }
  // The device's present raw position of an axis (1..3) on 0..65535.
  uint16_t Positie(uint8_t As) const { return As >= 1 && As <= 3 ? nu_[As - 1] : 0; }

  // Reads what the device sent (the notifier calls it).
  void LeesInvoer();
  // Passes on the positions that are due (the timer calls it; a test may
  // call it after moving the tick clock on).
  void Peil();
  // Number of reads of the descriptor (for tests: no busy loop).
  int Leesbeurten() const { return leesbeurten_; }

 private:
  bool LeesBeschikbaar(bool Begin);
  void Verwerk(const TJsEvent& e, bool Begin);
  void Verloren(int Fout);
  void SluitFd();

  int fd_ = -1;
  int periode_ = 0;
  int drempel_ = 0;
  TJoyCaps caps_;
  std::array<uint16_t, 3> nu_{};
  std::array<uint16_t, 3> gemeld_{};
  std::array<int64_t, 2> laatste_{};  // tick of the last report: XY, Z
  uint32_t knoppen_ = 0;
  std::string rest_;  // part of a record not yet complete
  int leesbeurten_ = 0;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::unique_ptr<QTimer> wekker_;
};

}  // namespace platform
