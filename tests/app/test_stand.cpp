// The running state of the main window on the ring database
// (tests/app/data/ring, see test_ring.cpp) with a second locomotive: saved at
// close, restored by a new main window, the crash recovery from "locr.dba",
// and the resets.
#include <gtest/gtest.h>

#include <QDir>
#include <memory>
#include <string>

#include "berichten.h"
#include "databasehulp.h"
#include "mdihulp.h"
#include "mappen.h"
#include "u_f_baov.h"
#include "u_f_mdi_centralestappen.h"
#include "u_lok.h"
#include "u_lok_automatisch.h"
#include "u_lok_positie.h"
#include "u_lok_stand.h"
#include "u_loopstand.h"
#include "u_varfil.h"
#include "u_varrdn_blok.h"
#include "veilig.h"

namespace {

class StandMdi : public u_f_mdi::Tf_mdi {
 public:
};

class MdiStand : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  TestDatabase database{"ring"};
  std::unique_ptr<StandMdi> mdi;

  void SetUp() override {
    u_varia::CrashProt = true;
    u_varia::CrashProtIo = false;
    u_varia::ZelfdeSave = false;
    u_varia::BeginStop = false;
    u_varia::DatabaseGeldig = true;
    ASSERT_NO_FATAL_FAILURE(database.Open({"zord.dba", "Blok.dba", "Baan.dba"}));
    // A second locomotive to couple behind Arend.
    u_varfil::TFileLoko* r = u_varfil::LeesLoko("", u_varfil::LijstLoko->Records(0));
    ASSERT_NE(r, nullptr);
    r->naam = "Buizerd";
    r->kortoms = "Buizerd";
    r->decodernr = 21;
    ASSERT_TRUE(u_varfil::SchrijfLoko(r));
    u_f_baov::RegistreerBaanoverzicht();
    NieuwVenster();
  }
  void TearDown() override {
    platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
    Sluit();
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
  }

  void Sluit() {
    if (!mdi) return;
    for (u_lok::TLokRij* r : mdi->LokRijen) u_lok::OntkoppelTractie(*r);
    mdi.reset();
  }
  // A main window builds the model as the program does.
  void NieuwVenster() {
    Sluit();
    mdi = std::make_unique<StandMdi>();
    ASSERT_TRUE(mdi->CentraleHaken().InitCommPoorten(false));
    mdi->BaanGeladen = true;
    mdi->Aanmaken_Blokgegevens();
    mdi->Aanmaken_Locomotieven();
    ASSERT_NE(mdi->Baanoverzicht, nullptr);
    ASSERT_NE(Lok("Arend"), nullptr);
    ASSERT_NE(Lok("Buizerd"), nullptr);
  }

  std::string Map() { return u_varia::BasisDir + "/ring/"; }
  std::string Lees(const char* naam) { return platform::LeesBestand(Map() + naam).value_or("<geen>"); }
  bool Bestaat(const char* naam) { return platform::BestaatBestand(Map() + naam); }
  u_varrdn::TBlok* Blok(int nummer) { return mdi->ZoekBlok(100 + nummer); }
  u_lok::TLokRij* Lok(const std::string& naam) {
    for (u_lok::TLokRij* r : mdi->LokRijen)
      if (r->Naam == naam) return r;
    return nullptr;
  }

