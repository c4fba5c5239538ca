// The serial ports of the main window: the set-up per command-station kind,
// the baud-rate rules, open failures, the settings that may change while a
// port is open, closing, the settings reader and the CTS watch of LocoNet.
// No real port is used: "commport" 0 sets up without a port, and a port
// whose device does not exist (ZORV_COM<n>) shows the open failures.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>

#include "u_centralelink.h"
#include "inifile.h"
#include "mdihulp.h"
#include "u_f_mdi_centralestappen.h"

namespace {

using u_f_mdi::TPoort;

// A main window whose command-station hooks are replaced by recording ones. The tests steer it
// through the public fields, and the hooks read those fields at the moment of each call, so a
// change takes effect at once.
class PoortMdi : public u_f_mdi::Tf_mdi {
 public:
  // Scripted link state of the command-station port (unset: the component's).
  std::optional<bool> Verbonden;
  bool VensterOpen = false;
  // Each entry is the line's kind as a number, a space and the text, so one comparison checks
  // both, for example "2 CTS: uit".
  std::vector<std::string> Regels;

  // The traffic window's lines recorded, and the command-station port's
  // link state as scripted.
  struct Haken : TCentraleHaken {
    explicit Haken(PoortMdi& m) : TCentraleHaken(m), t(m) {}
    PoortMdi& t;
    // Only the command-station port can be scripted, and only while Verbonden holds a value. The
    // other ports fall through to the base hooks and report their real state.
    bool IsVerbonden(TPoort p) const override {
      if (p == TPoort::Digitaal && t.Verbonden) return *t.Verbonden;
      return TCentraleHaken::IsVerbonden(p);
    }
    bool CentraleVensterOpen() override { return t.VensterOpen; }
    void CentraleVensterRegel(uint8_t soort, const std::string& r) override {
      t.Regels.push_back(std::to_string(soort) + " " + r);
    }
  };
  PoortMdi() { ZetCentraleHaken(std::make_unique<Haken>(*this)); }
  // The hooks refer to this object's fields, so they are withdrawn here, while the fields still
  // exist. The base destructor runs after the fields are gone and must not find these hooks.
  ~PoortMdi() override { ZetCentraleHaken(nullptr); }
};

// The communication settings at their defaults (no settings file) around each test.
struct CommStandaard {
  CommStandaard() { Zet(); }
  ~CommStandaard() { Zet(); }
  // Dropping the settings file has to come first: the reader then finds no file and falls back to
  // its defaults. The three values after it are put back by hand.
  static void Zet() {
    u_varia::IniFile.reset();
    u_centralelink::TCentraleLink::LeesCommInstellingen();
    u_varia::SelCheckNood = 250;
    u_varia::IbSleep = 0;
    u_varia::DinLogAll = false;
  }
};

// Members are destroyed in reverse order: the message catcher and the clock go first, then the
// communication settings are reset, and the general settings are restored last.
class Poorten : public ::testing::Test {
 protected:
  StandaardInstellingen instellingen;
  CommStandaard comm;
  LopendeKlok klok{0};
  platform::BerichtVanger vanger;

