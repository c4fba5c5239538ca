// Siding groups: dynamic pairs closed for entering ("Blokkeer inrijden
// dynamisch blok(ken)"), making room with a claimed block for the waiting
// train, and the DINAMO block-card chain when a shadow output switches.
#include <gtest/gtest.h>

#include <memory>

#include "opstelhulp.h"
#include "u_varfil.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_dec.h"

using u_lok::TLokRij;
using u_varrdn::TBlok;
using u_varrdn::TOpstelSpoor;

namespace {

// Block From gets an entry (from block Via) with one exit into To.
void OpstelDynUitgang(TBlok* From, TBlok* Via, TBlok* To) {
  auto h = std::make_unique<u_varrdn::TBlokHerkomst>();
  h->Van = Via;
  auto u = std::make_unique<u_varrdn::TBlokUitgang>();
  u->Blok = From;
  u->Naar = To;
  h->Uitgangen.push_back(std::move(u));
  From->Herkomsten.push_back(std::move(h));
}

// A group of blocks 1 and 2 that form one dynamic pair (1 first, 2 second).
struct OpstelDynPaar {
  OpstelFixture f;
  u_varfil::TFileBdyn regel;
  TOpstelSpoor* g = nullptr;
  OpstelDynPaar(bool Blokkeer, bool Actief) {
    u_varfil::TFileOpst rec;
    rec.blokinrij = Blokkeer;
    g = f.Groep(rec, 2);
    regel.BlokIdVan = 1;
    regel.BlokIdNaar = 2;
    regel.margecm = 10;
    regel.dynamisch = Actief;
    f.Blok(1)->ZetPartner(f.Blok(2), &regel);
    f.Blok(2)->ZetPartner(f.Blok(1), &regel);
  }
  ~OpstelDynPaar() {
    f.Blok(1)->ZetPartner(nullptr, nullptr);
    f.Blok(2)->ZetPartner(nullptr, nullptr);
  }
};

}  // namespace

TEST(OpstelDynamischPaar, ATrainKeepsThePartnerClosedButNeverItsOwnWayOn) {
  struct Geval {
    const char* naam;
    bool blokkeer, actief;
    bool treinIn1, treinIn2;
    int uitgang;          // 0 none, 12: block 1 leads into 2, 21: 2 into 1
    bool dicht1, dicht2;
  };
  const Geval gevallen[] = {
      {"optie uit", false, true, true, false, 0, false, false},
      {"trein in het eerste blok: tweede dicht", true, true, true, false, 0, false, true},
      {"trein in het tweede blok: eerste dicht", true, true, false, true, 0, true, false},
      {"eerste rijdt via het tweede weg: open", true, true, true, false, 12, false, false},
      {"tweede rijdt door naar het eerste: open", true, true, false, true, 21, false, false},
      {"uitgang de andere kant op telt niet", true, true, true, false, 21, false, true},
      {"beide blokken bezet", true, true, true, true, 0, false, false},
      {"paar leeg", true, true, false, false, 0, false, false},
      {"regel niet actief", true, false, true, false, 0, false, false},
  };
  for (const Geval& c : gevallen) {
    SCOPED_TRACE(c.naam);
    OpstelDynPaar p(c.blokkeer, c.actief);
    TBlok* b1 = p.f.Blok(1);
    TBlok* b2 = p.f.Blok(2);
    if (c.uitgang == 12) OpstelDynUitgang(b1, nullptr, b2);
    if (c.uitgang == 21) OpstelDynUitgang(b2, nullptr, b1);
    if (c.treinIn1) p.f.Lok(1, b1);
    if (c.treinIn2) p.f.Lok(2, b2);
    p.g->KiesVolgendeTrein();
    EXPECT_EQ(b1->GroepDicht, c.dicht1);
    EXPECT_EQ(b2->GroepDicht, c.dicht2);
    EXPECT_EQ(p.g->DynBlokkade, c.dicht1 || c.dicht2);
    // A closed block is no free block for any train.
    if (c.dicht2) {
      EXPECT_FALSE(b2->IsVrij());
    }
  }
}

TEST(OpstelDynamischPaar, OpensAgainWhenThePairEmptiesOrTheOptionGoesOff) {
  OpstelDynPaar p(true, true);
  TBlok* b1 = p.f.Blok(1);
  TBlok* b2 = p.f.Blok(2);
  TLokRij* lok = p.f.Lok(1, b1);
  p.g->KiesVolgendeTrein();
  ASSERT_TRUE(b2->GroepDicht);
  // The train leaves the pair.
  b1->Lok = nullptr;
  p.f.O(lok).huidig = nullptr;
  p.g->KiesVolgendeTrein();
  EXPECT_FALSE(b2->GroepDicht);
  EXPECT_FALSE(p.g->DynBlokkade);
  EXPECT_TRUE(b2->IsVrij());
  // In again, then the option is switched off in the group's settings.
  b1->Lok = lok;
  p.f.O(lok).huidig = b1;
  p.g->KiesVolgendeTrein();
  ASSERT_TRUE(b2->GroepDicht);
  u_varfil::TFileOpst rec;
  rec.id = p.g->Id;
  rec.blokinrij = false;
  p.g->InitData(&rec);
  p.g->KiesVolgendeTrein();
  EXPECT_FALSE(b2->GroepDicht);
  EXPECT_FALSE(p.g->DynBlokkade);
}

