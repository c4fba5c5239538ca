#pragma once
// The speed of the mouse pointer, as the layout designer slows it for fine
// work. On X11 it is the display's pointer acceleration (a movement of more
// than Drempel pixels at once goes Teller/Noemer times as far). Wayland and
// the offscreen platform give a program no such control: there the pointer
// keeps its speed.
#include <memory>
#include <string>

namespace platform {

struct TWijzerVersnelling {
  int Teller = 1;
  int Noemer = 1;
  int Drempel = 0;
  bool operator==(const TWijzerVersnelling&) const = default;
};

// Reads and sets the pointer acceleration of one display.
class TWijzerRegeling {
 public:
  virtual ~TWijzerRegeling() = default;
  virtual bool Lees(TWijzerVersnelling& V) = 0;
  virtual bool Zet(const TWijzerVersnelling& V) = 0;
};

// The pointer control of the running program: that of the application's X
// display; nullptr where the platform offers none.
TWijzerRegeling* WijzerRegeling();
// Test seam: R takes the place of the platform's control (nullptr: the
// platform's again); the acceleration kept for restoring is forgotten.
void ZetWijzerRegeling(std::unique_ptr<TWijzerRegeling> R);
// A control on a connection of its own to the X display Naam (":99"; empty:
// that of DISPLAY); nullptr when it cannot be opened or this build has no X
// library.
std::unique_ptr<TWijzerRegeling> OpenX11WijzerRegeling(const std::string& Naam);

// The slowest pointer speed and the usual one.
constexpr int kWijzerTraagst = 1;
constexpr int kWijzerGewoon = 10;
// The acceleration of a speed from kWijzerTraagst to 20: Snelheid tenths of
// the pointer's movement, from the first pixel on.
TWijzerVersnelling VersnellingVanSnelheid(int Snelheid);

// Sets the pointer speed (1 slowest .. 20) for this session; any other value
// restores the acceleration the display had before this program first
// changed it. The first change keeps that acceleration; where it cannot be
// read, nothing is changed at all.
void ZetWijzerSnelheid(int Snelheid);

}  // namespace platform
