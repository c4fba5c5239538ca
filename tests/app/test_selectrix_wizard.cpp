// The Selectrix programming wizard: its pages and bytes without a real link
// (fixed values), and against a central unit with a programming track on a
// pseudo-terminal: the handshake on 106/109, the decoder bytes, the status
// time-outs, reads that never settle, the Rautenhaus key presses, a cancel
// during a wait and the menu command around the window.
#include <gtest/gtest.h>

#include <QMetaObject>
#include <QStackedWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ansi.h"
#include "mdihulp.h"
#include "nepsxprog.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_strx.h"

using stationtest::TNepSxProgrammeer;
using u_f_strx::Tf_strx;
namespace sp = u_f_strx;

namespace {

// Converts widget text to a narrow ANSI string, so that the tests can compare it with plain
// literals and search it with std::string functions.
std::string StrxTekst(const QString& q) { return platform::NaarAnsi(q); }

// The system settings of a wizard: Selectrix 2000 (1) or Selectrix (0).
struct StrxSysteem {
  // The system setting lives in two process-wide variables, which must agree. The destructor puts
  // both back to 0 rather than to their former values, so these objects cannot be nested: an inner
  // one would leave the outer test on system 0.
  explicit StrxSysteem(uint8_t systeem) {
    u_varia::DigitaalSysteem = systeem;
    u_varia::IngesteldDigitaalSysteem = systeem;
  }
  ~StrxSysteem() {
    u_varia::DigitaalSysteem = 0;
    u_varia::IngesteldDigitaalSysteem = 0;
  }
};

// ---- Without a real link ----

struct StrxZonderLink : ::testing::Test {
  // Declaration order matters. The system number is set after the standard settings have been put
  // in place, and the window, declared last, is destroyed first, while the clock, the message
  // catcher and the settings still exist.
  StandaardInstellingen standaard;
  StrxSysteem systeem{1};
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  std::unique_ptr<Tf_strx> venster;

