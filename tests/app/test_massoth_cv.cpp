// The Massoth programming track: the main window's CV read and write against
// a station on a pseudo-terminal, and the wizard that programs a feedback
// module with them. The tick clock moves only while the line is quiet, so a
// station's silence runs out in test time and an answer on its way is never
// overtaken by a time-out.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "u_centralestappen.h"
#include "mdihulp.h"
#include "nepmassothcv.h"
#include "systeembronnen.h"
#include "u_f_pmas.h"
#include "u_systemen.h"
#include "u_meldingen.h"

using stationtest::TNepMassothCV;
using u_f_pmas::Tf_pmas;

namespace {

using CVReeks = std::vector<std::pair<uint16_t, uint8_t>>;

using CVMdi = ModaalMdi<>;

// Fixture that joins a real main window to a simulated station over a pseudo-terminal. Bytes are
// counted on the program's side through the logging hook and on the station's side by the station,
// and the replaced pause function compares the two to decide whether test time may pass. A test
// prepares CVs in centrale, drives mdi or a wizard, then checks the station's logs of reads and
// writes and the messages caught by vanger. The station is declared before the window, so the
// window never outlives it.
struct MassothCV : ::testing::Test {
  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  LopendeKlok klok{0};
  TNepMassothCV centrale;
  // Bytes the program has logged as sent and as received, counted since the port was opened and
  // never reset, because the station's totals they are compared with run on as well.
  std::size_t verzonden = 0, ontvangen = 0;
  // Invalid while the line is quiet and started at the first busy pause, so it measures one
  // unbroken busy stretch, not the whole test.
  QElapsedTimer drukSinds;
  std::unique_ptr<CVMdi> mdi;

  MassothCV() {
    // The pseudo-terminal's path must be in the environment before the port is opened below; the
    // destructor takes it out again so that a later test in the same process does not inherit it.
    setenv("ZORV_COM16", centrale.Pad().c_str(), 1);
    u_varia::CommPort = 16;
    // Both system settings are in place before the window is built. Tests that want another
    // station change only DigitaalSysteem afterwards, with the Massoth line still open.
    u_varia::IngesteldDigitaalSysteem = u_systemen::kMassoth;
    u_varia::DigitaalSysteem = u_systemen::kMassoth;
    mdi = std::make_unique<CVMdi>();
    ToviComm::TToviCom& com = *mdi->com_digitaal;
    // Hooked up before OpenVerbinding, so that bytes exchanged while opening are counted too. A
    // byte missed here would keep the totals unequal for good, and a pause would then move the
    // clock only after three seconds of real time.
    com.OnCommLogging = [this](ToviComm::TComLog s, const std::string& t) {
      if (s == ToviComm::clZenden) verzonden += t.size();
      if (s == ToviComm::clOntvangen) ontvangen += t.size();
    };
    com.SetDigitaalSysteem(16);
    com.Poort().Instellingen.Poort = "com16";
    com.OpenVerbinding();
    // A pause moves the clock only when the station has handled all that
    // was sent and the program has read all it answered; a line that stays
    // busy for seconds of real time is given up on.
    platform::ZetSlaapFunctie([this](int ms) {
      // Both directions have to agree. With 10 bytes logged as sent and 7 taken in by the station,
      // the line is busy: the pause sleeps 100 microseconds of real time and returns with the test
      // clock unmoved.
      const bool rustig = centrale.Ontvangen().size() == verzonden && centrale.Geschreven() == ontvangen;
      if (rustig || (drukSinds.isValid() && drukSinds.elapsed() > 3000)) {
        // Clearing the stopwatch gives the next busy stretch its own three seconds; left running,
        // it would cut that stretch short.
        drukSinds.invalidate();
        LopendeKlok::Verder(static_cast<uint32_t>(ms));
        return;
      }
      if (!drukSinds.isValid()) drukSinds.start();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    });
  }
  ~MassothCV() override {
    // The pause function captures this fixture, so it is removed first. The window goes next,
    // while the station and the byte counters that its logging hook writes to still exist.
    platform::ZetSlaapFunctie({});
    mdi.reset();
    unsetenv("ZORV_COM16");
  }

