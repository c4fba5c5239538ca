// Extended running on the demo layout, headless: no port (demo mode), the
// clock moving only as the test moves it, the occupancy reports the ones the
// runs simulate. A locomotive given a destination searches its route and
// runs it; a hand-driven locomotive follows the command station's reports of
// its throttle.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "berichten.h"
#include "demohulp.h"
#include "demorit.h"
#include "demomaker.h"
#include "demotreinen.h"
#include "mdihulp.h"
#include "u_f_baov.h"
#include "u_lok.h"
#include "u_lok_automatisch.h"
#include "u_lok_diensten.h"
#include "u_lok_positie.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varfilbaan.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_meldingen.h"

namespace {

class RitMdi : public u_f_mdi::Tf_mdi {
 public:
};

class DemoRit : public demo::RitBasis<RitMdi> {
 protected:
  uint8_t autoZoek = u_varia::AutoZoekAuto;

  void TearDown() override {
    RitBasis::TearDown();
    u_varia::AutoZoekAuto = autoZoek;
  }

  // After every cycle the watched train's block changes are noted.
  std::vector<int> blokken;   // the blocks the watched train entered
  u_lok::TLokRij* gevolgd = nullptr;
  void NaCyclus() override {
    if (gevolgd && gevolgd->HuidigBlok && (blokken.empty() || blokken.back() != gevolgd->HuidigBlok->Nummer))
      blokken.push_back(gevolgd->HuidigBlok->Nummer);
  }
  std::string Toestand(const u_lok::TLokRij* a) {
    auto nr = [](const u_varrdn::TBlok* b) { return b ? std::to_string(b->Nummer) : std::string("-"); };
    std::string t = a->Naam + ": blok " + nr(a->HuidigBlok) + ", volgend " + nr(a->VolgendBlok) + ", stap " +
                    std::to_string(a->Stap) + ", automatisch " + std::to_string(a->Automatisch) + ", wacht \"" +
                    a->WachtReden + "\", blokken " + ::testing::PrintToString(blokken) + "\n";
    const size_t n = vanger.logregels.size();
    for (size_t i = n > 30 ? n - 30 : 0; i < n; ++i) t += vanger.logregels[i] + "\n";
    return t + vanger.Teksten();
  }
  // The ids of the steps of the train's fixed route.
  static std::string Stappen(const u_lok::TLokRij* r) {
    if (!r->VasteRoute || !r->VasteRouteStappen) return {};
    std::string uit;
    for (const auto& s : *r->VasteRouteStappen) uit += (uit.empty() ? "" : ",") + std::to_string(s.BlokID);
    return uit;
  }
  bool StaatIn(const u_lok::TLokRij* r, int Nummer) {
    return r->HuidigBlok == Blok(Nummer) && r->Stap == 0 && !r->VolgendBlok;
  }
};

TEST_F(DemoRit, AGivenDestinationIsSearchedAndRunToItsEnd) {
  Laad();
  if (HasFatalFailure()) return;
  u_lok::TLokRij* arend = Lok("Arend");
  ASSERT_NE(arend, nullptr);
  gevolgd = arend;
  const int start = arend->HuidigBlok->Nummer;
  ASSERT_TRUE(start >= 1 && start <= 3) << Toestand(arend);

  // Running by destination, "AutoZoek"/"auto" 1: a destination given by
  // hand is searched at once, and the locomotive starts when it gets one.
  mdi->SoortRijdenClick(mdi->mr_bestemming);
  u_varia::AutoZoekAuto = 1;
  arend->GeenAutoStart = false;
  u_lok::ZetNaarBlok(arend, Blok(6), true);
  ASSERT_EQ(Stappen(arend), "104,105,106") << Toestand(arend);
  EXPECT_TRUE(arend->Automatisch);

  // It runs its route and stops at its destination.
  ASSERT_TRUE(RijdTot([&] { return StaatIn(arend, 6); })) << Toestand(arend);
  EXPECT_EQ(blokken, (std::vector<int>{start, 4, 5, 6}));
  // And stays there: the route is done, no further destination.
  for (int i = 0; i < 300; ++i) Cyclus();
  EXPECT_TRUE(StaatIn(arend, 6)) << Toestand(arend);
  EXPECT_EQ(arend->VasteRoute, nullptr);
  EXPECT_EQ(arend->NaarBlok, nullptr);
  // The other trains never moved.
  for (const char* naam : {"Buizerd", "Kraai"}) {
    const u_lok::TLokRij* r = Lok(naam);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->HuidigBlok && r->HuidigBlok->Nummer <= 3) << naam;
    EXPECT_EQ(r->Stap, 0) << naam;
  }
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

// A step without stop time lifts the train's stop at once; the step's
// condition must still hold it: the reservation asks it before booking
// block 6 (taking up the last step there would clear the condition).
TEST_F(DemoRit, AStepOfAFixedRouteWaitsForItsDetectorThenLetsTheTrainGo) {
  Laad();
  if (HasFatalFailure()) return;
  u_lok::TLokRij* arend = Lok("Arend");
  ASSERT_NE(arend, nullptr);
  gevolgd = arend;
  const int start = arend->HuidigBlok->Nummer;
  // The fixed route "Noordboog": 4, then 5 where it waits for detector 141
  // (of the inner track, on which nothing runs), then 6.
  u_varfil::TFileDvhe* route = u_varfil::LeesDvhe("");
  ASSERT_NE(route, nullptr);
  route->omschrijving = "Noordboog";
  route->blokidstart = demo::Id(start);
  u_varfil::TDvreLijst stappen(3);
  stappen[0].BlokID = demo::Id(4);
  stappen[1].BlokID = demo::Id(5);
  stappen[1].Rijgedrag = 4;
  stappen[1].VerderAls = "141";
  stappen[2].BlokID = demo::Id(6);
  u_varfil::SchrijfDvre(route->id, stappen);
  mdi->SoortRijdenClick(mdi->mr_bestemming);
  u_lok::LokDiensten().KiesVasteRouteBestemming(*arend, route);
  ASSERT_EQ(Stappen(arend), "104,105,106") << Toestand(arend);
  u_lok::ZetAutomatisch(arend, true, false, false);

  ASSERT_TRUE(RijdTot([&] { return StaatIn(arend, 5); })) << Toestand(arend);
  // It keeps waiting, and says what for.
  for (int i = 0; i < 1000; ++i) Cyclus();
  EXPECT_TRUE(StaatIn(arend, 5)) << Toestand(arend);
  EXPECT_EQ(arend->WachtReden.rfind("Wacht op bezetmelding", 0), 0u) << Toestand(arend);
  // The detector reports: the train runs the rest of its route.
  mdi->GeefBezet(141)->ZetBezet(true);
  ASSERT_TRUE(RijdTot([&] { return StaatIn(arend, 6); })) << Toestand(arend);
  EXPECT_EQ(blokken, (std::vector<int>{start, 4, 5, 6}));
}

TEST_F(DemoRit, AHandDrivenLocomotiveFollowsTheThrottleReportsOfTheStation) {
  Laad();
  if (HasFatalFailure()) return;
  u_lok::TLokRij* kraai = Lok("Kraai");
  ASSERT_NE(kraai, nullptr);
  ASSERT_FALSE(u_lok::IsAutomatisch(kraai));
  const uint16_t adres = kraai->DecoderAdres;
  // Selectrix: bits 0-4 the step, bit 5 backwards.
  struct Melding {
    uint8_t waarde;
    uint8_t stap;
    bool vooruit;
  };
  for (const Melding& m : {Melding{12, 12, true}, Melding{0x20 | 5, 5, false}, Melding{0x00, 0, true}}) {
    SCOPED_TRACE(static_cast<int>(m.waarde));
    mdi->CentraleMeldingen().com_digitaalSelDoeIets(static_cast<uint8_t>(adres), m.waarde);
    EXPECT_EQ(kraai->HuidigeStap(), m.stap);
    EXPECT_EQ(kraai->GewensteStap, m.stap);
    EXPECT_EQ(kraai->Vooruit, m.vooruit);
    // The control cycles keep what the throttle set.
    for (int i = 0; i < 20; ++i) Cyclus();
    EXPECT_EQ(kraai->HuidigeStap(), m.stap);
    EXPECT_FALSE(u_lok::IsAutomatisch(kraai));
  }
}

}  // namespace
