// The EDiTS-Pro hand-controller wizard against a central unit on a
// pseudo-terminal: reading and writing a controller's address, the unit
// keeping silent, the walk without a real port, the page states, and the
// menu command that opens the link and shows the wizard modally.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "mdihulp.h"
#include "nepmarklin.h"
#include "u_f_edits.h"
#include "u_systemen.h"

using stationtest::TNepEditsPro;
using u_f_edits::Tf_edits;

namespace {

using EditsMdi = ModaalMdi<>;

// The tick clock is the real one: the unit answers in real time and the
// link's reads have real deadlines.
struct EditsWizard : ::testing::Test {
  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  TNepEditsPro centrale;
  // Held by pointer so that the window is made in the constructor body, after the port, the system
  // and the environment have been set, and can be freed before the other members.
  std::unique_ptr<EditsMdi> mdi;

  EditsWizard() {
    // The port number, the variable's name and the "com8" in OpenLink belong together: all three
    // lead to the pseudo-terminal.
    setenv("ZORV_COM8", centrale.Pad().c_str(), 1);
    u_varia::CommPort = 8;
    u_varia::IngesteldDigitaalSysteem = u_systemen::kEditsPro;
    u_varia::DigitaalSysteem = u_systemen::kEditsPro;
    mdi = std::make_unique<EditsMdi>();
  }
  // Closes the link before the window goes, while the central unit's side of the pseudo-terminal
  // still exists. An exception from closing is swallowed, since one that leaves a destructor would
  // end the whole test program.
  ~EditsWizard() override {
    if (mdi && mdi->com_digitaal->IsVerbonden()) {
      try {
        mdi->com_digitaal->SluitVerbinding();
      } catch (const std::exception&) {
      }
    }
    mdi.reset();
    unsetenv("ZORV_COM8");
  }

