// Table windows left open while the model is rebuilt: the main window hands
// them their lists again before the blocks exist again, and the next commit
// stores what was there, on the ring database (blocks 101..104, numbers 1..4,
// train type 1 "Reizigers").
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>

#include "../app/ringmodel.h"
#include "tabelmdi.h"
#include "ansi.h"
#include "u_f_blav.h"
#include "u_varfil.h"

namespace ci = u_f_childini;

namespace {

class HerbouwTabelvenster : public testhulp::RingModelTest<TabelMdi> {
 protected:
  void Herbouw() {
    // From the menu: the tables and their windows stay while the model goes.
    mdi->ma_opnieuwClick(mdi.get());
    ASSERT_FALSE(mdi->ModelVrijgegeven());
    QApplication::processEvents();
  }
  bool Commit(ci::Tf_childini& w) {
    vanger.berichten.clear();
    w.ZetStatus(ci::kStatusVerwerken);
    return w.Status == ci::kStatusBladeren;
  }
};

TEST_F(HerbouwTabelvenster, BlockCorrectionFromAnEntryBlockStaysOneAfterTheRebuild) {
  u_varfil::ZoekRecord(101, u_varfil::LijstBlav)->BlokTekst = "104,102";
  QPointer<u_f_blav::Tf_blav> w = new u_f_blav::Tf_blav(mdi->MdiArea, mdi.get());
  mdi->f_blav = w;
  w->ZetLijst(u_varfil::LijstBlav.get());
  w->ZoekRecord(101);
  w->ZetStatus(ci::kStatusWijzigen);
  // Train type "Reizigers" coming from block 4: 5.5 cm, 2 s.
  w->cmb_type->setCurrentIndex(1);
  w->cmb_typeChange();
  w->lst_blokcorr->setCurrentRow(1);
  w->lst_blokcorrClick();
  w->spn_cmvooruit->setValue(5.5);
  w->spn_secvooruit->setValue(2);
  ASSERT_TRUE(Commit(*w)) << vanger.Teksten();
  ASSERT_EQ(u_varfil::ZoekRecord(101, u_varfil::LijstBlav)->doorrijden, "T1*104|55|55|2|2|");

  Herbouw();
  ASSERT_TRUE(w);
  const u_varfil::TFileBlav* r = u_varfil::ZoekRecord(101, u_varfil::LijstBlav);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->BlokTekst, "104,102");
  ASSERT_EQ(w->Blav(), r);
  ASSERT_EQ(w->lst_correctie->count(), 1);
  EXPECT_EQ(platform::NaarAnsi(w->lst_correctie->item(0)->text()), "T uit 4: Reizigers ( 5.5 cm / 2 sec)");
  w->ZetStatus(ci::kStatusWijzigen);
  ASSERT_TRUE(Commit(*w)) << vanger.Teksten();
  EXPECT_EQ(r->doorrijden, "T1*104|55|55|2|2|");
  if (w) delete w->Kader();
}

}  // namespace
