#pragma once
// The switching actions of a fixed train route (at its start and per block
// row): a flat list of items joined by ",", four per action: the key (the
// moment letter and the object: a number, or "B" and a block id), the object
// code ("W" and a turnout position, "V" a fixed crossing, "S" and 1/0 for a
// switch, "O" an uncoupler, "B" a block), the stop-time value ("0", or for
// moment "E" the seconds, "C" in front when the claim is always carried out)
// and the extra ("M": make room when claiming, or empty). An upper-case
// moment letter sets or switches, a lower-case one claims.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace u_dvhschakel {

struct TActie {
  std::string Sleutel;
  std::string Code;
  std::string Stoptijd = "0";
  std::string Extra;
  bool operator==(const TActie&) const = default;
};

// The moments, in the order of the moment dialog.
constexpr const char* kMomenten = "BSVWEM";

std::vector<TActie> Lees(const std::string& Tekst);
std::string Schrijf(const std::vector<TActie>& Acties);

// An action with the moment "less than .. seconds of stop time" (key "E"/"e").
bool HeeftEindeStoptijdActie(const std::string& Tekst);

// What the layout knows of an action's object: its kind ('B' block, 'O'
// uncoupler, 'S' switch, 'W' turnout or fixed crossing; 0: not found) and
// the object text of the list line ("Blok 12", "Wissel 3/4", ...).
struct TObject {
  char Soort = 0;
  std::string Tekst;
};
// Looks up the object reference of a key (the key without its moment letter).
using TObjectZoeker = std::function<TObject(const std::string& Referentie)>;

// The normal form: actions whose object is not found or whose object code
// is empty are dropped; the stop-time value becomes the optional "C" and a
// number (0 when it is none).
std::vector<TActie> NormaalVorm(const std::vector<TActie>& Acties, const TObjectZoeker& Zoek);

// The parts of a list line.
std::string StandTekst(const TActie& Actie);
std::string MomentTekst(const TActie& Actie, bool Start);
// Object text, " / " and the state text when there is one, " / " and the moment.
std::string RegelTekst(const TActie& Actie, const std::string& ObjectTekst, bool Start);

// A dropped object: an action with the same key takes the new code, stop
// time and extra; otherwise the action is appended.
void VoegToe(std::vector<TActie>& Acties, const TActie& Nieuw);
// The action at Index gets moment letter Letter (its case as given), stop
// time and extra; false when another action already has the new key.
bool Wijzig(std::vector<TActie>& Acties, size_t Index, char Letter, const std::string& Stoptijd,
            const std::string& Extra);
// The moment of the action at Index through the popup: the key keeps its
// case (a claim stays a claim); the stop time returns to "0" unless the new
// moment is "E". False on a duplicate key.
bool ZetMoment(std::vector<TActie>& Acties, size_t Index, char Moment);
// Takes the action at Index out; the line to select afterwards (-1: none).
int Verwijder(std::vector<TActie>& Acties, size_t Index);

// The seconds of a stop-time value (0 when it holds none) and whether it
// carries the "always claim" mark.
int StoptijdSeconden(const std::string& Stoptijd);
bool StoptijdAltijd(const std::string& Stoptijd);

// The choices of the moment dialog, kept apart from its controls: the
// moment (index in kMomenten), setting or claiming, the seconds for "E",
// "always claim" and "make room".
struct TMomentKeuze {
  int Moment = 0;
  bool Claimen = false;
  bool KindVast = false;   // the kind choice is fixed (block, fixed crossing)
  bool Start = false;      // start of the route: only the first moment
  int Seconden = 0;
  bool Altijd = false;
  bool MaakPlaats = false;
  bool MaakPlaatsMogelijk = false;

  void ZetStart(bool Aan);
  void ZetObjectLetter(char Letter);
  void ZetSleutelLetter(char Letter);
  void ZetStoptijd(const std::string& Waarde);
  void ZetExtra(const std::string& Waarde) { MaakPlaats = Waarde == "M"; }
  // Applies the dialog's rules (seconds only for "E", ...).
  void PasRegelsToe();
  char Letter() const;
  std::string Stoptijd() const;
  std::string Extra() const { return MaakPlaats && MaakPlaatsMogelijk ? "M" : ""; }
};

}  // namespace u_dvhschakel
