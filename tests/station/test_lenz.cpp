// XpressNet: the byte layouts, the parser fed in chunks, and the send queue
// on a stand-in link (one command outstanding, priorities, repeats, the
// quiet line, a station that stops answering).
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stationhulp.h"
#include "u_centralekoppeling.h"

using namespace ToviComm;
using namespace stationtest;

namespace {

using Regels = std::vector<std::string>;

// ---- Byte layouts ----

TEST(LenzCodering, CommandsOnTheWire) {
  // The frame is the command followed by the XOR of all its bytes: 21 ^ 81 = A0. A command of one
  // byte is therefore sent twice, as in 80 80.
  struct Geval {
    const char* naam;
    std::string opdracht;  // hex, without the XOR byte
    std::string frame;     // hex, as sent
  };
  const TLenzWisselOpdracht w = LenzWisselOpdracht(5, 2, false, false);
  const Geval gevallen[] = {
      {"resume operations", "21 81", "21 81 A0"},
      {"track power off", "21 80", "21 80 A1"},
      {"version request", "21 21", "21 21 00"},
      {"emergency stop", "80", "80 80"},
      {"turnout 22 diverging", Hex(w.Aan), "52 05 8B DC"},
      {"its release", Hex(w.Vrij), "52 05 83 D4"},
      {"loco 1000 state (v3)", Hex(LenzLocInfoOpdracht(1000, 28, true)), "E3 00 C3 E8 C8"},
      {"loco 5 state, 28 steps", Hex(LenzLocInfoOpdracht(5, 28, false)), "A2 05 02 A5"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    EXPECT_EQ(Hex(LenzFrame(Bytes(g.opdracht))), g.frame);
  }
}

// Group and output give the turnout number: group 5, output 2 is 5 * 4 + 2 = 22. The last byte is
// 80, plus 08 to switch on, plus twice the output less one, plus 1 for diverging: 80 + 08 + 02 +
// 01 = 8B. The release is the same byte without the 08, so 83. "MM" turns the lowest bit round.
TEST(LenzCodering, AccessoryOutputsAndTheirRelease) {
  struct Geval {
    uint8_t groep, uitgang;
    bool recht, mm;
    const char* aan;
    const char* vrij;
  };
  const Geval gevallen[] = {
      {5, 2, false, false, "52 05 8B", "52 05 83"},
      {5, 2, true, false, "52 05 8A", "52 05 82"},
      {0, 1, true, false, "52 00 88", "52 00 80"},
      {255, 4, false, false, "52 FF 8F", "52 FF 87"},
      {0, 1, true, true, "52 00 89", "52 00 81"},  // "MM" swaps the sense
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.groep) + "/" + std::to_string(g.uitgang));
    const TLenzWisselOpdracht w = LenzWisselOpdracht(g.groep, g.uitgang, g.recht, g.mm);
    EXPECT_EQ(Hex(w.Aan), g.aan);
    EXPECT_EQ(Hex(w.Vrij), g.vrij);
  }
}

// From address 100 on, the high byte carries C0: 1000 is 03E8 and becomes C3 E8, while 99 goes as
// 00 63. The version 3 request does not mention the steps. The old one ends in 2 for 28 steps, 1
// for 27 and 0 for 14.
TEST(LenzCodering, LocoRequestsByVersionAndSteps) {
  EXPECT_EQ(Hex(LenzLocInfoOpdracht(3, 28, true)), "E3 00 00 03");
  EXPECT_EQ(Hex(LenzLocInfoOpdracht(100, 14, true)), "E3 00 C0 64");
  EXPECT_EQ(Hex(LenzLocInfoOpdracht(5, 27, false)), "A2 05 01");
  EXPECT_EQ(Hex(LenzLocInfoOpdracht(5, 14, false)), "A2 05 00");
  // The answer's address pair decodes back.
  for (uint16_t a : {0, 1, 99, 100, 1000, 9999}) {
    const std::string p = LenzAdresBytes(a);
    EXPECT_EQ(LenzAdresUitBytes(static_cast<uint8_t>(p[0]), static_cast<uint8_t>(p[1])), a);
  }
}

