// Massoth: message building, the send queue with its reply wait, the receive
// parser with the extended form, loco records, accessories and the mode
// command, on the stand-in link with a clock the test moves.
#include "stationhulp.h"

using namespace ToviComm;
using namespace stationtest;

namespace {
using Regels = std::vector<std::string>;

// The clock stands still until the test moves it.
class TVasteKlok {
 public:
  TVasteKlok() {
    u_tick::ZetSysteemTeller([this] { return teller_; });
  }
  ~TVasteKlok() { u_tick::ZetSysteemTeller({}); }
  TVasteKlok(const TVasteKlok&) = delete;
  TVasteKlok& operator=(const TVasteKlok&) = delete;
  void Verder(uint32_t ms) { teller_ += ms; }

 private:
  uint32_t teller_ = 5000;
};

struct Massoth : ::testing::Test {
  TVasteKlok klok;
  platform::BerichtVanger vanger;
  platform::TNepVerbinding* poort = nullptr;
  std::unique_ptr<TToviCom> com;
  Regels events, teksten, log;

  Massoth() {
    com = std::make_unique<TToviCom>([this](platform::TVerbindingSoort) {
      auto v = std::make_unique<platform::TNepVerbinding>();
      poort = v.get();
      return std::unique_ptr<platform::TVerbinding>(std::move(v));
    });
    com->OnMassothDoeIets = [this](TMassothActie a, uint16_t d1, uint16_t d2, uint16_t d3) {
      events.push_back(std::to_string(a) + " " + std::to_string(d1) + " " + std::to_string(d2) + " " +
                       std::to_string(d3));
    };
    com->OnAlgTekst = [this](TAlgAct s, const std::string& t) { teksten.push_back(std::to_string(s) + ":" + t); };
    com->OnCommLogging = [this](TComLog s, const std::string& t) {
      if (s == clFout) log.push_back(t);
    };
  }

  // Set up and open; the mode command of the opening is sent and forgotten.
  void Start() {
    com->SetDigitaalSysteem(16);
    com->OpenVerbinding();
    Pomp();
    poort->Schrijfacties.clear();
    teksten.clear();
  }
  // Runs the pump until the queue is empty, moving the clock on 1 ms a call.
  void Pomp(int maal = 2000) {
    for (int i = 0; i < maal && com->MassothVerwerkZendrij(); ++i) klok.Verder(1);
    klok.Verder(1);
    com->MassothVerwerkZendrij();
  }
  Regels Geschreven() {
    Regels r;
    for (const std::string& s : poort->Schrijfacties) r.push_back(Hex(s));
    poort->Schrijfacties.clear();
    return r;
  }
  // Bytes from the station, then one pump call that reads them.
  void Ontvang(const std::string& hex) {
    poort->Invoer += Bytes(hex);
    com->MassothVerwerkZendrij();
  }
};
}  // namespace

