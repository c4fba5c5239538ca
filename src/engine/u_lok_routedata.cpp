/*
 * Prepares what a locomotive needs to run from its current block into the next: the points to
 * expect, where to stop, how far to drive on and the point counts that go with them.
 * BouwRouteGegevens does this in one ordered pass over the TLokRij it is given, using the entry
 * that the next block keeps for the block being left, or the points set by the fixed-route step.
 * The order matters: the stop sequence and the drive-on look at the last expected point, and the
 * counts compare points read with points kept. The helpers around it mainly take apart text lists
 * and point names.
 */
#include "u_lok_routedata.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "ansi.h"
#include "u_lok_diensten.h"
#include "u_lok_vasteroute.h"
#include "u_lok_volgend.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_opstel.h"
#include "Draaischijf.h"
#include "u_lok_hulp.h"

namespace u_lok {

namespace {

using hulp::IsVirtueel;

// Takes the first item of a comma list off and returns it.
std::string NeemEerste(std::string& Lijst) {
  // Without a comma substr takes the whole text and the list becomes empty; "7,8" gives "7" and
  // leaves "8".
  const size_t komma = Lijst.find(',');
  std::string eerste = Lijst.substr(0, komma);
  Lijst = komma == std::string::npos ? std::string() : Lijst.substr(komma + 1);
  return eerste;
}

// Compares whole items, so block 1 is not found in "12,31".
bool InKommaLijst(const std::string& Lijst, int32_t Id) {
  const std::string id = std::to_string(Id);
  for (const std::string& item : platform::Splits(Lijst, ','))
    if (item == id) return true;
  return false;
}

// The current fixed-route step when the locomotive is on its route and N is
// the step's block or one of its alternative blocks.
u_varfil::TFileDvre* StapVoorBlok(const TLokRij& Lok, const u_varrdn::TBlok* N) {
  // A step meant for another block yields nullptr, so its stop settings cannot affect this run.
  if (!N || !IsOpVasteTreinroute(&Lok)) return nullptr;
  u_varfil::TFileDvre* stap = GeefHuidigeStap(&Lok);
  if (!stap) return nullptr;
  if (stap->BlokID == N->Id || InKommaLijst(stap->AlternatieveBlokken, N->Id)) return stap;
  return nullptr;
}

// Clamps instead of wrapping: 300 becomes 255 and -3 becomes 0, where a bare cast would give 44
// and 253.
uint8_t Byte(int Waarde) { return static_cast<uint8_t>(std::clamp(Waarde, 0, 255)); }

// The short/long stop point for a train of Lengte: the first entry
// ("detector,minimum length,flag") whose minimum length reaches it; empty
// when none fits.
std::string KiesKortLang(const std::string& Regel, int Lengte) {
  // The order of the entries decides. With "5,80,0|7,150,1" and length 100 the 80 is too small, so
  // the result is "B7", the B coming from the flag. Entries without a detector or a readable
  // number are skipped.
  for (const std::string& item : platform::Splits(Regel, '|')) {
    const std::vector<std::string> deel = platform::Splits(item, ',');
    if (deel.size() < 2 || deel[0].empty()) continue;
    int minimum = 0;
    try {
      minimum = platform::StriktGetal(deel[1]);
    } catch (const std::exception&) {
      continue;
    }
    if (minimum >= Lengte) return (deel.size() >= 3 && deel[2] == "1" ? "B" : "") + deel[0];
  }
  return {};
}

// Half the length used to centre the locomotive on a turntable.
int HalveMiddenLengte(const TLokRij& Lok) {
  const int lengte = GeefLokLengte(Lok);
  // The separate turntable length counts only when the length in use equals the locomotive's own.
  // lround rounds halves away from zero, so 75 gives 38.
  if (lengte == Lok.LengteLoc && Lok.DraaischijfLengte >= 1)
    return static_cast<int>(std::lround(0.5 * Lok.DraaischijfLengte));
  return static_cast<int>(std::lround(0.5 * lengte));
}

}  // namespace

// Returns 0 for empty, virtual or unreadable text, so callers can treat 0 as "no detector". One
// leading B or V is dropped first: "B7" gives 7.
int GeefPuntNummer(const std::string& Punt) {
  if (Punt.empty() || IsVirtueel(Punt)) return 0;
  std::string getal = Punt;
  if (getal[0] == 'B' || getal[0] == 'V') getal.erase(0, 1);
  try {
    return platform::StriktGetal(getal);
  } catch (const std::exception&) {
    return 0;
  }
}

std::string GeefPuntTekst(const std::string& Punt) {
  const int nummer = GeefPuntNummer(Punt);
  if (nummer != 0 && u_varrdn::f_mdi)
    if (u_varrdn::TBezet* punt = u_varrdn::f_mdi->BezetVanNummer(nummer)) return punt->GetUserNummer();
  // An unknown detector is named as it was written.
  return Punt;
}

// The early exits leave the point lists and counts as they were, with only KortLangStop reset; the
// condition functions are switched on every way out. The lists are appended to, not cleared, so
// points already in them count in the sizes used below.
void BouwRouteGegevens(TLokRij& Lok) {
  TLokDiensten& diensten = LokDiensten();
  u_varrdn::TBlok* C = Lok.HuidigBlok;
  u_varrdn::TBlok* N = Lok.VolgendBlok;
  Lok.KortLangStop = false;
  if (!C || !N) {
    diensten.SchakelVoorwaardeFuncties(Lok);
    return;
  }
  // 1. N's entry data for a train coming from C (five lines per entry) and
  // its overview lines for that way in; both lists are kept by the entered
  // block, per block a train comes from.
  const std::string sleutelK = "K" + std::to_string(C->Id);
  const std::string sleutelB = "B" + std::to_string(C->Id);
  size_t M = std::string::npos;
  // Four data lines follow the key line; testing i + 4 keeps a cut-off last entry from being read
  // past the end.
  for (size_t i = 0; i + 4 < N->Binnenkomsten.size(); i += 5)
    if (N->Binnenkomsten[i] == sleutelK) {
      M = i;
      break;
    }
  if (M == std::string::npos) {
    diensten.SchakelVoorwaardeFuncties(Lok);
    return;
  }
  size_t J = std::string::npos;
  for (size_t i = 0; i < N->Inrijden.size(); ++i)
    if (N->Inrijden[i] == sleutelB) {
      J = i;
      break;
    }
  // Becomes true when the step fixes the stop, in part 3 or 7; part 8 then takes the drive-on from
  // the step instead of the block.
  bool vasteStop = false;

  // 2. The four lines: the fixed-route step's own points, or the entry's.
  u_varfil::TFileDvre* stap = StapVoorBlok(Lok, N);
  std::string punten, correcties, kortLang, offsets;
  // With value 11 the step brings its own points. kortLang then stays empty, which switches off
  // the short/long choice below.
  if (stap && stap->AlternatieveStopplaats == 11) {
    u_varfilbaan::LeesBlokOpties(stap->AlternatieveBezetmelders, punten, correcties, offsets);
  } else {
    punten = N->Binnenkomsten[M + 1];
    correcties = N->Binnenkomsten[M + 2];
    kortLang = N->Binnenkomsten[M + 3];
    offsets = N->Binnenkomsten[M + 4];
  }

  // 3. The points.
  int n = 0;
  while (!punten.empty() && !correcties.empty()) {
    std::string P = NeemEerste(punten);
    const std::string S = NeemEerste(correcties);
    ++n;
    // The overview line moves on with each point read, kept or not, so that text and point stay
    // paired. A line starting with B opens another way in, and from there no more texts are added.
    if (J != std::string::npos) {
      ++J;
      if (J >= N->Inrijden.size() || (!N->Inrijden[J].empty() && N->Inrijden[J][0] == 'B')) J = std::string::npos;
    }
    // punten is empty once its last item has been taken, so only the last point can be exchanged.
    if (punten.empty() && Lok.Treintype && Lok.Treintype->kortlangvt && !kortLang.empty()) {
      const std::string X = KiesKortLang(kortLang, diensten.GeefTreinlengte(Lok));
      if (!X.empty()) {
        std::string ipv;
        if (IsVirtueel(P)) {
          const size_t hek = P.find('#');
          ipv = "R" + P.substr(6, hek == std::string::npos ? std::string::npos : hek - 6);
        } else {
          ipv = GeefPuntTekst(P);
        }
        if (u_varrdn::f_mdi)
          u_varrdn::f_mdi->SchrijfLog(64, "Kort/lang: loc " + Lok.KorteNaam + " stopt op " + GeefPuntTekst(X) +
                                              " ipv " + ipv);
        Lok.KortLangStop = true;
        P = X;
        // If the chosen detector is already expected, the run is cut off behind it and nothing is
        // added: 5, 6, 7 with 6 chosen becomes 5, 6. The other two lists are checked separately
        // because the overview list can be shorter.
        auto al = std::find(Lok.VerwachtePunten.begin(), Lok.VerwachtePunten.end(), X);
        if (al != Lok.VerwachtePunten.end()) {
          const size_t houd = static_cast<size_t>(al - Lok.VerwachtePunten.begin()) + 1;
          Lok.VerwachtePunten.resize(houd);
          if (Lok.StapCorrecties.size() > houd) Lok.StapCorrecties.resize(houd);
          if (Lok.OverzichtTeksten.size() > houd) Lok.OverzichtTeksten.resize(houd);
          P.clear();
        }
      }
    }
    if (!P.empty() && (IsVirtueel(P) || GeefPuntNummer(P) != 0)) {
      Lok.VerwachtePunten.push_back(P);
      Lok.StapCorrecties.push_back(S);
      if (J != std::string::npos) Lok.OverzichtTeksten.push_back(N->Inrijden[J]);
    }
    if (stap && stap->AlternatieveStopplaats != 11 && stap->AlternatieveStopplaats > 0 &&
        Lok.VerwachtePunten.size() == stap->AlternatieveStopplaats) {
      // The run into the step's block ends at its stop place; the points
      // beyond still count as read.
      while (!punten.empty() && !correcties.empty()) {
        NeemEerste(punten);
        NeemEerste(correcties);
        ++n;
      }
      vasteStop = true;
      break;
    }
  }

  // 4. Without a command station the run is simulated.
  if (u_varrdn::f_mdi && !u_varrdn::f_mdi->IsVerbonden()) {
    // Detectors written the same as an expected point are left to the loop below, which reports
    // those.
    for (const std::string& melder : platform::Splits(N->NeemVrijgaven(), ',')) {
      if (melder.empty()) continue;
      if (std::find(Lok.VerwachtePunten.begin(), Lok.VerwachtePunten.end(), melder) != Lok.VerwachtePunten.end())
        continue;
      u_varrdn::f_mdi->SimuleerBezetmelding(Lok.LokId, melder);
    }
    for (const std::string& punt : Lok.VerwachtePunten) {
      if (IsVirtueel(punt)) continue;
      u_varrdn::f_mdi->SimuleerBezetmelding(Lok.LokId, std::to_string(GeefPuntNummer(punt)));
    }
  }

  // 5. The first real point.
  diensten.ZoekEersteEchtePunt(Lok);

  // 6. A drive-on distance still counting, or a held step control, ends.
  if (Lok.StopAfstandGereden != 2147483647.0 || Lok.VolgendeStapTijd == kStapVasthouden) {
    Lok.StopAfstandGereden = 2147483647.0;
    Lok.StopAfstandLogTijd = 0;
    Lok.StopAfstand = 0;
    Lok.VolgendeStapTijd = 0;
  }

  // 7. The stop sequence.
  Lok.StopReeks.clear();
  Lok.StopReeksKeer = 0;
  Lok.StopReeksFase = 0;
  if (Lok.GereserveerdeBlokken.empty() && !Lok.VerwachtePunten.empty()) {
    const std::string& laatste = Lok.VerwachtePunten.back();
    if (N->OpstelSpoor && !laatste.empty() && laatste[0] != 'B' && N->OpstelSpoor->IsVrijmaakPunt(laatste)) {
      // The group's blocks share this stop detector: the train backs off it.
      Lok.StopReeks = laatste;
    } else if (diensten.IsKoppelStap(Lok) && stap) {
      // A seventh field of "1" gives a coupling step a stop sequence as well, and hands the
      // drive-on to the step.
      const std::vector<std::string> verder = platform::Splits(stap->VerderAls, '|');
      if (verder.size() >= 7 && verder[6] == "1") {
        Lok.StopReeks = Lok.VerwachtePunten.back();
        Lok.StopReeksKeer = 1;
        vasteStop = true;
      }
    }
  }

  // 8. Drive-on after the stop detector.
  const bool geijkt = Lok.SnelheidsModus == 1;
  Lok.DoorrijSecondenTekst.clear();
  // Fetched first as the default; the branches below replace or clear the seconds where a step or
  // a distance takes over.
  N->GeefDoorrijTijd(Lok.DoorrijSeconden, Lok.LokId, Lok.DoorrijSecondenTekst, C, Lok.Vooruit, Lok.TreintypeId);
  if (vasteStop && stap) {
    if (stap->DoorrijdenSec == 0 && (stap->DoorrijdenMm == 0 || Lok.SnelheidsModus == 2)) {
      Lok.DoorrijSeconden = 0;
      Lok.StopAfstand = 0;
      Lok.DoorrijSecondenTekst.clear();
      Lok.StopAfstandTekst.clear();
    } else if (stap->DoorrijdenMm != 0 && geijkt) {
      Lok.DoorrijSeconden = 0;
      double afstand = stap->DoorrijdenMm;
      // A negative distance means its size plus the locomotive's length: -50 with length 200 gives
      // 250.
      if (afstand < 0) afstand = -afstand + GeefLokLengte(Lok);
      Lok.StopAfstand = afstand;
      Lok.StopAfstandTekst = " (Vaste treinroute)";
    } else {
      Lok.DoorrijSeconden = Byte(stap->DoorrijdenSec);
      Lok.StopAfstand = 0;
      Lok.DoorrijSecondenTekst = " (Vaste treinroute)";
    }
  } else if (geijkt) {
    double afstand = 0;
    Lok.StopAfstandTekst.clear();
    N->GeefDoorrijAfstand(afstand, Lok.LokId, Lok.StopAfstandTekst, C, Lok.Vooruit, Lok.TreintypeId);
    if (u_varia::IsWdqDatabase && afstand != 0) Lok.DoorrijSeconden = 0;
    double half = 0;
    // A turntable without a set distance uses its own extra distance, plus half the length to
    // centre the locomotive.
    if (afstand == 0 && N->Draaischijf) {
      afstand = N->Draaischijf->ExtraTeRijden;
      half = HalveMiddenLengte(Lok);
    }
    if (afstand < 0) {
      afstand = -afstand;
      if (N->Draaischijf)
        half = HalveMiddenLengte(Lok);
      else
        afstand += GeefLokLengte(Lok);
    }
    if (half != 0 && !Lok.VerwachtePunten.empty()) {
      // A B in the last point turns the half length round: 300 with half 100 gives 200 instead of
      // 400. The limit at zero below catches a half larger than the distance.
      if (Lok.VerwachtePunten.back().find('B') != std::string::npos) half = -half;
      afstand += half;
    }
    Lok.StopAfstand = std::max(0.0, afstand);
  } else {
    Lok.StopAfstand = 0;
  }

  // 9. The counts. O[i] is byte i of the offsets (1-based as written).
  auto O = [&](size_t i) { return static_cast<uint8_t>(offsets[i - 1]); };
  // With 5 points read and a first byte of 2, k is 3; a byte larger than n is ignored and k stays
  // 5.
  const int k = !offsets.empty() && n >= O(1) ? n - O(1) : n;
  N->VoegGekoppeldToe(k, u_varrdn::TGekoppeldItem(C));
  Lok.VorigBlokPunt = Byte(k);
  const int binnen = static_cast<int>(Lok.VerwachtePunten.size());
  Lok.PuntenBijBinnenkomst = Byte(binnen);
  int rem;
  if (offsets.size() >= 2 && binnen >= O(2))
    rem = binnen - O(2);
  else if (binnen == 0 || N->Netwerk)
    rem = 0;
  else
    rem = binnen - 1;
  Lok.RemmelderPunt = 1;
  Lok.VirtueelStartPunt = 1;
  Lok.WdqKantPunt = 254;
  if (u_varia::Uitgebreid) {
    // Here 255 means not set, and an offset beyond the number of points is ignored too; both leave
    // the default of 1.
    if (offsets.size() >= 3 && O(3) != 255 && binnen > 0 && binnen >= O(3)) Lok.RemmelderPunt = Byte(binnen - O(3));
    if (offsets.size() >= 4 && O(4) != 255 && binnen > 0 && binnen >= O(4))
      Lok.VirtueelStartPunt = Byte(binnen - O(4));
  }
  if (u_varia::IsWdqDatabase) {
    // Counts from the first real point to the end: 5 points of which the first 2 are virtual give
    // 3.
    int eerste = 0;
    while (eerste < binnen && IsVirtueel(Lok.VerwachtePunten[static_cast<size_t>(eerste)])) ++eerste;
    Lok.WdqKantPunt = Byte(binnen - eerste);
  }
  // Points read but not kept are made up for here, before RemPunt is stored. With n 5, binnen 3, k
  // 5 and rem 2, the coupled count is lowered by 2, rem becomes 4 and VorigBlokPunt 7.
  if (binnen < n) {
    N->VerlaagGekoppeld(n - binnen);
    rem += n - binnen;
    Lok.VorigBlokPunt = Byte(std::max(0, n + Lok.VorigBlokPunt - binnen));
  }
  Lok.RemPunt = Byte(rem);

  // 10. The condition functions for the block.
  diensten.SchakelVoorwaardeFuncties(Lok);
}

}  // namespace u_lok
