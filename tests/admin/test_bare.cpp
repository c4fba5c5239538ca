// Back-up and restore of database folders: the container, the archive around
// it and the restore that replaces a database folder only when all is read.
#include <QDateTime>
#include <QDir>

#include "Zip.h"
#include "test_bare_hulp.h"
#include "u_f_bare.h"

namespace bare_test {

using namespace u_f_bare;

// Fixture for the tests that work on real files. MaakBron fills a source database and Backup turns
// a database into an archive; the tests then examine that archive, or a container they write by
// hand, and restore from it.
class BackupTest : public beheer_test::BeheerTest {
 protected:
  // A database "bron" with the files a back-up takes and some it leaves.
  void MaakBron() {
    // Holds the awkward cases for the container format: empty lines at the start, a run of them in
    // the middle, and a data line that looks like the start of a section.
    Schrijf("databases/bron/zord.dba",
            "\r\n\r\nLOKO1\tA\r\n\r\n\r\n\r\nLOKO2\tB\r\n[<<>>]zord.dba\r\nTYPE1\tT\r\n");
    Schrijf("databases/bron/Baan.dba", "BAAN1\tx\r\n");
    Schrijf("databases/bron/zorv.ini", "[Instellingen]\r\ndigsys=4\r\n");
    // From here on come files that must stay out: locr.dba, notes.txt and locdb/x1.dba, and
    // save.txt as long as MetStand is false. The two l-files in locdb do belong in the back-up.
    Schrijf("databases/bron/locr.dba", "crash\r\n");
    Schrijf("databases/bron/save.txt", "stand\r\n");
    Schrijf("databases/bron/notes.txt", "niet mee\r\n");
    Schrijf("databases/bron/locdb/l12.dba", "info van 12\r\n");
    Schrijf("databases/bron/locdb/lf3.dba", "functie 3\r\n");
    Schrijf("databases/bron/locdb/x1.dba", "geen lokbestand\r\n");
  }
  // SchrijfBackup is given a name ending in ".bck", but what remains on disk is the ".zip" of the
  // same name, so that is the path returned.
  std::string Backup(const std::string& naam = "bron", bool metStand = false) {
    const std::string map = Pad() + "backups";
    U_basis::MaakMap(map);
    TBackupOpties opties;
    opties.MetStand = metStand;
    EXPECT_TRUE(SchrijfBackup(DbMap(naam), map + "/" + naam + ".bck", opties)) << Vanger().Teksten();
    return map + "/" + naam + ".zip";
  }
};

// Follows one database through all stages: back-up, archive, examination and restore under another
// name, so that source and result can be compared side by side.
TEST_F(BackupTest, RoundTripRestoresTheFilesUnderANewName) {
  MaakBron();
  const std::string zip = Backup();
  ASSERT_TRUE(Bestaat(zip));
  // Only the archive: the container does not stay beside it.
  EXPECT_EQ(Inhoud(Pad() + "backups"), std::vector<std::string>{"bron.zip"});
  Zip::TZip archief;
  archief.SetZipFileName(zip);
  // An ASSERT, because the lines below read entry 0 and need it to exist.
  ASSERT_EQ(archief.Count(), 1);
  EXPECT_EQ(archief.GetFileInfo(0).FileName, "bron.bck");
  EXPECT_TRUE(archief.GetFileInfo(0).Encrypted);

  TBackupInfo info = OnderzoekBackup(zip);
  ASSERT_EQ(info.Fout, "");
  EXPECT_EQ(info.Versie, U_basis::GeefVersie() + " / " + U_basis::GeefVersie("4"));
  EXPECT_TRUE(info.HeeftGlobaal);
  EXPECT_FALSE(info.HeeftStand);
  ASSERT_TRUE(HerstelContainer(info.Container, "kopie", {})) << Vanger().Teksten();
  // The examination leaves its unpacked container on disk for the restore to read; removing that
  // folder afterwards is up to the caller.
  std::filesystem::remove_all(info.UitgepaktMap);

  const std::string kopie = DbMap("kopie");
  // Runs of empty lines shrink to one, those at the start go; a line that
  // looks like a section start keeps its place with a blank in front.
  EXPECT_EQ(Lees(kopie + "zord.dba"), "LOKO1\tA\r\n\r\nLOKO2\tB\r\n [<<>>]zord.dba\r\nTYPE1\tT\r\n");
  // The source was written as "Baan.dba"; on a case-sensitive file system this passes only if the
  // restore put the name in lower case.
  EXPECT_EQ(Lees(kopie + "baan.dba"), "BAAN1\tx\r\n");
  EXPECT_EQ(Lees(kopie + "zorv.ini"), Lees(DbMap("bron") + "zorv.ini"));
  EXPECT_EQ(Lees(kopie + "locdb/l12.dba"), "info van 12\r\n");
  EXPECT_EQ(Lees(kopie + "locdb/lf3.dba"), "functie 3\r\n");
  // x1.dba is looked for in both places, so it would also be noticed if it had landed outside
  // locdb.
  for (const char* weg : {"locr.dba", "save.txt", "notes.txt", "locdb/x1.dba", "x1.dba"})
    EXPECT_FALSE(Bestaat(kopie + weg)) << weg;
  // No folder of the restore is left beside the databases.
  EXPECT_EQ(Inhoud(u_varia::BasisDir), (std::vector<std::string>{"bron", "kopie"}));
}

// Feeds a handwritten container to the examination, so each field can be checked against a known
// line of the header.
TEST_F(BackupTest, ExaminationReadsVersionDateAndMarkers) {
  const std::string c = Schrijf("c.bck",
                                "# Zorvalen versie: 5.6.1 / 1234\t Backup gemaakt op: 02-01-2024 09:05:03\r\n"
                                "[<save.txt>]\r\n[<dinconfig>]/x/din.cfg\r\n[<somconfig>]/y/som.cfg\r\n"
                                "[<global>]yes\r\n[<<>>]zord.dba\r\nLOKO1\r\n[<<>>]global.ini\r\nmeldwin=TRUE\r\n");
  TBackupInfo info = OnderzoekBackup(c);
  EXPECT_EQ(info.Fout, "");
  // A bare ".bck" needs no unpacking: the container is the given file itself.
  EXPECT_EQ(info.Container, c);
  EXPECT_EQ(info.Versie, "5.6.1 / 1234");  // up to the TAB
  EXPECT_EQ(info.Datum, "02-01-2024 09:05:03");
  // The marker line [<save.txt>] is enough for this; the container has no section with that file.
  EXPECT_TRUE(info.HeeftStand);
  EXPECT_TRUE(info.HeeftGlobaal);
  EXPECT_EQ(info.DinamoConfig, "/x/din.cfg");
  EXPECT_EQ(info.SomConfig, "/y/som.cfg");

  // Without a header: an older container.
  info = OnderzoekBackup(Schrijf("oud.bck", "[<<>>]zord.dba\r\nLOKO1\r\n"));
  EXPECT_EQ(info.Versie, "Lager dan 5.4");
  EXPECT_EQ(info.Datum, "-");
  EXPECT_FALSE(info.HeeftGlobaal);
}

// Checks that a refused file gives an error text and an empty Container, whatever the reason for
// the refusal.
TEST_F(BackupTest, ExaminationRefusesArchivesThatHoldNoSingleContainer) {
  MaakBron();
  const std::string goed = Backup();
  // An archive without a ".bck" entry, one with the entry under a path, one
  // with a wrong password, a missing file, a file that is no archive.
  Schrijf("los/a.txt", "x");
  Schrijf("los/b.bck", "# x\r\n");
  // Packs one file under the test folder with a chosen password and returns the result of Add,
  // which the callers expect to be 1.
  auto pak = [&](const std::string& archief, const std::string& bestand, const std::string& wachtwoord) {
    Zip::TZip z;
    z.SetZipFileName(Pad() + archief);
    z.SetPassword(wachtwoord);
    z.ShowProgress = false;
    z.FileSpecs = {Pad() + bestand};
    return z.Add();
  };
  // These ASSERTs make sure the archives were really made; otherwise the refusals below could come
  // from a missing file.
  ASSERT_EQ(pak("geenbck.zip", "los/a.txt", GeefWachtwoord()), 1);
  ASSERT_EQ(pak("anderwachtwoord.zip", "los/b.bck", "anders"), 1);
  Schrijf("geenzip.zip", "dit is geen archief, wel lang genoeg om gelezen te worden......");

  struct Geval {
    std::string bestand, fout;
  } gevallen[] = {
      {Pad() + "geenbck.zip", "Dit is geen geldige back-up zipfile gemaakt door Zorvalen."},
      {Pad() + "anderwachtwoord.zip", "Dit is geen geldige back-up zipfile gemaakt door Zorvalen."},
      {Pad() + "ontbreekt.zip", "Dit is geen geldige back-up zipfile gemaakt door Zorvalen."},
  };
  for (const Geval& g : gevallen) {
    TBackupInfo info = OnderzoekBackup(g.bestand);
    EXPECT_EQ(info.Fout, g.fout) << g.bestand;
    EXPECT_EQ(info.Container, "") << g.bestand;
    // A refused archive may still have left an unpack folder, so it is cleared here too; the path
    // is empty when there is none.
    if (!info.UitgepaktMap.empty()) std::filesystem::remove_all(info.UitgepaktMap);
  }
  // Kept out of the table because only the presence of an error is fixed here, not its wording.
  TBackupInfo geenZip = OnderzoekBackup(Pad() + "geenzip.zip");
  EXPECT_NE(geenZip.Fout, "");
  EXPECT_EQ(geenZip.Container, "");
  if (!geenZip.UitgepaktMap.empty()) std::filesystem::remove_all(geenZip.UitgepaktMap);

  // Each examination unpacks into a folder of its own.
  TBackupInfo a = OnderzoekBackup(goed), b = OnderzoekBackup(goed);
  // With a shared folder, clearing up after one examination would take away the container of the
  // other.
  EXPECT_NE(a.UitgepaktMap, b.UitgepaktMap);
  EXPECT_TRUE(Bestaat(a.Container));
  std::filesystem::remove_all(a.UitgepaktMap);
  std::filesystem::remove_all(b.UitgepaktMap);
}

// One container holds a case for each rule: a file that occurs twice, the saved state, two names
// with a path, global settings, a Dinamo configuration and a locomotive file. It is read three
// times with different options.
TEST_F(BackupTest, ReadingBackObeysTheSectionRules) {
  // Starting values that differ from those in the container, so that a setting that was loaded can
  // be told from one that was not.
  u_varia::MeldWin = false;
  u_varia::HtmlClear = 1;
  u_varia::AutoBck = "";
  const std::string c = Schrijf("c.bck",
                                "# header\r\n"
                                "[<<>>]zord.dba\r\nEERSTE\r\n"
                                "[<<>>]zord.dba\r\nTWEEDE\r\n"
                                "[<<>>]save.txt\r\nSTAND\r\n"
                                "[<<>>]../../buiten.dba\r\nWEG\r\n"
                                "[<<>>]sub/x.dba\r\nWEG\r\n"
                                "[<<>>]global.ini\r\nmeldwin=TRUE\r\n\r\nhtmlclear=2\r\nautobck=/b/m\r\nfoo=1\r\n"
                                "[<<>>]din.cfg\r\nDIN\r\n"
                                "[<<>>]l7.dba\r\nINFO\r\n");
  struct Geval {
    const char* naam;
    bool stand, globaal, open;
    const char* saveBestand;  // where the state goes, or empty
  } gevallen[] = {
      {"zonderstand", false, false, false, ""},
      {"anderedb", true, false, false, "save.txt"},
      {"open", true, true, true, "save.bck"},
  };
  // The case that loads the global settings has to come last: MeldWin stays true after it, and a
  // later case without them would then fail.
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // A fresh catcher per case, so the message about "foo" from one case cannot count for another.
    NieuweVanger();
    THerstelOpties o;
    o.LaadStand = g.stand;
    o.LaadGlobaal = g.globaal;
    o.IsOpenDatabase = g.open;
    // Only the file name agrees with the section "din.cfg"; the folder in front of it differs, and
    // the file still has to end up in dinamo/.
    o.DinamoConfig = "/ergens/din.cfg";
    const std::string doel = Pad() + "uit/" + g.naam + "/";
    ASSERT_TRUE(LeesBackup(c, doel, o));
    EXPECT_EQ(Lees(doel + "zord.dba"), "EERSTE\r\n") << "the first of two sections wins";
    EXPECT_EQ(Lees(doel + "dinamo/din.cfg"), "DIN\r\n");
    EXPECT_EQ(Lees(doel + "locdb/l7.dba"), "INFO\r\n");
    // From uit/<naam>/ the name "../../buiten.dba" would come out exactly here.
    EXPECT_FALSE(Bestaat(Pad() + "buiten.dba"));
    EXPECT_FALSE(Bestaat(doel + "sub"));
    std::vector<std::string> verwacht = {"dinamo", "locdb", "zord.dba"};
    if (*g.saveBestand) verwacht.push_back(g.saveBestand);
    std::sort(verwacht.begin(), verwacht.end());
    // Compares the whole folder listing, so an extra file fails the test as well as a missing one.
    // The expected names are sorted because the comparison depends on order.
    EXPECT_EQ(Inhoud(doel), verwacht);
    if (*g.saveBestand) EXPECT_EQ(Lees(doel + g.saveBestand), "STAND\r\n");
    EXPECT_EQ(u_varia::MeldWin, g.globaal);
    EXPECT_EQ(Vanger().Bevat("Veld: foo nog toevoegen!"), g.globaal);
  }
  // htmlclear stands after an empty line in its section, so this also shows that such a line does
  // not end the settings.
  EXPECT_EQ(u_varia::HtmlClear, 2);
  EXPECT_EQ(u_varia::AutoBck, "/b/m");
  // The values must have reached the stored settings too, not just the variables in memory.
  EXPECT_TRUE(U_basis::LeesInstelling("Alg", "meldwin", false));
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "autobck", ""), "/b/m");
  u_varia::AutoBck.clear();
  u_varia::MeldWin = false;
}

