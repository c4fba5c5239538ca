// The order in which the locos take their step (raised priority, numbered
// blocks, the priority rule), one step a cycle, run records freed while the
// lists are walked, the automatic stop, and the feedback reading's reset
// watch, log lines and block checks.
#include <gtest/gtest.h>

#include <QAction>
#include <map>
#include <set>
#include <memory>

#include "u_besturingsloop.h"
#include "mdihulp.h"
#include "u_f_mdi_cyclusvenster.h"
#include "u_lok.h"
#include "u_loopstatistiek.h"
#include "u_varrdn_blok.h"
#include "u_willekeur.h"
#include "u_hoofdtimers.h"

namespace {

// A main window that records what a cycle does instead of driving locos. Its Cyclus answers the
// questions of the cycle steps from the fields here, which a test fills beforehand, and writes
// steps and log lines back into them. Tests needing other answers derive from both and put their
// own Cyclus in place.
struct VolgMdi : TestMdi {
  std::vector<std::string> stappen;
  std::set<u_lok::TLokRij*> rijdend;  // their step answers true
  std::map<u_lok::TLokRij*, double> rijtijden;
  // Runs inside a loco's step, so a test can change the lists while the cycle is walking them.
  std::function<void(u_lok::TLokRij*)> bijStap;
  std::vector<std::pair<uint8_t, std::string>> leesLog;
  bool logVenster = false;
  // The cycle's questions: the loco steps, the driving times and the
  // reading's log as the test sets and records them.
  struct Cyclus : TCyclusVenster {
    explicit Cyclus(VolgMdi& m) : TCyclusVenster(m), t(m) {}
    bool VerwerkLok(u_lok::TLokRij* r) override {
      // The name is recorded before the hook runs, because the hook may free run records.
      // Afterwards r is only compared as a pointer and not read.
      t.stappen.push_back(r->Naam);
      if (t.bijStap) t.bijStap(r);
      return t.rijdend.count(r) > 0;
    }
    // A loco the test gave no time gets 0, since the map adds a zero for a missing key.
    double GeefRijtijd(u_lok::TLokRij* r) override { return t.rijtijden[r]; }
    bool LogVensterOpen() override { return t.logVenster; }
    void LogLeesEvents(uint8_t n, const std::string& s) override { t.leesLog.emplace_back(n, s); }
    VolgMdi& t;
  };
  VolgMdi() { ZetCyclusVenster(std::make_unique<Cyclus>(*this)); }
  ~VolgMdi() override { VerhoogdeVoorrang.clear(); }
};

class LocVolgorde : public ::testing::Test {
 protected:
  // The rule, the stop delay and the draw script are globals, so a value left here would change
  // the order or the stop in later tests.
  void TearDown() override {
    u_varia::VoorrangType = 1;
    u_varia::AutoUit = 0;
    u_willekeur::ZetScript({});
  }
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
};

TEST_F(LocVolgorde, ThePriorityRuleOrdersTheRest) {
  Lokken l{"A", "B", "C"};
  struct Geval {
    uint8_t type;
    std::function<int(int)> script;
    std::vector<std::string> volgorde;
  };
  const Geval gevallen[] = {
      {1, {}, {"A", "B", "C"}},
      {2, {}, {"B", "C", "A"}},  // least distance first
      {3, {}, {"C", "A", "B"}},  // least driving time first
      {0, [](int n) { return n - 1; }, {"C", "B", "A"}},
      {0, [](int) { return 0; }, {"A", "B", "C"}},
  };
  // For A, B and C in turn. By distance 10 < 20 < 30 gives B, C, A; by time 1 < 5 < 50 gives C, A,
  // B. The two orders differ from each other and from the list order, so a mixed-up rule shows.
  const double km[] = {30, 10, 20}, tijd[] = {5, 50, 1};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(static_cast<int>(g.type));
    u_varia::VoorrangType = g.type;
    // For rule 0 the script replaces the random draw: a draw of n - 1 takes the last of the n
    // remaining locos, giving C, B, A, and a draw of 0 keeps the list order.
    u_willekeur::ZetScript(g.script);
    // A new window for each case, with its own cycle number and lists, so the steps of the
    // previous case cannot hold a loco back.
    VolgMdi mdi;
    mdi.LokRijen = l.rijen;
    for (size_t i = 0; i < 3; ++i) {
      // The day counts from KilometersStart: 130 - 100 = 30 for A, 10 for B and 20 for C, together
      // 60. The bare readings would give 360.
      l[i]->KilometersStart = 100;
      l[i]->Kilometers = 100 + km[i];
      mdi.rijtijden[l[i]] = tijd[i];
    }
    mdi.Cyclusstappen().VerwerkLocs();
    EXPECT_EQ(mdi.stappen, g.volgorde);
    // The day's distance is the sum of all.
    EXPECT_DOUBLE_EQ(mdi.Loopstatistiek().DagAfstand, 60);
  }
}

