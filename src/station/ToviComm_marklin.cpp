// Märklin 6050 / EDiTS interface (system 2): one- and two-byte commands at
// 2400 baud under CTS handshake. The interface is slow, so sends keep three
// minimum gaps (loco, turnout, any two sends); loco commands that come too
// early wait in a queue that the control cycle works off. EDiTS-Pro
// (system 8) shares the turnout command.
#include <algorithm>

#include "ToviComm.h"
#include "U_basis.h"
#include "berichten.h"
#include "u_tick.h"

namespace ToviComm {

std::string MarklinWisselOpdracht(uint16_t adres, bool recht) {
  int a = adres;
  while (a > 255) a -= 256;
  return B(recht ? 0x21 : 0x22) + B(a);
}

void TToviCom::MarklinLoc(uint8_t waarde, uint16_t adres) {
  // Another value or a wider address would reach the interface as a turnout,
  // power or feedback command.
  if (!MarklinGeldigeLocWaarde(waarde) || adres > 255) {
    if (OnAlgTekst)
      AlgTekst(aaFout, "Adres: " + std::to_string(adres) + " ongeldige locopdracht " + std::to_string(waarde) +
                           "; niet verzonden");
    return;
  }
  const std::string opdracht = B(waarde) + B(adres);
  if (StroomAan && MarklinRij.empty() && CheckCTS() && u_tick::GeefTickCount() >= MarklinVolgendeLoc) {
    if (OnAlgTekst)
      AlgTekst(aaLoc, "Adres: " + std::to_string(adres) + " stuur echt: " + std::to_string(waarde) +
                          (waarde >= 64 ? " (functies)" : ""));
    Zend(opdracht);
    const int64_t nu = u_tick::GeefTickCount();
    MarklinVolgendeLoc = nu + MarklinMintLoc;
    if (waarde < 64) {
      MarklinLaatsteLoc = static_cast<uint8_t>(adres);
      MarklinLocVrijOp = nu + 1000;
    }
    return;
  }
  MarklinRij.push_back(opdracht);
}

bool TToviCom::CheckMarklin(bool eenmaal) {
  if (digitaalSysteem_ != 2) {
    platform::ToonMelding("TToviCom.CheckMarklin alleen van toepassing bij Marklin!");
    return false;
  }
  const int64_t tot = u_tick::GeefTickCount() + MarklinLeegMaxMs;
  for (;;) {
    const bool bruikbaar = StroomAan && CheckCTS();
    bool gezonden = false;
    if (bruikbaar && !MarklinRij.empty() && u_tick::GeefTickCount() >= MarklinVolgendeLoc) {
      const std::string opdracht = MarklinRij.front();
      MarklinRij.erase(MarklinRij.begin());
      const uint8_t waarde = static_cast<uint8_t>(opdracht[0]);
      const uint8_t adres = static_cast<uint8_t>(opdracht[1]);
      if (OnAlgTekst)
        AlgTekst(aaLoc, "Adres: " + std::to_string(adres) + " stuur echt: " + std::to_string(waarde) +
                            (waarde >= 64 ? " (functies)" : ""));
      Zend(opdracht);
      const int64_t nu = u_tick::GeefTickCount();
      if (waarde < 64) {
        MarklinLaatsteLoc = adres;
        MarklinLocVrijOp = nu + 1000;
      }
      MarklinVolgendeLoc = nu + MarklinMintLoc;
      gezonden = true;
    }
    if (bruikbaar && !gezonden && MarklinLocVrij != 0 && MarklinLocVrij != MarklinLaatsteLoc &&
        u_tick::GeefTickCount() >= MarklinLocVrijOp) {
      // The interface repeats the last loco it drove; a speed 0 to the
      // free-loco address lets that loco go.
      MarklinLaatsteLoc = MarklinLocVrij;
      MarklinLoc(0, MarklinLocVrij);
    }
    if (eenmaal || MarklinRij.empty()) break;
    // Nothing can go while the power is off or CTS stays low (the check
    // already waited a second); the caller tries again later.
    if (!bruikbaar) break;
    const int64_t nu = u_tick::GeefTickCount();
    if (nu >= tot) break;
    const int64_t rest = std::min(MarklinVolgendeLoc, tot) - nu;
    if (rest > 0) U_basis::Wacht(static_cast<int>(rest), false);
  }
  return !MarklinRij.empty();
}

bool TToviCom::MarklinWissel(uint16_t adres, bool recht) {
  const uint8_t s = digitaalSysteem_;
  if (s != 2 && s != 8) {
    platform::ToonMelding("TToviCom.MarklinWissel niet van toepassing!");
    return true;
  }
  std::string opdracht;
  if (adres > 0) {
    opdracht = MarklinWisselOpdracht(adres, recht);
  } else if (MarklinSolenoideAan) {
    opdracht = B(0x20);
  } else {
    return true;
  }
  if (!StroomAan) return false;
  if (s == 2 && (!CheckCTS() || u_tick::GeefTickCount() < MarklinVolgendeWissel)) return false;
  if (OnAlgTekst) {
    const uint8_t eerste = static_cast<uint8_t>(opdracht[0]);
    AlgTekst(aaWissel, eerste == 0x20 ? std::string("Wisselopdracht: uit")
                                      : "Wisselopdracht " + std::to_string(static_cast<uint8_t>(opdracht[1])) +
                                            (eerste == 0x21 ? " rechtdoor" : " afbuigend"));
  }
  if (s == 8) {
    std::string antwoord;
    EPZend(opdracht, antwoord);
  } else {
    Zend(opdracht);
  }
  MarklinVolgendeWissel = u_tick::GeefTickCount() + MarklinMintWis;
  return true;
}

}  // namespace ToviComm
