// Whole runs of the main window against the serial command stations played
// on pseudo-terminals: the start from the menu with the station's own
// hand-shake, a report that reaches an occupancy point, the station's queue
// worked by the cycle, and the stop. The model is made by hand: enough
// occupancy points for the reports. Every wait is bounded.
#include <gtest/gtest.h>

#include <QAction>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "mdihulp.h"
#include "nepdinamo.h"
#include "neplenz.h"
#include "neploconet.h"
#include "nepmarklin.h"
#include "nepmassoth.h"
#include "nepp50x.h"
#include "tijdelijkemap.h"
#include "u_lok_rij.h"
#include "u_systemen.h"
#include "u_varfil.h"
#include "u_varrdn_bezet.h"

using stationtest::TNepDinamo;
using stationtest::TNepLocoNet;

namespace {

bool Heeft(const std::vector<std::string>& Lijst, const std::string& Item) {
  for (const std::string& x : Lijst)
    if (x == Item) return true;
  return false;
}

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += static_cast<char>(x);
  return s;
}

// The settings of a serial run on port com<Poort>, put back afterwards.
struct SerieelInstellingen {
  int baud = u_varia::BaudRate;
  bool masStatus = u_varia::MasStatusMessages;
  bool p50xAlleen = u_varia::IbP50xOnly, reed = u_varia::IbReed, hccm = u_varia::HccmWisProt;
  SerieelInstellingen(uint8_t Poort, uint8_t Systeem, int Baud) {
    u_varia::CommPort = Poort;
    u_varia::IngesteldDigitaalSysteem = Systeem;
    u_varia::DigitaalSysteem = Systeem;
    u_varia::BaudRate = Baud;
  }
  ~SerieelInstellingen() {
    u_varia::BaudRate = baud;
    u_varia::MasStatusMessages = masStatus;
    u_varia::IbP50xOnly = p50xAlleen;
    u_varia::IbReed = reed;
    u_varia::HccmWisProt = hccm;
  }
  SerieelInstellingen(const SerieelInstellingen&) = delete;
  SerieelInstellingen& operator=(const SerieelInstellingen&) = delete;
};

// A main window whose settings of the start-up a test may give.
class SerieelMdi : public u_f_mdi::Tf_mdi {
 public:
  std::string DinamoConfig;
  int LocoNetModules = 0;
  // The cycle's keep-alive step of the second HCCM port.
  void HouBezig() { HCCMHouBezig(); }

 protected:
  std::string DinamoConfigBestand() override { return DinamoConfig; }
  int LocoNetModuleAantal() override { return LocoNetModules; }
};

struct SerieleRun : ::testing::Test {
  // The tick clock is the real one: the stations' waits are timed by it
  // while the far end answers in real time.
  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  // Run records of a test; they outlive the main window's list of them.
  std::unique_ptr<Lokken> lokken;
  std::unique_ptr<SerieelMdi> mdi;
  std::string omgeving;

  void Maak(const std::string& Variabele, const std::string& Pad) {
    omgeving = Variabele;
    setenv(omgeving.c_str(), Pad.c_str(), 1);
    mdi = std::make_unique<SerieelMdi>();
    mdi->BaanGeladen = true;
    // Points 0..199: every report of the tests lands on one of them.
    mdi->EersteBezetNr = 0;
    for (int n = 0; n < 200; ++n) {
      auto* p = new u_varrdn::TBezet;
      p->Nummer = n;
      p->ZetGeenSpookControle();
      mdi->Bezetmeldpunten.push_back(p);
    }
  }
  void TearDown() override {
    if (mdi && mdi->BesturingBezig() && mdi->ma_centrale->isChecked()) Stop();
    if (mdi) mdi->LokRijen.clear();
    mdi.reset();
    if (!omgeving.empty()) unsetenv(omgeving.c_str());
  }

