// The diagram's menus: "Alle blokkade(s)" checked while the block's stop time
// runs for the train, "Blokgroep" opening the editor on the block's group,
// and the uncouplers' popup of hand controllers.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <memory>

#include "baovhulp.h"
#include "u_tick.h"
#include "u_varfil_overig.h"
#include "u_varfil_tabel.h"
#include "u_varrdn_opstel.h"

using namespace baovhulp;
using u_f_baov::Tf_baov;

namespace {

// The diagram with the windows it opens recorded.
class MenuBaov : public Tf_baov {
 public:
  using Tf_baov::Tf_baov;
  // One entry for each window asked for: the kind letter, a space and the id, such as "G 42".
  std::vector<std::string> vensters;

 protected:
  // Replaces the real opening of a window, so a test can trigger a menu item without an editor
  // appearing.
  void ToonVenster(char Soort, int32_t Id, int32_t) override {
    vensters.push_back(std::string(1, Soort) + " " + std::to_string(Id));
  }
};

class BaovMenus : public BaovTest {
 protected:
  void SetUp() override {
    BaovTest::SetUp();
    u_varia::NetwerkModus = false;
    // The counter and TickNu get the same fixed value, so a stop time is judged against 100000
    // whichever of the two is read.
    u_tick::ZetSysteemTeller([] { return 100000u; });
    oudNu_ = u_varia::TickNu;
    u_varia::TickNu = 100000;
  }
  void TearDown() override {
    // The group is a local of the test and is gone by now; the blocks must not keep pointing to
    // it.
    for (auto* b : mdi->Blokken) b->OpstelSpoor = nullptr;
    // The controllers hold pointers to uncouplers of the diagram, so their list goes before the
    // base teardown.
    u_varfil::LijstHand.reset();
    u_tick::ZetSysteemTeller({});
    u_varia::TickNu = oudNu_;
    BaovTest::TearDown();
  }
  MenuBaov& BouwMenus() {
    auto baov = std::make_unique<MenuBaov>(&mdi->Model());
    // Ownership moves to mdi on the next line; this pointer stays usable as long as Baanoverzicht
    // is not reset.
    MenuBaov* p = baov.get();
    mdi->Baanoverzicht = std::move(baov);
    mdi->BaanGeladen = true;
    // The pages are read before the diagram is built from them, so a test must have called
    // SchrijfBaan before BouwMenus.
    p->LeesPaginas();
    p->BouwBaanoverzicht();
    return *p;
  }
  u_varfil::TFileHand* Regelaar(int32_t id, const std::string& naam, uint8_t f1actie) {
    // Made on the first call, so a test without controllers leaves the list null.
    if (!u_varfil::LijstHand) u_varfil::LijstHand = std::make_unique<u_varfil::TLijst<u_varfil::TFileHand>>();
    auto r = std::make_unique<u_varfil::TFileHand>();
    r->id = id;
    r->omschrijving = naam;
    r->f1actie = f1actie;
    u_varfil::TFileHand* p = r.get();
    // The list owns the controller from here on. Appending keeps the order of the calls, which the
    // popup test relies on for its item indexes.
    u_varfil::LijstHand->Append(naam, std::move(r));
    return p;
  }

  platform::BerichtVanger vanger;

 private:
  int64_t oudNu_ = 0;
};

TEST_F(BaovMenus, AllBlockadesIsCheckedWhileTheStopTimeRunsForTheTrain) {
  u_varrdn::TBlok* blok = Blok(1, 1);
  SchrijfBaan([] {});
  MenuBaov& b = BouwMenus();
  struct Geval {
    const char* naam;
    int64_t vrijNa;       // the stop time ends then (the clock stands at 100000)
    QAction* menu;        // a driving-mode item checked
    bool gevinkt;
  };
  // With the clock at 100000, an end at 105000 leaves 5000 to go and one at 99000 has passed. The
  // last two cases have the same running time as the second, so their unchecked result comes from
  // the driving mode alone.
  const Geval gevallen[] = {
      {"no stop time", 0, nullptr, false},
      {"stop time runs", 105000, nullptr, true},
      {"stop time over", 99000, nullptr, false},
      {"\"Negeer &stop- en wachttijden\"", 105000, mdi->mr_nostop, false},
      {"\"Naar opstelblokken\"", 105000, mdi->mr_opstelblokken, false},
  };
  blok->MinVrijeTijd = 5000;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    blok->VrijNa = g.vrijNa;
    if (g.menu) g.menu->setChecked(true);
    ASSERT_TRUE(b.pop_blokkenPopup(blok));
    EXPECT_EQ(b.BlokItems.AlleBlokkades->isChecked(), g.gevinkt);
    // Otherwise this driving mode would still be on in the next case.
    if (g.menu) g.menu->setChecked(false);
  }
}

