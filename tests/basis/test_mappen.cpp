// Folders, the program-wide settings file, the database version test and the
// choice of the database at start, with the data folder and the program
// folder in temporary folders.
#include <gtest/gtest.h>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "tijdelijkemap.h"
#include "u_varia.h"
#include "veilig.h"

namespace {

using U_basis::TInstellingWaarde;

// Gives each test an empty data folder and an empty program folder, and puts the program-wide
// variables that the tests depend on back to a known state. No settings file exists until a test
// writes one or calls code that does. The helpers write files directly, so the code under test is
// checked against known bytes instead of against its own output.
class MappenEnInstellingen : public ::testing::Test {
 protected:
  // The code under test keeps its state in globals, so leftovers of an earlier test must go.
  // BasisDirSleutel is among them because StartInstellingen(true) changes it to "basisdir93".
  // Flags such as AutoStart are not reset here; a test that checks them has the settings read
  // first.
  void SetUp() override {
    platform::ZetGebruikersDataMap(gebruiker.Pad());
    platform::ZetProgrammaMap(programma.Pad());
    u_varia::BasisDir.clear();
    u_varia::DatabaseNaam.clear();
    u_varia::DemoDatabase = false;
    u_varia::BasisDirSleutel = "basisdir";
    u_varia::NetwerkModus = false;
  }
  // The two function hooks may hold references to local variables of the finished test, so they
  // are dropped here. Clearing the program version undoes the one set in VersionTexts; the other
  // tests count on 9.3.
  void TearDown() override {
    platform::ZetGebruikersDataMap("");
    platform::ZetProgrammaMap("");
    U_basis::IsDatabaseMapFunctie = nullptr;
    U_basis::KopieerDatabaseFunctie = nullptr;
    U_basis::ZetProgrammaVersie(std::nullopt);
    u_varia::NetwerkModus = false;
  }

  // The data folder as the rule gives it for this test program.
  std::string DataMap() const {
    // Put together by hand, so that BepaalDataMap can be compared with it. The path ends in a
    // slash, and the folder itself is not created here.
    return gebruiker.Pad() + "morvakin/" + platform::KleineLetters(platform::ProgrammaNaam()) + "/";
  }
  // Gives the raw bytes of the settings file, so tests can check the stored spelling. A missing
  // file gives an empty string, the same as an empty file.
  std::string Instellingen() const {
    auto inhoud = platform::LeesBestand(DataMap() + "zorv.dba");
    return inhoud ? *inhoud : std::string();
  }
  // Replaces the whole file, so settings from an earlier call are gone. The folder is made first
  // because the data folder need not exist yet at this point.
  void SchrijfInstellingen(const std::string& inhoud) const {
    U_basis::MaakMap(DataMap());
    platform::SchrijfBestandVeilig(DataMap() + "zorv.dba", inhoud);
  }
  // A database below BasisDir with the given "ZorvVer" and "ZorvVerKon".
  void MaakDatabase(const std::string& naam, const std::string& versie, const std::string& kon) {
    // BasisDir must be set before this, because SetUp empties it and the path would then start at
    // the root. The control value is written as given, so a test can store one that does not fit
    // the version. An empty version leaves both keys out.
    std::string map = u_varia::BasisDir + "/" + naam;
    U_basis::MaakMap(map);
    std::string ini = "[Instellingen]\r\n";
    if (!versie.empty()) ini += "ZorvVer=" + versie + "\r\nZorvVerKon=" + kon + "\r\n";
    platform::SchrijfBestandVeilig(map + "/zorv.ini", ini);
  }
  // Stores the control value that belongs to the version, as in a database nobody changed by hand.
  void MaakDatabase(const std::string& naam, const std::string& versie) {
    MaakDatabase(naam, versie, U_basis::BerekenVersieControle(versie));
  }
  // To be called before MaakDatabase. The folder lies inside the temporary user folder and
  // BasisDir has no slash at its end, as the helpers add one themselves.
  void BasisInTijdelijkeMap() {
    u_varia::BasisDir = gebruiker.Pad() + "db";
    U_basis::MaakMap(u_varia::BasisDir);
  }

