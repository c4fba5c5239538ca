// Block reservation: the choice among the exits of an entry, the texts left
// when nothing can be reserved, the chain through blocks the train may not
// stop in, and the pass-through and coupling tests.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reserveerhulp.h"
#include "u_lok_reserveer.h"
#include "u_varfil_overig.h"

namespace {

using testhulp::ReserveerTest;
using u_varrdn::TBlok;

// Layout A(1) -> H(2) with two exits X(3) and Y(4); the train stands in H.
class KeuzeTest : public ReserveerTest {
 public:
  // X is given its exit before Y. The order cases and the probe test count on that: "the first"
  // means X because it was added first, not because its id is lower.
  void Bouw(uint8_t Basis, int32_t KansX, int32_t KansY) {
    a_ = B(1);
    h_ = B(2);
    x_ = B(3);
    y_ = B(4);
    Uitgang(h_, a_, x_, KansX, false, Basis);
    Uitgang(h_, a_, y_, KansY, false, Basis);
    Plaats(a_, h_);
  }
  TBlok *a_ = nullptr, *h_ = nullptr, *x_ = nullptr, *y_ = nullptr;
};

// Each case compares two things: the block returned and the list of ranges asked of the random
// source. The second also shows that order, length and empty choices ask for no draw at all, which
// the returned block alone would not reveal.
TEST_F(KeuzeTest, ChoiceByOrderChanceAndLength) {
  struct Geval {
    const char* naam;
    uint8_t basis;
    int32_t kansX, kansY;
    // Draws are counted from 0, while the case names count from 1. With weights 1 and 3 the range
    // is 4: draw 0 falls within X's share of 1, and draws 1, 2 and 3 fall to Y.
    std::vector<int> trekkingen;
    // Runs after Bouw, because the blocks it changes do not exist for the case before then.
    std::function<void(KeuzeTest&)> extra;
    char verwacht;                 // 'X', 'Y' or '-' none
    std::vector<int> bereiken;     // the draw ranges asked
  };
  // The two large weights add up to 80000, past the 65535 a 16-bit sum can hold. Draw 39999 is the
  // last one for X and 40000 the first for Y, so both sides of the border are tested. A weight of
  // -5 adds nothing: the range is 2, not -3, and draw 0 already belongs to Y.
  const std::vector<Geval> gevallen = {
      {"order: the first", 0, 1, 2, {}, nullptr, 'X', {}},
      {"order: the first taken", 0, 1, 2, {}, [](KeuzeTest& t) { Bezet(t.x_); }, 'Y', {}},
      {"chance 1/3, draw 1", 1, 1, 3, {0}, nullptr, 'X', {4}},
      {"chance 1/3, draw 2", 1, 1, 3, {1}, nullptr, 'Y', {4}},
      {"chance 1/3, draw 3", 1, 1, 3, {2}, nullptr, 'Y', {4}},
      {"chance 1/3, draw 4", 1, 1, 3, {3}, nullptr, 'Y', {4}},
      {"chance weights all 0: no draw, the first", 1, 0, 0, {}, nullptr, 'X', {}},
      {"chance negative weight counts 0", 1, -5, 2, {0}, nullptr, 'Y', {2}},
      {"chance past 16 bits, low draw", 1, 40000, 40000, {39999}, nullptr, 'X', {80000}},
      {"chance past 16 bits, high draw", 1, 40000, 40000, {40000}, nullptr, 'Y', {80000}},
      {"chance without candidate: no draw", 1, 1, 3, {},
       [](KeuzeTest& t) {
         // With both exits taken there is nothing left to weigh, so the expected range list stays
         // empty: candidates are filtered before the draw.
         Bezet(t.x_);
         Bezet(t.y_);
       },
       '-', {}},
      {"length: the best fit", 2, 0, 0, {},
       [](KeuzeTest& t) {
         // Both blocks can hold the train. X would leave 1000 over and Y 500, so the tighter fit
         // is Y although X comes first.
         t.lok_->TreinLengte = 1000;
         t.x_->Lengte = 2000;
         t.y_->Lengte = 1500;
       },
       'Y', {}},
      {"length: a preferred block wins over a better fit", 2, 0, 0, {},
       [](KeuzeTest& t) {
         t.lok_->TreinLengte = 1000;
         t.x_->Lengte = 2000;
         t.y_->Lengte = 1500;
         // Same lengths as the case before, so this flag alone moves the answer from Y to X.
         t.x_->EersteBijKeuzeLengte = true;
       },
       'X', {}},
      {"length: too short for the train", 2, 0, 0, {},
       [](KeuzeTest& t) {
         // X is 100 short and drops out. Y fits with 100 to spare.
         t.lok_->TreinLengte = 1000;
         t.x_->Lengte = 900;
         t.y_->Lengte = 1100;
       },
       'Y', {}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Opnieuw();
    Bouw(g.basis, g.kansX, g.kansY);
    res_.trekkingen.assign(g.trekkingen.begin(), g.trekkingen.end());
    if (g.extra) g.extra(*this);
    TBlok* uit = Reserveer(a_, h_);
    // Any letter other than X or Y, here '-', stands for a refusal and expects a null block.
    EXPECT_EQ(uit, g.verwacht == 'X' ? x_ : g.verwacht == 'Y' ? y_ : nullptr);
    EXPECT_EQ(res_.bereiken, g.bereiken);
  }
}

// A train that stops in a block with two ways on must still see that a
// block follows (else its automatic running ends there): the probe answers
// the first way, for every kind of choice, without a draw and without
// reserving anything.
TEST_F(KeuzeTest, AProbeOverTwoWaysFindsTheFirstWithoutADraw) {
  for (uint8_t basis : {0, 1, 2}) {
    SCOPED_TRACE(static_cast<int>(basis));
    Opnieuw();
    // Weights 1 and 3 would ask for a draw in a real reservation with choice 1, so the empty range
    // list below says something about the probe itself.
    Bouw(basis, 1, 3);
    res_.trekkingen.clear();
    EXPECT_EQ(Reserveer(a_, h_, u_lok::kProbe), x_);
    EXPECT_TRUE(res_.bereiken.empty());
    EXPECT_EQ(x_->Status, 0);
    EXPECT_EQ(y_->Status, 0);
    EXPECT_TRUE(res_.gebeurtenissen.empty());
  }
}

// Layout A(1) -> H(2) -> T(3) -> U(4) -> V(5), one exit each; the train
// stands in H coming from A. Numbers are 10 + id.
class WegTest : public ReserveerTest {
 public:
  void SetUp() override {
    ReserveerTest::SetUp();
    Blokken();
  }
  // The blocks are fetched again after the base reset, so that the members and the train's place
  // belong to the new case and not to the previous one.
  void Opnieuw() override {
    ReserveerTest::Opnieuw();
    Blokken();
  }
  // Places the train but lays no exits. A test adds them itself, through Lijn for the straight
  // line or with its own calls to Uitgang for another layout.
  void Blokken() {
    a_ = B(1);
    h_ = B(2);
    t_ = B(3);
    u_ = B(4);
    v_ = B(5);
    Plaats(a_, h_);
  }
  // An exit belongs to a block together with the block the train came from: the way from T to U is
  // the one for a train entering from H. A chain therefore has to carry the previous block along
  // at each step.
  void Lijn() {
    Uitgang(h_, a_, t_);
    Uitgang(t_, h_, u_);
    Uitgang(u_, t_, v_);
  }
  TBlok *a_ = nullptr, *h_ = nullptr, *t_ = nullptr, *u_ = nullptr, *v_ = nullptr;
};

// Every case must end the same way: no block returned, the exact text in WachtReden, and nothing
// left in the reserved list, also when the refusal comes deep in a chain.
TEST_F(WegTest, RefusalTexts) {
  struct Geval {
    const char* naam;
    std::function<void(WegTest&)> bouw;
    // The chain walked so far, handed to the call as text. "B3<" holds the id of T, so the search
    // meets T as a block it has already been through.
    std::string keten;
    std::string reden;
  };
  const std::vector<Geval> gevallen = {
      {"the only exit leads back onto the own tail",
       [](WegTest& t) {
         // The sole exit of H turns back to A, which is still occupied by the train itself. The
         // block is not free, but the text has to speak of the train's own tail instead of a taken
         // block.
         t.Uitgang(t.h_, t.a_, t.a_, 0, true);
         t.a_->Lok = t.lok_;
         t.a_->Status = 2;
       },
       {}, "Niet over staart (na 11)"},
      {"claimed by another locomotive",
       [](WegTest& t) {
         t.Lijn();
         t.t_->ClaimVoorLok(t.Rij(9));
       },
       {}, "Blok 13 is al geclaimd"},
      {"already in the chain", [](WegTest& t) { t.Lijn(); }, "B3<", "Blok 13 reeds gereserveerd"},
      {"too long for the block",
       [](WegTest& t) {
         t.Lijn();
         t.t_->Lengte = 100;
         t.lok_->TreinLengte = 500;
       },
       {}, "Te lang voor blok 13!"},
      {"exit condition: two free needed, one free",
       [](WegTest& t) {
         t.Lijn();
         // The blocks watched are U and V. With V taken just U is free, one short of the two the
         // condition asks for, so T is refused although T itself is free.
         t.h_->UitrijVoorwaarden = std::make_unique<std::vector<std::string>>(
             std::vector<std::string> {"b3", "x", "x", "2", "0", "1"});
         t.h_->UitrijBlokken = std::make_unique<std::vector<TBlok*>>(std::vector<TBlok*> {t.u_, t.v_});
         Bezet(t.v_);
       },
       {}, "Deadlock: te weinig vrije blokken!"},
      {"exit condition: a block that must be free is taken",
       [](WegTest& t) {
         t.Lijn();
         t.h_->UitrijVoorwaarden = std::make_unique<std::vector<std::string>>(
             std::vector<std::string> {"b3", "0", "0", "0", "x", "x"});
         // V is the one block watched here and it is taken. The train would not enter V next, yet
         // its state alone is enough to keep T closed.
         t.h_->UitrijBlokken = std::make_unique<std::vector<TBlok*>>(std::vector<TBlok*> {t.v_});
         Bezet(t.v_);
       },
       {}, "Deadlock: niet alle blokken vrij!"},
      {"probe: a free block of another two-direction group",
       [](WegTest& t) {
         t.Lijn();
         // T is free, so the refusal has to come from its group, with the service double answering
         // false on the two directions.
         t.t_->GroepNummer = 4;
         t.res_.tweeRichtingen = false;
       },
       {}, "Tegemoetkomende trein!"},
      {"probe: the next block is taken",
       [](WegTest& t) {
         t.Lijn();
         Bezet(t.t_);
       },
       {}, "Vervolg blok bezet!"},
      {"reversing while running",
       [](WegTest& t) {
         t.Uitgang(t.h_, t.a_, t.t_, 0, true);
         // A step other than 0 means the train is running. The same reversing exit is accepted for
         // a standing train in ReversingRouteTurnsTheTrainOnce.
         t.lok_->Stap = 5;
       },
       {}, "Stop eerst; keer dan!"},
      {"a coupling step into a block without a train to couple to",
       [](WegTest& t) {
         t.Lijn();
         // The route's step lies on T and asks for coupling there, but T is empty. A free block,
         // normally a reason to go on, is here the reason to wait.
         t.lok_->VasteRoute = u_varfil::LeesDvhe("");
         t.lok_->VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>(1);
         auto& stap = (*t.lok_->VasteRouteStappen)[0];
         stap.BlokID = 3;
         stap.Rijgedrag = 11;
         stap.VerderAls = "A|3";
       },
       {}, "Treinrouteblok 13 is nog leeg"},
      {"two blocks to pass, the third taken: the reason names the last one passed",
       [](WegTest& t) {
         t.Lijn();
         // T and U may not be stopped in, so the search has to go on to V. V is taken, which makes
         // the whole chain fail: T and U are not kept, and the text names U as the last block
         // passed.
         t.lok_->Verboden[1] = {t.t_, t.u_};
         Bezet(t.v_);
       },
       {}, "Vervolg blok/wisselstraat bezet! (na 14)"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Opnieuw();
    g.bouw(*this);
    EXPECT_EQ(Reserveer(a_, h_, u_lok::kReserveer, nullptr, g.keten), nullptr);
    EXPECT_EQ(lok_->WachtReden, g.reden);
    EXPECT_TRUE(lok_->GereserveerdeBlokken.empty());
  }
}

// The first block of the chain is the return value and is left to the caller, so it is absent from
// the reserved list. U and V behind it are entered in the list and marked for the locomotive
// during the call itself.
TEST_F(WegTest, ChainThroughBlocksNotToStopInIsReservedAndSetAtOnce) {
  Lijn();
  lok_->Verboden[1] = {t_, u_};
  EXPECT_EQ(Reserveer(a_, h_), t_);
  EXPECT_EQ(lok_->WachtReden, "");
  EXPECT_EQ(lok_->GereserveerdeBlokken, (std::vector<TBlok*> {u_, v_}));
  for (TBlok* b : {u_, v_}) {
    EXPECT_EQ(b->Status, 1);
    EXPECT_EQ(b->Lok, lok_);
  }
  EXPECT_TRUE(lok_->SnelheidHerberekenen);
  // A standing train in its current block departs: train event 138.
  EXPECT_EQ(res_.gebeurtenissen, std::vector<int> {138});
  EXPECT_EQ(lok_->VertrekRichting, "v");
  EXPECT_EQ(res_.gekeerd, 0);
}

TEST_F(WegTest, ReversingRouteTurnsTheTrainOnce) {
  Uitgang(h_, a_, t_, 0, true);
  EXPECT_EQ(Reserveer(a_, h_), t_);
  EXPECT_EQ(res_.gekeerd, 1);
  EXPECT_FALSE(lok_->Vooruit);
}

TEST_F(WegTest, ProbeReservesNothing) {
  Lijn();
  EXPECT_EQ(Reserveer(a_, h_, u_lok::kProbe), t_);
  EXPECT_TRUE(res_.gebeurtenissen.empty());
  EXPECT_EQ(t_->Status, 0);
}

// No previous block is given, so exits cannot be picked by direction. T is the first exit but is
// passed over because the destination is U; without a destination the answer is null, although
// both exits are free.
TEST_F(WegTest, FromStandingOnlyTowardsTheDestination) {
  Uitgang(h_, a_, t_);
  Uitgang(h_, a_, u_);
  EXPECT_EQ(u_lok::ReserveerBlokken(*lok_, u_lok::kVanafStilstand, nullptr, u_, 0, false, 0, {}, {}, h_), u_);
  EXPECT_EQ(u_lok::ReserveerBlokken(*lok_, u_lok::kVanafStilstand, nullptr, nullptr, 0, false, 0, {}, {}, h_),
            nullptr);
}

TEST_F(WegTest, BlocksGivenBackOverTheNetworkAreKeptByTheirIds) {
  // Block T has id 3 and number 13.
  struct Geval {
    std::string vrijgegeven;
    bool geweigerd;
  };
  // The list is compared item by item. "33,1" contains the digit 3 but no item 3, and "13" is T's
  // number and not its id, so neither refuses T. In "1,3" the second item matches.
  for (const Geval& g : std::vector<Geval> {{"", false}, {"13", false}, {"3", true}, {"33,1", false}, {"1,3", true}}) {
    SCOPED_TRACE(g.vrijgegeven);
    Opnieuw();
    Lijn();
    // The network mode, the active connection and the mark on the block are all set, so the list
    // of given-back blocks is the one thing that differs between cases.
    u_varia::NetwerkModus = true;
    baan_.netwerkActief = true;
    t_->Netwerk = true;
    lok_->VrijgegevenBlokken = g.vrijgegeven;
    EXPECT_EQ(Reserveer(a_, h_) == nullptr, g.geweigerd);
  }
}

TEST_F(WegTest, CandidateDisplayCyclesOncePerSecondAndClaimDeadlockIsResolved) {
  TBlok* y = B(6);
  Uitgang(h_, a_, t_);
  Uitgang(h_, a_, y);
  u_lok::TLokRij* ander = Rij(9);
  t_->ClaimVoorLok(ander);
  y->ClaimVoorLok(ander);
  // The train's own block is claimed as well. This does not matter for the display, but the
  // resolving of the deadlock further down depends on it.
  h_->ClaimVoorLok(ander);
  std::vector<std::string> getoond;
  for (int i = 0; i < 3; ++i) {
    lok_->WachtReden.clear();
    EXPECT_EQ(Reserveer(a_, h_), nullptr);
    getoond.push_back(lok_->KandidaatTekst);
    // Just over a second passes between attempts, so each one shows the next candidate. The third
    // wraps round to block 13 again.
    u_varia::TickNu += 1001;
  }
  EXPECT_EQ(getoond, (std::vector<std::string> {"B: 13", "B: 16", "B: 13"}));
  // The display and the reason are separate: the display shows 13 at the third attempt, while the
  // reason names 16, the last candidate refused.
  EXPECT_EQ(lok_->WachtReden, "Blok 16 is al geclaimd");
  EXPECT_FALSE(lok_->NegeerClaims);
  // With "oplosclaim" and its own block claimed too, the train ignores
  // claims from the next attempt on, and takes the first exit.
  u_varia::OplosClaim = true;
  lok_->WachtReden.clear();
  // The attempt that discovers the deadlock still fails and merely sets NegeerClaims. The next one
  // succeeds while the claim on T is still in place.
  EXPECT_EQ(Reserveer(a_, h_), nullptr);
  EXPECT_TRUE(lok_->NegeerClaims);
  lok_->WachtReden.clear();
  EXPECT_EQ(Reserveer(a_, h_), t_);
}

// Calls MoetDoorrijden directly for the step from H into T. Besides the answer it checks the
// counter in the call record, which the test may raise but does not lower: a count of 1 gives true
// and is still 1 afterwards.
TEST_F(WegTest, PassThroughTest) {
  u_varfil::TFileSpst spoor;
  struct Geval {
    const char* naam;
    std::function<void(WegTest&, u_varfil::TFileSpst&)> bouw;
    uint8_t nogVoor;   // blocks still to pass before the test
    bool door;
    uint8_t nogNa;
  };
  const std::vector<Geval> gevallen = {
      {"no rule", nullptr, 0, false, 0},
      {"the station track's pass list names the transition",
       [](WegTest& t, u_varfil::TFileSpst& s) {
         // The pass list is a row of pairs, a transition and a count. "5|6,1" does not concern
         // this step; "2|3,2" is the way from H to T and raises the count from 0 to 2.
         s.stopverboden = "5|6,1,2|3,2";
         t.h_->StationSpoor = &s;
       },
       0, true, 2},
      {"the pass list never lowers the count",
       [](WegTest& t, u_varfil::TFileSpst& s) {
         // The list asks for 2 but 5 blocks were still to pass, so the higher count stands.
         s.stopverboden = "2|3,2";
         t.h_->StationSpoor = &s;
       },
       5, true, 5},
      {"another transition of the pass list",
       [](WegTest& t, u_varfil::TFileSpst& s) {
         s.stopverboden = "2|4,2";
         t.h_->StationSpoor = &s;
       },
       0, false, 0},
      {"blocks still to pass", nullptr, 1, true, 1},
      {"restriction list of blocks not to stop in",
       [](WegTest& t, u_varfil::TFileSpst&) { t.lok_->Verboden[1] = {t.t_}; }, 0, true, 0},
      {"restricted transition",
       [](WegTest& t, u_varfil::TFileSpst&) { t.lok_->VerbodTekst(10).insert("2|3"); }, 0, true, 0},
      {"length exemption but too short",
       [](WegTest& t, u_varfil::TFileSpst&) {
         // With this exemption the length decides: a train of 500 does not fit in 100 and has to
         // go on, whereas in the next case the block keeps its normal length and the train may
         // stop.
         t.t_->StopverbodTeLang = true;
         t.t_->Lengte = 100;
         t.lok_->TreinLengte = 500;
       },
       0, true, 0},
      {"length exemption and long enough",
       [](WegTest& t, u_varfil::TFileSpst&) {
         t.t_->StopverbodTeLang = true;
         t.lok_->TreinLengte = 500;
       },
       0, false, 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Opnieuw();
    // The track record is shared by all cases, so it is emptied first; a pass list left from an
    // earlier case would otherwise decide the later ones.
    spoor = u_varfil::TFileSpst {};
    u_lok::TReserveerAanroep a;
    a.Lok = lok_;
    a.NogDoorrijden = g.nogVoor;
    if (g.bouw) g.bouw(*this, spoor);
    TBlok* volgend = nullptr;
    EXPECT_EQ(u_lok::MoetDoorrijden(a, t_, h_, volgend), g.door);
    EXPECT_EQ(a.NogDoorrijden, g.nogNa);
    // The record is a local of this test, so the block must not keep pointing at it.
    h_->StationSpoor = nullptr;
  }
}

TEST_F(WegTest, PassThroughOnAFixedRoute) {
  // Steps on T(3) and U(4); X(6) lies off the route.
  struct Geval {
    const char* naam;
    int32_t stap;          // step index before the test
    char blok;             // 'T', 'U' or 'X': the block tested, entered from H
    uint8_t rijgedrag;
    bool magKeren;
    uint8_t eindactie;
    std::vector<int> lijst1, lijst2;   // restriction lists 1 and 2 (block ids)
    bool door;
    int32_t stapNa;
    char volgend;          // the next target given, '-' none
  };
  // Entering the block of the current step moves the index on, whether or not the train may stop
  // there: from 0 to 1, with U as the next target. After the last step the end action decides: 1
  // leaves index -1 and no target, 2 returns to index 0 and T. A block off the route leaves the
  // index alone.
  const std::vector<Geval> gevallen = {
      {"stop ban on the step", 0, 'T', 1, false, 0, {}, {}, true, 1, 'U'},
      {"stop ban, but the step may reverse", 0, 'T', 1, true, 0, {}, {}, false, 1, 'U'},
      {"the step decides over the locomotive's list", 0, 'T', 3, false, 0, {3}, {}, false, 1, 'U'},
      {"block default: the route's list 2 counts", 0, 'T', 0, false, 0, {}, {3}, true, 1, 'U'},
      {"block default: list 1 does not", 0, 'T', 0, false, 0, {3}, {}, false, 1, 'U'},
      {"off the route: list 2 counts, the step stays", 0, 'X', 3, false, 0, {}, {6}, true, 0, '-'},
      {"last step, wait in the block", 1, 'U', 1, false, 1, {}, {}, false, -1, '-'},
      {"last step, repeat the route", 1, 'U', 3, false, 2, {}, {}, false, 0, 'T'},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Opnieuw();
    TBlok* x = B(6);
    auto* route = u_varfil::LeesDvhe("");
    route->eindactie = g.eindactie;
    lok_->VasteRoute = route;
    lok_->VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>(2);
    (*lok_->VasteRouteStappen)[0].BlokID = 3;
    (*lok_->VasteRouteStappen)[1].BlokID = 4;
    auto& stap = (*lok_->VasteRouteStappen)[static_cast<size_t>(g.stap)];
    stap.Rijgedrag = g.rijgedrag;
    stap.MagKeren = g.magKeren;
    // The lists hold block pointers, so the ids are looked up after the reset, when the blocks of
    // this case exist.
    for (int id : g.lijst1) lok_->Verboden[1].push_back(baan_.ZoekBlok(id));
    for (int id : g.lijst2) lok_->Verboden[2].push_back(baan_.ZoekBlok(id));
    u_lok::TReserveerAanroep a;
    a.Lok = lok_;
    a.StapIndex = g.stap;
    TBlok* doel = g.blok == 'T' ? t_ : g.blok == 'U' ? u_ : x;
    TBlok* volgend = nullptr;
    EXPECT_EQ(u_lok::MoetDoorrijden(a, doel, h_, volgend), g.door);
    EXPECT_EQ(a.StapIndex, g.stapNa);
    EXPECT_EQ(volgend, g.volgend == 'T' ? t_ : g.volgend == 'U' ? u_ : nullptr);
    lok_->VasteRoute = nullptr;
  }
}

TEST_F(ReserveerTest, WaitingForCoupling) {
  u_lok::TLokRij* ander = Rij(9);
  // There is no reset between these cases, so the lambda sets every field the table varies. The
  // route is made once and kept, but the steps are replaced each time.
  auto zet = [&](bool Automatisch, const std::string& VerderAls, bool Volgend, uint8_t Stap, bool Vast) {
    ander->Automatisch = Automatisch;
    if (!ander->VasteRoute) ander->VasteRoute = u_varfil::LeesDvhe("");
    // It stands at its step: the step taken up, the index at the next one.
    ander->VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>(2);
    (*ander->VasteRouteStappen)[0].Rijgedrag = 11;
    (*ander->VasteRouteStappen)[0].VerderAls = VerderAls;
    // Has to be set again after the list is replaced, since the old pointer would refer to a step
    // that was freed with the previous list.
    ander->VasteRouteStap = &(*ander->VasteRouteStappen)[0];
    ander->VasteRouteIndex = 1;
    ander->VolgendBlok = Volgend ? B(50) : nullptr;
    ander->Stap = Stap;
    ander->Vastgehouden = Vast;
  };
  struct Geval {
    const char* naam;
    bool automatisch;
    std::string verderAls;
    bool volgend;
    uint8_t stap;
    bool vast;
    bool wacht;
  };
  // The first case meets all conditions for waiting, and each later one breaks exactly one of
  // them. "W|1" and "A|1" sit on the same kind of step; the letter tells whether the train waits
  // to be coupled to or does the coupling itself.
  const std::vector<Geval> gevallen = {
      {"waits on its coupling step", true, "W|1", false, 0, false, true},
      {"a coupling step that couples itself", true, "A|1", false, 0, false, false},
      {"not automatic", false, "W|1", false, 0, false, false},
      {"has a next block", true, "W|1", true, 0, false, false},
      {"runs", true, "W|1", false, 4, false, false},
      {"held", true, "W|1", false, 0, true, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    zet(g.automatisch, g.verderAls, g.volgend, g.stap, g.vast);
    EXPECT_EQ(u_lok::WachtOpAankoppelen(ander), g.wacht);
  }
  // A caller may pass the locomotive of an empty block without checking it first: null counts as
  // not waiting.
  EXPECT_FALSE(u_lok::WachtOpAankoppelen(nullptr));
  ander->VasteRoute = nullptr;
}

}  // namespace
