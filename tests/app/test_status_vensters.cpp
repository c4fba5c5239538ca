// The three windows that tell the operator what goes on: the progress window
// and its stage texts, the start-up window that learns how many steps a start
// takes, and the emergency-stop notice that comes and goes with the stop.
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <memory>

#include "u_besturingsloop.h"
#include "U_basis.h"
#include "ansi.h"
#include "inifile.h"
#include "mdihulp.h"
#include "tijdelijkemap.h"
#include "u_f_mdi_opbouw.h"
#include "u_f_mome.h"
#include "u_f_nstp.h"
#include "u_f_perc.h"
#include "u_loopstatistiek.h"

namespace {

std::string Tekst(const QLabel* Label) { return platform::NaarAnsi(Label->text()); }

// The database's settings file in a temporary folder while the test runs.
struct Instellingenbestand {
  testhulp::TijdelijkeMap map;
  // Built from map, which has to be declared first for this reason.
  std::string pad = map.Pad() + "zorv.ini";
  Instellingenbestand() { Open(); }
  // The global is released in the destructor body, which runs before the members go, so the
  // settings object no longer exists when the temporary folder is cleared up.
  ~Instellingenbestand() { u_varia::IniFile.reset(); }
  void Open() { u_varia::IniFile = std::make_unique<platform::TIniFile>(pad); }
  // Reads through an object of its own, so it works whether or not the global is set. The default
  // of -1 tells a missing key from a stored count.
  int StatusBar() const { return platform::TIniFile(pad).ReadInteger("Instellingen", "StatusBar", -1); }
};

}  // namespace

// ---- The progress window ----

TEST(Voortgang, TheLabelShowsTheFixedTextTheStageOfTheRunOrTheGeneralText) {
  u_f_perc::Tf_perc perc;
  // A total of one stage gives the general text, since "stap 1 van 1" would tell the operator
  // nothing.
  perc.ZetAantalStappen(1);
  EXPECT_EQ(Tekst(perc.lbl_stap), "Bezig met verwerken...");
  perc.ZetAantalStappen(3);
  EXPECT_EQ(Tekst(perc.lbl_stap), "Bezig met stap 0 van 3");
  perc.VolgendeStap(10);
  EXPECT_EQ(Tekst(perc.lbl_stap), "Bezig met stap 1 van 3");
  perc.VolgendeStap(10);
  EXPECT_EQ(Tekst(perc.lbl_stap), "Bezig met stap 2 van 3");
  // A fixed text goes before the stage text for as long as it is set.
  perc.ZetTekst("Initialiseer locomotieven");
  perc.ToonStapTekst();
  EXPECT_EQ(Tekst(perc.lbl_stap), "Initialiseer locomotieven");
  // Hiding the window forgets the fixed text.
  perc.hide();
  EXPECT_TRUE(perc.VasteTekst.empty());
  perc.ToonStapTekst();
  // The stage itself outlives the hiding: only the fixed text was dropped, so the count of 2 out
  // of 3 comes back.
  EXPECT_EQ(Tekst(perc.lbl_stap), "Bezig met stap 2 van 3");
}

TEST(Voortgang, AStageShowsTheWindowWithAnEmptyBarOfOneStepMoreThanAsked) {
  u_f_perc::Tf_perc perc;
  ASSERT_TRUE(perc.isHidden());
  perc.StartStap(4);
  EXPECT_FALSE(perc.isHidden());
  EXPECT_EQ(perc.ProgressBar1->maximum(), 5);
  EXPECT_EQ(perc.ProgressBar1->value(), 0);
  // Seven steps on a maximum of 5: the surplus leaves the bar full and does not push it over or
  // start it again.
  for (int i = 0; i < 7; ++i) perc.DoeStap();
  EXPECT_EQ(perc.ProgressBar1->value(), 5);
  // A new stage sets both the range and the position again, with nothing left of the previous one.
  perc.StartStap(2);
  EXPECT_EQ(perc.ProgressBar1->maximum(), 3);
  EXPECT_EQ(perc.ProgressBar1->value(), 0);
}

