// The block groups window: the commit checks in their order, storing and
// reading back through zord.dba, a failing write that leaves the record as it
// was, the occupancy maxima, the delete refusal and the shadow outputs.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

#include "ToviCheckListbox.h"
#include "blokeditorhulp.h"
#include "u_f_opst.h"
#include "u_varfil.h"

using blokhulp::BlokEditorTest;
using u_f_opst::Tf_opst;
namespace ci = u_f_childini;

namespace {

// Fixture for the block groups window on top of the editor's test database. Each test first calls
// Database(), then OpenGroepen(), and drives the window through ZetStatus and its widgets; the
// window is a raw pointer that the fixture owns.
class Blokgroepen : public BlokEditorTest {
 protected:
  // The window goes before the base class cleans up. Gereed and the browsing status are set first
  // because a test may stop halfway through an edit, for instance on a failed ASSERT. A test that
  // deletes the window itself must set venster to nullptr, or it would be deleted twice here.
  void TearDown() override {
    if (venster) {
      venster->Gereed = true;
      venster->Status = ci::kStatusBladeren;
      venster->VoorVrijgeven();
      delete venster;
      venster = nullptr;
    }
    BlokEditorTest::TearDown();
  }
  Tf_opst& OpenGroepen() {
    venster = new Tf_opst(nullptr, nullptr);
    // The window gets a bare pointer to the list, so it must be gone before the tables are closed
    // or read anew.
    venster->ZetLijst(u_varfil::LijstOpst.get());
    venster->Toon();
    QApplication::processEvents();
    return *venster;
  }
  // Ticks the member blocks by their numbers.
  static void Vink(TToviCheckListbox* l, std::initializer_list<const char*> nummers) {
    // Every item is set, so blocks that are not named lose their tick. A test that needs the
    // values derived from the ticks calls chk_blokkenClickCheck itself afterwards.
    for (int i = 0; i < l->count(); ++i) {
      bool aan = false;
      for (const char* n : nummers) aan = aan || l->item(i)->text() == n;
      l->ZetAangevinkt(i, aan);
    }
  }
  // Looks the record up on each call, so a check after a reload sees the new record and not an old
  // pointer.
  u_varfil::TFileOpst* Groep(int id) const { return u_varfil::ZoekRecord(id, u_varfil::LijstOpst); }

  Tf_opst* venster = nullptr;
};

}  // namespace

