// The program body and the main window's start and end: the command-line
// options, the single-instance locks, the creation and first showing on a
// small database, the close and the teardown of the model while the control
// thread runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <functional>
#include <string>
#include <vector>

#include "u_besturingsloop.h"
#include "ringstart.h"
#include "U_basis.h"
#include "berichten.h"
#include "mappen.h"
#include "mdihulp.h"
#include "nieuwproces.h"
#include "tijdelijkemap.h"
#include "u_f_baov.h"
#include "instellinghulp.h"
#include "u_f_perc.h"
#include "u_logica.h"
#include "u_loopstand.h"
#include "u_programma.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "veilig.h"

namespace {

// Counts log lines, not occurrences: the comparison adds 1 for a line that holds the text, so a
// line with the text twice still counts once. Tests use it to prove that a message was logged
// exactly once.
int TelRegels(const platform::BerichtVanger& v, const std::string& deel) {
  int n = 0;
  for (const auto& r : v.logregels) n += r.find(deel) != std::string::npos;
  return n;
}

// ---- Command line ----

// Every flag the command line sets, as one value to compare.
struct Opties {
  bool ToonSplash, TestModus, TesterModus, GeenMinMem;
  std::string OptieDatabaseDir;
  int CommAantal, SelCheckNood;
  bool NetwerkModus, DinLogAll, ZelfdeSave, Zet2x;
  int CyclusMin, CyclusMax, CyclusSlaap, SlaapElkeCycli;
  bool CrashOptie, HerstelModus, LnFuncties, StandOptie, DinCorr, MasSimBezet;
  std::string BasisDirSleutel, OptieWdq;
  bool IbTc, IbInLoco, LnGeenCts;
  int IbSleep;
  std::string HerstelBestand;

