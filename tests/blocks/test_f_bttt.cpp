// Data per train type and block type on the ring database (train type 1
// "Reizigers", block type 1 "Doorgaand").
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <map>

#include "../app/ringmodel.h"
#include "ansi.h"
#include "tabelmdi.h"
#include "u_f_bttt.h"
#include "u_lok_rij.h"
#include "u_tabelvensters.h"
#include "u_varfil.h"
#include "u_vensterfabriek.h"

using u_f_bttt::Tf_bttt;
namespace ci = u_f_childini;

namespace {

// Opens the window for one pair of train type and block type on the ring database and checks what
// it shows, refuses and stores. The fixture lets the main window create it through ToonBtttRecord
// and keeps a guarded pointer to it. A test then steers it by status: kStatusWijzigen to edit,
// widget changes, and Verwerk to commit, after which the record and the caught messages are
// compared. The synchronising tests go through the ToonSyncDialoog hook, which hands them the
// dialog. The tests edit records in the shared lists directly, so the window must be gone before
// the ring model is taken down.
class TypePaarVenster : public testhulp::RingModelTest<TabelMdi> {
 protected:
  // A fatal failure in the base SetUp leaves only that function, so it is tested for here before
  // mdi is used. The table windows are registered before ToonBtttRecord is asked to open one.
  void SetUp() override {
    RingModelTest::SetUp();
    if (HasFatalFailure()) return;
    u_tabelvensters::RegistreerTabelVensters();
    mdi->ToonBtttRecord(1, 1);
    w = dynamic_cast<Tf_bttt*>(mdi->f_bttt.data());
    ASSERT_NE(w, nullptr);
  }
  // The window goes first, while the main window and the lists still exist. If it was never opened
  // or is already gone, the guarded pointer is null and the delete does nothing.
  void TearDown() override {
    delete w.data();
    u_vensterfabriek::WisAlles();
    RingModelTest::TearDown();
  }
  // Commits the edits and tells whether they were accepted, which shows as a return to
  // kStatusBladeren. Earlier messages are dropped first, so a later Bevat can match only what this
  // attempt reported.
  bool Verwerk() {
    vanger.berichten.clear();
    w->ZetStatus(ci::kStatusVerwerken);
    return w->Status == ci::kStatusBladeren;
  }
  QPointer<Tf_bttt> w;
};

}  // namespace

