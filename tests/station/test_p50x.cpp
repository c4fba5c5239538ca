// The P50X family on the stand-in link: the byte layouts without a port,
// then the transport, power, accessories, the delayed loco list, the event
// poll, special options, serial data and loco state with scripted replies.
#include <functional>

#include "stationhulp.h"

using namespace ToviComm;
using namespace stationtest;

namespace {
using Regels = std::vector<std::string>;

bool BevatTekst(const Regels& regels, const std::string& deel) {
  for (const std::string& r : regels)
    if (r.find(deel) != std::string::npos) return true;
  return false;
}
int Tel(const Regels& regels, const std::string& deel) {
  int n = 0;
  for (const std::string& r : regels)
    if (r.find(deel) != std::string::npos) ++n;
  return n;
}

// A component on a stand-in port with its P50X reports collected.
struct P50X : ::testing::Test {
  TLopendeKlok klok;
  platform::BerichtVanger vanger;
  platform::TNepVerbinding* poort = nullptr;
  std::unique_ptr<TToviCom> com;
  Regels teksten;
  Regels events;  // "action d1 d2 d3 d4"
  // Replies per written command; what is not listed gets no reply.
  std::map<std::string, std::string> antwoorden;

  P50X() {
    com = std::make_unique<TToviCom>([this](platform::TVerbindingSoort) {
      auto v = std::make_unique<platform::TNepVerbinding>();
      poort = v.get();
      return std::unique_ptr<platform::TVerbinding>(std::move(v));
    });
    com->OnIBAddTekst = [this](const std::string& t) { teksten.push_back(t); };
    com->OnIBDoeIets = [this](TIBAktie a, uint16_t d1, uint16_t d2, uint16_t d3, uint16_t d4) {
      events.push_back(std::to_string(a) + " " + std::to_string(d1) + " " + std::to_string(d2) + " " +
                       std::to_string(d3) + " " + std::to_string(d4));
    };
  }

  // An Intellibox found in P50X-only mode (no "x" in front).
  void Start(uint8_t systeem = 5) {
    com->SetDigitaalSysteem(systeem);
    com->OpenVerbinding();
    com->IBGevonden = true;
    com->IBBinair = true;
    com->IBGemengd = false;
    poort->Antwoorder = [this](const std::string& o) {
      const auto it = antwoorden.find(Hex(o));
      return it == antwoorden.end() ? std::string() : Bytes(it->second);
    };
    poort->Geschreven.clear();
    poort->Schrijfacties.clear();
  }
  std::string Gezonden() {
    std::string s = Hex(poort->Geschreven);
    poort->Geschreven.clear();
    return s;
  }
};
}  // namespace

// ---- Byte layouts ----

TEST(P50XOpmaak, CommandFraming) {
  struct Geval {
    std::string opdracht, p50;
    bool gemengd, loconet;
    std::string bytes;
  } gevallen[] = {
      {"", "0A 03", false, false, "C7 0A 03"},     // two-byte P50 wrapped
      {"", "60", false, false, "C6 60"},           // one-byte P50 wrapped
      {"", "0A 03", true, false, "0A 03"},         // mixed mode: P50 directly
      {"", "01 02 03", false, false, ""},          // no P50 command has three bytes
      {"80 03 00 0A E0", "", true, false, "78 80 03 00 0A E0"},
      {"80 03 00 0A E0", "", false, false, "80 03 00 0A E0"},
      {"52 54 31 30", "", true, false, "78 52 54 31 30 0D"},  // "RT10"
      {"52 54 31 30", "", false, false, "52 54 31 30 0D"},
      {"B0 47 11", "", true, true, "B0 47 11"},    // LocoNet: as it stands
  };
  for (const Geval& g : gevallen)
    EXPECT_EQ(Hex(IBOpdrachtBytes(Bytes(g.opdracht), Bytes(g.p50), g.gemengd, g.loconet)), g.bytes)
        << g.opdracht << "|" << g.p50;
}