TEST_F(LocVolgorde, TheRandomOrderRepeatsWithTheSameSeed) {
  Lokken l{"A", "B", "C", "D", "E", "F"};
  u_varia::VoorrangType = 0;
  std::vector<std::vector<std::string>> volgordes;
  for (int keer = 0; keer < 2; ++keer) {
    // Seeded again before each window; otherwise the second order would continue the first series
    // of draws.
    u_willekeur::ZetZaad(7);
    VolgMdi mdi;
    mdi.LokRijen = l.rijen;
    mdi.Cyclusstappen().VerwerkLocs();
    EXPECT_EQ(mdi.stappen.size(), 6u);
    volgordes.push_back(mdi.stappen);
  }
  // Compares the two runs with each other, so the test does not depend on which order seed 7
  // gives.
  EXPECT_EQ(volgordes[0], volgordes[1]);
}

TEST_F(LocVolgorde, RaisedPriorityThenNumberedBlocksThenTheRestOneStepACycle) {
  Lokken l{"A", "B", "C", "D", "E"};
  auto blok = std::make_unique<u_varrdn::TBlok>();
  blok->VoorrangsIndicatie = 5;
  blok->Nummer = 14;
  VolgMdi mdi;
  mdi.LokRijen = l.rijen;
  blok->Lok = l[3];
  l[3]->HuidigBlok = blok.get();
  // Entered once the number and the loco are filled in; through this list D gets its turn before
  // the unnumbered rest.
  mdi.ZetBlokInNummerLijst(blok.get());
  mdi.VerhoogdeVoorrang = {l[2], l[4]};
  mdi.rijdend = {l[2]};
  l[4]->TractieRol = 2;  // a trailing unit also leaves the list
  mdi.Cyclusstappen().VerwerkLocs();
  // C and E come first as raised, then D through its numbered block, then A and B in list order. A
  // loco in several lists steps once.
  EXPECT_EQ(mdi.stappen, (std::vector<std::string>{"C", "E", "D", "A", "B"}));
  // The two leave for different reasons: C because its step answered true, E because of its
  // TractieRol although it did not drive.
  EXPECT_TRUE(mdi.VerhoogdeVoorrang.empty());
  EXPECT_EQ(std::count(vanger.logregels.begin(), vanger.logregels.end(), "Loc \"C\" uit verhoogde voorrang"), 1);
  EXPECT_EQ(std::count(vanger.logregels.begin(), vanger.logregels.end(), "Loc \"E\" uit verhoogde voorrang"), 1);
  EXPECT_EQ(mdi.StatusPaneel[3], "Rijdend: 1");

  // The same cycle again: nobody steps twice.
  mdi.stappen.clear();
  // CyclusNummer has not changed, so each loco counts as having had its step.
  mdi.Cyclusstappen().VerwerkLocs();
  EXPECT_TRUE(mdi.stappen.empty());
  ++mdi.Besturingsloop().CyclusNummer;
  mdi.Cyclusstappen().VerwerkLocs();
  // With the raised list now empty, C and E fall back to their places in the ordinary list, behind
  // D.
  EXPECT_EQ(mdi.stappen, (std::vector<std::string>{"D", "A", "B", "C", "E"}));
  // blok is destroyed before the locos of l, being declared later, so D must not go on pointing at
  // it.
  l[3]->HuidigBlok = nullptr;
}