  // Starts the run and waits until the station's hand-shake is complete.
  void Start() {
    mdi->ma_centraleClick(mdi->ma_centrale);
    ASSERT_TRUE(PompTot([&] { return u_varia::BesturingLoopt || !mdi->BesturingBezig(); }));
    ASSERT_TRUE(u_varia::BesturingLoopt) << vanger.Teksten();
    ASSERT_TRUE(PompTot([&] { return mdi->CommGereed || !mdi->BesturingBezig(); })) << vanger.Teksten();
    ASSERT_TRUE(mdi->CommGereed) << vanger.Teksten();
  }
  void Stop() {
    mdi->ma_centraleClick(mdi->ma_centrale);
    PompTot([&] { return !mdi->BesturingBezig(); });
  }
  bool Bezet(int Nummer) {
    u_varrdn::TBezet* p = mdi->BezetVanNummer(Nummer);
    return p && p->Bezet;
  }
};

}  // namespace

// ---- DINAMO ----

TEST_F(SerieleRun, DinamoStartsReportsDrivesBlockCardsAndStops) {
  struct Geval {
    uint8_t versie;
    std::string melding;  // input 5 occupied, as the unit reports it
  };
  const Geval gevallen[] = {
      {30, Bytes({0x50, 0x04})},
      {21, Bytes({0x06, 0x04})},
  };
  testhulp::TijdelijkeMap map;
  // A configuration file of one message, carried out at the start.
  const std::string config = map.Schrijf("dinamo.cfg", "# 5 6\n");
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.versie);
    TNepDinamo eenheid(g.versie >= 30);
    ASSERT_TRUE(eenheid.Gereed());
    if (g.versie >= 30) eenheid.ZetVersie(0x18, 0x00);
    SerieelInstellingen inst(8, u_systemen::kDinamo, 19200);
    u_varia::DinVersie = g.versie;
    Maak("ZORV_COM8", eenheid.Pad());
    mdi->DinamoConfig = config;

    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_TRUE(mdi->com_digitaal->IsVerbonden());
    ASSERT_TRUE(PompTot([&] { return Heeft(eenheid.Berichten(), Bytes({0x85, 0x86})); }));

    // The unit reports an input: the cycle works the link and the point
    // is occupied.
    EXPECT_FALSE(Bezet(5));
    eenheid.Meld(g.melding);
    ASSERT_TRUE(PompTot([&] { return Bezet(5); })) << vanger.Teksten();

    // A block-card command of the model reaches the unit through the cycle.
    u_varrdn::TMdiModel& model = *mdi;
    const std::size_t voor = eenheid.Berichten().size();
    model.DinStuurBlok(3, 0, "DA", 10, true, true, "", 0);
    ASSERT_TRUE(PompTot([&] { return eenheid.Berichten().size() > voor; })) << vanger.Teksten();

    Stop();
    EXPECT_FALSE(mdi->BesturingBezig());
    EXPECT_FALSE(mdi->ma_centrale->isChecked());
    // Nothing was left unsent or unacknowledged when the port closed.
    EXPECT_TRUE(mdi->com_digitaal->DinZendrij.empty());
    EXPECT_FALSE(vanger.Bevat("verbroken")) << vanger.Teksten();
    EXPECT_FALSE(vanger.Bevat("aanvullen")) << vanger.Teksten();
    mdi.reset();
  }
}

// ---- LocoNet ----

