// LocoNet, on its own port (system 14) or through an Intellibox switched
// into LocoNet mode (system 5): the table of the station's loco slots, the
// send queue that waits for the bus to echo every message, the slot
// requests, the parser of everything the bus carries and the switch of an
// Intellibox into LocoNet mode and back.
//
// Every write goes through the port's seam, so a port that fails raises
// EVerbindingsFout to the caller (the control cycle stops the run); a read
// in the receive handler that finds the port gone is kept by the seam and
// raised by the next operation.
#include <algorithm>
#include <charconv>
#include <cstdio>

#include "ToviComm.h"
#include "U_basis.h"
#include "u_tick.h"

namespace ToviComm {

namespace {

constexpr uint8_t kEersteSlot = 1, kLaatsteSlot = 119;
// How long an incomplete message holds back the sending (and is kept).
constexpr int kOnvolledigMs = 10000;
// A queued message waits this long for its echo before it is sent again.
constexpr int kEchoWachtMs = 2000;
// Sends of one message without its echo before it is dropped.
constexpr int kMaxPogingen = 3;
// How long a station's "no free slot" holds for an address.
constexpr int kGeenSlotMs = 10000;
// How long the return to P50 mode waits for the interface's answer.
constexpr int kP50TerugMs = 2000;

// Thresholds of the speed steps 1..n, per step count.
constexpr uint8_t kDrempels14[] = {2, 10, 19, 29, 38, 48, 57, 67, 76, 86, 95, 105, 114, 124};
constexpr uint8_t kDrempels27[] = {2,  8,  13, 17, 22, 26, 31, 35, 40,  44,  49,  53,  58, 62,
                                   67, 71, 76, 80, 85, 89, 94, 98, 103, 107, 112, 116, 121};
constexpr uint8_t kDrempels28[] = {2,  7,  11, 16, 20, 25, 29, 34, 38, 43,  47,  52,  56,  61,
                                   65, 70, 74, 79, 83, 88, 92, 97, 101, 106, 110, 115, 119, 124};
constexpr uint8_t kDrempels31[] = {2,  8,  12, 16, 20, 24, 28, 32, 36, 40, 44,  48,  52,  56,  60, 64,
                                   68, 72, 76, 80, 84, 88, 92, 96, 100, 104, 108, 112, 116, 120, 124};
constexpr uint8_t kDrempels15[] = {2, 8, 17, 26, 35, 44, 53, 62, 71, 80, 89, 98, 107, 116, 125};

uint8_t Byte(const std::string& bericht, std::size_t nummer) {  // bytes numbered from 1
  return static_cast<uint8_t>(bericht[nummer - 1]);
}

std::string HexTekst(const std::string& bytes) {
  std::string s;
  char buf[4];
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02X", c);
    if (!s.empty()) s += ' ';
    s += buf;
  }
  return s;
}

bool BevatAdres(const std::vector<uint16_t>& lijst, uint16_t adres) {
  return std::find(lijst.begin(), lijst.end(), adres) != lijst.end();
}

// A text of decimal digits as a number; false for anything else (empty,
// other characters, too large).
bool AlsGetal(const std::string& tekst, int64_t& getal) {
  if (tekst.empty() || tekst.size() > 18) return false;
  const auto [eind, fout] = std::from_chars(tekst.data(), tekst.data() + tekst.size(), getal);
  return fout == std::errc() && eind == tekst.data() + tekst.size() && getal >= 0;
}

// The decoder kind and its steps from the Intellibox decoder information.
void DecoderSoortUit(uint8_t code, uint8_t& soort, uint8_t& stappen) {
  struct Regel {
    uint8_t code, soort, stappen;
  };
  static constexpr Regel kTabel[] = {{0x40, 1, 14}, {0x41, 2, 14}, {0x48, 3, 31},  {0x50, 4, 14},
                                     {0x51, 5, 27}, {0x52, 6, 28}, {0x53, 7, 128}, {0x58, 8, 15},
                                     {0x72, 9, 28}, {0x73, 10, 128}};
  for (const Regel& r : kTabel)
    if (r.code == code) {
      soort = r.soort;
      stappen = r.stappen;
      return;
    }
  soort = 0;
  stappen = 28;
}

}  // namespace

// ---- Wire formats ----

