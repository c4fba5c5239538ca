// The priority window over the main window's active locomotives: the ring
// database's "Arend" and three more run records A, B and C of the test.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QApplication>

#include "../app/ringmodel.h"
#include "sleephulp.h"
#include "ansi.h"
#include "tabelmdi.h"
#include "u_f_volg.h"
#include "U_basis.h"
#include "mappen.h"
#include "tijdelijkemap.h"
#include "u_f_inst.h"
#include "u_f_insg.h"
#include "u_lok_automatisch.h"
#include "u_vensterfabriek.h"
#include "u_lok_rij.h"
#include "u_varfil.h"

using u_f_volg::Tf_volg;

namespace {

class VoorrangVenster : public testhulp::RingModelTest<TabelMdi> {
 protected:
  void SetUp() override {
    RingModelTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* naam : {"A", "B", "C"}) {
      extra.push_back(std::make_unique<u_lok::TLokRij>());
      extra.back()->Naam = naam;
      extra.back()->Treintype = u_varfil::ZoekRecord(1, u_varfil::LijstType);
    }
    // A, B, C, then Arend.
    mdi->LokRijen.insert(mdi->LokRijen.begin(), {A(), B(), C()});
    w = new Tf_volg(nullptr, mdi.get());
  }
  void TearDown() override {
    delete w.data();
    if (mdi) LaatExtraGaan();
    u_varia::VoorrangTreintype.clear();
    u_varia::VoorrangType = 1;
    RingModelTest::TearDown();
  }
  // The test's own run records leave the main window's lists.
  void LaatExtraGaan() {
    for (auto& r : extra) {
      auto weg = [&](std::vector<u_lok::TLokRij*>& l) { l.erase(std::remove(l.begin(), l.end(), r.get()), l.end()); };
      weg(mdi->LokRijen);
      weg(mdi->VerhoogdeVoorrang);
    }
  }
  u_lok::TLokRij* A() { return extra[0].get(); }
  u_lok::TLokRij* B() { return extra[1].get(); }
  u_lok::TLokRij* C() { return extra[2].get(); }
  std::vector<std::string> Regels(QListWidget* l) {
    std::vector<std::string> uit;
    for (int i = 0; i < l->count(); ++i) {
      const std::string t = platform::NaarAnsi(l->item(i)->text());
      uit.push_back(t.substr(0, t.find(' ')));
    }
    return uit;
  }
  std::vector<std::unique_ptr<u_lok::TLokRij>> extra;
  QPointer<Tf_volg> w;
};

}  // namespace

// The window watches the main window's messages; the main window may go
// first (the program closing) while the window still watches.
TEST_F(VoorrangVenster, TheMainWindowMayGoBeforeTheWindow) {
  LaatExtraGaan();
  mdi.reset();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->lst_lokos->count(), 4);
}

TEST_F(VoorrangVenster, ApplyingCountsOnlyTheLocomotivesStillActive) {
  EXPECT_EQ(Regels(w->lst_lokos), (std::vector<std::string>{"A", "B", "C", "Arend"}));
  EXPECT_FALSE(w->but_oke->isEnabled());
  // A, B, C arranged as B, C, A; then B leaves running behind the window's back.
  w->Verplaats(w->lst_lokos, 0, 2);
  EXPECT_TRUE(w->but_oke->isEnabled());
  mdi->LokRijen.erase(std::find(mdi->LokRijen.begin(), mdi->LokRijen.end(), B()));
  w->Verwerk();
  EXPECT_EQ(mdi->LokRijen, (std::vector<u_lok::TLokRij*>{C(), A(), Arend()}));
  EXPECT_FALSE(w->but_oke->isEnabled());
}

