// The main window's place per screen size in "zorv.ini" (section "Forms"),
// its "Positie venster" commands, and the place of the loco overview when it
// floats.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMdiArea>
#include <QScreen>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ringstart.h"
#include "U_basis.h"
#include "berichten.h"
#include "lokoverzichthulp.h"
#include "inifile.h"
#include "instellinghulp.h"
#include "mappen.h"
#include "mdihulp.h"
#include "nieuwproces.h"
#include "tijdelijkemap.h"
#include "u_f_baov.h"
#include "u_f_child.h"
#include "u_f_lory.h"
#include "u_f_over.h"
#include "u_programma.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "veilig.h"

namespace {

// Makes the two methods that store and restore the place callable from the tests.
class PositieMdi : public TestMdi {
 public:
  using Tf_mdi::BewaarPosities;
  using Tf_mdi::HerstelPosities;
};

// A loco overview that is a child window with a place of its own.
class OverzichtKind : public u_f_child::Tf_child, public testhulp::StilLokOverzicht {
 public:
  // BewaarGrootte makes the size part of the stored place; the teardown test below relies on this
  // when it expects four items.
  explicit OverzichtKind(QMdiArea* Area) : Tf_child(Area) {
    setObjectName("f_over");
    BewaarGrootte = true;
  }
  QWidget* Venster() override { return this; }
};

// Gives every test an empty "zorv.ini" in a temporary folder. TearDown closes the settings file
// before the members are destroyed, so the folder is removed only after the file is let go.
class Posities : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map;
  PositieMdi mdi;
  // Initialised while the fixture is built, which is before SetUp switches the repair mode off, so
  // it holds the value to put back.
  const bool herstelModus_ = u_varia::HerstelModus;

  void SetUp() override {
    u_varia::HerstelModus = false;
    u_varia::IniFile = std::make_unique<platform::TIniFile>(map.Schrijf("zorv.ini", ""));
  }
  void TearDown() override {
    u_varia::IniFile.reset();
    u_varia::HerstelModus = herstelModus_;
  }
  platform::TIniFile& Ini() { return *u_varia::IniFile; }
  // The key of this screen's size, as the settings file spells it.
  static std::string Sleutel() {
    // A screen of 1920 by 1080 gives the key "f_mdi1920*1080". The tests compute it, so they hold
    // on any screen size.
    const QSize s = QGuiApplication::primaryScreen()->size();
    return "f_mdi" + std::to_string(s.width()) + "*" + std::to_string(s.height());
  }
  // Where the window was put and whether maximised, as "top,left,w,h" or "max".
  std::string Stand() {
    if (mdi.isMaximized()) return "max";
    // The vertical position comes first and the width before the height, the same order as the
    // main window's stored value.
    return std::to_string(mdi.y()) + "," + std::to_string(mdi.x()) + "," + std::to_string(mdi.width()) + "," +
           std::to_string(mdi.height());
  }
};

