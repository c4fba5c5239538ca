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

#include "u_besturingsloop.h"
#include "u_centralestappen.h"
#include "u_centralelink.h"
#include "mdihulp.h"
#include "nepdinamo.h"
#include "neplenz.h"
#include "neploconet.h"
#include "nepmarklin.h"
#include "nepmassoth.h"
#include "nepp50x.h"
#include "tijdelijkemap.h"
#include "u_lok_centrale.h"
#include "u_lok_diensten.h"
#include "u_lok_richting.h"
#include "u_lok_rij.h"
#include "u_systemen.h"
#include "u_varfil.h"
#include "u_varrdn_bezet.h"
#include "u_meldingen.h"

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
  bool blokSysteem = u_varia::BlokSysteem;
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
    u_varia::BlokSysteem = blokSysteem;
  }
  SerieelInstellingen(const SerieelInstellingen&) = delete;
  SerieelInstellingen& operator=(const SerieelInstellingen&) = delete;
};

// A main window whose settings of the start-up a test may give.
class SerieelMdi : public u_f_mdi::Tf_mdi {
 public:
  std::string DinamoConfig;
  int LocoNetModules = 0;
  struct Haken : TCentraleHaken {
    explicit Haken(SerieelMdi& m) : TCentraleHaken(m), t(m) {}
    SerieelMdi& t;
    std::string DinamoConfigBestand() override { return t.DinamoConfig; }
    int LocoNetModuleAantal() override { return t.LocoNetModules; }
  };
  SerieelMdi() { ZetCentraleHaken(std::make_unique<Haken>(*this)); }
  ~SerieelMdi() override { ZetCentraleHaken(nullptr); }
  // The lines of the communication log.
  std::vector<std::string> Log;
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override {
    Log.push_back(Tekst);
    Tf_mdi::SchrijfLog(Categorie, Tekst);
  }
  // The cycle's keep-alive step of the second HCCM port.
  void HouBezig() { CentraleStappen().HCCMHouBezig(); }
  // The cycle's turn of the Massoth loco requests.
  void VerwerkLocOpdrachten() { CentraleStappen().MassothVerwerkLocOpdrachten(); }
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
    u_varrdn::TMdiModel& model = t.mdi->Model();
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
    // The kick-start a train event gives a block module reaches the unit.
    u_lok::LokDiensten().DinKickstart(5, 3);
    const ToviComm::TDinBerichten kick = ToviComm::DinKickstartBerichten(v30, 5, 3);
    ASSERT_FALSE(kick.Berichten.empty());
    for (const std::string& b : kick.Berichten)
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
    // Reversing a loco toggles its decoder (value 15: the light off), and
    // so does a cab car's decoder.
    t.lokken = std::make_unique<Lokken>(std::initializer_list<const char*>{"Valk"});
    u_lok::TLokRij& valk = *(*t.lokken)[0];
    valk.DecoderAdres = 30;
    valk.LichtAansturen = false;
    u_lok::KeerRichting(valk);
    EXPECT_TRUE(PompTot([&] { return e->Heeft(Bytes({15, 30})); })) << ::testing::PrintToString(e->Frames());
    u_lok::CentraleDiensten().KeerLocomotief("M", 31);
    EXPECT_TRUE(PompTot([&] { return e->Heeft(Bytes({15, 31})); })) << ::testing::PrintToString(e->Frames());
    t.mdi->Besturingsloop().ZetNoodstop(true);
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
    EXPECT_TRUE(t.mdi->CentraleStappen().MassothLocOpdrachten.empty());
    EXPECT_EQ(t.mdi->CentraleStappen().MassothLaatsteOpdracht, 0);
    ASSERT_TRUE(PompTot([&] { return e->Aantal(stationtest::MassothFrame(16, "")) > 0; }));
    // The cycle's pump takes the station's reports in: its version came.
    ASSERT_TRUE(PompTot([&] { return t.mdi->com_digitaal->MassothVersie == "2.3"; })) << t.vanger.Teksten();
    EXPECT_TRUE(t.mdi->com_digitaal->MassothModus);
  };
  // The program holds the loco: the stop releases it before the port closes.
  n.werk = [](SerieleRun& t) { (*t.lokken)[0]->MassothStatus = 1; };
  n.naStop = [e](SerieleRun& t) {
    EXPECT_EQ(e->Aantal(stationtest::MassothFrame(4, Bytes({0x00, 0x03, 0x00}))), 1);
    EXPECT_TRUE(t.mdi->CentraleStappen().MassothLocOpdrachten.empty());
    EXPECT_TRUE(PompTot([&] { return e->Aantal(stationtest::MassothFrame(17, "")) > 0; }));
    EXPECT_FALSE(t.mdi->com_digitaal->IsVerbonden());
  };
  return n;
}

