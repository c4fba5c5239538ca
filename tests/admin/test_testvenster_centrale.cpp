// The hardware test window against command stations played on
// pseudo-terminals, started from the menus: the frames of a decoder press
// and of its pulse end, the pulse end on a page that switches the test
// timer off, the feedback of a polled Selectrix address, and closing during
// an address search. Every wait is bounded.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../app/mdihulp.h"
#include "U_basis.h"
#include "nepcentrale.h"
#include "neplenz.h"
#include "nepp50x.h"
#include "u_f_test.h"
#include "u_systemen.h"
#include "u_testvenster.h"

using stationtest::Frame;
using stationtest::Plek;
using u_f_test::Tf_test;

namespace {

// The tick clock runs with real time (the stations answer in real time),
// and a test can make it jump ahead.
class TvSprongKlok {
 public:
  // The jump is put back to 0 and the timer started before the counter is installed, so the first
  // reading already works with both.
  TvSprongKlok() {
    sprong_ = 0;
    tijd_.start();
    // The counter reads 1000 plus the elapsed real milliseconds plus all jumps so far: 50 ms into
    // a test, after Verder(250), it gives 1300. The lambda keeps a pointer to this object, which
    // is why the class cannot be copied.
    u_tick::ZetSysteemTeller([this] { return static_cast<uint32_t>(1000 + tijd_.elapsed() + sprong_); });
  }
  // Replaces the lambda by an empty function; left in place it would read the timer of a destroyed
  // object.
  ~TvSprongKlok() { u_tick::ZetSysteemTeller({}); }
  TvSprongKlok(const TvSprongKlok&) = delete;
  TvSprongKlok& operator=(const TvSprongKlok&) = delete;
  // Only raises the offset, and calls add up. Nothing runs here: the caller has to pump events
  // afterwards before a timer handler can notice the new time.
  void Verder(int ms) { sprong_ += ms; }

 private:
  QElapsedTimer tijd_;
  int64_t sprong_ = 0;
};

// The settings of a serial run, put back afterwards.
struct TvPoortInstellingen {
  // This initializer runs before the constructor body, so it still catches the old baud rate that
  // the body then overwrites.
  int baud = u_varia::BaudRate;
  TvPoortInstellingen(uint8_t Poort, uint8_t Systeem, int Baud) {
    u_varia::CommPort = Poort;
    u_varia::IngesteldDigitaalSysteem = Systeem;
    u_varia::DigitaalSysteem = Systeem;
    u_varia::BaudRate = Baud;
  }
  ~TvPoortInstellingen() { u_varia::BaudRate = baud; }
  TvPoortInstellingen(const TvPoortInstellingen&) = delete;
  TvPoortInstellingen& operator=(const TvPoortInstellingen&) = delete;
};

// A run on a station at Pad, the test window opened from the menu.
struct TvRun {
  platform::BerichtVanger& vanger;
  std::string variabele;
  std::unique_ptr<u_f_mdi::Tf_mdi> mdi;
  // A QPointer turns null when the window is destroyed, so the destructor can tell whether a test
  // has already got rid of it.
  QPointer<Tf_test> venster;

  TvRun(platform::BerichtVanger& Vanger, const std::string& Variabele, const std::string& Pad)
      : vanger(Vanger), variabele(Variabele) {
    // The variable gets the path of the pseudo-terminal before the main window exists, so the
    // station can be found from the start of the run.
    setenv(variabele.c_str(), Pad.c_str(), 1);
    u_f_test::RegistreerTestVenster();
    mdi = std::make_unique<u_f_mdi::Tf_mdi>();
    // No layout is loaded in these tests, so the flag is set by hand.
    mdi->BaanGeladen = true;
  }
  // Takes things down in the reverse order of their use: test window, control, main window, and
  // the environment variable last.
  ~TvRun() {
    if (venster) {
      // Queues a No in case closing asks a question, since nobody is there to answer it.
      vanger.antwoorden.push_back(platform::mrNo);
      delete venster.data();
    }
    // The same menu click starts and stops the control. Without the check on busy and checked, it
    // could start a run here instead of ending one. The wait lets the control finish before the
    // main window goes.
    if (mdi && mdi->BesturingBezig() && mdi->ma_centrale->isChecked()) {
      mdi->ma_centraleClick(mdi->ma_centrale);
      PompTot([&] { return !mdi->BesturingBezig(); });
    }
    mdi.reset();
    unsetenv(variabele.c_str());
  }
  TvRun(const TvRun&) = delete;
  TvRun& operator=(const TvRun&) = delete;

