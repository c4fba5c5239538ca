// TSein: aspects, the choice of the aspect for a requested state, the
// commands that set the real signal, coupling with neighbouring and repeating
// signals, routes, and the choice of the picture.
#include "Sein.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <set>

#include "SeinBeeld.h"
#include "ansi.h"
#include "berichten.h"

namespace Wissels {

namespace {

// Accepts an optional sign and decimal digits. Empty text, a lone sign, another character or a
// magnitude above 0xFFFFFFFF gives false and leaves uit untouched. Checking the bound after each
// digit also keeps v far from overflowing 64 bits.
bool LeesGetal(const std::string& s, int64_t& uit) {
  if (s.empty()) return false;
  size_t i = 0;
  bool neg = false;
  if (s[0] == '-' || s[0] == '+') {
    neg = s[0] == '-';
    i = 1;
  }
  if (i >= s.size()) return false;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    if (v > 0xFFFFFFFFLL) return false;
  }
  uit = neg ? -v : v;
  return true;
}

using platform::Splits;

}  // namespace

TSein::TSein(QWidget* parent) : TWisselBasis(parent) {
  // Until VoegStandToe fills a slot, it leads to no aspect, so ZetStraatStand gets Geen from it.
  SlotStand.fill(Geen);
  // Nothing has been sent yet, so LaatstGezonden may not suppress the first command for these
  // positions.
  for (int j = 1; j <= 5; ++j) UitgangNogZenden[j] = true;
  TypeString = "N2BRO";
  setCursor(Qt::ArrowCursor);
  BepaalBeeld();
}

TSein::~TSein() = default;

// ---------------------------------------------------------------------------
// Aspects
// ---------------------------------------------------------------------------

void TSein::VoegStelselToe(uint8_t Stelsel) {
  // Stelsels is used as a set of character codes; the test keeps a system from entering it twice.
  if (!HeeftStandSoort(Stelsel)) Stelsels += static_cast<char>(Stelsel);
}

bool TSein::VerhoogAantalStanden() {
  if (AantalStanden < MaxStanden) ++AantalStanden;
  return HeeftMeerDanTweeStanden();
}

// Appends an aspect at index AantalStanden and files that index under its slot, meaning and speed
// range. The order of the calls therefore fixes the indices that the other methods use. A full
// table ignores the call.
void TSein::VoegStandToe(const TNieuweStand& s) {
  const int n = AantalStanden;
  if (n >= MaxStanden) return;
  // With an aspect table present, BepaalBeeld takes the picture from the table instead of from a
  // fixed BeeldCode.
  VasteBeeldModus = false;
  VoegStelselToe(s.Stelsel);
  if (HeeftStandSoort4()) Dwergsein = Dwergsein || s.Dwerg;
  // Routes ask for a slot, not an index; ZetStraatStand translates through this table.
  if (s.Slot < MaxStanden) SlotStand[s.Slot] = n;
  TSeinGegStand& r = Standen[n];
  r = TSeinGegStand{};
  r.Plaatje = s.Plaatje;
  r.Omschrijving = s.Omschrijving;
  r.Betekenis = static_cast<int8_t>(s.Betekenis);
  r.Id = s.Id;
  r.Om32Waarde = s.Om32Waarde;
  r.VrijeBaan = s.VrijeBaan;
  r.Snelheid = 0;
  // Two fields of two bits: Hp in bits 0 and 1, Vr in bits 2 and 3. Hp 2 with Vr 1 gives 2 + 4 * 1
  // = 6. ToonVoorseinBeeld takes them apart again with the masks 3 and 12.
  r.HpVr = static_cast<uint8_t>((s.Hp & 3) + 4 * (s.Vr & 3));
  r.ExtraGeel = s.ExtraGeel;
  r.BijBeperkingId = s.BijBeperkingId;
  r.MetKeperId = s.MetKeperId;
  r.NaarKopspoorId = s.NaarKopspoorId;
  r.Fahrbegriff6 = s.Fahrbegriff6;
  // These two still hold picture ids here; VerwerkArmseinKoppelingen turns them into table indices
  // once the whole table is filled.
  r.VolgendVeiligStand = s.VolgendVeilig;
  r.VolgendBeperktStand = s.VolgendBeperkt;
  r.VorigBeeldId = s.VorigBeeldId < 0 ? 0 : s.VorigBeeldId;
  // The outputs are consecutive: number 20 gives 20 and 21, and 22 with a third output. The
  // element's own list is set along with the aspect's, because ZendGetoondeStand looks up each
  // aspect output in that list. Number 0 leaves both lists as they are.
  if (s.Nummer != 0) {
    r.Uitgang[1] = s.Nummer;
    r.Uitgang[2] = s.Nummer + 1;
    Uitgang[1] = s.Nummer;
    Uitgang[2] = s.Nummer + 1;
    r.UitgangStand[1] = s.Bit1 ? 1 : 0;
    r.UitgangStand[2] = s.Bit2 ? 1 : 0;
    if (s.DerdeUitgang) {
      r.Uitgang[3] = s.Nummer + 2;
      Uitgang[3] = s.Nummer + 2;
      r.UitgangStand[3] = s.Bit3 ? 1 : 0;
    }
  }
  switch (s.Betekenis) {
    case 0:
      StandVan[ssOnveilig] = n;
      break;
    case 1:
      // The aspect keeps its own speed, so that the choice under a speed
      // limit can compare the restricted aspects by their speeds.
      r.Snelheid = s.Snelheid;
      // A restricted aspect without a speed is the general ssBeperkt. One with a speed goes into
      // the text of speed and index pairs instead: speed 40 at index 3 and speed 60 at index 4
      // give "40,3,60,4".
      if (s.Snelheid == 0) {
        StandVan[ssBeperkt] = n;
      } else {
        if (!SnelheidsStanden.empty()) SnelheidsStanden += ",";
        SnelheidsStanden += std::to_string(s.Snelheid) + "," + std::to_string(n);
      }
      break;
    case 2:
      StandVan[ssVeilig] = n;
      r.Snelheid = s.Snelheid;
      break;
    case 3:
      if (WdqModus) {
        StandVan[ssWisselStraat] = n;
      } else {
        r.Snelheid = s.Snelheid;
        // The first aspect in a range keeps the place. Speed 30 falls in the first range and 31 in
        // the second; 0 or anything above 60 sets neither.
        if (s.Snelheid >= 1 && s.Snelheid <= 30 && RouteStand30 == Geen) RouteStand30 = n;
        if (s.Snelheid >= 31 && s.Snelheid <= 60 && RouteStand60 == Geen) RouteStand60 = n;
      }
      break;
    case 4:
      if (WdqModus) {
        StandVan[ss2Standen] = n;
      } else {
        if (s.Snelheid >= 1 && s.Snelheid <= 30 && BijzonderStand30 == Geen) BijzonderStand30 = n;
        if (s.Snelheid >= 31 && s.Snelheid <= 60 && BijzonderStand60 == Geen) BijzonderStand60 = n;
        // Kept apart by the flag, first one wins: BepaalBeeld uses the flagged aspect, ToonBeeldId
        // the one without.
        if (s.Fahrbegriff6) {
          if (BijzonderMetVlag == Geen) BijzonderMetVlag = n;
        } else if (BijzonderZonderVlag == Geen) {
          BijzonderZonderVlag = n;
        }
      }
      break;
    default:
      break;
  }
  if (s.Onbeveiligd && OnbeveiligdStand == Geen) OnbeveiligdStand = n;
  // Outside WdqModus this entry follows the newest aspect with a meaning other than 0, until a
  // fourth aspect (n = 3) clears it. In WdqModus it was set under meaning 4 above and must stay.
  if (!WdqModus) {
    if (n > 2)
      StandVan[ss2Standen] = Geen;
    else if (s.Betekenis != 0)
      StandVan[ss2Standen] = n;
  }
  AantalStanden = static_cast<uint8_t>(n + 1);
}