// With 27 or 28 steps the bit of value 10 hex is the lowest bit of the speed: step = 2 * (low four
// bits) + that bit - 3. So 02 gives 1, 12 gives 2 and 1F gives 31 - 3 = 28; results below 1 are
// the stop codes and read as 0. With 14 and 128 steps the step is the code less one, so 7F gives
// 126.
TEST(LenzCodering, SpeedCodesStopAndEmergencyStopReadAsZero) {
  struct Geval {
    uint8_t code, modus, oud, v3;
  };
  const Geval gevallen[] = {
      {0x00, 2, 0, 0},  {0x01, 2, 0, 0},  {0x10, 2, 0, 0},  {0x11, 2, 0, 0},  // stop / emergency stop, 28 steps
      {0x02, 2, 1, 1},  {0x12, 2, 2, 2},  {0x03, 2, 3, 3},  {0x1F, 2, 28, 28}, {0x0A, 1, 17, 17},
      {0x01, 0, 0, 0},  {0x02, 0, 1, 1},  {0x0F, 0, 14, 14},                    // 14 steps
      {0x01, 4, 0, 0},  {0x7F, 4, 28, 126},   // 128 steps (the old form reads 28-step codes)
      {0x05, 3, 7, 5},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.code) + " mode " + std::to_string(g.modus));
    // The old form has five bits for the speed, so 7F arrives as 1F and reads as step 28.
    EXPECT_EQ(LenzSnelheidOud(g.code & 0x1F, g.modus), g.oud);
    EXPECT_EQ(LenzSnelheidV3(g.code, g.modus), g.v3);
  }
}

// ---- The component on a stand-in link ----

struct LenzProef : ::testing::Test {
  // Declared first, so the clock is in place before the component is made and is removed only
  // after it is gone.
  TLopendeKlok klok;
  platform::BerichtVanger vanger;
  // Not owned: the component holds the link and this pointer only looks on. It is null until the
  // component asks for a link, so tests open one before using it.
  platform::TNepVerbinding* poort = nullptr;
  std::unique_ptr<TToviCom> com;
  Regels events;   // "code:d1,d2,d3" (version: "1:" + version)
  Regels teksten;

  LenzProef() {
    com = std::make_unique<TToviCom>([this](platform::TVerbindingSoort) {
      auto v = std::make_unique<platform::TNepVerbinding>();
      poort = v.get();
      return std::unique_ptr<platform::TVerbinding>(std::move(v));
    });
    com->OnLenzDoeIets = [this](TLenzAktie a, uint16_t d1, uint16_t d2, uint8_t d3, double d4) {
      // The version comes as a floating-point number; cutting its text to three characters turns
      // 3.600000 into "3.6".
      events.push_back(a == laVersie ? "1:" + std::to_string(d4).substr(0, 3)
                                     : std::to_string(a) + ":" + std::to_string(d1) + "," + std::to_string(d2) +
                                           "," + std::to_string(d3));
    };
    com->OnLenzAddTekst = [this](const std::string& t) { teksten.push_back(t); };
    com->SetDigitaalSysteem(3);
  }

  void Open() {
    com->OpenVerbinding();
    // Whatever opening the link writes is thrown away, so a test sees only frames of its own
    // commands.
    poort->Schrijfacties.clear();
  }
  void Ontvang(const std::string& hex) { poort->Ontvang(Bytes(hex)); }
  // Works the queue once; the frames written meanwhile.
  Regels Werk() {
    // An empty command adds nothing to the queue and only gives it a turn to send, repeat or drop.
    com->LenzZend("");
    Regels r;
    for (const std::string& s : poort->Schrijfacties) r.push_back(Hex(s));
    poort->Schrijfacties.clear();
    return r;
  }
  // The station reported normal operation.
  void Loopt() {
    // Fed straight to the parser, so it works without an open link too. The event it raises is
    // cleared, so tests count only their own.
    com->LenzSimuleerOntvangst(Bytes("61 01 60"));
    events.clear();
  }
  // The clock moves on by its step at each reading. One reading with a large step lets the time
  // pass; afterwards the step must go back to 1, or every later reading would jump as far.
  void Verstrijk(uint32_t ms) {
    klok.stap = ms;
    u_tick::GeefTickCount();
    klok.stap = 1;
  }
  // The queue holds commands without their XOR byte; that is added on sending, so these texts are
  // shorter than those of Werk.
  Regels Rij() const {
    Regels r;
    for (const std::string& o : com->LenzZendrij) r.push_back(Hex(o));
    return r;
  }
  bool HeeftTekst(const std::string& begin) const {
    for (const std::string& t : teksten)
      if (t.rfind(begin, 0) == 0) return true;
    return false;
  }
};

