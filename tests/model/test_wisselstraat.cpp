// Choosing and setting routes, and the route release rules.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "routehulp.h"

using u_varrdn::TBlok;
using u_varrdn::TBlokUitgang;
using u_varrdn::TGekoppeldItem;
using u_varrdn::TVrijgevenWisselstraat;
using u_varrdn::TWisselStraat;

namespace {

// Shared track for the route tests: an exit leads from blok to naar for trains that came from van,
// and the locomotive stands in blok with van behind it and naar ahead. SetUp makes no routes, so a
// test that needs them adds them itself, often through TweeRoutes. The members are public because
// a case table changes them through a Route&, which protected access from a derived test class
// would not allow.
class Route : public ::testing::Test {
 public:
  void SetUp() override {
    van = mdi.NieuwBlok(1, 10);
    blok = mdi.NieuwBlok(2, 20);
    naar = mdi.NieuwBlok(3, 30);
    uitgang = MaakUitgang(blok, naar, van);
    lok.id = 7;
    lok.vorig = van;
    lok.huidig = blok;
    lok.volgend = naar;
    w11.WisselNummer = 11;
    w12.WisselNummer = 12;
    w13.WisselNummer = 13;
    w11.WisselType = w12.WisselType = w13.WisselType = Wissels::wtNormaal;
    mdi.LokRijen = {lok.Rij()};
  }
  // The rules hold the fixture's elements: they go first.
  void TearDown() override {
    // Swapping first leaves the window's list empty before a destructor runs, so no half-destroyed
    // rule can be reached through it. The turnouts are still alive here, which the destructors
    // need because they release their items.
    std::vector<TVrijgevenWisselstraat*> regels;
    regels.swap(mdi.VrijgaveWisselstraten);
    for (TVrijgevenWisselstraat* v : regels) delete v;
    mdi.LokRijen.clear();
  }
  // Two routes: 0 over turnouts 11 and 12, 1 over turnout 13.
  void TweeRoutes() {
    // The third argument is the position and the last one the element's own number, which a link
    // in the next block later carries as text, such as "3" and "5" for route 0. The routes are
    // numbered 1 and 2 but chosen by index 0 and 1.
    TWisselStraat* a = VoegRouteToe(uitgang, 1);
    VoegElementToe(a, &w11, 0, 3);
    VoegElementToe(a, &w12, 1, 5);
    TWisselStraat* b = VoegRouteToe(uitgang, 2);
    VoegElementToe(b, &w13, 1, 4);
  }
  // Searches on behalf of a train from van. Both texts go by reference: zet holds the path planned
  // so far and gets the chosen route's turnouts appended, weiger receives the reason for a
  // refusal. A null l means a search without a locomotive.
  int32_t Zoek(std::string& zet, std::string& weiger, u_lok::TLokRij* l) {
    return u_varrdn::ZoekBruikbareWisselstraat(uitgang, zet, weiger, nullptr, l, van->Id);
  }
  bool Gekoppeld(TBlok* b, const TGekoppeldItem& i, const std::string& nr) {
    for (const auto& g : b->Gekoppeld)
      if (g.Item == i) return g.Tekst == nr;
    return false;
  }

  Instellingen inst;
  ModelKlok klok;
  RouteMdi mdi;
  RouteLokDiensten diensten;
  RouteLok lok;
  TBlok *van = nullptr, *blok = nullptr, *naar = nullptr;
  TBlokUitgang* uitgang = nullptr;
  // Members are destroyed in reverse order, so the turnouts die before mdi. A rule still listed
  // there would then hold pointers to dead turnouts, and that is why TearDown empties the list.
  Wissels::TWissel w11, w12, w13;
};

}  // namespace

// ---- Route choice

