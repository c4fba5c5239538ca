// Siding groups making room by length: "Lengte" takes the shortest block
// that is still long enough for the waiting train; "Lengte optimaal
// (dynamisch)" first takes a dynamic pair whose length, less the train in the
// partner block and the pair's margin, still takes the waiting train. And the
// stop detectors a stopping train backs off again.
#include <gtest/gtest.h>

#include "opstelhulp.h"
#include "u_varfil.h"

using u_lok::TLokRij;
using u_varrdn::TOpstelSpoor;

namespace {

TEST(OpstelLengteKeuze, DynamicPairFirstThenTheShortestBlock) {
  struct Geval {
    const char* naam;
    uint8_t keuze;
    int partnerTrein;   // the train in block 2's partner, cm
    int verwacht;       // the block whose train leaves
  };
  const Geval gevallen[] = {
      {"lengte: het kortste blok", 2, 100, 3},
      {"optimaal: het paar met 400 - 100 - 20 cm", 4, 100, 2},
      {"optimaal: het paar houdt te weinig over", 4, 300, 3},
      {"optimaal: precies genoeg (400 - 230 - 20)", 4, 230, 2},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    OpstelFixture f;
    u_varfil::TFileOpst rec;
    rec.maakplaats = 1;
    rec.keuzevert = g.keuze;
    u_varrdn::TBlok* inrij = f.mdi.NieuwBlok(9, 109);
    u_varrdn::TBlok* partner = f.mdi.NieuwBlok(12, 112);
    TOpstelSpoor* g1 = f.Groep(rec, 3);
    g1->InrijBlokken = {inrij};
    f.Blok(1)->Lengte = 400;
    f.Blok(2)->Lengte = 200;
    partner->Lengte = 200;
    f.Blok(3)->Lengte = 300;
    u_varfil::TFileBdyn regel;
    regel.BlokIdVan = 2;
    regel.BlokIdNaar = 12;
    regel.margecm = 20;
    f.Blok(2)->ZetPartner(partner, &regel);
    partner->ZetPartner(f.Blok(2), &regel);
    TLokRij* lokken[] = {f.Lok(1, f.Blok(1)), f.Lok(2, f.Blok(2)), f.Lok(3, f.Blok(3))};
    TLokRij* inPartner = f.Lok(12, partner);
    f.O(inPartner).treinlengte = g.partnerTrein;
    TLokRij* wacht = f.Lok(4, inrij);
    f.O(wacht).treinlengte = 150;
    for (int i = 0; i < 50; ++i) g1->KiesVolgendeTrein();
    EXPECT_EQ(g1->VolgendeLok, lokken[g.verwacht - 1]);
    EXPECT_EQ(f.Blok(g.verwacht)->GroepLok, wacht);
    f.Blok(2)->ZetPartner(nullptr, nullptr);
    partner->ZetPartner(nullptr, nullptr);
  }
}

// Only single movements over a combined stop detector back off the detector:
// a detector the group's blocks share, or any when no list is kept.
TEST(OpstelVrijmaakPunt, SharedCombinedStopDetectors) {
  struct Geval {
    const char* naam;
    bool enkel, gecombineerd;
    std::vector<std::string> gedeeld;
    const char* punt;
    bool vrijmaken;
  };
  const Geval gevallen[] = {
      {"zonder enkele beweging", false, true, {}, "12", false},
      {"zonder gecombineerde melder", true, false, {}, "12", false},
      {"geen lijst: elk punt", true, true, {}, "12", true},
      {"gedeeld punt", true, true, {"12", "15"}, "12", true},
      {"gedeeld punt met voorvoegsel", true, true, {"12", "15"}, "V15", true},
      {"eigen punt", true, true, {"12", "15"}, "13", false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    OpstelFixture f;
    u_varfil::TFileOpst rec;
    rec.enkeletrein = g.enkel;
    TOpstelSpoor* groep = f.Groep(rec, 2);
    groep->GecombineerdeStopmelder = g.gecombineerd;
    groep->GedeeldeMelders = g.gedeeld;
    EXPECT_EQ(groep->IsVrijmaakPunt(g.punt), g.vrijmaken);
  }
}

}  // namespace
