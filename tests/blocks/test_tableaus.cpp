// The external panel window: a block in both block lists, a direction pair
// into a held block, the reset time of the operation kinds, and storing.
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "ToviCheckListbox.h"
#include "ansi.h"
#include "blokeditorhulp.h"
#include "u_f_tabl.h"
#include "u_varfil.h"

using blokhulp::BlokEditorTest;
using u_f_tabl::Tf_tabl;
namespace ci = u_f_childini;

namespace {

class Tableaus : public BlokEditorTest {
 protected:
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
  Tf_tabl& OpenVenster() {
    venster = new Tf_tabl(nullptr);
    venster->ZetLijst(u_varfil::LijstTabl.get());
    venster->Toon();
    QApplication::processEvents();
    venster->ZoekRecord(3);
    venster->ZetStatus(ci::kStatusWijzigen);
    return *venster;
  }
  // The index of the pair "van -> naar" in the direction list.
  static int Paar(TToviCheckListbox* l, const char* tekst) {
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->text() == tekst) return i;
    return -1;
  }
  Tf_tabl* venster = nullptr;
};

}  // namespace

TEST_F(Tableaus, ABlockInBothListsIsRefused) {
  Database();
  auto& v = OpenVenster();
  ASSERT_TRUE(v.chk_blokken->IsAangevinkt(0));  // block 1 held
  v.chk_blkextra->ZetAangevinkt(0, true);
  v.ZetStatus(ci::kStatusVerwerken);
  EXPECT_EQ(v.Status, ci::kStatusWijzigen);
  EXPECT_TRUE(vanger_->Bevat("Blok 1 is bij beide mogelijkheden van dit tabblad geselecteerd. Dit is niet toegestaan!"));
  EXPECT_EQ(v.chk_blkextra->currentRow(), 0);
}

TEST_F(Tableaus, APairIntoAHeldBlockIsRefusedOneOutOfItIsNot) {
  Database();
  auto& v = OpenVenster();
  const int in = Paar(v.chk_vannaar, "3 -> 1");
  const int uit = Paar(v.chk_vannaar, "1 -> 2");
  ASSERT_GE(in, 0);
  ASSERT_GE(uit, 0);
  v.chk_vannaar->ZetAangevinkt(in, true);
  v.ZetStatus(ci::kStatusVerwerken);
  EXPECT_EQ(v.Status, ci::kStatusWijzigen);
  EXPECT_TRUE(vanger_->Bevat("Blok 1 is ook vastgelegd in tabblad \"Obv richting\". Het blok mag niet in beide "
                             "mogelijkheden worden geselecteerd!"));
  v.chk_vannaar->ZetAangevinkt(in, false);
  v.chk_vannaar->ZetAangevinkt(uit, true);
  v.ZetStatus(ci::kStatusVerwerken);
  ASSERT_EQ(v.Status, ci::kStatusBladeren) << vanger_->Teksten();
  EXPECT_EQ(u_varfil::ZoekRecord(3, u_varfil::LijstTabl)->blokkenuit, "1|2");
}

TEST_F(Tableaus, OnlyTheOneButtonKindKeepsItsResetTime) {
  Database();
  auto& v = OpenVenster();
  EXPECT_TRUE(v.spn_resettijd->isEnabled());
  v.spn_resettijd->setValue(12);
  v.cmb_bediening->setCurrentIndex(2);
  EXPECT_EQ(v.spn_resettijd->value(), 5);
  EXPECT_FALSE(v.spn_resettijd->isEnabled());
  v.cmb_bediening->setCurrentIndex(1);
  v.spn_resettijd->setValue(12);
  v.ZetStatus(ci::kStatusVerwerken);
  ASSERT_EQ(v.Status, ci::kStatusBladeren) << vanger_->Teksten();
  u_varfil::SluitAlleFiles();
  u_varfil::LeesAlleFiles();
  EXPECT_EQ(u_varfil::ZoekRecord(3, u_varfil::LijstTabl)->resettijd, 12);
}

// The main window hands new route names and ids: a record being edited keeps
// its ticks by route id, also when the order changes; browsing shows the
// record's own ticks.
TEST_F(Tableaus, NewRouteListsKeepTheTicksByRouteId) {
  Database();
  auto& v = OpenVenster();
  ASSERT_EQ(v.chk_treinroute->count(), 2);  // routes 5 and 6, in table order
  v.chk_treinroute->ZetAangevinkt(0, false);
  v.chk_treinroute->ZetAangevinkt(1, true);  // route 6
  v.ZetTreinroutes({"Weg (nieuw)", "Brug (nieuw)", "Extra"}, {6, 5, 7});
  ASSERT_EQ(v.chk_treinroute->count(), 3);
  EXPECT_EQ(platform::NaarAnsi(v.chk_treinroute->item(0)->text()), "Weg (nieuw)");
  EXPECT_TRUE(v.chk_treinroute->IsAangevinkt(0));
  EXPECT_FALSE(v.chk_treinroute->IsAangevinkt(1));
  EXPECT_FALSE(v.chk_treinroute->IsAangevinkt(2));
  v.ZetStatus(ci::kStatusVerwerken);
  ASSERT_EQ(v.Status, ci::kStatusBladeren) << vanger_->Teksten();
  EXPECT_EQ(u_varfil::ZoekRecord(3, u_varfil::LijstTabl)->treinroute, "6");

  // Browsing: the stored ticks, wherever the route now stands.
  v.ZetTreinroutes({"Brug", "Weg"}, {5, 6});
  EXPECT_FALSE(v.chk_treinroute->IsAangevinkt(0));
  EXPECT_TRUE(v.chk_treinroute->IsAangevinkt(1));
}
