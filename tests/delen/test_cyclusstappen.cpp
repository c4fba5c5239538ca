// The cycle's work steps on their own, with a recording stand-in for the
// windows and the station: the order in which the locos take their one step
// of a cycle, the freed blocks that wait for their tail time, and the block
// checks that report a block left unchanged for its time.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../app/runhulp.h"
#include "u_cyclusstappen.h"
#include "u_modelhouder.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace {

using u_cyclusstappen::TCyclusStappen;

class StapOmgeving : public u_cyclusstappen::TCyclusOmgeving {
 public:
  std::set<u_lok::TLokRij*> rijdend;           // their step answers true
  std::function<void(u_lok::TLokRij*)> bijStap;
  bool controleActief = true;

  std::vector<std::string> stappen;            // the locos' steps, in order
  std::vector<std::string> meldingen;
  std::vector<u_varrdn::TBlok*> gestopt;       // blocks whose blinking was stopped
  struct {
    int keer = 0;
    int rijdend = -1;
    double afstand = -1;
    bool nietsWachtend = false;
  } geteld;

  bool VerwerkLok(u_lok::TLokRij* Rij) override {
    stappen.push_back(Rij->Naam);
    if (bijStap) bijStap(Rij);
    return rijdend.count(Rij) > 0;
  }
  bool IsRijdend(u_lok::TLokRij* Rij, int) override { return rijdend.count(Rij) > 0; }
  bool IsHandmatigeStop(u_lok::TLokRij*) override { return false; }
  void MaakVoorrangMelding() override {}
  bool GetSysteemNoodstop() override { return false; }
  bool IBLeesEvents() override { return false; }
  void EPLeesEvents() override {}
  bool BezetmelderLeesStand(u_varrdn::TBezetmelder*) override { return true; }
  bool HccmPoortBezig() override { return false; }
  void HandregelaarsPerCyclus() override {}
  bool IsVerbonden(u_centralelink::TPoort) const override { return false; }
  void SysteemNoodstopGelezen() override {}
  void CentraleGereset() override {}
  bool LogVensterOpen() override { return false; }
  void ToonHccmMonitor() override {}
  void TestVensterMelding(const std::string&, int, int, int) override {}
  void SchrijfLog(uint32_t, const std::string&) override {}
  void VoegMeldingToe(const std::string& Tekst) override { meldingen.push_back(Tekst); }
  void BlokStopKnipperen(u_varrdn::TBlok* Blok) override {
    gestopt.push_back(Blok);
    Blok->StopKnipperen();
  }
  bool BlokControleActief() override { return controleActief; }
  void LocsGeteld(int Rijdend, double Afstand, bool NietsWachtend) override {
    ++geteld.keer;
    geteld.rijdend = Rijdend;
    geteld.afstand = Afstand;
    geteld.nietsWachtend = NietsWachtend;
  }
};

// The window's run state the steps are bound to.
struct Velden {
  int64_t cyclus = 1, noodstopControle = u_tick::kNietGewapend;
  uint16_t pollInterval = 0;
  int64_t pollMoment = u_tick::kNietGewapend;
  bool pollNu = false;
  int64_t ibReset = u_tick::kNietGewapend;
  std::vector<std::string> ibMeldingen;
  bool ibBezig = false, bezetmelders = false;
  int64_t leesStart = 0, leesDuur = 0, leesAantal = 0, leesTotaal = 0;
  int leesTeLang = 0;
  int64_t spookRust = 0, handCheck = u_tick::kNietGewapend;
  u_cyclusstappen::TLoopVelden Binding() {
    return {cyclus,     noodstopControle, pollInterval, pollMoment, pollNu,     ibReset,    ibMeldingen, ibBezig,
            bezetmelders, leesStart,      leesDuur,     leesAantal, leesTotaal, leesTeLang, spookRust,   handCheck};
  }
};

