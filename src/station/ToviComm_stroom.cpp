// Track power, the emergency-stop state, the CTS check, feedback polling and
// the release of the last switched accessory output, per system.
#include <QCoreApplication>

#include "ToviComm.h"
#include "U_basis.h"
#include "berichten.h"
#include "u_tick.h"

namespace ToviComm {

namespace {
// How long the CTS check waits for the transmitter.
constexpr int kCtsWachtMs = 1000;
}  // namespace

// Returns false where the switch could not be made (no CTS, no port ready, no answer), and
// StroomAan then keeps its old value. Systems without a power command of their own here just get
// the flag set.
bool TToviCom::SysteemAan() {
  std::string antwoord;
  switch (digitaalSysteem_) {
    case 1: {
      WisPoortBuffers();
      Zend(SelSchrijfFrame(127, 0xFF));
      SelLeesCentrale(antwoord);
      // A missing or different answer leads to a second write after 10 ms. In automatic mode
      // SelLeesCentrale leaves antwoord empty, so there the power command goes out twice on every
      // call.
      if (antwoord != B(0xFF)) {
        U_basis::Wacht(10, false);
        Zend(SelSchrijfFrame(127, 0xFF));
      }
      SelNoodstop = false;
      break;
    }
    case 2:
      if (!StroomAan) {
        if (!CheckCTS()) return false;
        Zend(B(0x60));
        // SysteemUit waits for the later of these two times before it sends 0x61, so switching off
        // right after switching on is held back for up to 500 ms.
        const int64_t nu = u_tick::GeefTickCount();
        MarklinVolgendeLoc = nu + 500;
        MarklinVolgendeWissel = nu + 450;
      }
      break;
    case 3:
      if (!StroomAan) {
        LenzZend(B(0x21) + B(0x81));
        if (LenzTekstGewenst(2048)) VuurLenzAddTekst("- uit: zet systeem aan");
      }
      break;
    case 5:
    case 6:
    case 15:
      if (!KanZenden()) return false;
      if (LNModus) {
        if (!StroomAan) LNZend(B(0x83));
      } else if (!IBBinair) {
        if (!StroomAan) {
          StroomAan = true;
          IBZend("", B(0x60), true, antwoord);
        }
      } else {
        // Unlike the two branches above, this one sends whatever StroomAan says. The first answer
        // byte is the result: 0x00 means done, another value is an error code for IBFoutTekst.
        IBOpdracht(B(0xA7), "", antwoord);
        if (antwoord.empty()) return false;  // no answer: the power state is not known
        if (antwoord != B(0x00)) {
          platform::ToonMelding(IBFoutTekst(static_cast<uint8_t>(antwoord[0])));
          return true;
        }
      }
      break;
    case 11:
    case 12:
    case 17:
    case 13:
      TcpStroom(true);
      break;
    case 14:
      if (!StroomAan) LNZend(B(0x83));
      break;
    case 16:
      if (!StroomAan) MassothZend(16, "");
      break;
    case 0:
    case 4:
    case 7:
    case 8:
    case 9:
      break;
    default:
      platform::ToonMelding("TToviCom.SysteemAan: aanvullen!");
      break;
  }
  StroomAan = true;
  return true;
}

// Has no result to return: when the binary Intellibox command fails, the early return leaves
// StroomAan as it was, so the flag does not claim a power-off that was not confirmed.
void TToviCom::SysteemUit() {
  std::string antwoord;
  switch (digitaalSysteem_) {
    case 1:
      Zend(SelSchrijfFrame(127, 0x00));
      SelNoodstop = true;
      // 0xFF equals no bus that SelKiesBus accepts, so the next access on a multi-bus system sends
      // its bus selection again.
      SelHuidigeBus = 0xFF;
      break;
    case 2:
      if (StroomAan) {
        // Cleared before the wait, so that a second call arriving during it finds the power
        // already marked off and sends nothing.
        StroomAan = false;
        // Power on at tick 1000 sets the times to 1500 and 1450; an off at tick 1200 then waits
        // 300 ms. A time already past gives a negative value and no wait.
        const int64_t tot = std::max(MarklinVolgendeLoc, MarklinVolgendeWissel) - u_tick::GeefTickCount();
        if (tot > 0) U_basis::Wacht(static_cast<int>(tot), false);
        if (KanZenden()) Zend(B(0x61));
        const int64_t nu = u_tick::GeefTickCount();
        MarklinVolgendeLoc = nu + MarklinMintLoc;
        MarklinVolgendeWissel = nu + MarklinMintWis;
      }
      break;
    case 3:
      if (StroomAan) {
        LenzZend(B(0x21) + B(0x80));
        if (LenzTekstGewenst(2048)) VuurLenzAddTekst("- uit: zet systeem uit");
      }
      break;
    case 5:
    case 6:
    case 15:
      if (IBGevonden && KanZenden()) {
        if (LNModus) {
          if (StroomAan) LNStroomUit();
        } else if (IBBinair) {
          IBOpdracht(B(0xA6), "", antwoord);
          if (antwoord.empty()) {
            VuurIBAddTekst("<FOUT> systeem uitzetten: geen antwoord");
            return;
          }
          if (antwoord != B(0x00)) {
            VuurIBAddTekst("<FOUT> systeem uitzetten: " + IBFoutTekst(static_cast<uint8_t>(antwoord[0])));
            return;
          }
        } else if (StroomAan) {
          StroomAan = false;
          IBZend("", B(0x61), true, antwoord);
        }
      }
      break;
    case 11:
    case 12:
    case 17:
    case 13:
      TcpStroom(false);
      break;
    case 14:
      if (StroomAan) LNStroomUit();
      break;
    case 16:
      if (StroomAan) MassothZend(17, "");
      break;
    case 0:
    case 4:
    case 7:
    case 8:
    case 9:
      break;
    default:
      platform::ToonMelding("TToviCom.SysteemUit: aanvullen!");
      break;
  }
  StroomAan = false;
}

// Systems 11, 12 and 17 get an object command, system 13 an SRCP line in queue 1. StroomAan is not
// consulted, so a repeated call sends again.
void TToviCom::TcpStroom(bool aan) {
  if (digitaalSysteem_ != 13) {
    EcosOpdracht(2, 1, aan ? "go" : "stop");  // object 1 is the station itself
  } else if (SRCPStroomDoorlaten) {
    SRCPZend(1, aan ? "SET 1 POWER ON" : "SET 1 POWER OFF", "");
  } else {
    // The server switched the power itself; this one command is left out.
    SRCPStroomDoorlaten = true;
  }
}

void TToviCom::LNStroomUit() {
  if (digitaalSysteem_ == 14) LNZend(B(0x82));
}

// Address 127 lies outside the range SelLees accepts, hence this separate route. In automatic mode
// waarde stays empty and the reply reaches SelOntvang as a pair; otherwise old input is dropped
// first, so that the one byte read belongs to this request.
void TToviCom::SelLeesCentrale(std::string& waarde) {
  waarde.clear();
  if (!PoortOpen()) return;
  if (SelAutomatisch()) {
    Zend(B(127));
    return;
  }
  poort_->WisBuffers(true, false);
  Zend(SelLeesFrame(127));
  waarde = LeesPoort(1);
}

// True means the station is stopped. The systems listed first answer false without being asked, as
// does a closed connection.
bool TToviCom::GetSysteemNoodstop() {
  const uint8_t s = digitaalSysteem_;
  if (s == 3 || s == 4 || s == 5 || s == 6 || s == 15) return false;
  if (!IsVerbonden()) return false;
  switch (s) {
    case 1: {
      if (SelAutomatisch()) {
        // An interval of 0 switches polling off; the state from the last report or power command
        // then counts.
        if (SelCheckNood == 0) return SelNoodstop;
        const int64_t nu = u_tick::GeefTickCount();
        if (nu >= SelVolgendePoll) {
          Zend(B(0x7F));
          // With SelCheckNood at 1000, a request goes out at most once per 1000 ms, and silence on
          // address 127 for more than 1500 ms counts as an emergency stop. SelOntvang renews
          // SelLaatsteMelding, and its next report with bit 7 set lifts the stop.
          SelVolgendePoll = nu + SelCheckNood;
        } else if (SelLaatsteMelding != u_tick::kNietGewapend && nu - SelLaatsteMelding > SelCheckNood + 500) {
          SelNoodstop = true;
        }
        return SelNoodstop;
      }
      // Only stale input goes: a command written just before (a loco or a
      // turnout) may still be on its way out and must not be thrown away.
      poort_->WisBuffers(true, false);
      Zend(SelLeesFrame(127));
      const std::string waarde = LeesPoort(1);
      // No answer is taken as a stop too, so a dead link does not pass for a running layout.
      return waarde.empty() || waarde == B(0x00);
    }
    case 2:
      return !CheckCTS();
    case 8: {
      std::string antwoord;
      EPZend(B(0xBE), antwoord);
      return EPGestopt;
    }
    default:
      platform::ToonMelding("TToviCom.GetSysteemNoodstop nog aanvullen!");
      return false;
  }
}

// True means sending is possible, or that there is no port to check. It may block for up to
// kCtsWachtMs, which also holds up GetSysteemNoodstop and VraagBezetmelder.
bool TToviCom::CheckCTS() {
  if (!PoortOpen()) return true;
  const uint8_t s = digitaalSysteem_;
  if (s == 14 && NegeerCTS) return true;
  switch (s) {
    case 2:
    case 3:
    case 5:
    case 6:
    case 9:
    case 14:
    case 15:
    case 16:
      break;
    default:
      platform::ToonMelding("TToviCom.CheckCTS: aanvullen of niet aanroepen");
      return true;
  }
  const int64_t begin = u_tick::GeefTickCount();
  bool vrij = KanZenden();
  const bool eersteKeerVrij = vrij;
  while (!vrij && u_tick::GeefTickCount() - begin < kCtsWachtMs) {
    // Event handlers can run here, so callers must expect shared state to have changed when this
    // returns.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    vrij = KanZenden();
  }
  if (s == 3 && LenzTekstGewenst(8192)) {
    // Reported on a change of state, so repeated checks do not fill the log.
    if (vrij != LenzCtsGemeld) {
      VuurLenzAddTekst(vrij ? ">>> CTS is actief" : ">>> CTS is NIET actief");
      LenzCtsGemeld = vrij;
    }
    if (vrij && !eersteKeerVrij)
      VuurLenzAddTekst(">>> CTS was even niet actief, doch binnen " +
                       std::to_string(u_tick::GeefTickCount() - begin) + " hersteld!");
  }
  return vrij;
}

// Fills data for systems 2 and 4, and for system 1 outside automatic mode; for the others it stays
// empty after the request.
void TToviCom::VraagBezetmelder(uint8_t module, uint8_t groep, bool alle, bool hccmIngangen, std::string& data) {
  data.clear();
  if (!IsVerbonden()) return;
  switch (digitaalSysteem_) {
    case 1:
      if (module <= 111) SelLees(2, module, data);
      break;
    case 2:
      if (module < 1 || module > 31) return;
      poort_->WisBuffers(true, false);
      if (!CheckCTS()) return;
      // Each module takes two bytes: module 3 with alle sends 0x83 and expects 6 bytes, without it
      // 0xC3 and 2 bytes.
      if (alle) {
        Zend(B(0x80 + module));
        data = LeesPoort(2u * module);
      } else {
        Zend(B(0xC0 + module));
        data = LeesPoort(2);
      }
      // A reply cut short is no state of the modules: none of it is used.
      if (data.size() != (alle ? 2u * module : 2u)) {
        if (OnCommLogging) CommLogging(clFout, "Onvolledig antwoord van de bezetmelders genegeerd: " +
                                                   std::to_string(data.size()) + " bytes");
        data.clear();
      }
      break;
    case 3:
      if (module < 1 || module > 128) return;
      for (int helft = 0; helft < 2; ++helft) {
        // Modules count from 1 but travel from 0, and each half needs its own request: module 5
        // sends 4 with 0x80, then 4 with 0x81.
        LenzZend(B(0x42) + B(module - 1) + B(0x80 + helft));
        if (LenzTekstGewenst(2048))
          VuurLenzAddTekst("- uit (opvragen bezetmelder): " + std::to_string(module) +
                           (helft == 0 ? " lower nibble" : " upper nibble"));
      }
      break;
    case 4: {
      if (module > 127) return;
      poort_->WisBuffers(true, false);
      int m = module;
      int tweede = groep + (hccmIngangen ? 0x40 : 0x50);
      // The first byte has room for 0..63, so higher modules move to a flag in the second. Module
      // 70, groep 2 with hccmIngangen becomes 0x86 0x62.
      if (m >= 64) {
        tweede += 0x20;
        m -= 64;
      }
      Zend(B(0x80 + m) + B(tweede));
      const std::string antwoord = LeesPoort(2);
      // The second byte holds the state. A short answer yields 0xFF, so here the caller gets one
      // byte even on failure.
      data = antwoord.size() >= 2 ? antwoord.substr(1, 1) : B(0xFF);
      break;
    }
    case 5:
    case 6:
    case 15:
      if (LNModus) {
        LNVraagModule(module);
      } else if (IBBinair) {
        std::string antwoord;
        IBOpdracht(B(0x99), "", antwoord);
      }
      break;
    case 14:
      LNVraagModule(module);
      break;
    default:
      break;
  }
}

void TToviCom::LNVraagModule(uint8_t module) {
  // Module 0 is refused because the message carries module - 1.
  if (module == 0 || !IsIntelliboxLN()) return;
  LNZend(B(0xED) + B(0x0F) + B(0x01) + "IB" + B(0x13) + B(0x00) + B(module - 1) + std::string(6, '\0'));
}

// Address 0 means no output is waiting for release. When the release fails the address is kept, so
// a later call tries again; an unsupported system drops it after the message.
bool TToviCom::GeefWisselVrij() {
  if (WisselVrijAdres == 0) return true;
  const bool stand = WisselVrijUitgang != 0;
  bool klaar = true;
  switch (digitaalSysteem_) {
    case 5:
    case 6:
    case 15:
      klaar = IBWissel(WisselVrijAdres, stand, false);
      break;
    case 14:
      klaar = LNWissel(WisselVrijAdres, stand, false);
      break;
    case 16:
      klaar = MassothWissel(WisselVrijAdres, stand, false);
      break;
    default:
      platform::ToonMelding("TToviCOM.GeefWisselVrij: aanvullen!");
      break;
  }
  if (klaar) WisselVrijAdres = 0;
  return klaar;
}

}  // namespace ToviComm
