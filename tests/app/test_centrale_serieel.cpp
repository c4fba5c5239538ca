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
  bool p50xAlleen = u_varia::IbP50xOnly, reed = u_varia::IbReed, hccm = u_varia::HccmWisProt, tc = u_varia::IbTc;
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
    u_varia::IbTc = tc;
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
  // The cycle's turn of the Massoth loco requests.
  void VerwerkLocOpdrachten() { MassothVerwerkLocOpdrachten(); }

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
  void TearDown() override { Einde(); }
  // The main window goes (after a stop when the run is still on), then the
  // run records and the port's variable.
  void Einde() {
    if (mdi && mdi->BesturingBezig() && mdi->ma_centrale->isChecked()) Stop();
    if (mdi) mdi->LokRijen.clear();
    mdi.reset();
    lokken.reset();
    if (!omgeving.empty()) unsetenv(omgeving.c_str());
    omgeving.clear();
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
  // The places of the occupied points in the model's list.
  std::vector<int> Bezette() {
    std::vector<int> n;
    for (u_varrdn::TBezet* p : mdi->Bezetmeldpunten)
      if (p->Bezet) n.push_back(p->Nummer);
    return n;
  }
  // Exactly the points of these report numbers are occupied.
  bool AlleenBezet(const std::vector<int>& Nummers) {
    for (int n : Nummers)
      if (!Bezet(n)) return false;
    return Bezette().size() == Nummers.size();
  }
  // A feedback module of the layout.
  void Module(const char* Soort, int Nummer, int Aantal, int EersteNr, bool Pollen) {
    u_varfil::TFileBztm record;
    record.Soort = Soort;
    record.Nummer = Nummer;
    record.Aantal = Aantal;
    record.EersteNr = EersteNr;
    auto* module = new u_varrdn::TBezetmelder;
    module->InitData(record, 0);
    mdi->Bezetmelders.push_back(module);
    if (Pollen) mdi->HeeftBezetmelders = true;
  }
};

}  // namespace

// ---- One run per family ----