std::size_t LNBerichtLengte(const std::string& buffer, std::size_t van) {
  if (van >= buffer.size()) return 0;
  const uint8_t op = static_cast<uint8_t>(buffer[van]);
  switch (op) {
    case 0x81:
    case 0x82:
    case 0x83:
    case 0x85:
    case 0x88:
    case 0x89:
      return 2;
    case 0xA0:
    case 0xA1:
    case 0xA2:
    case 0xA3:
    case 0xB0:
    case 0xB2:
    case 0xB4:
    case 0xB5:
    case 0xBA:
    case 0xBB:
    case 0xBC:
    case 0xBF:
      return 4;
    case 0xD4:
      return 6;
    case 0xE5:
    case 0xE7:
    case 0xED:
    case 0xEF: {
      if (van + 1 >= buffer.size()) return buffer.size() - van + 1;
      const uint8_t lengte = static_cast<uint8_t>(buffer[van + 1]);
      // Slot data are always 14 bytes; the other two are read by kind,
      // each of which checks its own length, but a message holds at least
      // its opcode, its length, one data byte and the check byte.
      const uint8_t minimum = (op == 0xE7 || op == 0xEF) ? 14 : 4;
      if ((lengte & 0x80) != 0 || lengte < minimum) return 0;
      if ((op == 0xE7 || op == 0xEF) && lengte != 14) return 0;
      return lengte;
    }
    default:
      return 0;
  }
}

uint8_t LNSnelheidNaarStap(uint8_t snelheid, uint8_t stappen) {
  if (snelheid == 0) return 0;
  const uint8_t* tabel = kDrempels14;
  std::size_t lengte = 0;
  switch (stappen) {
    case 28:
    case 128:
      tabel = kDrempels28;
      lengte = std::size(kDrempels28);
      break;
    case 27:
      tabel = kDrempels27;
      lengte = std::size(kDrempels27);
      break;
    case 31:
      tabel = kDrempels31;
      lengte = std::size(kDrempels31);
      break;
    case 15:
      tabel = kDrempels15;
      lengte = std::size(kDrempels15);
      break;
    default:
      // Any other count reads the 14-step table as far as it goes; a count
      // from the wire above 14 must not walk past its end.
      lengte = std::min<std::size_t>(stappen, std::size(kDrempels14));
      break;
  }
  uint8_t stap = 0;
  while (stap < lengte && tabel[stap] <= snelheid) ++stap;
  return stap;
}

std::string LNWisselBericht(uint16_t adres, bool richting, bool aan) {
  const int a = adres - 1;
  return B(0xB0) + B(a & 0x7F) + B(((a >> 7) & 0x0F) | (richting ? 0x20 : 0) | (aan ? 0x10 : 0));
}

std::string LNSlotVraagBericht(uint16_t adres) { return B(0xBF) + B((adres >> 7) & 0x7F) + B(adres & 0x7F); }

// ---- State ----

void TToviCom::LNWisSlots() {
  for (TLNSlotItem& slot : LNSlots) slot.Wis();
}

void TToviCom::LNWisStatus() {
  LNWisSlots();
  LNIdentiteit.clear();
  LNVersie = 0;
  LNLocInfoGevraagd.clear();
  LNSlotVragenGezonden.clear();
  LNSlotVraagHerhaal = 0;
  LNSlotVraagPauze = 0;
  LNModusVerlaten.clear();
  LNIdentiteitBekend = false;
  LNOnvolledigTot = 0;
  LNNieuwInRij = false;
  LNGereedTeller = 0;
  LNPogingen = 0;
  LNRestant.clear();
  LNZendrij.clear();
  LNSlotVragen.clear();
  LNGeenSlot.clear();
  LNLaatsteAdresVraag = 0;
}

bool TToviCom::LNIsGereed() {
  if (!LNSlotVragen.empty() || LNIdentiteit.empty()) return false;
  if (LNGereedTeller == 0) {
    // No slot was asked for since the reset: the first test lets one more
    // cycle pass, so that the answers to the start-up requests are in.
    LNGereedTeller = 1;
    return false;
  }
  return true;
}

// ---- Sending ----

void TToviCom::LNZend(const std::string& bericht) {
  std::string volledig;
  LNVoegControleToe(bericht, volledig);
  LNNieuwInRij = true;
  if (!IsVerbonden()) {
    // Nothing would ever send it: the run without a port only logs it.
    CommLogging(clZenden, volledig);
    return;
  }
  LNZendrij.push_back(volledig);
}