TEST_F(Route, ChoiceOverExclusionOccupationSetTextAndPreference) {
  TweeRoutes();
  struct Geval {
    const char* naam;
    std::function<void(Route&)> zet;
    std::string zetTekst;   // the planned path's set text before
    // INT32_MAX stands for routes that exist but cannot be used, as opposed to -1 for an exit
    // without routes.
    int32_t index;
    std::string weiger, zetNa;
  };
  // Take the second row: route 0 runs over turnouts 11 and 12, the exclusion of 12 refuses it with
  // a reason, and route 1 adds "W13<". Occupation and a turnout already in the planned path refuse
  // a route too, but leave weiger empty.
  const std::vector<Geval> gevallen = {
      {"first usable", [](Route&) {}, "", 0, "", "W11<W12<"},
      {"excluded turnout refuses its route, the reason stays", [](Route& t) { t.lok.uitgesloten = "W12<"; }, "", 1,
       " (uitgesloten)", "W13<"},
      {"every route excluded", [](Route& t) { t.lok.uitgesloten = "W12<W13<"; }, "", INT32_MAX, " (uitgesloten)", ""},
      {"occupied turnout", [](Route& t) { t.w11.Setbezet(true); }, "", 1, "", "W13<"},
      {"turnout already in the planned path", [](Route&) {}, "W11<", 1, "", "W11<W13<"},
      {"preferred route of this locomotive only",
       [](Route& t) {
         t.naar->VoorkeurLok = t.lok.Rij();
         t.naar->VoorkeurRoute = 1;
       },
       "", 1, "", "W13<"},
      {"unusable preferred route ends the search",
       [](Route& t) {
         // Route 0 is free in this row, yet the result is INT32_MAX: a preference for this
         // locomotive does not fall back on the other routes.
         t.naar->VoorkeurLok = t.lok.Rij();
         t.naar->VoorkeurRoute = 1;
         t.w13.Setbezet(true);
       },
       "", INT32_MAX, "", ""},
      {"another locomotive's preference is ignored",
       [](Route& t) {
         // Only an address that differs from lok.Rij() is wanted here. There is no run record
         // behind it, so it may be compared but not dereferenced.
         t.naar->VoorkeurLok = reinterpret_cast<u_lok::TLokRij*>(&t.van);
         t.naar->VoorkeurRoute = 1;
       },
       "", 0, "", "W11<W12<"},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    w11.Setbezet(false);
    w13.Setbezet(false);
    lok.uitgesloten.clear();
    naar->VoorkeurLok = nullptr;
    naar->VoorkeurRoute = -1;
    g.zet(*this);
    std::string zet = g.zetTekst, weiger = "oud";
    EXPECT_EQ(Zoek(zet, weiger, lok.Rij()), g.index);
    EXPECT_EQ(weiger, g.weiger);
    EXPECT_EQ(zet, g.zetNa);
  }
}

TEST_F(Route, ChoiceWithoutRoutesAndWithABusyTurntable) {
  std::string zet, weiger;
  EXPECT_EQ(Zoek(zet, weiger, lok.Rij()), -1);
  Wissels::TDraaischijf schijf;
  TWisselStraat* s = VoegRouteToe(uitgang, 1);
  VoegElementToe(s, &schijf, 60, 3);
  EXPECT_EQ(Zoek(zet, weiger, nullptr), 0);
  schijf.Setbezet(true);   // occupied counts as busy
  // The earlier search may have appended to zet, and an element already in the planned path
  // refuses its route. With the old text left in, the refusal could not be put down to the
  // occupation.
  zet.clear();
  EXPECT_EQ(Zoek(zet, weiger, nullptr), INT32_MAX);
  // Without a locomotive nothing is excluded.
  schijf.Setbezet(false);
  lok.uitgesloten = "W0<";
  EXPECT_EQ(Zoek(zet, weiger, nullptr), 0);
}

TEST_F(Route, ClaimedTurnoutIsUsableOnlyByItsClaimer) {
  TweeRoutes();
  w11.VoegClaimToe(9);   // another locomotive claims turnout 11
  std::string zet, weiger;
  EXPECT_EQ(Zoek(zet, weiger, lok.Rij()), 1);
  // The locomotive had id 7, so claim 9 kept it off route 0. Changing the id makes it the claimer
  // while all else stays the same, and route 0 becomes its first usable route.
  lok.id = 9;
  zet.clear();
  EXPECT_EQ(Zoek(zet, weiger, lok.Rij()), 0);
}

// ---- Setting a route

TEST_F(Route, ModeZeroSetsLinksAndOccupies) {
  TweeRoutes();
  TWisselStraat* a = uitgang->Wisselstraten[0].get();
  a->Snelheid = 40;
  a->SnelheidPunt = 10;
  a->Vlag1 = true;
  uitgang->Gekozen = 0;
  EXPECT_EQ(u_varrdn::ZetWisselstraat(uitgang, lok.Rij(), blok, false, 0), 255);
  EXPECT_TRUE(w11.Getbezet());
  EXPECT_TRUE(w12.Getbezet());
  EXPECT_FALSE(w13.Getbezet());
  EXPECT_TRUE(Gekoppeld(naar, &w11, "3"));
  EXPECT_TRUE(Gekoppeld(naar, &w12, "5"));
  EXPECT_EQ(naar->Gekoppeld.size(), 2u);
  EXPECT_EQ(blok->RouteSnelheid, 40);
  EXPECT_TRUE(blok->RouteVlag1);
  EXPECT_EQ(lok.beperkingen, std::vector<int>{40});
  EXPECT_TRUE(mdi.VrijgaveWisselstraten.empty());
}

