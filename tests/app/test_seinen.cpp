// The signal step of the cycle on a small hand-made layout: which signals
// clear for which trains (free, occupied and reserved targets, routes,
// waiting trains, the driving modes, two-direction groups), what a clear
// signal shows besides its aspect (speed, the signal ahead, restricted
// aspects), and the road-crossing light macros with their colours, phases,
// switching off and the flags handed to the blocks.
#include <gtest/gtest.h>

#include <QAction>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Sein.h"
#include "berichten.h"
#include "mdihulp.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varfil_tabel.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_groep.h"
#include "u_seinstanden.h"

namespace {

using u_lok::TLokRij;
using u_varrdn::TBlok;
using u_varrdn::TSeinBesturing;
using Wissels::TSein;
using Wissels::TSeinStand;

// Drives fully automatically unless a case chooses another driving mode's
// menu item.
class SeinMdi : public u_f_mdi::Tf_mdi {
 public:
  SeinMdi() { mr_automatisch->setChecked(true); }
  ~SeinMdi() override { LokRijen.clear(); }
};

class SeinTest : public ::testing::Test {
 public:   // the scenarios of a table reach the fixture
  void SetUp() override {
    u_varia::SeinRdVerkrd = false;
    u_varia::SeinExtra = 0;
    u_varia::TickNu = 100000;
  }
  void TearDown() override {
    for (TBlok* b : mdi.Blokken) b->Lok = nullptr;
    for (TLokRij* r : rijen) {
      r->HuidigBlok = r->VolgendBlok = nullptr;
      r->GereserveerdeBlokken.clear();
      u_lok::VernietigLokRij(r);
    }
    u_varia::SeinRdVerkrd = false;
    u_varia::SeinExtra = 0;
  }

