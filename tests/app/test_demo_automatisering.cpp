// The demo database's automation driven headless, as in the demo run test:
// no port, the clock moving only as the test moves it, the draws from the
// seeded source, "Geheel automatisch". While the three trains go round, the
// level-crossing bell (a special action on the logical action "L1", true
// while block 5 holds a train) rings for every train that runs into block 5,
// the exit signals of blocks 1 to 6 clear only for the train that leaves and
// fall back behind it, and the station's siding group sends its trains out in
// the order they came in. Then the program closes and starts again: blocks,
// routes, turnouts, the group and the panel come back as they were, next to
// the trains' positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "Sein.h"
#include "u_besturingsloop.h"
#include "u_rijmodus.h"
#include "Wissels.h"
#include "berichten.h"
#include "demohulp.h"
#include "demomaker.h"
#include "demotreinen.h"
#include "mdihulp.h"
#include "u_f_mdi_geluiden.h"
#include "u_bnvar.h"
#include "u_f_baov.h"
#include "u_f_mdi_centralestappen.h"
#include "u_lok.h"
#include "u_lok_automatisch.h"
#include "u_lok_positie.h"
#include "u_loopstand.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varfilbaan.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_opstel.h"
#include "u_varrdn_tableau.h"
#include "u_willekeur.h"

namespace {

// The main window with the sounds it is asked to play recorded instead of
// played.
class DemoAutoMdi : public u_f_mdi::Tf_mdi {
 public:
  DemoAutoMdi() { ZetGeluidOmgeving(std::make_unique<Geluid>(*this)); }
  ~DemoAutoMdi() override { ZetGeluidOmgeving(nullptr); }
  std::vector<std::string> geluiden;

 private:
  struct Geluid : TGeluidOmgeving {
    explicit Geluid(DemoAutoMdi& m) : TGeluidOmgeving(m), d(m) {}
    DemoAutoMdi& d;
    void SpeelGeluid(const std::string& Bestand, uint8_t Vlaggen, const std::string&) override {
      if (!(Vlaggen & 4)) d.geluiden.push_back(Bestand);
    }
  };
};

class DemoAutomatisering : public ::testing::TestWithParam<uint32_t> {
 protected:
  static constexpr uint32_t kCyclusMs = 10;
  static constexpr int kMaxCycli = 30 * 60 * 1000 / kCyclusMs;

  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  demo::OpenDemo database;
  std::unique_ptr<DemoAutoMdi> mdi;

  void SetUp() override { u_willekeur::ZetZaad(GetParam()); }
  void TearDown() override {
    mdi.reset();
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
    u_willekeur::ZetZaad(20261215u);
  }

  u_varrdn::TBlok* Blok(int nummer) { return mdi->ZoekBlok(demo::Id(nummer)); }
  static int Nr(const u_varrdn::TBlok* b) { return b ? b->Nummer : 0; }
  static bool InStation(int nr) { return nr >= 1 && nr <= 3; }
  u_varrdn::TOpstelSpoor* Groep() { return mdi->Blokgroepen.empty() ? nullptr : mdi->Blokgroepen[0]; }
  u_varfil::TFileAclo* Overweg() {
    for (int i = 0; u_varfil::LijstAclo && i < u_varfil::LijstAclo->Count(); ++i)
      if (u_varfil::LijstAclo->Records(i)->id == 1) return u_varfil::LijstAclo->Records(i);
    return nullptr;
  }

  // A main window that builds the demo's model as the program does.
  void NieuwVenster() {
    mdi.reset();
    u_f_baov::RegistreerBaanoverzicht();
    mdi = std::make_unique<DemoAutoMdi>();
    ASSERT_TRUE(mdi->CentraleHaken().InitCommPoorten(false));
    mdi->BaanGeladen = true;
    mdi->Aanmaken_Blokgegevens();
    mdi->Aanmaken_Locomotieven();
    ASSERT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  }

