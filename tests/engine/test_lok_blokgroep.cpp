// Siding groups in the run of one train: the stop decision in a group block
// (fit, minimum train length, trains that drive through block groups), what
// the stop itself does for groups and dynamic pairs, and the departure minute
// of a fixed-route step that departs by the model clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "passagehulp.h"
#include "staphulp.h"
#include "u_lok_klok.h"
#include "u_lok_routedata.h"
#include "u_lok_stop.h"
#include "u_lok_volgend.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varrdn_opstel.h"

namespace {

using u_varrdn::TBlok;

// ---- Stop decision in a group block ----

class GroepStopBeslissing : public testhulp::StapTest {
 protected:
  void SetUp() override {
    StapTest::SetUp();
    van_ = Blok(1);
    blok_ = Blok(2);
    kort_ = Blok(3);
    blok_->Lengte = 300;
    kort_->Lengte = 100;
    Plaats(nullptr, van_);
    rij_.VolgendBlok = blok_;
  }
  void TearDown() override {
    blok_->ZetOpstelSpoor(nullptr);
    kort_->ZetOpstelSpoor(nullptr);
    StapTest::TearDown();
  }
  // A group of the 300 cm block and a 100 cm block, with "Treinlengte
  // minimaal" in percent of the block length.
  void MaakGroep(uint8_t MinPerc) {
    u_varfil::TFileOpst record;
    record.id = 9;
    record.locminperc = MinPerc;
    groep_ = std::make_unique<u_varrdn::TOpstelSpoor>(&record);
    for (TBlok* b : {blok_, kort_}) {
      b->ZetOpstelSpoor(groep_.get());
      groep_->VoegBlokToe(b, nullptr, false, 0);
    }
  }

