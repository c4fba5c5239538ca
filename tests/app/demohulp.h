#pragma once
// The shipped demo database in the tests: where the committed files are, and
// every file of a folder with its bytes.
#include <QDirIterator>
#include <QDir>
#include <gtest/gtest.h>

#include <map>
#include <vector>
#include <memory>
#include <string>

#include "inifile.h"
#include "tijdelijkemap.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "veilig.h"

namespace demo {

// The committed demo folder of the source tree, ending in '/'.
inline std::string BronMap() { return std::string(ZORV_TEST_DATA) + "/../../../demo/"; }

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

// The demo copied into a temporary databases folder and opened as the
// program opens a database: its settings file and its tables read. When it
// goes, the tables and the settings file are closed and the folder settings
// put back.
class OpenDemo {
 public:
  OpenDemo() {
    u_varia::BasisDir = map_.Pad() + "databases";
    u_varia::DatabaseNaam = "Demo";
    u_varia::DemoDatabase = false;
  }
  ~OpenDemo() {
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    u_varia::BasisDir = basisDir_;
    u_varia::DatabaseNaam = databaseNaam_;
  }
  OpenDemo(const OpenDemo&) = delete;
  OpenDemo& operator=(const OpenDemo&) = delete;

  // The database folder, ending in '/'.
  std::string Map() const { return u_varia::BasisDir + "/Demo/"; }
  // Copies the committed files and reads the tables (call under ASSERT_NO_FATAL_FAILURE).
  void Open() {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Map() + "locdb")));
    for (const auto& [naam, inhoud] : Bestanden(BronMap()))
      ASSERT_TRUE(platform::SchrijfBestandVeilig(Map() + naam, inhoud)) << naam;
    u_varia::IniFile = std::make_unique<platform::TIniFile>(Map() + "zorv.ini");
    u_varfil::LeesAlleFiles();
  }

 private:
  std::string basisDir_ = u_varia::BasisDir, databaseNaam_ = u_varia::DatabaseNaam;
  testhulp::TijdelijkeMap map_;
};

// Every file of Map has the bytes it has in Verwacht, and no file more or less.
inline void VergelijkBestanden(const std::map<std::string, std::string>& Verwacht, const std::string& Map) {
  const auto echt = Bestanden(Map);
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