TEST(Voortgang, TheMainWindowShowsAndHidesTheOneProgressWindow) {
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  // The using-declarations make the two methods public in this local type, so the test can call
  // them directly.
  struct VoortgangMdi : TestMdi {
    using Tf_mdi::ToonVoortgang;
    using Tf_mdi::VerbergVoortgang;
  } mdi;
  auto* perc = new u_f_perc::Tf_perc();
  // The main window finds the progress window through this global and does not make one itself.
  u_f_perc::f_perc = perc;
  mdi.ToonVoortgang("Check locomotiefdecoders", 6);
  EXPECT_FALSE(perc->isHidden());
  EXPECT_EQ(Tekst(perc->lbl_stap), "Check locomotiefdecoders");
  // Six steps were asked for; the bar gets one more, as with StartStap.
  EXPECT_EQ(perc->ProgressBar1->maximum(), 7);
  mdi.VerbergVoortgang();
  EXPECT_TRUE(perc->isHidden());
  EXPECT_TRUE(perc->VasteTekst.empty());
  delete perc;
  // The window clears the global when it is destroyed, so the main window is not left with a
  // dangling pointer.
  EXPECT_EQ(u_f_perc::f_perc, nullptr);
  // Without the window nothing happens.
  mdi.ToonVoortgang("Initialiseer locomotieven", 3);
  mdi.VerbergVoortgang();
}

// ---- The start-up window ----

TEST(StartVenster, TheBarTakesTheLearnedStepCountOrTwentyTwo) {
  struct Geval {
    const char* naam;
    bool bestand;        // a settings file is open
    const char* waarde;  // "StatusBar" as written; nil: no key
    bool bewaren;
    int maximum;
  };
  // The fallback of 22 covers a missing file, a missing key, zero, a negative count and a text
  // that is not a number. The stored 31 is used in one row and passed over in the row with bewaren
  // false.
  const Geval gevallen[] = {
      {"zonder bestand", false, nullptr, true, 22}, {"zonder sleutel", true, nullptr, true, 22},
      {"geleerd", true, "31", true, 31},            {"niet bewaren", true, "31", false, 22},
      {"nul", true, "0", true, 22},                 {"negatief", true, "-4", true, 22},
      {"geen getal", true, "veel", true, 22},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Made for the row without a file as well; the global is then dropped again below, so that no
    // settings file is open when the count is read.
    Instellingenbestand ini;
    if (g.waarde) u_varia::IniFile->WriteString("Instellingen", "StatusBar", g.waarde);
    if (!g.bestand) u_varia::IniFile.reset();
    u_f_mome::Tf_mome mome(nullptr);
    // Must come before the reading: it stops the learned count from being read as well as from
    // being stored.
    if (!g.bewaren) mome.BewaarNiet();
    mome.LeesAantalStappen();
    EXPECT_EQ(mome.ProgressBar1->maximum(), g.maximum);
    // A window stores its count when it is destroyed, which these rows do not want.
    mome.BewaarNiet();
  }
}

TEST(StartVenster, AStartOfMoreStepsFillsTheBarAndTheNextStartUsesTheNewCount) {
  Instellingenbestand ini;
  u_varia::IniFile->WriteInteger("Instellingen", "StatusBar", 3);
  {
    u_f_mome::Tf_mome mome(nullptr);
    // Showing the window is what reads the learned count here; the test does not call
    // LeesAantalStappen itself.
    mome.show();
    EXPECT_EQ(mome.ProgressBar1->maximum(), 3);
    EXPECT_EQ(Tekst(mome.Paneel0), "Versie " + U_basis::GeefVersie());
    // Two steps more than the learned 3: the maximum grows along with the value, so the bar stays
    // full at 5 of 5.
    for (int i = 0; i < 5; ++i) mome.VolgendeStap();
    EXPECT_EQ(mome.ProgressBar1->maximum(), 5);
    EXPECT_EQ(mome.ProgressBar1->value(), 5);
  }
  // Read after the block, because the count is written when the window goes away.
  EXPECT_EQ(ini.StatusBar(), 5);
  {
    u_f_mome::Tf_mome volgende(nullptr);
    volgende.show();
    EXPECT_EQ(volgende.ProgressBar1->maximum(), 5);
    // A shorter start stores its own count.
    volgende.VolgendeStap();
    volgende.VolgendeStap();
  }
  // The learned count can also go down: the last start decides, not the highest count so far.
  EXPECT_EQ(ini.StatusBar(), 2);
}

