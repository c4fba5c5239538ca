// The locomotive command (pacing per system, what goes out and where to)
// and the speed-step arithmetic.
#include <gtest/gtest.h>

#include <cmath>

#include "posities.h"
#include "u_systemen.h"

namespace {

using namespace u_systemen;

using testhulp::PositieTest;

// Each test starts from one locomotive, protocol "SX", address 12, step 5, and changes only what
// its case needs. Stuur sends through the real command routine, and centrale_ records each call
// that reaches the command station, so an empty list means nothing went out.
class LokOpdracht : public PositieTest {
 protected:
  void SetUp() override {
    PositieTest::SetUp();
    rij_.Protocol = "SX";
    rij_.DecoderAdres = 12;
    rij_.Stap = 5;
  }
  void Stuur(int Vlaggen = 0) { u_lok::StuurRijOpdracht(&rij_, Vlaggen); }
  u_lok::TLokRij rij_;
};

// A deferred command leaves no call behind and sets Zenden, which marks that it still has to be
// sent. One that goes out leaves Zenden false.
TEST_F(LokOpdracht, PacedSystemsDeferTheCommand) {
  struct Geval {
    const char* naam;
    uint8_t systeem;
    const char* protocol;
    bool ibWacht;
    bool uitgesteld;
  };
  // The protocol matters only on some systems: EDiTS-Pro defers "epo" but not "EPB", and SRCP
  // defers "M2" but not "N1". On Intellibox the same protocol goes either way, depending on
  // IbWacht.
  const std::vector<Geval> gevallen = {
      {"Maerklin always", kMarklin, "MM", false, true},
      {"Intellibox while waiting", kIntellibox, "DCC28", true, true},
      {"Intellibox otherwise", kIntellibox, "DCC28", false, false},
      {"EDiTS-Pro EPO", kEditsPro, "epo", false, true},
      {"EDiTS-Pro other", kEditsPro, "EPB", false, false},
      {"SRCP Maerklin protocol", kSrcp, "M2", false, true},
      {"SRCP DCC", kSrcp, "N1", false, false},
      {"Selectrix never", kSelectrix, "SX", false, false},
  };
  for (const Geval& g : gevallen) {
    u_varia::DigitaalSysteem = g.systeem;
    rij_.Protocol = g.protocol;
    rij_.IbWacht = g.ibWacht;
    // The earliest send time lies 50 ticks ahead in every case, so the systems that are not paced
    // show that they ignore it.
    rij_.NietVoor = u_varia::TickNu + 50;
    // Cleared first, so that a true value afterwards can only come from the call itself.
    rij_.Zenden = false;
    centrale_.oproepen.clear();
    Stuur();
    EXPECT_EQ(centrale_.oproepen.empty(), g.uitgesteld) << g.naam;
    EXPECT_EQ(rij_.Zenden, g.uitgesteld) << g.naam;
    // Once the time has passed, the command goes out.
    rij_.NietVoor = u_varia::TickNu;
    // NietVoor now equals TickNu, and that already counts as passed. The list is emptied because
    // the cases that were not deferred have a call in it from the first round.
    centrale_.oproepen.clear();
    Stuur();
    EXPECT_FALSE(centrale_.oproepen.empty()) << g.naam;
  }
}

TEST_F(LokOpdracht, TwoMaerklinCommandsWithinTheGapSendOne) {
  u_varia::DigitaalSysteem = 2;
  u_varia::MarklinMintLoc = 60;
  // With no earliest time set, the first command leaves at once and starts the 60 tick gap.
  rij_.NietVoor = 0;
  Stuur();
  rij_.Stap = 6;
  // Only 20 of the 60 ticks have passed, so step 6 is held back and the command station still has
  // just step 5.
  u_varia::TickNu += 20;
  Stuur();
  ASSERT_EQ(centrale_.oproepen.size(), 1u);
  EXPECT_EQ(centrale_.oproepen[0].stap, 5);
  EXPECT_TRUE(rij_.Zenden);
  // 20 + 40 = 60 ticks since the first command: exactly the gap, which is long enough.
  u_varia::TickNu += 40;
  Stuur();
  ASSERT_EQ(centrale_.oproepen.size(), 2u);
  EXPECT_EQ(centrale_.oproepen[1].stap, 6);
  EXPECT_FALSE(rij_.Zenden);
}

// Communication or power alone is enough to send. With both off, Zenden survives only if there is
// a port through which a later attempt could succeed; otherwise it is dropped, so that the command
// is not retried forever.
TEST_F(LokOpdracht, NothingGoesOutWhileCommunicationIsOff) {
  struct Geval {
    bool communicatie, stroom;
    uint8_t poort;
    bool zonderPoort;
    bool verzonden, zendenBlijft;
  };
  const std::vector<Geval> gevallen = {
      {true, false, 1, false, true, false},
      {false, true, 1, false, true, false},  // the power on is enough
      {false, false, 1, false, false, true},  // asked again later
      {false, false, 0, false, false, false},  // no port: nothing will go out
      {false, false, 1, true, false, false},
  };
  for (const Geval& g : gevallen) {
    mdi_.communicatie = g.communicatie;
    centrale_.stroom = g.stroom;
    u_varia::CommPort = g.poort;
    u_varia::NoCommPrt = g.zonderPoort;
    centrale_.oproepen.clear();
    mdi_.locOpdrachten = 0;
    // Set beforehand, so that a false value afterwards shows that the call cleared it, whether by
    // sending or by giving up.
    rij_.Zenden = true;
    Stuur();
    EXPECT_EQ(centrale_.oproepen.size(), g.verzonden ? 1u : 0u);
    EXPECT_EQ(rij_.Zenden, g.zendenBlijft);
    EXPECT_EQ(mdi_.locOpdrachten, 1);  // counted also when nothing goes out
  }
  // The last case leaves this global true, and it outlives the fixture.
  u_varia::NoCommPrt = false;
}

TEST_F(LokOpdracht, TheCommandCarriesStepDirectionLightAndFunctions) {
  rij_.FunctieTekst = "A1B0";
  rij_.FunctieTekstLengte = 4;
  rij_.Vooruit = false;
  rij_.LichtGemeld = true;
  Stuur();
  Stuur(u_lok::kRijOpdrachtAltijd);
  // The length decides what is sent, not the text: FunctieTekst still holds "A1B0", yet the third
  // command carries no functions and no "ALTIJD:" prefix either.
  rij_.FunctieTekstLengte = 0;
  Stuur(u_lok::kRijOpdrachtAltijd);  // nothing to force
  ASSERT_EQ(centrale_.oproepen.size(), 3u);
  const testhulp::Oproep& o = centrale_.oproepen[0];
  EXPECT_EQ(o.adres, 12);
  EXPECT_EQ(o.stap, 5);
  EXPECT_FALSE(o.vooruit);
  EXPECT_TRUE(o.licht);
  EXPECT_EQ(o.functies, "A1B0");
  EXPECT_EQ(o.extra, "");
  EXPECT_EQ(centrale_.oproepen[1].functies, "ALTIJD:A1B0");
  EXPECT_EQ(centrale_.oproepen[2].functies, "");
  EXPECT_FALSE(rij_.Zenden);
}

TEST_F(LokOpdracht, TheSecondDecoderGetsItsOwnFunctionLetters) {
  rij_.DecoderAdres2 = 13;
  // Both decoders share one text, split by two end positions. Characters 1 to 4, "A1B0", go to the
  // first decoder and 5 to 8, "4a5u", to the second; "C1" lies past the second end and is not
  // sent.
  rij_.FunctieTekst = "A1B0" "4a5uC1";
  rij_.FunctieTekstLengte = 4;
  rij_.FunctieTekstLengte2 = 8;
  Stuur();
  ASSERT_EQ(centrale_.oproepen.size(), 2u);
  EXPECT_EQ(centrale_.oproepen[0].functies, "A1B0");
  const testhulp::Oproep& tweede = centrale_.oproepen[1];
  EXPECT_EQ(tweede.adres, 13);
  // Each function letter moves up 13 character codes while the state after it stays: '4' (52)
  // becomes 'A' (65) and '5' becomes 'B', so "4a5u" turns into "AaBu".
  EXPECT_EQ(tweede.functies, "AaBu");
  // The second decoder gets functions only; step and light stay at zero and off, although the
  // locomotive runs at step 5.
  EXPECT_EQ(tweede.stap, 0);
  EXPECT_FALSE(tweede.licht);
  // Only the letters are translated, never the states.
  EXPECT_EQ(u_lok::VertaalTweedeDecoderFuncties("0191"), "=1F1");
  // No second part: one command.
  rij_.FunctieTekstLengte2 = 4;
  // Both end positions are now 4, which leaves the second part empty. DecoderAdres2 is still 13,
  // so the address alone does not cause a second command.
  centrale_.oproepen.clear();
  Stuur();
  EXPECT_EQ(centrale_.oproepen.size(), 1u);
}

// The two marks end differently. StapEenVlag turns step 0 into 1 and stays until a command with a
// real step goes out; LenzVlag adds its request to one command and is cleared by it.
TEST_F(LokOpdracht, TheStepOneMarkAndTheLenzStepRequest) {
  rij_.Stap = 0;
  rij_.StapEenVlag = true;
  Stuur();
  EXPECT_EQ(centrale_.oproepen.back().stap, 1);
  EXPECT_TRUE(rij_.StapEenVlag);
  rij_.Stap = 4;
  Stuur();
  EXPECT_EQ(centrale_.oproepen.back().stap, 4);
  EXPECT_FALSE(rij_.StapEenVlag);

  u_varia::DigitaalSysteem = kLenz;
  rij_.LenzVlag = true;
  Stuur();
  EXPECT_EQ(centrale_.oproepen.back().extra, "LENZ:ZETSTAP");
  EXPECT_FALSE(rij_.LenzVlag);
  Stuur();
  EXPECT_EQ(centrale_.oproepen.back().extra, "");
}

// Zenden stays set only when three things hold: the system is Intellibox or LocoNet, the answer is
// "NOKE" and there is a port. With port 0 the command still goes out, because communication is on,
// but the refusal is not followed by a repeat.
TEST_F(LokOpdracht, ARefusedCommandIsRepeatedOnIntelliboxAndLocoNet) {
  struct Geval {
    uint8_t systeem;
    std::string antwoord;
    uint8_t poort;
    bool herhaald;
  };
  const std::vector<Geval> gevallen = {
      {kIntellibox, "NOKE", 1, true},  {kLoconet, "NOKE", 1, true}, {kIntellibox, "OK", 1, false},
      {kIntellibox, "NOKE", 0, false}, {kLenz, "NOKE", 1, false},
  };
  mdi_.communicatie = true;
  for (const Geval& g : gevallen) {
    u_varia::DigitaalSysteem = g.systeem;
    u_varia::CommPort = g.poort;
    centrale_.antwoord = g.antwoord;
    // An Intellibox command is deferred while this is set and NietVoor lies ahead; then there
    // would be no answer to judge.
    rij_.IbWacht = false;
    Stuur();
    EXPECT_EQ(rij_.Antwoord, g.antwoord);
    EXPECT_EQ(rij_.Zenden, g.herhaald) << int(g.systeem) << g.antwoord;
  }
}

// SrcpWacht works once: the command that finds it set clears it, but leaves Zenden on and sets
// NietVoor, so another send follows. Protocol "N1" is not paced by itself, so the wait comes from
// this mark.
TEST_F(LokOpdracht, SrcpWaitsAfterACommandThatAsksForIt) {
  u_varia::DigitaalSysteem = kSrcp;
  rij_.Protocol = "N1";
  rij_.SrcpWacht = true;
  Stuur();
  EXPECT_TRUE(rij_.Zenden);
  EXPECT_FALSE(rij_.SrcpWacht);
  EXPECT_GT(rij_.NietVoor, 0);
}

TEST_F(LokOpdracht, TheNetworkTheCabCarAndTheCoupledLocomotivesAreTold) {
  u_varia::NetwerkModus = true;
  u_varia::BesturingLoopt = true;
  rij_.NetwerkVolgendePc = 3;
  rij_.DecoderAdres = 0x0105;
  rij_.LichtStand = true;
  rij_.Vooruit = true;
  rij_.SnelheidsModus = 2;
  rij_.StapCorrectie = -7;  // (-7 + 5) mod 16 = 14
  rij_.TreinLengte = 300;
  u_varfil::TFileStuu stuurstand;
  rij_.Stuurstand = &stuurstand;
  // Starts false, so that the true value below proves that the flag passed to Stuur had the cab
  // car set.
  rij_.StuurstandGezet = false;
  u_lok::TLokRij gekoppeld;
  rij_.TractieRol = 1;
  rij_.Tractie = {&gekoppeld};
  rij_.Snelheid[7] = 40;
  centrale_.stappen = 28;
  rij_.Stap = 7;  // corrected to 1 at least: 7 - 7 = 0 -> 1
  Stuur(u_lok::kRijOpdrachtStuurstand);
  ASSERT_EQ(frames_.size(), 1u);
  // The address goes high byte first, then the corrected step 1. The next byte packs the
  // correction above two low bits: 1 + 2 + 14 x 4 = 59. Train length 300 is 0x012C, and the PC
  // number closes the data as the digit "3".
  const std::string data = std::string("\x01\x05", 2) + static_cast<char>(1) + static_cast<char>(1 + 2 + 14 * 4) +
                           std::string("\x01\x2C", 2) + "3";
  EXPECT_EQ(frames_[0], u_varnet::MaakBericht(24, data));
  EXPECT_TRUE(rij_.StuurstandGezet);
  EXPECT_EQ(lok_.stuurstand, 1);
  // The coupled locomotive takes the leader's speed at its current step.
  ASSERT_EQ(lok_.tractieStappen.size(), 1u);
  // The speed comes from the uncorrected step: Snelheid[7] is 40, although the step sent out is
  // corrected to 1.
  EXPECT_EQ(lok_.tractieStappen[0].first, &gekoppeld);
  EXPECT_EQ(lok_.tractieStappen[0].second, 40);
  u_varia::BesturingLoopt = false;
}

TEST_F(LokOpdracht, TheCorrectedStepStaysWithinTheSteps) {
  struct Geval {
    uint8_t modus;
    int stap, correctie;
    int uitkomst;
    std::string tekst;
  };
  // A moving locomotive is kept between 1 and the highest step: 10 - 12 = -2 becomes 1, and 27 + 5
  // = 32 becomes 28. The lower limit must not apply to step 0, or a standing locomotive would
  // start to move.
  const std::vector<Geval> gevallen = {
      {2, 10, -12, 1, "Na correctie(s): 1"},
      {2, 0, -12, 0, ""},  // standing stays standing
      {2, 10, 3, 13, "Na correctie(s): 13"},
      {2, 27, 5, 28, "Na correctie(s): 28"},
      {2, 10, 0, 10, ""},
      {1, 10, 3, 10, ""},  // km/h mode: no correction
  };
  for (const Geval& g : gevallen) {
    rij_.SnelheidsModus = g.modus;
    rij_.Stap = static_cast<uint8_t>(g.stap);
    rij_.StapCorrectie = g.correctie;
    // The old text has to disappear even when there is no correction, or the display would keep
    // showing an earlier one.
    rij_.CorrectieTekst = "oud";
    EXPECT_EQ(u_lok::GeefGecorrigeerdeStap(&rij_), g.uitkomst) << g.stap << " " << g.correctie;
    EXPECT_EQ(rij_.CorrectieTekst, g.tekst);
  }
  // DINAMO translates the step through the table, except for "DD".
  u_varia::DigitaalSysteem = 7;
  rij_.SnelheidsModus = 2;
  rij_.StapCorrectie = 0;
  rij_.Stap = 4;
  // Step 4 is looked up as Snelheid[4], giving 9; with "DD" the step itself, 4, comes back.
  rij_.Snelheid[4] = 9;
  rij_.Protocol = "DA";
  EXPECT_EQ(u_lok::GeefGecorrigeerdeStap(&rij_), 9);
  rij_.Protocol = "DD";
  EXPECT_EQ(u_lok::GeefGecorrigeerdeStap(&rij_), 4);
}

TEST_F(LokOpdracht, TheStepNearestToASpeed) {
  centrale_.stappen = 4;
  rij_.Snelheid = {};
  // Filled one step past the protocol's four: step 5 (50 km/h) is nearer to 99 than step 4, yet
  // the outcome has to be 4.
  for (int s = 1; s <= 5; ++s) rij_.Snelheid[static_cast<size_t>(s)] = static_cast<int16_t>(s * 10);
  struct Geval {
    int kmh;
    bool nietBoven;
    int stap;
  };
  // 24 lies 4 from step 2 and 6 from step 3, so step 2 wins. With nietBoven, 29 gives step 2
  // although 30 is nearer, because the step may not be faster than asked.
  const std::vector<Geval> gevallen = {
      {0, false, 0}, {24, false, 2}, {25, false, 3},  // a tie: the later step
      {29, true, 2}, {5, true, 1},                     // all faster: at least 1
      {99, false, 4},                                  // not past the protocol's steps
  };
  for (const Geval& g : gevallen)
    EXPECT_EQ(u_lok::BepaalStapBijSnelheid(&rij_, g.kmh, g.nietBoven), g.stap) << g.kmh;
}

TEST_F(LokOpdracht, LightFollowsReversingPushPullAndTraction) {
  struct Geval {
    bool aansturen, functie, keren, trekDuw;
    uint8_t rol;
    bool aan;
    uint8_t modus;
  };
  // With LichtAansturen, any one of reversing, push-pull or a traction role turns the light on and
  // keeps the mode; with none of them the mode becomes 0. Without LichtAansturen the light stays
  // off, and LichtFunctie decides between mode 0 and 3.
  const std::vector<Geval> gevallen = {
      {true, false, true, false, 0, true, 9},  {true, false, false, true, 0, true, 9},
      {true, false, false, false, 1, true, 9}, {true, false, false, false, 0, false, 0},
      {false, true, true, false, 0, false, 0}, {false, false, true, false, 0, false, 3},
  };
  for (const Geval& g : gevallen) {
    lok_.magKeren = g.keren;
    rij_.LichtAansturen = g.aansturen;
    rij_.LichtFunctie = g.functie;
    rij_.TrekDuw = g.trekDuw;
    rij_.TractieRol = g.rol;
    // Put back for each case, because the call overwrites it; a 9 afterwards means the mode was
    // left alone.
    rij_.LichtModus = 9;
    u_lok::BepaalLichtModus(&rij_);
    EXPECT_EQ(rij_.LichtAan, g.aan);
    EXPECT_EQ(rij_.LichtModus, g.modus);
  }
}

class Snelheden : public LokOpdracht {
 protected:
  // The whole table is cleared first, so steps not named hold 0, which ControleerSnelheden treats
  // as not measured.
  void Tabel(std::initializer_list<std::pair<int, int>> Waarden) {
    rij_.Snelheid = {};
    for (auto [stap, kmh] : Waarden) rij_.Snelheid[static_cast<size_t>(stap)] = static_cast<int16_t>(kmh);
  }
  // Strictly rising: two equal neighbours already fail, and step 1 has to be above the 0 of step
  // 0.
  bool Stijgend(int N) const {
    for (int s = 1; s <= N; ++s)
      if (rij_.Snelheid[static_cast<size_t>(s)] <= rij_.Snelheid[static_cast<size_t>(s - 1)]) return false;
    return true;
  }
};

TEST_F(Snelheden, SelectrixCompletesTheTableFromACurveThroughTwoPoints) {
  centrale_.stappen = 31;
  Tabel({{10, 30}, {25, 80}});
  u_lok::ControleerSnelheden(&rij_);
  // v = 2.88 s / (1 - 0.004 s) passes through both points.
  EXPECT_EQ(rij_.Snelheid[1], 3);
  // Worked out: 2.88 x 2 / (1 - 0.008) = 5.81, rounded to 6. At step 25 it is 72 / 0.9 = 80, the
  // measured value, and at step 31 it is 89.28 / 0.876 = 101.9, rounded to 102.
  EXPECT_EQ(rij_.Snelheid[2], 6);
  EXPECT_EQ(rij_.Snelheid[10], 30);
  EXPECT_EQ(rij_.Snelheid[20], 63);
  EXPECT_EQ(rij_.Snelheid[25], 80);
  EXPECT_EQ(rij_.Snelheid[31], 102);
  EXPECT_TRUE(Stijgend(31));
  // The average uses the highest measured point, step 25, and not the computed step 31.
  EXPECT_DOUBLE_EQ(rij_.GemiddeldPerStap, 80.0 / 25);
  EXPECT_TRUE(vanger_->berichten.empty());
}

TEST_F(Snelheden, OtherSystemsFillTheGapsEvenly) {
  u_varia::DigitaalSysteem = 3;
  centrale_.stappen = 28;
  Tabel({{28, 100}});
  u_lok::ControleerSnelheden(&rij_);
  // 100 / 28 is cut down to 3 per step, so step 27 reaches 81 and the remainder falls in the jump
  // to the measured 100.
  for (int s = 1; s <= 27; ++s) EXPECT_EQ(rij_.Snelheid[static_cast<size_t>(s)], 3 * s) << s;
  EXPECT_EQ(rij_.Snelheid[28], 100);
  // Beyond the last measured step the steps go on by ten.
  Tabel({{2, 20}});
  centrale_.stappen = 4;
  u_lok::ControleerSnelheden(&rij_);
  EXPECT_EQ(rij_.Snelheid[1], 10);
  // Steps 3 and 4 each add 6 to the measured 20: 26, then 32. Step 1 is half of 20.
  EXPECT_EQ(rij_.Snelheid[3], 26);
  EXPECT_EQ(rij_.Snelheid[4], 32);
  EXPECT_TRUE(vanger_->berichten.empty());
}

TEST_F(Snelheden, AnEmptyTableBecomesStraightWithoutAsking) {
  u_varia::DigitaalSysteem = 3;
  centrale_.stappen = 14;
  Tabel({});
  u_lok::ControleerSnelheden(&rij_);
  EXPECT_EQ(rij_.Snelheid[7], 50);
  EXPECT_EQ(rij_.Snelheid[14], 100);
  // No point was measured, so there is no average, although the table itself is now filled up to
  // 100.
  EXPECT_EQ(rij_.GemiddeldPerStap, 0);
  EXPECT_TRUE(vanger_->berichten.empty());
}

TEST_F(Snelheden, AFallingTableIsReplacedAfterAWarning) {
  u_varia::DigitaalSysteem = 3;
  centrale_.stappen = 4;
  rij_.Naam = "Arend";
  // A step of less than 1 km/h between two measured steps cannot be filled.
  Tabel({{1, 40}, {3, 41}});
  u_lok::ControleerSnelheden(&rij_);
  ASSERT_EQ(vanger_->berichten.size(), 2u);
  EXPECT_EQ(vanger_->berichten[0].tekst,
            "De snelheden bij locomotief Arend zijn onjuist vastgelegd. Verander dit in onderhouden "
            "locomotieven!\nWil jij de berekende lijst zien?");
  // The overview lists the table as it stood before the replacement, with 0 for the steps that
  // could not be filled. Only afterwards does the straight table take over: 100 / 4 = 25 per step.
  EXPECT_EQ(vanger_->berichten[1].tekst, "Overzicht berekende snelheden:\n\nStap 1 = 40 km/uur\nStap 2 = 0 km/uur"
                                         "\nStap 3 = 41 km/uur\nStap 4 = 0 km/uur");
  EXPECT_EQ(rij_.Snelheid[1], 25);
  EXPECT_EQ(rij_.Snelheid[4], 100);
  // Declining the overview shows nothing more.
  vanger_->berichten.clear();
  vanger_->antwoorden.push_back(platform::mrNo);
  // Entered again because the first call replaced the table; the straight one rises properly and
  // would give no warning.
  Tabel({{1, 40}, {3, 41}});
  u_lok::ControleerSnelheden(&rij_);
  EXPECT_EQ(vanger_->berichten.size(), 1u);
}

// Two chosen points at one speed give no curve: the fit would divide by
// zero. The table is completed as without a curve.
TEST_F(Snelheden, TwoPointsAtOneSpeedSkipTheCurve) {
  centrale_.stappen = 31;
  rij_.Naam = "Sik";
  Tabel({{10, 50}, {20, 50}});
  u_lok::ControleerSnelheden(&rij_);
  // Steps 11 to 19 cannot rise from 50 to 50: the straight table after the warning.
  ASSERT_FALSE(vanger_->berichten.empty());
  // The overview still shows the measured 50, while the table afterwards holds 32 for step 10 (100
  // / 31 x 10 = 32.3).
  EXPECT_TRUE(vanger_->Bevat("Stap 10 = 50 km/uur"));
  for (int s = 0; s <= 31; ++s)
    EXPECT_EQ(rij_.Snelheid[static_cast<size_t>(s)], static_cast<int>(std::nearbyint(100.0 / 31 * s))) << s;
}

}  // namespace
