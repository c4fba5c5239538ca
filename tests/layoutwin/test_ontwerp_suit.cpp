// The extended signal properties dialog: reading and writing the extended
// text, command masks and sending orders, the checks on OK, and the default
// per signal type.
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "ansi.h"
#include "ontwerphulp.h"
#include "u_f_bnwb.h"
#include "u_f_suit.h"
#include <QListWidget>

namespace {

using namespace ontwerphulp;
using u_f_suit::Tf_suit;

// Every test starts from the same lists: two aspects and three signal types, which differ in the
// number of addresses and in whether they have aspects. The dialog builds one grid row per aspect,
// so type 3 gives an empty grid.
class OntwerpSuit : public OntwerpTest {
 protected:
  void SetUp() override {
    OntwerpTest::SetUp();
    for (auto [id, oms] : {std::pair{5, "Stop"}, std::pair{6, "Rijden"}}) {
      auto b = std::make_unique<u_varfil::TFileSeBe>();
      b->id = id;
      b->oms = oms;
      u_varfil::LijstSebe->Append("", std::move(b));
    }
    Type(1, 2, {5, 6});
    Type(2, 3, {5, 6});
    Type(3, 3, {});
  }
  // Aspects fill seinbeeld from the front and the remaining entries keep their default. The list
  // must not be longer than seinbeeld, since the index is not checked.
  void Type(int32_t id, uint8_t adressen, std::vector<int32_t> beelden) {
    auto d = std::make_unique<u_varfil::TFileSein>();
    d->id = id;
    d->aansturing = adressen;
    for (size_t i = 0; i < beelden.size(); ++i) d->seinbeeld[i] = beelden[i];
    u_varfil::LijstSein->Append("", std::move(d));
  }
};

TEST_F(OntwerpSuit, TekstHeenEnTerug) {
  // After the B come five addresses and one more field, then a group per aspect: its id, one
  // command digit per address and the sending order. In 5,12000,12 aspect 5 sends command 1 to
  // address 1 and command 2 to address 2, in the order 1,2.
  const char* tekst = "B12|13|0|0|0|0|5,12000,12|6,21000,21";
  Tf_suit d;
  d.ZetSeinType(1);
  ASSERT_EQ(d.Rijen.size(), 2u);
  EXPECT_FALSE(d.spn_adres[3]->isEnabled());
  EXPECT_EQ(platform::NaarAnsi(d.grd_gegevens->horizontalHeaderItem(3)->text()), "---");
  d.LeesGegevens(tekst);
  EXPECT_EQ(d.GeefGegevens(), tekst);
  EXPECT_EQ(d.Rijen[0].Volgorde, "1,2");
  EXPECT_EQ(platform::NaarAnsi(d.grd_gegevens->item(0, 2)->text()), "Afb");
  // Addresses all 0: no extended text.
  d.but_geenadresClick();
  EXPECT_EQ(d.GeefGegevens(), "");
  // A DINAMO "Blink" (3) read with the other list shows "-"; an aspect id
  // that does not read is skipped.
  Tf_suit e;
  e.ZetSeinType(1);
  // The group for aspect 6 has only two of its three fields, and its row ends with mask 0.
  e.LeesGegevens("B12|13|0|0|0|1|5,30000,|x,12000,12|6,2");
  EXPECT_EQ(e.Rijen[0].Waarde[1], 0);
  EXPECT_EQ(e.Rijen[1].Masker, 0);
  EXPECT_EQ(platform::NaarAnsi(e.grd_gegevens->item(0, 1)->text()), "-");
}

TEST_F(OntwerpSuit, MaskerEnVolgorde) {
  Tf_suit d;
  d.ZetSeinType(2);
  // One selected address needs no order, so Volgorde stays empty until a second one is set.
  d.ZetCel(0, 1, "1");
  EXPECT_EQ(d.Rijen[0].Volgorde, "");
  d.ZetCel(0, 3, "2");
  EXPECT_EQ(d.Rijen[0].Volgorde, "1,3");
  // Column 6 holds the order. This one is set by hand so that the next selection has something to
  // reset.
  d.ZetCel(0, 6, "3,1");
  d.ZetCel(0, 2, "1");   // another selection resets to ascending
  EXPECT_EQ(d.Rijen[0].Volgorde, "1,2,3");
  EXPECT_EQ(d.Rijen[0].Masker, 7);
  EXPECT_EQ(Tf_suit::Volgordes("13"), (std::vector<std::string>{"1,3", "3,1"}));
  // Columns of unused addresses are ignored.
  Tf_suit e;
  e.ZetSeinType(1);
  e.ZetCel(0, 4, "1");
  EXPECT_EQ(e.Rijen[0].Masker, 0);
}

TEST_F(OntwerpSuit, ControlesBijOK) {
  // The expected text also decides the outcome: when it is empty, OK must accept the dialog.
  struct Geval {
    int a1, a2, a3;
    bool rijen;   // every aspect row has a command
    const char* fout;
  };
  const Geval gevallen[] = {
      {0, 0, 0, false, ""},   // all 0 is accepted whatever the rows hold
      {5, 0, 7, true, "Adres 2 heeft een ongeldige waarde!"},
      {5, 6, 5, true, "Adres 1 mag niet gelijk zijn aan adres 3!"},
      {5, 6, 7, false, "Bij seinstand: Stop is nog niets geselecteerd!"},
      {5, 6, 7, true, ""},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.fout);
    Tf_suit d;
    d.ZetSeinType(2);
    d.spn_adres[1]->setValue(g.a1);
    d.spn_adres[2]->setValue(g.a2);
    d.spn_adres[3]->setValue(g.a3);
    // One command per row is enough; addresses 2 and 3 may stay without.
    if (g.rijen)
      for (int r = 0; r < 2; ++r) d.ZetCel(r, 1, "1");
    EXPECT_EQ(d.Controleer(), g.fout);
    vanger.berichten.clear();
    d.but_okeClick();
    EXPECT_EQ(d.result() == QDialog::Accepted, std::string(g.fout).empty());
  }
}

