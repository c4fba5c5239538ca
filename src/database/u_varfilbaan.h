#pragma once
// Tagged text files: the layout file, the block file and the run-state file,
// read tag by tag into buffer records and written line by line.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bestandsfouten.h"
#include "u_lok.h"

namespace u_varfilbaan {

// ---- Tagged file access, layout and block files ----

// A line of a tagged file: the tag, a TAB, every field followed by a TAB, and
// CR LF. An empty field and a field missing because the line ends early are
// both absent and take the field's default.

// A field as cut from a line: nullopt when absent.
using TVeld = std::optional<std::string>;

// Cuts the first field off Regel: appends a TAB, takes the text before the
// first TAB (absent when empty) and leaves the rest in Regel. A line that has
// run out keeps giving absent fields.
void VolgendVeld(std::string& Regel, TVeld& Veld);

// The conversions of the tagged files. Integers: decimal with an optional sign
// (also "$" hexadecimal), 32 bits; Booleans: "TRUE"/"FALSE" in any case, or
// a number (0 false). Anything else raises platform::EConvertError.
int32_t NaarGetal(const std::string& Tekst);
bool NaarBool(const std::string& Tekst);

// Field readers for the tag readers: cut the next field of Regel and convert
// it; an absent field gives Standaard. An integer is cut to the width of T.
int32_t VeldGetal(std::string& Regel, int32_t Standaard);
template <class T>
T VeldGetal(std::string& Regel, T Standaard) {
  return static_cast<T>(VeldGetal(Regel, static_cast<int32_t>(Standaard)));
}
bool VeldBool(std::string& Regel, bool Standaard);
std::string VeldTekst(std::string& Regel, const std::string& Standaard = {});

// Builds one line for a writer: the tag, then each field followed by a TAB.
class TTagRegel {
 public:
  explicit TTagRegel(std::string_view Tag);
  TTagRegel& Getal(int64_t Waarde);
  TTagRegel& Bool(bool Waarde);
  TTagRegel& Tekst(std::string_view Waarde);
  // An empty field.
  TTagRegel& Leeg();
  const std::string& Regel() const { return regel_; }

 private:
  std::string regel_;
};

// One tagged file of the database folder, open for reading or for writing.
//
// Reading takes the whole file; lines end in CR LF (a lone LF is taken too);
// every other byte, control bytes and bytes above 127, stays as it is.
//
// Writing goes through the safe rewrite: the lines go into the new copy
// ("baan.new") and Bevestig puts it in place of the old file with one rename.
// Sluit on a file open for writing drops the new copy, so an error path that
// closes the file never puts a half-written file in place. A failing write
// drops the new copy and closes the file as well.
//
// At opening for reading, when the file itself is missing but a new copy
// ("baan.new") or an aside copy ("baan.sav") was left by an interrupted
// swap, that copy is renamed back to the file's own name first; the new copy
// wins when both are there.
class TTagBestand {
 public:
  // Naam: the file's own name ("Baan.dba"); Nieuw: the new copy ("baan.new");
  // Opzij: the aside copy of an older swap ("baan.sav"), empty when none.
  TTagBestand(std::string Naam, std::string Nieuw, std::string Opzij);
  ~TTagBestand();
  TTagBestand(const TTagBestand&) = delete;
  TTagBestand& operator=(const TTagBestand&) = delete;

  // Modus 0: read, a missing file (nothing to recover) is created empty;
  // Modus 1: write; other: read, a missing file raises platform::EInOutError.
  // An empty Naam is the file's own name, an empty Map the database folder.
  // Nothing happens when the file is open already.
  void Open(uint8_t Modus, const std::string& Naam, const std::string& Map);
  // Reading: closes. Writing: drops the new copy; the old file stays.
  void Sluit();
  // Writing: flushes the new copy and renames it over the old file, then
  // closes. On failure the old file stays and platform::EInOutError is raised.
  void Bevestig();

  bool IsOpen() const { return open_; }
  bool Schrijft() const { return open_ && schrijver_ != nullptr; }
  const std::string& Pad() const { return pad_; }
  // The file's own name, for messages.
  const std::string& Naam() const { return naam_; }