// Replaces the ids in the two follow-on references by table indices. Call it once, after the last
// VoegStandToe: a second run would read the indices as ids, and an aspect added later could not be
// found.
void TSein::VerwerkArmseinKoppelingen() {
  for (int i = 0; i < MaxStanden; ++i) {
    TSeinGegStand& r = Standen[i];
    if (r.Leeg()) continue;
    // Skips the aspect itself, so a reference to its own id finds another aspect with that id or
    // ends as Geen.
    auto zoek = [&](int32_t id) {
      for (int k = 0; k < MaxStanden; ++k)
        if (k != i && !Standen[k].Leeg() && Standen[k].Id == id) return k;
      return Geen;
    };
    if (r.VolgendVeiligStand != -1) r.VolgendVeiligStand = zoek(r.VolgendVeiligStand);
    if (r.VolgendBeperktStand != -1) r.VolgendBeperktStand = zoek(r.VolgendBeperktStand);
  }
}

void TSein::ZetUitgangNummer(uint8_t Nr, uint16_t Nummer) {
  // Numbers outside 1 to 5 are ignored; the hint is rebuilt in either case because it shows the
  // outputs.
  if (Nr >= 1 && Nr <= 5) Uitgang[Nr] = Nummer;
  BepaalHint();
}

uint16_t TSein::GeefUitgangNummer(uint8_t Nr) const {
  if (Nr < 1 || Nr > 5) return 0;
  return static_cast<uint16_t>(Uitgang[Nr]);
}

// Gives the lowest index with this id, so with duplicate ids the earlier aspect wins.
// AlleenNietLeeg leaves out unused entries, whose id could otherwise match.
int TSein::EersteMetId(int32_t Id, bool AlleenNietLeeg) const {
  for (int i = 0; i < MaxStanden; ++i)
    if ((!AlleenNietLeeg || !Standen[i].Leeg()) && Standen[i].Id == Id) return i;
  return Geen;
}

// Output configuration text: outputs 1..5 | always all | aspect elements.
void TSein::LeesDrieStands(const std::string& Tekst) {
  std::vector<std::string> el = Splits(Tekst, '|');
  if (el.size() > 19) el.resize(19);
  // Padding to 19 fields lets the fixed indices below work on a short text too.
  el.resize(std::max<size_t>(el.size(), 19));
  // Must be read before the next step removes a leading capital from the same field.
  const bool hccm = platform::KleineLetters(el[0]).find("hccm") != std::string::npos;
  // The first output may carry a capital letter in front: "A12" is read as 12.
  if (!el[0].empty() && el[0][0] >= 'A' && el[0][0] <= 'Z') el[0].erase(0, 1);
  // The fifth output field decides whether the text is usable; unused it must hold a number such
  // as 0, since an empty one ends the reading.
  if (el[4].empty()) {
    if (!hccm) platform::Bericht("!FOUT! Neem contact op met Morvakin en meld: 13422!");
    return;
  }
  for (int i = 1; i <= 5; ++i) {
    int64_t v = 0;
    // An empty field counts as output 0. A field that is no valid number ends the reading, and the
    // outputs already stored keep their new values.
    if (el[i - 1].empty()) {
      v = 0;
    } else if (!LeesGetal(el[i - 1], v) || v < 0 || v > 0x7FFFFFFF) {
      return;
    }
    Uitgang[i] = static_cast<int32_t>(v);
  }
  // Switches the setting on when asked; any other text leaves it as it was.
  if (el[5] == "1") AltijdAlleUitgangen = true;
  // Each field reads as id, states, order. The states text has one digit per element output, and
  // the order text names those outputs by position in the sequence of sending.
  for (int i = 6; i <= 17; ++i) {
    if (el[i].empty()) continue;
    // An element that does not parse ends the processing.
    const std::vector<std::string> d = Splits(el[i], ',');
    int64_t id = 0;
    if (!LeesGetal(d[0], id) || id < 0 || id > 0x7FFFFFFF) return;
    const int a = EersteMetId(static_cast<int32_t>(id));
    // An id without an aspect, or a field without states, is passed over; the fields after it are
    // still read.
    if (a == Geen || d.size() < 2) continue;
    const std::string& standen = d[1];
    std::string volgorde = d.size() >= 3 ? d[2] : std::string();
    // Without an order just the first used output is taken: states "021" give order "2", so one
    // command for output 2.
    if (volgorde.empty()) {
      for (size_t k = 0; k < standen.size(); ++k)
        if (standen[k] != '0') {
          volgorde = std::to_string(k + 1);
          break;
        }
    }
    TSeinGegStand& r = Standen[a];
    // m is the place in the aspect's sending order, p the element output. With states "12" and
    // order "21", place 1 gets output 2 with value 1, and place 2 gets output 1 with value 0.
    for (size_t m = 1; m <= volgorde.size() && m <= 5; ++m) {
      const char c = volgorde[m - 1];
      if (c < '1' || c > '5') return;
      const int p = c - '0';
      if (static_cast<size_t>(p) > standen.size()) continue;
      const char sd = standen[p - 1];
      if (sd < '0' || sd > '9') return;
      if (sd == '0') continue;
      // ZendGetoondeStand casts the number to 16 bits, so a larger one may not get into the
      // aspect.
      if (Uitgang[p] > 65535) return;
      r.Uitgang[m] = Uitgang[p];
      uint8_t st = 0;
      // Digits 1, 2 and 3 become the command values 0, 1 and 7. Digit 0 was skipped above as an
      // output this aspect does not use.
      if (sd == '1')
        st = 0;
      else if (sd == '2')
        st = 1;
      else if (sd == '3')
        st = 7;
      else
        platform::Bericht("TWissel.InitDrieStand nog aanvullen!");
      r.UitgangStand[m] = st;
    }
  }
}

// ---------------------------------------------------------------------------
// Requesting and applying
// ---------------------------------------------------------------------------

