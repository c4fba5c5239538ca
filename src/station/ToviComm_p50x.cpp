// The P50X family (Intellibox / TWIN-Center, Easy Control, MRdirect): binary
// P50Xb commands (one reply byte), P50Xa text commands (reply up to "]") and
// the old P50 commands, wrapped or, in mixed mode, sent directly. The
// interface is polled for its event flags; loco commands it refuses for full
// buffers wait in a delayed list.
//
// Every read has a deadline; an empty reply means the interface did not
// answer and is never taken for success or looked up as an error code. Text
// replies and event lists are capped, so a babbling interface cannot hold
// the main thread. A broken link raises from the port (the main window stops
// the run on it).
#include <QCoreApplication>
#include <algorithm>
#include <cctype>

#include "ToviComm.h"
#include "U_basis.h"
#include "berichten.h"
#include "u_tick.h"

namespace ToviComm {

namespace {
// System numbers of the component.
constexpr uint8_t kSysIntellibox = 5, kSysEasyControl = 6, kSysLocoNet = 14, kSysMrDirect = 15;

// Reply waits.
constexpr int kBinairAntwoordMs = 500;   // the one byte of a P50Xb command
constexpr int kTekstByteMs = 250;        // the next character of a text reply
constexpr int kLijstWachtMs = 1000;      // the first byte of a sensor or turnout list
constexpr int kVolgendeByteMs = 250;     // the rest of an event record
// Bounds of one exchange.
constexpr int kUitwisselingMs = 3000;
// The size is checked before each read, so a reply is cut off once 512 characters are in, even if
// the closing "]" would have come next.
constexpr std::size_t kMaxTekstAntwoord = 512;
constexpr int kMaxLocEvents = 128;
constexpr int kMaxBezetEvents = 128;
constexpr int kMaxSerieGroepen = 8;
// The delayed loco list.
constexpr int kVertraagdOpnieuwMs = 500;
// Used only when a waiting command carries a pause of 0.
constexpr uint16_t kVertraagdStandaardPauze = 200;
constexpr int kMaxStillePogingen = 5;    // sends without any answer before a command is dropped
constexpr int kAllesLegenMs = 3000;      // how long emptying the whole list keeps trying
// Detection.
constexpr int kSondeWachtMs = 200;
constexpr int kRtWachtMs = 2000;

// Text filter bits.
constexpr uint16_t kP50xTekstBezet = 1 << 1, kP50xTekstWissel = 1 << 2, kP50xTekstLoc = 1 << 4;

int64_t NuMs() { return u_tick::GeefTickCount(); }

// After one of these codes a loco command stays in, or enters, the delayed list and is sent again;
// after any other code it is finished, accepted or not.
bool IsBufferVol(uint8_t code) { return code == 8 || code == 9 || code == 10; }

std::string KleineLetters(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes from 0x80 up become where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Runs pending Qt events inside the wait, so their handlers can call back into this class before
// it returns. Without an application object it does nothing.
void VerwerkBerichten() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}
}  // namespace

// ---- Wire formats ----

std::string IBOpdrachtBytes(const std::string& opdracht, const std::string& p50, bool gemengd, bool loconet) {
  // Without a P50X command the old P50 bytes are sent. Mixed mode takes them bare; otherwise 0xC6
  // announces one byte and 0xC7 two, and any other length yields an empty string.
  if (opdracht.empty()) {
    if (gemengd) return p50;
    if (p50.size() == 1) return B(0xC6) + p50;
    if (p50.size() == 2) return B(0xC7) + p50;
    return {};
  }
  // In mixed mode the "x" marks a P50X command among P50 ones. The first byte decides the ending:
  // "LC3" becomes "xLC3" plus a carriage return, while 0xC8 becomes "x" and 0xC8 with nothing
  // after it.
  const std::string voor = gemengd && !loconet ? "x" : "";
  if (static_cast<uint8_t>(opdracht[0]) < 0x80) return voor + opdracht + "\r";
  return voor + opdracht;
}

// Gives three bytes, or an empty string for an address that cannot be sent. Address 300 (0x12C)
// with stand and aan both set becomes 90 2C C1: the low byte 2C, then 1 + 0x40 + 0x80.
std::string IBWisselBytes(uint16_t adres, bool stand, bool aan) {
  // The high byte holds three address bits: 2048 and above would wrap.
  if (adres < 1 || adres > 2047) return {};
  return B(0x90) + B(adres & 0xFF) + B(((adres >> 8) & 7) + (aan ? 0x40 : 0) + (stand ? 0x80 : 0));
}

std::string IBLNWisselBytes(uint16_t adres, bool stand, bool aan) {
  // Addresses count from 0 on the wire, so 2048 still fits here. Address 300 becomes 299 = 2 * 128
  // + 43, which with stand and aan set gives B0 2B 32.
  if (adres < 1 || adres > 2048) return {};
  const int a = adres - 1;
  return B(0xB0) + B(a & 0x7F) + B((a >> 7) + (stand ? 0x20 : 0) + (aan ? 0x10 : 0));
}

// Expects the five bytes of one record; a shorter string gives a default event. The fourth byte
// shares six address bits with two flags: E8 followed by C3 is address 3 * 256 + 232 = 1000, light
// on, forward.
TIBLocEvent IBLeesLocEvent(const std::string& r) {
  TIBLocEvent e;
  if (r.size() < 5) return e;
  const auto b = [&](int i) { return static_cast<uint8_t>(r[static_cast<std::size_t>(i)]); };
  e.Snelheid = b(0);
  e.Functies = b(1);
  e.Adres = static_cast<uint16_t>(b(2) + ((b(3) & 0x3F) << 8));
  e.Licht = (b(3) & 0x40) != 0;
  e.Vooruit = (b(3) & 0x80) != 0;
  e.Extra = b(4);
  return e;
}

TIBWisselEvent IBLeesWisselEvent(uint8_t laag, uint8_t hoog) {
  TIBWisselEvent e;
  // The mask keeps the three address bits of the high byte and drops the flags. The bytes 2C and
  // C1 give 0x100 + 0x2C = 300, the reverse of IBWisselBytes.
  e.Adres = static_cast<uint16_t>(((hoog << 8) & 0x7FF) + laag);
  e.Aan = (hoog & 0x40) != 0;
  e.Stand = (hoog & 0x80) != 0;
  return e;
}

// Highest bit first: 0x81 gives "o------o".
std::string IBBitTekst(uint8_t b) {
  std::string s;
  for (int bit = 7; bit >= 0; --bit) s += (b & (1 << bit)) ? 'o' : '-';
  return s;
}

// One decimal number per half byte: 0x23 gives "2.3" here and "23" in BCDCijfers. A half above 9
// is not refused but prints two digits.
std::string BCDMetPunt(uint8_t b) { return std::to_string(b >> 4) + "." + std::to_string(b & 0x0F); }
std::string BCDCijfers(uint8_t b) { return std::to_string(b >> 4) + std::to_string(b & 0x0F); }

// ---- Transport ----

void TToviCom::IBZend(const std::string& opdracht, const std::string& p50, bool zonderWachten,
                      std::string& antwoord) {
  // Cleared first, so that a string still empty at the end means that no reply came.
  antwoord.clear();
  if (!PoortOpen()) {
    // A closed port yields 0x00, the same byte as an accepted command. A caller that must tell the
    // two apart has to test PoortOpen itself.
    antwoord = B(0x00);
    return;
  }
  const bool loconet = LNModus || digitaalSysteem_ == kSysLocoNet;
  const std::string bytes = IBOpdrachtBytes(opdracht, p50, IBGemengd, loconet);
  if (loconet) CommLogging(clZenden, bytes);
  // On LocoNet, or with a byte pause set, the bytes go out one at a time with a pause before each
  // one but the first; LocoNet uses a pause of 1 when none is set.
  if (IBBytePauze != 0 || loconet) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (i > 0) U_basis::Wacht(IBBytePauze != 0 ? IBBytePauze : 1, false);
      if (Zend(bytes.substr(i, 1)) == 0) break;  // the rest would arrive out of step
    }
  } else {
    Zend(bytes);
  }
  // No reply is read here for bare P50 commands, nor when the caller asks not to wait. The list
  // readers use the latter: they send with zonderWachten and then read the records themselves, so
  // their 0x00 says nothing about the interface.
  if (zonderWachten || opdracht.empty()) {
    antwoord = B(0x00);
    return;
  }
  if (static_cast<uint8_t>(opdracht[0]) < 0x80) {
    antwoord = IBLeesTekstAntwoord();
  } else {
    antwoord = LeesPoort(1, kBinairAntwoordMs);
  }
}