  // The next raw line (without CR LF); false at the end. Raises
  // platform::EInOutError when the file is not open for reading.
  bool LeesRegel(std::string& Regel);
  bool Eof() const { return positie_ >= inhoud_.size(); }
  // The number of the line read last, from 1 (for messages).
  int RegelNummer() const { return regelnr_; }

  // The reader loop of every tag: reads lines until one whose first field
  // IsTag accepts, and gives the rest of that line in Rest. False at the end
  // of the file (the caller then closes the file).
  bool ZoekTag(const std::function<bool(const std::string&)>& IsTag, std::string& Rest);

  // Writes a raw line followed by CR LF. On failure the new copy is dropped,
  // the file closed and platform::EInOutError raised.
  void SchrijfRegel(std::string_view Regel);

 private:
  void Herstel(const std::string& Map);
  std::string eigenNaam_, nieuwNaam_, opzijNaam_;
  std::string naam_, pad_;
  bool open_ = false;
  std::string inhoud_;
  size_t positie_ = 0;
  int regelnr_ = 0;
  struct Schrijver;
  std::unique_ptr<Schrijver> schrijver_;
};

// Runs one tag reader on an open file: looks for the next line of the tag and
// hands the rest of it to Vul. At the end of the file, and when Vul or the
// file raises an error, the file is closed with Sluit (which frees its buffer
// records) before returning False or passing the error on. A file that is not
// open for reading raises platform::EInOutError.
template <class F>
bool LeesTagRegel(TTagBestand& Bestand, void (*Sluit)(),
                  const std::function<bool(const std::string&)>& IsTag, F&& Vul) {
  if (!Bestand.IsOpen() || Bestand.Schrijft())
    throw platform::EInOutError("Bestand " + Bestand.Naam() + " is niet geopend om te lezen");
  try {
    std::string rest;
    if (!Bestand.ZoekTag(IsTag, rest)) {
      Sluit();
      return false;
    }
    Vul(rest);
    return true;
  } catch (...) {
    Sluit();
    throw;
  }
}

// Writes one line through a tag writer; on an error the file is closed with
// Sluit (the new copy dropped) and the error passed on.
inline void SchrijfTagRegel(TTagBestand& Bestand, void (*Sluit)(), const TTagRegel& Regel) {
  try {
    Bestand.SchrijfRegel(Regel.Regel());
  } catch (...) {
    Sluit();
    throw;
  }
}

// The database folder of the open database, ending in '/': the program
// folder's "DemoDB/" for the demo database, else BasisDir/name/.
// (Belongs with the folder routines of U_basis; kept here until they land.)
std::string GeefDatabaseMapBaan();

// The integer of key Naam in section "Conv" of the per-database settings
// file; 0 when missing or when no settings file is open.
int GeefConv(const std::string& Naam);
// Writes that key; nothing when no settings file is open.
void ZetConv(const std::string& Naam, int16_t Waarde);

// (end of tagged file access, layout and block files)

// ---- Run-state file ----

// The run-state file "save.txt": written at close-down, read back tag by tag
// at start-up. Each tag has a buffer record, a writer and a reader.

// DATE: the run that wrote the file.
struct TFileDate {
  std::string Datum;       // yyyymmdd; absent: today
  int32_t RijTijd = 0;     // the day's running time, ms
  int32_t Cycli = 0;
  int32_t CyclusTijd = 0;  // ms over which Cycli were counted
};

// BSAV: a block with state to keep, or (BlokId 0) a hand route of the live
// track diagram.
struct TFileBsav {
  int32_t BlokId = 0;
  int32_t HandVan = 0;
  int32_t HandNaar = 0;
  int32_t HandSoort = 0;
  bool Polariteit = false;
  bool Bezetmelding = true;
  bool GeenSpook = true;
  std::string GekoppeldeLokken;  // link|block|loco items joined by ","
  uint16_t BewaardeLengte = 0;
  std::string Claims;
  std::string BezettePijlen;
  int32_t HandLok = -1;          // block lines: always -1
  int32_t WachtTijd = 0;         // ms; above 9,999,000 written as 0
  bool OpstelGenomen = false;
  int32_t BewaardTreintype = -1;
  int32_t BewaardeStuurstand = -1;
  int32_t ClaimLok = -1;
  int32_t ClaimLok2 = -1;
  int8_t ClaimLok2Waarde = -1;
  std::string StandTekst = "00";
  int32_t VerwachteLok = 0;
  int32_t VerwachtVan = 0;
  int32_t VorigeLok = 0;
};
constexpr int32_t kMaxBlokWachtTijd = 9999000;

// OPSV: a block group.
struct TFileOpsv {
  int32_t GroepId = 0;
  std::string Lokken;
  int32_t VertrekLok = -1;
  int32_t VertraagTeller = 0;
};

// DSAV: an accessory decoder.
struct TFileDsav {
  uint16_t Adres = 0;
  uint8_t Soort = 0;
  uint8_t Staat[4] = {0, 0, 0, 0};
  int32_t Waarde[16] = {};
  uint16_t Extra = 0;
};

// TSAV: the day totals of a train type.
struct TFileTsav {
  int32_t TypeId = 0;
  double Afstand = 0;  // thousandths in the file
  double Tijd = 0;     // thousandths in the file
};

// WSAV: turnout "W", turnout occupied in a block "S", line set "L",
// turntable "D", switch that is on "C".
struct TFileWsav {
  int32_t BlokId = 0;
  int8_t Koppelnummer = 0;
  std::string Soort;
  int32_t Nummer = 0;
  int32_t Waarde2 = 0;
  int32_t Stand = 0;
  bool Bezet = false;
  bool Defect = false;
  std::string DefectTekst;
  std::string Claims;
};

// WSTS: a pending route release.
struct TFileWsts {
  int32_t Verstreken = 2147483647;
  int32_t BlokVan = -1;
  int32_t BlokNaar = -1;
  int32_t LokId = -1;
  std::string Punten;
  std::string Items;
  bool Actief = false;
};

struct TFileTaba {
  int32_t TableauId = 0;
};

struct TFileASav {
  int32_t ActieId = 0;
  bool Actief = false;
  std::string Voortgang;
  int32_t RestTijd = 0;
};

struct TFileTels {
  int32_t TellerId = 0;
  int32_t Waarde = 0;
};

struct TFileSseq {
  int32_t SequensId = 0;
  int32_t WachtTijd = 0;
  int32_t Stap = -1;
  bool Vlag = false;
};

using TFileLsav = u_lok::TFileLsav;

// Buffer records, allocated while "save.txt" is open (RecLsav doubles as the
// open flag).
extern std::unique_ptr<TFileLsav> RecLsav;
extern std::unique_ptr<TFileBsav> RecBsav;
extern std::unique_ptr<TFileOpsv> RecOpsv;
extern std::unique_ptr<TFileDate> RecDate;
extern std::unique_ptr<TFileDsav> RecDsav;
extern std::unique_ptr<TFileTsav> RecTsav;
extern std::unique_ptr<TFileWsav> RecWsav;
extern std::unique_ptr<TFileWsts> RecWsts;
extern std::unique_ptr<TFileTaba> RecTaba;
extern std::unique_ptr<TFileASav> RecAsav;
extern std::unique_ptr<TFileTels> RecTels;
extern std::unique_ptr<TFileSseq> RecSseq;

// Modus 1: open for writing; the lines go into "save.new", which BevestigSave
// puts in place of "save.txt" with one rename. Modus 0: open for reading (a
// missing file is created empty); another Modus: reading, a missing file is
// an error. Map empty: the database folder. Nothing happens when open.
// Throws std::runtime_error when the file cannot be opened.
void OpenSave(uint8_t Modus, const std::string& Naam = {}, const std::string& Map = {});
// Closes; a file open for writing is dropped and "save.txt" stays as it was.
void SluitSave();
// Writing: puts the new file in place and closes. Throws std::runtime_error
// (the old file staying) when that fails.
void BevestigSave();
// The number of the line read last (for messages).
int SaveRegelNummer();

// Writers: one line from the record given; the record is never changed.
// Throw std::runtime_error when the line cannot be written.
void SchrijfLsav(const TFileLsav& Record);
void SchrijfBsav(const TFileBsav& Record);
void SchrijfOpsv(const TFileOpsv& Record);
void SchrijfDate(const TFileDate& Record);
void SchrijfDsav(const TFileDsav& Record);
void SchrijfTsav(const TFileTsav& Record);
void SchrijfWsav(const TFileWsav& Record);
void SchrijfWsts(const TFileWsts& Record);
void SchrijfTaba(const TFileTaba& Record);
void SchrijfAsav(const TFileASav& Record);
void SchrijfTels(const TFileTels& Record);
void SchrijfSseq(const TFileSseq& Record);

// Readers: fill the buffer record from the next line of the tag; False, with
// the file closed, at the end. A field that does not convert throws
// veldlezer::ConversieFout; the line is then used up and the file stays open,
// so the next call goes on with the following line.
bool LeesLsav();
bool LeesBsav();
bool LeesOpsv();
bool LeesDate();
bool LeesDsav();
bool LeesTsav();
bool LeesWsav();
bool LeesWsts();
bool LeesTaba();
bool LeesAsav();
bool LeesTels();
bool LeesSseq();

// The objects the run state is restored into. The run-time model implements
// what it has; every method has a do-nothing default. An exception out of a
// method counts as a bad line: it is reported and the pass goes on.
class TStandHersteller {
 public:
  virtual ~TStandHersteller() = default;
  // No "save.txt": the crash-protection file of the run records is used.
  virtual void GebruikCrashProtectie() {}
  virtual void HerstelDate(const TFileDate&, bool /*NieuweDag*/) {}
  virtual void HerstelLsav(const TFileLsav&) {}
  // Before the TSAV pass: the day values of every train type to 0.
  virtual void BeginTsav() {}
  virtual void HerstelTsav(const TFileTsav&) {}
  virtual void HerstelAsav(const TFileASav&) {}
  virtual void HerstelTels(const TFileTels&) {}
  virtual void HerstelSseq(const TFileSseq&) {}
  virtual void HerstelBsav(const TFileBsav&) {}
  virtual void HerstelDsav(const TFileDsav&) {}
  virtual void HerstelWsts(const TFileWsts&) {}
  virtual void HerstelTaba(const TFileTaba&) {}
  virtual void HerstelWsav(const TFileWsav&) {}
  virtual void HerstelOpsv(const TFileOpsv&) {}
  // After the pass of a tag ("TELS": the diagram redraws its counter texts).
  virtual void EindePas(const char* /*Tag*/) {}
};

// What the close-down writes, step by step, with the writers above. Every
// method has a do-nothing default.
class TStandBron {
 public:
  virtual ~TStandBron() = default;
  virtual void SchrijfLokken() {}      // LSAV, then the locomotive table
  virtual void SchrijfTreintypes() {}  // TSAV
  virtual void SchrijfBlokken() {}     // queued routes set, then BSAV
  virtual void SchrijfActies() {}      // ASAV, then the logical-action table
  virtual void SchrijfTellers() {}     // TELS
  virtual void SchrijfSequensen() {}   // SSEQ
  virtual void SchrijfHandroutes() {}  // BSAV with block id 0
  virtual void SchrijfVrijgaven() {}   // WSTS, WSAV "L" and "S", blocks released
  virtual void SchrijfWissels() {}     // WSAV "W", DSAV, WSAV "D" and "C"
  virtual void SchrijfGroepen() {}     // OPSV, TABA
  virtual TFileDate GeefDatum() { return {}; }
  virtual void SchrijfRemgegevens() {}
  // The state file failed: drop what the braking-data writer began.
  virtual void VerwerpRemgegevens() {}
};

// The date of this run (yyyymmdd), remembered when the state is read and
// written in the DATE line at the next close.
extern std::string DatumVanDezeRun;

// Writes the whole state into "save.new" and puts it in place of "save.txt".
// On any error nothing replaces "save.txt", the error is shown and False is
// returned.
bool SchrijfStand(TStandBron& Bron, const std::string& Map = {});

struct TStandVerslag {
  bool Gelezen = false;              // a "save.txt" was read
  bool NieuweDag = false;
  std::vector<std::string> Fouten;   // one text per skipped line
};
// Reads the state back, one pass per tag in the order the model needs.
// ZelfdeSave: the /zelfdesave option asks to take the state of the last
// start again. A line that cannot be read or restored is skipped and
// reported; the other lines are restored. A file with such lines is set
// aside as "save_fout.txt" afterwards, so that no later start meets it.
TStandVerslag LeesStand(TStandHersteller& Hersteller, bool ZelfdeSave = false,
                        const std::string& Map = {});

// (end of run-state file)

}  // namespace u_varfilbaan
