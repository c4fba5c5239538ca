// The main window builds its siding groups from the OPST table: blocks in
// two groups, the shadow outputs with their decoders, the logical actions
// that let a train go or block departures, and the per-cycle turn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mdihulp.h"
#include "u_f_mdi_opbouw.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"
#include "u_varrdn_opstel.h"

namespace {

using u_varrdn::TBlok;
using u_varrdn::TOpstelSpoor;

class OpstelOpbouwMdi : public u_f_mdi::Tf_mdi {
 public:
};

class OpstelOpbouw : public ::testing::Test {
 public:
  // The tables are globals, so they are dropped here to keep one test's groups out of the next.
  // The window is a member and is destroyed after this.
  void TearDown() override {
    u_varfil::LijstOpst.reset();
    u_varfil::LijstAclo.reset();
  }
  // The number is ten times the id, so a mix-up of the two shows: block id 2 is reported as block
  // 20.
  TBlok* Blok(int32_t Id) {
    auto* b = new TBlok;
    b->Id = Id;
    b->Nummer = static_cast<uint16_t>(Id * 10);
    mdi.Blokken.push_back(b);
    return b;
  }
  // The table comes into being with the first record. A test that never calls this has no table at
  // all, which ZonderTabelGeenGroepen relies on.
  u_varfil::TFileOpst* Groep(int32_t Id, const std::string& Naam, const std::string& Blokken) {
    if (!u_varfil::LijstOpst) u_varfil::LijstOpst = std::make_unique<u_varfil::TLijst<u_varfil::TFileOpst>>();
    auto r = std::make_unique<u_varfil::TFileOpst>();
    r->id = Id;
    r->omschrijving = Naam;
    r->blokken = Blokken;
    r->vertrekaantal = 0;
    // Kept before ownership moves to the list, so that a test can still fill in more fields ahead
    // of the build.
    auto* p = r.get();
    u_varfil::LijstOpst->Append(Naam, std::move(r));
    return p;
  }
  u_varfil::TFileAclo* Aclo(int32_t Id) {
    if (!u_varfil::LijstAclo) u_varfil::LijstAclo = std::make_unique<u_varfil::TLijst<u_varfil::TFileAclo>>();
    auto r = std::make_unique<u_varfil::TFileAclo>();
    r->id = Id;
    auto* p = r.get();
    u_varfil::LijstAclo->Append(std::to_string(Id), std::move(r));
    return p;
  }

  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  // Declared last, so it is destroyed first, while the settings, the clock and the message catcher
  // are still there.
  OpstelOpbouwMdi mdi;
};

TEST_F(OpstelOpbouw, BlokkenUitgangenEnLogischeActies) {
  TBlok* a = Blok(1);
  TBlok* b = Blok(2);
  TBlok* c = Blok(3);
  auto* dec = new u_varrdn::TWisselDec();
  dec->Soort = 4;
  dec->NummerVan = 1;
  dec->NummerTot = 16;
  mdi.WisselDecoders.push_back(dec);
  u_varfil::TFileAclo* een = Aclo(5);
  u_varfil::TFileAclo* blokkeer = Aclo(6);
  u_varfil::TFileOpst* eerste = Groep(1, "Schaduw", "1,2,99");
  // Gives block 2 an output with number 7, inside the decoder's range of 1 to 16; the star makes
  // it reversed.
  eerste->hccmblok = "2,4|7|*";
  eerste->aclovertid = 5;
  eerste->acloblok = 6;
  // Block 2 is listed in both groups on purpose, to show which group wins.
  Groep(2, "Yard", "2,3");
  // Reads the records as they are now, so the blocks, decoders and actions had to be in place
  // before this call.
  mdi.OpbouwVenster().Aanmaken_Blokgroepen();

  ASSERT_EQ(mdi.Blokgroepen.size(), 2u);
  TOpstelSpoor* g1 = mdi.Blokgroepen[0];
  TOpstelSpoor* g2 = mdi.Blokgroepen[1];
  EXPECT_EQ(g1->Index, 0);
  EXPECT_EQ(g2->Index, 1);
  ASSERT_EQ(g1->Blokken.size(), 2u);   // block 99 does not exist
  // Block 1 has no output of its own and must not borrow the one of block 2.
  EXPECT_EQ(g1->Blokken[0].Decoder, nullptr);
  EXPECT_EQ(g1->Blokken[1].Decoder, dec);
  EXPECT_EQ(g1->Blokken[1].Nummer, 7);
  EXPECT_TRUE(g1->Blokken[1].Omgekeerd);
  // Block 2 stays with its first group and is reported.
  ASSERT_EQ(g2->Blokken.size(), 1u);
  EXPECT_EQ(g2->Blokken[0].Blok, c);
  EXPECT_EQ(a->OpstelSpoor, g1);
  EXPECT_EQ(b->OpstelSpoor, g1);
  EXPECT_TRUE(vanger.Bevat("Blok 20 komt voor bij \"Schaduw\" en bij \"Yard\""));
  EXPECT_TRUE(vanger.Bevat("Een blok mag slechts voorkomen bij 1 blokgroep."));
  // The logical actions.
  EXPECT_EQ(mdi.Model().Koppeling(een).Blokgroepen, std::vector<TOpstelSpoor*>{g1});
  // The blocking action hangs on the group itself and is not among the actions that let its trains
  // go.
  EXPECT_TRUE(mdi.Model().Koppeling(blokkeer).Blokgroepen.empty());
  EXPECT_EQ(g1->BlokkeerVertrek, blokkeer);
  EXPECT_EQ(g2->BlokkeerVertrek, nullptr);
  EXPECT_TRUE(mdi.Model().IsBlokInBlokgroep(c));
  TBlok* los = Blok(4);
  EXPECT_FALSE(mdi.Model().IsBlokInBlokgroep(los));
  // The model's hooks reach the groups.
  EXPECT_EQ(mdi.Model().OpstelSpoorControleerVertrek(g1, nullptr, false, 1, a), 0);
  blokkeer->waarde = true;
  // The same call gave 0 a moment ago. The group looks at the action's current value, so no
  // rebuild is needed to block departures.
  EXPECT_EQ(mdi.Model().OpstelSpoorControleerVertrek(g1, nullptr, false, 1, a), 8);
  EXPECT_TRUE(mdi.Model().IsBlokInOpstelGroep(g1, b));
  EXPECT_FALSE(mdi.Model().IsBlokInOpstelGroep(g2, b));
}

// A missing table counts as a layout without groups, not as an error, so no message may appear.
TEST_F(OpstelOpbouw, ZonderTabelGeenGroepen) {
  Blok(1);
  mdi.OpbouwVenster().Aanmaken_Blokgroepen();
  EXPECT_TRUE(mdi.Blokgroepen.empty());
  EXPECT_TRUE(vanger.berichten.empty());
}

}  // namespace
