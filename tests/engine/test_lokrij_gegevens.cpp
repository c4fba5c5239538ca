// The function string, the step times, multiple traction and the queries of
// a run record.
#include "lokhulp.h"

using namespace u_lok;
using testhulp::Blokken;
using testhulp::LokRijTest;

namespace {

// Items joined by a separator.
std::string Verbind(std::initializer_list<std::string> delen, char sep) {
  std::string t;
  for (const std::string& d : delen) {
    // The test is on position, by comparing the element's address with the start of the list,
    // which works only because d is a reference. An empty first item therefore still gets its
    // separator: "" and "2" give the separator followed by 2.
    if (&d != delen.begin()) t += sep;
    t += d;
  }
  return t;
}
// One function entry from its items (item 1 first), and a string of entries.
std::string Functie(std::initializer_list<std::string> items) { return Verbind(items, '\x1b'); }
std::string FunctieString(std::initializer_list<std::string> entries) { return Verbind(entries, '\xff'); }

// ---- Function string ----

TEST_F(LokRijTest, FunctionEntriesGiveTheirItems) {
  // The items of an entry are, in order: key, kind, time, a text whose first character becomes the
  // symbol, flags, description and block; the eighth is tested with the flags below. Entries may
  // stop early, and the missing items then get defaults.
  TLokRij rij;
  LeesFunctieString(rij, FunctieString({
                             Functie({"A", "4", "2500", "Lamp", "16", "Hoorn", "17", "1"}),
                             Functie({"B", "5", "x", "", "0", "Rook"}),
                             Functie({"C", "6", "0", "", "0", "Kraan"}),
                             Functie({"D", "?"}),
                         }));
  TLokFunc* a = ZoekFunctie(&rij, "A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Letter, 'A');
  EXPECT_EQ(a->Soort, 4);
  EXPECT_EQ(a->Tijd, 2500);
  EXPECT_EQ(a->Symbool, 'L');
  // The addition between brackets comes from the kind: 4 while driving, 5 while standing still, 6
  // for extended control.
  EXPECT_EQ(a->Omschrijving, "Hoorn (aan tijdens rijden)");
  EXPECT_EQ(a->Blok, 17);
  EXPECT_FALSE(a->Aan || a->AanGemeld || a->Extra);
  EXPECT_EQ(a->RichtingKeuze, 0);
  EXPECT_EQ(a->TijdGrens, 0);

  TLokFunc* b = ZoekFunctie(&rij, "B");
  EXPECT_EQ(b->Omschrijving, "Rook (aan tijdens stilstand)");
  EXPECT_EQ(b->Tijd, 0);  // not a number
  EXPECT_EQ(b->Symbool, ' ');
  // A missing block gives -1, whereas an unreadable kind or time gives 0.
  EXPECT_EQ(b->Blok, -1);
  EXPECT_EQ(ZoekFunctie(&rij, "C")->Omschrijving, "Kraan (uitgebreide aansturing)");
  EXPECT_EQ(ZoekFunctie(&rij, "D")->Soort, 0);
  EXPECT_EQ(ZoekFunctie(&rij, "D")->Omschrijving, "");
  EXPECT_EQ(ZoekFunctie(&rij, "E"), nullptr);
  EXPECT_EQ(ZoekFunctie(nullptr, "A"), nullptr);
}

TEST_F(LokRijTest, TheFlagsOfAFunctionSetItsBitsAndTheLetterLists) {
  TLokRij rij;
  // Filled beforehand to show that reading appends to the light lists and does not replace them.
  rij.LichtLetters = {"x", "y"};
  LeesFunctieString(rij, FunctieString({
                             Functie({"A", "0", "0", "", std::to_string(0x02 | 0x20 | 0x04)}),
                             Functie({"B", "0", "0", "", std::to_string(0x40 | 0x01 | 0x08)}),
                             Functie({"C", "0", "0", "", std::to_string(0x80 | 0x10 | 0x0C)}),
                             Functie({"D", "0", "0", "", "0", "", "", "1"}),
                         }));
  TLokFunc* a = ZoekFunctie(&rij, "A");
  EXPECT_TRUE(a->Bit1 && a->Bit5);
  EXPECT_FALSE(a->Bit7 || a->Bit6 || a->Bit0);
  TLokFunc* b = ZoekFunctie(&rij, "B");
  EXPECT_TRUE(b->Bit6 && b->Bit0);
  EXPECT_FALSE(b->Bit1 || b->Bit5 || b->Bit7);
  EXPECT_TRUE(ZoekFunctie(&rij, "C")->Bit7);
  // Bits 2-3: 1 both directions (A), 2 entry 1 (B), 3 entry 0 (C).
  EXPECT_EQ(rij.LichtLetters[0], "xAC");
  EXPECT_EQ(rij.LichtLetters[1], "yAB");
  // C gets in through flag 0x10. D has no flags at all and gets in, behind a dash, through its
  // eighth item.
  EXPECT_EQ(rij.FunctiesBit4, "C-D");
  EXPECT_EQ(rij.FunctiesBit7, "C");
}

TEST_F(LokRijTest, FunctionsBeyondTheCommandStationsCountAreDropped) {
  centrale_.functies = 4;
  TLokRij rij;
  LeesFunctieString(rij, FunctieString({Functie({"D"}), Functie({"E"}), Functie({"d"}), Functie({"e"}),
                                        Functie({"|"}), Functie({"0"}), Functie({"9"})}));
  std::vector<std::string> sleutels;
  for (const auto& [sleutel, f] : rij.Functies) sleutels.push_back(sleutel);
  // With four functions the letters run to D and d, so E, e and "|" are dropped; the digits are
  // kept, even 9. The keys come out in character order, not in the order of the entries.
  EXPECT_EQ(sleutels, (std::vector<std::string>{"0", "9", "D", "d"}));
}

// A length is one more than the functions it counts: seven entries give 8, as a single one gives 2
// in the next test. With a second address the first length covers only three of the seven and
// becomes 4, while the second stays 8.
TEST_F(LokRijTest, TheFunctionTextLengthsCountTheFirstAndSecondDecoder) {
  struct Geval {
    uint16_t tweede;
    uint8_t lengte, lengte2;
  };
  for (const Geval& g : {Geval{0, 8, 8}, Geval{5, 4, 8}}) {
    TLokRij rij;
    rij.DecoderAdres2 = g.tweede;
    LeesFunctieString(rij, FunctieString({Functie({"A"}), Functie({"\\"}), Functie({"4"}), Functie({"7"}),
                                          Functie({"8"}), Functie({"a"}), Functie({"0"})}));
    EXPECT_EQ(rij.FunctieTekstLengte, g.lengte);
    EXPECT_EQ(rij.FunctieTekstLengte2, g.lengte2);
  }
}

// Leading, double and trailing separators make empty entries, which are skipped, as is an entry
// with items but no key. Of two entries with key A the first wins, so the kind stays 1.
TEST_F(LokRijTest, EmptyAndRepeatedKeysAddNoFunction) {
  TLokRij rij;
  LeesFunctieString(rij, "\xff" + Functie({"A", "1"}) + "\xff\xff" + Functie({"", "2"}) + "\xff" +
                             Functie({"A", "2"}) + "\xff");
  ASSERT_EQ(rij.Functies.size(), 1u);
  EXPECT_EQ(ZoekFunctie(&rij, "A")->Soort, 1);
  EXPECT_EQ(rij.FunctieTekstLengte, 2);
}

TEST_F(LokRijTest, UpperAndLowerCaseKeysAreTwoFunctions) {
  TLokRij rij;
  LeesFunctieString(rij, FunctieString({Functie({"A", "1"}), Functie({"a", "2"})}));
  EXPECT_EQ(ZoekFunctie(&rij, "A")->Soort, 1);
  EXPECT_EQ(ZoekFunctie(&rij, "a")->Soort, 2);
}

TEST_F(LokRijTest, BlockSystemsReadTheFunctionsOnlyForDigitalDinamo) {
  struct Geval {
    uint8_t systeem;
    std::string protocol;
    bool gelezen;
  };
  u_varia::BlokSysteem = true;
  for (const Geval& g : {Geval{3, "", false}, Geval{7, "DA", false}, Geval{7, "DD", true}}) {
    u_varia::DigitaalSysteem = g.systeem;
    // Address 9 can return in each round because Vul does not enter the run record in the main
    // window's list.
    u_varfil::TFileLoko* loko = NieuweLok("Blok", 9);
    loko->stapid = g.protocol;
    loko->func = Functie({"A"});
    TLokRij* rij = Vul(loko);
    ASSERT_NE(rij, nullptr);
    EXPECT_EQ(rij->Functies.size(), g.gelezen ? 1u : 0u);
  }
}

TEST_F(LokRijTest, ALightFunctionOnOneSideIsAddedToTheOther) {
  u_varfil::TFileLoko* loko = NieuweLok("Licht", 9);
  // Flag 0x08 puts "0" in entry 1 and 0x0C puts "B" in entry 0. Filling then adds "0" behind "B"
  // in entry 0, but "B" is not added to entry 1.
  loko->telex = false;
  loko->func = FunctieString({Functie({"0", "0", "0", "", std::to_string(0x08)}),
                              Functie({"B", "0", "0", "", std::to_string(0x0C)})});
  TLokRij* rij = Vul(loko);
  ASSERT_NE(rij, nullptr);
  EXPECT_EQ(rij->LichtLetters[1], "0");
  EXPECT_EQ(rij->LichtLetters[0], "B0");
}

// ---- Step times ----

TEST_F(LokRijTest, StepTimesSpreadTheMassSimulationOverTheSteps) {
  struct Geval {
    const char* wat;
    uint8_t start, max, optrek, stop;
    int masOpt, masAfr;
    std::array<int32_t, 4> tijden;
  };
  // A time is seconds * 1000 / number of steps, counted from the start step, or from 1 if that is
  // 0. Steps 1 to 14 with 10 s give 10000 / 14 = 714. Halves go to the even side: 62.5 becomes 62
  // and 187.5 becomes 188. Entries 0 and 3 use the record's times; 1 and 2 use the settings, here
  // 8 and 4 s over 16 steps = 500 and 250, or the record's times when the setting is -1. Without a
  // step to divide by, the result is 0.
  const Geval gevallen[] = {
      {"14 steps from step 1", 1, 14, 10, 5, -1, -1, {714, 714, 357, 357}},
      {"halves round to even", 0, 16, 1, 3, -1, -1, {62, 62, 188, 188}},
      {"times by setting", 0, 16, 10, 5, 8, 4, {625, 500, 250, 312}},
      {"no steps", 0, 0, 10, 5, 8, 4, {0, 0, 0, 0}},
      {"lowest moving step above the top", 10, 7, 10, 5, -1, -1, {0, 0, 0, 0}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    u_varia::MasOptStap = g.masOpt;
    u_varia::MasAfrStap = g.masAfr;
    TLokRij rij;
    rij.StartStap = g.start;
    rij.StapMax = g.max;
    rij.StapMaxAc = 4;
    u_varfil::TFileLoko loko;
    loko.masoptrek = g.optrek;
    loko.masstop = g.stop;
    BerekenStapTijden(rij, &loko);
    EXPECT_EQ(rij.Optrektijd, g.optrek);
    EXPECT_EQ(rij.Stoptijd, g.stop);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(rij.StapTijden[i][1], g.tijden[i]) << i;
  }
}

TEST_F(LokRijTest, TheDirectionAcHasItsOwnStepTimes) {
  TLokRij rij;
  // The second index is 1 for the normal direction and 0 for ac. Ten seconds over 10 steps give
  // 1000, over 5 steps 2000.
  rij.StapMax = 10;
  rij.StapMaxAc = 5;
  rij.Optrektijd = 10;
  rij.Stoptijd = 5;
  BerekenStapTijden(rij);  // without a record the times stay
  EXPECT_EQ(rij.StapTijden[0][1], 1000);
  EXPECT_EQ(rij.StapTijden[0][0], 2000);
  EXPECT_EQ(rij.StapTijden[3][0], 1000);
}

TEST_F(LokRijTest, FixedStepModeTakesTheStepTimesAndTopSteps) {
  u_varfil::TFileLoko* loko = NieuweLok("Vast", 9);
  loko->ijksnelheid = false;
  loko->startsnlhd = 0;
  loko->maxsnlhdvo = 20;
  loko->maxsnlhdac = 10;
  loko->masoptrek = 4;
  TLokRij* rij = Vul(loko);
  ASSERT_NE(rij, nullptr);
  EXPECT_EQ(rij->MaxStap, 20);
  EXPECT_EQ(rij->MaxStapAc, 10);
  EXPECT_EQ(rij->StapTijden[0][1], 200);
  EXPECT_EQ(rij->StapTijden[0][0], 400);
  EXPECT_EQ(diensten_.controleerSnelheden, 0);
}

// ---- Multiple traction ----

TEST_F(LokRijTest, ASlowTrailingUnitLimitsTheLeadersTopSteps) {
  // The leader gets its highest step that is no faster than the trailing unit's top speed: against
  // 42 km/h that is step 4, at 40 km/h. In the ac direction 140 km/h is no limit and step 8 stays.
  // Turning the trailing unit round swaps its two top speeds, and so the two results.
  TLokRij leider, trekker;
  for (int s = 0; s < 32; ++s) {
    leider.Snelheid[s] = static_cast<int16_t>(10 * s);
    trekker.Snelheid[s] = static_cast<int16_t>(7 * s);
  }
  leider.MaxStap = 10;    // 100 km/h
  leider.MaxStapAc = 8;   // 80 km/h
  trekker.MaxStap = 6;    // 42 km/h
  trekker.MaxStapAc = 20; // 140 km/h
  // The link is needed both ways: the leader lists its trailing units, and a trailing unit finds
  // the leader that does the calculation.
  leider.TractieRol = 1;
  leider.Tractie = {&trekker};
  trekker.TractieRol = 2;
  trekker.Leider = &leider;

  HarmoniseerTractieStappen(trekker);  // the trailing unit passes the work on
  EXPECT_EQ(leider.TractieMaxStap, 4);
  EXPECT_EQ(leider.TractieMaxStapAc, 8);

  trekker.Vooruit = false;  // facing the other way: its other top speed counts
  HarmoniseerTractieStappen(leider);
  EXPECT_EQ(leider.TractieMaxStap, 10);
  EXPECT_EQ(leider.TractieMaxStapAc, 4);

  TLokRij alleen;
  alleen.MaxStap = 9;
  HarmoniseerTractieStappen(alleen);
  EXPECT_EQ(alleen.TractieMaxStap, 0);
}

// ---- Queries ----

TEST_F(LokRijTest, TheReservationChainQueries) {
  // The chain runs from previous, current and next block to the reserved blocks; the last query
  // takes the furthest one that is filled, and the one before it shifts along.
  Blokken b;
  TLokRij rij;
  EXPECT_EQ(GeefLaatsteGereserveerdBlok(&rij), nullptr);
  EXPECT_EQ(GeefVoorlaatsteBlok(&rij), nullptr);
  rij.VorigBlok = b[0];
  rij.HuidigBlok = b[1];
  EXPECT_EQ(GeefHuidigBlok(&rij), b[1]);
  EXPECT_EQ(GeefVorigBlok(&rij), b[0]);
  EXPECT_EQ(GeefLaatsteGereserveerdBlok(&rij), b[1]);
  EXPECT_EQ(GeefVoorlaatsteBlok(&rij), b[0]);
  EXPECT_EQ(GeefBlokVoor(&rij, b[5]), b[0]);
  rij.VolgendBlok = b[2];
  EXPECT_EQ(GeefVolgendBlok(&rij), b[2]);
  EXPECT_EQ(GeefLaatsteGereserveerdBlok(&rij), b[2]);
  EXPECT_EQ(GeefVoorlaatsteBlok(&rij), b[1]);
  rij.GereserveerdeBlokken = {b[3]};
  EXPECT_EQ(GeefVoorlaatsteBlok(&rij), b[2]);
  rij.GereserveerdeBlokken = {b[3], b[4]};
  EXPECT_EQ(GeefLaatsteGereserveerdBlok(&rij), b[4]);
  EXPECT_EQ(GeefVoorlaatsteBlok(&rij), b[3]);
  EXPECT_EQ(GeefBlokVoor(&rij, b[4]), b[3]);
  EXPECT_EQ(GeefBlokVoor(&rij, b[3]), b[2]);  // the first reserved: the next block
  // A block outside the reserved list is treated as the one after the chain's front part: with a
  // next block the answer is the current block, without one the previous block, and without a
  // current block null.
  EXPECT_EQ(GeefBlokVoor(&rij, b[6]), b[1]);
  rij.VolgendBlok = nullptr;
  rij.GereserveerdeBlokken.clear();
  EXPECT_EQ(GeefBlokVoor(&rij, b[6]), b[0]);
  rij.HuidigBlok = nullptr;
  EXPECT_EQ(GeefBlokVoor(&rij, b[6]), nullptr);
  EXPECT_EQ(GeefHuidigBlok(nullptr), nullptr);
  EXPECT_EQ(GeefLaatsteGereserveerdBlok(nullptr), nullptr);
}

// Five steps have indexes 0 to 4. Index 5 counts only with an end stop or end action 3; 6 and -1
// do not count.
TEST_F(LokRijTest, AFixedRouteCountsUpToItsLastStepOrJustPastIt) {
  struct Geval {
    bool eindstop;
    uint8_t eindactie;
    int32_t index;
    bool op;
  };
  const Geval gevallen[] = {
      {false, 0, 0, true},  {false, 0, 4, true},  {false, 0, 5, false}, {false, 0, -1, false},
      {true, 0, 5, true},   {true, 0, 6, false},  {false, 3, 5, true},  {false, 1, 5, false},
  };
  u_varfil::TFileDvhe route;
  TLokRij rij;
  rij.VasteRoute = &route;
  rij.VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>(5);
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.index) + (g.eindstop ? " eindstop " : " ") + std::to_string(g.eindactie));
    route.eindstop = g.eindstop;
    route.eindactie = g.eindactie;
    // No row uses -99, so the check below proves that the index is written even when the answer is
    // false.
    int32_t gebruikt = -99;
    EXPECT_EQ(IsOpVasteTreinroute(&rij, g.index, &gebruikt), g.op);
    EXPECT_EQ(gebruikt, g.index);
  }
  rij.VasteRouteIndex = 3;
  int32_t gebruikt = -99;
  EXPECT_TRUE(IsOpVasteTreinroute(&rij, kHuidigeStap, &gebruikt));
  EXPECT_EQ(gebruikt, 3);
  EXPECT_TRUE(HeeftVasteTreinroute(&rij));
  // Being on the route needs the loaded steps, while having a route looks only at the route
  // itself.
  rij.VasteRouteStappen.reset();
  EXPECT_FALSE(IsOpVasteTreinroute(&rij));
  EXPECT_TRUE(HeeftVasteTreinroute(&rij));
  EXPECT_FALSE(IsOpVasteTreinroute(nullptr));
}

