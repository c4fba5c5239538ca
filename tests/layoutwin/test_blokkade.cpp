// The blockade dialog of a block and the remove/put-back question: loading
// the controls from a block, the enabling chain, storing on OK, the stop
// time running out, and a block freed or replaced while the dialog is open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "baovhulp.h"
#include "berichten.h"
#include "u_f_blbl.h"
#include "u_f_lask.h"
#include "u_varfil.h"
#include "u_varfil_tabel.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

using u_f_blbl::Tf_blbl;
using u_f_lask::Tf_lask;
using u_varrdn::TBlok;

namespace {

// A model that records which cab cars were detached from the locomotives.
class ProefModel : public u_varrdn::TMdiModel {
 public:
  // Ids in the order of the calls, with -1 for a call without a cab car. An empty list thus means
  // that nothing was detached.
  std::vector<int32_t> Ontkoppeld;
  void OntkoppelStuurstand(u_varfil::TFileStuu* Stuurstand) override {
    Ontkoppeld.push_back(Stuurstand ? Stuurstand->id : -1);
  }
};

// Puts an own model, clock and type and cab-car tables in the place of the program's globals, and
// gives those back at the end. The tests rely on the ids set here: types 7 and 9, cab cars 21 and
// 22.
class Blokkade : public ::testing::Test {
 protected:
  void SetUp() override {
    oudMdi_ = u_varrdn::f_mdi;
    u_varrdn::f_mdi = &model;
    oudTick_ = u_varia::TickNu;
    u_varia::TickNu = 100000;
    // The swap parks the program's table in the fixture while the test's own takes its place;
    // TearDown moves it back, which also frees the test's table.
    std::swap(oudType_, u_varfil::LijstType);
    std::swap(oudStuu_, u_varfil::LijstStuu);
    u_varfil::LijstType = std::make_unique<u_varfil::TLijst<u_varfil::TFileType>>();
    u_varfil::LijstStuu = std::make_unique<u_varfil::TLijst<u_varfil::TFileStuu>>();
    Type(7, "Goederen");
    Type(9, "Intercity");
    Stuurstand(21, "Bvk A");
    Stuurstand(22, "Bvk B");
  }
  void TearDown() override {
    // The dialog hooks are static members, so one registered by a test would otherwise still be
    // there for the next.
    GeenDialogen();
    u_varfil::LijstType = std::move(oudType_);
    u_varfil::LijstStuu = std::move(oudStuu_);
    u_varia::TickNu = oudTick_;
    u_varrdn::f_mdi = oudMdi_;
  }

  static void GeenDialogen() {
    u_varrdn::TMdiModel::BlokkadeDialoog = nullptr;
    u_varrdn::TMdiModel::VerwijderLokDialoog = nullptr;
    u_varrdn::TMdiModel::TerugplaatsDialoog = nullptr;
  }

  static void Type(int32_t id, const std::string& naam) {
    auto r = std::make_unique<u_varfil::TFileType>();
    r->id = id;
    r->omschrijving = naam;
    u_varfil::LijstType->Add(naam, std::move(r));
  }
  static void Stuurstand(int32_t id, const std::string& naam) {
    auto r = std::make_unique<u_varfil::TFileStuu>();
    r->id = id;
    r->omschrijving = naam;
    u_varfil::LijstStuu->Add(naam, std::move(r));
  }

  TBlok* Blok(int32_t id, uint16_t nummer) {
    // The raw pointer also sits in model.Blokken. A test that deletes a block takes it out of that
    // list too, or the list would keep a dangling pointer.
    auto* b = new TBlok();
    b->Id = id;
    b->Nummer = nummer;
    model.Blokken.push_back(b);
    return b;
  }

  // The dialog bound to a block and shown (not modally: the test clicks).
  std::unique_ptr<Tf_blbl> Open(TBlok* b) {
    auto d = std::make_unique<Tf_blbl>(&model);
    // Filled before it is shown, and shown without exec so that control returns to the test. The
    // isVisible checks need the show: children of a hidden window do not count as visible.
    d->ZetBlok(b);
    d->show();
    return d;
  }