  // The window gets a null link here, which makes its reads yield fixed values. It is never really
  // shown, so FormShow is called by hand to do the set-up that goes with showing.
  void SetUp() override {
    venster = std::make_unique<Tf_strx>(nullptr, nullptr);
    venster->FormShow();
  }
  int Pagina() const { return venster->nbk_pagina->currentIndex(); }
  // Picks a decoder kind on the start page and moves on. In Qt, setChecked does not emit clicked,
  // so the click handler is called explicitly. ButNavClick(true) stands for the next button,
  // ButNavClick(false) for the back button.
  void Kies(QRadioButton* soort) {
    soort->setChecked(true);
    venster->DecSoortClick();
    venster->ButNavClick(true);
  }
};

// Walks the whole function decoder flow. The fixed pulse value shows the time scale: 0.24 seconds
// is byte 3, at 12.5 units a second. The closing check on the message list proves that a missing
// link is not reported as an error.
TEST_F(StrxZonderLink, TheFunctionDecoderPagesShowTheFixedValues) {
  EXPECT_FALSE(venster->but_volgende->isEnabled()) << "no kind chosen yet";
  Kies(venster->rbt_functiedec);
  ASSERT_EQ(Pagina(), sp::spFunctie1);
  venster->ButNavClick(true);
  ASSERT_EQ(Pagina(), sp::spFunctie2);
  EXPECT_EQ(venster->spn_funcadres->value(), 20);
  for (QComboBox* c : venster->cmb_betriebsart) EXPECT_EQ(StrxTekst(c->currentText()), "Duur");
  EXPECT_EQ(venster->spn_funcmeldadres->value(), 21);
  EXPECT_DOUBLE_EQ(venster->spn_funcimpuls->value(), 0.24);
  venster->ButNavClick(true);
  ASSERT_EQ(Pagina(), sp::spFunctie3);
  // The last page: only the button that ends the window.
  EXPECT_FALSE(venster->but_terug->isEnabled());
  EXPECT_FALSE(venster->but_volgende->isEnabled());
  EXPECT_EQ(StrxTekst(venster->but_annuleer->text()), "&Einde");
  venster->but_annuleer->click();
  EXPECT_EQ(venster->result(), QDialog::Accepted);
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

TEST_F(StrxZonderLink, TheLocoDecoderPageShowsTheFixedValuesAndResetsTheExtras) {
  // The extras are first set to something other than their defaults. Otherwise the checks further
  // down could not tell a page that resets them from one that leaves them alone.
  venster->chk_rautdecoder->setChecked(true);
  venster->chk_rloklicht->setChecked(true);
  venster->cmb_rlokmotor->setCurrentIndex(0);
  Kies(venster->rbt_locdec);
  ASSERT_EQ(Pagina(), sp::spLoc1);
  venster->ButNavClick(true);
  ASSERT_EQ(Pagina(), sp::spLoc2);
  EXPECT_EQ(venster->spn_locimpuls->value(), 1);
  EXPECT_EQ(venster->spn_massasim->value(), 3);
  EXPECT_EQ(venster->spn_maxsnel->value(), 7);
  EXPECT_EQ(StrxTekst(venster->cmb_haltestop->currentText()), "1e stopplaats");
  EXPECT_EQ(venster->spn_locadres->value(), 13);
  // Clearing the Rautenhaus box also locks the fields that depend on it, hence the disabled motor
  // combo. Its text must still be back at the default, because the combo was put on index 0 above.
  EXPECT_FALSE(venster->chk_rautdecoder->isChecked());
  EXPECT_FALSE(venster->chk_rloklicht->isChecked());
  EXPECT_FALSE(venster->cmb_rlokmotor->isEnabled());
  EXPECT_EQ(StrxTekst(venster->cmb_rlokdiode->currentText()), "Overal");
  EXPECT_EQ(StrxTekst(venster->cmb_rlokmotor->currentText()), "Zacht");
  venster->ButNavClick(true);
  EXPECT_EQ(Pagina(), sp::spLoc3);
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

TEST_F(StrxZonderLink, AddressLimitsAndKindsFollowTheSystem) {
  struct Geval {
    uint8_t systeem;
    int max;
    bool locEnRijtuig;
  };
  // System 0 allows addresses up to 111 and offers no loco or coach decoders; system 1 stops at
  // 103 and offers both. A new window is made in each round, after the setting is changed, so that
  // nothing of the previous system lingers.
  for (const Geval g : {Geval{0, 111, false}, Geval{1, 103, true}}) {
    SCOPED_TRACE(g.systeem);
    u_varia::DigitaalSysteem = g.systeem;
    Tf_strx v(nullptr, nullptr);
    v.FormShow();
    for (QSpinBox* s : {v.spn_funcadres, v.spn_funcmeldadres, v.spn_bezetadres, v.spn_handregelaar})
      EXPECT_EQ(s->maximum(), g.max);
    EXPECT_EQ(v.rbt_locdec->isEnabled(), g.locEnRijtuig);
    EXPECT_EQ(v.rbt_rijtuigdec->isEnabled(), g.locEnRijtuig);
    EXPECT_TRUE(v.rbt_functiedec->isEnabled());
  }
}

TEST_F(StrxZonderLink, BackGoesToThePreviousPageOrToTheStart) {
  // Each pair is a page and the page that back must lead to. The first page of each flow (1, 4, 7,
  // 10, 13 and 16) returns to the start page 0, and all others go down by one. A page inserted in
  // the wizard shifts these numbers.
  const std::vector<std::pair<int, int>> gevallen = {
      {1, 0}, {2, 1}, {3, 2}, {4, 0}, {5, 4}, {6, 5}, {7, 0}, {8, 7}, {9, 8}, {10, 0}, {11, 10},
      {12, 11}, {13, 0}, {14, 13}, {15, 14}, {16, 0}, {17, 16}, {18, 17}, {19, 18}};
  for (const auto& [van, naar] : gevallen) {
    SCOPED_TRACE(van);
    venster->nbk_pagina->setCurrentIndex(van);
    venster->ButNavClick(false);
    EXPECT_EQ(Pagina(), naar);
    // Back is offered on the pages after the start, never on a last page.
    EXPECT_EQ(venster->but_terug->isEnabled(), naar > 0 && naar != 3 && naar != 6 && naar != 9 && naar != 12 &&
                                                   naar != 15 && naar != 19);
  }
}

TEST_F(StrxZonderLink, PagesThatNeedAChoiceRefuseWithoutOne) {
  // Page 0 without a kind: nothing happens.
  venster->ButNavClick(true);
  EXPECT_EQ(Pagina(), sp::spStart);
  EXPECT_TRUE(vanger.berichten.empty());

  // The page is set directly, which skips the navigation code. No detector type is checked at this
  // point, so next has to refuse with a message, whereas the start page above refuses silently.
  venster->nbk_pagina->setCurrentIndex(sp::spBezet1);
  venster->ButNavClick(true);
  EXPECT_EQ(Pagina(), sp::spBezet1);
  EXPECT_TRUE(vanger.Bevat("Kies type bezetmelder om te programmeren!"));

  venster->nbk_pagina->setCurrentIndex(sp::spStart);
  Kies(venster->rbt_rautenhaus);
  ASSERT_EQ(Pagina(), sp::spRaut1);
  // Index 0 of the part list stands for no choice. Entering the page must leave it there,
  // otherwise the refusal below could not occur.
  EXPECT_EQ(venster->cmb_rautonderdeel->currentIndex(), 0);
  venster->ButNavClick(true);
  EXPECT_EQ(Pagina(), sp::spRaut1);
  EXPECT_TRUE(vanger.Bevat("Nog geen keuze gemaakt!"));
}

TEST_F(StrxZonderLink, TheOccupancyDetector66844HasNoDelay) {
  venster->nbk_pagina->setCurrentIndex(sp::spBezet1);
  venster->rbt_bzt66844->setChecked(true);
  // A delay of 3 seconds is filled in beforehand, so the 0.0 expected below can only come from the
  // page itself. Going back and choosing the other type must enable the field again, which shows
  // that the lock is not permanent.
  venster->spn_bezettijd->setValue(3.0);
  venster->ButNavClick(true);
  ASSERT_EQ(Pagina(), sp::spBezet2);
  EXPECT_EQ(venster->spn_bezetadres->value(), 20);
  EXPECT_DOUBLE_EQ(venster->spn_bezettijd->value(), 0.0);
  EXPECT_FALSE(venster->spn_bezettijd->isEnabled());
  EXPECT_FALSE(venster->lbl_bezettijd->isEnabled());

  venster->ButNavClick(false);
  venster->rbt_bztall->setChecked(true);
  venster->ButNavClick(true);
  ASSERT_EQ(Pagina(), sp::spBezet2);
  // Address 1 without a link gives 255: 20.4 seconds.
  EXPECT_DOUBLE_EQ(venster->spn_bezettijd->value(), 20.4);
  EXPECT_TRUE(venster->spn_bezettijd->isEnabled());
}

TEST_F(StrxZonderLink, Decoder63AndTheRautenhausExtrasSwitch) {
  // One output and the pulse time are moved off their decoder 63 values first. The handler must
  // then put all outputs on index 0 and the time on 0.8 seconds, which is byte 10.
  venster->cmb_betriebsart[3]->setCurrentIndex(1);
  venster->spn_funcimpuls->setValue(5.0);
  venster->but_dec63Click();
  for (QComboBox* c : venster->cmb_betriebsart) EXPECT_EQ(c->currentIndex(), 0);
  EXPECT_DOUBLE_EQ(venster->spn_funcimpuls->value(), 0.8);

  for (bool aan : {true, false}) {
    venster->chk_rautdecoder->setChecked(aan);
    // setChecked alone does not emit clicked, so the handler is called by hand. Both directions
    // are tried, since the five dependent fields must follow the box on and off.
    venster->chk_rautdecoderClick();
    for (QWidget* w : std::initializer_list<QWidget*>{venster->chk_rlocmotor, venster->chk_rloklicht,
                                                      venster->chk_rlokrails, venster->cmb_rlokdiode,
                                                      venster->cmb_rlokmotor})
      EXPECT_EQ(w->isEnabled(), aan);
  }
}

TEST_F(StrxZonderLink, TheRautenhausChoicesAndTheirDefaults) {
  struct Geval {
    int onderdeel;
    int aantal;
    int standaard;
    const char* opdracht;
    const char* omschrijving;
  };
  // Each row holds the part index, the number of choices, the default choice, its command and its
  // description. A command is made of four-character groups: "AP8R" is one key on one address,
  // while "AP8RAP1R" adds a second key for the second address.
  const Geval gevallen[] = {
      {1, 8, 6, "AP8R", "Impulsstroom afwisselend; wel opslaan; geen terugmelding"},
      {2, 2, 1, "AP8RAP1R", "Impulsstroom afwisselend; wel opslaan; geen terugmelding"},
      {3, 2, 1, "AP2R", "Vertraging bij vrijgave (+/- 1 sec)"},
      {4, 2, 1, "AP3RAP1R", "Vertraging bij vrijgave (+/- 1 sec)"},
      {5, 4, 3, "AP8R", "Impulsstroom afwisselend; wel opslaan; geen terugmelding"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.onderdeel);
    venster->nbk_pagina->setCurrentIndex(sp::spRaut1);
    venster->cmb_rautonderdeel->setCurrentIndex(g.onderdeel);
    venster->ButNavClick(true);
    ASSERT_EQ(Pagina(), sp::spRaut2);
    EXPECT_EQ(venster->cmb_rautkeuze->count(), g.aantal);
    EXPECT_EQ(static_cast<int>(venster->Opdrachten.size()), g.aantal);
    EXPECT_EQ(venster->cmb_rautkeuze->currentIndex(), g.standaard);
    EXPECT_EQ(venster->Opdracht, g.opdracht);
    EXPECT_EQ(StrxTekst(venster->lbl_rautoms->text()), g.omschrijving);
    // More than four characters means that a second group follows, so only then is the second
    // address field open.
    EXPECT_EQ(venster->spn_rautadres2->isEnabled(), std::string(g.opdracht).size() > 4);
  }
  // Every SLX808 choice with "& 1" takes a second address.
  venster->nbk_pagina->setCurrentIndex(sp::spRaut1);
  venster->cmb_rautonderdeel->setCurrentIndex(1);
  venster->ButNavClick(true);
  // The eight choices alternate: even indexes have one group, odd ones two. The command list and
  // the visible texts are separate lists that share an index, so both are checked; reordering one
  // of them alone would send the wrong keys.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(venster->Opdrachten[static_cast<size_t>(i)].size() > 4, i % 2 == 1) << i;
    EXPECT_EQ(StrxTekst(venster->cmb_rautkeuze->itemText(i)).find("& 1") != std::string::npos, i % 2 == 1);
  }
}

TEST_F(StrxZonderLink, TheSecondAddressIsPresetAndChecked) {
  // Goes through the part page again for each part, because the second address is preset on the
  // way from that page to the next one.
  auto kiesOnderdeel = [&](int onderdeel) {
    venster->nbk_pagina->setCurrentIndex(sp::spRaut1);
    venster->cmb_rautonderdeel->setCurrentIndex(onderdeel);
    venster->ButNavClick(true);
  };
  venster->spn_rautadres1->setValue(20);
  venster->spn_rautadres2->setValue(0);
  kiesOnderdeel(4);  // SLX816: the detector's next address
  EXPECT_EQ(venster->spn_rautadres2->value(), 21);

  // Back to 0 first, so that the 20 found afterwards is the preset for this part and not the 21
  // left by the previous one. The preset equals the first address, so the user has to change it
  // before the wizard lets him through.
  venster->spn_rautadres2->setValue(0);
  kiesOnderdeel(2);  // SLX826: the same address, which is refused
  EXPECT_EQ(venster->spn_rautadres2->value(), 20);
  venster->ButNavClick(true);
  EXPECT_EQ(Pagina(), sp::spRaut2);
  EXPECT_TRUE(vanger.Bevat("Het 2e adres mag niet gelijk zijn aan het eerste adres!"));

  venster->spn_rautadres2->setValue(0);
  venster->ButNavClick(true);
  EXPECT_EQ(Pagina(), sp::spRaut2);
  EXPECT_TRUE(vanger.Bevat("Het 2e adres mag niet adres 0 zijn!"));

  // A one-address choice clears the second address.
  venster->spn_rautadres2->setValue(33);
  kiesOnderdeel(5);
  EXPECT_EQ(venster->spn_rautadres2->value(), 0);
  EXPECT_FALSE(venster->spn_rautadres2->isEnabled());
  venster->ButNavClick(true);
  EXPECT_EQ(Pagina(), sp::spRaut3);
  EXPECT_TRUE(venster->lbl_tekstadres2_1->isHidden());
  venster->ButNavClick(true);
  EXPECT_EQ(Pagina(), sp::spRaut4);
}

TEST_F(StrxZonderLink, TheDecoderBytes) {
  struct Loc {
    int breedte, massa, max, stop, adres;
    uint8_t b104, b105;
  };
  // Byte 104 holds the pulse width minus one in bits 7-6, the mass in bits 5-3 and the top speed
  // in bits 2-0. Width 4, mass 2 and speed 5 give 11 010 101, which is 0xD5. Byte 105 is the
  // address in the low seven bits with the stop place in bit 7, so address 127 with stop index 1
  // gives 0xFF.
  for (const Loc& l : {Loc{4, 2, 5, 0, 10, 0xD5, 0x0A}, Loc{1, 3, 7, 0, 13, 0x1F, 0x0D},
                       Loc{1, 0, 0, 1, 127, 0x00, 0xFF}, Loc{2, 7, 0, 1, 0, 0x78, 0x80}}) {
    venster->spn_locimpuls->setValue(l.breedte);
    venster->spn_massasim->setValue(l.massa);
    venster->spn_maxsnel->setValue(l.max);
    venster->cmb_haltestop->setCurrentIndex(l.stop);
    venster->spn_locadres->setValue(l.adres);
    EXPECT_EQ(venster->LocByte104(), l.b104) << l.breedte << l.massa << l.max;
    EXPECT_EQ(venster->LocByte105(), l.b105) << l.adres;
  }

  struct Raut {
    bool motor, licht, rails;
    int diode, regeling;
    uint8_t b104;
  };
  // Motor is bit 0, light bit 1, and bit 2 is set when the rails box is not checked. Diode choice
  // 0 sets bit 3 and choice 1 sets bit 4; the motor control index goes in bits 7-6. The first row
  // gives 0x80 + 0x08 + 0x04 = 0x8C, the third 0xC0 + 0x10 + 0x03 = 0xD3.
  for (const Raut& r : {Raut{false, false, false, 0, 2, 0x8C}, Raut{false, false, true, 0, 0, 0x08},
                        Raut{true, true, true, 1, 3, 0xD3}, Raut{true, true, false, 1, 1, 0x57},
                        Raut{false, true, false, 0, 2, 0x8E}}) {
    venster->chk_rlocmotor->setChecked(r.motor);
    venster->chk_rloklicht->setChecked(r.licht);
    venster->chk_rlokrails->setChecked(r.rails);
    venster->cmb_rlokdiode->setCurrentIndex(r.diode);
    venster->cmb_rlokmotor->setCurrentIndex(r.regeling);
    EXPECT_EQ(venster->RautenhausByte104(), r.b104) << r.motor << r.licht << r.rails;
  }

  // The coach address byte has bit 7 set: 0x80 + 10 = 0x8A. Modes 2 and 0 differ only in bit 7 of
  // byte 104, 0xC9 against 0x49.
  venster->spn_rijtuigdecadres->setValue(10);
  venster->rbt_rijtuigmode[2]->setChecked(true);
  EXPECT_EQ(venster->RijtuigByte104(), 0xC9);
  EXPECT_EQ(venster->RijtuigByte105(), 0x8A);
  venster->rbt_rijtuigmode[0]->setChecked(true);
  EXPECT_EQ(venster->RijtuigByte104(), 0x49);

  // Output i is bit i of the byte, so the first and the last output together give 0x01 + 0x80 =
  // 0x81.
  venster->cmb_betriebsart[0]->setCurrentIndex(1);
  venster->cmb_betriebsart[7]->setCurrentIndex(1);
  EXPECT_EQ(venster->UitgangenByte(), 0x81);
}

TEST_F(StrxZonderLink, TheEditsHoldOnlyWhatTheirFieldCarries) {
  struct Grens {
    const char* naam;
    QSpinBox* spin;
    int min, max;
  };
  // The ranges follow from the bit fields: two bits for a width of 1 to 4, three bits for 0 to 7
  // and seven bits for an address. The byte functions combine these values, so a wider range would
  // spill into the neighbouring field. The values 1000 and -5 must be cut off at the limits by the
  // spin box itself.
  for (const Grens& g : {Grens{"impulsbreedte", venster->spn_locimpuls, 1, 4},
                         Grens{"massa", venster->spn_massasim, 0, 7},
                         Grens{"maximumsnelheid", venster->spn_maxsnel, 0, 7},
                         Grens{"locadres", venster->spn_locadres, 0, 127},
                         Grens{"rijtuigadres", venster->spn_rijtuigdecadres, 0, 127}}) {
    SCOPED_TRACE(g.naam);
    g.spin->setValue(1000);
    EXPECT_EQ(g.spin->value(), g.max);
    g.spin->setValue(-5);
    EXPECT_EQ(g.spin->value(), g.min);
  }
  // 20.4 seconds is the longest time that fits in a byte: 20.4 x 12.5 = 255.
  for (QDoubleSpinBox* s : {venster->spn_funcimpuls, venster->spn_bezettijd}) {
    s->setValue(30.0);
    EXPECT_DOUBLE_EQ(s->value(), 20.4);
    EXPECT_EQ(Tf_strx::TijdNaarByte(s->value()), 255);
  }
  // An address at the top does not run into the stop-place bit.
  venster->spn_locadres->setValue(200);
  venster->cmb_haltestop->setCurrentIndex(0);
  EXPECT_EQ(venster->LocByte105(), 0x7F);
  venster->spn_rijtuigdecadres->setValue(200);
  EXPECT_EQ(venster->RijtuigByte105(), 0xFF);

  struct Tijd {
    double seconden;
    uint8_t byte;
  };
  // 12.5 units a second, halves to even.
  for (const Tijd t : {Tijd{0.0, 0}, Tijd{0.24, 3}, Tijd{0.8, 10}, Tijd{0.16, 2}, Tijd{1.2, 15},
                       Tijd{20.4, 255}, Tijd{99.0, 255}})
    EXPECT_EQ(Tf_strx::TijdNaarByte(t.seconden), t.byte) << t.seconden;
}

// ---- Against a central unit on a pseudo-terminal ----

// A tick clock that, once the central unit got the start command (64 on
// 106), posts a click on the cancel button: it arrives with the messages
// that the next wait processes.
struct StrxAnnuleerBijStart {
  bool gepost = false;
  uint32_t stand = 1000;
  StrxAnnuleerBijStart(Tf_strx& v, TNepSxProgrammeer& c) {
    // Every clock reading runs this function, so it also serves as a hook inside the polling
    // loops. It captures this, the window and the central unit by reference, so the object must
    // not be copied or moved, and the window and the central unit must outlive it.
    u_tick::ZetSysteemTeller([this, &v, &c] {
      if (!gepost && !c.GeschrevenNaar(106).empty()) {
        gepost = true;
        // Queued on purpose: the click is not carried out inside the clock reading but when the
        // wait processes its events, as a real click would be. The flag is set first, so only one
        // click is posted.
        QMetaObject::invokeMethod(&v, [&v] { v.but_annuleer->click(); }, Qt::QueuedConnection);
      }
      return ++stand;
    });
  }
    // A clock that runs on by itself for the rest of the test.
  ~StrxAnnuleerBijStart() {
    // Replaces the function that refers to this object before the object is gone. The new one owns
    // a copy of the count and goes on from there, so time does not jump back for code that still
    // measures an interval.
    u_tick::ZetSysteemTeller([s = stand]() mutable { return ++s; });
  }
};

class StrxMdi : public ModaalMdi<> {
 public:
  StrxMdi() { BaanGeladen = true; }
};

struct StrxMetLink : ::testing::Test {
  StandaardInstellingen standaard;
  SelectrixInstellingen selectrix{500};
  StrxSysteem systeem{1};
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  TNepSxProgrammeer centrale;
  std::unique_ptr<StrxMdi> mdi;
  std::unique_ptr<Tf_strx> venster;

  void SetUp() override {
    ASSERT_TRUE(centrale.Gereed());
    // The environment variable leads the port to the pseudo-terminal of the fake central unit. It
    // has to be set before InitCommPoorten opens the port, and the window can only be made after
    // that, because it is given the link that mdi owns.
    setenv("ZORV_COM7", centrale.Pad().c_str(), 1);
    mdi = std::make_unique<StrxMdi>();
    ASSERT_TRUE(mdi->CentraleHaken().InitCommPoorten(true)) << vanger.Teksten();
    ASSERT_TRUE(mdi->com_digitaal->IsVerbonden());
    venster = std::make_unique<Tf_strx>(nullptr, mdi->com_digitaal.get());
    venster->FormShow();
  }
  void TearDown() override {
    // The window holds a raw pointer to the link of mdi, so it goes first. The link follows while
    // the central unit is still there, since that is a fixture member and lives until after
    // TearDown.
    venster.reset();
    mdi.reset();
    unsetenv("ZORV_COM7");
  }
  int Pagina() const { return venster->nbk_pagina->currentIndex(); }
};

TEST_F(StrxMetLink, ALocoDecoderIsReadAndWrittenThroughTheHandshake) {
  // 0x1F is 00 011 111: width 1, mass 3, top speed 7. 0x8D is the stop bit plus address 13.
  centrale.ZetDecoder(0x1F, 0x8D);
  venster->nbk_pagina->setCurrentIndex(sp::spLoc1);
  venster->ButNavClick(true);
  ASSERT_EQ(Pagina(), sp::spLoc2) << vanger.Teksten();
  EXPECT_EQ(venster->spn_locimpuls->value(), 1);
  EXPECT_EQ(venster->spn_massasim->value(), 3);
  EXPECT_EQ(venster->spn_maxsnel->value(), 7);
  EXPECT_EQ(venster->cmb_haltestop->currentIndex(), 1);
  EXPECT_EQ(venster->spn_locadres->value(), 13);
  // The order on 106 is the handshake itself: 64 asks for the programming mode, 193 and 129 carry
  // out the read, and 0 ends the mode. A write sends 201 in place of 193, as the longer list below
  // shows.
  EXPECT_EQ(centrale.GeschrevenNaar(106), (std::vector<int>{64, 193, 129, 0}));

  venster->spn_locimpuls->setValue(4);
  venster->spn_massasim->setValue(2);
  venster->spn_maxsnel->setValue(5);
  venster->cmb_haltestop->setCurrentIndex(0);
  venster->spn_locadres->setValue(10);
  venster->ButNavClick(true);
  ASSERT_EQ(Pagina(), sp::spLoc3) << vanger.Teksten();
  EXPECT_EQ(centrale.Decoder(), std::make_pair(uint8_t{0xD5}, uint8_t{0x0A}));
  EXPECT_EQ(centrale.GeschrevenNaar(104).back(), 0xD5);
  EXPECT_EQ(centrale.GeschrevenNaar(106), (std::vector<int>{64, 193, 129, 0, 64, 201, 129, 0}));
  EXPECT_TRUE(venster->nbk_pagina->isEnabled());
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

TEST_F(StrxMetLink, TheRautenhausExtrasAreWrittenBeforeTheLocoBytes) {
  // Starts directly on the second page, so no read comes first and the lists below hold writes
  // only. There are two complete handshakes: the extras with 128 on address 105, then the ordinary
  // bytes with the address 40. The ordinary bytes must come last, because 105 would otherwise end
  // on 128.
  venster->nbk_pagina->setCurrentIndex(sp::spLoc2);
  venster->chk_rautdecoder->setChecked(true);
  venster->chk_rloklicht->setChecked(true);  // "-x-": pattern 6
  venster->cmb_rlokdiode->setCurrentIndex(1);
  venster->cmb_rlokmotor->setCurrentIndex(3);
  venster->spn_locadres->setValue(40);
  venster->ButNavClick(true);
  ASSERT_EQ(Pagina(), sp::spLoc3) << vanger.Teksten();
  // 0xD6 is motor control 3 (0xC0), diode choice 1 (0x10) and the pattern 6.
  EXPECT_EQ(centrale.GeschrevenNaar(104), (std::vector<int>{0xD6, venster->LocByte104()}));
  EXPECT_EQ(centrale.GeschrevenNaar(105), (std::vector<int>{128, 40}));
  EXPECT_EQ(centrale.GeschrevenNaar(106), (std::vector<int>{64, 201, 129, 0, 64, 201, 129, 0}));
}

TEST_F(StrxMetLink, ACoachDecoderModeAndAddress) {
  // Only the address comes back on the page: 0x85 without bit 7 is 5. The mode is not derived from
  // the byte read, so the choice made beforehand is cleared and the user has to pick one again.
  centrale.ZetDecoder(0x3F, 0x85);
  venster->rbt_rijtuigmode[1]->setChecked(true);
  venster->nbk_pagina->setCurrentIndex(sp::spRijtuig1);
  venster->ButNavClick(true);
  ASSERT_EQ(Pagina(), sp::spRijtuig2) << vanger.Teksten();
  for (QRadioButton* r : venster->rbt_rijtuigmode) EXPECT_FALSE(r->isChecked());
  EXPECT_EQ(venster->spn_rijtuigdecadres->value(), 5);

  venster->rbt_rijtuigmode[2]->setChecked(true);
  venster->spn_rijtuigdecadres->setValue(10);
  venster->ButNavClick(true);
  ASSERT_EQ(Pagina(), sp::spRijtuig3) << vanger.Teksten();
  EXPECT_EQ(centrale.Decoder(), std::make_pair(uint8_t{0xC9}, uint8_t{0x8A}));
}

TEST_F(StrxMetLink, AFunctionDecoderIsReadAndWrittenOnAddressesZeroToThree) {
  // Address 0 carries the decoder address, 1 the outputs, 2 the feedback address and 3 the pulse
  // time, where 10 means 0.8 seconds.
  centrale.ZetWaarde(0, 30);
  centrale.ZetWaarde(1, 0x0F);
  centrale.ZetWaarde(2, 31);
  centrale.ZetWaarde(3, 10);
  venster->nbk_pagina->setCurrentIndex(sp::spFunctie1);
  venster->ButNavClick(true);
  ASSERT_EQ(Pagina(), sp::spFunctie2) << vanger.Teksten();
  EXPECT_EQ(venster->spn_funcadres->value(), 30);
  EXPECT_EQ(venster->UitgangenByte(), 0x0F);
  EXPECT_EQ(venster->spn_funcmeldadres->value(), 31);
  EXPECT_DOUBLE_EQ(venster->spn_funcimpuls->value(), 0.8);

  venster->spn_funcadres->setValue(44);
  venster->but_dec63Click();
  venster->ButNavClick(true);
  ASSERT_EQ(Pagina(), sp::spFunctie3);
  // The fake reads on a thread of its own: the last bytes may still be on their way.
  PompTot([&] { return centrale.Geschreven().size() >= 4; });
  // All four bytes are written, changed or not: 44 is new, the 0 and the 10 come from the decoder
  // 63 button, and 31 is simply what was read.
  EXPECT_EQ(centrale.Geschreven(), (std::vector<std::pair<int, int>>{{0, 44}, {1, 0}, {2, 31}, {3, 10}}));
}

TEST_F(StrxMetLink, AnAddressOutsideTheSystemIsRefused) {
  struct Geval {
    uint8_t systeem;
    uint8_t adres;
    bool geldig;
  };
  // The highest address that is allowed and the first one that is not, for both systems. FormShow
  // is run again in each round, so that the window takes over the system just set.
  for (const Geval g : {Geval{1, 103, true}, Geval{1, 104, false}, Geval{0, 111, true}, Geval{0, 112, false}}) {
    SCOPED_TRACE(testing::Message() << int(g.systeem) << "/" << int(g.adres));
    u_varia::DigitaalSysteem = g.systeem;
    venster->FormShow();
    vanger.berichten.clear();
    centrale.ZetWaarde(0, g.adres);
    venster->nbk_pagina->setCurrentIndex(sp::spFunctie1);
    venster->ButNavClick(true);
    EXPECT_EQ(Pagina(), g.geldig ? sp::spFunctie2 : sp::spFunctie1);
    EXPECT_EQ(vanger.Bevat("Er komt een ongeldig adres terug van de centrale eenheid!"), !g.geldig);
  }
}

TEST_F(StrxMetLink, TheDetectorWritesItsDelayUnlessItIsA66844) {
  for (bool is66844 : {false, true}) {
    SCOPED_TRACE(is66844);
    (is66844 ? venster->rbt_bzt66844 : venster->rbt_bztall)->setChecked(true);
    // The central unit keeps one log for the whole test, so the number of earlier writes is
    // remembered and only the new part is compared.
    const size_t voor = centrale.Geschreven().size();
    venster->nbk_pagina->setCurrentIndex(sp::spBezet2);
    venster->spn_bezetadres->setValue(12);
    venster->spn_bezettijd->setValue(1.2);
    venster->ButNavClick(true);
    ASSERT_EQ(Pagina(), sp::spBezet3);
    const size_t verwacht = voor + (is66844 ? 1 : 2);
    PompTot([&] { return centrale.Geschreven().size() >= verwacht; });
    const auto alles = centrale.Geschreven();
    const std::vector<std::pair<int, int>> nieuw(alles.begin() + static_cast<long>(voor), alles.end());
    if (is66844)
      EXPECT_EQ(nieuw, (std::vector<std::pair<int, int>>{{0, 12}}));
    else
      EXPECT_EQ(nieuw, (std::vector<std::pair<int, int>>{{0, 12}, {1, 15}}));
  }
}

TEST_F(StrxMetLink, AStatusThatNeverComesEndsTheStepWithItsText) {
  struct Geval {
    const char* naam;
    std::function<void(TNepSxProgrammeer&)> zet;
    int pagina;
    const char* tekst;
    std::vector<int> opdrachten;  // what went to 106
  };
  // Each row breaks the dialogue at one point: 0x80 on 109 is track voltage, 0x40 a mode that is
  // already in use. An empty list means that the step gave up before sending a command. Once the
  // execution has been asked for, the closing 0 is sent even after a time-out. Reading and writing
  // have slightly different texts, so they cannot be merged.
  const std::vector<Geval> gevallen = {
      {"track voltage on", [](TNepSxProgrammeer& c) { c.ZetWaarde(109, 0x80); }, sp::spStart,
       "Er staat nog stroom op de baan!", {}},
      {"read: mode busy", [](TNepSxProgrammeer& c) { c.ZetWaarde(109, 0x40); }, sp::spLoc1,
       "De programmeerfunctie is niet beschikbaar!", {}},
      {"read: no start", [](TNepSxProgrammeer& c) { c.ZetStartbaar(false); }, sp::spLoc1,
       "De programmeerfunctie kan niet worden gestart!", {64}},
      {"read: never ready", [](TNepSxProgrammeer& c) { c.ZetUitvoerbaar(false); }, sp::spLoc1,
       "De centrale eenheid heeft de gegevens niet uitgelezen!", {64, 193, 129, 0}},
      {"write: mode busy", [](TNepSxProgrammeer& c) { c.ZetWaarde(109, 0x40); }, sp::spLoc2,
       "Programmeerfunctie is niet beschikbaar!", {}},
      {"write: no start", [](TNepSxProgrammeer& c) { c.ZetStartbaar(false); }, sp::spLoc2,
       "Programmeerfunctie kon niet worden gestart!", {64, 0}},
      {"write: never ready", [](TNepSxProgrammeer& c) { c.ZetUitvoerbaar(false); }, sp::spLoc2,
       "Uitvoeren programmeerfunctie niet gelukt!", {64, 201, 129, 0}},
      {"coach write: never ready", [](TNepSxProgrammeer& c) { c.ZetUitvoerbaar(false); }, sp::spRijtuig2,
       "Uitvoeren programmeerfunctie niet gelukt!", {64, 201, 129, 0}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // A new central unit for each row, because the settings and the log of the previous one would
    // carry over. The port is opened again to connect to its path, and the fault is set only after
    // that.
    TNepSxProgrammeer c;
    ASSERT_TRUE(c.Gereed());
    setenv("ZORV_COM7", c.Pad().c_str(), 1);
    ASSERT_TRUE(mdi->CentraleHaken().InitCommPoorten(true));
    g.zet(c);
    vanger.berichten.clear();
    venster->rbt_locdec->setChecked(true);
    venster->nbk_pagina->setCurrentIndex(g.pagina);
    const int locadres = venster->spn_locadres->value();
    venster->ButNavClick(true);
    EXPECT_EQ(Pagina(), g.pagina) << "the wizard stays on its page";
    ASSERT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
    EXPECT_EQ(vanger.berichten[0].tekst, g.tekst);
    EXPECT_EQ(c.GeschrevenNaar(106), g.opdrachten);
    // A failed step must leave the edits as they were and the next button usable, so that the user
    // can try again from the same page.
    EXPECT_EQ(venster->spn_locadres->value(), locadres);
    EXPECT_TRUE(venster->but_volgende->isEnabled());
  }
}

TEST_F(StrxMetLink, AReadThatNeverSettlesIsReportedNotShownAsZero) {
  LopendeKlok::ZetStap(5);
  centrale.ZetOnrustig(0);
  // The 7 is a marker: if the failed read were shown as 0 or as some passing value, it would be
  // overwritten.
  venster->spn_funcadres->setValue(7);
  venster->nbk_pagina->setCurrentIndex(sp::spFunctie1);
  venster->ButNavClick(true);
  EXPECT_EQ(Pagina(), sp::spFunctie1);
  EXPECT_TRUE(vanger.Bevat("Geen stabiel antwoord van de centrale eenheid op adres 0!")) << vanger.Teksten();
  EXPECT_EQ(venster->spn_funcadres->value(), 7);

  // A loco decoder whose data byte never settles: reported, and the
  // programming mode is ended all the same.
  vanger.berichten.clear();
  centrale.ZetOnrustig(104);
  centrale.ZetDecoder(0x1F, 0x0D);
  venster->spn_locadres->setValue(55);
  venster->nbk_pagina->setCurrentIndex(sp::spLoc1);
  venster->ButNavClick(true);
  EXPECT_EQ(Pagina(), sp::spLoc1);
  ASSERT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
  EXPECT_EQ(vanger.berichten[0].tekst, "Geen stabiel antwoord van de centrale eenheid op adres 104!");
  EXPECT_EQ(venster->spn_locadres->value(), 55);
  // The mode had already been started when the data byte failed, so the last command must be the 0
  // that ends it.
  EXPECT_EQ(centrale.GeschrevenNaar(106).back(), 0);

  // A status that never settles is no status: not "no voltage".
  vanger.berichten.clear();
  centrale.ZetOnrustig(109);
  venster->nbk_pagina->setCurrentIndex(sp::spStart);
  venster->rbt_functiedec->setChecked(true);
  venster->ButNavClick(true);
  EXPECT_EQ(Pagina(), sp::spStart);
  // An unreadable status counts as voltage present. The wizard then stays on the start page,
  // because going on would mean programming without knowing the state of the track.
  EXPECT_TRUE(vanger.Bevat("Er staat nog stroom op de baan!"));
}

TEST_F(StrxMetLink, ARautenhausCommandPressesItsKeysOnBothAddresses) {
  // Both addresses start with a value other than 0, so the zeros found after the preparation must
  // have been written by the wizard.
  centrale.ZetWaarde(20, 0x55);
  centrale.ZetWaarde(30, 0x66);
  centrale.ZetToetsOnderdeel(20);
  centrale.ZetToetsOnderdeel(30);
  venster->nbk_pagina->setCurrentIndex(sp::spRaut1);
  venster->cmb_rautonderdeel->setCurrentIndex(1);  // SLX808
  venster->ButNavClick(true);
  ASSERT_EQ(Pagina(), sp::spRaut2);
  venster->cmb_rautkeuze->setCurrentIndex(1);      // "Functie 5 & 1"
  venster->cmb_rautkeuzeChange();
  ASSERT_EQ(venster->Opdracht, "AP5RAP1R");
  // The addresses are filled in after the part is chosen, because entering this page can preset
  // the second one.
  venster->spn_rautadres1->setValue(20);
  venster->spn_rautadres2->setValue(30);
  venster->ButNavClick(true);
  ASSERT_EQ(Pagina(), sp::spRaut3) << vanger.Teksten();
  // Both addresses were prepared: 0 written and read back.
  EXPECT_EQ(centrale.Waarde(20), 0);
  EXPECT_EQ(centrale.Waarde(30), 0);

  venster->ButNavClick(true);
  ASSERT_EQ(Pagina(), sp::spRaut4) << vanger.Teksten();
  EXPECT_EQ(centrale.Toetsen(), (std::vector<std::pair<int, int>>{{20, 5}, {30, 1}}));
  // Key n is written as bit n-1: key 5 is 16 and key 1 is 1. The command "AP5RAP1R" sends its
  // first key to the first address and its second key to the second.
  EXPECT_EQ(centrale.GeschrevenNaar(20).back(), 16);
  EXPECT_EQ(centrale.GeschrevenNaar(30).back(), 1);
  // Without sound the user is asked once, for the second address.
  ASSERT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
  EXPECT_EQ(vanger.berichten[0].tekst, "Druk op de programmeerknop van het te programmeren onderdeel");
  EXPECT_FALSE(venster->lbl_tekstadres2_1->isHidden());
  EXPECT_EQ(StrxTekst(venster->but_annuleer->text()), "&Einde");
}

TEST_F(StrxMetLink, WithSoundTheWizardWaitsInsteadOfAsking) {
  centrale.ZetToetsOnderdeel(40);
  centrale.ZetToetsOnderdeel(41);
  venster->nbk_pagina->setCurrentIndex(sp::spRaut1);
  venster->cmb_rautonderdeel->setCurrentIndex(4);  // SLX816: "AP3RAP1R", second address 41
  venster->spn_rautadres1->setValue(40);
  // With 0 here and 40 as the first address, the page presets 41, which is the address on which
  // the second fake part listens.
  venster->spn_rautadres2->setValue(0);
  venster->ButNavClick(true);
  ASSERT_EQ(venster->spn_rautadres2->value(), 41);
  venster->chk_rautgeluid->setChecked(true);
  venster->ButNavClick(true);
  ASSERT_EQ(Pagina(), sp::spRaut3) << vanger.Teksten();
  // Taken after the preparation step, so that the interval covers only the waits around the two
  // key presses.
  const int64_t begin = u_tick::GeefTickCount();
  venster->ButNavClick(true);
  ASSERT_EQ(Pagina(), sp::spRaut4) << vanger.Teksten();
  EXPECT_EQ(centrale.Toetsen(), (std::vector<std::pair<int, int>>{{40, 3}, {41, 1}}));
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  // 10 s for the first key, 2 s before and 4 s for the second (test time).
  EXPECT_GE(u_tick::GeefTickCount() - begin, 16000);
}

TEST_F(StrxMetLink, ARautenhausPartThatDoesNotAnswerFails) {
  // Address 20 never takes the 0 of the preparation.
  centrale.ZetVast(20, 5);
  venster->nbk_pagina->setCurrentIndex(sp::spRaut1);
  venster->cmb_rautonderdeel->setCurrentIndex(5);  // SLX828, one address
  venster->ButNavClick(true);
  LopendeKlok::ZetStap(5);
  venster->spn_rautadres1->setValue(20);
  venster->ButNavClick(true);
  EXPECT_EQ(Pagina(), sp::spRaut2);
  EXPECT_TRUE(vanger.Bevat("Initialisatie is mislukt!")) << vanger.Teksten();

  // Address 21 takes it but no part acknowledges the key.
  vanger.berichten.clear();
  venster->spn_rautadres1->setValue(21);
  venster->ButNavClick(true);
  ASSERT_EQ(Pagina(), sp::spRaut3) << vanger.Teksten();
  venster->ButNavClick(true);
  // A failed key press goes back to the choice page, not to the page it started from, so that the
  // address is prepared again on the next attempt.
  EXPECT_EQ(Pagina(), sp::spRaut2);
  ASSERT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
  EXPECT_EQ(vanger.berichten[0].tekst, "Het programmeren is niet gelukt!\nProbeer het opnieuw...");
  EXPECT_EQ(vanger.berichten[0].soort, platform::BerichtSoort::Fout);
  EXPECT_EQ(centrale.GeschrevenNaar(21).back(), 128);  // key 8
  EXPECT_TRUE(centrale.Toetsen().empty());
}

TEST_F(StrxMetLink, TheHandControllerGetsItsVirtualLocoOnAddressZero) {
  venster->nbk_pagina->setCurrentIndex(sp::spHand1);
  venster->spn_handregelaar->setValue(77);
  venster->ButNavClick(true);
  EXPECT_EQ(Pagina(), sp::spHand2);
  PompTot([&] { return !centrale.Geschreven().empty(); });
  EXPECT_EQ(centrale.Geschreven(), (std::vector<std::pair<int, int>>{{0, 77}}));
  venster->ButNavClick(true);
  EXPECT_EQ(Pagina(), sp::spHand3);
}

TEST_F(StrxMetLink, ACancelDuringAWaitEndsTheStepWithoutAWord) {
  // The central unit never starts the mode: the step would poll for three
  // seconds. The cancel comes while the start is awaited.
  centrale.ZetStartbaar(false);
  venster->nbk_pagina->setCurrentIndex(sp::spLoc1);
  // Made just before the step. It watches for any write to 106, and the start command is the first
  // one in this test.
  StrxAnnuleerBijStart annuleer(*venster, centrale);
  venster->ButNavClick(true);
  EXPECT_TRUE(annuleer.gepost);
  EXPECT_TRUE(venster->Afgebroken());
  EXPECT_EQ(venster->result(), QDialog::Rejected);
  EXPECT_EQ(Pagina(), sp::spLoc1);
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  // The replaced clock begins at 1000 and gains one per reading, so a poll that ran its full three
  // seconds would end past 4000.
  EXPECT_LT(u_tick::GeefTickCount(), 3000) << "the poll ran to its end";
  EXPECT_EQ(centrale.GeschrevenNaar(106), std::vector<int>{64});
}

// ---- The menu command ----

TEST_F(StrxMetLink, TheMenuCommandShowsTheWizardOnAPlainLink) {
  // The settings ask for both options. The command must switch them off on the link while the
  // wizard is open and take them from the settings again afterwards. The local flags start at the
  // opposite of what is expected, so the test also fails if the window is never shown.
  u_varia::SelRhaus = true;
  u_varia::SelRhausAuto = true;
  bool modaal = false, rhaus = true, automatisch = true, verbonden = false;
  // Takes the place of showing the window modally: the test drives the wizard in here, and the
  // value returned is the dialog result that the command receives.
  mdi->Modaal = [&](QWidget& w) {
    auto& v = dynamic_cast<Tf_strx&>(w);
    modaal = mdi->ModaalOpen;
    rhaus = mdi->com_digitaal->SelRhaus;
    automatisch = mdi->com_digitaal->SelRhausAuto;
    verbonden = mdi->com_digitaal->IsVerbonden();
    // A cancel during the first wait of a loco read.
    centrale.ZetStartbaar(false);
    v.rbt_locdec->setChecked(true);
    v.DecSoortClick();
    v.ButNavClick(true);
    // Made after the start page has been passed and destroyed on return, while the window it
    // refers to still exists.
    StrxAnnuleerBijStart annuleer(v, centrale);
    v.ButNavClick(true);
    EXPECT_TRUE(annuleer.gepost);
    EXPECT_EQ(v.nbk_pagina->currentIndex(), sp::spLoc1);
    return v.result();
  };
  mdi->ma_selectrixClick();
  EXPECT_TRUE(modaal);
  EXPECT_FALSE(rhaus);
  EXPECT_FALSE(automatisch);
  EXPECT_TRUE(verbonden);
  EXPECT_FALSE(mdi->ModaalOpen);
  // Both options back from the settings, and the link open again.
  EXPECT_TRUE(mdi->com_digitaal->SelRhaus);
  EXPECT_TRUE(mdi->com_digitaal->SelRhausAuto);
  EXPECT_TRUE(mdi->com_digitaal->IsVerbonden());
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

TEST_F(StrxZonderLink, TheMenuCommandWithoutAPortOpensNothing) {
  // No port is opened for this window, so the link object exists but is not connected. The wizard
  // must still open, and closing it must not leave a connection behind.
  StrxMdi mdi;
  bool modaal = false;
  mdi.Modaal = [&](QWidget& w) {
    auto& v = dynamic_cast<Tf_strx&>(w);
    modaal = mdi.ModaalOpen;
    // Shown from the start page, the limits of the system in place.
    EXPECT_EQ(v.nbk_pagina->currentIndex(), sp::spStart);
    EXPECT_EQ(v.spn_funcadres->maximum(), 103);
    v.reject();
    return v.result();
  };
  mdi.ma_selectrixClick();
  EXPECT_TRUE(modaal);
  EXPECT_FALSE(mdi.ModaalOpen);
  EXPECT_FALSE(mdi.com_digitaal->IsVerbonden());
}

}  // namespace
