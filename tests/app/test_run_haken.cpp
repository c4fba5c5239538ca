// The main window's own steps of a run on the ring database without a port:
// the checks that refuse a start, the block's turn in every cycle, what the
// emergency stop clears, the stop of all locomotives, the start state of the
// inverted points and the choice "Naar opstelblokken".
#include <gtest/gtest.h>

#include <QAction>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "u_besturingsloop.h"
#include "berichten.h"
#include "ringmodel.h"
#include "u_f_mdi_lokhaken.h"
#include "u_lok.h"
#include "u_lok_rij.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"

namespace {

class RunMdi : public u_f_mdi::Tf_mdi {
 public:
  RunMdi() { ZetLokHaken(std::make_unique<Haken>(*this)); }
  ~RunMdi() override { ZetLokHaken(nullptr); }
  // The locomotives whose stop the choice of a driving mode lifted.
  std::vector<u_lok::TLokRij*> Opgeheven;

 private:
  struct Haken : TLokHaken {
    explicit Haken(RunMdi& m) : TLokHaken(m), r(m) {}
    RunMdi& r;
    void OpheffenStop(u_lok::TLokRij* Rij) override {
      r.Opgeheven.push_back(Rij);
      TLokHaken::OpheffenStop(Rij);
    }
  };
};

class RunHaken : public testhulp::RingModelTest<RunMdi> {
 protected:
  // The route tables as the database gave them; a test that replaces one
  // puts it back after the main window is gone.
  std::unique_ptr<u_varfil::TLijst<u_varfil::TFileDvhe>> dvhe;
  std::unique_ptr<u_varfil::TLijst<u_varfil::TFileDrgl>> drgl;
  void SetUp() override {
    RingModelTest::SetUp();
    dvhe = std::move(u_varfil::LijstDvhe);
    drgl = std::move(u_varfil::LijstDrgl);
    u_varfil::LijstDvhe = std::make_unique<u_varfil::TLijst<u_varfil::TFileDvhe>>();
    u_varfil::LijstDrgl = std::make_unique<u_varfil::TLijst<u_varfil::TFileDrgl>>();
  }
  void TearDown() override {
    if (mdi && mdi->BesturingBezig() && mdi->ma_centrale->isChecked()) KlikCentrale();
    if (mdi) PompTot([&] { return !mdi->BesturingBezig(); });
    RingModelTest::TearDown();
    u_varfil::LijstDvhe = std::move(dvhe);
    u_varfil::LijstDrgl = std::move(drgl);
  }
  void KlikCentrale() { mdi->ma_centraleClick(mdi->ma_centrale); }
  void Start() {
    KlikCentrale();
    ASSERT_TRUE(PompTot([&] { return u_varia::BesturingLoopt || !mdi->BesturingBezig(); }));
    ASSERT_TRUE(u_varia::BesturingLoopt) << vanger.Teksten();
  }
  // Cycles of the running control, at least Aantal.
  void Cycli(int Aantal) {
    const int64_t tot = mdi->Besturingsloop().CyclusNummer + Aantal;
    ASSERT_TRUE(PompTot([&] { return mdi->Besturingsloop().CyclusNummer >= tot; }));
  }
};

// ---- The checks of a start ----

struct StartWeigering {
  const char* naam;
  // Spoils the database or the model; returns the message the start shows.
  std::function<std::string(u_f_mdi::Tf_mdi&)> bederf;
  // Puts it right again.
  std::function<void(u_f_mdi::Tf_mdi&)> herstel;
};

TEST_F(RunHaken, AStartIsRefusedWithTheMessageOfWhatIsWrong) {
  const u_varfil::TFileBtyp* type = Blok(3)->BlokType;
  const StartWeigering gevallen[] = {
      {"blok zonder bloktype",
       [](u_f_mdi::Tf_mdi& m) {
         u_varrdn::TBlok* b = m.ZoekBlok(103);
         b->BlokType = nullptr;
         return "In bloknummer " + std::to_string(b->Nummer) +
                " is geen bloktype opgegeven. Herstel dit in onderhouden blokken!";
       },
       [type](u_f_mdi::Tf_mdi& m) { m.ZoekBlok(103)->BlokType = type; }},
      {"vaste treinroute niet weggeschreven",
       [](u_f_mdi::Tf_mdi&) {
         for (bool bewaard : {true, false}) {
           auto r = std::make_unique<u_varfil::TFileDvhe>();
           r->id = bewaard ? 1 : 2;
           r->omschrijving = bewaard ? "Rondje" : "Pendel";
           r->editorversie = bewaard;
           std::string tekst = r->omschrijving;
           u_varfil::LijstDvhe->Append(tekst, std::move(r));
         }
         return std::string("Vaste treinroute Pendel is nog niet weggeschreven in de nieuwe Zorvalenversie!");
       },
       [](u_f_mdi::Tf_mdi&) { u_varfil::LijstDvhe->Clear(); }},
  };
  for (const StartWeigering& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const std::string melding = g.bederf(*mdi);
    vanger.berichten.clear();
    KlikCentrale();
    PompTot([&] { return !mdi->BesturingBezig(); }, 500);
    EXPECT_FALSE(mdi->ma_centrale->isChecked());
    EXPECT_FALSE(u_varia::BesturingLoopt);
    EXPECT_TRUE(vanger.Bevat(melding)) << vanger.Teksten();
    g.herstel(*mdi);
    u_varia::StartBlokkade = "0";
  }
  // Put right, the same model starts.
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_TRUE(mdi->ma_centrale->isChecked());
}

// ---- The block's turn in every cycle ----

TEST_F(RunHaken, ABlocksMinimumFreeTimeEndsWhileTheRunGoesOn) {
  u_varrdn::TBlok* blok = Blok(2);
  ASSERT_NE(blok->BlokType, nullptr);
  // A minute of minimum free time for the blocks of this type.
  auto* type = const_cast<u_varfil::TFileBtyp*>(blok->BlokType);
  const int32_t vrijetijd = type->vrijetijd;
  type->vrijetijd = 60;
  ASSERT_NO_FATAL_FAILURE(Start());
  blok->VrijNa = u_tick::GeefTickCount() + 60000;
  ASSERT_NO_FATAL_FAILURE(Cycli(2));
  EXPECT_TRUE(blok->IsVrijeTijdActief());
  EXPECT_NE(blok->VrijNa, 0);
  LopendeKlok::Verder(61000);
  ASSERT_NO_FATAL_FAILURE(Cycli(2));
  EXPECT_FALSE(blok->IsVrijeTijdActief());
  // Its turn ended the time and drew the block anew.
  EXPECT_EQ(blok->VrijNa, 0);
  type->vrijetijd = vrijetijd;
}

// ---- The emergency stop ----

TEST_F(RunHaken, TheEmergencyStopClearsTheWaitingAndDepartureTimers) {
  Plaats();
  u_lok::TLokRij* arend = Arend();
  const int64_t later = u_tick::GeefTickCount() + 60000;
  arend->WachtEinde = later;
  arend->VoorrangTijd = later;
  arend->VertrekSignaalMoment = later;
  arend->VertrekSignaalGegeven = true;
  mdi->WisselNoodstop();
  ASSERT_TRUE(mdi->ma_noodstop->isChecked());
  EXPECT_EQ(arend->WachtEinde, u_tick::kNietGewapend);
  EXPECT_EQ(arend->VoorrangTijd, u_tick::kNietGewapend);
  EXPECT_EQ(arend->VertrekSignaalMoment, u_tick::kNietGewapend);
  EXPECT_FALSE(arend->VertrekSignaalGegeven);
}

// ---- Stopping all locomotives ----

TEST_F(RunHaken, StoppingAllLocomotivesStopsOneDrivenByHand) {
  Plaats();
  u_lok::TLokRij* arend = Arend();
  arend->Automatisch = false;
  arend->Stap = 12;
  arend->GewensteStap = 12;
  arend->Zenden = false;
  arend->Meetrit = true;
  mdi->StopAlleLokRijen(false);
  EXPECT_EQ(arend->Stap, 0);
  EXPECT_EQ(arend->GewensteStap, 0);
  EXPECT_TRUE(arend->Zenden);
  EXPECT_FALSE(arend->Meetrit);
  // A standing one is left as it is.
  arend->Zenden = false;
  mdi->StopAlleLokRijen(false);
  EXPECT_FALSE(arend->Zenden);
}

// ---- The inverted points at the start ----

TEST_F(RunHaken, TheInvertedPointsStartFreeWithoutAPort) {
  u_varrdn::TBezet* punt = mdi->GeefBezet(131);
  ASSERT_NE(punt, nullptr);
  punt->Bezet = true;
  mdi->MeldBezetStatus = "131";
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_FALSE(punt->Bezet);
}

// ---- "Naar opstelblokken" ----

TEST_F(RunHaken, ChoosingTheSidingsLiftsTheStopOfALocoOnASidingsRule) {
  auto regel = std::make_unique<u_varfil::TFileDrgl>();
  regel->id = 7;
  regel->omschrijving = "Naar het opstelspoor";
  regel->soort = "O";
  regel->vannaar = "102|103,104|101";
  const std::string tekst = regel->omschrijving;
  u_varfil::LijstDrgl->Append(tekst, std::move(regel));
  ASSERT_NO_FATAL_FAILURE(Start());
  Plaats();  // in block 1, come from block 4
  mdi->SoortRijdenClick(mdi->mr_opstelblokken);
  ASSERT_TRUE(mdi->mr_opstelblokken->isChecked());
  ASSERT_EQ(mdi->Opgeheven.size(), 1u);
  EXPECT_EQ(mdi->Opgeheven[0], Arend());

  // A rule the operator switched off counts for nothing.
  mdi->SoortRijdenClick(mdi->mr_nietrijden);
  mdi->Opgeheven.clear();
  mdi->UitgeschakeldeVarRoutes = "7";
  mdi->SoortRijdenClick(mdi->mr_opstelblokken);
  EXPECT_TRUE(mdi->Opgeheven.empty());
}

}  // namespace
