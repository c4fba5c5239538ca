// The delayed-job list: due times and list order, the sound jobs that also
// run while communication is off, accessory commands and switches, the
// driving-mode, logical-action and "Extra functies" jobs (a refused one is
// dropped after its last retry), the letters of special actions, the
// turnout defect letters and unknown letters.
#include <gtest/gtest.h>

#include <QAction>

#include "u_besturingsloop.h"
#include "Wissels.h"
#include "mdihulp.h"
#include "u_f_mdi_geluiden.h"

namespace {

// Tokens in place of special actions and logical actions: only compared.
u_varrdn::TActiObject* ActieToken(int n) {
  // The addresses of four static integers serve as distinct, lasting values. They point at no real
  // action, so code that looks inside one would read the wrong type; n runs from 0 to 3.
  static int tokens[4];
  return reinterpret_cast<u_varrdn::TActiObject*>(&tokens[n]);
}
u_varfil::TFileAclo* LogischToken(int n) {
  // An array of its own, so a logical-action token never equals the token of a special action.
  static int tokens[4];
  return reinterpret_cast<u_varfil::TFileAclo*>(&tokens[n]);
}

class VertraagMdi : public TestMdi {
 public:
  VertraagMdi() {
    ZetRunWerk(std::make_unique<Jobs>(*this));
    ZetGeluidOmgeving(std::make_unique<Geluid>(*this));
  }
  // The sound environment keeps a reference to this object, so it is taken out here, while Gedaan
  // still exists.
  ~VertraagMdi() override { ZetGeluidOmgeving(nullptr); }
  std::vector<std::string> Gedaan;
  // Answers of the "Extra functies" window, in turn; true when none is left.
  std::deque<bool> ExtraAntwoorden;

  // Finds the number of a token by comparing addresses; anything else, a null pointer included,
  // gives "?".
  std::string Naam(u_varrdn::TActiObject* a) const {
    for (int i = 0; i < 4; ++i)
      if (a == ActieToken(i)) return std::to_string(i);
    return "?";
  }

 protected:
  struct Geluid : TGeluidOmgeving {
    explicit Geluid(VertraagMdi& m) : TGeluidOmgeving(m), v(m) {}
    VertraagMdi& v;
    void SpeelGeluid(const std::string& b, uint8_t s, const std::string& o) override {
      v.Gedaan.push_back("geluid " + b + " " + std::to_string(s) + " " + o);
    }
  };
  // What the jobs carry out: only what was asked, in turn.
  struct Jobs : TestRunWerk {
    explicit Jobs(VertraagMdi& m) : TestRunWerk(m), v(m) {}
    VertraagMdi& v;
    bool VoerExtraFunctieUit(const std::string& t) override {
      v.Gedaan.push_back("extra " + t);
      // False means that the job was refused. An empty list of answers accepts, so a test only has
      // to list the answers up to its last refusal.
      if (v.ExtraAntwoorden.empty()) return true;
      const bool a = v.ExtraAntwoorden.front();
      v.ExtraAntwoorden.pop_front();
      return a;
    }
    void VerwerkLogischeActie(u_varfil::TFileAclo* a, bool w) override {
      // A pointer that is none of the four tokens records nothing.
      for (int i = 0; i < 4; ++i)
        if (a == LogischToken(i)) v.Gedaan.push_back("logisch " + std::to_string(i) + (w ? " 1" : " 0"));
    }
    // The letter routines of a special action: only which one ran, for which action.
    void VoerActieLetterUit(char Letter, u_varrdn::TActiObject* a) override {
      v.Gedaan.push_back(std::string(1, Letter) + " " + v.Naam(a));
    }
  };
};

class Vertraag : public ::testing::Test {
 protected:
  StandaardInstellingen instellingen;
  // Declared before mdi, as are the settings and the message catcher, so they are in place when
  // the main window is built and outlive it.
  LopendeKlok klok{0};  // stands still; Verder moves it on
  platform::BerichtVanger vanger;
  VertraagMdi mdi;

