// The toolbar's "Stop knipperen" on the demo, headless: showing a loco's
// place on the layout sets its block blinking and offers the button; the
// control cycle keeps it offered while a block blinks and greys it once no
// block does.
#include <gtest/gtest.h>

#include <QAction>

#include "demorit.h"
#include "u_lok.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"

namespace {

class KnipperMdi : public u_f_mdi::Tf_mdi {
 public:
};

class StopKnipperen : public demo::RitBasis<KnipperMdi> {};

TEST_F(StopKnipperen, ShowingALocosPlaceOffersTheButtonUntilNoBlockBlinksAnyMore) {
  Laad();
  if (HasFatalFailure()) return;
  for (int i = 0; i < 20; ++i) Cyclus();
  ASSERT_FALSE(mdi->tbb_stopknipper->isEnabled());
  u_lok::TLokRij* kraai = Lok("Kraai");
  ASSERT_NE(kraai, nullptr);
  u_varrdn::TBlok* blok = kraai->HuidigBlok;
  ASSERT_NE(blok, nullptr);

  // "Toon baanpositie".
  u_lok::ToonLokInBaanoverzicht(kraai);
  EXPECT_TRUE(blok->Knipperen);
  EXPECT_TRUE(mdi->tbb_stopknipper->isEnabled());
  // Ten seconds of cycles: the block still blinks, the button stays.
  for (int i = 0; i < 1000; ++i) Cyclus();
  EXPECT_TRUE(blok->Knipperen);
  EXPECT_TRUE(u_varia::KnipperenActief);
  EXPECT_TRUE(mdi->tbb_stopknipper->isEnabled());

  // The blink ends (as the block menu's "Opheffen foutstatus" ends it): the
  // next cycle greys the button.
  blok->StopKnipperen();
  Cyclus();
  EXPECT_FALSE(u_varia::KnipperenActief);
  EXPECT_FALSE(mdi->tbb_stopknipper->isEnabled());
}

}  // namespace
