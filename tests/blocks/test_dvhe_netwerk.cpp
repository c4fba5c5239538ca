// The fixed-route window in network mode on the ring database: showing a
// route and changing its network numbers ask the server for the routes with
// those numbers (code 93); the answers (94 empty a list, 95 add a line, 96
// ask again) reach the window while it is shown, through the main window's
// receiving end, and nothing once it is hidden.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QSpinBox>
#include <algorithm>

#include "../app/ringmodel.h"
#include "ansi.h"
#include "tabelmdi.h"
#include "u_f_dvhe.h"
#include "u_varfil.h"
#include "u_varnet.h"

using u_f_dvhe::Tf_dvhe;

namespace {

class DvheNetwerk : public testhulp::RingModelTest<TabelMdi> {
 protected:
  void SetUp() override {
    RingModelTest::SetUp();
    if (HasFatalFailure()) return;
    u_varia::NetwerkModus = true;
    u_varia::DatabaseNaam = "Ring";
    u_varnet::ZetServerZender([this](const std::string& frame) { frames.push_back(frame); });
    w = new Tf_dvhe(nullptr, mdi.get());
    mdi->f_dvhe = w;
    w->ZetLijst(u_varfil::LijstDvhe.get());
    // One route, 1 -> 2 toward block 4, with network number 5 and the
    // follow-up 7.
    w->ZetStatus(u_f_childini::kStatusNieuw);
    w->edi_omschrijving->setText("Rondje");
    w->BlokOpRichting(104);
    for (int b : {101, 102}) w->BlokOpRijen(b);
    w->spn_netwerkid->setValue(5);
    w->spn_netwerkvervolg->setValue(7);
    w->ZetStatus(u_f_childini::kStatusVerwerken);
    ASSERT_EQ(w->Status, u_f_childini::kStatusBladeren) << vanger.Teksten();
    route = w->Route();
    ASSERT_NE(route, nullptr);
    ASSERT_EQ(route->netwerkid, 5);
    w->ToonWindow(false);
    frames.clear();
  }
  void TearDown() override {
    delete w.data();
    u_varnet::ZetServerZender({});
    u_varia::DatabaseNaam = naam_;
    RingModelTest::TearDown();
  }
  static std::string Vraag(int id, int lijst) {
    return u_varnet::MaakBericht(93, u_varnet::CodeerWoord(id) + std::string(1, static_cast<char>(lijst)));
  }
  static std::string Regel(int lijst, const std::string& db, const std::string& oms) {
    return std::string(1, static_cast<char>(lijst)) + u_varnet::VulAan(db, 15) + u_varnet::VulAan(oms, 50);
  }
  static std::vector<std::string> Regels(const QListWidget* l) {
    std::vector<std::string> uit;
    for (int i = 0; i < l->count(); ++i) uit.push_back(platform::NaarAnsi(l->item(i)->text()));
    return uit;
  }
  std::vector<std::string> frames;
  u_varfil::TFileDvhe* route = nullptr;
  QPointer<Tf_dvhe> w;
  const std::string naam_ = u_varia::DatabaseNaam;
};

TEST_F(DvheNetwerk, ShowingARouteAsksForBothListsAndAChangedNumberAsksAgain) {
  w->ZoekRecord(route->id);
  ASSERT_EQ(w->Route(), route);
  ASSERT_TRUE(w->Getoond);
  // (Showing may ask twice; the answers replace each other.)
  std::vector<std::string> gevraagd;
  for (const std::string& f : frames)
    if (std::find(gevraagd.begin(), gevraagd.end(), f) == gevraagd.end()) gevraagd.push_back(f);
  EXPECT_EQ(gevraagd, (std::vector<std::string>{Vraag(5, 0), Vraag(7, 1)}));
  w->VoegNetwerkRegelToe(0, "(Noord) Oud");
  frames.clear();
  w->spn_netwerkid->setValue(9);
  EXPECT_EQ(frames, std::vector<std::string>{Vraag(9, 0)});
  EXPECT_EQ(w->lst_netwerkid->count(), 0) << "the old answers go";
  frames.clear();
  w->spn_netwerkvervolg->setValue(0);
  EXPECT_TRUE(frames.empty()) << "0 asks nothing";
}

TEST_F(DvheNetwerk, TheAnswersFillTheListsWhileTheWindowIsShown) {
  w->ZoekRecord(route->id);
  w->VoegNetwerkRegelToe(0, "(Noord) Oud");
  mdi->NetwerkClient().VerwerkNetwerkBericht(94, std::string(1, '\0'));
  mdi->NetwerkClient().VerwerkNetwerkBericht(95, Regel(0, "Noord", "Rondje om de kerk"));
  mdi->NetwerkClient().VerwerkNetwerkBericht(95, Regel(0, "ring", "Deze route zelf"));
  mdi->NetwerkClient().VerwerkNetwerkBericht(95, Regel(1, "Ring", "Vervolg hier"));
  mdi->NetwerkClient().VerwerkNetwerkBericht(95, Regel(1, "Zuid", "Naar het dorp"));
  EXPECT_EQ(Regels(w->lst_netwerkid), std::vector<std::string>{"(Noord) Rondje om de kerk"});
  EXPECT_EQ(Regels(w->lst_netwerkvervolg),
            (std::vector<std::string>{"(>> Ring <<) Vervolg hier", "(Zuid) Naar het dorp"}));

  // Another PC changed its routes: both lists are asked for again.
  frames.clear();
  mdi->NetwerkClient().VerwerkNetwerkBericht(96, "");
  EXPECT_EQ(frames, (std::vector<std::string>{Vraag(5, 0), Vraag(7, 1)}));
  EXPECT_EQ(w->lst_netwerkid->count(), 0);
  EXPECT_EQ(w->lst_netwerkvervolg->count(), 0);

  // Hidden, the window takes no answers.
  w->ToonWindow(false);
  mdi->NetwerkClient().VerwerkNetwerkBericht(95, Regel(1, "Zuid", "Te laat"));
  frames.clear();
  mdi->NetwerkClient().VerwerkNetwerkBericht(96, "");
  EXPECT_EQ(w->lst_netwerkvervolg->count(), 0);
  EXPECT_TRUE(frames.empty());
}

}  // namespace