// ---- Making room with a claimed block

namespace {

// A full group of blocks 1 and 2 (trains x and y, y waiting less) and an
// entry block 9 with a train that wants in.
struct OpstelVolleGroep {
  OpstelFixture f;
  TOpstelSpoor* g = nullptr;
  TBlok* inrij = nullptr;
  TLokRij *x = nullptr, *y = nullptr, *wacht = nullptr;
  OpstelVolleGroep() {
    u_varfil::TFileOpst rec;
    rec.maakplaats = 1;
    inrij = f.mdi.NieuwBlok(9, 109);
    g = f.Groep(rec, 2);
    g->InrijBlokken = {inrij};
    x = f.Lok(1, f.Blok(1));
    y = f.Lok(2, f.Blok(2));
    f.O(x).wacht = 20;
    f.O(y).wacht = 5;
    wacht = f.Lok(3, inrij);
  }
  void Cycli(int n) {
    for (int i = 0; i < n; ++i) g->KiesVolgendeTrein();
  }
};

}  // namespace

TEST(OpstelPlaatsmakenDoel, TheWaitingTrainsDestinationDecidesWhetherRoomIsMade) {
  struct Geval {
    const char* naam;
    int bestemming;        // block id of the waiting train's destination, 0 none
    bool bestemmingBezet;  // a train stands in the destination
    bool doorAnderGeclaimd;
    bool doelIsBestemming; // the destination became the make-room target
    bool ruimteGemaakt;    // y leaves, its block kept and claimed for the waiting train
  };
  const Geval gevallen[] = {
      {"zonder bestemming", 0, false, false, false, true},
      {"vrije bestemming buiten de groep", 5, false, false, true, false},
      {"bestemming bezet", 5, true, false, false, true},
      {"bestemming door een ander geclaimd", 5, false, true, false, true},
      {"bestemming is het eigen blok", 9, false, false, false, true},
  };
  for (const Geval& c : gevallen) {
    SCOPED_TRACE(c.naam);
    OpstelVolleGroep v;
    TBlok* doel = c.bestemming ? (v.f.mdi.ZoekBlok(c.bestemming) ? v.f.mdi.ZoekBlok(c.bestemming)
                                                                  : v.f.mdi.NieuwBlok(c.bestemming, 105))
                               : nullptr;
    if (c.bestemmingBezet) v.f.Lok(50, doel);
    if (c.doorAnderGeclaimd) doel->ClaimVoorLok(v.f.Lok(51, nullptr));
    v.f.O(v.wacht).bestemming = doel;
    v.Cycli(50);
    EXPECT_EQ(v.g->GeefPlaatsmaakDoel(v.wacht) == doel && doel, c.doelIsBestemming);
    if (c.doelIsBestemming) {
      EXPECT_TRUE(doel->IsGeclaimdVoorLok(v.wacht));
    }
    EXPECT_EQ(v.g->VolgendeLok, c.ruimteGemaakt ? v.y : nullptr);
    EXPECT_EQ(v.f.Blok(2)->GroepLok, c.ruimteGemaakt ? v.wacht : nullptr);
    EXPECT_EQ(v.f.Blok(2)->IsGeclaimdVoorLok(v.wacht), c.ruimteGemaakt);
    if (c.ruimteGemaakt) {
      EXPECT_EQ(v.g->GeefPlaatsmaakDoel(v.wacht), v.f.Blok(2));
    }
    EXPECT_EQ(v.f.O(v.y).opgeheven, c.ruimteGemaakt ? 1 : 0);
  }
}

TEST(OpstelPlaatsmakenDoel, ATrainWithAFreeDestinationLetsTheNextEntryBlockMakeRoom) {
  OpstelVolleGroep v;
  TBlok* doel = v.f.mdi.NieuwBlok(5, 105);
  v.f.O(v.wacht).bestemming = doel;
  TBlok* inrij2 = v.f.mdi.NieuwBlok(8, 108);
  v.g->InrijBlokken.push_back(inrij2);
  TLokRij* tweede = v.f.Lok(4, inrij2);
  v.Cycli(50);
  EXPECT_EQ(v.g->VolgendeLok, v.y);
  EXPECT_EQ(v.f.Blok(2)->GroepLok, tweede);
  EXPECT_TRUE(doel->IsGeclaimdVoorLok(v.wacht));
}

