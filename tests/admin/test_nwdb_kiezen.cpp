// Choosing a database and the databases folder, and deleting databases
// after the typed code.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "test_bare_hulp.h"
#include "u_f_datk.h"
#include "u_f_dldb.h"
#include "u_willekeur.h"

namespace nwdb_kiezen_test {

// The fixture lays out four databases and a demo. The tests set the globals that tell which
// database is open, build a dialog, and compare its list, the settings and the folder itself.
class KiesTest : public beheer_test::BeheerTest {
 protected:
  void SetUp() override {
    BeheerTest::SetUp();
    // A database here is a folder with an empty zorv.ini. The names mix capitals, underscores and
    // small letters to show the sort order; the delete wizard ticks the ones with an underscore
    // beforehand.
    for (const char* n : {"open", "Thuis", "_proef1", "_proef2"}) Schrijf(std::string("databases/") + n + "/zorv.ini", "");
    // The shipped demo, copied into the data folder when first asked for.
    Schrijf("programma/DemoDB/zord.dba", "LOKO1\tDemo\r\n");
  }
  void TearDown() override {
    // The script is shared by the whole program. Left in place, it would hold references to local
    // variables of a test that has ended.
    u_willekeur::ZetScript({});
    BeheerTest::TearDown();
  }
  // Keeps the order of the list, so a comparison also checks the sorting. The tick is looked at
  // just when asked for.
  static std::vector<std::string> Namen(QListWidget* l, bool alleenAangevinkt = false) {
    std::vector<std::string> namen;
    for (int i = 0; i < l->count(); ++i)
      if (!alleenAangevinkt || l->item(i)->checkState() == Qt::Checked) namen.push_back(l->item(i)->text().toStdString());
    return namen;
  }
};

// The open database is found without regard to letter case: "THUIS" selects "Thuis". A name that
// is not in the list, "weg", falls back to "Demo".
TEST_F(KiesTest, ChooseListsDemoAndTheFolderAndSelectsTheOpenDatabase) {
  struct Geval {
    const char* open;
    bool demo;
    const char* gekozen;
  } gevallen[] = {{"Thuis", false, "Thuis"}, {"THUIS", false, "Thuis"}, {"weg", false, "Demo"}, {"Demo", true, "Demo"}};
  for (const Geval& g : gevallen) {
    // Set before the dialog is built, because its constructor already fills the list and selects a
    // row.
    u_varia::DatabaseNaam = g.open;
    u_varia::DemoDatabase = g.demo;
    u_f_datk::Tf_datk w;
    // Sorted by character code: capitals, then the underscore, then small letters, so "open" comes
    // last. "Demo" is sorted in with the rest; the next test has "Club" before it.
    EXPECT_EQ(Namen(w.lst_database), (std::vector<std::string>{"Demo", "Thuis", "_proef1", "_proef2", "open"}));
    ASSERT_NE(w.lst_database->currentItem(), nullptr);
    EXPECT_EQ(w.lst_database->currentItem()->text().toStdString(), g.gekozen) << g.open;
  }
  // The last row of the table left this on true.
  u_varia::DemoDatabase = false;
  u_varia::DatabaseNaam = "open";
  u_f_datk::Tf_datk w;
  w.lst_database->setCurrentRow(1);
  w.but_oke->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "dbnaam", ""), "Thuis");
  EXPECT_EQ(Vanger().Teksten(), "");
}

TEST_F(KiesTest, AnotherDatabasesFolderOnlyAfterYes) {
  Schrijf("elders/Club/zorv.ini", "");
  // No comes first, because its checks need settings that nobody has written yet; after Yes the
  // default "geen" would no longer come back.
  for (int antwoord : {platform::mrNo, platform::mrYes}) {
    NieuweVanger();
    Vanger().antwoorden = {antwoord};
    u_f_datk::Tf_datk w;
    // Changing the text refills the list at once. "Demo" is listed although the new folder does
    // not hold it.
    w.edt_direc->setText(QString::fromStdString(Pad() + "elders"));
    EXPECT_EQ(Namen(w.lst_database), (std::vector<std::string>{"Club", "Demo"}));
    w.lst_database->setCurrentRow(0);
    w.but_oke->click();
    EXPECT_TRUE(Vanger().Bevat("De basisdirectory voor de databases is gewijzigd.")) << antwoord;
    if (antwoord == platform::mrNo) {
      // Rejected is also the result of a dialog that was not closed, so this shows that No did not
      // accept it.
      EXPECT_EQ(w.result(), QDialog::Rejected);
      EXPECT_EQ(U_basis::LeesInstelling("Alg", "basisdir", "geen"), "geen");
      EXPECT_EQ(U_basis::LeesInstelling("Alg", "dbnaam", "geen"), "geen");
    } else {
      EXPECT_EQ(w.result(), QDialog::Accepted);
      EXPECT_EQ(U_basis::LeesInstelling("Alg", "basisdir", ""), Pad() + "elders");
      EXPECT_EQ(U_basis::LeesInstelling("Alg", "dbnaam", ""), "Club");
    }
  }
}

