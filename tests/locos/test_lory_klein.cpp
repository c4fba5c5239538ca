// "Klein rijwindow" of the main menu: every open driving window with a loco
// takes the compact layout and shrinks; unchecking it gives the full layout
// back. A window without a loco is left alone.
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QTabWidget>
#include <memory>
#include <vector>

#include "../app/mdihulp.h"
#include "berichten.h"
#include "u_f_lory.h"
#include "u_lok.h"
#include "u_varia.h"

namespace {

class LoryKlein : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  std::unique_ptr<TestMdi> mdi = std::make_unique<TestMdi>();
  std::vector<u_lok::TLokRij*> lokken;

  void TearDown() override {
    mdi.reset();   // frees its driving windows
    for (u_lok::TLokRij* r : lokken) u_lok::VernietigLokRij(r);
  }
  u_lok::TLokRij* Lok(const char* naam, int32_t id) {
    u_lok::TLokRij* r = u_lok::MaakLokRij();
    r->Naam = naam;
    r->LokId = id;
    mdi->LokRijen.push_back(r);
    lokken.push_back(r);
    return r;
  }
  u_f_lory::Tf_lory* Venster() {
    auto* w = new u_f_lory::Tf_lory(mdi.get());
    mdi->Rijwindows.push_back(w);
    return w;
  }
};

}  // namespace

TEST_F(LoryKlein, TheMenuItemShrinksEveryOpenDrivingWindowAndGrowsThemBack) {
  u_varia::MaxRijWin = 3;
  u_f_lory::Tf_lory* een = Venster();
  u_f_lory::Tf_lory* twee = Venster();
  u_f_lory::Tf_lory* leeg = Venster();
  een->ZetLok(Lok("Arend", 7));
  twee->ZetLok(Lok("Buizerd", 8));
  ASSERT_TRUE(een->isVisible());
  ASSERT_FALSE(leeg->isVisible());
  const int groot = een->height();
  ASSERT_FALSE(mdi->mw_lory_klein->isChecked());

  int kleinHoogte = 0;
  struct Stap {
    bool klein;
  };
  for (const Stap& s : std::vector<Stap>{{true}, {false}}) {
    SCOPED_TRACE(s.klein ? "small" : "large");
    mdi->mw_lory_klein->trigger();
    EXPECT_EQ(mdi->mw_lory_klein->isChecked(), s.klein);
    for (u_f_lory::Tf_lory* w : {een, twee}) {
      EXPECT_EQ(w->mb_compact->isChecked(), s.klein);
      EXPECT_EQ(w->gbx_klein->isHidden(), !s.klein);
      EXPECT_EQ(w->pag_divers->isHidden(), s.klein);
    }
    if (s.klein) {
      kleinHoogte = een->height();
      EXPECT_LT(kleinHoogte, groot);
    } else {
      EXPECT_GT(een->height(), kleinHoogte);
    }
    // The window without a loco keeps its layout.
    EXPECT_FALSE(leeg->mb_compact->isChecked());
  }
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}