TEST(MassothBerichten, Encoder) {
  struct Geval {
    const char* naam;
    std::string bericht;
    const char* hex;
  };
  const std::vector<Geval> gevallen = {
      {"loco drive", MassothBericht(1, B(0x00) + B(0x03) + B(0x85)), "61 E7 00 03 85"},
      {"power on", MassothBericht(16, ""), "10 10"},
      {"mode with status messages", MassothBericht(24, B(1) + B(0) + B(0) + B(0) + B(12)), "B8 B5 01 00 00 00 0C"},
      {"seven data bytes", MassothBericht(2, std::string(7, '\x01')), "E2 E3 01 01 01 01 01 01 01"},
      {"eight data bytes do not fit", MassothBericht(2, std::string(8, '\x01')), ""},
      {"command bits only", MassothBericht(0x3F, ""), "1F 1F"},
      {"loco address 10239", MassothAdresBytes(10239), "27 FF"},
      {"accessory 300 straight on", MassothWisselData(300, true, true), "04 B3"},
      {"accessory 300 diverging off", MassothWisselData(300, false, false), "04 B0"},
      {"accessory 4095", MassothWisselData(4095, false, true), "3F FE"},
      {"CV 1", MassothCVBytes(1), "00 00"},
      {"CV 0", MassothCVBytes(0), "00 00"},
      {"CV 1024", MassothCVBytes(1024), "03 FF"},
      {"CV 257", MassothCVBytes(257), "01 00"},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(Hex(g.bericht), g.hex) << g.naam;
  EXPECT_EQ(MassothXor(""), 0);
}

TEST_F(Massoth, CommandsAreQueuedWithTheirReplyMark) {
  Start();
  com->StroomAan = false;
  com->SysteemAan();
  com->MassothLocReservering(3, true);
  com->MassothLocReservering(3, false);
  com->MassothLeesCV(1);
  com->MassothSchrijfCV(29, 6);
  std::string r;
  com->Locomotief("", 3, 5, false, true, "", "", r);
  const std::string w = TToviCom::kMassothWacht;
  ASSERT_TRUE(com->MassothZendrij);
  const Regels verwacht = {Hex(w + Bytes("10 10")), Hex(w + Bytes("64 F7 00 03 90")), Hex(w + Bytes("64 67 00 03 00")),
                           Hex(w + Bytes("56 56 00 00")), "75 6F 00 1C 06", "61 E7 00 03 85"};
  Regels queue;
  for (const std::string& e : *com->MassothZendrij) queue.push_back(Hex(e));
  // The drive goes first; the function commands follow it.
  ASSERT_GE(queue.size(), verwacht.size());
  queue.resize(verwacht.size());
  EXPECT_EQ(queue, verwacht);
}

TEST_F(Massoth, PumpSendsOneMessageAtATimeAndHoldsForAReply) {
  Start();
  com->MassothZend(16, "");
  com->MassothZend(1, B(0) + B(3) + B(5));
  com->MassothLocReservering(3, true);
  com->MassothZend(2, B(0) + B(3) + B(0x80));

  EXPECT_TRUE(com->MassothVerwerkZendrij());
  EXPECT_EQ(Geschreven(), (Regels{"10 10"}));  // without its reply mark
  // Nothing more while the reply is awaited (500 ms).
  for (int i = 0; i < 10; ++i) {
    klok.Verder(49);
    com->MassothVerwerkZendrij();
  }
  EXPECT_EQ(Geschreven(), Regels{});
  klok.Verder(10);
  com->MassothVerwerkZendrij();
  EXPECT_EQ(Geschreven(), (Regels{"61 67 00 03 05"}));
  // Not twice in one millisecond.
  com->MassothVerwerkZendrij();
  EXPECT_EQ(Geschreven(), Regels{});
  klok.Verder(1);
  com->MassothVerwerkZendrij();
  EXPECT_EQ(Geschreven(), (Regels{"64 F7 00 03 90"}));

  // The station's answer to the reservation ends the wait at once; received
  // bytes go before sending.
  klok.Verder(5);
  Ontvang("20 22 04 05 00 03 00");
  EXPECT_EQ(events, (Regels{"5 3 5 0"}));
  EXPECT_EQ(Geschreven(), Regels{});
  klok.Verder(1);
  EXPECT_FALSE(com->MassothVerwerkZendrij());
  EXPECT_EQ(Geschreven(), (Regels{"62 E1 00 03 80"}));
}

TEST_F(Massoth, WithoutALinkTheQueueEmptiesUnsent) {
  com->SetDigitaalSysteem(16);
  com->SysteemAan();
  com->MassothZend(1, B(0) + B(3) + B(5));
  Pomp();
  EXPECT_TRUE(com->MassothZendrij->empty());
  EXPECT_EQ(poort->Geschreven, "");
  // No reply is awaited from a message never sent.
  EXPECT_EQ(com->MassothAntwoordTot, 0);
}

TEST_F(Massoth, ParserTable) {
  struct Geval {
    const char* naam;
    const char* hex;
    Regels events;
  };
  const std::vector<Geval> gevallen = {
      {"contact 9 occupied", "4B 6F 00 24", {"0 2 1 1"}},
      {"contact 8 free", "4B 6A 00 21", {"0 1 8 0"}},
      {"contact 4095 free", "4B 8B 3F FF", {"0 512 7 0"}},
      {"function 0 from bit 7", "62 E1 00 03 80", {"7 3 0 1"}},
      {"function 3 from bit 5", "62 42 00 03 23", {"7 3 3 1"}},
      {"function 3 off, bit 7 set", "62 E2 00 03 83", {"7 3 3 0"}},
      {"loco drive forward", "61 E7 00 03 85", {"6 3 5 1"}},
      {"loco drive long address backward", "61 BE 27 FF 07", {"6 10239 7 0"}},
      {"hold state from a hand controller", "64 77 00 03 10", {"4 3 1 255"}},
      {"accessory report", "4A FF 04 B1", {"9 300 1 0"}},
      {"power on", "10 10", {"1 0 0 0"}},
      {"power off", "11 11", {"2 0 0 0"}},
      {"refused", "20 22 04 05 00 03 00", {"5 3 5 0"}},
      {"released", "40 41 02 00 03", {"4 3 255 0"}},
      {"programming result", "60 72 02 10 00", {"12 4 0 0"}},
      {"CV value", "60 4D 04 01 02 2A 00", {"11 259 42 0"}},
      {"CV read echo", "56 56 00 00", {}},
      {"extended sub-kind 0 of another length", "00 03 02 01 00", {}},
      {"two messages in one read", "10 10 4B 6F 00 24", {"1 0 0 0", "0 2 1 1"}},
  };
  for (const Geval& g : gevallen) {
    for (int modus = 0; modus < 3; ++modus) {
      Start();
      events.clear();
      const std::string bytes = Bytes(g.hex);
      if (modus == 0) {
        Ontvang(g.hex);
      } else {
        // Byte by byte, or in splits of three.
        const std::size_t stap = modus == 1 ? 1 : 3;
        for (std::size_t i = 0; i < bytes.size(); i += stap) {
          poort->Invoer += bytes.substr(i, stap);
          com->MassothOntvang();
        }
      }
      EXPECT_EQ(events, g.events) << g.naam << " mode " << modus;
      EXPECT_EQ(com->MassothOntvangst, "") << g.naam << " mode " << modus;
    }
  }
}

TEST_F(Massoth, DamagedInputIsSkippedAndParsingResumes) {
  Start();
  // A bad XOR byte: one byte is skipped, the next message is read.
  Ontvang("4B 00 00 24 10 10");
  EXPECT_EQ(events, (Regels{"1 0 0 0"}));
  ASSERT_FALSE(teksten.empty());
  for (const std::string& t : teksten) EXPECT_EQ(t, "2:Massoth: onjuist XOR byte in bericht");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "XOR - ERROR (ontvangst) 75/0 l: 4");

  // An extended header announcing 20 bytes is noise: skipped byte by byte.
  events.clear();
  Ontvang("00 00 14 11 11");
  EXPECT_EQ(events, (Regels{"2 0 0 0"}));

  // An unknown command is named.
  teksten.clear();
  Ontvang("03 03");
  EXPECT_EQ(teksten, (Regels{"4:Mas: maken van header: 3"}));
  EXPECT_EQ(com->MassothOntvangst, "");
}