TEST_F(SerieleRun, LocoNetStartsWithSlotsReportsAndSwitchesThePowerOffAtTheEnd) {
  TNepLocoNet station;
  ASSERT_TRUE(station.Gereed());
  SerieelInstellingen inst(9, u_systemen::kLoconet, 19200);
  Maak("ZORV_COM9", station.Pad());
  lokken = std::make_unique<Lokken>(std::initializer_list<const char*>{"Eerste", "Tweede"});
  (*lokken)[0]->DecoderAdres = 3;
  (*lokken)[1]->DecoderAdres = 300;
  (*lokken)[1]->DecoderAdres2 = 301;
  for (u_lok::TLokRij* r : lokken->rijen) mdi->LokRijen.push_back(r);

  ASSERT_NO_FATAL_FAILURE(Start());
  // The identity came from slot 0, every loco address has its slot, and
  // the Intellibox was registered once the start-up was complete.
  EXPECT_TRUE(mdi->com_digitaal->IsIntelliboxLN());
  EXPECT_NE(station.SlotVan(3), 0);
  EXPECT_NE(station.SlotVan(300), 0);
  EXPECT_NE(station.SlotVan(301), 0);
  EXPECT_TRUE(station.Ontvangen(TNepLocoNet::MetControle(Bytes({0xBB, 0x00, 0x00}))));
  ASSERT_TRUE(PompTot([&] { return mdi->com_digitaal->LNVersie == 1500; }));
  EXPECT_TRUE(station.Stroom());

  // A detector on the bus: the report reaches its point.
  const int punt = 102;
  EXPECT_FALSE(Bezet(punt));
  station.Meld(Bytes({0xB2, 0x00, 0x30}));
  ASSERT_TRUE(PompTot([&] { return Bezet(punt); })) << vanger.Teksten();

  // The stop queues the power-off; it goes out before the port closes.
  Stop();
  EXPECT_FALSE(mdi->BesturingBezig());
  EXPECT_TRUE(PompTot([&] { return !station.Stroom(); }));
  EXPECT_EQ(mdi->com_digitaal->LNAantalInZendrij(), 0);
  EXPECT_FALSE(vanger.Bevat("verbroken")) << vanger.Teksten();
  EXPECT_FALSE(vanger.Bevat("aanvullen")) << vanger.Teksten();
}

// ---- Maerklin 6050 ----

TEST_F(SerieleRun, MarklinPollsFeedbackWorksItsLocoQueueAndEndsThePulseOnAStop) {
  stationtest::TNepMarklin centrale;
  ASSERT_TRUE(centrale.Gereed());
  SerieelInstellingen inst(6, u_systemen::kMarklin, 2400);
  Maak("ZORV_COM6", centrale.Pad());
  u_varfil::TFileBztm record;
  record.Soort = "BM";
  record.Nummer = 1;
  record.Aantal = 1;
  auto* module = new u_varrdn::TBezetmelder;
  module->InitData(record, 0);
  mdi->Bezetmelders.push_back(module);
  mdi->HeeftBezetmelders = true;

  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(PompTot([&] { return centrale.Stroom(); }));

  // Contact 1 of module 1 closes: the cycle's reading sets point 101.
  EXPECT_FALSE(Bezet(101));
  centrale.ZetModule(1, 0x80, 0x00);
  ASSERT_TRUE(PompTot([&] { return Bezet(101); })) << vanger.Teksten();

  // Two commands for one loco within the loco gap: the second waits in the
  // queue until the cycle sends it.
  ToviComm::TToviCom& com = *mdi->com_digitaal;
  com.MarklinLoc(5, 24);
  com.MarklinLoc(7, 24);
  ASSERT_TRUE(PompTot([&] { return centrale.Heeft(Bytes({7, 24})); }));
  EXPECT_TRUE(com.MarklinRij.empty());

  // A turnout's solenoid is on; the emergency stop switches it off before
  // the power goes.
  bool gezonden = false;
  ASSERT_TRUE(PompTot([&] { return gezonden || (gezonden = com.MarklinWissel(12, true)); }));
  ASSERT_TRUE(PompTot([&] { return centrale.Heeft(Bytes({0x21, 12})); }));
  ASSERT_TRUE(PompTot([&] { return u_tick::GeefTickCount() > com.MarklinVolgendeWissel; }));
  mdi->ZetNoodstop(true);
  EXPECT_TRUE(PompTot([&] { return centrale.Heeft(Bytes({0x20})); }));
  EXPECT_TRUE(PompTot([&] { return !centrale.Stroom(); }));
  EXPECT_FALSE(com.MarklinSolenoideAan);

  Stop();
  EXPECT_FALSE(mdi->BesturingBezig());
  EXPECT_FALSE(vanger.Bevat("verbroken")) << vanger.Teksten();
  EXPECT_FALSE(vanger.Bevat("aanvullen")) << vanger.Teksten();
}