// Collects characters until "]", which is left out of the result, or until one stays away for
// kTekstByteMs. Both endings return what was read, so a reply that broke off halfway looks like a
// complete one.
std::string TToviCom::IBLeesTekstAntwoord() {
  std::string tekst;
  const int64_t tot = NuMs() + kUitwisselingMs;
  for (;;) {
    if (tekst.size() >= kMaxTekstAntwoord || NuMs() >= tot) {
      // An interface that keeps talking: what is left belongs to nothing.
      VuurIBAddTekst("<FOUT> Antwoord zonder einde afgebroken na " + std::to_string(tekst.size()) + " tekens");
      poort_->WisBuffers(true, false);
      break;
    }
    const std::string c = LeesPoort(1, kTekstByteMs);
    if (c.empty() || c == "]") break;
    tekst += c;
  }
  return tekst;
}

// Only watches the number of waiting bytes and reads none, so the caller still has to fetch them.
// A negative count waits for its absolute value and handles Qt events meanwhile; a positive one
// keeps them out. The count is looked at before the deadline, so even ms = 0 checks once.
bool TToviCom::IBWachtOpData(int aantal, uint16_t ms) {
  if (!PoortOpen()) return false;
  const std::size_t nodig = static_cast<std::size_t>(aantal < 0 ? -aantal : aantal);
  const int64_t tot = NuMs() + ms;
  for (;;) {
    if (poort_->Wachtend() >= nodig) return true;
    if (NuMs() >= tot) return false;
    if (aantal < 0) VerwerkBerichten();
  }
}

std::string TToviCom::IBFoutTekst(uint8_t code) const {
  switch (code) {
    case 0:
      return {};
    case 2:
      return "Illegale parameter waarde!";
    case 6:
      return "De 'power' is uit!";
    case 8:
      return "Geen ruimte over in Lok cmd buffer, probeer opnieuw!";
    case 9:
      return "De FIFO buffer voor wisselcommando's is vol, probeer opnieuw!";
    case 10:
      return "Geen loc status beschikbaar (loc is niet in een slot)!";
    case 11:
      return "Geen 'slot' beschikbaar!";
    case 12:
      return "Locnr is ongeldig bij het protocol!";
    case 13:
      return "Loc wordt bestuurd door ander apparaat!";
    case 14:
      return "Ongeldig wisseladres in combinatie met het protocol!";
    case 16:
      return "De IC2 FIFO buffer is vol!";
    // By their texts 65 and 66 are nonzero and yet accepted. IBWissel reports 64, 65 and 66 but
    // does not ask for a repeat.
    case 64:
      return "De FIFO buffer voor wisselcommando's is voor 75% gevuld!";
    case 65:
      return "Commando geaccepteerd, doch IB is in 'Halt' mode!";
    case 66:
      return "Commando geaccepteerd, doch van IB is 'Power Off'!";
    case 167:
      return "De 'Power' van de IB is weer aan!";
    default:
      return "IB/TC onbekend foutnummer " + std::to_string(code) + "!";
  }
}

