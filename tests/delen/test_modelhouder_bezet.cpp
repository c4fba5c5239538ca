// The model host's build of the feedback modules and accessory decoders,
// without a main window: the port each decoder kind is driven through on each
// command station, and the decoders and modules built from the digital parts;
// and the modules forgetting a locomotive that leaves.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "berichten.h"
#include "../app/databasehulp.h"
#include "../app/runhulp.h"
#include "u_centralelink.h"
#include "u_lok_rij.h"
#include "u_modelhouder.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_dec.h"

namespace {

using u_centralelink::TPoort;

struct DecoderPoortGeval {
  const char* code;
  uint8_t systeem;
  bool hccm;            // "hccmwisprot"
  uint8_t som;          // the OM32 module's COM port (0: none)
  std::optional<TPoort> poort;  // nullopt: not driven on this station
};

class DecoderPoort : public ::testing::TestWithParam<DecoderPoortGeval> {
 protected:
  void TearDown() override {
    u_varia::HccmWisProt = false;
    u_varia::SomCommport1 = 0;
  }
  StandaardInstellingen standaard;
};

TEST_P(DecoderPoort, FollowsTheKindAndTheCommandStation) {
  const DecoderPoortGeval& g = GetParam();
  u_varia::DigitaalSysteem = g.systeem;
  u_varia::HccmWisProt = g.hccm;
  u_varia::SomCommport1 = g.som;
  u_modelhouder::TModelHouder houder;
  TPoort poort = TPoort::Hsi88;  // never an answer: shows what was set
  const bool gekozen = houder.KiesDecoderPoort(g.code, poort);
  ASSERT_EQ(gekozen, g.poort.has_value());
  if (gekozen) EXPECT_EQ(poort, *g.poort);
}

INSTANTIATE_TEST_SUITE_P(
    Gevallen, DecoderPoort,
    ::testing::Values(DecoderPoortGeval{"WP", 7, false, 0, TPoort::Digitaal},
                      DecoderPoortGeval{"WM", 2, false, 0, TPoort::Digitaal},
                      DecoderPoortGeval{"WM", 0, false, 0, std::nullopt},
                      DecoderPoortGeval{"W", 1, false, 0, TPoort::Digitaal},
                      DecoderPoortGeval{"W", 4, false, 0, std::nullopt},
                      DecoderPoortGeval{"WL1", 4, false, 0, TPoort::Digitaal},
                      DecoderPoortGeval{"IOK2", 3, false, 0, TPoort::Digitaal},
                      DecoderPoortGeval{"IOK2", 0, true, 0, TPoort::Hccm},
                      DecoderPoortGeval{"IOK2", 0, false, 0, std::nullopt},
                      DecoderPoortGeval{"DOM1", 7, false, 0, TPoort::Digitaal},
                      DecoderPoortGeval{"SOM", 0, false, 2, TPoort::Som},
                      DecoderPoortGeval{"SOM", 0, false, 0, TPoort::Digitaal},
                      DecoderPoortGeval{"XYZ", 0, true, 2, std::nullopt}),
    [](const ::testing::TestParamInfo<DecoderPoortGeval>& i) { return "Geval" + std::to_string(i.index); });

u_varfil::TFileBztm Onderdeel(int Id, const char* Soort, int Nummer) {
  u_varfil::TFileBztm r;
  r.id = Id;
  r.Soort = Soort;
  r.Nummer = static_cast<uint16_t>(Nummer);
  return r;
}

// On Selectrix two feedback modules give one occupancy point for each number
// of their range; the "W" decoder is built, the Motorola kind "WM" is no part
// of this station and is passed over, the unknown kind is reported.
TEST(ModelHouderBezet, BuildsTheModulesAndDecodersOfTheDigitalParts) {
  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  TestDatabase database{"opbouw"};
  ASSERT_NO_FATAL_FAILURE(database.Open({"zord.dba", "Blok.dba", "Baan.dba"}));
  u_varia::DigitaalSysteem = 0;
  u_varfil::LijstBztm->Clear();
  for (const auto& r : {Onderdeel(1, "B", 1), Onderdeel(2, "B", 2), Onderdeel(3, "W", 4), Onderdeel(4, "WM", 5),
                        Onderdeel(5, "XYZ", 6)})
    u_varfil::LijstBztm->Append(std::to_string(r.id), std::make_unique<u_varfil::TFileBztm>(r));
  u_modelhouder::TModelHouder houder;
  u_varrdn::f_mdi = &houder;

  houder.Aanmaken_Bezetmelders();

  std::vector<int> modules;
  for (const u_varrdn::TBezetmelder* m : houder.Bezetmelders) modules.push_back(m->Nummer);
  EXPECT_EQ(modules, (std::vector<int>{1, 2}));
  ASSERT_EQ(houder.Bezetmeldpunten.size(), 16u);
  for (const u_varrdn::TBezet* p : houder.Bezetmeldpunten) EXPECT_NE(p->Module, nullptr);
  ASSERT_EQ(houder.WisselDecoders.size(), 1u);
  EXPECT_EQ(houder.WisselDecoders[0]->Soort, 0);  // the "W" kind
  EXPECT_EQ(houder.DecoderSoortenInGebruik, "0");
  EXPECT_EQ(houder.HsiModule, nullptr);
  EXPECT_TRUE(houder.IsHsi88Bijgewerkt());
  EXPECT_TRUE(vanger.Bevat("Tf_mdi.Aanmaken_Bezetmelders: aanvullen! (XYZ)")) << vanger.Teksten();
  EXPECT_FALSE(vanger.Bevat("(WM)")) << vanger.Teksten();
  u_varrdn::f_mdi = nullptr;
}

// Only the modules that carry the loco forget it, and only in a block
// system; no loco (nil) must not empty every module.
TEST(ModelHouderBezet, ALeavingLocoIsForgottenByTheModulesThatCarryIt) {
  struct Geval {
    const char* naam;
    bool blokSysteem;
    bool zonderLok;   // nil is handed over
    bool eersteVrij;  // the module that carried the loco lost it
  };
  const Geval gevallen[] = {
      {"block system", true, false, true},
      {"no block system", false, false, false},
      {"no loco", true, true, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_varia::BlokSysteem = g.blokSysteem;
    u_lok::TLokRij weg, blijft;
    u_modelhouder::TModelHouder houder;
    auto* draagt = new u_varrdn::TBezetmelder;
    auto* ander = new u_varrdn::TBezetmelder;
    draagt->Lok = &weg;
    draagt->AutoLos = true;
    ander->Lok = &blijft;
    houder.Bezetmelders = {draagt, nullptr, ander};
    houder.WisLokUitBezetmelders(g.zonderLok ? nullptr : &weg);
    EXPECT_EQ(draagt->Lok, g.eersteVrij ? nullptr : &weg);
    EXPECT_EQ(draagt->AutoLos, !g.eersteVrij);
    EXPECT_EQ(ander->Lok, &blijft);
  }
  u_varia::BlokSysteem = false;
}

}  // namespace
