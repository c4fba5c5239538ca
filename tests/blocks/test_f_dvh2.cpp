// The departure condition dialog of fixed-route rows on the ring database
// (blocks 1..4 with ids 101..104, train type 1 "Reizigers").
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "../app/ringmodel.h"
#include "ansi.h"
#include "tabelmdi.h"
#include "u_f_dvh2.h"
#include "u_dvhrij.h"
#include "u_f_dvhe.h"
#include "u_varfil.h"

using u_f_dvh2::Tf_dvh2;

namespace {

// Fixture for the dialog tests. It copies two u_varia globals while the fixture object is
// constructed, so before SetUp, because the row dialog test changes both.
class VertrekDialoog : public testhulp::RingModelTest<TabelMdi> {
 protected:
  void SetUp() override {
    RingModelTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so this check keeps the
    // next line from using an mdi that may not have been set up.
    if (HasFatalFailure()) return;
    mdi->ZetNamenLijstenOud(true);  // the block pairs of "Start andere loc"
  }
  void TearDown() override {
    // TearDown also runs when an ASSERT ends a test early, so the changed globals do not reach
    // later tests.
    u_varia::BlokSysteem = blokSysteem_;
    u_varia::Uitgebreid = uitgebreid_;
    RingModelTest::TearDown();
  }
  const bool blokSysteem_ = u_varia::BlokSysteem, uitgebreid_ = u_varia::Uitgebreid;
};

}  // namespace

// ZetModus selects the condition, Laad fills the controls from the text and Tekst builds the text
// again from those controls. The mode has to be set before loading. Each case gets a new dialog,
// so no control keeps a value from the case before.
TEST_F(VertrekDialoog, ConditionsRoundTripThroughTheirPages) {
  struct Geval {
    uint8_t code;
    const char* tekst;
    const char* terug;
  } gevallen[] = {
      {3, "0,15,30,45", "0,15,30,45"},
      {5, "1,1,102,104", "1,1,102,104"},
      // An older loading text gets the defaults of the later items.
      {10, "|2000|12|4|6", "|2000|12|4|6|1|0|0|0"},
      {11, "W|1|1|3|4|0|1|10|20", "W|1|1|3|4|0|1|10|20"},
      {11, "A|103|1|-1|2", "A|103|1|-1|2"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.tekst);
    Tf_dvh2 d(nullptr);
    d.ZetModus(g.code);
    ASSERT_EQ(d.Modus(), g.code);
    d.Laad(g.tekst);
    EXPECT_EQ(d.Tekst(), g.terug);
  }
  // Codes without a condition leave the dialog in mode 0.
  Tf_dvh2 d(nullptr);
  d.ZetModus(7);
  EXPECT_EQ(d.Modus(), 0);
}

TEST_F(VertrekDialoog, ConfirmingNamesWhatIsMissing) {
  struct Geval {
    uint8_t code;
    const char* tekst;
    const char* fout;
  } gevallen[] = {
      {3, "", "Er is onvoldoende ingevuld!"},
      // "*1" without detectors: "Allemaal" chosen, nothing ticked.
      {4, "*1", "Er is onvoldoende ingevuld!"},
      {5, "1,0", "Geen treintype geselecteerd!"},
      {10, "", "Bezetmeld is niet ingevuld!"},
      {11, "", "Nog niet alles is goed ingevuld!"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.tekst);
    Tf_dvh2 d(nullptr);
    d.ZetModus(g.code);
    d.Laad(g.tekst);
    // Only the start is compared, since a message may go on with a list of the missing items, as
    // code 11 does at the end of this test.
    EXPECT_EQ(d.Fout().substr(0, std::string(g.fout).size()), g.fout);
  }
  Tf_dvh2 d(nullptr);
  d.ZetModus(4);
  d.Laad("*1");
  EXPECT_TRUE(d.rbt_allemaal->isChecked());

  d.ZetModus(5);
  d.Laad("1,0,101");
  d.rbt_inblok->setChecked(false);
  // Qt ignores setChecked(false) on the checked button of an auto-exclusive group. With
  // exclusivity off, the call after this one clears it, leaving no departure moment chosen.
  d.rbt_inblok->setAutoExclusive(false);
  d.rbt_inblok->setChecked(false);
  EXPECT_EQ(d.Fout(), "Nog aangeven wanneer locomotief mag vertrekken!");

  // Coupling to a train without its block or release names both.
  d.ZetModus(11);
  d.Laad("");
  d.rbt_aankoppelen->setChecked(true);
  EXPECT_EQ(d.Fout(), "Nog niet alles is goed ingevuld!\n- Met trein in blok\n- Vrijgave blok");
}

