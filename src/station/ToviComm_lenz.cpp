// XpressNet through a Lenz interface (LI100/LI101 or LI-USB). Commands go
// through a queue that keeps one command outstanding until the station
// answers it, waits for a quiet line before every send and lets a few
// priority commands overtake the others. Received bytes are collected and
// parsed frame by frame, with XOR checking and resynchronisation, and turned
// into events and traffic texts.
//
// An unanswered command is sent again at most kLenzMaxHerhalingen times and
// then dropped, so one lost answer never blocks the queue; when sent commands
// get no byte back at all for LenzStilteMs, the interface is gone and the
// link's error is raised, as a broken port raises it.
#include <QCoreApplication>
#include <algorithm>

#include "ToviComm.h"
#include "U_basis.h"
#include "berichten.h"
#include "u_tick.h"

namespace ToviComm {

namespace {

// Every kind of text has a bit of its own, so several kinds can be combined in one number. The
// next free bit is 16384, and 32768 is the last that still fits a uint16_t.
constexpr uint16_t kTekstOntvangen = 1, kTekstOke = 2, kTekstBezet = 4, kTekstNoodUit = 8, kTekstAllesAan = 16,
                   kTekstVersie = 32, kTekstNoodHand = 64, kTekstLocHand = 128, kTekstOnbekend = 256,
                   kTekstLocInfo = 512, kTekstWissel = 1024, kTekstUit = 2048, kTekstUitGetallen = 4096,
                   kTekstFout = 8192;

// How long the version requests wait for their answer.
constexpr int kVersieWachtMs = 1000;

// A plain char may be signed: without this cast a byte such as 0xFE would turn negative, fail the
// comparisons with header values and be printed as -2.
uint8_t U(char c) { return static_cast<uint8_t>(c); }

std::string LenzDecimaal(const std::string& bytes, const char* scheiding) {
  std::string s;
  for (char c : bytes) VoegToeMetScheiding(s, scheiding, std::to_string(U(c)));
  return s;
}

// The 28-step coding: bit 4 holds the half step. Codes 0 and 16 are stop,
// 1 and 17 emergency stop.
int Decodeer28(uint8_t code) {
  // Code 2 gives (2-2)*2+1 = 1, code 18 gives (2-2)*2+2 = 2, code 3 gives 3 and code 31 gives 28.
  // The stop codes come out at 0 or below (code 0 gives -3), which the max turns into 0.
  const int s = code < 16 ? (code - 2) * 2 + 1 : ((code & 0x0F) - 2) * 2 + 2;
  return std::max(s, 0);
}

// The headers accepted as a possible frame start while resynchronising. Outside that search it is
// not consulted: there an unlisted header still reaches LenzVerwerkFrame once its XOR fits. A
// header added to that switch belongs here too, or the search throws its frames away.
bool IsHoofdKop(uint8_t kop, bool versie3, bool mmLocFunc) {
  switch (kop) {
    case 0x01: case 0x02: case 0x42: case 0x44: case 0x46: case 0x48: case 0x4A: case 0x4C: case 0x4E:
    case 0x61: case 0x62: case 0x63: case 0x81: case 0x83: case 0x84: case 0xA3: case 0xA4:
      return true;
    case 0x50: case 0xE3: case 0xE4: case 0xE5:
      return versie3;
    case 0x43: case 0xE7:
      return mmLocFunc;
    default:
      return false;
  }
}

}  // namespace

// ---- Wire formats ----

uint8_t LenzXor(const std::string& bytes) {
  // 0x21 0x81 gives 0xA0, so LenzFrame makes 0x21 0x81 0xA0 of it. Empty input gives 0.
  uint8_t x = 0;
  for (char c : bytes) x ^= U(c);
  return x;
}

std::string LenzFrame(const std::string& opdracht) { return opdracht + B(LenzXor(opdracht)); }

// The match is on the whole command without its XOR byte, so queue entries must be stored bare:
// resume (0x21 0x81), the version request (0x21 0x21), stop all locomotives (0x80) and track power
// off (0x21 0x80).
bool LenzIsVoorrang(const std::string& opdracht) {
  return opdracht == B(0x21) + B(0x81) || opdracht == B(0x21) + B(0x21) || opdracht == B(0x80) ||
         opdracht == B(0x21) + B(0x80);
}

// Example: 0xC4 and 0xD2 give 4 * 256 + 210 = 1234.
uint16_t LenzAdresUitBytes(uint8_t hoog, uint8_t laag) {
  if (hoog == 0) return laag;
  // Long addresses carry 0xC0 in the high byte; anything below it is no
  // address of this coding and reads as its low byte only.
  return hoog >= 0xC0 ? static_cast<uint16_t>((hoog - 0xC0) * 256 + laag) : laag;
}

// Code 0 is taken out first, because code - 1 would wrap to 255. Every mode but 0 uses the 28-step
// coding, including the 4 that LenzVerwerkFrame fills in for frames without a mode byte.
uint8_t LenzSnelheidOud(uint8_t code, uint8_t modus) {
  if (code == 0) return 0;
  if (modus == 0) return static_cast<uint8_t>(code - 1);
  return static_cast<uint8_t>(Decodeer28(code));
}

// Here mode 4 is linear, unlike in LenzSnelheidOud: code 1, emergency stop, becomes 0 and code 127
// becomes step 126. An unlisted mode passes the code on unchanged.
uint8_t LenzSnelheidV3(uint8_t code, uint8_t modus) {
  if (code == 0) return 0;
  switch (modus) {
    case 0:
    case 4:
      return static_cast<uint8_t>(code - 1);
    case 1:
    case 2:
      return static_cast<uint8_t>(Decodeer28(code));
    default:
      return code;
  }
}

// Bits 1 and 2 hold the output, bit 0 the direction and bit 3 switches the coil on. Output 3, not
// straight, without mm: 0x80 + 4 + 1 = 0x85, so 0x8D energises and 0x85 releases. The output must
// be 1..4; a 5 would already run into bit 3.
TLenzWisselOpdracht LenzWisselOpdracht(uint8_t groep, uint8_t uitgang, bool recht, bool mm) {
  if (mm) recht = !recht;
  int b = 0x80 + (uitgang - 1) * 2;
  if (!recht) ++b;
  return {B(0x52) + B(groep) + B(b + 8), B(0x52) + B(groep) + B(b)};
}

// In the version 3 form the address stands at bytes 2 and 3, where LenzWerkZendrij picks it up to
// recognise the answer. The older form carries the step mode instead: 27 steps become 1, 28 become
// 2 and other values 0.
std::string LenzLocInfoOpdracht(uint16_t adres, uint8_t stappen, bool versie3) {
  if (versie3) return B(0xE3) + B(0x00) + LenzAdresBytes(adres);
  return B(0xA2) + B(adres) + B(stappen == 27 ? 1 : stappen == 28 ? 2 : 0);
}

// ---- The queue ----

void TToviCom::LenzPlaats(const std::string& opdracht) {
  if (!LenzCentraleLoopt || LenzZendrij.empty() || !LenzIsVoorrang(opdracht) || LenzZendrij.front() == opdracht) {
    LenzZendrij.push_back(opdracht);
    return;
  }
  // The new command goes behind the priority commands already leading the queue, so these keep
  // their mutual order. It can land in front of a command that is still unanswered, which is why
  // LenzUitstaand, and not the front of the queue, tells what was sent last.
  auto plek = std::find_if(LenzZendrij.begin(), LenzZendrij.end(),
                           [](const std::string& o) { return !LenzIsVoorrang(o); });
  LenzZendrij.insert(plek, opdracht);
}

// A command is only queued here; sending takes a call with an empty string, which is why the
// requests below call this twice. The result tells whether anything is still queued, not whether
// something was sent.
bool TToviCom::LenzZend(const std::string& opdracht) {
  if (!opdracht.empty())
    LenzPlaats(opdracht);
  else
    LenzWerkZendrij();
  return !LenzZendrij.empty();
}

// The deadline goes with the list: at 0 the next command counts as new and need not wait for an
// answer to a removed one.
void TToviCom::LenzWisZendrij() {
  LenzZendrij.clear();
  LenzDeadline = 0;
  LenzHerhalingen = 0;
}

// One pass sends at most one command. LenzDeadline holds the state: 0 means nothing is
// outstanding, 1 and 2 mean an error or busy report asked for a repeat, and a higher value is the
// tick at which waiting for the answer ends. A silent interface ends the pass with an exception,
// so callers must expect one.
void TToviCom::LenzWerkZendrij() {
  const int64_t nu = u_tick::GeefTickCount();
  if (nu < LenzWachtTot) return;
  const bool open = PoortOpen();
  if (!open) {
    // With a closed port no answer can come, so the silence is not timed.
    LenzStilSinds = u_tick::kNietGewapend;
  } else if (LenzStilSinds != u_tick::kNietGewapend && nu - LenzStilSinds >= LenzStilteMs) {
    // Raised once; the owner closes the link.
    LenzStilSinds = u_tick::kNietGewapend;
    // Reset before the throw, so that the front command no longer counts as outstanding if the
    // queue is worked again later.
    LenzDeadline = 0;
    if (LenzTekstGewenst(kTekstFout)) VuurLenzAddTekst("- !!! geen enkele reactie van de interface; verbinding verbroken");
    throw platform::EVerbindingsFout("De Lenz-interface antwoordt niet (" + std::to_string(LenzStilteMs) + " ms)");
  }
  // The markers 1 and 2 lie in the past as ticks, so a requested repeat is due as soon as
  // LenzWachtTot has passed.
  const bool verlopen = LenzDeadline == 0 || nu >= LenzDeadline;
  // Here the command is dropped at its first timeout instead of repeated. The markers 1 and 2 are
  // excluded, since those commands must go out again. As verlopen stays true, the next command can
  // follow in this same pass.
  if (LenzDeadline > 2 && verlopen && (LenzBugOpl == 1 || !open)) {
    if (LenzTekstGewenst(kTekstFout)) VuurLenzAddTekst("- !!! geen reactie terug; verstuur volgende");
    if (!LenzZendrij.empty()) LenzZendrij.pop_front();
    LenzDeadline = 0;
    LenzHerhalingen = 0;
  }
  if (LenzZendrij.empty() || !verlopen) return;
  // A copy, not a reference: the queue can change during the CTS wait, and the comparison after it
  // needs the old front.
  const std::string kop = LenzZendrij.front();
  if (!LenzCentraleLoopt && open && !LenzIsVoorrang(kop)) return;
  if (open && !CheckCTS()) return;
  // The CTS wait lets the port report; an answer may have changed the queue.
  if (LenzZendrij.empty() || LenzZendrij.front() != kop) return;

  // A priority command put in front of an unanswered one is sent as new.
  if (LenzDeadline != 0 && kop == LenzUitstaand) {
    // The first send is not counted, so a command goes out at most kLenzMaxHerhalingen + 1 times
    // in a row. Repeats after a busy or error report count as well, so a station that stays busy
    // cannot hold the queue forever.
    if (LenzHerhalingen >= kLenzMaxHerhalingen) {
      // The station never answered this one: it goes, the rest of the queue
      // moves on.
      if (LenzTekstGewenst(kTekstFout))
        VuurLenzAddTekst("- !!! geen reactie terug na " + std::to_string(LenzHerhalingen) +
                         " herhalingen; verstuur volgende");
      // The pass ends here; the next command leaves at the following call.
      LenzZendrij.pop_front();
      LenzDeadline = 0;
      LenzHerhalingen = 0;
      return;
    }
    ++LenzHerhalingen;
    if (LenzTekstGewenst(kTekstFout)) {
      const uint8_t h = U(kop[0]);
      const std::string omschrijving = (h == 0xB3 || h == 0xB4)                      ? "locomotiefopdracht"
                                       : h == 0x52                                    ? "wisselopdracht"
                                       : (h == 0xE3 && LenzCentraleVersie >= 3.0)     ? "locomotief statusopvraging (v3)"
                                                                                      : "Lenzopdracht: " + LenzDecimaal(kop, ",");
      VuurLenzAddTekst("- !!! " + omschrijving + (LenzDeadline == 2 ? "" : " geen reactie;") + " stuur opnieuw !!!");
    }
  } else {
    // A command that was overtaken also arrives here when its turn comes back, because
    // LenzUitstaand then names the other one; its repeats start from 0 again.
    LenzHerhalingen = 0;
  }

  // What the answer will be.
  LenzVerwachtModule = -1;
  // 0xFF can never equal d & 0x10, which is 0 or 16, so no half matches until a feedback request
  // sets this.
  LenzVerwachtNibble = 0xFF;
  LenzVerwachtLoc = -1;
  LenzVerwachtLocV3.clear();
  LenzVerwachtMeldingen = 0;
  LenzVerwachtOke = false;
  const uint8_t h = U(kop[0]);
  const bool versie3 = LenzCentraleVersie >= 3.0;
  if (h == 0x42 && kop.size() >= 3) {
    // Stored in the form LenzVerwerkMelding compares: the module counts from 1 and the half is 0
    // or 16, like bit 4 of the report. A request 0x42 0x04 0x81 therefore waits for module 5 with
    // 16.
    LenzVerwachtModule = U(kop[1]) + 1;
    LenzVerwachtNibble = U(kop[2]) == 0x80 ? 0 : 16;
  } else if ((h == 0xA1 || h == 0xA2) && kop.size() >= 2) {
    LenzVerwachtLoc = U(kop[1]);
  } else if (kop == B(0x21) + B(0x81) || kop == B(0x21) + B(0x80) || kop == B(0x80)) {
    // These commands are answered by broadcasts. The command stays outstanding until
    // LenzTelMeldingAf has counted this many, even if a plain acknowledgement comes first.
    LenzVerwachtMeldingen = versie3 ? 2 : 4;
  } else if (versie3 && h == 0xE3 && kop.size() >= 4) {
    // The E4 and E5 answers carry no address, so the requested one must be remembered to know
    // which locomotive they describe.
    LenzVerwachtLocV3 = kop.substr(2, 2);
  } else {
    // This also covers the version requests 0x21 0x21 and 0xF0, which are completed by their own
    // answers as well.
    LenzVerwachtOke = true;
  }
  LenzUitstaand = kop;

  std::string frame = LenzFrame(kop);
  // LenzStilTot moves forward with every send and every received byte, so this keeps LenzIoMin ms
  // of quiet between traffic and the next frame.
  if (u_tick::GeefTickCount() < LenzStilTot) {
    if (LenzTekstGewenst(kTekstFout))
      VuurLenzAddTekst("- wacht minimaal " + std::to_string(LenzIoMin) + " msec op io-stilte");
    while (u_tick::GeefTickCount() < LenzStilTot) U_basis::Wacht(1, false);
  }
  // The LI-USB prefix stays outside the XOR: the version request becomes 0xFF 0xFE 0x21 0x21 0x00.
  Zend(LenzLiUsb ? B(0xFF) + B(0xFE) + frame : frame);
  const int64_t verzonden = u_tick::GeefTickCount();
  LenzStilTot = verzonden + LenzIoMin;
  LenzDeadline = verzonden + LenzMaxTime;
  // Armed only when not yet running, so it keeps the time of the first send without any reaction.
  // Setting it on every send would let the repeats postpone the silence error again and again.
  if (open && LenzStilSinds == u_tick::kNietGewapend) LenzStilSinds = verzonden;
  if (LenzTekstGewenst(kTekstUitGetallen)) VuurLenzAddTekst("- uit (getallen): " + LenzDecimaal(frame, " "));
}

// Called once the outstanding command has its answer or is refused for good. Deadline 0 lets the
// next pass send without waiting.
void TToviCom::LenzKopKlaar() {
  LenzDeadline = 0;
  LenzHerhalingen = 0;
  // A priority command may have been put in front of it meanwhile: the
  // answered command goes wherever it stands, so it is not sent twice.
  const auto plek = std::find(LenzZendrij.begin(), LenzZendrij.end(), LenzUitstaand);
  if (!LenzUitstaand.empty() && plek != LenzZendrij.end()) LenzZendrij.erase(plek);
  // Once this is empty, a second answer to the same command removes nothing, so an equal command
  // queued later is kept.
  LenzUitstaand.clear();
  LenzVerwachtModule = -1;
  LenzVerwachtLoc = -1;
  LenzVerwachtLocV3.clear();
  LenzVerwachtOke = false;
}

// ---- Reception ----

void TToviCom::LenzOntvang() {
  // What the port holds, read without waiting and without asking the device
  // for more: the port reports every further arrival by itself.
  constexpr std::size_t kBlok = 256;
  std::string deel;
  do {
    // Checked in every round, because events raised while parsing the previous block may have
    // closed the port. A block shorter than kBlok means the port held no more.
    if (!PoortOpen()) return;
    deel = poort_->Lees(kBlok, 0);
    LenzSimuleerOntvangst(deel);
  } while (deel.size() == kBlok);
}

void TToviCom::LenzSimuleerOntvangst(const std::string& bytes) {
  // An empty read must not disarm the silence clock below: only real bytes prove that the
  // interface is alive.
  if (bytes.empty()) return;
  LenzOntvangst += bytes;
  LenzStilTot = u_tick::GeefTickCount() + LenzIoMin;
  LenzStilSinds = u_tick::kNietGewapend;
  if (LenzTekstGewenst(kTekstOntvangen)) {
    std::string t = "- ontvangen: ";
    for (char c : bytes) t += " " + std::to_string(U(c));
    VuurLenzAddTekst(t);
  }
  LenzVerwerkOntvangst();
}

// Takes complete frames from the front of the buffer until it is empty or the rest of a frame is
// missing; that remainder waits for the next call. An unfinished search is also resumed then, as
// LenzSynchroniseren stays set.
void TToviCom::LenzVerwerkOntvangst() {
  std::string& buf = LenzOntvangst;
  const bool versie3 = LenzCentraleVersie >= 3.0;
  while (!buf.empty()) {
    if (LenzSynchroniseren) {
      bool gevonden = false;
      while (!buf.empty()) {
        if (IsHoofdKop(U(buf[0]), versie3, LenzMmLocFunc)) {
          const std::size_t n = LenzFrameLengte(U(buf[0]));
          if (buf.size() < n) return;  // wait for the rest
          // A known header alone can be a data byte, so the XOR must fit too. With 0x05 0x61 0x01
          // 0x60 the 0x05 is dropped and counted, and 0x61 0x01 0x60 is accepted, since 0x61 ^
          // 0x01 = 0x60.
          if (LenzXor(buf.substr(0, n - 1)) == U(buf[n - 1])) {
            gevonden = true;
            break;
          }
        }
        buf.erase(0, 1);
        ++LenzVerloren;
      }
      if (!gevonden) return;
      LenzSynchroniseren = false;
      if (LenzTekstGewenst(kTekstFout))
        VuurLenzAddTekst("- Gesynchroniseerd: " + std::to_string(LenzVerloren) + " input bytes zijn verloren gegaan!");
    }
    // The prefix must go before the length is derived from the first byte. A lone 0xFF may be half
    // a prefix, so it waits for its second byte. During resynchronisation the prefix bytes are
    // simply skipped and count as lost.
    if (LenzLiUsb) {
      while (buf.size() >= 2 && U(buf[0]) == 0xFF && (U(buf[1]) == 0xFE || U(buf[1]) == 0xFD)) buf.erase(0, 2);
      if (buf.size() == 1 && U(buf[0]) == 0xFF) return;
      if (buf.empty()) return;
    }
    bool zonderXor = false;
    std::size_t n = LenzFrameLengte(U(buf[0]));
    // With this option a 0x4E header is read as 0x4C: header, 12 data bytes and XOR make 14. The
    // frame's XOR is not checked, as the header has been replaced.
    if (Lenz78to76 && U(buf[0]) == 0x4E) {
      n = 14;
      if (buf.size() < n) return;
      if (LenzTekstGewenst(kTekstFout)) VuurLenzAddTekst("- Error: 78 header uit bezetmelding! (vervangen door 76)!");
      buf[0] = static_cast<char>(0x4C);
      zonderXor = true;
    }
    if (buf.size() < n) return;
    if (!zonderXor && LenzXor(buf.substr(0, n - 1)) != U(buf[n - 1])) {
      if (LenzTekstGewenst(kTekstFout)) VuurLenzAddTekst("- Error: XOR-byte klopt niet; start synchronisatie!");
      LenzSynchroniseren = true;
      // No byte is removed here: the search starts at this same header and drops it itself,
      // because its XOR does not fit.
      LenzVerloren = 0;
      // The bytes already here are searched at once for the next frame.
      continue;
    }
    // The frame leaves the buffer before it is acted on: a receiver may work
    // the queue or read again.
    const std::string frame = buf.substr(0, n);
    buf.erase(0, n);
    LenzVerwerkFrame(frame);
  }
}

void TToviCom::LenzPlainOke(const char* tekst) {
  LenzVerwachtOke = false;
  if (LenzTekstGewenst(kTekstOke)) VuurLenzAddTekst(tekst);
  // With broadcasts still to come, the acknowledgement alone does not complete the command.
  if (LenzVerwachtMeldingen == 0) LenzKopKlaar();
}

void TToviCom::LenzTelMeldingAf() {
  // Broadcasts also come without a command from here, for example from a hand controller; those
  // must not count below zero.
  if (LenzVerwachtMeldingen == 0) return;
  if (--LenzVerwachtMeldingen == 0) LenzKopKlaar();
}

// Handles one address and data pair. Bits 5 and 6 of d give the type, bit 4 the upper half and
// bits 0 to 3 the states. Example: a = 4, d = 0x51 is type 2, upper half, module 5, and the text
// shows "5x 6- 7- 8-".
void TToviCom::LenzVerwerkMelding(uint8_t a, uint8_t d) {
  const int module = a + 1;
  const int soort = (d >> 5) & 3;
  const bool boven = (d & 0x10) != 0;
  const bool versie3 = LenzCentraleVersie >= 3.0;
  // For type 0 on version 3 the module alone is enough; otherwise the half must match too, so that
  // a report on the other half does not pass for the answer.
  if (LenzVerwachtModule == module && (((d & 0x10) == LenzVerwachtNibble) || (soort == 0 && versie3))) LenzKopKlaar();
  // A report that arrives while a plain acknowledgement is awaited counts as that acknowledgement.
  if (LenzVerwachtOke && LenzDeadline != 0) LenzPlainOke("- commando oke (geen 1 4 5); stuur volgend...");
  if (soort == 2) {
    VuurLenzDoeIets(laBezetmelding, static_cast<uint16_t>(module), boven ? 2 : 1, d & 0x0F, 0);
    if (LenzTekstGewenst(kTekstBezet)) {
      std::string t = "- bezetmeldadres: " + std::to_string(module);
      for (int i = 0; i < 4; ++i)
        t += " " + std::to_string((boven ? 5 : 1) + i) + ((d & (1 << i)) ? "x" : "-");
      VuurLenzAddTekst(t);
    }
  } else if (soort == 1 || (soort == 0 && versie3)) {
    // Each half covers two turnouts: a = 4 gives 17 and 18 for the lower half, 19 and 20 for the
    // upper.
    const uint16_t eerste = static_cast<uint16_t>(a * 4 + (boven ? 3 : 1));
    VuurLenzDoeIets(laWisselMelding, a, eerste, d & 0x0F, 0);
    if (LenzTekstGewenst(kTekstWissel))
      VuurLenzAddTekst("- wisseladres: " + std::to_string(a) + " " + std::to_string(eerste) + ((d & 1) ? "R" : "A") +
                       " " + std::to_string(eerste + 1) + ((d & 4) ? "R" : "A"));
  } else {
    // An unusable type is still an answer; without this the request would be repeated until its
    // limit.
    if (LenzVerwachtModule == module) LenzKopKlaar();
    if (LenzTekstGewenst(kTekstBezet))
      VuurLenzAddTekst(std::string("!! - Feedbacktype: ") + ((soort & 2) ? "1" : "0") + ((soort & 1) ? "1" : "0") +
                       " op adres " + std::to_string(module) + " niet gedefinieerd!");
  }
}

// Expects a complete frame including header and XOR byte. Within the switch, return means handled,
// while break leads to the text for an unknown header at the end.
void TToviCom::LenzVerwerkFrame(const std::string& f) {
  const uint8_t kop = U(f[0]);
  const auto b = [&f](std::size_t i) { return U(f[i]); };
  const int64_t nu = u_tick::GeefTickCount();
  const auto fout = [this](const char* tekst) {
    if (LenzTekstGewenst(kTekstFout)) VuurLenzAddTekst(tekst);
  };
  switch (kop) {
    case 0x01:
      switch (b(1)) {
        case 1:
          fout("- Error tussen de interface en de PC!");
          LenzWachtTot = nu + LenzFoutPauze;
          LenzDeadline = 1;
          // The repeat is recognised only when the outstanding command is at the front, so it is
          // moved ahead of whatever overtook it, or put back if it is no longer queued.
          if (!LenzUitstaand.empty() && (LenzZendrij.empty() || LenzZendrij.front() != LenzUitstaand)) {
            const auto plek = std::find(LenzZendrij.begin(), LenzZendrij.end(), LenzUitstaand);
            if (plek != LenzZendrij.end()) LenzZendrij.erase(plek);
            LenzZendrij.push_front(LenzUitstaand);
          }
          break;
        // This code and codes 3 and 5 only give a text; the command stays outstanding until its
        // deadline and is then handled as unanswered.
        case 2:
          fout("- Error tussen interface en commandstation!");
          break;
        case 3:
          fout("- Error: onbekende opdracht!");
          break;
        case 4:
          LenzPlainOke("- commando oke; stuur volgend...");
          break;
        case 5:
          fout("- Error: commandstation reageert niet!");
          break;
        default:
          break;
      }
      return;
    case 0x02: {
      std::string t = "Versienr: " + std::to_string(b(1) >> 4) + "." + std::to_string(b(1) & 0x0F) + " / Codenr: ";
      // The high digit is shown only when it is not zero: 0x12 reads "1.2" and 0x01 reads "1".
      if (b(2) >= 16) t += std::to_string(b(2) >> 4) + ".";
      t += std::to_string(b(2) & 0x0F);
      LenzIFVersie = t;
      if (LenzTekstGewenst(kTekstVersie)) VuurLenzAddTekst("- versienummer interface: " + t);
      // The answer to the interface-version request itself.
      if (LenzUitstaand == B(0xF0)) LenzKopKlaar();
      return;
    }
    case 0x42: case 0x44: case 0x46: case 0x48: case 0x4A: case 0x4C: case 0x4E: case 0x50:
      // The bound keeps the XOR byte out of the pairs: a 0x44 frame of 6 bytes gives pairs at 1
      // and 3 and stops at 5.
      for (std::size_t i = 1; i + 2 < f.size(); i += 2) LenzVerwerkMelding(b(i), b(i + 1));
      return;
    case 0x43:
      if (!LenzMmLocFunc) break;
      for (std::size_t i = 1; i + 3 < f.size(); i += 3) {
        const uint16_t adres = static_cast<uint16_t>(b(i) * 256 + b(i + 1));
        if (LenzVerwachtOke && LenzDeadline != 0) LenzPlainOke("- commando oke (geen 1 4 5); stuur volgend...");
        VuurLenzDoeIets(laTerugmelding, adres, 0, b(i + 2), 0);
        if (LenzTekstGewenst(kTekstWissel))
          VuurLenzAddTekst("- wisseladres: " + std::to_string(adres) + ((b(i + 2) & 1) ? "R" : "A"));
      }
      return;
    case 0x61:
      switch (b(1)) {
        case 0x81:
          fout("- !!! Lenz centrale busy!");
          LenzWachtTot = nu + LenzFoutPauze;
          // The station did answer, so the command is repeated after the pause without waiting for
          // its deadline; the value 2 also leaves "geen reactie" out of the text.
          LenzDeadline = 2;
          break;
        case 0x82:
          fout("- !!! Laatste opdracht niet ondersteunt door centrale!");
          // Repeating a command the station does not support is pointless, so it leaves the queue.
          LenzKopKlaar();
          break;
        case 0x80:
          fout("- !!! Datatransmissiefout!");
          LenzWachtTot = nu + LenzFoutPauze;
          LenzDeadline = 2;
          break;
        case 0x01:
          // Counting comes before the test below: after an own command on version 3 the first
          // broadcast leaves 1 and stays silent, the second reaches 0 and raises the event. When
          // none is awaited, each broadcast raises it.
          LenzTelMeldingAf();
          LenzCentraleLoopt = true;
          if (LenzVerwachtMeldingen == 0) VuurLenzDoeIets(laAllesAan, 0, 0, 0, 0);
          if (LenzTekstGewenst(kTekstAllesAan)) VuurLenzAddTekst("- Alles aan");
          break;
        case 0x00:
        case 0x08:
          LenzTelMeldingAf();
          LenzCentraleLoopt = false;
          if (LenzVerwachtMeldingen == 0) VuurLenzDoeIets(laNoodstop, 0, 0, 0, 0);
          if (LenzTekstGewenst(kTekstNoodUit)) VuurLenzAddTekst("- Emergency off");
          break;
        default:
          break;
      }
      return;
    case 0x62:
    case 0x63:
      if (b(1) == 0x21) {
        const int laag = b(2) & 0x0F;
        // A low digit of 10 or more counts in hundredths: 0x36 becomes 3.6 and 0x3C becomes 3.12.
        const double versie = (b(2) >> 4) + (laag < 10 ? laag / 10.0 : laag / 100.0);
        LenzCentraleVersie = versie;
        // This copy ends the wait in GetLenzVersie, which sets it to 0 beforehand;
        // LenzCentraleVersie keeps its old value during that wait.
        LenzVersieKopie = versie;
        if (LenzTekstGewenst(kTekstVersie))
          VuurLenzAddTekst("- versienummer: " + std::to_string(b(2) >> 4) + "." + std::to_string(laag));
        VuurLenzDoeIets(laVersie, 0, 0, 0, versie);
        LenzKopKlaar();
      }
      return;
    case 0x81:
      if (b(1) == 0) {
        LenzCentraleLoopt = false;
        LenzTelMeldingAf();
        VuurLenzDoeIets(laNoodstop, 0, 0, 0, 0);
        if (LenzTekstGewenst(kTekstNoodHand)) VuurLenzAddTekst("- Noodstop op handregelaar");
      }
      return;
    case 0x83:
    case 0x84:
    case 0xA3:
    case 0xA4: {
      const uint8_t adres = b(1);
      const uint8_t modus = (kop == 0x84 || kop == 0xA4) ? b(4) : 4;
      // Example: b(2) = 0x65 with mode 2 has code 5, so speed 7, with forward (0x40) and light on
      // (0x20).
      const uint8_t snelheid = LenzSnelheidOud(b(2) & 0x1F, modus);
      if (kop == 0xA3 || kop == 0xA4) {
        if (LenzTekstGewenst(kTekstLocHand)) VuurLenzAddTekst("- loc: " + std::to_string(adres) + " op handbediening");
      }
      // The speed stays below 32, so the flags in the top three bits can be added without overlap:
      // 7 + 0x60 = 103.
      if (kop == 0xA4) VuurLenzDoeIets(laLocOpHand, adres, static_cast<uint16_t>(snelheid + (b(2) & 0xE0)), b(3), 0);
      if (LenzVerwachtLoc == adres) LenzKopKlaar();
      if (LenzTekstGewenst(kTekstLocInfo))
        VuurLenzAddTekst("- loc: " + std::to_string(adres) + ((b(2) & 0x40) ? " / vooruit" : " / achteruit") +
                         ((b(2) & 0x20) ? " / licht aan" : " / licht uit") + " / snelheid: " + std::to_string(snelheid));
      return;
    }
    case 0xE3:
      if (LenzTekstGewenst(kTekstLocHand))
        VuurLenzAddTekst("- loc: " + std::to_string(LenzAdresUitBytes(b(2), b(3))) + " op handbediening (V3)");
      return;
    case 0xE4:
    case 0xE5: {
      // Without a remembered request the frame cannot be tied to a locomotive and is ignored.
      if (LenzVerwachtLocV3.size() != 2) return;
      const uint16_t adres = LenzAdresUitBytes(U(LenzVerwachtLocV3[0]), U(LenzVerwachtLocV3[1]));
      const uint8_t modus = b(1) & 7;
      const uint8_t snelheid = LenzSnelheidV3(b(2) & 0x7F, modus);
      // Speed and direction share one value, mode and the five low function bits the other. Mode
      // 4, b(2) = 0x8A and b(3) = 0x10 give 9 + 128 = 137 and 128 + 16 = 144.
      VuurLenzDoeIets(laLocInfo, adres, static_cast<uint16_t>(snelheid + (b(2) & 0x80)),
                      static_cast<uint8_t>((modus << 5) + (b(3) & 0x1F)), 0);
      if (LenzTekstGewenst(kTekstLocInfo))
        VuurLenzAddTekst("- loc (V3): " + std::to_string(adres) + ((b(2) & 0x80) ? " / vooruit" : " / achteruit") +
                         ((b(3) & 0x10) ? " / licht aan" : " / licht uit") + " / snelheid: " + std::to_string(snelheid));
      LenzKopKlaar();
      return;
    }
    case 0xE7:
      if (!LenzMmLocFunc) break;
      if (LenzVerwachtLocV3.size() == 2) {
        if (LenzTekstGewenst(kTekstLocInfo))
          VuurLenzAddTekst("- loc (V3): " +
                           std::to_string(LenzAdresUitBytes(U(LenzVerwachtLocV3[0]), U(LenzVerwachtLocV3[1]))) +
                           " (nog) niet ingebouwd");
        // The contents are not used, but the request is answered, so the queue can move on.
        LenzKopKlaar();
      }
      return;
    default:
      break;
  }
  if (LenzTekstGewenst(kTekstOnbekend)) {
    VuurLenzAddTekst("- headertype " + std::to_string(kop) + " niet gedefinieerd!");
    VuurLenzAddTekst("  ontvangen: " + LenzDecimaal(f, " "));
  }
}

// ---- Requests ----

double TToviCom::GetLenzVersie() {
  if (digitaalSysteem_ != 3) {
    platform::ToonMelding("GetLenzVersie is alleen van toepassing bij Lenz!");
    return 0;
  }
  LenzVersieKopie = 0;
  LenzZend(B(0x21) + B(0x21));
  LenzZend("");
  if (LenzTekstGewenst(kTekstUit)) VuurLenzAddTekst("- uit: opvragen versienummer");
  // With a closed port version 3.0 is assumed for the caller; LenzCentraleVersie is not changed.
  if (!PoortOpen()) return 3.0;
  const int64_t begin = u_tick::GeefTickCount();
  // The queue is worked during the wait, because the request may still be behind an outstanding
  // command or a pause. A return value of 0 means no answer came in time.
  while (LenzVersieKopie == 0 && u_tick::GeefTickCount() - begin < kVersieWachtMs) {
    U_basis::Wacht(5, true);
    LenzZend("");
  }
  // An unanswered request is the caller's failure to report; it does not
  // count towards the silence of a running link.
  if (LenzVersieKopie == 0) LenzStilSinds = u_tick::kNietGewapend;
  return LenzVersieKopie;
}

void TToviCom::GetLenzIFVersie(std::string& tekst) {
  if (digitaalSysteem_ != 3) {
    platform::ToonMelding("GetLenzIFVersie is alleen van toepassing bij Lenz!");
    tekst.clear();
    return;
  }
  // The text is kept after the first answer, so later calls send nothing. After a timeout it is
  // still empty, and the next call asks again.
  if (LenzIFVersie.empty()) {
    LenzZend(B(0xF0));
    LenzZend("");
    if (LenzTekstGewenst(kTekstUit)) VuurLenzAddTekst("- uit: opvragen interfaceversienummer");
    if (PoortOpen()) {
      const int64_t begin = u_tick::GeefTickCount();
      while (LenzIFVersie.empty() && u_tick::GeefTickCount() - begin < kVersieWachtMs) {
        U_basis::Wacht(5, true);
        LenzZend("");
      }
    }
  }
  tekst = LenzIFVersie;
}

void TToviCom::LenzLocInfo(const std::string& code, uint16_t adres) {
  if (digitaalSysteem_ != 3) {
    platform::ToonMelding("TToviCom.LenzLocInfo alleen van toepassing bij Lenz!");
    return;
  }
  if (!PoortOpen()) return;
  // This only queues the request; it leaves when the queue is next worked.
  LenzZend(LenzLocInfoOpdracht(adres, GetStapAant(code), LenzCentraleVersie >= 3.0));
  if (LenzTekstGewenst(kTekstUit)) VuurLenzAddTekst("- uit (info loc): " + std::to_string(adres));
}

void TToviCom::LenzFunctieDecoder(uint16_t groep, uint8_t uitgang, bool recht) {
  if (digitaalSysteem_ != 3) {
    platform::ToonMelding("TToviCom.LenzFunctieDecoder alleen van toepassing bij Lenz!");
    return;
  }
  // The group travels in one byte and the output in two bits: anything
  // outside would switch another decoder's output.
  if (groep > 255 || uitgang < 1 || uitgang > 4) {
    if (OnAlgTekst)
      AlgTekst(aaFout, "Lenz-wisseladres " + std::to_string(groep * 4 + uitgang) +
                           " bestaat niet (1..1024); niet verzonden");
    return;
  }
  // The previous turnout's release must be queued before its stored command is overwritten below,
  // or that coil would stay energised. Only one release is remembered at a time.
  LenzGeefWisselVrij();
  const TLenzWisselOpdracht w = LenzWisselOpdracht(static_cast<uint8_t>(groep), uitgang, recht, LenzMm);
  LenzZend(w.Aan);
  LenzWisselVrijOpdracht = w.Vrij;
  if (LenzTekstGewenst(kTekstUit))
    VuurLenzAddTekst("- uit (zet wissel): " + std::to_string(groep * 4 + uitgang) + " " +
                     ((recht != LenzMm) ? "rechtdoor" : "afbuigend"));
}

void TToviCom::LenzGeefWisselVrij() {
  // Too short means nothing to release; the check also covers the reads of bytes 1 and 2 below.
  if (LenzWisselVrijOpdracht.size() < 3) return;
  const std::string opdracht = LenzWisselVrijOpdracht;
  // Cleared before sending, so that another call does not release the same output twice.
  LenzWisselVrijOpdracht.clear();
  LenzZend(opdracht);
  // The number is worked back from the command: group 2 with 0x85 gives 2 * 4 + (4 >> 1) + 1 = 11.
  if (LenzTekstGewenst(kTekstUit))
    VuurLenzAddTekst("- uit (release wissel): " +
                     std::to_string(U(opdracht[1]) * 4 + ((U(opdracht[2]) & 6) >> 1) + 1));
}

}  // namespace ToviComm