// Only two or four valid items move the window, and "#,#" maximises it. With "40,30" the top
// becomes 40 and the left 30 while the size stays 500 by 400. A value that is present but unusable
// leaves the window alone, unlike a missing key, which maximises it; "-" in the table keeps those
// two apart.
TEST_F(Posities, TheStoredPlaceForThisScreenSizeComesBack) {
  struct Geval {
    const char* naam;
    std::string waarde;  // under this screen size's key; "-" none
    bool herstelModus;
    std::string stand;   // afterwards; the window stood at 5,6,500,400
  };
  const std::vector<Geval> gevallen = {
      {"no entry for this size: maximised", "-", false, "max"},
      {"four items", "40,30,640,480", false, "40,30,640,480"},
      {"two items keep the size", "40,30", false, "40,30,500,400"},
      {"maximised", "#,#", false, "max"},
      {"three items are ignored", "40,30,640", false, "5,6,500,400"},
      {"a leading star is ignored", "*,30", false, "5,6,500,400"},
      {"an item that is no number is ignored", "40,x,640,480", false, "5,6,500,400"},
      {"empty is ignored", "", false, "5,6,500,400"},
      {"repair mode ignores it", "40,30,640,480", true, "5,6,500,400"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // A previous case may have left the window maximised, so it is made normal before the start
    // position is set. move takes x first: 6 and 5 read back as "5,6".
    mdi.setWindowState(Qt::WindowNoState);
    mdi.move(6, 5);
    mdi.resize(500, 400);
    // Removes the value of the previous case; for "-" nothing is written afterwards, so the key is
    // really absent.
    Ini().DeleteKey("Forms", Sleutel());
    if (g.waarde != "-") Ini().WriteString("Forms", Sleutel(), g.waarde);
    u_varia::HerstelModus = g.herstelModus;
    mdi.HerstelPosities();
    EXPECT_EQ(Stand(), g.stand);
  }
}

// The old key carries no screen size. Its value is copied to the key for this screen and the old
// key is deleted, so the move cannot happen a second time.
TEST_F(Posities, ThePlaceOfOlderVersionsMovesOnceToThisScreenSize) {
  Ini().WriteString("Forms", "f_mdi", "12,34,560,470");
  mdi.HerstelPosities();
  EXPECT_EQ(Stand(), "12,34,560,470");
  EXPECT_EQ(Ini().ReadString("Forms", Sleutel(), ""), "12,34,560,470");
  EXPECT_FALSE(Ini().ValueExists("Forms", "f_mdi"));
  // A place stored since is not overwritten by the old one again.
  Ini().WriteString("Forms", Sleutel(), "1,2,300,200");
  mdi.HerstelPosities();
  EXPECT_EQ(Stand(), "1,2,300,200");
}

// move(30, 20) is stored as "20,30", top before left. The minimised step comes last, so that the
// "#,#" of the step before proves nothing was written.
TEST_F(Posities, StoringWritesThePlaceOrTheMaximisedMark) {
  mdi.move(30, 20);
  mdi.resize(640, 480);
  mdi.BewaarPosities();
  EXPECT_EQ(Ini().ReadString("Forms", Sleutel(), ""), "20,30,640,480");
  mdi.setWindowState(Qt::WindowMaximized);
  mdi.BewaarPosities();
  EXPECT_EQ(Ini().ReadString("Forms", Sleutel(), ""), "#,#");
  // Minimised: the place stored before stays.
  mdi.setWindowState(Qt::WindowMinimized);
  mdi.BewaarPosities();
  EXPECT_EQ(Ini().ReadString("Forms", Sleutel(), ""), "#,#");
}

// Command 100 changes the setting in memory and the key "f_mdi_sav" together; the second restore
// then reads the stored value back.
TEST_F(Posities, StoreOnClosingIsReadWithItsDefaultAndToggledByCommand100) {
  mdi.HerstelPosities();
  EXPECT_TRUE(mdi.Instellingen().PositiesBewarenBijSluiten);  // default on
  mdi.VerwerkSysteemCommando(100);
  EXPECT_FALSE(mdi.Instellingen().PositiesBewarenBijSluiten);
  // The default passed is true, so a false result can only come from a stored value.
  EXPECT_FALSE(Ini().ReadBool("Forms", "f_mdi_sav", true));
  mdi.HerstelPosities();
  EXPECT_FALSE(mdi.Instellingen().PositiesBewarenBijSluiten);
  // Without a settings file nothing is stored at the end.
  u_varia::IniFile.reset();
  // Switched on first, so that the restore without a settings file is seen to switch it off.
  mdi.ZetOpslaanBijAfsluiten(true);
  mdi.HerstelPosities();
  EXPECT_FALSE(mdi.Instellingen().PositiesBewarenBijSluiten);
}

TEST_F(Posities, Command101StoresNowAndOtherCommandsDoNothing) {
  mdi.move(8, 9);
  mdi.resize(300, 200);
  // The command that does nothing goes first, while the key is still absent; after 101 its effect
  // could not be told apart.
  mdi.VerwerkSysteemCommando(102);
  EXPECT_FALSE(Ini().ValueExists("Forms", Sleutel()));
  mdi.VerwerkSysteemCommando(101);
  EXPECT_EQ(Ini().ReadString("Forms", Sleutel(), ""), "9,8,300,200");
}

// Two child windows differ in that only one is shown. The shown one gets a stored place and a log
// line, the hidden one gets neither.
TEST_F(Posities, Command105StoresEveryShownWindowAndLogsTheUnlistedOnes) {
  mdi.MaakMdiArea();
  mdi.MdiArea->resize(900, 700);
  mdi.show();
  auto* getoond = new u_f_child::Tf_child(mdi.MdiArea);
  getoond->setObjectName("f_proef");
  getoond->PositieNaam = "f_proef";
  getoond->Toon();
  auto* verborgen = new u_f_child::Tf_child(mdi.MdiArea);
  verborgen->setObjectName("f_log");
  verborgen->PositieNaam = "f_log";
  mdi.VerwerkSysteemCommando(105);
  EXPECT_TRUE(Ini().ValueExists("Forms", "f_proef"));
  EXPECT_FALSE(Ini().ValueExists("Forms", "f_log"));
  // Compares whole log lines, so a line that merely contains the name does not count.
  auto gelogd = [&](const std::string& regel) {
    return std::find(vanger.logregels.begin(), vanger.logregels.end(), regel) != vanger.logregels.end();
  };
  EXPECT_TRUE(gelogd("Systeemenu: f_proef"));
  EXPECT_FALSE(gelogd("Systeemenu: f_log"));
  // The child windows are deleted by hand while the area they belong to still exists.
  delete getoond;
  delete verborgen;
  mdi.hide();
}

// A child window stores its height before its width, the other way round from the main window: a
// size of 420 by 330 gives "60,70,330,420". The overview itself survives the teardown and is used
// again for the next settings.
TEST_F(Posities, TheFloatingLocoOverviewKeepsItsPlaceOverATeardown) {
  mdi.MaakMdiArea();
  auto* over = new OverzichtKind(mdi.MdiArea);
  mdi.f_over = over;
  over->PositieNaam = "f_over";
  over->ZetLosGekoppeld(true);
  over->move(70, 60);
  over->resize(420, 330);
  ASSERT_TRUE(mdi.VerwijderModel(true));
  EXPECT_EQ(Ini().ReadString("Forms", "f_over", ""), "60,70,330,420");

  // The next database's settings: the overview takes its place from there.
  Ini().WriteString("Forms", "f_over", "15,25,300,350");
  Ini().WriteBool("Forms", "f_over_sav", true);
  // Reads the place and the "f_over_sav" flag from the settings as they are now. The values 300
  // and 350 differ, so swapping height and width would be noticed.
  mdi.InstBuur(u_f_mdi::Tf_mdi::TInstBuur::LokOverzichtPositie);
  EXPECT_EQ(over->y(), 15);
  EXPECT_EQ(over->x(), 25);
  EXPECT_EQ(over->height(), 300);
  EXPECT_EQ(over->width(), 350);
  EXPECT_TRUE(over->OpslaanBijAfsluiten);
  // Cleared before the delete, so that the main window keeps no pointer to a window that is gone.
  mdi.f_over = nullptr;
  delete over;
}

// The program's own start on the ring database (tests/app/data/ring): the
// first start maximises, the end stores the place, the next start takes it.
TEST(PositieStart, TheProgramStoresItsPlaceAtTheEndAndTakesItBackAtTheNextStart) {
  testhulp::BewaardeVaria bewaard;
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map;
  const std::string basisDir = u_varia::BasisDir, databaseNaam = u_varia::DatabaseNaam;
  const bool herstelModus = u_varia::HerstelModus;
  u_varia::HerstelModus = false;
  // Ends the test here if the database could not be installed, since both starts below depend on
  // it.
  ASSERT_NO_FATAL_FAILURE(testhulp::InstalleerRingDatabase(map));
  // The overview and the driving window must be registered before MaakVensters is called; the
  // factories are emptied again at the end of the test.
  u_f_over::RegistreerOverzicht();
  u_f_lory::RegistreerRijwindow();
  // Finds a menu action by the command number kept in its data. It gives null when the menu or the
  // action is missing, hence the ASSERT lines before the first use.
  auto item = [](u_f_mdi::Tf_mdi& mdi, int commando) -> QAction* {
    if (!mdi.mnu_positie) return nullptr;
    for (QAction* a : mdi.mnu_positie->actions())
      if (a->data().toInt() == commando) return a;
    return nullptr;
  };
  // Holds the place the window really got, read back after the events are handled, because the
  // window system may adjust the geometry asked for.
  std::string bewaard1;
  {
    u_programma::TVensters v = u_programma::MaakVensters();
    v.Mdi->show();
    QApplication::processEvents();
    EXPECT_TRUE(v.Mdi->isMaximized());
    // "Opslaan bij afsluiten" is on by default, so "Bewaar huidige positie" is greyed.
    ASSERT_NE(item(*v.Mdi, 100), nullptr);
    ASSERT_NE(item(*v.Mdi, 101), nullptr);
    ASSERT_NE(item(*v.Mdi, 105), nullptr);
    EXPECT_TRUE(item(*v.Mdi, 100)->isChecked());
    EXPECT_FALSE(item(*v.Mdi, 101)->isEnabled());
    item(*v.Mdi, 100)->trigger();
    EXPECT_TRUE(item(*v.Mdi, 101)->isEnabled());
    // A second trigger switches storing at the end on again; without it, closing would not have to
    // write the place that is checked below.
    item(*v.Mdi, 100)->trigger();
    v.Mdi->setWindowState(Qt::WindowNoState);
    v.Mdi->setGeometry(60, 50, 700, 500);
    QApplication::processEvents();
    bewaard1 = std::to_string(v.Mdi->y()) + "," + std::to_string(v.Mdi->x()) + "," +
               std::to_string(v.Mdi->width()) + "," + std::to_string(v.Mdi->height());
    EXPECT_TRUE(v.Mdi->close());
    v.Mdi->FormDestroy(v.Mdi.get());
  }
  {
    // Opens the file separately from the program's own settings object, so the check sees what was
    // written to disk.
    platform::TIniFile ini(map.Pad() + "databases/ring/zorv.ini");
    const QSize s = QGuiApplication::primaryScreen()->size();
    const std::string sleutel = "f_mdi" + std::to_string(s.width()) + "*" + std::to_string(s.height());
    EXPECT_EQ(ini.ReadString("Forms", sleutel, ""), bewaard1);
    EXPECT_TRUE(ini.ReadBool("Forms", "f_mdi_sav", false));
  }
  // The next start, as a new process: the settings file is opened anew.
  testhulp::AlsNieuwProces(map);
  {
    u_programma::TVensters v = u_programma::MaakVensters();
    v.Mdi->show();
    QApplication::processEvents();
    EXPECT_FALSE(v.Mdi->isMaximized());
    EXPECT_EQ(std::to_string(v.Mdi->y()) + "," + std::to_string(v.Mdi->x()) + "," +
                  std::to_string(v.Mdi->width()) + "," + std::to_string(v.Mdi->height()),
              bewaard1);
    EXPECT_TRUE(v.Mdi->close());
    v.Mdi->FormDestroy(v.Mdi.get());
  }
  // From here the state shared by the whole process is put back: the factories are emptied, the
  // files closed and the folders, options and database values reset, so that later tests do not
  // start from the ring database.
  u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
  u_f_mdi::Tf_mdi::ZetLokVenstersFabriek({});
  u_f_mdi::Tf_mdi::ZetRijwindowFabriek({});
  u_varfil::SluitAlleFiles();
  platform::ZetGebruikersDataMap("");
  platform::ZetProgrammaMap("");
  u_programma::ZetStandaardOpties();
  u_varia::BasisDir = basisDir;
  u_varia::DatabaseNaam = databaseNaam;
  u_varia::DatabaseGeldig = false;
  u_varia::HerstelModus = herstelModus;
}

}  // namespace
