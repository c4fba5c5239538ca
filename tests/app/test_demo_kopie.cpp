// The demo database is used from a writable copy in the data folder: the
// files shipped beside the program are copied there when the copy is missing
// or holds no "zord.dba", and are never written, also when they are
// read-only.
#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>
#include <memory>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "demohulp.h"
#include "mappen.h"
#include "mdihulp.h"
#include "tijdelijkemap.h"
#include "u_f_baov.h"
#include "u_lok.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace {

namespace fs = std::filesystem;

class DemoKopie : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ZetGebruikersDataMap(gebruiker.Pad());
    platform::ZetProgrammaMap(programma.Pad());
    u_varia::BasisDir = gebruiker.Pad() + "db";
    u_varia::DatabaseNaam.clear();
    u_varia::DemoDatabase = false;
    u_varia::BasisDirSleutel = "basisdir";
    // The program folder as installed: the shipped demo, read-only.
    for (const auto& [naam, inhoud] : verzonden) programma.Schrijf("DemoDB/" + naam, inhoud);
    MaakAlleenLezen(true);
  }
  void TearDown() override {
    MaakAlleenLezen(false);
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    platform::ZetGebruikersDataMap("");
    platform::ZetProgrammaMap("");
    u_varia::BasisDir = basisDir;
    u_varia::DatabaseNaam = databaseNaam;
    u_varia::DemoDatabase = false;
  }

  // Every file and folder of the shipped demo read-only (or writable again).
  void MaakAlleenLezen(bool aan) {
    const fs::path map = programma.Pad() + "DemoDB";
    std::error_code ec;
    std::vector<fs::path> alle{map};
    for (const auto& e : fs::recursive_directory_iterator(map, ec)) alle.push_back(e.path());
    for (const fs::path& p : alle) {
      const bool isMap = fs::is_directory(p, ec);
      const fs::perms lezen = isMap ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_read;
      fs::permissions(p, aan ? lezen : lezen | fs::perms::owner_write, ec);
    }
  }
  std::string DataMap() const {
    return gebruiker.Pad() + "morvakin/" + platform::KleineLetters(platform::ProgrammaNaam()) + "/";
  }
  std::string Kopie() const { return DataMap() + "DemoDB/"; }
  // The data folder holds the copy and nothing left over from filling it.
  void GeenRestanten() {
    for (const auto& e : fs::directory_iterator(DataMap())) {
      const std::string naam = e.path().filename().string();
      EXPECT_TRUE(naam == "DemoDB" || naam == "zorv.dba") << naam;
    }
  }
  // The program folder is exactly as installed.
  void ProgrammaOngewijzigd() {
    demo::VergelijkBestanden(verzonden, programma.Pad() + "DemoDB/");
    std::vector<std::string> inhoud;
    for (const auto& e : fs::directory_iterator(programma.Pad())) inhoud.push_back(e.path().filename().string());
    EXPECT_EQ(inhoud, std::vector<std::string>{"DemoDB"});
  }

  const std::map<std::string, std::string> verzonden = demo::Bestanden(demo::BronMap());
  std::string basisDir = u_varia::BasisDir, databaseNaam = u_varia::DatabaseNaam;
  testhulp::TijdelijkeMap gebruiker;
  testhulp::TijdelijkeMap programma;
};

