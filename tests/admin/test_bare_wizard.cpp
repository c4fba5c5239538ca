// The back-up/restore wizard driven through its controls.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <functional>

#include "test_bare_hulp.h"
#include "u_f_bare.h"

namespace bare_wizard_test {

using namespace u_f_bare;

// Fixture for the wizard tests, with three databases, a folder for back-ups and an empty folder.
// As the tests walk it, a back-up goes over pages 0, 1, 5 and 6, and a restore over pages 0, 2, 3,
// 4, 5 and 6. Each test sets the controls of a page, clicks Next and checks the page reached, the
// message caught or the files on disk.
class BareWizardTest : public beheer_test::BeheerTest {
 protected:
  void SetUp() override {
    BeheerTest::SetUp();
    // The three databases differ in the loco's text (A, Open, P), so a restored zord.dba shows
    // which database it came from.
    Schrijf("databases/bron/zord.dba", "LOKO1\tA\r\n");
    Schrijf("databases/open/zord.dba", "LOKO1\tOpen\r\n");
    Schrijf("databases/_proef/zord.dba", "LOKO1\tP\r\n");
    U_basis::MaakMap(Pad() + "backups");
    U_basis::MaakMap(Pad() + "leeg");
  }
  // SchrijfBackup gets a path ending in ".bck", but the file left for the wizard ends in ".zip".
  // For "bron" the path returned ends in backups/bron.zip.
  std::string MaakBackup(const std::string& naam) {
    EXPECT_TRUE(SchrijfBackup(DbMap(naam), Pad() + "backups/" + naam + ".bck", {}));
    return Pad() + "backups/" + naam + ".zip";
  }
  struct Stap {
    const char* wat;
    std::function<void(Tf_bare&)> doe;
    int pagina;           // the page afterwards
    const char* melding;  // the message shown, "" for none
  };
  // Runs the steps on one window, so each step starts from the page and field values the previous
  // one left; changing their order changes the outcome. A failed check does not stop the rest, and
  // the step's text in the output tells which one it was.
  void Loop(Tf_bare& w, const std::vector<Stap>& stappen) {
    for (const Stap& s : stappen) {
      // A new catcher for each step, so that the comparison below sees this step's message and not
      // those of earlier steps.
      NieuweVanger();
      s.doe(w);
      EXPECT_EQ(w.Pagina(), s.pagina) << s.wat;
      EXPECT_EQ(Vanger().Teksten(), s.melding) << s.wat;
    }
  }
  // Static, so that &Volgende fits the std::function in Stap. click() does nothing on a disabled
  // button, so a step that must get past that calls ButNavClick itself.
  static void Volgende(Tf_bare& w) { w.but_next->click(); }
};

TEST_F(BareWizardTest, RestorePagesCheckTheirInputInOrder) {
  MaakBackup("bron");
  Tf_bare w;
  w.FormShow();
  EXPECT_FALSE(w.but_next->isEnabled());
  EXPECT_FALSE(w.rbt_fromdiskette->isEnabled()) << "no diskette drives here";
  const std::string backups = Pad() + "backups";
  // These two return a step function that only fills in the field. The steps below call it with
  // the window and then click Next themselves.
  auto map = [](std::string m) { return [m](Tf_bare& w) { w.det_vandirec->setText(QString::fromStdString(m)); }; };
  auto naar = [](const char* n) { return [n](Tf_bare& w) { w.cmb_dbnaar->setEditText(n); }; };
  // Each refused input must leave the page as it was. After "back to the start" the restore choice
  // is still set, so one Next leads to page 2 and, with the folder filled in, a second to page 3.
  // The step "ticked" likewise uses the name "nieuw" typed in the step before it.
  Loop(w, {
              // Next is disabled then; the check still guards the page.
              {"nothing chosen", [](Tf_bare& w) { w.ButNavClick(true); }, 0,
               "Er is nog niet gekozen wat er gedaan moet worden!"},
              {"restore", [](Tf_bare& w) { w.rbt_restore->setChecked(true); w.but_next->click(); }, 2, ""},
              {"no folder", &Volgende, 2, "Geen directory geselecteerd!"},
              {"missing folder", [&](Tf_bare& w) { map(Pad() + "nergens")(w); w.but_next->click(); }, 2,
               "Directory komt niet voor!"},
              {"empty folder", [&](Tf_bare& w) { map(Pad() + "leeg")(w); w.but_next->click(); }, 2,
               "Er is geen Zorvalen-backup gevonden in de directory!"},
              {"back to the start", [](Tf_bare& w) { w.but_prev->click(); }, 0, ""},
              {"forward again", [&](Tf_bare& w) { w.but_next->click(); map(backups)(w); w.but_next->click(); }, 3, ""},
              {"nothing selected", [](Tf_bare& w) { w.lst_opdisk->clearSelection(); w.but_next->click(); }, 3,
               "Nog kiezen welke database je wilt teruglezen!"},
              {"selected", [](Tf_bare& w) { w.lst_opdisk->setCurrentRow(0); w.but_next->click(); }, 4, ""},
              {"empty name", [&](Tf_bare& w) { naar("  ")(w); w.but_next->click(); }, 4,
               "Je moet nog nieuwe databasenaam invullen!"},
              {"demo", [&](Tf_bare& w) { naar("DEMO")(w); w.but_next->click(); }, 4, "Deze naam is niet toegestaan!"},
              {"pasted path", [&](Tf_bare& w) { naar("../x")(w); w.but_next->click(); }, 4,
               "Deze naam is niet toegestaan!"},
              {"new without tick", [&](Tf_bare& w) { naar("nieuw")(w); w.but_next->click(); }, 4,
               "Wanneer de database niet voorkomt moet de indicatie \"aanmaken\" zijn geactiveerd!"},
              {"ticked", [](Tf_bare& w) { w.chk_newdb->setChecked(true); w.but_next->click(); }, 5, ""},
              {"copy", &Volgende, 6, ""},
          });
  EXPECT_EQ(w.edt_dbnaam->text(), "bron");
  EXPECT_EQ(w.edt_dbversie->text().toStdString(), U_basis::GeefVersie() + " / " + U_basis::GeefVersie("4"));
  // The folder of "bron" holds no save.txt, so its back-up has no saved state to offer, while the
  // global settings can be loaded.
  EXPECT_TRUE(w.chk_laadglob->isEnabled());
  EXPECT_FALSE(w.chk_laadsave->isEnabled());
  EXPECT_EQ(Lees(DbMap("nieuw") + "zord.dba"), "LOKO1\tA\r\n");
  EXPECT_FALSE(w.but_next->isEnabled());
  EXPECT_FALSE(w.but_prev->isEnabled());
  EXPECT_EQ(w.but_annuleer->text(), "&Einde");
  // After the copy this button is the only way on and reads "&Einde". chk_laaddb was not touched,
  // and the window then ends with Accepted and has stored "nieuw" as the database to open.
  w.but_annuleer->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "dbnaam", ""), "nieuw");
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "BackupDir", ""), backups);
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "BackupSoort", ""), "S");
}

