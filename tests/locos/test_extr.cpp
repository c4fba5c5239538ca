// The crane window: the commands each crane type sends for keys, the rules
// that let one axis move at a time, the special cars, and closing.
#include <QCheckBox>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include "extrhulp.h"
#include "u_lokvensters.h"
#include "u_systemen.h"
#include "u_vensterfabriek.h"

// Named, not anonymous: the key names below must not reach other tests
// compiled in one batch.
namespace extr_test {

using namespace u_systemen;
using namespace u_f_extr::toets;

// A case names a command-station kind, a crane type, the keys pressed and the command lines
// expected, and the first test runs its table through one window per case. Keys go in through
// VerwerkToets, the window moves a slider away from its middle at 15, and the hooks set by Maak
// turn the resulting commands into text in regels. The other tests use the same route and also
// look at which controls are enabled, at the messages caught by vanger, and at what closing the
// window does.
struct KraanGeval {
  const char* naam;
  int systeem;
  int type;
  std::vector<int> toetsen;
  std::vector<std::string> verwacht;
};

TEST_F(ExtrTest, EachCraneTypeSendsItsCommandSequenceForAKey) {
  // An expected line reads as Haak joins it: format, address, speed after s, light after L,
  // direction after V, the functions and an optional last text. Up with step 1 moves the hook
  // slider from 15 to 16, so speed 1 goes out; Num5 puts it back to 15, so speed 0 follows. The
  // order of the lines counts as much as their content.
  const KraanGeval gevallen[] = {
      {"Marklin: hook on function 2, stop keeps the function", kEcos, 0, {Up, Num5},
       {"MM14 1 s1 L0 V1 ALTIJD:A0B1C0D0", "MM14 1 s0 L0 V1 ALTIJD:A0B1C0D0"}},
      {"Goliath starts against its last speed: ECoS turns with a speed-0 command", kEcos, 1, {Up, Num5},
       {"MM14 1 s0 L0 V0 ALTIJD:A0B0C1D0", "MM14 1 s1 L0 V0 ALTIJD:A0B0C1D0", "MM14 1 s0 L0 V0 ALTIJD:A0B0C1D0"}},
      {"Goliath on the Intellibox turns by a reverse command", kIntellibox, 1, {Up},
       {"keer 1 L0", "14 1 s1 L0 V0 ALTIJD:A0B0C1D0"}},
      {"Roco DCC: hook is function 1 with light, the first command sets the steps", kEcos, 2, {Up, Num5},
       {"DCC14 1 s1 L1 V1 A1B0C0D0 LENZ:ZETSTAP", "DCC14 1 s0 L1 V1 A1B0C0D0"}},
      {"Roco DCC: arm is function 1 without light, backwards", kEcos, 2, {PageDown},
       {"DCC14 1 s1 L0 V0 A1B0C0D0 LENZ:ZETSTAP"}},
      {"Roco DCC on SRCP", kSrcp, 2, {Right}, {"N2 1 s1 L1 V1 A0B0C0D0 LENZ:ZETSTAP"}},
      {"Roco DCC magnet: speed 1, no light, direction is the magnet", kEcos, 2, {Num0, Insert},
       {"DCC14 1 s1 L0 V1 A0B0C0D0 LENZ:ZETSTAP", "DCC14 1 s1 L0 V0 A0B0C0D0"}},
      {"Roco Motorola: hook selects motor 3 by pulsing the light", kEcos, 3, {Up, Num5},
       {"MM14 30 s0 L1 V1 A0B0C0D0", "MM14 30 s0 L0 V1 A0B0C0D0", "MM14 30 s0 L1 V1 A0B0C0D0",
        "MM14 30 s0 L0 V1 A0B0C0D0", "MM14 30 s1 L0 V1 A0B0C0D0", "MM14 30 s0 L0 V1 A0B0C0D0"}},
      {"Roco Motorola: rotation is motor 1 negated; the motor turns", kIntellibox, 3, {Right},
       {"keer 30 L0", "14 30 s1 L0 V0 A0B0C0D0"}},
      {"Marklin 46715: a standing crane first gets speed 0, the function goes with the stop", kEcos, 4, {Up, Num5},
       {"MM14 77 s0 L0 V1 ALTIJD:A0B0C1D0", "MM14 77 s1 L0 V1 ALTIJD:A0B0C1D0", "MM14 77 s0 L0 V1 ALTIJD:A0B0C0D0"}},
      {"Roco 40115: a new function text goes first at speed 0, in its own format", kEcos, 5, {Up, Num5},
       {"DCC28 6 s0 L0 V1 A1B0C0D0 LENZ:ZETSTAP", "DCC28 6 s1 L0 V1 A1B0C0D0", "DCC28 6 s0 L0 V1 A0B0C0D0"}},
      {"Roco 40115 on the Intellibox", kIntellibox, 5, {Left},
       {"28 6 s0 L0 V0 A0B0C1D0 LENZ:ZETSTAP", "28 6 s1 L0 V0 A0B0C1D0"}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Maak(g.systeem, g.type);
    for (int t : g.toetsen) venster->VerwerkToets(t, 1);
    EXPECT_EQ(regels, g.verwacht) << Regels();
    // A case needs a fresh main window and database, because Maak adds a window without removing
    // the previous one. SetUp comes last so that the fixture stands ready for the TearDown that
    // the test framework runs after the loop.
    TearDown();
    SetUp();
  }
}

TEST_F(ExtrTest, OneAxisMovesAtATime) {
  Maak(kEcos, 2);
  EXPECT_FALSE(venster->but_stopbeweging->isEnabled());
  // VerwerkToets gives 0 for a key it used and the key itself for one it left alone. Step 2 takes
  // the hook from 15 to 17, and being off 15 is what locks the other axes, the type and the
  // address.
  EXPECT_EQ(venster->VerwerkToets(Up, 2), 0) << "consumed";
  EXPECT_EQ(venster->trb_hijs->value(), 17);
  EXPECT_FALSE(venster->trb_arm->isEnabled());
  EXPECT_FALSE(venster->trb_draai->isEnabled());
  EXPECT_FALSE(venster->cmb_kraantype->isEnabled());
  EXPECT_FALSE(venster->spn_adres->isEnabled());
  EXPECT_TRUE(venster->but_stopbeweging->isEnabled());
  // A rotation key while the hook moves changes nothing.
  venster->VerwerkToets(Right, 1);
  EXPECT_EQ(venster->trb_draai->value(), 15);
  // The stop button brings the hook back to 15, which releases everything that was locked.
  venster->but_stopbeweging->click();
  EXPECT_EQ(venster->trb_hijs->value(), 15);
  for (QWidget* w : std::initializer_list<QWidget*>{venster->trb_arm, venster->trb_draai, venster->cmb_kraantype,
                                                    venster->spn_adres})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(ExtrTest, MarklinCraneHasNoArm) {
  Maak(kEcos, 0);
  EXPECT_FALSE(venster->trb_arm->isEnabled());
  // Both keys belong to the arm, one from the cursor block and one from the numeric pad. Neither
  // may move the slider or send a command for type 0.
  venster->VerwerkToets(PageUp, 1);
  venster->VerwerkToets(Num3, 1);
  EXPECT_EQ(venster->trb_arm->value(), 15);
  EXPECT_TRUE(regels.empty()) << Regels();
}

TEST_F(ExtrTest, KeysOutsideTheCranePageAreLeftAlone) {
  Maak(kEcos, 2);
  venster->pag->setCurrentWidget(venster->tab_marklin);
  // Getting the key back unchanged tells the caller that it is still free for the control with the
  // focus.
  EXPECT_EQ(venster->VerwerkToets(Up, 1), Up);
  EXPECT_EQ(venster->trb_hijs->value(), 15);
  venster->pag->setCurrentWidget(venster->tab_kranen);
  EXPECT_EQ(venster->VerwerkToets(65, 1), 65) << "a key the crane has no use for";
}

TEST_F(ExtrTest, KeysReachTheCraneBeforeTheControlsExceptInTheMacroName) {
  Maak(kEcos, 2);
  // The window has to be the active one in the MDI area before a control in it can take the focus
  // that the assertion below checks.
  mdi->MdiArea->setActiveSubWindow(venster->SubWindow());
  venster->trb_draai->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), venster->trb_draai);
  QKeyEvent omhoog(QEvent::KeyPress, Qt::Key_8, Qt::KeypadModifier, "8");
  QApplication::sendEvent(venster->trb_draai, &omhoog);
  EXPECT_EQ(venster->trb_hijs->value(), 16) << "pad 8 is hook up, whatever control has the focus";
  EXPECT_EQ(venster->trb_draai->value(), 15);
  // The hook is stopped first, so that the value 15 at the end can only mean that the arrow key
  // was not taken as hook up; otherwise it would read 16.
  venster->VerwerkToets(Num5, 1);
  venster->cmb_macro->setFocus();
  QApplication::processEvents();
  QWidget* focus = QApplication::focusWidget();
  // An editable combo box may hold the focus itself or through a child, so both are accepted and
  // the key goes to whichever has it.
  ASSERT_TRUE(focus == venster->cmb_macro || venster->cmb_macro->isAncestorOf(focus));
  QKeyEvent pijl(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(focus, &pijl);
  EXPECT_EQ(venster->trb_hijs->value(), 15) << "typing a macro name moves nothing";
}

TEST_F(ExtrTest, Marklin46715SliderStaysWithinTwoAndTwentyEight) {
  Maak(kEcos, 4);
  // Twenty steps down from 15 would give -5; the slider stops at 2, which is 13 steps from the
  // middle.
  venster->VerwerkToets(Down, 20);
  EXPECT_EQ(venster->trb_hijs->value(), 2);
  // The timer alternates the step while it moves.
  regels.clear();
  // The timer's handler is called directly, so no real time has to pass. With the slider at 2 the
  // first call sends speed 14 and the second 13, while the slider itself stays put.
  venster->tim_marklin46715Timer();
  venster->tim_marklin46715Timer();
  EXPECT_EQ(regels, (std::vector<std::string>{"MM14 77 s14 L0 V0 ALTIJD:A0B0C1D0", "MM14 77 s13 L0 V0 ALTIJD:A0B0C1D0"}));
}

TEST_F(ExtrTest, KindSixteenAllowsOnlyTheDccCranes) {
  // No type is chosen here, so that the refused choice below is the first one. The window runs as
  // an ECoS while the configured kind is 16, and it is the latter that narrows the crane types.
  Maak(kEcos, -1, 16);
  Kies(0);
  EXPECT_TRUE(vanger.Bevat("Dit kraantype is niet geldig bij in het gekozen digitale systeem!"));
  // A refused choice leaves the window without a type, and so without a usable hook slider.
  EXPECT_EQ(venster->GekozenType(), -1);
  EXPECT_FALSE(venster->trb_hijs->isEnabled());
  Kies(5);
  EXPECT_EQ(venster->GekozenType(), 5);
  EXPECT_EQ(venster->FormaatEigen, "DCC28");
  EXPECT_FALSE(venster->pag->isTabVisible(venster->pag->indexOf(venster->tab_marklin)));
}

TEST_F(ExtrTest, TypeAndAddressAreKeptPerDatabase) {
  Maak(kEcos, 3);
  EXPECT_EQ(venster->spn_adres->value(), 30);
  venster->spn_adres->setValue(31);
  // The address goes into the crane's own record at once, so the next command already carries 31
  // instead of 30.
  EXPECT_EQ(venster->Kranen[3].Adres, 31);
  venster->VerwerkToets(Up, 1);
  EXPECT_NE(Regels().find("MM14 31 "), std::string::npos) << Regels();
  // Closing is refused while an axis is off 15, so the crane has to stand still first.
  venster->VerwerkToets(Num5, 1);
  venster->Kader()->close();
  QApplication::processEvents();
  // The closed window is deleted later through a posted event, which processEvents does not
  // deliver here. It is sent by hand, after which the QPointer is empty.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(venster);
  // With -1 Maak chooses nothing, so type 3 and address 31 can only come from what the first
  // window stored.
  Maak(kEcos, -1);
  EXPECT_EQ(venster->GekozenType(), 3);
  EXPECT_EQ(venster->spn_adres->value(), 31);
}

TEST_F(ExtrTest, ClosingIsRefusedWhileTheCraneMovesOrAMacroRuns) {
  Maak(kEcos, 2);
  venster->VerwerkToets(Up, 1);
  venster->Kader()->close();
  EXPECT_TRUE(vanger.Bevat("De kraan is nog in beweging."));
  // With the crane stopped, the first reason to refuse is gone and the second message must come
  // from the macro alone. Opnemen is set by hand, and the fixture's TearDown clears it again so
  // that the window can go.
  venster->VerwerkToets(Num5, 1);
  venster->Opnemen = true;
  venster->Kader()->close();
  EXPECT_TRUE(vanger.Bevat("Er vindt nog een bewerking plaats met een macro."));
  QApplication::processEvents();
  EXPECT_TRUE(venster);
}

TEST_F(ExtrTest, ClosingTurnsReversedCranesBack) {
  Maak(kIntellibox, 3);
  venster->VerwerkToets(Right, 1);  // motor 1 turns to "a"
  venster->VerwerkToets(Num5, 1);
  // Crane 0 is marked as reversed although type 3 is the chosen one: closing has to look at the
  // other cranes too.
  venster->Kranen[0].Vooruit = false;
  regels.clear();
  venster->Kader()->close();
  // Crane 0 at address 1 is turned first, then address 30, whose motor 1 was left reversed by the
  // rotation. The last line gives that motor speed 0 in the forward direction.
  EXPECT_EQ(regels, (std::vector<std::string>{"keer 1 L0", "keer 30 L0", "14 30 s0 L0 V1 A0B0C0D0"}));
  // No events have run since the close, so the window object still exists and its motor directions
  // can be read: four times forward.
  ASSERT_TRUE(venster);
  EXPECT_EQ(venster->Kranen[3].MotorRichting, "vvvv");
}

TEST_F(ExtrTest, StartStateAfterTheEmergencyStop) {
  // The registry of openers is shared by the whole program, so it is emptied and filled with the
  // locomotive windows here, and emptied again at the end to leave nothing for other tests.
  u_vensterfabriek::WisAlles();
  u_lokvensters::RegistreerLokVensters();
  Maak(kEcos, 3);
  venster->VerwerkToets(Up, 1);  // motor 3
  regels.clear();
  auto opener = u_vensterfabriek::ZoekOpener("extr_beginstand");
  ASSERT_TRUE(opener);
  // The opener gets just the main window and has to find the open crane window through it. It
  // centres the hook and goes back from motor 3 to motor 1, which is index 0 in the list, with one
  // command at speed 0.
  opener(*mdi);
  EXPECT_EQ(venster->trb_hijs->value(), 15);
  EXPECT_EQ(venster->Kranen[3].Motor, 1);
  EXPECT_EQ(venster->cmb_rocomot->currentIndex(), 0);
  EXPECT_EQ(regels, (std::vector<std::string>{"MM14 30 s0 L0 V1 A0B0C0D0"}));
  u_vensterfabriek::WisAlles();
}

TEST_F(ExtrTest, SpecialCarsSendTheirFunctions) {
  Maak(kMarklin, -1);
  ASSERT_TRUE(venster->pag->isTabVisible(venster->pag->indexOf(venster->tab_marklin)));
  EXPECT_FALSE(venster->chk_panof[0]->isEnabled());
  // The function boxes of this car are disabled until the car itself is switched on, so this click
  // has to come before the next one.
  venster->chk_pano->click();
  venster->chk_panof[2]->click();
  venster->chk_disco->click();
  venster->but_volgend->click();
  venster->chk_meet->click();
  venster->cmb_meet->setCurrentIndex(3);
  venster->StuurRijtuig(2);
  venster->but_schoon->click();
  // The lines start with a space because the format text is empty on this system. Switching a car
  // on sends its functions all off first; the next button then gives a pulse, D1 followed by D0,
  // so one click makes two lines.
  EXPECT_EQ(regels, (std::vector<std::string>{" 10 s0 L0 V1 A0B0C0D0", " 10 s0 L0 V1 A0B0C1D0",
                                              " 20 s0 L0 V1 A0B0C0D0", " 20 s0 L0 V1 A0B0C0D1",
                                              " 20 s0 L0 V1 A0B0C0D0", " 1 s0 L0 V1 A0B0C0D0",
                                              " 1 s0 L0 V1 A1B0C1D0", " 1 s0 L0 V1 A1B0C1D1"}));
  venster->chk_alle->click();
  EXPECT_FALSE(venster->but_volgend->isEnabled());
  // This second click switches the measuring car off: its address field is disabled but keeps the
  // value 1.
  venster->chk_meet->click();
  EXPECT_FALSE(venster->spn_marmeetadres->isEnabled());
  EXPECT_EQ(venster->spn_marmeetadres->value(), 1);
}

TEST_F(ExtrTest, SpecialCarsOnlyWhereTheyCanBeDriven) {
  Maak(kSrcp, -1);
  EXPECT_FALSE(venster->pag->isTabVisible(venster->pag->indexOf(venster->tab_marklin)));
  // Besides hiding the page, the window leaves its first car disabled and unchecked, so a hidden
  // control cannot stay switched on.
  EXPECT_FALSE(venster->chk_pano->isEnabled());
  EXPECT_FALSE(venster->chk_pano->isChecked());
}

}  // namespace extr_test
