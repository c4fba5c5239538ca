// The block supplements window on the ring database (blocks 101..104 with
// numbers 1..4, block type 1 "Doorgaand", train type 1 "Reizigers", loco 1
// "Arend").
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>

#include "../app/ringmodel.h"
#include "../app/tabelhulp.h"
#include "U_basis.h"
#include "ansi.h"
#include "tabelmdi.h"
#include "u_f_blav.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "veilig.h"

using u_f_blav::Tf_blav;
namespace ci = u_f_childini;

namespace {

// Keeps one window on the supplements list; Maak builds it anew when a test has swapped lists or
// flags. Bewerk and Verwerk open and commit an edit, and KiesType and KiesBlok pick whose
// correction the value fields show and change.
class BlavVenster : public testhulp::RingModelTest<TabelMdi> {
 protected:
  void SetUp() override {
    RingModelTest::SetUp();
    if (HasFatalFailure()) return;
    // Gives block 1 the entry blocks 4 and 2, in the order the list shows them.
    Blav(101)->BlokTekst = "104,102";
    Maak();
  }
  void TearDown() override {
    platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
    delete w.data();
    // These are globals, so they go back to the values read when the fixture was made, before
    // SetUp or the test could change them.
    u_varia::Uitgebreid = uitgebreid_;
    u_varia::VarMinSnel = varMinSnel_;
    RingModelTest::TearDown();
  }
  static u_varfil::TFileBlav* Blav(int32_t id) { return u_varfil::ZoekRecord(id, u_varfil::LijstBlav); }
  void Maak() {
    delete w.data();
    w = new Tf_blav(nullptr, mdi.get());
    mdi->f_blav = w;
    w->ZetLijst(u_varfil::LijstBlav.get());
  }
  // Shows a block in edit state.
  void Bewerk(int32_t id = 101) {
    // An edit still open is cancelled first, so the next one starts from the stored record.
    if (w->Status == ci::kStatusWijzigen) w->ZetStatus(ci::kStatusAnnuleren);
    w->ZoekRecord(id);
    ASSERT_EQ(w->Blav(), Blav(id));
    if (w->Status != ci::kStatusWijzigen) w->ZetStatus(ci::kStatusWijzigen);
    ASSERT_EQ(w->Status, ci::kStatusWijzigen);
  }
  bool Verwerk() {
    vanger.berichten.clear();
    w->ZetStatus(ci::kStatusVerwerken);
    return w->Status == ci::kStatusBladeren;
  }
  std::vector<std::string> Regels() const {
    std::vector<std::string> r;
    for (int i = 0; i < w->lst_correctie->count(); ++i) r.push_back(platform::NaarAnsi(w->lst_correctie->item(i)->text()));
    return r;
  }
  // Qt emits no change signal when the index already is the wanted one, so the handler is called
  // by hand. KiesBlok does the same because setting a row from code is no click.
  void KiesType(int index) {
    w->cmb_type->setCurrentIndex(index);
    w->cmb_typeChange();
  }
  void KiesBlok(int regel) {
    w->lst_blokcorr->setCurrentRow(regel);
    w->lst_blokcorrClick();
  }
  QPointer<Tf_blav> w;
  const bool uitgebreid_ = u_varia::Uitgebreid;
  const int varMinSnel_ = u_varia::VarMinSnel;
};

}  // namespace

