// A locomotive placed into a network block asks the PC of that block to take
// it over (code 20): what the request carries is taken from its run record,
// and the locomotive then waits for the answer.
#include <gtest/gtest.h>

#include "posities.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varnet.h"
#include "u_varrdn_blok.h"

namespace {

class LokNetwerk20 : public testhulp::PositieTest {};

}  // namespace

TEST_F(LokNetwerk20, TheRequestCarriesTheRunRecordAsItStands) {
  u_varia::NetwerkModus = true;
  u_varrdn::TBlok* netwerk = Blok(3);
  netwerk->Netwerk = true;
  u_varfil::TFileStuu stuurstand;
  stuurstand.adres = 7;
  u_varfil::TFileDvhe route;
  route.netwerkid = 11;
  route.netwerkvervolg = 12;
  u_lok::TLokRij gekoppeld;
  gekoppeld.DecoderAdres = 0x0203;
  gekoppeld.LichtModus = 1;
  gekoppeld.Vooruit = false;
  gekoppeld.TractieOpz = 1;

  struct Geval {
    const char* naam;
    bool leider;  // leads a traction with a cab car on a fixed route
    std::string verwacht;
  };
  const std::string adres = u_varnet::CodeerWoord(0x0114);
  const Geval gevallen[] = {
      // Light mode 2, forward (4), push-pull (16); 60 cm; nothing else.
      {"alone", false,
       adres + '\x16' + '\x00' + u_varnet::CodeerWoord(60) + u_varnet::CodeerWoord(0) + std::string(12, '\0') +
           u_varnet::CodeerWoord(0) + u_varnet::CodeerWoord(0) + u_varnet::CodeerWoord(103)},
      // Light mode 3, electric with pantograph down in a traction (8), cab
      // car (32) the other way round (64); at the front; the coupled loco
      // with light mode 1, backwards, pantograph down (9); the route's
      // second network field before its network id.
      {"leader", true,
       adres + '\x6b' + '\x01' + u_varnet::CodeerWoord(60) + u_varnet::CodeerWoord(7) +
           u_varnet::CodeerWoord(0x0203) + '\x09' + std::string(9, '\0') + u_varnet::CodeerWoord(12) +
           u_varnet::CodeerWoord(11) + u_varnet::CodeerWoord(103)},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    frames_.clear();
    netwerk->Lok = nullptr;
    u_lok::TLokRij rij;
    rij.DecoderAdres = 0x0114;
    rij.TreinLengte = 60;
    rij.LichtModus = g.leider ? 3 : 2;
    rij.Vooruit = !g.leider;
    rij.TrekDuw = !g.leider;
    if (g.leider) {
      rij.TractieRol = 1;
      rij.Tractie = {&gekoppeld};
      rij.Elektrisch = true;
      rij.TractieOpz = 1;
      rij.TractieWaarde = 1;
      rij.Stuurstand = &stuurstand;
      rij.StuurstandOmgekeerd = true;
      rij.VasteRoute = &route;
    }
    netwerk->PlaatsLok(&rij, false);
    ASSERT_EQ(frames_.size(), 1u);
    EXPECT_EQ(frames_[0], u_varnet::MaakBericht(20, g.verwacht));
    EXPECT_EQ(rij.NetwerkStatus, 1);  // it waits for the other PC's answer
    netwerk->Lok = nullptr;
  }
}
