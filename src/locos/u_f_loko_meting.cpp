/*
 * Times a locomotive between two detectors and turns the time into a scale speed, as a state
 * machine that advances in Cyclus. Commands wait in a queue of step and pause, sent one per turn;
 * PasMelderToe starts and stops the clock when a detector changes. A detector that stays free for
 * 2 seconds leads to EindeRit, which reverses the locomotive and chooses the next state, and after
 * 4 seconds StartRit begins a following run. Begin must come first, and BepaalRichting before
 * StartMetingen, since it establishes from which detector the locomotive starts.
 */
#include "u_f_loko_meting.h"

#include <cmath>
#include <cstdio>

#include "u_tick.h"

namespace u_f_loko {

namespace {
constexpr int64_t kUit = u_tick::kNietGewapend;
constexpr int kStopNa = 2000;     // a detector free this long ends the run
constexpr int kVolgendeNa = 4000; // and this long starts the next one

std::string Getal(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%3.2f", v);
  std::string t = buf;
  const size_t b = t.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : t.substr(b);
}
}  // namespace

// Example: 1000 mm at scale 87 is 0.087 km, so 10000 ms gives 31.32 km/h. A time of 0 or less
// gives 0 instead of a division by zero.
double TSnelheidsMeting::Snelheid(int Schaal, int LengteMm, int64_t Ms) {
  if (Ms <= 0) return 0;
  const double uren = static_cast<double>(Ms) / 3600000.0;
  return Schaal * LengteMm * 1e-6 / uren;
}

// Leaves the queue alone, because Noodstop puts its stop there just before calling this.
void TSnelheidsMeting::Begin() {
  actief_ = true;
  for (TMelder& m : melders_) m.stop = m.volgende = kUit;
  fase_ = 0;
  ritFase_ = 0;
  stapStand_ = kRust;
  ritStand_ = 0;
  reeks_ = 2;
  gehouden_ = false;
  MetingenTot = false;
}

void TSnelheidsMeting::Einde() {
  const bool reed = actief_;
  ritStand_ = 0;
  wachtrij_.clear();
  simulatie_.clear();
  actief_ = false;
  stapStand_ = kRust;
  reeks_ = 2;
  // Queued, the stop would never be sent: the cycle asks no more.
  if (reed && ZendStap) ZendStap(0, !richting_);
}

bool TSnelheidsMeting::BepaalRichting() {
  if (!actief_ || Stap < 1) return false;
  if (Verbonden && !Verbonden() && SimuleerMelding) SimuleerMelding(Nummer(1));
  // richting_ true means backward. "Forward only" starts the search backward, so that the reversal
  // in EindeRit leaves the locomotive facing the way it is measured.
  richting_ = Inst.Meting == 1;
  beginStap_ = Stap;
  ritStand_ = 2;
  ZetRijStap();
  stapStand_ = kRichtingZoeken;
  return true;
}

bool TSnelheidsMeting::StartMetingen() {
  if (!actief_ || ritStand_ != 0) return false;
  reeks_ = 2;
  StartRit();
  return true;
}

void TSnelheidsMeting::Noodstop() {
  if (!actief_) return;
  ritStand_ = 0;
  // Run steps still queued would start the locomotive again after the stop.
  wachtrij_.clear();
  ZetWacht(0, 0);
  simulatie_.clear();
  Begin();
}

void TSnelheidsMeting::ZetFuncties(const std::string& Tekst) {
  if (Tekst == functies_) return;
  functies_ = Tekst;
  if (actief_) ZetRijStap();
}

void TSnelheidsMeting::ZetRijStap() {
  ZetWacht(ritStand_ == 1 ? Stap : ritStand_ == 2 ? beginStap_ : 0, 0);
}

void TSnelheidsMeting::ZendVolgende() {
  const auto [stap, wacht] = wachtrij_.front();
  wachtrij_.pop_front();
  if (stap == kKeren) {
    if (ZendKeer) ZendKeer();
  } else if (ZendStap) {
    ZendStap(stap, !richting_);
  }
  // The pause counts after the entry is sent: {0, 1000} sent at tick 5000 holds the next one until
  // 6000.
  volgendeZend_ = NuTick() + wacht;
}

void TSnelheidsMeting::Cyclus() {
  if (!actief_) return;
  const int64_t nu = NuTick();
  if (!wachtrij_.empty() && nu >= volgendeZend_) ZendVolgende();
  for (int d = 1; d <= 2 && actief_; ++d) {
    TMelder& m = melders_[d - 1];
    const bool bezet = IsBezet && IsBezet(Nummer(d));
    PasMelderToe(d, bezet);
    if (bezet) {
      // Moved ahead on each turn while occupied, so both delays count from the last occupied turn.
      m.stop = nu + kStopNa;
      m.volgende = nu + kVolgendeNa;
      continue;
    }
    // Leaving the start detector must not end the run that has just begun there. While the
    // direction is sought, with fase_ 0, either detector counts.
    const bool telt = fase_ == 0 || d != StartMelder();
    if (m.stop != kUit && nu >= m.stop && telt) {
      m.stop = kUit;
      EindeRit(d);
    }
    if (m.volgende != kUit && nu >= m.volgende && telt) {
      m.volgende = kUit;
      if (stapStand_ == kVolgendeRit || stapStand_ == kPositioneren || stapStand_ == kTweedeRit) StartRit();
    }
  }
  if (!simulatie_.empty() && simulatie_.front().first <= nu) {
    const int nummer = simulatie_.front().second;
    simulatie_.pop_front();
    if (SimuleerMelding) SimuleerMelding(nummer);
  }
}

void TSnelheidsMeting::PasMelderToe(int Melder, bool Bezet) {
  TMelder& m = melders_[Melder - 1];
  if (Bezet == m.bezet) return;
  m.bezet = Bezet;
  if (ToonMelder) ToonMelder(Melder, Bezet);
  if (stapStand_ == kRichtingZoeken) {
    stapStand_ = kMelderGezien;
    return;
  }
  if (!Bezet) return;
  if (Melder == StartMelder() && stapStand_ == kWachtStart) {
    startTick_ = NuTick();
    stapStand_ = kTijdMeten;
  } else if (Melder != StartMelder() && stapStand_ == kTijdMeten) {
    BerekenSnelheid(NuTick());
  }
}

void TSnelheidsMeting::BerekenSnelheid(int64_t Eind) {
  if (stapStand_ == kRust || Eind == laatsteEind_) return;
  laatsteEind_ = Eind;
  // Set before the test of telt_: a positioning run must also reach kGemeten, or EindeRit would
  // not end it.
  stapStand_ = kGemeten;
  if (!telt_) return;
  const int64_t ms = Eind - startTick_;
  if (ms <= 0) {
    if (ToonMeting) ToonMeting("Laatste meting: de gemeten tijd was 0!");
    return;
  }
  const double v = Snelheid(Schaal, Inst.Lengte, ms);
  // The second run of a pair averages: 40 and 44 give 42. The text below shows the speed of the
  // last run alone.
  const int waarde = static_cast<int>(std::lround(gehouden_ ? (v + gehoudenSnelheid_) / 2 : v));
  gehoudenSnelheid_ = v;
  gemetenWaarde_ = waarde;
  if (Gemeten) Gemeten(Stap, waarde);
  if (ToonMeting) ToonMeting("Laatste meting: " + std::to_string(Stap) + " (digitaal) = " + Getal(v) + " km/uur");
  if (Piep) Piep();
}

void TSnelheidsMeting::EindeRit(int Melder) {
  // An old deadline of the other detector can expire during a new run; this test of the state
  // keeps it from ending that run.
  if (stapStand_ != kGemeten && stapStand_ != kMelderGezien) return;
  const bool richtingGevonden = stapStand_ == kMelderGezien;
  ritStand_ = 0;
  if (KeerCommando) {
    richting_ = !richting_;
    ZetWacht(0, Inst.Keer);
    ZetWacht(kKeren, Inst.Neut);
    ZetWacht(0, Inst.Neut);
  } else {
    if (Inst.Keer != 0) ZetWacht(0, Inst.Keer);
    richting_ = !richting_;
    ZetWacht(0, Inst.Neut);
  }
  fase_ = Melder;
  // After the reversal the locomotive faces the way that is not measured, so it first runs back at
  // the initial step without a measurement.
  if ((Inst.Meting == 1 && richting_) || (Inst.Meting == 2 && !richting_)) {
    stapStand_ = kPositioneren;
  } else if (richtingGevonden || Inst.Meting != 3 || gehouden_) {
    gehouden_ = false;
    // Finding the direction measured nothing: no series step on it.
    if (MetingenTot && !richtingGevonden) {
      // The first value fixes which way the series goes. With target 85 and 92 measured, the step
      // goes down until a value of 85 or less, or until step 1.
      if (reeks_ == 2) reeks_ = gemetenWaarde_ < Doel ? 0 : 1;
      if (reeks_ == 1) {
        if (Stap >= 2 && Doel < gemetenWaarde_) {
          --Stap;
          if (StapGewijzigd) StapGewijzigd(Stap);
          stapStand_ = kVolgendeRit;
        } else {
          reeks_ = 2;
        }
      } else {
        if (Stap < Stappen && gemetenWaarde_ < Doel) {
          ++Stap;
          if (StapGewijzigd) StapGewijzigd(Stap);
          stapStand_ = kVolgendeRit;
        } else {
          reeks_ = 2;
          if (gemetenWaarde_ < Doel && Melding) Melding("De maximum te meten snelheid kan niet worden bereikt!");
        }
      }
    }
  } else {
    gehouden_ = true;
    stapStand_ = kTweedeRit;
  }
  if (richtingGevonden) {
    reeks_ = 2;
    stapStand_ = kGemeten;
  }
  if (stapStand_ == kPositioneren || stapStand_ == kTweedeRit || (reeks_ != 2 && MetingenTot)) return;
  stapStand_ = kRust;
  if (Klaar) Klaar();
}

void TSnelheidsMeting::StartRit() {
  if (Verbonden && !Verbonden()) {
    // No station: the detectors report as a locomotive at the simulated speed would reach them.
    const double km = Schaal * Inst.Lengte * 1e-6;
    // Step 10 of 28 counts as 40 km/h: 1000 mm at scale 87 then takes 7830 ms.
    const double kmpu = Stap * (Stappen > 19 ? 4.0 : 8.0);
    const int64_t ms = kmpu > 0 ? std::llround(km / kmpu * 3600000.0) : 0;
    const int start = fase_ == 1 ? 1 : 2;
    if (SimuleerMelding) SimuleerMelding(Nummer(start));
    simulatie_.emplace_back(NuTick() + ms, Nummer(start == 1 ? 2 : 1));
  }
  // Both lines read stapStand_ and must stay ahead of its change to kWachtStart below.
  telt_ = stapStand_ != kPositioneren;
  ritStand_ = stapStand_ == kPositioneren ? 2 : 1;
  ZetRijStap();
  stapStand_ = kWachtStart;
  ritFase_ = fase_;
}

}  // namespace u_f_loko
