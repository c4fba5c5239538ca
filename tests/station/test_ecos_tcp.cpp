// The ECoS client against the ECoS fake over a loopback TCP connection:
// start-up, power, a loco command, an accessory, feedback and loco reports,
// and a connection that misbehaves or drops.
#include "ecoshulp.h"

using namespace ecostest;
using Regels = std::vector<std::string>;

namespace {

void EcosVulStation(stationtest::TNepEcos& s) {
  s.VoegMelderToe(100, 0);
  s.VoegMelderToe(101, 0x0004);
  s.VoegMelderToe(107, 0);
  s.VoegLocToe(1000, "BR 01", 3);
  s.VoegLocToe(1001, "V 100", 4, "MM14");
  s.VoegWisselToe(20000, 5);
  s.VoegWisselToe(20001, 0, "9r");
}

bool EcosHeeftMelding(const TEcosVangst& v, const std::string& m) {
  return std::find(v.Meldingen.begin(), v.Meldingen.end(), m) != v.Meldingen.end();
}

}  // namespace

TEST_F(EcosTcpProef, StartUpReachesTheOptionsOnEverySystemOfTheProtocol) {
  for (uint8_t systeem : {11, 12, 17}) {
    SCOPED_TRACE(int(systeem));
    stationtest::TNepEcos s;
    EcosVulStation(s);
    com = std::make_unique<ToviComm::TToviCom>();
    com->SetDigitaalSysteem(systeem);
    com->EcosZetHost("127.0.0.1");
    com->EcosZetPoort(s.Poort());
    vangst = {};
    vangst.Koppel(*com);
    com->OpenVerbinding();
    ASSERT_TRUE(com->IsVerbonden());
    ASSERT_TRUE(com->InitSysteem());
    ASSERT_TRUE(Pomp([&] { return com->EcosOptiesAan() && !com->EcosIsBezig(); }));
    EXPECT_EQ(s.Opdrachten[0], "request(1,view)");
    EXPECT_EQ(s.Opdrachten[1], "request(10,view)");
    EXPECT_EQ(s.Opdrachten[2], "queryObjects(26)");
    EXPECT_EQ(com->EcosVersie, 4001);
    EXPECT_NE(com->EcosInfo.find("- ApplicationVersion 4.1.2"), std::string::npos);
    EXPECT_EQ(com->EcosZoekLocOpAdres(3)->Id, 1000);
    EXPECT_TRUE(com->EcosZoekWissel("A9r"));
    // The module states asked at the start arrive: 101 has contact 3.
    ASSERT_TRUE(Pomp([&] { return EcosHeeftMelding(vangst, systeem == 12 ? "0 2 4 0" : "0 2 4 0"); }));
    EXPECT_TRUE(s.Gevolgd.count(107));
    // The third module of the list: 3 on an ECoS, its id - 99 on a CS.
    s.ZetMelder(107, 0x8000);
    ASSERT_TRUE(Pomp([&] { return EcosHeeftMelding(vangst, systeem == 12 ? "0 8 0 128" : "0 3 0 128"); }));
    com->SluitVerbinding();
    EXPECT_FALSE(com->IsVerbonden());
    // Closing ended the views.
    Pomp([&] { return s.Gevolgd.empty(); }, 2000);
    EXPECT_TRUE(s.Gevolgd.empty());
    com.reset();
  }
}

TEST_F(EcosTcpProef, PowerLocoAndAccessoryCommandsReachTheStation) {
  EcosVulStation(station);
  Maak();
  ASSERT_TRUE(Start());

  EXPECT_TRUE(com->SysteemAan());
  ASSERT_TRUE(Pomp([&] { return EcosHeeftMelding(vangst, "2 0 0 0"); }));  // the station reports GO
  EXPECT_TRUE(station.Go);
  com->SysteemUit();
  ASSERT_TRUE(Pomp([&] { return EcosHeeftMelding(vangst, "1 0 0 0"); }));
  EXPECT_FALSE(station.Go);

  // A loco command: control is taken, then speed, direction and functions.
  std::string resultaat;
  com->Locomotief("DCC28", 3, 12, true, false, "A1B0", "", resultaat);
  ASSERT_TRUE(Stil());
  const auto& loc = station.Locs[1000];
  EXPECT_TRUE(loc.Controle);
  EXPECT_EQ(loc.Stap, 12);
  EXPECT_EQ(loc.Richting, 1);
  EXPECT_EQ(loc.Functies.at(0), 1);
  EXPECT_EQ(loc.Functies.at(1), 1);
  EXPECT_EQ(loc.Functies.at(2), 0);

  // Accessories: by object when the station knows the address, else by address.
  com->EcosWissel(5, true, 1, 0, "");
  com->EcosWissel(8, false, 255, 2, "");
  ASSERT_TRUE(Stil());
  EXPECT_EQ(station.Wissels[20000].Stand, 1);
  EXPECT_EQ(station.Geschakeld, (Regels{"DCC8r"}));
}

