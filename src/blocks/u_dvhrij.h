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

// What the enabling of the row dialog reads.
struct TRijStand {
  uint8_t Stopgedrag = 255;
  bool Snelheidsbeperking = false;   // "Snel&heidsbeperking" ticked
  uint8_t MaxGeldigheid = 0;         // the choice shown
  bool AlternatievenGekozen = false;
  uint8_t TreinlengteActie = 0;      // 0 "N.v.t." .. 8
  char VertrekLetter = '\0';         // first letter of the condition (code 11)
  bool KadeeTijd = false;            // a Kadee time other than 0
  uint8_t AlternatieveStopplaats = 0;  // 11 "Anders"
  bool NegeerDoorrijden = false;
  bool AfwijkendeMassa = false;      // "&Stopsectie: afw. massasimulatie" ticked
};
// Which controls of the row dialog take input in that state.
struct TRijBeschikbaar {
  bool StopMin = false, StopMax = false;
  bool AfwijkendeMassa = false, MassaTijden = false;
  bool MaxGeldigheid = false, GeldigDuur = false;
  bool Treintype = false;
  bool Ontkoppelen = false, Treinlengte = false, VanuitKant = false;
  bool KadeeTijd = false, KadeeStap = false;
  bool ExtraVoorrang = false, AlternatieveStopplaats = false, NegeerDoorrijden = false;
  bool Doorrijden = false, AfwijkendePunten = false;
  bool StopverbodAlternatief = false, ReserveerLaat = false;
  bool Vertrek = false, LogischeActie = false, ExtraStoptijd = false;
};
TRijBeschikbaar Beschikbaar(const TRijStand& S);

// The speed-limit box ticked (Aan) or not: the maximum, minimum and decoder
// step it leaves (999 becomes 30 and "N.v.t." the last step when ticked;
// 999, 0 and "N.v.t." when not).
void ZetSnelheidsbeperking(bool Aan, int& Max, int& Min, int& Stap);
// The speed limit counts as set when shown.
bool SnelheidsbeperkingGezet(int Max, int Min, int Stap);

// The condition of codes 8 and 9: the action id and the state index, or
// empty while either is not chosen; back into both (Id 0, Stand -1 when the
// text holds none).
std::string AcloVertrek(int32_t ActieId, int Stand);
void LeesAcloVertrek(const std::string& Tekst, int32_t& ActieId, int& Stand);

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