// ---- Special options, detection, state ----

int TToviCom::IBLeesSO(uint16_t optie) {
  // Returns the option value 0 to 255, -2 when the interface answers with code 2 (illegal
  // parameter), and -1 for a closed port, silence or another code.
  if (!PoortOpen()) return -1;
  std::string antwoord;
  // The option number goes low byte first: option 26 is sent as A4 1A 00.
  IBOpdracht(B(0xA4) + B(optie & 0xFF) + B(optie >> 8), "", antwoord);
  if (antwoord.empty()) return -1;
  if (antwoord[0] != 0) return antwoord[0] == 2 ? -2 : -1;
  // The value follows the status byte only when that status is 0, so it is a second read with its
  // own deadline.
  const std::string waarde = LeesPoort(1, kBinairAntwoordMs);
  return waarde.empty() ? -1 : static_cast<uint8_t>(waarde[0]);
}

void TToviCom::IBZetBaud(int baud) {
  // Instellingen is shared with IBDetecteer, which reads the rate in force back from it.
  poort_->Instellingen.Baud = baud;
  poort_->PasToe();
}

// 1: the interface answers at this rate; 2: an answer "D" (something, but
// not this interface); 0: nothing useful.
int TToviCom::IBProbeerBaud(int baud) {
  static const int kGeldig[] = {2400, 4800, 9600, 19200, 38400};
  // A rate outside the list is turned down before the port is touched.
  if (std::find(std::begin(kGeldig), std::end(kGeldig), baud) == std::end(kGeldig)) return 0;
  IBZetBaud(baud);
  VuurIBAddTekst("<INFO> Check baudrate " + std::to_string(baud));
  WisPoortBuffers();
  Zend(B(0xC4));
  // The outcome of the wait does not matter: the read after it takes whatever came, and the number
  // of bytes, 0, 1 or 2, decides.
  IBWachtOpData(2, kSondeWachtMs);
  const std::string antwoord = LeesPoort(2, 0);
  int uitslag = 0;
  if (antwoord.size() == 1 && antwoord != "D") {
    // Only P50X answers: let the interface take P50 commands too.
    std::string a;
    // Mixed mode is off for this one command so that it leaves without the "x" prefix, which an
    // interface taking only P50X would not expect. IBModusGewijzigd makes IBZetModusTerug undo the
    // change later.
    IBGemengd = false;
    IBOpdracht("ZzA0", "", a);
    IBGemengd = true;
    IBModusGewijzigd = true;
    uitslag = 1;
  } else if (antwoord == "D") {
    uitslag = 2;
  } else if (antwoord.size() == 2) {
    uitslag = 1;
  }
  if (uitslag == 1) {
    // A second check on the rate: option 26 must read as 0 or 1, or be refused as unknown (-2).
    // Silence or a value such as 200 means the first answer was noise or came at the wrong rate.
    const int so = IBLeesSO(26);
    if (so != 0 && so != 1 && so != -2) uitslag = 0;
  }
  return uitslag;
}

