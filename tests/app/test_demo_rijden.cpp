// The demo database driven headless: no port (demo mode), the clock moving
// only as the test moves it, the draws from the seeded source, "Geheel
// automatisch". The three trains stand where the shipped run state puts them
// and drive themselves round the outer track; the detector reports are the
// simulated ones their runs give.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "berichten.h"
#include "demohulp.h"
#include "demomaker.h"
#include "demotreinen.h"
#include "mdihulp.h"
#include "u_besturingsloop.h"
#include "u_f_baov.h"
#include "u_f_mdi_centralestappen.h"
#include "u_lok.h"
#include "u_lok_automatisch.h"
#include "u_lok_positie.h"
#include "u_rijmodus.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_willekeur.h"

namespace {

class DemoRijdenMdi : public u_f_mdi::Tf_mdi {
 public:
};

// The parameter: the seed of the source of chance.
class DemoRijden : public ::testing::TestWithParam<uint32_t> {
 protected:
  static constexpr uint32_t kCyclusMs = 10;
  // Thirty minutes of layout time.
  static constexpr int kMaxCycli = 30 * 60 * 1000 / kCyclusMs;

  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  demo::OpenDemo database;
  std::unique_ptr<DemoRijdenMdi> mdi;

  void SetUp() override { u_willekeur::ZetZaad(GetParam()); }
  void TearDown() override {
    mdi.reset();
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
    u_willekeur::ZetZaad(20261215u);  // the source's own start seed
  }

  u_varrdn::TBlok* Blok(int nummer) { return mdi->ZoekBlok(demo::Id(nummer)); }
  static bool InStation(const u_varrdn::TBlok* b) { return b && b->Nummer >= 1 && b->Nummer <= 3; }

  // What each train did.
  struct Verloop {
    u_lok::TLokRij* rij = nullptr;
    u_varrdn::TBlok* start = nullptr;
    bool startPuntenVrij = false;
    std::vector<int> blokken;  // every block it entered, in order
    int rondes = 0;            // arrivals in the station from block 6
    int stops = 0;             // stops in the station with a departure time
    int vertrokken = 0;        // departures after such a stop
    bool wachtte = false;
    bool handbediening = false;
  };
  std::map<int, Verloop> treinen;

  // Loads the demo as the program does and puts every train where the run
  // state says, its detector points occupied.
  void LaadEnPlaats() {
    ASSERT_NO_FATAL_FAILURE(database.Open());
    u_f_baov::RegistreerBaanoverzicht();
    mdi = std::make_unique<DemoRijdenMdi>();
    ASSERT_TRUE(mdi->CentraleHaken().InitCommPoorten(false));
    mdi->BaanGeladen = true;
    mdi->Aanmaken_Blokgegevens();
    mdi->Aanmaken_Locomotieven();
    ASSERT_TRUE(vanger.berichten.empty()) << vanger.Teksten();

    std::vector<std::pair<u_lok::TLokRij*, u_varrdn::TBlok*>> geplaatst;
    ASSERT_NO_FATAL_FAILURE(demo::PlaatsTreinen(*mdi, geplaatst));
    for (auto [rij, blok] : geplaatst) {
      Verloop& v = treinen[rij->LokId];
      v.rij = rij;
      v.start = blok;
      ASSERT_EQ(v.start->Lok, rij);
      v.blokken.push_back(v.start->Nummer);
    }
    ASSERT_EQ(treinen.size(), 3u);
  }

  void Start() {
    mdi->CommGereed = true;  // no port: the run needs no handshake
    mdi->IsNT = false;       // the cycle does not sleep
    mdi->EventsVanaf = 0;
    mdi->SoortRijdenClick(mdi->mr_automatisch);
    ASSERT_TRUE(mdi->Rijmodus().IsGeheelAutomatisch());
    for (auto& [id, v] : treinen) ASSERT_TRUE(u_lok::StartAutomatischRijden(v.rij, 0, 0, "")) << vanger.Teksten();
  }