  TBlok* Blok(int32_t Id) {
    auto* b = new TBlok;
    b->Id = Id;
    b->Nummer = static_cast<uint16_t>(Id);
    mdi.Blokken.push_back(b);
    return b;
  }
  // A signal with aspects of the given meanings (0 stop, 1 restricted, 2
  // clear, 4 special) in aspect system Stelsel; aspect ids count from 1.
  TSein* Sein(std::vector<uint8_t> Betekenissen = {0, 2}, uint8_t Stelsel = 0) {
    seinen.push_back(std::make_unique<TSein>());
    TSein* s = seinen.back().get();
    uint8_t slot = 0;
    for (uint8_t b : Betekenissen) {
      Wissels::TNieuweStand n;
      n.Slot = slot;
      n.Id = ++slot;
      n.Betekenis = b;
      n.Stelsel = Stelsel;
      n.Onbeveiligd = b == 1;
      n.Plaatje = "N2B";
      s->VoegStandToe(n);
    }
    return s;
  }
  TSeinBesturing* Besturing(TSein* S, TBlok* In, std::vector<TBlok*> Doelen, bool Veilig = false) {
    auto* c = new TSeinBesturing;
    c->Sein = S;
    c->Blok = In;
    c->Blokken = std::move(Doelen);
    c->Waarde = Veilig ? 1 : 0;
    mdi.SeinBesturingen.push_back(c);
    return c;
  }
  // An automatic train standing in Huidig, with Volgend as its next block
  // (reserved).
  TLokRij* Trein(TBlok* Huidig, TBlok* Volgend = nullptr, bool InLijst = true) {
    TLokRij* r = u_lok::MaakLokRij();
    rijen.push_back(r);
    r->HuidigBlok = Huidig;
    r->VolgendBlok = Volgend;
    r->RouteGezet = true;
    r->Automatisch = true;
    Huidig->Lok = r;
    Huidig->Status = 2;
    if (Volgend) Volgend->Status = 1;
    if (InLijst) mdi.LokRijen.push_back(r);
    return r;
  }
  // An exit of Van into Naar with one route that needs nothing.
  void Route(TBlok* Van, TBlok* Naar) {
    auto h = std::make_unique<u_varrdn::TBlokHerkomst>();
    auto u = std::make_unique<u_varrdn::TBlokUitgang>();
    u->Blok = Van;
    u->Naar = Naar;
    u->Wisselstraten.push_back(std::make_unique<u_varrdn::TWisselStraat>());
    h->Uitgangen.push_back(std::move(u));
    Van->Herkomsten.push_back(std::move(h));
  }
  TSeinStand Stand(TSein* S) {
    mdi.Seinstanden().BepaalSeinstanden();
    return S->SeinStand;
  }

  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  std::vector<std::unique_ptr<TSein>> seinen;   // outlive the model's controls
  SeinMdi mdi;
  std::vector<TLokRij*> rijen;
};

// One signal S in block A leading to B (and C); each row sets up trains,
// blocks and modes and names the aspect the cycle gives.
TEST_F(SeinTest, WhenASignalClears) {
  struct Geval {
    const char* naam;
    bool veilig;        // "Default seinstand" clear
    bool tweeDoelen;    // targets B and C, else B only
    std::function<void(SeinTest&, TSein*, TBlok* a, TBlok* b, TBlok* c)> baan;
    TSeinStand verwacht;
  };
  const TSeinStand on = Wissels::ssOnveilig, vei = Wissels::ssVeilig;
  const Geval gevallen[] = {
      {"danger by default, no train", false, false, [](SeinTest&, TSein*, TBlok*, TBlok*, TBlok*) {}, on},
      {"danger by default, a train runs from A into B", false, false,
       [](SeinTest& t, TSein*, TBlok* a, TBlok* b, TBlok*) { t.Trein(a, b); }, vei},
      {"danger by default, the train's next block is no target", false, false,
       [](SeinTest& t, TSein*, TBlok* a, TBlok*, TBlok* c) { t.Trein(a, c); }, on},
      {"danger by default, the target is A's signal block", false, false,
       [](SeinTest& t, TSein*, TBlok* a, TBlok* b, TBlok*) {
         t.Trein(a, b);
         a->SeinBlok = b;
       },
       on},
      {"danger by default, the second target", false, true,
       [](SeinTest& t, TSein*, TBlok* a, TBlok*, TBlok* c) { t.Trein(a, c); }, vei},
      {"a train that is not a run record of the window", false, false,
       [](SeinTest& t, TSein*, TBlok* a, TBlok* b, TBlok*) { t.Trein(a, b, false); }, on},
      {"a train that runs by hand", false, false,
       [](SeinTest& t, TSein*, TBlok* a, TBlok* b, TBlok*) { t.Trein(a, b)->Automatisch = false; }, vei},
      {"clear by default, free target, no train", true, false, [](SeinTest&, TSein*, TBlok*, TBlok*, TBlok*) {}, vei},
      {"clear by default, occupied target", true, false,
       [](SeinTest&, TSein*, TBlok*, TBlok* b, TBlok*) { b->Status = 2; }, on},
      {"clear by default, reserved target of the train in front", true, false,
       [](SeinTest& t, TSein*, TBlok* a, TBlok* b, TBlok*) { t.Trein(a, b); }, vei},
      {"clear by default, a train that may not depart and ends its reservation here", true, false,
       [](SeinTest& t, TSein*, TBlok* a, TBlok*, TBlok*) { t.Trein(a)->Blokkade = true; }, on},
      {"clear by default, a train without destination while driving by destination", true, false,
       [](SeinTest& t, TSein*, TBlok* a, TBlok*, TBlok*) {
         t.mdi.mr_bestemming->setChecked(true);
         t.Trein(a);
       },
       on},
      {"clear by default, a train that runs on", true, false,
       [](SeinTest& t, TSein*, TBlok* a, TBlok*, TBlok*) { t.Trein(a)->Doorrijden = true; }, on},
      {"clear by default, its own block occupied without a train", true, false,
       [](SeinTest&, TSein*, TBlok* a, TBlok*, TBlok*) { a->HandBlok = true; }, on},
      {"clear by default, two targets, the free one with a route", true, true,
       [](SeinTest& t, TSein*, TBlok* a, TBlok* b, TBlok* c) {
         b->Status = 2;
         t.Route(a, c);
       },
       vei},
      {"clear by default, two free targets without a route", true, true,
       [](SeinTest&, TSein*, TBlok*, TBlok*, TBlok*) {}, on},
      {"clear by default, two targets, the train runs into the occupied one", true, true,
       [](SeinTest& t, TSein*, TBlok* a, TBlok*, TBlok* c) { t.Trein(a, c); }, vei},
      {"a waiting time that has not run out", false, false,
       [](SeinTest& t, TSein*, TBlok* a, TBlok* b, TBlok*) { t.Trein(a, b)->WachtEinde = u_varia::TickNu + 500; },
       on},
      {"a waiting time that has run out", false, false,
       [](SeinTest& t, TSein*, TBlok* a, TBlok* b, TBlok*) { t.Trein(a, b)->WachtEinde = u_varia::TickNu - 1; },
       vei},
      {"a train not ready to depart from the signal's block", false, false,
       [](SeinTest& t, TSein*, TBlok* a, TBlok* b, TBlok*) { t.Trein(a, b)->RouteGezet = false; }, on},
      {"\"Niet rijden\": a signal not cleared for a train", true, false,
       [](SeinTest& t, TSein*, TBlok*, TBlok*, TBlok*) { t.mdi.mr_nietrijden->setChecked(true); }, on},
      {"\"Niet rijden\": a signal cleared for a train", false, false,
       [](SeinTest& t, TSein*, TBlok* a, TBlok* b, TBlok*) {
         t.mdi.mr_nietrijden->setChecked(true);
         t.Trein(a, b);
       },
       vei},
      {"open for a route: the aspect it has stays", false, false,
       [](SeinTest&, TSein* s, TBlok*, TBlok* b, TBlok*) {
         s->SetSeinStand(Wissels::ssVeilig);
         s->StraatOpen = true;
         b->Status = 2;
       },
       vei},
      {"hand-operated: the aspect it has stays", true, false,
       [](SeinTest&, TSein* s, TBlok*, TBlok*, TBlok*) { s->HandBesturing = true; }, Wissels::ssOnveilig},
  };
  int32_t id = 1;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TBlok* a = Blok(id++);
    TBlok* b = Blok(id++);
    TBlok* c = Blok(id++);
    TSein* s = Sein();
    Besturing(s, a, g.tweeDoelen ? std::vector<TBlok*>{b, c} : std::vector<TBlok*>{b}, g.veilig);
    mdi.mr_automatisch->setChecked(true);
    g.baan(*this, s, a, b, c);
    EXPECT_EQ(Stand(s), g.verwacht);
    // Only this row's signal is decided again.
    mdi.SeinBesturingen.back()->Sein = nullptr;
  }
}

