#pragma once
// Tagged text files: the layout file, the block file and the run-state file,
// read tag by tag into buffer records and written line by line.
#include <cstdint>
#include <string>
#include <vector>

#include "u_lok.h"

namespace u_varfilbaan {

// ---- Tagged file access, layout and block files ----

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
// Today as eight digits (stands in for U_basis.GeefDatumTekst).
std::string DatumVandaag();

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