  // One control cycle and, when due, the occupancy simulation.
  int64_t volgendeTest = 0;
  void Cyclus() {
    LopendeKlok::Verder(kCyclusMs);
    mdi->Besturingsloop().BVerwerkRun();
    if (u_tick::GeefTickCount() >= volgendeTest) {
      mdi->Simulatie().VerwerkSimulatieMeldingen();
      volgendeTest = u_tick::GeefTickCount() + u_varia::TestTijd;
    }
    for (auto& [id, v] : treinen) {
      u_lok::TLokRij* r = v.rij;
      if (!r->Automatisch) v.handbediening = true;
      u_varrdn::TBlok* b = r->HuidigBlok;
      // The points set by hand at the start are left once the train runs
      // in its next block.
      if (!v.startPuntenVrij && b && b != v.start) {
        for (int p : demo::Punten(v.start->Nummer)) mdi->GeefBezet(p)->ZetBezet(false);
        v.startPuntenVrij = true;
      }
      if (b && b->Nummer != v.blokken.back()) {
        if (InStation(b) && v.blokken.back() == 6) ++v.rondes;
        v.blokken.push_back(b->Nummer);
      }
      const bool wacht = InStation(b) && r->Stap == 0 && !r->VolgendBlok &&
                         r->WachtReden.rfind("Vertrek over: ", 0) == 0;
      if (wacht && !v.wachtte) ++v.stops;
      if (v.wachtte && r->Stap > 0) ++v.vertrokken;
      if (wacht) v.wachtte = true;
      if (r->Stap > 0) v.wachtte = false;
    }
  }

  bool RijdTot(const std::function<bool()>& Klaar) {
    for (int i = 0; i < kMaxCycli; ++i) {
      if (Klaar()) return true;
      Cyclus();
    }
    return Klaar();
  }

  std::string Toestand() {
    std::string t;
    for (auto& [id, v] : treinen) {
      const u_lok::TLokRij* a = v.rij;
      auto nr = [](const u_varrdn::TBlok* b) { return b ? std::to_string(b->Nummer) : std::string("-"); };
      t += a->Naam + ": blok " + nr(a->HuidigBlok) + ", volgend " + nr(a->VolgendBlok) + ", stap " +
           std::to_string(a->Stap) + ", automatisch " + std::to_string(a->Automatisch) + ", wacht \"" +
           a->WachtReden + "\", rondes " + std::to_string(v.rondes) + ", stops " + std::to_string(v.stops) +
           ", blokken " + ::testing::PrintToString(v.blokken) + "\n";
    }
    const size_t n = vanger.logregels.size();
    for (size_t i = n > 30 ? n - 30 : 0; i < n; ++i) t += vanger.logregels[i] + "\n";
    return t + vanger.Teksten();
  }
};

TEST_P(DemoRijden, EveryTrainRunsTwoLapsAndOneStopsAtTheStationAndDeparts) {
  LaadEnPlaats();
  if (HasFatalFailure()) return;
  Start();
  if (HasFatalFailure()) return;
  // Until every train has run two laps and one has stopped at the station
  // and left again.
  const bool klaar = RijdTot([&] {
    bool alle = true;
    int vertrokken = 0;
    for (auto& [id, v] : treinen) {
      alle = alle && v.rondes >= 2;
      vertrokken += v.vertrokken;
    }
    return alle && vertrokken >= 1;
  });
  EXPECT_TRUE(klaar) << Toestand();

  int vertrekNaStop = 0;
  for (auto& [id, v] : treinen) {
    SCOPED_TRACE(v.rij->Naam);
    EXPECT_GE(v.rondes, 2);
    EXPECT_FALSE(v.handbediening);
    vertrekNaStop += v.vertrokken;
    // Round the outer track in its order: station, 4, 5, 6, station.
    for (size_t i = 1; i < v.blokken.size(); ++i) {
      const int van = v.blokken[i - 1], naar = v.blokken[i];
      const bool goed = (InStation(Blok(van)) && naar == 4) || (van == 4 && naar == 5) || (van == 5 && naar == 6) ||
                        (van == 6 && InStation(Blok(naar)));
      EXPECT_TRUE(goed) << van << " -> " << naar;
    }
  }
  EXPECT_GE(vertrekNaStop, 1) << Toestand();
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  // The run wrote nothing beside the program, and every record it read was
  // there: nothing was created or written back into the copy either. Only the
  // crash-protection file follows the trains while they run.
  demo::VergelijkBestanden(demo::Bestanden(demo::BronMap()), database.Verzonden());
  demo::VergelijkBestanden(demo::Bestanden(demo::BronMap()), database.Map(), {"locr.dba"});
  EXPECT_TRUE(platform::BestaatBestand(database.Map() + "locr.dba"));
}

// A few seeds: the stops, waits and track choices differ, the outcome not.
INSTANTIATE_TEST_SUITE_P(Zaden, DemoRijden, ::testing::Values(1u, 15u, 2026u));

}  // namespace
