// Waiting conditions of fixed-route steps, the start actions of a route and
// the reader of route action texts.
#include <gtest/gtest.h>

#include "U_basis.h"
#include "Wissels.h"
#include "u_prcfil.h"
#include "wachthulp.h"

namespace {

using testhulp::WachtTest;

// Builds the detector's name with the program's own formatter, so that the expected texts follow
// its notation instead of repeating it.
std::string Punt(int n) { return u_prcfil::BezetNaarString(n); }

// The first argument of OpStap is the Rijgedrag of the step, 4 for detectors, and the second is
// its condition text: an optional mode after a star, then the detector numbers. One call of Wacht
// evaluates the condition, and an empty answer means that the train may go.
TEST_F(WachtTest, DetectorStepsWaitByTheirModeAndNameTheDetectorTheyWaitFor) {
  struct Geval {
    const char* voorwaarde;
    std::set<std::string> bezet;
    std::string tekst;
  };
  // Mode 1 with 12 occupied and 13 free still waits, while mode 2 is content with 13 alone. In
  // mode 2 the text names the detector only if there is just one. A mode that is no number does
  // not drop the condition: the train still waits for 12.
  const Geval gevallen[] = {
      // A condition without mode counts as mode 1 (all occupied).
      {"12", {}, "Wacht op bezetmelding (" + Punt(12) + ")"},
      {"12", {"12"}, ""},
      {"*1,12,13", {"12"}, "Niet alle bezetmeldpunten zijn bezet"},
      {"*1,12,13", {"12", "13"}, ""},
      {"*2,12,13", {}, "Wacht op bezetmelding"},
      {"*2,12", {}, "Wacht op bezetmelding (" + Punt(12) + ")"},
      {"*2,12,13", {"13"}, ""},
      {"*x,12", {}, "Wacht op bezetmelding (" + Punt(12) + ")"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.voorwaarde);
    // Each case needs a new step, because a condition that is met switches its own wait off.
    u_lok::TLokRij* rij = OpStap(4, g.voorwaarde);
    ASSERT_TRUE(rij->WachtVoorwaardenActief);
    wacht_.bezet = g.bezet;
    EXPECT_EQ(Wacht(*rij), g.tekst);
    EXPECT_EQ(rij->WachtVoorwaardenActief, !g.tekst.empty());
  }
}

// All rows use one record, because the wait remembers between evaluations which detectors have
// been occupied.
TEST_F(WachtTest, ModeThreeWaitsUntilEveryDetectorWasOccupiedAndAllAreFreeAgain) {
  u_lok::TLokRij* rij = OpStap(4, "*3,12,13");
  struct Stap {
    std::set<std::string> bezet;
    std::string tekst;
  };
  // In the second row 12 has been seen, so the text moves on to 13. From the third row on both
  // have been seen and the wait turns to freedom. That must hold for both at the same moment: 12
  // is occupied in the fourth row and 13 again in the fifth, so only the last row lets the train
  // go.
  const Stap reeks[] = {
      {{}, "Wacht op bezetmelding (" + Punt(12) + ")"},
      {{"12"}, "Wacht op bezetmelding (" + Punt(13) + ")"},
      {{"12", "13"}, "Bezetmeldpunt (" + Punt(12) + ") nog bezet"},
      {{"12"}, "Bezetmeldpunt (" + Punt(12) + ") nog bezet"},
      {{"13"}, "Bezetmeldpunt (" + Punt(13) + ") nog bezet"},
      {{}, ""},
  };
  for (const Stap& s : reeks) {
    wacht_.bezet = s.bezet;
    EXPECT_EQ(Wacht(*rij), s.tekst);
  }
  EXPECT_FALSE(rij->WachtVoorwaardenActief);
}

TEST_F(WachtTest, LogicalActionStepsWaitForTheStateOrTheChangeTheyAskFor) {
  struct Geval {
    int conditie;
    bool bijAankomst;
    std::vector<bool> daarna;   // the action's value before each further evaluation
    std::string tekst;          // the waiting text at arrival
    size_t vrijNa;              // evaluations after arrival until the train may go (0: at arrival)
  };
  // Conditions 0 and 1 ask for a state and can be met at arrival. Conditions 2 and 3 ask for a
  // change, so a value that is already right is not enough: for 2 the row true, false, true waits
  // twice and lets the train go at the third evaluation.
  const Geval gevallen[] = {
      {0, true, {}, "", 0},
      {0, false, {true}, "Log.actie \"Sein\" (waar)", 1},
      {1, false, {}, "", 0},
      {1, true, {false}, "Log.actie \"Sein\" (niet waar)", 1},
      // Already true at arrival: it must turn false once and true again.
      {2, true, {true, false, true}, "Log.actie \"Sein\" (wordt waar)", 3},
      {3, false, {false, true, false}, "Log.actie \"Sein\" (wordt niet waar)", 3},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.conditie);
    u_varfil::TFileAclo* actie = Actie("Sein", g.bijAankomst);
    u_lok::TLokRij* rij = OpStap(8, std::to_string(actie->id) + "," + std::to_string(g.conditie));
    EXPECT_EQ(Wacht(*rij), g.tekst);
    size_t n = 0;
    for (bool waarde : g.daarna) {
      if (!rij->WachtVoorwaardenActief) break;
      actie->waarde = waarde;
      ++n;
      const std::string tekst = Wacht(*rij);
      // The text must be empty at exactly evaluation vrijNa, so a release that comes too early
      // fails as well as one that comes too late.
      EXPECT_EQ(tekst.empty(), n == g.vrijNa) << n;
    }
    EXPECT_FALSE(rij->WachtVoorwaardenActief);
  }
}

