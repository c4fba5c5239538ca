// The signal step on its own, without a main window: a bare model host with
// four blocks, signals whose controls lead from block 1 into block 2, trains
// in the model's run list, and a road crossing over the four blocks whose
// light macro runs on the test's clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../app/runhulp.h"
#include "../app/tabelhulp.h"
#include "Sein.h"
#include "u_lok.h"
#include "u_lok_model.h"
#include "u_lok_rij.h"
#include "u_modelhouder.h"
#include "u_seinstanden.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace {

using u_varrdn::TBlok;
using Wissels::TSein;

class SeinstandenDeel : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varrdn::f_mdi = &model_;
    u_varrdn::ZetLokDiensten(&lokDiensten_);
    u_varia::SeinRdVerkrd = false;
    u_varia::SeinExtra = 0;
    u_varia::TickNu = 100000;
    for (int32_t id = 1; id <= 4; ++id) {
      auto* b = new TBlok;
      b->Id = id;
      b->Nummer = static_cast<uint16_t>(id);
      b->SeinStand = 9;
      model_.Blokken.push_back(b);
      blokken_.push_back(b);
    }
  }
  void TearDown() override {
    for (TBlok* b : blokken_) {
      b->Lok = nullptr;
      b->Overweg = nullptr;
    }
    model_.LokRijen.clear();
    for (u_lok::TLokRij* r : rijen_) {
      r->HuidigBlok = r->VolgendBlok = nullptr;
      r->GereserveerdeBlokken.clear();
      u_lok::VernietigLokRij(r);
    }
    u_varrdn::ZetLokDiensten(nullptr);
  }

  // A two-aspect signal (stop, clear) whose control stands in In and leads
  // into Doelen; Veilig: clear by default.
  TSein* Sein(TBlok* In, std::vector<TBlok*> Doelen, bool Veilig) {
    seinen_.push_back(std::make_unique<TSein>());
    TSein* s = seinen_.back().get();
    const uint8_t betekenissen[] = {0, 2};
    uint8_t slot = 0;
    for (uint8_t betekenis : betekenissen) {
      Wissels::TNieuweStand n;
      n.Slot = slot;
      n.Id = ++slot;
      n.Betekenis = betekenis;
      n.Plaatje = "N2B";
      s->VoegStandToe(n);
    }
    auto* c = new u_varrdn::TSeinBesturing;
    c->Sein = s;
    c->Blok = In;
    c->Blokken = std::move(Doelen);
    c->Waarde = Veilig ? 1 : 0;
    model_.SeinBesturingen.push_back(c);
    return s;
  }
  // An automatic train standing in Huidig with its next block Volgend
  // reserved, in the model's run list.
  u_lok::TLokRij* Trein(TBlok* Huidig, TBlok* Volgend) {
    u_lok::TLokRij* r = u_lok::MaakLokRij();
    rijen_.push_back(r);
    r->HuidigBlok = Huidig;
    r->VolgendBlok = Volgend;
    r->RouteGezet = true;
    r->Automatisch = true;
    Huidig->Lok = r;
    Huidig->Status = 2;
    if (Volgend) Volgend->Status = 1;
    model_.LokRijen.push_back(r);
    return r;
  }
  Wissels::TSeinStand Stand(TSein* S) {
    deel_.BepaalSeinstanden();
    return S->SeinStand;
  }
  // A crossing over blocks 1 to 4 running Macro, started afresh.
  u_varfil::TFileKpnt* Overweg(const std::string& Macro) {
    u_varfil::TFileKpnt* k = kpnt_.Voeg(1);
    k->blokid1 = 1;
    k->blokid2 = 2;
    k->blokid3 = 3;
    k->blokid4 = 4;
    k->regelsmacro = Macro;
    deel_.ResetOverwegen();
    return k;
  }
  // The colours of blocks 1 to 4 after ms passed and one cycle.
  std::string Na(uint32_t ms) {
    LopendeKlok::Verder(ms);
    deel_.VerwerkVerkeerslichten();
    std::string t;
    for (TBlok* b : blokken_) t += std::to_string(b->SeinStand);
    return t;
  }

  StandaardInstellingen instellingen_;
  LopendeKlok klok_{0};   // the clock moves only when the test says
  TabelVervanger<u_varfil::TFileKpnt> kpnt_{u_varfil::LijstKpnt};
  TabelVervanger<u_varfil::TFileAclo> aclo_{u_varfil::LijstAclo};
  std::vector<std::unique_ptr<TSein>> seinen_;   // outlive the model's controls
  u_modelhouder::TModelHouder model_;
  u_lok::TModelLokDiensten lokDiensten_;
  u_seinstanden::TSeinstanden deel_{model_};
  std::vector<TBlok*> blokken_;
  std::vector<u_lok::TLokRij*> rijen_;
};

