// Märklin 6050 / EDiTS (system 2) and EDiTS-Pro (system 8): the byte layouts,
// and the component on a stand-in link (gaps, loco queue, free-loco command,
// turnouts, the one-answer-per-byte exchange, events, hand controllers and
// coach decoders).
#include <algorithm>
#include <functional>

#include "U_basis.h"
#include "stationhulp.h"

using namespace ToviComm;
using namespace stationtest;

namespace {
using Regels = std::vector<std::string>;

// A real component (no recorded routines) on a stand-in link.
struct MarklinProef : ::testing::Test {
  TLopendeKlok klok;
  platform::BerichtVanger vanger;
  platform::TNepVerbinding* poort = nullptr;
  TToviCom com{[this](platform::TVerbindingSoort) {
    auto v = std::make_unique<platform::TNepVerbinding>();
    poort = v.get();
    return std::unique_ptr<platform::TVerbinding>(std::move(v));
  }};
  Regels teksten;                       // "<kind>:<text>"
  std::vector<std::vector<int>> events;  // kind, data1, data2
  std::vector<std::pair<std::string, int64_t>> writes;  // what was written, and when

  void Start(uint8_t systeem) {
    com.SetDigitaalSysteem(systeem);
    com.OpenVerbinding();
    com.OnAlgTekst = [this](TAlgAct s, const std::string& t) { teksten.push_back(std::to_string(s) + ":" + t); };
    com.OnEPDoeIets = [this](TEPAktie a, uint16_t d1, uint16_t d2, uint16_t, uint16_t) {
      events.push_back({a, d1, d2});
    };
  }
  // Every write is noted with its time; EDiTS-Pro answers through antwoord.
  void Noteer(std::function<std::string(const std::string&)> antwoord = {}) {
    poort->Antwoorder = [this, antwoord](const std::string& b) {
      writes.emplace_back(Hex(b), u_tick::GeefTickCount());
      return antwoord ? antwoord(b) : std::string();
    };
  }
  std::string Geschreven() const {
    std::string s;
    for (const auto& w : writes) s += (s.empty() ? "" : " ") + w.first;
    return s;
  }
};

// An EDiTS-Pro unit: the status to command bytes, scripted answers to the rest.
std::function<std::string(const std::string&)> EditsPro(std::map<int, std::deque<int>>* script, bool* gestopt) {
  return [script, gestopt](const std::string& b) {
    const int byte = static_cast<uint8_t>(b[0]);
    auto& rij = (*script)[byte];
    if (!rij.empty()) {
      const int a = rij.front();
      rij.pop_front();
      return a < 0 ? std::string() : B(a);
    }
    return B(*gestopt ? 'A' : 0x40);
  };
}
}  // namespace

