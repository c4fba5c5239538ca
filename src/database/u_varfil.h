#pragma once
// The main database file "zord.dba" with one sorted list per table, and the
// side files of fixed-route steps, locomotive functions, crane macros and
// locomotive states.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace u_varfil {

// ---- Main database file ----

// (end of main database file)

// ---- Side files ----

}  // namespace u_varfil
namespace platform { class TIniFile; }
namespace u_varfil {

// Fixed-route steps, file "dvre.dba": a section per route, "<@" and the route
// id, then one line of 45 TAB-ended fields per step.
struct TFileDvre {
  int32_t BlokID = 0;
  uint8_t Rijgedrag = 0;
  uint16_t StopTijdMin = 0;
  uint16_t StopTijdMax = 0;
  bool InrijBezet = false;
  bool MagKeren = false;
  std::string VerderAls;
  uint16_t VertraagMin = 0;
  uint16_t VertraagMax = 0;
  bool Rangeer = false;
  std::string AlternatieveBlokken;
  bool EigenMassasimulatie = false;
  std::string Schakelacties;  // in memory: groups of four values, see LeesDvre
  int32_t WijzigTreintype = 0;
  uint16_t KadeeTijd = 0;
  uint8_t KadeeStap = 1;
  uint8_t Ontkoppelen = 0;
  uint8_t TreinlengteActie = 0;
  uint16_t MaxSnelheid = 999;
  uint8_t MaxSnelheidStap = 0;
  int8_t StopGeijkt = 0;
  int8_t StopDecoder = 0;
  int8_t StartGeijkt = -1;
  int8_t StartDecoder = -1;
  bool ExtraVoorrang = false;
  uint8_t AlternatieveStopplaats = 0;
  uint16_t DoorrijdenSec = 0;
  int32_t DoorrijdenMm = 0;
  bool StopverbodAlternatief = false;
  uint8_t MaxGeldigheid = 0;
  uint8_t MaxGeldigCm = 0;
  uint8_t MaxGeldigSec = 0;
  bool ReserveerLaat = false;
  uint8_t VanuitKant = 0;
  bool NegeerDoorrijden = false;
  uint16_t MinSnelheid = 0;
  std::string AlternatieveBezetmelders;
  int32_t NietInrijdenActie = 0;
  int8_t NietInrijdenStand = -1;
  bool LeerRemmenVanafNul = false;
  uint8_t Inrijden = 0;
  // Run-time values of the locomotive layer; not in the file.
  int32_t RunGetal1 = 0;
  int32_t RunGetal2 = 0;
  uint16_t RunWoord1 = 9999;
  uint16_t RunWoord2 = 9999;
  std::string RunTekst;
};
using TDvreLijst = std::vector<TFileDvre>;
extern TDvreLijst LijstDvre;

// Pad empty: "dvre.dba" in the database folder. Throws veldlezer::ConversieFout
// for a step field that does not convert.
void LeesDvre(int32_t RouteId, TDvreLijst* Lijst = nullptr, const std::string& Pad = {});
// Replace (or, with no steps, remove) the route's section of Stam + ".dba"
// (Stam empty: "dvre") in one safe rewrite. Throws std::runtime_error when the
// file cannot be written; the old file then stays.
void SchrijfDvre(int32_t RouteId, const TDvreLijst& Stappen, const std::string& Stam = {});
void VerwijderDvre(int32_t RouteId, const std::string& Stam = {});
void LeegDvre(TDvreLijst* Lijst = nullptr);
// One-time conversion of the older INI form of "dvre.dba".
void ConverteerDvreBestand();
void ConverteerDvre(const platform::TIniFile& Ini, int32_t RouteId, TDvreLijst* Lijst = nullptr);

// Locomotive function rules, file "locdb/lf<id>.dba".
struct TFileLokf {
  int32_t BlokIdIn = 0;
  int32_t BlokIdUit = 0;
  std::string LocFunc;
  std::string Geluid;
  std::string Schakel;
  uint16_t Aantal = 0;
  int32_t RunGetal1 = -1;  // not in the file
  int32_t RunGetal2 = -1;
};
using TLokfLijst = std::vector<TFileLokf>;
extern TLokfLijst LijstLokf;
// The default function-decoder kind (u_varia.DefFuncType; kept here until it
// moves to u_varia).
extern int DefFuncType;
// The function-decoder kind codes in use, ","-separated, as the main window
// holds them; nullopt while it holds none. Set by the main window.
// Returns false while it holds none. Null: none.
extern bool (*GeefFunctieDecoderCodes)(std::string& codes);

void LeesLokf(int32_t LokId, TLokfLijst* Lijst = nullptr);
// Writes the rules in one safe rewrite, setting each rule's Aantal (rules
// without texts are left out;
// with none left the file is deleted). Throws std::runtime_error on failure.
void SchrijfLokf(int32_t LokId, TLokfLijst& Regels);
int TelLokfItems(const TFileLokf& Regel);
void LeegLokf();

// Crane macros, file "kkma.dba".
struct TKraanMacroStap {
  int32_t Tijdsduur = 2000;
  uint16_t Toets = 0;
  uint8_t Stapgrootte = 1;
};
using TKkmaLijst = std::vector<TKraanMacroStap>;
extern TKkmaLijst LijstKkma;

void LeesKkma(const std::string& Naam, TKkmaLijst* Lijst = nullptr);
void GeefKkmaNamen(std::vector<std::string>& Namen);
void SchrijfKkma(const std::string& Naam, const TKkmaLijst& Stappen, const std::string& Stam = {});
void VerwijderKkma(const std::string& Naam, const std::string& Stam = {});
void LeegKkma();
void GeefKraanTypes(std::vector<std::string>* Lijst);
bool KraanTypeMogelijk(int Index);

// Locomotive function states per cab-control car, file "LoSt.dba".
void LeesLoSt(int32_t LokId, int32_t StuurstandId, std::string& Standen);
void SchrijfLoSt(int32_t LokId, int32_t StuurstandId, const std::string& Standen);
void VerwijderLoSt(int32_t LokId);
// Closes "LoSt.dba" (with the other files of the database).
void SluitLoSt();

// The database folder of the open database, ending in '/' (stands in for
// U_basis.GeefDatabaseMap until it lands).
std::string ZijDatabaseMap();

// (end of side files)

}  // namespace u_varfil
