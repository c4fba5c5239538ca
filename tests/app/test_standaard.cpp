// Default data that the main window adds to a database: the signal aspects
// and signals of a database without signals, and the missing block-type by
// train-type records at the start of a run. Each test works on a fresh
// database in a temporary folder and reads the file back to see what was
// written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "inifile.h"
#include "mdihulp.h"
#include "tijdelijkemap.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "veilig.h"

namespace {

using u_varfil::TFileSeBe;
using u_varfil::TFileSein;

class Standaard : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varia::BasisDir = map_.Pad() + "databases";
    u_varia::DatabaseNaam = "proef";
    u_varia::IniFile.reset();
    QDir().mkpath(QString::fromStdString(Map()));
    ASSERT_TRUE(platform::SchrijfBestandVeilig(Map() + "zord.dba", ""));
    u_varfil::LeesAlleFiles();
  }
  void TearDown() override {
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
  }
  std::string Map() const { return u_varia::BasisDir + "/proef/"; }
  void OpenIni() { u_varia::IniFile = std::make_unique<platform::TIniFile>(Map() + "zorv.ini"); }
  // An empty database, loaded.
  void LegeDatabase() {
    u_varfil::SluitAlleFiles();
    ASSERT_TRUE(platform::SchrijfBestandVeilig(Map() + "zord.dba", ""));
    u_varfil::LeesAlleFiles();
  }
  // The tables as the file holds them now.
  void Herlaad() {
    u_varfil::SluitAlleFiles();
    u_varfil::LeesAlleFiles();
  }
  TFileSeBe* Seinbeeld(const std::string& oms) const {
    for (int i = 0; i < u_varfil::LijstSebe->Count(); ++i)
      if (u_varfil::LijstSebe->Records(i)->oms == oms) return u_varfil::LijstSebe->Records(i);
    return nullptr;
  }
  TFileSein* Sein(const std::string& oms) const {
    for (int i = 0; i < u_varfil::LijstSein->Count(); ++i)
      if (u_varfil::LijstSein->Records(i)->oms == oms) return u_varfil::LijstSein->Records(i);
    return nullptr;
  }

  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map_;
};

// ---- Default signals ----

struct VerwachtSeinbeeld {
  const char* oms;
  int betekenis;
  const char* plaatje;     // defpict
  const char* verklaring;
};
struct VerwachtSein {
  const char* oms;
  std::vector<std::pair<const char*, const char*>> standen;   // aspect, picture per position
  const char* beperkt;     // the aspect shown before position 0; nullptr none
};
struct SeinGeval {
  const char* naam;
  bool wdq;
  int stelsel;
  std::vector<VerwachtSeinbeeld> seinbeelden;
  std::vector<VerwachtSein> seinen;
  const char* geelNaam;    // the aspect written under "geel"
  const char* knipperNaam; // under "geelknipper"; nullptr: not written
};

const SeinGeval kSeinGevallen[] = {
    {"railway database",
     false,
     0,
     {{"Rood", 0, "", ""}, {"Groen", 2, "", ""}, {"Geel", 1, "", ""}},
     {{"Standaard 2 standen sein", {{"Rood", "N2BRO0"}, {"Groen", "N2BGR0"}}, "Geel"},
      {"Standaard 3 standen sein", {{"Rood", "N3BRO0"}, {"Groen", "N3BGR0"}, {"Geel", "N3BGE0"}}, nullptr}},
     "Geel",
     nullptr},
    {"model-car database",
     true,
     6,
     {{"Rood", 0, "C2BRO", "Passeren niet toegestaan"},
      {"Groen", 2, "C2BGR", "Passeren toegestaan"},
      {"Oranje", 1, "C3BGE", "Indien mogelijk: remmen!"},
      {"Oranje knipper", 4, "C3BGE0K", "Passeren toegestaan; lichten buiten werking"},
      {"Rood/Oranje", 3, "C3BRG", "Let op: bijna groen"}},
     {{"Verkeerslicht (2 lichten)", {{"Rood", "C2BRO0"}, {"Groen", "C2BGR0"}}, nullptr},
      {"Verkeerslicht (3 lichten)",
       {{"Rood", "C3BRO0"}, {"Groen", "C3BGR0"}, {"Oranje", "C3BGE0"}, {"Oranje knipper", "C3BGE0K"},
        {"Rood/Oranje", "C3BRG0"}},
       nullptr}},
     "Oranje",
     "Oranje knipper"},
};

