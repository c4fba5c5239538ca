// The restriction tables of a run record and the block check.
#include <gtest/gtest.h>

#include <QDir>

#include "U_basis.h"
#include "routehulp.h"
#include "tijdelijkemap.h"
#include "u_lok_model.h"
#include "u_varrdn_lok.h"

namespace {

using testhulp::RouteTest;

// Route records are filled in, BouwBeperkingen turns them into the tables of a run record, and the
// check functions then say whether a block may be entered. The order matters: route fields,
// direction and train length are read while building and so are set first, whereas the value of a
// logical action is read at the check and may change afterwards without a rebuild. EigenRoute ties
// a route to one record through its route list; general and inverted routes reach a record through
// id lists in model_. The tests also cover the overview texts that the same build returns and the
// stricter rule for records on a fixed route.
class BeperkingTest : public RouteTest {
 protected:
  // A route of the locomotive (kind "L"), listed in its route list.
  u_varfil::TFileDrgl* EigenRoute(u_lok::TLokRij& rij) {
    u_varfil::TFileDrgl* r = Route("L");
    rij.Dienstregelingen.push_back(std::to_string(r->id));
    return r;
  }
  // Returns true when the block may be entered. The voorwaarde flag lets conditional bans count,
  // and the check is made for the record's current step. Mind the order: the block the train comes
  // from and the one before it are the last two arguments here, while the check itself takes the
  // first of them directly after the block.
  bool MagIn(u_lok::TLokRij& rij, u_varrdn::TBlok* blok, bool voorwaarde, const std::string& route = {},
             u_varrdn::TBlok* van = nullptr, u_varrdn::TBlok* vorig = nullptr) {
    return u_lok::ControleerBlokVerbod(rij, blok, van, voorwaarde, u_lok::kHuidigeStap, false, route, nullptr, vorig);
  }
};

TEST_F(BeperkingTest, AConditionalExclusionHoldsOnlyWithTheFlagAndTheActionTrue) {
  u_varrdn::TBlok* b7 = model_.Blok(7);
  u_varfil::TFileAclo* actie = Actie(false);
  u_lok::TLokRij* rij = Rij();
  u_varfil::TFileDrgl* r = EigenRoute(*rij);
  r->uitgesloten = "7";
  r->logacti = actie->id;
  // Built once, before the loop changes the action: the four outcomes differ only because the
  // check looks up the action's value itself.
  u_lok::BouwBeperkingen(*rij);
  struct Geval {
    bool vlag, waarde, mag;
  };
  // Of the four combinations only flag and action both true refuse the block.
  for (const Geval& g : {Geval{true, true, false}, Geval{true, false, true}, Geval{false, true, true},
                         Geval{false, false, true}}) {
    actie->waarde = g.waarde;
    EXPECT_EQ(MagIn(*rij, b7, g.vlag), g.mag) << g.vlag << g.waarde;
  }
}

TEST_F(BeperkingTest, AnUnconditionalRouteWinsOverAConditionalOneInEitherOrder) {
  u_varrdn::TBlok* b7 = model_.Blok(7);
  u_varfil::TFileAclo* actie = Actie(false);
  // Route a is listed before b, so moving the action from a to b reverses the order in which the
  // conditional and the unconditional ban are met.
  for (bool voorwaardelijkEerst : {true, false}) {
    SCOPED_TRACE(voorwaardelijkEerst);
    u_lok::TLokRij* rij = Rij();
    u_varfil::TFileDrgl* a = EigenRoute(*rij);
    u_varfil::TFileDrgl* b = EigenRoute(*rij);
    a->uitgesloten = b->uitgesloten = "7";
    (voorwaardelijkEerst ? a : b)->logacti = actie->id;
    u_lok::BouwBeperkingen(*rij);
    // The action is false throughout, so a ban that was still conditional would let the train in.
    // The refusal, with and without the flag, can only come from the unconditional route.
    EXPECT_FALSE(MagIn(*rij, b7, false));
    EXPECT_FALSE(MagIn(*rij, b7, true));
    // A condition left behind would make the ban depend on the action again, so it must be gone
    // whichever route was read first.
    EXPECT_TRUE(rij->BlokVoorwaarden.empty());
  }
}

TEST_F(BeperkingTest, TwoConditionsOnOneItemAreKeptOnce) {
  model_.Blok(7);
  u_varfil::TFileAclo* x = Actie(false);
  u_varfil::TFileAclo* y = Actie(false);
  u_lok::TLokRij* rij = Rij();
  // Three routes ban stopping in block 7, but the first and third share action x, so two distinct
  // conditions remain.
  for (u_varfil::TFileAclo* actie : {x, y, x}) {
    u_varfil::TFileDrgl* r = EigenRoute(*rij);
    r->stopverbod = "7";
    r->logacti = actie->id;
  }
  u_lok::BouwBeperkingen(*rij);
  EXPECT_EQ(rij->BlokVoorwaarden.count("3:7"), 2u);
  // Action x stays false: one true condition among several is enough to make the ban hold. Without
  // the flag even that one does not count.
  y->waarde = true;
  EXPECT_FALSE(u_lok::ControleerVerbodLijst(*rij, 1, model_.ZoekBlok(7), true));
  EXPECT_TRUE(u_lok::ControleerVerbodLijst(*rij, 1, model_.ZoekBlok(7), false));
}

TEST_F(BeperkingTest, TheDirectionConditionDecidesAndMarksTheRecord) {
  u_varrdn::TBlok* b7 = model_.Blok(7);
  struct Geval {
    uint8_t conditie;
    bool vooruit;
    bool geldt;
    bool afhankelijk;
  };
  // Columns are condition, driving forward, route applies, record marked. Condition 1 asks for
  // forward and 2 for backward; 0, 3 and 4 apply here without marking the record; 5 and 9 do not
  // apply but do mark it.
  const Geval gevallen[] = {
      {0, true, true, false},  {1, true, true, true},  {1, false, false, true}, {2, false, true, true},
      {2, true, false, true},  {3, true, true, false}, {4, false, true, false}, {5, true, false, true},
      {5, false, false, true}, {9, true, false, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(g.conditie) << " " << g.vooruit);
    u_lok::TLokRij* rij = Rij();
    rij->Vooruit = g.vooruit;
    u_varfil::TFileDrgl* r = EigenRoute(*rij);
    r->uitgesloten = "7";
    r->geldtwanneer = g.conditie;
    u_lok::BouwBeperkingen(*rij);
    EXPECT_EQ(MagIn(*rij, b7, true), !g.geldt);
    // The mark is also set when the route does not apply, as with condition 1 while driving
    // backward. Otherwise nothing in the record would show that the other direction gives
    // different tables.
    EXPECT_EQ(rij->RichtingAfhankelijk, g.afhankelijk);
    EXPECT_EQ(rij->ToegepasteRoutes, g.geldt ? std::to_string(r->id) : "");
  }
}

TEST_F(BeperkingTest, AnInvertedRouteAppliesToEveryLocomotiveThatDoesNotListIt) {
  u_varrdn::TBlok* b7 = model_.Blok(7);
  u_varfil::TFileDrgl* r = Route("L");
  r->invers = true;
  r->uitgesloten = "7";
  // The inverted flag on the route is paired with its id in this model list; neither record's own
  // list brings it in. For the second record, being listed is what exempts it.
  model_.OmgekeerdeVarRoutes = std::to_string(r->id);
  u_lok::TLokRij* zonder = Rij(1);
  u_lok::TLokRij* met = Rij(2);
  met->Dienstregelingen = {std::to_string(r->id)};
  u_lok::BouwBeperkingen(*zonder);
  u_lok::BouwBeperkingen(*met);
  EXPECT_FALSE(MagIn(*zonder, b7, true));
  EXPECT_TRUE(MagIn(*met, b7, true));

  // Switched off by the operator it applies to none.
  model_.UitgeschakeldeVarRoutes = "3," + std::to_string(r->id);
  // Switching off takes effect at the next build, as the ban already sits in the tables. The id is
  // placed second in the list, so it has to be found as an item and not only at the start.
  u_lok::BouwBeperkingen(*zonder);
  EXPECT_TRUE(MagIn(*zonder, b7, true));
}

TEST_F(BeperkingTest, GeneralRoutesApplyByKind) {
  u_varrdn::TBlok* b7 = model_.Blok(7);
  struct Geval {
    const char* soort;
    bool magKeren;
    std::string lokos;
    bool geldt;
  };
  // A applies regardless, G only when the train may reverse and S only when it may not. C applies
  // to the locomotives it names, compared as whole items: 1 is found in "5,1" but not in "12". D
  // and L do not apply through the general list.
  const Geval gevallen[] = {
      {"A", true, "", true},   {"G", true, "", true},     {"G", false, "", false}, {"S", false, "", true},
      {"S", true, "", false},  {"C", true, "5,1", true},  {"C", true, "12", false}, {"D", true, "", false},
      {"L", true, "", false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.soort + g.lokos);
    u_varfil::TFileDrgl* r = Route(g.soort);
    r->uitgesloten = "7";
    r->lokos = g.lokos;
    model_.AlgemeneVarRoutes = std::to_string(r->id);
    route_.magKeren = g.magKeren;
    u_lok::TLokRij* rij = Rij(1);
    u_lok::BouwBeperkingen(*rij);
    EXPECT_EQ(MagIn(*rij, b7, true), !g.geldt);
    // Routes for all locomotives are not listed as applied.
    EXPECT_EQ(rij->ToegepasteRoutes.empty(), !g.geldt || std::string(g.soort) == "A");
  }
}

TEST_F(BeperkingTest, TheLengthConditionComparesWithTheTrain) {
  u_varrdn::TBlok* b7 = model_.Blok(7);
  u_varrdn::TBlok* b8 = model_.Blok(8);
  b8->Lengte = 150;
  struct Geval {
    uint16_t lengte;
    int32_t lengteblok;
    uint8_t soort;
    uint16_t trein;
    bool geldt;
  };
  // With kind 0 the route applies from the given length upward, with kind 1 to shorter trains, and
  // the untypical kind 7 applies even to a train of 10. Length 0 with block 8 takes that block's
  // 150 as the limit: a train of 150 meets it, one of 149 does not.
  const Geval gevallen[] = {
      {100, -1, 0, 120, true}, {100, -1, 0, 80, false}, {100, -1, 1, 80, true}, {100, -1, 1, 120, false},
      {100, -1, 7, 10, true},  {0, 8, 0, 150, true},    {0, 8, 0, 149, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(testing::Message() << g.lengte << "/" << g.lengteblok << "/" << int(g.soort) << "/" << g.trein);
    u_lok::TLokRij* rij = Rij();
    rij->TreinLengte = g.trein;
    u_varfil::TFileDrgl* r = EigenRoute(*rij);
    r->uitgesloten = "7";
    r->treinlengte = g.lengte;
    r->lengteblok = g.lengteblok;
    r->treinlengtesoort = g.soort;
    u_lok::BouwBeperkingen(*rij);
    // Marked even when the comparison fails, because a later change of train length can make the
    // route apply.
    EXPECT_TRUE(rij->LengteAfhankelijk);
    EXPECT_EQ(MagIn(*rij, b7, true), !g.geldt);
    // The length they were built for is kept: the loco step builds them
    // again only when the train's length changes, not in every cycle.
    EXPECT_EQ(rij->BeperkingenLengte, g.trein);
  }
}

TEST_F(BeperkingTest, AStandstillRouteAppliesOnlyWhileMovingOffAndRebuildsOnTheFlag) {
  u_varrdn::TBlok* b7 = model_.Blok(7);
  u_lok::TLokRij* rij = Rij();
  u_varfil::TFileDrgl* r = EigenRoute(*rij);
  r->uitgesloten = "7";
  r->nietgeldiglangzaam = true;
  u_lok::BouwBeperkingen(*rij);
  EXPECT_TRUE(rij->StilstandAfhankelijk);
  EXPECT_TRUE(MagIn(*rij, b7, true));
  // Resets the count after the explicit build, so that what follows counts only rebuilds caused by
  // the flag.
  route_.bouwBeperkingen = 0;
  u_lok::ZetStilstaandVlag(*rij, false);
  EXPECT_EQ(route_.bouwBeperkingen, 1);
  // The test does not build again itself: the ban is now in force because changing the flag
  // rebuilt the tables.
  EXPECT_FALSE(MagIn(*rij, b7, true));
  // Setting the value it already has must not rebuild, or each repeated call would cost a full
  // build.
  u_lok::ZetStilstaandVlag(*rij, false);
  EXPECT_EQ(route_.bouwBeperkingen, 1);
  // With a next block the record never counts as standing still.
  rij->VolgendBlok = b7;
  u_lok::ZetStilstaandVlag(*rij, true);
  EXPECT_FALSE(rij->StilstandVlag);
}

TEST_F(BeperkingTest, DirectionBansTestTheTripleAndThePair) {
  u_varrdn::TBlok* a = model_.Blok(1);
  u_varrdn::TBlok* b = model_.Blok(2);
  u_varrdn::TBlok* c = model_.Blok(3);
  u_varrdn::TBlok* d = model_.Blok(4);
  u_lok::TLokRij* rij = Rij();
  // An item reads from|to, with an optional third part for the block before that. "2|3|1" bans one
  // path through three blocks, "4|3" a step between two.
  EigenRoute(*rij)->vannaar = "2|3|1,4|3,9|3";  // 9 is no block: skipped
  u_lok::BouwBeperkingen(*rij);
  EXPECT_EQ(rij->VerbodTekst(4), (std::set<std::string>{"2|3|1", "4|3"}));
  EXPECT_FALSE(MagIn(*rij, c, true, {}, b, a));   // 2 -> 3 after 1
  EXPECT_TRUE(MagIn(*rij, c, true, {}, b, d));    // 2 -> 3 after 4
  EXPECT_FALSE(MagIn(*rij, c, true, {}, d, b));   // 4 -> 3 whatever came before
  EXPECT_TRUE(MagIn(*rij, c, true, {}, d, nullptr));  // without a previous block no direction is known
}

TEST_F(BeperkingTest, CombinedBansMatchTheTailOfTheRoute) {
  u_varrdn::TBlok* b9 = model_.Blok(9);
  model_.Blok(12);
  struct Geval {
    const char* reeks;
    const char* route;
    bool mag;
  };
  // The number in front says how many last items of the route, with the block to enter added, are
  // compared. For "2,12,9" the route "5,12" becomes 5,12,9 and its tail 12,9 matches. A star
  // stands for any one block but must be filled: "12" gives only two items where three are needed.
  // In "12|13" either block will do.
  const Geval gevallen[] = {
      {"2,12,9", "5,12", false}, {"2,12,9", "5,13", true},    {"3,*,12,9", "5,12", false},
      {"3,*,12,9", "7,12", false}, {"3,*,12,9", "7,13", true}, {"3,*,12,9", "12", true},
      {"K2,12,9", "5,12", true},  {"G,2,12|13,9", "5,13", false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::string(g.reeks) + " / " + g.route);
    u_lok::TLokRij* rij = Rij();
    EigenRoute(*rij)->gecomb = g.reeks;
    u_lok::BouwBeperkingen(*rij);
    EXPECT_EQ(MagIn(*rij, b9, true, g.route), g.mag);
    if (!g.mag) {
      // A refusal also leaves its reason as text in the record.
      EXPECT_EQ(rij->VerbodMelding, "Blok 9 gecombineerd verbod!");
    }
  }
}

TEST_F(BeperkingTest, ASeriesLineWithoutAValidCountIsSkippedAndLogged) {
  u_varrdn::TBlok* b9 = model_.Blok(9);
  model_.Blok(12);
  u_lok::TLokRij* rij = Rij();
  // Five series separated by semicolons. The counts "x", "-1", "1.5" and a blank are each dropped
  // with one log entry, giving four; only the last series reaches the table.
  EigenRoute(*rij)->gecomb = "x,12,9;-1,12,9;1.5,12,9; ,12,9;2,12,9";
  u_lok::BouwBeperkingen(*rij);
  EXPECT_EQ(rij->VerbodTekst(6), std::set<std::string>{"2,12,9"});
  EXPECT_EQ(model_.log.size(), 4u);
  for (const auto& [categorie, tekst] : model_.log) EXPECT_NE(tekst.find("overgeslagen"), std::string::npos);
  // Every block check goes on working.
  EXPECT_FALSE(MagIn(*rij, b9, true, "5,12"));
  EXPECT_TRUE(MagIn(*rij, b9, true, "5,13"));
}

TEST_F(BeperkingTest, PatternAndTailHelpers) {
  struct Staart {
    const char* tekst;
    int n;
    const char* uit;
  };
  // Asking for more items than there are returns the whole text; zero items or an empty text
  // returns an empty one.
  for (const Staart& s : {Staart{"1,2,3", 2, "2,3"}, Staart{"1,2,3", 3, "1,2,3"}, Staart{"1,2,3", 5, "1,2,3"},
                          Staart{"1,2,3", 1, "3"}, Staart{"", 2, ""}, Staart{"1,2,3", 0, ""}})
    EXPECT_EQ(u_lok::LaatsteItems(s.tekst, s.n), s.uit) << s.tekst << " " << s.n;
  struct Patroon {
    const char* regel;
    const char* route;
    bool past;
  };
  // Items are compared whole, so "112,9" does not match 12,9 although its text ends the same. A
  // line with an unreadable count, or with nothing after it, matches nothing.
  for (const Patroon& p : {Patroon{"2,12,9", "1,12,9", true}, Patroon{"2,12,9", "12,9", true},
                           Patroon{"2,12,9", "112,9", false}, Patroon{"3,*,12,9", "4,12,9", true},
                           Patroon{"3,*,12,9", "12,9", false}, Patroon{"x,12,9", "12,9", false},
                           Patroon{"9", "9", false}})
    EXPECT_EQ(u_lok::PastRouteTekst(p.regel, p.route), p.past) << p.regel << " / " << p.route;
}

TEST_F(BeperkingTest, TheTablesOfAllKindsAreFilledOnceAndUnknownItemsSkipped) {
  for (int id : {1, 2, 3, 4}) model_.Blok(id);
  u_varia::Uitgebreid = true;
  u_lok::TLokRij* rij = Rij();
  u_varfil::TFileDrgl* r = EigenRoute(*rij);
  // The repeated 1 is stored once and the unknown block 77 is dropped. This one field fills both
  // table 1 and table 2.
  r->stopverbod = "1,1,77";
  r->bestemming = "2";
  r->stopvannaar = "1|2";
  r->stopstilvanvianaar = "1|2|3";
  r->normaalvannaar = "3|4,3|4,3|77";
  r->geenvertrek = "4|1";
  r->dvheook = true;
  r->hogeprio = true;
  r->bestblok = 4;
  r->wachtin = true;
  u_lok::BouwBeperkingen(*rij);
  EXPECT_EQ(rij->Verboden[1], std::vector<u_varrdn::TBlok*>{model_.ZoekBlok(1)});
  EXPECT_EQ(rij->Verboden[2], std::vector<u_varrdn::TBlok*>{model_.ZoekBlok(1)});
  EXPECT_EQ(rij->Verboden[3], std::vector<u_varrdn::TBlok*>{model_.ZoekBlok(2)});
  // Table 10 combines two fields; the S in front keeps the items of the three-block field apart
  // from the plain pairs.
  EXPECT_EQ(rij->VerbodTekst(10), (std::set<std::string>{"1|2", "S1|2|3"}));
  EXPECT_EQ(rij->VerbodTekst(5), std::set<std::string>{"S1|2|3"});  // the locomotive's own route
  EXPECT_EQ(rij->VerbodTekst(8), std::set<std::string>{"4|1"});
  // Each pair is enclosed in marks, so a search for ">3|4<" cannot hit part of a longer number
  // such as 13|4.
  EXPECT_EQ(rij->StopkansParen, ">3|4<");
  EXPECT_EQ(rij->StopkansParen2, ">3|4<");
  EXPECT_TRUE(rij->HogePrioriteit);
  EXPECT_EQ(rij->VarRouteBlok, model_.ZoekBlok(4));
  EXPECT_EQ(rij->VarRouteId, r->id);
  EXPECT_TRUE(rij->VarRouteNaar);
  // False means forbidden. The text has to match exactly, so the reversed pair "1|4" is free.
  EXPECT_FALSE(u_lok::ControleerVerbodTekst(*rij, 8, "4|1", false));
  EXPECT_TRUE(u_lok::ControleerVerbodTekst(*rij, 8, "1|4", false));

  // The next rebuild starts from empty tables.
  rij->Dienstregelingen.clear();
  // Emptying the route list alone changes no table; this build does. Single values such as the
  // block, its route and the priority must be reset too, or they would outlive the route that set
  // them.
  u_lok::BouwBeperkingen(*rij);
  EXPECT_TRUE(rij->Verboden[1].empty());
  EXPECT_TRUE(rij->VerbodTekst(10).empty());
  EXPECT_TRUE(rij->StopkansParen.empty());
  EXPECT_EQ(rij->VarRouteBlok, nullptr);
  EXPECT_FALSE(rij->HogePrioriteit);
}

// The routes with an information text are those whose info file the open
// database holds: the run record is marked (the driving window offers "Info")
// and the info window lists exactly those.
TEST_F(BeperkingTest, RoutesWithAnInfoFileAreMarkedAndListed) {
  testhulp::TijdelijkeMap db;
  // These are globals shared with other tests, so the old values are kept and put back at the end;
  // the temporary folder does not outlast this test.
  const std::string basisDir = u_varia::BasisDir, naam = u_varia::DatabaseNaam;
  u_varia::BasisDir = db.Pad() + "databases";
  u_varia::DatabaseNaam = "t";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(u_varia::BasisDir + "/t/")));
  u_lok::TLokRij* rij = Rij();
  u_varfil::TFileDrgl* zonder = EigenRoute(*rij);
  u_varfil::TFileDrgl* met = EigenRoute(*rij);
  u_lok::BouwBeperkingen(*rij);
  EXPECT_FALSE(rij->RouteInfo);
  const std::vector<std::string> tekst = {"Alleen bij daglicht"};
  ASSERT_TRUE(U_basis::SchrijfTreinrouteInfo(met->id, &tekst));
  // Cleared so that a true value afterwards can only come from the next build, in which the info
  // flag goes from false to true.
  rij->Wijzig = false;
  // In this mode the returned text holds the ids of the routes with an info file, while the tables
  // and flags are built as usual.
  EXPECT_EQ(u_lok::BouwBeperkingen(*rij, u_lok::kRoutesMetInfo), std::to_string(met->id)) << zonder->id;
  EXPECT_TRUE(rij->RouteInfo);
  EXPECT_TRUE(rij->Wijzig) << "the driving window reads the flag again";
  u_varia::BasisDir = basisDir;
  u_varia::DatabaseNaam = naam;
}