namespace {

// The far end of a run as the test drives it: its device path, its
// vanishing and the checks that need its own type.
struct NepRun {
  std::shared_ptr<void> eenheid;
  std::string pad;
  std::function<void()> verdwijn;
  // Before the start (run records, files the start reads).
  std::function<void(SerieleRun&)> voorStart;
  // What the station shows once the hand-shake is complete.
  std::function<void(SerieleRun&)> naStart;
  // A report of the station; the points it occupies are Gemeld.
  std::function<void()> meld;
  // Commands through the cycle while the run is on.
  std::function<void(SerieleRun&)> werk;
  // What the station and the component show after the stop.
  std::function<void(SerieleRun&)> naStop;
};

template <class T>
NepRun Nep(T* Eenheid) {
  std::shared_ptr<T> e(Eenheid);
  NepRun n;
  n.eenheid = e;
  n.pad = e->Pad();
  n.verdwijn = [e] { e->Verdwijn(); };
  return n;
}

struct Familie {
  const char* naam;
  uint8_t poort, systeem;
  int baud;
  // The settings beyond port, system and rate.
  std::function<void()> instellingen;
  // The feedback module of the layout ("" none): kind, number, count, first
  // point; polled by the cycle.
  const char* moduleSoort;
  int moduleNummer, moduleAantal, moduleEerste;
  bool pollen;
  std::function<NepRun()> open;
  std::vector<int> gemeld;  // the points the report occupies
  bool verdwijnt;           // also in the test of the vanishing station
};

// The DINAMO unit of a version with its configuration file of one message,
// carried out at the start.
NepRun Dinamo(uint8_t Versie) {
  const bool v30 = Versie >= 30;
  auto* e = new TNepDinamo(v30);
  if (v30) e->ZetVersie(0x18, 0x00);
  NepRun n = Nep(e);
  auto map = std::make_shared<testhulp::TijdelijkeMap>();
  n.voorStart = [map](SerieleRun& t) { t.mdi->DinamoConfig = map->Schrijf("dinamo.cfg", "# 5 6\n"); };
  n.naStart = [e](SerieleRun& t) {
    EXPECT_TRUE(t.mdi->com_digitaal->IsVerbonden());
    ASSERT_TRUE(PompTot([&] { return Heeft(e->Berichten(), Bytes({0x85, 0x86})); }));
  };
  // Input 5 occupied, as the unit reports it.
  const std::string melding = v30 ? Bytes({0x50, 0x04}) : Bytes({0x06, 0x04});
  n.meld = [e, melding] { e->Meld(melding); };
  n.werk = [e, v30](SerieleRun& t) {
    // A block-card command of the model reaches the unit through the cycle.
    u_varrdn::TMdiModel& model = *t.mdi;
    const std::size_t voor = e->Berichten().size();
    model.DinStuurBlok(3, 0, "DA", 10, true, true, "", 0);
    ASSERT_TRUE(PompTot([&] { return e->Berichten().size() > voor; })) << t.vanger.Teksten();
    // The run records' commands: a train's chain of block cards (the
    // flag: same polarity or opposite) and, on 3.0, the loco command with
    // its model-car value 0..7 or none (-1).
    u_lok::TCentraleDiensten& diensten = u_lok::CentraleDiensten();
    diensten.DinKoppelBlokkaart(3, 4, true);
    diensten.DinKoppelBlokkaart(5, 6, false);
    std::vector<std::string> verwacht = {Bytes({0xAA, 0x83, 0x82}), Bytes({0xAB, 0x85, 0x84})};
    if (v30) {
      diensten.DinLocomotief(5, 3, "", 2, true, true);
      diensten.DinLocomotief(6, 3, "", -1, true, true);
      verwacht = {Bytes({0xBA, 0x83, 0x82, 0x82}), Bytes({0xBA, 0x85, 0x86, 0x84}),
                  Bytes({0x86, 0x80, 0x85, 0x93, 0x82}), Bytes({0x86, 0x80, 0x86, 0x93})};
    }
    for (const std::string& b : verwacht)
      EXPECT_TRUE(PompTot([&] { return Heeft(e->Berichten(), b); })) << ::testing::PrintToString(b);
  };
  n.naStop = [](SerieleRun& t) {
    EXPECT_FALSE(t.mdi->ma_centrale->isChecked());
    // Nothing was left unsent or unacknowledged when the port closed.
    EXPECT_TRUE(t.mdi->com_digitaal->DinZendrij.empty());
  };
  return n;
}

NepRun LocoNet() {
  auto* e = new TNepLocoNet;
  NepRun n = Nep(e);
  n.voorStart = [](SerieleRun& t) {
    t.lokken = std::make_unique<Lokken>(std::initializer_list<const char*>{"Eerste", "Tweede"});
    (*t.lokken)[0]->DecoderAdres = 3;
    (*t.lokken)[1]->DecoderAdres = 300;
    (*t.lokken)[1]->DecoderAdres2 = 301;
    for (u_lok::TLokRij* r : t.lokken->rijen) t.mdi->LokRijen.push_back(r);
  };
  n.naStart = [e](SerieleRun& t) {
    // The identity came from slot 0, every loco address has its slot, and
    // the Intellibox was registered once the start-up was complete.
    EXPECT_TRUE(t.mdi->com_digitaal->IsIntelliboxLN());
    EXPECT_NE(e->SlotVan(3), 0);
    EXPECT_NE(e->SlotVan(300), 0);
    EXPECT_NE(e->SlotVan(301), 0);
    EXPECT_TRUE(e->Ontvangen(TNepLocoNet::MetControle(Bytes({0xBB, 0x00, 0x00}))));
    ASSERT_TRUE(PompTot([&] { return t.mdi->com_digitaal->LNVersie == 1500; }));
    EXPECT_TRUE(e->Stroom());
  };
  // A detector on the bus.
  n.meld = [e] { e->Meld(Bytes({0xB2, 0x00, 0x30})); };
  n.naStop = [e](SerieleRun& t) {
    // The stop queued the power-off; it went out before the port closed.
    EXPECT_TRUE(PompTot([&] { return !e->Stroom(); }));
    EXPECT_EQ(t.mdi->com_digitaal->LNAantalInZendrij(), 0);
  };
  return n;
}

NepRun Marklin() {
  auto* e = new stationtest::TNepMarklin;
  NepRun n = Nep(e);
  n.naStart = [e](SerieleRun&) { ASSERT_TRUE(PompTot([&] { return e->Stroom(); })); };
  // Contact 1 of module 1 closes.
  n.meld = [e] { e->ZetModule(1, 0x80, 0x00); };
  n.werk = [e](SerieleRun& t) {
    // Two commands for one loco within the loco gap: the second waits in
    // the queue until the cycle sends it.
    ToviComm::TToviCom& com = *t.mdi->com_digitaal;
    com.MarklinLoc(5, 24);
    com.MarklinLoc(7, 24);
    ASSERT_TRUE(PompTot([&] { return e->Heeft(Bytes({7, 24})); }));
    EXPECT_TRUE(com.MarklinRij.empty());
    // A turnout's solenoid is on; the emergency stop switches it off
    // before the power goes.
    bool gezonden = false;
    ASSERT_TRUE(PompTot([&] { return gezonden || (gezonden = com.MarklinWissel(12, true)); }));
    ASSERT_TRUE(PompTot([&] { return e->Heeft(Bytes({0x21, 12})); }));
    ASSERT_TRUE(PompTot([&] { return u_tick::GeefTickCount() > com.MarklinVolgendeWissel; }));
    t.mdi->ZetNoodstop(true);
    EXPECT_TRUE(PompTot([&] { return e->Heeft(Bytes({0x20})); }));
    EXPECT_TRUE(PompTot([&] { return !e->Stroom(); }));
    EXPECT_FALSE(com.MarklinSolenoideAan);
  };
  return n;
}

NepRun Massoth() {
  // No loco requests are kept: the start-up is complete at once, also
  // though it runs against no time limit.
  auto* e = new stationtest::TNepMassoth;
  NepRun n = Nep(e);
  // An automatic loco is reserved for the program at the start: the
  // start-up is complete once the station answered.
  n.voorStart = [](SerieleRun& t) {
    t.lokken = std::make_unique<Lokken>(std::initializer_list<const char*>{"Eerste"});
    (*t.lokken)[0]->DecoderAdres = 3;
    (*t.lokken)[0]->Automatisch = true;
    for (u_lok::TLokRij* r : t.lokken->rijen) t.mdi->LokRijen.push_back(r);
  };
  n.naStart = [e](SerieleRun& t) {
    EXPECT_EQ(e->Aantal(stationtest::MassothFrame(4, Bytes({0x00, 0x03, 0x90}))), 1);
    EXPECT_TRUE(t.mdi->MassothLocOpdrachten.empty());
    EXPECT_EQ(t.mdi->MassothLaatsteOpdracht, 0);
    ASSERT_TRUE(PompTot([&] { return e->Aantal(stationtest::MassothFrame(16, "")) > 0; }));
    // The cycle's pump takes the station's reports in: its version came.
    ASSERT_TRUE(PompTot([&] { return t.mdi->com_digitaal->MassothVersie == "2.3"; })) << t.vanger.Teksten();
    EXPECT_TRUE(t.mdi->com_digitaal->MassothModus);
  };
  // The program holds the loco: the stop releases it before the port closes.
  n.werk = [](SerieleRun& t) { (*t.lokken)[0]->MassothStatus = 1; };
  n.naStop = [e](SerieleRun& t) {
    EXPECT_EQ(e->Aantal(stationtest::MassothFrame(4, Bytes({0x00, 0x03, 0x00}))), 1);
    EXPECT_TRUE(t.mdi->MassothLocOpdrachten.empty());
    EXPECT_TRUE(PompTot([&] { return e->Aantal(stationtest::MassothFrame(17, "")) > 0; }));
    EXPECT_FALSE(t.mdi->com_digitaal->IsVerbonden());
  };
  return n;
}

NepRun P50X() {
  auto* e = new stationtest::TNepP50X;
  NepRun n = Nep(e);
  // A point still occupied from before, never reported by the interface.
  n.voorStart = [](SerieleRun& t) { t.mdi->BezetVanNummer(105)->Bezet = true; };
  n.naStart = [e](SerieleRun& t) {
    EXPECT_TRUE(PompTot([&] { return e->Stroom(); }));
    // The interface reads the layout's one s88 module (its variant mode).
    EXPECT_TRUE(Heeft(e->Opdrachten(), "xse 2\r"));
    // The start read what the interface kept; from then on its reports count.
    EXPECT_TRUE(t.mdi->IBStartGelezen);
  };
  n.meld = [e] { e->ZetBezet(1, 0x80, 0x00); };
  n.werk = [e](SerieleRun& t) {
    // The operator pressed stop on the interface: the run's emergency stop.
    // (The first stop flag after the set-up only arms the stop reports.)
    EXPECT_FALSE(t.mdi->ma_noodstop->isChecked());
    e->ZetStop();
    ASSERT_TRUE(PompTot([&] { return t.mdi->com_digitaal->IBStopMelden; }));
    EXPECT_FALSE(t.mdi->ma_noodstop->isChecked());
    e->ZetStop();
    EXPECT_TRUE(PompTot([&] { return t.mdi->ma_noodstop->isChecked(); })) << t.vanger.Teksten();
  };
  return n;
}

NepRun EditsPro() {
  auto* e = new stationtest::TNepEditsPro;
  NepRun n = Nep(e);
  // Module 3 reports inputs 1 and 8 through the unit's queue.
  n.meld = [e] { e->ZetEvent(3, 0x81); };
  n.werk = [e](SerieleRun& t) {
    // A turnout's solenoid is on; the emergency stop switches it off.
    ToviComm::TToviCom& com = *t.mdi->com_digitaal;
    bool gezonden = false;
    ASSERT_TRUE(PompTot([&] { return gezonden || (gezonden = com.MarklinWissel(12, false)); }));
    t.mdi->ZetNoodstop(true);
    EXPECT_TRUE(PompTot([&] { return e->Heeft(Bytes({0x20})); }));
    EXPECT_FALSE(com.MarklinSolenoideAan);
  };
  return n;
}

NepRun XpressNet() {
  auto* e = new stationtest::TNepLenz;
  NepRun n = Nep(e);
  n.naStart = [e](SerieleRun&) { ASSERT_TRUE(PompTot([&] { return e->StroomAan(); })); };
  // Module 6 reports by itself; the queue's work in the cycle takes it in.
  n.meld = [e] { e->ZetBezet(6, 0x21); };
  n.naStop = [e](SerieleRun&) { EXPECT_TRUE(PompTot([&] { return !e->StroomAan(); })); };
  return n;
}

const std::vector<Familie>& Families() {
  namespace s = u_systemen;
  static const std::vector<Familie> families = {
      {"DINAMO 3.0", 8, s::kDinamo, 19200, [] { u_varia::DinVersie = 30; }, "", 0, 0, 1, false,
       [] { return Dinamo(30); }, {5}, false},
      {"DINAMO 2.1", 8, s::kDinamo, 19200, [] { u_varia::DinVersie = 21; }, "", 0, 0, 1, false,
       [] { return Dinamo(21); }, {5}, true},
      {"LocoNet", 9, s::kLoconet, 19200, [] {}, "", 0, 0, 1, false, LocoNet, {102}, true},
      {"Maerklin 6050", 6, s::kMarklin, 2400, [] {}, "BM", 1, 1, 1, true, Marklin, {101}, true},
      {"Massoth", 16, s::kMassoth, 19200, [] { u_varia::MasStatusMessages = true; }, "", 0, 0, 1, false, Massoth,
       {}, true},
      {"P50X", 5, s::kIntellibox, 19200,
       [] {
         u_varia::IbP50xOnly = false;
         u_varia::IbReed = false;
         u_varia::IbTc = true;
       },
       "BM", 1, 1, 1, true, P50X, {101}, false},
      // The reports of the unit's queue go to the modules of the layout.
      {"EDiTS-Pro", 4, s::kEditsPro, 9600, [] {}, "BE", 0, 2, 1, false, EditsPro, {201, 208}, false},
      {"XpressNet", 3, s::kLenz, 19200, [] {}, "B", 6, 0, 41, true, XpressNet, {61, 66}, false},
  };
  return families;
}

}  // namespace