TEST(P50XOpmaak, AccessoryBytesAndAddressLimits) {
  struct Geval {
    uint16_t adres;
    bool stand, aan;
    std::string p50x, loconet;
  } gevallen[] = {
      {1, true, true, "90 01 C0", "B0 00 30"},
      {300, false, false, "90 2C 01", "B0 2B 02"},
      {200, false, true, "90 C8 40", "B0 47 11"},
      {2047, true, false, "90 FF 87", "B0 7E 2F"},
      {2048, false, false, "", "B0 7F 0F"},  // beyond the three address bits of P50X
      {0, true, true, "", ""},
  };
  for (const Geval& g : gevallen) {
    EXPECT_EQ(Hex(IBWisselBytes(g.adres, g.stand, g.aan)), g.p50x) << g.adres;
    EXPECT_EQ(Hex(IBLNWisselBytes(g.adres, g.stand, g.aan)), g.loconet) << g.adres;
  }
  std::string metControle;
  LNVoegControleToe(IBLNWisselBytes(200, false, true), metControle);
  EXPECT_EQ(Hex(metControle), "B0 47 11 19");
}

TEST(P50XOpmaak, EventRecordsAndTexts) {
  const TIBLocEvent loc = IBLeesLocEvent(Bytes("0A 03 34 C2 05"));
  EXPECT_EQ(loc.Adres, 0x234);
  EXPECT_EQ(loc.Snelheid, 10);
  EXPECT_EQ(loc.Functies, 3);
  EXPECT_TRUE(loc.Licht);
  EXPECT_TRUE(loc.Vooruit);
  EXPECT_EQ(loc.Extra, 5);
  const TIBLocEvent achteruit = IBLeesLocEvent(Bytes("00 00 FF 3F 00"));
  EXPECT_EQ(achteruit.Adres, 0x3FFF);
  EXPECT_FALSE(achteruit.Licht);
  EXPECT_FALSE(achteruit.Vooruit);
  EXPECT_EQ(IBLeesLocEvent(Bytes("0A 03 34")).Adres, 0);  // short record: nothing

  const TIBWisselEvent w = IBLeesWisselEvent(0x2C, 0xC1);
  EXPECT_EQ(w.Adres, 300);
  EXPECT_TRUE(w.Stand);
  EXPECT_TRUE(w.Aan);
  const TIBWisselEvent hoog = IBLeesWisselEvent(0xFF, 0x3F);  // bits above the 11 address bits ignored
  EXPECT_EQ(hoog.Adres, 2047);
  EXPECT_FALSE(hoog.Stand);
  EXPECT_FALSE(hoog.Aan);

  EXPECT_EQ(IBBitTekst(0x81), "o------o");
  EXPECT_EQ(IBBitTekst(0x00), "--------");
  EXPECT_EQ(BCDMetPunt(0x16), "1.6");
  EXPECT_EQ(BCDCijfers(0x05), "05");
}

TEST(P50XOpmaak, SpeedToStepAndErrorTexts) {
  TToviCom com;
  const std::pair<int, int> stappen[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {60, 14}, {61, 14}, {62, 15},
                                         {124, 28}, {125, 28}, {127, 28}};
  for (const auto& [snelheid, stap] : stappen) EXPECT_EQ(com.SnelheidNaarStap(snelheid), stap) << snelheid;
  EXPECT_EQ(com.IBFoutTekst(0), "");
  EXPECT_EQ(com.IBFoutTekst(8), "Geen ruimte over in Lok cmd buffer, probeer opnieuw!");
  EXPECT_EQ(com.IBFoutTekst(167), "De 'Power' van de IB is weer aan!");
  EXPECT_EQ(com.IBFoutTekst(3), "IB/TC onbekend foutnummer 3!");
}

// ---- Transport ----

TEST_F(P50X, TextRepliesEndAtTheBracketAndAreCapped) {
  Start();
  antwoorden["52 54 31 30 0D"] = "52 53 2D 32 33 32 5D 41";  // "RS-232]A": the rest is not this reply's
  std::string antwoord;
  com->IBOpdracht("RT10", "", antwoord);
  EXPECT_EQ(antwoord, "RS-232");

  // An interface that keeps talking holds the caller only up to the cap.
  antwoorden["56 0D"] = Hex(std::string(3000, 'a'));
  com->IBOpdracht("V", "", antwoord);
  EXPECT_EQ(antwoord.size(), 512u);
  EXPECT_TRUE(BevatTekst(teksten, "<FOUT> Antwoord zonder einde afgebroken na 512 tekens"));
  EXPECT_EQ(poort->Invoer, "");

  // A binary command without an answer gives an empty reply.
  com->IBOpdracht(B(0x99), "", antwoord);
  EXPECT_EQ(antwoord, "");
  ASSERT_FALSE(poort->Leesacties.empty());
  EXPECT_EQ(poort->Leesacties.back(), (std::pair<std::size_t, int>{1, 500}));
}

