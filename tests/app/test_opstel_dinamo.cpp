// A shadow output of a siding group under DINAMO: switching it on marks the
// shadow track's block card passed in the entering train's module chain;
// switching it off empties the chain so that it starts again from the
// train's current block. Run through the main window's own answers.
#include <gtest/gtest.h>

#include <memory>

#include "mdihulp.h"
#include "u_f_mdi_opbouw.h"
#include "u_lok.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"
#include "u_varrdn_opstel.h"

namespace {

class OpstelDinamoMdi : public u_f_mdi::Tf_mdi {};

}  // namespace

TEST(OpstelDinamoKeten, ShadowOutputMarksThenRestartsTheChain) {
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  const uint8_t systeem = u_varia::DigitaalSysteem;
  u_varia::DigitaalSysteem = 7;
  // The cards and the run record outlive the window that points at them.
  u_varrdn::TBezetmelder voor, kaart;
  std::unique_ptr<u_lok::TLokRij> lok{u_lok::MaakLokRij()};
  {
    OpstelDinamoMdi mdi;
    auto* b = new u_varrdn::TBlok;
    b->Id = 1;
    b->Nummer = 10;
    b->BlokModule = &kaart;
    mdi.Blokken.push_back(b);
    auto* dec = new u_varrdn::TWisselDec();
    dec->Soort = 4;
    dec->NummerVan = 1;
    dec->NummerTot = 16;
    mdi.WisselDecoders.push_back(dec);
    u_varfil::LijstOpst = std::make_unique<u_varfil::TLijst<u_varfil::TFileOpst>>();
    auto r = std::make_unique<u_varfil::TFileOpst>();
    r->id = 1;
    r->omschrijving = "Schaduw";
    r->blokken = "1";
    r->hccmblok = "1,4|3";
    u_varfil::LijstOpst->Append("Schaduw", std::move(r));
    mdi.OpbouwVenster().Aanmaken_Blokgroepen();
    ASSERT_EQ(mdi.Blokgroepen.size(), 1u);
    u_varrdn::TOpstelSpoor* g = mdi.Blokgroepen[0];
    ASSERT_EQ(g->Blokken.size(), 1u);
    ASSERT_EQ(g->Blokken[0].Nummer, 3);

    lok->DinamoModules = {&voor, &kaart};
    g->ZetLok(lok.get(), b, false);
    EXPECT_TRUE(kaart.Gepasseerd);
    EXPECT_FALSE(voor.Gepasseerd);
    EXPECT_EQ(lok->DinamoModules.size(), 2u);
    // The output goes off: the chain is emptied.
    g->ZetLok(nullptr, nullptr, false);
    EXPECT_EQ(g->SchaduwIndex, -1);
    EXPECT_TRUE(lok->DinamoModules.empty());
    b->BlokModule = nullptr;
  }
  u_varfil::LijstOpst.reset();
  u_varia::DigitaalSysteem = systeem;
}