  testhulp::TijdelijkeMap gebruiker;
  testhulp::TijdelijkeMap programma;
};

// The folder "/srv/zorv/db" need not exist: a name without a matching folder is simply joined to
// BasisDir. With the demo flag set, BasisDir plays no part in the result.
TEST_F(MappenEnInstellingen, DataFolderAndDatabaseFolders) {
  EXPECT_EQ(U_basis::BepaalDataMap(), DataMap());
  EXPECT_EQ(U_basis::BepaalDataMap("OUD"), DataMap());
  u_varia::BasisDir = "/srv/zorv/db";
  EXPECT_EQ(U_basis::GeefDatabaseMap("Mijn", false), "/srv/zorv/db/Mijn/");
  // The demo database is used from its copy in the data folder.
  EXPECT_EQ(U_basis::GeefDatabaseMap("Demo", true), DataMap() + "DemoDB/");
  // An existing folder spelled in another letter case is found.
  BasisInTijdelijkeMap();
  // The name is asked for in small letters below, and the result carries the spelling found on
  // disk. This matters on file systems where letter case counts.
  U_basis::MaakMap(u_varia::BasisDir + "/EigenData");
  EXPECT_EQ(U_basis::GeefDatabaseMap("eigendata", false), u_varia::BasisDir + "/EigenData/");
  // MaakMap creates the whole path.
  EXPECT_TRUE(U_basis::MaakMap(gebruiker.Pad() + "a/b/c"));
  EXPECT_TRUE(platform::BestaatMap(gebruiker.Pad() + "a/b/c"));
}

// Compares the table of keys with the program's own list from two sides: each row must give its
// default, and the sizes must match. A setting added to the program without a row here makes the
// size check fail.
TEST_F(MappenEnInstellingen, EveryKeyHasItsDefaultWhenTheFileIsMissing) {
  struct Geval { const char* sectie; const char* sleutel; TInstellingWaarde waarde; };
  const Geval gevallen[] = {
      {"Alg", "dbnaam", std::string("Demo")},   {"Alg", "basisdir", std::string()},
      {"Alg", "database", std::string("c:\\")}, {"Alg", "autostart", false},
      {"Alg", "ShowHint", true},                {"Alg", "noscrnsave", true},
      {"Alg", "createall", false},              {"Alg", "autoopb", false},
      {"Alg", "baanfg", true},                  {"Alg", "nocommprt", false},
      {"Alg", "meldwin", false},                {"Alg", "prscale", false},
      {"Alg", "comlog", false},                 {"Alg", "markinactief", false},
      {"Alg", "reccount", false},               {"Alg", "cyclustune", false},
      {"Alg", "rijwinopen", false},             {"Alg", "zetpcuit", false},
      {"Alg", "opstelnegeer", false},           {"Alg", "autobck", std::string()},
      {"Alg", "bckuniek", true},                {"Alg", "bckstand", false},
      {"Alg", "htmlexport", std::string()},     {"Alg", "htmluniek", true},
      {"Alg", "htmlclear", 1},                  {"Alg", "mute", false},
      {"Alg", "nosmoke", false},                {"Alg", "noklok", false},
      {"Alg", "BackupDir", std::string()},      {"Alg", "BackupSave", true},
      {"Alg", "BackupSoort", std::string("D")}, {"Alg", "BackupSort", 0},
      {"StartForms", "drgl", false},
  };
  // Called without a default, LeesInstelling has to take it from the program's list. The kind of
  // the value counts too: htmlclear is the integer 1, whereas bckuniek is the boolean true.
  for (const Geval& g : gevallen)
    EXPECT_EQ(U_basis::LeesInstelling(g.sectie, g.sleutel), g.waarde) << g.sleutel;
  EXPECT_EQ(U_basis::ProgrammaInstellingen().size(), std::size(gevallen));
  // A key outside the list has no default to fall back on and raises. With a default from the
  // caller an unknown key is accepted, as the test with "ontbreekt" shows.
  EXPECT_THROW(U_basis::LeesInstelling("Alg", "bestaatniet"), std::invalid_argument);

  // The globals take the same defaults, whatever they held before.
  struct Vlag { bool* var; bool standaard; const char* naam; };
  using namespace u_varia;
  const Vlag vlaggen[] = {
      {&AutoStart, false, "AutoStart"},   {&NoScrnSave, true, "NoScrnSave"},
      {&CreateAll, false, "CreateAll"},   {&AutoOpb, false, "AutoOpb"},
      {&BaanFg, true, "BaanFg"},          {&NoCommPrt, false, "NoCommPrt"},
      {&MeldWin, false, "MeldWin"},       {&PrScale, false, "PrScale"},
      {&MarkInactief, false, "MarkInactief"}, {&RecCount, false, "RecCount"},
      {&CyclusTune, false, "CyclusTune"}, {&RijWinOpen, false, "RijWinOpen"},
      {&ZetPcUit, false, "ZetPcUit"},     {&OpstelNegeer, false, "OpstelNegeer"},
      {&BckUniek, true, "BckUniek"},      {&BckStand, false, "BckStand"},
      {&HtmlUniek, true, "HtmlUniek"},    {&StartDrgl, false, "StartDrgl"},
  };
  // Each flag starts at the opposite of its default, so one that LeesAlgInstellingen leaves alone
  // shows up as a failure. The texts and HtmlClear below get odd values for the same reason.
  for (const Vlag& v : vlaggen) *v.var = !v.standaard;
  AutoBck = HtmlExport = "x";
  HtmlClear = 7;
  U_basis::LeesAlgInstellingen();
  for (const Vlag& v : vlaggen) EXPECT_EQ(*v.var, v.standaard) << v.naam;
  EXPECT_EQ(AutoBck, "");
  EXPECT_EQ(HtmlExport, "");
  EXPECT_EQ(HtmlClear, 1);
}

// Looks at the raw file first and then reads the values back, so an error made the same way in
// writing and reading would still show.
TEST_F(MappenEnInstellingen, ValuesAreStoredAsTextIntegerAndOneOrZero) {
  U_basis::SchrijfInstelling("Alg", "autostart", true);
  U_basis::SchrijfInstelling("Alg", "ShowHint", false);
  U_basis::SchrijfInstelling("Alg", "htmlclear", 2);
  U_basis::SchrijfInstelling("Alg", "autobck", "/back-up");
  std::string bestand = Instellingen();
  EXPECT_NE(bestand.find("autostart=1"), std::string::npos) << bestand;
  EXPECT_NE(bestand.find("ShowHint=0"), std::string::npos) << bestand;
  EXPECT_NE(bestand.find("htmlclear=2"), std::string::npos) << bestand;
  EXPECT_NE(bestand.find("autobck=/back-up"), std::string::npos) << bestand;

  // The globals do not follow SchrijfInstelling by themselves in this test; the read carries the
  // stored values into them.
  U_basis::LeesAlgInstellingen();
  EXPECT_TRUE(u_varia::AutoStart);
  EXPECT_EQ(u_varia::HtmlClear, 2);
  EXPECT_EQ(u_varia::AutoBck, "/back-up");
  // Keys without regard to letter case; any non-zero integer is true.
  SchrijfInstellingen("[alg]\r\nSHOWHINT=0\r\nautostart=5\r\n");
  // The default passed in is the opposite of what the file says, so the answer must come from the
  // file. The section is written "[alg]" and still matches "Alg".
  EXPECT_FALSE(U_basis::LeesInstelling("Alg", "ShowHint", true));
  EXPECT_TRUE(U_basis::LeesInstelling("Alg", "autostart", false));
  // A value read as another kind than it was written.
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "autostart", TInstellingWaarde(std::string()), U_basis::isTekst),
            TInstellingWaarde(std::string("5")));
  // The key is missing, so the boolean default is used and turned into the kind asked for: true
  // becomes the integer 1.
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "ontbreekt", TInstellingWaarde(true), U_basis::isGetal),
            TInstellingWaarde(1));
}

