// Rules of a fixed-route row.
#include "u_dvhrij.h"

#include <algorithm>
#include <iterator>

#include "u_dvhregels.h"

namespace u_dvhrij {

namespace {

constexpr uint8_t kCodes[] = {0, 6, 1, 7, 2, 3, 4, 5, 8, 10, 11, 9};

}  // namespace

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
bool MaximumMogelijk(uint8_t Code) { return MinimumMogelijk(Code) && Code != 3; }

void PasStoptijdenAan(uint8_t Oud, uint8_t Nieuw, int& Min, int& Max) {
  if (Oud == 3 && Nieuw != 3 && Max == 9999) Max = std::max(Min + 10, 30);
  if (!MinimumMogelijk(Nieuw)) {
    Min = 0;
    Max = 0;
    return;
  }
  if (Min == 0 && Max == 0) {
    Min = 10;
    Max = 30;
  }
  if (!MaximumMogelijk(Nieuw)) Max = 9999;
}

std::string Controleer(const TRijKeuze& R) {
  if (!R.BlokGekozen) return "Nog een bloknummer selecteren!";
  if (R.Stopgedrag == 255 || KeuzeVanCode(R.Stopgedrag) < 0) return "Nog keuze maken voor rijgedrag!";
  const uint8_t c = R.Stopgedrag;
  if (HeeftVertrekDialoog(c) && R.Vertrek.empty()) return "Geen aanvullende optie(s) vastgelegd!";
  if ((c == 8 || c == 9) && R.Vertrek.empty()) {
    if (!R.AcloGekozen) return "Er is nog geen logische actie opgegeven!";
    return "Er is nog niet opgegeven welke stand van de logische actie gereageerd moet worden!";
  }
  if (c == 9 && (R.AcloStand == 2 || R.AcloStand == 3))
    return "Alleen \"is waar\" of \"is niet waar\" zijn toegestaan bij geselecteerd \"Rij- en stopgedrag\"!";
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
    const char eerste = R.Vertrek.empty() ? '\0' : R.Vertrek[0];
    if (eerste == 'A') {
      if (R.KadeeTijd != 0) return "c";
      if (R.WijzigTreintype != 0) return "a";
      if (R.TreinlengteActie != 0) return "b";
    }
    if (eerste != 'L' && R.Ontkoppelen != 0)
      return "Er is in tractie handelingen niet gekozen voor loskoppelen. De ontkoppelmethode mag daarom niet "
             "gevuld zijn!";
    if (R.Ontkoppelen >= 1 && R.Ontkoppelen <= 4)
      return "Er is gekozen bij rij- en stopgedrag voor dubbeltractie handelingen. Als ontkoppelen mag alleen voor "
             "methodes met tractie worden gekozen!";
  } else if (R.Ontkoppelen >= 5 && R.Ontkoppelen <= 8) {
    return "Methode tractie bij ontkoppelen is alleen geldig bij rij- en stopgedrag voor dubbeltractie handelingen!";
  }
  return {};
}

}  // namespace u_dvhrij
