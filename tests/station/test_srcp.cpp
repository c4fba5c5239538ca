// The SRCP client on stand-in links: the answers and reports of normal
// operation, the recovery of error answers, the queues and the commands.
#include <memory>
#include <string>
#include <vector>

#include "stationhulp.h"

using namespace stationtest;
using ToviComm::TToviCom;

namespace {

// Seeing this text go out proves the command before it has ended. No table row reports contact 99,
// so an input line can't finish it by accident.
constexpr const char* kVolgende = "GET 8 FB 99";  // queued behind the open command

struct SrcpProef : ::testing::Test {
  TLopendeKlok klok;
  platform::BerichtVanger vanger;
  // Pointers borrowed from links that com owns, in order of creation. A test that selects the
  // system again clears the list first, so that index 0 is the new command link.
  std::vector<platform::TNepVerbinding*> tcp;  // [0] commands, [1] information
  std::unique_ptr<TToviCom> com;
  std::vector<std::string> gebeurtenissen;  // "<action>:<data1>,<data2>"
  std::vector<std::string> log;

  SrcpProef() {
    com = std::make_unique<TToviCom>([this](platform::TVerbindingSoort soort) {
      auto v = std::make_unique<platform::TNepVerbinding>();
      // Only TCP links are listed, because another kind would shift the indexes. The pointer is
      // taken before the move hands the link over.
      if (soort == platform::TVerbindingSoort::Tcp) tcp.push_back(v.get());
      return std::unique_ptr<platform::TVerbinding>(std::move(v));
    });
    com->SetDigitaalSysteem(13);
    com->OnDDWDoeIets = [this](ToviComm::TDDWActie a, uint16_t d1, uint16_t d2, uint16_t) {
      gebeurtenissen.push_back(std::to_string(a) + ":" + std::to_string(d1) + "," + std::to_string(d2));
    };
    // Only error lines are kept, so log.size() counts the commands given up and the lines refused.
    com->OnCommLogging = [this](ToviComm::TComLog s, const std::string& t) {
      if (s == ToviComm::clFout) log.push_back(t);
    };
  }
  platform::TNepVerbinding& Cmd() { return *tcp.at(0); }

  // Connected, started and past the start-up.
  void Lopend() {
    // Opening comes first because it puts the start-up state back; the fields set afterwards then
    // stand for a finished start-up. Without clearing the skip flag the first power report would
    // be swallowed, and clearing the written text keeps the opening out of later checks.
    com->OpenVerbinding();
    com->InitSysteem();
    com->SRCPGegroet = true;
    com->SRCPStartLetters = "J";
    com->SRCPStroomMeldingOverslaan = false;
    Cmd().Geschreven.clear();
  }
  // The line as it arrives on the command connection.
  void Ontvang(const std::string& regel) { Cmd().Ontvang("1000.5 " + regel + "\n"); }
  // The command written last.
  std::string Laatste() {
    const std::string& g = Cmd().Geschreven;
    if (g.empty()) return {};
    // The search starts before the closing newline, or it would find that one. For "A\nBC\n" it
    // starts at index 3 and finds index 1, and the two characters from index 2 give "BC". With a
    // single line nothing is found and the text starts at 0.
    const std::size_t b = g.rfind('\n', g.size() - 2);
    return g.substr(b == std::string::npos ? 0 : b + 1, g.size() - (b == std::string::npos ? 0 : b + 1) - 1);
  }
  std::vector<std::string> Neem() {
    std::vector<std::string> r;
    // The swap also empties the list, so a following check sees only newer events.
    r.swap(gebeurtenissen);
    return r;
  }
};

}  // namespace

