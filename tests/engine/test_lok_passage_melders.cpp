// Following a train along its detector points: passages in order, the entry
// into the next block, the guard on a detector passed twice, virtual and
// "B"/"V" points, the standstill watch and the learned braking adjustment.
#include <gtest/gtest.h>

#include <cmath>

#include "passagehulp.h"
#include "u_lok_melders.h"
#include "u_lok_stop.h"

namespace {

using testhulp::PassageTest;

class LokPassage : public PassageTest {};

// A train from block 1 into block 2 over the detectors 11, 12 and 13: each
// passes only once occupied, in order; the first passage enters block 2 with
// its train events in order, and the occupancy display follows the newest
// two detectors.
TEST_F(LokPassage, PointsPassInOrderAndTheFirstEntersTheNextBlock) {
  auto* b1 = Blok(1);
  auto* b2 = Blok(2);
  Rit(b1, b2, {"11", "12", "13"});

  mdi_.bezet = {12};  // the second point occupied first does not count
  u_lok::VerwerkBezetmeldingen(&rij_);
  EXPECT_EQ(rij_.VerwachtePunten.size(), 3u);
  EXPECT_EQ(rij_.HuidigBlok, b1);

  mdi_.bezet = {11};
  u_lok::VerwerkBezetmeldingen(&rij_);
  EXPECT_EQ(rij_.HuidigBlok, b2);
  EXPECT_EQ(rij_.VorigBlok, b1);
  EXPECT_EQ(rij_.LaatstePunt, "11");
  EXPECT_EQ(diensten_.gebeurtenissen, (std::vector<int>{140, 132, 133}));
  EXPECT_EQ(rij_.VerwachtePunten, (std::vector<std::string>{"12", "13"}));
  EXPECT_TRUE(rij_.SnelheidHerberekenen);

  u_lok::VerwerkBezetmeldingen(&rij_);  // 12 not yet occupied
  EXPECT_EQ(rij_.VerwachtePunten.size(), 2u);
  mdi_.bezet = {12};
  u_lok::VerwerkBezetmeldingen(&rij_);
  mdi_.bezet = {13};
  u_lok::VerwerkBezetmeldingen(&rij_);
  EXPECT_TRUE(rij_.VerwachtePunten.empty());
  EXPECT_EQ(rij_.LaatstePunt, "13");
  EXPECT_EQ(diensten_.gebeurtenissen.size(), 3u) << "the block is entered once";
  // Shown on 11, then moved on with each new head; the older mark goes.
  EXPECT_EQ(mdi_.verplaatst.front(), (std::pair<std::string, std::string>{"", "11"}));
  EXPECT_EQ(rij_.BezetPunten[0], "13");
  EXPECT_EQ(mdi_.overzicht, (std::vector<std::string>{"punt 11", "punt 12", "punt 13"}));
}

// A standing train passes a point only while a simulated report is applied.
TEST_F(LokPassage, AStandingTrainPassesOnlyOnASimulatedReport) {
  Rit(Blok(1), Blok(2), {"11", "12"});
  rij_.Stap = 0;
  mdi_.bezet = {11};
  u_lok::VerwerkBezetmeldingen(&rij_);
  EXPECT_EQ(rij_.VerwachtePunten.size(), 2u);
  mdi_.testMelding = true;
  u_lok::VerwerkBezetmeldingen(&rij_);
  EXPECT_EQ(rij_.VerwachtePunten.size(), 1u);
}

// "B" first has to become occupied (it is rewritten to "V" and not yet
// passed) and then free; "V" passes when free.
TEST_F(LokPassage, OccupiedThenFreePoint) {
  Rit(Blok(1), Blok(2), {"B11", "12"});
  rij_.PuntenBijBinnenkomst = 9;  // no block change in this test
  u_lok::VerwerkBezetmeldingen(&rij_);
  EXPECT_EQ(rij_.VerwachtePunten.front(), "B11");
  EXPECT_EQ(rij_.VolgendePuntTekst, "??");
  mdi_.bezet = {11};
  u_lok::VerwerkBezetmeldingen(&rij_);
  EXPECT_EQ(rij_.VerwachtePunten.front(), "V11");
  EXPECT_EQ(rij_.VolgendePuntTekst, "V??");
  mdi_.bezet = {};
  u_lok::VerwerkBezetmeldingen(&rij_);
  EXPECT_EQ(rij_.VerwachtePunten, (std::vector<std::string>{"12"}));
  EXPECT_EQ(rij_.LaatstePunt, "11");
}

// Virtual points: by model distance with calibrated speeds, by time with
// decoder steps; the remaining distance or time is shown until reached.
TEST_F(LokPassage, VirtualPointsByDistanceOrTime) {
  struct Geval {
    uint8_t rijdenMet;
    double afstandKm, tijdS;
    bool bereikt;
    const char* tekst;
  };
  // 150 model cm at scale 87 are 0.1305 prototype km.
  const Geval gevallen[] = {
      {1, 0.0, 0, false, "150 cm"},
      {1, 0.0870, 0, false, " 50 cm"},
      {1, 0.1306, 0, true, ""},
      {2, 0, 2.0, false, "  1 sc"},
      {2, 0, 3.0, true, ""},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.rijdenMet) + " " + std::to_string(g.afstandKm) + " " + std::to_string(g.tijdS));
    rij_.VerwachtePunten = {"Rijden150#3"};
    rij_.SnelheidsModus = g.rijdenMet;
    rij_.BlokAfstand = g.afstandKm;
    rij_.BlokTijd = g.tijdS;
    rij_.VolgendePuntTekst = "oud";
    EXPECT_EQ(u_lok::IsPuntBereikt(&rij_, 0), g.bereikt);
    EXPECT_EQ(rij_.VolgendePuntTekst, g.tekst);
  }
  EXPECT_FALSE(u_lok::IsPuntBereikt(&rij_, 1)) << "nothing expected there";
}

