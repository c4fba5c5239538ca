// Loading the function rules of a locomotive: event slots, the items and
// the rule file.
#include <gtest/gtest.h>

#include "functiehulp.h"
#include "tijdelijkemap.h"
#include "u_varrdn_dec.h"

namespace {

std::string Teken(int Code) { return std::string(1, static_cast<char>(Code)); }

class FunctieRegels : public testhulp::FunctieTest {
 protected:
  void SetUp() override {
    FunctieTest::SetUp();
    u_varia::BasisDir = map_.Pad().substr(0, map_.Pad().size() - 1);
    u_varia::DatabaseNaam = "db";
    u_varia::DemoDatabase = false;
    rij_.LokId = 7;
    rij_.KorteNaam = "Ns1200";
    Functie(rij_, 'A', 6);
    Functie(rij_, 'B', 1);
  }
  const u_lok::TUitFunctie* Regels(const std::string& Sleutel) {
    for (auto& [s, r] : rij_.FunctieRegels())
      if (s == Sleutel) return r.get();
    return nullptr;
  }
  // One rule line of the file: block, from-block, functions, sounds, switches.
  static std::string Regel(int Blok, int Van, const std::string& F, const std::string& G = {},
                           const std::string& S = {}) {
    return std::to_string(Blok) + "\t" + std::to_string(Van) + "\t" + F + "\t" + G + "\t" + S + "\t0\t\r\n";
  }

  testhulp::TijdelijkeMap map_;
  u_lok::TLokRij rij_;
};

TEST(GebeurtenisSlot, EventCharactersGiveSlotsOneToEleven) {
  const std::pair<int, int> gevallen[] = {
      {131, 1}, {133, 3}, {141, 11}, {'1', 1}, {'8', 8}, {'9', 10},
      {'0', 0}, {130, 0}, {142, 0}, {255, 0},   // no slot: skipped
      {'x', -1}, {' ', -1},                     // no event character at all
  };
  for (auto [teken, slot] : gevallen) EXPECT_EQ(u_lok::GeefGebeurtenisSlot(static_cast<char>(teken)), slot) << teken;
}

TEST_F(FunctieRegels, LightPairsNeedLightControl) {
  const std::string item = Teken(133) + "x0A";
  u_lok::LeesFunctieItems(rij_, "*", item);
  EXPECT_TRUE(rij_.FunctieRegels().empty());
  EXPECT_TRUE(rij_.LichtUitBijStilstand);

  rij_.LichtAansturen = true;
  u_lok::LeesFunctieItems(rij_, "*", item);
  ASSERT_NE(Regels("*"), nullptr);
  EXPECT_EQ(Regels("*")->Gebeurtenissen[2].Licht, 'A');
  EXPECT_TRUE(Regels("*")->LichtGenomen);
  EXPECT_FALSE(rij_.LichtUitBijStilstand);
}

TEST_F(FunctieRegels, FunctionAndDinamoPairs) {
  // A: behaviour 6, taken; B: behaviour 1 and Z: unknown, skipped; "1"
  // only on DINAMO; a trailing odd character is ignored.
  const std::string tekst = "3xAUBUZA1#A";
  u_lok::LeesFunctieItems(rij_, "B101", tekst);
  const u_lok::TUitFunctie* r = Regels("B101");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Gebeurtenissen[2].Letters, "A");
  EXPECT_EQ(r->Gebeurtenissen[2].Codes, "U");
  EXPECT_EQ(r->Gebeurtenissen[2].Kickstart, 255);
  EXPECT_EQ(r->Letters, "A");

  u_varia::DigitaalSysteem = 7;
  u_lok::LeesFunctieItems(rij_, "B101", "4x1#,5xAT");
  EXPECT_EQ(r->Gebeurtenissen[3].Kickstart, '#' - 32);
  EXPECT_TRUE(r->KickstartGenomen);
  EXPECT_EQ(r->Gebeurtenissen[4].Letters, "A");
  EXPECT_EQ(r->Letters, "A");   // each letter once
}

TEST_F(FunctieRegels, AFaultyItemIsSkippedAndTheRestLoaded) {
  rij_.LichtAansturen = true;
  // The digit 0, code 130 and code 142 give no slot; "q" is no event at all.
  const std::string tekst = "0x0A," + Teken(130) + "x0A," + Teken(142) + "x0A,qx0A,2x0U";
  u_lok::LeesFunctieItems(rij_, "*", tekst);
  const u_lok::TUitFunctie* r = Regels("*");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Gebeurtenissen[1].Licht, 'U');
  for (size_t e = 0; e < 11; ++e) {
    if (e != 1) EXPECT_EQ(r->Gebeurtenissen[e].Licht, ' ') << e;
  }
  EXPECT_EQ(mdi_.log.size(), 4u);
  EXPECT_NE(mdi_.log.front().find("Ns1200"), std::string::npos);
}