// An empty dbnaam would leave no database to open, so the default takes its place. For BackupSoort
// an empty text is a real value and is returned as it is, even though the caller passed "D".
TEST_F(MappenEnInstellingen, OnlyAnEmptyDatabaseNameCountsAsAbsent) {
  SchrijfInstellingen("[Alg]\r\ndbnaam=\r\nBackupSoort=\r\n");
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "dbnaam", "Demo"), "Demo");
  // The exception must hold for any spelling of section and key, not just for the one used in the
  // file.
  EXPECT_EQ(U_basis::LeesInstelling("ALG", "DbNaam", "Demo"), "Demo");
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "BackupSoort", "D"), "");
}

// With createall on, drgl=1 in the file has no effect and StartDrgl is false. The value itself
// stays in the file: once createall is written as 0, the next read gives true without drgl being
// written again.
TEST_F(MappenEnInstellingen, StartFormsIsReadOnlyWithoutCreateAll) {
  SchrijfInstellingen("[Alg]\r\ncreateall=1\r\n[StartForms]\r\ndrgl=1\r\n");
  U_basis::LeesAlgInstellingen();
  EXPECT_TRUE(u_varia::CreateAll);
  EXPECT_FALSE(u_varia::StartDrgl);
  U_basis::SchrijfInstelling("Alg", "createall", false);
  U_basis::LeesAlgInstellingen();
  EXPECT_TRUE(u_varia::StartDrgl);
}

