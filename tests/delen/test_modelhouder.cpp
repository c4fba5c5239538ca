// The model host on its own, without a main window: it builds the block side
// of the ring database's model (blocks 101..104, each entered from the block
// before it and leaving to the next) and answers the lookups over it, and it
// reads the routes of the build's small database (tests/app/data/opbouw).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "berichten.h"
#include "../app/databasehulp.h"
#include "inifile.h"
#include "u_bnvar.h"
#include "../app/runhulp.h"
#include "u_modelhouder.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"

namespace {

int VolgendRingBlok(int Nummer) { return Nummer % 4 + 1; }
int VorigRingBlok(int Nummer) { return (Nummer + 2) % 4 + 1; }

// The ring's block file with the lines that begin with Weg left out.
void LaatRegelsWeg(const std::vector<std::string>& Weg) {
  QFile f(QString::fromStdString(u_varia::BasisDir + "/" + u_varia::DatabaseNaam + "/Blok.dba"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray uit;
  for (const QByteArray& regel : f.readAll().split('\n')) {
    bool laten = false;
    for (const std::string& w : Weg) laten = laten || regel.startsWith(QByteArray::fromStdString(w));
    if (!laten) uit += regel + '\n';
  }
  f.close();
  uit.chop(1);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(uit), uit.size());
}

struct RingGeval {
  const char* naam;
  std::vector<std::string> weg;    // block file lines left out
  std::vector<int> zonderUitgang;  // blocks whose exit is dropped
  const char* melding;             // part of the one message; nullptr: none
};

class ModelHouderRing : public ::testing::TestWithParam<RingGeval> {
 protected:
  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  TestDatabase database{"ring"};
};

TEST_P(ModelHouderRing, BuildsTheBlocksAndFindsThem) {
  const RingGeval& g = GetParam();
  ASSERT_NO_FATAL_FAILURE(database.Open({"zord.dba", "Blok.dba", "Baan.dba"}));
  ASSERT_NO_FATAL_FAILURE(LaatRegelsWeg(g.weg));

  // The blocks reach their neighbours through the model in force.
  u_modelhouder::TModelHouder houder;
  u_varrdn::f_mdi = &houder;
  houder.Aanmaken_Blokken();
  houder.LeesBlokRegels();
  houder.LeesBinnenkomsten();
  houder.LeesUitrijVoorwaarden();

  if (g.melding) {
    ASSERT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
    EXPECT_TRUE(vanger.Bevat(g.melding)) << vanger.Teksten();
  } else {
    EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  }
  ASSERT_EQ(houder.Blokken.size(), 4u);
  for (int nummer = 1; nummer <= 4; ++nummer) {
    SCOPED_TRACE(nummer);
    u_varrdn::TBlok* b = houder.ZoekBlok(100 + nummer);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Nummer, nummer);
    EXPECT_TRUE(houder.IsBlokInModel(b));
    ASSERT_EQ(b->Herkomsten.size(), 1u);
    EXPECT_EQ(b->Herkomsten[0]->Van, houder.ZoekBlok(100 + VorigRingBlok(nummer)));
    const bool zonder = std::find(g.zonderUitgang.begin(), g.zonderUitgang.end(), nummer) != g.zonderUitgang.end();
    if (zonder) {
      EXPECT_TRUE(b->Herkomsten[0]->Uitgangen.empty());
    } else {
      ASSERT_EQ(b->Herkomsten[0]->Uitgangen.size(), 1u);
      EXPECT_EQ(b->Herkomsten[0]->Uitgangen[0]->Naar, houder.ZoekBlok(100 + VolgendRingBlok(nummer)));
    }
  }
  EXPECT_EQ(houder.ZoekBlok(105), nullptr);
  u_varrdn::TBlok vreemd;
  EXPECT_FALSE(houder.IsBlokInModel(&vreemd));
  EXPECT_FALSE(houder.IsBlokInModel(nullptr));
}

INSTANTIATE_TEST_SUITE_P(
    Gevallen, ModelHouderRing,
    ::testing::Values(RingGeval{"HeleRing", {}, {}, nullptr},
                      // Block 2 has no entry from block 1: block 1's exit to it goes, and is reported.
                      RingGeval{"BinnenkomstOntbreekt", {"BLVN\t0\t102\t101\t"}, {1}, "Blok: 2 (komend uit blok: 1)"}),
    [](const ::testing::TestParamInfo<RingGeval>& i) { return std::string(i.param.naam); });

// A host whose diagram lines are plain lines made on request.
class HouderMetLijnen : public u_modelhouder::TModelHouder {
 public:
  explicit HouderMetLijnen(std::map<int, std::unique_ptr<u_bnvar::TLijnen>>& Lijnen) : lijnen_(Lijnen) {}
  u_bnvar::TLijnen* ZoekLijn(int Nummer) override {
    auto& l = lijnen_[Nummer];
    if (!l) {
      l = std::make_unique<u_bnvar::TLijnen>(nullptr);
      l->Nummer = static_cast<uint16_t>(Nummer);
    }
    return l.get();
  }