TEST_F(FunctieRegels, SoundItems) {
  u_lok::LeesGeluidItems(rij_, "*", "1xhoorn.wav$50,2x,3xfluit.wav$veel,4xbel.wav");
  const u_lok::TUitFunctie* r = Regels("*");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Gebeurtenissen[0].Geluid, "hoorn.wav");
  EXPECT_EQ(r->Gebeurtenissen[0].GeluidKans, 50);
  EXPECT_TRUE(r->Gebeurtenissen[2].Geluid.empty());   // chance not a number
  EXPECT_TRUE(r->Gebeurtenissen[3].Geluid.empty());   // no chance at all
  EXPECT_EQ(mdi_.log.size(), 2u);
}

TEST_F(FunctieRegels, SwitchItemsFindTheirDecoder) {
  auto* andereSoort = new u_varrdn::TWisselDec;
  andereSoort->Soort = 3;
  andereSoort->NummerVan = 1;
  andereSoort->NummerTot = 100;
  auto* decoder = new u_varrdn::TWisselDec;
  decoder->Soort = 2;
  decoder->NummerVan = 10;
  decoder->NummerTot = 20;
  mdi_.WisselDecoders = {andereSoort, decoder};
  u_lok::LeesSchakelItems(rij_, "*", "1x12:1:2,2x30:1:2,3x12:1,4xaa:1:2");
  const u_lok::TUitFunctie* r = Regels("*");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Gebeurtenissen[0].Decoder, decoder);
  EXPECT_EQ(r->Gebeurtenissen[0].Uitgang, 12);
  EXPECT_EQ(r->Gebeurtenissen[0].Waarde, 1);
  EXPECT_EQ(r->Gebeurtenissen[1].Decoder, nullptr);   // no decoder holds 30
  EXPECT_EQ(r->Gebeurtenissen[2].Decoder, nullptr);   // two values only
  EXPECT_EQ(mdi_.log.size(), 1u);                      // "aa" is no address
}

TEST_F(FunctieRegels, TheRuleFileGivesOneEntryPerKey) {
  Blok(1);   // id 101
  Blok(2);   // id 102
  map_.Schrijf("db/locdb/lf7.dba",
               Regel(101, 102, "3xAU") +          // entering 101 from 102
               Regel(101, -1, "4xAT") +           // in 101
               Regel(0, -1, "5xAA") +             // everywhere
               Regel(101, -1, "6xAU") +           // in 101 again: same entry
               Regel(999, -1, "7xAU") +           // unknown block: skipped
               Regel(101, 998, "8xAU") +          // unknown from-block: skipped
               Regel(0, 0, "1xAU"));              // block 0 from block 0: no such block
  rij_.LichtModus = 2;
  u_lok::LeesFunctieRegels(rij_);
  std::vector<std::string> sleutels;
  for (auto& [s, r] : rij_.FunctieRegels()) sleutels.push_back(s);
  EXPECT_EQ(sleutels, (std::vector<std::string>{"102>101", "B101", "*"}));
  EXPECT_EQ(Regels("B101")->Gebeurtenissen[3].Codes, "T");
  EXPECT_EQ(Regels("B101")->Gebeurtenissen[5].Codes, "U");
  // The light settings were derived again: no light control, no light.
  EXPECT_EQ(rij_.LichtModus, 3);
  // Loading again starts from scratch.
  u_lok::LeesFunctieRegels(rij_);
  EXPECT_EQ(rij_.FunctieRegels().size(), 3u);
}

TEST_F(FunctieRegels, AFaultyItemInTheFileStillDerivesTheLight) {
  Blok(1);
  map_.Schrijf("db/locdb/lf7.dba", Regel(0, -1, "", "qxbel.wav$5,2xbel.wav$x,3xbel.wav$40"));
  rij_.LichtModus = 2;
  u_lok::LeesFunctieRegels(rij_);
  ASSERT_NE(Regels("*"), nullptr);
  EXPECT_EQ(Regels("*")->Gebeurtenissen[2].Geluid, "bel.wav");
  EXPECT_EQ(mdi_.log.size(), 2u);
  EXPECT_EQ(rij_.LichtModus, 3);
}

}  // namespace
