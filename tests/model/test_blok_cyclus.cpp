// Blocks: the per-cycle step (end of the free time, the follow mark, the
// siding-group locomotive), early departure in a dynamic pair, the signal
// aspect and road-crossing lights withdrawing reservations, and the
// free-state arbitration of model-car databases.
#include <gtest/gtest.h>

#include "u_varfil.h"
#include "u_varfil_overig.h"

#include "blokhulp.h"

using u_varrdn::TBlok;

namespace {

class BlokCyclus : public ::testing::Test {
 protected:
  void SetUp() override {
    blok = mdi.NieuwBlok(1, 10);
    ander = mdi.NieuwBlok(2, 20);
    lok.id = 7;
    mdi.LokRijen = {lok.Rij()};
  }
  void TearDown() override { mdi.LokRijen.clear(); }

  Instellingen inst;
  ModelKlok klok;
  BlokMdi mdi;
  BlokLokDiensten diensten;
  BlokLok lok;
  TBlok* blok = nullptr;
  TBlok* ander = nullptr;
};

}  // namespace

TEST_F(BlokCyclus, FreeTimeEndsWhenItRunsOutOrIsSwitchedOff) {
  u_varfil::TFileAclo actie;
  blok->MinVrijeTijd = 1000;
  blok->MaakVrij();
  blok->Cyclus();
  EXPECT_NE(blok->VrijNa, 0);
  klok.Verder(999);
  blok->Cyclus();
  EXPECT_NE(blok->VrijNa, 0);
  // Its logical action switches the free time off: cleared in the next cycle.
  blok->ActieGeenVrijeTijd = &actie;
  actie.waarde = true;
  blok->Hertekenen = false;
  blok->Cyclus();
  EXPECT_EQ(blok->VrijNa, 0);
  EXPECT_TRUE(blok->Hertekenen);

  actie.waarde = false;
  blok->MaakVrij();
  klok.Verder(1000);
  blok->Cyclus();
  EXPECT_EQ(blok->VrijNa, 0);
}

TEST_F(BlokCyclus, FollowMarkStaysOnlyWhileTheDrivingWindowFollowsTheLocomotive) {
  struct Geval {
    const char* naam;
    bool volgen;
    bool vensterLok;
    bool blijft;
  };
  for (const Geval& g : std::vector<Geval>{{"following", true, true, true},
                                           {"not following", false, true, false},
                                           {"other window", true, false, false}}) {
    SCOPED_TRACE(g.naam);
    blok->Lok = lok.Rij();
    blok->KnipperenLok = true;
    mdi.treinVolgen = g.volgen;
    mdi.rijvensterLok = g.vensterLok ? lok.Rij() : nullptr;
    blok->Cyclus();
    EXPECT_EQ(blok->KnipperenLok, g.blijft);
  }
}

TEST_F(BlokCyclus, SidingGroupLocomotiveIsForgottenWhenItLeftOrIsGone) {
  blok->OpstelSpoor = NepGroep();
  mdi.groepBlokken = {blok, ander};
  lok.huidig = ander;
  blok->GroepLok = lok.Rij();
  blok->Cyclus();
  EXPECT_EQ(blok->GroepLok, lok.Rij());
  lok.huidig = mdi.NieuwBlok(3, 30);   // left the group
  blok->Cyclus();
  EXPECT_EQ(blok->GroepLok, nullptr);

  // A run record that is no longer active is dropped without asking the
  // engine about it (it may have been freed).
  BlokLok weg;
  weg.huidig = ander;
  blok->GroepLok = weg.Rij();
  blok->Cyclus();
  EXPECT_EQ(blok->GroepLok, nullptr);
  // Without a group the mark goes as well.
  blok->OpstelSpoor = nullptr;
  lok.huidig = ander;
  blok->GroepLok = lok.Rij();
  blok->Cyclus();
  EXPECT_EQ(blok->GroepLok, nullptr);
}

TEST_F(BlokCyclus, PartnerLocomotiveDepartsEarlyWhenTheFreeLengthRunsShort) {
  u_varfil::TFileBdyn regel;
  regel.percdoorrijden = 50;
  blok->Lengte = 100;
  ander->Lengte = 200;   // half of the pair: 150 cm
  blok->ZetPartner(ander, &regel);
  ander->Lok = lok.Rij();
  lok.automatisch = true;
  struct Geval {
    const char* naam;
    int vrij;
    bool automatisch, rijdend;
    int perc;
    int vertrek;
  };
  for (const Geval& g : std::vector<Geval>{{"short", 149, true, false, 50, 1},
                                           {"enough", 150, true, false, 50, 0},
                                           {"manual", 10, false, false, 50, 0},
                                           {"running", 10, true, true, 50, 0},
                                           {"no percentage", 10, true, false, 0, 0}}) {
    SCOPED_TRACE(g.naam);
    lok.vertrektijdGezet = 0;
    mdi.vrijeLengte = g.vrij;
    lok.automatisch = g.automatisch;
    lok.rijdend = g.rijdend;
    regel.percdoorrijden = static_cast<uint8_t>(g.perc);
    blok->ControleerPartner();
    EXPECT_EQ(lok.vertrektijdGezet, g.vertrek);
  }
}

