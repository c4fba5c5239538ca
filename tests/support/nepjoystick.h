#pragma once
// A stand-in for the system's joysticks: every open gives the read end of a
// fresh pipe that carries the kernel's joystick records, with capabilities
// the test chooses. The test writes records (As, Knop) and can end the
// stream (Verbreek), as an unplugged device would. Put in place with
// platform::ZetJoyBron for the life of the object.
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <memory>
#include <vector>

#include "joystick.h"

namespace testhulp {

class NepJoystick : public platform::TJoyBron {
 public:
  platform::TJoyCaps caps{0, 65535, 0, 65535, 0, 65535, 4};
  // Not Goed: every open fails with it.
  platform::TJoyResultaat weigering;
  // Records the device holds when it is opened (its starting state).
  std::vector<platform::TJsEvent> begin;
  int geopend = 0;
  int laatsteNummer = -1;

  platform::TJoyResultaat Open(int Nummer, int& Fd, platform::TJoyCaps& Caps) override {
    ++geopend;
    laatsteNummer = Nummer;
    if (!weigering.Goed()) return weigering;
    int p[2];
    if (::pipe2(p, O_NONBLOCK | O_CLOEXEC) != 0) return {platform::TJoyUitkomst::Anders, errno};
    schrijfkanten_.push_back(p[1]);
    for (platform::TJsEvent e : begin) {
      e.Soort |= platform::kJsBegin;
      (void)!::write(p[1], &e, sizeof e);
    }
    Fd = p[0];
    Caps = caps;
    return {};
  }

  // A device position -32767..32767 of axis n (0 X, 1 Y, 2 Z).
  void As(uint8_t n, int16_t waarde) { Stuur({0, waarde, platform::kJsAs, n}); }
  void Knop(uint8_t n, bool ingedrukt) { Stuur({0, static_cast<int16_t>(ingedrukt ? 1 : 0), platform::kJsKnop, n}); }
  void Stuur(const platform::TJsEvent& e) {
    if (!schrijfkanten_.empty() && schrijfkanten_.back() >= 0) (void)!::write(schrijfkanten_.back(), &e, sizeof e);
  }
  // The stream of the last open ends.
  void Verbreek() {
    if (!schrijfkanten_.empty() && schrijfkanten_.back() >= 0) {
      ::close(schrijfkanten_.back());
      schrijfkanten_.back() = -1;
    }
  }

  ~NepJoystick() override {
    for (int fd : schrijfkanten_)
      if (fd >= 0) ::close(fd);
  }

 private:
  std::vector<int> schrijfkanten_;
};

// Puts a stand-in in place for its life.
struct NepJoystickBron {
  std::shared_ptr<NepJoystick> nep = std::make_shared<NepJoystick>();
  NepJoystickBron() { platform::ZetJoyBron(nep); }
  ~NepJoystickBron() { platform::ZetJoyBron(nullptr); }
  NepJoystick* operator->() { return nep.get(); }
};

// Lets the main thread handle what the pipe carries.
inline void PompJoystick() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

}  // namespace testhulp
