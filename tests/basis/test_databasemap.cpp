// Database folder utilities: copying and deleting database folders, the
// guard that keeps deletions inside the databases folder, the lists of the
// database and back-up windows, info texts and the system queries.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <utime.h>

#include "U_basis.h"
#include "berichten.h"
#include "mappen.h"
#include "tijdelijkemap.h"
#include "u_varia.h"
#include "veilig.h"

namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test and puts the old values back.
class Omgeving {
 public:
  // The old value is copied before setenv replaces it, with nullopt for a variable that was not
  // set. The name itself is kept as a pointer and must outlive this object.
  void Zet(const char* naam, const std::string& waarde) {
    const char* oud = std::getenv(naam);
    oud_.push_back({naam, oud ? std::optional<std::string>(oud) : std::nullopt});
    setenv(naam, waarde.c_str(), 1);
  }
  // Newest change first, so that a variable set twice ends at the value it had before the first
  // change.
  ~Omgeving() {
    for (auto it = oud_.rbegin(); it != oud_.rend(); ++it) {
      if (it->second) setenv(it->first, it->second->c_str(), 1);
      else unsetenv(it->first);
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> oud_;
};

// Looks at the path itself and does not follow a link, so a link counts as present even when its
// target is gone. Errors give false instead of an exception.
bool Bestaat(const std::string& pad) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(pad, ec));
}

// A temporary root with the databases folder "databases" in it, and a home
// of its own so that the desktop trash used by deletions lies in the root too.
class DatabaseMapTest : public ::testing::Test {
 protected:
  // The code under test finds its folders through globals in u_varia, so these are saved first and
  // then pointed into the temporary root. BasisDir gets no slash at the end, while map.Pad()
  // already has one, which is why paths below are joined in two ways.
  void SetUp() override {
    oudBasis_ = u_varia::BasisDir;
    oudNaam_ = u_varia::DatabaseNaam;
    oudDemo_ = u_varia::DemoDatabase;
    oudPlaatjes_ = u_varia::PlaatjesDir;
    basis = map.Pad() + "databases";
    QDir().mkpath(QString::fromStdString(basis));
    u_varia::BasisDir = basis;
    u_varia::DatabaseNaam = "Baan1";
    u_varia::DemoDatabase = false;
    QDir().mkpath(QString::fromStdString(map.Pad() + "thuis/.local/share"));
    // Both HOME and the XDG variables are set, since an XDG variable of the machine itself would
    // win over HOME and lead outside the root.
    omgeving.Zet("HOME", map.Pad() + "thuis");
    omgeving.Zet("XDG_DATA_HOME", map.Pad() + "thuis/.local/share");
    omgeving.Zet("XDG_CACHE_HOME", map.Pad() + "thuis/.cache");
  }
  // Puts back the globals only; the environment follows when omgeving is destroyed.
  void TearDown() override {
    u_varia::BasisDir = oudBasis_;
    u_varia::DatabaseNaam = oudNaam_;
    u_varia::DemoDatabase = oudDemo_;
    u_varia::PlaatjesDir = oudPlaatjes_;
  }
  // Takes a path relative to the temporary root, not to the databases folder, and returns the full
  // path. The default content "x" is for tests in which only the presence of a file counts.
  std::string Schrijf(const std::string& relatief, const std::string& inhoud = "x") {
    return map.Schrijf(relatief, inhoud);
  }

  testhulp::TijdelijkeMap map;
  Omgeving omgeving;
  std::string basis;
  platform::BerichtVanger vanger;

 private:
  std::string oudBasis_, oudNaam_, oudPlaatjes_;
  bool oudDemo_ = false;
};

// One main file is enough and its letter case does not matter. The extension alone is not:
// "zord.dba" makes no database folder. A slash at the end of the path changes nothing.
TEST_F(DatabaseMapTest, DatabaseFolderIsKnownByAnyOfItsMainFiles) {
  struct Geval {
    std::vector<std::string> bestanden;
    bool database;
  };
  const Geval gevallen[] = {
      {{"zorv.ini"}, true},
      {{"LOKO.DBA"}, true},
      {{"notes.txt", "Blok.dba"}, true},
      {{}, false},
      {{"notes.txt", "zord.dba"}, false},
  };
  int i = 0;
  for (const Geval& g : gevallen) {
    std::string m = "m" + std::to_string(i++);
    QDir().mkpath(QString::fromStdString(map.Pad() + m));
    for (const std::string& b : g.bestanden) Schrijf(m + "/" + b);
    EXPECT_EQ(U_basis::IsDatabaseMap(map.Pad() + m), g.database) << m;
    EXPECT_EQ(U_basis::IsDatabaseMap(map.Pad() + m + "/"), g.database) << m;
  }
}

