/*
 * Reads and writes two tab-separated text databases, Baan.dba and Blok.dba, whose records are
 * lines that begin with a four-letter tag. TTagBestand handles the file itself: reading takes the
 * whole text into memory and walks through it line by line, while writing goes through a
 * VeiligBestand and is dropped unless it is confirmed. For each tag a Lees function fills a shared
 * global Rec record, converting older layouts as it goes, and a Schrijf function puts the fields
 * back in the same column order. OpenBaan and OpenBlok create the records and closing or
 * confirming frees them, so the records exist just while their file is open. Written lines reach
 * the database through BevestigBaan or BevestigBlok; SluitBaan or SluitBlok discards them.
 */
#include "u_varfilbaan.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "U_basis.h"
#include "u_prcfil.h"
#include "u_varia.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "veilig.h"

namespace u_varfilbaan {

// ---- Tagged file access, layout and block files ----

void VolgendVeld(std::string& Regel, TVeld& Veld) {
  // The added TAB closes the last field, so the search below finds one whatever the line holds.
  // One TAB goes in and one goes out per call: "a\tb" gives "a" and leaves "b\t", then gives "b"
  // and leaves "\t", after which further calls keep yielding an unset field.
  Regel += '\t';
  size_t tab = Regel.find('\t');
  // An empty column and a column past the end of the line both leave Veld unset. Callers cannot
  // tell them apart and use the default for both, which is how short lines from older formats stay
  // readable.
  if (tab == 0)
    Veld.reset();
  else
    Veld = Regel.substr(0, tab);
  Regel.erase(0, tab + 1);
}

// Parses an optional sign, then decimal digits, or hexadecimal digits after "$" or "0x".
// Surrounding blanks are trimmed first, and anything else raises EConvertError. "-12" gives -12
// and "$FF" gives 255.
int32_t NaarGetal(const std::string& Tekst) {
  std::string t = platform::Trim(Tekst);
  size_t i = 0;
  bool negatief = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negatief = t[i++] == '-';
  int grondtal = 10;
  if (i < t.size() && t[i] == '$') {
    grondtal = 16;
    ++i;
  } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
    grondtal = 16;
    i += 2;
  }
  // Catches empty text as well as a sign or prefix without digits, such as "-" or "0x", which
  // would otherwise come out as 0.
  if (i >= t.size()) throw platform::EConvertError("'" + Tekst + "' is geen geldig geheel getal");
  int64_t waarde = 0;
  for (; i < t.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    int cijfer;
    if (c >= '0' && c <= '9')
      cijfer = c - '0';
    else if (grondtal == 16 && c >= 'a' && c <= 'f')
      cijfer = c - 'a' + 10;
    else if (grondtal == 16 && c >= 'A' && c <= 'F')
      cijfer = c - 'A' + 10;
    else
      throw platform::EConvertError("'" + Tekst + "' is geen geldig geheel getal");
    waarde = waarde * grondtal + cijfer;
    // Testing after every digit keeps waarde far below the int64_t limit however long the text is.
    // The decimal bound is one above INT32_MAX because the sign has not been applied yet:
    // 2147483648 must get through here to make "-2147483648" possible.
    if (waarde > (grondtal == 16 ? int64_t{UINT32_MAX} : int64_t{INT32_MAX} + 1))
      throw platform::EConvertError("'" + Tekst + "' is geen geldig geheel getal");
  }
  if (grondtal == 16) {
    // Hexadecimal texts give the 32-bit pattern, as the platform did.
    uint32_t bits = static_cast<uint32_t>(waarde);
    // Negation is done on the unsigned pattern, where wrapping is defined: "-$1" becomes
    // 0xFFFFFFFF and so -1. Without a sign "$FFFFFFFF" also gives -1.
    if (negatief) bits = 0u - bits;
    return static_cast<int32_t>(bits);
  }
  if (negatief) waarde = -waarde;
  // Rejects a positive 2147483648, which the looser bound in the loop let through.
  if (waarde > INT32_MAX || waarde < INT32_MIN)
    throw platform::EConvertError("'" + Tekst + "' is geen geldig geheel getal");
  return static_cast<int32_t>(waarde);
}

// Accepts TRUE and FALSE in upper or lower case, and otherwise a number in which any non-zero
// value counts as true. "2" gives true, "0" gives false, and empty text raises an error.
bool NaarBool(const std::string& Tekst) {
  std::string t = platform::HoofdLettersAscii(platform::Trim(Tekst));
  if (t == "TRUE") return true;
  if (t == "FALSE") return false;
  try {
    return NaarGetal(Tekst) != 0;
  } catch (const platform::EConvertError&) {
    // Replaces the message about a whole number with one about a Boolean value, since that is what
    // the caller asked for.
    throw platform::EConvertError("'" + Tekst + "' is geen geldige Booleaanse waarde");
  }
}

// Takes the next column off Regel, so the order of the calls decides which column goes to which
// field. Standaard covers an empty or absent column; text that is present but is not a number
// raises EConvertError instead of falling back.
int32_t VeldGetal(std::string& Regel, int32_t Standaard) {
  TVeld veld;
  VolgendVeld(Regel, veld);
  return veld ? NaarGetal(*veld) : Standaard;
}

bool VeldBool(std::string& Regel, bool Standaard) {
  TVeld veld;
  VolgendVeld(Regel, veld);
  return veld ? NaarBool(*veld) : Standaard;
}

std::string VeldTekst(std::string& Regel, const std::string& Standaard) {
  TVeld veld;
  VolgendVeld(Regel, veld);
  return veld ? *veld : Standaard;
}

// Builds a line as the tag followed by values that each end in a TAB, so "LIJN" with 3 and 7
// becomes "LIJN\t3\t7\t". The methods return the object itself so that calls can be chained in
// column order.
TTagRegel::TTagRegel(std::string_view Tag) : regel_(Tag) { regel_ += '\t'; }

TTagRegel& TTagRegel::Getal(int64_t Waarde) {
  regel_ += std::to_string(Waarde);
  regel_ += '\t';
  return *this;
}

TTagRegel& TTagRegel::Bool(bool Waarde) {
  regel_ += Waarde ? "TRUE\t" : "FALSE\t";
  return *this;
}

TTagRegel& TTagRegel::Tekst(std::string_view Waarde) {
  // A TAB, CR or LF inside a text would split the line's fields.
  const size_t begin = regel_.size();
  regel_ += Waarde;
  // The scan starts at the newly added text, which leaves the separators of earlier fields alone.
  // Each offending character becomes one blank, so the text keeps its length but does not read
  // back exactly as it was.
  for (size_t i = begin; i < regel_.size(); ++i)
    if (regel_[i] == '\t' || regel_[i] == '\r' || regel_[i] == '\n') regel_[i] = ' ';
  regel_ += '\t';
  return *this;
}

// Keeps a column's place without giving it a value. The columns after it stay in position, and the
// reader fills in its own default for this one.
TTagRegel& TTagRegel::Leeg() {
  regel_ += '\t';
  return *this;
}

// Holds the output file while writing. Its presence in schrijver_ is also what marks the file as
// open for writing: LeesRegel refuses to read when it is set.
struct TTagBestand::Schrijver {
  explicit Schrijver(std::string pad, std::string nieuw) : bestand(std::move(pad), std::move(nieuw)) {}
  platform::VeiligBestand bestand;
};

// Naam is the database's own file name. Nieuw and Opzij are the sibling names that Herstel looks
// for, in that order, when the database itself is missing.
TTagBestand::TTagBestand(std::string Naam, std::string Nieuw, std::string Opzij)
    : eigenNaam_(std::move(Naam)), nieuwNaam_(std::move(Nieuw)), opzijNaam_(std::move(Opzij)) {}

// Lines written but not confirmed are thrown away here, because Sluit rejects the pending output.
TTagBestand::~TTagBestand() { Sluit(); }

// Tries to bring back a missing database by renaming a sibling to pad_: first the one named
// nieuwNaam_, then the one named opzijNaam_. The source disappears under its old name. A failed
// rename is not reported here; Open checks for the file again afterwards and decides what to do.
void TTagBestand::Herstel(const std::string& Map) {
  std::string nieuw = platform::ZoekInMap(Map, nieuwNaam_);
  std::string opzij = opzijNaam_.empty() ? std::string() : platform::ZoekInMap(Map, opzijNaam_);
  std::string bron;
  if (platform::BestaatBestand(nieuw))
    bron = nieuw;
  else if (!opzij.empty() && platform::BestaatBestand(opzij))
    bron = opzij;
  if (bron.empty()) return;
  if (std::rename(bron.c_str(), pad_.c_str()) == 0)
    platform::LogRegel(eigenNaam_ + " ontbrak; hersteld uit " + bron.substr(bron.find_last_of('/') + 1));
}