  // The last argument of setenv replaces a value already in the environment, so a mapping set up
  // on the developer's machine cannot lead these three ports to a real device.
  void SetUp() override {
    // Ports whose device does not exist: opening them fails.
    for (const char* n : {"ZORV_COM3", "ZORV_COM7", "ZORV_COM8"}) setenv(n, "/nonexistent/tty", 1);
  }
  // Sets both kinds directly, without the settings reader that otherwise derives the effective
  // kind from the chosen one (14 gives 6, for example). The caller must pass a pair that belongs
  // together.
  static void Kies(uint8_t ingesteld, uint8_t effectief) {
    u_varia::IngesteldDigitaalSysteem = ingesteld;
    u_varia::DigitaalSysteem = effectief;
  }
};

// Several chosen kinds can share one effective kind: 9 and 14 both run as 6, and 11 and 16 as 10.
// The internal number still tells these apart. Kind 5 is absent from the table because it sets up
// no component and has its own test.
struct Soort {
  uint8_t ingesteld, effectief, intern;
};
// Chosen kind, effective kind, internal system number of the component.
const Soort kSoorten[] = {{0, 0, 1},   {1, 1, 1},   {2, 2, 2},   {3, 3, 4},   {4, 4, 3},   {6, 6, 5},
                          {7, 7, 7},   {8, 8, 8},   {9, 6, 6},   {10, 10, 11}, {11, 10, 12}, {12, 12, 13},
                          {13, 13, 14}, {14, 6, 15}, {15, 15, 16}, {16, 10, 17}};

// The argument true asks for the ports to be opened, yet with "commport" 0 that counts as success:
// the result is true, the port name stays empty and no link exists. The HCCM component gets system
// 4 whatever the main kind is.
TEST_F(Poorten, WithoutAPortEveryKindIsSetUpButNothingIsAssignedOrOpened) {
  for (const Soort& s : kSoorten) {
    SCOPED_TRACE(static_cast<int>(s.ingesteld));
    Kies(s.ingesteld, s.effectief);
    PoortMdi mdi;
    // Set beforehand so that the check further down proves the set-up clears it.
    mdi.Centralelink().AutostartBezig = true;
    EXPECT_TRUE(mdi.CentraleHaken().InitCommPoorten(true));
    EXPECT_EQ(mdi.com_digitaal->DigitaalSysteem(), s.intern);
    EXPECT_EQ(mdi.com_digitaal->Poort().Instellingen.Poort, "");
    EXPECT_FALSE(mdi.com_digitaal->IsVerbonden());
    EXPECT_FALSE(mdi.Centralelink().AutostartBezig);
    EXPECT_EQ(mdi.Centralelink().MaxLocFuncties, mdi.com_digitaal->GetMaxLocFuncties(""));
    EXPECT_EQ(mdi.com_hccm->DigitaalSysteem(), 4);
  }
  // The catcher lives as long as the test, so this one check after the loop covers all kinds.
  EXPECT_EQ(vanger.Teksten(), "");
}

// Kinds 10, 11 and 16 take the Ecos settings into EcosClient, while kind 12 takes the Ddw settings
// into SRCPClient. The port setting is a number but the client holds text, hence "1234". The
// ASSERT lines stop the test before a missing client is dereferenced.
TEST_F(Poorten, TcpKindsTakeHostAndPortFromTheirSections) {
  u_varia::EcosIp = "10.0.0.5";
  u_varia::EcosPoort = 1234;
  u_varia::DdwIp = "10.0.0.6";
  u_varia::DdwPoort = 4444;
  for (const Soort& s : {Soort{10, 10, 11}, Soort{11, 10, 12}, Soort{16, 10, 17}}) {
    Kies(s.ingesteld, s.effectief);
    PoortMdi mdi;
    mdi.CentraleHaken().InitCommPoorten(false);
    ASSERT_TRUE(mdi.com_digitaal->EcosClient);
    EXPECT_EQ(mdi.com_digitaal->EcosClient->Instellingen.Host, "10.0.0.5");
    EXPECT_EQ(mdi.com_digitaal->EcosClient->Instellingen.TcpPoort, "1234");
  }
  Kies(12, 12);
  PoortMdi mdi;
  mdi.CentraleHaken().InitCommPoorten(false);
  ASSERT_TRUE(mdi.com_digitaal->SRCPClient);
  EXPECT_EQ(mdi.com_digitaal->SRCPClient->Instellingen.Host, "10.0.0.6");
  EXPECT_EQ(mdi.com_digitaal->SRCPClient->Instellingen.TcpPoort, "4444");
}

// The main kind needs no component here, so its number stays 0 and the function count is 0. The
// result is false because of the side ports: HSI-88 uses the name already in its component (com8),
// OM32 takes its port from SomCommport1 (7 gives com7). The expected text also fixes the order,
// HSI-88 before OM32.
TEST_F(Poorten, ParallelDecoderKindSetsUpNoComponentAndStillOpensTheSidePorts) {
  Kies(5, 5);
  u_varia::CommPort = 1;
  u_varia::SomCommport1 = 7;
  {
    PoortMdi mdi;
    mdi.Hsi88Actief = 2;
    mdi.Om32Actief = true;
    mdi.com_hsi88->Poort().Instellingen.Poort = "com8";
    EXPECT_FALSE(mdi.CentraleHaken().InitCommPoorten(true));
    EXPECT_EQ(mdi.Centralelink().MaxLocFuncties, 0);
    EXPECT_EQ(mdi.com_digitaal->DigitaalSysteem(), 0);
    EXPECT_EQ(mdi.com_som->DigitaalSysteem(), 10);
    EXPECT_EQ(vanger.Teksten(),
              "Fout bij het openen van compoort (HSI-88 interface)! (com8)\n"
              "Fout bij het openen van compoort (OM32 Serial)! (com7)");
  }
  // Drops the two messages of the first window, so that the empty check at the end speaks for the
  // second window alone.
  vanger.berichten.clear();
  // With "nocommprt" the main link does not count as usable: the side ports stay shut.
  u_varia::NoCommPrt = true;
  PoortMdi mdi;
  mdi.Hsi88Actief = 2;
  mdi.Om32Actief = true;
  EXPECT_TRUE(mdi.CentraleHaken().InitCommPoorten(true));
  EXPECT_EQ(vanger.Teksten(), "");
}

// Three outcomes are covered. A known rate is taken over. An unknown rate gives 2400 plus a
// message for kinds 6 and 9: 1234 yields "Onbekende baudrate: 1234!". Kinds 8 and 15 ignore the
// setting silently and use 9600 and 57600. The TCP kinds still receive the port name com3,
// although their rate is not touched.
TEST_F(Poorten, BaudRateRulesPerKind) {
  struct Geval {
    uint8_t ingesteld, effectief;
    int baudrate;
    int verwacht;
    const char* melding;
  };
  const Geval gevallen[] = {
      {4, 4, 19200, 19200, ""},
      {13, 13, 38400, 38400, ""},
      {0, 0, 115200, 115200, ""},
      {6, 6, 1234, 2400, "Onbekende baudrate: 1234!"},
      {9, 6, 0, 2400, "Onbekende baudrate: 0!"},
      {8, 8, 1234, 9600, ""},    // the component's own rate
      {15, 15, 1234, 57600, ""},
      {10, 10, 1234, 9600, ""},  // TCP: the serial port is left as it was
      {11, 10, 1234, 9600, ""},
      {12, 12, 1234, 9600, ""},
      {16, 10, 1234, 9600, ""},
  };
  u_varia::CommPort = 3;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(static_cast<int>(g.ingesteld));
    // The catcher is shared by all cases, so a message of the previous case would otherwise show
    // up in this comparison.
    vanger.berichten.clear();
    Kies(g.ingesteld, g.effectief);
    u_varia::BaudRate = g.baudrate;
    PoortMdi mdi;
    EXPECT_TRUE(mdi.CentraleHaken().InitCommPoorten(false));
    EXPECT_EQ(mdi.com_digitaal->Poort().Instellingen.Poort, "com3");
    EXPECT_EQ(mdi.com_digitaal->Poort().Instellingen.Baud, g.verwacht);
    EXPECT_FALSE(mdi.com_digitaal->IsVerbonden());
    EXPECT_EQ(vanger.Teksten(), g.melding);
  }
}