  // Opens the demo and puts every train where the shipped run state says,
  // its detector points occupied.
  std::vector<u_lok::TLokRij*> treinen;
  std::map<u_lok::TLokRij*, u_varrdn::TBlok*> startBlok;
  void LaadEnPlaats() {
    ASSERT_NO_FATAL_FAILURE(database.Open());
    ASSERT_NO_FATAL_FAILURE(NieuwVenster());
    std::vector<std::pair<u_lok::TLokRij*, u_varrdn::TBlok*>> geplaatst;
    ASSERT_NO_FATAL_FAILURE(demo::PlaatsTreinen(*mdi, geplaatst));
    for (auto [rij, b] : geplaatst) {
      treinen.push_back(rij);
      startBlok[rij] = b;
    }
    ASSERT_EQ(treinen.size(), 3u);
    ASSERT_NE(Groep(), nullptr);
    ASSERT_EQ(mdi->ExterneTableaus.size(), 1u);
    ASSERT_NE(Overweg(), nullptr);
  }

  void Start() {
    mdi->CommGereed = true;
    mdi->IsNT = false;
    mdi->EventsVanaf = 0;
    mdi->SoortRijdenClick(mdi->mr_automatisch);
    ASSERT_TRUE(mdi->Rijmodus().IsGeheelAutomatisch());
    for (u_lok::TLokRij* r : treinen) ASSERT_TRUE(u_lok::StartAutomatischRijden(r, 0, 0, "")) << vanger.Teksten();
  }

  // ---- What the run showed ----
  struct Sein {
    u_varrdn::TSeinBesturing* besturing = nullptr;
    Wissels::TSeinStand vorig = Wissels::ssOnveilig;
    int vrijgegeven = 0;  // times it cleared
    int leegVeilig = 0;   // cycles in a row it showed clear with its block empty
  };
  std::map<int, Sein> seinen;  // by the block the signal guards
  std::map<u_lok::TLokRij*, int> blokVan;  // block each train was in last cycle
  std::map<u_lok::TLokRij*, bool> seinVeiligGezien;
  std::map<u_lok::TLokRij*, int> rondes;
  std::map<u_lok::TLokRij*, bool> stond;  // stood still in its station track
  std::vector<std::string> fouten;
  int blok5Ingereden = 0, overwegWaar = 0;
  bool overwegVorig = false;
  std::deque<u_lok::TLokRij*> wachtrij;  // the station's trains in arrival order
  std::vector<std::string> vertrekken;
  bool begonnen = false;
  bool puntenVrij = false;

  void VoorbereidWaarneming() {
    for (u_varrdn::TSeinBesturing* c : mdi->SeinBesturingen)
      if (c && c->Sein && c->Blok) seinen[Nr(c->Blok)].besturing = c;
    for (u_lok::TLokRij* r : treinen) blokVan[r] = Nr(r->HuidigBlok);
    // The station's trains in the order they were put there.
    wachtrij.assign(Groep()->FifoLokken.begin(), Groep()->FifoLokken.end());
  }

  int64_t volgendeTest = 0;
  void Cyclus() {
    LopendeKlok::Verder(kCyclusMs);
    mdi->Besturingsloop().BVerwerkRun();
    if (u_tick::GeefTickCount() >= volgendeTest) {
      mdi->Simulatie().VerwerkSimulatieMeldingen();
      volgendeTest = u_tick::GeefTickCount() + u_varia::TestTijd;
    }
    Waarneem();
  }