  // Arend stands in block 1, come from block 4, runs automatically, Buizerd
  // coupled behind it.
  void Plaats() {
    u_lok::TLokRij* arend = Lok("Arend");
    ASSERT_TRUE(u_lok::KoppelTractie(*arend, *Lok("Buizerd")));
    arend->TreinLengte = 130;
    u_lok::ZetVorigBlok(arend, Blok(4));
    u_lok::ZetInBlok(arend, Blok(1));
    u_lok::ZetAutomatisch(arend, true, false, false);
    ASSERT_TRUE(arend->Automatisch);
  }
  // A crash: the main window goes without a save; "locr.dba" stays as the
  // run left it.
  void Crash() {
    const std::string locr = Lees("locr.dba");
    NieuwVenster();
    ASSERT_TRUE(platform::SchrijfBestandVeilig(Map() + "locr.dba", locr));
  }
  void ControleerGeplaatst() {
    u_lok::TLokRij* arend = Lok("Arend");
    EXPECT_EQ(arend->HuidigBlok, Blok(1));
    EXPECT_EQ(Blok(1)->Lok, arend);
    EXPECT_EQ(arend->VorigBlok, Blok(4));
    EXPECT_TRUE(arend->Automatisch);
    EXPECT_EQ(arend->TreinLengte, 130);
    EXPECT_EQ(arend->Tractie, std::vector<u_lok::TLokRij*>{Lok("Buizerd")});
    for (int b : {2, 3, 4}) EXPECT_EQ(Blok(b)->Lok, nullptr) << b;
  }
};

TEST_F(MdiStand, SavedStateComesBackInANewMainWindow) {
  Plaats();
  mdi->Loopstand().BewaarStand();
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  ASSERT_TRUE(Bestaat("save.txt"));
  EXPECT_FALSE(Bestaat("save.new"));
  EXPECT_NE(Lees("save.txt").find("LSAV\t"), std::string::npos);

  NieuwVenster();
  EXPECT_EQ(Lok("Arend")->HuidigBlok, nullptr);
  mdi->Loopstand().LeesVorigeStand(true);
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  ControleerGeplaatst();
  // The restored state is kept aside; a crash now offers "locr.dba".
  EXPECT_FALSE(Bestaat("save.txt"));
  EXPECT_TRUE(Bestaat("save_oud.txt"));
  EXPECT_FALSE(mdi->Loopstand().AllesOpnieuwZetten);
}

// Every safe write of the save failed in turn, at each of its steps: the old
// "save.txt" stays, nothing is left behind, and the failure is shown and
// logged. "Snel.dba" keeps its old contents too, except when the last step,
// putting "save.txt" in place, fails after the braking data was written.
TEST_F(MdiStand, AFailureAtAnySaveStepKeepsTheOldState) {
  Plaats();
  ASSERT_NE(mdi->Model().ZoekRemgegeven("101|102", true), nullptr);
  int mislukt = 0;
  for (auto stap : {platform::SchrijfStap::Openen, platform::SchrijfStap::Schrijven, platform::SchrijfStap::Flushen,
                    platform::SchrijfStap::Hernoemen}) {
    for (int n = 1; n <= 6; ++n) {
      SCOPED_TRACE("stap " + std::to_string(static_cast<int>(stap)) + ", schrijfactie " + std::to_string(n));
      ASSERT_TRUE(platform::SchrijfBestandVeilig(Map() + "save.txt", "OUD\r\n"));
      ASSERT_TRUE(platform::SchrijfBestandVeilig(Map() + "Snel.dba", ""));
      vanger.berichten.clear();
      vanger.logregels.clear();
      platform::ForceerSchrijfFout(stap, n);
      mdi->Loopstand().BewaarStand();
      platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
      if (!vanger.Bevat("De stand van de baan kon niet worden opgeslagen")) continue;
      ++mislukt;
      EXPECT_EQ(Lees("save.txt"), "OUD\r\n");
      EXPECT_FALSE(Bestaat("save.new"));
      EXPECT_FALSE(Bestaat("snel.new"));
      bool gelogd = false;
      for (const std::string& r : vanger.logregels) gelogd = gelogd || r.find("kon niet worden opgeslagen") != std::string::npos;
      EXPECT_TRUE(gelogd) << ::testing::PrintToString(vanger.logregels);
      if (Lees("Snel.dba") != "") {
        EXPECT_EQ(stap, platform::SchrijfStap::Hernoemen);
      }
    }
  }
  // The steps of the three files (state, locomotives, braking data) failed.
  EXPECT_GE(mislukt, 10);
  // Without a failure the state is written.
  ASSERT_TRUE(platform::SchrijfBestandVeilig(Map() + "save.txt", "OUD\r\n"));
  mdi->Loopstand().BewaarStand();
  EXPECT_NE(Lees("save.txt"), "OUD\r\n");
  EXPECT_NE(Lees("Snel.dba"), "");
}

