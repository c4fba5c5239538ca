// The block exit order window on the ring database: block 1 (id 101) is
// entered from block 4 and leads to block 2, in a fixed order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>

#include "../app/ringmodel.h"
#include "tabelmdi.h"
#include "ToviCheckListbox.h"
#include "u_f_blar.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "veilig.h"

using u_f_blar::Tf_blar;
namespace ci = u_f_childini;

namespace {

// Drives the window as a user would: a status starts the edit, field changes build the text in
// Afwijkingen, and another status commits or cancels. Results are read from that text, the stored
// record and the messages caught in vanger.
class VolgordeKeuze : public testhulp::RingModelTest<TabelMdi> {
 protected:
  void SetUp() override {
    RingModelTest::SetUp();
    if (HasFatalFailure()) return;
    mdi->BouwNamenLijsten(true);
    w = new Tf_blar(mdi.get(), nullptr);
    w->ZetLijst(u_varfil::LijstBlar.get());
    w->Toon();
    QApplication::processEvents();
  }
  void TearDown() override {
    // The forced write error is global and would reach the next test. A test that stopped halfway
    // may leave an edit open, so the window is put back to browsing before its release.
    platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
    if (w) {
      w->Gereed = true;
      w->Status = ci::kStatusBladeren;
      w->VoorVrijgeven();
    }
    delete w.data();
    RingModelTest::TearDown();
  }
  bool Verwerk() {
    // Old messages go first, so a test sees what this commit reported. A refused commit leaves the
    // window in its new or edit status.
    vanger.berichten.clear();
    w->ZetStatus(ci::kStatusVerwerken);
    return w->Status == ci::kStatusBladeren;
  }
  // A new record for block 1 with "Kans" from block 4, not yet committed.
  void NieuwVoorBlok1() {
    w->ZetStatus(ci::kStatusNieuw);
    w->cmb_blok->setCurrentIndex(w->cmb_blok->findText("1"));
    w->edi_oms->setText("Goederen");
    w->chk_type->ZetAangevinkt(0, true);
    // Comes after the block, since choosing another block clears the deviations; the selection
    // then makes an entry for the open tab.
    w->cmb_selectie->setCurrentIndex(1);
  }
  QPointer<Tf_blar> w;
};

}  // namespace

TEST(VolgordeAfwijkingen, EntriesReplacedRemovedAndAppended) {
  EXPECT_EQ(u_f_blar::ZetAfwijking("", "104", "1|102|@3"), "104,1|102|@3");
  EXPECT_EQ(u_f_blar::ZetAfwijking("104,1|102|@3", "104", "0|102|@1"), "104,0|102|@1");
  // Commas separate keys and values alike, so the text reads as pairs: 104 with 1|102|@3, then 103
  // with 1|104|@2. An empty value takes out the key, its value and the comma after them.
  EXPECT_EQ(u_f_blar::ZetAfwijking("104,1|102|@3,103,1|104|@2", "104", ""), "103,1|104|@2");
  EXPECT_EQ(u_f_blar::ZetAfwijking("104,1|102|@3", "103", "0|104|@1"), "104,1|102|@3,103,0|104|@1");
  EXPECT_EQ(u_f_blar::AfwijkingVan("104,1|102|@3,103,0|104|@1", "103"), "0|104|@1");
  // 10 is the start of 104, so keys must match whole.
  EXPECT_EQ(u_f_blar::AfwijkingVan("104,1|102|@3", "10"), "");
}

