/*
 * Moves a train along its queue of expected points, one control step at a time.
 * VerwerkBezetmeldingen runs the standstill and double-passage timers, refreshes the occupancy
 * display and tests whether a point is reached. A passage then handles block entry, events and the
 * braking measurement while the reached point is still at the front; SchuifNaarVolgendPunt removes
 * it last, so queue lengths compared before that include it. Times are compared with
 * u_varia::TickNu, and kNietGewapend marks a stopped timer.
 */
#include "u_lok_melders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "U_basis.h"
#include "ansi.h"
#include "u_lok_diensten.h"
#include "u_lok_blok.h"
#include "u_lok_positie.h"
#include "u_lok_stop.h"
#include "u_varfilsnel.h"
#include "u_varia.h"
#include "u_varnet.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_lok_hulp.h"

namespace u_lok {

namespace {

constexpr uint32_t kLogGemist = 16777216;

using hulp::IsVirtueel;

// The detector number of a point text ("B12", "V12", "12"); 0 for a virtual
// point or a text that is no number.
int MelderPuntNummer(const std::string& Punt) {
  if (IsVirtueel(Punt)) return 0;
  const std::string tekst = U_basis::VerwijderBezetPrefix(Punt);
  char* eind = nullptr;
  const long waarde = std::strtol(tekst.c_str(), &eind, 10);
  if (eind == tekst.c_str() || waarde < 0 || waarde > 65535) return 0;
  return static_cast<int>(waarde);
}

// The user number of a detector as the operator knows it; the text as
// written when the number names no occupancy point.
std::string UserNummer(const std::string& Punt) {
  const int nummer = MelderPuntNummer(Punt);
  u_varrdn::TBezet* punt = nummer > 0 && u_varrdn::f_mdi ? u_varrdn::f_mdi->BezetVanNummer(nummer) : nullptr;
  return punt ? punt->GetUserNummer() : U_basis::VerwijderBezetPrefix(Punt);
}

using hulp::BlokNummer;

bool IsVerbonden() { return u_varia::CommPort > 0 && !u_varia::NoCommPrt; }

std::string Seconden(int64_t Ms) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%3.2f", static_cast<double>(Ms) / 1000.0);
  return platform::Trim(buf);
}

// The step the braking record was made for: the fifth field of its key.
int RecordStap(const u_varfilsnel::TFileSnel& Record) {
  // Skips four "~" separators, so "a~b~c~d~12" gives 12; a key with fewer separators gives 0.
  size_t begin = 0;
  for (int veld = 0; veld < 4; ++veld) {
    begin = Record.Sleutel.find('~', begin);
    if (begin == std::string::npos) return 0;
    ++begin;
  }
  return std::atoi(Record.Sleutel.c_str() + begin);
}

// km/h of a step; 0 for a step outside the table.
double KmhVanStap(TLokRij& Rij, int Stap) {
  if (Stap < 1 || Stap > 31) return 0;
  return Rij.SnelheidPerStap()[static_cast<size_t>(Stap)];
}

// StilSeconden runs down one per second while the step is not 0. The alarm test precedes the
// countdown, so a count reaching 0 is acted on in the next call; StilMelden limits it to one alarm
// per arming.
void StilstandWacht(TLokRij& r, TLokDiensten& diensten, u_varrdn::TMdiModel* mdi) {
  if (diensten.GeefHuidigeStap(r) == 0) {
    r.StilTikTijd = u_tick::kNietGewapend;
    return;
  }
  const bool bewaakt = !r.VerwachtePunten.empty() || (r.StopReeksFase >= 2 && r.StopReeksFase <= 4) ||
                       r.WachtToestand == 3;
  if (GeefStilTijd(&r) != 0 && r.StilSeconden == 0 && bewaakt && (!u_varia::NetwerkModus || r.NetwerkLok == -1)) {
    r.WachtReden = "!!!  STAAT STIL  !!!";
    if (r.StilMelden) {
      r.StilMelden = false;
      if (mdi) mdi->MeldStilstaandeLok(&r);
      ++r.Foutmeldingen;
      if (mdi) mdi->VerversLokOverzicht(&r);
      diensten.StopRemmenLeren(r);
      if (u_varia::IsWdqDatabase && u_varia::VexlyAunood) diensten.StopLok(r, 7);
      if (u_varia::StilNood && mdi && !mdi->IsNoodstop()) mdi->VraagNoodstop(true);
    }
  }
  // Counted from now, not from the missed deadline, so slow control steps stretch the watch.
  if (r.StilSeconden > 0 && r.StilTikTijd != u_tick::kNietGewapend && u_varia::TickNu >= r.StilTikTijd) {
    --r.StilSeconden;
    r.StilTikTijd = u_varia::TickNu + 1000;
  }
}

// Each call that finds the detector occupied moves the deadline ahead. With BztVertraag 500 and
// the last occupied call at 2000, the guard falls at the first call from 2500 on.
void DubbelePassageWacht(TLokRij& r, u_varrdn::TMdiModel* mdi) {
  if (r.VrijWachtPunt <= 0) return;
  if (mdi && mdi->IsBezetmeldpuntBezet(r.VrijWachtPunt)) {
    r.VrijWachtTot = u_varia::TickNu + u_varia::BztVertraag;
  } else if (r.VrijWachtTot == u_tick::kNietGewapend || u_varia::TickNu >= r.VrijWachtTot) {
    r.VrijWachtPunt = 0;
    r.VrijWachtTot = u_tick::kNietGewapend;
  }
}

// Releases the items of the new current block that the train has left
// behind it in the previous block.
void GeefItemsAchterTreinVrij(TLokRij& r, TLokDiensten& diensten) {
  u_varrdn::TBlok* vorig = r.VorigBlok;
  u_varrdn::TBlok* huidig = r.HuidigBlok;
  if (!vorig || !huidig) return;
  const bool dynamisch = u_varia::BlokExtraCm && huidig->IsDynamischActief();
  if (!(vorig->IsZonderLengteToelating() || huidig->IsZonderLengteToelating() || dynamisch)) return;
  const bool geenPartner = !huidig->HeeftPartnerBlok() && !vorig->HeeftPartnerBlok();
  const int treinLengte = diensten.GeefTreinlengte(r);
  bool staartAchter;
  if (dynamisch && r.RijdenMet() == 1) {
    staartAchter = geenPartner && BlokDiensten().GeefVrijeLengteZonderLok(huidig) < 999;
  } else {
    staartAchter = u_varia::WelGeenLengte && geenPartner && vorig->IsZonderLengteControle() &&
                   !huidig->IsZonderLengteControle() && BlokDiensten().GeefVrijeLengteLok(vorig, r) < treinLengte;
  }
  // Unless staartAchter holds, the room in the new block decides: a train of 120 with 150 free
  // gets 255, which reads as -1 in the int8_t test of VerwerkBezetmeldingen and so matches no
  // queue length; with 100 free, GeefItemsVrij(false) is called.
  if (staartAchter)
    huidig->GeefItemsVrij(true);
  else if (BlokDiensten().GeefVrijeLengteLok(huidig, r) >= treinLengte)
    huidig->VrijgaveNummer = 255;
  else
    huidig->GeefItemsVrij(false);
}

// Event 140 must carry the block pair from before NaarVolgendBlok, events 131 to 133 the pair
// after it; hence the order and the fresh read of HuidigBlok.
void BinnenkomstVolgendBlok(TLokRij& r, TLokDiensten& diensten, u_varrdn::TMdiModel* mdi) {
  diensten.VoerTreinGebeurtenisUit(r, 140, r.HuidigBlok, r.VorigBlok);
  diensten.NaarVolgendBlok(r);
  diensten.StopRemmenLeren(r);
  GeefItemsAchterTreinVrij(r, diensten);
  u_varrdn::TBlok* huidig = r.HuidigBlok;
  if (mdi && huidig && mdi->GeefRijvensterLok() == &r && mdi->IsTreinVolgen()) huidig->KnipperenLok = true;
  diensten.VoerTreinGebeurtenisUit(r, r.VerplichteStop && r.GereserveerdeBlokken.empty() ? 131 : 132, huidig,
                                   r.VorigBlok);
  diensten.VoerTreinGebeurtenisUit(r, 133, huidig, r.VorigBlok);
  r.VirtueelAfstand = -1;
  r.VirtueelCm = -1;
  r.SnelheidHerberekenen = true;

  const auto& punten = r.VerwachtePunten;
  // Holds when the first detector comes back as the last, as in B12, B13, B12. The guard armed
  // below lets B13 pass, since two points remain, but holds back the final B12 until the detector
  // has been free, so one occupation is not counted twice.
  r.RemSleutelBlok = r.PuntenBijBinnenkomst == 3 && punten.size() >= 3 && punten[0] == punten[2];
  // The guard takes the detector's number without its "B"/"V" prefix; a
  // virtual point names no detector and arms nothing.
  const int eerste = punten.empty() ? 0 : MelderPuntNummer(punten[0]);
  if (IsVerbonden() && u_varia::BztVertraag > 0 && r.RemSleutelBlok && eerste > 0) {
    r.VrijWachtPunt = eerste;
    r.VrijWachtTot = u_varia::TickNu + u_varia::BztVertraag;
  } else {
    r.VrijWachtPunt = 0;
  }

  if (u_varia::NetwerkModus && r.NetwerkLok != -1 && r.VorigBlok && r.VorigBlok->Netwerk) {
    u_varnet::StuurNaarServer(25, u_varnet::CodeerWoord(r.Adres()) + std::to_string(r.NetwerkLok));
    r.NetwerkLok = -1;
  }
}

void LaatVirtuelePuntenVrij(TLokRij& r) {
  std::vector<TSnelheidsPunt*> weg;
  // The point being passed is still queued and is left out: with 3 entries this is 2, so a virtual
  // point of this block with VrijgavePunt 2 is released.
  const int64_t over = static_cast<int64_t>(r.VerwachtePunten.size()) - 1;
  for (const auto& object : r.VirtueleSnelheidspunten) {
    auto* punt = dynamic_cast<TSnelheidsPunt*>(object.get());
    if (!punt) continue;
    if (punt->Vrijgegeven ||
        (r.HuidigBlok && punt->Naar == r.HuidigBlok && punt->VrijgavePunt < 254 && over <= punt->VrijgavePunt))
      weg.push_back(punt);
  }
  for (TSnelheidsPunt* punt : weg) {
    VrijgevenVirtueelPunt(&r, punt);
    r.SnelheidHerberekenen = true;
  }
}

// Needs a non-empty queue, as the first entry is erased unconditionally. The side-function test
// comes before the erase and counts the passed point; the braking-detector test comes after it and
// does not.
void SchuifNaarVolgendPunt(TLokRij& r, TLokDiensten& diensten) {
  auto& punten = r.VerwachtePunten;
  if (u_varia::IsWdqDatabase && r.WdqKantPunt < 255 && punten.size() <= r.WdqKantPunt) {
    // Kept aside because PlanWdqKantFunctie refills the field. The old function is switched only
    // if the new plan differs, so an unchanged side is left alone; function 3 gives the letter C.
    const uint8_t functie = r.WdqKantFunctie;
    r.WdqKantFunctie = 0;
    diensten.PlanWdqKantFunctie(r);
    if (functie > 0 && functie != r.WdqKantFunctie)
      diensten.PlanFunctieSchakeling(r, std::string(1, static_cast<char>(64 + functie)) + "u" + diensten.MaakTijdCode(0),
                                     false);
    r.WdqKantPunt = 255;
  }

  punten.erase(punten.begin());
  r.EersteEchtePunt = 0;
  r.BlokAfstand = 0;
  r.BlokTijd = 0;
  ZoekEersteEchtePunt(&r);

  r.VorigeStapCorrectie = static_cast<int8_t>(std::clamp<int32_t>(r.StapAfwijking(), -128, 127));
  int32_t correctie = 0;
  if (!r.StapCorrecties.empty()) {
    // Only RijdenMet() 2 uses the correction, yet the entry is removed in every case to keep the
    // list in step with the points. "200" is held to 127; text without a number gives 0.
    if (r.RijdenMet() == 2) {
      const std::string& kop = r.StapCorrecties.front();
      char* eind = nullptr;
      const long waarde = std::strtol(kop.c_str(), &eind, 10);
      correctie = eind == kop.c_str() ? 0 : static_cast<int32_t>(std::clamp<long>(waarde, -128, 127));
    }
    r.StapCorrecties.erase(r.StapCorrecties.begin());
  }
  const bool gewijzigd = correctie != r.StapAfwijking();
  r.StapAfwijking() = correctie;
  if (gewijzigd && r.VolgendeStapTijd == u_tick::kNietGewapend) r.VolgendeStapTijd = 0;

  u_varrdn::TBlok* huidig = r.HuidigBlok;
  const bool gedrag6 = IsOpVasteTreinroute(&r) && r.VasteRouteStap && r.VasteRouteStap->Rijgedrag == 6;
  // The passed point is already gone, so equality with RemmelderPunt means the braking detector
  // was just passed. Without a next block the train is told to stop here, by hand when the tableau
  // holds the block, automatically otherwise.
  if (punten.size() == r.RemmelderPunt && r.PuntenBijBinnenkomst >= 3 && !r.VolgendBlok && huidig &&
      huidig->KortVoorSeinStop && !gedrag6 && diensten.BepaalStopParameter(r, huidig, 3) > 0 &&
      !huidig->IsVastgehoudenExtern(&r, 1)) {
    if (huidig->IsVastgehoudenDoorTableau()) {
      r.HandmatigeStop = true;
    } else {
      r.VerplichteStop = true;
      r.AutomatischeStop = true;
    }
    r.FunctiesGewijzigd = true;
  }

  r.PuntenOver = static_cast<uint8_t>(std::min<size_t>(punten.size(), 255));
  if (huidig) huidig->VrijOphef(r.PuntenOver, nullptr, 0, false);
  if (!r.VirtuelePunten.empty()) r.SnelheidHerberekenen = true;

  if ((!punten.empty() || !r.GereserveerdeBlokken.empty() || r.VolgendBlok) && GeefStilTijd(&r) != 0)
    ZetPuntBewaking(&r);
  else
    r.StilTikTijd = u_tick::kNietGewapend;
}

void NetwerkTestKlaar(TLokRij& r, TLokDiensten& diensten, u_varrdn::TMdiModel* mdi) {
  if (!u_varia::NetwerkModus || !r.NetwerkTestKlaarMelden || IsVerbonden()) return;
  if (!r.VerwachtePunten.empty() || diensten.GeefHuidigeStap(r) == 0 || !r.GereserveerdeBlokken.empty()) return;
  if (!r.VolgendBlok || !r.VolgendBlok->Netwerk) return;
  if (mdi && mdi->HeeftSimulatieMelding(&r)) return;
  // Clearing the flag before sending gives one announcement per set flag; the step must still be
  // above 0 when the points run out.
  r.NetwerkTestKlaarMelden = false;
  u_varnet::StuurNaarServer(30, u_varnet::CodeerWoord(r.Adres()) + std::to_string(r.NetwerkVolgendePc));
}

}  // namespace

