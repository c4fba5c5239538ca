// Two-direction groups: a train enters a single-track stretch only when it
// can get through or stand in a free block without meeting an oncoming train.
#include <gtest/gtest.h>

#include "u_lok_tweerichting.h"
#include "wachthulp.h"

namespace {

using u_varrdn::TBlok;

// A single track: A -> S1 -> S2 -> S3 -> B, the S blocks forming group 1.
class TweeRichtingTest : public testhulp::WachtTest {
 protected:
  void SetUp() override {
    WachtTest::SetUp();
    a_ = Blok(1, 0);
    s1_ = Blok(2, 1);
    s2_ = Blok(3, 1);
    s3_ = Blok(4, 1);
    b_ = Blok(5, 0);
    Uitgang(s1_, a_, s2_);
    Uitgang(s2_, s1_, s3_);
    Uitgang(s3_, s2_, b_);
    lok_ = OpStap(0, "", a_, 1);
    lok_->TreinLengte = 100;
  }
  TBlok* Blok(int32_t Id, int16_t Groep) {
    TBlok* b = mdi2_.Blok(Id);
    b->GroepNummer = Groep;
    b->Lengte = 300;
    return b;
  }
  u_varrdn::TBlokUitgang* Uitgang(TBlok* Blok, TBlok* Van, TBlok* Naar) {
    u_varrdn::TBlokHerkomst* h = Blok->ZoekHerkomst(Van->Id);
    if (!h) {
      auto nieuw = std::make_unique<u_varrdn::TBlokHerkomst>();
      nieuw->Van = Van;
      h = nieuw.get();
      Blok->Herkomsten.push_back(std::move(nieuw));
    }
    auto u = std::make_unique<u_varrdn::TBlokUitgang>();
    u->Blok = Blok;
    u->Naar = Naar;
    h->Uitgangen.push_back(std::move(u));
    return h->Uitgangen.back().get();
  }
  // A train standing in Blok that came from Vorig.
  void Trein(TBlok* Vorig, TBlok* Blok) {
    u_lok::TLokRij* ander = OpStap(0, "", Blok, 2);
    ander->VorigBlok = Vorig;
    Blok->Lok = ander;
    Blok->Status = 2;
  }
  bool Mag() { return u_lok::ControleerTweeRichtingsGroep(*lok_, a_, s1_); }

  TBlok *a_ = nullptr, *s1_ = nullptr, *s2_ = nullptr, *s3_ = nullptr, *b_ = nullptr;
  u_lok::TLokRij* lok_ = nullptr;
};

TEST_F(TweeRichtingTest, AFreeStretchAdmitsTheTrain) {
  EXPECT_TRUE(Mag());
  // Through the hook the reservation calls as well.
  EXPECT_TRUE(u_lok::LokDiensten().ControleerTweeRichtingsGroep(*lok_, a_, s1_));
}

TEST_F(TweeRichtingTest, ATrainFurtherOnIsAdmittedOnlyWhenItDrivesTheSameWay) {
  struct Geval {
    const char* naam;
    bool zelfdeKant;
    bool mag;
  };
  for (const Geval& g : {Geval{"oncoming", false, false}, Geval{"same way", true, true}}) {
    SCOPED_TRACE(g.naam);
    Trein(g.zelfdeKant ? s2_ : b_, s3_);
    EXPECT_EQ(Mag(), g.mag);
    s3_->Lok = nullptr;
    s3_->Status = 0;
  }
}

TEST_F(TweeRichtingTest, AnUnknownOccupantIsPassedOnlyTowardsASameWayTrain) {
  // Walking on from an unknown occupant only an occupied block may follow:
  // a free one after it refuses (the nested walk with AlleenBezet).
  s2_->BezetMelders = ">7*";
  EXPECT_FALSE(Mag());
  Trein(s2_, s3_);
  EXPECT_TRUE(Mag());
  // Occupied without any occupancy report (a hand block): refused.
  s2_->BezetMelders.clear();
  s2_->ZetHandBlok(true);
  EXPECT_FALSE(Mag());
}

TEST_F(TweeRichtingTest, AStretchThatLeadsBackIntoItselfIsRefusedWithItsLoopText) {
  s3_->Herkomsten.clear();
  Uitgang(s3_, s2_, s1_);
  EXPECT_FALSE(Mag());
  EXPECT_EQ(lok_->WachtReden, "Fout in 2-richtingsgroepen!");
  lok_->WachtReden.clear();
  EXPECT_FALSE(u_lok::ControleerTweeRichtingsGroep(*lok_, s1_, s2_, false, ">2*"));
  EXPECT_EQ(lok_->WachtReden, "Fout in 2-richtingsgroep!");
}

TEST_F(TweeRichtingTest, ADeadEndRefusesUnlessItIsSharedWithAnotherPc) {
  TBlok* eind = Blok(9, 1);
  Uitgang(s3_, s2_, eind);
  s3_->Herkomsten.front()->Uitgangen.erase(s3_->Herkomsten.front()->Uitgangen.begin());
  EXPECT_FALSE(Mag());
  // A block shared with another PC has its exits there: no dead end here.
  eind->Netwerk = true;
  EXPECT_TRUE(u_lok::ControleerTweeRichtingsGroep(*lok_, s3_, eind));
}

TEST_F(TweeRichtingTest, ABlockTooShortForTheTrainRefusesWithItsNumber) {
  s2_->Lengte = 50;
  EXPECT_FALSE(Mag());
  EXPECT_EQ(lok_->WachtReden, "Te lang voor blok 3!");
}

}  // namespace
