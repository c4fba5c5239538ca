// The hand-over messages as this PC receives them, with the scripted server
// playing the other PC (number 2): refusals with their texts and answers,
// the speed change that only a handed-over loco takes, where-is questions,
// rollback and the running totals.
#include <gtest/gtest.h>

#include "netwerkhulp.h"
#include "u_f_mdi_cyclusvenster.h"
#include "u_lok.h"
#include "u_varnet.h"
#include "u_varrdn_blok.h"

namespace {

// Puts its own window in place as soon as it is built, so whatever the message handling asks of
// the window lands in the two fields below, where a test sets the answer or reads the count.
class OvergaveMdi : public NetMdi {
 public:
  bool tractieOk = true;
  int getoond = 0;
  // The traction and the locomotive shown, as the test sets and counts them.
  class OvergaveVenster : public Venster {
   public:
    explicit OvergaveVenster(OvergaveMdi& Mdi) : Venster(Mdi), overgave_(Mdi) {}
    bool NetwerkTractie(u_lok::TLokRij*, const std::string&, bool) override { return overgave_.tractieOk; }
    void ToonLokInBaanoverzicht(u_lok::TLokRij*) override { ++overgave_.getoond; }

   private:
    OvergaveMdi& overgave_;
  };
  OvergaveMdi() { ZetNetwerkVenster(std::make_unique<OvergaveVenster>(*this)); }
};

// Fixture with one loco (address 3) and one block (id 40), both known to mdi before the connection
// is made.
class Overgave : public NetwerkTest {
 protected:
  OvergaveMdi* om = nullptr;
  std::unique_ptr<u_lok::TLokRij> lok{u_lok::MaakLokRij()};
  u_varrdn::TBlok* blok = new u_varrdn::TBlok;

  void SetUp() override {
    NetwerkTest::SetUp();
    auto m = std::make_unique<OvergaveMdi>();
    om = m.get();
    mdi = std::move(m);
    lok->DecoderAdres = 3;
    lok->KorteNaam = "BR 23";
    lok->MaxStap = 14;
    blok->Id = 40;
    // Differs from Id, so a request for block 40 is met by a search on Id and not by one on
    // Nummer.
    blok->Nummer = 4;
    mdi->Blokken.push_back(blok);
    mdi->LokRijen.push_back(lok.get());
    Verbind();
  }
  void TearDown() override {
    // Drops the bare pointer before the base tears down, since the loco belongs to this fixture
    // and not to the list.
    mdi->LokRijen.clear();
    NetwerkTest::TearDown();
  }
  // A hand-over request from PC 2 for the loco at Adres into block BlokId.
  static std::string Verzoek(int Adres, int BlokId) {
    // The address word comes first; the block id word and the digit of the requesting PC come
    // last, so a shortened request loses its block and its sender.
    return u_varnet::CodeerWoord(Adres) + B({4, 0}) + u_varnet::CodeerWoord(120) + u_varnet::CodeerWoord(0) +
           std::string(12, '\0') + u_varnet::CodeerWoord(0) + u_varnet::CodeerWoord(0) +
           u_varnet::CodeerWoord(BlokId) + "2";
  }
};

}  // namespace