void TSein::SetSeinStand(TSeinStand Stand) {
  // While a test holds the signal, requests are dropped unless Geforceerd is set.
  if (TestToestand != 0 && !Geforceerd) return;
  // Without a route aspect, a state the signal lacks is replaced: ssVeilig and ssBeperkt stand in
  // for each other, and a signal of at most two aspects can fall back on ss2Standen. A request
  // that still has no aspect is ignored.
  if (StraatStand == Geen) {
    if (Stand == ssVeilig && StandVan[ssVeilig] == Geen) {
      if (StandVan[ssBeperkt] != Geen)
        Stand = ssBeperkt;
      else if (AantalStanden <= 2 && StandVan[ss2Standen] != Geen)
        Stand = ss2Standen;
    }
    if (Stand == ssBeperkt && StandVan[ssBeperkt] == Geen) {
      if (StandVan[ssVeilig] != Geen)
        Stand = ssVeilig;
      else if (AantalStanden <= 2 && StandVan[ss2Standen] != Geen)
        Stand = ss2Standen;
    }
    if (StandVan[Stand] == Geen) return;
  }
  // Falling to stop wipes what the last passage left behind. It happens just on the change, so
  // values prepared while the signal already stands at stop survive a repeated stop request.
  if (Stand == ssOnveilig && StraatStand == Geen && SeinStand != ssOnveilig) {
    MetCijfer = false;
    Knipper = false;
    VolgendStand = Geen;
    Keper = Kopspoor = ToonFahrbegriff = BlokVlag = false;
    VoorgaandSein = nullptr;
    // A claim made by ZetGeclaimdBlok stays until PasStandToe has let the signal leave stop and
    // dropped this flag.
    if (!BlokGekoppeld) {
      ClaimBlok = nullptr;
      Blok = nullptr;
    }
  }
  const TSeinStand oud = SeinStand;
  // A route aspect overrules the requested state: its meaning 0 gives ssOnveilig, any other
  // ssVeilig. Asking for stop at a signal already at stop takes the ordinary branch instead.
  if (StraatStand != Geen && !Standen[StraatStand].Leeg() && !(Stand == ssOnveilig && SeinStand == ssOnveilig)) {
    const TSeinGegStand& a = Standen[StraatStand];
    SeinStand = a.Betekenis == 0 ? ssOnveilig : ssVeilig;
    int index = StraatStand;
    // The follow-on aspect replaces the route aspect when exactly one of the two references is
    // set; with both or neither there is no choice to make and the route aspect stays.
    if (SeinStand != ssOnveilig && ArmseinVolgend != 0 &&
        ((a.VolgendVeiligStand != -1) != (a.VolgendBeperktStand != -1)))
      index = a.VolgendVeiligStand != -1 ? a.VolgendVeiligStand : a.VolgendBeperktStand;
    PasStandToe(index);
  } else {
    SeinStand = Stand;
    if (StandVan[Stand] != Geen) PasStandToe(StandVan[Stand]);
  }
  // Followers are told just when the signal crosses between stop and not stop.
  // GeefArmseinStraatStand of the follower uses this flag.
  if ((oud == ssOnveilig) != (SeinStand == ssOnveilig) && Volgers)
    for (TSein* v : *Volgers) v->VertakkingOpen = SeinStand != ssOnveilig;
}

// Shows an aspect at once but sends it later. The first call with a new index draws it, three
// equal calls count Wachtteller up to 3, and the fifth sends. A different index in between starts
// over. Test, manual and WdqModus operation skip the wait. Callers must therefore repeat their
// request, or use ToonAspect.
void TSein::PasStandToe(int Index) {
  if (Index < 0 || Index >= MaxStanden) return;
  if (TestToestand == 1 && !Geforceerd) return;
  // StuurStandOpnieuw sets Opnieuw to have the commands sent even if nothing changed.
  bool zenden = Opnieuw;
  const bool bijzonder = IsInTest() || HandBesturing || WdqModus;
  // Records what has been applied, for the comparisons in the next call. GevraagdStand must be set
  // before BepaalBeeld, which derives GetoondStand from it.
  auto toon = [&](int i) {
    GevraagdStand = static_cast<uint8_t>(i);
    BeeldGewijzigd = true;
    VolgendStandToegepast = VolgendStand;
    VolgendWaardeToegepast = VolgendWaarde;
    TypeString = Standen[i].Plaatje.substr(0, 3);
    BepaalBeeld();
    update();
    BepaalHint();
  };
  // Speed choice: the fastest aspect within the limit, each aspect by its own speed.
  if (VolgendStand == Geen && SnelheidsLimiet > 0 && Index == StandVan[ssVeilig] && !IsActiefSoort145() &&
      !Dwergsein && !HeeftStandSoort3() && !HeeftStandSoort5()) {
    // With a limit of 60 and aspects for 40, 60 and 130, the one for 60 wins. At equal speed a
    // later aspect replaces an earlier one if its meaning is 1 or 3, so a restricted or route
    // aspect goes before a clear one listed earlier.
    int best = -1;
    for (int i = 0; i < MaxStanden; ++i) {
      const TSeinGegStand& r = Standen[i];
      if (r.Betekenis < 1 || r.Betekenis > 3) continue;
      const int v = r.Snelheid;
      if (v > best && v <= SnelheidsLimiet) {
        Index = i;
        best = v;
      } else if (v == best) {
        if ((r.Betekenis == 1 && v <= SnelheidsLimiet) || r.Betekenis == 3) Index = i;
      }
    }
  }
  // BeeldGewijzigd stays true from drawing until sending; without it the second call would look
  // unchanged and the wait would never finish.
  const bool ongewijzigd = !BeeldGewijzigd && GevraagdStand == Index && VolgendStandToegepast == VolgendStand &&
                           VolgendWaardeToegepast == VolgendWaarde;
  if (!ongewijzigd) {
    const bool zelfde =
        Kandidaat == Index && VolgendStandToegepast == VolgendStand && VolgendWaardeToegepast == VolgendWaarde;
    if (!zelfde && !bijzonder) {
      Kandidaat = Index;
      Wachtteller = 0;
      toon(Index);
    } else if (Wachtteller < 3 && !bijzonder) {
      ++Wachtteller;
    } else {
      // In these modes the first branch was skipped, so the picture has not been drawn yet.
      if (Geforceerd || TestToestand == 2 || HandBesturing || WdqModus) toon(Index);
      BeeldGewijzigd = false;
      zenden = true;
      // Having left stop, the signal no longer holds on to its claimed block; the next fall to
      // stop then clears it.
      if (SeinStand != ssOnveilig && !BijzondereBesturing) BlokGekoppeld = false;
      // Repeaters change together with the sent aspect, not with the early picture. System 5
      // passes on a state, system 1 the Hp and Vr bits, and system 4 a picture id.
      if (Herhalers) {
        for (TSein* h : *Herhalers) {
          if (HeeftStandSoort5())
            h->ToonStandDirect(SeinStand == ssOnveilig ? ssOnveilig : StraatBeperkt ? ssBeperkt : ssVeilig);
          else if (HeeftStandSoort1())
            h->ToonVoorseinBeeld(Standen[GetoondStand].HpVr);
          else if (HeeftStandSoort4())
            HerhaalZwitsers(h);
        }
      }
      if (MeldKeuze) MeldGekozen();
    }
  }
  if (zenden) ZendGetoondeStand();
}

// Sends the aspect in GetoondStand, which BepaalBeeld may have refined from the requested one.
// There are three ways: one value for the whole aspect, one output for stop or not stop, or a
// series of outputs.
void TSein::ZendGetoondeStand() {
  const TSeinGegStand& a = Standen[GetoondStand];
  // A negative value means the aspect has none and is passed on as 0xFFFF.
  const uint16_t om32 = a.Om32Waarde < 0 ? 0xFFFF : static_cast<uint16_t>(a.Om32Waarde);
  if (FunctieDecoderSoort == 10 && a.Om32Waarde != -1) {
    ZendOpdracht(GeefUitgangNummer(1), 1, false, false, 0, 0, om32, 0, false);
    return;
  }
  if (Aansturing == 1) {
    if (Uitgang[1] == 0) return;
    uint8_t waarde;
    // Test and manual choices call PasStandToe directly and leave SeinStand as it was, so here the
    // shown aspect decides.
    if (IsInTest() || HandBesturing || IsActiefSoort145())
      waarde = GetoondStand == StandVan[ssOnveilig] ? 0 : 1;
    else
      waarde = SeinStand == ssOnveilig ? 0 : 1;
    ZendOpdracht(GeefUitgangNummer(1), 1, FoutAangesloten, false, waarde, 0, 255, 0, false);
    return;
  }
  bool iets = false;
  for (int j = 1; j <= 5; ++j) {
    // The first empty place ends the aspect's list.
    if (a.Uitgang[j] <= 0) break;
    // k is the place of this output in the element's own list. LaatstGezonden is kept by that
    // place, since aspects may list the same outputs in a different order. An output missing from
    // the list is skipped.
    int k = 0;
    for (int q = 1; q <= 5; ++q)
      if (Uitgang[q] == a.Uitgang[j]) {
        k = q;
        break;
      }
    if (k == 0) continue;
    // A command equal to the last one for that output is left out. An aspect with a single output
    // is sent regardless, as are the cases where a setting or a resend asks for it.
    if (!AltijdZenden && !AltijdAlleUitgangen && !Opnieuw && !UitgangNogZenden[j] &&
        a.UitgangStand[j] == LaatstGezonden[k] && a.Uitgang[2] != 0)
      continue;
    ZendOpdracht(static_cast<uint16_t>(a.Uitgang[j]), static_cast<uint8_t>(k), FoutAangesloten, IsLatchKaart,
                 a.UitgangStand[j], 0, om32, 1, false);
    LaatstGezonden[k] = a.UitgangStand[j];
    UitgangNogZenden[j] = false;
    iets = true;
  }
  // A latch card gets one closing command after the outputs, and none if no output was sent.
  if (IsLatchKaart && iets) ZendOpdracht(0, 1, false, true, 0, 0, 255, 2, false);
  if (iets) NogNietGezonden = false;
}

