// The train routes on their own, without a main window: a bare model with a
// few blocks and one locomotive, the route tables filled by the test, and a
// program around them that records what the routes ask of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/runhulp.h"
#include "../app/tabelhulp.h"
#include "u_lok.h"
#include "u_lok_model.h"
#include "u_modelhouder.h"
#include "u_treinroutes.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varnet.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace {

using u_treinroutes::TTreinrouteKeuze;
using u_varrdn::TBlok;

// The rest of the program as the train routes see it.
class RouteProgramma : public u_treinroutes::TTreinroutesOmgeving {
 public:
  bool serverActief = false;
  u_lok::TLokRij* lok = nullptr;
  uint16_t lokAdres = 0;
  // Log of the calls the routes make on their surroundings, in call order. Tests compare the whole
  // vector, so an extra, missing or reordered call fails them.
  std::vector<std::string> gedaan;

  void VulRijwindowsVasteRoutes() override { gedaan.push_back("rijwindows: vaste routes"); }
  void VulRijwindowsTreinroutes() override { gedaan.push_back("rijwindows: treinroutes"); }
  void VulTreinrouteVensters() override { gedaan.push_back("vensters"); }
  bool IsServerActief() override { return serverActief; }
  // The code is logged as decimal text, and a space and the data follow only when there is data. A
  // bare code thus reads "90" and one with data "91 ...".
  void StuurNaarServer(int Code, const std::string& Data) override {
    gedaan.push_back(std::to_string(Code) + (Data.empty() ? "" : " " + Data));
  }
  // Only lokAdres resolves to the locomotive; another address gives null, which is how a test
  // plays an unknown locomotive.
  u_lok::TLokRij* ZoekLokOpAdres(uint16_t Adres) override { return Adres == lokAdres ? lok : nullptr; }
};

// Each test gets one locomotive, one fixed route with id 1 and otherwise empty tables. The
// locomotive is not in model_.LokRijen at the start; a test that needs it there adds it itself.
class TreinroutesDeel : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varrdn::ZetLokDiensten(&lokDiensten_);
    rij_ = u_lok::MaakLokRij();
    rij_->LokId = 3;
    rij_->DecoderAdres = 44;
    rij_->TreinLengte = 100;
    programma_.lok = rij_;
    programma_.lokAdres = 44;
    route_ = dvhe_.Voeg(1);
  }
  void TearDown() override {
    // The model outlives this function, so its list must let go of the locomotive before the next
    // line destroys it.
    model_.LokRijen.clear();
    u_lok::VernietigLokRij(rij_);
    u_varrdn::ZetLokDiensten(nullptr);
  }
  // The block is handed to the model's list and not deleted by the fixture. Nummer is the id cut
  // to 16 bits, so ids must stay below 65536 to remain equal to it.
  TBlok* Blok(int32_t Id, int16_t Lengte = 300) {
    auto* b = new TBlok;
    b->Id = Id;
    b->Nummer = static_cast<uint16_t>(Id);
    b->Lengte = Lengte;
    model_.Blokken.push_back(b);
    return b;
  }
  // The start steps of the route: each inner list the alternatives of a step.
  void Stappen(const std::vector<std::vector<TBlok*>>& Stappen) {
    // Indexing creates the entry when the route has none yet, and the clear lets a test call this
    // again with other steps.
    auto& lijst = model_.VasteRouteBlokken[route_->id];
    lijst.clear();
    // The label counts down to "1" at the last alternative of a step, which is what separates the
    // steps in the flat list. {{a, b}, {c}} becomes ("2", a), ("1", b), ("1", c).
    for (const auto& stap : Stappen)
      for (size_t i = 0; i < stap.size(); ++i) lijst.emplace_back(std::to_string(stap.size() - i), stap[i]);
  }

  StandaardInstellingen instellingen_;
  TabelVervanger<u_varfil::TFileDvhe> dvhe_{u_varfil::LijstDvhe};
  TabelVervanger<u_varfil::TFileDrgl> drgl_{u_varfil::LijstDrgl};
  u_modelhouder::TModelHouder model_;
  u_lok::TModelLokDiensten lokDiensten_;
  RouteProgramma programma_;
  // Holds on to the model and the program around it, so both must be declared above this member.
  u_treinroutes::TTreinroutes routes_{model_, programma_};
  u_lok::TLokRij* rij_ = nullptr;
  u_varfil::TFileDvhe* route_ = nullptr;
};