TEST_F(BackupTest, SettingsSurviveTheRoundTrip) {
  MaakBron();
  // Both values are set before the back-up and cleared after it, so what is found after the
  // restore can only have come from the archive.
  u_varia::ZetPcUit = true;
  u_varia::HtmlExport = "/html/map";
  const std::string zip = Backup();
  u_varia::ZetPcUit = false;
  u_varia::HtmlExport.clear();
  TBackupInfo info = OnderzoekBackup(zip);
  THerstelOpties o;
  o.LaadGlobaal = true;
  bool hints = true;
  // Starts as true and becomes false only when the callback receives true, so the check below
  // covers both the call and its argument.
  o.ZetHints = [&](bool b) { hints = !b; };  // marks that it was called
  ASSERT_TRUE(HerstelContainer(info.Container, "kopie", o));
  std::filesystem::remove_all(info.UitgepaktMap);
  EXPECT_TRUE(u_varia::ZetPcUit);
  EXPECT_EQ(u_varia::HtmlExport, "/html/map");
  EXPECT_FALSE(hints);
  // This message would mean that the back-up writes a setting which the restore does not know.
  EXPECT_FALSE(Vanger().Bevat("nog toevoegen")) << Vanger().Teksten();
  u_varia::ZetPcUit = false;
  u_varia::HtmlExport.clear();
}

