// Colour schemes of the layout display: a scheme of "zorv.ini" read into the
// colour tables (every key's default, the defaults that follow a value read
// just before, named and unnamed schemes, broken values, bevel codes), the
// settings reader's step that loads the scheme in use, and the conversion of
// the colour section of older versions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "berichten.h"
#include "inifile.h"
#include "mdihulp.h"
#include "tijdelijkemap.h"
#include "u_f_mdi.h"
#include "u_f_mdi_kleuren.h"
#include "u_kleurenschema.h"
#include "u_varia.h"
#include "u_hoofdtimers.h"

namespace {

namespace vk = u_varia;
using u_f_mdi::Tf_mdi;

int KleurIndex(const std::string& sleutel) {
  for (int i = 0; i < vk::AantalKleuren; ++i)
    if (sleutel == vk::KleurSleutels[i]) return i;
  return -1;
}
int LookIndex(const std::string& sleutel) {
  for (int i = 0; i < vk::AantalTekstKleuren; ++i)
    if (sleutel == vk::TekstKleurSleutels[i]) return i;
  return -1;
}

class Kleuren : public ::testing::Test {
 protected:
  void SetUp() override {
    std::copy(std::begin(vk::TekstKleuren), std::end(vk::TekstKleuren), oudeLooks_);
    std::copy(std::begin(vk::Kleuren), std::end(vk::Kleuren), oudeKleuren_);
    oudTl_ = vk::KleurTl;
    oudIbg_ = vk::KleurIbg;
    oudKl_ = vk::KleurKl;
    oudNaam_ = vk::KleurProfielNaam;
    mdi = std::make_unique<TestMdi>();
  }
  void TearDown() override {
    mdi.reset();
    vk::IniFile.reset();
    std::copy(std::begin(oudeLooks_), std::end(oudeLooks_), vk::TekstKleuren);
    std::copy(std::begin(oudeKleuren_), std::end(oudeKleuren_), vk::Kleuren);
    vk::KleurTl = oudTl_;
    vk::KleurIbg = oudIbg_;
    vk::KleurKl = oudKl_;
    vk::KleurProfielNaam = oudNaam_;
  }

  // A settings file with these lines; the tables start from garbage, so that
  // every value read shows.
  platform::TIniFile& Bestand(const std::string& inhoud) {
    ini = std::make_unique<platform::TIniFile>(map.Schrijf("zorv.ini", inhoud));
    for (auto& l : looks) l = "1,1,1,1,1";
    std::fill(std::begin(kleuren), std::end(kleuren), 0xABCDEFu);
    tl = 99;
    ibg = 99;
    kl = false;
    return *ini;
  }
  void Lees(const std::string& naam = "") {
    mdi->Kleurenschemas().LeesKleurenschema(ini.get(), naam, looks, kleuren, tl, ibg, kl);
  }
  const std::string& Look(const char* sleutel) { return looks[LookIndex(sleutel)]; }
  uint32_t Kleur(const char* sleutel) { return kleuren[KleurIndex(sleutel)]; }

  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map;
  std::unique_ptr<TestMdi> mdi;
  std::unique_ptr<platform::TIniFile> ini;
  std::string looks[vk::AantalTekstKleuren];
  uint32_t kleuren[vk::AantalKleuren] = {};
  uint8_t tl = 0;
  int32_t ibg = 0;
  bool kl = false;