// Per family: the start with the station's hand-shake, a report reaching its
// points, the family's commands through the cycle, and the stop.
TEST_F(SerieleRun, EachFamilyStartsReportsWorksItsQueueAndStops) {
  for (const Familie& f : Families()) {
    SCOPED_TRACE(f.naam);
    NepRun nep = f.open();
    ASSERT_FALSE(nep.pad.empty());
    SerieelInstellingen inst(f.poort, f.systeem, f.baud);
    f.instellingen();
    vanger.berichten.clear();
    Maak("ZORV_COM" + std::to_string(f.poort), nep.pad);
    if (*f.moduleSoort) Module(f.moduleSoort, f.moduleNummer, f.moduleAantal, f.moduleEerste, f.pollen);
    if (nep.voorStart) nep.voorStart(*this);

    ASSERT_NO_FATAL_FAILURE(Start());
    if (nep.naStart) {
      ASSERT_NO_FATAL_FAILURE(nep.naStart(*this));
    }

    if (nep.meld) {
      EXPECT_TRUE(Bezette().empty());
      nep.meld();
      ASSERT_TRUE(PompTot([&] { return AlleenBezet(f.gemeld); }))
          << vanger.Teksten() << ::testing::PrintToString(Bezette());
    }
    if (nep.werk) {
      ASSERT_NO_FATAL_FAILURE(nep.werk(*this));
    }

    Stop();
    EXPECT_FALSE(mdi->BesturingBezig());
    if (nep.naStop) nep.naStop(*this);
    EXPECT_FALSE(vanger.Bevat("verbroken")) << vanger.Teksten();
    EXPECT_FALSE(vanger.Bevat("aanvullen")) << vanger.Teksten();
    Einde();
  }
}