// A real detector reached before the virtual point ahead of it passes the
// virtual head too, and the miss is logged.
TEST_F(LokPassage, AMissedVirtualPointIsPassedAndLogged) {
  auto* b1 = Blok(1);
  Rit(b1, Blok(2), {"Rijden900#9", "12"});
  rij_.PuntenBijBinnenkomst = 9;
  rij_.HuidigBlok = b1;
  rij_.SnelheidsModus = 1;
  u_lok::ZoekEersteEchtePunt(&rij_);
  ASSERT_EQ(rij_.EersteEchtePunt, 1);
  mdi_.bezet = {12};
  u_lok::VerwerkBezetmeldingen(&rij_);
  EXPECT_EQ(rij_.VerwachtePunten, (std::vector<std::string>{"12"}));
  ASSERT_FALSE(mdi_.log.empty());
  EXPECT_EQ(mdi_.log.back(), (std::pair<uint32_t, std::string>{
                                 16777216, "Loc 3 rijdt  in blok 1 en heeft een virtueel punt gemist. Was eerder bij "
                                           "bezetmeldpunt 12."}));
}

// Entering a block whose first and third point are the same detector arms
// the guard on that detector's number; a prefix is stripped and a virtual
// point arms nothing. Without a connected command station nothing is armed.
TEST_F(LokPassage, TheDoublePassageGuardTakesTheDetectorNumber) {
  struct Geval {
    std::vector<std::string> punten;
    std::set<int> bezet;
    bool verbonden;
    int wachtPunt;
  };
  const Geval gevallen[] = {
      {{"21", "22", "21"}, {21}, true, 21},
      {{"V21", "22", "V21"}, {}, true, 21},
      {{"Rijden10#1", "22", "Rijden10#1"}, {}, true, 0},
      {{"21", "22", "21"}, {21}, false, 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.punten.front());
    u_varia::CommPort = g.verbonden ? 1 : 0;
    Rit(Blok(1), Blok(2), g.punten);
    rij_.SnelheidsModus = 1;
    rij_.BlokAfstand = 1.0;
    mdi_.bezet = g.bezet;
    u_lok::VerwerkBezetmeldingen(&rij_);
    EXPECT_EQ(rij_.VerwachtePunten.size(), 2u);
    EXPECT_TRUE(rij_.RemSleutelBlok);
    EXPECT_EQ(rij_.VrijWachtPunt, g.wachtPunt);
  }
}