bool TToviCom::IBDetecteer() {
  if (!PoortOpen() || !KanZenden()) return false;
  platform::TVerbindingsInstellingen& inst = poort_->Instellingen;
  // Kept only the first time, because the probing below overwrites inst.Baud through the same
  // settings object. It must come before the first IBZetBaud.
  if (IBBaudOnthouden == 0) IBBaudOnthouden = inst.Baud;
  IBZetBaud(IBBaudVast ? IBBaudOnthouden : 2400);
  IBGemengd = true;
  IBBinair = true;
  IBInvoerNietLeeg = false;

  int uitslag = 0;
  // An Easy Control is first tried at the rate just set; if that succeeds, the break and the scan
  // are skipped.
  if (digitaalSysteem_ == kSysEasyControl) uitslag = IBProbeerBaud(inst.Baud);
  if (uitslag != 1) {
    WisPoortBuffers();
    U_basis::Wacht(210, false);
    // The line rests before the break and again after it, and probing starts only after the second
    // rest.
    poort_->ZetBreak(true);
    U_basis::Wacht(1020, false);
    poort_->ZetBreak(false);
    U_basis::Wacht(610, false);
    if (IBBaudVast) uitslag = IBProbeerBaud(IBBaudOnthouden);
    // A fixed rate that gets no valid answer does not end the detection; the scan still follows
    // and stops at the first rate that works, leaving the port on it.
    if (uitslag != 1)
      for (int baud : {2400, 4800, 9600, 14400, 19200, 38400}) {
        uitslag = IBProbeerBaud(baud);
        if (uitslag == 1) break;
      }
  }
  if (uitslag != 1 || !PoortOpen()) {
    VuurIBAddTekst(IBBaudVast ? "<FOUT> de instelde baudrate is ongeldig!" : "<FOUT> geen geldige baudrate gevonden!");
    return false;
  }

  WisPoortBuffers();
  VuurIBAddTekst("<INFO> Gevonden baudrate: " + std::to_string(inst.Baud));
  // Only the value 0 makes the rate fixed; an option that cannot be read counts as not fixed.
  IBBaudVast = digitaalSysteem_ == kSysEasyControl || IBLeesSO(26) == 0;
  // An unreadable option (-1 or -2) falls under default and so counts as 2400.
  switch (IBLeesSO(1)) {
    case 1:
      IBBaudIngesteld = 4800;
      break;
    case 2:
      IBBaudIngesteld = 9600;
      break;
    case 3:
      IBBaudIngesteld = 19200;
      break;
    case 4:
      IBBaudIngesteld = 38400;
      break;
    default:
      IBBaudIngesteld = 2400;
      break;
  }
  // With a fixed rate the wanted rate becomes the one set in the interface, so the comparison
  // further down asks for a change only if the port runs at another rate.
  if (IBBaudVast) IBBaudOnthouden = IBBaudIngesteld;

  // Which command sets the interface takes.
  Zend("X\r");
  // Only the number of bytes in the reply to "X" counts, not their content: 2 or 3 is mixed mode,
  // 4 to 99 is P50X alone, and 0, 1 or 100 and more leaves only the old protocol.
  IBWachtOpData(4, kSondeWachtMs);
  const std::size_t n = poort_->Wachtend();
  if (n == 2 || n == 3) {
    VuurIBAddTekst("mixed mode");
    IBGemengd = true;
    IBBinair = true;
    WisPoortBuffers();
  } else if (n >= 4 && n <= 99) {
    VuurIBAddTekst("alleen IB eigen protocol (P50X) mode");
    IBGemengd = false;
  } else {
    VuurIBAddTekst("alleen oud Marklin protocol; geen IB gevonden!");
    IBBinair = false;
  }
  // The reply was counted but not read, so it must go before the next command, which would
  // otherwise take it for its own answer.
  poort_->WisBuffers(true, false);

  if (IBBinair) {
    std::string antwoord;
    const bool wijzig = IBBaudOnthouden != inst.Baud;
    if (wijzig) {
      const std::string baud = std::to_string(IBBaudOnthouden);
      VuurIBAddTekst("<INFO> Wijzig baudrate naar " + baud + "!");
      // The command has to leave at the old rate, and its reply is read there too; only then does
      // the port follow. Switching the port first would make the command unreadable.
      IBOpdracht("B" + baud, "", antwoord);
      VuurIBAddTekst(antwoord);
      IBZetBaud(IBBaudOnthouden);
      U_basis::Wacht(300, false);
    }
    if (digitaalSysteem_ != kSysEasyControl) {
      // The pause of 300 comes once in either case, here or after the rate change.
      if (!wijzig) U_basis::Wacht(300, false);
      const int64_t tot = NuMs() + kRtWachtMs;
      do {
        // Repeated until the reply starts with "rs-232 cts", in any case of letters, or the time
        // is up. Giving up does not fail the detection.
        IBOpdracht("RT10", "", antwoord);
        if (NuMs() > tot) break;
        VuurIBAddTekst(antwoord);
      } while (KleineLetters(antwoord).rfind("rs-232 cts", 0) != 0 && NuMs() < tot);
    }
  }
  // Only the port decides here, so IBGevonden is also true when just the old protocol answered;
  // IBBinair tells the two apart.
  IBGevonden = PoortOpen();
  return IBGevonden;
}

// Clears IBGevonden, without which IBZetModusTerug does nothing, so that method has to run before
// this one.
void TToviCom::IBWisStatus() {
  IBGevonden = false;
  IBStopMelden = false;
  LNModus = false;
  ontvangstEvent_ = false;
  ontvangst_ = nullptr;
}

void TToviCom::IBZetModusTerug() {
  // Sends only if the detection switched the mode, and at most once per switch.
  if (!PoortOpen() || !IBGevonden || !IBModusGewijzigd) return;
  std::string antwoord;
  IBOpdracht("ZzA1", "", antwoord);
  IBModusGewijzigd = false;
}

void TToviCom::IBControleerFout() {
  if (!IBBinair || !PoortOpen() || !IBGevonden) return;
  std::string antwoord;
  IBOpdracht(B(0x99), "", antwoord);
  if (!antwoord.empty() && antwoord[0] != 0) platform::ToonMelding(IBFoutTekst(static_cast<uint8_t>(antwoord[0])));
}

void TToviCom::IBZetS88Aantal(uint8_t n) {
  // Out of range is ignored without a message. The command carries twice the number: 3 gives "se
  // 6", and 31 gives 62.
  if (n < 1 || n > 31 || LNModus) return;
  std::string antwoord;
  IBOpdracht("se " + std::to_string(2 * n), "", antwoord);
}

void TToviCom::ZetLoconetModus(bool aan) {
  // Asking for the mode already in force does nothing, so the switching routines run only on a
  // real change.
  if (digitaalSysteem_ != kSysIntellibox || LNModus == aan) return;
  if (aan) {
    LNModusAan();
  } else {
    LNModusUit();
  }
}

uint8_t TToviCom::SnelheidNaarStap(uint8_t waarde) const {
  if (waarde == 0) return 0;
  // Takes the first step whose threshold reaches the value, which relies on thresholds rising with
  // the step. With thresholds of 10 and 14 for steps 3 and 4, a value of 12 gives step 4; a value
  // above them all gives 28.
  for (uint8_t stap = 1; stap <= 28; ++stap)
    if (LNStapDrempels(28, stap) >= waarde) return stap;
  return 28;
}

// ---- Event poll ----