TEST_F(VoorrangVenster, ALocomotiveLeavingRunningLeavesBothLists) {
  mdi->VerhoogdeVoorrang = {A(), B()};
  w->Vernieuw();
  ASSERT_EQ(Regels(w->lst_voorrang), (std::vector<std::string>{"A", "B"}));
  // B goes out of running: the main window forgets it and the window is told.
  mdi->LokRijen.erase(std::find(mdi->LokRijen.begin(), mdi->LokRijen.end(), B()));
  mdi->Model().VergeetLokRij(B());
  QCoreApplication::processEvents();
  EXPECT_EQ(Regels(w->lst_lokos), (std::vector<std::string>{"A", "C", "Arend"}));
  EXPECT_EQ(Regels(w->lst_voorrang), (std::vector<std::string>{"A"}));
  EXPECT_EQ(mdi->VerhoogdeVoorrang, (std::vector<u_lok::TLokRij*>{A()}));
}

// Open in the main window's area, the window follows the raised-priority
// list whoever changes it: the main window (an action, a driving window's
// "Geef locomotief hoogste voorrang"), the engine once a train has moved on,
// and "Opheffen extra voorrang", which reports each locomotive.
TEST_F(VoorrangVenster, InTheMainAreaItFollowsEveryChangeOfTheRaisedPriority) {
  delete w.data();
  mdi->MaakMdiArea();
  w = new Tf_volg(mdi->MdiArea, mdi.get());
  ASSERT_EQ(mdi->ZoekKindWindow("f_volg"), w.data());
  using Regelset = std::vector<std::string>;

  mdi->Model().ZetVerhoogdeVoorrang(A(), false);
  EXPECT_EQ(Regels(w->lst_voorrang), Regelset{"A"});
  mdi->Model().ZetVerhoogdeVoorrang(B(), true);
  EXPECT_EQ(Regels(w->lst_voorrang), (Regelset{"B", "A"}));
  mdi->Model().ZetVerhoogdeVoorrang(A(), true);  // already in the list: to the front
  EXPECT_EQ(Regels(w->lst_voorrang), (Regelset{"A", "B"}));

  u_lok::VerwijderUitVoorrang(B());
  EXPECT_EQ(Regels(w->lst_voorrang), Regelset{"A"});

  mdi->VerhoogdeVoorrang.erase(mdi->VerhoogdeVoorrang.begin());
  mdi->Model().MaakVoorrangMelding(A(), "uit");
  EXPECT_TRUE(Regels(w->lst_voorrang).empty());
  EXPECT_FALSE(w->but_clearvoorall->isEnabled());
}

// "Records te&llen" of the global settings shows the counts in the list
// captions of an open priority window at once.
TEST_F(VoorrangVenster, TheCountSettingReachesTheCaptionsAtOnce) {
  testhulp::TijdelijkeMap data;
  platform::ZetGebruikersDataMap(data.Pad());
  // The global settings name the database that is open.
  U_basis::SchrijfInstelling("Alg", "basisdir", u_varia::BasisDir);
  U_basis::SchrijfInstelling("Alg", "dbnaam", u_varia::DatabaseNaam);
  u_f_inst::RegistreerInstellingen();
  const bool recCount = u_varia::RecCount;
  u_varia::RecCount = false;
  // The settings are read again as at a start, run records included: only
  // the database's own take part.
  LaatExtraGaan();
  delete w.data();
  mdi->MaakMdiArea();
  w = new Tf_volg(mdi->MdiArea, mdi.get());
  ASSERT_EQ(platform::NaarAnsi(w->lbl_lokos->text()), "&Actieve locomotieven");

  bool gezien = false;
  QTimer::singleShot(0, [&] {
    auto* d = dynamic_cast<u_f_insg::Tf_insg*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    gezien = true;
    d->Vink("reccount")->setChecked(true);
    d->but_okeClick();
  });
  mdi->ma_insgClick();
  EXPECT_TRUE(gezien);
  EXPECT_TRUE(u_varia::RecCount);
  QCoreApplication::processEvents();
  ASSERT_EQ(w->lst_lokos->count(), 1);  // Arend
  EXPECT_EQ(platform::NaarAnsi(w->lbl_lokos->text()), "&Actieve locomotieven(1)");
  EXPECT_EQ(platform::NaarAnsi(w->lbl_type->text()), "&Aanwezige treintypes(" + std::to_string(w->lst_type->count()) + ")");
  u_varia::RecCount = recCount;
  platform::ZetGebruikersDataMap("");
}

