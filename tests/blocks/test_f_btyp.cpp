// The block types window on the ring database (block type 1 "Doorgaand",
// used by all four blocks).
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "../app/ringmodel.h"
#include "tabelmdi.h"
#include "../app/tabelhulp.h"
#include "ansi.h"
#include "u_f_btyp.h"
#include "u_lok_rij.h"
#include "u_varfil.h"

using u_f_btyp::Tf_btyp;
namespace ci = u_f_childini;

namespace {

// Tests the block types window: defaults of a new type, checks at commit, dynamic speed limits,
// deletion and the locks while communication is on. The fixture builds the window itself and
// registers it with the main window, and Maak builds it anew when a test has changed a setting the
// window must start with. Tests steer it through ZetStatus and commit with Verwerk, then compare
// the record from Bloktype and the caught messages. Deletion also reaches the train-type records
// and the loco's run record, so those are compared too.
class BloktypeVenster : public testhulp::RingModelTest<TabelMdi> {
 protected:
  void SetUp() override {
    RingModelTest::SetUp();
    if (HasFatalFailure()) return;
    Maak();
  }
  // The window is deleted before the base takes down the main window it was given. Uitgebreid is a
  // global and would otherwise carry over into later tests.
  void TearDown() override {
    delete w.data();
    u_varia::Uitgebreid = uitgebreid_;
    RingModelTest::TearDown();
  }
  // Replaces the current window, if there is one. The list is set last, when the main window
  // already knows the new window.
  void Maak() {
    delete w.data();
    w = new Tf_btyp(nullptr, mdi.get());
    mdi->f_btyp = w;
    w->ZetLijst(u_varfil::LijstBtyp.get());
  }
  // Returns true when the commit was accepted, that is, when the window is back in
  // kStatusBladeren. Clearing the messages first keeps those of an earlier attempt out of the
  // comparison.
  bool Verwerk() {
    vanger.berichten.clear();
    w->ZetStatus(ci::kStatusVerwerken);
    return w->Status == ci::kStatusBladeren;
  }
  QPointer<Tf_btyp> w;
  // Initialised when the fixture is constructed, so it holds the value from before the test body
  // changes it.
  const bool uitgebreid_ = u_varia::Uitgebreid;
};

}  // namespace

TEST_F(BloktypeVenster, NewTypeDefaultsAndSpeedChecks) {
  w->ZetStatus(ci::kStatusNieuw);
  EXPECT_TRUE(w->chk_magkeren->isChecked());
  EXPECT_TRUE(w->chk_spookbeperkt->isChecked());
  EXPECT_EQ(w->cmb_maxsnlhddec->currentIndex(), 2);
  EXPECT_EQ(w->spn_voorrangnasec->value(), -1);
  EXPECT_EQ(w->spn_vrijetijd->value(), -1);
  EXPECT_EQ(w->spn_aclomax[0]->value(), 999);

  // The steps are cumulative. The first changes nothing, so the untouched new record is refused
  // for its description; each later step corrects the previous refusal and runs into the next
  // check.
  struct Stap {
    std::function<void()> zet;
    const char* melding;
  } stappen[] = {
      {[] {}, "Ingave omschrijving verplicht!"},
      {[&] {
         w->edi_omschrijving->setText("Station");
         w->chk_overrule->setChecked(true);
       },
       "Minimum snelheid is niet ingevuld!"},
      {[&] {
         w->spn_minsnlhd->setValue(20);
         w->spn_gemsnlhd->setValue(10);
       },
       "Gemiddelde snelheid mag niet kleiner zijn dan de minimum snelheid!"},
      {[&] {
         // Now 20 and 40 are in order and the maximum of 30 is the one that is too low. Raising it
         // to 60 below makes the series acceptable.
         w->spn_gemsnlhd->setValue(40);
         w->spn_maxsnlhd->setValue(30);
       },
       "Maximum snelheid mag niet kleiner zijn dan de gemiddelde snelheid!"},
  };
  for (const Stap& s : stappen) {
    s.zet();
    EXPECT_FALSE(Verwerk()) << s.melding;
    EXPECT_TRUE(vanger.Bevat(s.melding)) << vanger.Teksten();
  }
  w->spn_maxsnlhd->setValue(60);
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  const u_varfil::TFileBtyp* r = w->Bloktype();
  EXPECT_EQ(r->gemsnlhd, 40);
  EXPECT_EQ(r->minsnlhd, 20);
  EXPECT_EQ(r->maxsnlhd, 60);

  // Unticking the override sets both speeds to 0; the record shows it off again.
  w->ZetStatus(ci::kStatusWijzigen);
  w->chk_overrule->setChecked(false);
  EXPECT_EQ(w->spn_gemsnlhd->value(), 0);
  ASSERT_TRUE(Verwerk());
  // Reads the record back into the widgets: the override is not ticked when the speeds were stored
  // as 0.
  w->ToonGegevens();
  EXPECT_FALSE(w->chk_overrule->isChecked());
  // "Always a short stop" only on the open line.
  w->ZetStatus(ci::kStatusWijzigen);
  w->chk_vrijebaan->setChecked(true);
  w->chk_altijdstop->setChecked(true);
  w->chk_vrijebaan->setChecked(false);
  EXPECT_FALSE(w->chk_altijdstop->isChecked());
  w->ZetStatus(ci::kStatusAnnuleren);
}