// What a recorded stream raises, fed whole, byte by byte and in odd chunks.
TEST_F(LenzProef, ParserGivesTheSameEventsHoweverTheBytesArrive) {
  struct Geval {
    const char* naam;
    std::string stroom;
    Regels verwacht;
  };
  // Feedback 05 52 is module 5 + 1 = 6, upper nibble, bits 2. Turnouts start at group * 4 + 1, so
  // group 2 gives 9, and 11 in the upper nibble. In the loco answer 6A the code 0A becomes step 17
  // and the upper bits 60 stay: 96 + 17 = 113.
  const Geval gevallen[] = {
      {"feedback, upper nibble", "42 05 52 15", {"0:6,2,2"}},
      {"two feedback pairs", "44 00 41 01 5C 58", {"0:1,1,1", "0:2,2,12"}},
      {"turnout pair of group 2", "42 02 25 65", {"4:2,9,5"}},
      {"turnouts, upper nibble", "42 02 34 74", {"4:2,11,4"}},
      {"normal operation", "61 01 60", {"7:0,0,0"}},
      {"emergency off", "61 00 61", {"6:0,0,0"}},
      {"emergency stop", "81 00 81", {"6:0,0,0"}},
      {"version 3.6", "63 21 36 00 74", {"1:3.6"}},
      {"loco on hand, 28 steps", "A4 05 6A 03 02 CA", {"2:5,113,3"}},
      {"loco on hand at emergency stop", "A4 05 01 00 02 A2", {"2:5,0,0"}},
      {"unknown header", "75 01 02 03 04 05 74", {}},
      {"garbage before a frame", "00 FF 42 05 52 15", {"0:6,2,2"}},
      {"wrong XOR, then a frame", "42 05 52 16 61 01 60", {"7:0,0,0"}},
      {"two frames", "61 00 61 42 00 43 01", {"6:0,0,0", "0:1,1,3"}},
  };
  for (const Geval& g : gevallen) {
    const std::string bytes = Bytes(g.stroom);
    // Whole, one byte at a time, and in pieces of 3, 1, 5 and 2 bytes, which cut through headers
    // and data alike.
    const std::vector<std::size_t> stukken[] = {{bytes.size()}, std::vector<std::size_t>(bytes.size(), 1), {3, 1, 5, 2}};
    int soort = 0;
    for (const auto& maten : stukken) {
      SCOPED_TRACE(std::string(g.naam) + " / feeding " + std::to_string(soort++));
      // Buffer and synchronising state outlive a feeding, so both are reset; otherwise one feeding
      // could change the outcome of the next.
      com->LenzOntvangst.clear();
      com->LenzSynchroniseren = false;
      events.clear();
      std::size_t p = 0;
      for (std::size_t m : maten) {
        if (p >= bytes.size()) break;
        com->LenzSimuleerOntvangst(bytes.substr(p, m));
        p += m;
      }
      // The odd pieces add up to 11 bytes; a longer stream gets its rest in one go.
      if (p < bytes.size()) com->LenzSimuleerOntvangst(bytes.substr(p));
      EXPECT_EQ(events, g.verwacht);
      // Nothing may stay behind, also after garbage or an unknown header, or it would end up in
      // front of the next frame.
      EXPECT_EQ(Hex(com->LenzOntvangst), "");
    }
  }
}

TEST_F(LenzProef, WrongXorSynchronisesOnTheNextFrameAndCountsTheLoss) {
  com->LenzTekstFilter = 8192;
  com->LenzSimuleerOntvangst(Bytes("42 05 52 99"));
  EXPECT_TRUE(com->LenzSynchroniseren);
  EXPECT_TRUE(HeeftTekst("- Error: XOR-byte klopt niet"));
  // A byte that is no header, and a header with a wrong XOR, are dropped.
  com->LenzSimuleerOntvangst(Bytes("07 61 01 61"));
  // 61 01 needs 60 as its XOR, so this frame is no proof of being in step again, although its
  // header is a good one.
  EXPECT_TRUE(events.empty());
  com->LenzSimuleerOntvangst(Bytes("61 01 60"));
  EXPECT_FALSE(com->LenzSynchroniseren);
  EXPECT_EQ(events, Regels{"7:0,0,0"});
  // The loss is the four bytes of the first frame plus the four of 07 61 01 61.
  EXPECT_TRUE(HeeftTekst("- Gesynchroniseerd: 8 input bytes zijn verloren gegaan!"));
}

