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
#include "u_centralelink.h"
#include "u_meldingen.h"
#include "u_modelhouder.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"

namespace {

using namespace ToviComm;

class MeldLinkOmgeving : public u_centralelink::TCentraleLinkOmgeving {
 public:
  void SchrijfLog(uint32_t, const std::string&) override {}
  bool IsVerbonden(u_centralelink::TPoort) override { return false; }
  bool IsNT() override { return true; }
  bool IsHsi88InGebruik() override { return false; }
  bool IsOm32InGebruik() override { return false; }
  void ZetTestKnop(bool) override {}
  bool CentraleVensterOpen() override { return false; }
  void CentraleVensterRegel(uint8_t, const std::string&) override {}
};

class MeldStandIn : public u_meldingen::TMeldingenOmgeving {
 public:
  bool noodstop = false;
  bool communicatie = true;
  std::vector<std::string> logs, meldingen, getoond, testVenster, gedaan;
  std::vector<std::string> ibMeldingen, ibPuntMeldingen;
  std::vector<u_varrdn::TBezet*> gemist;
  uint8_t hsiHoogste = 0, hsiOoit = 0;
  int stops = 0;

  void SchrijfLog(uint32_t c, const std::string& t) override { logs.push_back(std::to_string(c) + ":" + t); }
  void SchrijfTestLog(const std::string& t) override { logs.push_back("test:" + t); }
  void SchrijfLogKanaal(uint8_t k, const std::string& t) override { logs.push_back("kanaal" + std::to_string(k) + ":" + t); }
  void VoegMeldingToe(const std::string& t) override { meldingen.push_back(t); }
  void ToonMelding(const std::string& t) override { getoond.push_back(t); }
  bool IsTestVensterOpen() override { return false; }
  void TestVensterMelding(const std::string& b, int d1, int d2, int d3) override {
    testVenster.push_back(b + " " + std::to_string(d1) + " " + std::to_string(d2) + " " + std::to_string(d3));
  }
  bool IsCommunicatieAan() override { return communicatie; }
  void SchakelCommunicatie() override { gedaan.push_back("schakel"); }
  void StopCommunicatieUitMelding() override { ++stops; }
  bool IsBaanonderhoudOpen() override { return false; }
  bool IsNoodstop() override { return noodstop; }
  void WisselNoodstop() override { noodstop = !noodstop; }
  void MeldNoodstopCentrale() override { gedaan.push_back("noodstop centrale"); }
  bool GetSysteemNoodstop() override { return false; }
  bool PollNu() override { return false; }
  bool StartWachtOpWissels() override { return false; }
  bool CommGereed() override { return true; }
  std::vector<std::string>& IbMeldingen() override { return ibMeldingen; }
  std::vector<std::string>& IbPuntMeldingen() override { return ibPuntMeldingen; }
  std::vector<u_varrdn::TBezet*>& GemisteBezetmeldingen() override { return gemist; }
  uint8_t& HsiHoogsteModule() override { return hsiHoogste; }
  uint8_t& HsiHoogsteModuleOoit() override { return hsiOoit; }
  void ZetEcosKoppelen() override { gedaan.push_back("ecos koppelen"); }
  void EcosLocLijstOntvangen() override { gedaan.push_back("ecos loclijst"); }
  void MassothLocBeantwoord(uint16_t a, bool) override { gedaan.push_back("massoth " + std::to_string(a)); }
  u_varfil::TFileHand* ZoekHandregelaar(int) override { return nullptr; }
  void HandRegelaarChanged(u_varfil::TFileHand*, uint8_t, bool, bool, bool) override {}
  void HandRegelaarStand(u_varfil::TFileHand*, bool&, bool&, bool&) override {}
  u_varfil::TFileStuu* ZoekStuurstand(uint16_t) override { return nullptr; }
  void SelLokMelding(u_lok::TLokRij*, uint8_t) override { gedaan.push_back("lok"); }
  void LenzLokMelding(u_lok::TLokRij*, uint16_t, uint8_t, uint8_t) override { gedaan.push_back("lok"); }
  void IBLokMelding(u_lok::TLokRij*, uint16_t, uint16_t, uint16_t) override { gedaan.push_back("lok"); }
  void IBLokSnelheid(u_lok::TLokRij*, uint16_t) override { gedaan.push_back("lok"); }
  void IBLokRichtingLicht(u_lok::TLokRij*, uint16_t) override { gedaan.push_back("lok"); }
  void ZetFunctieReeks(u_lok::TLokRij*, uint16_t, int, int) override { gedaan.push_back("lok"); }
  void EcosLokMelding(u_lok::TLokRij*, PEcosLoc) override { gedaan.push_back("lok"); }
  void MassothLokRijden(u_lok::TLokRij*, uint8_t, bool) override { gedaan.push_back("lok"); }
  void MassothLokFunctie(u_lok::TLokRij*, uint8_t, bool) override { gedaan.push_back("lok"); }
  void MassothZetLocStappen(const std::string&, uint16_t) override { gedaan.push_back("lok"); }
  void ZetLokNietActief(u_lok::TLokRij*) override { gedaan.push_back("lok"); }
  void BijwerkenLokRij(u_varfil::TFileLoko*) override {}
  void VerwijderActieveLok(u_lok::TLokRij*) override {}
};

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
