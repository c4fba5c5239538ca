// The hardware test window without a command station: when it may open,
// what its pages do with their controls, the feedback pages fed with reports
// (also values no page can show), the locomotive page's data for the block
// cards and its address search, and the window going with the track diagram.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "../app/mdihulp.h"
#include "../layoutwin/baovhulp.h"
#include "U_basis.h"
#include "Wissels.h"
#include "u_f_test.h"
#include "u_loopstatistiek.h"
#include "u_systemen.h"
#include "u_sleep.h"
#include "u_testvenster.h"
#include "u_varrdn_bezet.h"

using u_f_test::Tf_test;

namespace {

// The settings the window reads, put back afterwards.
struct TvInstellingen {
  // The initialisers copy the globals when the object is made. As a fixture member that happens
  // before SetUp and the test body, so the values kept are the ones from before any change.
  bool edits = u_varia::S88IsEdits, naamOud = u_varia::BztNaamOld, blok = u_varia::BlokSysteem;
  int wisInterval = u_varia::WisInterval, wisWacht = u_varia::WisWachtTijd;
  ~TvInstellingen() {
    u_varia::S88IsEdits = edits;
    u_varia::BztNaamOld = naamOud;
    u_varia::BlokSysteem = blok;
    u_varia::WisInterval = wisInterval;
    u_varia::WisWachtTijd = wisWacht;
  }
};

// The main window's report seam and its question, for the tests.
class TvMdi : public u_f_mdi::Tf_mdi {
 public:
  using Tf_mdi::IsTestVensterOpen;
  using Tf_mdi::TestVensterMelding;
};

// A main window whose communication counts as on, in test mode: the window
// opens without a port.
class TvVensterTest : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  // Declared before mdi, so it is destroyed after it: the settings return only when the main
  // window is gone.
  TvInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  std::unique_ptr<TvMdi> mdi;

  void SetUp() override {
    // Registration comes first: it links the test window to the main window, whose menu action
    // opens it in Open.
    u_f_test::RegistreerTestVenster();
    mdi = std::make_unique<TvMdi>();
    mdi->BaanGeladen = true;
  }
  void TearDown() override {
    // The test window goes while the main window still exists. Where a test has already closed it
    // the pointer is null, and deleting null does nothing.
    delete u_varia::TestVenster.data();
    mdi.reset();
  }
  // Sets every global the opening depends on and then takes the same way in as the user, the menu
  // action. The result is null when the window was refused or is not a Tf_test, so callers check
  // it first.
  Tf_test* Open(uint8_t Systeem = u_systemen::kSelectrix) {
    u_varia::BztNaamOld = false;
    // Starts each test from one stored module, so a count stored by an earlier test has no
    // influence.
    U_basis::SchrijfInstelling("TestWin", "S88aant", 1);
    u_varia::DigitaalSysteem = Systeem;
    u_varia::IngesteldDigitaalSysteem = Systeem;
    u_varia::TestModus = true;
    mdi->ma_centrale->setChecked(true);
    mdi->ma_testClick();
    return qobject_cast<Tf_test*>(u_varia::TestVenster.data());
  }
  static void Pagina(Tf_test* v, int p) { v->PageControl1->setCurrentIndex(p); }
  // The kind of the decoder page by its code.
  static void KiesSoort(Tf_test* v, const std::string& Code) {
    std::vector<std::string> codes;
    U_basis::AlleFunctieDecPerDigsys(false, nullptr, &codes, false);
    for (size_t i = 0; i < codes.size(); ++i)
      if (codes[i] == Code) v->cmb_funcsoort->setCurrentIndex(static_cast<int>(i));
    ASSERT_EQ(v->GeefDecoderSoort(), Code);
  }
  // A lit input is known only by its background, the highlight colour of the application palette.
  static bool Licht(QLabel* l) {
    return l->palette().color(QPalette::Window) == QApplication::palette().color(QPalette::Highlight);
  }
};

}  // namespace

// ---- Opening ----

TEST_F(TvVensterTest, OpensOnlyWhileTheCommunicationRunsAndNothingElseStandsInTheWay) {
  const std::string waarschuwing = "Dit programma kan alleen worden gestart als de centrale eenheid aan staat";
  struct Geval {
    const char* naam;
    bool aan;
    bool zonderComm;
    uint8_t poort;
    bool testModus;
    int rijdend;
    bool open;
    std::string tekst;
  };
  // Each refused case differs from the last, accepted one in the field its name points at. A
  // running train gives the same text as a station that is off.
  const std::vector<Geval> gevallen = {
      {"communication off", false, false, 7, false, 0, false, waarschuwing},
      {"test without communication", true, true, 7, false, 0, false,
       "Dit programma kan niet worden gestart; in globale instellingen is optie \"Testen zonder communicatie\" "
       "geactiveerd."},
      {"port Testen", true, false, 0, false, 0, false,
       "Dit programma kan niet worden gestart; in instellingen per database is bij poortnummer \"Testen\" "
       "geselecteerd."},
      {"a train runs", true, false, 7, false, 1, false, waarschuwing},
      {"test start option skips the port checks", true, false, 0, true, 0, true, ""},
      {"a real port", true, false, 7, false, 0, true, ""},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Messages of the previous case, such as the question asked on closing, would otherwise be
    // found by the checks of this one.
    vanger.berichten.clear();
    u_varia::CommPort = g.poort;
    u_varia::NoCommPrt = g.zonderComm;
    u_varia::TestModus = g.testModus;
    mdi->Loopstatistiek().AantalRijdend = g.rijdend;
    mdi->ma_centrale->setChecked(g.aan);
    mdi->ma_testClick();
    EXPECT_EQ(mdi->IsTestVensterOpen(), g.open);
    if (g.tekst.empty())
      EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
    else
      EXPECT_TRUE(vanger.Bevat(g.tekst)) << vanger.Teksten();
    // Only the accepted cases get here. The window is closed again, because the next request would
    // be refused while one is open.
    if (auto* v = qobject_cast<Tf_test*>(u_varia::TestVenster.data())) {
      EXPECT_TRUE(mdi->BedieningGeblokkeerd);
      // The answer is queued before close(), which asks its question at once and waits for no
      // user.
      vanger.antwoorden.push_back(platform::mrNo);
      v->close();
      QCoreApplication::processEvents();
      EXPECT_FALSE(mdi->IsTestVensterOpen());
      EXPECT_FALSE(mdi->BedieningGeblokkeerd);
    }
  }
}