void TSein::StuurStandOpnieuw() {
  // Opnieuw makes PasStandToe send without waiting and ZendGetoondeStand skip its comparison. It
  // must be off again afterwards, or later calls would keep sending.
  Opnieuw = true;
  SetSeinStand(SeinStand);
  Opnieuw = false;
}

// TestToestand goes 0, 1, 2, 0. In 1 PasStandToe refuses unforced changes; 2 lets the saved aspect
// through, is drawn and sent at once, and then normal operation resumes. A second save during a
// test is ignored, so the saved aspect is not overwritten by a test aspect.
void TSein::BewaarHerstelStand(bool Bewaren) {
  if (Bewaren) {
    if (TestToestand == 0) {
      TestToestand = 1;
      Bewaard = GevraagdStand;
    }
  } else if (TestToestand == 1) {
    TestToestand = 2;
    PasStandToe(Bewaard);
    TestToestand = 0;
  }
}

void TSein::KiesStandHandmatig(uint8_t Index) {
  if (!HandBesturing) return;
  // Geforceerd gets the choice past a running test and must be cleared right after, or ordinary
  // requests would pass too.
  Geforceerd = true;
  PasStandToe(Index);
  Geforceerd = false;
}

void TSein::ZetAlleUitgangenTeZenden() {
  for (int j = 1; j <= 5; ++j) UitgangNogZenden[j] = true;
}

// Takes over a state without PasStandToe, so no command is sent and the waiting count does not
// move.
void TSein::ZetNetwerkStand(uint16_t Limiet, TSeinStand Stand, uint8_t Index) {
  SnelheidsLimiet = Limiet;
  SeinStand = Stand;
  GetoondStand = Index;
  BepaalBeeld();
  update();
  BepaalHint();
}

void TSein::MeldGekozen() {
  if (!OntwerpModus) Stuur(WM_SeinGekozen, Id, GetoondStand);
}

void TSein::HermeldGekozen() {
  if (MeldKeuze) MeldGekozen();
}

// ---------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------

std::string TSein::MaakSeinNummers(bool MetRichting) const {
  if (Uitgang[1] == 0) return "";
  // The two spaces matter to SeinNummersPlusRichting, which takes the last character as the
  // direction and strips the spaces from the number.
  if (!MetRichting || Aansturing == 1 || IsLatchKaart)
    return std::to_string(Uitgang[1]) + (MetRichting ? "  " : "");
  std::vector<std::string> items;
  // Gathers the outputs of all aspects, each combination once: "20=A/20=R/21=A". Value 1 is
  // written as A, any other as R.
  for (int i = 0; i < MaxStanden; ++i) {
    const TSeinGegStand& r = Standen[i];
    for (int j = 1; j <= 5; ++j) {
      if (r.Uitgang[j] <= 0) continue;
      std::string it = std::to_string(r.Uitgang[j]) + (r.UitgangStand[j] == 1 ? "=A" : "=R");
      bool al = false;
      for (const auto& x : items) al = al || x == it;
      if (!al) items.push_back(it);
    }
  }
  std::string s;
  for (size_t i = 0; i < items.size(); ++i) s += (i ? "/" : "") + items[i];
  return s;
}

// Gives number and direction in turn, separated by character 0x1B: "20=A/21=R" becomes 20, A, 21,
// R. A signal listed by its number alone gets a space as direction.
std::string TSein::SeinNummersPlusRichting() const {
  const std::string t = MaakSeinNummers(true);
  if (t.empty()) return "";
  std::string uit;
  for (const std::string& it : Splits(t, '/')) {
    if (it.empty()) continue;
    const char laatste = it.back();
    std::string nummer = it;
    const size_t is = nummer.find('=');
    if (is != std::string::npos)
      nummer = nummer.substr(0, is);
    else
      while (!nummer.empty() && nummer.back() == ' ') nummer.pop_back();
    if (!uit.empty()) uit += '\x1B';
    uit += nummer + '\x1B' + laatste;
  }
  return uit;
}

void TSein::BepaalHint() {
  std::string t = "Nummer " + std::to_string(Uitgang[1]);
  LogTekst = "Sein: " + TekenUitgangNummer(Uitgang[1]);
  for (int j = 2; j <= 5; ++j)
    if (Uitgang[j] >= 1) {
      t += "/" + std::to_string(Uitgang[j]);
      LogTekst += "/" + TekenUitgangNummer(Uitgang[j]);
    }
  MakeHintFunctieSoort(t, "\r");
  MakeHintFunctieSoort(LogTekst, "\n");
  std::string h = ToonHint ? t : "";
  // At run time the description of the shown aspect comes first, with the numbers below it after a
  // blank line. If ToonHint is off the description stands alone.
  if (IsRunTime() || Id == -1) {
    if (!h.empty()) h = "\r\r" + h;
    h = Standen[GetoondStand].Omschrijving + h;
  }
  ZetHint(h);
}

// ---------------------------------------------------------------------------
// Mouse, dragging
// ---------------------------------------------------------------------------

void TSein::VoerMuisActieUit(QObject*, TMouseButton Button, TShiftState Shift, int, int, QPoint CursorPos) {
  if (Button == TMouseButton::mbLeft) {
    if (OntwerpModus || IsInTest() || HandBesturing) {
      // With more than two aspects a menu opens instead of stepping on. Menu item i belongs to
      // aspect i, so unused aspects are hidden rather than removed.
      if (HandBesturing && AantalStanden > 2 && KeuzeMenu) {
        const QList<QAction*> acties = KeuzeMenu->actions();
        for (int i = 0; i < MaxStanden && i < acties.size(); ++i) {
          const std::string& o = Standen[i].Omschrijving;
          // Just the first line of the description fits the menu item.
          acties[i]->setText(platform::NaarQString(o.substr(0, o.find('\n'))));
          acties[i]->setVisible(!Standen[i].Plaatje.empty());
          acties[i]->setCheckable(true);
          acties[i]->setChecked(i == GetoondStand);
        }
        // The menu carries the signal it was opened for.
        KeuzeMenu->setProperty("PopupComponent", QVariant::fromValue<QObject*>(this));
        KeuzeMenu->popup(QCursor::pos());
        return;
      }
      int volgende = GetoondStand;
      // Looks for the next aspect with a picture, wrapping past the end of the table. The last
      // step returns to the current aspect, so a signal with one aspect chooses itself.
      for (int k = 1; k <= MaxStanden; ++k) {
        const int i = (GetoondStand + k) % MaxStanden;
        if (!Standen[i].Plaatje.empty()) {
          volgende = i;
          break;
        }
      }
      Geforceerd = true;
      PasStandToe(volgende);
      Geforceerd = false;
      return;
    }
    // The modifier sets are compared exactly: with Ctrl added to Shift the aspect is resent, with
    // Shift alone dragging starts, provided the signal has a number.
    if (Shift == (platform::ssShift | platform::ssCtrl | platform::ssLeft))
      StuurStandOpnieuw();
    else if (Shift == (platform::ssShift | platform::ssLeft) && Uitgang[1] != 0)
      BeginSlepen();
    return;
  }
  if (Button == TMouseButton::mbRight) {
    // While a route holds the signal, the release menu replaces the ordinary one.
    if (VrijgaveMenu && StraatStand != Geen) {
      VrijgaveMenu->setProperty("PopupComponent", QVariant::fromValue<QObject*>(this));
      VrijgaveMenu->popup(QCursor::pos());
    } else {
      ToonPopup(CursorPos);
    }
  }
}

