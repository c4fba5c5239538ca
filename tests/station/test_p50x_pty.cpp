// The P50X family on a real serial port: an Intellibox played on a
// pseudo-terminal. A whole run (detection, power, loco, accessory with
// release, feedback), then the interface misbehaving. Every wait is bounded.
#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <functional>

#include "nepp50x.h"
#include "stationhulp.h"

using namespace ToviComm;
using namespace stationtest;

namespace {
using Klok = std::chrono::steady_clock;
using Regels = std::vector<std::string>;


bool BevatRegelMet(const Regels& regels, const std::string& deel) {
  for (const std::string& r : regels)
    if (r.find(deel) != std::string::npos) return true;
  return false;
}

int64_t MsSindsBegin(Klok::time_point begin) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Klok::now() - begin).count();
}

struct P50XPoort : ::testing::Test {
  TNepP50X centrale;
  platform::BerichtVanger vanger;
  TToviCom com;
  Regels teksten, events;

  P50XPoort() {
    setenv("ZORV_COM8", centrale.Pad().c_str(), 1);
    com.OnIBAddTekst = [this](const std::string& t) { teksten.push_back(t); };
    com.OnIBDoeIets = [this](TIBAktie a, uint16_t d1, uint16_t d2, uint16_t d3, uint16_t d4) {
      events.push_back(std::to_string(a) + " " + std::to_string(d1) + " " + std::to_string(d2) + " " +
                       std::to_string(d3) + " " + std::to_string(d4));
    };
    com.SetDigitaalSysteem(5);
    com.Poort().Instellingen.Poort = "com8";
  }
  ~P50XPoort() override {
    try {
      com.SluitVerbinding();
    } catch (const platform::EVerbindingsFout&) {
    }
    unsetenv("ZORV_COM8");
  }

  // Opens the port and runs the connection test with its detection.
  void Verbind() {
    ASSERT_TRUE(centrale.Gereed());
    com.OpenVerbinding();
    ASSERT_TRUE(com.IsVerbonden());
    ASSERT_TRUE(com.GetVerbindingOke()) << vanger.Teksten();
    ASSERT_TRUE(com.IBGevonden);
  }
};
}  // namespace

TEST_F(P50XPoort, RunDetectPowerLocoAccessoryAndFeedback) {
  Verbind();
  EXPECT_TRUE(com.IBGemengd);
  EXPECT_TRUE(com.IBBinair);
  EXPECT_TRUE(BevatRegelMet(teksten, "<INFO> Gevonden baudrate: 2400"));
  EXPECT_TRUE(BevatRegelMet(teksten, "mixed mode"));
  EXPECT_TRUE(BevatRegelMet(teksten, "RS-232 CTS 10"));
  EXPECT_TRUE(com.GetVerbindingOke());  // found: the status command answers 0x00

  ASSERT_TRUE(com.SysteemAan());
  EXPECT_TRUE(com.StroomAan);
  EXPECT_TRUE(centrale.Stroom());

  // The loco's state first, so that its commands go out in P50Xb.
  std::array<uint8_t, 5> status{};
  com.IBVraagLocStatus(3, status);
  EXPECT_EQ(status, (std::array<uint8_t, 5>{1, 0, 1, 0, 28}));
  std::string resultaat;
  com.Locomotief("28", 3, 10, true, true, "A1", "", resultaat);
  ASSERT_TRUE(WachtOp([&] { return centrale.Locs().count(3) == 1; }));
  EXPECT_EQ(centrale.Locs()[3].Snelheid, LNStapDrempels(28, 10));
  EXPECT_EQ(centrale.Locs()[3].Stuur, 0xC0 + 0x20 + 0x10 + 0x01);
  EXPECT_TRUE(com.IBVertraagdeLocs().empty());

  // An accessory on, then its release.
  ASSERT_TRUE(com.IBWissel(5, true, true));
  EXPECT_EQ(com.WisselVrijAdres, 5);
  ASSERT_TRUE(com.GeefWisselVrij());
  EXPECT_EQ(com.WisselVrijAdres, 0);
  using W = TNepP50X::TWissel;
  EXPECT_EQ(centrale.Wissels(), (std::vector<W>{{5, true, true}, {5, true, false}}));

  // Feedback and a hand controller's loco report arrive through the poll.
  centrale.ZetBezet(2, 0x81, 0x00);
  centrale.ZetLocEvent(7, 20, true, false);
  EXPECT_TRUE(com.IBLeesEvents());
  EXPECT_EQ(events, (Regels{"2 7 1 1 0", "0 2 129 0 0"}));
  events.clear();
  EXPECT_FALSE(com.IBLeesEvents());  // nothing new
  EXPECT_TRUE(events.empty());

  TIBSerialParam serie;
  com.IBSerialNumbers(serie);
  EXPECT_TRUE(serie.Geldig);
  EXPECT_EQ(serie.Teksten[0], "1.605");
  EXPECT_EQ(serie.Teksten[5], "001234");

  com.SysteemUit();
  EXPECT_FALSE(com.StroomAan);
  EXPECT_FALSE(centrale.Stroom());
  com.SluitVerbinding();
  EXPECT_FALSE(com.IsVerbonden());
  EXPECT_FALSE(com.IBGevonden);
}

