// Carrying out the function rules of a train event.
#include <gtest/gtest.h>

#include <algorithm>

#include "functiehulp.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_dec.h"

namespace {

// Code 131 is the first train event and gives slot 1, which is Gebeurtenissen[0]; the helpers
// below therefore write their rules at index 0.
constexpr int kArriveertEnStopt = 131;

// Fixture with a locomotive standing in one block and a second block to come from. The tests put
// rules under a key, carry out the event and compare what was planned, played or queued.
class Gebeurtenis : public testhulp::FunctieTest {
 protected:
  void SetUp() override {
    FunctieTest::SetUp();
    // The delay table is global, so its values are kept here and put back in TearDown; otherwise
    // later tests would run with these delays.
    std::copy(std::begin(u_varia::FuncTijdStappen), std::end(u_varia::FuncTijdStappen), std::begin(stappen_));
    // Delay n is 2n seconds, so that an index off by one shows.
    for (int i = 0; i < 10; ++i) u_varia::FuncTijdStappen[i] = static_cast<uint8_t>(2 * (i + 1));
    rij_.KorteNaam = "Ns1200";
    // The rule keys are built from block ids, not numbers: Blok(1) has id 101 and Blok(2) id 102,
    // hence "B101" and "102>101".
    blok_ = Blok(1);
    van_ = Blok(2);
    rij_.HuidigBlok = blok_;
  }
  void TearDown() override {
    std::copy(std::begin(stappen_), std::end(stappen_), std::begin(u_varia::FuncTijdStappen));
    FunctieTest::TearDown();
  }
  // The rules of a key for the first event (created when missing).
  u_lok::TUitFunctieGebeurtenis& Regel(u_lok::TLokRij& Rij, const std::string& Sleutel) {
    return u_lok::GeefUitFunctie(Rij, Sleutel).Gebeurtenissen[0];
  }
  // Letters and Codes of an event run in parallel: the code at position i belongs to the letter at
  // position i, so both must grow together. The rule's own Letters holds each letter once over all
  // events.
  void Letter(u_lok::TLokRij& Rij, const std::string& Sleutel, char L, char Code) {
    u_lok::TUitFunctie& r = u_lok::GeefUitFunctie(Rij, Sleutel);
    r.Gebeurtenissen[0].Letters += L;
    r.Gebeurtenissen[0].Codes += Code;
    if (r.Letters.find(L) == std::string::npos) r.Letters += L;
  }