TEST_F(BeperkingTest, TheOverviewHeadsEachKindAndRoute) {
  model_.Blok(1, 101);
  model_.Blok(2, 102);
  u_lok::TLokRij* rij = Rij();
  u_varfil::TFileDrgl* r = EigenRoute(*rij);
  r->omschrijving = "Goederen";
  r->uitgesloten = "1,2";
  r->stopvannaar = "1|2";
  // The overview shows the block numbers 101 and 102, not the ids 1 and 2 used in the route
  // fields. A directed ban "1|2" is written with its target first: 102(uit 101).
  const std::string tekst = u_lok::BouwBeperkingen(*rij, u_lok::kOverzichtPerRoute);
  EXPECT_EQ(tekst, "\n\nUitgesloten blokken:  /  Goederen\n 101 102\n\nStopverbod richtingsafhankelijk:  /  Goederen\n"
                   " 102(uit 101)");
  // Without a heading per route, the route's description is left out and only the kind remains.
  const std::string samen = u_lok::BouwBeperkingen(*rij, u_lok::kOverzichtSamen);
  EXPECT_EQ(samen, "\n\nUitgesloten blokken:\n 101 102\n\nStopverbod richtingsafhankelijk:\n 102(uit 101)");
}

TEST_F(BeperkingTest, TheOverviewOfThePositionListsOnlyWhatConcernsIt) {
  u_varrdn::TBlok* b1 = model_.Blok(1);
  u_varrdn::TBlok* b2 = model_.Blok(2);
  model_.Blok(3);
  u_lok::TLokRij* rij = Rij();
  u_varfil::TFileDrgl* r = EigenRoute(*rij);
  r->uitgesloten = "1,2,3";
  r->stopvannaar = "1|2,2|1,3|1";
  r->geenvertrek = "2|1,1|2";
  // Without a position nothing concerns it.
  EXPECT_EQ(u_lok::BouwBeperkingen(*rij, u_lok::kOverzichtHier), "");
  // The train stands in block 1 and came from 2. Of the directed stop bans only "1|2", which
  // starts at the current block, remains; of the departure bans only "1|2", leaving 1 after coming
  // from 2. Excluded block 3 is left out.
  rij->HuidigBlok = b1;
  rij->VorigBlok = b2;
  const std::string tekst = u_lok::BouwBeperkingen(*rij, u_lok::kOverzichtHier);
  // The route has no description here, so nothing follows the slash in the headings.
  EXPECT_EQ(tekst, "\n\nUitgesloten blokken:  /  \n 2\n\nStopverbod richtingsafhankelijk:  /  \n 2(uit 1)"
                   "\n\nNiet vertrekken uit blok  /  \n 1(uit 2)");
  // The tables themselves hold everything.
  EXPECT_EQ(rij->Verboden[0].size(), 3u);
}

