// The control run on its own, with a recording stand-in for the rest of the
// program: the emergency stop's switch and the request the cycle carries out
// last, the errors of a cycle and the ones that repeat, the order in which
// delayed jobs are worked off, and a whole run on the control thread with a
// stop click that came inside one of its steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../app/runhulp.h"
#include "u_besturingsloop.h"
#include "u_varia.h"
#include "verbinding.h"

namespace {

using u_besturingsloop::TBesturingsloop;

// The loop under test asks everything of this object. Orders go into the single list gedaan, which
// makes their order across different kinds testable; log lines and messages have lists of their
// own. The public fields steer the answers.
class LusOmgeving : public u_besturingsloop::TBesturingsOmgeving {
 public:
  // The state the program shows, and what the stand-in does when asked.
  bool noodstop = false;
  // Turning this off does two things in these tests: a running loop comes to its end, and delayed
  // jobs other than sounds are held back.
  bool centraleAan = true;
  std::string weigerOpheffen;                   // non-empty: the lift is refused for this reason
  std::vector<std::string> foutenBijStap;       // failures each stop step reports
  std::function<void()> werk;                   // the work of one cycle
  // Accepts by default; a test that wants refusals puts in a function that returns false.
  std::function<bool(const std::string&)> extraFunctie = [](const std::string&) { return true; };
  TBesturingsloop* loop = nullptr;

  std::vector<std::string> gedaan;              // what was asked, in order
  std::vector<std::string> logs;
  std::vector<std::string> meldingen;
  // Stays -1 as long as no stop step has run, which tells that apart from a step that ran while
  // the loop's busy mark was 0.
  int noodstopBezigInStap = -1;

