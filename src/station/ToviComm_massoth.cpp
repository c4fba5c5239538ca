// Massoth: a binary protocol at 57600 baud. Every message is a header (data
// length x 32 + command), an XOR byte and up to seven data bytes; a few
// reports of the station use an extended form (command bits 0, the sub-kind
// in bits 5..7, then a length byte). Nothing is event-driven: the pump
// MassothVerwerkZendrij reads what arrived or sends the next queued message,
// one per call, and is called by the control cycle.
#include <cctype>

#include "ToviComm.h"
#include "u_tick.h"

namespace ToviComm {

namespace {
// A message that waits for a reply holds the queue this long at most.
constexpr int kMassothAntwoordMs = 500;
// An emergency-stop report this soon after a mode command is the station
// switching modes, not a stop.
constexpr int kMassothStopNegerenMs = 500;
// Longer messages do not exist: a header that announces one is noise.
constexpr std::size_t kMassothMaxLengte = 16;

// The cast keeps bytes from 0x80 up positive where char is signed, so the shifts and sums built on
// it stay right.
uint8_t ByteOp(const std::string& s, std::size_t i) { return static_cast<uint8_t>(s[i]); }

// The 14-bit address of bytes i and i + 1.
uint16_t Adres(const std::string& s, std::size_t i) {
  // The top two bits of the first byte are dropped: bytes 0xC3 and 0x10 give 3 * 256 + 16 = 784.
  return static_cast<uint16_t>((ByteOp(s, i) & 0x3F) * 256 + ByteOp(s, i + 1));
}

// The step count of a format text such as "28"; 128 when it is no number.
int StappenUitFormaat(const std::string& formaat) {
  // At most five digits are accepted, which keeps n at 99999 or below.
  if (formaat.empty() || formaat.size() > 5) return 128;
  int n = 0;
  for (char c : formaat) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return 128;
    n = n * 10 + (c - '0');
  }
  return n;
}
}  // namespace

// ---- Wire formats ----

uint8_t MassothXor(const std::string& bericht) {
  uint8_t x = 0;
  for (unsigned char c : bericht) x ^= c;
  return x;
}

// Puts the data length in the top three bits of the header: kind 10 with two data bytes gives 2 *
// 32 + 10 = 0x4A. The XOR covers header and data. Too much data yields an empty string, which
// MassothZend takes as a refusal.
std::string MassothBericht(uint8_t soort, const std::string& data) {
  if (data.size() > kMassothMaxData) return {};
  const std::string kop = B(static_cast<int>(data.size()) * 32 + (soort & 0x1F));
  return kop + B(MassothXor(kop + data)) + data;
}

std::string MassothAdresBytes(uint16_t adres) { return B((adres >> 8) & 0x3F) + B(adres & 0xFF); }

// Spreads twelve address bits over two bytes and leaves the low two bits for direction and on/off.
// Address 100, straight and on, becomes 1 and 36 * 4 + 1 + 2 = 147.
std::string MassothWisselData(uint16_t adres, bool recht, bool aan) {
  return B((adres >> 6) & 0x3F) + B((adres & 0x3F) * 4 + (recht ? 1 : 0) + (aan ? 2 : 0));
}

// CVs count from 1 but travel from 0: CV 300 is sent as 299, bytes 1 and 43. CV 0 is sent like CV
// 1, and numbers above 1024 wrap because ten bits remain.
std::string MassothCVBytes(uint16_t cv) {
  const int n = cv == 0 ? 0 : cv - 1;
  return B((n >> 8) & 3) + B(n & 0xFF);
}

// ---- Sending ----

void TToviCom::MassothZend(uint8_t soort, const std::string& bericht) {
  const std::string b = MassothBericht(soort, bericht);
  if (b.empty()) {
    // The length would run into the command bits.
    if (OnCommLogging)
      CommLogging(clFout, "Massoth: bericht " + std::to_string(soort) + " met " + std::to_string(bericht.size()) +
                              " databytes niet verzonden");
    return;
  }
  if (!MassothZendrij) return;  // only while system 16 is set up
  // These kinds get the marker kMassothWacht in front. It never reaches the port:
  // MassothVerwerkZendrij strips it and then holds the queue for a reply.
  const bool wacht = soort == 4 || soort == 16 || soort == 17 || soort == 22;
  MassothZendrij->push_back(wacht ? kMassothWacht + b : b);
}

