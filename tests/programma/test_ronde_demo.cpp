// The demo run through the program's own start, in this process and
// offscreen: the start routine of main() makes the windows on a fresh copy of
// the demo, the operator chooses "&Centrale eenheid" and "Geheel automatisch"
// from the menus, and the program runs without a command station: its own
// occupancy simulation moves the trains. The tick clock moves on with every
// control cycle; nothing is timed.
//
// Then the program is closed as the operator closes it and started again on
// the same data folder: every loco comes back into the block it stood in.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "u_besturingsloop.h"
#include "../app/demohulp.h"
#include "../app/demomaker.h"
#include "../app/echtestart.h"
#include "../app/instellinghulp.h"
#include "../app/mdihulp.h"
#include "berichten.h"
#include "nieuwproces.h"
#include "tijdelijkemap.h"
#include "u_f_baov.h"
#include "u_f_blbl.h"
#include "u_f_lory.h"
#include "u_f_mdi.h"
#include "u_f_over.h"
#include "u_lok.h"
#include "u_programma.h"
#include "u_rijmodus.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varrdn_blok.h"
#include "stillespelers.h"
#include "u_f_mdi_timers.h"
#include "u_hoofdtimers.h"

namespace {

// The main window with its sounds left out (the test machines have no sound
// device), and its occupancy simulation paced by the tick clock instead of
// by its real-time timer: the clock here runs faster than real time, and a
// step every 750 ms of real time would leave the trains standing for many
// seconds of the clock ("staat ten onrechte stil"). The test makes the steps.
class RondeStilleMdi : public u_f_mdi::Tf_mdi {
 public:
  RondeStilleMdi() {
    Geluiden().ZetSpelers(std::make_unique<testhulp::StilleSpelers>());
    Hoofdtimers().ZetOmgeving(std::make_unique<Timers>(*this));
  }

 protected:
  // The test timer leaves the simulation to the test.
  struct Timers : THoofdtimersOmgeving {
    using THoofdtimersOmgeving::THoofdtimersOmgeving;
    void TestSimulatieStap() override {}
  };
};

class RondeDemo : public ::testing::Test {
 protected:
  static constexpr int kCyclusMs = 10;

  testhulp::BewaardeVaria bewaard;
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map;
  u_programma::TVensters vensters;
  u_f_mdi::Tf_mdi* mdi = nullptr;

  void SetUp() override {
    u_programma::ZetMdiMaker([] { return std::make_unique<RondeStilleMdi>(); });
    testhulp::AlsNieuwProces(map);
    demo::BereidEchteStartVoor(map, QDir::cleanPath(QString::fromStdString(demo::BronMap())).toStdString() + "/");
  }

  void TearDown() override {
    Sluit();
    demo::RuimEchteStartOp();
  }

  // The program's start: the main window made, shown and loaded.
  void StartProgramma() {
    testhulp::AlsNieuwProces(map);
    u_programma::ZetStandaardOpties();
    vensters = u_programma::MaakVensters();
    mdi = vensters.Mdi.get();
    ASSERT_EQ(u_varia::DatabaseNaam, "Demo");
    mdi->show();
    ASSERT_TRUE(PompTot([&] { return mdi->isEnabled() && !mdi->OpstartBezig && mdi->LokRijen.size() == 3; }, 20000))
        << "locomotieven: " << mdi->LokRijen.size() << "\n" << vanger.Teksten();
  }

  // The operator closes the main window (a question is answered with its
  // default, yes); the program body then ends the window.
  void Sluit() {
    if (!mdi) return;
    mdi->close();
    EXPECT_FALSE(mdi->BesturingBezig());
    vensters.Voortgang.reset();
    mdi->FormDestroy(mdi);
    vensters.Mdi.reset();
    mdi = nullptr;
  }

  // "&Centrale eenheid", then "Geheel automatisch", from the menus.
  void StartRijden() {
    QAction* centrale = demo::MenuActie(mdi, "&Centrale eenheid");
    ASSERT_NE(centrale, nullptr);
    centrale->trigger();
    ASSERT_TRUE(RijdTot([&] { return mdi->CommGereed && u_varia::BesturingLoopt; }, 2000)) << Toestand();
    QAction* automatisch = demo::MenuActie(mdi, "Geheel automatisch");
    ASSERT_NE(automatisch, nullptr);
    automatisch->trigger();
    ASSERT_TRUE(mdi->Rijmodus().IsGeheelAutomatisch());
  }

