// The main window and its crossing link: the model's calls reach the link,
// and what the link asks of the program (the shared elements, the log, the
// moment the cycle connects next, the box of a fault) is the window's.
#include <gtest/gtest.h>

#include <memory>

#include "Wissels.h"
#include "mdihulp.h"
#include "u_f_mdi_delen.h"
#include "nepkruising.h"
#include "u_kruising.h"
#include "u_varnet.h"

namespace {

class KruisVensterMdi : public TestMdi {
 public:
  std::vector<std::string> logs;
  std::vector<std::string> boxen;
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override {
    if (Categorie == 256) logs.push_back(Tekst);
  }
  // The boxes of the link's faults, read by the test.
  class BoxVenster : public TVerbindingVenster {
   public:
    explicit BoxVenster(KruisVensterMdi& Mdi) : TVerbindingVenster(Mdi), boxen_(Mdi.boxen) {}
    void ToonKruisingBox(const std::string& Tekst) override { boxen_.push_back(Tekst); }

   private:
    std::vector<std::string>& boxen_;
  };
  KruisVensterMdi() { ZetVerbindingVenster(std::make_unique<BoxVenster>(*this)); }
};

class KruisingMdi : public ::testing::Test {
 protected:
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  TNepKruising peer;
  std::unique_ptr<KruisVensterMdi> mdi = std::make_unique<KruisVensterMdi>();
  Wissels::TWissel gedeeld, netwerk;

  void SetUp() override {
    gedeeld.NetwerkId = 7;
    gedeeld.NetwerkRol = 2;
    netwerk.NetwerkId = 8;
    netwerk.NetwerkRol = 1;
    mdi->GedeeldeWissels.emplace("7", &gedeeld);
    mdi->GedeeldeWissels.emplace("8", &netwerk);
    u_varia::WdqComb = 1;
    u_varia::WdqIp = "127.0.0.1";
    u_varia::WdqPoortNr = TNepKruising::VrijePoort();
  }
  void TearDown() override {
    mdi->Kruising().SluitKruisingVerbinding();
    mdi->GedeeldeWissels.clear();
    mdi.reset();
    u_varia::WdqComb = 0;
    u_varia::WdqIp.clear();
    u_varia::WdqPoortNr = 5500;
    u_varia::IsWdqDatabase = false;
  }
};

TEST_F(KruisingMdi, TheModelsCallsReachTheLinkAndTheLinkUsesTheWindowsElementsAndLog) {
  u_varrdn::TMdiModel& model = mdi->Model();
  EXPECT_TRUE(model.IsKruisingWissel(&gedeeld));
  EXPECT_FALSE(model.IsKruisingWissel(&netwerk));
  mdi->Kruising().StartKruisingVerbinding();
  EXPECT_EQ(mdi->Kruising().KruisingServerPoort(), u_varia::WdqPoortNr);
  EXPECT_FALSE(model.IsKruisingVerbonden());
  const int kant = peer.Verbind(u_varia::WdqPoortNr);
  ASSERT_NE(kant, 0);
  ASSERT_TRUE(PompTot([&] { return model.IsKruisingVerbonden(); }));
  EXPECT_EQ(mdi->logs, (std::vector<std::string>{"Cli\xEBnt 127.0.0.1 meldt zich aan"}));
  // A claim of the peer on the window's shared element is granted.
  peer.Stuur(kant, 200, u_varnet::CodeerWoord(7));
  ASSERT_TRUE(PompTot([&] { return !peer.Van(201, kant).empty(); }));
  EXPECT_TRUE(gedeeld.Getbezet());
  model.StuurNaarKruising(203, 7);
  ASSERT_TRUE(PompTot([&] { return !peer.Van(203, kant).empty(); }));
  EXPECT_EQ(peer.Van(203, kant)[0].Data, u_varnet::CodeerWoord(7));
  mdi->Kruising().SluitKruisingVerbinding();
  EXPECT_FALSE(model.IsKruisingVerbonden());
  EXPECT_EQ(mdi->Kruising().KruisingServerPoort(), 0);
}

TEST_F(KruisingMdi, TheLinkSetsTheWindowsReconnectMomentAndShowsItsFaultsInTheWindowsBox) {
  u_varia::IsWdqDatabase = true;
  u_varia::TickNu = 40000;
  mdi->Kruising().StartKruisingVerbinding();  // nobody listens on the port
  ASSERT_TRUE(PompTot([&] { return mdi->KruisingStartMoment == 42500; }));
  EXPECT_TRUE(mdi->boxen.empty());
  mdi->Kruising().KruisingClientError(10053, "afgebroken");
  ASSERT_TRUE(PompTot([&] { return !mdi->boxen.empty(); }));
  EXPECT_EQ(mdi->boxen[0], "De volgende fout is opgetreden in het netwerkverkeer: \n\n10053: afgebroken");
}

}  // namespace
