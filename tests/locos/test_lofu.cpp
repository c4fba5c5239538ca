// The function-kinds editor: checks on storing, the locomotives that use a
// kind, and a deletion that the logical actions of a running layout survive.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <functional>

#include "ToviCheckListbox.h"
#include "ansi.h"
#include "lokdbhulp.h"
#include "u_f_lofu.h"
#include "u_logica.h"

namespace {

using u_f_lofu::Tf_lofu;
namespace ci_lofu = u_f_childini;

// Tests the function-kinds editor on a database with two logical actions, the kinds 5 and 7 and
// one locomotive. SetUp links kind 5 to that locomotive's functions and to action 1, and kind 7 to
// action 2, before the window is filled. Kies selects a kind, ZetStatus drives the edit or
// deletion, and the results are read from the record, the caught messages and the lists held by
// the running logical actions.
class LofuTest : public LokDbTest {
 protected:
  void SetUp() override {
    // Builds two functions, with 0x1b between fields and 0xff between functions. The literals are
    // cut after the escapes on purpose: a hex escape takes in every hex digit that follows, so a
    // 0, 1, b, C or F directly behind it would become part of the character code.
    const std::string func = std::string("A\x1b") + "0\x1b" + "0\x1b\x1b" + "1\x1b" + "Fluit\x1b" + "5\x1b" + "0\xff" +
                             "b\x1b" + "0\x1b" + "0\x1b\x1b" + "1\x1b" + "Cabine\x1b" + "5\x1b" + "0";
    func_ = "LOKO1\tRangeerlok\tR1\t\t1\t3\t";
    OpenDb({"TYPE1\tGoederen\t", "ACLO1\tBel\t", "ACLO2\tLicht\t", "LOFU5\tGeluid\t", "LOFU7\tOngebruikt\t",
            func_.c_str()});
    u_varfil::ZoekRecord(1, u_varfil::LijstLoko)->func = func;
    Kind(5)->zetaan = "1";
    Kind(7)->aclo = 2;
    venster = new Tf_lofu(mdi->MdiArea);
    venster->ZetLijst(u_varfil::LijstLofu.get());
    venster->Toon();
    QApplication::processEvents();
  }
  u_varfil::TFileLofu* Kind(int32_t Id) const { return u_varfil::ZoekRecord(Id, u_varfil::LijstLofu); }
  void Kies(int32_t Id) {
    for (int i = 0; i < venster->lst_records->count(); ++i) {
      auto* r = reinterpret_cast<u_varfil::TFileLofu*>(venster->lst_records->item(i)->data(Qt::UserRole).value<quintptr>());
      if (r && r->id == Id) {
        venster->lst_records->setCurrentRow(i);
        return;
      }
    }
    FAIL() << "geen regel voor soort " << Id;
  }
  std::string func_;
  Tf_lofu* venster = nullptr;
};

// The steps build on one another within a single new record: each one mends what the previous
// message complained about and so brings up the next check. Reordering them would change the
// messages.
TEST_F(LofuTest, StoreChecksAndWhatIsStored) {
  venster->ZetStatus(ci_lofu::kStatusNieuw);
  ASSERT_EQ(venster->Status, ci_lofu::kStatusNieuw);
  struct Stap {
    std::function<void()> doe;
    const char* melding;
  };
  const Stap stappen[] = {
      {[] {}, "Ingave omschrijving verplicht!"},
      {[this] {
         venster->edi_omschrijving->setText("Rook");
         venster->rbt_spec->setChecked(true);
       },
       "Er moet minimaal 1 blok worden gespecificeerd!"},
      {[this] { venster->rbt_all->setChecked(true); },
       "Er moet minimaal bij een optie een logische actie worden geselecteerd!"},
  };
  for (const Stap& s : stappen) {
    s.doe();
    vanger.berichten.clear();
    venster->ZetStatus(ci_lofu::kStatusVerwerken);
    ASSERT_EQ(vanger.berichten.size(), 1u);
    EXPECT_EQ(vanger.berichten[0].tekst, s.melding);
  }
  // Place 1 in the list is action 2, and the record stores the id and not the place, hence the "2"
  // expected below.
  venster->chk_toggle->ZetAangevinkt(1, true);  // "Licht"
  venster->ZetStatus(ci_lofu::kStatusVerwerken);
  ASSERT_EQ(venster->Status, ci_lofu::kStatusBladeren) << vanger.Teksten();
  const auto* r = static_cast<u_varfil::TFileLofu*>(venster->HuidigRecord);
  ASSERT_NE(r, nullptr);
  // The id is copied because the record is looked up again after Herlees and r is not used past
  // that point.
  const int32_t id = r->id;
  Herlees();
  ASSERT_NE(Kind(id), nullptr);
  EXPECT_EQ(Kind(id)->toggle, "2");
  // With actions chosen through the lists, the single action stays at -1, meaning none.
  EXPECT_EQ(Kind(id)->aclo, -1);
  EXPECT_EQ(Kind(id)->blokken, "");
}

TEST_F(LofuTest, OneSwitchingActionEmptiesTheLists) {
  Kies(5);
  venster->ZetStatus(ci_lofu::kStatusWijzigen);
  // Makes sure action 1 is ticked to begin with; otherwise the unticked state checked below would
  // prove nothing.
  ASSERT_TRUE(venster->chk_zetaan->IsAangevinkt(0));
  // This list is one place ahead of the tick lists: index 2 is action 2 here, while action 1 sits
  // at place 0 there.
  venster->cmb_aclo->setCurrentIndex(2);
  EXPECT_FALSE(venster->chk_zetaan->IsAangevinkt(0));
  EXPECT_FALSE(venster->chk_zetaan->isEnabled());
  venster->ZetStatus(ci_lofu::kStatusVerwerken);
  EXPECT_EQ(Kind(5)->zetaan, "");
  EXPECT_EQ(Kind(5)->aclo, 2);
}

TEST_F(LofuTest, WhereListsLocomotiveAndCabCarFunctions) {
  Kies(5);
  ASSERT_EQ(venster->lst_lokos->count(), 2);
  // Both functions name kind 5, so one locomotive gives two rows. The entry with capital A is
  // shown as function 1, the one with small b as cab car function 2.
  EXPECT_EQ(platform::NaarAnsi(venster->lst_lokos->item(0)->text()), "Rangeerlok (functie: 1: \"Fluit\")");
  EXPECT_EQ(platform::NaarAnsi(venster->lst_lokos->item(1)->text()), "Rangeerlok (Stuurstand: 2: \"Cabine\")");
  // A used kind stays.
  venster->ZetStatus(ci_lofu::kStatusVerwijderen);
  EXPECT_EQ(vanger.berichten.back().tekst, "Verwijderen niet toegestaan. Komt nog voor bij locomotief \"Rangeerlok\"!");
  EXPECT_NE(Kind(5), nullptr);
}

TEST_F(LofuTest, DeletedKindLeavesTheLogicalActionsOfARunningLayout) {
  // Communication on: the actions hold the kinds they switch.
  u_varia::Uitgebreid = true;
  // Hands the kinds to the actions as the records stand now, so the links made in SetUp must
  // already be there.
  mdi->LogischeActies().KoppelLokFunctieRegels();
  const u_varfil::TFileAclo* licht = u_varfil::ZoekRecord(2, u_varfil::LijstAclo);
  // Kept only to compare addresses after the deletion; the record behind it is gone by then and
  // must not be read.
  const u_varfil::TFileLofu* weg = Kind(7);
  // A kind's single action lands in list 0. Kind 5, which names its action through zetaan, is
  // found in list 1 below.
  ASSERT_EQ(mdi->LogischeActies().Logica(licht).LokRegels[0], (std::vector<u_varfil::TFileLofu*>{Kind(7)}));
  Kies(7);
  venster->ZetStatus(ci_lofu::kStatusVerwijderen);
  ASSERT_EQ(Kind(7), nullptr);
  // Goes through every list of every action, since a freed kind left in one of them would be used
  // at the next switching.
  for (const auto& [actie, stand] : mdi->LogischeActies().LogicaStanden)
    for (const auto& lijst : stand.LokRegels)
      EXPECT_EQ(std::find(lijst.begin(), lijst.end(), weg), lijst.end()) << "a freed kind left behind";
  // The kind in use keeps its link.
  const u_varfil::TFileAclo* bel = u_varfil::ZoekRecord(1, u_varfil::LijstAclo);
  EXPECT_EQ(mdi->LogischeActies().Logica(bel).LokRegels[1], (std::vector<u_varfil::TFileLofu*>{Kind(5)}));
}

}  // namespace
