// LocoNet on the stand-in link: the message lengths and builders, the step
// tables, the parser fed whole and split, the handlers of every message
// kind, the echo queue, slot requests and the LocoNet mode of an Intellibox.
#include "stationhulp.h"

using namespace ToviComm;
using namespace stationtest;

namespace {
using Regels = std::vector<std::string>;

// The message (hex, without check byte) with its check byte.
std::string Msg(const std::string& hex) {
  std::string r;
  LNVoegControleToe(Bytes(hex), r);
  return r;
}

// A clock that moves on one millisecond with every reading and can jump.
class TSpringKlok {
 public:
  TSpringKlok() {
    u_tick::ZetSysteemTeller([this] { return ++nu; });
  }
  ~TSpringKlok() { u_tick::ZetSysteemTeller({}); }
  TSpringKlok(const TSpringKlok&) = delete;
  TSpringKlok& operator=(const TSpringKlok&) = delete;
  uint32_t nu = 1000;
};

// An Intellibox whose P50X side is scripted: its serial data and the text
// commands it is sent.
class TIntellibox : public TToviCom {
 public:
  using TToviCom::TToviCom;
  bool Gegevens = true;
  std::string Versie = "1.500", Serie = "12345";
  Regels Opdrachten;
  std::string RT10Antwoord = "RS-232 CTS aan";
  bool Merk = false;
  int Terug = 0;

  bool LNSerieGegevens(std::string& versie, std::string& serie) override {
    versie = Versie;
    serie = Serie;
    return Gegevens;
  }
  void IBZend(const std::string& opdracht, const std::string&, bool, std::string& antwoord) override {
    Opdrachten.push_back(opdracht);
    antwoord = opdracht == "RT10" ? RT10Antwoord : std::string();
  }
  bool LNLeesModusMerk() override { return Merk; }
  void LNZetModusMerk() override { Merk = true; }
  void LNZetModusTerug() override {
    ++Terug;
    Merk = false;
  }
};

struct LocoNet : ::testing::Test {
  TSpringKlok klok;
  platform::BerichtVanger vanger;
  platform::TNepVerbinding* poort = nullptr;
  TIntellibox com{[this](platform::TVerbindingSoort) {
    auto v = std::make_unique<platform::TNepVerbinding>();
    poort = v.get();
    return std::unique_ptr<platform::TVerbinding>(std::move(v));
  }};
  Regels events;   // "<code> d1 d2 d3 d4"
  Regels teksten;  // OnIBAddTekst
  Regels alg;      // "<kind>:<text>"
  Regels log;      // "<kind>:<text>"

  LocoNet() {
    com.OnIBDoeIets = [this](TIBAktie a, uint16_t d1, uint16_t d2, uint16_t d3, uint16_t d4) {
      events.push_back(std::to_string(a) + " " + std::to_string(d1) + " " + std::to_string(d2) + " " +
                       std::to_string(d3) + " " + std::to_string(d4));
    };
    com.OnIBAddTekst = [this](const std::string& t) { teksten.push_back(t); };
    com.OnAlgTekst = [this](TAlgAct s, const std::string& t) { alg.push_back(std::to_string(s) + ":" + t); };
    com.OnCommLogging = [this](TComLog s, const std::string& t) {
      if (s == clFout) log.push_back(t);
    };
    com.SetDigitaalSysteem(14);
    com.OpenVerbinding();
  }

  void Ontvang(const std::string& bytes) { poort->Ontvang(bytes); }
  // The station's slot data of an address in a slot (status byte 0: 28 steps).
  void SlotData(int slot, uint16_t adres, int status = 0, const std::string& id = "00 00") {
    char buf[64];
    std::snprintf(buf, sizeof buf, "E7 0E %02X %02X %02X 00 00 07 00 %02X 00 ", slot, status, adres & 0x7F,
                  (adres >> 7) & 0x7F);
    Ontvang(Msg(std::string(buf) + id));
  }
  void Identiteit() { SlotData(0, 0, 0, "49 42"); }
  // Bytes written since the last call, as hex.
  std::string Geschreven() {
    const std::string r = Hex(poort->Geschreven);
    poort->Geschreven.clear();
    poort->Schrijfacties.clear();
    return r;
  }
  Regels Rij() {
    Regels r;
    for (const std::string& b : com.LNZendrij) r.push_back(Hex(b));
    return r;
  }
};

}  // namespace

