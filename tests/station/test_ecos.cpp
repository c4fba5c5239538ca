// The ECoS client on a stand-in link: the key[value] parser, cutting text
// into lines and blocks, the send queue, the records kept from replies and
// events, and the mended faults of framing, take-over and freed records.
#include "ecoshulp.h"

#include <QObject>
#include <algorithm>

using namespace ecostest;
using ToviComm::EcosLeesParen;
using Paren = std::vector<std::pair<std::string, std::string>>;
using Regels = std::vector<std::string>;

TEST(EcosParser, KeyValueGroups) {
  struct Geval {
    const char* tekst;
    Paren paren;
  };
  const std::vector<Geval> gevallen = {
      {"addr[3] name[\"BR 01\"] protocol[DCC28]", {{"addr", "3"}, {"name", "BR 01"}, {"protocol", "DCC28"}}},
      {"name[\"De \"\"Rheingold\"\"\"]", {{"name", "De \"Rheingold\""}}},
      {"name[\"a]b\"] addr[4]", {{"name", "a]b"}, {"addr", "4"}}},           // "]" inside quotes
      {"name[\"a\"b\"]", {{"name", "a\"b"}}},                                 // a lone quote stays
      {"name[\"\"]", {{"name", ""}}},
      {"func[3, 1]", {{"func", "3, 1"}}},
      {"  speedstep [ 5]  dir[1] ", {{"speedstep", " 5"}, {"dir", "1"}}},
      {"addr[7", {{"addr", "7"}}},                                            // missing "]"
      {"name[\"open einde", {{"name", "open einde"}}},                        // missing quote
      {"deleted", {{"deleted", ""}}},                                         // no "["
      {"state[0x1] deleted", {{"state", "0x1"}, {"deleted", ""}}},
      {"deleted speedstep[9]", {{"deleted", ""}, {"speedstep", "9"}}},     // a word without value
      {"[5]", {{"", "5"}}},                                                   // empty key kept, not applied
      {"", {}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.tekst);
    EXPECT_EQ(EcosLeesParen(g.tekst), g.paren);
  }
}

TEST_F(EcosNepProef, CommandLinesAndTheOneOpenCommand) {
  Maak();
  struct Geval {
    uint8_t soort;
    uint16_t id;
    const char* args;
    const char* regel;  // nullptr: nothing sent
  };
  const std::vector<Geval> gevallen = {
      {0, 10, "name[\"x\"]", "create(10,name[\"x\"])"}, {1, 1005, "", "delete(1005)"},
      {2, 1, "go", "set(1,go)"},                          {3, 1, "info", "get(1,info)"},
      {4, 26, "view", "request(26,view)"},                {5, 1005, "control", "release(1005,control)"},
      {6, 26, "", "queryObjects(26)"},                    {7, 0, "get(1, status)", "get(1, status)"},
      {8, 1, "x", nullptr},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.soort));
    Verzonden();
    com->EcosOpdracht(g.soort, g.id, g.args);
    const Regels verwacht = g.regel ? Regels{g.regel} : Regels{};
    EXPECT_EQ(Verzonden(), verwacht);
    // The reply lets the next command go at once.
    if (g.regel) Ontvang(Antwoord(g.regel, {}));
    EXPECT_TRUE(com->EcosOpenOpdracht.empty());
  }
  // Without a reply the next line waits 500 ms after the previous one.
  Stilstaan = true;
  com->EcosOpdracht(2, 1, "stop");
  com->EcosOpdracht(3, 1, "status");
  EXPECT_EQ(Verzonden(), (Regels{"set(1,stop)"}));
  EXPECT_TRUE(com->EcosIsBezig());
  Verder(499);
  EXPECT_TRUE(Verzonden().empty());
  Verder(1);
  EXPECT_EQ(Verzonden(), (Regels{"get(1,status)"}));
  Verder(500);
  EXPECT_FALSE(com->EcosIsBezig());
}

