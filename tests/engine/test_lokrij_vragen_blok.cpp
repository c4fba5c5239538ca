// Blocks, occupancy points and routes of the model asking the engine about
// their locomotive: what went wrong while the engine gave the model's inert
// defaults (every train standing, none active, no function condition, the
// train length fixed), shown on a small model with real run records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modelblok.h"
#include "u_lok.h"
#include "u_lok_automatisch.h"
#include "u_lok_model.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_wisselstraat.h"

namespace {

using testhulp::ModelBlok;

// A model with the engine's answers in place; the settings it changes are
// put back afterwards.
class LokVragenBlok : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varrdn::f_mdi = &model;
    u_varrdn::ZetLokDiensten(&diensten);
    u_varia::VertraagBzt = 0;
    u_varia::TestModus = true;
  }
  void TearDown() override {
    u_varrdn::ZetLokDiensten(nullptr);
    u_varrdn::f_mdi = nullptr;
    u_varia::VertraagBzt = vertraagBzt;
    u_varia::TestModus = testModus;
    u_varia::SpookTrein = spookTrein;
    u_varia::SpookVt = spookVt;
    u_varia::SpookActief = spookActief;
    u_varia::SpookUitg = spookUitg;
    u_varia::SpookNood = spookNood;
    u_varia::DigitaalSysteem = systeem;
    u_varia::TickNu = tickNu;
  }

  const uint16_t vertraagBzt = u_varia::VertraagBzt;
  const bool testModus = u_varia::TestModus;
  const uint8_t spookTrein = u_varia::SpookTrein;
  const bool spookVt = u_varia::SpookVt;
  const bool spookActief = u_varia::SpookActief;
  const bool spookUitg = u_varia::SpookUitg;
  const bool spookNood = u_varia::SpookNood;
  const uint8_t systeem = u_varia::DigitaalSysteem;
  const int64_t tickNu = u_varia::TickNu;

  u_varrdn::TMdiModel model;
  u_lok::TModelLokDiensten diensten;
};

// A reserved block whose own train reports on its point: a train that moves
// there is on its way, one that stands there is a ghost (with "spookuitg").
TEST_F(LokVragenBlok, AMovingTrainInItsOwnBlockIsNoGhost) {
  u_varia::SpookTrein = 1;
  u_varia::SpookVt = true;
  u_varia::SpookActief = true;
  u_varia::SpookUitg = true;
  u_varia::SpookNood = false;
  struct Geval {
    uint8_t stap;
    bool spook;
  };
  for (const Geval g : {Geval{5, false}, Geval{0, true}}) {
    SCOPED_TRACE(g.stap);
    u_varrdn::TBlok* vorig = ModelBlok(model, 2);
    u_varrdn::TBlok* blok = ModelBlok(model, 3);
    u_lok::TLokRij rij;
    rij.VorigBlok = vorig;
    rij.HuidigBlok = blok;
    rij.Automatisch = true;
    rij.Stap = g.stap;
    blok->Status = 1;
    blok->Lok = &rij;
    u_varrdn::TBezet punt;
    punt.Nummer = 9;
    punt.VoegItemToe(blok, false);
    punt.ZetBezet(true);
    EXPECT_EQ(blok->Knipperen, g.spook);
    blok->Lok = nullptr;
  }
}

// A red road light (aspect 4) takes the reservation of a vehicle without a
// function condition back to its block; a vehicle whose condition holds (its
// flashing light on) keeps its way.
TEST_F(LokVragenBlok, ARedRoadLightTakesBackTheReservationUnlessTheConditionHolds) {
  for (const bool voorwaarde : {false, true}) {
    SCOPED_TRACE(voorwaarde);
    u_varrdn::TBlok* a = ModelBlok(model, 1);
    u_varrdn::TBlok* b = ModelBlok(model, 2);
    u_varrdn::TBlok* c = ModelBlok(model, 3);
    u_varrdn::TBlok* d = ModelBlok(model, 4);
    u_lok::TLokRij rij;
    rij.HuidigBlok = a;
    rij.VolgendBlok = b;
    rij.GereserveerdeBlokken = {c, d};
    if (voorwaarde) rij.FunctieVoorwaarde = "-Z";   // holds while function Z is off
    for (u_varrdn::TBlok* x : {b, c, d}) x->Lok = &rij;
    a->Lok = &rij;
    c->ZetSeinStand(4);
    if (voorwaarde)
      EXPECT_EQ(rij.GereserveerdeBlokken, (std::vector<u_varrdn::TBlok*>{c, d}));
    else
      EXPECT_EQ(rij.GereserveerdeBlokken, std::vector<u_varrdn::TBlok*>{c});
    for (u_varrdn::TBlok* x : {a, b, c, d}) x->Lok = nullptr;
  }
}