TEST_F(VolgordeKeuze, TabsRowsAndTheDeviationOfATab) {
  NieuwVoorBlok1();
  ASSERT_EQ(w->tab_uit->count(), 1);
  EXPECT_EQ(w->tab_uit->tabText(0), "4");
  ASSERT_EQ(w->Rijen.size(), 1u);
  auto& rij = *w->Rijen[0];
  EXPECT_EQ(rij.chk->text(), "2");
  EXPECT_TRUE(rij.chk->isChecked());
  EXPECT_EQ(rij.lbl_richting->text(), "Rechtdoor");
  EXPECT_EQ(w->lbl_std_volgkans->text(), "Volgorde");
  // "Kans": a deviation with the standard value; "Gelijke kansen" only now.
  EXPECT_EQ(w->lbl_volgkans->text(), "Kans");
  EXPECT_TRUE(w->but_kansen->isEnabled());
  EXPECT_EQ(w->Afwijkingen, "104,1|102|@" + std::to_string(rij.Standaard));
  rij.spn->setValue(7);
  EXPECT_EQ(w->Afwijkingen, "104,1|102|@7");
  w->but_kansenClick();
  EXPECT_EQ(w->Afwijkingen, "104,1|102|@1");
  // Back to the standard selection and value: the entry goes.
  w->cmb_selectie->setCurrentIndex(0);
  EXPECT_FALSE(w->but_kansen->isEnabled());
  // Equal chances left the value at 1. If the row's standard is 1 too, nothing deviates any more;
  // with another standard @1 still differs, so the entry stays with selection 0.
  EXPECT_EQ(w->Afwijkingen, rij.Standaard == 1 ? "" : "104,0|102|@1");
  // One tab: nothing to copy to.
  EXPECT_FALSE(w->but_kopieer->isEnabled());
  EXPECT_FALSE(w->but_plak->isEnabled());
  w->ZetStatus(ci::kStatusAnnuleren);
}

TEST_F(VolgordeKeuze, CommitChecksInTheirOrderThenStored) {
  w->ZetStatus(ci::kStatusNieuw);
  // The steps build on each other: a step repairs what the one before was refused for and leaves
  // the next fault, so the messages prove the order of the checks. A null field means the focus is
  // not tested.
  struct Stap {
    const char* naam;
    std::function<void()> zet;
    const char* melding;
    QWidget* veld;
  } stappen[] = {
      {"no block", [] {}, "Voor welk blok de de afwijkende gegevens vastgelegd moeten worden!", w->cmb_blok},
      {"no description", [&] { w->cmb_blok->setCurrentIndex(w->cmb_blok->findText("1")); }, "Ingave omschrijving verplicht!",
       w->edi_oms},
      {"no deviation", [&] { w->edi_oms->setText("Goederen"); }, "Er is geen enkele afwijking opgegeven!", nullptr},
      {"no train type", [&] { w->cmb_selectie->setCurrentIndex(1); }, "Selecteer minimaal \xe9\xe9n treintype!", nullptr},
      {"an order value twice",
       [&] {
         w->chk_type->ZetAangevinkt(0, true);
         // Written straight into the field, since block 1 has one exit here and a double value
         // needs two. Under 104 the exits 102 and 103 both have 1; under 103 the value 2 stands
         // alone, so the message names just block 4.
         w->Afwijkingen = "104,0|102|@1|103|@1,103,0|104|@2";
       },
       "Bij selectie op basis van volgorde mag ieder waarde slechts 1x voorkomen. Dit is bij de volgende blokken niet "
       "juist opgegeven:\n- Uit blok 4: 1",
       nullptr},
  };
  for (const Stap& s : stappen) {
    SCOPED_TRACE(s.naam);
    s.zet();
    EXPECT_FALSE(Verwerk());
    EXPECT_EQ(w->Status, ci::kStatusNieuw);
    ASSERT_FALSE(vanger.berichten.empty());
    EXPECT_EQ(vanger.berichten.back().tekst, s.melding);
    if (s.veld) {
      EXPECT_EQ(w->focusWidget(), s.veld);
    }
  }
  w->Afwijkingen = "104,1|102|@5";
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  // Rereading the lists makes the checks below look at what reached the file, not at the record in
  // memory.
  u_varfil::SluitAlleFiles();
  u_varfil::LeesAlleFiles();
  ASSERT_EQ(u_varfil::LijstBlar->Count(), 1);
  const u_varfil::TFileBlar* r = u_varfil::LijstBlar->Records(0);
  EXPECT_EQ(r->BlokId, 101);
  EXPECT_EQ(r->bloknr, 1);
  EXPECT_EQ(r->oms, "Goederen");
  EXPECT_EQ(r->types, "1");
  EXPECT_EQ(r->regels, "104,1|102|@5");
}

