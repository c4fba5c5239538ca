// The settings dialogs in the running program on the ring database: a
// change made in "Instellingen per database" is used at once (colours and
// block width without a reload) and read again by the next start; the
// global and the WDQ settings dialogs write their sections.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTimer>

#include "U_basis.h"
#include "berichten.h"
#include "inifile.h"
#include "instellinghulp.h"
#include "mappen.h"
#include "mdihulp.h"
#include "nieuwproces.h"
#include "ringstart.h"
#include "tijdelijkemap.h"
#include "u_f_inst.h"
#include "u_f_insg.h"
#include "u_f_insr.h"
#include "u_f_mdi.h"
#include "u_programma.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_blokbeeld.h"
#include "u_vensterfabriek.h"

namespace {

namespace vr = u_varia;

// Takes settings through the whole program: the menu opens a dialog, OK stores the values, and the
// tests read them back from the globals, from the file or after a second start. Other tests drive
// the global and WDQ dialogs directly, and one checks the text form in which a route alternative
// is stored. All of them work on the globals of u_varia and u_varfil, so the fixtures fill these
// before a window is made and clear or restore them afterwards.
class InstRondgang : public ::testing::Test {
 protected:
  testhulp::BewaardeVaria bewaard;
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map;
  // These initialisers run when the fixture is built, before SetUp installs the ring database and
  // changes both values.
  std::string basisDir_ = vr::BasisDir, databaseNaam_ = vr::DatabaseNaam;
  uint32_t kleuren_[vr::AantalKleuren] = {};
  std::string looks_[vr::AantalTekstKleuren];