TEST(BlavCorrecties, StoredTextsReadAndWriteBack) {
  // Owners and entry blocks need the tables: a small set of its own.
  TabelVervanger<u_varfil::TFileType> types(u_varfil::LijstType);
  TabelVervanger<u_varfil::TFileLoko> lokken(u_varfil::LijstLoko);
  TabelVervanger<u_varfil::TFileBlav> blokken(u_varfil::LijstBlav);
  // Train type 3, loco 5 and block 12, shown as number 7, are what exists here; other ids in the
  // texts count as gone.
  types.Voeg(3)->omschrijving = "Goederen";
  lokken.Voeg(5)->naam = "Mus";
  blokken.Voeg(12)->bloknr = 7;
  // A stored entry is the owner's letter and id, a star, the entry block or -1 for all, then
  // forward and backward distance in tenths of a cm, then forward and backward seconds.
  // L5*-1|10|30|1|4| is 1 cm and 1 s forward, 3 cm and 4 s backward. The list line shows the part
  // after || when the directions differ.
  struct Geval {
    const char* tekst;
    std::vector<std::string> regels;  // the list lines, in stored order
    const char* terug;                // written back
  } gevallen[] = {
      {"T3*12|55|55|2|2|,A*-1|-20|-20|0|0|",
       {"T uit 7: Goederen ( 5.5 cm / 2 sec)", "A alle:  ( -2 cm / 0 sec)"},
       "T3*12|55|55|2|2|,A*-1|-20|-20|0|0|"},
      {"L5*-1|10|30|1|4|", {"L alle: Mus ( 1 cm / 1 sec || 3 cm / 4 sec)"}, "L5*-1|10|30|1|4|"},
      // Gone train type and loco are dropped, a gone block means every block.
      {"T9*12|5|5|0|0|,L8*12|5|5|0|0|,A*99|5|5|0|0|", {"A alle:  ( 0.5 cm / 0 sec)"}, "A*-1|5|5|0|0|"},
      // No numbers read 0; an entry of four zeros is none; an empty owner is skipped.
      {"A*12|x|5|1y|0|,T3*12|0|0|0|0|,*12|5|5|5|5|,,Tq*12|5|5|0|0|", {"A uit 7:  ( 0 cm / 0 sec || 0.5 cm / 0 sec)"},
       "A*12|0|5|0|0|"},
      {"A", {}, ""},
      {"", {}, ""},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.tekst);
    const auto lijst = u_f_blav::LeesCorrectieTekst(g.tekst);
    std::vector<std::string> regels;
    for (const auto& c : lijst) regels.push_back(u_f_blav::GeefCorrectieRegel(c));
    EXPECT_EQ(regels, g.regels);
    // Writing back uses the parsed list, so what reading changed shows here: the gone block 99
    // returns as -1, the unreadable x as 0, and a comma at the end is dropped.
    EXPECT_EQ(u_f_blav::GeefCorrectieTekst(lijst), g.terug);
  }
  // With -5 tenths a whole division gives 0, which has no sign, so the minus needs care of its
  // own.
  EXPECT_EQ(u_f_blav::CmTekst(-5), "-0.5");
  EXPECT_EQ(u_f_blav::CmTekst(-25), "-2.5");
}

TEST_F(BlavVenster, ShowsTheRecordAndItsEntryBlocks) {
  Blav(101)->doorrijden = "T1*104|55|55|2|2|,A*-1|-20|-20|0|0|,L1*103|5|5|0|0|";
  w->ZoekRecord(101);
  ASSERT_EQ(w->Blav(), Blav(101));
  EXPECT_EQ(w->cmb_btyp->currentText().toStdString(), "Doorgaand");
  EXPECT_EQ(w->spn_bloklengte->value(), 150);
  // Block 103 is no entry block, but it exists: the entry stays its own.
  ASSERT_EQ(w->lst_blokcorr->count(), 3);
  EXPECT_EQ(w->lst_blokcorr->item(0)->text().toStdString(), "Correctie tenzij afwijkend");
  EXPECT_EQ(w->lst_blokcorr->item(1)->text().toStdString(), "Uit blok 4: ");
  EXPECT_EQ(w->lst_blokcorr->item(2)->text().toStdString(), "Uit blok 2: ");
  // The lines are sorted by owner kind, A, L, T, while the record has them as T, A, L.
  EXPECT_EQ(Regels(), (std::vector<std::string>{"A alle:  ( -2 cm / 0 sec)", "L uit 3: Arend ( 0.5 cm / 0 sec)",
                                                "T uit 4: Reizigers ( 5.5 cm / 2 sec)"}));

  // A block without entry blocks shows no corrections and keeps the owners out.
  Blav(102)->doorrijden = "A*-1|-20|-20|0|0|";
  Bewerk(102);
  EXPECT_EQ(w->lst_correctie->count(), 0);
  EXPECT_EQ(w->lst_blokcorr->count(), 0);
  EXPECT_FALSE(w->cmb_type->isEnabled());
  EXPECT_FALSE(w->spn_cmvooruit->isEnabled());
  EXPECT_FALSE(w->spn_secvooruit->isEnabled());
  // A value the window is given all the same is not stored.
  w->spn_cmvooruit->setValue(5);
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  // The A correction already in the record goes as well: without entry blocks the commit stores
  // none.
  EXPECT_EQ(Blav(102)->doorrijden, "");
}