TEST_F(Massoth, ShortMessagesAndContactZeroAreDropped) {
  Start();
  const std::vector<std::pair<const char*, const char*>> gevallen = {
      {"loco drive with one byte", "21 24 05"},
      {"function with two bytes", "42 40 00 02"},
      {"hold state with two bytes", "44 47 00 03"},
      {"accessory with one byte", "2A 2E 04"},
      {"feedback with one byte", "2B 2F 04"},
      {"release with one byte", "40 40 01 01"},
      {"contact 0", "4B 4B 00 00"},
      {"contact 0 free", "4B 4A 00 01"},
  };
  for (const auto& g : gevallen) {
    log.clear();
    events.clear();
    Ontvang(g.second);
    EXPECT_EQ(events, Regels{}) << g.first;
    EXPECT_EQ(log.size(), 1u) << g.first;
    EXPECT_EQ(com->MassothOntvangst, "") << g.first;
  }
  // What follows is read as usual.
  Ontvang("21 24 05 10 10");
  EXPECT_EQ(events, (Regels{"1 0 0 0"}));
}

TEST_F(Massoth, IncompleteMessageWaitsForItsRest) {
  Start();
  Ontvang("61 E7 00");
  EXPECT_EQ(events, Regels{});
  EXPECT_EQ(Hex(com->MassothOntvangst), "61 E7 00");
  // An extended header without its length byte waits too.
  Ontvang("03 85 40");
  EXPECT_EQ(events, (Regels{"6 3 5 1"}));
  EXPECT_EQ(Hex(com->MassothOntvangst), "40");
  Ontvang("41 02 00 03");
  EXPECT_EQ(events, (Regels{"6 3 5 1", "4 3 255 0"}));
}