// ---- A station that vanishes mid-run ----

TEST_F(SerieleRun, AStationVanishingMidRunStopsTheRunOnceWithAMessage) {
  for (const Familie& f : Families()) {
    if (!f.verdwijnt) continue;
    SCOPED_TRACE(f.naam);
    NepRun nep = f.open();
    SerieelInstellingen inst(f.poort, f.systeem, f.baud);
    f.instellingen();
    vanger.berichten.clear();
    Maak("ZORV_COM" + std::to_string(f.poort), nep.pad);
    if (*f.moduleSoort) Module(f.moduleSoort, f.moduleNummer, f.moduleAantal, f.moduleEerste, f.pollen);
    if (nep.voorStart) nep.voorStart(*this);
    ASSERT_NO_FATAL_FAILURE(Start());

    nep.verdwijn();
    ASSERT_TRUE(PompTot([&] { return !mdi->BesturingBezig(); }, 5000));
    EXPECT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
    EXPECT_TRUE(vanger.Bevat("De communicatie met de digitale centrale is verbroken!")) << vanger.Teksten();
    EXPECT_FALSE(vanger.Bevat("onbekende fout"));
    EXPECT_FALSE(mdi->ma_centrale->isChecked());
    EXPECT_FALSE(mdi->com_digitaal->IsVerbonden());
    Einde();
  }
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

// ---- Massoth loco requests ----

TEST_F(SerieleRun, MassothLocoRequestsKeepEachValueOnceAndCloseOnTheAnswerForTheirAddress) {
  // Requests are kept only for a Massoth on a serial port in use.
  struct Geval {
    const char* naam;
    uint8_t poort, systeem;
    bool geenPoort;
    bool bewaard;
  };
  const Geval gevallen[] = {
      {"Massoth on a port", 16, u_systemen::kMassoth, false, true},
      {"no port set", 0, u_systemen::kMassoth, false, false},
      {"the port not used", 16, u_systemen::kMassoth, true, false},
      {"another station", 16, u_systemen::kLenz, false, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    SerieelInstellingen inst(g.poort, g.systeem, 19200);
    u_varia::NoCommPrt = g.geenPoort;
    mdi = std::make_unique<SerieelMdi>();
    mdi->MassothLocOpdracht(3, true);
    EXPECT_EQ(mdi->MassothLocOpdrachten.size(), g.bewaard ? 1u : 0u);
    mdi.reset();
  }
  u_varia::NoCommPrt = false;

  SerieelInstellingen inst(16, u_systemen::kMassoth, 19200);
  mdi = std::make_unique<SerieelMdi>();
  // A reservation and a release of one address are two requests; the same
  // one twice is kept once.
  mdi->MassothLocOpdracht(3, true);
  mdi->MassothLocOpdracht(3, true);
  mdi->MassothLocOpdracht(3, false);
  EXPECT_EQ(mdi->MassothLocOpdrachten, (std::vector<std::string>{"3", "-3"}));
  // The first goes out and waits at the end for its answer.
  mdi->VerwerkLocOpdrachten();
  EXPECT_EQ(mdi->MassothLaatsteOpdracht, 3);
  EXPECT_EQ(mdi->MassothLocOpdrachten, (std::vector<std::string>{"-3", "3"}));
  // Nothing more before its repeat time.
  mdi->VerwerkLocOpdrachten();
  EXPECT_EQ(mdi->MassothLaatsteOpdracht, 3);
  // An answer for another loco leaves it; its own closes it.
  mdi->MassothLocBeantwoord(4, false);
  EXPECT_EQ(mdi->MassothLocOpdrachten.size(), 2u);
  mdi->MassothLocBeantwoord(3, false);
  EXPECT_EQ(mdi->MassothLocOpdrachten, (std::vector<std::string>{"-3"}));
  EXPECT_EQ(mdi->MassothLaatsteOpdracht, 0);
  EXPECT_LE(mdi->MassothVolgendeOpdracht, u_tick::GeefTickCount() + 50);
}

TEST_F(SerieleRun, AMassothThatNoLongerAnswersTheReleasesDoesNotHoldTheStop) {
  stationtest::TNepMassoth centrale;
  ASSERT_TRUE(centrale.Gereed());
  SerieelInstellingen inst(16, u_systemen::kMassoth, 19200);
  Maak("ZORV_COM16", centrale.Pad());
  lokken = std::make_unique<Lokken>(std::initializer_list<const char*>{"Eerste"});
  (*lokken)[0]->DecoderAdres = 3;
  (*lokken)[0]->Automatisch = true;
  mdi->LokRijen.push_back((*lokken)[0]);
  ASSERT_NO_FATAL_FAILURE(Start());
  (*lokken)[0]->MassothStatus = 1;

  // The station falls silent: its release is sent, and sent again, but the
  // stop ends within its bound of five seconds.
  centrale.ZetStil(true);
  mdi->ma_centraleClick(mdi->ma_centrale);
  EXPECT_TRUE(PompTot([&] { return !mdi->BesturingBezig(); }, 15000));
  EXPECT_GE(centrale.Aantal(stationtest::MassothFrame(4, Bytes({0x00, 0x03, 0x00}))), 1);
  EXPECT_FALSE(mdi->ma_centrale->isChecked());
  EXPECT_FALSE(vanger.Bevat("verbroken")) << vanger.Teksten();
}