TEST_F(TreinroutesDeel, AlternativesExpandWithTheFirstItemVaryingSlowest) {
  const struct {
    const char* tekst;
    const char* regels;
  } gevallen[] = {
      {"a|b,c", "a,c\nb,c"},
      {"1|2,3|4", "1,3\n1,4\n2,3\n2,4"},
      {"5,6|7|8", "5,6\n5,7\n5,8"},
      {"x,y", "x,y"},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.tekst);
    // Starting with old text shows that the result replaces the contents of the string and is not
    // appended to them.
    std::string uit = "oud";
    routes_.WerkAlternatievenUit(g.tekst, uit);
    EXPECT_EQ(uit, g.regels);
  }
}

TEST_F(TreinroutesDeel, AFixedRouteNeedsAFreeBlockInEveryStartStepAndClaimsTheFirst) {
  TBlok* a = Blok(10);
  TBlok* b = Blok(11);
  TBlok* c = Blok(12);
  Stappen({{a, b}, {c}});
  const struct {
    const char* naam;
    std::vector<TBlok*> bezet;
    bool mag;
  } gevallen[] = {
      {"all free", {}, true},
      {"first alternative taken", {a}, true},
      {"both alternatives taken", {a, b}, false},
      {"the second step taken", {c}, false},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // The blocks keep their state between cases, so all three are freed before the blocks of this
    // case are taken.
    for (TBlok* blok : {a, b, c}) blok->ZetHandBlok(false);
    for (TBlok* blok : g.bezet) blok->ZetHandBlok(true);
    EXPECT_EQ(routes_.MagVasteRouteRijden(rij_, route_), g.mag);
  }
  // A route without an entry has no blocks to wait for.
  routes_.VerwijderVasteRouteBlokken(route_->id);
  EXPECT_TRUE(routes_.MagVasteRouteRijden(rij_, route_));

  Stappen({{a, b}, {c}});
  a->ZetHandBlok(true);
  // The last case of the loop left c occupied; without this line the second step would have no
  // free block to claim.
  c->ZetHandBlok(false);
  // With a occupied the first step falls to b, and the second step has only c. One block per step
  // is claimed, so a must stay unclaimed.
  routes_.BewaarVasteRouteBlokken(route_, rij_);
  EXPECT_FALSE(a->IsGeclaimdVoorLok(rij_));
  EXPECT_TRUE(b->IsGeclaimdVoorLok(rij_));
  EXPECT_TRUE(c->IsGeclaimdVoorLok(rij_));
}