  // Does Actie once, from the window messages of a wait, as soon as
  // Voorwaarde holds.
  void Zodra(std::function<bool()> Voorwaarde, std::function<void()> Actie) {
    // Only one action can be pending: a second call replaces the timer and drops what the first
    // was waiting for. Interval 0 makes the condition be tested whenever window messages are
    // handled, which also happens inside a wait of the code under test.
    zodra_ = std::make_unique<QTimer>();
    zodra_->setInterval(0);
    QObject::connect(zodra_.get(), &QTimer::timeout, [this, Voorwaarde, Actie] {
      if (!Voorwaarde()) return;
      // Stopped before the action runs, since the action may itself lead to more message handling,
      // and a second run could, for instance, delete a wizard twice.
      zodra_->stop();
      Actie();
    });
    zodra_->start();
  }
  std::unique_ptr<QTimer> zodra_;

  // A wizard on the feedback-module page (read first when asked).
  std::unique_ptr<Tf_pmas> WizardOpModule(bool Uitlezen) {
    // Two clicks on Next lead from the choice page (0) by way of the general page (1) to the
    // module page (2). When reading is asked for, it runs inside the second click, so the values
    // are already on the page when the wizard is returned.
    auto w = std::make_unique<Tf_pmas>(mdi.get());
    w->FormShow();
    w->rbt_bezetmelder->click();
    w->ButNavClick(w->but_volgende);
    // Set in both cases, so that the tests do not depend on the state in which the wizard leaves
    // this box.
    w->chk_uitlezen->setChecked(Uitlezen);
    w->ButNavClick(w->but_volgende);
    return w;
  }
};

// ---- LeesCV and SchrijfCV ----

TEST_F(MassothCV, ReadsAndWritesACVThroughTheStation) {
  ASSERT_TRUE(centrale.Gereed());
  centrale.ZetCV(29, 6);
  // A CV number above 255 does not fit in one byte, so this one also checks that the number
  // travels whole.
  centrale.ZetCV(300, 17);
  EXPECT_EQ(mdi->CentraleStappen().LeesCV(29), 6);
  EXPECT_EQ(mdi->CentraleStappen().LeesCV(300), 17);
  EXPECT_TRUE(mdi->CentraleStappen().SchrijfCV(29, 7));
  EXPECT_EQ(centrale.CV(29), 7);
  EXPECT_EQ(mdi->CentraleStappen().LeesCV(29), 7);
  // The exact lists show that a request goes out once, without repeats, and that a write does no
  // read of its own: three reads were asked for and three arrived.
  EXPECT_EQ(centrale.Leesacties(), (std::vector<uint16_t>{29, 300, 29}));
  EXPECT_EQ(centrale.Schrijfacties(), (CVReeks{{29, 7}}));
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

TEST_F(MassothCV, NoAnswerNoPortOrAnotherStationAnswers255AndFalse) {
  struct Geval {
    const char* naam;
    uint8_t poort;
    bool geenPoort;
    uint8_t systeem;
    // The silent row uses CV 31, the others CV 29, which the station would answer with 6. A result
    // of 255 in those other rows therefore cannot come from a station that kept quiet.
    bool zwijgt;
    const char* bericht;  // shown once for the read and once for the write
    // Whether the requests reach the station at all. Only the silent row sends them; the other
    // rows must give up before anything goes on the line.
    bool verzonden;
  };
  const Geval gevallen[] = {
      {"silent station", 16, false, u_systemen::kMassoth, true, "", true},
      {"no port set", 0, false, u_systemen::kMassoth, false, "", false},
      {"port not used", 16, true, u_systemen::kMassoth, false, "", false},
      {"another station", 16, false, u_systemen::kLenz, false, "Tf_mdi.LeesCV: aanvullen!\nTf_mdi.SchrijfCV: aanvullen!",
       false},
  };
  centrale.ZetCV(29, 6);
  centrale.ZwijgOver(31);
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    vanger.berichten.clear();
    u_varia::CommPort = g.poort;
    u_varia::NoCommPrt = g.geenPoort;
    u_varia::DigitaalSysteem = g.systeem;
    const uint16_t cv = g.zwijgt ? 31 : 29;
    // The station's logs run on from row to row, so a row is judged by whether they grew.
    const std::size_t lezingen = centrale.Leesacties().size(), schrijven = centrale.Schrijfacties().size();
    EXPECT_EQ(mdi->CentraleStappen().LeesCV(cv), 255);
    EXPECT_FALSE(mdi->CentraleStappen().SchrijfCV(cv, 1));
    EXPECT_EQ(vanger.Teksten(), g.bericht);
    EXPECT_EQ(centrale.Leesacties().size() > lezingen, g.verzonden);
    EXPECT_EQ(centrale.Schrijfacties().size() > schrijven, g.verzonden);
  }
  // The station kept no value it did not confirm, and answers again after.
  u_varia::CommPort = 16;
  u_varia::NoCommPrt = false;
  u_varia::DigitaalSysteem = u_systemen::kMassoth;
  // Still 6 and not 1: the writes of 1 to CV 29 in the rows above never arrived. It also shows
  // that the time-outs on CV 31 left the line usable.
  EXPECT_EQ(mdi->CentraleStappen().LeesCV(29), 6);
}

TEST_F(MassothCV, ALateAnswerForAnotherCVIsIgnored) {
  centrale.ZwijgOver(1);
  centrale.ZetCV(2, 5);
  EXPECT_EQ(mdi->CentraleStappen().LeesCV(1), 255);
  // CV 1's answer comes after all, just before the one for CV 2.
  centrale.ZetLaatAntwoord(1, 99);
  // The late answer carries 99, so a result of 5 proves that an answer is matched by its CV number
  // and not simply taken as the first to come in.
  EXPECT_EQ(mdi->CentraleStappen().LeesCV(2), 5);
  EXPECT_EQ(mdi->CentraleMeldingen().CVNummer, 2);
}

TEST_F(MassothCV, ACallWhileAnotherWaitsAnswersAtOnce) {
  centrale.ZetCV(7, 23);
  centrale.ZetCV(8, 41);
  // Starting at -1 tells a nested call that never ran from one that was refused; for the same
  // reason the result of the write is kept in an int, where false becomes 0.
  int binnenLezen = -1;
  int binnenSchrijven = -1;
  // Runs in the window messages of the first read's wait.
  QTimer::singleShot(0, [&] {
    binnenLezen = mdi->CentraleStappen().LeesCV(8);
    binnenSchrijven = mdi->CentraleStappen().SchrijfCV(8, 1);
  });
  // The timer fires inside this call. The nested read and write are turned away with 255 and
  // false, and must not disturb the outer read, which still ends with its own 23.
  EXPECT_EQ(mdi->CentraleStappen().LeesCV(7), 23);
  EXPECT_EQ(binnenLezen, 255);
  EXPECT_EQ(binnenSchrijven, 0);
  // Neither nested call put anything on the line: CV 8 is missing from the reads and the list of
  // writes is empty.
  EXPECT_EQ(centrale.Leesacties(), (std::vector<uint16_t>{7}));
  EXPECT_TRUE(centrale.Schrijfacties().empty());
  // Once the first is done, the next is served.
  EXPECT_EQ(mdi->CentraleStappen().LeesCV(8), 41);
}

// ---- The wizard: reading a feedback module ----

TEST_F(MassothCV, ReadingAModuleFillsThePageWithDefaultsForValuesOutOfRange) {
  struct Geval {
    uint8_t cv1, cv2;
    const char *contact, *id;
  };
  // The first and last rows hold numbers that the lists offer. The middle row does not: contact 7
  // falls back to 0 and ID 9 to 14.
  const Geval gevallen[] = {{5, 3, "5", "3"}, {7, 9, "0", "14"}, {253, 20, "253", "20"}};
  // Input 1: address 300, delay out of range, type out of range; the others
  // each a type in range and the delay limit.
  const CVReeks module = {{7, 0x12}, {8, 123},                             //
                          {51, 1},   {52, 44},  {53, 101}, {55, 8},         //
                          {61, 0},   {62, 17},  {63, 100}, {65, 2},         //
                          {71, 0},   {72, 19},  {73, 0},   {75, 4},         //
                          {81, 0},   {82, 21},  {83, 5},   {85, 7}};
  for (const auto& [cv, w] : module) centrale.ZetCV(cv, w);
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.contact);
    centrale.ZetCV(1, g.cv1);
    centrale.ZetCV(2, g.cv2);
    auto w = WizardOpModule(true);
    ASSERT_EQ(w->nbk_pagina->currentIndex(), 2);
    EXPECT_EQ(w->cmb_cv1->currentText().toStdString(), g.contact);
    EXPECT_EQ(w->cmb_cv2->currentText().toStdString(), g.id);
    EXPECT_EQ(w->spn_cv7->value(), 0x12);
    EXPECT_EQ(w->spn_cv8->value(), 123);
    // The address is spread over two CVs, high byte first: CV 51 holds 1 and CV 52 holds 44, so 1
    // * 256 + 44 = 300.
    EXPECT_EQ(w->spn_bzt_adres1->value(), 300);
    EXPECT_EQ(w->spn_bzt_adres2->value(), 17);
    EXPECT_EQ(w->spn_bzt_adres4->value(), 21);
    // A delay of 100 is the highest accepted, as input 2 shows; the 101 in CV 53 is one too many
    // and becomes 0 instead of being cut down to 100.
    EXPECT_EQ(w->spn_bzt_vert1->value(), 0);
    EXPECT_EQ(w->spn_bzt_vert2->value(), 100);
    EXPECT_EQ(w->spn_bzt_vert4->value(), 5);
    // CV 55 holds 8, past the last type, and falls back to the first one. For input 4 the value 7
    // shows as "Bezet", while the wizard writes 6 for that type, so two values lead to the same
    // choice.
    EXPECT_EQ(w->cmb_bzt_type1->currentText().toStdString(), "Normal");
    EXPECT_EQ(w->cmb_bzt_type2->currentText().toStdString(), "Moment");
    EXPECT_EQ(w->cmb_bzt_type3->currentText().toStdString(), "Richting");
    EXPECT_EQ(w->cmb_bzt_type4->currentText().toStdString(), "Bezet");
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(w->but_volgende->isEnabled());
  }
  // CV 54, 64, ... are written with the delay but never read.
  for (uint16_t cv : centrale.Leesacties()) EXPECT_NE(cv % 10, 4) << cv;
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

