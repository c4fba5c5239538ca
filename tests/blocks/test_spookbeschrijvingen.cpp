// The ghost report descriptions: one record per occupancy point, the order of
// the checks, and no changes in the demo database.
#include <QComboBox>
#include <QLineEdit>

#include "blokeditorhulp.h"
#include "u_f_spkb.h"
#include "u_prcfil.h"
#include "u_varfil.h"

using blokhulp::BlokEditorTest;
using u_f_spkb::Tf_spkb;
namespace ci = u_f_childini;

namespace {

// Checks the window for ghost report descriptions: which new records it refuses, what it stores,
// and that a demo database blocks editing. The tests open an empty-handed window with OpenVenster
// and move it through Nieuw and Verwerken; a refused commit stays in Nieuw. TearDown closes the
// window first and also resets the global DemoDatabase flag, which would otherwise carry over into
// later tests.
class Spookbeschrijvingen : public BlokEditorTest {
 protected:
  void TearDown() override {
    if (venster) {
      venster->Gereed = true;
      venster->Status = ci::kStatusBladeren;
      venster->VoorVrijgeven();
      delete venster;
      venster = nullptr;
    }
    u_varia::DemoDatabase = false;
    BlokEditorTest::TearDown();
  }
  Tf_spkb& OpenVenster() {
    venster = new Tf_spkb(nullptr, nullptr);
    venster->ZetLijst(u_varfil::LijstSpkb.get());
    venster->Toon();
    QApplication::processEvents();
    return *venster;
  }
  Tf_spkb* venster = nullptr;
};

}  // namespace

TEST_F(Spookbeschrijvingen, CommitChecksAndStoring) {
  Database();
  auto& v = OpenVenster();
  const QString punt121 = QString::fromStdString(u_prcfil::BezetNaarString(121));
  const QString punt122 = QString::fromStdString(u_prcfil::BezetNaarString(122));
  struct Geval {
    int punt;  // -1 none, else 121 or 122
    const char* oms1;
    const char* melding;
  };
  // The first case lacks both point and text and must report the point, so that check comes before
  // the one on the text. The last case has a text, so just the duplicate point 121 can stop it.
  const Geval gevallen[] = {
      {-1, "", "Ingave bezetmeldpunt verplicht!"},
      {122, " ", "Ingave omschrijving verplicht!"},
      {121, "Nog een", "Dit bezetmeldpunt is reeds vastgelegd!"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.melding);
    v.ZetStatus(ci::kStatusNieuw);
    // Index -1 leaves the list without a choice; the other cases search for the text that
    // BezetNaarString gives for the point.
    v.cmb_bztpunt->setCurrentIndex(g.punt < 0 ? -1 : v.cmb_bztpunt->findText(g.punt == 121 ? punt121 : punt122));
    v.edt_oms1->setText(g.oms1);
    vanger_->berichten.clear();
    v.ZetStatus(ci::kStatusVerwerken);
    EXPECT_EQ(v.Status, ci::kStatusNieuw);
    ASSERT_FALSE(vanger_->berichten.empty());
    EXPECT_EQ(vanger_->berichten.back().tekst, g.melding);
    v.ZetStatus(ci::kStatusAnnuleren);
  }
  v.ZetStatus(ci::kStatusNieuw);
  v.cmb_bztpunt->setCurrentIndex(v.cmb_bztpunt->findText(punt122));
  v.edt_oms1->setText("Voor het sein");
  v.ZetStatus(ci::kStatusVerwerken);
  ASSERT_EQ(v.Status, ci::kStatusBladeren) << vanger_->Teksten();
  // The record of point 121 plus the new one of 122: the three refused attempts added nothing.
  ASSERT_EQ(u_varfil::LijstSpkb->Count(), 2);
  u_varfil::SluitAlleFiles();
  u_varfil::LeesAlleFiles();
  // Searches the whole list, so the test does not depend on where the new record lands after
  // reading.
  bool gevonden = false;
  for (int i = 0; i < u_varfil::LijstSpkb->Count(); ++i)
    gevonden = gevonden || (u_varfil::LijstSpkb->Records(i)->bztpunt == 122 &&
                            u_varfil::LijstSpkb->Records(i)->oms1 == "Voor het sein");
  EXPECT_TRUE(gevonden);
}

TEST_F(Spookbeschrijvingen, TheDemoDatabaseTakesNoChanges) {
  Database();
  u_varia::DemoDatabase = true;
  auto& v = OpenVenster();
  v.ZetStatus(ci::kStatusNieuw);
  // The refusal comes on entering Nieuw, before anything could be filled in.
  EXPECT_NE(v.Status, ci::kStatusNieuw);
  EXPECT_TRUE(vanger_->Bevat("In demo database mogen geen records worden gewijzigd!"));
}