TEST_F(MappenEnInstellingen, NetworkKeysPerDatabaseOnlyInNetworkMode) {
  // Nothing is stored yet, so these are the built-in values.
  U_basis::TNetwerkInstellingen standaard = U_basis::LeesNetwerkInstellingen("Baan");
  EXPECT_EQ(standaard.Server, "");
  EXPECT_EQ(standaard.Poort, 5000);
  EXPECT_EQ(standaard.AanvraagMs, 500);
  EXPECT_EQ(standaard.ControleMs, 0);
  EXPECT_EQ(standaard.Afsluiten, 0);

  // The values go in the order server, port, request time, control time, closing, and land under
  // the prefixes NM, NP, NR, NC and NA followed by the database name. Writing works with network
  // mode off; the mode matters for reading.
  U_basis::SchrijfNetwerkInstellingen("Baan", {"server1", 5001, 2000, 3000, 1});
  std::string bestand = Instellingen();
  for (const char* regel : {"NM_Baan=server1", "NP_Baan=5001", "NR_Baan=2000", "NC_Baan=3000", "NA_Baan=1"})
    EXPECT_NE(bestand.find(regel), std::string::npos) << regel;
  // Without network mode the defaults are used.
  EXPECT_EQ(U_basis::LeesNetwerkInstellingen("Baan").Poort, 5000);
  u_varia::NetwerkModus = true;
  U_basis::TNetwerkInstellingen w = U_basis::LeesNetwerkInstellingen("Baan");
  EXPECT_EQ(w.Server, "server1");
  EXPECT_EQ(w.Poort, 5001);
  EXPECT_EQ(w.AanvraagMs, 2000);
  EXPECT_EQ(w.ControleMs, 3000);
  EXPECT_EQ(w.Afsluiten, 1);
  // The name is part of the key, so the port 5001 stored for "Baan" does not leak into another
  // database.
  EXPECT_EQ(U_basis::LeesNetwerkInstellingen("Ander").Poort, 5000);
}

// The template zorv.sys must stay where it is, and no zorv.dba may be left beside it. Its content
// shows up in the data folder through the values read back: the name "Voorbeeld" and autostart on.
TEST_F(MappenEnInstellingen, FirstStartMovesTheShippedTemplateIntoTheDataFolder) {
  programma.Schrijf("database/zorv.sys", "[Alg]\r\ndbnaam=Voorbeeld\r\nautostart=1\r\n");
  U_basis::StartInstellingen(false);
  EXPECT_FALSE(platform::BestaatBestand(programma.Pad() + "database/zorv.dba"));
  EXPECT_TRUE(platform::BestaatBestand(programma.Pad() + "database/zorv.sys"));
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "dbnaam", "Demo"), "Voorbeeld");
  EXPECT_TRUE(u_varia::AutoStart);
  // The databases folder defaults to the data folder's "database", written back and created.
  EXPECT_EQ(u_varia::BasisDir, DataMap() + "database");
  // The default folder is checked in the file as well as in the global, since a later start has to
  // find the same folder.
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "basisdir", ""), DataMap() + "database");
  EXPECT_TRUE(platform::BestaatMap(u_varia::BasisDir));

  // A later start leaves an existing settings file alone.
  programma.Schrijf("database/zorv.dba", "[Alg]\r\ndbnaam=Ander\r\n");
  // The program folder now holds a zorv.dba with another name. The second start must neither read
  // it nor take it away, so "Voorbeeld" stays the chosen database.
  U_basis::StartInstellingen(false);
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "dbnaam", "Demo"), "Voorbeeld");
  EXPECT_TRUE(platform::BestaatBestand(programma.Pad() + "database/zorv.dba"));
}

TEST_F(MappenEnInstellingen, DatabasesFolderFromTheSettingsAndPerVersion) {
  std::string eigen = gebruiker.Pad() + "mijnbanen";
  U_basis::MaakMap(eigen);
  // The stored path ends in a slash and BasisDir must come out without it, because code puts its
  // own slash between BasisDir and a name. The text in the file keeps its slash, as the last check
  // of this test shows.
  SchrijfInstellingen("[Alg]\r\nbasisdir=" + eigen + "/\r\n");
  U_basis::StartInstellingen(false);
  EXPECT_EQ(u_varia::BasisDirSleutel, "basisdir");
  EXPECT_EQ(u_varia::BasisDir, eigen);

  // "/dbver" keeps a databases folder per program version.
  U_basis::StartInstellingen(true);
  EXPECT_EQ(u_varia::BasisDirSleutel, "basisdir93");
  EXPECT_EQ(u_varia::BasisDir, DataMap() + "database");
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "basisdir93", ""), DataMap() + "database");
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "basisdir", ""), eigen + "/");
}