// Modus 1 opens for writing; other values read. When the file is missing and cannot be restored,
// Modus 0 creates an empty one, while any other reading mode raises EInOutError. An empty Naam
// stands for the database's own name, and an empty Map for the current database folder.
void TTagBestand::Open(uint8_t Modus, const std::string& Naam, const std::string& Map) {
  // A call on an open file changes nothing, not even when it asks for another mode, name or
  // folder. Close first to switch, as SchrijfBaanGeheel does.
  if (open_) return;
  std::string map = Map.empty() ? U_basis::GeefDatabaseMap(u_varia::DatabaseNaam, u_varia::DemoDatabase, false)
                                 : platform::MetSlash(Map);
  bool eigen = Naam.empty() || platform::GelijkZonderCase(Naam, eigenNaam_);
  naam_ = Naam.empty() ? eigenNaam_ : Naam;
  pad_ = platform::ZoekInMap(map, naam_);
  if (Modus == 1) {
    std::string nieuw;
    // The database's own file uses the fixed name that Herstel searches for. Another file gets "~"
    // added to its path, but just when TijdelijkeNaam would return that same path, so that the
    // working copy and the target do not coincide.
    if (eigen) nieuw = platform::ZoekInMap(map, nieuwNaam_);
    else if (platform::TijdelijkeNaam(pad_) == pad_) nieuw = pad_ + "~";
    auto schrijver = std::make_unique<Schrijver>(pad_, nieuw);
    // schrijver_ and open_ are set after a successful open, so an exception here leaves the object
    // closed and ready for another attempt.
    if (!schrijver->bestand.Open()) throw platform::EInOutError(schrijver->bestand.Fout());
    schrijver_ = std::move(schrijver);
    open_ = true;
    return;
  }
  if (!platform::BestaatBestand(pad_)) {
    // Restoring is limited to the database's own file, because the sibling names belong to that
    // file and not to one opened under a different name.
    if (eigen) Herstel(map);
    if (!platform::BestaatBestand(pad_)) {
      if (Modus != 0) throw platform::EInOutError("Bestand " + pad_ + " niet gevonden");
      std::string fout;
      if (!platform::SchrijfBestandVeilig(pad_, "", &fout)) throw platform::EInOutError(fout);
    }
  }
  // The whole file is held in memory from here on. LeesRegel moves positie_ through this text and
  // does not go back to the disk.
  std::optional<std::string> inhoud = platform::LeesBestand(pad_);
  if (!inhoud) throw platform::EInOutError("Kan " + pad_ + " niet lezen");
  inhoud_ = std::move(*inhoud);
  positie_ = 0;
  regelnr_ = 0;
  open_ = true;
}

// May be called at any time and more than once. Pending output is rejected before the writer is
// destroyed; use Bevestig to keep it.
void TTagBestand::Sluit() {
  if (schrijver_) schrijver_->bestand.Verwerp();
  schrijver_.reset();
  inhoud_.clear();
  // Gives back the memory of the loaded file, which clear alone need not do.
  inhoud_.shrink_to_fit();
  positie_ = 0;
  open_ = false;
}

// Makes the written lines final and closes the file, whether or not that succeeds. After an error
// the object is closed and the lines are lost, so the caller has to write everything again.
void TTagBestand::Bevestig() {
  if (!Schrijft()) throw platform::EInOutError("Bestand " + naam_ + " is niet geopend om te schrijven");
  bool gelukt = schrijver_->bestand.Bevestig();
  // The error text must be copied before Sluit, which destroys the writer that holds it.
  std::string fout = schrijver_->bestand.Fout();
  Sluit();
  if (!gelukt) throw platform::EInOutError(fout);
}

// Returns the next line without its line end and moves positie_ past it. Both CR LF and a bare LF
// are accepted, and a last line without a line end still counts. Returns false at the end of the
// text, with Regel unchanged.
bool TTagBestand::LeesRegel(std::string& Regel) {
  if (!open_ || schrijver_) throw platform::EInOutError("Bestand " + naam_ + " is niet geopend om te lezen");
  if (Eof()) return false;
  size_t lf = inhoud_.find('\n', positie_);
  size_t einde = lf == std::string::npos ? inhoud_.size() : lf;
  size_t tekstEinde = einde;
  // Comparing with positie_ first keeps an empty line from looking at the character before its own
  // start, which at position 0 would lie outside the text.
  if (tekstEinde > positie_ && inhoud_[tekstEinde - 1] == '\r') --tekstEinde;
  Regel.assign(inhoud_, positie_, tekstEinde - positie_);
  positie_ = lf == std::string::npos ? inhoud_.size() : lf + 1;
  ++regelnr_;
  return true;
}

// Reads on until a line's first field satisfies IsTag and hands back what follows that tag. Lines
// with other tags are consumed on the way, so reading one kind of record passes over the others
// for good until the file is reopened. Rest is left alone when nothing is found.
bool TTagBestand::ZoekTag(const std::function<bool(const std::string&)>& IsTag, std::string& Rest) {
  std::string regel;
  while (LeesRegel(regel)) {
    TVeld tag;
    VolgendVeld(regel, tag);
    if (tag && IsTag(*tag)) {
      Rest = std::move(regel);
      return true;
    }
  }
  return false;
}

// Adds the CR LF itself, so Regel should come without one. When writing fails, the file is closed
// and everything written since Open is discarded before the exception goes out.
void TTagBestand::SchrijfRegel(std::string_view Regel) {
  if (!Schrijft()) throw platform::EInOutError("Bestand " + naam_ + " is niet geopend om te schrijven");
  std::string regel(Regel);
  regel += "\r\n";
  if (!schrijver_->bestand.Schrijf(regel)) {
    // Copied first, because Sluit removes the writer and its error text with it.
    std::string fout = schrijver_->bestand.Fout();
    Sluit();
    throw platform::EInOutError(fout);
  }
}

int GeefConv(const std::string& Naam) {
  // Without an ini file each conversion reads as 0, the same value as for a name that is not
  // there; ZetConv then stores nothing.
  if (!u_varia::IniFile) return 0;
  return u_varia::IniFile->ReadInteger("Conv", Naam, 0);
}

void ZetConv(const std::string& Naam, int16_t Waarde) {
  if (!u_varia::IniFile) return;
  u_varia::IniFile->WriteInteger("Conv", Naam, Waarde);
}

namespace {

using platform::Splits;

// Puts sep between the items and not after the last, so {"12", "14"} with "|" gives "12|14". An
// empty list gives an empty text.
std::string Voeg(const std::vector<std::string>& items, const std::string& sep) {
  std::string uit;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) uit += sep;
    uit += items[i];
  }
  return uit;
}

// Makes an exact, case-sensitive test for one tag. The pointer is captured and not the text, so it
// has to outlive the returned function; the string literals passed in this code do.
std::function<bool(const std::string&)> Tag(const char* tag) {
  return [tag](const std::string& t) { return t == tag; };
}

// The kinds of track element that the WISS lines need to tell apart.
enum class WissSoort { Wissel, Sein, Draaischijf, Overig };

// The tests run from first letter to whole text and end in Wissel, so any type not recognised, an
// empty one included, counts as a turnout. "B" followed by one character is Overig, but "B" alone
// falls through to Wissel. LeesWiss relies on this outcome to decide which conversions apply.
WissSoort SoortVan(const std::string& typeString) {
  std::string t = platform::HoofdLettersAscii(typeString);
  if (!t.empty() && t[0] == 'S') return WissSoort::Sein;
  if (!t.empty() && t[0] == 'O') return WissSoort::Overig;
  if (t.size() == 2 && t[0] == 'B') return WissSoort::Overig;
  if (t == "*") return WissSoort::Draaischijf;
  if (t == "@" || t == "#" || t == "P") return WissSoort::Overig;
  return WissSoort::Wissel;
}

// One shared object per database, so there is one open file and one reading position for each. Two
// loops that read different tags from the same database at the same time would take each other's
// lines.
TTagBestand g_baan("Baan.dba", "baan.new", "baan.sav");
TTagBestand g_blok("Blok.dba", "blok.new", "blok.sav");

