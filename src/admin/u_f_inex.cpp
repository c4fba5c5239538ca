// Locomotive export and import between databases.
#include "u_f_inex.h"

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <map>
#include <utility>

#include <filesystem>

#include "U_basis.h"
#include "u_f_bare.h"
#include "ansi.h"
#include "berichten.h"
#include "mappen.h"
#include "u_varia.h"
#include "veilig.h"

namespace u_f_inex {

namespace inex_hulp {

// Stands between the old loco id and the text in a LINF line. Importeer splits at the first one it
// finds, so a further escape character inside the text stays part of the text.
constexpr char Esc = '\x1b';

// While it lives, the loco and type lists are detached, so the record
// writers and readers leave the open database's lists alone.
class TLijstenLos {
 public:
  // The members start out null, so the swap leaves both global lists null while this object owns
  // the real ones. Record pointers fetched earlier stay valid, because the lists move but are not
  // destroyed.
  TLijstenLos() {
    std::swap(loko_, u_varfil::LijstLoko);
    std::swap(type_, u_varfil::LijstType);
  }
  ~TLijstenLos() {
    std::swap(loko_, u_varfil::LijstLoko);
    std::swap(type_, u_varfil::LijstType);
  }
  TLijstenLos(const TLijstenLos&) = delete;
  TLijstenLos& operator=(const TLijstenLos&) = delete;

