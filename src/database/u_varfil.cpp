#include "u_varfil.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "mappen.h"
#include "u_varfilconv.h"
#include "veilig.h"

namespace u_varfil {

// ---- Main database file ----

std::unique_ptr<TLijst<TFileLofu>> LijstLofu;
std::unique_ptr<TLijst<TFileLoko>> LijstLoko;
std::unique_ptr<TLijst<TFileType>> LijstType;
std::unique_ptr<TLijst<TFileStuu>> LijstStuu;
std::unique_ptr<TLijst<TFileBztm>> LijstBztm;
std::unique_ptr<TLijst<TFileBtyp>> LijstBtyp;
std::unique_ptr<TLijst<TFileBlav>> LijstBlav;
std::unique_ptr<TLijst<TFileBdyn>> LijstBdyn;
std::unique_ptr<TLijst<TFileBlar>> LijstBlar;
std::unique_ptr<TLijst<TFileCont>> LijstCont;
std::unique_ptr<TLijst<TFileKpnt>> LijstKpnt;
std::unique_ptr<TLijst<TFileLmet>> LijstLmet;

namespace {

// The 29 tags whose lines become records; SPKM and BZOM lines are read on
// demand elsewhere. A known tag without a table here is passed over quietly.
const char* const kTabelTags[] = {"LOKO", "LOFU", "TYPE", "STUU", "BZTM", "BDYN", "BTYP", "BLAR", "BLAV", "WLBK",
                                  "SEBE", "SEIN", "ACTI", "ACLO", "LSEQ", "HAND", "HATR", "DVHE", "DRGL", "KPNT",
                                  "LMET", "OPST", "BTTT", "TABL", "STRT", "TELF", "CONT", "SPKB", "SPST"};

bool IsTabelTag(std::string_view tag) {
  for (const char* t : kTabelTags)
    if (tag == t) return true;
  return false;
}

// A tag as one number: its four characters, letters in upper case.
uint32_t TagGetal(std::string_view tag) {
  uint32_t n = 0;
  for (size_t i = 0; i < 4; ++i) {
    unsigned char c = static_cast<unsigned char>(tag[i]);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
    n = n << 8 | c;
  }
  return n;
}

// A summary of the passed-over lines for the operator; every line in the log.
void MeldOvergeslagen(const std::vector<std::string>& meldingen) {
  if (meldingen.empty()) return;
  for (const auto& m : meldingen) platform::LogRegel(m);
  const size_t kMax = 10;
  std::string tekst = "Bij het lezen van de database zijn " + std::to_string(meldingen.size()) +
                      (meldingen.size() == 1 ? " regel" : " regels") + " van zord.dba overgeslagen:\n";
  for (size_t i = 0; i < meldingen.size() && i < kMax; ++i) tekst += meldingen[i] + "\n";
  if (meldingen.size() > kMax) tekst += "... en nog " + std::to_string(meldingen.size() - kMax) + " regels.\n";
  tekst += "Deze regels blijven ongewijzigd in het bestand staan.";
  platform::Bericht(tekst, platform::BerichtSoort::Waarschuwing, platform::mbOK);
}

}  // namespace

void LeesAlleFiles() {
  std::string map = DatabaseMap();
  std::string locdb = platform::ZoekInMap(map, "locdb");
  if (!platform::BestaatMap(locdb)) U_basis::MaakMap(locdb);

  // The tables by tag, looked up for every line.
  std::vector<std::pair<uint32_t, TTabelBasis*>> tabellen;
  for (TTabelBasis* t : AlleTabellen()) {
    t->BeginLaden();
    tabellen.emplace_back(TagGetal(t->Tag()), t);
  }
  LeegDvre();
  LeegKkma();

  std::string lokf = platform::ZoekInMap(map, "lokf.dba");
  if (platform::BestaatBestand(lokf)) {
    u_varfilconv::ConverteerFuncties();
    std::remove(lokf.c_str());
  }

  std::string pad = platform::ZoekInMap(map, "zord.dba");
  if (!platform::BestaatBestand(pad)) {
    std::string reserve = platform::ZoekInMap(map, "zord.tmp");
    if (platform::BestaatBestand(reserve) && std::rename(reserve.c_str(), pad.c_str()) == 0) {
      platform::Bericht(
          "Het belangrijkste bestand van de Zorvalen database komt niet (meer) voor. Wel is een reserve bestand "
          "aangetroffen. Dit bestand is nu teruggezet. Mogelijk ben je wat gegevens kwijt!",
          platform::BerichtSoort::Fout, platform::mbOK);
    } else if (u_varfilconv::ConverteerDB()) {
      // The conversion wrote through the table writers; the lists are read
      // from the new file below.
      for (TTabelBasis* t : AlleTabellen()) t->BeginLaden();
      pad = platform::ZoekInMap(map, "zord.dba");
    }
  }

  std::vector<std::string> meldingen;
  if (platform::BestaatBestand(pad)) {
    auto gelezen = std::make_shared<std::string>();
    if (!LeesHeelBestand(pad, *gelezen)) {
      platform::Bericht("Het bestand " + pad + " kan niet worden gelezen.", platform::BerichtSoort::Fout,
                        platform::mbOK);
    } else {
      // First the lines and their tables, so that every table knows how many
      // records are coming; the records keep their lines as places in the
      // contents, which the lists hold on to.
      struct TRegel {
        std::string_view tekst;
        int nummer;
        int tabel;  // index in tabellen, -1: none
      };
      std::vector<TRegel> regels;
      regels.reserve(gelezen->size() / 64 + 1);
      std::vector<size_t> aantal(tabellen.size(), 0);
      const std::string_view s = *gelezen;
      size_t pos = 0;
      int nummer = 0;
      while (pos < s.size()) {
        size_t eind = s.find('\n', pos);
        size_t tot = eind == std::string_view::npos ? s.size() : eind;
        size_t lengte = tot - pos;
        if (lengte > 0 && s[tot - 1] == '\r') --lengte;
        const std::string_view regel = s.substr(pos, lengte);
        ++nummer;
        pos = eind == std::string_view::npos ? s.size() : eind + 1;
        if (regel.size() < 5) continue;
        const uint32_t tag = TagGetal(regel);
        auto it = std::find_if(tabellen.begin(), tabellen.end(), [tag](const auto& t) { return t.first == tag; });
        const int tabel = it == tabellen.end() ? -1 : static_cast<int>(it - tabellen.begin());
        if (tabel >= 0) ++aantal[static_cast<size_t>(tabel)];
        regels.push_back({regel, nummer, tabel});
      }
      for (size_t i = 0; i < tabellen.size(); ++i) tabellen[i].second->ZetBron(gelezen, aantal[i]);
      for (const TRegel& r : regels) {
        if (r.tabel >= 0) {
          TTabelBasis* t = tabellen[static_cast<size_t>(r.tabel)].second;
          // Whatever goes wrong with one line stays with that line: it is
          // reported and kept in the file, and loading goes on.
          try {
            t->LaadRegel(r.tekst, r.nummer, meldingen);
          } catch (const std::exception& e) {
            meldingen.push_back("Regel " + std::to_string(r.nummer) + " van zord.dba (" + t->Tag() +
                                ") is onleesbaar (" + e.what() + "); de regel is overgeslagen en blijft in het bestand staan.");
          }
        } else {
          std::string naam = platform::HoofdLettersAscii(r.tekst.substr(0, 4));
          if (naam != "SPKM" && naam != "BZOM" && !IsTabelTag(naam)) platform::LogRegel("LeesAlleFiles onbekend: " + naam);
        }
      }
    }
  }
  for (TTabelBasis* t : AlleTabellen()) t->EindeLaden();
  MeldOvergeslagen(meldingen);
}

void SluitAlleFiles() {
  for (TTabelBasis* t : AlleTabellen()) t->Sluit();
  SluitLoSt();
}

bool VerwijderRegels(const std::string& tag, int32_t id, const std::string& sleutel, const std::string& stam) {
  if (tag.empty()) return true;
  if (sleutel.empty() && id < 0) return false;
  auto keus = [&](std::string_view l) {
    bool van = sleutel.empty() ? RegelMetSleutel(l, tag, id) : RegelMetSleutel(l, tag, std::string_view(sleutel));
    return van ? TRegelKeus::Weglaten : TRegelKeus::Houden;
  };
  std::string fout;
  if (!HerschrijfBestand(HoofdbestandPad(stam), keus, {}, fout)) {
    MeldSchrijfFout(tag + (sleutel.empty() ? std::to_string(id) : sleutel), fout);
    return false;
  }
  return true;
}

bool VerwijderAlleRegels(const std::string& tag, const std::string& stam) {
  if (tag.empty()) return true;
  auto keus = [&](std::string_view l) { return RegelVanTag(l, tag) ? TRegelKeus::Weglaten : TRegelKeus::Houden; };
  std::string fout;
  if (!HerschrijfBestand(HoofdbestandPad(stam), keus, {}, fout)) {
    MeldSchrijfFout("alle " + tag + "-regels", fout);
    return false;
  }
  return true;
}

// ---- Side files ----

}  // namespace u_varfil
