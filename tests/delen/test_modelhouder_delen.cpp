// The model host and the window's parts it asks directly: without them it
// gives the bare model's answers; with them the parallel-port cards, the
// crossing link and the train routes get the model's calls and their answers
// come back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Wissels.h"
#include "u_kruising.h"
#include "u_modelhouder.h"
#include "u_parallel.h"
#include "u_treinroutes.h"
#include "u_varnet.h"

namespace {

// The cards as the host reaches them: the commands written, and the answer
// the test sets.
class DelenKaarten : public u_parallel::TParallelUitvoer {
 public:
  bool antwoord = false;
  std::vector<std::string> opdrachten;
  bool StuurParallelOpdracht(uint16_t Poort, uint8_t Serie, uint8_t Opdracht) override {
    opdrachten.push_back(std::to_string(Poort) + "/" + std::to_string(Serie) + "/" + std::to_string(Opdracht));
    return antwoord;
  }
};

class DelenKruising : public u_kruising::TKruisingBerichten {
 public:
  bool verbonden = true;
  std::vector<std::pair<int, int>> berichten;
  bool IsKruisingVerbonden() const override { return verbonden; }
  void StuurNaarKruising(int Code, int Nummer) override { berichten.emplace_back(Code, Nummer); }
};

// The train routes need nothing of the program for the calls made here.
class DelenRouteProgramma : public u_treinroutes::TTreinroutesOmgeving {
 public:
  void VulRijwindowsVasteRoutes() override {}
  void VulRijwindowsTreinroutes() override {}
  void VulTreinrouteVensters() override {}
  bool IsServerActief() override { return false; }
  void StuurNaarServer(int, const std::string&) override {}
  u_lok::TLokRij* ZoekLokOpAdres(uint16_t) override { return nullptr; }
};

class ModelHouderDelen : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varnet::ZetServerZender([this](const std::string& Frame) { naarServer.push_back(Frame); });
    gedeeld.NetwerkId = 7;
    gedeeld.NetwerkRol = 2;   // shared with the companion
  }
  void TearDown() override { u_varnet::ZetServerZender({}); }

  u_modelhouder::TModelHouder host;
  DelenKaarten kaarten;
  DelenKruising kruising;
  DelenRouteProgramma programma;
  u_treinroutes::TTreinroutes routes{host, programma};
  std::vector<std::string> naarServer;
  Wissels::TWissel gedeeld;
};

TEST_F(ModelHouderDelen, WithoutThePartsTheBareModelAnswers) {
  EXPECT_TRUE(host.StuurParallelOpdracht(2, 1, 69));   // nothing refuses
  EXPECT_FALSE(host.IsKruisingVerbonden());
  EXPECT_FALSE(host.IsKruisingWissel(&gedeeld));
  host.StuurNaarKruising(200, 7);
  host.StuurVasteRouteStap(0x0304, 44, 1);
  EXPECT_TRUE(naarServer.empty());
  EXPECT_TRUE(kaarten.opdrachten.empty());
  EXPECT_TRUE(kruising.berichten.empty());
}

TEST_F(ModelHouderDelen, TheCardsGetTheCommandsAndTheirRefusalComesBack) {
  host.Delen.Parallel = &kaarten;
  EXPECT_FALSE(host.StuurParallelOpdracht(2, 1, 69));
  kaarten.antwoord = true;
  EXPECT_TRUE(host.StuurParallelOpdracht(3, 0, 0));
  EXPECT_EQ(kaarten.opdrachten, (std::vector<std::string>{"2/1/69", "3/0/0"}));
}

TEST_F(ModelHouderDelen, TheCrossingLinkSaysWhetherItIsUpAndTakesTheMessages) {
  host.Delen.Kruising = &kruising;
  EXPECT_TRUE(host.IsKruisingVerbonden());
  kruising.verbonden = false;
  EXPECT_FALSE(host.IsKruisingVerbonden());
  // A shared turnout of the companion crosses; one of another PC does not.
  EXPECT_TRUE(host.IsKruisingWissel(&gedeeld));
  gedeeld.NetwerkRol = 1;
  EXPECT_FALSE(host.IsKruisingWissel(&gedeeld));
  host.StuurNaarKruising(200, 7);
  EXPECT_EQ(kruising.berichten, (std::vector<std::pair<int, int>>{{200, 7}}));
}

TEST_F(ModelHouderDelen, TheTrainRoutesSendARoutesStepToTheServer) {
  host.Delen.Treinroutes = &routes;
  host.StuurVasteRouteStap(0x0304, 44, 1);
  EXPECT_EQ(naarServer, (std::vector<std::string>{u_varnet::MaakBericht(97, std::string("\x03\x04\x00\x2c\x01", 5))}));
}

}  // namespace
