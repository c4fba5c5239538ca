// The parallel-port output cards on their own, with a bare model and a
// recording stand-in for the rest of the program: a command reaches the
// port inverted, a card that is not open takes nothing, and a port that
// reads back a wrong value refuses the write, stops the run and keeps
// refusing until the cards are set up again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/runhulp.h"
#include "berichten.h"
#include "neplpt.h"
#include "u_parallel.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_dec.h"

namespace {

class KaartOmgeving : public u_parallel::TParallelOmgeving {
 public:
  std::vector<std::string> log;
  std::vector<std::string> meldingen;
  int noodstops = 0;
  void SchrijfLog(uint32_t, const std::string& Tekst) override { log.push_back(Tekst); }
  void ToonMelding(const std::string& Tekst) override { meldingen.push_back(Tekst); }
  void VoegMeldingToe(const std::string& Tekst) override { meldingen.push_back(Tekst); }
  void ZetStatusPaneel(int, const std::string&) override {}
  bool LogVensterOpen() override { return false; }
  bool IsPoortIngesteld() override { return true; }
  bool IsNT() override { return true; }
  void VraagNoodstop() override { ++noodstops; }
};

// One card on LPT1 and one on LPT3, started up with the default settings.
class ParallelKaarten : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varia::Dec63Aantal = 2;
    u_varia::Dec63Wacht = 700;
    u_varia::Dec63Extra = false;
    u_varia::Dec63Serie = false;
    for (int poort : {1, 3}) {
      auto* d = new u_varrdn::TWisselDec;
      d->Soort = 6;
      d->Aansluiting = "P";
      d->Adres = poort;
      model.WisselDecoders.push_back(d);
    }
    ASSERT_TRUE(kaarten.InitParallelleKaarten());
    lpt.opnames.clear();
  }

  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  NepLpt lpt;
  u_varrdn::TMdiModel model;
  KaartOmgeving omgeving;
  u_parallel::TParallelKaarten kaarten{model, omgeving};
};

TEST_F(ParallelKaarten, ACommandReachesItsOwnPortInverted) {
  EXPECT_EQ(kaarten.GeefParallellePoorten(), (std::vector<int>{1, 3}));
  EXPECT_TRUE(kaarten.IsParallelKaartOpen(3));
  EXPECT_FALSE(kaarten.IsParallelKaartOpen(2));
  // Output 5 straight on: 69, on the port 255 - 69.
  EXPECT_TRUE(kaarten.StuurParallelOpdracht(3, 0, 69));
  EXPECT_EQ(lpt.Geschreven(3), std::vector<int>{186});
  EXPECT_TRUE(lpt.Geschreven(1).empty());
  EXPECT_EQ(kaarten.LptPoorten[2].Waarde, 186);
}

TEST_F(ParallelKaarten, ACardWithoutAnOpenPortTakesNothing) {
  kaarten.SluitLptPoorten();
  EXPECT_FALSE(kaarten.IsParallelKaartOpen(1));
  lpt.opnames.clear();
  EXPECT_TRUE(kaarten.StuurParallelOpdracht(1, 0, 69));
  EXPECT_TRUE(kaarten.StuurParallelOpdracht(2, 0, 69));
  EXPECT_TRUE(lpt.opnames.empty());
}

TEST_F(ParallelKaarten, AWrongReadBackRefusesTheWriteUntilTheCardsStartAgain) {
  lpt.leesVast[1] = 0;
  EXPECT_FALSE(kaarten.StuurParallelOpdracht(1, 0, 69));
  EXPECT_TRUE(lpt.Geschreven(1).empty());
  EXPECT_TRUE(kaarten.ParallelHerstel);
  EXPECT_EQ(omgeving.noodstops, 1);
  EXPECT_EQ(omgeving.meldingen, std::vector<std::string>{"Fout tijdens aansturen van parallelle poort!"});
  // The other card is refused as well, without reading its port.
  lpt.opnames.clear();
  EXPECT_FALSE(kaarten.StuurParallelOpdracht(3, 0, 69));
  EXPECT_TRUE(lpt.opnames.empty());
  EXPECT_EQ(omgeving.noodstops, 1);
  // Set up again, the cards take commands.
  lpt.leesVast.clear();
  ASSERT_TRUE(kaarten.InitParallelleKaarten());
  kaarten.ParallelHerstel = false;
  lpt.opnames.clear();
  EXPECT_TRUE(kaarten.StuurParallelOpdracht(1, 0, 69));
  EXPECT_EQ(lpt.Geschreven(1), std::vector<int>{186});
}

}  // namespace