TEST(StartVenster, TheMainWindowsStartUpStepsAdvanceTheBarAndARebuildDoesNotStoreItsCount) {
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  Instellingenbestand ini;
  // Neither the fallback of 22 nor any number of steps counted below, so each later value shows
  // where it came from.
  u_varia::IniFile->WriteInteger("Instellingen", "StatusBar", 40);
  TestMdi mdi;
  u_f_mdi::Tf_mdi::TOpbouwVenster& opbouw = mdi.OpbouwVenster();
  // Without the window a step does nothing.
  opbouw.ToonOpstartStap("Aanmaken blokgegevens");

  // The argument true marks a rebuild.
  opbouw.MaakStartWindow(true);
  ASSERT_NE(opbouw.StartWindow, nullptr);
  EXPECT_FALSE(opbouw.StartWindow->isHidden());
  EXPECT_EQ(opbouw.StartWindow->ProgressBar1->value(), 0);
  // A rebuild does not read the learned count either.
  EXPECT_EQ(opbouw.StartWindow->ProgressBar1->maximum(), 22);
  opbouw.ToonOpstartStap("Aanmaken blokgegevens");
  EXPECT_EQ(Tekst(opbouw.StartWindow->Paneel2), " Aanmaken blokgegevens");
  // An empty text keeps the one on show but still counts as a step, which is why the bar stands at
  // 2.
  opbouw.ToonOpstartStap({});
  EXPECT_EQ(Tekst(opbouw.StartWindow->Paneel2), " Aanmaken blokgegevens");
  EXPECT_EQ(opbouw.StartWindow->ProgressBar1->value(), 2);
  opbouw.VrijStartWindow();
  EXPECT_EQ(opbouw.StartWindow, nullptr);
  // Two steps were counted, yet the file still holds 40. Storing them would give the next real
  // start a bar that fills far too soon.
  EXPECT_EQ(ini.StatusBar(), 40);

  // The window of a start (or of a change of database) reads the learned
  // count and stores what it counted.
  opbouw.MaakStartWindow();
  EXPECT_EQ(opbouw.StartWindow->ProgressBar1->maximum(), 40);
  // Four steps against a learned 40; on release the 4 replaces it.
  for (int i = 0; i < 4; ++i) opbouw.ToonOpstartStap("stap");
  opbouw.VrijStartWindow();
  EXPECT_EQ(ini.StatusBar(), 4);

  // Made before the database's settings file is open, it takes the learned
  // count as soon as that file is opened.
  auto bestand = std::move(u_varia::IniFile);
  opbouw.MaakStartWindow();
  // There is no settings file to read at this point, so the bar begins with the fallback.
  EXPECT_EQ(opbouw.StartWindow->ProgressBar1->maximum(), 22);
  u_varia::IniFile = std::move(bestand);
  // This step reads the count again for a window that already exists, so the maximum goes from 22
  // to the 4 stored above.
  mdi.InstBuur(u_f_mdi::Tf_mdi::TInstBuur::StartWindowStap);
  EXPECT_EQ(opbouw.StartWindow->ProgressBar1->maximum(), 4);
  opbouw.VrijStartWindow();
}

TEST(StartVenster, AScreenWithFewColoursGetsTheBlackAndWhitePicture) {
  // The argument is the colour depth: 8 and 4 give the black and white picture, 24 the coloured
  // one. The notice has no such second picture and shows none at 8.
  EXPECT_EQ(u_f_mome::Tf_mome::KiesPlaatje(8), "ZORVALENZW");
  EXPECT_EQ(u_f_mome::Tf_mome::KiesPlaatje(4), "ZORVALENZW");
  EXPECT_EQ(u_f_mome::Tf_mome::KiesPlaatje(24), "ZORVALEN");
  EXPECT_EQ(u_f_nstp::Tf_nstp::KiesPlaatje(8), "");
  EXPECT_EQ(u_f_nstp::Tf_nstp::KiesPlaatje(16), "botsing");
}

// ---- The emergency-stop notice ----

namespace {

// The power goes off and on as asked; closing is recorded, not done.
struct NoodMdi : TestMdi {
  // Raised by closeEvent, so a test can see that closing was asked for while the window lives on.
  int gesloten = 0;
  struct Haken : TestHaken {
    using TestHaken::TestHaken;
    // Reports success without a command station, so lifting a stop can run to its end.
    bool SysteemAan(u_f_mdi::TPoort) override { return true; }
    void SysteemUit(u_f_mdi::TPoort) override {}
  };
  // Put in place during construction, so every call a test makes already uses these hooks.
  NoodMdi() { ZetCentraleHaken(std::make_unique<Haken>(*this)); }