void ZetPuntBewaking(TLokRij* Lok) {
  if (!Lok) return;
  const int32_t tijd = GeefStilTijd(Lok);
  if (tijd <= 0) return;
  Lok->StilTikTijd = u_varia::TickNu + 1000;
  Lok->StilSeconden = tijd;
  Lok->StilMelden = true;
}

// The result is a size without sign; PasDoorrijtijdAan picks the direction. A call changes Vrij1
// and Vrij2 of the record and the tally of good stops, so make it once per stop.
int64_t BerekenRemCorrectie(TLokRij* Lok, int64_t Duur) {
  if (!Lok || !Lok->Remgegeven) return 0;
  TLokRij& r = *Lok;
  TLokDiensten& diensten = LokDiensten();
  u_varfilsnel::TFileSnel& record = *r.Remgegeven;
  const int64_t lmin = u_varia::LeerRemMin;
  const int64_t lmax = u_varia::LeerRemmen;
  const double midden = static_cast<double>(lmin + lmax) * 0.5;
  const double d = static_cast<double>(Duur);

  if (Duur <= 0 || (lmin <= Duur && Duur <= lmax)) {
    diensten.TelGoedGeremd(r, true, {});
    return 0;
  }
  const std::string tekst = Duur < lmin ? "Te kort op" : "Te lang op";
  uint8_t& laatStap = record.Vrij1;  // the late step, scratch of this adjustment
  const int recordStap = RecordStap(record);
  if (laatStap == 0) laatStap = static_cast<uint8_t>(std::clamp(recordStap, 0, 255));

  double a = 0;
  if (r.RijdenMet() == 1) {
    if (diensten.TelGoedGeremd(r, false, tekst)) {
      double verhouding = 1;
      if (const u_varfil::TFileType* type = r.TreinType(); type && type->stoppen != 0)
        verhouding = std::min(1.0, static_cast<double>(type->optrekken) / type->stoppen);
      const double kGem = KmhVanStap(r, diensten.GeefBlokStap(r, 2));
      const double kMin = KmhVanStap(r, diensten.GeefBlokStap(r, 1));
      const double kRecord = KmhVanStap(r, recordStap);
      // A step without speed (outside the table, or 0 km/h) gives no
      // correction rather than a division by zero.
      if (kGem > 0) {
        // With f = 1, kMin 10, kGem 40 and 4000 ms against a midpoint of 2000, a is 2000 * 0.25 =
        // 500.
        const double f = diensten.GeefBlokStap(r, 2) > recordStap ? verhouding * std::sqrt(kRecord / kGem) : 1.0;
        const double g = kMin / kGem;
        a = std::round(std::fabs(f * (d - midden) * g));
      }
    }
  } else {
    const uint8_t gemStap = r.GemStapRichting(r.Vooruit);
    if (gemStap > laatStap) laatStap = gemStap;
    // StartStap itself counts as 1. With StartStap 1, laatStap 10 and present step 5 the divisor
    // is 10 / 5 * 1.5 = 3, so 1500 ms off the midpoint gives 500.
    const double laat = static_cast<double>(laatStap) - r.StartStap + 1;
    const double huidig = static_cast<double>(r.HuidigeStap()) - r.StartStap + 1;
    // A simulated report at the stop detector can come at step 0: no
    // correction can be worked out from a step at or below the start step.
    if (laat > 0 && huidig > 0) a = std::round(std::fabs(midden - d) / ((laat / huidig) * 1.5));
    if (a > 0) {
      // True keeps the correction between 50 and 2000 ms, without the upper bound when Vrij2 is 1;
      // false drops one above 10000 and holds the rest to 500.
      if (diensten.TelGoedGeremd(r, false, tekst)) {
        if (record.Vrij2 != 1) a = std::min(a, 2000.0);
        a = std::max(a, 50.0);
      } else {
        if (a > 10000) a = 0;
        if (a > 500) a = 500;
      }
      record.Vrij2 = 0;  // the new mark
      // Added after the limits, so the total may exceed them: for a record still at 0, interval
      // 100 with steps 20 and 14 adds 600.
      if (record.Waarde == 0)
        a += static_cast<double>(diensten.GeefStapInterval(r, 3)) *
             (static_cast<int>(r.MaxStapInstelling(r.Vooruit)) - static_cast<int>(r.GemStapRichting(r.Vooruit)));
    }
  }
  return a > 0 ? static_cast<int64_t>(a) : 0;
}