TEST_F(P50X, ClosedLinkAnswersZeroAndBytePauseSendsByteByByte) {
  com->SetDigitaalSysteem(5);
  std::string antwoord;
  com->IBOpdracht(B(0xA7), "", antwoord);
  EXPECT_EQ(Hex(antwoord), "00");
  EXPECT_EQ(poort->Geschreven, "");

  Start();
  com->IBBytePauze = 5;
  com->IBZend(B(0x90) + B(0x01) + B(0xC0), "", true, antwoord);
  EXPECT_EQ(poort->Schrijfacties, (Regels{B(0x90), B(0x01), B(0xC0)}));
  EXPECT_EQ(Hex(antwoord), "00");
}

// ---- Power ----

TEST_F(P50X, PowerCommandsTakeAnEmptyReplyAsNoAnswer) {
  struct Geval {
    std::string antwoord;
    bool aanUitslag, aanMerk, uitMerk;
  } gevallen[] = {
      {"00", true, true, false},
      {"", false, false, true},   // no answer: the power state is not known either way
      {"06", true, false, true},  // refused: message, mark not set; power off refused keeps it
  };
  for (const Geval& g : gevallen) {
    Start();
    antwoorden["A7"] = g.antwoord;
    antwoorden["A6"] = g.antwoord;
    com->StroomAan = false;
    EXPECT_EQ(com->SysteemAan(), g.aanUitslag) << g.antwoord;
    EXPECT_EQ(com->StroomAan, g.aanMerk) << g.antwoord;
    com->StroomAan = true;
    com->SysteemUit();
    EXPECT_EQ(com->StroomAan, g.uitMerk) << g.antwoord;
  }
  EXPECT_TRUE(vanger.Bevat("De 'power' is uit!"));
  EXPECT_TRUE(BevatTekst(teksten, "<FOUT> systeem uitzetten: geen antwoord"));
}

// ---- Accessories ----

TEST_F(P50X, AccessoryRepliesDecideWhetherToRepeat) {
  struct Geval {
    std::string antwoord;
    bool uitslag, vrijgaveGenoteerd;
    std::string tekst;
  } gevallen[] = {
      {"00", true, true, ""},
      {"40", true, true, "<FOUT> adres (wissel/sein): 7 / De FIFO buffer voor wisselcommando's is voor 75% gevuld!"},
      {"06", false, false, "<FOUT> adres (wissel/sein): 7 / De 'power' is uit!"},
      {"09", false, false, "probeer opnieuw"},
      {"10", false, false, "De IC2 FIFO buffer is vol!"},
      {"", false, false, "<FOUT> adres (wissel/sein): 7 / geen antwoord"},
  };
  for (const Geval& g : gevallen) {
    Start();
    teksten.clear();
    com->WisselVrijAdres = 0;
    antwoorden["90 07 C0"] = g.antwoord;
    EXPECT_EQ(com->IBWissel(7, true, true), g.uitslag) << g.antwoord;
    EXPECT_EQ(Gezonden(), "90 07 C0");
    EXPECT_EQ(com->WisselVrijAdres, g.vrijgaveGenoteerd ? 7 : 0) << g.antwoord;
    if (!g.tekst.empty()) {
      EXPECT_TRUE(BevatTekst(teksten, g.tekst)) << g.antwoord;
    }
  }
}

TEST_F(P50X, AccessoryReleasesThePendingOutputFirst) {
  Start();
  antwoorden["90 07 C0"] = "00";
  antwoorden["90 07 80"] = "00";
  antwoorden["90 08 40"] = "00";
  ASSERT_TRUE(com->IBWissel(7, true, true));
  ASSERT_TRUE(com->IBWissel(8, false, true));
  EXPECT_EQ(Gezonden(), "90 07 C0 90 07 80 90 08 40");
  EXPECT_EQ(com->WisselVrijAdres, 8);
  EXPECT_EQ(com->WisselVrijUitgang, 0);

  // The release itself refused: the new command waits.
  antwoorden["90 08 00"] = "09";
  EXPECT_FALSE(com->IBWissel(9, true, true));
  EXPECT_EQ(Gezonden(), "90 08 00");
  EXPECT_EQ(com->WisselVrijAdres, 8);
}