// The main port is tried first. When it fails the set-up stops before the HCCM port, even though
// "commport2" is 8 and HccmWisProt is on, so there is one message and not two.
TEST_F(Poorten, AFailedOpenIsReportedWithThePortAndTheHccmPortStaysShut) {
  Kies(4, 4);
  u_varia::CommPort = 3;
  u_varia::CommPort2 = 8;
  u_varia::HccmWisProt = true;
  PoortMdi mdi;
  EXPECT_FALSE(mdi.CentraleHaken().InitCommPoorten(true));
  ASSERT_EQ(vanger.berichten.size(), 1u);
  const std::string& t = vanger.berichten[0].tekst;
  // With start position 0, rfind works as a "starts with" test. The text between the quotes is
  // left unchecked; only the prefix with the port name and the closing characters are fixed.
  EXPECT_EQ(t.rfind("Fout bij het openen van compoort! (com3 \"", 0), 0u) << t;
  EXPECT_EQ(t.substr(t.size() - 2), "\")");
  EXPECT_EQ(vanger.berichten[0].soort, platform::BerichtSoort::Fout);
  EXPECT_FALSE(mdi.com_digitaal->IsVerbonden());
  EXPECT_FALSE(mdi.com_hccm->IsVerbonden());
  // The HCCM port was not even set up on its port.
  EXPECT_EQ(mdi.com_hccm->Poort().Instellingen.Poort, "");
}