TEST_F(LocVolgorde, AFreedRunRecordLeavesRaisedPriorityAndTheStandingLoco) {
  Lokken l{"A"};
  VolgMdi mdi;
  // Made by hand and not through Lokken, so that the test can free it itself.
  u_lok::TLokRij* weg = u_lok::MaakLokRij();
  mdi.VerhoogdeVoorrang = {l[0], weg};
  mdi.Model().MeldStilstaandeLok(weg);
  // Freeing alone has to take the record out of both places; a pointer left behind would be used
  // in the next cycle.
  u_lok::VernietigLokRij(weg);
  EXPECT_EQ(mdi.VerhoogdeVoorrang, std::vector<u_lok::TLokRij*>{l[0]});
  EXPECT_EQ(mdi.Hoofdtimers().StilstaandeLok, nullptr);
}

TEST_F(LocVolgorde, AStepThatFreesOrRaisesAnotherLocoNeitherSkipsNorRepeats) {
  Lokken l{"A", "C"};
  u_lok::TLokRij* b = u_lok::MaakLokRij();
  b->Naam = "B";
  VolgMdi mdi;
  mdi.LokRijen = {l[0], b, l[1]};
  mdi.VerhoogdeVoorrang = {l[0], b};
  mdi.bijStap = [&](u_lok::TLokRij* r) {
    if (r != l[0]) return;
    // A's step takes B off the layout and raises C's priority.
    std::erase(mdi.LokRijen, b);
    u_lok::VernietigLokRij(b);
    // Adding to the vector under the walk can move its storage and lengthen it, so the walk cannot
    // rely on old iterators or an old size.
    mdi.VerhoogdeVoorrang.push_back(l[1]);
  };
  mdi.Cyclusstappen().VerwerkLocs();
  // B is gone before its turn, and C steps once although it now stands in both lists.
  EXPECT_EQ(mdi.stappen, (std::vector<std::string>{"A", "C"}));
  // Both stay raised because no step answered true here; a loco leaves this list once it drives.
  EXPECT_EQ(mdi.VerhoogdeVoorrang, (std::vector<u_lok::TLokRij*>{l[0], l[1]}));
}

TEST_F(LocVolgorde, TheAutomaticStopComesOnlyWhenNothingRunsOrWaits) {
  struct Geval {
    bool rijdt, vrijgaveWacht;
    bool klaar;
  };
  const Geval gevallen[] = {{false, false, true}, {true, false, false}, {false, true, false}};
  for (const Geval& g : gevallen) {
    Lokken l{"A"};
    // The delay until the stop, added to the tick at which all is found at rest: 5000 + 1000 =
    // 6000.
    u_varia::AutoUit = 1000;
    VolgMdi mdi;
    mdi.LokRijen = l.rijen;
    if (g.rijdt) mdi.rijdend = {l[0]};
    // Only its address is used, as a block that waits for release. The moment is unarmed, so the
    // release does not fall due and the pointer is not followed.
    int blokToken = 0;
    if (g.vrijgaveWacht)
      mdi.Cyclusstappen().VertraagdeBlokvrijgaven.push_back({reinterpret_cast<u_varrdn::TBlok*>(&blokToken), u_tick::kNietGewapend});
    u_varia::TickNu = 5000;
    mdi.Cyclusstappen().VerwerkLocs();
    EXPECT_EQ(mdi.ma_centrale->isEnabled(), g.klaar);
    EXPECT_EQ(mdi.AutomatischStopMoment, g.klaar ? 6000 : u_tick::kNietGewapend);
    u_varia::TickNu = 6000;
    // Without a new cycle number the loco would not be asked again whether it drives.
    ++mdi.Besturingsloop().CyclusNummer;
    mdi.Cyclusstappen().VerwerkLocs();
    EXPECT_EQ(mdi.MeldingTimerNodig, g.klaar);
    // Takes the false block pointer out before the window is destroyed.
    mdi.Cyclusstappen().VertraagdeBlokvrijgaven.clear();
    mdi.LokRijen.clear();
  }
}

