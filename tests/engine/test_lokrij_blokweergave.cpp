// A block shows and logs its locomotive through the model's questions: the
// number on its panel is the run record's decoder address, the log line of
// binding and unbinding and the panel's hint name it as "(address) name".
#include <gtest/gtest.h>

#include <string>

#include "u_lok.h"
#include "u_lok_model.h"
#include "u_varrdn_lok.h"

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