TEST_F(SrcpProef, LinesOfNormalOperation) {
  // One line received while a given command is open. An empty open text means that none is, and
  // init is the line the client may send to set the device up when the server has no data for it.
  struct Geval {
    const char* naam;
    const char* open;
    const char* init;
    const char* regel;
    std::vector<std::string> verwacht;  // events
    const char* openDaarna;             // kVolgende: the open command was finished (or none was open)
  };
  // Feedback events carry module * 100 + input, with 16 inputs to a module. Contact 17 is input 1
  // of module 2, so 201; contact 16 is still 116. Contact 1984 = 124 * 16 is the last one accepted
  // and gives 12416, while 1985 would fall in module 125 and gives no event.
  const std::vector<Geval> gevallen = {
      // 1: feedback; the module word and the question it answers
      {"contact 17", "GET 8 FB 1", "", "100 INFO 8 FB 17 1", {"0:201,1"}, "GET 8 FB 1"},
      {"contact 16", "", "", "100 INFO 8 FB 16 1", {"0:116,1"}, kVolgende},
      {"contact 1 answers its question", "GET 8 FB 1", "", "100 INFO 8 FB 1 0", {"0:101,0"}, kVolgende},
      {"contact 10 does not answer contact 1", "GET 8 FB 1", "", "100 INFO 8 FB 10 1", {"0:110,1"}, "GET 8 FB 1"},
      {"contact 0", "", "", "100 INFO 8 FB 0 1", {}, kVolgende},
      {"bad contact", "", "", "100 INFO 8 FB x 1", {}, kVolgende},
      {"last contact of 124 modules", "", "", "100 INFO 8 FB 1984 1", {"0:12416,1"}, kVolgende},
      {"contact beyond 124 modules", "", "", "100 INFO 8 FB 1985 1", {}, kVolgende},
      {"contact that overflows every word", "", "", "100 INFO 8 FB 70000 1", {}, kVolgende},
      // 2: accessory outputs that went off
      {"DCC output off", "SET 1 GL 3 0 0 28 1 0", "", "100 INFO 6 GA 7 1 0", {"4:7,1"}, "SET 1 GL 3 0 0 28 1 0"},
      {"Motorola output off", "", "", "100 INFO 5 GA 12 0 0", {"5:12,0"}, kVolgende},
      {"output on", "", "", "100 INFO 6 GA 7 1 1", {}, kVolgende},
      {"bad port", "", "", "100 INFO 6 GA 7 x 0", {}, kVolgende},
      // 3: power
      {"power on", "", "", "100 INFO 1 POWER ON", {"6:0,0"}, kVolgende},
      {"power off", "", "", "100 INFO 1 POWER OFF", {"7:0,0"}, kVolgende},
      // 4: OK
      {"OK", "SET 1 GL 3 0 0 28 1 0", "", "200 OK", {}, kVolgende},
      // 5: a device initialised anew
      {"424 to a loco INIT", "INIT 1 GL 3 N 1 28 5", "", "424 ERROR device reinitialized", {}, "TERM 1 GL 3"},
      {"424 to another command", "INIT 6 GA 7 N", "", "424 ERROR device reinitialized", {}, kVolgende},
      // 6: no data
      {"416 to a DCC accessory", "SET 6 GA 7 1 1 500", "", "416 ERROR no data", {}, "INIT 6 GA 7 N"},
      {"416 to a Motorola accessory", "SET 5 GA 7 0 1 500", "", "416 ERROR no data", {}, "INIT 5 GA 7 M"},
      {"416 to a loco", "SET 1 GL 3 0 0 28 1 0", "INIT 1 GL 3 N 1 28 5", "416 ERROR no data", {},
       "INIT 1 GL 3 N 1 28 5"},
      {"416 without an INIT line", "SET 1 GL 3 0 0 28 1 0", "", "416 ERROR no data", {}, kVolgende},
      // 7: wrong value
      {"412 to the S88 set-up", "INIT 8 FB S88 LPT1 4", "", "412 ERROR wrong value", {"1:0,0"}, "TERM 8 FB S88"},
      {"412 to another command", "SET 1 GL 3 0 0 28 1 0", "", "412 ERROR wrong value", {}, kVolgende},
      // 8: other errors and lines of one word
      {"421 to the Motorola bus", "INIT 5 GA 7 M", "", "421 ERROR unsupported device", {"2:0,0"}, kVolgende},
      {"421 to the DCC bus", "INIT 6 GA 7 N", "", "421 ERROR unsupported device", {"3:0,0"}, kVolgende},
      {"other error", "SET 1 GL 3 0 0 28 1 0", "", "410 ERROR unknown command", {}, kVolgende},
      // 9: anything else
      {"other information", "SET 1 GL 3 0 0 28 1 0", "", "101 INFO 1 GL 3 N 1 28 5", {}, "SET 1 GL 3 0 0 28 1 0"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Without this Cmd() would still point at the link of the previous row.
    tcp.clear();
    com->SetDigitaalSysteem(13);
    Lopend();
    // Both commands go into session 4, so they leave in the order asked: the row's own command is
    // sent at once and the marker waits. With no open command the marker itself is sent.
    if (*g.open) com->SRCPZend(4, g.open, g.init);
    com->SRCPZend(4, kVolgende, "");
    // Drops the events of the opening, so that only those caused by the tested line are compared.
    Neem();
    Ontvang(g.regel);
    EXPECT_EQ(Neem(), g.verwacht);
    EXPECT_EQ(com->SRCPOpenOpdracht, g.openDaarna);
    // The open command must also be the last one on the wire. This catches a client that changes
    // its own state without sending, or sends without recording it.
    EXPECT_EQ(Laatste(), com->SRCPOpenOpdracht);
  }
}

TEST_F(SrcpProef, ALineOfOneWordFinishesTheOpenCommand) {
  Lopend();
  com->SRCPZend(3, "SET 1 GL 3 0 0 28 1 0", "");
  Ontvang("");  // only the time value
  EXPECT_EQ(com->SRCPOpenOpdracht, "");
}

// Lopend() is not used here because it clears the skip flag that this test needs as opening leaves
// it. One report is swallowed, whatever follows is passed on.
TEST_F(SrcpProef, TheFirstPowerReportAfterOpeningIsIgnored) {
  com->OpenVerbinding();
  com->SRCPGegroet = true;
  com->SRCPStartLetters = "J";
  Ontvang("100 INFO 1 POWER ON");
  EXPECT_EQ(Neem(), std::vector<std::string>{});
  Ontvang("100 INFO 1 POWER OFF");
  EXPECT_EQ(Neem(), std::vector<std::string>{"7:0,0"});
}

// Session 3 goes out at once because nothing is open. Of the two waiting, session 1 overtakes
// session 4 although it was asked later. A command that has been sent is not interrupted.
TEST_F(SrcpProef, ALowerSessionGoesFirstAndOneCommandIsOpenAtATime) {
  Lopend();
  com->SRCPZend(3, "SET 1 GL 3 0 0 28 1 0", "");
  com->SRCPZend(4, "GET 8 FB 1", "");
  com->SRCPZend(1, "SET 1 POWER ON", "");
  EXPECT_EQ(Cmd().Geschreven, "SET 1 GL 3 0 0 28 1 0\n");
  Ontvang("200 OK");
  EXPECT_EQ(Laatste(), "SET 1 POWER ON");
  Ontvang("200 OK");
  EXPECT_EQ(Laatste(), "GET 8 FB 1");
  EXPECT_TRUE(com->SRCPIsBezig());
  // A GET is finished by the report of its own contact and needs no OK.
  Ontvang("100 INFO 8 FB 1 0");
  EXPECT_FALSE(com->SRCPIsBezig());
}

// Accessory commands wait in the queue of session 3. Opening throws them away, so a switch asked
// for before the connection existed does not move later.
TEST_F(SrcpProef, CommandsAskedWhileClosedWaitAndOpeningEmptiesThem) {
  com->SRCPWissel(7, false, false, 0);
  EXPECT_FALSE(com->SRCPIsBezig());  // not connected: nothing goes, nothing is open
  ASSERT_EQ(com->SRCPZendrij[3].size(), 1u);
  EXPECT_EQ(com->SRCPZendrij[3].front().Opdracht, "SET 5 GA 7 0 1 500");  // duration 0 gives 500
  com->OpenVerbinding();
  EXPECT_TRUE(com->SRCPZendrij[3].empty());
  EXPECT_EQ(Cmd().Geschreven, "");
}

TEST_F(SrcpProef, CommandTexts) {
  Lopend();
  // The clock advances with each reading, so the usual deadline could pass while the commands are
  // held in the queues. This value keeps it out of reach.
  com->SRCPAntwoordMs = 1 << 30;
  auto alles = [this] {
    std::vector<std::string> r;
    // Walks the queues in session order, so the expected list below is in sending order, not in
    // the order of the calls: the accessory is asked first but stands after the S88 lines.
    for (const auto& rij : com->SRCPZendrij)
      for (const auto& o : rij) r.push_back(o.Opdracht);
    return r;
  };
  com->SRCPZend(1, "SET 1 POWER ON", "");  // holds the rest in the queues
  com->SRCPWissel(9, true, true, 250);
  com->SRCPZetS88Aantal(4);
  com->SRCPZetS88Aantal(4);  // unchanged: nothing
  com->SRCPZetS88Aantal(0);
  com->SRCPZetS88Aantal(3);
  com->SRCPZetS88Aantal(125);  // as 0
  // The counter is the last contact already asked. From 2 up to 4 it asks for 3 and 4, and is left
  // at 4 for the next round.
  uint16_t teller = 2;
  com->SRCPVraagTerugmeldingen(teller, 4);
  EXPECT_EQ(teller, 4);
  EXPECT_EQ(com->SRCPS88Aantal, 0);
  EXPECT_EQ(alles(), (std::vector<std::string>{"INIT 8 FB S88 LPT1 4", "TERM 8 FB S88", "INIT 8 FB S88 LPT1 3",
                                              "TERM 8 FB S88", "SET 6 GA 9 1 1 250", "GET 8 FB 3", "GET 8 FB 4"}));
}

// Version 0.7 ends the session with a command and needs the link for it; 0.8 ends it by closing.
// The second call closes even though the TERM of the first is still unanswered.
TEST_F(SrcpProef, EndingTheSessionByVersion) {
  Lopend();
  com->SRCPVersie = "0.7.3";
  com->SRCPBeeindigSessie();
  EXPECT_EQ(Laatste(), "TERM 0 SESSION");
  com->SRCPVersie = "0.8.2";
  com->SRCPBeeindigSessie();
  EXPECT_FALSE(com->IsVerbonden());
}

TEST_F(SrcpProef, AnAccessoryOnARefusedBusIsTriedOnceThenDropped) {
  Lopend();
  com->SRCPWissel(7, true, true, 0);
  com->SRCPZend(4, kVolgende, "");
  // Three steps follow: the server has no data, so the device is initialised; the bus is refused,
  // so it is marked as absent and the command is repeated once; the second refusal ends it.
  // Without that limit INIT and SET would alternate endlessly.
  Ontvang("416 ERROR no data");
  EXPECT_EQ(Laatste(), "INIT 6 GA 7 N");
  Ontvang("421 ERROR unsupported device");
  EXPECT_EQ(Neem(), std::vector<std::string>{"3:0,0"});
  EXPECT_FALSE(com->SRCPDccBus);
  EXPECT_EQ(Laatste(), "SET 6 GA 7 1 1 500");  // the command once more
  Ontvang("416 ERROR no data");
  EXPECT_EQ(Laatste(), kVolgende);  // dropped
}

TEST_F(SrcpProef, ErrorAnswersGetOneRecoveryPerCommand) {
  struct Geval {
    const char* naam;
    const char* opdracht;
    const char* init;
    const char* fout;
    const char* voorbereiding;
  };
  const std::vector<Geval> gevallen = {
      {"424 to a loco INIT", "INIT 1 GL 3 N 1 28 5", "", "424 ERROR device reinitialized", "TERM 1 GL 3"},
      {"416 to a DCC accessory", "SET 6 GA 7 1 1 500", "", "416 ERROR no data", "INIT 6 GA 7 N"},
      {"416 to a loco", "SET 1 GL 3 0 0 28 1 0", "INIT 1 GL 3 N 1 28 5", "416 ERROR no data", "INIT 1 GL 3 N 1 28 5"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    tcp.clear();
    // Each row counts its own error lines, so those of the previous row have to go.
    log.clear();
    com->SetDigitaalSysteem(13);
    Lopend();
    com->SRCPZend(3, g.opdracht, g.init);
    com->SRCPZend(4, kVolgende, "");
    Ontvang(g.fout);
    EXPECT_EQ(Laatste(), g.voorbereiding);
    // This OK answers the preparation, not the command. It must lead to the command being
    // repeated, not to it being counted as done.
    Ontvang("200 OK");
    EXPECT_EQ(Laatste(), g.opdracht);  // again
    // The server keeps refusing: the command is given up, not sent for ever.
    Ontvang(g.fout);
    EXPECT_EQ(Laatste(), kVolgende);
    // One line in total: the first refusal is recovered without an error entry, and only giving up
    // is logged, with the text of the lost command.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(g.opdracht), std::string::npos);
  }
}

TEST_F(SrcpProef, ACommandThatIsNeverAnsweredIsGivenUpAtItsDeadline) {
  Lopend();
  // A step of 0 holds the clock still while the commands are queued, so that the wait counts from
  // a known moment. The larger steps then let time pass as the client reads the clock.
  klok.stap = 0;
  com->SRCPZend(3, "SET 1 GL 3 0 0 28 1 0", "");
  com->SRCPZend(4, kVolgende, "");
  klok.stap = 1000;
  EXPECT_TRUE(com->SRCPIsBezig());  // a second later: still waiting
  EXPECT_EQ(Laatste(), "SET 1 GL 3 0 0 28 1 0");
  EXPECT_TRUE(log.empty());
  klok.stap = 6000;
  // No data arrives here, so it is the busy test itself that finds the deadline passed. It still
  // answers true, because the next command is now open.
  EXPECT_TRUE(com->SRCPIsBezig());  // past the deadline: the next one goes
  EXPECT_EQ(Laatste(), kVolgende);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("SET 1 GL 3 0 0 28 1 0"), std::string::npos);
}

// If the old command stayed open, the first start-up command would queue behind an answer that can
// no longer come.
TEST_F(SrcpProef, ACommandLeftOpenByADroppedLinkDoesNotHoldTheNextSession) {
  Lopend();
  com->SRCPZend(3, "SET 1 GL 3 0 0 28 1 0", "");
  ASSERT_EQ(com->SRCPOpenOpdracht, "SET 1 GL 3 0 0 28 1 0");
  com->SluitVerbinding();
  com->OpenVerbinding();
  com->InitSysteem();
  EXPECT_EQ(com->SRCPOpenOpdracht, "");
  Cmd().Geschreven.clear();
  Ontvang("DDW V 0.7.3");
  EXPECT_EQ(Cmd().Geschreven, "SET PROTOCOL SRCP 0.8.2\n");  // the start-up goes out
}

// A program that waits for the client to become idle calls this test in a loop. The exception ends
// that loop, where a plain true or false would hide the broken link.
TEST_F(SrcpProef, ABrokenLinkIsReportedByTheBusyTest) {
  Lopend();
  EXPECT_FALSE(com->SRCPIsBezig());
  Cmd().Breek("De verbinding is verbroken");
  EXPECT_THROW(com->SRCPIsBezig(), platform::EVerbindingsFout);
}

TEST_F(SrcpProef, EachConnectionKeepsItsOwnPartialLine) {
  com->OpenVerbinding();
  com->InitSysteem();
  Ontvang("DDW V 0.8.2");
  Ontvang("Server information: opdrachtsessie");
  ASSERT_EQ(tcp.size(), 2u);
  platform::TNepVerbinding& info = *tcp[1];
  EXPECT_TRUE(info.IsOpen());
  info.Ontvang("1000.5 DDW V 0.8.2\n1000.5 Server information: informatiesessie\n");
  EXPECT_EQ(Laatste(), "SET PROTOCOL SRCP 0.8.2");
  // Past the start-up, with one command open.
  com->SRCPStartLetters = "J";
  // The start-up commands are removed from the queues and from the open slot; otherwise the OK
  // below would finish one of those and not the power command.
  com->SRCPZendrij = {};
  com->SRCPOpenOpdracht.clear();
  com->SRCPZend(1, "SET 1 POWER ON", "");
  // A report split in two on the information side, an answer whole in between.
  info.Ontvang("1000.6 100 INFO 8 FB 1");
  Ontvang("200 OK");
  info.Ontvang("7 1\n");
  EXPECT_EQ(Neem(), std::vector<std::string>{"0:201,1"});
  EXPECT_EQ(com->SRCPOpenOpdracht, "");
}

TEST_F(SrcpProef, OverLongAndBrokenTextIsDroppedUpToTheNextLine) {
  Lopend();
  // No newline arrives, so the buffer would keep growing with whatever a server sends; the limit
  // has to hold before the line ends.
  Cmd().Ontvang(std::string(5000, 'x'));
  EXPECT_LE(com->SRCPOntvangst.size(), TToviCom::kSRCPMaxRegel);
  // The tail looks like a valid report of contact 2. It still belongs to the dropped line, so no
  // event 102 may appear.
  Cmd().Ontvang(std::string(100, 'y') + " 100 INFO 8 FB 2 1\n");  // the rest of the long line
  Cmd().Ontvang("\x01\xff garbage;;\r\n1000.5 100 INFO 8 FB 3 1\n");
  EXPECT_EQ(Neem(), std::vector<std::string>{"0:103,1"});
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log[0].find("te lange regel"), std::string::npos);
}

