// Table windows left open while the model is rebuilt: the main window hands
// them their lists again before the blocks exist again, and the next commit
// stores what was there, on the ring database (blocks 101..104, numbers 1..4,
// train type 1 "Reizigers").
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <tuple>
#include <vector>

#include "../app/ringmodel.h"
#include "tabelmdi.h"
#include "ansi.h"
#include "u_f_blav.h"
#include "u_f_dvhe.h"
#include "u_varfil.h"
#include "veilig.h"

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

// The ring with one more way into block 1: from block 3 toward block 2, so a
// route from direction block 4 over blocks 1, 2 may start from block 3 too.
class VasteRouteHerbouw : public HerbouwTabelvenster {
 protected:
  void SetUp() override {
    HerbouwTabelvenster::SetUp();
    if (HasFatalFailure()) return;
    const std::string pad = u_varia::BasisDir + "/" + u_varia::DatabaseNaam + "/Blok.dba";
    auto blok = platform::LeesBestand(pad);
    ASSERT_TRUE(blok);
    const std::string na = "BLRI\t102\t104\t101\tFALSE\t0\t1\tTRUE\t\r\n";
    const size_t plek = blok->find(na);
    ASSERT_NE(plek, std::string::npos);
    blok->insert(plek + na.size(),
                 "BLVN\t0\t101\t103\t0\t0\t0\t0\t\tAA@121|122\t0\t1\t\r\n"
                 "BLRI\t102\t103\t101\tFALSE\t0\t1\tTRUE\t\r\n");
    ASSERT_TRUE(platform::SchrijfBestandVeilig(pad, *blok));
    Herbouw();
  }
  std::vector<int> Getoond(const u_f_dvhe::Tf_dvhe& w) const {
    std::vector<int> uit;
    for (int i = 0; i < w.lst_blokken->count(); ++i) uit.push_back(w.lst_blokken->item(i)->text().toInt());
    return uit;
  }
  static std::vector<std::tuple<int32_t, int, int, int>> Rijen(int32_t id) {
    u_varfil::TDvreLijst rijen;
    u_varfil::LeesDvre(id, &rijen);
    std::vector<std::tuple<int32_t, int, int, int>> uit;
    for (const auto& r : rijen) uit.emplace_back(r.BlokID, r.Rijgedrag, r.StopTijdMin, r.StopTijdMax);
    return uit;
  }
};

TEST_F(VasteRouteHerbouw, FixedRouteShowsItsBlocksAndAlternativesAgainAfterTheRebuild) {
  QPointer<u_f_dvhe::Tf_dvhe> w = new u_f_dvhe::Tf_dvhe(mdi->MdiArea, mdi.get());
  mdi->f_dvhe = w;
  w->ZetLijst(u_varfil::LijstDvhe.get());
  QApplication::processEvents();  // the rules are asked once the lists stand
  w->ZetStatus(ci::kStatusNieuw);
  w->edi_omschrijving->setText("Rondje");
  w->BlokOpRichting(104);
  w->BlokOpRijen(101);
  w->BlokOpRijen(102);
  w->Rijen.back().Rijgedrag = 2;
  w->Rijen.back().StopTijdMin = 30;
  w->Rijen.back().StopTijdMax = 60;
  EXPECT_EQ(platform::NaarAnsi(w->chk_alternatief->text()), "Alternatieven: 3");
  w->chk_alternatief->setChecked(true);
  ASSERT_TRUE(Commit(*w)) << vanger.Teksten();
  const int32_t id = w->Route()->id;
  ASSERT_TRUE(w->Route()->alternatief);
  const auto rijen = Rijen(id);
  ASSERT_EQ(rijen.size(), 2u);

  // Shown while browsing: the rows and the rules come back once the model stands.
  Herbouw();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->Status, ci::kStatusBladeren);
  ASSERT_NE(w->Route(), nullptr);
  EXPECT_EQ(w->Route()->id, id);
  EXPECT_EQ(Getoond(*w), (std::vector<int>{1, 2}));
  EXPECT_EQ(platform::NaarAnsi(w->cmb_blokidstart->currentText()), "4");
  EXPECT_EQ(platform::NaarAnsi(w->chk_alternatief->text()), "Alternatieven: 3");
  EXPECT_TRUE(w->chk_alternatief->isChecked());

  w->ZetStatus(ci::kStatusWijzigen);
  ASSERT_TRUE(Commit(*w)) << vanger.Teksten();
  const u_varfil::TFileDvhe* r = u_varfil::ZoekRecord(id, u_varfil::LijstDvhe);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->alternatief);
  EXPECT_EQ(r->blokidstart, 104);
  EXPECT_EQ(r->eersteblok, 101);
  EXPECT_EQ(r->tweedeblok, 102);
  EXPECT_EQ(Rijen(id), rijen);
  if (w) delete w->Kader();
}

}  // namespace