 protected:
  void closeEvent(QCloseEvent* e) override {
    ++gesloten;
    // Refusing the event keeps the main window open, and with it the notice that the test goes on
    // to inspect.
    e->ignore();
  }
};

// One main window at a time: each test makes its own.
class Noodstopvenster : public ::testing::Test {
 protected:
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
};

}  // namespace

TEST_F(Noodstopvenster, TheNoticeComesWithTheStopAndGoesWhenItIsLifted) {
  NoodMdi mdi;
  // Looks the pointer up on each call, so it follows the window of that moment. It may be called
  // only after the first stop, since the pointer is null until then.
  auto Venster = [&mdi]() -> u_f_nstp::Tf_nstp& { return *mdi.NoodstopWindow; };
  EXPECT_EQ(mdi.NoodstopWindow, nullptr);
  mdi.WisselNoodstop();
  ASSERT_NE(mdi.NoodstopWindow, nullptr);
  EXPECT_TRUE(Venster().isVisible());
  EXPECT_TRUE(Venster().isWindow());
  EXPECT_EQ(Tekst(Venster().Label1), "! Noodstop geactiveerd !");
  u_f_nstp::Tf_nstp* eerste = mdi.NoodstopWindow;
  mdi.WisselNoodstop();
  EXPECT_FALSE(mdi.ma_noodstop->isChecked());
  EXPECT_FALSE(Venster().isVisible());
  // The same notice the next time.
  mdi.WisselNoodstop();
  // Lifting the stop hides the notice and does not destroy it, so the pointer kept from the first
  // time is still valid.
  EXPECT_EQ(mdi.NoodstopWindow, eerste);
  EXPECT_TRUE(Venster().isVisible());
}