class CyclusStappen : public ::testing::Test {
 protected:
  void TearDown() override {
    u_varia::VoorrangType = 1;
    u_varia::StaartTijd = staartTijd_;
    u_varia::Uitgebreid = false;
    u_varia::MaxRijdendeTreinen = 999;
    model.LokRijen.clear();
    model.VerhoogdeVoorrang.clear();
  }
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  StapOmgeving omgeving;
  u_varrdn::TMdiModel model;
  Velden velden;
  TCyclusStappen stappen{omgeving, model, velden.Binding()};

 private:
  int staartTijd_ = u_varia::StaartTijd;
};

TEST_F(CyclusStappen, EachLocoStepsAtMostOnceACycleRaisedPriorityAndNumberedBlocksFirst) {
  u_varia::VoorrangType = 1;
  u_varia::MaxRijdendeTreinen = 2;  // the running trains are counted
  Lokken l{"A", "B", "C", "D", "E"};
  model.LokRijen = l.rijen;
  model.VerhoogdeVoorrang = {l[2], l[4]};
  omgeving.rijdend = {l[2]};
  l[4]->TractieRol = 2;  // a trailing unit also leaves the raised list
  auto blok = std::make_unique<u_varrdn::TBlok>();
  blok->VoorrangsIndicatie = 5;
  blok->Lok = l[3];
  l[3]->HuidigBlok = blok.get();
  stappen.ZetBlokInNummerLijst(blok.get());
  // The day's distance counts the locos that have one.
  for (size_t i : {0u, 1u}) {
    l[i]->KilometersStart = 100;
    l[i]->Kilometers = 100 + 10.0 * (i + 1);
  }
  // A's step has B take its step: B steps there, and not again in the walk
  // over the rest.
  omgeving.bijStap = [&](u_lok::TLokRij* r) {
    if (r == l[0]) stappen.VerwerkLokInCyclus(l[1]);
  };

  stappen.VerwerkLocs();
  EXPECT_EQ(omgeving.stappen, (std::vector<std::string>{"C", "E", "D", "A", "B"}));
  EXPECT_TRUE(model.VerhoogdeVoorrang.empty());
  EXPECT_EQ(omgeving.geteld.rijdend, 1);
  EXPECT_DOUBLE_EQ(omgeving.geteld.afstand, 30);
  EXPECT_TRUE(omgeving.geteld.nietsWachtend);
  EXPECT_EQ(stappen.RijdendTeller, 2);          // counted before and after C's step

  omgeving.stappen.clear();
  stappen.VerwerkLocs();
  EXPECT_TRUE(omgeving.stappen.empty());

  ++velden.cyclus;
  omgeving.bijStap = {};
  stappen.VerwerkLocs();
  EXPECT_EQ(omgeving.stappen, (std::vector<std::string>{"D", "A", "B", "C", "E"}));
  EXPECT_EQ(stappen.GeefLaatsteCyclus(l[1]), velden.cyclus);
  stappen.VergeetLok(l[1]);
  EXPECT_EQ(stappen.GeefLaatsteCyclus(l[1]), -1);

  // A standing loco with a next block waits to go on: the run is not idle.
  auto volgend = std::make_unique<u_varrdn::TBlok>();
  l[1]->VolgendBlok = volgend.get();
  ++velden.cyclus;
  stappen.VerwerkLocs();
  EXPECT_FALSE(omgeving.geteld.nietsWachtend);
  l[1]->VolgendBlok = nullptr;
  l[3]->HuidigBlok = nullptr;
}

