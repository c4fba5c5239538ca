// Texts of the drawing: the checks of the properties dialog in their order,
// the dialog filled from a text and read back, its enabling rules, the
// popup, and a dialog that outlives its designer.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>

#include "ansi.h"
#include "ontwerphulp.h"
#include "u_f_baan.h"
#include "u_f_text.h"

namespace {

using u_f_baan::ControleerTekstInvoer;
using u_f_baan::TTekstInvoer;

// Calls the check function directly, without a dialog. Each row gives one input and the start of
// the message it must produce.
TEST(OntwerpTekst, ControlesVanHetEigenschappenVenster) {
  // Builds an input in which all four choices are made, so a row is refused only for its text, its
  // code or what aanpassen changes.
  auto invoer = [](std::string t, uint8_t code, auto&& aanpassen) {
    TTekstInvoer i;
    i.Tekst = std::move(t);
    i.Code = code;
    i.BlokGekozen = i.TelfGekozen = i.OpstGekozen = i.AcloGekozen = true;
    aanpassen(i);
    return i;
  };
  auto niets = [](TTekstInvoer&) {};
  struct Geval {
    const char* naam;
    TTekstInvoer invoer;
    const char* begin;  // "" when accepted
  };
  // Codes 2 and 12 show both sides of a rule: "@|Ja" passes but "@|Ja|" has nothing after its last
  // "|", and two "@" are refused just like none. For code 1 the need for an "@" depends on
  // BlokText: "Blok 3" passes with 1 and fails with 4.
  const Geval gevallen[] = {
      {"achtergrond en 45 graden", invoer("Tekst", 0, [](TTekstInvoer& i) { i.Achtergrond = true; i.Hoek = 45; }),
       "Ongeldige waarde als hoek"},
      {"45 graden zonder achtergrond", invoer("Tekst", 0, [](TTekstInvoer& i) { i.Hoek = 45; }), ""},
      {"lege tekst", invoer("  ", 0, niets), "Er is geen tekst ingevuld!"},
      {"blok zonder keuze", invoer("Blok", 1, [](TTekstInvoer& i) { i.BlokGekozen = false; }),
       "Er is nog geen blok geselecteerd!"},
      {"telfunctie zonder @", invoer("Teller", 2, niets), "Er moet 1 @"},
      {"telfunctie met twee @", invoer("@ en @", 2, niets), "Er moet 1 @"},
      {"telfunctie met een @", invoer("Teller @", 2, niets), ""},
      {"logische actie eindigt op |", invoer("@|Ja|", 12, niets), "Er is geen tekst opgegeven achter |."},
      {"logische actie met een alternatief", invoer("@|Ja", 12, niets), ""},
      {"blokgroep zonder tweede deel", invoer("Wacht @|", 3, niets), "Er is geen tekst opgegeven achter |."},
      {"locomotiefkenmerk zonder @", invoer("Blok 3", 1, [](TTekstInvoer& i) { i.BlokText = 1; }), ""},
      {"wachttijd zonder @", invoer("Blok 3", 1, [](TTekstInvoer& i) { i.BlokText = 4; }), "Er moet 1 @"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const std::string m = ControleerTekstInvoer(g.invoer);
    // An accepted input needs its own branch: an empty prefix is found at position 0 of every
    // string, so the prefix test below would pass on any message.
    if (*g.begin == '\0')
      EXPECT_EQ(m, "");
    else
      EXPECT_EQ(m.rfind(g.begin, 0), 0u) << m;
  }
}

// ---- The dialog on a designer ----

using namespace ontwerphulp;
using u_f_baan::Tf_baan;
using u_f_baan::TTekst;
using u_f_text::Tf_text;

// Gives each test one counter, two blocks and a layout of two pages with one text. The tests load
// the designer themselves and mostly reach the dialog through Eigenschappen.
class OntwerpTekstVenster : public OntwerpTest {
 protected:
  void SetUp() override {
    OntwerpTest::SetUp();
    u_varfil::LijstTelf = std::make_unique<u_varfil::TLijst<u_varfil::TFileTelf>>();
    auto telf = std::make_unique<u_varfil::TFileTelf>();
    // The dialog test expects this id back in TelfID once the counter is chosen.
    telf->id = 7;
    telf->omschrijving = "Rondjes";
    u_varfil::LijstTelf->Append("", std::move(telf));
    // Block 12 is written before block 3, so a list in file order would differ from the list by
    // number that the dialog must show.
    SchrijfBlokken([] {
      SchrijfBlok(Blok(101, 12));
      SchrijfBlok(Blok(102, 3));
    });
    SchrijfBaanBestand([] {
      SchrijfBaan(Pagina("Station"));
      SchrijfBaan(Pagina("Haven"));
      SchrijfBaan(Tekst("Perron", 0, 10, 10));
    });
  }
  // The counter list is a global, so it is released here, after the base class has finished its
  // own teardown.
  void TearDown() override {
    OntwerpTest::TearDown();
    u_varfil::LijstTelf.reset();
  }
  // Opens the properties of the text; Invullen changes the dialog and
  // answers what its button gives.
  void Eigenschappen(Tf_baan& b, TTekst* t, const std::function<int(Tf_text&)>& Invullen) {
    // The hook gets the dialog in place of a user: it fills the controls and returns the dialog's
    // result.
    b.ToonDialoogHaak = [&](QDialog& d) {
      auto* venster = dynamic_cast<Tf_text*>(&d);
      EXPECT_TRUE(venster);
      // EXPECT_TRUE records a failure but goes on, so this return prevents a null dereference. The
      // int casts give both returns the one type the lambda needs.
      if (!venster) return int(QDialog::Rejected);
      venster->FormShow();
      return Invullen(*venster);
    };
    // The mode comes first because the popup is refused outside drawing. The popup comes before
    // the click because pop_tekstpropClick takes no argument and works on the text the popup was
    // opened for.
    b.SetSoortActie(u_f_baan::oaTekenen);
    ASSERT_TRUE(b.pop_tekstPopup(t));
    b.pop_tekstpropClick();
  }
  // A refused OK shows up as a result other than Accepted, since the dialog then stays open.
  static int Oke(Tf_text& d) {
    d.but_okeClick();
    return d.result();
  }
};

TEST_F(OntwerpTekstVenster, GevuldUitDeTekstEnTeruggelezen) {
  Tf_baan& b = Laad();
  TTekst* t = b.Teksten[0];
  t->TabNaar = 1;
  // Disabled beforehand, so that finding it enabled later proves the dialog reported a change.
  bewaar->setEnabled(false);
  Eigenschappen(b, t, [](Tf_text& d) -> int {
    // The pages by name in page order; the blocks by number.
    EXPECT_EQ(d.cmb_dubbelklik->count(), 3);
    EXPECT_EQ(d.cmb_dubbelklik->itemText(1), "Station");
    EXPECT_EQ(d.cmb_dubbelklik->itemText(2), "Haven");
    // Entry 0 stands for no page, so the list index is TabNaar + 1: page 1 is entry 2. Choosing
    // entry 0 further on is read back as -1.
    EXPECT_EQ(d.cmb_dubbelklik->currentIndex(), 2);
    EXPECT_EQ(d.edt_tekst->text(), "Perron");
    EXPECT_EQ(d.cmb_font->currentText(), "ARIAL");
    EXPECT_EQ(d.cmb_bloknr->count(), 3);
    EXPECT_EQ(d.cmb_bloknr->itemText(1), "3");
    EXPECT_EQ(d.cmb_bloknr->itemText(2), "12");
    // A counter: its list opens, the text gets its "@".
    d.ZetCode(2);
    d.ClickEnableItems();
    EXPECT_TRUE(d.cmb_telf->isEnabled());
    EXPECT_FALSE(d.cmb_bloknr->isEnabled());
    // Entry 1 is the first counter, the one with id 7.
    d.cmb_telf->setCurrentIndex(1);
    d.edt_tekst->setText("Rondjes: @");
    d.spn_angle->setValue(90);
    d.cmb_dubbelklik->setCurrentIndex(0);
    d.cmb_font->setCurrentText("Courier New");
    d.spn_grootte->setValue(12);
    d.chk_bold->setChecked(true);
    return Oke(d);
  });
  EXPECT_EQ(t->ToonTekstVan, 2);
  EXPECT_EQ(t->TelfID, 7);
  // Sources that were not chosen are stored as -1.
  EXPECT_EQ(t->OpstID, -1);
  EXPECT_EQ(t->BlokID, -1);
  EXPECT_EQ(t->InvoerTekst, "Rondjes: @");
  // The dialog works in whole degrees and the text in tenths: 90 becomes 900.
  EXPECT_EQ(t->Angle, 900);
  EXPECT_EQ(t->TabNaar, -1);
  EXPECT_EQ(t->FontNaam, "Courier New");
  EXPECT_EQ(t->FontGrootte, 12);
  EXPECT_TRUE(t->Bold);
  EXPECT_TRUE(bewaar->isEnabled());
  // The file keeps what the dialog set.
  Bewaar();
  const std::vector<std::string> regels = Regels("BAAN");
  // Two pages and one text make three records, with the text last. The assert also guards the
  // index used below.
  ASSERT_EQ(regels.size(), 3u);
  EXPECT_NE(regels[2].find("\tRondjes: @\t"), std::string::npos) << regels[2];
  EXPECT_NE(regels[2].find("\tCourier New\t12\t"), std::string::npos) << regels[2];
}

TEST_F(OntwerpTekstVenster, GeweigerdeInvoerHoudtHetVensterOpen) {
  Tf_baan& b = Laad();
  TTekst* t = b.Teksten[0];
  bewaar->setEnabled(false);
  Eigenschappen(b, t, [this](Tf_text& d) -> int {
    d.chk_back->setChecked(true);
    d.spn_angle->setValue(45);
    d.but_okeClick();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_TRUE(vanger.Bevat("Ongeldige waarde als hoek"));
    // A counter without a choice: an error box.
    d.spn_angle->setValue(0);
    // With the angle back at 0 the checked background no longer blocks OK. The text is still
    // "Perron", without an "@", so the message expected below also shows that the missing choice
    // is reported before the missing "@".
    d.ZetCode(2);
    d.ClickEnableItems();
    d.but_okeClick();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(vanger.berichten.back().tekst, "Er is nog geen telfunctie geselecteerd!");
    EXPECT_EQ(vanger.berichten.back().soort, platform::BerichtSoort::Fout);
    return int(QDialog::Rejected);   // Annuleren
  });
  // Cancel changes nothing.
  EXPECT_EQ(t->ToonTekstVan, 0);
  EXPECT_EQ(t->Angle, 0);
  EXPECT_FALSE(t->Back);
  // Still disabled as set at the start, so neither the refusals nor the cancel counted as a
  // change.
  EXPECT_FALSE(bewaar->isEnabled());
}

TEST_F(OntwerpTekstVenster, UitgeschakeldeKeuzesVervallen) {
  Tf_baan& b = Laad();
  Eigenschappen(b, b.Teksten[0], [](Tf_text& d) -> int {
    d.ZetCode(1);
    d.chk_back->setChecked(true);
    d.cmb_blokcolor->setCurrentIndex(2);   // "Achtergrondkleur"
    d.ClickEnableItems();
    // The block supplies the background colour here, so the text's own colour cannot be picked.
    EXPECT_FALSE(d.cco_back->isEnabled());
    // No ClickEnableItems follows: unchecking the box must itself apply the rules and drop choice
    // 2 to 0.
    d.chk_back->setChecked(false);
    EXPECT_EQ(d.cmb_blokcolor->currentIndex(), 0);
    d.cmb_blokcolor->setCurrentIndex(3);   // "Tekst- en achtergrondkleur" drops to "Tekstkleur"
    d.ClickEnableItems();
    EXPECT_EQ(d.cmb_blokcolor->currentIndex(), 1);
    // A block text with its follow-ups, then another source clears them.
    d.cmb_bloknr->setCurrentIndex(1);
    d.cmb_bloktext->setCurrentIndex(2);
    // Puts the number of the chosen block in the text; entry 1 is block 3.
    d.cmb_bloknrChange();
    EXPECT_EQ(d.edt_tekst->text(), "3");
    EXPECT_TRUE(d.chk_hidenotext->isEnabled());
    EXPECT_TRUE(d.chk_blokhuidig->isEnabled());
    // The options open in a chain: this one must be checked before chk_locstaatstil becomes
    // available.
    d.chk_blokhuidig->setChecked(true);
    EXPECT_TRUE(d.chk_locstaatstil->isEnabled());
    d.chk_locstaatstil->setChecked(true);
    d.ZetCode(16);
    // Checked before the rules run, so that there is something to clear: a disabled option must
    // also lose its check.
    d.chk_strikeout->setChecked(true);
    d.ClickEnableItems();
    EXPECT_EQ(d.cmb_bloknr->currentIndex(), 0);
    EXPECT_EQ(d.cmb_bloktext->currentIndex(), 0);
    EXPECT_EQ(d.cmb_blokcolor->currentIndex(), 0);
    EXPECT_FALSE(d.chk_blokhuidig->isChecked());
    EXPECT_FALSE(d.chk_locstaatstil->isChecked());
    EXPECT_FALSE(d.chk_strikeout->isEnabled());
    EXPECT_FALSE(d.chk_strikeout->isChecked());
    EXPECT_TRUE(d.cmb_opst->isEnabled());
    return int(QDialog::Rejected);
  });
}

// A double click sends some texts to the properties and the others to the
// inline edit; the popup's "Wijzig tekst" follows the same rule.
TEST_F(OntwerpTekstVenster, DubbelklikNaarEigenschappenOfBewerken) {
  Tf_baan& b = Laad();
  TTekst* t = b.Teksten[0];
  b.SetSoortActie(u_f_baan::oaTekenen);
  struct Geval {
    uint8_t code, blokText;
    const char* tekst;
    bool eigenschappen;
  };
  // For code 1 the outcome depends on more than the code: "Blok" is edited inline, while a text
  // with "@|" or a BlokText of 1 opens the properties.
  const Geval gevallen[] = {{0, 0, "Perron", false},   {1, 0, "Blok", false},   {1, 0, "@|Leeg", true},
                            {1, 1, "Blok: 3", true},   {2, 0, "@", true},       {3, 0, "@", true},
                            {12, 0, "@|Ja|Nee", true}, {16, 0, "@", true},      {17, 0, "@", false},
                            {13, 0, "@", false},       {4, 0, "Km", false}};
  int geopend = 0;
  b.ToonDialoogHaak = [&](QDialog&) {
    ++geopend;
    return int(QDialog::Rejected);
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.code) + " " + g.tekst);
    t->ToonTekstVan = g.code;
    t->BlokText = g.blokText;
    t->InvoerTekst = g.tekst;
    geopend = 0;
    b.TekstDubbelKlik(t);
    EXPECT_EQ(geopend, g.eigenschappen ? 1 : 0);
    EXPECT_EQ(b.TekstInBewerking == t, !g.eigenschappen);
    // Ends an inline edit left by this row; otherwise TekstInBewerking could still point at the
    // text when the next row expects the properties.
    b.BewaarTekstEdit();
    ASSERT_TRUE(b.pop_tekstPopup(t));
    EXPECT_EQ(b.pop_teksteditItem->isEnabled(), !g.eigenschappen);
  }
  // Outside the drawing mode neither opens.
  b.SetSoortActie(u_f_baan::oaSeinen);
  EXPECT_FALSE(b.pop_tekstPopup(t));
}

