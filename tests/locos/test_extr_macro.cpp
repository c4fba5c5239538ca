// Crane macros: recorded from keys in the crane window, replayed on the
// window's clock, started by a special action, and edited step by step in
// the macro editor.
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>

#include "ansi.h"
#include "extrhulp.h"
#include "u_lokvensters.h"
#include "u_systemen.h"
#include "u_vensterfabriek.h"

// Named, not anonymous: the key names below must not reach other tests
// compiled in one batch.
namespace extr_macro_test {

using namespace u_f_extr::toets;
using u_varfil::TKraanMacroStap;

// These tests follow a macro from recorded keys to the stored steps and back to a moving crane.
// The window records what VerwerkToets receives along with the time on the test's clock, the store
// keeps the steps by name, and SpeelTot drives the playback by calling the window's timer for
// every 50 ms. The editor tests work on the same store through a dialog, whose changes reach the
// file when OK is pressed. Lees and Namen read that store directly, so a result does not depend on
// what a window shows.
u_varfil::TKkmaLijst Lees(const std::string& Naam) {
  u_varfil::TKkmaLijst l;
  u_varfil::LeesKkma(Naam, &l);
  return l;
}

// The names as the store gives them, which is in lower case for a macro recorded as "Laden".
std::vector<std::string> Namen() {
  std::vector<std::string> n;
  u_varfil::GeefKkmaNamen(n);
  return n;
}

// Adds the recording of one fixed macro to the crane window's fixture. It sets the clock by hand
// between keys, so the recorded times are exact.
class ExtrMacroTest : public ExtrTest {
 protected:
  // Records "Up, 2 s, numeric 5" as Naam.
  void NeemOp(const std::string& Naam) {
    venster->cmb_macro->setEditText(QString::fromStdString(Naam));
    venster->but_opnemen->click();
    // A failure here leaves NeemOp but not the test that called it.
    ASSERT_TRUE(venster->Opnemen);
    // The 300 ms before the first key do not end up in the macro: a step keeps the time until the
    // next key, so Up gets 2000 and the last key gets 0.
    nu += 300;
    venster->VerwerkToets(Up, 1);
    nu += 2000;
    venster->VerwerkToets(Num5, 1);
    venster->but_stop->click();
  }
};

TEST_F(ExtrMacroTest, RecordedKeysReplayWithTheirWaits) {
  Maak(u_systemen::kEcos, 2);
  NeemOp("Laden");
  EXPECT_FALSE(venster->Opnemen);
  // The macro was recorded as "Laden" and is found as "laden".
  EXPECT_EQ(Lees("laden"), (u_varfil::TKkmaLijst{{2000, Up, 1}, {0, Num5, 1}}));
  EXPECT_EQ(Namen(), (std::vector<std::string>{"laden"}));
  EXPECT_TRUE(venster->but_afspelen->isEnabled());

  regels.clear();
  venster->but_afspelen->click();
  ASSERT_TRUE(venster->Afspelen);
  EXPECT_FALSE(venster->but_opnemen->isEnabled());
  EXPECT_TRUE(venster->but_stop->isEnabled());
  // One timer tick is enough to carry out the first step, which puts the hook at 16. The wait of
  // 2000 ms counts from there, so the checks at 1950 and 2050 lie on either side of it.
  SpeelTot(nu + 50);
  EXPECT_EQ(venster->trb_hijs->value(), 16);
  const int64_t start = nu;
  SpeelTot(start + 1950);
  EXPECT_EQ(venster->trb_hijs->value(), 16) << "the step waits 2 s";
  SpeelTot(start + 2050);
  EXPECT_EQ(venster->trb_hijs->value(), 15);
  // The last step has no wait and there is no repeat, so playback ends together with it.
  EXPECT_FALSE(venster->Afspelen);
  // The recording sent the crane's first command already.
  EXPECT_EQ(regels, (std::vector<std::string>{"DCC14 1 s1 L1 V1 A1B0C0D0", "DCC14 1 s0 L1 V1 A1B0C0D0"}));
}

TEST_F(ExtrMacroTest, RepeatRestartsAfterOneAndAHalfSecondsUntilStopped) {
  Maak(u_systemen::kEcos, 2);
  NeemOp("laden");
  venster->but_afspelen->click();
  // Repeat is switched on after playback has begun, so the window has to look at the box when the
  // macro ends and not just at the start.
  venster->chk_macroherhaal->setChecked(true);
  SpeelTot(nu + 50);
  const int64_t start = nu;
  SpeelTot(start + 2050);  // the last step
  ASSERT_TRUE(venster->Afspelen);
  EXPECT_EQ(venster->trb_hijs->value(), 15);
  // The last step falls 2000 ms after the first, and the next round 1500 ms later, at 3500. At
  // 3450 the crane still stands at 15, and at 3600 it has moved to 16 again.
  SpeelTot(start + 2000 + 1450);
  EXPECT_EQ(venster->trb_hijs->value(), 15);
  SpeelTot(start + 2000 + 1600);
  EXPECT_EQ(venster->trb_hijs->value(), 16) << "second round";
  venster->but_stop->click();
  EXPECT_FALSE(venster->Afspelen);
  EXPECT_EQ(venster->trb_hijs->value(), 15) << "the buttons' reset stops the crane";
  // Three more seconds would be enough for another round, so a crane still at 15 shows that the
  // repeat has ended as well.
  SpeelTot(nu + 3000);
  EXPECT_EQ(venster->trb_hijs->value(), 15);
}

TEST_F(ExtrMacroTest, AnExistingMacroIsOverwrittenOnlyWhenConfirmed) {
  Maak(u_systemen::kEcos, 2);
  NeemOp("laden");
  // The answer has to be queued before the click, because the question is asked during it. The
  // name is still in the box from NeemOp, so this click is about the same macro.
  vanger.antwoorden.push_back(platform::mrNo);
  venster->but_opnemen->click();
  EXPECT_TRUE(vanger.Bevat("Bestaand macro overschrijven?"));
  EXPECT_FALSE(venster->Opnemen);
  // After No the two recorded steps are still there, and no new recording has started.
  EXPECT_EQ(Lees("laden").size(), 2u);
}

TEST_F(ExtrMacroTest, MouseOnASliderIsRefusedWhileRecording) {
  Maak(u_systemen::kEcos, 2);
  venster->cmb_macro->setEditText("x");
  venster->but_opnemen->click();
  QMouseEvent druk(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  // The press goes straight to the slider, as a real one would. It would move the crane without a
  // key to record, so it is refused with a message and the slider stays at 15.
  QApplication::sendEvent(venster->trb_hijs, &druk);
  EXPECT_TRUE(vanger.Bevat("Macro opname werkt alleen met bediening door middel van het toetsenbord."));
  EXPECT_EQ(venster->trb_hijs->value(), 15);
}

TEST_F(ExtrMacroTest, AFailedWriteOfARecordingIsReported) {
  Maak(u_systemen::kEcos, 2);
  // The fault is set before the recording, because the write takes place when NeemOp presses stop.
  // It is taken away directly afterwards so that later writes work normally.
  platform::ForceerSchrijfFout(platform::SchrijfStap::Openen);
  NeemOp("laden");
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  EXPECT_TRUE(vanger.Bevat("Het macro kon niet worden opgeslagen"));
  // A failed write still ends the recording, and no name is left behind for a macro that was not
  // stored.
  EXPECT_FALSE(venster->Opnemen);
  EXPECT_TRUE(Namen().empty());
}

TEST_F(ExtrMacroTest, DeletingAsksAndRemoves) {
  Maak(u_systemen::kEcos, 2);
  NeemOp("laden");
  NeemOp("lossen");
  // The name is typed with a capital: the question repeats it as typed, while the stored "laden"
  // is the one removed.
  venster->cmb_macro->setEditText("Laden");
  vanger.antwoorden.push_back(platform::mrYes);
  venster->but_verwijder->click();
  EXPECT_TRUE(vanger.Bevat("Wil jij macro \"Laden\" verwijderen?"));
  EXPECT_EQ(Namen(), (std::vector<std::string>{"lossen"}));
  // The name box no longer refers to a stored macro, so there is nothing to play, but a new one
  // can be recorded under it.
  EXPECT_FALSE(venster->but_afspelen->isEnabled());
  EXPECT_TRUE(venster->but_opnemen->isEnabled());
}

TEST_F(ExtrMacroTest, SpecialActionStartsAMacroAndClosesTheWindowAfterwards) {
  Maak(u_systemen::kEcos, -1);
  // Recording works without a chosen crane type. The steps hold keys and times, and the action
  // names the type to play them on.
  NeemOp("laden");
  // Without the third TAB nothing starts.
  EXPECT_TRUE(venster->StartMacroVanActie("laden\t2\t1"));
  EXPECT_FALSE(venster->Afspelen);
  EXPECT_TRUE(venster->StartMacroVanActie("laden\t9\t1\tx"));
  EXPECT_FALSE(venster->Afspelen) << "no such crane type";
  // The text holds the macro name, the crane type, 1 to close the window afterwards, and a
  // description for the log, with a TAB between them. The result is true for the unusable texts
  // above as well; false means that the window is busy.
  EXPECT_TRUE(venster->StartMacroVanActie("laden\t2\t1\tKraan laden"));
  ASSERT_TRUE(venster->Afspelen);
  EXPECT_EQ(venster->GekozenType(), 2);
  EXPECT_FALSE(venster->StartMacroVanActie("laden\t2\t1\tNog eens")) << "refused while playing";
  const auto& log = vanger.logregels;
  EXPECT_NE(std::find_if(log.begin(), log.end(),
                         [](const std::string& r) {
                           return r.find("Spec.actie: Kraan laden (voor Roco (DCC))") != std::string::npos;
                         }),
            log.end());
  // The macro takes about 2000 ms, so 2200 goes past its end. The window then closes itself, and
  // the pending delete has to be sent before the QPointer becomes empty.
  SpeelTot(nu + 2200);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(venster) << "the action asked to close";
}

TEST_F(ExtrMacroTest, StoppingForgetsTheCloseRequest) {
  Maak(u_systemen::kEcos, -1);
  NeemOp("laden");
  venster->StartMacroVanActie("laden\t2\t1\tKraan laden");
  // The wish to close belongs to the run that is stopped here. If it were kept, the run started by
  // hand below would take the window away at its end.
  venster->but_stop->click();
  venster->but_afspelen->click();
  SpeelTot(nu + 2200);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(venster);
}

// Makes the main window's handling of special actions callable from a test.
class KraanMdi : public LokMdi {
 public:
  bool VoerExtraFunctieUit(const std::string& t) { return RunWerk().VoerExtraFunctieUit(t); }
};

TEST_F(ExtrMacroTest, TheMainWindowOpensTheCraneWindowForASpecialAction) {
  // The fixture's main window goes first, so that there are never two at once. A KraanMdi takes
  // its place, which is what makes the static_cast below valid.
  mdi.reset();
  mdi = std::make_unique<KraanMdi>();
  mdi->MaakMdiArea();
  mdi->show();
  // Maak is not used here, since the main window has to create the crane window itself. The system
  // kinds that Maak would set are therefore set by hand, and the registry is filled so that the
  // window can be found.
  u_varia::DigitaalSysteem = u_systemen::kEcos;
  u_varia::IngesteldDigitaalSysteem = u_systemen::kEcos;
  u_varfil::SchrijfKkma("laden", {{1000, Up, 1}, {0, Num5, 1}});
  u_vensterfabriek::WisAlles();
  u_lokvensters::RegistreerLokVensters();
  auto* kraanMdi = static_cast<KraanMdi*>(mdi.get());
  EXPECT_TRUE(kraanMdi->VoerExtraFunctieUit("laden\t5\t0\tDraaien"));
  // Keeping the new window in venster lets the fixture's TearDown put it to rest and delete it
  // like one made by Maak.
  venster = dynamic_cast<u_f_extr::Tf_extr*>(mdi->ZoekKindWindow("f_extr"));
  ASSERT_TRUE(venster);
  EXPECT_TRUE(venster->Afspelen);
  EXPECT_EQ(venster->GekozenType(), 5);
  // The open window answers the next one; it is busy.
  EXPECT_FALSE(kraanMdi->VoerExtraFunctieUit("laden\t5\t0\tDraaien"));
  venster->but_stop->click();
  u_vensterfabriek::WisAlles();
}

TEST_F(ExtrMacroTest, EditingAMacroGoesThroughTheEditorAndReloadsTheNames) {
  Maak(u_systemen::kEcos, 2);
  NeemOp("laden");
  // This replaces showing the dialog: the function presses the editor's buttons itself and hands
  // back the result, so the test does not wait for an operator.
  venster->ToonMacroEditor = [](u_f_kkma::Tf_kkma& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Kraan macro: laden");
    EXPECT_EQ(d.lst_macroitems->count(), 2);
    while (d.lst_macroitems->count() > 0) d.but_verwijderClick();
    // OK on an empty list removes the macro from the store. The window then has to read the names
    // again, which leaves its list empty.
    d.but_okeClick();
    return d.result();
  };
  venster->but_wijzig->click();
  EXPECT_TRUE(Namen().empty()) << "no steps left: the macro is gone";
  EXPECT_EQ(venster->cmb_macro->count(), 0);
  EXPECT_FALSE(venster->but_afspelen->isEnabled());
}

TEST_F(ExtrMacroTest, TheWindowMayGoWhileTheEditorRuns) {
  Maak(u_systemen::kEcos, 2);
  NeemOp("laden");
  // The crane window is deleted in the middle of its own call to the editor. After that the
  // function uses nothing but d, since its captures may have gone with the window.
  venster->ToonMacroEditor = [this](u_f_kkma::Tf_kkma& d) {
    delete venster->Kader();
    d.but_nieuwClick();
    d.but_okeClick();
    return d.result();
  };
  venster->but_wijzig->click();
  EXPECT_FALSE(venster);
  // The two recorded steps and the new one are stored, so the editor writes the macro without help
  // from the window.
  EXPECT_EQ(Lees("laden").size(), 3u);
}

// ---- The editor ----

TEST(KraanMacroRegel, LineTextOfAStep) {
  // A step holds milliseconds, a key code and a step size. The time is shown in seconds with two
  // decimals, rounded, so 123456 becomes 123.46; the whole part is filled to three digits but may
  // be longer, as in 1234.57. A key without a crane meaning, such as 65, leaves the text after the
  // arrow empty.
  const struct {
    TKraanMacroStap stap;
    const char* tekst;
  } gevallen[] = {
      {{1500, 38, 1}, "001.50    1 -> Hijs: naar boven"},
      {{2500, 110, 9}, "002.50    9 -> Stop beweging"},
      {{0, 96, 1}, "000.00    1 -> Magneet: verander"},
      {{123456, 99, 3}, "123.46    3 -> Arm: naar beneden"},
      {{1234567, 37, 2}, "1234.57    2 -> Draai: naar links"},
      {{500, 65, 1}, "000.50    1 -> "},
  };
  for (const auto& g : gevallen) EXPECT_EQ(u_f_kkma::RegelTekst(g.stap), g.tekst);
}

class KkmaTest : public LokDbTest {
 protected:
  // The macros are written before the dialog loads one. The dialog is a member and exists before
  // the database is open, so it has to get its steps from LaadMacro and not from its constructor.
  void SetUp() override {
    OpenDb({});
    u_varfil::SchrijfKkma("kr", {{1500, 104, 1}, {2000, 40, 2}});
    u_varfil::SchrijfKkma("ander", {{100, 45, 1}});
    dlg.LaadMacro("KR");
  }
  std::string Regel(int i) { return platform::NaarAnsi(dlg.lst_macroitems->item(i)->text()); }
  u_f_kkma::Tf_kkma dlg;
};

TEST_F(KkmaTest, ShowsTheStepsAndEditsTheSelectedOne) {
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Kraan macro: KR");
  ASSERT_EQ(dlg.lst_macroitems->count(), 2);
  EXPECT_EQ(dlg.lst_macroitems->currentRow(), 0);
  EXPECT_EQ(Regel(0), "001.50    1 -> Hijs: naar boven") << "key 104 is hook up";
  EXPECT_EQ(dlg.grp_zendkey->checkedId(), 0);
  EXPECT_DOUBLE_EQ(dlg.spn_wachttijd->value(), 1.5);
  // Pad key 104 and arrow key 38 share the first button. Filling in the controls must not store
  // the button's own key, or opening a macro would already change it.
  EXPECT_EQ(dlg.Stappen()[0].Toets, 104) << "showing is no change";
  dlg.grp_zendkey->button(1)->click();
  EXPECT_EQ(dlg.Stappen()[0].Toets, 40);
  dlg.spn_wachttijd->setValue(2.5);
  dlg.spn_aantalstappen->setValue(4);
  EXPECT_EQ(dlg.Stappen()[0], (TKraanMacroStap{2500, 40, 4}));
  EXPECT_EQ(Regel(0), "002.50    4 -> Hijs: naar beneden");
  // Choosing another line loads its values into the controls. The last check shows that this does
  // not write the first line's values, 2500 ms and 4 steps, into the second.
  dlg.lst_macroitems->setCurrentRow(1);
  EXPECT_EQ(dlg.spn_aantalstappen->value(), 2);
  EXPECT_EQ(dlg.Stappen()[1], (TKraanMacroStap{2000, 40, 2}));
}

TEST_F(KkmaTest, NewDeleteAndMove) {
  // A new step goes to the end and is selected, with one second, hook up and step 1 as its
  // starting values.
  dlg.but_nieuwClick();
  ASSERT_EQ(dlg.lst_macroitems->count(), 3);
  EXPECT_EQ(dlg.lst_macroitems->currentRow(), 2);
  EXPECT_EQ(dlg.Stappen()[2], (TKraanMacroStap{1000, 38, 1}));
  EXPECT_EQ(dlg.grp_zendkey->checkedId(), 0);
  dlg.VerplaatsRegel(2, 0);
  EXPECT_EQ(dlg.lst_macroitems->currentRow(), 0);
  EXPECT_EQ(dlg.Stappen(), (u_varfil::TKkmaLijst{{1000, 38, 1}, {1500, 104, 1}, {2000, 40, 2}}));
  // From three lines with row 1 selected, the first delete leaves two and row 1 still exists. The
  // second leaves one, so the selection falls back to row 0, and the third leaves none, which
  // gives -1 and disables the controls.
  dlg.lst_macroitems->setCurrentRow(1);
  dlg.but_verwijderClick();
  EXPECT_EQ(dlg.lst_macroitems->currentRow(), 1) << "the line now at its place";
  dlg.but_verwijderClick();
  EXPECT_EQ(dlg.lst_macroitems->currentRow(), 0) << "the new last line";
  dlg.but_verwijderClick();
  EXPECT_EQ(dlg.lst_macroitems->currentRow(), -1);
  EXPECT_FALSE(dlg.but_verwijder->isEnabled());
  EXPECT_FALSE(dlg.rgr_zendkey->isEnabled());
  EXPECT_FALSE(dlg.spn_wachttijd->isEnabled());
}

TEST_F(KkmaTest, OkWritesInListOrderAndCancelLeavesTheFile) {
  // The move changes the dialog's own list. Cancel leaves the file in its old order, yet the list
  // keeps the move, which is why OK on the same dialog can still write it.
  dlg.VerplaatsRegel(1, 0);
  dlg.reject();
  EXPECT_EQ(Lees("kr"), (u_varfil::TKkmaLijst{{1500, 104, 1}, {2000, 40, 2}}));
  dlg.but_okeClick();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Lees("kr"), (u_varfil::TKkmaLijst{{2000, 40, 2}, {1500, 104, 1}}));
  EXPECT_EQ(Lees("ander").size(), 1u) << "other macros stay";
}

TEST_F(KkmaTest, AFailedWriteKeepsTheDialogOpen) {
  dlg.but_nieuwClick();
  platform::ForceerSchrijfFout(platform::SchrijfStap::Openen);
  dlg.but_okeClick();
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  EXPECT_TRUE(vanger.Bevat("Het macro kon niet worden opgeslagen"));
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  // The file still has its two old steps while the dialog holds three. The new step was not lost,
  // so pressing OK again stores it.
  EXPECT_EQ(Lees("kr").size(), 2u);
  dlg.but_okeClick();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Lees("kr").size(), 3u);
}

}  // namespace extr_macro_test