TEST_F(LocVolgorde, AnIntelliboxSilentForTwoSecondsStopsOnceAsAReset) {
  u_varia::DigitaalSysteem = 6;
  struct IbMdi : VolgMdi {
    bool events = false;
    struct IbCyclus : Cyclus {
      explicit IbCyclus(IbMdi& m) : Cyclus(m), ib(m) {}
      bool IBLeesEvents() override { return ib.events; }
      bool IBResetBewaking() override { return true; }
      IbMdi& ib;
    };
    // Replaces the Cyclus that the constructor of VolgMdi has just put in place.
    IbMdi() { ZetCyclusVenster(std::make_unique<IbCyclus>(*this)); }
  } mdi;
  mdi.PollMoment = u_tick::kMeteen;
  auto lees = [&] {
    // The reading goes by TickNu, which stands still unless set, so it is brought up to the
    // running clock each time.
    u_varia::TickNu = u_tick::GeefTickCount();
    mdi.Cyclusstappen().LeesEvents();
  };
  lees();
  // The first silent reading only arms the watch, about two seconds ahead. The check allows 100
  // ms, as the clock moves on between the readings.
  EXPECT_GT(mdi.IbResetControle, u_varia::TickNu + 1900);
  EXPECT_FALSE(mdi.ma_noodstop->isChecked());
  LopendeKlok::Verder(2100);
  lees();
  // A second reading past the limit: kResetGemeld marks the reset as reported, so the message
  // below is counted once and not twice.
  lees();
  EXPECT_TRUE(mdi.ma_noodstop->isChecked());
  EXPECT_EQ(mdi.IbResetControle, u_cyclusstappen::kResetGemeld);
  EXPECT_EQ(std::count(mdi.Hoofdtimers().Meldingen.begin(), mdi.Hoofdtimers().Meldingen.end(),
                       "De digitale centrale is zeer waarschijnlijk gereset!"),
            1);
  // A single event ends the reported state and disarms the watch; a later silence starts counting
  // afresh.
  mdi.events = true;
  lees();
  EXPECT_EQ(mdi.IbResetControle, u_tick::kNietGewapend);
}

TEST_F(LocVolgorde, AQuietIntelliboxIsNoResetInTheProgram) {
  // No events for seconds is what a layout at rest gives: without the reset
  // watch switched on, the stop stays off and nothing is queued.
  u_varia::DigitaalSysteem = 6;
  struct StilleIbMdi : VolgMdi {
    struct StilleCyclus : Cyclus {
      using Cyclus::Cyclus;
      // Only the events are answered here. IBResetBewaking is left to the base, unlike in the test
      // above, and that is the one difference under test.
      bool IBLeesEvents() override { return false; }
    };
    StilleIbMdi() { ZetCyclusVenster(std::make_unique<StilleCyclus>(*this)); }
  } mdi;
  mdi.PollMoment = u_tick::kMeteen;
  // Readings at about 0, 2100 and 4200 ms, well past the two seconds that count as a reset when
  // the watch is on.
  for (int i = 0; i < 3; ++i) {
    u_varia::TickNu = u_tick::GeefTickCount();
    mdi.Cyclusstappen().LeesEvents();
    LopendeKlok::Verder(2100);
  }
  EXPECT_FALSE(mdi.ma_noodstop->isChecked());
  EXPECT_EQ(mdi.IbResetControle, u_tick::kNietGewapend);
  EXPECT_TRUE(mdi.Hoofdtimers().Meldingen.empty());
}

