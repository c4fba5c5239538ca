// The model's questions about a locomotive are answered from its run record
// once the engine's answers are in place.
#include <gtest/gtest.h>

#include "u_lok_model.h"
#include "u_varrdn_lok.h"

namespace {

TEST(ModelLokDiensten, TheModelSeesTheBlocksOfTheRunRecord) {
  auto* a = reinterpret_cast<u_varrdn::TBlok*>(0x10);
  auto* b = reinterpret_cast<u_varrdn::TBlok*>(0x20);
  auto* c = reinterpret_cast<u_varrdn::TBlok*>(0x30);
  u_lok::TLokRij rij;
  rij.VorigBlok = a;
  rij.HuidigBlok = b;
  rij.VolgendBlok = c;
  rij.Automatisch = true;

  // Without the engine's answers the model hears nothing.
  u_varrdn::ZetLokDiensten(nullptr);
  EXPECT_EQ(u_varrdn::LokDiensten->GeefHuidigBlok(&rij), nullptr);

  u_lok::TModelLokDiensten diensten;
  u_varrdn::ZetLokDiensten(&diensten);
  EXPECT_EQ(u_varrdn::LokDiensten->GeefVorigBlok(&rij), a);
  EXPECT_EQ(u_varrdn::LokDiensten->GeefHuidigBlok(&rij), b);
  EXPECT_EQ(u_varrdn::LokDiensten->GeefVolgendBlok(&rij), c);
  EXPECT_EQ(u_varrdn::LokDiensten->GeefLaatsteGereserveerdBlok(&rij), c);
  EXPECT_TRUE(u_varrdn::LokDiensten->IsAutomatisch(&rij));
  rij.TractieRol = 2;  // a trailing unit of a multiple traction does not run on its own
  EXPECT_FALSE(u_varrdn::LokDiensten->IsAutomatisch(&rij));
  EXPECT_EQ(u_varrdn::LokDiensten->GeefHuidigBlok(nullptr), nullptr);
  u_varrdn::ZetLokDiensten(nullptr);
}

}  // namespace