TEST_F(MassothCV, ReadingOnAnotherStationSaysAanvullenForEveryCV) {
  u_varia::DigitaalSysteem = u_systemen::kLenz;
  auto w = WizardOpModule(true);
  EXPECT_EQ(w->nbk_pagina->currentIndex(), 2);
  // Twenty reads: CVs 1, 2, 7 and 8, and four for each of the four inputs (51, 52, 53 and 55 for
  // the first). A read that fails does not end the series, and the page is still reached.
  ASSERT_EQ(vanger.berichten.size(), 20u);
  for (const auto& b : vanger.berichten) EXPECT_EQ(b.tekst, "Tf_mdi.LeesCV: aanvullen!");
  EXPECT_TRUE(centrale.Leesacties().empty());
}

TEST_F(MassothCV, WithoutARealPortTheWizardShowsFixedValuesAndWritesNothing) {
  u_varia::CommPort = 0;
  auto w = WizardOpModule(true);
  ASSERT_EQ(w->nbk_pagina->currentIndex(), 2);
  EXPECT_EQ(w->cmb_cv1->currentText().toStdString(), "0");
  EXPECT_EQ(w->cmb_cv2->currentText().toStdString(), "14");
  // 65535 is 255 * 256 + 255, the address that two bytes of 255 make. The delay of 0 and the first
  // type fit the same picture, as 255 is out of range for both.
  EXPECT_EQ(w->spn_bzt_adres3->value(), 65535);
  EXPECT_EQ(w->spn_bzt_vert3->value(), 0);
  EXPECT_EQ(w->cmb_bzt_type3->currentIndex(), 0);
  // SchrijfCV answers false without a port, yet the wizard goes on to its last page here instead
  // of reporting a programming error.
  w->ButNavClick(w->but_volgende);
  EXPECT_EQ(w->nbk_pagina->currentIndex(), 4);
  EXPECT_TRUE(centrale.Leesacties().empty());
  EXPECT_TRUE(centrale.Schrijfacties().empty());
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

// ---- The wizard: writing a feedback module ----

TEST_F(MassothCV, WritingAModuleSendsEveryCVAndReadsBackTheSameValues) {
  auto w = WizardOpModule(false);
  ASSERT_EQ(w->nbk_pagina->currentIndex(), 2);
  w->spn_bzt_kopadres->setValue(3);
  // Pressed before the choices below, because the button also resets the contact number, the
  // delays and the types; afterwards it would wipe them out.
  w->but_bzt_zorvadres->click();
  w->cmb_cv2->setCurrentIndex(w->cmb_cv2->findText("12"));
  w->spn_bzt_adres1->setValue(300);
  w->spn_bzt_vert2->setValue(40);
  w->cmb_bzt_type4->setCurrentIndex(3);
  w->ButNavClick(w->but_volgende);
  ASSERT_EQ(w->nbk_pagina->currentIndex(), 4);
  // Twenty-two writes in a fixed order: two for the module and five for each input. Address 300
  // goes out as 1 and 44, the delay twice (40 in both CV 63 and CV 64), "Moment" as 2 and "Bezet"
  // as 6. CVs 7 and 8 are shown after a read but not written.
  EXPECT_EQ(centrale.Schrijfacties(), (CVReeks{{1, 0},  {2, 12},                                //
                                               {51, 1}, {52, 44}, {53, 0},  {54, 0},  {55, 2},  //
                                               {61, 0}, {62, 19}, {63, 40}, {64, 40}, {65, 2},  //
                                               {71, 0}, {72, 21}, {73, 0},  {74, 0},  {75, 2},  //
                                               {81, 0}, {82, 23}, {83, 0},  {84, 0},  {85, 6}}));
  EXPECT_EQ(w->but_annuleer->text().toStdString(), "&Einde");
  EXPECT_FALSE(w->but_terug->isEnabled());
  EXPECT_FALSE(w->but_volgende->isEnabled());
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  // On the last page the cancel button serves as the end button, so the same click now closes the
  // wizard with Accepted.
  w->but_annuleer->click();
  EXPECT_EQ(w->result(), QDialog::Accepted);

  // Read back by a new wizard: the same values.
  auto terug = WizardOpModule(true);
  EXPECT_EQ(terug->spn_bzt_adres1->value(), 300);
  EXPECT_EQ(terug->spn_bzt_adres4->value(), 23);
  EXPECT_EQ(terug->spn_bzt_vert2->value(), 40);
  EXPECT_EQ(terug->cmb_cv2->currentText().toStdString(), "12");
  EXPECT_EQ(terug->cmb_bzt_type4->currentText().toStdString(), "Bezet");
}

TEST_F(MassothCV, AnUnconfirmedWriteFailsTheWizardAndStopsTheWriting) {
  struct Geval {
    uint16_t stil;
    // Writes that reach the station up to and including the silent one. CV 85 is the last of the
    // 22, CV 53 comes fifth after 1, 2, 51 and 52, and CV 1 is the first.
    std::size_t geprobeerd;
  };
  // The silent CVs add up: each case fails earlier than the one before.
  for (const Geval g : {Geval{85, 22}, Geval{53, 5}, Geval{1, 1}}) {
    SCOPED_TRACE(g.stil);
    TNepMassothCV* c = &centrale;
    c->ZwijgOver(g.stil);
    const std::size_t voor = c->Schrijfacties().size();
    vanger.berichten.clear();
    auto w = WizardOpModule(false);
    w->spn_bzt_kopadres->setValue(1);
    w->but_bzt_zorvadres->click();
    w->ButNavClick(w->but_volgende);
    // After a failure the wizard stays on the module page with its buttons enabled, so the user
    // can try again without starting over.
    EXPECT_EQ(w->nbk_pagina->currentIndex(), 2);
    EXPECT_EQ(vanger.Teksten(), "Fout opgetreden tijdens het programmeren!");
    EXPECT_EQ(c->Schrijfacties().size() - voor, g.geprobeerd);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(w->but_volgende->isEnabled());
    EXPECT_TRUE(w->but_terug->isEnabled());
  }
}

TEST_F(MassothCV, ThePageChecksItsChoicesInOrder) {
  struct Geval {
    const char* fout;
    // Spoils a single choice on a page that is otherwise complete, so the message can come only
    // from the check on that choice.
    std::function<void(Tf_pmas&)> zet;
  };
  const Geval gevallen[] = {
      {"Kontaktnummer bevat ongeldige waarde!", [](Tf_pmas& w) { w.cmb_cv1->setCurrentIndex(-1); }},
      {"ID-nummer bevat ongeldige waarde!", [](Tf_pmas& w) { w.cmb_cv2->setCurrentIndex(-1); }},
      {"Het type bezetmelder is niet ingevoerd!", [](Tf_pmas& w) { w.cmb_bzt_type3->setCurrentIndex(-1); }},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.fout);
    vanger.berichten.clear();
    auto w = WizardOpModule(false);
    w->spn_bzt_kopadres->setValue(2);
    w->but_bzt_zorvadres->click();
    // Has to follow the button, which would otherwise put the contact number and the input types
    // back in order.
    g.zet(*w);
    w->ButNavClick(w->but_volgende);
    EXPECT_EQ(vanger.Teksten(), g.fout);
    EXPECT_EQ(w->nbk_pagina->currentIndex(), 2);
    EXPECT_TRUE(w->but_volgende->isEnabled());
  }
  // A fresh page has no input type: the first check that fails is the type.
  vanger.berichten.clear();
  auto w = WizardOpModule(false);
  // The contact and ID boxes start with valid choices (0 and 2), so their checks pass and the
  // missing type is the first to be reported.
  w->ButNavClick(w->but_volgende);
  EXPECT_EQ(vanger.Teksten(), "Het type bezetmelder is niet ingevoerd!");
  EXPECT_TRUE(centrale.Schrijfacties().empty());
}