// ---- Wire formats ----

TEST(LocoNetFormaat, MessageLengthByOpcode) {
  struct Geval {
    const char* hex;
    std::size_t lengte;
  };
  const Geval gevallen[] = {
      {"81", 2},    {"83 7C", 2},  {"89", 2},    {"A0", 4},       {"B2", 4},     {"BF", 4},    {"D4", 6},
      {"E7 0E", 14}, {"EF 0E", 14}, {"ED 0B", 11}, {"ED 0F", 15},   {"E5 10", 16},
      {"E7", 2},     // only the opcode: one more than there is
      {"E7 04", 0},  // slot data shorter than 14 bytes starts nothing
      {"E7 10", 0}, {"E7 8E", 0}, {"ED 82", 0}, {"E5 03", 0},  // bit 7 in the length, or below the minimum
      {"80", 0},    {"84", 0},    {"B1", 0},    {"05", 0},     {"5D", 0},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(LNBerichtLengte(Bytes(g.hex)), g.lengte) << g.hex;
  EXPECT_EQ(LNBerichtLengte(Bytes("00 83 7C"), 1), 2u);
  EXPECT_EQ(LNBerichtLengte("", 0), 0u);
}

TEST(LocoNetFormaat, SwitchAndSlotRequests) {
  struct Geval {
    std::string bericht, hex;
  };
  const Geval gevallen[] = {
      {LNWisselBericht(200, false, true), "B0 47 11 19"},
      {LNWisselBericht(200, false, false), "B0 47 01 09"},
      {LNWisselBericht(1, true, true), "B0 00 30 7F"},
      {LNWisselBericht(2048, true, false), "B0 7F 2F 1F"},
      {LNSlotVraagBericht(3), "BF 00 03 43"},
      {LNSlotVraagBericht(1000), "BF 07 68 2F"},
  };
  for (const Geval& g : gevallen) {
    std::string volledig;
    LNVoegControleToe(g.bericht, volledig);
    EXPECT_EQ(Hex(volledig), g.hex);
  }
}

TEST(LocoNetFormaat, RawSpeedToStep) {
  struct Geval {
    uint8_t snelheid, stappen, stap;
  };
  const Geval gevallen[] = {
      {0, 28, 0},    {1, 28, 0},    {2, 28, 1},   {124, 28, 28}, {127, 28, 28}, {60, 128, 13}, {127, 128, 28},
      {60, 14, 7},   {124, 14, 14}, {123, 14, 13}, {125, 15, 15}, {124, 15, 14}, {121, 27, 27}, {124, 31, 31},
      {127, 5, 5},   {127, 0, 0},
      // Step counts from the wire that have no table of their own read the
      // 14-step table no further than its end.
      {127, 200, 14}, {127, 20, 14},
  };
  for (const Geval& g : gevallen)
    EXPECT_EQ(LNSnelheidNaarStap(g.snelheid, g.stappen), g.stap) << int(g.snelheid) << "/" << int(g.stappen);
}

TEST(LocoNetFormaat, EveryStepSentComesBackAsThatStep) {
  // The loco command sends a step as its threshold; the receive side must
  // read the same tables.
  for (uint8_t stappen : {14, 15, 27, 28, 31})
    for (uint8_t stap = 0; stap <= stappen; ++stap)
      EXPECT_EQ(LNSnelheidNaarStap(LNStapDrempels(stappen, stap), stappen), stap) << int(stappen) << ":" << int(stap);
}

// ---- Parser ----

TEST_F(LocoNet, StreamGivesTheSameReportsWholeByteByByteAndInOddSplits) {
  const std::string stroom = Msg("83") + Msg("B2 00 10") + Msg("B2 00 30") + Msg("B0 47 31") + Msg("B2 7F 2F") +
                             Msg("E5 10 00 00 00 11 60 02 00 00 00 00 40 00 00") + Msg("82");
  const Regels verwacht_begin = {"17 0 0 0 0", "1 101 1 0 0", "1 102 1 0 0", "15 200 1 1 0", "1 25616 0 0 0"};
  for (std::size_t stuk : {stroom.size(), std::size_t{1}, std::size_t{3}, std::size_t{5}, std::size_t{7}}) {
    events.clear();
    for (std::size_t i = 0; i < stroom.size(); i += stuk) Ontvang(stroom.substr(i, stuk));
    ASSERT_EQ(events.size(), 5u + 16u + 1u) << "stuk " << stuk;
    EXPECT_EQ(Regels(events.begin(), events.begin() + 5), verwacht_begin) << "stuk " << stuk;
    // The contact report of module 3: contact 1 and 9 from byte 7, the
    // others from bytes 13 and 14.
    EXPECT_EQ(events[5], "1 301 1 0 0");
    EXPECT_EQ(events[6], "1 309 1 0 0");
    EXPECT_EQ(events[7], "1 302 1 0 0");
    EXPECT_EQ(events[8], "1 310 0 0 0");
    EXPECT_EQ(events.back(), "16 0 0 0 0");
    EXPECT_TRUE(com.LNRestant.empty());
    EXPECT_EQ(com.LNOnvolledigTot, 0);
  }
  EXPECT_FALSE(com.StroomAan);
}

TEST_F(LocoNet, GarbageBadChecksAndShortLengthsAreSkippedAndParsingResynchronises) {
  // Bytes that start nothing, a message with a wrong check byte, slot data
  // whose length byte says 4 (with a valid check: 'E7 04 01 1D'), a length
  // with bit 7 set; then a sensor report that must come through once.
  Ontvang(Bytes("05 80 84 B1 B2 00 10 00") + Bytes("E7 04 01 1D") + Bytes("E5 90 00") + Msg("B2 00 10"));
  EXPECT_EQ(events, (Regels{"1 101 1 0 0"}));
  EXPECT_EQ(teksten, (Regels{"<FOUT> checksum fout in bericht"}));
  EXPECT_TRUE(com.LNRestant.empty());
  // Slot data of the short form were never read as a slot.
  EXPECT_TRUE(com.LNSlots[1].Onbekend);
}

TEST_F(LocoNet, HalfAMessageWaitsHoldsTheQueueAndIsDroppedWhenTheRestNeverComes) {
  com.LNZend(Bytes("83"));
  Ontvang(Msg("B2 00 10").substr(0, 2));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(log, (Regels{"Opdracht nog niet geheel ontvangen"}));
  // While the message is incomplete nothing is sent, noted once.
  com.LNVerwerkZendrij();
  com.LNVerwerkZendrij();
  EXPECT_EQ(Geschreven(), "");
  EXPECT_EQ(log.back(), "Mag nog niet zenden; bezig met ontvangen");
  EXPECT_EQ(log.size(), 2u);
  // Its rest arrives: it is applied once.
  Ontvang(Msg("B2 00 10").substr(2));
  EXPECT_EQ(events, (Regels{"1 101 1 0 0"}));
  EXPECT_EQ(com.LNOnvolledigTot, 0);

  // Silence mid-message: after the deadline the fragment is dropped and the
  // queue goes on; the fragment is never joined to what comes later.
  events.clear();
  Ontvang(Msg("E5 10 00 00 00 11 60 02 00 00 00 00 40 00 00").substr(0, 9));
  klok.nu += 10001;
  com.LNVerwerkZendrij();
  EXPECT_EQ(Geschreven(), "83 7C");
  EXPECT_TRUE(com.LNRestant.empty());
  Ontvang(Msg("83"));
  EXPECT_EQ(events, (Regels{"17 0 0 0 0"}));
}

TEST_F(LocoNet, AnOverlongMessageIsDroppedByteByByteAndWhatItHidesIsAppliedOnce) {
  // A length of 0x7F waits for 127 bytes; when they are in, the check
  // fails and parsing starts again one byte on.
  std::string lang = Bytes("E5 7F 00") + Msg("B2 00 10");
  lang += std::string(127 - lang.size(), '\x01');
  Ontvang(lang.substr(0, 20));
  EXPECT_TRUE(events.empty());
  Ontvang(lang.substr(20));
  EXPECT_EQ(events, (Regels{"1 101 1 0 0"}));
  EXPECT_TRUE(com.LNRestant.empty());
}

// ---- Handlers ----

TEST_F(LocoNet, MessagesOfOtherDevicesByKind) {
  struct Geval {
    const char* hex;
    Regels events, teksten;
  };
  const Geval gevallen[] = {
      {"81", {}, {"Master busy"}},
      {"83", {"17 0 0 0 0"}, {}},
      {"82", {"16 0 0 0 0"}, {}},
      {"B2 00 10", {"1 101 1 0 0"}, {}},  // contact 1 of module 1
      {"B2 00 20", {"1 102 0 0 0"}, {}},  // bit 5: the even contact
      {"B2 07 00", {"1 115 0 0 0"}, {}},
      {"B2 08 00", {"1 201 0 0 0"}, {}},
      {"B0 47 31", {"15 200 1 1 0"}, {}},
      {"B0 00 00", {"15 1 0 0 0"}, {}},
      {"B5 05 30", {}, {"Slotnr: 5 wijzig status 3"}},
      {"BA 05 05", {}, {"Slotnr: 5 in gebruik"}},
      {"BA 05 06", {}, {"Slotnr verplaats 5 naar 6"}},
      {"B4 3F 00", {}, {}},  // no slot, but no address was asked
      {"BC 00 00", {}, {}},
  };
  for (const Geval& g : gevallen) {
    events.clear();
    teksten.clear();
    Ontvang(Msg(g.hex));
    EXPECT_EQ(events, g.events) << g.hex;
    EXPECT_EQ(teksten, g.teksten) << g.hex;
  }
}

TEST_F(LocoNet, SlotMessagesReportStepsAndFunctionsOfTheSlotsLoco) {
  SlotData(5, 3);
  SlotData(6, 1000, 3);  // 128 steps
  EXPECT_EQ(com.LNSlots[5].Adres, 3);
  EXPECT_EQ(com.LNSlots[5].Stappen, 28);
  EXPECT_EQ(com.LNSlots[6].Adres, 1000);
  EXPECT_EQ(com.LNSlots[6].Stappen, 128);
  struct Geval {
    const char* hex;
    const char* event;
  };
  const Geval gevallen[] = {
      {"A0 05 7C", "3 3 28 0 0"},       {"A0 05 01", "3 3 0 0 0"},        {"A0 06 3C", "3 1000 13 0 0"},
      {"A1 05 35", "4 3 53 0 0"},       {"A2 05 0A", "5 3 10 0 0"},       {"A3 05 03", "6 3 3 0 0"},
      {"D4 20 05 07 30", "7 3 3 0 0"},  {"D4 20 05 05 70", "8 3 7 0 0"},  {"D4 20 05 08 7F", "10 3 127 0 0"},
      {"D4 20 05 09 11", "11 3 17 0 0"}, {"D4 20 05 06 22", "9 3 34 0 0"},
  };
  for (const Geval& g : gevallen) {
    events.clear();
    Ontvang(Msg(g.hex));
    EXPECT_EQ(events, (Regels{g.event})) << g.hex;
  }
  // A step count the loco record got from elsewhere, outside the tables,
  // reads the 14-step table no further than its end.
  events.clear();
  com.IBGeefLocRecord(3).Formaat = 200;
  Ontvang(Msg("A0 05 7F"));
  EXPECT_EQ(events, (Regels{"3 3 14 0 0"}));
  // A slot nobody read, or beyond 119: nothing.
  events.clear();
  Ontvang(Msg("A0 09 7C") + Msg("A0 78 7C") + Msg("D4 20 78 07 30"));
  EXPECT_TRUE(events.empty());
}

TEST_F(LocoNet, OwnEchoesLeaveTheQueueAndOnlySwitchRequestsComeBack) {
  SlotData(5, 3);
  com.LNZend(Bytes("A0 05 7C"));
  com.LNZend(LNWisselBericht(200, false, true));
  com.LNVerwerkZendrij();
  EXPECT_EQ(Geschreven(), "A0 05 7C 26");
  Ontvang(Msg("A0 05 7C"));
  EXPECT_EQ(Rij(), (Regels{"B0 47 11 19"}));
  klok.nu += 10;
  com.LNVerwerkZendrij();
  Ontvang(Msg("B0 47 11"));
  EXPECT_TRUE(com.LNZendrij.empty());
  EXPECT_EQ(events, (Regels{"15 200 0 1 1"}));
}

TEST_F(LocoNet, DccPacketsOnTheBusReportHigherFunctions) {
  struct Geval {
    uint16_t adres;
    std::string data;
    const char* event;
  };
  const Geval gevallen[] = {
      {3, B(0xA5), "6 3 5 0 0"},
      {3, B(0xDE) + B(0x81), "12 3 129 0 0"},
      {1000, B(0xDF) + B(0xFF), "13 1000 255 0 0"},
      {200, B(0xB0), "6 200 0 0 0"},
  };
  for (const Geval& g : gevallen) {
    events.clear();
    std::string volledig;
    LNVoegControleToe(LNDccPakket(g.adres, g.data), volledig);
    Ontvang(volledig);
    EXPECT_EQ(events, (Regels{g.event})) << g.adres;
  }
}

TEST_F(LocoNet, IdentityVersionAndDecoderInformation) {
  Identiteit();
  EXPECT_EQ(com.LNIdentiteit, "IB");
  EXPECT_TRUE(com.LNIdentiteitBekend);
  EXPECT_TRUE(com.IsIntelliboxLN());
  EXPECT_EQ(alg, (Regels{"3:Loconetcentrale ID: \"IB\"", "3:Opvragen versienummer IB"}));
  EXPECT_EQ(Rij(), (Regels{"ED 0F 01 49 42 06 00 08 00 3E 00 00 00 00 27"}));

  alg.clear();
  Ontvang(Msg("E5 10 00 00 00 08 00 00 15 00 00 00 00 00 00"));
  EXPECT_EQ(com.LNVersie, 1500);
  EXPECT_EQ(alg, (Regels{"3:Versienummer IB: 1.500"}));

  // Decoder information of loco 3 in slot 5: an 0x53 decoder has 128 steps.
  SlotData(5, 3);
  Ontvang(Msg("E5 10 00 00 00 0B 00 03 00 53 00 00 00 00 00"));
  EXPECT_EQ(com.LNSlots[5].DecoderSoort, 7);
  EXPECT_EQ(com.LNSlots[5].DecoderStappen, 128);
  ASSERT_TRUE(com.IBLocBekend(3));
  EXPECT_EQ(com.IBGeefLocRecord(3).Formaat, 128);

  // Each kind is read only when the message holds its bytes.
  log.clear();
  Ontvang(Msg("E5 08 00 00 00 08 00"));
  EXPECT_EQ(com.LNVersie, 1500);
  Ontvang(Msg("E5 0A 00 00 00 11 60 02 00"));
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].rfind("Bericht te kort", 0), 0u);
  EXPECT_EQ(events.size(), 0u);
}

