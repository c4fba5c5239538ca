#pragma once
// The rules of a fixed-route row that the row dialog applies and that hold
// without its controls: the stop-behaviour list, the stop times when the
// behaviour changes, and the checks before a row is confirmed.
#include <cstdint>
#include <string>

namespace u_dvhrij {

// The stop behaviour of list entry Keuze (from 0); 255 for no choice.
uint8_t CodeVanKeuze(int Keuze);
// The list entry of a stop behaviour; -1 when it has none.
int KeuzeVanCode(uint8_t Code);
// 3, 4, 5, 10 and 11 take a condition edited in the departure dialog.
bool HeeftVertrekDialoog(uint8_t Code);

// The stop times when the stop behaviour goes from Oud to Nieuw: leaving 3
// brings a maximum of 9999 back to minimum + 10 (at least 30); without a
// minimum both are 0; a minimum without maximum (3) gives 9999; enabled and
// both 0 gives 10 and 30.
void PasStoptijdenAan(uint8_t Oud, uint8_t Nieuw, int& Min, int& Max);
bool MinimumMogelijk(uint8_t Code);
bool MaximumMogelijk(uint8_t Code);

// What the confirming check reads of the dialog.
struct TRijKeuze {
  bool BlokGekozen = false;
  uint8_t Stopgedrag = 255;
  std::string Vertrek;
  bool AcloGekozen = false;
  int AcloStand = -1;         // 0 "Is waar", 1 "Is niet waar", 2 "Wordt waar", 3 "Wordt niet waar"
  uint8_t MaxGeldigheid = 0;  // 3: for a distance or time after stopping
  int MaxGeldigCm = 0, MaxGeldigSec = 0;
  bool AlternatievenGekozen = false;
  uint8_t AlternatieveStopplaats = 0;  // 11 "Anders"
  std::string AlternatievePuntenTekst;  // the display text of its points
  int KadeeTijd = 0;
  int32_t WijzigTreintype = 0;
  uint8_t TreinlengteActie = 0;
  uint8_t Ontkoppelen = 0;
};
// The first message of the check; empty when the row may be confirmed.
std::string Controleer(const TRijKeuze& R);

}  // namespace u_dvhrij
