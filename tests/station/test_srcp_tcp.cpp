// The SRCP client against a scripted server on this machine: the start-up of
// both versions, a run's commands and reports, and a server that misbehaves.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "nepsrcp.h"
#include "stationhulp.h"

using namespace stationtest;
using ToviComm::TToviCom;
using TGroet = TNepSrcp::TGroet;

namespace {

struct SrcpTcpProef : ::testing::Test {
  TLopendeKlok klok;  // the pauses of the start-up pass at once
  platform::BerichtVanger vanger;
  std::unique_ptr<TNepSrcp> server;
  TToviCom com;
  std::vector<std::string> gebeurtenissen;  // "<action>:<data1>,<data2>"
  std::vector<std::string> teksten;
  std::vector<std::string> log;

  SrcpTcpProef() {
    com.OnDDWDoeIets = [this](ToviComm::TDDWActie a, uint16_t d1, uint16_t d2, uint16_t) {
      gebeurtenissen.push_back(std::to_string(a) + ":" + std::to_string(d1) + "," + std::to_string(d2));
    };
    com.OnAlgTekst = [this](ToviComm::TAlgAct, const std::string& t) { teksten.push_back(t); };
    com.OnCommLogging = [this](ToviComm::TComLog s, const std::string& t) {
      if (s == ToviComm::clFout) log.push_back(t);
    };
  }

  void Start(TGroet groet) {
    server = std::make_unique<TNepSrcp>(groet);
    com.SetDigitaalSysteem(13);
    // The clock moves with every reading; the reply deadline is set where a
    // test is about it.
    com.SRCPAntwoordMs = 1 << 30;
    com.SRCPZetHost("127.0.0.1");
    com.SRCPZetPoort(server->Poort());
    Open();
  }
  void Open() {
    com.OpenVerbinding();
    ASSERT_TRUE(com.InitSysteem());
  }
  // Started, and the start-up's own power commands answered.
  void Gestart(TGroet groet) {
    Start(groet);
    ASSERT_TRUE(SrcpWachtOp([&] { return com.SRCPOptiesAan(); })) << Ontvangen();
    ASSERT_TRUE(SrcpWachtOp([&] { return !com.SRCPStroomMeldingOverslaan && !com.SRCPIsBezig(); }));
    server->Neem();
    gebeurtenissen.clear();
  }
  bool WachtOpGebeurtenis(const std::string& g) {
    return SrcpWachtOp([&] {
      for (const std::string& e : gebeurtenissen)
        if (e == g) return true;
      return false;
    });
  }
  std::string Ontvangen() const {
    std::string s;
    for (const std::string& r : server->Ontvangen) s += r + "\n";
    return s;
  }
};

}  // namespace

TEST_F(SrcpTcpProef, BothVersionsStartUpToTheEnd) {
  struct Geval {
    TGroet groet;
    const char* versie;
    int verbindingen;
    std::vector<std::string> opdrachten;
  };
  const std::vector<Geval> gevallen = {
      {TGroet::V07, "0.7.3", 1,
       {"C:SET PROTOCOL SRCP 0.8.2", "C:SET CONNECTIONMODE SRCP INFO", "C:SET CONNECTIONMODE SRCP COMMAND", "C:GO",
        "C:INIT 1 POWER", "C:SET 1 POWER ON"}},
      {TGroet::V08, "0.8.2", 2,
       {"C:SET PROTOCOL SRCP 0.8.2", "C:SET CONNECTIONMODE SRCP COMMAND", "C:GO", "I:SET PROTOCOL SRCP 0.8.2",
        "I:SET CONNECTIONMODE SRCP INFO", "I:GO", "C:INIT 1 POWER", "C:SET 1 POWER ON"}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.versie);
    com.SluitVerbinding();
    teksten.clear();
    Gestart(g.groet);
    EXPECT_EQ(com.SRCPVersie, g.versie);
    EXPECT_EQ(server->AantalVerbindingen(), g.verbindingen);
    EXPECT_EQ(server->Ontvangen, g.opdrachten);
    EXPECT_NE(std::find(teksten.begin(), teksten.end(), std::string("Versie DDW: ") + g.versie), teksten.end());
    // The power report the start-up caused is not taken for the server's own.
    EXPECT_TRUE(gebeurtenissen.empty());
  }
}

TEST_F(SrcpTcpProef, AServerWithoutDdwNeverCompletesTheStartUp) {
  Start(TGroet::GeenDDW);
  ASSERT_TRUE(SrcpWachtOp([&] { return com.SRCPGegroet; }));
  SrcpWachtOp([] { return false; }, 200);
  EXPECT_FALSE(com.SRCPOptiesAan());
  EXPECT_TRUE(com.SRCPVersie.empty());
  EXPECT_TRUE(server->Ontvangen.empty());
}

