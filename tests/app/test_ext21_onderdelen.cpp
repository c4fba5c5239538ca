// The digital-parts check against the part kinds the command station offers,
// the box the occupancy-point build shows for a refused part, and whether the
// HSI-88 has reported all its modules again after an emergency-stop switch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mdihulp.h"
#include "ToviComm.h"
#include "U_basis.h"
#include "tabelhulp.h"
#include "tijdelijkemap.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_f_mdi_noodstop.h"
#include "u_meldingen.h"

namespace {

const char kOnderdelenBox[] =
    "In onderhouden digitale onderdelen zijn ongeldige records aanwezig. Het automatisch rijden kan pas worden "
    "gestart als deze fout(en) is verholpen!";

struct OnderdelenMdi : TestMdi {
  bool ControleerDigitaleOnderdelen() { return TRunWerk::ControleerDigitaleOnderdelen(); }
};

class DigitaleOnderdelen : public ::testing::Test {
 protected:
  // The build reads the layout files of the open database: a folder of the
  // test's own, whatever an earlier test left in the settings.
  void SetUp() override {
    u_varia::BasisDir = map.Pad() + "databases";
    u_varia::DatabaseNaam = "onderdelen";
    ASSERT_TRUE(U_basis::MaakMap(u_varia::BasisDir + "/onderdelen/"));
  }
  void TearDown() override {
    u_varia::HccmWisProt = false;
    u_varia::IsWdqDatabase = false;
    u_varia::BasisDir = basisDir_;
    u_varia::DatabaseNaam = databaseNaam_;
  }
  u_varfil::TFileBztm* Deel(int32_t id, const std::string& soort, uint16_t nummer = 1) {
    u_varfil::TFileBztm* r = bztm.Voeg(id);
    r->Soort = soort;
    r->Nummer = nummer;
    r->EersteNr = nummer;
    return r;
  }

  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  TabelVervanger<u_varfil::TFileBztm> bztm{u_varfil::LijstBztm};
  testhulp::TijdelijkeMap map;
  const std::string basisDir_ = u_varia::BasisDir;
  const std::string databaseNaam_ = u_varia::DatabaseNaam;
};

TEST_F(DigitaleOnderdelen, EachSystemAcceptsOnlyTheKindsItOffers) {
  struct Geval {
    uint8_t systeem;
    bool wdq, hccmWissels;
    const char* soort;
    bool goed;
  };
  const Geval gevallen[] = {
      // Selectrix: its own modules and decoders, and the kinds every station takes.
      {0, false, false, "B", true},    {0, false, false, "F", true},     {0, false, false, "W", true},
      {0, false, false, "WP", true},   {0, false, false, "HS", true},    {0, false, false, "SOM", true},
      {0, false, false, "WM", false},  {0, false, false, "XYZ", false},  {0, false, false, "", false},
      {0, false, false, "b", false},
      // Marklin and the P50X family.
      {2, false, false, "BM", true},   {2, false, false, "WM", true},    {2, false, false, "B", false},
      {6, false, false, "WM", true},   {8, false, false, "W", false},
      // HCCM cards; the HCCM switching protocol adds its cards to any station.
      {3, false, false, "2BK", true},  {3, false, false, "LKK", true},   {2, false, false, "IOK", false},
      {2, false, true, "IOK", true},   {2, false, true, "LKK", true},
      // Lenz: the detectors and all three decoder widths.
      {4, false, false, "BL", true},   {4, false, false, "WL2", true},   {4, false, false, "WL6", true},
      {4, false, false, "WE", false},
      // Decoder63 parallel has only the kinds every station takes.
      {5, false, false, "WP", true},   {5, false, false, "W", false},
      // DINAMO: block cards, except on a WDQ database.
      {7, false, false, "DBA", true},  {7, true, false, "DBA", false},   {7, true, false, "DBL", true},
      {7, false, false, "DRM", true},  {7, false, false, "DOM32", true}, {7, false, false, "BM", false},
      // ECoS, SRCP, LocoNet and Massoth.
      {10, false, false, "BE", true},  {10, false, false, "WE", true},   {10, false, false, "B", false},
      {12, false, false, "BS", true},  {12, false, false, "WD", true},   {12, false, false, "WO", true},
      {13, false, false, "WLC", true}, {13, false, false, "BL", false},  {15, false, false, "BMS", true},
      {15, false, false, "WM", false},
  };
  OnderdelenMdi mdi;
  u_varfil::TFileBztm* deel = Deel(1, "");
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.systeem) + " " + g.soort + (g.wdq ? " wdq" : "") + (g.hccmWissels ? " hccm" : ""));
    u_varia::DigitaalSysteem = g.systeem;
    u_varia::IsWdqDatabase = g.wdq;
    u_varia::HccmWisProt = g.hccmWissels;
    deel->Soort = g.soort;
    EXPECT_EQ(mdi.ControleerDigitaleOnderdelen(), g.goed);
  }
  // Asking puts up no box, whatever the answer.
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

