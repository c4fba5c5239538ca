// The speed choice and step control of the control step.
#include "u_lok_snelheid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "U_basis.h"
#include "u_lok_diensten.h"
#include "u_lok_opdracht.h"
#include "u_lok_remmen.h"
#include "u_lok_stappen.h"
#include "u_lok_stop.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varfilsnel.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_willekeur.h"
#include "u_lok_hulp.h"

namespace u_lok {

namespace {

using hulp::kGeen;
constexpr uint32_t kLogFouten = 64;
constexpr uint32_t kLogStopmelder = 512;
constexpr uint32_t kLogDoorrijden = 4096;
constexpr uint32_t kLogRijden = 524288;
// Hand-controller kinds polled from inputs: their step follows the ramp.
constexpr uint8_t kHandHccmIo = 1;
constexpr uint8_t kHandBezetmelders = 3;

using hulp::Log;

bool IsNoodstop() { return u_varrdn::f_mdi && u_varrdn::f_mdi->IsNoodstop(); }
// In mode 1 limits are speeds that get translated into steps; in the other modes the code works
// with decoder steps and level classes directly.
bool Geijkt(const TLokRij& L) { return L.SnelheidsModus == 1; }
bool IsWdqSnelheid() { return u_varia::IsWdqDatabase && u_varia::VexlySnelh; }
bool InWachtToestand(const TLokRij& L) { return L.WachtToestand == 1 || L.WachtToestand == 3 || L.WachtToestand == 4; }
std::string Adres(const TLokRij& L) { return std::to_string(L.DecoderAdres); }
int BlokNrVan(const u_varrdn::TBlok* B) { return B ? B->Nummer : 0; }
// The service returns a floating value; it is rounded to the nearest whole number, for the current
// block.
int StopParameter(TLokRij& L, int Soort) {
  return static_cast<int>(std::lround(LokDiensten().BepaalStopParameter(L, L.HuidigBlok, Soort)));
}

// The route-action speed limit ends.
void EindeActieLimiet(TLokRij& L) {
  L.LimietRestAfstand = 0;
  L.LimietRestTijd = 0;
  // 999 stands for no limit: PasSnelheidNiveauToe applies the value only below it.
  L.ActieMaxSnelheid = 999;
  L.ActieSnelheidActief = 0;
  L.ActieSnelheidSoort = 0;
  // Without this flag PasSnelheidNiveauToe would return early on an unchanged level, and the
  // wanted step would stay at the old limit.
  L.SnelheidHerberekenen = true;
}

// Does nothing while a count is running, so the control step may call it on each pass without
// losing the distance already driven.
void StartAfstandTellen(TLokRij& L) {
  if (L.StopAfstandGereden != kAfstandTeltNiet) return;
  L.StopAfstandGereden = 0;
  L.StopAfstandLogTijd = 0;
}

// Caps the wanted step to Stap with the driving text Tekst.
void Begrens(TLokRij& L, std::string& T, int Stap, const std::string& Tekst) {
  // A cap can only lower the step: with 12 wanted, a cap of 8 gives 8 and its text, while a cap of
  // 15 leaves both step and text alone.
  if (Stap >= L.GewensteStap) return;
  T = Tekst;
  if (ZetGewensteStap(L, Stap, true)) T = "Maximum locomotief";
}

// The number of a detector reference without its prefix letters.
std::string StopPuntTekst(const std::string& Punt) {
  // "B12" gives "12"; a text without digits gives an empty string.
  const size_t p = Punt.find_first_of("0123456789");
  return p == std::string::npos ? std::string() : Punt.substr(p);
}

// Fills in the first @ of a driving text. In calibrated mode "Maximum @" becomes "Maximum uit"
// plus the source of the stop parameters; otherwise the @ just disappears.
void VervangApenstaart(const TLokRij& L, std::string& T) {
  const size_t p = T.find('@');
  if (p == std::string::npos) return;
  std::string door;
  if (Geijkt(L)) door = "uit " + (L.StopParameters ? L.StopParameters->Bron : std::string());
  T.replace(p, 1, door);
}

// The station-track rule: a block of a station track with a speed limit
// holds the train to average, or to the track's own speed. Coming from
// another track, the rule waits until the tail has cleared and a next
// block is there; it then stays for this stay.
void BegrensStationsspoor(TLokRij& L, std::string& T) {
  u_varrdn::TBlok* C = L.HuidigBlok;
  const u_varfil::TFileSpst* spoor = C ? C->StationSpoor : nullptr;
  if (!spoor || spoor->snelheidbep == 0) {
    L.StationSnelheid = false;
    return;
  }
  // A stop needs no cap, and returning here leaves StationSnelheid as it was for when the train
  // moves again.
  if (L.GewensteStap == 0) return;
  const u_varrdn::TBlok* laatste = GeefLaatsteGereserveerdBlok(&L);
  // With snelheidwan set, the limit counts only if the last reserved block lies on this same
  // station track, so not for a train with a route beyond it.
  if (spoor->snelheidwan != 0 && !(laatste && laatste->StationSpoor == spoor)) return;
  if (!L.StationSnelheid && L.VorigBlok && L.VorigBlok->StationSpoor != spoor) {
    // Read as a signed byte, so 255 becomes -1 and means no release point. With release number 2
    // the tail counts as clear when 2 or fewer expected points remain.
    const int vrijgave = static_cast<int8_t>(C->VrijgaveNummer);
    const bool staartVrij = vrijgave >= 0 && static_cast<size_t>(vrijgave) >= L.VerwachtePunten.size();
    if (!staartVrij || !L.VolgendBlok) return;
  }
  L.StationSnelheid = true;
  if (!Geijkt(L) || spoor->snelheidbep == 1)
    Begrens(L, T, GeefBlokStap(L, kNiveauGemiddeld), "Gemiddelde (spoor station)");
  else
    Begrens(L, T, LokDiensten().BepaalStapBijSnelheid(L, spoor->snelheidkm, true), "Maximum van spoor station");
}

// The step limit of the active route speed points: the lowest value of the
// entries that count here; 255 none.
void BepaalStapLimiet(TLokRij& L) {
  // In calibrated mode the lowest value is collected as a speed and turned into a step at the end;
  // otherwise it is a step from the start.
  TLokDiensten& ld = LokDiensten();
  u_varrdn::TBlok* C = L.HuidigBlok;
  u_varrdn::TBlok* laatste = GeefLaatsteGereserveerdBlok(&L);
  constexpr int kGeenLimiet = 9999;
  int limiet = kGeenLimiet;
  L.StapLimiet = 255;
  for (const auto& object : L.VirtueleSnelheidspunten) {
    const auto* punt = dynamic_cast<const TSnelheidsPunt*>(object.get());
    if (!punt || punt->Limiet < 1 || punt->Vrijgegeven) continue;
    // An entry counts when its flag is set, when it starts in the current block and nothing is
    // reserved, or when it ends in the current block and there is no next block.
    const bool telt = punt->Vlag != 0 || (C && punt->Van == C && L.GereserveerdeBlokken.empty()) || (C && punt->Naar == C && !L.VolgendBlok);
    if (!telt) continue;
    int waarde;
    if ((punt->Soort == 1 || punt->Soort == 2) && u_varia::SeinExtra) {
      // The signal speed of the block ahead.
      u_varrdn::TBlok* B = L.VolgendBlok ? L.VolgendBlok : C;
      if (B && B->NegeerExtraReservering) continue;
      if (!B) {
        waarde = kGeenLimiet;
      } else if (!Geijkt(L)) {
        waarde = punt->Soort == 1 ? L.MinStapRichting(L.Vooruit) : L.GemStapRichting(L.Vooruit);
      } else {
        const double stap = ld.BepaalStopParameter(L, laatste ? laatste : B, punt->Soort == 1 ? 5 : 6);
        // The stop parameter is a step, while the other calibrated limits are speeds, so it is
        // converted before the minimum is taken.
        waarde = GeefStapSnelheid(&L, static_cast<int>(std::lround(stap)));
      }
    } else if (!Geijkt(L)) {
      // Codes 2 to 4 count up from the start step: with start step 3, code 4 gives step 5. An
      // unlisted code gives the block's maximum.
      switch (punt->StapCode) {
        case 0: waarde = GeefBlokStap(L, kNiveauGemiddeld); break;
        case 1: waarde = GeefBlokStap(L, kNiveauMinimum); break;
        case 2:
        case 3:
        case 4: waarde = L.StartStap + punt->StapCode - 2; break;
        default: waarde = GeefBlokStap(L, kNiveauMaximum); break;
      }
    } else {
      waarde = punt->Limiet;
    }
    limiet = std::min(limiet, waarde);
  }
  if (limiet == kGeenLimiet) return;
  const int stap = Geijkt(L) ? ld.BepaalStapBijSnelheid(L, limiet, true) : limiet;
  // 255 is kept free as the mark for no limit, so a real limit ends at 254 at most.
  L.StapLimiet = static_cast<uint8_t>(std::clamp(stap, 0, 254));
}

}  // namespace

int GeefBlokStap(TLokRij& Lok, int Niveau) {
  // Level 0 or lower is standstill, and levels above 3 are treated as 3.
  if (Niveau <= 0) return 0;
  return GeefSnelheidsStap(&Lok, std::min(Niveau, 3));
}

// Adds the time and distance since the previous count to the counters, and ends the limits and
// drive-on distances that are used up. Distance is counted only in calibrated mode, time in both.
void TelRijden(TLokRij& L) {
  TLokDiensten& ld = LokDiensten();
  const int stap = GeefHuidigeStap(L);
  const int64_t nu = u_varia::TickNu;
  if (L.RijdtSinds == kGeen && !IsNoodstop() && !L.PuntControle && stap > 0) L.RijdtSinds = nu;
  // An interval of 5 ms or less is left to grow: RijdtSinds keeps its value, so the time is
  // counted on a later pass.
  if (L.RijdtSinds == kGeen || !(L.RijdtSinds < nu - 5) || stap == 0 || IsNoodstop() || L.PuntControle) return;
  const int64_t ms = nu - L.RijdtSinds;
  u_varrdn::TBlok* C = L.HuidigBlok;
  if (Geijkt(L)) {
    // Speed times milliseconds gives kilometres: 72 km/h during 500 ms is 0.01 km. With a scale
    // divisor of 87 that is about 115 mm on the layout.
    double d = GeefStapSnelheid(&L, stap) * static_cast<double>(ms) / 3600000.0;
    // Written as a negated range test so that a NaN also ends up as 0 and cannot spoil the running
    // totals.
    if (!(d >= 0 && d <= 100)) d = 0;
    const double schaal = u_varia::SnelSchaalDeler();
    const double mm = d * 1000000.0 / schaal;
    if (L.LimietRestAfstand > 0) {
      L.LimietRestAfstand -= mm;
      if (L.LimietRestAfstand <= 0) EindeActieLimiet(L);
    }
    if (L.StopAfstandGereden != kAfstandTeltNiet && L.StopAfstand > 0) {
      // The text is cleared after logging, so the announcement appears once for each drive-on.
      if (!L.StopAfstandTekst.empty()) {
        Log(kLogDoorrijden, "Loc " + Adres(L) + " zal " + Opmaak("%4.1f", L.StopAfstand * 0.1) + "cm doorrijden" +
                                L.StopAfstandTekst);
        L.StopAfstandTekst.clear();
      }
      L.StopAfstandGereden += mm;
      if (L.StopAfstandLogTijd == kGeen || nu >= L.StopAfstandLogTijd) {
        Log(kLogDoorrijden, "Loc " + Adres(L) + " is reeds " + Opmaak("%3.2f", L.StopAfstandGereden * 0.1) +
                                "cm doorgereden");
        L.StopAfstandLogTijd = nu + 1000;
      }
      // With this setting the braking distance of the current step counts as part of the drive-on,
      // so braking begins earlier.
      const bool metRemweg = u_varia::DoorCmLoc && !u_varia::StopMeteen && C && !C->NetjesAfremmen;
      const double remweg = stap < static_cast<int>(L.Afstanden.size()) ? L.Afstanden[static_cast<size_t>(stap)] : 0;
      // Example with braking distance: for a StopAfstand of 300 mm and 80 mm of braking, the
      // drive-on ends at 220 mm driven.
      if (L.StopAfstand <= L.StopAfstandGereden || (metRemweg && L.StopAfstand <= remweg + L.StopAfstandGereden)) {
        std::string regel = "Loc " + Adres(L) + " doorgereden: " + Opmaak("%3.2f", L.StopAfstandGereden * 0.1);
        if (metRemweg)
          regel += " + " + Opmaak("%3.2f", remweg * 0.1) + " = " +
                   Opmaak("%3.2f", (L.StopAfstandGereden + remweg) * 0.1);
        Log(kLogDoorrijden, regel);
        L.StopAfstandGereden = kAfstandTeltNiet;
        L.StopAfstandLogTijd = 0;
        // KiesSnelheidNiveau keeps the minimum level while StopAfstand is above 0, so clearing it
        // lets the stop level through.
        L.StopAfstand = 0;
        // The step held for the distance may change again.
        if (L.VolgendeStapTijd == kStapVasthouden) L.VolgendeStapTijd = 0;
      }
    }
    // A locomotive with a network number gets no kilometres here in network mode, although its
    // limit and drive-on distances above were still counted.
    if (!(u_varia::NetwerkModus && L.NetwerkLok != -1)) {
      L.Kilometers += d;
      L.DagKilometers += d;
      // The train type's day counters grow with its locomotives.
      if (L.Treintype) L.Treintype->totaalAfstand += d;
      L.BlokAfstand += d;
      L.AfstandTeller() += d;
      if (C) C->GeefVorigeBlokkenVrij(d);
      // A negative VirtueelAfstand means that no distance is being measured for releasing a
      // turnout street.
      if (L.VirtueelAfstand >= 0) {
        L.VirtueelAfstand += d;
        const double cm = L.VirtueelAfstand * 100000.0 / schaal;
        // Capped before rounding so that a very large distance still fits the 32-bit field.
        const int32_t heleCm = static_cast<int32_t>(std::lround(std::min(cm, 2147483647.0)));
        // The block is asked for a release once per whole centimetre, not on every pass. When
        // VrijOphef returns false the measurement ends and the restriction is lifted.
        if (heleCm != L.VirtueelCm) {
          L.VirtueelCm = heleCm;
          if (C && !C->VrijOphef(-2, nullptr, L.VirtueelAfstand, true)) {
            L.VirtueelAfstand = -1;
            ld.OpheffenWisselstraatBeperking(L);
          }
        }
        if (u_varia::TesterModus && (L.VirtueelLogTijd == kGeen || nu >= L.VirtueelLogTijd)) {
          Log(kLogDoorrijden,
              "Loc " + Adres(L) + " " + Opmaak("%4.1f", cm) + " cm: gereden ivm vrijgave wisselstraat");
          L.VirtueelLogTijd = nu + 1000;
        }
      }
      L.DagTeller() += d;
    }
    if (u_varia::IsWdqDatabase && !L.NaarAfnamepunt && L.Kilometers > L.AfnameAfstand) ld.StartNaarAfnamepunt(L);
  }
  double t = ms * 0.001;
  // An interval longer than 1000 seconds is not believed and counts as 0.
  if (!(t >= 0 && t <= 1000)) t = 0;
  L.Rijtijd() += t;
  L.BlokTijd += t;
  if (L.Treintype) L.Treintype->totaalTijd += t;
  L.TijdTeller() += t;
  if (u_varia::IsWdqDatabase && !L.NaarAfnamepunt && L.AfnameRijtijd < L.Rijtijd()) ld.StartNaarAfnamepunt(L);
  if (!Geijkt(L)) {
    // The day counter holds seconds in this mode and kilometres in calibrated mode.
    L.DagTeller() += t;
    if (L.LimietRestTijd > 0) {
      L.LimietRestTijd -= t;
      if (L.LimietRestTijd <= 0) EindeActieLimiet(L);
    }
  }
  // The next interval starts where this one ended, so no time is counted twice or lost.
  L.RijdtSinds = nu;
}

// Chooses a level in stages, where each later rule may override the earlier ones. It also changes
// state: it moves the stop sequence to its next phase and starts the brake timer, so it belongs
// once in each control step.
TSnelheidKeuze KiesSnelheidNiveau(TLokRij& L) {
  TLokDiensten& ld = LokDiensten();
  TSnelheidKeuze k;
  uint8_t& r = k.Niveau;
  std::string& T = k.Tekst;
  u_varrdn::TBlok* C = L.HuidigBlok;
  const bool automatisch = IsAutomatisch(&L);
  // No level is chosen for a locomotive run elsewhere on the network, nor for one standing still
  // without points, stop sequence, waiting state or next block that is manual, stopped or under a
  // compulsory stop.
  if (L.NetwerkLok != -1 ||
      ((!automatisch || ld.IsGestopt(L) || L.VerplichteStop) && L.Stap == 0 && L.VerwachtePunten.empty() &&
       L.StopReeks.empty() && !InWachtToestand(L) && !L.VolgendBlok)) {
    L.RijTekst.clear();
    k.GeenSnelheid = true;
    return k;
  }
  if (L.VolgendBlok && ld.IsStartKlaar(L)) {
    if (u_varia::IsWdqDatabase && !u_varia::VexlySnelh) {
      // The next block is not in this count: 2 or more reserved blocks give maximum, 1 gives
      // average and none gives minimum.
      const size_t n = L.GereserveerdeBlokken.size();
      if (n >= 2) {
        T = "Maximum @ (meer dan 2 blokken gereserveerd)";
        r = kNiveauMaximum;
      } else if (n == 1) {
        T = "Gemiddelde @ (zijn 2 blokken gereserveerd)";
        r = kNiveauGemiddeld;
      } else {
        T = "Minimum @ (is nog 1 blok gereserveerd)";
        r = kNiveauMinimum;
      }
    } else if (!Geijkt(L) && C) {
      const uint8_t klasse = C->GeefMaxSnelheidDecoder();
      if (klasse == 0) {
        T = "Maximum uit " + C->MaxSnelheidBron + " (=minimum)";
        r = kNiveauMinimum;
      } else if (klasse == 1) {
        T = "Maximum uit " + C->MaxSnelheidBron + " (=gemiddeld)";
        r = kNiveauGemiddeld;
      } else {
        T = "Maximum van locomotief";
        r = kNiveauMaximum;
      }
    } else {
      T = "Maximum @";
      r = kNiveauMaximum;
    }
  } else if (L.PuntControle) {
    T = "!!! Noodstop !!!";
    r = kNiveauStop;
  } else {
    // Phase 1 is a timed wait that uses VolgendeStapTijd as its end. The phase is read after this
    // call, so a change made by it counts at once.
    if (L.StopReeksFase == 1 && u_varia::TickNu >= L.VolgendeStapTijd) ld.StopLokInBlok(L);
    const size_t N = L.VerwachtePunten.size();
    const uint8_t fase = L.StopReeksFase;
    if (N > 0) {
      // With RemmelderPunt 2, three points left still give average, and from two left the level is
      // minimum.
      if (L.RemmelderPunt < N) {
        T = "Gemiddelde @ (meer dan " + std::to_string(L.RemmelderPunt) + " bezetmeldpunt)";
        r = kNiveauGemiddeld;
      } else {
        T = "Minimum @ (nog " + std::to_string(N) + " bezetmeldpunt)";
        r = kNiveauMinimum;
      }
    } else if ((!L.StopReeks.empty() && fase == 2) || fase == 3 || fase == 4) {
      // Phase 2 clears the stop detector, phase 3 drives on for a time and phase 4 for a distance.
      // An occupied detector keeps the train at minimum in all three.
      const bool bezet = !L.StopReeks.empty() && ld.IsBezetmeldpuntBezet(StopPuntTekst(L.StopReeks));
      if (bezet || (fase == 3 && u_varia::TickNu < L.StopReeksTijd) ||
          (fase == 4 && L.StopAfstandGereden != kAfstandTeltNiet)) {
        T = fase == 3 || fase == 4 ? "Extra doorrijden (minimum @)" : "Minimum @ (vrijmaken stopmelder)";
        r = kNiveauMinimum;
      } else {
        if (L.Stap == 0) {
          // RegelStap acts on a difference between current and wanted step; from step 1 it can
          // still carry out the stop and call StopLokInBlok.
          L.Stap = 1;
          L.VolgendeStapTijd = 0;
          Log(kLogFouten, "Loc " + L.KortOmsRechts() + " / blok " + std::to_string(BlokNrVan(C)) +
                              " (=2e dynamisch blok): bezetmelder vrijgekomen zonder te achteruit te rijden!");
        }
        if (fase < 3 && L.StopReeksKeer == 1) {
          L.StopReeksFase = 4;
          r = kNiveauMinimum;
          // Without a distance the count does not start, and the next pass with a free detector
          // goes straight on to phase 5.
          if (L.StopAfstand > 0) StartAfstandTellen(L);
        } else if (fase >= 3 || u_varia::DynExtra < 1) {
          // Phase 5 matches none of the driving conditions above, so the level stays at stop from
          // here on.
          L.StopReeksFase = 5;
          L.StopReeksTijd = 0;
          r = kNiveauStop;
        } else {
          L.StopReeksFase = 3;
          T = "Extra doorrijden (minimum @)";
          // With DynExtra 1500 the train keeps the minimum for 1.5 seconds more, counted from the
          // moment the detector came free.
          L.StopReeksTijd = u_varia::TickNu + u_varia::DynExtra;
          r = kNiveauMinimum;
        }
      }
    }
  }
  const size_t N = L.VerwachtePunten.size();
  // Drive on by distance.
  if (r == kNiveauStop && L.StopAfstand > 0 && L.StopReeksKeer == 0 && !L.PuntControle) {
    // The stop is held off until TelRijden has counted the distance and cleared StopAfstand; the
    // next pass then leaves the level at stop.
    T = "Minimum @ (doorrijden in cm)";
    r = kNiveauMinimum;
    StartAfstandTellen(L);
  }
  // The braking point.
  const bool fase2 = !L.StopReeks.empty() && L.StopReeksFase == 2;
  if (r > 0 && L.RemPunt + 1 != L.PuntenBijBinnenkomst &&
      (L.RemPunt == 0 || (C && (C->KortLangLengte == 0 || C->KortLangLengte < ld.GeefTreinlengte(L)))) && !fase2) {
    if (L.RemPunt == 0) {
      T = "Maximum @ (niet afremmen in blok)";
      r = kNiveauMaximum;
    } else if (r == kNiveauGemiddeld && N > L.RemPunt) {
      // Example with 4 points on entry and RemPunt 2: at 3 points left an average level is raised
      // to maximum, and at 2 left braking may begin.
      T = "Maximum @ (startpunt afremmen nog niet bereikt)";
      r = kNiveauMaximum;
    }
  }
  // Not ready to depart while nothing was passed yet.
  if (!ld.IsStartKlaar(L) && N == L.PuntenBijBinnenkomst) {
    T.clear();
    r = kNiveauStop;
    // Lets PasSnelheidNiveauToe treat this stop as an arrival although there are still points
    // ahead.
    k.WdqVast = u_varia::IsWdqDatabase && u_varia::VexlyMassaSim;
  }
  // Learned drive-on after the braking point.
  if (r == kNiveauMinimum && L.Remgegeven) {
    u_varfilsnel::TFileSnel& rg = *L.Remgegeven;
    if (rg.DoorrijTijd() != 0) {
      // RemTeller holds the end time and is set once, while it is 0. A learned time of 800 ms at
      // tick 10000 keeps the average level up to tick 10800.
      if (L.RemTeller == 0) L.RemTeller = u_varia::TickNu + rg.DoorrijTijd();
      if (L.RemTeller >= u_varia::TickNu) {
        T = "Gemiddelde @ (rem check)";
        rg.LaatStap() = L.Stap;
        r = kNiveauGemiddeld;
      }
    } else if (rg.LaatStap() == 0) {
      // Without a learned time the step is stored just once, while the record still holds 0.
      rg.LaatStap() = L.Stap;
    }
  }
  // Decoder steps: the block's step class.
  if (!Geijkt(L) && (r == kNiveauGemiddeld || r == kNiveauMaximum) && C) {
    // Runs after the braking rules because those can raise the level to maximum; the class of the
    // block must have the last word over them.
    const uint8_t klasse = C->GeefMaxSnelheidDecoder();
    if (klasse == 0) {
      T = "Maximum uit " + C->MaxSnelheidBron + " (=minimum stap)";
      r = kNiveauMinimum;
    } else if (klasse == 1 && r == kNiveauMaximum) {
      T = "Maximum uit " + C->MaxSnelheidBron + " (=gemiddelde stap)";
      r = kNiveauGemiddeld;
    }
  }
  // Model cars: a short free length ahead.
  if (IsWdqSnelheid() && (r == kNiveauGemiddeld || r == kNiveauMaximum) &&
      L.VrijeLengteVooruit <= u_varia::VexlyLGem && automatisch)
    k.KortNiveau = L.VrijeLengteVooruit > u_varia::VexlyLMin ? kNiveauGemiddeld : kNiveauMinimum;
  return k;
}

void PasSnelheidNiveauToe(TLokRij& L, TSnelheidKeuze K) {
  const uint8_t r = K.Niveau;
  // Nothing is done for an unchanged level unless a recalculation was asked for. During a
  // measuring run only the stop level gets through, and it ends that run.
  if (!(r != L.SnelheidNiveau || L.SnelheidHerberekenen) || !(r == kNiveauStop || !L.Meetrit)) return;
  TLokDiensten& ld = LokDiensten();
  std::string& T = K.Tekst;
  u_varrdn::TBlok* C = L.HuidigBlok;
  const bool automatisch = IsAutomatisch(&L);
  const size_t N = L.VerwachtePunten.size();
  L.SnelheidHerberekenen = false;
  if (L.Meetrit && r == kNiveauStop) ld.ZetMeetrit(L, false);
  // A manually driven locomotive keeps its own wanted step, but the limits below still apply to
  // it.
  if (automatisch) {
    L.SnelheidNiveau = r;
    if (ZetGewensteStap(L, GeefBlokStap(L, r), true)) T = "Maximum locomotief";
  }
  // Done before the limits, because their texts replace the whole driving text and contain no @.
  VervangApenstaart(L, T);
  // Block and type limits.
  int m = 0;
  if (C && L.GewensteStap > 0) {
    if (!Geijkt(L)) {
      Begrens(L, T, StopParameter(L, 9), "Maximum uit trein-/bloktype");
      // Kept until all the caps have been applied: the type minimum then lifts a step that they
      // pushed below it.
      m = StopParameter(L, 8);
    } else {
      const int kmh = C->GeefMaxSnelheid();
      Begrens(L, T, ld.BepaalStapBijSnelheid(L, kmh, true), "Maximum uit " + C->MaxSnelheidBron);
    }
  }
  BegrensStationsspoor(L, T);
  // Route speed points.
  if (!L.VirtuelePunten.empty() &&
      (((!C || L.RemPunt > 0) && L.VirtueelStartPunt >= L.PuntenOver) || (C && L.RemPunt == 0 && L.PuntenOver == 0)))
    ld.ActiveerSnelheidspunt(L);
  // Worked out after the activation above, so that its outcome counts in this same pass.
  BepaalStapLimiet(L);
  if (L.StapLimiet != 255) Begrens(L, T, L.StapLimiet, "Wisselstraat beperking");
  // The route-action limit.
  if (L.ActieSnelheidSoort < 2) {
    // A value of 0 means that the route action sets no limit. Codes 1 to 3 count up from the start
    // step: with start step 2, code 3 gives step 4.
    int s = 0;
    if (Geijkt(L)) {
      if (L.ActieMaxSnelheid < 999) s = ld.BepaalStapBijSnelheid(L, L.ActieMaxSnelheid, true);
    } else {
      const int a = L.ActieSnelheidActief;
      if (a >= 1 && a <= 3)
        s = L.StartStap + a - 1;
      else if (a == 4)
        s = GeefBlokStap(L, kNiveauMinimum);
      else if (a == 5)
        s = GeefBlokStap(L, kNiveauGemiddeld);
    }
    if (s != 0) Begrens(L, T, s, "Maximum uit vaste treinroute");
  }
  // The type minimum.
  if (L.GewensteStap < m) {
    T = "Minimum uit trein-/bloktype";
    if (ZetGewensteStap(L, m, true)) T = "Maximum locomotief";
  }
  // Clearing the detector of a dynamic block.
  if (Geijkt(L) && !L.StopReeks.empty() && L.StopReeksFase == 2 && L.StopReeksKeer != 1 && u_varia::DynSnelheid > 0)
    Begrens(L, T, ld.BepaalStapBijSnelheid(L, u_varia::DynSnelheid * 5, true), "Bezet vrijmaken");

  const int min = GeefBlokStap(L, kNiveauMinimum);
  // The step correction is taken out before comparing: step 10 with correction 3 counts as 7,
  // which is not faster than a minimum of 7.
  const int netto = int{L.Stap} - L.VorigeStapCorrectie;
  const bool opRouteStap = IsOpVasteTreinroute(&L) && L.VasteRouteStap;
  // Arrival at the stop detector faster than the minimum.
  if (r == kNiveauStop && automatisch && L.Stap > 0 && (N == 0 || K.WdqVast) && netto > min &&
      !(opRouteStap && L.WachtToestand >= 1 && L.WachtToestand <= 6 && L.WachtToestand != 2)) {
    u_varfilsnel::TFileSnel* rg = L.Remgegeven;
    if (!L.VolgendBlok && C && L.RemPunt > 0) {
      Log(kLogStopmelder, "Loc " + Adres(L) + ", blok " + std::to_string(C->Nummer) + ": op stopmelder > minimum");
      // Without a learned drive-on time there is nothing to shorten, so the braking itself is made
      // stronger, provided learning is allowed.
      if (rg && rg->DoorrijTijd() == 0 && rg->Percentage() >= 6 && MagRemmenLeren(L)) VerhoogRemsnelheid(L);
    }
    if (rg && !L.VolgendBlok && MagRemmenLeren(L) && rg->DoorrijTijd() >= 1 && L.RemTeller >= 1 &&
        TelGoedGeremd(L, false, "Harder dan")) {
      const int64_t oud = rg->DoorrijTijd();
      int64_t nieuw = oud;
      // Too fast means the drive-on was too long. From 2000 ms, 300 ms left on the timer gives
      // 1700, and 4 steps too many at 100 ms each give 1300.
      if (L.RemTeller - u_varia::TickNu > 0) nieuw -= L.RemTeller - u_varia::TickNu;
      nieuw -= std::llround((netto - min) * static_cast<double>(GeefStapInterval(L, kStapAfremmen)));
      if (nieuw == oud && nieuw >= 1) {
        // Used when the two corrections changed nothing. It takes off less each time: 1000 ms at
        // counter 0, 800 at 50 and 0 at 250, where the counter stops.
        nieuw -= 1000 - 4 * int64_t{rg->TeHardTeller()};
        if (rg->TeHardTeller() < 250) ++rg->TeHardTeller();
      }
      // Keeps the result between 0 and the old time, so this branch can shorten the drive-on but
      // not lengthen it.
      nieuw = std::clamp<int64_t>(nieuw, 0, oud);
      if (nieuw != oud) {
        LogRemmen(L, Opmaak("%3.2f", oud / 1000.0) + " -> " + Opmaak("%3.2f", nieuw / 1000.0) + " !!Te hard!!");
        rg->DoorrijTijd() = static_cast<int32_t>(nieuw);
      }
    }
    L.VolgendeStapTijd = 0;
    // Leaves a single step to brake. The drive-on values are cleared as well, because the next
    // branch would otherwise keep the train rolling.
    L.Stap = 1;
    L.DoorrijSeconden = 0;
    L.DoorrijSecondenTekst.clear();
    L.StopAfstandTekst.clear();
    L.StopAfstand = 0;
    L.StopAfstandGereden = kAfstandTeltNiet;
    if (rg) StopRemmenLeren(L);
  }
  // Drive on after the stop detector, by time or by distance.
  if (r == kNiveauStop && (L.DoorrijSeconden > 0 || L.StopAfstand > 0) && N == 0 &&
      min >= int{L.Stap} - L.VorigeStapCorrectie && automatisch && L.StopReeksKeer != 1) {
    if (L.StopAfstand > 0) {
      StartAfstandTellen(L);
      // A distance goes before a time. TelRijden recognises this value and sets it back to 0 when
      // the distance has been covered.
      L.VolgendeStapTijd = kStapVasthouden;
    } else {
      L.VolgendeStapTijd = u_varia::TickNu + int64_t{L.DoorrijSeconden} * 1000;
      // With kind 0 RegelStap would reset the step time for a lower target and so cancel the
      // drive-on; kind 3 prevents that.
      L.StapSoort = 3;
      Log(kLogDoorrijden, "Loc " + Adres(L) + " zal " + std::to_string(L.DoorrijSeconden) + " sec doorrijden" +
                              L.DoorrijSecondenTekst);
      // Cleared once the timer is set, so that a later pass does not start the same drive-on
      // again.
      L.DoorrijSeconden = 0;
      L.DoorrijSecondenTekst.clear();
    }
  }
  // A wagon load on a fixed route.
  if (r == kNiveauStop && automatisch && N == 0 && InWachtToestand(L) && !L.PuntControle) {
    // The waiting state keeps the train moving slowly past the stop detector instead of letting it
    // stop there.
    ZetGewensteStap(L, 2, true);
    T = "Vaste treinroute: wagenlading";
  }
  // A hand controller takes over at the minimum.
  if (r == kNiveauStop && automatisch && L.Handregelaar && N == 0 && L.Stap > min) L.Stap = static_cast<uint8_t>(min);
  // The departure moment.
  if (L.VolgendeStapTijd == kGeen || L.VolgendeStapTijd == 0) {
    // A moving locomotive has no departure delay, so its first step change is due one tick later.
    if (L.Stap > 0 || !C) {
      L.VolgendeStapTijd = u_varia::TickNu + 1;
    } else if (L.GewensteStap > 0) {
      ld.BepaalFunctieStanden(L);
      int64_t vast = 0;
      int spreiding = 0;
      const bool zonder = L.Handregelaar || (C->BlokType && C->BlokType->negeeroptrek) ||
                          (L.WachtToestand >= 1 && L.WachtToestand <= 8) || L.DirectVertrek;
      if (zonder) {
        L.DirectVertrek = false;
      } else {
        vast = int64_t{L.VertrekVertraging()} * 1000;
        // Limited to 2,000,000 seconds before the multiplication, since the result in milliseconds
        // must fit an int.
        spreiding = std::clamp(StopParameter(L, 4), 0, 2000000) * 1000;
      }
      // An empty spread draws nothing: the delay is the fixed part alone.
      const int64_t kans = spreiding > 0 ? u_willekeur::Random(spreiding) : 0;
      // With a fixed delay of 5 seconds and a spread of 10, the departure falls between 5 and 15
      // seconds from now.
      L.VolgendeStapTijd = u_varia::TickNu + 1 + vast + kans;
      if (L.VertrekSignaalTijd >= 1 && ld.IsVertrekSignaalAan(L)) {
        // Departure moves back if the signal would not fit. For a signal of 4000 ms and a delay of
        // 1000, departure is at TickNu + 4001 and the signal at TickNu + 1.
        L.VolgendeStapTijd = std::max<int64_t>(L.VolgendeStapTijd, u_varia::TickNu + 1 + L.VertrekSignaalTijd);
        L.VertrekSignaalMoment = L.VolgendeStapTijd - L.VertrekSignaalTijd;
      }
    }
  }
  // Model cars: a short free length ahead.
  L.TeKorteRijlengte = false;
  if (K.KortNiveau && automatisch && IsWdqSnelheid()) {
    const int s = GeefBlokStap(L, K.KortNiveau);
    // Only a lower step is taken over, so a stricter limit set above stays in force.
    if (s < L.GewensteStap && L.VrijeLengteVooruit < u_varia::VexlyLGem) {
      L.TeKorteRijlengte = true;
      ZetGewensteStap(L, s, true);
      T = std::string("Te korte rijlengte (") + (K.KortNiveau == 1 ? "minimum" : "gemiddeld") + ")";
    }
  }
  L.RijTekst = T;
}

namespace {

// Works off the first item of the coupler command.
void VoerOntkoppelItemUit(TLokRij& L) {
  std::string& opdracht = L.OntkoppelOpdracht;
  // Takes the text up to the next bar and removes both from the command; the last item empties it,
  // which ends the coupler run.
  auto neem = [&opdracht] {
    const size_t p = opdracht.find('|');
    std::string item = opdracht.substr(0, p);
    opdracht.erase(0, p == std::string::npos ? opdracht.size() : p + 1);
    return item;
  };
  auto getal = [](const std::string& t, int standaard) {
    // Limiting the text to 9 digits keeps std::stoi within int; any other text gives the default
    // instead of an exception.
    if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos) return standaard;
    return std::stoi(t);
  };
  const int64_t nu = u_tick::GeefTickCount();
  const std::string item = neem();
  if (item == "k") {
    LokDiensten().KeerRichting(L);
    L.VolgendeStapTijd = nu + 1000;
    if (opdracht.empty()) L.StapTikTijd = kGeen;
  } else if (item == "s") {
    L.VolgendeStapTijd = nu + 1000;
    L.Stap = 0;
  } else {
    // A number item is followed by a step item: "800|3" with start step 2 holds step 4 for 800 ms.
    // Unusable values become 500 ms and step 1.
    L.VolgendeStapTijd = nu + getal(item, 500);
    const int n = getal(neem(), 1);
    // The step of the coupler run stays within the decoder's steps.
    const int stap = std::clamp(L.StartStap + n - 1, 1, std::max(1, GeefAantalStappen(&L)));
    L.Stap = static_cast<uint8_t>(stap);
  }
}

// Called by RegelStap when a locomotive leaves step 0, with g as the step it is heading for. It
// may preset the current step, from which RegelStap then continues.
void StartRit(TLokRij& L, int g) {
  TLokDiensten& ld = LokDiensten();
  u_varrdn::TBlok* C = L.HuidigBlok;
  const bool automatisch = IsAutomatisch(&L);
  ld.LichtAanBijRijden(L);
  if (automatisch) {
    L.AfwijkendOptrekken = true;
  } else {
    ld.VoerTreinGebeurtenisUit(L, 138);
    ld.VoerTreinGebeurtenisUit(L, 139);
  }
  if (automatisch && L.VolgendBlok) {
    if (L.RichtingAfhankelijk && L.GebruikteRichting != L.Vooruit) ld.BouwBeperkingen(L);
    Log(kLogRijden, "Loc \"" + L.Omschrijving() + "\" gaat rijden");
    ld.VoerTreinGebeurtenisUit(L, 139);
    ld.VoerDvreActiesUit(L, "W");
    std::vector<TStartFunctie> functies;
    // Swapping empties the list before the calls, so each function is planned once and the loop is
    // not disturbed if a call adds new ones.
    functies.swap(L.StartFuncties);
    for (TStartFunctie& f : functies) {
      f.Gedaan = true;
      ld.PlanFunctieSchakeling(L, f.Letter + "u" + ld.MaakTijdCode(int64_t{f.Duur} * 1000), false);
    }
    if (TLokRij* van = L.AfgekoppeldVan()) {
      u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
      // The pointer is used only if that locomotive is still in the model's list; it is cleared
      // either way.
      if (mdi && std::find(mdi->LokRijen.begin(), mdi->LokRijen.end(), van) != mdi->LokRijen.end())
        ld.Ontkoppelen(*van, L.AfgekoppeldRichting());
      L.AfgekoppeldVan() = nullptr;
    }
    if (L.LichtBijVertrek) {
      ld.ZetLicht(L, true);
      ld.PlanFunctieSchakeling(L, "0u" + ld.MaakTijdCode(int64_t{u_varia::TelExTime} * 1000), false);
      L.LichtBijVertrek = false;
    }
    L.StilstandTijd = kGeen;
  }
  if (C && !C->NetjesOptrekken && automatisch && u_varia::OptrekActie >= 1 && u_varia::OptrekActie <= 3) {
    int s = GeefBlokStap(L, u_varia::OptrekActie - 1);
    // Stays one below the target so that the ramp still has a step to make: a preset of 7 with
    // target 5 becomes 4.
    if (s >= g && L.GewensteStap > 0) s = g - 1;
    L.Stap = static_cast<uint8_t>(std::max(s, 0));
  }
  // Counting starts afresh here, so TelRijden does not count the time standing still as driving.
  L.RijdtSinds = u_varia::TickNu;
  L.VoorrangTijd = kGeen;
  L.FunctiesGewijzigd = true;
  L.Wachttijd2 = 0;
  L.Wachttijd = 0;
  L.LichtUitTijd = kGeen;
  L.DirectVertrek = false;
  ld.ZetPuntBewaking(L);
  // Skips the steps below the start step: with start step 4 the locomotive is put at 3, and the
  // first increase brings it to 4.
  if (L.StartStap >= 2 && L.Stap < L.StartStap - 1) L.Stap = static_cast<uint8_t>(L.StartStap - 1);
  if (!L.VertrekRichting.empty() && (L.VertrekRichting == "v") != L.Vooruit) ld.BouwBeperkingen(L);
}

}  // namespace