  void Start() {
    mdi->ma_centraleClick(mdi->ma_centrale);
    // Both waits also end when the control is no longer busy, so a failed start is reported at
    // once, with the caught messages, and does not use up the whole waiting time.
    ASSERT_TRUE(PompTot([&] { return u_varia::BesturingLoopt || !mdi->BesturingBezig(); }));
    ASSERT_TRUE(u_varia::BesturingLoopt) << vanger.Teksten();
    ASSERT_TRUE(PompTot([&] { return mdi->CommGereed || !mdi->BesturingBezig(); })) << vanger.Teksten();
    ASSERT_TRUE(mdi->CommGereed) << vanger.Teksten();
    mdi->ma_testClick();
    // The cast gives null when no window was opened or when it is of another class; the next check
    // then ends the start.
    venster = qobject_cast<Tf_test*>(u_varia::TestVenster.data());
    ASSERT_TRUE(venster) << vanger.Teksten();
  }
  // An ASSERT only leaves this function, not the test that called it. Callers therefore wrap it,
  // like Start, in ASSERT_NO_FATAL_FAILURE.
  void KiesSoort(const std::string& Code) {
    std::vector<std::string> codes;
    U_basis::AlleFunctieDecPerDigsys(false, nullptr, &codes, false);
    // Relies on the combo box listing the kinds in the order of this list. An unknown code leaves
    // the selection as it was, and the check below then fails.
    for (size_t i = 0; i < codes.size(); ++i)
      if (codes[i] == Code) venster->cmb_funcsoort->setCurrentIndex(static_cast<int>(i));
    ASSERT_EQ(venster->GeefDecoderSoort(), Code);
  }
};

// The message catcher belongs to the fixture and so outlives the TvRun in the test body, which
// keeps a reference to it.
class TvCentraleTest : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
};

}  // namespace

// ---- Selectrix ----

TEST_F(TvCentraleTest, SelectrixFunctionDecoderPressAndItsPulseEndWithThePressesDecoder) {
  SelectrixInstellingen selectrix{60000};
  // Clock, station and run are declared in this order because they are destroyed in reverse: the
  // run can still stop its control while the station and the clock exist.
  TvSprongKlok klok;
  stationtest::TNepCentrale centrale;
  ASSERT_TRUE(centrale.Gereed());
  TvRun run(vanger, "ZORV_COM7", centrale.Pad());
  ASSERT_NO_FATAL_FAILURE(run.Start());
  Tf_test* v = run.venster;
  v->PageControl1->setCurrentIndex(u_f_test::kFunctiedec);
  ASSERT_NO_FATAL_FAILURE(run.KiesSoort("W"));
  v->spn_adres->setValue(20);
  v->spn_nummer->setValue(5);

  v->but_rechtdoor->click();
  EXPECT_FALSE(v->but_rechtdoor->isEnabled());
  // Another decoder and kind before the pulse ends: the release still goes
  // to the decoder of the press.
  ASSERT_NO_FATAL_FAILURE(run.KiesSoort("F"));
  v->spn_adres->setValue(21);
  ASSERT_TRUE(PompTot([&] { return Plek(centrale, Frame(0x94, 0x45)) >= 0; })) << vanger.Teksten();
  // The first byte is 0x80 plus the address, 0x80 + 20 = 0x94; the second is 0x40 for straight on
  // plus output 5. The position is kept so that only a release after the press counts below.
  const int aan = Plek(centrale, Frame(0x94, 0x45));
  // Lets the pulse run out at once instead of in real time.
  klok.Verder(250);
  ASSERT_TRUE(PompTot([&] { return Plek(centrale, Frame(0x94, 0x00), aan) > aan; })) << vanger.Teksten();
  EXPECT_EQ(centrale.Waarde(20), 0x00);
  // 0x95 is decoder 21, the one now in the address field. A frame to it would mean the release
  // used the current fields instead of those of the press.
  EXPECT_LT(Plek(centrale, Frame(0x95, 0x00)), 0);
  EXPECT_FALSE(v->IsPulsEindeOpen());

  // "Afbuigend" on decoder 20 output 5: 133.
  ASSERT_NO_FATAL_FAILURE(run.KiesSoort("W"));
  v->spn_adres->setValue(20);
  v->spn_nummer->setValue(5);
  v->but_afbuigend->click();
  ASSERT_TRUE(PompTot([&] { return Plek(centrale, Frame(0x94, 0x85)) >= 0; }));
  EXPECT_FALSE(vanger.Bevat("aanvullen")) << vanger.Teksten();
}