TEST_F(VolgordeKeuze, ATrainTypeOnceperBlockAndAFailedWriteChangesNothing) {
  NieuwVoorBlok1();
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  u_varfil::TFileBlar* eerste = w->Volgorde();
  NieuwVoorBlok1();
  w->edi_oms->setText("Tweede");
  EXPECT_FALSE(Verwerk());
  EXPECT_TRUE(vanger.Bevat("Een treintype mag per blok slechts 1x voorkomen. Het gaat hier om: \n- Treintype: Reizigers\n- "
                           "bij volgorde: Goederen"))
      << vanger.Teksten();
  w->ZetStatus(ci::kStatusAnnuleren);

  w->ZoekRecord(eerste->id);
  w->ZetStatus(ci::kStatusWijzigen);
  w->edi_oms->setText("Anders");
  // The error covers this one commit. The record must keep the old text while the edit field has
  // the new one; cancelling then fills the field from the record again.
  platform::ForceerSchrijfFout(platform::SchrijfStap::Openen);
  w->ZetStatus(ci::kStatusVerwerken);
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  EXPECT_EQ(w->Status, ci::kStatusWijzigen);
  EXPECT_EQ(eerste->oms, "Goederen");
  w->ZetStatus(ci::kStatusAnnuleren);
  EXPECT_EQ(w->edi_oms->text(), "Goederen");
}

TEST_F(VolgordeKeuze, CopyAndPasteBetweenArrivalBlocks) {
  // A second way into block 1, from block 3, that the model has no exits for.
  auto extra = std::make_unique<u_prcfil::TRecVanViaNaar>();
  // Reads as: out of block 1 to block 2, having come in from block 3. It must be in the list
  // before the new record is set up, as the tabs follow from it.
  extra->BlokIdVan = 101;
  extra->BlokNrVan = 1;
  extra->BlokIdNaar = 102;
  extra->BlokNrNaar = 2;
  extra->BlokIdUit = 103;
  extra->BlokNrUit = 3;
  mdi->VanViaNaarLijst.push_back({"1 -> 2 (uit 3)", std::move(extra)});
  NieuwVoorBlok1();
  ASSERT_EQ(w->tab_uit->count(), 2);
  EXPECT_EQ(w->tab_uit->tabText(0), "3");
  EXPECT_EQ(w->tab_uit->tabText(1), "4");
  // No route from block 3: the row is unticked and locked.
  w->tab_uit->setCurrentIndex(0);
  EXPECT_FALSE(w->Rijen[0]->chk->isChecked());
  EXPECT_FALSE(w->Rijen[0]->spn->isEnabled());
  w->tab_uit->setCurrentIndex(1);
  w->cmb_selectie->setCurrentIndex(1);
  w->Rijen[0]->spn->setValue(9);
  const std::string vier = u_f_blar::AfwijkingVan(w->Afwijkingen, "104");
  ASSERT_EQ(vier, "1|102|@9");
  EXPECT_TRUE(w->but_kopieer->isEnabled());
  EXPECT_FALSE(w->but_plak->isEnabled());
  w->but_kopieerClick();
  EXPECT_FALSE(w->but_plak->isEnabled());  // not onto itself
  w->tab_uit->setCurrentIndex(0);
  ASSERT_TRUE(w->but_plak->isEnabled());
  w->but_plakClick();
  // Pasting copies the value whole, 1|102|@9, even onto a tab whose row is locked.
  EXPECT_EQ(u_f_blar::AfwijkingVan(w->Afwijkingen, "103"), vier);
  // Choosing another block forgets the copy.
  w->cmb_blok->setCurrentIndex(w->cmb_blok->findText("2"));
  // Zero means no tab has been copied. The deviations go too, as they name exits of the block just
  // left.
  EXPECT_EQ(w->KopieBron, 0);
  EXPECT_EQ(w->Afwijkingen, "");
  w->ZetStatus(ci::kStatusAnnuleren);
}
