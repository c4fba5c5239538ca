// The calibrated speed table of the locomotive editor: the check on storing,
// "Bereken" and the non-decreasing DINAMO table, and the page in the editor.
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "ansi.h"
#include "lokdbhulp.h"
#include "ToviComm.h"
#include "u_f_loko.h"

namespace {

using u_f_loko::Tf_loko;
using Tabel = std::array<uint16_t, 31>;

// Entry i holds the speed of step i + 1. Entries without a given value stay 0, which the speed
// functions treat as not filled in. At most 31 values fit.
Tabel Maak(std::initializer_list<int> Waarden) {
  Tabel t{};
  size_t i = 0;
  for (int w : Waarden) t[i++] = static_cast<uint16_t>(w);
  return t;
}

// The check answers with the 1-based number of the first wrong step, or 0 when the table is in
// order. A value must leave room for the empty steps before it as well as exceed the last filled
// one.
TEST(Snelheden, CheckFindsTheFirstStepWithoutRoom) {
  struct Geval {
    const char* naam;
    std::initializer_list<int> tabel;
    int S;
    int fout;
  };
  // In {0, 0, 2, 9} steps 1 and 2 need at least 1 and 2, so step 3 cannot be 2 and the answer is
  // 3. With 3 in that place everything fits and the answer is 0.
  const Geval gevallen[] = {
      {"lower than the one before", {0, 0, 5, 4}, 4, 4},
      {"two missing speeds need at least 3", {0, 0, 2, 9}, 4, 3},
      {"room enough", {0, 0, 3, 9}, 4, 0},
      {"equal neighbours", {10, 10}, 2, 2},
      {"all empty", {}, 28, 0},
      {"beyond S does not count", {10, 20, 5}, 2, 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // The check writes into the table it is given, so each case works on its own array.
    Tabel t = Maak(g.tabel);
    EXPECT_EQ(u_f_loko::ControleerSnelheden(t, g.S), g.fout);
  }
  Tabel t = Maak({10, 20, 5});
  u_f_loko::ControleerSnelheden(t, 2);
  EXPECT_EQ(t[2], 0) << "entries above S become 0";
}

// Only the first and last steps are given: 10 to 37 is 27 over 27 intervals, so each step adds 1
// and t[13] becomes 10 + 13 = 23.
TEST(Snelheden, CalculateFillsLinearly) {
  Tabel t{};
  t[0] = 10;
  t[27] = 37;
  u_f_loko::BerekenSnelheden(t, 28);
  EXPECT_EQ(t[26], 36);
  EXPECT_EQ(t[13], 23);
  EXPECT_EQ(t[1], 11);
  // From 5 to 6 there are no whole values for the 26 steps between, so the gap has to stay 0
  // instead of being filled with equal speeds.
  Tabel vlak{};
  vlak[0] = 5;
  vlak[27] = 6;
  u_f_loko::BerekenSnelheden(vlak, 28);
  EXPECT_EQ(vlak[13], 0) << "no room: nothing happens";
}

// With the last argument true, a new value drags its neighbours along. Step 2 set to 5 lifts steps
// 3 and 4 to 5; step 5 set back to 2 then lowers steps 2 to 4, while step 1 (1) and step 6 (6)
// already fit.
TEST(Snelheden, DinamoTableStaysNonDecreasing) {
  Tabel t = Maak({1, 2, 3, 4, 5, 6});
  u_f_loko::ZetSnelheid(t, 6, 2, 5, true);
  EXPECT_EQ(t, Maak({1, 5, 5, 5, 5, 6}));
  u_f_loko::ZetSnelheid(t, 6, 5, 2, true);
  EXPECT_EQ(t, Maak({1, 2, 2, 2, 2, 6}));
  u_f_loko::ZetSnelheid(t, 6, 1, 9, false);
  EXPECT_EQ(t, Maak({9, 2, 2, 2, 2, 6})) << "outside DINAMO the others stay";
}

class LokoSnelheidTest : public LokDbTest {
 protected:
  // The step format is registered before the editor is made, because the tests pick it in cmb_stap
  // by its data "28".
  void SetUp() override {
    // Intellibox: format "28" gives 28 steps.
    OpenDb({"TYPE1\tGoederen\t", "LOKO1\tRangeerlok\tR1\t\t1\t3\t0\t0\t0\t"});
    u_varia::DigitaalSysteem = 6;
    ASSERT_TRUE(mdi->com_digitaal);
    mdi->com_digitaal->WisStappenLijst();
    mdi->com_digitaal->VoegStapFormaatToe("28", "28", 28, 8);
    venster = new Tf_loko(mdi->MdiArea);
    mdi->f_loko = venster;
    venster->ZetLijst(u_varfil::LijstLoko.get());
    venster->Toon();
    venster->lst_records->setCurrentRow(0);
  }
  Tf_loko* venster = nullptr;
};

// Speeds typed out of order are accepted while typing; only storing checks them. A refusal keeps
// the editor in edit status and leads the user to the wrong step.
TEST_F(LokoSnelheidTest, TypedSpeedsAreCheckedAndStored) {
  venster->ZetStatus(u_f_childini::kStatusWijzigen);
  venster->cmb_stap->setCurrentIndex(venster->cmb_stap->findData("28"));
  venster->rbt_sneltreintype->click();
  venster->PageControl1->setCurrentWidget(venster->tab_snelheid);
  ASSERT_EQ(venster->lst_snelheden->count(), 28);
  const std::pair<int, int> invoer[] = {{3, 40}, {4, 30}};
  for (auto [stap, waarde] : invoer) {
    // The step goes first, since the speed box fills the entry of the step chosen at that moment.
    venster->spn_sneldig->setValue(stap);
    venster->spn_snelkmpu->setValue(waarde);
  }
  EXPECT_EQ(platform::NaarAnsi(venster->lst_snelheden->item(2)->text()), "3 = 40");
  vanger.berichten.clear();
  venster->ZetStatus(u_f_childini::kStatusVerwerken);
  EXPECT_EQ(venster->Status, u_f_childini::kStatusWijzigen);
  ASSERT_EQ(vanger.berichten.size(), 1u);
  EXPECT_EQ(vanger.berichten[0].tekst,
            "De snelheden zijn niet opvolgend gedefinieerd of er is onvoldoende ruimte om de ontbrekende snelheden "
            "tussen te kunnen voegen!\nHet gegeven op regel 4 is onjuist!");
  EXPECT_EQ(venster->PageControl1->currentWidget(), venster->tab_snelheid);
  // Rows count from 0, so row 3 is step 4, the one named in the message.
  EXPECT_EQ(venster->lst_snelheden->currentRow(), 3);
  // Step 4 is still the chosen one, so a new speed alone corrects it: 50 lies above the 40 of step
  // 3.
  venster->spn_snelkmpu->setValue(50);
  venster->ZetStatus(u_f_childini::kStatusVerwerken);
  ASSERT_EQ(venster->Status, u_f_childini::kStatusBladeren) << vanger.Teksten();
  Herlees();
  const u_varfil::TFileLoko* lok = u_varfil::ZoekRecord(1, u_varfil::LijstLoko);
  EXPECT_EQ(lok->snelheid[2], 40);
  EXPECT_EQ(lok->snelheid[3], 50);
  EXPECT_EQ(lok->snelheid[4], 0);
}

TEST_F(LokoSnelheidTest, CleaningEmptiesTheTableOnlyWhileEditing) {
  u_varfil::ZoekRecord(1, u_varfil::LijstLoko)->snelheid[0] = 12;
  // Qt reports no change when the current row is set again, so the selection is dropped first to
  // make the editor load the altered record.
  venster->lst_records->setCurrentRow(-1);
  venster->lst_records->setCurrentRow(0);
  EXPECT_EQ(venster->Snelheden()[0], 12);
  // The handler is called directly, so the result does not depend on whether the button is enabled
  // in this status.
  venster->but_schonenClick();
  EXPECT_EQ(venster->Snelheden()[0], 12) << "browsing";
  venster->ZetStatus(u_f_childini::kStatusWijzigen);
  venster->but_schonenClick();
  EXPECT_EQ(venster->Snelheden()[0], 0);
}

}  // namespace
