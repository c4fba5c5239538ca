// The length measurement window: commit checks in their order, the second
// point and its distance, the way the locomotive is found, and the values
// stored when options do not apply.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "ToviCheckListbox.h"
#include "blokeditorhulp.h"
#include "u_f_lmet.h"
#include "u_varfil.h"

using blokhulp::BlokEditorTest;
using u_f_lmet::Tf_lmet;
namespace ci = u_f_childini;

namespace {

// Checks the length measurement window against record 6 of the test database. Each test opens the
// window on that record through OpenMetingen, and the editing tests then drive it as a user would:
// ZetStatus to Wijzigen, change the controls, and ZetStatus to Verwerken to commit. A refused
// commit leaves the status at Wijzigen, an accepted one returns it to Bladeren. The window has no
// parent, so the fixture owns it and deletes it before the base class tears down.
class Lengtemetingen : public BlokEditorTest {
 protected:
  void TearDown() override {
    if (venster) {
      venster->Gereed = true;
      venster->Status = ci::kStatusBladeren;
      venster->VoorVrijgeven();
      delete venster;
      venster = nullptr;
    }
    BlokEditorTest::TearDown();
  }
  Tf_lmet& OpenMetingen() {
    venster = new Tf_lmet(nullptr, nullptr);
    venster->ZetLijst(u_varfil::LijstLmet.get());
    venster->Toon();
    QApplication::processEvents();
    venster->ZoekRecord(6);
    return *venster;
  }
  // Looks the record up anew on each call, so it can still be used after the files were closed and
  // read again, when a kept pointer could be stale.
  u_varfil::TFileLmet* Meting() const { return u_varfil::ZoekRecord(6, u_varfil::LijstLmet); }
  Tf_lmet* venster = nullptr;
};

}  // namespace

TEST_F(Lengtemetingen, ShowsTheStoredRecord) {
  Database();
  auto& v = OpenMetingen();
  EXPECT_EQ(v.edi_oms->text().toStdString(), "Meting");
  EXPECT_TRUE(v.rbt_tweeblokken->isChecked());
  EXPECT_TRUE(v.chk_huidigblok->isChecked());
  EXPECT_EQ(v.cmb_snelmeet->currentIndex(), 0);  // "N.v.t."
  EXPECT_TRUE(v.IsRecordJuist(0));
}

TEST_F(Lengtemetingen, CommitChecksInTheirOrder) {
  Database();
  auto& v = OpenMetingen();
  struct Geval {
    const char* naam;
    std::function<void(Tf_lmet&)> zet;
    const char* melding;
  };
  // Each case breaks one thing in the otherwise valid record, so the message shows which check
  // refused it. The name of two spaces shows that blanks count as empty.
  const Geval gevallen[] = {
      {"name", [](Tf_lmet& m) { m.edi_oms->setText("  "); }, "Ingave omschrijving verplicht!"},
      {"no way to find the loco",
       [](Tf_lmet& m) {
         m.rbt_eenblok->setChecked(true);  // the pairs lose their ticks
       },
       "Er is nog geen manier opgegeven hoe de locomotief gevonden kan worden!"},
      {"same point twice", [](Tf_lmet& m) { m.cmb_snelmeet->setCurrentText(m.cmb_bztpunt->currentText()); },
       "Het punt voor de snelheidsmeting mag niet gelijk zijn aan het punt van de lengtemeting!"},
      {"second point without distance", [](Tf_lmet& m) { m.cmb_snelmeet->setCurrentIndex(3); },
       "Wanneer je ook de snelheid wilt meten, moet de afstand van de lengtemeting worden ingevuld!"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    v.ZoekRecord(6);
    v.ZetStatus(ci::kStatusWijzigen);
    g.zet(v);
    // Cleared just before the commit, so that the last message below must come from this case.
    vanger_->berichten.clear();
    v.ZetStatus(ci::kStatusVerwerken);
    EXPECT_EQ(v.Status, ci::kStatusWijzigen);
    ASSERT_FALSE(vanger_->berichten.empty());
    EXPECT_EQ(vanger_->berichten.back().tekst, g.melding);
    v.ZetStatus(ci::kStatusAnnuleren);
  }
  // Still the stored pair, although the second case had switched to one block: refused and
  // cancelled edits leave the record alone.
  EXPECT_EQ(Meting()->findloc, "1|2");
}

TEST_F(Lengtemetingen, OneBlockAndNoMaximumStoreTheirPlainValues) {
  Database();
  auto& v = OpenMetingen();
  v.ZetStatus(ci::kStatusWijzigen);
  v.rbt_eenblok->setChecked(true);
  // Picked by its text; the same "3" is expected in findloc below, in place of the pair "1|2".
  v.cmb_blokfindloc->setCurrentIndex(v.cmb_blokfindloc->findText("3"));
  v.chk_meldlanger->setChecked(true);  // without a maximum it does not apply
  v.chk_actief->setChecked(false);
  v.ZetStatus(ci::kStatusVerwerken);
  ASSERT_EQ(v.Status, ci::kStatusBladeren) << vanger_->Teksten();
  EXPECT_EQ(Meting()->findloc, "3");
  EXPECT_EQ(Meting()->huidigblok, 0);
  EXPECT_FALSE(Meting()->meldlanger);
  EXPECT_FALSE(v.IsRecordJuist(0));  // inactive: drawn in red
  // Closing and reading again shows that the values reached the files and not just the list in
  // memory.
  u_varfil::SluitAlleFiles();
  u_varfil::LeesAlleFiles();
  EXPECT_EQ(Meting()->findloc, "3");
  EXPECT_FALSE(Meting()->actief);
}