// Reading goes before sending, so a reply that is already waiting can release the queue before the
// next message is considered. Returns true while messages remain queued, false also when there is
// no queue.
bool TToviCom::MassothVerwerkZendrij() {
  const int64_t nu = u_tick::GeefTickCount();
  if (PoortOpen() && poort_->Wachtend() > 0) {
    MassothOntvang();
    MassothVolgendeZend = u_tick::GeefTickCount() + 1;
  } else if (MassothZendrij && !MassothZendrij->empty() && nu >= MassothVolgendeZend && nu >= MassothAntwoordTot) {
    std::string b = MassothZendrij->front();
    MassothZendrij->erase(MassothZendrij->begin());
    const std::string wacht = kMassothWacht;
    if (b.size() > wacht.size() && b.compare(0, wacht.size(), wacht) == 0) {
      b.erase(0, wacht.size());
      // Without a connection no reply can come, so no waiting time starts; the message is still
      // taken off the queue and logged, and the queue drains.
      if (IsVerbonden()) MassothAntwoordTot = nu + kMassothAntwoordMs;
    }
    CommLogging(clZenden, b);
    if (IsVerbonden()) Zend(b);
    MassothVolgendeZend = u_tick::GeefTickCount() + 1;
  }
  return MassothZendrij && !MassothZendrij->empty();
}

void TToviCom::MassothStuurModus() {
  // While the station's version is unknown, mode 1 is sent whatever MassothModus says. The first
  // status report fills in the version and calls this again, and then the wanted mode goes out.
  const uint8_t modus = (MassothModus || MassothVersie.empty()) ? 1 : 0;
  MassothZend(24, B(modus) + B(0) + B(0) + B(0) + B(12));
  MassothStopNegeren = u_tick::GeefTickCount() + kMassothStopNegerenMs;
}

void TToviCom::MassothZetModus(bool modus) {
  if (modus == MassothModus) return;
  MassothModus = modus;
  // With the power off the mode is just remembered; the next MassothStuurModus picks it up.
  if (StroomAan) MassothStuurModus();
}

bool TToviCom::MassothWissel(uint16_t adres, bool recht, bool aan) {
  if (adres > 0x0FFF) {
    // The command holds twelve address bits; more would switch another decoder.
    AlgTekst(aaFout, "Massoth: wisseladres " + std::to_string(adres) + " bestaat niet (0..4095); niet verzonden");
    return true;
  }
  // Switching an output on first needs GeefWisselVrij to agree; on false nothing has been queued
  // and the caller can try again. Switching off skips this check, and a refused address returns
  // true because repeating it would not help.
  if (aan && !GeefWisselVrij()) return false;
  MassothZend(10, MassothWisselData(adres, recht, aan));
  if (aan) {
    WisselVrijAdres = adres;
    WisselVrijUitgang = recht ? 1 : 0;
  }
  return true;
}

void TToviCom::MassothLocReservering(uint16_t adres, bool reserveer) {
  MassothZend(4, MassothAdresBytes(adres) + B(reserveer ? 0x90 : 0x00));
}

void TToviCom::MassothZetLocStappen(const std::string& formaat, uint16_t adres) {
  const int stappen = StappenUitFormaat(formaat);
  // Unreadable text arrives here as 128 and is dropped along with real 128, so the station's
  // setting stays as it was.
  if (stappen != 14 && stappen != 28) return;
  TMassothLocStatus& r = MassothGeefLocRecord(adres);
  // Replaces just the two step bits and keeps the rest: 0x86 with 28 steps becomes 0x84 + 1 =
  // 0x85.
  r.Modus = static_cast<uint8_t>((r.Modus & ~3) + (stappen == 28 ? 1 : 0));
  MassothZend(5, MassothAdresBytes(adres) + B(r.Modus) + B(r.Extra));
  // With the count stored here, a later kind 5 report of the same count raises no msLocStappen.
  r.Stappen = static_cast<uint8_t>(stappen);
}

