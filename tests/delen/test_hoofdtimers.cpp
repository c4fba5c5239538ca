// The main window's timers without the window: the queued messages (help
// context, message window, a reload that waits for a dialog), the loco that
// stands still wrongly, the start the run asked for, the autostart's retries,
// the blink phase and the network's reconnect countdown, and the model host
// that queues its messages with them.
#include <gtest/gtest.h>

#include <QObject>
#include <QTimer>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../app/runhulp.h"
#include "Wissels.h"
#include "berichten.h"
#include "u_hoofdtimers.h"
#include "u_lok.h"
#include "u_modelhouder.h"
#include "u_tick.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "wm.h"

namespace {

// Every request of the timers noted as a line; the answers are the test's.
class TimerOmgeving : public u_hoofdtimers::THoofdtimersOmgeving {
 public:
  // The requests in the order they came, so a comparison also checks that order.
  std::vector<std::string> gedaan;
  std::vector<QObject*> editors;
  bool communicatie = false, startGevraagd = false, dialoog = false, vernietigd = false;
  bool autostart = false, poort = false, verbonden = false, netwerkActief = false;
  int64_t eventsVanaf = u_tick::kNietGewapend;

  bool IsCommunicatieAan() override { return communicatie; }
  void ZetOverzichtBijwerken(bool a) override { gedaan.push_back(std::string("overzicht ") + (a ? "aan" : "uit")); }
  void SpeelGeluid(const std::string& b, uint8_t, const std::string&) override { gedaan.push_back("geluid '" + b + "'"); }
  void ToonMelding(const std::string& t) override { gedaan.push_back("melding " + t); }
  void ToonInformatie(const std::string& t, int c) override { gedaan.push_back("box " + std::to_string(c) + " " + t); }
  void MeldingNaarVenster(const std::string& t) override { gedaan.push_back("venster " + t); }
  void ToonRijwindow(u_lok::TLokRij* l) override { gedaan.push_back("rijwindow " + l->Naam); }
  bool IsStartGevraagd() override { return startGevraagd; }
  // Clearing the request while carrying it out is what keeps a second tick from starting again.
  void StartGevraagd() override {
    startGevraagd = false;
    gedaan.push_back("start gevraagd");
  }
  bool IsDialoogActief() override { return dialoog; }
  bool WordtVernietigd() override { return vernietigd; }
  void HerlaadGegevens(bool h) override { gedaan.push_back(std::string("herlaad ") + (h ? "houden" : "nieuw")); }
  bool IsAutostartBezig() override { return autostart; }
  // Ends the autostart without a line in gedaan; tests read the flag itself to see whether it is
  // still busy.
  void BeeindigAutostart() override { autostart = false; }
  bool IsPoortIngesteld() override { return poort; }
  bool IsStationVerbonden() override { return verbonden; }
  void OpenPoorten() override { gedaan.push_back("poorten"); }
  void StartCommunicatie() override { gedaan.push_back("start"); }
  int64_t EventsVanaf() override { return eventsVanaf; }
  void TestSimulatieStap() override { gedaan.push_back("simulatie"); }
  std::vector<QObject*> KnipperVensters() override { return {}; }
  std::vector<QObject*> BaanEditors() override { return editors; }
  void LokOverzichtVerversen() override { ++verversd; }
  void RijwindowsVerversen() override { ++verversd; }
  bool IsNetwerkActief() override { return netwerkActief; }
  void VerbindNetwerk() override { gedaan.push_back("verbind"); }
  // Shared by both refresh calls, so a tick that refreshes the overview and the drive windows adds
  // two. It is kept out of gedaan to leave the other comparisons undisturbed.
  int verversd = 0;

