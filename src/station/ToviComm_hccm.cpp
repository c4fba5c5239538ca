// HCCM: a rack of cards on a serial line that answers every byte with one
// byte. IO cards have sixteen outputs in four groups of four; latch selection
// cards (LKK) have 256 outputs in four blocks of 64. The rack is started with
// a configuration byte that it echoes, and kept busy by a probe every 750 ms.
// The caller keeps each card's output state and passes it by reference.
#include "ToviComm.h"
#include "U_basis.h"
#include "berichten.h"
#include "u_tick.h"

namespace ToviComm {

namespace {
constexpr int kHCCMHouBezigMs = 750;
constexpr int kHCCMStartWachtMs = 1500;
// The card number travels as 0x80 + card in one byte.
constexpr int kHCCMMaxKaart = 127;
constexpr uint16_t kHCCMLKKStuurOp = 9999;
constexpr int kHCCMLKKUitgangen = 256;

constexpr uint8_t kLKKBlok[16] = {1, 3, 5, 7, 0, 2, 4, 6, 12, 13, 8, 10, 14, 15, 9, 11};

const char* const kAlleenHCCM = "TToviCom.HCCMIOKaart alleen van toepassing bij HCCM!";
}  // namespace

// ---- Wire formats ----

int Macht(int grondtal, int exponent) {
  // Unsigned, so that a result too large for the type wraps instead of
  // overflowing.
  uint32_t r = 1;
  for (int i = 0; i < exponent; ++i) r *= static_cast<uint32_t>(grondtal);
  return static_cast<int>(r);
}

uint8_t HCCMConfiguratieByte(bool timeOut, bool stopSluit, bool kortSluit, bool snel, bool extra) {
  return static_cast<uint8_t>(2 * timeOut + 1 * stopSluit + 4 * kortSluit + 8 * snel + 16 * extra);
}

void HCCMIOGroepBit(int nummer, uint8_t& groep, uint8_t& bit) {
  groep = 0;
  bit = 0;
  if (nummer < 1 || nummer > 16) return;
  const int i = nummer - 1;
  // Odd numbers are the upper group of each pair, 1..8 the upper pair.
  groep = static_cast<uint8_t>((nummer <= 8 ? 2 : 0) + (i % 2 == 0 ? 1 : 0));
  bit = static_cast<uint8_t>(1 << ((i % 8) / 2));
}

THCCMLKKPlek HCCMLKKPlek(int nummer) {
  THCCMLKKPlek p;
  const int t = (nummer - 1) / 64;
  const int m = nummer - 64 * t;
  const int q = (m - 1) / 16;
  const int a = m - 16 * q;
  p.Sub = static_cast<uint8_t>(q * 4 + (a - 1) / 4);
  p.Index = static_cast<uint8_t>(t * 4 + q);
  p.Masker = static_cast<uint16_t>(Macht(2, a - 1));
  p.Blok = static_cast<uint8_t>(0xC0 + kLKKBlok[(t % 2) * 8 + (p.Sub % 8)] + 16 * (t / 2));
  return p;
}

uint8_t HCCMLKKDataByte(uint8_t sub, int32_t woord) {
  const int extra = (sub <= 3 || sub >= 12) ? 16 : 0;
  const uint32_t vier = (static_cast<uint32_t>(woord) >> (4 * (sub % 4))) & 0x0F;
  return static_cast<uint8_t>(32 + extra + (~vier & 0x0F));
}

// ---- The rack ----

bool TToviCom::HCCMInitRek() {
  U_basis::Wacht(kHCCMStartWachtMs, true);
  const uint8_t config = HCCMConfiguratieByte(HCCMTimeOut, HCCMStopSluit, HCCMKortSluit, HCCMSnel, HCCMExtraOptie);
  if (!PoortOpen()) return false;
  WisPoortBuffers();
  Zend(B(config));
  const std::string antwoord = LeesPoort(1);
  if (antwoord != B(config)) return false;
  HCCMRekGevonden = true;
  if (HCCMSnel) {
    poort_->Instellingen.Baud = 19200;
    poort_->PasToe();
  }
  HCCMHouBezigTijd = u_tick::GeefTickCount() + kHCCMHouBezigMs;
  return true;
}

void TToviCom::HCCMHouBezig() {
  if (digitaalSysteem_ != 4) return;
  const int64_t nu = u_tick::GeefTickCount();
  if (nu < HCCMHouBezigTijd) return;
  AlgTekst(aaDivers, "Hou systeem bezig");
  if (HCCMRekGevonden) GetVerbindingOke();
  HCCMHouBezigTijd = u_tick::GeefTickCount() + kHCCMHouBezigMs;
}

// ---- IO cards ----

uint8_t TToviCom::HCCMIOKaart(uint8_t kaart, uint16_t serie, int16_t uitgang, bool recht,
                              std::array<uint8_t, 4>& stand) {
  if (digitaalSysteem_ != 4) {
    platform::ToonMelding(kAlleenHCCM);
    return 0xFF;
  }
  if (kaart > kHCCMMaxKaart) {
    AlgTekst(aaFout, "IO-kaart: adres " + std::to_string(kaart) + " bestaat niet (0..127); niet verzonden");
    return 0xFF;
  }
  const bool isUitgang = uitgang >= 1 && uitgang <= 16;
  const int n = isUitgang ? uitgang : serie;
  if (OnAlgTekst) {
    if (isUitgang)
      AlgTekst(aaWissel, "Zet uitgang " + std::to_string(uitgang) + " IO-kaart op adres " + std::to_string(kaart) +
                             (recht ? " rechtdoor" : " afbuigend"));
    else
      AlgTekst(aaWissel, "Refresh gegevens IO-kaart op adres " + std::to_string(kaart) + " serie " +
                             std::to_string(static_cast<int>(serie) - 6));
  }
  uint8_t g = 0, bit = 0;
  HCCMIOGroepBit(n, g, bit);
  if (isUitgang) {
    if (recht)
      stand[g] = static_cast<uint8_t>(stand[g] | bit);
    else
      stand[g] = static_cast<uint8_t>(stand[g] & ~bit);
  }
  uint8_t status = 0xFF;
  if (PoortOpen()) {
    Zend(B(0x80 + kaart));
    // Only the low four bits are outputs; more would change the group.
    const int v = HCCMIOKAnders ? 15 - (stand[g] & 0x0F) : (stand[g] & 0x0F);
    const std::string opdracht = B(0x40 + g * 16 + v);
    Zend(opdracht);
    LeesPoort(2);
    WisPoortBuffers();
    Zend(opdracht);
    const std::string antwoord = LeesPoort(1);
    if (!antwoord.empty()) status = static_cast<uint8_t>(antwoord[0]) & 0x3F;
  }
  HCCMHouBezigTijd = u_tick::GeefTickCount() + kHCCMHouBezigMs;
  return status;
}

// ---- Latch selection cards ----

void TToviCom::HCCMLatchKeuzeKaart(uint8_t kaart, uint16_t groep, uint16_t nummer, bool recht, bool nuZenden,
                                   std::array<int32_t, 16>& stand) {
  if (digitaalSysteem_ != 4) {
    platform::ToonMelding(kAlleenHCCM);
    return;
  }
  if (groep == kHCCMLKKStuurOp) {
    AlgTekst(aaWissel, "LKK: adres " + std::to_string(kaart) + " stuur op");
    HCCMVerwerkLKK();
    return;
  }
  const bool isUitgang = nummer >= 1 && nummer <= kHCCMLKKUitgangen;
  const int n = isUitgang ? nummer : groep;
  // Outside 1..256 the block would index past the caller's state, and a
  // card above 127 does not fit its address byte.
  if (n < 1 || n > kHCCMLKKUitgangen || kaart > kHCCMMaxKaart) {
    AlgTekst(aaFout, "LKK: adres " + std::to_string(kaart) + " nummer " + std::to_string(n) +
                         " bestaat niet (adres 0..127, nummer 1..256); niet verzonden");
    return;
  }
  if (OnAlgTekst) {
    if (isUitgang)
      AlgTekst(aaWissel, "LKK: adres " + std::to_string(kaart) + " nummer " + std::to_string(nummer) +
                             (recht ? " rechtdoor" : " afbuigend"));
    else
      AlgTekst(aaWissel, "LKK: Adres " + std::to_string(kaart) + " refresh groep " + std::to_string(groep));
  }
  const THCCMLKKPlek p = HCCMLKKPlek(n);
  int32_t& woord = stand[p.Index];
  if (isUitgang) {
    if (recht)
      woord = static_cast<int32_t>(static_cast<uint32_t>(woord) & ~static_cast<uint32_t>(p.Masker));
    else
      woord = static_cast<int32_t>(static_cast<uint32_t>(woord) | p.Masker);
  }
  const uint8_t data = HCCMLKKDataByte(p.Sub, woord);
  if (nuZenden) {
    AlgTekst(aaWissel, "LKK: adres " + std::to_string(kaart) + " stuur op");
    HCCMZendLKK(kaart, p.Blok, data);
    return;
  }
  for (THCCMLKKOpdracht& o : HCCMLKKLijst) {
    if (o.Kaart == kaart && o.Blok == p.Blok) {
      o.Data = data;
      return;
    }
  }
  HCCMLKKLijst.push_back({kaart, p.Blok, data});
}

void TToviCom::HCCMVerwerkLKK() {
  std::vector<THCCMLKKOpdracht> lijst;
  lijst.swap(HCCMLKKLijst);
  for (const THCCMLKKOpdracht& o : lijst) HCCMZendLKK(o.Kaart, o.Blok, o.Data);
}

void TToviCom::HCCMZendLKK(uint8_t kaart, uint8_t blok, uint8_t data) {
  if (PoortOpen()) {
    const std::string adres = B(0x80 + kaart);
    if (HCCMVanafV10) {
      Zend(adres + B(blok) + B(data) + adres);
      LeesPoort(4);
    } else {
      Zend(adres + B(blok));
      LeesPoort(2);
      Zend(B(data) + adres);
      LeesPoort(2);
    }
  }
  HCCMHouBezigTijd = u_tick::GeefTickCount() + kHCCMHouBezigMs;
}

}  // namespace ToviComm