TEST_F(Standaard, ADatabaseWithoutSignalsGetsTheDefaultAspectsAndSignals) {
  for (const SeinGeval& g : kSeinGevallen) {
    SCOPED_TRACE(g.naam);
    LegeDatabase();
    OpenIni();
    u_varia::IsWdqDatabase = g.wdq;
    {
      TestMdi mdi;
      mdi.MaakStandaardSeinen();
      // Called again (the table is no longer empty) it adds nothing.
      mdi.MaakStandaardSeinen();
      // The list shows each new aspect with the letter of its system.
      const std::string letter = g.wdq ? "(V) " : "(N) ";
      for (int i = 0; i < u_varfil::LijstSebe->Count(); ++i)
        EXPECT_EQ(u_varfil::LijstSebe->Strings(i).rfind(letter, 0), 0u) << u_varfil::LijstSebe->Strings(i);
    }
    // What the file holds after reading it back.
    Herlaad();
    ASSERT_EQ(u_varfil::LijstSebe->Count(), static_cast<int>(g.seinbeelden.size()));
    ASSERT_EQ(u_varfil::LijstSein->Count(), static_cast<int>(g.seinen.size()));
    std::vector<int32_t> ids;
    for (const VerwachtSeinbeeld& v : g.seinbeelden) {
      SCOPED_TRACE(v.oms);
      TFileSeBe* r = Seinbeeld(v.oms);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->betekenis, v.betekenis);
      EXPECT_EQ(r->typestelsel, g.stelsel);
      EXPECT_EQ(r->defpict, v.plaatje);
      EXPECT_EQ(r->verklaring, v.verklaring);
      EXPECT_GT(r->id, 0);
      EXPECT_EQ(std::count(ids.begin(), ids.end(), r->id), 0) << "ids differ";
      ids.push_back(r->id);
    }
    for (const VerwachtSein& v : g.seinen) {
      SCOPED_TRACE(v.oms);
      TFileSein* s = Sein(v.oms);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->seinstelsel, g.stelsel);
      for (size_t i = 0; i < s->seinbeeld.size(); ++i) {
        if (i < v.standen.size()) {
          ASSERT_NE(Seinbeeld(v.standen[i].first), nullptr);
          EXPECT_EQ(s->seinbeeld[i], Seinbeeld(v.standen[i].first)->id) << i;
          EXPECT_EQ(s->plaatje[i], v.standen[i].second) << i;
        } else {
          EXPECT_LT(s->seinbeeld[i], 1) << i;   // position not used
          EXPECT_EQ(s->plaatje[i], "N2BRO") << i;
        }
      }
      EXPECT_EQ(s->vorig[0], v.beperkt ? Seinbeeld(v.beperkt)->id : -1);
    }

    platform::TIniFile& ini = *u_varia::IniFile;
    EXPECT_EQ(ini.ReadInteger("Seinen", "rood", -5), Seinbeeld("Rood")->id);
    EXPECT_EQ(ini.ReadInteger("Seinen", "groen", -5), Seinbeeld("Groen")->id);
    EXPECT_EQ(ini.ReadInteger("Seinen", "geel", -5), Seinbeeld(g.geelNaam)->id);
    if (g.knipperNaam)
      EXPECT_EQ(ini.ReadInteger("Seinen", "geelknipper", -5), Seinbeeld(g.knipperNaam)->id);
    else
      EXPECT_FALSE(ini.ValueExists("Seinen", "geelknipper"));
    ini.EraseSection("Seinen");
  }
  EXPECT_TRUE(vanger.berichten.empty());
}

TEST_F(Standaard, WithoutASettingsFileOrWithSignalsNothingElseIsTouched) {
  {
    TestMdi mdi;
    mdi.MaakStandaardSeinen();
  }
  EXPECT_EQ(u_varfil::LijstSebe->Count(), 3);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Map() + "zorv.ini")));

  // A database with one signal of its own keeps its tables as they are.
  LegeDatabase();
  TFileSein* eigen = u_varfil::LeesSein("");
  ASSERT_NE(eigen, nullptr);
  eigen->oms = "Eigen sein";
  ASSERT_TRUE(u_varfil::SchrijfSein(eigen));
  {
    TestMdi mdi;
    mdi.MaakStandaardSeinen();
  }
  EXPECT_EQ(u_varfil::LijstSebe->Count(), 0);
  EXPECT_EQ(u_varfil::LijstSein->Count(), 1);

  // Without tables (no database open) there is nothing to add to.
  u_varfil::SluitAlleFiles();
  TestMdi mdi;
  mdi.MaakStandaardSeinen();
  EXPECT_EQ(u_varfil::LijstSein, nullptr);
}