TEST_F(EcosNepProef, BlocksAreCutFromTheTextWhereverAReadEnds) {
  Maak();
  const std::string stroom = Event(100, {"100 state[0x1]"}) + Event(1, {"1 status[GO]"}) + Event(101, {"101 state[0x0100]"});
  const Regels verwacht = {"0 1 1 0", "2 0 0 0", "0 2 0 1"};
  // Every split into two reads, and one read per byte.
  for (std::size_t i = 0; i <= stroom.size(); ++i) {
    SCOPED_TRACE(i);
    vangst.Meldingen.clear();
    Ontvang(stroom.substr(0, i));
    Ontvang(stroom.substr(i));
    EXPECT_EQ(vangst.Meldingen, verwacht);
    EXPECT_TRUE(com->EcosRegels.empty());
    EXPECT_TRUE(com->EcosOntvangst.empty());
  }
  vangst.Meldingen.clear();
  for (char c : stroom) Ontvang(std::string(1, c));
  EXPECT_EQ(vangst.Meldingen, verwacht);
  // A block whose end has not come waits.
  vangst.Meldingen.clear();
  Ontvang("<EVENT 100>\r\n100 state[0x2]\r\n");
  EXPECT_TRUE(vangst.Meldingen.empty());
  EXPECT_EQ(com->EcosRegels.size(), 2u);
  Ontvang("<END 0 (OK)>\r\n");
  EXPECT_EQ(vangst.Meldingen, (Regels{"0 1 2 0"}));
}

TEST_F(EcosNepProef, FeedbackModulesAreNumberedByListOnEcosAndByIdOnCs) {
  struct Geval {
    uint8_t systeem;
    int module105, module110;
  };
  for (const Geval& g : {Geval{11, 2, 3}, Geval{17, 2, 3}, Geval{12, 6, 11}}) {
    SCOPED_TRACE(int(g.systeem));
    vangst = {};
    Maak(g.systeem);
    com->EcosOpdracht(6, 26, "");
    Verzonden();
    Ontvang(Antwoord("queryObjects(26)", {"100", "105", "110"}));
    EXPECT_EQ(com->EcosAntwoorden, "JNNN");
    // Each module is watched and asked for its state.
    EXPECT_EQ(com->EcosGevolgd, (Regels{"100", "105", "110"}));
    EXPECT_EQ(Verzonden(), (Regels{"request(100,view)"}));
    EXPECT_EQ(com->EcosZendrij, (Regels{"get(100,state)", "request(105,view)", "get(105,state)",
                                        "request(110,view)", "get(110,state)"}));
    Ontvang(Event(110, {"110 state[0xabcd]"}));
    EXPECT_EQ(vangst.Meldingen.back(), "0 " + std::to_string(g.module110) + " 205 171");
    Ontvang(Event(105, {"105 state[0x12345]"}));  // the last four digits count
    EXPECT_EQ(vangst.Meldingen.back(), "0 " + std::to_string(g.module105) + " 69 35");
    Ontvang(Event(100, {"100 state[0x1]", "100 state[0x0100]"}));
    EXPECT_EQ(vangst.Meldingen, (Regels{"0 " + std::to_string(g.module110) + " 205 171", "0 " + std::to_string(g.module105) + " 69 35", "0 1 1 0", "0 1 0 1"}));
  }
  // Not a hexadecimal state: ignored; another key: a text.
  vangst.Meldingen.clear();
  Ontvang(Event(100, {"100 state[12]", "100 ports[16]"}));
  EXPECT_TRUE(vangst.Meldingen.empty());
  EXPECT_TRUE(vangst.HeeftTekst("100 = ports,16"));
}

TEST_F(EcosNepProef, TheLocoListKeepsRecordsAndFreesTheMissingOnes) {
  Maak();
  Ontvang(Antwoord("queryObjects(10,addr,name,protocol)",
                   {"1000 addr[3] name[\"BR \"\"01\"\"\"] protocol[DCC28]", "1001 addr[0] name[\"mfx\"] protocol[MFX]",
                    "1002 addr[5] name[\"dubbel\"] protocol[MULTI]", "1003 addr[x] name[\"raar\"] protocol[MM14]"}));
  EXPECT_EQ(com->EcosAntwoorden, "NJNN");
  ToviComm::PEcosLoc br = com->EcosZoekLocOpAdres(3);
  ASSERT_TRUE(br);
  EXPECT_EQ(br->Id, 1000);
  EXPECT_EQ(br->Naam, "BR \"01\"");
  EXPECT_EQ(com->EcosZoekLocOpId(1000, false), br);
  EXPECT_EQ(com->EcosZoekLocOpId(1002, false), nullptr);  // multiple traction skipped
  EXPECT_EQ(com->EcosZoekLocOpAdres(65000)->Id, 1003);
  EXPECT_TRUE(com->EcosMfxZonderAdres);
  std::vector<ToviComm::PEcosLoc> lijst;
  com->EcosGeefLocs(&lijst);
  EXPECT_EQ(lijst.size(), 3u);

  // A new list without 1000: its record goes, and the text names it.
  Ontvang(Antwoord("queryObjects(10,addr,name,protocol)", {"1001 addr[0] name[\"mfx\"] protocol[MFX]"}));
  EXPECT_EQ(com->EcosZoekLocOpAdres(3), nullptr);
  EXPECT_EQ(com->EcosZoekLocOpId(1000, false), nullptr);
  EXPECT_TRUE(vangst.HeeftTekst("Ecos: locomotief BR \"01\" verwijderd uit database"));
  com->EcosGeefLocs(&lijst);
  EXPECT_EQ(lijst.size(), 1u);
}

