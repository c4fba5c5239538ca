// The main window and the game-port joystick: what the joystick reports is
// kept for the hand controllers of the game-port kind, its third axis
// switches the emergency stop, and the capture runs from the start of the
// communication to its stop.
#include <QSysInfo>

#include "ToviJoy.h"
#include "U_basis.h"
#include "ansi.h"
#include "inifile.h"
#include "u_besturingsloop.h"
#include "u_f_mdi.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace u_f_mdi {

void Tf_mdi::TToviJoyWeg::operator()(ToviJoy::TToviJoy* Joy) const { delete Joy; }

Tf_mdi::TToviJoyPtr Tf_mdi::MaakToviJoy() {
  TToviJoyPtr joy(new ToviJoy::TToviJoy());
  joy->SetGamePort(ToviJoy::Gameport1);
  joy->SetInterval(50);
  joy->ZAsBool = true;
  for (uint8_t as = 1; as <= 3; ++as) joy->ZetAsStappen(as, 31);
  joy->OnAsChange = [this](uint8_t as, int waarde) { ToviJoy1AsChange(as, waarde); };
  joy->OnButtonChange = [this](uint8_t knop, bool ingedrukt) { ToviJoy1ButtonChange(knop, ingedrukt); };
  joy->OnMelding = [this](const std::string& tekst) { VoegMeldingToe(tekst); };
  return joy;
}

bool Tf_mdi::HeeftJoystickHandregelaar() const {
  if (!u_varfil::LijstHand) return false;
  for (int i = 0; i < u_varfil::LijstHand->Count(); ++i)
    if (u_varfil::LijstHand->Records(i)->handtype == 2) return true;
  return false;
}

void Tf_mdi::ToviJoy1AsChange(uint8_t AAsNr, int AWaarde) {
  if (AAsNr < 1 || AAsNr > 3) return;
  HandAssen[AAsNr] = static_cast<uint16_t>(AWaarde);
  if (AAsNr != 3 || AWaarde != 1 || !u_varia::BesturingLoopt || !HeeftJoystickHandregelaar()) return;
  // One switch of the stop, however many game-port controllers there are.
  if (!IsNoodstop())
    WisselNoodstop();
  else if (u_tick::GeefTickCount() > besturingsloop_->NoodstopOpheffenVanaf)
    WisselNoodstop();
}

void Tf_mdi::ToviJoy1ButtonChange(uint8_t ButNr, bool pressed) {
  if (ButNr >= 1 && ButNr <= 4) HandKnoppen[ButNr] = pressed;
}

uint16_t Tf_mdi::GeefHandAs(uint8_t As) const { return As >= 1 && As <= 3 ? HandAssen[As] : 0; }

bool Tf_mdi::GeefHandKnop(uint8_t Knop) const { return Knop >= 1 && Knop <= 4 && HandKnoppen[Knop]; }

void Tf_mdi::StartJoystick() {
  if (!ToviJoy1 || !HeeftJoystickHandregelaar() || ToviJoy1->Activeer()) return;
  const bool melden = !u_varia::IniFile || u_varia::IniFile->ReadBool("melding", "handlvp", true);
  if (!GamepoortGemeld && !U_basis::IsVoorWindowsXP() && melden) {
    // The system's own name where the version of Windows was named.
    std::string systeem = U_basis::GeefWindowsVersie();
    if (systeem == "?") systeem = platform::NaarAnsi(QSysInfo::prettyProductName());
    VoegMeldingToe("helpid=96290De handregelaar (KbW) obv van gamepoort werkt niet goed onder " + systeem + "!");
    GamepoortGemeld = true;
  }
  SchrijfLog(0x40, "Joystick enable: " + ToviJoy1->Fout);
}

void Tf_mdi::StopJoystick() {
  if (ToviJoy1 && ToviJoy1->Actief && !ToviJoy1->Deactiveer())
    SchrijfLog(0x40, "Joystick disable: " + ToviJoy1->Fout);
}

}  // namespace u_f_mdi
