// Logical actions in the control cycle: every condition kind against a small
// world of three blocks and one loco, the propagation of a change, gates and
// their loops, pulses and the emergency-stop kind.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "u_besturingsloop.h"
#include "logicahulp.h"
#include "u_loopstatistiek.h"
#include "u_varrdn_acti.h"
#include "u_varrdn_opstel.h"
#include "u_logica.h"

namespace {

using u_varfil::TFileAclo;

// One condition kind: the state in the plain world (the loco in no block,
// "Geheel automatisch"), and after the row's change.
struct SoortGeval {
  // Doubles as the generated test name, so no two rows may share a kind.
  int soort;
  // Expected state after the first cycle, before zet has run. Checking it shows that the later
  // state comes from the row's change and was not there already. Rows such as 4, 9 and 47 start
  // true and must fall.
  bool neutraal;
  // Runs between the two cycles, after the tables are linked. Nothing is linked again afterwards,
  // so a change made here must be picked up by the cycle itself.
  std::function<void(LogicaWereld&, TFileAclo*)> zet;
  bool verwacht;
  // Record fields set before the tables are linked.
  std::function<void(LogicaWereld&, TFileAclo*)> tabel = {};
};

// Each row leans on the record that the test fills in beforehand: block list "1", from block 1 to
// block 2, train type "7". That is why a row may place the loco in block 1 and set only
// TreintypeId 7 to make its kind true. Rows 38 to 41 compare a count with counter 1. In row 38 the
// plain world gives 0 = 1, which is false, and the placed loco gives 1 = 1, which is true. Kind 17
// is left out because it needs a siding group and has its own test.
std::vector<SoortGeval> Gevallen() {
  using W = LogicaWereld;
  using A = TFileAclo;
  return {
      {0, false, [](W&, A* r) { r->waarde = true; }, true},
      {1, false, [](W& w, A*) { w.lok->Stap = 5; }, true},
      {2, true, [](W& w, A*) { w.lok->Stap = 3; }, false},
      {3, false, [](W& w, A*) { w.Plaats(1); }, true},
      {4, true, [](W& w, A*) { w.Plaats(1); }, false},
      {5, false, [](W& w, A*) { w.Plaats(1); w.lok->VolgendBlok = w.blok[2]; }, true},
      {6, false, [](W& w, A*) { w.lok->TractieRol = 1; }, true},
      {7, false, [](W& w, A*) { w.Plaats(1); w.lok->TractieRol = 1; }, true},
      {8, false, [](W& w, A*) { w.lok->TreinLengte = 0; }, true},
      {9, true, [](W& w, A*) { w.lok->TreinLengte = 0; }, false},
      {10, false, [](W& w, A*) { w.Plaats(1); w.lok->TreintypeId = 7; w.lok->VolgendBlok = w.blok[2]; }, true},
      {11, true, [](W& w, A*) { w.blok[1]->Status = 2; }, false},
      {12, false, [](W& w, A*) { w.blok[1]->Status = 2; }, true},
      {13, false, [](W& w, A*) { w.blok[1]->Claims = {"x"}; }, true},
      {14, false, [](W& w, A*) { w.Plaats(2); w.lok->VorigBlok = w.blok[1]; }, true},
      {15, false, [](W& w, A*) { w.Plaats(1); }, true},
      {16, false, [](W& w, A*) { w.Plaats(2); w.lok->VorigBlok = w.blok[1]; }, true},
      {18, false, [](W& w, A*) { w.blok[1]->Status = 1; }, true},
      {19, false, [](W& w, A*) { w.blok[1]->Status = 1; w.blok[1]->Lok = w.lok; }, true},
      {20, false, [](W& w, A*) { w.blok[1]->Status = 1; w.blok[1]->Lok = w.lok; w.lok->TreinStel = true; }, true},
      {21, false, [](W& w, A*) { w.blok[1]->BewaardeLengte = 120; }, true},
      {22, false, [](W& w, A*) { w.blok[1]->Knipperen = true; }, true},
      {23, false, [](W& w, A*) { w.Plaats(1); w.lok->VolgendBlok = w.blok[2]; }, true},
      {24, false, [](W& w, A*) { w.Plaats(1); w.lok->Stap = 4; }, true},
      {25, false, [](W& w, A*) { w.Plaats(1); }, true},
      {26, false, [](W& w, A*) { w.Plaats(1); w.lok->VolgendBlok = w.blok[3]; }, true},
      {27, false, [](W& w, A*) { w.Plaats(1); w.lok->Automatisch = true; }, true},
      {28, false,
       [](W& w, A* r) {
         // The loco's route type "5" is one of the two in the record's "4,5". The list is filled
         // after linking, so its text has to be read during the cycle.
         w.Plaats(1);
         w.lok->Automatisch = true;
         w.lok->TypeVarRoutes.push_back({"5", nullptr});
         r->treinroutes = "4,5";
       },
       true},
      {29, false, [](W& w, A*) { w.Plaats(1); w.lok->TreintypeId = 7; }, true},
      {30, false, [](W& w, A*) { w.Plaats(1); w.lok->TreintypeId = 8; }, true},
      {31, false, [](W& w, A*) { w.Plaats(1); }, true},
      {32, false, [](W& w, A*) { w.Plaats(1); w.lok->TreinStel = true; }, true},
      {33, false, [](W& w, A*) { w.Plaats(1); }, true},
      {34, false, [](W& w, A*) { w.Plaats(1); w.lok->Vooruit = false; }, true},
      {35, false, [](W& w, A*) { w.Plaats(1); w.mdi.VerhoogdeVoorrang.push_back(w.lok); }, true},
      {36, false, [](W& w, A*) { w.Plaats(1); }, true},
      {37, false,
       [](W& w, A*) {
         // Both are globals of u_varia and not fields of the world. The value 30 matters: with 29
         // the held locos are judged by another rule, as the test with the old Dinamo shows.
         u_varia::DigitaalSysteem = 7;
         u_varia::DinVersie = 30;
         w.Plaats(1);
         w.lok->Protocol = "DA";
       },
       true},
      {38, false, [](W& w, A*) { w.Plaats(1); }, true, [](W& w, A* r) { w.Telf(1, 1); r->telf = 1; r->wanneer = "="; }},
      {39, false, [](W& w, A*) { w.Plaats(1); }, true, [](W& w, A* r) { w.Telf(1, 1); r->telf = 1; r->wanneer = ">="; }},
      {40, false, [](W& w, A*) { w.Plaats(1); w.lok->TreintypeId = 7; }, true,
       [](W& w, A* r) { w.Telf(1, 0); r->telf = 1; r->wanneer = ">"; }},
      {41, false, [](W& w, A*) { w.blok[1]->BewaardTreintype = 7; }, true,
       [](W& w, A* r) { w.Telf(1, 1); r->telf = 1; r->wanneer = "="; }},
      {42, true,
       [](W& w, A*) {
         // The same three settings as in row 43, with the opposite outcome: here they turn a true
         // state false, there a false state true.
         u_varia::DigitaalSysteem = 7;
         u_varia::DinVersie = 30;
         w.lok->Protocol = "DA";
       },
       false},
      {43, false,
       [](W& w, A*) {
         u_varia::DigitaalSysteem = 7;
         u_varia::DinVersie = 30;
         w.lok->Protocol = "DA";
       },
       true},
      {44, false, [](W& w, A*) { w.Rijden(0); }, true},
      {45, false, [](W& w, A*) { w.Rijden(3); }, true},
      {46, false, [](W& w, A*) { w.Rijden(2); }, true},
      {47, true, [](W& w, A*) { w.Rijden(0); }, false},
      {48, false, [](W& w, A*) { u_varfil::ZoekRecord(2, u_varfil::LijstAclo)->waarde = true; }, true,
       [](W& w, A* r) {
         w.Aclo(2, 0);
         w.Aclo(3, 0);
         r->andor = "2,N,3,I";
       }},
      {49, true, [](W& w, A*) { u_varfil::ZoekRecord(3, u_varfil::LijstAclo)->waarde = true; }, false,
       [](W& w, A* r) {
         // The same inputs for the OR: at first false or not false, which is true. With action 3
         // true both terms are false, and so is the gate.
         w.Aclo(2, 0);
         w.Aclo(3, 0);
         r->andor = "2,N,3,I";
       }},
      {50, false,
       [](W& w, A* r) {
         // Static because Bezetpunten keeps the address after the lambda has returned, and the
         // next cycle reads through it. A plain local would be gone by then.
         static u_varrdn::TBezet punt;
         punt.Bezet = true;
         w.mdi.LogischeActies().Logica(r).Bezetpunten = {&punt};
       },
       true},
      {51, false, [](W& w, A*) { w.mdi.MeldLogischeGebeurtenis(51); }, true},
      {52, false, [](W& w, A*) { w.mdi.MeldLogischeGebeurtenis(52); }, true},
      {53, false, [](W&, A*) { u_varia::VoorrangType = 0; }, true},
      {54, false, [](W&, A*) { u_varia::VoorrangType = 1; }, true},
      {55, false, [](W&, A*) { u_varia::VoorrangType = 2; }, true},
      {56, false, [](W&, A*) { u_varia::VoorrangType = 3; }, true},
      {57, false, [](W& w, A*) { w.mdi.Loopstatistiek().NieuweDagTot = u_varia::TickNu + 1000; }, true},
      {58, false,
       [](W& w, A* r) {
         // Static for the same reason as in row 50: the coupling of the record holds this address
         // while the later cycles run.
         static int paneel;
         w.mdi.Model().Koppeling(r).Tableau = reinterpret_cast<u_varrdn::TExternTableau*>(&paneel);
         w.mdi.TableauAan = true;
       },
       true},
      {59, false, [](W&, A* r) { r->telfcorr = 2; }, true,
       [](W& w, A* r) {
         // Counter 1 is compared with counter 2 plus the fixed correction in telfcorr, which
         // soortcorr 0 selects. Linked with correction 1 it asks 5 = 3 + 1, which is false. The
         // row's change to 2 makes it 5 = 3 + 2, which is true.
         w.Telf(1, 5);
         w.Telf(2, 3);
         r->telf = 1;
         r->telf2 = 2;
         r->soortcorr = 0;
         r->telfcorr = 1;
         r->wanneer = "=";
       }},
      {60, false, [](W& w, A*) { w.mdi.Besturingsloop().NoodstopOpgeheven = u_varia::TickNu - 10000; }, true},
  };
}

class Soorten : public ::testing::TestWithParam<SoortGeval> {};

// The order matters: the record and the row's table fields come first, then the linking, then a
// cycle in the plain world, and only then the change with a second cycle. The clock is not moved
// in between, so the pulse kinds are still inside their pulse at every check.
TEST_P(Soorten, TheKindFollowsTheLayout) {
  const SoortGeval& g = GetParam();
  LogicaWereld w;
  TFileAclo* r = w.Aclo(1, static_cast<uint8_t>(g.soort));
  r->blok = "1";
  r->blokvan = 1;
  r->bloknaar = 2;
  r->treintype = "7";
  w.mdi.LokkenVan[1] = {w.lok};
  // Most rows leave tabel empty, and calling an empty std::function throws std::bad_function_call.
  if (g.tabel) g.tabel(w, r);
  w.Koppel();
  w.Cyclus();
  EXPECT_EQ(r->waarde, g.neutraal) << "plain world";
  g.zet(w, r);
  w.Cyclus();
  EXPECT_EQ(r->waarde, g.verwacht) << "after the change";
  // The invert flag turns the outcome round (kind 0 keeps what it was given).
  if (g.soort != 0 && g.soort != 50 && g.soort != 59) {
    // Set without linking again and without touching the world, so the condition itself still has
    // its expected outcome and only the flag can turn the state round.
    r->inverteer = true;
    w.Cyclus();
    EXPECT_EQ(r->waarde, !g.verwacht) << "inverted";
  }
}

INSTANTIATE_TEST_SUITE_P(Logica, Soorten, ::testing::ValuesIn(Gevallen()),
                         [](const ::testing::TestParamInfo<SoortGeval>& i) {
                           // gtest accepts only letters, digits and underscores here and wants
                           // each name once within the suite.
                           return "Soort" + std::to_string(i.param.soort);
                         });

// Kind 17 needs a siding group that lets the train go.
TEST(LogicaSoorten, FirstOfSidingGroupNeedsAGroup) {
  // The same loco in the same block gives false, true and false again. First the block has no
  // group, then it has one that lets the train go, then VertrekCode 3 holds the train back. The
  // group is hung on the block after linking and is still seen by the next cycle.
  LogicaWereld w;
  TFileAclo* r = w.Aclo(1, 17);
  r->blok = "1";
  w.Koppel();
  w.Plaats(1);
  w.Cyclus();
  EXPECT_FALSE(r->waarde);
  u_varfil::TFileOpst opst;
  u_varrdn::TOpstelSpoor groep(&opst);
  w.blok[1]->OpstelSpoor = &groep;
  w.Cyclus();
  EXPECT_TRUE(r->waarde);
  w.mdi.VertrekCode = 3;   // the group holds the train
  w.Cyclus();
  EXPECT_FALSE(r->waarde);
}

TEST(LogicaSoorten, ConditionsWithoutTheirListsAreFalse) {
  LogicaWereld w;
  // No blocks, no locos, no from/to: a kind that needs them stays false.
  std::vector<TFileAclo*> rs;
  // Kinds 4 and 11 are the telling ones. They are true in the plain world when block 1 is named,
  // so an empty list must not be taken as a condition that nothing contradicts. The record numbers
  // run from 101 to 139, so they cannot collide.
  for (int soort : {1, 3, 4, 5, 10, 11, 14, 15, 23, 38, 39})
    rs.push_back(w.Aclo(100 + soort, static_cast<uint8_t>(soort)));
  w.Koppel();
  // The loco stands in a block and has a step, so a kind that took an empty list to mean every
  // block or every loco would become true here.
  w.Plaats(1);
  w.lok->Stap = 3;
  w.Cyclus();
  for (TFileAclo* r : rs) EXPECT_FALSE(r->waarde) << "kind " << int(r->actie);
}

// An AND without inputs is true and an OR without inputs is false, the usual outcome for an empty
// set of terms.
TEST(LogicaSoorten, GatesWithoutInputs) {
  LogicaWereld w;
  TFileAclo* en = w.Aclo(1, 48);
  TFileAclo* of = w.Aclo(2, 49);
  w.Koppel();
  w.Cyclus();
  EXPECT_TRUE(en->waarde);
  EXPECT_FALSE(of->waarde);
}

// The loco and the blocks stay the same through both cycles, so the change from true to false
// comes from DinVersie alone. The version is looked at in each cycle and needs no new linking.
TEST(LogicaSoorten, DigitalLocoWithOldDinamoCountsAnyHeldLoco) {
  LogicaWereld w;
  u_varia::DigitaalSysteem = 7;
  u_varia::DinVersie = 29;
  TFileAclo* r = w.Aclo(1, 36);
  r->blok = "1,2";
  w.Koppel();
  w.Plaats(2);
  w.lok->Protocol = "DA";
  w.Cyclus();
  EXPECT_TRUE(r->waarde);
  u_varia::DinVersie = 30;   // now every held loco must be digital
  w.Cyclus();
  EXPECT_FALSE(r->waarde);
}

// With the event at tick T the state is true at T and at T + 999, and false at T + 1000, so the
// end tick no longer belongs to the pulse. Kind 52 stays false because an event reaches only the
// kind with its own number.
TEST(LogicaSoorten, PulseOfEventLastsOneSecond) {
  LogicaWereld w;
  TFileAclo* r = w.Aclo(1, 51);
  TFileAclo* ander = w.Aclo(2, 52);
  w.Koppel();
  w.mdi.MeldLogischeGebeurtenis(51);
  w.Cyclus();
  EXPECT_TRUE(r->waarde);
  EXPECT_FALSE(ander->waarde);
  w.Tijd(999);
  w.Cyclus();
  EXPECT_TRUE(r->waarde);
  w.Tijd(1);
  w.Cyclus();
  EXPECT_FALSE(r->waarde);
}

// With the lift at tick T, the cycles at T + 9999 and T + 10000 give false, the first for the time
// and the second for the queue. The cycle at T + 10500 finds both conditions met and starts the
// pulse. The second is counted from that cycle and not from the ten-second mark, so the state
// lasts up to and including T + 11500.
TEST(LogicaSoorten, EmergencyStopLiftedGivesOneSecondAfterTenAndOnlyWhenTheQueueIsEmpty) {
  LogicaWereld w;
  TFileAclo* r = w.Aclo(1, 60);
  w.Koppel();
  w.mdi.Besturingsloop().NoodstopOpgeheven = u_varia::TickNu;
  // No pulse is running yet. kNietGewapend marks a tick that is not set, so the first cycle that
  // meets the conditions has to start one.
  w.mdi.Besturingsloop().NoodstopPulsTot = u_tick::kNietGewapend;
  w.Tijd(9999);
  w.Cyclus();
  EXPECT_FALSE(r->waarde);
  w.Tijd(1);
  w.mdi.TeVerwerkenAantal = 2;   // an accessory command still waits
  w.Cyclus();
  EXPECT_FALSE(r->waarde);
  w.mdi.TeVerwerkenAantal = 0;
  w.Tijd(500);
  w.Cyclus();
  EXPECT_TRUE(r->waarde);
  w.Tijd(1000);
  w.Cyclus();
  EXPECT_TRUE(r->waarde);   // until the end tick itself
  w.Tijd(1);
  w.Cyclus();
  EXPECT_FALSE(r->waarde);
  // The end of the pulse also clears the moment of the lift. If it stayed set, the ten seconds
  // would still count as passed and a new pulse could start.
  EXPECT_EQ(w.mdi.Besturingsloop().NoodstopOpgeheven, u_tick::kNietGewapend);
  w.Tijd(20000);
  w.Cyclus();
  EXPECT_FALSE(r->waarde);   // once only
}

TEST(LogicaSoorten, CountedBlocksMarkTheirValuesChanged) {
  LogicaWereld w;
  w.Telf(1, 1);
  TFileAclo* r = w.Aclo(1, 39);
  r->blok = "1,2";
  r->telf = 1;
  r->wanneer = "<=";
  w.Koppel();
  w.Cyclus();
  EXPECT_TRUE(r->waarde);   // 0 <= 1
  // A reference to the run state kept for this record, so the flag cleared below is the one that
  // the next cycle sets.
  auto& k = w.mdi.LogischeActies().Logica(r);
  EXPECT_TRUE(k.WaardeGewijzigd);   // the counter's value was seen for the first time
  k.WaardeGewijzigd = false;        // as the result window does
  // The count over blocks 1 and 2 goes from 0 to 1, while the comparison with counter 1 stays
  // true.
  w.Plaats(2);
  w.Cyclus();
  EXPECT_TRUE(r->waarde);   // 1 <= 1: the state stays, the values changed
  EXPECT_TRUE(k.WaardeGewijzigd);
  EXPECT_EQ(k.LaatsteAantal, 1);
  r->wanneer = "?";         // an unknown operator is false
  w.Cyclus();
  EXPECT_FALSE(r->waarde);
}

// ---- Propagation ----

TEST(LogicaDoorgeven, FirstEvaluationReachesOnlySomeDependants) {
  LogicaWereld w;
  u_varia::Uitgebreid = true;
  TFileAclo* r = w.Aclo(1, 0);
  r->startwaarde = 3;   // true at the start of a run
  auto* t = w.Telf(1, 0);
  t->acloidplus = "1";
  t->maxwaarde = 10;
  auto* regel = w.Lofu(1);
  regel->aclo = 1;
  // Pairs of a rule number and its state, kept per loco. Rule 1 starts at 0.
  w.mdi.LogischeActies().LokRegelStanden[w.lok->LokId] = {{1, 0}};
  w.mdi.LokRijen.push_back(w.lok);
  w.Koppel();
  w.mdi.ResetLogischeActies();
  EXPECT_TRUE(r->waarde);
  EXPECT_TRUE(w.mdi.LogischeActies().Logica(r).EersteEvaluatie);
  w.Cyclus();
  EXPECT_FALSE(w.mdi.LogischeActies().Logica(r).EersteEvaluatie);
  EXPECT_EQ(t->huidig, 0);                                 // counters are not told at first
  EXPECT_EQ(w.mdi.LogischeActies().LokRegelStanden[w.lok->LokId][0].second, 0);  // nor the function rules
  // The action is already true, and an unchanged state is not passed on. Going through false first
  // makes the next true a real change. The false itself does not step a counter that lists the
  // action in acloidplus, so the count ends at 1.
  w.mdi.VerwerkLogischeActie(r, false);
  w.mdi.VerwerkLogischeActie(r, true);
  EXPECT_EQ(t->huidig, 1);
  EXPECT_EQ(w.mdi.LogischeActies().LokRegelStanden[w.lok->LokId][0].second, 1);
  w.mdi.LokRijen.clear();
}

// In acloidtogplus a true steps the counter up and a false steps it down. The second true in a row
// changes nothing, so the count goes 0, 1, 1, 0. Without that check it would reach 2.
TEST(LogicaDoorgeven, UnchangedStateIsNotPassedOn) {
  LogicaWereld w;
  TFileAclo* r = w.Aclo(1, 0);
  auto* t = w.Telf(1, 0);
  t->acloidtogplus = "1";
  w.Koppel();
  w.mdi.VerwerkLogischeActie(r, true);
  w.mdi.VerwerkLogischeActie(r, true);
  EXPECT_EQ(t->huidig, 1);
  w.mdi.VerwerkLogischeActie(r, false);
  EXPECT_EQ(t->huidig, 0);
  w.mdi.VerwerkLogischeActie(nullptr, true);   // nothing for a missing record
}

TEST(LogicaDoorgeven, LocoFunctionRulesByModeAndBlock) {
  LogicaWereld w;
  u_varia::Uitgebreid = true;
  TFileAclo* aan = w.Aclo(1, 0);
  TFileAclo* wissel = w.Aclo(2, 0);
  auto* regel = w.Lofu(5);
  regel->aclo = -1;
  regel->zetaan = "1";
  regel->toggle = "2";
  regel->blokken = "2";
  // Rule 6 has no record in this world. Its entry is there to show that a change to rule 5 leaves
  // the neighbouring state alone.
  w.mdi.LogischeActies().LokRegelStanden[w.lok->LokId] = {{5, 0}, {6, 0}};
  w.mdi.LokRijen.push_back(w.lok);
  w.Koppel();
  w.mdi.ResetLogischeActies();
  // Uses up the first evaluation that the reset has marked, during which function rules are not
  // told of a change.
  w.Cyclus();
  w.Plaats(1);                               // not in the rule's block
  w.mdi.VerwerkLogischeActie(aan, true);
  EXPECT_EQ(w.mdi.LogischeActies().LokRegelStanden[w.lok->LokId][0].second, 0);
  // Back to false, so that the next true counts as a change and is passed on once the loco stands
  // in the rule's block.
  w.mdi.VerwerkLogischeActie(aan, false);
  // Block 1 is emptied by hand, which leaves the loco in block 2 alone.
  w.blok[1]->Lok = nullptr;
  w.Plaats(2);
  w.mdi.VerwerkLogischeActie(aan, true);
  EXPECT_EQ(w.mdi.LogischeActies().LokRegelStanden[w.lok->LokId][0].second, 1);
  EXPECT_EQ(w.mdi.LogischeActies().LokRegelStanden[w.lok->LokId][1].second, 0);   // another rule's state
  w.mdi.VerwerkLogischeActie(wissel, true);
  EXPECT_EQ(w.mdi.LogischeActies().LokRegelStanden[w.lok->LokId][0].second, 0);
  w.mdi.VerwerkLogischeActie(wissel, false);  // toggles only on true
  EXPECT_EQ(w.mdi.LogischeActies().LokRegelStanden[w.lok->LokId][0].second, 0);
  w.mdi.LokRijen.clear();
}

// A block whose free time a logical action switches off applies it again
// for its loco when the action becomes true.
TEST(LogicaDoorgeven, BlocksApplyTheirSwitchOffActionsAgain) {
  LogicaWereld w;
  TFileAclo* r = w.Aclo(1, 0);
  w.Koppel();
  w.Plaats(1);
  u_varrdn::TBlok* b = w.blok[1];
  b->ActieGeenVrijeTijd = r;
  // The block names its action and the action's list names the block. Both links are laid by hand
  // after linking, and both are taken away again at the end.
  u_varrdn::GeefActieBlokken(r).push_back(b);
  b->VrijNa = u_varia::TickNu + 5000;
  w.mdi.VerwerkLogischeActie(r, true);
  EXPECT_EQ(b->VrijNa, 0);
  b->ActieGeenVrijeTijd = nullptr;
  u_varrdn::GeefActieBlokken(r).clear();
}

// ---- Gates ----

TEST(LogicaPoorten, AGateFollowsItsInputsInOneCycle) {
  // Gate 3 reads gate 2, which reads action 1. One cycle must carry the change through both gates:
  // action 1 true makes the AND true, and its inverse makes the OR false.
  LogicaWereld w;
  TFileAclo* in = w.Aclo(1, 0);
  TFileAclo* en = w.Aclo(2, 48);
  en->andor = "1,N";
  TFileAclo* of = w.Aclo(3, 49);
  of->andor = "2,I";   // true while the AND is false
  w.Koppel();
  w.Cyclus();
  EXPECT_FALSE(en->waarde);
  EXPECT_TRUE(of->waarde);
  w.mdi.VerwerkLogischeActie(in, true);
  w.Cyclus();
  EXPECT_TRUE(en->waarde);
  EXPECT_FALSE(of->waarde);
}

TEST(LogicaPoorten, GatesInALoopAreNotEvaluatedAndReported) {
  // Gates 1 and 2 read each other, so neither can be settled first. Gate 3 only reads gate 1 and
  // nothing reads gate 3, so it stays active. The loop is found while linking, before any cycle
  // has run, and the message names just the two gates in it by their descriptions.
  LogicaWereld w;
  TFileAclo* a = w.Aclo(1, 48);
  TFileAclo* b = w.Aclo(2, 49);
  TFileAclo* c = w.Aclo(3, 48);
  TFileAclo* vrij = w.Aclo(4, 48);
  a->andor = "2,N";
  b->andor = "1,I";
  c->andor = "1,N";   // reads the loop; no loop of its own
  vrij->andor = "";
  a->omschrijving = "Poort A";
  b->omschrijving = "Poort B";
  w.Koppel();
  EXPECT_FALSE(w.mdi.LogischeActies().Logica(a).Actief);
  EXPECT_FALSE(w.mdi.LogischeActies().Logica(b).Actief);
  EXPECT_TRUE(w.mdi.LogischeActies().Logica(c).Actief);
  EXPECT_TRUE(w.mdi.LogischeActies().Logica(vrij).Actief);
  EXPECT_TRUE(w.vanger.Bevat("- Poort A\n- Poort B"));
  EXPECT_TRUE(w.vanger.Bevat("worden niet geactiveerd"));
}

// Two counters that keep pushing each other never settle: the cycle gives up
// after its passes and driving stops.
TEST(LogicaPoorten, AnEndlessChangeStopsDriving) {
  // Here counter 1 and action 1 push each other. The count 0 meets "= 0" and makes the action
  // true, which steps the count to 1. The comparison then fails and makes the action false, which
  // steps the count back to 0, and so on.
  LogicaWereld w;
  TFileAclo* a = w.Aclo(1, 0);
  auto* t = w.Telf(1, 0);
  t->resultacloid[0] = 1;
  t->resultwanneer[0] = "=";
  t->resultwaarde[0] = 0;
  t->acloidtogplus = "1";   // true steps the count up, false down
  w.Koppel();
  w.Cyclus();
  EXPECT_TRUE(w.mdi.IsNietRijden());
  EXPECT_TRUE(w.mdi.LogBevat("64 Fout in logische/speciale acties (AND/OR) en/of telfuncties"));
  (void)a;
}

}  // namespace