// ---- Massoth ----

TEST_F(SerieleRun, MassothCompletesItsStartUpAndItsQueueGoesOutAtTheEnd) {
  // No loco requests are kept: the start-up is complete at once, also
  // though it runs against no time limit.
  stationtest::TNepMassoth centrale;
  ASSERT_TRUE(centrale.Gereed());
  SerieelInstellingen inst(16, u_systemen::kMassoth, 19200);
  u_varia::MasStatusMessages = true;
  Maak("ZORV_COM16", centrale.Pad());

  ASSERT_NO_FATAL_FAILURE(Start());
  const std::string aan = stationtest::MassothFrame(16, ""), uit = stationtest::MassothFrame(17, "");
  ASSERT_TRUE(PompTot([&] { return centrale.Aantal(aan) > 0; }));
  // The cycle's pump takes the station's reports in: its version came.
  ASSERT_TRUE(PompTot([&] { return mdi->com_digitaal->MassothVersie == "2.3"; })) << vanger.Teksten();
  EXPECT_TRUE(mdi->com_digitaal->MassothModus);

  Stop();
  EXPECT_FALSE(mdi->BesturingBezig());
  EXPECT_TRUE(PompTot([&] { return centrale.Aantal(uit) > 0; }));
  EXPECT_FALSE(mdi->com_digitaal->IsVerbonden());
  EXPECT_FALSE(vanger.Bevat("verbroken")) << vanger.Teksten();
  EXPECT_FALSE(vanger.Bevat("aanvullen")) << vanger.Teksten();
}

// ---- P50X (Intellibox) ----

TEST_F(SerieleRun, IntelliboxReportsReachThePointsAndItsStopStopsTheRun) {
  stationtest::TNepP50X centrale;
  ASSERT_TRUE(centrale.Gereed());
  SerieelInstellingen inst(5, u_systemen::kIntellibox, 19200);
  u_varia::IbP50xOnly = false;
  u_varia::IbReed = false;
  Maak("ZORV_COM5", centrale.Pad());
  u_varfil::TFileBztm record;
  record.Soort = "BM";
  record.Nummer = 1;
  record.Aantal = 1;
  auto* module = new u_varrdn::TBezetmelder;
  module->InitData(record, 0);
  mdi->Bezetmelders.push_back(module);
  mdi->HeeftBezetmelders = true;

  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_TRUE(PompTot([&] { return centrale.Stroom(); }));
  // The start read what the interface kept; from then on its reports count.
  EXPECT_TRUE(mdi->IBStartGelezen);

  EXPECT_FALSE(Bezet(101));
  centrale.ZetBezet(1, 0x80, 0x00);
  ASSERT_TRUE(PompTot([&] { return Bezet(101); })) << vanger.Teksten();

  // The operator pressed stop on the interface: the run's emergency stop.
  // (The first stop flag after the set-up only arms the stop reports.)
  EXPECT_FALSE(mdi->ma_noodstop->isChecked());
  centrale.ZetStop();
  ASSERT_TRUE(PompTot([&] { return mdi->com_digitaal->IBStopMelden; }));
  EXPECT_FALSE(mdi->ma_noodstop->isChecked());
  centrale.ZetStop();
  EXPECT_TRUE(PompTot([&] { return mdi->ma_noodstop->isChecked(); })) << vanger.Teksten();

  Stop();
  EXPECT_FALSE(mdi->BesturingBezig());
  EXPECT_FALSE(vanger.Bevat("verbroken")) << vanger.Teksten();
  EXPECT_FALSE(vanger.Bevat("aanvullen")) << vanger.Teksten();
}