TEST_F(WachtTest, AnUnknownLogicalActionKeepsTheTrainVisiblyWaiting) {
  // No action has this id, so the number takes the place of the name in the text. The second
  // evaluation shows that asking again does not let the train through.
  u_lok::TLokRij* rij = OpStap(8, "4711,2");
  EXPECT_EQ(Wacht(*rij), "Log.actie \"4711\" (wordt waar)");
  EXPECT_EQ(Wacht(*rij), "Log.actie \"4711\" (wordt waar)");
  EXPECT_TRUE(rij->WachtVoorwaardenActief);
}

TEST_F(WachtTest, TrainTypeStepsWaitForALocomotiveOfTheTypeInOneOfTheBlocks) {
  u_varfil::TFileType* goederen = u_varfil::LeesType("");
  u_varfil::TFileType* reizigers = u_varfil::LeesType("");
  u_varrdn::TBlok* b5 = mdi2_.Blok(5);
  u_varrdn::TBlok* b6 = mdi2_.Blok(6);
  struct Geval {
    const char* stil;
    u_varfil::TFileType* type;
    bool rijdt;
    bool vrij;
  };
  const Geval gevallen[] = {
      {"0", goederen, true, true},    // in the block is enough
      {"1", goederen, true, false},   // it must stand still
      {"1", goederen, false, true},
      {"0", reizigers, false, false}, // another type
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(testing::Message() << g.stil << g.rijdt);
    u_lok::TLokRij* ander = OpStap(0, "", nullptr, 2);
    ander->Treintype = g.type;
    ander->HuidigBlok = b6;
    b6->Lok = ander;
    if (g.rijdt) wacht_.rijdend.insert(ander);
    // The condition holds the types separated by bars, then the standstill flag, then the blocks.
    // One match in each list is enough: no locomotive of type 999 is placed and block 5 gets none.
    u_lok::TLokRij* rij = OpStap(5, std::to_string(goederen->id) + "|999," + g.stil + ",5," + std::to_string(b6->Id));
    EXPECT_EQ(Wacht(*rij), g.vrij ? "" : "Wacht op treintype in blok(ken)");
    EXPECT_EQ(rij->TreintypeVoorwaarde != 0, !g.vrij);
    // The locomotive is taken out of the block, otherwise it could satisfy the next case too.
    b6->Lok = nullptr;
    wacht_.rijdend.clear();
  }
  (void)b5;
}