TEST_F(TvVensterTest, ASecondRequestOpensNoSecondWindowAndClosingAsksAndUnlocks) {
  Tf_test* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->windowTitle(), "Testprogramma");
  // With a real port set, the open window itself is the only reason left to refuse the second
  // request.
  u_varia::CommPort = 7;
  mdi->ma_testClick();
  EXPECT_EQ(u_varia::TestVenster.data(), v);
  EXPECT_EQ(mdi->findChildren<Tf_test*>().size(), 1u);
  EXPECT_TRUE(vanger.Bevat("Dit programma kan alleen worden gestart")) << vanger.Teksten();

  vanger.berichten.clear();
  vanger.antwoorden.push_back(platform::mrNo);
  // This pointer turns null only when the object is really destroyed, which is later than the
  // moment the main window lets go of it.
  QPointer<Tf_test> weg(v);
  v->close();
  QCoreApplication::processEvents();
  EXPECT_TRUE(vanger.Bevat("Wil je de stand van de wissels en seinen nu initialiseren op je baan?"));
  EXPECT_EQ(u_varia::TestVenster.data(), nullptr);
  EXPECT_FALSE(mdi->BedieningGeblokkeerd);
  // Qt holds back a deferred delete during a plain processEvents() call, so it is delivered
  // explicitly here. Before this line the window is closed but can still exist.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(weg.isNull());
}

// ---- Pages ----

TEST_F(TvVensterTest, AnActiveStepTestHoldsThePageAndEachPageSetsItsHelpContext) {
  Tf_test* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->HelpContext(), 48500);
  v->rbt_alltest->click();
  // No element on an empty diagram: the test cannot be started.
  EXPECT_FALSE(v->chk_test->isEnabled());
  // Switched on by hand, because the test needs the active state and not an element to step
  // through.
  v->chk_test->setEnabled(true);
  v->chk_test->setChecked(true);
  Pagina(v, u_f_test::kFunctiedec);
  // The page change is turned back: the index is at the general page again and the message gives
  // the reason.
  EXPECT_EQ(v->PageControl1->currentIndex(), u_f_test::kAlgemeen);
  EXPECT_TRUE(vanger.Bevat("Het onderdeel \"test alle onderdelen\" is nog actief.")) << vanger.Teksten();
  v->chk_test->setChecked(false);
  // The general page comes last because it is the current one: starting with it would change no
  // page and so prove nothing.
  const std::vector<std::pair<int, int>> contexten = {{u_f_test::kLocomotief, 48600},
                                                      {u_f_test::kFunctiedec, 48700},
                                                      {u_f_test::kBezetmelders, 48800},
                                                      {u_f_test::kAlgemeen, 48500}};
  for (auto [pagina, context] : contexten) {
    Pagina(v, pagina);
    EXPECT_EQ(v->PageControl1->currentIndex(), pagina);
    EXPECT_EQ(v->HelpContext(), context);
  }
}

TEST_F(TvVensterTest, SystemsWithoutALocoPageHideIt) {
  struct Geval {
    uint8_t systeem;
    bool lok;
  };
  const std::vector<Geval> gevallen = {{u_systemen::kSelectrix, true},
                                       {u_systemen::kLenz, true},
                                       {u_systemen::kEcos, false},
                                       {u_systemen::kMassoth, false}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(static_cast<int>(g.systeem));
    Tf_test* v = Open(g.systeem);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->PageControl1->isTabVisible(u_f_test::kLocomotief), g.lok);
    vanger.antwoorden.push_back(platform::mrNo);
    // Open can make a new window for the next system only after this one is gone, so it is deleted
    // inside the loop.
    delete v;
  }
  EXPECT_FALSE(vanger.Bevat("aanvullen")) << vanger.Teksten();
}

TEST_F(TvVensterTest, APauseOfZeroStopsTheStepTimer) {
  Tf_test* v = Open();
  ASSERT_NE(v, nullptr);
  v->rbt_alltest->click();
  v->chk_test->setEnabled(true);
  v->chk_test->setChecked(true);
  // setChecked() emits no clicked signal, so the click handler is called by hand; it is what
  // starts the timer.
  v->chk_testClick();
  EXPECT_TRUE(v->tim_test->isActive());
  v->spn_pauze->setValue(0.0);
  EXPECT_FALSE(v->tim_test->isActive());
  // A pause above zero starts the timer again without a new click: 0.5 seconds becomes an interval
  // of 500 ms.
  v->spn_pauze->setValue(0.5);
  EXPECT_TRUE(v->tim_test->isActive());
  EXPECT_EQ(v->tim_test->interval(), 500);
}