// ---- Block-type by train-type records ----

TEST_F(Standaard, EveryMissingBlockTypeByTrainTypePairIsAddedWithDefaults) {
  std::vector<int32_t> bloktypes, treintypes;
  for (const char* oms : {"Station", "Vrije baan"}) {
    u_varfil::TFileBtyp* b = u_varfil::LeesBtyp("");
    ASSERT_NE(b, nullptr);
    b->omschrijving = oms;
    ASSERT_TRUE(u_varfil::SchrijfBtyp(b));
    bloktypes.push_back(b->id);
  }
  for (const char* oms : {"Goederen", "Reizigers", "Intercity"}) {
    u_varfil::TFileType* t = u_varfil::LeesType("");
    ASSERT_NE(t, nullptr);
    t->omschrijving = oms;
    ASSERT_TRUE(u_varfil::SchrijfType(t));
    treintypes.push_back(t->id);
  }
  // One pair exists already, with values of its own.
  const std::string bestaand = std::to_string(bloktypes[1]) + "|" + std::to_string(treintypes[0]);
  u_varfil::TFileBttt* eigen = u_varfil::LeesBttt(bestaand);
  ASSERT_NE(eigen, nullptr);
  eigen->wtmin = 7;
  eigen->maxsnelheid = 50;
  eigen->gemsnelheid = 40;
  eigen->minsnelheid = 30;
  ASSERT_TRUE(u_varfil::SchrijfBttt(eigen));
  // A pair of a block type that no longer exists stays as it is.
  ASSERT_TRUE(u_varfil::SchrijfBttt(u_varfil::LeesBttt("999|" + std::to_string(treintypes[0]))));

  {
    TestMdi mdi;
    mdi.AanvullenBttt();
    EXPECT_EQ(mdi.StatusPaneel[6], "");
    // A second run finds every pair.
    mdi.AanvullenBttt();
  }
  Herlaad();
  ASSERT_EQ(u_varfil::LijstBttt->Count(), 7);
  for (int32_t b : bloktypes)
    for (int32_t t : treintypes) {
      const std::string sleutel = std::to_string(b) + "|" + std::to_string(t);
      SCOPED_TRACE(sleutel);
      u_varfil::TFileBttt* r = u_varfil::ZoekSleutel(sleutel, u_varfil::LijstBttt);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->btypid, b);
      EXPECT_EQ(r->TypeID, t);
      if (sleutel == bestaand) {
        EXPECT_EQ(r->wtmin, 7);
        EXPECT_EQ(r->maxsnelheid, 50);
        EXPECT_EQ(r->gemsnelheid, 40);
        EXPECT_EQ(r->minsnelheid, 30);
        continue;
      }
      EXPECT_EQ(r->wtmin, 15);
      EXPECT_EQ(r->wtmax, 60);
      EXPECT_EQ(r->stopkans, 80);
      EXPECT_EQ(r->extravert, 5);
      EXPECT_EQ(r->maxsnelheid, 0);
      EXPECT_EQ(r->gemsnelheid, 0);
      EXPECT_EQ(r->minsnelheid, 0);
      EXPECT_EQ(r->maxstap, 2);
      EXPECT_EQ(r->minstap, 0);
    }
  EXPECT_NE(u_varfil::ZoekSleutel("999|" + std::to_string(treintypes[0]), u_varfil::LijstBttt), nullptr);
  EXPECT_TRUE(vanger.berichten.empty());
}

TEST_F(Standaard, WithoutTheTablesNoPairsAreMade) {
  u_varfil::SluitAlleFiles();
  TestMdi mdi;
  mdi.StatusPaneel[6] = "ongewijzigd";
  mdi.AanvullenBttt();
  EXPECT_EQ(mdi.StatusPaneel[6], "ongewijzigd");
  EXPECT_EQ(u_varfil::LijstBttt, nullptr);
}

}  // namespace
