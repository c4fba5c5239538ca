// The export dialog: the pair writer on both paths (shared columns, rows of
// repeated labels, gaps on the web page, the sheet's row limit), the choices
// of the dialog and a block export into a page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <map>
#include <string>
#include <vector>

#include "U_exporthtml.h"
#include "berichten.h"
#include "tijdelijkemap.h"
#include "u_f_prke.h"
#include "u_varia.h"

namespace prke_test {

using u_f_prke::TParenSchrijver;
using u_f_prke::TUitvoer;

// The web page's cells as text: "|" between cells, "*n" for a span of n,
// "/" for a new row, "^" before a head cell.
struct THtmlOpname {
  // The calls end up in one string, so a comparison also checks the order of cells and row ends.
  std::string tekst;
  // The callbacks hold a pointer to this object, so it must stay in place for as long as the
  // writer is used. The sheet's callback is left unset, as these tests use the web path.
  TUitvoer Uitvoer() {
    TUitvoer u;
    u.Html = true;
    u.HtmlCel = [this](bool IsData, const std::string& Tekst, int Kolommen) {
      // The span is written from two columns up: an empty cell over two columns becomes "|*2",
      // over one column just "|".
      tekst += "|" + std::string(IsData ? "" : "^") + Tekst + (Kolommen > 1 ? "*" + std::to_string(Kolommen) : "");
    };
    u.HtmlRij = [this] { tekst += "/"; };
    return u;
  }
};

// Records the sheet by row and column, both counted from 1. A later write to the same cell
// replaces the earlier one, as it would in a sheet.
struct TExcelOpname {
  std::map<std::pair<int, int>, std::string> cellen;
  // A cell that was not written reads as an empty text, because operator[] adds it on the spot.
  std::string Cel(int Rij, int Kolom) { return cellen[{Rij, Kolom}]; }
  // Counts the calls for caption cells. A caption written twice would not show in the map, but it
  // does show here.
  int koppen = 0;
  TUitvoer Uitvoer() {
    TUitvoer u;
    u.ExcelCel = [this](int Rij, int Kolom, const std::string& Tekst, bool IsKop) {
      cellen[{Rij, Kolom}] = Tekst;
      koppen += IsKop ? 1 : 0;
    };
    return u;
  }
};

// The first line of a row in the table sets the columns, the second leaves some out. With A to E
// known, " 0B 7, 0E 8" gives an empty cell for A, 7, one cell spanning C and D, then 8. The "/"
// appears just where a label repeats, so ending the row between two lines is left to the caller.
TEST(PrkeParen, WebPageFillsGapsWithSpansAndPadsTheRowEnd) {
  struct Geval {
    const char* naam;
    std::vector<std::string> regels;
    std::string verwacht;
  } gevallen[] = {
      {"one column missing: a plain empty cell",
       {" 0A\t1\t 0B\t2\t 0C\t3", " 0A\t4\t 0C\t6"},
       "|1|2|3|4||6"},
      {"two columns missing: one cell spanning two",
       {" 0A\t1\t 0B\t2\t 0C\t3\t 0D\t4\t 0E\t5", " 0B\t7\t 0E\t8"},
       "|1|2|3|4|5|*1|7|*2|8"},
      {"short row padded with one span",
       {" 0A\t1\t 0B\t2\t 0C\t3\t 0D\t4", " 0A\t9"},
       "|1|2|3|4|9|*3"},
      {"repeated label starts the next row",
       {" 1Naar blok\t5\t 1Waarde\t1\t 1Naar blok\t6\t 1Waarde\t2\t 1Naar blok\t7"},
       "|5|1/|6|2/|7|"},
  };
  for (const Geval& c : gevallen) {
    THtmlOpname o;
    // One writer for the lines of a case, because it remembers the columns from one line to the
    // next.
    TParenSchrijver s(o.Uitvoer());
    for (const std::string& r : c.regels) s.SchrijfParen(false, r);
    // "*1" stands for an empty cell without a span.
    std::string verwacht = c.verwacht;
    // Erases both characters, so "|5|*1|7" becomes "|5||7". It would also hit the start of "*10"
    // to "*19", so an expected text cannot use such spans.
    for (size_t p; (p = verwacht.find("*1")) != std::string::npos;) verwacht.erase(p, 2);
    EXPECT_EQ(o.tekst, verwacht) << c.naam;
  }
}

TEST(PrkeParen, HeadCellsShowTheCaptionWithoutItsPrefix) {
  THtmlOpname o;
  TParenSchrijver s(o.Uitvoer());
  // The two characters in front of a caption, a space and a digit, are its section and are not
  // shown. The values of a head line, here "-", are dropped.
  s.SchrijfParen(true, " 0Bloknummer\t-\t 1Omschrijving\t-");
  EXPECT_EQ(o.tekst, "|^Bloknummer|^Omschrijving");
}

// A column is found by its section digit and caption together, without regard to case. "BlokType"
// therefore lands under "Bloktype", which keeps its first spelling, while " 2Naar blok" and "
// 3Naar blok" stay two columns with the same caption.
TEST(PrkeParen, SheetSharesColumnsWithoutCaseAndKeepsSectionsApart) {
  TExcelOpname o;
  TParenSchrijver s(o.Uitvoer());
  s.SchrijfParen(false, " 0Bloknummer\t2\t 1Bloktype\tStation\t 2Naar blok\t3\t 3Naar blok\t9");
  s.SchrijfParen(false, " 0Bloknummer\t10\t 1BlokType\tOnbekend!\t 2Naar blok\t4\t 2Naar blok\t5");
  // Captions once, in row 1; the two "Naar blok" sections are two columns.
  EXPECT_EQ(o.koppen, 4);
  EXPECT_EQ(o.Cel(1, 2), "Bloktype");
  EXPECT_EQ(o.Cel(1, 3), "Naar blok");
  EXPECT_EQ(o.Cel(1, 4), "Naar blok");
  EXPECT_EQ(o.Cel(2, 4), "9");
  EXPECT_EQ(o.Cel(3, 2), "Onbekend!");
  // The repetition goes to the block's second row.
  EXPECT_EQ(o.Cel(3, 3), "4");
  EXPECT_EQ(o.Cel(4, 3), "5");
  // Row 1 has the captions, row 2 the first block, rows 3 and 4 the second; Rij is left at the
  // next free row.
  EXPECT_EQ(s.Rij, 5);
}

TEST(PrkeParen, RowsBeyondTheSixteenBitsAndThePastTheSheetEnd) {
  TExcelOpname o;
  TParenSchrijver s(o.Uitvoer());
  // The three pairs go to rows 65535, 65536 and 65537. In a 16-bit counter the last would wrap to
  // 1 and overwrite the caption, which the two checks below rule out.
  s.Rij = 65535;
  s.SchrijfParen(false, " 0A\t1\t 0A\t2\t 0A\t3");
  EXPECT_EQ(o.Cel(65537, 1), "3");
  EXPECT_EQ(o.Cel(1, 1), "A");  // the captions stay
  // At the limit the repeated label asks for one more row; the writer must throw and not go on
  // past the end.
  s.Rij = TParenSchrijver::kMaxRijen;
  EXPECT_THROW(s.SchrijfParen(false, " 0A\t1\t 0A\t2"), std::runtime_error);
}

// The dialog takes its choices from global settings, so the fixture saves the two that the tests
// change and puts them back.
class PrkeDialoog : public ::testing::Test {
 protected:
  void SetUp() override {
    oudSysteem_ = u_varia::DigitaalSysteem;
    oudBlok_ = u_varia::BlokSysteem;
  }
  // gtest runs this also after an ASSERT has ended the test body early, so a failed test does not
  // pass its settings on to the next one.
  void TearDown() override {
    u_varia::DigitaalSysteem = oudSysteem_;
    u_varia::BlokSysteem = oudBlok_;
  }
  uint8_t oudSysteem_ = 0;
  bool oudBlok_ = false;
};

TEST_F(PrkeDialoog, ChoicesEnableTheirBoxesAndUntickTheOthers) {
  u_varia::DigitaalSysteem = 0;
  u_varia::BlokSysteem = false;
  // Built after the globals are set, since they decide which choices it offers.
  u_f_prke::Tf_prke d(nullptr, nullptr);
  EXPECT_FALSE(d.but_oke->isEnabled());
  d.rbt_blokken->setChecked(true);
  // setChecked does not emit clicked, so the handler is called by hand here and in the tests
  // below.
  d.RbtClick();
  EXPECT_TRUE(d.but_oke->isEnabled());
  EXPECT_TRUE(d.chk_blok_richt->isEnabled());
  EXPECT_FALSE(d.chk_blok_defricht->isEnabled());  // no block cards
  EXPECT_FALSE(d.chk_watwaar_fun->isEnabled());
  d.chk_blok_richt->setChecked(true);
  d.rbt_watwaar->setChecked(true);
  d.RbtClick();
  // Switching to another choice unticks the boxes of the previous one, so a tick that can no
  // longer be reached does not take part in the export.
  EXPECT_FALSE(d.chk_blok_richt->isChecked());
  EXPECT_TRUE(d.chk_watwaar_loc->isEnabled());
  EXPECT_FALSE(d.chk_watwaar_bka->isEnabled());
}

// Even with BlokSysteem on, the choice for blocks is closed for system 5. One box remains under
// the other choice, and the dialog ticks it by itself.
TEST_F(PrkeDialoog, Decoder63ParallelOffersOnlyTheDecoderOutputs) {
  u_varia::DigitaalSysteem = 5;
  u_varia::BlokSysteem = true;
  u_f_prke::Tf_prke d(nullptr, nullptr);
  EXPECT_FALSE(d.rbt_blokken->isEnabled());
  d.rbt_watwaar->setChecked(true);
  d.RbtClick();
  EXPECT_TRUE(d.chk_watwaar_fun->isChecked());
  for (QCheckBox* c : {d.chk_watwaar_bzt, d.chk_watwaar_loc, d.chk_watwaar_log, d.chk_watwaar_drgl, d.chk_watwaar_bka})
    EXPECT_FALSE(c->isEnabled());
}

TEST_F(PrkeDialoog, NothingTickedKeepsTheDialogOpenWithItsMessage) {
  u_varia::DigitaalSysteem = 0;
  platform::BerichtVanger vanger;
  u_f_prke::Tf_prke d(nullptr, nullptr);
  // Kind 1 is the web page and kind 0 the sheet; the title follows the kind.
  d.ZetExportSoort(1);
  EXPECT_EQ(d.windowTitle().toStdString(), "Exporteer naar Html");
  d.rbt_blokken->setChecked(true);
  d.RbtClick();
  d.but_okeClick();
  ASSERT_EQ(vanger.berichten.size(), 1u);
  EXPECT_EQ(vanger.berichten[0].tekst, "Er is niets geselecteerd om te printen van het blok!");
  // The dialog was not accepted, so the user can still tick something. The messages pile up in the
  // catcher, which is why the second refusal below expects two.
  EXPECT_EQ(d.result(), QDialog::Rejected);
  d.rbt_watwaar->setChecked(true);
  d.RbtClick();
  d.but_okeClick();
  ASSERT_EQ(vanger.berichten.size(), 2u);
  EXPECT_EQ(vanger.berichten[1].tekst, "Er is niets geselecteerd om te printen van \"wat / waar gebruikt\".");
  // One tick is enough: the same click now closes the dialog with Accepted.
  d.chk_watwaar_fun->setChecked(true);
  d.but_okeClick();
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

// Just a comma followed by a space becomes a break. In "1, 2,3" the bare comma between 2 and 3
// stays.
TEST_F(PrkeDialoog, CommasBecomeLineBreaksOnlyOnTheWebPage) {
  u_f_prke::Tf_prke d(nullptr, nullptr);
  d.ZetExportSoort(0);
  EXPECT_EQ(d.KommaNaarRegel("1, 2,3"), "1, 2,3");
  d.ZetExportSoort(1);
  EXPECT_EQ(d.KommaNaarRegel("1, 2,3"), "1\n2,3");
}

TEST_F(PrkeDialoog, AFolderThatCannotBeWrittenIsReportedAndNothingIsShown) {
  testhulp::TijdelijkeMap map;
  platform::BerichtVanger vanger;
  std::vector<std::string> getoond;
  // ToonBestand gives a reference to a function shared by the dialogs. The replacement records the
  // file name in a local vector, so it must be taken out again before the test ends.
  u_f_prke::Tf_prke::ToonBestand() = [&](const std::string& f) { getoond.push_back(f); };
  u_f_prke::Tf_prke d(nullptr, nullptr);
  d.ZetExportSoort(1);
  d.rbt_blokken->setChecked(true);
  d.RbtClick();
  d.chk_blok_basis->setChecked(true);
  // Neither "bestaat" nor the folder below it was made, so the page cannot be opened for writing.
  d.VoerUit(map.Pad() + "bestaat/niet/");
  EXPECT_TRUE(getoond.empty());
  ASSERT_FALSE(vanger.berichten.empty());
  // rfind from position 0 tests for a beginning; the rest of the message depends on the error and
  // is left alone.
  EXPECT_EQ(vanger.berichten.back().tekst.rfind("Het exporteren is mislukt: ", 0), 0u);
  // Into an existing folder a page is written and shown.
  d.VoerUit(map.Pad());
  // One file over both runs together, so the failed run added none.
  ASSERT_EQ(getoond.size(), 1u);
  EXPECT_EQ(getoond[0].rfind(map.Pad(), 0), 0u);
  u_f_prke::Tf_prke::ToonBestand() = nullptr;
}

}  // namespace prke_test

#include <QFile>
#include <QRegularExpression>

#include "u_varrdn_blok.h"

namespace prke_test {

// The page's rows, each a list of cells; a spanned cell is repeated.
std::vector<std::vector<std::string>> LeesRooster(const std::string& Bestand) {
  QFile f(QString::fromStdString(Bestand));
  // A failure is recorded but does not stop the function. The text is then empty, no rows are
  // found, and the size check of the caller ends the test.
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(f.readAll());
  std::vector<std::vector<std::string>> rijen;
  // Lazy, so a match ends at the first closing tag, and the dot also takes line breaks, so a row
  // may run over several lines.
  static const QRegularExpression rij("<tr>(.*?)</tr>", QRegularExpression::DotMatchesEverythingOption);
  // Here the dot stops at a line break, so a cell has to stand on one line to be found, and
  // colspan has to be its first attribute.
  static const QRegularExpression cel("<t[dh](?: colspan=\"(\\d+)\")?[^>]*>(.*?)</t[dh]>");
  for (auto r = rij.globalMatch(html); r.hasNext();) {
    const QString inhoud = r.next().captured(1);
    std::vector<std::string> cellen;
    for (auto c = cel.globalMatch(inhoud); c.hasNext();) {
      const auto m = c.next();
      const int n = m.captured(1).isEmpty() ? 1 : m.captured(1).toInt();
      // Repeating the cell makes the index in the row equal to the column: after a cell with
      // colspan 3 at the start, the next cell has index 3.
      for (int i = 0; i < n; ++i) cellen.push_back(m.captured(2).toStdString());
    }
    // Rows without a cell are left out, so the row numbers in the tests count rows with content.
    if (!cellen.empty()) rijen.push_back(cellen);
  }
  return rijen;
}

TEST_F(PrkeDialoog, BlockDirectionsGiveARowPerTargetInNumberOrder) {
  u_varia::DigitaalSysteem = 0;
  u_varia::BlokSysteem = false;
  std::vector<std::unique_ptr<u_varrdn::TBlok>> blokken;
  // Made out of order on purpose: index 0 is block 100, index 1 block 2 and index 2 block 10.
  // Sorted as text they would come out as 10, 100, 2, so the expected 2, 10, 100 proves an order
  // by number.
  for (int n : {100, 2, 10}) {
    blokken.push_back(std::make_unique<u_varrdn::TBlok>());
    blokken.back()->Nummer = static_cast<uint16_t>(n);
    blokken.back()->Id = 1000 + n;
  }
  u_varrdn::TBlok& b10 = *blokken[2];
  b10.Omschrijving = "Perron <A>";
  auto h = std::make_unique<u_varrdn::TBlokHerkomst>();
  // A plain pointer. The blocks belong to the unique_ptrs in blokken, so they keep their address
  // when the vector grows, and they outlive the directions.
  h->Van = blokken[1].get();
  h->Basis = 1;
  // Three targets for block 10 when coming from block 2: block 100 with turning and 30, block 2
  // with 50, and block 100 again with 20. A target that occurs twice here keeps its own row.
  for (auto [naar, keren, kans] : {std::tuple {blokken[0].get(), 1, 30}, std::tuple {blokken[1].get(), 0, 50},
                                   std::tuple {blokken[0].get(), 0, 20}}) {
    auto u = std::make_unique<u_varrdn::TBlokUitgang>();
    u->Naar = naar;
    u->Keren = static_cast<uint8_t>(keren);
    u->Kans = kans;
    h->Uitgangen.push_back(std::move(u));
  }
  b10.Herkomsten.push_back(std::move(h));

  testhulp::TijdelijkeMap map;
  std::vector<std::string> getoond;
  u_f_prke::Tf_prke::ToonBestand() = [&](const std::string& f) { getoond.push_back(f); };
  u_f_prke::Tf_prke d(nullptr, nullptr);
  // Hands the blocks over in the order they were made; putting them in number order is up to the
  // export.
  d.Blokken = [&] {
    std::vector<u_varrdn::TBlok*> v;
    for (auto& b : blokken) v.push_back(b.get());
    return v;
  };
  d.ZetExportSoort(1);
  d.rbt_blokken->setChecked(true);
  d.RbtClick();
  d.chk_blok_basis->setChecked(true);
  d.chk_blok_richt->setChecked(true);
  d.VoerUit(map.Pad());
  // Taken out before the first ASSERT, because an early return would leave a function that refers
  // to a vector that is gone.
  u_f_prke::Tf_prke::ToonBestand() = nullptr;
  ASSERT_EQ(getoond.size(), 1u);
  const auto rooster = LeesRooster(getoond[0]);
  // Head, block 2, block 10 in three rows, block 100.
  ASSERT_EQ(rooster.size(), 6u);
  const std::vector<std::string> kop = {"Bloknummer",         "Omschrijving",    "Bezetmeldpunt", "Bovenleiding",
                                        "BlokType",           "Tweerichtingsgroep", "Netwerkovergang", "Uit blok",
                                        "Naar blok",          "Keer loc",        "Volgorde/Kans", "Waarde"};
  EXPECT_EQ(rooster[0], kop);
  EXPECT_EQ(rooster[1][0], "2");
  EXPECT_EQ(rooster[2][0], "10");
  EXPECT_EQ(rooster[2][1], "Perron &lt;A&gt;");  // escaped, not a tag
  EXPECT_EQ(rooster[2][4], "Onbekend!");
  // The first target shares the row of the block itself: from 2 to 100, Keren 1 shown as "Ja", and
  // the value 30.
  EXPECT_EQ(std::vector<std::string>(rooster[2].begin() + 7, rooster[2].end()),
            (std::vector<std::string> {"2", "100", "Ja", "Kans", "30"}));
  // The second and third target: only "Naar blok", "Keer loc" and "Waarde",
  // after one empty cell spanning the seven columns before them.
  ASSERT_EQ(rooster[3].size(), 12u);
  EXPECT_EQ(rooster[3][0], "");
  // The repeated labels start a new row: target 2, Keren 0 shown as "-", nothing under
  // "Volgorde/Kans" because that is given once per origin, and the value 50.
  EXPECT_EQ(std::vector<std::string>(rooster[3].begin() + 8, rooster[3].end()),
            (std::vector<std::string> {"2", "-", "", "50"}));
  EXPECT_EQ(rooster[4][8], "100");
  EXPECT_EQ(rooster[5][0], "100");
  // A block without directions pads its row to the last column.
  EXPECT_EQ(rooster[5].size(), 12u);
}

TEST_F(PrkeDialoog, DefaultDirectionsListEveryDestinationOfTheBlock) {
  u_varia::DigitaalSysteem = 7;
  u_varia::BlokSysteem = true;
  std::vector<std::unique_ptr<u_varrdn::TBlok>> blokken;
  for (int n : {1, 2, 3}) {
    blokken.push_back(std::make_unique<u_varrdn::TBlok>());
    blokken.back()->Nummer = static_cast<uint16_t>(n);
    blokken.back()->Id = 100 + n;
  }
  // Block 1 leads to 2 and 3 (3 twice: one destination).
  auto h = std::make_unique<u_varrdn::TBlokHerkomst>();
  // These are indexes and not block numbers: 1, 2, 2 stand for blocks 2, 3 and 3.
  for (int naar : {1, 2, 2}) {
    auto u = std::make_unique<u_varrdn::TBlokUitgang>();
    u->Naar = blokken[static_cast<size_t>(naar)].get();
    h->Uitgangen.push_back(std::move(u));
  }
  blokken[0]->Herkomsten.push_back(std::move(h));
  u_f_prke::Tf_prke d(nullptr, nullptr);
  d.Blokken = [&] {
    std::vector<u_varrdn::TBlok*> v;
    for (auto& b : blokken) v.push_back(b.get());
    return v;
  };
  d.rbt_blokken->setChecked(true);
  d.RbtClick();
  d.chk_blok_defricht->setChecked(true);
  // The two kinds need different text. In the sheet a repeated label moves to the next row, so a
  // pair set per destination works; on the page the values are joined with breaks and stay in one
  // cell.
  struct Geval {
    int soort;
    std::string paren;
  } gevallen[] = {
      // The sheet: a pair set per destination; the page: one set with joined values.
      {0, " 1Blok\t2\t 1Rijrichting\tNiets vastgelegd\t 1Blok\t3\t 1Rijrichting\tNiets vastgelegd"},
      {1, " 1Blok\t2\n3\t 1Rijrichting\tNiets vastgelegd\nNiets vastgelegd"},
  };
  for (const Geval& g : gevallen) {
    d.ZetExportSoort(g.soort);
    // Tests the line straight from BlokRegel, without writing a file. The null pointer means that
    // no head line is wanted.
    const std::string regel = d.BlokRegel(*blokken[0], nullptr);
    EXPECT_NE(regel.find(g.paren), std::string::npos) << g.soort << ": " << regel;
  }
  // A block that leads nowhere adds no pairs.
  std::string kop;
  // The head line still carries the caption for a block without destinations, so the column exists
  // even when this block comes first.
  const std::string regel = d.BlokRegel(*blokken[2], &kop);
  EXPECT_EQ(regel.find("Rijrichting"), std::string::npos);
  EXPECT_NE(kop.find(" 1Rijrichting\t-"), std::string::npos);
}

}  // namespace prke_test

#include "u_varfil.h"
#include "u_varfil_overig.h"

namespace prke_test {

// The loco address list on a small fixture; the previous lists come back afterwards.
class PrkeLocAdressen : public PrkeDialoog {
 protected:
  // Moves the global lists aside and fills new ones: a loco on address 3 with extra address 4, a
  // hand controller on 3, one of another type on 7, and a control car on 10.
  void SetUp() override {
    PrkeDialoog::SetUp();
    oudLoko_ = std::move(u_varfil::LijstLoko);
    oudStuu_ = std::move(u_varfil::LijstStuu);
    oudHand_ = std::move(u_varfil::LijstHand);
    oudVrij_ = u_varia::MarklinLocVrij;
    u_varfil::LijstLoko = std::make_unique<u_varfil::TLijst<u_varfil::TFileLoko>>();
    u_varfil::LijstStuu = std::make_unique<u_varfil::TLijst<u_varfil::TFileStuu>>();
    u_varfil::LijstHand = std::make_unique<u_varfil::TLijst<u_varfil::TFileHand>>();
    auto lok = std::make_unique<u_varfil::TFileLoko>();
    lok->naam = "Koploper";
    lok->decodernr = 3;
    // The extra address gets a row of its own, which refers back to address 3.
    lok->DecoderNrExtra = 4;
    u_varfil::LijstLoko->Append("Koploper", std::move(lok));
    auto hand = std::make_unique<u_varfil::TFileHand>();
    hand->omschrijving = "Draaiknop";
    hand->adres = 3;
    hand->handtype = 0;
    u_varfil::LijstHand->Append("Draaiknop", std::move(hand));
    auto melder = std::make_unique<u_varfil::TFileHand>();
    melder->omschrijving = "Melders";
    melder->adres = 7;
    // With type 3 this record is left out of the address list: no 7 appears in the expected keys,
    // whereas type 0 above is listed.
    melder->handtype = 3;
    u_varfil::LijstHand->Append("Melders", std::move(melder));
    auto stuur = std::make_unique<u_varfil::TFileStuu>();
    stuur->omschrijving = "Stuurstandrijtuig";
    stuur->adres = 10;
    u_varfil::LijstStuu->Append("Stuurstandrijtuig", std::move(stuur));
  }
  // Moving the old lists back destroys the small ones with their records. The base class comes
  // last, in reverse order of SetUp.
  void TearDown() override {
    u_varfil::LijstLoko = std::move(oudLoko_);
    u_varfil::LijstStuu = std::move(oudStuu_);
    u_varfil::LijstHand = std::move(oudHand_);
    u_varia::MarklinLocVrij = oudVrij_;
    PrkeDialoog::TearDown();
  }
  std::unique_ptr<u_varfil::TLijst<u_varfil::TFileLoko>> oudLoko_;
  std::unique_ptr<u_varfil::TLijst<u_varfil::TFileStuu>> oudStuu_;
  std::unique_ptr<u_varfil::TLijst<u_varfil::TFileHand>> oudHand_;
  uint8_t oudVrij_ = 0;
};

TEST_F(PrkeLocAdressen, AddressesInOrderWithTheirLettersSorted) {
  u_varia::DigitaalSysteem = 2;
  u_varia::MarklinLocVrij = 80;
  const u_f_prke::TWatWaarLijst l = u_f_prke::LijstLocAdressen();
  std::vector<std::string> sleutels;
  for (const auto& r : l.Regels) sleutels.push_back(r.first);
  // The key is the address, padded to five places, and then a letter, so sorting as text gives the
  // order of the numbers: 4 before 10. On the shared address 3 the letter decides, H before L.
  EXPECT_EQ(sleutels, (std::vector<std::string> {"    3H", "    3L", "    4E", "   10S", "   80M"}));
  EXPECT_EQ(l.Regels[2].second,
            " 0Decoderadres\t4\t 0Waarbij gebruikt\tExtra bij adres: 3\t 0Omschrijving\tKoploper");
  u_varia::DigitaalSysteem = 0;
  // The row "80M" belongs to system 2; with system 0 the value in MarklinLocVrij is ignored and
  // four rows remain.
  EXPECT_EQ(u_f_prke::LijstLocAdressen().Regels.size(), 4u);
}

TEST_F(PrkeLocAdressen, TheWebPageHasATableOfTheListAndNoPageWithoutEntries) {
  u_varia::DigitaalSysteem = 0;
  testhulp::TijdelijkeMap map;
  std::vector<std::string> getoond;
  u_f_prke::Tf_prke::ToonBestand() = [&](const std::string& f) { getoond.push_back(f); };
  u_f_prke::Tf_prke d(nullptr, nullptr);
  d.ZetExportSoort(1);
  d.rbt_watwaar->setChecked(true);
  d.RbtClick();
  d.chk_watwaar_loc->setChecked(true);
  d.VoerUit(map.Pad());
  ASSERT_EQ(getoond.size(), 1u);
  const auto rooster = LeesRooster(getoond[0]);
  // The head and four addresses; system 0 has no row for a free address.
  ASSERT_EQ(rooster.size(), 5u);
  EXPECT_EQ(rooster[0], (std::vector<std::string> {"Decoderadres", "Waarbij gebruikt", "Omschrijving"}));
  EXPECT_EQ(rooster[1], (std::vector<std::string> {"3", "Handregelaar", "Draaiknop"}));
  EXPECT_EQ(rooster[4], (std::vector<std::string> {"10", "Stuurstand", "Stuurstandrijtuig"}));
  // Nothing found: no page and nothing shown.
  u_varfil::LijstLoko->Clear();
  u_varfil::LijstStuu->Clear();
  u_varfil::LijstHand->Clear();
  d.VoerUit(map.Pad());
  // The count still includes the first page, so 1 means that the run on empty lists showed
  // nothing.
  EXPECT_EQ(getoond.size(), 1u);
  u_f_prke::Tf_prke::ToonBestand() = nullptr;
}

}  // namespace prke_test

namespace prke_test {

TEST(PrkeSamenvoegen, EqualKeysFoldIntoOneRow) {
  struct Geval {
    const char* naam;
    // The literals are split after the escape where a digit or a letter from A to F follows,
    // because a hex escape in C++ takes in as many hex digits as it can find.
    std::vector<std::string> in;
    // Two ways to tell which lines belong together: the first lengte characters or, when that is
    // 0, the first velden fields. Whole fields are compared, so "1" and "10" stay apart. With
    // lengte 7, "000012A1" and "000012A4" share the key "000012A", and the start of the first line
    // is kept.
    int lengte, velden;
    // When true, a break is added just after a value that is filled: "12" with "" gives "12" and a
    // break, "" with "3 -> 4" gives no break. When false the break comes either way, so "" with
    // "3" starts with one.
    bool naGevuld;
    char scheiding;
    std::vector<std::string> uit;
  } gevallen[] = {
      {"pairs: values after the key, a break only after a filled value",
       {" 0K\t5\t 0B\t12\t 0W\t", " 0K\t5\t 0B\t\t 0W\t3 -> 4", " 0K\t6\t 0B\t7\t 0W\t"},
       0, 3, true, '\t',
       {" 0K\t5\t 0B\t12\n\t 0W\t3 -> 4", " 0K\t6\t 0B\t7\t 0W\t"}},
      {"ESC fields on the first two: every later field joined",
       {"1\x1b" "12RA\x1bWissel\x1b", "1\x1b" "12RA\x1b" "Actie: x\x1b" "3", "10\x1b" "12RA\x1bSein\x1b"},
       0, 2, false, '\x1b',
       {"1\x1b" "12RA\x1bWissel\nActie: x\x1b\n3", "10\x1b" "12RA\x1bSein\x1b"}},
      {"a key of the first seven characters",
       {"000012A1   0\x1b" "12\x1bVan 1", "000012A4   0\x1b" "12\x1b" "Actie", "000013A1\x1b" "13\x1bVan 2"},
       7, 2, false, '\x1b',
       {"000012A1   0\x1b" "12\x1bVan 1\nActie", "000013A1\x1b" "13\x1bVan 2"}},
  };
  for (const Geval& c : gevallen) {
    // The function folds the list in place, so it works on a copy and the table stays as it was.
    std::vector<std::string> lijst = c.in;
    u_f_prke::VoegRegelsSamen(lijst, c.lengte, c.velden, c.naGevuld, c.scheiding);
    EXPECT_EQ(lijst, c.uit) << c.naam;
  }
}

TEST(PrkeBlokkaarten, CardsOfBlocksAndGroupsByCardAndOneRowPerCardOnThePage) {
  std::vector<std::unique_ptr<u_varrdn::TBlok>> blokken;
  // Block 12 is on card 5 and block 3 on card 10. Block 4 has -999, which counts as no card: it is
  // missing from the keys below.
  for (auto [n, kaart] : {std::pair {12, 5}, std::pair {3, 10}, std::pair {4, -999}}) {
    blokken.push_back(std::make_unique<u_varrdn::TBlok>());
    blokken.back()->Nummer = static_cast<uint16_t>(n);
    blokken.back()->Id = n;
    blokken.back()->BlokkaartNummer = static_cast<int16_t>(kaart);
  }
  auto oudOpst = std::move(u_varfil::LijstOpst);
  u_varfil::LijstOpst = std::make_unique<u_varfil::TLijst<u_varfil::TFileOpst>>();
  auto groep = std::make_unique<u_varfil::TFileOpst>();
  groep->omschrijving = "Schaduwstation";
  // The same card as block 12, so the sheet has two rows for card 5 and the page has to fold them
  // into one.
  groep->hccmblokkaart = 5;
  u_varfil::LijstOpst->Append("Schaduwstation", std::move(groep));
  std::vector<u_varrdn::TBlok*> lijst;
  for (auto& b : blokken) lijst.push_back(b.get());
  testhulp::TijdelijkeMap map;
  const auto excel = u_f_prke::LijstBlokkaarten(lijst, nullptr, false, map.Pad());
  std::vector<std::string> sleutels;
  for (const auto& r : excel.Regels) sleutels.push_back(r.first);
  // The card number is padded to five places, so 5 comes before 10. Then B for a block comes
  // before O for a group.
  EXPECT_EQ(sleutels, (std::vector<std::string> {"    5B", "    5O", "   10B"}));
  EXPECT_EQ(excel.Regels[0].second, " 0Blokkaart\t    5\t 0Blok\t12\t 0Wisselstraat\t");
  const auto html = u_f_prke::LijstBlokkaarten(lijst, nullptr, true, map.Pad());
  ASSERT_EQ(html.Regels.size(), 2u);
  // The two rows of card 5 folded: the break after 12 is there because that value was filled, the
  // empty "Wisselstraat" gets none, and the label of the group, which the block's row does not
  // have, is added at the end.
  EXPECT_EQ(html.Regels[0].second,
            " 0Blokkaart\t    5\t 0Blok\t12\n\t 0Wisselstraat\t\t 0Blokgroep\tSchaduwstation");
  u_varfil::LijstOpst = std::move(oudOpst);
}

}  // namespace prke_test

namespace prke_test {

// Keeps a global table list aside for the test and puts it back.
template <class R>
class PrkeTabel {
 public:
  // Takes the global pointer by reference, moves its list into oud_ and puts an empty one in its
  // place. The destructor reverses this, also when an ASSERT leaves the test early.
  explicit PrkeTabel(std::unique_ptr<u_varfil::TLijst<R>>& Lijst) : lijst_(Lijst), oud_(std::move(Lijst)) {
    lijst_ = std::make_unique<u_varfil::TLijst<R>>();
  }
  ~PrkeTabel() { lijst_ = std::move(oud_); }
  R& Voeg(int32_t Id, const std::string& Oms) {
    auto r = std::make_unique<R>();
    r->id = Id;
    r->omschrijving = Oms;
    // Taken before the move, since r is empty afterwards. The record stays at its address on the
    // heap and belongs to the list, so the caller can go on filling its fields.
    R& ref = *r;
    lijst_->Append(Oms, std::move(r));
    return ref;
  }

