// Hand routes on the live diagram: selecting by drag and drop, waiting until
// a route is free, push buttons, overlapping routes, the run-state lines and
// the popup.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <fstream>
#include <sstream>
#include <tuple>
#include <vector>

#include "baovhulp.h"
#include "u_lok.h"
#include "u_lok_centrale.h"
#include "u_lok_rij.h"
#include "u_loopstand.h"
#include "u_sleep.h"
#include "u_tick.h"

using namespace baovhulp;
using u_f_baov::THandPuntExtra;
using u_f_baov::THandWisselStr;
using u_f_baov::Tf_baov;

namespace {

// Three hand points 1, 2, 3 in the blocks 101, 102, 103. Route 1-2 sets
// turnout 10 diverging and lights line 5; route 1-3 sets turnout 10
// diverging too and turnout 11 diverging. Each route reserves the block of
// its far end.
class HandTest : public BaovTest {
 protected:
  // The order counts. The clock and the blocks are there before building, the route lines are read
  // once the points and turnouts exist, and the blocks of the routes are linked after the routes
  // themselves. The pointers s12, s13, w10 and w11 are looked up last, and the closing assertion
  // keeps a test from running without them.
  void SetUp() override {
    BaovTest::SetUp();
    // The longest press, in clock units, that still releases a route; the push button test tries
    // both sides of it.
    u_varia::HwstrMaxTijd = 5000;
    u_varia::HwstrGesel.clear();
    u_varia::HwstrBezet.clear();
    u_varia::HwstrVrij.clear();
    // Replaces the system clock by klok, so tests move time forward by adding to it instead of
    // waiting. The function refers to this fixture, which is why TearDown() has to take it out
    // again.
    u_tick::ZetSysteemTeller([this] { return klok; });
    b1 = Blok(101, 1);
    b2 = Blok(102, 2);
    b3 = Blok(103, 3);
    SchrijfBaan([] {
      SchrijfHblk(Handpunt(1, 10, 10));
      SchrijfHblk(Handpunt(2, 50, 10));
      SchrijfHblk(Handpunt(3, 90, 10));
      SchrijfWiss(Wiss(10, "13", 1));
      SchrijfWiss(Wiss(11, "13", 2));
      TFileLijn l;
      l.LijnNr = 5;
      SchrijfLijn(l);
      TFileHwis h;
      h.VanHblk = 1;
      h.NaarHblk = 2;
      h.BlokID = 102;
      SchrijfHwis(h);
      // The record is reused and still starts at point 1; only the far end and its block change.
      h.NaarHblk = 3;
      h.BlokID = 103;
      SchrijfHwis(h);
    });
    b = &Bouw();
    // Arguments are start, end, kind, turnout id, line number and position. Lines with the same
    // ends and kind add up to one route, so the first two together form 1-2.
    b->LeesHandStraatRegel(HandRegel(1, 2, 0, 10, 0, 1));
    b->LeesHandStraatRegel(HandRegel(1, 2, 0, 0, 5));
    // Negative point numbers mean the same points; the route is found below as 1-3.
    b->LeesHandStraatRegel(HandRegel(-1, -3, 0, 10, 0, 1));
    b->LeesHandStraatRegel(HandRegel(-1, -3, 0, 11, 0, 1));
    b->LeesHandStraatBlokken();
    p1 = Punt(1);
    p2 = Punt(2);
    p3 = Punt(3);
    b->ZetHandPuntBlok(p1, b1);
    b->ZetHandPuntBlok(p2, b2);
    b->ZetHandPuntBlok(p3, b3);
    s12 = b->ZoekHandStraat(1, 2, 0);
    s13 = b->ZoekHandStraat(1, 3, 0);
    w10 = b->ZoekWisselOpId(10);
    w11 = b->ZoekWisselOpId(11);
    ASSERT_TRUE(s12 && s13 && w10 && w11);
  }
  void TearDown() override {
    u_tick::ZetSysteemTeller({});
    BaovTest::TearDown();
  }