TEST_F(BareWizardTest, ExistingTargetNeedsNoTickAndWithoutLoadingTheResultIsTwo) {
  MaakBackup("bron");
  Tf_bare w;
  w.FormShow();
  w.rbt_restore->setChecked(true);
  w.but_next->click();
  w.det_vandirec->setText(QString::fromStdString(Pad() + "backups"));
  w.but_next->click();
  // The first Next goes from page 2 to 3, this one from 3 to 4. No row is chosen by hand, as the
  // list comes up with one selected.
  w.but_next->click();
  ASSERT_EQ(w.Pagina(), 4);
  w.cmb_dbnaar->setEditText("Bron");  // an existing database, in other letters
  // "Bron" is matched with the folder "bron" regardless of case, so there is nothing to create and
  // the tick is not asked for.
  EXPECT_FALSE(w.chk_newdb->isEnabled());
  w.chk_laaddb->setChecked(false);
  w.but_next->click();
  w.but_next->click();
  ASSERT_EQ(w.Pagina(), 6) << Vanger().Teksten();
  w.but_annuleer->click();
  EXPECT_EQ(w.result(), QDialog::Rejected);
  // The default "x" comes back, which shows that no database name was stored when loading was
  // switched off.
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "dbnaam", "x"), "x");
}

TEST_F(BareWizardTest, BackupWritesTheStateOfTheOpenDatabaseOnlyForTheBackup) {
  int geschreven = 0;
  Tf_bare w;
  // Plays the main program's part of writing the state file of the open database, and counts how
  // often the wizard asks for it.
  w.SchrijfStand = [&] {
    ++geschreven;
    Schrijf("databases/open/save.txt", "STAND\r\n");
  };
  w.FormShow();
  EXPECT_EQ(w.cmb_dbvan->currentText(), "open");
  Loop(w, {
              {"backup", [](Tf_bare& w) { w.rbt_backup->setChecked(true); w.but_next->click(); }, 1, ""},
              {"no folder", &Volgende, 1, "Geen directory geselecteerd!"},
              {"folder",
               [&](Tf_bare& w) {
                 w.det_todirec->setText(QString::fromStdString(Pad() + "backups"));
                 w.chk_savestand->setChecked(true);
                 w.but_next->click();
               },
               5, ""},
              {"back", [](Tf_bare& w) { w.but_prev->click(); }, 1, ""},
              {"on", &Volgende, 5, ""},
              {"write", &Volgende, 6, ""},
          });
  // The steps reach page 5 twice, through "folder" and "on". A count of one shows that the state
  // is written for the back-up itself and not on each arrival at that page.
  EXPECT_EQ(geschreven, 1);
  EXPECT_FALSE(Bestaat(DbMap("open") + "save.txt")) << "removed again after the back-up";
  // The state must be inside the archive although save.txt is gone from the database folder. The
  // examination unpacks into a folder that the caller has to remove, as is done below.
  TBackupInfo info = OnderzoekBackup(Pad() + "backups/open.zip");
  EXPECT_EQ(info.Fout, "");
  EXPECT_TRUE(info.HeeftStand);
  std::filesystem::remove_all(info.UitgepaktMap);
  w.but_annuleer->click();
  // A back-up changes nothing in the open database, so the window ends with Rejected and the
  // caller has nothing to reopen.
  EXPECT_EQ(w.result(), QDialog::Rejected);
  EXPECT_TRUE(U_basis::LeesInstelling("Alg", "BackupSave", false));
}