TEST_F(Massoth, StatusReports) {
  Start();
  com->StroomAan = true;
  // Version 2.3 from the first status report: the mode command goes again,
  // now with the wish (off).
  com->MassothModus = false;
  com->MassothZendrij->clear();
  Ontvang("00 80 05 C1 22 00 23 45");
  EXPECT_EQ(events, (Regels{"10 1 34 5"}));
  EXPECT_EQ(com->MassothVersie, "2.3");
  EXPECT_EQ(teksten, (Regels{"2:Massoth: softwareversie: 2.3"}));
  ASSERT_EQ(com->MassothZendrij->size(), 1u);
  EXPECT_EQ(Hex(com->MassothZendrij->front()), "B8 B4 00 00 00 00 0C");
  // Later reports keep the version; without bits 6 and 7 nothing is raised.
  events.clear();
  Ontvang("00 F0 05 C1 22 00 53 45");
  Ontvang("00 40 05 01 22 00 23 45");
  EXPECT_EQ(events, (Regels{"10 1 34 5"}));
  EXPECT_EQ(com->MassothVersie, "2.3");
  EXPECT_EQ(com->MassothZendrij->size(), 1u);

  // An emergency stop right after a mode command is the mode switch: text only.
  events.clear();
  teksten.clear();
  com->MassothStuurModus();
  klok.Verder(100);
  Ontvang("00 00 01 01");
  EXPECT_EQ(events, Regels{});
  EXPECT_EQ(teksten, (Regels{"2:Massoth: emergency STOP"}));
  klok.Verder(1);
  Ontvang("00 00 01 01");
  EXPECT_EQ(events, (Regels{"2 0 0 0"}));

  // No emergency: raised only while the power mark is clear.
  events.clear();
  teksten.clear();
  Ontvang("00 01 01 00");
  EXPECT_EQ(events, Regels{});
  com->StroomAan = false;
  Ontvang("00 01 01 00");
  EXPECT_EQ(events, (Regels{"1 0 0 0"}));
  // Reset, update mode and a bus error, with reset packets.
  events.clear();
  teksten.clear();
  Ontvang("00 1F 01 1E");
  EXPECT_EQ(events, (Regels{"3 0 0 0", "3 0 0 0"}));
  EXPECT_EQ(teksten, (Regels{"2:Massoth: send reset packets on main track", "2:Massoth: software reset of the system",
                             "2:Massoth: Central station in update mode",
                             "2:Massoth: Data transmission error on the bus system"}));
  // No events without a receiver, texts still.
  com->OnMassothDoeIets = {};
  events.clear();
  teksten.clear();
  Ontvang("00 01 01 00");
  EXPECT_EQ(teksten, (Regels{"2:Massoth: No emergency condition"}));
}

