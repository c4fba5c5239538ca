// The variable train route window on the ring database (blocks 101..104 with
// numbers 1..4 in a ring).
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

#include "../app/ringmodel.h"
#include "../app/tabelhulp.h"
#include "U_basis.h"
#include "ansi.h"
#include "tabelmdi.h"
#include "u_f_drgl.h"
#include "u_sleep.h"
#include "u_varfil.h"
#include "u_varrdn_blok.h"
#include "veilig.h"
#include "wm.h"
#include "mappen.h"
#include "tijdelijkemap.h"

using u_f_drgl::Tf_drgl;
namespace ci = u_f_childini;

namespace {

// Block ids are the numbers plus 100.
u_f_drgl::TBlokNummers DrglRing() {
  // Anything outside the ring gives 0 in both directions: id 103 is number 3 and number 3 is id
  // 103, but id 109 has no number. The tests use that 0 to stand for a block that is gone.
  u_f_drgl::TBlokNummers b;
  b.Nummer = [](int32_t id) { return id > 100 && id <= 104 ? id - 100 : 0; };
  b.Id = [](int n) -> int32_t { return n >= 1 && n <= 4 ? n + 100 : 0; };
  return b;
}

// Each test gets a new ring model and a new window. The tests change global switches and the
// forced write failure, which outlive the window, so TearDown has to put them back for the tests
// that follow.
class DrglVenster : public testhulp::RingModelTest<TabelMdi> {
 protected:
  // A fatal failure in the base SetUp returns only from that function. Without the check, Maak
  // would go on to build a window on a model that is not complete.
  void SetUp() override {
    RingModelTest::SetUp();
    if (HasFatalFailure()) return;
    mdi->ZetNamenLijstenOud(true);  // the block pairs and triples
    Maak();
  }
  // A test that stops halfway on an ASSERT never reaches its own clean-up, so the forced write
  // failure is lifted here first. The window goes before the base TearDown because it was made
  // with a pointer to mdi.
  void TearDown() override {
    platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
    delete w.data();
    u_varia::Uitgebreid = uitgebreid_;
    u_varia::IsWdqDatabase = wdq_;
    u_varia::VexlyDrgl = vexly_;
    RingModelTest::TearDown();
  }
  // Tests call this again after changing Uitgebreid, so that the window is built with the new
  // setting; the one from SetUp was made with the old one. The former window is deleted first, and
  // mdi->f_drgl must follow to the new one or it would keep pointing at the deleted window.
  void Maak() {
    delete w.data();
    w = new Tf_drgl(nullptr, mdi.get());
    mdi->f_drgl = w;
    w->ZetLijst(u_varfil::LijstDrgl.get());
    w->ToonWindow(true);
  }
  // Starts a new route and fills in a description, because a save without one is refused. The
  // ASSERT leaves only this helper, so the calling test runs on after a failure here.
  void Nieuw(const char* naam = "Route") {
    w->ZetStatus(ci::kStatusNieuw);
    ASSERT_EQ(w->Status, ci::kStatusNieuw);
    w->edi_omschrijving->setText(naam);
  }
  // The messages are cleared first, so a later vanger.Bevat sees only those of this attempt.
  // Success is read from the status: an accepted save returns to browsing, a refused or failed one
  // leaves the edit open.
  bool Verwerk() {
    vanger.berichten.clear();
    w->ZetStatus(ci::kStatusVerwerken);
    return w->Status == ci::kStatusBladeren;
  }
  // Qt sends no change signal when the index is already i, so the enabling rules are applied by an
  // explicit call rather than left to the signal.
  void Wanneer(int i) {
    w->cmb_geldtwanneer->setCurrentIndex(i);
    w->ZetInvoerVelden();
  }
  // The lines as the user sees them, with block numbers and not ids, in list order.
  std::vector<std::string> Bans() const {
    std::vector<std::string> r;
    for (int i = 0; i < w->lst_gecomb->count(); ++i) r.push_back(platform::NaarAnsi(w->lst_gecomb->item(i)->text()));
    return r;
  }
  // Follows the route of the user: choose the kind, type the blocks, press the button. A refused
  // text stays in edt_gecomb, and as long as it is there a save is refused as well.
  void VoegBanToe(bool keren, const char* tekst) {
    (keren ? w->rbt_keren : w->rbt_gecomb)->setChecked(true);
    w->edt_gecomb->setText(tekst);
    w->but_gecombokeClick();
  }
  // Becomes null by itself when the window is deleted, so the deletes in Maak and TearDown can
  // never hit the same window twice.
  QPointer<Tf_drgl> w;
  // Read when the fixture is constructed, which is before SetUp and the test body, so these hold
  // the values from before the test.
  const bool uitgebreid_ = u_varia::Uitgebreid, wdq_ = u_varia::IsWdqDatabase;
  const int vexly_ = u_varia::VexlyDrgl;
};

}  // namespace