// A shared crossing element in the route is asked of the other program by
// its network id, the number both programs know it by.
TEST_F(Route, ASharedCrossingElementIsClaimedByItsNetworkId) {
  TweeRoutes();
  w12.NetwerkId = 901;
  mdi.kruisingWissel = &w12;
  uitgang->Gekozen = 0;
  u_varrdn::ZetWisselstraat(uitgang, lok.Rij(), blok, false, 0);
  // Turnout 11 is in the route as well but is no shared crossing element, so one request is
  // expected, and it carries 901 instead of turnout number 12.
  const std::vector<std::pair<int, int>> verwacht{{200, 901}};
  EXPECT_EQ(mdi.kruising, verwacht);
}

TEST_F(Route, TheFourModes) {
  TweeRoutes();
  struct Geval {
    const char* naam;
    int modus;
    bool netwerk;
    bool gekoppeld, netwerkClaim, wachtend, voorkeur;
    std::string claims;
  };
  // Modes 1 and 3 set at once when the next block is not shared. On a shared block mode 1 only
  // claims and queues, leaving naar without links until the answer is in. Mode 2 puts the
  // locomotive's id 7 on the turnout and its preference on naar, and links nothing either.
  const std::vector<Geval> gevallen = {
      {"0 sets", 0, false, true, false, false, false, ""},
      {"1 on a block that is not shared sets at once", 1, false, true, false, false, false, ""},
      {"1 on a shared block claims for the network", 1, true, false, true, true, false, ""},
      {"3 on a block that is not shared sets at once", 3, false, true, false, false, false, ""},
      {"2 claims for the locomotive", 2, false, false, false, false, true, "7"},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    naar->Gekoppeld.clear();
    naar->Netwerk = g.netwerk;
    naar->WachtendeWisselstraten.reset();
    naar->VoorkeurLok = nullptr;
    naar->VoorkeurRoute = -1;
    w11.Setbezet(false);
    w11.NetwerkClaim = false;
    w11.VerwijderClaim(-1);
    uitgang->Gekozen = 0;
    u_varrdn::ZetWisselstraat(uitgang, lok.Rij(), blok, true, g.modus);
    EXPECT_EQ(!naar->Gekoppeld.empty(), g.gekoppeld);
    EXPECT_EQ(w11.NetwerkClaim, g.netwerkClaim);
    // The queue pointer is null after the reset unless the mode made a queue, so it is tested
    // before empty() is called.
    EXPECT_EQ(naar->WachtendeWisselstraten && !naar->WachtendeWisselstraten->empty(), g.wachtend);
    EXPECT_EQ(naar->VoorkeurLok == lok.Rij(), g.voorkeur);
    EXPECT_EQ(w11.GeefClaimTekst(), g.claims);
  }
}

TEST_F(Route, NetworkQueueIsSetWhenGrantedAndWithdrawnWhenNot) {
  TweeRoutes();
  naar->Netwerk = true;
  uitgang->Gekozen = 0;
  u_varrdn::ZetWisselstraat(uitgang, lok.Rij(), blok, true, 1);
  ASSERT_EQ(naar->WachtendeWisselstraten->size(), 1u);
  EXPECT_EQ((*naar->WachtendeWisselstraten)[0].Tekst, "ja");
  EXPECT_TRUE(naar->Gekoppeld.empty());
  // Granted: the route is set now and the queue is empty.
  EXPECT_TRUE(naar->VerwerkNetwerkWisselstraten());
  EXPECT_TRUE(naar->WachtendeWisselstraten->empty());
  EXPECT_TRUE(Gekoppeld(naar, &w11, "3"));
  EXPECT_FALSE(w11.NetwerkClaim);

  // Refused: the claim is withdrawn and the waits for this pair go.
  naar->Gekoppeld.clear();
  u_varrdn::ZetWisselstraat(uitgang, lok.Rij(), blok, false, 1);
  EXPECT_TRUE(w11.NetwerkClaim);
  lok.wacht = {{&w11, naar}, {&w13, van}};
  naar->ZetWachtendeWisselstraten();
  EXPECT_FALSE(w11.NetwerkClaim);
  EXPECT_TRUE(naar->WachtendeWisselstraten->empty());
  EXPECT_EQ(lok.wacht.size(), 1u);
  EXPECT_TRUE(naar->Gekoppeld.empty());
}

TEST_F(Route, PreferenceClaimedInModeTwoIsUsedAndClearedWhenSet) {
  TweeRoutes();
  uitgang->Gekozen = 1;
  // Mode 2 stores index 1 as this locomotive's preference on naar. The later mode 0 call then
  // overrules Gekozen 0, writes 1 back into the exit and sets turnout 13. It clears the preference
  // as well, so that a following setting is not steered by it.
  u_varrdn::ZetWisselstraat(uitgang, lok.Rij(), blok, false, 2);
  EXPECT_EQ(naar->VoorkeurRoute, 1);
  uitgang->Gekozen = 0;   // a later choice
  u_varrdn::ZetWisselstraat(uitgang, lok.Rij(), blok, false, 0);
  EXPECT_EQ(uitgang->Gekozen, 1);
  EXPECT_EQ(naar->VoorkeurLok, nullptr);
  EXPECT_EQ(naar->VoorkeurRoute, -1);
  EXPECT_TRUE(w13.Getbezet());
  EXPECT_FALSE(w11.Getbezet());
}