TEST_F(OntwerpTekstVenster, OpmaakKopierenEnPlakken) {
  Tf_baan& b = Laad();
  b.SetSoortActie(u_f_baan::oaTekenen);
  TTekst* bron = b.Teksten[0];
  bron->FontNaam = "Courier New";
  bron->Bold = true;
  // The widths differ, 120 against 40, so a pasted width would be noticed.
  bron->SetBreedte(120);
  TTekst* doel = b.MaakTekst(0, nullptr, nullptr, 50, 50);
  ASSERT_TRUE(doel);
  doel->SetBreedte(40);
  ASSERT_TRUE(b.pop_tekstPopup(doel));
  EXPECT_FALSE(b.pop_tekstpasteItem->isEnabled());
  // Each popup selects the text its menu items act on, so it is opened again before every copy,
  // paste or delete.
  ASSERT_TRUE(b.pop_tekstPopup(bron));
  b.pop_tekstcopyItem->trigger();
  // The copied format is a pointer to the source text and not a snapshot, which is why deleting
  // the source has to clear it.
  EXPECT_EQ(b.GekopieerdeOpmaak, bron);
  EXPECT_EQ(b.GekopieerdObject, bron);
  ASSERT_TRUE(b.pop_tekstPopup(doel));
  EXPECT_TRUE(b.pop_tekstpasteItem->isEnabled());
  b.pop_tekstpasteItem->trigger();
  EXPECT_EQ(doel->FontNaam, "Courier New");
  EXPECT_TRUE(doel->Bold);
  EXPECT_EQ(doel->Breedte, 40);   // a text of code 0 keeps its own width
  EXPECT_EQ(doel->InvoerTekst, "Tekst");
  // Deleting the source forgets the copied format.
  ASSERT_TRUE(b.pop_tekstPopup(bron));
  b.pop_tekstdelItem->trigger();
  Opruimen();
  EXPECT_FALSE(b.GekopieerdeOpmaak);
  EXPECT_FALSE(b.GekopieerdObject);
  ASSERT_EQ(b.Teksten.size(), 1u);
  EXPECT_EQ(b.Teksten[0], doel);
}

// The program may close while the dialog shows: OK then touches nothing of
// the freed designer.
TEST_F(OntwerpTekstVenster, OntwerpWegTijdensHetVenster) {
  Tf_baan& b = Laad();
  TTekst* t = b.Teksten[0];
  Eigenschappen(b, t, [this](Tf_text& d) -> int {
    d.edt_tekst->setText("Nieuw");
    // Frees the designer while its dialog is open. From here b and t dangle, so only the dialog
    // and baan may still be used.
    baan.reset();
    return Oke(d);
  });
  EXPECT_FALSE(baan);
}

}  // namespace