bool TToviCom::IBLeesEvents() {
  // In LocoNet mode there is nothing to poll, and true is returned at once. Otherwise true means
  // that the first flag byte held an event; flags in the second and third byte are handled but do
  // not count for the result.
  if (LNModus) return true;
  if (!PoortOpen() || !IBGevonden) return false;
  if (!KanZenden()) {
    IBCtsGeblokkeerd = true;
    return false;
  }
  IBCtsGeblokkeerd = false;
  // Old input must go first, or a leftover byte would be read as the event flags.
  WisPoortBuffers();
  std::string antwoord;
  IBOpdracht(B(0xC8), "", antwoord);
  if (antwoord.empty()) return false;
  const uint8_t vlag1 = static_cast<uint8_t>(antwoord[0]);
  uint8_t vlag2 = 0, vlag3 = 0;
  // The top bit of a flag byte announces another one, up to three. A following byte that stays
  // away counts as 0, so the events already known are still handled.
  if (vlag1 & 0x80) {
    const std::string b = LeesPoort(1, kBinairAntwoordMs);
    if (!b.empty()) vlag2 = static_cast<uint8_t>(b[0]);
    if (vlag2 & 0x80) {
      const std::string c = LeesPoort(1, kBinairAntwoordMs);
      if (!c.empty()) vlag3 = static_cast<uint8_t>(c[0]);
    }
  }
  // The lists fetched below come over the same input, so a stray byte left here would shift their
  // records.
  if (const std::size_t rest = poort_->Wachtend(); rest > 0) {
    VuurIBAddTekst("<FOUT> Inputbuffer is niet leeg (nog " + std::to_string(rest) + ")");
    IBInvoerNietLeeg = true;
    poort_->WisBuffers(true, false);
  }

  if (vlag1 & 0x01) IBLeesLocEvents();
  if (vlag1 & 0x04) IBLeesBezetEvents();
  if (vlag1 & 0x08) {
    // The first stop flag after IBWisStatus only arms the reporting; from the second one on iaStop
    // is passed on.
    if (IBStopMelden) {
      VuurIBDoeIets(iaStop, 0, 0, 0, 0);
    } else {
      IBStopMelden = true;
    }
  }
  if (vlag1 & 0x10) VuurIBAddTekst("<FOUT> Poging tot zetten PC reserved accessores");
  if (vlag1 & 0x20) IBLeesWisselEvents();
  if (vlag1 & 0x40) VuurIBAddTekst("<FOUT> Niet gesupporte/gedocumenteerde event vlag");

  if (vlag2 & 0x01) VuurIBDoeIets(iaVlaggen2Bit0, 0, 0, 0, 0);
  if (vlag2 & 0x02) VuurIBDoeIets(iaVlaggen2Bit1, 0, 0, 0, 0);
  if (vlag2 & 0x04) VuurIBDoeIets(iaVlaggen2Bit2, 0, 0, 0, 0);
  if (vlag2 & 0x08) VuurIBAddTekst("<FOUT> Overload or short on PT, C/D or Rail Sync +/-  lines!");
  if (vlag2 & 0x10) VuurIBAddTekst("<FOUT> Illegal electrical contact btw PT, C/D or Rail Sync +/- and normal tracks!");
  if (vlag2 & 0x20) VuurIBDoeIets(iaVlaggen2Bit5, 0, 0, 0, 0);
  if (vlag2 & 0x40) {
    std::string a;
    IBZend(B(0xA2), "", true, a);
    // The status byte is asked for separately: bit 0x08 set means go, clear means stop. Without an
    // answer neither is reported.
    IBWachtOpData(1, kLijstWachtMs);
    const std::string status = LeesPoort(1, 0);
    if (!status.empty()) VuurIBDoeIets((status[0] & 0x08) ? iaGo : iaStop, 0, 0, 0, 0);
  }
  if (vlag3 & 0x01) VuurIBAddTekst("- IB PT Event");
  if (vlag3 & 0x02) VuurIBAddTekst("<FOUT> rs-232 overflow!");
  return (vlag1 & 0x7F) != 0;
}

void TToviCom::IBLeesLocEvents() {
  std::string a;
  IBZend(B(0xC9), "", true, a);
  const int64_t tot = NuMs() + kUitwisselingMs;
  for (int n = 0;; ++n) {
    if (n >= kMaxLocEvents || NuMs() >= tot) {
      VuurIBAddTekst("<FOUT> Lijst met loc-events zonder einde afgebroken");
      poort_->WisBuffers(true, false);
      return;
    }
    const std::string eerste = LeesPoort(1, kBinairAntwoordMs);
    // A first byte with the top bit set ends the list, so a real record starts with a speed of at
    // most 127. Silence ends it as well.
    if (eerste.empty() || (static_cast<uint8_t>(eerste[0]) & 0x80)) return;
    const std::string rest = LeesPoort(4, kVolgendeByteMs);
    // An incomplete record is not reported, and the rest of the input is dropped because the
    // record boundary is lost.
    if (rest.size() < 4) {
      poort_->WisBuffers(true, false);
      return;
    }
    const TIBLocEvent e = IBLeesLocEvent(eerste + rest);
    if (IBTekstGewenst(kP50xTekstLoc))
      VuurIBAddTekst("Loc: " + std::to_string(e.Adres) + "/" + std::to_string(e.Extra) + " (=" +
                     std::to_string(e.Snelheid) + ") " + (e.Licht ? "licht aan " : "licht uit ") +
                     (e.Vooruit ? " / vooruit" : " / achteruit"));
    // Light counts 1 and forward 2: light on while reversing gives 1, both give 3.
    VuurIBDoeIets(iaLoc, e.Adres, e.Extra, static_cast<uint16_t>((e.Licht ? 1 : 0) + (e.Vooruit ? 2 : 0)),
                  e.Functies);
  }
}