TEST_F(WachtTest, WagonLoadingWithoutAWagonInTimeEndsInAStop) {
  mdi2_.MaakPunten(20);
  u_varrdn::TBlok* blok = mdi2_.Blok(3);
  // The first item is the detector at the loading point, the second the time in milliseconds
  // within which the next wagon must show up. Detector 12 is free and the locomotive need not be
  // skipped, so the first evaluation already gets to state 4.
  u_lok::TLokRij* rij = OpStap(10, "12|5000|20|0|30|0|0|0|0", blok);
  EXPECT_EQ(Wacht(*rij), "Wagenlading; rij naar volgende");
  EXPECT_EQ(rij->WachtToestand, 4);
  EXPECT_EQ(wacht_.puntBewaking, 1);
  // Without an end time armed the wait at state 4 lasts; arm it as state 3 does.
  rij->WachtToestandTijd = u_varia::TickNu + 5000;
  // The test moves the clock itself, by exactly the armed time: reaching the end time counts as
  // expired. The train is still moving, so it only gets to state 6, and state 9 with its stop
  // follows once it stands still.
  u_varia::TickNu += 5000;
  wacht_.rijdend.insert(rij);
  EXPECT_EQ(Wacht(*rij), "Wagenlading; klaar met lading");
  EXPECT_EQ(rij->WachtToestand, 6);
  wacht_.rijdend.clear();
  EXPECT_EQ(Wacht(*rij), "");
  EXPECT_EQ(rij->WachtToestand, 9);
  EXPECT_EQ(wacht_.stopInBlok, 1);
  EXPECT_TRUE(rij->VerplichteStop);
  EXPECT_TRUE(rij->AutomatischeStop);
}

TEST_F(WachtTest, WagonLoadingLoadsEachWagonForItsStopTimeAndMovesUpUntilNoneFollows) {
  mdi2_.MaakPunten(20);
  u_varrdn::TBezet* punt = mdi2_.Bezetmeldpunten[12];
  u_varrdn::TBlok* blok = mdi2_.Blok(3);
  u_varfil::TFileAclo* opgeschoven = Actie("Opgeschoven", false);
  // The fifth item is the stop time of 30, the sixth asks to skip the locomotive and the eighth is
  // the action to pulse when the train has moved up.
  const std::string c = "12|4000|20|0|30|1|0|" + std::to_string(opgeschoven->id) + "|0";
  u_lok::TLokRij* rij = OpStap(10, c, blok);
  wacht_.rijdend.insert(rij);
  EXPECT_EQ(Wacht(*rij), "Wagenlading; rij naar laadpunt");   // skip the locomotive: state 1
  // The detector plays the passing vehicles. The locomotive is skipped, so this first occupation
  // is not loaded; loading starts with the second one, after the detector has been free in
  // between.
  punt->Bezet = true;
  EXPECT_EQ(Wacht(*rij), "Wagenlading; rij naar volgende");   // 3
  punt->Bezet = false;
  EXPECT_EQ(Wacht(*rij), "Wagenlading; rij naar volgende");   // 4, end time armed
  // The second item, 4000, is added to the clock, which stands still during this test, so the sum
  // is exact.
  EXPECT_EQ(rij->WachtToestandTijd, u_varia::TickNu + 4000);
  punt->Bezet = true;
  EXPECT_EQ(Wacht(*rij), "Wagenlading; trein stop");          // 5 while moving
  wacht_.rijdend.clear();
  EXPECT_EQ(Wacht(*rij), "Wagenlading; stoptijd " + U_basis::GeefDuurTekst("", 30, 0));
  rij->VoorwaardeWachttijd = 0;                               // the countdown ran out
  // With the countdown at zero and the detector free, a single evaluation runs from the stop time
  // through to the end in state 9, pulsing the moved-up action once on the way.
  punt->Bezet = false;
  EXPECT_EQ(Wacht(*rij), "");                                 // moved up, no wagon: done
  EXPECT_EQ(rij->WachtToestand, 9);
  ASSERT_EQ(mdi2_.pulsen.size(), 1u);
  EXPECT_EQ(mdi2_.pulsen[0], std::make_pair(opgeschoven, 1000));
}

