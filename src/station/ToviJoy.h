#pragma once
// The game-port joystick as a hand controller: three axes scaled to a chosen
// number of speed steps (the third may act as a switch) and four buttons,
// reported as events when they change. The device is reached through
// platform::TJoyInvoer (period and threshold are done there); the raw
// range of each axis can be calibrated and is kept in an INI file in the
// program's data folder, section "range".
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "joystick.h"

namespace ToviJoy {

enum TGamePort : uint8_t { Gameport1 = 0, Gameport2 = 1 };

using TJoyMoveEvent = std::function<void(uint8_t AAsNr, int AWaarde)>;
using TButtonNotifyEvent = std::function<void(uint8_t ButNr, bool pressed)>;
using TCalibreerEvent = std::function<void(uint8_t AAsNr, int AWaarde)>;

// The calibration file of a program name: the name without its extension in
// lower case + "joy.ini", in the data folder (Map, ending in '/').
std::string KalibratieBestandsNaam(const std::string& Map, const std::string& ProgrammaNaam);

class TToviJoy {
 public:
  // Reads the calibration file of the program's data folder.
  TToviJoy();
  // Reads the calibration from the given file (tests).
  explicit TToviJoy(std::string Bestand);
  ~TToviJoy();
  TToviJoy(const TToviJoy&) = delete;
  TToviJoy& operator=(const TToviJoy&) = delete;

  // ---- State (index 1..3 = X, Y, Z; index 0 unused) ----
  bool Kalibreren = false;
  bool Actief = false;
  std::string Fout;  // last failure of Activeer, Deactiveer or the calibration file
  std::array<uint16_t, 4> Max{}, Min{};
  std::array<int, 4> Gemeld{}, Ruw{}, Vorig{};
  platform::TJoyCaps Caps;
  std::string KalibratieBestand;
  int Knoppen = 0;
  std::array<uint16_t, 4> Stappen{};
  double Drempel = 0.2;  // percent of the X range

  // ---- Properties ----
  TGamePort GamePort() const { return FGamePort; }
  void SetGamePort(TGamePort Value);
  int Interval() const { return FInterval; }
  void SetInterval(int Value);
  bool ZAsBool = false;
  TJoyMoveEvent OnAsChange;
  TButtonNotifyEvent OnButtonChange;
  TCalibreerEvent OnCalibreerEvent;
  // A failure the operator should hear of (writing the calibration file);
  // the owner queues it.
  std::function<void(const std::string&)> OnMelding;

  // ---- Operations ----
  bool Activeer();
  bool Deactiveer();
  void ZetAsStappen(uint8_t As, uint16_t Aantal);
  void StartKalibratie();
  // Ends the calibration and stores it; false (Fout set, OnMelding told)
  // when the file could not be written.
  bool StopKalibratie();
  void WisKalibratie();
  bool HeeftKalibratie() const;

  // ---- Device reports (called by the capture; plain code) ----
  void VerwerkAs(uint8_t As, int Waarde);
  void VerwerkKnoppen(int Bits);

  // The capture (tests reach the layer's period through it).
  platform::TJoyInvoer& Invoer() { return *invoer_; }

 private:
  void Init();
  void LeesKalibratie();
  bool SchrijfKalibratie();
  void MeldAlleKnoppen();
  void ZetFout(const platform::TJoyResultaat& r, bool BijUitschakelen);
  void ZetBereikUitCaps();

  TGamePort FGamePort = Gameport1;
  int FInterval = 100;
  std::array<uint16_t, 4> voorKalibratieMax_{}, voorKalibratieMin_{};
  std::unique_ptr<platform::TJoyInvoer> invoer_;
};

}  // namespace ToviJoy
