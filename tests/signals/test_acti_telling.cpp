// Counter functions, sequences and the two results windows: the commit
// checks, the bounds, deletions the running model survives, the steps text,
// the lines and filters of the results windows and the engine telling them
// of a change.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>

#include "ToviCheckListbox.h"
#include "actiehulp.h"
#include "ansi.h"
#include "inifile.h"
#include "u_actievensters.h"
#include "u_f_loac.h"
#include "u_f_lseq.h"
#include "u_f_telf.h"
#include "u_f_telu.h"
#include "u_vensterfabriek.h"
#include "u_logica.h"

using actiehulp::ActieTest;
namespace ci = u_f_childini;

namespace {

// Gives a null pointer when the id is not in the list, which the deletion tests rely on to see
// that a record is gone. The pointer refers to the record itself, so a test can read or change
// stored values through it.
u_varfil::TFileAclo* TelAclo(int id) { return u_varfil::ZoekRecord(id, u_varfil::LijstAclo); }
u_varfil::TFileTelf* Telf(int id) { return u_varfil::ZoekRecord(id, u_varfil::LijstTelf); }

// Sets each row, not just the named ones: a row whose text is not in the list is unticked, so a
// call replaces the earlier selection. A text that matches no row is passed over silently.
void TelVink(TToviCheckListbox* l, std::initializer_list<const char*> teksten) {
  for (int i = 0; i < l->count(); ++i) {
    bool aan = false;
    for (const char* t : teksten) aan = aan || l->item(i)->text() == platform::NaarQString(t);
    l->ZetAangevinkt(i, aan);
  }
}

// Opens the counter function window on the shared list for each test. The tests drive it through
// its controls and status and then look at the record in the list, the messages caught and the
// model in the main window.
class TelfVenster : public ActieTest {
 protected:
  void SetUp() override {
    ActieTest::SetUp();
    // A failed ASSERT in the base class only leaves that SetUp; without this test the window would
    // be built on a main window that may not be there.
    if (HasFatalFailure()) return;
    w = new u_f_telf::Tf_telf(mdi.get(), nullptr);
    w->ZetLijst(u_varfil::LijstTelf.get());
    w->Toon();
    QApplication::processEvents();
  }
  void TearDown() override {
    // The window was built on the main window, so it is closed before the base class takes its own
    // part down.
    actiehulp::SluitTabel(w);
    ActieTest::TearDown();
  }
  // Selects the record first, because the status change applies to the current one. The ASSERT
  // only returns from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test
  // itself.
  void Wijzig(int id) {
    w->ZoekRecord(id);
    w->ZetStatus(ci::kStatusWijzigen);
    ASSERT_EQ(w->Status, ci::kStatusWijzigen);
  }
  u_f_telf::Tf_telf* w = nullptr;
};

// Same set-up as for the counter functions, but with the sequence window on the list of sequences.
class LseqVenster : public ActieTest {
 protected:
  void SetUp() override {
    ActieTest::SetUp();
    if (HasFatalFailure()) return;
    w = new u_f_lseq::Tf_lseq(mdi.get(), nullptr);
    w->ZetLijst(u_varfil::LijstLseq.get());
    w->Toon();
    QApplication::processEvents();
  }
  void TearDown() override {
    actiehulp::SluitTabel(w);
    ActieTest::TearDown();
  }
  u_f_lseq::Tf_lseq* w = nullptr;
};

// The results windows expose their activation.
class TeluVenster : public u_f_telu::Tf_telu {
 public:
  using Tf_telu::Tf_telu;
  using Tf_telu::FormActivate;
  using Tf_telu::FormClose;
};
// The using lines make FormClose callable from a test, so the saving of the filter settings can be
// checked without closing the window through the user interface.
class LoacVenster : public u_f_loac::Tf_loac {
 public:
  using Tf_loac::FormClose;
  using Tf_loac::Tf_loac;
};

}  // namespace

// ---- Counter functions ----