TEST_F(BareWizardTest, LeadingUnderscoresLeaveTheBackupName) {
  Tf_bare w;
  w.FormShow();
  w.rbt_backup->setChecked(true);
  w.but_next->click();
  w.cmb_dbvan->setCurrentText("_proef");
  w.det_todirec->setText(QString::fromStdString(Pad() + "backups"));
  w.but_next->click();
  w.but_next->click();
  EXPECT_EQ(w.Pagina(), 6) << Vanger().Teksten();
  // The database "_proef" gives proef.zip: the underscore in front is dropped from the file name,
  // not from the database itself.
  EXPECT_EQ(Inhoud(Pad() + "backups"), std::vector<std::string>{"proef.zip"});
}

TEST_F(BareWizardTest, AFileNamedAtStartOpensOnTheTargetPage) {
  const std::string zip = MaakBackup("bron");
  {
    Tf_bare w;
    // The file has to be set before FormShow, which picks the first page from it. The source pages
    // are skipped, so there is no way back from page 4.
    w.ZetBackupBestand(zip);
    w.FormShow();
    EXPECT_EQ(w.Pagina(), 4) << Vanger().Teksten();
    EXPECT_EQ(w.cmb_dbnaar->currentText(), "bron");
    EXPECT_FALSE(w.but_prev->isEnabled());
    w.but_annuleer->click();
  }
  // Text that is no archive. The wizard then stops on page 3 with an empty list, and both
  // navigation buttons and the sorting are disabled.
  Schrijf("kapot.zip", "geen archief");
  Tf_bare w;
  w.ZetBackupBestand(Pad() + "kapot.zip");
  w.FormShow();
  EXPECT_EQ(w.Pagina(), 3);
  EXPECT_NE(Vanger().Teksten(), "");
  EXPECT_EQ(w.lst_opdisk->count(), 0);
  EXPECT_FALSE(w.but_next->isEnabled());
  EXPECT_FALSE(w.but_prev->isEnabled());
  EXPECT_FALSE(w.cmb_sort->isEnabled());
}