  // The values go into the members by position, so this list must keep the order of the
  // declarations above. Two neighbours of the same type that trade places would still compile and
  // would silently compare the wrong flags.
  static Opties Huidig() {
    namespace v = u_varia;
    return {v::ToonSplash,   v::TestModus,    v::TesterModus, v::GeenMinMem,     v::OptieDatabaseDir,
            v::CommAantal,   v::SelCheckNood, v::NetwerkModus, v::DinLogAll,     v::ZelfdeSave,
            v::Zet2x,        v::CyclusMin,    v::CyclusMax,   v::CyclusSlaap,    v::SlaapElkeCycli,
            v::CrashOptie,   v::HerstelModus, v::LnFuncties,  v::StandOptie,     v::DinCorr,
            v::MasSimBezet,  v::BasisDirSleutel, v::OptieWdq, v::IbTc,           v::IbInLoco,
            v::LnGeenCts,    v::IbSleep,      v::HerstelBestand};
  }
  // Comparing every member is what lets a case also catch an option that changes a flag it has no
  // business with.
  bool operator==(const Opties&) const = default;
};

// Called by the test library to print both sides when a comparison fails. It prints a selection:
// DinCorr and IbTc, for example, are compared but do not appear in the text.
std::ostream& operator<<(std::ostream& os, const Opties& o) {
  return os << "splash=" << o.ToonSplash << " test=" << o.TestModus << " tester=" << o.TesterModus
            << " minmem=" << o.GeenMinMem << " db='" << o.OptieDatabaseDir << "' comm=" << o.CommAantal
            << " selcheck=" << o.SelCheckNood << " netwerk=" << o.NetwerkModus << " cyclus=" << o.CyclusMin << "-"
            << o.CyclusMax << " slaap=" << o.CyclusSlaap << "/" << o.SlaapElkeCycli << " lnfunc=" << o.LnFuncties
            << " sleutel=" << o.BasisDirSleutel << " wdq='" << o.OptieWdq << "' ibsleep=" << o.IbSleep
            << " bck='" << o.HerstelBestand << "' zelfdesave=" << o.ZelfdeSave << " herstel=" << o.HerstelModus;
}

struct OptieGeval {
  std::vector<std::string> argumenten;
  // Receives a copy of the defaults and edits only what the arguments should change; an empty body
  // therefore means that the arguments must be ignored.
  std::function<void(Opties&)> verwacht;  // what changes against the defaults
};

TEST(Opdrachtregel, EveryOptionSetsItsFlagAndAnythingElseIsIgnored) {
  // The options are globals of the whole process, so the snapshot below is only a fair baseline
  // after a reset.
  u_programma::ZetStandaardOpties();
  const Opties standaard = Opties::Huidig();
  // The defaults are pinned by value here, because the cases below compare against the snapshot
  // and would follow a changed default without noticing it.
  EXPECT_TRUE(standaard.ToonSplash);
  EXPECT_TRUE(standaard.GeenMinMem);
  EXPECT_EQ(standaard.CyclusMin, 500);
  EXPECT_EQ(standaard.CyclusMax, 800);
  EXPECT_EQ(standaard.SlaapElkeCycli, 25);
  EXPECT_EQ(standaard.SelCheckNood, 250);
  EXPECT_EQ(standaard.BasisDirSleutel, "basisdir");

  // The expected key for the /dbver case is built from the running version, so a new version
  // number does not break the test.
  const std::string versie = U_basis::GeefVersie("", 6);
  const std::vector<OptieGeval> gevallen = {
      {{}, [](Opties&) {}},
      {{" /TEST "}, [](Opties& o) { o.TestModus = true; }},
      {{"/NoSplash", "/tester", "/minmem"},
       [](Opties& o) {
         // GeenMinMem is true by default and /minmem clears it, the reverse of most flags here.
         // The three options also show that several arguments add up in one call.
         o.ToonSplash = false;
         o.TesterModus = true;
         o.GeenMinMem = false;
       }},
      {{"/database=Demo"}, [](Opties& o) { o.OptieDatabaseDir = "Demo"; }},
      {{"/database=Eerste", "/DATABASE=Tweede"}, [](Opties& o) { o.OptieDatabaseDir = "Tweede"; }},
      {{"/database="}, [](Opties&) {}},
      {{"/comm=4"}, [](Opties& o) { o.CommAantal = 4; }},
      {{"/comm=x"}, [](Opties&) {}},
      {{"/comm=300"}, [](Opties&) {}},
      {{"/comm=-2"}, [](Opties&) {}},
      {{"/selchecknood=5000"}, [](Opties& o) { o.SelCheckNood = 1000; }},
      {{"/selchecknood=12"}, [](Opties& o) { o.SelCheckNood = 12; }},
      {{"/selchecknood=abc"}, [](Opties& o) { o.SelCheckNood = 0; }},
      {{"/netwerk", "/dinlogall", "/zelfdesave", "/zet2x"},
       [](Opties& o) { o.NetwerkModus = o.DinLogAll = o.ZelfdeSave = o.Zet2x = true; }},
      {{"/minmaxcyclus=600-900"},
       [](Opties& o) {
         // Both limits are taken when they are in order. Of the rows that follow, a reversed pair
         // and a single number change nothing, an unreadable lower limit leaves 500 but still
         // takes the upper one, and an upper limit of 70000 is dropped while the lower 100 is
         // kept.
         o.CyclusMin = 600;
         o.CyclusMax = 900;
       }},
      {{"/minmaxcyclus=900-400"}, [](Opties&) {}},
      {{"/minmaxcyclus=600"}, [](Opties&) {}},
      {{"/minmaxcyclus=x-900"}, [](Opties& o) { o.CyclusMax = 900; }},
      {{"/minmaxcyclus=100-70000"}, [](Opties& o) { o.CyclusMin = 100; }},
      {{"/wait=3"},
       [](Opties& o) {
         // Without a second number the interval becomes 100, not the default of 25, so giving
         // /wait changes both values.
         o.CyclusSlaap = 3;
         o.SlaapElkeCycli = 100;
       }},
      {{"/wait=3|40"},
       [](Opties& o) {
         o.CyclusSlaap = 3;
         o.SlaapElkeCycli = 40;
       }},
      {{"/wait=3|300"},
       [](Opties& o) {
         // The interval keeps only its low byte: 300 is 256 + 44, so 44 is stored. No clamping
         // takes place, unlike /selchecknood, where 5000 becomes 1000.
         o.CyclusSlaap = 3;
         o.SlaapElkeCycli = 300 & 0xFF;
       }},
      {{"/wait=zz"},
       [](Opties& o) {
         // Text that is not a number still counts as a request to wait: the sleep becomes 1 and
         // the interval 100, where an unreadable /comm leaves its default alone.
         o.CyclusSlaap = 1;
         o.SlaapElkeCycli = 100;
       }},
      {{"/crash", "/herstel", "/notlnfuncties", "/stand", "/dincorr", "/massimbezet"},
       [](Opties& o) {
         // These switches share a row because they are independent of each other. LnFuncties is
         // the odd one out: its option turns a default off.
         o.CrashOptie = o.HerstelModus = o.StandOptie = o.DinCorr = o.MasSimBezet = true;
         o.LnFuncties = false;
       }},
      {{"/dbver"}, [versie](Opties& o) { o.BasisDirSleutel = "basisdir" + versie; }},
      {{"/wdq=Autos"}, [](Opties& o) { o.OptieWdq = "Autos"; }},
      {{"/ibtc", "/ibinloco", "/lngeencts"}, [](Opties& o) { o.IbTc = o.IbInLoco = o.LnGeenCts = true; }},
      {{"/ibsleep=80"}, [](Opties& o) { o.IbSleep = 50; }},
      {{"/ibsleep=7"}, [](Opties& o) { o.IbSleep = 7; }},
      {{"/ibsleep=7", "/ibsleep=0"}, [](Opties& o) { o.IbSleep = 7; }},
      {{"/ibsleep=abc"}, [](Opties&) {}},
      {{"/ibsleep=-3"}, [](Opties&) {}},
      {{"Back-Up.BCK"}, [](Opties& o) { o.HerstelBestand = "back-up.bck"; }},
      {{"/iets.bck", "bestand.txt", "/onbekend", ""}, [](Opties&) {}},
  };
  for (const OptieGeval& g : gevallen) {
    // The joined arguments name the row in a failure message, since the rows have no name of their
    // own.
    std::string naam;
    for (const auto& a : g.argumenten) naam += "[" + a + "]";
    SCOPED_TRACE(naam);
    // Reading the command line only changes the options it finds, so without this reset the flags
    // of the previous row would leak into this one.
    u_programma::ZetStandaardOpties();
    u_programma::LeesOpdrachtregel(g.argumenten);
    Opties verwacht = standaard;
    g.verwacht(verwacht);
    EXPECT_EQ(Opties::Huidig(), verwacht);
  }
  // Leaves the defaults behind for the tests that run later in the same process.
  u_programma::ZetStandaardOpties();
}

// ---- Single instance ----

struct SlotGeval {
  const char* naam;
  // Command lines of the copy that starts first and of the one that starts while the first still
  // holds its lock.
  std::vector<std::string> eerste, tweede;
  bool tweedeMag;
  // The exact text expected from the second attempt; it stays empty when that copy may run.
  const char* melding;
};

TEST(EnkeleInstantie, OnlyACopyThatWouldShareTheLockIsRefused) {
  platform::BerichtVanger vanger;
  const std::vector<SlotGeval> gevallen = {
      {"two normal copies", {}, {}, false, "Het programma Zorvalen is reeds actief"},
      {"a network copy with its own database", {}, {"/netwerk", "/database=Demo"}, true, ""},
      {"a network copy without a database", {}, {"/netwerk"}, false, "Het programma Zorvalen is reeds actief"},
      {"a WDQ companion beside a normal copy", {}, {"/wdq=Autos"}, true, ""},
      {"two WDQ companions", {"/wdq=Autos"}, {"/wdq=Wagens"}, false,
       "Het programma Zorvalen voor WDQ is reeds actief"},
  };
  for (const SlotGeval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // A new folder for each row keeps locks of earlier rows out. It is declared before both lock
    // holders, so they are destroyed and let go before the folder itself is removed.
    testhulp::TijdelijkeMap map;
    u_programma::ZetStandaardOpties();
    u_programma::LeesOpdrachtregel(g.eerste);
    u_programma::TInstantieSloten eerste(map.Pad());
    std::string melding;
    // The first copy must take its lock before the options are reset below, because both copies
    // read the same global options in this one process.
    ASSERT_TRUE(eerste.Neem(melding));
    u_programma::ZetStandaardOpties();
    u_programma::LeesOpdrachtregel(g.tweede);
    u_programma::TInstantieSloten tweede(map.Pad());
    EXPECT_EQ(tweede.Neem(melding), g.tweedeMag);
    // The same string went through both attempts, so for an allowed copy this also shows that the
    // first, successful attempt left no text in it.
    EXPECT_EQ(melding, g.melding);
    // A refused copy holds no lock at all.
    if (!g.tweedeMag) EXPECT_FALSE(tweede.HeeftSlot() || tweede.HeeftWdqSlot());
  }
  u_programma::ZetStandaardOpties();
}

TEST(EnkeleInstantie, TheLockGoesWithItsHolder) {
  testhulp::TijdelijkeMap map;
  u_programma::ZetStandaardOpties();
  std::string melding;
  {
    // The inner scope ends the life of the first holder. There is no explicit release call; its
    // destructor has to give the lock back.
    u_programma::TInstantieSloten eerste(map.Pad());
    ASSERT_TRUE(eerste.Neem(melding));
    EXPECT_TRUE(platform::BestaatBestand(map.Pad() + "ToviZorv"));
  }
  u_programma::TInstantieSloten daarna(map.Pad());
  // Taking the lock again in the same folder is the proof of release; whether the lock file itself
  // is still there is not checked.
  EXPECT_TRUE(daarna.Neem(melding));
}

// ---- Closing and the teardown of the model during a run ----

class Einde : public ::testing::Test {
 protected:
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;