TEST_F(DemoKopie, TheShippedFilesAreCopiedToTheDataFolderAndNeverWritten) {
  ASSERT_GE(verzonden.size(), 5u);
  platform::BerichtVanger vanger;
  EXPECT_EQ(U_basis::GeefDatabaseMap("Demo", true), Kopie());
  demo::VergelijkBestanden(verzonden, Kopie());
  GeenRestanten();
  // The copy can be written, whatever the shipped files allow.
  for (const auto& [naam, inhoud] : verzonden) {
    const fs::perms p = fs::status(Kopie() + naam).permissions();
    EXPECT_NE(p & fs::perms::owner_write, fs::perms::none) << naam;
  }
  ProgrammaOngewijzigd();
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

TEST_F(DemoKopie, ACopyWithoutMainFileIsFilledAgainAndAUsedCopyIsKept) {
  struct Geval {
    const char* naam;
    std::map<std::string, std::string> voor;  // the copy before; empty map: an empty folder
    bool bestaat;                             // false: no copy at all
    bool gevuld;                              // afterwards the shipped files
  };
  const std::string gebruikt = "LOKO1\tArend\t\r\n";
  const Geval gevallen[] = {
      {"geen kopie", {}, false, true},
      {"lege map", {}, true, true},
      {"zonder zord.dba", {{"zorv.ini", "[Instellingen]\r\n"}, {"Baan.dba", ""}}, true, true},
      {"in gebruik", {{"zord.dba", gebruikt}}, true, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    std::error_code ec;
    fs::remove_all(Kopie(), ec);
    if (g.bestaat) {
      ASSERT_TRUE(U_basis::MaakMap(Kopie()));
    }
    for (const auto& [naam, inhoud] : g.voor) ASSERT_TRUE(platform::SchrijfBestandVeilig(Kopie() + naam, inhoud));
    EXPECT_EQ(U_basis::GeefDatabaseMap("Demo", true), Kopie());
    if (g.gevuld)
      demo::VergelijkBestanden(verzonden, Kopie());
    else
      demo::VergelijkBestanden(g.voor, Kopie());
    GeenRestanten();
  }
  ProgrammaOngewijzigd();
}

// When the copy cannot be made (here a file stands where the data folder
// should be) the failure is logged, nothing is written beside the program,
// and the demo is not opened from the shipped folder.
TEST_F(DemoKopie, ACopyThatCannotBeMadeIsLoggedAndTheShippedFilesStayUnused) {
  std::error_code ec;
  fs::remove_all(gebruiker.Pad() + "morvakin", ec);
  gebruiker.Schrijf("morvakin", "geen map");
  platform::BerichtVanger vanger;
  EXPECT_EQ(U_basis::GeefDatabaseMap("Demo", true), Kopie());
  EXPECT_FALSE(platform::BestaatMap(Kopie()));
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  ASSERT_EQ(vanger.logregels.size(), 1u);
  EXPECT_EQ(vanger.logregels[0].rfind("De demodatabase kon niet worden gekopieerd naar " + DataMap() + "DemoDB", 0), 0u)
      << vanger.logregels[0];
  ProgrammaOngewijzigd();
}

// A start on the demo database chooses it without a message, reads it and
// builds the model; closing leaves the copy as it was filled and the shipped
// files untouched.
TEST_F(DemoKopie, AStartAndACloseOnTheDemoChangeNoFile) {
  platform::BerichtVanger vanger;
  StandaardInstellingen standaard;
  LopendeKlok klok;
  ASSERT_TRUE(U_basis::KiesDatabase(std::nullopt));
  EXPECT_TRUE(u_varia::DemoDatabase);
  EXPECT_EQ(u_varia::DatabaseNaam, "Demo");
  u_varia::DemoDatabase = true;  // the defaults of the run settings cleared it
  u_varia::IniFile = std::make_unique<platform::TIniFile>(Kopie() + "zorv.ini");
  u_varfil::LeesAlleFiles();
  u_f_baov::RegistreerBaanoverzicht();
  {
    auto mdi = std::make_unique<TestMdi>();
    mdi->Aanmaken_Blokgegevens();
    mdi->Aanmaken_Locomotieven();
    EXPECT_EQ(mdi->Blokken.size(), 12u);
    EXPECT_EQ(mdi->LokRijen.size(), 3u);
    // The test window leaves the run records to its owner: here that is us.
    u_lok::VrijgevenLokRijen(mdi->Model());
  }
  u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
  u_varfil::SluitAlleFiles();
  u_varia::IniFile.reset();
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  demo::VergelijkBestanden(verzonden, Kopie());
  ProgrammaOngewijzigd();
}

}  // namespace
