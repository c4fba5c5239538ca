#pragma once
// The shipped demo database in the tests: where the committed files are, and
// every file of a folder with its bytes.
#include <QDirIterator>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <vector>
#include <memory>
#include <string>

#include "U_basis.h"
#include "inifile.h"
#include "mappen.h"
#include "tijdelijkemap.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "veilig.h"

namespace demo {

// The committed demo folder of the source tree, ending in '/'.
// The path is cleaned first: a test folder without a data folder of its own
// cannot be passed through.
inline std::string BronMap() {
  return QDir::cleanPath(QString(ZORV_TEST_DATA) + "/../../../demo").toStdString() + "/";
}

// Every file below Map (relative path -> bytes).
inline std::map<std::string, std::string> Bestanden(const std::string& Map) {
  std::map<std::string, std::string> uit;
  const QString basis = QString::fromStdString(Map);
  QDirIterator it(basis, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString pad = it.next();
    auto inhoud = platform::LeesBestand(pad.toStdString());
    uit[QDir(basis).relativeFilePath(pad).toStdString()] = inhoud ? *inhoud : std::string("<onleesbaar>");
  }
  return uit;
}

// Every file of Bron written below Map (folders made as needed; Map ends in
// '/'). Call under ASSERT_NO_FATAL_FAILURE.
inline void SchrijfKopie(const std::string& Bron, const std::string& Map) {
  for (const auto& [naam, inhoud] : Bestanden(Bron)) {
    const std::string pad = Map + naam;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(QString::fromStdString(pad)).absolutePath())) << pad;
    ASSERT_TRUE(platform::SchrijfBestandVeilig(pad, inhoud)) << pad;
  }
}

// The files of Bron (the demo's) made the ordinary database Naam in the
// folder BasisDir and chosen: the tables closed first, the copy written, its
// settings file opened. Map gets the database folder, ending in '/'. The
// tables are not read, so a test can change a file first. The demo itself
// refuses every change; a copy under another name takes them. Call under
// ASSERT_NO_FATAL_FAILURE.
inline void OpenKopieAls(const std::string& Bron, const std::string& BasisDir, const std::string& Naam,
                         std::string& Map) {
  u_varfil::SluitAlleFiles();
  u_varia::IniFile.reset();
  u_varia::BasisDir = BasisDir;
  u_varia::DatabaseNaam = Naam;
  u_varia::DemoDatabase = false;
  Map = BasisDir + "/" + Naam + "/";
  ASSERT_NO_FATAL_FAILURE(SchrijfKopie(Bron, Map));
  u_varia::IniFile = std::make_unique<platform::TIniFile>(Map + "zorv.ini");
}

// The demo installed and opened as the program opens it: the committed files
// lie read-only in a temporary program folder as "DemoDB/", the demo
// database is chosen, its writable copy in a temporary data folder filled and
// its settings file and tables read. When it goes, the tables and the
// settings file are closed and the folders put back.
class OpenDemo {
 public:
  OpenDemo() {
    platform::ZetProgrammaMap(programma_.Pad());
    platform::ZetGebruikersDataMap(gebruiker_.Pad());
    u_varia::BasisDir = gebruiker_.Pad() + "databases";
    u_varia::DatabaseNaam = "Demo";
  }
  ~OpenDemo() {
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    ZetAlleenLezen(false);
    platform::ZetProgrammaMap("");
    platform::ZetGebruikersDataMap("");
    u_varia::BasisDir = basisDir_;
    u_varia::DatabaseNaam = databaseNaam_;
    u_varia::DemoDatabase = false;
  }
  OpenDemo(const OpenDemo&) = delete;
  OpenDemo& operator=(const OpenDemo&) = delete;

  // The shipped files beside the program, ending in '/'.
  std::string Verzonden() const { return programma_.Pad() + "DemoDB/"; }
  // The database folder (the writable copy), ending in '/'.
  std::string Map() const { return map_; }
  // Installs the committed files and opens the demo (call under ASSERT_NO_FATAL_FAILURE).
  void Open() {
    for (const auto& [naam, inhoud] : Bestanden(BronMap())) programma_.Schrijf("DemoDB/" + naam, inhoud);
    ZetAlleenLezen(true);
    u_varia::DemoDatabase = true;
    map_ = U_basis::GeefDatabaseMap("Demo", true);
    ASSERT_TRUE(platform::BestaatBestand(map_ + "zord.dba")) << map_;
    u_varia::IniFile = std::make_unique<platform::TIniFile>(map_ + "zorv.ini");
    u_varfil::LeesAlleFiles();
  }

 private:
  // Every shipped file and folder read-only, as installed (or writable again).
  void ZetAlleenLezen(bool aan) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path map = Verzonden();
    if (!fs::exists(map, ec)) return;
    std::vector<fs::path> alle{map};
    for (const auto& e : fs::recursive_directory_iterator(map, ec)) alle.push_back(e.path());
    for (const fs::path& p : alle) {
      const fs::perms lezen =
          fs::is_directory(p, ec) ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_read;
      fs::permissions(p, aan ? lezen : lezen | fs::perms::owner_write, ec);
    }
  }

  std::string basisDir_ = u_varia::BasisDir, databaseNaam_ = u_varia::DatabaseNaam;
  testhulp::TijdelijkeMap programma_, gebruiker_;
  std::string map_;
};

// Every file of Map has the bytes it has in Verwacht, and no file more or less
// (files named in Behalve are left out of the comparison).
inline void VergelijkBestanden(const std::map<std::string, std::string>& Verwacht, const std::string& Map,
                               const std::set<std::string>& Behalve = {}) {
  auto echt = Bestanden(Map);
  for (const std::string& naam : Behalve) echt.erase(naam);
  std::vector<std::string> a, b;
  for (const auto& [naam, inhoud] : Verwacht) a.push_back(naam);
  for (const auto& [naam, inhoud] : echt) b.push_back(naam);
  EXPECT_EQ(b, a);
  for (const auto& [naam, inhoud] : Verwacht) {
    auto it = echt.find(naam);
    if (it != echt.end()) {
      EXPECT_EQ(it->second, inhoud) << naam;
    }
  }
}

}  // namespace demo