  // Checked means that communication is on. Without it only the sound jobs are carried out, so the
  // tests start with it on.
  void SetUp() override { mdi.ma_centrale->setChecked(true); }
  int64_t Nu() const { return u_tick::GeefTickCount(); }
  // Gives a due time as the list stores it: an absolute tick in text, so Op(100) at tick 1000 is
  // "1100".
  std::string Op(int64_t ms) const { return std::to_string(Nu() + ms); }
  std::vector<std::string> Regels() {
    std::vector<std::string> r;
    for (size_t i = 0; i < mdi.Besturingsloop().VertraagdeActies.Count(); ++i) r.push_back(mdi.Besturingsloop().VertraagdeActies[i].Regel);
    return r;
  }
};

TEST_F(Vertraag, SoundJobsPlayInTheSameCycleAlsoWhileCommunicationIsOff) {
  mdi.ma_centrale->setChecked(false);
  // A job line is the due tick, a tab, a letter with its argument right behind it, and further
  // fields after tabs. The letters S, H and X play with the numbers 0, 2 and 4. The field after
  // the file name is added to "Speciale actie", and the one after that ("extra") is not used.
  mdi.Besturingsloop().VertraagdeActies.Add("0\tSbel.wav");
  mdi.Besturingsloop().VertraagdeActies.Add("0\tR10");
  mdi.Besturingsloop().VertraagdeActies.Add("0\tHfluit.wav\toverweg dicht\textra");
  mdi.Besturingsloop().VertraagdeActies.Add("0\tXStop geluid\toverweg");
  ASSERT_TRUE(mdi.Besturingsloop().HeeftVertraagdeActies());
  mdi.Besturingsloop().CyclusActieVertraag();
  EXPECT_EQ(mdi.Gedaan, (std::vector<std::string>{"geluid bel.wav 0 Speciale actie",
                                                  "geluid fluit.wav 2 Speciale actie: overweg dicht",
                                                  "geluid Stop geluid 4 Speciale actie: overweg"}));
  // Every other job waits for communication.
  EXPECT_EQ(Regels(), (std::vector<std::string>{"0\tR10"}));
  EXPECT_TRUE(mdi.mr_nietrijden->isChecked());
  mdi.ma_centrale->setChecked(true);
  mdi.Besturingsloop().CyclusActieVertraag();
  EXPECT_TRUE(mdi.mr_automatisch->isChecked());
  EXPECT_FALSE(mdi.Besturingsloop().HeeftVertraagdeActies());
}

TEST_F(Vertraag, AJobWaitsForItsDueTickWithoutHoldingUpTheLinesBehindIt) {
  klok.Verder(10000);
  mdi.Besturingsloop().VertraagdeActies.Add(Op(5000) + "\tSlater.wav");
  mdi.Besturingsloop().VertraagdeActies.Add(Op(0) + "\tSnu.wav");
  // A due time that is not a number counts as due at once.
  mdi.Besturingsloop().VertraagdeActies.Add("geen getal\tSmeteen.wav");
  mdi.Besturingsloop().CyclusActieVertraag();
  EXPECT_EQ(mdi.Gedaan, (std::vector<std::string>{"geluid nu.wav 0 Speciale actie",
                                                  "geluid meteen.wav 0 Speciale actie"}));
  // At 4999 the job still waits and one tick later it runs, so a job is due as soon as the clock
  // reaches its tick, not only when it has passed it.
  klok.Verder(4999);
  mdi.Besturingsloop().CyclusActieVertraag();
  EXPECT_EQ(mdi.Gedaan.size(), 2u);
  klok.Verder(1);
  mdi.Besturingsloop().CyclusActieVertraag();
  EXPECT_EQ(mdi.Gedaan.back(), "geluid later.wav 0 Speciale actie");
  EXPECT_FALSE(mdi.Besturingsloop().HeeftVertraagdeActies());
}

TEST_F(Vertraag, TheDrivingModeJobChoosesAModeOnlyForItsFourNumbers) {
  struct Geval {
    std::string regel;
    QAction* verwacht;
  } gevallen[] = {
      {"0\tR9", mdi.mr_opstelblokken}, {"0\tR10", mdi.mr_automatisch}, {"0\tR12", mdi.mr_bestemming},
      {"0\tR11", mdi.mr_nietrijden},   {"0\tR13", mdi.mr_nietrijden},  {"0\tR10x", mdi.mr_nietrijden},
      {"0\tR", mdi.mr_nietrijden},
  };
  for (const Geval& g : gevallen) {
    mdi.mr_nietrijden->setChecked(true);
    mdi.Besturingsloop().VertraagdeActies.Add(g.regel);
    mdi.Besturingsloop().CyclusActieVertraag();
    EXPECT_TRUE(g.verwacht->isChecked()) << g.regel;
    EXPECT_FALSE(mdi.Besturingsloop().HeeftVertraagdeActies()) << g.regel;
  }
  // A mode already chosen stays as it is.
  mdi.mr_automatisch->setChecked(true);
  mdi.Besturingsloop().VertraagdeActies.Add("0\tR10");
  mdi.Besturingsloop().CyclusActieVertraag();
  EXPECT_TRUE(mdi.mr_automatisch->isChecked());
}

TEST_F(Vertraag, ALogicalActionJobSetsItsStateAndTheLettersOfAnActionCallItsRoutinesInListOrder) {
  // The digit behind the L is the new state, 1 for on and 0 for off; the object beside the line
  // tells which logical action is meant.
  mdi.Besturingsloop().VertraagdeActies.AddObject("0\tL1", LogischToken(1));
  mdi.Besturingsloop().VertraagdeActies.AddObject("0\tL0", LogischToken(2));
  for (const char* letter : {"A", "a", "B", "C", "D", "E", "P", "Q", "T", "W", "Y"})
    mdi.Besturingsloop().VertraagdeActies.AddObject(std::string("0\t") + letter, ActieToken(1));
  // Two jobs of the same action in one cycle, in list order.
  mdi.Besturingsloop().VertraagdeActies.AddObject("0\tP", ActieToken(2));
  mdi.Besturingsloop().VertraagdeActies.AddObject("0\tT", ActieToken(2));
  // An action or logical action that is gone: nothing happens.
  mdi.Besturingsloop().VertraagdeActies.Add("0\tY");
  // Added without an object. Such lines are dropped without a call and without a line in the log,
  // as the checks below show.
  mdi.Besturingsloop().VertraagdeActies.Add("0\tL1");
  mdi.Besturingsloop().CyclusActieVertraag();
  EXPECT_EQ(mdi.Gedaan, (std::vector<std::string>{"logisch 1 1", "logisch 2 0", "A 1", "a 1", "B 1", "C 1", "D 1",
                                                  "E 1", "P 1", "Q 1", "T 1", "W 1", "Y 1", "P 2", "T 2"}));
  EXPECT_FALSE(mdi.Besturingsloop().HeeftVertraagdeActies());
  EXPECT_TRUE(vanger.logregels.empty()) << vanger.Teksten();
}

TEST_F(Vertraag, UnknownLettersAreLoggedAndDropped) {
  for (const char* regel : {"0\tF", "0\t[", "0\t~", "0\t", "0\t5"}) mdi.Besturingsloop().VertraagdeActies.Add(regel);
  mdi.Besturingsloop().CyclusActieVertraag();
  int n = 0;
  // The comparison adds 1 for each log line that matches, so all five lines must be logged, the
  // one without any letter included.
  for (const auto& r : vanger.logregels) n += r == "CyclusActieVertraag nog aanvullen!";
  EXPECT_EQ(n, 5);
  EXPECT_FALSE(mdi.Besturingsloop().HeeftVertraagdeActies());
  EXPECT_TRUE(mdi.Gedaan.empty());
}

TEST_F(Vertraag, ARefusedExtraFunctionIsTriedEveryTwoSecondsAndDroppedAfterItsLastTry) {
  klok.Verder(1000);
  mdi.Besturingsloop().VertraagdeActies.Add("0\tKkraan 1\t2\t0\tdraaikraan");
  mdi.Besturingsloop().VertraagdeActies.Add("0\tKlicht aan");
  // The crane is refused and the light accepted, so a refusal does not hold up the next job in the
  // same cycle. The third try finds no answer left and is accepted.
  mdi.ExtraAntwoorden = {false, true};
  mdi.Besturingsloop().CyclusActieVertraag();
  EXPECT_EQ(mdi.Gedaan, (std::vector<std::string>{"extra kraan 1\t2\t0\tdraaikraan", "extra licht aan"}));
  // The refused line goes back with its tabs and fields intact and only a new due time: now plus
  // 2000, so tick 3000.
  EXPECT_EQ(Regels(), (std::vector<std::string>{Op(2000) + "\tKkraan 1\t2\t0\tdraaikraan"}));
  klok.Verder(1999);
  mdi.Besturingsloop().CyclusActieVertraag();
  EXPECT_EQ(mdi.Gedaan.size(), 2u);
  klok.Verder(1);
  mdi.Besturingsloop().CyclusActieVertraag();
  EXPECT_EQ(mdi.Gedaan.size(), 3u);
  EXPECT_FALSE(mdi.Besturingsloop().HeeftVertraagdeActies());

  // Refused for ever: kept for 30 tries, then dropped with its text logged.
  mdi.Gedaan.clear();
  mdi.Besturingsloop().VertraagdeActies.Add("0\tKkapot");
  mdi.ExtraAntwoorden.assign(100, false);
  // Each step moves the clock on by exactly the retry time, so the job is due in every cycle. It
  // is called 30 times and dropped, and the last ten cycles find an empty list.
  for (int i = 0; i < 40; ++i) {
    mdi.Besturingsloop().CyclusActieVertraag();
    klok.Verder(2000);
  }
  EXPECT_EQ(mdi.Gedaan.size(), static_cast<size_t>(u_besturingsloop::TBesturingsloop::kMaxWeigeringen));
  EXPECT_FALSE(mdi.Besturingsloop().HeeftVertraagdeActies());
  EXPECT_EQ(vanger.logregels, (std::vector<std::string>{"Extra functies: opdracht na 30 weigeringen vervallen: kapot"}));
}

TEST_F(Vertraag, ADelayedAccessoryCommandJoinsTheSwitchingQueueOrSetsItsSwitch) {
  ::Wissels::TSchakelaar schakelaar;
  auto opdracht = std::make_unique<TWisselOpdracht>();
  opdracht->Nummer = 17;
  // A line without a letter is an accessory command, and its record decides what happens: with a
  // switch set it changes that switch by its state, without one it joins the switching queue. The
  // list takes over the record.
  mdi.Model().VoegVertraagdeOpdrachtToe(Op(100), std::move(opdracht));
  auto aan = std::make_unique<TWisselOpdracht>();
  aan->Schakelaar = &schakelaar;
  aan->Stand = 1;
  mdi.Besturingsloop().VertraagdeActies.AddObject("0", std::move(aan));
  mdi.Besturingsloop().VertraagdeActies.Add("0");  // without its record: nothing to do
  // A line without an object is in the list, yet searching for null finds nothing.
  EXPECT_EQ(mdi.Besturingsloop().VertraagdeActies.IndexOfObject(nullptr), -1);
  mdi.Besturingsloop().CyclusActieVertraag();
  EXPECT_TRUE(schakelaar.Aan);
  EXPECT_TRUE(mdi.WisselOpdrachten.Leeg());
  // Only the command that is due in 100 ticks is left; the switch command and the empty line are
  // both gone.
  EXPECT_EQ(mdi.Besturingsloop().VertraagdeActies.Count(), 1u);
  klok.Verder(100);
  mdi.Besturingsloop().CyclusActieVertraag();
  ASSERT_EQ(mdi.WisselOpdrachten.Aantal(), 1u);
  EXPECT_EQ(mdi.WisselOpdrachten[0].Nummer, 17);
  EXPECT_EQ(mdi.WisselOpdrachten.Tekst(0), "");
  EXPECT_FALSE(mdi.Besturingsloop().HeeftVertraagdeActies());

  // Switched off by state 0.
  auto uit = std::make_unique<TWisselOpdracht>();
  uit->Schakelaar = &schakelaar;
  uit->Stand = 0;
  mdi.Besturingsloop().VertraagdeActies.AddObject("0", std::move(uit));
  mdi.Besturingsloop().CyclusActieVertraag();
  EXPECT_FALSE(schakelaar.Aan);
}

TEST_F(Vertraag, TheDefectLettersMarkEveryTurnoutButThoseClaimedOverTheCrossingLink) {
  ::Wissels::TWissel gewoon;
  ::Wissels::TWissel kruising;
  // This role keeps the turnout out of both letters: Z must not mark it and z must not clear it.
  // That is why its mark is set by hand further on, so that a wrong clearing would show.
  kruising.NetwerkRol = 2;
  mdi.Wissels = {&gewoon, &kruising};
  mdi.Besturingsloop().VertraagdeActies.AddObject("0\tZ", ActieToken(0));
  mdi.Besturingsloop().CyclusActieVertraag();
  EXPECT_TRUE(gewoon.Defect);
  EXPECT_FALSE(kruising.Defect);
  kruising.Defect = true;
  mdi.Besturingsloop().VertraagdeActies.AddObject("0\tz", ActieToken(0));
  mdi.Besturingsloop().CyclusActieVertraag();
  EXPECT_FALSE(gewoon.Defect);
  EXPECT_TRUE(kruising.Defect);
  // The list holds plain pointers to turnouts that live only in this test, while mdi outlives
  // them, so it is emptied before they go.
  mdi.Wissels.clear();
}

TEST_F(Vertraag, ObjectsAreFoundInTheListAndClosingTheModelEmptiesIt) {
  mdi.Besturingsloop().VertraagdeActies.AddObject("0\tP", ActieToken(3));
  mdi.Besturingsloop().VertraagdeActies.AddObject("0\tL1", LogischToken(3));
  auto opdracht = std::make_unique<TWisselOpdracht>();
  // The address is kept before the record moves into the list, because opdracht is empty
  // afterwards. It is used only for comparing.
  const TWisselOpdracht* record = opdracht.get();
  mdi.Besturingsloop().VertraagdeActies.AddObject("5", std::move(opdracht));
  EXPECT_EQ(mdi.Besturingsloop().VertraagdeActies.IndexOfObject(ActieToken(3)), 0);
  EXPECT_EQ(mdi.Besturingsloop().VertraagdeActies.IndexOfObject(LogischToken(3)), 1);
  EXPECT_EQ(mdi.Besturingsloop().VertraagdeActies.IndexOfObject(record), 2);
  EXPECT_EQ(mdi.Besturingsloop().VertraagdeActies.IndexOfObject(ActieToken(1)), -1);
  mdi.VrijgevenModel();
  EXPECT_FALSE(mdi.Besturingsloop().HeeftVertraagdeActies());
}

TEST_F(Vertraag, TheRunsCycleWorksTheListOff) {
  mdi.CommGereed = true;
  mdi.Besturingsloop().VertraagdeActies.Add("0\tR10");
  // Goes through the whole run cycle instead of calling the job step directly, to show that the
  // cycle includes it.
  mdi.Besturingsloop().BVerwerkRun();
  EXPECT_TRUE(mdi.mr_automatisch->isChecked());
  EXPECT_FALSE(mdi.Besturingsloop().HeeftVertraagdeActies());
}

}  // namespace
