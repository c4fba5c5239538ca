// The game-port joystick: what it reports is kept for the hand controllers of
// the game-port kind, its third axis switches the emergency stop, and the
// capture runs from the start of the communication to its stop.
#include "u_joystick.h"

#include <QSysInfo>
#include <memory>
#include <string>

#include "ToviJoy.h"
#include "U_basis.h"
#include "ansi.h"
#include "inifile.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace u_joystick {

TJoystick::TJoystick(TJoystickOmgeving& Omgeving)
    : ToviJoy1(std::make_unique<ToviJoy::TToviJoy>()), omgeving_(Omgeving) {
  ToviJoy::TToviJoy& joy = *ToviJoy1;
  joy.SetGamePort(ToviJoy::Gameport1);
  joy.SetInterval(50);
  joy.ZAsBool = true;
  for (uint8_t as = 1; as <= 3; ++as) joy.ZetAsStappen(as, 31);
  joy.OnAsChange = [this](uint8_t as, int waarde) { ToviJoy1AsChange(as, waarde); };
  joy.OnButtonChange = [this](uint8_t knop, bool ingedrukt) { ToviJoy1ButtonChange(knop, ingedrukt); };
  joy.OnMelding = [this](const std::string& tekst) { omgeving_.VoegMeldingToe(tekst); };
}

TJoystick::~TJoystick() {
  // The capture stops before the values it reports to are gone.
  ToviJoy1.reset();
}

bool TJoystick::HeeftJoystickHandregelaar() {
  if (!u_varfil::LijstHand) return false;
  for (int i = 0; i < u_varfil::LijstHand->Count(); ++i)
    if (u_varfil::LijstHand->Records(i)->handtype == 2) return true;
  return false;
}

void TJoystick::ToviJoy1AsChange(uint8_t AAsNr, int AWaarde) {
  if (AAsNr < 1 || AAsNr > 3) return;
  HandAssen[AAsNr] = static_cast<uint16_t>(AWaarde);
  if (AAsNr != 3 || AWaarde != 1 || !u_varia::BesturingLoopt || !HeeftJoystickHandregelaar()) return;
  // One switch of the stop, however many game-port controllers there are.
  if (!omgeving_.IsNoodstop())
    omgeving_.WisselNoodstop();
  else if (u_tick::GeefTickCount() > omgeving_.NoodstopOpheffenVanaf())
    omgeving_.WisselNoodstop();
}

void TJoystick::ToviJoy1ButtonChange(uint8_t ButNr, bool pressed) {
  if (ButNr >= 1 && ButNr <= 4) HandKnoppen[ButNr] = pressed;
}

uint16_t TJoystick::GeefHandAs(uint8_t As) const { return As >= 1 && As <= 3 ? HandAssen[As] : 0; }

bool TJoystick::GeefHandKnop(uint8_t Knop) const { return Knop >= 1 && Knop <= 4 && HandKnoppen[Knop]; }

void TJoystick::StartJoystick() {
  if (!ToviJoy1 || !HeeftJoystickHandregelaar() || ToviJoy1->Activeer()) return;
  const bool melden = !u_varia::IniFile || u_varia::IniFile->ReadBool("melding", "handlvp", true);
  if (!omgeving_.GamepoortGemeld() && !U_basis::IsVoorWindowsXP() && melden) {
    // The system's own name where the version of Windows was named.
    std::string systeem = U_basis::GeefWindowsVersie();
    if (systeem == "?") systeem = platform::NaarAnsi(QSysInfo::prettyProductName());
    omgeving_.VoegMeldingToe("helpid=96290De handregelaar (KbW) obv van gamepoort werkt niet goed onder " + systeem +
                             "!");
    omgeving_.ZetGamepoortGemeld();
  }
  omgeving_.SchrijfLog(0x40, "Joystick enable: " + ToviJoy1->Fout);
}

void TJoystick::StopJoystick() {
  if (ToviJoy1 && ToviJoy1->Actief && !ToviJoy1->Deactiveer())
    omgeving_.SchrijfLog(0x40, "Joystick disable: " + ToviJoy1->Fout);
}

}  // namespace u_joystick