TEST_F(LocoNet, ADirectionChangeOnTheIntelliboxAsksForTheSlot) {
  Identiteit();
  SlotData(5, 3);
  com.LNZendrij.clear();
  com.LNKeren = true;
  Ontvang(Msg("ED 0F 01 49 42 15 00 05 0F 00 00 00 00 00"));
  EXPECT_EQ(Rij(), (Regels{"BB 05 00 41"}));
  EXPECT_EQ(alg.back(), "3:Rijrichtings verandering ontvangen; opvragen van slot 5");
  SlotData(5, 3);
  EXPECT_EQ(events, (Regels{"4 3 0 0 0", "5 3 0 0 0"}));
}

// ---- Sending ----

TEST_F(LocoNet, AMessageIsSentAgainUntilItsEchoAndDroppedWithAReportAfterThreeTries) {
  com.LNZend(Bytes("83"));
  com.LNZend(Bytes("82"));
  EXPECT_EQ(Rij(), (Regels{"83 7C", "82 7D"}));
  EXPECT_TRUE(com.LNVerwerkZendrij());
  EXPECT_EQ(Geschreven(), "83 7C");
  com.LNVerwerkZendrij();
  EXPECT_EQ(Geschreven(), "");  // waits for the echo
  for (int keer = 2; keer <= 3; ++keer) {
    klok.nu += 2001;
    com.LNVerwerkZendrij();
    EXPECT_EQ(Geschreven(), "83 7C") << keer;
  }
  klok.nu += 2001;
  com.LNVerwerkZendrij();
  EXPECT_EQ(Geschreven(), "82 7D");
  EXPECT_EQ(teksten, (Regels{"<FOUT> geen echo na 3 pogingen; bericht vervallen: 83 7C"}));
  EXPECT_EQ(Rij(), (Regels{"82 7D"}));
  // Its echo lets the next one go 5 ms later.
  Ontvang(Msg("82"));
  EXPECT_FALSE(com.LNVerwerkZendrij());
  EXPECT_EQ(com.LNPogingen, 0);
}