  void Waarneem() {
    // The points set by hand at the start are let go once every train ran on.
    if (!puntenVrij && std::all_of(treinen.begin(), treinen.end(),
                                   [&](u_lok::TLokRij* r) { return r->HuidigBlok != startBlok[r]; })) {
      for (auto& [r, b] : startBlok)
        for (int p : demo::Punten(b->Nummer)) mdi->GeefBezet(p)->ZetBezet(false);
      puntenVrij = true;
    }
    for (u_lok::TLokRij* r : treinen) {
      const int van = blokVan[r], nu = Nr(r->HuidigBlok);
      if (!r->Automatisch) fouten.push_back(r->Naam + " rijdt niet meer automatisch");
      // The signal of the block it is in clears while it still stands there.
      if (auto it = seinen.find(nu); it != seinen.end() && it->second.besturing->Sein->SeinStand != Wissels::ssOnveilig)
        seinVeiligGezien[r] = true;
      // A train that stops in the station waits for its turn; one that
      // runs through is not held by the group.
      if (InStation(nu) && r->Stap == 0 && !r->VolgendBlok) stond[r] = true;
      if (nu == van) continue;
      if (seinen.count(van) && !seinVeiligGezien[r])
        fouten.push_back(r->Naam + " reed " + std::to_string(van) + " -> " + std::to_string(nu) + " langs een rood sein");
      seinVeiligGezien[r] = false;
      if (nu == 5) ++blok5Ingereden;
      if (InStation(nu) && van == 6) {
        wachtrij.push_back(r);
        ++rondes[r];
      }
      if (InStation(van) && nu == 4) {
        vertrekken.push_back(r->Naam + (stond[r] ? "" : " (door)"));
        if (stond[r] && (wachtrij.empty() || wachtrij.front() != r))
          fouten.push_back(r->Naam + " vertrok uit de blokgroep buiten zijn beurt (aan de beurt: " +
                           (wachtrij.empty() ? std::string("niemand") : wachtrij.front()->Naam) + ")");
        std::erase(wachtrij, r);
      }
      blokVan[r] = nu;
      stond[r] = false;
    }
    // A signal clears only for a train that leaves its block: its block holds
    // a train whose next block is set.
    // Once the train has gone it falls back to stop (the block lets the
    // train go a cycle after the signal step).
    for (auto& [nr, s] : seinen) {
      const Wissels::TSeinStand stand = s.besturing->Sein->SeinStand;
      const bool leeg = !s.besturing->Blok->Lok;
      const bool veilig = stand != Wissels::ssOnveilig;  // clear or restricted
      s.leegVeilig = veilig && leeg ? s.leegVeilig + 1 : 0;
      if (s.leegVeilig == 3)
        fouten.push_back("sein van blok " + std::to_string(nr) + " bleef veilig achter de trein");
      if (veilig && s.vorig == Wissels::ssOnveilig) {
        ++s.vrijgegeven;
        u_lok::TLokRij* l = s.besturing->Blok->Lok;
        if (!l || !l->VolgendBlok)
          fouten.push_back("sein van blok " + std::to_string(nr) + " werd veilig zonder vertrekkende trein");
      }
      s.vorig = stand;
    }
    const bool waar = Overweg()->waarde;
    if (waar && !overwegVorig) ++overwegWaar;
    overwegVorig = waar;
  }

  bool RijdTot(const std::function<bool()>& Klaar) {
    for (int i = 0; i < kMaxCycli; ++i) {
      if (Klaar()) return true;
      Cyclus();
    }
    return Klaar();
  }

  std::string Toestand() {
    std::string t;
    for (u_lok::TLokRij* a : treinen)
      t += a->Naam + ": blok " + std::to_string(Nr(a->HuidigBlok)) + ", volgend " + std::to_string(Nr(a->VolgendBlok)) +
           ", stap " + std::to_string(a->Stap) + ", wacht \"" + a->WachtReden + "\", rondes " +
           std::to_string(rondes[a]) + "\n";
    t += "vertrekken " + ::testing::PrintToString(vertrekken) + "\n";
    for (const std::string& f : fouten) t += f + "\n";
    const size_t n = vanger.logregels.size();
    for (size_t i = n > 30 ? n - 30 : 0; i < n; ++i) t += vanger.logregels[i] + "\n";
    return t + vanger.Teksten();
  }