// 17 is one past the highest kind in the table above, so no branch of the set-up knows it.
TEST_F(Poorten, AnUnknownKindIsReported) {
  Kies(17, 17);
  PoortMdi mdi;
  mdi.CentraleHaken().InitCommPoorten(false);
  EXPECT_TRUE(vanger.Bevat("Tf_mdi.CommInstellen: aanvullen!"));
}

// Each case pairs a function that changes settings with one that checks the component. The change
// is made after the set-up, so the new values can only arrive through CommInstVrijTeWijzigen.
TEST_F(Poorten, FreelyChangeableSettingsReachTheComponentOfTheirKind) {
  struct Geval {
    uint8_t ingesteld, effectief;
    std::function<void()> zet;
    std::function<bool(ToviComm::TToviCom&)> klopt;
  };
  const Geval gevallen[] = {
      {2, 2,
       [] {
         u_varia::MarklinMintLoc = 11;
         u_varia::MarklinMintWis = 12;
         u_varia::MarklinMintAll = 13;
         u_varia::MarklinLocVrij = 14;
       },
       [](ToviComm::TToviCom& c) {
         return c.MarklinMintLoc == 11 && c.MarklinMintWis == 12 && c.MarklinMintAll == 13 && c.MarklinLocVrij == 14;
       }},
      {3, 3,
       [] {
         u_varia::HccmVanafV10 = true;
         u_varia::HccmIokAnders = true;
       },
       [](ToviComm::TToviCom& c) { return c.HCCMVanafV10 && c.HCCMIOKAnders; }},
      {8, 8, [] { u_varia::EpProtocolWacht = 77; }, [](ToviComm::TToviCom& c) { return c.EPProtocolWacht == 77; }},
      {10, 10, [] { u_varia::EcosOvernemen = true; }, [](ToviComm::TToviCom& c) { return c.EcosOvernemen; }},
      {11, 10, [] { u_varia::EcosOvernemen = true; }, [](ToviComm::TToviCom& c) { return c.EcosOvernemen; }},
      {13, 13,
       [] {
         u_varia::LnSlotVrijNa = 7;
         u_varia::LnKeren = true;
         u_varia::LnFuncFormaat = 2;
         u_varia::LnFuncBeperkt = true;
       },
       [](ToviComm::TToviCom& c) {
         // The component holds the setting times a thousand: 7 becomes 7000.
         return c.LNSlotVrijNa == 7000 && c.LNKeren && c.LNFuncFormaat == 2 && c.LNFuncBeperkt;
       }},
      {15, 15, [] { u_varia::MasStatusMessages = true; }, [](ToviComm::TToviCom& c) { return c.MassothModus; }},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(static_cast<int>(g.ingesteld));
    // Clears what the previous case changed. It must come before Kies, because reading the
    // defaults also sets the chosen kind back to 0.
    CommStandaard::Zet();
    Kies(g.ingesteld, g.effectief);
    PoortMdi mdi;
    mdi.CentraleHaken().InitCommPoorten(false);
    g.zet();
    mdi.Centralelink().CommInstVrijTeWijzigen(*mdi.com_digitaal);
    EXPECT_TRUE(g.klopt(*mdi.com_digitaal));
  }
  EXPECT_EQ(vanger.Teksten(), "");
}