TEST_F(TypePaarVenster, APairShowsItsDefaultsAndChecksBeforeStoring) {
  EXPECT_EQ(w->PaarSleutel, "1|1");
  EXPECT_EQ(w->spe_wtmin->value(), 15);
  EXPECT_EQ(w->spe_wtmax->value(), 60);
  EXPECT_EQ(w->spe_stopkns->value(), 80);
  EXPECT_EQ(w->spe_extravert->value(), 5);
  EXPECT_EQ(w->cmb_minstap->currentIndex(), 0);
  EXPECT_EQ(w->cmb_maxstap->currentIndex(), 2);
  EXPECT_FALSE(w->me_new->isEnabled());

  // Gives the loco a remembered block type, so that the reset to null at the end of the test can
  // be seen.
  Arend()->LaatsteBloktype = u_varfil::ZoekRecord(1, u_varfil::LijstBtyp);
  w->ZetStatus(ci::kStatusWijzigen);
  // The steps build on each other: the widgets keep what earlier steps set, so their order
  // matters. Step one leaves the maximum waiting time at 1, which lets step two get past that
  // check to the decoder speeds, where 2 is greater than 1.
  struct Stap {
    std::function<void()> zet;
    const char* melding;
  } stappen[] = {
      {[&] {
         w->spe_wtmin->setValue(0);
         // A spin box clamps setValue to its range, so the minimum has to allow 0 before 0 can be
         // entered.
         w->spe_wtmax->setMinimum(0);
         w->spe_wtmax->setValue(0);
       },
       "Wachttijd maximaal moet minimaal 1 seconde bedragen!"},
      {[&] {
         w->cmb_minstap->setCurrentIndex(2);
         w->cmb_maxstap->setCurrentIndex(1);
       },
       "De minimum snelheid (decoder) is groter dan de maximum snelheid (decoder)!"},
      {[&] {
         // With the minimum back at 0 and the maximum still at 1 the decoder speeds are in order,
         // so the missing minimum speed is what gets reported.
         w->cmb_minstap->setCurrentIndex(0);
         w->chk_overrule->setChecked(true);
       },
       "Minimum snelheid is niet ingevuld!"},
      {[&] {
         w->spe_minsnelheid->setValue(30);
         w->spe_gemsnelheid->setValue(20);
       },
       "Gemiddelde snelheid mag niet kleiner zijn dan de minimum snelheid!"},
  };
  for (const Stap& s : stappen) {
    s.zet();
    EXPECT_FALSE(Verwerk()) << s.melding;
    EXPECT_TRUE(vanger.Bevat(s.melding)) << vanger.Teksten();
  }
  EXPECT_EQ(w->spe_wtmax->value(), 1);  // raised by the check
  // Together with the 30 still in the minimum this gives 30, 40 and 60, a rising series that is
  // accepted.
  w->spe_gemsnelheid->setValue(40);
  w->spe_maxsnelheid->setValue(60);
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  const u_varfil::TFileBttt* p = w->Paar();
  EXPECT_EQ(p->wtmax, 1);
  EXPECT_EQ(p->maxstap, 1);
  EXPECT_EQ(p->gemsnelheid, 40);

  // Unticking the override clears the speeds; the pair then shows it off.
  w->ZetStatus(ci::kStatusWijzigen);
  w->chk_overrule->setChecked(false);
  ASSERT_TRUE(Verwerk());
  // Filling the widgets again from the record shows that the tick follows from the stored speeds,
  // not from the click above.
  w->ToonGegevens();
  EXPECT_FALSE(w->chk_overrule->isChecked());
  EXPECT_EQ(w->Paar()->maxsnelheid, 0);

  // Hiding the window after a change makes the locos read their stop data again.
  ASSERT_NE(Arend()->LaatsteBloktype, nullptr);
  w->ToonWindow(false);
  EXPECT_EQ(Arend()->LaatsteBloktype, nullptr);
}

TEST_F(TypePaarVenster, AnOpenLineTypeHasNoWaiting) {
  // The flag is set before the change mode is entered, because the fields are expected to be
  // disabled and zeroed there; the window was already open with 60 as maximum.
  u_varfil::ZoekRecord(1, u_varfil::LijstBtyp)->vrijebaan = true;
  w->ZetStatus(ci::kStatusWijzigen);
  EXPECT_FALSE(w->spe_wtmin->isEnabled());
  EXPECT_EQ(w->spe_wtmax->value(), 0);
  EXPECT_EQ(w->spe_stopkns->value(), 0);
  // For an ordinary block type a maximum of 0 is refused, as the first test shows.
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();  // both waiting times 0 accepted
  EXPECT_EQ(w->Paar()->wtmax, 0);
  u_varfil::ZoekRecord(1, u_varfil::LijstBtyp)->vrijebaan = false;
}

TEST_F(TypePaarVenster, ShowingAPairFromOutside) {
  w->ZetStatus(ci::kStatusWijzigen);
  mdi->ToonBtttRecord(1, 1);
  EXPECT_TRUE(vanger.Bevat("Deze gegevens worden reeds onderhouden!"));
  w->ZetStatus(ci::kStatusAnnuleren);
  vanger.berichten.clear();
  // The train type comes first here and the block type second, so 77 is reported as a missing
  // block type in this call and as a missing train type in the next.
  mdi->ToonBtttRecord(1, 77);
  EXPECT_TRUE(vanger.Bevat("Er is geen overeenkomstig bloktype gevonden."));
  mdi->ToonBtttRecord(77, 1);
  EXPECT_TRUE(vanger.Bevat("Er is geen overeenkomstig treintype gevonden."));
}