TEST_F(LocoNet, EveryByteGoesOutOnItsOwnThroughThePort) {
  com.LNZend(LNWisselBericht(200, false, true));
  com.LNVerwerkZendrij();
  EXPECT_EQ(poort->Schrijfacties, (Regels{B(0xB0), B(0x47), B(0x11), B(0x19)}));
}

TEST_F(LocoNet, CtsHeldHoldsTheQueue) {
  com.LNZend(Bytes("83"));
  poort->Gehouden = true;
  com.LNVerwerkZendrij();
  EXPECT_EQ(Geschreven(), "");
  EXPECT_EQ(com.LNPogingen, 0);
  poort->Gehouden = false;
  com.LNVerwerkZendrij();
  EXPECT_EQ(Geschreven(), "83 7C");
}

// A LocoNet interface that does not use the CTS line at all: while the
// handshake is on, a low CTS holds every message (after the check's wait);
// once the main window switched it off, the queue sends whatever CTS says
// and the line's changes are no longer reported.
TEST_F(LocoNet, CtsSwitchedOffTheQueueSendsWhileTheLineStaysLow) {
  std::vector<bool> cts;
  com.OnCTSChange = [&](bool aan) { cts.push_back(aan); };
  poort->ZetCts(false);
  EXPECT_EQ(cts, (std::vector<bool>{false}));
  com.LNZend(Bytes("83"));
  EXPECT_TRUE(com.LNVerwerkZendrij());
  EXPECT_EQ(Geschreven(), "");
  EXPECT_EQ(com.LNPogingen, 0);

  com.SchakelCTSUit();
  EXPECT_FALSE(poort->Instellingen.HardwareHandshake);
  EXPECT_TRUE(com.LNVerwerkZendrij());
  EXPECT_EQ(Geschreven(), "83 7C");
  EXPECT_EQ(com.LNPogingen, 1);
  // The echo takes it off the queue as before.
  Ontvang(Msg("83"));
  EXPECT_TRUE(com.LNZendrij.empty());
  poort->ZetCts(true);
  poort->ZetCts(false);
  EXPECT_EQ(cts.size(), 1u);
}

