#pragma once
// Shared helper routines: item lists inside one text, formatters, the busy
// wait, numbering per command-station kind, folders and the program-wide
// settings file, and the database folder utilities.
//
// An item list is a text whose items are separated by one separator
// character ("," when the separator argument is empty). There is no quoting;
// items may be empty and are numbered from 1.
#include <cstdint>
#include <string>
#include <vector>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QListWidget;
class QLabel;
class QSpinBox;

namespace platform { class TFilenameEdit; }
class QComboBox;
namespace platform { class TIniFile; }

namespace U_basis {

// ---- Text lists, fields, wait and formatters ----

// Item numbers are bytes: GeefItem and ZetItem reach items 0 to 255 and
// VerwijderItem 0 to 65535; a number outside that range throws
// std::out_of_range (as the range check of a byte argument would). Lists
// longer than 255 items are never cut short: the routines that rebuild a
// list (ZetItem, VerwijderItem, VerwijderItemWaarde) carry every item over.
// A text kept behind a separator is at most 999,999 characters long, the
// last item cut by KnipLaatsteItem at most 9,999.

// Number of items: separators plus one; 0 for the empty text.
int TelItems(const std::string& lijst, const std::string& sep = ",");
// Item n; empty for 0 or past the end.
std::string GeefItem(int n, const std::string& lijst, const std::string& sep = ",");
// Number of the first item equal to waarde (letters A-Z in any case), 0 when
// absent. A separator beginning with "case" compares with regard to letter
// case; the rest of it is the separator. A trailing empty item is never found.
int ZoekItem(const std::string& lijst, const std::string& waarde, const std::string& sep = ",");
// Cuts the first item and its separator off the list and returns it.
std::string KnipEersteItem(std::string& lijst, const std::string& sep = ",");
// The part after the last separator; with knip the list keeps the part before.
std::string KnipLaatsteItem(std::string& lijst, const std::string& sep, bool knip);
// Sets item n, adding empty items when the list is shorter.
void ZetItem(int n, std::string& lijst, const std::string& sep, const std::string& waarde);
// Removes item n; 0 or past the end leaves the items as they are.
void VerwijderItem(std::string& lijst, int n, const std::string& sep = ",");
// Removes every item equal to waarde (letter case ignored); true when changed.
bool VerwijderItemWaarde(std::string& lijst, const std::string& waarde, const std::string& sep = ",");
// Appends waarde unless ZoekItem finds it.
void VoegItemToe(std::string& lijst, const std::string& waarde, const std::string& sep = ",");
// How many items ZoekItem finds equal to waarde; the caller's list is not changed.
int VerwijderItemOveral(std::string lijst, const std::string& waarde, const std::string& sep = ",");
// Whether a log line passes a filter: "*" passes all; otherwise "|"-separated
// terms, "!text" excluding, compared as substrings without regard to case.
bool VoldoetAanFilter(const std::string& filter, const std::string& regel);

// Busy wait: returns as soon as the tick total has passed now + milliseconds,
// processing pending Qt events in each pass when asked. A deadline beyond
// the range of the total throws std::overflow_error.
void Wacht(int milliseconden, bool verwerkBerichten);

// Object lists: frees the first object and drops the first entry until the
// list is empty (an object's destructor may look at the rest of the list).
template <typename T>
void LeegObjectLijst(std::vector<T*>& lijst) {
  while (!lijst.empty()) {
    T* object = lijst.front();
    lijst.erase(lijst.begin());
    delete object;
  }
}
template <typename T>
void LeegObjectLijst(std::vector<std::unique_ptr<T>>& lijst) {
  while (!lijst.empty()) {
    std::unique_ptr<T> object = std::move(lijst.front());
    lijst.erase(lijst.begin());
    object.reset();
  }
}

// Formatters. Argument ranges are those of the stored fields: exponent and
// width 0..255, values of GeefNullenTekst/GeefDatumDeel/GeefTijdDeel and n of
// KortTekstIn 0..65535; outside them std::out_of_range is thrown.

// grondtal to the power exponent; 1 for exponent 0; overflow throws
// std::overflow_error.
int BerekenMacht(int grondtal, int exponent);
// "0000" before the decimal text, the last 'breedte' characters kept: 7/3 is
// "007", 5/6 is "00005".
std::string GeefNullenTekst(int waarde, int breedte);
// The same; with width 4 a value below 100 is a two-digit year (80-99 ->
// 19xx, 0-79 -> 20xx).
std::string GeefDatumDeel(int waarde, int breedte);
std::string GeefTijdDeel(int waarde, int breedte);
// Today as YYYYMMDD; the time of day as HHMM.
std::string GeefDatumTekst();
std::string GeefTijdTekst();
// "H:MM:SS"; a value below 0 or above 2147483647 counts as 0. Hours are
// shown in full (no 16-bit wrap).
std::string GeefUurMinSec(double seconden);
// Duration text: prefix + "1:02:05 min" / "1:15 min" / "45 sec" (with
// u_varia::ToonSec 1). Empty below 1 second, except 0 seconds with flag bit 0
// (1). Flag bit 1 (2) leaves the unit word out. Hours are shown in full (no
// 8-bit wrap).
std::string GeefDuurTekst(const std::string& prefix, int seconden, int vlaggen);
// "%*.*f", trimmed, zeros in front up to breedte + decimalen + 1 characters
// (at most 16). The decimal separator is that of the default QLocale.
std::string FormatteerGetal(int breedte, int decimalen, double waarde);
// The first n characters when the text is longer, else the text.
std::string KortTekstIn(const std::string& tekst, int n);
// "Ja" / "Nee".
std::string GeefJaNee(bool ja);
// Name of u_varia::VoorrangType: "Willekeurig", "Volgens lijst",
// "Minste afstand", "Minste tijd", else "Onbekend".
std::string GeefRouteKeuzeTekst();

// Control routines.

// Summary of the ticked items of a check list (items with a check state):
// the label's tooltip gets their captions, one a line, the 16th replaced by
// "..."; its text colour is the window-text colour when normaleKleur is set
// or nothing is ticked, else blue. True when nothing is ticked; without a
// list the result is normaleKleur and the label is left alone.
bool ZetLabelAangevinkt(QListWidget* lijst, bool normaleKleur, QLabel* label);
// The spin box's input length: the number of digits of its maximum.
void ZetMaxLengte(QSpinBox* spin);
// Selects the filter pair whose masks hold "*" + the lowered extension of the
// edit's file name (case ignored); 0 when none does.
void ZetFilterIndex(platform::TFilenameEdit* edit);

// ---- Numbering per command-station kind ----

// The effective command-station kind of a chosen kind: Tams Easy Control and
// MRdirect count as Intellibox, Marklin CS (and 16) as Ecos, negative as 0.
// A value that does not fit a byte raises std::out_of_range.
uint8_t GeefBasisDigsys(int gekozen);

// The module number of a stored detector number: the position of the contact
// in the feedback data of the command station (effective kind).
int GetBezetNr(int nummer);

// A detector reference without its leading "B" and "V" letters; a text that
// begins with "Rijden" stays whole.
std::string VerwijderBezetPrefix(const std::string& tekst);

// True for the digital-part kind codes of feedback modules and interfaces.
bool IsBezetmelderSoort(const std::string& code);

// Sets the range of a spin edit for the effective kind: value kind 0 is a
// locomotive or decoder address, 1 the number of feedback modules and 2 the
// alternative address range of the test program. Without an edit: nothing.
void MaxDecoderAdres(QSpinBox* edit, uint8_t waardeSoort);

// On Ecos, decoder kind 2 becomes 11; elsewhere 11 becomes 2.
uint8_t CorrigeerDecoderSoort(uint8_t soort);

// Fills the combo box (captions) and the code list (codes), both optional,
// with the decoder kinds the effective kind offers; the result is the
// highest module number the digital-parts editor allows.
uint16_t AlleFunctieDecPerDigsys(bool metBezetmelders, QComboBox* combo,
                                 std::vector<std::string>* codes, bool zonderOm32Serial);

// ---- Folders, program-wide settings and versions ----

// Folders (all end in '/'):
// - program folder: platform::ProgrammaMap();
// - data folder (BepaalDataMap): holds the program-wide settings file "zorv.dba";
// - databases folder: u_varia::BasisDir (without '/'), one sub-folder per database;
// - the demo database: the data folder's "DemoDB/", a writable copy of the
//   program folder's "DemoDB/", which is never written.

// The name of the running Windows version ("XP", "Vista", "Windows 7", ...);
// "?" on any other system, so always "?" here.
std::string GeefWindowsVersie();
bool IsWindowsNT();
bool IsVoorWindowsXP();

// The data folder: the per-user application data folder followed by
// "morvakin/", the program file's name in lower case (without ".exe") and
// "/"; when there is no such folder, the program folder's "database/".
// versieNaam: a name of GeefWindowsVersie, empty for the running one ("OUD"
// asks for the all-users folder; this system has one folder for both).
std::string BepaalDataMap(const std::string& versieNaam = "");

// The folder of a database: the demo database lives in the data folder's
// "DemoDB/", which is filled from the program folder's "DemoDB/" when it is
// missing or holds no "zord.dba"; every other one in BasisDir. An existing folder whose name
// differs only in letter case is found. The third argument is accepted for
// callers that pass it and changes nothing.
std::string GeefDatabaseMap(const std::string& naam, bool demo, bool = false);

// True when the folder exists afterwards (the whole path is created).
bool MaakMap(const std::string& map);

// A database name becomes a folder below BasisDir, so only a single folder
// name is accepted: not empty, not "." or "..", no '/' or '\'.
bool IsGeldigeDatabaseNaam(const std::string& naam);

// ---- the program-wide settings file "zorv.dba" in the data folder ----
// Opened for every single read or write; a missing file or key gives the
// default, writing creates the file. Booleans are stored as 1 and 0.

// Kinds of a setting.
constexpr uint8_t isBoolean = 0;
constexpr uint8_t isTekst = 1;
constexpr uint8_t isGetal = 2;

using TInstellingWaarde = std::variant<bool, int, std::string>;

// Reads a key as the given kind, with the default converted to that kind. An
// empty "Alg"/"dbnaam" counts as absent.
TInstellingWaarde LeesInstelling(const std::string& sectie, const std::string& sleutel,
                                 const TInstellingWaarde& standaard, uint8_t soort);
bool LeesInstelling(const std::string& sectie, const std::string& sleutel, bool standaard);
int LeesInstelling(const std::string& sectie, const std::string& sleutel, int standaard);
std::string LeesInstelling(const std::string& sectie, const std::string& sleutel,
                           const std::string& standaard);
std::string LeesInstelling(const std::string& sectie, const std::string& sleutel,
                           const char* standaard);
// Reads a key of ProgrammaInstellingen() with its own kind and default;
// std::invalid_argument for a key that is not there.
TInstellingWaarde LeesInstelling(const std::string& sectie, const std::string& sleutel);

void SchrijfInstelling(const std::string& sectie, const std::string& sleutel,
                       const TInstellingWaarde& waarde);
void SchrijfInstelling(const std::string& sectie, const std::string& sleutel, bool waarde);
void SchrijfInstelling(const std::string& sectie, const std::string& sleutel, int waarde);
void SchrijfInstelling(const std::string& sectie, const std::string& sleutel,
                       const std::string& waarde);
void SchrijfInstelling(const std::string& sectie, const std::string& sleutel, const char* waarde);

// The keys of sections "Alg" and "StartForms" with their kinds and defaults
// (the key "basisdir" under its plain name).
struct TInstellingSleutel {
  std::string sectie;
  std::string sleutel;
  uint8_t soort;
  TInstellingWaarde standaard;
};
const std::vector<TInstellingSleutel>& ProgrammaInstellingen();

// Reads the "Alg" keys that have a variable of u_varia into it, and
// "StartForms"/"drgl" when "createall" is off.
void LeesAlgInstellingen();

// Section "Netwerk": five keys per database ("NM_", "NP_", "NR_", "NC_",
// "NA_" followed by the name). Read only in network mode; without it the
// defaults are given.
struct TNetwerkInstellingen {
  std::string Server;       // "PC-naam server"
  int Poort = 5000;
  int AanvraagMs = 500;     // request interval
  int ControleMs = 0;       // network check, 0 = none
  int Afsluiten = 0;        // 0 log the user off, 1 switch the PC off
};
TNetwerkInstellingen LeesNetwerkInstellingen(const std::string& database);
void SchrijfNetwerkInstellingen(const std::string& database, const TNetwerkInstellingen& w);

// ---- old registry settings ----
// This system has no registry: there are no old settings, reads give the
// default, writes and deletes do nothing and the move finds nothing to move.
enum class TRegistryRoot { CurrentUser, LocalMachine };

class TRegistryMorvakin {
 public:
  TRegistryRoot RootKey = TRegistryRoot::CurrentUser;
  std::string CurrentPath;
};

TInstellingWaarde LeesRegistryItem(TRegistryRoot root, const std::string& sectie,
                                   const std::string& naam,
                                   const std::optional<TInstellingWaarde>& standaard,
                                   uint8_t soort, const std::string& makerSleutel = "");
void SchrijfRegistryItem(TRegistryRoot root, const std::string& sectie, const std::string& naam,
                         const TInstellingWaarde& waarde, const std::string& makerSleutel = "");
void VerwijderRegistryItem(TRegistryRoot root, const std::string& sectie,
                           const std::string& makerSleutel = "");
void ConverteerRegistryInstellingen();
bool OpenKeyAlleenLezen(TRegistryMorvakin& registry, const std::string& pad);
// True when the key path is empty or does not begin with '\'.
bool IsRelatiefPad(const std::string& pad);

// ---- versions ----

// The program's version (major, minor, release, build) as the build sets it.
// mask: the parts to show by number ("123" when empty; the release only when
// not 0). Flags: 1 a non-zero release counts as 10, 4 as 1; 8 the number
// major*10000 + minor*100 + release; 2 no dots. Empty when all parts are 0.
std::string GeefVersie(const std::string& masker = "", uint8_t vlaggen = 0);
// Test seam: another program version; nullopt returns to the built one.
void ZetProgrammaVersie(std::optional<std::array<int, 4>> versie);

// The control value written beside a database's version text, so that a
// hand-edited version is noticed.
std::string BerekenVersieControle(const std::string& versie);

// Writes "ZorvVer" and "ZorvVerKon" of the running program into section
// "Instellingen" of a database's "zorv.ini".
void SchrijfDatabaseVersie(platform::TIniFile& zorvIni);

// Whether a database may be opened: its folder exists and is writable, and
// its "zorv.ini" is not hand-edited and not saved by a newer program. With
// meldingen the reason is shown.
bool TestDatabaseVersie(const std::string& naam, bool demo, bool meldingen);

// ---- start-up ----

// The database folder utilities plug in here for the first start's copy of a
// database of an older version (folders without trailing '/'); tests put
// their own in place. While unset, no folder counts as a database. The copy
// answers whether every file arrived; only then is the copy chosen.
extern std::function<bool(const std::string& map)> IsDatabaseMapFunctie;
extern std::function<bool(const std::string& bron, const std::string& doel)> KopieerDatabaseFunctie;

// The first-start steps of the settings file, the databases folder and the
// "Alg" keys. dbver: the command line asked for a databases folder per
// program version (key "basisdir" followed by the version).
void StartInstellingen(bool dbver);

// Chooses the database at start: the name from the command line when one was
// given, else "Alg"/"dbnaam"; an unusable name or a database that is missing
// or of a wrong version falls back to the demo database with a message. Sets
// u_varia::DatabaseNaam and DemoDatabase; true when the chosen database passed
// the version test.
bool KiesDatabase(const std::optional<std::string>& opdrachtregelNaam);

// On opening a database: the old per-database back-up folder ("bare"/"dir"
// of its "zorv.ini") goes into "Alg"/"BackupDir" when that is still empty;
// the section "bare" is erased.
void NeemOudeBackupMapOver(platform::TIniFile& zorvIni);

// ---- Database folder utilities, info texts and system queries ----

// A database folder holds "loko.dba", "type.dba", "baan.dba", "blok.dba" or
// "zorv.ini" (letter case ignored). The folder may end in '/' or not.
bool IsDatabaseMap(const std::string& map);

// Gives the owner write permission to every entry below the folder. Stops in
// a folder at its first failure (false); the result of a sub-folder does not
// change the result. Symbolic links are left alone.
bool MaakMapSchrijfbaar(const std::string& map);

// True when naam is one folder or file name: not empty, not "." or "..", no
// '/' or '\' and no control characters. Names that come from outside (a
// database name, a back-up name) go through this before a path is made.
bool IsEnkeleMapNaam(const std::string& naam);

// Moves a file or folder to the desktop trash, or deletes it when the trash
// cannot take it. A folder is only touched when it lies inside the databases
// folder (u_varia::BasisDir, links and ".." resolved) and is not that folder
// itself; anything else is refused with a message. Single files may lie
// anywhere (the HTML export files are removed this way). True when deleted.
bool VerwijderPad(const std::string& pad);

// Deletes the folder (inside the databases folder only, see VerwijderPad) and,
// unless alleenVerwijderen, creates it again empty. True when done.
bool MaakMapLeeg(const std::string& map, bool alleenVerwijderen);

// Adds to lijst, sorted by name: with databaseBestanden the names of the
// entries containing ".dba" without their last four characters, otherwise the
// names of the sub-folders (the databases of the databases folder).
void LeesMapInhoud(const std::string& map, bool databaseBestanden, std::vector<std::string>& lijst);

// The back-up window's list. zoekAttribuut 16 lists the sub-folders (no file
// name), 63 the ".bck" and ".zip" files (display text without extension, file
// name with it). Volgorde: 0 by name, 1 by name reversed, 2 by date (the
// display text starts with the time of the last write), 3 by date reversed.
// Nothing happens without a display list.
void LeesBackupLijst(const std::string& map, int zoekAttribuut, std::vector<std::string>* toonLijst,
                     uint8_t volgorde, std::vector<std::string>* naamLijst);

// Copies the database files of bron (lowered names, not "save.txt" and
// "locr.dba") and its sub-folders with everything in them into doel. With an
// empty doel the database files of bron are deleted instead (bron must lie
// inside the databases folder). Each failing file shows "Foutje: " and the
// error number and the rest goes on; the result is false when any failed.
bool KopieerDatabase(const std::string& bron, const std::string& doel);

// The next free numbered folder below "old/" of the open database, created,
// ending in '/'; empty when it cannot be made.
std::string GeefVolgendeOudMap();

// A new, empty, uniquely named file (prefix "DBA") in the per-user temporary
// folder; empty (after a message) when it cannot be made.
std::string GeefTijdelijkBestand();

// A bare picture file name with u_varia::PlaatjesDir in front; a name with a
// folder part as it is.
std::string GeefPlaatjesPad(const std::string& bestand);

// The file that shows a loco picture stored under this name: a name that
// begins with ".\" lies in the open database's folder, a bare name in the
// picture folder, any other name is a path of its own. Folders may be
// separated by "\" and letter case is ignored while looking. Empty when no
// such file exists. The stored name itself is never changed by showing it.
std::string ZoekPlaatjeBestand(const std::string& naam);

// Drive letters: this platform has none, so every letter counts as ready and
// only a path written as "x:\..." or "x:/..." yields a letter.
bool IsStationGereed(char letter);
char GeefStationLetter(const std::string& pad);
// False for an empty name; otherwise whether the file exists.
bool BestaatBestand(const std::string& bestand);

// Info texts: "locdb/" + letter + nummer + ".dba" in the open database folder,
// one line per line, present only while the text is not empty. Letters: 'l'
// locomotive, 'd' variable train route, 't' train type, 's' driving trailer,
// 'b' block, 'w' logbook entry.
// LeesInfo fills lijst (when given) and returns whether the file exists; a
// missing file gives an empty list.
bool LeesInfo(int nummer, char letter, std::vector<std::string>* lijst);
// Writes the lines, or deletes the file when regels is null or holds no text.
// False (after a message) when the file could not be written or deleted.
bool SchrijfInfo(int nummer, char letter, const std::vector<std::string>* regels);
bool LeesLokInfo(int nummer, std::vector<std::string>* lijst);
bool SchrijfLokInfo(int nummer, const std::vector<std::string>* regels);
bool LeesTreinrouteInfo(int nummer, std::vector<std::string>* lijst);
bool SchrijfTreinrouteInfo(int nummer, const std::vector<std::string>* regels);
bool LeesTypeInfo(int nummer, std::vector<std::string>* lijst);
bool SchrijfTypeInfo(int nummer, const std::vector<std::string>* regels);
bool LeesStuurstandInfo(int nummer, std::vector<std::string>* lijst);
bool SchrijfStuurstandInfo(int nummer, const std::vector<std::string>* regels);
bool LeesBlokInfo(int nummer, std::vector<std::string>* lijst);
bool SchrijfBlokInfo(int nummer, const std::vector<std::string>* regels);
bool LeesLogboekInfo(int nummer, std::vector<std::string>* lijst);
bool SchrijfLogboekInfo(int nummer, const std::vector<std::string>* regels);

// The screen has more than 8 bits per pixel.
bool IsHogeKleurdiepte();
// Free system resources in percent: this platform has no such limit, so 100.
int GeefVrijeResources();
// Sets the pointer speed (1 slowest .. 20) for this session; other values
// restore the speed the pointer had before the first change. Where the
// platform gives no pointer controls (Wayland, offscreen) nothing changes.
void ZetMuisSnelheid(int snelheid);
// Ends the desktop session through logind: flags 0 log the user off, 1 (or
// 8) switch the PC off. A refusal, or no logind to ask, is logged; the
// result is whether logind accepted.
bool SluitWindowsAf(int vlaggen);
// Holds the desktop's screen saver off while communication runs and the
// switch "noscrnsave" is set, and lets it go again otherwise. A desktop
// without the screen saver service only gets a log line.
void HoudSchermbeveiligingTegen(bool CommunicatieAan);

// Is the signal system chosen in the settings ("Seinen"/"stelsel" holds
// ">n<")? True without a settings file.
bool IsSeinStelselGekozen(uint8_t stelsel, platform::TIniFile* ini);

}  // namespace U_basis