// The restore must be all or nothing: it is made to fail halfway, then given an unreadable
// container, and at last allowed to succeed on the same database.
TEST_F(BackupTest, AFailedRestoreLeavesTheDatabaseAsItWas) {
  Schrijf("databases/open/zord.dba", "LOKO1\tOud\r\n");
  Schrijf("databases/open/eigen.dba", "blijft\r\n");
  const std::string c = Schrijf("c.bck", "# h\r\n[<<>>]zord.dba\r\nLOKO1\tNieuw\r\n[<<>>]baan.dba\r\nBAAN\r\n");
  // The second file of the restore cannot be written.
  platform::ForceerSchrijfFout(platform::SchrijfStap::Hernoemen, 2);
  EXPECT_FALSE(HerstelContainer(c, "open", {}));
  // Switched off before the checks, as the restore at the end of this test has to be able to
  // write.
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  EXPECT_TRUE(Vanger().Bevat("niet gelukt")) << Vanger().Teksten();
  EXPECT_EQ(Lees(DbMap("open") + "zord.dba"), "LOKO1\tOud\r\n");
  EXPECT_EQ(Lees(DbMap("open") + "eigen.dba"), "blijft\r\n");
  // Nothing but the database itself may be left, so the half-finished restore was cleared away.
  EXPECT_EQ(Inhoud(u_varia::BasisDir), std::vector<std::string>{"open"});
  // A container that cannot be read changes nothing either.
  EXPECT_FALSE(HerstelContainer(Pad() + "weg.bck", "open", {}));
  EXPECT_EQ(Lees(DbMap("open") + "zord.dba"), "LOKO1\tOud\r\n");

  // Done right, the folder is replaced as a whole.
  ASSERT_TRUE(HerstelContainer(c, "open", {}));
  EXPECT_EQ(Lees(DbMap("open") + "zord.dba"), "LOKO1\tNieuw\r\n");
  // eigen.dba is not in the container and therefore disappears: a restore replaces the folder and
  // does not merge into it.
  EXPECT_FALSE(Bestaat(DbMap("open") + "eigen.dba"));
  EXPECT_EQ(Inhoud(u_varia::BasisDir), std::vector<std::string>{"open"});
}