TEST_F(Blokgroepen, CommitChecksInTheirOrder) {
  Database();
  struct Geval {
    const char* naam;
    const char* oms;
    std::initializer_list<const char*> blokken;
    // May be empty; the loop tests it before calling.
    std::function<void(Tf_opst&)> zet;
    const char* melding;
  };
  // The first case breaks two rules at once, no description and only one block, and expects the
  // message about the description: that check comes first. The expected texts are single-byte
  // ANSI, hence \xE9 for the accented e.
  const Geval gevallen[] = {
      {"no description first", "", {"1"}, {}, "Ingave omschrijving verplicht!"},
      {"one block", "Station", {"1"}, {}, "Minimaal 2 blokken selecteren!"},
      {"a block of another group", "Station", {"2", "3"}, {},
       "Blok 3 komt ook voor bij blokgroep: \"Opstel\". Een blok mag slechts bij \xE9\xE9n blokgroep voorkomen!"},
      {"fixed pause of 0 s", "Station", {"1", "2"},
       [](Tf_opst& v) {
         v.cmb_vertrekobv->setCurrentIndex(1);
         v.rbt_vertrekvast->setChecked(true);
       },
       "Er is nog geen minimale rusttijd ingevuld!"},
      {"counter function without one", "Station", {"1", "2"},
       [](Tf_opst& v) {
         v.cmb_vertrekobv->setCurrentIndex(1);
         v.rbt_vertrektelf->setChecked(true);
       },
       "Er is nog geen telfunctie geselecteerd!"},
      {"maximum below minimum", "Station", {"1", "2"},
       [](Tf_opst& v) {
         v.spn_minbzt->setValue(2);
         v.spn_maxbzt->setValue(1);
       },
       "De maximale bezetting moet 0 zijn of minimaal gelijk aan de minimale bezetting!"},
  };
  auto& v = OpenGroepen();
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    v.ZoekRecord(2);
    v.ZetStatus(ci::kStatusWijzigen);
    ASSERT_EQ(v.Status, ci::kStatusWijzigen);
    v.edi_omschrijving->setText(g.oms);
    Vink(v.chk_blokken, g.blokken);
    if (g.zet) g.zet(v);
    // Emptied just before the commit, so that back() can only be a message from this attempt.
    vanger_->berichten.clear();
    v.ZetStatus(ci::kStatusVerwerken);
    EXPECT_EQ(v.Status, ci::kStatusWijzigen);
    ASSERT_FALSE(vanger_->berichten.empty());
    EXPECT_EQ(vanger_->berichten.back().tekst, g.melding);
    // Drops the refused input, so the next case starts again from the stored group.
    v.ZetStatus(ci::kStatusAnnuleren);
  }
  EXPECT_EQ(Groep(2)->omschrijving, "Station");
  // Maximum 0 is always accepted.
  v.ZoekRecord(2);
  v.ZetStatus(ci::kStatusWijzigen);
  v.spn_minbzt->setValue(2);
  v.spn_maxbzt->setValue(0);
  v.ZetStatus(ci::kStatusVerwerken);
  EXPECT_EQ(v.Status, ci::kStatusBladeren) << vanger_->Teksten();
  // A minimum of 2 with a maximum of 0 passes, although 2 with 1 was refused above.
  EXPECT_EQ(Groep(2)->minbzt, 2);
  // Editing added no group.
  EXPECT_EQ(u_varfil::LijstOpst->Count(), 2);
}

TEST_F(Blokgroepen, ACommittedGroupIsInZordDbaAfterANewLoad) {
  Database();
  auto& v = OpenGroepen();
  v.ZoekRecord(2);
  v.ZetStatus(ci::kStatusWijzigen);
  v.edi_omschrijving->setText("Station noord");
  v.spn_minbzt->setValue(2);
  v.cmb_vertrekobv->setCurrentIndex(2);
  v.rbt_vertrekvast->setChecked(true);
  v.spn_vertrekmin->setValue(30);
  v.ZetStatus(ci::kStatusVerwerken);
  ASSERT_EQ(v.Status, ci::kStatusBladeren) << vanger_->Teksten();
  // The window is released before the tables close, as it works on their list. The reload then
  // makes the checks below read what the file holds, not what was left in memory.
  venster->Gereed = true;
  venster->VoorVrijgeven();
  delete venster;
  venster = nullptr;
  u_varfil::SluitAlleFiles();
  u_varfil::LeesAlleFiles();
  const auto* g = Groep(2);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->omschrijving, "Station noord");
  EXPECT_EQ(g->blokken, "1,2");
  EXPECT_EQ(g->minbzt, 2);
  EXPECT_EQ(g->vertrekobv, 2);
  EXPECT_EQ(g->vertrekmin, 30);
  // With the fixed pause chosen, no counter function is stored.
  EXPECT_EQ(g->vertrektelf, 0);
}