// ---- EDiTS-Pro ----

TEST_F(SerieleRun, EditsProEventsReachThePointsAndAStopEndsThePulse) {
  stationtest::TNepEditsPro centrale;
  ASSERT_TRUE(centrale.Gereed());
  SerieelInstellingen inst(4, u_systemen::kEditsPro, 9600);
  Maak("ZORV_COM4", centrale.Pad());
  // The reports of the unit's queue go to the modules of the layout.
  u_varfil::TFileBztm record;
  record.Soort = "BE";
  record.Nummer = 0;
  record.Aantal = 2;
  auto* module = new u_varrdn::TBezetmelder;
  module->InitData(record, 0);
  mdi->Bezetmelders.push_back(module);

  ASSERT_NO_FATAL_FAILURE(Start());
  // Module 3 reports inputs 1 and 8: points 201 and 208.
  EXPECT_FALSE(Bezet(201));
  centrale.ZetEvent(3, 0x81);
  ASSERT_TRUE(PompTot([&] { return Bezet(201) && Bezet(208); })) << vanger.Teksten();
  EXPECT_FALSE(Bezet(202));

  // A turnout's solenoid is on; the emergency stop switches it off.
  ToviComm::TToviCom& com = *mdi->com_digitaal;
  bool gezonden = false;
  ASSERT_TRUE(PompTot([&] { return gezonden || (gezonden = com.MarklinWissel(12, false)); }));
  mdi->ZetNoodstop(true);
  EXPECT_TRUE(PompTot([&] { return centrale.Heeft(Bytes({0x20})); }));
  EXPECT_FALSE(com.MarklinSolenoideAan);

  Stop();
  EXPECT_FALSE(mdi->BesturingBezig());
  EXPECT_FALSE(vanger.Bevat("verbroken")) << vanger.Teksten();
  EXPECT_FALSE(vanger.Bevat("aanvullen")) << vanger.Teksten();
}

// ---- HCCM on the second port ----

TEST_F(SerieleRun, TheCycleKeepsTheSecondPortsRackBusyOnlyWhenItDrivesTheAccessories) {
  stationtest::TNepHccm rek{{5}, {2}};
  ASSERT_TRUE(rek.Gereed());
  SerieelInstellingen inst(0, u_systemen::kSelectrix, 9600);
  Maak("ZORV_COM4", rek.Pad());
  ToviComm::TToviCom& hccm = *mdi->com_hccm;
  hccm.Poort().Instellingen.Poort = "com4";
  hccm.Poort().Instellingen.Tijden.LeesConstante = 500;
  hccm.OpenVerbinding();
  ASSERT_TRUE(hccm.InitSysteem()) << hccm.InitFout();
  struct Geval {
    const char* naam;
    bool wisProt;
    bool open;
    std::string probe;  // what the rack receives
  };
  const Geval gevallen[] = {
      {"accessories through the rack", true, true, std::string(1, '\x80')},
      {"the rack not used for accessories", false, true, ""},
      {"the port closed", true, false, ""},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_varia::HccmWisProt = g.wisProt;
    if (!g.open) hccm.SluitVerbinding();
    hccm.HCCMHouBezigTijd = 0;
    const std::size_t voor = rek.Ontvangen().size();
    mdi->HouBezig();
    // The rack answers every byte at once: what it got is in by now.
    PompTot([&] { return rek.Ontvangen().size() > voor; }, g.probe.empty() ? 100 : 2000);
    EXPECT_EQ(rek.Ontvangen().substr(voor), g.probe);
  }
}

// ---- XpressNet ----