TEST(MarklinBytes, CommandLayouts) {
  struct Geval {
    std::string naam, bytes, verwacht;
  };
  const Geval gevallen[] = {
      {"turnout 300 straight", MarklinWisselOpdracht(300, true), "21 2C"},
      {"turnout 255 diverging", MarklinWisselOpdracht(255, false), "22 FF"},
      {"turnout 256 is address byte 0", MarklinWisselOpdracht(256, true), "21 00"},
      {"turnout 1000", MarklinWisselOpdracht(1000, false), "22 E8"},
      {"read hand controller 3", EPHandregelaarOpdracht(true, 3, 0, 0), "29 12 00 00"},
      {"write 12 to controller 3, type 0", EPHandregelaarOpdracht(false, 3, 0, 12), "28 1A 0C 00"},
      {"write 12 to controller 3, type 1", EPHandregelaarOpdracht(false, 3, 1, 12), "28 12 0C 00"},
      {"read controller 8, type 0", EPHandregelaarOpdracht(true, 8, 0, 0), "29 17 00 00"},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(Hex(g.bytes), g.verwacht) << g.naam;

  // Loco values: speeds with light and reverse, functions; nothing else.
  for (int w = 0; w < 256; ++w)
    EXPECT_EQ(MarklinGeldigeLocWaarde(static_cast<uint8_t>(w)), w < 32 || (w >= 64 && w < 80)) << w;
}

TEST(MarklinBytes, CoachDecoderValueAndFunctionDigits) {
  struct Geval {
    std::string functies;
    bool licht, editsPro;
    int waarde;
  };
  const Geval gevallen[] = {
      {"A1B1", false, false, 2}, {"A1", false, false, 15}, {"A1", false, true, 1},
      {"", false, false, 0},     {"", true, false, 16},    {"a1b0c1d1", true, false, 16 + 12},
      {"D1", false, true, 8},    {"A0B0C0D0", true, true, 16}, {"B1", false, false, 1},
  };
  for (const Geval& g : gevallen)
    EXPECT_EQ(EPRijtuigWaarde(g.functies, g.licht, g.editsPro), g.waarde) << g.functies << g.licht << g.editsPro;

  // Functions 1 and 3 on: 3 is on, 2 is not named; a letter at the end or
  // with no digit behind it counts as off.
  EXPECT_EQ(FunctieStand("A1C1", 3), 1);
  EXPECT_EQ(FunctieStand("A1C1", 2), 0);
  EXPECT_EQ(FunctieStand("A1C", 3), 0);
  EXPECT_EQ(FunctieStand("AxC1", 1), 0);
  EXPECT_EQ(FunctieStand("A7", 1), 7);
}

// ---- Märklin ----

TEST_F(MarklinProef, LocoCommandsKeepTheLocoGapThroughTheQueue) {
  Start(2);
  Noteer();
  com.StroomAan = true;
  com.MarklinMintLoc = 60;
  com.MarklinLoc(10, 5);
  com.MarklinLoc(0x4A, 5);  // within the gap: queued
  com.MarklinLoc(12, 6);    // behind it in the queue
  EXPECT_EQ(Geschreven(), "0A 05");
  EXPECT_EQ(com.MarklinRij.size(), 2u);
  EXPECT_TRUE(com.CheckMarklin(true));  // the gap has not passed yet
  EXPECT_EQ(writes.size(), 1u);
  EXPECT_FALSE(com.CheckMarklin(false));
  EXPECT_EQ(Geschreven(), "0A 05 4A 05 0C 06");
  EXPECT_GE(writes[1].second, writes[0].second + 60);
  EXPECT_GE(writes[2].second, writes[1].second + 60);
  EXPECT_EQ(teksten, (Regels{"0:Adres: 5 stuur echt: 10", "0:Adres: 5 stuur echt: 74 (functies)",
                             "0:Adres: 6 stuur echt: 12"}));
  EXPECT_EQ(com.MarklinLaatsteLoc, 6);
}

TEST_F(MarklinProef, TheFreeLocoAddressGetsSpeedZeroOnceAfterASecondIdle) {
  Start(2);
  Noteer();
  com.StroomAan = true;
  com.MarklinLocVrij = 80;
  EXPECT_FALSE(com.CheckMarklin(true));  // no loco driven yet
  com.MarklinLoc(7, 5);
  EXPECT_FALSE(com.CheckMarklin(true));
  EXPECT_EQ(Geschreven(), "07 05");
  U_basis::Wacht(1000, false);
  EXPECT_FALSE(com.CheckMarklin(true));
  U_basis::Wacht(1500, false);
  EXPECT_FALSE(com.CheckMarklin(true));
  EXPECT_EQ(Geschreven(), "07 05 00 50");
  // A function command does not count as driving.
  com.MarklinLoc(0x41, 5);
  U_basis::Wacht(1500, false);
  EXPECT_FALSE(com.CheckMarklin(true));
  EXPECT_EQ(Geschreven(), "07 05 00 50 41 05");
}

TEST_F(MarklinProef, WorkingTheQueueOffIsBounded) {
  struct Geval {
    std::string naam;
    bool stroom, cts;
    int leegMaxMs;
    std::size_t gezonden;
    int maxTicks;
  };
  // With the power off or CTS held nothing can go: the call comes back with
  // the commands still queued instead of trying for ever.
  const Geval gevallen[] = {
      {"power off", false, true, 3000, 0, 10},
      {"CTS held", true, false, 3000, 0, 1100},
      {"time bound", true, true, 210, 4, 300},
      {"all sent", true, true, 3000, 10, 1000},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    com.SetDigitaalSysteem(2);
    com.OpenVerbinding();
    writes.clear();
    Noteer();
    com.MarklinRij.clear();
    for (int i = 0; i < 10; ++i) com.MarklinRij.push_back(B(i) + B(20));
    com.StroomAan = g.stroom;
    poort->Cts = g.cts;
    com.MarklinVolgendeLoc = 0;
    com.MarklinLeegMaxMs = g.leegMaxMs;
    const int64_t begin = u_tick::GeefTickCount();
    EXPECT_EQ(com.CheckMarklin(false), g.gezonden < 10);
    EXPECT_LE(u_tick::GeefTickCount() - begin, g.maxTicks);
    EXPECT_EQ(writes.size(), g.gezonden);
    EXPECT_EQ(com.MarklinRij.size(), 10 - g.gezonden);
  }
}

TEST_F(MarklinProef, LocoCommandsThatWouldReadAsOtherCommandsAreRefused) {
  Start(2);
  Noteer();
  com.StroomAan = true;
  struct Geval {
    int waarde, adres;
    bool gaat;
  };
  const Geval gevallen[] = {{31, 5, true}, {79, 5, true},  {0x20, 5, false}, {0x21, 5, false},
                            {0x60, 5, false}, {80, 5, false}, {0x83, 5, false}, {10, 256, false}};
  for (const Geval& g : gevallen) {
    writes.clear();
    teksten.clear();
    com.MarklinVolgendeLoc = 0;
    com.MarklinLoc(static_cast<uint8_t>(g.waarde), static_cast<uint16_t>(g.adres));
    EXPECT_EQ(writes.size(), g.gaat ? 1u : 0u) << g.waarde << " " << g.adres;
    EXPECT_TRUE(com.MarklinRij.empty());
    if (!g.gaat) {
      ASSERT_EQ(teksten.size(), 1u);
      EXPECT_EQ(teksten[0].substr(0, 2), "2:") << teksten[0];
    }
  }
}

TEST_F(MarklinProef, TurnoutCommandsNeedPowerCtsAndTheTurnoutGap) {
  Start(2);
  Noteer();
  // Nothing energised yet: the switch-off has nothing to do.
  EXPECT_TRUE(com.MarklinWissel(0, true));
  EXPECT_FALSE(com.MarklinWissel(300, true));  // power off
  EXPECT_EQ(writes.size(), 0u);
  com.StroomAan = true;
  EXPECT_TRUE(com.MarklinWissel(300, true));
  EXPECT_FALSE(com.MarklinWissel(0, true));  // within the turnout gap
  U_basis::Wacht(com.MarklinMintWis, false);
  EXPECT_TRUE(com.MarklinWissel(0, true));
  U_basis::Wacht(com.MarklinMintWis, false);
  EXPECT_TRUE(com.MarklinWissel(0, true));  // already off: nothing sent
  poort->Cts = false;
  EXPECT_FALSE(com.MarklinWissel(12, false));
  poort->Cts = true;
  EXPECT_TRUE(com.MarklinWissel(12, false));
  EXPECT_EQ(Geschreven(), "21 2C 20 22 0C");
  EXPECT_EQ(teksten, (Regels{"1:Wisselopdracht 44 rechtdoor", "1:Wisselopdracht: uit", "1:Wisselopdracht 12 afbuigend"}));

  Start(3);
  EXPECT_TRUE(com.MarklinWissel(12, false));
  EXPECT_TRUE(vanger.Bevat("TToviCom.MarklinWissel niet van toepassing!"));
  EXPECT_FALSE(com.CheckMarklin(true));
  EXPECT_TRUE(vanger.Bevat("TToviCom.CheckMarklin alleen van toepassing bij Marklin!"));
}

TEST_F(MarklinProef, ACutShortFeedbackReplyIsNotUsed) {
  Start(2);
  poort->Antwoorder = [](const std::string& b) { return b == B(0x83) ? std::string(5, 'x') : std::string("y"); };
  std::string data = "oud";
  com.VraagBezetmelder(3, 0, true, false, data);
  EXPECT_EQ(data, "");
  com.VraagBezetmelder(3, 0, false, false, data);
  EXPECT_EQ(data, "");
}

// ---- EDiTS-Pro ----

TEST_F(MarklinProef, EditsProExchangePacesAndFollowsTheStopState) {
  Start(8);
  std::map<int, std::deque<int>> script;
  bool gestopt = false;
  Noteer(EditsPro(&script, &gestopt));
  std::string antwoord;
  com.EPZend(B(0x05) + B(0x03) + B(0x24), antwoord);
  EXPECT_EQ(Hex(antwoord), "40 40 40");
  com.EPZend(B(0x21) + B(0x03), antwoord);
  EXPECT_GE(writes[3].second, writes[2].second + com.EPZendPauze);
  EXPECT_TRUE(com.MarklinSolenoideAan);

  // "A" to a command byte: stopped, reported once; answers to data bytes
  // (0xC0 and above) never change the state.
  gestopt = true;
  com.EPZend(B(0xBE), antwoord);
  com.EPZend(B(0x20), antwoord);
  EXPECT_TRUE(com.MarklinSolenoideAan);  // the stopped unit switched nothing
  script[0xC4] = {0x40};
  com.EPZend(B(0xC4), antwoord);
  EXPECT_TRUE(com.EPGestopt);
  gestopt = false;
  com.EPZend(B(0xBE), antwoord);
  EXPECT_EQ(events, (std::vector<std::vector<int>>{{eaStroom, 1, 0}, {eaStroom, 0, 0}}));

  // A missing answer leaves the answer short and fails the connection test.
  script[0xBE] = {-1, 0x42, 0x41};
  EXPECT_FALSE(com.GetVerbindingOke());
  EXPECT_FALSE(com.GetVerbindingOke());
  EXPECT_TRUE(com.GetVerbindingOke());
  EXPECT_TRUE(com.GetVerbindingOke());

  // On a closed link nothing is written, and the pacing still moves on.
  com.SluitVerbinding();
  writes.clear();
  com.EPZend(B(0x20), antwoord);
  EXPECT_EQ(antwoord, "");
  EXPECT_TRUE(writes.empty());
  EXPECT_GT(com.EPVolgendeZend, u_tick::GeefTickCount());
}

TEST_F(MarklinProef, EditsProEventsArePolledAndCapped) {
  Start(8);
  std::map<int, std::deque<int>> script;
  bool gestopt = false;
  Noteer(EditsPro(&script, &gestopt));
  script[0xBE] = {0x05, 0x02};
  script[0xC4] = {0x81};
  script[0xC1] = {0x10};
  com.EPLeesEvents("");
  EXPECT_EQ(Geschreven(), "BE C4 BE C1 BE");
  EXPECT_EQ(events, (std::vector<std::vector<int>>{{eaEvent, 5, 0x81}, {eaEvent, 2, 0x10}}));

  // An event whose data byte does not come is not reported, and the poll ends.
  events.clear();
  script[0xBE] = {0x05, 0x06};
  script[0xC4] = {-1};
  com.EPLeesEvents("");
  EXPECT_TRUE(events.empty());

  // A unit that keeps reporting events holds the poll no longer than the cap.
  writes.clear();
  script.clear();
  script[0xBE] = std::deque<int>(500, 0x07);
  com.EPMaxEvents = 10;
  com.EPLeesEvents("");
  EXPECT_EQ(events.size(), 10u);
  EXPECT_EQ(writes.size(), 20u);

  // Listed modules; 0 and numbers whose request byte would wrap are refused.
  events.clear();
  writes.clear();
  script[0xC0] = {0x11};
  script[0xFF] = {0x22};
  com.EPLeesEvents(B(1) + B(0) + B(64) + B(65));
  EXPECT_EQ(Geschreven(), "C0 FF");
  EXPECT_EQ(events, (std::vector<std::vector<int>>{{eaEvent, 1, 0x11}, {eaEvent, 64, 0x22}}));
  EXPECT_EQ(std::count_if(teksten.begin(), teksten.end(), [](const std::string& t) { return t[0] == '2'; }), 2);

  Start(2);
  com.EPLeesEvents("");
  EXPECT_TRUE(vanger.Bevat("EPLeesEvents is alleen van toepassing bij Edits-Pro!"));
}

TEST_F(MarklinProef, EditsProHandControllers) {
  Start(8);
  std::map<int, std::deque<int>> script;
  bool gestopt = false;
  Noteer(EditsPro(&script, &gestopt));
  script[0x12] = {0x2A};
  script[0x00] = {0x0C, 0b10100001};
  TEPHandregelaar r;
  r.Snelheid = 99;
  com.EPProgrammeerHandregelaar(true, 3, 1, 0, r);
  EXPECT_EQ(Geschreven(), "29 12 00 00");
  EXPECT_TRUE(r.Gelukt);
  EXPECT_EQ(r.Snelheid, 0x2A);
  EXPECT_EQ(r.Adres, 12);
  EXPECT_EQ(r.Status, (std::array<bool, 8>{true, false, false, false, false, true, false, true}));

  // A short answer: not done, and the result reset.
  writes.clear();
  script[0x1A] = {-1};
  com.EPProgrammeerHandregelaar(false, 3, 0, 12, r);
  EXPECT_EQ(Geschreven(), "28 1A 0C 00");
  EXPECT_FALSE(r.Gelukt);
  EXPECT_EQ(r.Adres, 0);
  EXPECT_EQ(r.Status, (std::array<bool, 8>{false, false, false, false, false, true, true, true}));

  writes.clear();
  com.EPProgrammeerHandregelaar(true, 9, 0, 0, r);
  com.EPProgrammeerHandregelaar(true, 0, 0, 0, r);
  EXPECT_TRUE(writes.empty());
}

TEST_F(MarklinProef, CoachDecodersPerSystem) {
  Start(2);
  Noteer();
  com.StroomAan = true;
  com.EPRijtuigDecoder(5, "a1b1", false);
  EXPECT_EQ(Geschreven(), "02 05");
  EXPECT_EQ(teksten.back(), "0:Edits-rijtuigdecoder: 5 snelheid: 2 (xx--)");

  Start(8);
  std::map<int, std::deque<int>> script;
  bool gestopt = false;
  writes.clear();
  Noteer(EditsPro(&script, &gestopt));
  // The cached functions are cleared and the light kept, so the control byte
  // carries the light only.
  TLocFuncStr& c = com.GeefLocFuncStr(5);
  c.Functies = "A1B1";
  com.EPRijtuigDecoder(5, "A1", true);
  EXPECT_EQ(Geschreven(), "11 05 03");
  EXPECT_EQ(com.GeefLocFuncStr(5).Functies, "");

  writes.clear();
  Start(3);
  com.EPRijtuigDecoder(5, "A1", true);
  EXPECT_TRUE(writes.empty());
}
