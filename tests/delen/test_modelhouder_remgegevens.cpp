// The model host's learned braking records, without a main window, from the
// build's small database (tests/app/data/opbouw). Its "Snel.dba" holds, in
// this order: a record of loco 1, a record of loco 1 whose value is no
// number, a record of loco 2 and a record of a loco that does not exist.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>
#include <vector>

#include "berichten.h"
#include "../app/databasehulp.h"
#include "../app/runhulp.h"
#include "u_modelhouder.h"
#include "u_varfilsnel.h"
#include "u_varrdn.h"

namespace {

class ModelHouderRemgegevens : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(database.Open({"zord.dba", "Blok.dba", "Baan.dba", "Snel.dba"}));
    u_varrdn::f_mdi = &houder;
    // A record's key must name blocks of the model.
    houder.Aanmaken_Blokken();
    vanger.berichten.clear();
  }
  void TearDown() override { u_varrdn::f_mdi = nullptr; }

  static std::string Pad(const std::string& Naam) {
    return u_varia::BasisDir + "/" + u_varia::DatabaseNaam + "/" + Naam;
  }
  std::vector<std::string> Sleutels() const {
    std::vector<std::string> s;
    for (const auto& r : houder.Remgegevens) s.push_back(r->Sleutel);
    return s;
  }
  // The keys in "Snel.dba" as it is on disk now.
  static std::vector<std::string> SleutelsInBestand() {
    std::vector<std::string> s;
    u_varfilsnel::SluitSnel();
    u_varfilsnel::OpenSnelNieuw(false, {});
    while (u_varfilsnel::LeesSnel()) s.push_back(u_varfilsnel::RecSnel->Sleutel);
    u_varfilsnel::SluitSnel();
    return s;
  }

  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  TestDatabase database{"opbouw"};
  u_modelhouder::TModelHouder houder;
};

// The broken line is left out and named in the one message; the record of
// the unknown loco is passed over without a word. What was read is written
// back, without what the operator forgot since.
TEST_F(ModelHouderRemgegevens, SkipsABrokenLineAndWritesBackWhatItKeeps) {
  houder.LeesRemgegevens();

  EXPECT_EQ(Sleutels(), (std::vector<std::string>{"1~0~102~103~20~x~v", "2~0~102~103~40~x~v"}));
  EXPECT_EQ(houder.Remgegevens[1]->Waarde, 2500);
  EXPECT_FALSE(houder.RemgegevensOnvolledig);
  ASSERT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
  EXPECT_TRUE(vanger.Bevat("regel 2: snel\t1~0~102~103~30~x~v\txx")) << vanger.Teksten();
  EXPECT_FALSE(vanger.Bevat("999~")) << vanger.Teksten();
  EXPECT_FALSE(vanger.Bevat("niet overschreven")) << vanger.Teksten();

  houder.WisRemgegevens('L', 2, 0);
  ASSERT_TRUE(houder.SchrijfRemgegevens());
  EXPECT_EQ(SleutelsInBestand(), std::vector<std::string>{"1~0~102~103~20~x~v"});
}

// A "Snel.dba" that cannot be read on marks the list incomplete: the close
// never writes it back, also not after a record was learned meanwhile.
TEST_F(ModelHouderRemgegevens, NeverWritesBackAFileItCouldNotReadWhole) {
  const QString pad = QString::fromStdString(Pad("Snel.dba"));
  ASSERT_TRUE(QFile::remove(pad));
  ASSERT_TRUE(QDir().mkpath(pad));

  houder.LeesRemgegevens();

  EXPECT_TRUE(houder.RemgegevensOnvolledig);
  EXPECT_TRUE(vanger.Bevat("Snel.dba wordt bij het afsluiten niet overschreven")) << vanger.Teksten();
  ASSERT_NE(houder.ZoekRemgegeven("1~0~102~103~20~x", true), nullptr);
  EXPECT_FALSE(houder.SchrijfRemgegevens());
  EXPECT_TRUE(QFileInfo(pad).isDir());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Pad("snel.new"))));
}

}  // namespace