TEST_F(BlavVenster, EditingCorrectionsMakesAndRemovesEntries) {
  Bewerk();
  ASSERT_EQ(w->lst_blokcorr->count(), 3);
  // Train type "Reizigers" from block 4: 5.5 cm and 2 s both ways.
  KiesType(1);
  KiesBlok(1);
  EXPECT_TRUE(w->chk_achterafw->isEnabled());
  EXPECT_FALSE(w->spn_cmachteruit->isEnabled());
  w->spn_cmvooruit->setValue(5.5);
  w->spn_secvooruit->setValue(2);
  EXPECT_EQ(Regels(), std::vector<std::string>{"T uit 4: Reizigers ( 5.5 cm / 2 sec)"});
  // Backward differs: its fields open and keep their own values.
  w->chk_achterafw->setChecked(true);
  EXPECT_TRUE(w->spn_cmachteruit->isEnabled());
  w->spn_cmachteruit->setValue(1);
  w->spn_secachteruit->setValue(3);
  EXPECT_EQ(Regels(), std::vector<std::string>{"T uit 4: Reizigers ( 5.5 cm / 2 sec || 1 cm / 3 sec)"});
  w->chk_achterafw->setChecked(false);
  // Unticking drops the separate 1 cm and 3 s. Backward equals forward again, which the commit
  // below stores as 55|55|2|2.
  EXPECT_EQ(Regels(), std::vector<std::string>{"T uit 4: Reizigers ( 5.5 cm / 2 sec)"});

  // All trains from any block: no backward values of their own.
  KiesType(0);
  KiesBlok(0);
  EXPECT_FALSE(w->chk_achterafw->isEnabled());
  w->spn_cmvooruit->setValue(-2);
  ASSERT_EQ(w->Correcties.size(), 2u);

  // Back to the first entry: its values show; zero them and it is gone.
  w->lst_correctie->setCurrentRow(1);
  w->lst_correctieClick();
  EXPECT_EQ(w->cmb_type->currentIndex(), 1);
  EXPECT_EQ(w->lst_blokcorr->currentRow(), 1);
  EXPECT_DOUBLE_EQ(w->spn_cmvooruit->value(), 5.5);
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  // -2 cm is stored as -20 tenths, twice because the A entry has no backward value of its own.
  EXPECT_EQ(Blav(101)->doorrijden, "A*-1|-20|-20|0|0|,T1*104|55|55|2|2|");

  Bewerk();
  KiesType(1);
  KiesBlok(1);
  w->spn_cmvooruit->setValue(0);
  // With the distance at 0 the 2 seconds still keep the entry; it goes when the last of its four
  // values is zero.
  w->spn_secvooruit->setValue(0);
  EXPECT_EQ(Regels(), std::vector<std::string>{"A alle:  ( -2 cm / 0 sec)"});
  // The Delete key takes the selected entry.
  w->lst_correctie->setCurrentRow(0);
  w->lst_correctieDelete();
  EXPECT_TRUE(w->Correcties.empty());
  ASSERT_TRUE(Verwerk());
  EXPECT_EQ(Blav(101)->doorrijden, "");
}

