// The route data for the run into the next block: the points with their
// corrections, the short/long stop, the counts from the offsets, the
// drive-on distance and the simulated reports without a command station.
#include <gtest/gtest.h>

#include "Draaischijf.h"
#include "staphulp.h"
#include "u_lok_routedata.h"

namespace {

using testhulp::StapTest;
using u_varrdn::TBlok;
using Punten = std::vector<std::string>;

class RouteGegevens : public StapTest {
 protected:
  void SetUp() override {
    StapTest::SetUp();
    C = Blok(1);
    N = Blok(2);
    rij_.HuidigBlok = C;
    rij_.VolgendBlok = N;
  }
  std::string Offsets(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
  }
  TBlok* C = nullptr;
  TBlok* N = nullptr;
  u_varfil::TFileType type_;
};

TEST_F(RouteGegevens, PointsStopAtTheShorterLineAndOnlyNumbersOrVirtualPointsCount) {
  RouteData(C, N, "11,0,x7,Rijden300#5,B12,13", "1,2,3,4,5");
  N->Inrijden = {"B" + std::to_string(C->Id), "t11", "t0", "tx", "tR", "t12", "B999", "vreemd"};
  u_lok::BouwRouteGegevens(rij_);
  EXPECT_EQ(rij_.VerwachtePunten, (Punten{"11", "Rijden300#5", "B12"}));
  EXPECT_EQ(rij_.StapCorrecties, (Punten{"1", "4", "5"}));
  EXPECT_EQ(rij_.OverzichtTeksten, (Punten{"t11", "tR", "t12"}));
  EXPECT_EQ(rij_.PuntenBijBinnenkomst, 3);
}

TEST_F(RouteGegevens, WithoutRouteDataNothingIsExpected) {
  RouteData(C, Blok(3), "11,12", "0,0");
  u_lok::BouwRouteGegevens(rij_);
  EXPECT_TRUE(rij_.VerwachtePunten.empty());
  EXPECT_EQ(rij_.PuntenBijBinnenkomst, 0);
}

// Entries detector 21 (from 120) and 22 (from 200, "B"): a train of 150
// stops on B22, a train of 250 fits none and keeps the route. An entry that
// is already expected cuts the points after it.
TEST_F(RouteGegevens, ShortOrLongChoosesTheFirstEntryLongEnough) {
  struct Geval {
    const char* punten;
    int lengte;
    Punten verwacht;
    bool kortLang;
    const char* log;
  } gevallen[] = {
      {"20,21", 150, {"20", "B22"}, true, "64:Kort/lang: loc Arend stopt op B22 ipv 21"},
      {"20,21", 250, {"20", "21"}, false, nullptr},
      {"20,Rijden40#3", 150, {"20", "B22"}, true, "64:Kort/lang: loc Arend stopt op B22 ipv R40"},
      {"B22,20,21", 150, {"B22"}, true, "64:Kort/lang: loc Arend stopt op B22 ipv 21"},
  };
  type_.kortlangvt = true;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::string(g.punten) + " / " + std::to_string(g.lengte));
    N->Binnenkomsten.clear();
    RouteData(C, N, g.punten, "1,2,3", "21,120,0|22,200,1");
    rij_.VerwachtePunten.clear();
    rij_.StapCorrecties.clear();
    rij_.Treintype = &type_;
    rij_.TreinLengte = static_cast<uint16_t>(g.lengte);
    mdi_.log.clear();
    u_lok::BouwRouteGegevens(rij_);
    EXPECT_EQ(rij_.VerwachtePunten, g.verwacht);
    EXPECT_EQ(rij_.StapCorrecties.size(), g.verwacht.size());
    EXPECT_EQ(rij_.KortLangStop, g.kortLang);
    if (g.log)
      EXPECT_EQ(mdi_.log, Punten{g.log});
    else
      EXPECT_TRUE(mdi_.log.empty());
  }
}

TEST_F(RouteGegevens, ShortOrLongNeedsATrainTypeThatAllowsIt) {
  RouteData(C, N, "20,21", "1,2", "21,120,0|22,200,1");
  type_.kortlangvt = false;
  rij_.Treintype = &type_;
  rij_.TreinLengte = 150;
  u_lok::BouwRouteGegevens(rij_);
  EXPECT_EQ(rij_.VerwachtePunten, (Punten{"20", "21"}));
  EXPECT_FALSE(rij_.KortLangStop);
}

// Byte 1 releases behind, byte 2 brakes, bytes 3 and 4 (only with the
// advanced options) the braking detector and the virtual start point.
TEST_F(RouteGegevens, TheCountsFollowTheOffsets) {
  struct Geval {
    const char* naam;
    std::string offsets;
    bool uitgebreid;
    bool netwerk;
    int vorig, rem, remmelder, virtueel;
  } gevallen[] = {
      {"geen offsets", "", false, false, 3, 2, 1, 1},
      {"geen offsets, netwerkblok", "", false, true, 3, 0, 1, 1},
      {"vrijgave 1, remmen 2", Offsets({1, 2, 255, 255}), false, false, 2, 1, 1, 1},
      {"offsets groter dan het aantal", Offsets({4, 4, 255, 255}), false, false, 3, 2, 1, 1},
      {"remmelder en startpunt", Offsets({0, 0, 1, 2}), true, false, 3, 3, 2, 1},
      {"remmelder zonder uitgebreid", Offsets({0, 0, 1, 2}), false, false, 3, 3, 1, 1},
      {"255 is geen", Offsets({0, 0, 255, 255}), true, false, 3, 3, 1, 1},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    N->Binnenkomsten.clear();
    RouteData(C, N, "11,12,13", "0,0,0", "", g.offsets);
    rij_.VerwachtePunten.clear();
    rij_.StapCorrecties.clear();
    u_varia::Uitgebreid = g.uitgebreid;
    N->Netwerk = g.netwerk;
    N->Gekoppeld.clear();
    u_lok::BouwRouteGegevens(rij_);
    EXPECT_EQ(rij_.PuntenBijBinnenkomst, 3);
    EXPECT_EQ(rij_.VorigBlokPunt, g.vorig);
    EXPECT_EQ(rij_.RemPunt, g.rem);
    EXPECT_EQ(rij_.RemmelderPunt, g.remmelder);
    EXPECT_EQ(rij_.VirtueelStartPunt, g.virtueel);
    // The block behind is linked into the next block with that number.
    ASSERT_EQ(N->Gekoppeld.size(), 1u);
    EXPECT_EQ(N->Gekoppeld[0].Tekst, std::to_string(g.vorig));
  }
}

