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
#include "u_lok_lsav.h"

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
  // A TAB, CR or LF in the text is written as a space.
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
  } catch (const platform::EConvertError& e) {
    std::string plaats = " (" + Bestand.Naam() + ", regel " + std::to_string(Bestand.RegelNummer()) + ")";
    Sluit();
    throw platform::EConvertError(e.what() + plaats);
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

// The integer of key Naam in section "Conv" of the per-database settings
// file; 0 when missing or when no settings file is open.
int GeefConv(const std::string& Naam);
// Writes that key; nothing when no settings file is open.
void ZetConv(const std::string& Naam, int16_t Waarde);

// Layout file "Baan.dba".

// BAAN: a layout page ("T") or a free text on the layout ("L").
struct TFileBaan {
  std::string Soort = "T";
  uint8_t Pagina = 0;          // "T": tab position; "L": the page of the text
  std::string Tekst = "Nog invullen!";  // page name, or the label's text with options
  int32_t Top = 0;
  int32_t Left = 0;
  uint16_t Angle = 0;          // tenths of a degree
  std::string FontNaam = "ARIAL";
  uint16_t FontGrootte = 8;
  int32_t FontKleur = 0xFF0000;
  bool Italic = false;
  bool Bold = false;
  bool StrikeOut = false;
  bool Underline = false;
  bool Actief = false;         // "T": the page shown when the file was written
  int8_t TabNaar = -1;
  int32_t BlokID = -1;
  bool Back = false;
  int32_t BackColor = 0;
  uint8_t BlokText = 0;
  uint8_t BlokColor = 0;
  uint16_t Breedte = 0;
  bool HideNoText = false;
  bool OpnTekenen = false;
  int32_t RandKleur = 0;
  bool Rand = false;
  bool SpecInfo = false;
  uint8_t ToonTekstVan = 0;
  int32_t TelfID = -1;
  int32_t OpstID = -1;
  int32_t AcloID = -1;
  bool BlokHuidig = false;
  bool LocStaatStil = false;
};

// LIJN: one point of a set of track lines.
struct TFileLijn {
  uint16_t LijnNr = 0;
  uint16_t Index = 0;          // of the point within the set, from 0
  int32_t X = 0;               // x of the point minus 2
  int32_t Y = 0;               // y of the point minus 2
  uint8_t Pagina = 0;
};

// LIBL: an object of a block panel; one of the last four is above 0.
struct TFileLibl {
  int32_t BlokID = 0;
  int32_t LijnNr = 0;
  int32_t HblkNr = 0;
  int32_t DraaischijfID = 0;
  int32_t PijlID = 0;
};

// PBLK: the place of a block panel on one page.
struct TFilePblk {
  int32_t BlokID = 0;
  int32_t Left = 0;
  uint8_t Pagina = 0;
  int32_t Top = 0;
};

// INBV: in-block markers between a block and a neighbour block.
struct TFileInbv {
  int32_t BlokIDNaast = 0;     // the neighbour block
  int32_t BlokID = 0;          // the block the entry belongs to
  std::string Groep1;          // older files; the reader moves them into Groepen
  std::string Groep2;
  std::string Groep3;
  std::string Groepen;         // groups separated by "|", each a ","-list of InblIDs
};

// WSTR: one line of a route; the line with Volgnummer 0 carries the route's
// own settings (fields 13 to 31).
struct TFileWstr {
  int32_t NaarBlokID = 0;      // minus the end hand point for a hand route
  int32_t VanBlokID = 0;       // minus the start hand point for a hand route
  int32_t LijnNr = 0;
  int32_t Snelheid = 0;        // speed of the restriction, 0 none
  int32_t OpheffenBij = 0;     // 254 at release, else k entries before the last
  int32_t BezetSpoor = 0;      // track of a crossing, 0 none
  uint16_t Volgnummer = 0;
  int32_t WisselID = 0;
  uint8_t Stand = 0;
  uint16_t StraatNr = 0;
  int32_t Waarde1 = 0;         // values kept with the element or track line
  uint16_t Waarde2 = 0;
  std::string Blokkaarten;     // "Gelijk" cards, "|", "Ompolen" cards
  uint8_t SnelheidKeuze = 0;
  bool Vast15 = false;         // always FALSE
  std::string Vrijgave;        // release list
  int32_t VolgendSein = -1;
  std::string VanafKnipper;
  std::string VanafNietKnipper;
  int32_t Vast20 = 0;          // always 0
  int32_t Vast21 = 0;          // always 0
  std::string Rangeer;         // shunting signals
  bool KnipperToegestaan = true;
  bool NietKnipperToegestaan = true;
  uint8_t RichtingKnipper = 0;
  uint8_t RichtingNietKnipper = 0;
  bool BelgischKeper = false;
  bool RemwegTeKort = false;
  bool Toepassing = true;      // applicability choices 1 and 2
  uint8_t Voorrang = 0;        // car priority
  uint8_t ToepassingStop = 0;  // 1 choice 4, 2 choice 5
};

// HWIS: one block of a hand route.
struct TFileHwis {
  uint16_t VanHblk = 0;
  uint16_t NaarHblk = 0;
  int32_t StraatNr = 0;
  uint16_t Positie = 0;        // in the route's block list, from 0
  int32_t BlokID = 0;
};

// WOVE: two like-numbered turnouts that do not share occupancy.
struct TFileWove {
  uint8_t Stand = 0;           // 1 or 2; other positions are written as 0
  uint8_t DecoderSoort = 0;
  int32_t WisselID1 = 0;
  int32_t WisselID2 = 0;
};

// HBLK: a hand point.
struct TFileHBlk {
  uint16_t HblkNr = 0;
  int32_t Top = 0;             // current page; used when Plaatsing is empty
  int32_t Left = 0;
  uint8_t Pagina = 0;
  std::string Plaatsing;       // groups page, left, top
};

// INBL: an in-block marker, by the centre of the mark.
struct TFileInbl {
  uint16_t InblID = 0;
  int32_t MidTop = 0;
  int32_t MidLeft = 0;
  uint8_t Pagina = 0;
  uint8_t Formaat = 1;         // 1: centre coordinates; always written as 1
};

// BZWL: a layout object that shows an occupancy detector.
struct TFileBzwl {
  int32_t BezetNr = 0;
  uint16_t WisselID = 0;
  uint16_t LijnNr = 0;
  uint16_t InblID = 0;
  uint16_t HblkNr = 0;
};

// WISS: one track element; TypeString decides its kind. The defaults are
// those of a cleared record, which a writer starts from.
struct TFileWiss {
  int32_t WisselID = 0;
  uint8_t Pagina = 0;          // older files; written 0
  uint16_t Nummer = 0;
  int32_t Top = 0;             // turntable: its type; others: older files
  int32_t Left = 0;            // older files
  std::string TypeString;
  int32_t Nummer2 = 0;         // second drive, default aspect, uncoupler output ...
  int32_t Basis = 0;           // turntable base address choice; switch: LogActie
  std::string Tekst9;          // signal: blocks led to; turntable: tracks; ...
  int32_t Waarde10 = 0;        // signal: InBlokId; turntable: half-turn pulse ...
  uint8_t FuncType = 0;        // function-decoder kind
  bool Aandrijving2Fout = false;
  bool FoutAangesloten = false;
  int32_t Koppeling = 0;
  std::string DrieStands;      // signal: "|"-list beginning with a version letter
  std::string Plaatsing;
  int32_t SeinID = -1;         // signal: SeinID; switch: LogActieToon
  uint8_t Cijferbak = 0;
  uint16_t Bekrachtiging = 0;  // energize time, ms
  bool OudeStand = false;      // field 7 of signals in its older coding
  bool Netwerk = false;
  uint16_t DuitsHoofd = 0;
  int8_t KoppelStandVoor = 0;
  bool AltijdInit = false;
  std::string Instellingen;    // turntable settings text
  bool DubbelEenUitgang = false;
  uint8_t EngelsSoort = 0;
  bool Veld28 = false;         // turntable: EDiTS offset; platform: always redraw
  bool HeenEnWeer = false;
  bool Tegenspoor = false;
  int8_t DefaultStand = -1;
  uint16_t NetwerkID = 0;
  uint8_t NetwerkRol = 0;
  std::string Protocol = " ";
};

extern std::unique_ptr<TFileBaan> RecBaan;
extern std::unique_ptr<TFileLijn> RecLijn;
extern std::unique_ptr<TFileLibl> RecLibl;
extern std::unique_ptr<TFilePblk> RecPblk;
extern std::unique_ptr<TFileInbv> RecInbv;
extern std::unique_ptr<TFileWstr> RecWstr;
extern std::unique_ptr<TFileHwis> RecHwis;
extern std::unique_ptr<TFileWove> RecWove;
extern std::unique_ptr<TFileHBlk> RecHblk;
extern std::unique_ptr<TFileInbl> RecInbl;
extern std::unique_ptr<TFileBzwl> RecBzwl;
extern std::unique_ptr<TFileWiss> RecWiss;

// Open and close as TTagBestand (empty Naam "Baan.dba", empty Map the
// database folder); the buffer records exist while the file is open.
void OpenBaan(uint8_t Modus, const std::string& Naam = {}, const std::string& Map = {});
// Reading: closes. Writing: drops the new copy, the old file stays.
void SluitBaan();
// Writing: puts the written file in place of the old one and closes.
void BevestigBaan();
// Opens the layout file anew for one read pass from its first line: a file
// left open by an earlier pass, or open for writing, is closed first (OpenBaan
// alone does nothing on an open file).
void OpenBaanVanAf(const std::string& Map = {});
// Writes the layout file as a whole: opens it anew for writing, runs Schrijf
// (the tag writers), and puts the new copy in place with one rename. Any
// error on the way drops the new copy, leaves the old file as it was and is
// passed on.
void SchrijfBaanGeheel(const std::function<void()>& Schrijf, const std::string& Map = {});

// Readers fill their buffer record from the next line of the tag and return
// True; at the end of the file they close it and return False.
bool LeesBaan();
bool LeesLijn();
bool LeesLibl();
bool LeesPblk();
bool LeesInbv();
// Versie: the WSTR format number, GeefConv("wstr").
bool LeesWstr(int16_t Versie);
bool LeesHwis();
bool LeesWove();
bool LeesHblk();
bool LeesInbl();
bool LeesBzwl();
bool LeesWiss();

void SchrijfBaan(const TFileBaan& Record);
void SchrijfLijn(const TFileLijn& Record);
void SchrijfLibl(const TFileLibl& Record);
void SchrijfPblk(const TFilePblk& Record);
void SchrijfInbv(const TFileInbv& Record);
void SchrijfWstr(const TFileWstr& Record);
void SchrijfHwis(const TFileHwis& Record);
void SchrijfWove(const TFileWove& Record);
void SchrijfHblk(const TFileHBlk& Record);
void SchrijfInbl(const TFileInbl& Record);
void SchrijfBzwl(const TFileBzwl& Record);
void SchrijfWiss(const TFileWiss& Record);

// The next raw line whatever its tag: Regel the line, Tag its first field in
// lower case. False, with both empty and the file closed, at the end.
bool LeesRegelBaan(std::string& Tag, std::string& Regel);
// A raw line followed by CR LF.
void SchrijfRegelBaan(const std::string& Regel);

// Block file "Blok.dba".

// BLOK: one block. Many fields hold settings of older versions.
struct TFileBlok {
  uint8_t Soort = 0;           // older: block kind; 2 makes NetOptrek default FALSE
  bool AlleenBestemming = false;
  bool Oud3 = false;
  int32_t BlokID = 0;
  int32_t BtypID = 0;
  bool Elektrisch = false;
  int32_t Left = 0;            // of the panel in the block editor
  bool LichtUit = false;
  uint16_t MaxSnelheid = 120;
  int32_t MinWachtKeren = 0;
  int32_t BlokNr = 0;
  int32_t Bezet1 = 0;          // older detectors; the reader moves them to BezetBij
  int32_t Bezet2 = 0;
  int32_t Top = 0;
  int32_t VoorrangNaSec = 0;
  uint16_t RichtingGroep = 0;
  int32_t Bezet3 = 0;
  int32_t Bezet4 = 0;
  std::string BezetBij;        // detector numbers separated by commas
  bool NetStop = true;
  uint16_t StopAdres = 0;      // two stop points: decoder address
  bool StopFout = false;
  int8_t StopFuncType = 0;
  uint16_t MaxKort = 0;
  uint16_t BlokLengte = 999;
  bool Oud26 = false;
  int16_t Blokkaart = -999;
  bool NietBeveiligd = false;
  bool EenRicht = false;
  bool StopAltijdKort = false;
  bool StopVerbodTeLang = false;
  bool LeerRemmen = true;
  bool NetwerkOvergang = false;
  bool GeenOke = false;
  bool NetOptrek = true;
  std::string Omschrijving;
  int32_t ExternBezet = -1;
  std::string Plaatsing;       // of the panel in the block editor
};

// BLVN: the destination block can be reached from the start block.
struct TFileBlvn {
  int32_t Bezet1 = 0;          // older detectors of the way (A, B, C)
  int32_t NaarBlokID = 0;
  int32_t VanBlokID = 0;
  int32_t Bezet2 = 0;
  int32_t Bezet3 = 0;
  uint8_t Vrij6 = 0;
  int32_t Offset = 0;          // older: one offset for every point (D)
  std::string Getallen;        // two numbers separated by a comma
  std::string BezetPunten;     // the detector-point list of the way
  uint8_t Vrij10 = 0;
  uint8_t Formaat = 0;         // written 1
};

// BLRI: a destination that may be chosen after entering from a block.
struct TFileBlri {
  int32_t NaarBlokID = 0;
  int32_t UitBlokID = 0;
  int32_t BlokID = 0;
  bool KeerLoc = false;
  uint8_t Basis = 0;           // 0 order, 1 chance, 2 optimal length
  int32_t Waarde = 0;
  bool Vast7 = true;
};

// DLCK: deadlock-prevention condition towards one destination.
struct TFileDlck {
  int32_t BlokID = 0;
  int32_t NaarBlokID = 0;
  int32_t VrijBlokID = 0;      // older format; -1 marks the current one
  bool TweedeLijst = true;     // older format
  std::string Voorwaarde;      // "ids|N~ids"
};

// BLKT: a page tab of the block editor.
struct TFileBlkt {
  std::string Soort = "T";
  std::string Naam;
};

// BLOM: polarity reversal ("B") or default departure direction ("V").
struct TFileBlom {
  int32_t BlokID = 0;
  int32_t AnderBlokID = 0;
  std::string Soort = "B";     // one character
  bool Richting = true;
};

extern std::unique_ptr<TFileBlok> RecBlok;
extern std::unique_ptr<TFileBlvn> RecBlvn;
extern std::unique_ptr<TFileBlri> RecBlri;
extern std::unique_ptr<TFileDlck> RecDlck;
extern std::unique_ptr<TFileBlkt> RecBlkt;
extern std::unique_ptr<TFileBlom> RecBlom;

void OpenBlok(uint8_t Modus, const std::string& Naam = {}, const std::string& Map = {});
void SluitBlok();
void BevestigBlok();

bool LeesBlok();
bool LeesBlvn();
bool LeesBlri();
bool LeesDlck();
bool LeesBlkt();
bool LeesBlom();

void SchrijfBlok(const TFileBlok& Record);
void SchrijfBlvn(const TFileBlvn& Record);
void SchrijfBlri(const TFileBlri& Record);
void SchrijfDlck(const TFileDlck& Record);
void SchrijfBlkt(const TFileBlkt& Record);
void SchrijfBlom(const TFileBlom& Record);

bool LeesRegelBlok(std::string& Tag, std::string& Regel);
void SchrijfRegelBlok(const std::string& Regel);

// Appends Nummer to Lijst (with a comma when Lijst is not empty) when it is
// above 0.
void VoegNummerToe(int32_t Nummer, std::string& Lijst);
// The detector-point list of the BLVN buffer, upgraded for model-car
// databases whose line has format mark 0.
std::string WerkBlvnBij();

// Detector-point list.

// Splits a detector-point list: Kop gets four bytes, the positions marked
// "Blok", "Gem", "Min" and "Wis" (255 none); Punten the used points ("B" in
// front of the release point) and Offsets their offsets, both ","-lists.
void LeesBlokOpties(const std::string& Tekst, std::string& Punten, std::string& Offsets,
                    std::string& Kop);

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

}  // namespace u_varfilbaan