TEST_F(BlavVenster, EnablingRulesFollowTheFields) {
  TabelVervanger<u_varfil::TFileBtyp> types(u_varfil::LijstBtyp);
  // Block 1 has type 1, so the set must hold it; type 2 differs by its vrijebaan flag. The window
  // is made again once the lists and flags are in place.
  types.Voeg(1)->omschrijving = "Doorgaand";
  u_varfil::TFileBtyp* vrij = types.Voeg(2);
  vrij->omschrijving = "Vrije baan";
  vrij->vrijebaan = true;
  u_varia::Uitgebreid = true;
  u_varia::VarMinSnel = 0;
  Maak();
  Bewerk();
  EXPECT_TRUE(w->chk_stopaltijdkort->isEnabled());
  EXPECT_FALSE(w->chk_berstop->isEnabled());
  w->chk_stopaltijdkort->setChecked(true);
  w->chk_claimbijeen->setChecked(true);
  w->cmb_btyp->setCurrentIndex(w->cmb_btyp->findData(2));
  w->ZetInvoerVelden();
  EXPECT_FALSE(w->chk_stopaltijdkort->isEnabled());
  EXPECT_FALSE(w->chk_stopaltijdkort->isChecked());
  EXPECT_FALSE(w->chk_claimbijeen->isChecked());

  w->spn_bloklengte->setValue(999);
  // At 999 the tick is forced and locked. Going down to 300 lifts the lock but leaves the tick, so
  // the user has to clear it.
  EXPECT_TRUE(w->chk_vrijgaveobvlengte->isChecked());
  EXPECT_FALSE(w->chk_vrijgaveobvlengte->isEnabled());
  w->spn_bloklengte->setValue(300);
  EXPECT_TRUE(w->chk_vrijgaveobvlengte->isEnabled());
  EXPECT_TRUE(w->chk_vrijgaveobvlengte->isChecked());

  w->chk_hardtelang->setChecked(true);
  w->chk_stopverbodtelang->click();
  EXPECT_FALSE(w->chk_hardtelang->isChecked());
  EXPECT_FALSE(w->chk_hardtelang->isEnabled());

  // Ticking chk_bztblktelang also ticks chk_bztwstrtelang, and clearing the second clears the
  // first, so the first is not left on alone.
  w->chk_bztblktelang->click();
  EXPECT_TRUE(w->chk_bztwstrtelang->isChecked());
  w->chk_bztwstrtelang->click();
  EXPECT_FALSE(w->chk_bztblktelang->isChecked());
  w->ZetStatus(ci::kStatusAnnuleren);
}

TEST_F(BlavVenster, CommitChecksAndStores) {
  TabelVervanger<u_varfil::TFileAclo> acties(u_varfil::LijstAclo);
  // The list has one action, so index 1 in the action boxes stands for id 7.
  acties.Voeg(7)->omschrijving = "Brug open";
  u_varia::Uitgebreid = true;
  // Block 2 holds 20 for the clash in the third step, and block 1 starts with another value so
  // that the clash comes from the edit.
  Blav(102)->voorrangsindi = 20;
  Blav(101)->voorrangsindi = 0;
  Maak();
  Bewerk();
  struct Stap {
    std::function<void()> zet;
    const char* melding;
  } stappen[] = {
      {[&] { w->cmb_maxsneldec->setCurrentIndex(-1); }, "Nog waarde invullen voor maximumsnelheid in decoderstappen!"},
      {[&] {
         w->cmb_maxsneldec->setCurrentIndex(1);
         w->cmb_btyp->setCurrentIndex(-1);
       },
       "Nog waarde invullen bij het bloktype!"},
      {[&] {
         w->cmb_btyp->setCurrentIndex(0);
         w->spn_voorrangsindi->setValue(20);
       },
       "De voorrangsindicatie komt reeds voor bij blok: 2!"},
      {[&] {
         w->spn_voorrangsindi->setValue(30);
         w->spn_maxsnlhd->setValue(60);
         // An action's limit has to stay below the block's own 60, so 60 itself is refused and 40
         // passes later. The action is chosen and the field rules are run before the limit is set.
         w->cmb_acloid[0]->setCurrentIndex(1);
         w->ZetInvoerVelden();
         w->spn_aclomax[0]->setValue(60);
       },
       "De maximsnelheid moet kleiner zijn dan: 60!"},
  };
  for (const Stap& s : stappen) {
    s.zet();
    EXPECT_FALSE(Verwerk()) << s.melding;
    EXPECT_TRUE(vanger.Bevat(s.melding)) << vanger.Teksten();
  }
  w->spn_aclomax[0]->setValue(40);
  w->cmb_logact_vrijetijd->setCurrentIndex(1);
  w->chk_opstelblok->setChecked(true);
  w->mem_info->setPlainText("Perron 1\nAlleen reizigers");
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  const u_varfil::TFileBlav* r = Blav(101);
  EXPECT_EQ(r->voorrangsindi, 30);
  EXPECT_EQ(r->maxsnlhddec, 1);
  EXPECT_EQ(r->acloid[0], 7);
  EXPECT_EQ(r->aclomax[0], 40);
  EXPECT_EQ(r->acloid[1], 0);
  // A slot without an action is stored as id 0 with limit 999, while the unset option below is
  // stored as -1.
  EXPECT_EQ(r->aclomax[1], 999);
  EXPECT_EQ(r->acloidoptvrijetijd, 7);
  EXPECT_EQ(r->acloidoptvoorrangnasec, -1);
  // The run-time block took the new values, the info text its file.
  EXPECT_TRUE(Blok(1)->Opstelblok);
  std::vector<std::string> info;
  ASSERT_TRUE(U_basis::LeesBlokInfo(101, &info));
  EXPECT_EQ(info, (std::vector<std::string>{"Perron 1", "Alleen reizigers"}));

  // The same indication again is no conflict; the file holds the line.
  Bewerk();
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  // Rereading replaces what is in memory by what the file holds, so the record is looked up again
  // instead of using r.
  u_varfil::SluitAlleFiles();
  u_varfil::LeesAlleFiles();
  ASSERT_NE(Blav(101), nullptr);
  EXPECT_EQ(Blav(101)->voorrangsindi, 30);
  EXPECT_TRUE(Blav(101)->opstelblok);
}