// Compares just the second character of the types, so the direction in the third does not count.
// Texts shorter than two characters count as equal.
bool TSein::TypeVerschilt(const std::string& Tekst, TWisselType) const {
  return Tekst.size() >= 2 && TypeString.size() >= 2 && Tekst[1] != TypeString[1];
}

bool TSein::VerwerkSlepenOver(QObject* Bron) {
  if (!OntwerpModus) return false;
  auto* s = dynamic_cast<TSein*>(Bron);
  return s && s != this && !TypeVerschilt(s->TypeString, wtGeen);
}

void TSein::VerwerkNeerzetten(TWisselPre* BronElement) {
  auto* bron = dynamic_cast<TSein*>(BronElement);
  if (!bron || bron == this) return;
  bool gewijzigd = false;
  // A signal without an identity takes that of the source and so always continues in the branch
  // for equal identities, where at most the direction is copied.
  if (SeinID == -1) {
    SeinID = bron->SeinID;
    Stuur(WM_ElementVerplaatst);
  }
  if (SeinID == bron->SeinID) {
    if (bron->Richting != Richting) {
      WijzigPlaatsing(Pagina, x(), y(), std::string(1, bron->Richting), false, true);
      SeinStand = bron->SeinStand;
      SetSeinStand(bron->SeinStand);
      gewijzigd = true;
    }
  } else {
    // A different identity means the target becomes a copy of the source in type, picture and
    // outputs, but keeps its own direction, or gets B if it has none.
    IsLosVoorSein = bron->IsLosVoorSein;
    ZetTypeString(bron->TypeString);
    SeinID = bron->SeinID;
    LeesSeinCode(bron->BeeldCode);
    SnelheidsNummer = bron->SnelheidsNummer;
    Aansturing = bron->Aansturing;
    NeemSeinOver(bron);
    WijzigPlaatsing(Pagina, x(), y(), std::string(1, Richting ? Richting : 'B'), false, true);
    gewijzigd = true;
  }
  if (gewijzigd) Stuur(WM_ElementVerplaatst);
}

// ---------------------------------------------------------------------------
// Neighbours, repeaters, routes
// ---------------------------------------------------------------------------

uint8_t TSein::GeefHpWaarde() const {
  // The value is 1 for stop, 2 for clear and 3 for restricted; a speed limit also gives 3 and is
  // tested before the state. A signal of two aspects passes on VolgendWaarde while it is not at
  // stop. BepaalBeeld subtracts 1 to get the stored Hp bits.
  if (AantalStanden == 2) return SeinStand != ssOnveilig ? static_cast<uint8_t>(VolgendWaarde) : 1;
  if (SeinStand == ssBeperkt || SnelheidsLimiet > 0) return 3;
  if (SeinStand == ssVeilig) return 2;
  return 1;
}

int32_t TSein::GeefGetoondBeeldId() const {
  if (AantalStanden == 2) return 0;
  return Standen[GetoondStand].Id;
}

namespace {
// Meanings 1 and 4 count as restricted and 2 as clear; all others, including 3, give stop.
uint8_t StandVanBetekenis(int b) {
  switch (b) {
    case 1:
    case 4:
      return ssBeperkt;
    case 2:
      return ssVeilig;
    default:
      return ssOnveilig;
  }
}
}  // namespace

uint8_t TSein::GeefStandVanBeeld() const { return StandVanBetekenis(Standen[GetoondStand].Betekenis); }

uint8_t TSein::GeefArmseinStraatStand() const {
  // A closed branch reports stop, as does a missing or invalid route aspect.
  if (ArmseinStraatStand < 0 || ArmseinStraatStand >= MaxStanden || !VertakkingOpen) return ssOnveilig;
  return StandVanBetekenis(Standen[ArmseinStraatStand].Betekenis);
}

// Determines the picture id that the preceding signal T should show because of this one; 0 means
// no demand.
int32_t TSein::GeefBeeldVoorVoorgaand(const TSein* T) const {
  const TSeinGegStand& A = Standen[GetoondStand];
  int32_t R = 0;
  if (!T) return 0;
  // System 2 looks in T's own table: a limit of 40 takes the aspects for 30, a limit of 60 those
  // for 60. An extra yellow here goes before the route aspect, provided T has such an aspect.
  if (HeeftStandSoort2() && T->SnelheidsLimiet > 0) {
    const int route = T->SnelheidsLimiet < 60 ? T->RouteStand30 : T->RouteStand60;
    if (route != Geen) R = T->Standen[route].Id;
    const int bijz = T->SnelheidsLimiet < 60 ? T->BijzonderStand30 : T->BijzonderStand60;
    if (bijz != Geen && A.ExtraGeel) R = T->Standen[bijz].Id;
  }
  if (R == 0) {
    // An aspect without free track always passes on its reference. With free track it does so just
    // for a block flag in system 0, or for a restricted aspect under a limit that T does not have.
    if (!A.VrijeBaan) {
      R = A.VorigBeeldId;
    } else if (BlokVlag && (T->SnelheidsLimiet == 0 || T->SnelheidsLimiet > 40)) {
      if (HeeftStandSoort0()) R = A.VorigBeeldId;
    } else if (T->SnelheidsLimiet == 0 && SnelheidsLimiet > 0 && A.Betekenis == 1) {
      R = A.VorigBeeldId;
    }
  }
  // In system 0 a speed limit on T cancels the demand unless this signal is at stop or shows its
  // unsecured aspect with meaning 4.
  if (R > 0 && T->SnelheidsLimiet > 0 && HeeftStandSoort0() && A.Betekenis != 0) {
    if (!(A.Betekenis == 4 && OnbeveiligdStand == GetoondStand)) R = 0;
  }
  return R;
}

void TSein::HerstelVolgendBeeld() {
  MetCijfer = false;
  Knipper = false;
}