// After this the Rec pointers of the track file are null, so callers must copy what they need from
// a record before the file is closed.
void VrijBaan() {
  RecBaan.reset();
  RecLijn.reset();
  RecLibl.reset();
  RecPblk.reset();
  RecInbv.reset();
  RecWstr.reset();
  RecHwis.reset();
  RecWove.reset();
  RecHblk.reset();
  RecInbl.reset();
  RecBzwl.reset();
  RecWiss.reset();
}

void VrijBlok() {
  RecBlok.reset();
  RecBlvn.reset();
  RecBlri.reset();
  RecDlck.reset();
  RecBlkt.reset();
  RecBlom.reset();
}

// Returns the next line whatever its tag. Tag comes back in lower case for comparison, while Regel
// keeps the complete line with its tag and original spelling. At the end both are emptied and
// sluit closes the file, so the next call raises an error unless the file is opened again.
bool LeesRegelVan(TTagBestand& bestand, void (*sluit)(), std::string& Tag, std::string& Regel) {
  if (!bestand.IsOpen() || bestand.Schrijft())
    throw platform::EInOutError("Bestand " + bestand.Naam() + " is niet geopend om te lezen");
  if (!bestand.LeesRegel(Regel)) {
    Tag.clear();
    Regel.clear();
    sluit();
    return false;
  }
  // Splitting is done on a copy because VolgendVeld cuts the field off the text it is given.
  std::string rest = Regel;
  TVeld veld;
  VolgendVeld(rest, veld);
  Tag = platform::KleineLettersAscii(veld.value_or(""));
  return true;
}

// WISS field 15 of a signal in an older form: rebuilt item by item with a
// version letter, then brought from version "A" to "B".
std::string HerstelDrieStands(std::string tekst) {
  if (tekst.empty()) return tekst;
  unsigned char eerste = static_cast<unsigned char>(tekst[0]);
  // A text that does not start with a capital has no version letter yet. "1|2|3|4" gets the letter
  // in front and two zeros after its third item: "A1|2|3|0|0|4".
  if (!(eerste >= 'A' && eerste <= 'Z')) {
    std::vector<std::string> items = Splits(tekst, '|');
    std::string uit = "A";
    for (size_t i = 0; i < items.size(); ++i) {
      if (i) uit += '|';
      uit += items[i];
      if (i == 2) uit += "|0|0";
    }
    tekst = uit;
  }
  // This step also takes the result of the previous one: "A1|2|3|0|0|4" gains a zero after its
  // fourth item and becomes "B1|2|3|0|0|0|4". Texts that start with another capital pass
  // unchanged, so converting twice does no harm.
  if (tekst[0] == 'A') {
    tekst[0] = 'B';
    std::vector<std::string> items = Splits(tekst, '|');
    std::string uit;
    for (size_t i = 0; i < items.size(); ++i) {
      if (i) uit += '|';
      uit += items[i];
      if (i == 3) uit += "|0";
    }
    tekst = uit;
  }
  return tekst;
}

}  // namespace

std::unique_ptr<TFileBaan> RecBaan;
std::unique_ptr<TFileLijn> RecLijn;
std::unique_ptr<TFileLibl> RecLibl;
std::unique_ptr<TFilePblk> RecPblk;
std::unique_ptr<TFileInbv> RecInbv;
std::unique_ptr<TFileWstr> RecWstr;
std::unique_ptr<TFileHwis> RecHwis;
std::unique_ptr<TFileWove> RecWove;
std::unique_ptr<TFileHBlk> RecHblk;
std::unique_ptr<TFileInbl> RecInbl;
std::unique_ptr<TFileBzwl> RecBzwl;
std::unique_ptr<TFileWiss> RecWiss;

// If the file is already open the request is ignored, its Modus included. The file is opened
// before the records are made, so when Open throws, the Rec pointers are not filled.
void OpenBaan(uint8_t Modus, const std::string& Naam, const std::string& Map) {
  if (g_baan.IsOpen()) return;
  g_baan.Open(Modus, Naam, Map);
  RecBaan = std::make_unique<TFileBaan>();
  RecLijn = std::make_unique<TFileLijn>();
  RecLibl = std::make_unique<TFileLibl>();
  RecPblk = std::make_unique<TFilePblk>();
  RecInbv = std::make_unique<TFileInbv>();
  RecWstr = std::make_unique<TFileWstr>();
  RecHwis = std::make_unique<TFileHwis>();
  RecWove = std::make_unique<TFileWove>();
  RecHblk = std::make_unique<TFileHBlk>();
  RecInbl = std::make_unique<TFileInbl>();
  RecBzwl = std::make_unique<TFileBzwl>();
  RecWiss = std::make_unique<TFileWiss>();
}

void SluitBaan() {
  g_baan.Sluit();
  VrijBaan();
}

// Closing first is what puts the reading position back at the start, since OpenBaan leaves an open
// file alone. Lines still waiting for confirmation are dropped.
void OpenBaanVanAf(const std::string& Map) {
  SluitBaan();
  OpenBaan(0, {}, Map);
}

// Replaces the whole track file with what Schrijf writes. The file is closed first, because
// OpenBaan would otherwise keep an existing reading session. Any exception from Schrijf or from
// confirming discards the output and is passed on. Schrijf must not close or confirm the file
// itself, or BevestigBaan finds nothing open to write.
void SchrijfBaanGeheel(const std::function<void()>& Schrijf, const std::string& Map) {
  SluitBaan();
  OpenBaan(1, {}, Map);
  try {
    Schrijf();
    BevestigBaan();
  } catch (...) {
    SluitBaan();
    throw;
  }
}

// Frees the records on both paths, because Bevestig closes the file on failure as well and the
// records must not outlive it.
void BevestigBaan() {
  try {
    g_baan.Bevestig();
  } catch (...) {
    VrijBaan();
    throw;
  }
  VrijBaan();
}

// The assignments follow the column order of the file, and each one takes a column off r. Moving,
// adding or removing one shifts every value after it, so SchrijfBaan has to change in step; the
// same holds for the other pairs of functions below.
bool LeesBaan() {
  return LeesTagRegel(g_baan, SluitBaan, Tag("BAAN"), [](std::string& r) {
    TFileBaan& x = *RecBaan;
    x.Soort = VeldTekst(r, "T");
    x.Pagina = VeldGetal<uint8_t>(r, 0);
    x.Tekst = VeldTekst(r, "Nog invullen!");
    x.Top = VeldGetal(r, 0);
    x.Left = VeldGetal(r, 0);
    x.Angle = VeldGetal<uint16_t>(r, 0);
    // SchrijfBaan leaves this column empty for Soort "T", so such a record comes back with ARIAL
    // whatever name it held before.
    x.FontNaam = VeldTekst(r, "ARIAL");
    x.FontGrootte = VeldGetal<uint16_t>(r, 8);
    x.FontKleur = VeldGetal(r, 0xFF0000);
    x.Italic = VeldBool(r, false);
    x.Bold = VeldBool(r, false);
    x.StrikeOut = VeldBool(r, false);
    x.Underline = VeldBool(r, false);
    x.Actief = VeldBool(r, false);
    x.TabNaar = VeldGetal<int8_t>(r, -1);
    x.BlokID = VeldGetal(r, -1);
    x.Back = VeldBool(r, false);
    x.BackColor = VeldGetal(r, 0);
    x.BlokText = VeldGetal<uint8_t>(r, 0);
    x.BlokColor = VeldGetal<uint8_t>(r, 0);
    x.Breedte = VeldGetal<uint16_t>(r, 0);
    x.HideNoText = VeldBool(r, false);
    x.OpnTekenen = VeldBool(r, false);
    x.RandKleur = VeldGetal(r, 0);
    x.Rand = VeldBool(r, false);
    x.SpecInfo = VeldBool(r, false);
    x.ToonTekstVan = VeldGetal<uint8_t>(r, 0);
    x.TelfID = VeldGetal(r, -1);
    x.OpstID = VeldGetal(r, -1);
    x.AcloID = VeldGetal(r, -1);
    x.BlokHuidig = VeldBool(r, false);
    x.LocStaatStil = VeldBool(r, false);
    // Texts tied to a block once showed the block by default.
    if (x.BlokID != -1 && x.ToonTekstVan == 0) x.ToonTekstVan = 1;
  });
}