TEST_F(MassothCV, BepaalAdressenFillsTheInputsFromTheLayoutAddress) {
  auto w = WizardOpModule(false);
  // A contact number and a delay that differ from what the button sets, so that both a refused
  // press and a successful one can be recognised.
  w->cmb_cv1->setCurrentIndex(5);
  w->spn_bzt_vert2->setValue(30);
  w->but_bzt_zorvadres->click();
  EXPECT_EQ(vanger.Teksten(), "Er is nog geen \"Zorvalenadres\" opgegeven!");
  EXPECT_EQ(w->spn_bzt_vert2->value(), 30);

  w->spn_bzt_kopadres->setValue(3);
  w->but_bzt_zorvadres->click();
  EXPECT_EQ(w->cmb_cv1->currentText().toStdString(), "0");
  // Layout address 3 gives input addresses 17, 19, 21 and 23: two apart, so the even numbers in
  // between are skipped.
  const std::vector<int> adressen = {w->spn_bzt_adres1->value(), w->spn_bzt_adres2->value(),
                                     w->spn_bzt_adres3->value(), w->spn_bzt_adres4->value()};
  EXPECT_EQ(adressen, (std::vector<int>{17, 19, 21, 23}));
  for (const auto& i : w->Ingangen()) {
    EXPECT_EQ(i.Soort->currentText().toStdString(), "Moment");
    EXPECT_EQ(i.Vertraging->value(), 0);
  }
}

