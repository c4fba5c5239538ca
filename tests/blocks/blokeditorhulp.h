#pragma once
// A database folder with a block file and a main database file, opened as the
// current database, and a block editor on it without a main window. Messages
// are caught by a BerichtVanger.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <memory>
#include <string>

#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "tijdelijkemap.h"
#include "u_f_blok.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "veilig.h"

namespace blokhulp {

inline std::string Regel(std::initializer_list<std::string> Velden) {
  std::string r;
  for (const std::string& v : Velden) r += v + "\t";
  return r + "\r\n";
}

class BlokEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varia::BasisDir = map_.Pad() + "databases";
    u_varia::DatabaseNaam = "proef";
    u_varia::DemoDatabase = false;
    u_varia::DigitaalSysteem = 0;
    u_varia::BlokSysteem = false;
    u_varia::IsWdqDatabase = false;
    u_varia::BaanOh = 2;
    u_varia::BlokConversieStand = "0";
    u_varia::StartBlokkade = "0";
    QDir().mkpath(QString::fromStdString(Map()));
    vanger_ = std::make_unique<platform::BerichtVanger>();
  }
  void TearDown() override {
    editor_.reset();
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  }

  std::string Map() const { return u_varia::BasisDir + "/proef/"; }
  static std::string Fixture(const std::string& Naam) {
    return platform::LeesBestand(std::string(ZORV_TEST_DATA) + "/" + Naam).value_or("");
  }
  void Schrijf(const std::string& Naam, const std::string& Inhoud) {
    ASSERT_TRUE(platform::SchrijfBestandVeilig(Map() + Naam, Inhoud));
  }
  std::string Lees(const std::string& Naam) const { return platform::LeesBestand(Map() + Naam).value_or(""); }

  // The fixture database "editor" with Blok (when given) in place of its block file.
  void Database(const std::string& Blok = {}) {
    Schrijf("zord.dba", Fixture("editor/zord.dba"));
    Schrijf("Blok.dba", Blok.empty() ? Fixture("editor/Blok.dba") : Blok);
    u_varia::IniFile = std::make_unique<platform::TIniFile>(Map() + "zorv.ini");
    u_varfil::LeesAlleFiles();
  }
  u_f_blok::Tf_blok& Open() {
    editor_ = std::make_unique<u_f_blok::Tf_blok>(nullptr, nullptr, Map());
    editor_->resize(600, 400);
    editor_->show();
    QApplication::processEvents();
    return *editor_;
  }
  u_f_blok::TBlokOH* Blok(int Id) const { return editor_->ZoekBlok(Id); }

  testhulp::TijdelijkeMap map_;
  std::unique_ptr<platform::BerichtVanger> vanger_;
  std::unique_ptr<u_f_blok::Tf_blok> editor_;
};

}  // namespace blokhulp