TEST_F(TelfVenster, CommitChecksRunInOrder) {
  // One refused commit: zet fills in the fault once record 22 is being edited, and melding is the
  // exact text expected as the last message.
  struct Geval {
    const char* naam;
    std::function<void()> zet;
    const char* melding;
  };
  // The cases share record 22 and each starts from a new edit, so a case sets just the controls
  // its own check needs. The lambdas hold the fixture by reference and read w when they run.
  const Geval gevallen[] = {
      {"no name", [&] { w->edi_oms->setText("  "); }, "Ingave omschrijving verplicht!"},
      {"one action up and down",
       [&] {
         TelVink(w->lst_acloidplus, {"Los"});
         TelVink(w->lst_acloidmin, {"Los"});
       },
       "Een logische actie mag in slechts 1 item voor verhogen/verlagen voorkomen. E\xE9n of meer logische "
       "actie(s) komen nu bij meerdere mogelijkheden voor!"},
      {"reset also counts up",
       [&] {
         TelVink(w->lst_acloidplus, {"Los"});
         w->cmb_acloidreset->setCurrentIndex(w->cmb_acloidreset->findText("Los"));
       },
       "De logische actie van de reset is ook geselecteerd bij verhogen of verlagen!"},
      {"counting page empty", [&] { w->cmb_waardebep->setCurrentIndex(6); },
       "Op tabblad tellingen is nog niets geselecteerd!"},
      {"block count without a way of selecting",
       [&] {
         // A stored way of selecting that names none of the four.
         Telf(22)->bloksel = 9;
         // The 9 was put in the record and not in a control, so the controls have to be filled
         // from the record again before the block count is chosen.
         w->ToonGegevens();
         w->cmb_waardebep->setCurrentIndex(7);
       },
       "Op tabblad blokken nog opgeven hoe blokken geteld moeten worden!"},
      {"chosen blocks without a block",
       [&] {
         w->cmb_waardebep->setCurrentIndex(7);
         w->rbt_blok_sel[0]->setChecked(true);
       },
       "Op tabblad blokken is nog geen blok geselecteerd!"},
      {"formula with its own counter",
       [&] {
         w->cmb_waardebep->setCurrentIndex(16);
         w->cmb_optie[0]->setCurrentIndex(1);
         // "Los teller" is the name of counter 22, the one being edited, so the formula would
         // refer to itself.
         w->cmb_telfid[0]->setCurrentIndex(w->cmb_telfid[0]->findText("Los teller"));
       },
       "Deze telfunctie is gelijk aan de telfunctie die wordt onderhouden. Dit is niet toegestaan!"},
      {"formula term without counter or value",
       [&] {
         w->cmb_waardebep->setCurrentIndex(16);
         // A sign is chosen for the first term, but neither a counter nor a value, so the term has
         // nothing to add.
         w->cmb_optie[0]->setCurrentIndex(1);
       },
       "Selecteer een telfunctie of geef een vaste waarde op!"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    ASSERT_NO_FATAL_FAILURE(Wijzig(22));
    g.zet();
    // Entering the edit or filling the controls may already have given messages; clearing them
    // here makes sure that the text compared below comes from the commit.
    vanger.berichten.clear();
    EXPECT_FALSE(Verwerk(*w));
    EXPECT_EQ(LaatsteMelding(), g.melding);
    // A refused commit leaves the window in edit, so the edit is cancelled before the next case
    // selects its record again.
    w->ZetStatus(ci::kStatusAnnuleren);
  }
  // A term with "+" and the value 3 is accepted.
  ASSERT_NO_FATAL_FAILURE(Wijzig(22));
  w->cmb_waardebep->setCurrentIndex(16);
  w->cmb_optie[0]->setCurrentIndex(1);
  w->spn_waarde[0]->setValue(3);
  ASSERT_TRUE(Verwerk(*w)) << vanger.Teksten();
  EXPECT_EQ(Telf(22)->optie[0], 1);
  EXPECT_EQ(Telf(22)->waarde[0], 3);
  // 0 means that no counter is chosen: the term consists of the fixed value 3 alone.
  EXPECT_EQ(Telf(22)->telfid[0], 0);
}

TEST_F(TelfVenster, TheMinimumBoundsTheOthers) {
  ASSERT_NO_FATAL_FAILURE(Wijzig(22));
  w->spn_minwaarde->setValue(5);
  // The maximum has to stay above the minimum, so a minimum of 5 gives it a lower bound of 5 + 1 =
  // 6. The start value may equal the minimum, hence 5 below.
  EXPECT_EQ(w->spn_maxwaarde->minimum(), 6);
  EXPECT_GE(w->spn_maxwaarde->value(), 6);
  EXPECT_GE(w->spn_startwaarde->value(), 5);
  EXPECT_EQ(w->spn_resultgrens[0]->value(), 5);
}

TEST_F(TelfVenster, DeletionIsRefusedWhereTheCounterIsUsed) {
  // Counter 21 is the value that the action "Veel treinen" compares with. Deleting it would leave
  // that action pointing at nothing, so the message names the action and the record stays.
  w->ZoekRecord(21);
  w->ZetStatus(ci::kStatusVerwijderen);
  EXPECT_EQ(LaatsteMelding(), "Verwijderen niet toegestaan. Deze telfunctie is waarde bij logische actie \"Veel treinen\"!");
  EXPECT_NE(Telf(21), nullptr);
}

TEST_F(TelfVenster, ADeletedCounterIsNoLongerCountedByTheEngine) {
  // Counter 22 counts up on "Los"; the model is built with it.
  ASSERT_NO_FATAL_FAILURE(Wijzig(22));
  TelVink(w->lst_acloidplus, {"Los"});
  ASSERT_TRUE(Verwerk(*w)) << vanger.Teksten();
  // Builds the links between actions and counters again from the stored records, so that the
  // action is known to hold exactly one counter before the deletion.
  mdi->LogischeActies().KoppelLogischeTabellen();
  // This pointer can be used after the deletion, since the counter goes and the action stays.
  u_varfil::TFileAclo* los = TelAclo(15);
  ASSERT_EQ(mdi->LogischeActies().Logica(los).Telfuncties.size(), 1u);
  // Nothing refers to it: it goes, and "Los" becoming true counts nothing freed.
  w->ZoekRecord(22);
  w->ZetStatus(ci::kStatusVerwijderen);
  ASSERT_EQ(Telf(22), nullptr) << vanger.Teksten();
  // The link has to go together with the record: the model would otherwise still reach the counter
  // when the action changes.
  EXPECT_TRUE(mdi->LogischeActies().Logica(los).Telfuncties.empty());
  mdi->BaovLogischeActie(los, true);
  EXPECT_TRUE(los->waarde);
}

TEST_F(TelfVenster, AFailedWriteKeepsTheOldValues) {
  ASSERT_NO_FATAL_FAILURE(Wijzig(22));
  w->spn_maxwaarde->setValue(50);
  // Makes the opening step of the write fail, so the commit passes its checks and then cannot
  // store the record.
  platform::ForceerSchrijfFout(platform::SchrijfStap::Openen);
  EXPECT_FALSE(Verwerk(*w));
  // Lifted before the second commit, which has to succeed with the same input.
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  EXPECT_EQ(w->Status, ci::kStatusWijzigen);
  // The record still has 10 while the control holds 50. The window stays in edit, so the second
  // commit stores the 50 without it being entered again.
  EXPECT_EQ(Telf(22)->maxwaarde, 10);
  ASSERT_TRUE(Verwerk(*w));
  EXPECT_EQ(Telf(22)->maxwaarde, 50);
}

// A counter stored new, or with other bounds or another start value, counts
// from its start value at once, and an open results window shows it; a
// change of name alone keeps the count.
TEST_F(TelfVenster, ANewOrChangedCounterTakesItsStartValue) {
  TeluVenster u(mdi.get(), nullptr);
  // Done before Toon, because Qt hides a widget when its parent changes. The window is a local
  // object and is destroyed at the end of the test, before the main window, and Qt then takes it
  // out of its parent's children.
  u.setParent(mdi.get(), Qt::Window);
  u.Toon();
  QApplication::processEvents();
  // A line is the count, filled up with spaces, then a tab and the name. Counter 22 is on the
  // first line and starts at 0.
  ASSERT_EQ(platform::NaarAnsi(u.lst_telfuncties->item(0)->text()), "0        \tLos teller");

  ASSERT_NO_FATAL_FAILURE(Wijzig(22));
  w->spn_minwaarde->setValue(5);
  w->spn_maxwaarde->setValue(10);
  w->spn_startwaarde->setValue(5);
  ASSERT_TRUE(Verwerk(*w)) << vanger.Teksten();
  // The count was 0, which lies below the new minimum of 5; storing the record moves it to the
  // start value without any action having fired.
  EXPECT_EQ(Telf(22)->huidig, 5);
  EXPECT_EQ(platform::NaarAnsi(u.lst_telfuncties->item(0)->text()), "5        \tLos teller");

  // Puts the count at 8, away from the start value 5, so that a wrong reset by the change of name
  // would show up as 5.
  mdi->LogischeActies().HerstelTelfunctie({22, 8});
  ASSERT_NO_FATAL_FAILURE(Wijzig(22));
  w->edi_oms->setText("Losse teller");
  ASSERT_TRUE(Verwerk(*w)) << vanger.Teksten();
  EXPECT_EQ(Telf(22)->huidig, 8);

  const int voor = u_varfil::LijstTelf->Count();
  w->ZetStatus(ci::kStatusNieuw);
  ASSERT_EQ(w->Status, ci::kStatusNieuw);
  w->edi_oms->setText("Nieuwe teller");
  w->spn_minwaarde->setValue(5);
  w->spn_maxwaarde->setValue(10);
  w->spn_startwaarde->setValue(5);
  ASSERT_TRUE(Verwerk(*w)) << vanger.Teksten();
  ASSERT_EQ(u_varfil::LijstTelf->Count(), voor + 1);
  const u_varfil::TFileTelf* nieuw = nullptr;
  // The id is given out when the record is stored, so the new counter is looked up by its name.
  for (int i = 0; i < u_varfil::LijstTelf->Count(); ++i)
    if (u_varfil::LijstTelf->Records(i)->omschrijving == "Nieuwe teller") nieuw = u_varfil::LijstTelf->Records(i);
  ASSERT_NE(nieuw, nullptr);
  EXPECT_EQ(nieuw->huidig, 5);
}

// ---- Sequences ----

TEST(LseqStappen, TheStepsTextAndItsLines) {
  // Steps are separated by "|" and the fields of a step by the escape character: action id, letter
  // and time in milliseconds. The literals are split after \x1b because a digit following it would
  // be read as part of the hex escape.
  const auto stappen = u_f_lseq::LeesStappen("18\x1bW\x1b" "2500|15\x1bT\x1b" "99999999999|0\x1b\x1b" "100");
  ASSERT_EQ(stappen.size(), 3u);
  EXPECT_EQ(stappen[0].ActieId, 18);
  // Times are in seconds in memory and in milliseconds in the text: 2500 becomes 2.5.
  EXPECT_DOUBLE_EQ(stappen[0].Tijd, 2.5);
  // A time that does not fit reads as 0.
  EXPECT_DOUBLE_EQ(stappen[1].Tijd, 0.0);
  EXPECT_EQ(stappen[2].Letter, "");
  // Writing gives the same text back, except for the time that did not fit: it was read as 0 and
  // is written as 0.
  EXPECT_EQ(u_f_lseq::GeefStappenTekst(stappen), "18\x1bW\x1b" "2500|15\x1bT\x1b" "0|0\x1b\x1b" "100");
  // An empty letter is shown as "-", and action id 0 leaves the name after the colon empty.
  EXPECT_EQ(u_f_lseq::StapRegel({0, "", 0.1}), "0.1 (-): ");
}

TEST_F(LseqVenster, NewStepsAndTheStoredSequence) {
  w->ZetStatus(ci::kStatusNieuw);
  ASSERT_EQ(w->Status, ci::kStatusNieuw);
  w->edi_oms->setText("Twee");
  w->cmb_aclo_in1->setCurrentIndex(w->cmb_aclo_in1->findText("Sein vrij"));
  vanger.berichten.clear();
  // The name and the first start action are filled in, so the missing steps are what stops this
  // commit.
  EXPECT_FALSE(Verwerk(*w));
  EXPECT_EQ(LaatsteMelding(), "Er is nog geen sequens ingevoerd!");
  w->but_nieuwClick();
  ASSERT_EQ(w->lst_seq->count(), 1);
  // A new step starts with 10.0 seconds, the letter W and the action "Los"; the test leaves this
  // first step as it is.
  EXPECT_EQ(platform::NaarAnsi(w->lst_seq->item(0)->text()), "10.0 (W): Los");
  // The second step becomes the current one, so the three controls below change it and not the
  // first.
  w->but_nieuwClick();
  w->cmb_aclo_zet->setCurrentIndex(w->cmb_aclo_zet->findText("Uitgang"));
  // A click and not setChecked, because Qt emits the clicked signal only for a click.
  w->rbt_aclotoggle->click();
  w->spn_tijdrust->setValue(2.5);
  EXPECT_EQ(platform::NaarAnsi(w->lst_seq->item(1)->text()), "2.5 (T): Uitgang");
  // The last step dragged onto the first goes to the top.
  w->VerplaatsStap(1, 0);
  EXPECT_EQ(platform::NaarAnsi(w->lst_seq->item(0)->text()), "2.5 (T): Uitgang");
  // The selection moves along with the step, so later changes in the controls still reach the same
  // step.
  EXPECT_EQ(w->lst_seq->currentRow(), 0);
  ASSERT_TRUE(Verwerk(*w)) << vanger.Teksten();
  const u_varfil::TFileLseq* r = nullptr;
  for (int i = 0; i < u_varfil::LijstLseq->Count(); ++i)
    if (u_varfil::LijstLseq->Records(i)->omschrijving == "Twee") r = u_varfil::LijstLseq->Records(i);
  ASSERT_NE(r, nullptr);
  // The stored order is that of the list after the move: action 17 with T and 2.5 s as 2500, then
  // action 15 with W and 10.0 s as 10000.
  EXPECT_EQ(r->sequens, "17\x1bT\x1b" "2500|15\x1bW\x1b" "10000");
  EXPECT_EQ(r->acloid_in1, 11);
  EXPECT_EQ(r->acloid_in2, 0);
  EXPECT_EQ(r->acloid_af, 0);
  const std::string id = std::to_string(r->id);
  // Compares the line as written to the database file. Its fields are separated by tabs, so the
  // steps text, which has separators of its own, fits in one field.
  EXPECT_EQ(ActieTest::ZordRegel("LSEQ" + id),
            "LSEQ" + id + "\tTwee\t11\t0\tFALSE\t17\x1bT\x1b" "2500|15\x1bW\x1b" "10000\t1\t0\tTRUE\tTRUE\t");
}

TEST_F(LseqVenster, ASecondStartActionEndsRepeating) {
  w->ZoekRecord(31);
  w->ZetStatus(ci::kStatusWijzigen);
  w->chk_herhalend->click();
  ASSERT_TRUE(w->chk_herhalend->isChecked());
  // An end action can be chosen while the sequence repeats; it is set here so that its removal
  // further on can be seen.
  w->cmb_aclo_af->setCurrentIndex(w->cmb_aclo_af->findText("Uitgang"));
  EXPECT_TRUE(w->cmb_aclo_af->isEnabled());
  // The second start action sets off a chain: repeating is unticked and disabled, and the end
  // action, which depends on repeating, goes back to the first entry and is disabled too.
  w->cmb_aclo_in2->setCurrentIndex(w->cmb_aclo_in2->findText("Sein vrij"));
  EXPECT_FALSE(w->chk_herhalend->isChecked());
  EXPECT_FALSE(w->chk_herhalend->isEnabled());
  EXPECT_EQ(w->cmb_aclo_af->currentIndex(), 0);
  EXPECT_FALSE(w->cmb_aclo_af->isEnabled());
}

TEST_F(LseqVenster, ChangedStepsReachTheRunningSequence) {
  u_varfil::TFileLseq* s = u_varfil::ZoekRecord(31, u_varfil::LijstLseq);
  // Checked with count first, since indexing a map with a missing key would add an entry and hide
  // that the sequence has no state. The key is the record's address.
  ASSERT_EQ(mdi->LogischeActies().SequensStanden.count(s), 1u);
  // Cleared by hand so that a true afterwards can only come from the commit.
  mdi->LogischeActies().SequensStanden[s].Herbouwen = false;
  w->ZoekRecord(31);
  w->ZetStatus(ci::kStatusWijzigen);
  w->lst_seq->setCurrentRow(0);
  w->spn_tijdrust->setValue(4.0);
  ASSERT_TRUE(Verwerk(*w)) << vanger.Teksten();
  // Only the time of the step has changed: 4.0 seconds is stored as 4000, with action 18 and the
  // letter W as before.
  EXPECT_EQ(s->sequens, "18\x1bW\x1b" "4000");
  EXPECT_TRUE(mdi->LogischeActies().SequensStanden[s].Herbouwen);
  // The name alone leaves the steps as they run.
  mdi->LogischeActies().SequensStanden[s].Herbouwen = false;
  w->ZetStatus(ci::kStatusWijzigen);
  w->edi_oms->setText("Knipperen");
  ASSERT_TRUE(Verwerk(*w));
  EXPECT_FALSE(mdi->LogischeActies().SequensStanden[s].Herbouwen);
}

TEST_F(LseqVenster, WithoutActionsOfKindZeroNoSequenceIsMade) {
  // Gives each action kind 12, so none of kind 0 is left for a sequence to set.
  for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i) u_varfil::LijstAclo->Records(i)->actie = 12;
  // The records were changed behind the window's back, so it has to look at the list again before
  // a new sequence is asked for.
  w->ActieToonWindow();
  const int voor = u_varfil::LijstLseq->Count();
  vanger.berichten.clear();
  w->ZetStatus(ci::kStatusNieuw);
  // The refusal comes on entering the new status, not at the commit, so no empty record is left in
  // the list.
  EXPECT_NE(w->Status, ci::kStatusNieuw);
  EXPECT_EQ(LaatsteMelding(), "Er zijn geen logische acties aanwezig met indicatie \"(N.v.t.)\" bij wanneer waar!");
  EXPECT_EQ(u_varfil::LijstLseq->Count(), voor);
}