TEST_F(TvVensterTest, EachDecoderKindGetsItsRanges) {
  struct Geval {
    uint8_t systeem;
    const char* code;
    int uitgangMin, uitgangMax;
    bool decoder;
    bool elektuur;
  };
  // The Selectrix kinds work with a decoder address and a small output range. The other two number
  // their outputs straight through, so their address field is disabled and stands at 0.
  const std::vector<Geval> gevallen = {
      {u_systemen::kSelectrix, "W", 1, 63, true, false},
      {u_systemen::kSelectrix, "F", 1, 8, true, false},
      {u_systemen::kIntellibox, "WM", 1, 2048, false, false},
      {u_systemen::kMarklin, "WM", 1, 256, false, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::string(g.code) + " on " + std::to_string(g.systeem));
    Tf_test* v = Open(g.systeem);
    ASSERT_NE(v, nullptr);
    Pagina(v, u_f_test::kFunctiedec);
    KiesSoort(v, g.code);
    EXPECT_EQ(v->spn_nummer->minimum(), g.uitgangMin);
    EXPECT_EQ(v->spn_nummer->maximum(), g.uitgangMax);
    EXPECT_EQ(v->spn_adres->isEnabled(), g.decoder);
    if (!g.decoder) EXPECT_EQ(v->spn_adres->value(), 0);
    EXPECT_EQ(v->chk_ddwelektuur->isEnabled(), g.elektuur);
    // Choosing a kind leaves the page in manual mode, where the direction buttons can be used.
    EXPECT_TRUE(v->rbt_handmatig->isChecked());
    EXPECT_TRUE(v->but_rechtdoor->isEnabled());
    vanger.antwoorden.push_back(platform::mrNo);
    delete v;
  }
}

TEST_F(TvVensterTest, RepeatingLocksTheKindListAndAlternatesWhileTheTimerRuns) {
  Tf_test* v = Open();
  ASSERT_NE(v, nullptr);
  Pagina(v, u_f_test::kFunctiedec);
  KiesSoort(v, "W");
  // While a repeat runs the kind may not change under it, and the buttons for single presses are
  // locked too.
  v->rbt_hwisselend->click();
  EXPECT_FALSE(v->cmb_funcsoort->isEnabled());
  EXPECT_FALSE(v->but_rechtdoor->isEnabled());
  // The first repeat is due at once, the next a second after a press.
  v->tim_testTimer();
  // An open pulse end means the output was pressed and its release is still to come.
  EXPECT_TRUE(v->IsPulsEindeOpen());
  // The test clock moves instead of waiting. After 300 ms the tick only releases the output; it
  // starts no new press.
  LopendeKlok::Verder(300);
  v->tim_testTimer();
  EXPECT_FALSE(v->IsPulsEindeOpen());
  // Now 300 + 800 = 1100 ms have passed since the press, more than the second between two repeats,
  // so this tick presses again.
  LopendeKlok::Verder(800);
  v->tim_testTimer();
  EXPECT_TRUE(v->IsPulsEindeOpen());
  // Leaving for a page that switches the timer off: the repeat goes on.
  u_varia::DigitaalSysteem = u_systemen::kLenz;
  Pagina(v, u_f_test::kBezetmelders);
  // The repeat needs the timer, so the page change may not stop it, whatever the new page itself
  // would do.
  EXPECT_TRUE(v->tim_test->isActive());
  v->rbt_handmatig->click();
  EXPECT_TRUE(v->cmb_funcsoort->isEnabled());
}

// ---- Feedback pages ----

TEST_F(TvVensterTest, ReportsOutsideThePagesRangeAreIgnored) {
  Tf_test* v = Open(u_systemen::kIntellibox);
  ASSERT_NE(v, nullptr);
  Pagina(v, u_f_test::kBezetmelders);
  // Copies, not references: they hold the contents from before the reports and are compared after
  // every case.
  const std::string voor = v->BezetBuffer();
  const std::string hsiVoor = v->HsiBuffer();
  struct Geval {
    const char* bron;
    int d1, d2, d3;
  };
  // The IBPunt source packs its place in one number, module times 100 plus input: 117 is module 1
  // with input 17, one past the last, and 5 is module 0. The rows with INT_MAX need the range
  // check to come before any sum with the number, as doubling it no longer fits an int.
  const std::vector<Geval> gevallen = {
      {"IB", 0, 1, 1},          // module 0, as "0,1,1" reads
      {"IB", -3, 1, 1},         // a negative module
      {"IB", INT_MAX, 1, 1},    // a module near 2^31
      {"Ecos", 129, 1, 1},      // beyond the largest module count
      {"IBPunt", 117, 1, 0},    // input 17
      {"IBPunt", 100, 1, 0},    // input 0
      {"IBPunt", 5, 1, 0},      // module 0
      {"Lenz", 0, 1, 15},       // address 0
      {"Lenz", 129, 1, 15},     // beyond the Lenz addresses
      {"Massoth", 1, 9, 1},     // bit 9
      {"Massoth", 1, 0, 1},     // bit 0
      {"Massoth", 0, 1, 1},     // address 0
      {"Dinamo", 0, 1, 0},      // input 0
      {"Dinamo", INT_MAX, 1, 0},
      {"EditsPro", 0, 255, 0},
      {"Selectrix", 127, 255, 0},
      {"HSI88", 0, 1, 1},
      {"HSI88", INT_MAX, 1, 1},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::string(g.bron) + " " + std::to_string(g.d1) + "," + std::to_string(g.d2));
    // The reports take the main window's route, as real ones do, so the check on the way in is
    // tested as well.
    mdi->TestVensterMelding(g.bron, g.d1, g.d2, g.d3);
    EXPECT_EQ(v->BezetBuffer(), voor);
    EXPECT_EQ(v->HsiBuffer(), hsiVoor);
  }
}