TEST_F(WachtTest, WagonLoadingWaitsForItsNextWagonAction) {
  mdi2_.MaakPunten(20);
  mdi2_.Bezetmeldpunten[12]->Bezet = true;
  u_varfil::TFileAclo* volgende = Actie("Volgende", false);
  // The seventh item names the action that must be true before the wagon is done. The detector is
  // occupied from the start, so the step gets to that wait in its first evaluation.
  u_lok::TLokRij* rij =
      OpStap(10, "12|4000|20|0|0|0|" + std::to_string(volgende->id) + "|0|0", mdi2_.Blok(3));
  EXPECT_EQ(Wacht(*rij), "Wagenlading; logische actie onwaar");
  // The countdown is put at the largest value, so that in practice the action ends the wait and
  // not the clock.
  EXPECT_EQ(rij->VoorwaardeWachttijd, u_lok::kMaxInt);
  // A manual stop takes over the text, although the action is still false.
  rij->HandmatigeStop = true;
  EXPECT_EQ(Wacht(*rij), "Wagenlading; handmatig gestopt!");
}

TEST_F(WachtTest, UncouplingFailsWhenBothOrNeitherLocomotiveCarriesTheFrontMark) {
  // With 0 neither carries the mark and with 1 both do. Either way it cannot be told which one is
  // in front, and the message is the same.
  for (int merk : {0, 1}) {
    SCOPED_TRACE(merk);
    mdi2_.meldingen.clear();
    mdi2_.rijwindows.clear();
    u_lok::TLokRij* rij = OpStap(11, "L|0|0|0|0");
    u_lok::TLokRij* partner = OpStap(0, "", nullptr, 2);
    rij->KmPerStap() = 4.0;                         // the faster one leads
    partner->KmPerStap() = 3.0;
    // The partner is passed first, yet rij gets role 1: the speed decides who leads, not the order
    // of the arguments.
    u_lok::TractieHaak().Koppel(*partner, *rij);
    ASSERT_EQ(rij->TractieRol, 1);
    rij->VoorsteLoc() = static_cast<uint8_t>(merk);
    partner->VoorsteLoc() = static_cast<uint8_t>(merk);
    // The train is not held up by the failure. The traction is still dissolved, and both
    // locomotives get their driving window.
    EXPECT_EQ(Wacht(*rij), "");
    ASSERT_EQ(mdi2_.meldingen.size(), 1u);
    EXPECT_EQ(mdi2_.meldingen[0],
              "Geen van beide locomotieven had het kenmerk voorste loc. Hierdoor was automatisch loskoppelen niet "
              "mogelijk!");
    EXPECT_EQ(mdi2_.rijwindows, (std::vector<u_lok::TLokRij*>{rij, partner}));
    EXPECT_EQ(rij->TractieRol, 0);
    EXPECT_EQ(partner->TractieRol, 0);
  }
}

TEST_F(WachtTest, TwoLocomotivesCoupleAtACouplingStepAndUncoupleAtAnotherStep) {
  u_varrdn::TBlok* hier = mdi2_.Blok(3);
  u_varrdn::TBlok* koppel = mdi2_.Blok(4);
  u_lok::TLokRij* ander = OpStap(0, "", koppel, 2);
  koppel->Lok = ander;
  // The text starts with "A" for coupling, followed by the block in which the other locomotive
  // stands.
  u_lok::TLokRij* rij = OpStap(11, "A|" + std::to_string(koppel->Id) + "|1|-1|1", hier);
  // Equally fast: the lower address leads the train.
  ander->DecoderAdres = 3;
  rij->DecoderAdres = 5;
  // Coupling needs standstill: while the train moves the step only reports it, and no role is
  // given out.
  wacht_.rijdend.insert(rij);
  EXPECT_EQ(Wacht(*rij), "Stop eerst en zet dan in tractie");
  EXPECT_FALSE(rij->IsInDubbeltractie());
  wacht_.rijdend.clear();
  EXPECT_EQ(Wacht(*rij), "");
  EXPECT_EQ(wacht_.keren, 1);                         // item 3: reverse before coupling
  EXPECT_EQ(ander->TractieRol, 1);
  EXPECT_EQ(rij->TractieRol, 2);
  EXPECT_EQ(ander->Gekoppeld(), std::vector<u_lok::TLokRij*>{rij});
  EXPECT_EQ(rij->HuidigBlok, nullptr);                // taken off the layout

  // The leader uncouples at its own step: it is the front one, n = 0, so it
  // runs on and the other stays.
  ander->VasteRouteStap->Rijgedrag = 11;
  ander->VasteRouteStap->VerderAls = "L|0|3|3|0";
  // This step was made without a condition, so its wait has to be switched on by hand after the
  // text is replaced.
  ander->WachtVoorwaardenActief = true;
  // Only the leader gets the mark here, so the split can be decided and no message appears.
  ander->VoorsteLoc() = 1;
  EXPECT_EQ(Wacht(*ander), "");
  EXPECT_EQ(ander->TractieRol, 0);
  EXPECT_EQ(rij->TractieRol, 0);
  EXPECT_EQ(ander->AfgekoppeldVan(), rij);
  EXPECT_TRUE(mdi2_.meldingen.empty());
}