// After a back-up was restored the save writes the state file only.
TEST_F(MdiStand, AfterARestoredBackUpOnlyTheStateIsWritten) {
  Plaats();
  const std::string zord = Lees("zord.dba");
  ASSERT_TRUE(platform::SchrijfBestandVeilig(Map() + "Snel.dba", ""));
  ASSERT_NE(mdi->Model().ZoekRemgegeven("101|102", true), nullptr);
  mdi->Loopstand().DatabaseHersteld = true;
  mdi->Loopstand().BewaarStand();
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  EXPECT_NE(Lees("save.txt").find("LSAV\t"), std::string::npos);
  EXPECT_EQ(Lees("zord.dba"), zord);
  EXPECT_EQ(Lees("Snel.dba"), "");
}

TEST_F(MdiStand, NothingIsSavedWithoutAValidDatabase) {
  Plaats();
  u_varia::DatabaseGeldig = false;
  mdi->Loopstand().BewaarStand();
  u_varia::DatabaseGeldig = true;
  EXPECT_FALSE(Bestaat("save.txt"));
}

// A "save.txt" that cannot be put aside as "save_oud.txt" is deleted, so
// that a crash in this run offers the crash-protection file instead.
TEST_F(MdiStand, ARestoredStateThatCannotBePutAsideIsDeleted) {
  Plaats();
  mdi->Loopstand().BewaarStand();
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Map() + "save_oud.txt/vast")));
  NieuwVenster();
  mdi->Loopstand().LeesVorigeStand(true);
  ControleerGeplaatst();
  EXPECT_FALSE(Bestaat("save.txt"));
}

// ---- Crash recovery ----

TEST_F(MdiStand, AfterACrashTheLastPositionsAreOfferedAndRestored) {
  Plaats();
  const std::string sleutel = "<" + std::to_string(Lok("Arend")->LokId) + ">\t";
  ASSERT_EQ(Lees("locr.dba").rfind(sleutel, 0), 0u) << Lees("locr.dba");
  Crash();  // no "save.txt": the run ended without a save
  mdi->Loopstand().LeesVorigeStand(true);
  ASSERT_TRUE(vanger.Bevat("De vorige keer is Zorvalen niet juist afgesloten")) << vanger.Teksten();
  EXPECT_TRUE(vanger.Bevat("Moet de vermoedelijke stand worden teruggelezen?"));
  ControleerGeplaatst();
  EXPECT_TRUE(Lok("Arend")->HandmatigeStop);
  EXPECT_TRUE(mdi->Loopstand().AllesOpnieuwZetten);
}

TEST_F(MdiStand, AfterACrashNoRestoresNothing) {
  Plaats();
  Crash();
  vanger.antwoorden.push_back(platform::mrNo);
  mdi->Loopstand().LeesVorigeStand(true);
  EXPECT_TRUE(vanger.Bevat("De vorige keer is Zorvalen niet juist afgesloten"));
  EXPECT_EQ(Lok("Arend")->HuidigBlok, nullptr);
  EXPECT_EQ(Blok(1)->Lok, nullptr);
}

// A line of a locomotive "x" or of unknown fields is skipped and reported;
// the other lines are restored.
TEST_F(MdiStand, ABadCrashLineIsSkippedAndReported) {
  Plaats();
  std::string inhoud = "<x>\tx\t102\tTRUE\tFALSE\tFALSE\tFALSE\t-1\t\r\n" + Lees("locr.dba");
  ASSERT_TRUE(platform::SchrijfBestandVeilig(Map() + "locr.dba", inhoud));
  Crash();
  mdi->Loopstand().LeesVorigeStand(true);
  EXPECT_TRUE(vanger.Bevat("Niet alle regels van locr.dba konden worden teruggelezen")) << vanger.Teksten();
  EXPECT_TRUE(vanger.Bevat("<x> x 102")) << vanger.Teksten();
  ControleerGeplaatst();
}

