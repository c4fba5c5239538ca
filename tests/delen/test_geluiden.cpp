// The sounds on their own, with stand-ins for the program and the players:
// the flags of a request, the mute switch and its override, a missing file,
// the built-in crackle, stopping every sound and other surroundings put in
// place.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stillespelers.h"
#include "tijdelijkemap.h"
#include "u_geluiden.h"
#include "wavebestand.h"

namespace {

class GeluidOmgeving : public u_geluiden::TGeluidOmgeving {
 public:
  bool gedempt = false;
  std::vector<std::string> log;  // "<category>:<text>"
  std::vector<int> gebeurtenissen;

  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override {
    log.push_back(std::to_string(Categorie) + ":" + Tekst);
  }
  bool IsGeluidUit() override { return gedempt; }
  void MeldLogischeGebeurtenis(int Soort) override { gebeurtenissen.push_back(Soort); }
};

TEST(Geluiden, FlagsMuteMissingFilesAndTheBuiltInSound) {
  testhulp::TijdelijkeMap map;
  struct Geval {
    std::string bestand;  // "bel.wav" exists; "" the built-in sound
    uint8_t vlaggen;
    bool gedempt;
    std::string omschrijving;
    std::vector<std::string> gespeeld;
    std::vector<std::string> log;
    std::vector<int> gebeurtenissen;
  };
  const std::string bel = map.Schrijf("bel.wav", testhulp::WaveBestand());
  const std::string weg = map.Pad() + "weg.wav";
  const std::vector<Geval> gevallen = {
      {bel, 0, false, "", {"wave " + bel}, {}, {}},
      {bel, 1 | 2, false, "", {"wave " + bel + " o h"}, {}, {}},
      {bel, 0, true, "", {}, {}, {}},
      {bel, 8, true, "deur", {"wave " + bel}, {"2048:Geluid: bel.wav: deur"}, {}},
      {weg, 0, false, "", {}, {"64:Geluidsbestand " + weg + " komt niet voor!"}, {}},
      {"", 0, true, "", {"krak"}, {}, {52}},
      {bel, 4, false, "trein", {"stop"}, {"2048:Stop geluid: trein"}, {}},
      {bel, 4 | 8, true, "", {"stop"}, {}, {}},
  };
  for (size_t i = 0; i < gevallen.size(); ++i) {
    const Geval& g = gevallen[i];
    GeluidOmgeving omgeving;
    omgeving.gedempt = g.gedempt;
    u_geluiden::TGeluiden geluiden(omgeving, nullptr);
    auto spelers = std::make_unique<testhulp::StilleSpelers>();
    testhulp::StilleSpelers* s = spelers.get();
    geluiden.ZetSpelers(std::move(spelers));
    geluiden.SpeelGeluid(g.bestand, g.vlaggen, g.omschrijving);
    EXPECT_EQ(s->Gespeeld, g.gespeeld) << "case " << i;
    EXPECT_EQ(omgeving.log, g.log) << "case " << i;
    EXPECT_EQ(omgeving.gebeurtenissen, g.gebeurtenissen) << "case " << i;
  }
}

// The window puts other surroundings in place (a test's): from then on the
// requests ask those, and the first hear of nothing.
TEST(Geluiden, OtherSurroundingsAnswerEveryRequestAfterwards) {
  testhulp::TijdelijkeMap map;
  const std::string bel = map.Schrijf("bel.wav", testhulp::WaveBestand());
  const std::string weg = map.Pad() + "weg.wav";
  GeluidOmgeving eerste, tweede;
  tweede.gedempt = true;
  u_geluiden::TGeluiden geluiden(eerste, nullptr);
  auto spelers = std::make_unique<testhulp::StilleSpelers>();
  testhulp::StilleSpelers* s = spelers.get();
  geluiden.ZetSpelers(std::move(spelers));
  geluiden.ZetOmgeving(tweede);
  geluiden.SpeelGeluid(bel, 0, "deur");
  geluiden.SpeelGeluid(weg, 0, "");
  geluiden.SpeelGeluid("", 0, "");
  EXPECT_EQ(s->Gespeeld, std::vector<std::string>{"krak"});
  EXPECT_EQ(tweede.log, (std::vector<std::string>{"2048:Geluid: bel.wav: deur",
                                                  "64:Geluidsbestand " + weg + " komt niet voor!"}));
  EXPECT_EQ(tweede.gebeurtenissen, std::vector<int>{52});
  EXPECT_TRUE(eerste.log.empty());
  EXPECT_TRUE(eerste.gebeurtenissen.empty());
}

}  // namespace