// The top level is filtered and the sub folders are not. Of the files directly in "oud" only
// database files go along, with lowered names; "locr.dba" stays behind despite its extension.
// Below that level everything is taken with its name unchanged, as "locdb/diep/Notes.TXT" shows.
TEST_F(DatabaseMapTest, CopyTakesDatabaseFilesLoweredAndEverySubFolder) {
  Schrijf("oud/LOKO.DBA", "LOKO\t1\t\r\n");
  Schrijf("oud/Zorv.ini", "[Instellingen]\r\n");
  Schrijf("oud/save.txt", "LSAV\t\r\n");
  Schrijf("oud/locr.dba", "crash");
  Schrijf("oud/notes.txt", "eigen");
  Schrijf("oud/locdb/l12.dba", "regel 1\r\nregel 2\r\n");
  Schrijf("oud/locdb/lf12.dba", "1\t2\t\r\n");
  Schrijf("oud/locdb/diep/Notes.TXT", "ook mee");
  std::string doel = basis + "/EigenData/";

  EXPECT_TRUE(U_basis::KopieerDatabase(map.Pad() + "oud/", doel));
  EXPECT_EQ(vanger.Teksten(), "");
  EXPECT_EQ(map.Lees("databases/EigenData/loko.dba"), "LOKO\t1\t\r\n");
  EXPECT_EQ(map.Lees("databases/EigenData/zorv.ini"), "[Instellingen]\r\n");
  EXPECT_FALSE(Bestaat(doel + "LOKO.DBA"));
  EXPECT_FALSE(Bestaat(doel + "save.txt"));
  EXPECT_FALSE(Bestaat(doel + "locr.dba"));
  EXPECT_FALSE(Bestaat(doel + "notes.txt"));
  EXPECT_EQ(map.Lees("databases/EigenData/locdb/l12.dba"), "regel 1\r\nregel 2\r\n");
  EXPECT_EQ(map.Lees("databases/EigenData/locdb/lf12.dba"), "1\t2\t\r\n");
  EXPECT_EQ(map.Lees("databases/EigenData/locdb/diep/Notes.TXT"), "ook mee");
  // The source is left as it was.
  EXPECT_EQ(map.Lees("oud/LOKO.DBA"), "LOKO\t1\t\r\n");
  EXPECT_TRUE(Bestaat(map.Pad() + "oud/save.txt"));
}

// The target "old/2" lies inside the source, so a plain walk through the folders would meet its
// own output and copy it again, one level deeper each time.
TEST_F(DatabaseMapTest, CopyIntoAFolderBelowTheSourceDoesNotCopyItselfAgain) {
  Schrijf("databases/Baan1/baan.dba", "BAAN\t\r\n");
  Schrijf("databases/Baan1/locdb/b3.dba", "blok");
  Schrijf("databases/Baan1/old/1/baan.dba", "ouder");
  std::string doel = basis + "/Baan1/old/2";
  EXPECT_TRUE(U_basis::KopieerDatabase(basis + "/Baan1", doel));
  EXPECT_EQ(map.Lees("databases/Baan1/old/2/baan.dba"), "BAAN\t\r\n");
  EXPECT_EQ(map.Lees("databases/Baan1/old/2/locdb/b3.dba"), "blok");
  // Earlier copies are ordinary sub folders and do go along; only the target itself is left out.
  EXPECT_EQ(map.Lees("databases/Baan1/old/2/old/1/baan.dba"), "ouder");
  EXPECT_FALSE(Bestaat(doel + "/old/2"));
}

