// The back-up container: writing it from a database folder, examining a
// back-up file and reading a container back into a folder.
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "U_basis.h"
#include "Zip.h"
#include "ansi.h"
#include "berichten.h"
#include "mappen.h"
#include "u_f_bare.h"
#include "u_varia.h"
#include "veilig.h"

namespace u_f_bare {

// Turns a database folder into one text container and back, and packs that text in an archive.
// Writing runs from SchrijfBackup through MaakContainer, which gathers files and settings, to the
// zip step. Reading takes two calls: OnderzoekBackup finds the container and its markers, then
// HerstelContainer lets LeesBackup fill a new folder that VervangDatabase swaps in. Both
// directions share the table of Instellingen, so one row serves writing and reading of a key. The
// header line, the markers and the section start are agreed by hand and must change on both sides
// together.
const char* const StandaardWachtwoord = "a8d2e6b0-7f31-4c95-8a4e-2b6f0d7c1e38";

std::function<std::string(char)> StationWortel = [](char) { return std::string(); };

namespace bare_container {

namespace fs = std::filesystem;

constexpr const char* SectieMarker = "[<<>>]";
constexpr const char* Crlf = "\r\n";

// Stops at one character, so the root "/" stays a path and does not become an empty text.
std::string ZonderSlash(std::string pad) {
  while (pad.size() > 1 && (pad.back() == '/' || pad.back() == '\\')) pad.pop_back();
  return pad;
}

bool BeginMet(const std::string& s, const char* begin) { return s.rfind(begin, 0) == 0; }

// The lines of a text, without their CR LF (or LF); a last line without a
// line end counts, an empty rest after the last line end does not.
std::vector<std::string> Regels(const std::string& tekst) {
  std::vector<std::string> regels;
  size_t begin = 0;
  while (begin < tekst.size()) {
    size_t eind = tekst.find('\n', begin);
    std::string r = tekst.substr(begin, eind == std::string::npos ? std::string::npos : eind - begin);
    // Only one CR goes. Since sections are written and restored with CR LF, a file with bare LF
    // line ends comes back with CR LF.
    if (!r.empty() && r.back() == '\r') r.pop_back();
    regels.push_back(std::move(r));
    if (eind == std::string::npos) break;
    begin = eind + 1;
  }
  return regels;
}

// Both separators count, so a marker that holds a path with backslashes still yields the bare name
// here. A path that ends in a separator yields an empty name.
std::string BestandsNaam(const std::string& pad) {
  size_t p = pad.find_last_of("/\\");
  return p == std::string::npos ? pad : pad.substr(p + 1);
}

// The names of the files of a folder, sorted, so a back-up does not depend
// on the order the file system lists them in.
std::vector<std::string> Bestanden(const std::string& map) {
  std::vector<std::string> namen;
  std::error_code ec;
  // An error ends the loop through ec instead of an exception: a missing folder gives an empty
  // list.
  for (fs::directory_iterator it(map, ec), eind; !ec && it != eind; it.increment(ec))
    if (it->is_regular_file(ec)) namen.push_back(it->path().filename().string());
  std::sort(namen.begin(), namen.end());
  return namen;
}

// The files of a database folder that a back-up saves (name in lower case).
bool IsBewaardBestand(const std::string& laag, bool metStand) {
  // Must come first, because the ".dba" test below would accept this name too.
  if (laag == "locr.dba") return false;
  if (laag == "save.txt") return metStand;
  return laag.find(".dba") != std::string::npos || laag == "zorv.ini" || laag == "zorvg.ini" ||
         laag == "loko.ini";
}

// A file without lines still gets its section start, and LeesBackup makes an empty file of it.
void VoegSectieToe(std::string& uit, const std::string& naam, const std::string& inhoud) {
  uit += SectieMarker + naam + Crlf;
  for (const std::string& r : Regels(inhoud)) {
    // A line of the file that looks like a section start would begin a
    // section of its own when read back: a blank in front keeps it a line.
    if (BeginMet(r, SectieMarker)) uit += ' ';
    uit += r + Crlf;
  }
}

std::string Waar(bool b) { return b ? "TRUE" : "FALSE"; }

// The settings the container carries, in their order. Bool points to the
// running value; a key without one is written from the settings file only.
struct TInstelling {
  const char* sleutel;     // in the container
  const char* algSleutel;  // in section "Alg"
  // Tells where a value lives: Hints comes from the options and goes back through a callback,
  // Opgeslagen exists in the settings file only, and the other three also have a running variable.
  // For those three the matching pointer below must be set, since it is used without a null test.
  enum Soort { Hints, Opgeslagen, Bool, Tekst, Getal } soort;
  bool* waarde = nullptr;
  std::string* tekst = nullptr;
  int* getal = nullptr;
};

const std::vector<TInstelling>& Instellingen() {
  using namespace u_varia;
  using S = TInstelling;
  // Row order is the order of the lines in "global.ini"; reading looks a key up by name, so there
  // the order is free. The pointers refer to the variables of u_varia themselves, so writing takes
  // the values of that moment although the list is built once.
  static const std::vector<TInstelling> lijst = {
      {"showhin", "ShowHint", S::Hints},
      {"autostart", "autostart", S::Opgeslagen},
      {"noscrnsave", "noscrnsave", S::Bool, &NoScrnSave},
      {"createall", "createall", S::Bool, &CreateAll},
      {"autoopb", "autoopb", S::Bool, &AutoOpb},
      {"baanfg", "baanfg", S::Bool, &BaanFg},
      {"nocommprt", "nocommprt", S::Bool, &NoCommPrt},
      {"meldwin", "meldwin", S::Bool, &MeldWin},
      {"prscale", "prscale", S::Bool, &PrScale},
      {"comlog", "comlog", S::Opgeslagen},
      {"markinactief", "markinactief", S::Bool, &MarkInactief},
      {"reccount", "reccount", S::Bool, &RecCount},
      {"cyclustune", "cyclustune", S::Bool, &CyclusTune},
      {"rijwinopen", "rijwinopen", S::Bool, &RijWinOpen},
      {"zetpcuit", "zetpcuit", S::Bool, &ZetPcUit},
      {"opstelnegeer", "opstelnegeer", S::Bool, &OpstelNegeer},
      {"autobck", "autobck", S::Tekst, nullptr, &AutoBck},
      {"bckuniek", "bckuniek", S::Bool, &BckUniek},
      {"bckstand", "bckstand", S::Bool, &BckStand},
      {"htmlexport", "htmlexport", S::Tekst, nullptr, &HtmlExport},
      {"htmluniek", "htmluniek", S::Bool, &HtmlUniek},
      {"htmlclear", "htmlclear", S::Getal, nullptr, nullptr, &HtmlClear},
  };
  return lijst;
}

// Reads what Waar writes, and numbers too: "TRUE", "ja", "1" and "-1" are true, "0" is false. "2x"
// is false because stoll stops after one of its two characters.
bool BetekentWaar(const std::string& tekst) {
  std::string t = platform::KleineLettersAscii(platform::Trim(tekst));
  if (t == "true" || t == "yes" || t == "ja") return true;
  try {
    size_t n = 0;
    long long v = std::stoll(t, &n);
    return n == t.size() && v != 0;
  } catch (const std::exception&) {
    // Empty text, other words and numbers too large for long long end here.
    return false;
  }
}

// Puts one "key=value" line of a container into effect: the stored setting in "Alg" and, where
// there is one, the running variable, so the two stay equal. Keys are compared with case.
void PasInstellingToe(const std::string& sleutel, const std::string& waarde, const THerstelOpties& opties) {
  for (const TInstelling& i : Instellingen()) {
    if (sleutel != i.sleutel) continue;
    switch (i.soort) {
      case TInstelling::Hints: {
        bool b = BetekentWaar(waarde);
        U_basis::SchrijfInstelling("Alg", i.algSleutel, b);
        // Without a callback the switch is only stored.
        if (opties.ZetHints) opties.ZetHints(b);
        break;
      }
      case TInstelling::Opgeslagen:
        U_basis::SchrijfInstelling("Alg", i.algSleutel, BetekentWaar(waarde));
        break;
      case TInstelling::Bool:
        *i.waarde = BetekentWaar(waarde);
        U_basis::SchrijfInstelling("Alg", i.algSleutel, *i.waarde);
        break;
      case TInstelling::Tekst:
        *i.tekst = waarde;
        U_basis::SchrijfInstelling("Alg", i.algSleutel, waarde);
        break;
      case TInstelling::Getal: {
        int v = 0;
        try {
          // Keeps the number within 0 to 255: "300" becomes 255 and "-5" becomes 0. Text without a
          // leading number, or a number too large for int, throws and gives 0.
          v = std::clamp(std::stoi(platform::Trim(waarde)), 0, 255);
        } catch (const std::exception&) {
          v = 0;
        }
        *i.getal = v;
        U_basis::SchrijfInstelling("Alg", i.algSleutel, v);
        break;
      }
    }
    return;
  }
  // Reached only by a key that has no row in the table; nothing is stored for it.
  platform::Bericht("Veld: " + sleutel + " nog toevoegen!", platform::BerichtSoort::Waarschuwing);
}

}  // namespace bare_container

using namespace bare_container;

// Writing and opening an archive both take the password from here, cut at the same length, so a
// longer setting still matches itself. An archive opens only with the password that applied when
// it was made.
std::string GeefWachtwoord() {
  std::string w = U_basis::LeesInstelling("Alg", "BackupWachtwoord", StandaardWachtwoord);
  if (w.empty()) w = StandaardWachtwoord;
  return w.substr(0, 80);
}

// Used in both directions: MaakContainer picks files of "locdb" with it, and LeesBackup sends a
// section back to "locdb" by it. A changed rule therefore also changes where files of existing
// back-ups land.
bool IsLokFunctieBestand(const std::string& Naam) {
  const std::string n = platform::KleineLettersAscii(Naam);
  auto cijfer = [](char c) { return c >= '0' && c <= '9'; };
  if (BeginMet(n, "loko") && n != "loko.dba" && n != "loko.ini") return true;
  // The digit matters: "s1.dba" matches, while "save.txt" and "locr.dba" do not. "lf2.dba" fails
  // here on the 'f' and is caught by the next line.
  if (n.size() >= 2 && std::strchr("ldtbws", n[0]) && cijfer(n[1])) return true;
  return n.size() >= 3 && BeginMet(n, "lf") && cijfer(n[2]);
}

// "Baan-1_20240105_090703.bck" gives "Baan-1". In test mode "abc_Baan.bck" gives "_Baan".
std::string GeefDatabaseNaam(const std::string& BackupNaam, bool TestModus) {
  std::string naam = BackupNaam;
  if (TestModus) {
    size_t p = naam.find('_');
    // The prefix goes only when there is exactly one '_'. With more, as in "a_b_c", the name is
    // kept and ends at the first one, which gives "_a".
    if (p != std::string::npos && naam.find('_', p + 1) == std::string::npos) naam = naam.substr(p + 1);
  }
  std::string uit;
  for (char c : naam) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    // The first other character ends the name, so the extension drops off at its dot; a name that
    // starts with such a character gives an empty text, or "_" in test mode.
    if (!ok) break;
    uit += c;
  }
  return TestModus ? "_" + uit : uit;
}