TEST_F(DigitaleOnderdelen, OneRefusedRecordAnywhereRefusesTheTable) {
  OnderdelenMdi mdi;
  u_varia::DigitaalSysteem = 0;
  EXPECT_TRUE(mdi.ControleerDigitaleOnderdelen());  // an empty table
  Deel(1, "B");
  u_varfil::TFileBztm* midden = Deel(2, "WM");
  Deel(3, "W");
  EXPECT_FALSE(mdi.ControleerDigitaleOnderdelen());
  midden->Soort = "F";
  EXPECT_TRUE(mdi.ControleerDigitaleOnderdelen());
  // The same table on another station.
  u_varia::DigitaalSysteem = 10;
  EXPECT_FALSE(mdi.ControleerDigitaleOnderdelen());
}

TEST_F(DigitaleOnderdelen, TheOccupancyBuildShowsItsBoxOnlyForARefusedPart) {
  struct Geval {
    const char* soort;
    bool box;
  };
  for (const Geval g : {Geval{"W", false}, Geval{"WM", true}, Geval{"XYZ", true}}) {
    SCOPED_TRACE(g.soort);
    TabelVervanger<u_varfil::TFileBztm> eigen{u_varfil::LijstBztm};
    eigen.Voeg(1)->Soort = g.soort;
    vanger.berichten.clear();
    OnderdelenMdi mdi;
    mdi.Model().Aanmaken_Bezetmelders();
    bool gezien = false;
    for (const auto& b : vanger.berichten) gezien = gezien || b.tekst == kOnderdelenBox;
    EXPECT_EQ(gezien, g.box) << vanger.Teksten();
  }
}

// ---- HSI-88 state after an emergency-stop switch ----

TEST(Hsi88Bijgewerkt, TrueUnlessAnHsiModuleIsStillToReportAgain) {
  struct Geval {
    uint8_t modules, sindsNoodstop, ooit;
    bool bijgewerkt;
  };
  const Geval gevallen[] = {
      {0, 0, 3, true},   // no HSI-88 in use: the numbers do not count
      {0, 1, 2, true},
      {2, 0, 0, true},   // nothing reported yet on either side
      {2, 3, 3, true},
      {2, 0, 3, false},  // after the switch, nothing yet
      {2, 2, 3, false},  // module 3 still to come
  };
  StandaardInstellingen standaard;
  TestMdi mdi;
  for (const Geval& g : gevallen) {
    mdi.Hsi88Actief = g.modules;
    mdi.HsiHoogsteModule = g.sindsNoodstop;
    mdi.HsiHoogsteModuleOoit = g.ooit;
    EXPECT_EQ(mdi.IsHsi88Bijgewerkt(), g.bijgewerkt)
        << int(g.modules) << " " << int(g.sindsNoodstop) << "/" << int(g.ooit);
  }
}

struct Hsi88Mdi : TestMdi {
  struct Haken : TestHaken {
    using TestHaken::TestHaken;
    bool GetVerbindingOke(u_f_mdi::TPoort) override { return true; }
    void SysteemUit(u_f_mdi::TPoort) override {}
    bool SysteemAan(u_f_mdi::TPoort) override { return true; }
  };
  struct Omgeving : TNoodstopOmgeving {
    using TNoodstopOmgeving::TNoodstopOmgeving;
    bool HervatParallel() override { return true; }
  };
  Hsi88Mdi() {
    Noodstop().ZetOmgeving(std::make_unique<Omgeving>(*this));
    ZetCentraleHaken(std::make_unique<Haken>(*this));
  }
};

TEST(Hsi88Bijgewerkt, EveryEmergencyStopSwitchWaitsForTheHighestModuleAgain) {
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  Hsi88Mdi mdi;
  mdi.CommGereed = true;
  mdi.ZetRijdenMenu();
  mdi.ma_centrale->setChecked(true);
  mdi.Hsi88Actief = 3;
  using ToviComm::haModule;
  mdi.CentraleMeldingen().com_hsi88HSIDoeIets(haModule, 1, 0, 0, "");
  mdi.CentraleMeldingen().com_hsi88HSIDoeIets(haModule, 3, 0, 0, "");
  EXPECT_TRUE(mdi.IsHsi88Bijgewerkt());

  for (bool aan : {true, false}) {
    SCOPED_TRACE(aan ? "on" : "off");
    mdi.WisselNoodstop();
    ASSERT_EQ(mdi.ma_noodstop->isChecked(), aan);
    EXPECT_FALSE(mdi.IsHsi88Bijgewerkt());
    mdi.CentraleMeldingen().com_hsi88HSIDoeIets(haModule, 2, 0, 0, "");
    EXPECT_FALSE(mdi.IsHsi88Bijgewerkt());
    mdi.CentraleMeldingen().com_hsi88HSIDoeIets(haModule, 3, 0, 0, "");
    EXPECT_TRUE(mdi.IsHsi88Bijgewerkt());
  }
}

}  // namespace
