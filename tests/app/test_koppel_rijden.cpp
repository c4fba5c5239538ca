// Coupling on the demo layout, headless: no port (demo mode), the clock
// moving only as the test moves it, the occupancy reports the ones the runs
// simulate. Two locomotives on fixed routes meet at a coupling step, run on
// as one train and part again at a later step, each going on alone. All of
// it through the main window's control cycle.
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

namespace {

class KoppelRitMdi : public u_f_mdi::Tf_mdi {
 public:
};

class KoppelRit : public demo::RitBasis<KoppelRitMdi> {
 protected:
  // The demo as the program loads it, running by destination.
  void Laad() {
    ASSERT_NO_FATAL_FAILURE(RitBasis::Laad());
    mdi->SoortRijdenClick(mdi->mr_bestemming);
  }

  // A fixed route from the locomotive's block over the given steps, chosen
  // for it; the locomotive runs automatically.
  struct Stap {
    int blok;
    uint8_t gedrag = 0;
    std::string verder;
    bool inrijBezet = false;
  };
  void GeefRoute(u_lok::TLokRij* Rij, const std::string& Naam, const std::vector<Stap>& Stappen) {
    u_varfil::TFileDvhe* route = u_varfil::LeesDvhe("");
    ASSERT_NE(route, nullptr);
    route->omschrijving = Naam;
    route->blokidstart = Rij->HuidigBlok->Id;
    u_varfil::TDvreLijst lijst(Stappen.size());
    for (size_t i = 0; i < Stappen.size(); ++i) {
      lijst[i].BlokID = demo::Id(Stappen[i].blok);
      lijst[i].Rijgedrag = Stappen[i].gedrag;
      lijst[i].VerderAls = Stappen[i].verder;
      lijst[i].Inrijden = Stappen[i].inrijBezet ? 1 : 0;  // the stored entering rule
      lijst[i].InrijBezet = Stappen[i].inrijBezet;
    }
    // As the route window stores it: a route whose last step stops, waits
    // or couples ends in a stop.
    const uint8_t laatste = Stappen.empty() ? 0 : Stappen.back().gedrag;
    route->eindstop = route->eindactie != 2 && (laatste == 2 || laatste == 3 || laatste == 4 || laatste == 5 ||
                                                laatste == 7 || laatste == 8 || laatste == 10 || laatste == 11);
    u_varfil::SchrijfDvre(route->id, lijst);
    u_lok::LokDiensten().KiesVasteRouteBestemming(*Rij, route);
    ASSERT_TRUE(Rij->VasteRoute) << Toestand();
    u_lok::ZetAutomatisch(Rij, true, false, false);
  }

  // After every cycle each watched locomotive's block changes are noted.
  struct Gevolgd {
    u_lok::TLokRij* rij;
    std::vector<int> blokken;
  };
  std::vector<Gevolgd> gevolgd;
  std::function<void()> naElkeCyclus;
  void NaCyclus() override {
    for (Gevolgd& g : gevolgd) {
      const int nr = g.rij->HuidigBlok ? g.rij->HuidigBlok->Nummer : 0;
      if (g.blokken.empty() || g.blokken.back() != nr) g.blokken.push_back(nr);
    }
    if (naElkeCyclus) naElkeCyclus();
  }
  std::string Toestand() {
    auto nr = [](const u_varrdn::TBlok* b) { return b ? std::to_string(b->Nummer) : std::string("-"); };
    std::string t;
    for (const Gevolgd& g : gevolgd) {
      const u_lok::TLokRij* a = g.rij;
      t += a->Naam + ": blok " + nr(a->HuidigBlok) + ", volgend " + nr(a->VolgendBlok) + ", naar " +
           nr(a->NaarBlok) + ", stap " + std::to_string(a->Stap) + ", automatisch " +
           std::to_string(a->Automatisch) + ", rol " + std::to_string(a->TractieRol) + ", route " +
           (a->VasteRoute ? a->VasteRoute->omschrijving + " index " + std::to_string(a->VasteRouteIndex) : "-") +
           ", wacht \"" + a->WachtReden + "\", blokken " + ::testing::PrintToString(g.blokken) + "\n";
    }
    const size_t n = vanger.logregels.size();
    for (size_t i = n > 40 ? n - 40 : 0; i < n; ++i) t += vanger.logregels[i] + "\n";
    return t + vanger.Teksten();
  }
  bool StaatIn(const u_lok::TLokRij* r, int Nummer) {
    return r->HuidigBlok == Blok(Nummer) && r->Stap == 0 && !r->VolgendBlok;
  }
};

TEST_F(KoppelRit, TwoLocomotivesCoupleAtAStepRunAsOneTrainAndPartAtALaterStep) {
  Laad();
  if (HasFatalFailure()) return;
  u_lok::TLokRij* arend = Lok("Arend");
  u_lok::TLokRij* buizerd = Lok("Buizerd");
  ASSERT_NE(arend, nullptr);
  ASSERT_NE(buizerd, nullptr);
  ASSERT_EQ(arend->HuidigBlok, Blok(1));
  ASSERT_EQ(buizerd->HuidigBlok, Blok(2));
  gevolgd = {{arend, {}}, {buizerd, {}}};
  // Given a destination, a locomotive starts.
  arend->GeenAutoStart = false;
  buizerd->GeenAutoStart = false;

  // Arend runs to block 4 and waits there to be coupled (front mark on
  // itself), goes on over 5 to 6, where it uncouples and runs on to track 1.
  const std::string loskoppel = "L|0|" + std::to_string(demo::Id(6)) + "|" + std::to_string(demo::Id(2)) + "|0";
  GeefRoute(arend, "Voorspan",
            {{4, 11, "W|0|0|0|0|0|0|0|0"}, {5}, {6, 11, loskoppel}, {1}});
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RijdTot([&] { return StaatIn(arend, 4) && arend->WachtReden == "Wacht op dubbeltractie"; }))
      << Toestand();
  // It keeps waiting.
  for (int i = 0; i < 500; ++i) Cyclus();
  EXPECT_TRUE(StaatIn(arend, 4)) << Toestand();

