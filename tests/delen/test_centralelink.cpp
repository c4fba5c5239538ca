// The station link on its own, with a recording stand-in for the rest of the
// program: a set-up of the ports without a port to open, the run records'
// view of the command-station component after it, and the CTS watch fed by
// the component's own event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inifile.h"
#include "../app/runhulp.h"
#include "u_centralelink.h"
#include "u_lok_centrale.h"
#include "u_varia.h"

namespace {

using u_centralelink::TCentraleLink;
using u_centralelink::TPoort;

// Log lines, test-button switches and window lines all land in one list, in call order, so a
// single comparison covers what was reported and also that nothing else was. Only the digital port
// can count as connected, and only while the flag is set.
class LinkOmgeving : public u_centralelink::TCentraleLinkOmgeving {
 public:
  bool verbonden = false;
  std::vector<std::string> gedaan;
  void SchrijfLog(uint32_t, const std::string& Tekst) override { gedaan.push_back("log " + Tekst); }
  bool IsVerbonden(TPoort Poort) override { return Poort == TPoort::Digitaal && verbonden; }
  bool IsNT() override { return true; }
  bool IsHsi88InGebruik() override { return false; }
  bool IsOm32InGebruik() override { return false; }
  void ZetTestKnop(bool Aan) override { gedaan.push_back(Aan ? "testknop aan" : "testknop uit"); }
  bool CentraleVensterOpen() override { return true; }
  void CentraleVensterRegel(uint8_t Soort, const std::string& Tekst) override {
    gedaan.push_back(std::to_string(Soort) + " " + Tekst);
  }
};

// The order of the members matters: the link is constructed with a reference to the environment,
// so that must be declared before it. Both the constructor and the destructor drop the ini file
// and read the communication settings again without it, which keeps one case's settings out of the
// next.
struct LinkOpstelling {
  StandaardInstellingen instellingen;
  LopendeKlok klok{0};
  LinkOmgeving omgeving;
  TCentraleLink link{omgeving};
  LinkOpstelling() {
    u_varia::IniFile.reset();
    TCentraleLink::LeesCommInstellingen();
  }
  ~LinkOpstelling() {
    u_varia::IniFile.reset();
    TCentraleLink::LeesCommInstellingen();
  }
};

TEST(Centralelink, ASetUpWithoutAPortFitsTheComponentToItsKindAndOpensNothing) {
  struct Geval {
    uint8_t ingesteld;
    uint8_t intern;  // the component's own number of the kind
  };
  for (const Geval g : {Geval{2, 2}, Geval{4, 3}, Geval{6, 5}, Geval{13, 14}, Geval{15, 16}}) {
    LinkOpstelling l;
    // Assigned after the set-up is built, because its constructor reads the communication settings
    // anew.
    u_varia::IngesteldDigitaalSysteem = g.ingesteld;
    u_varia::DigitaalSysteem = g.ingesteld;
    // Raised beforehand, so that finding it false below proves the set-up lowered it.
    l.link.AutostartBezig = true;
    EXPECT_TRUE(l.link.InitCommPoorten(false)) << int(g.ingesteld);
    EXPECT_EQ(l.link.com_digitaal->DigitaalSysteem(), g.intern) << int(g.ingesteld);
    for (TPoort p : {TPoort::Digitaal, TPoort::Hccm, TPoort::Hsi88, TPoort::Som}) {
      EXPECT_FALSE(l.link.IsVerbonden(p)) << int(g.ingesteld);
      EXPECT_NE(l.link.Koppeling(p), nullptr);
    }
    // The run records ask the same component the set-up fitted.
    EXPECT_EQ(l.link.MaxLocFuncties, l.link.CentraleDiensten().GetMaxLocFuncties("")) << int(g.ingesteld);
    EXPECT_FALSE(l.link.AutostartBezig) << int(g.ingesteld);
    // Compares the whole list: an extra log or window line would fail here too.
    EXPECT_EQ(l.omgeving.gedaan, (std::vector<std::string>{"testknop uit"})) << int(g.ingesteld);
  }
}

TEST(Centralelink, TheComponentsCtsEventArmsTheWatchOnlyForAConnectedLocoNetPort) {
  struct Geval {
    const char* naam;
    uint8_t soort;
    bool verbonden;
    bool controle;
    bool gewapend;
  };
  // Each later row differs from the first in one condition, so every condition is shown to be
  // needed by itself.
  const Geval gevallen[] = {
      {"LocoNet, connected", 13, true, true, true},
      {"LocoNet, not connected", 13, false, true, false},
      {"LocoNet, handshake off", 13, true, false, false},
      {"another kind", 4, true, true, false},
  };
  for (const Geval& g : gevallen) {
    LinkOpstelling l;
    u_varia::IngesteldDigitaalSysteem = g.soort;
    l.omgeving.verbonden = g.verbonden;
    l.link.CtsControle = g.controle;
    // Read before the event, and the exact comparison needs the tick to stand still in between:
    // with t0 at 5000 an armed watch holds 7000.
    const int64_t t0 = u_tick::GeefTickCount();
    l.link.com_digitaal->OnCTSChange(false);
    EXPECT_EQ(l.link.CtsControleMoment, g.gewapend ? t0 + 2000 : u_tick::kNietGewapend) << g.naam;
    // CTS coming back disarms the watch; where it was never armed, it must stay so.
    l.link.com_digitaal->OnCTSChange(true);
    EXPECT_EQ(l.link.CtsControleMoment, u_tick::kNietGewapend) << g.naam;
  }
}

}  // namespace