TEST_F(Route, NothingHappensWithoutAChosenRoute) {
  TweeRoutes();
  // Both an unset index and 5, which is past the two routes, must leave everything untouched. The
  // answer 255 equals that of a route that was set outside DINAMO, so a caller cannot tell the
  // cases apart by it.
  uitgang->Gekozen = -1;
  EXPECT_EQ(u_varrdn::ZetWisselstraat(uitgang, lok.Rij(), blok, false, 0), 255);
  uitgang->Gekozen = 5;
  EXPECT_EQ(u_varrdn::ZetWisselstraat(uitgang, lok.Rij(), blok, false, 0), 255);
  EXPECT_TRUE(naar->Gekoppeld.empty());
  EXPECT_FALSE(w11.Getbezet());
}

TEST_F(Route, TurntablePositions) {
  struct Geval {
    const char* naam;
    int stand;
    bool metLok;    // a locomotive with a previous block
    uint8_t opties;
    bool vooruit, vlag;
    // Expected call as text, track, direction and track end. For "kies" the last two stay 0.
    RouteMdi::Draai draai;
    int gekeerd;
  };
  // The expected tracks fit the positions as follows: 60 less 50 gives 10, 130 less 100 gives 30
  // and 180 less 150 gives 30. In the fourth row the locomotive runs forwards and the flag is set
  // too, so direction and flag are equal, end 0 is asked and the locomotive is marked as turned.
  const std::vector<Geval> gevallen = {
      {"60 selects track 10", 60, true, 0, true, false, {"kies", 10, 0, 0}, 0},
      {"130 without locomotive selects track 30", 130, false, 0, true, false, {"kies", 30, 0, 0}, 0},
      {"130, direction differs from the flag: end 1", 130, true, 0, true, false, {"draai", 30, 1, 1}, 0},
      {"130, direction equals the flag: end 0, turned", 130, true, 0, true, true, {"draai", 30, 1, 0}, 1},
      {"130, backwards, flag set: end 1, turned", 130, true, 0, false, true, {"draai", 30, 0, 1}, 1},
      {"130, fixed turn: end 1", 130, true, 2, true, true, {"draai", 30, 1, 1}, 0},
      {"130, fixed turn, reverse side: end 0", 130, true, 6, true, false, {"draai", 30, 1, 0}, 1},
      {"180, fixed turn, reverse side: end 1", 180, true, 6, false, false, {"draai", 30, 0, 1}, 1},
      {"130, inverted direction", 130, true, 1, true, true, {"draai", 30, 0, 1}, 0},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Wissels::TDraaischijf schijf;
    // The route keeps a pointer to schijf, which lives for one row only, so the previous route
    // goes before anything can use it.
    uitgang->Wisselstraten.clear();
    VoegElementToe(VoegRouteToe(uitgang, 1), &schijf, static_cast<uint8_t>(g.stand), 255);
    uitgang->Gekozen = 0;
    mdi.draaien.clear();
    lok.gekeerd = 0;
    lok.draaiTekst.clear();
    lok.vooruit = g.vooruit;
    lok.draaiOpties = g.opties;
    lok.vorig = g.metLok ? van : nullptr;
    u_varrdn::ZetWisselstraat(uitgang, lok.Rij(), blok, g.vlag, 0);
    ASSERT_EQ(mdi.draaien.size(), 1u);
    EXPECT_EQ(mdi.draaien[0], g.draai);
    EXPECT_EQ(lok.gekeerd, g.gekeerd);
    EXPECT_EQ(lok.draaiTekst, g.gekeerd ? "draai" : "");
  }
}

TEST_F(Route, SignalsOpenAndJoinTheLocomotive) {
  Wissels::TSein tweeBeelden;
  tweeBeelden.AantalStanden = 2;
  TWisselStraat* s = VoegRouteToe(uitgang, 1);
  auto r = std::make_unique<u_varrdn::TWisselStraatRangeer>();
  r->Sein = &tweeBeelden;
  r->SeinStand = 5;   // ignored: two aspects are only opened
  r->Vrijgave = 2;
  s->Seinen.push_back(std::move(r));
  uitgang->Gekozen = 0;
  u_varrdn::ZetWisselstraat(uitgang, lok.Rij(), blok, false, 0);
  EXPECT_TRUE(tweeBeelden.StraatOpen);
  EXPECT_EQ(tweeBeelden.Blok, nullptr);
  EXPECT_TRUE(Gekoppeld(naar, static_cast<Wissels::TWisselBasis*>(&tweeBeelden), "2"));
  EXPECT_EQ(lok.seinen, std::vector<Wissels::TSein*>{&tweeBeelden});
}

