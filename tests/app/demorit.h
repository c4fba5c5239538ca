#pragma once
// A headless run on the demo database: the test's own settings, the clock
// moved only by the test, the demo loaded as the program does with every
// train where its run state says, and the run switched on without a port.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "berichten.h"
#include "demohulp.h"
#include "demotreinen.h"
#include "mdihulp.h"
#include "u_besturingsloop.h"
#include "u_tick.h"
#include "u_varia.h"

namespace demo {

// Mdi: the main window of the run (it makes InitCommPoorten public).
template <class Mdi>
class RitBasis : public ::testing::Test {
 protected:
  static constexpr uint32_t kCyclusMs = 10;
  // Ten minutes of layout time.
  static constexpr int kMaxCycli = 10 * 60 * 1000 / kCyclusMs;

  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  OpenDemo database;
  std::unique_ptr<Mdi> mdi;

  void TearDown() override {
    mdi.reset();
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
  }

  u_varrdn::TBlok* Blok(int nummer) { return mdi->ZoekBlok(Id(nummer)); }
  u_lok::TLokRij* Lok(const std::string& Naam) {
    for (u_lok::TLokRij* r : mdi->LokRijen)
      if (r->Naam == Naam) return r;
    return nullptr;
  }

  // The demo loaded, every train placed, its detector points occupied; the
  // run is on, no train runs.
  void Laad() {
    ASSERT_NO_FATAL_FAILURE(database.Open());
    std::vector<std::pair<u_lok::TLokRij*, u_varrdn::TBlok*>> geplaatst;
    ASSERT_NO_FATAL_FAILURE(LaadEnZetAan(mdi, vanger, geplaatst));
  }

  // One control cycle and, when due, the occupancy simulation; then what
  // the test notes after every cycle.
  int64_t volgendeTest = 0;
  virtual void NaCyclus() {}
  void Cyclus() {
    LopendeKlok::Verder(kCyclusMs);
    mdi->Besturingsloop().BVerwerkRun();
    if (u_tick::GeefTickCount() >= volgendeTest) {
      mdi->Simulatie().VerwerkSimulatieMeldingen();
      volgendeTest = u_tick::GeefTickCount() + u_varia::TestTijd;
    }
    NaCyclus();
  }
  bool RijdTot(const std::function<bool()>& Klaar, int Max = kMaxCycli) {
    for (int i = 0; i < Max; ++i) {
      if (Klaar()) return true;
      Cyclus();
    }
    return Klaar();
  }
};

}  // namespace demo