void TToviCom::IBLeesBezetEvents() {
  std::string a;
  IBZend(B(0xCB), "", true, a);
  IBWachtOpData(1, kLijstWachtMs);
  const int64_t tot = NuMs() + kUitwisselingMs;
  for (int n = 0;; ++n) {
    if (n >= kMaxBezetEvents || NuMs() >= tot) {
      VuurIBAddTekst("<FOUT> Lijst met bezetmeldingen zonder einde afgebroken");
      poort_->WisBuffers(true, false);
      return;
    }
    const std::string module = LeesPoort(1, kVolgendeByteMs);
    // Records are three bytes, a module number and two data bytes, and module number 0 closes the
    // list.
    if (module.empty() || module[0] == 0) return;
    const std::string data = LeesPoort(2, kVolgendeByteMs);
    if (data.size() < 2) {
      poort_->WisBuffers(true, false);
      return;
    }
    const uint8_t m = static_cast<uint8_t>(module[0]);
    const uint8_t d1 = static_cast<uint8_t>(data[0]), d2 = static_cast<uint8_t>(data[1]);
    if (IBTekstGewenst(kP50xTekstBezet))
      VuurIBAddTekst("- Bezetnr: " + std::to_string(m) + " / " + IBBitTekst(d1) + " " + IBBitTekst(d2));
    VuurIBDoeIets(iaBezetmelding, m, d1, d2, 0);
  }
}

void TToviCom::IBLeesWisselEvents() {
  std::string a;
  IBZend(B(0xCA), "", true, a);
  IBWachtOpData(1, kLijstWachtMs);
  const std::string aantal = LeesPoort(1, kVolgendeByteMs);
  if (aantal.empty()) return;
  const int64_t tot = NuMs() + kUitwisselingMs;
  // This list has no end mark: its first byte gives the number of two-byte records, and 0 means
  // none.
  for (int i = 0; i < static_cast<uint8_t>(aantal[0]); ++i) {
    // Past the deadline an empty string takes the place of the read, so that running out of time
    // follows the same path as a short record.
    const std::string paar = NuMs() < tot ? LeesPoort(2, kVolgendeByteMs) : std::string();
    if (paar.size() < 2) {
      poort_->WisBuffers(true, false);
      return;
    }
    const TIBWisselEvent e = IBLeesWisselEvent(static_cast<uint8_t>(paar[0]), static_cast<uint8_t>(paar[1]));
    if (IBTekstGewenst(kP50xTekstWissel))
      VuurIBAddTekst("- Wissel " + std::to_string(e.Adres) + " stand: " + (e.Stand ? "1" : "0") +
                     " aan: " + (e.Aan ? "1" : "0"));
    VuurIBDoeIets(iaWissel, e.Adres, e.Stand ? 1 : 0, e.Aan ? 1 : 0, 0);
  }
}

// ---- Accessories ----

bool TToviCom::IBWissel(uint16_t adres, bool stand, bool aan) {
  // False asks the caller to try again later; true means done or not worth repeating, which is
  // also the answer without a found interface.
  if (!PoortOpen() || !IBGevonden) return true;
  // Switching on waits until GeefWisselVrij agrees; switching off is not held back by it.
  if (aan && !GeefWisselVrij()) return false;
  // Records which output was switched on, and is called only after the command has left.
  auto noteerVrijgave = [&] {
    if (!aan) return;
    WisselVrijAdres = adres;
    WisselVrijUitgang = stand ? 1 : 0;
  };
  if (LNModus) {
    const std::string bericht = IBLNWisselBytes(adres, stand, aan);
    if (bericht.empty()) {
      VuurIBAddTekst("<FOUT> adres (wissel/sein): " + std::to_string(adres) + " bestaat niet");
      return true;
    }
    LNZend(bericht);
    noteerVrijgave();
    return true;
  }
  if (IBBinaireOpdrachten) {
    const std::string opdracht = IBWisselBytes(adres, stand, aan);
    if (opdracht.empty()) {
      // Nothing to repeat: the address cannot be sent at all.
      VuurIBAddTekst("<FOUT> adres (wissel/sein): " + std::to_string(adres) + " bestaat niet");
      return true;
    }
    if (!KanZenden()) return false;
    std::string antwoord;
    IBOpdracht(opdracht, "", antwoord);
    if (antwoord.empty()) {
      VuurIBAddTekst("<FOUT> adres (wissel/sein): " + std::to_string(adres) + " / geen antwoord");
      return false;
    }
    const uint8_t code = static_cast<uint8_t>(antwoord[0]);
    if (code != 0) {
      VuurIBAddTekst("<FOUT> adres (wissel/sein): " + std::to_string(adres) + " / " + IBFoutTekst(code));
      // These codes mean power off or a full buffer, so the same command may succeed later. Any
      // other code, such as 14 for an invalid address, is reported and then counts as handled,
      // since repeating it would not help.
      if (code == 6 || code == 8 || code == 9 || code == 16) return false;
    }
    noteerVrijgave();
    return true;
  }
  std::string antwoord;
  // Address 12 with stand and aan set becomes "T12,1,1". The reply is shown but not judged, so
  // this path does not ask for a repeat.
  IBOpdracht("T" + std::to_string(adres) + (stand ? ",1" : ",0") + (aan ? ",1" : ",0"), "", antwoord);
  VuurIBAddTekst(antwoord);
  return true;
}

// ---- Loco commands and the delayed list ----