// ---- Linking through release rules

TEST_F(Route, ReleaseListDecidesBetweenRuleAndOwnNumbers) {
  struct Geval {
    const char* naam;
    std::string tekst;
    bool altijd, wisDetectie;
    bool regel;
  };
  // A rule needs a release list that is not empty and, besides that, either turnout detection on
  // the locomotive or Altijd on the route. The third row fails on the first condition, the fourth
  // on the second.
  const std::vector<Geval> gevallen = {
      {"turnout detection with a release list", "5|6", false, true, true},
      {"ALTIJD with a point: a rule without turnout detection", "5", true, false, true},
      {"ALTIJD alone: the list is empty, own numbers", "", true, false, false},
      {"no turnout detection: own numbers", "5", false, false, false},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // The list holds raw pointers, so clearing it alone would leak the rules. Deleting a rule also
    // frees the turnouts it holds, hence the deletion before the turnouts are prepared for the
    // next row.
    for (TVrijgevenWisselstraat* v : mdi.VrijgaveWisselstraten) delete v;
    mdi.VrijgaveWisselstraten.clear();
    naar->Gekoppeld.clear();
    naar->Vrijgaven.clear();
    uitgang->Wisselstraten.clear();
    w11.Setbezet(false);
    w12.Setbezet(false);
    TWisselStraat* s = VoegRouteToe(uitgang, 1);
    VoegElementToe(s, &w11, 0, 3);
    VoegElementToe(s, &w12, 0, 5);
    s->VrijgaveTekst = g.tekst;
    s->Altijd = g.altijd;
    lok.wisDetectie = g.wisDetectie;
    uitgang->Gekozen = 0;
    u_varrdn::ZetWisselstraat(uitgang, lok.Rij(), blok, false, 0);
    if (g.regel) {
      ASSERT_EQ(mdi.VrijgaveWisselstraten.size(), 1u);
      TVrijgevenWisselstraat* v = mdi.VrijgaveWisselstraten[0];
      EXPECT_EQ(naar->Gekoppeld.size(), 1u);
      EXPECT_TRUE(Gekoppeld(naar, v, "254"));
      EXPECT_EQ(v->Items.size(), 2u);
      EXPECT_EQ(v->Blok, blok);
      EXPECT_EQ(v->Naar, naar);
    } else {
      EXPECT_TRUE(mdi.VrijgaveWisselstraten.empty());
      EXPECT_TRUE(Gekoppeld(naar, &w11, "3"));
      EXPECT_TRUE(Gekoppeld(naar, &w12, "5"));
    }
  }
}

TEST_F(Route, DinamoAnswersTheSmallestNumberAndKeepsTheRuleInTheExit) {
  u_varia::DigitaalSysteem = 7;
  TweeRoutes();
  uitgang->Gekozen = 0;
  // Route 0 has the numbers 3 and 5, and the smaller one is answered. There is no rule yet, so the
  // exit's Wacht stays null.
  EXPECT_EQ(u_varrdn::ZetWisselstraat(uitgang, lok.Rij(), blok, false, 0), 3);
  EXPECT_EQ(uitgang->Wacht, nullptr);
  naar->Gekoppeld.clear();
  w11.Setbezet(false);
  w12.Setbezet(false);
  uitgang->Wisselstraten[0]->VrijgaveTekst = "5";
  lok.wisDetectie = true;
  EXPECT_EQ(u_varrdn::ZetWisselstraat(uitgang, lok.Rij(), blok, false, 0), 254);
  ASSERT_EQ(mdi.VrijgaveWisselstraten.size(), 1u);
  EXPECT_EQ(uitgang->Wacht, mdi.VrijgaveWisselstraten[0]);
}

TEST_F(Route, RestrictionAtPoint254EndsWithTheRule) {
  TweeRoutes();
  TWisselStraat* a = uitgang->Wisselstraten[0].get();
  a->Snelheid = 60;
  // 254 is the number under which the rule is linked, so the restriction is tied to the rule
  // instead of to a detection point and ends when the rule is removed.
  a->SnelheidPunt = 254;
  a->VrijgaveTekst = "5";
  lok.wisDetectie = true;
  uitgang->Gekozen = 0;
  u_varrdn::ZetWisselstraat(uitgang, lok.Rij(), blok, false, 0);
  ASSERT_EQ(mdi.VrijgaveWisselstraten.size(), 1u);
  TVrijgevenWisselstraat* v = mdi.VrijgaveWisselstraten[0];
  ASSERT_EQ(lok.beperkingRegels.size(), 1u);
  EXPECT_EQ(lok.beperkingRegels[0], v);
  EXPECT_EQ(v->RouteBeperking, &diensten.records[0]);
  mdi.VerwijderVrijgaveWisselstraat(v, nullptr);
  EXPECT_EQ(diensten.beeindigd, 1);
  EXPECT_FALSE(w11.Getbezet());
}