void SchrijfBaan(const TFileBaan& x) {
  // A page line leaves the font name empty.
  TTagRegel r("BAAN");
  r.Tekst(x.Soort).Getal(x.Pagina).Tekst(x.Tekst).Getal(x.Top).Getal(x.Left).Getal(x.Angle)
      .Tekst(x.Soort == "T" ? std::string() : x.FontNaam).Getal(x.FontGrootte).Getal(x.FontKleur).Bool(x.Italic).Bool(x.Bold)
      .Bool(x.StrikeOut).Bool(x.Underline).Bool(x.Actief).Getal(x.TabNaar).Getal(x.BlokID)
      .Bool(x.Back).Getal(x.BackColor).Getal(x.BlokText).Getal(x.BlokColor).Getal(x.Breedte)
      .Bool(x.HideNoText).Bool(x.OpnTekenen).Getal(x.RandKleur).Bool(x.Rand).Bool(x.SpecInfo)
      .Getal(x.ToonTekstVan).Getal(x.TelfID).Getal(x.OpstID).Getal(x.AcloID).Bool(x.BlokHuidig)
      .Bool(x.LocStaatStil);
  // SluitBaan goes along as the closing function, so that the records can be released together
  // with the file and not just g_baan on its own.
  SchrijfTagRegel(g_baan, SluitBaan, r);
}

bool LeesLijn() {
  return LeesTagRegel(g_baan, SluitBaan, Tag("LIJN"), [](std::string& r) {
    TFileLijn& x = *RecLijn;
    x.LijnNr = VeldGetal<uint16_t>(r, 0);
    x.Index = VeldGetal<uint16_t>(r, 0);
    x.X = VeldGetal(r, 0);
    x.Y = VeldGetal(r, 0);
    x.Pagina = VeldGetal<uint8_t>(r, 0);
  });
}

void SchrijfLijn(const TFileLijn& x) {
  TTagRegel r("LIJN");
  r.Getal(x.LijnNr).Getal(x.Index).Getal(x.X).Getal(x.Y).Getal(x.Pagina);
  SchrijfTagRegel(g_baan, SluitBaan, r);
}

bool LeesLibl() {
  // Tag compares exactly, so the second spelling of this tag needs a test of its own. SchrijfLibl
  // writes capitals.
  auto isTag = [](const std::string& t) { return t == "LIBL" || t == "Libl"; };
  return LeesTagRegel(g_baan, SluitBaan, isTag, [](std::string& r) {
    TFileLibl& x = *RecLibl;
    x.BlokID = VeldGetal(r, 0);
    x.LijnNr = VeldGetal(r, 0);
    x.HblkNr = VeldGetal(r, 0);
    x.DraaischijfID = VeldGetal(r, 0);
    x.PijlID = VeldGetal(r, 0);
  });
}

void SchrijfLibl(const TFileLibl& x) {
  TTagRegel r("LIBL");
  r.Getal(x.BlokID).Getal(x.LijnNr).Getal(x.HblkNr).Getal(x.DraaischijfID).Getal(x.PijlID);
  SchrijfTagRegel(g_baan, SluitBaan, r);
}

bool LeesPblk() {
  return LeesTagRegel(g_baan, SluitBaan, Tag("PBLK"), [](std::string& r) {
    TFilePblk& x = *RecPblk;
    x.BlokID = VeldGetal(r, 0);
    x.Left = VeldGetal(r, 0);
    x.Pagina = VeldGetal<uint8_t>(r, 0);
    x.Top = VeldGetal(r, 0);
  });
}

void SchrijfPblk(const TFilePblk& x) {
  TTagRegel r("PBLK");
  r.Getal(x.BlokID).Getal(x.Left).Getal(x.Pagina).Getal(x.Top);
  SchrijfTagRegel(g_baan, SluitBaan, r);
}

bool LeesInbv() {
  return LeesTagRegel(g_baan, SluitBaan, Tag("INBV"), [](std::string& r) {
    TFileInbv& x = *RecInbv;
    x.BlokIDNaast = VeldGetal(r, 0);
    x.BlokID = VeldGetal(r, 0);
    x.Groep1 = VeldTekst(r);
    x.Groep2 = VeldTekst(r);
    x.Groep3 = VeldTekst(r);
    x.Groepen = VeldTekst(r);
    // Older files kept up to three groups in fields 3 to 5.
    if (x.Groepen.empty()) {
      // Empty groups are skipped when the list is built: "K1", "" and "K3" give "K1|K3". If
      // Groepen already has a value, that value wins and the three separate groups are ignored.
      std::vector<std::string> groepen;
      for (const std::string* g : {&x.Groep1, &x.Groep2, &x.Groep3})
        if (!g->empty()) groepen.push_back(*g);
      x.Groepen = Voeg(groepen, "|");
    }
    // Emptying these in both cases leaves the list as the single source, so SchrijfInbv writes the
    // three columns empty and the groups are not kept twice.
    x.Groep1.clear();
    x.Groep2.clear();
    x.Groep3.clear();
    while (!x.Groepen.empty() && x.Groepen.back() == '|') x.Groepen.pop_back();
  });
}

void SchrijfInbv(const TFileInbv& x) {
  TTagRegel r("INBV");
  r.Getal(x.BlokIDNaast).Getal(x.BlokID).Tekst(x.Groep1).Tekst(x.Groep2).Tekst(x.Groep3).Tekst(x.Groepen);
  SchrijfTagRegel(g_baan, SluitBaan, r);
}

// Versie is the format of the file being read and decides whether column 12 is present. The caller
// has to supply it, as the WSTR line does not carry it.
bool LeesWstr(int16_t Versie) {
  auto isTag = [](const std::string& t) { return platform::HoofdLettersAscii(t) == "WSTR"; };
  // A route line without a destination is passed over.
  bool overslaan = true;
  bool gelezen = false;
  while (overslaan) {
    // Reset before each attempt. The lambda sets it again for a line without a destination; if the
    // lambda is not reached, it stays false and the loop ends with the result of LeesTagRegel.
    overslaan = false;
    gelezen = LeesTagRegel(g_baan, SluitBaan, isTag, [Versie, &overslaan](std::string& r) {
      // An empty first column shows up as a leading TAB, or as no text at all. Returning before
      // the first assignment leaves RecWstr as it was.
      if (r.empty() || r[0] == '\t') {
        overslaan = true;
        return;
      }
      TFileWstr& x = *RecWstr;
      x.NaarBlokID = VeldGetal(r, 0);
      x.VanBlokID = VeldGetal(r, 0);
      x.LijnNr = VeldGetal(r, 0);
      x.Snelheid = VeldGetal(r, 0);
      x.OpheffenBij = VeldGetal(r, 0);
      x.BezetSpoor = VeldGetal(r, 0);
      x.Volgnummer = VeldGetal<uint16_t>(r, 0);
      x.WisselID = VeldGetal(r, 0);
      x.Stand = VeldGetal<uint8_t>(r, 0);
      x.StraatNr = VeldGetal<uint16_t>(r, 0);
      x.Waarde1 = VeldGetal(r, 0);
      // Lines of format 2 and older have no field 12.
      x.Waarde2 = Versie <= 2 ? 0 : VeldGetal<uint16_t>(r, 0);
      // For Versie 2 and older the line above does not call VeldGetal, so no column is taken and
      // column 12 is read here as Blokkaarten. Reading it and ignoring the value would shift all
      // the fields that follow.
      x.Blokkaarten = VeldTekst(r);
      x.SnelheidKeuze = VeldGetal<uint8_t>(r, 0);
      x.Vast15 = VeldBool(r, false);
      x.Vrijgave = VeldTekst(r);
      x.VolgendSein = VeldGetal(r, -1);
      x.VanafKnipper = VeldTekst(r);
      x.VanafNietKnipper = VeldTekst(r);
      x.Vast20 = VeldGetal(r, 0);
      x.Vast21 = VeldGetal(r, 0);
      x.Rangeer = VeldTekst(r);
      x.KnipperToegestaan = VeldBool(r, true);
      x.NietKnipperToegestaan = VeldBool(r, true);
      x.RichtingKnipper = VeldGetal<uint8_t>(r, 0);
      x.RichtingNietKnipper = VeldGetal<uint8_t>(r, 0);
      x.BelgischKeper = VeldBool(r, false);
      x.RemwegTeKort = VeldBool(r, false);
      x.Toepassing = VeldBool(r, true);
      x.Voorrang = VeldGetal<uint8_t>(r, 0);
      x.ToepassingStop = VeldGetal<uint8_t>(r, 0);
    });
  }
  return gelezen;
}