// Takes stored text to editor lines and back. Stored entries are separated by semicolons and start
// with the kind and a count that equals the number of positions: K3,101|102,*,104 has three, the
// first with two alternatives. The star passes through unchanged in both directions.
TEST(DrglGecombineerd, StoredBansAndEditorLines) {
  struct Geval {
    const char* opgeslagen;
    std::vector<std::string> regels;
    // Equal to the input except where a block is gone: 109 reads as "?", and is written as an
    // empty position. The commas stay, so the entry still has the four positions that G4
    // announces.
    const char* terug;
  } gevallen[] = {
      {"G4,101,102,103,104;K3,101|102,*,104", {"G 1,2,3,4", "K 1|2,*,4"}, "G4,101,102,103,104;K3,101|102,*,104"},
      // A block that is gone reads as no number; storing leaves such alternatives out.
      {"G4,101,109,103,104", {"G 1,?,3,4"}, "G4,101,,103,104"},
      {"", {}, ""},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.opgeslagen);
    const auto regels = u_f_drgl::LeesGecombineerd(g.opgeslagen, DrglRing());
    EXPECT_EQ(regels, g.regels);
    EXPECT_EQ(u_f_drgl::SchrijfGecombineerd(regels, DrglRing()), g.terug);
  }
}

TEST_F(DrglVenster, NewRouteDefaultsAndStoredKind) {
  Nieuw();
  EXPECT_TRUE(w->chk_dvheook->isChecked());
  EXPECT_EQ(w->cmb_bestblok->currentIndex(), 0);
  EXPECT_TRUE(w->rbt_soort['L']->isChecked());
  // The rows follow the block order from 0, so row 1 is block 102.
  w->lst_uitgesloten->item(1)->setCheckState(Qt::Checked);
  // Index 0 is "no destination", which shifts the blocks by one against the lists: index 3 is
  // block 103.
  w->cmb_bestblok->setCurrentIndex(3);
  // Waiting in the destination block can only be chosen with a destination, so the fields are
  // brought up to date before chk_wachtin is ticked.
  w->ZetInvoerVelden();
  w->chk_wachtin->setChecked(true);
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  const u_varfil::TFileDrgl* r = w->Route();
  EXPECT_EQ(r->soort, "L");
  EXPECT_EQ(r->uitgesloten, "102");
  EXPECT_EQ(r->bestblok, 103);
  EXPECT_TRUE(r->wachtin);
  EXPECT_TRUE(r->dvheook);

  // Train type routes have no destination.
  w->ZetStatus(ci::kStatusWijzigen);
  w->rbt_soort['T']->setChecked(true);
  // Choosing the kind is enough to take the destination away; the test does not touch the combo
  // box itself.
  EXPECT_EQ(w->cmb_bestblok->currentIndex(), 0);
  EXPECT_FALSE(w->chk_wachtin->isEnabled());
  ASSERT_TRUE(Verwerk());
  // No destination is index 0 in the window but -1 in the record.
  EXPECT_EQ(w->Route()->bestblok, -1);
  EXPECT_FALSE(w->Route()->wachtin);
}

// One edit is carried through all the refusals. Each step works on the form as the previous one
// left it, so the order of the table matters and a step cannot be run on its own.
TEST_F(DrglVenster, CommitRefusalsInOrder) {
  TabelVervanger<u_varfil::TFileAclo> acties(u_varfil::LijstAclo);
  // There is an action to choose from, so the refusal in the second step comes from choosing none
  // and not from an empty table.
  acties.Voeg(7)->omschrijving = "Brug open";
  u_varia::Uitgebreid = true;
  // The window of SetUp was made before Uitgebreid was switched on.
  Maak();
  Nieuw("");
  struct Stap {
    std::function<void()> zet;
    const char* melding;
  } stappen[] = {
      {[] {}, "Ingave omschrijving verplicht!"},
      {[&] {
         // Removes the cause of the first refusal, so that the check on the logical action is the
         // one that is reached.
         w->edi_omschrijving->setText("Brugroute");
         Wanneer(3);
       },
       "Selectie van logische actie is verplicht!"},
      {[&] {
         // Back to choice 0 to get rid of the demand for an action. "All blocks" is then chosen
         // before switching to 4, the choice that does not allow it.
         Wanneer(0);
         w->rbt_normaal_all->setChecked(true);
         Wanneer(4);
       },
       "De optie \"Geldt voor alle blokken\" mag in dit geval niet worden gebruikt!"},
      {[&] {
         Wanneer(0);
         w->rbt_normaal_spec->setChecked(true);
         // Typed but not added with the button, which is what the save objects to.
         w->edt_gecomb->setText("1,2,3");
       },
       "De wijziging in het gecombineerde item zijn nog niet opgeslagen!"},
  };
  for (const Stap& s : stappen) {
    s.zet();
    EXPECT_FALSE(Verwerk()) << s.melding;
    EXPECT_TRUE(vanger.Bevat(s.melding)) << vanger.Teksten();
  }
  // Emptying the box is all that is needed. The edit has stayed open through four refusals and can
  // still be saved with everything else that was filled in.
  w->edt_gecomb->clear();
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
}

