// The diagram after building: extreme coordinates in the layout file, the
// run state given back to turntables and switches, the colour profile and
// energize settings applied again, the signal test and closing.
#include <QApplication>
#include <QCloseEvent>
#include <QTabBar>
#include <climits>

#include "baovhulp.h"
#include "Draaischijf.h"
#include "Sein.h"

using namespace baovhulp;
using u_f_baov::Tf_baov;

namespace {

// Each test builds a diagram and then puts the finished window under load: coordinates at the edge
// of int, saved state lines, changed settings, occupancy changes, resizing and closing. Settings
// in u_varia are program-wide and the elements pick them up only when a call such as ZetKleuren()
// or ZetBekrachtiging() passes them on, so the tests change the setting first and then make the
// call. The colours, the two-step setting and the uncoupling time are saved in SetUp() and put
// back in TearDown(), which keeps such changes out of other tests.
class BouwenHerstel : public BaovTest {
 protected:
  // The base class goes first, so the saved values are the ones it leaves behind. TearDown() runs
  // the other way round and restores them before the base class cleans up.
  void SetUp() override {
    BaovTest::SetUp();
    for (int i = 0; i < u_varia::AantalKleuren; ++i) oudeKleuren_[i] = u_varia::Kleuren[i];
    oudWis2Stap_ = u_varia::Wis2Stap;
    oudOntkoppel_ = u_varia::EcosOntkoppel;
  }
  void TearDown() override {
    for (int i = 0; i < u_varia::AantalKleuren; ++i) u_varia::Kleuren[i] = oudeKleuren_[i];
    u_varia::Wis2Stap = oudWis2Stap_;
    u_varia::EcosOntkoppel = oudOntkoppel_;
    BaovTest::TearDown();
  }

  // Searches the key table and changes nothing when the key is absent, so a misspelt key shows up
  // only as a colour check that fails. Wrapping one side in std::string makes the comparison go by
  // text.
  static void ZetKleur(const char* sleutel, platform::TColor kleur) {
    for (int i = 0; i < u_varia::AantalKleuren; ++i)
      if (std::string(u_varia::KleurSleutels[i]) == sleutel) u_varia::Kleuren[i] = kleur;
  }

  platform::BerichtVanger vanger;

