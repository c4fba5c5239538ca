// The manual train routes window on the ring database. The track diagram's
// hand routes are given by the test: points 1-2, 2-3 and 3-5 are joined.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <set>

#include "../app/ringmodel.h"
#include "tabelmdi.h"
#include "u_f_hatr.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "u_vensterfabriek.h"
#include "veilig.h"

using u_f_hatr::THatrDetail;
using u_f_hatr::Tf_hatr;
namespace ci = u_f_childini;

namespace {

// The fixture holds one window at a time in w: Maak replaces it, Punten and NieuweRoute fill it
// and Verwerk commits it. gemarkeerd_ and rijwindows_ record the calls the window makes to the
// outside, so the highlight and the refresh can be checked without a diagram or a driving window.
class HandRoutes : public testhulp::RingModelTest<TabelMdi> {
 protected:
  void SetUp() override {
    RingModelTest::SetUp();
    // A fatal failure in the base SetUp leaves only that function, so it is tested here before mdi
    // is used.
    if (HasFatalFailure()) return;
    rijwindows_ = 0;
    // The opener captures this, so TearDown must replace it by an empty one before the fixture is
    // gone.
    u_vensterfabriek::RegistreerOpener("vul_handroutes", [this](u_f_mdi::Tf_mdi&) { ++rijwindows_; });
    mdi->BouwNamenLijsten(true);
    Maak();
  }
  void TearDown() override {
    // The forced write error is shared by the whole program and would otherwise reach the next
    // test.
    platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
    Weg();
    u_vensterfabriek::RegistreerOpener("vul_handroutes", {});
    RingModelTest::TearDown();
  }
  void Weg() {
    if (!w) return;
    // A test may end in the middle of an edit. The status is assigned, not set by ZetStatus, so no
    // status handling runs while the window is being closed.
    w->Gereed = true;
    w->Status = ci::kStatusBladeren;
    w->VoorVrijgeven();
    // w is a QPointer and turns null here, so a second call of Weg returns at once.
    delete w.data();
  }
  void Maak() {
    Weg();
    w = new Tf_hatr(mdi.get(), nullptr);
    w->BestaatHandStraat = [](int32_t a, int32_t b) {
      static const std::set<std::pair<int, int>> straten {{1, 2}, {2, 3}, {3, 5}};
      // The pair is put in ascending order, so a route counts in both directions: 3 to 2 is looked
      // up as {2, 3}.
      return straten.count({std::min(a, b), std::max(a, b)}) > 0;
    };
    w->MarkeerHandPunt = [this](int32_t n) { gemarkeerd_ = n; };
    w->ZetLijst(u_varfil::LijstHatr.get());
    w->Toon();
    QApplication::processEvents();
  }
  // Commits the fields. Earlier messages are cleared first, so a test reads only those of this
  // commit; a refusal shows as a status other than browsing.
  bool Verwerk() {
    vanger.berichten.clear();
    w->ZetStatus(ci::kStatusVerwerken);
    return w->Status == ci::kStatusBladeren;
  }
  void Punten(std::initializer_list<int> Nummers) {
    // Each round must really remove a line or the loop does not end, so call this only while the
    // record is being edited.
    while (w->lst_punten->count() > 0) {
      w->lst_punten->setCurrentRow(0);
      w->pop_punt_deleteClick();
    }
    for (int n : Nummers) w->lst_puntenDragDrop(n);
  }
  // A committed route along 1, 2, 3.
  u_varfil::TFileHatr* NieuweRoute() {
    w->ZetStatus(ci::kStatusNieuw);
    w->edi_omschrijving->setText("Haven");
    Punten({1, 2, 3});
    if (!Verwerk()) {
      // The ASSERT macros cannot be used in a function that returns a value, so callers must test
      // for nullptr themselves.
      ADD_FAILURE() << vanger.Teksten();
      return nullptr;
    }
    return w->Route();
  }
  QPointer<Tf_hatr> w;
  int gemarkeerd_ = -1;
  int rijwindows_ = 0;
};

}  // namespace

