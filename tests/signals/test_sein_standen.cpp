// The signal-aspects window on the small signal database: defaults of a new
// aspect, the system-specific properties (editable in test mode only), the
// Belgian and semaphore choice lists, the list texts, a failed write and the
// deletion refusal.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

#include "ansi.h"
#include "seinhulp.h"
#include "u_f_sebe.h"

using u_f_sebe::Tf_sebe;
namespace ci = u_f_childini;

namespace {

// Edits signal aspects as an operator would and checks the outcome in the window, in the loaded
// record and in the stored line. Every test starts with a new window filled from LijstSebe once
// the base fixture has set up the database. Toon selects a record, ZetStatus starts the edit and
// Verwerk commits it, while messages collect in vanger. The list items carry addresses of records,
// so the window is deleted before the base fixture tears down.
class SeinStandVenster : public SeinDatabaseTest {
 protected:
  void SetUp() override {
    SeinDatabaseTest::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function, so without this test the window
    // would be built on a database that is not ready.
    if (HasFatalFailure()) return;
    Maak();
  }
  void TearDown() override {
    // Also correct when SetUp stopped early: the pointer is then null and deleting null does
    // nothing.
    delete w.data();
    SeinDatabaseTest::TearDown();
  }
  void Maak() {
    delete w.data();
    // Created without a parent, so the fixture has to delete it.
    w = new Tf_sebe(nullptr, nullptr);
    w->ZetLijst(u_varfil::LijstSebe.get());
  }
  void Toon(int32_t id) {
    for (int i = 0; i < w->lst_records->count(); ++i) {
      // The item holds the record's address as an integer; the cast back must name the type of
      // record this list is filled with.
      auto* r = reinterpret_cast<u_varfil::TFileSeBe*>(w->lst_records->item(i)->data(Qt::UserRole).value<quintptr>());
      if (r && r->id == id) {
        w->lst_records->setCurrentRow(i);
        // Selecting a row from code emits no click signal, so the handler is called directly.
        w->lst_recordsClick();
        return;
      }
    }
    // Not fatal: the test is marked as failed but goes on with the record shown before.
    ADD_FAILURE() << "geen seinstand " << id;
  }
  bool Verwerk() {
    // Cleared first, so that the messages checked afterwards belong to this commit alone.
    vanger.berichten.clear();
    w->ZetStatus(ci::kStatusVerwerken);
    // Success is read from the status: a commit that goes through returns to browsing, a failed
    // one stays in edit.
    return w->Status == ci::kStatusBladeren;
  }
  QPointer<Tf_sebe> w;
};

TEST_F(SeinStandVenster, ListShowsSystemLetterAndStaysSorted) {
  std::vector<std::string> teksten;
  for (int i = 0; i < w->lst_records->count(); ++i) teksten.push_back(platform::NaarAnsi(w->lst_records->item(i)->text()));
  ASSERT_EQ(teksten.size(), 18u);
  // The texts are compared byte by byte, so the system letter in front groups the lines before the
  // description orders them.
  EXPECT_TRUE(std::is_sorted(teksten.begin(), teksten.end())) << teksten.front();
  EXPECT_NE(std::find(teksten.begin(), teksten.end(), "(F) Rood"), teksten.end());
  EXPECT_NE(std::find(teksten.begin(), teksten.end(), "(NA) Bordes links"), teksten.end());
  // A changed description moves the line to its sorted place.
  Toon(13);
  w->ZetStatus(ci::kStatusWijzigen);
  w->edi_oms->setText("Aardgroen");
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  EXPECT_EQ(platform::NaarAnsi(w->lst_records->currentItem()->text()), "(F) Aardgroen");
  teksten.clear();
  for (int i = 0; i < w->lst_records->count(); ++i) teksten.push_back(platform::NaarAnsi(w->lst_records->item(i)->text()));
  EXPECT_TRUE(std::is_sorted(teksten.begin(), teksten.end()));
  EXPECT_EQ(teksten[3], "(F) Aardgroen");  // after the three German aspects
  // The tabs on both sides make this match a whole field, not part of a longer description.
  EXPECT_NE(SeinBestandRegel("SEBE13").find("\tAardgroen\t"), std::string::npos);
}

TEST_F(SeinStandVenster, NewAspectStartsDutchLimitedWithoutGermanNumbers) {
  w->ZetStatus(ci::kStatusNieuw);
  EXPECT_EQ(w->cmb_typestelsel->currentIndex(), 0);
  EXPECT_EQ(w->cmb_betekenis->currentIndex(), 1);
  // -1 means that no button in the group is chosen; 0 would already be the first item.
  EXPECT_EQ(Tf_sebe::GroepKeuze(w->grp_duitshp), -1);
  EXPECT_EQ(Tf_sebe::GroepKeuze(w->grp_duitsvr), -1);
  w->edi_oms->setText("Wit");
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  const u_varfil::TFileSeBe* r = w->Stand();
  EXPECT_EQ(r->duitshp, -1);
  EXPECT_EQ(r->duitsvr, -1);
  EXPECT_EQ(r->belgsebeid, -1);
  EXPECT_EQ(platform::NaarAnsi(w->lst_records->currentItem()->text()), "(N) Wit");
}

TEST_F(SeinStandVenster, SystemPropertiesAreEditableInTestModeOnly) {
  // Outside test mode the German numbers show, locked, and are kept.
  Toon(23);
  w->ZetStatus(ci::kStatusWijzigen);
  EXPECT_FALSE(w->rgr_duitshp->isEnabled());
  EXPECT_FALSE(w->chk_duitssh1->isEnabled());
  EXPECT_EQ(Tf_sebe::GroepKeuze(w->grp_duitshp), 2);
  ASSERT_TRUE(Verwerk());
  EXPECT_EQ(SeinStandRec(23)->duitshp, 2);
  // 0 is a real choice here, so a commit with locked controls must not turn it into -1, the value
  // for none.
  EXPECT_EQ(SeinStandRec(23)->duitsvr, 0);

  u_varia::TestModus = true;
  // The record is shown and opened again after the switch, so the state of the controls is set
  // under the new mode.
  Toon(23);
  w->ZetStatus(ci::kStatusWijzigen);
  EXPECT_TRUE(w->rgr_duitshp->isEnabled());
  EXPECT_TRUE(w->chk_duitssh1->isEnabled());
  // This box follows the system as well as the mode: it stays locked for a German aspect and opens
  // below once system 0 is chosen.
  EXPECT_FALSE(w->chk_nietbeveiligd->isEnabled());
  // Sh1 takes the Hp and Vr choice away; they are stored as none.
  w->chk_duitssh1->click();
  EXPECT_FALSE(w->rgr_duitshp->isEnabled());
  EXPECT_EQ(Tf_sebe::GroepKeuze(w->grp_duitshp), -1);
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  EXPECT_TRUE(SeinStandRec(23)->duitssh1);
  EXPECT_EQ(SeinStandRec(23)->duitshp, -1);
  EXPECT_EQ(SeinStandRec(23)->duitsvr, -1);
  // Unticking offers the first items again.
  w->ZetStatus(ci::kStatusWijzigen);
  w->chk_duitssh1->click();
  EXPECT_TRUE(w->rgr_duitshp->isEnabled());
  EXPECT_EQ(Tf_sebe::GroepKeuze(w->grp_duitshp), 0);
  // Cancelling drops the unticking and returns to browsing before another record is shown.
  w->ZetStatus(ci::kStatusAnnuleren);

  // Another system clears the properties of the former one.
  Toon(22);
  w->ZetStatus(ci::kStatusWijzigen);
  w->cmb_typestelsel->setCurrentIndex(0);
  EXPECT_EQ(Tf_sebe::GroepKeuze(w->grp_duitshp), -1);
  EXPECT_TRUE(w->chk_nietbeveiligd->isEnabled());
  w->chk_nietbeveiligd->setChecked(true);
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  EXPECT_EQ(SeinStandRec(22)->typestelsel, 0);
  EXPECT_EQ(SeinStandRec(22)->duitshp, -1);
  EXPECT_TRUE(SeinStandRec(22)->nietbeveiligd);
  // The letter follows the new system while the description stays as it was.
  EXPECT_EQ(platform::NaarAnsi(w->lst_records->currentItem()->text()), "(N) Hp0");
}

TEST_F(SeinStandVenster, BelgianAndSemaphoreListsHoldIdsOfTheirSystem) {
  u_varia::TestModus = true;
  w->ZetStatus(ci::kStatusNieuw);
  w->edi_oms->setText("Dubbel geel");
  w->cmb_typestelsel->setCurrentIndex(3);
  ASSERT_TRUE(w->cmb_belgsebeid->isEnabled());
  EXPECT_EQ(w->cmb_belgsebeid->currentText(), "N.v.t.");
  EXPECT_EQ(w->cmb_belgsebeid->count(), 1);  // no Belgian aspect yet
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  // Kept now, because Stand() gives another record once the next aspect is started.
  const int32_t geel = w->Stand()->id;
  EXPECT_EQ(w->Stand()->belgsebeid, -1);
  EXPECT_EQ(w->Stand()->belgsebeidkeper, -1);
  EXPECT_EQ(w->Stand()->belgsebeidkopsp, -1);

  // A second Belgian aspect refers to the first.
  w->ZetStatus(ci::kStatusNieuw);
  w->edi_oms->setText("Dubbel geel + cijfer");
  w->cmb_typestelsel->setCurrentIndex(3);
  // Item 0 is "N.v.t." and item 1 the aspect stored above; the record being entered is not offered
  // to itself.
  ASSERT_EQ(w->cmb_belgsebeidkeper->count(), 2);
  w->cmb_belgsebeidkeper->setCurrentIndex(1);
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  EXPECT_EQ(w->Stand()->belgsebeidkeper, geel);
  // The reference goes one way: the aspect referred to is not changed.
  EXPECT_EQ(SeinStandRec(geel)->belgsebeidkeper, -1);

  // A semaphore aspect offers the semaphore aspects only.
  Toon(32);
  w->ZetStatus(ci::kStatusWijzigen);
  ASSERT_EQ(w->cmb_nedarmsebeidmax->count(), 3);
  // For another system the Belgian list is empty, without even "N.v.t.".
  EXPECT_EQ(w->cmb_belgsebeid->count(), 0);
  // Found by the id kept as item data, so the sort order does not matter. An absent id would give
  // -1 and leave nothing chosen.
  w->cmb_nedarmsebeidmax->setCurrentIndex(w->cmb_nedarmsebeidmax->findData(31));
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  EXPECT_EQ(SeinStandRec(32)->nedarmmax, 31);
  EXPECT_EQ(SeinStandRec(32)->nedarmbeperkt, -1);
}

TEST_F(SeinStandVenster, FailedWriteKeepsTheStoredAspect) {
  Toon(3);
  w->ZetStatus(ci::kStatusWijzigen);
  w->edi_oms->setText("Oranje");
  // The forced error hits one write only: the second commit below succeeds without a reset.
  platform::ForceerSchrijfFout(platform::SchrijfStap::Openen);
  EXPECT_FALSE(Verwerk());
  EXPECT_EQ(w->Status, ci::kStatusWijzigen);
  EXPECT_EQ(SeinStandRec(3)->oms, "Geel");
  EXPECT_NE(SeinBestandRegel("SEBE3").find("\tGeel\t"), std::string::npos);
  // Nothing is typed again, so this passes only if the failed commit left the input in the window.
  ASSERT_TRUE(Verwerk());
  EXPECT_EQ(SeinStandRec(3)->oms, "Oranje");
}

TEST_F(SeinStandVenster, DeletionIsRefusedWhileASignalTypeShowsTheAspect) {
  struct Geval {
    int32_t id;
    const char* melding;
  };
  // An empty message marks the aspect that may go. It comes last because its case really deletes
  // the record.
  const Geval gevallen[] = {
      {1, "Verwijderen niet toegestaan. Seinstand komt nog voor \nbij sein:'Blok NL'!"},
      {5, "Verwijderen niet toegestaan. Seinstand komt nog voor \nbij sein:'Koeienkop'!"},
      {13, ""},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.id);
    Toon(g.id);
    vanger.berichten.clear();
    w->ZetStatus(ci::kStatusVerwijderen);
    if (*g.melding) {
      // Fatal on purpose, since front() on an empty list is undefined.
      ASSERT_FALSE(vanger.berichten.empty());
      EXPECT_EQ(vanger.berichten.front().tekst, g.melding);
      EXPECT_NE(SeinStandRec(g.id), nullptr);
    } else {
      EXPECT_EQ(SeinStandRec(g.id), nullptr);
      EXPECT_EQ(SeinBestandRegel("SEBE13"), "");
    }
  }
  // Only as the preceding aspect of a row: refused as well.
  SeinType(4)->vorig[1] = 8;
  // The preceding aspect was set in the loaded record only, not in the file, so the refusal has to
  // come from the tables in memory.
  Toon(8);
  vanger.berichten.clear();
  w->ZetStatus(ci::kStatusVerwijderen);
  EXPECT_TRUE(vanger.Bevat("bij sein:'Vreemd plaatje'!")) << vanger.Teksten();
  EXPECT_NE(SeinStandRec(8), nullptr);
}

}  // namespace
