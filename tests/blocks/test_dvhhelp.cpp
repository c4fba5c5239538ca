// The Help buttons of the fixed-route row dialog and its departure
// condition dialog open the main window's help at their context, on the
// ring database.
#include <gtest/gtest.h>

#include <QPushButton>
#include <memory>
#include <vector>

#include "../app/ringmodel.h"
#include "tabelmdi.h"
#include "u_dvhregels.h"
#include "u_f_dvh1.h"
#include "u_f_dvh2.h"
#include "u_f_dvhe.h"
#include "u_varfil.h"

namespace {

// The main window that notes the help contexts it is asked to open.
class HelpMdi : public TabelMdi {
 public:
  std::vector<int> geopend;
  void OpenHelp(int Context) override { geopend.push_back(Context); }
};

class DvhHelp : public testhulp::RingModelTest<HelpMdi> {};

}  // namespace

// The departure condition dialog: the topic of the page its mode shows.
TEST_F(DvhHelp, TheConditionDialogOpensThePageOfItsMode) {
  struct Geval {
    uint8_t code;
    int context;
  } gevallen[] = {{3, 8500}, {4, 8600}, {5, 8700}, {10, 8800}, {11, 8900}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(static_cast<int>(g.code));
    u_f_dvh2::Tf_dvh2 d(nullptr);
    d.ZetModus(g.code);
    ASSERT_NE(d.but_help, nullptr);
    mdi->geopend.clear();
    d.but_help->click();
    EXPECT_EQ(mdi->geopend, std::vector<int>{g.context});
  }
}

// The row dialog is a part of the route window: its help is that window's
// context, and without one the button is off.
TEST_F(DvhHelp, TheRowDialogOpensTheRouteWindowsContext) {
  u_f_dvhe::Tf_dvhe route(nullptr, mdi.get());
  u_f_dvh1::Tf_dvh1 d(&route);
  u_varfil::TFileDvre rij;
  rij.BlokID = 102;
  u_dvhregels::TAanbod aanbod;
  aanbod.Blokken = {1, 2, 3, 4};
  ASSERT_NE(d.but_help, nullptr);

  route.HelpContext = 0;
  d.Laad(rij, aanbod);
  EXPECT_FALSE(d.but_help->isEnabled());
  d.but_help->click();
  EXPECT_TRUE(mdi->geopend.empty());

  route.HelpContext = 8100;
  d.Laad(rij, aanbod);
  EXPECT_TRUE(d.but_help->isEnabled());
  d.but_help->click();
  EXPECT_EQ(mdi->geopend, std::vector<int>{8100});
}