  // Starts the run the way an operator does, through the menu action, and pumps events until the
  // control thread has made the wanted number of cycles. A failed assertion here leaves only this
  // helper, not the test that called it.
  void Start(TestMdi& mdi, int cycli = 5) {
    mdi.ma_centrale->trigger();
    ASSERT_TRUE(PompTot([&] { return mdi.Cycli >= cycli; })) << vanger.Teksten();
  }
};

TEST_F(Einde, TheTeardownStopsARunningThreadFirstAndThenFreesTheModel) {
  TestMdi mdi;
  Start(mdi);
  // The start of communication ends the time before the first start.
  EXPECT_FALSE(mdi.LogischeActies().VoorEersteStart);
  // Called from outside a cycle, the teardown may wait for the thread. The checks below therefore
  // hold at once, without pumping events first.
  EXPECT_TRUE(mdi.VerwijderModel(false));
  EXPECT_FALSE(mdi.BesturingBezig());
  EXPECT_FALSE(mdi.ma_centrale->isChecked());
  EXPECT_TRUE(mdi.ModelVrijgegeven());
  EXPECT_FALSE(mdi.ModelVastgehouden());
  // The condition never holds, so this just keeps events going for a while. Work that was still
  // queued at the teardown gets its chance to run, and NaVrijgeven must stay 0 all the same.
  PompTot([] { return false; }, 50);
  EXPECT_EQ(mdi.NaVrijgeven, 0);
}

TEST_F(Einde, ATeardownFromInsideACycleLeavesTheModelForTheThread) {
  TestMdi mdi;
  // Starts at -1 so that a hook that never ran can be told apart from a teardown that returned
  // false, which is stored as 0.
  int resultaat = -1;
  mdi.OpCyclus = [&] {
    // Runs inside the fifth cycle, while a control step is in progress. Waiting for the thread at
    // this point would be waiting for the caller itself, so the teardown has to refuse.
    if (mdi.Cycli == 5) resultaat = mdi.VerwijderModel(false);
  };
  // Waiting for cycle 6 instead of 5 makes sure the hook has run and shows that the refused
  // teardown did not stop the thread.
  Start(mdi, 6);
  EXPECT_EQ(resultaat, 0);
  EXPECT_FALSE(mdi.ModelVrijgegeven());
  EXPECT_TRUE(mdi.ModelVastgehouden());
  EXPECT_EQ(TelRegels(vanger, "VerwijderModel: een stap van de besturing is nog bezig"), 1);
  // Outside the cycle the teardown can stop the run and free the model.
  mdi.OpCyclus = nullptr;
  // The hold on the model left by the refused attempt must not block a later one: this call
  // succeeds and clears it.
  EXPECT_TRUE(mdi.VerwijderModel(false));
  EXPECT_TRUE(mdi.ModelVrijgegeven());
  EXPECT_FALSE(mdi.ModelVastgehouden());
  EXPECT_EQ(mdi.NaVrijgeven, 0);
}

TEST_F(Einde, WhenTheEndOfTheThreadMissesItsDeadlineTheModelStays) {
  TestMdi mdi;
  Start(mdi);
  // The wait for the end is over before it begins.
  mdi.Besturingsloop().WachtDeadline = u_tick::GeefTickCount() - 1;
  EXPECT_FALSE(mdi.VerwijderModel(false));
  EXPECT_FALSE(mdi.ModelVrijgegeven());
  EXPECT_TRUE(mdi.ModelVastgehouden());
  EXPECT_EQ(TelRegels(vanger, "VerwijderModel: einde besturing niet afgewacht"), 1);
  // Once the thread has ended the model may go.
  mdi.Besturingsloop().WachtDeadline = u_tick::kNietGewapend;
  // The refused teardown did ask the thread to stop, so it ends on its own here while events are
  // pumped. Only then is freeing the model attempted again.
  ASSERT_TRUE(PompTot([&] { return !mdi.BesturingBezig(); }));
  EXPECT_TRUE(mdi.VerwijderModel(false));
  EXPECT_TRUE(mdi.ModelVrijgegeven());
  EXPECT_EQ(mdi.NaVrijgeven, 0);
}

struct SluitGeval {
  // Value put in DigitaalSysteem; it selects which question the operator gets.
  uint8_t systeem;
  const char* vraag;  // part of the question
  int antwoord;
  bool gesloten;
};

TEST_F(Einde, ClosingWhileCommunicationRunsAsksByCommandStation) {
  const std::vector<SluitGeval> gevallen = {
      {4, "Je treinbaan is nog actief. Wil je toch afsluiten?", platform::mrNo, false},
      {4, "Je treinbaan is nog actief. Wil je toch afsluiten?", platform::mrYes, true},
      {10, "Het verdient aanbeveling bij jouw digitaal systeem", platform::mrNo, false},
      {10, "moet je het automatisch rijden geheel weer opstarten en checken of de rijrichting", platform::mrYes, true},
  };
  for (const SluitGeval& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.systeem) + "/" + std::to_string(g.antwoord));
    // Each row has its own catcher, so the prepared answer and the texts found belong to this one
    // closing and not to an earlier row.
    platform::BerichtVanger v;
    TestMdi mdi;
    Start(mdi);
    // Set only after the start, so each row starts its run under the same settings and just the
    // question on closing depends on the value.
    u_varia::DigitaalSysteem = g.systeem;
    v.antwoorden = {g.antwoord};
    // The return value of close tells whether the window accepted the closing; with the answer no
    // it must report false and leave both model and run untouched.
    EXPECT_EQ(mdi.close(), g.gesloten);
    EXPECT_TRUE(v.Bevat(g.vraag)) << v.Teksten();
    EXPECT_EQ(mdi.ModelVrijgegeven(), g.gesloten);
    EXPECT_EQ(mdi.ma_centrale->isChecked(), !g.gesloten);
    if (!g.gesloten) {
      // The operator kept the program running: the run goes on.
      const int cycli = mdi.Cycli;
      // A checked menu action alone would not prove that the thread still works, so the cycle
      // counter has to move on as well.
      EXPECT_TRUE(PompTot([&] { return mdi.Cycli > cycli; }));
      // The refused closing left the thread running, so the test stops it by hand before the
      // window goes out of scope.
      mdi.ma_centraleClick(nullptr);
    }
    EXPECT_TRUE(PompTot([&] { return !mdi.BesturingBezig(); }));
    u_varia::DigitaalSysteem = 0;
  }
}