TEST_F(TypePaarVenster, SynchronisingFromEveryBlockTypeChangesOnlyTheTargets) {
  u_varfil::TFileType* b = u_varfil::LeesType("");
  ASSERT_NE(b, nullptr);
  u_varfil::TFileBttt* a1 = u_varfil::LeesBttt("1|1");
  a1->wtmin = 33;
  // The key of a pair has the block type first and the train type second, the reverse of
  // ToonBtttRecord. This is block type 1 for train type b.
  u_varfil::TFileBttt* b1 = u_varfil::LeesBttt("1|" + std::to_string(b->id));
  ASSERT_NE(b1, nullptr);
  // Train type 1 is the source and block type 0 stands for all block types. The source is also
  // among the targets, and its own 33 must survive that.
  u_f_bttt::Synchroniseer(1, 0, {1, b->id}, 0);
  EXPECT_EQ(u_varfil::LeesBttt("1|" + std::to_string(b->id))->wtmin, 33);
  EXPECT_EQ(u_varfil::LeesBttt("1|1")->wtmin, 33);

  // The dialog refuses without a target.
  w->ToonSyncDialoog = [](u_f_bttt::Tf_btsy& d) { return d.Uitvoeren(); };
  w->SynchroniseerClick();
  EXPECT_TRUE(vanger.Bevat("Er moet minimaal \xE9\xE9n \"Naar treintype\" worden geselecteerd!"));
}

TEST_F(TypePaarVenster, TheTargetTrainTypesPopupSelectsEveryLineOrNone) {
  struct Geval {
    const char* naam;
    bool allesGekozen;       // every line selected before the right click
    bool allesAan, nietsAan; // the items' enabling
    const char* klik;        // the item clicked
    bool allesNa;            // every line selected after (else none)
  };
  const Geval gevallen[] = {
      {"niets gekozen", false, true, false, "Selecteer alles", true},
      {"alles gekozen", true, false, true, "Selecteer niets", false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Runs inside SynchroniseerClick in place of the normal showing of the dialog. It returns
    // false without calling Uitvoeren, so no synchronising is started from here.
    w->ToonSyncDialoog = [&g](u_f_bttt::Tf_btsy& d) {
      d.show();
      QListWidget* l = d.lst_treintypes;
      EXPECT_GE(l->count(), 1);
      if (g.allesGekozen) l->selectAll();
      else l->clearSelection();
      // A right click on the first line, as the window system delivers it.
      const QPoint p = l->visualItemRect(l->item(0)).center();
      QContextMenuEvent rechts(QContextMenuEvent::Mouse, p, l->viewport()->mapToGlobal(p));
      // sendEvent returns when the event has been handled, so the popup must open without
      // blocking; a menu run with exec would hold the test here.
      QCoreApplication::sendEvent(l->viewport(), &rechts);
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      EXPECT_NE(menu, nullptr);
      // An ASSERT cannot be used in a lambda that returns a bool, hence the separate return before
      // menu is used.
      if (!menu) return false;
      std::map<std::string, QAction*> items;
      for (QAction* a : menu->actions()) items[platform::NaarAnsi(a->text())] = a;
      EXPECT_EQ(items.size(), 2u);
      EXPECT_EQ(items["Selecteer alles"]->isEnabled(), g.allesAan);
      EXPECT_EQ(items["Selecteer niets"]->isEnabled(), g.nietsAan);
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(items[g.klik]).center());
      EXPECT_EQ(static_cast<int>(l->selectedItems().size()), g.allesNa ? l->count() : 0);
      EXPECT_FALSE(menu->isVisible());
      return false;
    };
    w->SynchroniseerClick();
  }
}