// Blocks are set from the lowest precedence to the highest, so each new one must win: variable
// route, chosen block, last block of the fixed route, alternative destination.
TEST_F(LokRijTest, TheDestinationFollowsTheFixedRouteElseTheChosenBlock) {
  Blokken b;
  TLokRij rij;
  EXPECT_EQ(GeefBestemming(&rij), nullptr);
  rij.VarRouteBlok = b[0];
  EXPECT_EQ(GeefBestemming(&rij), b[0]);
  rij.NaarBlok = b[1];
  EXPECT_EQ(GeefBestemming(&rij), b[1]);
  u_varfil::TFileDvhe route;
  rij.VasteRoute = &route;
  rij.VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>(2);
  rij.VasteRouteBlokken = {b[2], b[3]};
  EXPECT_EQ(GeefBestemming(&rij), b[3]);
  rij.AltBestemming = b[4];
  EXPECT_EQ(GeefBestemming(&rij), b[4]);
  // Index 2 of two steps is off the route, so both the route's blocks and the alternative
  // destination drop out.
  rij.VasteRouteIndex = 2;  // past the end of a route that may not end there
  EXPECT_EQ(GeefBestemming(&rij), b[1]);
  EXPECT_EQ(GeefBestemming(nullptr), nullptr);
}

TEST_F(LokRijTest, ATrailingUnitIsNeverAutomaticByItself) {
  TLokRij rij;
  EXPECT_FALSE(IsAutomatisch(&rij));
  rij.Automatisch = true;
  EXPECT_TRUE(IsAutomatisch(&rij));
  rij.TractieRol = 1;
  EXPECT_TRUE(IsAutomatisch(&rij));
  rij.TractieRol = 2;
  EXPECT_FALSE(IsAutomatisch(&rij));
  EXPECT_FALSE(IsAutomatisch(nullptr));
}

