#pragma once
// What the program asks of the desktop over D-Bus: holding the screen saver
// off while the layout runs (org.freedesktop.ScreenSaver on the session bus)
// and ending the session or switching the PC off at closing (logind,
// org.freedesktop.login1 on the system bus).
//
// The buses are those of DBUS_SESSION_BUS_ADDRESS and DBUS_SYSTEM_BUS_ADDRESS
// when these are set (read at every call), else the desktop's own. A test
// points both at a bus of its own, so it never reaches the real desktop.
#include <cstdint>
#include <string>

namespace platform {

// The outcome of a request to the desktop.
enum class TBureaubladAntwoord {
  Gedaan,     // the service did as asked (or nothing had to be asked)
  Afwezig,    // no bus, or no such service on it
  Geweigerd,  // the service refused, failed or did not answer in time
};

// How long a call to a desktop service may take before it counts as failed.
constexpr int kBureaubladWachtMs = 2000;

// The screen saver held off by this program. One hold at a time: asking for
// the state it is already in sends nothing.
class TSchermbeveiliging {
 public:
  // Aan: holds the screen saver off (Reden is what the desktop may show);
  // else releases the hold. Unless Gedaan, Fout (when given) tells why.
  TBureaubladAntwoord Houd(bool Aan, const std::string& Reden = {}, std::string* Fout = nullptr);
  bool Vastgehouden() const { return vast_; }

 private:
  bool vast_ = false;
  uint32_t cookie_ = 0;
  std::string busAdres_;  // the bus the hold was made on
};

// The one hold of this program.
TSchermbeveiliging& Schermbeveiliging();

enum class TSessieEinde { Afmelden, Uitschakelen };

// Asks logind to end this desktop session (Afmelden: TerminateSession of
// XDG_SESSION_ID, or of the caller's own session) or to switch the PC off
// (Uitschakelen: PowerOff without asking the user for rights). Unless
// Gedaan, Fout (when given) tells why.
TBureaubladAntwoord BeeindigSessie(TSessieEinde Soort, std::string* Fout = nullptr);

}  // namespace platform