TEST(OpstelPlaatsmakenDoel, ATrainIsSentOnlyWhenItsBlockCanBeClaimedForTheWaitingTrain) {
  struct Geval {
    const char* naam;
    int claimer;   // 0 another locomotive, 1 the trains standing in the blocks themselves
    bool gestuurd;
  };
  const Geval gevallen[] = {
      {"door een andere loc geclaimd", 0, false},
      {"door de eigen treinen geclaimd", 1, true},
  };
  for (const Geval& c : gevallen) {
    SCOPED_TRACE(c.naam);
    OpstelVolleGroep v;
    TLokRij* ander = v.f.Lok(60, nullptr);
    v.f.Blok(1)->ClaimVoorLok(c.claimer == 0 ? ander : v.x);
    v.f.Blok(2)->ClaimVoorLok(c.claimer == 0 ? ander : v.y);
    v.Cycli(60);
    EXPECT_EQ(v.g->VolgendeLok, c.gestuurd ? v.y : nullptr);
    EXPECT_EQ(v.f.mdi.VerhoogdeVoorrang.empty(), !c.gestuurd);
    EXPECT_EQ(v.f.O(v.x).opgeheven + v.f.O(v.y).opgeheven, c.gestuurd ? 1 : 0);
    EXPECT_EQ(v.g->GeefPlaatsmaakDoel(v.wacht), c.gestuurd ? v.f.Blok(2) : nullptr);
    EXPECT_EQ(v.f.Blok(2)->IsGeclaimdVoorLok(v.wacht), c.gestuurd);
  }
}

TEST(OpstelPlaatsmakenDoel, TheTargetGoesOnArrivalWhenItsClaimIsLiftedOrTheRecordIsFreed) {
  struct Geval {
    const char* naam;
    int stap;   // 0 arrives in the target, 1 the claim is lifted, 2 the record is freed
  };
  const Geval gevallen[] = {{"aangekomen", 0}, {"claim opgeheven", 1}, {"record vrijgegeven", 2}};
  for (const Geval& c : gevallen) {
    SCOPED_TRACE(c.naam);
    OpstelVolleGroep v;
    TBlok* doel = v.f.mdi.NieuwBlok(5, 105);
    v.f.O(v.wacht).bestemming = doel;
    v.Cycli(1);
    ASSERT_EQ(v.g->GeefPlaatsmaakDoel(v.wacht), doel);
    if (c.stap == 0) {
      v.inrij->Lok = nullptr;
      doel->Lok = v.wacht;
      v.f.O(v.wacht).huidig = doel;
      v.Cycli(1);
      EXPECT_FALSE(doel->IsGeclaimdVoorLok(v.wacht));
    } else if (c.stap == 1) {
      // Taken away, and the train no longer heads there.
      doel->WisClaims();
      v.f.O(v.wacht).bestemming = nullptr;
      v.Cycli(1);
    } else {
      v.g->VergeetLok(v.wacht);
    }
    EXPECT_EQ(v.g->GeefPlaatsmaakDoel(v.wacht), nullptr);
    EXPECT_TRUE(v.g->PlaatsmaakDoelen.empty());
  }
}

// ---- DINAMO: the block-card chain when a shadow output switches

TEST(OpstelSchaduwDinamo, OutputOnMarksTheCardOutputOffStartsTheChainAgain) {
  struct Geval {
    const char* naam;
    uint8_t systeem;
    int nummer;        // output number of the entry; 0 none
    bool module;       // the block has a block card
    size_t gemarkeerd;
    int herstart;
  };
  const Geval gevallen[] = {
      {"DINAMO", 7, 3, true, 1, 1},
      {"DINAMO zonder blokkaart", 7, 3, false, 0, 1},
      {"DINAMO zonder uitgang", 7, 0, true, 0, 0},
      {"ander systeem", 1, 3, true, 0, 0},
  };
  const uint8_t systeem = u_varia::DigitaalSysteem;
  for (const Geval& c : gevallen) {
    SCOPED_TRACE(c.naam);
    OpstelFixture f;
    u_varia::DigitaalSysteem = c.systeem;
    TOpstelSpoor* g = f.Groep({}, 0);
    auto* dec = new u_varrdn::TWisselDec();
    f.mdi.WisselDecoders.push_back(dec);
    TBlok* b = f.mdi.NieuwBlok(1, 101);
    u_varrdn::TBezetmelder kaart;
    if (c.module) b->BlokModule = &kaart;
    g->VoegBlokToe(b, dec, false, c.nummer);
    TLokRij* lok = f.Lok(1, nullptr);
    g->ZetLok(lok, b, false);
    ASSERT_EQ(f.O(lok).gepasseerd.size(), c.gemarkeerd);
    if (c.gemarkeerd) {
      EXPECT_EQ(f.O(lok).gepasseerd[0], &kaart);
    }
    EXPECT_EQ(f.O(lok).ketenHerstart, 0);
    // Arrived: the output goes off.
    f.O(lok).huidig = b;
    b->Lok = lok;
    g->KiesVolgendeTrein();
    EXPECT_EQ(f.O(lok).ketenHerstart, c.herstart);
    EXPECT_EQ(f.O(lok).gepasseerd.size(), c.gemarkeerd);
    b->BlokModule = nullptr;
  }
  u_varia::DigitaalSysteem = systeem;
}
