// The block properties dialog and its deadlock and alternative stop place
// dialogs: loading, the direction modes and their numbering, copy and paste,
// the order of the OK checks, taking the results over, and a block that goes
// while its dialog runs.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

#include "ToviCheckListbox.h"
#include "ansi.h"
#include "blokeditorhulp.h"
#include "u_f_blk1.h"
#include "u_f_blk2.h"
#include "u_f_blk3.h"
#include "u_f_blkbzt.h"

using blokhulp::BlokEditorTest;
using u_f_blk1::Tf_blk1;
using u_f_blk2::Tf_blk2;
using u_f_blk3::Tf_blk3;
using u_f_blok::TBlokOH;

namespace {

using BlokDialogen = BlokEditorTest;

// Pairs of block id and block number, with the two kept different so that a mix-up shows. The list
// is out of number order on purpose: with 5 and 7 as the ends of the move, ids 13, 14 and 15
// remain, and sorted by number they read 1, 3, 9, which is id 15, 13, 14.
std::vector<u_f_blk2::TBlokNr> VijfBlokken() { return {{11, 5}, {12, 7}, {13, 3}, {14, 9}, {15, 1}}; }

// The numbers of the items of a check list.
std::vector<std::string> Teksten(QListWidget* l) {
  std::vector<std::string> uit;
  for (int i = 0; i < l->count(); ++i) uit.push_back(l->item(i)->text().toStdString());
  return uit;
}

}  // namespace

// The stored text holds block ids: before the bar those that must all be free, after it a minimum
// count, "~" and the ids it counts over. The check lists show numbers, so the row indexes below
// follow the number order: row 0 is id 15, row 1 is id 13, row 2 is id 14.
TEST_F(BlokDialogen, DeadlockDialogLoadsTicksAndGivesTheText) {
  Tf_blk2 d(VijfBlokken(), {11, 5}, {12, 7}, "13|2~14,15");
  EXPECT_EQ(d.windowTitle().toStdString(), "Voorkom deadlock van blok 5 naar blok 7");
  EXPECT_EQ(Teksten(d.chk_allevrij), (std::vector<std::string>{"1", "3", "9"}));
  EXPECT_TRUE(d.chk_allevrij->IsAangevinkt(1));
  EXPECT_TRUE(d.chk_1vrij->IsAangevinkt(0));
  EXPECT_TRUE(d.chk_1vrij->IsAangevinkt(2));
  EXPECT_EQ(d.spn_aantvrij->value(), 2);
  EXPECT_TRUE(d.spn_aantvrij->isEnabled());
  // The text went in as "14,15" and comes out as "15,14", so a comparison of stored texts can
  // differ although the same blocks are ticked.
  EXPECT_EQ(d.GeefTekst(), "13|2~15,14");  // in list order: by block number
  // One ticked: the spin is off at 1; three: 1..3.
  d.chk_1vrij->ZetAangevinkt(2, false);
  EXPECT_FALSE(d.spn_aantvrij->isEnabled());
  EXPECT_EQ(d.spn_aantvrij->value(), 1);
  // Unticking row 2 took id 14 out, and the count fell from 2 to 1 with it, so the minimum never
  // exceeds the number of ticked blocks.
  EXPECT_EQ(d.GeefTekst(), "13|1~15");
  // Row 1 is id 13, which is still ticked in the other list as well; the maximum of 3 shows that
  // it counts here all the same.
  d.chk_1vrij->ZetAangevinkt(1, true);
  d.chk_1vrij->ZetAangevinkt(2, true);
  EXPECT_EQ(d.spn_aantvrij->maximum(), 3);
  // Nothing ticked: "|", which writes no line.
  d.chk_allevrij->VinkAllesUit();
  d.chk_1vrij->VinkAllesUit();
  EXPECT_EQ(d.GeefTekst(), "|");
}

TEST(BlokDeadlockSamenvatting, NumbersOfExistingBlocks) {
  // Stands in for the lookup from id to block number: 99 plays a block that does not exist and
  // gives -1, any other id gives id + 100. The expected texts thus show that ids were translated
  // and that 99 was left out. The minimum is not lowered for a dropped block, as "|2~3,4,99"
  // shows.
  auto nummer = [](int32_t id) -> int32_t { return id == 99 ? -1 : id + 100; };
  const std::pair<const char*, const char*> gevallen[] = {
      {"", ""},
      {"|", ""},
      {"1,2|", "alles vrij: 101, 102"},
      {"|2~3,4,99", "minimaal 2 vrij: 103, 104"},
      {"1,99|1~4", "alles vrij: 101, minimaal 1 vrij: 104"},
  };
  for (const auto& [tekst, uit] : gevallen) EXPECT_EQ(u_f_blk2::Samenvatting(tekst, nummer), uit) << tekst;
}