void TSein::KiesBeeldNaVolgend(int32_t Id) {
  // Id 0 or an unknown id falls back on the general restricted aspect, which may be absent as
  // well.
  VolgendStand = Id > 0 ? EersteMetId(Id) : Geen;
  if (VolgendStand == Geen) VolgendStand = StandVan[ssBeperkt];
  if (VolgendStand != Geen && VoorgaandSein && SnelheidsLimiet > 0 &&
      SnelheidsLimiet == VoorgaandSein->SnelheidsLimiet && HeeftStandSoort3()) {
    // Follow the restriction references; a loop in them ends the search at
    // the first aspect that comes up a second time.
    std::set<int> gezien{VolgendStand};
    bool verder = true;
    while (verder) {
      verder = false;
      // Each step looks for an aspect whose restriction reference names the current id. From id 5,
      // an aspect with reference 5 and id 8 is taken, and the next round looks for reference 8.
      const int32_t doel = Standen[VolgendStand].Id;
      for (int i = 0; i < MaxStanden; ++i) {
        if (Standen[i].Leeg() || Standen[i].BijBeperkingId != doel) continue;
        if (gezien.count(i)) break;
        gezien.insert(i);
        VolgendStand = i;
        verder = true;
        break;
      }
    }
  }
  // Digit and blinking belong to the follow-on picture applied before and must not carry over to
  // another one.
  if (VolgendStandToegepast >= 0 && VolgendStandToegepast != VolgendStand) HerstelVolgendBeeld();
}

void TSein::KiesOnbeveiligdeStand() {
  if (OnbeveiligdStand != Geen && OnbeveiligdStand != VolgendStand) {
    VolgendStand = OnbeveiligdStand;
    if (VolgendStandToegepast >= 0 && VolgendStandToegepast != VolgendStand) HerstelVolgendBeeld();
  }
}

// Shows and sends an aspect in one go. The first call draws it; setting the count to 3 then makes
// the second call send instead of wait. Where the first call has already sent, the second finds
// nothing changed.
void TSein::ToonAspect(int i) {
  PasStandToe(i);
  Wachtteller = 3;
  Kandidaat = i;
  PasStandToe(i);
}

void TSein::ToonStandDirect(TSeinStand Stand) {
  int i = StandVan[Stand];
  // A signal with just one of the two uses it for both.
  if (i == Geen && (Stand == ssVeilig || Stand == ssBeperkt)) i = StandVan[Stand == ssVeilig ? ssBeperkt : ssVeilig];
  if (i == Geen) return;
  ToonAspect(i);
}

void TSein::ToonVoorseinBeeld(int HpVr) {
  if (!IsLosVoorSein || HpVr < 0) return;
  int W;
  bool iets;
  // With KoppelStandVoor the main signal's Hp bits move to the Vr place, otherwise its Vr bits are
  // used. HpVr 6 (Hp 2, Vr 1) gives W = 8 in the first case and 4 in the second.
  if (KoppelStandVoor != 0) {
    W = (HpVr & 3) * 4;
    iets = true;
  } else {
    W = HpVr & 12;
    iets = HpVr != 0;
  }
  int terugval = Geen;
  for (int i = 0; i < MaxStanden; ++i) {
    const TSeinGegStand& r = Standen[i];
    if (r.Leeg() || (r.HpVr & 12) != W) continue;
    if (r.Betekenis == 0 && terugval == Geen) terugval = i;
    // A nonzero W takes the first match. W = 0 is ambiguous and needs the meaning: 0 if there was
    // something to announce, 4 if HpVr was entirely 0. Failing that, the first matching stop
    // aspect is used.
    if (W > 0 || (iets && r.Betekenis == 0) || (!iets && r.Betekenis == 4)) {
      ToonAspect(i);
      return;
    }
  }
  if (terugval != Geen) ToonAspect(terugval);
}

void TSein::HerhaalZwitsers(TSein* H) {
  if (!H) return;
  const TSeinGegStand& a = Standen[GetoondStand];
  // An uncoupled repeater announces what follows this signal, so it gets VolgendWaarde; at stop,
  // or when coupled, it gets this signal's own picture.
  if (H->KoppelStandVoor == 0 && a.Betekenis != 0)
    H->ToonBeeldId(VolgendWaarde, a.Fahrbegriff6);
  else
    H->ToonBeeldId(a.Id, false);
}

void TSein::ToonBeeldId(int32_t BeeldId, bool Vlag) {
  if (!IsLosVoorSein || BeeldId < 0) return;
  if (Vlag && BijzonderZonderVlag != Geen) {
    ToonAspect(BijzonderZonderVlag);
    return;
  }
  int terugval = Geen;
  for (int i = 0; i < MaxStanden; ++i) {
    const TSeinGegStand& r = Standen[i];
    if (r.Leeg()) continue;
    // Id 0 is accepted just for a stop aspect, since other aspects may carry 0 as well.
    if (r.Id == BeeldId && (BeeldId > 0 || r.Betekenis == 0)) {
      ToonAspect(i);
      return;
    }
    // The fallback compares the Vr bits in place, without shifting, so just the ids 0, 4, 8 and 12
    // can match.
    if (r.Betekenis == 0 && terugval == Geen && (r.HpVr & 12) == BeeldId) terugval = i;
  }
  if (terugval != Geen) ToonAspect(terugval);
}

void TSein::VoegHerhalerToe(TSein* H) {
  if (!H) return;
  if (!Herhalers) Herhalers = std::make_unique<std::vector<TSein*>>();
  for (TSein* s : *Herhalers)
    if (s == H) return;
  Herhalers->push_back(H);
  // The new repeater gets the current picture at once; otherwise it would wait for this signal's
  // next sent aspect.
  if (HeeftStandSoort1())
    H->ToonVoorseinBeeld(Standen[GetoondStand].HpVr);
  else if (HeeftStandSoort4())
    HerhaalZwitsers(H);
}

// Adds a follower once. Its VertakkingOpen is not set here but at the next change between stop and
// not stop in SetSeinStand.
void TSein::VoegVolgerToe(TSein* V) {
  if (!V) return;
  if (!Volgers) Volgers = std::make_unique<std::vector<TSein*>>();
  for (TSein* s : *Volgers)
    if (s == V) return;
  Volgers->push_back(V);
}

void TSein::ZetVrijVoorStraat(bool Open) {
  if (Open == StraatOpen) return;
  StraatOpen = Open;
  if (Open) {
    // A route aspect has already been chosen through ZetStraatStand, so no general aspect is
    // requested.
    if (StraatStand != Geen) return;
    if (OnbeveiligdStand != Geen) {
      VolgendStand = OnbeveiligdStand;
      VolgendWaarde = OnbeveiligdStand;
    }
    // A dwarf signal along the route shows clear; the last one, and any signal that is no dwarf,
    // shows restricted.
    SetSeinStand(Dwergsein && !LaatsteVanStraat ? ssVeilig : ssBeperkt);
  } else if (HandBesturing) {
    SetSeinStand(ssOnveilig);
  }
}

void TSein::ZetStraatStand(int Slot) {
  // The request is compared with the slot asked for before, not with the
  // aspect index that slot gave.
  const int slot = Slot >= 0 && Slot < MaxStanden ? Slot : Geen;
  // A repeated slot is ignored. Asking for Geen is still carried out if a route aspect is left
  // over.
  if (slot == StraatSlot && (slot != Geen || StraatStand == Geen)) return;
  StraatSlot = slot;
  if (slot != Geen) {
    // This just stores the aspect; SetSeinStand applies it at the next request. A slot that was
    // never filled gives Geen.
    StraatStand = SlotStand[slot];
    setCursor(Qt::PointingHandCursor);
  } else {
    StraatStand = Geen;
    StraatBeperkt = false;
    ArmseinVolgend = 0;
    setCursor(Qt::ArrowCursor);
  }
}

void TSein::ZetGeclaimdBlok(u_varrdn::TBlok* b) {
  ClaimBlok = b;
  // Claiming null clears the block but leaves the coupling flag alone; GeefVrij takes that off.
  if (b) BlokGekoppeld = true;
}

