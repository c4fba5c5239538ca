// The main window's refill of the variable train routes reaches an open
// panel window and an open train-type window through their openers, on the
// ring database: both lists follow the route table, and a tick stays with
// its route (by id) when the routes before it come and go.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "../app/ringmodel.h"
#include "ToviCheckListbox.h"
#include "ansi.h"
#include "tabelmdi.h"
#include "u_f_tabl.h"
#include "u_f_type.h"
#include "u_lokvensters.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"

namespace ci = u_f_childini;

namespace {

// The main window whose table-window maker the test calls itself.
class RouteVensterMdi : public TabelMdi {
 public:
  using Tf_mdi::MaakTabelWindow;
};

class RouteVensters : public testhulp::RingModelTest<RouteVensterMdi> {
 protected:
  void SetUp() override {
    RingModelTest::SetUp();
    if (HasFatalFailure()) return;
    u_f_tabl::RegistreerTableaus();
    u_lokvensters::RegistreerLokVensters();
    ASSERT_TRUE(u_varfil::LijstDrgl);
    ASSERT_TRUE(u_varfil::LijstTabl);
    ASSERT_NE(u_varfil::ZoekRecord(1, u_varfil::LijstType), nullptr);
  }
  void TearDown() override {
    // The windows go without their unsaved-changes question.
    for (auto* kind : mdi->findChildren<u_f_child::Tf_child*>())
      if (auto* w = dynamic_cast<ci::Tf_childini*>(kind)) {
        w->Status = ci::kStatusBladeren;
        w->Gereed = true;
      }
    RingModelTest::TearDown();
  }
  static void Route(int32_t Id, const char* Naam, const char* Soort) {
    auto r = std::make_unique<u_varfil::TFileDrgl>();
    r->id = Id;
    r->omschrijving = Naam;
    r->soort = Soort;
    u_varfil::LijstDrgl->Add(Naam, std::move(r));
  }
  static void WisRoute(int32_t Id) { u_varfil::LijstDrgl->Delete(u_varfil::ZoekIndex(Id, u_varfil::LijstDrgl.get())); }
  // The window the main window makes for a table, shown.
  template <class W>
  W* Open(const char* Code) {
    auto* w = dynamic_cast<W*>(mdi->MaakTabelWindow(Code));
    if (!w) return nullptr;
    if (std::string(Code) == "type") w->ZetLijst(u_varfil::LijstType.get());
    w->Toon();
    QApplication::processEvents();
    return w;
  }
  static std::vector<std::string> Regels(const TToviCheckListbox* l) {
    std::vector<std::string> uit;
    for (int i = 0; i < l->count(); ++i) uit.push_back(platform::NaarAnsi(l->item(i)->text()));
    return uit;
  }
  static std::vector<std::string> Aangevinkt(const TToviCheckListbox* l) {
    std::vector<std::string> uit;
    for (int i = 0; i < l->count(); ++i)
      if (l->IsAangevinkt(i)) uit.push_back(platform::NaarAnsi(l->item(i)->text()));
    return uit;
  }
};

}  // namespace

TEST_F(RouteVensters, TheRefillReachesThePanelAndTrainTypeWindowsAndKeepsTheirTicksByRoute) {
  Route(5, "Heuvel", "T");
  Route(6, "Kade", "R");
  Route(7, "Berg", "L");
  u_varfil::ZoekRecord(1, u_varfil::LijstType)->drgl = "6";
  mdi->VulTreinroutes(nullptr, false);  // as the database's opening does
  auto* tabl = Open<u_f_tabl::Tf_tabl>("tabl");
  auto* type = Open<u_f_type::Tf_type>("type");
  ASSERT_NE(tabl, nullptr);
  ASSERT_NE(type, nullptr);
  ASSERT_EQ(mdi->f_type.data(), type);
  type->ZoekRecord(1);
  type->ZetStatus(ci::kStatusAnnuleren);
  ASSERT_EQ(type->Status, ci::kStatusBladeren);
  // The panel lists every route, the train-type window the routes of a
  // train type ("(R) " for one that is also a driving window's).
  EXPECT_EQ(Regels(tabl->chk_treinroute), (std::vector<std::string>{"Berg", "Heuvel", "Kade"}));
  EXPECT_EQ(Regels(type->chk_treinroute), (std::vector<std::string>{"Heuvel", "(R) Kade"}));
  EXPECT_EQ(Aangevinkt(type->chk_treinroute), (std::vector<std::string>{"(R) Kade"}));
  // A new panel record ticks "Berg" and "Kade" and is still being edited.
  tabl->ZetStatus(ci::kStatusNieuw);
  ASSERT_EQ(tabl->Status, ci::kStatusNieuw);
  tabl->chk_treinroute->ZetAangevinkt(0, true);
  tabl->chk_treinroute->ZetAangevinkt(2, true);

  // Routes come before "Kade" and "Berg" goes; the main window refills:
  // each tick stays with its route, the gone one's with it, and the edit
  // goes on.
  Route(3, "Akker", "L");
  Route(4, "Dijk", "T");
  WisRoute(7);
  mdi->VulTreinroutes(nullptr, false);
  EXPECT_EQ(Regels(tabl->chk_treinroute), (std::vector<std::string>{"Akker", "Dijk", "Heuvel", "Kade"}));
  EXPECT_EQ(Aangevinkt(tabl->chk_treinroute), (std::vector<std::string>{"Kade"}));
  EXPECT_EQ(tabl->Status, ci::kStatusNieuw);
  EXPECT_EQ(Regels(type->chk_treinroute), (std::vector<std::string>{"Dijk", "Heuvel", "(R) Kade"}));
  EXPECT_EQ(Aangevinkt(type->chk_treinroute), (std::vector<std::string>{"(R) Kade"}));
  EXPECT_EQ(u_varfil::ZoekRecord(1, u_varfil::LijstType)->drgl, "6");
  tabl->ZetStatus(ci::kStatusAnnuleren);
}