void TToviCom::LNSchrijf(const std::string& bericht) {
  if (!PoortOpen() || bericht.empty()) return;
  const int pauze = IBBytePauze != 0 ? IBBytePauze : 1;
  const int deadline = poort_->Instellingen.Tijden.SchrijfDeadline(1);
  CommLogging(clZenden, bericht);
  for (std::size_t i = 0; i < bericht.size(); ++i) {
    if (i > 0) U_basis::Wacht(pauze, false);
    // A byte that cannot go out within its time drops the rest; the bus
    // then sees a broken message and the queue sends it again.
    if (poort_->Schrijf(bericht.substr(i, 1), deadline) == 0) return;
  }
}

bool TToviCom::LNVerwerkZendrij() {
  const bool verbonden = IsVerbonden();
  // LocoNet reports arrive by themselves and nothing polls the port; a port
  // that broke while only receiving (the receive handler's read met the
  // hang-up and the seam kept it) is raised here, once per cycle. Clearing
  // neither buffer is the lightest operation of the seam: it touches no
  // data and raises the kept error.
  if (verbonden && PoortOpen()) poort_->WisBuffers(false, false);
  int64_t nu = u_tick::GeefTickCount();
  if (!LNRestant.empty() && LNOnvolledigTot != 0 && nu >= LNOnvolledigTot) {
    // The rest of a message never came: it is not kept for ever.
    CommLogging(clFout, "Onvolledig bericht vervallen: " + HexTekst(LNRestant));
    LNRestant.clear();
    LNOnvolledigTot = 0;
  }
  if (verbonden && ((!LNSlotVragen.empty() && LNIdentiteitBekend) || !LNZendrij.empty()) && nu > LNVolgendeZend) {
    if (nu < LNOnvolledigTot) {
      if (LNNieuwInRij) {
        CommLogging(clFout, "Mag nog niet zenden; bezig met ontvangen");
        LNNieuwInRij = false;
      }
    } else if (!LNSlotVragen.empty() && LNIdentiteitBekend) {
      LNVraagLocSlot(0);
    } else {
      if (LNPogingen >= kMaxPogingen && !LNZendrij.empty()) {
        const std::string vervallen = LNZendrij.front();
        LNZendrij.erase(LNZendrij.begin());
        LNPogingen = 0;
        VuurIBAddTekst("<FOUT> geen echo na " + std::to_string(kMaxPogingen) +
                       " pogingen; bericht vervallen: " + HexTekst(vervallen));
        CommLogging(clFout, "Geen echo; bericht vervallen: " + HexTekst(vervallen));
      }
      // The CTS wait lets the receive handler run: the queue is looked at
      // again after it.
      if (!LNZendrij.empty() && CheckCTS() && !LNZendrij.empty()) {
        const std::string bericht = LNZendrij.front();
        LNSchrijf(bericht);
        ++LNPogingen;
        nu = u_tick::GeefTickCount();
        if (LNModus || digitaalSysteem_ == 14) {
          LNVolgendeZend = nu + kEchoWachtMs;
        } else {
          if (!LNZendrij.empty() && LNZendrij.front() == bericht) LNZendrij.erase(LNZendrij.begin());
          LNVolgendeZend = nu + 5;
        }
      }
    }
  }
  if (LNSlotVrijNa >= 1 && nu >= LNVolgendeVrijCheck) {
    LNVolgendeVrijCheck = nu + 100;
    for (uint8_t slot = kEersteSlot; slot <= kLaatsteSlot; ++slot) {
      TLNSlotItem& s = LNSlots[slot];
      if (s.VrijOp != u_tick::kNietGewapend && nu >= s.VrijOp) {
        s.VrijOp = u_tick::kNietGewapend;
        LNZend(B(0xB5) + B(slot) + B(0x10));
      }
    }
  }
  return verbonden && !LNZendrij.empty();
}

// ---- Slots ----

