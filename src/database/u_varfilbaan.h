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

// (end of run-state file)

}  // namespace u_varfilbaan