// The last point waits until the twice-passed detector has been free for
// the set time after it was last seen occupied.
TEST_F(LokPassage, TheLastPointWaitsForTheGuardedDetectorToStayFree) {
  Rit(Blok(1), Blok(2), {"21"});
  rij_.PuntenBijBinnenkomst = 3;
  rij_.VrijWachtPunt = 21;
  rij_.VrijWachtTot = u_varia::TickNu + 1000;
  mdi_.bezet = {21};
  u_lok::VerwerkBezetmeldingen(&rij_);
  EXPECT_EQ(rij_.VerwachtePunten.size(), 1u);
  EXPECT_EQ(rij_.VrijWachtTot, u_varia::TickNu + 1000);
  mdi_.bezet = {};
  u_varia::TickNu += 999;
  u_lok::VerwerkBezetmeldingen(&rij_);
  EXPECT_EQ(rij_.VerwachtePunten.size(), 1u);
  // Free long enough: the guard ends, but 21 has to be occupied again to pass.
  u_varia::TickNu += 1;
  u_lok::VerwerkBezetmeldingen(&rij_);
  EXPECT_EQ(rij_.VrijWachtPunt, 0);
  mdi_.bezet = {21};
  u_lok::VerwerkBezetmeldingen(&rij_);
  EXPECT_TRUE(rij_.VerwachtePunten.empty());
}

// A moving train whose watch ran out is reported once per arming; with
// "stilnood" it asks for the emergency stop.
TEST_F(LokPassage, TheStandstillWatchReportsOncePerArming) {
  u_varia::StilTijd = 2;
  u_varia::StilNood = true;
  Rit(Blok(1), Blok(2), {"11", "12"});
  u_lok::ZetPuntBewaking(&rij_);
  EXPECT_EQ(rij_.StilSeconden, 2);
  for (int seconde = 0; seconde < 4; ++seconde) {
    u_lok::VerwerkBezetmeldingen(&rij_);
    u_varia::TickNu += 1000;
  }
  EXPECT_EQ(rij_.WachtReden, "!!!  STAAT STIL  !!!");
  EXPECT_EQ(mdi_.stilMeldingen.size(), 1u);
  EXPECT_EQ(rij_.Foutmeldingen, 1);
  EXPECT_EQ(mdi_.noodstopVragen, (std::vector<bool>{true}));
  // A passage arms the watch again.
  mdi_.bezet = {11};
  u_lok::VerwerkBezetmeldingen(&rij_);
  EXPECT_EQ(rij_.StilSeconden, 2);
  EXPECT_TRUE(rij_.StilMelden);
  u_varia::StilNood = false;
}

// Entering from a network block tells the PC the train came from.
TEST_F(LokPassage, EnteringFromANetworkBlockAnnouncesTheArrival) {
  u_varia::NetwerkModus = true;
  auto* b1 = Blok(1);
  b1->Netwerk = true;
  Rit(b1, Blok(2), {"11", "12"});
  rij_.NetwerkLok = 4;
  mdi_.bezet = {11};
  u_lok::VerwerkBezetmeldingen(&rij_);
  ASSERT_EQ(frames_.size(), 1u);
  EXPECT_EQ(frames_[0], u_varnet::MaakBericht(25, u_varnet::CodeerWoord(3) + "4"));
  EXPECT_EQ(rij_.NetwerkLok, -1);
}

// A route speed limit into the current block is released once the train
// has as few points left as the limit names.
TEST_F(LokPassage, ASpeedLimitIsReleasedAtItsPoint) {
  auto* b1 = Blok(1);
  auto* b2 = Blok(2);
  Rit(b1, b2, {"11", "12", "13"});
  EXPECT_EQ(u_lok::VoegSnelheidsbeperkingToe(&rij_, 40, 1, b2, nullptr, 0, 0, 0), nullptr);
  u_lok::TSnelheidsPunt* punt = u_lok::VoegSnelheidsbeperkingToe(&rij_, 40, 1, b2, b1, 0, 0, 0);
  ASSERT_NE(punt, nullptr);
  rij_.VirtueleSnelheidspunten.push_back(std::move(rij_.VirtuelePunten.back()));
  rij_.VirtuelePunten.clear();
  for (int nummer : {11, 12}) {
    mdi_.bezet = {nummer};
    u_lok::VerwerkBezetmeldingen(&rij_);
    EXPECT_EQ(rij_.VirtueleSnelheidspunten.size(), nummer == 11 ? 1u : 0u) << nummer;
  }
}