void SchrijfWstr(const TFileWstr& x) {
  TTagRegel r("WSTR");
  // Lines with a Volgnummer other than 0 leave the route's settings out, and LeesWstr then fills
  // in defaults such as -1 for VolgendSein and true for Toepassing. Code that needs the real
  // settings must take them from the line with Volgnummer 0.
  r.Getal(x.NaarBlokID).Getal(x.VanBlokID).Getal(x.LijnNr);
  // Only the first line of a route carries the route's own settings.
  if (x.Volgnummer == 0)
    r.Getal(x.Snelheid).Getal(x.OpheffenBij);
  else
    r.Leeg().Leeg();
  r.Getal(x.BezetSpoor).Getal(x.Volgnummer).Getal(x.WisselID).Getal(x.Stand).Getal(x.StraatNr)
      .Getal(x.Waarde1).Getal(x.Waarde2);
  if (x.Volgnummer == 0) {
    r.Tekst(x.Blokkaarten).Getal(x.SnelheidKeuze).Bool(x.Vast15).Tekst(x.Vrijgave)
        .Getal(x.VolgendSein).Tekst(x.VanafKnipper).Tekst(x.VanafNietKnipper).Getal(x.Vast20)
        .Getal(x.Vast21).Tekst(x.Rangeer).Bool(x.KnipperToegestaan).Bool(x.NietKnipperToegestaan)
        .Getal(x.RichtingKnipper).Getal(x.RichtingNietKnipper).Bool(x.BelgischKeper)
        .Bool(x.RemwegTeKort).Bool(x.Toepassing).Getal(x.Voorrang).Getal(x.ToepassingStop);
  }
  SchrijfTagRegel(g_baan, SluitBaan, r);
}

bool LeesHwis() {
  return LeesTagRegel(g_baan, SluitBaan, Tag("HWIS"), [](std::string& r) {
    TFileHwis& x = *RecHwis;
    x.VanHblk = VeldGetal<uint16_t>(r, 0);
    x.NaarHblk = VeldGetal<uint16_t>(r, 0);
    x.StraatNr = VeldGetal(r, 0);
    x.Positie = VeldGetal<uint16_t>(r, 0);
    x.BlokID = VeldGetal(r, 0);
  });
}

void SchrijfHwis(const TFileHwis& x) {
  TTagRegel r("HWIS");
  r.Getal(x.VanHblk).Getal(x.NaarHblk).Getal(x.StraatNr).Getal(x.Positie).Getal(x.BlokID);
  SchrijfTagRegel(g_baan, SluitBaan, r);
}

bool LeesWove() {
  return LeesTagRegel(g_baan, SluitBaan, Tag("WOVE"), [](std::string& r) {
    TFileWove& x = *RecWove;
    x.Stand = VeldGetal<uint8_t>(r, 0);
    // A line without this column gets the program's current default, so the value read can depend
    // on the settings in force at that moment.
    x.DecoderSoort = VeldGetal<uint8_t>(r, u_varia::DefFuncType);
    x.WisselID1 = VeldGetal(r, 0);
    x.WisselID2 = VeldGetal(r, 0);
  });
}

void SchrijfWove(const TFileWove& x) {
  TTagRegel r("WOVE");
  // Any Stand other than 1 or 2 is stored as 0, so a record holding 3 reads back as 0.
  r.Getal(x.Stand == 1 || x.Stand == 2 ? x.Stand : 0).Getal(x.DecoderSoort).Getal(x.WisselID1)
      .Getal(x.WisselID2);
  SchrijfTagRegel(g_baan, SluitBaan, r);
}

bool LeesHblk() {
  return LeesTagRegel(g_baan, SluitBaan, Tag("HBLK"), [](std::string& r) {
    TFileHBlk& x = *RecHblk;
    x.HblkNr = VeldGetal<uint16_t>(r, 0);
    x.Top = VeldGetal(r, 0);
    x.Left = VeldGetal(r, 0);
    x.Pagina = VeldGetal<uint8_t>(r, 0);
    x.Plaatsing = VeldTekst(r);
    // The placement text has the order page, left, top, unlike the columns, where Top comes first.
    // Pagina 2, Left 40 and Top 10 give "2,40,10". The separate fields keep their values here.
    if (x.Plaatsing.empty())
      x.Plaatsing = std::to_string(x.Pagina) + "," + std::to_string(x.Left) + "," + std::to_string(x.Top);
  });
}

void SchrijfHblk(const TFileHBlk& x) {
  TTagRegel r("HBLK");
  r.Getal(x.HblkNr).Getal(x.Top).Getal(x.Left).Getal(x.Pagina).Tekst(x.Plaatsing);
  SchrijfTagRegel(g_baan, SluitBaan, r);
}

bool LeesInbl() {
  return LeesTagRegel(g_baan, SluitBaan, Tag("INBL"), [](std::string& r) {
    TFileInbl& x = *RecInbl;
    x.InblID = VeldGetal<uint16_t>(r, 0);
    x.MidTop = VeldGetal(r, 0);
    x.MidLeft = VeldGetal(r, 0);
    x.Pagina = VeldGetal<uint8_t>(r, 0);
    x.Formaat = VeldGetal<uint8_t>(r, 0);
    // Older files kept the corner of the mark; the record holds the centre.
    if (x.Formaat == 0) {
      // A corner so far out that the centre does not fit keeps its value.
      if (x.MidTop > INT32_MAX - 3 || x.MidLeft > INT32_MAX - 3) {
        platform::LogRegel(g_baan.Naam() + ", regel " + std::to_string(g_baan.RegelNummer()) +
                           ": de positie van de INBL-markering valt buiten het bereik en is niet omgezet.");
      } else {
        // A corner at 100, 200 becomes the centre 103, 203. The test above covers both coordinates
        // together, so the mark is moved in both directions or in neither.
        x.MidTop += 3;
        x.MidLeft += 3;
      }
      // Marks the record as holding a centre, so that the 3 is not added again. It is set for a
      // mark that could not be moved too, which keeps the warning from returning once the file has
      // been saved.
      x.Formaat = 1;
    }
  });
}

void SchrijfInbl(const TFileInbl& x) {
  TTagRegel r("INBL");
  // Writes 1 regardless of x.Formaat, so a caller that fills the record itself must supply the
  // centre and not the corner.
  r.Getal(x.InblID).Getal(x.MidTop).Getal(x.MidLeft).Getal(x.Pagina).Getal(1);
  SchrijfTagRegel(g_baan, SluitBaan, r);
}

bool LeesBzwl() {
  return LeesTagRegel(g_baan, SluitBaan, Tag("BZWL"), [](std::string& r) {
    TFileBzwl& x = *RecBzwl;
    x.BezetNr = VeldGetal(r, 0);
    x.WisselID = VeldGetal<uint16_t>(r, 0);
    x.LijnNr = VeldGetal<uint16_t>(r, 0);
    x.InblID = VeldGetal<uint16_t>(r, 0);
    x.HblkNr = VeldGetal<uint16_t>(r, 0);
  });
}

void SchrijfBzwl(const TFileBzwl& x) {
  TTagRegel r("BZWL");
  r.Getal(x.BezetNr).Getal(x.WisselID).Getal(x.LijnNr).Getal(x.InblID).Getal(x.HblkNr);
  SchrijfTagRegel(g_baan, SluitBaan, r);
}

