// The HSI-88 feedback interface: the message cutter fed whole, byte by byte
// and in odd splits; registration and state request on the stand-in link;
// then a run against an interface played on a pseudo-terminal.
#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <functional>

#include "nepp50x.h"
#include "stationhulp.h"

using namespace ToviComm;
using namespace stationtest;

namespace {
using Regels = std::vector<std::string>;
using Klok = std::chrono::steady_clock;

// Renders every message as its kind letter plus the payload in hex between brackets, so a whole
// sequence compares as one string. The kind byte and the closing CR are not part of the payload:
// 73 03 0D becomes s[03].
std::string Beschrijf(const std::vector<THSIBericht>& berichten) {
  std::string s;
  for (const THSIBericht& b : berichten) s += std::string(1, b.Soort) + "[" + Hex(b.Inhoud) + "]";
  return s;
}

}  // namespace

// Each row runs through three splits of the same bytes and has to give the same messages and the
// same number of dropped bytes each time.
TEST(HSIBerichten, CutWholeByteByByteAndInOddSplits) {
  // The version text: 39 characters "A" between "v" and the CR.
  std::string versie = "76";
  for (int i = 0; i < 39; ++i) versie += " 41";
  versie += " 0D";
  struct Geval {
    const char* naam;
    std::string bytes;
    std::string berichten;
    // Bytes dropped over all calls together. In the row without CR, 58 stands where the CR
    // belongs, so 6D is dropped, and then 01 05 12 34 58 one by one because none of them starts a
    // message: 6.
    int overgeslagen;
  } gevallen[] = {
      {"state", "6D 01 05 12 34 0D", "m[01 05 12 34]", 0},
      {"registration and change", "73 03 0D 69 02 01 00 01 03 FF 00 0D", "s[03]i[02 01 00 01 03 FF 00]", 0},
      {"empty state", "6D 00 0D", "m[00]", 0},
      {"registration refused", "73 0D 6D 00 0D", "s[]m[00]", 0},
      {"unknown first byte", "5A 73 03 0D", "s[03]", 1},
      // A count above the registered modules would swallow up to 768 bytes.
      {"count too high", "6D FF 05 12 34 0D 73 03 0D", "s[03]", 6},
      {"no CR at the end", "6D 01 05 12 34 58 73 03 0D", "s[03]", 6},
      {"version", versie, "v[" + Hex(std::string(39, 'A')) + "]", 0},
  };

  for (const Geval& g : gevallen) {
    const std::string bytes = Bytes(g.bytes);
    std::vector<std::vector<std::size_t>> delingen = {{bytes.size()}, std::vector<std::size_t>(bytes.size(), 1)};
    std::vector<std::size_t> oneven;
    // Chunks of 2 and 3 bytes in turn, with the last one trimmed to what is left; the step uses
    // the old n before it changes. Six bytes give 2, 3, 1.
    for (std::size_t i = 0, n = 2; i < bytes.size(); i += n, n = n == 2 ? 3 : 2) oneven.push_back(std::min(n, bytes.size() - i));
    delingen.push_back(oneven);
    for (const auto& deling : delingen) {
      std::string ontvangst;
      std::vector<THSIBericht> alle;
      int weg = 0;
      std::size_t p = 0;
      for (std::size_t stuk : deling) {
        // The buffer lives across the chunks: the cutter removes what it has handled and leaves an
        // unfinished message in front, to which the next chunk is appended.
        ontvangst += bytes.substr(p, stuk);
        p += stuk;
        int w = 0;
        for (THSIBericht& b : HSIKnipBerichten(ontvangst, 3, &w)) alle.push_back(b);
        weg += w;
      }
      EXPECT_EQ(Beschrijf(alle), g.berichten) << g.naam << " in " << deling.size() << " chunks";
      EXPECT_EQ(weg, g.overgeslagen) << g.naam << " in " << deling.size() << " chunks";
      EXPECT_EQ(ontvangst, "") << g.naam;
    }
  }
  // An incomplete message waits.
  std::string half = Bytes("69 01 02");
  // Count 01 promises a module number, two data bytes and a CR, but only the number is there.
  // Nothing may be taken from the buffer. The skip counter is optional.
  EXPECT_TRUE(HSIKnipBerichten(half, 3).empty());
  EXPECT_EQ(Hex(half), "69 01 02");
}

namespace {
struct HSI : ::testing::Test {
  TLopendeKlok klok;
  platform::BerichtVanger vanger;
  // Borrowed: com owns the link. The pointer is set when the factory below runs, so it is usable
  // only after that.
  platform::TNepVerbinding* poort = nullptr;
  std::unique_ptr<TToviCom> com;
  Regels events, teksten;
  std::string antwoord;  // the interface's answer to every command (ended by CR)