TEST_F(Massoth, LocoRecords) {
  Start();
  EXPECT_EQ(com->GeefMassothLocStatus(3), 0x00040000u);  // 0, 0, 4, 0
  // The station's state of loco 3: 28 steps, mode 0x09, extra 0x07.
  com->MassothGeefLocRecord(3).Modus = 0x84;
  Ontvang("20 25 08 00 03 09 07 00 00 00 00");
  EXPECT_EQ(events, (Regels{"4 3 255 1"}));
  EXPECT_EQ(com->GeefMassothLocStatus(3), 0x07891C01u);

  // Speed steps: a report of the known count raises nothing.
  events.clear();
  Ontvang("85 80 00 03 01 07");
  EXPECT_EQ(events, Regels{});
  Ontvang("85 83 00 03 02 07");
  EXPECT_EQ(events, (Regels{"8 3 128 0"}));
  EXPECT_EQ(com->MassothGeefLocRecord(3).Stappen, 128);
  // Only six-byte step reports count.
  events.clear();
  Ontvang("65 66 00 03 00");
  EXPECT_EQ(events, Regels{});

  // Sending the steps: 28 and 14 go out with the record's mode and extra.
  com->MassothZendrij->clear();
  com->MassothZetLocStappen("28", 3);
  com->MassothZetLocStappen("14", 5);
  com->MassothZetLocStappen("128", 3);
  com->MassothZetLocStappen("DCC28", 3);
  ASSERT_EQ(com->MassothZendrij->size(), 2u);
  EXPECT_EQ(Hex((*com->MassothZendrij)[0]), "85 08 00 03 89 07");
  EXPECT_EQ(Hex((*com->MassothZendrij)[1]), "85 84 00 05 04 00");
  EXPECT_EQ(com->MassothGeefLocRecord(3).Stappen, 28);
  EXPECT_EQ(com->MassothGeefLocRecord(5).Stappen, 14);

  // The records outlive a change of system.
  com->SetDigitaalSysteem(1);
  EXPECT_EQ(com->MassothGeefLocRecord(3).Stappen, 28);
  EXPECT_FALSE(com->MassothZendrij);
}

TEST_F(Massoth, AccessoryWithRelease) {
  Start();
  EXPECT_TRUE(com->MassothWissel(300, true, true));
  EXPECT_EQ(com->WisselVrijAdres, 300);
  // The next output first switches the previous one off.
  EXPECT_TRUE(com->MassothWissel(7, false, true));
  EXPECT_TRUE(com->GeefWisselVrij());
  EXPECT_EQ(com->WisselVrijAdres, 0);
  Pomp();
  EXPECT_EQ(Geschreven(), (Regels{"4A FD 04 B3", "4A FF 04 B1", "4A 54 00 1E", "4A 56 00 1C"}));

  // Twelve address bits: a larger address would switch another decoder.
  teksten.clear();
  EXPECT_TRUE(com->MassothWissel(4096, true, true));
  EXPECT_TRUE(com->MassothZendrij->empty());
  EXPECT_EQ(com->WisselVrijAdres, 0);
  EXPECT_EQ(teksten.size(), 1u);
}

TEST_F(Massoth, ModeCommand) {
  Start();
  com->MassothZendrij->clear();
  com->StroomAan = false;
  com->MassothModus = true;
  com->MassothZetModus(false);
  EXPECT_TRUE(com->MassothZendrij->empty());  // power off: stored only
  EXPECT_FALSE(com->MassothModus);
  com->StroomAan = true;
  com->MassothZetModus(false);
  EXPECT_TRUE(com->MassothZendrij->empty());  // unchanged
  // Until the version is known, status messages are asked for anyway.
  com->MassothZetModus(true);
  com->MassothVersie = "2.3";
  com->MassothModus = false;
  com->MassothStuurModus();
  ASSERT_EQ(com->MassothZendrij->size(), 2u);
  EXPECT_EQ(Hex((*com->MassothZendrij)[0]), "B8 B5 01 00 00 00 0C");
  EXPECT_EQ(Hex((*com->MassothZendrij)[1]), "B8 B4 00 00 00 00 0C");
}

TEST_F(Massoth, ALinkErrorRaisesFromThePump) {
  Start();
  com->MassothZend(1, B(0) + B(3) + B(5));
  poort->Breek("weg");
  EXPECT_THROW(com->MassothVerwerkZendrij(), platform::EVerbindingsFout);
  EXPECT_THROW(com->MassothVerwerkZendrij(), platform::EVerbindingsFout);
}