void TToviCom::MassothLeesCV(uint16_t cv) { MassothZend(22, MassothCVBytes(cv)); }

void TToviCom::MassothSchrijfCV(uint16_t cv, uint8_t waarde) { MassothZend(21, MassothCVBytes(cv) + B(waarde)); }

TMassothLocStatus& TToviCom::MassothGeefLocRecord(uint16_t adres) { return MassothLocs[adres]; }

uint32_t TToviCom::GeefMassothLocStatus(uint16_t adres) {
  const TMassothLocStatus& r = MassothGeefLocRecord(adres);
  // Packs four bytes, lowest first: known, 28 steps, mode 1 and extra 0 give 0x00011C01.
  return static_cast<uint32_t>(r.Bekend) | static_cast<uint32_t>(r.Stappen) << 8 |
         static_cast<uint32_t>(r.Modus) << 16 | static_cast<uint32_t>(r.Extra) << 24;
}

void TToviCom::MassothWisZendrij() {
  MassothOntvangst.clear();
  MassothVersie.clear();
  MassothVolgendeZend = 0;
  // Without a queue object MassothZend drops what it is given. The version cleared above makes the
  // next status report send the mode again.
  MassothZendrij.reset();
}

// ---- Receiving ----

void TToviCom::MassothOntvang() {
  if (!PoortOpen()) return;
  const std::size_t wachtend = poort_->Wachtend();
  const std::string nieuw = wachtend > 0 ? poort_->Lees(wachtend, 0) : std::string();
  if (!nieuw.empty()) CommLogging(clOntvangen, nieuw);
  // A message can arrive in pieces; the unfinished tail of the previous call goes in front of the
  // new bytes.
  std::string data = MassothOntvangst + nieuw;
  MassothOntvangst.clear();

  std::size_t p = 0;
  while (p < data.size()) {
    const std::size_t rest = data.size() - p;
    const uint8_t kop = ByteOp(data, p);
    std::size_t lengte;
    if ((kop & 0x1F) != 0) {
      // Data length plus header and XOR byte: 0x4A gives 2 + 2 = 4.
      lengte = (kop >> 5) + 2u;
    } else {
      // The length byte sits third. Until it has arrived, 3 is assumed, which makes the check on
      // rest below wait for more bytes.
      lengte = rest < 3 ? 3u : ByteOp(data, p + 2) + 3u;
    }
    if (lengte >= kMassothMaxLengte) {
      ++p;
      continue;
    }
    if (rest < lengte) break;
    const std::string bericht = data.substr(p, lengte);
    // The XOR is taken over all bytes but the second, which holds the XOR itself.
    if (ByteOp(bericht, 1) != MassothXor(bericht.substr(0, 1) + bericht.substr(2))) {
      AlgTekst(aaFout, "Massoth: onjuist XOR byte in bericht");
      if (OnCommLogging)
        CommLogging(clFout, "XOR - ERROR (ontvangst) " + std::to_string(kop) + "/" + std::to_string(ByteOp(bericht, 1)) +
                                " l: " + std::to_string(lengte));
      ++p;  // parsing resumes one byte further
      continue;
    }
    p += lengte;
    MassothVerwerkBericht(bericht);
  }
  MassothOntvangst = data.substr(p);
}

