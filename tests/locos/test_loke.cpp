// The MFX coupling dialog: the proposal rules, the comparison shown, taking
// over the station's values, the sort orders, and the editor that opens it.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include "ansi.h"
#include "lokdbhulp.h"
#include "u_f_loke.h"
#include "u_f_loko.h"

namespace {

using u_f_loke::TEcosObject;
using u_f_loke::Tf_loke;

// Tests how a locomotive is coupled to an object of the station, from the bare proposal rule
// through the dialog to the locomotive editor that opens it. Function hooks stand in for the
// station and for showing the dialog, so the tests hand over these objects and call the click
// handlers themselves. The first and last object share address and name and differ only in
// protocol, which shows both that the first match wins and that the dialog leaves out what is not
// MFX.
const std::vector<TEcosObject> kObjecten = {
    {1005, 3, "BR44", "MFX"}, {1006, 4, "V100", "MFX"}, {1007, 5, "Taurus", "MFX"}, {1008, 3, "BR44", "DCC28"}};

TEST(LokeVoorstel, RulesInTheirOrder) {
  struct Geval {
    int id, adres;
    const char* kenmerk;
    int index;
    const char* tekst;
  };
  // Each row fits its own rule and none of the stronger ones before it. Id 1006 with address 9 and
  // mark "V100", for example, misses on address only and gives index 1. Without any match the
  // index is -1 and the text empty.
  const Geval gevallen[] = {
      {1005, 3, "BR44", 0, "Geen verschillen"},
      {9999, 3, "BR44", 0, "Op basis kenmerk / adres"},
      {1005, 3, "BR 44 neu", 0, "Op basis adres / objectnummer"},
      {1006, 9, "V100", 1, "Op basis kenmerk / objectnummer"},
      {1007, 9, "ander", 2, "Op basis objectnummer"},
      {9999, 9, "Taurus", 2, "Op basis kenmerk"},
      {9999, 9, "ander", -1, ""},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.tekst);
    // Starts non-empty, so the last case proves that the function clears the text itself.
    std::string tekst = "x";
    EXPECT_EQ(u_f_loke::BepaalVoorstel(kObjecten, g.id, g.adres, g.kenmerk, tekst), g.index);
    EXPECT_EQ(tekst, g.tekst);
  }
}

class LokeTest : public ::testing::Test {
 protected:
  // The hook and the locomotive's own values have to be set before FormShow, which fetches the
  // objects and works out the proposal from them. The lambda holds its own copy of the list.
  void Open(int Id, int Adres, const char* Kenmerk, std::vector<TEcosObject> Objecten = kObjecten) {
    d.HaalLocs = [Objecten] { return Objecten; };
    d.ZetNaam("Stoomlok");
    d.ZetKenmerk(Kenmerk);
    d.ZetEcosId(Id);
    d.ZetAdres(Adres);
    d.FormShow();
  }
  std::string Info() const { return platform::NaarAnsi(d.lbl_info->text()); }
  Tf_loke d;
};

TEST_F(LokeTest, ProposalShownUntilTheValuesAreTakenOver) {
  Open(1005, 3, "BR 44 neu");
  EXPECT_EQ(d.lst_ecosdb->count(), 3) << "only MFX objects";
  EXPECT_EQ(platform::NaarAnsi(d.edt_ecos_naam->text()), "BR44");
  EXPECT_EQ(Info(), "Op basis adres / objectnummer");
  // The dialog can be confirmed only when both sides agree; until then the button for taking over
  // is the one available.
  EXPECT_FALSE(d.but_oke->isEnabled());
  EXPECT_TRUE(d.but_updkop->isEnabled());
  EXPECT_TRUE(d.windowTitle().startsWith("Locomotief: Stoomlok "));
  // Another object: no proposal.
  d.lst_ecosdb->setCurrentRow(d.lst_ecosdb->count() - 1);
  // Selecting a row from code is not a click, so the handler is called by hand.
  d.lst_ecosdbClick();
  EXPECT_EQ(Info(), "Geen voorstel");
  d.but_updkopClick();
  EXPECT_EQ(Info(), "Alles komt overeen");
  EXPECT_TRUE(d.but_oke->isEnabled());
  EXPECT_FALSE(d.but_updkop->isEnabled());
  // Compared with the fields on screen, so the check holds for whichever object the last row
  // shows.
  EXPECT_EQ(d.Kenmerk(), platform::NaarAnsi(d.edt_ecos_naam->text()));
  EXPECT_EQ(d.EcosId(), d.edt_ecos_ecosid->text().toInt());
}

TEST_F(LokeTest, ExactMatchAndNoObjects) {
  Open(1005, 3, "BR44");
  EXPECT_EQ(Info(), "Alles komt overeen");
  EXPECT_TRUE(d.but_oke->isEnabled());
  // The same values as the exact match above, but with nothing to compare them with: no proposal,
  // and no way to confirm.
  Tf_loke leeg;
  leeg.HaalLocs = [] { return std::vector<TEcosObject>{}; };
  leeg.ZetKenmerk("BR44");
  leeg.ZetEcosId(1005);
  leeg.ZetAdres(3);
  leeg.FormShow();
  EXPECT_EQ(leeg.lst_ecosdb->count(), 0);
  EXPECT_EQ(platform::NaarAnsi(leeg.lbl_info->text()), "Geen voorstel");
  EXPECT_FALSE(leeg.but_oke->isEnabled());
}