// An entry is detector, length and a 0 or 1 for "vrijkomen", with entries parted by bars. The list
// is kept sorted by length: the stored 100, 150 and 0 (read as 60, the last constructor argument)
// load as 60, 100, 150. Indexes into Alternatieven are therefore places in that order, while rows
// of lst_bezetnrs are detectors, and the two must not be mixed.
TEST_F(BlokDialogen, AlternativeStopPlacesStaySortedAndRefuseEqualLengths) {
  Database();
  // Selectrix module 12: detectors 121..128. 999 is no detector.
  Tf_blk3 d("121,100,0|123,150,1|999,50,0|124,0,0", 4, 60);
  EXPECT_EQ(d.windowTitle().toStdString(), "Alternatieve stopplaatsen komend vanuit blok 4");
  ASSERT_EQ(d.Alternatieven.size(), 3u);  // the unknown detector went
  EXPECT_EQ(d.Alternatieven[0].Lengte, 60);  // a stored 0: the short stop point's length
  EXPECT_EQ(d.lst_altstop->item(2)->text().toStdString(), "Lengte: 150 = Bezetnr: " + d.Alternatieven[2].Melder + " (vrijkomen)");
  // 120 for another detector lands between 100 and 150.
  d.lst_bezetnrs->setCurrentRow(1);
  // Detector 122 has no entry yet, so its length reads 0 and the choice between normal and
  // "vrijkomen" is off. Setting a length is what creates the entry, as the count going from 3 to 4
  // shows.
  EXPECT_EQ(d.spn_lengte->value(), 0);
  EXPECT_FALSE(d.rbt_normaal->isEnabled());
  d.spn_lengte->setValue(120);
  ASSERT_EQ(d.Alternatieven.size(), 4u);
  EXPECT_EQ(d.Alternatieven[2].Lengte, 120);
  EXPECT_TRUE(d.rbt_normaal->isChecked());
  d.rbt_vrijkomen->click();
  EXPECT_TRUE(d.Alternatieven[2].Vrijkomen);
  // Length 0 removes the entry.
  d.lst_bezetnrs->setCurrentRow(0);
  // Row 0 is detector 121, whose 100 goes. What is left is 60, 120 and 150, and GeefTekst writes
  // it in that order with the filled-in 60 instead of the stored 0.
  d.spn_lengte->setValue(0);
  ASSERT_EQ(d.Alternatieven.size(), 3u);
  EXPECT_EQ(d.GeefTekst(), "124,60,0|122,120,1|123,150,1");
  // Two equal lengths stop OK.
  d.lst_bezetnrs->setCurrentRow(3);
  // Row 3 is detector 124, which moves from 60 to the 150 that detector 123 already has. The spin
  // box accepts the value; the clash is reported by the OK check, and 155 clears it.
  d.spn_lengte->setValue(150);
  EXPECT_FALSE(d.BitBtn1Click());
  EXPECT_TRUE(vanger_->Bevat("Lengte 150 komt meerdere keren voor!"));
  d.spn_lengte->setValue(155);
  EXPECT_TRUE(d.BitBtn1Click());
}