TEST_F(MdiStand, AnUnreadableCrashFileDoesNotStopTheStart) {
  // "locr.dba" that cannot be read (here a folder): reported, nothing placed.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Map() + "locr.dba")));
  mdi->Loopstand().LeesCrashprotectie();
  EXPECT_TRUE(vanger.Bevat("locr.dba kan niet worden gelezen")) << vanger.Teksten();
  // The restore goes on after it.
  mdi->Loopstand().LeesVorigeStand(true);
  EXPECT_TRUE(mdi->Loopstand().AllesOpnieuwZetten);
  EXPECT_EQ(Lok("Arend")->HuidigBlok, nullptr);
}

// ---- The crash-protection file and the resets ----

TEST_F(MdiStand, TheCrashFileFollowsTheSetting) {
  struct Geval {
    bool aan;
    bool bestond;
    bool bestaat;
  };
  for (const Geval g : {Geval{true, false, true}, Geval{true, true, true}, Geval{false, true, false}, Geval{false, false, false}}) {
    SCOPED_TRACE(std::to_string(g.aan) + std::to_string(g.bestond));
    std::remove((Map() + "locr.dba").c_str());
    if (g.bestond) {
      ASSERT_TRUE(platform::SchrijfBestandVeilig(Map() + "locr.dba", "regel\r\n"));
    }
    u_varia::CrashProt = g.aan;
    mdi->Loopstand().ZorgVoorCrashBestand();
    EXPECT_EQ(Bestaat("locr.dba"), g.bestaat);
    if (g.bestaat) {
      EXPECT_EQ(Lees("locr.dba"), g.bestond ? "regel\r\n" : "");
    }
  }
  u_varia::CrashProt = true;
}

TEST_F(MdiStand, CleaningEveryStateEmptiesTheLayoutAndTheCrashFile) {
  for (bool crashProt : {true, false}) {
    SCOPED_TRACE(crashProt);
    u_varia::CrashProt = true;
    Plaats();
    Blok(3)->ClaimVoorLok(Lok("Arend"));
    u_varia::CrashProt = crashProt;
    mdi->Loopstand().SchoonAlleStanden();
    EXPECT_FALSE(mdi->Loopstand().BezigMetWissen);
    EXPECT_EQ(Lok("Arend")->HuidigBlok, nullptr);
    EXPECT_TRUE(Lok("Arend")->Tractie.empty());
    EXPECT_EQ(Lok("Buizerd")->Leider, nullptr);
    for (int b = 1; b <= 4; ++b) {
      SCOPED_TRACE(b);
      EXPECT_EQ(Blok(b)->Lok, nullptr);
      EXPECT_EQ(Blok(b)->Status, 0);
      EXPECT_TRUE(Blok(b)->Claims.empty());
    }
    EXPECT_TRUE(Bestaat("locr.dba"));
    EXPECT_EQ(Lees("locr.dba"), "");
  }
  u_varia::CrashProt = true;
}

TEST_F(MdiStand, RemovingEveryClaimLeavesNone) {
  Blok(2)->ClaimVoorLok(Lok("Arend"));
  Blok(3)->ClaimVoorLok(Lok("Buizerd"));
  mdi->Model().VerwijderClaims(Lok("Arend")->LokId);
  EXPECT_TRUE(Blok(2)->Claims.empty());
  EXPECT_FALSE(Blok(3)->Claims.empty());
  mdi->Model().VerwijderClaims(-1);
  EXPECT_TRUE(Blok(3)->Claims.empty());
}

}  // namespace
