#pragma once
// A database folder in a temporary folder, opened as the current database,
// with the messages of loading caught.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <memory>
#include <string>

#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "tijdelijkemap.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "veilig.h"

namespace testhulp {

class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varia::BasisDir = map_.Pad() + "databases";
    u_varia::DatabaseNaam = "proef";
    u_varia::DemoDatabase = false;
    u_varia::DigitaalSysteem = 0;
    u_varia::HerstelModus = false;
    u_varia::LnOnlyDcc28 = false;
    u_varia::IniFile.reset();
    QDir().mkpath(QString::fromStdString(Map()));
  }
  void TearDown() override {
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    u_varia::HerstelModus = false;
    platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  }

  std::string Map() const { return u_varia::BasisDir + "/proef/"; }
  std::string ZordPad() const { return Map() + "zord.dba"; }

  // Puts a fixture file of tests/database/data/<naam>/ in the database folder.
  void Kopieer(const std::string& naam, const std::string& doel = "zord.dba") {
    std::string bron = std::string(ZORV_TEST_DATA) + "/" + naam;
    auto inhoud = platform::LeesBestand(bron);
    ASSERT_TRUE(inhoud) << bron;
    Schrijf(*inhoud, doel);
  }
  void Schrijf(const std::string& inhoud, const std::string& doel = "zord.dba") {
    ASSERT_TRUE(platform::SchrijfBestandVeilig(Map() + doel, inhoud));
  }
  std::string Bestand() const { return platform::LeesBestand(ZordPad()).value_or(""); }

  void Laad() {
    if (!vanger_) vanger_ = std::make_unique<platform::BerichtVanger>();
    u_varfil::LeesAlleFiles();
  }
  // Open "zorv.ini" of the database as the per-database settings.
  void OpenIni() { u_varia::IniFile = std::make_unique<platform::TIniFile>(Map() + "zorv.ini"); }

  TijdelijkeMap map_;
  std::unique_ptr<platform::BerichtVanger> vanger_;
};

}  // namespace testhulp