TEST_F(P50X, AccessoryWithoutSendingOrInOtherModes) {
  Start();
  poort->Gehouden = true;  // CTS holds the transmitter
  EXPECT_FALSE(com->IBWissel(5, false, false));
  poort->Gehouden = false;
  EXPECT_TRUE(com->IBWissel(0, false, true));     // no such address: nothing to repeat
  EXPECT_TRUE(com->IBWissel(2048, false, true));
  EXPECT_EQ(Gezonden(), "");
  EXPECT_EQ(Tel(teksten, "bestaat niet"), 2);

  com->IBBinaireOpdrachten = false;
  antwoorden[Hex("T5,1,0\r")] = Hex("Ok]");
  EXPECT_TRUE(com->IBWissel(5, true, false));
  EXPECT_EQ(poort->Geschreven, "T5,1,0\r");
  EXPECT_EQ(teksten.back(), "Ok");

  com->IBGevonden = false;  // not found: nothing goes out, nothing to repeat
  poort->Geschreven.clear();
  EXPECT_TRUE(com->IBWissel(5, true, true));
  EXPECT_EQ(poort->Geschreven, "");
}

// ---- Loco commands and the delayed list ----

TEST_F(P50X, RefusedLocoCommandIsSentAgainAfterHalfASecond) {
  Start();
  const std::string loc = "80 03 00 0A E0";
  antwoorden[loc] = "08";
  com->IBLocZend(3, Bytes(loc), "", false, 0, nullptr);
  EXPECT_EQ(Gezonden(), loc);
  ASSERT_EQ(com->IBVertraagdeLocs().size(), 1u);
  EXPECT_EQ(teksten.back(), "<FOUT> loc: 3 / Geen ruimte over in Lok cmd buffer, probeer opnieuw!");

  // A later command queues behind it, and nothing leaves before 500 ms.
  const std::string tweede = "80 04 00 05 C0";
  antwoorden[tweede] = "00";
  com->IBLocZend(4, Bytes(tweede), "", false, 0, nullptr);
  EXPECT_TRUE(com->IBVerwerkVertraagdeLocs(false));
  EXPECT_EQ(Gezonden(), "");

  antwoorden[loc] = "00";
  com->IBVolgendeLoc = u_tick::GeefTickCount();
  EXPECT_TRUE(com->IBVerwerkVertraagdeLocs(false));  // one group per call
  EXPECT_EQ(Gezonden(), loc);
  EXPECT_EQ(teksten.back(), "<FOUT> Vertraagd gezonden loc 3 (rust=250)");
  EXPECT_FALSE(com->IBVerwerkVertraagdeLocs(true));  // the rest, waiting out its pause
  EXPECT_EQ(Gezonden(), tweede);
}

TEST_F(P50X, UnansweredLocoCommandIsDroppedAfterBoundedTries) {
  Start();
  const std::string loc = "80 03 00 0A E0";
  com->IBLocZend(3, Bytes(loc), "", false, 0, nullptr);  // no answer at all
  ASSERT_EQ(com->IBVertraagdeLocs().size(), 1u);
  EXPECT_EQ(teksten.back(), "<FOUT> loc: 3 / geen antwoord");
  EXPECT_FALSE(com->IBVerwerkVertraagdeLocs(true));
  EXPECT_EQ(poort->Schrijfacties.size(), 5u);  // the first send and four retries
  EXPECT_TRUE(BevatTekst(teksten, "<FOUT> loc: 3 / geen antwoord na 5 pogingen, commando vervallen"));
}

TEST_F(P50X, EmptyingTheListGivesUpWhileTheTransmitterIsHeld) {
  Start();
  poort->Gehouden = true;
  com->IBLocZend(3, "", B(5) + B(3), true, 0, nullptr);
  ASSERT_EQ(com->IBVertraagdeLocs().size(), 1u);
  const int64_t begin = u_tick::GeefTickCount();
  EXPECT_TRUE(com->IBVerwerkVertraagdeLocs(true));  // commands left
  EXPECT_LT(u_tick::GeefTickCount() - begin, 10000);
  EXPECT_EQ(poort->Geschreven, "");

  // Once free, the old P50 command goes out wrapped and needs no answer.
  poort->Gehouden = false;
  EXPECT_FALSE(com->IBVerwerkVertraagdeLocs(true));
  EXPECT_EQ(Gezonden(), "C7 05 03");
}