TEST_F(LocVolgorde, AReadingLongerThanTheIntervalLogsItsEndLineAsAnError) {
  struct TraagMdi : VolgMdi {
    struct TraagCyclus : Cyclus {
      using Cyclus::Cyclus;
      bool BezetmelderLeesStand(u_varrdn::TBezetmelder*) override {
        // The clock moves on inside the reading, which therefore measures 130 ms against an
        // interval of 100.
        LopendeKlok::Verder(130);
        return true;
      }
    };
    TraagMdi() { ZetCyclusVenster(std::make_unique<TraagCyclus>(*this)); }
  } mdi;
  // Stops the clock from advancing at each look, so the logged time is exactly 130. The step of 1
  // is put back right after the reading.
  LopendeKlok::ZetStap(0);
  int module;
  // The override ignores its argument, so an address is enough to have one detector read.
  mdi.Bezetmelders = {reinterpret_cast<u_varrdn::TBezetmelder*>(&module)};
  mdi.HeeftBezetmelders = true;
  mdi.logVenster = true;
  mdi.PollInterval = 100;
  mdi.PollMoment = u_tick::kMeteen;
  u_varia::TickNu = u_tick::GeefTickCount();
  mdi.Cyclusstappen().LeesEvents();
  LopendeKlok::ZetStap(1);
  // Only the last two lines count: the normal end line is still written, followed by the error
  // line under its own number.
  const std::vector<std::pair<uint8_t, std::string>> eind(mdi.leesLog.end() - 2, mdi.leesLog.end());
  EXPECT_EQ(eind, (std::vector<std::pair<uint8_t, std::string>>{
                      {1, "- Klaar bezetmelding (130)"}, {14, "- ## Fout: bezetmelding (te lang geduurd) (130)"}}));
  mdi.Bezetmelders.clear();
}

TEST_F(LocVolgorde, TheReadingAsksTheSurroundingsLastPutInPlace) {
  // The test's surroundings, put in place after the steps were made, hear the
  // reading's log lines; a null puts the window's own back, whose log window
  // is closed.
  VolgMdi mdi;
  mdi.HeeftBezetmelders = true;
  mdi.logVenster = true;
  mdi.PollInterval = 100;
  auto lees = [&] {
    // Armed again for each reading, or the second would not be due and its empty log would prove
    // nothing.
    mdi.PollMoment = u_tick::kMeteen;
    u_varia::TickNu = u_tick::GeefTickCount();
    mdi.Cyclusstappen().LeesEvents();
  };
  lees();
  EXPECT_FALSE(mdi.leesLog.empty());
  mdi.leesLog.clear();
  mdi.ZetCyclusVenster(nullptr);
  lees();
  EXPECT_TRUE(mdi.leesLog.empty());
  // Both readings took place, so the second log is empty because the window's own log is closed
  // and not because the reading was skipped.
  EXPECT_EQ(mdi.LeesAantal, 2);
}

TEST_F(LocVolgorde, ABlockCheckWithoutChangeReportsEveryTenSecondsAndBlinksUntilAChange) {
  u_varia::Uitgebreid = true;
  auto blok = std::make_unique<u_varrdn::TBlok>();
  VolgMdi mdi;
  mdi.SoortRijdenClick(mdi.mr_bestemming);
  u_cyclusstappen::TCyclusStappen::TControleblok c;
  c.Blokken = {blok.get()};
  c.Omschrijving = "Schaduwstation";
  c.Tijd = 10;
  // The list keeps a copy, so the state has to be read back from Controleblokken[0]; c itself does
  // not change.
  mdi.Cyclusstappen().Controleblokken.push_back(c);
  // The start of a run sets every countdown.
  mdi.Cyclusstappen().ResetControleblokken(true);
  std::vector<int> gemeld;
  for (int s = 0; s <= 25; ++s) {
    u_varia::TickNu = 100000 + 1000LL * s;
    // Emptied every second, so a message found afterwards belongs to this call.
    mdi.Hoofdtimers().Meldingen.clear();
    mdi.Cyclusstappen().VerwerkControleblokken();
    if (!mdi.Hoofdtimers().Meldingen.empty()) {
      EXPECT_EQ(mdi.Hoofdtimers().Meldingen[0], "Controle blok: Schaduwstation");
      gemeld.push_back(s);
    }
  }
  // The call at second 0 already counts one down, so a time of 10 runs out at the tenth call,
  // second 9, and again at 19. The next would be 29, beyond the loop.
  EXPECT_EQ(gemeld, (std::vector<int>{9, 19}));
  EXPECT_TRUE(blok->Knipperen);
  // A change on the block ends the alarm at the next check: the blinking stops and the alarm count
  // returns to 0.
  blok->StatusGewijzigd = true;
  u_varia::TickNu += 1000;
  mdi.Cyclusstappen().VerwerkControleblokken();
  EXPECT_FALSE(blok->Knipperen);
  EXPECT_EQ(mdi.Cyclusstappen().Controleblokken[0].Alarm, 0);
  u_varia::Uitgebreid = false;
}

}  // namespace