void PasDoorrijtijdAan(TLokRij* Lok) {
  if (!Lok || !Lok->Remgegeven || Lok->RemStartTijd == u_tick::kNietGewapend) return;
  TLokRij& r = *Lok;
  // Measured on the cycle clock, the same clock the timing was started on.
  const int64_t duur = u_varia::TickNu - r.RemStartTijd;
  const int64_t a = BerekenRemCorrectie(Lok, duur);
  if (a <= 0) return;
  u_varfilsnel::TFileSnel& record = *r.Remgegeven;
  const int64_t oud = record.Waarde;
  // Too short a time lowers the stored value, too long a time raises it: 800 with a correction of
  // 500 becomes 300 or 1300.
  int64_t nieuw = duur < u_varia::LeerRemMin ? oud - a : oud + a;
  if (nieuw < 0) {
    // A record already at 0 cannot be shortened further, so VerhoogRemsnelheid is called instead;
    // 300 with a correction of 500 just becomes 0.
    if (oud == 0) LokDiensten().VerhoogRemsnelheid(r);
    nieuw = 0;
  }
  nieuw = std::min<int64_t>(nieuw, kMaxInt);
  if (nieuw == oud) return;
  record.Waarde = static_cast<int32_t>(nieuw);
  LokDiensten().LogRemmen(r, Seconden(oud) + " -> " + Seconden(nieuw));
}