// Covers a step upwards, a nested path, an empty name and the parent folder. "Demo" is refused as
// well, although it would be a valid folder name.
TEST_F(BackupTest, RestoreRefusesNamesThatAreNoSingleFolder) {
  const std::string c = Schrijf("c.bck", "# h\r\n[<<>>]zord.dba\r\nX\r\n");
  for (const char* naam : {"../buiten", "a/b", "", "..", "Demo"}) {
    NieuweVanger();
    EXPECT_FALSE(HerstelContainer(c, naam, {})) << naam;
    EXPECT_TRUE(Vanger().Bevat("Deze naam is niet toegestaan!")) << naam;
  }
  // "../buiten" seen from the databases folder would have been created here.
  EXPECT_FALSE(Bestaat(Pad() + "buiten"));
  EXPECT_TRUE(Inhoud(u_varia::BasisDir).empty());
}

// The rows show that upper and lower case count alike, that a digit must follow the letters, and
// that the letter has to be one of a fixed set: "b9x" passes without an extension, while "x1.dba"
// and "la.dba" do not.
TEST(BackupNamen, LocoFunctionFiles) {
  struct {
    const char* naam;
    bool wel;
  } gevallen[] = {{"loko12.dba", true}, {"LOKO.dba", false}, {"loko.ini", false}, {"l12.dba", true},
                  {"D3.dba", true},     {"t1", true},         {"b9x", true},       {"w0.dba", true},
                  {"s5.dba", true},     {"x1.dba", false},    {"l.dba", false},    {"la.dba", false},
                  {"lf3.dba", true},    {"LF12.dba", true},   {"lfx.dba", false},  {"l", false}};
  for (const auto& g : gevallen) EXPECT_EQ(IsLokFunctieBestand(g.naam), g.wel) << g.naam;
}

