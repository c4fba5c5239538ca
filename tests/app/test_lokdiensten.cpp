// While the main window lives, the model's questions about run records and
// the run records' questions about the model are answered over its lists;
// afterwards both fall back to their safe defaults.
#include <gtest/gtest.h>

#include <memory>

#include "mdihulp.h"
#include "u_lok.h"
#include "u_lok_blok.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_lok.h"

namespace {

TEST(MainWindowServices, InstalledForTheWindowsLifeOnly) {
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  u_lok::TLokRij rij;
  rij.Geclaimd = {&rij};
  u_varrdn::TBezetmelder los;   // outside any window
  los.Lok = &rij;
  {
    TestMdi mdi;
    auto* module = new u_varrdn::TBezetmelder;
    module->Lok = &rij;
    mdi.Bezetmelders.push_back(module);

    u_lok::BlokDiensten().BezetmeldersVergeetLok(rij);
    EXPECT_EQ(module->Lok, nullptr);
    u_varrdn::LokDiensten->VerwijderGeclaimdObject(&rij, &rij);
    EXPECT_TRUE(rij.Geclaimd.empty());
  }
  // The defaults forget nothing and touch no run record.
  rij.Geclaimd = {&rij};
  u_lok::BlokDiensten().BezetmeldersVergeetLok(rij);
  u_varrdn::LokDiensten->VerwijderGeclaimdObject(&rij, &rij);
  EXPECT_EQ(los.Lok, &rij);
  EXPECT_EQ(rij.Geclaimd.size(), 1u);
}

}  // namespace