TEST_F(MassothCV, NavigationThroughBothPartsAndBack) {
  Tf_pmas w(mdi.get());
  w.FormShow();
  EXPECT_EQ(w.cmb_cv1->currentText().toStdString(), "0");
  EXPECT_EQ(w.cmb_cv2->currentText().toStdString(), "2");
  // The contact list runs from "0" to "253" with gaps: 65 entries, so a number must be looked up
  // by its text and not used as an index.
  EXPECT_EQ(w.cmb_cv1->count(), 65);
  EXPECT_EQ(w.cmb_cv1->itemText(64).toStdString(), "253");
  EXPECT_FALSE(w.but_volgende->isEnabled());
  EXPECT_FALSE(w.but_terug->isEnabled());
  w.rbt_wisseldecoder->click();
  EXPECT_TRUE(w.but_volgende->isEnabled());
  w.ButNavClick(w.but_volgende);
  EXPECT_EQ(w.nbk_pagina->currentIndex(), 1);
  // The titles of the general page and of the last page are both set on leaving the choice page,
  // so they follow the part chosen there.
  EXPECT_EQ(w.lbl_alg1_titel->text().toStdString(), "Wisseldecoder (1-3)");
  EXPECT_EQ(w.lbl_klaar_titel->text().toStdString(), "Wisseldecoder (3-3)");
  w.chk_uitlezen->setChecked(true);  // nothing is read for a turnout decoder
  w.ButNavClick(w.but_volgende);
  EXPECT_EQ(w.nbk_pagina->currentIndex(), 3);
  // The way back differs by part: from the turnout page (3) it leads straight to the choice page,
  // from the module page (2) to the general page.
  w.ButNavClick(w.but_terug);
  EXPECT_EQ(w.nbk_pagina->currentIndex(), 0);
  w.rbt_bezetmelder->click();
  w.ButNavClick(w.but_volgende);
  EXPECT_EQ(w.lbl_alg1_titel->text().toStdString(), "Bezetmelder (1-3)");
  w.chk_uitlezen->setChecked(false);
  w.ButNavClick(w.but_volgende);
  EXPECT_EQ(w.nbk_pagina->currentIndex(), 2);
  w.ButNavClick(w.but_terug);
  EXPECT_EQ(w.nbk_pagina->currentIndex(), 1);
  EXPECT_TRUE(w.but_terug->isEnabled());
  w.ButNavClick(w.but_terug);
  w.rbt_wisseldecoder->click();
  // Three times Next for a turnout decoder: general page, page 3, last page. Nothing goes to the
  // station on this route.
  w.ButNavClick(w.but_volgende);
  w.ButNavClick(w.but_volgende);
  w.ButNavClick(w.but_volgende);
  EXPECT_EQ(w.nbk_pagina->currentIndex(), 4);
  EXPECT_EQ(w.but_annuleer->text().toStdString(), "&Einde");
  EXPECT_TRUE(centrale.Leesacties().empty());
  EXPECT_TRUE(centrale.Schrijfacties().empty());
}

