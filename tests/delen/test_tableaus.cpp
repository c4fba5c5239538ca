// The external panels on their own, with a bare model and a recording
// stand-in for the rest of the program: the panels of the table are built
// with their logical actions linked, one whose build fails is left out and
// named, a block button goes to the active panel that holds the block and
// otherwise to the block, and the routes the active panels switch off are
// kept up to date through the services the part puts in place.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../app/runhulp.h"
#include "../app/tabelhulp.h"
#include "berichten.h"
#include "u_tableaus.h"
#include "u_varfil_overig.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_tableau.h"

namespace {

using u_varrdn::TBlok;
using u_varrdn::TExternTableau;

class PaneelOmgeving : public u_tableaus::TTableauOmgeving {
 public:
  std::vector<int32_t> gekoppeld;   // the panels whose actions were linked
  int32_t faaltBijId = -1;
  void VoegMeldingToe(const std::string&) override {}
  void KoppelTableauActies(TExternTableau* Tableau) override {
    gekoppeld.push_back(Tableau->Id);
    if (Tableau->Id == faaltBijId) throw std::runtime_error("geen geheugen meer");
  }
  u_lok::TLokRij* ZoekLokOpAdres(uint16_t) override { return nullptr; }
};

// Blocks 5 and 7 with buttons of their own; panels without a switch.
class Tableaus : public ::testing::Test {
 protected:
  Tableaus() {
    u_varrdn::f_mdi = &model;
    b5 = Blok(50, 5, "11");
    b7 = Blok(70, 7, "12");
  }
  ~Tableaus() override {
    if (u_varrdn::f_mdi == &model) u_varrdn::f_mdi = nullptr;
  }
  TBlok* Blok(int32_t id, uint16_t nummer, const char* knop) {
    auto* b = new TBlok;
    b->Id = id;
    b->Nummer = nummer;
    b->Bezetmeldpunt = knop;
    model.Blokken.push_back(b);
    return b;
  }
  void Paneel(int32_t id, const char* naam, const char* blokken, const char* routes) {
    u_varfil::TFileTabl* r = tabl.Voeg(id);
    r->omschrijving = naam;
    r->blokken = blokken;
    r->treinroute = routes;
  }

  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  TabelVervanger<u_varfil::TFileTabl> tabl{u_varfil::LijstTabl};
  u_varrdn::TMdiModel model;
  PaneelOmgeving omgeving;
  u_tableaus::TExterneTableaus tableaus{model, omgeving};
  TBlok *b5, *b7;
};

TEST_F(Tableaus, TheRoutesOfTheActivePanelsAreSwitchedOffEachOnce) {
  Paneel(3, "Station", "50", "3,4");
  Paneel(4, "Haven", "70", "4, 5");
  tableaus.MaakExterneTableaus();
  ASSERT_EQ(model.ExterneTableaus.size(), 2u);
  EXPECT_EQ(omgeving.gekoppeld, (std::vector<int32_t>{3, 4}));
  TExternTableau* station = model.ExterneTableaus[0];
  TExternTableau* haven = model.ExterneTableaus[1];
  station->Activeer(true);
  EXPECT_EQ(model.UitgeschakeldeVarRoutes, "3,4");
  haven->Activeer(true);
  EXPECT_EQ(model.UitgeschakeldeVarRoutes, "3,4,5");
  station->Activeer(false);
  EXPECT_EQ(model.UitgeschakeldeVarRoutes, "4,5");
}

TEST_F(Tableaus, APanelWhoseBuildFailsIsLeftOutAndNamed) {
  Paneel(3, "Station", "50", "");
  Paneel(4, "Haven", "70", "");
  omgeving.faaltBijId = 3;
  tableaus.MaakExterneTableaus();
  ASSERT_EQ(model.ExterneTableaus.size(), 1u);
  EXPECT_EQ(model.ExterneTableaus[0]->Omschrijving, "Haven");
  EXPECT_TRUE(vanger.Bevat("- tabel TABL, extern tableau \"Station\" (id 3): geen geheugen meer")) << vanger.Teksten();
}

TEST_F(Tableaus, AButtonGoesToTheActivePanelThatHoldsTheBlockElseToTheBlock) {
  Paneel(3, "Station", "50", "");
  tableaus.MaakExterneTableaus();
  TExternTableau* station = model.ExterneTableaus.at(0);
  // Not active: the block's own switch follows the button.
  tableaus.VerwerkTableauKnop(b5, true);
  EXPECT_TRUE(b5->TableauSchakelaar);
  EXPECT_TRUE(station->Geselecteerd.empty());
  tableaus.VerwerkTableauKnop(b5, false);
  EXPECT_FALSE(b5->TableauSchakelaar);
  // Active: the panel takes the button of its block, not that of block 7.
  station->Activeer(true);
  tableaus.VerwerkTableauKnop(b5, true);
  EXPECT_EQ(station->Geselecteerd, std::vector<TBlok*>{b5});
  tableaus.VerwerkTableauKnop(b7, true);
  EXPECT_EQ(station->Geselecteerd, std::vector<TBlok*>{b5});
  EXPECT_TRUE(b7->TableauSchakelaar);
  tableaus.VerwerkTableauKnop(nullptr, true);   // no block: nothing
  EXPECT_EQ(station->Geselecteerd, std::vector<TBlok*>{b5});
  EXPECT_TRUE(u_tableaus::TExterneTableaus::IsTableauAan(station));
}

TEST(TableausDiensten, ThePartsServicesLeaveWithIt) {
  u_varrdn::ZetTableauDiensten(nullptr);
  u_varrdn::TTableauDiensten* standaard = u_varrdn::TableauDiensten;
  u_varrdn::TMdiModel model;
  PaneelOmgeving omgeving;
  {
    u_tableaus::TExterneTableaus tableaus{model, omgeving};
    tableaus.MaakStartLokken();
    EXPECT_NE(u_varrdn::TableauDiensten, standaard);
  }
  EXPECT_EQ(u_varrdn::TableauDiensten, standaard);
}

}  // namespace