// Each row gives one ground for refusal. A refusal shows in three places: the local log, message
// 22 to the requesting PC and message 255 with the same text for the server.
TEST_F(Overgave, EveryRefusalIsAnsweredAndReportedToTheServerLog) {
  struct Geval {
    const char* naam;
    int adres, blokId;
    std::function<void()> zet;
    const char* reden;
  };
  const Geval gevallen[] = {
      {"onbekende loc", 9, 40, [] {}, "niet gevonden"},
      {"onbekend blok", 3, 77, [] {}, "blok met id 77 komt niet voor"},
      {"automatisch", 3, 40, [&] { mdi->Automatisch = {lok.get()}; }, "rijdt al automatisch"},
      {"in een blok", 3, 40, [&] { lok->HuidigBlok = blok; }, "staat al in een blok"},
      {"tractie", 3, 40, [&] { om->tractieOk = false; }, "(Multi)tractie kan niet worden gestart!"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Back to the starting state, or the ground of an earlier row would still apply: the block set
    // in the fourth row could refuse the fifth before the traction is asked.
    mdi->Automatisch.clear();
    lok->HuidigBlok = nullptr;
    om->tractieOk = true;
    server.Ontvangen.clear();
    mdi->logs.clear();
    g.zet();
    server.Stuur(1, 20, Verzoek(g.adres, g.blokId));
    Barriere();
    const std::string regel = "Loc " + std::to_string(g.adres) + ": " + g.reden;
    EXPECT_TRUE(mdi->Gelogd(regel));
    ASSERT_EQ(server.Van(22).size(), 1u);
    EXPECT_EQ(server.Van(22)[0].Data, u_varnet::CodeerWoord(g.adres) + "2");
    ASSERT_EQ(server.Van(255).size(), 1u);
    EXPECT_EQ(server.Van(255)[0].Data, u_varnet::CodeerWoord(2) + regel + " (Proef)");
    EXPECT_TRUE(server.Van(21).empty());
    // No 31 here because the loco has no wait reason; the next test gives it one.
    EXPECT_TRUE(server.Van(31).empty());
    // Still -1: a refused request leaves the loco without a PC to take speed changes from.
    EXPECT_EQ(lok->NetwerkLok, -1);
  }
}

TEST_F(Overgave, ARefusedLocoWithAWaitReasonSendsItToTheRequestingPc) {
  // Being in a block is the ground for refusal. The wait reason adds message 31 to the usual 22
  // and does not replace it.
  lok->HuidigBlok = blok;
  lok->WachtReden = "wacht op sein 12";
  server.Stuur(1, 20, Verzoek(3, 40));
  Barriere();
  ASSERT_EQ(server.Van(31).size(), 1u);
  EXPECT_EQ(server.Van(31)[0].Data, u_varnet::CodeerWoord(3) + u_varnet::CodeerWoord(2) + "wacht op sein 12");
  EXPECT_EQ(server.Van(22).size(), 1u);
}

TEST_F(Overgave, ATooShortRequestIsDroppedWithALogLine) {
  // Twenty bytes stop short of the block id and the sender's digit. The request is then dropped
  // without even a refusal (22).
  server.Stuur(1, 20, Verzoek(3, 40).substr(0, 20));
  Barriere();
  EXPECT_TRUE(mdi->LogBevat("te kort"));
  EXPECT_TRUE(server.Van(22).empty());
}

TEST_F(Overgave, MessagesForAnUnknownLocoAreLoggedOnly) {
  for (int code : {21, 22, 23, 25, 29, 33}) {
    SCOPED_TRACE(code);
    mdi->logs.clear();
    server.Stuur(1, code, u_varnet::CodeerWoord(8) + "2");
    Barriere();
    EXPECT_TRUE(mdi->Gelogd("Loc met adres: 8 komt niet voor in deze database!"));
  }
}

TEST_F(Overgave, ASpeedChangeIsTakenOnlyByAHandedOverLocoAndCappedAtItsTopStep) {
  const std::string stand = u_varnet::CodeerWoord(3) + B({9, 3}) + u_varnet::CodeerWoord(250) + "2";
  server.Stuur(1, 24, stand);
  Barriere();
  EXPECT_EQ(lok->HuidigeStap(), 0);
  EXPECT_FALSE(mdi->LogBevat("snelheid wordt gewijzigd"));
  // From here on the loco counts as handed over by PC 2, which lets the same message through that
  // was ignored above.
  lok->NetwerkLok = 2;
  // Set to the opposite of what is expected below, so the messages themselves must clear it.
  lok->PuntControle = true;
  lok->Vooruit = false;
  server.Stuur(1, 24, stand);
  // State byte 0 after the 3 of the message before it, so the light ends up off; the checks see
  // the result of this second message.
  server.Stuur(1, 24, u_varnet::CodeerWoord(3) + B({200, 0}) + u_varnet::CodeerWoord(250) + "2");
  Barriere();
  EXPECT_TRUE(mdi->Gelogd("Loc br 23: snelheid wordt gewijzigd"));
  EXPECT_EQ(lok->HuidigeStap(), 14);  // 200 is beyond the loco's 14 steps
  EXPECT_EQ(lok->TreinLengte, 250);
  EXPECT_FALSE(lok->PuntControle);
  EXPECT_FALSE(lok->LichtAan);
}

TEST_F(Overgave, SmallStateMessagesSetTheirFields) {
  server.Stuur(1, 21, u_varnet::CodeerWoord(3) + "2");
  server.Stuur(1, 29, u_varnet::CodeerWoord(3) + "2");
  server.Stuur(1, 30, u_varnet::CodeerWoord(3) + "2");
  server.Stuur(1, 31, u_varnet::CodeerWoord(3) + u_varnet::CodeerWoord(2) + "geen plaats");
  Barriere();
  EXPECT_EQ(lok->NetwerkVolgendePc, 2);
  EXPECT_EQ(lok->NetwerkStatus, 2);
  EXPECT_TRUE(lok->NetwerkTestKlaar);
  EXPECT_EQ(lok->NetwerkReden, "geen plaats");
  EXPECT_TRUE(mdi->Gelogd("Loc br 23: reservering is oke"));
  EXPECT_TRUE(mdi->Gelogd("Loc br 23: andere PC is gereed, de loc kan vertrekken!"));
  // 26 ends the hand-over and clears the next PC that 21 had filled in.
  server.Stuur(1, 26, u_varnet::CodeerWoord(3) + "2");
  Barriere();
  EXPECT_EQ(lok->NetwerkVolgendePc, -1);
}

TEST_F(Overgave, WhereIsTheLocoIsAnsweredOnlyFromItsBlockAndTheAnswerShowsTheTrimmedName) {
  // The loco is known but stands in no block, so the question is logged and stays unanswered.
  server.Stuur(1, 32, u_varnet::CodeerWoord(3) + "2");
  Barriere();
  EXPECT_TRUE(server.Van(33).empty());
  EXPECT_TRUE(mdi->Gelogd("Loc br 23: opvragen of deze loc hier is"));
  lok->HuidigBlok = blok;
  server.Stuur(1, 32, u_varnet::CodeerWoord(3) + "2");
  Barriere();
  ASSERT_EQ(server.Van(33).size(), 1u);
  EXPECT_EQ(server.Van(33)[0].Data, u_varnet::CodeerWoord(3) + u_varnet::VulAan("Proef", 20) + "2");
  EXPECT_EQ(om->getoond, 1);
  server.Stuur(1, 33, u_varnet::CodeerWoord(3) + u_varnet::VulAan("Zolder", 20) + "2");
  Barriere();
  EXPECT_TRUE(mdi->Gelogd("Loc br 23: is in Zolder"));
  // The box need not be there yet when Barriere returns, hence the wait.
  EXPECT_TRUE(PompTot([&] { return !mdi->boxen.empty(); }));
  EXPECT_EQ(mdi->boxen.back(), "De locomotief BR 23 is actief op database: Zolder!");
}

TEST_F(Overgave, EmergencyStopAndRollbackStopTheLoco) {
  server.Stuur(1, 27, u_varnet::CodeerWoord(3) + "2");
  Barriere();
  // The record is not cleared between the two messages. The number tells the stops apart: 7 for
  // the emergency stop and 1 for the rollback, which also releases objects.
  EXPECT_TRUE(mdi->Bevat("StopLok 7"));
  EXPECT_TRUE(mdi->Gelogd("Loc br 23: op andere PC wordt noodstop gebruikt bij deze loc"));
  server.Stuur(1, 23, u_varnet::CodeerWoord(3) + "2");
  Barriere();
  EXPECT_TRUE(mdi->Bevat("StopLok 1"));
  EXPECT_TRUE(mdi->Bevat("VrijgevenObjecten"));
  EXPECT_TRUE(mdi->Gelogd("Loc br 23: reservering wordt teruggedraaid"));
}

TEST_F(Overgave, TheRunningTotalsArriveAsReals) {
  // Order in the message: kilometres, running time, then both values at the start of the day.
  server.Stuur(1, 35, u_varnet::CodeerWoord(3) + u_varnet::CodeerReal(1234.5) + u_varnet::CodeerReal(60) +
                          u_varnet::CodeerReal(12.25) + u_varnet::CodeerReal(0) + "2");
  Barriere();
  EXPECT_DOUBLE_EQ(lok->Kilometers, 1234.5);
  EXPECT_DOUBLE_EQ(lok->Rijtijd(), 60);
  EXPECT_DOUBLE_EQ(lok->KilometersDagStart(), 12.25);
  EXPECT_DOUBLE_EQ(lok->RijtijdDagStart, 0);
  // A total that is no number leaves them all as they were.
  server.Stuur(1, 35, u_varnet::CodeerWoord(3) + u_varnet::CodeerReal(1) + u_varnet::VulAan("inf", 30) +
                          u_varnet::CodeerReal(1) + u_varnet::CodeerReal(1) + "2");
  Barriere();
  // The first total in that message, 1, is a good number, yet 1234.5 stays: the four are checked
  // before the first is stored.
  EXPECT_DOUBLE_EQ(lok->Kilometers, 1234.5);
  EXPECT_TRUE(mdi->LogBevat("overgeslagen"));
}

// Arrival on the other PC (25): this PC answers and hands over the totals in
// a message the other PC reads back with the loco's address.
TEST_F(Overgave, OnArrivalElsewhereTheTotalsGoOutUnderTheLocosAddress) {
  lok->Kilometers = 1234.5;
  lok->Rijtijd() = 60;
  lok->NetwerkVolgendePc = 2;
  server.Stuur(1, 25, u_varnet::CodeerWoord(3) + "2");
  Barriere();
  EXPECT_TRUE(mdi->Gelogd("Loc br 23: aangekomen op eerste bezetmelder in andere PC!"));
  ASSERT_EQ(server.Van(21).size(), 1u);
  EXPECT_EQ(server.Van(21)[0].Data, u_varnet::CodeerWoord(3) + "2");
  ASSERT_EQ(server.Van(35).size(), 1u);
  const std::string totalen = server.Van(35)[0].Data;
  ASSERT_EQ(totalen.size(), 2 + 4 * u_varnet::kRealBreedte + 1);
  EXPECT_EQ(totalen.substr(0, 2), u_varnet::CodeerWoord(3));
  EXPECT_DOUBLE_EQ(u_varnet::DecodeerReal(totalen.substr(2, u_varnet::kRealBreedte)), 1234.5);
  EXPECT_DOUBLE_EQ(u_varnet::DecodeerReal(totalen.substr(2 + u_varnet::kRealBreedte, u_varnet::kRealBreedte)), 60);
  EXPECT_EQ(totalen.back(), '2');
  // The PC number moves from NetwerkVolgendePc to NetwerkLok: first the PC the loco is going to,
  // now the one it has reached.
  EXPECT_EQ(lok->NetwerkVolgendePc, -1);
  EXPECT_EQ(lok->NetwerkLok, 2);
  EXPECT_TRUE(lok->NetwerkAangekomen);
}

// Arrived on the other PC, the loco is no longer driven here: the cycle hands
// it over once (26 to that PC), taking it off its block.
TEST_F(Overgave, AfterTheArrivalElsewhereTheLocoIsHandedOverOnce) {
  u_lok::ZetInBlok(lok.get(), blok);
  u_f_mdi::Tf_mdi::TCyclusVenster& cyclus = om->CyclusVenster();
  EXPECT_FALSE(cyclus.HeeftNetwerkOverdracht(lok.get()));
  lok->NetwerkVolgendePc = 2;
  server.Stuur(1, 25, u_varnet::CodeerWoord(3) + "2");
  Barriere();
  ASSERT_TRUE(cyclus.HeeftNetwerkOverdracht(lok.get()));
  // Plays the step of the cycle by hand. It sends 26 and resets NetwerkLok to -1, after which
  // nothing is pending any more and a next cycle has no reason to send again.
  cyclus.VerwerkNetwerkOverdracht(lok.get());
  Barriere();
  ASSERT_EQ(server.Van(26).size(), 1u);
  EXPECT_EQ(server.Van(26)[0].Data, u_varnet::CodeerWoord(3) + "2");
  EXPECT_EQ(u_lok::GeefHuidigBlok(lok.get()), nullptr);
  EXPECT_EQ(lok->NetwerkLok, -1);
  EXPECT_FALSE(cyclus.HeeftNetwerkOverdracht(lok.get()));
}