// A limit owned by a route release rule: the rule's end marks it done and
// the next passage frees it; freeing it first clears the rule's reference,
// so the rule never ends a freed limit.
TEST_F(LokPassage, ARouteLimitEndsWithItsReleaseRule) {
  auto* b1 = Blok(1);
  auto* b2 = Blok(2);
  Rit(b1, b2, {"11", "12"});
  auto regel = std::make_unique<u_varrdn::TVrijgevenWisselstraat>();
  regel->RouteBeperking = model_.VoegRouteBeperkingToe(&rij_, 40, 254, b2, b1, false, false, 0, regel.get());
  ASSERT_NE(regel->RouteBeperking, nullptr);
  rij_.VirtueleSnelheidspunten.push_back(std::move(rij_.VirtuelePunten.back()));
  rij_.VirtuelePunten.clear();
  regel.reset();
  EXPECT_TRUE(rij_.SnelheidHerberekenen);
  ASSERT_EQ(rij_.VirtueleSnelheidspunten.size(), 1u);
  mdi_.bezet = {11};
  u_lok::VerwerkBezetmeldingen(&rij_);
  EXPECT_TRUE(rij_.VirtueleSnelheidspunten.empty());

  auto tweede = std::make_unique<u_varrdn::TVrijgevenWisselstraat>();
  void* punt = model_.VoegRouteBeperkingToe(&rij_, 40, 254, b2, b1, false, false, 0, tweede.get());
  tweede->RouteBeperking = punt;
  u_lok::VrijgevenVirtueelPunt(&rij_, static_cast<u_lok::TSnelheidsPunt*>(punt));
  EXPECT_EQ(tweede->RouteBeperking, nullptr);
  EXPECT_TRUE(rij_.VirtuelePunten.empty());
}

// ---- The learned braking adjustment ----

class LokRemCorrectie : public PassageTest {
 protected:
  void SetUp() override {
    PassageTest::SetUp();
    u_varia::LeerRemMin = 1000;
    u_varia::LeerRemmen = 1010;  // the middle M is 1005 ms
    record_.Sleutel = "7~0~102~101~10~~v";
    record_.Waarde = 4000;
    rij_.Remgegeven = &record_;
    rij_.SnelheidsModus = 2;
    rij_.StartStap = 0;
    rij_.HuidigeStap() = 10;
    rij_.GemStapRichting(true) = 10;
  }
  u_varfilsnel::TFileSnel record_;
};

// Decoder steps: A = |M - D| / ((late - start + 1) / (current - start + 1) x 1.5);
// a counted stop raises A to at least 50 and caps it at 2000 unless the
// record is new; a refused count drops A above 10000 and caps it at 500.
TEST_F(LokRemCorrectie, DecoderStepsTable) {
  struct Geval {
    int64_t duur;
    bool telt;
    uint8_t nieuw;
    int64_t a;
  };
  const Geval gevallen[] = {
      {1050, true, 0, 50},       // A 30 -> 50
      {1050 + 4455, true, 0, 2000},                     // A 3000 capped
      {1050 + 4455, true, 1, 3000},                     // a new record keeps it
      {19005, false, 0, 0},      // 12000 refused -> 0
      {1005 + 900, false, 0, 500},
      {1000, true, 0, 0},        // exactly Lmin: good
      {1010, true, 0, 0},        // exactly Lmax: good
      {0, true, 0, 0},           // no time: good
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.duur);
    diensten_.telAntwoord = g.telt;
    diensten_.goedGeteld.clear();
    record_.Vrij2 = g.nieuw;
    record_.Vrij1 = 0;
    EXPECT_EQ(u_lok::BerekenRemCorrectie(&rij_, g.duur), g.a);
    const bool goed = g.duur <= 1010 && (g.duur <= 0 || g.duur >= 1000);
    EXPECT_EQ(diensten_.goedGeteld, std::vector<bool>{goed});
    if (!goed) {
      EXPECT_EQ(record_.Vrij2, 0) << "the new mark is cleared";
    }
  }
}

// Steps at or below the start step (a simulated report at the stop detector
// at step 0), and the late step, give no correction instead of a division by
// zero.
TEST_F(LokRemCorrectie, StepsAtOrBelowTheStartStepGiveNoCorrection) {
  rij_.StartStap = 5;
  rij_.HuidigeStap() = 0;
  EXPECT_EQ(u_lok::BerekenRemCorrectie(&rij_, 1050), 0);
  rij_.HuidigeStap() = 6;
  rij_.GemStapRichting(true) = 2;
  record_.Vrij1 = 0;
  record_.Sleutel = "7~0~102~101~3~~v";  // late step 3, below the start step
  EXPECT_EQ(u_lok::BerekenRemCorrectie(&rij_, 1050), 0);
}