uint8_t TToviCom::LNZendSlotVraag(uint16_t adres, bool vraag) {
  const int64_t nu = u_tick::GeefTickCount();
  for (auto it = LNGeenSlot.begin(); it != LNGeenSlot.end();) {
    if (nu > it->second)
      it = LNGeenSlot.erase(it);
    else
      ++it;
  }
  if (LNGeenSlot.count(adres) != 0) return 255;
  if (!IsVerbonden()) return 1;
  bool vrij = false;
  for (uint8_t slot = kEersteSlot; slot <= kLaatsteSlot; ++slot) {
    if (adres != 0 && LNSlots[slot].Adres == adres) return slot;
    if (LNSlots[slot].Adres == 0) vrij = true;
  }
  if (!vrij) return 255;
  if (!vraag) return 0;
  if ((!BevatAdres(LNSlotVragenGezonden, adres) || nu > LNSlotVraagHerhaal) && nu > LNSlotVraagPauze) {
    if (!LNSlotVragen.empty() && LNIdentiteitBekend) {
      // Ahead of the queue, with its check byte; the answer comes as slot
      // data through the receive handler.
      std::string volledig;
      LNVoegControleToe(LNSlotVraagBericht(adres), volledig);
      LNSchrijf(volledig);
    } else {
      LNZend(LNSlotVraagBericht(adres));
    }
    if (!BevatAdres(LNSlotVragenGezonden, adres)) LNSlotVragenGezonden.push_back(adres);
    LNSlotVraagHerhaal = nu + 500;
    LNSlotVraagPauze = nu + 100;
  }
  return 0;
}

uint8_t TToviCom::LNVraagLocSlot(uint16_t adres) {
  if (adres != 0 && !BevatAdres(LNSlotVragen, adres)) {
    LNSlotVragen.push_back(adres);
    if (LNGereedTeller < UINT16_MAX) ++LNGereedTeller;
  }
  if (u_tick::GeefTickCount() > LNSlotVraagHerhaal && !LNSlotVragen.empty()) {
    const uint16_t eerste = LNSlotVragen.front();
    const uint8_t r = LNZendSlotVraag(eerste, true);
    if (r != 0) {
      // The answer may have removed it already (no free slot).
      if (!LNSlotVragen.empty() && LNSlotVragen.front() == eerste) LNSlotVragen.erase(LNSlotVragen.begin());
      return r == 255 ? 2 : 0;
    }
  }
  return 1;
}

void TToviCom::LNGeefSlotVrij(uint16_t adres) {
  const uint8_t s = digitaalSysteem_;
  if (!(s == 14 || ((s == 5 || s == 6) && LNModus)) || adres == 0) return;
  for (uint8_t slot = kEersteSlot; slot <= kLaatsteSlot; ++slot) {
    if (LNSlots[slot].Adres != adres) continue;
    LNZend(B(0xB5) + B(slot) + B(0x08));
    LNSlots[slot].Wis();
    return;
  }
}

void TToviCom::LNVraagSlot0() { LNZend(B(0xBB) + B(0x00) + B(0x00)); }

void TToviCom::LNMeldIB() {
  if (!IsIntelliboxLN()) return;
  LNZend(B(0xED) + B(0x0F) + B(0x01) + LNIdentiteit + B(0x01) + B(0x00) + B(0x08) + B(0x00) + ">" +
         std::string(4, '\0'));
}

void TToviCom::LNVraagLocInfoIB(uint16_t adres) {
  if (!IsIntelliboxLN()) return;
  const int64_t nu = u_tick::GeefTickCount();
  const bool gevraagd = BevatAdres(LNLocInfoGevraagd, adres);
  if (gevraagd && nu <= LNLocInfoPauze) return;
  if (!gevraagd) LNLocInfoGevraagd.push_back(adres);
  LNLocInfoPauze = nu + 500;
  const bool hoog = (adres & 0x80) != 0;
  LNZend(B(0xED) + B(0x0F) + B(0x01) + LNIdentiteit + B(0x0D) + B(hoog ? 5 : 4) + B(adres & 0x7F) +
         B((adres >> 8) & 0x7F) + std::string(5, '\0'));
}

// ---- Accessories ----

bool TToviCom::LNWissel(uint16_t adres, bool richting, bool aan) {
  if (!IsVerbonden()) return true;
  // The address fills seven bits and four more; outside 1..2048 it would
  // run into the direction and output bits.
  if (adres < 1 || adres > 2048) {
    if (OnAlgTekst) AlgTekst(aaFout, "Loconet wisseladres " + std::to_string(adres) + " bestaat niet (1..2048)");
    return true;
  }
  if (aan && digitaalSysteem_ == 14 && !GeefWisselVrij()) return false;
  LNZend(LNWisselBericht(adres, richting, aan));
  if (aan) {
    WisselVrijAdres = adres;
    WisselVrijUitgang = richting ? 1 : 0;
  }
  return true;
}

// ---- Receiving ----

