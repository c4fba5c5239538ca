// The speed test of the locomotive editor's page "Decoderstappen": the step
// and direction it drives at, its refusals, the change buttons that keep the
// steps in order, reversing, the backward steps that follow the forward
// ones; on HCCM the ticked block cards that take the test step, on DINAMO
// the test track that links the test block cards and lets them go.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

#include "ToviCheckListbox.h"
#include "ToviComm.h"
#include "ansi.h"
#include "lokdbhulp.h"
#include "u_f_loko.h"
#include "u_lok_centrale.h"
#include "u_lokvensters.h"
#include "u_systemen.h"
#include "u_varrdn_bezet.h"
#include "u_vensterfabriek.h"

namespace {

using u_f_loko::Tf_loko;

class TestritTest : public LokDbTest {
 protected:
  // The window maker has to be registered before Open can look up "loko". The action ma_centrale
  // counts as communication being on when it is checked, and the tests also need it enabled.
  void SetUp() override {
    OpenDb({"TYPE1\tGoederen\t", "LOKO1\tRangeerlok\tR1\t\t1\t3\t0\t0\t1\t"});
    u_lokvensters::RegistreerLokVensters();
    ASSERT_TRUE(mdi->ma_centrale);
    mdi->ma_centrale->setChecked(true);
    mdi->ma_centrale->setEnabled(true);
  }
  void TearDown() override {
    if (mdi) mdi->ma_centrale->setChecked(false);
    // The log object is a member of this fixture and dies with it, so the global pointer must not
    // keep referring to it. Services set by others are left alone.
    if (&u_lok::CentraleDiensten() == &kaarten) u_lok::ZetCentraleDiensten(nullptr);
    // The window goes before the modules it looks into (the main window's).
    if (venster) delete venster->Kader();
    // These globals outlive the test and would otherwise steer the next one.
    u_varia::DinBlokkaarten.clear();
    u_varia::DinVersie = 0;
    u_varia::BlokSysteem = false;
    u_varia::IsWdqDatabase = false;
    LokDbTest::TearDown();
  }
  // The editor made as the main window makes it, the locomotive in edit on
  // decoder steps with format Formaat.
  void Open(uint8_t Systeem, const char* Formaat = "28") {
    // The system and its formats are set before the window is made. HCCM and Marklin get no
    // formats here, which leaves the format box empty and is why the choice further on depends on
    // its count.
    u_varia::DigitaalSysteem = Systeem;
    mdi->com_digitaal->WisStappenLijst();
    if (Systeem == u_systemen::kDinamo) {
      mdi->com_digitaal->VoegStapFormaatToe("Analoog", "DA", 31, 0);
      mdi->com_digitaal->VoegStapFormaatToe("Digitaal", "DD", 28, 12);
    } else if (Systeem != u_systemen::kHccm && Systeem != u_systemen::kMarklin) {
      mdi->com_digitaal->VoegStapFormaatToe("14", "14", 14, 8);
      mdi->com_digitaal->VoegStapFormaatToe("28", "28", 28, 8);
    }
    auto maker = u_vensterfabriek::ZoekTabelWindow("loko");
    ASSERT_TRUE(maker);
    venster = dynamic_cast<Tf_loko*>(maker(*mdi));
    ASSERT_TRUE(venster);
    venster->ZetLijst(u_varfil::LijstLoko.get());
    venster->Toon();
    venster->lst_records->setCurrentRow(0);
    // The hooks stand in for the command station. Each step becomes a short text: the step, V for
    // forward or A for backward, and L when the light is on, so "5VL" is step 5 forward with
    // light.
    venster->StuurStap = [this](int s, bool v, bool l) {
      gezonden.push_back(std::to_string(s) + (v ? "V" : "A") + (l ? "L" : ""));
    };
    venster->StuurKeer = [this] { ++keren; };
    // The hooks are in place before editing starts, so anything sent from here on is recorded.
    venster->ZetStatus(u_f_childini::kStatusWijzigen);
    if (venster->cmb_stap->count() > 0) venster->cmb_stap->setCurrentIndex(venster->cmb_stap->findData(Formaat));
    venster->rbt_snelloco->click();
    venster->PageControl1->setCurrentWidget(venster->tab_eigenschap);
    // The light is on by default in these tests, hence the L in most expected driving commands.
    venster->chk_lichtaansturen->setChecked(true);
  }
  // Start step, forward minimum/average/maximum and, with AcMin > 0, backward
  // values of their own.
  void Stappen(int Start, int Min, int Gem, int Max, int AcMin = 0, int AcGem = 0, int AcMax = 0) {
    // setChecked does not emit clicked in Qt, so the handler is called by hand to apply the
    // changed box.
    venster->chk_achteruit->setChecked(AcMin > 0);
    venster->chk_snelandersClick();
    venster->spn_startsnlhd->setValue(Start);
    venster->spn_minsnlhdvo->setValue(Min);
    venster->spn_gemsnlhdvo->setValue(Gem);
    venster->spn_maxsnlhdvo->setValue(Max);
    // Without backward values of their own the backward boxes are left alone here, because they
    // copy the forward ones.
    if (AcMin > 0) {
      venster->spn_minsnlhdac->setValue(AcMin);
      venster->spn_gemsnlhdac->setValue(AcGem);
      venster->spn_maxsnlhdac->setValue(AcMax);
    }
  }
  // The seven values in one string: start, then forward minimum, average and maximum, then the
  // same three backward, for example "2 5 9 14 4 8 12".
  std::string Waarden() const {
    std::string w;
    for (QSpinBox* s : {venster->spn_startsnlhd, venster->spn_minsnlhdvo, venster->spn_gemsnlhdvo,
                        venster->spn_maxsnlhdvo, venster->spn_minsnlhdac, venster->spn_gemsnlhdac,
                        venster->spn_maxsnlhdac})
      w += (w.empty() ? "" : " ") + std::to_string(s->value());
    return w;
  }
  std::string Label() const { return platform::NaarAnsi(venster->lbl_testsnelheid->text()); }
  // A block card needs both a record in the list and a module in the main window. The main window
  // owns the module; the returned pointer only lets a test look at it. Call this before Open, as
  // the editor lists the cards.
  u_varrdn::TBezetmelder* Blokkaart(uint16_t Nummer) {
    auto r = std::make_unique<u_varfil::TFileBztm>();
    r->Nummer = Nummer;
    r->Soort = "2BK";
    u_varfil::LijstBztm->Add(std::to_string(Nummer), std::move(r));
    auto* m = new u_varrdn::TBezetmelder;
    m->Nummer = static_cast<int16_t>(Nummer);
    m->Soort = "2BK";
    mdi->Bezetmelders.push_back(m);
    return m;
  }