TEST_F(SrcpProef, TheDataHandlerDoesNotRunInsideItselfAndReportsAfterItsLines) {
  Lopend();
  com->SRCPZetS88Aantal(4);
  ASSERT_EQ(com->SRCPOpenOpdracht, "INIT 8 FB S88 LPT1 4");
  // The log receiver processes messages and so hands in the next data while
  // the refusal is being handled: it is handled after it, in order.
  bool ingevoerd = false;
  // The flag makes this feed its line once. The nested call must only store the data: handled on
  // the spot, the OK would finish the refused INIT before the TERM had been sent.
  com->OnCommLogging = [&](ToviComm::TComLog s, const std::string& t) {
    if (s == ToviComm::clOntvangen && t.find("412") != std::string::npos && !ingevoerd) {
      ingevoerd = true;
      Ontvang("200 OK");
    }
  };
  // The stop of the run reads more data while it waits; the handler is free.
  std::string openInStop;
  // Events are passed on after the waiting lines are done, so by now the OK has closed the TERM
  // and the open command is empty. The report fed in here is handled during this callback, which
  // is why event 0 follows event 1.
  com->OnDDWDoeIets = [&](ToviComm::TDDWActie a, uint16_t, uint16_t, uint16_t) {
    gebeurtenissen.push_back(std::to_string(a));
    if (a == ToviComm::dwS88Fout) {
      Ontvang("100 INFO 8 FB 5 1");
      openInStop = com->SRCPOpenOpdracht;
    }
  };
  Ontvang("412 ERROR wrong value");
  EXPECT_TRUE(ingevoerd);
  // The refusal was handled first (TERM sent), the OK then finished the TERM.
  EXPECT_TRUE(Cmd().Geschreven.find("TERM 8 FB S88\n") != std::string::npos);
  EXPECT_EQ(openInStop, "");
  EXPECT_EQ(Neem(), (std::vector<std::string>{"1", "0"}));
}
