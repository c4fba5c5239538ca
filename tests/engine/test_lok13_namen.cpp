// The display name of a run record (decoder address and short description)
// when the locomotive record has no short description.
#include "lokhulp.h"

using testhulp::LokRijTest;

namespace {

TEST_F(LokRijTest, WithoutAShortDescriptionTheNameIsShown) {
  struct Geval {
    const char* naam;
    const char* kort;
    uint16_t adres;
    bool blokSysteem;
    const char* getoond;
  };
  const Geval gevallen[] = {
      {"Koploper", "  Kop ", 20, false, "(20) Kop"},
      {" Koploper ", "", 20, false, "(20) Koploper"},
      {"", "", 20, false, "(20)"},
      {"Analoog", "", 0, true, "Analoog"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.getoond);
    u_varia::BlokSysteem = g.blokSysteem;
    u_varfil::TFileLoko* loko = NieuweLok("x", g.adres);
    loko->naam = g.naam;
    loko->kortoms = g.kort;
    u_lok::TLokRij* rij = Vul(loko);
    ASSERT_NE(rij, nullptr);
    EXPECT_EQ(rij->NaamAdres, g.getoond);
  }
  u_varia::BlokSysteem = false;
}

}  // namespace