 private:
  std::unique_ptr<u_varfil::TLijst<u_varfil::TFileLoko>> loko_;
  std::unique_ptr<u_varfil::TLijst<u_varfil::TFileType>> type_;
};

// Splits on line feeds and drops one carriage return before each. "a\r\n\r\nb\n" gives "a", "" and
// "b": empty lines are kept, but a final line feed adds no extra line, and empty text gives no
// lines.
std::vector<std::string> Regels(const std::string& tekst) {
  std::vector<std::string> regels;
  size_t begin = 0;
  while (begin < tekst.size()) {
    size_t eind = tekst.find('\n', begin);
    std::string r = tekst.substr(begin, eind == std::string::npos ? std::string::npos : eind - begin);
    if (!r.empty() && r.back() == '\r') r.pop_back();
    regels.push_back(std::move(r));
    if (eind == std::string::npos) break;
    begin = eind + 1;
  }
  return regels;
}

// The folder part with its slash: "data/x.dba" gives "data/". A bare file name gives "./".
std::string Map(const std::string& pad) {
  size_t p = pad.find_last_of('/');
  return p == std::string::npos ? std::string("./") : pad.substr(0, p + 1);
}

// Linear search for the first record with this id. Null when the list is absent or the id is
// unknown; the record stays owned by the list.
template <typename R>
R* Zoek(const std::unique_ptr<u_varfil::TLijst<R>>& lijst, int32_t id) {
  if (!lijst) return nullptr;
  for (int i = 0; i < lijst->Count(); ++i)
    if (lijst->Records(i)->id == id) return lijst->Records(i);
  return nullptr;
}

}  // namespace inex_hulp

using namespace inex_hulp;

bool OpDiskette(const std::string& Bestand) {
  for (char station : {'A', 'B'}) {
    const std::string wortel = u_f_bare::StationWortel(station);
    // The closing slash on the root keeps "/mnt/ab/x.dba" from matching a root "/mnt/a".
    if (!wortel.empty() && Bestand.rfind(platform::MetSlash(wortel), 0) == 0) return true;
  }
  return false;
}

std::string PlaatjesMapVan(const std::string& Bestand) {
  const size_t slash = Bestand.find_last_of('/');
  const size_t punt = Bestand.rfind('.');
  // Only a dot after the last slash starts an extension: "/a/loks.dba" gives "/a/loks_div/", and
  // "/a.b/loks" gives "/a.b/loks_div/".
  const std::string stam = punt != std::string::npos && (slash == std::string::npos || punt > slash)
                               ? Bestand.substr(0, punt)
                               : Bestand;
  return stam + "_div/";
}

// Collects records and information first, then handles the diskette folder, and writes the target
// last, so each earlier return leaves the target file untouched.
std::string Exporteer(const TExport& Export) {
  const std::string doel = Export.Bestand;
  if (doel.empty()) return "Geen bestandsnaam opgegeven!";
  // Never over a file of a database (its "zord.dba" would be replaced).
  if (platform::BestaatBestand(doel) && U_basis::IsDatabaseMap(Map(doel)))
    return "Exporteren naar een bestaand bestand van een database is niet toegestaan!";
  // Must be looked up before the lists are detached below, since Zoek finds nothing in a null
  // list. Ids that no longer exist are skipped.
  std::vector<u_varfil::TFileLoko*> lokos;
  for (int32_t id : Export.Lokos)
    if (auto* l = Zoek(u_varfil::LijstLoko, id)) lokos.push_back(l);
  // Each type goes in once, however many locos share it: locos with types 3, 3 and 5 add two
  // types.
  std::vector<u_varfil::TFileType*> types;
  if (Export.MetTypes)
    for (auto* l : lokos)
      if (auto* t = Zoek(u_varfil::LijstType, l->TypeID); t && std::find(types.begin(), types.end(), t) == types.end())
        types.push_back(t);
  std::vector<std::string> info;
  if (Export.MetInfo)
    for (auto* l : lokos) {
      // Every information line becomes its own LINF line: text "abc" of loco 12 is stored as
      // "LINF12", the escape character, "abc".
      std::vector<std::string> regels;
      if (!U_basis::LeesLokInfo(l->id, &regels)) continue;
      for (const std::string& r : regels) info.push_back("LINF" + std::to_string(l->id) + Esc + r);
    }
  // Onto a diskette the pictures go along, in a folder made anew.
  std::string plaatjes;
  if (OpDiskette(doel)) {
    plaatjes = PlaatjesMapVan(doel);
    std::error_code ec;
    // Done even when no pictures are wanted, so pictures of an earlier export under the same name
    // do not stay beside the new file. Errors land in ec instead of being thrown; only a failing
    // MaakMap ends the export.
    std::filesystem::remove_all(plaatjes, ec);
    if (!U_basis::MaakMap(plaatjes)) return "De map '" + plaatjes + "' kan niet worden aangemaakt.";
    if (Export.MetPlaatjes)
      for (auto* l : lokos) {
        if (l->picture.empty()) continue;
        const std::string bron = U_basis::GeefPlaatjesPad(l->picture);
        if (!platform::BestaatBestand(bron)) continue;
        const size_t s = bron.find_last_of("/\\");
        // All pictures land flat in one folder under their bare file name. Overwriting lets
        // several locos share one picture.
        std::filesystem::copy_file(bron, plaatjes + (s == std::string::npos ? bron : bron.substr(s + 1)),
                                   std::filesystem::copy_options::overwrite_existing, ec);
      }
  }
  // The records go into a private file first, written by the record writers.
  const std::string tijdelijk = U_basis::GeefTijdelijkBestand();
  if (tijdelijk.empty()) return "Fout bij het kopieren: geen tijdelijk bestand";
  // The record writers work with this name plus ".dba", which is read back below; the file with
  // the bare name is not used.
  std::remove(tijdelijk.c_str());
  bool gelukt = true;
  {
    TLijstenLos los;
    // After the first failure the && skips the remaining writes, and gelukt stays false.
    for (auto* l : lokos) gelukt = gelukt && u_varfil::SchrijfLoko(l, tijdelijk, true);
    for (auto* t : types) gelukt = gelukt && u_varfil::SchrijfType(t, tijdelijk, true);
  }
  std::string inhoud = platform::LeesBestand(tijdelijk + ".dba").value_or("");
  // Removed before gelukt is tested, so a failed export cleans up its temporary file too.
  std::remove((tijdelijk + ".dba").c_str());
  if (!gelukt) return "Fout bij het kopieren: de records konden niet worden geschreven";
  for (const std::string& r : info) inhoud += r + "\r\n";
  std::string fout;
  if (!platform::SchrijfBestandVeilig(doel, inhoud, &fout)) return "Fout bij het kopieren: " + fout;
  return {};
}

// Appends to Uit without clearing it, so the caller passes an empty one. With the lists detached,
// the records read belong to Uit alone. Lines with an unknown tag are skipped; false means the
// file could not be read.
bool LeesImportBestand(const std::string& Pad, TImportBestand& Uit) {
  auto inhoud = platform::LeesBestand(Pad);
  if (!inhoud) return false;
  TLijstenLos los;
  for (const std::string& r : Regels(*inhoud)) {
    // A line needs at least one character after its four-letter tag.
    if (r.size() < 5) continue;
    const std::string tag = platform::HoofdLettersAscii(r.substr(0, 4));
    if (tag == "LOKO") {
      if (auto* l = u_varfil::LeesLoko(r)) {
        // Record and line are added together, or neither is, so the same index fits both vectors.
        // Importeer relies on this when it reads the line again.
        Uit.Lokos.emplace_back(l);
        Uit.LokoRegels.push_back(r);
      }
    } else if (tag == "TYPE") {
      if (auto* t = u_varfil::LeesType(r)) {
        Uit.Types.emplace_back(t);
        Uit.TypeRegels.push_back(r);
      }
    } else if (tag == "LINF") {
      Uit.Linf.push_back(r);
    }
  }
  return true;
}

// Types go first, because the loco loop translates each TypeID through typeMap. Records are read a
// second time from their lines, now with the open database's lists in place.
int Importeer(const std::string& Pad, const TImportBestand& Bestand, const TImportKeuze& Keuze) {
  std::map<int32_t, int32_t> typeMap, lokMap;
  // With AltijdToekennen no type is imported; typeMap stays empty and every loco falls back to
  // DefaultType.
  if (!Keuze.AltijdToekennen) {
    for (size_t i = 0; i < Bestand.Types.size(); ++i) {
      const int32_t oud = Bestand.Types[i]->id;
      bool gebruikt = false;
      for (const auto& l : Bestand.Lokos) gebruikt = gebruikt || (Keuze.Gekozen.count(l->id) && l->TypeID == oud);
      // Skips types no chosen loco uses. If an id occurs twice in the file, the first one that was
      // saved counts.
      if (!gebruikt || typeMap.count(oud)) continue;
      // This record only supplies a new id and is freed by the unique_ptr; the real record comes
      // from the file's line.
      std::unique_ptr<u_varfil::TFileType> nieuwId(u_varfil::LeesType("\x1b\x1b"));
      if (!nieuwId) break;
      u_varfil::TFileType* t = u_varfil::LeesType(Bestand.TypeRegels[i]);
      if (!t) continue;
      t->id = nieuwId->id;
      t->netwerkid = 0;
      if (!u_varfil::SchrijfType(t)) {
        u_varfil::VerwijderType(t);
        continue;
      }
      // Entered only after saving. If type 4 is saved as 17, locos of type 4 get 17; if saving
      // fails, they get DefaultType.
      typeMap[oud] = t->id;
    }
  }
  const std::string bronLocdb = platform::ZoekInMap(Map(Pad), "locdb");
  // From a diskette the pictures come from the folder beside the file.
  std::string plaatjes;
  // A non-empty value also serves as a flag below: it turns on picture copying and turns off the
  // search for information files.
  if (OpDiskette(Pad) && platform::BestaatMap(PlaatjesMapVan(Pad))) plaatjes = PlaatjesMapVan(Pad);
  int aantal = 0;
  for (size_t i = 0; i < Bestand.Lokos.size(); ++i) {
    const int32_t oud = Bestand.Lokos[i]->id;
    if (!Keuze.Gekozen.count(oud)) continue;
    std::unique_ptr<u_varfil::TFileLoko> nieuwId(u_varfil::LeesLoko("\x1b\x1b"));
    if (!nieuwId) break;
    u_varfil::TFileLoko* l = u_varfil::LeesLoko(Bestand.LokoRegels[i]);
    if (!l) continue;
    // The new id must be set before SchrijfLokInfo and SchrijfLoko, which store under it.
    l->id = nieuwId->id;
    l->actief = Keuze.Activeren;
    auto t = typeMap.find(l->TypeID);
    l->TypeID = t != typeMap.end() ? t->second : Keuze.DefaultType;
    l->Voorrang = 0;
    l->Dienstregeling.clear();
    l->TreinRouteVst.clear();
    l->TreinLengte = 999;
    l->ecosid = 0;
    if (u_varia::DigitaalSysteem == 10 && l->stapid.empty()) l->stapid = "DCC28";
    if (!plaatjes.empty() && !l->picture.empty()) {
      const size_t s = l->picture.find_last_of("/\\");
      const std::string naam = s == std::string::npos ? l->picture : l->picture.substr(s + 1);
      const std::string bron = platform::ZoekInMap(plaatjes, naam);
      if (U_basis::IsEnkeleMapNaam(naam) && platform::BestaatBestand(bron)) {
        // Without a general picture folder the copy goes to the folder chosen in the wizard and
        // the record keeps the full path; otherwise the record keeps only the name.
        const std::string doel = u_varia::PlaatjesDir.empty() ? platform::MetSlash(Keuze.PlaatjesMap) + naam
                                                              : U_basis::GeefPlaatjesPad(naam);
        std::error_code ec;
        // A file already there under that name is kept and used. If there is still none after the
        // copy, the loco loses its picture reference.
        if (!platform::BestaatBestand(doel)) std::filesystem::copy_file(bron, doel, ec);
        if (!platform::BestaatBestand(doel))
          l->picture.clear();
        else
          l->picture = u_varia::PlaatjesDir.empty() ? doel : naam;
      }
    }
    // The information file beside the import file (not from a diskette), or
    // else from LINF lines.
    bool gekopieerd = false;
    // Information files are named by the old id, so loco 12 has "l12.dba".
    const std::string info = platform::ZoekInMap(platform::MetSlash(bronLocdb), "l" + std::to_string(oud) + ".dba");
    if (plaatjes.empty() && platform::BestaatBestand(info)) {
      std::vector<std::string> regels;
      for (const std::string& r : Regels(platform::LeesBestand(info).value_or(""))) regels.push_back(r);
      gekopieerd = U_basis::SchrijfLokInfo(l->id, &regels);
      if (!gekopieerd)
        platform::Bericht(std::string("Fout bij het kopieren (locomotief informatie): ") + std::strerror(errno),
                          platform::BerichtSoort::Fout);
    }
    // Only locos listed here receive LINF lines, so a copied information file takes precedence
    // over them.
    if (!gekopieerd) lokMap[oud] = l->id;
    if (!l->picture.empty() && !platform::BestaatBestand(U_basis::GeefPlaatjesPad(l->picture))) l->picture.clear();
    if (!u_varfil::SchrijfLoko(l)) {
      u_varfil::VerwijderLoko(l);
      continue;
    }
    ++aantal;
    if (Keuze.BijwerkenLokRij) Keuze.BijwerkenLokRij(l);
  }
  // LINF lines of the locos whose information did not come as a file.
  std::map<int32_t, std::vector<std::string>> infos;
  for (const std::string& r : Bestand.Linf) {
    const size_t esc = r.find(Esc);
    if (esc == std::string::npos) continue;
    int32_t oud = 0;
    try {
      // For "LINF12", escape, "abc" the escape is at index 6, so two characters from index 4 give
      // 12. A line whose id is not a number is skipped.
      oud = platform::StriktGetal(r.substr(4, esc - 4));
    } catch (const std::invalid_argument&) {
      continue;
    }
    auto m = lokMap.find(oud);
    // Gathered per new id in file order, so SchrijfLokInfo runs once for each loco with all its
    // lines.
    if (m != lokMap.end()) infos[m->second].push_back(r.substr(esc + 1));
  }
  for (const auto& [id, regels] : infos) U_basis::SchrijfLokInfo(id, &regels);
  return aantal;
}

}  // namespace u_f_inex