// The HCCM rack as the command station: a two-rail block card at address 3
// drives its block and reports the block's four inputs (points 31 .. 34).
NepRun Hccm() {
  auto* e = new stationtest::TNepHccm{{}, {}};
  e->ZetBlokkaart(3, 0x00);
  NepRun n = Nep(e);
  n.naStart = [e](SerieleRun& t) {
    // The rack took its configuration byte: time-out, stop and short-circuit
    // options on, the port at its own 9600 baud.
    EXPECT_EQ(e->Configuratie(), 0x07);
    EXPECT_TRUE(t.mdi->com_digitaal->HCCMRekGevonden);
    // The cycle reads the card, with speed 0 while no loco is bound.
    ASSERT_TRUE(PompTot([&] { return e->BlokkaartGelezen(3) > 0; })) << t.vanger.Teksten();
    EXPECT_EQ(e->BlokkaartAansturing(3), 0x40);
  };
  // Inputs 1 and 3 of the card.
  n.meld = [e] { e->ZetBlokkaart(3, 0x05); };
  n.werk = [e](SerieleRun& t) {
    // A loco bound to the card: its speed goes out with every reading.
    u_varrdn::TBezetmelder* kaart = t.mdi->Bezetmelders.front();
    t.lokken = std::make_unique<Lokken>(std::initializer_list<const char*>{"Eerste"});
    u_lok::TLokRij* lok = (*t.lokken)[0];
    lok->Stap = 12;
    lok->GewensteStap = 12;
    kaart->ZetLok(lok, false, false, false);
    ASSERT_EQ(kaart->Lok, lok);
    EXPECT_TRUE(PompTot([&] { return e->BlokkaartAansturing(3) == 0x40 + 12; })) << t.vanger.Teksten();
    // The emergency stop holds the card at speed 0.
    t.mdi->Besturingsloop().ZetNoodstop(true);
    EXPECT_TRUE(PompTot([&] { return e->BlokkaartAansturing(3) == 0x40; })) << t.vanger.Teksten();
    kaart->WisLok(lok);
  };
  n.naStop = [](SerieleRun& t) { EXPECT_FALSE(t.mdi->com_digitaal->IsVerbonden()); };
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
    EXPECT_TRUE(t.mdi->CentraleMeldingen().IBStartGelezen);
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
    t.mdi->Besturingsloop().ZetNoodstop(true);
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
       [] { return Dinamo(30); }, {5}, true},
      {"DINAMO 2.1", 8, s::kDinamo, 19200, [] { u_varia::DinVersie = 21; }, "", 0, 0, 1, false,
       [] { return Dinamo(21); }, {5}, true},
      {"LocoNet", 9, s::kLoconet, 19200, [] {}, "", 0, 0, 1, false, LocoNet, {102}, true},
      // Block cards are polled by the cycle; the settings make the system
      // block-controlled, as reading them for an HCCM rack does.
      {"HCCM", 4, s::kHccm, 9600, [] { u_varia::BlokSysteem = true; }, "2BK", 3, 0, 31, true, Hccm, {31, 33},
       true},
      {"Maerklin 6050", 6, s::kMarklin, 2400, [] {}, "BM", 1, 1, 1, true, Marklin, {101}, true},
      {"Massoth", 16, s::kMassoth, 19200, [] { u_varia::MasStatusMessages = true; }, "", 0, 0, 1, false, Massoth,
       {}, true},
      {"P50X", 5, s::kIntellibox, 19200,
       [] {
         u_varia::IbP50xOnly = false;
         u_varia::IbReed = false;
         u_varia::IbTc = true;
       },
       "BM", 1, 1, 1, true, P50X, {101}, true},
      // Easy Control and MRdirect speak P50X as an Intellibox does.
      {"Easy Control", 5, s::kTams, 19200,
       [] {
         u_varia::DigitaalSysteem = s::kIntellibox;
         u_varia::IbP50xOnly = false;
         u_varia::IbReed = false;
         u_varia::IbTc = true;
       },
       "BM", 1, 1, 1, true, P50X, {101}, true},
      {"MRdirect", 5, s::kMrDirect, 19200,
       [] {
         u_varia::DigitaalSysteem = s::kIntellibox;
         u_varia::IbP50xOnly = false;
         u_varia::IbReed = false;
         u_varia::IbTc = true;
       },
       "BM", 1, 1, 1, true, P50X, {101}, true},
      // The reports of the unit's queue go to the modules of the layout.
      {"EDiTS-Pro", 4, s::kEditsPro, 9600, [] {}, "BE", 0, 2, 1, false, EditsPro, {201, 208}, true},
      {"XpressNet", 3, s::kLenz, 19200, [] {}, "B", 6, 0, 41, true, XpressNet, {61, 66}, true},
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
    mdi->CentraleStappen().MassothLocOpdracht(3, true);
    EXPECT_EQ(mdi->CentraleStappen().MassothLocOpdrachten.size(), g.bewaard ? 1u : 0u);
    mdi.reset();
  }
  u_varia::NoCommPrt = false;

  SerieelInstellingen inst(16, u_systemen::kMassoth, 19200);
  mdi = std::make_unique<SerieelMdi>();
  // A reservation and a release of one address are two requests; the same
  // one twice is kept once.
  mdi->CentraleStappen().MassothLocOpdracht(3, true);
  mdi->CentraleStappen().MassothLocOpdracht(3, true);
  mdi->CentraleStappen().MassothLocOpdracht(3, false);
  EXPECT_EQ(mdi->CentraleStappen().MassothLocOpdrachten, (std::vector<std::string>{"3", "-3"}));
  // The first goes out and waits at the end for its answer.
  mdi->VerwerkLocOpdrachten();
  EXPECT_EQ(mdi->CentraleStappen().MassothLaatsteOpdracht, 3);
  EXPECT_EQ(mdi->CentraleStappen().MassothLocOpdrachten, (std::vector<std::string>{"-3", "3"}));
  // Nothing more before its repeat time.
  mdi->VerwerkLocOpdrachten();
  EXPECT_EQ(mdi->CentraleStappen().MassothLaatsteOpdracht, 3);
  // An answer for another loco leaves it; its own closes it.
  mdi->CentraleStappen().MassothLocBeantwoord(4, false);
  EXPECT_EQ(mdi->CentraleStappen().MassothLocOpdrachten.size(), 2u);
  mdi->CentraleStappen().MassothLocBeantwoord(3, false);
  EXPECT_EQ(mdi->CentraleStappen().MassothLocOpdrachten, (std::vector<std::string>{"-3"}));
  EXPECT_EQ(mdi->CentraleStappen().MassothLaatsteOpdracht, 0);
  EXPECT_LE(mdi->CentraleStappen().MassothVolgendeOpdracht, u_tick::GeefTickCount() + 50);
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