TEST_F(LokRijTest, SpeedStepQueries) {
  TLokRij rij;
  rij.Snelheid[31] = 120;
  EXPECT_EQ(GeefStapSnelheid(&rij, 31), 120);
  EXPECT_EQ(GeefStapSnelheid(&rij, 32), 0);
  EXPECT_EQ(GeefStapSnelheid(&rij, -1), 0);

  // The speed table has entries 0 to 31, so a command station with 128 steps is held to 31.
  centrale_.stappen = 128;
  EXPECT_EQ(GeefAantalStappen(&rij), 31);
  centrale_.stappen = 14;
  EXPECT_EQ(GeefAantalStappen(&rij), 14);

  rij.SnelheidsModus = 2;
  rij.StapMin = 1, rij.StapGem = 2, rij.StapMax = 3;
  rij.StapMinAc = 4, rij.StapGemAc = 5, rij.StapMaxAc = 6;
  EXPECT_EQ(GeefSnelheidsStap(&rij, 1), 1);
  EXPECT_EQ(GeefSnelheidsStap(&rij, 3), 3);
  rij.Vooruit = false;
  EXPECT_EQ(GeefSnelheidsStap(&rij, 2), 5);
  EXPECT_EQ(GeefSnelheidsStap(&rij, 4), 0);

  // Mode 1 asks the service instead of the fixed steps and rounds 7.6 to 8. The direction is still
  // reversed from above, and kind 2 is passed on as 6.
  rij.SnelheidsModus = 1;
  diensten_.stopWaarde = 7.6;
  EXPECT_EQ(GeefSnelheidsStap(&rij, 2), 8);
  EXPECT_EQ(diensten_.stopSoorten, std::vector<int>{6});
}

TEST_F(LokRijTest, TheDefaultStepBySpeedWalksTheTable) {
  TLokDiensten standaard;
  TLokRij rij;
  // Step s runs at 10 + 10 * s, so 44 lies nearest to step 3 (40) and 46 to step 4 (50). Speed 999
  // ends at 28 although the table goes on to 31.
  for (int s = 1; s < 32; ++s) rij.Snelheid[s] = static_cast<int16_t>(10 + 10 * s);  // 20, 30, ...
  EXPECT_EQ(standaard.BepaalStapBijSnelheid(rij, 0, false), 0);
  EXPECT_EQ(standaard.BepaalStapBijSnelheid(rij, 5, true), 1);  // all faster: at least 1
  EXPECT_EQ(standaard.BepaalStapBijSnelheid(rij, 44, true), 3);
  EXPECT_EQ(standaard.BepaalStapBijSnelheid(rij, 46, false), 4);
  EXPECT_EQ(standaard.BepaalStapBijSnelheid(rij, 45, false), 4);  // a tie: the later step
  EXPECT_EQ(standaard.BepaalStapBijSnelheid(rij, 999, false), 28);  // not past the protocol's steps
}

}  // namespace