// ---- Release rules

namespace {

// Adds detection points to the track, so that a test can steer a rule's conditions through Zet.
// GoogleTest calls only the most derived SetUp, so this one has to call the base version itself to
// get the blocks and the locomotive.
class Regel : public Route {
 protected:
  void SetUp() override {
    Route::SetUp();
    mdi.MaakPunten(0, 80, &module);
  }
  void Zet(int intern, bool bezet) { mdi.Bezetmeldpunten[static_cast<size_t>(intern)]->Bezet = bezet; }
  u_varrdn::TBezetmelder module;
};

}  // namespace

TEST_F(Regel, ConditionRunsFromCreatedOverOccupiedToFreeThenWaitsTheDelay) {
  TVrijgevenWisselstraat v(blok, "5", lok.Rij(), naar);
  v.VoegItemToe(&w11);
  w11.Setbezet(true);
  // Conditions are stored in pairs of number and state: C after creation, B once seen occupied, V
  // once seen free after that.
  EXPECT_EQ(v.Voorwaarden, (std::vector<std::string>{"5", "C"}));
  EXPECT_FALSE(v.Controleer());   // not started
  v.Start();
  klok.Verder(5000);
  EXPECT_FALSE(v.Controleer());   // never occupied: holds for good
  EXPECT_EQ(v.Voorwaarden[1], "C");
  Zet(5, true);
  EXPECT_FALSE(v.Controleer());
  EXPECT_EQ(v.Voorwaarden[1], "B");
  EXPECT_TRUE(v.BezetGemarkeerd);
  EXPECT_TRUE(w11.BlokBezet);
  EXPECT_EQ(blok->SeinBlok, nullptr);   // the block holds no locomotive
  // The delay counts from the last check that saw the point occupied, say at T. The check at
  // T+1000 sees it free, at T+1999 the rule still holds, and at T+2000 it is complete.
  klok.Verder(1000);
  Zet(5, false);
  EXPECT_FALSE(v.Controleer());   // free again, but within the delay since last seen occupied
  EXPECT_EQ(v.Voorwaarden[1], "V");
  klok.Verder(999);
  EXPECT_FALSE(v.Controleer());
  klok.Verder(1);
  EXPECT_TRUE(v.Controleer());
}

TEST_F(Regel, DelayIsTheSetting) {
  u_varia::StrVertraag = 500;
  // A star alone yields no conditions, so just the delay from Start remains. The limit itself
  // counts: 499 is too early, 500 is enough.
  TVrijgevenWisselstraat v(blok, "*", lok.Rij(), naar);
  EXPECT_TRUE(v.Voorwaarden.empty());
  v.Start();
  EXPECT_EQ(v.VrijMoment, u_varia::TickNu + 500);
  klok.Verder(499);
  EXPECT_FALSE(v.Controleer());
  klok.Verder(1);
  EXPECT_TRUE(v.Controleer());
}

TEST_F(Regel, OccupiedConditionPointsTheBlocksSignalBlockAtTheNextBlock) {
  blok->Lok = lok.Rij();
  TVrijgevenWisselstraat v(blok, "5|6", lok.Rij(), naar);
  Zet(6, true);
  // The rule was not started, yet a check still moves the condition states. Point 5 is free and
  // stays at C.
  v.Controleer();
  EXPECT_EQ(blok->SeinBlok, naar);
  EXPECT_EQ(v.Voorwaarden, (std::vector<std::string>{"5", "C", "6", "B"}));
}

TEST_F(Regel, HccmStarWatchesFourDetectors) {
  u_varia::DigitaalSysteem = 3;
  // Number 121 becomes 12 x 4 + 1 = 49 and 124 becomes 52, the four points the star covers. 125
  // becomes 53, just past them, and its occupation must leave the state at C.
  for (int bezet : {121, 122, 123, 124, 125}) {
    SCOPED_TRACE(bezet);
    TVrijgevenWisselstraat v(blok, "121*", lok.Rij(), naar);
    // HCCM numbering: (n div 10) x 4 + n mod 10.
    const int intern = (bezet / 10) * 4 + bezet % 10;
    Zet(intern, true);
    v.Controleer();
    EXPECT_EQ(v.Voorwaarden[1], bezet <= 124 ? "B" : "C");
    Zet(intern, false);
  }
}