TEST_F(TvCentraleTest, SelectrixFunctionDecoderBitIsSetOnTheReadValue) {
  SelectrixInstellingen selectrix{60000};
  LopendeKlok klok;
  stationtest::TNepCentrale centrale;
  ASSERT_TRUE(centrale.Gereed());
  // 0x41 has bits 0 and 6 set. Output 3 is bit 2, worth 4, so the write must carry 0x41 + 0x04 =
  // 0x45; a write without the read value would lose the other two bits.
  centrale.ZetWaarde(30, 0x41);
  TvRun run(vanger, "ZORV_COM7", centrale.Pad());
  ASSERT_NO_FATAL_FAILURE(run.Start());
  Tf_test* v = run.venster;
  v->PageControl1->setCurrentIndex(u_f_test::kFunctiedec);
  ASSERT_NO_FATAL_FAILURE(run.KiesSoort("F"));
  v->spn_adres->setValue(30);
  v->spn_nummer->setValue(3);
  v->but_afbuigend->click();
  // Bit 2 set, the others as read.
  ASSERT_TRUE(PompTot([&] { return Plek(centrale, Frame(0x80 + 30, 0x45)) >= 0; })) << vanger.Teksten();
  EXPECT_EQ(centrale.Waarde(30), 0x45);
}

TEST_F(TvCentraleTest, SelectrixFeedbackShowsAfterTwoEqualReads) {
  SelectrixInstellingen selectrix{60000};
  LopendeKlok klok;
  stationtest::TNepCentrale centrale;
  ASSERT_TRUE(centrale.Gereed());
  // Bits 0 and 1 are on, which stand for the first two inputs of address 2.
  centrale.ZetWaarde(2, 0x03);
  TvRun run(vanger, "ZORV_COM7", centrale.Pad());
  ASSERT_NO_FATAL_FAILURE(run.Start());
  Tf_test* v = run.venster;
  v->PageControl1->setCurrentIndex(u_f_test::kBezetmelders);
  EXPECT_TRUE(v->tim_test->isActive());
  EXPECT_EQ(v->tim_test->interval(), 500);
  ASSERT_EQ(v->lbl_bztnr.size(), 128u);
  // Eight labels per address, counted from address 0: 2 x 8 = 16 is the first input of address 2.
  // Labels 16 and 17 must light up for 0x03, and 18 must stay dark.
  EXPECT_EQ(v->lbl_bztnr[16]->text(), "2.1");
  const QColor licht = QApplication::palette().color(QPalette::Highlight);
  // Calling the handler directly makes one poll per call without waiting for the 500 ms interval.
  // The first reading may not show yet, as there is no equal one before it.
  v->tim_testTimer();
  EXPECT_NE(v->lbl_bztnr[16]->palette().color(QPalette::Window), licht);
  v->tim_testTimer();
  EXPECT_EQ(v->lbl_bztnr[16]->palette().color(QPalette::Window), licht);
  EXPECT_EQ(v->lbl_bztnr[17]->palette().color(QPalette::Window), licht);
  EXPECT_NE(v->lbl_bztnr[18]->palette().color(QPalette::Window), licht);
}