TEST_F(BaovMenus, BlockGroupOpensTheEditorOnTheBlocksGroup) {
  u_varrdn::TBlok* blok = Blok(1, 1);
  SchrijfBaan([] {});
  MenuBaov& b = BouwMenus();
  ASSERT_TRUE(b.pop_blokkenPopup(blok));
  EXPECT_FALSE(b.BlokItems.Blokgroep->isEnabled()) << "a block of no group";

  u_varrdn::TOpstelSpoor groep(nullptr);
  groep.Id = 42;
  blok->OpstelSpoor = &groep;
  // The popup has to be opened again, since the item's enabled state is worked out at opening.
  ASSERT_TRUE(b.pop_blokkenPopup(blok));
  ASSERT_TRUE(b.BlokItems.Blokgroep->isEnabled());
  // Triggering an action takes the same route as a click on the item; the recorder then gets kind
  // G with the group's id.
  b.BlokItems.Blokgroep->trigger();
  EXPECT_EQ(b.vensters, std::vector<std::string>{"G 42"});
}

TEST_F(BaovMenus, TheUncouplersPopupLinksOneHandControllerToIt) {
  SchrijfBaan([] {
    SchrijfWiss(Wiss(1, "O1", 5, "0,20,20,"));
    SchrijfWiss(Wiss(2, "O1", 6, "0,60,20,"));
  });
  MenuBaov& b = BouwMenus();
  auto* eerste = Van<Wissels::TOntkoppel>(b).at(0);
  auto* tweede = Van<Wissels::TOntkoppel>(b).at(1);
  u_varfil::TFileHand* links = Regelaar(1, "Links", 3);
  u_varfil::TFileHand* rechts = Regelaar(2, "Rechts", 3);
  // F1 action 1 instead of 3 keeps this one out of the popup, so "Ander" is item 2 there although
  // it was the fourth made.
  u_varfil::TFileHand* licht = Regelaar(3, "Licht", 1);
  u_varfil::TFileHand* ander = Regelaar(4, "Ander", 3);
  rechts->Ontkoppelaar = eerste;
  ander->Ontkoppelaar = tweede;

  // The right button on the uncoupler, as the operator clicks it.
  auto rechtsKlik = [&](Wissels::TOntkoppel* o) -> QMenu* {
    // The event is sent directly and handled before sendEvent returns, so the popup can be looked
    // up by its object name straight away.
    QMouseEvent druk(QEvent::MouseButtonPress, QPointF(3, 3), o->mapToGlobal(QPointF(3, 3)), Qt::RightButton,
                     Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(o, &druk);
    auto* menu = b.findChild<QMenu*>("pop_handreg");
    // Hiding closes the popup but leaves its actions usable, so the test can still read and
    // trigger them.
    if (menu) menu->hide();
    return menu;
  };
  QMenu* menu = rechtsKlik(eerste);
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> items = menu->actions();
  ASSERT_EQ(items.size(), 3) << "only the controllers whose F1 button works an uncoupler";
  EXPECT_EQ(items[0]->text(), "Links");
  EXPECT_FALSE(items[0]->isChecked());
  EXPECT_EQ(items[1]->text(), "Rechts");
  EXPECT_TRUE(items[1]->isChecked());
  EXPECT_EQ(items[2]->text(), "Ander");
  EXPECT_FALSE(items[2]->isChecked()) << "linked to the other uncoupler";

  // "Rechts" held this uncoupler, so choosing "Links" must move the link and not add a second one.
  items[0]->trigger();
  EXPECT_EQ(links->Ontkoppelaar, eerste);
  EXPECT_EQ(rechts->Ontkoppelaar, nullptr) << "the uncoupler is unlinked from every other controller";
  EXPECT_EQ(ander->Ontkoppelaar, tweede) << "another uncoupler's link stays";
  EXPECT_EQ(licht->Ontkoppelaar, nullptr);

  // Opened again it shows the new link; on the other uncoupler its own.
  menu = rechtsKlik(eerste);
  // The actions are fetched afresh from the menu just opened; the earlier items list is not used
  // again.
  EXPECT_TRUE(menu->actions()[0]->isChecked());
  EXPECT_FALSE(menu->actions()[1]->isChecked());
  menu = rechtsKlik(tweede);
  EXPECT_FALSE(menu->actions()[0]->isChecked());
  EXPECT_TRUE(menu->actions()[2]->isChecked());
}

}  // namespace
