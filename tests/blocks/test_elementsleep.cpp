// Drags from the live diagram onto the route windows, on the ring database
// (blocks 1..4 with ids 101..104; turnouts 1 and 2 with element ids 1 and 2):
// which list takes which drag, what a drop adds, and drags that name an
// element of another kind or one that is gone. The events go to the widget
// Qt delivers them to: the viewport of a list, a combo or edit box itself.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <functional>

#include "../app/ringmodel.h"
#include "Wissels.h"
#include "ansi.h"
#include "tabelmdi.h"
#include "u_f_drgl.h"
#include "u_f_dvhe.h"
#include "u_sleep.h"
#include "u_varfil.h"

using u_sleep::TSleepBron;
namespace ci = u_f_childini;

namespace {

class ElementSleep : public testhulp::RingModelTest<TabelMdi> {
 protected:
  void SetUp() override {
    RingModelTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(mdi->Model().ZoekWissel(1), nullptr);
    mdi->ZetNamenLijstenOud(true);
    dvhe = new u_f_dvhe::Tf_dvhe(nullptr, mdi.get());
    mdi->f_dvhe = dvhe;
    dvhe->ZetLijst(u_varfil::LijstDvhe.get());
    drgl = new u_f_drgl::Tf_drgl(nullptr, mdi.get());
    mdi->f_drgl = drgl;
    drgl->ZetLijst(u_varfil::LijstDrgl.get());
    drgl->ToonWindow(true);
  }
  void TearDown() override {
    delete dvhe.data();
    delete drgl.data();
    RingModelTest::TearDown();
  }
  // Both windows edit a new record; the route has rows of blocks 1 and 3,
  // the second one selected, and every moment dialog answers OK.
  void Bewerk() {
    dvhe->ZetStatus(ci::kStatusNieuw);
    dvhe->BlokOpRijen(101);
    dvhe->BlokOpRijen(103);
    dvhe->lst_blokken->setCurrentRow(1);
    dvhe->ToonMomentDialoog = [](u_f_dvhe::Tf_dvh3&) { return true; };
    drgl->ZetStatus(ci::kStatusNieuw);
    drgl->edi_omschrijving->setText("Route");
  }
  // Enter and drop as Qt delivers them: whether the target took the drag.
  static bool Sleep(QWidget* Doel, u_sleep::TSleep Wat) {
    auto mime = u_sleep::MaakMime(Wat);
    QDragEnterEvent binnen(QPoint(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    binnen.ignore();
    QCoreApplication::sendEvent(Doel, &binnen);
    QDropEvent los(QPointF(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    los.ignore();
    QCoreApplication::sendEvent(Doel, &los);
    EXPECT_EQ(binnen.isAccepted(), los.isAccepted());
    return binnen.isAccepted();
  }
  static std::string Regels(const QListWidget* l) {
    std::string uit;
    for (int i = 0; i < l->count(); ++i) uit += (i ? "|" : "") + platform::NaarAnsi(l->item(i)->text());
    return uit;
  }
  static std::string Vinkjes(const QListWidget* l) {
    std::string uit;
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->checkState() == Qt::Checked)
        uit += (uit.empty() ? "" : ",") + platform::NaarAnsi(l->item(i)->data(Qt::UserRole).toString());
    return uit;
  }
  QPointer<u_f_dvhe::Tf_dvhe> dvhe;
  QPointer<u_f_drgl::Tf_drgl> drgl;
};

}  // namespace

TEST_F(ElementSleep, EachListTakesItsOwnKindsAndADropAddsWhatItNames) {
  Bewerk();
  const std::string wissel1 = mdi->Model().ZoekWissel(1)->GeefOmschrijving();
  struct Geval {
    const char* naam;
    std::function<QWidget*()> doel;
    u_sleep::TSleep sleep;
    bool aanvaard;
    std::function<std::string()> toestand;  // what the drop changes
    std::string na;                         // its value afterwards
  };
  auto schakel = [this] { return dvhe->Rijen[1].Schakelacties; };
  auto rijen = [this] { return std::to_string(dvhe->Rijen.size()); };
  auto uitgwissels = [this] { return Regels(drgl->lst_uitgwissels); };
  auto uitgesloten = [this] { return Vinkjes(drgl->lst_uitgesloten); };
  const std::vector<Geval> gevallen = {
      {"a turnout on the switching actions sets it as it stands", [&] { return dvhe->lst_schakel->viewport(); },
       {TSleepBron::Wissel, 1}, true, schakel, "B1,W0,0,"},
      {"a block on the switching actions claims it", [&] { return dvhe->lst_schakel->viewport(); },
       {TSleepBron::Blok, 104}, true, schakel, "B1,W0,0,,bB104,B,0,"},
      {"a turnout id dragged as a switch is no switch", [&] { return dvhe->lst_schakel->viewport(); },
       {TSleepBron::Schakelaar, 2}, false, schakel, "B1,W0,0,,bB104,B,0,"},
      {"a turnout the diagram no longer has", [&] { return dvhe->lst_schakel->viewport(); },
       {TSleepBron::Wissel, 77}, false, schakel, "B1,W0,0,,bB104,B,0,"},
      {"a driving window's label is no object", [&] { return dvhe->lst_schakel->viewport(); },
       {TSleepBron::InBlok, 1}, false, schakel, "B1,W0,0,,bB104,B,0,"},
      {"the rows take blocks", [&] { return dvhe->lst_blokken->viewport(); }, {TSleepBron::Blok, 102}, true, rijen,
       "3"},
      {"the rows take no turnouts", [&] { return dvhe->lst_blokken->viewport(); }, {TSleepBron::Wissel, 1}, false,
       rijen, "3"},
      {"the direction block takes no turnouts", [&] { return static_cast<QWidget*>(dvhe->cmb_blokidstart); },
       {TSleepBron::Wissel, 1}, false, rijen, "3"},
      {"excluded turnouts take a turnout", [&] { return drgl->lst_uitgwissels->viewport(); },
       {TSleepBron::Wissel, 1}, true, uitgwissels, wissel1},
      {"excluded turnouts take no blocks", [&] { return drgl->lst_uitgwissels->viewport(); },
       {TSleepBron::Blok, 101}, false, uitgwissels, wissel1},
      {"excluded blocks take a block", [&] { return drgl->lst_uitgesloten->viewport(); }, {TSleepBron::Blok, 103},
       true, uitgesloten, "103"},
      {"excluded blocks take no turnouts", [&] { return drgl->lst_uitgesloten->viewport(); },
       {TSleepBron::Wissel, 2}, false, uitgesloten, "103"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    EXPECT_EQ(Sleep(g.doel(), g.sleep), g.aanvaard);
    EXPECT_EQ(g.toestand(), g.na);
  }
  // The list widget itself never sees a drag: Qt hands it to the viewport.
  EXPECT_FALSE(Sleep(drgl->lst_uitgesloten, {TSleepBron::Blok, 104}));
  EXPECT_EQ(Vinkjes(drgl->lst_uitgesloten), "103");
}

TEST_F(ElementSleep, ExcludedTurnoutsStandInNumberOrderAndOnlyOnce) {
  Bewerk();
  QWidget* doel = drgl->lst_uitgwissels->viewport();
  EXPECT_TRUE(Sleep(doel, {TSleepBron::Wissel, 2}));
  EXPECT_TRUE(Sleep(doel, {TSleepBron::Wissel, 1}));
  ASSERT_EQ(drgl->lst_uitgwissels->count(), 2);
  EXPECT_EQ(drgl->lst_uitgwissels->item(0)->data(Qt::UserRole).toInt(), 1);
  EXPECT_EQ(drgl->lst_uitgwissels->item(1)->data(Qt::UserRole).toInt(), 2);
  EXPECT_EQ(drgl->lst_uitgwissels->currentRow(), 0);

  vanger.berichten.clear();
  EXPECT_TRUE(Sleep(doel, {TSleepBron::Wissel, 2}));
  EXPECT_TRUE(vanger.Bevat("Deze wissel komt al voor bij de uitgesloten wissels!")) << vanger.Teksten();
  EXPECT_EQ(drgl->lst_uitgwissels->count(), 2);
  EXPECT_EQ(drgl->lst_uitgwissels->currentRow(), 1);

  // Stored by number, and shown again from the record.
  drgl->ZetStatus(ci::kStatusVerwerken);
  ASSERT_EQ(drgl->Status, ci::kStatusBladeren) << vanger.Teksten();
  ASSERT_NE(drgl->Route(), nullptr);
  EXPECT_EQ(drgl->Route()->uitgwissels, "1,2");

  // Browsing, the list takes nothing.
  EXPECT_FALSE(Sleep(doel, {TSleepBron::Wissel, 1}));
}

TEST_F(ElementSleep, TheSwitchingActionsTakeNothingWithoutARowOrTheRouteStart) {
  Bewerk();
  dvhe->rbt_blok->setChecked(true);
  dvhe->lst_blokken->setCurrentRow(-1);
  ASSERT_FALSE(dvhe->rbt_start->isChecked());
  EXPECT_FALSE(Sleep(dvhe->lst_schakel->viewport(), {TSleepBron::Wissel, 1}));
  dvhe->rbt_start->setChecked(true);
  EXPECT_TRUE(Sleep(dvhe->lst_schakel->viewport(), {TSleepBron::Wissel, 1}));
  EXPECT_EQ(dvhe->StartSchakel, "B1,W0,0,");
  // Without a diagram the turnout cannot be found.
  auto weg = std::move(mdi->Baanoverzicht);
  EXPECT_FALSE(Sleep(dvhe->lst_schakel->viewport(), {TSleepBron::Wissel, 2}));
  EXPECT_EQ(dvhe->StartSchakel, "B1,W0,0,");
  mdi->Baanoverzicht = std::move(weg);
}