TEST_F(VoorrangVenster, SortingByTrainTypeAndTheOrderSetting) {
  EXPECT_FALSE(w->chk_sortoptype->isChecked());  // no train-type order
  EXPECT_FALSE(w->lst_type->isEnabled());
  EXPECT_FALSE(w->but_sorteer->isEnabled());

  u_varfil::TFileType* goederen = u_varfil::LeesType("");
  goederen->omschrijving = "Goederen";
  B()->Treintype = goederen;
  u_varia::VoorrangTreintype = std::to_string(goederen->id) + ",1";
  w->Vernieuw();
  EXPECT_TRUE(w->chk_sortoptype->isChecked());
  ASSERT_EQ(w->lst_type->count(), 2);
  EXPECT_EQ(platform::NaarAnsi(w->lst_type->item(0)->text()), "Goederen");
  w->but_sorteerClick();
  EXPECT_EQ(Regels(w->lst_lokos), (std::vector<std::string>{"B", "A", "C", "Arend"}));
  EXPECT_TRUE(w->but_oke->isEnabled());
  w->rbt_voorafst->setChecked(true);
  w->Verwerk();
  EXPECT_EQ(mdi->LokRijen.front(), B());
  EXPECT_EQ(u_varia::VoorrangType, 2);
  EXPECT_EQ(u_varia::VoorrangTreintype, std::to_string(goederen->id) + ",1");

  // Sorting what is sorted already changes nothing.
  w->but_sorteerClick();
  EXPECT_FALSE(w->but_oke->isEnabled());
}

TEST_F(VoorrangVenster, RaisedPriorityActsOnlyOnLocomotivesStillListed) {
  mdi->VerhoogdeVoorrang = {A(), B()};
  w->VulVoorrangLijst();
  EXPECT_EQ(Regels(w->lst_voorrang), (std::vector<std::string>{"A", "B"}));
  w->lst_voorrang->setCurrentRow(0);
  EXPECT_FALSE(w->but_verhoogvoorrang->isEnabled());  // the first line already goes first
  w->lst_voorrang->setCurrentRow(1);
  EXPECT_TRUE(w->but_verhoogvoorrang->isEnabled());

  // B leaves the list without the window being told: the button does nothing to it.
  mdi->VerhoogdeVoorrang = {A()};
  w->but_verhoogvoorrangClick();
  EXPECT_EQ(mdi->VerhoogdeVoorrang, (std::vector<u_lok::TLokRij*>{A()}));
  EXPECT_EQ(Regels(w->lst_voorrang), (std::vector<std::string>{"A"}));

  mdi->VerhoogdeVoorrang = {A(), B(), C()};
  w->VulVoorrangLijst();
  w->lst_voorrang->setCurrentRow(2);
  w->but_clearvoorClick();
  EXPECT_EQ(mdi->VerhoogdeVoorrang, (std::vector<u_lok::TLokRij*>{A(), B()}));
  EXPECT_EQ(w->lst_voorrang->currentRow(), 1);  // the new last line
  w->but_clearvoorallClick();
  EXPECT_TRUE(mdi->VerhoogdeVoorrang.empty());
  EXPECT_FALSE(w->but_clearvoorall->isEnabled());
}

// A window just opened has nothing pending: it opens without the report of
// undone changes, on its own and in the main window's area.
TEST_F(VoorrangVenster, OpeningReportsNothing) {
  const char* ongedaan = "In de voorrangsregeling zijn mutaties aangebracht";
  EXPECT_FALSE(vanger.Bevat(ongedaan)) << vanger.Teksten();
  delete w.data();
  vanger.berichten.clear();
  mdi->MaakMdiArea();
  w = new Tf_volg(mdi->MdiArea, mdi.get());
  w->show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(vanger.Bevat(ongedaan)) << vanger.Teksten();
  EXPECT_FALSE(w->but_oke->isEnabled());
}

