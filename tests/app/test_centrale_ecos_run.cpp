// A whole run of the main window against the ECoS station played on a
// loopback TCP server, reached through the settings "ip" and "poort": the
// start with the station's start-up, the power, a loco command, a feedback
// report reaching its occupancy points, a hand
// controller that runs its address with the locomotive's protocol, and
// the stop. The model is made by hand. Every wait is bounded.
#include <gtest/gtest.h>

#include <QAction>
#include <memory>
#include <string>

#include "mdihulp.h"
#include "nepecos.h"
#include "tabelhulp.h"
#include "u_besturingsloop.h"
#include "u_lok_centrale.h"
#include "u_lok_rij.h"
#include "u_lok_stap.h"
#include "u_systemen.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varrdn_bezet.h"
#include "u_handregelaars.h"

using stationtest::TNepEcos;

namespace {

struct EcosRunInstellingen {
  std::string ip = u_varia::EcosIp;
  int poort = u_varia::EcosPoort;
  explicit EcosRunInstellingen(uint16_t Poort) {
    u_varia::CommPort = 1;
    u_varia::DigitaalSysteem = u_systemen::kEcos;
    u_varia::IngesteldDigitaalSysteem = u_systemen::kEcos;
    u_varia::EcosIp = "127.0.0.1";
    u_varia::EcosPoort = Poort;
  }
  ~EcosRunInstellingen() {
    u_varia::EcosIp = ip;
    u_varia::EcosPoort = poort;
  }
  EcosRunInstellingen(const EcosRunInstellingen&) = delete;
  EcosRunInstellingen& operator=(const EcosRunInstellingen&) = delete;
};

using EcosRunMdi = u_f_mdi::Tf_mdi;

struct EcosRun : ::testing::Test {
  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  TNepEcos station;
  EcosRunInstellingen instellingen{station.Poort()};
  Lokken lokken{"BR 01"};
  std::unique_ptr<EcosRunMdi> mdi;

  void SetUp() override {
    station.VoegMelderToe(100, 0);
    station.VoegLocToe(1000, "BR 01", 3);
    station.VoegWisselToe(20000, 5);
    mdi = std::make_unique<EcosRunMdi>();
    mdi->BaanGeladen = true;
    // The station's modules report to the points 101 onward.
    auto* module = new u_varrdn::TBezetmelder;
    module->Soort = "BE";
    module->Nummer = 0;
    module->EersteNr = 101;
    mdi->Bezetmelders.push_back(module);
    // Internal numbers from 1: point 101 is the first of module 1.
    mdi->EersteBezetNr = 1;
    for (int n = 1; n <= 16; ++n) {
      auto* p = new u_varrdn::TBezet;
      p->Nummer = n;
      p->ZetGeenSpookControle();
      mdi->Bezetmeldpunten.push_back(p);
    }
    lokken[0]->DecoderAdres = 3;
    lokken[0]->LokId = 7;
    mdi->LokRijen.push_back(lokken[0]);
  }
  void TearDown() override {
    if (mdi && mdi->BesturingBezig() && mdi->ma_centrale->isChecked()) Stop();
    if (mdi) mdi->LokRijen.clear();
    mdi.reset();
  }
  void Start() {
    mdi->ma_centraleClick(mdi->ma_centrale);
    ASSERT_TRUE(PompTot([&] { return mdi->CommGereed || !mdi->BesturingBezig(); }, 10000)) << vanger.Teksten();
    ASSERT_TRUE(mdi->CommGereed) << vanger.Teksten();
    ASSERT_TRUE(PompTot([&] { return !mdi->com_digitaal->EcosIsBezig(); }));
  }
  void Stop() {
    mdi->ma_centraleClick(mdi->ma_centrale);
    PompTot([&] { return !mdi->BesturingBezig(); }, 10000);
  }
  bool Bezet(int Nummer) {
    u_varrdn::TBezet* p = mdi->BezetVanNummer(Nummer);
    return p && p->Bezet;
  }
};

}  // namespace