TEST_F(DatabaseMapTest, CopyReportsEveryFailingFileGoesOnAndEndsInFailure) {
  Schrijf("oud/baan.dba", "BAAN");
  Schrijf("oud/loko.dba", "LOKO");
  Schrijf("oud/type.dba", "TYPE");
  Schrijf("oud/locdb/l1.dba", "info");
  Schrijf("oud/extra/x.dba", "extra");
  std::string doel = basis + "/EigenData";
  // In the target a folder stands where "loko.dba" goes, and a file where
  // the folder "locdb" goes.
  QDir().mkpath(QString::fromStdString(doel + "/loko.dba"));
  // A file where a folder must come blocks the whole sub folder, so "l1.dba" cannot be copied
  // either. That still counts as one failure, which makes two in all with "loko.dba".
  Schrijf("databases/EigenData/locdb", "geen map");

  EXPECT_FALSE(U_basis::KopieerDatabase(map.Pad() + "oud", doel));
  int fouten = 0;
  // rfind with start 0 can only match at the beginning, so this counts the messages that start
  // with "Foutje: ".
  for (const auto& b : vanger.berichten) fouten += b.tekst.rfind("Foutje: ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(fouten, 2) << vanger.Teksten();
  EXPECT_TRUE(vanger.Bevat("loko.dba"));
  EXPECT_TRUE(vanger.Bevat("locdb"));
  // The others were still copied, before and after the failures.
  EXPECT_EQ(map.Lees("databases/EigenData/baan.dba"), "BAAN");
  EXPECT_EQ(map.Lees("databases/EigenData/type.dba"), "TYPE");
  EXPECT_EQ(map.Lees("databases/EigenData/extra/x.dba"), "extra");
  EXPECT_EQ(map.Lees("databases/EigenData/locdb"), "geen map");
}

// An empty target turns copying into deleting. It takes more than a copy does: "save.txt" and
// "locr.dba" are skipped when copying but removed here. Files of the user and sub folders stay.
TEST_F(DatabaseMapTest, CopyWithoutTargetDeletesOnlyTheDatabaseFiles) {
  Schrijf("databases/Baan1/LOKO.DBA");
  Schrijf("databases/Baan1/save.txt");
  Schrijf("databases/Baan1/locr.dba");
  Schrijf("databases/Baan1/Zorv.INI");
  Schrijf("databases/Baan1/notes.txt", "eigen");
  Schrijf("databases/Baan1/locdb/l1.dba", "info");
  EXPECT_TRUE(U_basis::KopieerDatabase(basis + "/Baan1/", ""));
  std::vector<std::string> over;
  for (const auto& e : fs::directory_iterator(basis + "/Baan1")) over.push_back(e.path().filename().string());
  // The order in which directory_iterator gives the names is not fixed, so they are sorted before
  // comparing.
  std::sort(over.begin(), over.end());
  EXPECT_EQ(over, (std::vector<std::string>{"locdb", "notes.txt"}));
  EXPECT_EQ(map.Lees("databases/Baan1/locdb/l1.dba"), "info");
}

// Every routine that deletes or empties a folder refuses what does not lie
// strictly inside the databases folder, after resolving links and "..".
TEST_F(DatabaseMapTest, DeletingRefusesFoldersOutsideTheDatabasesFolder) {
  Schrijf("buiten/loko.dba", "kostbaar");
  Schrijf("databases/Baan1/loko.dba", "baan");
  // The link lies inside the databases folder but leads out of it, so comparing the start of the
  // path text would let it through.
  fs::create_directory_symlink(map.Pad() + "buiten", basis + "/link");
  // "Baan1/../../buiten" steps back to "databases", then to the root, and ends in "buiten".
  // "Baan1/.." ends at the databases folder itself, which is refused as well because a path must
  // lie below it.
  const std::string gevallen[] = {
      map.Pad() + "buiten",
      map.Pad() + "buiten/",
      basis + "/Baan1/../../buiten",
      basis + "/../buiten",
      basis + "/link",
      basis + "/link/",
      basis,
      basis + "/",
      basis + "/Baan1/..",
      map.Pad(),
  };
  for (const std::string& pad : gevallen) {
    SCOPED_TRACE(pad);
    {
      // A catcher for this one call, so that the count of 1 is not disturbed by messages of other
      // calls.
      platform::BerichtVanger v;
      EXPECT_FALSE(U_basis::VerwijderPad(pad));
      ASSERT_EQ(v.berichten.size(), 1u);
      EXPECT_NE(v.berichten[0].tekst.find("databasemap"), std::string::npos) << v.berichten[0].tekst;
      EXPECT_EQ(v.berichten[0].soort, platform::BerichtSoort::Fout);
    }
    for (bool alleenVerwijderen : {false, true}) {
      platform::BerichtVanger v;
      EXPECT_FALSE(U_basis::MaakMapLeeg(pad, alleenVerwijderen));
      EXPECT_TRUE(v.Bevat("databasemap"));
    }
    {
      platform::BerichtVanger v;
      EXPECT_FALSE(U_basis::KopieerDatabase(pad, ""));
      EXPECT_TRUE(v.Bevat("databasemap"));
    }
    // Checked after each path, so that a wrong deletion is reported with the path that caused it.
    EXPECT_EQ(map.Lees("buiten/loko.dba"), "kostbaar");
    EXPECT_EQ(map.Lees("databases/Baan1/loko.dba"), "baan");
  }
  // Refusing "link" must not remove the link either.
  EXPECT_TRUE(Bestaat(basis + "/link"));

  // Without a databases folder nothing is deleted at all.
  u_varia::BasisDir.clear();
  EXPECT_FALSE(U_basis::MaakMapLeeg(basis + "/Baan1", false));
  EXPECT_EQ(map.Lees("databases/Baan1/loko.dba"), "baan");
}

TEST_F(DatabaseMapTest, EmptyingAndDeletingWorkInsideTheDatabasesFolder) {
  Schrijf("databases/Baan1/loko.dba");
  Schrijf("databases/Baan1/locdb/l1.dba");
  // Removing a file takes write permission on the folder that holds it, so a read-only "locdb"
  // would keep its contents. Emptying has to make things writable first.
  chmod((basis + "/Baan1/loko.dba").c_str(), 0444);
  chmod((basis + "/Baan1/locdb").c_str(), 0555);
  // With false the folder itself stays, empty; with true, as for Baan2 below, it goes too.
  EXPECT_TRUE(U_basis::MaakMapLeeg(basis + "/Baan1/", false));
  EXPECT_TRUE(platform::BestaatMap(basis + "/Baan1"));
  EXPECT_TRUE(fs::is_empty(basis + "/Baan1"));

  Schrijf("databases/Baan2/loko.dba");
  EXPECT_TRUE(U_basis::MaakMapLeeg(basis + "/Baan2", true));
  EXPECT_FALSE(Bestaat(basis + "/Baan2"));

  // Reached through a link to the databases folder itself: the same folder.
  Schrijf("databases/Baan3/loko.dba");
  fs::create_directory_symlink(basis, map.Pad() + "dblink");
  // The path starts outside the databases folder, but after resolving the link it lies inside, so
  // the guard must compare resolved paths on both sides.
  EXPECT_TRUE(U_basis::VerwijderPad(map.Pad() + "dblink/Baan3"));
  EXPECT_FALSE(Bestaat(basis + "/Baan3"));
  // Into the desktop trash, where it can be fetched back.
  EXPECT_EQ(map.Lees("thuis/.local/share/Trash/files/Baan3/loko.dba"), "x");
  EXPECT_EQ(vanger.Teksten(), "");

  // Nothing there: no success.
  EXPECT_FALSE(U_basis::VerwijderPad(basis + "/Bestaatniet"));
  // A single file may lie anywhere (exported pages are removed this way).
  std::string pagina = Schrijf("export/lijst_0001.html", "<html>");
  // The guard is for folders: a file outside the databases folder may be deleted.
  EXPECT_TRUE(U_basis::VerwijderPad(pagina));
  EXPECT_FALSE(Bestaat(pagina));
}

TEST_F(DatabaseMapTest, MakingAFolderWritableReachesSubFoldersButNotThroughLinks) {
  std::string a = Schrijf("databases/Baan1/loko.dba");
  std::string b = Schrijf("databases/Baan1/locdb/l1.dba");
  std::string buiten = Schrijf("buiten/vast.dba");
  for (const std::string& p : {a, b, buiten}) chmod(p.c_str(), 0444);
  // chmod follows links, so changing the rights of this entry would in fact change the file in
  // "buiten".
  fs::create_symlink(buiten, basis + "/Baan1/link.dba");
  EXPECT_TRUE(U_basis::MaakMapSchrijfbaar(basis + "/Baan1"));
  // Keeps only the nine permission bits. Write permission for the owner is added and the rest
  // stays: 0444 becomes 0644.
  auto modus = [](const std::string& p) {
    struct stat st {};
    stat(p.c_str(), &st);
    return st.st_mode & 0777;
  };
  EXPECT_EQ(modus(a), 0644u);
  EXPECT_EQ(modus(b), 0644u);
  EXPECT_EQ(modus(buiten), 0444u);
  EXPECT_FALSE(U_basis::MaakMapSchrijfbaar(basis + "/Bestaatniet"));
}

TEST_F(DatabaseMapTest, FolderContentsListDatabasesOrTheirFiles) {
  QDir().mkpath(QString::fromStdString(basis + "/Zwolle"));
  QDir().mkpath(QString::fromStdString(basis + "/amersfoort"));
  QDir().mkpath(QString::fromStdString(basis + "/.Trash-0"));
  Schrijf("databases/los.dba");
  // Starts with an entry in it to show that the names are added to the list and do not replace it.
  std::vector<std::string> lijst{"al"};
  U_basis::LeesMapInhoud(basis, false, lijst);
  // With false only folders are listed, ordered without regard to case, so "amersfoort" comes
  // before "Zwolle". The file and the folder that starts with a dot are left out.
  EXPECT_EQ(lijst, (std::vector<std::string>{"al", "amersfoort", "Zwolle"}));

  Schrijf("databases/Zwolle/Baan.dba");
  Schrijf("databases/Zwolle/zord.dba");
  Schrijf("databases/Zwolle/zorv.ini");
  lijst.clear();
  U_basis::LeesMapInhoud(basis + "/Zwolle/", true, lijst);
  // With true the .dba files are listed without their extension and in their own letter case;
  // "zorv.ini" is no .dba file and is skipped.
  EXPECT_EQ(lijst, (std::vector<std::string>{"Baan", "zord"}));
}

TEST_F(DatabaseMapTest, BackupListInEachOrder) {
  // Last-write times (local): a.bck newest, b.zip oldest; odd seconds show even.
  auto zet = [&](const std::string& naam, int dag, int sec) {
    std::string pad = Schrijf("bck/" + naam);
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = dag;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = sec;
    // With -1 mktime works out itself whether summer time applies, so the local time shown is the
    // one set here in any time zone.
    t.tm_isdst = -1;
    utimbuf u{std::mktime(&t), std::mktime(&t)};
    utime(pad.c_str(), &u);
  };
  zet("a.bck", 3, 7);
  zet("b.zip", 1, 8);
  zet("C.BCK", 2, 9);
  zet("notes.txt", 4, 0);
  // A folder with the name of an archive: it must not turn up among the files.
  QDir().mkpath(QString::fromStdString(map.Pad() + "bck/map.zip"));
  QDir().mkpath(QString::fromStdString(map.Pad() + "bck/Dinsdag"));

  struct Geval {
    uint8_t volgorde;
    std::vector<std::string> toon, naam;
  };
  // Orders 0 and 1 go by name without regard to case, up and down; 2 and 3 go by time, oldest and
  // newest first. Odd seconds are rounded down, so 7 shows as 06 and 9 as 08. The name list runs
  // parallel to the display list and holds the file name with its extension.
  const Geval gevallen[] = {
      {0, {"a", "b", "C"}, {"a.bck", "b.zip", "C.BCK"}},
      {1, {"C", "b", "a"}, {"C.BCK", "b.zip", "a.bck"}},
      {2,
       {"2024-03-01  09:05:08  b", "2024-03-02  09:05:08  C", "2024-03-03  09:05:06  a"},
       {"b.zip", "C.BCK", "a.bck"}},
      {3,
       {"2024-03-03  09:05:06  a", "2024-03-02  09:05:08  C", "2024-03-01  09:05:08  b"},
       {"a.bck", "C.BCK", "b.zip"}},
  };
  for (const Geval& g : gevallen) {
    std::vector<std::string> toon, naam;
    U_basis::LeesBackupLijst(map.Pad() + "bck/", 63, &toon, g.volgorde, &naam);
    EXPECT_EQ(toon, g.toon) << int(g.volgorde);
    EXPECT_EQ(naam, g.naam) << int(g.volgorde);
  }

  // Folders only, never mixed with files; reversed orders go in at the top.
  std::vector<std::string> toon{"eerder"}, naam{"eerder.bck"};
  // Both lists already hold an entry, and the new ones come before it. Folders get an empty name,
  // which keeps the two lists equally long, so that one index fits both.
  U_basis::LeesBackupLijst(map.Pad() + "bck", 16, &toon, 1, &naam);
  EXPECT_EQ(toon, (std::vector<std::string>{"map.zip", "Dinsdag", "eerder"}));
  EXPECT_EQ(naam, (std::vector<std::string>{"", "", "eerder.bck"}));

  // No display list: nothing happens.
  naam.clear();
  // Without a display list the name list is not filled either.
  U_basis::LeesBackupLijst(map.Pad() + "bck", 63, nullptr, 0, &naam);
  EXPECT_TRUE(naam.empty());
}

// The function also creates the folder it returns, so each call uses up a number. Gaps are not
// filled: with 1 and 7 present the next is 8. The folder "x" and the file "99" do not count.
TEST_F(DatabaseMapTest, NextOldFolderIsOneAboveTheHighestNumber) {
  EXPECT_EQ(U_basis::GeefVolgendeOudMap(), basis + "/Baan1/old/1/");
  EXPECT_TRUE(platform::BestaatMap(basis + "/Baan1/old/1"));
  QDir().mkpath(QString::fromStdString(basis + "/Baan1/old/7"));
  QDir().mkpath(QString::fromStdString(basis + "/Baan1/old/x"));
  Schrijf("databases/Baan1/old/99");  // a file, not a folder
  EXPECT_EQ(U_basis::GeefVolgendeOudMap(), basis + "/Baan1/old/8/");
  EXPECT_TRUE(platform::BestaatMap(basis + "/Baan1/old/8"));

  // A database name that is not one folder name makes no path.
  for (const char* naam : {"../buiten", "", "..", "a/b"}) {
    // The name becomes part of a path. "../buiten" would lead out of the databases folder, so the
    // function returns an empty text and creates nothing.
    u_varia::DatabaseNaam = naam;
    EXPECT_EQ(U_basis::GeefVolgendeOudMap(), "") << naam;
  }
  EXPECT_FALSE(Bestaat(map.Pad() + "buiten"));
}

// Dots are only refused when they are the whole name, so "a.b" passes. A backslash is refused
// along with the slash, although it is an ordinary character in Linux file names, and so is a tab.
TEST_F(DatabaseMapTest, OnlySingleFolderNamesPass) {
  for (const char* goed : {"Baan1", "Mijn baan", "demo", "a.b", "caf\xE9"})
    EXPECT_TRUE(U_basis::IsEnkeleMapNaam(goed)) << goed;
  for (const char* fout : {"", ".", "..", "a/b", "/etc", "..\\x", "a\tb", "x/"})
    EXPECT_FALSE(U_basis::IsEnkeleMapNaam(fout)) << fout;
}

TEST_F(DatabaseMapTest, InfoTextsAreWrittenReadAndRemoved) {
  const std::vector<std::string> tekst{"Eerste regel", "", "caf\xE9 \"De Zon\""};
  EXPECT_TRUE(U_basis::SchrijfLokInfo(12, &tekst));
  // Each line ends in a carriage return and line feed, the last one too. The empty line in the
  // middle is kept, and the byte \xE9 is written as it is.
  EXPECT_EQ(map.Lees("databases/Baan1/locdb/l12.dba"), "Eerste regel\r\n\r\ncaf\xE9 \"De Zon\"\r\n");
  // Filled beforehand to show that reading replaces the contents instead of adding to them.
  std::vector<std::string> gelezen{"oud"};
  EXPECT_TRUE(U_basis::LeesLokInfo(12, &gelezen));
  EXPECT_EQ(gelezen, tekst);
  EXPECT_FALSE(U_basis::LeesTypeInfo(12, &gelezen));  // other letter, other file
  // A failed read empties the list as well, so no text of an earlier record stays in it.
  EXPECT_TRUE(gelezen.empty());

  // Each kind of record has its own letter.
  struct Soort {
    bool (*schrijf)(int, const std::vector<std::string>*);
    bool (*lees)(int, std::vector<std::string>*);
    const char* bestand;
  };
  // Pairs each writer with its reader and file. All use record 3, so the files differ only in
  // their letter, and a mix-up would overwrite or read the wrong one.
  const Soort soorten[] = {
      {U_basis::SchrijfTreinrouteInfo, U_basis::LeesTreinrouteInfo, "d3.dba"},
      {U_basis::SchrijfTypeInfo, U_basis::LeesTypeInfo, "t3.dba"},
      {U_basis::SchrijfStuurstandInfo, U_basis::LeesStuurstandInfo, "s3.dba"},
      {U_basis::SchrijfBlokInfo, U_basis::LeesBlokInfo, "b3.dba"},
      {U_basis::SchrijfLogboekInfo, U_basis::LeesLogboekInfo, "w3.dba"},
  };
  const std::vector<std::string> kort{"kort"};
  for (const Soort& s : soorten) {
    EXPECT_TRUE(s.schrijf(3, &kort));
    EXPECT_EQ(map.Lees(std::string("databases/Baan1/locdb/") + s.bestand), "kort\r\n");
    EXPECT_TRUE(s.lees(3, &gelezen));
    EXPECT_EQ(gelezen, kort);
  }

  // An empty memo, or none, removes the file; reading it then gives nothing.
  const std::vector<std::string> leeg{""};
  EXPECT_TRUE(U_basis::SchrijfLokInfo(12, &leeg));
  EXPECT_FALSE(Bestaat(basis + "/Baan1/locdb/l12.dba"));
  EXPECT_FALSE(U_basis::LeesLokInfo(12, &gelezen));
  EXPECT_TRUE(gelezen.empty());
  EXPECT_TRUE(U_basis::SchrijfBlokInfo(3, nullptr));
  // The file went with the line above, so there is nothing to read; a null list is accepted here.
  EXPECT_FALSE(U_basis::LeesBlokInfo(3, nullptr));
  EXPECT_EQ(vanger.Teksten(), "");
}

TEST_F(DatabaseMapTest, InfoTextsFromOtherPCsAreFoundAndRead) {
  // Copied in from elsewhere: other letter case, bare line feeds, no final break.
  Schrijf("databases/Baan1/LocDB/L7.DBA", "een\ntwee\rdrie\r\nvier");
  std::vector<std::string> gelezen;
  EXPECT_TRUE(U_basis::LeesLokInfo(7, &gelezen));
  // A line feed, a carriage return and the two together each end one line, and the last line needs
  // no ending.
  EXPECT_EQ(gelezen, (std::vector<std::string>{"een", "twee", "drie", "vier"}));
  // Saving replaces that same file.
  const std::vector<std::string> nieuw{"nieuw"};
  // Linux tells "LocDB" from "locdb", so the writer has to look for the existing folder and file
  // first. Otherwise there would be two texts for the same record.
  EXPECT_TRUE(U_basis::SchrijfLokInfo(7, &nieuw));
  EXPECT_EQ(map.Lees("databases/Baan1/LocDB/L7.DBA"), "nieuw\r\n");
  EXPECT_FALSE(Bestaat(basis + "/Baan1/locdb"));
}

TEST_F(DatabaseMapTest, InfoTextFailuresAreReportedAndStayInsideTheDatabase) {
  const std::vector<std::string> tekst{"tekst"};
  // A failing write leaves the old text.
  EXPECT_TRUE(U_basis::SchrijfLokInfo(1, &tekst));
  const std::vector<std::string> ander{"ander"};
  // Makes the next write fail at this step. The old text must then still be complete, so it may
  // not be touched before the new one has been written out.
  platform::ForceerSchrijfFout(platform::SchrijfStap::Hernoemen);
  EXPECT_FALSE(U_basis::SchrijfLokInfo(1, &ander));
  EXPECT_TRUE(vanger.Bevat("l1.dba"));
  EXPECT_EQ(map.Lees("databases/Baan1/locdb/l1.dba"), "tekst\r\n");

  // A database name that is no single folder name reaches no file.
  Schrijf("buiten/locdb/l1.dba", "buiten");
  u_varia::DatabaseNaam = "../../buiten";
  // Starts counting afresh, as the failure above has already left a message in the other catcher.
  platform::BerichtVanger v;
  // Removing is refused too: without a list this call would delete the file.
  EXPECT_FALSE(U_basis::SchrijfLokInfo(1, nullptr));
  EXPECT_FALSE(U_basis::SchrijfLokInfo(1, &ander));
  EXPECT_EQ(v.berichten.size(), 2u);
  EXPECT_FALSE(U_basis::LeesLokInfo(1, nullptr));
  EXPECT_EQ(map.Lees("buiten/locdb/l1.dba"), "buiten");
}

// The function creates the file and does not just think up a name, so the second call cannot get
// the same one. The cache folder is not made in SetUp, so it must be made on the way.
TEST_F(DatabaseMapTest, TemporaryFilesAreNewEmptyAndUnique) {
  std::string a = U_basis::GeefTijdelijkBestand();
  std::string b = U_basis::GeefTijdelijkBestand();
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  for (const std::string& p : {a, b}) {
    QFileInfo info(QString::fromStdString(p));
    EXPECT_TRUE(info.isFile()) << p;
    EXPECT_EQ(info.size(), 0);
    EXPECT_TRUE(info.fileName().startsWith("DBA")) << p;
    EXPECT_EQ(p.rfind(map.Pad() + "thuis/.cache/", 0), 0u) << p;
  }
  EXPECT_EQ(vanger.Teksten(), "");
}

TEST_F(DatabaseMapTest, PicturePathsDriveLettersAndFileChecks) {
  // The slash at the end is needed, as the folder and the name are simply joined. Names that
  // already hold a full path, with a slash in front or a drive letter, come back unchanged.
  u_varia::PlaatjesDir = "/plaatjes/";
  EXPECT_EQ(U_basis::GeefPlaatjesPad("loc.bmp"), "/plaatjes/loc.bmp");
  EXPECT_EQ(U_basis::GeefPlaatjesPad("/x/loc.bmp"), "/x/loc.bmp");
  EXPECT_EQ(U_basis::GeefPlaatjesPad("d:\\x\\loc.bmp"), "d:\\x\\loc.bmp");

  // A drive letter counts only when a colon and a slash or backslash follow it; "c:" alone gives a
  // space, the answer for no drive.
  EXPECT_EQ(U_basis::GeefStationLetter("d:\\x\\loc.bmp"), 'd');
  EXPECT_EQ(U_basis::GeefStationLetter("c:/"), 'c');
  EXPECT_EQ(U_basis::GeefStationLetter("c:"), ' ');
  EXPECT_EQ(U_basis::GeefStationLetter("/home/x"), ' ');
  EXPECT_TRUE(U_basis::IsStationGereed('c'));

  std::string bestand = Schrijf("een.dba");
  EXPECT_TRUE(U_basis::BestaatBestand(bestand));
  EXPECT_FALSE(U_basis::BestaatBestand(""));
  EXPECT_FALSE(U_basis::BestaatBestand(map.Pad() + "twee.dba"));
  EXPECT_FALSE(U_basis::BestaatBestand(map.Pad()));  // a folder is no file
}

TEST_F(DatabaseMapTest, SystemQueriesGiveSaneAnswers) {
  EXPECT_TRUE(U_basis::IsHogeKleurdiepte());
  int vrij = U_basis::GeefVrijeResources();
  EXPECT_GT(vrij, 25);  // never low enough to warn at start
  EXPECT_LE(vrij, 100);
  U_basis::ZetMuisSnelheid(10);
  // Never the machine's own logind: a bus address where no bus listens.
  Omgeving omgeving;
  omgeving.Zet("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + map.Pad() + "geen-bus");
  EXPECT_FALSE(U_basis::SluitWindowsAf(1));
  // The failure goes to the log only; the user gets no message.
  ASSERT_EQ(vanger.logregels.size(), 1u);
  EXPECT_NE(vanger.logregels[0].find("U_basis.SluitWindowsAf"), std::string::npos);
  EXPECT_TRUE(vanger.berichten.empty());
}

}  // namespace