TEST_F(Einde, ClosingWithoutCommunicationAsksNothing) {
  TestMdi mdi;
  EXPECT_TRUE(mdi.close());
  // No question may appear when no run is active, not even one that would be answered
  // automatically.
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  EXPECT_TRUE(mdi.ModelVrijgegeven());
}

// ---- The program body on a small database ----

// A data folder and a program folder of the test's own, the settings naming
// the ring database (tests/app/data/ring) in a databases folder beside them.
class Opstart : public ::testing::Test {
 protected:
  testhulp::BewaardeVaria bewaard;
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map;
  // Copied while the fixture is being built, so before SetUp and the program body can change these
  // globals; TearDown puts them back.
  std::string basisDir_ = u_varia::BasisDir, databaseNaam_ = u_varia::DatabaseNaam;

  void SetUp() override {
    // A fatal failure inside the helper would only end the helper. The wrapper passes it on, so
    // SetUp stops and the test body is not run on a half installed database.
    ASSERT_NO_FATAL_FAILURE(testhulp::InstalleerRingDatabase(map));
  }
  void TearDown() override {
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
    // Closes the tables while the temporary folder still exists: the folder is a member and is
    // removed only after TearDown.
    u_varfil::SluitAlleFiles();
    platform::ZetGebruikersDataMap("");
    platform::ZetProgrammaMap("");
    u_programma::ZetStandaardOpties();
    u_varia::BasisDir = basisDir_;
    u_varia::DatabaseNaam = databaseNaam_;
    u_varia::DatabaseGeldig = false;
  }
};

