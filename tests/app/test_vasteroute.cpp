// Fixed train routes in the main window: admission of a route, the claims of
// a route that claims its blocks at once, and the network messages 93 / 97.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mdihulp.h"
#include "tabelhulp.h"
#include "u_treinroutes.h"
#include "u_lok.h"
#include "u_varfil_overig.h"
#include "u_varnet.h"
#include "u_varrdn_blok.h"

namespace {

using u_varrdn::TBlok;

// Each test starts with one locomotive and one route and adds its own blocks to mdi_. What the
// server side sends lands in frames_ in order of sending.
class VasteRouteMdi : public ::testing::Test {
 protected:
  void SetUp() override {
    rij_ = u_lok::MaakLokRij();
    rij_->LokId = 3;
    rij_->DecoderAdres = 44;
    rij_->TreinLengte = 100;
    mdi_.LokRijen.push_back(rij_);
    route_ = dvhe_.Voeg(1);
    u_varnet::ZetServerZender([this](const std::string& frame) { frames_.push_back(frame); });
  }
  // The sender captures this, so it is cleared while the fixture still exists. LokRijen is emptied
  // before the row is destroyed, because mdi_ lives on until after TearDown and would otherwise
  // hold a dangling pointer.
  void TearDown() override {
    u_varnet::ZetServerZender({});
    mdi_.LokRijen.clear();
    u_lok::VernietigLokRij(rij_);
  }
  // Nummer is the id narrowed to 16 bits, so ids have to stay below 65536. The default length of
  // 300 leaves room for the train of 100 from SetUp, so length refuses nothing unless a test asks
  // for it.
  TBlok* Blok(int32_t Id, int16_t Lengte = 300) {
    auto* b = new TBlok;
    b->Id = Id;
    b->Nummer = static_cast<uint16_t>(Id);
    b->Lengte = Lengte;
    mdi_.Blokken.push_back(b);
    return b;
  }
  // The start steps of the route: each inner list the alternatives of a step.
  void Stappen(const std::vector<std::vector<TBlok*>>& Stappen) {
    // The list is flat, and the text beside each block counts down the alternatives left in its
    // step: {{a, b, c}, {d}} becomes 3 a, 2 b, 1 c, 1 d. A "1" therefore closes a step.
    auto& lijst = mdi_.VasteRouteBlokken[route_->id];
    lijst.clear();
    for (const auto& stap : Stappen)
      for (size_t i = 0; i < stap.size(); ++i) lijst.emplace_back(std::to_string(stap.size() - i), stap[i]);
  }