TEST_F(WachtTest, AWaitToBeCoupledStepWaitsUntilTheLocomotiveIsInATraction) {
  u_lok::TLokRij* rij = OpStap(11, "W|0|1|1|2|0|0|15|40");
  EXPECT_EQ(Wacht(*rij), "Wacht op dubbeltractie");
  // The last two items of the text, 15 and 40, are already copied into the step while it is still
  // waiting.
  EXPECT_EQ(rij->VasteRouteStap->RunWoord1, 15);
  EXPECT_EQ(rij->VasteRouteStap->RunWoord2, 40);
  u_lok::TLokRij* ander = OpStap(0, "", nullptr, 2);
  // Being part of a traction is enough to end this wait; the step does not couple by itself.
  u_lok::TractieHaak().Koppel(*ander, *rij);
  EXPECT_EQ(Wacht(*rij), "");
}

TEST_F(WachtTest, AMetConditionRunsTheEndActionsAndDrawsTheExtraDelay) {
  struct Geval {
    uint16_t min, max;
    int keuze;
    int32_t wachttijd;
    std::vector<int> bereiken;
  };
  // The delay is the minimum plus a draw over the difference: 4 to 10 gives a range of 6, and a
  // draw of 3 makes 7. With equal bounds there is nothing to draw.
  const Geval gevallen[] = {
      {4, 10, 3, 7, {6}},
      {10, 10, 0, 10, {}},
      // A maximum below the minimum draws nothing: the delay is the minimum.
      {10, 3, 0, 10, {}},
      {0, 0, 0, 0, {}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(testing::Message() << g.min << "-" << g.max);
    wacht_.bereiken.clear();
    wacht_.acties.clear();
    wacht_.keuze = g.keuze;
    u_lok::TLokRij* rij = OpStap(4, "*2,12");
    rij->VasteRouteStap->VertraagMin = g.min;
    rij->VasteRouteStap->VertraagMax = g.max;
    wacht_.bezet = {"12"};
    EXPECT_EQ(Wacht(*rij), "");
    EXPECT_EQ(rij->Wachttijd, g.wachttijd);
    EXPECT_EQ(wacht_.bereiken, g.bereiken);
    // The maximum alone decides about the stop: the row with 10 and 3 stops as well, although its
    // maximum lies below its minimum.
    EXPECT_EQ(rij->AutomatischeStop, g.max > 0);
    // The end actions run at once only without an extra delay.
    EXPECT_EQ(wacht_.acties, g.max == 0 ? std::vector<std::string>{"E"} : std::vector<std::string>{});
  }
}

TEST_F(WachtTest, ActionTextsYieldOneEntryPerGroupOfAKnownElement) {
  Wissels::TWissel wissel;
  Wissels::TSchakelaar schakelaar;
  mdi2_.elementen[12] = &wissel;
  mdi2_.elementen[7] = &schakelaar;
  u_varrdn::TBlok* b34 = mdi2_.Blok(34);
  std::vector<std::unique_ptr<u_lok::TDvreActie>> lijst;
  // Each group has four fields, each closed by a comma, so an empty field still counts. The text
  // has six groups. Element 99 and block 98 are unknown, so four entries remain, in the order of
  // the text.
  u_lok::LeesRouteActies("B12,W1,0,,eB34,B,C10,M,w12,W0,5,,S7,S1,0,,B99,W1,0,,eB98,B,0,", lijst, 3);
  ASSERT_EQ(lijst.size(), 4u);
  struct Verwacht {
    std::string sleutel;
    bool blok;
    uint8_t stand;
    bool claim;
    int16_t merk;
    uint8_t claimMerk;
    bool opheffen;
  };
  // The key comes out as a capital: "w12" gives "W" with a claim, stand 0 and step mark 5. In the
  // block group "C10" supplies the 10.
  const Verwacht verwacht[] = {
      {"B", false, 1, false, 0, 0, false},
      {"E", true, 9, true, 10, 1, true},
      {"W", false, 0, true, 5, 0, false},
      {"S", false, 1, false, 0, 0, false},   // a switch is never claimed
  };
  for (size_t i = 0; i < lijst.size(); ++i) {
    SCOPED_TRACE(i);
    const u_lok::TDvreActie& a = *lijst[i];
    EXPECT_EQ(a.BlokId, 3);
    EXPECT_EQ(a.Sleutel, verwacht[i].sleutel);
    EXPECT_EQ(a.Blok == b34, verwacht[i].blok);
    EXPECT_EQ(a.Stand, verwacht[i].stand);
    EXPECT_EQ(a.Claim, verwacht[i].claim);
    EXPECT_EQ(a.StapMerk, verwacht[i].merk);
    EXPECT_EQ(a.ClaimMerk, verwacht[i].claimMerk);
    EXPECT_EQ(a.OpheffenStop, verwacht[i].opheffen);
  }
  EXPECT_EQ(lijst[0]->Element, &wissel);
  EXPECT_EQ(lijst[3]->Element, &schakelaar);
}

TEST_F(WachtTest, AnActionGroupWhoseDelayIsNoNumberIsSkippedAndLogged) {
  Wissels::TWissel wissel;
  mdi2_.elementen[12] = &wissel;
  mdi2_.Blok(12);
  std::vector<std::unique_ptr<u_lok::TDvreActie>> lijst;
  // The "x" stands where the delay belongs. Only that group is lost: reading goes on with the next
  // one, which gives the entry for block 12 with step mark 4.
  u_lok::LeesRouteActies("B12,S1,x,,SB12,B,4,", lijst, 12);
  ASSERT_EQ(lijst.size(), 1u);
  EXPECT_EQ(lijst[0]->Sleutel, "S");
  EXPECT_EQ(lijst[0]->StapMerk, 4);
  ASSERT_EQ(mdi2_.log.size(), 1u);
  EXPECT_EQ(mdi2_.log[0].first, 64u);
}

TEST_F(WachtTest, StartActionsAreQueuedForTheCurrentBlockAndRun) {
  Wissels::TWissel wissel;
  mdi2_.elementen[12] = &wissel;
  u_varrdn::TBlok* blok = mdi2_.Blok(3);
  u_lok::TLokRij* rij = OpStap(0, "", blok);
  // Element 77 is not registered, so of these two groups only the first is queued.
  rij->VasteRoute->startschakel = "B12,W1,0,,B77,W0,0,";
  u_lok::VoerStartActiesUit(*rij);
  ASSERT_EQ(rij->PendingActies.size(), 1u);
  // A start action carries the key "s" instead of the "B" from its text, and the run that follows
  // asks for that same key.
  EXPECT_EQ(rij->PendingActies[0]->Sleutel, "s");
  EXPECT_EQ(rij->PendingActies[0]->BlokId, 3);
  EXPECT_EQ(wacht_.acties, std::vector<std::string>{"s"});
  // Without a current block nothing is queued.
  rij->HuidigBlok = nullptr;
  u_lok::VoerStartActiesUit(*rij);
  EXPECT_EQ(rij->PendingActies.size(), 1u);
}

}  // namespace