 private:
  uint32_t oudeKleuren_[u_varia::AantalKleuren] = {};
  bool oudWis2Stap_ = false;
  int oudOntkoppel_ = 0;
};

// A coordinate near the end of the int range must neither wrap the extent
// into a small or negative size nor ask Qt for a size beyond its maximum.
TEST_F(BouwenHerstel, CoordinatesNearTheIntLimitGiveTheLargestWindowNotAWrappedOne) {
  // One below the largest int, 2147483646. Adding even the 3 that a line point gets as margin
  // would pass the limit and wrap to a negative number.
  constexpr int32_t kGroot = INT_MAX - 1;
  struct Geval {
    const char* wat;
    std::function<void(BouwenHerstel&)> maak;
  };
  // Each kind of item reaches the extent through its own coordinates, so each needs its own case;
  // a limit applied for lines alone would leave the others to overflow.
  const Geval gevallen[] = {
      {"line point", [](BouwenHerstel&) {
         TFileLijn l;
         l.LijnNr = 1;
         l.X = kGroot;
         l.Y = kGroot;
         SchrijfLijn(l);
         // A small point after the huge one: the extent must keep the maximum and not follow the
         // last point read.
         l.X = 10;
         l.Y = 10;
         SchrijfLijn(l);
       }},
      {"element placement", [](BouwenHerstel&) {
         // The placement is text, so here the large number also has to get through parsing:
         // "0,2147483646,2147483646,".
         SchrijfWiss(Wiss(1, "13", 1, std::to_string(0) + "," + std::to_string(kGroot) + "," + std::to_string(kGroot) + ","));
       }},
      {"marker", [](BouwenHerstel&) {
         TFileInbl m;
         m.InblID = 1;
         m.MidLeft = kGroot;
         m.MidTop = kGroot;
         SchrijfInbl(m);
       }},
      {"hand point", [](BouwenHerstel&) { SchrijfHblk(Handpunt(1, kGroot, kGroot)); }},
      {"text", [](BouwenHerstel&) {
         TFileBaan t;
         t.Soort = "L";
         t.Tekst = "Ver weg";
         t.Left = kGroot;
         t.Top = kGroot;
         t.FontGrootte = 8;
         u_varfilbaan::SchrijfBaan(t);
       }},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    SchrijfBaan([&] { g.maak(*this); });
    Tf_baov& b = Bouw();
    // QWIDGETSIZE_MAX is the largest size Qt accepts for a widget. Both the extent and the client
    // size are checked, because the client size adds a further margin to the extent.
    EXPECT_EQ(b.Breedte, QWIDGETSIZE_MAX);
    EXPECT_EQ(b.Hoogte, QWIDGETSIZE_MAX);
    EXPECT_EQ(b.ClientBreedte, QWIDGETSIZE_MAX);
    EXPECT_EQ(b.ClientHoogte, QWIDGETSIZE_MAX);
    // Frees the diagram before the next case builds one in the same main window. The reference b
    // is dead from here on.
    mdi->Baanoverzicht.reset();
  }
}

TEST_F(BouwenHerstel, ABlockPlacedNearTheIntLimitGivesTheLargestWindow) {
  SchrijfBaan([] { SchrijfWiss(Wiss(1, "13", 1)); });
  // A block's place comes from its own list of texts (page, x, y) and not from the track file. It
  // has to be filled in before Bouw(), which works out the size.
  Blok(10, 1)->Plaatsingen = {"P0", std::to_string(INT_MAX - 3), std::to_string(INT_MAX - 3)};
  Tf_baov& b = Bouw();
  EXPECT_EQ(b.ClientBreedte, QWIDGETSIZE_MAX);
  EXPECT_EQ(b.ClientHoogte, QWIDGETSIZE_MAX);
}

// The point at INT_MIN is read first and must not become the starting value of the maximum. The
// second point decides: 300 + 3 = 303 wide, 200 + 3 = 203 high, and 303 + 5 = 308 for the client
// width.
TEST_F(BouwenHerstel, NegativeCoordinatesDoNotShrinkTheExtent) {
  SchrijfBaan([] {
    TFileLijn l;
    l.LijnNr = 1;
    l.X = INT_MIN;
    l.Y = INT_MIN;
    SchrijfLijn(l);
    l.X = 300;
    l.Y = 200;
    SchrijfLijn(l);
  });
  Tf_baov& b = Bouw();
  EXPECT_EQ(b.Breedte, 303);
  EXPECT_EQ(b.Hoogte, 203);
  EXPECT_EQ(b.ClientBreedte, 308);
}

// WSAV lines: "D" restores a turntable, "C" switches a switch on, both by
// element id; anything else leaves the diagram alone.
TEST_F(BouwenHerstel, SavedLinesRestoreTurntablesAndSwitchesByTheirId) {
  SchrijfBaan([] {
    // Addresses 40 to 42 are kept apart from ids 5 to 7, so a lookup by address instead of by id
    // would find nothing.
    SchrijfWiss(Wiss(5, "*", 40));
    SchrijfWiss(Wiss(6, "@", 41));
    SchrijfWiss(Wiss(7, "@", 42));
  });
  Tf_baov& b = Bouw();
  auto* schijf = Van<Wissels::TDraaischijf>(b).at(0);
  auto schakelaars = Van<Wissels::TSchakelaar>(b);
  ASSERT_EQ(schakelaars.size(), 2u);

  struct Geval {
    const char* soort;
    int32_t nummer, waarde2, stand;
    int keuze, doel;       // turntable afterwards
    bool aan6, aan7;       // switches afterwards
  };
  // The rows run on one diagram and build on each other, so their order matters. Row 1 sets the
  // turntable to choice 3 and target 7, which every later row must leave alone; row 3 switches 7
  // on, and it is still on when the last row adds 6. A "C" line switches on by being there: its
  // Stand is 0.
  const Geval gevallen[] = {
      {"D", 5, 3, 7, 3, 7, false, false},
      {"D", 99, 9, 9, 3, 7, false, false},  // no such turntable
      {"C", 7, 0, 0, 3, 7, false, true},
      {"C", 5, 0, 0, 3, 7, false, true},    // the turntable's id is no switch
      {"W", 6, 0, 1, 3, 7, false, true},    // a turnout line is not the diagram's
      {"C", 6, 0, 0, 3, 7, true, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::string(g.soort) + std::to_string(g.nummer));
    TFileWsav r;
    r.Soort = g.soort;
    r.Nummer = g.nummer;
    r.Waarde2 = g.waarde2;
    r.Stand = g.stand;
    b.HerstelStanden(r);
    EXPECT_EQ(schijf->GeefLaatsteKeuze(), g.keuze);
    EXPECT_EQ(schijf->DoelPositie, g.doel);
    EXPECT_EQ(schakelaars[0]->Aan, g.aan6);
    EXPECT_EQ(schakelaars[1]->Aan, g.aan7);
  }
}

TEST_F(BouwenHerstel, ANewColourProfileReachesEveryColouredElement) {
  SchrijfBaan([] {
    SchrijfWiss(Wiss(1, "BH"));
    SchrijfWiss(Wiss(2, "*", 3));
    SchrijfWiss(Wiss(3, "P"));
    TFileInbl m;
    m.InblID = 1;
    m.MidLeft = 50;
    m.MidTop = 50;
    SchrijfInbl(m);
    SchrijfHblk(Handpunt(1, 20, 20));
    SchrijfHblk(Handpunt(2, 40, 20));
  });
  Tf_baov& b = Bouw();
  auto* gekozen = static_cast<u_bnvar::THandPunt*>(b.ZoekHandPunt(2));
  gekozen->ZetGekozen(true);
  // Taken before the settings change, because the marker's side is compared with its old value
  // further down.
  const int kleineZijde = b.ZoekInBlok(1)->Zijde();

  // Eight different values, so that two colours swapped between elements cannot go unnoticed.
  ZetKleur("lv", 0x000011);
  ZetKleur("lr", 0x000022);
  ZetKleur("sib", 0x000033);
  ZetKleur("ba", 0x000044);
  ZetKleur("lpb", 0x000055);
  ZetKleur("lpv", 0x000066);
  ZetKleur("hpv", 0x000077);
  ZetKleur("hpb", 0x000088);
  // These two settings are applied by the same ZetKleuren() call. With both on 1 the buffer stop's
  // line is 3 thick, and the marker is visible and one larger than before.
  u_varia::KleurTl = 1;
  u_varia::BztPntZicht = 1;
  b.ZetKleuren();

  auto* stoot = Van<Wissels::TStootBlok>(b).at(0);
  EXPECT_EQ(stoot->Kleur, 0x000011u);
  EXPECT_EQ(stoot->LijnDikte, 3);
  auto* schijf = Van<Wissels::TDraaischijf>(b).at(0);
  EXPECT_EQ(schijf->Color, 0x000011u);
  EXPECT_EQ(schijf->backColor, 0x000022u);
  auto* pijl = Van<Wissels::TPijl>(b).at(0);
  EXPECT_EQ(pijl->PijlkleurBzt, 0x000055u);
  EXPECT_EQ(pijl->PijlkleurVrij, 0x000066u);
  u_f_baov::TInBlok* marker = b.ZoekInBlok(1);
  EXPECT_EQ(marker->ColorAkt(), 0x000033u);
  EXPECT_EQ(marker->ColorUit(), 0x000044u);
  EXPECT_TRUE(marker->Zichtbaar());
  EXPECT_EQ(marker->Zijde(), kleineZijde + 1);
  // The unchosen point takes "hpv" and the chosen one "hpb". Recolouring must look at the state of
  // the point and leave that state as it is.
  EXPECT_EQ(static_cast<u_bnvar::THandPunt*>(b.ZoekHandPunt(1))->Kleur, 0x000077u);
  EXPECT_EQ(gekozen->Kleur, 0x000088u);
  EXPECT_TRUE(gekozen->Gekozen);
}

TEST_F(BouwenHerstel, UncouplersGetTheEcosUncouplingTimeAndOthersTheTwoStepSetting) {
  SchrijfBaan([] {
    SchrijfWiss(Wiss(1, "O1", 5));
    SchrijfWiss(Wiss(2, "13", 6));
    SchrijfWiss(Wiss(3, "@", 7));
  });
  Tf_baov& b = Bouw();
  auto* ontkoppel = Van<Wissels::TOntkoppel>(b).at(0);
  auto* wissel = Van<Wissels::TWissel>(b).at(0);
  auto* schakelaar = Van<Wissels::TSchakelaar>(b).at(0);
  u_varia::EcosOntkoppel = 1750;
  u_varia::Wis2Stap = true;

  // With system 10 the uncoupler takes over the 1750. It stays out of the two-step setting even
  // though that is on, while the turnout and the switch follow it.
  u_varia::DigitaalSysteem = 10;
  b.ZetBekrachtiging();
  EXPECT_EQ(ontkoppel->StandaardTijd, 1750);
  EXPECT_FALSE(ontkoppel->OverslaanEersteStand);
  EXPECT_TRUE(wissel->OverslaanEersteStand);
  EXPECT_TRUE(schakelaar->OverslaanEersteStand);

  // EcosOntkoppel still holds 1750 here, so the 0 below shows that the digital system decides
  // whether the time is used.
  u_varia::DigitaalSysteem = 0;
  u_varia::Wis2Stap = false;
  b.ZetBekrachtiging();
  EXPECT_EQ(ontkoppel->StandaardTijd, 0);
  EXPECT_FALSE(wissel->OverslaanEersteStand);
}

TEST_F(BouwenHerstel, AResizeBringsAFrameBeyondTheTopLeftEdgeBack) {
  SchrijfBaan([] { SchrijfWiss(Wiss(1, "13", 1)); });
  Tf_baov& b = Bouw();
  // Qt holds back the resize event of a hidden widget until it is shown, so the window has to be
  // visible for the correction to run.
  b.show();
  b.move(-40, -30);
  // Based on the current size, so that the size really changes; setting the same size again would
  // send no resize event.
  b.resize(b.width() + 20, b.height() + 10);
  QApplication::processEvents();
  EXPECT_GE(b.x(), 0);
  EXPECT_GE(b.y(), 0);
}

TEST_F(BouwenHerstel, ClosingOnlyMinimisesTheDiagram) {
  SchrijfBaan([] { SchrijfWiss(Wiss(1, "13", 1)); });
  Tf_baov& b = Bouw();
  b.show();
  // close() returns false when the window refuses the close event. The window then stays in
  // existence, and with it the turnouts that mdi->Wissels points to.
  EXPECT_FALSE(b.close());
  EXPECT_TRUE(b.isMinimized());
  ASSERT_EQ(Van<Wissels::TWissel>(b).size(), 1u);
  EXPECT_EQ(mdi->Wissels.size(), 1u);
}

}  // namespace