TEST_F(LocoNet, WithoutAConnectionNothingIsQueued) {
  com.SluitVerbinding();
  com.LNZend(Bytes("83"));
  EXPECT_TRUE(com.LNZendrij.empty());
  EXPECT_FALSE(com.LNVerwerkZendrij());
  EXPECT_EQ(com.LNZendSlotVraag(3, true), 1);
  EXPECT_TRUE(com.LNWissel(5, true, true));
}

TEST_F(LocoNet, ABrokenPortRaisesFromTheQueueWithOrWithoutMessages) {
  poort->Breek("weg");
  EXPECT_THROW(com.LNVerwerkZendrij(), platform::EVerbindingsFout);
  com.LNZend(Bytes("83"));
  EXPECT_THROW(com.LNVerwerkZendrij(), platform::EVerbindingsFout);
}

// ---- Slots ----

TEST_F(LocoNet, SlotRequestGoesStraightOutWithItsCheckByteWhileTheQueueWaits) {
  Identiteit();
  com.LNZendrij.clear();
  Geschreven();
  poort->Leesacties.clear();
  EXPECT_EQ(com.LNVraagLocSlot(3), 1);
  // Written directly, whole with its check byte, and no answer is awaited
  // from the port.
  EXPECT_EQ(Geschreven(), "BF 00 03 43");
  EXPECT_TRUE(poort->Leesacties.empty());
  EXPECT_TRUE(com.LNZendrij.empty());
  EXPECT_FALSE(com.LNIsGereed());
  EXPECT_EQ(com.LNAantalSlotVragen(), 1);

  // Asked again within 500 ms: nothing.
  EXPECT_EQ(com.LNVraagLocSlot(0), 1);
  EXPECT_EQ(Geschreven(), "");

  SlotData(7, 3);
  EXPECT_EQ(com.LNZendSlotVraag(3, true), 7);
  EXPECT_EQ(com.LNVraagLocSlot(0), 0);
  EXPECT_EQ(com.LNAantalSlotVragen(), 0);
  EXPECT_TRUE(com.LNIsGereed());
}