TEST_F(DrglVenster, CombinedBansAreCheckedWhenAddedAndStoredAsIds) {
  u_varia::Uitgebreid = true;
  Maak();
  Nieuw();
  // Three positions are too few for a combined ban, while the turning ban below is accepted with
  // three.
  VoegBanToe(false, "1,2,3");
  EXPECT_TRUE(vanger.Bevat("Minimaal 4 blokken opgeven bij gecombineerd verbod!")) << vanger.Teksten();
  EXPECT_TRUE(Bans().empty());
  vanger.berichten.clear();
  VoegBanToe(true, "1,*,4");
  EXPECT_EQ(Bans(), std::vector<std::string>{"K 1,*,4"}) << vanger.Teksten();
  // Alternatives share one position: in 1,2|9,3,4 the unknown 9 is counted at position 2, and
  // there are four positions, so the minimum is not what refuses it.
  VoegBanToe(false, "1,2|9,3,4");
  EXPECT_TRUE(vanger.Bevat("Het bloknummer (9) op positie 2 komt niet voor!")) << vanger.Teksten();
  // The refused line is still in the box: no save until it is dealt with.
  EXPECT_FALSE(Verwerk());
  // Empties the input box, which lifts the block on saving; the ban already in the list stays.
  w->but_gecombnieuwClick();
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  EXPECT_EQ(w->Route()->gecomb, "K3,101,*,104");

  // A stored entry whose block is gone is not shown, and goes at the next save.
  w->Route()->gecomb = "K3,101,*,104;G4,101,109,103,104";
  // The record was changed behind the window's back, so it has to be shown again before the list
  // can reflect it.
  w->ToonGegevens();
  EXPECT_EQ(Bans(), std::vector<std::string>{"K 1,*,4"});
  w->ZetStatus(ci::kStatusWijzigen);
  // The save writes what the list shows. The entry with block 109 was left out of the list and
  // therefore disappears from the record without any action by the user.
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  EXPECT_EQ(w->Route()->gecomb, "K3,101,*,104");

  // Deleting the line and saving leaves no bans.
  w->ZetStatus(ci::kStatusWijzigen);
  w->lst_gecomb->setCurrentRow(0);
  // Selecting a row from code is not a click, so the click handler is called separately before the
  // line is deleted.
  w->lst_gecombClick();
  w->but_gecombdelClick();
  EXPECT_TRUE(Bans().empty());
  ASSERT_TRUE(Verwerk());
  EXPECT_EQ(w->Route()->gecomb, "");
}

TEST_F(DrglVenster, LogicallyTrueStoresDepartureRulesOnly) {
  u_varia::Uitgebreid = true;
  Maak();
  Nieuw();
  // Added while bans can still be entered, so that the empty gecomb after the save shows that
  // choice 4 drops a ban that was really there.
  VoegBanToe(true, "1,*,4");
  Wanneer(4);
  // Choice 4 ticks this option and locks it. It also clears chk_dvheook, which is ticked in a new
  // route.
  EXPECT_TRUE(w->chk_welvertrekdvhe->isChecked());
  EXPECT_FALSE(w->chk_welvertrekdvhe->isEnabled());
  EXPECT_FALSE(w->chk_dvheook->isChecked());
  // With an empty list item(0) would be null and the next line would crash the test program
  // instead of failing one test.
  ASSERT_GT(w->chk_geenvertrek->count(), 0);
  w->chk_geenvertrek->item(0)->setCheckState(Qt::Checked);
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  const u_varfil::TFileDrgl* r = w->Route();
  EXPECT_TRUE(r->welvertrekdvhe);
  EXPECT_EQ(r->gecomb, "");
  EXPECT_EQ(r->uitgwissels, "");
  EXPECT_FALSE(r->dvheook);
  // The departure ban is kept, in contrast to the combined bans and the switches, which are stored
  // empty.
  EXPECT_FALSE(r->geenvertrek.empty());
  EXPECT_EQ(r->geldtwanneer, 4);
}

