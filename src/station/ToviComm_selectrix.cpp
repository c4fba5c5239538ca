// Selectrix: every address (0..111 for locos, decoders and feedback, 126 for
// the bus selection, 127 for the central unit) holds one byte, read and
// written with two-byte frames. An SLX852 interface in its automatic mode
// reports changes by itself as address/value pairs.
#include "ToviComm.h"
#include "berichten.h"
#include "u_tick.h"

namespace ToviComm {

namespace {
// Addresses 112 and above are the interface's and the central unit's own.
constexpr int kSelAdressen = 112;
bool IsSelAdres(int adres) { return adres >= 0 && adres < kSelAdressen; }
}  // namespace

std::string SelLeesFrame(uint8_t adres) { return B(adres & 0x7F) + B(0x20); }

std::string SelSchrijfFrame(uint8_t adres, uint8_t waarde) { return B(0x80 | (adres & 0x7F)) + B(waarde); }

uint8_t SelLocByte(uint8_t snelheid, bool vooruit, bool licht, bool f1) {
  // Above 31 the speed would run into the direction bit.
  int b = snelheid > 31 ? 31 : snelheid;
  if (!vooruit) b += 32;
  if (licht) b += 64;
  if (f1) b += 128;
  return static_cast<uint8_t>(b);
}

void TToviCom::SelLocSchrijf(int adres, uint8_t waarde) {
  if (digitaalSysteem_ != 1) {
    platform::ToonMelding("TToviCom.SelLocSchrijf alleen van toepassing bij Selectrix!");
    return;
  }
  SelSchrijf(0, adres, waarde);
}

void TToviCom::SelectrixFunctieDecoder(int adres, uint8_t waarde) {
  // A run without a port drives its decoders all the same; nothing goes out
  // then, and the component, never set up for a system, has nothing to say.
  if (!PoortOpen()) return;
  if (digitaalSysteem_ != 1) {
    platform::ToonMelding("TToviCom.SelectrixFunctieDecoder alleen van toepassing bij Selectrix!");
    return;
  }
  SelSchrijf(1, adres, waarde);
}

void TToviCom::SelLocLees(int adres, std::string& waarde) {
  if (digitaalSysteem_ != 1) {
    waarde.clear();
    platform::ToonMelding("TToviCom.SelLocLees alleen van toepassing bij Selectrix!");
    return;
  }
  SelLees(0, adres, waarde);
}

void TToviCom::SelFunLees(int adres, std::string& waarde) {
  if (digitaalSysteem_ != 1) {
    waarde.clear();
    platform::ToonMelding("TToviCom.SelFunLees alleen van toepassing bij Selectrix!");
    return;
  }
  SelLees(1, adres, waarde);
}

void TToviCom::SelKiesBus(uint8_t busSoort) {
  static const char* const kNamen[] = {"locomotief", "wisseldecoder", "bezetmelder"};
  const uint8_t bus = busSoort == 0 ? SelLocBus : busSoort == 1 ? SelFunBus : busSoort == 2 ? SelBztBus : 0xFF;
  if (bus == 0xFF || bus == SelHuidigeBus) return;
  Zend(B(0xFE) + B(bus));
  SelHuidigeBus = bus;
  if (OnAlgTekst) AlgTekst(aaDivers, "Selecteer SX-bus: " + std::to_string(bus) + " voor " + kNamen[busSoort]);
}

void TToviCom::SelSchrijf(uint8_t busSoort, int adres, uint8_t waarde) {
  // An address of 112 or more would reach the interface or the central unit
  // (127: the track power), and 0x80 + address wraps above 127 into a read.
  if (!IsSelAdres(adres)) {
    if (OnAlgTekst) AlgTekst(aaFout, "Selectrix-adres " + std::to_string(adres) + " bestaat niet (0..111); niet verzonden");
    return;
  }
  if (SelMeerBussen) SelKiesBus(busSoort);
  Zend(SelSchrijfFrame(static_cast<uint8_t>(adres), waarde));
  if (busSoort == 1 && OnAlgTekst) {
    std::string tekst = "Adres " + std::to_string(adres) + " aansturen met (1..8): ";
    for (int bit = 0; bit < 8; ++bit) tekst += (waarde & (1 << bit)) ? "x " : "- ";
    AlgTekst(aaWissel, tekst);
  }
}

void TToviCom::SelLees(uint8_t busSoort, int adres, std::string& waarde) {
  waarde.clear();
  if (!IsSelAdres(adres) || !PoortOpen()) return;
  if (SelAutomatisch()) {
    // The answer arrives as a pair through the receive handler.
    Zend(B(adres));
    return;
  }
  poort_->WisBuffers(true, false);
  if (SelMeerBussen) SelKiesBus(busSoort);
  Zend(SelLeesFrame(static_cast<uint8_t>(adres)));
  waarde = LeesPoort(1);
}

void TToviCom::SelZetOntvangst(bool aan) {
  SelOntvangstAan = aan;
  ontvangst_ = aan ? &TToviCom::SelOntvang : nullptr;
}

void TToviCom::SelOntvang() {
  if (!PoortOpen()) return;
  const std::size_t wachtend = poort_->Wachtend();
  std::string data = SelRest + (wachtend > 0 ? poort_->Lees(wachtend, 0) : std::string());
  std::size_t i = 0;
  for (; i + 2 <= data.size(); i += 2) {
    const uint8_t adres = static_cast<uint8_t>(data[i]);
    const uint8_t waarde = static_cast<uint8_t>(data[i + 1]);
    if (adres == 127) {
      SelNoodstop = (waarde & 0x80) == 0;
      if (SelCheckNood != 0) SelLaatsteMelding = u_tick::GeefTickCount();
    }
    VuurSelDoeIets(adres, waarde);
    if (OnAlgTekst) AlgTekst(aaDivers, "sel ontvangen: " + std::to_string(adres) + "=" + std::to_string(waarde));
  }
  SelRest = data.substr(i);
}

}  // namespace ToviComm