TEST_F(P50X, PauseOfAGroupFollowsTheLocoState) {
  Start();
  TIBLocRecord snel;
  snel.Status1 = 1;
  TIBLocRecord anders;
  anders.Status1 = 4;
  TIBLocRecord oud;
  oud.OudProtocol = true;
  TIBLocRecord nieuw;
  const std::pair<const TIBLocRecord*, int> gevallen[] = {{nullptr, 250}, {&snel, 25}, {&anders, 50},
                                                          {&oud, 100}, {&nieuw, 250}};
  for (const auto& [status, pauze] : gevallen) {
    com->IBVolgendeLoc = 0;
    const int64_t nu = u_tick::GeefTickCount();
    com->IBLocZend(3, "", B(5) + B(3), true, 0, status);
    EXPECT_NEAR(com->IBVolgendeLoc - nu, pauze, 5);
  }
  com->IBVolgendeLoc = 0;
  const int64_t nu = u_tick::GeefTickCount();
  com->IBLocZend(3, "", B(5) + B(3), true, 777, &snel);
  EXPECT_NEAR(com->IBVolgendeLoc - nu, 777, 5);
}

// ---- Event poll ----

TEST_F(P50X, EventPollRaisesSensorLocoTurnoutAndStopEvents) {
  Start();
  com->IBTekstFilter = 2 | 4 | 16;
  antwoorden["C8"] = "A5 41";  // loco, sensor, turnout events; flags2: bit 0 and the status request
  antwoorden["CB"] = "02 81 00 05 00 FF 00";
  antwoorden["C9"] = "0A 03 34 C2 05 80";
  antwoorden["CA"] = "01 2C C1";
  antwoorden["A2"] = "08";
  EXPECT_TRUE(com->IBLeesEvents());
  EXPECT_EQ(Gezonden(), "C8 C9 CB CA A2");
  EXPECT_EQ(events, (Regels{"2 564 5 3 3", "0 2 129 0 0", "0 5 0 255 0", "15 300 1 1 0", "18 0 0 0 0",
                            "17 0 0 0 0"}));
  EXPECT_TRUE(BevatTekst(teksten, "Loc: 564/5 (=10) licht aan  / vooruit"));
  EXPECT_TRUE(BevatTekst(teksten, "- Bezetnr: 2 / o------o --------"));
  EXPECT_TRUE(BevatTekst(teksten, "- Wissel 300 stand: 1 aan: 1"));

  // The stop flag: after the status was reset (the set-up does so) the
  // first one only sets the stop-report mark; then it is reported.
  events.clear();
  antwoorden["C8"] = "08";
  EXPECT_TRUE(com->IBLeesEvents());
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(com->IBStopMelden);
  EXPECT_TRUE(com->IBLeesEvents());
  EXPECT_EQ(events, (Regels{"16 0 0 0 0"}));
}

TEST_F(P50X, EventPollWithoutAnswerOrWithStrayBytes) {
  Start();
  EXPECT_FALSE(com->IBLeesEvents());  // no answer: no flags
  antwoorden["C8"] = "00 33 44";
  EXPECT_FALSE(com->IBLeesEvents());
  EXPECT_TRUE(com->IBInvoerNietLeeg);
  EXPECT_TRUE(BevatTekst(teksten, "<FOUT> Inputbuffer is niet leeg (nog 2)"));
  EXPECT_EQ(poort->Invoer, "");

  poort->Gehouden = true;
  EXPECT_FALSE(com->IBLeesEvents());
  EXPECT_TRUE(com->IBCtsGeblokkeerd);
  com->LNModus = true;
  EXPECT_TRUE(com->IBLeesEvents());
}

TEST_F(P50X, EventListsAreBoundedAndCutRecordsApplyNothing) {
  Start();
  // A sensor list without its end byte.
  std::string eindeloos;
  for (int i = 0; i < 400; ++i) eindeloos += " 01 55 AA";
  antwoorden["C8"] = "04";
  antwoorden["CB"] = eindeloos.substr(1);
  EXPECT_TRUE(com->IBLeesEvents());
  EXPECT_EQ(events.size(), 128u);
  EXPECT_TRUE(BevatTekst(teksten, "<FOUT> Lijst met bezetmeldingen zonder einde afgebroken"));
  EXPECT_EQ(poort->Invoer, "");

  // A record cut off: the whole ones count, the cut one does not.
  events.clear();
  antwoorden["CB"] = "02 81 00 09 FF";
  EXPECT_TRUE(com->IBLeesEvents());
  EXPECT_EQ(events, (Regels{"0 2 129 0 0"}));

  events.clear();
  antwoorden["C8"] = "01";
  antwoorden["C9"] = "0A 03 34 C2 05 0B 00 35";
  EXPECT_TRUE(com->IBLeesEvents());
  EXPECT_EQ(events, (Regels{"2 564 5 3 3"}));

  events.clear();
  antwoorden["C8"] = "20";
  antwoorden["CA"] = "03 2C C1 01";
  EXPECT_TRUE(com->IBLeesEvents());
  EXPECT_EQ(events, (Regels{"15 300 1 1 0"}));
}