  // Hands over the lines and empties the list, so each check sees only what happened since the one
  // before.
  std::vector<std::string> Neem() { return std::exchange(gedaan, {}); }
};

// Notes the blink phases a layout editor is sent.
struct FaseOntvanger : QObject {
  std::vector<intptr_t> fasen;
  bool event(QEvent* e) override {
    // The cast to TBericht is valid only for this event type, so the type has to be tested first.
    // The event still goes on to QObject afterwards.
    if (static_cast<int>(e->type()) == Wissels::WM_KnipperZichtbaar)
      fasen.push_back(static_cast<platform::TBericht*>(e)->WParam);
    return QObject::event(e);
  }
};

// The tests call the tick methods themselves and use the two QTimers to see whether the code
// started or stopped them. The timers object is declared last and is therefore destroyed first,
// while the model and the QTimers it was given still exist.
class Hoofdtimers : public ::testing::Test {
 protected:
  Hoofdtimers() {
    auto o = std::make_unique<TimerOmgeving>();
    // Taken before the move; from then on the timers object owns the surroundings.
    omgeving = o.get();
    timers = std::make_unique<u_hoofdtimers::THoofdtimers>(model, std::move(o), melding, test);
  }
  ~Hoofdtimers() override {
    u_varia::MeldWin = meldWin;
    u_varia::TestTijd = testTijd;
    // A test may have put its own locomotives in this list. They are locals of the test body and
    // are gone by now, so the pointers are dropped before the model is destroyed.
    model.LokRijen.clear();
  }

  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  // Read when the fixture is made, before a test changes the globals, so the destructor can put
  // the values back.
  const bool meldWin = u_varia::MeldWin;
  const int testTijd = u_varia::TestTijd;
  u_modelhouder::TModelHouder model;
  QTimer melding, test;
  TimerOmgeving* omgeving = nullptr;
  std::unique_ptr<u_hoofdtimers::THoofdtimers> timers;
};

TEST_F(Hoofdtimers, QueuedMessagesShowOneATickInTheBoxOrWindowTheirPrefixChooses) {
  struct Geval {
    std::string melding;
    bool meldWin;
    std::string getoond;
  };
  // After "helpid=" up to five characters are taken as the number: 96285 leaves "Demo mode." and
  // always chooses the box, even with MeldWin on. "9x285" is cut off too but is no number, so the
  // text goes where a plain message would. "123" uses up the whole message, and the box gets an
  // empty text.
  const Geval gevallen[] = {
      {"helpid=96285Demo mode.", false, "box 96285 Demo mode."},
      {"helpid=96285Demo mode.", true, "box 96285 Demo mode."},
      {"helpid=9x285Geen getal", true, "venster Geen getal"},
      {"helpid=123", false, "box 123 "},
      {"Gewoon", true, "venster Gewoon"},
      {"Gewoon", false, "box 0 Gewoon"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.melding);
    u_varia::MeldWin = g.meldWin;
    timers->VoegMeldingToe(g.melding);
    EXPECT_TRUE(melding.isActive());
    timers->MeldingTimer();
    EXPECT_EQ(omgeving->Neem(), std::vector<std::string>{g.getoond});
    EXPECT_FALSE(melding.isActive()) << "the queue is empty";
  }
  // Two at once: the timer stays on for the second; while communication runs
  // the control cycle starts it instead.
  timers->VoegMeldingToe("een");
  timers->VoegMeldingToe("twee");
  omgeving->communicatie = true;
  timers->MeldingTimer();
  // The second message is still waiting, yet during communication the tick leaves the timer off.
  // ZetMeldingTimer then turns it on because the queue is not empty.
  EXPECT_FALSE(melding.isActive());
  timers->ZetMeldingTimer();
  EXPECT_TRUE(melding.isActive());
  timers->MeldingTimer();
  EXPECT_EQ(omgeving->Neem(), (std::vector<std::string>{"box 0 een", "box 0 twee"}));
  EXPECT_TRUE(timers->Meldingen.empty());
}

TEST_F(Hoofdtimers, AReloadStopsTheOverviewAtOnceAndWaitsForAnOpenDialog) {
  // The overview is stopped while the message is being queued, before any tick; the reload itself
  // waits for the timer.
  timers->VoegMeldingToe("$$1");
  EXPECT_EQ(omgeving->Neem(), std::vector<std::string>{"overzicht uit"});
  omgeving->dialoog = true;
  // Each tick under an open dialog leaves the message in the queue and the timer running, so the
  // reload is put off and not lost.
  for (int tik = 0; tik < 3; ++tik) {
    timers->MeldingTimer();
    EXPECT_TRUE(melding.isActive());
  }
  EXPECT_TRUE(omgeving->Neem().empty());
  omgeving->dialoog = false;
  timers->MeldingTimer();
  EXPECT_EQ(omgeving->Neem(), std::vector<std::string>{"herlaad houden"});
  // A window that is going reloads nothing.
  omgeving->vernietigd = true;
  // Queuing still stops the overview, but the tick drops the message without a reload, so the
  // queue does not keep the timer busy.
  timers->VoegMeldingToe("$$0");
  timers->MeldingTimer();
  EXPECT_EQ(omgeving->Neem(), std::vector<std::string>{"overzicht uit"});
  EXPECT_TRUE(timers->Meldingen.empty());
}

TEST_F(Hoofdtimers, ALocoStandingStillIsShownOnceAndItsDriveWindowOfferedWhileItRuns) {
  Lokken l{"BR 01"};
  u_varrdn::TBlok blok;
  blok.Omschrijving = "Schaduwstation 3";
  l[0]->HuidigBlok = &blok;
  // The block's description is "Schaduwstation 3"; within the sentence its first letter becomes a
  // small one.
  const std::string tekst = "Locomotief BR 01 staat ten onrechte stil in schaduwstation 3.";
  struct Geval {
    bool meldWin, ja, actief;
    std::vector<std::string> gedaan;
  };
  // With the message window on, the text goes there and nothing is asked. Otherwise the question
  // is put, and the drive window opens only after a yes for a locomotive that is still in the
  // model's list. In the third row the yes comes for one that is not, so only the sound remains.
  const Geval gevallen[] = {
      {true, false, true, {"geluid ''", "melding " + tekst}},
      {false, true, true, {"geluid ''", "rijwindow BR 01"}},
      {false, true, false, {"geluid ''"}},
      {false, false, true, {"geluid ''"}},
  };
  for (const Geval& g : gevallen) {
    u_varia::MeldWin = g.meldWin;
    model.LokRijen = g.actief ? std::vector<u_lok::TLokRij*>{l[0]} : std::vector<u_lok::TLokRij*>{};
    vanger.berichten.clear();
    vanger.antwoorden = {g.ja ? platform::mrYes : platform::mrNo};
    // Reset for each row, so that the blinking checked below was set by this row's report.
    blok.Knipperen = false;
    timers->MeldStilstaandeLok(l[0]);
    EXPECT_TRUE(melding.isActive());
    timers->MeldingTimer();
    // The second tick must add nothing: the first one has already cleared StilstaandeLok.
    timers->MeldingTimer();
    EXPECT_EQ(omgeving->Neem(), g.gedaan);
    EXPECT_EQ(vanger.berichten.size(), g.meldWin ? 0u : 1u);
    if (!g.meldWin) EXPECT_EQ(vanger.berichten[0].tekst, tekst + "\nWil je de locomotief oproepen?");
    EXPECT_TRUE(blok.Knipperen);
    EXPECT_EQ(timers->StilstaandeLok, nullptr);
  }
  // A run record that goes is not reported.
  timers->MeldStilstaandeLok(l[0]);
  // Called before the tick, so the stored pointer is gone by the time the timer would use it.
  timers->VergeetLok(l[0]);
  timers->MeldingTimer();
  EXPECT_TRUE(omgeving->Neem().empty());
  // The block is a local declared after the locomotives and goes first, so the locomotive must not
  // keep pointing at it.
  l[0]->HuidigBlok = nullptr;
}

TEST_F(Hoofdtimers, TheStartTheRunAskedForComesWithTheNextTick) {
  omgeving->startGevraagd = true;
  timers->ZetMeldingTimer();
  EXPECT_TRUE(melding.isActive());
  timers->MeldingTimer();
  // The request was cleared by the first tick, so two ticks still give one line.
  timers->MeldingTimer();
  EXPECT_EQ(omgeving->Neem(), std::vector<std::string>{"start gevraagd"});
  // Stopped by hand, so that the next check shows whether ZetMeldingTimer itself would start it.
  melding.stop();
  timers->ZetMeldingTimer();
  EXPECT_FALSE(melding.isActive()) << "nothing to do";
}

TEST_F(Hoofdtimers, TheAutostartRetriesUntilTheStationAnswersAndElseTheSimulationRuns) {
  struct Geval {
    const char* naam;
    bool dialoog, poort, verbonden;
    uint8_t systeem;
    bool blijftBezig, timerAan;
    std::vector<std::string> gedaan;
  };
  // An open dialog comes before everything else and leaves the autostart waiting. With a port set,
  // it starts once the station is connected and the test timer stops. Without a port it starts
  // straight away, but the timer stays on, since the simulation needs its ticks.
  const Geval gevallen[] = {
      {"a dialog shows", true, true, false, 0, true, true, {}},
      {"no answer yet", false, true, false, 0, true, true, {}},
      {"system 3 opens its ports", false, true, false, 3, true, true, {"poorten"}},
      {"the station answers", false, true, true, 0, false, false, {"start"}},
      {"no port set", false, false, false, 0, false, true, {"start"}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    omgeving->autostart = true;
    omgeving->dialoog = g.dialoog;
    omgeving->poort = g.poort;
    omgeving->verbonden = g.verbonden;
    u_varia::DigitaalSysteem = g.systeem;
    // Started again for each row, because the row in which the station answers stops it.
    test.start();
    timers->TestTimer();
    EXPECT_EQ(omgeving->autostart, g.blijftBezig);
    EXPECT_EQ(test.isActive(), g.timerAan);
    EXPECT_EQ(omgeving->Neem(), g.gedaan);
  }
  // Without an autostart the simulation runs once its events are due.
  omgeving->autostart = false;
  omgeving->eventsVanaf = u_tick::GeefTickCount() + 100000;
  timers->TestTimer();
  EXPECT_TRUE(omgeving->Neem().empty());
  // The moment has been reached by the time of the call, which is enough for the simulation step;
  // the moment 100000 ticks ahead was not.
  omgeving->eventsVanaf = u_tick::GeefTickCount();
  timers->TestTimer();
  EXPECT_EQ(omgeving->Neem(), std::vector<std::string>{"simulatie"});
  // Locked controls make the test timer fast.
  u_varia::TestTijd = 750;
  // Locked first, then unlocked while the timer runs: the interval goes from 25 back to the 750 of
  // TestTijd, so a repeated call has to apply it anew.
  for (bool geblokkeerd : {true, false}) {
    model.BedieningGeblokkeerd = geblokkeerd;
    timers->ZetTestKnop(true);
    EXPECT_EQ(test.interval(), geblokkeerd ? 25 : 750);
    EXPECT_TRUE(test.isActive());
  }
  timers->ZetTestKnop(false);
  EXPECT_FALSE(test.isActive());
}

TEST_F(Hoofdtimers, TheBlinkPhaseChangesEverySecondTickAndALostServerIsCalledEveryNinth) {
  u_varia::NetwerkModus = true;
  FaseOntvanger baan;
  omgeving->editors = {&baan};
  // Set before the first tick, so that tick already makes a try, and the next ones follow nine
  // ticks apart.
  timers->NetwerkAfgebroken = true;
  std::vector<int> fasen, verbonden;
  for (int tik = 0; tik < 24; ++tik) {
    if (tik == 20) omgeving->netwerkActief = true;  // the network is chosen active again: no more tries
    timers->DiversTimer();
    if (tik < 18) fasen.push_back(timers->KnipperFase);
    for (const std::string& d : omgeving->Neem())
      if (d == "verbind") verbonden.push_back(tik);
  }
  EXPECT_EQ(fasen, (std::vector<int>{2, 2, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2}));
  // The editor hears only the changes: a phase lasts two ticks, so 24 ticks bring 12 messages,
  // beginning with the 2 of the very first tick.
  EXPECT_EQ(baan.fasen, (std::vector<intptr_t>{2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1}));
  EXPECT_EQ(verbonden, (std::vector<int>{0, 9, 18}));
  EXPECT_EQ(omgeving->verversd, 48) << "the overview and the drive windows every tick";
}

TEST_F(Hoofdtimers, TheModelHostQueuesItsMessagesAndTheStandingLocoWithTheTimers) {
  Lokken l{"A"};
  // Until Delen.Hoofdtimers is set, neither call on the model reaches the timers, which the two
  // checks below confirm.
  model.VoegMeldingToe("zonder timers");
  model.MeldStilstaandeLok(l[0]);
  EXPECT_TRUE(timers->Meldingen.empty());
  EXPECT_EQ(timers->StilstaandeLok, nullptr);
  model.Delen.Hoofdtimers = timers.get();
  model.VoegMeldingToe("met timers");
  model.MeldStilstaandeLok(l[0]);
  EXPECT_EQ(timers->Meldingen, std::vector<std::string>{"met timers"});
  EXPECT_EQ(timers->StilstaandeLok, l[0]);
  // The locomotive is a local and goes before the fixture does, so the timers must forget it
  // first.
  timers->VergeetLok(l[0]);
}

}  // namespace