TEST_F(BloktypeVenster, DynamicLimitsStayBelowTheMaximum) {
  // Puts an action table with one entry in place of the normal one. Entry 1 of the combo box is
  // then action 7, as the stored acloid shows.
  TabelVervanger<u_varfil::TFileAclo> acties(u_varfil::LijstAclo);
  acties.Voeg(7)->omschrijving = "Brug open";
  u_varia::Uitgebreid = true;
  // The window is built again after both the action table and Uitgebreid have been set.
  Maak();
  w->ZetStatus(ci::kStatusWijzigen);
  w->spn_maxsnlhd->setValue(60);
  w->cmb_acloid[0]->setCurrentIndex(1);
  // A limit equal to the maximum is refused too, as it must be strictly lower.
  w->spn_aclomax[0]->setValue(60);
  EXPECT_FALSE(Verwerk());
  EXPECT_TRUE(vanger.Bevat("De maximsnelheid moet kleiner zijn dan: 60!"));
  w->spn_aclomax[0]->setValue(80);
  // Lowering 80 gives 60, which a commit would still refuse; hence the 40 that follows.
  w->ZetInvoerVelden();
  EXPECT_EQ(w->spn_aclomax[0]->value(), 60);  // lowered to the maximum
  w->spn_aclomax[0]->setValue(40);
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  EXPECT_EQ(w->Bloktype()->acloid[0], 7);
  EXPECT_EQ(w->Bloktype()->aclomax[0], 40);

  // Without the extended options a commit clears the four rows.
  u_varia::Uitgebreid = false;
  // The record still holds action 7 and limit 40 from the commit above. The commit in this plain
  // window turns them into 0 and 999, the values of an empty row.
  Maak();
  w->ZetStatus(ci::kStatusWijzigen);
  ASSERT_TRUE(Verwerk());
  EXPECT_EQ(w->Bloktype()->acloid[0], 0);
  EXPECT_EQ(w->Bloktype()->aclomax[0], 999);
}

TEST_F(BloktypeVenster, DeletionIsRefusedWhileTheTypeIsInUse) {
  // Type 1 is the type of every block.
  w->ZetStatus(ci::kStatusVerwijderen);
  EXPECT_TRUE(vanger.Bevat("Verwijderen niet toegestaan. Komt nog \nvoor bij blok: 1!"));
  ASSERT_NE(u_varfil::ZoekRecord(1, u_varfil::LijstBtyp), nullptr);

  // An unused type goes with its train-type records; a run record that
  // stopped under it forgets it.
  w->ZetStatus(ci::kStatusNieuw);
  w->edi_omschrijving->setText("Weg");
  ASSERT_TRUE(Verwerk());
  u_varfil::TFileBtyp* weg = w->Bloktype();
  // Kept apart because weg points to a record that no longer exists after the deletion, while the
  // id is still needed to search for what was left behind.
  const int32_t id = weg->id;
  ASSERT_NE(u_varfil::LeesBttt(std::to_string(id) + "|1"), nullptr);
  Arend()->LaatsteBloktype = weg;

  // Not while the train-type and block-type window is open.
  QPointer<ci::Tf_childini> bttt = new ci::Tf_childini(nullptr);
  mdi->f_bttt = bttt;
  w->ZetStatus(ci::kStatusVerwijderen);
  EXPECT_TRUE(vanger.Bevat("is nog geopend. Verwijderen is in dit geval niet toegestaan!"));
  EXPECT_NE(u_varfil::ZoekRecord(id, u_varfil::LijstBtyp), nullptr);
  delete bttt.data();

  w->ZetStatus(ci::kStatusVerwijderen);
  EXPECT_EQ(u_varfil::ZoekRecord(id, u_varfil::LijstBtyp), nullptr);
  EXPECT_EQ(Arend()->LaatsteBloktype, nullptr);
  for (int i = 0; i < u_varfil::LijstBttt->Count(); ++i) EXPECT_NE(u_varfil::LijstBttt->Records(i)->btypid, id);
}

TEST_F(BloktypeVenster, CommunicationOnLocksAddingDeletingAndTheOpenLine) {
  // An action that is not checkable ignores setChecked, so this has to come first. The window is
  // built afterwards, so that it starts with communication on.
  mdi->ma_centrale->setCheckable(true);
  mdi->ma_centrale->setChecked(true);
  Maak();
  EXPECT_FALSE(w->me_new->isEnabled());
  EXPECT_FALSE(w->me_kopie->isEnabled());
  EXPECT_FALSE(w->me_del->isEnabled());
  w->ZetStatus(ci::kStatusWijzigen);
  EXPECT_FALSE(w->chk_vrijebaan->isEnabled());
  EXPECT_TRUE(w->chk_magkeren->isEnabled());
  w->ZetStatus(ci::kStatusAnnuleren);
  mdi->ma_centrale->setChecked(false);
}