TEST_F(TvCentraleTest, ClosingDuringAnAddressSearchStopsTheAddressAndTheSearch) {
  SelectrixInstellingen selectrix{60000};
  LopendeKlok klok;
  stationtest::TNepCentrale centrale;
  ASSERT_TRUE(centrale.Gereed());
  TvRun run(vanger, "ZORV_COM7", centrale.Pad());
  ASSERT_NO_FATAL_FAILURE(run.Start());
  Tf_test* v = run.venster;
  v->PageControl1->setCurrentIndex(u_f_test::kLocomotief);
  v->spn_locadresvan->setValue(3);
  v->spn_locadrestot->setValue(5);
  v->spn_locadresstap->setValue(10);
  v->but_startzoeklocadres->click();
  v->tim_loctestTimer();  // phase 1: address 3 drives
  // 0x83 is address 3. The low five bits of the data byte hold the speed, here the 10 set above;
  // the mask drops the other bits.
  ASSERT_TRUE(PompTot([&] {
    for (const std::string& f : centrale.Frames())
      if (f.size() == 2 && static_cast<uint8_t>(f[0]) == 0x83 && (static_cast<uint8_t>(f[1]) & 0x1F) == 10)
        return true;
    return false;
  })) << vanger.Teksten();
  // Closing may destroy the window, so after it only this guarded pointer is used and no longer v.
  QPointer<Tf_test> venster(v);
  vanger.antwoorden.push_back(platform::mrNo);
  v->close();
  EXPECT_FALSE(u_testvenster::Open());
  EXPECT_FALSE(run.mdi->BedieningGeblokkeerd);
  // The last command to address 3 stops it.
  ASSERT_TRUE(PompTot([&] {
    // Each frame to address 3 overwrites the value, so the last one remains. The frame with speed
    // 10 is already in the list, so a later one with speed 0 has to arrive to end the wait.
    int laatste = -1;
    for (const std::string& f : centrale.Frames())
      if (f.size() == 2 && static_cast<uint8_t>(f[0]) == 0x83) laatste = static_cast<uint8_t>(f[1]);
    return laatste >= 0 && (laatste & 0x1F) == 0;
  }));
  if (venster) EXPECT_FALSE(venster->IsZoekBezig());
}

// ---- Lenz ----

TEST_F(TvCentraleTest, LenzPulseEndIsSentWhenTheFeedbackPageStopsTheTestTimer) {
  TvPoortInstellingen poort(3, u_systemen::kLenz, 19200);
  TvSprongKlok klok;
  stationtest::TNepLenz lenz;
  ASSERT_TRUE(lenz.Gereed());
  TvRun run(vanger, "ZORV_COM3", lenz.Pad());
  ASSERT_NO_FATAL_FAILURE(run.Start());
  Tf_test* v = run.venster;
  v->PageControl1->setCurrentIndex(u_f_test::kFunctiedec);
  ASSERT_NO_FATAL_FAILURE(run.KiesSoort("WL4"));
  // Output 6: decoder 1, output 2.
  v->spn_nummer->setValue(6);
  v->but_rechtdoor->click();
  // Counted from 0, output 6 is 5: 5 / 4 gives decoder 1, and the remainder 1 goes into bits 1 and
  // 2 as 0x02. Bit 3 switches the output on, so 0x8A is the press and 0x82 the release.
  const std::string aan = std::string("\x52\x01\x8A", 3), vrij = std::string("\x52\x01\x82", 3);
  ASSERT_TRUE(PompTot([&] { return lenz.Aantal(aan) == 1; })) << vanger.Teksten();

  // Lenz feedback comes as reports: the page switches the test timer off,
  // but not before the pulse has ended.
  v->PageControl1->setCurrentIndex(u_f_test::kBezetmelders);
  ASSERT_EQ(v->PageControl1->currentIndex(), u_f_test::kBezetmelders);
  // The page has changed while the pulse is still open, so the timer has to keep running to send
  // the release.
  EXPECT_TRUE(v->tim_test->isActive());
  klok.Verder(300);
  ASSERT_TRUE(PompTot([&] { return lenz.Aantal(vrij) == 1; })) << vanger.Teksten();
  // The timer may stop a moment after the release went out, hence a wait and not a direct check.
  EXPECT_TRUE(PompTot([&] { return !v->tim_test->isActive(); }));
  EXPECT_FALSE(v->IsPulsEindeOpen());
  EXPECT_FALSE(vanger.Bevat("aanvullen")) << vanger.Teksten();
}