TEST_F(BareWizardTest, RestoreIntoTheOpenDatabaseBringsBackItsOldState) {
  // The state is in the folder when the back-up is made with MetStand, so the archive carries it
  // and chk_laadsave becomes available on the target page.
  Schrijf("databases/open/save.txt", "STAND OUD\r\n");
  TBackupOpties o;
  o.MetStand = true;
  ASSERT_TRUE(SchrijfBackup(DbMap("open"), Pad() + "backups/open.bck", o));
  // The loco is renamed since the back-up.
  Schrijf("databases/open/zord.dba", "LOKO1\tHernoemd\r\n");
  Tf_bare w;
  w.ZetBackupBestand(Pad() + "backups/open.zip");
  w.FormShow();
  ASSERT_EQ(w.Pagina(), 4);
  EXPECT_TRUE(w.chk_laadsave->isEnabled());
  w.chk_laadsave->setChecked(true);
  // Loading is switched off on purpose: the Accepted at the end must then come from the target
  // being the open database.
  w.chk_laaddb->setChecked(false);
  // The folder is found in any letter case; so is the open database.
  w.cmb_dbnaar->setEditText("OPEN");
  w.but_next->click();
  w.but_next->click();
  ASSERT_EQ(w.Pagina(), 6) << Vanger().Teksten();
  EXPECT_EQ(Lees(DbMap("open") + "zord.dba"), "LOKO1\tOpen\r\n");
  // The old state ends up as save.bck, and no save.txt may remain beside it.
  EXPECT_EQ(Lees(DbMap("open") + "save.bck"), "STAND OUD\r\n");
  EXPECT_FALSE(Bestaat(DbMap("open") + "save.txt"));
  w.but_annuleer->click();
  EXPECT_EQ(w.result(), QDialog::Accepted) << "the open database is reopened";
}

TEST_F(BareWizardTest, AutomaticBackupOnlyIntoAnExistingFolder) {
  u_varia::BckUniek = false;
  u_varia::BckStand = false;
  u_varia::AutoBck = Pad() + "nergens";
  Tf_bare w;
  // Called without FormShow, since the automatic back-up shows no pages. A missing folder gives
  // false and is not created.
  EXPECT_FALSE(w.AutomatischeBackup());
  EXPECT_FALSE(Bestaat(Pad() + "nergens"));
  u_varia::AutoBck = Pad() + "backups";
  EXPECT_TRUE(w.AutomatischeBackup());
  EXPECT_EQ(Inhoud(Pad() + "backups"), std::vector<std::string>{"open.zip"});
  // The base fixture does not reset this global, and the folder it names goes with this test.
  u_varia::AutoBck.clear();
}

}  // namespace bare_wizard_test