TEST_F(TvVensterTest, ReportsLightTheirInputsInTheSystemsBitOrder) {
  Tf_test* v = Open(u_systemen::kIntellibox);
  ASSERT_NE(v, nullptr);
  Pagina(v, u_f_test::kBezetmelders);
  // Eight modules of 16 inputs fit on a page: 8 x 16 = 128 labels.
  ASSERT_EQ(v->lbl_bztnr.size(), 128u);
  EXPECT_EQ(v->lbl_bztnr[0]->text(), "1.01");
  EXPECT_EQ(v->lbl_bztnr[15]->text(), "1.16");

  // Module 1 through the main window: the Intellibox (P50X) shows the most
  // significant bit first while the EDiTS order is off.
  mdi->TestVensterMelding("IB", 1, 0x80, 0x01);
  // Stops the test before the buffer is indexed if it is too short.
  ASSERT_GE(v->BezetBuffer().size(), 2u);
  EXPECT_EQ(static_cast<uint8_t>(v->BezetBuffer()[0]), 0x80);
  EXPECT_TRUE(Licht(v->lbl_bztnr[0]));
  EXPECT_FALSE(Licht(v->lbl_bztnr[7]));
  EXPECT_TRUE(Licht(v->lbl_bztnr[15]));
  EXPECT_FALSE(Licht(v->lbl_bztnr[8]));

  // A single point: input 3 of module 1 is bit 2 of the first byte.
  mdi->TestVensterMelding("IBPunt", 103, 1, 0);
  EXPECT_EQ(static_cast<uint8_t>(v->BezetBuffer()[0]), 0x84);
  // Input 9 is bit 0 of the second byte; switched off again.
  mdi->TestVensterMelding("IBPunt", 109, 0, 0);
  EXPECT_EQ(static_cast<uint8_t>(v->BezetBuffer()[1]), 0x00);
  // Module 4 extends the buffer to its bytes, the others stay.
  mdi->TestVensterMelding("IB", 4, 0x11, 0x22);
  ASSERT_EQ(v->BezetBuffer().size(), 8u);
  EXPECT_EQ(static_cast<uint8_t>(v->BezetBuffer()[6]), 0x11);
  EXPECT_EQ(static_cast<uint8_t>(v->BezetBuffer()[0]), 0x84);
}

TEST_F(TvVensterTest, LenzAndMassothReportsFillTheirAddressBytes) {
  Tf_test* v = Open(u_systemen::kLenz);
  ASSERT_NE(v, nullptr);
  Pagina(v, u_f_test::kBezetmelders);
  EXPECT_EQ(v->lbl_bztnr[0]->text(), "1.1");
  // Addresses have eight inputs here, so label 9 is the second input of address 2.
  EXPECT_EQ(v->lbl_bztnr[9]->text(), "2.2");
  // Address 2: low nibble 5, high nibble 0xA; least significant bit first.
  mdi->TestVensterMelding("Lenz", 2, 1, 5);
  mdi->TestVensterMelding("Lenz", 2, 2, 0xA);
  EXPECT_EQ(static_cast<uint8_t>(v->BezetBuffer()[1]), 0xA5);
  // 0xA5 is 1010 0101 in bits. Read from the least significant bit, input 1 is on, input 2 off and
  // input 8 on: labels 8, 9 and 15.
  EXPECT_TRUE(Licht(v->lbl_bztnr[8]));
  EXPECT_FALSE(Licht(v->lbl_bztnr[9]));
  EXPECT_TRUE(Licht(v->lbl_bztnr[15]));
  // Massoth: address 3, bit 8.
  mdi->TestVensterMelding("Massoth", 3, 8, 1);
  EXPECT_EQ(static_cast<uint8_t>(v->BezetBuffer()[2]), 0x80);
}

TEST_F(TvVensterTest, HccmBlockCardAnswersShowTheirSectionsOrNoData) {
  u_varia::BlokSysteem = true;
  Tf_test* v = Open(u_systemen::kHccm);
  ASSERT_NE(v, nullptr);
  Pagina(v, u_f_test::kBezetmelders);
  // Cards count from 0 and have four sections each, so label 5 is card 1, section 2.
  EXPECT_EQ(v->lbl_bztnr[0]->text(), "0.1");
  EXPECT_EQ(v->lbl_bztnr[5]->text(), "1.2");
  // Card 0 answers through the feedback module's seam: sections 1 and 3; card
  // 2 with the alarm bit; card 1 and numbers beyond the list give nothing.
  u_varrdn::TBezetmelder kaart;
  kaart.Nummer = 0;
  // 0x05 has bits 0 and 2 set, which are sections 1 and 3.
  mdi->Model().ToonBlokkaartAntwoord(&kaart, std::string(1, '\x05'));
  kaart.Nummer = 2;
  // 0x11 is the alarm bit 0x10 together with section 1. The alarm wins: all four labels of the
  // card, 8 to 11, turn red.
  mdi->Model().ToonBlokkaartAntwoord(&kaart, std::string(1, '\x11'));
  kaart.Nummer = 500;
  mdi->Model().ToonBlokkaartAntwoord(&kaart, std::string(1, '\x0F'));
  // The labels are checked after a timer tick, called by hand so the test does not have to wait
  // for it.
  v->tim_testTimer();
  EXPECT_TRUE(Licht(v->lbl_bztnr[0]));
  EXPECT_FALSE(Licht(v->lbl_bztnr[1]));
  EXPECT_TRUE(Licht(v->lbl_bztnr[2]));
  // Card 1 never answered. A dash replaces its caption and the number moves to the tooltip, so the
  // label can still be identified.
  EXPECT_EQ(v->lbl_bztnr[4]->text(), "-");
  EXPECT_EQ(v->lbl_bztnr[4]->toolTip(), "1.1");
  for (int k = 8; k < 12; ++k) EXPECT_EQ(v->lbl_bztnr[k]->palette().color(QPalette::Window), QColor(Qt::red)) << k;
}

