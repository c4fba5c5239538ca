/*
 * Turns the replies of occupancy detector modules into the state of numbered detection points, and
 * passes each change of a point on to what is registered on it. TBezetmelder is the module side:
 * InitData fixes its kind and first point number, after which LeesStand asks for a reply and
 * ZetWaarde filters it and spreads its bits over the points through f_mdi; stations that report by
 * themselves enter through the Verwerk routines instead. TBezet is the point side: ZetBezet drops
 * unchanged states, runs the timers, feeds the train length measurement, calls the registered
 * objects and finally looks for ghost reports. The same modules also drive block cards, so a loco
 * assigned by ZetLok determines what is sent. The settings in u_varia and the services behind
 * LokDiensten are shared by both sides.
 */
#include "u_varrdn_bezet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "Draaischijf.h"
#include "Sein.h"
#include "U_basis.h"
#include "Wissels.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_bnvar.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_lok.h"

namespace u_varrdn {

namespace {

// The value of a tick field while no moment is set; timers are tested against this and not against
// 0.
constexpr int64_t kGeen = u_tick::kNietGewapend;
constexpr uint32_t kLogMelder = 1024;          // detector reports
constexpr uint32_t kLogLengtemeting = 0x200000;
constexpr uint32_t kLogWdq = 0x800000;
constexpr uint32_t kLogSpook = 0x2000000;

// Without a model the text is dropped, so callers need no check of their own.
void Log(uint32_t Categorie, const std::string& Tekst) {
  if (f_mdi) f_mdi->SchrijfLog(Categorie, Tekst);
}

// HSI points are passed with a negative number, which keeps them apart from the other points in
// the same numbering.
void ZetPunt(int Nummer, bool Bezet) {
  if (f_mdi) f_mdi->ZetBezetmeldpunt(Nummer, Bezet);
}

bool IsNoodstop() { return f_mdi && f_mdi->IsNoodstop(); }

// A number with a dot before its last Cijfers digits, when it is longer.
std::string MetPunt(std::string Tekst, size_t Cijfers) {
  // With two digits "201" becomes "2.01"; with one digit "01" becomes "0.1". A text no longer than
  // Cijfers comes back unchanged, so there is never a leading dot.
  if (Cijfers == 0 || Tekst.size() <= Cijfers) return Tekst;
  // A moving train's next point is named in every cycle: the point goes in
  // place, without the two parts and their joins.
  Tekst.insert(Tekst.size() - Cijfers, 1, '.');
  return Tekst;
}

// Two targets are equal only when both the kind and the pointer match; a missing list counts as an
// empty one.
bool Bevat(const std::vector<TBezetDoel>* Lijst, const TBezetDoel& Doel) {
  return Lijst && std::find(Lijst->begin(), Lijst->end(), Doel) != Lijst->end();
}

// Removes every copy of Doel. Doel must not refer to an element of Lijst itself, because
// std::remove moves elements while it is still comparing; the walks below therefore pass an
// element of their own copy.
void VerwijderUit(std::vector<TBezetDoel>* Lijst, const TBezetDoel& Doel) {
  if (!Lijst) return;
  Lijst->erase(std::remove(Lijst->begin(), Lijst->end(), Doel), Lijst->end());
}

// The variant holds one of its pointer kinds, so "empty" here means that the held pointer is null.
bool IsLeeg(const TBezetDoel& Doel) {
  return std::visit([](auto* p) { return p == nullptr; }, Doel);
}

std::string Getal(int64_t n) { return std::to_string(n); }

// Rounded to the nearest integer (halves to even), kept within the range of
// an integer, so a measurement that runs wild cannot overflow.
int32_t RondInt(double x) {
  // Only NaN differs from itself. std::clamp would let it through, and converting it to an integer
  // is undefined.
  if (!(x == x)) return 0;
  return static_cast<int32_t>(std::nearbyint(std::clamp(x, -2.0e9, 2.0e9)));
}

}  // namespace

// ===========================================================================
// TBezetmelder

TBezetmelder::TBezetmelder() : VorigeWaarde(1, '\0'), LaatsteWaarde(1, '\0') {}

// Sets up one module from its stored record and puts all run-time state back to its start values.
// Sub is the offset within the record. On system 7, record number 2 with Sub 0 gives 9 for a "DBA"
// and 129 for another kind from DinVersie 30 on; other systems simply add Sub to the number.
void TBezetmelder::InitData(const u_varfil::TFileBztm& Record, int Sub) {
  const uint8_t ds = u_varia::DigitaalSysteem;
  int nr;
  if (ds == 7) {
    if (Record.Soort == "DBA")
      nr = (Record.Nummer - 1) * 8 + 1 + Sub;
    else if (u_varia::DinVersie >= 30)
      nr = (Record.Nummer - 1) * 128 + 1 + Sub;
    else
      nr = Sub + 1;
  } else {
    nr = Record.Nummer + Sub;
  }
  Nummer = static_cast<int16_t>(nr);
  Soort = Record.Soort;
  // Decides whether a reply of FF is a real "everything occupied". Where this is false, ZetWaarde
  // leaves the points alone on FF and marks the module as not valid.
  FFGeldig = Record.KanAllesBezet || ds == 3 || ds == 4 || ds == 7;
  Aantal = static_cast<uint8_t>(Record.Aantal & 0xFF);
  // Every run-time value starts afresh.
  VorigeWaarde.assign(1, '\0');
  LaatsteWaarde.assign(1, '\0');
  Geldig = true;
  Stabiel = 0;
  Forceer = false;
  RichtingOmgekeerd = false;
  Lok = nullptr;
  KaartBezet = false;
  AutoLos = false;
  LosMoment = kGeen;
  Vrijgegeven = false;
  HandTest = false;
  GetrokkenLok = false;
  KortSinds = kGeen;
  LaatsteStap = 0;
  LaatsteRichting = 1;
  LaatsteLicht = 0;

  // A chain is numbered from its own first module.
  if (Aantal > 0 && Nummer > 0) Nummer = 0;

  // The size of an HSI chain is the sum of its three branches. The early return skips the choice
  // by digital system, because this numbering does not depend on it.
  if (Soort == "HS") {
    Nummer = -1;
    HsiLinks = Record.hsil;
    HsiMidden = Record.hsim;
    HsiRechts = Record.hsir;
    Aantal = static_cast<uint8_t>(HsiLinks + HsiMidden + HsiRechts);
    EersteNr = 101;
    return;
  }

  switch (ds) {
    case 0: case 1: case 3: case 4:
      // Module 3 starts at point 31. A chain, whose number was set to 0 above, starts at 1.
      EersteNr = static_cast<uint16_t>(Nummer * 10 + 1);
      break;
    case 15:
      EersteNr = static_cast<uint16_t>(Nummer == 0 ? 11 : Nummer * 10 + 1);
      break;
    case 2: case 6: case 8: case 10: case 12: case 13:
      // Chained modules number their points per hundred: 101 to 116 for the first module, 201 to
      // 216 for the second.
      EersteNr = 101;
      break;
    case 7:
      // On system 7 the number worked out at the top already is that of the first point.
      EersteNr = static_cast<uint16_t>(Nummer);
      break;
    case 5:
      EersteNr = 0;
      break;
    default:
      platform::ToonMelding("TBezetMelder.InitData: aanvullen!");
      EersteNr = 0;
      break;
  }
}

// EersteNr is stored unsigned; the minus sign that marks HSI points is added here.
int TBezetmelder::EersteNummer() const { return IsHSI() ? -static_cast<int>(EersteNr) : EersteNr; }

// The last point number, inclusive. A "BM" chain of 3 modules starting at 101 ends at 101 + 200 +
// 15 = 316. For an HSI chain of the same size the result is -316, so there the last number is
// lower than the first.
int TBezetmelder::LaatsteNummer() const {
  const int f = EersteNummer();
  if (Soort == "BL") return f + 7;
  if (Soort == "2BK") return f + 3;
  if (Soort == "BM" || Soort == "BE" || Soort == "BS" || Soort == "BLC") return f + (Aantal - 1) * 100 + 15;
  if (Soort == "DBL") return u_varia::DinVersie < 30 ? f + 255 : f + 127;
  if (Soort == "HS") return -(std::abs(f) + (Aantal - 1) * 100 + 15);
  if (Soort == "BMS") return Nummer == 0 ? 2048 : f + 7;
  return f + 7;
}

// Carries out the delayed release that ZetHccmBlokkaart prepared, once the time has passed and the
// block has been released as well. It can clear Lok, so callers must look at Lok after this call
// and not before it.
void TBezetmelder::ControleerLosMoment() {
  if (u_varia::VertraagBzt > 0 && Lok && AutoLos && u_varia::TickNu > LosMoment && Vrijgegeven) {
    Lok = nullptr;
    AutoLos = false;
    LosMoment = kGeen;
  }
}

// Asks one module for its state in the way its kind requires. A reply that comes back directly
// goes to ZetWaarde; other kinds answer later by an event or are not asked here at all. The result
// is false only for a "B" module whose reply was not valid.
bool TBezetmelder::LeesStand() {
  // Asked for every module in every reading: the kind is compared as a view,
  // whose length the compiler knows, instead of measuring each literal.
  const std::string_view soort = Soort;
  if (soort == "DBL" || soort == "HS" || soort == "DBA" || soort == "BE") return true;
  std::string antwoord;
  if (soort == "B") {
    if (f_mdi) f_mdi->VraagBezetmelder(Nummer, 0, antwoord, 1, 1);
    if (!antwoord.empty()) {
      ZetWaarde(antwoord.substr(0, 1));
      return Geldig;
    }
    return true;
  }
  if (soort == "BM") {
    // The question carries the length of the chain instead of a module number, since one reply
    // covers the whole chain; ZetWaarde walks through its bytes.
    if (f_mdi) f_mdi->VraagBezetmelder(Aantal, 0, antwoord, 1, 1);
    // The Intellibox reports its s88 modules by events.
    if (u_varia::DigitaalSysteem != 6) ZetWaarde(antwoord);
    return true;
  }
  if (soort == "BL") {
    // The answer arrives as an event.
    if (f_mdi) f_mdi->VraagBezetmelder(Nummer, 0, antwoord, 1, 1);
    return true;
  }
  if (soort == "2BK") {
    // Reading a block card and driving it are one exchange: the question contains step and
    // direction. They come from the block card test, else from the assigned loco, else from a
    // manual test run, else they mean standing still.
    uint8_t stap = 0, richting = 1, licht = 0;
    if (!(f_mdi && f_mdi->GeefBlokkaartTest(this, stap, richting, licht))) {
      ControleerLosMoment();
      if (Lok) {
        stap = LokDiensten->GeefGecorrigeerdeStap(Lok);
        richting = LokDiensten->IsVooruit(Lok) ? 1 : 0;
        if (RichtingOmgekeerd) richting ^= 1;
      } else if (!(HandTest && f_mdi && f_mdi->GeefTestRit(stap, richting))) {
        // Sets both values again, so nothing that a refused GeefTestRit may have filled in reaches
        // the card.
        stap = 0;
        richting = 1;
      }
      if (IsNoodstop()) stap = 0;
    }
    if (f_mdi) {
      f_mdi->ToonBlokkaartWaarde(this, stap, richting, licht);
      f_mdi->VraagBezetmelder(Nummer, stap, antwoord, richting, 1);
    }
    // Without a real port there is no reply, yet ZetWaarde must run to keep the card's release
    // logic going. The content is not used for the points then: ZetHccmBlokkaart looks at the
    // simulated points instead of these bits.
    if (!u_varia::EchtePoort()) antwoord.assign(1, '\xFF');
    if (!antwoord.empty()) {
      ZetWaarde(antwoord);
      if (f_mdi) f_mdi->ToonBlokkaartAntwoord(this, antwoord);
    }
    return true;
  }
  platform::ToonMelding("TBezetMelder.LeesStand: aanvullen!");
  return true;
}

// Decides whether a reply is applied to the points, and keeps the record for the repeated-reading
// filter. An empty reply changes no point but does count in the filter as a value of its own.
void TBezetmelder::ZetWaarde(const std::string& Antwoord) {
  const bool echt = u_varia::EchtePoort();
  const uint8_t ds = u_varia::DigitaalSysteem;
  const std::string ff(1, '\xFF');
  if (!Antwoord.empty()) {
    bool toepassen = true;
    // An unchanged reply is skipped unless Forceer asks for it. System 3 without a real port is
    // the exception: its reply is constant, while the simulated points behind it can change.
    if (Antwoord == LaatsteWaarde && !Forceer && !(ds == 3 && !echt)) {
      toepassen = false;
      // A block card that keeps reporting its short-circuit bit sends the
      // same reply every time: the short circuit is timed on every reading.
      if (ds == 3 && KortSinds != kGeen) HccmKortsluiting(static_cast<uint8_t>(Antwoord[0]));
    }
    // With ActueelVertraag 3, the first reading of a new value is held back and sets Stabiel to 2,
    // the second and third lower it to 1 and 0, and the fourth is applied. With 1, Stabiel stays 0
    // and the comparison with VorigeWaarde alone asks for a second reading.
    if (toepassen && u_varia::ActueelVertraag != 0 && (Antwoord != VorigeWaarde || Stabiel > 0))
      toepassen = false;
    if (toepassen && Antwoord == ff && !FFGeldig) {
      // Remembering the FF makes the next good reply count as different, so it is written to the
      // points again even when it equals the last one before the FF.
      LaatsteWaarde = Antwoord;
      toepassen = false;
    }
    if (toepassen) {
      Forceer = false;
      int n = EersteNr;
      const uint8_t b0 = static_cast<uint8_t>(Antwoord[0]);
      switch (ds) {
        case 0: case 1: case 4:
          // The lowest bit is the first point: a reply of 5 for a module starting at 31 makes 31
          // and 33 occupied and the other six free.
          for (int bit = 0; bit < 8; ++bit) ZetPunt(n + bit, (b0 >> bit) & 1);
          break;
        case 2:
          n = 101;
          for (size_t i = 0; i < Antwoord.size(); ++i) {
            const uint8_t b = static_cast<uint8_t>(Antwoord[i]);
            for (int k = 0; k < 8; ++k) {
              // The setting S88IsEdits selects lowest bit first; otherwise the highest bit of a
              // byte is its first point.
              const int bit = u_varia::S88IsEdits ? k : 7 - k;
              ZetPunt(n++, (b >> bit) & 1);
            }
            // Two bytes make up one module of 16 points. After the second byte n is 117, and 117 /
            // 100 + 1 gives 2, so the next module continues at 201.
            if (i % 2 == 1) n = (n / 100 + 1) * 100 + 1;
          }
          break;
        case 3:
          ZetHccmBlokkaart(Antwoord);
          break;
        default:
          break;
      }
      LaatsteWaarde = Antwoord;
    }
  }
  // Bookkeeping of the repeated-reading filter: with it on, a new value is
  // applied once it has been read ActueelVertraag + 1 times in a row.
  if (Antwoord != VorigeWaarde && echt && u_varia::ActueelVertraag > 1)
    Stabiel = static_cast<int8_t>(std::min(u_varia::ActueelVertraag - 1, 127));
  else if (Stabiel > 0)
    --Stabiel;
  VorigeWaarde = Antwoord;
  // LeesStand returns this for a "B" module. It follows the latest reply, even when the filter has
  // not applied that reply yet.
  Geldig = FFGeldig || Antwoord != ff;
}

// Times the short-circuit bit and returns true once it has been present for HccmKortVertraag ms.
// First seen at 1000 with a limit of 500, replies up to 1499 give false and the one at 1500 gives
// true. One reply without the bit starts the timing over.
bool TBezetmelder::HccmKortsluiting(uint8_t Byte) {
  const int64_t nu = u_tick::GeefTickCount();
  if ((Byte & 0x10) && u_varia::EchtePoort()) {
    if (KortSinds == kGeen) KortSinds = nu;
  } else {
    KortSinds = kGeen;
  }
  if (KortSinds == kGeen || KortSinds + u_varia::HccmKortVertraag > nu) return false;
  u_varia::KortsluitingGemeld = true;
  // While the emergency stop is on, later readings still return true but add no further message.
  if (f_mdi && !f_mdi->IsNoodstop()) {
    f_mdi->VoegMeldingToe("Er is kortsluiting geconstateerd in bloknummer " + Getal(BlokNummer) +
                          ". \nDit blok wordt aangestuurd door blokkaart " + Getal(Nummer) + ".");
    f_mdi->WisselNoodstop();
  }
  return true;
}

// Handles the four points of a block card and, when the card becomes free, the release of its
// loco. During a confirmed short circuit the occupancy bits are ignored and the points keep their
// last state.
void TBezetmelder::ZetHccmBlokkaart(const std::string& Antwoord) {
  const uint8_t b = static_cast<uint8_t>(Antwoord[0]);
  const bool echt = u_varia::EchtePoort();
  const int64_t nu = u_tick::GeefTickCount();
  if (HccmKortsluiting(b)) {
    LaatsteWaarde = Antwoord;
    return;
  }
  bool eenBezet = false;
  for (int k = 0; k < 4; ++k) {
    const int nr = EersteNr + k;
    if (echt) {
      const bool bit = (b >> k) & 1;
      ZetPunt(nr, bit);
      eenBezet = eenBezet || bit;
    } else if (f_mdi) {
      // Without a port the card's occupancy is derived from the points themselves, so nothing is
      // written back to them.
      TBezet* p = f_mdi->BezetVanNummer(nr);
      eenBezet = eenBezet || (p && p->IsBezet());
    }
  }
  // Being occupied again cancels a release that was still waiting.
  if (eenBezet) {
    KaartBezet = true;
    LosMoment = kGeen;
  } else {
    // Only the change from occupied to free releases the loco. One that was assigned to a card not
    // yet entered stays assigned, since KaartBezet is still false.
    if (KaartBezet && Lok && AutoLos) {
      // With a delay of 2000 and the card free at 10000, LosMoment becomes 12000.
      // ControleerLosMoment clears Lok on its first check after that, provided Vrijgegeven is set
      // by then.
      if (u_varia::VertraagBzt > 0 || !Vrijgegeven) {
        LosMoment = nu + u_varia::VertraagBzt;
      } else {
        Lok = nullptr;
        AutoLos = false;
        LosMoment = kGeen;
      }
    }
    KaartBezet = false;
  }
}

// Combines a report of four points with the other half of the last applied byte. With 0x53 stored
// and Waarde 0x0A, Deel 1 gives 0x5A and another Deel gives 0xA3. The result passes the normal
// filter in ZetWaarde.
void TBezetmelder::ZetHalveWaarde(int Deel, uint8_t Waarde) {
  uint8_t b = LaatsteWaarde.empty() ? 0 : static_cast<uint8_t>(LaatsteWaarde[0]);
  if (Deel == 1)
    b = static_cast<uint8_t>((b & 0xF0) | (Waarde & 0x0F));
  else
    b = static_cast<uint8_t>((b & 0x0F) | ((Waarde * 16) & 0xF0));
  ZetWaarde(std::string(1, static_cast<char>(b)));
}

// Assigns a loco to the card, or empties it when Loc is null; the flags that describe a loco are
// then false too. Does nothing when the block system is off. Vrijgegeven starts at false, so each
// new loco needs its own release.
void TBezetmelder::ZetLok(TLokRij* Loc, bool RichtingInvers, bool Getrokken, bool AutoVrij) {
  if (!u_varia::BlokSysteem) return;
  Lok = Loc;
  RichtingOmgekeerd = RichtingInvers && Loc;
  AutoLos = AutoVrij;
  LosMoment = kGeen;
  Vrijgegeven = false;
  GetrokkenLok = Getrokken && Loc;
  LaatsteLicht = 0;
  // A loco ends the manual test; emptying the card leaves the test as it was.
  if (Loc) HandTest = false;
}

// Null clears whichever loco is assigned. A given loco is removed only if it is still the assigned
// one, so tidying up after an earlier loco cannot take the card from its successor.
void TBezetmelder::WisLok(TLokRij* Loc) {
  if (Loc && Loc != Lok) return;
  Lok = nullptr;
  RichtingOmgekeerd = false;
  GetrokkenLok = false;
  AutoLos = false;
}

void TBezetmelder::ZetVrijgegeven(bool Waarde) {
  if (Waarde == Vrijgegeven) return;
  Vrijgegeven = Waarde;
  // System 7 lets the loco go as soon as the block is released, while a card of system 3 waits for
  // its points to become free. ZetLok also puts Vrijgegeven back to false, ready for the next
  // loco.
  if (u_varia::DigitaalSysteem == 7 && Waarde && Lok && AutoLos) ZetLok(nullptr, false, false, false);
}

// Time spent in the emergency stop must not count: short-circuit timing starts over and a waiting
// release gets its full delay again.
void TBezetmelder::HerstartNaNoodstop() {
  KortSinds = kGeen;
  if (LosMoment != kGeen && u_varia::VertraagBzt != 0)
    LosMoment = u_tick::GeefTickCount() + u_varia::VertraagBzt;
}

// Brings a card to standstill at the start. A "2BK" gets step 0 and its answer is not used. For a
// "DBA" the remembered step, direction and light are reset along with the command, because
// StuurBlokkaart compares with them later.
void TBezetmelder::InitBlokkaart() {
  if (!f_mdi) return;
  if (Soort == "2BK") {
    std::string antwoord;
    f_mdi->VraagBezetmelder(Nummer, 0, antwoord, 1, 1);
    return;
  }
  if (Soort != "DBA") return;
  LaatsteStap = 0;
  LaatsteRichting = 1;
  LaatsteLicht = 0;
  const uint16_t nr = static_cast<uint16_t>(Nummer);
  if (u_varia::DinVersie < 30) {
    f_mdi->DinZetBlokLicht(nr, 0);
    f_mdi->DinStuurBlok(nr, 0, "DA", 0, true, false, {}, 0);
  } else {
    f_mdi->DinZetBlokUit(nr, 1);
  }
  if (Lok) {
    const bool dd = LokDiensten->GeefDecoderSoort(Lok) == "DD";
    if (LokDiensten->IsActief(Lok) || dd) {
      LokDiensten->ZetBlokkaartGestuurd(Lok);
      if (dd) f_mdi->DinBlokPolling(nr, !RichtingOmgekeerd);
    }
  }
}

void TBezetmelder::OntkoppelBlokkaart() {
  if (u_varia::DigitaalSysteem == 7 && f_mdi) f_mdi->DinOntkoppelBlokkaart(static_cast<uint16_t>(Nummer), 2);
}

// Sends a drive command to a system 7 block card. It has three routes: a given output with Loc,
// this card with the data of AndereLoc, or this card with Loc or its own loco. Only the last route
// updates the remembered values and can return true, which tells the caller that the loco's
// current block has GeenVervolgVerwijderLok set.
bool TBezetmelder::StuurBlokkaart(TLokRij* Loc, TLokRij* AndereLoc, uint8_t Licht, int Uitgang) {
  if (u_varia::DigitaalSysteem != 7 || !f_mdi) return false;
  TLokDiensten& ld = *LokDiensten;
  const uint16_t nr = static_cast<uint16_t>(Nummer);
  const bool noodstop = IsNoodstop();
  // Light state: 0 off, 1 moving, 2 forward and 3 backward while standing.
  auto lichtStand = [&](TLokRij* l, bool vooruit) -> uint8_t {
    if (!ld.IsActief(l) || !ld.HeeftLicht(l)) return 0;
    if (!ld.StaatStil(l)) return 1;
    return vooruit ? 2 : 3;
  };
  if (Uitgang > 0 && Loc) {
    f_mdi->DinStuurBlok(static_cast<uint16_t>(Uitgang), ld.GeefAdres(Loc), "DD",
                        noodstop ? 0 : ld.GeefHuidigeStap(Loc), ld.IsVooruit(Loc), ld.HeeftLicht(Loc),
                        ld.GeefFunctieTekst(Loc), Licht);
    return false;
  }
  if (AndereLoc) {
    const bool vooruit = ld.IsVooruit(AndereLoc);
    f_mdi->DinStuurBlok(nr, ld.GeefAdres(AndereLoc), ld.GeefDecoderSoort(AndereLoc),
                        noodstop ? 0 : ld.GeefHuidigeStap(AndereLoc), vooruit, ld.HeeftLicht(AndereLoc),
                        ld.GeefFunctieTekst(AndereLoc), lichtStand(AndereLoc, vooruit));
    return false;
  }
  // Must come before the loco is chosen, as it can clear Lok.
  ControleerLosMoment();
  TLokRij* l = Loc ? Loc : Lok;
  uint8_t stap = 0, richting = 1, lichtstand = 0;
  std::string soort = "DA";
  if (l) {
    stap = ld.GeefGecorrigeerdeStap(l);
    soort = ld.GeefDecoderSoort(l);
    bool vooruit = ld.IsVooruit(l);
    // A "DD" loco keeps its own direction here; for that kind InitBlokkaart gives the inversion to
    // DinBlokPolling instead.
    if (soort != "DD" && RichtingOmgekeerd) vooruit = !vooruit;
    richting = vooruit ? 1 : 0;
    bool lichtVooruit = ld.IsVooruit(l);
    // The lights follow the loco's own direction and not the inverted track direction, except with
    // DinVersie 21.
    if (u_varia::DinVersie == 21 && RichtingOmgekeerd) lichtVooruit = !lichtVooruit;
    lichtstand = lichtStand(l, lichtVooruit);
  } else if (!(HandTest && f_mdi->GeefTestRit(stap, richting))) {
    stap = 0;
    richting = 1;
  }
  // The emergency stop changes the step only; direction and light keep their values.
  if (noodstop) stap = 0;
  bool afmaken = false;
  // With a loco the command is repeated on every call. An empty card is sent something only when a
  // value differs from the last one sent.
  if (l || stap != LaatsteStap || richting != LaatsteRichting || lichtstand != LaatsteLicht) {
    if (u_varia::DinVersie < 30 && (lichtstand != LaatsteLicht || Licht != 0)) f_mdi->DinZetBlokLicht(nr, lichtstand);
    f_mdi->DinStuurBlok(nr, l ? ld.GeefAdres(l) : 0, soort, stap, richting == 1, lichtstand != 0,
                        l ? ld.GeefFunctieTekst(l) : std::string(), 0);
    if (u_varia::DinVersie >= 30 && l && ld.IsAutomatisch(l) && lichtstand == 0) {
      TBlok* huidig = ld.GeefHuidigBlok(l);
      afmaken = huidig && huidig->GeenVervolgVerwijderLok;
    }
    LaatsteStap = stap;
    LaatsteRichting = richting;
    LaatsteLicht = lichtstand;
  }
  f_mdi->ToonBlokkaartWaarde(this, stap, richting, lichtstand);
  return afmaken;
}

// ---- Conversion routines for reporting command stations

void VerwerkTerugmeldModule(int Module, uint8_t Byte1, uint8_t Byte2) {
  // Highest bit first: for module 2, Byte1 0x80 makes point 201 occupied and Byte2 0x01 makes
  // point 216 occupied.
  const int basis = Module * 100 + 1;
  for (int i = 0; i < 8; ++i) ZetPunt(basis + i, (Byte1 >> (7 - i)) & 1);
  for (int i = 0; i < 8; ++i) ZetPunt(basis + 8 + i, (Byte2 >> (7 - i)) & 1);
}

// As VerwerkTerugmeldModule, but lowest bit first: for module 2, Byte1 0x01 is point 201 and Byte2
// 0x80 is point 216.
void VerwerkEcosModule(int Module, uint8_t Byte1, uint8_t Byte2) {
  const int basis = Module * 100 + 1;
  for (int i = 0; i < 8; ++i) ZetPunt(basis + i, (Byte1 >> i) & 1);
  for (int i = 0; i < 8; ++i) ZetPunt(basis + 8 + i, (Byte2 >> i) & 1);
}

// Here a module is a group of 8 points, two to each hundred: module 3 covers 201 to 208 and module
// 4 covers 209 to 216. S88IsEdits selects highest bit first here, the reverse of its effect in
// ZetWaarde.
void VerwerkEPEvent(int Module, uint8_t Byte) {
  const int honderd = (Module - 1) / 2 + 1;
  const int basis = honderd * 100 + (Module % 2 == 1 ? 1 : 9);
  for (int i = 0; i < 8; ++i) {
    const int bit = u_varia::S88IsEdits ? 7 - i : i;
    ZetPunt(basis + i, (Byte >> bit) & 1);
  }
}

// Lowest bit first, with negative numbers for HSI points: bit 0 of Byte1 from module 1 is point
// -101.
void VerwerkHSIModule(int Module, uint8_t Byte1, uint8_t Byte2) {
  const int basis = Module * 100 + 1;
  for (int i = 0; i < 8; ++i) ZetPunt(-(basis + i), (Byte1 >> i) & 1);
  for (int i = 0; i < 8; ++i) ZetPunt(-(basis + 8 + i), (Byte2 >> i) & 1);
}

// Looks only for pressed emergency stop buttons while the stop is on, and leaves the state of the
// points alone. Byte2 forms the upper eight bits, so its bit 0 from module 1 is point -109.
void VerwerkHSIModuleNood(int Module, uint8_t Byte1, uint8_t Byte2) {
  if (!f_mdi || !f_mdi->IsNoodstop()) return;
  const int basis = Module * 100 + 1;
  const uint16_t bits = static_cast<uint16_t>(Byte1 | (Byte2 << 8));
  for (int i = 0; i < 16; ++i)
    if ((bits >> i) & 1) f_mdi->ControleerNoodstopKnop(-(basis + i));
}

// Module 3 with input 2 is point 32; a Stand other than 1 counts as free.
void VerwerkMassothMelding(int Module, int Ingang, int Stand) { ZetPunt(Module * 10 + Ingang, Stand == 1); }

void VraagEPEvents(const TBezetmelder* Module) {
  if (!Module || !f_mdi) return;
  std::string adressen;
  // Two addresses per module, matching the 8-point groups of VerwerkEPEvent: a chain of 3 modules
  // asks for 1 to 6.
  for (int i = 1; i <= 2 * Module->Aantal; ++i) adressen += static_cast<char>(i);
  f_mdi->EPLeesEvents(adressen);
}

// ===========================================================================
// TBezet

TBezet::TBezet() = default;

// Converts the internal running number to the number the user knows, as module, dot and input. HSI
// points are recognised by HsiIngang and get an H: input 17 becomes "H2.01".
std::string TBezet::GetUserNummer() const {
  if (HsiIngang > 0) {
    const int i = HsiIngang - 1;
    return "H" + MetPunt(std::to_string((i / 16 + 1) * 100 + i % 16 + 1), 2);
  }
  const int n = Nummer;
  switch (u_varia::DigitaalSysteem) {
    case 0: case 1: case 4:
      // Eight points per module: n = 9 gives 11, shown as "1.1".
      return MetPunt(std::to_string(((n - 1) / 8) * 10 + (n - 1) % 8 + 1), 1);
    case 3: {
      // Four points per module: n = 5 gives "1.1". Module 0 needs a leading zero, otherwise n = 1
      // would be a single digit without a dot; now it becomes "0.1".
      std::string s = std::to_string(((n - 1) / 4) * 10 + (n - 1) % 4 + 1);
      if (n <= 4) s = "0" + s;
      return MetPunt(std::move(s), 1);
    }
    case 2: case 6: case 8: case 10: case 12: case 13:
      if (u_varia::BztNaamOld) return std::to_string(n);
      // Sixteen points per module: n = 17 gives 201, shown as "2.01".
      return MetPunt(std::to_string(((n - 1) / 16 + 1) * 100 + (n - 1) % 16 + 1), 2);
    case 7:
      return std::to_string(n);
    case 15:
      if (u_varia::BztNaamOld) return std::to_string(n + 1);
      // The running number starts at 0 here: n = 0 gives "1.1" and n = 8 gives "2.1".
      return MetPunt(std::to_string((n / 8 + 1) * 10 + n % 8 + 1), 1);
    default:
      platform::ToonMelding("TBezet.GetUserNummer: aanvullen!!");
      return {};
  }
}

// Goes by way of the user's text, so both forms of the number stay in step. The H becomes a minus
// sign before conversion; a text that cannot be converted gives 0.
int TBezet::GeefNummer() const {
  std::string tekst = GetUserNummer();
  if (!tekst.empty() && tekst[0] == 'H') tekst[0] = '-';
  try {
    return u_prcfil::BezetNaarNummer(tekst);
  } catch (const std::exception&) {
    return 0;
  }
}

// After a free report the point still counts as occupied until VasthoudenTot, as long as there is
// a connection. Bezet itself holds the latest report without this delay.
bool TBezet::IsBezet() const {
  if (Bezet) return true;
  return VasthoudenTot != kGeen && u_varia::TickNu < VasthoudenTot && f_mdi && f_mdi->IsVerbonden();
}

// Passes on the free report that ZetBezet held back, once the delay is over. It has to be called
// repeatedly, or the registered objects never hear that the point is free. True means that the
// delay is still running.
bool TBezet::ControleerVasthouden() {
  if (Bezet || VasthoudenTot == kGeen) return false;
  if (u_varia::TickNu > VasthoudenTot) {
    VerwerkBezetWijziging(false);
    VasthoudenTot = kGeen;
    return false;
  }
  return true;
}

// Entry for each report on this point. The inversion comes first, so everything after it, Bezet
// included, works with the real meaning. Forceer lets one unchanged report through.
void TBezet::ZetBezet(bool Stand) {
  NogNietGemeld = false;
  if (Omgekeerd) Stand = !Stand;
  if (Stand == Bezet && !Forceer) return;
  Bezet = Stand;
  Forceer = false;
  Log(kLogMelder, "Bezetmeldpunt: " + GetUserNummer() + (Stand ? ": bezet" : ": vrij"));
  if (f_mdi) f_mdi->TelMelding(!MeldingBewaakt);

  const int64_t nu = u_tick::GeefTickCount();
  if (u_varia::VertraagBzt > 0) VasthoudenTot = nu + u_varia::VertraagBzt;
  // A point that has just become free and is occupied again within SpookTijd is not examined as a
  // ghost.
  if (!Stand) SpookVanaf = nu + u_varia::SpookTijd;

  if (Lengtemeting) {
    if (!Stand) {
      if (MeetLok) {
        if (LengteStart == kGeen) {
          // The driven distance (km of the prototype) at the model's scale.
          const double afstand = LokDiensten->GeefAfstandTeller(MeetLok) - StartAfstand;
          // Kilometres times 100000 are centimetres, divided by the scale; the rail length is in
          // millimetres. At scale 87, a distance of 0.174 km is 200 cm, and a rail length of 100
          // leaves 190 cm.
          GemetenLengte = RondInt(afstand * 100000.0 / u_varia::SnelSchaalDeler() - Lengtemeting->lengterail * 0.1);
        } else {
          LengteEind = nu;
        }
        // Must run before StartAfstand is cleared; it also ends the measurement if nothing more is
        // to come.
        MeetLengte();
      }
      StartAfstand = 0;
    } else if (Lengtemeting->actief) {
      StartLengteMeting();
    }
  }

  if (Stand)
    VerwerkBezetWijziging(true);
  else if (u_varia::VertraagBzt == 0)
    VerwerkBezetWijziging(false);

  // Comes last, because the ghost check judges blocks and turnouts by their state after they have
  // processed this report.
  ControleerSpook();
}

// Calls everything registered on the point: first Items, the objects that become occupied along
// with it, then Volgers, which wait for or act on a report. Blocks are thus up to date before the
// actions run.
void TBezet::VerwerkBezetWijziging(bool Stand) {
  // The walks go over copies of the lists; before an entry is called it must
  // still be in the live list, so entries that an earlier call removed (and
  // perhaps freed) are passed over, and none is skipped or called twice.
  if (Items) {
    const std::vector<TBezetDoel> kopie = *Items;
    for (const TBezetDoel& item : kopie) {
      if (!Items || std::find(Items->begin(), Items->end(), item) == Items->end()) continue;
      if (auto* b = std::get_if<TBlok*>(&item)) {
        (*b)->ZetMelder(Stand, Nummer);
      } else if (auto* w = std::get_if<Wissels::TWissel*>(&item)) {
        (*w)->ZetBezetBezet(Stand);
      } else if (auto* l = std::get_if<u_bnvar::TLijnen*>(&item)) {
        (*l)->ZetBezet(Stand);
      } else if (auto* s = std::get_if<Wissels::TSein*>(&item)) {
        // A signal is served once. It is taken off the list before the call, so if it registers
        // again during the call, that new entry is kept.
        Wissels::TSein* sein = *s;
        VerwijderUit(Items.get(), item);
        sein->ZetVrijVoorStraat(false);
      } else if (auto* d = std::get_if<Wissels::TDraaischijf*>(&item)) {
        // The turntable names the point with the element layer's own declaration.
        if ((*d)->DraaischijfType == Wissels::dtRoco)
          (*d)->VerwerkSpoorBezet(this, Stand);
        else
          (*d)->ZetBezetMetMelding(Stand);
      } else if (auto* p = std::get_if<TBezet*>(&item)) {
        (*p)->MeetSnelheid(Stand);
      } else if (auto* v = std::get_if<TBezetVolger*>(&item);
                 v && ((*v)->GeefBezetSoort() == TBezetVolger::TSoort::InBlok ||
                       (*v)->GeefBezetSoort() == TBezetVolger::TSoort::HandPunt)) {
        (*v)->BezetWijziging(this, Stand);
      } else {
        platform::ToonMelding("TBezet.VerwerkBezetWijziging: aanvullen!");
      }
    }
  }
  if (Volgers) {
    const std::vector<TBezetDoel> kopie = *Volgers;
    for (const TBezetDoel& volger : kopie) {
      if (!Volgers || std::find(Volgers->begin(), Volgers->end(), volger) == Volgers->end()) continue;
      if (auto* s = std::get_if<Wissels::TSein*>(&volger)) {
        // A waiting signal responds to an occupied report only and stays on the list when the
        // point becomes free.
        if (!Stand) continue;
        Wissels::TSein* sein = *s;
        VerwijderUit(Volgers.get(), volger);
        LokDiensten->VerwijderWachtObject(sein);
        sein->GeefVrij();
      } else if (auto* b = std::get_if<TBlok*>(&volger)) {
        if (f_mdi) f_mdi->VerwerkTableauBlok(*b, Stand);
      } else if (auto* v = std::get_if<TBezetVolger*>(&volger);
                 v && ((*v)->GeefBezetSoort() == TBezetVolger::TSoort::Actie ||
                       (*v)->GeefBezetSoort() == TBezetVolger::TSoort::Tableau ||
                       (*v)->GeefBezetSoort() == TBezetVolger::TSoort::StartLoc)) {
        (*v)->BezetWijziging(this, Stand);
      } else {
        // An entry of an unsupported kind is removed, so it is logged once and not at each change.
        VerwijderUit(Volgers.get(), volger);
        platform::LogRegel("TBezet.VerwerkBezetWijziging: aanvullen!");
      }
    }
  }
}

// Registers an object that becomes occupied with this point; null and duplicates are ignored. With
// AlleenBlok the object is not put on the list, but the links to block and turnouts are still
// made.
void TBezet::VoegItemToe(TBezetDoel Item, bool AlleenBlok) {
  if (IsLeeg(Item)) return;
  if (!AlleenBlok) {
    if (!Items) Items = std::make_unique<std::vector<TBezetDoel>>();
    if (std::find(Items->begin(), Items->end(), Item) == Items->end()) Items->push_back(Item);
  }
  if (auto* b = std::get_if<TBlok*>(&Item)) {
    TBlok* nieuw = *b;
    if (Blok && Blok != nieuw) {
      if (nieuw->OpstelSpoor && f_mdi && f_mdi->IsOpstelGedeeldeMelders(nieuw->OpstelSpoor)) {
        // A group whose blocks share detectors: the point keeps its block
        // and takes no part in ghost reports.
        SpookControle = false;
      } else {
        // Without an ini file the warning is shown as well. Cancel stores the choice, which
        // switches this warning off for later conflicts. Whatever the answer, the newest block
        // becomes the point's block.
        const bool melden = !u_varia::IniFile || u_varia::IniFile->ReadBool("blokbaov", "melding", true);
        if (melden) {
          const int antwoord = platform::Bericht(
              "Bezetmelder " + GetUserNummer() + " komt bij meerdere blokken voor. De blokken zijn: " +
                  Getal(Blok->Nummer) + " en " + Getal(nieuw->Nummer) +
                  ".\n\nJe kan dit herstellen in: \n - onderhouden blokken\n - blokeigenschappen\n"
                  " - tabblad bezetmeldingen\n - optie \"Bezet bij...\"\n\nAls je deze controle niet "
                  "meer wilt uitvoeren, druk dan op \"Annuleer\"",
              platform::BerichtSoort::Waarschuwing, platform::mbOKCancel);
          if (antwoord == platform::mrCancel) {
            if (!u_varia::IniFile || !u_varia::IniFile->WriteBool("blokbaov", "melding", false))
              platform::ToonMelding("Fout bij wegschrijven gegevens in INI-file!");
          }
        }
        Blok = nieuw;
      }
    } else if (!Blok) {
      Blok = nieuw;
    }
  } else if (std::holds_alternative<Wissels::TWissel*>(Item)) {
    // ControleerSpook uses this to judge a point without a block by the claims on its turnouts.
    HeeftWissels = true;
  }
}

// Unlike VoegItemToe this does not look for duplicates: an object added twice is called twice, and
// VerwijderActie takes both entries away.
void TBezet::VoegActieToe(TBezetDoel Object) {
  if (IsLeeg(Object)) return;
  if (!Volgers) Volgers = std::make_unique<std::vector<TBezetDoel>>();
  Volgers->push_back(Object);
}

void TBezet::VerwijderItem(const TBezetDoel& Item) { VerwijderUit(Items.get(), Item); }

void TBezet::VerwijderActie(const TBezetDoel& Object) { VerwijderUit(Volgers.get(), Object); }

// Lists what the point occupies as records of "point,number,label", separated by an escape
// character. Block 5 on point 2.01 gives "2.01,5,Bezet blok: 5". Entries without a number of their
// own pass -1 and get 0 in the middle field.
std::string TBezet::GetItemsOokBezet() const {
  std::string tekst;
  if (!Items) return tekst;
  const std::string gebruiker = GetUserNummer();
  auto voegToe = [&](int nummer, const std::string& label) {
    if (!tekst.empty()) tekst += '\x1B';
    if (nummer == -1) {
      tekst += gebruiker + ",0," + label;
      return;
    }
    tekst += gebruiker + "," + Getal(nummer) + "," + label;
    tekst += nummer > 0 ? " " + Getal(nummer) : std::string(" nog geen nummer toegekend!");
  };
  for (const TBezetDoel& item : *Items) {
    if (auto* b = std::get_if<TBlok*>(&item)) {
      voegToe((*b)->Nummer, "Bezet blok:");
    } else if (auto* w = std::get_if<Wissels::TWissel*>(&item)) {
      voegToe((*w)->WisselNummer, "Bezet wissel:");
    } else if (auto* d = std::get_if<Wissels::TDraaischijf*>(&item)) {
      voegToe((*d)->GetWisselNummer(), "Draaischijf :");
    } else if (auto* v = std::get_if<TBezetVolger*>(&item);
               v && (*v)->GeefBezetSoort() == TBezetVolger::TSoort::HandPunt) {
      voegToe(-1, "Punt een handmatige wisselstraat");
    } else if (std::holds_alternative<Wissels::TSein*>(item) || std::holds_alternative<u_bnvar::TLijnen*>(item) ||
               std::holds_alternative<TBezet*>(item) ||
               (std::holds_alternative<TBezetVolger*>(item) &&
                std::get<TBezetVolger*>(item)->GeefBezetSoort() == TBezetVolger::TSoort::InBlok)) {
      // Not listed.
    } else {
      platform::ToonMelding("TBezet.GetItemsOokBezet: aanvullen!");
    }
  }
  return tekst;
}

// Only blocks, turnouts and followers of kind InBlok count; signals, lines, turntables and manual
// route points do not.
bool TBezet::HeeftBezetItems() const {
  if (!Items) return false;
  for (const TBezetDoel& item : *Items) {
    if (std::holds_alternative<TBlok*>(item) || std::holds_alternative<Wissels::TWissel*>(item)) return true;
    if (auto* v = std::get_if<TBezetVolger*>(&item); v && (*v)->GeefBezetSoort() == TBezetVolger::TSoort::InBlok)
      return true;
  }
  return false;
}

bool TBezet::HeeftNoodstopKnop() const {
  bool gevonden = false;
  if (!Volgers) return false;
  for (const TBezetDoel& volger : *Volgers)
    if (auto* v = std::get_if<TBezetVolger*>(&volger);
        v && (*v)->GeefBezetSoort() == TBezetVolger::TSoort::Actie && (*v)->GeefActieSoort() == 8 &&
        (*v)->IsActief())
      gevonden = true;
  return gevonden;
}

// Repeats the current state to the actions of kind 16 without a change having occurred. An entry
// is looked up in the live list before it is used, since an earlier action may have removed it.
// The state includes the hold time of IsBezet.
void TBezet::MeldBlokkeerActies() {
  if (!Volgers) return;
  const std::vector<TBezetDoel> kopie = *Volgers;
  for (const TBezetDoel& volger : kopie)
    if (auto* v = std::get_if<TBezetVolger*>(&volger);
        v && Bevat(Volgers.get(), volger) && (*v)->GeefBezetSoort() == TBezetVolger::TSoort::Actie &&
        (*v)->GeefActieSoort() == 16)
      (*v)->BezetWijziging(this, IsBezet());
}

// Clears a start state that no report has confirmed. A point set to occupied at the start and not
// inverted gets a free report here; an inverted point that is occupied already matches a free
// input and is left alone.
void TBezet::ZetBeginStand() {
  if (NogNietGemeld && HsiIngang == 0 && Bezet != Omgekeerd) ZetBezet(false);
}

// Gives the point the state that belongs to a free input under the new setting. Both the module
// and the point must be forced, since each would otherwise drop the next, unchanged report.
void TBezet::ZetOmgekeerd(bool Waarde) {
  Omgekeerd = Waarde;
  Bezet = Waarde;
  Forceer = true;
  if (Module) Module->ForceerVolgende();
}

// ---- Measurements

bool TBezet::ControleerLengteMetingen(const u_varfil::TFileLmet* Definitie) {
  // Ties a measurement to this point as its start; a point can have only one. The record is kept
  // by pointer, so it must stay in existence as long as the point uses it.
  if (!Definitie) return false;
  if (Lengtemeting) {
    platform::Bericht("Bezetmeldpunt " + GetUserNummer() +
                          " komt voor bij meerdere lengtemetingen. Dit is niet toegestaan!\nDe volgende "
                          "lengtemeting is hierdoor niet geactiveerd: " + Definitie->omschrijving,
                      platform::BerichtSoort::Fout);
    return false;
  }
  Lengtemeting = Definitie;
  MeetBlok = nullptr;
  VanBlokken.reset();
  NaarBlokken.reset();
  MeetLok = nullptr;
  StartAfstand = 0;
  GemetenLengte = 0;
  GemetenSnelheid = 0;
  SnelheidTijd = LengteStart = LengteEind = kGeen;
  const std::string& tekst = Definitie->findloc;
  auto getal = [](const std::string& s) {
    try {
      return platform::StriktGetal(s);
    } catch (const std::exception&) {
      return 0;
    }
  };
  // The text is either one block number or a list of pairs: "5|6,7|8" means from 5 to 6 or from 7
  // to 8. The two lists run in parallel, so a pair with an unknown block is left out of both.
  if (tekst.find('|') == std::string::npos) {
    if (f_mdi) MeetBlok = f_mdi->ZoekBlok(getal(tekst));
  } else {
    VanBlokken = std::make_unique<std::vector<TBlok*>>();
    NaarBlokken = std::make_unique<std::vector<TBlok*>>();
    for (const std::string& paar : platform::Splits(tekst, ',')) {
      const auto delen = platform::Splits(paar, '|');
      if (delen.size() < 2 || !f_mdi) continue;
      TBlok* van = f_mdi->ZoekBlok(getal(delen[0]));
      TBlok* naar = f_mdi->ZoekBlok(getal(delen[1]));
      if (van && naar) {
        VanBlokken->push_back(van);
        NaarBlokken->push_back(naar);
      }
    }
  }
  return true;
}

// Connects the stored length measurements to their points. An end point for the speed is optional;
// without one the length comes from the loco's distance counter. The points keep pointers to these
// records, so LijstLmet must remain loaded.
void MaakLengtemetingen(TMdiModel& Model) {
  if (!u_varia::Uitgebreid || !u_varfil::LijstLmet) return;
  auto punt = [&Model](const std::string& Tekst, const std::string& Context) -> TBezet* {
    int nummer = 0;
    try {
      nummer = platform::StriktGetal(U_basis::VerwijderBezetPrefix(Tekst));
    } catch (const std::exception&) {
      return nullptr;
    }
    return nummer == 0 ? nullptr : Model.GeefBezet(nummer, Context);
  };
  for (int i = 0; i < u_varfil::LijstLmet->Count(); ++i) {
    const u_varfil::TFileLmet* r = u_varfil::LijstLmet->Records(i);
    const std::string context = "Lengtemeting: " + r->omschrijving;
    TBezet* start = punt(r->bztpunt, context);
    if (!start || !start->ControleerLengteMetingen(r)) continue;
    if (TBezet* eind = punt(r->snelmeet, context)) eind->KoppelSnelheidsmeting(start);
  }
}

// Puts the start point on the list of this end point, so an occupied report here calls
// MeetSnelheid on the start point, which holds all measuring data.
void TBezet::KoppelSnelheidsmeting(TBezet* StartPunt) {
  if (!StartPunt) return;
  VoegItemToe(StartPunt, false);
  StartPunt->SnelheidStart = true;
}

// Finds the loco that has just reached this point and starts its measurement. A run still in
// progress is ended first, so its loco does not stay marked as measuring.
void TBezet::StartLengteMeting() {
  TLokDiensten& ld = *LokDiensten;
  if (MeetLok) {
    ld.ZetMeetrit(MeetLok, false);
    MeetLok = nullptr;
  }
  TLokRij* lok = nullptr;
  TBlok* gebruikt = nullptr;
  // Selects the moment for pairs: normally the loco is still in the first block with the second as
  // its next; with value 2 it has already moved on, and the first block is its previous one.
  const bool richting2 = Lengtemeting->huidigblok == 2;
  if (MeetBlok) {
    TLokRij* l = MeetBlok->Lok;
    if (l && MeetBlok->MeetKlaar && (ld.GeefHuidigBlok(l) == MeetBlok || ld.GeefVolgendBlok(l) == MeetBlok)) {
      lok = l;
      gebruikt = MeetBlok;
    }
  } else if (VanBlokken && NaarBlokken) {
    for (size_t i = 0; i < VanBlokken->size() && i < NaarBlokken->size(); ++i) {
      TBlok* van = (*VanBlokken)[i];
      TBlok* naar = (*NaarBlokken)[i];
      TLokRij* l = van->Lok;
      if (!l) continue;
      if (!richting2 && ld.GeefHuidigBlok(l) == van && ld.GeefVolgendBlok(l) == naar) {
        lok = l;
        gebruikt = ld.GeefVolgendBlok(l);
        break;
      }
      if (richting2 && ld.GeefVorigBlok(l) == van && ld.GeefHuidigBlok(l) == naar) {
        lok = l;
        gebruikt = ld.GeefHuidigBlok(l);
        break;
      }
    }
  }
  SnelheidTijd = LengteStart = LengteEind = kGeen;
  // The length of the previous measurement stays readable until now.
  GemetenLengte = 0;
  if (lok && Lengtemeting->volgendblok && !ld.GeefVolgendBlok(lok)) {
    Log(kLogLengtemeting, "Loc " + ld.GeefLokNummer(lok) + " heeft geen volgend blok gereserveerd in lengtemeting (" +
                              Lengtemeting->omschrijving + ")");
    lok = nullptr;
  }
  if (!lok) {
    StartAfstand = 0;
  } else if (ld.IsNormaalRijdend(lok) || SnelheidStart) {
    StartAfstand = ld.GeefAfstandTeller(lok);
    // With an end point the length is derived from time and speed. Setting LengteStart here is
    // what makes ZetBezet record an end time instead of reading the distance counter.
    if (SnelheidStart && u_varia::SnelSchaalDeler() != 0 && Lengtemeting->lengtesnel != 0) {
      SnelheidTijd = LengteStart = u_tick::GeefTickCount();
      ld.ZetMeetrit(lok, true);
    }
  } else {
    lok = nullptr;
    StartAfstand = 0;
  }
  if (lok) {
    MeetLok = lok;
    Log(kLogLengtemeting, "Loc " + ld.GeefLokNummer(lok) + " start lengtemeting (" + Lengtemeting->omschrijving + ")");
    // A single measuring block is accepted only while MeetKlaar is set, so clearing it prevents a
    // second measurement until it is set again.
    if (gebruikt) gebruikt->MeetKlaar = false;
  }
}

// Ends the run and removes the measuring mark from the loco. GemetenLengte is kept, so the result
// can still be read afterwards.
void TBezet::ResetMeting() {
  StartAfstand = 0;
  GemetenSnelheid = 0;
  SnelheidTijd = LengteStart = LengteEind = kGeen;
  if (MeetLok) LokDiensten->ZetMeetrit(MeetLok, false);
  MeetLok = nullptr;
}

// Null stops whatever measurement is running; a given loco stops only its own.
void TBezet::StopLengteMeting(TLokRij* Loc) {
  if (!MeetLok || (Loc && Loc != MeetLok)) return;
  Log(kLogLengtemeting, "Loc " + LokDiensten->GeefLokNummer(MeetLok) + " door (nood)stop geen lengtemeting");
  ResetMeting();
}

// Runs on the start point when the end point becomes occupied. A distance of 1000 mm at scale 87
// is 0.087 km; covered in 3.6 s, or 0.001 hour, that gives 87 km/h.
void TBezet::MeetSnelheid(bool Stand) {
  if (!Stand || SnelheidTijd == kGeen || !MeetLok || !Lengtemeting) return;
  TLokDiensten& ld = *LokDiensten;
  const std::string loc = "Loc " + ld.GeefLokNummer(MeetLok);
  // The mark set by StartLengteMeting is gone, so the speed was not constant and the calculation
  // would not hold.
  if (!ld.IsMeetrit(MeetLok)) {
    Log(kLogLengtemeting, loc + " heeft niet met constante snelheid gereden");
    ResetMeting();
    return;
  }
  const double uren = static_cast<double>(u_tick::GeefTickCount() - SnelheidTijd) / 3600000.0;
  if (uren == 0) {
    Log(kLogLengtemeting, loc + " geen snelheidmeting; verstreken tijd was 0 tussen bezetmeldpunten!");
    ResetMeting();
    return;
  }
  GemetenSnelheid = Lengtemeting->lengtesnel * static_cast<double>(u_varia::SnelSchaalDeler()) * 0.000001 / uren;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%3.2f", GemetenSnelheid);
  Log(kLogLengtemeting, loc + " gemeten snelheid: " + buf);
  SnelheidTijd = kGeen;
  MeetLengte();
}

// Works out the train length and, where allowed, stores it with the loco. It is called both after
// the speed is known and after the start point becomes free, so it must cope with an incomplete
// measurement.
void TBezet::MeetLengte() {
  if (!MeetLok || !Lengtemeting) return;
  TLokDiensten& ld = *LokDiensten;
  const std::string loc = "Loc " + ld.GeefLokNummer(MeetLok);
  const std::string naam = Lengtemeting->omschrijving;
  int lengte = GemetenLengte;
  if (SnelheidStart && GemetenSnelheid != 0 && LengteStart != kGeen && LengteEind != kGeen &&
      LengteStart < LengteEind) {
    const double uren = static_cast<double>(LengteEind - LengteStart) / 3600000.0;
    // Distance in millimetres less the rail length, then to centimetres: 0.002 hour at 87 km/h and
    // scale 87 is 2000 mm, and a rail length of 100 leaves 190 cm.
    lengte = RondInt((uren * GemetenSnelheid * 1000000.0 / u_varia::SnelSchaalDeler() - Lengtemeting->lengterail) * 0.1);
    GemetenLengte = lengte;
    if (lengte < 1) {
      GemetenSnelheid = 0;
      SnelheidTijd = LengteStart = LengteEind = kGeen;
    }
  }
  if (lengte <= 0) {
    // With the speed known and the train still on the start point, the run stays open. If the
    // point becomes free before the speed is known, both times are set and the length is 0, so the
    // run ends. The train must therefore be longer than the stretch to the end point.
    const bool wachtOpEinde = LengteStart != kGeen && LengteEind == kGeen;
    if (!wachtOpEinde) {
      Log(kLogLengtemeting, loc + " onzinnige lengte: " + Getal(lengte) + "cm (" + naam + ")");
      ResetMeting();
    }
    return;
  }
  Log(kLogLengtemeting, loc + " gemeten lengte: " + Getal(lengte) + "cm (" + naam + ")");
  bool begrensd = false;
  const int maximum = Lengtemeting->maxtreinlengte;
  if (maximum > 0 && lengte > maximum) {
    const std::string tekst =
        loc + " gemeten lengte " + Getal(lengte) + "cm groter dan " + Getal(maximum) + "cm";
    Log(kLogLengtemeting, tekst);
    if (Lengtemeting->meldlanger && f_mdi) f_mdi->VoegMeldingToe(naam + "\n\n" + tekst);
    lengte = maximum;
    begrensd = true;
  }
  const int huidig = ld.GeefTreinlengte(MeetLok);
  int verschil = lengte - huidig;
  // Shortening by more than 2 cm is done by halves: stored 200 and measured 180 gives 190. Growth
  // and a length cut to the maximum are taken over in full.
  if (!begrensd && lengte < huidig - 2) verschil /= 2;
  const int marge = Lengtemeting->afwijking;
  if (marge > 0) {
    // The count, at most 2, tells how well the stored length is confirmed. From 2, a first reading
    // that is too short lowers it to 1 and is ignored; a second lowers it to 0 and is processed. A
    // reading that is too long resets the count and is processed at once.
    int aantal = ld.GeefLengteMetingen(MeetLok);
    if (std::abs(verschil) <= marge) {
      aantal = std::min(aantal + 1, 2);
      ld.ZetLengteMetingen(MeetLok, aantal);
      if (aantal == 2)
        Log(kLogLengtemeting, loc + " twee metingen (" + Getal(lengte) + "cm) vallen binnen de toegestane afwijking");
    } else if (verschil < 0 && aantal > 0) {
      --aantal;
      ld.ZetLengteMetingen(MeetLok, aantal);
      if (aantal > 0) {
        verschil = 0;
        Log(kLogLengtemeting, loc + " nog 1 keer te korte lengte meten");
      } else {
        Log(kLogLengtemeting, loc + ": 2x te kort gemeten -> nu verwerken " + Getal(huidig) + " wordt " +
                                  Getal(huidig + verschil));
      }
    } else if (verschil > 0) {
      ld.ZetLengteMetingen(MeetLok, 0);
    }
  }
  if (verschil != 0) {
    // When the length may not be changed, the log still shows what it would have become.
    const bool toepassen = Lengtemeting->wijzigbijloc && !ld.IsLengteVast(MeetLok) &&
                           (u_varia::TestModus || u_varia::EchtePoort());
    Log(kLogLengtemeting, loc + " treinlengte " + Getal(huidig) + "cm " + (toepassen ? "-->" : "zou worden") + " " +
                              Getal(huidig + verschil) + "cm (" + Getal(verschil) + ")");
    if (toepassen) ld.ZetTreinlengte(MeetLok, huidig + verschil, true);
  }
  ResetMeting();
}

// ---- Ghost reports

bool TBezet::IsSpookBlok(TBlok* B) {
  // True when nothing explains the report in block B, which must not be null. SpookTrein 1 checks
  // all blocks; other values only those whose type has spookbeperkt.
  TLokDiensten& ld = *LokDiensten;
  if (u_varia::SpookTrein != 1 && !(B->BlokType && B->BlokType->spookbeperkt)) return false;
  if (B->IsBezet()) return false;
  if (B->IsVrij() || B->HeeftBezetMelding()) return !B->HeeftLok && B->SpookStatus == 1;
  if (B->Gemarkeerd || B->HeeftLok) return false;
  TLokRij* lok = B->Lok;
  if (!lok) return true;
  TBlok* huidig = ld.GeefHuidigBlok(lok);
  // A moving loco that is in this block, or in one linked to it, explains the report if it also
  // has a previous block.
  const bool opWeg = huidig && (huidig == B || huidig->IsGekoppeld(B, true));
  if (opWeg && ld.GeefVorigBlok(lok) && !ld.StaatStil(lok)) return false;
  return u_varia::SpookUitg && (u_varia::TestModus || u_varia::EchtePoort()) && ld.IsAutomatisch(lok) &&
         ld.IsBlokVanLok(lok, B, true);
}

// Checks whether an occupied point can be explained by a train. The tests that only read settings
// and state come first, since the later ones can move a loco or trigger the emergency stop.
void TBezet::ControleerSpook() {
  if (!SpookControle || u_varia::SpookTrein == 0 || !u_varia::SpookVt || !u_varia::SpookActief) return;
  if ((f_mdi && f_mdi->BedieningGeblokkeerd) || !Bezet || Lok) return;
  if (u_tick::GeefTickCount() < SpookVanaf) return;
  // If a wrongly set turnout or missed detectors explain the report, it is not a ghost. The second
  // check runs only when the first finds nothing.
  if (u_varia::IsWdqDatabase && (MeldWisselVerkeerd() || (f_mdi && f_mdi->ControleerGemisteMelders(this)))) return;
  if (Blok) {
    if (IsSpookBlok(Blok)) MeldSpookmelding(Blok);
    return;
  }
  if (u_varia::SpookTrein != 1) return;
  if (HeeftWissels) {
    // For a point under turnouts, one turnout that is claimed and not itself marked occupied is
    // enough as an explanation.
    bool verklaard = false;
    if (Items)
      for (const TBezetDoel& item : *Items)
        if (auto* w = std::get_if<Wissels::TWissel*>(&item))
          if ((*w)->Claims && !(*w)->Claims->empty() && !(*w)->BezetBezet) verklaard = true;
    if (!verklaard) MeldSpookmelding(nullptr);
  } else if (u_varia::SpookLosBzt) {
    // On system 3 a loco assigned to the point's block card explains the report.
    if (u_varia::DigitaalSysteem != 3 || !(Module && Module->Lok)) MeldSpookmelding(nullptr);
  }
}

// Reports the ghost, with null for a point that is not tied to a block. The emergency stop comes
// first, before any text is put together.
void TBezet::MeldSpookmelding(TBlok* SpookBlok) {
  if (f_mdi && !f_mdi->IsNoodstop() && u_varia::SpookNood) f_mdi->WisselNoodstop();
  const std::string punt = GetUserNummer();
  std::string tekst;
  if (SpookBlok) {
    tekst = "In " + SpookBlok->GeefNaam() + " komt op bezetmeldpunt " + punt + " een spookmelding binnen!";
    SpookBlok->StartKnipperen();
  } else {
    tekst = "Op bezetmeldpunt " + punt + " komt een spookmelding binnen!";
  }
  std::string beschrijving;
  if (Beschrijving) {
    beschrijving = "\n\n" + Beschrijving->oms1;
    if (!Beschrijving->oms2.empty()) beschrijving += "\n" + Beschrijving->oms2;
  }
  if (!u_varia::IsWdqDatabase) {
    Log(kLogSpook, tekst + beschrijving);
    if (u_varia::SpookNood && f_mdi) f_mdi->VoegMeldingToe(tekst + beschrijving);
  } else {
    Log(kLogWdq, "Spookmelding op bezetmeldpunt " + punt +
                     (SpookBlok ? " in blok " + Getal(SpookBlok->Nummer) : std::string()) + "." + beschrijving);
  }
}

// Assumes that a train took the wrong branch and moves its administration to this block. Returns
// true if that was done, in which case the report is explained.
bool TBezet::MeldWisselVerkeerd() {
  if (!Blok || !Blok->IsAlleenMelding()) return false;
  TLokDiensten& ld = *LokDiensten;
  std::vector<TBlok*> herkomsten;
  Blok->ZoekHerkomst(-2, &herkomsten);
  TBlok* dat = nullptr;
  int aantal = 0;
  for (TBlok* b : herkomsten)
    if (b->Lok && !ld.StaatStil(b->Lok) && b->IsUitgangObject(Blok)) {
      dat = b;
      ++aantal;
    }
  // Only one moving loco in a block leading here gives certainty; with none or several, nothing is
  // changed.
  if (aantal != 1) return false;
  TLokRij* lok = dat->Lok;
  const std::string tekst = ld.GeefNaam(lok) + ": wissel na blok " + Getal(dat->Nummer) +
                            " ging verkeerd:  rijdt naar " + Getal(Blok->Nummer);
  Log(kLogWdq, tekst);
  if (u_varia::VexlyToonCorr && f_mdi) f_mdi->VoegMeldingToe(tekst);
  // Release from the last reserved block back; at most one step per block,
  // so a reservation that does not shrink cannot hold the loop.
  const size_t maxStappen = f_mdi ? f_mdi->Blokken.size() + 1 : 1;
  for (size_t i = 0; i < maxStappen; ++i) {
    TBlok* laatste = ld.GeefLaatsteGereserveerdBlok(lok);
    if (!laatste || laatste == ld.GeefHuidigBlok(lok) || laatste == dat) break;
    ld.VrijgevenLaatsteBlok(lok);
  }
  // If the reservation now ends at the block before the turnout, redirecting it is enough.
  // Otherwise the loco is taken off the track, put back in that block and given this one as its
  // next.
  if (ld.GeefLaatsteGereserveerdBlok(lok) == dat) {
    ld.ZetNaarBlok(lok, Blok);
    if (ld.GeefHuidigBlok(lok) == dat) ld.WisRouteLijst(lok);
  } else {
    ld.HaalLokVanBaan(lok);
    ld.VrijgevenObjecten(lok);
    dat->BezetMelders.clear();
    ld.ZetInBlok(lok, dat);
    ld.ZetVolgendBlok(lok, Blok);
  }
  ld.ZetVertrektijd(lok);
  ld.VerwerkLok(lok);
  return true;
}

// ---- Every module and point at once ----

void TMdiModel::ZetBezetStatusBijStart(const std::string& Punten, bool Stand) {
  // Sets Bezet directly and not through ZetBezet, so restoring the start state triggers no log,
  // timers, measurements or calls to registered objects. An item that is not a number is logged
  // and skipped.
  if (Punten.empty()) return;
  for (const std::string& item : platform::Splits(Punten, ',')) {
    if (platform::Trim(item).empty()) continue;
    int nummer = 0;
    try {
      nummer = platform::StriktGetal(item);
    } catch (const std::invalid_argument&) {
      SchrijfLog(1024, "!! " + item + ": geen bezetmeldpunt (Status bezetmeldpunten)");
      continue;
    }
    if (TBezet* punt = GeefBezet(nummer, "Status bezetmeldpunten")) punt->Bezet = Stand;
  }
}

void TMdiModel::InitBlokkaarten() {
  for (TBezetmelder* module : Bezetmelders)
    if (module) module->InitBlokkaart();
}

// After an emergency stop the timers start over and the next reply of each module is applied even
// when it is unchanged.
void TMdiModel::HerstartBezetmelders() {
  for (TBezetmelder* module : Bezetmelders)
    if (module) {
      module->HerstartNaNoodstop();
      module->ForceerVolgende();
    }
}

}  // namespace u_varrdn