// One window goes through all the set-ups on purpose, since a new window per kind could not show
// options left over from the kind before. Kind 2 gives a MarklinMintLoc of 60, and kind 4 after it
// must bring it back to 0.
TEST_F(Poorten, ASetUpStartsFromResetOptionsAndMassothStartsWithoutStatusMessages) {
  Kies(2, 2);
  PoortMdi mdi;
  mdi.CentraleHaken().InitCommPoorten(false);
  EXPECT_EQ(mdi.com_digitaal->MarklinMintLoc, 60);
  // Another kind leaves no Märklin gaps behind.
  Kies(4, 4);
  mdi.CentraleHaken().InitCommPoorten(false);
  EXPECT_EQ(mdi.com_digitaal->MarklinMintLoc, 0);
  EXPECT_EQ(mdi.com_digitaal->MarklinLocVrij, 0);
  // Massoth: the set-up ends with the status messages off, whatever the setting.
  Kies(15, 15);
  // The setting is on but the component must stay off after the set-up; it is the later call of
  // CommInstVrijTeWijzigen that passes the setting on.
  u_varia::MasStatusMessages = true;
  mdi.CentraleHaken().InitCommPoorten(false);
  EXPECT_FALSE(mdi.com_digitaal->MassothModus);
  // Märklin "nofunc" switches the function commands off.
  Kies(2, 2);
  u_varia::MarklinNoFunc = true;
  mdi.CentraleHaken().InitCommPoorten(false);
  EXPECT_FALSE(mdi.com_digitaal->MarklinFunctiesToegestaan);
}

TEST_F(Poorten, ClosingByForceRestoresTheCtsHandshake) {
  PoortMdi mdi;
  EXPECT_TRUE(mdi.Centralelink().CtsControle);
  // Both flags are moved away from their normal values first, so that the unforced close can be
  // seen to leave them and the forced close to restore them.
  mdi.Centralelink().CtsControle = false;
  mdi.Centralelink().CtsUit = true;
  mdi.CentraleHaken().SluitCommPoorten(false);  // nothing open: nothing changes
  EXPECT_FALSE(mdi.Centralelink().CtsControle);
  EXPECT_TRUE(mdi.Centralelink().CtsUit);
  mdi.CentraleHaken().SluitCommPoorten(true);
  EXPECT_TRUE(mdi.Centralelink().CtsControle);
  EXPECT_FALSE(mdi.Centralelink().CtsUit);
}

// The first loss of CTS arms a moment 2000 ms ahead, and a return before then disarms it. The test
// moves the clock by hand: loss at 0, loss again at 500, return at 1500.
TEST_F(Poorten, CtsWatchOfALocoNetPort) {
  Kies(13, 13);
  u_varia::TestModus = true;
  PoortMdi mdi;
  mdi.Verbonden = true;
  mdi.VensterOpen = true;
  const int64_t t0 = u_tick::GeefTickCount();
  mdi.Centralelink().com_digitaalCTSChange(false);
  EXPECT_EQ(mdi.Centralelink().CtsControleMoment, t0 + 2000);
  LopendeKlok::Verder(500);
  mdi.Centralelink().com_digitaalCTSChange(false);  // a wait already runs: not moved
  EXPECT_EQ(mdi.Centralelink().CtsControleMoment, t0 + 2000);
  LopendeKlok::Verder(1000);
  mdi.Centralelink().com_digitaalCTSChange(true);  // back within 2000 ms
  EXPECT_EQ(mdi.Centralelink().CtsControleMoment, u_tick::kNietGewapend);
  EXPECT_TRUE(mdi.Centralelink().CtsControle);
  // Both losses are logged although only the first arms the wait. The time in the last line counts
  // from the first loss, so it is 1500 and not 1000.
  EXPECT_EQ(mdi.Regels, (std::vector<std::string>{"2 CTS: uit", "2 CTS: uit", "2 CTS: aan (na 1500)"}));

  // Not connected, or the handshake already off: no wait is armed.
  mdi.Verbonden = false;
  mdi.Centralelink().com_digitaalCTSChange(false);
  EXPECT_EQ(mdi.Centralelink().CtsControleMoment, u_tick::kNietGewapend);
  mdi.Verbonden = true;
  mdi.Centralelink().CtsControle = false;
  mdi.Centralelink().com_digitaalCTSChange(false);
  EXPECT_EQ(mdi.Centralelink().CtsControleMoment, u_tick::kNietGewapend);

  // Another kind: the event is ignored.
  Kies(4, 4);
  // The handshake is switched on again and the link is still scripted as connected, so the kind is
  // the only reason left for the event to be ignored.
  mdi.Centralelink().CtsControle = true;
  mdi.Centralelink().com_digitaalCTSChange(false);
  EXPECT_EQ(mdi.Centralelink().CtsControleMoment, u_tick::kNietGewapend);
}