// The database of an old version, named by the key "database", is copied when the databases folder
// has to be created. Test and copy are replaced by hooks, so the folder "oudedb" does not have to
// exist and the calls can be recorded.
TEST_F(MappenEnInstellingen, ANewDatabasesFolderTakesOverTheOldVersionsDatabase) {
  std::string oud = gebruiker.Pad() + "oudedb";
  std::string nieuw = gebruiker.Pad() + "banen";
  SchrijfInstellingen("[Alg]\r\nbasisdir=" + nieuw + "\r\ndatabase=" + oud + "/\r\n");
  std::vector<std::string> getest;
  std::vector<std::pair<std::string, std::string>> gekopieerd;
  U_basis::IsDatabaseMapFunctie = [&](const std::string& map) {
    getest.push_back(map);
    return true;
  };
  U_basis::KopieerDatabaseFunctie = [&](const std::string& bron, const std::string& doel) {
    // The target folder has to be there before the copy starts; a copy function may rely on that.
    EXPECT_TRUE(platform::BestaatMap(doel));
    gekopieerd.emplace_back(bron, doel);
    return true;
  };
  U_basis::StartInstellingen(false);
  // The old folder is tested once, and its path arrives without the slash it has in the settings
  // file.
  EXPECT_EQ(getest, std::vector<std::string>{oud});
  ASSERT_EQ(gekopieerd.size(), 1u);
  EXPECT_EQ(gekopieerd[0], std::make_pair(oud, nieuw + "/EigenData"));
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "dbnaam", "Demo"), "EigenData");

  // Once the folder exists nothing is copied again.
  U_basis::StartInstellingen(false);
  EXPECT_EQ(gekopieerd.size(), 1u);

  // An old folder that holds no database changes nothing.
  std::string weer = gebruiker.Pad() + "weer";
  // A folder that does not exist yet brings the takeover back into play, and "database" still
  // names the old folder. The name is set to "Baan" first, so a wrongly chosen "EigenData" would
  // be seen.
  U_basis::SchrijfInstelling("Alg", "basisdir", weer);
  U_basis::SchrijfInstelling("Alg", "dbnaam", "Baan");
  U_basis::IsDatabaseMapFunctie = [](const std::string&) { return false; };
  U_basis::StartInstellingen(false);
  EXPECT_TRUE(platform::BestaatMap(weer));
  EXPECT_FALSE(platform::BestaatMap(weer + "/EigenData"));
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "dbnaam", "Demo"), "Baan");

  // A copy that failed is reported and not chosen.
  platform::BerichtVanger vanger;
  // Again a new databases folder, this time with a copy that reports failure. The user is told,
  // and dbnaam keeps "Baan" so the half-filled folder is not opened at the next start.
  U_basis::SchrijfInstelling("Alg", "basisdir", gebruiker.Pad() + "mislukt");
  U_basis::IsDatabaseMapFunctie = [](const std::string&) { return true; };
  U_basis::KopieerDatabaseFunctie = [](const std::string&, const std::string&) { return false; };
  U_basis::StartInstellingen(false);
  EXPECT_TRUE(vanger.Bevat("niet volledig gekopieerd"));
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "dbnaam", "Demo"), "Baan");
}

// The mask picks parts of the version by position and the flags change how they are written.
// Without a version set, the parts behave as 9, 3, 0 and 6.
TEST_F(MappenEnInstellingen, VersionTexts) {
  struct Geval { const char* masker; uint8_t vlaggen; const char* uit; };
  // A release of 0 is left out: mask "1234" gives 9.3.6 and not 9.3.0.6. Flag 8 keeps it and
  // writes minor and release in two digits: 9, 03, 00 becomes 90300.
  const Geval gebouwd[] = {{"", 0, "9.3"}, {"4", 0, "6"}, {"", 8, "90300"}, {"", 6, "93"},
                           {"1234", 0, "9.3.6"}, {"", 1, "9.3"}};
  for (const Geval& g : gebouwd)
    EXPECT_EQ(U_basis::GeefVersie(g.masker, g.vlaggen), g.uit) << g.masker << " " << int(g.vlaggen);

  // Now the release is 2, so it appears: 9.3.2. Flag 1 turns it into 10 and flag 4 into 1, while
  // flag 2 drops the dots, as in 9326. The order within the mask does not count, since "31" gives
  // 9.2.
  U_basis::ZetProgrammaVersie(std::array<int, 4>{9, 3, 2, 6});
  const Geval metRelease[] = {{"", 0, "9.3.2"}, {"", 1, "9.3.10"}, {"", 4, "9.3.1"},
                              {"", 8, "90302"}, {"1234", 2, "9326"}, {"31", 0, "9.2"}};
  for (const Geval& g : metRelease)
    EXPECT_EQ(U_basis::GeefVersie(g.masker, g.vlaggen), g.uit) << g.masker << " " << int(g.vlaggen);
  // With four zeros no part is left to write and the text is empty.
  U_basis::ZetProgrammaVersie(std::array<int, 4>{0, 0, 0, 0});
  EXPECT_EQ(U_basis::GeefVersie("", 0), "");
}