 private:
  std::string oudeLooks_[vk::AantalTekstKleuren];
  uint32_t oudeKleuren_[vk::AantalKleuren] = {};
  uint8_t oudTl_ = 0;
  int32_t oudIbg_ = 0;
  bool oudKl_ = true;
  std::string oudNaam_;
};

TEST_F(Kleuren, BevelCodesAsStoredAndAsKept) {
  // Stored 1 lowered, 2 none, 3 raised; kept 1 lowered, 0 none, 2 raised.
  const struct {
    int opgeslagen, rand;
  } paren[] = {{1, 1}, {2, 0}, {3, 2}};
  for (const auto& p : paren) {
    EXPECT_EQ(u_kleurenschema::TKleurenschemas::CodeNaarRand(p.opgeslagen), p.rand) << p.opgeslagen;
    EXPECT_EQ(u_kleurenschema::TKleurenschemas::RandNaarCode(p.rand), p.opgeslagen) << p.rand;
  }
  EXPECT_EQ(u_kleurenschema::TKleurenschemas::CodeNaarRand(0), 0);
  EXPECT_EQ(u_kleurenschema::TKleurenschemas::CodeNaarRand(7), 0);
  EXPECT_EQ(u_kleurenschema::TKleurenschemas::RandNaarCode(5), 0);
}

TEST_F(Kleuren, AFileWithoutASchemeGivesEveryDefault) {
  Bestand("[Instellingen]\nKleurProfiel=\n");
  Lees();
  EXPECT_EQ(ibg, 0);
  EXPECT_EQ(tl, 0);
  EXPECT_TRUE(kl);
  // Looks as kept: the bevels turned from stored codes into kept ones.
  const struct {
    const char* sleutel;
    const char* look;
  } looksVerwacht[] = {{"pv", "12632256,0,1,0,2"},  {"pg", "12632256,0,1,1,0"},    {"pb", "65535,16711680,1,1,0"},
                       {"plb", "65535,16711680,1,1,0"}, {"pf", "0,16777215,1,1,0"}, {"pc", "16711935,16777215,1,1,0"},
                       {"pd", "65535,16711680,1,1,0"},  {"pbb", "16777215,0,1,1,0"}, {"phb", "16777215,0,2,2,0"},
                       {"ps", "12632256,16711680,1,1,2"}};
  for (const auto& g : looksVerwacht) EXPECT_EQ(Look(g.sleutel), g.look) << g.sleutel;
  const struct {
    const char* sleutel;
    uint32_t kleur;
  } kleurenVerwacht[] = {{"lv", 0},          {"lb", 255},       {"lg", 65535},    {"lgs", 65535},    {"lbb", 16711680},
                         {"lhb", 16777215},  {"lbf", 0},        {"ls", 65280},    {"ba", 12632256},  {"sib", 65535},
                         {"hpv", 16711680},  {"hpb", 65535},    {"lc", 16711935}, {"ld", 16711680},  {"lr", 16776960},
                         {"lpv", 16776960},  {"lpb", 65535}};
  for (const auto& g : kleurenVerwacht) EXPECT_EQ(Kleur(g.sleutel), g.kleur) << g.sleutel;
  // The program's own defaults, used before any scheme is read, are the same.
  for (int i = 0; i < vk::AantalKleuren; ++i) EXPECT_EQ(vk::StandaardKleur(i), kleuren[i]) << vk::KleurSleutels[i];
}

TEST_F(Kleuren, MissingKeysFollowTheValueReadJustBefore) {
  // Each case writes one key; the keys whose default names it follow it.
  const struct {
    const char* regel;
    std::vector<std::pair<const char*, uint32_t>> kleuren;
    std::vector<std::pair<const char*, const char*>> looks;
  } gevallen[] = {
      {"lg=100", {{"lg", 100}, {"lgs", 100}, {"lpb", 100}}, {}},
      {"lv=7", {{"lv", 7}, {"lbf", 7}}, {}},
      {"lbb=9", {{"lbb", 9}, {"ld", 9}}, {}},
      {"lr=11", {{"lr", 11}, {"lpv", 11}}, {}},
      {"pb=255,0,3,3,1", {}, {{"pb", "255,0,3,2,1"}, {"plb", "255,0,3,2,1"}, {"pd", "255,0,3,2,1"}}},
      // A value of its own wins over the one it would follow.
      {"lg=100\nlgs=5", {{"lgs", 5}, {"lpb", 100}}, {}},
      {"pb=255,0,3,3,1\nplb=1,2,3,1,2", {}, {{"plb", "1,2,3,1,0"}, {"pd", "255,0,3,2,1"}}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.regel);
    Bestand(std::string("[Kleuren]\n") + g.regel + "\n");
    Lees();
    for (const auto& [sleutel, kleur] : g.kleuren) EXPECT_EQ(Kleur(sleutel), kleur) << sleutel;
    for (const auto& [sleutel, look] : g.looks) EXPECT_EQ(Look(sleutel), look) << sleutel;
  }
}

TEST_F(Kleuren, ANamedSchemeIsItsOwnSectionAndTheUnnamedOneIsKleuren) {
  Bestand(
      "[Kleuren]\ni-tl=1\nlv=1\npv=1,2,1,1,1\n"
      "[kleuren-Avond]\ni-ibg=4\ni-kl=0\nlv=2\nba=33\n");
  Lees("");
  EXPECT_EQ(Kleur("lv"), 1u);
  EXPECT_EQ(Kleur("ba"), 12632256u);
  EXPECT_EQ(Look("pv"), "1,2,1,1,1");
  EXPECT_EQ(tl, 1);
  EXPECT_TRUE(kl);

  // Section names are compared without case.
  Lees("avond");
  EXPECT_EQ(Kleur("lv"), 2u);
  EXPECT_EQ(Kleur("ba"), 33u);
  EXPECT_EQ(Look("pv"), "12632256,0,1,0,2") << "the named scheme does not take the unnamed one's keys";
  EXPECT_EQ(ibg, 4);
  EXPECT_EQ(tl, 0);
  EXPECT_FALSE(kl);

  // A name without a section: every default.
  Lees("nacht");
  EXPECT_EQ(Kleur("lv"), 0u);
  EXPECT_EQ(Kleur("ba"), 12632256u);

  // Without a settings file nothing changes.
  std::fill(std::begin(kleuren), std::end(kleuren), 5u);
  mdi->Kleurenschemas().LeesKleurenschema(nullptr, "", looks, kleuren, tl, ibg, kl);
  EXPECT_EQ(Kleur("lv"), 5u);
}

TEST_F(Kleuren, ABrokenLookKeepsItsValueAndTheOperatorLearnsWhich) {
  const struct {
    const char* regel;
    bool melding;
  } gevallen[] = {
      {"pc=1,2,3,1", false},             // four items: unchanged, as the file format allows
      {"pc=", false},                     // empty
      {"pc=rood,0,1,1,2", true},          // not a number
      {"pc=1,2,3,1,99999999999", true},   // beyond 32 bits
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.regel);
    Bestand(std::string("[Kleuren-proef]\n") + g.regel + "\npg=5,6,7,3,1\n");
    mdi->Hoofdtimers().Meldingen.clear();
    Lees("proef");
    EXPECT_EQ(Look("pc"), "1,1,1,1,1") << "the look keeps what it held";
    EXPECT_EQ(Look("pg"), "5,6,7,2,1") << "the looks around it are read";
    const bool gemeld = std::any_of(mdi->Hoofdtimers().Meldingen.begin(), mdi->Hoofdtimers().Meldingen.end(), [](const std::string& m) {
      return m.find("\"pc\"") != std::string::npos && m.find("Kleurenschema \"proef\"") != std::string::npos;
    });
    EXPECT_EQ(gemeld, g.melding);
  }
  // A colour that is no number takes its default, as every integer setting.
  Bestand("[Kleuren]\nlb=rood\nlbb=12x\n");
  Lees();
  EXPECT_EQ(Kleur("lb"), 255u);
  EXPECT_EQ(Kleur("ld"), 16711680u);
}

