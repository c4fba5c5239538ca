// The end of the run: the close frees the clock and emergency-stop windows,
// the destruction of the main window frees every window (each storing its
// place while the settings file is still open), removes the run's HTML files
// as "htmlclear" says and ends the desktop session after "Einde en &Pc
// afsluiten" unless the network server program runs on this PC.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "ringstart.h"
#include "U_basis.h"
#include "U_exporthtml.h"
#include "berichten.h"
#include "inifile.h"
#include "instellinghulp.h"
#include "mappen.h"
#include "mdihulp.h"
#include "nieuwproces.h"
#include "tijdelijkemap.h"
#include "u_f_baov.h"
#include "u_f_child.h"
#include "u_f_klok.h"
#include "u_f_meld.h"
#include "u_f_nstp.h"
#include "u_f_over.h"
#include "u_f_lory.h"
#include "u_programma.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "veilig.h"

namespace {

// Calls the main window's FormClose and FormDestroy by hand and then checks what is left of
// windows, settings file, log lines and HTML files. EindMdi stands between the tests and the real
// PC: ending the session only adds an entry to Sessies, and whether the server program runs is
// read from ServerActief. The settings file, HtmlClear and the network settings are globals of the
// process, so a test that sets one has to leave it as the next test expects it.
class EindMdi : public TestMdi {
 public:
  bool ServerActief = false;
  std::vector<bool> Sessies;  // true: shut down, false: log off