  ProefModel model;
  platform::BerichtVanger vanger;

 private:
  u_varrdn::TMdiModel* oudMdi_ = nullptr;
  int64_t oudTick_ = 0;
  std::unique_ptr<u_varfil::TLijst<u_varfil::TFileType>> oudType_;
  std::unique_ptr<u_varfil::TLijst<u_varfil::TFileStuu>> oudStuu_;
};

TEST_F(Blokkade, TheDialogShowsTheBlocksStoredTrain) {
  // The expected line of each combo box, followed by whether that box is enabled.
  struct Geval {
    const char* wat;
    int lengte;
    int32_t type, stuurstand;
    const char* stand;
    int typeRegel, stuuRegel, kant, richting;
    bool typeAan, stuuAan, kantAan, richtingAan;
  };
  // Lines: types "N.v.t.", Goederen (7), Intercity (9); cab cars
  // "N.v.t.", Bvk A (21), Bvk B (22).
  const Geval gevallen[] = {
      {"nothing stored", 0, -1, -1, "00", 0, 0, 0, 0, false, false, false, false},
      {"type, cab car, side and direction", 120, 9, 22, "12", 2, 2, 1, 2, true, true, true, true},
      {"cab car with side only", 80, 7, 21, "20", 1, 1, 2, 0, true, true, true, true},
      {"unknown type and cab car", 80, 55, 66, "12", 0, 0, 0, 0, true, true, false, false},
      {"a state text that is no digit", 80, 7, 21, "x9", 1, 1, 0, 0, true, true, true, false},
      {"a short state text", 80, 7, 21, "1", 1, 1, 0, 0, true, true, true, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    TBlok* b = Blok(1, 5);
    b->BewaardeLengte = static_cast<uint16_t>(g.lengte);
    b->BewaardTreintype = g.type;
    b->BewaardeStuurstand = g.stuurstand;
    b->BewaardeStandTekst = g.stand;
    // Length 120 occurs in one case only and doubles as the mark for the hand-blocked one.
    b->HandBlok = g.lengte == 120;
    auto d = Open(b);
    EXPECT_EQ(d->chk_handmatig->isChecked(), g.lengte == 120);
    EXPECT_EQ(d->spn_treinlengte->value(), g.lengte);
    ASSERT_EQ(d->cmb_type->count(), 3);
    EXPECT_EQ(d->cmb_type->itemText(0), "N.v.t.");
    EXPECT_EQ(d->cmb_type->currentIndex(), g.typeRegel);
    EXPECT_EQ(d->cmb_stuu->currentIndex(), g.stuuRegel);
    EXPECT_EQ(d->cmb_vanuitkant->currentIndex(), g.kant);
    EXPECT_EQ(d->cmb_richting->currentIndex(), g.richting);
    EXPECT_EQ(d->cmb_type->isEnabled(), g.typeAan);
    EXPECT_EQ(d->cmb_stuu->isEnabled(), g.stuuAan);
    EXPECT_EQ(d->cmb_vanuitkant->isEnabled(), g.kantAan);
    EXPECT_EQ(d->cmb_richting->isEnabled(), g.richtingAan);
    EXPECT_FALSE(d->lbl_zieblok->isVisible());
    // The dialog goes first, then the list entry, then the block, so nothing is left pointing to a
    // freed block. The next case can then use id 1 again.
    d.reset();
    model.Blokken.clear();
    delete b;
  }
}

TEST_F(Blokkade, OkStoresEveryChoiceAndDetachesTheCabCarFirst) {
  TBlok* b = Blok(1, 5);
  auto d = Open(b);
  d->chk_handmatig->setChecked(true);
  d->spn_treinlengte->setValue(145);
  d->cmb_type->setCurrentIndex(2);
  d->cmb_stuu->setCurrentIndex(1);
  d->cmb_vanuitkant->setCurrentIndex(1);
  d->cmb_richting->setCurrentIndex(2);
  d->but_oke->click();
  EXPECT_TRUE(d->Gewijzigd);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_TRUE(b->HandBlok);
  EXPECT_EQ(b->BewaardeLengte, 145);
  EXPECT_EQ(b->BewaardTreintype, 9);
  EXPECT_EQ(b->BewaardeStuurstand, 21);
  EXPECT_EQ(b->BewaardeStandTekst, "12");
  EXPECT_EQ(model.Ontkoppeld, (std::vector<int32_t>{21}));
}

TEST_F(Blokkade, ACabCarWithoutSideKeepsTheDirectionAtNvt) {
  TBlok* b = Blok(1, 5);
  auto d = Open(b);
  d->spn_treinlengte->setValue(60);
  d->cmb_stuu->setCurrentIndex(2);
  d->cmb_vanuitkant->setCurrentIndex(2);
  d->cmb_richting->setCurrentIndex(1);
  d->cmb_vanuitkant->setCurrentIndex(0);  // side back to "Nvt"
  EXPECT_EQ(d->cmb_richting->currentIndex(), 0);
  EXPECT_FALSE(d->cmb_richting->isEnabled());
  // Choosing the side again does not bring the old direction back, so "20" is stored and not "21".
  d->cmb_vanuitkant->setCurrentIndex(2);
  d->but_oke->click();
  EXPECT_EQ(b->BewaardeStuurstand, 22);
  EXPECT_EQ(b->BewaardeStandTekst, "20");
}

TEST_F(Blokkade, ClearingTheLengthResetsTheChainAndOkClearsTheStoredTrain) {
  TBlok* b = Blok(1, 5);
  b->BewaardeLengte = 100;
  b->BewaardTreintype = 7;
  b->BewaardeStuurstand = 22;
  // Side 2 and direction 1, so the whole chain is enabled at the start and the click has something
  // to reset.
  b->BewaardeStandTekst = "21";
  auto d = Open(b);
  ASSERT_TRUE(d->cmb_richting->isEnabled());
  d->spb_treinlengte->click();
  EXPECT_EQ(d->spn_treinlengte->value(), 0);
  for (QComboBox* c : {d->cmb_type, d->cmb_stuu, d->cmb_vanuitkant, d->cmb_richting}) {
    EXPECT_FALSE(c->isEnabled());
    EXPECT_EQ(c->currentIndex(), 0);
  }
  d->but_oke->click();
  // These are the values of a block with nothing stored: length 0, both ids -1 and state "00".
  EXPECT_EQ(b->BewaardeLengte, 0);
  EXPECT_EQ(b->BewaardTreintype, -1);
  EXPECT_EQ(b->BewaardeStuurstand, -1);
  EXPECT_EQ(b->BewaardeStandTekst, "00");
  // Without a chosen cab car there is nothing to detach.
  EXPECT_TRUE(model.Ontkoppeld.empty());
}

TEST_F(Blokkade, ABlockThatExtendsAnotherShowsAndNamesThatBlock) {
  TBlok* hoofd = Blok(1, 12);
  hoofd->BewaardeLengte = 200;
  hoofd->BewaardTreintype = 9;
  TBlok* verleng = Blok(2, 13);
  // From here on the dialog shows the train of the main block, but locks the length controls.
  verleng->Verlengd = hoofd;
  auto d = Open(verleng);
  EXPECT_EQ(d->spn_treinlengte->value(), 200);
  EXPECT_EQ(d->cmb_type->currentIndex(), 2);
  EXPECT_FALSE(d->spn_treinlengte->isEnabled());
  EXPECT_FALSE(d->spb_treinlengte->isEnabled());
  EXPECT_TRUE(d->lbl_zieblok->isVisible());
  // The text gives the block's Nummer, 12, and not its Id, 1.
  EXPECT_EQ(d->lbl_zieblok->text(), "(wijzig bij blok: 12)");
  d->but_oke->click();
  // OK writes into neither block: the main block keeps its 200, and the extending block does not
  // get a copy of it.
  EXPECT_EQ(hoofd->BewaardeLengte, 200);
  EXPECT_EQ(hoofd->BewaardTreintype, 9);
  EXPECT_EQ(verleng->BewaardeLengte, 0);
}

TEST_F(Blokkade, StopTimeAndExpectedLocomotiveAreOfferedOnlyWhileTheyExist) {
  TBlok* b = Blok(1, 5);
  b->MinVrijeTijd = 30000;
  // Ends at 102500 on the test's clock. The jump of 3000 further on brings the clock to 103000,
  // past that end.
  b->VrijNa = u_varia::TickNu + 2500;
  TBlok* ander = Blok(2, 6);
  // An expected destination is what makes the waiting-list box available; the next test leaves it
  // out and finds the box disabled.
  b->VerwachtNaar = ander;
  auto d = Open(b);
  EXPECT_TRUE(d->chk_vrijetijd->isEnabled());
  EXPECT_TRUE(d->lbl_vrijetijd->isVisible());
  EXPECT_FALSE(d->lbl_vrijetijd->text().isEmpty());
  EXPECT_TRUE(d->tim_vrijetijd->isActive());
  EXPECT_TRUE(d->chk_wachtrij->isEnabled());
  d->chk_vrijetijd->setChecked(true);

  // The time runs out while the dialog is open.
  u_varia::TickNu += 3000;
  // Called directly, since no event loop runs here to fire the timer.
  d->tim_vrijetijdTimer();
  // The tick made before the time ran out must go too, or OK would still act on a stop time that
  // has ended.
  EXPECT_FALSE(d->chk_vrijetijd->isChecked());
  EXPECT_FALSE(d->chk_vrijetijd->isEnabled());
  EXPECT_FALSE(d->lbl_vrijetijd->isVisible());
  EXPECT_FALSE(d->tim_vrijetijd->isActive());

  // This tick survives the end of the stop time, as the two choices are independent.
  d->chk_wachtrij->setChecked(true);
  d->but_oke->click();
  EXPECT_FALSE(b->HeeftVerwachteLok());
}

TEST_F(Blokkade, ResetFreeTimeEndsTheStopTimeOnOk) {
  TBlok* b = Blok(1, 5);
  b->MinVrijeTijd = 30000;
  b->VrijNa = u_varia::TickNu + 20000;
  auto d = Open(b);
  EXPECT_FALSE(d->chk_wachtrij->isEnabled());
  d->chk_vrijetijd->setChecked(true);
  d->but_oke->click();
  // 0 stands for no stop time.
  EXPECT_EQ(b->VrijNa, 0);
}

// The model goes on while the dialog is open: a reload may free the block or
// put a new block with the same id in its place. OK then stores nothing.
TEST_F(Blokkade, ABlockFreedOrReplacedWhileTheDialogIsOpenIsNotWrittenInto) {
  {
    TBlok* b = Blok(1, 5);
    b->MinVrijeTijd = 30000;
    // A running stop time keeps the dialog's timer active, so the tick below really has to deal
    // with the missing block.
    b->VrijNa = u_varia::TickNu + 20000;
    auto d = Open(b);
    d->chk_handmatig->setChecked(true);
    d->spn_treinlengte->setValue(50);
    model.Blokken.clear();
    delete b;  // freed by a reload
    // The tick may not read the freed block: it has to notice that the block has left the model,
    // and stop the timer.
    d->tim_vrijetijdTimer();
    EXPECT_FALSE(d->tim_vrijetijd->isActive());
    d->but_oke->click();
    EXPECT_FALSE(d->Gewijzigd);
    // With nothing stored, OK ends the dialog as if it had been cancelled.
    EXPECT_EQ(d->result(), QDialog::Rejected);
  }
  {
    TBlok* oud = Blok(1, 5);
    auto d = Open(oud);
    // The reload made a new block with the same id; the old one is out of
    // the model (kept alive here so the test can look at it).
    model.Blokken.clear();
    // Same id and same number as the old block, so a search by id alone would find this one and
    // write the operator's choices into it.
    TBlok* nieuw = Blok(1, 5);
    d->chk_handmatig->setChecked(true);
    d->spn_treinlengte->setValue(50);
    d->but_oke->click();
    EXPECT_FALSE(d->Gewijzigd);
    EXPECT_FALSE(nieuw->HandBlok);
    EXPECT_EQ(nieuw->BewaardeLengte, 0);
    EXPECT_FALSE(oud->HandBlok);
    EXPECT_EQ(oud->BewaardeLengte, 0);
    // This block is no longer in the model's list, so the test frees it itself.
    delete oud;
  }
}

TEST_F(Blokkade, ATableReloadedWhileOpenStoresNoStaleCabCar) {
  TBlok* b = Blok(1, 5);
  auto d = Open(b);
  // A length first, as it opens the type and cab-car boxes.
  d->spn_treinlengte->setValue(60);
  d->cmb_type->setCurrentIndex(1);
  d->cmb_stuu->setCurrentIndex(1);
  // The cab-car table is read again without car 21.
  u_varfil::LijstStuu = std::make_unique<u_varfil::TLijst<u_varfil::TFileStuu>>();
  Stuurstand(22, "Bvk B");
  d->but_oke->click();
  EXPECT_TRUE(d->Gewijzigd);
  // The type table was not reloaded, so that choice is still stored.
  EXPECT_EQ(b->BewaardTreintype, 7);
  EXPECT_EQ(b->BewaardeStuurstand, -1);
  EXPECT_TRUE(model.Ontkoppeld.empty());
}

// Runs Werk on the modal dialog of type D as soon as its event loop runs;
// a dialog still open afterwards is cancelled, so a failing test never hangs.
template <class D>
void BijOpenen(std::function<void(D&)> Werk) {
  // A modal call blocks its caller, so the work is queued beforehand; a zero timer fires once the
  // dialog's own event loop runs. Call BijOpenen before the modal call. Werk is captured by value
  // because BijOpenen has returned by then.
  QTimer::singleShot(0, [Werk] {
    D* d = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* kandidaat = dynamic_cast<D*>(w); kandidaat && kandidaat->isVisible()) d = kandidaat;
    // A failed assertion leaves just this lambda, with no dialog found that could be closed.
    ASSERT_NE(d, nullptr);
    Werk(*d);
    if (d->isVisible()) d->reject();
  });
}

TEST_F(Blokkade, TheRegisteredDialogRunsModallyAndStoresOnOk) {
  // Fills the static hooks of TMdiModel through which the rest of the program opens these dialogs;
  // TearDown empties them again.
  u_f_blbl::RegistreerBlokDialogen();
  TBlok* b = Blok(1, 5);
  BijOpenen<Tf_blbl>([](Tf_blbl& d) {
    d.chk_handmatig->setChecked(true);
    d.but_oke->click();
  });
  // The result tells the caller whether the dialog stored anything.
  EXPECT_TRUE(u_varrdn::TMdiModel::BlokkadeDialoog(b));
  EXPECT_TRUE(b->HandBlok);
}

// The cycle frees the block while the operator still looks at the dialog.
TEST_F(Blokkade, ABlockFreedDuringTheModalDialogIsLeftAloneOnOk) {
  u_f_blbl::RegistreerBlokDialogen();
  TBlok* b = Blok(1, 5);
  BijOpenen<Tf_blbl>([this](Tf_blbl& d) {
    d.chk_handmatig->setChecked(true);
    d.spn_treinlengte->setValue(80);
    // Runs inside the dialog's event loop, so the block disappears between opening and OK. From
    // here on b dangles, which is why the test looks at the return value alone.
    for (TBlok* blok : model.Blokken) delete blok;
    model.Blokken.clear();
    d.but_oke->click();
  });
  EXPECT_FALSE(u_varrdn::TMdiModel::BlokkadeDialoog(b));
}

// ---- The remove/put-back question

class VraagLok : public Blokkade {};

TEST_F(VraagLok, ThePageChoosesTheCaption) {
  Tf_lask d(&model);
  EXPECT_TRUE(d.rbt_annuleer->isChecked());
  // The page is chosen before the dialog is shown, because the caption is set on showing: page 0
  // removes, page 1 puts back.
  d.ntb_pagina->setCurrentIndex(0);
  d.show();
  EXPECT_EQ(d.windowTitle(), "Verwijder locomotief");
  // Hidden first, so that the second show is a real one and sets the caption again.
  d.hide();
  d.ntb_pagina->setCurrentIndex(1);
  d.show();
  EXPECT_EQ(d.windowTitle(), "Terugplaatsen locomotief");
}

TEST_F(VraagLok, BlocksAreListedByTheirNumberAndTheChosenOneIsHandedBack) {
  TBlok* b12 = Blok(1, 12);
  TBlok* b3 = Blok(2, 3);
  TBlok* b7 = Blok(3, 7);
  // In the model but not offered to the dialog, for the case of a choice that is not in the list.
  TBlok* buiten = Blok(4, 99);
  struct Geval {
    const char* wat;
    TBlok* kies;
    int regel;
    TBlok* verwacht;
  };
  const Geval gevallen[] = {
      {"a listed block", b7, 3, b7},
      {"no block", nullptr, 0, nullptr},
      {"a block not in the list", buiten, 0, nullptr},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    Tf_lask d(&model);
    d.ntb_pagina->setCurrentIndex(1);
    // Added as 12, 3, 7, the order that sorting by text gives too.
    for (TBlok* b : {b12, b3, b7}) d.VoegBlokToe(b);
    d.KiesBlok(g.kies);
    ASSERT_EQ(d.cmb_locinblok->count(), 4);
    EXPECT_EQ(d.cmb_locinblok->itemText(0), "-");
    EXPECT_EQ(d.cmb_locinblok->itemText(1), "12");  // sorted as text
    EXPECT_EQ(d.cmb_locinblok->itemText(2), "3");
    EXPECT_EQ(d.cmb_locinblok->itemText(3), "7");
    EXPECT_EQ(d.cmb_locinblok->currentIndex(), g.regel);
    EXPECT_EQ(d.GeefBlok(), g.verwacht);
  }
}

TEST_F(VraagLok, ABlockFreedWhileTheQuestionIsOpenIsNotHandedBack) {
  TBlok* b = Blok(1, 4);
  Tf_lask d(&model);
  d.VoegBlokToe(b);
  d.KiesBlok(b);
  // Checked first, so that the null below is known to come from the freeing and not from a choice
  // that failed.
  ASSERT_EQ(d.GeefBlok(), b);
  model.Blokken.clear();
  delete b;
  // The answer is checked against the model's list at the moment of asking, so a block that has
  // left it comes back as null.
  EXPECT_EQ(d.GeefBlok(), nullptr);
}

TEST_F(VraagLok, TheRemoveQuestionAnswersByTheChosenButton) {
  u_f_blbl::RegistreerBlokDialogen();
  struct Geval {
    const char* wat;
    bool stopAutoMag;
    int knop;  // 0 cancel, 1 out of the block, 2 stop automatic driving
    int antwoord;
  };
  // The answer equals the button number, except in the last case: the stop button is disabled
  // there, cancel stays chosen and the answer is 0.
  const Geval gevallen[] = {
      {"nothing chosen", true, 0, 0},
      {"out of the block", true, 1, 1},
      {"stop automatic driving", true, 2, 2},
      {"stop not offered", false, 2, 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    BijOpenen<Tf_lask>([g](Tf_lask& d) {
      EXPECT_EQ(d.windowTitle(), "Verwijder locomotief");
      EXPECT_EQ(d.rbt_stopauto->isEnabled(), g.stopAutoMag);
      if (g.knop == 1) d.rbt_delblok->setChecked(true);
      // Setting a radio button in code also works while it is disabled, so the test checks what an
      // operator would be able to click.
      if (g.knop == 2 && d.rbt_stopauto->isEnabled()) d.rbt_stopauto->setChecked(true);
      // Also pressed when nothing was chosen: that answer 0 comes from the preset cancel button,
      // not from closing the dialog.
      d.but_verwerk->click();
    });
    EXPECT_EQ(u_varrdn::TMdiModel::VerwijderLokDialoog(g.stopAutoMag), g.antwoord);
  }
}

TEST_F(VraagLok, PuttingBackHandsTheChosenBlockOrNoneWhenItWentMeanwhile) {
  u_f_blbl::RegistreerBlokDialogen();
  TBlok* a = Blok(1, 4);
  TBlok* b = Blok(2, 8);
  BijOpenen<Tf_lask>([](Tf_lask& d) {
    EXPECT_EQ(d.windowTitle(), "Terugplaatsen locomotief");
    // The second argument of the call is the proposed block, so b with number 8 is preselected.
    EXPECT_EQ(d.cmb_locinblok->currentText(), "8");
    d.cmb_locinblok->setCurrentIndex(1);
    d.but_verwerk->click();
  });
  EXPECT_EQ(u_varrdn::TMdiModel::TerugplaatsDialoog({a, b}, b), a);

  BijOpenen<Tf_lask>([this, a](Tf_lask& d) {
    // Block a was made first and is therefore at the front of the list. It leaves the list before
    // it is deleted, while the dialog still has it selected.
    model.Blokken.erase(model.Blokken.begin());
    delete a;
    d.but_verwerk->click();
  });
  EXPECT_EQ(u_varrdn::TMdiModel::TerugplaatsDialoog({a, b}, a), nullptr);
}

// ---- The diagram keeps its flag while the dialog runs

class BlokkadeDiagram : public baovhulp::BaovTest {
 protected:
  void SetUp() override {
    BaovTest::SetUp();
    // Starts without a dialog, so that the diagram's behaviour with an empty hook can be tested as
    // well.
    u_varrdn::TMdiModel::BlokkadeDialoog = nullptr;
  }
  void TearDown() override {
    u_varrdn::TMdiModel::BlokkadeDialoog = nullptr;
    BaovTest::TearDown();
  }
  // Static, so that the hook's lambda can write it without capturing anything.
  static inline bool vlagTijdensDialoog = false;
};

TEST_F(BlokkadeDiagram, TheFlagIsSetOnlyWhileTheDialogRuns) {
  SchrijfBaan([] {});
  u_f_baov::Tf_baov& b = Bouw();
  u_varrdn::TBlok* blok = Blok(1, 5);
  EXPECT_FALSE(b.ToonBlokkadeVenster(blok));  // no dialog registered: nothing
  u_varrdn::TMdiModel::BlokkadeDialoog = [](u_varrdn::TBlok*) {
    // Fetches the diagram through the global, just as code running during the dialog would find
    // it.
    auto* baov = dynamic_cast<u_f_baov::Tf_baov*>(u_f_mdi::f_mdi->Baanoverzicht.get());
    vlagTijdensDialoog = baov && baov->BlokkadeVensterOpen;
    return true;
  };
  EXPECT_TRUE(b.ToonBlokkadeVenster(blok));
  EXPECT_TRUE(vlagTijdensDialoog);
  // The flag has to be down again after the dialog, or the diagram would go on treating it as
  // open.
  EXPECT_FALSE(b.BlokkadeVensterOpen);
}

TEST_F(BlokkadeDiagram, AReloadDuringTheDialogFreesTheDiagramSafely) {
  SchrijfBaan([] {});
  u_f_baov::Tf_baov& b = Bouw();
  u_varrdn::TBlok* blok = Blok(1, 5);
  u_varrdn::TMdiModel::BlokkadeDialoog = [](u_varrdn::TBlok*) {
    // Destroys the diagram while its own ToonBlokkadeVenster is still on the call stack. That
    // method may not touch a member after the hook returns, and b is a dangling reference from
    // here on.
    u_f_mdi::f_mdi->Baanoverzicht.reset();
    return false;
  };
  EXPECT_FALSE(b.ToonBlokkadeVenster(blok));
  // Checked through mdi, as b can no longer be used.
  EXPECT_EQ(mdi->Baanoverzicht, nullptr);
}

}  // namespace
