// Loco commands: one locomotive state (speed step, light, direction and the
// function states) turned into the commands of the current system, with a
// per-address cache of what was sent so that unchanged function groups are
// not sent again.
#include <algorithm>

#include "ToviComm.h"
#include "ansi.h"
#include "berichten.h"
#include "u_tick.h"

namespace ToviComm {

namespace {
// Only the digit 1 counts as on; the digits 2..9, which FunctieStand also returns, count as off
// here.
bool FunctieAan(const std::string& functies, int n) { return FunctieStand(functies, n) == 1; }

// Bit (n - eerste) for each function n of eerste..laatste that is on.
uint8_t FunctieBits(const std::string& functies, int eerste, int laatste) {
  // The result is one byte, so a range may hold at most eight functions. With 5..8 and F5 and F8
  // on, bits 0 and 3 are set, which gives 9.
  int b = 0;
  for (int n = eerste; n <= laatste; ++n)
    if (FunctieAan(functies, n)) b |= 1 << (n - eerste);
  return static_cast<uint8_t>(b);
}

// The highest function whose letter occurs in the text.
int HoogsteLetter(const std::string& functies) {
  // Digits lie below 64 and are passed over, so the state of a function does not matter: "A1C0"
  // gives 3. Unlike HoogsteFunctie this does not depend on the order of the letters.
  int hoogste = 0;
  for (unsigned char c : functies)
    if (c > 64) hoogste = std::max(hoogste, c - 64);
  return hoogste;
}

// A substring search in the comma-separated list. The test for an empty code is needed because an
// empty text is found in every list.
bool KomtVoorIn(const std::string& code, const char* lijst) {
  return !code.empty() && std::string(lijst).find(code) != std::string::npos;
}

// n x 126 / 28, rounded to the nearest integer, halves to even.
int NaarStap126(int snelheid) {
  // Twice the value keeps the half in whole numbers: step 1 gives 9, so 4.5 becomes 4; step 3
  // gives 27, so 13.5 becomes 14; step 28 gives exactly 126.
  const int dubbel = snelheid * 9;  // twice snelheid x 4.5
  const int heel = dubbel / 2;
  return (dubbel % 2 == 0 || heel % 2 == 0) ? heel : heel + 1;
}
}  // namespace

// ---- Wire formats ----

int FunctieStand(const std::string& functies, int nummer) {
  // The text holds pairs of a letter and a digit, with A for function 1. In "A1C2" function 3
  // finds the C and returns 2; a missing letter, a letter at the very end or a non-digit behind it
  // gives 0.
  const std::size_t p = functies.find(static_cast<char>(64 + nummer));
  if (p == std::string::npos || p + 1 >= functies.size()) return 0;
  const char c = functies[p + 1];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

// Reads only the last letter, so the pairs must stand in ascending order: "A1D0" gives 4, also
// when that function is off. Without a whole pair the answer is 0.
int HoogsteFunctie(const std::string& functies) {
  if (functies.size() < 2) return 0;
  return std::max(0, static_cast<unsigned char>(functies[functies.size() - 2]) - 64);
}

// Turns a speed step into the LocoNet speed value; LNSnelheidNaarStap is the way back. A step
// above the table is held at its last entry, so the index cannot run past the end. Step 10 of 28
// gives 43, and 43 is read back as step 10.
uint8_t LNStapDrempels(uint8_t stappen, uint8_t snelheid) {
  static const uint8_t k14[] = {0, 2, 10, 19, 29, 38, 48, 57, 67, 76, 86, 95, 105, 114, 124};
  static const uint8_t k15[] = {0, 2, 8, 17, 26, 35, 44, 53, 62, 71, 80, 89, 98, 107, 116, 125};
  static const uint8_t k27[] = {0,  2,  8,  13, 17, 22, 26, 31,  35,  40,  44,  49,  53,  58,
                                62, 67, 71, 76, 80, 85, 89, 94, 98, 103, 107, 112, 116, 121};
  static const uint8_t k28[] = {0,  2,  7,  11, 16, 20, 25, 29, 34,  38,  43,  47,  52,  56,  61,
                                65, 70, 74, 79, 83, 88, 92, 97, 101, 106, 110, 115, 119, 124};
  switch (stappen) {
    case 15:
      return k15[std::min<int>(snelheid, 15)];
    case 27:
      return k27[std::min<int>(snelheid, 27)];
    case 28:
      return k28[std::min<int>(snelheid, 28)];
    case 31: {
      const int s = std::min<int>(snelheid, 31);
      // From step 2 on the values rise by 4: step 2 gives 8 and step 31 gives 8 + 4 x 29 = 124.
      // Step 1 falls outside that row and has its own value.
      return static_cast<uint8_t>(s == 0 ? 0 : s == 1 ? 2 : 8 + 4 * (s - 2));
    }
    default:
      return k14[std::min<int>(snelheid, 14)];
  }
}

// Value 1 is skipped because it means emergency stop on the Lenz bus, so the lowest running speed
// is coded as 2.
uint8_t LenzSnelheidsByte(uint8_t snelheid, uint8_t stappen) {
  if (snelheid == 0) return 0;
  if (stappen == 27 || stappen == 28) {
    // Only speeds up to the format's steps are coded; above them the loco stops.
    if (snelheid > stappen) return 0;
    // Odd and even steps share the low four bits and differ in bit 0x10: step 1 gives 2, step 2
    // gives 18, step 3 gives 3 and step 28 gives 31.
    return static_cast<uint8_t>(snelheid % 2 == 1 ? (snelheid - 1) / 2 + 2 : snelheid / 2 + 17);
  }
  // Speeds up to 126 stay below 0x80, the bit that LocLenz adds for forward.
  return static_cast<uint8_t>(snelheid + 1);
}

// From address 100 on, the two top bits of the first byte mark a long address: 1000 is 0x03E8 and
// becomes C3 E8, while 99 becomes 00 63.
std::string LenzAdresBytes(uint16_t adres) {
  if (adres < 100) return B(0x00) + B(adres);
  return B(0xC0 + (adres >> 8)) + B(adres & 0xFF);
}

// Builds the INIT, TERM and SET lines without sending them; LocSRCP decides which go out. For N1,
// address 3, speed 5, forward, light on, "A1" and four functions, Set is "SET 2 GL 3 1 5 14 1 1 0
// 0 0" and Init is "INIT 2 GL 3 N 1 14 5".
TSRCPLocRegels SRCPLocRegels(const std::string& codeIn, uint16_t adres, uint8_t snelheid, bool licht,
                             bool vooruit, const std::string& functies, int aantalFuncties) {
  const std::string code = codeIn.empty() ? std::string("M2") : platform::HoofdLettersAscii(codeIn);
  const std::string a = std::to_string(adres);
  TSRCPLocRegels r;
  std::string set;
  // The code picks the bus number, which must be the same in all three lines: 1 for codes with an
  // M, 2 for N1 to N4 and 3 for the rest.
  if (code[0] == 'M') {
    set = "SET 1 GL ";
    r.Init = "INIT 1 GL " + a + " M" + (code == "M1" ? " 1" : " 2");
    r.Term = "TERM 1 GL " + a;
  } else if (KomtVoorIn(code, "N1,N2,N3,N4")) {
    set = "SET 2 GL ";
    r.Init = "INIT 2 GL " + a + " N 1";
    r.Term = "TERM 2 GL " + a;
  } else {
    set = "SET 3 GL ";
    r.Init = "INIT 3 GL " + a + " N 2";
    r.Term = "TERM 3 GL " + a;
  }
  const bool veertien = KomtVoorIn(code, "M1,M2,M4,N1,N2");
  const bool zevenentwintig = KomtVoorIn(code, "M5");
  set += a + (vooruit ? " 1 " : " 0 ") + std::to_string(snelheid);
  set += veertien ? " 14" : zevenentwintig ? " 27" : " 28";
  set += licht ? " 1" : " 0";
  // The digit itself is passed on, so a state above 1 reaches the server unchanged.
  for (int n = 1; n <= aantalFuncties; ++n) set += " " + std::to_string(FunctieStand(functies, n));
  r.Set = set;
  r.Init += veertien                         ? " 14"
            : zevenentwintig                 ? " 27"
            : KomtVoorIn(code, "M3,N3,N5]") ? " 28"
            : KomtVoorIn(code, "N4,N6")     ? " 128"
                                             : " 0";
  // The light counts as a function too, hence one more than the numbered functions.
  r.Init += " " + std::to_string(aantalFuncties + 1);
  return r;
}

// Wraps a DCC packet in a LocoNet message, which LNVerwerkPakket takes apart again on receipt. The
// check byte is not included; LNZend adds it and so completes the 11 bytes announced by 0x0B.
std::string LNDccPakket(uint16_t adres, const std::string& pakketData) {
  std::string pakket = adres < 128 ? B(adres) : B(0xC0 + (adres >> 8)) + B(adres & 0xFF);
  pakket += pakketData;
  // The high four bits become the number of packet bytes: two bytes give 0x24 and four give 0x44.
  // This must be worked out before the padding to five bytes below.
  const int herhaal = 0x24 + (static_cast<int>(pakket.size()) - 2) * 0x10;
  pakket.resize(5, '\0');
  int hoog = 0;
  // LocoNet data bytes may not have their top bit set, so these bits are gathered in one separate
  // byte. C3 E8 DE 01 becomes 43 68 5E 01 00 with 7 as the byte of top bits.
  for (int k = 0; k < 5; ++k) {
    if (static_cast<unsigned char>(pakket[k]) & 0x80) {
      hoog |= 1 << k;
      pakket[k] = static_cast<char>(pakket[k] & 0x7F);
    }
  }
  return B(0xED) + B(0x0B) + B(0x7F) + B(herhaal) + B(hoog) + pakket;
}

// ---- Cache ----

TLocFuncStr& TToviCom::GeefLocFuncStr(uint16_t adres) {
  // An entry is made at the first request, so the reference can be used at once. It must not be
  // kept across WisLocFuncties, which destroys the entries.
  std::unique_ptr<TLocFuncStr>& r = locFuncties_[std::to_string(adres)];
  if (!r) r = std::make_unique<TLocFuncStr>();
  return *r;
}

// The mark outlives this call and is cleared by the next loco command that handles the functions.
// LocoNet and ECoS do not look at it; they compare with their own slot and loco records.
void TToviCom::MarkeerLocFuncties(uint16_t adres) { GeefLocFuncStr(adres).Opnieuw = true; }

void TToviCom::WisLocFuncties() { locFuncties_.clear(); }

// Works from the cache alone, so that KeerLocomotief can repeat light and functions it was not
// given. An address without an entry gives 0, and no entry is made for it.
uint8_t TToviCom::EPBesturingsByte(uint8_t adres) const {
  const auto it = locFuncties_.find(std::to_string(adres));
  if (it == locFuncties_.end()) return 0;
  const TLocFuncStr& c = *it->second;
  int b = c.Licht ? 3 : 0;
  if (!c.Functies.empty()) {
    if (FunctieAan(c.Functies, 1)) b += 4;
    if (FunctieAan(c.Functies, 2)) b += 8;
    if (FunctieAan(c.Functies, 3)) b += 16;
    if (FunctieAan(c.Functies, 4)) b += 32;
  }
  // Bit 0x40 is set as soon as one of F1..F4 is on. Light with F2 is 3 + 8 = 11 and becomes 0x4B;
  // light alone stays 3.
  if (b > 3) b |= 0x40;
  return static_cast<uint8_t>(b);
}

// ---- Loco command ----

void TToviCom::Locomotief(const std::string& code, uint16_t adres, uint8_t snelheid, bool licht, bool vooruit,
                          const std::string& functiesIn, const std::string& opties, std::string& resultaat) {
  resultaat.clear();
  std::string functies = platform::HoofdLettersAscii(functiesIn);
  bool forceer = false;
  // The prefix forces everything to be sent, whatever the cache says. It has to go before the text
  // is read, because its letters would be taken for functions.
  if (functies.rfind("ALTIJD:", 0) == 0) {
    forceer = true;
    functies.erase(0, 7);
  }
  const uint8_t s = digitaalSysteem_;
  bool zetStap = false;
  // The option is of use only to LocLenz, and there only for a command station below version 3.
  if (s == 3) {
    std::string rest = opties, item;
    while (!rest.empty()) {
      SplitsTekst("\x1B", rest, item);
      if (item == "LENZ:ZETSTAP") zetStap = true;
    }
  }
  const uint8_t stappen = GetStapAant(code);
  // The number of functions shown in the log text; at 0 the part in brackets is left out.
  int aantal = 0;
  bool richtingTonen = true;

  switch (s) {
    case 1:
      LocSelectrix(adres, snelheid, licht, vooruit, functies, resultaat, aantal);
      break;
    case 2:
      LocMarklin(adres, snelheid, licht, functies, forceer, resultaat, aantal);
      richtingTonen = false;
      break;
    case 3:
      LocLenz(adres, snelheid, licht, vooruit, functies, forceer, zetStap, stappen, resultaat, aantal);
      break;
    case 5:
    case 6:
    case 15:
      // The same interface speaks two protocols: in LocoNet mode the commands must go through the
      // slots and the send queue.
      if (LNModus) {
        LocLocoNet(code, adres, snelheid, licht, vooruit, functies, forceer, stappen, resultaat, aantal);
      } else {
        LocP50X(adres, snelheid, licht, vooruit, functies, forceer, stappen, aantal);
      }
      richtingTonen = IBLocBekend(adres) && !IBGeefLocRecord(adres).OudProtocol;
      break;
    case 14:
      LocLocoNet(code, adres, snelheid, licht, vooruit, functies, forceer, stappen, resultaat, aantal);
      break;
    case 8:
      LocEdits(code, adres, snelheid, licht, vooruit, functies, forceer, aantal);
      richtingTonen = platform::HoofdLettersAscii(code) != "EPO";
      break;
    case 11:
    case 12:
    case 17:
      LocEcos(adres, snelheid, licht, vooruit, functies, forceer);
      // LocEcos does not report a count, so the loco is looked up again here; for an unknown loco
      // it stays 0.
      if (PEcosLoc loc = EcosZoekLocOpAdres(adres); loc && loc->Id != 0) aantal = GetMaxLocFuncties(loc->Protocol);
      break;
    case 13:
      LocSRCP(code, adres, snelheid, licht, vooruit, functies);
      aantal = GetMaxLocFuncties(code.empty() ? std::string("M2") : code);
      break;
    case 16:
      LocMassoth(adres, snelheid, licht, vooruit, functies, forceer);
      aantal = GetMaxLocFuncties("");
      break;
    case 0:
    case 4:
    case 7:
    case 9:
    case 10:
      break;
    default:
      platform::ToonMelding("TToviCOM.Locomotief: aanvullen!");
      break;
  }

  // The text shows the state asked for, also when nothing was sent, as with a pending LocoNet
  // slot. F1 and F4 on out of four reads "(x--x)".
  if (OnAlgTekst) {
    std::string tekst = "Adres: " + std::to_string(adres) + " snelheid: " + std::to_string(snelheid) +
                        (licht ? " licht aan" : " licht uit");
    if (richtingTonen) tekst += vooruit ? " vooruit" : " achteruit";
    if (aantal > 0) {
      tekst += " (";
      for (int n = 1; n <= aantal; ++n) tekst += FunctieAan(functies, n) ? "x" : "-";
      tekst += ")";
    }
    AlgTekst(aaLoc, tekst);
  }
}

void TToviCom::LocSelectrix(uint16_t adres, uint8_t snelheid, bool licht, bool vooruit, const std::string& functies,
                            std::string& resultaat, int& aantal) {
  // Speed, direction, light and F1 share one byte, so this command is sent whole each time and
  // needs no cache.
  const uint8_t b = SelLocByte(snelheid, vooruit, licht, FunctieAan(functies, 1));
  SelLocSchrijf(adres, b);
  resultaat = B(b);
  aantal = 1;
}

void TToviCom::LocMarklin(uint16_t adres, uint8_t snelheid, bool licht, const std::string& functies, bool forceer,
                          std::string& resultaat, int& aantal) {
  // Values 15 and up are the reverse command and the light bit, not speeds.
  const uint8_t b = static_cast<uint8_t>(std::min<int>(snelheid, 14) + (licht ? 16 : 0));
  MarklinLoc(b, adres);
  resultaat = B(b);
  TLocFuncStr& c = GeefLocFuncStr(adres);
  // The functions have a byte of their own, sent only after a change, a mark or a forced command.
  // The cache is also updated when functions are not allowed, which keeps the notice from
  // returning with every speed command.
  if (functies != c.Functies || c.Opnieuw || forceer) {
    if (MarklinFunctiesToegestaan) {
      MarklinLoc(static_cast<uint8_t>(64 + FunctieBits(functies, 1, 4)), adres);
    } else if (OnAlgTekst) {
      AlgTekst(aaLoc, "Adres: " + std::to_string(adres) + " geen aansturing functies!");
    }
    c.Functies = functies;
    c.Opnieuw = false;
  }
  aantal = 4;
}

void TToviCom::LocLenz(uint16_t adres, uint8_t snelheid, bool licht, bool vooruit, const std::string& functies,
                       bool forceer, bool zetStap, uint8_t stappen, std::string& resultaat, int& aantal) {
  const uint8_t sb = LenzSnelheidsByte(snelheid, stappen);
  const bool versie3 = LenzCentraleVersie >= 3.0;
  std::string opdracht;
  if (versie3) {
    // The highest function the command station can be sent. The 28 functions need a recent version
    // in both settings and a loco with neither 14 nor 27 steps; otherwise 20 or 12 remain.
    aantal = (LenzCentraleVersie >= 3.6 && LenzVersieInstelling >= 36 && stappen != 14 && stappen != 27) ? 28
             : (stappen == 28 && LenzMmLocFunc)                                                             ? 20
                                                                                                            : 12;
    const int kop = stappen == 27 ? 0x11 : stappen == 28 ? 0x12 : stappen == 128 ? 0x13 : 0x10;
    opdracht = B(0xE4) + B(kop) + LenzAdresBytes(adres) + B(sb + (vooruit ? 0x80 : 0));
  } else {
    aantal = 4;
    // Before version 3 one command holds everything: light and direction are in the speed byte and
    // F1..F4 in the byte after it. That is why this branch does not use the cache.
    opdracht = B(zetStap ? 0xB4 : 0xB3) + B(adres) + B(sb + (licht ? 0x20 : 0) + (vooruit ? 0x40 : 0)) +
               B(FunctieBits(functies, 1, 4));
    if (zetStap) opdracht += B(stappen == 27 ? 0x01 : stappen == 28 ? 0x02 : 0x00);
  }
  LenzZend(opdracht);
  resultaat = opdracht;

  if (versie3) {
    // The function text can lower the count further, so groups beyond its last function are not
    // sent.
    aantal = std::min(aantal, HoogsteFunctie(functies));
    struct Groep {
      int eerste, laatste, kop;
    };
    const Groep groepen[5] = {
        {1, 4, 0x20}, {5, 8, 0x21}, {9, 12, 0x22}, {13, 20, LenzMmLocFunc ? 0xF3 : 0x23}, {21, 28, 0x28}};
    TLocFuncStr& c = GeefLocFuncStr(adres);
    for (int g = 0; g < 5; ++g) {
      const Groep& gr = groepen[g];
      // The first group goes through even without functions, because it also carries the light.
      // With a count of 12 the groups up to 9..12 are handled.
      if (g > 0 && aantal < gr.eerste) continue;
      std::string tekst;
      for (int n = gr.eerste; n <= gr.laatste; ++n) tekst += FunctieAan(functies, n) ? "1" : "0";
      if (tekst == c.Groep[g] && !forceer && (g > 0 || (licht == c.Licht && !c.Opnieuw))) continue;
      c.Groep[g] = tekst;
      // Each group is sent as a whole. For the first group the light is bit 0x10, so F1 with light
      // gives 0x11.
      int b = FunctieBits(functies, gr.eerste, gr.laatste);
      if (g == 0) {
        c.Licht = licht;
        if (licht) b += 0x10;
      }
      LenzZend(B(0xE4) + B(gr.kop) + LenzAdresBytes(adres) + B(b));
    }
    c.Opnieuw = false;
  }

  if (LenzTekstGewenst(2048))
    VuurLenzAddTekst("- uit (stuurloc): " + std::to_string(adres) + " / snelheid: " + std::to_string(snelheid) +
                     " / " + (vooruit ? "vooruit / " : "achteruit / ") + (licht ? "licht aan" : "licht uit"));
}

// Chooses among three forms: the short old command for a loco that is unknown or has the old
// protocol, the binary command, or the text command. The old form carries no direction, which is
// why Locomotief leaves it out of the log text.
void TToviCom::LocP50X(uint16_t adres, uint8_t snelheid, bool licht, bool vooruit, const std::string& functies,
                       bool forceer, uint8_t stappen, int& aantal) {
  const uint8_t sp = std::min(snelheid, stappen);
  const TIBLocRecord* status = IBLocBekend(adres) ? &IBGeefLocRecord(adres) : nullptr;
  TLocFuncStr& c = GeefLocFuncStr(adres);
  // Settled before anything is sent, since the branches below overwrite the cache it compares
  // with.
  const bool functiesSturen = functies != c.Functies || c.Opnieuw || forceer;
  const std::string lo = B(adres & 0xFF), hi = B(adres >> 8);

  if (!status || status->OudProtocol) {
    IBLocZend(adres, "", B(sp + (licht ? 16 : 0)) + B(adres), true, 0, status);
    if (functiesSturen) {
      IBLocZend(adres, "", B(64 + FunctieBits(functies, 1, 4)) + B(adres), true, 0, status);
      c.Functies = functies;
      c.Opnieuw = false;
    }
    aantal = 4;
    return;
  }

  const uint8_t waarde = LNStapDrempels(stappen, sp);
  aantal = std::min(MRDirect ? 16 : 8, HoogsteLetter(functies));
  if (IBBinaireOpdrachten) {
    // F1..F4 travel with every speed command: forward, light and F2 give 0xC0 + 0x20 + 0x10 + 2 =
    // 0xF2. Separate function bytes are therefore needed only from F5 on.
    const int stuur = 0xC0 + (vooruit ? 0x20 : 0) + (licht ? 0x10 : 0) + FunctieBits(functies, 1, 4);
    IBLocZend(adres, B(0x80) + lo + hi + B(waarde) + B(stuur), "", false, 0, status);
    if (functiesSturen) {
      auto stuurByte = [&](int groep, int opcode, uint8_t bits) {
        // MRdirect leaves out a function byte that did not change.
        if (MRDirect && c.Groep[groep] == B(bits) && !c.Opnieuw && !forceer) return;
        c.Groep[groep] = B(bits);
        IBLocZend(adres, B(opcode) + lo + hi + B(bits), "", false, 0, status);
      };
      if (aantal >= 5) {
        stuurByte(0, 0x88, FunctieBits(functies, 1, 8));
        if (MRDirect && aantal >= 9) stuurByte(1, 0x89, FunctieBits(functies, 9, 16));
      }
      c.Functies = functies;
      c.Opnieuw = false;
    }
    return;
  }

  std::string antwoord;
  // Address 3 at step 10 of 28, with light and forward, becomes "L3,43,1,1".
  IBOpdracht("L" + std::to_string(adres) + "," + std::to_string(waarde) + "," + (licht ? "1," : "0,") +
                 (vooruit ? "1" : "0"),
             "", antwoord);
  VuurIBAddTekst("Loc: " + antwoord);
  if (aantal > 0 && functiesSturen) {
    std::string opdracht = "F" + std::to_string(adres);
    for (int n = 1; n <= aantal; ++n) opdracht += FunctieAan(functies, n) ? ",1" : ",0";
    IBOpdracht(opdracht, "", antwoord);
    VuurIBAddTekst("Locfuncties: " + antwoord);
    c.Functies = functies;
    c.Opnieuw = false;
  }
}

void TToviCom::LocLocoNet(const std::string& code, uint16_t adres, uint8_t snelheid, bool licht, bool vooruit,
                          const std::string& functies, bool forceer, uint8_t stappen, std::string& resultaat,
                          int& aantal) {
  const uint8_t sp = std::min(snelheid, stappen);
  // Without a slot nothing can be sent. 0 means the slot is still being asked for, so the caller
  // must give the command again later; 255 means that none is free. Without a connection slot 1
  // comes back and LNZend only logs the messages.
  const uint8_t slot = LNZendSlotVraag(adres, true);
  if (slot == 0) {
    resultaat = "NOKE";
    return;
  }
  if (slot == 0xFF) {
    resultaat = "GEENSLOTVRIJ";
    return;
  }
  if (slot >= LNSlots.size()) return;
  TLNSlotItem& sl = LNSlots[slot];
  const std::string sb = B(slot);
  // Moving a slot to itself marks it as in use. The timer is set again at the end of every
  // command; once it runs out, LNVerwerkZendrij releases the slot.
  if (LNSlotVrijNa > 0 && sl.VrijOp == u_tick::kNietGewapend) {
    LNZend(B(0xBA) + sb + sb);
    sl.VrijOp = u_tick::GeefTickCount() + LNSlotVrijNa;
  }

  aantal = GetMaxLocFuncties(code);
  if (LNFuncBeperkt) aantal = std::min(aantal, functies.empty() ? 4 : HoogsteFunctie(functies));

  // Here the direction bit means reverse, the opposite of the other systems. Reverse with light
  // and F1 gives 0x31. The value is compared with the slot, which also takes over what the station
  // reports.
  const uint8_t dirf =
      static_cast<uint8_t>(FunctieBits(functies, 1, 4) + (licht ? 0x10 : 0) + (vooruit ? 0 : 0x20));
  if (dirf != sl.DirF || forceer) {
    if (!LNAlleenDcc28 && (dirf & 0x20) != (sl.DirF & 0x20)) {
      LNZend(B(0xED) + B(0x0F) + B(0x01) + B(0x49) + B(0x42) + B(0x15) + B(0x00) + sb + B(0x0F) +
             std::string(5, '\0'));
      // Speed value 1 is the LocoNet emergency stop, so the loco halts before its direction
      // changes. The wanted speed follows at the end of this method.
      LNZend(B(0xA0) + sb + B(0x01));
    }
    LNZend(B(0xA1) + sb + B(dirf));
    sl.DirF = dirf;
  }
  if (aantal >= 5) {
    const uint8_t snd = FunctieBits(functies, 5, 8);
    if (snd != sl.Snd || forceer) {
      LNZend(B(0xA2) + sb + B(snd));
      sl.Snd = snd;
    }
  }
  if (aantal >= 9) {
    auto stuur = [&](int soort, const std::string& bericht) {
      // Whole messages are compared, one per kind. AllesOpnieuw is set when a slot passes to
      // another address, because the remembered messages then belong to the previous loco.
      if (bericht != sl.Gezonden[soort] || sl.AllesOpnieuw || forceer) {
        LNZend(bericht);
        sl.Gezonden[soort] = bericht;
      }
    };
    // Format 0 sends the higher functions in all three ways; 1, 2 and 3 each choose one of them.
    const uint8_t f = LNFuncFormaat;
    if (f == 0 || f == 1) {
      stuur(0, LNDccPakket(adres, B(0xA0 + FunctieBits(functies, 9, 12))));
      if (aantal >= 13) stuur(1, LNDccPakket(adres, B(0xDE) + B(FunctieBits(functies, 13, 20))));
      if (aantal >= 21) stuur(2, LNDccPakket(adres, B(0xDF) + B(FunctieBits(functies, 21, 28))));
    }
    if (f == 0 || f == 3) stuur(3, B(0xA3) + sb + B(FunctieBits(functies, 9, 12)));
    if (f == 0 || f == 2) {
      const std::string kop = B(0xD4) + B(0x20) + sb;
      stuur(4, kop + B(0x07) + B(FunctieBits(functies, 9, 11) << 4));
      // The other bytes of this format hold at most seven functions, as bit 7 must stay clear.
      // F12, F20 and F28 fall outside them and share this byte.
      stuur(5, kop + B(0x05) + B((FunctieAan(functies, 12) ? 0x10 : 0) + (FunctieAan(functies, 20) ? 0x20 : 0) +
                                 (FunctieAan(functies, 28) ? 0x40 : 0)));
      if (aantal >= 13) stuur(6, kop + B(0x08) + B(FunctieBits(functies, 13, 19)));
      if (aantal >= 21) stuur(7, kop + B(0x09) + B(FunctieBits(functies, 21, 27)));
    }
  }
  const uint8_t waarde = LNStapDrempels(stappen, sp);
  // The speed is sent every time, and last, so that it also undoes the stop of a direction change.
  LNZend(B(0xA0) + sb + B(waarde));
  resultaat.clear();
  sl.AllesOpnieuw = false;
  sl.LaatsteSnelheid = waarde;
  if (LNSlotVrijNa > 0) sl.VrijOp = u_tick::GeefTickCount() + LNSlotVrijNa;
}

void TToviCom::LocEdits(const std::string& code, uint16_t adres, uint8_t snelheid, bool licht, bool vooruit,
                        const std::string& functies, bool forceer, int& aantal) {
  aantal = 4;
  // Value 1 is skipped: speed 1 becomes 2, and 14 and above become 15.
  const uint8_t sb = snelheid > 0 ? static_cast<uint8_t>(std::min(snelheid + 1, 15)) : 0;
  TLocFuncStr& c = GeefLocFuncStr(adres);
  std::string antwoord;
  if (platform::HoofdLettersAscii(code) == "EPO") {
    // The cache must be filled first, because EPBesturingsByte builds the control byte from it.
    c.Functies = functies;
    c.Licht = licht;
    EPZend(B(sb) + B(adres) + B(EPBesturingsByte(static_cast<uint8_t>(adres))), antwoord);
    return;
  }
  EPZend(B(sb) + B(adres) + B((vooruit ? 36 : 40) + (licht ? 3 : 0)), antwoord);
  c.Licht = licht;
  if (functies == c.Functies && !c.Opnieuw && !forceer) return;
  for (std::size_t i = 0; i + 1 < functies.size(); i += 2) {
    // Up to F31 the control byte fits: 30 x 8 + 4 + 4 + 3 = 251. Switching on F32 would already
    // need 256.
    const int n = static_cast<unsigned char>(functies[i]) - 64;
    // Function n has the control bytes (n - 1) x 8 + 4 .. + 7; F0 is the light.
    if (n < 1 || n > 31) continue;
    const bool aan = functies[i + 1] == '1';
    const std::size_t p = c.Functies.find(functies[i]);
    if (!forceer && p != std::string::npos && p + 1 < c.Functies.size() && c.Functies[p + 1] == functies[i + 1])
      continue;
    EPZend(B(snelheid) + B(adres) + B((n - 1) * 8 + 4 + (aan ? 4 : 0) + (licht ? 3 : 0)), antwoord);
  }
  c.Functies = functies;
  c.Opnieuw = false;
}

void TToviCom::LocEcos(uint16_t adres, uint8_t snelheid, bool licht, bool vooruit, const std::string& functies,
                       bool forceer) {
  PEcosLoc loc = EcosZoekLocOpAdres(adres);
  if (!loc || loc->Id == 0) return;
  // The differences count only while this program has control of the loco; otherwise the complete
  // state is sent.
  const bool altijd = !loc->Controle || EcosOvernemen || forceer;
  std::string delen;
  bool richting = false;
  if (vooruit != loc->GezondenVooruit || altijd) {
    VoegToeMetScheiding(delen, "\x01", vooruit ? "dir[0]" : "dir[1]");
    loc->GezondenVooruit = loc->Vooruit = vooruit;
    richting = true;
  }
  if (licht != loc->GezondenLicht || altijd) {
    VoegToeMetScheiding(delen, "\x01", licht ? "func[0,1]" : "func[0,0]");
    loc->GezondenLicht = loc->Licht = licht;
  }
  // A change of direction always takes the speed along, even when that stayed the same.
  if (snelheid != loc->GezondenStap || altijd || richting) {
    const bool fijn = loc->Protocol == "DCC128" || loc->Protocol == "MFX";
    VoegToeMetScheiding(delen, "\x01", "speedstep[" + std::to_string(fijn ? NaarStap126(snelheid) : snelheid) + "]");
    loc->GezondenStap = snelheid;
  }
  if (functies != loc->GezondenFuncties || altijd) {
    // One changed function sends all of them, from the highest down to F1.
    for (int n = GetMaxLocFuncties(loc->Protocol); n >= 1; --n)
      VoegToeMetScheiding(delen, "\x01", "func[" + std::to_string(n) + (FunctieAan(functies, n) ? ",1]" : ",0]"));
    loc->GezondenFuncties = functies;
  }
  // All changes go out in a single command, and none is sent when the state is unchanged.
  if (!delen.empty()) EcosZendAttributen(2, loc, delen, "\x01");
}

void TToviCom::LocSRCP(const std::string& code, uint16_t adres, uint8_t snelheid, bool licht, bool vooruit,
                       const std::string& functies) {
  const std::string c = code.empty() ? std::string("M2") : code;
  const TSRCPLocRegels r = SRCPLocRegels(c, adres, snelheid, licht, vooruit, functies, GetMaxLocFuncties(c));
  TDDWLoc& loc = SRCPGeefLoc(adres);
  // A loco whose INIT line changed is first ended with the TERM line kept from its old
  // registration, as that may name another bus. Without a kept line the new one is used.
  if (r.Init != loc.InitRegel) {
    SRCPZend(3, loc.TermRegel.empty() ? r.Term : loc.TermRegel, "");
    SRCPZend(3, r.Init, "");
    loc.InitRegel = r.Init;
    loc.TermRegel = r.Term;
  }
  SRCPZend(3, r.Set, r.Init);
}

void TToviCom::LocMassoth(uint16_t adres, uint8_t snelheid, bool licht, bool vooruit, const std::string& functies,
                          bool forceer) {
  const std::string ab = B((adres >> 8) & 0x3F) + B(adres & 0xFF);
  // Speed and direction are sent each time; bit 128 means forward.
  MassothZend(1, ab + B(snelheid + (vooruit ? 128 : 0)));
  TLocFuncStr& c = GeefLocFuncStr(adres);
  const bool alles = c.Opnieuw || forceer;
  if (!alles && functies == c.Functies && licht == c.Licht) return;
  if (licht != c.Licht || alles) MassothZend(2, ab + B(licht ? 128 : 0));
  const int aantal = GetMaxLocFuncties("");
  // The number itself switches a function off and the number plus 32 switches it on, so F3 on is
  // 35. The cache is updated only after the loop, which still compares with the old state.
  for (int n = 1; n <= aantal; ++n) {
    const bool aan = FunctieAan(functies, n);
    if (aan != FunctieAan(c.Functies, n) || alles) MassothZend(2, ab + B(aan ? n + 32 : n));
  }
  c.Licht = licht;
  c.Functies = functies;
  c.Opnieuw = false;
}

void TToviCom::KeerLocomotief(uint8_t adres, bool licht, uint16_t wacht) {
  // 15 is the reverse command and 16 the light bit, so the light keeps its state while the loco
  // turns.
  const uint8_t waarde = licht ? 31 : 15;
  switch (digitaalSysteem_) {
    case 2:
      MarklinLoc(waarde, adres);
      break;
    case 5:
    case 6:
    case 15:
      IBLocZend(adres, "", B(waarde) + B(adres), true, wacht, IBLocBekend(adres) ? &IBGeefLocRecord(adres) : nullptr);
      break;
    case 8: {
      std::string antwoord;
      EPZend(B(0x01) + B(adres) + B(EPBesturingsByte(adres)), antwoord);
      // The longer wait replaces the normal pause only when it exceeds it.
      if (EPProtocolWacht > 0 && EPProtocolWacht > EPZendPauze)
        EPVolgendeZend = u_tick::GeefTickCount() + EPProtocolWacht;
      break;
    }
    default:
      platform::ToonMelding("Procedure TToviCom.KeerLocomotief niet geldig bij dit digitaal systeem!");
      return;
  }
  if (OnAlgTekst)
    AlgTekst(aaLoc, "Adres: " + std::to_string(adres) + " keer loc; licht " + (licht ? "aan" : "uit"));
}

}  // namespace ToviComm