TEST_F(EcosRun, TheRunStartsSwitchesDrivesReportsAndStops) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ToviComm::TToviCom& com = *mdi->com_digitaal;
  EXPECT_TRUE(com.EcosOptiesAan());
  ASSERT_NE(com.EcosZoekLocOpAdres(3), nullptr);
  EXPECT_EQ(com.EcosZoekLocOpAdres(3)->Id, 1000);

  // The power: the start switched the station on; the emergency stop
  // switches it off and back on.
  ASSERT_TRUE(PompTot([&] { return station.Go; })) << vanger.Teksten();
  mdi->Besturingsloop().ZetNoodstop(true);
  EXPECT_TRUE(PompTot([&] { return !station.Go; }));
  mdi->Besturingsloop().ZetNoodstop(false);
  EXPECT_TRUE(PompTot([&] { return station.Go; }));

  // A loco command of the engine reaches the station's loco of that address.
  u_lok::CentraleDiensten().Locomotief("DCC28", 3, "", "A1", true, true, 12);
  ASSERT_TRUE(PompTot([&] { return station.Locs[1000].Stap == 12; })) << vanger.Teksten();
  EXPECT_TRUE(station.Locs[1000].Controle);
  EXPECT_EQ(station.Locs[1000].Richting, 0);

  // The first feedback module of the station reports contacts 1 and 3.
  station.ZetMelder(100, 5);
  EXPECT_TRUE(PompTot([&] { return Bezet(101) && Bezet(103); })) << vanger.Teksten();
  EXPECT_FALSE(Bezet(102));
  station.ZetMelder(100, 0);
  EXPECT_TRUE(PompTot([&] { return !Bezet(101) && !Bezet(103); })) << vanger.Teksten();

  Stop();
  EXPECT_FALSE(mdi->BesturingBezig());
  EXPECT_FALSE(mdi->ma_centrale->isChecked());
  EXPECT_FALSE(com.IsVerbonden());
  // Closing ended the views.
  EXPECT_TRUE(PompTot([&] { return station.Gevolgd.empty(); }));
  EXPECT_FALSE(vanger.Bevat("verbroken")) << vanger.Teksten();
  EXPECT_FALSE(vanger.Bevat("aanvullen")) << vanger.Teksten();
}

// A throttle coupled to a locomotive while the station is switched on runs
// its address with the decoder protocol of the locomotive's record (128
// steps go as 28 on the station); the station lets go of the loco after.
// With the station switched off nothing is sent.
TEST_F(EcosRun, AThrottleCoupledToALocomotiveRunsItsAddressWithTheLocomotivesProtocol) {
  TabelVervanger<u_varfil::TFileLoko> lokTabel(u_varfil::LijstLoko);
  u_varfil::TFileLoko* record = lokTabel.Voeg(7);
  record->decodernr = 3;
  record->stapid = "DCC128";
  station.Locs[1000].Protocol = "MM14";
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(PompTot([&] { return station.Go; }));
  ToviComm::TToviCom& com = *mdi->com_digitaal;
  ASSERT_TRUE(com.StroomAan);

  u_varfil::TFileHand hand;
  hand.adres = 3;
  hand.handtype = u_lok::kHandDigitaal;
  hand.stapid = "DCC28";
  const int voor = station.Aantal("set(1000");
  ASSERT_TRUE(mdi->Handregelaars().KoppelHandregelaar(&hand, lokken[0], true));
  EXPECT_EQ(hand.Lok, lokken[0]);
  // The station answered within the coupling's wait; the loco is let go.
  EXPECT_EQ(station.Locs[1000].Protocol, "DCC28");
  EXPECT_EQ(station.Aantal("set(1000"), voor + 1);
  EXPECT_TRUE(PompTot([&] { return station.Aantal("release(1000,control") == 1 && !com.EcosIsBezig(); }));
  EXPECT_FALSE(station.Locs[1000].Controle);

  // Switched off: the coupling sends nothing.
  station.Locs[1000].Protocol = "MM14";
  mdi->Besturingsloop().ZetNoodstop(true);
  ASSERT_TRUE(PompTot([&] { return !station.Go && !com.StroomAan && !com.EcosIsBezig(); }));
  const std::size_t opdrachten = station.Opdrachten.size();
  ASSERT_TRUE(mdi->Handregelaars().KoppelHandregelaar(&hand, lokken[0], true));
  PompTot([] { return false; }, 200);
  EXPECT_EQ(station.Opdrachten.size(), opdrachten);
  EXPECT_EQ(station.Locs[1000].Protocol, "MM14");
  hand.Lok = nullptr;
}

// A station that drops the connection mid-run stops the run once with the
// message of the broken link.
TEST_F(EcosRun, AStationDroppingTheConnectionStopsTheRunOnce) {
  ASSERT_NO_FATAL_FAILURE(Start());
  vanger.berichten.clear();
  station.Verbreek();
  ASSERT_TRUE(PompTot([&] { return !mdi->BesturingBezig(); }, 10000)) << vanger.Teksten();
  EXPECT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
  EXPECT_TRUE(vanger.Bevat("De communicatie met de digitale centrale is verbroken!")) << vanger.Teksten();
  EXPECT_FALSE(mdi->ma_centrale->isChecked());
  EXPECT_FALSE(mdi->com_digitaal->IsVerbonden());
  EXPECT_EQ(station.AantalVerbindingen(), 1);
}