TEST_F(Kleuren, TheSettingsReaderLoadsTheSchemeInUseIntoTheProgramTables) {
  vk::IniFile = std::make_unique<platform::TIniFile>(
      map.Schrijf("zorv.ini", "[Kleuren-avond]\npb=255,0,1,3,3\nlg=77\ni-tl=1\ni-ibg=2\n"));
  mdi->InstBuur(Tf_mdi::TInstBuur::LeesKleurenschema, 0, "avond");
  EXPECT_EQ(vk::TekstKleuren[2], "255,0,1,2,2");
  EXPECT_EQ(vk::TekstKleuren[3], "255,0,1,2,2") << "\"plb\" follows \"pb\" as just read";
  EXPECT_EQ(vk::TekstKleuren[6], "255,0,1,2,2") << "\"pd\" follows \"pb\" as just read";
  EXPECT_EQ(vk::Kleuren[KleurIndex("lgs")], 77u);
  EXPECT_EQ(vk::KleurTl, 1);
  EXPECT_EQ(vk::KleurIbg, 2);
}

TEST_F(Kleuren, TheOlderColourSectionBecomesTheSchemeEigen) {
  vk::IniFile = std::make_unique<platform::TIniFile>(map.Schrijf(
      "zorv.ini",
      "[Instellingen]\ninblokgroot=3\ntekenlijn=1\nknipperlijn=0\nKleurProfiel=\n"
      "[kleuren]\nWisselDefectColor=4242\nwisselclaimcolor=1717\n"
      "panbezetcolor=255\npanbezetfontcolor=65535\npanbezetbevelinner=3\n"
      "lijnstaartcolor=77\n"));
  mdi->Kleurenschemas().ConverteerKleuren();
  platform::TIniFile& ini = *vk::IniFile;
  EXPECT_EQ(ini.ReadInteger("kleuren-eigen", "ld", -1), 4242);
  EXPECT_EQ(ini.ReadInteger("kleuren-eigen", "lc", -1), 1717);
  EXPECT_EQ(ini.ReadInteger("kleuren-eigen", "ls", -1), 77);
  // The look: the old keys joined, the missing ones the current (default) values.
  EXPECT_EQ(ini.ReadString("kleuren-eigen", "pb", ""), "255,65535,1,3,2");
  EXPECT_FALSE(ini.ValueExists("kleuren-eigen", "pv")) << "only what the old section held is written";
  EXPECT_EQ(ini.ReadInteger("kleuren-eigen", "i-ibg", -1), 3);
  EXPECT_EQ(ini.ReadInteger("kleuren-eigen", "i-tl", -1), 1);
  EXPECT_FALSE(ini.ReadBool("kleuren-eigen", "i-kl", true));
  for (const char* oud : {"inblokgroot", "tekenlijn", "knipperlijn"})
    EXPECT_FALSE(ini.ValueExists("Instellingen", oud)) << oud;
  EXPECT_EQ(ini.ReadString("Instellingen", "KleurProfiel", ""), "eigen");
  EXPECT_EQ(vk::KleurProfielNaam, "eigen");
  EXPECT_FALSE(ini.SectionExists("kleuren")) << "the old section is erased";
  EXPECT_TRUE(ini.SectionExists("kleuren-eigen"));
  // The new scheme is in use.
  EXPECT_EQ(vk::Kleuren[KleurIndex("ld")], 4242u);
  EXPECT_EQ(vk::TekstKleuren[2], "255,65535,1,2,0");
  EXPECT_EQ(vk::TekstKleuren[3], "255,65535,1,2,0");
  EXPECT_EQ(vk::KleurIbg, 3);
  EXPECT_FALSE(vk::KleurKl);
}

TEST_F(Kleuren, WithoutAnOlderColourSectionNothingIsConverted) {
  const struct {
    const char* naam;
    const char* inhoud;
  } gevallen[] = {
      {"no section", "[Instellingen]\nKleurProfiel=avond\ntekenlijn=1\n[Kleuren-avond]\nlv=3\n"},
      // The unnamed scheme of this version has the same section name, but short keys.
      {"unnamed scheme of this version", "[Instellingen]\nKleurProfiel=\ntekenlijn=1\n[Kleuren]\nlv=3\npb=1,2,3,1,1\n"},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const std::string pad = map.Schrijf("zorv.ini", g.inhoud);
    vk::IniFile = std::make_unique<platform::TIniFile>(pad);
    vk::KleurProfielNaam = "x";
    mdi->Kleurenschemas().ConverteerKleuren();
    EXPECT_EQ(map.Lees("zorv.ini"), g.inhoud);
    EXPECT_EQ(vk::KleurProfielNaam, "x");
  }
}

}  // namespace