TEST_F(BlavVenster, AFailedWriteKeepsTheRecordAndTheEdit) {
  Bewerk();
  w->spn_bloklengte->setValue(222);
  w->chk_lichtuit->setChecked(true);
  // The write fails at the renaming step. Neither changed field may reach the record in memory,
  // and the later commit succeeds without entering them again, so the edit has survived.
  platform::ForceerSchrijfFout(platform::SchrijfStap::Hernoemen);
  EXPECT_FALSE(Verwerk());
  EXPECT_EQ(w->Status, ci::kStatusWijzigen);
  EXPECT_EQ(Blav(101)->bloklengte, 150);
  EXPECT_FALSE(Blav(101)->lichtuit);
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  EXPECT_EQ(Blav(101)->bloklengte, 222);
}

TEST_F(BlavVenster, OpensOnTheRunningOnPageForTheBlocksLoco) {
  Plaats();  // Arend in block 1, come from block 4
  w->ToonWindow(false);
  // The window starts hidden; this call must open it on the right page with the loco that stands
  // in the block and the block it came from. The blav_doorrijden property is gone afterwards, so
  // it cannot steer a later opening.
  mdi->ToonBlokAanvulling(101, true);
  ASSERT_EQ(w->Blav(), Blav(101));
  EXPECT_EQ(w->PageControl1->currentWidget(), w->tab_doorrijden);
  EXPECT_EQ(w->cmb_loko->currentText().toStdString(), "Arend");
  EXPECT_EQ(w->lst_blokcorr->currentRow(), 1);  // "Uit blok 4: "
  EXPECT_FALSE(mdi->property("blav_doorrijden").isValid());
}

TEST_F(BlavVenster, HiddenWindowHandsOverEveryInfoText) {
  std::vector<std::string> regels{"Perron 1"};
  ASSERT_TRUE(U_basis::SchrijfBlokInfo(103, &regels));
  w->ToonWindow(false);
  const std::vector<std::string> berichten = w->AlleInfoBerichten();
  // Block 3 is the one block with a text, so one message comes out, even from a hidden window.
  ASSERT_EQ(berichten.size(), 1u);
  EXPECT_EQ(berichten[0].substr(0, 1), "B");
  EXPECT_TRUE(berichten[0].ends_with("Perron 1"));
}