TEST_F(Regel, WithoutCommandStationConditionsBecomeSimulationTexts) {
  mdi.verbonden = false;
  u_varia::BlokSysteem = true;
  TVrijgevenWisselstraat v(blok, "121*|7", lok.Rij(), naar);
  // The star is dropped and the bar becomes a comma. Taking the text also empties it, so the same
  // release is not handed out twice.
  EXPECT_EQ(naar->NeemVrijgaven(), "121,7");
  EXPECT_EQ(naar->Vrijgaven, "");
  mdi.verbonden = true;
  TVrijgevenWisselstraat w(blok, "8", lok.Rij(), naar);
  EXPECT_EQ(naar->NeemVrijgaven(), "");
}

TEST_F(Regel, ConditionThatIsNoNumberIsReportedOnceAndDropped) {
  TVrijgevenWisselstraat v(blok, "abc|5", lok.Rij(), naar);
  v.Start();
  Zet(5, true);
  v.Controleer();
  Zet(5, false);
  klok.Verder(2000);
  EXPECT_TRUE(v.Controleer());
  EXPECT_EQ(v.Voorwaarden, (std::vector<std::string>{"5", "V"}));
  int gemeld = 0;
  for (const auto& r : mdi.log) gemeld += r.find("\"abc\"") != std::string::npos;
  EXPECT_EQ(gemeld, 1);
}

TEST_F(Regel, CompletedRuleLeavesNoReferenceBehind) {
  TWisselStraat* s = VoegRouteToe(uitgang, 1);
  VoegElementToe(s, &w11, 0, 3);
  s->VrijgaveTekst = "5";
  lok.wisDetectie = true;
  u_varia::DigitaalSysteem = 7;   // the exit keeps the rule
  uitgang->Gekozen = 0;
  u_varrdn::ZetWisselstraat(uitgang, lok.Rij(), blok, false, 0);
  ASSERT_EQ(mdi.VrijgaveWisselstraten.size(), 1u);
  TVrijgevenWisselstraat* v = mdi.VrijgaveWisselstraten[0];
  blok->Gekoppeld.push_back({"254", v});   // linked in a second block too
  ASSERT_EQ(uitgang->Wacht, v);
  naar->VrijOphef(0, nullptr, 0, false);   // the train has passed: the rule starts
  EXPECT_TRUE(v->Gestart);
  Zet(5, true);
  mdi.VerwerkWisselstraatVrijgaven();
  Zet(5, false);
  // The first pass recorded the point as occupied. After 2000 ticks the second one finds it free
  // and the delay over, and completes the rule in a single pass.
  klok.Verder(2000);
  mdi.VerwerkWisselstraatVrijgaven();
  EXPECT_TRUE(mdi.VrijgaveWisselstraten.empty());
  EXPECT_FALSE(w11.Getbezet());
  EXPECT_EQ(uitgang->Wacht, nullptr);
  EXPECT_TRUE(naar->Gekoppeld.empty());
  EXPECT_TRUE(blok->Gekoppeld.empty());
  // The rule is gone by now, so v serves as an address to compare and nothing more.
  EXPECT_EQ(lok.geclaimd, std::vector<const void*>{v});
}

TEST_F(Regel, FreedRunRecordIsForgottenByTheRules) {
  TVrijgevenWisselstraat* v = u_varrdn::ZoekVrijgaveRegel(blok, naar, "5", &w11, lok.Rij(), nullptr);
  v->RouteBeperking = &diensten.records[0];
  ASSERT_EQ(mdi.VrijgaveWisselstraten, std::vector<TVrijgevenWisselstraat*>{v});
  // The same pair finds the same rule.
  EXPECT_EQ(u_varrdn::ZoekVrijgaveRegel(blok, naar, "5", &w12, lok.Rij(), nullptr), v);
  EXPECT_EQ(v->Items.size(), 2u);
  // The rule points at the run record and at a restriction that goes with it. Both pointers are
  // cleared, or the removal below would end a restriction of a record that no longer exists.
  u_varrdn::BlokkenVergeetLok(lok.Rij());
  EXPECT_EQ(v->Lok, nullptr);
  EXPECT_EQ(v->RouteBeperking, nullptr);
  mdi.VerwijderVrijgaveWisselstraat(v, nullptr);
  EXPECT_EQ(diensten.beeindigd, 0);   // the freed record's restriction is not touched
}

