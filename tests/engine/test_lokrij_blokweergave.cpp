// A block shows and logs its locomotive through the model's questions: the
// number on its panel is the run record's decoder address, the log line of
// binding and unbinding and the panel's hint name it as "(address) name".
#include <gtest/gtest.h>

#include <string>

#include "u_lok.h"
#include "u_lok_model.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_lok.h"
#include "u_varrdn_tableau.h"

namespace {

TEST(ModelLokDiensten, ABlockHearsTheAddressAndTheNameOfItsLocomotive) {
  u_lok::TLokRij rij;
  rij.DecoderAdres = 20;
  rij.Naam = "Arend";
  rij.NaamAdres = "(20) Arend";
  u_lok::TModelLokDiensten diensten;
  u_varrdn::ZetLokDiensten(&diensten);
  EXPECT_EQ(u_varrdn::LokDiensten->GeefAdres(&rij), 20);
  EXPECT_EQ(u_varrdn::LokDiensten->GeefNaamAdres(&rij), "(20) Arend");
  // Without a locomotive: nothing to show.
  EXPECT_EQ(u_varrdn::LokDiensten->GeefAdres(nullptr), 0);
  EXPECT_EQ(u_varrdn::LokDiensten->GeefNaamAdres(nullptr), "");
  u_varrdn::ZetLokDiensten(nullptr);
}

}  // namespace

namespace {

// The blocks, panels and siding groups ask the run record's own state: a
// moving train does not stand still, and a block in status 2 is free for
// its own train only when that train may start by itself.
TEST(ModelLokDiensten, TheModelAsksTheRunRecordsStepDirectionAndStartFlags) {
  u_lok::TModelLokDiensten diensten;
  u_varrdn::ZetLokDiensten(&diensten);
  u_varrdn::TTableauDiensten tableau;
  u_lok::TLokRij rij;
  u_varrdn::TBlok blok;
  blok.Status = 2;
  blok.Lok = &rij;
  struct Geval {
    uint8_t stap;
    bool vooruit, geenAutoStart, vastgehouden;
  };
  for (const Geval g : {Geval{0, true, true, false}, Geval{12, false, false, true}}) {
    rij.Stap = g.stap;
    rij.Vooruit = g.vooruit;
    rij.GeenAutoStart = g.geenAutoStart;
    rij.Vastgehouden = g.vastgehouden;
    EXPECT_EQ(tableau.StaatStil(&rij), g.stap == 0);
    EXPECT_EQ(u_varrdn::LokDiensten->IsVooruit(&rij), g.vooruit);
    EXPECT_EQ(blok.IsVrijVoorLokStatus(&rij), !g.geenAutoStart);
    EXPECT_EQ(u_varrdn::LokDiensten->IsVastgehouden(&rij), g.vastgehouden);
  }
  blok.Lok = nullptr;
  u_varrdn::ZetLokDiensten(nullptr);
}

}  // namespace