std::string GeefAutomatischeBackupNaam(const std::string& Map, const std::string& DatabaseNaam, bool Uniek,
                                       const QDateTime& Tijd) {
  std::string map = platform::MetSlash(Map);
  if (!Uniek) return map + DatabaseNaam + ".bck";
  // Date and time run from year to second, so sorting the names also sorts the back-ups by age.
  // SchrijfBackup later replaces the extension by ".zip".
  return map + DatabaseNaam + "_" + Tijd.toString("yyyyMMdd").toStdString() + "_" +
         Tijd.toString("HHmmss").toStdString() + ".bck";
}

std::string MaakContainer(const std::string& BronMap, const TBackupOpties& Opties) {
  const std::string bron = ZonderSlash(BronMap);
  // OnderzoekBackup cuts this line by position: it skips 18 characters, up to and including the
  // colon after "versie". The tab then parts the version from the date. Another wording here needs
  // another count there.
  std::string uit = "# Zorvalen versie: " + U_basis::GeefVersie() + " / " + U_basis::GeefVersie("4") + "\t" +
                    " Backup gemaakt op: " + Opties.Tijd.toString("dd-MM-yyyy HH:mm:ss").toStdString() + Crlf;
  const std::vector<std::string> namen = Bestanden(bron);
  bool heeftSave = std::any_of(namen.begin(), namen.end(),
                               [](const std::string& n) { return platform::KleineLetters(n) == "save.txt"; });
  // The marker promises a state to restore, so it is left out when the folder has no "save.txt",
  // even if the state was asked for. Markers stand before the first section, where LeesBackup has
  // no file open and passes over them.
  if (Opties.MetStand && heeftSave) uit += std::string("[<save.txt>]") + Crlf;
  if (!Opties.DinamoConfig.empty()) uit += "[<dinconfig>]" + Opties.DinamoConfig + Crlf;
  if (!Opties.SomConfig.empty()) uit += "[<somconfig>]" + Opties.SomConfig + Crlf;
  uit += std::string("[<global>]yes") + Crlf;

  std::set<std::string> gezien;
  auto bewaar = [&](const std::string& map, const std::string& naam) {
    const std::string laag = platform::KleineLetters(naam);
    // Names are stored in lower case, so names that differ only in case would give two sections of
    // one name. The first one counts, and the main folder goes before "locdb".
    if (!IsBewaardBestand(laag, Opties.MetStand) || !gezien.insert(laag).second) return;
    if (auto inhoud = platform::LeesBestand(map + "/" + naam)) VoegSectieToe(uit, laag, *inhoud);
  };
  for (const std::string& naam : namen) bewaar(bron, naam);
  const std::string locdb = platform::ZoekInMap(platform::MetSlash(bron), "locdb");
  if (platform::BestaatMap(locdb))
    for (const std::string& naam : Bestanden(locdb))
      if (IsLokFunctieBestand(naam)) bewaar(locdb, naam);

  // This section is not a file of the folder: its lines are made from the table and go to
  // PasInstellingToe when read back.
  uit += std::string(SectieMarker) + "global.ini" + Crlf;
  for (const TInstelling& i : Instellingen()) {
    std::string w;
    switch (i.soort) {
      case TInstelling::Hints: w = Waar(Opties.ToonHints); break;
      case TInstelling::Opgeslagen: w = Waar(U_basis::LeesInstelling("Alg", i.algSleutel, false)); break;
      case TInstelling::Bool: w = Waar(*i.waarde); break;
      case TInstelling::Tekst: w = *i.tekst; break;
      case TInstelling::Getal: w = std::to_string(*i.getal); break;
    }
    // A line break in a folder name would end the line early.
    std::replace_if(w.begin(), w.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    uit += std::string(i.sleutel) + "=" + w + Crlf;
  }
  // The section carries the bare file name while the marker at the top carries the whole path.
  // LeesBackup compares the bare names of both to recognise these sections.
  for (const std::string& config : {Opties.DinamoConfig, Opties.SomConfig}) {
    if (config.empty()) continue;
    if (auto inhoud = platform::LeesBestand(config)) VoegSectieToe(uit, BestandsNaam(config), *inhoud);
  }
  return uit;
}

bool SchrijfBackup(const std::string& BronMap, const std::string& BackupNaam, const TBackupOpties& Opties) {
  std::string fout;
  bool gelukt = false;
  // The container is made in a private folder of its own, under the bare name
  // the archive entry gets; the folder goes whatever the outcome.
  QTemporaryDir tijdelijk(QDir::tempPath() + "/zorvalen-bck-XXXXXX");
  const std::string naam = BestandsNaam(BackupNaam);
  // The length test protects the cut of four characters below. The name test keeps the container
  // inside the private folder, since the name is glued to its path.
  if (!tijdelijk.isValid() || !U_basis::IsEnkeleMapNaam(naam) || BackupNaam.size() < 4) {
    fout = tijdelijk.isValid() ? "Ongeldige naam: " + BackupNaam : tijdelijk.errorString().toStdString();
  } else {
    const std::string container = tijdelijk.path().toStdString() + "/" + naam;
    std::string schrijfFout;
    if (!platform::SchrijfBestandVeilig(container, MaakContainer(BronMap, Opties), &schrijfFout)) {
      fout = schrijfFout;
    } else {
      try {
        Zip::TZip zip;
        // "/b/Baan.bck" becomes "/b/Baan.zip". The cut takes the last four characters whatever
        // they are, hence the rule that the name ends in ".bck".
        zip.SetZipFileName(BackupNaam.substr(0, BackupNaam.size() - 4) + ".zip");
        zip.SetPassword(GeefWachtwoord());
        zip.ShowProgress = false;
        zip.FileSpecs = {container};
        gelukt = zip.Add() >= 1;
      } catch (const std::exception& e) {
        fout = e.what();
      }
    }
  }
  // The failures above meet here, so the user gets one message. When Add returns less than 1
  // without an exception, there is no reason to add and only the general text shows.
  if (!gelukt) {
    std::string tekst = "Het maken van de backup is niet gelukt!";
    if (!fout.empty()) tekst += "\n\n" + fout;
    platform::Bericht(tekst, platform::BerichtSoort::Fout);
  }
  return gelukt;
}

TBackupInfo OnderzoekBackup(const std::string& Bestand) {
  TBackupInfo info;
  // Only the extension decides: any name that does not end in ".bck" is treated as an archive.
  const bool container = Bestand.size() >= 4 && platform::KleineLettersAscii(Bestand.substr(Bestand.size() - 4)) == ".bck";
  if (container) {
    info.Container = Bestand;
  } else if (!platform::BestaatBestand(Bestand)) {
    info.Fout = "Dit is geen geldige back-up zipfile gemaakt door Zorvalen.";
  } else {
    // A fresh private folder: nothing another user put in the temporary
    // folder can be taken for the container.
    QTemporaryDir map(QDir::tempPath() + "/zorvalen-bck-XXXXXX");
    if (!map.isValid()) {
      info.Fout = map.errorString().toStdString();
      return info;
    }
    // The container must outlive this function. From here on UitgepaktMap is filled, also when a
    // later step fails, so the caller has a folder to remove in both cases.
    map.setAutoRemove(false);
    info.UitgepaktMap = map.path().toStdString();
    try {
      Zip::TZip zip;
      zip.SetZipFileName(Bestand);
      zip.SetPassword(GeefWachtwoord());
      zip.ShowProgress = false;
      zip.ExtractDir = info.UitgepaktMap;
      zip.FileSpecs = {"*.bck"};
      const int n = zip.Extract();
      // Exactly one container is accepted: an archive with none, or with two "*.bck" entries, is
      // refused.
      if (n != 1) {
        info.Fout = "Dit is geen geldige back-up zipfile gemaakt door Zorvalen.";
      } else if (zip.ErrorCount > 0) {
        info.Fout = "Fout bij uitpakken van back-up.";
      } else {
        // The one entry that was extracted: the first one named "*.bck".
        std::string naam;
        // Extract gives a number and no name, so the name is looked up in the archive's list.
        for (int i = 0; i < zip.Count() && naam.empty(); ++i) {
          std::string n2 = zip.GetFileInfo(i).FileName;
          std::string laag = platform::KleineLettersAscii(n2);
          if (laag.size() >= 4 && laag.compare(laag.size() - 4, 4, ".bck") == 0) naam = n2;
        }
        // The entry name becomes part of a path, so it must be a single name without folders.
        if (naam.empty() || !U_basis::IsEnkeleMapNaam(naam))
          info.Fout = "Fout bij uitpakken van back-up.";
        else
          info.Container = info.UitgepaktMap + "/" + naam;
      }
    } catch (const std::exception& e) {
      info.Fout = e.what();
    }
  }
  if (!info.Fout.empty()) {
    // A result with an error carries no container path; UitgepaktMap stays, for the removal.
    info.Container.clear();
    return info;
  }
  auto inhoud = platform::LeesBestand(info.Container);
  if (!inhoud) {
    // Fout stays empty here, so a caller has to look at Container as well to know whether there is
    // something to restore.
    info.Container.clear();
    return info;
  }
  const std::vector<std::string> regels = Regels(*inhoud);
  // A container without this header line keeps the preset version text and "-" as date. The 19
  // characters are the fixed 18 and at least one more.
  if (!regels.empty() && BeginMet(regels[0], "#") && regels[0].size() >= 19) {
    std::string rest = platform::Trim(regels[0].substr(18));
    size_t p = rest.find('\t');
    if (p == std::string::npos) p = rest.find(' ');
    info.Versie = platform::Trim(rest.substr(0, p));
    std::string datum = p == std::string::npos ? std::string() : rest.substr(p + 1);
    // After the tab comes "Backup gemaakt op: 05-01-2024 09:07:03". The cut is at the first colon,
    // the one after "op", so the colons of the time survive.
    size_t dp = datum.find(':');
    info.Datum = platform::Trim(dp == std::string::npos ? datum : datum.substr(dp + 1));
  }
  bool dinGezien = false, somGezien = false;
  for (const std::string& r : regels) {
    if (r == "[<<>>]save.txt" || r == "[<save.txt>]") info.HeeftStand = true;
    if (r == "[<<>>]global.ini") info.HeeftGlobaal = true;
    if (BeginMet(r, "[<dinconfig>]")) {
      // 13 is the length of "[<dinconfig>]", and of "[<somconfig>]" below; the rest of the line is
      // the path.
      info.DinamoConfig = r.substr(13);
      dinGezien = true;
    }
    if (BeginMet(r, "[<somconfig>]")) {
      info.SomConfig = r.substr(13);
      somGezien = true;
    }
    if (info.HeeftStand && info.HeeftGlobaal && dinGezien && somGezien) break;
  }
  return info;
}

// Walks through the lines with at most one target open: a section start closes the previous file
// and decides where the following lines go, to a file, to the settings or nowhere.
bool LeesBackup(const std::string& Container, const std::string& DoelMap, const THerstelOpties& Opties) {
  auto inhoud = platform::LeesBestand(Container);
  if (!inhoud) return false;
  const std::string doel = platform::MetSlash(ZonderSlash(DoelMap));
  if (!U_basis::MaakMap(doel) || !U_basis::MaakMap(doel + "locdb")) return false;
  if (U_basis::IsDatabaseMap(doel)) U_basis::KopieerDatabase(doel, "");

  const std::string dinNaam = BestandsNaam(Opties.DinamoConfig);
  const std::string somNaam = BestandsNaam(Opties.SomConfig);
  std::set<std::string> geschreven;
  std::string uitPad, uit;
  bool open = false, instellingen = false, vorigeGeschreven = false, gelukt = true;
  auto sluit = [&] {
    // A failed write makes the end result false, but the remaining sections are still handled.
    if (open && !platform::SchrijfBestandVeilig(uitPad, uit)) gelukt = false;
    open = false;
    uit.clear();
  };
  const std::vector<std::string> regels = Regels(*inhoud);
  for (size_t i = 1; i < regels.size(); ++i) {
    const std::string& r = regels[i];
    if (BeginMet(r, SectieMarker)) {
      sluit();
      instellingen = false;
      const std::string naam = r.substr(std::strlen(SectieMarker));
      if (!U_basis::IsEnkeleMapNaam(naam)) {
        platform::LogRegel("Tf_bare: sectie '" + naam + "' overgeslagen, geen enkele bestandsnaam");
        // With no file open and the settings off, the lines of a skipped section fall through both
        // branches below.
        continue;
      }
      std::string pad = doel + (IsLokFunctieBestand(naam) ? "locdb/" : "") + naam;
      if (pad.find("save.txt") != std::string::npos) {
        if (!Opties.LaadStand) continue;
        // Takes off "txt" and adds "bck": "save.txt" becomes "save.bck".
        if (Opties.IsOpenDatabase) pad = pad.substr(0, pad.size() - 3) + "bck";
      } else if (pad.find("global.ini") != std::string::npos) {
        instellingen = Opties.LaadGlobaal;
        continue;
      } else if ((!dinNaam.empty() && naam == dinNaam) || (!somNaam.empty() && naam == somNaam)) {
        U_basis::MaakMap(doel + "dinamo");
        pad = doel + "dinamo/" + naam;
      }
      // The first section for a path wins. A repeated one leaves nothing open, so its lines are
      // passed over instead of replacing the file.
      if (!geschreven.insert(pad).second) continue;
      uitPad = pad;
      open = true;
      vorigeGeschreven = false;
    } else if (open) {
      // Blank lines at the start of a section are dropped and a run of them becomes one: "", "a",
      // "", "", "b" is written as "a", "", "b".
      if (!r.empty()) {
        uit += r + Crlf;
        vorigeGeschreven = true;
      } else if (vorigeGeschreven) {
        uit += Crlf;
        vorigeGeschreven = false;
      }
    } else if (instellingen && !r.empty()) {
      // Splits at the first '=', so a value may contain one itself. A line without '=' is a key
      // with an empty value.
      size_t p = r.find('=');
      PasInstellingToe(r.substr(0, p), p == std::string::npos ? std::string() : r.substr(p + 1), Opties);
    }
  }
  // No section start follows the last file, so it is written here, before the result is returned.
  sluit();
  return gelukt;
}

bool HerstelContainer(const std::string& Container, const std::string& Naam, THerstelOpties Opties) {
  return VervangDatabase(Naam, [&](const std::string& map) {
    if (LeesBackup(Container, map, Opties)) return true;
    // The user's message from VervangDatabase is a general one; the log tells which container it
    // was.
    platform::LogRegel("Tf_bare: de back-up '" + Container + "' kan niet worden gelezen of uitgepakt");
    return false;
  });
}

bool VervangDatabase(const std::string& Naam, const std::function<bool(const std::string& NieuweMap)>& Vul) {
  if (!U_basis::IsEnkeleMapNaam(Naam) || platform::KleineLettersAscii(Naam) == "demo") {
    platform::Bericht("Deze naam is niet toegestaan!", platform::BerichtSoort::Fout);
    return false;
  }
  const std::string basis = ZonderSlash(u_varia::BasisDir);
  if (basis.empty() || !U_basis::MaakMap(basis)) {
    platform::Bericht("De databasedirectory '" + basis + "' kan niet worden aangemaakt.", platform::BerichtSoort::Fout);
    return false;
  }
  const std::string doel = platform::ZoekInMap(platform::MetSlash(basis), Naam);
  // Shows the reason and returns false, so a failing step can end the function in one statement.
  auto mislukt = [](const std::string& reden) {
    platform::Bericht("Het terugzetten van de backup is niet gelukt; de database is niet gewijzigd.\n\n" + reden,
                      platform::BerichtSoort::Fout);
    return false;
  };
  // The new folder starts with a dot, so the database lists never show it.
  QTemporaryDir nieuw(QString::fromStdString(basis) + "/.herstel-XXXXXX");
  if (!nieuw.isValid()) return mislukt(nieuw.errorString().toStdString());
  const std::string nieuwPad = nieuw.path().toStdString();
  std::error_code ec;
  // QTemporaryDir gives access to the owner only. This folder becomes the database folder itself,
  // so others get read access; a failure here does not stop the restore.
  fs::permissions(nieuwPad, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec, ec);
  if (!Vul(nieuwPad)) return mislukt("De bestanden kunnen niet worden gelezen of geschreven.");
  if (!fs::exists(doel, ec)) {
    // The new folder was made inside the databases folder, so a rename is enough and no files are
    // copied. Afterwards the temporary path no longer exists, and the clean-up of nieuw leaves the
    // renamed folder alone.
    fs::rename(nieuwPad, doel, ec);
    if (ec) return mislukt(ec.message());
    return true;
  }
  // The old folder steps aside, the new one takes its name; a failure puts
  // the old one back.
  QTemporaryDir opzij(QString::fromStdString(basis) + "/.oud-XXXXXX");
  if (!opzij.isValid()) return mislukt(opzij.errorString().toStdString());
  const std::string oudPad = opzij.path().toStdString() + "/" + BestandsNaam(doel);
  fs::rename(doel, oudPad, ec);
  if (ec) return mislukt(ec.message());
  fs::rename(nieuwPad, doel, ec);
  if (ec) {
    // Kept before the rename back, which overwrites ec with its own outcome.
    const std::string reden = ec.message();
    fs::rename(oudPad, doel, ec);
    return mislukt(reden);
  }
  // The replaced folder goes to the trash, as emptying a database does.
  opzij.setAutoRemove(false);
  const std::string opzijPad = opzij.path().toStdString();
  // When MaakMapLeeg reports failure, the set-aside folder is deleted outright, so no hidden
  // ".oud-" folder is left for it.
  if (!U_basis::MaakMapLeeg(opzijPad, true)) fs::remove_all(opzijPad, ec);
  return true;
}

}  // namespace u_f_bare