  uint8_t stappen_[10] {};
  u_lok::TLokRij rij_;
  u_varrdn::TBlok* blok_ = nullptr;
  u_varrdn::TBlok* van_ = nullptr;
};

// Each case adds a narrower key after the wider ones, so the expected file shows that the order is
// transition, block, everywhere, and not the order of creation. One sound at most is played.
TEST_F(Gebeurtenis, TheFirstSoundFoundPlaysWithItsPlace) {
  struct Geval {
    std::vector<std::string> sleutels;   // keys with a sound, in the order made
    bool vanBlok;
    std::string bestand, omschrijving;
  };
  const Geval gevallen[] = {
      {{"*"}, false, "*.wav", "Ns1200 (in iedere blok ) arriveert in blok en stopt"},
      {{"*", "B101"}, false, "B101.wav", "Ns1200 (in blok 1) arriveert in blok en stopt"},
      {{"*", "B101", "102>101"}, true, "102>101.wav", "Ns1200 (in blok 1 komend uit blok 2) arriveert in blok en stopt"},
      {{"102>101"}, false, "", ""},   // no from-block: the transition does not count
  };
  for (const Geval& g : gevallen) {
    // A new record for each case, since rules left by an earlier case would still supply a sound.
    u_lok::TLokRij rij;
    rij.KorteNaam = "Ns1200";
    rij.HuidigBlok = blok_;
    rij.VorigBlok = g.vanBlok ? van_ : nullptr;
    for (const std::string& s : g.sleutels) {
      Regel(rij, s).Geluid = s + ".wav";
      // Chance 100 takes the draw out of this test: even a draw of 99 plays.
      Regel(rij, s).GeluidKans = 100;
    }
    mdi_.geluiden.clear();
    u_lok::VoerTreinGebeurtenisUit(rij, kArriveertEnStopt);
    if (g.bestand.empty()) {
      EXPECT_TRUE(mdi_.geluiden.empty());
    } else {
      ASSERT_EQ(mdi_.geluiden.size(), 1u) << g.bestand;
      EXPECT_EQ(mdi_.geluiden[0].first, g.bestand);
      EXPECT_EQ(mdi_.geluiden[0].second, g.omschrijving);
    }
  }
}

// The sound plays when the draw is below the chance: with chance 50 a draw of 49 plays and 50 does
// not, and chance 0 stays silent even at draw 0.
TEST_F(Gebeurtenis, TheSoundPlaysByItsChance) {
  const std::tuple<int, int, bool> gevallen[] = {
      {0, 0, false}, {100, 99, true}, {50, 49, true}, {50, 50, false}};
  for (auto [kans, trekking, speelt] : gevallen) {
    Regel(rij_, "*").Geluid = "bel.wav";
    Regel(rij_, "*").GeluidKans = static_cast<uint8_t>(kans);
    // The init capture copies the draw into the lambda; a structured binding cannot be captured by
    // name before C++20.
    u_willekeur::ZetScript([trekking = trekking](int) { return trekking; });
    mdi_.geluiden.clear();
    u_lok::VoerTreinGebeurtenisUit(rij_, kArriveertEnStopt);
    EXPECT_EQ(mdi_.geluiden.size(), speelt ? 1u : 0u) << kans << " " << trekking;
  }
}

// Codes 100 to 109 switch the light on and 140 to 149 off, with the last digit as index in the
// delay table: 109 reads index 9, 20 seconds, and gives "0a+20000". The letters act without delay.
TEST_F(Gebeurtenis, LightCodes) {
  const std::pair<int, std::vector<std::string>> gevallen[] = {
      {'A', {"0a+0"}}, {'U', {"0u+0"}},
      {100, {"0a+2000"}}, {109, {"0a+20000"}},
      {140, {"0u+2000"}}, {149, {"0u+20000"}},
      // Delay numbers above 10 have no meaning.
      {110, {}}, {139, {}}, {150, {}}, {179, {}}, {'x', {}}, {' ', {}},
  };
  for (const auto& [code, gepland] : gevallen) {
    u_lok::TLokRij rij;
    rij.HuidigBlok = blok_;
    u_lok::TUitFunctie& r = u_lok::GeefUitFunctie(rij, "*");
    r.Gebeurtenissen[0].Licht = static_cast<uint8_t>(code);
    r.LichtGenomen = true;
    u_lok::VoerTreinGebeurtenisUit(rij, kArriveertEnStopt);
    EXPECT_EQ(Gepland(rij), gepland) << code;
  }
}

// Carrying out a rule plans the switching and leaves the wanted state as it was, so aanNa equals
// aanVooraf. The exception is 180, which marks the function on at once and plans only the
// switching off. A space is no action and logs nothing, while an unknown code is logged.
TEST_F(Gebeurtenis, FunctionCodes) {
  struct Geval {
    int code;
    bool aanVooraf;
    std::vector<std::string> gepland;
    bool aanNa;
    bool onbekend;
  };
  const Geval gevallen[] = {
      {'A', false, {"Aa+0"}, false, false},
      {'U', true, {"Au+0"}, true, false},
      {'T', false, {"Aa+0"}, false, false},
      {'T', true, {"Au+0"}, true, false},
      {100, false, {"Aa+2000"}, false, false},
      {141, false, {"Au+4000"}, false, false},
      {180, false, {"Au+2000"}, true, false},   // marked on, off after the delay
      {229, true, {"Au+20000"}, true, false},   // toggle after delay 10
      {' ', false, {}, false, false},
      {110, false, {}, false, true},
      {150, false, {}, false, true},
      {190, false, {}, false, true},
      {219, false, {}, false, true},
      {230, false, {}, false, true},
      {'Q', false, {}, false, true},
  };
  for (const Geval& g : gevallen) {
    u_lok::TLokRij rij;
    rij.HuidigBlok = blok_;
    Functie(rij, 'A', 6).Gewenst() = g.aanVooraf;
    // Where char is signed, codes above 127 are stored as negative values, 229 as -27.
    Letter(rij, "*", 'A', static_cast<char>(g.code));
    Letter(rij, "*", 'Z', 'A');   // the locomotive has no Z: skipped
    mdi_.testLog.clear();
    u_lok::VoerTreinGebeurtenisUit(rij, kArriveertEnStopt);
    EXPECT_EQ(Gepland(rij), g.gepland) << g.code;
    EXPECT_EQ(rij.Functies["A"]->Gewenst(), g.aanNa) << g.code;
    EXPECT_EQ(mdi_.testLog, g.onbekend ? std::vector<std::string>{"CheckFunctieUitgebreid: aanvullen!"}
                                       : std::vector<std::string>{})
        << g.code;
  }
}

// Letter A has a rule for the transition and one for everywhere; only the first is planned, so no
// "Au+0" appears. B has just the general rule and still gets it: the choice is made per letter,
// not per key.
TEST_F(Gebeurtenis, TheNarrowestRuleOfALetterWins) {
  rij_.VorigBlok = van_;
  Functie(rij_, 'A', 6);
  Functie(rij_, 'B', 6).Toggle() = true;
  Letter(rij_, "102>101", 'A', 'A');
  Letter(rij_, "*", 'A', 'U');
  Letter(rij_, "*", 'B', 'A');
  // The light comes from the first source that has light at all.
  u_lok::TUitFunctie& alle = u_lok::GeefUitFunctie(rij_, "*");
  alle.Gebeurtenissen[0].Licht = 'U';
  alle.LichtGenomen = true;
  u_lok::GeefUitFunctie(rij_, "B101").Gebeurtenissen[0].Licht = 'A';   // not marked as light: ignored
  u_lok::VoerTreinGebeurtenisUit(rij_, kArriveertEnStopt);
  EXPECT_EQ(Gepland(rij_), (std::vector<std::string>{"0u+0", "Aa+0", "Ba+0"}));
}

// The coupled locomotive has no block of its own here, and the rule is stored with it and not with
// the leader. The leader has no rules, so nothing may be planned for it.
TEST_F(Gebeurtenis, ALeaderDoesTheSameForItsCoupledLocomotives) {
  u_lok::TLokRij volger;
  rij_.TractieRol = 1;
  rij_.Tractie = {&volger};
  volger.TractieRol = 2;
  volger.Leider = &rij_;
  Functie(volger, 'C', 6);
  Letter(volger, "B101", 'C', 'A');   // the leader's block counts for the coupled one
  u_lok::VoerTreinGebeurtenisUit(rij_, kArriveertEnStopt);
  EXPECT_EQ(Gepland(volger), (std::vector<std::string>{"Ca+0"}));
  EXPECT_TRUE(rij_.FunctieSchakelingen().empty());
}

// The same event is carried out three times: without DINAMO, with DINAMO but no first module, and
// with one. The kickstart goes to the block's card 12 in the second run and to module 4 in the
// third, so the first module goes before the block's card.
TEST_F(Gebeurtenis, AccessoryAndKickstart) {
  auto* decoder = new u_varrdn::TWisselDec;
  mdi_.WisselDecoders.push_back(decoder);
  u_lok::TUitFunctieGebeurtenis& r = Regel(rij_, "*");
  r.Decoder = decoder;
  r.Uitgang = 17;
  r.Waarde = 1;
  r.Kickstart = 9;
  u_lok::GeefUitFunctie(rij_, "*").KickstartGenomen = true;
  blok_->BlokkaartNummer = 12;

  u_lok::VoerTreinGebeurtenisUit(rij_, kArriveertEnStopt);
  ASSERT_EQ(mdi_.WisselOpdrachten.Aantal(), 1u);
  EXPECT_EQ(mdi_.WisselOpdrachten[0].Decoder, decoder);
  EXPECT_EQ(mdi_.WisselOpdrachten[0].Nummer, 17);
  EXPECT_EQ(mdi_.WisselOpdrachten[0].Stand, 1);
  EXPECT_EQ(mdi_.WisselOpdrachten[0].Prioriteit, 3);
  EXPECT_TRUE(diensten_.kickstarts.empty());   // not DINAMO

  u_varia::DigitaalSysteem = 7;
  u_lok::VoerTreinGebeurtenisUit(rij_, kArriveertEnStopt);
  u_varrdn::TBezetmelder module;
  module.Nummer = 4;
  rij_.EersteModule = &module;
  u_lok::VoerTreinGebeurtenisUit(rij_, kArriveertEnStopt);
  // The module is a local variable and rij_ outlives it, so the pointer is cleared before the test
  // ends.
  rij_.EersteModule = nullptr;
  EXPECT_EQ(diensten_.kickstarts, (std::vector<std::pair<uint16_t, uint8_t>>{{12, 9}, {4, 9}}));
}

TEST_F(Gebeurtenis, OnlyTheTrainEventCodesCount) {
  Functie(rij_, 'A', 6);
  u_lok::TUitFunctie& r = u_lok::GeefUitFunctie(rij_, "*");
  // Every slot gets the same rule, so a code wrongly mapped to any slot would plan something.
  for (auto& g : r.Gebeurtenissen) {
    g.Letters = "A";
    g.Codes = "A";
  }
  // 130 and 142 lie just outside the range 131 to 141. The plan must be checked empty before 141,
  // the last valid code, adds its entry.
  for (int code : {0, 130, 142, 255}) u_lok::VoerTreinGebeurtenisUit(rij_, code);
  EXPECT_TRUE(rij_.FunctieSchakelingen().empty());
  u_lok::VoerTreinGebeurtenisUit(rij_, 141);
  EXPECT_EQ(Gepland(rij_), (std::vector<std::string>{"Aa+0"}));
}

}  // namespace