TEST_F(KiesTest, AMissingDemoIsMadeEmptyAndTheMainWindowReloads) {
  // Removed before the dialog is built: the constructor finds the demo missing, makes an empty one
  // and calls the reload function, all before the first check.
  std::filesystem::remove_all(Pad() + "programma/DemoDB");
  bool herladen = false;
  u_f_datk::Tf_datk w([&] { herladen = true; });
  EXPECT_TRUE(herladen);
  EXPECT_TRUE(Vanger().Bevat("Er wordt een lege database aangemaakt!"));
  EXPECT_TRUE(platform::BestaatMap(w.DemoMap()));
  EXPECT_EQ(Namen(w.lst_database).front(), "Demo");
}

TEST_F(KiesTest, ConfirmationCodeIsSixLettersOfEitherCase) {
  // Heads gives upper case, then the letter.
  std::vector<int> trekkingen = {1, 0, 0, 25, 1, 12, 0, 1, 1, 25, 0, 7};
  size_t i = 0;
  // Ignores the range asked for and hands out the draws in turn; the modulo keeps the index valid
  // if more than twelve are asked.
  u_willekeur::ZetScript([&](int) { return trekkingen[i++ % trekkingen.size()]; });
  // Six pairs of draws: 1,0 gives A; 0,25 gives z; 1,12 gives M; 0,1 gives b; 1,25 gives Z; 0,7
  // gives h.
  EXPECT_EQ(u_f_dldb::MaakCode(), "AzMbZh");
}

// The pages run from the start (0) to the list (1), the typed code (2), a last stop (3) and the
// end (4). Next opens on page 1 with a tick and on page 2 with the right code.
TEST_F(KiesTest, DeleteWizardWalksItsPagesAndRemovesTheTickedDatabases) {
  u_f_dldb::Tf_dldb w;
  w.FormShow();
  EXPECT_EQ(Namen(w.lst_dbdel), (std::vector<std::string>{"Thuis", "_proef1", "_proef2"})) << "never the open one";
  EXPECT_FALSE(w.but_prev->isEnabled());
  w.but_next->click();
  ASSERT_EQ(w.Pagina(), 1);
  EXPECT_EQ(Namen(w.lst_dbdel, true), (std::vector<std::string>{"_proef1", "_proef2"})) << "test databases ticked";
  EXPECT_TRUE(w.but_next->isEnabled());
  for (int r = 0; r < w.lst_dbdel->count(); ++r) w.lst_dbdel->item(r)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(w.but_next->isEnabled());
  w.lst_dbdel->item(1)->setCheckState(Qt::Checked);  // "_proef1"
  ASSERT_TRUE(w.but_next->isEnabled());
  w.but_next->click();
  ASSERT_EQ(w.Pagina(), 2);
  // Copied now, since going back and on again replaces the code in the box. No script is set yet,
  // so just its length is known.
  const QString code = w.edt_waarde->text();
  EXPECT_EQ(code.size(), 6);
  EXPECT_FALSE(w.but_next->isEnabled());
  // The code in the wrong letter case does not count.
  QString anders = code;
  // The code consists of letters, so flipping the case changes each character and the two texts
  // cannot be equal by chance.
  for (QChar& c : anders) c = c.isUpper() ? c.toLower() : c.toUpper();
  w.edt_controle->setText(anders);
  EXPECT_FALSE(w.but_next->isEnabled());
  w.edt_controle->setText(code);
  EXPECT_TRUE(w.but_next->isEnabled());
  // Back and on again: a new code, Next waits for it.
  u_willekeur::ZetScript([](int n) { return n - 1; });
  w.but_prev->click();
  ASSERT_EQ(w.Pagina(), 1);
  w.but_next->click();
  EXPECT_EQ(w.edt_waarde->text(), "ZZZZZZ");
  EXPECT_EQ(w.edt_controle->text(), "");
  EXPECT_FALSE(w.but_next->isEnabled());
  w.edt_controle->setText("ZZZZZZ");
  w.but_next->click();
  ASSERT_EQ(w.Pagina(), 3);
  // The right code alone deletes nothing; the folder goes at the Next click on page 3.
  EXPECT_TRUE(Bestaat(DbMap("_proef1")));
  w.but_next->click();
  ASSERT_EQ(w.Pagina(), 4);
  EXPECT_EQ(Inhoud(u_varia::BasisDir), (std::vector<std::string>{"Thuis", "_proef2", "open"}));
  EXPECT_FALSE(w.but_prev->isEnabled());
  EXPECT_FALSE(w.but_next->isEnabled());
  w.but_annuleer->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

}  // namespace nwdb_kiezen_test