TEST(HandRoutePunten, TextReadAndWritten) {
  // Each row is checked both ways. A point is its number, \x1c and its command; \x1b stands
  // between points and not after the last.
  struct Geval {
    std::string tekst;
    std::vector<THatrDetail> punten;
  } gevallen[] = {
      {"", {}},
      {"4\x1c", {{4, ""}}},
      {"4\x1c\x1b" "7\x1c" "Fluit\x1b" "9\x1c", {{4, ""}, {7, "Fluit"}, {9, ""}}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.tekst);
    EXPECT_EQ(u_f_hatr::LeesPunten(g.tekst), g.punten);
    EXPECT_EQ(u_f_hatr::GeefPunten(g.punten), g.tekst);
  }
  // A separator typed into a command cannot split the entry.
  EXPECT_EQ(u_f_hatr::GeefPunten({{1, ""}, {2, "a\x1b" "b\tc"}}), "1\x1c\x1b" "2\x1c" "a b c");
}

TEST_F(HandRoutes, CommitChecksInTheirOrder) {
  w->ZetStatus(ci::kStatusNieuw);
  EXPECT_TRUE(w->chk_verwijderhandregelaar->isChecked());
  // Each step repairs the error of the step before, so its message proves the next check was
  // reached. The field pointers are taken once, so no step may replace the window.
  struct Stap {
    const char* naam;
    std::function<void()> zet;
    const char* melding;
    QWidget* veld;
  } stappen[] = {
      {"no name", [&] { w->edi_omschrijving->setText("   "); }, "Ingave omschrijving verplicht!", w->edi_omschrijving},
      {"two points",
       [&] {
         w->edi_omschrijving->setText("Haven");
         Punten({1, 2});
       },
       "Er moeten minimaal 3 punten zijn opgegeven!", w->lst_punten},
      {"no hand route from 2 to 5", [&] { Punten({1, 2, 5}); },
       "Er is tussen het vorige en huidige punt geen handmatige wisselstraat gedefinieerd!", w->lst_punten},
  };
  for (const Stap& s : stappen) {
    SCOPED_TRACE(s.naam);
    s.zet();
    EXPECT_FALSE(Verwerk());
    EXPECT_EQ(w->Status, ci::kStatusNieuw);
    ASSERT_FALSE(vanger.berichten.empty());
    EXPECT_EQ(vanger.berichten.back().tekst, s.melding);
    EXPECT_EQ(w->focusWidget(), s.veld);
  }
  // The point without a route from its predecessor is selected and lit.
  EXPECT_EQ(w->lst_punten->currentRow(), 2);
  EXPECT_EQ(gemarkeerd_, 5);
  Punten({1, 2, 3, 5});
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  EXPECT_EQ(w->Route()->punten, "1\x1c\x1b" "2\x1c\x1b" "3\x1c\x1b" "5\x1c");
  EXPECT_EQ(w->Route()->vannaar, "");  // "N.v.t."
  EXPECT_EQ(gemarkeerd_, 0);            // the highlight is cleared
  EXPECT_EQ(rijwindows_, 1);            // the driving windows offer it at once
}

TEST_F(HandRoutes, CommandsOnlyAfterTheFirstPointAndTheyMoveWithTheirPoint) {
  w->ZetStatus(ci::kStatusNieuw);
  w->edi_omschrijving->setText("Haven");
  Punten({1, 2, 3});
  w->lst_punten->setCurrentRow(0);
  EXPECT_EQ(gemarkeerd_, 1);
  EXPECT_FALSE(w->edi_opdracht->isEnabled());
  w->lst_punten->setCurrentRow(2);
  ASSERT_TRUE(w->edi_opdracht->isEnabled());
  w->edi_opdracht->setText("Fluit");
  // setText does not emit textEdited, so the handler is called directly, as after typing.
  w->edi_opdrachtChange();
  // A line dragged within the list keeps its command and is selected.
  w->VerplaatsPunt(2, 1);
  EXPECT_EQ(w->lst_punten->currentRow(), 1);
  EXPECT_EQ(w->edi_opdracht->text(), "Fluit");
  EXPECT_EQ(w->Punten(), (std::vector<THatrDetail>{{1, ""}, {3, "Fluit"}, {2, ""}}));
  // Delete selects the line now at its place, or the last.
  w->pop_punt_deleteClick();
  // Deleting row 1 (point 3) moves point 2 up into row 1, which stays selected.
  EXPECT_EQ(w->lst_punten->currentRow(), 1);
  EXPECT_EQ(w->Punten(), (std::vector<THatrDetail>{{1, ""}, {2, ""}}));
  w->pop_punt_deleteClick();
  EXPECT_EQ(w->lst_punten->currentRow(), 0);
  w->ZetStatus(ci::kStatusAnnuleren);
}