TEST_F(VoorrangVenster, AChangedOrderReloadsAndReportsUndoneChanges) {
  w->Verplaats(w->lst_lokos, 0, 1);
  platform::PostMessage(mdi.get(), u_f_mdi::Tf_mdi::WM_VoorrangVolgorde);
  QCoreApplication::processEvents();
  EXPECT_TRUE(vanger.Bevat("In de voorrangsregeling zijn mutaties aangebracht die nog niet zijn verwerkt."));
  EXPECT_EQ(Regels(w->lst_lokos), (std::vector<std::string>{"A", "B", "C", "Arend"}));
  EXPECT_FALSE(w->but_oke->isEnabled());

  // Closing with pending changes asks; Cancel keeps the window.
  w->Verplaats(w->lst_lokos, 0, 1);
  vanger.antwoorden.push_back(platform::mrCancel);
  w->close();
  QCoreApplication::processEvents();
  ASSERT_TRUE(w);
  EXPECT_TRUE(vanger.Bevat("De wijzigingen in voorrangsregeling zijn nog niet bijgewerkt."));
}

namespace {

// The centre of line Regel of a list laid out at a fixed size; below the
// lines for a line that is not there.
QPoint VolgRegelPlek(QListWidget* Lijst, int Regel) {
  Lijst->resize(300, 400);
  Lijst->doItemsLayout();
  return Regel >= 0 && Regel < Lijst->count() ? Lijst->visualItemRect(Lijst->item(Regel)).center() : QPoint(5, 390);
}

// A drag that enters the list's viewport over line Van (where a line's drag
// begins) and is let go over line Op, as Qt delivers it: whether the drop
// was taken.
bool LaatRegel(QListWidget* Lijst, const QMimeData* Data, int Van, int Op) {
  const QPoint binnen = VolgRegelPlek(Lijst, Van), los = VolgRegelPlek(Lijst, Op);
  const testhulp::TSleepUitkomst uit = testhulp::SleepEnLaatLos(Lijst->viewport(), Data, binnen, los);
  return uit.Los;
}

}  // namespace

// A line dragged onto another line of its list moves to that line's place
// and is selected; anything else changes nothing.
TEST_F(VoorrangVenster, ALineDraggedOntoAnotherLineTakesItsPlace) {
  ASSERT_EQ(Regels(w->lst_lokos), (std::vector<std::string>{"A", "B", "C", "Arend"}));
  struct Geval {
    const char* naam;
    int van, op;
    bool aanvaard;
    std::vector<std::string> na;
  } gevallen[] = {
      {"first onto third", 0, 2, true, {"B", "C", "A", "Arend"}},
      {"last onto first", 3, 0, true, {"Arend", "B", "C", "A"}},
      {"onto itself", 1, 1, false, {"Arend", "B", "C", "A"}},
      {"onto the empty space below", 1, 9, false, {"Arend", "B", "C", "A"}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const auto mime = Tf_volg::RegelMime(w->lst_lokos, g.van);
    EXPECT_EQ(LaatRegel(w->lst_lokos, mime.get(), g.van, g.op), g.aanvaard);
    EXPECT_EQ(Regels(w->lst_lokos), g.na);
    if (g.aanvaard) {
      EXPECT_EQ(w->lst_lokos->currentRow(), g.op);
    }
  }
  EXPECT_TRUE(w->but_oke->isEnabled());
  // A line of the other list, and a line that is no longer where the drag
  // began (the list was refilled meanwhile), are not taken.
  ASSERT_GE(w->lst_type->count(), 1);
  const auto vreemd = Tf_volg::RegelMime(w->lst_type, 0);
  EXPECT_FALSE(LaatRegel(w->lst_lokos, vreemd.get(), 0, 1));
  const auto oud = Tf_volg::RegelMime(w->lst_lokos, 0);
  w->Vernieuw();
  ASSERT_EQ(Regels(w->lst_lokos), (std::vector<std::string>{"A", "B", "C", "Arend"}));
  EXPECT_FALSE(LaatRegel(w->lst_lokos, oud.get(), 0, 2));
  EXPECT_EQ(Regels(w->lst_lokos), (std::vector<std::string>{"A", "B", "C", "Arend"}));
}