// ---- Special options, serial data, loco state ----

TEST_F(P50X, SpecialOptionReplies) {
  Start();
  const std::pair<std::string, int> gevallen[] = {{"00 05", 5}, {"02", -2}, {"01", -1}, {"", -1}, {"00", -1}};
  for (const auto& [antwoord, uitslag] : gevallen) {
    antwoorden["A4 1A 00"] = antwoord;
    EXPECT_EQ(com->IBLeesSO(26), uitslag) << antwoord;
  }
  EXPECT_EQ(com->IBLeesSO(0x0102), -1);
  EXPECT_EQ(Hex(poort->Schrijfacties.back()), "A4 02 01");
}

TEST_F(P50X, SerialDataSkipsShortGroups) {
  Start();
  antwoorden["A0"] = "02 05 16 02 01 10 01 12 01 13 01 14 03 00 12 34 00";
  TIBSerialParam p;
  com->IBSerialNumbers(p);
  EXPECT_TRUE(p.Geldig);
  EXPECT_EQ(p.Teksten, (std::array<std::string, 6>{"1.605", "1.001", "1.2", "1.3", "1.4", "001234"}));

  // A first group of one byte cannot hold its two fields; a group that
  // stops before its length leaves the data invalid.
  antwoorden["A0"] = "01 05 02 01 10 04 01";
  com->IBSerialNumbers(p);
  EXPECT_FALSE(p.Geldig);
  EXPECT_EQ(p.Teksten[0], "");
  EXPECT_EQ(p.Teksten[1], "1.001");
  EXPECT_EQ(poort->Invoer, "");

  com->SetDigitaalSysteem(6);
  com->IBSerialNumbers(p);
  EXPECT_TRUE(vanger.Bevat("IBSerialNumbers is alleen van toepassing bij Intellibox!"));
}

TEST_F(P50X, LocoStateFromTheStatusRequest) {
  Start();
  antwoorden["85 03 00"] = "00 00 1C 00 00";
  antwoorden[Hex("LC3\r")] = Hex("New]");
  std::array<uint8_t, 5> s{};
  com->IBVraagLocStatus(3, s);
  EXPECT_EQ(s, (std::array<uint8_t, 5>{1, 0, 1, 0, 28}));
  EXPECT_TRUE(com->IBLocBekend(3));

  antwoorden["85 04 00"] = "00 00 1C 00 00";
  antwoorden[Hex("LC4\r")] = Hex("Old]");
  com->IBVraagLocStatus(4, s);
  EXPECT_EQ(s, (std::array<uint8_t, 5>{1, 0, 0, 1, 28}));

  // A status byte set: no protocol question; a format outside the list is not valid.
  antwoorden["85 05 00"] = "00 02 0E 00 00";
  antwoorden["85 06 00"] = "00 00 07 00 00";
  com->IBVraagLocStatus(5, s);
  EXPECT_EQ(s, (std::array<uint8_t, 5>{1, 2, 0, 0, 14}));
  poort->Geschreven.clear();
  com->IBVraagLocStatus(6, s);
  EXPECT_EQ(s[0], 0);
  EXPECT_EQ(Gezonden(), "85 06 00");

  // Refused or unanswered: the record stays as it was.
  antwoorden["85 03 00"] = "0A";
  com->IBVraagLocStatus(3, s);
  EXPECT_EQ(s, (std::array<uint8_t, 5>{1, 0, 1, 0, 28}));
}

