// Coupling and uncoupling at fixed-route steps: which locomotive a coupling
// train takes, where the locomotive left behind by uncoupling goes, a route
// whose last step couples, and the refused stop lift just after such a step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "u_lok_model.h"
#include "u_lok_vasteroute.h"
#include "u_lok_volgend.h"
#include "wachthulp.h"

namespace {

using testhulp::WachtTest;

class KoppelStapTest : public WachtTest {
 protected:
  void SetUp() override {
    WachtTest::SetUp();
    // The blocks ask the engine itself to take up an expected locomotive.
    u_varrdn::ZetLokDiensten(&blokLok_);
  }
  void TearDown() override {
    u_varrdn::ZetLokDiensten(nullptr);
    mdi2_.LokRijen.clear();  // the fixture frees its own records
    WachtTest::TearDown();
  }
  std::string Id(const u_varrdn::TBlok* B) { return std::to_string(B->Id); }

  u_lok::TModelLokDiensten blokLok_;
};

// A train that ran into the coupling block stands there bound to it; the
// locomotive it came for is the block's previous one, but only while that
// one still stands there. Once coupled, the block no longer remembers a
// second locomotive.
TEST_F(KoppelStapTest, ACouplingTrainTakesThePreviousLocomotiveOnlyWhileItStillStandsInTheBlock) {
  struct Geval {
    const char* naam;
    bool staatDaar;
  };
  for (const Geval& g : {Geval{"still there", true}, Geval{"gone elsewhere", false}}) {
    SCOPED_TRACE(g.naam);
    const int32_t id = g.staatDaar ? 40 : 140;
    u_varrdn::TBlok* koppel = mdi2_.Blok(id);
    u_varrdn::TBlok* elders = mdi2_.Blok(id + 1);
    u_lok::TLokRij* ander = OpStap(0, "", g.staatDaar ? koppel : elders, 2);
    u_lok::TLokRij* rij = OpStap(11, "A|" + Id(koppel) + "|0|-1|0", koppel);
    ander->DecoderAdres = 3;
    rij->DecoderAdres = 5;
    koppel->Lok = rij;
    koppel->Tractie = ander;

    if (g.staatDaar) {
      EXPECT_EQ(Wacht(*rij), "");
      EXPECT_EQ(ander->TractieRol, 1);
      EXPECT_EQ(rij->TractieRol, 2);
      EXPECT_EQ(koppel->Lok, ander);
      EXPECT_EQ(koppel->GeefTractie(), nullptr);
    } else {
      // The block's memory is stale: no coupling with a train far away.
      EXPECT_EQ(Wacht(*rij), "Stop eerst en zet dan in tractie");
      EXPECT_EQ(ander->TractieRol, 0);
      EXPECT_EQ(rij->TractieRol, 0);
      EXPECT_EQ(rij->HuidigBlok, koppel);
    }
  }
}

// Uncoupling leaves one locomotive in the block the other still holds. It is
// not put in beside it (the leaving train could then never free that block
// and what lies behind it): the block expects it and takes it up, with its
// destination, once it is cleaned; a block already clean takes it at once.
TEST_F(KoppelStapTest, TheLocomotiveLeftBehindIsTakenUpByItsBlockOnceTheOtherHasLeftIt) {
  for (bool schoon : {false, true}) {
    SCOPED_TRACE(schoon ? "another, clean block" : "the block the leaving train holds");
    const int32_t id = schoon ? 160 : 60;
    u_varrdn::TBlok* hier = mdi2_.Blok(id);
    u_varrdn::TBlok* blijf = schoon ? mdi2_.Blok(id + 1) : hier;
    u_varrdn::TBlok* doel = mdi2_.Blok(id + 2);
    u_lok::TLokRij* leider = OpStap(0, "", hier, 2);
    u_lok::TLokRij* knecht = OpStap(0, "", nullptr, 3);
    // Only an active locomotive is taken up by a block.
    mdi2_.LokRijen.push_back(leider);
    mdi2_.LokRijen.push_back(knecht);
    leider->DecoderAdres = 3;
    knecht->DecoderAdres = 5;
    u_lok::TractieHaak().Koppel(*leider, *knecht);
    ASSERT_EQ(leider->TractieRol, 1);
    hier->KoppelLok(leider);
    leider->VasteRouteStap->Rijgedrag = 11;
    leider->VasteRouteStap->VerderAls = "L|0|" + Id(blijf) + "|" + Id(doel) + "|0";
    leider->WachtVoorwaardenActief = true;
    leider->VoorsteLoc() = 1;

    EXPECT_EQ(Wacht(*leider), "");
    EXPECT_EQ(knecht->TractieRol, 0);
    EXPECT_EQ(leider->AfgekoppeldVan(), knecht);
    if (!schoon) {
      EXPECT_EQ(knecht->HuidigBlok, nullptr);
      EXPECT_EQ(hier->VerwachteLok, knecht);
      EXPECT_EQ(hier->VerwachtNaar, doel);
      EXPECT_EQ(hier->Lok, leider);
      // The leader has gone and its block was freed and cleaned.
      hier->MaakVrij();
      EXPECT_EQ(knecht->HuidigBlok, nullptr);
      hier->MaakSchoon();
    }
    EXPECT_EQ(knecht->HuidigBlok, blijf);
    EXPECT_EQ(knecht->NaarBlok, doel);
    EXPECT_EQ(blijf->Lok, knecht);
    EXPECT_EQ(blijf->VerwachteLok, nullptr);
  }
}

// A route whose last step waits (here: to be coupled) ends in a stop; taking
// that step up must not end the route, or its condition is never asked. A
// route that does not end in a stop ends at its last step.
TEST_F(KoppelStapTest, ARouteEndingInACouplingStepKeepsItUntilTheTrainIsCoupled) {
  for (bool eindstop : {true, false}) {
    SCOPED_TRACE(eindstop ? "ends in a stop" : "ends running");
    u_varrdn::TBlok* start = mdi2_.Blok(eindstop ? 70 : 170);
    u_varrdn::TBlok* laatste = mdi2_.Blok(eindstop ? 71 : 171);
    u_lok::TLokRij* rij = OpStap(0, "", start, 2);
    u_varfil::TFileDvre& stap = (*rij->VasteRouteStappen)[1];
    stap.BlokID = laatste->Id;
    stap.Rijgedrag = 11;
    stap.VerderAls = "W|0|0|0|0|0|0|0|0";
    rij->VasteRoute->eindstop = eindstop;
    wacht_.einde = 0;

    u_lok::VolgVasteTreinroute(*rij, laatste);
    if (!eindstop) {
      EXPECT_EQ(rij->VasteRoute, nullptr);
      continue;
    }
    ASSERT_NE(rij->VasteRoute, nullptr);
    EXPECT_EQ(rij->VasteRouteStap, &stap);
    EXPECT_TRUE(u_lok::IsWachtStap(rij));
    EXPECT_EQ(Wacht(*rij), "Wacht op dubbeltractie");
    EXPECT_EQ(wacht_.einde, 0);
    // Another couples onto it; the waiting one leads (the lower address at
    // equal speed) and keeps its place and route.
    u_lok::TLokRij* ander = OpStap(0, "", nullptr, 3);
    rij->DecoderAdres = 3;
    ander->DecoderAdres = 5;
    u_lok::TractieHaak().Koppel(*ander, *rij);
    ASSERT_EQ(rij->TractieRol, 1);
    // Coupled: the condition holds and the route's end is checked.
    EXPECT_EQ(Wacht(*rij), "");
    EXPECT_EQ(wacht_.einde, 1);
  }
}

// Lifting a stop is refused while the train moves away from a step of kind
// 11: the step it came from is the one before the step taken up.
TEST_F(KoppelStapTest, ATrainMovingAwayFromACouplingStepIsKnownByTheStepBeforeTheCurrentOne) {
  struct Geval {
    const char* naam;
    std::vector<uint8_t> gedrag;  // the route's steps
    uint16_t index;               // past the step taken up
    uint8_t stap;                 // speed step
    bool kwamUit;
  };
  const Geval gevallen[] = {
      {"left the coupling step", {11, 0, 0}, 2, 5, true},
      {"left it two steps on", {0, 11, 0, 0}, 3, 5, true},
      {"the coupling step is the current one", {0, 11, 0, 0}, 2, 5, false},
      {"at the first step", {11, 0, 0}, 1, 5, false},
      {"standing after the coupling step", {11, 0, 0}, 2, 0, false},
      {"an ordinary step before", {0, 0, 0}, 2, 5, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_lok::TLokRij* rij = OpStap(0, "", nullptr, 2);
    rij->VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>(g.gedrag.size());
    for (size_t i = 0; i < g.gedrag.size(); ++i) {
      (*rij->VasteRouteStappen)[i].Rijgedrag = g.gedrag[i];
      (*rij->VasteRouteStappen)[i].VerderAls = g.gedrag[i] == 11 ? "A|0" : "";
    }
    rij->VasteRouteIndex = g.index;
    rij->VasteRouteStap = &(*rij->VasteRouteStappen)[g.index - 1u];
    rij->WachtVoorwaardenActief = false;
    rij->Stap = g.stap;
    EXPECT_EQ(u_lok::KwamUitWachtStap(rij), g.kwamUit);
    if (g.stap == 0) continue;
    // Moving: the stop is lifted unless it just came from such a step.
    wacht_.rijdend.insert(rij);
    rij->Wachttijd2 = 4;
    EXPECT_EQ(u_lok::OpheffenStop(rij), !g.kwamUit);
    EXPECT_EQ(rij->Wachttijd2, g.kwamUit ? 4 : 0);
    wacht_.rijdend.erase(rij);
  }
}

}  // namespace