  void SchrijfLog(uint32_t, const std::string& Tekst) override { logs.push_back(Tekst); }
  void SchrijfTestLog(const std::string& Tekst) override { logs.push_back(Tekst); }
  void VoegMeldingToe(const std::string& Tekst) override { meldingen.push_back(Tekst); }
  void StartRun() override {
    gedaan.push_back("start");
    u_varia::BesturingLoopt = true;
  }
  void StopRun() override { gedaan.push_back("stop"); }
  // An exception from the work is let through on purpose: the handling of errors in a cycle is the
  // loop's and is what the tests look at.
  void CyclusWerk() override {
    if (werk) werk();
  }
  void CyclusAfronden() override {}
  void VerbindingVerbroken(const std::string& Fout) override { gedaan.push_back("verbroken: " + Fout); }
  void ZetMeldingTimer() override {}
  bool IsCentraleAan() override { return centraleAan; }
  bool HeeftVerbindingen() override { return false; }
  void StopKlikAfronden() override { gedaan.push_back("stopklik"); }
  void VrijgevenModel() override { gedaan.push_back("vrijgeven"); }
  bool IsNoodstopAan() override { return noodstop; }
  bool IsNietRijden() override { return false; }
  bool IsAutomatischRijden() override { return false; }
  int GeefAantalRijdend() override { return 0; }
  void VernieuwInfo() override {}
  void BijwerkenStatistiek() override {}
  bool LogVensterOpen() override { return false; }
  bool IsNT() override { return false; }
  bool IsSrcpLokaal() override { return false; }
  void SpeelGeluid(const std::string& Bestand, uint8_t, const std::string&) override {
    gedaan.push_back("geluid " + Bestand);
  }
  void VerwerkLogischeActie(u_varfil::TFileAclo*, bool) override { gedaan.push_back("logisch"); }
  bool VoerExtraFunctieUit(const std::string& Tekst) override {
    gedaan.push_back("extra " + Tekst);
    return extraFunctie(Tekst);
  }
  void KiesSoortRijden(int Nummer) override { gedaan.push_back("rijden " + std::to_string(Nummer)); }
  void ZetWisselsDefect(bool Defect) override { gedaan.push_back(Defect ? "defect" : "hersteld"); }
  void VoerActieLetterUit(char Letter, u_varrdn::TActiObject*) override {
    gedaan.push_back(std::string("letter ") + Letter);
    // Letter P puts a job of its own at the end of the list.
    if (Letter == 'P') loop->VertraagdeActies.Add("0\tSnieuw.wav");
  }
  // Ownership comes in with the call and the order is destroyed on return; only its number is
  // kept.
  void VoegWisselOpdrachtToe(std::unique_ptr<TWisselOpdracht> Opdracht) override {
    gedaan.push_back("wissel " + std::to_string(Opdracht->Nummer));
  }
  // The stop counts as on even when steps report failures: noodstop is set regardless of what is
  // put in Fouten.
  void NoodstopAan(std::vector<std::string>& Fouten) override {
    noodstopBezigInStap = loop->NoodstopBezig;
    gedaan.push_back("aan");
    noodstop = true;
    Fouten.insert(Fouten.end(), foutenBijStap.begin(), foutenBijStap.end());
  }
  bool NoodstopUit(std::vector<std::string>& Fouten, std::string& Reden) override {
    noodstopBezigInStap = loop->NoodstopBezig;
    gedaan.push_back("uit");
    // Failures are handed over before the refusal is looked at, so a refused lift can give both a
    // reason and failures. A refusal returns false and leaves noodstop on.
    Fouten.insert(Fouten.end(), foutenBijStap.begin(), foutenBijStap.end());
    if (!weigerOpheffen.empty()) {
      Reden = weigerOpheffen;
      return false;
    }
    noodstop = false;
    return true;
  }
  void NoodstopPerLok(bool Aan, std::vector<std::string>&) override { gedaan.push_back(Aan ? "lok aan" : "lok uit"); }
  void NaNoodstopWissel() override { gedaan.push_back("modules"); }
};

// The run and what it asks of the program, in one object.
struct Lus {
  // The order of these members matters. The loop takes a reference to omgeving and so comes after
  // it; as members are destroyed in reverse, the loop goes first, while its settings, clock and
  // environment still exist.
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  LusOmgeving omgeving;
  TBesturingsloop loop{omgeving};
  Lus() { omgeving.loop = &loop; }
};

TEST(Besturingsloop, TheStopSwitchRunsItsStepsAndQueuesTheirFailuresAsOneMessage) {
  struct Geval {
    const char* naam;
    bool aan;                           // the stop is on before
    bool gevraagd;                      // ZetNoodstop(gevraagd)
    std::string weiger;
    std::vector<std::string> fouten;
    std::vector<std::string> gedaan;
    bool aanNa;
    std::vector<std::string> meldingen;
    std::vector<std::string> logs;
  };
  // The rules in the table: asking for the state that already holds does nothing; failing steps do
  // not hold back the later ones and are joined into one message; a refused lift ends after its
  // first step, is logged, and queues a message only if there were failures too.
  const std::vector<Geval> gevallen = {
      {"on", false, true, "", {}, {"aan", "modules", "lok aan"}, true, {}, {}},
      {"off", true, false, "", {}, {"uit", "modules", "lok uit"}, false, {}, {}},
      {"already on", true, true, "", {}, {}, true, {}, {}},
      {"already off", false, false, "", {}, {}, false, {}, {}},
      {"on with failing steps", false, true, "", {"Centrale uit: kapot", "HCCM uit: weg"},
       {"aan", "modules", "lok aan"}, true, {"Fout bij inschakelen noodstop:\nCentrale uit: kapot\nHCCM uit: weg"}, {}},
      {"lift refused", true, false, "stroom niet aan", {}, {"uit"}, true, {}, {"Noodstop niet opgeheven: stroom niet aan"}},
      {"lift refused with a failure", true, false, "stroom niet aan", {"HCCM: weg"}, {"uit"}, true,
       {"Fout bij opheffen noodstop:\nHCCM: weg"}, {"Noodstop niet opgeheven: stroom niet aan"}},
  };
  for (const Geval& g : gevallen) {
    Lus r;
    r.omgeving.noodstop = g.aan;
    r.omgeving.weigerOpheffen = g.weiger;
    r.omgeving.foutenBijStap = g.fouten;
    r.loop.ZetNoodstop(g.gevraagd);
    EXPECT_EQ(r.omgeving.gedaan, g.gedaan) << g.naam;
    EXPECT_EQ(r.omgeving.noodstop, g.aanNa) << g.naam;
    EXPECT_EQ(r.omgeving.meldingen, g.meldingen) << g.naam;
    EXPECT_EQ(r.omgeving.logs, g.logs) << g.naam;
    // A case without steps would still have -1 here, hence the condition. Afterwards the mark must
    // be back at 0 in every case, also after a refusal.
    if (!g.gedaan.empty()) EXPECT_EQ(r.omgeving.noodstopBezigInStap, 1) << g.naam;
    EXPECT_EQ(r.loop.NoodstopBezig, 0) << g.naam;
  }
}

TEST(Besturingsloop, ARequestOfTheCycleIsCarriedOutAsItsLastStepAndOnlyOnce) {
  Lus r;
  // Starts as true so that the check below fails if the work never ran.
  bool aanTijdensWerk = true;
  r.omgeving.werk = [&] {
    // Both requests come within one cycle. The later one replaces the earlier, and neither takes
    // effect at once: the work still sees the stop as off.
    r.loop.VraagNoodstop(false);
    r.loop.VraagNoodstop(true);  // the last request counts
    aanTijdensWerk = r.omgeving.noodstop;
  };
  r.loop.BVerwerkRun();
  EXPECT_FALSE(aanTijdensWerk);
  EXPECT_TRUE(r.omgeving.noodstop);
  // The request is cleared once carried out. Otherwise the second cycle would act on it again.
  EXPECT_EQ(r.loop.NoodstopVerzoek, TBesturingsloop::TNoodstopVerzoek::Geen);
  EXPECT_EQ(r.loop.CyclusNummer, 1);
  r.omgeving.werk = nullptr;
  r.omgeving.gedaan.clear();
  r.loop.BVerwerkRun();
  EXPECT_TRUE(r.omgeving.gedaan.empty());
  EXPECT_EQ(r.loop.CyclusNummer, 2);
}

TEST(Besturingsloop, AnErrorInACycleStopsOnceAndARepeatIsCountedNotQueuedAgain) {
  Lus r;
  r.omgeving.werk = [] { throw std::runtime_error("kapot"); };
  for (int i = 0; i < 3; ++i) r.loop.BVerwerkRun();
  EXPECT_TRUE(r.omgeving.noodstop);
  // The second and third error also ask for the stop, but it is already on and then no step runs.
  // The same text coming back adds to a count instead of queueing another message, so the operator
  // gets one message and not one per cycle.
  EXPECT_EQ(std::count(r.omgeving.gedaan.begin(), r.omgeving.gedaan.end(), "aan"), 1);
  ASSERT_EQ(r.omgeving.meldingen.size(), 1u);
  EXPECT_NE(r.omgeving.meldingen[0].find("De foutomschrijving is: kapot"), std::string::npos);
  EXPECT_EQ(r.loop.CyclusNummer, 0);  // a cycle that failed is not counted
  // The end of the run logs how often it came.
  r.loop.BStopProgramma();
  EXPECT_NE(std::find(r.omgeving.logs.begin(), r.omgeving.logs.end(),
                      "Fout in de besturingscyclus 3 keer achter elkaar: kapot"),
            r.omgeving.logs.end());
  // A broken link is the link's own business: no stop, no message.
  Lus v;
  v.omgeving.werk = [] { throw platform::EVerbindingsFout("poort weg"); };
  v.loop.BVerwerkRun();
  EXPECT_FALSE(v.omgeving.noodstop);
  EXPECT_TRUE(v.omgeving.meldingen.empty());
  EXPECT_EQ(v.omgeving.gedaan, (std::vector<std::string>{"verbroken: poort weg"}));
}

TEST(Besturingsloop, DueJobsRunInListOrderAndTheRestWaitsForItsTimeOrForCommunication) {
  Lus r;
  const int64_t nu = u_tick::GeefTickCount();
  // A job is a line with its due time, a tab, a letter for the kind and the rest as its argument.
  // Time 0 has always passed already; this one lies 100000 ticks ahead and must remain.
  const std::string laat = std::to_string(nu + 100000);
  auto opdracht = std::make_unique<TWisselOpdracht>();
  opdracht->Nummer = 12;
  r.loop.VertraagdeActies.Add(laat + "\tSlaat.wav");
  r.loop.VertraagdeActies.AddObject("0\tP", reinterpret_cast<u_varrdn::TActiObject*>(&r));
  r.loop.VertraagdeActies.Add("0\tR10");
  // The turnout order comes in through another call but takes its place in the same list, between
  // R10 and Z.
  r.loop.VoegVertraagdeOpdrachtToe("0", std::move(opdracht));
  r.loop.VertraagdeActies.Add("0\tZ");
  r.loop.CyclusActieVertraag();
  // P's own job came after the others and was due at once.
  EXPECT_EQ(r.omgeving.gedaan,
            (std::vector<std::string>{"letter P", "rijden 10", "wissel 12", "defect", "geluid nieuw.wav"}));
  ASSERT_EQ(r.loop.VertraagdeActies.Count(), 1u);
  EXPECT_EQ(r.loop.VertraagdeActies[0].Regel, laat + "\tSlaat.wav");

  // Without communication only sounds play; the rest stays in its order.
  r.omgeving.gedaan.clear();
  r.loop.VertraagdeActies.Clear();
  // S and H both play a sound and need no link to the station. The jobs z and R11 are due as well,
  // but stay in the list in their old order until there is communication again.
  r.omgeving.centraleAan = false;
  r.loop.VertraagdeActies.Add("0\tz");
  r.loop.VertraagdeActies.Add("0\tHloop.wav");
  r.loop.VertraagdeActies.Add("0\tR11");
  r.loop.CyclusActieVertraag();
  EXPECT_EQ(r.omgeving.gedaan, (std::vector<std::string>{"geluid loop.wav"}));
  ASSERT_EQ(r.loop.VertraagdeActies.Count(), 2u);
  EXPECT_EQ(r.loop.VertraagdeActies[0].Regel, "0\tz");
  EXPECT_EQ(r.loop.VertraagdeActies[1].Regel, "0\tR11");
}

TEST(Besturingsloop, ARefusedExtraFunctionIsTriedAgainLaterUntilItsLastRetry) {
  Lus r;
  r.omgeving.extraFunctie = [](const std::string&) { return false; };
  r.loop.VertraagdeActies.Add("0\tKlicht 3");
  int pogingen = 0;
  // The limit of 100 keeps the test from hanging if the job were never dropped.
  while (r.loop.HeeftVertraagdeActies() && pogingen < 100) {
    r.loop.CyclusActieVertraag();
    ++pogingen;
    // A refused job gets a later time. Without moving the clock on, the next round would find it
    // not yet due.
    LopendeKlok::Verder(2000);
  }
  // Attempts are counted from the calls, not from the rounds of this loop, since a round may find
  // nothing due. The log text below holds the 30 written out, so a change of kMaxWeigeringen has
  // to be made there too.
  EXPECT_EQ(std::count(r.omgeving.gedaan.begin(), r.omgeving.gedaan.end(), "extra licht 3"),
            TBesturingsloop::kMaxWeigeringen);
  EXPECT_NE(std::find(r.omgeving.logs.begin(), r.omgeving.logs.end(),
                      "Extra functies: opdracht na 30 weigeringen vervallen: licht 3"),
            r.omgeving.logs.end());
}

TEST(Besturingsloop, AWholeRunOnTheThreadEndsAStopClickThatCameInsideAStep) {
  Lus r;
  // This event is a global; a signal left from an earlier run could otherwise be taken for the end
  // of this one.
  u_varia::ThreadKlaarEvent.Reset();
  int cycli = 0;
  r.omgeving.werk = [&] {
    if (++cycli == 3) {
      // The operator's stop click lands while this step runs.
      EXPECT_EQ(r.loop.InBesturingStap(), 1);
      // The click can't be finished inside the step, so it only leaves this mark. With centraleAan
      // off the loop then stops after this cycle, which is why the count ends at 3.
      r.loop.StopAfrondenBijEinde = true;
      r.omgeving.centraleAan = false;
    }
  };
  r.loop.StartBesturing();
  ASSERT_NE(r.loop.Besturing, nullptr);
  // The waits go in this order: first until the run is no longer busy, then for the thread itself,
  // and last for the finishing of the click, which may come after the thread has ended.
  ASSERT_TRUE(PompTot([&] { return !r.loop.BesturingBezig(); }));
  ASSERT_TRUE(r.loop.WachtOpBesturing(1000));
  ASSERT_TRUE(PompTot([&] { return !r.loop.StopAfrondenBijEinde; }));
  // The click is finished only after StopRun, never in the middle of the run, and once.
  EXPECT_EQ(r.omgeving.gedaan, (std::vector<std::string>{"start", "stop", "stopklik"}));
  EXPECT_EQ(cycli, 3);
  EXPECT_EQ(r.loop.Besturing, nullptr);
  EXPECT_EQ(r.loop.InBesturingStap(), 0);
  // The run has already cleaned up after itself, Besturing being null here, so a further clean-up
  // must do no harm.
  r.loop.RuimBesturingOp();
  EXPECT_FALSE(r.loop.BesturingBezig());
}

}  // namespace