 private:
  std::map<int, std::unique_ptr<u_bnvar::TLijnen>>& lijnen_;
};

// The routes of block 2 to block 3 are on three lines; the second names a
// signal by a text that is no number. That line is left out and reported in
// one message, the routes before and after it are built.
TEST(ModelHouder, ReadsTheRoutesAndSkipsABrokenLine) {
  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  TestDatabase database{"opbouw"};
  ASSERT_NO_FATAL_FAILURE(database.Open({"zord.dba", "Blok.dba", "Baan.dba"}));
  std::map<int, std::unique_ptr<u_bnvar::TLijnen>> lijnen;
  HouderMetLijnen houder(lijnen);
  u_varrdn::f_mdi = &houder;
  houder.Aanmaken_Blokken();
  houder.LeesBlokRegels();
  houder.LeesBinnenkomsten();
  vanger.berichten.clear();

  houder.LeesWisselstraten();

  ASSERT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
  EXPECT_TRUE(vanger.Bevat("Blok 2, wisselstraat 2 naar blok 3: de waarde 'abc'")) << vanger.Teksten();
  u_varrdn::TBlok* b2 = houder.ZoekBlok(102);
  ASSERT_NE(b2, nullptr);
  ASSERT_EQ(b2->Herkomsten.size(), 1u);
  ASSERT_EQ(b2->Herkomsten[0]->Uitgangen.size(), 1u);
  const auto& routes = b2->Herkomsten[0]->Uitgangen[0]->Wisselstraten;
  ASSERT_EQ(routes.size(), 2u);
  EXPECT_EQ(routes[0]->Nummer, 1);
  EXPECT_EQ(routes[1]->Nummer, 3);
  u_varrdn::f_mdi = nullptr;
}

// The layout file links blocks to the diagram's lines: a line of an unknown
// block is passed over, and a hand route point with no diagram links nothing.
TEST(ModelHouder, LinksTheBlocksToTheirLines) {
  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  TestDatabase database{"opbouw"};
  ASSERT_NO_FATAL_FAILURE(database.Open({"zord.dba", "Blok.dba", "Baan.dba"}));
  {
    QFile f(QString::fromStdString(u_varia::BasisDir + "/" + u_varia::DatabaseNaam + "/Baan.dba"));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("\nLIBL\t101\t5\t0\t0\t0\t\nLIBL\t101\t6\t0\t0\t0\t\nLIBL\t999\t7\t0\t0\t0\t\n"
            "LIBL\t102\t0\t3\t0\t0\t");
  }
  std::map<int, std::unique_ptr<u_bnvar::TLijnen>> lijnen;
  HouderMetLijnen houder(lijnen);
  u_varrdn::f_mdi = &houder;
  houder.Aanmaken_Blokken();

  houder.LeesBlokLijnen();

  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  struct Geval {
    int32_t blok;
    std::vector<int> lijnen;
  };
  for (const Geval& g : {Geval{101, {5, 6}}, Geval{102, {}}, Geval{103, {}}}) {
    SCOPED_TRACE(g.blok);
    u_varrdn::TBlok* b = houder.ZoekBlok(g.blok);
    ASSERT_NE(b, nullptr);
    std::vector<int> gevonden;
    for (const u_bnvar::TLijnen* l : b->Lijnen) gevonden.push_back(l ? l->Nummer : -1);
    EXPECT_EQ(gevonden, g.lijnen);
  }
  EXPECT_EQ(lijnen.count(7), 0u);
  u_varrdn::f_mdi = nullptr;
}

// The decoder lookup walks the decoders in their order: the first of the kind
// whose output range holds the address.
TEST(ModelHouder, FindsTheDecoderOfAnOutput) {
  u_modelhouder::TModelHouder houder;
  auto maak = [&](int soort, int van, int tot) {
    auto* d = new u_varrdn::TWisselDec();
    d->Soort = soort;
    d->NummerVan = van;
    d->NummerTot = tot;
    houder.WisselDecoders.push_back(d);
    return d;
  };
  u_varrdn::TWisselDec* a = maak(1, 1, 4);
  u_varrdn::TWisselDec* b = maak(1, 3, 8);
  u_varrdn::TWisselDec* c = maak(2, 1, 4);
  struct Geval {
    int soort, adres;
    u_varrdn::TWisselDec* verwacht;
  };
  for (const Geval& g : {Geval{1, 1, a}, Geval{1, 4, a}, Geval{1, 5, b}, Geval{1, 9, nullptr}, Geval{2, 3, c},
                         Geval{3, 1, nullptr}, Geval{-1, 1, nullptr}}) {
    SCOPED_TRACE(std::to_string(g.soort) + "/" + std::to_string(g.adres));
    EXPECT_EQ(houder.ZoekWisselDecoder(g.soort, g.adres), g.verwacht);
  }
}

}  // namespace