  void SetUp() override {
    std::copy(std::begin(vr::Kleuren), std::end(vr::Kleuren), kleuren_);
    std::copy(std::begin(vr::TekstKleuren), std::end(vr::TekstKleuren), looks_);
    // A failed assertion in the called function would end that function alone; the macro ends
    // SetUp too.
    ASSERT_NO_FATAL_FAILURE(testhulp::InstalleerRingDatabase(map));
    u_f_inst::RegistreerInstellingen();
  }
  void TearDown() override {
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
    // TearDown runs before the members are destroyed, so the files are closed while the temporary
    // folder of map still exists.
    u_varfil::SluitAlleFiles();
    platform::ZetGebruikersDataMap("");
    platform::ZetProgrammaMap("");
    u_programma::ZetStandaardOpties();
    vr::BasisDir = basisDir_;
    vr::DatabaseNaam = databaseNaam_;
    vr::DatabaseGeldig = false;
    std::copy(std::begin(kleuren_), std::end(kleuren_), vr::Kleuren);
    std::copy(std::begin(looks_), std::end(looks_), vr::TekstKleuren);
  }
  // Runs the main menu's item for a dialog of the register; Doe works on its
  // modal dialog of type T.
  template <class T>
  static void Open(u_f_mdi::Tf_mdi& mdi, const char* naam, const std::function<void(T&)>& Doe) {
    bool gezien = false;
    // The menu click below does not return while the modal dialog is open. The timer must be set
    // before it, so that it fires in the dialog's own event loop. Doe has to close the dialog, or
    // the click never ends.
    QTimer::singleShot(0, [&] {
      T* d = dynamic_cast<T*>(QApplication::activeModalWidget());
      // When the active modal widget is not a T, the first T among the main window's children is
      // used.
      for (QObject* o : mdi.findChildren<QObject*>())
        if (!d) d = dynamic_cast<T*>(o);
      // This ends the lambda and not Open; gezien then stays false and the check at the end fails
      // as well.
      ASSERT_NE(d, nullptr);
      gezien = true;
      Doe(*d);
    });
    ASSERT_TRUE(u_vensterfabriek::ZoekOpener(naam));
    // Any name other than "inst" takes the path of the global settings.
    if (std::string(naam) == "inst")
      mdi.ma_instelClick();
    else
      mdi.ma_insgClick();
    EXPECT_TRUE(gezien);
  }
  // The width of the first block's panel (made here when the diagram has not made it).
  static int PaneelBreedte(u_f_mdi::Tf_mdi& mdi) {
    for (u_varrdn::TBlok* b : mdi.Blokken) {
      if (!b) continue;
      // Returns -1 when there is no block or no panel can be made, which the check for a width
      // above 0 catches.
      if (!b->Paneel) b->MaakPaneel(&mdi);
      return b->Paneel ? b->Paneel->width() : -1;
    }
    return -1;
  }
};

TEST_F(InstRondgang, ColoursAndBlockWidthAreUsedAtOnceAndReadByTheNextStart) {
  int smal = 0;
  {
    // The block ends the first run: the windows are destroyed at its closing brace, before the
    // program is started as a new process.
    u_programma::TVensters vensters = u_programma::MaakVensters();
    u_f_mdi::Tf_mdi& mdi = *vensters.Mdi;
    mdi.show();
    QApplication::processEvents();
    smal = PaneelBreedte(mdi);
    ASSERT_GT(smal, 0) << "the ring has blocks";
    Open<u_f_inst::Tf_inst>(mdi, "inst", [](u_f_inst::Tf_inst& d) {
      d.Keuze("cmb_blokbreed")->setCurrentIndex(3);
      // Answers the question for a name without touching the import, so a new scheme is made.
      // "Nacht" comes back as "nacht".
      d.VraagSchemaNaam = [](const std::vector<std::string>&, std::string& n, std::string&) {
        n = "Nacht";
        return true;
      };
      d.WijzigSchema(true);
      d.cmb_kieskleur->setCurrentIndex(0);
      d.ZetKleur(0x00FF00);
      d.but_okeClick();
    });
    EXPECT_EQ(vr::BlokBreed, 3);
    EXPECT_EQ(vr::KleurProfielNaam, "nacht");
    EXPECT_EQ(vr::Kleuren[0], 0x00FF00u) << "the colours were read again";
    // Position 3 is at least 15 + 5 * 3 = 30 wide.
    EXPECT_GE(PaneelBreedte(mdi), 30);
    EXPECT_NE(PaneelBreedte(mdi), smal) << "the block width is used at once";
    EXPECT_TRUE(mdi.close());
    mdi.FormDestroy(&mdi);
  }
  testhulp::AlsNieuwProces(map);
  // Overwrites what the first run left in memory. Without this the checks after the second start
  // could pass on old values instead of on what was read from the file.
  std::fill(std::begin(vr::Kleuren), std::end(vr::Kleuren), 0u);
  vr::BlokBreed = 1;
  {
    u_programma::TVensters vensters = u_programma::MaakVensters();
    u_f_mdi::Tf_mdi& mdi = *vensters.Mdi;
    mdi.show();
    QApplication::processEvents();
    EXPECT_EQ(vr::BlokBreed, 3);
    EXPECT_EQ(vr::KleurProfielNaam, "nacht");
    EXPECT_EQ(vr::Kleuren[0], 0x00FF00u);
    EXPECT_GE(PaneelBreedte(mdi), 30);
    EXPECT_TRUE(mdi.close());
    mdi.FormDestroy(&mdi);
  }
}

TEST_F(InstRondgang, TheGlobalSettingsAreWrittenInFullAndAMissingBackUpFolderKeepsTheDialogOpen) {
  u_programma::TVensters vensters = u_programma::MaakVensters();
  u_f_mdi::Tf_mdi& mdi = *vensters.Mdi;
  Open<u_f_insg::Tf_insg>(mdi, "insg", [&](u_f_insg::Tf_insg& d) {
    // The folder is never made, so the first OK gives the message and leaves the dialog open; the
    // rest of the function goes on in the same dialog.
    d.det_autobck->setText(QString::fromStdString(map.Pad() + "bestaat-niet"));
    d.but_okeClick();
    EXPECT_EQ(vanger.Teksten(), "De back-up directory komt niet voor!");
    EXPECT_FALSE(U_basis::LeesInstelling("Alg", "markinactief", false));
    // An empty folder is accepted, so the second OK goes through.
    d.det_autobck->clear();
    d.Vink("markinactief")->setChecked(true);
    d.Vink("createall")->setChecked(true);  // "Minder resource gebruik"
    d.cmb_htmlclear->setCurrentIndex(2);
    d.but_okeClick();
  });
  EXPECT_TRUE(U_basis::LeesInstelling("Alg", "markinactief", false));
  // The default passed is true, so false can come only from a written key.
  EXPECT_FALSE(U_basis::LeesInstelling("Alg", "createall", true)) << "written as the negation of the box";
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "htmlclear", 0), 2);
  // The default "x" tells a missing key from one written with an empty value.
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "autobck", std::string("x")), "");
  mdi.FormDestroy(&mdi);
}

