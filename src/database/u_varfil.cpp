#include "u_varfil.h"

#include <cstdio>
#include <map>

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

bool IsTabelTag(const std::string& tag) {
  for (const char* t : kTabelTags)
    if (tag == t) return true;
  return false;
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

  std::map<std::string, TTabelBasis*> tabellen;
  for (TTabelBasis* t : AlleTabellen()) {
    t->BeginLaden();
    tabellen[t->Tag()] = t;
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
    std::string gelezen;
    if (!LeesHeelBestand(pad, gelezen)) {
      platform::Bericht("Het bestand " + pad + " kan niet worden gelezen.", platform::BerichtSoort::Fout,
                        platform::mbOK);
    } else {
      const std::string& s = gelezen;
      size_t pos = 0;
      int nummer = 0;
      std::string regel;
      while (pos < s.size()) {
        size_t eind = s.find('\n', pos);
        size_t tot = eind == std::string::npos ? s.size() : eind;
        size_t lengte = tot - pos;
        if (lengte > 0 && s[tot - 1] == '\r') --lengte;
        regel.assign(s, pos, lengte);
        ++nummer;
        pos = eind == std::string::npos ? s.size() : eind + 1;
        if (regel.size() < 5) continue;
        std::string tag = platform::HoofdLettersAscii(regel.substr(0, 4));
        auto it = tabellen.find(tag);
        if (it != tabellen.end()) {
          // Whatever goes wrong with one line stays with that line: it is
          // reported and kept in the file, and loading goes on.
          try {
            it->second->LaadRegel(regel, nummer, meldingen);
          } catch (const std::exception& e) {
            meldingen.push_back("Regel " + std::to_string(nummer) + " van zord.dba (" + tag + ") is onleesbaar (" +
                                e.what() + "); de regel is overgeslagen en blijft in het bestand staan.");
          }
        }
        else if (tag != "SPKM" && tag != "BZOM" && !IsTabelTag(tag))
          platform::LogRegel("LeesAlleFiles onbekend: " + tag);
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