TEST_F(SeinTest, ASignalOpenedByARouteFollowsTheTrainInTheRoutesBlock) {
  TBlok* r = Blok(1);
  TBlok* naar = Blok(2);
  TSein* s = Sein();
  TSeinBesturing* c = Besturing(s, nullptr, {});
  s->ZetBlok(r);
  mdi.Model().ZetSeinVolgendBlok(s, naar);
  EXPECT_EQ(c->VolgendBlok, naar);
  EXPECT_EQ(Stand(s), Wissels::ssOnveilig);   // no train in the route's block
  s->ZetBlok(r);
  Trein(r, naar);
  EXPECT_EQ(Stand(s), Wissels::ssVeilig);
  mdi.mr_nietrijden->setChecked(true);   // cleared for that train: the mode does not close it
  EXPECT_EQ(Stand(s), Wissels::ssVeilig);
}

TEST_F(SeinTest, TwoDirectionGroups) {
  struct Geval {
    const char* naam;
    bool instelling;         // "Seinen op rood bij tegenspoor"
    uint8_t groepRichting;   // the follower leads in direction 1
    bool belgischKnipperend;
    bool veilig;             // "Default seinstand" clear
    TSeinStand verwacht;
  };
  const Geval gevallen[] = {
      {"against, with the setting", true, 2, false, true, Wissels::ssOnveilig},
      {"against, without the setting", false, 2, false, true, Wissels::ssVeilig},
      {"with the group, no direction: clear by default", true, 0, false, true, Wissels::ssVeilig},
      {"with the group, blinking Belgian: clear", false, 1, true, false, Wissels::ssVeilig},
      {"with the group, not blinking: danger by default", false, 1, false, false, Wissels::ssOnveilig},
      {"no direction, blinking Belgian: danger by default", false, 0, true, false, Wissels::ssOnveilig},
  };
  int32_t id = 1;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_varia::SeinRdVerkrd = g.instelling;
    TBlok* a = Blok(id++);
    TBlok* b = Blok(id++);
    TSein* s = Sein({0, 2, 1}, g.belgischKnipperend ? 3 : 0);
    if (g.belgischKnipperend) s->ZetKnipperend(true);
    TSeinBesturing* c = Besturing(s, a, {b}, g.veilig);
    c->EigenRichting = 1;
    c->Positie = 1;
    c->BlokkenTotEinde = 2;
    c->GroepRichting = g.groepRichting;
    c->GroepAfstand = g.groepRichting ? 3 : -1;
    EXPECT_EQ(Stand(s), g.verwacht);
    c->Sein = nullptr;
  }
}

