// Runs of the main window against serial stations played on pseudo-terminals
// beyond the families' own runs: an HSI-88 interface on its side port that
// hangs up mid-run, and a station's own throttle (a hand controller of kind
// 0) driving a locomotive. Every wait is bounded.
#include <gtest/gtest.h>

#include <QAction>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mdihulp.h"
#include "nepcentrale.h"
#include "neploconet.h"
#include "nepmassoth.h"
#include "nepp50x.h"
#include "tabelhulp.h"
#include "u_lok_rij.h"
#include "u_lok_stap.h"
#include "u_systemen.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varrdn_bezet.h"
#include "u_handregelaars.h"

namespace {

// The settings of a serial run on port com<Poort>, put back afterwards.
struct ZijpoortInstellingen {
  int baud = u_varia::BaudRate;
  bool wisProt = u_varia::HccmWisProt, status = u_varia::MasStatusMessages;
  uint16_t vertraag = u_varia::VertraagBzt;
  ZijpoortInstellingen(uint8_t Poort, uint8_t Systeem, int Baud) {
    u_varia::CommPort = Poort;
    u_varia::IngesteldDigitaalSysteem = Systeem;
    u_varia::DigitaalSysteem = Systeem;
    u_varia::BaudRate = Baud;
    u_varia::HccmWisProt = false;
  }
  ~ZijpoortInstellingen() {
    u_varia::BaudRate = baud;
    u_varia::HccmWisProt = wisProt;
    u_varia::VertraagBzt = vertraag;
    u_varia::MasStatusMessages = status;
  }
  ZijpoortInstellingen(const ZijpoortInstellingen&) = delete;
  ZijpoortInstellingen& operator=(const ZijpoortInstellingen&) = delete;
};

struct ZijpoortRun : ::testing::Test {
  // The tick clock is the real one: the stations answer in real time.
  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  // The run records and hand controllers of a test outlive the main window.
  std::unique_ptr<Lokken> lokken;
  std::unique_ptr<TabelVervanger<u_varfil::TFileHand>> handen;
  std::unique_ptr<u_f_mdi::Tf_mdi> mdi;
  std::vector<std::string> omgeving;

  // The main window with points for the numbers 0 .. 199; the port of the
  // command station is the device at Pad.
  void Maak(uint8_t Poort, const std::string& Pad) {
    Omgeving(Poort, Pad);
    mdi = std::make_unique<u_f_mdi::Tf_mdi>();
    mdi->BaanGeladen = true;
    mdi->EersteBezetNr = 0;
    for (int n = 0; n < 200; ++n) {
      auto* p = new u_varrdn::TBezet;
      p->Nummer = n;
      p->ZetGeenSpookControle();
      mdi->Bezetmeldpunten.push_back(p);
    }
  }
  void Omgeving(uint8_t Poort, const std::string& Pad) {
    omgeving.push_back("ZORV_COM" + std::to_string(Poort));
    setenv(omgeving.back().c_str(), Pad.c_str(), 1);
  }
  void TearDown() override {
    if (mdi && mdi->BesturingBezig() && mdi->ma_centrale->isChecked()) Stop();
    for (u_lok::TLokRij* r : lokken ? lokken->rijen : std::vector<u_lok::TLokRij*>{}) r->Handregelaar = nullptr;
    if (mdi) mdi->LokRijen.clear();
    mdi.reset();
    for (const std::string& v : omgeving) unsetenv(v.c_str());
  }
  void Start() {
    mdi->ma_centraleClick(mdi->ma_centrale);
    ASSERT_TRUE(PompTot([&] { return mdi->CommGereed || !mdi->BesturingBezig(); }, 8000)) << vanger.Teksten();
    ASSERT_TRUE(mdi->CommGereed) << vanger.Teksten();
  }
  void Stop() {
    mdi->ma_centraleClick(mdi->ma_centrale);
    PompTot([&] { return !mdi->BesturingBezig(); }, 8000);
  }
  bool Bezet(int Nummer) {
    u_varrdn::TBezet* p = mdi->BezetVanNummer(Nummer);
    return p && p->Bezet;
  }
  // A hand controller of kind 0 at Adres and the manual locomotive at
  // address 3 it drives.
  std::pair<u_varfil::TFileHand*, u_lok::TLokRij*> Regelaar(uint16_t Adres, const std::string& StapCode, int Stappen) {
    handen = std::make_unique<TabelVervanger<u_varfil::TFileHand>>(u_varfil::LijstHand);
    u_varfil::TFileHand* hand = handen->Voeg(1);
    hand->adres = Adres;
    hand->handtype = u_lok::kHandDigitaal;
    hand->stapid = StapCode;
    lokken = std::make_unique<Lokken>(std::initializer_list<const char*>{"BR 01"});
    u_lok::TLokRij* lok = (*lokken)[0];
    lok->DecoderAdres = 3;
    lok->MaxStap = static_cast<uint8_t>(Stappen);
    lok->MaxStapAc = static_cast<uint8_t>(Stappen);
    mdi->LokRijen.push_back(lok);
    return {hand, lok};
  }
};

}  // namespace