// Without the test flag the name stops at the first underscore or space, while a hyphen stays;
// "_proef" therefore leaves nothing. With the flag the expected names start with an underscore.
TEST(BackupNamen, ProposedDatabaseName) {
  struct {
    const char* backup;
    bool test;
    const char* naam;
  } gevallen[] = {{"Thuis", false, "Thuis"},
                  {"Thuis_20240102_090503", false, "Thuis"},
                  {"mijn baan", false, "mijn"},
                  {"Club-2", false, "Club-2"},
                  {"_proef", false, ""},
                  {"x_Proef", true, "_Proef"},
                  {"Proef", true, "_Proef"},
                  {"a_b_c", true, "_a"}};
  for (const auto& g : gevallen) EXPECT_EQ(GeefDatabaseNaam(g.backup, g.test), g.naam) << g.backup;
}

// The moment is passed in, so the result is fixed: 9:05:03 becomes 090503, with zeros filled in.
// The folder may be given with or without its closing slash. GeefDatabaseNaam takes such a suffix
// off again.
TEST(BackupNamen, AutomaticBackupName) {
  const QDateTime t(QDate(2024, 1, 2), QTime(9, 5, 3));
  EXPECT_EQ(GeefAutomatischeBackupNaam("/m", "Thuis", true, t), "/m/Thuis_20240102_090503.bck");
  EXPECT_EQ(GeefAutomatischeBackupNaam("/m/", "Thuis", false, t), "/m/Thuis.bck");
}

}  // namespace bare_test