namespace bare_wizard_test {

// A diskette drive whose root is a test folder.
class BareDisketteTest : public BareWizardTest {
 protected:
  void SetUp() override {
    BareWizardTest::SetUp();
    wortel_ = Pad() + "diskA";
    U_basis::MaakMap(wortel_);
    // Only drive A has a root; other letters give an empty string, which the wizard takes as a
    // drive that is not ready. The function holds a pointer to this fixture, so TearDown has to
    // replace it.
    u_f_bare::StationWortel = [this](char c) { return c == 'A' ? wortel_ : std::string(); };
  }
  void TearDown() override {
    u_f_bare::StationWortel = [](char) { return std::string(); };
    BareWizardTest::TearDown();
  }
  // Through the wizard from the first page to the target page.
  void NaarDoel(Tf_bare& w) {
    // Passes pages 0, 2 and 3, taking the first back-up list as it comes. Nothing is checked here:
    // if a page refuses, the wizard stays there, so callers test for page 4 themselves.
    w.FormShow();
    w.rbt_restore->setChecked(true);
    w.but_next->click();
    w.rbt_fromdiskette->setChecked(true);
    w.but_next->click();
    w.but_next->click();
  }
  std::string wortel_;
};

TEST_F(BareDisketteTest, BackupGoesIntoItsFolderOnTheDiskette) {
  Tf_bare w;
  w.FormShow();
  w.rbt_backup->setChecked(true);
  w.but_next->click();
  // The stored choice "D" picks the diskette.
  EXPECT_TRUE(w.rbt_todiskette->isChecked());
  // No folder is filled in: with the diskette chosen, the wizard goes on to page 5 without one.
  w.but_next->click();
  w.but_next->click();
  ASSERT_EQ(w.Pagina(), 6) << Vanger().Teksten();
  // The test made only the root, so the folder ZorvDBNw was created by the back-up.
  EXPECT_EQ(Inhoud(wortel_ + "/ZorvDBNw"), std::vector<std::string>{"open.zip"});
}

// In this layout each database is a folder of loose files below ZorvDB, and the folder's name
// becomes the proposed target. There is no header to read a version or date from, hence the fixed
// texts, and no state or global settings can be loaded.
TEST_F(BareDisketteTest, OldLayoutFoldersAreCopiedBack) {
  Schrijf("diskA/ZorvDB/Club/zord.dba", "LOKO1\tClub\r\n");
  Schrijf("diskA/ZorvDB/Club/locdb/l1.dba", "info\r\n");
  Tf_bare w;
  NaarDoel(w);
  ASSERT_EQ(w.Pagina(), 4) << Vanger().Teksten();
  EXPECT_EQ(w.edt_dbversie->text(), "Lager dan 5.4");
  EXPECT_EQ(w.edt_dbdatum->text(), "-");
  EXPECT_FALSE(w.chk_laadsave->isEnabled());
  EXPECT_FALSE(w.chk_laadglob->isEnabled());
  EXPECT_EQ(w.cmb_dbnaar->currentText(), "Club");
  w.chk_newdb->setChecked(true);
  w.but_next->click();
  w.but_next->click();
  ASSERT_EQ(w.Pagina(), 6) << Vanger().Teksten();
  EXPECT_EQ(Lees(DbMap("Club") + "zord.dba"), "LOKO1\tClub\r\n");
  // Files in a subfolder must come along too, not just those at the top.
  EXPECT_EQ(Lees(DbMap("Club") + "locdb/l1.dba"), "info\r\n");
}

TEST_F(BareDisketteTest, ADatabaseInTheRootHasNoName) {
  // The file lies directly in the root, so no folder supplies a name. The list shows a placeholder
  // and the target stays empty until the user types one; page 4 refuses an empty name.
  Schrijf("diskA/loko.dba", "LOKO1\tWortel\r\n");
  Tf_bare w;
  NaarDoel(w);
  ASSERT_EQ(w.Pagina(), 4) << Vanger().Teksten();
  EXPECT_EQ(w.lst_opdisk->item(0)->text(), "** Naam onbekend **");
  EXPECT_EQ(w.cmb_dbnaar->currentText(), "");
  w.cmb_dbnaar->setEditText("Wortel");
  w.chk_newdb->setChecked(true);
  w.but_next->click();
  w.but_next->click();
  ASSERT_EQ(w.Pagina(), 6) << Vanger().Teksten();
  EXPECT_EQ(Lees(DbMap("Wortel") + "loko.dba"), "LOKO1\tWortel\r\n");
}

TEST_F(BareDisketteTest, ABareContainerOnTheDisketteIsRestoredDirectly) {
  // A container as plain text: the first line gives the version and date, and "[<<>>]" followed by
  // a name starts a file whose contents are the lines after it. The version shown, "6.0.0 / 1", is
  // read from that first line, and the target name "Los" comes from the file name.
  Schrijf("diskA/ZorvDBNw/Los.bck", "# Zorvalen versie: 6.0.0 / 1\t Backup gemaakt op: 01-02-2025 10:00:00\r\n"
                                    "[<<>>]zord.dba\r\nLOKO1\tLos\r\n");
  Tf_bare w;
  NaarDoel(w);
  ASSERT_EQ(w.Pagina(), 4) << Vanger().Teksten();
  EXPECT_EQ(w.edt_dbversie->text(), "6.0.0 / 1");
  w.chk_newdb->setChecked(true);
  w.but_next->click();
  w.but_next->click();
  ASSERT_EQ(w.Pagina(), 6) << Vanger().Teksten();
  EXPECT_EQ(Lees(DbMap("Los") + "zord.dba"), "LOKO1\tLos\r\n");
}

TEST_F(BareDisketteTest, AnEmptyDisketteHasNoBackup) {
  Tf_bare w;
  w.FormShow();
  w.rbt_restore->setChecked(true);
  w.but_next->click();
  w.rbt_fromdiskette->setChecked(true);
  w.but_next->click();
  EXPECT_EQ(w.Pagina(), 2);
  EXPECT_EQ(Vanger().Teksten(), "Er is geen Zorvalen-backup gevonden op de diskette!");
  // A drive without a root is not ready.
  NieuweVanger();
  // Index 1 is a drive other than A, for which StationWortel gives an empty root. That yields a
  // different message from a drive that is ready but holds no back-up.
  w.cmb_drivevan->setCurrentIndex(1);
  w.but_next->click();
  EXPECT_EQ(Vanger().Teksten(), "Er is geen diskette in de drive!");
}

}  // namespace bare_wizard_test