// ---- The CTS line of a LocoNet port ----

// A LocoNet interface that gives no answer within the first second of the
// start may not use CTS at all: the cycle switches the port's handshake off
// and keeps it off, with a line in the log, once the bus is heard.
TEST_F(SerieleRun, ALocoNetSilentAtTheStartHasItsHandshakeSwitchedOffAndKeptOffOnceHeard) {
  TNepLocoNet centrale;
  ASSERT_TRUE(centrale.Gereed());
  SerieelInstellingen inst(9, u_systemen::kLoconet, 19200);
  Maak("ZORV_COM9", centrale.Pad());
  centrale.ZetStil(true);
  mdi->ma_centraleClick(mdi->ma_centrale);
  ASSERT_TRUE(PompTot([&] { return mdi->Centralelink().CtsUit || !mdi->BesturingBezig(); }, 3000)) << vanger.Teksten();
  ASSERT_TRUE(mdi->Centralelink().CtsUit) << vanger.Teksten();
  EXPECT_FALSE(mdi->com_digitaal->Poort().Instellingen.HardwareHandshake);
  EXPECT_TRUE(mdi->Centralelink().CtsControle);  // nothing heard yet
  EXPECT_FALSE(Heeft(mdi->Log, "Loconet: geen gebruik van flowcontrol!"));

  // The station speaks within the start's limit: the start-up completes.
  centrale.ZetStil(false);
  ASSERT_TRUE(PompTot([&] { return mdi->CommGereed || !mdi->BesturingBezig(); })) << vanger.Teksten();
  EXPECT_TRUE(mdi->CommGereed) << vanger.Teksten();
  EXPECT_TRUE(Heeft(mdi->Log, "Loconet: geen gebruik van flowcontrol!"));
  EXPECT_FALSE(mdi->Centralelink().CtsControle);
  EXPECT_EQ(mdi->Centralelink().CtsControleMoment, u_tick::kNietGewapend);
  // From now on a low CTS arms no watch.
  mdi->com_digitaal->OnCTSChange(false);
  EXPECT_EQ(mdi->Centralelink().CtsControleMoment, u_tick::kNietGewapend);
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  Stop();
  // Closing the ports puts the check back for the next run.
  EXPECT_TRUE(mdi->Centralelink().CtsControle);
  EXPECT_FALSE(mdi->Centralelink().CtsUit);
}

