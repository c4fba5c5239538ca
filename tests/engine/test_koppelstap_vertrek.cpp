// A locomotive put into a block (the one left behind by uncoupling, or one
// placed by hand) has no block it came from: its first reservation towards
// its destination examines the exits of the block it stands in.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "staphulp.h"
#include "u_lok_volgend.h"

namespace {

using u_varrdn::TBlok;

class KoppelVertrek : public testhulp::StapTest {
 protected:
  // The exit Blok -> Naar for trains from Van, with one route without
  // turnouts.
  static void Uitgang(TBlok* Blok, TBlok* Van, TBlok* Naar) {
    auto h = std::make_unique<u_varrdn::TBlokHerkomst>();
    h->Van = Van;
    auto u = std::make_unique<u_varrdn::TBlokUitgang>();
    u->Blok = Blok;
    u->Naar = Naar;
    u->Wisselstraten.push_back(std::make_unique<u_varrdn::TWisselStraat>());
    h->Uitgangen.push_back(std::move(u));
    Blok->Herkomsten.push_back(std::move(h));
  }
};

TEST_F(KoppelVertrek, ALocomotivePutIntoItsBlockReservesFromThatBlocksOwnExits) {
  TBlok* voor = Blok(5);
  TBlok* hier = Blok(6);
  TBlok* doel = Blok(2);
  Uitgang(hier, voor, doel);
  rij_.Automatisch = true;
  rij_.HuidigBlok = hier;
  rij_.VorigBlok = nullptr;
  rij_.NaarBlok = doel;
  diensten_.reservering = {nullptr, doel};  // the ordinary reservation finds nothing

  u_lok::BepaalVolgendBlok(rij_, true);
  ASSERT_FALSE(diensten_.gevraagd.empty());
  // No block it came from; the block whose exits are examined is its own.
  EXPECT_EQ(diensten_.gevraagd.back(), (std::pair<TBlok*, TBlok*>{nullptr, hier}));
  EXPECT_EQ(rij_.VolgendBlok, doel);
  EXPECT_EQ(rij_.NaarBlok, nullptr);  // taken: the destination is cleared
}

}  // namespace