// ---- Cancelling and the menu command ----

TEST_F(MassothCV, ACancelDuringAReadEndsItAndClosesTheWizard) {
  auto w = WizardOpModule(false);
  // Back to the general page, so that the reading starts in a later click on Next, after the
  // cancel has been prepared.
  w->ButNavClick(w->but_terug);
  w->chk_uitlezen->setChecked(true);
  // A QDialog starts out with Rejected as its result. Setting Accepted first makes sure that the
  // Rejected found later comes from the cancel.
  w->setResult(QDialog::Accepted);
  Zodra([&] { return !centrale.Leesacties().empty(); }, [&] { w->reject(); });
  w->ButNavClick(w->but_volgende);
  EXPECT_EQ(w->result(), QDialog::Rejected);
  // The read under way when the cancel came is the last.
  EXPECT_GE(centrale.Leesacties().size(), 1u);
  EXPECT_LE(centrale.Leesacties().size(), 2u);
  EXPECT_TRUE(w->isEnabled());
  EXPECT_EQ(w->nbk_pagina->currentIndex(), 1);

  // A cancel in the messages before the step: nothing is read at all.
  auto v = WizardOpModule(false);
  v->ButNavClick(v->but_terug);
  v->chk_uitlezen->setChecked(true);
  const std::size_t voor = centrale.Leesacties().size();
  v->setResult(QDialog::Accepted);
  // Fires the first time window messages are handled within the click, which is before the first
  // read is sent.
  QTimer::singleShot(0, [&] { v->reject(); });
  v->ButNavClick(v->but_volgende);
  EXPECT_EQ(centrale.Leesacties().size(), voor);
  EXPECT_EQ(v->result(), QDialog::Rejected);
}