bool LeesWiss() {
  return LeesTagRegel(g_baan, SluitBaan, Tag("WISS"), [](std::string& r) {
    TFileWiss& x = *RecWiss;
    x.WisselID = VeldGetal(r, 0);
    x.Pagina = VeldGetal<uint8_t>(r, 0);
    x.Nummer = VeldGetal<uint16_t>(r, 0);
    x.Top = VeldGetal(r, 0);
    x.Left = VeldGetal(r, 0);
    x.TypeString = VeldTekst(r);
    x.Nummer2 = VeldGetal(r, 0);
    x.Basis = VeldGetal(r, 15);
    x.Tekst9 = VeldTekst(r);
    x.Waarde10 = VeldGetal(r, 0);
    {
      // Older files held the letters "W" and "F" here.
      TVeld veld;
      // Read by hand because VeldGetal would raise an error on the letters. An empty column, "W"
      // and "F" all give 0, in upper or lower case.
      VolgendVeld(r, veld);
      std::string t = veld ? platform::HoofdLettersAscii(*veld) : std::string();
      x.FuncType = (!veld || t == "W" || t == "F") ? 0 : static_cast<uint8_t>(NaarGetal(*veld));
    }
    x.Aandrijving2Fout = VeldBool(r, false);
    x.FoutAangesloten = VeldBool(r, false);
    x.Koppeling = VeldGetal(r, 0);
    // Must come after TypeString has been read. The kind found here steers the three conversions
    // below: the signal text, the placement and the network id.
    WissSoort soort = SoortVan(x.TypeString);
    x.DrieStands = VeldTekst(r);
    // The column is taken for every kind of element, but the version repair is meant for signals;
    // the text of other kinds stays as it is.
    if (soort == WissSoort::Sein) x.DrieStands = HerstelDrieStands(x.DrieStands);
    x.Plaatsing = VeldTekst(r);
    x.SeinID = VeldGetal(r, -1);
    x.Cijferbak = VeldGetal<uint8_t>(r, 0);
    x.Bekrachtiging = VeldGetal<uint16_t>(r, 0);
    x.OudeStand = VeldBool(r, true);
    x.Netwerk = VeldBool(r, false);
    x.DuitsHoofd = VeldGetal<uint16_t>(r, 0);
    x.KoppelStandVoor = VeldGetal<int8_t>(r, 0);
    x.AltijdInit = VeldBool(r, false);
    x.Instellingen = VeldTekst(r);
    x.DubbelEenUitgang = VeldBool(r, false);
    x.EngelsSoort = VeldGetal<uint8_t>(r, 0);
    x.Veld28 = VeldBool(r, false);
    x.HeenEnWeer = VeldBool(r, false);
    x.Tegenspoor = VeldBool(r, false);
    x.DefaultStand = VeldGetal<int8_t>(r, -1);
    x.NetwerkID = VeldGetal<uint16_t>(r, 0);
    x.NetwerkRol = VeldGetal<uint8_t>(r, 0);
    // The default is a single blank and not an empty text. SchrijfWiss writes that blank as a real
    // value, so it survives saving and reading.
    x.Protocol = VeldTekst(r, " ");
    // Older files placed an element by page, left and top on the line; the
    // record keeps only the placement text made of them.
    if (x.Plaatsing.empty()) {
      // Pagina 1, Left 30, Top 20 and type "S1" give "1,30,20,S1". A turntable keeps its Top
      // below, so for that kind the field still has a value after the conversion.
      x.Plaatsing = std::to_string(x.Pagina) + "," + std::to_string(x.Left) + "," +
                    std::to_string(x.Top) + "," + x.TypeString;
      x.Pagina = 0;
      x.Left = 0;
      if (soort != WissSoort::Draaischijf) x.Top = 0;
    }
    // Older files kept a turnout's network id and role in field 10.
    if (x.Waarde10 != 0 && x.NetwerkID == 0 && soort == WissSoort::Wissel) {
      // The role sits in the ten thousands: 10023 gives id 23 with role 1, and 23 gives id 23 with
      // role 0. This has to wait until the later columns are read, because a NetwerkID already
      // present takes precedence. Clearing Waarde10 prevents a second conversion after saving.
      x.NetwerkID = static_cast<uint16_t>(x.Waarde10 % 10000);
      x.NetwerkRol = x.Waarde10 >= 10000 ? 1 : 0;
      x.Waarde10 = 0;
    }
  });
}

void SchrijfWiss(const TFileWiss& x) {
  TTagRegel r("WISS");
  r.Getal(x.WisselID).Getal(x.Pagina).Getal(x.Nummer).Getal(x.Top).Getal(x.Left).Tekst(x.TypeString)
      .Getal(x.Nummer2).Getal(x.Basis).Tekst(x.Tekst9).Getal(x.Waarde10).Getal(x.FuncType)
      .Bool(x.Aandrijving2Fout).Bool(x.FoutAangesloten).Getal(x.Koppeling).Tekst(x.DrieStands)
      .Tekst(x.Plaatsing).Getal(x.SeinID).Getal(x.Cijferbak).Getal(x.Bekrachtiging).Bool(x.OudeStand)
      .Bool(x.Netwerk).Getal(x.DuitsHoofd).Getal(x.KoppelStandVoor).Bool(x.AltijdInit)
      .Tekst(x.Instellingen).Bool(x.DubbelEenUitgang).Getal(x.EngelsSoort).Bool(x.Veld28)
      .Bool(x.HeenEnWeer).Bool(x.Tegenspoor).Getal(x.DefaultStand).Getal(x.NetwerkID)
      .Getal(x.NetwerkRol).Tekst(x.Protocol);
  SchrijfTagRegel(g_baan, SluitBaan, r);
}

bool LeesRegelBaan(std::string& Tag, std::string& Regel) { return LeesRegelVan(g_baan, SluitBaan, Tag, Regel); }

void SchrijfRegelBaan(const std::string& Regel) {
  // SchrijfRegel closes the file when writing fails but knows nothing of the records, so SluitBaan
  // is called as well to free them.
  try {
    g_baan.SchrijfRegel(Regel);
  } catch (...) {
    SluitBaan();
    throw;
  }
}

std::unique_ptr<TFileBlok> RecBlok;
std::unique_ptr<TFileBlvn> RecBlvn;
std::unique_ptr<TFileBlri> RecBlri;
std::unique_ptr<TFileDlck> RecDlck;
std::unique_ptr<TFileBlkt> RecBlkt;
std::unique_ptr<TFileBlom> RecBlom;

// Works as OpenBaan does, for the block file: an open file is left as it is, and the records are
// made once opening has succeeded. Both databases may be open at the same time, as they share no
// state.
void OpenBlok(uint8_t Modus, const std::string& Naam, const std::string& Map) {
  if (g_blok.IsOpen()) return;
  g_blok.Open(Modus, Naam, Map);
  RecBlok = std::make_unique<TFileBlok>();
  RecBlvn = std::make_unique<TFileBlvn>();
  RecBlri = std::make_unique<TFileBlri>();
  RecDlck = std::make_unique<TFileDlck>();
  RecBlkt = std::make_unique<TFileBlkt>();
  RecBlom = std::make_unique<TFileBlom>();
}

void SluitBlok() {
  g_blok.Sluit();
  VrijBlok();
}

// The block numbers are cleared after a successful confirmation and not after a failure, when the
// new lines have not been accepted.
void BevestigBlok() {
  try {
    g_blok.Bevestig();
  } catch (...) {
    VrijBlok();
    throw;
  }
  VrijBlok();
  u_prcfil::WisBlokNummers();  // the block numbers may have changed
}

void VoegNummerToe(int32_t Nummer, std::string& Lijst) {
  // Zero and negative numbers mean that there is no detector and are left out. Adding 8 to "3,5"
  // gives "3,5,8"; duplicates are not checked.
  if (Nummer <= 0) return;
  if (!Lijst.empty()) Lijst += ',';
  Lijst += std::to_string(Nummer);
}

bool LeesBlok() {
  return LeesTagRegel(g_blok, SluitBlok, Tag("BLOK"), [](std::string& r) {
    TFileBlok& x = *RecBlok;
    x.Soort = VeldGetal<uint8_t>(r, 0);
    x.AlleenBestemming = VeldBool(r, false);
    x.Oud3 = VeldBool(r, false);
    x.BlokID = VeldGetal(r, 0);
    x.BtypID = VeldGetal(r, 0);
    x.Elektrisch = VeldBool(r, false);
    x.Left = VeldGetal(r, 0);
    x.LichtUit = VeldBool(r, false);
    x.MaxSnelheid = VeldGetal<uint16_t>(r, 120);
    x.MinWachtKeren = VeldGetal(r, 0);
    x.BlokNr = VeldGetal(r, 0);
    x.Bezet1 = VeldGetal(r, 0);
    x.Bezet2 = VeldGetal(r, 0);
    x.Top = VeldGetal(r, 0);
    x.VoorrangNaSec = VeldGetal(r, 0);
    {
      // Older files held a Boolean here.
      TVeld veld;
      // TRUE and FALSE have to be recognised before NaarGetal sees the text, because it would
      // raise an error on them. They become 1 and 0, and other values are read as numbers.
      VolgendVeld(r, veld);
      std::string t = veld ? platform::HoofdLettersAscii(platform::Trim(*veld)) : std::string();
      if (!veld) x.RichtingGroep = 0;
      else if (t == "TRUE") x.RichtingGroep = 1;
      else if (t == "FALSE") x.RichtingGroep = 0;
      else x.RichtingGroep = static_cast<uint16_t>(NaarGetal(*veld));
    }
    x.Bezet3 = VeldGetal(r, 0);
    x.Bezet4 = VeldGetal(r, 0);
    x.BezetBij = VeldTekst(r);
    x.NetStop = VeldBool(r, true);
    x.StopAdres = VeldGetal<uint16_t>(r, 0);
    x.StopFout = VeldBool(r, false);
    x.StopFuncType = VeldGetal<int8_t>(r, static_cast<int8_t>(u_varia::DefFuncType));
    x.MaxKort = VeldGetal<uint16_t>(r, 0);
    x.BlokLengte = VeldGetal<uint16_t>(r, 999);
    x.Oud26 = VeldBool(r, false);
    x.Blokkaart = VeldGetal<int16_t>(r, -999);
    x.NietBeveiligd = VeldBool(r, false);
    x.EenRicht = VeldBool(r, false);
    x.StopAltijdKort = VeldBool(r, false);
    x.StopVerbodTeLang = VeldBool(r, false);
    x.LeerRemmen = VeldBool(r, true);
    x.NetwerkOvergang = VeldBool(r, false);
    x.GeenOke = VeldBool(r, false);
    // The default depends on Soort, read as the first column: false for Soort 2 and true for the
    // others. A filled column overrides it.
    x.NetOptrek = VeldBool(r, x.Soort != 2);
    x.Omschrijving = VeldTekst(r);
    x.ExternBezet = VeldGetal(r, -1);
    x.Plaatsing = VeldTekst(r);
    // Older files kept up to four detectors in fields of their own; they move
    // into the list, and only the list keeps them.
    for (int32_t* oud : {&x.Bezet1, &x.Bezet2, &x.Bezet3, &x.Bezet4}) {
      // Numbers already in the list stay in front. With Bezet1 12, Bezet2 0 and Bezet3 14, an
      // empty list becomes "12,14". Setting the old fields to 0 keeps them from being added again
      // after the record is saved and reread.
      VoegNummerToe(*oud, x.BezetBij);
      *oud = 0;
    }
    if (x.Plaatsing.empty()) x.Plaatsing = "0," + std::to_string(x.Left) + "," + std::to_string(x.Top);
  });
}