TEST_F(LenzProef, A78HeaderIsReadAsA76FrameWithoutItsXor) {
  com->Lenz78to76 = true;
  // 4E announces 14 data bytes, but is read as six pairs and one closing byte. That FF is not the
  // XOR of the frame and is accepted all the same.
  com->LenzSimuleerOntvangst(Bytes("4E 00 41 00 52 01 42 01 53 02 44 02 55 FF"));
  EXPECT_EQ(events, (Regels{"0:1,1,1", "0:1,2,2", "0:2,1,2", "0:2,2,3", "0:3,1,4", "0:3,2,5"}));
  // Without the setting the same bytes are a 16-byte frame with a wrong XOR.
  com->Lenz78to76 = false;
  events.clear();
  // Now 4E stands for 1 + 14 + 1 = 16 bytes, so two more are needed before the parser can judge
  // the frame.
  com->LenzSimuleerOntvangst(Bytes("4E 00 41 00 52 01 42 01 53 02 44 02 55 FF 00 00"));
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(com->LenzSynchroniseren);
}

TEST_F(LenzProef, LiUsbPrefixesAreDroppedAndSent) {
  com->LenzLiUsb = true;
  // The second prefix is split over two receptions: its FF ends this one and its FD opens the
  // next. The parser has to hold on to a lone FF until it knows what follows.
  com->LenzSimuleerOntvangst(Bytes("FF FE 61 01 60 FF"));
  com->LenzSimuleerOntvangst(Bytes("FD 42 05 52 15"));
  EXPECT_EQ(events, (Regels{"7:0,0,0", "0:6,2,2"}));
  Open();
  com->LenzZend(B(0x21) + B(0x21));
  // The prefix stays out of the XOR: 21 ^ 21 = 00.
  EXPECT_EQ(Werk(), Regels{"FF FE 21 21 00"});
}

TEST_F(LenzProef, PriorityCommandsOvertakeQueuedOnesOnceTheStationRuns) {
  const std::string loc = Bytes("E4 12 00 03 8A"), wissel = Bytes("52 05 8B"), uit = Bytes("21 80");
  // Before the station runs everything keeps its order.
  com->LenzZend(loc);
  com->LenzZend(uit);
  EXPECT_EQ(Rij(), (Regels{"E4 12 00 03 8A", "21 80"}));
  com->LenzWisZendrij();
  Loopt();
  com->LenzZend(loc);
  com->LenzZend(wissel);
  com->LenzZend(uit);
  com->LenzZend(Bytes("21 21"));
  com->LenzZend(uit);
  // The version request lines up behind the first 21 80, so priority commands keep their own
  // order. The second 21 80 does not join them and goes to the back. Loco and turnout commands
  // stay in the order they were given.
  EXPECT_EQ(Rij(), (Regels{"21 80", "21 21", "E4 12 00 03 8A", "52 05 8B", "21 80"}));
}

// The station confirms with 01 04 05. Until then the sent command keeps its place in the queue and
// blocks the ones behind it.
TEST_F(LenzProef, OneCommandOutstandingUntilItIsAnswered) {
  Open();
  Loopt();
  com->LenzZend(Bytes("E4 12 00 03 8A"));
  com->LenzZend(Bytes("52 05 8B"));
  EXPECT_EQ(Werk(), Regels{"E4 12 00 03 8A 7F"});
  EXPECT_EQ(Werk(), Regels{});  // waits for the answer
  Ontvang("01 04 05");
  EXPECT_EQ(Werk(), Regels{"52 05 8B DC"});
  Ontvang("01 04 05");
  // With an empty queue the call returns false: there is nothing left to send.
  EXPECT_FALSE(com->LenzZend(""));
  EXPECT_TRUE(Werk().empty());
}

// The answer belongs to the command that was sent, not to the head of the queue. Removing the head
// would lose 21 80 unsent and send the loco command again.
TEST_F(LenzProef, AnAnsweredCommandLeavesTheQueueWhereverItStands) {
  Open();
  Loopt();
  com->LenzZend(Bytes("E4 12 00 03 8A"));
  Werk();
  com->LenzZend(Bytes("21 80"));  // overtakes the outstanding loco command
  EXPECT_EQ(Rij(), (Regels{"21 80", "E4 12 00 03 8A"}));
  Ontvang("01 04 05");
  EXPECT_EQ(Rij(), Regels{"21 80"});  // not sent a second time
  EXPECT_EQ(Werk(), Regels{"21 80 A1"});
}