TEST_F(MappenEnInstellingen, VersionControlValueAndTheSavedVersion) {
  // The value has to be the same on each call, because a stored one is compared with a fresh one
  // later on.
  EXPECT_EQ(U_basis::BerekenVersieControle("9.3"), U_basis::BerekenVersieControle("9.3"));
  EXPECT_NE(U_basis::BerekenVersieControle("9.3"), U_basis::BerekenVersieControle("9.4"));
  EXPECT_NE(U_basis::BerekenVersieControle("9.3"), U_basis::BerekenVersieControle("9.3.10"));
  std::string kon = U_basis::BerekenVersieControle("9.3");
  // The emptiness check is needed beside the next one: an empty text has no character other than a
  // digit either and would pass.
  EXPECT_FALSE(kon.empty());
  EXPECT_EQ(kon.find_first_not_of("0123456789"), std::string::npos);

  BasisInTijdelijkeMap();
  U_basis::MaakMap(u_varia::BasisDir + "/Baan");
  platform::TIniFile ini(u_varia::BasisDir + "/Baan/zorv.ini");
  U_basis::SchrijfDatabaseVersie(ini);
  EXPECT_EQ(ini.ReadString("Instellingen", "ZorvVer", ""), "9.3");
  EXPECT_EQ(ini.ReadString("Instellingen", "ZorvVerKon", ""), kon);
  // The version test opens the database by name, so it finds the version only if
  // SchrijfDatabaseVersie's values have reached the file on disk.
  EXPECT_TRUE(U_basis::TestDatabaseVersie("Baan", false, true));
}

TEST_F(MappenEnInstellingen, DatabaseVersionTest) {
  BasisInTijdelijkeMap();
  MaakDatabase("Oud", "9.2");
  // Equal to 9.3, because a release of 0 adds nothing.
  MaakDatabase("Gelijk", "9.3.0");
  // Has a zorv.ini without a version, which counts as usable.
  MaakDatabase("Zonder", "");
  MaakDatabase("Nieuw", "9.4");
  MaakDatabase("Release", "9.3.1");
  // Version 9.2 by itself would be accepted, but its control value belongs to 9.4. The mismatch is
  // what makes this database invalid.
  MaakDatabase("Hand", "9.2", U_basis::BerekenVersieControle("9.4"));
  struct Geval { const char* naam; bool geldig; const char* melding; };
  const Geval gevallen[] = {
      {"Oud", true, ""},
      {"Gelijk", true, ""},
      {"Zonder", true, ""},
      {"Nieuw", false,
       "De database Nieuw is niet geschikt voor deze versie van Zorvalen. Minimaal is versie 9.4 "
       "van Zorvalen noodzakelijk!"},
      {"Release", false,
       "De database Release is niet geschikt voor deze versie van Zorvalen. Minimaal is versie "
       "9.3.1 van Zorvalen noodzakelijk!"},
      {"Hand", false, "Database ongeldig door handmatige wijzigingen!"},
      {"Ontbreekt", false, ""},
  };
  // Runs each case twice. The third argument decides whether the user is told, and the verdict
  // must be the same with and without it. A missing folder is refused without a message even when
  // messages are on.
  for (const Geval& g : gevallen) {
    platform::BerichtVanger vanger;
    EXPECT_EQ(U_basis::TestDatabaseVersie(g.naam, false, true), g.geldig) << g.naam;
    EXPECT_EQ(vanger.Teksten(), g.melding) << g.naam;
    platform::BerichtVanger stil;
    EXPECT_EQ(U_basis::TestDatabaseVersie(g.naam, false, false), g.geldig) << g.naam;
    EXPECT_TRUE(stil.berichten.empty()) << g.naam;
  }
}

