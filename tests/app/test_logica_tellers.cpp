// Counting functions: stepping by logical actions with and without wrap, the
// computed kinds, the formula kind 16, the result formula with its faulty
// texts, the comparisons that drive logical actions, overflow, and the
// checks made when the tables are linked.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "logicahulp.h"
#include "u_logica.h"

namespace {

using u_varfil::TFileAclo;
using u_varfil::TFileTelf;

struct StapGeval {
  // Becomes the name of the generated test, so it must be unique and may hold only letters, digits
  // and underscores.
  const char* naam;
  const char* lijst;    // "plus", "min", "togplus", "togmin" or "reset"
  // Whether a step past the minimum goes on at the maximum, and a step past the maximum at the
  // minimum. When false, the count stays at that limit.
  bool mincycl, maxcycl;
  int32_t begin;
  std::vector<bool> standen;      // the states the logical action goes through
  // Must be as long as standen, which the test asserts before it walks through both.
  std::vector<int32_t> waarden;   // the count after each
};

class Stappen : public ::testing::TestWithParam<StapGeval> {};

// The range is 0 to 3 and the start value 2 for every row. Only the reset row uses the start
// value; the others begin at the count given in the row.
TEST_P(Stappen, TheCountFollowsItsLogicalAction) {
  const StapGeval& g = GetParam();
  LogicaWereld w;
  TFileAclo* a = w.Aclo(1, 0);
  TFileTelf* t = w.Telf(1, g.begin);
  t->minwaarde = 0;
  t->maxwaarde = 3;
  t->startwaarde = 2;
  t->mincycl = g.mincycl;
  t->maxcycl = g.maxcycl;
  // The action is put second in the list, after number 9 that does not exist here, so an unknown
  // number must not keep the rest from being read. For "reset" the choice below ends at
  // acloidtogmin and only empties it; the action goes into acloidreset instead.
  const std::string l = g.lijst;
  (l == "plus" ? t->acloidplus : l == "min" ? t->acloidmin : l == "togplus" ? t->acloidtogplus : t->acloidtogmin) =
      l == "reset" ? "" : "9,1";
  if (l == "reset") t->acloidreset = 1;
  w.Koppel();
  ASSERT_EQ(g.standen.size(), g.waarden.size());
  // The action starts false, so a leading true is a change. A state that repeats is not one: in
  // the row with two falses in a row the count goes from 1 to 2, 1, 1 and 2.
  for (size_t i = 0; i < g.standen.size(); ++i) {
    w.mdi.VerwerkLogischeActie(a, g.standen[i]);
    EXPECT_EQ(t->huidig, g.waarden[i]) << "step " << i;
  }
}

const bool W = true, N = false;
// In the first row the true states give 1, 2, 3, 0 and 1, the fourth wrapping from 3 to the
// minimum, and the false states between them leave the count alone. Downwards with wrap the count
// goes from 1 to 0, 3 and 2. The reset puts 2 on true and does nothing on false.
INSTANTIATE_TEST_SUITE_P(
    Logica, Stappen,
    ::testing::Values(
        StapGeval{"UpWrapsAtTheMaximum", "plus", false, true, 0, {W, N, W, N, W, N, W, N, W},
                  {1, 1, 2, 2, 3, 3, 0, 0, 1}},
        StapGeval{"UpStopsAtTheMaximum", "plus", false, false, 2, {W, N, W, N, W}, {3, 3, 3, 3, 3}},
        StapGeval{"DownWrapsAtTheMinimum", "min", true, false, 1, {W, N, W, N, W}, {0, 0, 3, 3, 2}},
        StapGeval{"DownStopsAtTheMinimum", "min", false, false, 1, {W, N, W}, {0, 0, 0}},
        StapGeval{"UpOnTrueDownOnFalse", "togplus", false, false, 1, {W, N, N, W}, {2, 1, 1, 2}},
        StapGeval{"DownOnTrueUpOnFalse", "togmin", false, false, 1, {W, N, W}, {0, 1, 0}},
        StapGeval{"ResetGoesToTheStartValue", "reset", false, false, 0, {W, N}, {2, 2}}),
    [](const ::testing::TestParamInfo<StapGeval>& i) { return std::string(i.param.naam); });

// ---- Computed kinds ----

struct TellerSoortGeval {
  uint8_t soort;
  // Runs before the tables are linked, so it may add records and change lists. Empty when the
  // common setup is enough.
  std::function<void(LogicaWereld&, TFileTelf*)> zet;
  // Includes the correction of 1 unless the row sets another, so 1 means that nothing was counted.
  int32_t verwacht;
};

class Berekend : public ::testing::TestWithParam<TellerSoortGeval> {};

// The wide range of -100 to 100 keeps the limits out of play, except in the rows that narrow it.
TEST_P(Berekend, TheValueIsComputedEveryCycle) {
  const TellerSoortGeval& g = GetParam();
  LogicaWereld w;
  TFileTelf* t = w.Telf(1, 0);
  t->waardebep = g.soort;
  t->blokken = "1,2,3";
  t->waardebepcor = 1;
  t->minwaarde = -100;
  t->maxwaarde = 100;
  w.Plaats(1);
  w.mdi.LokRijen.push_back(w.lok);
  if (g.zet) g.zet(w, t);
  w.Koppel();
  w.Cyclus();
  EXPECT_EQ(t->huidig, g.verwacht);
  w.mdi.LokRijen.clear();
}

// Kind 18 counts the blocks without the loco: 2 of the 3, plus 1, gives 3. With a maximum of 2
// that becomes 2, or -100 when it wraps. The row with correction -9 gets 1 - 9 = -8, below its
// minimum of 0, and wraps to the maximum of 100.
INSTANTIATE_TEST_SUITE_P(
    Logica, Berekend,
    ::testing::Values(
        TellerSoortGeval{1, {}, 2},                                                      // one active loco + 1
        TellerSoortGeval{2, [](LogicaWereld& w, TFileTelf*) { w.lok->Automatisch = true; }, 2},
        TellerSoortGeval{3, {}, 2},
        TellerSoortGeval{4, {}, 2},                                                      // it may not reverse
        TellerSoortGeval{5, {}, 1},
        TellerSoortGeval{6,
                   [](LogicaWereld& w, TFileTelf* t) {
                     // Kind 6 looks at the states of the listed actions. The two true ones in
                     // acloidtogplus count, the false one in acloidtogmin adds nothing, and the
                     // correction makes 2 + 1 = 3.
                     w.Aclo(1, 0)->waarde = true;
                     w.Aclo(2, 0)->waarde = true;
                     w.Aclo(3, 0);
                     t->acloidtogplus = "1,2";
                     t->acloidtogmin = "3";
                   },
                   3},
        TellerSoortGeval{7, {}, 2},
        TellerSoortGeval{7, [](LogicaWereld&, TFileTelf* t) { t->tellengte = 1; t->tellengtecm = 500; }, 1},
        TellerSoortGeval{8, {}, 1},
        TellerSoortGeval{8, [](LogicaWereld& w, TFileTelf*) { w.lok->Stap = 2; }, 2},
        TellerSoortGeval{9, {}, 2},
        TellerSoortGeval{10, {}, 1},
        TellerSoortGeval{12, [](LogicaWereld& w, TFileTelf*) { w.lok->Automatisch = true; }, 2},
        TellerSoortGeval{17, {}, 2},
        TellerSoortGeval{18, {}, 3},
        // Outside its range: the limit, or the other end with wrap.
        TellerSoortGeval{18, [](LogicaWereld&, TFileTelf* t) { t->maxwaarde = 2; }, 2},
        TellerSoortGeval{18, [](LogicaWereld&, TFileTelf* t) { t->maxwaarde = 2; t->maxcycl = true; }, -100},
        TellerSoortGeval{1, [](LogicaWereld&, TFileTelf* t) { t->waardebepcor = -9; t->minwaarde = 0; t->mincycl = true; }, 100},
        // Blocks chosen by the program: all, the sidings, the others.
        TellerSoortGeval{18, [](LogicaWereld&, TFileTelf* t) { t->blokken = ""; t->bloksel = 1; t->bijwerken = true; }, 3},
        TellerSoortGeval{18,
                   [](LogicaWereld& w, TFileTelf* t) {
                     // Selection 2 takes the sidings, so only block 3 is looked at. It is without
                     // a loco: 1 + 1 = 2.
                     t->bloksel = 2;
                     t->bijwerken = true;
                     w.blok[3]->Opstelblok = true;
                   },
                   2},
        TellerSoortGeval{18,
                   [](LogicaWereld& w, TFileTelf* t) {
                     // Selection 3 takes the blocks that are no sidings, 1 and 2. The loco stands
                     // in block 1, so one is left: 1 + 1 = 2.
                     t->bloksel = 3;
                     t->bijwerken = true;
                     w.blok[3]->Opstelblok = true;
                   },
                   2}));

// ---- Formulas ----

TEST(LogicaTellers, FormulaKindWithConstantsAndCounters) {
  // The slots are worked through from left to right, starting at 0, without precedence between the
  // operators. Option 1 adds, 2 subtracts, 3 multiplies, 4 divides and 0 leaves the slot out.
  LogicaWereld w;
  TFileTelf* a = w.Telf(2, 7);
  TFileTelf* nul = w.Telf(3, 0);
  TFileTelf* t = w.Telf(1);
  t->waardebep = 16;
  t->maxwaarde = 1000;
  // ((0 + 5) * 7 - 2) / 2 = 16.5 -> 16 (halves to even); / a counter at 0 -> 0; + 4
  t->optie = {1, 3, 2, 4, 0, 0, 0, 0, 0, 0};
  t->waarde = {5, 0, 2, 2, 0, 0, 0, 0, 0, 0};
  // A counter number here takes the place of the constant in the same slot. The second slot
  // therefore multiplies by counter 2, which holds 7, and not by its constant 0.
  t->telfid = {0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
  w.Koppel();
  w.Cyclus();
  EXPECT_EQ(t->huidig, 16);
  t->optie[4] = 4;
  t->telfid[4] = 3;
  t->optie[5] = 1;
  t->waarde[5] = 4;
  // The counters of the slots are looked up while linking, so a changed telfid needs this call.
  w.Koppel();
  w.Cyclus();
  EXPECT_EQ(t->huidig, 4);
  (void)a;
  (void)nul;
  EXPECT_FALSE(w.vanger.Bevat("onbekende telfunctie"));
  t->optie[6] = 1;
  // Number 99 is reported by the linking alone; no cycle is run with it.
  t->telfid[6] = 99;
  w.Koppel();
  EXPECT_TRUE(w.vanger.Bevat("Telfunctie \"Teller 1\" gebruikt voor het rekenen een onbekende telfunctie!"));
}

struct FormuleGeval {
  const char* tekst;
  int32_t verwacht;
  bool gemeld;
};

class Formules : public ::testing::TestWithParam<FormuleGeval> {};

// Kind 6 without listed actions gives 0, and the correction makes it 5, the value on which each
// formula works. A faulty text leaves that 5 as it is. Two cycles are run to show that the report
// is not repeated.
TEST_P(Formules, TheResultIsProcessedOrTheTextIsReportedOnce) {
  const FormuleGeval& g = GetParam();
  LogicaWereld w;
  TFileTelf* t = w.Telf(1);
  t->waardebep = 6;
  t->waardebepcor = 5;
  t->waardebewerk = g.tekst;
  w.Koppel();
  w.Cyclus();
  w.Cyclus();
  EXPECT_EQ(t->huidig, g.verwacht);
  int meldingen = 0;
  for (const auto& r : w.mdi.Log) meldingen += r.find("Teller 1") != std::string::npos;
  EXPECT_EQ(meldingen, g.gemeld ? 1 : 0);
}

// The result is a whole number: 5 / 2 = 2.5 becomes 2 and 5 / 4 = 1.25 becomes 1. Multiplying by 0
// is valid, dividing by 0 is a fault, with or without the space. An empty text means no formula
// and is not reported.
INSTANTIATE_TEST_SUITE_P(Logica, Formules,
                         ::testing::Values(FormuleGeval{"* 2", 10, false}, FormuleGeval{"/ 2", 2, false},
                                           FormuleGeval{"/ 4", 1, false}, FormuleGeval{"*0", 0, false},
                                           FormuleGeval{"/ 0", 5, true}, FormuleGeval{"/0", 5, true},
                                           FormuleGeval{"* x", 5, true}, FormuleGeval{"", 5, false}));

// The options multiply 30000 by 30000 to 900000000, which fits in 32 bits, and then by 30000
// again, which does not. The maximum is INT32_MAX, so no lower limit hides the outcome. After an
// error the same counter can be computed again: times 2 gives 1800000000, still below 2147483647.
TEST(LogicaTellers, OverflowIsACheckedError) {
  LogicaWereld w;
  TFileTelf* t = w.Telf(1);
  t->waardebep = 16;
  t->maxwaarde = INT32_MAX;
  t->optie = {1, 3, 3, 0, 0, 0, 0, 0, 0, 0};
  t->waarde = {30000, 30000, 30000, 0, 0, 0, 0, 0, 0, 0};
  w.Koppel();
  EXPECT_THROW(w.Cyclus(), std::overflow_error);
  t->optie[2] = 0;   // 9e8 fits, five times that does not
  t->waardebewerk = "* 5";
  EXPECT_THROW(w.Cyclus(), std::overflow_error);
  t->waardebewerk = "* 2";
  EXPECT_NO_THROW(w.Cyclus());
  EXPECT_EQ(t->huidig, 1800000000);
}

TEST(LogicaTellers, ComparisonsDriveTheirLogicalActions) {
  LogicaWereld w;
  TFileAclo* hoog = w.Aclo(1, 0);
  TFileAclo* gelijk = w.Aclo(2, 0);
  TFileAclo* raar = w.Aclo(3, 0);
  TFileAclo* soort = w.Aclo(4, 12);
  raar->waarde = true;
  TFileTelf* t = w.Telf(1, 4);
  // The result arrays belong together by index, and -1 marks a slot without an action. Action 4
  // has kind 12 and is refused, because a counter can drive only an action without a condition of
  // its own.
  t->resultacloid = {1, 2, 3, 4, -1, -1, -1, -1, -1, -1};
  t->resultwanneer[0] = ">=";
  t->resultwaarde[0] = 5;
  t->resultwanneer[1] = "=";
  t->resultwaarde[1] = 4;
  t->resultwanneer[2] = "!";   // keeps its state
  w.Koppel();
  EXPECT_TRUE(w.vanger.Bevat("Telfunctie \"Teller 1\" heeft een ongeldige logische actie als output!"));
  w.Cyclus();
  EXPECT_FALSE(hoog->waarde);
  EXPECT_TRUE(gelijk->waarde);
  EXPECT_TRUE(raar->waarde);
  // With 4 the tests were 4 >= 5 and 4 = 4. With 5 both outcomes turn round.
  t->huidig = 5;
  w.Cyclus();
  EXPECT_TRUE(hoog->waarde);
  EXPECT_FALSE(gelijk->waarde);
  EXPECT_TRUE(raar->waarde);
  EXPECT_FALSE(soort->waarde);   // its own kind decides, not the refused output
}

TEST(LogicaTellers, CompareTwoCountersWithACorrectionCounter) {
  LogicaWereld w;
  TFileTelf* a = w.Telf(1, 10);
  w.Telf(2, 4);
  TFileTelf* c = w.Telf(3, 6);
  TFileAclo* r = w.Aclo(1, 59);
  r->telf = 1;
  r->telf2 = 2;
  r->telf3 = 3;
  r->soortcorr = 1;   // + C
  r->wanneer = "=";
  w.Koppel();
  w.Cyclus();
  EXPECT_TRUE(r->waarde);   // 10 = 4 + 6
  r->soortcorr = 2;         // - C
  r->wanneer = ">";
  w.Cyclus();
  EXPECT_TRUE(r->waarde);   // 10 > 4 - 6
  // Now -3 > 4 - 6 is asked, which is false.
  a->huidig = -3;
  w.Cyclus();
  EXPECT_FALSE(r->waarde);
  // With A and B the same counter the comparison would be -3 > -3 - 8, which is true. The state
  // staying false shows that it is not made at all.
  c->huidig = 8;
  r->telf2 = 1;             // A is B: the state is kept
  w.Koppel();
  w.Cyclus();
  EXPECT_FALSE(r->waarde);
}

// The pair holds the counter's number and its value. Number 5 is not in the table and is passed
// over without an error.
TEST(LogicaTellers, RestoreSetsTheValueOfAKnownCounter) {
  LogicaWereld w;
  TFileTelf* t = w.Telf(4, 1);
  w.mdi.LogischeActies().HerstelTelfunctie({4, 77});
  w.mdi.LogischeActies().HerstelTelfunctie({5, 88});
  EXPECT_EQ(t->huidig, 77);
}

}  // namespace