TEST_F(BeperkingTest, OnAFixedRouteOnlyTheStepsLogicalActionCounts) {
  u_varrdn::TBlok* b7 = model_.Blok(7);
  u_varfil::TFileAclo* actie = Actie(true);
  u_lok::TLokRij* rij = Rij();
  EigenRoute(*rij)->uitgesloten = "7";
  u_lok::BouwBeperkingen(*rij);
  u_varfil::TFileDvhe route;
  // Once a fixed route is set, the exclusion of block 7 built above no longer decides; the step
  // does.
  rij->VasteRoute = &route;
  rij->VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>(2);
  (*rij->VasteRouteStappen)[1].BlokID = 7;
  (*rij->VasteRouteStappen)[1].NietInrijdenActie = actie->id;
  (*rij->VasteRouteStappen)[1].NietInrijdenStand = 0;
  // Step 0 does not name block 7: allowed whatever the tables say.
  EXPECT_TRUE(MagIn(*rij, b7, true));
  // Asks about step 1 explicitly, as MagIn can only ask about the current step.
  auto check = [&] { return u_lok::ControleerBlokVerbod(*rij, b7, nullptr, true, 1, false, {}, nullptr, nullptr); };
  // With position 0 a true action closes the block and a false one opens it; position 1 turns this
  // round.
  EXPECT_FALSE(check());
  actie->waarde = false;
  EXPECT_TRUE(check());
  (*rij->VasteRouteStappen)[1].NietInrijdenStand = 1;  // inverted
  EXPECT_FALSE(check());
  // An unknown action lets the block be entered and is forgotten.
  (*rij->VasteRouteStappen)[1].NietInrijdenActie = 9999;
  EXPECT_TRUE(check());
  // The id is cleared in the step itself, so later checks find no action there.
  EXPECT_EQ((*rij->VasteRouteStappen)[1].NietInrijdenActie, 0);
}