TEST_F(DrglVenster, WdqReturnRouteIsKept) {
  Nieuw("Terug");
  ASSERT_TRUE(Verwerk());
  // The route must be saved once before it has a record whose id the WDQ setting can refer to.
  const int32_t id = w->Route()->id;
  u_varia::IsWdqDatabase = true;
  // From here on the setting points at this very route, which is what makes both the change of
  // kind and the delete refused.
  u_varia::VexlyDrgl = id;
  w->ZetStatus(ci::kStatusWijzigen);
  w->rbt_soort['A']->setChecked(true);
  EXPECT_FALSE(Verwerk());
  EXPECT_TRUE(vanger.Bevat("De optie \"geldt voor\" moet rijwindow zijn!")) << vanger.Teksten();
  // The refused save left the edit open; it is given up first so that the delete is asked for
  // while browsing.
  w->ZetStatus(ci::kStatusAnnuleren);
  // The delete goes through ZetStatus and not through Verwerk, so nothing else clears the earlier
  // messages.
  vanger.berichten.clear();
  w->ZetStatus(ci::kStatusVerwijderen);
  EXPECT_TRUE(vanger.Bevat("deze route is nog in gebruik bij \"Instellingen WDQ database\"!")) << vanger.Teksten();
  EXPECT_NE(u_varfil::ZoekRecord(id, u_varfil::LijstDrgl), nullptr);
}

// The record in memory may change only when the file has been written. Otherwise the program would
// go on with a route that differs from the one on disk.
TEST_F(DrglVenster, AFailedWriteKeepsTheRecordAndTheEdit) {
  Nieuw("Eerst");
  ASSERT_TRUE(Verwerk());
  w->ZetStatus(ci::kStatusWijzigen);
  w->edi_omschrijving->setText("Daarna");
  w->lst_stopverbod->item(0)->setCheckState(Qt::Checked);
  // Makes the save fail at its renaming step, and keeps doing so until it is set back to Geen.
  platform::ForceerSchrijfFout(platform::SchrijfStap::Hernoemen);
  EXPECT_FALSE(Verwerk());
  EXPECT_EQ(w->Status, ci::kStatusWijzigen);
  // Route() still gives the old values, while the new ones exist only in the input fields.
  EXPECT_EQ(w->Route()->omschrijving, "Eerst");
  EXPECT_EQ(w->Route()->stopverbod, "");
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  // Nothing is filled in again: the tick on row 0 survived the failed attempt and is now stored as
  // block 101.
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  EXPECT_EQ(w->Route()->stopverbod, "101");
}

