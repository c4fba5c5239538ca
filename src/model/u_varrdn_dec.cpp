/*
 * Turns commands for turnouts, signals and uncouplers into calls on the command station, with the
 * call and number range following from the decoder's kind (Soort). InitData sets kind and range
 * first; StartVerwerking then arms the decoder, and Cyclus does one step per call: send the
 * command at the head of the shared queue, switch the output off after its pulse, or give up the
 * turn. Waarde holds what was last put out and decides whether a switch-off is still due, while
 * VolgendeTijd holds the earliest moment for the next step. Reports of outputs thrown by hand go
 * the other way, to the elements. Outputs and card states can be saved and read back.
 */
#include "u_varrdn_dec.h"

#include <algorithm>
#include <cctype>

#include "U_basis.h"
#include "Wissels.h"
#include "berichten.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_varrdn.h"

namespace u_varrdn {

namespace {

// An unfinished branch or a refused case: a message box.
void Melding(const std::string& Tekst) {
  if (f_mdi)
    f_mdi->ToonMelding(Tekst);
  else
    platform::ToonMelding(Tekst);
}

// A line for the communication log.
void DecLog(uint32_t Categorie, const std::string& Tekst) {
  if (f_mdi) f_mdi->SchrijfLog(Categorie, Tekst);
}

constexpr uint32_t kLogWissels = 32;

std::string Str(long long n) { return std::to_string(n); }

bool BegintMet(const std::string& Tekst, const char* Begin) {
  // Searching backwards from position 0 can match at the start alone, so the rest of a long text
  // is not scanned.
  return Tekst.rfind(Begin, 0) == 0;
}

// A whole non-negative number, or Standaard when the text is not one.
int DecGetalOf(const std::string& Tekst, int Standaard) {
  // Nine digits at most keep the sum within an int: 999999999 still fits, so the loop below cannot
  // overflow.
  if (Tekst.empty() || Tekst.size() > 9) return Standaard;
  int n = 0;
  for (char c : Tekst) {
    // The cast matters: isdigit is undefined for a negative char, which a byte above 127 can be.
    if (!std::isdigit(static_cast<unsigned char>(c))) return Standaard;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Clamps instead of wrapping round: 70000 gives 65535 and -3 gives 0.
uint16_t AlsWoord(long long n) { return static_cast<uint16_t>(std::clamp<long long>(n, 0, 65535)); }

// A turnout with a type, or a switch: the elements that take a report of
// their output.
bool NeemtTerugmelding(Wissels::TWisselBasis* e) {
  if (!e) return false;
  // A turnout is judged on its type alone; one without a type gets no report and is not tried as a
  // switch.
  if (auto* w = dynamic_cast<Wissels::TWissel*>(e)) return w->WisselType != Wissels::wtGeen;
  return dynamic_cast<Wissels::TSchakelaar*>(e) != nullptr;
}

}  // namespace

// ======================================================================
// TFunctieDec
// ======================================================================

void TFunctieDec::InitData(const u_varfil::TFileBztm& Record, TCentraleKoppeling* Com) {
  Communicatie = Com;
  Adres = Record.Nummer;
  Waarde = 0;
}

// Stores and sends a new output value; an unchanged value sends nothing, which InitSelectrix has
// to work around by clearing Waarde first.
void TFunctieDec::SetWaarde(uint16_t Value) {
  if (Value == Waarde) return;
  const uint8_t ds = u_varia::DigitaalSysteem;
  // Under systems 2, 6, 8 and 13 a zero counts only once the station has accepted the release. If
  // it refuses, Waarde stays non-zero, and Cyclus sees that the output is still on and tries the
  // switch-off again.
  if (ds != 2 && ds != 6 && ds != 8 && ds != 13) Waarde = Value;
  if (!Communicatie) return;
  switch (ds) {
    case 0:
    case 1:
      Communicatie->SelectrixFunctieDecoder(Adres, static_cast<uint8_t>(Waarde));
      break;
    case 2:
    case 8:
      if (Value != 0)
        Waarde = Value;
      else if (Communicatie->MarklinWissel(0, true))
        Waarde = 0;
      break;
    case 3:
    case 10:
    case 12:
      break;
    case 4:
      if (Waarde == 0) Communicatie->LenzGeefWisselVrij();
      break;
    case 6:
    case 13:
    case 15:
      if (Value != 0)
        Waarde = Value;
      else if (Communicatie->GeefWisselVrij())
        Waarde = 0;
      break;
    default:
      Melding("TFunctieDec.SetWaarde: aanvullen!");
      break;
  }
}

// ======================================================================
// TWisselDec: creation and number range
// ======================================================================

TWisselDec::TWisselDec()
    : VolgendeTijd(u_tick::kNietGewapend),
      RefreshTijd(u_varia::DigitaalSysteem == 3 ? 0 : u_tick::kNietGewapend),
      OM32EindTijd(u_tick::kNietGewapend) {}

TWisselDec::~TWisselDec() {
  // The main window must not keep a decoder that is gone.
  if (f_mdi) {
    if (f_mdi->ActieveDecoder == this) f_mdi->ActieveDecoder = nullptr;
    auto& w = f_mdi->WachtendeDecoders;
    w.erase(std::remove(w.begin(), w.end(), this), w.end());
  }
}

// Translates the record's code into a kind and a first number. Soort, Aantal and PerAdres must be
// set before SetNummerVan at the end, which works out the range from them. For "W" with group 3
// the first number is (3 - 1) * 63 + 1 = 127, so the range becomes 127..189. An unknown code
// leaves through the message without setting a range.
void TWisselDec::InitData(const u_varfil::TFileBztm& Record, TCentraleKoppeling* Com) {
  TFunctieDec::InitData(Record, Com);
  CheckHand = Record.CheckHand;
  const std::string& code = Record.Soort;
  const long long v = Record.EersteNr;
  const long long a = Record.Nummer;
  long long eerste;   // the first number of the range
  if (code == "W") {
    Soort = 0;
    eerste = (v - 1) * 63 + 1;
  } else if (code == "WP") {
    Soort = 6;
    Serienummer = Record.DecSerie;
    Aansluiting = Record.par63via;
    eerste = (v - 1) * 63 + 1;
  } else if (code == "F") {
    Soort = 1;
    // Lets InitSelectrix put the saved outputs out once.
    InitNodig = true;
    eerste = (v - 1) * 8 + 1;
  } else if (code == "WM") {
    Soort = 2;
    Aantal = Record.Aantal;
    eerste = 1;
  } else if (BegintMet(code, "WL") && code != "WLC") {
    if (u_varia::DigitaalSysteem != 4) {
      Melding("TWisselDec.InitData: aanvullen!");
      return;
    }
    Soort = 3;
    // The digit after "WL"; a decoder without one has four outputs.
    PerAdres = static_cast<uint8_t>(DecGetalOf(code.substr(2, 1), 4));
    // A zero would give a range that ends before it starts, so it also becomes four.
    if (PerAdres == 0) PerAdres = 4;
    eerste = (v - 1) * PerAdres + 1;
  } else if (code == "IOK") {
    Soort = 4;
    eerste = (v - 1) * 16 + 1;
  } else if (code == "LKK") {
    Soort = 5;
    eerste = (v - 1) * 256 + 1;
  } else if (code == "DRM") {
    Soort = 7;
    eerste = u_varia::DinVersie >= 30 ? (v - 1) * 32 + 1 : 1;
  } else if (BegintMet(code, "DOM")) {
    Soort = 8;
    const int n = DecGetalOf(code.substr(3), 16);
    // PerAdres is one byte, so a count outside 1..255 falls back to 16. "DOM8" with group 2 gives
    // the numbers 9..16.
    PerAdres = static_cast<uint8_t>(n >= 1 && n <= 255 ? n : 16);
    eerste = (v - 1) * PerAdres + 1;
  } else if (code == "DBS") {
    Soort = 9;
    // The address itself is the number here; SetNummerVan reads address 0 as the whole range.
    eerste = a;
  } else if (code == "SOM") {
    Soort = 10;
    PerAdres = 32;
    eerste = (v - 1) * 32 + 1;
  } else if (code == "WE" || code == "WO" || code == "WD" || code == "WLC") {
    Soort = code == "WE" ? 11 : code == "WO" ? 12 : code == "WD" ? 13 : 14;
    Aantal = Record.Aantal;
    eerste = 1;
  } else if (code == "WMS") {
    Soort = 15;
    eerste = a;
  } else {
    Melding("TWisselDec.InitData: aanvullen!");
    return;
  }
  // A group number of 0 gives no valid first number: the range stays empty.
  SetNummerVan(eerste >= 0 ? AlsWoord(eerste) : 0);
  // Must come after SetNummerVan, which sets NummerBasis anew. ZetItemEcht subtracts this base
  // from a command's number, so a change here shifts the numbers that are sent.
  if (Soort == 12 && !Record.ddwelektuur) NummerBasis -= 4;
}

// Works out the first, last and highest number and the base from the first number and the kind.
// Kinds 9 and 15 are set by address, where 0 is a valid value meaning all numbers; for the others
// a 0 or an unchanged first number leaves everything as it was.
void TWisselDec::SetNummerVan(uint16_t Van) {
  const bool opAdres = Soort == 9 || Soort == 15;
  if (!opAdres && (Van == NummerVan || Van == 0)) return;
  const long long v = Van;
  long long van = v, tot;
  switch (Soort) {
    case 0:
    case 6: tot = v + 62; break;
    case 1: tot = v + 7; break;
    // Four numbers to each unit of Aantal: 10 gives a last number of 40. This counts from 1, which
    // is the first number InitData passes for these kinds; an Aantal of 0 means the largest range.
    case 2: tot = Aantal ? Aantal * 4LL : (u_varia::DigitaalSysteem == 6 ? 2048 : 256); break;
    case 3:
    case 8: tot = v + PerAdres - 1; break;
    case 4: tot = v + 15; break;
    case 5: tot = v + 255; break;
    case 7: tot = u_varia::DinVersie >= 30 ? v + 31 : 128; break;
    case 9:
      van = v == 0 ? 1 : v;
      tot = v == 0 ? 256 : v;
      break;
    case 10: tot = v + 31; break;
    case 11: tot = Aantal ? Aantal * 4LL : 2048; break;
    case 12: tot = Aantal ? Aantal * 4LL : 324; break;
    case 13: tot = Aantal ? Aantal * 4LL : 4096; break;
    case 14: tot = Aantal ? Aantal * 4LL : 2048; break;
    case 15:
      // Four numbers per address: address 3 covers 9..12.
      van = v == 0 ? 1 : (v - 1) * 4 + 1;
      tot = v == 0 ? 2048 : (v - 1) * 4 + 4;
      break;
    default:
      Melding("TWisselDec.SetNummerVan: aanvullen!");
      return;
  }
  if (Soort >= 11 && Soort <= 14 && Aantal == 0) van = 1;
  NummerVan = AlsWoord(van);
  NummerTot = AlsWoord(tot);
  NummerBasis = NummerVan - 1;
  NummerMax = NummerTot;
  // With a Märklin turntable present, numbers up to 256 must be accepted. Only NummerMax is
  // raised; NummerTot keeps the decoder's own end.
  if ((Soort == 2 || Soort == 9 || Soort == 10) && f_mdi && f_mdi->HeeftMarklinDraaischijf)
    NummerMax = std::max<uint16_t>(NummerMax, 256);
}

void TWisselDec::StartVerwerking() {
  // Only an idle decoder is armed. One that is busy keeps its time, so a new command does not cut
  // a running pulse or wait short.
  if (VolgendeTijd == u_tick::kNietGewapend) VolgendeTijd = u_tick::kMeteen;
}

// ======================================================================
// TWisselDec: working the queue
// ======================================================================

bool TWisselDec::SchakeltUitNaPuls() const {
  // The kinds whose output Cyclus has to take away after the pulse. For the others Cyclus sends no
  // switch-off, neither between commands nor at the end of the turn.
  return Soort == 0 || Soort == 2 || Soort == 3 || Soort == 6 || (Soort >= 11 && Soort <= 15);
}

void TWisselDec::SchakelUit() {
  // Kind 6 reaches its card through a parallel port or an OM32 module, so its zero has to go the
  // same way as its commands.
  if (Soort == 6)
    SchrijfParallel63(0, 0, false);
  else
    SetWaarde(0);
}

// One step of this decoder's turn; call it again and again. It does nothing until VolgendeTijd has
// passed or while another decoder is Actief. Actief is cleared here at the end of the turn but not
// set, so that is the caller's part.
void TWisselDec::Cyclus(TWisselDec*& Actief, TWisselOpdrachtRij& Rij) {
  const int64_t T = u_varia::TickNu;
  if (VolgendeTijd >= T) return;
  if (Actief && Actief != this) return;
  const int64_t nu = u_tick::GeefTickCount();
  const uint8_t ds = u_varia::DigitaalSysteem;
  const bool echt = f_mdi && f_mdi->IsEchtePoort();

  // After a command marked Enkel the turn ends even if the next command is for this decoder too.
  if (!Rij.Leeg() && Rij[0].Decoder == this && !NaOpdrachtVrij) {
    TWisselOpdracht& C = Rij[0];
    // The output of the previous command goes off first.
    if (Waarde != 0 && VolgendeTijd != u_tick::kMeteen && u_varia::WisWachtTijd != 0 && SchakeltUitNaPuls()) {
      // The command stays at the head; the next call after this wait finds Waarde at 0 and sends
      // it.
      VolgendeTijd = nu + u_varia::WisWachtTijd;
      SchakelUit();
      return;
    }
    if (C.Enkel) NaOpdrachtVrij = true;
    bool verzonden;
    if (nu > C.Tijdstip) {
      // AantalVerzonden counts only sends that had to wait for a confirmation, so a send the
      // station refused outright does not use up an attempt.
      if (C.AantalVerzonden >= kMaxZendpogingen) {
        // Never confirmed: give it up so that the queue goes on.
        GeefOpdrachtOp(Rij);
        VolgendeTijd = u_tick::kMeteen;
        return;
      }
      if (f_mdi) f_mdi->TelWisselOpdracht();
      verzonden = ZetItemEcht(C, IsDecoder63OpOm32() ? GeefPulsTijd(C) : 0);
      // Only in these two combinations is a confirmation waited for; elsewhere the result of
      // ZetItemEcht decides whether the command is done.
      const bool bevestigd =
          (ds == 6 && Soort == 2 && Communicatie && Communicatie->IsLoconetModusGereed()) || (ds == 13 && Soort == 14);
      if ((C.Eigenaar || C.IsSein) && bevestigd && echt) {
        // The command waits for the command station's report, which marks
        // it confirmed; without one it is sent again after a while.
        C.Tijdstip = nu + kBevestigingsWacht;
        ++C.AantalVerzonden;
        verzonden = false;
      }
    } else {
      // Not due again yet. An unarmed Tijdstip marks a confirmed command, which is finished
      // without another send; otherwise the command stays at the head and is looked at again on
      // the next call.
      verzonden = C.Tijdstip == u_tick::kNietGewapend;
    }
    // The OM32 module times the pulse itself; the extra 10 keeps this decoder waiting slightly
    // longer than the pulse asked for.
    const int puls = GeefPulsTijd(C) + (IsDecoder63OpOm32() ? 10 : 0);
    if (verzonden || !echt) {
      // Without a real port no report will come, so the reservation is then cleared here for each
      // kind of element.
      bool wis = true;
      if (echt)
        if (auto* e = C.Eigenaar.Element()) {
          // These kinds have their reservation cleared by the command
          // station's report.
          const uint8_t fk = e->FunctieDecoderSoort;
          if (fk == 7 || fk == 12 || fk == 13 || fk == 14 ||
              (fk == 2 && ds == 6 && Communicatie && Communicatie->IsLoconetModusGereed()))
            wis = false;
        }
      // The command leaves the queue before its owner is told, and this pointer keeps it alive
      // until MeldKlaar returns.
      std::unique_ptr<TWisselOpdracht> klaar = Rij.Neem();
      MeldKlaar(*klaar, wis);
    }
    // After a send the next step waits for the pulse to end. Otherwise the decoder is due at once,
    // and because kMeteen skips the switch-off above, a retry goes straight to the send.
    VolgendeTijd = verzonden ? nu + puls : u_tick::kMeteen;
    return;
  }

  // The head is another decoder's, the queue is empty, or the turn is given
  // up: the output goes off, then the turn ends.
  if (SchakeltUitNaPuls() && Waarde != 0) {
    // The turn is not ended yet: a later call, after the wait, finds Waarde at 0 and only then
    // frees Actief. If the station refuses the release, this step repeats.
    SchakelUit();
    int64_t wacht = u_varia::WisWachtTijd;
    if (Soort == 2 && ds == 2) wacht = std::max<int64_t>(wacht, u_varia::MarklinMintWis);
    VolgendeTijd = nu + wacht;
    return;
  }
  VolgendeTijd = u_tick::kNietGewapend;
  NaOpdrachtVrij = false;
  Actief = nullptr;
  if (f_mdi) f_mdi->com_digitaalAlgTekst(1, "schoon actfuncdec");
}

// Tells the owner that its command is done. A storage track and an uncoupler each have their own
// follow-up and return early, so ReserveringWissen counts only for the remaining elements.
void TWisselDec::MeldKlaar(const TWisselOpdracht& C, bool ReserveringWissen) {
  if (auto* groep = C.Eigenaar.OpstelSpoor()) {
    if (f_mdi) f_mdi->OpstelSpoorOpdrachtKlaar(groep);
    return;
  }
  auto* e = C.Eigenaar.Element();
  if (!e) return;
  if (auto* o = dynamic_cast<Wissels::TOntkoppel*>(e)) {
    // The uncoupler plans its switch-off command for the delayed-job list.
    TGetimedeOpdrachten lijst;
    o->ZetTerugOpdracht(&lijst);
    for (auto& [regel, opdracht] : lijst)
      if (f_mdi) f_mdi->VoegVertraagdeOpdrachtToe(regel, std::move(opdracht));
    return;
  }
  if (ReserveringWissen) e->WisReservering();
}

// Drops the head command after too many unconfirmed sends and reports it under the first line of
// the element's log text, or a general name if that is empty.
void TWisselDec::GeefOpdrachtOp(TWisselOpdrachtRij& Rij) {
  std::unique_ptr<TWisselOpdracht> c = Rij.Neem();
  std::string naam;
  if (auto* e = c->Eigenaar.Element()) naam = e->LogTekst.substr(0, e->LogTekst.find('\n'));
  if (naam.empty()) naam = c->IsSein ? "Sein" : "Wissel";
  const std::string tekst = naam + " (adres " + Str(c->Nummer) + "): geen bevestiging van de centrale na " +
                            Str(kMaxZendpogingen) + " pogingen; de opdracht vervalt.";
  DecLog(kLogWissels, tekst);
  if (f_mdi) f_mdi->VoegMeldingToe(tekst);
  // The reservation is cleared here in all cases, because the report that would otherwise clear it
  // did not come.
  MeldKlaar(*c, true);
}

// The pulse in milliseconds: the command's own if it has one, else the setting for signals or
// turnouts. The Märklin minimum is applied only to a command's own time.
int TWisselDec::GeefPulsTijd(const TWisselOpdracht& C) const {
  int t;
  if (C.PulsTijd != 0) {
    t = C.PulsTijd;
    if (u_varia::DigitaalSysteem == 2) t = std::max<int>(t, u_varia::MarklinMintWis);
  } else {
    t = C.IsSein ? u_varia::SeinInterval : u_varia::WisInterval;
  }
  if (IsDecoder63OpOm32()) {
    // The module counts in steps of 1/60 s.
    t = ((t - 1) * 6 / 100) * 50 / 3 + 16;
    t = std::min(t, 1050);
  }
  return t;
}

// Logs the command and sends it in the form its kind needs. False means it did not go out and
// Cyclus must keep it; that happens when the previous pulse is still running, or when the station
// (kind 2) or the parallel port (kind 6) refuses. A number outside the range sends nothing yet
// gives true, so that it does not block the queue.
bool TWisselDec::ZetItemEcht(TWisselOpdracht& C, int Puls) {
  const int64_t nu = u_tick::GeefTickCount();
  if (!(nu > VolgendeTijd)) return false;
  bool uitkomst = true;
  const uint8_t ds = u_varia::DigitaalSysteem;
  const bool echt = f_mdi && f_mdi->IsEchtePoort();
  // The output's place within this decoder, counted from 1: number 130 in the range 127..189 has
  // base 126 and becomes 4.
  const int n = C.Nummer - NummerBasis;
  const bool recht = C.Stand == 0;

  if (!(ds == 2 && echt) && Soort != 10) {
    std::string t = C.IsSein ? "Zet sein " : "Zet wissel ";
    if (Soort == 5 && C.Nummer == 0) {
      t += "(opsturen waarden: " + Str(Adres) + ")";
    } else {
      t += Str(C.Nummer);
      if (Soort == 11 && C.EcosStand != 255) {
        t += " stand: " + Str(C.EcosStand);
        if (C.EcosStand == 0) t += " (=recht)";
        if (C.EcosStand == 1) t += " (=krom)";
      } else {
        t += recht ? " recht" : " krom";
      }
      if (Soort == 0 || Soort == 1 || Soort == 6) {
        t += " (" + Str(Adres) + ".";
        if (IsDecoder63OpOm32()) t += Str(Serienummer) + ".";
        t += Str(n) + ")";
      } else if (Soort == 7) {
        t += " (magneet)";
      } else if (Soort == 8) {
        t += " (digitaal: " + Str(Adres) + ")";
      }
    }
    if (u_varia::TestModus) t += " [soort:" + Str(Soort) + "]";
    DecLog(kLogWissels, t);
  }

  TCentraleKoppeling* com = Communicatie;
  switch (Soort) {
    case 0:
    case 6: {
      // The output number sits in the low six bits, the direction in the top two: output 4 gives
      // 0x44 for straight and 0x84 for diverging. Through an OM32 module only the straight bit is
      // used; its absence means diverging.
      int v = n;
      if (Soort == 0 || Aansluiting == "P")
        v |= recht ? 0x40 : 0x80;
      else if (Aansluiting == "O" && recht)
        v |= 0x40;
      // Waarde is written as one byte; a number below the range, or one too large, is skipped.
      if (v >= 0 && v <= 255) {
        if (Soort == 0)
          SetWaarde(static_cast<uint16_t>(v));
        else if (!SchrijfParallel63(static_cast<uint8_t>(v), Puls, false))
          uitkomst = false;
      }
      break;
    }
    case 1:
      if (n >= 1 && n <= 8) {
        // All eight outputs travel in one byte, so only this output's bit changes and the rest is
        // sent along: value 5 with output 2 diverging becomes 7.
        const uint16_t bit = static_cast<uint16_t>(1u << (n - 1));
        SetWaarde(recht ? static_cast<uint16_t>(Waarde & ~bit) : static_cast<uint16_t>(Waarde | bit));
      }
      break;
    case 2:
      if (n < 1) break;   // below the decoder's range: nothing to switch
      // Sets Waarde before the send, because the call below takes its number from there and Cyclus
      // later sees that an output is on.
      SetWaarde(static_cast<uint16_t>(n));
      if (com) uitkomst = ds == 6 ? com->IBWissel(Waarde, recht, true) : com->MarklinWissel(Waarde, recht);
      break;
    case 3:
      if (C.Nummer < 1) break;
      // 255 is no output number here, only a non-zero mark that makes Cyclus send the release
      // after the pulse. The real number is split into a group and an output: 10 gives group 2,
      // output 2.
      SetWaarde(255);
      if (com)
        com->LenzFunctieDecoder(static_cast<uint16_t>((C.Nummer - 1) / 4),
                                static_cast<uint8_t>((C.Nummer - 1) % 4 + 1), recht);
      break;
    case 4:
      if (com) com->HCCMIOKaart(static_cast<uint8_t>(Adres), 999, static_cast<int16_t>(std::clamp(n, -999, 999)), recht,
                                IOKStand);
      break;
    case 5:
      if (com)
        com->HCCMLatchKeuzeKaart(static_cast<uint8_t>(Adres), C.Modus2 ? 9999 : 999,
                                 n < 0 ? 999 : AlsWoord(n), recht, !(C.Modus1 && !C.Modus2), LKKStand);
      break;
    case 7:
      if (com) com->DinMagneet(C.Nummer, recht, C.PulsTijd != 0 ? C.PulsTijd : AlsWoord(u_varia::WisInterval));
      break;
    case 8: {
      // The state becomes a mode: 0 and 1 go out as they are, blinking is 2 with the blink
      // setting, a pulse is 3 with the command's own length or else the default one.
      uint8_t modus = 0, waarde = 0;
      switch (C.Stand) {
        case 0: break;
        case 1: modus = 1; break;
        case Wissels::wsKnipper:
          modus = 2;
          waarde = u_varia::DinSeinKnip;
          break;
        case Wissels::wsPuls:
          modus = 3;
          waarde = C.ExtraWaarde != 0 ? C.ExtraWaarde : u_varia::DinPulsOntk;
          break;
        default:
          Melding("TWisselDec.ZetItemEcht: aanvullen!");
          break;
      }
      if (com) com->DinDigitaleUitgang(C.Nummer, modus, waarde);
      break;
    }
    case 9:
      if (com) com->DinSchakelAdres(C.Nummer, C.Stand != 0);
      break;
    case 10: {
      const std::string code = C.Code == 255 ? (C.Stand != 0 ? "1" : "0") : Str(C.Code);
      // Must be built the same way as in OM32SerialConfig, or the bytes stored there are not
      // found. A command without a code (255) uses its state, so address 69 diverging looks for
      // "69/1".
      const std::string sleutel = Str(C.Nummer) + "/" + code;
      DecLog(kLogWissels, "OM32: adres " + Str(C.Nummer) + " code " + code);
      const std::string* data = nullptr;
      if (OM32Config)
        for (const auto& [k, d] : *OM32Config)
          if (k == sleutel) {
            data = &d;
            break;
          }
      if (!data) {
        DecLog(kLogWissels, "OM32: adres " + Str(C.Nummer) + " staat niet in configuratiebestand");
        break;
      }
      if (!com) break;
      if (f_mdi && com == f_mdi->CentraleKoppeling) {
        // Through the command station: groups of three bytes.
        for (size_t i = 0; i + 3 <= data->size(); i += 3) {
          const auto b1 = static_cast<uint8_t>((*data)[i]);
          const auto b2 = static_cast<uint8_t>((*data)[i + 1]);
          const auto b3 = static_cast<uint8_t>((*data)[i + 2]);
          // The middle byte is the output within the module: address 2 with 5 gives 32 + 5 = 37.
          com->DinZetUitgangGroep(b1, b3, AlsWoord((Adres - 1LL) * 32 + b2));
        }
      } else {
        com->ZendOM32(*data);
      }
      break;
    }
    case 11: {
      if (n < 1) break;
      SetWaarde(static_cast<uint16_t>(n));
      const uint8_t soort = C.EcosSoort == 1 || C.EcosSoort == 2 ? C.EcosSoort : 0;
      const std::string achter = C.IsOntkoppel ? (recht ? "g" : "r") : "";
      if (com) com->EcosWissel(Waarde, recht, C.EcosStand, soort, achter);
      break;
    }
    case 12:
    case 13: {
      if (n < 1) break;
      // As for kind 3, a non-zero mark for the switch-off; the number itself is passed separately
      // below.
      SetWaarde(255);
      const int duur = C.PulsTijd != 0 ? C.PulsTijd : (C.IsSein ? u_varia::SeinInterval : u_varia::WisInterval);
      if (com) com->SRCPWissel(static_cast<uint16_t>(n), recht, Soort == 13, AlsWoord(duur));
      break;
    }
    case 14:
      if (n < 1) break;
      SetWaarde(static_cast<uint16_t>(n));
      if (com) com->LNWissel(Waarde, recht, true);
      break;
    case 15:
      if (C.Nummer < 1) break;
      // This kind sends the full number, not its place within the decoder.
      SetWaarde(C.Nummer);
      if (com) com->MassothWissel(Waarde, recht, true);
      break;
    default:
      Melding("TWisselDec.ZetItemEcht is onvolledig!");
      break;
  }
  return uitkomst;
}

// ======================================================================
// TWisselDec: Decoder63 cards and OM32 modules
// ======================================================================

bool TWisselDec::SchrijfParallel63(uint8_t Value, int Puls, bool Altijd) {
  // Writes a byte to a Decoder63 card through its parallel port or OM32 module; an unchanged value
  // is skipped unless Altijd is set. Each write also moves StopTijd forward, which Parallel63
  // waits for. Through an OM32 module a zero is only stored here; the closing zero comes from
  // OM32Einde.
  if (Value == Waarde && !Altijd) return true;
  Waarde = Value;
  StopTijd = u_varia::TickNu + u_varia::Dec63Stop;
  if (Aansluiting == "P") return f_mdi ? f_mdi->StuurParallelOpdracht(Adres, Serienummer, Value) : true;
  if (Aansluiting == "O" && Value != 0 && OM32Decoder && OM32Decoder->Communicatie) {
    OM32Decoder->Communicatie->OM32Opdracht(Value & 63, Adres, Serienummer, (Value & 0x40) == 0 ? 1 : 0,
                                            AlsWoord(std::max(Puls, 0) / 16));
    if (f_mdi) {
      // Entered once at most, however many commands follow; the destructor takes the decoder out
      // again.
      auto& w = f_mdi->WachtendeDecoders;
      if (std::find(w.begin(), w.end(), this) == w.end()) w.push_back(this);
    }
    // Two seconds is longer than the longest pulse, which GeefPulsTijd caps at 1050 ms, so the
    // closing command does not cut a pulse short.
    OM32EindTijd = u_tick::GeefTickCount() + 2000;
  }
  return true;
}

void TMdiModel::ZetParallelleUitgangenUit() {
  for (TWisselDec* decoder : WisselDecoders)
    if (decoder && decoder->Aansluiting == "P" && decoder->Waarde != 0) decoder->SchrijfParallel63(0, 0, false);
}

void TWisselDec::Parallel63() {
  // Altijd is needed because Waarde is often 0 already and the write would then be skipped. The
  // write renews StopTijd, so the zero is repeated at that interval.
  if (u_varia::TickNu >= StopTijd) SchrijfParallel63(0, 0, true);
}

// Sends the closing zero to the OM32 module once its time is past. True is given once per command,
// as the time is then unarmed; the decoder stays in WachtendeDecoders until the caller removes it.
bool TWisselDec::OM32Einde() {
  if (!(u_tick::GeefTickCount() > OM32EindTijd)) return false;
  if (OM32Decoder && OM32Decoder->Communicatie) OM32Decoder->Communicatie->OM32Opdracht(0, Adres, Serienummer, 0, 0);
  OM32EindTijd = u_tick::kNietGewapend;
  return true;
}

// Stores the bytes for one output and code, made from a list of three or six numbers separated by
// commas; missing parts count as 0. An entry with the same key is replaced, so the last one given
// counts.
void TWisselDec::OM32SerialConfig(uint8_t Module, uint8_t Uitgang, const std::string& Tekst, uint8_t Code) {
  if (!OM32Config) OM32Config = std::make_unique<std::vector<std::pair<std::string, std::string>>>();
  // The numbers of the text; a part that is not a number counts as 0.
  std::vector<std::string> delen;
  std::string rest3;   // the text after the third number
  {
    size_t begin = 0;
    for (;;) {
      const size_t komma = Tekst.find(',', begin);
      delen.push_back(Tekst.substr(begin, komma == std::string::npos ? std::string::npos : komma - begin));
      if (delen.size() == 3) rest3 = komma == std::string::npos ? "" : Tekst.substr(komma + 1);
      if (komma == std::string::npos) break;
      begin = komma + 1;
    }
  }
  auto getal = [&delen](size_t i) {
    if (i >= delen.size()) return 0;
    std::string d = delen[i];
    d.erase(std::remove(d.begin(), d.end(), ' '), d.end());
    return DecGetalOf(d, 0);
  };
  auto teken = [](int n) { return static_cast<char>(static_cast<uint8_t>(n)); };
  std::string data;
  auto drietal = [&](int n1, int n2, int n3) {
    if (u_varia::SomCommport1 == 0) {
      data += teken(n1);
      data += teken(n2);
      data += teken(n3);
    } else {
      // On a port of its own each group gets a leading module byte and shifted values: module 1
      // with 1,2,3 becomes 7, 129, 129, 131.
      data += teken(Module * 4 + 3);
      data += teken(n1 + 128);
      data += teken(n2 + 127);
      data += teken(n3 + 128);
    }
  };
  drietal(getal(0), getal(1), getal(2));
  // Spaces go first so that "0, 0, 0" is also recognised as an empty second group, which is left
  // out.
  rest3.erase(std::remove(rest3.begin(), rest3.end(), ' '), rest3.end());
  if (!rest3.empty() && rest3 != "0,0,0") drietal(getal(3), getal(4), getal(5));

  const std::string sleutel = Str(Module * 32 + Uitgang) + "/" + Str(Code);
  for (auto& [k, d] : *OM32Config)
    if (k == sleutel) {
      d = data;
      return;
    }
  OM32Config->emplace_back(sleutel, data);
}

void TWisselDec::OM32SerialClear() { OM32Config.reset(); }

// ======================================================================
// TWisselDec: HCCM refresh and Selectrix start
// ======================================================================

void TWisselDec::RefreshData(bool Force) {
  // Sends the stored states of the HCCM cards again, part by part, when their time has come or
  // Force is set.
  if (Soort != 4 && Soort != 5) return;
  const int64_t T = u_varia::TickNu;
  if (T < RefreshTijd && !Force) return;
  if (Soort == 5) {
    // Sixteen steps of 4 cover 64 numbers per call: from 1 it sends 1, 5 up to 61, and the next
    // call starts at 65. After 253 it starts over at 1.
    for (int i = 0; i < 16; ++i) {
      if (RefreshTeller > 256) RefreshTeller = 1;
      if (Communicatie)
        Communicatie->HCCMLatchKeuzeKaart(static_cast<uint8_t>(Adres), RefreshTeller, 999, false, true, LKKStand);
      RefreshTeller = static_cast<uint16_t>(RefreshTeller + 4);
    }
  } else {
    // One value per call, going round 7, 8, 9, 10.
    if (RefreshTeller < 7 || RefreshTeller > 10) RefreshTeller = 7;
    if (Communicatie) Communicatie->HCCMIOKaart(static_cast<uint8_t>(Adres), RefreshTeller, 999, false, IOKStand);
    RefreshTeller = static_cast<uint16_t>(RefreshTeller + 1);
  }
  const int periode = Soort == 5 ? u_varia::HccmRefreshLkk : u_varia::HccmRefreshIok;
  // Both kinds need four calls for a full round, so a quarter of the period passes between calls.
  // A period below 1 stops the refresh, except when forced.
  RefreshTijd = periode < 1 ? u_tick::kNietGewapend : T + periode / 4;
}

void TWisselDec::InitSelectrix() {
  if (Soort != 1 || !InitNodig) return;
  // Switches the saved outputs on one by one with a pause after each: 5 goes out as 1 and then as
  // 5. Waarde must start at 0, or SetWaarde would see no change and send nothing. DataLezen has to
  // run before this, since InitData leaves Waarde at 0.
  const uint16_t bewaard = Waarde;
  Waarde = 0;
  for (uint16_t bit = 1; bit <= 128; bit = static_cast<uint16_t>(bit << 1)) {
    if (!(bewaard & bit)) continue;
    SetWaarde(static_cast<uint16_t>(bit | Waarde));
    U_basis::Wacht(u_varia::WisInterval, true);
  }
  InitNodig = false;
}

// ======================================================================
// TWisselDec: outputs thrown by hand
// ======================================================================

void TWisselDec::VulHandItems() {
  if (HandItems) return;
  HandItems = std::make_unique<std::vector<Wissels::TWisselBasis*>>();
  // The counter is wider than the numbers, so a range ending at 65535 still stops; an empty range
  // of 0 gives an empty list.
  for (long long nr = NummerVan; nr <= NummerTot && nr > 0; ++nr) {
    Wissels::TWisselBasis* e = nullptr;
    if (f_mdi) {
      const auto a = static_cast<uint16_t>(nr);
      e = f_mdi->ZoekWisselOpAdres(a, this, Soort);
      if (!e) e = f_mdi->ZoekWisselOpAdres2(a, this, Soort);
      if (!e) e = f_mdi->ZoekElementVanDecoder(a, this, Soort);
    }
    // Numbers without an element are kept as null, so that index i stays number NummerVan + i, as
    // CheckHandmatig relies on.
    HandItems->push_back(e);
  }
}

// Compares the real outputs with Waarde and reports each difference to its element. The reading
// comes from Data, or from the decoder itself when Data is empty.
void TWisselDec::CheckHandmatig(const std::string& Data) {
  VulHandItems();
  if (Soort != 1) return;
  uint8_t gelezen;
  if (!Data.empty()) {
    gelezen = static_cast<uint8_t>(Data[0]);
  } else {
    if (!Communicatie) return;
    // A reading counts only when a second one gives the same.
    std::string eerste, tweede;
    Communicatie->SelFunLees(Adres, eerste);
    if (eerste.empty()) return;
    Communicatie->SelFunLees(Adres, tweede);
    if (tweede != eerste) return;
    gelezen = static_cast<uint8_t>(eerste[0]);
  }
  if (gelezen == Waarde) return;
  // The differing bits are the outputs thrown by hand: 5 stored and 4 read leaves bit 0, so the
  // first number is reported with state 0.
  const unsigned veranderd = gelezen ^ Waarde;
  for (unsigned i = 0; i < 8; ++i) {
    if (!(veranderd & (1u << i)) || i >= HandItems->size()) continue;
    Wissels::TWisselBasis* e = (*HandItems)[i];
    if (NeemtTerugmelding(e)) e->VerwerkTerugmelding((gelezen >> i) & 1, static_cast<uint16_t>(NummerVan + i));
  }
  // Set directly, because SetWaarde would send the reading back to the decoder.
  Waarde = gelezen;
}

bool ControleerHandmatigeDecoders(const std::vector<TWisselDec*>& Decoders) {
  bool gedaan = false;
  // A read may report a turnout: the list is taken as it stands.
  for (TWisselDec* d : std::vector<TWisselDec*>(Decoders))
    if (d && d->CheckHand) {
      d->CheckHandmatig({});
      gedaan = true;
    }
  return gedaan;
}

// Reports a Lenz message that carries two bits per turnout, the low pair for Elem1 and the next
// for Elem2; a pair of 0 reports nothing. Bits 9 holds pairs 1 and 2: with LenzMm set, Elem1 gets
// state 1 and Elem2 state 0. With Enkel only Elem1 is told.
void TWisselDec::LenzHandWissel(Wissels::TWisselBasis* Elem1, Wissels::TWisselBasis* Elem2, bool Enkel,
                                uint8_t Bits, uint16_t Nummer) {
  auto vertel = [](Wissels::TWisselBasis* e, unsigned b, uint16_t nr) {
    const uint8_t s = ((b & 1) != 0) == u_varia::LenzMm ? 1 : 0;
    if (NeemtTerugmelding(e)) e->VerwerkTerugmelding(s, nr);
  };
  if (Enkel) {
    if (Elem1 && Bits != 0) vertel(Elem1, Bits, Nummer);
    return;
  }
  if (Elem1 && (Bits & 3) != 0) vertel(Elem1, Bits, Nummer);
  if (Elem2 && ((Bits >> 2) & 3) != 0) vertel(Elem2, Bits >> 2, static_cast<uint16_t>(Nummer + 1));
}

void TWisselDec::IBHandWissel(Wissels::TWisselBasis* Elem, uint16_t Nummer, uint8_t Vlaggen) {
  auto* w = dynamic_cast<Wissels::TWissel*>(Elem);
  if (!w || w->WisselType == Wissels::wtGeen) return;
  // Flag 4 holds back the state and flag 2 the clearing of the reservation, independently of each
  // other. Flags 1 therefore reports state 0 and clears the reservation; flags 6 does neither.
  if (!(Vlaggen & 4)) w->VerwerkTerugmelding((Vlaggen & 1) ? 0 : 1, Nummer);
  if (!(Vlaggen & 2)) w->WisReservering();
}

void TWisselDec::IBHandSchakelaar(Wissels::TWisselBasis* Elem, uint16_t Nummer, uint8_t Vlaggen) {
  auto* s = dynamic_cast<Wissels::TSchakelaar*>(Elem);
  // Flag 4 again means there is no state to report; a reservation is not touched for a switch.
  if (!s || (Vlaggen & 4)) return;
  s->VerwerkTerugmelding((Vlaggen & 1) ? 0 : 1, Nummer);
}

void TWisselDec::MassothHandWissel(Wissels::TWisselBasis* Elem, uint16_t Nummer, uint8_t Vlaggen) {
  auto* w = dynamic_cast<Wissels::TWissel*>(Elem);
  if (!w || w->WisselType == Wissels::wtGeen) return;
  // Only flag 1 is looked at here, and the reservation is left as it is.
  w->VerwerkTerugmelding((Vlaggen & 1) ? 0 : 1, Nummer);
}

void TWisselDec::MassothHandSchakelaar(Wissels::TWisselBasis* Elem, uint16_t Nummer, uint8_t Vlaggen) {
  auto* s = dynamic_cast<Wissels::TSchakelaar*>(Elem);
  if (!s) return;
  s->VerwerkTerugmelding((Vlaggen & 1) ? 0 : 1, Nummer);
}

// ======================================================================
// TWisselDec: run state
// ======================================================================

void TWisselDec::DataSchrijven() {
  // Kinds 0 and 2 keep nothing between runs; the others save their card states and last value.
  if (Soort == 0 || Soort == 2) return;
  u_varfilbaan::TFileDsav r;
  r.Adres = Adres;
  r.Soort = Soort;
  std::copy(IOKStand.begin(), IOKStand.end(), r.Staat);
  std::copy(LKKStand.begin(), LKKStand.end(), r.Waarde);
  r.Extra = Waarde;
  u_varfilbaan::SchrijfDsav(r);
}

// Puts the saved state back without sending anything. Call it after InitData, which would set
// Waarde to 0 again.
void TWisselDec::DataLezen(const u_varfilbaan::TFileDsav& Record) {
  std::copy(std::begin(Record.Staat), std::end(Record.Staat), IOKStand.begin());
  std::copy(std::begin(Record.Waarde), std::end(Record.Waarde), LKKStand.begin());
  Waarde = Record.Extra;
}

}  // namespace u_varrdn