TEST_F(MassothCV, AWizardFreedDuringAWaitIsNotTouchedAfterwards) {
  // Freed while reading, and while writing: the routines under way leave it
  // alone (an address sanitizer build reports any touch).
  for (bool lezen : {true, false}) {
    SCOPED_TRACE(lezen);
    // Released from its unique_ptr because the timer action deletes it; an owner left here would
    // free it a second time.
    Tf_pmas* w = WizardOpModule(false).release();
    if (lezen) {
      w->ButNavClick(w->but_terug);
      w->chk_uitlezen->setChecked(true);
    } else {
      w->spn_bzt_kopadres->setValue(1);
      // Fills in the input types. Without them the page's own check would stop the click, no write
      // would start and the wizard would never be freed.
      w->but_bzt_zorvadres->click();
    }
    const auto acties = [&] { return centrale.Leesacties().size() + centrale.Schrijfacties().size(); };
    const std::size_t voor = acties();
    Zodra([&] { return acties() > voor; }, [w] { delete w; });
    // The wizard is deleted inside this call, so w dangles afterwards and only the station's logs
    // are looked at.
    w->ButNavClick(w->but_volgende);
    EXPECT_GE(acties(), voor + 1);
    EXPECT_LE(acties(), voor + 2);
  }
}

TEST_F(MassothCV, TheMenuCommandShowsTheWizardModally) {
  std::string titel;
  // Stands in for the modal loop: it is handed the window to be shown, presses cancel itself and
  // returns the result, so the command comes back without a user.
  mdi->Modaal = [&](QWidget& v) {
    titel = v.windowTitle().toStdString();
    auto* w = dynamic_cast<Tf_pmas*>(&v);
    if (!w) return 0;
    w->show();
    EXPECT_EQ(w->nbk_pagina->currentIndex(), 0);
    w->but_annuleer->click();
    return w->result();
  };
  EXPECT_FALSE(mdi->ModaalOpen);
  mdi->ma_massothClick();
  EXPECT_EQ(titel, "Programmering Massoth onderdelen");
  EXPECT_TRUE(mdi->ModaalBijTonen);
  EXPECT_FALSE(mdi->ModaalOpen);
  EXPECT_FALSE(mdi->DialoogActief);
}

}  // namespace
