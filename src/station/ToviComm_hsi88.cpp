// The HSI-88 feedback interface on a port of its own: the program registers
// the number of s88 modules per chain, asks the state of all modules, and
// then receives change reports. Every message ends with a CR; a message
// whose count or end does not fit costs its first byte, and the cut starts
// again at the next byte.
#include <QCoreApplication>

#include "ToviComm.h"
#include "U_basis.h"
#include "berichten.h"
#include "u_tick.h"

namespace ToviComm {

namespace {
constexpr uint8_t kSysHsi88 = 9;
constexpr int kPogingen = 4;
constexpr int kAntwoordMs = 250;
constexpr std::size_t kVersieLengte = 41;
}  // namespace

std::vector<THSIBericht> HSIKnipBerichten(std::string& ontvangst, int maxModules, int* overgeslagen) {
  std::vector<THSIBericht> berichten;
  std::size_t i = 0;
  int weg = 0;
  const auto overslaan = [&] {
    ++i;
    ++weg;
  };
  while (i < ontvangst.size()) {
    const std::size_t rest = ontvangst.size() - i;
    const char soort = ontvangst[i];
    std::size_t lengte = 0;
    if (soort == 'i' || soort == 'm') {
      if (rest < 2) break;
      const int n = static_cast<uint8_t>(ontvangst[i + 1]);
      if (n > maxModules) {
        overslaan();
        continue;
      }
      lengte = 3 * static_cast<std::size_t>(n) + 3;
    } else if (soort == 's') {
      lengte = 3;
    } else if (soort == 'v') {
      lengte = kVersieLengte;
    } else {
      overslaan();
      continue;
    }
    if (rest < lengte) break;
    if (ontvangst[i + lengte - 1] != '\r') {
      if (soort == 's' && ontvangst[i + 1] == '\r') {
        // "s" without its count: the interface refused the registration.
        berichten.push_back({soort, {}});
        i += 2;
      } else {
        overslaan();
      }
      continue;
    }
    berichten.push_back({soort, ontvangst.substr(i + 1, lengte - 2)});
    i += lengte;
  }
  ontvangst.erase(0, i);
  if (overgeslagen) *overgeslagen = weg;
  return berichten;
}

void TToviCom::HSIZetModules(uint8_t links, uint8_t midden, uint8_t rechts) {
  HSILinks = links;
  HSIMidden = midden;
  HSIRechts = rechts;
}

void TToviCom::HSIOntvang() {
  if (!PoortOpen()) return;
  const std::size_t wachtend = poort_->Wachtend();
  if (wachtend == 0) return;
  const std::string data = poort_->Lees(wachtend, 0);
  if (data.empty()) return;
  HSIOntvangst += data;
  int overgeslagen = 0;
  const std::vector<THSIBericht> berichten = HSIKnipBerichten(HSIOntvangst, HSIAantalModules(), &overgeslagen);
  if (overgeslagen > 0)
    CommLogging(clFout, "HSI: " + std::to_string(overgeslagen) + " byte(s) zonder bericht overgeslagen");
  for (const THSIBericht& b : berichten) {
    switch (b.Soort) {
      case 'm':
      case 'i':
        if (b.Soort == 'm') HSIGemeld = true;
        if (!HSIGemeld) break;  // a change before the first answer counts for nothing
        for (std::size_t g = 1; g + 3 <= b.Inhoud.size(); g += 3)
          VuurHSIDoeIets(haModule, static_cast<uint8_t>(b.Inhoud[g]), static_cast<uint8_t>(b.Inhoud[g + 2]),
                         static_cast<uint8_t>(b.Inhoud[g + 1]), "");
        break;
      case 's':
        if (b.Inhoud.empty()) {
          AlgTekst(aaFout, "HSI: fout tijdens aanmelden modules");
        } else if (static_cast<uint8_t>(b.Inhoud[0]) == HSIAantalModules()) {
          HSIGemeld = true;
        } else {
          AlgTekst(aaFout, "HSI: aantal modules actief " + std::to_string(static_cast<uint8_t>(b.Inhoud[0])) +
                               ". Volgens Zorvalen moet dit zijn " + std::to_string(HSIAantalModules()) + "!");
        }
        break;
      case 'v':
        AlgTekst(aaTest, "v niet gedefinieerd!");
        break;
      default:
        break;
    }
  }
}

bool TToviCom::HSIWachtOpMelding() {
  const int64_t tot = u_tick::GeefTickCount() + kAntwoordMs;
  while (!HSIGemeld && u_tick::GeefTickCount() < tot) {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    // The answer is handled here too, so the wait does not hang on the
    // port's own report of arrived bytes.
    if (!HSIGemeld && PoortOpen() && poort_->Wachtend() > 0) HSIOntvang();
  }
  return HSIGemeld;
}

bool TToviCom::HSIAanmelden() {
  U_basis::Wacht(100, false);
  HSIGemeld = false;
  HSIOntvangst.clear();
  for (int poging = 0; poging < kPogingen && !HSIGemeld; ++poging) {
    WisPoortBuffers();
    Zend("s");
    for (uint8_t n : {HSILinks, HSIMidden, HSIRechts}) {
      U_basis::Wacht(1, false);
      Zend(B(n));
    }
    U_basis::Wacht(1, false);
    Zend("\r");
    U_basis::Wacht(30, false);
    HSIWachtOpMelding();
  }
  return HSIGemeld;
}

void TToviCom::HSIMeldStand() {
  if (!PoortOpen()) return;
  if (digitaalSysteem_ != kSysHsi88) {
    platform::ToonMelding("TToviCom.HSIMeldStand alleen van toepassing bij HSI-88 interface");
    return;
  }
  HSIGemeld = false;
  HSIOntvangst.clear();
  for (int poging = 0; poging < kPogingen && !HSIGemeld; ++poging) {
    WisPoortBuffers();
    Zend("m\r");
    HSIWachtOpMelding();
  }
}

}  // namespace ToviComm