namespace {

// A marker linked to its occupancy point shows the point's state; relinked
// or freed with the diagram, it hears nothing from the point any more.
TEST_F(BouwenHerstel, AMarkerFollowsTheOccupancyPointItIsLinkedTo) {
  SchrijfBaan([] {
    TFileInbl m;
    m.InblID = 3;
    m.MidLeft = 30;
    m.MidTop = 30;
    SchrijfInbl(m);
  });
  // Number and position in the list are the same, so point 5 is also the sixth entry.
  for (int i = 0; i < 40; ++i) {
    auto* p = new u_varrdn::TBezet();
    p->Nummer = i;
    mdi->Bezetmeldpunten.push_back(p);
  }
  Tf_baov& b = Bouw();
  u_f_baov::TInBlok* marker = b.ZoekInBlok(3);
  ASSERT_NE(marker, nullptr);
  u_varrdn::TBezet* punt = mdi->BezetVanNummer(5);
  u_varrdn::TBezet* ander = mdi->BezetVanNummer(6);
  ASSERT_NE(punt, nullptr);
  ASSERT_NE(ander, punt);

  // Linking works in both directions: the marker keeps the point and its number, and the point
  // adds the marker to the items it informs. That is why the changes below reach the marker at
  // once.
  b.KoppelInBlok(marker, 5);
  EXPECT_EQ(marker->Punt, punt);
  EXPECT_EQ(marker->Bezetmeldpunt, 5);
  EXPECT_TRUE(marker->toolTip().startsWith("Bezetmeldpunt: "));
  EXPECT_EQ(b.GeefInBlokNummers(5), "3");
  punt->VerwerkBezetWijziging(true);
  EXPECT_TRUE(marker->Bezet());
  punt->VerwerkBezetWijziging(false);
  EXPECT_FALSE(marker->Bezet());

  // Linking again must first take the marker off point 5. Otherwise it would follow two points,
  // and the next change of point 5 would mark it occupied.
  b.KoppelInBlok(marker, 6);
  punt->VerwerkBezetWijziging(true);
  EXPECT_FALSE(marker->Bezet());
  ander->VerwerkBezetWijziging(true);
  EXPECT_TRUE(marker->Bezet());
  EXPECT_FALSE(punt->HeeftBezetItems());
  EXPECT_TRUE(ander->HeeftBezetItems());

  // The diagram goes before the points: they must not call the marker.
  mdi->Baanoverzicht.reset();
  ander->VerwerkBezetWijziging(false);
  // An empty list proves that the marker took itself off the point when it was destroyed; an entry
  // left behind would point to freed memory.
  EXPECT_FALSE(ander->HeeftBezetItems());
}

}  // namespace

namespace {

TEST_F(BouwenHerstel, TheSignalTestReachesEverySignalAndEndsForAll) {
  SchrijfBaan([] {
    SchrijfWiss(Wiss(1, "S**R", 11));
    SchrijfWiss(Wiss(2, "S**L", 12));
    SchrijfWiss(Wiss(3, "13", 13));
  });
  Tf_baov& b = Bouw();
  auto seinen = Van<Wissels::TSein>(b);
  ASSERT_EQ(seinen.size(), 2u);
  // Different requested positions, so that the saved values show that each signal keeps its own.
  seinen[0]->GevraagdStand = 1;
  seinen[1]->GevraagdStand = 0;
  // Starting the test stores the requested position in Bewaard, since the test itself needs the
  // signal for other aspects.
  b.ZetSeinTest(true);
  for (Wissels::TSein* s : seinen) EXPECT_TRUE(s->IsInTest());
  EXPECT_EQ(seinen[0]->Bewaard, 1);
  EXPECT_EQ(seinen[1]->Bewaard, 0);
  b.ZetSeinTest(false);
  for (Wissels::TSein* s : seinen) EXPECT_FALSE(s->IsInTest());
}

}  // namespace