TEST_F(TvVensterTest, AChosenModuleCountIsStoredAndScrolls) {
  Tf_test* v = Open(u_systemen::kIntellibox);
  ASSERT_NE(v, nullptr);
  Pagina(v, u_f_test::kBezetmelders);
  EXPECT_TRUE(v->spn_s88aant->isEnabled());
  v->spn_s88aant->setValue(12);
  EXPECT_EQ(U_basis::LeesInstelling("TestWin", "S88aant", 0), 12);
  EXPECT_TRUE(v->scb_s88aant->isEnabled());
  // Eight modules are visible at once, so with twelve the bar runs from 0 to 12 - 8 = 4.
  EXPECT_EQ(v->scb_s88aant->maximum(), 4);
  v->scb_s88aant->setValue(4);
  // At position 4 the page shows modules 5 to 12, and the last label is still in use.
  EXPECT_EQ(v->lbl_bztnr[0]->text(), "5.01");
  EXPECT_FALSE(v->lbl_bztnr[127]->isHidden());
  v->spn_s88aant->setValue(3);
  EXPECT_FALSE(v->scb_s88aant->isEnabled());
  // Three modules fit on the page, so the bar is locked and its earlier position no longer counts:
  // the page starts at module 1 again.
  EXPECT_EQ(v->lbl_bztnr[0]->text(), "1.01");
  // Three modules use 3 x 16 = 48 labels, 0 to 47; label 48 is the first one hidden.
  EXPECT_TRUE(v->lbl_bztnr[48]->isHidden());
}

TEST_F(TvVensterTest, SoundMarksFollowTheCaptionAndShowOnAFreeLabel) {
  Tf_test* v = Open(u_systemen::kIntellibox);
  ASSERT_NE(v, nullptr);
  Pagina(v, u_f_test::kBezetmelders);
  v->spn_s88aant->setValue(12);
  // The bar stood at its end and moved to the new end.
  EXPECT_EQ(v->scb_s88aant->value(), 4);
  // The mark below is meant for module 1, so the page first goes back to the start.
  v->scb_s88aant->setValue(0);
  QLabel* label = v->lbl_bztnr[2];
  ASSERT_EQ(label->text(), "1.03");
  const QColor vrij = QApplication::palette().color(QPalette::Button);
  const QColor gemarkeerd = QApplication::palette().color(QPalette::Light);
  // A report with nothing occupied gives the label its free colour, on which a mark can be seen.
  mdi->TestVensterMelding("IB", 1, 0, 0);
  EXPECT_EQ(label->palette().color(QPalette::Window), vrij);
  v->pop_bzt_soundClick(label, false);
  EXPECT_EQ(v->GeluidMarken(false), "1.03");
  EXPECT_EQ(label->palette().color(QPalette::Window), gemarkeerd);
  EXPECT_EQ(v->lbl_bztnr[3]->palette().color(QPalette::Window), vrij);
  // The mark stays with the input when the page scrolls.
  v->scb_s88aant->setValue(1);
  EXPECT_EQ(v->lbl_bztnr[2]->text(), "2.03");
  EXPECT_EQ(v->GeluidMarken(false), "1.03");
  v->scb_s88aant->setValue(0);
  // Once more on the same caption takes the mark away; "all" empties.
  v->pop_bzt_soundClick(label, false);
  EXPECT_EQ(v->GeluidMarken(false), "");
  v->pop_bzt_soundClick(label, false);
  v->pop_bzt_soundClick(v->lbl_bztnr[4], false);
  EXPECT_EQ(v->GeluidMarken(false), "1.03|1.05");
  v->pop_bzt_sound_allClick(false);
  EXPECT_EQ(v->GeluidMarken(false), "");
  EXPECT_EQ(label->palette().color(QPalette::Window), vrij);
}

TEST(TvDinamoDialoog, TheRangesAreCaptionedAndChosenByNumber) {
  u_f_test::Tf_tesd d;
  EXPECT_EQ(d.windowTitle(), "DINAMO initialisatie range RM-H");
  EXPECT_EQ(d.chk_cd[0]->text(), "RM-H 01 (range 0001-0128)");
  // Each box covers 128 inputs: box 16 starts at 15 x 128 + 1 = 1921 and ends at 16 x 128 = 2048.
  // Array positions count from 0, captions and object names from 1.
  EXPECT_EQ(d.chk_cd[15]->text(), "RM-H 16 (range 1921-2048)");
  EXPECT_EQ(d.chk_cd[15]->objectName(), "chk_cd16");
  // The order of the numbers in the text does not matter: they come back in ascending order.
  d.ZetKeuze("3,1,16");
  EXPECT_TRUE(d.chk_cd[0]->isChecked());
  EXPECT_FALSE(d.chk_cd[1]->isChecked());
  EXPECT_TRUE(d.chk_cd[2]->isChecked());
  EXPECT_EQ(d.GeefKeuze(), "1,3,16");
  d.ZetKeuze("");
  EXPECT_EQ(d.GeefKeuze(), "");
}

