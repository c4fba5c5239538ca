// The main window's timers (queued messages, the loco that stands still,
// the autostart, the blink phase and the network reconnect) and its small
// services (unique numbers, "Extra functies" commands).
#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "u_centralelink.h"
#include "inifile.h"
#include "Wissels.h"
#include "mdihulp.h"
#include "u_f_mdi_timers.h"
#include "u_kindvensters.h"
#include "u_lok.h"
#include "u_varfil_tabel.h"
#include "u_varrdn_blok.h"
#include "u_hoofdtimers.h"

namespace {

struct TimerMdi : TestMdi {
  std::vector<std::pair<std::string, int>> boxen;  // text, help context
  std::vector<std::string> venster, getoond, geluiden;
  std::vector<bool> herladen;
  int herstel = 0;
  std::vector<QObject*> editors;
  // The replacement environment keeps a reference to this window and writes into its vectors. It
  // is installed in the constructor body, when those members already exist, so every test that
  // builds a TimerMdi records boxes and sounds from the start.
  TimerMdi() { Hoofdtimers().ZetOmgeving(std::make_unique<Omgeving>(*this)); }
  // The boxes, the message window, the sounds and the layout editors are the test's.
  struct Omgeving : THoofdtimersOmgeving {
    explicit Omgeving(TimerMdi& m) : THoofdtimersOmgeving(m), t(m) {}
    TimerMdi& t;
    void ToonInformatie(const std::string& tekst, int c) override { t.boxen.emplace_back(tekst, c); }
    void MeldingNaarVenster(const std::string& tekst) override { t.venster.push_back(tekst); }
    void SpeelGeluid(const std::string& b, uint8_t, const std::string&) override { t.geluiden.push_back(b); }
    std::vector<QObject*> BaanEditors() override { return t.editors; }
  };
  void ToonMelding(const std::string& t) override { getoond.push_back(t); }
  void HerlaadGegevens(bool h) override { herladen.push_back(h); }
  void VerbindNetwerk() override { ++herstel; }
};

class Timers : public ::testing::Test {
 protected:
  // MeldWin is global and would leak into the next test. Resetting it here also works when a
  // failed ASSERT leaves a test body early, which a reset at the end of the body would not.
  void TearDown() override { u_varia::MeldWin = false; }
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
};

TEST_F(Timers, QueuedMessagesShowOnePerTickWhileCommunicationIsOff) {
  TimerMdi mdi;
  mdi.VoegMeldingToe("eerste");
  mdi.VoegMeldingToe("tweede");
  EXPECT_TRUE(mdi.tim_melding->isActive());
  // The tests call the timer handlers directly, so no real time passes. The first tick shows
  // \"eerste\" and leaves the timer running because \"tweede\" still waits; the second tick
  // empties the queue and stops it.
  mdi.tim_meldingTimer();
  EXPECT_EQ(mdi.boxen.size(), 1u);
  EXPECT_TRUE(mdi.tim_melding->isActive());
  mdi.tim_meldingTimer();
  EXPECT_EQ(mdi.boxen, (std::vector<std::pair<std::string, int>>{{"eerste", 0}, {"tweede", 0}}));
  EXPECT_FALSE(mdi.tim_melding->isActive());
}

TEST_F(Timers, AMessageGoesToABoxOrTheMessageWindowByItsHelpContext) {
  struct Geval {
    std::string melding;
    bool meldWin;
    std::string tekst;
    int context;  // -1: the message window
  };
  // The prefix is \"helpid=\" plus five characters, and it is cut off even when those are not a
  // number, as with 9x285. A valid number forces a box with that context, also when MeldWin is on.
  // Otherwise MeldWin chooses: the message window when on, a box with context 0 when off.
  const Geval gevallen[] = {
      {"helpid=96285Deze sessie draait in demo mode. Er is geen communicatie met je digitale systeem!", false,
       "Deze sessie draait in demo mode. Er is geen communicatie met je digitale systeem!", 96285},
      {"helpid=96285Deze sessie draait in demo mode.", true, "Deze sessie draait in demo mode.", 96285},
      {"helpid=9x285Geen getal", true, "Geen getal", -1},
      {"Gewoon", true, "Gewoon", -1},
      {"Gewoon", false, "Gewoon", 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.melding);
    u_varia::MeldWin = g.meldWin;
    TimerMdi mdi;
    mdi.VoegMeldingToe(g.melding);
    mdi.tim_meldingTimer();
    // Each branch also checks that the other destination stayed empty, so a message shown in both
    // places fails.
    if (g.context < 0) {
      EXPECT_TRUE(mdi.boxen.empty());
      EXPECT_EQ(mdi.venster, std::vector<std::string>{g.tekst});
    } else {
      EXPECT_TRUE(mdi.venster.empty());
      EXPECT_EQ(mdi.boxen, (std::vector<std::pair<std::string, int>>{{g.tekst, g.context}}));
    }
  }
}

TEST_F(Timers, AReloadMessageReloadsUnlessTheWindowIsGoing) {
  // The text \"$$1\" is a command and not a message for the user: it leads to
  // HerlaadGegevens(true) and no box. With WordtVernietigd set the reload is left out, and still
  // no box appears.
  for (bool weg : {false, true}) {
    TimerMdi mdi;
    mdi.WordtVernietigd = weg;
    mdi.VoegMeldingToe("$$1");
    mdi.tim_meldingTimer();
    EXPECT_EQ(mdi.herladen, weg ? std::vector<bool>{} : std::vector<bool>{true});
    EXPECT_TRUE(mdi.boxen.empty());
  }
}

TEST_F(Timers, ALocoStandingStillWronglyIsReportedOnceWithItsBlock) {
  auto blok = std::make_unique<u_varrdn::TBlok>();
  blok->Omschrijving = "Schaduwstation 3";
  u_lok::TLokRij* lok = u_lok::MaakLokRij();
  lok->Naam = "BR 01";
  lok->HuidigBlok = blok.get();
  for (bool meldWin : {true, false}) {
    SCOPED_TRACE(meldWin);
    u_varia::MeldWin = meldWin;
    platform::BerichtVanger v;
    // With MeldWin off the report is a yes/no question. The answer No is prepared here, so no
    // drive window may be opened afterwards.
    v.antwoorden.push_back(platform::mrNo);
    TimerMdi mdi;
    mdi.Model().MeldStilstaandeLok(lok);
    EXPECT_TRUE(mdi.tim_melding->isActive());
    // Two ticks follow a single report. The second must add no text, question or sound, since
    // StilstaandeLok has been cleared.
    mdi.tim_meldingTimer();
    mdi.tim_meldingTimer();
    // The block is called \"Schaduwstation 3\"; its first letter becomes lower case because the
    // name ends up in the middle of the sentence.
    const std::string tekst = "Locomotief BR 01 staat ten onrechte stil in schaduwstation 3.";
    if (meldWin) {
      EXPECT_EQ(mdi.getoond, std::vector<std::string>{tekst});
    } else {
      ASSERT_EQ(v.berichten.size(), 1u);
      EXPECT_EQ(v.berichten[0].tekst, tekst + "\nWil je de locomotief oproepen?");
      EXPECT_EQ(v.berichten[0].knoppen, static_cast<unsigned>(platform::mbYesNo));
      EXPECT_TRUE(mdi.Rijwindows.empty());
    }
    EXPECT_EQ(mdi.geluiden, std::vector<std::string>{""});
    EXPECT_EQ(mdi.Hoofdtimers().StilstaandeLok, nullptr);
    EXPECT_TRUE(blok->Knipperen);
    // The report switched the blinking on. It is switched off again so that the second pass proves
    // this anew instead of seeing the value left by the first.
    blok->Knipperen = false;
  }
  lok->HuidigBlok = nullptr;
  u_lok::VernietigLokRij(lok);
}

TEST_F(Timers, TheAutostartRetriesUntilTheStationAnswers) {
  u_varia::CommPort = 7;
  TimerMdi mdi;
  mdi.Centralelink().AutostartBezig = true;
  // While Verbonden is false each tick keeps AutostartBezig set and the timer running, here with
  // an interval of 750 ms. The first tick after the connection ends the retries and starts the
  // control.
  for (int keer = 0; keer < 3; ++keer) {
    mdi.tim_testTimer();
    EXPECT_TRUE(mdi.Centralelink().AutostartBezig);
    EXPECT_TRUE(mdi.tim_test->isActive());
  }
  EXPECT_EQ(mdi.tim_test->interval(), 750);
  mdi.Verbonden = true;
  mdi.tim_testTimer();
  EXPECT_FALSE(mdi.Centralelink().AutostartBezig);
  EXPECT_FALSE(mdi.tim_test->isActive());
  // The start of communication was clicked.
  EXPECT_TRUE(mdi.ma_centrale->isChecked());
  EXPECT_TRUE(mdi.BesturingBezig());
  // The run ends (the ports of this window do not open) or is stopped.
  PompTot([&] { return mdi.CentraleTag() == 0; });
  // The result of the first wait is not checked: the run may end by itself or still be on, and
  // then this click stops it. Only the second wait must succeed, so that the control is idle
  // before the window is destroyed.
  if (mdi.ma_centrale->isChecked()) mdi.ma_centraleClick(nullptr);
  EXPECT_TRUE(PompTot([&] { return !mdi.BesturingBezig(); }));
  u_varia::CommPort = 0;
}

struct Ontvanger : QObject {
  int soort;
  std::vector<intptr_t> fasen;
  explicit Ontvanger(int s) : soort(s) {}
  // The cast to TBericht holds only because the type is compared first; other events carry no
  // WParam. The event still goes on to QObject, so recording does not change how it is handled.
  bool event(QEvent* e) override {
    if (e->type() == soort) fasen.push_back(static_cast<platform::TBericht*>(e)->WParam);
    return QObject::event(e);
  }
};

TEST_F(Timers, TheBlinkPhaseChangesEverySecondTickAndTheNetworkIsRetriedEveryNinth) {
  u_varia::NetwerkModus = true;
  TimerMdi mdi;
  Ontvanger baan(Wissels::WM_KnipperZichtbaar);
  mdi.editors = {&baan};
  mdi.Hoofdtimers().NetwerkAfgebroken = true;
  std::vector<int> fasen;
  // The phase starts at 2 and flips on ticks 3, 5, 7 and so on. The editor gets a message only
  // when the phase is set anew, nine in 18 ticks, and the broken network is retried twice in the
  // same 18 ticks.
  for (int tik = 0; tik < 18; ++tik) {
    mdi.tim_diversTimer();
    fasen.push_back(mdi.Hoofdtimers().KnipperFase);
  }
  EXPECT_EQ(fasen, (std::vector<int>{2, 2, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2}));
  EXPECT_EQ(baan.fasen, (std::vector<intptr_t>{2, 1, 2, 1, 2, 1, 2, 1, 2}));
  EXPECT_EQ(mdi.herstel, 2);
  u_varia::NetwerkModus = false;
}

TEST_F(Timers, UniqueNumbersAreNeverHandedOutTwice) {
  QTemporaryDir map;
  u_varia::IniFile = std::make_unique<platform::TIniFile>(map.filePath("zorv.ini").toStdString());
  struct Geval {
    int opgeslagen, kandidaat, antwoord;
  };
  // The answer is the larger of the candidate and the stored number plus one: stored 9 with
  // candidate 5 gives 10, stored 2 with candidate 5 gives 5, and equal values 5 and 5 give 6. The
  // answer is also written back, so the next request starts above it.
  const Geval gevallen[] = {{9, 5, 10}, {2, 5, 5}, {5, 5, 6}, {0, 1, 1}};
  for (const Geval& g : gevallen) {
    u_varia::IniFile->WriteInteger("UniekNr", "loko", g.opgeslagen);
    EXPECT_EQ(u_varfil::GeefUniekNr(g.kandidaat, "loko"), g.antwoord);
    EXPECT_EQ(u_varia::IniFile->ReadInteger("UniekNr", "loko", 0), g.antwoord);
  }
  // The settings object is global while its directory belongs to this test, so it must be released
  // before the directory disappears.
  u_varia::IniFile.reset();
  // Without a settings file the candidate stands.
  EXPECT_EQ(u_varfil::GeefUniekNr(5, "loko"), 5);
}

TEST_F(Timers, AnExtraFunctionGoesToItsWindowWhichIsOpenedWhenMissing) {
  struct Venster : u_kindvensters::TExtraFunctiesVenster {
    bool antwoord = false;
    std::vector<std::string> opdrachten;
    bool VoerUit(const std::string& t) override {
      opdrachten.push_back(t);
      return antwoord;
    }
  };
  struct ExtraMdi : TimerMdi {
    ExtraMdi() { ZetRunWerk(std::make_unique<Werk>(*this)); }
    bool VoerExtraFunctieUit(const std::string& t) { return RunWerk().VoerExtraFunctieUit(t); }
    Venster venster;
    bool open = false, opentBijVraag = false;
    std::vector<std::string> geopend;
    struct Werk : TestRunWerk {
      explicit Werk(ExtraMdi& m) : TestRunWerk(m), e(m) {}
      ExtraMdi& e;
      u_kindvensters::TExtraFunctiesVenster* ZoekExtraFunctiesVenster() override {
        return e.open ? &e.venster : nullptr;
      }
    };
    // Records the request but makes the window findable only when opentBijVraag is set, which lets
    // a test play a window that refuses to open.
    void OpenWindowOpNaam(const std::string& n) override {
      geopend.push_back(n);
      open = opentBijVraag;
    }
  };
  struct Geval {
    bool open, opentBijVraag;
    bool antwoord;
    size_t geopend, doorgegeven;
  };
  // An open window gets the command at once; a missing one is first requested by name and then
  // gets it. In both cases the false comes from the window itself. When the request opens nothing,
  // the command is not delivered and the answer is true.
  const Geval gevallen[] = {{true, false, false, 0, 1}, {false, true, false, 1, 1}, {false, false, true, 1, 0}};
  for (const Geval& g : gevallen) {
    ExtraMdi mdi;
    mdi.open = g.open;
    mdi.opentBijVraag = g.opentBijVraag;
    EXPECT_EQ(mdi.VoerExtraFunctieUit("F1 aan"), g.antwoord);
    EXPECT_EQ(mdi.geopend.size(), g.geopend);
    if (g.geopend) {
      EXPECT_EQ(mdi.geopend[0], "ma_extr");
    }
    EXPECT_EQ(mdi.venster.opdrachten.size(), g.doorgegeven);
  }
}

}  // namespace
