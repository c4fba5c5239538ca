// The model's questions about a locomotive are answered from its run record
// once the engine's answers are in place.
#include <gtest/gtest.h>

#include "u_lok.h"
#include "u_lok_model.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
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

TEST(ModelLokDiensten, AReleaseLeavesTheClaimsOfTheRunRecord) {
  int a = 0, b = 0;
  u_lok::TLokRij rij;
  rij.Geclaimd = {&a, &b, &a};
  u_lok::TModelLokDiensten diensten;
  u_varrdn::ZetLokDiensten(&diensten);
  u_varrdn::LokDiensten->VerwijderGeclaimdObject(&rij, &a);
  EXPECT_EQ(rij.Geclaimd, std::vector<void*>{&b});
  u_varrdn::LokDiensten->VerwijderGeclaimdObject(&rij, &a);
  EXPECT_EQ(rij.Geclaimd, std::vector<void*>{&b});
  u_varrdn::LokDiensten->VerwijderGeclaimdObject(nullptr, &b);
  u_varrdn::ZetLokDiensten(nullptr);
}

TEST(ModelBlokDiensten, OnlyTheModulesOfTheLocomotiveForgetIt) {
  u_varrdn::TMdiModel model;
  u_lok::TLokRij rij, andere;
  auto* eigen = new u_varrdn::TBezetmelder;
  auto* vreemd = new u_varrdn::TBezetmelder;
  auto* leeg = new u_varrdn::TBezetmelder;
  model.Bezetmelders = {eigen, nullptr, vreemd, leeg};
  // Bound as a block card binds them.
  for (auto [m, r] : {std::pair{eigen, &rij}, std::pair{vreemd, &andere}}) {
    m->Lok = r;
    m->RichtingOmgekeerd = true;
    m->GetrokkenLok = true;
    m->AutoLos = true;
  }

  u_lok::TModelBlokDiensten diensten(&model);
  diensten.BezetmeldersVergeetLok(rij);
  EXPECT_EQ(eigen->Lok, nullptr);
  EXPECT_FALSE(eigen->RichtingOmgekeerd);
  EXPECT_FALSE(eigen->GetrokkenLok);
  EXPECT_FALSE(eigen->AutoLos);
  EXPECT_EQ(vreemd->Lok, &andere);
  EXPECT_TRUE(vreemd->RichtingOmgekeerd);
  EXPECT_EQ(leeg->Lok, nullptr);

  // Without a model there is nothing to forget.
  u_lok::TModelBlokDiensten zonder(nullptr);
  zonder.BezetmeldersVergeetLok(andere);
  EXPECT_EQ(vreemd->Lok, &andere);
}

// Freeing a run record leaves no block pointing at it.
TEST(ModelBlokDiensten, AFreedRunRecordIsForgottenByTheBlocks) {
  u_varrdn::TMdiModel model;
  auto* blok = new u_varrdn::TBlok;
  auto* ander = new u_varrdn::TBlok;
  model.Blokken = {blok, ander};
  u_lok::TModelBlokDiensten diensten(&model);
  u_lok::ZetBlokDiensten(&diensten);
  u_lok::TLokRij* rij = u_lok::MaakLokRij();
  u_lok::TLokRij blijft;
  ASSERT_TRUE(rij);
  blok->Lok = rij;
  blok->VerwachteLok = rij;
  blok->GroepLok = rij;
  blok->VoorkeurLok = rij;
  ander->Lok = &blijft;
  u_lok::VernietigLokRij(rij);
  u_lok::ZetBlokDiensten(nullptr);
  EXPECT_EQ(blok->Lok, nullptr);
  EXPECT_EQ(blok->VerwachteLok, nullptr);
  EXPECT_EQ(blok->GroepLok, nullptr);
  EXPECT_EQ(blok->VoorkeurLok, nullptr);
  EXPECT_EQ(ander->Lok, &blijft);
}

}  // namespace