TEST_F(Noodstopvenster, TheButtonsFollowTheSettingTheRunningTrainsAndTheStationsOwnStop) {
  struct Geval {
    const char* naam;
    bool initWisOpn;
    int rijdend;
    bool systeemStop;
    uint8_t systeem;
    bool ophefInit, stopLocs;
    int tag;
    const char* knop;
    bool uitleg;  // the explanation and its bevel show
  };
  // Lifting with init is possible unless InitWisOpn is set. Stopping locos needs running trains
  // and no stop held by the station itself. That last state needs both an armed control moment and
  // system 2: the same moment with system 6 leaves the ordinary buttons.
  const Geval gevallen[] = {
      {"gewoon", false, 0, false, 0, true, false, 0, "Opheffen", false},
      {"initwisopn", true, 0, false, 0, false, false, 0, "Opheffen", false},
      {"rijdend", false, 2, false, 0, true, true, 0, "Opheffen", false},
      {"stop van de centrale", false, 2, true, 2, true, false, 1, "Afsluiten", true},
      {"stop van een andere centrale", false, 2, true, 6, true, true, 0, "Opheffen", false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    NoodMdi m;
    u_varia::InitWisOpn = g.initWisOpn;
    u_varia::DigitaalSysteem = g.systeem;
    m.Loopstatistiek().AantalRijdend = g.rijdend;
    m.Besturingsloop().SysteemNoodstopControle = g.systeemStop ? int64_t{5000} : u_tick::kNietGewapend;
    // Made by hand, without a real stop, so that the settings of the row are in place before the
    // notice is shown and chooses its buttons. The main window is its parent and cleans it up.
    m.NoodstopWindow = new u_f_nstp::Tf_nstp(&m);
    u_f_nstp::Tf_nstp& v = *m.NoodstopWindow;
    v.ZetZichtbaar(true);
    EXPECT_EQ(v.but_ophefeninit->isEnabled(), g.ophefInit);
    EXPECT_EQ(v.but_stoplocs->isEnabled(), g.stopLocs);
    EXPECT_EQ(v.but_stopnoodTag, g.tag);
    EXPECT_EQ(platform::NaarAnsi(v.but_stopnood->text()), g.knop);
    EXPECT_EQ(v.Bevel1->isVisible(), g.uitleg);
    // Without the explanation the window is cut off above Label2; with it, the window reaches past
    // the top of that label.
    EXPECT_EQ(v.height() > v.Label2->y(), g.uitleg);
    if (!g.uitleg) {
      // QRect::bottom() gives the last row inside the button, so adding 1 gives the first row
      // below it; 5 pixels of margin follow.
      EXPECT_EQ(v.height(), v.but_stoplocs->geometry().bottom() + 1 + 5);
    }
  }
  // This global would otherwise carry the system of the last row into later tests.
  u_varia::DigitaalSysteem = 0;
}

TEST_F(Noodstopvenster, LiftingFromTheNoticeEndsTheStopAndInitAlsoSetsEveryTurnoutAgain) {
  struct Geval {
    const char* naam;
    bool init;
    bool standen;
  };
  for (const Geval& g : {Geval{"opheffen", false, false}, Geval{"ophef + init", true, true}}) {
    SCOPED_TRACE(g.naam);
    NoodMdi m;
    m.WisselNoodstop();
    ASSERT_TRUE(m.ma_noodstop->isChecked());
    u_f_nstp::Tf_nstp& v = *m.NoodstopWindow;
    // The lift sends the turnouts when marked and then clears the mark; it
    // is seen by the wait for the turnouts that it starts.
    m.StandenGewijzigd = false;
    // Both marks are cleared after the stop was set, so a wait seen below was started by the
    // button.
    m.WachtOpWissels = false;
    (g.init ? v.but_ophefeninit : v.but_stopnood)->click();
    EXPECT_FALSE(m.ma_noodstop->isChecked());
    // The plain lift leaves the turnouts alone; the one with init marks their positions as changed
    // first, so they are sent again.
    EXPECT_EQ(m.WachtOpWissels, g.standen);
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(m.gesloten, 0);
  }
}

TEST_F(Noodstopvenster, WhenTheStationHoldsItsOwnStopTheMainButtonClosesTheProgram) {
  NoodMdi mdi;
  auto Venster = [&mdi]() -> u_f_nstp::Tf_nstp& { return *mdi.NoodstopWindow; };
  u_varia::DigitaalSysteem = 2;
  mdi.WisselNoodstop();
  // Armed after the notice has appeared, so the notice still has its ordinary buttons; the
  // FormShow() that follows makes it choose again.
  mdi.Besturingsloop().SysteemNoodstopControle = 1000;
  Venster().FormShow();
  ASSERT_EQ(Venster().but_stopnoodTag, 1);
  Venster().but_stopnood->click();
  EXPECT_EQ(mdi.gesloten, 1);
  // Closing the program does not lift the stop: the station still holds it.
  EXPECT_TRUE(mdi.ma_noodstop->isChecked());
  u_varia::DigitaalSysteem = 0;
}

TEST_F(Noodstopvenster, StoppingEveryLocoAsksFirstAndOnYesStopsThemOnce) {
  NoodMdi mdi;
  auto Venster = [&mdi]() -> u_f_nstp::Tf_nstp& { return *mdi.NoodstopWindow; };
  mdi.Loopstatistiek().AantalRijdend = 3;
  mdi.WisselNoodstop();
  ASSERT_TRUE(Venster().but_stoplocs->isEnabled());
  // The answer is queued before the click, because the question is asked and answered while the
  // click is being handled.
  vanger.antwoorden.push_back(platform::mrNo);
  Venster().but_stoplocs->click();
  ASSERT_EQ(vanger.berichten.size(), 1u);
  EXPECT_EQ(vanger.berichten[0].knoppen, static_cast<unsigned>(platform::mbYesNo));
  EXPECT_NE(vanger.berichten[0].tekst.find("Alle rijdende locomotieven zullen stilgezet worden."), std::string::npos);
  EXPECT_NE(vanger.berichten[0].tekst.find("\n\nWil je hier echt mee doorgaan?"), std::string::npos);
  EXPECT_TRUE(Venster().but_stoplocs->isEnabled());
  // After a No the stopping has not run, and the button stays available for another try.
  EXPECT_FALSE(mdi.Bevat("AantalRijdend 0"));

  vanger.antwoorden.push_back(platform::mrYes);
  Venster().but_stoplocs->click();
  // Switched off after a Yes, so that the locos cannot be told to stop a second time from this
  // notice.
  EXPECT_FALSE(Venster().but_stoplocs->isEnabled());
  // StopAlleLokRijen(false) ends with no train running.
  EXPECT_TRUE(mdi.Bevat("AantalRijdend 0"));
}