TEST_F(LocoNet, NoFreeSlotRefusesTheAddressForTenSeconds) {
  Identiteit();
  com.LNZendrij.clear();
  EXPECT_EQ(com.LNVraagLocSlot(3), 1);
  Ontvang(Msg("BF 00 03"));  // the echo of the request
  Ontvang(Msg("B4 3F 00"));
  EXPECT_EQ(events, (Regels{"14 3 0 0 0"}));
  EXPECT_EQ(com.LNAantalSlotVragen(), 0);
  EXPECT_EQ(com.LNZendSlotVraag(3, true), 255);
  // A second refusal within the time renews it.
  klok.nu += 6000;
  Ontvang(Msg("B4 3F 00"));
  klok.nu += 6000;
  EXPECT_EQ(com.LNZendSlotVraag(3, true), 255);
  EXPECT_EQ(com.LNGeenSlot.size(), 1u);
  klok.nu += 5000;
  Geschreven();
  EXPECT_EQ(com.LNZendSlotVraag(3, true), 0);
  EXPECT_TRUE(com.LNGeenSlot.empty());
}

TEST_F(LocoNet, EverySlotTakenGivesNoSlot) {
  for (int s = 1; s <= 119; ++s) com.LNSlots[s].Adres = static_cast<uint16_t>(s + 5000);
  EXPECT_EQ(com.LNZendSlotVraag(3, true), 255);
  EXPECT_EQ(com.LNVraagLocSlot(3), 2);
  EXPECT_EQ(com.LNZendSlotVraag(5007, true), 7);
}

