// The external emergency-stop button of a special action: it switches the
// stop on only while no switch is pending and the HSI-88 has reported all its
// modules again since the last switch.
#include <gtest/gtest.h>

#include "actihulp.h"

namespace {

class Ext21ActieDiensten : public ActieMdi::Diensten {
 public:
  using ActieMdi::Diensten::Diensten;
  bool toegestaan = true;
  bool hsiBijgewerkt = true;
  bool NoodstopToegestaan() override { return toegestaan; }
  bool IsHsi88Bijgewerkt() override { return hsiBijgewerkt; }
};

TEST(ActieNoodstopKnop, SwitchesOnlyWhenNothingIsPendingAndTheHsiHasCaughtUp) {
  struct Geval {
    bool toegestaan, hsiBijgewerkt, alNoodstop;
    int wissels;
  };
  const Geval gevallen[] = {
      {true, true, false, 1},
      {true, false, false, 0},  // the HSI-88 may still show the press of the last switch
      {false, true, false, 0},  // a switch is pending
      {true, true, true, 0},    // the stop is on already
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.toegestaan) + std::to_string(g.hsiBijgewerkt) + std::to_string(g.alNoodstop));
    ActieModel m;
    Ext21ActieDiensten diensten{m.mdi};
    diensten.toegestaan = g.toegestaan;
    diensten.hsiBijgewerkt = g.hsiBijgewerkt;
    u_varrdn::ZetActiDiensten(&diensten);
    m.mdi.noodstop = g.alNoodstop;
    m.Maak(ActieModel::Record(0, 8, "11"));
    m.Zet(11, true);
    EXPECT_EQ(m.mdi.noodstopWissels, g.wissels);
    u_varrdn::ZetActiDiensten(&m.mdi.diensten);
  }
}

}  // namespace
