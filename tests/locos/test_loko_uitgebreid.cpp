// The page "Functies uitgebreid" of the locomotive editor on a database with
// the ring's four blocks: entries shown, edited, added and removed, cleaned
// and written on storing, and the block dialog.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include "u_centralelink.h"
#include "ansi.h"
#include "lokdbhulp.h"
#include "u_f_lokf.h"
#include "u_f_loko.h"
#include "u_lokf.h"
#include "veilig.h"

namespace {

using u_f_loko::Tf_loko;
namespace ci_lf = u_f_childini;

// Runs the editor's page for extended functions on a small database and checks what the grid shows
// and what the side file holds afterwards. SetUp writes three entries for locomotive 2, opens the
// window and selects that locomotive. A test that changes something first puts the window in edit
// mode with ZetStatus; the tests of storing then ask for kStatusVerwerken and read the file back.
// Actions, sounds and switch commands are strings in which each grid row starts with the character
// 130 plus its number and a colon, so row 1 starts with character 131.
std::string RijKop(int R) { return std::string(1, static_cast<char>(130 + R)) + ":"; }

class LokoUitgebreidTest : public LokDbTest {
 protected:
  void SetUp() override {
    OpenDb({"TYPE1\tGoederen\t", "LOKO1\tRangeerlok\tR1\t\t1\t3\t0\t0\t1\t", "LOKO2\tStoomlok\tS2\t\t1\t4\t0\t0\t0\t"});
    ASSERT_TRUE(QFile::copy(ZORV_TEST_DATA "/Blok.dba", QString::fromStdString(DbMap() + "Blok.dba")));
    // DatabaseGeldig is global, so its old value is kept here for TearDown to put back.
    geldig_ = u_varia::DatabaseGeldig;
    u_varia::DatabaseGeldig = true;
    mdi->Centralelink().MaxLocFuncties = 28;
    // Function 4 "Fluit" is extended; function 1 is not.
    u_lokfunctie::TFunctieLijsten f = u_lokfunctie::MaakLijsten(28, 4);
    f.Lok[0].Omschrijving = "Licht boven";
    f.Lok[3].Omschrijving = "Fluit";
    f.Lok[3].Gedrag = u_lokfunctie::kUitgebreid;
    f.Lok[3].Aansturen = true;
    u_varfil::TFileLoko* lok = u_varfil::ZoekRecord(2, u_varfil::LijstLoko);
    lok->func = u_lokfunctie::SchrijfFuncties(f);
    ASSERT_TRUE(u_varfil::SchrijfLoko(lok));
    u_varfil::TLokfLijst lf(3);
    // "DA" is a function key and an action: D is the fourth letter, for function 4, and A shows as
    // "Aan". This entry names no block and is listed as "In ieder blok".
    lf[0].LocFunc = RijKop(1) + "DA";
    lf[1].BlokIdIn = 999;  // a block that is gone
    lf[1].LocFunc = RijKop(1) + "DA";
    lf[2].BlokIdIn = 102;
    lf[2].LocFunc = RijKop(3) + "DT";
    // The number after the dollar sign is the chance that the sound grid shows in column 2, here
    // 40.
    lf[2].Geluid = RijKop(2) + "C:\\fluit.wav$40";
    // -1 means that the entry does not depend on the block the train comes from.
    for (auto& r : lf) r.BlokIdUit = -1;
    u_varfil::SchrijfLokf(2, lf);
    venster = new Tf_loko(mdi->MdiArea);
    mdi->f_loko = venster;
    venster->ZetLijst(u_varfil::LijstLoko.get());
    venster->Toon();
    QApplication::processEvents();
    Kies(2);
    venster->PageControl1->setCurrentWidget(venster->tab_fuitgebreid);
  }
  // Also lifts the forced write error, because a failed ASSERT can leave a test before it does so
  // itself.
  void TearDown() override {
    u_varia::DatabaseGeldig = geldig_;
    platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
    LokDbTest::TearDown();
  }
  // Selects by record id, so tests don't depend on the order of the list. FAIL returns without a
  // value, so this method must stay void.
  void Kies(int32_t Id) {
    for (int i = 0; i < venster->lst_records->count(); ++i) {
      auto* r = reinterpret_cast<u_varfil::TFileLoko*>(venster->lst_records->item(i)->data(Qt::UserRole).value<quintptr>());
      if (r && r->id == Id) return venster->lst_records->setCurrentRow(i);
    }
    FAIL() << "geen regel voor locomotief " << Id;
  }
  std::vector<std::string> Regels() const {
    std::vector<std::string> uit;
    for (int i = 0; i < venster->cmb_blokfunc->count(); ++i) uit.push_back(platform::NaarAnsi(venster->cmb_blokfunc->itemText(i)));
    return uit;
  }
  // Column 0 holds the row captions, so the key at index 0 is in column 1. A function that is not
  // extended has no column and gives -1.
  int Kolom(char Sleutel) const {
    const auto& k = venster->FunctieKolommen();
    for (size_t i = 0; i < k.size(); ++i)
      if (k[i].Sleutel == Sleutel) return static_cast<int>(i) + 1;
    return -1;
  }
  // R counts from 1, as in the stored strings, while the table counts from 0. A missing item reads
  // as empty text.
  std::string Cel(int R, int K) const {
    QTableWidgetItem* c = venster->grd_items->item(R - 1, K);
    return c ? platform::NaarAnsi(c->text()) : std::string();
  }
  // Reads the side file again, so a test sees what was stored and not the window's working copy.
  u_varfil::TLokfLijst Bestand(int32_t Id) const {
    u_varfil::TLokfLijst l;
    u_varfil::LeesLokf(Id, &l);
    return l;
  }
  Tf_loko* venster = nullptr;
  bool geldig_ = false;
};

TEST_F(LokoUitgebreidTest, EntriesOfGoneBlocksAreLeftOutAndTheGridShowsTheFirst) {
  EXPECT_EQ(Regels(), (std::vector<std::string>{"In ieder blok", "Blok 2"}));
  const int d = Kolom('D');
  ASSERT_GT(d, 0);
  EXPECT_EQ(Kolom('A'), -1) << "function 1 is not extended";
  EXPECT_EQ(platform::NaarAnsi(venster->grd_items->horizontalHeaderItem(d)->text()), "Fluit");
  EXPECT_EQ(Cel(1, 0), "Arriveert in blok en stopt");
  EXPECT_EQ(Cel(1, d), "Aan");
  EXPECT_EQ(Cel(3, d), "-");
  // Entry 1 is block 2, whose stored "DT" belongs to row 3.
  venster->cmb_blokfunc->setCurrentIndex(1);
  EXPECT_EQ(Cel(3, d), "Toggle");
  venster->tab_funcuit->setCurrentIndex(1);
  EXPECT_EQ(Cel(2, 1), "C:\\fluit.wav");
  EXPECT_EQ(Cel(2, 2), "40");
}

TEST_F(LokoUitgebreidTest, EditedCellIsStoredInTheSideFileWithoutTheGoneBlock) {
  venster->ZetStatus(ci_lf::kStatusWijzigen);
  const int d = Kolom('D');
  venster->grd_itemsMouseUp(1, d);
  ASSERT_TRUE(venster->cmb_functie->isVisible());
  venster->cmb_functie->setCurrentIndex(6);  // "Aan na @2s"
  venster->cmb_functieChange();
  EXPECT_EQ(Cel(1, d), "Aan na 3s");
  venster->ZetStatus(ci_lf::kStatusVerwerken);
  ASSERT_EQ(venster->Status, ci_lf::kStatusBladeren);
  const u_varfil::TLokfLijst lf = Bestand(2);
  // SetUp wrote three entries; the one for block 999 disappears on storing.
  ASSERT_EQ(lf.size(), 2u);
  EXPECT_EQ(lf[0].BlokIdIn, 0);
  // \x66 is the letter f, the code for "Aan na 3s". It replaces the A, so the row still has one
  // action for function D.
  EXPECT_EQ(lf[0].LocFunc, RijKop(1) + "D\x66");
  EXPECT_EQ(lf[1].BlokIdIn, 102);
  EXPECT_EQ(lf[1].Geluid, RijKop(2) + "C:\\fluit.wav$40");
}

TEST_F(LokoUitgebreidTest, FunctionNoLongerExtendedLosesItsActionsEverywhere) {
  venster->ZetStatus(ci_lf::kStatusWijzigen);
  // The list counts from 0, so row 3 is function 4.
  venster->lst_funcloc->setCurrentRow(3);
  venster->cmb_functype->setCurrentIndex(0);
  venster->ZetStatus(ci_lf::kStatusVerwerken);
  ASSERT_EQ(venster->Status, ci_lf::kStatusBladeren);
  const u_varfil::TLokfLijst lf = Bestand(2);
  // The entry for every block held nothing but "DA" and is dropped once that is gone. Block 2
  // loses "DT" but stays because of its sound.
  ASSERT_EQ(lf.size(), 1u) << "only the sound of block 2 is left";
  EXPECT_EQ(lf[0].BlokIdIn, 102);
  EXPECT_EQ(lf[0].LocFunc, "");
  EXPECT_EQ(Kolom('D'), -1);
}

TEST_F(LokoUitgebreidTest, EntriesAddedInOrderAndRemoved) {
  venster->ZetStatus(ci_lf::kStatusWijzigen);
  // Stands in for the block dialog. The answer gives the block entered, then the block the train
  // comes from: 103*102 is block 3 coming from block 2.
  venster->KiesBlokken = [] { return std::string("103*102"); };
  venster->but_toevoegClick();
  EXPECT_EQ(Regels(), (std::vector<std::string>{"In ieder blok", "Blok 2", "Blok 3 komend uit blok 2"}));
  EXPECT_EQ(venster->cmb_blokfunc->currentIndex(), 2) << "the one new entry is shown";
  venster->KiesBlokken = [] { return std::string("102*-1,101*-1,104*103"); };
  venster->but_toevoegClick();
  EXPECT_EQ(Regels(), (std::vector<std::string>{"In ieder blok", "Blok 1", "Blok 2", "Blok 3 komend uit blok 2",
                                                "Blok 4 komend uit blok 3"}));
  // The index stays 2, but block 1 was inserted above, so it now points at "Blok 2", the name in
  // the question below.
  EXPECT_EQ(venster->cmb_blokfunc->currentIndex(), 2) << "several chosen: the selection stays";

  vanger.antwoorden = {platform::mrNo};
  venster->but_verwijderClick();
  EXPECT_TRUE(vanger.Bevat("Functie: \"Blok 2\"\n\nWil jij deze aansturing verwijderen?"));
  EXPECT_EQ(Regels().size(), 5u);
  // Five rounds remove all five entries. The list does not stay empty: a new, blank "In ieder
  // blok" takes their place.
  for (int i = 0; i < 5; ++i) {
    vanger.antwoorden = {platform::mrYes};
    venster->cmb_blokfunc->setCurrentIndex(0);
    venster->but_verwijderClick();
  }
  EXPECT_EQ(Regels(), (std::vector<std::string>{"In ieder blok"}));
  EXPECT_EQ(Cel(1, Kolom('D')), "-") << "a fresh entry";
}

TEST_F(LokoUitgebreidTest, EditEndedDuringTheBlockDialogAddsNothing) {
  venster->ZetStatus(ci_lf::kStatusWijzigen);
  // The edit is cancelled while the click handler waits for its answer. Block 101 exists, so only
  // the ended edit can be the reason that nothing is added.
  venster->KiesBlokken = [this] {
    venster->ZetStatus(ci_lf::kStatusAnnuleren);
    return std::string("101*-1");
  };
  venster->but_toevoegClick();
  EXPECT_EQ(Regels(), (std::vector<std::string>{"In ieder blok", "Blok 2"}));
}

TEST_F(LokoUitgebreidTest, SoundsAndSwitchActions) {
  venster->ZetStatus(ci_lf::kStatusWijzigen);
  venster->tab_funcuit->setCurrentIndex(1);
  venster->grd_itemsMouseUp(5, 2);  // the chance of a row without file
  EXPECT_FALSE(venster->spn_soundkans->isVisible());
  venster->grd_itemsMouseUp(5, 1);
  ASSERT_TRUE(venster->fed_soundfile->isVisible());
  venster->fed_soundfile->setText("a,b.wav");
  venster->fed_soundfileChange();
  EXPECT_TRUE(vanger.Bevat("De naam van een geluidsbestand mag geen komma bevatten!"));
  EXPECT_EQ(venster->BlokRegels()[0].Geluiden, "");
  // A dollar sign is allowed in the name, since the chance follows the last one. A new file starts
  // with chance 100.
  venster->fed_soundfile->setText("toet$1.wav");
  venster->fed_soundfileChange();
  EXPECT_EQ(venster->BlokRegels()[0].Geluiden, RijKop(5) + "toet$1.wav$100");

  venster->tab_funcuit->setCurrentIndex(2);
  venster->grd_itemsMouseUp(7, 1);
  venster->spn_schakelnr->setValue(12);
  venster->grd_itemsMouseUp(7, 2);
  venster->cmb_schakelricht->setCurrentIndex(1);
  venster->cmb_schakelrichtChange();
  EXPECT_EQ(Cel(7, 2), "Afbuigend");
  const std::string schakel = venster->BlokRegels()[0].Schakels;
  // Seven characters are two for the row start and five for "12:1:", number and direction; what
  // follows is not checked.
  EXPECT_EQ(schakel.substr(0, 7), RijKop(7) + "12:1:");
  venster->grd_itemsMouseUp(7, 1);
  venster->spn_schakelnr->setValue(0);
  EXPECT_EQ(venster->BlokRegels()[0].Schakels, "") << "number 0 empties the row";
}

TEST_F(LokoUitgebreidTest, FailedSideFileKeepsTheEditAndTheFile) {
  const std::string voor = LeesBestand("locdb/lf2.dba");
  ASSERT_FALSE(voor.empty());
  venster->ZetStatus(ci_lf::kStatusWijzigen);
  venster->grd_itemsMouseUp(2, Kolom('D'));
  venster->cmb_functie->setCurrentIndex(1);
  venster->cmb_functieChange();
  // Makes opening a file for writing fail, so the store must leave the old file intact and the
  // window in edit mode.
  platform::ForceerSchrijfFout(platform::SchrijfStap::Openen);
  venster->ZetStatus(ci_lf::kStatusVerwerken);
  EXPECT_EQ(venster->Status, ci_lf::kStatusWijzigen);
  EXPECT_TRUE(vanger.Bevat("De uitgebreide functies konden niet worden weggeschreven"));
  EXPECT_EQ(LeesBestand("locdb/lf2.dba"), voor);
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  // The second attempt stores the same edit without entering it again.
  venster->ZetStatus(ci_lf::kStatusVerwerken);
  EXPECT_EQ(venster->Status, ci_lf::kStatusBladeren);
  EXPECT_EQ(Bestand(2)[0].LocFunc, RijKop(1) + "DA," + RijKop(2) + "DA");
}

TEST_F(LokoUitgebreidTest, ColumnPastedIntoAnotherEntry) {
  venster->ZetStatus(ci_lf::kStatusWijzigen);
  const int d = Kolom('D');
  venster->cmb_blokfunc->setCurrentIndex(1);
  venster->pop_m_kopselClick(d);
  // The copied action is "T" without its function key D, after the entry it came from.
  EXPECT_EQ(venster->KlemTekst(), "102|-1|102/-1/" + RijKop(3) + "T");
  venster->cmb_blokfunc->setCurrentIndex(0);
  venster->pop_m_kopallClick(d);
  venster->pop_m_koppasteClick(d);
  // The paste uses the second copy, made with entry 0 shown, so row 3 gets no toggle from block 2.
  EXPECT_EQ(venster->BlokRegels()[0].Acties, RijKop(1) + "DA");
  EXPECT_EQ(venster->cmb_blokfunc->currentIndex(), 0);
}

TEST_F(LokoUitgebreidTest, BlockDialogReturnsPairsThenBlocks) {
  u_f_lokf::Tf_lokf dialoog;
  ASSERT_EQ(dialoog.lst_vannaar->count(), 4);
  ASSERT_EQ(dialoog.lst_blokken->count(), 4);
  EXPECT_EQ(platform::NaarAnsi(dialoog.lst_vannaar->item(0)->text()), "1 -> 2");
  dialoog.lst_vannaar->item(0)->setSelected(true);
  dialoog.lst_blokken->item(2)->setSelected(true);
  // The label "1 -> 2" becomes 102*101, destination first. A single block gets -1 as origin, and
  // pairs precede blocks whatever list was used first.
  EXPECT_EQ(dialoog.Resultaat(), "102*101,103*-1");
}

}  // namespace