TEST_F(LocoNet, ReadyOnlyOnceTheIdentityIsKnownAndAfterOneMoreTest) {
  EXPECT_FALSE(com.LNIsGereed());
  Identiteit();
  EXPECT_FALSE(com.LNIsGereed());
  EXPECT_TRUE(com.LNIsGereed());
  com.LNWisStatus();
  EXPECT_FALSE(com.LNIsGereed());
}

TEST_F(LocoNet, SlotsAreReleasedAfterTheirTimeAndFreedOnRequest) {
  SlotData(7, 3);
  com.ZetLNSlotVrijNa(1);
  std::string resultaat;
  com.Locomotief("LN28", 3, 10, true, true, "", "", resultaat);
  EXPECT_EQ(resultaat, "");
  ASSERT_FALSE(com.LNZendrij.empty());
  EXPECT_EQ(Hex(com.LNZendrij.front()), "BA 07 07 45");
  com.LNZendrij.clear();
  klok.nu += 1001;
  com.LNVerwerkZendrij();
  EXPECT_EQ(Rij(), (Regels{"B5 07 10 5D"}));
  EXPECT_EQ(com.LNSlots[7].VrijOp, u_tick::kNietGewapend);

  com.LNZendrij.clear();
  com.LNGeefSlotVrij(3);
  EXPECT_EQ(Rij(), (Regels{"B5 07 08 45"}));
  EXPECT_EQ(com.LNSlots[7].Adres, 0);
  EXPECT_TRUE(com.LNSlots[7].Onbekend);
}

TEST_F(LocoNet, WithoutAReleaseTimeNoSlotIsReleased) {
  SlotData(7, 3);
  std::string resultaat;
  com.Locomotief("LN28", 3, 10, true, true, "", "", resultaat);
  com.LNZendrij.clear();
  klok.nu += 100000;
  com.LNVerwerkZendrij();
  EXPECT_TRUE(com.LNZendrij.empty());
}

TEST_F(LocoNet, LocoInformationIsAskedOncePerHalfSecond) {
  Identiteit();
  com.LNZendrij.clear();
  com.LNVraagLocInfoIB(200);
  com.LNVraagLocInfoIB(200);
  EXPECT_EQ(Rij(), (Regels{"ED 0F 01 49 42 0D 05 48 00 00 00 00 00 00 57"}));
  klok.nu += 501;
  com.LNVraagLocInfoIB(200);
  EXPECT_EQ(com.LNZendrij.size(), 2u);
  com.LNZendrij.clear();
  com.LNMeldIB();
  EXPECT_EQ(Rij(), (Regels{"ED 0F 01 49 42 01 00 08 00 3E 00 00 00 00 20"}));
}

// ---- Accessories ----

