// The simulated occupancy reports without the main window: a queued report
// is applied (with the model's TestMeldingActief set meanwhile) once its
// locomotive is ready for it, waits while it is not, and its point is freed
// again once the locomotive has moved on or left the run; an external
// emergency-stop button lifts the stop only after the guard time.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "../app/runhulp.h"
#include "u_lok.h"
#include "u_lok_model.h"
#include "u_modelhouder.h"
#include "u_simulatie.h"
#include "u_tick.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_lok.h"

namespace {

using u_varrdn::TBezet;

// A special action on a point: notes every change with the model's test mark
// at that moment; kind 8 (external emergency-stop button) when asked.
class SimVolger : public u_varrdn::TBezetVolger {
 public:
  SimVolger(const u_varrdn::TMdiModel& Model, int Soort, bool Actief) : model_(Model), soort_(Soort), actief_(Actief) {}
  TSoort GeefBezetSoort() const override { return TSoort::Actie; }
  void BezetWijziging(TBezet* Punt, bool Bezet) override {
    meldingen.emplace_back(Punt->Nummer, Bezet, model_.TestMeldingActief);
  }
  int GeefActieSoort() const override { return soort_; }
  bool IsActief() const override { return actief_; }
  std::vector<std::tuple<int, bool, bool>> meldingen;

 private:
  const u_varrdn::TMdiModel& model_;
  int soort_;
  bool actief_;
};

class SimOmgeving : public u_simulatie::TSimulatieOmgeving {
 public:
  bool snelheidsmeting = false, noodstop = false;
  int64_t opheffenVanaf = 0;
  std::vector<bool> gevraagd;
  bool IsSnelheidsmeting() override { return snelheidsmeting; }
  bool IsNoodstop() override { return noodstop; }
  int64_t NoodstopOpheffenVanaf() override { return opheffenVanaf; }
  void VraagNoodstop(bool Aan) override { gevraagd.push_back(Aan); }
};

// A model with points 0..7 (user number n is index n) followed by the
// special action, and two automatic locomotives standing in a block without
// a next block (ready for a report).
class Simulatie : public ::testing::Test {
 protected:
  Simulatie() {
    // The model finds a run record by its id through the engine's services.
    u_varrdn::ZetLokDiensten(&lokDiensten);
    u_varia::VertraagBzt = 0;  // a point reports free at once
    for (int i = 0; i < 8; ++i) {
      auto* p = new TBezet;
      p->Nummer = i;
      p->VoegActieToe(&volger);
      model.Bezetmeldpunten.push_back(p);
    }
    model.Blokken.push_back(blok);
    for (int i = 0; i < 2; ++i) {
      l[i]->LokId = i + 1;
      l[i]->Automatisch = true;
      l[i]->HuidigBlok = blok;
    }
    model.LokRijen = {l[0], l[1]};
  }
  ~Simulatie() override {
    for (TBezet* p : model.Bezetmeldpunten) p->VerwijderActie(&volger);
    for (int i = 0; i < 2; ++i) l[i]->HuidigBlok = nullptr;
    model.LokRijen.clear();
    u_varrdn::ZetLokDiensten(nullptr);
    u_varia::VertraagBzt = vertraag;
  }
  std::vector<std::tuple<int, bool, bool>> Meldingen() {
    auto m = volger.meldingen;
    volger.meldingen.clear();
    return m;
  }