TEST_F(P50X, EasyControlTakesAnUnusedLocoIntoUseFirst) {
  Start(6);
  antwoorden[Hex("LC3\r")] = Hex("Unused]");
  antwoorden["80 03 00 00 20"] = "00";
  antwoorden["85 03 00"] = "00 01 1C 00 00";
  std::array<uint8_t, 5> s{};
  com->IBVraagLocStatus(3, s);
  EXPECT_EQ(poort->Schrijfacties, (Regels{"LC3\r", Bytes("80 03 00 00 20"), Bytes("85 03 00")}));
  EXPECT_EQ(s, (std::array<uint8_t, 5>{1, 1, 0, 0, 28}));

  // Other systems leave the answer as it was.
  com->SetDigitaalSysteem(9);
  s.fill(7);
  com->IBVraagLocStatus(3, s);
  EXPECT_EQ(s, (std::array<uint8_t, 5>{7, 7, 7, 7, 7}));
}

TEST_F(P50X, SmallCommands) {
  Start();
  com->IBZetS88Aantal(4);
  com->IBZetS88Aantal(0);
  com->IBZetS88Aantal(32);
  EXPECT_EQ(poort->Geschreven, "se 8\r");

  poort->Geschreven.clear();
  com->IBZetModusTerug();  // the mode was not changed by this component
  com->IBModusGewijzigd = true;
  com->IBZetModusTerug();
  EXPECT_EQ(poort->Geschreven, "ZzA1\r");
  EXPECT_FALSE(com->IBModusGewijzigd);

  antwoorden["99"] = "06";
  com->IBControleerFout();
  EXPECT_TRUE(vanger.Bevat("De 'power' is uit!"));
}

TEST_F(P50X, DetectionFindsTheRateAndTheMode) {
  Start();
  com->IBGevonden = false;
  com->IBGemengd = true;
  // A mixed-mode interface at 9600: the probe 0xC4 gives two s88 bytes there only.
  int ibBaud = 9600;
  poort->Antwoorder = [this, &ibBaud](const std::string& o) -> std::string {
    if (poort->Instellingen.Baud != ibBaud) return {};
    if (o == B(0xC4)) return B(0) + B(0);
    if (o == "xB2400\r") {
      ibBaud = 2400;
      return "Ok]";
    }
    if (o == "x" + B(0xA4) + B(26) + B(0)) return B(0) + B(1);
    if (o == "x" + B(0xA4) + B(1) + B(0)) return B(0) + B(2);
    if (o == "X\r") return "ab";
    if (o == "xRT10\r") return "RS-232 CTS on]";
    return {};
  };
  EXPECT_TRUE(com->IBDetecteer());
  EXPECT_TRUE(com->IBGevonden);
  EXPECT_TRUE(com->IBGemengd);
  EXPECT_TRUE(com->IBBinair);
  EXPECT_FALSE(com->IBBaudVast);  // special option 26 reads 1
  EXPECT_EQ(com->IBBaudIngesteld, 9600);
  // The rate the port had is set on the interface and the port follows.
  EXPECT_EQ(poort->Instellingen.Baud, 2400);
  EXPECT_EQ(teksten, (Regels{"<INFO> Check baudrate 2400", "<INFO> Check baudrate 4800", "<INFO> Check baudrate 9600",
                             "<INFO> Gevonden baudrate: 9600", "mixed mode", "<INFO> Wijzig baudrate naar 2400!", "Ok",
                             "RS-232 CTS on"}));
  EXPECT_NE(std::find(poort->Lijnen.begin(), poort->Lijnen.end(), "BRK1"), poort->Lijnen.end());

  // Nothing answers.
  teksten.clear();
  com->IBGevonden = false;
  poort->Antwoorder = {};
  EXPECT_FALSE(com->IBDetecteer());
  EXPECT_EQ(teksten.back(), "<FOUT> geen geldige baudrate gevonden!");
  EXPECT_FALSE(com->IBGevonden);
}

TEST_F(P50X, DetectionSwitchesAP50XOnlyInterfaceToMixedMode) {
  Start();
  com->IBGevonden = false;
  poort->Antwoorder = [](const std::string& o) -> std::string {
    if (o == B(0xC4)) return B(0);
    if (o == "ZzA0\r") return "]";
    if (o.size() == 4 && o[1] == static_cast<char>(0xA4)) return B(0) + B(0);
    if (o == "X\r") return "ab";
    if (o == "xRT10\r") return "rs-232 cts]";
    return {};
  };
  EXPECT_TRUE(com->IBDetecteer());
  EXPECT_TRUE(com->IBModusGewijzigd);
  EXPECT_TRUE(com->IBBaudVast);  // option 26 reads 0
  EXPECT_EQ(poort->Schrijfacties[1], "ZzA0\r");  // without "x": sent before mixed mode
}