  StandaardInstellingen instellingen_;
  TabelVervanger<u_varfil::TFileDvhe> dvhe_{u_varfil::LijstDvhe};
  TabelVervanger<u_varfil::TFileAclo> aclo_{u_varfil::LijstAclo};
  TestMdi mdi_;
  u_lok::TLokRij* rij_ = nullptr;
  u_varfil::TFileDvhe* route_ = nullptr;
  std::vector<std::string> frames_;
};

TEST_F(VasteRouteMdi, TheRouteConditionsComeBeforeItsBlocks) {
  u_varfil::TFileAclo* actie = aclo_.Voeg(5);
  struct Geval {
    const char* naam;
    bool actief;
    int32_t aclo;
    bool waarde;
    uint8_t tractie;
    uint8_t rol;
    bool mag;
  };
  // Only action 5 is in the table, so -1 and 77 both find nothing and do not hold the route back.
  // A tractie of 1 wants a nonzero role, 2 wants role 0. No blocks are stored yet, so the true
  // rows also show that a route without a block list is admitted.
  const Geval gevallen[] = {
      {"no conditions, no entry", true, -1, false, 0, 0, true},
      {"not active", false, -1, false, 0, 0, false},
      {"logical action false", true, 5, false, 0, 0, false},
      {"logical action true", true, 5, true, 0, 0, true},
      {"unknown logical action", true, 77, false, 0, 0, true},
      {"traction asked, alone", true, -1, false, 1, 0, false},
      {"traction asked, coupled", true, -1, false, 1, 1, true},
      {"no traction asked, coupled", true, -1, false, 2, 2, false},
      {"no traction asked, alone", true, -1, false, 2, 0, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    route_->actief = g.actief;
    route_->aclo = g.aclo;
    actie->waarde = g.waarde;
    route_->tractie = g.tractie;
    rij_->DubbeltractieRol() = g.rol;
    EXPECT_EQ(mdi_.Model().MagVasteRouteRijden(rij_, route_), g.mag);
  }
  // An active route whose logical action is false is refused even when its
  // blocks are free.
  route_->actief = true;
  route_->tractie = 0;
  rij_->DubbeltractieRol() = 0;
  route_->aclo = 5;
  actie->waarde = false;
  Stappen({{Blok(10)}});
  EXPECT_FALSE(mdi_.Model().MagVasteRouteRijden(rij_, route_));
}

TEST_F(VasteRouteMdi, EachStartStepNeedsOneFreeAlternative) {
  TBlok* a = Blok(10);
  TBlok* b = Blok(11);
  TBlok* c = Blok(12);
  TBlok* d = Blok(13);
  Stappen({{a, b, c}, {d}});
  struct Geval {
    const char* naam;
    std::vector<TBlok*> bezet;
    bool mag;
  };
  const Geval gevallen[] = {
      {"all free", {}, true},
      {"first alternative occupied, second free", {a}, true},
      {"last alternative the only free one", {a, b}, true},
      {"all three alternatives occupied", {a, b, c}, false},
      {"the next step occupied", {d}, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // The rows share these blocks, so each row first frees all four. Otherwise the row with only d
    // occupied would still find a, b and c occupied and be refused for the wrong reason.
    for (TBlok* blok : {a, b, c, d}) blok->ZetHandBlok(false);
    for (TBlok* blok : g.bezet) blok->ZetHandBlok(true);
    EXPECT_EQ(mdi_.Model().MagVasteRouteRijden(rij_, route_), g.mag);
  }
}

TEST_F(VasteRouteMdi, AStartBlockIsFreeForTheRouteByStateClaimWireAndLength) {
  struct Geval {
    const char* naam;
    int16_t lengte;
    int treinlengte;
    bool claim;
    bool elektrisch;
    bool bovenleiding;
    bool vrij;
  };
  // A block of 300 refuses a train of 400, yet one of 1200 takes a train of 2000, because a length
  // above 998 no longer limits the train.
  const Geval gevallen[] = {
      {"long enough", 300, 100, false, false, false, true},
      {"too short", 300, 400, false, false, false, false},
      {"above 998 counts as unlimited", 1200, 2000, false, false, false, true},
      {"claimed by another", 300, 100, true, false, false, false},
      {"no wire for an electric train", 300, 100, false, true, false, false},
      {"wire for an electric train", 300, 100, false, true, true, true},
  };
  int32_t id = 20;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TBlok* b = Blok(id++, g.lengte);
    b->Bovenleiding = g.bovenleiding;
    // Claims are held as text. The locomotive here has id 3, so "99" counts as somebody else's
    // claim.
    if (g.claim) b->Claims.push_back("99");
    rij_->TreinLengte = static_cast<uint16_t>(g.treinlengte);
    rij_->Elektrisch = g.elektrisch;
    EXPECT_EQ(u_treinroutes::BlokVrijVoorVasteRoute(rij_, b), g.vrij);
  }
}

TEST_F(VasteRouteMdi, ARouteThatClaimsAtOnceClaimsTheFirstFreeBlockOfEachStep) {
  TBlok* a = Blok(10);
  TBlok* b = Blok(11);
  TBlok* c = Blok(12);
  TBlok* d = Blok(13);
  Stappen({{a, b}, {c}, {d}});
  // With a occupied the first step has to fall back on b. The step of c has no alternative, and d
  // behind it shows that a failed step does not end the claiming.
  a->ZetHandBlok(true);
  c->ZetHandBlok(true);
  mdi_.Model().BewaarVasteRouteBlokken(route_, rij_);
  EXPECT_FALSE(a->IsGeclaimdVoorLok(rij_));
  EXPECT_TRUE(b->IsGeclaimdVoorLok(rij_));
  EXPECT_FALSE(c->IsGeclaimdVoorLok(rij_));   // a step without a free block stays unclaimed
  EXPECT_TRUE(d->IsGeclaimdVoorLok(rij_));
  mdi_.Model().VerwijderVasteRouteBlokken(route_->id);
  EXPECT_EQ(mdi_.VasteRouteBlokken.count(route_->id), 0u);
}

TEST_F(VasteRouteMdi, NetworkStepsGoOutAsCodes93And97) {
  mdi_.Treinroutes().VraagNetwerkVervolg(0x0102, 1);
  mdi_.Model().StuurVasteRouteStap(0x0304, 44, 1);
  mdi_.Model().StuurVasteRouteStap(7, 44, 0);
  // Numbers go out high byte first, 0x0102 as 01 02 and address 44 as 00 2c, with on or off as the
  // last byte. The explicit lengths are needed because a zero byte would otherwise end the text:
  // the last one would come out empty.
  const std::vector<std::string> verwacht = {
      u_varnet::MaakBericht(93, std::string("\x01\x02\x01", 3)),
      u_varnet::MaakBericht(97, std::string("\x03\x04\x00\x2c\x01", 5)),
      u_varnet::MaakBericht(97, std::string("\x00\x07\x00\x2c\x00", 5)),
  };
  EXPECT_EQ(frames_, verwacht);
}

TEST_F(VasteRouteMdi, AReceivedRouteStepAddsOrRemovesTheRouteForTheLocomotive) {
  route_->netwerkid = 600;
  struct Geval {
    uint16_t netwerkId;
    uint16_t adres;
    bool aan;
    size_t routes;
    bool gewijzigd;
  };
  // The rows build on each other: the route added by the first row must survive the two removals
  // that name an unknown route or address, until the last row takes it away.
  const Geval gevallen[] = {
      {600, 44, true, 1, true},
      {600, 44, true, 1, true},    // already there: still written and marked
      {601, 44, false, 1, false},  // no route with that network id
      {600, 45, false, 1, false},  // no locomotive with that address
      {600, 44, false, 0, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(testing::Message() << g.netwerkId << "/" << g.adres << "/" << g.aan);
    rij_->FunctiesGewijzigd = false;
    mdi_.Treinroutes().VerwerkVasteRouteStap(g.netwerkId, g.adres, g.aan);
    EXPECT_EQ(rij_->VasteTreinroutes().size(), g.routes);
    EXPECT_EQ(rij_->FunctiesGewijzigd, g.gewijzigd);
  }
}

}  // namespace