uint16_t TToviCom::IBGroepPauze(uint16_t pauze, const TIBLocRecord* status) const {
  // A pause given by the caller wins, then the loco's Status1 (1 gives 25, other nonzero values
  // 50), and only for Status1 0 the protocol: 100 for the old one, otherwise 250. Without a record
  // it is 250.
  if (pauze != 0) return pauze;
  if (!status) return 250;
  if (status->Status1 != 0) return status->Status1 == 1 ? 25 : 50;
  return status->OudProtocol ? 100 : 250;
}

// Returns no result: the command is sent at once or joins the delayed list, which
// IBVerwerkVertraagdeLocs empties. The pause is stored with the command because status may be gone
// by then.
void TToviCom::IBLocZend(uint16_t adres, const std::string& opdracht, const std::string& p50, bool zonderWachten,
                         uint16_t pauze, const TIBLocRecord* status) {
  TIBVertraagd groep;
  groep.Pauze = IBGroepPauze(pauze, status);
  groep.Adres = adres;
  groep.ZonderWachten = zonderWachten;
  groep.Opdracht = opdracht;
  groep.P50 = p50;
  // Commands leave in the order of the calls: once one waits, all wait.
  if (!ibVertraagd_.empty() || !KanZenden() || NuMs() < IBVolgendeLoc) {
    ibVertraagd_.push_back(std::move(groep));
    return;
  }
  std::string antwoord;
  IBZend(opdracht, p50, zonderWachten, antwoord);
  // Nothing was read, so there is no code to judge; only a command with a P50 part holds up the
  // next one.
  if (zonderWachten) {
    if (!p50.empty()) IBVolgendeLoc = NuMs() + groep.Pauze;
    return;
  }
  if (antwoord.empty()) {
    VuurIBAddTekst("<FOUT> loc: " + std::to_string(adres) + " / geen antwoord");
    // This send counts as the first silent attempt, so a command goes out five times in all before
    // it is dropped.
    groep.StillePogingen = 1;
    ibVertraagd_.push_back(std::move(groep));
    IBVolgendeLoc = NuMs() + kVertraagdOpnieuwMs;
    return;
  }
  const uint8_t code = static_cast<uint8_t>(antwoord[0]);
  if (code == 0) return;
  VuurIBAddTekst("<FOUT> loc: " + std::to_string(adres) + " / " + IBFoutTekst(code));
  if (IsBufferVol(code)) {
    // The list was empty, so the refused command becomes its head and goes out before later ones.
    // It has no silent attempt counted: refusals for a full buffer are repeated without a limit.
    ibVertraagd_.push_back(std::move(groep));
    IBVolgendeLoc = NuMs() + kVertraagdOpnieuwMs;
  }
}

// Without alle a call sends at most one command and does not wait for its moment; with alle it
// goes on until the list is empty or the time is up. True means commands are left.
bool TToviCom::IBVerwerkVertraagdeLocs(bool alle) {
  if (LNModus) return LNVerwerkZendrij();
  // With power off or CTS held nothing can leave: emptying the whole list
  // gives up after a while and answers that commands are left.
  const int64_t tot = NuMs() + kAllesLegenMs;
  while (!ibVertraagd_.empty()) {
    const int64_t nu = NuMs();
    if (nu >= IBVolgendeLoc && KanZenden()) {
      // The command stays at the head while it is being sent and is erased only after its answer,
      // so a failed one keeps its place in the order.
      TIBVertraagd& groep = ibVertraagd_.front();
      const uint16_t pauze = groep.Pauze != 0 ? groep.Pauze : kVertraagdStandaardPauze;
      const uint16_t adres = groep.Adres;
      // The pause counts from before the send. Silence or a full buffer replaces it below with
      // kVertraagdOpnieuwMs.
      IBVolgendeLoc = nu + pauze;
      std::string antwoord;
      IBZend(groep.Opdracht, groep.P50, groep.ZonderWachten, antwoord);
      VuurIBAddTekst("<FOUT> Vertraagd gezonden loc " + std::to_string(adres) + " (rust=" + std::to_string(pauze) +
                     ")");
      if (antwoord.empty()) {
        // A full-buffer answer in between does not reset this count.
        if (++groep.StillePogingen >= kMaxStillePogingen) {
          ibVertraagd_.erase(ibVertraagd_.begin());
          VuurIBAddTekst("<FOUT> loc: " + std::to_string(adres) + " / geen antwoord na " +
                         std::to_string(kMaxStillePogingen) + " pogingen, commando vervallen");
        } else {
          VuurIBAddTekst("<FOUT> loc: " + std::to_string(adres) + " / geen antwoord");
          IBVolgendeLoc = nu + kVertraagdOpnieuwMs;
        }
      } else if (const uint8_t code = static_cast<uint8_t>(antwoord[0]); !IsBufferVol(code)) {
        // Accepted commands leave the list here, and so do those refused for another reason and
        // those sent without waiting, whose answer is 0x00.
        ibVertraagd_.erase(ibVertraagd_.begin());
      } else {
        VuurIBAddTekst("<FOUT> loc: " + std::to_string(adres) + " / " + IBFoutTekst(code));
        IBVolgendeLoc = nu + kVertraagdOpnieuwMs;
      }
      if (!alle) break;
    } else if (!alle) {
      break;
    }
    if (NuMs() >= tot) break;
    // Reached only when emptying the whole list. Handlers run here may add commands, so the
    // reference groep must not live this long.
    if (!ibVertraagd_.empty()) VerwerkBerichten();
  }
  return !ibVertraagd_.empty();
}

// ---- Loco state ----

TIBLocRecord& TToviCom::IBGeefLocRecord(uint16_t adres) { return ibLocs_[std::to_string(adres)]; }