TEST_F(BlokCyclus, AspectFourWithdrawsTheReservationsOfALocomotiveElsewhere) {
  blok->Lok = lok.Rij();
  lok.functieVoorwaarde = false;
  lok.huidig = ander;
  lok.volgend = blok;
  lok.besturingsStatus = 2;
  blok->ZetSeinStand(4);
  ASSERT_EQ(lok.vrijgegevenTot.size(), 1u);
  EXPECT_EQ(lok.vrijgegevenTot[0], blok);
  EXPECT_EQ(blok->SeinStand, 4);
  // The same aspect again changes nothing and withdraws nothing.
  blok->ZetSeinStand(4);
  EXPECT_EQ(lok.vrijgegevenTot.size(), 1u);

  struct Geval {
    const char* naam;
    bool voorwaarde;
    bool huidigIsBlok;
    uint8_t status;
    bool volgendIsBlok;
    bool gekoppeld;
    size_t vrijgaven;
  };
  for (const Geval& g : std::vector<Geval>{
           {"condition holds", true, false, 2, true, false, 0},
           {"its current block", false, true, 2, false, false, 0},
           {"just its next block", false, false, 1, true, false, 0},
           {"beyond its next block", false, false, 1, false, false, 1},
           {"linked to its current block", false, false, 2, false, true, 0}}) {
    SCOPED_TRACE(g.naam);
    lok.vrijgegevenTot.clear();
    lok.functieVoorwaarde = g.voorwaarde;
    lok.huidig = g.huidigIsBlok ? blok : ander;
    lok.besturingsStatus = g.status;
    lok.volgend = g.volgendIsBlok ? blok : nullptr;
    ander->Gekoppeld.clear();
    if (g.gekoppeld) ander->Gekoppeld.push_back({"-1", u_varrdn::TGekoppeldItem(blok)});
    blok->ZetSeinStand(1);
    blok->ZetSeinStand(4);
    EXPECT_EQ(lok.vrijgegevenTot.size(), g.vrijgaven);
  }
}

TEST_F(BlokCyclus, CrossingLightsWithdrawReservationsOnTheirFirstFlag) {
  blok->ZetOverwegStand();   // no crossing control: nothing
  u_varfil::TFileKpnt overweg;
  blok->Overweg = &overweg;
  blok->Lok = lok.Rij();
  lok.functieVoorwaarde = false;
  lok.huidig = ander;
  lok.besturingsStatus = 2;
  blok->ZetOverwegStand();   // flags unchanged
  EXPECT_TRUE(lok.vrijgegevenTot.empty());
  overweg.vlaggen[1] = true;
  blok->ZetOverwegStand();   // only the second flag
  EXPECT_TRUE(blok->OverwegVlag2);
  EXPECT_TRUE(lok.vrijgegevenTot.empty());
  overweg.vlaggen[0] = true;
  blok->ZetOverwegStand();
  EXPECT_EQ(lok.vrijgegevenTot.size(), 1u);
  blok->ZetOverwegStand();
  EXPECT_EQ(lok.vrijgegevenTot.size(), 1u);
  // A locomotive in this block keeps its reservations.
  overweg.vlaggen[0] = false;
  blok->ZetOverwegStand();
  lok.huidig = blok;
  overweg.vlaggen[0] = true;
  blok->ZetOverwegStand();
  EXPECT_EQ(lok.vrijgegevenTot.size(), 1u);
}

TEST_F(BlokCyclus, FreeStateArbitrationGivesTheHighestValueTheBlock) {
  // Outside the window every request is answered true.
  EXPECT_TRUE(blok->IsWdqVrij(3));
  // The block has just become free: a window of 500 ms.
  blok->WdqTijd = u_varia::TickNu + 500;
  blok->WdqWaarde = -1;
  EXPECT_FALSE(blok->IsWdqVrij(3));
  klok.Verder(10);
  EXPECT_FALSE(blok->IsWdqVrij(5));
  klok.Verder(300);
  EXPECT_FALSE(blok->IsWdqVrij(3));   // the lower value keeps losing
  EXPECT_TRUE(blok->IsWdqVrij(5));    // window nearly passed, 25 ms after its request
  EXPECT_EQ(blok->WdqTijd, 0);
  EXPECT_EQ(blok->WdqWaarde, -1);
  EXPECT_TRUE(blok->IsWdqVrij(3));    // after the reset: free for everyone

  // Too early in the window the winner still waits.
  blok->WdqTijd = u_varia::TickNu + 500;
  EXPECT_FALSE(blok->IsWdqVrij(2));
  klok.Verder(100);
  EXPECT_FALSE(blok->IsWdqVrij(2));
  klok.Verder(200);
  EXPECT_TRUE(blok->IsWdqVrij(2));
}

TEST_F(BlokCyclus, ArbitrationOnAClockBeyondThirtyTwoBits) {
  klok.Verder(3'000'000'000u);
  blok->WdqTijd = u_varia::TickNu + 500;
  EXPECT_FALSE(blok->IsWdqVrij(1));
  klok.Verder(600);
  EXPECT_TRUE(blok->IsWdqVrij(7));
}