TEST_F(SeinTest, TheCycleLetsEachGroupFindItsDirectionFirst) {
  // The group a - b - x; the signal in a leads to b, in the group's order.
  TBlok* a = Blok(1);
  TBlok* b = Blok(2);
  TBlok* x = Blok(3);
  TSein* s = Sein();
  TSeinBesturing* c = Besturing(s, a, {b}, true);
  auto* groep = new u_varrdn::TTweeRichtingsGroep;
  for (TBlok* blok : {a, b, x}) groep->VoegBlokToe(blok);
  c->EigenRichting = 1;
  c->Positie = 1;
  c->BlokkenTotEinde = 3;
  groep->VoegVolgerToe(c);
  mdi.TweeRichtingsGroepen.push_back(groep);
  u_varia::SeinRdVerkrd = true;
  EXPECT_EQ(Stand(s), Wissels::ssVeilig);
  // An automatic train waits at the far end: the signal faces it.
  Trein(x);
  EXPECT_EQ(Stand(s), Wissels::ssOnveilig);
  EXPECT_EQ(c->GroepRichting, 2);
  u_varia::SeinRdVerkrd = false;
  EXPECT_EQ(Stand(s), Wissels::ssVeilig);
}

TEST_F(SeinTest, AClearedSignalShowsTheRouteSpeedAndTheSignalAhead) {
  TBlok* a = Blok(1);
  TBlok* b = Blok(2);
  TSein* s = Sein({0, 2, 1}, 1);     // a German signal with three aspects
  TSein* vooruit = Sein({0, 2, 1}, 1);
  TSeinBesturing* c = Besturing(s, a, {b});
  b->VertrekSein = vooruit;
  a->RouteSnelheid = 40;
  a->RouteSnelheidVlag = true;
  Trein(a, b);
  vooruit->SetSeinStand(Wissels::ssVeilig);
  EXPECT_EQ(Stand(s), Wissels::ssVeilig);
  EXPECT_EQ(s->SnelheidsLimiet, 40);
  EXPECT_EQ(c->VolgendSein, vooruit);
  EXPECT_EQ(vooruit->VoorgaandSein, s);
  EXPECT_EQ(s->VolgendWaarde, vooruit->GeefHpWaarde());
  // A speed that holds only while the signal ahead is at danger.
  a->RouteSnelheidVlag = false;
  EXPECT_EQ(Stand(s), Wissels::ssVeilig);
  EXPECT_EQ(s->SnelheidsLimiet, 0);
  vooruit->SetSeinStand(Wissels::ssOnveilig);
  EXPECT_EQ(Stand(s), Wissels::ssVeilig);
  EXPECT_EQ(s->SnelheidsLimiet, 40);
  EXPECT_EQ(s->VolgendWaarde, 1);
  // Back at danger the speed goes.
  a->Lok = nullptr;
  a->Status = 0;
  EXPECT_EQ(Stand(s), Wissels::ssOnveilig);
  EXPECT_EQ(s->SnelheidsLimiet, 0);
}

TEST_F(SeinTest, RestrictedAspects) {
  struct Geval {
    const char* naam;
    std::function<void(SeinTest&, TBlok* a, TBlok* b)> baan;
    TSeinStand verwacht;
  };
  const Geval gevallen[] = {
      {"an unprotected target behind a signal ahead",
       [](SeinTest& t, TBlok*, TBlok* b) {
         b->VertrekSein = t.Sein();
         b->NietBeveiligd = true;
       },
       Wissels::ssBeperkt},
      {"a fixed block under a Dutch signal",
       [](SeinTest& t, TBlok* a, TBlok* b) {
         b->VertrekSein = t.Sein();
         a->Vastgezet = true;
       },
       Wissels::ssBeperkt},
      {"no signal ahead with extra reservations set",
       [](SeinTest&, TBlok*, TBlok*) { u_varia::SeinExtra = 1; }, Wissels::ssBeperkt},
      {"no signal ahead", [](SeinTest&, TBlok*, TBlok*) { u_varia::SeinExtra = 0; }, Wissels::ssVeilig},
  };
  int32_t id = 1;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TBlok* a = Blok(id++);
    TBlok* b = Blok(id++);
    TSein* s = Sein({0, 2, 1});
    TSeinBesturing* c = Besturing(s, a, {b}, true);
    g.baan(*this, a, b);
    EXPECT_EQ(Stand(s), g.verwacht);
    c->Sein = nullptr;
  }
}

