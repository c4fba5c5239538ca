// The report handlers on their own, without a main window: the model host
// builds the ring database's blocks (numbers 1..4), a feedback module holds
// points 1..8 with point 2 the detector of block 2, and the reports come in
// through the events of the station link's command-station component. A
// recording stand-in plays the rest of the program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdint>
#include <string>
#include <vector>

#include "../app/databasehulp.h"
#include "../app/runhulp.h"
#include "berichten.h"
#include "inifile.h"
#include "meldstandin.h"
#include "u_centralelink.h"
#include "u_meldingen.h"
#include "u_modelhouder.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"

namespace {

using namespace ToviComm;

using delenhulp::MeldLinkOmgeving;
using delenhulp::MeldStandIn;

class MeldingenDeel : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  TestDatabase database{"ring"};
  u_modelhouder::TModelHouder houder;
  MeldLinkOmgeving linkOmgeving;
  u_centralelink::TCentraleLink link{linkOmgeving};
  MeldStandIn standIn;
  u_meldingen::TMeldingen meld{standIn, houder, link};
  u_varrdn::TBlok* blok2 = nullptr;
  const uint16_t vertraagBzt = u_varia::VertraagBzt;

  void SetUp() override {
    u_varia::DinMldKort = 0;
    u_varia::DinLogAll = false;
    u_varia::MeldWin = false;
    // A free report passes at once (no hold time).
    u_varia::VertraagBzt = 0;
    ASSERT_NO_FATAL_FAILURE(database.Open({"zord.dba", "Blok.dba", "Baan.dba"}));
    u_varrdn::f_mdi = &houder;
    houder.Aanmaken_Blokken();
    blok2 = houder.ZoekBlok(102);
    ASSERT_NE(blok2, nullptr);
    ASSERT_EQ(blok2->Nummer, 2);
    auto* module = new u_varrdn::TBezetmelder;
    module->Nummer = 1;
    module->Soort = "B";
    module->EersteNr = 1;
    houder.Bezetmelders.push_back(module);
    houder.EersteBezetNr = 1;
    for (int n = 1; n <= 8; ++n) {
      auto* p = new u_varrdn::TBezet;
      p->Nummer = n;
      p->Module = module;
      houder.Bezetmeldpunten.push_back(p);
    }
    houder.BezetVanNummer(2)->VoegItemToe(blok2, false);
    meld.MaakPoorten();
  }
  void TearDown() override {
    houder.VrijgevenModelLijsten();
    if (u_varrdn::f_mdi == &houder) u_varrdn::f_mdi = nullptr;
    u_varia::VertraagBzt = vertraagBzt;
  }
  std::vector<int> BezettePunten() const {
    std::vector<int> bezet;
    for (const u_varrdn::TBezet* p : houder.Bezetmeldpunten)
      if (p->Bezet) bezet.push_back(p->Nummer);
    return bezet;
  }
};

// A DINAMO input reaches the point of its number: the block's detector is
// occupied and free again; during the emergency stop an occupation is kept
// once for the cycle to replay. An input without a point is a switch.
TEST_F(MeldingenDeel, AnInputMarksTheDetectorOfItsNumber) {
  u_varrdn::TBezet* detector = houder.BezetVanNummer(2);
  link.com_digitaal->VuurDinDoeIets(daIngang, 2, 1, 0, 0);
  EXPECT_TRUE(detector->IsBezet());
  EXPECT_EQ(blok2->BezetMelders, ">2*");
  EXPECT_EQ(BezettePunten(), std::vector<int>{2});
  link.com_digitaal->VuurDinDoeIets(daIngang, 2, 0, 0, 0);
  EXPECT_TRUE(BezettePunten().empty());
  EXPECT_EQ(blok2->BezetMelders, "");
  EXPECT_TRUE(standIn.gemist.empty());

  standIn.noodstop = true;
  for (int keer = 0; keer < 2; ++keer) {
    link.com_digitaal->VuurDinDoeIets(daIngang, 2, 1, 0, 0);
    link.com_digitaal->VuurDinDoeIets(daIngang, 2, 0, 0, 0);
  }
  EXPECT_EQ(standIn.gemist, std::vector<u_varrdn::TBezet*>{detector});

  link.com_digitaal->VuurDinDoeIets(daIngang, 300, 1, 0, 0);
  EXPECT_TRUE(BezettePunten().empty());
  EXPECT_EQ(standIn.logs, std::vector<std::string>{"1024:Schakelaar: 300: bezet"});
  EXPECT_EQ(standIn.testVenster.front(), "Dinamo 2 1 0");
  EXPECT_EQ(standIn.testVenster.size(), 7u);
}

// A short circuit of a block card is told with the number of the card's block,
// which blinks until the end of the short circuit is reported.
TEST_F(MeldingenDeel, AShortCircuitNamesTheBlockOfTheCardAndBlinksIt) {
  auto* kaart = new u_varrdn::TBezetmelder;
  kaart->Nummer = 3;
  kaart->Soort = "DBA";
  kaart->BlokNummer = 2;
  houder.Bezetmelders.push_back(kaart);

  link.com_digitaal->VuurDinDoeIets(daKortsluiting, 3, 1, 0, 0);
  EXPECT_EQ(standIn.meldingen,
            std::vector<std::string>{"Er is kortsluiting geconstateerd door blokkaart 3 van bloknummer 2!"});
  EXPECT_TRUE(blok2->Knipperen);
  link.com_digitaal->VuurDinDoeIets(daKortsluiting, 3, 0, 0, 0);
  EXPECT_FALSE(blok2->Knipperen);
  EXPECT_EQ(standIn.meldingen.size(), 1u);
  EXPECT_TRUE(standIn.getoond.empty());
  EXPECT_TRUE(BezettePunten().empty());
}

// A refusal of an SRCP server gets its Dutch message each time and stops the
// communication once, after the handler returned; it sets no point.
TEST_F(MeldingenDeel, AnSrcpRefusalIsToldAndStopsTheCommunicationOnceAfterwards) {
  const std::string s88 =
      "De S88 kon niet worden geinitieerd door de DDW server. Controleer of het aantal juist staat ingesteld.";
  link.com_digitaal->VuurDDWDoeIets(static_cast<TDDWActie>(1), 0, 0, 0);
  link.com_digitaal->VuurDDWDoeIets(static_cast<TDDWActie>(1), 0, 0, 0);
  EXPECT_EQ(standIn.meldingen, (std::vector<std::string>{s88, s88}));
  EXPECT_EQ(standIn.stops, 0);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(standIn.stops, 1);
  EXPECT_TRUE(BezettePunten().empty());
  // An occupancy report of the server does reach its point.
  link.com_digitaal->VuurDDWDoeIets(static_cast<TDDWActie>(0), 5, 1, 0);
  EXPECT_EQ(BezettePunten(), std::vector<int>{5});
}

// The handlers leave the component when they go.
TEST(MeldingenDeelLos, TheComponentReportsToNoneOnceTheHandlersAreGone) {
  StandaardInstellingen standaard;
  MeldLinkOmgeving linkOmgeving;
  u_centralelink::TCentraleLink link{linkOmgeving};
  u_modelhouder::TModelHouder houder;
  MeldStandIn standIn;
  {
    u_meldingen::TMeldingen meld{standIn, houder, link};
    meld.MaakPoorten();
    link.com_digitaal->VuurIBAddTekst("<FOUT> een");
  }
  link.com_digitaal->VuurIBAddTekst("<FOUT> twee");
  EXPECT_EQ(standIn.logs, std::vector<std::string>{"64:<FOUT> een"});
}

}  // namespace