TEST_F(DrglVenster, ListPopupsMoveAndTickTogether) {
  Nieuw();
  // Ticked blocks go from "Uitgesloten" to "Toegang bij bestemming".
  w->lst_uitgesloten->item(0)->setCheckState(Qt::Checked);
  // Rows 0 and 2 are blocks 101 and 103. Block 102 is already ticked in the receiving list, so the
  // move has to add to the ticks there and not replace them.
  w->lst_uitgesloten->item(2)->setCheckState(Qt::Checked);
  w->lst_bestemming->item(1)->setCheckState(Qt::Checked);
  w->VerplaatsVinkjes(w->lst_uitgesloten, w->lst_bestemming);
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  // The source list loses its ticks, and the result holds the three blocks in list order.
  EXPECT_EQ(w->Route()->uitgesloten, "");
  EXPECT_EQ(w->Route()->bestemming, "101,102,103");

  // Pairs and triples by their keys: every pair to the same block, every
  // triple with the same from- and to-block.
  w->ZetStatus(ci::kStatusWijzigen);
  // The key in the user data holds block ids separated by bars, such as 101|102 for a pair and
  // 102|103|101 for a triple.
  auto sleutel = [](const QListWidget* l, int i) { return platform::NaarAnsi(l->item(i)->data(Qt::UserRole).toString()); };
  // Takes the second part of the key, for pairs and triples alike. In 102|103|101 the bars are at
  // 3 and 7, giving a length of 7 - 3 - 1 = 3. A pair has no second bar; npos then gives a huge
  // length, which substr cuts off at the end of the text.
  auto naar = [&](const QListWidget* l, int i) {
    const std::string s = sleutel(l, i);
    return s.substr(s.find('|') + 1, s.find('|', s.find('|') + 1) - s.find('|') - 1);
  };
  auto van = [&](const QListWidget* l, int i) { return sleutel(l, i).substr(0, sleutel(l, i).find('|')); };
  auto aangevinkt = [](const QListWidget* l) {
    std::vector<int> r;
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->checkState() == Qt::Checked) r.push_back(i);
    return r;
  };
  ASSERT_GT(w->chk_stopvannaar->count(), 1);
  // The current row is the example: its to-block decides which other pairs are ticked or cleared.
  w->chk_stopvannaar->setCurrentRow(0);
  w->ZetGelijkeNaar(w->chk_stopvannaar, true);
  std::vector<int> verwacht;
  // The expected rows are worked out from the keys, so the test does not depend on how many pairs
  // the ring has or on their order.
  for (int i = 0; i < w->chk_stopvannaar->count(); ++i)
    if (naar(w->chk_stopvannaar, i) == naar(w->chk_stopvannaar, 0)) verwacht.push_back(i);
  EXPECT_EQ(aangevinkt(w->chk_stopvannaar), verwacht);
  w->ZetGelijkeNaar(w->chk_stopvannaar, false);
  EXPECT_TRUE(aangevinkt(w->chk_stopvannaar).empty());

  ASSERT_GT(w->chk_vanvianaar->count(), 0);
  QListWidgetItem* drie = w->chk_vanvianaar->item(0);
  drie->setCheckState(Qt::Checked);
  // The double-clicked triple is ticked already; the handler has to bring the others with the same
  // first two blocks into line with it.
  w->DrieDubbelklik(w->chk_vanvianaar, drie);
  verwacht.clear();
  for (int i = 0; i < w->chk_vanvianaar->count(); ++i)
    if (van(w->chk_vanvianaar, i) == van(w->chk_vanvianaar, 0) && naar(w->chk_vanvianaar, i) == naar(w->chk_vanvianaar, 0))
      verwacht.push_back(i);
  EXPECT_EQ(aangevinkt(w->chk_vanvianaar), verwacht);
}

TEST_F(DrglVenster, ABlockDraggedAcrossANeighbourTicksItsPairsAndTriples) {
  Nieuw();
  // stoi stops at the first character that is not a digit, so the id at the front of a longer key
  // can be read without cutting it off: 101|102 gives 101.
  const auto id = [](const std::string& s) { return static_cast<int32_t>(std::stoi(s)); };
  // The pair from the crossed block to the dragged one.
  const std::string paar = platform::NaarAnsi(w->chk_geenvertrek->item(0)->data(Qt::UserRole).toString());
  // In a pair key the crossed block a comes first and the dragged block b second; the call takes
  // them the other way round, dragged before crossed.
  const int32_t a = id(paar), b = id(paar.substr(paar.find('|') + 1));
  Wanneer(3);
  // Crossed block 0 means that no other block was passed, and then no pair can be chosen.
  w->BlokPaarGevallen(w->chk_geenvertrek, b, 0);  // crossed nothing
  EXPECT_EQ(w->chk_geenvertrek->item(0)->checkState(), Qt::Unchecked);
  w->BlokPaarGevallen(w->chk_geenvertrek, b, a);
  EXPECT_EQ(w->chk_geenvertrek->item(0)->checkState(), Qt::Checked);
  // Every triple from the dragged block to the crossed one.
  Wanneer(0);
  const std::string drie = platform::NaarAnsi(w->chk_vanvianaar->item(0)->data(Qt::UserRole).toString());
  // For triples the order is reversed: the key starts with the dragged block c, followed by the
  // crossed block d.
  const int32_t c = id(drie), d = id(drie.substr(drie.find('|') + 1));
  w->BlokPaarGevallen(w->chk_vanvianaar, c, d);
  for (int i = 0; i < w->chk_vanvianaar->count(); ++i) {
    const std::string s = platform::NaarAnsi(w->chk_vanvianaar->item(i)->data(Qt::UserRole).toString());
    // rfind from position 0 tests for a prefix. The closing bar belongs to it, so that an id
    // cannot match the beginning of a longer one.
    EXPECT_EQ(w->chk_vanvianaar->item(i)->checkState() == Qt::Checked,
              s.rfind(std::to_string(c) + "|" + std::to_string(d) + "|", 0) == 0)
        << s;
  }
  // Not while browsing.
  w->ZetStatus(ci::kStatusAnnuleren);
  w->BlokPaarGevallen(w->chk_stopvannaar, b, a);
  EXPECT_EQ(w->chk_stopvannaar->item(0)->checkState(), Qt::Unchecked);
}