// DINAMO: a route whose block card is in the module chain of an active
// locomotive is refused with the card's number; a record no longer among
// the main window's locomotives does not hold the card.
TEST_F(LokVragenBlok, ABlockCardInUseByAnActiveLocomotiveRefusesTheRoute) {
  u_varia::DigitaalSysteem = 7;
  u_varrdn::TBlok* van = ModelBlok(model, 1);
  u_varrdn::TBlok* naar = ModelBlok(model, 2);
  auto* herkomst = new u_varrdn::TBlokHerkomst;
  van->Herkomsten.emplace_back(herkomst);
  auto* uitgang = new u_varrdn::TBlokUitgang;
  herkomst->Uitgangen.emplace_back(uitgang);
  uitgang->Naar = naar;
  auto straat = std::make_unique<u_varrdn::TWisselStraat>();
  straat->Nummer = 1;
  uitgang->Wisselstraten.push_back(std::move(straat));
  uitgang->Gekozen = 0;
  u_varrdn::TBezetmelder eigen, kaart;
  kaart.Nummer = 5;
  uitgang->Blokkaarten.push_back({1, &eigen, &kaart, false});

  u_lok::TLokRij rij, vrager;
  rij.DinamoModules = {&kaart};
  EXPECT_EQ(u_varrdn::GeefBlokkaartTekst(uitgang, &vrager), "");
  model.LokRijen = {&rij, &vrager};
  EXPECT_EQ(u_varrdn::GeefBlokkaartTekst(uitgang, &vrager), " (bk5)");
  model.LokRijen.clear();
  uitgang->Blokkaarten.clear();
}

// A train passing a measuring point: its length is measured from the driven
// distance only when that distance is counted (the km/h table), and applied
// only when its length is not fixed.
TEST_F(LokVragenBlok, TheMeasuredLengthIsAppliedToAFreeKmhTrain) {
  struct Geval {
    uint8_t modus;
    bool vast;
    int lengte;
  };
  const Geval gevallen[] = {{1, false, 100}, {1, true, 80}, {2, false, 80}};
  int nummer = 5;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(testing::Message() << int(g.modus) << " " << g.vast);
    u_varrdn::TBlok* blok = ModelBlok(model, nummer++);
    u_varfil::TFileLmet def;
    def.omschrijving = "Meetrail";
    def.findloc = std::to_string(blok->Id);
    def.lengterail = 100;   // mm
    u_varrdn::TBezet punt;
    ASSERT_TRUE(punt.ControleerLengteMetingen(&def));
    u_lok::TLokRij rij;
    rij.HuidigBlok = blok;
    rij.SnelheidsModus = g.modus;
    rij.LokData2 = g.vast;
    rij.TreinLengte = 80;
    rij.Kilometers = 0;
    blok->Lok = &rij;
    blok->MeetKlaar = true;
    punt.ZetBezet(true);
    // 110 cm of the model driven over the point: 100 cm besides the rail.
    rij.Kilometers += 110 * u_varia::SnelSchaalDeler() / 100000.0;
    punt.ZetBezet(false);
    EXPECT_EQ(rij.TreinLengte, g.lengte);
    EXPECT_EQ(punt.MeetLok, nullptr);
    blok->Lok = nullptr;
  }
}

// A block's hold time (a road crossing in a series) keeps its locomotive from
// starting until it has passed.
TEST_F(LokVragenBlok, AHoldTimeOfTheBlockDelaysTheStart) {
  u_varrdn::TBlok* blok = ModelBlok(model, 1);
  u_varrdn::TBlok* volgend = ModelBlok(model, 2);
  u_lok::TLokRij rij;
  rij.HuidigBlok = blok;
  rij.VolgendBlok = volgend;
  rij.RouteGezet = true;
  blok->Lok = &rij;
  u_varia::TickNu = 10000;
  ASSERT_TRUE(u_lok::IsStartKlaar(&rij));
  blok->ZetWachtEinde(4000);
  EXPECT_FALSE(u_lok::IsStartKlaar(&rij));
  u_varia::TickNu = 14000;
  EXPECT_TRUE(u_lok::IsStartKlaar(&rij));
  blok->Lok = nullptr;
}

}  // namespace

namespace {

// A locomotive expected in a free block is put into it with its destination,
// but not a trailing unit of a multiple traction: it runs with its leader.
TEST_F(LokVragenBlok, AnExpectedLocomotiveIsPutIntoTheBlockUnlessItTrails) {
  for (const uint8_t rol : {uint8_t{0}, uint8_t{2}}) {
    SCOPED_TRACE(int(rol));
    u_varrdn::TBlok* blok = ModelBlok(model, 10 + rol);
    u_varrdn::TBlok* naar = ModelBlok(model, 20 + rol);
    u_lok::TLokRij rij;
    u_lok::TLokRij leider;
    if (rol == 2) rij.Leider = &leider;
    rij.TractieRol = rol;
    blok->ZetVerwachteLok(&rij, naar);
    EXPECT_EQ(rij.HuidigBlok, rol == 2 ? nullptr : blok);
    EXPECT_EQ(blok->Lok, rol == 2 ? nullptr : &rij);
    EXPECT_EQ(rij.NaarBlok, rol == 2 ? nullptr : naar);
    blok->Lok = nullptr;
    naar->Lok = nullptr;
  }
}

}  // namespace