void TToviCom::LNOntvang() {
  if (!PoortOpen()) return;
  const std::size_t wachtend = poort_->Wachtend();
  const std::string data = wachtend > 0 ? poort_->Lees(wachtend, 0) : std::string();
  if (!data.empty()) CommLogging(clOntvangen, data);
  if (!LNRestant.empty() && LNOnvolledigTot != 0 && u_tick::GeefTickCount() >= LNOnvolledigTot) {
    CommLogging(clFout, "Onvolledig bericht vervallen: " + HexTekst(LNRestant));
    LNRestant.clear();
  }
  std::string buffer = LNRestant + data;
  LNRestant.clear();
  std::size_t i = 0;
  while (i < buffer.size()) {
    if (LNModus && buffer[i] == 0x0D) {
      if (i + 1 >= buffer.size()) {
        LNRestant = buffer.substr(i);
        break;
      }
      if (buffer[i + 1] == ']') {
        LNTerugNaarP50();
        return;
      }
    }
    const std::size_t lengte = LNBerichtLengte(buffer, i);
    if (lengte == 0) {
      ++i;
      continue;
    }
    if (buffer.size() - i < lengte) {
      LNRestant = buffer.substr(i);
      break;
    }
    const std::string bericht = buffer.substr(i, lengte);
    if (static_cast<uint8_t>(bericht.back()) == LNControleByte(bericht.substr(0, lengte - 1))) {
      i += lengte;
      LNVerwerkBericht(bericht);
    } else {
      VuurIBAddTekst("<FOUT> checksum fout in bericht");
      ++i;
    }
  }
  if (!LNRestant.empty()) {
    LNOnvolledigTot = u_tick::GeefTickCount() + kOnvolledigMs;
    CommLogging(clFout, "Opdracht nog niet geheel ontvangen");
  } else {
    LNOnvolledigTot = 0;
  }
}