TEST_F(HandRoutes, StoredReadBackAndTheStartPairKeptOverARefill) {
  ASSERT_FALSE(mdi->VanNaarLijst.empty());
  // The key is copied as text, since the list it comes from is rebuilt further on.
  const std::string sleutel = mdi->VanNaarLijst.front().rec->sleutel;
  u_varfil::TFileHatr* r = NieuweRoute();
  ASSERT_NE(r, nullptr);
  w->ZetStatus(ci::kStatusWijzigen);
  // Index 0 is "N.v.t.", so index 1 is the front pair whose key was copied above.
  w->cmb_vannaar->setCurrentIndex(1);
  w->chk_vrij->setChecked(true);
  w->fed_geluid->setText("kies.wav");
  w->lst_punten->setCurrentRow(1);
  w->edi_opdracht->setText("Stop");
  w->edi_opdrachtChange();
  // The main window rebuilds its block pairs while the record is edited.
  mdi->BouwNamenLijsten(true);
  QEvent bijgewerkt(static_cast<QEvent::Type>(u_f_mdi::Tf_mdi::WM_NamenLijstenBijgewerkt));
  // sendEvent returns after the event is handled, so the event may live on the stack and the
  // refill is complete here.
  QCoreApplication::sendEvent(w, &bijgewerkt);
  EXPECT_EQ(w->cmb_vannaar->currentIndex(), 1);
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();

  // After this only g, read back from disk, is checked; r belongs to the list that is closed here.
  u_varfil::SluitAlleFiles();
  u_varfil::LeesAlleFiles();
  ASSERT_EQ(u_varfil::LijstHatr->Count(), 1);
  const u_varfil::TFileHatr* g = u_varfil::LijstHatr->Records(0);
  EXPECT_EQ(g->omschrijving, "Haven");
  EXPECT_EQ(g->vannaar, sleutel);
  EXPECT_TRUE(g->vrij);
  EXPECT_TRUE(g->verwijderhandregelaar);
  EXPECT_EQ(g->geluid, "kies.wav");
  EXPECT_EQ(u_f_hatr::LeesPunten(g->punten), (std::vector<THatrDetail>{{1, ""}, {2, "Stop"}, {3, ""}}));
}

TEST_F(HandRoutes, AFailedWriteKeepsTheStoredValuesAndStaysInEdit) {
  u_varfil::TFileHatr* r = NieuweRoute();
  ASSERT_NE(r, nullptr);
  w->ZetStatus(ci::kStatusWijzigen);
  w->edi_omschrijving->setText("Kolen");
  platform::ForceerSchrijfFout(platform::SchrijfStap::Openen);
  w->ZetStatus(ci::kStatusVerwerken);
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  EXPECT_EQ(w->Status, ci::kStatusWijzigen);
  EXPECT_EQ(r->omschrijving, "Haven");
  // The 1 comes from creating the route; the failed write adds no refresh.
  EXPECT_EQ(rijwindows_, 1);
  w->ZetStatus(ci::kStatusAnnuleren);
  EXPECT_EQ(w->edi_omschrijving->text(), "Haven");
}

TEST_F(HandRoutes, DeletingLetsTheLocoOnTheRouteGoFirst) {
  u_varfil::TFileHatr* r = NieuweRoute();
  ASSERT_NE(r, nullptr);
  Arend()->Handroute = r;
  platform::ForceerSchrijfFout(platform::SchrijfStap::Openen);
  w->ZetStatus(ci::kStatusVerwijderen);
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  EXPECT_EQ(u_varfil::LijstHatr->Count(), 1);
  EXPECT_EQ(Arend()->Handroute, r);
  // The record is looked up again before the second attempt, so the deletion surely concerns this
  // route.
  w->ZoekRecord(r->id);
  w->ZetStatus(ci::kStatusVerwijderen);
  EXPECT_EQ(u_varfil::LijstHatr->Count(), 0);
  EXPECT_EQ(Arend()->Handroute, nullptr);
  // One refresh for the creation and one for the deletion that succeeded; the failed one gives
  // none.
  EXPECT_EQ(rijwindows_, 2);
}
