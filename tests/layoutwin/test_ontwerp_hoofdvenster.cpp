// The designer and the main window: the opener, the save button, the close
// of the program asking the open designers, and the reload after closing.
#include <QDir>
#include <algorithm>

#include "ontwerphulp.h"
#include "u_f_baov.h"
#include "u_f_mdi.h"
#include "u_vensterfabriek.h"
#include "u_hoofdtimers.h"

namespace {

using namespace ontwerphulp;

// Runs the designer against a main window whose database lives in the test's own directory. SetUp
// points the global database settings there before it creates the window. The tests then watch two
// things on that window: Ontwerpen, the list of open designers, and the queue of messages held by
// its timers. The last test goes through the layout file instead, from the designer's save to the
// live diagram.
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
    // The main window must outlive this call, because a designer that is destroyed takes itself
    // off the window's list.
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
    // Counting the calls shows that the designer was really asked, not just that the close was
    // refused.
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
  // mag is still false from the refusal, so the query has to set it to true itself.
  mdi->FormCloseQuery(mdi.get(), mag);
  EXPECT_TRUE(mag);
  // The list holds a bare pointer to a local object, and the window lives on until TearDown.
  mdi->Ontwerpen.clear();
}

TEST_F(OntwerpHoofdvenster, OntwerpMeldtZichAanEnAf) {
  u_varia::BaanOh = 1;
  Laad();
  ASSERT_EQ(mdi->Ontwerpen.size(), 1u);
  EXPECT_EQ(mdi->Ontwerpen[0]->OntwerpVenster(), baan.get());
  // Emptied so that a "$$1" found below can only come from the close.
  mdi->Hoofdtimers().Meldingen.clear();
  baan.reset();
  EXPECT_TRUE(mdi->Ontwerpen.empty());
  // Closing the designer has the database reloaded with the kept setting.
  EXPECT_NE(std::find(mdi->Hoofdtimers().Meldingen.begin(), mdi->Hoofdtimers().Meldingen.end(), "$$1"), mdi->Hoofdtimers().Meldingen.end());
}

TEST_F(OntwerpHoofdvenster, SluitendProgrammaHerlaadtNiet) {
  u_varia::BaanOh = 1;
  Laad();
  // Asking is not a pure query: consent also sets Sluitend, and the destruction that follows then
  // leaves no "$$1".
  EXPECT_TRUE(baan->MagSluitenBijAfsluiten());
  EXPECT_TRUE(baan->Sluitend);
  mdi->Hoofdtimers().Meldingen.clear();
  baan.reset();
  EXPECT_EQ(std::find(mdi->Hoofdtimers().Meldingen.begin(), mdi->Hoofdtimers().Meldingen.end(), "$$1"), mdi->Hoofdtimers().Meldingen.end());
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
  // The opener made this designer, so the fixture's baan does not hold it and the test deletes it
  // through its window.
  delete mdi->Ontwerpen[0]->OntwerpVenster();
  EXPECT_TRUE(mdi->Ontwerpen.empty());
  u_vensterfabriek::WisAlles();
}

}  // namespace

namespace {

using namespace ontwerphulp;

// What the designer wrote is what the live diagram builds.
TEST_F(OntwerpHoofdvenster, LevendOverzichtBouwtWatHetOntwerpSchreef) {
  const std::string db = u_varia::BasisDir + "/proef/";
  OpenBaan(1, "", db);
  SchrijfBaan(Pagina("Een"));
  SchrijfBaan(Pagina("Twee"));
  SchrijfWiss(Wiss(10, "35", 1, "0,40,40,35"));
  SchrijfWiss(Wiss(11, "O1", 2, "1,60,40,O1"));
  SchrijfWiss(Wiss(12, "BV", 0, "0,80,40,BV"));
  SchrijfWiss(Wiss(13, "P", 0, "0,100,40,P"));
  SchrijfWiss(Wiss(14, "#", 0, "1,120,40,#"));
  BevestigBaan();
  baan = std::make_unique<u_f_baan::Tf_baan>();
  baan->Laad();
  // Loading and saving first makes the file read below the designer's output, not the helpers'
  // lines.
  ASSERT_TRUE(baan->WegSchrijven());
  baan.reset();
  auto baov = std::make_unique<u_f_baov::Tf_baov>(&mdi->Model());
  baov->LeesPaginas();
  baov->BouwBaanoverzicht();
  EXPECT_EQ(baov->tab_pagina->count(), 2);
  // One element for each of the five records, 10 to 14, across both pages.
  ASSERT_EQ(baov->Elementen().size(), 5u);
  for (Wissels::TWisselPre* e : baov->Elementen())
    if (e->Id == 10) EXPECT_EQ(e->GeefPlaatsingTekst(), "0,40,40,35");
}

}  // namespace