// Moves the current step towards the wanted step at the ramp's pace, or works off the coupler
// command, and marks the result for sending. If nothing has to change it looks after the departure
// delay text and the departure signal.
void RegelStap(TLokRij& L) {
  TLokDiensten& ld = LokDiensten();
  const int64_t nu = u_varia::TickNu;
  u_varrdn::TBlok* C = L.HuidigBlok;
  const bool automatisch = IsAutomatisch(&L);
  const int g = GeefGewensteStap(L);
  // A lower target after accelerating, or during an emergency stop, need not wait for the running
  // step interval.
  if (g < L.Stap && (L.StapSoort == 0 || L.PuntControle)) L.VolgendeStapTijd = 0;
  if (L.StapTikTijd != kGeen && g == L.Stap) L.StapTikTijd = kGeen;
  const bool teDoen = (g != L.Stap && nu >= L.VolgendeStapTijd && !L.Meetrit) || L.Vastgehouden;
  const int teVerwerken = u_varrdn::f_mdi ? u_varrdn::f_mdi->GeefAantalTeVerwerken() : 0;
  // A standing locomotive that is not ready to start, and any locomotive being held, waits until
  // the model has nothing left to process.
  if (teDoen && (L.Stap > 0 || ld.IsStartKlaar(L) || teVerwerken == 0) && (!L.Vastgehouden || teVerwerken == 0)) {
    L.Vastgehouden = false;
    const bool ontkoppelen = !L.OntkoppelOpdracht.empty();
    if (ontkoppelen) {
      VoerOntkoppelItemUit(L);
    } else if (L.Stap >= g) {
      if (L.Stap > 0) {
        const int interval = GeefStapInterval(L, kStapAfremmen);
        if (interval < 1) {
          L.Stap = static_cast<uint8_t>(g);
        } else {
          // Catches up after a late call: with interval 100, a tick time of 1000 and the clock at
          // 1250, three steps are taken and the tick time ends at 1300.
          do {
            --L.Stap;
            L.StapTikTijd = (L.StapTikTijd == kGeen ? nu : L.StapTikTijd) + interval;
          } while (g < L.Stap && L.StapTikTijd < nu);
        }
      }
      const int min = GeefBlokStap(L, kNiveauMinimum);
      // With no points, drive-on or next block left, a target at or below the minimum is reached
      // in one go, unless the block asks for neat braking.
      if (L.VerwachtePunten.empty() && L.DoorrijSeconden == 0 && L.StopAfstand == 0 && automatisch &&
          !L.VolgendBlok && C && min >= g && (u_varia::StopMeteen || !C->NetjesAfremmen))
        L.Stap = 0;
      // Marks braking, so the check at the top does not clear the step time on each pass and the
      // interval is respected.
      L.StapSoort = 3;
      // Steps between 0 and the start step are not used: the train either stays at the start step
      // or stops.
      if (L.Stap > 0 && L.Stap < L.StartStap) L.Stap = L.GewensteStap > 0 ? L.StartStap : 0;
      if (L.SnelheidNiveau == kNiveauMinimum && L.Remgegeven && L.RemStartTijd == kGeen && L.Stap == g)
        L.RemStartTijd = u_tick::GeefTickCount();
      if (L.SnelheidNiveau == kNiveauStop && int{L.Stap} - L.VorigeStapCorrectie < min) ld.ZetStilstand(L, true);
      if (L.Stap == 0 && L.GewensteStap == 0 && !L.PuntControle) ld.StopLokInBlok(L);
    } else {
      ld.ZetStilstand(L, false);
      // Must come before the ramp, because StartRit can raise the step and the test against g
      // below relies on that new value.
      if (L.Stap == 0) StartRit(L, g);
      const int interval = GeefStapInterval(L, kStapOptrekken);
      // A hand controller sets the step at once; the two polled kinds follow the ramp unless the
      // locomotive runs automatically.
      const bool handDirect = L.Handregelaar &&
                              ((L.Handregelaar->handtype != kHandHccmIo && L.Handregelaar->handtype != kHandBezetmelders) ||
                               automatisch);
      if (interval < 1 || handDirect) {
        L.Stap = static_cast<uint8_t>(g);
      } else if (L.Stap < g) {
        do {
          ++L.Stap;
          L.StapTikTijd = (L.StapTikTijd == kGeen ? nu : L.StapTikTijd) + interval;
        } while (L.Stap < g && L.StapTikTijd < nu);
      }
      L.StapSoort = 0;
    }
    if (!ontkoppelen) {
      if (g == L.Stap) {
        // No step is pending any more, which lets PasSnelheidNiveauToe plan the next departure.
        // During a stop sequence the time is kept, as phase 1 waits on it.
        if (!(!L.StopReeks.empty() && L.StopReeksFase > 0)) L.VolgendeStapTijd = kGeen;
        L.StapTikTijd = kGeen;
      } else {
        L.VolgendeStapTijd = nu + GeefStapInterval(L, L.StapSoort);
        // Gives the catch-up loop its starting point, so the next call counts from the moment the
        // step was due.
        if (L.StapTikTijd == kGeen) L.StapTikTijd = L.VolgendeStapTijd;
        L.EcosVrijTijd = kGeen;
      }
    }
    if (!(u_varia::IsWdqDatabase && u_varia::VexlyMassaSim && g == L.VerzondenStap())) L.Zenden = true;
    return;
  }
  // No step change: the departure delay and the departure signal.
  if (L.Stap == 0 && L.VolgendeStapTijd != kGeen && L.VolgendeStapTijd != kStapVasthouden &&
      L.VolgendeStapTijd > nu + 1 &&
      ((L.VolgendBlok && ld.IsStartKlaar(L)) || (!L.StopReeks.empty() && L.StopReeksFase == 2))) {
    // One second is added so that the text does not reach zero before departure: 2400 ms left
    // shows as 3 seconds.
    const int64_t seconden = std::llround((L.VolgendeStapTijd - nu) * 0.001) + 1;
    L.WachtReden = "Vertrekvertraging: " +
                   U_basis::GeefDuurTekst("", static_cast<int>(std::min<int64_t>(seconden, INT32_MAX)), 0);
  }
  if (L.VertrekSignaalTijd >= 1 && L.VertrekSignaalMoment != kGeen && L.VertrekSignaalMoment >= 1 &&
      nu >= L.VertrekSignaalMoment && !L.VertrekSignaalGegeven) {
    // The flag makes sure the order for the signal goes out once, although this point is reached
    // on every pass.
    L.VertrekSignaalGegeven = true;
    StuurRijOpdracht(&L, kRijOpdrachtStuurstand);
  }
}

void BepaalSnelheid(TLokRij& Lok) {
  // Comes first because it counts with the step driven until now, and because it clears used-up
  // limits and distances that the choice then reads.
  TelRijden(Lok);
  TSnelheidKeuze keuze = KiesSnelheidNiveau(Lok);
  if (!keuze.GeenSnelheid) PasSnelheidNiveauToe(Lok, std::move(keuze));
  // Runs even when no level was chosen, so that manual steps and coupler commands are still
  // carried out.
  RegelStap(Lok);
}

}  // namespace u_lok