TEST_F(P50XPoort, OldP50CommandsGoOutDirectlyInMixedMode) {
  Verbind();
  const std::size_t voor = centrale.Opdrachten().size();
  std::string resultaat;
  com.Locomotief("28", 9, 5, false, true, "", "", resultaat);  // loco state unknown: P50
  // The function command waits out the loco pause in the delayed list.
  EXPECT_FALSE(com.IBVerwerkVertraagdeLocs(true));
  ASSERT_TRUE(WachtOp([&] { return centrale.Opdrachten().size() >= voor + 2; }));
  const Regels opdrachten = centrale.Opdrachten();
  EXPECT_EQ(Hex(opdrachten[voor]), "05 09");
  EXPECT_EQ(Hex(opdrachten[voor + 1]), "40 09");
}

TEST_F(P50XPoort, SilenceMidRecordAppliesOnlyWholeRecordsAndThePollGoesOn) {
  Verbind();
  centrale.ZetBezet(2, 0x81, 0x00);
  centrale.BreekBezetLijstAf();
  const auto begin = Klok::now();
  EXPECT_TRUE(com.IBLeesEvents());
  EXPECT_LT(MsSindsBegin(begin), 2000);
  EXPECT_EQ(events, (Regels{"0 2 129 0 0"}));  // module 9 was cut off: nothing of it

  // The next poll starts clean: only the new report, nothing twice.
  events.clear();
  centrale.ZetBezet(3, 0x00, 0x01);
  EXPECT_TRUE(com.IBLeesEvents());
  EXPECT_EQ(events, (Regels{"0 3 0 1 0"}));
}

TEST_F(P50XPoort, StrayAndEndlessRepliesAreCutOff) {
  Verbind();
  centrale.RommelNaVlaggen("\x33\x44\x55");
  centrale.ZetBezet(4, 0x10, 0x00);
  EXPECT_TRUE(com.IBLeesEvents());
  EXPECT_TRUE(BevatRegelMet(teksten, "<FOUT> Inputbuffer is niet leeg"));
  EXPECT_TRUE(com.IBInvoerNietLeeg);
  EXPECT_EQ(events, (Regels{"0 4 16 0 0"}));

  // A babbling interface: endless lists and texts hold the caller a bounded time.
  centrale.Brabbel();
  events.clear();
  auto begin = Klok::now();
  EXPECT_TRUE(com.IBLeesEvents());
  EXPECT_LT(MsSindsBegin(begin), 4000);
  EXPECT_EQ(events.size(), 128u);
  EXPECT_TRUE(BevatRegelMet(teksten, "<FOUT> Lijst met bezetmeldingen zonder einde afgebroken"));

  begin = Klok::now();
  std::string antwoord;
  com.IBOpdracht("V", "", antwoord);
  EXPECT_LT(MsSindsBegin(begin), 4000);
  EXPECT_LE(antwoord.size(), 512u);
  EXPECT_TRUE(BevatRegelMet(teksten, "<FOUT> Antwoord zonder einde afgebroken"));
}

TEST_F(P50XPoort, UnansweredAndRefusedCommands) {
  Verbind();
  centrale.Zwijg(0xA7);
  EXPECT_FALSE(com.SysteemAan());
  EXPECT_FALSE(com.StroomAan);
  centrale.Zwijg(-1);
  ASSERT_TRUE(com.SysteemAan());

  // Two refusals for a full buffer, then the command is taken.
  std::array<uint8_t, 5> status{};
  com.IBVraagLocStatus(3, status);
  centrale.WeigerLocs(8, 2);
  std::string resultaat;
  com.Locomotief("28", 3, 6, false, true, "", "", resultaat);
  EXPECT_EQ(com.IBVertraagdeLocs().size(), 1u);
  EXPECT_FALSE(com.IBVerwerkVertraagdeLocs(true));
  EXPECT_EQ(centrale.Locs()[3].Snelheid, LNStapDrempels(28, 6));
  EXPECT_TRUE(BevatRegelMet(teksten, "<FOUT> Vertraagd gezonden loc 3"));
}

TEST_F(P50XPoort, TheInterfaceVanishingRaisesAndTheLinkStillCloses) {
  Verbind();
  ASSERT_TRUE(com.SysteemAan());
  centrale.Verdwijn();
  bool geraised = false;
  const auto tot = Klok::now() + std::chrono::seconds(3);
  while (!geraised && Klok::now() < tot) {
    try {
      com.IBLeesEvents();
      com.IBWissel(5, true, true);
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } catch (const platform::EVerbindingsFout&) {
      geraised = true;
    }
  }
  EXPECT_TRUE(geraised);
  EXPECT_TRUE(com.IsVerbonden());  // broken, not closed
  EXPECT_THROW(com.IBLeesEvents(), platform::EVerbindingsFout);
  EXPECT_THROW(com.SluitVerbinding(), platform::EVerbindingsFout);
  EXPECT_FALSE(com.IsVerbonden());
}