// Before the station runs there is no overtaking, so a waiting loco command also stops the 21 81
// behind it. That is why the second half queues them the other way round.
TEST_F(LenzProef, UntilTheStationRunsOnlyPriorityCommandsLeave) {
  Open();
  com->LenzZend(Bytes("E4 12 00 03 8A"));
  com->LenzZend(Bytes("21 81"));
  EXPECT_EQ(Werk(), Regels{});  // a loco command at the head waits
  com->LenzWisZendrij();
  com->LenzZend(Bytes("21 81"));
  com->LenzZend(Bytes("E4 12 00 03 8A"));
  EXPECT_EQ(Werk(), Regels{"21 81 A0"});
  // Accepted, then the two broadcasts of version 3: the head is done with
  // the second, and the running station lets the loco command go.
  Ontvang("01 04 05");
  Ontvang("61 01 60");
  // The first broadcast is taken as part of the answer to 21 81 and raises no event; only the
  // second one is reported.
  EXPECT_TRUE(events.empty());
  Ontvang("61 01 60");
  EXPECT_EQ(events, Regels{"7:0,0,0"});
  EXPECT_EQ(Werk(), Regels{"E4 12 00 03 8A 7F"});
}

TEST_F(LenzProef, AnswersMatchTheirRequest) {
  Open();
  Loopt();
  // A feedback request is done by its module's nibble, not by another one.
  com->LenzZend(Bytes("42 05 81"));
  Werk();
  // The same nibble but of module 4, so the request for module 5 stays outstanding.
  Ontvang("42 04 52 14");
  EXPECT_EQ(Rij().size(), 1u);
  Ontvang("42 05 42 05");  // lower nibble
  EXPECT_EQ(Rij().size(), 1u);
  Ontvang("42 05 52 15");
  EXPECT_TRUE(Rij().empty());

  // A version-3 loco request: the answer carries the requested address.
  com->LenzZend(Bytes("E3 00 C3 E8"));
  Werk();
  Ontvang("E4 02 8A 11 00 7D");
  // The answer has no address in it, so 1000 comes from the outstanding request. 8A is forward
  // with code 0A, step 17: 128 + 17 = 145. The last number is mode 2 times 32 plus the function
  // byte 11 hex: 64 + 17 = 81.
  EXPECT_EQ(events.back(), "3:1000,145,81");  // speed 17 forward; mode 2, light and F1
  EXPECT_TRUE(Rij().empty());

  // An old-style request is done by the loco's answer.
  com->LenzCentraleVersie = 2.3;
  com->LenzZend(Bytes("A2 05 02"));
  Werk();
  Ontvang("84 05 41 00 02 C2");
  EXPECT_TRUE(Rij().empty());
}

// The command goes out once and then three more times, each after 301 ms without an answer. The
// turn that drops it sends nothing itself; the next command leaves one turn later.
TEST_F(LenzProef, UnansweredCommandIsRepeatedAFewTimesThenDropped) {
  com->LenzTekstFilter = 8192;
  Open();
  Loopt();
  com->LenzZend(Bytes("52 05 8B"));
  com->LenzZend(Bytes("52 05 83"));
  EXPECT_EQ(Werk(), Regels{"52 05 8B DC"});
  for (int i = 0; i < TToviCom::kLenzMaxHerhalingen; ++i) {
    Verstrijk(301);
    EXPECT_EQ(Werk(), Regels{"52 05 8B DC"});
  }
  // The text must come once per repeat, not for the first sending.
  EXPECT_EQ(std::count(teksten.begin(), teksten.end(), "- !!! wisselopdracht geen reactie; stuur opnieuw !!!"),
            TToviCom::kLenzMaxHerhalingen);
  Verstrijk(301);
  EXPECT_EQ(Werk(), Regels{});  // dropped
  EXPECT_TRUE(HeeftTekst("- !!! geen reactie terug na 3 herhalingen"));
  EXPECT_EQ(Werk(), Regels{"52 05 83 D4"});  // the queue moves on
}