TEST_F(SeinTest, AnnouncingSignalsAtAFixedBlock) {
  struct Geval {
    const char* naam;
    uint8_t stelsel;
    TSeinStand verwacht;
  };
  int32_t id = 1;
  for (const Geval& g : {Geval{"Swiss", 4, Wissels::ssOnveilig}, Geval{"German", 1, Wissels::ssBeperkt}}) {
    SCOPED_TRACE(g.naam);
    TBlok* a = Blok(id++);
    TBlok* b = Blok(id++);
    TSein* s = Sein({0, 2, 1}, g.stelsel);
    TSeinBesturing* c = Besturing(s, a, {b}, true);
    EXPECT_EQ(Stand(s), Wissels::ssVeilig);
    a->Vastgezet = true;
    EXPECT_EQ(Stand(s), g.verwacht);
    c->Sein = nullptr;
  }
}

// ---- Road-crossing lights ----

class OverwegTest : public SeinTest {
 public:
  void SetUp() override {
    SeinTest::SetUp();
    std::swap(u_varfil::LijstKpnt, kpnt_);
    std::swap(u_varfil::LijstAclo, aclo_);
    LopendeKlok::Zet(10000, 0);   // the clock moves only when the test says
    for (int32_t id = 1; id <= 4; ++id) blokken.push_back(Blok(id));
    for (TBlok* b : blokken) b->SeinStand = 9;
  }
  void TearDown() override {
    for (TBlok* b : blokken) b->Overweg = nullptr;
    std::swap(u_varfil::LijstKpnt, kpnt_);
    std::swap(u_varfil::LijstAclo, aclo_);
    LopendeKlok::Zet(1000, 1);
    SeinTest::TearDown();
  }
  u_varfil::TFileKpnt* Overweg(const std::string& Macro, int Geel = 0, int Rust = 0) {
    auto k = std::make_unique<u_varfil::TFileKpnt>();
    k->id = 1;
    k->blokid1 = 1;
    k->blokid2 = 2;
    k->blokid3 = 3;
    k->blokid4 = 4;
    k->regelsmacro = Macro;
    k->tijduitgeel = Geel;
    k->tijduitrust = Rust;
    u_varfil::TFileKpnt* r = k.get();
    u_varfil::LijstKpnt->Add("kruising", std::move(k));
    mdi.Seinstanden().ResetOverwegen();
    return r;
  }
  // The colours of blocks 1 to 4 after ms passed and one cycle.
  std::string Na(uint32_t ms) {
    LopendeKlok::Verder(ms);
    mdi.Seinstanden().VerwerkVerkeerslichten();
    std::string t;
    for (TBlok* b : blokken) t += std::to_string(b->SeinStand);
    return t;
  }
  std::vector<TBlok*> blokken;
  std::unique_ptr<u_varfil::TLijst<u_varfil::TFileKpnt>> kpnt_ = std::make_unique<u_varfil::TLijst<u_varfil::TFileKpnt>>();
  std::unique_ptr<u_varfil::TLijst<u_varfil::TFileAclo>> aclo_ = std::make_unique<u_varfil::TLijst<u_varfil::TFileAclo>>();
};

TEST_F(OverwegTest, AMacroLineShowsItsPhasesOnTheMarkedBlocks) {
  Overweg("jjnn005010003002|nnjj010002");
  EXPECT_EQ(Na(1), "0000");       // the first step: all four at 0
  EXPECT_EQ(Na(999), "0000");     // not yet due
  EXPECT_EQ(Na(2), "3300");       // the line starts a second later
  EXPECT_EQ(Na(4999), "3300");
  EXPECT_EQ(Na(2), "1100");       // after 5 s
  EXPECT_EQ(Na(10001), "4400");   // after 10 s
  EXPECT_EQ(Na(3001), "0000");    // after 3 s: the last group
  EXPECT_EQ(Na(2001), "0044");    // the next line, for blocks 3 and 4
  EXPECT_EQ(Na(10001), "0000");
  EXPECT_EQ(Na(2001), "3300");    // the macro starts again
}

