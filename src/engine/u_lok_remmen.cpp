// Learned braking records and step intervals.
#include "u_lok_remmen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "u_lok_blok.h"
#include "u_lok_diensten.h"
#include "u_lok_stappen.h"
#include "u_varfil.h"
#include "u_varfilsnel.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_lok_hulp.h"

namespace u_lok {

namespace {

constexpr uint32_t kLogRemmen = 128;

using hulp::Log;

// Gives the second index of StapTijden: 1 for forward, 0 for backward.
int Richting(const TLokRij& Rij) { return Rij.Vooruit ? 1 : 0; }

int Kmh(const TLokRij& Rij, int Stap) { return GeefStapSnelheid(&Rij, Stap); }

// The model speed of a step in cm per second.
double V(const TLokRij& Rij, int Stap) {
  // A kilometre is 100000 cm and an hour 3600 s; the scale divisor brings the speed down to the
  // model. With a divisor of 100, 36 km/h gives 36 * 100000 / 360000 = 10 cm per second.
  return Kmh(Rij, Stap) * 100000.0 / (u_varia::SnelSchaalDeler() * 3600.0);
}

// A stop or start time (s over the whole step range) as ms per step. With
// calibrated speeds the range is the steps up to 50 km/h; with decoder steps
// the forward steps from the minimum on. An empty range gives 0.
int TijdPerStap(const TLokRij& Rij, int Tijd) {
  if (Rij.SnelheidsModus == 1) {
    // Stap50 is the divisor below, so 0 has to leave first. With Tijd 10 and Stap50 20 the result
    // is 10 / 20 * 1000 = 500 ms.
    if (Rij.Stap50 == 0) return 0;
    return static_cast<int>(std::lround(static_cast<double>(Tijd) / Rij.Stap50 * 1000));
  }
  // With a minimum step both ends of the range count: MaxStap 28 and StartStap 3 give 26 steps.
  // With StartStap 0 the standstill step is not counted, which gives 28.
  int n = int{Rij.MaxStap} - Rij.StartStap;
  if (Rij.StartStap != 0) ++n;
  if (n <= 0) return 0;
  return static_cast<int>(std::lround(static_cast<double>(Tijd) / n * 1000));
}

const u_varfil::TFileDvre* HuidigeRouteStap(const TLokRij& Rij) {
  return IsOpVasteTreinroute(&Rij) ? Rij.VasteRouteStap : nullptr;
}

}  // namespace

std::string Opmaak(const char* Formaat, double Waarde) {
  // The text is cut off at 63 characters. Formaat must take exactly one double.
  char buf[64];
  std::snprintf(buf, sizeof buf, Formaat, Waarde);
  std::string t = buf;
  const size_t b = t.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : t.substr(b);
}

void StopRemmenLeren(TLokRij& Rij) {
  Rij.Remgegeven = nullptr;
  Rij.RemStartTijd = u_tick::kNietGewapend;
  Rij.RemTeller = 0;
}

bool MagRemmenLeren(const TLokRij& Rij) { return Rij.LeerRemmen && !Rij.Handregelaar; }

// Does nothing without a record, so callers need no test of their own. The direction letter
// appears when LeerRemRicht is on.
void LogRemmen(TLokRij& Rij, const std::string& Tekst) {
  if (!Rij.Remgegeven) return;
  std::string regel = "Loc " + std::to_string(Rij.DecoderAdres) + "(snl: " + std::to_string(Rij.Remgegeven->Stap);
  if (u_varia::LeerRemRicht) regel += Rij.Vooruit ? "-v" : "-a";
  regel += "), blk " + std::to_string(Rij.HuidigBlok ? Rij.HuidigBlok->Nummer : 0) + " leer remmen: " + Tekst;
  Log(kLogRemmen, regel);
}

// GoedTeller and Geleerd form a small state machine. Good stops take the counter from 0 to 1 to 2,
// and the third sets Geleerd and 3. Once learned, late stops with a text use up that credit, 3 to
// 2 to 1 to 0, while the function returns false and so protects the learned values. The next miss
// finds 0, clears Geleerd and returns true.
bool TelGoedGeremd(TLokRij& Rij, bool Goed, const std::string& Tekst) {
  u_varfilsnel::TFileSnel* r = Rij.Remgegeven;
  if (!r) return true;
  if (Goed) {
    if (r->GoedTeller() > 1) {
      if (!r->Geleerd) LogRemmen(Rij, "3x goed geremd!");
      r->Geleerd = true;
      r->GoedTeller() = 3;
    } else {
      ++r->GoedTeller();
    }
    return true;
  }
  if (r->GoedTeller() == 0 || !r->Geleerd) {
    r->Geleerd = false;
    r->GoedTeller() = 0;
  } else if (!Tekst.empty()) {
    // The cap comes before the decrement, so a stored counter above 3 cannot give the record more
    // than three tolerated misses.
    r->GoedTeller() = std::min<uint8_t>(r->GoedTeller(), 3);
    LogRemmen(Rij, Tekst + " minimumsnelheid; is goed geleerd (" + std::to_string(r->GoedTeller()) + ")!");
    --r->GoedTeller();
  }
  return !r->Geleerd;
}

void VerhoogRemsnelheid(TLokRij& Rij) {
  // The empty text makes a miss on a learned record with credit leave everything as it is, so its
  // percentage is not touched here.
  if (!TelGoedGeremd(Rij, false, {}) || !Rij.Remgegeven) return;
  uint8_t& p = Rij.Remgegeven->Percentage();
  if (p <= 5) {
    LogRemmen(Rij, "Onmogelijk netjes te remmen!");
    return;
  }
  // The steps get finer towards the bottom: 100, 75, 50, 40, 30, 20, 15, 10, 5. The percentage
  // scales the braking interval in GeefStapInterval, so a lower value brakes faster. At 75 the log
  // line says 25%.
  int n = p;
  if (n <= 20)
    n -= 5;
  else if (n <= 50)
    n -= 10;
  else if (n <= 100)
    n -= 25;
  p = static_cast<uint8_t>(std::max(n, 5));
  LogRemmen(Rij, "verhoog snelheid afremmen " + std::to_string(100 - p) + "%");
}

// The sources are tried in order: the stop time of the fixed-route step, the locomotive's own
// start time, then the table StapTijden. A negative time counts as not filled in and falls through
// to the next source, while 0 is a real value and gives 0.
int GeefStapInterval(TLokRij& Rij, int Soort) {
  const bool geijkt = Rij.SnelheidsModus == 1;
  const u_varfil::TFileDvre* stap = HuidigeRouteStap(Rij);
  int uitkomst = 0;
  if (Soort == kStapAfremmen && Rij.VerwachtePunten.empty() && stap && stap->EigenMassasimulatie &&
      (geijkt ? stap->StopGeijkt >= 0 : stap->StopDecoder >= 0)) {
    uitkomst = TijdPerStap(Rij, geijkt ? stap->StopGeijkt : stap->StopDecoder);
  } else if (Soort == kStapOptrekken && Rij.StartWaarden.EigenTijden &&
             (geijkt ? Rij.StartWaarden.GeijkteTijd >= 0 : Rij.StartWaarden.DecoderTijd >= 0)) {
    uitkomst = TijdPerStap(Rij, geijkt ? Rij.StartWaarden.GeijkteTijd : Rij.StartWaarden.DecoderTijd);
  } else {
    // The clamp keeps the table index within the four interval kinds. The deviating kinds come in
    // under automatic running with a known block, where the block can ask for the normal ones.
    int soort = std::clamp(Soort, 0, 3);
    if (IsAutomatisch(&Rij) && Rij.HuidigBlok) {
      if (soort == kStapOptrekken && Rij.AfwijkendOptrekken && !Rij.HuidigBlok->NetjesOptrekken)
        soort = kStapOptrekkenAfwijkend;
      else if (soort == kStapAfremmen && !Rij.HuidigBlok->NetjesAfremmen)
        soort = kStapAfremmenAfwijkend;
    }
    uitkomst = Rij.StapTijden[static_cast<size_t>(soort)][static_cast<size_t>(Richting(Rij))];
    // The learned percentage shortens the interval: 400 ms at 75 percent becomes 300 ms. It
    // applies to table values, not to the times from a route step.
    if (Rij.Remgegeven && Soort == kStapAfremmen && !Rij.VerwachtePunten.empty())
      uitkomst = static_cast<int>(std::lround(uitkomst * Rij.Remgegeven->Percentage() * 0.01));
  }
  // This test comes last because it overrides whichever source was used above.
  if (u_varia::IsWdqDatabase && u_varia::VexlySnelh && !u_varia::VexlyMassaSim) return 0;
  return uitkomst;
}

void BerekenEersteRemwaarden(TLokRij& Rij) {
  u_varfilsnel::TFileSnel* r = Rij.Remgegeven;
  u_varrdn::TBlok* blok = Rij.HuidigBlok;
  if (!r || !blok) return;
  // F is the free length in cm. Setting it to 0 below also ends the calculation at the range test.
  double F = BlokDiensten().GeefVrijeLengteZonderLok(blok);
  bool berekenen = u_varia::LeerLengte;
  if (IsOpVasteTreinroute(&Rij) && Rij.VasteRouteStap) {
    const u_varfil::TFileDvre& stap = *Rij.VasteRouteStap;
    if (stap.LeerRemmenVanafNul) {
      F = 0;
      r->DoorrijTijd() = 0;
      if (berekenen) LogRemmen(Rij, "initi\xEB" "le tijd doorrijden " + Opmaak("%3.2f", 0.0) + " sec");
      berekenen = false;
    }
    if (stap.AlternatieveStopplaats == 11 && !stap.AlternatieveBezetmelders.empty()) {
      F = 0;
      r->DoorrijTijd() = 0;
      berekenen = false;
    }
  } else if (!(Rij.VerwachtePunten.size() == Rij.VorigBlokPunt || Rij.VerwachtePunten.size() == 2)) {
    berekenen = false;
  }
  // Nieuw is not changed on this way out. As long as it is 1, the next lookup by
  // ZoekRemgegevenVoorLok tries the calculation again.
  if (!berekenen || F <= 0 || F >= 999) return;

  const int s = GeefHuidigeStap(Rij);
  const double remweg = s < static_cast<int>(Rij.Afstanden.size()) ? Rij.Afstanden[static_cast<size_t>(s)] : 0;
  if (remweg * 0.1 > F) {
    // The block is too short to brake at 100 percent: brake faster, in steps
    // of 10 percent, until the braking distance fits (not below 10).
    const int I = Rij.StapTijden[kStapAfremmen][1];
    int g = 100;
    double D = 0;
    do {
      g -= 10;
      D = 0;
      // Adds the distance driven in each lower step, in thousandths of a cm. With g 90, I 100 ms,
      // 36 km/h and a divisor of 100, one step adds 900, which is 0.9 cm.
      for (int i = 1; i <= s - 1; ++i) D += g * I * Kmh(Rij, i) * (1.0 / 36.0) * 10 / u_varia::SnelSchaalDeler();
    } while (g != 10 && !(D * 0.001 < F));
    r->Percentage() = static_cast<uint8_t>(g);
    r->DoorrijTijd() = 0;
    r->Nieuw() = 0;
    LogRemmen(Rij, "initieel verhogen snelheid afremmen " + std::to_string(100 - g) + "%");
    return;
  }
  TLokDiensten& ld = LokDiensten();
  const int a = static_cast<int>(std::lround(ld.BepaalStopParameter(Rij, blok, 6)));
  const int b = static_cast<int>(std::lround(ld.BepaalStopParameter(Rij, blok, 5)));
  // Without a speed at the average step nothing can be timed.
  if (V(Rij, a) == 0) return;
  const int I1 = GeefStapInterval(Rij, a >= s ? kStapOptrekken : kStapAfremmen);
  double D1 = 0;
  // Both end steps are left out and the order of s and a does not matter, so this covers
  // accelerating as well as braking towards a.
  for (int i = std::min(s, a) + 1; i < std::max(s, a); ++i) D1 += V(Rij, i) * 1000 * (I1 * 0.001);
  const int I3 = GeefStapInterval(Rij, kStapAfremmen);
  double D2 = 0;
  for (int i = b + 1; i < a; ++i) D2 += (I3 * 0.001) * V(Rij, i) * 1000;
  // F in cm to mm; D1 and D2 are in thousandths of a cm.
  double R = F * 10 - (D1 + D2) * 0.01;
  // The distance in mm driven at step b during half the sum of the two learning limits, which are
  // in ms.
  const double H = V(Rij, b) * 10 * ((u_varia::LeerRemmen + u_varia::LeerRemMin) * 0.5 * 0.001);
  if (H > 0) R -= H;
  // What is left in mm is driven at the speed of step a: 240 mm at 8 cm per second gives 3000 ms.
  // A negative rest becomes 0, and the upper bound keeps the cast within int32.
  const double tijd = std::max(0.0, std::round(R * 0.1 / V(Rij, a) * 1000));
  r->DoorrijTijd() = static_cast<int32_t>(std::min(tijd, 2147483647.0));
  r->Nieuw() = 0;
  LogRemmen(Rij, "initi\xEB" "le tijd doorrijden " + Opmaak("%3.2f", r->DoorrijTijd() / 1000.0) + " sec");
}

void ZoekRemgegevenVoorLok(TLokRij& Rij, u_varrdn::TBlok* VanBlok, const std::string& Achtervoegsel) {
  u_varrdn::TBlok* C = Rij.HuidigBlok;
  if (u_varia::LeerRemmen == 0 || !VanBlok || Rij.VolgendBlok || !C || Rij.RemPunt == 0 || !C->LeerRemmen ||
      !u_varrdn::f_mdi) {
    // Clearing here keeps a record of an earlier approach from scaling the intervals of this one.
    StopRemmenLeren(Rij);
    return;
  }
  const int32_t T = Rij.SnelheidsModus == 1 ? Rij.TreintypeId : 0;
  std::string P;
  if (Rij.RemSleutelBlok || Rij.VerwachtePunten.size() < 2 || u_varia::LeerComp)
    P = std::to_string(VanBlok->Id);
  else
    P = "bz" + Rij.VerwachtePunten.front() + "@" + Rij.VerwachtePunten.back();
  const uint8_t stap = GeefHuidigeStap(Rij);
  // Locomotive 12 without calibrated speeds, from block 5 into block 7 at step 14, gets the key
  // "12~0~7~5~14". With expected points, "bz", the first point, "@" and the last point can take
  // the place of the 5.
  const std::string sleutel = std::to_string(Rij.LokId) + "~" + std::to_string(T) + "~" + std::to_string(C->Id) +
                              "~" + P + "~" + std::to_string(stap);
  std::string extra = Achtervoegsel;
  if (Rij.KortTrein && !Rij.KortLang) extra += "*k*";
  // When directions are not learned apart, both share the suffix "~v".
  extra += u_varia::LeerRemRicht && !Rij.Vooruit ? "~a" : "~v";
  Rij.Remgegeven = u_varrdn::f_mdi->ZoekRemgegeven(sleutel, false, MagRemmenLeren(Rij), stap, extra);
  if (Rij.Remgegeven && Rij.Remgegeven->Nieuw() == 1 && Rij.SnelheidsModus == 1) BerekenEersteRemwaarden(Rij);
}

}  // namespace u_lok