  // ---- The state a close and a start should bring back ----
  std::string Naam(const u_varrdn::TGekoppeldItem& item) {
    if (auto* b = std::get_if<u_varrdn::TBlok*>(&item)) return "blok " + std::to_string(Nr(*b));
    if (auto* w = std::get_if<Wissels::TWisselBasis*>(&item)) return "element " + std::to_string((*w)->Id);
    if (auto* l = std::get_if<u_bnvar::TLijnen*>(&item)) return "lijn " + std::to_string((*l)->Nummer);
    if (std::get_if<u_varrdn::TVrijgevenWisselstraat*>(&item)) return "vrijgave";
    return "ander";
  }
  std::vector<std::string> Stand() {
    std::vector<std::string> s;
    for (int n = 1; n <= 12; ++n) {
      u_varrdn::TBlok* b = Blok(n);
      std::string r = "blok " + std::to_string(n) + ": lok " + (b->Lok ? b->Lok->Naam : "-") + ", hand " +
                      std::to_string(b->HandBlok) + ", claims " + b->GeefClaimTekst() + ", gekoppeld";
      for (const auto& g : b->Gekoppeld) r += " [" + g.Tekst + " " + Naam(g.Item) + "]";
      s.push_back(r);
    }
    for (Wissels::TWissel* w : mdi->Wissels)
      s.push_back("wissel " + std::to_string(w->WisselNummer) + ": stand " + std::to_string(w->GeefStand()) +
                  ", bezet " + std::to_string(w->Bezet));
    for (u_lok::TLokRij* r : mdi->LokRijen)
      s.push_back("lok " + r->Naam + ": blok " + std::to_string(Nr(r->HuidigBlok)) + ", vorig " +
                  std::to_string(Nr(r->VorigBlok)));
    std::string g = "groep:";
    for (u_lok::TLokRij* r : Groep()->FifoLokken) g += " " + r->Naam;
    g += ", volgende " + std::string(Groep()->VolgendeLok ? Groep()->VolgendeLok->Naam : "-");
    s.push_back(g);
    s.push_back("tableau actief " + std::to_string(mdi->ExterneTableaus[0]->Actief));
    return s;
  }
};

TEST_P(DemoAutomatisering, ActionsSignalsAndTheSidingGroupFollowTheTrains) {
  ASSERT_NO_FATAL_FAILURE(LaadEnPlaats());
  ASSERT_NO_FATAL_FAILURE(Start());
  VoorbereidWaarneming();
  ASSERT_EQ(seinen.size(), 6u);
  ASSERT_EQ(std::vector<u_lok::TLokRij*>(wachtrij.begin(), wachtrij.end()), treinen);

  const bool klaar = RijdTot([&] {
    return std::all_of(treinen.begin(), treinen.end(), [&](u_lok::TLokRij* r) { return rondes[r] >= 2; });
  });
  EXPECT_TRUE(klaar) << Toestand();
  EXPECT_TRUE(fouten.empty()) << Toestand();

  // The bell rang once for every train that ran into block 5.
  EXPECT_GE(blok5Ingereden, 6);
  EXPECT_EQ(overwegWaar, blok5Ingereden);
  EXPECT_EQ(static_cast<int>(mdi->geluiden.size()), blok5Ingereden) << ::testing::PrintToString(mdi->geluiden);
  for (const std::string& g : mdi->geluiden) EXPECT_NE(g.find("overwegbel.wav"), std::string::npos) << g;
  // The signals on the outer track cleared for every train that passed.
  for (int nr : {4, 5, 6}) EXPECT_GT(seinen[nr].vrijgegeven, 0) << nr;
  // The trains left the station at least six times, those that had stopped
  // each in its turn.
  EXPECT_GE(vertrekken.size(), 6u);
  EXPECT_TRUE(std::any_of(vertrekken.begin(), vertrekken.end(),
                          [](const std::string& v) { return v.find("(door)") == std::string::npos; }))
      << ::testing::PrintToString(vertrekken);
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

TEST_P(DemoAutomatisering, ClosingAndStartingAgainRestoresTheLayout) {
  ASSERT_NO_FATAL_FAILURE(LaadEnPlaats());
  ASSERT_NO_FATAL_FAILURE(Start());
  VoorbereidWaarneming();
  // Run until the first train is back in the station and another is on its way.
  RijdTot([&] {
    int binnen = 0;
    for (u_lok::TLokRij* r : treinen) binnen += rondes[r];
    return binnen >= 1;
  });
  ASSERT_TRUE(fouten.empty()) << Toestand();
  // The operator stops everything and switches the station panel on.
  mdi->Besturingsloop().ZetNoodstop(true);
  for (int i = 0; i < 10; ++i) Cyclus();
  mdi->ExterneTableaus[0]->Activeer(true);
  const std::vector<std::string> voor = Stand();
  // Mid-run there is something to bring back: routes held by blocks, the
  // group's arrival order and the panel.
  EXPECT_TRUE(std::any_of(voor.begin(), voor.end(), [](const std::string& r) { return r.find(" [") != std::string::npos; }))
      << ::testing::PrintToString(voor);
  EXPECT_FALSE(Groep()->FifoLokken.empty());
  EXPECT_TRUE(std::any_of(mdi->Wissels.begin(), mdi->Wissels.end(), [](Wissels::TWissel* w) { return w->GeefStand() != 0; }));

  bool vrijgeven = false;
  mdi->FormClose(nullptr, vrijgeven);
  EXPECT_TRUE(vrijgeven);
  treinen.clear();
  ASSERT_NO_FATAL_FAILURE(NieuwVenster());
  for (int n = 1; n <= 12; ++n) ASSERT_EQ(Blok(n)->Lok, nullptr);
  mdi->Loopstand().LeesVorigeStand(true);
  EXPECT_EQ(Stand(), voor);
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

// "Naar opstelblokken" with the trains spread over the layout: each runs to a
// siding block of its own (the station tracks) and stays there.
TEST_P(DemoAutomatisering, ToTheSidingBlocksEveryTrainParksInOneAndStaysThere) {
  ASSERT_NO_FATAL_FAILURE(LaadEnPlaats());
  ASSERT_NO_FATAL_FAILURE(Start());
  VoorbereidWaarneming();
  ASSERT_TRUE(RijdTot([&] {
    return std::all_of(treinen.begin(), treinen.end(), [&](u_lok::TLokRij* r) { return !InStation(Nr(r->HuidigBlok)); }) ||
           std::any_of(treinen.begin(), treinen.end(), [&](u_lok::TLokRij* r) { return rondes[r] >= 1; });
  })) << Toestand();
  mdi->SoortRijdenClick(mdi->mr_opstelblokken);
  ASSERT_TRUE(mdi->Rijmodus().IsNaarOpstelblokken());
  auto geparkeerd = [&] {
    return std::all_of(treinen.begin(), treinen.end(), [](u_lok::TLokRij* r) {
      return r->HuidigBlok && r->HuidigBlok->Opstelblok && r->Stap == 0 && !r->VolgendBlok;
    });
  };
  ASSERT_TRUE(RijdTot(geparkeerd)) << Toestand();
  std::set<int> blokken;
  for (u_lok::TLokRij* r : treinen) blokken.insert(Nr(r->HuidigBlok));
  EXPECT_EQ(blokken.size(), 3u);
  // A minute later every train still stands where it parked.
  std::map<u_lok::TLokRij*, int> waar;
  for (u_lok::TLokRij* r : treinen) waar[r] = Nr(r->HuidigBlok);
  for (int i = 0; i < 60 * 1000 / static_cast<int>(kCyclusMs); ++i) Cyclus();
  for (u_lok::TLokRij* r : treinen) {
    EXPECT_EQ(Nr(r->HuidigBlok), waar[r]) << r->Naam;
    EXPECT_EQ(r->Stap, 0) << r->Naam;
  }
}

INSTANTIATE_TEST_SUITE_P(Zaden, DemoAutomatisering, ::testing::Values(1u, 2026u));

}  // namespace