  // Opens the link by hand for the tests that make the wizard themselves. A failed assertion here
  // ends only this helper, not the calling test.
  void OpenLink() {
    ToviComm::TToviCom& com = *mdi->com_digitaal;
    com.SetDigitaalSysteem(8);
    com.Poort().Instellingen.Poort = "com8";
    com.OpenVerbinding();
    ASSERT_TRUE(com.IsVerbonden());
  }
  // FormShow is called directly because the dialog itself stays hidden. The wizard works on the
  // window's own communication component, so it has to be gone before mdi is.
  std::unique_ptr<Tf_edits> Wizard() {
    auto w = std::make_unique<Tf_edits>(*mdi->com_digitaal);
    w->FormShow();
    return w;
  }
  static std::string Tekst(const QPushButton* k) { return k->text().toStdString(); }
};

TEST_F(EditsWizard, ReadsAndWritesAControllerAndStartsAgain) {
  OpenLink();
  centrale.ZetHandregelaar(3, 0, 17, 0);
  auto w = Wizard();
  EXPECT_FALSE(w->but_volgende->isEnabled());
  w->spn_handreg->setValue(3);
  // click() acts as the operator does: it emits clicked, which setChecked() alone would not.
  w->rbt_software->click();
  EXPECT_TRUE(w->but_volgende->isEnabled());
  w->ButNavClick(w->but_volgende);
  ASSERT_EQ(w->nbk_pagina->currentIndex(), 1);
  EXPECT_EQ(w->spn_adres->value(), 17);
  EXPECT_TRUE(w->but_terug->isEnabled());

  // Another value than the 17 just read, so that finding 44 in the unit proves that the write
  // arrived.
  w->spn_adres->setValue(44);
  w->ButNavClick(w->but_volgende);
  ASSERT_EQ(w->nbk_pagina->currentIndex(), 2);
  EXPECT_EQ(centrale.HandregelaarAdres(3), 44);
  EXPECT_EQ(w->edt_handreg->text().toStdString(), "3");
  EXPECT_EQ(w->edt_handadres->text().toStdString(), "44");
  EXPECT_EQ(w->lbl_type->text().toStdString(), "tijdelijk (=software)");
  EXPECT_EQ(Tekst(w->but_annuleer), "&Einde");
  EXPECT_EQ(w->AnnuleerResultaat(), QDialog::Accepted);
  EXPECT_EQ(Tekst(w->but_volgende), "&Opnieuw");
  EXPECT_FALSE(w->but_terug->isEnabled());
  EXPECT_TRUE(w->but_volgende->isEnabled());

  // "&Opnieuw": a new round for another controller.
  w->ButNavClick(w->but_volgende);
  EXPECT_EQ(w->nbk_pagina->currentIndex(), 0);
  EXPECT_EQ(w->spn_handreg->value(), 1);
  EXPECT_FALSE(w->rbt_hardware->isChecked());
  EXPECT_FALSE(w->rbt_software->isChecked());
  EXPECT_FALSE(w->but_volgende->isEnabled());
  EXPECT_EQ(Tekst(w->but_volgende), "Volgende > ");
  EXPECT_EQ(Tekst(w->but_annuleer), "&Annuleer");
  EXPECT_EQ(w->AnnuleerResultaat(), QDialog::Rejected);
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

TEST_F(EditsWizard, AHardwareAddressIsShownAsPermanent) {
  OpenLink();
  centrale.ZetHandregelaar(5, 0, 9, 0);
  auto w = Wizard();
  w->spn_handreg->setValue(5);
  w->rbt_hardware->click();
  w->ButNavClick(w->but_volgende);
  ASSERT_EQ(w->spn_adres->value(), 9);
  w->spn_adres->setValue(0);  // the controller is not used
  w->ButNavClick(w->but_volgende);
  ASSERT_EQ(w->nbk_pagina->currentIndex(), 2);
  EXPECT_EQ(centrale.HandregelaarAdres(5), 0);
  EXPECT_EQ(w->edt_handadres->text().toStdString(), "0");
  EXPECT_EQ(w->lbl_type->text().toStdString(), "blijvend (=hardware)");
}

TEST_F(EditsWizard, NoTypeChosenKeepsTheFirstPage) {
  OpenLink();
  const std::size_t voor = centrale.Frames().size();
  auto w = Wizard();
  // The button is disabled without a type, so a click would do nothing. Calling the handler
  // directly reaches its own check, which must report and send no frame.
  w->ButNavClick(w->but_volgende);
  EXPECT_EQ(w->nbk_pagina->currentIndex(), 0);
  EXPECT_EQ(vanger.Teksten(), "Nog geen keuze gemaakt voor het adrestype!");
  EXPECT_EQ(centrale.Frames().size(), voor);
}

TEST_F(EditsWizard, GoingBackClearsTheTypeAndTheNumber) {
  OpenLink();
  auto w = Wizard();
  w->spn_handreg->setValue(4);
  w->rbt_hardware->click();
  w->ButNavClick(w->but_volgende);
  ASSERT_EQ(w->nbk_pagina->currentIndex(), 1);
  w->ButNavClick(w->but_terug);
  EXPECT_EQ(w->nbk_pagina->currentIndex(), 0);
  EXPECT_FALSE(w->rbt_hardware->isChecked());
  EXPECT_EQ(w->spn_handreg->value(), 1);
  EXPECT_FALSE(w->but_volgende->isEnabled());
  EXPECT_FALSE(w->but_terug->isEnabled());
  w->rbt_software->click();
  EXPECT_TRUE(w->but_volgende->isEnabled());
}

TEST_F(EditsWizard, ASilentUnitKeepsThePageWithItsMessage) {
  OpenLink();
  struct Geval {
    int pagina;  // the page whose step fails
    const char* bericht;
  };
  // The second case needs a successful first step: the unit answers the read, page 1 appears, and
  // only then does it fall silent so that the write fails. In the first case the silence already
  // meets the read.
  for (const Geval g : {Geval{0, "Handregelaar kan niet worden uitgelezen!"},
                        Geval{1, "Programmeren waarschijnlijk niet gelukt!"}}) {
    SCOPED_TRACE(g.bericht);
    centrale.ZetGedrag(TNepEditsPro::TGedrag::Goed);
    vanger.berichten.clear();
    auto w = Wizard();
    w->rbt_software->click();
    if (g.pagina == 1) {
      w->ButNavClick(w->but_volgende);
      ASSERT_EQ(w->nbk_pagina->currentIndex(), 1);
    }
    centrale.ZetGedrag(TNepEditsPro::TGedrag::Stil);
    w->ButNavClick(w->but_volgende);
    EXPECT_EQ(w->nbk_pagina->currentIndex(), g.pagina);
    EXPECT_EQ(vanger.Teksten(), g.bericht);
    EXPECT_EQ(w->but_terug->isEnabled(), g.pagina == 1);
  }
}

TEST_F(EditsWizard, WithoutARealPortThePagesCanBeWalkedThrough) {
  // Set before the wizard is made, and OpenLink is not called: the steps must pass without
  // traffic, and the address starts at 0 because none was read.
  u_varia::CommPort = 0;
  auto w = Wizard();
  w->spn_handreg->setValue(2);
  w->rbt_hardware->click();
  w->ButNavClick(w->but_volgende);
  ASSERT_EQ(w->nbk_pagina->currentIndex(), 1);
  EXPECT_EQ(w->spn_adres->value(), 0);
  w->spn_adres->setValue(12);
  w->ButNavClick(w->but_volgende);
  ASSERT_EQ(w->nbk_pagina->currentIndex(), 2);
  EXPECT_EQ(w->edt_handreg->text().toStdString(), "2");
  EXPECT_EQ(w->edt_handadres->text().toStdString(), "12");
  EXPECT_EQ(w->lbl_type->text().toStdString(), "blijvend (=hardware)");
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  EXPECT_TRUE(centrale.Frames().empty());
}

TEST_F(EditsWizard, ACancelOrAFreeInTheMessagesBeforeAStepTakesNoStep) {
  OpenLink();
  const std::size_t voor = centrale.Frames().size();
  auto w = Wizard();
  w->rbt_software->click();
  // The result of a fresh QDialog is already Rejected (0). Setting Accepted first makes the later
  // check prove that the cancel really ran.
  w->setResult(QDialog::Accepted);
  // A zero timer fires only when events are processed, so the click lands inside ButNavClick,
  // where it handles pending messages before its step.
  QTimer::singleShot(0, [&] { w->but_annuleer->click(); });
  w->ButNavClick(w->but_volgende);
  EXPECT_EQ(w->result(), QDialog::Rejected);
  EXPECT_EQ(w->nbk_pagina->currentIndex(), 0);
  EXPECT_EQ(centrale.Frames().size(), voor);

  // Freed meanwhile: the handler leaves it alone (an address sanitizer
  // build reports any touch).
  Tf_edits* v = Wizard().release();
  v->rbt_software->click();
  // release() gave up the ownership, so this lambda is the one that frees the wizard. It holds a
  // copy of the pointer and runs while ButNavClick is still on the stack.
  QTimer::singleShot(0, [v] { delete v; });
  v->ButNavClick(v->but_volgende);
  EXPECT_EQ(centrale.Frames().size(), voor);
}

TEST_F(EditsWizard, TheMenuCommandOpensTheLinkAndShowsTheWizardModally) {
  struct Geval {
    const char* naam;
    uint8_t poort;
    bool verbonden;
  };
  for (const Geval g : {Geval{"a real port", 8, true}, Geval{"no port", 0, false}}) {
    SCOPED_TRACE(g.naam);
    u_varia::CommPort = g.poort;
    bool verbonden = false;
    std::string titel;
    // Neither Rejected (0) nor Accepted (1), so it shows when the hook was never run or met
    // another dialog.
    int resultaat = -1;
    // Stands in for the modal loop, which would otherwise wait for an operator. The link is
    // sampled here because it has to be open while the wizard is on screen, not merely after the
    // command.
    mdi->Modaal = [&](QWidget& v) {
      titel = v.windowTitle().toStdString();
      verbonden = mdi->com_digitaal->IsVerbonden();
      auto* w = dynamic_cast<Tf_edits*>(&v);
      if (!w) return 0;
      w->show();
      w->but_annuleer->click();
      resultaat = w->result();
      return resultaat;
    };
    ASSERT_FALSE(mdi->com_digitaal->IsVerbonden());
    mdi->ma_editsClick();
    EXPECT_EQ(titel, "Programmeren EDiTS-Pro handregelaar");
    EXPECT_EQ(verbonden, g.verbonden);
    EXPECT_EQ(resultaat, QDialog::Rejected);
    EXPECT_TRUE(mdi->ModaalBijTonen);
    EXPECT_FALSE(mdi->ModaalOpen);
    // Each round must start with a closed link, as asserted above, whether or not the command left
    // it open.
    if (mdi->com_digitaal->IsVerbonden()) mdi->com_digitaal->SluitVerbinding();
  }
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

}  // namespace
