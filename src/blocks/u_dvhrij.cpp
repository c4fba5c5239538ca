// Rules of a fixed-route row.
#include "u_dvhrij.h"

#include <algorithm>
#include <iterator>

#include "u_dvhregels.h"
#include "veldlezer.h"

namespace u_dvhrij {

namespace {

// The index is the position of the choice, the value the stored code. Codes 0 to 11 each occur
// once, which makes the translation reversible. Changing the order alters what a position means,
// not the codes already stored.
constexpr uint8_t kCodes[] = {0, 6, 1, 7, 2, 3, 4, 5, 8, 10, 11, 9};

}  // namespace

// A position outside the table, such as -1 for no selection, gives 255; KeuzeVanCode turns 255
// back into -1.
uint8_t CodeVanKeuze(int Keuze) {
  if (Keuze < 0 || Keuze >= static_cast<int>(std::size(kCodes))) return 255;
  return kCodes[Keuze];
}

int KeuzeVanCode(uint8_t Code) {
  const auto* p = std::find(std::begin(kCodes), std::end(kCodes), Code);
  return p == std::end(kCodes) ? -1 : static_cast<int>(p - std::begin(kCodes));
}

bool HeeftVertrekDialoog(uint8_t Code) { return Code == 3 || Code == 4 || Code == 5 || Code == 10 || Code == 11; }

bool MinimumMogelijk(uint8_t Code) { return u_dvhregels::IsStoppend(Code) && Code != 7; }
// Behaviour 3 has a minimum time but no maximum to fill in; PasStoptijdenAan gives it the fixed
// 9999.
bool MaximumMogelijk(uint8_t Code) { return MinimumMogelijk(Code) && Code != 3; }

void PasStoptijdenAan(uint8_t Oud, uint8_t Nieuw, int& Min, int& Max) {
  // Has to come first, while 9999 can still be recognised as left over from behaviour 3. The new
  // maximum stays at least 10 above the minimum: Min 40 gives 50, Min 5 gives 30.
  if (Oud == 3 && Nieuw != 3 && Max == 9999) Max = std::max(Min + 10, 30);
  if (!MinimumMogelijk(Nieuw)) {
    Min = 0;
    Max = 0;
    return;
  }
  // Defaults are filled in only when both times are zero. Going from 0 to 3 first gives 10 and 30,
  // after which the maximum becomes 9999.
  if (Min == 0 && Max == 0) {
    Min = 10;
    Max = 30;
  }
  if (!MaximumMogelijk(Nieuw)) Max = 9999;
}

TRijBeschikbaar Beschikbaar(const TRijStand& S) {
  const uint8_t c = S.Stopgedrag;
  // Most fields hang on this one value; the narrower conditions below add the state of the field
  // they depend on.
  const bool stop = u_dvhregels::IsStoppend(c);
  const bool vrij = c == 0 || c == 6;
  TRijBeschikbaar b;
  b.StopMin = MinimumMogelijk(c);
  b.StopMax = MaximumMogelijk(c);
  b.AfwijkendeMassa = stop;
  b.MassaTijden = stop && S.AfwijkendeMassa;
  b.MaxGeldigheid = stop && S.Snelheidsbeperking;
  b.GeldigDuur = b.MaxGeldigheid && S.MaxGeldigheid == 3;
  // Lengths 4 and 8 fetch the train type with the length.
  b.Treintype = stop && S.TreinlengteActie != 4 && S.TreinlengteActie != 8;
  // Coupling in double traction leaves the train as it is.
  const bool koppelen = c == 11 && S.VertrekLetter == 'A';
  b.Ontkoppelen = b.Treinlengte = b.KadeeTijd = stop && !koppelen;
  // Reads Treinlengte, so it has to follow the line that sets it; KadeeStap relies on KadeeTijd in
  // the same way.
  b.VanuitKant = b.Treinlengte && S.TreinlengteActie >= 5 && S.TreinlengteActie <= 8;
  b.KadeeStap = b.KadeeTijd && S.KadeeTijd;
  b.ExtraVoorrang = b.AlternatieveStopplaats = b.NegeerDoorrijden = stop;
  b.Doorrijden = stop && S.AlternatieveStopplaats != 0 && !S.NegeerDoorrijden;
  b.AfwijkendePunten = stop && S.AlternatieveStopplaats == 11;
  // Also available while no behaviour has been chosen yet (255), unlike ReserveerLaat.
  b.StopverbodAlternatief = (vrij || c == 255) && S.AlternatievenGekozen;
  b.ReserveerLaat = vrij;
  b.Vertrek = HeeftVertrekDialoog(c);
  b.LogischeActie = c == 8 || c == 9;
  b.ExtraStoptijd = c == 4 || c == 5 || c == 11;
  return b;
}

void ZetSnelheidsbeperking(bool Aan, int& Max, int& Min, int& Stap) {
  if (Aan) {
    // Replaces only values that mean "no limit", so a limit already entered survives: Max 60 with
    // Stap 0 becomes 60 and 5.
    if (Max >= 999) Max = 30;
    if (Stap == 0) Stap = 5;  // "Gemiddelde"
    return;
  }
  // Exactly the three values that SnelheidsbeperkingGezet reads as not set; the two have to stay
  // in step.
  Max = 999;
  Min = 0;
  Stap = 0;
}

bool SnelheidsbeperkingGezet(int Max, int Min, int Stap) { return Max < 999 || Stap != 0 || Min > 0; }

// An incomplete choice gives empty text, which Controleer reports as missing. Action 12 with
// position 1 gives "12,1".
std::string AcloVertrek(int32_t ActieId, int Stand) {
  if (ActieId <= 0 || Stand < 0) return {};
  return std::to_string(ActieId) + "," + std::to_string(Stand);
}

// Always sets both outputs. A missing, unreadable or out-of-range position becomes -1, a missing
// or negative action 0: "12" gives 12 and -1, and so does "12,7".
void LeesAcloVertrek(const std::string& Tekst, int32_t& ActieId, int& Stand) {
  const auto items = veldlezer::SplitsItems(Tekst, ',');
  ActieId = items.empty() ? 0 : veldlezer::AlsGetal(items[0]).value_or(0);
  Stand = items.size() > 1 ? veldlezer::AlsGetal(items[1]).value_or(-1) : -1;
  if (Stand < -1 || Stand > 3) Stand = -1;
  if (ActieId < 0) ActieId = 0;
}

// Returns at the first fault, so later checks may build on earlier ones.
std::string Controleer(const TRijKeuze& R) {
  if (!R.BlokGekozen) return "Nog een bloknummer selecteren!";
  if (R.Stopgedrag == 255 || KeuzeVanCode(R.Stopgedrag) < 0) return "Nog keuze maken voor rijgedrag!";
  const uint8_t c = R.Stopgedrag;
  if (HeeftVertrekDialoog(c) && R.Vertrek.empty()) return "Geen aanvullende optie(s) vastgelegd!";
  // Both cases lack the text; AcloGekozen tells whether the action itself or only its position is
  // still to be chosen.
  if ((c == 8 || c == 9) && R.Vertrek.empty()) {
    if (!R.AcloGekozen) return "Er is nog geen logische actie opgegeven!";
    return "Er is nog niet opgegeven welke stand van de logische actie gereageerd moet worden!";
  }
  if (c == 9 && (R.AcloStand == 2 || R.AcloStand == 3))
    return "Alleen \"is waar\" of \"is niet waar\" zijn toegestaan bij geselecteerd \"Rij- en stopgedrag\"!";
  // Validity 3 is bounded by distance and time together, so neither may be zero.
  if (R.MaxGeldigheid == 3) {
    if (R.MaxGeldigCm == 0)
      return "Er is nog geen afstand opgegeven hoe lang de snelheidsbeperking geldig is!";
    if (R.MaxGeldigSec == 0) return "Er is nog geen tijd opgegeven hoe lang de snelheidsbeperking geldig is!";
  }
  if (R.AlternatievenGekozen && R.AlternatieveStopplaats == 11)
    return "Alternatieve stopplaats \"Anders\" is niet toegestaan als er alternatieve blokken zijn opgegeven!";
  if (R.AlternatieveStopplaats == 11 && R.AlternatievePuntenTekst.empty())
    return "Er zijn nog geen alternatieve bezetmeldpunten opgegeven!";
  if (c == 11) {
    // Empty text was already refused above for this behaviour, so a letter is present here.
    const char eerste = R.Vertrek.empty() ? '\0' : R.Vertrek[0];
    if (eerste == 'A') {
      if (R.KadeeTijd != 0) return "c";
      if (R.WijzigTreintype != 0) return "a";
      if (R.TreinlengteActie != 0) return "b";
    }
    if (eerste != 'L' && R.Ontkoppelen != 0)
      return "Er is in tractie handelingen niet gekozen voor loskoppelen. De ontkoppelmethode mag daarom niet "
             "gevuld zijn!";
    // Reached with a nonzero method only when the letter is 'L', because other letters were
    // refused just above. Methods 1 to 4 are then excluded, while 5 to 8 belong to this behaviour
    // alone.
    if (R.Ontkoppelen >= 1 && R.Ontkoppelen <= 4)
      return "Er is gekozen bij rij- en stopgedrag voor dubbeltractie handelingen. Als ontkoppelen mag alleen voor "
             "methodes met tractie worden gekozen!";
  } else if (R.Ontkoppelen >= 5 && R.Ontkoppelen <= 8) {
    return "Methode tractie bij ontkoppelen is alleen geldig bij rij- en stopgedrag voor dubbeltractie handelingen!";
  }
  return {};
}

}  // namespace u_dvhrij