  // Buizerd runs from track 2 into block 4, onto the waiting Arend, and
  // couples there: its route's last step.
  GeefRoute(buizerd, "Aankoppelen", {{4, 11, "A|" + std::to_string(demo::Id(4)) + "|0|-1|0", true}});
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RijdTot([&] { return buizerd->TractieRol != 0; })) << Toestand();
  // One train: Arend leads (the lower address at equal speed) and keeps the
  // position; Buizerd is off the layout and follows.
  EXPECT_EQ(arend->TractieRol, 1) << Toestand();
  EXPECT_EQ(buizerd->TractieRol, 2) << Toestand();
  EXPECT_EQ(arend->Gekoppeld(), std::vector<u_lok::TLokRij*>{buizerd});
  EXPECT_EQ(arend->HuidigBlok, Blok(4));
  EXPECT_EQ(buizerd->HuidigBlok, nullptr);
  EXPECT_EQ(Blok(2)->Lok, nullptr);
  // Block 4 holds one train: no second locomotive remembered in it.
  EXPECT_EQ(Blok(4)->Lok, arend);
  EXPECT_EQ(Blok(4)->GeefTractie(), nullptr);

  // Both left the station: its detectors of tracks 1 and 2 report free.
  for (int blok : {1, 2})
    for (int p : demo::Punten(blok)) mdi->GeefBezet(p)->ZetBezet(false);

  // The train runs Arend's route on to 6; all the way Buizerd stays off
  // the layout behind its leader.
  int samen = 0, los = 0, leiderRijdt = 0;
  naElkeCyclus = [&] {
    if (buizerd->TractieRol != 2) return;
    ++samen;
    if (buizerd->Leider != arend || buizerd->HuidigBlok || u_lok::IsAutomatisch(buizerd)) ++los;
    if (arend->Stap > 0) ++leiderRijdt;
  };
  ASSERT_TRUE(RijdTot([&] { return buizerd->TractieRol == 0; })) << Toestand();
  naElkeCyclus = {};
  EXPECT_GT(leiderRijdt, 0);
  EXPECT_EQ(los, 0) << samen;
  EXPECT_EQ(arend->HuidigBlok, Blok(6)) << Toestand();
  EXPECT_EQ(arend->AfgekoppeldVan(), buizerd);

  // Each goes on alone. Buizerd, left in block 6, is expected there with
  // track 2 as its destination; Arend runs its route's last step to track 1.
  EXPECT_EQ(Blok(6)->VerwachteLok, buizerd);
  EXPECT_EQ(Blok(6)->VerwachtNaar, Blok(2));
  EXPECT_EQ(buizerd->HuidigBlok, nullptr);
  // Once Arend has left block 6 and freed it, block 6 takes Buizerd up,
  // which runs to track 2 by itself.
  ASSERT_TRUE(RijdTot([&] { return buizerd->HuidigBlok == Blok(6); })) << Toestand();
  EXPECT_NE(arend->HuidigBlok, Blok(6)) << Toestand();
  EXPECT_EQ(u_lok::GeefBestemming(buizerd), Blok(2));
  EXPECT_TRUE(u_lok::IsAutomatisch(buizerd));
  ASSERT_TRUE(RijdTot([&] { return StaatIn(arend, 1) && StaatIn(buizerd, 2); })) << Toestand();
  EXPECT_EQ(gevolgd[0].blokken, (std::vector<int>{1, 4, 5, 6, 1})) << Toestand();
  EXPECT_EQ(gevolgd[1].blokken, (std::vector<int>{2, 4, 0, 6, 2})) << Toestand();
  EXPECT_EQ(arend->TractieRol, 0);
  EXPECT_TRUE(arend->Gekoppeld().empty());
  EXPECT_EQ(Blok(6)->Lok, nullptr);
  EXPECT_EQ(Blok(2)->Lok, buizerd);
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

}  // namespace