void TToviCom::LNTerugNaarP50() {
  LNModus = false;
  ontvangst_ = nullptr;
  WisPoortBuffers();
  LNZetModusMerk();
  const int64_t tot = u_tick::GeefTickCount() + kP50TerugMs;
  while (u_tick::GeefTickCount() < tot) {
    std::string antwoord;
    IBOpdracht("RT10", "", antwoord);
    std::transform(antwoord.begin(), antwoord.end(), antwoord.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    if (antwoord.rfind("rs-232 cts", 0) == 0) break;
  }
  VuurIBAddTekst("<INFO> P50 mode");
  if (!LNModusMerkBijStart) LNZetModusTerug();
  LNRestant.clear();
  LNOnvolledigTot = 0;
}

void TToviCom::LNVerwerkBericht(const std::string& bericht) {
  // Only a whole message of its opcode's length is read.
  if (bericht.size() < 2 || LNBerichtLengte(bericht) != bericht.size()) return;
  bool eigen = false;
  if (!LNZendrij.empty() && LNZendrij.front() == bericht) {
    LNZendrij.erase(LNZendrij.begin());
    LNVolgendeZend = u_tick::GeefTickCount() + 5;
    LNPogingen = 0;
    eigen = true;
  }
  const std::size_t n = bericht.size();
  switch (Byte(bericht, 1)) {
    case 0x81:
      VuurIBAddTekst("Master busy");
      break;
    case 0x82:
      if (LNModusVerlaten.empty()) {
        StroomAan = false;
        VuurIBDoeIets(iaStop, 0, 0, 0, 0);
      }
      break;
    case 0x83:
      StroomAan = true;
      VuurIBDoeIets(iaGo, 0, 0, 0, 0);
      break;
    case 0xA0:
    case 0xA1:
    case 0xA2:
    case 0xA3:
      if (!eigen) LNVerwerkSlotBericht(bericht, static_cast<uint8_t>(Byte(bericht, 1) - 0xA0 + 3));
      break;
    case 0xD4:
      if (!eigen) LNVerwerkSlotBericht(bericht, 9);
      break;
    case 0xB0: {
      const uint16_t adres = static_cast<uint16_t>((Byte(bericht, 2) & 0x7F) + 1 + ((Byte(bericht, 3) & 0x0F) << 7));
      VuurIBDoeIets(iaWissel, adres, (Byte(bericht, 3) >> 5) & 1, (Byte(bericht, 3) >> 4) & 1, eigen ? 1 : 0);
      break;
    }
    case 0xB2: {
      int k = 2 * ((Byte(bericht, 2) & 0x7F) + ((Byte(bericht, 3) & 0x0F) << 7)) + 1;
      if (Byte(bericht, 3) & 0x20) ++k;
      const int punt = ((k - 1) / 16 + 1) * 100 + (k - 1) % 16 + 1;
      VuurIBDoeIets(iaLNMelder, static_cast<uint16_t>(punt), (Byte(bericht, 3) >> 4) & 1, 0, 0);
      break;
    }
    case 0xB4:
      if (Byte(bericht, 2) == 0x3F && Byte(bericht, 3) == 0x00) {
        if (LNLaatsteAdresVraag != 0) {
          const uint16_t adres = LNLaatsteAdresVraag;
          VuurIBDoeIets(iaGeenSlot, adres, 0, 0, 0);
          if (!LNSlotVragen.empty() && LNSlotVragen.front() == adres) LNSlotVragen.erase(LNSlotVragen.begin());
          LNGeenSlot[adres] = u_tick::GeefTickCount() + kGeenSlotMs;
        }
        LNSlotVraagHerhaal = 0;
        LNSlotVraagPauze = 0;
      }
      break;
    case 0xB5:
      VuurIBAddTekst("Slotnr: " + std::to_string(Byte(bericht, 2)) + " wijzig status " +
                     std::to_string(Byte(bericht, 3) >> 4));
      break;
    case 0xBA:
      if (Byte(bericht, 2) == Byte(bericht, 3))
        VuurIBAddTekst("Slotnr: " + std::to_string(Byte(bericht, 2)) + " in gebruik");
      else
        VuurIBAddTekst("Slotnr verplaats " + std::to_string(Byte(bericht, 2)) + " naar " +
                       std::to_string(Byte(bericht, 3)));
      break;
    case 0xBF:
      LNLaatsteAdresVraag = static_cast<uint16_t>((Byte(bericht, 2) & 0x7F) * 128 + (Byte(bericht, 3) & 0x7F));
      break;
    case 0xE7:
      if (n == 14) LNVerwerkSlotData(bericht);
      break;
    case 0xE5:
      LNVerwerkIBInfo(bericht);
      break;
    case 0xED:
      LNVerwerkPakket(bericht, eigen);
      break;
    default:
      break;
  }
}

void TToviCom::LNVerwerkSlotData(const std::string& bericht) {
  const uint8_t slot = Byte(bericht, 3);
  const uint16_t adres = static_cast<uint16_t>(Byte(bericht, 5) + (Byte(bericht, 10) << 7));
  const uint8_t soort = Byte(bericht, 4) & 7;
  const uint8_t stappen = soort == 2 ? 14 : (soort == 3 || soort == 7) ? 128 : 28;
  if (slot == 0) {
    LNIdentiteit = bericht.substr(11, 2);
    if (OnAlgTekst) AlgTekst(aaDivers, "Loconetcentrale ID: \"" + LNIdentiteit + "\"");
    LNIdentiteitBekend = true;
    if (IsIntelliboxLN()) {
      if (OnAlgTekst) AlgTekst(aaDivers, "Opvragen versienummer IB");
      LNZend(B(0xED) + B(0x0F) + B(0x01) + LNIdentiteit + B(0x06) + B(0x00) + B(0x08) + B(0x00) + ">" +
             std::string(4, '\0'));
    }
    return;
  }
  if (slot > kLaatsteSlot) return;
  TLNSlotItem& s = LNSlots[slot];
  if (s.Adres != adres) {
    s.DirF = Byte(bericht, 7) & 0x3F;
    s.Snd = Byte(bericht, 11) & 0x0F;
    s.AllesOpnieuw = true;
    TIBLocRecord& record = IBGeefLocRecord(adres);
    if (record.Formaat == 0) record.Formaat = stappen;
  }
  s.Adres = adres;
  s.Onbekend = false;
  s.Stappen = stappen;
  LNSlotVraagHerhaal = 0;
  LNSlotVraagPauze = 0;
  if (s.Opvragen) {
    s.Opvragen = false;
    VuurIBDoeIets(iaLNRichtingF0F4, adres, Byte(bericht, 7) & 0x3F, 0, 0);
    VuurIBDoeIets(iaLNF5F8, adres, Byte(bericht, 11) & 0x0F, 0, 0);
  }
}

void TToviCom::LNVerwerkIBInfo(const std::string& bericht) {
  const std::size_t n = bericht.size();
  if (n < 7 || Byte(bericht, 3) != 0) return;
  const uint8_t soort = Byte(bericht, 6);
  // The bytes each kind reads, its check byte included.
  const std::size_t nodig = soort == 0x08 ? 10 : soort == 0x0B ? 11 : soort == 0x11 ? 15 : 7;
  if (n < nodig) {
    CommLogging(clFout, "Bericht te kort, genegeerd: " + HexTekst(bericht));
    return;
  }
  switch (soort) {
    case 0x08: {
      const uint8_t hoog = Byte(bericht, 9), laag = Byte(bericht, 8);
      LNVersie = (hoog >> 4) * 1000 + (hoog & 0x0F) * 100 + (laag >> 4) * 10 + (laag & 0x0F);
      if (OnAlgTekst) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d.%03d", LNVersie / 1000, LNVersie % 1000);
        AlgTekst(aaDivers, std::string("Versienummer IB: ") + buf);
      }
      break;
    }
    case 0x2E:
      LNVraagSlot0();
      break;
    case 0x0B: {
      LNSlotVraagHerhaal = 0;
      LNSlotVraagPauze = 0;
      const uint16_t adres =
          static_cast<uint16_t>(((Byte(bericht, 7) & 1) << 7) + Byte(bericht, 8) + (Byte(bericht, 9) << 8));
      const uint8_t slot = LNZendSlotVraag(adres, true);
      if (slot < kEersteSlot || slot > kLaatsteSlot || LNSlots[slot].Onbekend) break;
      TLNSlotItem& s = LNSlots[slot];
      DecoderSoortUit(Byte(bericht, 10), s.DecoderSoort, s.DecoderStappen);
      TIBLocRecord& record = IBGeefLocRecord(adres);
      record.Formaat = s.DecoderStappen;
      record.NieuwProtocol = s.DecoderSoort == 1;
      record.OudProtocol = s.DecoderSoort == 2;
      record.Geldig = true;
      break;
    }
    case 0x11: {
      const int basis = (Byte(bericht, 8) + 1) * 100 + 1;
      const uint8_t b7 = Byte(bericht, 7), b13 = Byte(bericht, 13), b14 = Byte(bericht, 14);
      VuurIBDoeIets(iaLNMelder, static_cast<uint16_t>(basis), (b7 & 0x20) ? 1 : 0, 0, 0);
      VuurIBDoeIets(iaLNMelder, static_cast<uint16_t>(basis + 8), (b7 & 0x40) ? 1 : 0, 0, 0);
      for (int k = 1; k <= 7; ++k) {
        const int bit = 0x40 >> (k - 1);
        VuurIBDoeIets(iaLNMelder, static_cast<uint16_t>(basis + k), (b13 & bit) ? 1 : 0, 0, 0);
        VuurIBDoeIets(iaLNMelder, static_cast<uint16_t>(basis + k + 8), (b14 & bit) ? 1 : 0, 0, 0);
      }
      break;
    }
    default:
      break;
  }
}