TEST_F(Regel, DestroyReleasesEveryKindOfItem) {
  Wissels::TDraaischijf schijf;
  Wissels::TSchakelaar schakelaar;
  u_bnvar::TLijnen lijn(nullptr);
  u_varrdn::TBezetmelder kaart;
  kaart.Lok = lok.Rij();
  schijf.Setbezet(true);
  schakelaar.Aan = true;
  lijn.Toestand = 1;
  w11.Setbezet(true);
  TBlok* anderBlok = van;
  {
    // The items were set to occupied, on or bound beforehand, so the checks after this scope can
    // succeed only through the destructor.
    TVrijgevenWisselstraat v(blok, "", lok.Rij(), naar);
    for (TGekoppeldItem i : std::vector<TGekoppeldItem>{&w11, &schijf, &schakelaar, &lijn, &kaart, anderBlok})
      v.VoegItemToe(i);
  }
  EXPECT_FALSE(w11.Getbezet());
  EXPECT_FALSE(schijf.Getbezet());
  EXPECT_FALSE(schakelaar.Aan);
  EXPECT_EQ(lijn.Toestand, 0);
  EXPECT_EQ(kaart.Lok, nullptr);
  EXPECT_EQ(mdi.testLog, std::vector<std::string>{"TVrijgevenWisselstraat.destroy aanvullen! (TBlok)"});
}

// ---- Block cards

namespace {

class KaartDiensten : public RouteLokDiensten {
 public:
  u_varrdn::TBezetmelder* inKeten = nullptr;
  // Only the card's address counts, whichever locomotive is asked about. This lets a test declare
  // one card in use.
  bool IsModuleInKeten(TLokRij*, u_varrdn::TBezetmelder* m) override { return m == inKeten; }
};

}  // namespace

TEST_F(Route, BlockCardInUseRefusesTheRouteUnderDinamo) {
  KaartDiensten kaarten;   // in place of the fixture's services while it lives
  u_varia::DigitaalSysteem = 7;
  TweeRoutes();
  u_varrdn::TBezetmelder eigen, bezet;
  bezet.Nummer = 5;
  uitgang->Blokkaarten.push_back({1, &eigen, &bezet, false});   // route number 1 is the first route
  std::string zet, weiger;
  EXPECT_EQ(Zoek(zet, weiger, lok.Rij()), 0);
  kaarten.inKeten = &bezet;
  zet.clear();
  EXPECT_EQ(Zoek(zet, weiger, lok.Rij()), 1);
  EXPECT_EQ(weiger, " (bk5)");
  uitgang->Gekozen = 0;
  EXPECT_EQ(u_varrdn::GeefBlokkaartTekst(uitgang, lok.Rij()), " (bk5)");
  // Index 1 is route number 2, for which no card is registered, so the text is empty although the
  // card is still in use.
  uitgang->Gekozen = 1;
  EXPECT_EQ(u_varrdn::GeefBlokkaartTekst(uitgang, lok.Rij()), "");
}

TEST_F(Route, BlockCardLinksOfTheChosenRoute) {
  TweeRoutes();
  u_varrdn::TBezetmelder eigen, kaart;
  kaart.Nummer = 12;
  uitgang->Blokkaarten.push_back({1, &eigen, &kaart, true});
  // HCCM without command station: the card is bound to the locomotive,
  // linked with 254 and reported for the simulation.
  u_varia::DigitaalSysteem = 3;
  u_varia::BlokSysteem = true;
  uitgang->Gekozen = 0;
  u_varrdn::ZetWisselstraat(uitgang, lok.Rij(), blok, false, 0);
  EXPECT_EQ(kaart.Lok, lok.Rij());
  EXPECT_TRUE(kaart.RichtingOmgekeerd);   // the second part runs the other way
  EXPECT_TRUE(kaart.AutoLos);
  EXPECT_TRUE(Gekoppeld(naar, &kaart, "254"));
  // 121 is 12 x 10 + 1, the first detector number of card 12 in the HCCM numbering.
  EXPECT_EQ(naar->NeemVrijgaven(), "121");
  // DINAMO: the card joins the next block's modules.
  naar->Gekoppeld.clear();
  u_varia::DigitaalSysteem = 7;
  uitgang->Gekozen = 0;
  u_varrdn::ZetWisselstraat(uitgang, lok.Rij(), blok, false, 0);
  ASSERT_TRUE(naar->BlokModules);
  EXPECT_EQ(*naar->BlokModules, std::vector<u_varrdn::TBezetmelder*>{&kaart});
  EXPECT_TRUE(Gekoppeld(naar, &kaart, "3"));
}

TEST_F(Regel, NoRuleIsMadeWithoutAMainWindowToOwnIt) {
  u_varrdn::f_mdi = nullptr;
  EXPECT_EQ(u_varrdn::ZoekVrijgaveRegel(blok, naar, "5", &w11, lok.Rij(), nullptr), nullptr);
  u_varrdn::f_mdi = &mdi;
  EXPECT_TRUE(mdi.VrijgaveWisselstraten.empty());
}
