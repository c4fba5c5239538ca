// What the main window answers the model on the ring database
// (tests/app/data/ring, see test_ring.cpp): a block dragged onto the next one,
// a destination dropped onto a block, the siding groups' exemption, and the
// destination a restore brings back.
#include <gtest/gtest.h>

#include <QAction>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ringmodel.h"
#include "u_f_mdi_centralestappen.h"
#include "u_lok.h"
#include "u_lok_positie.h"
#include "u_loopstand.h"
#include "u_lok_rij.h"
#include "u_sleep.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_opstel.h"

namespace {

using u_sleep::TSleepBron;

class AntwoordMdi : public u_f_mdi::Tf_mdi {
 public:
};

class MdiModelAntwoorden : public testhulp::RingModelTest<AntwoordMdi> {
 protected:
  const uint8_t autoZoek_ = u_varia::AutoZoekAuto;
  void TearDown() override {
    RingModelTest::TearDown();
    u_varia::AutoZoekAuto = autoZoek_;
  }
  // A new main window builds the model again, as after a restart.
  void NieuwVenster() {
    mdi.reset();
    mdi = std::make_unique<AntwoordMdi>();
    ASSERT_TRUE(mdi->CentraleHaken().InitCommPoorten(false));
    mdi->BaanGeladen = true;
    mdi->Aanmaken_Blokgegevens();
    mdi->Aanmaken_Locomotieven();
    ASSERT_NE(Arend(), nullptr);
  }
  // The block ids of the locomotive's fixed route, "-" without one.
  static std::string Stappen(const u_lok::TLokRij* r) {
    if (!r->VasteRoute || !r->VasteRouteStappen) return "-";
    std::string uit;
    for (const auto& s : *r->VasteRouteStappen) uit += (uit.empty() ? "" : ",") + std::to_string(s.BlokID);
    return uit;
  }
  static int Bron(TSleepBron B) { return static_cast<int>(B); }
};

TEST_F(MdiModelAntwoorden, EenRijVanHetModelPerAntwoord) {
  struct Geval {
    const char* naam;
    std::function<void()> doe;
  };
  const std::vector<Geval> gevallen = {
      {"a held locomotive cannot have its next block chosen by dragging its block",
       [&] {
         u_lok::ZetInBlok(Arend(), Blok(1));   // no previous block: the next block by hand
         EXPECT_TRUE(Blok(2)->BlokDragOver(Bron(TSleepBron::Blok), Blok(1)->Id));
         // Held after an emergency stop while it ran: its step reads 0.
         Arend()->Stap = 12;
         Arend()->Vastgehouden = true;
         EXPECT_FALSE(Blok(2)->BlokDragOver(Bron(TSleepBron::Blok), Blok(1)->Id));
         EXPECT_FALSE(Blok(2)->BlokDragOver(Bron(TSleepBron::VolgendBlok), Arend()->LokId));
       }},
      {"a destination dropped onto a block from the locomotive's block is searched",
       [&] {
         Plaats();
         u_varia::AutoZoekAuto = 1;
         Blok(3)->BlokDragDrop(Bron(TSleepBron::Blok), Blok(1)->Id);
         EXPECT_EQ(Stappen(Arend()), "102,103");
         EXPECT_EQ(Arend()->NaarBlok, nullptr);   // the found route leads there now
       }},
      {"a destination dropped from the driving window's label is searched",
       [&] {
         Plaats();
         u_varia::AutoZoekAuto = 1;
         Blok(3)->BlokDragDrop(Bron(TSleepBron::NaarBlok), Arend()->LokId);
         EXPECT_EQ(Stappen(Arend()), "102,103");
       }},
      {"without the search setting the drop only sets the destination",
       [&] {
         Plaats();
         u_varia::AutoZoekAuto = 0;
         Blok(3)->BlokDragDrop(Bron(TSleepBron::Blok), Blok(1)->Id);
         EXPECT_EQ(Stappen(Arend()), "-");
         EXPECT_EQ(Arend()->NaarBlok, Blok(3));
       }},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    ASSERT_NO_FATAL_FAILURE(NieuwVenster());
    g.doe();
  }
}

// A siding group lets a locomotive of high priority that came from a block
// leave out of its turn; "Naar opstelblokken" and a locomotive without high
// priority keep the group's order.
TEST_F(MdiModelAntwoorden, BlokgroepLaatEenTreinMetHogePrioriteitVoor) {
  ASSERT_NE(mdi->mr_opstelblokken, nullptr);
  u_varfil::TFileOpst record;
  u_varrdn::TOpstelSpoor groep(&record);
  Plaats();
  // The group's first-in-first-out turn is past its list.
  groep.Fifo = true;
  groep.FifoLokken = {Arend()};
  groep.FifoIndex = 1;
  struct Geval {
    const char* naam;
    bool hogePrioriteit;
    bool naarOpstelblokken;
    uint8_t code;
  };
  const std::vector<Geval> gevallen = {
      {"high priority: not refused", true, false, 0},
      {"no high priority: not in turn", false, false, 5},
      {"high priority while driving to the sidings", true, true, 5},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Arend()->HogePrioriteit = g.hogePrioriteit;
    mdi->mr_opstelblokken->setChecked(g.naarOpstelblokken);
    EXPECT_EQ(groep.ControleerVertrek(Arend(), false, 1, Blok(1)), g.code);
  }
  mdi->mr_opstelblokken->setChecked(false);
}

// The restore sets the destination before the blocks the locomotive holds
// and its fixed route are back: no route is searched then, so the
// destination stays.
TEST_F(MdiModelAntwoorden, HerstelHoudtDeBestemming) {
  Plaats();
  u_lok::ZetNaarBlok(Arend(), Blok(3), false);
  mdi->Loopstand().BewaarStand();
  ASSERT_NO_FATAL_FAILURE(NieuwVenster());
  u_varia::AutoZoekAuto = 1;
  mdi->Loopstand().LeesVorigeStand(true);
  EXPECT_EQ(Arend()->HuidigBlok, Blok(1));
  EXPECT_EQ(Arend()->NaarBlok, Blok(3));
  EXPECT_EQ(Stappen(Arend()), "-");
  // Once restored, a destination given again is searched.
  u_lok::ZetNaarBlok(Arend(), Blok(3), true);
  EXPECT_EQ(Stappen(Arend()), "102,103");
}

}  // namespace