TEST_F(LokeTest, SortOrdersKeepTheSelection) {
  Open(1007, 9, "ander");
  ASSERT_EQ(platform::NaarAnsi(d.lst_ecosdb->currentItem()->text()), "Taurus");
  d.cmb_sortering->setCurrentIndex(1);
  d.cmb_sorteringClick();
  EXPECT_EQ(platform::NaarAnsi(d.lst_ecosdb->item(0)->text()), "(3) BR44");
  // Sorted by address, Taurus (5) comes after 3 and 4. The selection has to follow the object and
  // not stay on the row number.
  EXPECT_EQ(platform::NaarAnsi(d.lst_ecosdb->currentItem()->text()), "(5) Taurus");
  d.cmb_sortering->setCurrentIndex(2);
  d.cmb_sorteringClick();
  EXPECT_EQ(platform::NaarAnsi(d.lst_ecosdb->item(2)->text()), "(1007) Taurus");
  // Sorting again must not replace the reason for the proposal.
  EXPECT_EQ(Info(), "Op basis objectnummer");
}

// Opens the locomotive editor on an ECoS system, with an edit in progress and a step format
// chosen, so that the tests can press the coupling button at once.
class LokoEcosTest : public LokDbTest {
 protected:
  void SetUp() override {
    OpenDb({"TYPE1\tGoederen\t", "LOKO1\tStoomlok\tS1\t\t1\t3\t0\t0\t0\t"});
    u_varia::DigitaalSysteem = 10;  // Ecos
    mdi->com_digitaal->WisStappenLijst();
    mdi->com_digitaal->VoegStapFormaatToe("MFX", "MFX", 28, 16);
    venster = new u_f_loko::Tf_loko(mdi->MdiArea);
    mdi->f_loko = venster;
    venster->ZetLijst(u_varfil::LijstLoko.get());
    venster->Toon();
    venster->lst_records->setCurrentRow(0);
    venster->ZetStatus(u_f_childini::kStatusWijzigen);
    venster->cmb_stap->setCurrentIndex(0);
  }
  // The test mode is a global and is reset even if SetUp stopped early, hence the checks on mdi
  // and the menu action before the base class cleans up.
  void TearDown() override {
    u_varia::TestModus = false;
    if (mdi && mdi->ma_centrale) mdi->ma_centrale->setChecked(false);
    LokDbTest::TearDown();
  }
  u_f_loko::Tf_loko* venster = nullptr;
};

TEST_F(LokoEcosTest, CouplingTakesTheStationsValues) {
  EXPECT_TRUE(venster->but_ecosid->isEnabled());
  venster->but_ecosidClick();
  EXPECT_TRUE(vanger.Bevat("Er is geen verbinding met de centrale eenheid. De koppeling kan niet worden gecontroleerd!"));
  u_varia::TestModus = true;
  ASSERT_TRUE(mdi->ma_centrale);
  mdi->ma_centrale->setChecked(true);
  venster->HaalEcosLocs = [] { return kObjecten; };
  // Takes the place of showing the dialog: it does what a user would do and returns whether the
  // dialog was confirmed.
  venster->ToonEcosKoppeling = [](Tf_loke& d) {
    d.FormShow();
    d.lst_ecosdb->setCurrentRow(1);  // "Taurus"
    d.lst_ecosdbClick();
    d.but_updkopClick();
    return d.but_oke->isEnabled();
  };
  venster->but_ecosidClick();
  // Address 5, mark and id all come from object 1007. They reach the record only with the store
  // that follows.
  EXPECT_EQ(venster->spn_decoder->value(), 5);
  EXPECT_EQ(platform::NaarAnsi(venster->edi_kortoms->text()), "Taurus");
  EXPECT_EQ(venster->EcosId(), 1007);
  venster->ZetStatus(u_f_childini::kStatusVerwerken);
  ASSERT_EQ(venster->Status, u_f_childini::kStatusBladeren) << vanger.Teksten();
  EXPECT_EQ(u_varfil::ZoekRecord(1, u_varfil::LijstLoko)->ecosid, 1007);
}

// The hook cancels the edit and still reports a confirmed dialog. The editor must notice that its
// edit has ended and keep address 3 and id 0.
TEST_F(LokoEcosTest, EditEndedWhileTheDialogRunsTakesNothing) {
  u_varia::TestModus = true;
  mdi->ma_centrale->setChecked(true);
  venster->ToonEcosKoppeling = [this](Tf_loke& d) {
    d.HaalLocs = [] { return kObjecten; };
    d.FormShow();
    d.lst_ecosdb->setCurrentRow(1);
    d.lst_ecosdbClick();
    d.but_updkopClick();
    venster->ZetStatus(u_f_childini::kStatusAnnuleren);
    return true;
  };
  venster->but_ecosidClick();
  EXPECT_EQ(venster->spn_decoder->value(), 3);
  EXPECT_EQ(venster->EcosId(), 0);
}

}  // namespace
