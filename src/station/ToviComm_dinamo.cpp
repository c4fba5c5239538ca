// DINAMO: a block-controlled system spoken in two protocol versions (2.1 and
// 3.0). The program sends one frame at a time and the unit answers each with
// a frame of its own (possibly empty); a valid answer acknowledges the
// message just sent, an unanswered one is sent again when its answer window
// passes. With nothing queued the program sends empty frames so that the
// unit can report.
//
// Also the framing of the OM32 serial output module (system 10), which uses
// the same kind of seven-bit check byte.
//
// Numbers are put into bytes only when they fit: a number 0 or one beyond
// its byte would become another command or a header byte on the wire, so
// such a command is refused with an error text and sends nothing.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "ToviComm.h"
#include "U_basis.h"
#include "u_tick.h"

namespace ToviComm {

namespace {

// The system numbers held against digitaalSysteem_. Both the DINAMO and the OM32 commands do
// nothing unless their own number is the active one.
constexpr uint8_t kSysDinamo = 7;
constexpr uint8_t kSysOM32 = 10;
// How long the waits work the link.
constexpr int kVerbindMs = 500;
// The rest after a failed connection attempt; DinVerbind sits it out before it returns false.
constexpr int kVerbindRustMs = 1000;
constexpr int kWachtMs = 1000;
// The least time between a status request and the next queued message while the unit reports fault
// or hold. Empty frames fill the time in between.
constexpr int kStatusPauzeMs = 1000;
// At most this many received bytes are taken in one read.
constexpr std::size_t kMaxLezen = 4096;

// One clock for the answer window, the status pause and the waits, so their moments can be
// compared with each other.
int64_t Nu() { return u_tick::GeefTickCount(); }

std::string T(long x) { return std::to_string(x); }

// Wraps one message as a result without an error text, which InRij reads as something to queue.
TDinBerichten Een(std::string bericht) {
  TDinBerichten r;
  r.Berichten.push_back(std::move(bericht));
  return r;
}

// The result holds a text and no messages. InRij reports the text and returns false, so the caller
// also skips its own log line.
TDinBerichten Geweigerd(const std::string& wat, long n, long max) {
  TDinBerichten r;
  r.Fout = "DINAMO: " + wat + " " + T(n) + " bestaat niet (1.." + T(max) + "); niet verzonden";
  return r;
}

// Neither a message nor an error: the command has no form in this protocol version, and InRij
// passes over it silently.
TDinBerichten Niets() { return {}; }

// Numbers count from 1 here and from 0 on the wire, so the builders subtract 1 after this check.
// Without it a 0 would become -1.
bool Binnen(long n, long max) { return n >= 1 && n <= max; }

// The form in which messages are kept in DinToegestaan. Inserting and looking up must both go
// through this function, or a permitted message is not found.
std::string Sleutel(const std::string& bericht) { return ">" + bericht + "<"; }

// The bytes of a message in decimal, separated by "/".
std::string Decimaal(const std::string& bericht) {
  // Used for error texts: a message of the bytes 0x81 and 0x80 reads as 129/128.
  std::string s;
  for (unsigned char c : bericht) VoegToeMetScheiding(s, "/", T(c));
  return s;
}

std::string Hoofdletters(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char above 127 can have.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool Aan(const std::string& functies, int n) { return FunctieStand(functies, n) != 0; }

}  // namespace

// ---- Wire formats ----

uint8_t DinControleByte(const std::string& bytes) {
  // Two's complement of the byte sum. Up to nine bytes the result is cut to seven bits with bit 7
  // set, so that it cannot look like a header; longer data, such as a block of 10 or 11
  // configuration numbers, gets all eight bits. An empty 3.0 frame with toggle 1 is 0x48, so the
  // check is 256 - 72 = 184, or 0xB8.
  unsigned s = 0;
  for (unsigned char c : bytes) s += c;
  const unsigned c = (256 - (s % 256)) % 256;
  return static_cast<uint8_t>(bytes.size() <= 9 ? ((c & 0x7F) | 0x80) : c);
}

// Adds the whole frame, check byte included, modulo 128. Bit 7 of the bytes drops out of the sum,
// so the forced bit in the check byte does no harm: 0x48 + 0xB8 = 256 passes.
bool DinControleOk(const std::string& frame) {
  if (frame.empty()) return false;
  unsigned s = 0;
  for (unsigned char c : frame) s += c;
  return s % 128 == 0;
}

// A configuration message has a head of three bytes followed by a block of numbers. The length
// test comes first, so bericht[0] and bericht[1] exist when they are read.
bool DinIsConfiguratie(const std::string& bericht, bool v30) {
  if (bericht.size() <= 3) return false;
  const uint8_t b0 = static_cast<uint8_t>(bericht[0]);
  if (v30) return b0 == 0x81 && static_cast<uint8_t>(bericht[1]) == 0xA0;
  return b0 == 0x92 || b0 == 0x93;
}

// The header has room for a length of 3 on 2.1 and 7 on 3.0. A configuration message counts for
// its three head bytes, because the block behind them lies outside that length. An empty message
// is refused here; empty frames do not come through the queue.
bool DinPastInFrame(const std::string& bericht, bool v30) {
  const std::size_t kop = DinIsConfiguratie(bericht, v30) ? 3 : bericht.size();
  return kop >= 1 && kop <= (v30 ? 7u : 3u);
}

// Header, message, check byte. The header holds the length in the low bits, 8 extra for 3.0, and
// the toggle in bit 6: five bytes on 3.0 with toggle 1 give 5 + 8 + 64 = 77. Bit 7 stays clear,
// which marks it as the start of a frame.
std::string DinFrame(const std::string& bericht, bool v30, uint8_t toggle) {
  const bool config = DinIsConfiguratie(bericht, v30);
  const std::string kop = config ? bericht.substr(0, 3) : bericht;
  std::string frame = B(static_cast<int>(kop.size()) + (v30 ? 8 : 0) + 64 * (toggle & 1)) + kop;
  frame += B(DinControleByte(frame));
  // The block of numbers follows the closed frame with a check byte of its own, calculated over
  // the block alone.
  if (config) {
    const std::string rest = bericht.substr(3);
    frame += rest + B(DinControleByte(rest));
  }
  return frame;
}

// Takes the complete frames out of the receive buffer and leaves an unfinished one at the end for
// the next read. Frames with a wrong check byte are dropped without a report, so the answer window
// runs out and the message is sent again.
std::vector<std::string> DinKnipFrames(std::string& ontvangst, bool v30) {
  std::vector<std::string> frames;
  std::size_t i = 0;
  while (i < ontvangst.size()) {
    const uint8_t kop = static_cast<uint8_t>(ontvangst[i]);
    // A header has bit 7 clear. A byte with bit 7 set in this place is the remainder of something
    // broken, and skipping it finds the next start.
    if (kop & 0x80) {
      ++i;
      continue;
    }
    const std::size_t n = v30 ? (kop & 7) : (kop & 3);
    // A frame is header, n bytes and check byte. With header 0x02 four bytes are needed; if three
    // are in, they stay in the buffer.
    if (ontvangst.size() - i < n + 2) break;
    std::string frame = ontvangst.substr(i, n + 2);
    i += n + 2;
    if (DinControleOk(frame)) frames.push_back(std::move(frame));
  }
  ontvangst.erase(0, i);
  return frames;
}

// A result of 0 means that no time byte is sent. Traced: 1000 gives 127000 / 2116 = 60 remainder
// 40, so 0xBC; 9 gives 1143, more than half of 2116, so 0x81; 8 gives 1016 and rounds down to 0.
uint8_t DinTijdByte(uint16_t duur) {
  // duur * 127 / 2116, rounded half to even. A pulse longer than the byte
  // holds gets the longest time instead of wrapping round to a short one.
  const unsigned v = duur * 127u;
  unsigned q = v / 2116, r = v % 2116;
  if (2 * r > 2116 || (2 * r == 2116 && (q & 1))) ++q;
  if (q == 0) return 0;
  return static_cast<uint8_t>(std::min(q, 127u) | 0x80);
}

// Splits an address into two groups of seven bits, high group first, each with bit 7 set: 300
// becomes 0x82 0xAC. Bits above the fourteenth are lost, so the caller must first refuse addresses
// over 16383.
std::string Veertien7Bits(uint16_t adres) { return B(((adres >> 7) & 0x7F) | 0x80) + B((adres & 0x7F) | 0x80); }

// On 3.0 the two highest bits of the number go into the first byte: magnet 300 is n = 299, so 0x90
// + 2 for straight. On 2.1 direction and number each have a byte. A duration that rounds to 0
// gives the same message as duration 0, without a time byte.
TDinBerichten DinMagneetBerichten(bool v30, uint16_t nummer, bool recht, uint16_t duur) {
  const long max = v30 ? 512 : 128;
  if (!Binnen(nummer, max)) return Geweigerd("magneet", nummer, max);
  const int n = nummer - 1;
  std::string m = v30 ? B((recht ? 0x90 : 0x94) + ((n >> 7) & 3)) + B(DinLo(n)) : B(recht ? 0x82 : 0x83) + B(0x80 + n);
  if (const uint8_t tijd = duur == 0 ? 0 : DinTijdByte(duur)) m += B(tijd);
  return Een(m);
}

// Takes no protocol version, as both use the same bytes. Kinds 2 and 3 carry a value, 0 and 1 do
// not: output 5 with kind 2 and value 10 gives 0x88 0x84 0x8A.
TDinBerichten DinDigitaleUitgangBerichten(uint16_t uitgang, uint8_t soort, uint8_t waarde) {
  if (!Binnen(uitgang, 128)) return Geweigerd("digitale uitgang", uitgang, 128);
  if (soort > 3) {
    TDinBerichten r;
    r.Fout = "DINAMO: digitale uitgang " + T(uitgang) + " soort " + T(soort) + " bestaat niet; niet verzonden";
    return r;
  }
  std::string m = B(soort == 1 || soort == 3 ? 0x8A : 0x88) + B(0x80 + uitgang - 1);
  if (soort >= 2) {
    if (waarde > 127) {
      TDinBerichten r;
      r.Fout =
          "DINAMO: digitale uitgang " + T(uitgang) + " waarde " + T(waarde) + " past niet (0..127); niet verzonden";
      return r;
    }
    m += B(0x80 + waarde);
  }
  return Een(m);
}

TDinBerichten DinLichtNiveauBerichten(bool v30, uint8_t niveau) {
  const std::string b = B(0x80 | (niveau & 0x0F));
  return Een(v30 ? B(0x81) + B(0x81) + b : B(0x96) + b);
}

// Outputs are addressed as a group of 32 and a place within it: output 100 is group 3, place 3. On
// 3.0 everything fits one message, with the group spread over two bytes: 0x98 + 0 and 0x80 + 3 *
// 32 + 3 = 0xE3.
TDinBerichten DinUitgangGroepBerichten(bool v30, uint8_t a, uint8_t b, uint16_t uitgang) {
  const long max = v30 ? 1024 : 4096;
  if (!Binnen(uitgang, max)) return Geweigerd("uitgang", uitgang, max);
  const int g = (uitgang - 1) / 32, i = (uitgang - 1) % 32;
  TDinBerichten r;
  if (v30) {
    r.Berichten.push_back(B(0x98 + (g >> 2)) + B(0x80 + (g & 3) * 32 + i) + B(DinLo(a)) + B(DinLo(b)));
    return r;
  }
  if (a > 127 || b > 127) {
    r.Fout =
        "DINAMO: uitgang " + T(uitgang) + " waarden " + T(a) + "/" + T(b) + " passen niet (0..127); niet verzonden";
    return r;
  }
  // On 2.1 this takes two messages: the first names group and place, the second carries the
  // values. They must stay in this order and next to each other in the queue.
  r.Berichten.push_back(B(0x80) + B(0x80 + g) + B(0x80 + i));
  r.Berichten.push_back(B(0x81) + B(0x80 + a) + B(0x80 + b));
  return r;
}

// Exists on 3.0 for kind 1 alone; other combinations give an empty result without an error text.
TDinBerichten DinBlokUitBerichten(bool v30, uint16_t blok, uint8_t soort) {
  if (!v30 || soort != 1) return Niets();
  if (!Binnen(blok, 256)) return Geweigerd("blok", blok, 256);
  const int n = blok - 1;
  return Een(B(0xBE | DinHi(n)) + B(DinLo(n)) + B(0x82));
}

// The two versions differ in range as well as form: 3.0 spreads the block number over two bytes
// and reaches 256, while 2.1 has one byte for it and stops at 128.
TDinBerichten DinKickstartBerichten(bool v30, uint16_t blok, uint8_t waarde) {
  const long max = v30 ? 256 : 128;
  if (!Binnen(blok, max)) return Geweigerd("blok", blok, max);
  const int n = blok - 1;
  if (v30) return Een(B(0xBC | DinHi(n)) + B(DinLo(n)) + B(DinLo(waarde)));
  return Een(B(0xB8) + B(0x80 + n) + B(DinLo(waarde)));
}

// A 2.1 command; on 3.0 the result is empty, because light goes along with the function messages
// of DinStuurFuncties there.
TDinBerichten DinBlokLichtBerichten(bool v30, uint16_t blok, uint8_t soort) {
  if (v30) return Niets();
  if (!Binnen(blok, 128)) return Geweigerd("blok", blok, 128);
  if (soort > 3) {
    // 0xBC + 4 would be a block drive command.
    TDinBerichten r;
    r.Fout = "DINAMO: lichtsoort " + T(soort) + " in blok " + T(blok) + " bestaat niet; niet verzonden";
    return r;
  }
  return Een(B(0xBC + soort) + B(0x80 + blok - 1));
}

// Kind 0 unlinks upwards, 1 downwards and 2 both ways, which takes two messages, down first. A
// higher kind gives no message and no error.
TDinBerichten DinOntkoppelBerichten(bool v30, uint16_t kaart, uint8_t soort) {
  const long max = v30 ? 256 : 128;
  if (!Binnen(kaart, max)) return Geweigerd("blokkaart", kaart, max);
  const int n = kaart - 1;
  TDinBerichten r;
  const bool neer = soort == 1 || soort == 2, op = soort == 0 || soort == 2;
  if (v30) {
    if (neer) r.Berichten.push_back(B(0xB8 | DinHi(n)) + B(DinLo(n)) + B(0x82));
    if (op) r.Berichten.push_back(B(0xB8 | DinHi(n)) + B(DinLo(n)) + B(0x86));
  } else {
    if (neer) r.Berichten.push_back(B(0xAD) + B(DinLo(n)));
    if (op) r.Berichten.push_back(B(0xAF) + B(DinLo(n)));
  }
  return r;
}

TDinBerichten DinKoppelBerichten(bool v30, uint16_t kaart, uint16_t doel, bool gelijk) {
  // Comes before the range checks, so a 0 on either side is reported with this text as well. A
  // card cannot be linked to itself.
  if (kaart == doel || kaart == 0 || doel == 0) {
    TDinBerichten r;
    r.Fout = "Link gelijke adressen (" + T(kaart) + ")!";
    return r;
  }
  const long max = v30 ? 256 : 128;
  if (!Binnen(kaart, max)) return Geweigerd("blokkaart", kaart, max);
  if (!Binnen(doel, max)) return Geweigerd("blokkaart", doel, max);
  const int n = kaart - 1, d = doel - 1;
  // The target card comes first on the wire, then the card itself. Adding 4 to the third byte
  // marks the reversed direction.
  if (v30) return Een(B(0xBA | DinHi(d)) + B(DinLo(d)) + B((0x82 | DinHi(n)) + (gelijk ? 0 : 4)) + B(DinLo(n)));
  return Een(B(gelijk ? 0xAA : 0xAB) + B(0x80 + d) + B(0x80 + n));
}

// Shares its first byte with DinBlokUitBerichten; the last byte tells them apart, 0x82 there and
// 0x88 or 0x8C here.
TDinBerichten DinBlokPollingBerichten(bool v30, uint16_t kaart, bool gelijk) {
  if (!v30) return Niets();
  if (!Binnen(kaart, 256)) return Geweigerd("blokkaart", kaart, 256);
  const int n = kaart - 1;
  return Een(B(0xBE | DinHi(n)) + B(DinLo(n)) + B(gelijk ? 0x8C : 0x88));
}

TDinBerichten DinSchakelAdresBerichten(bool v30, uint16_t adres, bool aan) {
  if (!Binnen(adres, 256)) return Geweigerd("schakeladres", adres, 256);
  const int n = adres - 1;
  if (v30) return Een(B(0x8C | DinHi(n) | (aan ? 2 : 0)) + B(DinLo(n)));
  return Een(B((aan ? 0x86 : 0x84) | DinHi(n)) + B(DinLo(n)));
}

// 3.0 has four bits for the high part, so n runs to 2047. 2.1 has two command bytes of 128 inputs
// each: input 129 is the first one under 0x8D.
TDinBerichten DinVraagIngangBerichten(bool v30, uint16_t ingang) {
  const long max = v30 ? 2048 : 256;
  if (!Binnen(ingang, max)) return Geweigerd("ingang", ingang, max);
  const int n = ingang - 1;
  if (v30) return Een(B(0xE0 | ((n >> 7) & 0x0F)) + B(DinLo(n)));
  return Een(B(ingang <= 128 ? 0x8C : 0x8D) + B(DinLo(n)));
}

// Builds the drive command in three forms: 2.1, 3.0 analogue and 3.0 digital. DinStuurFuncties
// reuses the 3.0 forms by replacing byte 2, so the place of that byte is fixed.
TDinBerichten DinStuurBlokBerichten(bool v30, uint16_t blok, uint16_t adres, bool analoog, uint8_t snelheid,
                                    bool vooruit, uint8_t extra) {
  const long max = v30 ? 256 : 64;
  if (!Binnen(blok, max)) return Geweigerd("blok", blok, max);
  const int b = blok - 1;
  std::string m;
  if (!v30) {
    // Above 127 the speed would wrap into the other direction.
    const int s = std::min<int>(snelheid, 127);
    // Backwards the speed is sent as 256 - s. For speed 0 that would be 256, which no byte holds,
    // so standing still uses the forward form 0x80.
    m = B(0xC0 + b) + B(vooruit || s == 0 ? 0x80 + s : 256 - s);
    if (extra != 0) m += B(DinLo(extra));
  } else if (analoog) {
    // Six bits of speed, with 0x40 for forwards. In the digital form below 0x40 is set in both
    // directions, 0x20 is the direction, and five bits are left for the speed.
    m = B(0xA2 | DinHi(b)) + B(DinLo(b)) + B((vooruit ? 0xC0 : 0x80) + (snelheid & 0x3F));
    if (extra != 0) m += B(DinLo(extra));
  } else {
    if (adres > 16383) {
      TDinBerichten r;
      r.Fout = "DINAMO: adres " + T(adres) + " in blok " + T(blok) + " past niet (0..16383); niet verzonden";
      return r;
    }
    m = B(0xA8 | DinHi(b)) + B(DinLo(b)) + B((vooruit ? 0xE0 : 0xC0) + (snelheid & 0x1F)) + B(DinLo(adres));
    // The high seven bits of the address follow when it needs them: address 300 adds a fifth byte
    // for 2, address 100 does not.
    if (adres > 127) m += B(DinLo(adres >> 7));
  }
  return Een(m);
}

// Brings the sum to a multiple of 128 and sets bit 7. For 0x03 0xA4 0x80 0x80 the sum is 423,
// remainder 39, so 128 - 39 = 89 and the byte is 0xD9.
uint8_t OM32Controlebyte(const std::string& bytes) {
  unsigned s = 0;
  for (unsigned char c : bytes) s += c;
  return static_cast<uint8_t>(0x80 | ((128 - s % 128) % 128));
}

// Each group of four bytes goes out twice, the second time with bit 6 set in its first byte.
std::string OM32Frames(const std::string& data) {
  std::string uit;
  for (std::size_t i = 0; i < data.size(); i += 4) {
    std::string groep = data.substr(i, 4);
    uit += groep + B(OM32Controlebyte(groep));
    groep[0] = static_cast<char>(static_cast<uint8_t>(groep[0]) | 0x40);
    // The changed first byte changes the sum, so the check byte is calculated again: 0x43 0xA4
    // 0x80 0x80 gets 0x99 where the first copy had 0xD9.
    uit += groep + B(OM32Controlebyte(groep));
  }
  return uit;
}

TDinBerichten OM32OpdrachtBerichten(uint8_t waarde, uint16_t module, uint8_t groep, uint8_t p4, uint16_t p5) {
  // The first byte of a group has bit 7 clear, every other byte bit 7 set.
  TDinBerichten r;
  if (!Binnen(module, 32)) {
    r.Fout = "OM32: module " + T(module) + " bestaat niet (1..32); niet verzonden";
    return r;
  }
  if (!Binnen(groep, 16)) {
    r.Fout = "OM32: groep " + T(groep) + " bestaat niet (1..16); niet verzonden";
    return r;
  }
  // Module 32 gives m = 127, just within the seven bits a first byte may use. Group 16 gives g =
  // 120, so 0x86 + g is 254 and p4 can be at most 1 there.
  const int m = (module - 1) * 4 + 3, g = (groep - 1) * 8;
  if (waarde > 127 || p5 > 127 || 0x86 + g + p4 > 0xFF) {
    r.Fout = "OM32: waarden " + T(waarde) + "/" + T(p4) + "/" + T(p5) + " van module " + T(module) +
             " passen niet; niet verzonden";
    return r;
  }
  // Value 0 needs a single group. Other values take three groups in one string of twelve bytes,
  // which ZendOM32 cuts into fours again; module 2, group 3 with value 0 is 0x07 0xA4 0x90 0x80.
  if (waarde == 0) {
    r.Berichten.push_back(B(m) + B(0xA4) + B(0x80 + g) + B(0x80));
    return r;
  }
  r.Berichten.push_back(B(m) + B(0x8C) + B(0x86 + g) + B(0x80) + B(m) + B(0xA4) + B(0x80 + g) + B(0x80 + waarde) +
                        B(m) + B(0x89) + B(0x86 + g + p4) + B(0x80 + p5));
  return r;
}

// ---- The link ----

void TToviCom::DinWisOntvangst() {
  DinOntvangst.clear();
  // The request has another form in each version, so it is set again here for the version now in
  // use.
  DinStatusVraag = Din30() ? B(0x81) + B(0x80) : B(0x94);
  // A frame on an open link that still waits for its answer keeps its
  // exchange: its answer is dropped with the received bytes, so the frame
  // goes again with the same toggle bit and the unit repeats its answer.
  // Forgotten, the next message would go with that toggle bit too; the unit
  // takes that for a repeat and never carries it out.
  if (PoortOpen() && DinAntwoordTot != u_tick::kNietGewapend) return;
  // Nothing is awaited any more. Marking the last frame as empty keeps a later answer from
  // removing a message from the queue.
  DinAntwoordTot = u_tick::kNietGewapend;
  DinLeegVerzonden = true;
}

// The last check before the queue. A message that does not fit would get a header with a wrong
// length or version bit, and the unit would read the rest of the line wrongly.
void TToviCom::DinInRij(const std::string& bericht) {
  if (!DinPastInFrame(bericht, Din30())) {
    AlgTekst(aaFout, "DINAMO: bericht (" + Decimaal(bericht) + ") past niet in een frame; niet verzonden");
    return;
  }
  DinZendrij.push_back(bericht);
}

// Remembers what was sent, both for the repeat and for finding the message in the queue when the
// answer comes. The message itself stays queued until then.
void TToviCom::DinZendFrame(const std::string& bericht) {
  DinLeegVerzonden = bericht.empty();
  DinVerzonden = bericht;
  if (bericht == DinStatusVraag) DinStatusPauze = Nu() + kStatusPauzeMs;
  Zend(DinFrame(bericht, Din30(), DinToggle));
  // Arms the answer window. From here until DinVerwerkFrame or a repeat, DinVerwerkZendrij sends
  // nothing new.
  DinAntwoordTot = Nu() + DinAntwoordTijd;
}

// Takes what is waiting, up to kMaxLezen bytes, and handles the frames completed by it. More than
// that stays in the port for the next round.
void TToviCom::DinLeesInvoer() {
  if (!PoortOpen()) return;
  const std::size_t wachtend = poort_->Wachtend();
  if (wachtend > 0) DinOntvangst += poort_->Lees(std::min(wachtend, kMaxLezen), 0);
  for (const std::string& frame : DinKnipFrames(DinOntvangst, Din30())) DinVerwerkFrame(frame);
}

void TToviCom::DinVerwerkFrame(const std::string& frame) {
  // Only an answer to a frame sent counts. A second answer to one frame (a
  // late answer came and the repeat was answered too) would otherwise
  // acknowledge a message that was never sent, and apply its report twice.
  if (DinAntwoordTot == u_tick::kNietGewapend) {
    CommLogging(clFout, "DINAMO: antwoord zonder verzonden frame genegeerd");
    return;
  }
  // The message answered leaves the queue, also when a request was put in
  // front of it meanwhile.
  if (!DinLeegVerzonden) {
    // Removes one message, the first equal to the one sent. An identical command queued twice is
    // therefore still sent twice.
    const auto it = std::find(DinZendrij.begin(), DinZendrij.end(), DinVerzonden);
    if (it != DinZendrij.end()) DinZendrij.erase(it);
  }
  DinAntwoordTot = u_tick::kNietGewapend;
  // The toggle changes with an accepted answer and at no other time during normal traffic; the
  // next frame is thereby recognisable as a new one.
  DinToggle ^= 1;

  const uint8_t kop = static_cast<uint8_t>(frame[0]);
  // Each answer carries hold and fault in its header, also an empty one. Events go out on a
  // change, so an unchanged state is not reported with every frame.
  const bool hold = (kop & 0x10) != 0, fout = (kop & 0x20) != 0;
  if (hold != DinHold) {
    DinHold = hold;
    VuurDinDoeIets(daHoldStatus, hold ? 1 : 0, 0, 0, 0);
    if (DinLogAlles) AlgTekst(aaDivers, std::string("Status: hold ") + (hold ? "ja" : "nee"));
  }
  if (fout != DinFout) {
    DinFout = fout;
    VuurDinDoeIets(daFoutStatus, fout ? 1 : 0, 0, 0, 0);
    if (DinLogAlles) AlgTekst(aaDivers, std::string("Status: fault ") + (fout ? "ja" : "nee"));
  }

  const uint8_t n = static_cast<uint8_t>(frame.size() - 2);
  // An empty answer has done its work by now: it acknowledged the message and gave the status.
  if (n == 0) return;
  std::array<uint8_t, 7> m{};
  for (uint8_t i = 0; i < n && i < 7; ++i) {
    const uint8_t b = static_cast<uint8_t>(frame[1u + i]);
    // On 2.1 the first byte keeps bit 7, since DinVerwerk21 compares it with values such as 0x90
    // and 0xA0. DinVerwerk30 expects seven bits everywhere.
    m[i] = (i > 0 || Din30()) ? (b & 0x7F) : b;
  }
  if (Din30())
    DinVerwerk30(m);
  else
    DinVerwerk21(n, m);
}

// Tells the reports apart by masks on the first byte, whose low bits also carry number and state.
// With m1 = 0x07 and m[1] = 16 it is input 16 + 128 + 1 = 145, state 1.
void TToviCom::DinVerwerk21(uint8_t n, const std::array<uint8_t, 7>& m) {
  const uint8_t m1 = m[0];
  if (((m1 & 0x7C) == 0x04 || (m1 & 0x7C) == 0x0C) && n != 3) {
    VuurDinDoeIets(daIngang, static_cast<uint16_t>(m[1] + 128 * (m1 & 1) + 1), (m1 >> 1) & 1, 0, 0);
  } else if ((m1 & 0x7E) == 0x02) {
    const uint16_t nr = static_cast<uint16_t>(m[1] + 1);
    VuurDinDoeIets(daWisselMelding, nr, m1 & 1, 0, 0);
    if (DinLogAlles) AlgTekst(aaDivers, "Terugmelding wissel: " + T(nr) + " stand " + T(m1 & 1));
  } else if ((m1 & 0x60) == 0x40) {
    VuurDinDoeIets(daBlokkaartMelding, static_cast<uint16_t>((m1 & 0x3F) + 1), m[1], 0, 0);
  } else if (m1 == 0x90) {
    // Each byte holds two digits, the upper one from bit 3. Bytes 0x11 and 0x00 give 21 * 100 + 0
    // = 2100, which GeefDinamoVersie returns as 2.1.
    DinVersieNummer = static_cast<uint16_t>(((m[1] >> 3) * 10 + (m[1] & 7)) * 100 + (m[2] >> 3) * 10 + (m[2] & 7));
  } else if (m1 == 0xA0 || m1 == 0xA1) {
    VuurDinDoeIets(daKortsluiting, static_cast<uint16_t>(m[1] + 1), m1 & 1, 0, 0);
  } else if (m1 == 0x93 && m[1] != 0) {
    // m2 is read in seven bits: the unit's 255 arrives as 127.
    const char* fout = m[1] == 1                   ? "Contect error (formaat voldoet niet content)"
                       : m[1] == 2                 ? "Checksum error"
                       : m[1] == 255 || m[1] == 127 ? "Parity (tenminste 1 byte had parity error)"
                                                   : "Onbekende fout!";
    AlgTekst(aaFout, "DINAMO: Fout tijdens configload");
    AlgTekst(aaFout, std::string("    - ") + fout);
  }
}

// The ranges of the first byte do not overlap; its low bits hold the high part of the number. With
// m1 = 0x52 and m[1] = 5 it is input 2 * 128 + 5 + 1 = 262, state 1.
void TToviCom::DinVerwerk30(const std::array<uint8_t, 7>& m) {
  const uint8_t m1 = m[0];
  if (m1 >= 0x40) {
    VuurDinDoeIets(daIngang, static_cast<uint16_t>((m1 & 0x0F) * 128 + m[1] + 1), (m1 >> 4) & 1, 0, 0);
  } else if (m1 >= 0x10 && m1 <= 0x17) {
    const uint16_t nr = static_cast<uint16_t>((m1 & 3) * 128 + m[1] + 1);
    const uint16_t stand = (m1 >> 2) & 1;
    VuurDinDoeIets(daWisselMelding, nr, stand, 0, 0);
    if (DinLogAlles) AlgTekst(aaDivers, "Terugmelding wissel: " + T(nr) + " stand " + T(stand));
  } else if (m1 == 0x22 || m1 == 0x23) {
    VuurDinDoeIets(daBlokkaartMelding, static_cast<uint16_t>((m1 & 1) * 128 + m[1] + 1), m[2] & 0x3F, 0, 0);
  } else if (m1 >= 0x30 && m1 <= 0x33) {
    VuurDinDoeIets(daKortsluiting, static_cast<uint16_t>((m1 & 1) * 128 + m[1] + 1), (m1 >> 1) & 1, 0, 0);
  } else if (m1 == 0x01) {
    if (m[1] == 2) {
      DinVersieNummer = static_cast<uint16_t>(((m[2] >> 3) & 7) * 1000 + (m[2] & 7) * 100 + ((m[3] >> 3) & 7) * 10 +
                                              (m[3] & 7));
    } else if (m[1] == 3) {
      // Value 31 selects the status byte. Otherwise the setting arrives as four groups of four
      // bits, lowest first: 0x21, 2, 3, 4 give 1 + 32 + 768 + 16384 = 17185.
      if (m[2] == 31)
        DinStatusByte = m[3];
      else if ((m[2] & 0x70) == 0x20)
        DinInstelling = (m[2] & 0x0F) + (m[3] & 0x0F) * 16 + (m[4] & 0x0F) * 256 + (m[5] & 0x0F) * 4096;
    } else if (m[1] == 32) {
      AlgTekst(aaDivers, "-- EAC " + T(m[2]));
    }
  } else {
    AlgTekst(aaDivers, "-- ontvangen " + T(m1));
  }
}

// One step of the link: read, then send at most one frame. It must be called again and again,
// because answers, repeats and the queue all advance from here.
void TToviCom::DinVerwerkZendrij() {
  // Commands queued for a lost link are thrown away, so they are not carried out unexpectedly
  // after a new connection.
  if (!IsVerbonden() || digitaalSysteem_ != kSysDinamo) {
    DinZendrij.clear();
    return;
  }
  // Reading comes before the look at the window, so an answer already waiting in the port prevents
  // a needless repeat.
  DinLeesInvoer();
  if (DinAntwoordTot != u_tick::kNietGewapend) {
    if (Nu() <= DinAntwoordTot) return;
    // No answer within the window. What came of a frame so far is stale: the
    // repeat's answer must not be read behind it.
    DinOntvangst.clear();
    if (!DinLeegVerzonden) AlgTekst(aaFout, "DINAMO: opnieuw zenden bericht (" + Decimaal(DinVerzonden) + ")");
    // Puts the request in the queue for the next exchange; the repeat below still goes first.
    if (DinFout) DinVraagStatus();
    // The repeat carries the same toggle bit, so it must carry the same
    // message: the unit takes a frame with the toggle unchanged for a repeat
    // and does not carry it out, and another message sent with it would be
    // acknowledged without ever being carried out.
    DinZendFrame(DinVerzonden);
    return;
  }
  if (DinFout) DinVraagStatus();
  if (DinZendrij.empty()) {
    // An empty frame keeps the exchange going and gives the unit an occasion to report.
    DinZendFrame("");
    return;
  }
  // During fault or hold the queue stands still, except for messages in DinToegestaan, and those
  // wait for the status pause as well. Ordinary commands stay queued and go out once the unit is
  // free again.
  if (DinFout || DinHold) {
    const std::string& eerste = DinZendrij.front();
    if (DinToegestaan.count(Sleutel(eerste)) != 0 && Nu() > DinStatusPauze)
      DinZendFrame(eerste);
    else
      DinZendFrame("");
    return;
  }
  DinZendFrame(DinZendrij.front());
}

void TToviCom::DinVraagStatus() {
  DinStatusVraag = Din30() ? B(0x81) + B(0x80) : B(0x94);
  // A permitted message already in front is left there, otherwise each round in fault would add
  // another request.
  if (DinZendrij.empty() || DinToegestaan.count(Sleutel(DinZendrij.front())) == 0)
    DinZendrij.push_front(DinStatusVraag);
  DinToegestaan.insert(Sleutel(DinStatusVraag));
}

// Asks a 3.0 unit for a setting; the answer arrives in DinVerwerk30. The request is permitted
// during fault and hold, and goes in front of the queue unless the same one is there already.
void TToviCom::DinVraagInstelling(uint8_t n) {
  if (!Din30()) return;
  const std::string bericht = B(0x81) + B(0x83) + B((n + 128) % 256);
  DinToegestaan.insert(Sleutel(bericht));
  if (DinZendrij.empty() || DinZendrij.front() != bericht) DinZendrij.push_front(bericht);
}

namespace {
// Works the link until the condition no longer holds or the time is up. The
// wait for the answer reads with a short deadline, so no time is burnt.
template <class Voorwaarde>
void Werk(TToviCom& c, platform::TVerbinding& poort, int ms, Voorwaarde door) {
  const int64_t tot = Nu() + ms;
  while (door() && Nu() < tot) {
    c.DinVerwerkZendrij();
    // The round may have met the condition or lost the link; reading on would then cost time or
    // use a port that is no longer connected.
    if (!door() || !c.IsVerbonden()) break;
    const int64_t rest = tot - Nu();
    // Waits at most 10 ms for one byte. It joins the receive buffer, and the next round reads the
    // rest and cuts the frames.
    if (rest > 0) c.DinOntvangst += poort.Lees(1, static_cast<int>(std::min<int64_t>(rest, 10)));
  }
}
}  // namespace

// Starts from the assumption of a fault. An answer with the fault bit clear is what ends the wait,
// so silence and a unit that stays in fault both return false.
bool TToviCom::DinVerbind() {
  if (!PoortOpen()) return false;
  DinFout = true;
  // A new session: the unit may be another one, asked for its version anew.
  DinVersieNummer = 0;
  DinStatusByte = 255;
  WisPoortBuffers();
  DinOntvangst.clear();
  DinAntwoordTot = u_tick::kNietGewapend;
  DinZendrij.clear();
  Werk(*this, *poort_, kVerbindMs, [this] { return DinFout; });
  if (DinFout) {
    // A unit whose last frame had the same toggle bit takes the new one for a repeat. The second
    // attempt therefore uses the other value.
    DinToggle ^= 1;
    Werk(*this, *poort_, kVerbindMs, [this] { return DinFout; });
  }
  if (DinFout) U_basis::Wacht(kVerbindRustMs, false);
  return !DinFout;
}

// Works the link while the toggle is 1, for at most kWachtMs. An accepted answer flips it and ends
// the wait; with the toggle at 0 already it returns at once.
void TToviCom::DinWachtOpBevestiging() {
  if (digitaalSysteem_ != kSysDinamo || !IsVerbonden()) return;
  Werk(*this, *poort_, kWachtMs, [this] { return DinToggle == 1; });
}

// Asks the unit when no version is known and keeps the answer until the next DinVerbind. The
// request joins the back of the queue and is not a permitted message, so during fault or hold, or
// behind a long queue, the wait can end with 0.
double TToviCom::GeefDinamoVersie() {
  if (DinVersieNummer == 0 && digitaalSysteem_ == kSysDinamo && IsVerbonden()) {
    DinInRij(Din30() ? B(0x81) + B(0x82) : B(0x90));
    Werk(*this, *poort_, kWachtMs, [this] { return DinVersieNummer == 0; });
    if (DinVersieNummer != 0 && Din30()) {
      // Both requests are put in front, so setting 2 is asked before 31. They are answered in
      // later rounds; this call does not wait for them.
      DinVraagInstelling(31);
      DinVraagInstelling(2);
    }
  }
  return DinVersieNummer / 1000.0;
}

// ---- Commands ----

namespace {
bool DinamoOpen(const TToviCom& c) { return c.DigitaalSysteem() == kSysDinamo && c.IsVerbonden(); }
}  // namespace

// Queues the messages, or reports why nothing goes out; true when queued.
static bool InRij(TToviCom& c, const TDinBerichten& r) {
  // A result can hold neither text nor messages. Then nothing is reported, and the false return
  // keeps the caller from logging a command that was not sent.
  if (!r.Fout.empty()) c.AlgTekst(aaFout, r.Fout);
  for (const std::string& b : r.Berichten) c.DinInRij(b);
  return !r.Berichten.empty();
}

void TToviCom::DinMagneet(uint16_t nummer, bool recht, uint16_t duur) {
  if (!DinamoOpen(*this)) return;
  if (InRij(*this, DinMagneetBerichten(Din30(), nummer, recht, duur)) && OnAlgTekst)
    AlgTekst(aaWissel, "Magneet " + T(nummer) + (recht ? " rechtdoor" : " afbuigend") + " (" + T(duur) + ")");
}

void TToviCom::DinDigitaleUitgang(uint16_t uitgang, uint8_t soort, uint8_t waarde) {
  if (!DinamoOpen(*this)) return;
  if (!InRij(*this, DinDigitaleUitgangBerichten(uitgang, soort, waarde)) || !OnAlgTekst) return;
  const std::string wat = soort == 0   ? "uit"
                          : soort == 1 ? "aan"
                          : soort == 2 ? "knipper met frequentie " + T(waarde)
                                       : "pulse van " + T(waarde);
  AlgTekst(aaWissel, "Digitale uitgang " + T(uitgang) + " " + wat);
}

void TToviCom::DinZetLichtNiveau(uint8_t niveau) {
  if (DinamoOpen(*this)) InRij(*this, DinLichtNiveauBerichten(Din30(), niveau));
}

void TToviCom::DinZetUitgangGroep(uint8_t a, uint8_t b, uint16_t uitgang) {
  if (DinamoOpen(*this)) InRij(*this, DinUitgangGroepBerichten(Din30(), a, b, uitgang));
}

void TToviCom::DinZetBlokUit(uint16_t blok, uint8_t soort) {
  if (!DinamoOpen(*this)) return;
  if (InRij(*this, DinBlokUitBerichten(Din30(), blok, soort)) && OnAlgTekst)
    AlgTekst(aaDivers, "Zet blok " + T(blok) + " geheel uit");
}

void TToviCom::DinKickstart(uint16_t blok, uint8_t waarde) {
  if (!DinamoOpen(*this)) return;
  if (InRij(*this, DinKickstartBerichten(Din30(), blok, waarde)) && DinLogAlles)
    AlgTekst(aaDivers, "Kickstart in blok " + T(blok) + " met " + T(waarde));
}

void TToviCom::DinZetBlokLicht(uint16_t blok, uint8_t soort) {
  if (!DinamoOpen(*this)) return;
  static const char* const kSoorten[] = {"uit", "aan", "vooruit & aan", "achteruit & aan"};
  // The text is looked up after InRij has returned true. A kind above 3 gives no message, so it
  // does not reach the array of four.
  if (InRij(*this, DinBlokLichtBerichten(Din30(), blok, soort)) && DinLogAlles)
    AlgTekst(aaDivers, "Zet licht in blok " + T(blok) + " " + kSoorten[soort] + ".");
}

void TToviCom::DinOntkoppelBlokkaart(uint16_t kaart, uint8_t soort) {
  if (!DinamoOpen(*this)) return;
  const char* wat = soort == 0 ? "up" : soort == 1 ? "down" : "up/down";
  if (InRij(*this, DinOntkoppelBerichten(Din30(), kaart, soort)) && DinLogAlles)
    AlgTekst(aaDivers, std::string("Unlink ") + wat + " vanaf blokkaart " + T(kaart));
}

void TToviCom::DinKoppelBlokkaart(uint16_t kaart, uint16_t doel, bool gelijk) {
  if (!DinamoOpen(*this)) return;
  if (InRij(*this, DinKoppelBerichten(Din30(), kaart, doel, gelijk)) && DinLogAlles)
    AlgTekst(aaDivers,
             "Link blokkaart " + T(kaart) + " aan " + T(doel) + " (" + (gelijk ? "gelijk" : "andersom") + ")");
}

void TToviCom::DinBlokPolling(uint16_t kaart, bool gelijk) {
  if (!DinamoOpen(*this)) return;
  if (InRij(*this, DinBlokPollingBerichten(Din30(), kaart, gelijk)) && DinLogAlles)
    AlgTekst(aaDivers, "Blokpoling blokkaart " + T(kaart) + (gelijk ? " gelijk (=1)" : " andersom (=0)"));
}

void TToviCom::DinSchakelAdres(uint16_t adres, bool aan) {
  if (DinamoOpen(*this)) InRij(*this, DinSchakelAdresBerichten(Din30(), adres, aan));
}

void TToviCom::DinVraagIngang(uint16_t ingang) {
  if (DinamoOpen(*this)) InRij(*this, DinVraagIngangBerichten(Din30(), ingang));
}

// The drive command works in both versions; the functions follow as separate messages on 3.0. They
// are derived from the drive message just queued, so a refused block or address sends no functions
// either.
void TToviCom::DinStuurBlok(uint16_t blok, uint16_t adres, const std::string& modus, uint8_t snelheid, bool vooruit,
                            bool licht, const std::string& functies, uint8_t extra) {
  if (!DinamoOpen(*this)) return;
  const bool analoog = modus == "DA";
  const TDinBerichten r = DinStuurBlokBerichten(Din30(), blok, adres, analoog, snelheid, vooruit, extra);
  if (!InRij(*this, r)) return;
  if (DinLogAlles)
    AlgTekst(aaDivers, "Stuur blok " + T(blok) + " " + (Din30() && !analoog ? "(adres: " + T(adres) + ") " : "") +
                           (vooruit ? "vooruit" : "achteruit") + " met " + T(snelheid));
  if (Din30()) DinStuurFuncties(r.Berichten.front(), blok, adres, analoog, licht, functies);
}

// Sends the functions in three groups of four, and of those the groups that differ from what this
// address was last given. The light belongs to the first group. rec.Opnieuw forces all three.
void TToviCom::DinStuurFuncties(const std::string& rijBericht, uint16_t blok, uint16_t adres, bool analoog,
                                bool licht, const std::string& functies) {
  const std::string f = Hoofdletters(functies);
  TLocFuncStr& rec = GeefLocFuncStr(adres);
  static const char* const kGroepen[] = {" F1/F4: ", "F5/F8: ", "F9/F12: "};
  for (int g = 0; g < 3; ++g) {
    std::string stand;
    int bits = 0;
    for (int k = 0; k < 4; ++k) {
      const bool aan = Aan(f, g * 4 + k + 1);
      stand += aan ? '1' : '0';
      if (aan) bits |= 1 << k;
    }
    // The old light state is compared before the next line overwrites it; in the other order a
    // change of light alone would go unnoticed.
    const bool lichtGelijk = g != 0 || licht == rec.Licht;
    if (g == 0) rec.Licht = licht;
    if (!rec.Opnieuw && stand == rec.Groep[static_cast<std::size_t>(g)] && lichtGelijk) continue;
    rec.Groep[static_cast<std::size_t>(g)] = stand;
    // Four function bits with the group marked above them. Light on with F1 and F3 gives 0x80 +
    // 0x10 + 5 = 0x95; F5 alone gives 0xB1 and F9 alone 0xA1.
    const int fb = 0x80 | bits | (g == 0 ? (licht ? 0x10 : 0) : g == 1 ? 0x30 : 0x20);
    // The drive message supplies block and address. In the digital form the cleared bit 0x40 in
    // byte 2 sets functions apart from speed. In the analogue form that bit is the direction, so
    // there the first byte changes from 0xA2 to 0xA0, and a fourth byte is left off.
    std::string m = analoog ? rijBericht.substr(0, 3) : rijBericht;
    m[2] = static_cast<char>(fb);
    if (analoog) m[0] = static_cast<char>(static_cast<uint8_t>(m[0]) ^ 0x02);
    DinInRij(m);
    if (DinLogAlles)
      AlgTekst(aaDivers, "Stuur blok " + T(blok) + " (adres: " + T(adres) + ") " +
                             (g == 0 ? std::string(licht ? "licht aan" : "licht uit") : std::string()) + kGroepen[g] +
                             stand);
  }
  rec.Opnieuw = false;
}

void TToviCom::DinLocomotief(uint16_t adres, uint8_t snelheid, bool licht, bool vooruit, uint8_t extra,
                             const std::string& functies) {
  // A loco command of a 3.0 unit; on 2.1 its first byte switches an address.
  if (!DinamoOpen(*this) || !Din30()) return;
  if (adres > 16383) {
    AlgTekst(aaFout, "DINAMO: locadres " + T(adres) + " past niet (0..16383); niet verzonden");
    return;
  }
  std::string f = Hoofdletters(functies);
  // The text is in capitals by now, so the prefix works in any spelling. It is seven characters
  // long and must go before the functions are read.
  const bool forceer = f.rfind("ALTIJD:", 0) == 0;
  if (forceer) f.erase(0, 7);
  // The speed has four bits here, with the direction above them in 0x10. An extra value of 8 or
  // more means that no profile byte is added.
  std::string m = B(0x86) + Veertien7Bits(adres) + B(0x80 | (vooruit ? 0x10 : 0) | (snelheid & 0x0F));
  if (extra < 8) m += B(0x80 + extra);
  DinInRij(m);
  DinLocFuncties(adres, licht, f, forceer);
  if (!OnAlgTekst) return;
  std::string fs;
  for (int n = 1; n <= 7; ++n) fs += Aan(f, n) ? 'x' : '-';
  AlgTekst(aaLoc, "Adres: " + T(adres) + " snelheid: " + T(snelheid) + (licht ? " licht aan" : " licht uit") +
                      (vooruit ? " vooruit" : " achteruit") + " (" + fs + ")" +
                      (extra < 8 ? " (Prf:" + T(extra) + ")" : ""));
}

// Light and F1 to F3 share the first byte, F4 to F7 fill the second. Light with F2 and F5 gives a
// = 1 + 4 = 5 and b = 2, so 0x85 0x82.
void TToviCom::DinLocFuncties(uint16_t adres, bool licht, const std::string& functies, bool forceer) {
  int a = licht ? 1 : 0, b = 0;
  for (int n = 1; n <= 3; ++n)
    if (Aan(functies, n)) a |= 1 << n;
  for (int n = 4; n <= 7; ++n)
    if (Aan(functies, n)) b |= 1 << (n - 4);
  const std::string kop = B(0x87) + Veertien7Bits(adres);
  const std::string volledig = kop + B(0x80 + a) + B(0x80 + b);
  // The record keeps the full state the loco was last given.
  TLocFuncStr& rec = GeefLocFuncStr(adres);
  const std::string vorig = rec.Functies;
  if (!forceer && volledig == vorig) return;
  // When the second byte is unchanged, the short form without it will do. The length check keeps
  // vorig[4] within a record that is still empty, and the comparison of the first three bytes
  // makes sure it concerns this address.
  if (!forceer && vorig.size() == 5 && vorig.compare(0, 3, kop) == 0 && vorig[4] == volledig[4])
    DinInRij(kop + B(0x80 + a));
  else
    DinInRij(volledig);
  rec.Functies = volledig;
}

// ---- Configuration file ----

bool TToviCom::DinLeesGetal(const std::string& tekst, long& getal) {
  if (tekst.empty()) return false;
  // strtol sets errno on overflow but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  char* eind = nullptr;
  getal = std::strtol(tekst.c_str(), &eind, 0);
  return errno == 0 && eind && *eind == '\0';
}

// Lines with # hold a message in seven-bit numbers, lines with : a block of configuration numbers;
// others are skipped. A line with an error is reported and left out as a whole, and the rest of
// the file is still loaded. A file that cannot be opened ends the call without a text.
void TToviCom::DinLaadConfiguratie(const std::string& bestand) {
  if (!DinamoOpen(*this)) return;
  std::ifstream in(bestand, std::ios::binary);
  if (!in) return;
  const bool v30 = Din30();
  std::string regel;
  int nr = 0;
  while (std::getline(in, regel)) {
    // Counts blank and skipped lines too, so the number in an error text matches the line in an
    // editor.
    ++nr;
    std::replace(regel.begin(), regel.end(), '\t', ' ');
    const std::size_t b = regel.find_first_not_of(" \r\n");
    if (b == std::string::npos) continue;
    const std::size_t e = regel.find_last_not_of(" \r\n");
    regel = regel.substr(b, e - b + 1);
    const char soort = regel[0];
    if (soort != '#' && soort != ':') continue;

    const long max = soort == '#' ? 127 : 255;
    std::string getallen, reden;
    std::size_t p = 1;
    while (reden.empty()) {
      p = regel.find_first_not_of(' ', p);
      if (p == std::string::npos) break;
      const std::size_t q = regel.find(' ', p);
      const std::string stuk = regel.substr(p, q == std::string::npos ? std::string::npos : q - p);
      p = q;
      long g = 0;
      if (!DinLeesGetal(stuk, g))
        reden = "geen getal: " + stuk;
      else if (g < 0 || g > max)
        reden = "getal buiten 0.." + T(max) + ": " + stuk;
      else
        getallen += B(static_cast<int>(soort == '#' ? g + 128 : g));
      if (p == std::string::npos) break;
    }

    std::string bericht;
    if (reden.empty() && getallen.empty()) reden = "geen getallen";
    if (reden.empty() && soort == '#') {
      bericht = getallen;
      if (!DinPastInFrame(bericht, v30)) reden = "te veel getallen voor een frame";
    } else if (reden.empty() && !v30) {
      // On 2.1 the number count selects the head: 10 numbers go with 0x92 and 11 with 0x93.
      // DinFrame later splits the message after these three bytes.
      if (getallen.size() == 10)
        bericht = B(0x92) + B(0x8B) + B(0x81) + getallen;
      else if (getallen.size() == 11)
        bericht = B(0x93) + B(0x8C) + B(0x82) + getallen;
      else
        reden = "10 of 11 getallen verwacht";
    } else if (reden.empty()) {
      // The third byte is 0x81 plus the count, so 126 numbers give 0xFF, the highest value a byte
      // can hold.
      if (getallen.size() > 126)
        reden = "meer dan 126 getallen";
      else
        bericht = B(0x81) + B(0xA0) + B(0x81 + static_cast<int>(getallen.size())) + getallen;
    }
    if (!reden.empty()) {
      AlgTekst(aaFout, "DINAMO: configuratieregel " + T(nr) + " overgeslagen (" + reden + ")");
      continue;
    }
    DinInRij(bericht);
  }
}

// ---- OM32 ----

void TToviCom::ZendOM32(const std::string& data) {
  // OM32 bytes on another system's line would be read as its frames.
  if (digitaalSysteem_ != kSysOM32 || !IsVerbonden()) return;
  // OM32 data bypasses the queue and no answer is awaited. Each group of four bytes is handed over
  // separately, already doubled and with its check bytes.
  for (std::size_t i = 0; i < data.size(); i += 4) Zend(OM32Frames(data.substr(i, 4)));
}

// Reports a refusal itself, because InRij would put the message in the DINAMO queue.
void TToviCom::OM32Opdracht(uint8_t waarde, uint16_t module, uint8_t groep, uint8_t p4, uint16_t p5) {
  if (digitaalSysteem_ != kSysOM32 || !IsVerbonden()) return;
  const TDinBerichten r = OM32OpdrachtBerichten(waarde, module, groep, p4, p5);
  if (!r.Fout.empty()) AlgTekst(aaFout, r.Fout);
  for (const std::string& b : r.Berichten) ZendOM32(b);
}

}  // namespace ToviComm