// ---- HSI-88 ----

// Nothing of the cycle writes to the interface, and it reports only on
// changes: a hang-up of its port is still seen, and the run stops once with
// the message of the broken link, every port closed.
TEST_F(ZijpoortRun, AnHsi88ThatHangsUpMidRunStopsTheRunOnce) {
  stationtest::TNepLocoNet centrale;
  stationtest::TNepHsi88 hsi;
  ASSERT_TRUE(centrale.Gereed());
  ASSERT_TRUE(hsi.Gereed());
  ZijpoortInstellingen inst(9, u_systemen::kLoconet, 19200);
  Maak(9, centrale.Pad());
  Omgeving(12, hsi.Pad());
  u_varfil::TFileBztm record;
  record.Soort = "HS";
  record.Nummer = 12;
  record.hsil = 1;
  auto* module = new u_varrdn::TBezetmelder;
  module->InitData(record, 0);
  mdi->Bezetmelders.push_back(module);
  mdi->com_hsi88->SetDigitaalSysteem(9);
  mdi->com_hsi88->Poort().Instellingen.Poort = "com12";
  mdi->com_hsi88->HSIZetModules(1, 0, 0);
  mdi->Hsi88Actief = 1;

  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(mdi->com_hsi88->IsVerbonden());
  // The run goes on while the interface is quiet.
  PompTot([] { return false; }, 300);
  ASSERT_TRUE(mdi->BesturingBezig());
  ASSERT_TRUE(vanger.berichten.empty()) << vanger.Teksten();

  hsi.Verdwijn();
  ASSERT_TRUE(PompTot([&] { return !mdi->BesturingBezig(); }, 5000)) << vanger.Teksten();
  EXPECT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
  EXPECT_TRUE(vanger.Bevat("De communicatie met de digitale centrale is verbroken!")) << vanger.Teksten();
  EXPECT_FALSE(mdi->ma_centrale->isChecked());
  EXPECT_FALSE(mdi->com_hsi88->IsVerbonden());
  EXPECT_FALSE(mdi->com_digitaal->IsVerbonden());
}

// ---- A station's own throttle ----

// A throttle of the Selectrix bus (a hand controller of kind 0) is read by
// the cycle: the step, light and direction set on it drive the coupled
// locomotive, whose command reaches the bus.
TEST_F(ZijpoortRun, ASelectrixThrottleDrivesItsLocomotiveOnTheBus) {
  stationtest::TNepCentrale centrale;
  ASSERT_TRUE(centrale.Gereed());
  SelectrixInstellingen selectrix{0};
  Maak(7, centrale.Pad());
  auto [hand, lok] = Regelaar(20, "SX", 31);

  ASSERT_NO_FATAL_FAILURE(Start());
  lok->Handregelaar = hand;
  hand->Lok = lok;
  // Step 10, light on, backwards (bit 5 set).
  centrale.ZetWaarde(20, 0x40 | 0x20 | 10);
  ASSERT_TRUE(PompTot([&hand = hand] { return hand->Stap == 10; })) << vanger.Teksten();
  EXPECT_TRUE(hand->Licht);
  EXPECT_FALSE(hand->Vooruit);
  EXPECT_EQ(lok->GewensteStap, 10);
  // The locomotive's command on the bus: its address holds the step with
  // the direction bit.
  ASSERT_TRUE(PompTot([&] { return (centrale.Waarde(3) & 0x1F) == 10; }, 5000)) << vanger.Teksten();
  EXPECT_EQ(centrale.Waarde(3) & 0x20, 0x20);

  // Back to 0: the locomotive stops.
  centrale.ZetWaarde(20, 0x40 | 0x20);
  ASSERT_TRUE(PompTot([&] { return (centrale.Waarde(3) & 0x1F) == 0; }, 5000)) << vanger.Teksten();
  hand->Lok = nullptr;
  lok->Handregelaar = nullptr;
  Stop();
  EXPECT_FALSE(vanger.Bevat("verbroken")) << vanger.Teksten();
}