void SchrijfBlok(const TFileBlok& x) {
  TTagRegel r("BLOK");
  r.Getal(x.Soort).Bool(x.AlleenBestemming).Bool(x.Oud3).Getal(x.BlokID).Getal(x.BtypID)
      .Bool(x.Elektrisch).Getal(x.Left).Bool(x.LichtUit).Getal(x.MaxSnelheid).Getal(x.MinWachtKeren)
      .Getal(x.BlokNr).Getal(x.Bezet1).Getal(x.Bezet2).Getal(x.Top).Getal(x.VoorrangNaSec)
      .Getal(x.RichtingGroep).Getal(x.Bezet3).Getal(x.Bezet4).Tekst(x.BezetBij).Bool(x.NetStop)
      .Getal(x.StopAdres).Bool(x.StopFout).Getal(x.StopFuncType).Getal(x.MaxKort).Getal(x.BlokLengte)
      .Bool(x.Oud26).Getal(x.Blokkaart).Bool(x.NietBeveiligd).Bool(x.EenRicht).Bool(x.StopAltijdKort)
      .Bool(x.StopVerbodTeLang).Bool(x.LeerRemmen).Bool(x.NetwerkOvergang).Bool(x.GeenOke)
      .Bool(x.NetOptrek).Tekst(x.Omschrijving).Getal(x.ExternBezet).Tekst(x.Plaatsing);
  SchrijfTagRegel(g_blok, SluitBlok, r);
}

// Returns the updated detector text of the current RecBlvn without changing the record; LeesBlvn
// compares the two and stores the difference. It applies to a WDQ database with Formaat 0, a
// header starting with "A" and a single point. The result starts with "B", so a repeated call
// leaves it alone.
std::string WerkBlvnBij() {
  if (!RecBlvn) return {};
  const TFileBlvn& x = *RecBlvn;
  std::string tekst = x.BezetPunten;
  if (!u_varia::IsWdqDatabase || x.Formaat != 0) return tekst;
  std::vector<std::string> delen = Splits(tekst, '@');
  if (delen.size() > 1 && !tekst.empty() && tekst[0] == 'A' && Splits(delen[1], '|').size() == 1) {
    delen[0][0] = 'B';
    // Puts a fixed "Rijden" item in front of the one existing point: "A?@12" becomes
    // "B?@Rijden#0#0#0#0|12".
    delen[1] = "Rijden#0#0#0#0|" + delen[1];
    return Voeg(delen, "@");
  }
  return tekst;
}

bool LeesBlvn() {
  return LeesTagRegel(g_blok, SluitBlok, Tag("BLVN"), [](std::string& r) {
    TFileBlvn& x = *RecBlvn;
    x.Bezet1 = VeldGetal(r, 0);
    x.NaarBlokID = VeldGetal(r, 0);
    x.VanBlokID = VeldGetal(r, 0);
    x.Bezet2 = VeldGetal(r, 0);
    x.Bezet3 = VeldGetal(r, 0);
    x.Vrij6 = VeldGetal<uint8_t>(r, 0);
    x.Offset = VeldGetal(r, 0);
    x.Getallen = VeldTekst(r);
    x.BezetPunten = VeldTekst(r);
    x.Vrij10 = VeldGetal<uint8_t>(r, 0);
    x.Formaat = VeldGetal<uint8_t>(r, 0);

    // Older files: up to three detectors of the way in fields 1, 4 and 5,
    // with doubles among them.
    int32_t& a = x.Bezet1;
    int32_t& b = x.Bezet2;
    int32_t& c = x.Bezet3;
    // These three tests remove doubles by setting one of them to 0. With 5, 5, 5 the second goes
    // first and then the first, leaving the third; with 5, 5, 7 the second goes. In 5, 7, 5 both
    // fives stay, because the last test applies when the middle one is 0.
    if (b > 0 && c > 0 && b == c) b = 0;
    if (b > 0 && a > 0 && b == a) b = 0;
    if (b == 0 && a > 0 && c > 0 && a == c) a = 0;
    // A single number gets a second part, so "5" becomes "5,0", and a lone "0" becomes empty. Text
    // with a comma is already in the new form.
    if (!x.Getallen.empty() && x.Getallen.find(',') == std::string::npos)
      x.Getallen = x.Getallen == "0" ? std::string() : x.Getallen + ",0";
    if (x.BezetPunten.empty() && (a != 0 || b != 0 || c != 0)) {
      std::vector<std::string> punten;
      for (int32_t p : {a, b, c})
        if (p != 0) punten.push_back(std::to_string(p));
      // Old detectors are used when there is no list yet, in the order of columns 1, 4 and 5.
      // Detectors 12 and 14 give "12|14", which the next step provides with a header.
      x.BezetPunten = Voeg(punten, "|");
      // The list now holds them.
      a = b = c = 0;
    }
    size_t apen = x.BezetPunten.find('@');
    // A text without "@", or with fewer than two characters before it, gets a two-character
    // header: "12|14" becomes the bytes 1 and 255, "@" and then "12|14". A single header character
    // that is present is kept as the first.
    if (apen == std::string::npos || apen <= 1) {
      std::string kop(1, apen == 1 ? x.BezetPunten[0] : '\x01');
      kop += '\xFF';
      std::string rest = apen == std::string::npos ? x.BezetPunten : x.BezetPunten.substr(apen + 1);
      x.BezetPunten = kop + "@" + rest.substr(0, 9999);
      // Records in the first position that a header was added; other characters already in the
      // text are left as they are.
      if (u_varia::BlokConversieStand.empty())
        u_varia::BlokConversieStand = "1";
      else
        u_varia::BlokConversieStand[0] = '1';
    }
    if (x.Offset != 0) {
      // Relies on the header step above, since the first three characters are taken to be the two
      // header bytes and "@". With Offset 50, "12|13#20" behind the header becomes "12#50|13#20":
      // a point with its own offset keeps it.
      std::vector<std::string> items = Splits(x.BezetPunten.substr(std::min<size_t>(3, x.BezetPunten.size())), '|');
      for (std::string& item : items)
        if (item.find('#') == std::string::npos) item += "#" + std::to_string(x.Offset);
      x.BezetPunten = x.BezetPunten.substr(0, 3) + Voeg(items, "|");
      // Every point now carries the offset itself.
      x.Offset = 0;
    }
    if (x.BezetPunten.size() >= 3 && x.BezetPunten[2] == '@' &&
        static_cast<unsigned char>(x.BezetPunten[0]) < 'A') {
      // Moves both header bytes up by 64, wrapping at 256: 1 becomes "A" and 255 becomes "?".
      // LeesBlokOpties subtracts 64 again and so gets 1 and 255 back. The test on the first byte
      // keeps a header that has been moved already from moving twice.
      x.BezetPunten[0] = static_cast<char>(static_cast<unsigned char>(x.BezetPunten[0]) + 64);
      x.BezetPunten[1] = static_cast<char>(static_cast<unsigned char>(x.BezetPunten[1]) + 64);
    }
    // Runs last because WerkBlvnBij looks for the letter "A" that the step above produces. When it
    // changes the text, Formaat becomes 1 so that the record is not converted again.
    std::string bij = WerkBlvnBij();
    if (bij != x.BezetPunten) {
      x.BezetPunten = bij;
      x.Formaat = 1;
    }
  });
}