TEST_F(EcosTcpProef, ReportsOfTheLayoutReachTheirReceivers) {
  EcosVulStation(station);
  Maak();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Stil());
  vangst.Meldingen.clear();
  station.ZetMelder(100, 0x0101);
  ASSERT_TRUE(Pomp([&] { return EcosHeeftMelding(vangst, "0 1 1 1"); }));

  // A loco driven by hand on the station: reported with its record.
  com->EcosVolgObject("1001");
  ASSERT_TRUE(Stil());
  station.RijdLoc(1001, 9, 1);
  ASSERT_TRUE(Pomp([&] { return EcosHeeftMelding(vangst, "3 0 0 0 loc 1001"); }));
  const ToviComm::PEcosLoc loc = com->EcosZoekLocOpId(1001, false);
  EXPECT_EQ(loc->Stap, 9);
  EXPECT_FALSE(loc->Vooruit);

  // Deleted on the station: reported and forgotten.
  com->EcosVerwijderLoc(1001);
  ASSERT_TRUE(Stil());
  EXPECT_EQ(station.Locs.count(1001), 0u);
  EXPECT_EQ(com->EcosZoekLocOpId(1001, false), nullptr);
}

TEST_F(EcosTcpProef, ALocoHeldOnTheStationIsTakenOverOnceThenLeft) {
  EcosVulStation(station);
  station.Locs[1000].Vergrendeld = true;
  Maak();
  ASSERT_TRUE(Start());
  com->EcosOpdracht(2, 1000, "speedstep[4]");
  ASSERT_TRUE(Pomp([&] { return vangst.HeeftTekst("Geen controle over id: 1000"); }));
  ASSERT_TRUE(Pomp([&] { return !com->EcosIsBezig(); }));
  EXPECT_EQ(station.Aantal("set(1000"), 2);           // the command and its one repeat
  EXPECT_EQ(station.Aantal("request(1000,control"), 1);
  EXPECT_EQ(station.Locs[1000].Stap, 0);
}

TEST_F(EcosTcpProef, GarbledAndOverLongLinesAreDroppedAndTheLinkGoesOn) {
  EcosVulStation(station);
  Maak();
  ASSERT_TRUE(Start());
  com->EcosMaxOntvangst = 4096;
  station.Stuur("@@@ rommel zonder blok\r\n");
  station.Stuur("<EVENT 100>\r\n100 state[0x1]\r\n");  // its end never comes
  station.Stuur(std::string(10000, 'z'));
  station.Stuur("\r\n");
  station.ZetMelder(101, 0x0002);
  ASSERT_TRUE(Pomp([&] { return EcosHeeftMelding(vangst, "0 2 2 0"); }));
  EXPECT_FALSE(EcosHeeftMelding(vangst, "0 1 1 0"));
  EXPECT_FALSE(vangst.Fouten.empty());
  EXPECT_TRUE(com->IsVerbonden());
}

TEST_F(EcosTcpProef, ADropMidBlockStopsOnceAndARestartDoesNotApplyItTwice) {
  EcosVulStation(station);
  Maak();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Stil());
  // The station falls silent in the middle of a reply, then goes away.
  station.AfbrekenNa = 30;
  com->EcosVraagLocLijst();
  ASSERT_TRUE(Pomp([&] { return !com->EcosOntvangst.empty() || !com->EcosRegels.empty(); }));
  station.Verbreek();
  // The run learns it from the cycle's send step; closing then works without waiting.
  ASSERT_TRUE(Pomp([&] { return Verbroken > 0; }));
  EXPECT_TRUE(vangst.HeeftTekst("Fout: "));
  com->SluitVerbinding();
  EXPECT_FALSE(com->IsVerbonden());
  EXPECT_NO_THROW(com->EcosVerwerkZendrij(""));

  // Started again: the old half reply is gone, every loco stays.
  station.Stil = false;
  vangst.Teksten.clear();
  const int voor = station.Aantal("queryObjects(10");
  ASSERT_TRUE(Start());
  EXPECT_EQ(station.AantalVerbindingen(), 2);
  EXPECT_EQ(station.Aantal("queryObjects(10"), voor + 1);
  EXPECT_TRUE(com->EcosZoekLocOpId(1000, false));
  EXPECT_TRUE(com->EcosZoekLocOpId(1001, false));
  EXPECT_FALSE(vangst.HeeftTekst("verwijderd uit database"));
  EXPECT_EQ(Verbroken, 1);  // reported once, no new error after the restart
}

TEST_F(EcosTcpProef, ADropDuringAProtocolChangeEndsTheWaitAndKeepsNothingDangling) {
  EcosVulStation(station);
  station.Locs[1000].Protocol = "DCC128";
  Maak();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Stil());
  station.Stil = true;
  // The station takes the commands and goes away without a word.
  QObject context;
  QMetaObject::invokeMethod(&context, [this] { station.Verbreek(); }, Qt::QueuedConnection);
  EXPECT_THROW(com->EcosZetLocProtocol(1000, 3, "DCC128"), platform::EVerbindingsFout);
  com->SluitVerbinding();
  EXPECT_FALSE(com->IsVerbonden());
  station.Stil = false;
  ASSERT_TRUE(Start());
  com->EcosZetLocProtocol(1000, 3, "DCC128");
  ASSERT_TRUE(Stil());
  EXPECT_EQ(station.Locs[1000].Protocol, "DCC28");
  EXPECT_FALSE(station.Locs[1000].Controle);
}