  // Null while no editor is open. A test that deletes the window and does not open another must
  // set this to null, or TearDown deletes it a second time.
  Tf_loko* venster = nullptr;
  std::vector<std::string> gezonden;
  // Counts reverse commands. It runs on within a test, so a test with several cases sets it back
  // to 0 itself.
  int keren = 0;
  // Records linking and unlinking of cards, but only in tests that install it with
  // ZetCentraleDiensten.
  DinamoKaartenLog kaarten;
};

// Two radio groups decide what is driven: one picks the value, the other the direction column. The
// buttons are checked in turn as well, since start and stop may not be available together.
TEST_F(TestritTest, TestDrivesAtTheChosenValueAndStopEndsIt) {
  Open(u_systemen::kIntellibox);
  Stappen(2, 5, 9, 14, 4, 8, 12);
  struct Geval {
    const char* naam;
    QRadioButton* Tf_loko::*waarde;
    QRadioButton* Tf_loko::*kolom;
    const char* gezonden;
    const char* label;
    const char* gestopt;
  };
  // The start step has no backward value of its own, so with the backward column chosen it stays 2
  // and only the direction changes: "2AL".
  const Geval gevallen[] = {
      {"minimum forward", &Tf_loko::rbt_testmin, &Tf_loko::rbt_testvo, "5VL", " Snelheid: 5 vooruit", "0V"},
      {"average forward", &Tf_loko::rbt_testgem, &Tf_loko::rbt_testvo, "9VL", " Snelheid: 9 vooruit", "0V"},
      {"maximum backward", &Tf_loko::rbt_testmax, &Tf_loko::rbt_testac, "12AL", " Snelheid: 12 achteruit", "0A"},
      {"start step, backward column", &Tf_loko::rbt_teststart, &Tf_loko::rbt_testac, "2AL", " Snelheid: 2 achteruit",
       "0A"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    (venster->*g.kolom)->setChecked(true);
    (venster->*g.waarde)->setChecked(true);
    gezonden.clear();
    venster->but_testsnelheid->click();
    EXPECT_EQ(gezonden, std::vector<std::string>{g.gezonden});
    EXPECT_EQ(Label(), g.label);
    EXPECT_TRUE(venster->TestLoopt());
    EXPECT_FALSE(venster->but_testsnelheid->isEnabled());
    EXPECT_TRUE(venster->but_stoploc->isEnabled());
    EXPECT_TRUE(venster->spn_verandersnel->isEnabled());
    EXPECT_FALSE(venster->but_keerloc->isEnabled());

    // Stopped: step 0 without light, in the same direction.
    gezonden.clear();
    venster->but_stoploc->click();
    EXPECT_EQ(gezonden, std::vector<std::string>{g.gestopt});
    EXPECT_FALSE(venster->TestLoopt());
    EXPECT_TRUE(venster->but_testsnelheid->isEnabled());
    EXPECT_FALSE(venster->but_stoploc->isEnabled());
    EXPECT_FALSE(venster->spn_verandersnel->isEnabled());
  }
  // Without "Lic&ht aansturen" the light stays off.
  venster->chk_lichtaansturen->setChecked(false);
  // The last case of the table is still selected, so the same start step 2 backward is driven, now
  // without the L.
  gezonden.clear();
  venster->but_testsnelheid->click();
  EXPECT_EQ(gezonden, std::vector<std::string>{"2A"});
}

// Each radio click sends at once. Maximum forward gives 14; changing the column then keeps the
// maximum and takes the backward one, 12.
TEST_F(TestritTest, ARadioButtonWhileATestRunsChangesTheStepAtOnce) {
  Open(u_systemen::kIntellibox);
  Stappen(2, 5, 9, 14, 4, 8, 12);
  venster->rbt_testmin->click();
  venster->but_testsnelheid->click();
  gezonden.clear();
  venster->rbt_testmax->click();
  venster->rbt_testac->click();
  EXPECT_EQ(gezonden, (std::vector<std::string>{"14VL", "12AL"}));
  EXPECT_EQ(Label(), " Snelheid: 12 achteruit");
  // Block cards, the station and the editor agree on what drives.
  uint8_t stap = 0, richting = 9;
  // The direction starts at 9, a value that is no direction, so the 0 for backward proves that the
  // call filled it in.
  ASSERT_TRUE(mdi->Model().GeefTestRit(stap, richting));
  EXPECT_EQ(stap, 12);
  EXPECT_EQ(richting, 0);
  // Leaving the edit ends the test: the locomotive stops.
  gezonden.clear();
  // Cancelling must not leave a locomotive running: step 0 goes out in the last direction, and the
  // model no longer reports a test.
  venster->ZetStatus(u_f_childini::kStatusAnnuleren);
  EXPECT_EQ(gezonden, std::vector<std::string>{"0A"});
  EXPECT_FALSE(venster->TestLoopt());
  EXPECT_FALSE(mdi->Model().GeefTestRit(stap, richting));
}

TEST_F(TestritTest, RefusedWithoutTheCommandStationOrTheDinamoTestTrack) {
  struct Geval {
    const char* naam;
    uint8_t systeem;
    bool centrale;
    QPushButton* Tf_loko::*knop;
    const char* melding;
  };
  const Geval gevallen[] = {
      {"test, communication off", u_systemen::kIntellibox, false, &Tf_loko::but_testsnelheid,
       "Centrale eenheid staat niet aan!"},
      {"stop, communication off", u_systemen::kIntellibox, false, &Tf_loko::but_stoploc,
       "Centrale eenheid staat niet aan!"},
      {"DINAMO without the test track", u_systemen::kDinamo, true, &Tf_loko::but_testsnelheid,
       "Testtraject is niet geactiveerd!"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_varia::BlokSysteem = g.systeem == u_systemen::kDinamo;
    u_varia::DinVersie = 30;
    // The format has to exist for the system at hand: "DD" is registered for DINAMO only, "28" for
    // Intellibox.
    Open(g.systeem, g.systeem == u_systemen::kDinamo ? "DD" : "28");
    mdi->ma_centrale->setChecked(g.centrale);
    gezonden.clear();
    vanger.berichten.clear();
    // The handler gets the button as its argument. A click() would not do for the stop button,
    // which is disabled while no test runs and then ignores clicks.
    venster->ClickTestSnelheid(venster->*g.knop);
    ASSERT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
    EXPECT_EQ(vanger.berichten[0].tekst, g.melding);
    EXPECT_TRUE(gezonden.empty());
    EXPECT_FALSE(venster->TestLoopt());
    // The next case opens a new editor and expects communication to be on again.
    mdi->ma_centrale->setChecked(true);
    delete venster->Kader();
    venster = nullptr;
  }
}

// A changed value pushes the others just far enough to keep start <= minimum <= average <=
// maximum, within 1 and the step count. The result is sent at once as the new test step.
TEST_F(TestritTest, ChangeButtonsKeepTheStepsInOrderAndTestAgain) {
  struct Geval {
    const char* naam;
    QRadioButton* Tf_loko::*waarde;
    QRadioButton* Tf_loko::*kolom;
    int delta;
    std::array<int, 7> voor;  // start, forward min/avg/max, backward min/avg/max
    const char* na;
    const char* gezonden;
  };
  // Raising the average from 9 to 10 with the maximum at 9 lifts the maximum to 10 too. The start
  // step is shared by both directions, so raising it from 5 to 6 lifts the forward and the
  // backward minimum together.
  const Geval gevallen[] = {
      {"average raised past the maximum", &Tf_loko::rbt_testgem, &Tf_loko::rbt_testvo, 1, {2, 5, 9, 9, 4, 8, 12},
       "2 5 10 10 4 8 12", "10VL"},
      {"minimum lowered below the start", &Tf_loko::rbt_testmin, &Tf_loko::rbt_testvo, -1, {5, 5, 9, 14, 6, 8, 12},
       "4 4 9 14 6 8 12", "4VL"},
      {"start raised past both minimums", &Tf_loko::rbt_teststart, &Tf_loko::rbt_testvo, 1, {5, 5, 9, 14, 5, 8, 12},
       "6 6 9 14 6 8 12", "6VL"},
      {"backward maximum lowered below its average", &Tf_loko::rbt_testmax, &Tf_loko::rbt_testac, -1,
       {2, 5, 9, 14, 4, 8, 8}, "2 5 9 14 4 7 7", "7AL"},
      {"maximum stays at the step count", &Tf_loko::rbt_testmax, &Tf_loko::rbt_testvo, 1, {2, 5, 9, 28, 4, 8, 12},
       "2 5 9 28 4 8 12", "28VL"},
      {"start stays at step 1", &Tf_loko::rbt_teststart, &Tf_loko::rbt_testvo, -1, {1, 5, 9, 14, 4, 8, 12},
       "1 5 9 14 4 8 12", "1VL"},
  };
  Open(u_systemen::kIntellibox);
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const auto& v = g.voor;
    // One window serves all cases, so every case sets all seven values again.
    Stappen(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    (venster->*g.kolom)->setChecked(true);
    (venster->*g.waarde)->setChecked(true);
    // The change buttons work while a step is being tested.
    venster->but_testsnelheid->click();
    ASSERT_TRUE(venster->spn_verandersnel->isEnabled());
    // The start of the test has already sent a step; dropping it leaves just the command caused by
    // the change button.
    gezonden.clear();
    (g.delta > 0 ? venster->but_verandersnelop : venster->but_verandersnelneer)->click();
    EXPECT_EQ(Waarden(), g.na);
    EXPECT_EQ(gezonden, std::vector<std::string>{g.gezonden});
    EXPECT_TRUE(venster->TestLoopt());
    // Ends the test, so that the next case starts with the test button enabled.
    venster->but_stoploc->click();
  }
}

// Without backward values the direction is kept by the window and turned with the reverse button.
// Some systems also need a reverse command sent to the locomotive, which the counter shows.
TEST_F(TestritTest, ReversingTurnsTheTestDirection) {
  struct Geval {
    const char* naam;
    uint8_t systeem;
    int keerCommando;
  };
  const Geval gevallen[] = {
      {"Intellibox: only the direction", u_systemen::kIntellibox, 0},
      {"Marklin: the reverse command too", u_systemen::kMarklin, 1},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Open(g.systeem);
    // No backward values are given, a condition for the reverse button to be enabled.
    Stappen(2, 5, 9, 12);
    keren = 0;
    ASSERT_TRUE(venster->but_keerloc->isEnabled());
    venster->but_keerloc->click();
    EXPECT_EQ(keren, g.keerCommando);
    // Nothing drives yet, so the label shows step 0, but already with the new direction.
    EXPECT_EQ(Label(), " Snelheid: 0 achteruit");
    gezonden.clear();
    venster->but_testsnelheid->click();
    // The minimum is still the chosen value, and backward shares the forward minimum of 5, so only
    // the direction differs from a forward test.
    EXPECT_EQ(gezonden, std::vector<std::string>{"5AL"});
    EXPECT_FALSE(venster->but_keerloc->isEnabled()) << "not while a test runs";
    venster->but_stoploc->click();
    // With backward values of their own the column decides and reversing is off.
    venster->chk_achteruit->click();
    EXPECT_FALSE(venster->but_keerloc->isEnabled());
    delete venster->Kader();
    venster = nullptr;
  }
}

// As long as the box for own backward values is clear, the backward boxes are read-only copies.
// Ticking it cuts the link, and clearing it copies the forward values over them again.
TEST_F(TestritTest, BackwardStepsFollowAndTheFormatBoundsThem) {
  Open(u_systemen::kIntellibox);
  // The page says when it does not apply.
  EXPECT_FALSE(venster->lbl_stappenniet->isVisibleTo(venster->tab_eigenschap));
  venster->rbt_sneltreintype->click();
  EXPECT_TRUE(venster->lbl_stappenniet->isVisibleTo(venster->tab_eigenschap));
  venster->rbt_snelloco->click();
  Stappen(2, 5, 9, 20);
  EXPECT_EQ(Waarden(), "2 5 9 20 5 9 20");
  EXPECT_TRUE(venster->spn_maxsnlhdac->isReadOnly());
  venster->spn_gemsnlhdvo->setValue(11);
  EXPECT_EQ(venster->spn_gemsnlhdac->value(), 11);
  // A format of fewer steps lowers the higher values.
  venster->cmb_stap->setCurrentIndex(venster->cmb_stap->findData("14"));
  // Format "14" cuts both maximums from 20 to 14; the average of 11 fits and stays.
  EXPECT_EQ(Waarden(), "2 5 11 14 5 11 14");
  // Own backward values stay their own, and go when the box is cleared.
  venster->chk_achteruit->click();
  EXPECT_FALSE(venster->spn_maxsnlhdac->isReadOnly());
  venster->spn_maxsnlhdac->setValue(12);
  // The forward maximum changes while the link is cut, so the backward 12 must survive. Clearing
  // the box afterwards replaces it with this 13.
  venster->spn_maxsnlhdvo->setValue(13);
  EXPECT_EQ(venster->spn_maxsnlhdac->value(), 12);
  venster->chk_achteruit->click();
  EXPECT_EQ(Waarden(), "2 5 11 13 5 11 13");
}

// On HCCM the step reaches the track through the block cards: HandTest marks a card that takes the
// test step. Starting a test sets the mark on ticked cards and removes it from the others,
// including one left over from earlier.
TEST_F(TestritTest, HccmTickedBlockCardsTakeTheTestStep) {
  u_varia::BlokSysteem = true;
  u_varrdn::TBezetmelder* kaart4 = Blokkaart(4);
  u_varrdn::TBezetmelder* kaart7 = Blokkaart(7);
  kaart4->HandTest = true;  // from an earlier test
  Open(u_systemen::kHccm);
  EXPECT_EQ(venster->pag_blokkaart->currentIndex(), 0);
  EXPECT_FALSE(venster->chk_lichtaansturen->isEnabled()) << "HCCM drives no light";
  ASSERT_EQ(venster->chk_blokken->count(), 2);
  EXPECT_EQ(venster->chk_blokken->item(0)->text(), "4");
  EXPECT_EQ(venster->chk_blokken->item(1)->text(), "7");
  Stappen(2, 5, 9, 12);
  // The argument is the row in the list, not the card number: row 1 is card 7.
  venster->chk_blokken->ZetAangevinkt(1, true);
  venster->but_testsnelheid->click();
  EXPECT_FALSE(kaart4->HandTest);
  EXPECT_TRUE(kaart7->HandTest);
  uint8_t stap = 0, richting = 9;
  // The chosen minimum of 5 forward is what the model passes on, with 1 for forward.
  ASSERT_TRUE(mdi->Model().GeefTestRit(stap, richting));
  EXPECT_EQ(stap, 5);
  EXPECT_EQ(richting, 1);
  // A card unticked while the test runs lets go at once.
  venster->chk_blokken->ZetAangevinkt(1, false);
  EXPECT_FALSE(kaart7->HandTest);
  venster->but_stoploc->click();
  EXPECT_FALSE(mdi->Model().GeefTestRit(stap, richting));
  // Without block control there are no cards to choose.
  delete venster->Kader();
  // Block control is switched off before the new editor opens, which then chooses page 2 and lists
  // no cards. Open puts the new window in venster, so the deleted one is not used again.
  u_varia::BlokSysteem = false;
  Open(u_systemen::kIntellibox);
  EXPECT_EQ(venster->pag_blokkaart->currentIndex(), 2);
  EXPECT_EQ(venster->chk_blokken->count(), 0);
  EXPECT_TRUE(venster->chk_lichtaansturen->isEnabled());
}

// The text "5,6,7|8,0,9" becomes a chain in which each card is linked to the one before it. The 0
// is skipped, so 9 follows 8, and the first card after the bar is linked the other way round
// ("andersom").
TEST_F(TestritTest, DinamoTestTrackLinksTheCardsAndLetsTheFirstGo) {
  u_varia::BlokSysteem = true;
  u_varia::DinVersie = 30;
  u_varia::DinBlokkaarten = "5,6,7|8,0,9";
  u_lok::ZetCentraleDiensten(&kaarten);
  Open(u_systemen::kDinamo, "DD");
  EXPECT_EQ(venster->pag_blokkaart->currentIndex(), 1);
  Stappen(2, 5, 9, 14);
  venster->chk_dintestkaarten->click();
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  EXPECT_EQ(kaarten.log, (std::vector<std::string>{"koppel 6>5 gelijk", "koppel 7>6 gelijk", "koppel 8>7 andersom",
                                                   "koppel 9>8 gelijk"}));
  // Normal operation is blocked for as long as the test track is on.
  EXPECT_TRUE(mdi->BedieningGeblokkeerd);
  venster->but_testsnelheid->click();
  EXPECT_EQ(gezonden, std::vector<std::string>{"5VL"});
  // Switched off while the locomotive drives: it stops first.
  kaarten.log.clear();
  gezonden.clear();
  venster->chk_dintestkaarten->click();
  // The stop has to come while the cards are still linked. After that, letting card 5 go, the head
  // of the chain, is the one unlink call made.
  EXPECT_EQ(gezonden, std::vector<std::string>{"0V"});
  EXPECT_EQ(kaarten.log, std::vector<std::string>{"ontkoppel 5/1"});
  EXPECT_FALSE(mdi->BedieningGeblokkeerd);
  EXPECT_FALSE(venster->TestLoopt());

  // Leaving the edit switches the track off.
  venster->chk_dintestkaarten->click();
  kaarten.log.clear();
  // Cancelling clears the box by itself and runs the same release, so normal operation is not left
  // blocked.
  venster->ZetStatus(u_f_childini::kStatusAnnuleren);
  EXPECT_FALSE(venster->chk_dintestkaarten->isChecked());
  EXPECT_EQ(kaarten.log, std::vector<std::string>{"ontkoppel 5/1"});
  EXPECT_FALSE(mdi->BedieningGeblokkeerd);
}

// A refusal shows one message, unticks the box again and links nothing, so the next click is once
// more an attempt to switch on.
TEST_F(TestritTest, DinamoTestTrackRefusals) {
  u_varia::BlokSysteem = true;
  u_varia::DinVersie = 30;
  u_lok::ZetCentraleDiensten(&kaarten);
  Open(u_systemen::kDinamo, "DD");
  struct Geval {
    const char* naam;
    const char* kaartenTekst;
    bool bruikbaar;
    const char* melding;
  };
  // A bar on its own holds no card numbers and counts as empty. In the second case the cards are
  // fine, but ma_centrale is disabled although it is still checked.
  const Geval gevallen[] = {
      {"no test cards", "|", true,
       "Bij DINAMO moet ook zijn aangegeven welke blokkaarten aangestuurd moeten worden tijdens het testen van de "
       "snelheid. Deze blokkaarten moet je invullen bij \"instellingen per database\" in menu algemeen en dan kiezen "
       "voor \"speciaal digitaal systeem\"!"},
      {"trains still running", "5,6", false, "Centrale eenheid staat niet aan of er rijden nog andere treinen!"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_varia::DinBlokkaarten = g.kaartenTekst;
    mdi->ma_centrale->setEnabled(g.bruikbaar);
    vanger.berichten.clear();
    venster->chk_dintestkaarten->click();
    ASSERT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
    EXPECT_EQ(vanger.berichten[0].tekst, g.melding);
    EXPECT_FALSE(venster->chk_dintestkaarten->isChecked());
    EXPECT_TRUE(kaarten.log.empty());
    EXPECT_FALSE(mdi->BedieningGeblokkeerd);
    // Enabled again, so that a following case is refused only for its own reason.
    mdi->ma_centrale->setEnabled(true);
  }
}

// With the analogue format the speed table translates program steps to DINAMO steps. The test
// picks the minimum, program step 5, finds 40 in the table and sends that.
TEST_F(TestritTest, DinamoAnalogueSendsTheDinamoStepOfTheTable) {
  u_varia::BlokSysteem = true;
  u_varia::DinVersie = 30;
  u_varia::DinBlokkaarten = "5";
  u_lok::ZetCentraleDiensten(&kaarten);
  Open(u_systemen::kDinamo, "DA");
  // Program step 5 drives at DINAMO step 40.
  venster->spn_sneldig->setValue(5);
  venster->spn_snelkmpu->setValue(40);
  Stappen(2, 5, 9, 14);
  venster->chk_dintestkaarten->click();
  venster->but_testsnelheid->click();
  EXPECT_EQ(gezonden, std::vector<std::string>{"40VL"});
  // The label shows both numbers, the program step and the DINAMO step it stands for.
  EXPECT_EQ(Label(), " Snelheid: 5(=40) vooruit");
  uint8_t stap = 0, richting = 0;
  // The window reports the translated step, so whoever asks for the test run gets 40 and must not
  // translate it again.
  ASSERT_TRUE(venster->GeefTestRit(stap, richting));
  EXPECT_EQ(stap, 40);
}

}  // namespace
