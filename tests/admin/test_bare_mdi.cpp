// The administration windows reached through the main window's menu handlers
// and the automatic back-up at closing.
#include <QCheckBox>
#include <QPushButton>

#include "test_bare_hulp.h"
#include "u_beheervensters.h"
#include "u_f_bare.h"
#include "u_f_datk.h"
#include "u_f_dldb.h"
#include "u_f_inex.h"
#include "u_f_mdi.h"
#include "u_f_nwdb.h"
#include "u_vensterfabriek.h"

namespace bare_mdi_test {

// A main window whose modal windows are handed to the test.
class BeheerMdi : public u_f_mdi::Tf_mdi {
 public:
  // Stands in for the user's answer. By default every window is cancelled at once; a test that
  // wants to work the window's controls puts its own function here.
  std::function<int(QWidget&)> Toon = [](QWidget&) { return static_cast<int>(QDialog::Rejected); };
  std::vector<std::string> Getoond;
  using Tf_mdi::MaakAutomatischeBackup;

 protected:
  // Replaces the modal loop, which would block the test waiting for input. The name is recorded
  // before Toon runs, so it is in Getoond whatever Toon does.
  int ToonModaalVenster(QWidget& Venster) override {
    Getoond.push_back(Venster.objectName().toStdString());
    return Toon(Venster);
  }
};

class BeheerMdiTest : public beheer_test::BeheerTest {
 protected:
  void SetUp() override {
    BeheerTest::SetUp();
    u_vensterfabriek::WisAlles();
    u_beheervensters::RegistreerBeheerVensters();
  }
  // AutoBck is a global that the base class leaves alone. It can still point into this test's
  // temporary folder, so it is cleared here for the tests that follow.
  void TearDown() override {
    u_vensterfabriek::WisAlles();
    u_varia::AutoBck.clear();
    BeheerTest::TearDown();
  }
};

TEST_F(BeheerMdiTest, MenuItemsOpenTheirWindows) {
  BeheerMdi mdi;
  struct {
    QAction* item;
    const char* venster;
  } gevallen[] = {{mdi.ma_kiesdb, "f_datk"}, {mdi.ma_newdb, "f_nwdb"}, {mdi.ma_deldb, "f_dldb"},
                  {mdi.ma_bare, "f_bare"},   {mdi.ma_inex, "f_inex"},   {mdi.mo_hs88, "f_hs88"}};
  for (const auto& g : gevallen) {
    mdi.Getoond.clear();
    ASSERT_NE(g.item, nullptr) << g.venster;
    // Qt ignores trigger() on a disabled action, so each item is enabled first, whatever state the
    // fresh main window gave it.
    g.item->setEnabled(true);
    g.item->trigger();
    EXPECT_EQ(mdi.Getoond, std::vector<std::string>{g.venster});
  }
}

TEST_F(BeheerMdiTest, AutomaticBackupWhenTheProgramCloses) {
  // "open" is the DatabaseNaam set by the base fixture, so this is the database backed up and the
  // source of the name open.zip.
  Schrijf("databases/open/zord.dba", "LOKO1\tA\r\n");
  u_varia::BckUniek = false;
  u_varia::AutoBck = Pad() + "auto";
  U_basis::MaakMap(u_varia::AutoBck);
  BeheerMdi mdi;
  mdi.MaakAutomatischeBackup();
  EXPECT_TRUE(mdi.Getoond.empty()) << "made without showing the window";
  EXPECT_EQ(Inhoud(Pad() + "auto"), std::vector<std::string>{"open.zip"});
  u_f_bare::TBackupInfo info = u_f_bare::OnderzoekBackup(Pad() + "auto/open.zip");
  EXPECT_EQ(info.Fout, "");
  std::filesystem::remove_all(info.UitgepaktMap);
}

}  // namespace bare_mdi_test