TEST_F(BlokDialogen, LoadsTheBlockIntoTabsRowsAndGrid) {
  Database();
  auto& e = Open();
  // Oost (2): West leads in; its arrow goes to Brug, chosen by chance with "Keer loc".
  Tf_blk1 d(Blok(2), Blok(2));
  EXPECT_EQ(d.spn_bloknr->value(), 2);
  EXPECT_EQ(d.cmb_btyp->currentText().toStdString(), "Station");
  EXPECT_EQ(d.edt_oms->text().toStdString(), "Oost perron");
  EXPECT_EQ(d.spn_klnummer->value(), 300);
  EXPECT_EQ(d.spn_kllengte->value(), 60);
  // The tabs stand for the blocks that lead in, the rows for the blocks the arrows go to. Oost has
  // one of both, so the row values below belong to the move from West through Oost to Brug.
  ASSERT_EQ(d.UitTabs.size(), 1u);
  EXPECT_EQ(d.tab_uit->tabText(0).toStdString(), "1");
  ASSERT_EQ(d.Rijen.size(), 1u);
  EXPECT_TRUE(d.Rijen[0]->isChecked());
  EXPECT_TRUE(d.Rijen[0]->chk_keerloc->isChecked());
  EXPECT_EQ(d.Rijen[0]->spn_waarde->value(), 20);
  // Index 1 is "Kans" and index 0 is "Volgorde"; the value 20 above is thus a weight for the
  // chance and not a place in an order.
  EXPECT_EQ(d.cmb_selectie->currentIndex(), 1);
  EXPECT_EQ(d.Rijen[0]->lbl_deadlock->text().toStdString(), "minimaal 1 vrij: 1");
  ASSERT_EQ(d.BlvnRecs.size(), 1u);
  EXPECT_EQ(d.BlvnRecs[0].Alternatieven, "122,30,0");
  EXPECT_EQ(d.windowTitle().toStdString(), "Eigenschappen blok: 2");
  (void)e;
}

// Directions are stored per incoming block. A block that nothing leads into would have no tab to
// set them on, so it gets one tab with its own id, and the direction taken over has the block
// itself as Van.
TEST_F(BlokDialogen, ABlockWithoutIncomingBlocksHasItsOwnTab) {
  Database();
  auto& e = Open();
  e.Klik = QPoint(300, 200);
  TBlokOH* nieuw = e.pop_newblokClick();
  ASSERT_TRUE(Blok(3)->VerbindVan(nieuw));  // nieuw -> Brug
  Tf_blk1 d(nieuw, nieuw);
  ASSERT_EQ(d.UitTabs.size(), 1u);
  EXPECT_EQ(d.UitTabs[0].BlokId, nieuw->Id);
  d.Rijen[0]->setChecked(true);
  ASSERT_TRUE(d.but_okeClick());
  d.NeemOver(nieuw);
  ASSERT_EQ(nieuw->GeefNaar(Blok(3))->Richtingen.size(), 1u);
  EXPECT_EQ(nieuw->GeefNaar(Blok(3))->Richtingen[0].Van, nieuw);
}

TEST_F(BlokDialogen, OrderNumbersFollowTickingAndUnticking) {
  Database();
  auto& e = Open();
  // West gets four destinations: Oost, Brug and two new blocks.
  e.Klik = QPoint(300, 200);
  TBlokOH* vier = e.pop_newblokClick();
  TBlokOH* vijf = e.pop_newblokClick();
  for (TBlokOH* b : {Blok(3), vier, vijf}) ASSERT_TRUE(b->VerbindVan(Blok(1)));
  Tf_blk1 d(Blok(1), Blok(1));
  ASSERT_EQ(d.Rijen.size(), 4u);
  // The handler is called directly, as if the user had made the choice. Ticking then gives the
  // next free number and an unticked row holds 0, so the values run 1, 2, 3, 0. Unticking row 1
  // closes the gap to 1, 0, 2, 0, and ticking row 3 gives 1, 0, 2, 3.
  d.cmb_selectieChange(0);  // "Volgorde" chosen: the allowed rows are numbered
  EXPECT_EQ(d.lbl_volgkans->text().toStdString(), "Volgorde");
  for (int i : {0, 1, 2}) d.Rijen[static_cast<size_t>(i)]->setChecked(true);
  std::vector<int> waarden;
  for (auto* r : d.Rijen) waarden.push_back(r->spn_waarde->value());
  EXPECT_EQ(waarden, (std::vector<int>{1, 2, 3, 0}));
  d.Rijen[1]->setChecked(false);  // number 2 goes: 3 becomes 2
  EXPECT_EQ(d.Rijen[2]->spn_waarde->value(), 2);
  EXPECT_EQ(d.Rijen[1]->spn_waarde->value(), 0);
  EXPECT_FALSE(d.Rijen[1]->chk_keerloc->isEnabled());
  d.Rijen[3]->setChecked(true);  // the third ticked row
  EXPECT_EQ(d.Rijen[3]->spn_waarde->value(), 3);
  // Two rows with one number stop OK in "Volgorde"; in "Kans" they are fine.
  d.Rijen[3]->spn_waarde->setValue(2);
  EXPECT_FALSE(d.but_okeClick());
  // The two escapes are the accented letters as single bytes, the form in which the caught
  // messages are compared. The escape ends at the "n", which is no hexadecimal digit.
  EXPECT_TRUE(vanger_->Bevat("Ieder getal mag slechts \xE9\xE9nmaal voorkomen!"));
  d.cmb_selectieChange(1);
  EXPECT_EQ(d.Rijen[0]->spn_waarde->value(), 1);  // chosen by the user: every value 1
  EXPECT_EQ(d.Rijen[0]->spn_waarde->maximum(), 50);
  EXPECT_TRUE(d.but_kansen->isEnabled());
  EXPECT_TRUE(d.but_okeClick());
}