void TToviCom::LNVerwerkPakket(const std::string& bericht, bool eigen) {
  if (!LNModusVerlaten.empty() && bericht.rfind(LNModusVerlaten, 0) == 0) return;
  const std::size_t n = bericht.size();
  if (n < 4) return;
  const uint8_t b2 = Byte(bericht, 2), b3 = Byte(bericht, 3);
  if (b2 == 0x0F && b3 == 0x01) {
    if (eigen || !(LNVersie / 100 == 20 || LNKeren) || n < 10) return;
    if (LNIdentiteit.size() != 2 || bericht.compare(3, 2, LNIdentiteit) != 0) return;
    if (Byte(bericht, 6) != 0x15 || Byte(bericht, 9) != 0x0F) return;
    const uint8_t slot = Byte(bericht, 8);
    if (slot < kEersteSlot || slot > kLaatsteSlot || LNSlots[slot].Onbekend) return;
    if (OnAlgTekst) AlgTekst(aaDivers, "Rijrichtings verandering ontvangen; opvragen van slot " + std::to_string(slot));
    LNZend(B(0xBB) + B(slot) + B(0x00));
    LNSlots[slot].Opvragen = true;
    return;
  }
  if (b2 == 0x0B && b3 == 0x7F && n >= 11) {
    const uint8_t hoog = Byte(bericht, 5);
    uint16_t adres;
    uint8_t instructie, data;
    if (hoog & 0x01) {
      adres = static_cast<uint16_t>(((Byte(bericht, 6) - 0xC0) & 0x7F) * 256 +
                                    (Byte(bericht, 7) | ((hoog & 0x02) ? 0x80 : 0)));
      instructie = Byte(bericht, 8);
      data = static_cast<uint8_t>(Byte(bericht, 9) | ((hoog & 0x08) ? 0x80 : 0));
    } else {
      adres = Byte(bericht, 6);
      instructie = Byte(bericht, 7);
      data = static_cast<uint8_t>(Byte(bericht, 8) | ((hoog & 0x04) ? 0x80 : 0));
    }
    if (instructie < 0x40)
      VuurIBDoeIets(iaLNF9F12, adres, instructie & 0x0F, 0, 0);
    else if (instructie == 0x5E)
      VuurIBDoeIets(iaLNF13F20, adres, data, 0, 0);
    else
      VuurIBDoeIets(iaLNF21F28, adres, data, 0, 0);
  }
}