  // ---- What each train did ----
  static bool InStation(int Nummer) { return Nummer >= 1 && Nummer <= 3; }
  struct TRondeVerloop {
    std::vector<int> blokken;  // every block it stood in, in order
    int rondes = 0;            // arrivals in the station after 4, 5 and 6
  };
  std::map<std::string, TRondeVerloop> verloop;
  void Noteer() {
    for (u_lok::TLokRij* r : mdi->LokRijen) {
      if (!r->HuidigBlok) continue;
      TRondeVerloop& v = verloop[r->Naam];
      const int nr = r->HuidigBlok->Nummer;
      if (!v.blokken.empty() && v.blokken.back() == nr) continue;
      v.blokken.push_back(nr);
      const size_t n = v.blokken.size();
      if (InStation(nr) && n >= 4 && v.blokken[n - 2] == 6 && v.blokken[n - 3] == 5 && v.blokken[n - 4] == 4) ++v.rondes;
    }
  }

  // Runs the program until Klaar holds or Cycli control cycles passed; the
  // tick clock moves kCyclusMs with every cycle. Bounded in real time too.
  // The simulation steps as the program's test timer makes them, once every
  // "testtijd" of the clock from the moment the run armed them, each after a
  // control cycle.
  int64_t volgendeSimulatie = 0;
  bool RijdTot(const std::function<bool()>& Klaar, int64_t Cycli) {
    const int64_t einde = mdi->Besturingsloop().CyclusNummer + Cycli;
    int64_t gezien = mdi->Besturingsloop().CyclusNummer;
    QElapsedTimer echt;
    echt.start();
    while (!Klaar() && mdi->Besturingsloop().CyclusNummer < einde && echt.elapsed() < 100000) {
      QCoreApplication::processEvents();
      if (mdi->Besturingsloop().CyclusNummer != gezien) {
        LopendeKlok::Verder(static_cast<uint32_t>((mdi->Besturingsloop().CyclusNummer - gezien) * kCyclusMs));
        gezien = mdi->Besturingsloop().CyclusNummer;
        // Only after a cycle: a point the step occupies and the next step
        // lets go is seen by at least one cycle.
        const int64_t nu = u_tick::GeefTickCount();
        if (nu >= volgendeSimulatie) {
          if (mdi->EventsVanaf != u_tick::kNietGewapend && mdi->EventsVanaf <= nu) mdi->Simulatie().VerwerkSimulatieMeldingen();
          volgendeSimulatie = nu + u_varia::TestTijd;
        }
      }
      Noteer();
    }
    return Klaar();
  }

  // Which locos run automatically: name -> mark.
  std::map<std::string, bool> Automatisch() {
    std::map<std::string, bool> a;
    for (u_lok::TLokRij* r : mdi->LokRijen) a[r->Naam] = r->Automatisch;
    return a;
  }
  // Where every loco stands: name -> block number (0 in none).
  std::map<std::string, int> Posities() {
    std::map<std::string, int> p;
    for (u_lok::TLokRij* r : mdi->LokRijen) p[r->Naam] = r->HuidigBlok ? r->HuidigBlok->Nummer : 0;
    return p;
  }
  // What the loco overview shows in each loco's "Blok" cell (its first
  // number: "4" or "4 > 5").
  std::map<std::string, int> OverzichtBlokken() {
    std::map<std::string, int> p;
    auto* over = dynamic_cast<u_f_over::Tf_over*>(mdi->f_over);
    if (!over) return p;
    for (u_lok::TLokRij* r : mdi->LokRijen) {
      u_f_over::TRegel* g = over->ZoekRegel(r);
      bool goed = false;
      const int n = g ? g->Cellen[u_f_over::kBlok]->text().section(' ', 0, 0).toInt(&goed) : 0;
      p[r->Naam] = goed ? n : -1;
    }
    return p;
  }