TEST_F(LocoNet, SwitchOnReleasesTheOutputBeforeAndRefusesAddressesOutsideTheRange) {
  EXPECT_TRUE(com.LNWissel(200, false, true));
  EXPECT_EQ(com.WisselVrijAdres, 200);
  EXPECT_TRUE(com.LNWissel(5, true, true));
  EXPECT_EQ(Rij(), (Regels{"B0 47 11 19", "B0 47 01 09", "B0 04 30 7B"}));
  EXPECT_EQ(com.WisselVrijAdres, 5);
  com.LNZendrij.clear();
  for (uint16_t adres : {0, 2049, 4096}) EXPECT_TRUE(com.LNWissel(adres, false, false)) << adres;
  EXPECT_TRUE(com.LNZendrij.empty());
  EXPECT_EQ(alg.size(), 3u);
  EXPECT_EQ(alg[0], "2:Loconet wisseladres 0 bestaat niet (1..2048)");
}

// ---- LocoNet mode of an Intellibox ----

struct LocoNetModus : LocoNet {
  LocoNetModus() {
    com.SetDigitaalSysteem(5);
    com.OpenVerbinding();
  }
};

TEST_F(LocoNetModus, SerialDataDecideWhetherLocoNetModeMayStart) {
  struct Geval {
    bool gegevens;
    const char* versie;
    const char* serie;
    const char* tekst;
  };
  const char* aan = "<INFO> Loconet mode";
  const char* onjuist = "<FOUT> serienummer en/of software versie onjuist voor Loconet!";
  const Geval gevallen[] = {
      {true, "1.500", "12345", aan},
      {true, "1.499", "12345", onjuist},
      {true, "1.100", "2000000001", aan},
      {true, "1.099", "2000000001", onjuist},
      {true, "1.500", "0", onjuist},
      {true, "0.000", "12345", onjuist},
      {true, "1.5a0", "12345", onjuist},
      {true, "1.500", "12 45", onjuist},
      {true, "1.500", "99999999999999999999999", onjuist},
      {true, "", "", onjuist},
      {false, "", "", "<FOUT> Serienummer niet te bepalen. Communicatie via Loconet is hierdoor niet mogelijk!"},
  };
  for (const Geval& g : gevallen) {
    com.LNModus = false;
    teksten.clear();
    com.Opdrachten.clear();
    com.Gegevens = g.gegevens;
    com.Versie = g.versie;
    com.Serie = g.serie;
    com.LNModusAan();
    EXPECT_EQ(teksten, (Regels{g.tekst})) << g.versie << " " << g.serie;
    const bool gestart = std::string(g.tekst) == aan;
    EXPECT_EQ(com.LNModus, gestart) << g.versie << " " << g.serie;
    const Regels opdrachten = gestart ? Regels{"RT255", "&LN$55AA"} : Regels{};
    EXPECT_EQ(com.Opdrachten, opdrachten);
  }
}

TEST_F(LocoNetModus, LeavingSendsTheIntelliboxBackToP50AndItsPromptEndsTheMode) {
  com.LNModusAan();
  ASSERT_TRUE(com.LNModus);
  Identiteit();
  com.LNZendrij.clear();
  com.StroomAan = true;
  com.LNModusUit();
  EXPECT_EQ(Rij(), (Regels{"ED 0F 01 49 42 2E 00 02 50 00 00 00 00 00 6B"}));
  EXPECT_EQ(Hex(com.LNModusVerlaten), "ED 0F 01 49 42 2E 00 02 50 00 00 00 00 00 6B");
  // Its echo is no message; a power-off report is ignored meanwhile.
  Ontvang(com.LNModusVerlaten + Msg("82"));
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(com.StroomAan);
  EXPECT_TRUE(com.LNZendrij.empty());
  teksten.clear();
  com.Opdrachten.clear();
  Ontvang(Bytes("0D 5D 83 7C"));
  EXPECT_FALSE(com.LNModus);
  EXPECT_EQ(com.Opdrachten, (Regels{"RT10"}));
  EXPECT_EQ(teksten, (Regels{"<INFO> P50 mode"}));
  EXPECT_EQ(com.Terug, 1);
  EXPECT_TRUE(events.empty());  // the rest of the buffer is dropped
  // The port's reports no longer reach the LocoNet parser.
  Ontvang(Msg("83"));
  EXPECT_TRUE(events.empty());
}

TEST_F(LocoNet, OnItsOwnPortAPromptIsNoModeChange) {
  Ontvang(Bytes("0D 5D") + Msg("83"));
  EXPECT_EQ(events, (Regels{"17 0 0 0 0"}));
}