bool TToviCom::IBLocBekend(uint16_t adres) const {
  // Uses find, so that asking about an unknown address does not create a record for it. A record
  // that exists but was never confirmed also counts as unknown.
  const auto it = ibLocs_.find(std::to_string(adres));
  return it != ibLocs_.end() && it->second.Geldig;
}

void TToviCom::IBVraagLocStatus(uint16_t adres, std::array<uint8_t, 5>& status) {
  const uint8_t s = digitaalSysteem_;
  // For other systems status is left as the caller passed it.
  if (s != kSysIntellibox && s != kSysEasyControl && s != kSysLocoNet && s != kSysMrDirect) return;
  TIBLocRecord& r = IBGeefLocRecord(adres);
  const bool lnPad = LNModus || s == kSysLocoNet;
  // LocoNet needs no earlier detection, only an open port. If the questions cannot be asked or
  // fail, status is filled from the record as it stood.
  if (PoortOpen() && (IBGevonden || s == kSysLocoNet)) {
    if (lnPad) {
      r.Geldig = IsIntelliboxLN();
      if (!r.Geldig) {
        // These requests are only sent; no reply is read here.
        LNZendSlotVraag(adres, true);
        LNVraagLocInfoIB(adres);
      }
    } else {
      std::string antwoord;
      const std::string lo = B(adres & 0xFF), hi = B(adres >> 8);
      // An Easy Control address reported as "unused" first gets a loco command. It goes through
      // IBLocZend, so it may still be waiting in the delayed list when the status is asked below.
      if (s == kSysEasyControl) {
        IBOpdracht("LC" + std::to_string(adres), "", antwoord);
        if (KleineLetters(antwoord).rfind("unused", 0) == 0)
          IBLocZend(adres, B(0x80) + lo + hi + B(0x00) + B(0x20), "", false, 0, nullptr);
      }
      IBOpdracht(B(0x85) + lo + hi, "", antwoord);
      if (antwoord == B(0x00)) {
        const std::string d = LeesPoort(4, kBinairAntwoordMs);
        // Four zero bytes do not count as a status, and the record then keeps its earlier values.
        if (d.size() == 4 && d != std::string(4, '\0')) {
          r.Status1 = static_cast<uint8_t>(d[0]);
          r.Formaat = static_cast<uint8_t>(d[1]);
          const uint8_t f = r.Formaat;
          r.Geldig = f == 14 || f == 15 || f == 27 || f == 28 || f == 31 || f == 0x80;
          // The protocol is looked up only for a valid loco with Status1 0; otherwise both
          // protocol flags keep what they held.
          if (r.Status1 == 0 && r.Geldig) {
            IBOpdracht("LC" + std::to_string(adres), "", antwoord);
            r.NieuwProtocol = KleineLetters(antwoord).find("new") != std::string::npos;
            r.OudProtocol = !r.NieuwProtocol;
          }
        }
      }
    }
  }
  // On LocoNet without IsIntelliboxLN the caller gets 1 although the record is not valid, so
  // IBLocBekend can still answer false for the same address.
  status[0] = (lnPad && !IsIntelliboxLN()) ? 1 : (r.Geldig ? 1 : 0);
  status[1] = r.Status1;
  status[2] = r.NieuwProtocol ? 1 : 0;
  status[3] = r.OudProtocol ? 1 : 0;
  status[4] = r.Formaat;
}

// ---- Version and serial data ----

void TToviCom::IBSerialNumbers(TIBSerialParam& param) {
  if (digitaalSysteem_ != kSysIntellibox) {
    platform::ToonMelding("IBSerialNumbers is alleen van toepassing bij Intellibox!");
    return;
  }
  // Emptied first, so after any early return Geldig is false unless group 5 was read.
  param = TIBSerialParam{};
  if (!PoortOpen() || !IBGevonden) return;
  std::string antwoord;
  IBZend(B(0xA0), "", true, antwoord);
  const int64_t tot = NuMs() + kUitwisselingMs;
  for (int groep = 0;; ++groep) {
    if (groep >= kMaxSerieGroepen || NuMs() >= tot) {
      VuurIBAddTekst("<FOUT> Versiegegevens zonder einde afgebroken");
      poort_->WisBuffers(true, false);
      return;
    }
    const std::string lengte = LeesPoort(1, kBinairAntwoordMs);
    // Each group starts with its length, and length 0 ends the data. The cases below can therefore
    // count on at least one byte.
    if (lengte.empty() || lengte[0] == 0) return;
    const std::size_t n = static_cast<uint8_t>(lengte[0]);
    const std::string d = LeesPoort(n, kBinairAntwoordMs);
    if (d.size() < n) {
      poort_->WisBuffers(true, false);
      return;
    }
    const auto b = [&](std::size_t i) { return static_cast<uint8_t>(d[i]); };
    // A group shorter than its fields is skipped.
    switch (groep) {
      case 0:
      case 1:
        // The second byte comes first: 34 12 gives "1.2" and "34", together "1.234".
        if (n >= 2) param.Teksten[static_cast<std::size_t>(groep)] = BCDMetPunt(b(1)) + BCDCijfers(b(0));
        break;
      case 2:
      case 3:
      case 4:
        param.Teksten[static_cast<std::size_t>(groep)] = BCDMetPunt(b(0));
        break;
      case 5:
        for (std::size_t i = 0; i < n; ++i) param.Teksten[5] += BCDCijfers(b(i));
        // Group 5 alone decides validity; an earlier group that was too short leaves its text
        // empty.
        param.Geldig = true;
        break;
      default:
        // Groups after the sixth are read but not kept, so that the input stays in step up to the
        // closing 0.
        break;
    }
  }
}

}  // namespace ToviComm