TEST_F(SeinstandenDeel, AClearSignalShowsStopWhileItsNextBlockIsOccupied) {
  TSein* s = Sein(blokken_[0], {blokken_[1]}, true);
  EXPECT_EQ(Stand(s), Wissels::ssVeilig);
  blokken_[1]->Status = 2;
  EXPECT_EQ(Stand(s), Wissels::ssOnveilig);
  blokken_[1]->Status = 0;
  EXPECT_EQ(Stand(s), Wissels::ssVeilig);
}

TEST_F(SeinstandenDeel, ASignalAtDangerClearsForTheTrainAboutToRunIntoItsTarget) {
  TSein* s = Sein(blokken_[0], {blokken_[1]}, false);
  EXPECT_EQ(Stand(s), Wissels::ssOnveilig);
  Trein(blokken_[0], blokken_[1]);
  EXPECT_EQ(Stand(s), Wissels::ssVeilig);
  // A train that is no longer one of the model's runs opens nothing.
  model_.LokRijen.clear();
  EXPECT_EQ(Stand(s), Wissels::ssOnveilig);
}

TEST_F(SeinstandenDeel, ASignalOpenedByARouteFollowsTheTrainInTheRoutesBlock) {
  TSein* s = Sein(nullptr, {}, false);
  s->ZetBlok(blokken_[0]);
  deel_.ZetSeinVolgendBlok(s, blokken_[1]);
  EXPECT_EQ(model_.SeinBesturingen.back()->VolgendBlok, blokken_[1]);
  EXPECT_EQ(Stand(s), Wissels::ssOnveilig);   // no train in the route's block
  s->ZetBlok(blokken_[0]);
  Trein(blokken_[0], blokken_[1]);
  EXPECT_EQ(Stand(s), Wissels::ssVeilig);
}

TEST_F(SeinstandenDeel, ACrossingsLightsRunTheirMacroAndStartAfresh) {
  Overweg("jjnn005010003002|nnjj010002");
  EXPECT_EQ(Na(1), "0000");       // the first step: all four at rest
  EXPECT_EQ(Na(999), "0000");     // not yet due
  EXPECT_EQ(Na(2), "3300");       // the first line, on blocks 1 and 2
  EXPECT_EQ(Na(5001), "1100");
  EXPECT_EQ(Na(10001), "4400");
  EXPECT_EQ(Na(3001), "0000");
  EXPECT_EQ(Na(2001), "0044");    // the next line, on blocks 3 and 4
  deel_.ResetOverwegen();
  EXPECT_EQ(Na(1), "0000");       // afresh: the first step again
  EXPECT_EQ(Na(1001), "3300");
}

TEST_F(SeinstandenDeel, ACrossingsFlagsAreUpWhileATrainIsInItsSection) {
  u_varfil::TFileKpnt* k = Overweg("jjjj005");
  Na(1);
  EXPECT_FALSE(k->vlaggen[0]);
  u_lok::TLokRij* trein = Trein(blokken_[1], nullptr);
  trein->FunctieVoorwaarde = "-Z";   // holds while function Z is off
  Na(1);
  EXPECT_TRUE(k->vlaggen[0]);
  EXPECT_TRUE(blokken_[1]->OverwegVlag1);
  EXPECT_TRUE(blokken_[3]->OverwegVlag1);
  trein->Automatisch = false;        // a train run by hand closes no crossing
  Na(1);
  EXPECT_FALSE(k->vlaggen[0]);
  EXPECT_FALSE(blokken_[0]->OverwegVlag1);
}

}  // namespace