TEST(GlobaleInstellingen, WhileCommunicationRunsTestingWithoutAPortIsFixedButWrittenAgainAndCancelWritesNothing) {
  testhulp::BewaardeVaria bewaard;
  StandaardInstellingen instellingen;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map;
  // Gives the test its own settings file, data/zorv.dba in the temporary folder.
  platform::ZetGebruikersDataMap(map.Pad() + "data");
  {
    TestMdi mdi;
    ASSERT_NE(mdi.ma_centrale, nullptr);
    mdi.ma_centrale->setCheckable(true);
    mdi.ma_centrale->setChecked(true);
    // Must be set before the dialogs are made, as they take the state of the box from it.
    vr::NoCommPrt = true;
    {
      u_f_insg::Tf_insg d(mdi);
      d.Vink("markinactief")->setChecked(true);
      d.reject();
    }
    // The box was ticked before Cancel, so there was a change that could have been written.
    EXPECT_EQ(map.Lees("data/zorv.dba"), "") << "Cancel writes nothing";
    u_f_insg::Tf_insg d(mdi);
    EXPECT_TRUE(d.Vink("nocommprt")->isChecked());
    EXPECT_FALSE(d.Vink("nocommprt")->isEnabled());
    d.but_okeClick();
    // A disabled box is still written with its value, so OK does not lose the setting.
    EXPECT_TRUE(U_basis::LeesInstelling("Alg", "nocommprt", false));
    mdi.ma_centrale->setChecked(false);
  }
  // Done after the block, when the dialog and the main window are gone.
  platform::ZetGebruikersDataMap("");
}

// The route alternative's text and its reading.
TEST(WdqAlternatief, ADescriptionCannotBreakTheTextAndOldTextsSkipWhatIsNoNumber) {
  u_f_insr::TAlternatief a;
  a.Route = 12;
  // Holds both separators of the text form, a comma and 0x1B. Writing drops them, so the
  // description becomes "Nacht laatx".
  a.Omschrijving = "Nacht, laat\x1bx";
  a.Tijd = 1800;
  a.Afstand = 40;
  a.Locs = {3, 7};
  const std::string t = u_f_insr::SchrijfAlternatief(a);
  // The form is D and the route, a comma, O and the description, 0x1B, time, 0x1B, distance, and
  // then the cars, each after a comma. The literals are cut after \x1b so that the digits that
  // follow are not read as part of the escape.
  EXPECT_EQ(t, "D12,ONacht laatx\x1b" "1800\x1b" "40,3,7");
  u_f_insr::TAlternatief terug;
  ASSERT_TRUE(u_f_insr::LeesAlternatief(t, terug));
  EXPECT_EQ(terug.Route, 12);
  EXPECT_EQ(terug.Tijd, 1800);
  EXPECT_EQ(terug.Afstand, 40);
  EXPECT_EQ(terug.Locs, (std::vector<int>{3, 7}));
  // A text of an older version whose description held a comma.
  ASSERT_TRUE(u_f_insr::LeesAlternatief("D12,ONacht, laat\x1b" "1800\x1b" "40,3", terug));
  // terug still held cars 3 and 7 from the reading above, so this also shows that reading replaces
  // the old list.
  EXPECT_EQ(terug.Locs, (std::vector<int>{3})) << "\" laat...\" is no loco id";
  EXPECT_FALSE(u_f_insr::LeesAlternatief("", terug));
  EXPECT_FALSE(u_f_insr::LeesAlternatief("X1,O", terug));
}