// ---- Locomotive page ----

TEST_F(TvVensterTest, BlockCardsTakeThePagesDataOnlyWhereItIsMeant) {
  Tf_test* v = Open();
  ASSERT_NE(v, nullptr);
  // Speed, light and direction all get a value that differs from the rest state, so data from the
  // page cannot be mistaken for the answer "nothing".
  v->trb_locsnelheid->setValue(7);
  v->chk_loclicht->setChecked(true);
  v->rbt_locachteruit->setChecked(true);
  struct Geval {
    const char* naam;
    int pagina;
    bool blokkaart;
    int adres;
    bool resultaat;
    int snelheid;
  };
  // Without the tick box every card gets the page's speed. With it only the chosen card, 0, does;
  // any other gets 0. The result is false in both ticked cases, so it does not tell whether the
  // card was meant.
  const std::vector<Geval> gevallen = {
      {"other page", u_f_test::kAlgemeen, false, 3, true, 0},
      {"all cards", u_f_test::kLocomotief, false, 3, true, 7},
      {"its own card", u_f_test::kLocomotief, true, 0, false, 7},
      {"another card", u_f_test::kLocomotief, true, 3, false, 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Pagina(v, g.pagina);
    v->chk_locblokkaart->setChecked(g.blokkaart);
    // -1 is no speed the function returns, so a result left unwritten is noticed.
    int snelheid = -1;
    bool vooruit = false, licht = false;
    EXPECT_EQ(v->GeefBlokkaartRijData(g.adres, snelheid, vooruit, licht), g.resultaat);
    EXPECT_EQ(snelheid, g.snelheid);
    // Where the page's data is not meant for the card, the answer is a full rest state: speed 0,
    // forward and light off.
    EXPECT_EQ(vooruit, g.snelheid == 0);
    EXPECT_EQ(licht, g.snelheid != 0);
  }
}

TEST_F(TvVensterTest, TheBlockCardSeamIsTrueWhileTheWindowIsOpen) {
  u_varrdn::TBezetmelder kaart;
  kaart.Nummer = 5;
  // Each start value is the opposite of what the open window must fill in below.
  uint8_t stap = 9, richting = 0, licht = 1;
  EXPECT_FALSE(mdi->Model().GeefBlokkaartTest(&kaart, stap, richting, licht));
  Tf_test* v = Open(u_systemen::kHccm);
  ASSERT_NE(v, nullptr);
  // Another page: the window still drives the cards, with nothing.
  v->chk_locblokkaart->setChecked(true);
  EXPECT_TRUE(mdi->Model().GeefBlokkaartTest(&kaart, stap, richting, licht));
  EXPECT_EQ(stap, 0);
  EXPECT_EQ(richting, 1);
  EXPECT_EQ(licht, 0);
}

TEST_F(TvVensterTest, AnAddressSearchDrivesEachAddressFourSecondsAndEnds) {
  Tf_test* v = Open();
  ASSERT_NE(v, nullptr);
  Pagina(v, u_f_test::kLocomotief);
  v->spn_locadresvan->setValue(3);
  v->spn_locadrestot->setValue(5);
  // Three addresses, 3 to 5, of four ticks each make the twelve ticks of the loop.
  v->but_startzoeklocadres->click();
  EXPECT_TRUE(v->IsZoekBezig());
  EXPECT_FALSE(v->but_startzoeklocadres->isEnabled());
  EXPECT_EQ(v->edt_locadres->text(), "3");
  for (int tik = 1; tik <= 12; ++tik) {
    // Checked before each tick, so the search may not end early: it is still busy before the
    // twelfth and done after it.
    EXPECT_TRUE(v->IsZoekBezig()) << tik;
    v->tim_loctestTimer();
  }
  EXPECT_FALSE(v->IsZoekBezig());
  EXPECT_EQ(v->edt_locadres->text(), "5");
  EXPECT_TRUE(v->but_startzoeklocadres->isEnabled());

  // "Stop zoeken" at address 4 ends after its four phases.
  v->but_startzoeklocadres->click();
  for (int tik = 0; tik < 4; ++tik) v->tim_loctestTimer();
  EXPECT_EQ(v->edt_locadres->text(), "4");
  // Stopping does not cut the address off: its remaining ticks are still run, so the last command
  // sent to a locomotive is not left halfway.
  v->but_stopzoeklocadres->click();
  for (int tik = 0; tik < 3; ++tik) v->tim_loctestTimer();
  EXPECT_TRUE(v->IsZoekBezig());
  v->tim_loctestTimer();
  EXPECT_FALSE(v->IsZoekBezig());
  // The field keeps the address where the search stopped instead of moving on to 5.
  EXPECT_EQ(v->edt_locadres->text(), "4");
}

TEST_F(TvVensterTest, TheKeypadDrivesTheSpeedBarAsAHandController) {
  Tf_test* v = Open();
  ASSERT_NE(v, nullptr);
  Pagina(v, u_f_test::kLocomotief);
  QSlider* bar = v->trb_locsnelheid;
  // The range and page step come from the bar itself, so the table does not depend on the system's
  // number of speed steps.
  const int max = bar->maximum(), pagina = bar->pageStep();
  // Makes sure the start values of the table, up to 10, fit the bar and that one step up is not
  // cut off.
  ASSERT_GT(max, 12);
  struct Geval {
    const char* naam;
    int voor;
    int toets;
    bool keypad;
    int na;
    bool verbruikt;
  };
  const std::vector<Geval> gevallen = {
      {"keypad 0 stops", 10, Qt::Key_0, true, 0, true},
      {"keypad 0 at rest does nothing", 0, Qt::Key_0, true, 0, true},
      {"Insert stops", 5, Qt::Key_Insert, false, 0, true},
      {"keypad 8 one faster", 5, Qt::Key_8, true, 6, true},
      {"keypad 6 one faster", 5, Qt::Key_6, true, 6, true},
      {"keypad 2 one slower", 5, Qt::Key_2, true, 4, true},
      {"keypad 4 while moving one slower", 5, Qt::Key_4, true, 4, true},
      {"keypad 9 a page faster", 1, Qt::Key_9, true, 1 + pagina, true},
      {"keypad 3 a page slower", max, Qt::Key_3, true, max - pagina, true},
      {"keypad 7 full speed", 3, Qt::Key_7, true, max, true},
      {"keypad 1 to rest", 3, Qt::Key_1, true, 0, true},
      {"a letter is the bar's own", 3, Qt::Key_A, false, 3, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    bar->setValue(g.voor);
    // The result tells whether the key was used up. An unused one, such as a letter, stays for the
    // bar's own handling.
    EXPECT_EQ(v->trb_locsnelheidKeyDown(g.toets, g.keypad), g.verbruikt);
    EXPECT_EQ(bar->value(), g.na);
    // The emergency stop can be pressed only while the speed is above zero, whichever key led
    // there.
    EXPECT_EQ(v->but_locnoodstop->isEnabled(), g.na > 0);
  }
  // At rest keypad 4 turns the direction.
  bar->setValue(0);
  const bool vooruit = v->rbt_locvooruit->isChecked();
  EXPECT_TRUE(v->trb_locsnelheidKeyDown(Qt::Key_4, true));
  EXPECT_NE(v->rbt_locvooruit->isChecked(), vooruit);
  EXPECT_EQ(bar->value(), 0);
}

// ---- The window and the track diagram ----

namespace {

class TvOverzichtTest : public baovhulp::BaovTest {
 protected:
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  void SetUp() override {
    // The base class comes first, because it sets up the main window used below.
    BaovTest::SetUp();
    u_f_test::RegistreerTestVenster();
    mdi->BaanGeladen = true;
  }
  void TearDown() override {
    // The window can hold elements of the diagram, so it goes before the base class takes the
    // diagram down.
    delete u_varia::TestVenster.data();
    BaovTest::TearDown();
  }
  Tf_test* Open() {
    u_varia::TestModus = true;
    mdi->ma_centrale->setChecked(true);
    mdi->ma_testClick();
    return qobject_cast<Tf_test*>(u_varia::TestVenster.data());
  }
};

}  // namespace

TEST_F(TvOverzichtTest, TheTurnoutListHoldsEachNumberOnceInOrder) {
  using namespace baovhulp;
  // Two turnouts share number 5, one has number 0 and the last element is an uncoupler. The
  // turnout list must come out as 3 and 5: sorted, doubles once, the unnumbered one left out.
  SchrijfBaan([] {
    SchrijfWiss(Wiss(1, "13", 5, "0,20,20,"));
    SchrijfWiss(Wiss(2, "13", 3, "0,60,20,"));
    SchrijfWiss(Wiss(3, "13", 0, "0,100,20,"));
    SchrijfWiss(Wiss(4, "13", 5, "0,140,20,"));
    SchrijfWiss(Wiss(5, "O1", 9, "0,180,20,"));
  });
  Bouw();
  Tf_test* v = Open();
  ASSERT_NE(v, nullptr);
  std::vector<int> nummers;
  for (const auto& e : v->TestLijst(u_f_test::TTestSoort::Wissel))
    nummers.push_back(static_cast<Wissels::TWissel*>(e.data())->WisselNummer);
  EXPECT_EQ(nummers, (std::vector<int>{3, 5}));
  EXPECT_EQ(v->TestLijst(u_f_test::TTestSoort::Ontkoppel).size(), 1u);

  // The step test: the first turnout is under test and moves on each tick.
  v->rbt_alltest->click();
  // Turnouts are present and become the chosen kind; there are no signals, so that choice is
  // disabled.
  EXPECT_TRUE(v->rbt_wissel->isChecked());
  EXPECT_FALSE(v->rbt_sein->isEnabled());
  // click() and not setChecked(): the click handler picks the first element and starts the test.
  v->chk_test->click();
  ASSERT_EQ(v->OnderdeelInTest(), v->TestLijst(u_f_test::TTestSoort::Wissel)[0].data());
  auto* w = static_cast<Wissels::TWissel*>(v->OnderdeelInTest());
  const uint8_t voor = w->GeefStand();
  v->tim_testTimer();
  // One tick must change the position of the element under test, whichever position it had.
  EXPECT_NE(w->GeefStand(), voor);
  EXPECT_EQ(v->lbl_soort->text(), "Normale wissel");
  EXPECT_EQ(v->lbl_nummer->text(), "3");
  // The first step goes from turnout 3 to 5, the second runs past the end and brings the message.
  v->but_nextClick();
  v->but_nextClick();
  EXPECT_TRUE(vanger.Bevat("Alle wissels zijn getest!")) << vanger.Teksten();
}

TEST_F(TvOverzichtTest, AnUncouplerDroppedOnBusyWithIsTestedFromItsPlace) {
  using namespace baovhulp;
  // By number the list is 4 (Id 2) and then 9 (Id 1), the reverse of the Ids, so a mix-up of Id
  // and number shows. Id 3 has no number.
  SchrijfBaan([] {
    SchrijfWiss(Wiss(1, "O1", 9, "0,20,20,"));
    SchrijfWiss(Wiss(2, "O1", 4, "0,60,20,"));
    SchrijfWiss(Wiss(3, "O1", 0, "0,100,20,"));
  });
  Bouw();
  Tf_test* v = Open();
  ASSERT_NE(v, nullptr);
  auto laat = [&](int32_t Id) {
    // Offers the drag in two rounds, first with false and then with true for the drop itself. If
    // the first round refuses, the second is not tried.
    auto mime = u_sleep::MaakMime({u_sleep::TSleepBron::Ontkoppelaar, Id});
    return v->grb_bezigSleep(mime.get(), false) && v->grb_bezigSleep(mime.get(), true);
  };
  // "Bezig met" takes drops in the stepping mode.
  v->rbt_alltest->click();
  ASSERT_TRUE(v->grb_bezig->isEnabled());
  // An unnumbered uncoupler is refused.
  EXPECT_FALSE(laat(3));
  EXPECT_TRUE(laat(1));
  EXPECT_TRUE(v->rbt_alltest->isChecked());
  // The drop does more than choose the element: it also switches to the matching kind and ticks
  // the test box.
  EXPECT_TRUE(v->rbt_ontkoppel->isChecked());
  EXPECT_TRUE(v->chk_test->isChecked());
  ASSERT_NE(v->OnderdeelInTest(), nullptr);
  EXPECT_EQ(v->OnderdeelInTest()->Id, 1);
  // "Test volgende" goes on after it: 9 was the last, so the list restarts.
  v->but_nextClick();
  EXPECT_TRUE(vanger.Bevat("Alle ontkoppelrailsen zijn getest!")) << vanger.Teksten();
  EXPECT_EQ(v->OnderdeelInTest()->Id, 2);
}

TEST_F(TvOverzichtTest, EveryKindDraggedFromTheDiagramIsTakenAsItsOwnKind) {
  using namespace baovhulp;
  using B = u_sleep::TSleepBron;
  SchrijfBaan([] {
    SchrijfWiss(Wiss(1, "13", 5, "0,20,20,"));
    SchrijfWiss(Wiss(2, "@", 6, "0,60,20,"));
    SchrijfWiss(Wiss(3, "S**R", 7, "0,100,20,"));
    SchrijfWiss(Wiss(4, "O1", 8, "0,140,20,"));
  });
  Bouw();
  Tf_test* v = Open();
  ASSERT_NE(v, nullptr);
  v->rbt_alltest->click();
  // The expected radio button is a pointer to a member, so one table can name the button before a
  // window object is involved.
  struct Geval {
    const char* naam;
    u_sleep::TSleep sleep;
    QRadioButton* Tf_test::*radio;  // nullptr: refused
  } gevallen[] = {
      {"turnout", {B::Wissel, 1}, &Tf_test::rbt_wissel},
      {"switch", {B::Schakelaar, 2}, &Tf_test::rbt_schakelaars},
      {"signal", {B::Sein, 3}, &Tf_test::rbt_sein},
      {"uncoupler", {B::Ontkoppelaar, 4}, &Tf_test::rbt_ontkoppel},
      {"a turnout's id dragged as a signal", {B::Sein, 1}, nullptr},
      {"an element that is gone", {B::Wissel, 9}, nullptr},
      {"a block", {B::Blok, 1}, nullptr},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    auto mime = u_sleep::MaakMime(g.sleep);
    // Remembered to show that a refused drop leaves the element under test as it was.
    Wissels::TWisselPre* voor = v->OnderdeelInTest();
    // The source kind must agree with the element the Id leads to: Id 1 is a turnout, so dragging
    // it as a signal is refused.
    EXPECT_EQ(v->grb_bezigSleep(mime.get(), true), g.radio != nullptr);
    if (!g.radio) {
      EXPECT_EQ(v->OnderdeelInTest(), voor);
      continue;
    }
    EXPECT_TRUE((v->*g.radio)->isChecked());
    ASSERT_NE(v->OnderdeelInTest(), nullptr);
    EXPECT_EQ(v->OnderdeelInTest()->Id, g.sleep.Id);
  }
}

TEST_F(TvOverzichtTest, TheWindowGoesWithTheDiagramAndLeavesNoReferenceOrLock) {
  using namespace baovhulp;
  SchrijfBaan([] { SchrijfWiss(Wiss(1, "13", 5, "0,20,20,")); });
  Bouw();
  Tf_test* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(mdi->BedieningGeblokkeerd);
  v->rbt_alltest->click();
  v->chk_test->click();
  // The window now holds an element of the diagram, the situation in which the diagram is taken
  // away below.
  ASSERT_NE(v->OnderdeelInTest(), nullptr);
  QPointer<Tf_test> venster(v);
  // A reload frees the diagram; the window goes with it.
  mdi->Baanoverzicht.reset();
  // No events are processed in between, so the window is destroyed during the reset itself and not
  // by a deferred delete.
  EXPECT_TRUE(venster.isNull());
  EXPECT_EQ(u_varia::TestVenster.data(), nullptr);
  EXPECT_EQ(u_testvenster::Open(), nullptr);
  // The lock set on opening must go too, otherwise the main window would stay blocked with no test
  // window left to close.
  EXPECT_FALSE(mdi->BedieningGeblokkeerd);
}
