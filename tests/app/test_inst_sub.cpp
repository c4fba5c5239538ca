// The per-kind settings dialogs: the unit conversions (rates, seconds with
// decimals, whole seconds; halves to the even neighbour), the range of a
// field, disabled fields written back, and the rules of single dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "insthulp.h"
#include "u_f_isub.h"
#include "u_vensterfabriek.h"

namespace {

namespace vs = u_varia;
using testhulp::InstDialoog;
using u_f_inst::Tf_inst;

// Each pair of calls makes the round trip of opening a dialog and pressing OK, which may lose
// precision. A rate is 1000 divided by the interval: 400 ms is 2.5 per second, shown as the even 2
// and stored back as 500 ms. An interval of 0 shows as 0 and stays 0, so nothing is divided by
// zero.
TEST(SubConversies, RatesSecondsAndWholeSecondsRoundHalvesToEven) {
  struct Geval {
    int64_t ms;
    int getoond;
    int terug;
  };
  // A read interval and the rate shown.
  for (const Geval& g : {Geval{333, 3, 333}, Geval{250, 4, 250}, Geval{400, 2, 500}, Geval{0, 0, 0},
                         Geval{1000, 1, 1000}, Geval{667, 1, 1000}}) {
    EXPECT_EQ(u_f_isub::PerSecondeGetoond(g.ms), g.getoond) << g.ms;
    EXPECT_EQ(u_f_isub::PerSecondeOpgeslagen(g.getoond), g.terug) << g.ms;
  }
  // Seconds with decimals, in units of the last decimal.
  struct Sec {
    int64_t ms;
    int decimalen;
    int64_t getoond;
    int64_t terug;
  };
  // With one decimal the unit is 100 ms: 1250 is 12.5 units and goes to the even 12, 1350 is 13.5
  // and goes to the even 14. With two decimals the unit is 10 ms, so 1250 is exactly 125 and comes
  // back unchanged.
  for (const Sec& s : {Sec{1240, 1, 12, 1200}, Sec{62, 2, 6, 60}, Sec{1250, 1, 12, 1200}, Sec{1350, 1, 14, 1400},
                       Sec{125, 2, 12, 120}, Sec{1250, 2, 125, 1250}, Sec{7, 3, 7, 7}, Sec{0, 2, 0, 0}}) {
    EXPECT_EQ(u_f_isub::SecondenGetoond(s.ms, s.decimalen), s.getoond) << s.ms << " " << s.decimalen;
    EXPECT_EQ(u_f_isub::SecondenOpgeslagen(s.getoond, s.decimalen), s.terug) << s.ms;
  }
  EXPECT_EQ(u_f_isub::HeleSecondenGetoond(60000), 60);
  // Whole seconds are cut off, not rounded: 59999 gives 59.
  EXPECT_EQ(u_f_isub::HeleSecondenGetoond(59999), 59);
  EXPECT_EQ(u_f_isub::HeleSecondenOpgeslagen(59), 59000);
  EXPECT_EQ(u_f_isub::RondHalfEven(5, 2), 2);
  EXPECT_EQ(u_f_isub::RondHalfEven(7, 2), 4);
  // The negative half also goes to the even neighbour: -2.5 becomes -2, where rounding away from
  // zero would give -3.
  EXPECT_EQ(u_f_isub::RondHalfEven(-5, 2), -2);
}

// Drives a sub-dialog through the settings dialog that owns it. Tests preset values in Kopie,
// change fields through Sub, and then read Kopie again to see what OK wrote.
class InstSub : public InstDialoog {
 protected:
  // Opens the sub-dialog of kind Soort (Hccm: the second port's), lets Doe
  // work on it and presses OK.
  void Sub(int Soort, const std::function<void(QDialog&)>& Doe, bool Hccm = false) {
    // A dialog that is already open is reused, so values a test has put in Kopie beforehand are
    // the ones the sub-dialog shows.
    Tf_inst& d = dialoog ? *dialoog : Open();
    d.Keuze("cmb_digsys")->setCurrentIndex(Soort);
    // The handler is called directly, so the chosen kind takes effect without depending on a
    // signal of the list.
    d.cmb_digsysClick();
    // Stands in for showing the sub-dialog: the test's work runs on it, OK is clicked and the
    // result goes back to the caller, so no event loop waits for a user. If OK is refused,
    // result() is still 0.
    d.ToonSubdialoog = [&](QDialog& s) {
      Doe(s);
      s.findChild<QPushButton*>("but_oke")->click();
      return s.result();
    };
    d.but_digsys1Click(Hccm);
  }
  template <class T>
  static T* V(QDialog& s, const char* naam) {
    // findChild matches both type and object name, so a field that changed its widget class is
    // reported here just like a missing one.
    T* w = s.findChild<T*>(naam);
    EXPECT_NE(w, nullptr) << naam;
    return w;
  }
};

// Opening and pressing OK is enough to change both values. The interval 0 shows the field minimum
// of 1 per second and is stored as 1000 ms; 1240 ms shows as 1.2 and is stored as 1200.
TEST_F(InstSub, SelectrixShowsRatesAndSecondsAndStoresThemBack) {
  Open().Kopie.MaxLeesBzt = 0;
  dialoog->Kopie.CheckHand = 1240;
  Sub(0, [](QDialog& s) {
    EXPECT_EQ(V<QSpinBox>(s, "spn_maxleesbzt")->value(), 1) << "0 shows the field's minimum";
    EXPECT_DOUBLE_EQ(V<QDoubleSpinBox>(s, "spn_selcheckhand")->value(), 1.2);
  });
  EXPECT_EQ(dialoog->Kopie.MaxLeesBzt, 1000);
  EXPECT_EQ(dialoog->Kopie.CheckHand, 1200);
}

// The Rautenhaus values start opposite to the defaults expected below, so each of them must really
// be rewritten.
TEST_F(InstSub, SelectrixWithoutItsBoxesStoresBusZeroAndTheRautenhausDefaults) {
  Open();
  dialoog->Kopie.SelMeerBussen = true;
  dialoog->Kopie.SelLocBus = 2;
  dialoog->Kopie.SelRhaus = true;
  dialoog->Kopie.SelRhausAuto = false;
  dialoog->Kopie.SelRhausFeedback = true;
  dialoog->Kopie.SelRhausUhr = 1;
  Sub(0, [](QDialog& s) {
    // The bus is chosen before its box is clicked off. Storing 0 therefore shows that the box
    // decides and the entry left in the list does not count.
    V<QComboBox>(s, "cmb_sellocbus")->setCurrentIndex(1);
    V<QCheckBox>(s, "chk_selmeerbussen")->click();
    V<QCheckBox>(s, "chk_selrhaus")->click();
  });
  EXPECT_EQ(dialoog->Kopie.SelLocBus, 0);
  EXPECT_FALSE(dialoog->Kopie.SelMeerBussen);
  EXPECT_TRUE(dialoog->Kopie.SelRhausAuto);
  EXPECT_FALSE(dialoog->Kopie.SelRhausFeedback);
  EXPECT_EQ(dialoog->Kopie.SelRhausUhr, 0);
}

TEST_F(InstSub, SelectrixAutomaticChangesDisableTheTimingFields) {
  Open();
  dialoog->Kopie.SelRhaus = true;
  dialoog->Kopie.SelRhausAuto = true;
  Sub(0, [](QDialog& s) {
    EXPECT_FALSE(V<QSpinBox>(s, "spn_vertraag")->isEnabled());
    // click() toggles the box as a user would, and the delay field must follow at once, while the
    // dialog is still open.
    V<QCheckBox>(s, "chk_selrhausauto")->click();
    EXPECT_TRUE(V<QSpinBox>(s, "spn_vertraag")->isEnabled());
  });
}

TEST_F(InstSub, HccmFromTheSecondPortGreysTheCardFieldsButWritesThemBackUnchanged) {
  Open();
  dialoog->Kopie.HccmBlokUitl = 250;
  dialoog->Kopie.HccmKortVertraag = 1250;
  dialoog->Kopie.HccmRefreshLkk = 59999;
  // Kind 4 is the choice of the first port; the last argument opens the HCCM dialog of the second
  // port instead.
  Sub(4, [](QDialog& s) {
    EXPECT_FALSE(V<QSpinBox>(s, "spn_hccmblokuitl")->isEnabled());
    EXPECT_FALSE(V<QDoubleSpinBox>(s, "spn_hccmkortvertraag")->isEnabled());
    EXPECT_EQ(V<QSpinBox>(s, "spn_hccmrefreshlkk")->value(), 59);
  }, true);
  EXPECT_EQ(dialoog->Kopie.HccmBlokUitl, 250);
  // Greyed fields are written back too, so their conversion must keep the value: with one decimal
  // 1250 would return as 1200. The refresh time below is in whole seconds and does drop from 59999
  // to 59000.
  EXPECT_EQ(dialoog->Kopie.HccmKortVertraag, 1250);
  EXPECT_EQ(dialoog->Kopie.HccmRefreshLkk, 59000);
}

// Cards after the bar are the reversed ones: "3,4|7" shows as "3,4,-7". The minus signs exist only
// in the shown text; OK must store the form with the bar again.
TEST_F(InstSub, DinamoShowsReversedCardsWithAMinusAndStoresTheValueNotTheText) {
  struct Geval {
    const char* opgeslagen;
    const char* getoond;
  };
  for (const Geval& g : {Geval{"3,4|7", "3,4,-7"}, Geval{"|7,8", "-7,-8"}, Geval{"5", "5"}, Geval{"", ""}}) {
    Open().Kopie.DinBlokkaarten = g.opgeslagen;
    // A known version is needed here, because OK is refused while no version is selected.
    dialoog->Kopie.DinVersie = 30;
    Sub(7, [&](QDialog& s) { EXPECT_EQ(V<QLineEdit>(s, "cmb_dinsnelblok")->text().toStdString(), g.getoond); });
    EXPECT_EQ(dialoog->Kopie.DinBlokkaarten, g.opgeslagen);
  }
}

TEST_F(InstSub, DinamoEllipsisChoosesTheSpeedMeasurementCardsThroughTheBlockCardDialog) {
  struct Geval {
    const char* naam;
    bool oke;
    const char* getoond;
    const char* opgeslagen;
  };
  for (const Geval& g : {Geval{"OK", true, "3,-9", "3|9"}, Geval{"Annuleren", false, "5,-7", "5|7"}}) {
    int aanroepen = 0;
    // Takes the place of the block card dialog. It changes Kaarten in both cases, so the cancelled
    // case shows that the caller drops the changed text when false is returned.
    u_vensterfabriek::RegistreerBlokkaartKiezer([&](QWidget*, uint8_t Systeem, std::string& Kaarten) {
      ++aanroepen;
      EXPECT_EQ(Systeem, 7) << g.naam;
      EXPECT_EQ(Kaarten, "5|7") << g.naam << ": the dialog starts from the stored value";
      Kaarten = "3|9";
      return g.oke;
    });
    Open().Kopie.DinBlokkaarten = "5|7";
    dialoog->Kopie.DinVersie = 30;
    Sub(7, [&](QDialog& s) {
      auto* kiezen = s.findChild<QAction*>("cmb_dinsnelblok_kiezen");
      // A failed ASSERT leaves only this lambda; Sub still presses OK and the checks after it
      // still run.
      ASSERT_NE(kiezen, nullptr);
      kiezen->trigger();
      EXPECT_EQ(V<QLineEdit>(s, "cmb_dinsnelblok")->text().toStdString(), g.getoond) << g.naam;
    });
    EXPECT_EQ(aanroepen, 1) << g.naam;
    EXPECT_EQ(dialoog->Kopie.DinBlokkaarten, g.opgeslagen) << g.naam;
  }
  // The registration is global and its function refers to locals of the loop, so it is cleared
  // before another test could reach it.
  u_vensterfabriek::RegistreerBlokkaartKiezer({});
}

TEST_F(InstSub, DinamoVersionTwoFixesTheNewerFieldsAndNoVersionRefuses) {
  Open().Kopie.DinVersie = 30;
  dialoog->Kopie.DinBlokUit = 2500;
  dialoog->Kopie.DinTmhContr = false;
  Sub(7, [](QDialog& s) {
    QComboBox* versie = V<QComboBox>(s, "cmb_dinversie");
    versie->setCurrentIndex(0);
    // Qt emits activated only for a choice by the user, not for setCurrentIndex, so the signal is
    // sent by hand to run the version rules.
    Q_EMIT versie->activated(0);
    EXPECT_FALSE(V<QDoubleSpinBox>(s, "spn_dinblokuit")->isEnabled());
  });
  EXPECT_EQ(dialoog->Kopie.DinVersie, 21);
  // The fixed values replace what was stored: 2500 becomes 1000 and the false below becomes true.
  EXPECT_EQ(dialoog->Kopie.DinBlokUit, 1000);
  EXPECT_EQ(dialoog->Kopie.DinMldWis, 0);
  EXPECT_TRUE(dialoog->Kopie.DinTmhContr);

  dialoog->Kopie.DinVersie = 99;
  dialoog->Kopie.DinLicht = 3;
  // The field is set to 9 before OK, so the 3 found afterwards shows that the refusal comes before
  // any field is written.
  Sub(7, [](QDialog& s) { V<QSpinBox>(s, "spn_dinlicht")->setValue(9); });
  EXPECT_EQ(vanger.Teksten(), "Er is nog geen versienummer van DINAMO geselecteerd!");
  EXPECT_EQ(dialoog->Kopie.DinLicht, 3) << "a refused OK writes nothing";
}

// Address 0 lies below what the field shows, so the box carries the meaning "unused". The greyed
// field shows 1, and OK must store 0 and not that 1. The 62 ms shows as 0.06 seconds and returns
// as 60.
TEST_F(InstSub, MaerklinUnusedAddressZeroIsAnUncheckedBoxAndSecondsKeepTheirResolution) {
  Open().Kopie.MarklinLocVrij = 0;
  dialoog->Kopie.MarklinMintLoc = 62;
  Sub(2, [](QDialog& s) {
    EXPECT_FALSE(V<QCheckBox>(s, "chk_marlocvrij")->isChecked());
    EXPECT_EQ(V<QSpinBox>(s, "spn_marlocvrij")->value(), 1);
    EXPECT_FALSE(V<QSpinBox>(s, "spn_marlocvrij")->isEnabled());
  });
  EXPECT_EQ(dialoog->Kopie.MarklinLocVrij, 0);
  EXPECT_EQ(dialoog->Kopie.MarklinMintLoc, 60);
}

// Entry 2 is version 36, which greys the option and also stores it as false, although the copy
// held true.
TEST_F(InstSub, LenzVersionRulesTheMultimausFunctionsAndLiUsbSelects57600) {
  Open();
  dialoog->Kopie.LenzVersie = 30;
  dialoog->Kopie.LenzMmLocFunc = true;
  Sub(4, [](QDialog& s) {
    QComboBox* versie = V<QComboBox>(s, "cmb_lenzversie");
    versie->setCurrentIndex(2);
    Q_EMIT versie->activated(2);
    EXPECT_FALSE(V<QCheckBox>(s, "chk_lenzmmlocfunc")->isEnabled());
    V<QCheckBox>(s, "chk_lenzLIUSB")->setChecked(true);
  });
  EXPECT_EQ(dialoog->Kopie.LenzVersie, 36);
  EXPECT_FALSE(dialoog->Kopie.LenzMmLocFunc);
  EXPECT_TRUE(dialoog->Kopie.LenzLiUsb);
  // The baud rate belongs to the settings dialog itself, so this option reaches beyond its own
  // sub-dialog.
  EXPECT_EQ(dialoog->Keuze("cmb_baudrate1")->currentText(), "57600");
}

// Unlike other greyed fields, this box does not show the stored value. Writing its unchecked state
// back would lose a setting that belongs to another kind, so the stored true must survive OK.
TEST_F(InstSub, IntelliboxFamilyLeavesTheLoconetValueForOtherKinds) {
  Open().Kopie.IbLoconet = true;
  Sub(9, [](QDialog& s) {
    EXPECT_FALSE(V<QCheckBox>(s, "chk_ibloconet")->isChecked());
    EXPECT_FALSE(V<QCheckBox>(s, "chk_ibloconet")->isEnabled());
  });
  EXPECT_TRUE(dialoog->Kopie.IbLoconet);
}

TEST_F(InstSub, EcosAsksBeforeActiveLocosOnlyAndTheFirstFunctionEntryIsEmpty) {
  Open().Kopie.EcosDefFunc = "M";
  dialoog->Kopie.EcosVrijgave = 1500;
  dialoog->Kopie.EcosActieveLocs = false;
  vanger.antwoorden = {platform::mrYes};
  int getoond = 0;
  Sub(10, [&](QDialog& s) {
    ++getoond;
    EXPECT_EQ(V<QComboBox>(s, "cmb_ecosdeffunc")->currentText(), "Motorola");
    EXPECT_EQ(V<QSpinBox>(s, "spn_ecosvrijgave")->value(), 1);
    V<QComboBox>(s, "cmb_ecosdeffunc")->setCurrentIndex(0);
    V<QCheckBox>(s, "chk_ecosactievelocs")->setChecked(true);
    // This first OK brings the question. The answer Yes clears the option and keeps the dialog
    // open, so result() is still 0; the click by Sub then closes it with the option off.
    s.findChild<QPushButton*>("but_oke")->click();
    EXPECT_FALSE(V<QCheckBox>(s, "chk_ecosactievelocs")->isChecked()) << "Yes switches the option off again";
    EXPECT_EQ(s.result(), 0);
  });
  EXPECT_EQ(getoond, 1);
  EXPECT_EQ(dialoog->Kopie.EcosDefFunc, "");
  // Whole seconds again: 1500 showed as 1 and is stored as 1000.
  EXPECT_EQ(dialoog->Kopie.EcosVrijgave, 1000);
  EXPECT_FALSE(dialoog->Kopie.EcosActieveLocs);
}

TEST_F(InstSub, EcosForKindSixteenHasNoMotorolaAndWritesTheGreyedTypeBack) {
  // No entry of the list offers kind 16; the dialog is told the kind when it is made.
  Tf_inst& d = Open();
  d.Kopie.EcosTypeId = -1;
  d.Kopie.EcosDefFunc = "D";
  std::unique_ptr<u_f_isub::Tf_isub> s = u_f_isub::MaakSubdialoog(16, d);
  ASSERT_TRUE(s);
  EXPECT_EQ(V<QComboBox>(*s, "cmb_ecosdeffunc")->count(), 2);
  EXPECT_FALSE(V<QComboBox>(*s, "cmb_ecostypeid")->isEnabled());
  // The dialog was made directly, outside Sub, so its OK handler is called by hand. The type -1
  // must come through the greyed list unchanged.
  s->but_okeClick();
  EXPECT_EQ(d.Kopie.EcosTypeId, -1);
  EXPECT_EQ(d.Kopie.EcosDefFunc, "D");
}

TEST_F(InstSub, MassothNotationFollowsItsRadiosAndLayoutMaintenanceGreysThem) {
  Open().Kopie.BztNaamOld = true;
  mdi->BaanGeladen = false;  // layout maintenance is open
  Sub(15, [](QDialog& s) {
    EXPECT_TRUE(V<QRadioButton>(s, "rbt_bztnaamold")->isChecked());
    EXPECT_FALSE(V<QRadioButton>(s, "rbt_bztnaamold")->isEnabled());
  });
  // OK stores the notation from the greyed radio buttons, so it must still be the old one.
  EXPECT_TRUE(dialoog->Kopie.BztNaamOld);
  mdi->BaanGeladen = true;
}

// Here the OK of the settings dialog itself is tested: what the sub-dialogs left in Kopie goes to
// the settings file and to the program's variables.
TEST_F(InstSub, TheCopyIsWrittenOnOkWithItsKindOfChange) {
  Tf_inst& d = Open();
  d.Keuze("cmb_digsys")->setCurrentIndex(2);
  d.cmb_digsysClick();
  d.Kopie.MarklinMintLoc = 120;
  d.Kopie.MarklinNoFunc = true;
  d.Keuze("cmb_commport1")->setCurrentIndex(0);
  d.but_okeClick();
  ASSERT_EQ(d.ModalResult, platform::mrOk) << vanger.Teksten();
  // The file holds milliseconds, not the seconds of the field, and a switch is written as 1.
  EXPECT_EQ(Waarde("Marklin", "mintloc"), "120");
  EXPECT_EQ(Waarde("Marklin", "nofunc"), "1");
  EXPECT_EQ(vs::MarklinMintLoc, 120);
  EXPECT_TRUE(d.ProtocolGewijzigd);
  EXPECT_TRUE(d.CommunicatieGewijzigd);
}

}  // namespace