TEST_F(Poorten, SettingsAreReadFromTheDatabaseSettingsFile) {
  QTemporaryDir map;
  const std::string pad = map.path().toStdString() + "/zorv.ini";
  {
    // The inner block closes the stream, so the text is on disk before the settings file is opened
    // below.
    std::ofstream f(pad);
    // The values are chosen for their edges: 14 must give effective kind 6, and 300 does not fit
    // in a byte, where wrapping round would give 44. Keys left out, such as the Ecos port, must
    // come back as defaults.
    f << "[Instellingen]\ndigsys=14\ncommport=4\nbaudrate=19200\ncommport2=300\n"
         "[LN]\nslotvrijna=5\nkeren=1\n[ecos]\nip=10.1.2.3\n[HCCM]\nTimeOut=0\n";
  }
  u_varia::IniFile = std::make_unique<platform::TIniFile>(pad);
  u_centralelink::TCentraleLink::LeesCommInstellingen();
  EXPECT_EQ(u_varia::IngesteldDigitaalSysteem, 14);
  EXPECT_EQ(u_varia::DigitaalSysteem, 6);
  EXPECT_EQ(u_varia::CommPort, 4);
  EXPECT_EQ(u_varia::BaudRate, 19200);
  EXPECT_EQ(u_varia::CommPort2, 255);  // kept within a byte, not wrapped round
  EXPECT_EQ(u_varia::BaudRate2, 19200);
  EXPECT_EQ(u_varia::LnSlotVrijNa, 5);
  EXPECT_TRUE(u_varia::LnKeren);
  EXPECT_EQ(u_varia::EcosIp, "10.1.2.3");
  EXPECT_FALSE(u_varia::HccmTimeout);
  EXPECT_TRUE(u_varia::HccmKortSluit);
  EXPECT_EQ(u_varia::LenzVersie, 20);
  EXPECT_EQ(u_varia::DinVersie, 21);
  EXPECT_EQ(u_varia::EcosPoort, 15471);
  EXPECT_TRUE(u_varia::MasStatusMessages);
  EXPECT_TRUE(u_varia::LnCheckCts);
  // Without a settings file every value is its default.
  u_varia::IniFile.reset();
  // The reader is run again over values that the file has just changed, so this also shows that a
  // default replaces an earlier value and does not leave it standing.
  u_centralelink::TCentraleLink::LeesCommInstellingen();
  EXPECT_EQ(u_varia::CommPort, 0);
  EXPECT_EQ(u_varia::BaudRate, 9600);
  EXPECT_EQ(u_varia::IngesteldDigitaalSysteem, 0);
  EXPECT_EQ(u_varia::EcosIp, "192.168.1.1");
  EXPECT_EQ(u_varia::DdwPoort, 4303);
}

}  // namespace