// A CTS line that stays low for longer than its wait while the run is on
// ends the run once, with the link message; one that comes back in time, or
// a run without the CTS check, goes on. The port reports its line through
// the component's CTS event (a pseudo-terminal has no modem lines).
TEST_F(SerieleRun, ALocoNetWhoseCtsStaysLowPastItsWaitStopsTheRunOnce) {
  struct Geval {
    const char* naam;
    int terugNaMs;  // CTS rises again after this long; -1 never
    bool controle;  // LN "checkcts"
    bool stopt;
  };
  const Geval gevallen[] = {
      {"CTS stays low", -1, true, true},
      {"CTS back within the wait", 500, true, false},
      {"without the CTS check", -1, false, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TNepLocoNet centrale;
    ASSERT_TRUE(centrale.Gereed());
    SerieelInstellingen inst(9, u_systemen::kLoconet, 19200);
    u_varia::LnCheckCts = g.controle;
    vanger.berichten.clear();
    Maak("ZORV_COM9", centrale.Pad());
    ASSERT_NO_FATAL_FAILURE(Start());
    ToviComm::TToviCom& com = *mdi->com_digitaal;
    ASSERT_TRUE(com.OnCTSChange);
    com.OnCTSChange(false);
    EXPECT_NE(mdi->Centralelink().CtsControleMoment, u_tick::kNietGewapend);
    if (g.terugNaMs >= 0) {
      PompTot([] { return false; }, g.terugNaMs);
      com.OnCTSChange(true);
      EXPECT_EQ(mdi->Centralelink().CtsControleMoment, u_tick::kNietGewapend);
    }
    const bool gestopt = PompTot([&] { return !mdi->BesturingBezig(); }, 3500);
    EXPECT_EQ(gestopt, g.stopt) << vanger.Teksten();
    if (g.stopt) {
      EXPECT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
      EXPECT_TRUE(vanger.Bevat("De communicatie met de digitale centrale is verbroken!")) << vanger.Teksten();
      EXPECT_FALSE(mdi->ma_centrale->isChecked());
      EXPECT_FALSE(com.IsVerbonden());
      // The next start switches the power back on.
      EXPECT_TRUE(mdi->LnStroomHerstel);
    } else {
      EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
      EXPECT_TRUE(com.IsVerbonden());
    }
    u_varia::LnCheckCts = true;
    Einde();
  }
}

// ---- The HSI-88 feedback interface on its side port ----

// The start opens the side port and registers the interface; a module's
// change that the interface reports by itself reaches its points, as
// inputs of the HSI-88 numbering (module 1: -101 .. -116).
TEST_F(SerieleRun, AnHsi88OnItsSidePortReportsToItsPoints) {
  TNepLocoNet centrale;
  stationtest::TNepHsi88 hsi;
  ASSERT_TRUE(centrale.Gereed());
  ASSERT_TRUE(hsi.Gereed());
  SerieelInstellingen inst(9, u_systemen::kLoconet, 19200);
  Maak("ZORV_COM9", centrale.Pad());
  setenv("ZORV_COM12", hsi.Pad().c_str(), 1);
  // One module on the left chain, as the model build sets it up.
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
  mdi->HsiBezetBasis = static_cast<int>(mdi->Bezetmeldpunten.size()) - 1;
  for (int i = 1; i <= 16; ++i) {
    auto* p = new u_varrdn::TBezet;
    p->Nummer = mdi->HsiBezetBasis + i;
    p->HsiIngang = static_cast<uint16_t>(i);
    p->Module = module;
    p->ZetGeenSpookControle();
    mdi->Bezetmeldpunten.push_back(p);
  }

  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_TRUE(mdi->com_hsi88->IsVerbonden());
  ASSERT_FALSE(hsi.Opdrachten().empty());
  EXPECT_EQ(hsi.Opdrachten()[0], std::string("s") + '\x01' + '\0' + '\0' + '\r');
  // Inputs 1 and 3 of module 1, then input 3 free again.
  hsi.ZetModule(1, 0x00, 0x05);
  ASSERT_TRUE(PompTot([&] { return Bezet(-101) && Bezet(-103); })) << vanger.Teksten();
  EXPECT_FALSE(Bezet(-102));
  hsi.ZetModule(1, 0x00, 0x01);
  EXPECT_TRUE(PompTot([&] { return !Bezet(-103); }));
  EXPECT_TRUE(Bezet(-101));
  EXPECT_EQ(mdi->HsiHoogsteModule, 1);

  Stop();
  EXPECT_FALSE(mdi->com_hsi88->IsVerbonden());
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  unsetenv("ZORV_COM12");
}

// ---- The OM32 output module on its side port ----

// The start opens the module's port; an output of a card wired through the
// module reaches it as the module's groups, each written twice.
TEST_F(SerieleRun, AnOm32OnItsSidePortTakesTheOutputsOfItsCards) {
  TNepLocoNet centrale;
  TNepDinamo om32(false, true);
  ASSERT_TRUE(centrale.Gereed());
  ASSERT_TRUE(om32.Gereed());
  SerieelInstellingen inst(9, u_systemen::kLoconet, 19200);
  const uint8_t somPoort = u_varia::SomCommport1;
  u_varia::SomCommport1 = 13;
  Maak("ZORV_COM9", centrale.Pad());
  setenv("ZORV_COM13", om32.Pad().c_str(), 1);
  u_varfil::TFileBztm som;
  som.Soort = "SOM";
  som.Nummer = 2;
  auto* module = new u_varrdn::TWisselDec;
  module->InitData(som, mdi->Centralelink().Koppeling(u_f_mdi::TPoort::Som));
  u_varfil::TFileBztm kaart;
  kaart.Soort = "WP";
  kaart.Nummer = 1;
  kaart.par63via = "O";
  auto* d63 = new u_varrdn::TWisselDec;
  d63->InitData(kaart, mdi->Centralelink().Koppeling(u_f_mdi::TPoort::Digitaal));
  d63->OM32Decoder = module;
  // Its outputs are group 3 of module 2.
  d63->Adres = 2;
  d63->Serienummer = 3;
  mdi->WisselDecoders = {module, d63};
  mdi->Om32Actief = true;

  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_TRUE(mdi->com_som->IsVerbonden());
  // Value 5 on, bit 6 clear: the module's frames of that output.
  d63->SchrijfParallel63(0x05, 100, false);
  std::string verwacht;
  for (const std::string& b : ToviComm::OM32OpdrachtBerichten(5, 2, 3, 1, 6).Berichten)
    verwacht += ToviComm::OM32Frames(b);
  ASSERT_FALSE(verwacht.empty());
  EXPECT_TRUE(PompTot([&] { return om32.Ruw().size() >= verwacht.size(); })) << vanger.Teksten();
  EXPECT_EQ(om32.Ruw(), verwacht);

  Stop();
  EXPECT_FALSE(mdi->com_som->IsVerbonden());
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  unsetenv("ZORV_COM13");
  u_varia::SomCommport1 = somPoort;
}