TEST_F(Opstart, TheCreationChoosesTheDatabaseAndTheFirstShowingLoadsItInOrder) {
  // Creation only picks the database and builds the windows. Loading waits for the first showing,
  // which is why the checks come in two halves around show().
  u_programma::TVensters v = u_programma::MaakVensters();
  u_f_mdi::Tf_mdi& mdi = *v.Mdi;
  EXPECT_EQ(u_varia::DatabaseNaam, "ring");
  EXPECT_TRUE(u_varia::DatabaseGeldig);
  EXPECT_EQ(u_varia::BasisDir, map.Pad() + "databases");
  EXPECT_EQ(mdi.Loopstand().StandDatum, U_basis::GeefDatumTekst());
  // The progress window exists from the start, hidden, and is the one the
  // long operations show.
  ASSERT_TRUE(v.Voortgang);
  // The global pointer must refer to the window owned by v, so that long operations do not show a
  // second one.
  EXPECT_EQ(u_f_perc::f_perc, v.Voortgang.get());
  EXPECT_FALSE(v.Voortgang->isVisible());
  // Nothing is loaded and nothing is opened before the window shows.
  EXPECT_TRUE(mdi.LokRijen.empty());
  EXPECT_FALSE(mdi.com_digitaal->IsVerbonden());
  std::vector<std::string> menus;
  for (QAction* a : mdi.menuBar()->actions())
    if (a->isVisible()) menus.push_back(a->text().toStdString());
  // Compares the visible menus as one list, so a missing, extra or misplaced menu fails here.
  EXPECT_EQ(menus, (std::vector<std::string>{"&Algemeen", "&Bewerken", "&Rijden", "&Onderhouden", "&Vensters",
                                             "&Help"}));
  EXPECT_TRUE(mdi.m_rijden->actions().contains(mdi.ma_centrale));

  // The first showing loads the database before show() returns, so the results can be checked
  // without pumping events.
  mdi.show();
  EXPECT_EQ(mdi.LokRijen.size(), 1u);
  EXPECT_NE(mdi.ZoekBlok(101), nullptr);
  EXPECT_NE(mdi.ZoekBlok(104), nullptr);
  EXPECT_TRUE(mdi.isEnabled());
  EXPECT_FALSE(mdi.OpstartBezig);
  EXPECT_FALSE(mdi.tb_onderhouden->isVisible());
  EXPECT_TRUE(mdi.tb_algemeen->isVisible());
  EXPECT_TRUE(mdi.ma_centrale->isEnabled());
  EXPECT_FALSE(mdi.com_digitaal->IsVerbonden());
  // A second showing loads nothing again.
  mdi.hide();
  mdi.show();
  EXPECT_EQ(mdi.LokRijen.size(), 1u);

  // Closing frees the model, and FormDestroy then clears the global tables as well. The order
  // matters: the checks after it expect both to be gone.
  EXPECT_TRUE(mdi.close());
  EXPECT_TRUE(mdi.ModelVrijgegeven());
  mdi.FormDestroy(&mdi);
  EXPECT_FALSE(mdi.ModelVastgehouden());
  EXPECT_EQ(u_varfil::LijstLoko, nullptr);
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

TEST_F(Opstart, WithoutAUsableDatabaseTheCommunicationControlsStayOff) {
  // Names a database that does not exist, which makes the program look for its fall-back.
  U_basis::SchrijfInstelling("Alg", "dbnaam", "bestaatniet");
  // The fall-back cannot be used either: a file stands where the demo's
  // working copy should be, and where the shipped files should lie.
  map.Schrijf("programma/DemoDB", "");
  // The data folder must exist before a file can be written in it, and a failure here would make
  // the rest of the test meaningless.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(U_basis::BepaalDataMap())));
  ASSERT_TRUE(platform::SchrijfBestandVeilig(U_basis::BepaalDataMap() + "DemoDB", ""));
  u_programma::TVensters v = u_programma::MaakVensters();
  EXPECT_FALSE(u_varia::DatabaseGeldig);
  // The window must still open and stay usable without a database; only the controls that start
  // communication are off.
  v.Mdi->show();
  EXPECT_TRUE(v.Mdi->LokRijen.empty());
  EXPECT_FALSE(v.Mdi->ma_centrale->isEnabled());
  EXPECT_FALSE(v.Mdi->tbb_centraleAan->isEnabled());
  EXPECT_TRUE(v.Mdi->ma_noklok->isChecked());
  EXPECT_TRUE(v.Mdi->isEnabled());
  EXPECT_TRUE(v.Mdi->close());
  v.Mdi->FormDestroy(v.Mdi.get());
}

TEST_F(Opstart, ABackUpNamedAtStartIsKeptAndTheDatabaseOpensUnrestoredUntilItsRestoreExists) {
  // The command line is read before the windows are made, because the window takes the file name
  // over at its creation.
  u_programma::LeesOpdrachtregel({"Oud.BCK"});
  u_programma::TVensters v = u_programma::MaakVensters();
  // The window now holds the name, in lower case, and the global is emptied, so there is one
  // holder of the pending back-up.
  EXPECT_EQ(v.Mdi->TeHerstellenBestand, "oud.bck");
  EXPECT_TRUE(u_varia::HerstelBestand.empty());
  EXPECT_EQ(TelRegels(vanger, "aanvullen"), 0);
  EXPECT_EQ(u_varia::DatabaseNaam, "ring");
  v.Mdi->FormDestroy(v.Mdi.get());
}

}  // namespace