 protected:
  void EindigSessie(bool Afsluiten) override { Sessies.push_back(Afsluiten); }
  bool IsNetwerkServerActief() override { return ServerActief; }
};

// Matches a part of a line, so a fixed piece of a message is enough; the tests also use it to show
// that a message did not appear.
bool InLog(const platform::BerichtVanger& v, const std::string& deel) {
  for (const std::string& r : v.logregels)
    if (r.find(deel) != std::string::npos) return true;
  return false;
}

TEST(Afsluiten, TheCloseFreesTheClockAndTheEmergencyStopWindow) {
  StandaardInstellingen instellingen;
  platform::BerichtVanger vanger;
  EindMdi mdi;
  // A QPointer becomes null when its object is deleted, so the check after the close proves that
  // the window itself is gone and not only that the global pointer was cleared.
  QPointer<u_f_klok::Tf_klok> klok = new u_f_klok::Tf_klok(&mdi);
  ASSERT_EQ(u_f_klok::f_klok, klok.data());
  mdi.NoodstopWindow = new u_f_nstp::Tf_nstp(&mdi);
  // Starts as false, so the check below shows that FormClose itself gave the permission.
  bool vrijgeven = false;
  mdi.FormClose(&mdi, vrijgeven);
  EXPECT_TRUE(vrijgeven);
  EXPECT_TRUE(klok.isNull());
  EXPECT_EQ(u_f_klok::f_klok, nullptr);
  EXPECT_EQ(mdi.NoodstopWindow, nullptr);
  // Nothing to free the second time.
  mdi.FormClose(&mdi, vrijgeven);
}

TEST(Afsluiten, TheToolbarsAndTheModelTimeAreAppliedWhenReadAndWrittenAtTheClose) {
  StandaardInstellingen instellingen;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map;
  const std::string pad = map.Pad() + "zorv.ini";
  u_varia::IniFile = std::make_unique<platform::TIniFile>(pad);
  EindMdi mdi;
  auto* klok = new u_f_klok::Tf_klok(&mdi);
  // 7200 seconds is two hours; the value goes to the clock window here and must come back from the
  // settings file after the close.
  mdi.InstBuur(u_f_mdi::Tf_mdi::TInstBuur::KlokTijd, 7200);
  EXPECT_EQ(klok->GeefSeconden(), 7200);
  // The two toolbars get opposite values, so a mix-up of their keys would show.
  mdi.Instellingen().ToolbarAlgemeen = false;
  mdi.Instellingen().ToolbarVensters = true;
  bool vrijgeven = false;
  mdi.FormClose(&mdi, vrijgeven);
  // The global object is released before a second one opens the same path, so the checks read what
  // reached the file.
  u_varia::IniFile.reset();
  platform::TIniFile ini(pad);
  // Each default is different from the expected value (true against false, 0 against 7200), so a
  // key that was never written fails the test.
  EXPECT_FALSE(ini.ReadBool("Toolbars", "tlbalg", true));
  EXPECT_TRUE(ini.ReadBool("Toolbars", "tlbwin", false));
  EXPECT_EQ(ini.ReadInteger("Klok", "Tijd", 0), 7200);
  EXPECT_FALSE(InLog(vanger, "KlokTijd: aanvullen!"));
  EXPECT_FALSE(InLog(vanger, "ZetSeconden: aanvullen!"));
}

TEST(Afsluiten, EveryChildWindowStoresItsPlaceBeforeTheSettingsFileGoes) {
  StandaardInstellingen instellingen;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map;
  const std::string pad = map.Pad() + "zorv.ini";
  u_varia::IniFile = std::make_unique<platform::TIniFile>(pad);
  EindMdi mdi;
  mdi.MaakMdiArea();
  QPointer<u_f_child::Tf_child> kind = new u_f_child::Tf_child(mdi.MdiArea);
  kind->setObjectName("f_proef");
  // Only this window gets a position name and the flag to store its place. The second one has just
  // an object name: it must be destroyed as well, but leave no entry in the file.
  kind->PositieNaam = "f_proef";
  kind->OpslaanBijAfsluiten = true;
  kind->Toon();
  QPointer<u_f_child::Tf_child> ander = new u_f_child::Tf_child(mdi.MdiArea);
  ander->setObjectName("f_ander");
  mdi.MeldWindow = new u_f_meld::Tf_meld(mdi.MdiArea);

  mdi.FormDestroy(&mdi);
  EXPECT_TRUE(kind.isNull());
  EXPECT_TRUE(ander.isNull());
  EXPECT_EQ(mdi.MeldWindow, nullptr);
  EXPECT_TRUE(mdi.MdiArea->subWindowList().isEmpty());
  EXPECT_EQ(u_varia::IniFile, nullptr);
  EXPECT_TRUE(mdi.ModelVrijgegeven());
  // A file that cannot be read gives an empty text, which then fails the search for "f_proef=".
  const std::string inhoud = platform::LeesBestand(pad).value_or("");
  EXPECT_NE(inhoud.find("f_proef="), std::string::npos) << inhoud;
  EXPECT_EQ(inhoud.find("f_ander="), std::string::npos) << inhoud;
}

TEST(Afsluiten, AWindowWhoseStartFailedIsDestroyedCleanly) {
  StandaardInstellingen instellingen;
  platform::BerichtVanger vanger;
  // No menus, no child area, no settings file: made without its creation.
  EindMdi mdi;
  mdi.FormDestroy(&mdi);
  EXPECT_TRUE(mdi.ModelVrijgegeven());
  EXPECT_TRUE(mdi.Sessies.empty());
  EXPECT_FALSE(InLog(vanger, "FormDestroy ("));
}

TEST(Afsluiten, TheHtmlFilesOfTheRunGoAsTheSettingSays) {
  StandaardInstellingen instellingen;
  platform::BerichtVanger vanger;
  const int oud = u_varia::HtmlClear;
  std::string laatste;
  // The shown file's name is caught instead of the file being opened. The function holds a
  // reference to the local laatste, so it has to be taken away again before this test returns.
  U_exporthtml::ZetToonFunctie([&laatste](const std::string& naam) { laatste = naam; });
  // Each pair is a value of HtmlClear and whether the file must still exist after FormDestroy: 0
  // keeps it, 1 and 2 remove it.
  for (const auto& [instelling, blijft] : std::vector<std::pair<int, bool>>{{0, true}, {1, false}, {2, false}}) {
    SCOPED_TRACE(instelling);
    U_exporthtml::OpenHtmlBestand("afsluittest", "Proef");
    U_exporthtml::SluitHtmlBestand();
    U_exporthtml::ToonHtmlBestand(nullptr);
    // Without this check the rounds that expect no file would also pass if none had been made.
    ASSERT_TRUE(QFile::exists(QString::fromStdString(laatste)));
    u_varia::HtmlClear = instelling;
    EindMdi mdi;
    mdi.FormDestroy(&mdi);
    EXPECT_EQ(QFile::exists(QString::fromStdString(laatste)), blijft);
    // Matters after setting 0, the one round in which FormDestroy leaves the file on disk.
    U_exporthtml::VerwijderHtmlBestanden(false);
  }
  U_exporthtml::ZetToonFunctie(nullptr);
  u_varia::HtmlClear = oud;
}

TEST(Afsluiten, EndingThePcFollowsTheServerProgramAndTheNetworkSetting) {
  StandaardInstellingen instellingen;
  struct Geval {
    bool pcAfsluiten, server, netwerk;
    int netwerkAfsluiten;
    std::vector<bool> sessies;
  };
  // An empty list means that the session is left alone, true a shutdown and false a log off. In
  // network mode the last number decides: 0 logs off, 1 shuts down. In the last row the active
  // server program prevents both, although the user asked for the end of the PC.
  const std::vector<Geval> gevallen = {
      {false, false, false, 0, {}},
      {true, false, false, 0, {true}},
      {true, false, true, 0, {false}},
      {true, false, true, 1, {true}},
      {true, true, false, 0, {}},
  };
  const int oud = u_varia::NetwerkAfsluiten;
  for (const Geval& g : gevallen) {
    // The third row, for example, is traced as "1010".
    SCOPED_TRACE(std::to_string(g.pcAfsluiten) + std::to_string(g.server) + std::to_string(g.netwerk) +
                 std::to_string(g.netwerkAfsluiten));
    // A new catcher for each case, so a log line of one case cannot be found in another.
    platform::BerichtVanger vanger;
    EindMdi mdi;
    mdi.PcAfsluiten = g.pcAfsluiten;
    mdi.ServerActief = g.server;
    u_varia::NetwerkAfsluiten = g.netwerkAfsluiten;
    u_varia::NetwerkModus = g.netwerk;
    mdi.FormDestroy(&mdi);
    u_varia::NetwerkModus = false;
    EXPECT_EQ(mdi.Sessies, g.sessies);
    EXPECT_EQ(InLog(vanger, "het netwerkserverprogramma is actief"), g.pcAfsluiten && g.server);
  }
  u_varia::NetwerkAfsluiten = oud;
}

// The program's own windows on the ring database (tests/app/data/ring): the
// main window made and shown by the program body, closed and destroyed.
TEST(Afsluiten, TheWholeProgramWindowWithItsOwnWindowsGoesCleanly) {
  // Declared first and therefore destroyed last, after all other locals of the test.
  testhulp::BewaardeVaria bewaard;
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map;
  const std::string basisDir = u_varia::BasisDir, databaseNaam = u_varia::DatabaseNaam;
  // A fatal failure inside a helper only leaves that helper; this macro makes the test stop too.
  ASSERT_NO_FATAL_FAILURE(testhulp::InstalleerRingDatabase(map));
  u_f_over::RegistreerOverzicht();
  u_f_lory::RegistreerRijwindow();
  {
    // The inner block destroys the windows before the factories are emptied and the database files
    // closed below.
    u_programma::TVensters v = u_programma::MaakVensters();
    v.Mdi->show();
    ASSERT_EQ(v.Mdi->LokRijen.size(), 1u);
    ASSERT_NE(v.Mdi->f_over, nullptr);
    ASSERT_NE(v.Mdi->MeldWindow, nullptr);
    v.Mdi->ToonRijwindow(v.Mdi->LokRijen.front(), 0);
    EXPECT_TRUE(v.Mdi->close());
    // Called by hand while the window object still exists, so its pointers can be checked
    // afterwards.
    v.Mdi->FormDestroy(v.Mdi.get());
    EXPECT_EQ(v.Mdi->f_over, nullptr);
    EXPECT_EQ(v.Mdi->LokInfoWindow, nullptr);
    EXPECT_EQ(v.Mdi->MeldWindow, nullptr);
    EXPECT_EQ(u_varia::IniFile, nullptr);
    EXPECT_FALSE(InLog(vanger, "FormDestroy ("));
  }
  // The factories are static and outlive this window; an empty function takes each one away for
  // the tests that follow.
  u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
  u_f_mdi::Tf_mdi::ZetLokVenstersFabriek({});
  u_f_mdi::Tf_mdi::ZetRijwindowFabriek({});
  u_varfil::SluitAlleFiles();
  platform::ZetGebruikersDataMap("");
  platform::ZetProgrammaMap("");
  u_programma::ZetStandaardOpties();
  u_varia::BasisDir = basisDir;
  u_varia::DatabaseNaam = databaseNaam;
  // The ring database lay in this test's temporary directory, so no later test may take it for a
  // loaded one.
  u_varia::DatabaseGeldig = false;
}

}  // namespace