  StandaardInstellingen instellingen;
  LopendeKlok klok;
  uint16_t vertraag = u_varia::VertraagBzt;
  u_lok::TModelLokDiensten lokDiensten;
  Lokken l{"A", "B"};
  u_modelhouder::TModelHouder model;
  SimVolger volger{model, 0, false};
  u_varrdn::TBlok* blok = new u_varrdn::TBlok;
  SimOmgeving omgeving;
  u_simulatie::TSimulatie simulatie{model, omgeving};
};

TEST_F(Simulatie, AReportWaitsForItsLocoAndIsFreedOnceTheLocoMovedOn) {
  l[0]->Vastgehouden = true;
  model.SimuleerBezetmelding(1, "B2");
  model.SimuleerBezetmelding(2, "4");
  model.SimuleerBezetmelding(2, "6");  // waits behind the loco's report in force
  EXPECT_TRUE(simulatie.HeeftSimulatieMelding(l[0])) << "queued";
  EXPECT_FALSE(simulatie.HeeftSimulatieMelding(nullptr));

  simulatie.VerwerkSimulatieMeldingen();
  EXPECT_EQ(Meldingen(), (std::vector<std::tuple<int, bool, bool>>{{4, true, true}}));
  EXPECT_FALSE(model.TestMeldingActief);
  EXPECT_EQ(model.SimulatieMeldingen, (std::vector<std::string>{"1", "B2", "2", "6"}));
  ASSERT_EQ(simulatie.SimulatieBezig.size(), 1u);
  EXPECT_EQ(simulatie.SimulatieBezig[0].Index, 4);
  EXPECT_EQ(simulatie.SimulatieBezig[0].Lok, l[1]);

  // A stop sequence pending in its first phase holds the point.
  l[1]->StopReeks = "4";
  l[1]->StopReeksFase = 1;
  simulatie.VerwerkSimulatieMeldingen();
  EXPECT_TRUE(Meldingen().empty());
  EXPECT_TRUE(model.Bezetmeldpunten[4]->Bezet);

  // Moving in a later phase it has moved on: point 4 is freed and its next
  // report applied; the held loco still waits.
  l[1]->StopReeksFase = 3;
  l[1]->HuidigeStap() = 5;
  l[1]->PuntenBijBinnenkomst = 1;
  simulatie.VerwerkSimulatieMeldingen();
  EXPECT_EQ(Meldingen(), (std::vector<std::tuple<int, bool, bool>>{{4, false, false}, {6, true, true}}));
  EXPECT_EQ(model.SimulatieMeldingen, (std::vector<std::string>{"1", "B2"}));

  l[0]->Vastgehouden = false;
  simulatie.VerwerkSimulatieMeldingen();
  EXPECT_EQ(Meldingen(), (std::vector<std::tuple<int, bool, bool>>{{6, false, false}, {2, true, true}}));
  EXPECT_TRUE(model.SimulatieMeldingen.empty());
  EXPECT_TRUE(simulatie.HeeftSimulatieMelding(l[0])) << "in force";
}

TEST_F(Simulatie, ALocoThatLeftTheRunFreesItsPointAndUnknownLocosAreDropped) {
  model.SimuleerBezetmelding(1, "3");
  model.SimuleerBezetmelding(42, "5");  // no such loco
  simulatie.VerwerkSimulatieMeldingen();
  EXPECT_EQ(Meldingen(), (std::vector<std::tuple<int, bool, bool>>{{3, true, true}}));
  EXPECT_TRUE(model.SimulatieMeldingen.empty());

  // Its stop sequence would hold the point, but the loco left the run.
  l[0]->StopReeks = "3";
  l[0]->StopReeksFase = 1;
  simulatie.VergeetLok(l[0]);
  EXPECT_FALSE(simulatie.HeeftSimulatieMelding(l[0]));
  simulatie.VerwerkSimulatieMeldingen();
  EXPECT_EQ(Meldingen(), (std::vector<std::tuple<int, bool, bool>>{{3, false, false}}));
  EXPECT_TRUE(simulatie.SimulatieBezig.empty());

  // While a speed is measured a report goes through for any loco.
  omgeving.snelheidsmeting = true;
  model.SimuleerBezetmelding(42, "5");
  simulatie.VerwerkSimulatieMeldingen();
  EXPECT_EQ(Meldingen(), (std::vector<std::tuple<int, bool, bool>>{{5, true, true}}));
}

TEST_F(Simulatie, AnEmergencyStopButtonLiftsTheStopOnlyAfterTheGuardTime) {
  struct Geval {
    const char* naam;
    bool bezet, noodstop, wachtVoorbij, knopActief;
    bool opgeheven;
  };
  const Geval gevallen[] = {
      {"all hold", true, true, true, true, true},
      {"report says free", false, true, true, true, false},
      {"no emergency stop", true, false, true, true, false},
      {"within the guard time", true, true, false, true, false},
      {"button not active", true, true, true, false, false},
  };
  for (const Geval& g : gevallen) {
    SimVolger knop(model, 8, g.knopActief);
    model.Bezetmeldpunten[2]->VoegActieToe(&knop);
    omgeving.noodstop = g.noodstop;
    omgeving.opheffenVanaf = u_tick::GeefTickCount() + (g.wachtVoorbij ? -100 : 100000);
    omgeving.gevraagd.clear();
    simulatie.ControleerNoodstopMelder(2, g.bezet);
    simulatie.ControleerNoodstopMelder(77, true);  // no such point
    EXPECT_EQ(omgeving.gevraagd, g.opgeheven ? std::vector<bool>{false} : std::vector<bool>{}) << g.naam;
    model.Bezetmeldpunten[2]->VerwijderActie(&knop);
  }
}

}  // namespace