void SchrijfBlvn(const TFileBlvn& x) {
  TTagRegel r("BLVN");
  r.Getal(x.Bezet1).Getal(x.NaarBlokID).Getal(x.VanBlokID).Getal(x.Bezet2).Getal(x.Bezet3)
      .Getal(x.Vrij6).Getal(x.Offset).Tekst(x.Getallen).Tekst(x.BezetPunten).Getal(x.Vrij10)
      .Getal(x.Formaat);
  SchrijfTagRegel(g_blok, SluitBlok, r);
}

bool LeesBlri() {
  return LeesTagRegel(g_blok, SluitBlok, Tag("BLRI"), [](std::string& r) {
    TFileBlri& x = *RecBlri;
    x.NaarBlokID = VeldGetal(r, 0);
    x.UitBlokID = VeldGetal(r, 0);
    x.BlokID = VeldGetal(r, 0);
    x.KeerLoc = VeldBool(r, false);
    x.Basis = VeldGetal<uint8_t>(r, 0);
    x.Waarde = VeldGetal(r, 0);
    x.Vast7 = VeldBool(r, true);
  });
}

void SchrijfBlri(const TFileBlri& x) {
  TTagRegel r("BLRI");
  r.Getal(x.NaarBlokID).Getal(x.UitBlokID).Getal(x.BlokID).Bool(x.KeerLoc).Getal(x.Basis)
      .Getal(x.Waarde).Bool(x.Vast7);
  SchrijfTagRegel(g_blok, SluitBlok, r);
}

bool LeesDlck() {
  return LeesTagRegel(g_blok, SluitBlok, Tag("DLCK"), [](std::string& r) {
    TFileDlck& x = *RecDlck;
    x.BlokID = VeldGetal(r, 0);
    x.NaarBlokID = VeldGetal(r, 0);
    x.VrijBlokID = VeldGetal(r, 0);
    // Defaults to true when the column is missing, unlike the other Boolean defaults that are
    // false, so short lines land in the second list.
    x.TweedeLijst = VeldBool(r, true);
    x.Voorwaarde = VeldTekst(r);
  });
}

void SchrijfDlck(const TFileDlck& x) {
  TTagRegel r("DLCK");
  r.Getal(x.BlokID).Getal(x.NaarBlokID).Getal(x.VrijBlokID).Bool(x.TweedeLijst).Tekst(x.Voorwaarde);
  SchrijfTagRegel(g_blok, SluitBlok, r);
}

bool LeesBlkt() {
  return LeesTagRegel(g_blok, SluitBlok, Tag("BLKT"), [](std::string& r) {
    TFileBlkt& x = *RecBlkt;
    x.Soort = VeldTekst(r, "T");
    x.Naam = VeldTekst(r);
  });
}

void SchrijfBlkt(const TFileBlkt& x) {
  TTagRegel r("BLKT");
  r.Tekst(x.Soort).Tekst(x.Naam);
  SchrijfTagRegel(g_blok, SluitBlok, r);
}

bool LeesBlom() {
  return LeesTagRegel(g_blok, SluitBlok, Tag("BLOM"), [](std::string& r) {
    TFileBlom& x = *RecBlom;
    x.BlokID = VeldGetal(r, 0);
    x.AnderBlokID = VeldGetal(r, 0);
    // Only the first character counts, and an empty column gives "B". SchrijfBlom cuts the text in
    // the same way, so longer values do not reach the file.
    x.Soort = VeldTekst(r, "B").substr(0, 1);
    x.Richting = VeldBool(r, true);
  });
}

void SchrijfBlom(const TFileBlom& x) {
  TTagRegel r("BLOM");
  r.Getal(x.BlokID).Getal(x.AnderBlokID).Tekst(x.Soort.substr(0, 1)).Bool(x.Richting);
  SchrijfTagRegel(g_blok, SluitBlok, r);
}

bool LeesRegelBlok(std::string& Tag, std::string& Regel) { return LeesRegelVan(g_blok, SluitBlok, Tag, Regel); }

void SchrijfRegelBlok(const std::string& Regel) {
  try {
    g_blok.SchrijfRegel(Regel);
  } catch (...) {
    SluitBlok();
    throw;
  }
}

namespace {

// A non-zero whole number, without raising.
bool IsGetalNietNul(const std::string& tekst) {
  // Lets LeesBlokOpties pass over items such as "", "0" or plain words without having to handle an
  // exception itself.
  try {
    return NaarGetal(tekst) != 0;
  } catch (const platform::EConvertError&) {
    return false;
  }
}

// Cuts the text up to the first '#' off deel (all of it when there is none).
std::string KnipDeel(std::string& deel, bool& waarEr) {
  // Set before cutting, so it tells whether there was anything left to cut. That separates a
  // missing part from one that is present but empty: "12#5" yields "12" and leaves "5", and
  // another cut takes "5" and leaves nothing.
  waarEr = !deel.empty();
  size_t p = deel.find('#');
  std::string uit = deel.substr(0, p);
  deel = p == std::string::npos ? std::string() : deel.substr(p + 1);
  return uit;
}

}  // namespace

// Splits a detector text into a four-byte Kop and two comma-separated lists, Punten and Offsets,
// with one entry in each per accepted item. "A?@12#50#1|Rijden#0#0#0#0|0" gives Punten
// "B12,Rijden0#0#" and Offsets "50,0"; the item "0" is dropped.
void LeesBlokOpties(const std::string& Tekst, std::string& Punten, std::string& Offsets, std::string& Kop) {
  const std::string geen = "\xFF";
  std::string rest;
  size_t apen = Tekst.find('@');
  if (apen != std::string::npos) {
    Kop = Tekst.substr(0, apen);
    rest = Tekst.substr(apen + 1);
    // Brings the header to exactly four characters, which the fixed indexes at the end depend on.
    // Missing letters become "A", missing bytes in the last two places become 255, and a longer
    // header is cut off.
    switch (Kop.size()) {
      case 0: Kop = "AA" + geen + geen; break;
      case 1: Kop += "A" + geen + geen; break;
      case 2: Kop += geen + geen; break;
      case 3: Kop += geen; break;
      default: Kop.resize(4); break;
    }
  } else {
    Kop = "AA" + geen + geen;
    rest = Tekst;
  }
  Punten.clear();
  Offsets.clear();
  for (std::string item : Splits(rest, '|')) {
    bool waarEr;
    std::string punt = KnipDeel(item, waarEr);
    // Accepts any item that starts with "Rijden" or has a non-zero number as its first part.
    // Skipping happens before either list is extended, so the lists stay in step.
    if (punt.rfind("Rijden", 0) != 0 && !IsGetalNietNul(punt)) continue;
    std::string offset = KnipDeel(item, waarEr);
    if (offset.empty()) offset = "0";
    if (!Offsets.empty()) Offsets += ',';
    Offsets += offset;
    // The third part, when it is "1", puts a "B" in front of the point. This call also updates
    // waarEr, which the next test uses to see whether a third part was there.
    std::string voor = KnipDeel(item, waarEr) == "1" ? "B" : "";
    if (punt == "Rijden" && waarEr) {
      // Appends the parts after the third directly to the word, each followed by "#". For
      // "Rijden#0#0#0#0" two parts remain, giving "Rijden0#0#".
      while (!item.empty()) {
        punt += KnipDeel(item, waarEr);
        punt += '#';
      }
    }
    if (!Punten.empty()) Punten += ',';
    Punten += voor + punt;
  }
  // Undoes the shift by 64 that LeesBlvn applies, turning "A" into 1. The result is a byte value
  // and no longer readable text.
  auto min64 = [](char c) { return static_cast<char>(static_cast<unsigned char>(c) - 64); };
  Kop[0] = min64(Kop[0]);
  Kop[1] = min64(Kop[1]);
  for (int i = 2; i < 4; ++i) {
    // The last two bytes count just when Uitgebreid is on. The value 255 marks an unused place and
    // must not be shifted, or it would become 191 and look like a real setting.
    if (u_varia::Uitgebreid && Kop[i] != '\xFF')
      Kop[i] = min64(Kop[i]);
    else
      Kop[i] = '\xFF';
  }
}

// ---- Run-state file ----

}  // namespace u_varfilbaan