// Tab 0 is the move coming from West and tab 1 the one from Oost. The rows are shared between the
// tabs, so a change of tab has to store the shown values and load the others. Paste is off until
// something was copied, and NeemOver must then deliver a direction for both incoming blocks.
TEST_F(BlokDialogen, CopyAndPasteBetweenIncomingBlocks) {
  Database();
  auto& e = Open();
  // Brug (3): Oost leads in, and now West too; its arrow goes to West.
  ASSERT_TRUE(Blok(3)->VerbindVan(Blok(1)));
  (void)e;
  Tf_blk1 d(Blok(3), Blok(3));
  ASSERT_EQ(d.UitTabs.size(), 2u);
  EXPECT_TRUE(d.but_kopieer->isEnabled());
  EXPECT_FALSE(d.but_plak->isEnabled());
  d.tab_uit->setCurrentIndex(1);  // from Oost: West allowed, order 1
  EXPECT_TRUE(d.Rijen[0]->isChecked());
  d.Rijen[0]->chk_keerloc->setChecked(true);
  d.but_kopieerClick();
  EXPECT_EQ(d.but_plak->toolTip().toStdString(), "Kopieer gegevens blok 2");
  d.tab_uit->setCurrentIndex(0);  // from West: nothing allowed
  EXPECT_FALSE(d.Rijen[0]->isChecked());
  EXPECT_TRUE(d.but_plak->isEnabled());
  d.but_plakClick();
  EXPECT_TRUE(d.Rijen[0]->isChecked());
  EXPECT_TRUE(d.Rijen[0]->chk_keerloc->isChecked());
  ASSERT_TRUE(d.but_okeClick());
  d.NeemOver(Blok(3));
  const auto& r = Blok(3)->GeefNaar(Blok(1))->Richtingen;
  ASSERT_EQ(r.size(), 2u);
  EXPECT_TRUE(r[0].KeerLoc && r[1].KeerLoc);
}