TEST_F(OverwegTest, ZeroGroupsAreSkippedButNeverTheLast) {
  struct Geval {
    const char* regel;
    const char* kleuren;   // the colours after the start, one per due step
  };
  // A group that is no number counts as zero here.
  for (const Geval& g : {Geval{"jnnn000010", "0"}, Geval{"jnnn000000", "0"}, Geval{"jnnn010000005", "10"},
                         Geval{"jnnn0x5010", "0"}, Geval{"jnnn010005", "40"}}) {
    SCOPED_TRACE(g.regel);
    for (TBlok* b : blokken) b->Overweg = nullptr;
    u_varfil::LijstKpnt->Clear();
    Overweg(g.regel);
    Na(1);
    std::string gezien;
    for (size_t i = 0; i < std::string(g.kleuren).size(); ++i) gezien += Na(11000)[0];
    EXPECT_EQ(gezien, g.kleuren);
  }
}

TEST_F(OverwegTest, ADurationThatIsNoNumberCountsAsTenSeconds) {
  Overweg("jnnn005ab5|njnn005003");
  Na(1);
  EXPECT_EQ(Na(1001), "4000");
  EXPECT_EQ(Na(5001), "0000");    // the last group: 10 s
  EXPECT_EQ(Na(9999), "0000");
  EXPECT_EQ(Na(2), "0400");
}

TEST_F(OverwegTest, SwitchedOffTheLineRunsOutThenAllBlocksGoDark) {
  auto actie = std::make_unique<u_varfil::TFileAclo>();
  actie->id = 5;
  u_varfil::TFileAclo* uit = actie.get();
  u_varfil::LijstAclo->Add("uit", std::move(actie));
  u_varfil::TFileKpnt* k = Overweg("jjnn005002", 7, 4);
  k->acloiduit = 5;
  Na(1);
  EXPECT_EQ(Na(1001), "4400");   // 005 with two groups left: 4
  uit->waarde = true;
  EXPECT_EQ(Na(5001), "0000");   // the last group, with the control off: all blocks
  EXPECT_EQ(Na(2001), "2222");   // the line ran out: dark
  EXPECT_EQ(Na(1), "2222");      // every cycle
  uit->waarde = false;
  EXPECT_EQ(Na(1), "4444");      // yellow for 7 s
  EXPECT_EQ(Na(6998), "4444");
  EXPECT_EQ(Na(3), "0000");      // rest for 4 s
  EXPECT_EQ(Na(4001), "4400");   // the macro from its first line
}

TEST_F(OverwegTest, TheFlagsFollowTheTrainsInTheBlocks) {
  u_varfil::TFileKpnt* k = Overweg("jjjj005");
  Na(1);
  EXPECT_FALSE(k->vlaggen[0]);
  EXPECT_FALSE(k->vlaggen[1]);
  EXPECT_EQ(blokken[0]->Overweg, k);
  TLokRij* trein = Trein(blokken[1]);
  // A train without a function condition that holds (its flashing light
  // on) raises no flag.
  Na(1);
  EXPECT_FALSE(k->vlaggen[0]);
  trein->FunctieVoorwaarde = "-Z";   // holds while function Z is off
  Na(1);
  EXPECT_TRUE(k->vlaggen[0]);
  EXPECT_TRUE(k->vlaggen[1]);
  EXPECT_TRUE(blokken[1]->OverwegVlag1);
  EXPECT_TRUE(blokken[3]->OverwegVlag2);
  rijen.back()->Automatisch = false;
  Na(1);
  EXPECT_FALSE(k->vlaggen[0]);
  EXPECT_FALSE(blokken[0]->OverwegVlag1);
}

TEST_F(OverwegTest, AStartResetsTheRunState) {
  u_varfil::TFileKpnt* k = Overweg("jjnn005010");
  Na(1);
  Na(1001);
  mdi.Seinstanden().ResetOverwegen();
  EXPECT_TRUE(k->vrij);
  EXPECT_TRUE(k->teksten[0].empty() && k->teksten[1].empty() && k->teksten[2].empty());
  EXPECT_EQ(k->getallen[0], 0);
  EXPECT_EQ(Na(1), "0000");
}

}  // namespace