// Drags from the diagram (the ring runs 1 -> 2 -> 3 -> 4 -> 1; a triple's key
// is from|to|third): the block is pressed (which forgets an earlier
// crossing), passes over the blocks in Over (the diagram's own drag-over, which
// records the last other block passed), then enters and drops on a list.
TEST_F(DrglVenster, DiagramDragsOfBlocksPairsAndTriplesReachTheirLists) {
  struct Geval {
    const char* naam;
    int wanneer;                  // validity choice that enables the list
    // A pointer to member and not to a widget, because every case makes a new window and the list
    // of the previous one no longer exists.
    QListWidget* Tf_drgl::*lijst;
    int blok;                     // dragged block number
    std::vector<int> over;        // blocks passed over, in order
    bool aanvaard;                // the list takes the drag
    std::vector<std::string> aan; // ticked afterwards: block ids, pair or triple keys
  };
  const std::vector<Geval> gevallen = {
      {"single block onto a block list", 0, &Tf_drgl::lst_uitgesloten, 2, {}, true, {"102"}},
      {"a crossing does not matter to a block list", 0, &Tf_drgl::lst_uitgesloten, 2, {1}, true, {"102"}},
      {"pair: from the crossed block to the dragged one", 3, &Tf_drgl::chk_geenvertrek, 2, {1}, true, {"101|102"}},
      {"pair: the last block passed counts", 0, &Tf_drgl::chk_stopvannaar, 2, {3, 1}, true, {"101|102"}},
      {"pair: passing over the block itself is no crossing", 0, &Tf_drgl::chk_stopvannaar, 2, {1, 2}, true,
       {"101|102"}},
      {"triple: every one from the dragged block to the crossed one", 0, &Tf_drgl::chk_vanvianaar, 2, {3}, true,
       {"102|103|101"}},
      {"triple onto the other triple list", 0, &Tf_drgl::chk_stopstilvanvianaar, 3, {4}, true, {"103|104|102"}},
      {"pair list, nothing crossed: refused", 3, &Tf_drgl::chk_geenvertrek, 2, {}, false, {}},
      {"triple list, only the block itself passed: refused", 0, &Tf_drgl::chk_vanvianaar, 2, {2}, false, {}},
      {"crossed block is no neighbour: taken, ticks nothing", 0, &Tf_drgl::chk_stopvannaar, 1, {3}, true, {}},
  };
  using u_sleep::TSleepBron;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // A new window for each case, so that ticks of an earlier drag cannot show up in the result.
    Maak();
    Nieuw();
    Wanneer(g.wanneer);
    QListWidget* lijst = w->*g.lijst;
    ASSERT_TRUE(lijst->isEnabled());
    // The drag as the diagram makes it.
    u_varrdn::TBlok* bron = Blok(g.blok);
    ASSERT_NE(bron, nullptr);
    ASSERT_TRUE(bron->BlokMouseDown(true, false, false));
    // Only the last passed block that is not the dragged one counts: after 3 and 1 the crossing is
    // 1, and after 1 and 2 with block 2 dragged it is still 1.
    for (int n : g.over) Blok(n)->BlokDragOver(static_cast<int>(TSleepBron::Blok), bron->Id);
    auto mime = u_sleep::MaakMime({TSleepBron::Blok, bron->Id});

    QDragEnterEvent binnen(QPoint(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    // The event starts as not accepted, so isAccepted afterwards tells what the list itself
    // answered.
    binnen.ignore();
    // In a Qt item view the drag events arrive at the viewport and not at the list widget around
    // it.
    QCoreApplication::sendEvent(lijst->viewport(), &binnen);
    EXPECT_EQ(binnen.isAccepted(), g.aanvaard);
    QDropEvent los(QPointF(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    // The drop is sent even after a refusal, to see that a list that did not take the drag ticks
    // nothing either.
    QCoreApplication::sendEvent(lijst->viewport(), &los);

    std::vector<std::string> aan;
    for (int i = 0; i < lijst->count(); ++i) {
      if (lijst->item(i)->checkState() != Qt::Checked) continue;
      aan.push_back(platform::NaarAnsi(lijst->item(i)->data(Qt::UserRole).toString()));
    }
    EXPECT_EQ(aan, g.aan);
  }
  // A crossed block that has left the model (the diagram was rebuilt while the
  // mouse was held) counts as no crossing, even when a block with its id is there.
  {
    // Has the same id as block 1 of the ring but is not part of the model. A comparison by id
    // alone would take it for a valid crossing; the pointer is what tells them apart.
    u_varrdn::TBlok weg;
    weg.Id = 101;
    Blok(2)->DragDoel = &weg;
    EXPECT_EQ(w->GekruistBlok(102), 0);
    // The same id, now through the block that is in the model, does count.
    Blok(2)->DragDoel = Blok(1);
    EXPECT_EQ(w->GekruistBlok(102), 101);
    Blok(2)->DragDoel = nullptr;
  }
}

TEST_F(DrglVenster, TheRouteIsSwitchedOnAndOffPerLocomotiveOnPageWaar) {
  Nieuw("Per loc");
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  const int32_t route = w->Route()->id;
  const std::string sid = std::to_string(route);
  // A second locomotive that is not on the layout.
  auto rust = std::make_unique<u_varfil::TFileLoko>();
  rust->id = 77;
  rust->naam = "Rust";
  // Taken before the move, after which rust no longer holds the record. The list owns it from then
  // on, and this pointer is only used to find it again.
  u_varfil::TFileLoko* rustig = rust.get();
  u_varfil::LijstLoko->Append("77", std::move(rust));
  // Takes the extra locomotive out of the global list when the test ends, also when an ASSERT
  // leaves it early.
  struct Opruimen {
    u_varfil::TFileLoko* r;
    ~Opruimen() { u_varfil::LijstLoko->Delete(u_varfil::LijstLoko->IndexOf(r)); }
  } opruimen{rustig};

  // Shows every locomotive and not just those with this route; neither has it yet.
  w->chk_toongekoppeld->setChecked(false);
  ASSERT_EQ(w->lst_loko->count(), 2);
  // Looks the locomotive up by name each time, because switching the route on or off reorders the
  // list. The menu is then updated by hand, as no popup is opened here.
  auto kies = [&](const char* naam) {
    for (int i = 0; i < w->lst_loko->count(); ++i)
      if (platform::NaarAnsi(w->lst_loko->item(i)->text()).find(naam) != std::string::npos) w->lst_loko->setCurrentRow(i);
    w->ZetWaarMenu();
  };
  // Each locomotive goes on and off again, so the next one starts without the route and the mark
  // on the first row belongs to the locomotive being tested.
  struct Stap {
    const char* lok;
    bool activeer;
    bool magAan, magUit;  // the popup items before the step
  } stappen[] = {
      {"Arend", true, true, false},
      {"Arend", false, false, true},
      {"Rust", true, true, false},
      {"Rust", false, false, true},
  };
  for (const Stap& s : stappen) {
    SCOPED_TRACE(std::string(s.lok) + (s.activeer ? " on" : " off"));
    kies(s.lok);
    EXPECT_EQ(w->mi_activeer->isEnabled(), s.magAan);
    EXPECT_EQ(w->mi_deactiveer->isEnabled(), s.magUit);
    const int32_t lok = w->lst_loko->currentItem()->data(Qt::UserRole).toInt();
    w->ActiveerBijLok(lok, s.activeer);
    const u_varfil::TFileLoko* record = u_varfil::ZoekRecord(lok, u_varfil::LijstLoko);
    // The stored record must follow for both locomotives, whether they are on the layout or not.
    EXPECT_EQ(U_basis::ZoekItem(record->Dienstregeling, sid) != 0, s.activeer);
    // Arend is also running on the layout and has its own list of routes there, which has to stay
    // equal to the record.
    if (lok == Arend()->LokId) {
      const auto& lijst = Arend()->Dienstregelingen;
      EXPECT_EQ(std::find(lijst.begin(), lijst.end(), sid) != lijst.end(), s.activeer);
    }
    // The page shows the route's locomotives first, marked.
    EXPECT_EQ(platform::NaarAnsi(w->lst_loko->item(0)->text()).rfind("* ", 0) == 0, s.activeer);
  }
  // Only all locomotives offer activating, and only while browsing.
  w->chk_toongekoppeld->setChecked(true);
  w->ZetWaarMenu();
  EXPECT_FALSE(w->mi_activeer->isEnabled());
  w->chk_toongekoppeld->setChecked(false);
  w->ZetStatus(ci::kStatusWijzigen);
  kies("Arend");
  EXPECT_FALSE(w->mi_activeer->isEnabled());
  w->ZetStatus(ci::kStatusAnnuleren);

  // A route with a destination clears a waiting locomotive's destination in
  // the block it stands in.
  u_lok::TLokRij* arend = Arend();
  u_lok::ZetInBlok(arend, Blok(2));
  // Puts the locomotive in the state that is to be cleared: standing and waiting in block 2, with
  // that same block as its destination.
  arend->NaarBlok = arend->HuidigBlok;
  arend->WachtInBlok = true;
  arend->Stap = 0;
  // Set directly in the record, since the activation takes the destination from there and not from
  // the input fields.
  w->Route()->bestblok = 103;
  w->ActiveerBijLok(arend->LokId, true);
  EXPECT_EQ(arend->NaarBlok, nullptr);
}

TEST_F(DrglVenster, ChangedLocomotivesReachPageWaarAndADeleteForgetsTheRestrictions) {
  Nieuw("Gedeeld");
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  u_varfil::TFileDrgl* r = w->Route();
  EXPECT_EQ(w->lst_loko->count(), 0);
  // Changes the locomotive without the window knowing; the page is still empty until the message
  // arrives.
  u_varfil::ZoekRecord(Arend()->LokId, u_varfil::LijstLoko)->Dienstregeling = std::to_string(r->id);
  platform::PostMessage(w, platform::WM_USER + 101);
  // A posted message is delivered by the event loop, so without this call the list would still
  // show the old count.
  QCoreApplication::processEvents();
  EXPECT_EQ(w->lst_loko->count(), 1);

  // The entry holds a pointer to the route's record. If deleting the route left it behind, the
  // locomotive would keep a pointer to a record that no longer exists.
  Arend()->TypeVarRoutes.push_back({std::to_string(r->id), r});
  w->ZetStatus(ci::kStatusVerwijderen);
  EXPECT_TRUE(Arend()->TypeVarRoutes.empty());
}

TEST_F(DrglVenster, ASlowLocomotiveRefreshWhileDrivingWaitsForTheWindowToHide) {
  auto slow = [&](bool rijden) {
    mdi->mr_nietrijden->setChecked(!rijden);
    if (rijden) mdi->mr_automatisch->setChecked(true);
    // The time is simulated: any work measured between two readings seems to take at least 60 ms,
    // so the test need not really wait.
    LopendeKlok::ZetStap(60);  // every reading of the clock 60 ms on
  };
  const char* melding = "De verwerking bij de locomotieven duurde te lang.";
  // Shows whether the refresh took place: a new route appears among the train routes of the main
  // window only after it.
  auto heeftRoute = [&](const std::string& naam) {
    for (const auto& k : mdi->Treinroutes().RijwindowTreinroutes)
      if (k.Tekst == naam) return true;
    return false;
  };
  // Not driving: no warning however slow.
  slow(false);
  Nieuw("Een");
  ASSERT_TRUE(Verwerk());
  EXPECT_FALSE(vanger.Bevat(melding));
  EXPECT_TRUE(heeftRoute("Een"));
  // Driving: warned once, then the refreshes wait.
  slow(true);
  Nieuw("Twee");
  ASSERT_TRUE(Verwerk());
  EXPECT_TRUE(vanger.Bevat(melding));
  EXPECT_TRUE(heeftRoute("Twee"));
  Nieuw("Drie");
  ASSERT_TRUE(Verwerk());
  // Verwerk cleared the warning of the second route, so this shows that no new one was given for
  // the third.
  EXPECT_FALSE(vanger.Bevat(melding));
  EXPECT_TRUE(w->LokkenUitgesteld());
  EXPECT_FALSE(heeftRoute("Drie"));
  LopendeKlok::ZetStap(1);
  // Hiding the window carries out the refresh that was put off, which is when the third route
  // becomes known.
  w->ToonWindow(false);
  EXPECT_FALSE(w->LokkenUitgesteld());
  EXPECT_TRUE(heeftRoute("Drie"));
}

TEST_F(DrglVenster, ASlowListBuildHasTheWindowMadeAtStartUp) {
  testhulp::TijdelijkeMap map;
  // The build stores its outcome as a setting, so the user data go to a temporary folder and the
  // real settings stay untouched.
  platform::ZetGebruikersDataMap(map.Pad() + "data/");
  const bool start = u_varia::StartDrgl;
  u_varia::StartDrgl = false;
  LopendeKlok::ZetStap(600);  // the build takes more than 500 ms
  w->BouwLijsten();
  LopendeKlok::ZetStap(1);
  EXPECT_TRUE(u_varia::StartDrgl);
  // The default passed is the opposite of what is expected, here and after the second build, so
  // the value can only come from what was stored.
  EXPECT_TRUE(U_basis::LeesInstelling("StartForms", "drgl", false));
  // With steps of 1 ms the build is quick again, and the earlier decision is withdrawn in the
  // variable as well as in the settings.
  w->BouwLijsten();
  EXPECT_FALSE(u_varia::StartDrgl);
  EXPECT_FALSE(U_basis::LeesInstelling("StartForms", "drgl", true));
  // The temporary folder disappears at the end of this test, so the path must not keep pointing
  // there.
  platform::ZetGebruikersDataMap("");
  u_varia::StartDrgl = start;
}