// The drive-on distance of the block's run-on correction: a negative
// distance adds the locomotive's length (-300 for a 200-long locomotive is
// 500); on a turntable it centres the locomotive instead.
TEST_F(RouteGegevens, ANegativeDriveOnDistanceAddsTheLocomotiveLength) {
  struct Geval {
    const char* naam;
    int cm;
    bool draaischijf;
    const char* punten;
    double afstand;
  } gevallen[] = {
      {"-300 zonder draaischijf", -300, false, "11,12", 500},
      {"+300 zonder draaischijf", 300, false, "11,12", 300},
      {"-300 op draaischijf", -300, true, "11,12", 400},
      {"-300 op draaischijf, stoppunt B", -300, true, "11,B12", 200},
      {"0 op draaischijf: haar eigen afstand", 0, true, "11,12", 150},
  };
  Wissels::TDraaischijf schijf;
  schijf.ExtraTeRijden = 50;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    N->Binnenkomsten.clear();
    RouteData(C, N, g.punten, "0,0");
    rij_.VerwachtePunten.clear();
    rij_.StapCorrecties.clear();
    rij_.SnelheidsModus = 1;
    rij_.LengteLoc = 200;
    N->Draaischijf = g.draaischijf ? &schijf : nullptr;
    N->Doorrijden = std::make_unique<std::vector<std::pair<std::string, u_varrdn::TCorrDoor>>>();
    N->Doorrijden->push_back({"A*-1", u_varrdn::TCorrDoor{"A", g.cm, g.cm, 0, 0}});
    u_lok::BouwRouteGegevens(rij_);
    EXPECT_DOUBLE_EQ(rij_.StopAfstand, g.afstand);
  }
  N->Draaischijf = nullptr;
}

TEST_F(RouteGegevens, DecoderStepsHaveNoDriveOnDistance) {
  RouteData(C, N, "11,12", "0,0");
  rij_.SnelheidsModus = 2;
  rij_.StopAfstand = 77;
  u_lok::BouwRouteGegevens(rij_);
  EXPECT_EQ(rij_.StopAfstand, 0);
}

// A held step control or a drive-on distance still counting ends with the
// new route data; an ordinary deadline stays.
TEST_F(RouteGegevens, AHeldStepControlIsReset) {
  RouteData(C, N, "11,12", "0,0");
  rij_.VolgendeStapTijd = u_lok::kStapVasthouden;
  u_lok::BouwRouteGegevens(rij_);
  EXPECT_EQ(rij_.VolgendeStapTijd, 0);

  rij_.VerwachtePunten.clear();
  rij_.StapCorrecties.clear();
  rij_.VolgendeStapTijd = 123456;
  u_lok::BouwRouteGegevens(rij_);
  EXPECT_EQ(rij_.VolgendeStapTijd, 123456);
}

// Without a command station every real point, and first the next block's
// pending detectors that are not expected, are queued as simulated reports.
TEST_F(RouteGegevens, WithoutCommandStationTheRunIsSimulated) {
  RouteData(C, N, "Rijden100#2,B11,12", "0,0,0");
  N->VoegVrijgaveToe("12");
  N->VoegVrijgaveToe("30");
  mdi_.verbonden = false;
  u_lok::BouwRouteGegevens(rij_);
  EXPECT_EQ(mdi_.SimulatieMeldingen, (Punten{"5", "30", "5", "11", "5", "12"}));
  EXPECT_EQ(N->NeemVrijgaven(), "");

  mdi_.SimulatieMeldingen.clear();
  rij_.VerwachtePunten.clear();
  rij_.StapCorrecties.clear();
  mdi_.verbonden = true;
  u_lok::BouwRouteGegevens(rij_);
  EXPECT_TRUE(mdi_.SimulatieMeldingen.empty());
}

// The queue itself takes no virtual point.
TEST_F(RouteGegevens, TheQueueRefusesVirtualPoints) {
  mdi_.SimuleerBezetmelding(7, "Rijden10#1");
  mdi_.SimuleerBezetmelding(7, "14");
  EXPECT_EQ(mdi_.SimulatieMeldingen, (Punten{"7", "14"}));
}

// An unknown detector is named as written; the point number of a text.
TEST_F(RouteGegevens, PointTextsAndNumbers) {
  struct Geval {
    const char* punt;
    int nummer;
  } gevallen[] = {{"12", 12}, {"B12", 12}, {"V7", 7}, {"Rijden12#3", 0}, {"x", 0}, {"", 0}, {"0", 0}};
  for (const Geval& g : gevallen) {
    EXPECT_EQ(u_lok::GeefPuntNummer(g.punt), g.nummer) << g.punt;
    EXPECT_EQ(u_lok::GeefPuntTekst(g.punt), g.punt);
  }
}

}  // namespace
