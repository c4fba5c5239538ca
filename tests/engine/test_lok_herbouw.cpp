// A run record kept over a rebuild of the model: it lets go of the old model
// (off the layout, claims released, every pointer into it forgotten), keeps
// its own state, and finds the new model again by id.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Sein.h"
#include "Wissels.h"
#include "reserveerhulp.h"
#include "u_lok_herbouw.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"
#include "u_varfilsnel.h"

namespace {

using u_varrdn::TBlok;

// The restriction tables are rebuilt through the services: counted here.
class HerbouwDiensten : public testhulp::ReserveerDiensten {
 public:
  int beperkingen = 0;
  int crashRegels = 0;
  void SchrijfCrashRegel(u_lok::TLokRij&) override { ++crashRegels; }
  void BouwBeperkingen(u_lok::TLokRij& Rij) override {
    ++beperkingen;
    ReserveerDiensten::BouwBeperkingen(Rij);
  }
};

class HerbouwTest : public testhulp::ReserveerTest {
 public:
  void SetUp() override {
    ReserveerTest::SetUp();
    u_lok::ZetLokDiensten(&diensten_);
    v_ = B(1);
    h_ = B(2);
    n_ = B(3);
    a_ = B(4);
    x_ = B(5);
    Plaats(v_, h_);
    lok_->VolgendBlok = n_;
    n_->Lok = lok_;
    n_->Status = 1;
    lok_->GereserveerdeBlokken = {a_};
    a_->Lok = lok_;
    a_->Status = 1;
    // What the record keeps of its own through a rebuild.
    lok_->Naam = "Arend";
    lok_->Kilometers = 12.5;
    lok_->LichtAan = true;
  }
  void TearDown() override {
    u_lok::ZetLokDiensten(&res_);
    ReserveerTest::TearDown();
  }
  // Every pointer-holding field of the record aimed at something of the model.
  void VulMetModel() {
    TLokRij& r = *lok_;
    r.NaarBlok = a_;
    r.GetekendBlok = r.RegelBlok = r.VarRouteBlok = r.KoppelBlok1 = r.KoppelBlok2 = h_;
    r.AltBestemming = r.BezetGehouden = r.BlokkerendBlok = r.StaartBlok = r.RouteItemBlok = v_;
    r.VasteRouteEindBlok = r.GemarkeerdBlok = r.AankoppelBlok = r.AankoppelDoelBlok = x_;
    r.BlokPaar = {h_, n_};
    r.VasteRouteBlokken = {n_, a_};
    r.Verboden[0] = {x_};
    r.Verboden[3] = {a_, x_};
    r.WachtLijst = {{h_, n_}};
    r.KlaarLijst = {{n_, a_}};
    r.BlokOvergangen.push_back({h_, n_, nullptr, 0, nullptr, -1});
    r.StopParameters = std::make_unique<u_lok::TTreinBlokType>();
    r.StopParameters->Blok = n_;
    r.EersteModule = r.LaatsteModule = r.BlokModule = &module_;
    r.DinamoModules = {&module_};
    r.Geclaimd = {x_};
    r.GezetteSeinen = {&sein_};
    r.WachtObjecten = {&wissel_};
    auto actie = std::make_unique<u_lok::TDvreActie>();
    actie->Blok = n_;
    actie->Element = &wissel_;
    r.PendingActies.push_back(std::move(actie));
    r.StapAlternatieven = {{a_, x_}};
    auto uit = std::make_unique<u_lok::TUitFunctie>();
    uit->Gebeurtenissen[3].Decoder = &decoder_;
    r.UitFuncties.emplace_back("B102", std::move(uit));
    r.Remgegeven = &remgegeven_;
  }
  // The model goes: every block is freed.
  void VrijModel() {
    for (TBlok* b : baan_.Blokken) delete b;
    baan_.Blokken.clear();
  }
  // The new model: the same ids, new objects.
  TBlok* NieuwBlok(int32_t Id) { return B(Id); }