TEST_F(SrcpTcpProef, ARunsCommandsAndReportsReachTheServerAndBack) {
  for (TGroet groet : {TGroet::V07, TGroet::V08}) {
    SCOPED_TRACE(groet == TGroet::V07 ? "0.7" : "0.8");
    com.SluitVerbinding();
    Gestart(groet);

    // Power, the program's own and the server's report of it.
    com.SysteemUit();
    ASSERT_TRUE(WachtOpGebeurtenis("7:0,0"));
    EXPECT_EQ(server->Neem(), std::vector<std::string>{"SET 1 POWER OFF"});
    com.SRCPSlaStroomOver();
    com.SysteemAan();  // left out once
    EXPECT_FALSE(com.SRCPIsBezig());
    com.SysteemAan();
    ASSERT_TRUE(WachtOpGebeurtenis("6:0,0"));
    EXPECT_EQ(server->Neem(), std::vector<std::string>{"SET 1 POWER ON"});

    // A loco: its initialisation, then its state.
    std::string antwoord;
    com.Locomotief("N3", 3, 10, true, true, "", "", antwoord);
    const ToviComm::TSRCPLocRegels r =
        ToviComm::SRCPLocRegels("N3", 3, 10, true, true, "", com.GetMaxLocFuncties("N3"));
    ASSERT_TRUE(SrcpWachtOp([&] { return !com.SRCPIsBezig() && server->HeeftOntvangen(r.Set); }));
    EXPECT_EQ(server->Neem(), (std::vector<std::string>{r.Term, r.Init, r.Set}));

    // An accessory, and its output reported off.
    com.SRCPWissel(7, true, true, 0);
    ASSERT_TRUE(WachtOpGebeurtenis("4:7,1"));
    EXPECT_EQ(server->Neem(), std::vector<std::string>{"SET 6 GA 7 1 1 500"});

    // Feedback asked and reported.
    server->Contacten[17] = 1;
    uint16_t teller = 16;
    com.SRCPVraagTerugmeldingen(teller, 17);
    ASSERT_TRUE(WachtOpGebeurtenis("0:201,1"));
    ASSERT_TRUE(SrcpWachtOp([&] { return !com.SRCPIsBezig(); }));

    // The end of the run: feedback off, the session ended.
    com.SRCPZetS88Aantal(2);
    com.SRCPZetS88Aantal(0);
    ASSERT_TRUE(SrcpWachtOp([&] { return !com.SRCPIsBezig(); }));
    com.SRCPBeeindigSessie();
    std::vector<std::string> einde = {"GET 8 FB 17", "INIT 8 FB S88 LPT1 2", "TERM 8 FB S88"};
    if (groet == TGroet::V07) {
      einde.push_back("TERM 0 SESSION");
      ASSERT_TRUE(SrcpWachtOp([&] { return server->HeeftOntvangen("TERM 0 SESSION") && !com.SRCPIsBezig(); }));
    } else {
      EXPECT_FALSE(com.IsVerbonden());  // both connections closed
    }
    EXPECT_EQ(server->Neem(), einde);
    EXPECT_TRUE(log.empty()) << log.front();
  }
}

TEST_F(SrcpTcpProef, SilenceHalfLinesGarbageAndOverLongLines) {
  Gestart(TGroet::V08);
  com.SRCPAntwoordMs = 5000;
  // Half a report, then silence: the accessory command is never answered.
  server->Stil = true;
  server->Stuur("1000000000.000 100 INFO 8 FB 3", true);
  com.SRCPWissel(7, false, false, 250);
  ASSERT_TRUE(SrcpWachtOp([&] { return server->HeeftOntvangen("SET 5 GA 7 0 1 250"); }));
  // The busy test gives the command up at its deadline: the end of a run does
  // not wait for ever.
  ASSERT_TRUE(SrcpWachtOp([&] { return !com.SRCPIsBezig(); }, 10000));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("SET 5 GA 7 0 1 250"), std::string::npos);
  EXPECT_TRUE(gebeurtenissen.empty());

  // The rest of the report, rubbish, an over-long line, then a good report.
  server->Stil = false;
  server->Stuur(" 1\n", true);
  server->Stuur("\x01\x02\xfe rommel;;\n" + std::string(10000, 'z') + "\n", true);
  server->StuurRegel("100 INFO 8 FB 4 1", true);
  ASSERT_TRUE(WachtOpGebeurtenis("0:104,1"));
  EXPECT_EQ(gebeurtenissen, (std::vector<std::string>{"0:103,1", "0:104,1"}));
  // The link still works.
  com.SRCPWissel(8, true, false, 0);
  ASSERT_TRUE(WachtOpGebeurtenis("5:8,1"));
}

TEST_F(SrcpTcpProef, ADropMidCommandIsReportedAndARestartStartsClean) {
  for (TGroet groet : {TGroet::V07, TGroet::V08}) {
    SCOPED_TRACE(groet == TGroet::V07 ? "0.7" : "0.8");
    com.SluitVerbinding();
    Gestart(groet);
    server->Stil = true;
    com.SRCPWissel(7, true, true, 0);
    ASSERT_TRUE(SrcpWachtOp([&] { return server->HeeftOntvangen("SET 6 GA 7 1 1 500"); }));
    server->Verbreek();
    // The busy test of the cycle raises, so the run stops with its message.
    bool verbroken = false;
    SrcpWachtOp([&] {
      try {
        com.SRCPIsBezig();
      } catch (const platform::EVerbindingsFout&) {
        verbroken = true;
      }
      return verbroken;
    });
    EXPECT_TRUE(verbroken);

    // Communication started again: the new session does its start-up, and
    // the command of the old one is not sent again.
    com.SluitVerbinding();
    server->Stil = false;
    server->Neem();
    gebeurtenissen.clear();
    Open();
    ASSERT_TRUE(SrcpWachtOp([&] { return com.SRCPOptiesAan() && !com.SRCPIsBezig(); })) << Ontvangen();
    for (const std::string& r : server->Neem()) EXPECT_EQ(r.find("GA 7"), std::string::npos) << r;
    EXPECT_TRUE(gebeurtenissen.empty());
  }
}