  HSI() {
    com = std::make_unique<TToviCom>([this](platform::TVerbindingSoort) {
      auto v = std::make_unique<platform::TNepVerbinding>();
      // Taken before the move, which leaves v empty.
      poort = v.get();
      return std::unique_ptr<platform::TVerbinding>(std::move(v));
    });
    com->OnHSIDoeIets = [this](THSIAktie a, uint8_t d1, uint8_t d2, uint8_t d3, const std::string&) {
      events.push_back(std::to_string(a) + " " + std::to_string(d1) + " " + std::to_string(d2) + " " +
                       std::to_string(d3));
    };
    com->OnAlgTekst = [this](TAlgAct s, const std::string& t) { teksten.push_back(std::to_string(s) + ":" + t); };
    com->SetDigitaalSysteem(9);
    com->HSIZetModules(2, 0, 1);
    com->OpenVerbinding();
    // Registration goes out in five separate writes, so only the one ending in CR gets an answer;
    // otherwise a single command would be answered several times. The text is read at each write,
    // so a test can change it halfway.
    poort->Antwoorder = [this](const std::string& o) {
      return !o.empty() && o.back() == '\r' ? Bytes(antwoord) : std::string();
    };
  }
};
}  // namespace

TEST_F(HSI, RegistrationSendsTheChainCountsAndChecksTheAnswer) {
  antwoord = "73 03 0D";
  EXPECT_TRUE(com->InitSysteem());
  // The answer 03 is accepted because it equals the sum of the three chain counts, 2 + 0 + 1.
  EXPECT_EQ(poort->Schrijfacties, (Regels{"s", B(2), B(0), B(1), "\r"}));
  EXPECT_TRUE(com->HSIGemeld);

  // A wrong count: reported, and tried four times.
  poort->Schrijfacties.clear();
  antwoord = "73 02 0D";
  EXPECT_FALSE(com->HSIAanmelden());
  // Four attempts of five writes each.
  EXPECT_EQ(poort->Schrijfacties.size(), 20u);
  EXPECT_EQ(teksten.back(), "2:HSI: aantal modules actief 2. Volgens Zorvalen moet dit zijn 3!");
  EXPECT_FALSE(com->InitSysteem());
  EXPECT_EQ(com->InitFout(), "Geen communicatie met HSI-88 module mogelijk!");
}

TEST_F(HSI, StateAndChangeReports) {
  // A change before any answer counts for nothing.
  poort->Ontvang(Bytes("69 01 05 12 34 0D"));
  EXPECT_TRUE(events.empty());

  antwoord = "6D 01 05 12 34 0D";
  com->HSIMeldStand();
  EXPECT_EQ(poort->Geschreven, "m\r");
  // The data bytes arrive high byte first, but the event carries the low byte first: 12 34 for
  // module 5 becomes 52 (0x34) and 18 (0x12). This answer also opens the way for the change
  // reports below, without a registration.
  EXPECT_EQ(events, (Regels{"0 5 52 18"}));

  // A change split over two deliveries is applied once, when complete.
  events.clear();
  // Two modules are announced, and the cut falls between the two data bytes of module 1.
  poort->Ontvang(Bytes("69 02 01 00"));
  EXPECT_TRUE(events.empty());
  poort->Ontvang(Bytes("FF 03 80 01 0D"));
  EXPECT_EQ(events, (Regels{"0 1 255 0", "0 3 1 128"}));

  // A count beyond the registered modules costs one byte at a time; the
  // report behind it still arrives.
  events.clear();
  poort->Ontvang(Bytes("69 FF 07 00 00 0D 69 01 07 00 01 0D"));
  // The limit of 3 applies to the count byte, so module number 7 itself passes.
  EXPECT_EQ(events, (Regels{"0 7 1 0"}));
  EXPECT_EQ(com->HSIOntvangst, "");

  // A complete version message is recognised and removed, but ends only in a text.
  poort->Ontvang(Bytes("76") + std::string(39, 'x') + "\r");
  EXPECT_EQ(teksten.back(), "4:v niet gedefinieerd!");
}

TEST_F(HSI, StateRequestOnlyForTheHsiSystem) {
  com->SetDigitaalSysteem(5);
  com->HSIMeldStand();
  EXPECT_TRUE(vanger.Bevat("TToviCom.HSIMeldStand alleen van toepassing bij HSI-88 interface"));
  EXPECT_EQ(poort->Geschreven, "");
}