TEST_F(OntwerpSuit, StandaardEnKopieer) {
  {
    // This dialog only stores the default for type 2. The next one must find it in the settings
    // when it is shown.
    Tf_suit d;
    d.ZetSeinType(2);
    d.FormShow();
    EXPECT_FALSE(d.but_kopieer->isEnabled());
    d.LeesGegevens("B100|101|103|0|0|0|5,11100,123|6,22200,321");
    // The answer has to be queued before the click, which asks for confirmation.
    vanger.antwoorden = {platform::mrYes};
    d.but_defaultClick();
    EXPECT_TRUE(d.but_kopieer->isEnabled());
  }
  Tf_suit d;
  d.ZetSeinType(2);
  d.FormShow();
  ASSERT_TRUE(d.but_kopieer->isEnabled());
  d.spn_adres[1]->setValue(20);
  // Copying keeps the first address and shifts the others by the same distance: 100, 101, 103
  // becomes 20, 21, 23.
  d.but_kopieerClick();
  EXPECT_EQ(d.spn_adres[1]->value(), 20);
  EXPECT_EQ(d.spn_adres[2]->value(), 21);
  EXPECT_EQ(d.spn_adres[3]->value(), 23);
  EXPECT_EQ(d.Rijen[1].Volgorde, "3,2,1");
  // A settings file that cannot be written: the error, and no "Kopieer".
  u_varia::IniFile = std::make_unique<platform::TIniFile>(Map() + "ontbreekt/zorv.ini");
  Tf_suit e;
  e.ZetSeinType(1);
  e.FormShow();
  vanger.antwoorden = {platform::mrYes};
  vanger.berichten.clear();
  e.but_defaultClick();
  EXPECT_FALSE(e.but_kopieer->isEnabled());
  EXPECT_TRUE(vanger.Bevat("kon niet worden opgeslagen"));
}

TEST_F(OntwerpSuit, TypeZonderSeinbeeldenSelecteertNiets) {
  Tf_suit d;
  d.ZetSeinType(3);
  EXPECT_EQ(d.grd_gegevens->rowCount(), 0);
  d.FormShow();
  EXPECT_EQ(d.grd_gegevens->currentRow(), -1);
  EXPECT_EQ(d.Controleer(), "");
}

}  // namespace

namespace {

using namespace ontwerphulp;

// A selection is written as two card lists around a bar: lst_selgelijk before it, lst_selompolen
// after it.
class OntwerpBnwb : public OntwerpTest {};

TEST_F(OntwerpBnwb, ExtraBlokkaartenKiezen) {
  // The system and the DBA record must be set before the dialog is constructed, because its card
  // list is already filled then.
  u_varia::DigitaalSysteem = 7;
  auto d = std::make_unique<u_varfil::TFileBztm>();
  d->Soort = "DBA";
  d->Nummer = 1;
  u_varfil::LijstBztm->Append("", std::move(d));
  u_f_bnwb::Tf_bnwb w;
  ASSERT_EQ(w.Kaarten.size(), 8u);
  EXPECT_EQ(w.Kaarten[0], "001");
  struct Geval {
    const char* in;
    const char* uit;
  };
  // Cards come back in ascending order, padded to three digits.
  const Geval gevallen[] = {
      {"5,12|7", "005|007"},   // 12 is no card here: dropped
      {"5", "|"},              // without a bar nothing is chosen
      {"|", "|"},
      {"3,1|", "001,003|"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.in);
    // One dialog serves all cases, so each call must replace the previous selection completely.
    w.ZetSelectie(g.in);
    EXPECT_EQ(w.GeefSelectie(), g.uit);
  }
  // Moving the selected card and dragging back.
  w.ZetSelectie("|");
  w.lst_bloknrs->clearSelection();
  w.lst_bloknrs->item(1)->setSelected(true);
  EXPECT_TRUE(u_f_bnwb::Tf_bnwb::Verplaats(w.lst_bloknrs, w.lst_selompolen));
  EXPECT_EQ(w.GeefSelectie(), "|002");
  w.lst_selompolen->clearSelection();
  w.lst_selompolen->item(0)->setSelected(true);
  // Neerzetten takes the target first, Verplaats the source first. A drop on the same list is
  // refused and leaves the card selected for the next drop.
  EXPECT_FALSE(w.Neerzetten(w.lst_selompolen, w.lst_selompolen));
  EXPECT_TRUE(w.Neerzetten(w.lst_selgelijk, w.lst_selompolen));
  EXPECT_EQ(w.GeefSelectie(), "002|");
  w.ZetBlokNr(4);
  EXPECT_EQ(platform::NaarAnsi(w.windowTitle()), "Aansturing extra blokkaarten (ten opzichte van blok 4)");
  w.ZetBlokNr(-1);
  EXPECT_EQ(platform::NaarAnsi(w.windowTitle()), "Aansturing extra blokkaarten");
  // Longer input keeps its last three digits.
  EXPECT_EQ(u_f_bnwb::DrieCijfers("1234"), "234");
}

}  // namespace