TEST_F(BlokDialogen, OkChecksInTheirOrder) {
  Database();
  auto& e = Open();
  struct Geval {
    const char* naam;
    std::function<void(Tf_blk1&)> zet;
    const char* melding;
  };
  // The first two cases also break a later check: "nummer" leaves the type empty too, and "type"
  // lacks the decoder address as well. Getting the earlier message, and just that one, proves both
  // the order and that OK stops at the first failure. A new check needs a case here that breaks
  // its successor too.
  const Geval gevallen[] = {
      {"nummer", [](Tf_blk1& d) { d.spn_bloknr->setValue(3); d.cmb_btyp->setCurrentIndex(-1); }, "Bloknummer komt reeds voor!"},
      {"type", [](Tf_blk1& d) { d.cmb_btyp->setCurrentIndex(-1); d.spn_kllengte->setValue(50); d.spn_klnummer->setValue(0); },
       "Bloktype is nog niet ingevuld!"},
      {"adres", [](Tf_blk1& d) { d.spn_kllengte->setValue(50); d.spn_klnummer->setValue(0); },
       "Twee stoppunten: het adres van de functiedecoder is niet ingevuld"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Tf_blk1 d(Blok(2), Blok(2));
    g.zet(d);
    // Messages from the previous case would otherwise spoil the count of one below.
    vanger_->berichten.clear();
    EXPECT_FALSE(d.but_okeClick());
    ASSERT_EQ(vanger_->berichten.size(), 1u);
    EXPECT_EQ(vanger_->berichten[0].tekst, g.melding);
  }
  (void)e;
}

TEST_F(BlokDialogen, OkWithOnlyANewDescriptionKeepsTheDirections) {
  Database();
  auto& e = Open();
  // The lines of the moves: incoming entries, deadlock texts and directions.
  auto zetten = [this] {
    std::string uit;
    for (const std::string& r : platform::Splits(Lees("Blok.dba"), '\n'))
      if (r.rfind("BLVN", 0) == 0 || r.rfind("DLCK", 0) == 0 || r.rfind("BLRI", 0) == 0) uit += r + "\n";
    return uit;
  };
  const std::string voor = zetten();
  // Without this check, two empty texts would compare as equal at the end and prove nothing.
  ASSERT_FALSE(voor.empty());
  // Every block goes through OK and NeemOver, also the unchanged ones, since taking over rebuilds
  // data that must come out the same. The loop runs over a copy of the list, so a change to
  // e.Blokken cannot disturb it.
  for (TBlokOH* b : std::vector<TBlokOH*>(e.Blokken)) {
    Tf_blk1 d(b, b);
    // A tab separates the fields of a line in Blok.dba, so one typed into the description has to
    // end up as a space or the later fields would shift.
    if (b->Id == 2) d.edt_oms->setText("Oost\tperron");
    ASSERT_TRUE(d.but_okeClick());
    d.NeemOver(b);
  }
  ASSERT_TRUE(e.SchrijfBlokken());
  EXPECT_EQ(zetten(), voor);
  EXPECT_NE(Lees("Blok.dba").find("\tOost perron\t"), std::string::npos);
}

TEST_F(BlokDialogen, ABlockThatGoesWhileItsDialogRunsTakesNothingOver) {
  Database();
  auto& e = Open();
  u_f_blk1::RegistreerBlokDialoog();
  TBlokOH* oost = Blok(2);
  // While the dialog runs the block is deleted; then OK is pressed.
  QTimer::singleShot(0, [&] {
    auto* d = dynamic_cast<Tf_blk1*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    d->edt_oms->setText("Anders");
    e.pop_verwijderClick(e.ZoekBlok(2));
    d->but_oke->click();
  });
  oost->ToonEigenschappen();
  // The block is looked up by id again because the pointer taken before the dialog may no longer
  // be used.
  EXPECT_FALSE(e.ZoekBlok(2));
  EXPECT_TRUE(e.GeenDialoog);
  // The editor closing while the dialog runs cancels it.
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(dynamic_cast<Tf_blk1*>(QApplication::activeModalWidget()));
    // VoorVrijgeven comes before the release, as in the other places where the editor is closed.
    // From here on the reference e is dangling, so the check after the dialog looks at editor_
    // alone.
    editor_->VoorVrijgeven();
    editor_.reset();
  });
  Blok(1)->ToonEigenschappen();
  EXPECT_FALSE(editor_);
  // The registered dialog is static state that outlives this test, so it is taken out again for
  // the tests that follow.
  u_f_blok::Tf_blok::EigenschappenDialoog() = nullptr;
}

TEST_F(BlokDialogen, ThePointsButtonEditsTheRowInThePointsDialog) {
  Database();
  Open();
  // On the heap because the last part deletes the dialog while its points dialog is still running;
  // the QPointer turns null at that moment and is the one thing that may be asked afterwards.
  auto* d = new Tf_blk1(Blok(2), Blok(2));
  QPointer<Tf_blk1> blijft(d);
  ASSERT_EQ(d->BlvnRecs.size(), 1u);
  const std::string voor = d->BlvnRecs[0].Bezetmelders;
  struct Geval {
    const char* naam;
    bool oke;
  };
  // Cancel comes first, since OK changes the row and the cancel case compares with the text from
  // before.
  for (const Geval& g : {Geval{"cancel keeps the row", false}, Geval{"OK takes the points", true}}) {
    SCOPED_TRACE(g.naam);
    std::string titel, gegeven;
    QTimer::singleShot(0, [&] {
      auto* p = dynamic_cast<u_f_blkbzt::Tf_blkbzt*>(QApplication::activeModalWidget());
      ASSERT_TRUE(p);
      titel = p->windowTitle().toStdString();
      ASSERT_EQ(p->Punten.size(), 2u);
      p->StringGrid1ColumnMoved(2, 1);  // "Rijden" first
      gegeven = p->GeefPunten();
      for (QPushButton* k : p->findChildren<QPushButton*>())
        if (k->text() == (g.oke ? "OK" : "Annuleren")) k->click();
    });
    d->ced_bezetmeldButtonClick(0);
    EXPECT_NE(titel.find(" van blok 1 naar blok 2"), std::string::npos) << titel;
    // Makes sure that moving the column really changed the text; otherwise the cancel case would
    // pass whatever the button did.
    EXPECT_NE(gegeven, voor);
    EXPECT_EQ(d->BlvnRecs[0].Bezetmelders, g.oke ? gegeven : voor);
  }
  // The properties dialog freed while the points dialog runs.
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(dynamic_cast<u_f_blkbzt::Tf_blkbzt*>(QApplication::activeModalWidget()));
    delete d;
  });
  d->ced_bezetmeldButtonClick(0);
  EXPECT_FALSE(blijft);
  for (const std::string& r : vanger_->logregels) EXPECT_EQ(r.find("aanvullen"), std::string::npos) << r;
}