namespace {
struct HSIPoort : ::testing::Test {
  // Declared before com: its path is needed in the constructor body, and it outlives com at
  // teardown.
  TNepHsi88 hsi;
  platform::BerichtVanger vanger;
  TToviCom com;
  Regels events, teksten;

  HSIPoort() {
    // The port name "com6" leads to the pseudo-terminal through this variable, so it has to be set
    // before the port is opened.
    setenv("ZORV_COM6", hsi.Pad().c_str(), 1);
    com.OnHSIDoeIets = [this](THSIAktie a, uint8_t d1, uint8_t d2, uint8_t d3, const std::string&) {
      events.push_back(std::to_string(a) + " " + std::to_string(d1) + " " + std::to_string(d2) + " " +
                       std::to_string(d3));
    };
    com.OnAlgTekst = [this](TAlgAct s, const std::string& t) { teksten.push_back(std::to_string(s) + ":" + t); };
    com.SetDigitaalSysteem(9);
    com.Poort().Instellingen.Poort = "com6";
    com.HSIZetModules(2, 0, 1);
  }
  ~HSIPoort() override {
    // Closing can raise once the interface has vanished, and an exception leaving a destructor
    // would end the whole test program.
    try {
      com.SluitVerbinding();
    } catch (const platform::EVerbindingsFout&) {
    }
    unsetenv("ZORV_COM6");
  }
};
}  // namespace

TEST_F(HSIPoort, RegisterReadTheStateAndReceiveChanges) {
  ASSERT_TRUE(hsi.Gereed());
  hsi.ZetModule(2, 0x00, 0x81);
  com.OpenVerbinding();
  ASSERT_TRUE(com.GetVerbindingOke());
  ASSERT_TRUE(com.InitSysteem()) << com.InitFout();
  // Being the first command received shows that the connection test sent none before it.
  EXPECT_EQ(hsi.Opdrachten()[0], "s" + B(2) + B(0) + B(1) + "\r");

  com.HSIMeldStand();
  ASSERT_TRUE(WachtOp([&] { return events.size() >= 3; }));
  // The state request reports all three registered modules, also those with nothing set. 0x81 is
  // the low byte, hence 129 in front.
  EXPECT_EQ(events, (Regels{"0 1 0 0", "0 2 129 0", "0 3 0 0"}));

  events.clear();
  hsi.ZetModule(3, 0x12, 0x34);
  ASSERT_TRUE(WachtOp([&] { return !events.empty(); }));
  EXPECT_EQ(events, (Regels{"0 3 52 18"}));

  // Garbage and a report with an impossible count on the line: skipped.
  events.clear();
  // 01 and 02 start no message, and count 255 exceeds the 3 registered modules, so this is dropped
  // byte by byte up to the genuine report of module 1.
  hsi.SchrijfRuw(std::string("\x01\x02") + "i" + B(0xFF) + B(1) + "\r");
  hsi.ZetModule(1, 0x00, 0x02);
  ASSERT_TRUE(WachtOp([&] { return !events.empty(); }));
  EXPECT_EQ(events, (Regels{"0 1 2 0"}));
}

TEST_F(HSIPoort, AWrongModuleCountFailsTheStart) {
  ASSERT_TRUE(hsi.Gereed());
  // The interface claims 2 modules while the fixture registered 3.
  hsi.MeldAantal(2);
  com.OpenVerbinding();
  EXPECT_FALSE(com.InitSysteem());
  EXPECT_EQ(com.InitFout(), "Geen communicatie met HSI-88 module mogelijk!");
  ASSERT_FALSE(teksten.empty());
  EXPECT_EQ(teksten.back(), "2:HSI: aantal modules actief 2. Volgens Zorvalen moet dit zijn 3!");
}

TEST_F(HSIPoort, TheInterfaceVanishingRaises) {
  ASSERT_TRUE(hsi.Gereed());
  com.OpenVerbinding();
  ASSERT_TRUE(com.InitSysteem());
  hsi.Verdwijn();
  bool geraised = false;
  const auto tot = Klok::now() + std::chrono::seconds(3);
  // The loss need not show at the first call, so requests and event processing repeat until one of
  // them raises, for at most three seconds.
  while (!geraised && Klok::now() < tot) {
    try {
      com.HSIMeldStand();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } catch (const platform::EVerbindingsFout&) {
      geraised = true;
    }
  }
  EXPECT_TRUE(geraised);
  EXPECT_TRUE(com.IsVerbonden());  // broken, not closed
  // Closing sends nothing to this interface, so it only closes.
  com.SluitVerbinding();
  EXPECT_FALSE(com.IsVerbonden());
}