 private:
  std::unique_ptr<u_varfil::TLijst<R>>& lijst_;
  std::unique_ptr<u_varfil::TLijst<R>> oud_;
};

// Seven tables are replaced, also those that stay empty, so that records from elsewhere cannot add
// rows to the exact comparison.
TEST(PrkeLogischeActies, UsesOfExistingActionsByNameAndOneRowEachOnThePage) {
  PrkeTabel<u_varfil::TFileAclo> aclo(u_varfil::LijstAclo);
  PrkeTabel<u_varfil::TFileActi> acti(u_varfil::LijstActi);
  PrkeTabel<u_varfil::TFileLseq> lseq(u_varfil::LijstLseq);
  PrkeTabel<u_varfil::TFileLofu> lofu(u_varfil::LijstLofu);
  PrkeTabel<u_varfil::TFileDrgl> drgl(u_varfil::LijstDrgl);
  PrkeTabel<u_varfil::TFileTelf> telf(u_varfil::LijstTelf);
  PrkeTabel<u_varfil::TFileOpst> opst(u_varfil::LijstOpst);
  aclo.Voeg(1, "Bel");
  aclo.Voeg(2, "Licht");
  // Just "L" with a number points to an action: L1 is "Bel". The plain 12 and "Labc" give no row.
  acti.Voeg(5, "Overweg").bezetmelders = "L1,12,Labc";
  auto& seq = lseq.Voeg(6, "Ochtend");
  seq.acloid_in1 = 1;
  // The lines are split by "|" and their fields by ESC, with the action first: 2 is "Licht", 1 is
  // "Bel", and "x" is not a number and is passed over.
  seq.sequens = "2\x1bW\x1b" "100|1\x1bN\x1b" "0|x\x1bW";
  // Action 2 exists and gives a row; 99 does not and gives none.
  lofu.Voeg(7, "Koplamp").zetaan = "2,99";
  const auto lijst = u_f_prke::LijstLogischeActies(false);
  std::vector<std::string> rijen;
  for (const auto& r : lijst.Regels) rijen.push_back(r.second);
  auto rij = [](const std::string& a, const std::string& w, const std::string& o) {
    return " 0Logische actie\t" + a + "\t 0Waarin gebruikt\t" + w + "\t 0Omschrijving\t" + o;
  };
  // Sorted by the name of the action and then by its use, whatever table the use comes from.
  EXPECT_EQ(rijen, (std::vector<std::string> {rij("Bel", "Conditie speciale actie", "Overweg"),
                                               rij("Bel", "Sequens: inschakelen", "Ochtend"),
                                               rij("Bel", "Sequens: regel", "Ochtend"),
                                               rij("Licht", "Locomotieffuncie (aan)", "Koplamp"),
                                               rij("Licht", "Sequens: regel", "Ochtend")}));
  const auto html = u_f_prke::LijstLogischeActies(true);
  ASSERT_EQ(html.Regels.size(), 2u);
  // The three rows of "Bel" become one. Equal values are kept: "Ochtend" stands twice, so the
  // lines of both cells still match one to one.
  EXPECT_EQ(html.Regels[0].second,
            rij("Bel", "Conditie speciale actie\nSequens: inschakelen\nSequens: regel", "Overweg\nOchtend\nOchtend"));
}

}  // namespace prke_test

#include <zip.h>

namespace prke_test {

// One entry of a zip archive as text ("" when missing).
std::string LeesZipDeel(const std::string& Archief, const char* Naam) {
  int fout = 0;
  zip_t* z = zip_open(Archief.c_str(), ZIP_RDONLY, &fout);
  // An archive that cannot be opened also gives an empty text, so the search in the test fails
  // with a clear message instead of a crash.
  if (!z) return {};
  std::string inhoud;
  zip_stat_t st;
  if (zip_stat(z, Naam, 0, &st) == 0) {
    if (zip_file_t* f = zip_fopen(z, Naam, 0)) {
      inhoud.resize(st.size);
      const zip_int64_t n = zip_fread(f, inhoud.data(), st.size);
      // Cut back to what was really read. zip_fread gives -1 on an error, which becomes an empty
      // text here and not a huge size.
      inhoud.resize(n > 0 ? static_cast<size_t>(n) : 0);
      zip_fclose(f);
    }
  }
  zip_close(z);
  return inhoud;
}

// An xlsx file is a zip archive: the names of the sheets are in xl/workbook.xml and the cell texts
// in xl/sharedStrings.xml, so the test looks there without a spreadsheet library.
TEST_F(PrkeDialoog, TheSpreadsheetHasTheSheetZorvalenWithCaptionsAndValues) {
  u_varia::DigitaalSysteem = 0;
  std::vector<std::unique_ptr<u_varrdn::TBlok>> blokken;
  blokken.push_back(std::make_unique<u_varrdn::TBlok>());
  blokken.back()->Nummer = 7;
  blokken.back()->Omschrijving = "Opstelspoor";
  testhulp::TijdelijkeMap map;
  std::vector<std::string> getoond;
  u_f_prke::Tf_prke::ToonBestand() = [&](const std::string& f) { getoond.push_back(f); };
  u_f_prke::Tf_prke d(nullptr, nullptr);
  d.Blokken = [&] { return std::vector<u_varrdn::TBlok*> {blokken[0].get()}; };
  d.ZetExportSoort(0);
  d.rbt_blokken->setChecked(true);
  d.RbtClick();
  d.chk_blok_basis->setChecked(true);
  d.VoerUit(map.Pad());
  u_f_prke::Tf_prke::ToonBestand() = nullptr;
  ASSERT_EQ(getoond.size(), 1u);
  EXPECT_NE(LeesZipDeel(getoond[0], "xl/workbook.xml").find("name=\"Zorvalen\""), std::string::npos);
  const std::string teksten = LeesZipDeel(getoond[0], "xl/sharedStrings.xml");
  // Checks that captions and values are present, not in which cell they stand. "Onbekend!" comes
  // from the block type, which this block leaves at its default.
  for (const char* t : {"Bloknummer", "Omschrijving", "Opstelspoor", "Onbekend!"})
    EXPECT_NE(teksten.find(t), std::string::npos) << t;
}

}  // namespace prke_test
