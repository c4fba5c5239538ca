// The designer and the main window: the opener, the save button, the close
// of the program asking the open designers, and the reload after closing.
#include <QDir>
#include <algorithm>

#include "ontwerphulp.h"
#include "u_f_mdi.h"
#include "u_vensterfabriek.h"

namespace {

using namespace ontwerphulp;

class OntwerpHoofdvenster : public OntwerpTest {
 protected:
  void SetUp() override {
    OntwerpTest::SetUp();
    u_varia::BasisDir = Map() + "databases";
    u_varia::DatabaseNaam = "proef";
    QDir().mkpath(QString::fromStdString(u_varia::BasisDir + "/proef"));
    mdi = std::make_unique<u_f_mdi::Tf_mdi>();
  }
  void TearDown() override {
    OntwerpTest::TearDown();
    mdi.reset();
  }
  std::unique_ptr<u_f_mdi::Tf_mdi> mdi;
};

// A designer that the test lets refuse the program's close.
struct WeigerendOntwerp : u_baanontwerp::TBaanOntwerp {
  QWidget venster;
  bool mag = false;
  int gevraagd = 0;
  QWidget* OntwerpVenster() override { return &venster; }
  bool SchrijfOntwerp() override { return true; }
  bool MagSluitenBijAfsluiten() override {
    ++gevraagd;
    return mag;
  }
};

TEST_F(OntwerpHoofdvenster, AfsluitenVraagtHetOntwerpEerst) {
  WeigerendOntwerp o;
  mdi->Ontwerpen.push_back(&o);
  bool mag = true;
  mdi->FormCloseQuery(mdi.get(), mag);
  EXPECT_FALSE(mag);
  EXPECT_EQ(o.gevraagd, 1);
  o.mag = true;
  mdi->FormCloseQuery(mdi.get(), mag);
  EXPECT_TRUE(mag);
  mdi->Ontwerpen.clear();
}

TEST_F(OntwerpHoofdvenster, OntwerpMeldtZichAanEnAf) {
  u_varia::BaanOh = 1;
  Laad();
  ASSERT_EQ(mdi->Ontwerpen.size(), 1u);
  EXPECT_EQ(mdi->Ontwerpen[0]->OntwerpVenster(), baan.get());
  mdi->Meldingen.clear();
  baan.reset();
  EXPECT_TRUE(mdi->Ontwerpen.empty());
  // Closing the designer has the database reloaded with the kept setting.
  EXPECT_NE(std::find(mdi->Meldingen.begin(), mdi->Meldingen.end(), "$$1"), mdi->Meldingen.end());
}

TEST_F(OntwerpHoofdvenster, SluitendProgrammaHerlaadtNiet) {
  u_varia::BaanOh = 1;
  Laad();
  EXPECT_TRUE(baan->MagSluitenBijAfsluiten());
  EXPECT_TRUE(baan->Sluitend);
  mdi->Meldingen.clear();
  baan.reset();
  EXPECT_EQ(std::find(mdi->Meldingen.begin(), mdi->Meldingen.end(), "$$1"), mdi->Meldingen.end());
}

TEST_F(OntwerpHoofdvenster, OpenerMaaktEenOntwerp) {
  u_vensterfabriek::WisAlles();
  u_f_baan::RegistreerBaanontwerp();
  auto open = u_vensterfabriek::ZoekOpener("baan");
  ASSERT_TRUE(open);
  open(*mdi);
  ASSERT_EQ(mdi->Ontwerpen.size(), 1u);
  // A second call shows the same designer.
  open(*mdi);
  EXPECT_EQ(mdi->Ontwerpen.size(), 1u);
  delete mdi->Ontwerpen[0]->OntwerpVenster();
  EXPECT_TRUE(mdi->Ontwerpen.empty());
  u_vensterfabriek::WisAlles();
}

}  // namespace