// Two routes and two cars whose ids differ from their place in the list, so an id taken for an
// index would show. The main window is a TestMdi, and the dialogs are made directly on it.
class WdqDialoog : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varfil::LijstDrgl = std::make_unique<u_varfil::TLijst<u_varfil::TFileDrgl>>();
    for (int id : {12, 13}) {
      auto r = std::make_unique<u_varfil::TFileDrgl>();
      r->id = id;
      const std::string naam = "Route " + std::to_string(id);
      r->omschrijving = naam;
      u_varfil::LijstDrgl->Add(naam, std::move(r));
    }
    u_varfil::LijstLoko = std::make_unique<u_varfil::TLijst<u_varfil::TFileLoko>>();
    for (int id : {3, 7}) {
      auto r = std::make_unique<u_varfil::TFileLoko>();
      r->id = id;
      u_varfil::LijstLoko->Add("Auto " + std::to_string(id), std::move(r));
    }
    vr::IniFile = std::make_unique<platform::TIniFile>(map.Schrijf("zorv.ini", "[Vexly]\r\ndrgl=12\r\n"));
    vr::VexlyDrgl = 12;
    // Route 13, description "Avond", time 600, distance 5, cars 3 and 7.
    vr::VexlyDrglAlt[0] = "D13,OAvond\x1b" "600\x1b" "5,3,7";
  }
  void TearDown() override {
    u_varfil::LijstDrgl.reset();
    u_varfil::LijstLoko.reset();
  }
  testhulp::BewaardeVaria bewaard;
  StandaardInstellingen instellingen;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map;
  TestMdi mdi;
};

TEST_F(WdqDialoog, RoutesAndCarsGoneWhileTheDialogWasOpenAreDroppedAtOk) {
  u_f_insr::Tf_insr d(mdi);
  // Called by hand because the dialog is not shown; it fills the fields from the globals set in
  // SetUp.
  d.FormShow();
  EXPECT_EQ(d.cmb_alt->currentIndex(), 1);
  EXPECT_EQ(d.cmb_drgl_alt->currentText(), "Route 13");
  EXPECT_EQ(d.edt_alt_oms->text(), "Avond");
  // The stored time is 60 times the value in the field: 600 shows as 10.
  EXPECT_EQ(d.spn_alt_mtijd->value(), 10);
  // A reload takes car 7 away.
  u_varfil::LijstLoko->Delete(u_varfil::ZoekIndex(7, u_varfil::LijstLoko));
  d.but_okeClick();
  EXPECT_EQ(vr::VexlyDrglAlt[0], "D13,OAvond\x1b" "600\x1b" "5,3");
  EXPECT_EQ(platform::TIniFile(map.Pad() + "zorv.ini").ReadString("Vexly", "drglalt1", ""), vr::VexlyDrglAlt[0]);
}

TEST_F(WdqDialoog, NoRouteEmptiesEveryAlternativeAndTheLimits) {
  u_f_insr::Tf_insr d(mdi);
  d.FormShow();
  d.spn_mtijd->setValue(30);
  // Index 0 means no route. Choosing it clears the time just set and every alternative at once,
  // before OK.
  d.cmb_drgl->setCurrentIndex(0);
  EXPECT_EQ(d.spn_mtijd->value(), 0);
  EXPECT_EQ(d.Alternatieven[0], "");
  // The route chosen is removed by a reload before OK.
  d.cmb_drgl->setCurrentIndex(d.cmb_drgl->findText("Route 13"));
  u_varfil::LijstDrgl->Delete(u_varfil::ZoekIndex(13, u_varfil::LijstDrgl));
  // The chosen route no longer exists, so OK stores -1, the value for no route, and not 13 or the
  // former 12.
  d.but_okeClick();
  EXPECT_EQ(vr::VexlyDrgl, -1);
  EXPECT_EQ(vr::VexlyDrglAlt[0], "");
}

TEST_F(WdqDialoog, TheSpeedByFreeBlocksResetsLengthsAndProfiles) {
  // Set before FormShow, so the dialog starts with other values than those the reset gives.
  vr::VexlySnelh = true;
  vr::VexlyLMin = 50;
  vr::VexlyMOpt = 2;
  u_f_insr::Tf_insr d(mdi);
  d.FormShow();
  EXPECT_EQ(d.spn_lmin->value(), 50);
  // The choice alone does the reset, without OK: the minimum length goes from 50 to 15 and the
  // profile from 2 to 7.
  d.cmb_snelh->setCurrentIndex(0);
  EXPECT_EQ(d.spn_lmin->value(), 15);
  EXPECT_EQ(d.spn_lgem->value(), 30);
  EXPECT_EQ(d.spn_mas_opt->value(), 7);
  EXPECT_EQ(d.spn_mas_lbl3->value(), 4);
}

}  // namespace