  std::string Toestand() {
    std::string t;
    for (const u_lok::TLokRij* a : mdi->LokRijen) {
      auto nr = [](const u_varrdn::TBlok* b) { return b ? std::to_string(b->Nummer) : std::string("-"); };
      t += a->Naam + ": blok " + nr(a->HuidigBlok) + ", volgend " + nr(a->VolgendBlok) + ", stap " +
           std::to_string(a->Stap) + ", automatisch " + std::to_string(a->Automatisch) + ", wacht \"" +
           a->WachtReden + "\", blokken " + ::testing::PrintToString(verloop[a->Naam].blokken) + "\n";
    }
    t += "cyclus " + std::to_string(mdi->Besturingsloop().CyclusNummer) + "\n";
    const size_t n = vanger.logregels.size();
    for (size_t i = n > 40 ? n - 40 : 0; i < n; ++i) t += vanger.logregels[i] + "\n";
    return t + vanger.Teksten();
  }
};

TEST_F(RondeDemo, EveryTrainRunsAWholeLapAfterTheOperatorsStart) {
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  const std::map<std::string, int> start = Posities();
  for (const auto& [naam, blok] : start) EXPECT_TRUE(InStation(blok)) << naam << " in " << blok;
  ASSERT_NO_FATAL_FAILURE(StartRijden());

  // Until each of the three has gone round: station, 4, 5, 6, station.
  const bool rond = RijdTot(
      [&] {
        if (verloop.size() != 3) return false;
        for (const auto& [naam, v] : verloop)
          if (v.rondes < 1) return false;
        return true;
      },
      200000);
  EXPECT_TRUE(rond) << Toestand();
  for (const auto& [naam, v] : verloop) {
    SCOPED_TRACE(naam);
    ASSERT_FALSE(v.blokken.empty());
    EXPECT_EQ(v.blokken.front(), start.at(naam));
    // Always on to the next block of the round.
    for (size_t i = 1; i < v.blokken.size(); ++i) {
      const int van = v.blokken[i - 1], naar = v.blokken[i];
      const bool goed = (InStation(van) && naar == 4) || (van == 4 && naar == 5) || (van == 5 && naar == 6) ||
                        (van == 6 && InStation(naar));
      EXPECT_TRUE(goed) << van << " -> " << naar;
    }
  }
  for (u_lok::TLokRij* r : mdi->LokRijen) EXPECT_TRUE(r->Automatisch) << r->Naam;
  // No stop on the way: no emergency stop, no loco that stood still where
  // the run should have moved it.
  EXPECT_FALSE(mdi->ma_noodstop->isChecked());
  for (const std::string& l : vanger.logregels) {
    EXPECT_EQ(l.find("Noodstop"), std::string::npos) << l;
    EXPECT_EQ(l.find("staat ten onrechte stil"), std::string::npos) << l;
  }
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

// The case: whether the trains run when the program is closed.
class RondeDemoHerstart : public RondeDemo, public ::testing::WithParamInterface<bool> {};

TEST_P(RondeDemoHerstart, AfterANormalCloseTheNextStartPutsEveryLocoBackInItsBlock) {
  const bool rijdend = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  const std::map<std::string, int> start = Posities();
  if (rijdend) {
    ASSERT_NO_FATAL_FAILURE(StartRijden());
    // Closed once a train has left the station and stands in another block.
    ASSERT_TRUE(RijdTot(
        [&] {
          for (const auto& [naam, v] : verloop)
            if (v.blokken.size() >= 3) return true;
          return false;
        },
        200000))
        << Toestand();
  }
  const std::map<std::string, int> gesloten = Posities();
  const std::map<std::string, bool> automatisch = Automatisch();
  for (const auto& [naam, blok] : gesloten) EXPECT_NE(blok, 0) << naam;
  if (rijdend) {
    EXPECT_NE(gesloten, start);
  }
  Sluit();

  vanger.berichten.clear();
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  EXPECT_EQ(Posities(), gesloten) << vanger.Teksten();
  EXPECT_EQ(Automatisch(), automatisch);
  // As the operator sees it: the overview rows name those blocks.
  EXPECT_TRUE(PompTot([&] { return OverzichtBlokken() == gesloten; }, 5000))
      << ::testing::PrintToString(OverzichtBlokken());
  // A normal close leaves nothing for the crash question.
  EXPECT_FALSE(vanger.Bevat("niet juist afgesloten")) << vanger.Teksten();
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();

  // From where they were put back the trains run on: one leaves its block.
  ASSERT_NO_FATAL_FAILURE(StartRijden());
  verloop.clear();
  EXPECT_TRUE(RijdTot(
      [&] {
        for (const auto& [naam, v] : verloop)
          if (v.blokken.size() >= 2) return true;
        return false;
      },
      200000))
      << Toestand();
  for (const auto& [naam, v] : verloop) EXPECT_EQ(v.blokken.front(), gesloten.at(naam)) << naam;
}

INSTANTIATE_TEST_SUITE_P(Stand, RondeDemoHerstart, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Rijdend" : "Stilstaand"; });

}  // namespace