TEST_F(LenzProef, BugOplDropsAtTheFirstTimeOut) {
  Open();
  Loopt();
  // With this setting a time-out brings no repeat, and the next command goes out in the same turn
  // that drops the old one.
  com->LenzBugOpl = 1;
  com->LenzZend(Bytes("52 05 8B"));
  com->LenzZend(Bytes("52 05 83"));
  EXPECT_EQ(Werk(), Regels{"52 05 8B DC"});
  Verstrijk(301);
  EXPECT_EQ(Werk(), Regels{"52 05 83 D4"});
}

TEST_F(LenzProef, StationErrorsRepeatAfterAPause) {
  com->LenzTekstFilter = 8192;
  Open();
  Loopt();
  com->LenzZend(Bytes("52 05 8B"));
  Werk();
  // The station did answer, so the command does not wait for the time-out: 101 ms are enough for
  // the repeat. The pause keeps a busy station from being flooded.
  Ontvang("61 81 E0");  // busy
  EXPECT_EQ(Werk(), Regels{});  // the pause
  Verstrijk(101);
  EXPECT_EQ(Werk(), Regels{"52 05 8B DC"});
  EXPECT_TRUE(HeeftTekst("- !!! wisselopdracht stuur opnieuw !!!"));
  // A PC-link error sends it again too.
  Ontvang("01 01 00");
  Verstrijk(101);
  EXPECT_EQ(Werk(), Regels{"52 05 8B DC"});
  // Not supported: dropped at once.
  Ontvang("61 82 E3");
  EXPECT_TRUE(Rij().empty());
}

// The silence is counted from a send that has had no answer since. Counted from the first send it
// would be 1000 + 1500 ms at the second check and already too long.
TEST_F(LenzProef, SilenceAfterSendingBreaksTheLinkOnce) {
  Open();
  Loopt();
  com->LenzStilteMs = 2000;
  com->LenzZend(Bytes("52 05 8B"));
  Werk();
  Verstrijk(1000);
  Ontvang("01 04 05");  // an answer: the silence starts again with the next send
  com->LenzZend(Bytes("52 05 83"));
  Werk();
  Verstrijk(1500);
  EXPECT_NO_THROW(Werk());
  // 1500 + 600 = 2100 ms, past the limit of 2000. The repeat sent at 1500 ms does not start the
  // count again, otherwise a dead station would never be noticed.
  Verstrijk(600);
  EXPECT_THROW(com->LenzZend(""), platform::EVerbindingsFout);
  // Raised once: the owner closes the link.
  EXPECT_NO_THROW(com->LenzZend(""));
  com->SluitVerbinding();
  EXPECT_FALSE(com->IsVerbonden());
}

// While the other side holds CTS low nothing is written, but the command stays in the queue and
// leaves as soon as the line is released.
TEST_F(LenzProef, HeldCtsSendsNothing) {
  Open();
  Loopt();
  com->LenzZend(Bytes("52 05 8B"));
  poort->ZetCts(false);
  EXPECT_EQ(Werk(), Regels{});
  poort->ZetCts(true);
  EXPECT_EQ(Werk(), Regels{"52 05 8B DC"});
}

// Nothing was opened, so nothing can be sent. Commands still do not pile up: once its time is over
// the head goes, one per turn, and the second command is left.
TEST_F(LenzProef, WithoutALinkTheHeadIsDroppedAfterItsTime) {
  com->LenzZend(Bytes("52 05 8B"));
  com->LenzZend(Bytes("52 05 83"));
  com->LenzZend("");
  EXPECT_EQ(Rij().size(), 2u);
  Verstrijk(301);
  com->LenzZend("");
  EXPECT_EQ(Rij(), Regels{"52 05 83"});
}

TEST_F(LenzProef, TheQuietLineIsKeptBeforeASend) {
  com->LenzTekstFilter = 8192;
  com->LenzIoMin = 20;
  Open();
  Loopt();  // a reception: quiet until 20 ms later
  com->LenzZend(Bytes("52 05 8B"));
  const int64_t voor = u_tick::GeefTickCount();
  EXPECT_EQ(Werk(), Regels{"52 05 8B DC"});
  // The sending turn itself waits out the quiet time. The limit is 15 and not 20 because the clock
  // has already moved on a little since the reception.
  EXPECT_GE(u_tick::GeefTickCount() - voor, 15);
  EXPECT_TRUE(HeeftTekst("- wacht minimaal 20 msec op io-stilte"));
}

