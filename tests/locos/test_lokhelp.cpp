// The Help buttons of the block choice and the MFX coupling dialogs open
// the main window's help at the context of the editor page they came from.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "ToviComm.h"
#include "lokdbhulp.h"
#include "u_f_loke.h"
#include "u_f_lokf.h"
#include "u_f_loko.h"
#include "u_systemen.h"

namespace {

using u_f_loko::Tf_loko;

class LokHelpTest : public LokDbTest {
 protected:
  void SetUp() override { OpenDb({"TYPE1\tGoederen\t", "LOKO1\tRangeerlok\tR1\t\t1\t3\t0\t0\t1\t"}); }
  void TearDown() override {
    // The menu switch goes back while the main window still exists. mdi is tested first because
    // gtest calls TearDown even after a failed SetUp.
    if (mdi && mdi->ma_centrale) mdi->ma_centrale->setChecked(false);
    LokDbTest::TearDown();
  }
  // The list is set before the window is shown, so that there is a row 0 to select. The base
  // context comes last; a later change of page works it into HelpContext.
  Tf_loko* Editor() {
    auto* v = new Tf_loko(mdi->MdiArea);
    mdi->f_loko = v;
    v->ZetLijst(u_varfil::LijstLoko.get());
    v->Toon();
    v->lst_records->setCurrentRow(0);
    v->ZetStatus(u_f_childini::kStatusWijzigen);
    // The editor's own context; each page adds 100 times its index.
    v->BasisHelpContext = 3000;
    return v;
  }
};

TEST_F(LokHelpTest, EachDialogsHelpButtonOpensItsContext) {
  struct Geval {
    const char* naam;
    std::function<QDialog*()> maak;
  };
  const Geval gevallen[] = {
      {"blocks of the extended functions",
       [] {
         auto* d = new u_f_lokf::Tf_lokf;
         d->HelpContext = 4400;
         return d;
       }},
      {"MFX coupling",
       [] {
         auto* d = new u_f_loke::Tf_loke;
         d->HelpContext = 4100;
         return d;
       }},
  };
  std::vector<int> verwacht;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    std::unique_ptr<QDialog> d(g.maak());
    auto* help = d->findChild<QPushButton*>("but_help");
    ASSERT_TRUE(help);
    EXPECT_EQ(help->text(), "&Help");
    help->click();
    // HelpOnderwerpen collects the topics asked for, so the second round expects 4400 followed by
    // 4100.
    verwacht.push_back(verwacht.empty() ? 4400 : 4100);
    EXPECT_EQ(mdi->HelpOnderwerpen, verwacht);
    EXPECT_EQ(d->result(), 0) << "the dialog stays open";
  }
}

TEST_F(LokHelpTest, TheEditorHandsItsPageContextToTheCouplingDialog) {
  u_varia::DigitaalSysteem = u_systemen::kEcos;
  u_varia::TestModus = true;
  mdi->com_digitaal->WisStappenLijst();
  mdi->com_digitaal->VoegStapFormaatToe("MFX", "MFX", 28, 16);
  Tf_loko* v = Editor();
  mdi->ma_centrale->setChecked(true);
  // Going to another page and back makes the editor work out HelpContext anew from the base of
  // 3000; the first page adds 0.
  v->PageControl1->setCurrentWidget(v->tab_functies);
  v->PageControl1->setCurrentWidget(v->tab_algemeen);
  const int context = v->HelpContext;
  ASSERT_EQ(context, 3000);
  v->HaalEcosLocs = [] { return std::vector<u_f_loke::TEcosObject>{}; };
  bool getoond = false;
  // Takes the place of showing the dialog, so nothing modal holds up the test; it presses Help and
  // returns.
  v->ToonEcosKoppeling = [&](u_f_loke::Tf_loke& d) {
    getoond = true;
    d.but_help->click();
    return false;
  };
  v->but_ecosidClick();
  // Put back before the ASSERT, which would leave the test at once.
  u_varia::TestModus = false;
  ASSERT_TRUE(getoond) << vanger.Teksten();
  EXPECT_EQ(mdi->HelpOnderwerpen, std::vector<int>{context});
}

TEST_F(LokHelpTest, TheEditorHandsItsPageContextToTheBlockDialog) {
  Tf_loko* v = Editor();
  v->PageControl1->setCurrentWidget(v->tab_fuitgebreid);
  const int context = v->HelpContext;
  ASSERT_GT(context, 3000) << "a page other than the first has a context of its own";
  // The modal dialog answers its Help button and is then cancelled.
  bool gevonden = false;
  // The timer must be set before but_toevoegClick, which stays inside the dialog's own event loop
  // until the dialog closes. That loop runs this lambda with the dialog as the active modal
  // widget; the reject ends the loop and lets the click return.
  QTimer::singleShot(0, [&] {
    auto* d = dynamic_cast<u_f_lokf::Tf_lokf*>(QApplication::activeModalWidget());
    if (!d) return;
    gevonden = true;
    d->but_help->click();
    d->reject();
  });
  v->but_toevoegClick();
  ASSERT_TRUE(gevonden);
  EXPECT_EQ(mdi->HelpOnderwerpen, std::vector<int>{context});
}

}  // namespace
