#pragma once
// The extended functions of a locomotive as the editor's page "Functies
// uitgebreid" holds them: one entry per block (and from-block) with three
// texts, each a comma list of row items. A row item starts with the row
// character (130 + train event 1..11; old texts: a digit, 9 for row 10) and
// ":".
//  - function actions: pairs of a column key and an action code;
//  - sounds: file name, "$", chance in per cent;
//  - switch actions: number ":" direction ("1" diverging) ":" kind code.
// An action code may be any byte: the kick-start steps 12 and 15 give "," and
// "/", so action items are read in pairs and clip items are split at their
// first two "/" only.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "u_lokfunctie.h"
#include "u_varfil.h"

namespace u_lokf {

constexpr int kRijen = 11;  // the train events, rows 1..11
constexpr int kKickstartRij = 9;  // "Gaat weer rijden (werkelijk)"
constexpr int kActies = 44;  // items of the action combo

// ---- Action codes ----
// The code of action item a (0..43): 0 for "-".
char ActieCode(int Actie);
// The action item of a code; -1 for a code that is no action.
int ActieVanCode(char Code);
// The captions of the 44 action items with the "@N" placeholders replaced by
// the delays (delay N+1 for "@N"); Licht: only "-", "Aan", "Uit" and the
// "Aan na" and "Uit na" items.
std::vector<std::string> ActieTeksten(const uint8_t Tijden[10], bool Licht = false);
// The action item of a light-combo index and back.
int LichtNaarActie(int Index);
int ActieNaarLicht(int Actie);

// ---- Function actions ----
using TActieRij = std::vector<std::pair<char, char>>;  // key, code
using TActieRijen = std::array<TActieRij, kRijen + 1>;  // index 1..11
// The row of an item's first character (1..11), 0 when it gives none.
int RijVanTeken(char Teken);
char RijTeken(int Rij);
TActieRijen LeesActies(const std::string& Tekst);
std::string SchrijfActies(const TActieRijen& Rijen);
// The code of key K in a row, 0 when none.
char GeefActie(const TActieRij& Rij, char Sleutel);
// Sets (or with code 0 removes) the action of key K in a row.
void ZetActie(TActieRij& Rij, char Sleutel, char Code);
// Keeps only the pairs whose key is in Sleutels; rows left empty vanish.
std::string SchoonActies(const std::string& Tekst, const std::string& Sleutels);

// ---- Sounds and switch actions ----
struct TGeluid {
  std::string Bestand;
  int Kans = 0;
};
using TGeluiden = std::array<TGeluid, kRijen + 1>;
TGeluiden LeesGeluiden(const std::string& Tekst);
std::string SchrijfGeluiden(const TGeluiden& Rijen);
// A sound file's name may not hold "," (it would split the list).
bool IsGeldigeGeluidsnaam(const std::string& Naam);

struct TSchakel {
  int Nummer = 0;  // 0: none
  bool Afbuigend = false;
  int Soort = 0;   // function-decoder kind code
};
using TSchakels = std::array<TSchakel, kRijen + 1>;
TSchakels LeesSchakels(const std::string& Tekst);
std::string SchrijfSchakels(const TSchakels& Rijen);

// ---- Entries ----
struct TRegel {
  int32_t BlokId = 0;    // 0: every block
  int32_t VanId = -1;    // -1: any direction
  int32_t BlokNr = 0;
  int32_t VanNr = 0;
  std::string Acties, Geluiden, Schakels;
  bool Leeg() const { return Acties.empty() && Geluiden.empty() && Schakels.empty(); }
};
// "In ieder blok", "Blok 5", "Blok 5 komend uit blok 3".
std::string RegelTekst(const TRegel& R);
// Where an entry goes: "In ieder blok" first, then without from-block by
// number, then with from-block by block number and from-block number.
size_t InvoegPlaats(const std::vector<TRegel>& Regels, const TRegel& R);

// The block numbers by id as the block file gives them.
struct TBlokNummers {
  std::vector<std::pair<int32_t, int32_t>> IdNr;  // id, number
  // False without a block file: nothing is then known to be gone.
  bool Bestand = false;
  int32_t Nummer(int32_t Id) const;  // 0 when unknown
};
TBlokNummers LeesBlokNummers();

// The entries of a stored list that still apply: not all texts empty, block
// and from-block still in the file; "In ieder blok" added when missing; in
// their order.
std::vector<TRegel> LaadRegels(const u_varfil::TLokfLijst& Bestand, const TBlokNummers& Blokken);
u_varfil::TLokfLijst NaarBestand(const std::vector<TRegel>& Regels);

// ---- Columns ----
struct TKolom {
  char Sleutel = 0;
  std::string Titel;
};
// The function columns: the functions of behaviour "Uitgebreid" with a
// description (locomotive, then cab car) when functions apply, '0' for the
// light or telex, '1' the kick-start on DINAMO without "DD".
std::vector<TKolom> BepaalFunctieKolommen(const u_lokfunctie::TFunctieLijsten& F, bool Functies, bool Licht,
                                          bool Telex, bool Kickstart);
std::string Sleutels(const std::vector<TKolom>& Kolommen);

// ---- Column copy and paste ----
// Clip text of column K: of all entries ("-1|-1|" prefix) or of one.
std::string KopieerKolom(const std::vector<TRegel>& Regels, char Sleutel, const TRegel* Alleen);
// Pastes a clip text into column K; entries named by clip items and missing
// are made when their blocks exist. False when the text is no clip text.
bool PlakKolom(std::vector<TRegel>& Regels, char Sleutel, const std::string& Clip, const TBlokNummers& Blokken);

}  // namespace u_lokf