// Calibrated speeds: A = round(|f x (D - M) x g|) with g = k(min) / k(avg);
// a step without speed, or outside 1..31, gives no correction.
TEST_F(LokRemCorrectie, CalibratedSpeedsTable) {
  rij_.SnelheidsModus = 1;
  for (int stap = 1; stap < 32; ++stap) rij_.SnelheidPerStap()[static_cast<size_t>(stap)] = static_cast<int16_t>(5 * stap);
  struct Geval {
    int min, gem;
    int64_t a;
  };
  const Geval gevallen[] = {
      {5, 10, 23},   // f 1 (average not above the record's step 10), g 0.5: 22.5 -> 23
      {5, 40, 0},    // the average step outside the table
      {0, 10, 0},    // minimum step 0: g 0
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.min) + "/" + std::to_string(g.gem));
    diensten_.blokStapMin = g.min;
    diensten_.blokStapGem = g.gem;
    EXPECT_EQ(u_lok::BerekenRemCorrectie(&rij_, 1050), g.a);
  }
  rij_.SnelheidPerStap()[10] = 0;  // k(average) 0
  diensten_.blokStapMin = 5;
  diensten_.blokStapGem = 10;
  EXPECT_EQ(u_lok::BerekenRemCorrectie(&rij_, 1050), 0);
  diensten_.telAntwoord = false;  // a refused count changes nothing
  rij_.SnelheidPerStap()[10] = 50;
  EXPECT_EQ(u_lok::BerekenRemCorrectie(&rij_, 1050), 0);
}

// At the stop detector the drive-on time moves by A: shorter when the stop
// came too early, longer when too late; never below 0, and from 0 the
// braking is made faster first.
TEST_F(LokRemCorrectie, TheDriveOnTimeMovesAtTheStopDetector) {
  struct Geval {
    int32_t oud;
    int64_t duur;
    int32_t nieuw;
    int verhoog;
    const char* log;
  };
  // A 50 in every case (30 raised); too early below 1000 ms, too late above 1010.
  const Geval gevallen[] = {
      {4000, 1050, 4050, 0, "4.00 -> 4.05"},
      {4000, 960, 3950, 0, "4.00 -> 3.95"},
      {30, 960, 0, 0, "0.03 -> 0.00"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.duur);
    record_.Waarde = g.oud;
    record_.Vrij1 = 0;
    diensten_.remLog.clear();
    rij_.RemStartTijd = u_varia::TickNu - g.duur;
    u_lok::PasDoorrijtijdAan(&rij_);
    EXPECT_EQ(record_.Waarde, g.nieuw);
    EXPECT_EQ(diensten_.remLog, std::vector<std::string>{g.log});
  }
  // From 0 and too early: the result stays 0, after a faster braking.
  record_.Waarde = 0;
  rij_.RemStartTijd = u_varia::TickNu - 960;
  u_lok::PasDoorrijtijdAan(&rij_);
  EXPECT_EQ(record_.Waarde, 0);
  EXPECT_EQ(diensten_.verhoogRem, 1);
}

// The adjustment runs when the stop detector is passed with the timing
// armed; the record is let go afterwards.
TEST_F(LokRemCorrectie, PassingTheStopDetectorAdjustsAndLetsGo) {
  Rit(Blok(1), Blok(2), {"11", "12"});
  rij_.PuntenBijBinnenkomst = 2;
  rij_.HuidigBlok = rij_.VolgendBlok;
  rij_.VolgendBlok = nullptr;
  rij_.VerwachtePunten = {"12"};
  rij_.RemStartTijd = u_varia::TickNu - 1050;
  rij_.Stap = 10;
  mdi_.bezet = {12};
  u_lok::VerwerkBezetmeldingen(&rij_);
  EXPECT_EQ(record_.Waarde, 4050);
  EXPECT_EQ(rij_.Remgegeven, nullptr);
  EXPECT_EQ(rij_.RemStartTijd, u_tick::kNietGewapend);
}

}  // namespace