// One dialog goes through all the choices, so each step starts from what the previous one left
// behind. The 10 loaded into spn_wachtkeren becomes 0 on choosing rbt_aankoppelen.
TEST_F(VertrekDialoog, TractionChoicesClearWhatTheyDoNotUse) {
  Tf_dvh2 d(nullptr);
  d.ZetModus(11);
  d.Laad("W|1|1|3|4|0|1|10|20");
  EXPECT_TRUE(d.rbt_koppelende->isChecked());
  EXPECT_EQ(d.spn_wachtkeren->value(), 10);
  EXPECT_FALSE(d.cmb_metblok->isEnabled());
  d.rbt_aankoppelen->setChecked(true);
  EXPECT_FALSE(d.rbt_koppelende->isChecked());
  EXPECT_FALSE(d.rbt_koppelende->isEnabled());
  EXPECT_EQ(d.cmb_lichtvoor->currentIndex(), 0);
  EXPECT_EQ(d.spn_wachtkeren->value(), 0);
  EXPECT_FALSE(d.chk_vrijmaken->isChecked());
  EXPECT_TRUE(d.cmb_metblok->isEnabled());
  // The waiting values follow "Vrijmaken stopmelder".
  d.rbt_wacht->setChecked(true);
  // Choosing rbt_aankoppelen cleared chk_vrijmaken, and returning to waiting does not bring the
  // tick back, so spn_maxsnel starts disabled.
  EXPECT_FALSE(d.spn_maxsnel->isEnabled());
  d.chk_vrijmaken->setChecked(true);
  EXPECT_TRUE(d.spn_maxsnel->isEnabled());
  // Uncoupling with a block pair from the main window's list.
  d.rbt_loskoppelen->setChecked(true);
  d.rbt_laatste->setChecked(true);
  // Selecting index 1 below needs at least two entries; without them no pair could be chosen.
  ASSERT_GT(d.cmb_startloc->count(), 1);
  d.cmb_startloc->setCurrentIndex(1);
  const std::string tekst = d.Tekst();
  // The block ids after this prefix depend on which pair is at index 1, so they are not compared.
  EXPECT_EQ(tekst.substr(0, 4), "L|1|");
  EXPECT_EQ(d.Fout(), "");
}

// Stored ids become block numbers: "1,0,101,103" gives blocks 1,3. A train type without blocks
// gives an empty description. In the "A" texts the fourth item decides the ending: -1 reads as
// automatic, 5 as with a hand controller.
TEST_F(VertrekDialoog, RowsDescribeTheirCondition) {
  struct Geval {
    uint8_t code;
    const char* tekst;
    const char* omschrijving;
  } gevallen[] = {
      {3, "0,30", "0,30"},
      {5, "1,0,101,103", "Reizigers (blokken: 1,3)"},
      {5, "1,0", ""},
      {11, "W|0|1|3|4|0|0|0|0", "Wacht op dubbeltractie (voorste loc: huidige)"},
      {11, "A|102|0|-1|1", "Aankoppelen met trein blok 2 (automatisch)"},
      {11, "A|102|0|5|1", "Aankoppelen met trein blok 2 (met handregelaar)"},
      {11, "L|1|101|102|0", "Loskoppelen (vertrek voorste loc als laatste)"},
      {7, "x", ""},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(u_f_dvh2::VertrekOmschrijving(g.code, g.tekst), g.omschrijving) << g.tekst;
}

TEST_F(VertrekDialoog, TheRowDialogKeepsTheConditionApartFromItsText) {
  u_varia::Uitgebreid = true;
  u_varia::BlokSysteem = false;
  u_f_dvhe::Tf_dvhe route(nullptr, mdi.get());
  u_f_dvhe::Tf_dvh1 rij(&route);
  u_varfil::TFileDvre r;
  r.BlokID = 101;
  r.Rijgedrag = 5;
  r.VerderAls = "1,0,101,103";
  u_dvhregels::TAanbod aanbod;
  // The offer lists block numbers, while the record above holds the block's id.
  aanbod.Blokken = {1, 2, 3, 4};
  rij.Laad(r, aanbod);
  EXPECT_EQ(platform::NaarAnsi(rij.cmb_dvh2->text()), "Reizigers (blokken: 1,3)");
  // This hook takes the place of showing the dialog, and returning true accepts it. The cast
  // relies on but_dvh2Click passing a Tf_dvh2.
  rij.ToonVertrekDialoog = [](QDialog& d) {
    auto& v = static_cast<Tf_dvh2&>(d);
    v.rbt_stilstaat->setChecked(true);
    return true;
  };
  rij.but_dvh2Click();
  // Only the second item changes, from 0 to 1; the train type and blocks come through from the
  // loaded text.
  EXPECT_EQ(rij.Vertrek, "1,1,101,103");
  // Reading into an empty record proves that the condition comes from the dialog and not from r.
  u_varfil::TFileDvre terug;
  ASSERT_TRUE(rij.Lees(terug));
  EXPECT_EQ(terug.VerderAls, "1,1,101,103");

  // Double traction needs a command station that drives locomotives.
  u_varia::BlokSysteem = true;
  rij.cmb_rijgedrag->setCurrentIndex(u_dvhrij::KeuzeVanCode(11));
  bool getoond = false;
  // The hook would record the call and accept, so getoond staying false shows that the refusal
  // comes before the dialog is opened.
  rij.ToonVertrekDialoog = [&](QDialog&) { return getoond = true; };
  rij.but_dvh2Click();
  EXPECT_FALSE(getoond);
  EXPECT_TRUE(vanger.Bevat("Dubbeltractie handelingen werken niet bij jouw digitale systeem (blokgestuurd)!"));
}