void TToviCom::MassothVerwerkBericht(const std::string& m) {
  const std::size_t lengte = m.size();
  const uint8_t soort = ByteOp(m, 0) & 0x1F;
  // The data a command reads: a shorter message would be read past its end.
  static constexpr std::size_t kMinLengte[32] = {3, 5, 5, 0, 5, 0, 0, 0, 0, 0, 4, 4};
  // Kinds from 12 up read no data here, so they need no minimum; kind 5 checks its own exact
  // length.
  if (soort < 12 && lengte < kMinLengte[soort]) {
    if (OnCommLogging)
      CommLogging(clFout, "Massoth: te kort bericht " + std::to_string(soort) + " (" + std::to_string(lengte) +
                              " bytes) genegeerd");
    return;
  }
  switch (soort) {
    case 0:
      MassothVerwerkUitgebreid(m);
      break;
    case 1:
      VuurMassothDoeIets(msLocRijden, Adres(m, 2), ByteOp(m, 4) & 0x7F, ByteOp(m, 4) >> 7);
      break;
    case 2: {
      const uint8_t f = ByteOp(m, 4) & 0x1F;
      // Function 0 has its state in bit 7, the others in bit 5: 0x80 is function 0 on, 0x23 is
      // function 3 on.
      const uint8_t stand = f == 0 ? ByteOp(m, 4) >> 7 : (ByteOp(m, 4) >> 5) & 1;
      VuurMassothDoeIets(msLocFuncties, Adres(m, 2), f, stand);
      break;
    }
    case 4:
      VuurMassothDoeIets(msLocEigenaar, Adres(m, 2), (ByteOp(m, 4) >> 4) & 1, 255);
      break;
    case 5: {
      if (lengte != 6) break;
      TMassothLocStatus& r = MassothGeefLocRecord(Adres(m, 2));
      const uint8_t code = ByteOp(m, 4) & 3;
      // Codes 0 and 3 both count as 14 steps. The event follows only when the count differs from
      // the stored one.
      const uint8_t stappen = code == 1 ? 28 : code == 2 ? 128 : 14;
      const bool anders = stappen != r.Stappen;
      r.Stappen = stappen;
      r.Extra = ByteOp(m, 5);
      r.Bekend = 1;
      if (anders) VuurMassothDoeIets(msLocStappen, Adres(m, 2), stappen, 0);
      break;
    }
    case 10:
      // Reverses MassothWisselData: bytes 1 and 147 give 64 + 36 = 100, with bit 0 as the
      // direction.
      VuurMassothDoeIets(msWissel, static_cast<uint16_t>((ByteOp(m, 2) & 0x3F) * 64 + (ByteOp(m, 3) >> 2)),
                         ByteOp(m, 3) & 1, 0);
      break;
    case 11: {
      const int c = (ByteOp(m, 2) & 0x3F) * 64 + (ByteOp(m, 3) >> 2);
      if (c == 0) {
        // Contacts count from 1: contact 0 would land on another point.
        if (OnCommLogging) CommLogging(clFout, "Massoth: terugmelding van contact 0 genegeerd");
        break;
      }
      // Eight contacts share one point: contact 20 becomes point 19 / 8 + 1 = 3, input 19 % 8 + 1
      // = 4. The state is inverted: a set bit reports 0.
      VuurMassothDoeIets(msBezetmelding, static_cast<uint16_t>((c - 1) / 8 + 1), static_cast<uint16_t>((c - 1) % 8 + 1),
                         (ByteOp(m, 3) & 1) ? 0 : 1);
      break;
    }
    case 16:
      StroomAan = true;
      VuurMassothDoeIets(msNormaal, 0, 0, 0);
      break;
    case 17:
      StroomAan = false;
      VuurMassothDoeIets(msNoodstop, 0, 0, 0);
      break;
    case 22:
      break;
    default:
      AlgTekst(aaTest, "Mas: maken van header: " + std::to_string(soort));
      break;
  }
}