TEST_F(TvCentraleTest, LenzLocoPageNamesItsFunctionsAndDrivesTheAddress) {
  TvPoortInstellingen poort(3, u_systemen::kLenz, 19200);
  TvSprongKlok klok;
  stationtest::TNepLenz lenz;
  ASSERT_TRUE(lenz.Gereed());
  TvRun run(vanger, "ZORV_COM3", lenz.Pad());
  ASSERT_NO_FATAL_FAILURE(run.Start());
  Tf_test* v = run.venster;
  v->PageControl1->setCurrentIndex(u_f_test::kLocomotief);
  ASSERT_GT(v->cmb_locstappen->count(), 0);
  EXPECT_EQ(v->cmb_locstappen->currentText(), "28");
  const std::string tekst = v->FunctieTekst();
  ASSERT_GE(tekst.size(), 6u);
  // The text holds a letter and a digit per function, so function k is at 2k and its state at 2k +
  // 1: all off reads A0B0C0 and so on.
  for (size_t k = 0; k < tekst.size() / 2; ++k) {
    EXPECT_EQ(tekst[2 * k], static_cast<char>('A' + k));
    EXPECT_EQ(tekst[2 * k + 1], '0');
  }
  // Index 1 is the second function, B; its neighbours must keep their 0.
  v->chk_locf[1]->click();
  EXPECT_EQ(v->FunctieTekst().substr(0, 6), "A0B1C0");

  // Address 3 at speed 10: a speed command for it goes out.
  const size_t voor = lenz.Opdrachten().size();
  v->spn_locadres->setValue(3);
  v->trb_locsnelheid->setValue(10);
  ASSERT_TRUE(PompTot([&] {
    // Byte 3 is the low part of the address, after the header, the identification and the high
    // part. The size is tested first to keep the index in range. The speed itself is not compared.
    const auto o = lenz.Opdrachten();
    for (size_t i = voor; i < o.size(); ++i)
      if (o[i].size() >= 4 && static_cast<uint8_t>(o[i][0]) == 0xE4 && static_cast<uint8_t>(o[i][3]) == 3) return true;
    return false;
  })) << vanger.Teksten();
  EXPECT_TRUE(v->but_locnoodstop->isEnabled());
  EXPECT_FALSE(vanger.Bevat("aanvullen")) << vanger.Teksten();
}

// ---- Intellibox ----

TEST_F(TvCentraleTest, IntelliboxLocoFormatIsReadFromTheStationAndTheLocoDrives) {
  TvPoortInstellingen poort(5, u_systemen::kIntellibox, 19200);
  // These flags are global. The inner block ends the run, the station and the clock before the old
  // values return.
  const bool p50xAlleen = u_varia::IbP50xOnly, reed = u_varia::IbReed, tc = u_varia::IbTc;
  u_varia::IbP50xOnly = false;
  u_varia::IbReed = false;
  u_varia::IbTc = true;
  {
    TvSprongKlok klok;
    stationtest::TNepP50X centrale;
    ASSERT_TRUE(centrale.Gereed());
    TvRun run(vanger, "ZORV_COM5", centrale.Pad());
    ASSERT_NO_FATAL_FAILURE(run.Start());
    Tf_test* v = run.venster;
    v->PageControl1->setCurrentIndex(u_f_test::kLocomotief);
    // The checks follow without pumping, so the format must have been read by the time setValue
    // returns.
    v->spn_locadres->setValue(3);
    // The station knows address 3 with 28 steps and the new protocol.
    EXPECT_EQ(v->cmb_locstappen->currentText(), "28");
    EXPECT_EQ(v->trb_locsnelheid->maximum(), 28);
    EXPECT_TRUE(v->rbt_locvooruit->isEnabled());
    EXPECT_FALSE(v->but_lockeer->isEnabled());
    v->trb_locsnelheid->setValue(10);
    // Any speed above 0 will do; the station need not hold the 10 of the slider.
    ASSERT_TRUE(PompTot([&] {
      const auto locs = centrale.Locs();
      auto it = locs.find(3);
      return it != locs.end() && it->second.Snelheid > 0;
    })) << vanger.Teksten();
    EXPECT_FALSE(vanger.Bevat("aanvullen")) << vanger.Teksten();
  }
  u_varia::IbP50xOnly = p50xAlleen;
  u_varia::IbReed = reed;
  u_varia::IbTc = tc;
}