TEST_F(TreinroutesDeel, TheRouteListGoesToTheServerOnlyWhenAskedAndActive) {
  route_->omschrijving = "Eerste";
  // This route never gets a netwerkid, and the expected list below has no line for it.
  dvhe_.Voeg(2)->omschrijving = "Zonder nummer";
  u_varfil::TFileDvhe* derde = dvhe_.Voeg(3);
  derde->omschrijving = "Derde";
  derde->netwerkid = 0x0102;
  route_->netwerkid = 0x0005;
  // The sequence expected at the server: 90 first, one 91 per route with a network number, holding
  // the encoded number and the description, and 92 last. The drive windows are filled before that,
  // and also when nothing is sent.
  const std::vector<std::string> lijst = {
      "rijwindows: vaste routes", "90", "91 " + u_varnet::CodeerWoord(5) + "Eerste",
      "91 " + u_varnet::CodeerWoord(0x0102) + "Derde", "92"};
  const struct {
    const char* naam;
    bool netwerk;
    bool actief;
    std::vector<std::string> gedaan;
  } gevallen[] = {
      {"network asked, server active", true, true, lijst},
      {"network asked, server not active", true, false, {"rijwindows: vaste routes"}},
      {"network not asked", false, true, {"rijwindows: vaste routes"}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    programma_.gedaan.clear();
    programma_.serverActief = g.actief;
    routes_.VulVasteRoutesRijwindows(g.netwerk);
    EXPECT_EQ(programma_.gedaan, g.gedaan);
  }
}

TEST_F(TreinroutesDeel, AReceivedRouteStepReachesTheLocomotiveOfThatAddress) {
  route_->netwerkid = 600;
  model_.LokRijen.push_back(rij_);
  // The route number is known here, so the address alone decides that nothing is added.
  routes_.VerwerkVasteRouteStap(600, 45, true);  // no locomotive with that address
  EXPECT_TRUE(rij_->VasteTreinroutes().empty());
  routes_.VerwerkVasteRouteStap(600, 44, true);
  ASSERT_EQ(rij_->VasteTreinroutes().size(), 1u);
  EXPECT_EQ(rij_->VasteTreinroutes()[0].Route, route_);
  // A deleted route leaves every locomotive and its block entry goes.
  Stappen({{Blok(10)}});
  // One call must clean up both places: the list inside the locomotive and the entry under the
  // route id in the model.
  routes_.VerwijderVasteRouteUitLokken(route_);
  EXPECT_TRUE(rij_->VasteTreinroutes().empty());
  EXPECT_EQ(model_.VasteRouteBlokken.count(route_->id), 0u);
}

TEST_F(TreinroutesDeel, VariableRoutesAreSortedIntoTheWindowListsAndTheIdLists) {
  // Only block 50 exists. Route 1 points to it and gets the "(*) " prefix and '1'; route 2 points
  // to 77, which is not there, and stays plain with '0'.
  Blok(50);
  const struct {
    int32_t id;
    const char* soort;
    const char* omschrijving;
    int32_t bestblok;
  } regels[] = {
      {1, "L", "Naar doel", 50}, {2, "L", "Zonder doel", 77}, {3, "T", "Type", -1},
      {4, "R", "Beide", -1},     {5, "a", "Algemeen", -1},    {6, "O", "Opstellen", -1},
  };
  for (const auto& r : regels) {
    u_varfil::TFileDrgl* rec = drgl_.Voeg(r.id);
    rec->soort = r.soort;
    rec->omschrijving = r.omschrijving;
    rec->bestblok = r.bestblok;
  }
  routes_.VulTreinroutes(nullptr, false);
  // Kind R appears in both window lists, each time with the letter of the other list in front:
  // "(T) Beide" here and "(R) Beide" among the train type routes. Kinds a and O are in neither and
  // end up in the id lists of the model.
  EXPECT_EQ(routes_.RijwindowTreinroutes,
            (std::vector<TTreinrouteKeuze>{{"(*) Naar doel", 1, '1'}, {"Zonder doel", 2, '0'}, {"(T) Beide", 4, '0'}}));
  EXPECT_EQ(routes_.TreintypeTreinroutes,
            (std::vector<TTreinrouteKeuze>{{"Type", 3, '0'}, {"(R) Beide", 4, '0'}}));
  EXPECT_EQ(routes_.TableauTreinroutes.size(), 6u);
  EXPECT_EQ(model_.AlgemeneVarRoutes, "5");
  EXPECT_EQ(model_.OpstelVarRoutes, "6");
  EXPECT_EQ(programma_.gedaan, (std::vector<std::string>{"rijwindows: treinroutes", "vensters"}));

  // Only the lists: the drive-window list and the id lists stay as they are.
  drgl_.Voeg(7)->soort = "T";
  programma_.gedaan.clear();
  // With true as second argument the new T route raises the train type list from 2 to 3, while the
  // drive windows are not told and only "vensters" is logged.
  routes_.VulTreinroutes(nullptr, true);
  EXPECT_EQ(routes_.RijwindowTreinroutes.size(), 3u);
  EXPECT_EQ(routes_.TreintypeTreinroutes.size(), 3u);
  EXPECT_EQ(model_.AlgemeneVarRoutes, "5");
  EXPECT_EQ(programma_.gedaan, std::vector<std::string>{"vensters"});
}

}  // namespace