TEST_F(MappenEnInstellingen, DatabaseChoiceAtStart) {
  BasisInTijdelijkeMap();
  MaakDatabase("Oud", "9.2");
  MaakDatabase("Nieuw", "9.4");
  // The control value "1" does not belong to 9.3, so the version test refuses this database
  // although the version itself fits.
  MaakDatabase("Hand", "9.3", "1");
  MaakDatabase("Caf\xE9", "9.2");  // Windows-1252 bytes as the name
  // The message names the database in front of this piece, so the cases below can share the rest.
  const std::string terug = "' komt niet meer voor of heeft een onjuist versienummer.\n"
                            "De demodatabase wordt geladen!";
  struct Geval {
    std::optional<std::string> opdrachtregel;
    const char* dbnaam;  // "Alg"/"dbnaam"; nullptr: not in the file
    const char* gekozen;
    bool demo;
    std::string meldingen;
  };
  // The command line goes before the settings: "Oud" is opened although dbnaam says "Weg". The
  // demo database is recognised in any letter case, and DatabaseNaam keeps the spelling given. A
  // refused name leads to the demo database, with the reason from the version test, if it gave
  // one, ahead of the general message.
  const Geval gevallen[] = {
      {std::nullopt, nullptr, "Demo", true, ""},
      {std::nullopt, "Oud", "Oud", false, ""},
      {std::string("Oud"), "Weg", "Oud", false, ""},
      {std::string("DEMO"), "Oud", "DEMO", true, ""},
      {std::nullopt, "Caf\xE9", "Caf\xE9", false, ""},
      {std::nullopt, "Weg", "Demo", true, "De database 'Weg" + terug},
      {std::string("Nieuw"), nullptr, "Demo", true,
       "De database Nieuw is niet geschikt voor deze versie van Zorvalen. Minimaal is versie 9.4 "
       "van Zorvalen noodzakelijk!\nDe database 'Nieuw" + terug},
      {std::string("Hand"), nullptr, "Demo", true,
       "Database ongeldig door handmatige wijzigingen!\nDe database 'Hand" + terug},
  };
  // The first fallback creates the demo database's folder (its copy in the
  // data folder; nothing is shipped here to fill it from).
  {
    platform::BerichtVanger vanger;
    EXPECT_FALSE(platform::BestaatMap(DataMap() + "DemoDB"));
    // This has to come before the table: its demo cases expect success, and a demo database asked
    // for by name is not created when its folder is missing.
    EXPECT_TRUE(U_basis::KiesDatabase(std::string("Weg")));
    EXPECT_TRUE(platform::BestaatMap(DataMap() + "DemoDB"));
    EXPECT_FALSE(platform::BestaatMap(programma.Pad() + "DemoDB"));
  }
  for (const Geval& g : gevallen) {
    // Writes a new file for each case, so no earlier dbnaam is left. A null name gives an empty
    // file, which stands for a key that is not there.
    SchrijfInstellingen(g.dbnaam ? std::string("[Alg]\r\ndbnaam=") + g.dbnaam + "\r\n" : "");
    platform::BerichtVanger vanger;
    EXPECT_TRUE(U_basis::KiesDatabase(g.opdrachtregel)) << g.gekozen;
    EXPECT_EQ(u_varia::DatabaseNaam, g.gekozen);
    EXPECT_EQ(u_varia::DemoDatabase, g.demo) << g.gekozen;
    EXPECT_EQ(vanger.Teksten(), g.meldingen) << g.gekozen;
  }
}

TEST_F(MappenEnInstellingen, AnInvalidDemoDatabaseIsNotOpened) {
  {
    // Asked for by name, a missing demo database is not created.
    platform::BerichtVanger vanger;
    // Unlike a fallback from another name, this request fails and leaves the disk as it was.
    EXPECT_FALSE(U_basis::KiesDatabase(std::string("demo")));
    EXPECT_TRUE(vanger.berichten.empty());
    EXPECT_FALSE(platform::BestaatMap(DataMap() + "DemoDB"));
  }
  // The shipped settings file reaches the copy, and its version is tested there.
  programma.Schrijf("DemoDB/zorv.ini", "[Instellingen]\r\nZorvVer=9.1\r\nZorvVerKon=0\r\n");
  platform::BerichtVanger vanger;
  // The shipped file has control value 0, which does not fit 9.1, so the copy is refused. There is
  // no second message about loading the demo database, since that is the one that failed.
  EXPECT_FALSE(U_basis::KiesDatabase(std::string("Demo")));
  EXPECT_EQ(vanger.Teksten(), "Database ongeldig door handmatige wijzigingen!");
  // The flag shows which database was asked for, not that it was opened.
  EXPECT_TRUE(u_varia::DemoDatabase);
}

// A name goes straight into a path, so one with a separator, or "." or "..", could lead out of the
// databases folder. Such names are turned down before the version test, with one message, and the
// demo database is opened instead.
TEST_F(MappenEnInstellingen, DatabaseNamesThatAreNoSingleFolderNameAreRefused) {
  BasisInTijdelijkeMap();
  // A database outside the databases folder that a path could reach.
  MaakDatabase("../buiten", "");
  for (const char* naam : {"", ".", "..", "../buiten", "a/b", "/etc", "..\\buiten", "x\\"}) {
    platform::BerichtVanger vanger;
    EXPECT_TRUE(U_basis::KiesDatabase(std::string(naam))) << naam;
    EXPECT_EQ(u_varia::DatabaseNaam, "Demo") << naam;
    EXPECT_TRUE(u_varia::DemoDatabase) << naam;
    // One message means the general text about a database that no longer exists is not added to
    // it.
    ASSERT_EQ(vanger.berichten.size(), 1u) << naam;
    // Searching backwards from position 0 can match at the start only, so this checks that the
    // message begins with the given text.
    EXPECT_EQ(vanger.berichten[0].tekst.rfind(std::string("De databasenaam '") + naam + "' is ongeldig", 0), 0u)
        << vanger.berichten[0].tekst;
    EXPECT_NE(vanger.berichten[0].tekst.find("\nDe demodatabase wordt geladen!"), std::string::npos);
  }
  {
    platform::BerichtVanger vanger;
    // Checks the complete text once, with the accented letters as Windows-1252 bytes.
    U_basis::KiesDatabase(std::string(".."));
    EXPECT_EQ(vanger.Teksten(),
              "De databasenaam '..' is ongeldig: alleen de naam van \xE9\xE9n map is toegestaan, "
              "zonder \"/\" of \"\\\" en niet \".\" of \"..\".\nDe demodatabase wordt geladen!");
  }
  // The same from the settings file.
  SchrijfInstellingen("[Alg]\r\ndbnaam=../buiten\r\n");
  platform::BerichtVanger vanger;
  U_basis::KiesDatabase(std::nullopt);
  EXPECT_EQ(u_varia::DatabaseNaam, "Demo");
  EXPECT_TRUE(vanger.Bevat("De databasenaam '../buiten' is ongeldig"));
  // Names with spaces and dots stay usable.
  for (const char* naam : {"Mijn baan", "v1.2", "..baan"}) EXPECT_TRUE(U_basis::IsGeldigeDatabaseNaam(naam)) << naam;
}