void TSein::GeefVrij() {
  ClaimBlok = nullptr;
  Blok = nullptr;
  BlokGekoppeld = false;
  // The route aspect must go before ZetVrijVoorStraat: in manual operation that call requests
  // stop, and SetSeinStand would otherwise apply the route aspect again.
  ZetStraatStand(Geen);
  // Repeated here because ZetStraatStand returns early when no route aspect was set.
  StraatBeperkt = false;
  ArmseinVolgend = 0;
  ArmseinStraatStand = Geen;
  ZetVrijVoorStraat(false);
}

// The flag counts the next time BepaalBeeld runs and lasts until the signal falls to stop.
void TSein::ZetKeper() {
  if (Keper) return;
  Keper = true;
  update();
}

void TSein::ZetKopspoor() {
  if (Kopspoor) return;
  Kopspoor = true;
  update();
}

void TSein::ZetToonFahrbegriff(bool Waarde) {
  if (Waarde == ToonFahrbegriff) return;
  ToonFahrbegriff = Waarde;
  update();
}

bool TSein::ZetBlokVlag() {
  if (!HeeftStandSoort0()) return false;
  BlokVlag = true;
  return true;
}

// ---------------------------------------------------------------------------
// Picture
// ---------------------------------------------------------------------------

void TSein::SetSnelheidsNummer(uint8_t Waarde) {
  // Brings the number to one of the digits 0, 4, 6 or 8: 5 becomes 6, 7 becomes 8, and 1 to 4 or
  // anything above 8 becomes 4.
  uint8_t n;
  if (Waarde == 0)
    n = 0;
  else if (Waarde == 5 || Waarde == 6)
    n = 6;
  else if (Waarde == 7 || Waarde == 8)
    n = 8;
  else
    n = 4;
  if (Waarde == SnelheidsNummer || n == SnelheidsNummer) return;
  SnelheidsNummer = n;
  BepaalBeeld();
  update();
}

void TSein::SetSeinTypeString(const std::string& Tekst) {
  if (Tekst == TypeString) return;
  // Leading S and * characters are no part of the type. Three or more remaining characters give
  // the type; a shorter rest changes just the direction, with a space for an empty one.
  size_t b = 0;
  while (b < Tekst.size() && (Tekst[b] == 'S' || Tekst[b] == '*')) ++b;
  const std::string rest = Tekst.substr(b);
  if (rest.size() >= 3)
    TypeString = rest.substr(0, 3);
  else
    Richting = rest.empty() ? ' ' : rest[0];
  BepaalBeeld();
  // A signal of at most two aspects has no separate restricted state.
  if (SeinStand == ssBeperkt && AantalStanden <= 2) SeinStand = ssVeilig;
  update();
}

void TSein::LeesSeinCode(const std::string& Code) {
  // The code holds the type in characters 1 to 3, the direction being the third, the speed digit
  // in the sixth and K for blinking in the seventh. The last two may be absent.
  if (Code.size() < 5) return;
  VasteBeeldModus = true;
  BeeldCode = Code;
  // Keeps the setters below from building a picture out of half the code; BepaalBeeld runs once at
  // the end.
  BeeldVast = true;
  Richting = Code[2];
  SetSeinTypeString(Code.substr(0, 3));
  uint8_t cijfer = 0;
  if (Code.size() >= 6) {
    if (Code[5] < '0' || Code[5] > '9')
      throw std::invalid_argument("'" + Code.substr(5, 1) + "' is geen geldige integer waarde");
    cijfer = static_cast<uint8_t>(Code[5] - '0');
  }
  SetSnelheidsNummer(cijfer);
  Knipper = Code.size() >= 7 && Code[6] == 'K';
  BeeldVast = false;
  BepaalBeeld();
  update();
}

void TSein::ZetKnipperend(bool Waarde) {
  if (Waarde == Tegenspoor) return;
  Tegenspoor = Waarde;
  Knipper = Waarde;
  BepaalBeeld();
  update();
}

// Works out the shown aspect, the picture code and the widget's size. The first letter of the code
// selects the rules, and some of these replace GetoondStand, which also changes what
// ZendGetoondeStand sends.
void TSein::BepaalBeeld() {
  if (BeeldVast) return;
  if (AantalStanden == 0 && !VasteBeeldModus) return;
  MetCijfer = false;
  std::string C;
  if (VasteBeeldModus) {
    C = BeeldCode;
  } else {
    // The follow-on aspect is shown when the signal is not at stop and no route aspect holds it.
    // With Id -1 GetoondStand stays as set from outside.
    if (Id != -1)
      GetoondStand = static_cast<uint8_t>(
          (SeinStand != ssOnveilig && VolgendStand >= 0 && StraatStand == Geen) ? VolgendStand : GevraagdStand);
    C = Standen[GetoondStand].Plaatje;
    TypeString = C.substr(0, 3);
  }
  const bool donker = !KnipperFase;
  if (!C.empty()) {
    const char f = C[0];
    if (f == 'C' || f == 'N') {
      MetCijfer = C.size() >= 6 && C[5] != '0';
      Knipper = C.size() >= 7 && C[6] == 'K';
      C = C.substr(0, 5);
      // With GE and a digit just the digit blinks; in other codes the dark phase falls back to the
      // bare type picture.
      const bool knipperCijfer = C.size() >= 5 && C.substr(3, 2) == "GE" && MetCijfer && Knipper && donker;
      BeeldCode = C;
      if (Knipper && donker && !knipperCijfer) C = TypeString;
      const std::string cijfer = std::to_string(SnelheidsNummer);
      // The digit comes from SnelheidsNummer, not from the code. With number 4, "N8BGE6K" gives
      // BeeldCode "N8BGE40K" without a digit set apart: just types with 8 get it, here "N8BGE4K",
      // and the picture "N8BGE4" alternates with "N8BGE".
      if (TypeString.size() >= 2 && TypeString[1] == '8') {
        BeeldCode += MetCijfer ? cijfer : "0";
        if (SnelheidsNummer > 0 && MetCijfer && !knipperCijfer) C += cijfer;
      } else {
        BeeldCode += "0";
      }
      if (Knipper) BeeldCode += "K";
    } else if (f == 'D') {
      if (!VasteBeeldModus && !HandBesturing && !StraatOpen && !IsInTest() && !IsLosVoorSein && Id != -1 &&
          HeeftStandSoort1() && OnbeveiligdStand != GetoondStand) {
        // Combines the signal's own value with that of the next: 2 and VolgendWaarde 3 give 1 + 2
        // * 4 = 9, and the aspect with HpVr 9 is shown. Without a match the chosen aspect stays.
        int W = GeefHpWaarde() - 1;
        if (VolgendWaarde >= 1) W += ((VolgendWaarde - 1) & 3) * 4;
        for (int i = 0; i < MaxStanden; ++i)
          if (!Standen[i].Leeg() && Standen[i].HpVr == W) {
            GetoondStand = static_cast<uint8_t>(i);
            C = Standen[i].Plaatje;
            break;
          }
      }
    } else if (f == 'F') {
      Knipper = C.size() >= 7 && C[6] == 'K';
      if (C.size() > 5) C = C.substr(0, 5);
      BeeldCode = C + "0" + (Knipper ? "K" : "");
      if (Knipper && donker) {
        // In the dark phase a 1 or 2 in the fifth place has its own picture with E; other codes
        // fall back to the type.
        if (C.size() >= 5 && (C[4] == '1' || C[4] == '2'))
          C[4] = 'E';
        else
          C = TypeString;
      }
    } else if (f == 'B') {
      auto naar = [&](int i) {
        GetoondStand = static_cast<uint8_t>(i);
        C = Standen[i].Plaatje;
      };
      // The replacements build on each other: restriction first, then Keper, then Kopspoor, each
      // reading the references of the aspect chosen by the step before.
      if (SnelheidsLimiet > 0 && Standen[GetoondStand].BijBeperkingId >= 0) {
        const int i = EersteMetId(Standen[GetoondStand].BijBeperkingId);
        if (i != Geen) naar(i);
      }
      auto bijzonder = [&](int32_t id) {
        for (int i = 0; i < MaxStanden; ++i)
          if (Standen[i].Betekenis == 4 && Standen[i].Id == id) {
            naar(i);
            return;
          }
      };
      if (Keper && Standen[GetoondStand].MetKeperId != 0) bijzonder(Standen[GetoondStand].MetKeperId);
      if (Kopspoor && Standen[GetoondStand].NaarKopspoorId != 0) bijzonder(Standen[GetoondStand].NaarKopspoorId);
      // The signal's own number goes before the limit. Otherwise a limit of 40 gives 4, 60 gives 6
      // and 130 gives 8.
      if (SnelheidsLimiet > 0 && C.size() >= 6) {
        if (SnelheidsNummer != 0)
          C[5] = std::to_string(SnelheidsNummer)[0];
        else if (SnelheidsLimiet >= 1 && SnelheidsLimiet <= 59)
          C[5] = '4';
        else if (SnelheidsLimiet >= 60 && SnelheidsLimiet <= 79)
          C[5] = '6';
        else if (SnelheidsLimiet >= 80 && SnelheidsLimiet <= 999)
          C[5] = '8';
      }
    } else if (f == 'Z') {
      if (ToonFahrbegriff && BijzonderMetVlag != Geen) {
        GetoondStand = static_cast<uint8_t>(BijzonderMetVlag);
        C = Standen[BijzonderMetVlag].Plaatje;
      }
    }
  }
  if (C.size() >= 3 && Richting != '\0') C[2] = Richting;
  bool geladen = false;
  if (C.size() <= 1) {
    SeinBeeld::Laad("ONB", Beeld);
    GeladenBeeld = "ONB";
    geladen = true;
  } else {
    // Pictures are loaded in direction B; DraaiBeeld turns them to the wanted direction. It is
    // also needed for B itself when Tegenspoor asks for mirroring.
    std::string N = C;
    if (N.size() >= 3 && N != "ONB") N[2] = 'B';
    if (SeinBeeld::Laad(N, Beeld)) {
      GeladenBeeld = N;
      geladen = true;
      if (N != C || Tegenspoor) DraaiBeeld(C[2]);
    }
  }
  if (!geladen) {
    SeinBeeld::Laad("ONB", Beeld);
    GeladenBeeld = "ONB";
    BeeldCode.clear();
  }
  // This family fills whole cells of 12 pixels: a width of 13 becomes 24, a width of 12 stays.
  // Other pictures get one extra pixel, room for the shift in TekenBeeld.
  const bool familieN = !C.empty() && C[0] == 'N' && !(C.size() >= 2 && C[1] == '9');
  int w, h;
  if (familieN || C.empty()) {
    w = ((Beeld.width() - 1) / 12 + 1) * 12;
    h = ((Beeld.height() - 1) / 12 + 1) * 12;
  } else {
    w = Beeld.width() + 1;
    h = Beeld.height() + 1;
  }
  setGeometry(x(), y(), w, h);
}