TEST_F(EcosNepProef, LocoEventsReportChangesOfLocosTheProgramDoesNotDrive) {
  Maak();
  Ontvang(Antwoord("queryObjects(10,addr,name,protocol)", {"1000 addr[3] name[\"a\"] protocol[DCC28]"}));
  struct Geval {
    const char* regel;
    bool gemeld;
  };
  const std::vector<Geval> gevallen = {
      {"1000 speedstep[7]", true},  {"1000 speedstep[7]", false},   // no change
      {"1000 dir[1]", true},         {"1000 func[0, 1]", true},
      {"1000 func[3, 1]", true},     {"1000 func[3, 1]", false},
      {"1000 speedstep[8] dir[1]", true},  // an earlier change in the line counts
      {"1000 func[x, 1]", false},    {"1000 func[100000000, 1]", false},  // no number, too high
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.regel);
    vangst.Meldingen.clear();
    Ontvang(Event(1000, {g.regel}));
    EXPECT_EQ(vangst.Meldingen, g.gemeld ? Regels{"3 0 0 0 loc 1000"} : Regels{});
  }
  ToviComm::PEcosLoc loc = com->EcosZoekLocOpId(1000, false);
  EXPECT_EQ(loc->Stap, 8);
  EXPECT_FALSE(loc->Vooruit);
  EXPECT_TRUE(loc->Licht);
  EXPECT_EQ(loc->Functies, "001");
  EXPECT_FALSE(vangst.Fouten.empty());  // the function number too high is logged

  // Held by the program: not reported, until control is lost.
  loc->Controle = true;
  vangst.Meldingen.clear();
  Ontvang(Event(1000, {"1000 speedstep[2]"}));
  EXPECT_TRUE(vangst.Meldingen.empty());
  Ontvang(Event(1000, {"1000 msg[CONTROL_LOST] speedstep[3]"}));
  EXPECT_FALSE(loc->Controle);
  EXPECT_EQ(vangst.Meldingen, (Regels{"3 0 0 0 loc 1000"}));
}

TEST_F(EcosNepProef, ADeletedLocoIsFreedAndTheRestOfItsLineIsNotApplied) {
  Maak();
  Ontvang(Antwoord("queryObjects(10,addr,name,protocol)", {"1000 addr[3] name[\"a\"] protocol[DCC28]"}));
  com->EcosVolgObject("1000");
  Ontvang(Event(1000, {"1000 speedstep[4] deleted speedstep[9] name[\"weer\"]"}));
  EXPECT_EQ(vangst.Meldingen, (Regels{"7 1000 0 0"}));
  EXPECT_EQ(com->EcosZoekLocOpId(1000, false), nullptr);
  EXPECT_EQ(com->EcosZoekLocOpAdres(3), nullptr);
  EXPECT_TRUE(com->EcosGevolgd.empty());
}

TEST_F(EcosNepProef, RefusedCommands) {
  Maak();
  com->EcosVolgObject("1007");
  Verzonden();
  // 15 to a view request of a watched id: the loco is gone.
  Ontvang(Antwoord("request(1007,view)", {}, 15));
  EXPECT_EQ(vangst.Meldingen, (Regels{"5 1007 0 0"}));
  EXPECT_TRUE(com->EcosGevolgd.empty());

  // 25: one forced take-over and the command again; a second 25 drops it.
  Verder(500);
  Ontvang(Antwoord("set(1005,speedstep[3])", {}, 25));
  EXPECT_TRUE(vangst.HeeftTekst("Geen controle; forceer overname id: 1005"));
  EXPECT_EQ(Alles(), (Regels{"request(1005,control, force)", "set(1005,speedstep[3])"}));
  Ontvang(Antwoord("set(1005,speedstep[3])", {}, 25));
  EXPECT_TRUE(Alles().empty());
  EXPECT_TRUE(vangst.HeeftTekst("Geen controle over id: 1005"));
  // A refused take-over is not taken over again.
  Ontvang(Antwoord("request(1006,control, force)", {}, 25));
  EXPECT_TRUE(Alles().empty());
  EXPECT_TRUE(vangst.HeeftTekst("Geen controle over id: 1006"));
  // An id below 1000 (the station, a manager) is not taken over.
  Ontvang(Antwoord("set(1,go)", {}, 25));
  EXPECT_TRUE(Alles().empty());
  // Any other code is reported as it came.
  Ontvang(Antwoord("get(1,info)", {}, 11));
  EXPECT_TRUE(vangst.HeeftTekst("FOUT: <END 11 (x)>"));
  EXPECT_EQ(com->EcosAntwoorden, "NNNN");
}