TEST_F(CyclusStappen, AFreedBlockIsCleanedOnlyAfterItsTailTime) {
  u_varia::StaartTijd = 500;
  auto a = std::make_unique<u_varrdn::TBlok>();
  auto b = std::make_unique<u_varrdn::TBlok>();
  auto weer = std::make_unique<u_varrdn::TBlok>();  // taken again meanwhile
  for (auto* blok : {a.get(), b.get(), weer.get()}) blok->Status = 9;
  u_varia::TickNu = 1000;
  stappen.MeldBlokVrij(a.get());
  stappen.MeldBlokVrij(weer.get());
  u_varia::TickNu = 1200;
  stappen.MeldBlokVrij(b.get());
  weer->Status = 2;

  // While a release waits, the run does not count as standing still.
  stappen.VerwerkLocs();
  EXPECT_FALSE(omgeving.geteld.nietsWachtend);

  struct Geval {
    int64_t tijd;
    uint8_t a, b;
    size_t wachtend;
  };
  const Geval gevallen[] = {{1499, 9, 9, 3}, {1500, 0, 9, 1}, {1699, 0, 9, 1}, {1700, 0, 0, 0}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.tijd);
    u_varia::TickNu = g.tijd;
    stappen.VerwerkVertraagdeBlokvrijgaven();
    EXPECT_EQ(a->Status, g.a);
    EXPECT_EQ(b->Status, g.b);
    EXPECT_EQ(stappen.VertraagdeBlokvrijgaven.size(), g.wachtend);
  }
  EXPECT_EQ(weer->Status, 2);

  ++velden.cyclus;
  stappen.VerwerkLocs();
  EXPECT_TRUE(omgeving.geteld.nietsWachtend);
}

// The model host hands the blocks it frees to the steps the window gave it;
// before that a freed block gets the bare model's answer and waits nowhere.
TEST_F(CyclusStappen, TheModelHostHandsItsFreedBlocksToTheStepsItWasGiven) {
  u_varia::StaartTijd = 500;
  u_modelhouder::TModelHouder houder;
  TCyclusStappen eigen{omgeving, houder, velden.Binding()};
  auto blok = std::make_unique<u_varrdn::TBlok>();
  blok->Status = 9;
  u_varia::TickNu = 1000;
  houder.MeldBlokVrij(blok.get());
  EXPECT_TRUE(eigen.VertraagdeBlokvrijgaven.empty());

  houder.Delen.Cyclusstappen = &eigen;
  houder.MeldBlokVrij(blok.get());
  ASSERT_EQ(eigen.VertraagdeBlokvrijgaven.size(), 1u);
  u_varia::TickNu = 1500;
  eigen.VerwerkVertraagdeBlokvrijgaven();
  EXPECT_EQ(blok->Status, 0);
  EXPECT_TRUE(eigen.VertraagdeBlokvrijgaven.empty());
}

TEST_F(CyclusStappen, ABlockCheckReportsAnUnchangedBlockAfterItsTimeAndStopsBlinkingOnAChange) {
  u_varia::Uitgebreid = true;
  struct Geval {
    bool actief;
    std::vector<int> gemeld;  // the seconds with a report
  };
  const Geval gevallen[] = {{true, {2, 5}}, {false, {}}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.actief);
    auto blok = std::make_unique<u_varrdn::TBlok>();
    TCyclusStappen eigen{omgeving, model, velden.Binding()};
    omgeving.controleActief = g.actief;
    omgeving.meldingen.clear();
    omgeving.gestopt.clear();
    TCyclusStappen::TControleblok c;
    c.Blokken = {blok.get()};
    c.Omschrijving = "Schaduwstation";
    c.Tijd = 3;
    eigen.Controleblokken.push_back(c);
    eigen.ResetControleblokken(true);
    std::vector<int> gemeld;
    for (int s = 0; s <= 6; ++s) {
      u_varia::TickNu = 100000 + 1000LL * s;
      const size_t voor = omgeving.meldingen.size();
      eigen.VerwerkControleblokken();
      eigen.VerwerkControleblokken();  // within the same second: nothing more
      if (omgeving.meldingen.size() > voor) {
        EXPECT_EQ(omgeving.meldingen.back(), "Controle blok: Schaduwstation");
        EXPECT_EQ(omgeving.meldingen.size(), voor + 1);
        gemeld.push_back(s);
      }
    }
    EXPECT_EQ(gemeld, g.gemeld);
    EXPECT_EQ(blok->Knipperen, g.actief);
    if (!g.actief) continue;
    blok->StatusGewijzigd = true;
    u_varia::TickNu += 1000;
    eigen.VerwerkControleblokken();
    EXPECT_EQ(omgeving.gestopt, std::vector<u_varrdn::TBlok*>{blok.get()});
    EXPECT_FALSE(blok->Knipperen);
    EXPECT_EQ(eigen.Controleblokken[0].Alarm, 0);
  }
}

}  // namespace
