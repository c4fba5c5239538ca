#pragma once
// The signal tables on a small database of their own (tests/signals/data/
// seinen): the ring layout with one placed signal (number 21, type 2) and a
// handful of aspects and signal types of several systems, plus a settings
// file in the database folder.
//
// Aspects: Dutch 1 Rood, 2 Groen, 3 Geel, 4 Geel knipper (picture N8BGE0K),
// 5 Richtingaanwijzer: uit, 6 Stop extra, 7 Beperkt extra, 8 Veilig extra;
// French 11 Rood, 12 Geel, 13 Groen, 14 Geel knipper, 15 Rijden op zicht;
// German 21 Sh1, 22 Hp0, 23 Hp2/Vr0; semaphore 31 Armsein veilig, 32 Bordes
// links. Signal types: 2 "Blok NL" (Rood, Groen, Geel blinking), 3
// "Koeienkop" (generated direction indicator, rows 3-7 without picture),
// 4 "Vreemd plaatje" (a picture code that does not read).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../app/databasehulp.h"
#include "../app/mdihulp.h"
#include "berichten.h"
#include "inifile.h"
#include "veilig.h"
#include "u_varfil.h"
#include "u_varia.h"

class SeinDatabaseTest : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  TestDatabase database{"seinen"};

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(database.Open({"zord.dba", "Blok.dba", "Baan.dba"}));
    u_varia::IniFile = std::make_unique<platform::TIniFile>(Map() + "zorv.dba");
  }
  void TearDown() override {
    platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
    u_varia::IniFile.reset();
  }
  static std::string Map() { return u_varia::BasisDir + "/" + u_varia::DatabaseNaam + "/"; }
  // The line of a record in zord.dba (without CR LF), "" when absent.
  static std::string SeinBestandRegel(const std::string& begin) {
    auto inhoud = platform::LeesBestand(Map() + "zord.dba");
    if (!inhoud) return {};
    const std::string& s = *inhoud;
    size_t p = 0;
    while (p < s.size()) {
      size_t e = s.find("\r\n", p);
      if (e == std::string::npos) e = s.size();
      std::string regel = s.substr(p, e - p);
      if (regel.rfind(begin + "\t", 0) == 0) return regel;
      p = e + 2;
    }
    return {};
  }
  static u_varfil::TFileSein* SeinType(int32_t id) { return u_varfil::ZoekRecord(id, u_varfil::LijstSein); }
  static u_varfil::TFileSeBe* SeinStandRec(int32_t id) { return u_varfil::ZoekRecord(id, u_varfil::LijstSebe); }
};
