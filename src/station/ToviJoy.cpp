/*
 * Turns raw joystick readings into speed steps and button events, and keeps the range of each
 * axis. Init ties the capture's callbacks to VerwerkAs, VerwerkKnoppen and ZetFout and loads the
 * stored ranges; Activeer then starts the capture and takes ranges still missing from the device.
 * During a calibration VerwerkAs widens Max and Min, otherwise it scales, steadies and reports.
 * Per axis, Ruw holds the last raw value, Vorig the last step and Gemeld the last step reported.
 */
#include "ToviJoy.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "U_basis.h"
#include "ansi.h"
#include "inifile.h"
#include "mappen.h"
#include "u_tick.h"

namespace ToviJoy {

namespace {

constexpr const char* kJoySectie = "range";

std::string JoySleutel(const char* soort, int as) { return soort + std::to_string(as); }

}  // namespace

// The path is cut off first, so a dot in a folder name is not taken for the extension. A dot at
// position 0 stays, as cutting there would leave no name: "/opt/Tovi.bin" gives "tovijoy.ini".
std::string KalibratieBestandsNaam(const std::string& Map, const std::string& ProgrammaNaam) {
  std::string naam = ProgrammaNaam;
  if (const size_t slash = naam.find_last_of('/'); slash != std::string::npos) naam.erase(0, slash + 1);
  if (const size_t punt = naam.find_last_of('.'); punt != std::string::npos && punt > 0) naam.resize(punt);
  return platform::MetSlash(Map) + platform::KleineLetters(naam) + "joy.ini";
}

TToviJoy::TToviJoy() {
  KalibratieBestand = KalibratieBestandsNaam(U_basis::BepaalDataMap(), platform::ProgrammaNaam());
  Init();
}

TToviJoy::TToviJoy(std::string Bestand) {
  KalibratieBestand = std::move(Bestand);
  Init();
}

void TToviJoy::Init() {
  invoer_ = std::make_unique<platform::TJoyInvoer>();
  invoer_->Klok = [] { return u_tick::GeefTickCount(); };
  invoer_->OpAs = [this](uint8_t as, uint16_t waarde) { VerwerkAs(as, waarde); };
  invoer_->OpKnoppen = [this](uint32_t bits) { VerwerkKnoppen(static_cast<int>(bits)); };
  invoer_->OpVerloren = [this](const platform::TJoyResultaat& r) {
    // The capture ended by itself: the device went away.
    Actief = false;
    ZetFout(r, false);
  };
  LeesKalibratie();
}

// The capture stops before its callbacks are cleared; they hold a bare this pointer and must not
// run once the object is going.
TToviJoy::~TToviJoy() {
  Deactiveer();
  invoer_->OpAs = nullptr;
  invoer_->OpKnoppen = nullptr;
  invoer_->OpVerloren = nullptr;
}

void TToviJoy::ZetFout(const platform::TJoyResultaat& r, bool BijUitschakelen) {
  using platform::TJoyUitkomst;
  switch (r.Uitkomst) {
    case TJoyUitkomst::Goed: Fout.clear(); break;
    case TJoyUitkomst::GeenDriver: Fout = "Er is geen joystickdriver aanwezig!"; break;
    case TJoyUitkomst::NietVerbonden: Fout = "De joystick is niet verbonden aan de computer!"; break;
    case TJoyUitkomst::OngeldigApparaat:
      if (BijUitschakelen) {
        Fout = "Ongeldig joystick device bij disable!";
        break;
      }
      [[fallthrough]];
    case TJoyUitkomst::Anders:
      Fout = "Niet nader gespecificeerde fout (" + std::to_string(r.Fout) + ") bij joystick!";
      break;
  }
}

bool TToviJoy::Activeer() {
  Fout.clear();
  // A running capture is stopped first; SetInterval relies on this for its restart.
  Deactiveer();
  const platform::TJoyResultaat r = invoer_->Start(FGamePort, FInterval);
  if (!r.Goed()) {
    ZetFout(r, false);
    return false;
  }
  // The device tells its capabilities when it is opened; a device attached
  // after the program started has none read yet.
  Caps = invoer_->Caps();
  ZetBereikUitCaps();
  // The threshold is a percentage of XMax: 65535 at the default 0.2 gives 131.07, rounded to 131
  // raw units.
  invoer_->ZetDrempel(static_cast<int>(std::nearbyint(Caps.XMax * Drempel / 100.0)));
  Actief = true;
  // Needs the fresh Caps, since VerwerkKnoppen leaves out buttons above Caps.Knoppen.
  MeldAlleKnoppen();
  return true;
}

bool TToviJoy::Deactiveer() {
  Fout.clear();
  bool goed = true;
  if (Actief) {
    const platform::TJoyResultaat r = invoer_->Stop();
    if (!r.Goed()) {
      ZetFout(r, true);
      goed = false;
    }
  }
  // After a failed stop the joystick counts as inactive too; only the result and Fout tell of the
  // failure.
  Actief = false;
  return goed;
}

void TToviJoy::ZetBereikUitCaps() {
  if (Kalibreren) return;  // the calibration is gathering the ranges
  const std::array<uint16_t, 4> cmax{0, Caps.XMax, Caps.YMax, Caps.ZMax};
  const std::array<uint16_t, 4> cmin{0, Caps.XMin, Caps.YMin, Caps.ZMin};
  // An axis without a calibrated range takes the device's.
  for (int a = 1; a <= 3; ++a)
    if (Max[a] <= Min[a]) {
      Max[a] = cmax[a];
      Min[a] = cmin[a];
    }
}

void TToviJoy::SetGamePort(TGamePort Value) {
  platform::TJoyCaps caps;
  // The new port is asked first; if it gives no capabilities, the old port and its state stay in
  // force.
  if (!platform::LeesJoyCaps(Value, caps).Goed()) return;
  Caps = caps;
  ZetBereikUitCaps();
  Gemeld.fill(0);
  Ruw.fill(0);
  Vorig.fill(0);
  if (Actief) {
    Deactiveer();
    FGamePort = Value;
    Activeer();
  } else {
    FGamePort = Value;
  }
}

void TToviJoy::SetInterval(int Value) {
  FInterval = Value;
  if (Actief) Activeer();
}

void TToviJoy::ZetAsStappen(uint8_t As, uint16_t Aantal) {
  if (As < 1 || As > 3 || Stappen[As] == Aantal) return;
  Stappen[As] = Aantal;
  // Replays the last raw value, so the new scale takes effect without waiting for the stick to
  // move.
  if (Actief) VerwerkAs(As, Ruw[As]);
}

void TToviJoy::VerwerkAs(uint8_t As, int Waarde) {
  if (As < 1 || As > 3) return;
  Ruw[As] = Waarde;
  if (Kalibreren) {
    if (Waarde > Max[As]) Max[As] = static_cast<uint16_t>(Waarde);
    if (Waarde < Min[As]) Min[As] = static_cast<uint16_t>(Waarde);
    if (OnCalibreerEvent) OnCalibreerEvent(As, Waarde);
    return;
  }
  int waarde = Waarde;
  const bool schakelaar = As == 3 && ZAsBool && Stappen[3] > 0;
  if (Stappen[As] > 0) {
    const int stappen = Stappen[As];
    const int bereik = Max[As] - Min[As];
    if (bereik <= 0) {
      waarde = 0;
    } else {
      // The range is cut into stappen + 3 parts and the direction is turned round, so a low raw
      // value gives a high step. With 7 steps and a range of 0 to 1000 a part is 100: raw 500
      // gives 9 - 5 = 4, raw 0 gives 9 and raw 1000 gives -1, which the limits below turn into 7
      // and 0.
      waarde = stappen + 2 - static_cast<int>(std::nearbyint(Waarde / (static_cast<double>(bereik) / (stappen + 3))));
      if (waarde < 0) waarde = 0;
      if (waarde > stappen) waarde = stappen;
    }
    if (schakelaar) waarde = waarde >= stappen / 2 ? 1 : 0;
  }
  if (waarde != Gemeld[As]) {
    // A first change of one step may be a trembling hand: it waits for the
    // next position to give it again.
    const bool vasthouden = !schakelaar && waarde != Vorig[As] && std::abs(waarde - Gemeld[As]) <= 1 && waarde != 0;
    // With 4 reported, a first 5 is held and a second 5 goes out; a jump to 6 or a drop to 0 is
    // reported at once.
    if (!vasthouden) {
      Gemeld[As] = waarde;
      if (OnAsChange) OnAsChange(As, waarde);
    }
  }
  // Also stored for a held value, which is what lets its repeat through.
  Vorig[As] = waarde;
}

void TToviJoy::VerwerkKnoppen(int Bits) {
  if (Bits == Knoppen) return;
  const int oud = Knoppen;
  Knoppen = Bits;
  for (int n = 1; n <= 4; ++n) {
    const int bit = 1 << (n - 1);
    // The XOR leaves the changed bits: from 0001 to 0011 only button 2 is reported, as pressed.
    if (Caps.Knoppen >= n && ((oud ^ Bits) & bit) && OnButtonChange)
      OnButtonChange(static_cast<uint8_t>(n), (Bits & bit) != 0);
  }
}

void TToviJoy::MeldAlleKnoppen() {
  const int bits = static_cast<int>(invoer_->Knoppen());
  // The inverse differs in every bit, so VerwerkKnoppen takes each button as changed and reports
  // its present state.
  Knoppen = ~bits;
  VerwerkKnoppen(bits);
}

void TToviJoy::StartKalibratie() {
  voorKalibratieMax_ = Max;
  voorKalibratieMin_ = Min;
  Kalibreren = true;
  const std::array<uint16_t, 4> cmax{0, Caps.XMax, Caps.YMax, Caps.ZMax};
  const std::array<uint16_t, 4> cmin{0, Caps.XMin, Caps.YMin, Caps.ZMin};
  for (int a = 1; a <= 3; ++a) {
    // Starts with the range turned inside out, so the first reading sets both ends. On a device of
    // 0 to 65535, a reading of 30000 makes Max and Min 30000, and a later 40000 moves only Max.
    Max[a] = cmin[a];
    Min[a] = cmax[a];
  }
}

bool TToviJoy::StopKalibratie() {
  if (!Kalibreren) return true;
  Kalibreren = false;
  return SchrijfKalibratie();
}

bool TToviJoy::SchrijfKalibratie() {
  // An axis that was not moved over a range keeps the range it had and is
  // not stored: an empty or reversed range would give one step everywhere.
  std::array<bool, 4> opslaan{};
  for (int a = 1; a <= 3; ++a) {
    opslaan[a] = Max[a] > Min[a];
    if (!opslaan[a]) {
      Max[a] = voorKalibratieMax_[a];
      Min[a] = voorKalibratieMin_[a];
    }
  }
  std::string fout;
  const size_t slash = KalibratieBestand.find_last_of('/');
  if (KalibratieBestand.empty()) {
    fout = "geen bestandsnaam";
  } else if (slash != std::string::npos && !U_basis::MaakMap(KalibratieBestand.substr(0, slash + 1))) {
    fout = std::strerror(errno);
  } else {
    platform::TIniFile ini(KalibratieBestand);
    for (int a = 1; a <= 3 && fout.empty(); ++a) {
      if (!opslaan[a]) continue;
      if (!ini.WriteInteger(kJoySectie, JoySleutel("max", a), Max[a]) ||
          !ini.WriteInteger(kJoySectie, JoySleutel("min", a), Min[a]))
        fout = ini.Fout().empty() ? "onbekende fout" : ini.Fout();
    }
  }
  if (fout.empty()) return true;
  Fout = "De joystick kalibratie kan niet worden opgeslagen in \"" + KalibratieBestand + "\": " + fout;
  if (OnMelding) OnMelding(Fout);
  return false;
}

void TToviJoy::LeesKalibratie() {
  if (KalibratieBestand.empty() || !platform::BestaatBestand(KalibratieBestand)) return;
  const platform::TIniFile ini(KalibratieBestand);
  for (int a = 1; a <= 3; ++a) {
    // A missing key reads as the end of the full 16-bit scale, so an axis without keys in an
    // existing file gets 0 to 65535.
    const int max = ini.ReadInteger(kJoySectie, JoySleutel("max", a), 65535);
    const int min = ini.ReadInteger(kJoySectie, JoySleutel("min", a), 0);
    // A range that is empty, reversed or off the scale is not taken.
    if (max > min && min >= 0 && max <= 65535) {
      Max[a] = static_cast<uint16_t>(max);
      Min[a] = static_cast<uint16_t>(min);
    }
  }
}

void TToviJoy::WisKalibratie() {
  if (!HeeftKalibratie()) return;
  std::remove(KalibratieBestand.c_str());
  // Emptied ranges let ZetBereikUitCaps, reached through SetGamePort, fill in the device's again.
  Max.fill(0);
  Min.fill(0);
  SetGamePort(FGamePort);
}

bool TToviJoy::HeeftKalibratie() const {
  return !KalibratieBestand.empty() && platform::BestaatBestand(KalibratieBestand);
}

}  // namespace ToviJoy