TEST_F(SerieleRun, XpressNetReportsReachTheModuleAndThePowerFollowsTheRun) {
  stationtest::TNepLenz centrale;
  ASSERT_TRUE(centrale.Gereed());
  SerieelInstellingen inst(3, u_systemen::kLenz, 19200);
  Maak("ZORV_COM3", centrale.Pad());
  u_varfil::TFileBztm record;
  record.Soort = "B";
  record.Nummer = 6;
  record.EersteNr = 41;
  auto* module = new u_varrdn::TBezetmelder;
  module->InitData(record, 0);
  mdi->Bezetmelders.push_back(module);
  mdi->HeeftBezetmelders = true;
  auto bezet = [&] {
    int n = 0;
    for (u_varrdn::TBezet* p : mdi->Bezetmeldpunten) n += p->Bezet;
    return n;
  };

  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(PompTot([&] { return centrale.StroomAan(); }));
  EXPECT_EQ(bezet(), 0);
  // Module 6 reports by itself; the queue's work in the cycle takes it in.
  centrale.ZetBezet(6, 0x21);
  ASSERT_TRUE(PompTot([&] { return bezet() == 2; })) << vanger.Teksten();

  Stop();
  EXPECT_FALSE(mdi->BesturingBezig());
  EXPECT_TRUE(PompTot([&] { return !centrale.StroomAan(); }));
  EXPECT_FALSE(vanger.Bevat("verbroken")) << vanger.Teksten();
  EXPECT_FALSE(vanger.Bevat("aanvullen")) << vanger.Teksten();
}

// ---- A station that vanishes mid-run ----

TEST_F(SerieleRun, AStationVanishingMidRunStopsTheRunOnceWithAMessage) {
  // The far end as the test drives it: its device path and its vanishing.
  struct Nep {
    std::shared_ptr<void> eenheid;
    std::string pad;
    std::function<void()> verdwijn;
  };
  auto maak = [](auto* e) {
    std::shared_ptr<std::remove_pointer_t<decltype(e)>> p(e);
    return Nep{p, p->Pad(), [p] { p->Verdwijn(); }};
  };
  struct Geval {
    const char* naam;
    uint8_t poort, systeem;
    std::function<Nep()> nep;
    bool pollen;  // the cycle reads a feedback module (the station sends nothing by itself)
  };
  const Geval gevallen[] = {
      {"DINAMO", 8, u_systemen::kDinamo, [&] { return maak(new TNepDinamo(false)); }, false},
      {"LocoNet", 9, u_systemen::kLoconet, [&] { return maak(new TNepLocoNet()); }, false},
      {"Massoth", 16, u_systemen::kMassoth, [&] { return maak(new stationtest::TNepMassoth()); }, false},
      {"Maerklin", 6, u_systemen::kMarklin, [&] { return maak(new stationtest::TNepMarklin()); }, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Nep nep = g.nep();
    SerieelInstellingen inst(g.poort, g.systeem, 19200);
    u_varia::DinVersie = 21;
    vanger.berichten.clear();
    Maak("ZORV_COM" + std::to_string(g.poort), nep.pad);
    if (g.pollen) {
      u_varfil::TFileBztm record;
      record.Soort = "BM";
      record.Nummer = 1;
      record.Aantal = 1;
      auto* module = new u_varrdn::TBezetmelder;
      module->InitData(record, 0);
      mdi->Bezetmelders.push_back(module);
      mdi->HeeftBezetmelders = true;
    }
    ASSERT_NO_FATAL_FAILURE(Start());

    nep.verdwijn();
    ASSERT_TRUE(PompTot([&] { return !mdi->BesturingBezig(); }, 5000));
    EXPECT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
    EXPECT_TRUE(vanger.Bevat("De communicatie met de digitale centrale is verbroken!")) << vanger.Teksten();
    EXPECT_FALSE(vanger.Bevat("onbekende fout"));
    EXPECT_FALSE(mdi->ma_centrale->isChecked());
    EXPECT_FALSE(mdi->com_digitaal->IsVerbonden());
    mdi.reset();
  }
}