  using TLokRij = u_lok::TLokRij;
  HerbouwDiensten diensten_;
  TBlok *v_ = nullptr, *h_ = nullptr, *n_ = nullptr, *a_ = nullptr, *x_ = nullptr;
  u_varrdn::TBezetmelder module_;
  Wissels::TSein sein_;
  Wissels::TWissel wissel_;
  u_varrdn::TWisselDec decoder_;
  u_varfilsnel::TFileSnel remgegeven_;
};

TEST_F(HerbouwTest, ForgettingTheModelLeavesNoPointerIntoItAndKeepsTheRecordsOwnState) {
  VulMetModel();
  ASSERT_FALSE(u_lok::IsLosVanModel(*lok_));
  u_lok::VergeetModel(*lok_);
  EXPECT_TRUE(u_lok::IsLosVanModel(*lok_));
  VrijModel();
  // The record is still whole and answers without reaching the freed blocks.
  EXPECT_EQ(lok_->LokId, 7);
  EXPECT_EQ(lok_->Naam, "Arend");
  EXPECT_DOUBLE_EQ(lok_->Kilometers, 12.5);
  EXPECT_TRUE(lok_->LichtAan);
  EXPECT_EQ(u_lok::GeefHuidigBlok(lok_), nullptr);
  EXPECT_EQ(u_lok::GeefBestemming(lok_), nullptr);
  EXPECT_EQ(u_lok::GeefLaatsteGereserveerdBlok(lok_), nullptr);
  // The function rules stay; only their accessory decoder went.
  ASSERT_EQ(lok_->UitFuncties.size(), 1u);
  EXPECT_EQ(lok_->UitFuncties[0].second->Gebeurtenissen[3].Decoder, nullptr);
}

TEST_F(HerbouwTest, TakenOffTheOldModelTheBlocksNoLongerHoldTheLocomotive) {
  lok_->Geclaimd = {x_};
  x_->Status = 1;
  x_->Lok = lok_;
  u_lok::HaalVanModel(*lok_);
  EXPECT_TRUE(u_lok::IsLosVanModel(*lok_));
  for (TBlok* b : {v_, h_, n_, a_, x_}) {
    SCOPED_TRACE(b->Id);
    EXPECT_NE(b->Lok, lok_);
  }
  EXPECT_FALSE(u_lok::IsAutomatisch(lok_));
  // The crash-protection file keeps the line the rebuild restores from; the
  // next placing writes again.
  EXPECT_EQ(diensten_.crashRegels, 0);
  EXPECT_TRUE(lok_->CrashSchrijven);
  VrijModel();
  EXPECT_EQ(lok_->Naam, "Arend");
}

TEST_F(HerbouwTest, AFixedRouteUnderWayStaysOfferedInTheLocomotivesList) {
  u_varfil::TFileDvhe route;
  route.id = 41;
  lok_->VasteRoute = &route;
  lok_->VasteRouteIndex = 3;
  lok_->VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>();
  u_lok::VergeetModel(*lok_);
  EXPECT_EQ(lok_->VasteRoute, nullptr);
  EXPECT_EQ(lok_->VasteRouteIndex, 0);
  ASSERT_EQ(lok_->VasteRoutes.size(), 1u);
  EXPECT_EQ(lok_->VasteRoutes[0].Id, "41");
  EXPECT_EQ(lok_->VasteRoutes[0].Route, &route);
  // Forgotten twice: the route is not offered twice.
  lok_->VasteRoute = &route;
  u_lok::VergeetModel(*lok_);
  EXPECT_EQ(lok_->VasteRoutes.size(), 1u);
}

TEST_F(HerbouwTest, TheNewModelRebuildsTheRestrictionTables) {
  u_lok::HaalVanModel(*lok_);
  VrijModel();
  NieuwBlok(2);
  const int voor = diensten_.beperkingen;
  u_lok::KoppelAanModel(*lok_);
  EXPECT_EQ(diensten_.beperkingen, voor + 1);
  EXPECT_TRUE(lok_->Wijzig);
  EXPECT_TRUE(lok_->FunctiesGewijzigd);
}

}  // namespace