  // Gives null for an unknown number, as the lookup does; the cast itself checks nothing.
  THandPuntExtra* Punt(int n) { return static_cast<THandPuntExtra*>(b->ZoekHandPunt(n)); }
  // The waiting list is flat and holds pairs: entries 0 and 1 belong together, then 2 and 3. Hence
  // the step of two and the i + 1 bound, which also covers an empty list. Order counts: a pair
  // waiting as 1-2 is not found as 2-1.
  bool Wacht(THandPuntExtra* a, THandPuntExtra* c) const {
    const auto& w = b->HandPuntenWachtend;
    for (size_t i = 0; i + 1 < w.size(); i += 2)
      if (w[i] == a && w[i + 1] == c) return true;
    return false;
  }
  // The drag of a hand point as the diagram's drops see it.
  std::unique_ptr<QMimeData> Sleep(int nummer) {
    return u_sleep::MaakMime({u_sleep::TSleepBron::HandPunt, nummer});
  }
  bool Accepteert(THandPuntExtra* doel, const QMimeData* m) {
    QDragEnterEvent e(QPoint(2, 2), Qt::MoveAction, m, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(doel, &e);
    return e.isAccepted();
  }
  // Delivers the drop directly, without a drag enter before it, so a test can also drop where the
  // enter was refused.
  void LaatVallen(THandPuntExtra* doel, const QMimeData* m) {
    QDropEvent e(QPointF(2, 2), Qt::MoveAction, m, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(doel, &e);
  }

  uint32_t klok = 1000;
  Tf_baov* b = nullptr;
  u_varrdn::TBlok *b1 = nullptr, *b2 = nullptr, *b3 = nullptr;
  THandPuntExtra *p1 = nullptr, *p2 = nullptr, *p3 = nullptr;
  THandWisselStr *s12 = nullptr, *s13 = nullptr;
  Wissels::TWissel *w10 = nullptr, *w11 = nullptr;
  platform::BerichtVanger vanger;
};

TEST_F(HandTest, DroppingOnePointOnAnotherSetsTheRoute) {
  // The dragged point is the start and the one dropped on is the end. Setting 1-2 therefore
  // reserves block 102 (b2) and turnout 10, and leaves turnout 11 of the other route free.
  auto m = Sleep(1);
  ASSERT_TRUE(Accepteert(p2, m.get()));
  LaatVallen(p2, m.get());
  EXPECT_EQ(p1->HandStraat, s12);
  EXPECT_EQ(p2->HandStraat, s12);
  EXPECT_EQ(p1->Partner, p2);
  EXPECT_TRUE(p1->Gekozen && p2->Gekozen);
  EXPECT_TRUE(w10->Getbezet());
  EXPECT_EQ(w10->GeefStand(), 1);
  EXPECT_FALSE(w11->Getbezet());
  EXPECT_EQ(b->ZoekLijnen(5)->Toestand, 1);
  EXPECT_EQ(b2->Status, 1);
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

TEST_F(HandTest, DropsThatAreRefused) {
  p3->ZetGekozen(true);
  struct Geval {
    const char* naam;
    int bron;
    THandPuntExtra* doel;
  };
  // A source of 0 stands for dragging a block instead of a hand point, and 9 for a number that no
  // hand point has.
  const Geval gevallen[] = {
      {"onto itself", 1, p1},
      {"onto a chosen point", 1, p3},
      {"no route between them", 2, p3},
      {"not a hand point", 0, p2},
      {"a point that does not exist", 9, p2},
  };
  for (const Geval& g : gevallen) {
    auto m = g.bron ? Sleep(g.bron) : u_sleep::MaakMime({u_sleep::TSleepBron::Blok, 101});
    EXPECT_FALSE(Accepteert(g.doel, m.get())) << g.naam;
    // Dropped in spite of the refusal: the drop has to judge the drag again by itself and not
    // count on the enter having done so.
    LaatVallen(g.doel, m.get());
    EXPECT_EQ(g.doel->HandStraat, nullptr) << g.naam;
  }
  EXPECT_TRUE(b->HandPuntenWachtend.empty());
}

TEST_F(HandTest, ARouteOnlyForOneDirectionIsFoundOnlyThatWay) {
  // AB is the direction in which the route is stored, from 1 to 2. With BA off the same route must
  // not be found from 2 to 1, and the drag is refused for the same reason.
  s12->RichtingBA = false;
  EXPECT_EQ(b->ZoekVrijeHandStraat(p1, p2, false), s12);
  EXPECT_EQ(b->ZoekVrijeHandStraat(p2, p1, false), nullptr);
  auto m = Sleep(2);
  EXPECT_FALSE(Accepteert(p1, m.get()));
}

TEST_F(HandTest, ABusyRouteWaitsAndIsSetInTheCycleOnceFree) {
  w10->Setbezet(true);   // held by another route
  // With true as last argument the route is put on the waiting list without a question. The result
  // is false because nothing has been set yet; the points are already marked as chosen, but block
  // and route stay free.
  EXPECT_FALSE(b->KiesHandStraat(p1, p2, true));
  EXPECT_TRUE(Wacht(p1, p2));
  EXPECT_TRUE(p1->Wachtend && p2->Wachtend && p1->Gekozen && p2->Gekozen);
  EXPECT_EQ(p1->HandStraat, nullptr);
  EXPECT_EQ(b2->Status, 0);

  // A cycle in which the turnout is still held must leave the pair waiting.
  b->VerwerkWachtendeHandStraten();
  EXPECT_TRUE(Wacht(p1, p2));

  w10->Setbezet(false);
  b->VerwerkWachtendeHandStraten();
  EXPECT_TRUE(b->HandPuntenWachtend.empty());
  EXPECT_EQ(p1->HandStraat, s12);
  EXPECT_FALSE(p1->Wachtend || p2->Wachtend);
  EXPECT_TRUE(w10->Getbezet());
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

TEST_F(HandTest, TheOperatorIsAskedWhetherABusyRouteShouldWait) {
  w10->Setbezet(true);   // held by another route
  // The order of the answers matters: "no" must leave no pair behind, and the pair that "yes"
  // leaves is cancelled after the loop.
  for (int antwoord : {platform::mrNo, platform::mrYes}) {
    // Emptied in each round, so that the count of one message holds for this question alone.
    vanger.berichten.clear();
    vanger.antwoorden = {antwoord};
    EXPECT_FALSE(b->KiesHandStraat(p1, p2, false));
    ASSERT_EQ(vanger.berichten.size(), 1u);
    EXPECT_EQ(vanger.berichten[0].tekst,
              "De wisselstraat is niet vrij. Automatisch selecteren\nals alle wissels en/of blokken vrij zijn gekomen?");
    EXPECT_EQ(Wacht(p1, p2), antwoord == platform::mrYes);
  }
  // Releasing the point of a waiting pair cancels the pair.
  b->VrijgevenHandStraat(p2, nullptr, false);
  EXPECT_TRUE(b->HandPuntenWachtend.empty());
  EXPECT_FALSE(p1->Gekozen || p2->Gekozen || p1->Wachtend);
  EXPECT_EQ(p1->Partner, nullptr);
}

TEST_F(HandTest, ASecondRouteFromTheSameStartKeepsTheSharedTurnout) {
  ASSERT_TRUE(b->KiesHandStraat(p1, p2, true));
  // Turnout 10 is held by route 1-2, in the position route 1-3 wants: the
  // route set at the start point does not count against it.
  ASSERT_TRUE(b->KiesHandStraat(p1, p3, true));
  EXPECT_EQ(p1->HandStraat, s13);
  EXPECT_EQ(p3->HandStraat, s13);
  EXPECT_EQ(p1->Partner, p3);
  EXPECT_EQ(p2->HandStraat, nullptr);
  EXPECT_FALSE(p2->Gekozen);
  EXPECT_TRUE(w10->Getbezet());
  EXPECT_EQ(w10->GeefStand(), 1);
  EXPECT_TRUE(w11->Getbezet());
  EXPECT_EQ(b->ZoekLijnen(5)->Toestand, 0);
  EXPECT_EQ(b2->Status, 0);
  EXPECT_EQ(b3->Status, 1);

  // Released, nothing of either route stays held.
  b->VrijgevenHandStraat(p3, nullptr, false);
  EXPECT_FALSE(w10->Getbezet() || w11->Getbezet());
  EXPECT_EQ(b3->Status, 0);
  EXPECT_FALSE(p1->Gekozen || p3->Gekozen);
}

TEST_F(HandTest, ATurnoutInTheWrongPositionForAnotherRouteBlocksIt) {
  ASSERT_TRUE(b->KiesHandStraat(p1, p2, true));
  // Entry 0 is turnout 10, because its line was read first for this route. Route 1-2 holds it in
  // position 1, so the two routes now contradict each other.
  s13->Wissels[0]->Stand = 0;   // route 1-3 now wants turnout 10 straight
  // From point 3 the route set at point 1 is not the start's own.
  EXPECT_EQ(b->ZoekVrijeHandStraat(p3, p1, true), nullptr);
  EXPECT_FALSE(b->KiesHandStraat(p3, p1, true));
  EXPECT_TRUE(Wacht(p3, p1));
  EXPECT_EQ(p1->HandStraat, s12);
}

// A push button held for a time, then let go, on the point of a set route.
TEST_F(HandTest, APushButtonReleasesTheRouteOnlyWhenLetGoWithinTheMaximumTime) {
  struct Geval {
    uint32_t ms;
    bool vrijgegeven;
  };
  // The limit itself still counts as in time: 5000 releases, 5001 does not.
  for (const Geval g : {Geval{1000, true}, Geval{5000, true}, Geval{5001, false}, Geval{8000, false}}) {
    // Set again only after a case that released it; after a press that was too long the route is
    // still there.
    if (!p1->HandStraat) ASSERT_TRUE(b->KiesHandStraat(p1, p2, true));
    // Pressing alone changes nothing for the route. The decision falls on letting go, from the
    // difference between the two clock values.
    p2->ZetBezet(true);
    EXPECT_TRUE(p2->Gekozen);
    klok += g.ms;
    p2->ZetBezet(false);
    EXPECT_EQ(p1->HandStraat == nullptr, g.vrijgegeven) << g.ms;
    EXPECT_EQ(w10->Getbezet(), !g.vrijgegeven) << g.ms;
    EXPECT_TRUE(b->BezetteHandPunten.empty());
    EXPECT_EQ(p2->Gekozen, !g.vrijgegeven) << g.ms;
  }
}

TEST_F(HandTest, TwoPushButtonsPressedTogetherSelectTheRouteAndLettingGoKeepsIt) {
  p1->ZetBezet(true);
  klok += 200;
  p2->ZetBezet(true);
  EXPECT_EQ(p1->HandStraat, s12);
  EXPECT_TRUE(w10->Getbezet());
  // Point 1 is held for 500 and point 2 for 300, both short enough to release a route. The presses
  // that selected the route must not also undo it when they end.
  klok += 300;
  p1->ZetBezet(false);
  p2->ZetBezet(false);
  EXPECT_EQ(p1->HandStraat, s12);
  EXPECT_TRUE(w10->Getbezet());
}

TEST_F(HandTest, PushButtonsOfABusyRouteWaitAndPressingTheEndAgainCancels) {
  w10->Setbezet(true);
  p1->ZetBezet(true);
  p2->ZetBezet(true);
  EXPECT_TRUE(Wacht(p1, p2));
  EXPECT_EQ(b->BezetteHandPunten.size(), 2u);   // waiting points stay pressed
  p2->ZetBezet(false);
  // Pressing the end point of a waiting pair again withdraws the request, so both points lose
  // their waiting mark.
  p2->ZetBezet(true);
  EXPECT_TRUE(b->HandPuntenWachtend.empty());
  EXPECT_FALSE(p1->Wachtend || p2->Wachtend);
}

TEST_F(HandTest, TwoPressedStartCandidatesSelectNothing) {
  // With route 2-3 added and 1-2 closed both ways, points 1 and 2 are each a possible start for
  // point 3. As the choice is not clear, nothing is set and nothing is put on the waiting list
  // either.
  b->LeesHandStraatRegel(HandRegel(2, 3, 0, 11, 0, 1));
  s12->RichtingAB = s12->RichtingBA = false;   // 1 and 2 do not lead to each other
  p1->ZetBezet(true);
  p2->ZetBezet(true);
  p3->ZetBezet(true);
  EXPECT_EQ(p3->HandStraat, nullptr);
  EXPECT_TRUE(b->HandPuntenWachtend.empty());
  EXPECT_FALSE(w11->Getbezet());
  // Three buttons held: letting go releases nothing and frees the points.
  for (THandPuntExtra* p : {p1, p2, p3}) p->ZetBezet(false);
  EXPECT_TRUE(b->BezetteHandPunten.empty());
  EXPECT_FALSE(p1->Gekozen || p2->Gekozen || p3->Gekozen);
}

TEST_F(HandTest, SignalsOpenForTheDirectionAndCloseByPointOrAll) {
  auto* sein = new Wissels::TSein(b);
  auto* ander = new Wissels::TSein(b);
  // Signals are kept per direction, each with its number as text. The list for AB is used because
  // the route is set from 1 to 2.
  s12->SeinenAB = std::make_unique<std::vector<THandWisselStr::TSeinRegel>>();
  s12->SeinenAB->push_back({"7", sein});
  s12->SeinenAB->push_back({"8", ander});
  ASSERT_TRUE(b->KiesHandStraat(p1, p2, true));
  EXPECT_EQ(s12->LaatsteRichting, 1);
  // Closing by the number of one signal ends the direction of the whole route, so LaatsteRichting
  // goes back to 0.
  EXPECT_TRUE(b->ReleaseSein(7));
  EXPECT_EQ(s12->LaatsteRichting, 0);
  EXPECT_FALSE(b->ReleaseSein(8));   // the route's signals count as closed now
  // Choosing the route that is already set opens its signals again, which the popup check below
  // needs.
  ASSERT_TRUE(b->KiesHandStraat(p1, p2, true));
  // The popup is prepared for one point first; the menu action then works on the route of that
  // point.
  b->pop_handstraatPopup(p1);
  EXPECT_TRUE(b->mi_hwSein->isEnabled());
  b->mi_hwSein->trigger();
  EXPECT_EQ(s12->LaatsteRichting, 0);
  delete sein;
  delete ander;
}

TEST_F(HandTest, PopupItemsFollowThePoint) {
  b->pop_handstraatPopup(p3);
  EXPECT_FALSE(b->mi_hwVrijgeven->isVisible());
  ASSERT_TRUE(b->KiesHandStraat(p1, p2, true));
  b->pop_handstraatPopup(p2);
  EXPECT_TRUE(b->mi_hwVrijgeven->isVisible());
  EXPECT_FALSE(b->mi_hwLok->isEnabled());
  // Started from the end point, but the whole route goes: the start point and turnout 10 are free
  // as well.
  b->mi_hwVrijgeven->trigger();
  EXPECT_EQ(p1->HandStraat, nullptr);
  EXPECT_FALSE(w10->Getbezet());
}

// Adds reading the saved state back from disk, so that tests compare what was really written and
// not what the diagram still holds in memory.
class HandStand : public HandTest {
 protected:
  // The BSAV lines of save.txt in the database folder.
  std::vector<u_varfilbaan::TFileBsav> LeesRegels() {
    // Receives each line through the restore interface and only collects it, so reading changes
    // nothing in the diagram.
    struct Lezer : u_varfilbaan::TStandHersteller {
      std::vector<u_varfilbaan::TFileBsav> regels;
      void HerstelBsav(const u_varfilbaan::TFileBsav& r) override { regels.push_back(r); }
    } lezer;
    u_varfilbaan::LeesStand(lezer, false, Map());
    return lezer.regels;
  }
};

TEST_F(HandStand, SetRoutesAreWrittenReleasedOnlyOnRequestAndSetAgain) {
  u_lok::TLokRij* lok = u_lok::MaakLokRij();
  lok->LokId = 42;
  // The saved line holds only the id 42. Restoring has to find the locomotive in this list to link
  // it to the route again.
  mdi->LokRijen.push_back(lok);
  ASSERT_TRUE(b->KiesHandStraat(p3, p1, true));   // set from 3 to 1
  s13->Lok = lok;

  u_varfilbaan::OpenSave(1, "save.new", Map());
  std::vector<Wissels::TWissel*> vrij;
  // With true the routes are released after writing, and the turnouts that come free, 10 and 11,
  // are added to vrij.
  b->BewaarHandStraten(&vrij, true);
  // Lines go to save.new until this call; LeesRegels() must come after it, since it reads
  // save.txt.
  u_varfilbaan::BevestigSave();
  EXPECT_EQ(p1->HandStraat, nullptr);
  EXPECT_FALSE(w10->Getbezet() || w11->Getbezet());
  EXPECT_EQ(vrij.size(), 2u);

  const std::vector<u_varfilbaan::TFileBsav> regels = LeesRegels();
  ASSERT_EQ(regels.size(), 1u);
  EXPECT_EQ(regels[0].BlokId, 0);
  EXPECT_EQ(regels[0].HandVan, 1);    // the end point
  EXPECT_EQ(regels[0].HandNaar, 3);   // the start point
  EXPECT_EQ(regels[0].HandSoort, 0);
  EXPECT_EQ(regels[0].HandLok, 42);

  b->HerstelHandStraat(regels[0]);
  EXPECT_EQ(p1->HandStraat, s13);
  EXPECT_EQ(s13->Lok, lok);
  EXPECT_TRUE(w10->Getbezet() && w11->Getbezet());
  EXPECT_EQ(s13->LaatsteRichting, 1);

  // A line of a route that does not exist sets nothing.
  u_varfilbaan::TFileBsav r = regels[0];
  // The ends still match route 1-3, but kind 3 does not exist between them, so kind must take part
  // in the search.
  r.HandSoort = 3;
  // Releases the route first; otherwise point 1 would still have the route of the earlier restore
  // and the last check would say nothing.
  b->VrijgevenHandStraatStil(s13);
  b->HerstelHandStraat(r);
  EXPECT_EQ(p1->HandStraat, nullptr);
}

TEST_F(HandStand, TheStateWriterOfTheMainWindowLeavesRoutesSet) {
  // The same writer serves a back-up of a running layout: it must not free
  // the routes it writes.
  u_varia::DatabaseGeldig = true;
  mdi->Loopstand().DatabaseHersteld = true;   // the tables and braking data stay as they are
  ASSERT_TRUE(b->KiesHandStraat(p1, p2, true));
  mdi->Loopstand().BewaarStand();
  EXPECT_EQ(p1->HandStraat, s12);
  EXPECT_TRUE(w10->Getbezet());
  EXPECT_EQ(b2->Status, 1);
  const std::vector<u_varfilbaan::TFileBsav> regels = LeesRegels();
  ASSERT_EQ(regels.size(), 1u) << vanger.Teksten();
  // End point first, then start point, as in the test above: the route was set from 1 to 2 and is
  // stored as 2, 1.
  EXPECT_EQ(regels[0].HandVan, 2);
  EXPECT_EQ(regels[0].HandNaar, 1);
  u_varia::DatabaseGeldig = false;
}

TEST_F(HandTest, TheOccupancyPointOfAHandPointWorksItAsAPushButton) {
  u_varrdn::TBezet punt;
  mdi->Baanoverzicht->KoppelHandPunt(p2, &punt);
  ASSERT_TRUE(b->KiesHandStraat(p1, p2, true));
  punt.VerwerkBezetWijziging(true);
  // Well within the 5000 allowed, so the change of the occupancy point counts as a short press and
  // releases the route.
  klok += 100;
  punt.VerwerkBezetWijziging(false);
  EXPECT_EQ(p1->HandStraat, nullptr);
}

TEST_F(HandTest, ARecordForAMissingEndPointLeavesOtherRoutesAlone) {
  const size_t voor = s12->Wissels.size();
  b->LeesHandStraatRegel(HandRegel(1, 8, 0, 11, 0, 1));   // point 8 does not exist
  // Shares end point 2 with route 1-2. Its turnout must not be added to that route because half of
  // the numbers match.
  b->LeesHandStraatRegel(HandRegel(8, 2, 0, 11, 0, 1));
  EXPECT_EQ(s12->Wissels.size(), voor);
  EXPECT_EQ(b->HandStraten.size(), 2u);
  EXPECT_FALSE(b->BestaatHandStraat(1, 8));
  // The order of the points does not matter for this question: route 1-2 is also found as 2-1.
  EXPECT_TRUE(b->BestaatHandStraat(2, 1));
}

TEST_F(HandTest, ALocomotiveThatLeftTheRunRecordsIsNotPutBack) {
  // Owned by the test, because it is taken out of the main window's list below while its fields
  // are still read afterwards.
  auto lok = std::unique_ptr<u_lok::TLokRij>(u_lok::MaakLokRij());
  mdi->LokRijen.push_back(lok.get());
  ASSERT_TRUE(b->KiesHandStraat(p1, p2, true));
  s12->Lok = lok.get();
  s12->LokBlok = b2;
  // The route still points to the locomotive, but it is no longer listed. Releasing must drop that
  // pointer and neither give the locomotive a current block nor place it in b2.
  mdi->LokRijen.clear();
  b->VrijgevenHandStraat(p1, nullptr, true);
  EXPECT_EQ(p1->HandStraat, nullptr);
  EXPECT_EQ(s12->Lok, nullptr);
  EXPECT_EQ(lok->HuidigBlok, nullptr);
  EXPECT_EQ(b2->Lok, nullptr);
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

// DINAMO: the block cards of a set route are linked to the station pair by
// pair, with the direction flag where the groups differ.
TEST_F(HandTest, BlockCardsOfARouteAreLinkedPairByPair) {
  struct Koppelingen : u_lok::TCentraleDiensten {
    std::vector<std::tuple<int, int, bool>> links;
    void DinKoppelBlokkaart(uint16_t Van, uint16_t Naar, bool Gewijzigd) override {
      links.emplace_back(Van, Naar, Gewijzigd);
    }
  } centrale;
  u_lok::ZetCentraleDiensten(&centrale);
  b->StuurBlokkaartRichtingen({{3, false}});
  EXPECT_TRUE(centrale.links.empty()) << "one card links nothing";
  // Cards 3 and 4 have equal flags, so their link gets false; 4 and 7 differ and get true. The
  // negative number is no card and adds no third link.
  b->StuurBlokkaartRichtingen({{3, false}, {4, false}, {7, true}, {-1, true}});
  // The program keeps only a pointer to the local object, so it is cleared before that object goes
  // out of scope.
  u_lok::ZetCentraleDiensten(nullptr);
  const std::vector<std::tuple<int, int, bool>> verwacht = {{3, 4, false}, {4, 7, true}};
  EXPECT_EQ(centrale.links, verwacht);
}

TEST_F(HandTest, TeardownReleasesTheRoutesAndForgetsWaitingPairs) {
  ASSERT_TRUE(b->KiesHandStraat(p1, p2, true));
  b->KiesHandStraat(p3, p1, true);   // turnout 10 is held by route 1-2: waits
  ASSERT_TRUE(b->HeeftWachtendeHandStraten());
  // Both parts are needed: releasing route 1-2 frees turnout 10, and a pair left waiting could
  // then be set by the next cycle.
  b->VrijgevenAlleHandStraten();
  EXPECT_EQ(p1->HandStraat, nullptr);
  EXPECT_FALSE(w10->Getbezet());
  EXPECT_FALSE(b->HeeftWachtendeHandStraten());
  EXPECT_FALSE(p1->Gekozen || p2->Gekozen || p3->Gekozen);
}

}  // namespace
