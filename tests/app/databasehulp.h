#pragma once
// A layout database of the test data opened as the program opens one: its
// files are copied to a temporary databases folder, which becomes the
// program's, and the tables are read. When it goes, the tables are closed and
// the folder settings put back.
#include <gtest/gtest.h>

#include <QDir>
#include <initializer_list>
#include <string>

#include "inifile.h"
#include "tijdelijkemap.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "veilig.h"

class TestDatabase {
 public:
  // Naam: the folder under the test data, and the database's name.
  explicit TestDatabase(std::string naam) : naam_(std::move(naam)) {
    u_varia::BasisDir = map_.Pad() + "databases";
    u_varia::DatabaseNaam = naam_;
    u_varia::IniFile.reset();
    u_varia::Uitgebreid = false;
    u_varia::BlokSysteem = false;
    u_varia::AdresControle = false;
    u_varia::AdresUniek = false;
    u_varia::Dec63Stop = 0;
  }
  ~TestDatabase() {
    u_varfil::SluitAlleFiles();
    u_varia::BasisDir = basisDir_;
    u_varia::DatabaseNaam = databaseNaam_;
  }
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  // Copies Bestanden and reads the tables (call under ASSERT_NO_FATAL_FAILURE).
  void Open(std::initializer_list<const char*> bestanden) {
    const std::string doel = u_varia::BasisDir + "/" + u_varia::DatabaseNaam + "/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(doel)));
    for (const char* naam : bestanden) {
      auto inhoud = platform::LeesBestand(std::string(ZORV_TEST_DATA) + "/" + naam_ + "/" + naam);
      ASSERT_TRUE(inhoud) << naam;
      ASSERT_TRUE(platform::SchrijfBestandVeilig(doel + naam, *inhoud));
    }
    u_varfil::LeesAlleFiles();
  }

 private:
  std::string basisDir_ = u_varia::BasisDir, databaseNaam_ = u_varia::DatabaseNaam;
  testhulp::TijdelijkeMap map_;
  std::string naam_;
};