namespace {

// ---- Wiring after a load ----

TEST(Koppelen, LogicalActionsTakeTheirStartValueAtLoading) {
  StandaardInstellingen instellingen;
  platform::BerichtVanger vanger;
  struct Geval {
    uint8_t startwaarde;
    bool voorEersteStart;
    bool waarde;
    bool verwacht;
  };
  // In these rows 0, 1 and 255 leave the value as it was. Start value 2 switches on and 4 switches
  // off, but only before the first start; afterwards both leave the value alone. The rows for 3
  // and 5 show them switching on and off after the first start.
  const std::vector<Geval> gevallen = {
      {0, true, true, true},   {1, true, false, false}, {2, true, false, true},  {2, false, false, false},
      {3, false, false, true}, {4, true, true, false},  {4, false, true, true},  {5, false, true, false},
      {255, true, true, true},
  };
  TestMdi mdi;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.startwaarde) + (g.voorEersteStart ? " before" : " after") + " the first start");
    // A new list for each row drops the record of the previous one, so the update sees a single
    // action.
    u_varfil::LijstAclo = std::make_unique<u_varfil::TLijst<u_varfil::TFileAclo>>();
    auto r = std::make_unique<u_varfil::TFileAclo>();
    r->startwaarde = g.startwaarde;
    r->waarde = g.waarde;
    // Taken before the record moves into the list; the list owns it from then on and the pointer
    // is only for looking at the result.
    u_varfil::TFileAclo* actie = r.get();
    u_varfil::LijstAclo->Append("", std::move(r));
    mdi.LogischeActies().VoorEersteStart = g.voorEersteStart;
    mdi.LogischeActies().BijwerkenTreintypeLijsten();
    EXPECT_EQ(actie->waarde, g.verwacht);
  }
  u_varfil::LijstAclo.reset();
}

}  // namespace