TEST_F(MappenEnInstellingen, OldPerDatabaseBackupFolderIsTakenOnce) {
  BasisInTijdelijkeMap();
  U_basis::MaakMap(u_varia::BasisDir + "/Baan");
  platform::TIniFile ini(u_varia::BasisDir + "/Baan/zorv.ini");
  // The old place of the backup folder is the section "bare" in the database's own file. Taking it
  // over removes that section, so it is not read again.
  ini.WriteString("bare", "dir", "/oud/backup");
  U_basis::NeemOudeBackupMapOver(ini);
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "BackupDir", ""), "/oud/backup");
  EXPECT_FALSE(ini.SectionExists("bare"));

  // BackupDir is filled by now and must not be overwritten. The section is removed all the same.
  ini.WriteString("bare", "dir", "/ander");
  U_basis::NeemOudeBackupMapOver(ini);
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "BackupDir", ""), "/oud/backup");
  EXPECT_FALSE(ini.SectionExists("bare"));
}

TEST_F(MappenEnInstellingen, OldBackupFolderStaysWhenTheSettingsCannotTakeIt) {
  BasisInTijdelijkeMap();
  U_basis::MaakMap(u_varia::BasisDir + "/Baan");
  platform::TIniFile ini(u_varia::BasisDir + "/Baan/zorv.ini");
  // Written before the fault is set, so the old value is on disk when the takeover fails.
  ini.WriteString("bare", "dir", "/oud/backup");
  platform::BerichtVanger vanger;
  platform::ForceerSchrijfFout(platform::SchrijfStap::Hernoemen);
  U_basis::NeemOudeBackupMapOver(ini);
  // Taken away before the second try, which has to succeed with the same value.
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  EXPECT_TRUE(vanger.Bevat("De instelling BackupDir kon niet worden opgeslagen")) << vanger.Teksten();
  EXPECT_EQ(ini.ReadString("bare", "dir", ""), "/oud/backup");  // not lost
  // A later opening takes it.
  U_basis::NeemOudeBackupMapOver(ini);
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "BackupDir", ""), "/oud/backup");
  EXPECT_FALSE(ini.SectionExists("bare"));
}

TEST_F(MappenEnInstellingen, WithoutARegistryNothingIsMovedAndReadsGiveTheDefault) {
  SchrijfInstellingen("[Alg]\r\nautostart=1\r\n");
  U_basis::ConverteerRegistryInstellingen();
  // The whole text is compared, so even rewriting the file with the same settings in another
  // layout would fail.
  EXPECT_EQ(Instellingen(), "[Alg]\r\nautostart=1\r\n");
  using U_basis::TRegistryRoot;
  EXPECT_EQ(U_basis::LeesRegistryItem(TRegistryRoot::CurrentUser, "instellingen", "basisdir",
                                      TInstellingWaarde(std::string("x")), U_basis::isTekst),
            TInstellingWaarde(std::string("x")));
  // Without a default the kind asked for decides the answer, and for a boolean that is false.
  EXPECT_EQ(U_basis::LeesRegistryItem(TRegistryRoot::CurrentUser, "menu", "mute", std::nullopt,
                                      U_basis::isBoolean),
            TInstellingWaarde(false));
  // A path is relative unless it starts with a backslash, so an empty path counts as relative too.
  for (auto [pad, relatief] : {std::pair{"", true}, {"Software\\x", true}, {"\\Software", false}})
    EXPECT_EQ(U_basis::IsRelatiefPad(pad), relatief) << pad;
}

}  // namespace