void TSein::DraaiBeeld(char R) {
  QImage bron = Beeld.convertToFormat(QImage::Format_ARGB32);
  const int W = bron.width(), H = bron.height();
  // Mirrors left to right. In the dark phase opaque pixels of pure red, green or yellow turn
  // black, so the lamps go out without a second picture.
  if (Tegenspoor) {
    QImage kopie(W, H, QImage::Format_ARGB32);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        QRgb p = bron.pixel(W - 1 - x, y);
        if (!KnipperFase && qAlpha(p) == 255) {
          const QRgb c = p & 0xFFFFFF;
          if (c == 0xFF0000 || c == 0x00FF00 || c == 0xFFFF00) p = qRgb(0, 0, 0);
        }
        kopie.setPixel(x, y, p);
      }
    // For these two heights a patch near the bottom is copied unmirrored from the source, columns
    // 2 to 6 going to 7 to 11, so that its content stays readable the right way round.
    if (H == 28 || H == 36)
      for (int y = H - 9; y <= H - 3; ++y)
        for (int x = 2; x <= 6; ++x) kopie.setPixel(x + 5, y, bron.pixel(x, y));
    bron = kopie;
  }
  QImage nieuw;
  switch (R) {
    // L is a quarter turn to the left and R one to the right, so width and height change places:
    // 10 by 28 becomes 28 by 10. O is a half turn, and any other direction leaves the picture as
    // it is.
    case 'L':
      nieuw = QImage(H, W, QImage::Format_ARGB32);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) nieuw.setPixel(y, W - 1 - x, bron.pixel(x, y));
      break;
    case 'O':
      nieuw = QImage(W, H, QImage::Format_ARGB32);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) nieuw.setPixel(W - 1 - x, H - 1 - y, bron.pixel(x, y));
      break;
    case 'R':
      nieuw = QImage(H, W, QImage::Format_ARGB32);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) nieuw.setPixel(H - 1 - y, x, bron.pixel(x, y));
      break;
    default:
      nieuw = bron;
      break;
  }
  Beeld = nieuw;
}

void TSein::ZetKnipperFase(uint8_t Fase) {
  // A signal that does not blink and is already lit needs no redrawing.
  if (!Knipper && !Tegenspoor && KnipperFase) return;
  if (Knipper || Tegenspoor) {
    // Phase 1 is dark and 2 is lit; any other value flips the phase.
    if (Fase == 1)
      KnipperFase = false;
    else if (Fase == 2)
      KnipperFase = true;
    else
      KnipperFase = !KnipperFase;
  } else {
    // Blinking ended during a dark phase, so the lamps must come back on.
    KnipperFase = true;
  }
  BepaalBeeld();
  update();
}

bool TSein::event(QEvent* e) {
  if (static_cast<int>(e->type()) == WM_SeinKnipper) {
    // The cast relies on messages of this type being sent as TBericht; WParam holds the phase.
    ZetKnipperFase(static_cast<uint8_t>(static_cast<platform::TBericht*>(e)->WParam));
    return true;
  }
  return TWisselBasis::event(e);
}

void TSein::TekenBeeld(QPainter& p) const {
  // Upright pictures shift one pixel to the right, those lying on their side one pixel down, and
  // types starting with N4 not at all.
  QPoint waar(1, 0);
  if (TypeString.rfind("N4", 0) == 0)
    waar = QPoint(0, 0);
  else if (TypeString.size() > 2 && Richting != 'B' && Richting != 'O')
    waar = QPoint(0, 1);
  p.drawImage(waar, Beeld);
}

void TSein::Teken(QPainter& p) {
  // Brings the enabled state in line with the visibility. After enabling it stops here, because Qt
  // schedules a new paint for that change.
  if (IsZichtbaar() != isEnabled()) {
    setEnabled(IsZichtbaar());
    if (IsZichtbaar()) return;
  }
  if (Getoond && (Pagina < 0 || IsOpPagina(Pagina))) {
    Getekend = true;
    TekenBeeld(p);
    if (Geselecteerd) TekenSelectieKader(p);
  } else {
    ParentShowHint = false;
    ShowHint = false;
    // Moves the signal behind its siblings once after it was last drawn, not on each paint.
    if (Getekend) {
      Getekend = false;
      lower();
    }
  }
}

}  // namespace Wissels
