#pragma once
// The game-port joystick of the hand controllers. The part owns the joystick
// and the last axis values and button states it reported, switches the
// emergency stop with its third axis, and runs the capture from the start of
// the communication to its stop.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace ToviJoy { class TToviJoy; }

namespace u_joystick {

// What the joystick needs of the rest of the program.
class TJoystickOmgeving {
 public:
  virtual ~TJoystickOmgeving() = default;
  virtual void VoegMeldingToe(const std::string& Tekst) = 0;
  virtual void SchrijfLog(uint32_t Categorie, const std::string& Tekst) = 0;
  // The emergency stop, its switch, and the tick before which the switch
  // does not lift it.
  virtual bool IsNoodstop() = 0;
  virtual void WisselNoodstop() = 0;
  virtual int64_t NoodstopOpheffenVanaf() = 0;
  // The warning that the game port may not work was given (once a session).
  virtual bool GamepoortGemeld() = 0;
  virtual void ZetGamepoortGemeld() = 0;
};

class TJoystick {
 public:
  // Game port 1, a position every 50 ms, the third axis a switch and 31
  // steps on each axis.
  explicit TJoystick(TJoystickOmgeving& Omgeving);
  ~TJoystick();
  TJoystick(const TJoystick&) = delete;
  TJoystick& operator=(const TJoystick&) = delete;

  std::unique_ptr<ToviJoy::TToviJoy> ToviJoy1;
  // The last value per axis (1..3) and state per button (1..4) it reported.
  std::array<uint16_t, 4> HandAssen{};
  std::array<bool, 5> HandKnoppen{};
  void ToviJoy1AsChange(uint8_t AAsNr, int AWaarde);
  void ToviJoy1ButtonChange(uint8_t ButNr, bool pressed);
  uint16_t GeefHandAs(uint8_t As) const;
  bool GeefHandKnop(uint8_t Knop) const;
  // A hand controller of the game-port kind (2) is configured.
  static bool HeeftJoystickHandregelaar();
  void StartJoystick();
  void StopJoystick();

 private:
  TJoystickOmgeving& omgeving_;
};

}  // namespace u_joystick