void TToviCom::LNVerwerkSlotBericht(const std::string& bericht, uint8_t code) {
  const bool functie = Byte(bericht, 1) == 0xD4;
  if (functie && bericht.size() < 6) return;
  const uint8_t slot = functie ? Byte(bericht, 3) : Byte(bericht, 2);
  uint8_t waarde = functie ? Byte(bericht, 5) : Byte(bericht, 3);
  if (functie && Byte(bericht, 4) == 0x07) waarde >>= 4;
  if (slot < kEersteSlot || slot > kLaatsteSlot) return;
  const uint16_t adres = LNSlots[slot].Adres;
  uint8_t stappen = LNSlots[slot].Stappen;
  if (const auto it = ibLocs_.find(std::to_string(adres)); it != ibLocs_.end() && it->second.Formaat != 0)
    stappen = it->second.Formaat;
  if (stappen == 0) return;
  if (code == 3) waarde = LNSnelheidNaarStap(waarde, stappen);
  if (functie) {
    switch (Byte(bericht, 4)) {
      case 0x05:
        code = 8;
        waarde >>= 4;
        break;
      case 0x07:
        code = 7;
        break;
      case 0x08:
        code = 10;
        break;
      case 0x09:
        code = 11;
        break;
      default:
        break;
    }
  }
  VuurIBDoeIets(static_cast<TIBAktie>(code), adres, waarde, 0, 0);
}

// ---- LocoNet mode of an Intellibox ----

bool TToviCom::LNSerieGegevens(std::string& versie, std::string& serienummer) {
  // The interface's serial data: its software version is the first text,
  // its serial number the sixth.
  TIBSerialParam gegevens;
  IBSerialNumbers(gegevens);
  versie = gegevens.Teksten[0];
  serienummer = gegevens.Teksten[5];
  return !versie.empty() || !serienummer.empty();
}

bool TToviCom::LNLeesModusMerk() { return IBModusGewijzigd; }

void TToviCom::LNZetModusMerk() { IBModusGewijzigd = true; }

void TToviCom::LNZetModusTerug() { IBZetModusTerug(); }

void TToviCom::LNModusAan() {
  if (LNModus) return;
  std::string versie, serie;
  if (!LNSerieGegevens(versie, serie)) {
    VuurIBAddTekst("<FOUT> Serienummer niet te bepalen. Communicatie via Loconet is hierdoor niet mogelijk!");
    return;
  }
  versie.erase(std::remove(versie.begin(), versie.end(), '.'), versie.end());
  int64_t v = 0, s = 0;
  // Digits that do not make a number count as a version or serial number
  // that does not allow LocoNet mode.
  const bool geldig = AlsGetal(versie, v) && AlsGetal(serie, s) && v != 0 && s >= 1 &&
                      ((s < 2000000000 && v >= 1500) || (s >= 2000000000 && v >= 1100));
  if (!geldig) {
    VuurIBAddTekst("<FOUT> serienummer en/of software versie onjuist voor Loconet!");
    return;
  }
  LNModusMerkBijStart = LNLeesModusMerk();
  if (LNModusMerkBijStart) LNZetModusTerug();
  std::string antwoord;
  IBOpdracht("RT255", "", antwoord);
  IBOpdracht("&LN$55AA", "", antwoord);
  VuurIBAddTekst("<INFO> Loconet mode");
  ontvangst_ = &TToviCom::LNOntvang;
  ontvangstEvent_ = true;
  LNModus = true;
  LNWisStatus();
}

void TToviCom::LNModusUit() {
  if (!LNModus) return;
  const std::string identiteit = LNIdentiteit.size() == 2 ? LNIdentiteit : std::string("IB");
  const std::string bericht =
      B(0xED) + B(0x0F) + B(0x01) + identiteit + "." + B(0x00) + B(0x02) + "P" + std::string(5, '\0');
  LNZend(bericht);
  LNVoegControleToe(bericht, LNModusVerlaten);
}

}  // namespace ToviComm