TEST_F(EcosNepProef, AccessoriesAreSwitchedByObjectWhenTheStationKnowsThem) {
  Maak();
  Ontvang(Antwoord("queryObjects(11,addr,addrext)", {"20000 addr[5] addrext[]", "20001 addr[0] addrext[9r]",
                                                      "20002 addr[12] addrext[]"}));
  EXPECT_EQ(com->EcosAntwoorden, "NNNJ");
  struct Geval {
    uint16_t adres;
    bool groen;
    uint8_t stand, soort;
    const char* achter;
    Regels regels;
  };
  const std::vector<Geval> gevallen = {
      {5, true, 1, 0, "", {"request(20000,control,force)", "set(20000,state[1])", "release(20000,control)"}},
      {5, true, 255, 2, "", {"set(11,switch[DCC5g])"}},  // 255 always switches by address
      {9, false, 0, 0, "r", {"request(20001,control,force)", "set(20001,state[0])", "release(20001,control)"}},
      {7, false, 2, 1, "", {"set(11,switch[MOT7r])"}},   // unknown to the station
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.adres);
    com->EcosZendrij.clear();
    Verder(500);
    Verzonden();
    com->EcosWissel(g.adres, g.groen, g.stand, g.soort, g.achter);
    EXPECT_EQ(Alles(), g.regels);
  }
  // A state event reports the address.
  Ontvang(Event(20000, {"20000 state[1]", "20009 state[1]", "20002 state[x]"}));
  EXPECT_EQ(vangst.Meldingen, (Regels{"4 5 1 0", "4 12 255 0"}));

  // The layout marks what it uses; the rest is forgotten.
  EXPECT_TRUE(com->EcosMarkeerWissel(9, 1));
  EXPECT_FALSE(com->EcosMarkeerWissel(9, 0));
  EXPECT_TRUE(com->EcosMarkeerWissel(5, 2));
  com->EcosOpruimenWissels();
  EXPECT_TRUE(com->EcosZoekWissel("A5"));
  EXPECT_TRUE(com->EcosZoekWissel("A9r"));
  EXPECT_FALSE(com->EcosZoekWissel("A12"));
  EXPECT_FALSE(com->EcosZoekWissel("I20002"));
}

TEST_F(EcosNepProef, CreatingALocoTakesItsIdFromTheReply) {
  Maak();
  com->EcosMaakLoc(0, 42, "De \"Ster\"", "DCC28", true);
  EXPECT_EQ(Verzonden(), (Regels{"create(10,name[\"De \"\"Ster\"\"\"],protocol[DCC28],addr[42],append)"}));
  Ontvang(Antwoord("create(10,name[\"De \"\"Ster\"\"\"],protocol[DCC28],addr[42],append)", {"10 id[1010]"}));
  ToviComm::PEcosLoc loc = com->EcosZoekLocOpId(1010, false);
  ASSERT_TRUE(loc);
  EXPECT_EQ(com->EcosZoekLocOpAdres(42), loc);
  EXPECT_EQ(com->EcosGevolgd, (Regels{"1010"}));
  // MFX locos are the station's own.
  com->EcosMaakLoc(0, 43, "m", "MFX", true);
  EXPECT_EQ(com->EcosZoekLocOpAdres(43), nullptr);
  // An update takes control first and sends what changed; more than ten
  // attributes go in several lines.
  Verder(500);
  com->EcosMaakLoc(1010, 44, "De \"Ster\"", "DCC128", true);
  EXPECT_EQ(com->EcosZendrij.size() + Verzonden().size(), 3u);  // the view, control, set
  com->EcosZendrij.clear();
  std::string veel;
  for (int i = 1; i <= 12; ++i) ToviComm::VoegToeMetScheiding(veel, "\x01", "func[" + std::to_string(i) + ",1]");
  Verder(500);
  Verzonden();
  com->EcosZendAttributen(2, loc, veel, "\x01");
  Regels alle = Verzonden();
  alle.insert(alle.end(), com->EcosZendrij.begin(), com->EcosZendrij.end());
  ASSERT_EQ(alle.size(), 2u);
  EXPECT_EQ(alle[1], "set(1010,func[11,1],func[12,1])");
}