TEST_F(LseqVenster, ADeletedSequenceIsNoLongerStarted) {
  u_varfil::TFileAclo* los = TelAclo(15);
  // Action 15 starts sequence 31; the link must exist first, or the empty list after the deletion
  // would prove nothing.
  ASSERT_EQ(mdi->LogischeActies().Logica(los).Sequensen.size(), 1u);
  w->ZoekRecord(31);
  w->ZetStatus(ci::kStatusVerwijderen);
  ASSERT_EQ(u_varfil::ZoekRecord(31, u_varfil::LijstLseq), nullptr) << vanger.Teksten();
  EXPECT_TRUE(mdi->LogischeActies().Logica(los).Sequensen.empty());
  // The states are kept by record address, so the entry has to disappear with the record. 31 was
  // the only sequence, which leaves the map empty.
  EXPECT_TRUE(mdi->LogischeActies().SequensStanden.empty());
  // Nothing is compared after this call: it must simply get through without reaching the deleted
  // sequence.
  mdi->BaovLogischeActie(los, true);
}

// ---- Results windows ----

TEST_F(ActieTest, LogicalResultsLinesFiltersAndTheOperatorsTick) {
  LoacVenster w(mdi.get(), nullptr);
  // As in the main window's area: a child of the main window.
  w.setParent(mdi.get(), Qt::Window);
  w.Toon();
  QApplication::processEvents();
  // Reads the lines from the list at each call, because the filters below rebuild it.
  auto regels = [&] {
    std::vector<std::string> uit;
    for (int i = 0; i < w.chk_actieslogisch->count(); ++i) uit.push_back(platform::NaarAnsi(w.chk_actieslogisch->item(i)->text()));
    return uit;
  };
  ASSERT_EQ(w.chk_actieslogisch->count(), 8);
  EXPECT_EQ(regels()[0], "(*) Blok 2 bezet");
  // Groups 1 and 2 are in use: their boxes only.
  EXPECT_TRUE(w.Filter.grb_groep->isVisibleTo(&w));
  EXPECT_TRUE(w.Filter.chk_groep[1]->isVisibleTo(&w));
  EXPECT_FALSE(w.Filter.chk_groep[0]->isVisibleTo(&w));
  w.Filter.chk_groep[1]->setChecked(true);
  // The group number is the index of its box, and a ticked box leaves the actions of that group:
  // "Sein vrij" is the one in group 1.
  EXPECT_EQ(regels(), (std::vector<std::string>{"Sein vrij"}));
  w.Filter.chk_groep[1]->setChecked(false);
  // Text is matched at the start of the name, or anywhere in it after a leading "*", without
  // regard to case: "*TEL" finds "Teller in". A lone "*" lets all eight through. The title of the
  // box tells which way applies.
  const std::pair<const char*, size_t> teksten[] = {{"*", 8}, {"*TEL", 1}, {"s", 2}, {"Poort", 1}, {"x", 0}};
  for (const auto& [tekst, aantal] : teksten) {
    w.Filter.edt_tekst->setText(tekst);
    EXPECT_EQ(regels().size(), aantal) << tekst;
  }
  EXPECT_EQ(platform::NaarAnsi(w.Filter.grb_tekst->title()), "Begint met");
  w.Filter.edt_tekst->setText("*");
  EXPECT_EQ(platform::NaarAnsi(w.Filter.grb_tekst->title()), "Zoek tekst");
  // The operator sets "Los" (kind 0); a computed line goes back.
  const auto rij = [&](const char* naam) {
    for (int i = 0; i < w.chk_actieslogisch->count(); ++i)
      if (w.chk_actieslogisch->item(i)->text().endsWith(naam)) return i;
    return -1;
  };
  w.chk_actieslogisch->ZetAangevinkt(rij("Los"), true);
  EXPECT_TRUE(TelAclo(15)->waarde);
  // The value of this action is computed, so the tick does not reach the record, and the list has
  // to show the stored value again.
  w.chk_actieslogisch->ZetAangevinkt(rij("Blok 2 bezet"), true);
  EXPECT_FALSE(TelAclo(12)->waarde);
  EXPECT_FALSE(w.chk_actieslogisch->IsAangevinkt(rij("Blok 2 bezet")));
  // The engine changes a value: the window hears of it.
  mdi->BaovLogischeActie(TelAclo(11), true);
  EXPECT_TRUE(w.chk_actieslogisch->IsAangevinkt(rij("Sein vrij")));
  // A counting kind shows its last comparison once evaluated.
  auto& k = mdi->LogischeActies().Logica(TelAclo(14));
  k.EersteEvaluatie = false;
  k.LaatsteAantal = 2;
  k.LaatsteA = 1;
  k.WaardeGewijzigd = true;
  w.ToonActie(14);
  EXPECT_EQ(platform::NaarAnsi(w.chk_actieslogisch->item(rij("Veel treinen (2 >= 1)"))->text()), "(*) Veel treinen (2 >= 1)");
  // Showing the line uses up the flag, so the same change is not reported as new again.
  EXPECT_FALSE(k.WaardeGewijzigd);
  // The settings: groups in use as ten characters.
  w.Filter.chk_groep[2]->setChecked(true);
  u_f_child::TSluitActie actie;
  w.FormClose(actie);
  // The position in the text is the group number: only group 2 is ticked, which puts the 1 in the
  // third place.
  EXPECT_EQ(u_varia::IniFile->ReadString("Forms", "f_loac_extra_chk", "?"), "0010000000");
  EXPECT_EQ(u_varia::IniFile->ReadString("Forms", "f_loac_extra_txt", "?"), "*");
}