TEST_F(BeperkingTest, TheModelAsksTheRestrictionsThroughItsHook) {
  u_varrdn::TBlok* b7 = model_.Blok(7);
  u_varrdn::TBlok* b8 = model_.Blok(8);
  u_lok::TLokRij* rij = Rij();
  EigenRoute(*rij)->uitgesloten = "7";
  u_lok::BouwBeperkingen(*rij);
  u_lok::TModelLokDiensten diensten;
  // The model keeps a pointer to this local object, which is why the hook is reset to null before
  // the test ends.
  u_varrdn::ZetLokDiensten(&diensten);
  EXPECT_FALSE(u_varrdn::LokDiensten->ControleerBlokVerbod(rij, b7, b8, 1));
  // Only the block to be entered counts: coming from the excluded block 7 does not close block 8.
  EXPECT_TRUE(u_varrdn::LokDiensten->ControleerBlokVerbod(rij, b8, b7, 1));
  u_varrdn::ZetLokDiensten(nullptr);
}

TEST_F(BeperkingTest, FreeingARouteClearsEveryReferenceToIt) {
  u_varfil::TFileDrgl* r = Route("R");
  u_varfil::TFileDrgl* ander = Route("R");
  u_lok::TLokRij* rij = u_lok::MaakLokRij();
  model_.LokRijen.push_back(rij);
  rij->TypeVarRoutes = {{std::to_string(r->id), r}, {std::to_string(ander->id), ander}};
  // Removes the route from the record's type list, leaves the other entry in place and passes the
  // pointer on to the model once.
  u_lok::VergeetBeperking(r);
  ASSERT_EQ(rij->TypeVarRoutes.size(), 1u);
  EXPECT_EQ(rij->TypeVarRoutes[0].Route, ander);
  EXPECT_EQ(model_.vergetenBeperkingen, std::vector<const void*>{r});
  // The record was added to the model by hand, so it is taken out before being destroyed;
  // otherwise the model would keep a dangling pointer.
  model_.LokRijen.clear();
  u_lok::VernietigLokRij(rij);
}

}  // namespace
