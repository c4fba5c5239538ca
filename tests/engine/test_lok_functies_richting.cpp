// Direction and light of a run record: the light by mode and direction,
// reversing, whether a locomotive may reverse, and the decoder direction at
// the start and end of a run.
#include <gtest/gtest.h>

#include "functiehulp.h"
#include "u_lok_model.h"

namespace {

constexpr uint8_t kMarklin = 2;
constexpr uint8_t kIntellibox = 6;
constexpr uint8_t kDinamo = 7;
constexpr uint8_t kEditsPro = 8;
constexpr uint8_t kEcos = 10;

class Richting : public testhulp::FunctieTest {
 protected:
  void SetUp() override {
    FunctieTest::SetUp();
    rij_.LichtAansturen = true;
    rij_.NaamAdres = "(3) Ns1200";
  }
  u_lok::TLokRij rij_;
};

TEST_F(Richting, TheLightFollowsModeAndDirection) {
  struct Geval {
    uint8_t modus;
    bool vooruit, aan, uitgang;
  };
  const Geval gevallen[] = {
      {0, true, true, true},   {0, false, true, true},  {1, true, true, true},  {1, false, true, false},
      {2, true, true, false},  {2, false, true, true},  {3, true, true, false}, {0, true, false, false},
  };
  for (const Geval& g : gevallen) {
    for (bool vooraf : {false, true}) {
      u_lok::TLokRij rij;
      rij.LichtAansturen = true;
      rij.LichtModus = g.modus;
      rij.Vooruit = g.vooruit;
      rij.LichtUitgang() = vooraf;
      u_lok::ZetLicht(rij, g.aan);
      EXPECT_EQ(rij.LichtStand, g.aan);
      EXPECT_EQ(rij.LichtUitgang(), g.uitgang) << int(g.modus) << g.vooruit << g.aan;
      // The command is marked only when the output changed.
      EXPECT_EQ(rij.Versturen(), vooraf != g.uitgang) << int(g.modus) << g.vooruit << g.aan << vooraf;
    }
  }
}

TEST_F(Richting, WithoutLightControlTheLightIsNeverWanted) {
  rij_.LichtAansturen = false;
  u_lok::ZetLicht(rij_, true);
  EXPECT_FALSE(rij_.LichtStand);
  EXPECT_FALSE(rij_.LichtUitgang());
  // A telex coupler on function 0 is driven by the light commands.
  rij_.Telex() = true;
  u_lok::ZetLicht(rij_, true);
  EXPECT_TRUE(rij_.LichtUitgang());
}

TEST_F(Richting, WhichCommandCarriesTheLight) {
  u_lok::TLokRij leider, volger;
  leider.TractieRol = 1;
  leider.Tractie = {&volger};
  volger.TractieRol = 2;
  volger.Leider = &leider;
  volger.LichtAansturen = leider.LichtAansturen = true;

  // DINAMO: the coupled locomotive's light goes with its leader's command;
  // before version 30 the light output is sent on its own as well.
  u_varia::DigitaalSysteem = kDinamo;
  u_varia::DinVersie = 21;
  u_lok::ZetLicht(volger, true);
  EXPECT_FALSE(volger.Versturen());
  EXPECT_TRUE(leider.Versturen());
  EXPECT_TRUE(leider.Zenden2);

  // Elsewhere each has its own; a leader with coupled units always sends.
  u_varia::DigitaalSysteem = 1;
  leider.Versturen() = false;
  u_lok::ZetLicht(volger, false);
  EXPECT_TRUE(volger.Versturen());
  EXPECT_FALSE(leider.Versturen());
  leider.LichtUitgang() = true;
  u_lok::ZetLicht(leider, true);
  EXPECT_TRUE(leider.Versturen());
}

TEST_F(Richting, LightOnWhenStartingToMove) {
  struct Geval {
    bool doorActie, uitBijStil, lichtStand, hand, automatisch, aan;
  };
  const Geval gevallen[] = {
      {false, true, false, false, false, true},
      {false, false, true, false, false, true},
      {false, false, false, false, false, false},   // its light is off and stays off
      {true, true, false, false, false, false},     // switched by an action in this cycle
      {false, true, false, true, false, false},     // a hand controller drives it
      {false, true, false, true, true, true},       // ... but it runs automatically
  };
  u_varfil::TFileHand hand;
  for (const Geval& g : gevallen) {
    u_lok::TLokRij rij;
    rij.LichtAansturen = true;
    rij.LichtDoorActie = g.doorActie;
    rij.LichtUitBijStilstand = g.uitBijStil;
    rij.LichtStand = g.lichtStand;
    rij.Handregelaar = g.hand ? &hand : nullptr;
    rij.Automatisch = g.automatisch;
    u_lok::LichtAanBijRijden(rij);
    EXPECT_EQ(rij.LichtUitgang(), g.aan) << g.doorActie << g.uitBijStil << g.lichtStand << g.hand << g.automatisch;
  }
}

TEST_F(Richting, ReversingWithForwardOnlyLight) {
  rij_.LichtModus = 1;
  u_lok::ZetLicht(rij_, true);
  ASSERT_TRUE(rij_.LichtUitgang());
  u_lok::KeerRichting(rij_);
  EXPECT_FALSE(rij_.Vooruit);
  EXPECT_FALSE(rij_.LichtUitgang());
  u_lok::KeerRichting(rij_);
  EXPECT_TRUE(rij_.Vooruit);
  EXPECT_TRUE(rij_.LichtUitgang());
}

TEST_F(Richting, ReversingCarriesEverythingThatDependsOnTheDirection) {
  u_varrdn::TBlok* blok = Blok(1);
  rij_.HuidigBlok = blok;
  rij_.BlokAfstand = 12.5;
  rij_.BlokTijd = 4000;
  rij_.RichtingAfhankelijk = true;
  Functie(rij_, 'A', 2).Richting() = 1;
  Functie(rij_, 'B', 6);
  // The rule of event 141 "Verandering van rijrichting" switches B on.
  u_lok::TUitFunctie& r = u_lok::GeefUitFunctie(rij_, "*");
  r.Gebeurtenissen[10].Letters = "B";
  r.Gebeurtenissen[10].Codes = "A";
  u_varia::VirtKeren = true;

  u_lok::KeerRichting(rij_);
  EXPECT_FALSE(rij_.Vooruit);
  EXPECT_TRUE(rij_.FunctiesGewijzigd);
  EXPECT_TRUE(rij_.Versturen());
  EXPECT_EQ(rij_.FunctieUitgangen(), "A0B0");
  EXPECT_EQ(rij_.BlokAfstand, -12.5);
  EXPECT_EQ(rij_.BlokTijd, -4000);
  EXPECT_EQ(diensten_.beperkingen, 1);
  EXPECT_EQ(diensten_.crashRegels, 1);
  EXPECT_EQ(diensten_.oproepen, std::vector<std::string>{"pijlen"});
  EXPECT_EQ(Gepland(rij_), std::vector<std::string>{"Ba+0"});
  // No toggle on a system that sets the direction itself.
  EXPECT_EQ(rij_.Keertijd, u_tick::kNietGewapend);

  // The block switches the light off and the locomotive does so standing:
  // reversing does not switch it on.
  blok->LichtUit = true;
  rij_.LichtUitBijStilstand = true;
  u_lok::ZetLicht(rij_, false);
  u_lok::KeerRichting(rij_);
  EXPECT_FALSE(rij_.LichtUitgang());
  blok->LichtUit = false;
  u_lok::KeerRichting(rij_);
  EXPECT_TRUE(rij_.LichtUitgang());
}

TEST_F(Richting, ALeaderWithOneUnitAtTheFrontTakesTheFront) {
  u_lok::TLokRij volger;
  rij_.TractieRol = 1;
  rij_.Tractie = {&volger};
  volger.TractieRol = 2;
  volger.Leider = &rij_;
  volger.VoorsteLoc() = 1;
  u_lok::KeerRichting(rij_);
  EXPECT_FALSE(rij_.Vooruit);
  EXPECT_FALSE(volger.Vooruit);
  EXPECT_EQ(rij_.VoorsteLoc(), 1);
  EXPECT_EQ(volger.VoorsteLoc(), 0);
  u_lok::KeerRichting(rij_);
  EXPECT_EQ(rij_.VoorsteLoc(), 0);
  EXPECT_EQ(volger.VoorsteLoc(), 1);
  // With two units nobody moves to the front.
  u_lok::TLokRij tweede;
  rij_.Tractie.push_back(&tweede);
  u_lok::KeerRichting(rij_);
  EXPECT_EQ(rij_.VoorsteLoc(), 0);
  EXPECT_EQ(volger.VoorsteLoc(), 1);
}

TEST_F(Richting, MayReverse) {
  u_varfil::TFileBtyp geenKeren;
  geenKeren.magkeren = false;
  struct Geval {
    const char* naam;
    bool treinstel, trekDuw;
    int blok;              // 0 none, 1 a block, 2 a block whose type forbids it
    bool alleLocs;         // the block's own reversing setting
    bool routeStap;        // the current fixed-route step allows it
    bool beperking;        // a restriction allows it towards the next block
    bool volgend;
    bool mag;
  };
  const Geval gevallen[] = {
      {"treinstel", true, false, 0, false, false, false, false, true},
      {"trek-duw", false, true, 1, false, false, false, false, true},
      {"gewone loc", false, false, 0, false, false, false, false, false},
      {"bloktype verbiedt", true, false, 2, false, false, false, false, false},
      {"blok laat iedereen keren", false, false, 2, true, false, false, false, true},
      {"stap van vaste route", false, false, 1, false, true, false, false, true},
      {"beperking naar volgend blok", false, false, 1, false, false, true, true, true},
      {"beperking zonder volgend blok", false, false, 1, false, false, true, false, false},
      {"beperking zonder blok", false, false, 0, false, false, true, true, false},
  };
  u_varfil::TFileDvhe route;
  for (const Geval& g : gevallen) {
    u_lok::TLokRij rij;
    rij.TreinStel = g.treinstel;
    rij.TrekDuw = g.trekDuw;
    u_varrdn::TBlok* blok = g.blok ? Blok(static_cast<int>(mdi_.Blokken.size()) + 1) : nullptr;
    if (blok) blok->BlokType = g.blok == 2 ? &geenKeren : nullptr;
    if (blok) blok->AlleLocsKeren = g.alleLocs;
    if (g.routeStap) {
      rij.VasteRoute = &route;
      rij.VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>(1);
      (*rij.VasteRouteStappen)[0].BlokID = blok ? blok->Id : 0;
      (*rij.VasteRouteStappen)[0].MagKeren = true;
    }
    diensten_.kerenToegestaan = g.beperking;
    EXPECT_EQ(u_lok::MagKeren(rij, blok, g.volgend ? Blok(99) : nullptr), g.mag) << g.naam;
  }
}

TEST_F(Richting, ALeaderMayReverseOnlyWithUnitsThatCan) {
  u_lok::TLokRij volger;
  rij_.TreinStel = true;
  rij_.TractieRol = 1;
  rij_.Tractie = {&volger};
  EXPECT_FALSE(u_lok::MagKeren(rij_, nullptr, nullptr));
  volger.TrekDuw = true;
  EXPECT_TRUE(u_lok::MagKeren(rij_, nullptr, nullptr));
  // The engine's hook answers the same.
  u_lok::ZetLokDiensten(nullptr);
  EXPECT_TRUE(u_lok::LokDiensten().MagKeren(rij_, nullptr));
}

// ---- Toggling command stations ----

TEST_F(Richting, MarklinTogglesAtOnceAndMovesTheNextReversalTime) {
  u_varia::DigitaalSysteem = kMarklin;
  u_varia::MarklinMintKeer = 500;
  u_lok::KeerRichting(rij_);
  const int64_t eerste = u_tick::GeefTickCount();
  EXPECT_EQ(rij_.Keertijd, eerste + 500);
  Verder(100);
  u_lok::KeerRichting(rij_);
  EXPECT_EQ(diensten_.keerMomenten, (std::vector<int64_t>{eerste, eerste + 100}));
  EXPECT_EQ(rij_.Keertijd, eerste + 600);
  EXPECT_EQ(mdi_.locOpdrachten, 2);
  EXPECT_EQ(wachten_, 0);
  // Without communication nothing is toggled, but the time moves on.
  mdi_.communicatie = false;
  Verder(100);
  u_lok::KeerRichting(rij_);
  EXPECT_EQ(diensten_.keerMomenten.size(), 2u);
  EXPECT_EQ(rij_.Keertijd, eerste + 700);
}

TEST_F(Richting, EditsProWaitsForTheReversalTimeButNeverLongerThanItsMinimum) {
  u_varia::DigitaalSysteem = kEditsPro;
  u_varia::EpMinKeer = 300;
  rij_.Protocol = "epo";
  struct Geval {
    const char* naam;
    int64_t keertijd;       // relative to now; INT64_MAX not armed
    int64_t toggleNa;       // ms after now at which the toggle goes out
  };
  const Geval gevallen[] = {
      {"niet gewapend", INT64_MAX, 0},
      {"voorbij", -1, 0},
      {"over 100 ms", 100, 102},
      {"ver weg", int64_t{1} << 40, 300},   // would have hung the program
  };
  for (const Geval& g : gevallen) {
    diensten_.keerMomenten.clear();
    centrale_.opdrachten.clear();
    rij_.Keertijd = g.keertijd == INT64_MAX ? u_tick::kNietGewapend : Nu() + g.keertijd;
    const int64_t start = u_tick::GeefTickCount();
    u_lok::KeerRichting(rij_);
    ASSERT_EQ(diensten_.keerMomenten.size(), 1u) << g.naam;
    EXPECT_GE(diensten_.keerMomenten[0] - start, g.toggleNa) << g.naam;
    EXPECT_LE(diensten_.keerMomenten[0] - start, g.toggleNa + 2) << g.naam;
    // After a wait the command goes out first, with the cycle time brought up to date.
    EXPECT_EQ(centrale_.opdrachten.size(), g.keertijd >= 0 && g.keertijd != INT64_MAX ? 1u : 0u) << g.naam;
    EXPECT_EQ(rij_.Keertijd, diensten_.keerMomenten[0] + 300) << g.naam;
    Verder(1000);
  }
}

TEST_F(Richting, IntelliboxTogglesOnlyWithAToggleProtocolOutsideLoconetMode) {
  u_varia::DigitaalSysteem = kIntellibox;
  u_varia::IbMinKeer = 250;
  u_lok::KeerRichting(rij_);
  EXPECT_TRUE(diensten_.keerMomenten.empty());
  rij_.IbKeerProtocol = true;
  diensten_.loconetGereed = true;
  u_lok::KeerRichting(rij_);
  EXPECT_TRUE(diensten_.keerMomenten.empty());
  diensten_.loconetGereed = false;
  u_lok::KeerRichting(rij_);
  EXPECT_EQ(diensten_.keerMomenten.size(), 1u);
  EXPECT_EQ(rij_.Keertijd, diensten_.keerMomenten[0] + 250);
}

// ---- Direction at the start and end of a run ----

TEST_F(Richting, StartStopAppliesToReversedLocomotivesOfTogglingSystems) {
  struct Geval {
    uint8_t systeem;
    const char* protocol;
    bool vooruit, actief, keerProtocol, ibVooruit;
    bool geldt;
  };
  const Geval gevallen[] = {
      {kMarklin, "", false, true, false, false, true},
      {kMarklin, "", true, true, false, false, false},     // forward: nothing to do
      {kMarklin, "", false, false, false, false, false},   // no command station
      {1, "", false, true, false, false, false},           // sets the direction itself
      {kEditsPro, "EPO", false, true, false, false, true},
      {kEditsPro, "EP", false, true, false, false, false},
      {kEcos, "mm2", false, true, false, false, true},
      {kEcos, "DCC", false, true, false, false, false},
      {kIntellibox, "", false, true, false, true, true},
      {kIntellibox, "", false, true, true, false, true},
      {kIntellibox, "", false, true, false, false, false},
  };
  for (const Geval& g : gevallen) {
    u_varia::DigitaalSysteem = g.systeem;
    u_varia::IbVooruit = g.ibVooruit;
    diensten_.centraleActief = g.actief;
    u_lok::TLokRij rij;
    rij.Protocol = g.protocol;
    rij.Vooruit = g.vooruit;
    rij.IbKeerProtocol = g.keerProtocol;
    centrale_.opdrachten.clear();
    EXPECT_EQ(u_lok::ZetRichtingBijStartStop(rij, false), g.geldt) << int(g.systeem) << g.protocol;
    EXPECT_EQ(rij.Vooruit, g.vooruit) << int(g.systeem);
    EXPECT_EQ(!centrale_.opdrachten.empty(), g.geldt) << int(g.systeem) << g.protocol;
  }
}

TEST_F(Richting, StartStopSequences) {
  struct Geval {
    uint8_t systeem;
    const char* protocol;
    bool keerProtocol, start, stappenControle;
    std::vector<bool> richtingen;        // the direction of each command sent
    std::vector<std::string> oproepen;
  };
  const Geval gevallen[] = {
      {kMarklin, "", false, false, false, {false, false}, {"interface", "keer", "interface", "interface"}},
      {kEditsPro, "EPO", false, true, false, {false, false}, {"keer"}},
      {kEcos, "MM1", false, false, false, {false, true}, {}},
      {kEcos, "MM1", false, true, false, {false, false}, {}},
      {kIntellibox, "", false, false, true, {true}, {"stappen", "ib"}},
      {kIntellibox, "", true, false, false, {false, false}, {"keer", "ib"}},
  };
  for (const Geval& g : gevallen) {
    u_varia::DigitaalSysteem = g.systeem;
    u_lok::TLokRij rij;
    rij.Protocol = g.protocol;
    rij.Vooruit = false;
    rij.IbKeerProtocol = g.keerProtocol;
    rij.StappenControle() = g.stappenControle;
    centrale_.opdrachten.clear();
    diensten_.oproepen.clear();
    ASSERT_TRUE(u_lok::ZetRichtingBijStartStop(rij, g.start)) << int(g.systeem);
    std::vector<bool> richtingen;
    for (const auto& o : centrale_.opdrachten) richtingen.push_back(o.vooruit);
    EXPECT_EQ(richtingen, g.richtingen) << int(g.systeem) << g.protocol << g.start;
    EXPECT_EQ(diensten_.oproepen, g.oproepen) << int(g.systeem) << g.protocol << g.start;
    EXPECT_FALSE(rij.Vooruit);
    EXPECT_TRUE(mdi_.log.empty());
    Verder(1000);
  }
}

TEST_F(Richting, APendingCommandIsGivenUpAfterTheDeadline) {
  u_varia::DigitaalSysteem = kMarklin;
  rij_.Vooruit = false;
  // Märklin holds every command back until NietVoor: here never.
  rij_.NietVoor = u_tick::kNietGewapend;
  const int64_t start = u_tick::GeefTickCount();
  EXPECT_TRUE(u_lok::ZetRichtingBijStartStop(rij_, false));
  EXPECT_TRUE(centrale_.opdrachten.empty());
  // Two sends, each given up after its deadline.
  ASSERT_EQ(mdi_.log.size(), 2u);
  EXPECT_NE(mdi_.log[0].find("(3) Ns1200"), std::string::npos);
  const int64_t duur = u_tick::GeefTickCount() - start;
  EXPECT_GE(duur, 2 * u_lok::kStartStopDeadline);
  EXPECT_LE(duur, 2 * (u_lok::kStartStopDeadline + u_lok::kWachtStap));
  EXPECT_FALSE(rij_.Vooruit);
}

TEST_F(Richting, TheEngineAndTheModelReverseThroughTheRealOperation) {
  u_lok::ZetLokDiensten(nullptr);
  u_lok::LokDiensten().ZetLicht(rij_, true);
  EXPECT_TRUE(rij_.LichtUitgang());
  u_lok::TModelLokDiensten model;
  model.KeerRichting(&rij_);
  EXPECT_FALSE(rij_.Vooruit);
  model.KeerRichting(nullptr);
}

}  // namespace