void TToviCom::MassothVerwerkUitgebreid(const std::string& m) {
  const uint8_t sub = ByteOp(m, 0) >> 5;
  // MassothOntvang passes on messages of exactly n + 3 bytes, so the tests on n below also guard
  // the reads.
  const std::size_t n = ByteOp(m, 2);
  const int64_t nu = u_tick::GeefTickCount();
  switch (sub) {
    case 0:
      if (n == 1) {
        const uint8_t s = ByteOp(m, 3);
        // The low two bits form one state; the higher bits are separate flags that can come along
        // with it.
        switch (s & 3) {
          case 0:
            AlgTekst(aaFout, "Massoth: No emergency condition");
            if (!StroomAan) VuurMassothDoeIets(msNormaal, 0, 0, 0);
            MassothAntwoordTot = 0;
            break;
          case 1:
            AlgTekst(aaFout, "Massoth: emergency STOP");
            if (StroomAan && nu > MassothStopNegeren) VuurMassothDoeIets(msNoodstop, 0, 0, 0);
            MassothAntwoordTot = 0;
            // Ends the ignore period, so one stop report at most is swallowed after a mode
            // command.
            MassothStopNegeren = 0;
            break;
          case 2:
            AlgTekst(aaFout, "Massoth: send reset packets on main track");
            break;
          default:
            break;
        }
        if (s & 0x04) {
          AlgTekst(aaFout, "Massoth: software reset of the system");
          VuurMassothDoeIets(msReset, 0, 0, 0);
        }
        if (s & 0x08) {
          AlgTekst(aaFout, "Massoth: Central station in update mode");
          VuurMassothDoeIets(msReset, 0, 0, 0);
        }
        if (s & 0x10) AlgTekst(aaFout, "Massoth: Data transmission error on the bus system");
      } else if (n == 5 && (ByteOp(m, 3) & 0xC0) == 0xC0) {
        VuurMassothDoeIets(msStatus, ByteOp(m, 3) & 0x0F, ByteOp(m, 4), ByteOp(m, 7) & 0x3F);
        if (MassothVersie.empty()) {
          // Must be filled before MassothStuurModus, which sends mode 1 while it is empty. Byte
          // 0x21 reads as "2.1".
          MassothVersie = std::to_string(ByteOp(m, 6) >> 4) + "." + std::to_string(ByteOp(m, 6) & 0x0F);
          MassothStuurModus();
          AlgTekst(aaFout, "Massoth: softwareversie: " + MassothVersie);
        }
      }
      break;
    case 1:
      if (n == 4) {
        // The reply is in, so the queue may go on before the waiting time is over.
        MassothAntwoordTot = 0;
        VuurMassothDoeIets(msLocGeweigerd, Adres(m, 4), ByteOp(m, 3) & 7, 0);
      } else if (n == 8) {
        const uint16_t adres = Adres(m, 3);
        TMassothLocStatus& r = MassothGeefLocRecord(adres);
        switch (ByteOp(m, 5) & 3) {
          case 0: r.Stappen = 14; break;
          case 1: r.Stappen = 28; break;
          case 2: r.Stappen = 128; break;
          default: break;
        }
        // Keeps the stored bit 7 and takes the low four bits from the report: 0x86 with 0x35
        // becomes 0x85.
        r.Modus = static_cast<uint8_t>((r.Modus & 0x80) + (ByteOp(m, 5) & 0x0F));
        r.Extra = ByteOp(m, 6);
        r.Bekend = 1;
        MassothAntwoordTot = 0;
        VuurMassothDoeIets(msLocEigenaar, adres, 255, 1);
      }
      break;
    case 2:
      if (n < 2) {
        if (OnCommLogging) CommLogging(clFout, "Massoth: te kort bericht 0/2 (" + std::to_string(n) + " databytes) genegeerd");
        break;
      }
      MassothAntwoordTot = 0;
      VuurMassothDoeIets(msLocEigenaar, Adres(m, 3), 255, 0);
      break;
    case 3:
      if (n == 2) {
        VuurMassothDoeIets(msProgResultaat, (ByteOp(m, 3) >> 2) & 7, 0, 0);
      } else if (n == 4) {
        // Undoes the shift of MassothCVBytes: bytes 1 and 43 give 256 + 43 + 1 = CV 300.
        VuurMassothDoeIets(msCVWaarde, static_cast<uint16_t>((ByteOp(m, 3) & 3) * 256 + ByteOp(m, 4) + 1), ByteOp(m, 5), 0);
      }
      break;
    default:
      break;
  }
}

}  // namespace ToviComm