// A throttle of a Massoth station (a hand controller of kind 0) reports by
// itself: its drive report reaches the controller, and the coupled
// locomotive's command reaches the station. The station drives the
// locomotive for the program only once it released it: a controller coupled
// during the run claims it, one coupled before the start has it claimed by
// the start. Coupling during the run makes the throttle's address known to
// the station first.
TEST_F(ZijpoortRun, AMassothThrottleDrivesItsLocomotiveOnTheStation) {
  for (const bool voorStart : {false, true}) {
    SCOPED_TRACE(voorStart ? "coupled before the start" : "coupled during the run");
    stationtest::TNepMassoth centrale;
    ASSERT_TRUE(centrale.Gereed());
    ZijpoortInstellingen inst(16, u_systemen::kMassoth, 19200);
    u_varia::MasStatusMessages = true;
    vanger.berichten.clear();
    Maak(16, centrale.Pad());
    auto [hand, lok] = Regelaar(20, "DCC28", 28);
    if (voorStart) {
      hand->Lok = lok;
      lok->Handregelaar = hand;
    }

    ASSERT_NO_FATAL_FAILURE(Start());
    if (!voorStart) {
      ASSERT_TRUE(mdi->Handregelaars().KoppelHandregelaar(hand, lok, true)) << vanger.Teksten();
      lok->Handregelaar = hand;
      // The throttle's address was reserved for its state and released again.
      EXPECT_GE(centrale.Aantal(stationtest::MassothFrame(4, std::string{'\0', '\x14', '\x90'})), 1);
      EXPECT_TRUE(PompTot(
          [&] { return centrale.Aantal(stationtest::MassothFrame(4, std::string{'\0', '\x14', '\0'})) > 0; }));
    }
    // The program claimed the locomotive from the station.
    ASSERT_TRUE(PompTot([&lok = lok] { return lok->MassothStatus == 1; })) << vanger.Teksten();
    EXPECT_GE(centrale.Aantal(stationtest::MassothFrame(4, std::string{'\0', '\x03', '\x90'})), 1);

    // Step 10 forwards on the throttle.
    centrale.Stuur(stationtest::MassothFrame(1, std::string{'\0', '\x14', static_cast<char>(0x80 | 10)}));
    ASSERT_TRUE(PompTot([&hand = hand] { return hand->Stap == 10; })) << vanger.Teksten();
    EXPECT_TRUE(hand->Vooruit);
    EXPECT_EQ(lok->GewensteStap, 10);
    // The locomotive's drive command at address 3, forwards and moving.
    auto rijdt = [&] {
      for (const std::string& b : centrale.Berichten())
        if (b.size() == 5 && (b[0] & 0x1F) == 1 && b[2] == 0 && b[3] == 3 && (b[4] & 0x7F) > 0 && (b[4] & 0x80))
          return true;
      return false;
    };
    EXPECT_TRUE(PompTot(rijdt, 5000)) << vanger.Teksten();
    Stop();
    // The stop gave the locomotive back.
    EXPECT_GE(centrale.Aantal(stationtest::MassothFrame(4, std::string{'\0', '\x03', '\0'})), 1);
    EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
    TearDown();
    handen.reset();
    lokken.reset();
    omgeving.clear();
  }
}