  TBlok* van_ = nullptr;
  TBlok* blok_ = nullptr;
  TBlok* kort_ = nullptr;
  std::unique_ptr<u_varrdn::TOpstelSpoor> groep_;
};

// A group block stops a fitting train whatever its stop chance, without a
// draw; a train that does not fit, or is shorter than the group's minimum
// (80 % of 300 cm), gets no stop there, not even by chance. A train that
// drives through block groups is left to its chance; "Negeer stop- en
// wachttijden" lifts the group's stop like any non-mandatory one.
TEST_F(GroepStopBeslissing, FitChanceAndDriveThrough) {
  struct Geval {
    const char* naam;
    bool groep;
    uint8_t minPerc;
    int32_t lengte;
    bool doorrijder;
    double kans;
    bool negeerStop;
    bool stopt;
    size_t trekkingen;
  } gevallen[] = {
      {"zonder groep: kans 0", false, 0, 200, false, 0, false, false, 0},
      {"groep, past: stopt zonder trekking", true, 0, 200, false, 0, false, true, 0},
      {"groep, precies de vrije lengte", true, 0, 300, false, 0, false, true, 0},
      {"groep, te lang: geen stop, ook niet bij kans 100", true, 0, 301, false, 100, false, false, 0},
      {"groep 80 %: 200 cm te kort", true, 80, 200, false, 100, false, false, 0},
      {"groep 80 %: 240 cm lang genoeg", true, 80, 240, false, 0, false, true, 0},
      {"doorrijder, kans 0", true, 0, 200, true, 0, false, false, 0},
      {"doorrijder, kans 50 getrokken 10", true, 0, 200, true, 50, false, true, 1},
      {"doorrijder, te lang: de kans beslist", true, 0, 400, true, 100, false, true, 0},
      {"negeer stoptijden: geen groepsstop", true, 0, 200, false, 0, true, false, 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    blok_->ZetOpstelSpoor(nullptr);
    kort_->ZetOpstelSpoor(nullptr);
    groep_.reset();
    if (g.groep) MaakGroep(g.minPerc);
    rij_.AutomatischeStop = rij_.VerplichteStop = false;
    rij_.TreinLengte = g.lengte;
    rij_.LengteLoc = 0;
    rij_.HogePrioriteit = g.doorrijder;
    // Driving through block groups needs a block the train came from.
    rij_.VorigBlok = g.doorrijder ? Blok(4) : nullptr;
    mdi_.negeerStop = g.negeerStop;
    diensten_.stopKans = g.kans;
    diensten_.trekkingen = {10};
    diensten_.bereiken.clear();
    u_lok::BepaalStopInBlok(rij_, blok_, van_);
    EXPECT_EQ(rij_.AutomatischeStop, g.stopt);
    EXPECT_EQ(diensten_.bereiken.size(), g.trekkingen);
  }
}

// ---- Route data into a group block ----

// A train that will stop on a stop detector the group's blocks share (single
// movements, combined stop detector) backs off it again: the last expected
// point becomes its stop sequence; a "B" point, or another group, does not.
TEST_F(GroepStopBeslissing, ASharedStopDetectorIsBackedOff) {
  struct Geval {
    const char* naam;
    bool groep, enkel;
    const char* punten;
    std::string reeks;
  } gevallen[] = {
      {"gedeelde stopmelder", true, true, "11,12", "12"},
      {"B-punt", true, true, "11,B12", ""},
      {"groep zonder enkele beweging", true, false, "11,12", ""},
      {"geen groep", false, true, "11,12", ""},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    blok_->ZetOpstelSpoor(nullptr);
    kort_->ZetOpstelSpoor(nullptr);
    groep_.reset();
    if (g.groep) {
      MaakGroep(0);
      groep_->EnkeleTrein = g.enkel;
      groep_->GecombineerdeStopmelder = true;
    }
    blok_->Binnenkomsten.clear();
    RouteData(van_, blok_, g.punten, "0,0");
    rij_.HuidigBlok = van_;
    rij_.VolgendBlok = blok_;
    rij_.StopReeks = "x";
    u_lok::BouwRouteGegevens(rij_);
    EXPECT_EQ(rij_.StopReeks, g.reeks);
  }
}

// ---- The stop ----

class GroepStop : public testhulp::PassageTest {
 protected:
  void SetUp() override {
    PassageTest::SetUp();
    u_lok::ZetKlokVolgendeWaarde([this](const std::string& Lijst) {
      lijsten_.push_back(Lijst);
      return volgende_;
    });
    b2_ = Blok(2);
    b3_ = Blok(3);
    b4_ = Blok(4);
    b5_ = Blok(5);
  }
  void TearDown() override {
    rij_.VasteRoute = nullptr;
    rij_.VasteRouteStap = nullptr;
    u_lok::ZetKlokVolgendeWaarde({});
    for (TBlok* b : mdi_.Blokken) b->ZetPartner(nullptr, nullptr);
    PassageTest::TearDown();
  }
  // An automatic train stopped by itself in block 3, come from block 2; the
  // way goes on, so it stays automatic.
  void Gestopt() {
    rij_.HuidigBlok = b3_;
    rij_.VorigBlok = b2_;
    rij_.VolgendBlok = nullptr;
    diensten_.probe = b2_;
    rij_.Automatisch = true;
    rij_.Stap = 4;
    rij_.VerplichteStop = true;
    rij_.AutomatischeStop = true;
    rij_.BlokkerendBlok = nullptr;
  }
  // Block 3's entry from block 2 with exits to Naar.
  void Uitgangen(std::vector<TBlok*> Naar) {
    b3_->Herkomsten.clear();
    auto h = std::make_unique<u_varrdn::TBlokHerkomst>();
    h->Van = b2_;
    for (TBlok* n : Naar) {
      auto u = std::make_unique<u_varrdn::TBlokUitgang>();
      u->Blok = b3_;
      u->Naar = n;
      h->Uitgangen.push_back(std::move(u));
    }
    b3_->Herkomsten.push_back(std::move(h));
  }
  // The train stands at the one step of a fixed route, for block 3.
  void OpRouteStap(uint8_t Gedrag, const std::string& VerderAls) {
    rij_.VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>(1);
    rij_.VasteRouteIndex = 0;
    rij_.VasteRoute = &route_;
    rij_.VasteRouteStap = &rij_.VasteRouteStappen->front();
    rij_.VasteRouteStap->BlokID = b3_->Id;
    rij_.VasteRouteStap->Rijgedrag = Gedrag;
    rij_.VasteRouteStap->StopTijdMin = 5;
    rij_.VasteRouteStap->StopTijdMax = 9;
    rij_.VasteRouteStap->VerderAls = VerderAls;
  }

  // The model clock: the lists asked and the minute it answers.
  int volgende_ = 9999;
  std::vector<std::string> lijsten_;
  TBlok *b2_ = nullptr, *b3_ = nullptr, *b4_ = nullptr, *b5_ = nullptr;
  u_varfil::TFileDvhe route_;
};

// A stopping train that drives through block groups marks the block ahead:
// the only exit from the way it came, else its fixed route's fallback
// target; a train that does not drive through marks nothing.
TEST_F(GroepStop, ADriveThroughTrainMarksTheBlockAhead) {
  struct Geval {
    const char* naam;
    bool doorrijder;
    std::vector<TBlok*> uitgangen;
    bool opRoute;
    TBlok* blokkerend;
  };
  const Geval gevallen[] = {
      {"een uitgang", true, {b4_}, false, b4_},
      {"twee uitgangen, geen route", true, {b4_, b5_}, false, nullptr},
      {"twee uitgangen, op route: het terugvaldoel", true, {b4_, b5_}, true, b5_},
      {"geen doorrijder", false, {b4_}, false, nullptr},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Gestopt();
    Uitgangen(g.uitgangen);
    rij_.VasteRoute = nullptr;
    rij_.VasteRouteStap = nullptr;
    if (g.opRoute) {
      OpRouteStap(0, "");
      rij_.RouteDoelBlok() = b5_;
    }
    rij_.HogePrioriteit = g.doorrijder;
    u_lok::StopLokInBlok(&rij_);
    EXPECT_EQ(rij_.BlokkerendBlok, g.blokkerend);
  }
}

// The first block of a dynamic pair lets the train standing in its partner
// go when the pair's free length is short; the second block does not.
TEST_F(GroepStop, TheFirstBlockOfAPairLetsItsPartnerGo) {
  for (bool eerste : {true, false}) {
    SCOPED_TRACE(eerste);
    u_varfil::TFileBdyn regel;
    regel.BlokIdVan = eerste ? b3_->Id : b4_->Id;
    regel.BlokIdNaar = eerste ? b4_->Id : b3_->Id;
    regel.percdoorrijden = 100;
    b3_->Lengte = 100;
    b4_->Lengte = 100;
    b3_->ZetPartner(b4_, &regel);
    b4_->ZetPartner(b3_, &regel);
    u_lok::TLokRij ander;
    ander.Automatisch = true;
    ander.HuidigBlok = b4_;
    ander.AutomatischeStop = true;
    ander.TreinLengte = 50;   // the pair keeps 50 of its 200 cm: below 100 %
    b4_->Lok = &ander;
    Gestopt();
    u_lok::StopLokInBlok(&rij_);
    EXPECT_EQ(ander.AutomatischeStop, !eerste) << "the partner's wait ends only from the first block";
    b4_->Lok = nullptr;
    b3_->ZetPartner(nullptr, nullptr);
    b4_->ZetPartner(nullptr, nullptr);
  }
}

// A step that departs by the model clock waits its minimum time and takes
// the next minute of its list from the clock; an answer that is no minute
// of the hour sets no departure minute. Other stopping steps set none.
TEST_F(GroepStop, TheDepartureMinuteOfAClockStep) {
  struct Geval {
    uint8_t gedrag;
    int klok;
    std::string vertrek;
    int32_t wacht;
    size_t gevraagd;
  };
  const Geval gevallen[] = {
      {3, 40, std::string(1, '\x28'), 6, 1},
      {3, 0, std::string(1, '\0'), 6, 1},
      {3, 9999, "", 6, 1},
      {3, 60, "", 6, 1},
      {2, 40, "", 9, 0},
  };
  u_willekeur::ZetScript([](int n) { return n - 1; });
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.gedrag) + " " + std::to_string(g.klok));
    Gestopt();
    OpRouteStap(g.gedrag, "10,40");
    rij_.VertrekTijd = "x";
    volgende_ = g.klok;
    lijsten_.clear();
    u_lok::StopLokInBlok(&rij_);
    EXPECT_EQ(rij_.Wachttijd, g.wacht);
    EXPECT_EQ(lijsten_.size(), g.gevraagd);
    if (g.gevraagd) {
      EXPECT_EQ(lijsten_.front(), "10,40");
      EXPECT_EQ(rij_.VertrekTijd, g.vertrek);
    }
  }
}

}  // namespace