TEST_F(Blokgroepen, AFailedWriteLeavesTheRecordAndTheFile) {
  Database();
  // Kept to compare the whole file byte for byte after the failed write.
  const std::string zord = Lees("zord.dba");
  auto& v = OpenGroepen();
  v.ZoekRecord(2);
  v.ZetStatus(ci::kStatusWijzigen);
  v.edi_omschrijving->setText("Anders");
  v.spn_minbzt->setValue(2);
  platform::ForceerSchrijfFout(platform::SchrijfStap::Schrijven);
  v.ZetStatus(ci::kStatusVerwerken);
  // Switched off at once, so the forced failure hits only this commit.
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  EXPECT_EQ(v.Status, ci::kStatusWijzigen);  // not committed
  EXPECT_EQ(Groep(2)->omschrijving, "Station");
  EXPECT_EQ(Groep(2)->minbzt, 0);
  EXPECT_EQ(Lees("zord.dba"), zord);
  // Cancel shows what is stored.
  v.ZetStatus(ci::kStatusAnnuleren);
  EXPECT_EQ(v.edi_omschrijving->text().toStdString(), "Station");
}

TEST_F(Blokgroepen, UntickingMembersLowersTheOccupancyValues) {
  Database();
  auto& v = OpenGroepen();
  v.ZoekRecord(2);
  v.ZetStatus(ci::kStatusWijzigen);
  Vink(v.chk_blokken, {"1", "2", "3"});
  v.chk_blokkenClickCheck();
  // The highest value allowed is the number of ticked blocks, here 3.
  EXPECT_EQ(v.spn_minbzt->maximum(), 3);
  v.spn_minbzt->setValue(3);
  v.spn_maxbzt->setValue(3);
  // Two ticks remain, so the maximum drops to 2 and both values of 3 come down with it. Block 3
  // belongs to another group, but that is only refused on a commit, which this test never does.
  Vink(v.chk_blokken, {"1", "3"});
  v.chk_blokkenClickCheck();
  EXPECT_EQ(v.spn_minbzt->value(), 2);
  EXPECT_EQ(v.spn_maxbzt->value(), 2);
  // The outside blocks are the counted blocks' choice.
  ASSERT_EQ(v.chk_blokken_mee->count(), 1);
  // With 1 and 3 ticked, block 2 is the one left to offer.
  EXPECT_EQ(v.chk_blokken_mee->item(0)->text().toStdString(), "2");
}

TEST_F(Blokgroepen, AGroupASpecialActionNamesIsNotDeleted) {
  Database();
  auto& v = OpenGroepen();
  v.ZoekRecord(2);
  v.ZetStatus(ci::kStatusVerwijderen);
  EXPECT_TRUE(vanger_->Bevat("Verwijderen niet toegestaan. Komt nog voor bij speciale actie: 'Start groep'"));
  EXPECT_TRUE(Groep(2));
}

TEST_F(Blokgroepen, ShadowOutputsTakeOnlyWholeNumbers) {
  Database();
  auto& v = OpenGroepen();
  v.ZoekRecord(2);
  v.ZetStatus(ci::kStatusWijzigen);
  // One row for each member of the group, blocks 1 and 2; row 0 is block 1.
  ASSERT_EQ(v.lst_hccmblokken->count(), 2);
  v.lst_hccmblokken->setCurrentRow(0);
  // The comma and the bar also separate the parts of the stored text, so input holding them must
  // not get into it.
  for (const char* fout : {"5,6", "3|*", "-2", "x"}) {
    v.cmb_adres->setCurrentText(fout);
    v.cmb_adresChange();
    EXPECT_EQ(v.GeefSchaduwTekst(), "") << fout;
  }
  v.cmb_adres->setCurrentText("12");
  v.chk_fout->setChecked(true);
  v.cmb_adresChange();
  const std::string tekst = v.GeefSchaduwTekst();
  ASSERT_FALSE(tekst.empty());
  EXPECT_EQ(tekst.substr(0, 2), "1,");
  // The output number comes last but one, and the ticked chk_fout adds the closing star.
  EXPECT_EQ(tekst.substr(tekst.size() - 5), "|12|*");
  // The text reads back into the same entries.
  v.LeesSchaduwTekst(tekst);
  ASSERT_EQ(v.Schaduw.size(), 1u);
  EXPECT_EQ(v.Schaduw[0].Uitgang, "12");
  EXPECT_TRUE(v.Schaduw[0].Fout);
}