TEST_F(ActieTest, LogicalResultsWithoutGroupsStoreNoGroups) {
  for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i) u_varfil::LijstAclo->Records(i)->groep = -1;
  // Ticks left by an earlier session, for groups that are no longer in use. They must not filter
  // the list, and closing the window has to replace them with an empty text.
  u_varia::IniFile->WriteString("Forms", "f_loac_extra_chk", "11");
  LoacVenster w(mdi.get(), nullptr);
  w.Toon();
  QApplication::processEvents();
  EXPECT_FALSE(w.Filter.grb_groep->isVisibleTo(&w));
  EXPECT_EQ(w.chk_actieslogisch->count(), 8);
  u_f_child::TSluitActie actie;
  w.FormClose(actie);
  EXPECT_EQ(u_varia::IniFile->ReadString("Forms", "f_loac_extra_chk", "?"), "");
}

TEST_F(ActieTest, CounterResultsFollowTheEngineAndTheOperator) {
  TeluVenster w(mdi.get(), nullptr);
  w.setParent(mdi.get(), Qt::Window);
  w.Toon();
  QApplication::processEvents();
  ASSERT_EQ(w.lst_telfuncties->count(), 2);
  EXPECT_EQ(platform::NaarAnsi(w.lst_telfuncties->item(0)->text()), "0        \tLos teller");
  // No counter has been chosen yet, so there is nothing the operator's value could go to.
  EXPECT_FALSE(w.spn_uitkomst->isEnabled());
  // "Teller in" counts "Rondjes" up: the line follows.
  u_varfil::TFileTelf* rondjes = Telf(21);
  mdi->BaovLogischeActie(TelAclo(16), true);
  ASSERT_EQ(rondjes->huidig, 1);
  EXPECT_EQ(platform::NaarAnsi(w.lst_telfuncties->item(1)->text()), "1        \tRondjes");
  // A restored value reaches the line too.
  mdi->LogischeActies().HerstelTelfunctie({22, 3});
  EXPECT_EQ(platform::NaarAnsi(w.lst_telfuncties->item(0)->text()), "3        \tLos teller");
  // A counter clicked in the track overview is chosen when the window is activated.
  u_vensterfabriek::ZetGekozenTeller(21);
  w.FormActivate();
  EXPECT_EQ(w.GekozenTeller(), 21);
  EXPECT_TRUE(w.spn_uitkomst->isEnabled());
  EXPECT_EQ(w.spn_uitkomst->maximum(), 10);
  // Setting the value goes straight to the counter, without a commit, and the line in the list
  // follows.
  w.spn_uitkomst->setValue(7);
  EXPECT_EQ(rondjes->huidig, 7);
  EXPECT_EQ(platform::NaarAnsi(w.lst_telfuncties->item(1)->text()), "7        \tRondjes");
  // A determined counter shows its value but cannot be changed.
  rondjes->waardebep = 1;
  // The record was changed directly, so the click handler is called to let the window judge the
  // chosen counter again.
  w.lst_telfunctiesClick();
  EXPECT_FALSE(w.spn_uitkomst->isEnabled());
  w.chk_alleenmut->setChecked(true);
  // One of the two counters is now determined, and the filter keeps those the operator can change.
  EXPECT_EQ(w.lst_telfuncties->count(), 1);
}