void VerwerkBezetmeldingen(TLokRij* Lok) {
  if (!Lok) return;
  TLokRij& r = *Lok;
  TLokDiensten& diensten = LokDiensten();
  u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
  auto& punten = r.VerwachtePunten;

  // Both watches run even with an empty queue, and before the passage test, so a guard expiring
  // now no longer blocks this call.
  StilstandWacht(r, diensten, mdi);
  DubbelePassageWacht(r, mdi);

  if (!punten.empty()) {
    const size_t echt = r.EersteEchtePunt < punten.size() ? r.EersteEchtePunt : 0;
    const std::string& eerste = punten[echt];
    if (!IsVirtueel(eerste)) {
      const std::string nummer = U_basis::VerwijderBezetPrefix(eerste);
      // BezetPunten[0] is the newest mark, [1] the one before. When 13 follows 12, the mark in [1]
      // is handed to VerplaatsBezetLok with 13, and 12 moves to [1], where a passage clears it.
      if (nummer != r.BezetPunten[0]) {
        if (mdi) mdi->VerplaatsBezetLok(Lok, r.BezetPunten[1], nummer);
        r.BezetPunten[1] = r.BezetPunten[0];
        r.BezetPunten[0] = nummer;
      }
    }

    bool gemist = false;
    // A real detector reached while virtual points stand before it. One call removes one entry, so
    // a detector at index 2 needs two such passages before it is at the front.
    if (r.EersteEchtePunt > 0 && r.EersteEchtePunt < punten.size() && IsPuntBereikt(Lok, r.EersteEchtePunt)) {
      gemist = true;
      if (mdi)
        mdi->SchrijfLog(kLogGemist, "Loc " + std::to_string(r.Adres()) + " rijdt " +
                                        (r.VorigBlok ? " van " + BlokNummer(r.VorigBlok) + " naar " : " in blok ") +
                                        BlokNummer(r.HuidigBlok) +
                                        " en heeft een virtueel punt gemist. Was eerder bij bezetmeldpunt " +
                                        UserNummer(punten[r.EersteEchtePunt]) + ".");
    }

    const bool passage = (r.VrijWachtPunt == 0 || punten.size() >= 2) &&
                         (r.HuidigeStap() > 0 || (mdi && mdi->IsTestMeldingActief())) &&
                         (gemist || IsPuntBereikt(Lok, 0));
    if (passage) {
      r.LaatstePunt = U_basis::VerwijderBezetPrefix(punten.front());
      if (!r.BezetPunten[1].empty()) {
        if (mdi) mdi->VerplaatsBezetLok(Lok, r.BezetPunten[1], {});
        r.BezetPunten[1].clear();
      }
      // Queue lengths identify the point: with 3 points at entry and RemmelderPunt 1, length 3 is
      // the block entry, 2 the braking detector and 1 the stop detector.
      if (punten.size() == r.PuntenBijBinnenkomst) BinnenkomstVolgendBlok(r, diensten, mdi);
      if (r.PuntenBijBinnenkomst > 1 && punten.size() == static_cast<size_t>(r.RemmelderPunt) + 1)
        diensten.VoerTreinGebeurtenisUit(r, 134, r.HuidigBlok, r.VorigBlok);

      if (u_varrdn::TBlok* huidig = r.HuidigBlok; huidig && static_cast<int8_t>(huidig->VrijgaveNummer) >= 0 &&
                                                   punten.size() == static_cast<size_t>(huidig->VrijgaveNummer) + 1) {
        if (huidig->StationSpoor) r.SnelheidHerberekenen = true;
      }

      if (r.PuntenBijBinnenkomst >= 2 &&
          (punten.size() == 1 || punten.size() == static_cast<size_t>(r.RemmelderPunt) + 1)) {
        // At the last point a running measurement that MagRemmenLeren allows is evaluated;
        // otherwise the timer is cleared and, if no block follows, a record looked up.
        // PasDoorrijtijdAan leaves RemStartTijd armed, which is why StopRemmenLeren follows.
        if (punten.size() == 1 && r.Remgegeven && r.RemStartTijd != u_tick::kNietGewapend &&
            diensten.MagRemmenLeren(r)) {
          PasDoorrijtijdAan(Lok);
        } else {
          if (r.GereserveerdeBlokken.empty() && !r.VolgendBlok)
            diensten.ZoekRemgegevenVoorLok(r, r.VorigBlok, U_basis::VerwijderBezetPrefix(punten.back()));
          r.RemStartTijd = u_tick::kNietGewapend;
          r.RemTeller = 0;
        }
        if (r.Remgegeven && r.RemStartTijd != u_tick::kNietGewapend) diensten.StopRemmenLeren(r);
      }

      LaatVirtuelePuntenVrij(r);

      std::string overzicht;
      if (!r.OverzichtTeksten.empty()) {
        overzicht = r.OverzichtTeksten.front();
        r.OverzichtTeksten.erase(r.OverzichtTeksten.begin());
      } else if (mdi) {
        overzicht = mdi->GeefBaanoverzichtLijst(MelderPuntNummer(punten.front()));
      }
      if (mdi) mdi->ToonInBaanoverzicht(Lok, overzicht);

      SchuifNaarVolgendPunt(r, diensten);
    }
  }
  NetwerkTestKlaar(r, diensten, mdi);
}

}  // namespace u_lok
