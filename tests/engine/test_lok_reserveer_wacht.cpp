// Block reservation at a fixed-route step that makes the train wait: no
// block is taken while the step's condition holds the train, whatever its
// stop state says.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "reserveerhulp.h"
#include "u_lok_reserveer.h"
#include "u_lok_vasteroute.h"
#include "u_varfil_overig.h"

namespace {

using u_varrdn::TBlok;

class WachtstapDiensten : public testhulp::ReserveerDiensten {
 public:
  std::set<std::string> bezet;
  bool IsBezetmeldpuntBezet(const std::string& Punt) override { return bezet.count(Punt) != 0; }
};

// A(1) -> H(2) -> T(3). The train stands in H on a route whose step in H
// waits for detectors; the step after it is T. The step in H is taken up.
class WachtstapReserveerTest : public testhulp::ReserveerTest {
 public:
  void SetUp() override {
    ReserveerTest::SetUp();
    u_lok::ZetLokDiensten(&wacht_);
  }
  void Bouw(const std::string& VerderAls) {
    a_ = B(1);
    h_ = B(2);
    t_ = B(3);
    Uitgang(h_, a_, t_);
    Plaats(a_, h_);
    lok_->VasteRoute = u_varfil::LeesDvhe("");
    lok_->VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>(2);
    auto& stap = (*lok_->VasteRouteStappen)[0];
    stap.BlokID = 2;
    stap.Rijgedrag = 4;
    stap.VerderAls = VerderAls;
    (*lok_->VasteRouteStappen)[1].BlokID = 3;
    lok_->VasteRouteStap = &stap;
    lok_->VasteRouteIndex = 1;
    u_lok::NeemStapOp(*lok_, h_);
  }
  void TearDown() override {
    lok_->VasteRouteStap = nullptr;
    lok_->VasteRoute = nullptr;
    ReserveerTest::TearDown();
  }
  TBlok* Reserveer(int Modus) {
    return u_lok::ReserveerBlokken(*lok_, Modus, a_, nullptr, static_cast<int32_t>(lok_->VasteRouteIndex), false,
                                   0, {}, {}, h_);
  }

  WachtstapDiensten wacht_;
  TBlok *a_ = nullptr, *h_ = nullptr, *t_ = nullptr;
};

TEST_F(WachtstapReserveerTest, TheStepsConditionHoldsTheTrainUntilItIsMet) {
  struct Geval {
    const char* naam;
    std::string verderAls;
    std::set<std::string> bezet;
    int modus;
    bool eerderVoldaan;  // the condition was met before (the train went on)
    bool genomen;        // T is reserved
    std::string reden;
  };
  const std::vector<Geval> gevallen = {
      {"its detector not yet occupied", "*1,141", {}, u_lok::kReserveer, false, false, "Wacht op bezetmelding (14.1)"},
      {"one of two detectors occupied", "*1,141,142", {"142"}, u_lok::kReserveer, false, false,
       "Niet alle bezetmeldpunten zijn bezet"},
      {"its detector occupied", "*1,141", {"141"}, u_lok::kReserveer, false, true, ""},
      {"met before, the detector free again", "*1,141", {}, u_lok::kReserveer, true, true, ""},
      {"a probe looks past the condition", "*1,141", {}, u_lok::kProbe, false, true, ""},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Opnieuw();
    Bouw(g.verderAls);
    wacht_.bezet = g.bezet;
    ASSERT_TRUE(lok_->WachtVoorwaardenActief);
    if (g.eerderVoldaan) lok_->WachtVoorwaardenActief = false;
    EXPECT_EQ(Reserveer(g.modus), g.genomen ? t_ : nullptr);
    EXPECT_EQ(lok_->WachtReden, g.reden);
    if (g.modus == u_lok::kReserveer) {
      // A met condition is done with; an unmet one is asked again.
      EXPECT_EQ(lok_->WachtVoorwaardenActief, !g.genomen);
    } else {
      EXPECT_TRUE(lok_->WachtVoorwaardenActief);
    }
    lok_->VasteRouteStap = nullptr;
    lok_->VasteRoute = nullptr;
  }
}

TEST_F(WachtstapReserveerTest, TheTrainGoesOnceTheDetectorReports) {
  Bouw("141");
  // Asked again and again (every control step), it keeps refusing.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Reserveer(u_lok::kReserveer), nullptr);
    EXPECT_EQ(lok_->WachtReden, "Wacht op bezetmelding (14.1)");
  }
  wacht_.bezet = {"141"};
  lok_->WachtReden.clear();
  EXPECT_EQ(Reserveer(u_lok::kReserveer), t_);
  EXPECT_EQ(lok_->WachtReden, "");
  EXPECT_FALSE(lok_->WachtVoorwaardenActief);
}

}  // namespace