TEST_F(TelfVenster, WhileTheLayoutRunsTheCountingStays) {
  mdi->ma_centrale->setChecked(true);
  // Makes the window apply the running state to its controls before the test looks at them.
  w->ToonWindow(true);
  // No new counter function; the bounds and the name can change, the determination cannot.
  const int voor = u_varfil::LijstTelf->Count();
  w->ZetStatus(ci::kStatusNieuw);
  EXPECT_NE(w->Status, ci::kStatusNieuw);
  EXPECT_EQ(u_varfil::LijstTelf->Count(), voor);
  ASSERT_NO_FATAL_FAILURE(Wijzig(22));
  // The way of counting, the actions and the results are tied into the running model and stay
  // locked, while the bounds and the name can be edited.
  EXPECT_FALSE(w->cmb_waardebep->isEnabled());
  EXPECT_FALSE(w->lst_acloidplus->isEnabled());
  EXPECT_FALSE(w->cmb_resultacloid[0]->isEnabled());
  EXPECT_TRUE(w->spn_maxwaarde->isEnabled());
  EXPECT_TRUE(w->edi_oms->isEnabled());
  // Switched back before TearDown closes the window.
  mdi->ma_centrale->setChecked(false);
}

TEST_F(LseqVenster, WhileTheLayoutRunsOnlyTimesAndLettersChange) {
  mdi->ma_centrale->setChecked(true);
  w->ToonWindow(true);
  w->ZoekRecord(31);
  w->ZetStatus(ci::kStatusWijzigen);
  // The controls of a step work on the current row, so one is selected before they are judged.
  w->lst_seq->setCurrentRow(0);
  EXPECT_FALSE(w->but_nieuw->isEnabled());
  EXPECT_FALSE(w->but_verwijder->isEnabled());
  EXPECT_FALSE(w->cmb_aclo_zet->isEnabled());
  EXPECT_FALSE(w->cmb_aclo_in1->isEnabled());
  EXPECT_TRUE(w->spn_tijdrust->isEnabled());
  EXPECT_TRUE(w->rbt_aclotoggle->isEnabled());
  w->spn_tijdrust->setValue(1.0);
  ASSERT_TRUE(Verwerk(*w)) << vanger.Teksten();
  // 1.0 second is stored as 1000. The action and the letter are unchanged, and the commit is
  // accepted while the layout runs.
  EXPECT_EQ(u_varfil::ZoekRecord(31, u_varfil::LijstLseq)->sequens, "18\x1bW\x1b" "1000");
  mdi->ma_centrale->setChecked(false);
}