TEST_F(EcosNepProef, BrokenFramingIsDroppedAndReadingResumesAtTheNextHeader) {
  Maak();
  com->EcosMaxOntvangst = 200;
  com->EcosMaxRegels = 10;
  const std::string goed = Event(100, {"100 state[0x1]"});
  struct Geval {
    const char* naam;
    std::string voor;  // what comes before a good block
  };
  const std::vector<Geval> gevallen = {
      {"garbage before a header", "#$%^ rommel\r\n"},
      {"a block whose end never came", "<EVENT 101>\r\n101 state[0x3]\r\n"},
      {"a line too long without a line end", std::string(300, 'x')},
      {"a line too long with its line end", std::string(300, 'y') + "\r\n"},
      {"a block too long", "<EVENT 1000>\r\n" + [] {
         std::string s;
         for (int i = 0; i < 20; ++i) s += "1000 speedstep[1]\r\n";
         return s;
       }() + "<END 0 (OK)>\r\n"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    vangst = {};
    vangst.Koppel(*com);
    Ontvang(g.voor);
    Ontvang(goed);
    EXPECT_EQ(vangst.Meldingen, (Regels{"0 1 1 0"}));
    EXPECT_FALSE(vangst.Fouten.empty());
    EXPECT_TRUE(com->EcosRegels.empty());
    EXPECT_LE(com->EcosOntvangst.size(), 200u);
  }
}

TEST_F(EcosNepProef, ABrokenLinkStopsTheRunOnceAndANewSessionStartsClean) {
  Maak();
  // Half a loco list of the old connection.
  Ontvang(Antwoord("queryObjects(10,addr,name,protocol)", {"1000 addr[3] name[\"a\"] protocol[DCC28]"}));
  Ontvang("<REPLY queryObjects(10,addr,name,protocol)>\r\n1000 addr[3] na");
  com->EcosOpdracht(2, 1, "go");
  ASSERT_FALSE(com->EcosOpenOpdracht.empty());
  com->EcosClientFout("De verbinding is verbroken");
  EXPECT_TRUE(vangst.HeeftTekst("Fout: De verbinding is verbroken"));
  EXPECT_THROW(com->EcosVerwerkZendrij(""), platform::EVerbindingsFout);
  com->SluitVerbinding();
  EXPECT_FALSE(com->IsVerbonden());
  EXPECT_NO_THROW(com->EcosVerwerkZendrij(""));
  EXPECT_TRUE(com->EcosOntvangst.empty());
  EXPECT_TRUE(com->EcosRegels.empty());
  EXPECT_TRUE(com->EcosOpenOpdracht.empty());

  // The new session's first reply is not glued to the old half block: the
  // loco list of the new one keeps loco 1000.
  com->OpenVerbinding();
  Ontvang(Antwoord("queryObjects(10,addr,name,protocol)", {"1000 addr[3] name[\"a\"] protocol[DCC28]"}));
  EXPECT_TRUE(com->EcosZoekLocOpId(1000, false));
  EXPECT_FALSE(vangst.HeeftTekst("verwijderd uit database"));
}

TEST_F(EcosNepProef, AProtocolChangeSurvivesItsRecordBeingFreedDuringTheWait) {
  Maak();
  Ontvang(Antwoord("queryObjects(10,addr,name,protocol)", {"1000 addr[3] name[\"a\"] protocol[DCC128]"}));
  // Every command is answered after the write, as a socket would; the set
  // is followed by a loco list without the loco, while the change waits.
  QObject context;
  link->Antwoorder = [this, &context](const std::string& regel) -> std::string {
    std::string antwoord = Antwoord(regel, {});
    if (regel.rfind("set(1000", 0) == 0) antwoord += Antwoord("queryObjects(10,addr,name,protocol)", {});
    QMetaObject::invokeMethod(&context, [this, antwoord] { link->Ontvang(antwoord); }, Qt::QueuedConnection);
    return {};
  };
  com->EcosZetLocProtocol(1000, 3, "DCC128");
  QCoreApplication::processEvents();
  EXPECT_EQ(com->EcosZoekLocOpId(1000, false), nullptr);
  EXPECT_EQ(link->Schrijfacties, (Regels{"request(1000,control, force)", "set(1000,protocol[DCC28])",
                                         "request(1000,view)", "release(1000,control)"}));
  EXPECT_TRUE(vangst.HeeftTekst("verwijderd uit database"));
}
