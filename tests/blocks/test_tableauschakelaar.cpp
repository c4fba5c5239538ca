// The window that switches external panels on and off: the ticks follow the
// panels' real state, and a panel freed with its model is never touched.
#include <QApplication>
#include <QListWidget>
#include <memory>

#include "ToviCheckListbox.h"
#include "berichten.h"
#include "u_f_taov.h"
#include "u_varfil.h"
#include "u_varrdn.h"
#include "u_varrdn_tableau.h"

namespace {

struct TableauModel {
  u_varrdn::TMdiModel model;
  u_varfil::TFileTabl noord, zuid;
  TableauModel() {
    noord.id = 3;
    noord.omschrijving = "Noord";
    zuid.id = 4;
    zuid.omschrijving = "Zuid";
    model.ExterneTableaus.push_back(new u_varrdn::TExternTableau(&noord));
    model.ExterneTableaus.push_back(new u_varrdn::TExternTableau(&zuid));
  }
};

}  // namespace

TEST(TableauSchakelaar, TicksSwitchThePanelsAndFollowTheirState) {
  platform::BerichtVanger vanger;
  TableauModel m;
  m.model.ExterneTableaus[1]->Actief = true;
  u_f_taov::Tf_taov w(&m.model, nullptr);
  ASSERT_EQ(w.chk_tableaus->count(), 2);
  EXPECT_EQ(w.chk_tableaus->item(0)->text().toStdString(), "Noord");
  EXPECT_FALSE(w.chk_tableaus->IsAangevinkt(0));
  EXPECT_TRUE(w.chk_tableaus->IsAangevinkt(1));
  w.chk_tableaus->ZetAangevinkt(0, true);  // the click
  EXPECT_TRUE(m.model.ExterneTableaus[0]->Actief);
  w.chk_tableaus->ZetAangevinkt(1, false);
  EXPECT_FALSE(m.model.ExterneTableaus[1]->Actief);
  // The model is rebuilt: the old panels are gone, a new one has id 4.
  for (auto* t : m.model.ExterneTableaus) delete t;
  m.model.ExterneTableaus.clear();
  m.model.ExterneTableaus.push_back(new u_varrdn::TExternTableau(&m.zuid));
  w.chk_tableaus->ZetAangevinkt(0, false);  // panel 3 no longer exists
  EXPECT_FALSE(w.chk_tableaus->IsAangevinkt(0));
  w.chk_tableaus->ZetAangevinkt(1, true);  // panel 4: the new one
  EXPECT_TRUE(m.model.ExterneTableaus[0]->Actief);
  w.VoorVrijgeven();
}