TEST_F(LenzProef, AccessoryQueuesTheLastReleaseFirst) {
  com->LenzTekstFilter = 2048;
  com->LenzFunctieDecoder(5, 2, false);
  // The release is not queued with the command but kept aside, until the next turnout or an
  // explicit release.
  EXPECT_EQ(Hex(com->LenzWisselVrijOpdracht), "52 05 83");
  com->LenzFunctieDecoder(0, 1, true);
  // The release of turnout 22 goes before the new command, so the first output is off before the
  // next one is switched on.
  EXPECT_EQ(Rij(), (Regels{"52 05 8B", "52 05 83", "52 00 88"}));
  com->LenzGeefWisselVrij();
  com->LenzGeefWisselVrij();  // nothing pending any more
  EXPECT_EQ(Rij().back(), "52 00 80");
  EXPECT_EQ(Rij().size(), 4u);
  EXPECT_EQ(teksten, (Regels{"- uit (zet wissel): 22 afbuigend", "- uit (release wissel): 22",
                             "- uit (zet wissel): 1 rechtdoor", "- uit (release wissel): 1"}));
}

// The group must fit in one byte and the output must be 1 to 4. Group 256 would be turnout 256 * 4
// + 1 = 1025, and cut to a byte it would switch group 0 instead. Each refusal gives one error text
// and queues nothing.
TEST_F(LenzProef, AccessoryNumbersOutsideTheBytesAreRefused) {
  std::vector<std::string> fouten;
  com->OnAlgTekst = [&](TAlgAct s, const std::string& t) {
    if (s == aaFout) fouten.push_back(t);
  };
  com->LenzFunctieDecoder(256, 1, true);  // turnout 1025
  com->LenzFunctieDecoder(3, 0, true);
  com->LenzFunctieDecoder(3, 5, true);
  EXPECT_TRUE(Rij().empty());
  EXPECT_EQ(fouten.size(), 3u);
  // The view of the accessory decoders hands them on.
  u_centralekoppeling::TToviKoppeling k(*com);
  k.LenzFunctieDecoder(5, 2, false);
  k.LenzGeefWisselVrij();
  EXPECT_EQ(Rij(), (Regels{"52 05 8B", "52 05 83"}));
}

// Without a link the request is not queued at all, unlike turnout commands. With one, the version
// of the station picks the form: E3 from version 3, A2 for 2.3.
TEST_F(LenzProef, LocoRequestNeedsAnOpenLink) {
  com->LenzLocInfo("28", 5);
  EXPECT_TRUE(Rij().empty());
  Open();
  com->LenzLocInfo("28", 5);
  com->LenzCentraleVersie = 2.3;
  com->LenzLocInfo("28", 5);
  EXPECT_EQ(Rij(), (Regels{"E3 00 00 05", "A2 05 02"}));
}

TEST_F(LenzProef, OtherSystemsAreToldTheRoutinesAreLenzOnly) {
  com->SetDigitaalSysteem(1);
  // Starts filled, to show that the call empties the text instead of leaving it alone.
  std::string tekst = "x";
  EXPECT_EQ(com->GetLenzVersie(), 0);
  com->GetLenzIFVersie(tekst);
  com->LenzLocInfo("28", 3);
  com->LenzFunctieDecoder(1, 1, true);
  EXPECT_EQ(tekst, "");
  EXPECT_TRUE(com->LenzZendrij.empty());
  // One message for each of the four calls.
  EXPECT_EQ(vanger.berichten.size(), 4u);
}

// The text kinds are bits of one number: switching 4 off leaves 8192 standing. Taking the receiver
// away sets the whole filter to 0, so a later receiver starts with no kinds selected.
TEST_F(LenzProef, VersionWithoutALinkIsThreeAndTheTextFilterFollowsItsReceiver) {
  EXPECT_EQ(com->GetLenzVersie(), 3.0);
  com->ZetLenzTekstSoort(4, true);
  com->ZetLenzTekstSoort(8192, true);
  com->ZetLenzTekstSoort(4, false);
  EXPECT_EQ(com->LenzTekstFilter, 8192);
  com->ZetOnLenzAddTekst({});
  EXPECT_EQ(com->LenzTekstFilter, 0);
}

}  // namespace
