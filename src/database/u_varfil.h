#pragma once
// The main database file "zord.dba" with one sorted list per table, and the
// side files of fixed-route steps, locomotive functions, crane macros and
// locomotive states.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "u_varfil_overig.h"  // signals, actions, logic, hand controllers, routes, block groups
#include "u_varfil_tabel.h"  // table lists, field descriptions, the generic table

namespace platform { class TIniFile; }
namespace u_lok { class TLokRij; }

namespace u_varfil {

// ---- Main database file ----

// Loading and closing. LeesAlleFiles creates every table list, empties it
// and reads "zord.dba" of the open database (u_varia::BasisDir, DatabaseNaam,
// DemoDatabase) into the lists; it restores "zord.tmp" when only that is
// there. Lines it passes over are reported to the operator in one message and
// each in the log. SluitAlleFiles frees every list and sets it to none.
void LeesAlleFiles();
void SluitAlleFiles();

// The lines of one record (by text key when given, else by identifier of 0 or
// more) leave the file in one safe pass; stam: another database's main file
// (full path without extension), empty for the open one. False on failure
// (the file stays as it was) and for a negative identifier without key.
bool VerwijderRegels(const std::string& tag, int32_t id, const std::string& sleutel = {},
                     const std::string& stam = {});
// Every line of a tag leaves the file.
bool VerwijderAlleRegels(const std::string& tag, const std::string& stam = {});

// --- LOFU: locomotive function rules
struct TFileLofu {
  int32_t id = 0;
  std::string omschrijving;
  int32_t aclo = -1;
  std::string zetaan;
  std::string zetuit;
  std::string toggle;
  std::string blokken;
};

// --- LOKO: locomotives
struct TFileLoko {
  int32_t id = 0;
  std::string naam;
  std::string kortoms;
  std::string picture;
  int32_t TypeID = 0;  // "typeid" in the file's field list
  uint16_t decodernr = 0;
  bool elektrisch = false;
  bool treinstel = false;
  bool actief = true;
  uint16_t Voorrang = 0;
  double Kilometers = 0;  // stored in tenths
  uint16_t TreinLengte = 999;
  bool leerremmen = true;  // written at positions 13 and 19
  std::string Dienstregeling;
  uint16_t maxsnelvo = 999;
  uint16_t maxsnelac = 9999;
  bool ijksnelheid = true;
  bool lichtaansturen = true;
  uint8_t startsnlhd = 1;
  uint8_t minsnlhdvo = 3;
  uint8_t gemsnlhdvo = 5;
  uint8_t maxsnlhdvo = 7;
  uint8_t minsnlhdac = 255;
  uint8_t gemsnlhdac = 255;
  uint8_t maxsnlhdac = 255;
  uint8_t masoptrek = 10;
  uint8_t masstop = 5;
  uint8_t StapMode = 255;  // read for conversion only, written as -1
  uint8_t MotProt = 255;   // read for conversion only, written as -1
  std::string func;        // function items separated by byte 255, parts by ESC
  std::array<uint16_t, 31> snelheid {};  // calibrated speed of decoder steps 1 to 31
  uint16_t loclengte = 0;                // tenths of a centimetre
  std::string TreinRouteVst;
  bool telex = false;
  bool richtdraai = false;
  uint8_t DinamoDD = 255;  // read for conversion only, written as -1
  bool vlengte = false;
  double GeredenTijd = 0;  // stored in tenths
  std::string stapid;
  int32_t ecosid = 0;
  bool decnrextra = false;
  uint16_t DecoderNrExtra = 0;
  int32_t EcosIdExtra = 0;
  int32_t vertragingdec = 0;
  double ServiceAfstand = 0;  // stored in tenths
  double ServiceTijd = 0;     // stored in tenths
  std::string decinst;
  uint16_t ExtraGetal = 0;
  uint16_t lengteopschijf = 0;  // tenths of a centimetre
  bool andersom = false;
};

// --- TYPE: train types
struct TFileType {
  int32_t id = 0;
  std::string omschrijving;
  uint8_t optrekken = 20;
  uint8_t stoppen = 15;
  uint16_t maxsnlhd = 80;
  uint16_t gemsnlhd = 50;
  uint16_t minsnlhd = 20;
  uint8_t wtijdkeren = 10;
  uint8_t optrekvertrag = 2;
  std::string drgl;
  uint8_t netwerkid = 0;
  bool kortlangvt = true;
  bool snelheidismax = false;
  uint8_t netmin = 0;
  uint8_t netmax = 255;
  bool TypeVlag = true;  // cleared by every save
  bool totaliseren = false;
  std::string lokos;
  // Run-time totals, not stored.
  std::vector<double> metingen;
  int aantalMetingen = 0;
  double totaalAfstand = 0;
  double totaalTijd = 0;
  double gemiddelde = 0;
  // Run-time, not stored: the active run records of the locomotives of
  // lokos while totaliseren is set (at most 255; the main window keeps it).
  std::vector<u_lok::TLokRij*> ActieveLokken;
};

// --- STUU: driving trailers and cab-control cars
struct TFileStuu {
  int32_t id = 0;
  std::string omschrijving;
  bool lichtaansturen = true;  // the file holds the opposite ("GeenLicht")
  uint16_t adres = 0;
  std::array<bool, 16> functie {};        // function 1 to 16 present
  std::array<std::string, 16> functieoms;  // function 1 to 16 description
  uint8_t snelheid = 0;
  uint8_t StapMode = 255;  // read for conversion only, written as -1
  bool editsrijtuig = false;
  bool editsa5 = false;
  bool alleenrijdend = false;
  uint8_t richtwanneer = 0;
  std::string stapid;
  int32_t ecosid = 0;
  // Run-time values, not stored.
  uint8_t stand = 0;
  int32_t waarde = 0;
};

// --- BZTM: feedback modules and decoder modules
struct TFileBztm {
  int32_t id = 0;
  uint16_t Nummer = 1;
  uint16_t EersteNr = 1;
  bool KanAllesBezet = true;
  bool CheckHand = false;
  std::string Soort = "B";
  bool Lenz16 = false;
  uint16_t Aantal = 0;
  uint8_t DecSerie = 0;
  uint8_t hsil = 0;  // HSI-88 modules on the left chain
  uint8_t hsim = 0;  // middle chain
  uint8_t hsir = 0;  // right chain
  bool ddwelektuur = false;
  std::string par63via = "P";
};

// --- BTYP: block types
struct TFileBtyp {
  int32_t id = 0;
  std::string omschrijving;
  bool vrijebaan = false;
  bool spookbeperkt = true;
  bool magkeren = true;
  bool negeeroptrek = false;
  uint16_t maxsnlhd = 0;
  uint8_t maxsnlhddec = 2;
  uint16_t gemsnlhd = 0;
  uint16_t minsnlhd = 0;
  std::array<int32_t, 4> acloid {-1, -1, -1, -1};
  std::array<uint16_t, 4> aclomax {999, 999, 999, 999};
  bool altijdstop = false;
  int32_t voorrangnasec = -1;
  int32_t minwtijdkeren = -1;
  int32_t vrijetijd = -1;
};

// --- BLAV: block properties (identifier = the block's)
struct TFileBlav {
  int32_t id = 0;
  int32_t bloknr = 0;
  std::string omschrijving;
  uint16_t maxsnlhd = 120;
  int32_t voorrangnasec = 0;
  int32_t minwtijdkeren = 0;
  uint16_t bloklengte = 999;
  bool lichtuit = false;
  bool stopaltijdkort = false;
  bool AlleenTreinstellen = false;
  bool nietbeveiligd = false;
  bool eenricht = false;
  bool Stopverbod = false;
  bool stopverbodtelang = false;
  bool leerremmen = true;
  bool netoptrek = true;
  bool netstop = true;
  bool opstelblok = false;
  bool alleenvertrekbest = false;
  bool allelocskeren = false;
  int32_t btypid = -1;
  uint8_t maxsnlhddec = 0;
  bool bztblktelang = false;
  bool bztwstrtelang = false;
  bool blokvrijloc = false;
  std::string doorrijden;
  bool belgkopspoor = false;
  std::string BlokTekst;
  int8_t versienr = 0;  // format mark, written as 1
  bool negeerresv = false;
  uint16_t vrijetijd = 0;
  uint16_t voorrangsindi = 0;
  bool nosound = false;
  bool nosmoke = false;
  std::array<int32_t, 4> acloid {-1, -1, -1, -1};
  std::array<uint16_t, 4> aclomax {999, 999, 999, 999};
  bool elektrisch = true;
  int32_t acloidoptvoorrangnasec = -1;
  int32_t acloidoptminwtijdkeren = -1;
  int32_t acloidoptvrijetijd = -1;
  int32_t acloidoptgeenwachttijd = -1;
  bool berstop = true;
  bool claimbijeen = false;
  bool vrijgaveobvlengte = true;
  bool eerstekeus = false;
  bool hardtelang = false;
};

// --- BDYN: dynamic-length rules of a block pair (text key "7|12")
struct TFileBdyn {
  std::string sleutel;
  std::string omschrijving;
  int32_t BlokIdVan = 0;
  int32_t BlokIdNaar = 0;
  uint8_t margecm = 0;
  uint16_t bloknrvan = 0;
  uint16_t bloknrnaar = 0;
  bool dynamisch = false;
  bool controle = false;
  bool combwachttijd = false;
  uint8_t percdoorrijden = 0;
};

// --- BLAR: block order and chance rules
struct TFileBlar {
  int32_t id = 0;
  int8_t versienr = 0;  // format mark, written as 1
  std::string types;
  int32_t BlokId = 0;
  uint16_t bloknr = 0;
  std::string oms;
  std::string toonoms;  // rebuilt from bloknr and oms on reading
  std::string regels;
};

// --- CONT: monitoring checks
struct TFileCont {
  int32_t id = 0;
  std::string omschrijving;
  std::string blokken;
  std::string melding;
  int32_t tijdstat = 0;
  int32_t meldstil = 0;
  // Run-time values, not stored.
  int64_t laatsteWijziging = 0;
  int64_t stilSinds = 0;
  int32_t teller = 0;          // seconds left before the report of the running check
  bool tijdelijkUit = false;   // switched off for now from the block menu
};

// --- KPNT: road crossings
struct TFileKpnt {
  int32_t id = 0;
  std::string omschrijving;
  uint8_t KpntWaarde = 2;
  int32_t blokid1 = 0;
  int32_t blokid2 = 0;
  int32_t blokid3 = 0;
  int32_t blokid4 = 0;
  int32_t acloiduit = 0;
  std::string regelsmacro;
  int32_t tijduitgeel = 0;
  int32_t tijduitrust = 0;
  // Run-time values, not stored.
  std::array<int64_t, 6> getallen {};
  std::array<std::string, 3> teksten;
  bool vrij = true;
  std::array<bool, 3> vlaggen {};
};

// --- LMET: length and speed measurement points
struct TFileLmet {
  int32_t id = 0;
  std::string omschrijving;
  std::string bztpunt = "0";
  bool wijzigbijloc = true;
  int32_t lengterail = 0;
  std::string findloc;
  uint8_t huidigblok = 0;
  std::string snelmeet = "0";
  int32_t lengtesnel = 0;
  uint16_t maxtreinlengte = 0;
  bool volgendblok = false;
  bool actief = true;
  uint16_t afwijking = 0;
  bool meldlanger = false;
};

extern std::unique_ptr<TLijst<TFileLofu>> LijstLofu;
extern std::unique_ptr<TLijst<TFileLoko>> LijstLoko;
extern std::unique_ptr<TLijst<TFileType>> LijstType;
extern std::unique_ptr<TLijst<TFileStuu>> LijstStuu;
extern std::unique_ptr<TLijst<TFileBztm>> LijstBztm;
extern std::unique_ptr<TLijst<TFileBtyp>> LijstBtyp;
extern std::unique_ptr<TLijst<TFileBlav>> LijstBlav;
extern std::unique_ptr<TLijst<TFileBdyn>> LijstBdyn;
extern std::unique_ptr<TLijst<TFileBlar>> LijstBlar;
extern std::unique_ptr<TLijst<TFileCont>> LijstCont;
extern std::unique_ptr<TLijst<TFileKpnt>> LijstKpnt;
extern std::unique_ptr<TLijst<TFileLmet>> LijstLmet;

// The per-table operations. Lees: a line ("" for a new record, two ESC
// characters for a default record that the caller owns) and an optional
// template; none when the line is unreadable. Schrijf / SchrijfAlle /
// Verwijder: false when nothing was changed (the operator has been told).
TFileLofu* LeesLofu(const std::string& regel, const TFileLofu* sjabloon = nullptr);
bool SchrijfLofu(TFileLofu* r, const std::string& stam = {});
bool VerwijderLofu(TFileLofu* r);
void LeegLofu();

TFileLoko* LeesLoko(const std::string& regel, const TFileLoko* sjabloon = nullptr);
bool SchrijfLoko(TFileLoko* r, const std::string& stam = {}, bool alle = false);
bool SchrijfAlleLoko();
// Also removes "locdb/l<id>.dba", "locdb/loko<id>.dba" and "locdb/lf<id>.dba".
bool VerwijderLoko(TFileLoko* r);
void LeegLoko();

TFileType* LeesType(const std::string& regel, const TFileType* sjabloon = nullptr);
bool SchrijfType(TFileType* r, const std::string& stam = {}, bool alle = false);
bool SchrijfAlleType();
// Also removes "locdb/t<id>.dba".
bool VerwijderType(TFileType* r);
void LeegType();

TFileStuu* LeesStuu(const std::string& regel, const TFileStuu* sjabloon = nullptr);
bool SchrijfStuu(TFileStuu* r, bool alle = false);
bool SchrijfAlleStuu();
bool VerwijderStuu(TFileStuu* r);
void LeegStuu();

TFileBztm* LeesBztm(const std::string& regel, const TFileBztm* sjabloon = nullptr);
// lijstTekst: the list text to give the record (the window's display text);
// null gives the address in three positions.
bool SchrijfBztm(TFileBztm* r, const std::string* lijstTekst = nullptr);
bool VerwijderBztm(TFileBztm* r);
void LeegBztm();

TFileBtyp* LeesBtyp(const std::string& regel, const TFileBtyp* sjabloon = nullptr);
bool SchrijfBtyp(TFileBtyp* r);
bool VerwijderBtyp(TFileBtyp* r);
void LeegBtyp();

TFileBlav* LeesBlav(const std::string& regel, const TFileBlav* sjabloon = nullptr);
bool SchrijfBlav(TFileBlav* r, bool alle = false);
bool SchrijfAlleBlav();
void LeegBlav();
// Block number in four digits, a blank and the description ("" for none).
std::string GeefTekstBlav(const TFileBlav* r);

// Besides stored lines ("BDYN7|12..."), takes a bare key: the record of that
// key is returned (the last one in the list), or made and added when the key
// holds "|"; none otherwise. The empty line and the default-record line give none.
TFileBdyn* LeesBdyn(const std::string& regel, const TFileBdyn* sjabloon = nullptr);
bool SchrijfBdyn(TFileBdyn* r, bool alle = false);
bool SchrijfAlleBdyn();
bool VerwijderBdyn(TFileBdyn* r);
void LeegBdyn();

TFileBlar* LeesBlar(const std::string& regel, const TFileBlar* sjabloon = nullptr);
bool SchrijfBlar(TFileBlar* r, bool alle = false);
bool VerwijderBlar(TFileBlar* r);
void LeegBlar();
// Block number in four digits, ": " and the description ("" for none).
std::string GeefTekstBlar(const TFileBlar* r);

TFileCont* LeesCont(const std::string& regel, const TFileCont* sjabloon = nullptr);
bool SchrijfCont(TFileCont* r);
bool VerwijderCont(TFileCont* r);
void LeegCont();

TFileKpnt* LeesKpnt(const std::string& regel, const TFileKpnt* sjabloon = nullptr);
bool SchrijfKpnt(TFileKpnt* r);
bool VerwijderKpnt(TFileKpnt* r);
void LeegKpnt();

TFileLmet* LeesLmet(const std::string& regel, const TFileLmet* sjabloon = nullptr);
bool SchrijfLmet(TFileLmet* r);
bool VerwijderLmet(TFileLmet* r);
void LeegLmet();

// ---- Side files ----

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

}  // namespace u_varfil