TEST_F(BlokDialogen, TheDirectionPageNamesItsColumnAndExplainsItself) {
  struct Geval {
    const char* naam;
    bool blokSysteem, wdq;
    const char* pagina;  // nullptr: no such page
    const char* kop;
    const char* uitlegBegin;
    const char* vooruit;
  };
  const Geval gevallen[] = {
      {"blokkaarten", true, false, "Default rijrichting", "Vertrekrichting",
       "Hieronder kan worden aangegeven wat de default rijrichting", "Vooruit"},
      {"wdq", false, true, "Richtingaanwijzers", "Knipperlicht activeren",
       "Speciaal voor de aansturing van het Brunq autosysteem", "Rechtsaf"},
      {"geen van beide", false, false, nullptr, nullptr, nullptr, nullptr},
  };
  // These flags are global and decide which direction page the dialog gets, so they are set before
  // each dialog is built and put back at the end.
  const bool oudBlok = u_varia::BlokSysteem, oudWdq = u_varia::IsWdqDatabase;
  Database();
  Open();
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_varia::BlokSysteem = g.blokSysteem;
    u_varia::IsWdqDatabase = g.wdq;
    Tf_blk1 d(Blok(2), Blok(2));
    d.show();
    QWidget* pagina = nullptr;
    for (int i = 0; i < d.pag_blokken->count(); ++i)
      if (!g.pagina || platform::NaarAnsi(d.pag_blokken->tabText(i)) == g.pagina) pagina = d.pag_blokken->widget(i);
    if (!g.pagina) {
      EXPECT_EQ(d.pag_blokken->indexOf(d.tab_hccmstart), -1);
      continue;
    }
    ASSERT_NE(pagina, nullptr);
    // Widgets on a tab that is not in front do not count as visible, so without this step the
    // label texts and the visibility of the radio button could not be checked.
    d.pag_blokken->setCurrentWidget(pagina);
    // The texts on the page as shown, and the row of the one destination.
    std::vector<std::string> teksten;
    for (QLabel* l : pagina->findChildren<QLabel*>())
      if (l->isVisible()) teksten.push_back(platform::NaarAnsi(l->text()));
    // Matches the start of a label, so the long explanation can be tested by its first words.
    auto bevat = [&teksten](const std::string& deel) {
      return std::any_of(teksten.begin(), teksten.end(), [&](const std::string& t) { return t.find(deel) == 0; });
    };
    EXPECT_TRUE(bevat(g.kop));
    EXPECT_TRUE(bevat(g.uitlegBegin));
    EXPECT_TRUE(bevat("Blok: "));
    ASSERT_EQ(d.Rijen.size(), 1u);
    ASSERT_NE(d.Rijen[0]->rbt_vooruit, nullptr);
    EXPECT_TRUE(d.Rijen[0]->rbt_vooruit->isVisible());
    EXPECT_EQ(platform::NaarAnsi(d.Rijen[0]->rbt_vooruit->text()), g.vooruit);
    // The heading stands over the choices, not over the block numbers.
    const int kop = d.lbl_vertrekrichting->mapTo(pagina, d.lbl_vertrekrichting->contentsRect().topLeft()).x();
    // Both positions are converted to coordinates of the page, because the heading and the radio
    // button may have different parents. Ten pixels of play allow for style margins.
    EXPECT_NEAR(kop, d.Rijen[0]->rbt_nvt->mapTo(pagina, QPoint()).x(), 10);
  }
  u_varia::BlokSysteem = oudBlok;
  u_varia::IsWdqDatabase = oudWdq;
}
